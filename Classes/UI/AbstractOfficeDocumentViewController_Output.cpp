// The editor base's output and screen furniture: PDF export through the editor's printable view,
// printing through the print panel under the management policy, the open-in panel's report, the
// one popover the toolbars track, the insert chooser, the semi-modal panel, the Close and Save
// buttons and the rectangles the editors lay themselves out in.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/SaveBackInfo.h"
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/OfficeDocumentPrintPageRenderer.h"
#include "Classes/UI/OfficeDocumentPrintingProtocol.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"

namespace tsr {

namespace {

// The PDF context's own page: Letter, for a printable that names no size.
constexpr double kDefaultPDFPageWidth = 612;
// Both sides are in points, 72 to the inch: 612 / 72 = 8.5 and 792 / 72 = 11 inches.
constexpr double kDefaultPDFPageHeight = 792;
// Paper named in inches is believed up to this side (a 200-inch banner); past it, the default page.
constexpr double kLargestPDFPageInches = 200;

// A key without an entry in the string table comes back as its own text, so the result is never
// null and callers can take .get() of it straight away.
Ref<String> outputText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

// The printable answers in inches and the PDF wants points, hence the factor 72: 8.5 by 11 inches
// gives 612 by 792, and the largest accepted side of 200 inches gives 14400.
Rect pdfMediaBoxForPage(OfficeDocumentPrintingProtocol* printable, int32_t page) {
    const Rect fallback = RectMake(0, 0, kDefaultPDFPageWidth, kDefaultPDFPageHeight);
    const std::optional<Size> inches = printable->GetPageSize(page);
    if (!inches) return fallback;
    const double w = inches->width, h = inches->height;
    // The test is a negated "all in range" on purpose: a NaN side fails every comparison and so
    // lands on the fallback, which a test for "w <= 0 or w too large" would let through. Zero,
    // negative and infinite sides end there too.
    if (!(w > 0 && h > 0 && w <= kLargestPDFPageInches && h <= kLargestPDFPageInches)) return fallback;
    return RectMake(0, 0, w * 72, h * 72);
}

// This asks how the device is held, not how the interface is turned; lying flat or unknown counts
// as not landscape. The semi-modal panel uses it both to slide in and to slide out, while printing
// and getAppRect go by statusBarIsLandscape().
bool deviceIsLandscape() {
    const UIDeviceOrientation o = UIDevice::currentDevice()->orientation();
    return o == UIDeviceOrientation::LandscapeLeft || o == UIDeviceOrientation::LandscapeRight;
}

// Without a key window the answer is upright.
bool statusBarIsLandscape() {
    UIWindow* window = UIWindow::keyWindow();
    return window && UIInterfaceOrientationIsLandscape(window->interfaceOrientation());
}

// Pages that could not hold what they should show were neither printed nor exported: the person
// is told why, as a print the policy forbids is.
void alertPrintFailure(const std::string& why) {
    Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle<UIAlertView>(
        outputText(u"PRINT_FAILED").get(), String::createFromUTF8(why).get(), nullptr, outputText(u"OK").get(), {});
    alert->show();
}

}  // namespace

// --- PDF export ----------------------------------------------------------------------------------

bool AbstractOfficeDocumentViewController::saveInPDFFormat(const String* path) {
    // The event is sent before anything is checked, so it counts attempts and not finished
    // exports.
    SendAnalyticsEvent(u"Action"_s.get(), u"PDF saved"_s.get(), nullptr, 0);
    auto* printable = dynamic_cast<OfficeDocumentPrintingProtocol*>(printableObject());
    if (!printable || !path) return false;

    // The whole document is collected in memory, and the target path is not touched until every
    // page has succeeded. The sink below refers to this vector, so it must be declared before the
    // context and outlive it.
    std::vector<uint8_t> pdf;
    graphics::PDFDocumentInfo info;
    if (m_sheet && m_sheet->name()) info.title = m_sheet->name()->toUTF8();
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(
        [&pdf](const uint8_t* bytes, size_t length) {
            pdf.insert(pdf.end(), bytes, bytes + length);
            return true;
        },
        info);
    if (!context) return false;
    // The printable draws into the current context, so the page context is pushed here and must be
    // popped on each way out. That is why the loop below leaves with break or through ok and never
    // returns.
    graphics::PushContext(context.get());

    // The real count is known only after page 0 has been begun and its height given to the
    // printable. The loop therefore starts with one page and pageCount is raised during the first
    // pass.
    int32_t pageCount = 1;
    int64_t offset = 0;
    bool ok = true;
    bool prepared = false;
    for (int32_t page = 0; page < pageCount && ok; ++page) {
        ok = context->beginPage(pdfMediaBoxForPage(printable, page));
        if (!ok) break;
        context->saveGState();
        // The page context is already top-down; moving it up by the offset puts the band of a
        // long view that starts there onto this page.
        const Rect pageRect = context->getClipBoundingBox();
        // Fractions of a point are dropped so that bands begin at whole offsets: a page 841.89
        // high advances by 841.
        const double pageHeight = std::trunc(pageRect.size.height);
        // With pages 792 high, the second page has offset 792: the rectangle drawn starts at y =
        // 792 and the translation by -792 puts that line at the top of the page.
        context->translateCTM(0, -double(offset));
        const Rect drawRect = RectMake(0, double(offset), pageRect.size.width, pageHeight);
        if (page == 0) {
            if (pageHeight > 0 && std::isfinite(pageHeight)) {
                // The order matters: the printable gets the page height first, then prepares with
                // the first rectangle, and only then is asked how many pages that makes.
                printable->SetPageHeight(int32_t(pageHeight));
                printable->prepareForPrintRendering(drawRect);
                prepared = true;
                const int32_t answered = printable->numberOfPrintPages();
                // No pages still gives the one default page, and a runaway count is not believed.
                pageCount = (answered < 1 || answered > kMaximumPDFPages) ? 1 : answered;
            }
        }
        printable->prepareForPrintPageIntoRect(page, drawRect);
        printable->drawPageIntoRect(page, drawRect);
        // A printable whose pages each start at the top keeps offset 0 throughout. Any other is
        // cut into bands, with offsets 0, 792, 1584 and so on for pages 792 high.
        if (!printable->newPageBeginsScrolledToTop()) offset = int64_t(std::trunc(double(offset) + pageHeight));
        context->restoreGState();
        // endPage() stands first so that a begun page is closed even when the printable has
        // reported a failure; the failure then stops the loop.
        ok = context->endPage() && printable->printFailure().empty();
    }
    // The reason is copied before finishPrintRendering(), so it does not depend on what that call
    // leaves behind. If page 0 never got as far as preparing, there is nothing to finish and no
    // reason to show.
    const std::string failure = prepared ? printable->printFailure() : std::string();
    if (prepared) printable->finishPrintRendering();
    graphics::PopContext();
    if (!failure.empty()) {
        alertPrintFailure(failure);
        return false;
    }
    // finish() is the left operand so that the document is closed even if a page went wrong; the
    // other way round, a false ok would skip it.
    ok = context->finish() && ok;
    // Letting go of the context ends the use of the sink before the buffer is measured and
    // written.
    context = nullptr;
    // Write() is given a 32-bit length, so a larger document is refused here instead of being cut
    // short by the cast.
    if (!ok || pdf.empty() || pdf.size() > UINT32_MAX) return false;

    // Written beside the target and renamed into place, so a failure leaves what was there.
    FileReplacement file(path);
    if (!file.IsOpen() || !file.Write(pdf.data(), uint32_t(pdf.size()))) return false;
    return file.Commit();
}

// --- printing ------------------------------------------------------------------------------------

void AbstractOfficeDocumentViewController::printView(Object* printable) {
    // The policy is asked before either way of printing is chosen, so it covers both the system
    // panel and the hand-over to the root view controller.
    if (!IsFeatureAllowed(kPrintFeature)) {
        Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle<UIAlertView>(
            outputText(u"Feature disabled").get(), outputText(u"PRINT_FEATURE_DISABLED").get(), nullptr,
            outputText(u"OK").get(), {});
        alert->show();
        dismissExistingPopovers();
        hideKeyboard();
        return;
    }
    // There are two routes. With air printing the shared system panel draws page by page through a
    // renderer made for the printable; otherwise a saved copy of the workbook is handed to the
    // root view controller and the printable argument is not used.
    if (m_useAirPrinting) {
        UIPrintInteractionController* panel = UIPrintInteractionController::sharedPrintController();
        Ref<UIPrintInfo> info = UIPrintInfo::printInfo();
        info->outputType = UIPrintInfoOutputType::General;
        info->jobName = title() ? title()->toUTF8() : std::string();
        info->duplex = UIPrintInfoDuplex::None;
        // Only landscape is set explicitly; upright keeps the orientation that printInfo() came
        // with.
        if (statusBarIsLandscape()) info->orientation = UIPrintInfoOrientation::Landscape;
        panel->printInfo = info;
        Ref<OfficeDocumentPrintPageRenderer> renderer = OfficeDocumentPrintPageRenderer::initWithView(printable);
        // The panel is shared, so the editor keeps its own reference to the renderer. The clean-up
        // code compares against it to tell whether the panel still carries this editor's job.
        m_printRenderer = renderer;
        panel->printPageRenderer = renderer;
        panel->delegate = this;
        presentPrintController(panel);
        return;
    }
    if (!m_sheet) return;
    // A document that came as data is saved to data of the same type and stays in memory; any
    // other goes through a temporary file.
    if (m_sheet->isDataRef()) {
        if (Ref<Data> data = m_sheet->saveWorkbookToDataWithType(m_sheet->dataType(), true);
            data && rootViewController())
            rootViewController()->shouldShowPrintInterfaceForData(data.get());
    } else {
        // The copy takes the extension of the document's own name, or an empty one while the
        // document has no file name.
        const Ref<String> extension =
            m_sheet->filename() ? RirizoReruzu::GetFileExtension(m_sheet->filename()) : String::literal(u"");
        if (Ref<String> copy = CreateTemporaryFile(extension.get())) {
            if (m_sheet->saveWorkbookToFilename(copy.get(), true) && rootViewController())
                rootViewController()->shouldShowPrintInterfaceForPath(copy.get());
            // The copy is deleted whether or not saving worked, and as soon as the call above
            // returns, so the path must not be kept for later use.
            RirizoReruzu::DeleteFile(copy.get());
        }
    }
    dismissExistingPopovers();
}

void AbstractOfficeDocumentViewController::presentPrintController(UIPrintInteractionController* panel) {
    // When the panel does come up, delegate and renderer stay in place until
    // printInteractionControllerDidFinishJob() clears them.
    if (panel->presentAnimated(true, nullptr)) return;
    // No panel came up (no host takes print jobs, or one is already up): no job will finish.
    if (panel->delegate == this) panel->delegate = nullptr;
    // Only what this editor put on the shared panel is taken off, since a panel already up may be
    // carrying another renderer.
    if (panel->printPageRenderer == m_printRenderer) panel->printPageRenderer = nullptr;
    m_printRenderer = nullptr;
}

void AbstractOfficeDocumentViewController::printInteractionControllerDidFinishJob(UIPrintInteractionController* panel) {
    std::string failure;
    if (auto* renderer = cast<OfficeDocumentPrintPageRenderer>(panel->printPageRenderer.get())) {
        // The reason is read before finishedPrinting() ends the renderer's job, and shown only
        // after the panel has been released below.
        failure = renderer->printFailure();
        renderer->finishedPrinting();
    }
    if (panel->printPageRenderer == m_printRenderer) panel->printPageRenderer = nullptr;
    if (panel->delegate == this) panel->delegate = nullptr;
    m_printRenderer = nullptr;
    if (!failure.empty()) alertPrintFailure(failure);
}

void AbstractOfficeDocumentViewController::documentInteractionControllerDidEndSendingToApplication(Object*,
                                                                                                   const String*) {
    // The editor closes only if the document has save-back information that asks for the file's
    // removal; in every other case handing the document to another application leaves it open.
    if (m_sheet && m_sheet->saveBack() && m_sheet->saveBack()->removeFileOnSaveBack()) doCancelDocument();
}

// --- popovers and the insert chooser -------------------------------------------------------------

void AbstractOfficeDocumentViewController::setPopover(Ref<UIPopoverController> popover, int32_t barButtonIndex,
                                                      int32_t segmentIndex) {
    // This has to come first: dismissing resets both indexes to -1, which would wipe the new
    // values if they were stored before it.
    dismissExistingPopovers();
    if (popover) popover->setDelegate(this);
    m_popOverController = std::move(popover);
    m_popoverBarButtonIndex = barButtonIndex;
    m_popoverSegmentIndex = segmentIndex;
}

// With no popover up this still resets the two indexes, so callers need not ask first.
void AbstractOfficeDocumentViewController::dismissExistingPopovers() {
    if (m_popOverController) {
        m_popOverController->dismissPopoverAnimated(true);
        if (m_popOverController->delegate() == this) m_popOverController->setDelegate(nullptr);
    }
    cleanupPopoverController();
}

void AbstractOfficeDocumentViewController::cleanupPopoverController() {
    // An index of -1 means that no button or segment owns a popover. The delegate callback for a
    // popover closed by a tap outside ends here too, so running it twice must do no harm.
    m_popOverController = nullptr;
    m_popoverBarButtonIndex = -1;
    m_popoverSegmentIndex = -1;
}

void AbstractOfficeDocumentViewController::popoverControllerDidDismissPopover(UIPopoverController*) {
    cleanupPopoverController();
}

void AbstractOfficeDocumentViewController::showNoteObjectChooserFromButton(UIBarButtonItem* button,
                                                                           int32_t segmentIndex,
                                                                           int32_t noteObjectPage) {
    Ref<NewNoteObjectViewController> chooser = make<NewNoteObjectViewController>();
    // This is decided before the chooser is asked for its popover size further down.
    chooser->setShowTableTab(newObjectChooserShouldIncludeTablePicker());
    if (IsIPad()) {
        dismissExistingPopovers();
        Ref<TintedNavigationController> navigation = make<TintedNavigationController>(chooser);
        Ref<UIPopoverController11> popover = make<UIPopoverController11>(navigation);
        // Sized by the chooser: its navigation stack has no size of its own, and a box as tall as
        // the screen put the pages' indicators out of sight.
        popover->setPopoverContentSize(chooser->contentSizeForViewInPopover());
        setPopover(popover, 0, segmentIndex);
        if (button) popover->presentPopoverFromBarButtonItem(button, UIPopoverArrowDirectionUp, true);
    } else {
        // The semi-modal panel is a subview of the navigation controller's view, not a screen on
        // its stack, so pushing the chooser would not remove it.
        if (m_semiModalViewControllerVisible) popSemiModalViewController();
        if (UINavigationController* navigation = navigationController())
            navigation->pushViewControllerAnimated(chooser, true);
    }
    // Page and delegate are set once for both presentations. An editor class that does not
    // implement the delegate interface yields a null delegate from the cast.
    chooser->setSelectedPageIndex(noteObjectPage);
    chooser->setDelegate(dynamic_cast<NewNoteObjectViewControllerDelegate*>(this));
}

// --- the semi-modal panel ------------------------------------------------------------------------

void AbstractOfficeDocumentViewController::pushSemiModalViewController(Ref<UIViewController> panel) {
    // This form uses the editor's own navigation controller as host, the same one
    // popSemiModalViewController() searches. The flag it sets is what the insert chooser looks at
    // before pushing.
    pushSemiModalViewController(std::move(panel), navigationController());
    m_semiModalViewControllerVisible = true;
}

void AbstractOfficeDocumentViewController::pushSemiModalViewController(Ref<UIViewController> panel,
                                                                       UINavigationController* host) {
    if (!panel || !host) return;
    Ref<TintedNavigationController> navigation = make<TintedNavigationController>(panel);
    // The Cancel button's closure holds the editor weakly, so a panel still on screen does not
    // keep a closed editor alive.
    WeakRef<AbstractOfficeDocumentViewController> weak(this);
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        panel.get(), ext::UIBarButtonItem::itemWithBarButtonSystemItem(UIBarButtonItem::SystemItemCancel, [weak] {
            if (Ref<AbstractOfficeDocumentViewController> editor = weak.lock()) editor->popSemiModalViewController();
        }));
    if (UseModernStyling()) navigation->navigationBar()->setTintColor(UIColor::blackColor());
    UIView* panelView = navigation->view();
    // The tag is the only link between host and panel: dismissSemiModalViewController() finds the
    // view by it.
    panelView->setTag(kSemiModalPanelTag);

    const Point c = host->view()->center();
    const Size screen = UIScreen::mainScreen()->bounds().size;
    const double W = screen.width, H = screen.height;
    Point target, start;
    // In landscape the coordinates stay upright, so x and y of the host's centre change places.
    // For a 320 by 480 screen with centre (160, 240) the panel is 480 by 160 and ends centred at
    // (240, 240), covering 160 to 320 of the 320 points of height.
    if (deviceIsLandscape()) {
        panelView->setBounds(RectMake(0, 0, H, W / 2));
        target = {float(c.y), float(c.x + W / 4)};
        start = {float(H / 2), float(1.2 * W)};
    } else {
        // On the same screen held upright the panel is 320 by 230 and its centre ends at (160,
        // 365), so it runs from y = 250 to the bottom edge at 480.
        panelView->setBounds(RectMake(0, 0, 320, H - 250));
        target = {c.x, float(c.y + 125)};
        start = {float(W / 2), float(1.2 * H)};
    }
    panelView->setCenter(start);
    host->view()->addSubview(Ref<UIView>(panelView));
    // The host receives only the view, so this reference keeps the navigation controller behind it
    // alive while the panel shows.
    m_semiModalNavigation = navigation;
    Ref<UIView> moving(panelView);
    UIView::animateWithDuration(kSemiModalSlideInDuration, [moving, target] { moving->setCenter(target); });
    // The listener is told when the slide has been started, not when the panel has arrived.
    if (auto* listener = dynamic_cast<SemiModalPresentationListener*>(host->topViewController()))
        listener->didPushSemiModalViewController();
}

void AbstractOfficeDocumentViewController::popSemiModalViewController() {
    dismissSemiModalViewController(navigationController());
    m_semiModalViewControllerVisible = false;
}

// Without a host or a tagged panel nothing happens, so this may be called whether or not a panel
// is up.
void AbstractOfficeDocumentViewController::dismissSemiModalViewController(UINavigationController* host) {
    if (!host) return;
    UIView* found = host->view()->viewWithTag(kSemiModalPanelTag);
    if (!found) return;
    Ref<UIView> panel(found);
    // Untagged at once: a second dismissal while this one runs finds nothing to do.
    panel->setTag(0);
    const Size screen = UIScreen::mainScreen()->bounds().size;
    const double W = screen.width, H = screen.height;
    // One and a half screen heights put the panel wholly out of sight: upright on a 320 by 480
    // screen its centre goes to y = 720, and a panel 230 high then begins at 605.
    const Point away = deviceIsLandscape() ? Point{float(H / 2), float(1.5 * W)} : Point{float(W / 2), float(1.5 * H)};
    UIView::animateWithDuration(kSemiModalSlideOutDuration, [panel, away] { panel->setCenter(away); });
    // Neither block holds the editor: one released meanwhile is not called back.
    Ref<UINavigationController> shown = m_semiModalNavigation;
    // The member is cleared only if it belongs to the panel leaving, so the controller of another
    // panel is not dropped. The timer's copy keeps the controller alive until its view has been
    // removed.
    if (shown && shown->view() == panel.get()) m_semiModalNavigation = nullptr;
    // The one-shot timer lasts as long as the animation; removing the view at once would cut the
    // slide short.
    RunLoop::mainRunLoop().scheduleTimer(kSemiModalSlideOutDuration, false, [panel, shown] {
        panel->removeFromSuperview();
        (void)shown;
    });
}

// --- Close and Save buttons ----------------------------------------------------------------------

void AbstractOfficeDocumentViewController::prepareToSetupCloseAndSaveButtons() {
    // The editor keeps the bar item built here, and a closure holding the editor strongly would
    // make a cycle that frees neither.
    WeakRef<AbstractOfficeDocumentViewController> weak(this);
    Ref<UIToolbar> bar = make<UIToolbar>();
    bar->setBackgroundColor(UIColor::clearColor());
    bar->setOpaque(false);
    std::vector<Ref<UIBarButtonItem>> buttons;
    buttons.push_back(
        ext::UIBarButtonItem::itemWithTitle(outputText(u"CLOSE_BTN").get(), UIBarButtonItem::StyleBordered, [weak] {
            if (auto editor = weak.lock()) editor->closeDocument();
        }));
    // Save needs both the editor's flag and the consent of the overridable-looking query beside
    // it; Close is there in either case.
    if (m_showSaveButton && shouldShowSaveButtonInIPadNavigationBar())
        buttons.push_back(
            ext::UIBarButtonItem::itemWithTitle(outputText(u"SAVE_BTN").get(), UIBarButtonItem::StyleBordered, [weak] {
                if (auto editor = weak.lock()) editor->saveDocument();
            }));
    // Each button gets 80 points and the bar 10 more: 90 for Close alone, 170 with Save. The count
    // must be read before the vector is moved into setItems().
    const double width = 10 + 80.0 * double(buttons.size());
    bar->setFrame(RectMake(0, 0, width, UIToolbar::kHeight));
    bar->setItems(std::move(buttons));
    m_substituteLeftBarButtonItem = ext::UIBarButtonItem::itemWithCustomView(bar);
}

void AbstractOfficeDocumentViewController::setBackBarButtonTitle(const String* title, UIViewController* controller) {
    if (!controller) return;
    // A null title removes the custom item. The new item gets no handler, as it only supplies the
    // back button's text.
    controller->navigationItem()->setBackBarButtonItem(
        title ? ext::UIBarButtonItem::itemWithTitle(title, UIBarButtonItem::StyleBordered, nullptr) : nullptr);
}

// --- layout rectangles ---------------------------------------------------------------------------

void AbstractOfficeDocumentViewController::viewDidLayoutSubviews() {
    // The amount stays 0 before iOS 7, where the early return follows; it is stored only once
    // complete.
    m_topLayoutGuideAmount = 0;
    if (!IsIOS7OrLater()) return;
    // The top layout guide: the status bar and a navigation bar that shows.
    float guide = UIApplication::sharedApplication()->isStatusBarHidden() ? 0.0f : 20.0f;
    if (UINavigationController* navigation = navigationController(); navigation && !navigation->isNavigationBarHidden())
        guide += float(UINavigationBar::kHeight);
    m_topLayoutGuideAmount = guide;
}

float AbstractOfficeDocumentViewController::NavigationBarBottomIn(UINavigationController* navigation, UIView* view) {
    // Converting between views needs the view to be in a hierarchy, so one without a superview
    // gets 0, as does a hidden bar.
    if (!IsIOS7OrLater() || !navigation || !view || !view->superview()) return 0.0f;
    if (navigation->isNavigationBarHidden()) return 0.0f;
    UINavigationBar* bar = navigation->navigationBar();
    const Rect r = bar->convertRectToView(bar->bounds(), view);
    // The result is how far the bar reaches down into the view. If the bar ends 64 points down the
    // screen, a view starting at the top gets 64 and one starting at 64 gets 0; a bar ending
    // higher would give a negative value, which is clamped.
    return std::max(0.0f, float(r.origin.y + r.size.height));
}

Rect AbstractOfficeDocumentViewController::getAppRect() {
    Rect frame = UIScreen::mainScreen()->applicationFrame();
    // The platform's screen keeps its upright size whatever the orientation; a host's screen may
    // already be given the wider way, and is then not turned again.
    if (statusBarIsLandscape() && frame.size.width < frame.size.height) std::swap(frame.size.width, frame.size.height);
    UINavigationController* navigation = navigationController();
    const double bar = (navigation && !navigation->isNavigationBarHidden()) ? UINavigationBar::kHeight : 0;
    double height = frame.size.height - bar;
    // From iOS 7 on, the part of the view lying under the bar is added back. With a frame 460
    // high, a bar of 44 and a bottom of 64, the height is 460 - 44 + 64 = 480.
    if (IsIOS7OrLater()) height += std::max(0.0f, getNavigationControllerBottom());
    return RectMake(0, 0, frame.size.width, height);
}

Rect AbstractOfficeDocumentViewController::rectOfButtonInSegmentedView(UISegmentedControl* control, int32_t index) {
    // The negative test comes before the cast, which would turn -1 into a huge index. A missing
    // control or segment gives an empty rectangle.
    if (!control || index < 0 || size_t(index) >= control->numberOfSegments()) return Rect{};
    const double w = std::trunc(control->rectForSegmentAtIndex(size_t(index)).size.width);
    const Rect f = control->frame();
    // The segments are taken to be equally wide, so the left edge is the whole-point width times
    // the index: at 60.5 points each, index 2 starts at 120.
    return RectMake(w * index, f.origin.y, w, f.size.height);
}

}  // namespace tsr
