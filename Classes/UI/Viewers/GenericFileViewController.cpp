/*
 * Runs the viewer's screen around one web view: loading, a scroll bar of its own, bars that fade,
 * remembered positions and printing. Loading takes two steps: a please-wait page goes first, and
 * the callback for its finish starts the document, whose own finish restores the saved offset and
 * sets the scroll bar's range. A document from a service waits under an overlay until the download
 * reports back, then takes the same two steps. One-shot timers fade the bars out and call back
 * into the controller, so they are cancelled when the view disappears and again on destruction.
 */
#include "Classes/UI/Viewers/GenericFileViewController.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/Shell/ShellOrientation.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/Viewers/GenericFileView.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

constexpr int32_t kViewerPrintFeature = 0x69;
constexpr double kViewerFadeSeconds = 0.5;
constexpr double kScrollBarThickness = 22;

// A null path, or a dot that belongs to a folder name, gives an empty extension, which
// webViewDidFinishLoad does not count as text.
std::string lowerExtension(const String* path) {
    if (!path) return {};
    const std::string text = path->toUTF8();
    const size_t slash = text.find_last_of('/'), dot = text.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = text.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return extension;
}

}  // namespace

GenericFileViewController::GenericFileViewController() = default;

GenericFileViewController::~GenericFileViewController() { stopTimersAndLetGoOfWebView(); }

// Cuts the ties through which the alert, the timers and the web view could call a controller that
// is going away. It can run twice, from viewWillDisappear and then from the destructor: the second
// pass finds a null alert and zeroed timers. The web view itself stays held.
void GenericFileViewController::stopTimersAndLetGoOfWebView() {
    if (m_loadErrorAlert) m_loadErrorAlert->setDelegate(nullptr);
    m_loadErrorAlert = nullptr;
    cancelTimer(m_navigationBarShowTimer);
    cancelTimer(m_scrollBarShowTimer);
    cancelTimer(m_scrollBarBackgroundColorTimer);
    if (m_webView) {
        m_webView->setViewController(nullptr);
        m_webView->setWebDelegate(nullptr);
    }
}

void GenericFileViewController::setSheet(Ref<ZozuraVerazEzazed> sheet) { m_sheet = std::move(sheet); }

// The slider belongs to the view tree and is looked up by its tag, so callers must expect nullptr.
// isViewLoaded is asked first because view() would otherwise build the view just to search it.
UISlider* GenericFileViewController::scrollBar() const {
    if (!isViewLoaded()) return nullptr;
    return dynamic_cast<UISlider*>(const_cast<GenericFileViewController*>(this)->view()->viewWithTag(kScrollBarTag));
}

// Takes the id by reference and zeroes it, since zero stands for "no timer" throughout. Calling it
// with nothing scheduled is harmless.
void GenericFileViewController::cancelTimer(uint64_t& timer) {
    if (timer) RunLoop::mainRunLoop().invalidateTimer(timer);
    timer = 0;
}

// Builds the view tree by hand. The root has to be set before the scroll bar is created, because
// both createScrollbar and scrollBar() go through view().
void GenericFileViewController::loadView() {
    const Rect frame = UIScreen::mainScreen()->applicationFrame();
    Ref<UIView> root = make<UIView>(frame);
    setView(root);
    // While this is false, the next finished load is taken for the please-wait page.
    m_bMainViewLoaded = false;

    m_webView = make<GenericFileView>(UIScreen::mainScreen()->bounds());
    m_webView->setViewController(this);
    m_webView->setAutoresizesSubviews(true);
    m_webView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_webView->setWebDelegate(this);
    root->addSubview(m_webView);

    // Hidden until a download shows it: a local document is never covered.
    Ref<ActivityScreen> activity = make<ActivityScreen>(root->bounds());
    activity->setTag(kActivityScreenTag);
    activity->setHidden(true);
    root->addSubview(activity);

    UINavigationController* navigation = navigationController();
    if (UseModernStyling() && navigation) {
        ext::UINavigationBar::setLegacyBarStyle(navigation->navigationBar(), 1);
        ext::UINavigationController::modernStyle(navigation);
    }
    if (UIPrintInteractionController::isPrintingAvailable()) {
        navigationItem()->setRightBarButtonItem(ext::UIBarButtonItem::itemWithImageNamed(
            String::literal(u"print.png").get(), UIBarButtonItem::StyleBordered, [this] { print(); }));
    }
    if (IsIPad()) {
        if (navigation && m_substituteLeftBarButtonItem)
            navigation->navigationItem()->setLeftBarButtonItem(Ref<UIBarButtonItem>(m_substituteLeftBarButtonItem));
    } else {
        // The navigation bar starts out visible here, so its countdown starts with it. On an iPad
        // no such timer is started and the bar stays.
        resetNavigationBarShowTimer();
        if (navigation) {
            navigation->navigationBar()->setTranslucent(true);
            navigation->navigationBar()->setAlpha(0.8);
        }
    }
    // The order matters: the bar must exist before it can be repositioned, and repositioning
    // replaces the assumed navigation bar height of 44 with the real one. It then fades out, to
    // return once a document has loaded.
    createScrollbar();
    repositionScrollbar();
    hideScrollBar();
}

void GenericFileViewController::viewDidLoad() {
    Ref<UITapGestureRecognizer> tap =
        make<UITapGestureRecognizer>([this](UIGestureRecognizer*) { userDidTapWebView(nullptr); });
    tap->setDelegate(this);
    m_webView->addGestureRecognizer(tap);
    // With a service the file is still on its way, so just the overlay shows and
    // fileDownloadedFromService goes on from there. Otherwise the please-wait page starts the
    // loading at once.
    if (m_sheet && m_sheet->service()) showActivityScreen(true);
    else loadPleaseWaitPage();
}

// More than decoration: the end of this load is what makes webViewDidFinishLoad open the document,
// so skipping the page would leave the document unopened.
void GenericFileViewController::loadPleaseWaitPage() {
    if (!m_webView) return;
    const std::string html =
        "<html><body><table width=\"100%\" height=\"100%\"><tr><td align=\"center\" valign=\"middle\" "
        "style=\"font-family: arial; font-size: 44px\">" +
        LocalizedTextForKey(u"PLEASE_WAIT_DDD")->toUTF8() + "</td></tr></table></body></html>";
    m_webView->loadHTMLString(html);
}

// Called once for the please-wait page and again for the document, told apart by
// m_bMainViewLoaded. Without a sheet the first call already takes the second part, with offset 0.
void GenericFileViewController::webViewDidFinishLoad(UIWebView*) {
    if (!m_bMainViewLoaded && m_sheet) {
        // The please-wait page is up: now the document.
        m_bMainViewLoaded = true;
        const String* path = m_sheet->filename();
        // Files with these extensions are read by loadTextFile; other kinds, among them csv, log
        // and json, go through the view's own table of extensions.
        static const char* const kTextExtensions[] = {"txt", "m", "h", "java", "c", "xml"};
        const std::string extension = lowerExtension(path);
        bool text = false;
        for (const char* known : kTextExtensions) text = text || extension == known;
        if (text) loadTextFile(path, m_webView.get());
        else m_webView->loadFileAtPath(path ? URIFromPath(path)->toUTF8() : std::string());
        return;
    }
    m_bMainViewLoaded = true;
    const int32_t offset = m_sheet ? lastYOffsetOfFile(m_sheet->filename()) : 0;
    m_webView->scrollTo(offset);
    // The range comes before the value, since a slider holds its value within its range and the
    // maximum has been 0 until now. showScrollBar compares that same maximum with the view's
    // height, so it has to follow as well.
    setupToolbarRangeFromDocumentSize();
    if (UISlider* bar = scrollBar()) bar->setValue(offset);
    showScrollBar();
    resetScrollBarShowTimer();
}

// The view's reason is not shown; the user gets one general message for any failure, and
// dismissing it leaves the screen through alertView.
void GenericFileViewController::webViewDidFailLoadWithError(UIWebView*, const std::string&) {
    Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle<UIAlertView>(
        LocalizedTextForKey(u"Error").get(), LocalizedTextForKey(u"Error loading document").get(), this,
        LocalizedTextForKey(u"OK").get(), {});
    // The alert may outlive the viewer (the shell closes it while the alert is up): it is told to
    // forget its delegate then.
    m_loadErrorAlert = alert;
    alert->show();
}

void GenericFileViewController::alertView(UIAlertView*, int32_t buttonIndex) {
    // Index 0 is the OK button, the only one the load error alert has.
    if (buttonIndex == 0 && navigationController()) navigationController()->popViewControllerAnimated(true);
}

// Decodes the file here and passes it on as UTF-8 with a matching label, so loadData need not
// weigh the encoding again. Bytes whose encoding is not recognised go on untouched under the label
// "us-ascii", and loadData's fallbacks take over.
void GenericFileViewController::loadTextFile(const String* path, GenericFileView* webView) {
    if (!webView || !path) return;
    const std::string file = path->toUTF8();
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > GenericFileView::kMaximumFileBytes) {
        // A type that loadData does not show makes it fail, so an unreadable or oversized file
        // reaches the user through the same delegate call and alert as other failures.
        webView->loadData({}, "application/x-unreadable", {});
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::optional<std::u16string> text =
            DecodeDetectingEncoding(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        webView->loadData(utf::encodeUTF8(*text), "text/plain", "utf-8");
    else webView->loadData(std::move(bytes), "text/plain", "us-ascii");
}

// The characters are passed on unchanged, with no percent-escapes: loadFileAtPath hands the result
// to the file system, where an escaped space would name a different file.
Ref<String> GenericFileViewController::URIFromPath(const String* path) {
    return path ? String::create(path->view()) : nullptr;
}

// The page is loaded before the overlay is lifted, so the user does not look at an empty view in
// between.
void GenericFileViewController::fileDownloadedFromService() {
    loadPleaseWaitPage();
    showActivityScreen(false);
}

// The callback gets its controller as a plain object; a target of another class is ignored.
void GenericFileViewController::serviceLoadedFile(Object* target, Object*) {
    if (auto* shown = cast<GenericFileViewController>(target)) shown->fileDownloadedFromService();
}

void GenericFileViewController::serviceError(Object* error) {
    if (m_delegate) m_delegate->serviceError(error);
    showActivityScreen(false);
    if (navigationController()) navigationController()->popViewControllerAnimated(true);
}

// The position is saved first, while the sheet is still loaded, because its file name is part of
// the key. The delegate hears last, when the sheet has been unloaded.
void GenericFileViewController::closeDocument() {
    saveLastYScrollPosition();
    if (m_sheet) m_sheet->unLoad();
    if (m_delegate) m_delegate->documentWasClosed(m_sheet.get());
}

// Shows or lifts the overlay and adjusts the navigation items to match: while it is up there is no
// back button and printing is disabled.
void GenericFileViewController::showActivityScreen(bool show) {
    if (!isViewLoaded()) return;
    if (UIView* overlay = view()->viewWithTag(kActivityScreenTag)) {
        overlay->setHidden(!show);
        // loadView adds the scroll bar after the overlay, so without this the bar would lie on top
        // of it.
        if (show) view()->bringSubviewToFront(overlay);
    }
    view()->setNeedsDisplay();
    hideBackButton(show);
    if (UIBarButtonItem* printButton = navigationItem()->rightBarButtonItem()) printButton->setEnabled(!show);
}

void GenericFileViewController::hideBackButton(bool hide) {
    if (IsIPad()) return;
    // An empty custom view takes the place of the standard back button; setting the left item to
    // nullptr lets that button return.
    if (hide) navigationItem()->setLeftBarButtonItem(ext::UIBarButtonItem::itemWithCustomView(make<UIView>()));
    else navigationItem()->setLeftBarButtonItem(nullptr);
}

void GenericFileViewController::userDidTapWebView(Object*) { touchesEnded(); }

// A tap works as a toggle on a phone. A running navigation bar timer means the bars are showing,
// so the tap hides them; with no timer it shows them and starts the countdown. On an iPad that
// timer is never started, so a tap just brings up the scroll bar.
void GenericFileViewController::touchesEnded() {
    if (m_bSwipeAction) return;
    if (m_navigationBarShowTimer) {
        cancelTimer(m_navigationBarShowTimer);
        hideNavigationBar();
        hideScrollBar();
        return;
    }
    showScrollBar();
    if (IsIPhone()) {
        showNavigationBar();
        resetNavigationBarShowTimer();
    }
    resetScrollBarShowTimer();
}

// The whole path is part of the key, so "/docs/a.pdf" is kept under "scrollY_/docs/a.pdf" and a
// file that is moved or renamed does not find its old position.
Ref<String> GenericFileViewController::scrollPositionKey(const String* path) {
    return String::create(u"scrollY_" + std::u16string(path ? path->view() : std::u16string_view()));
}

void GenericFileViewController::saveLastYScrollPosition() {
    if (!m_webView || !m_sheet) return;
    setLastYOffset(m_webView->scrollY(), m_sheet->filename());
}

int32_t GenericFileViewController::lastYOffsetOfFile(const String* path) {
    if (!path) return 0;
    return OfficeFileManager::defaultManager()->getIntegerSetting(scrollPositionKey(path).get());
}

void GenericFileViewController::setLastYOffset(int32_t offset, const String* path) {
    // An empty path is refused, as its key would be the bare prefix, shared by all documents
    // without a name.
    if (!path || path->view().empty()) return;
    OfficeFileManager::defaultManager()->setIntegerSettingForKey(offset, scrollPositionKey(path).get());
}

int32_t GenericFileViewController::getDocumentContentHeight() const {
    return m_webView ? m_webView->scrollHeight() : 0;
}

// Slider values are page offsets in points, from 0 to the whole content height. With content of
// 1000 in a view of 400, values from 600 up all lead to offset 600, because scrollTo clamps them.
void GenericFileViewController::setupToolbarRangeFromDocumentSize() {
    if (UISlider* bar = scrollBar()) {
        bar->setMinimumValue(0);
        bar->setMaximumValue(getDocumentContentHeight());
    }
}

// Places a horizontal slider so that a quarter turn about its centre stands it along the right
// edge, clear of n points at top and bottom. For w 320, h 480 and n 44 the frame is x 113, y 229,
// 392 by 22, centred on (309, 240); turned, it covers x 298 to 320 and y 44 to 436. The transform
// must be the identity on entry, since a frame set on a rotated view does not mean the same
// rectangle.
void GenericFileViewController::layOutScrollBar(double navigationBarHeight) {
    UISlider* bar = scrollBar();
    if (!bar) return;
    const double w = view()->bounds().size.width, h = view()->bounds().size.height, n = navigationBarHeight;
    bar->setFrame(
        RectMake(w - (h + kScrollBarThickness) / 2 + n, (h - kScrollBarThickness) / 2, h - 2 * n, kScrollBarThickness));
    bar->setTransform(Transform::rotation(std::numbers::pi / 2));
}

void GenericFileViewController::createScrollbar() {
    Ref<UISlider> bar = make<UISlider>();
    bar->setBackgroundColor(UIColor::clearColor());
    bar->setTag(kScrollBarTag);
    // An empty range until a document is loaded, which also keeps showScrollBar from showing the
    // bar.
    bar->setMinimumValue(0);
    bar->setMaximumValue(0);
    bar->addTarget([this](UIControl*, UIEvent*) { scrollChanged(); }, UIControlEventValueChanged);
    view()->addSubview(bar);
    layOutScrollBar(44);
}

void GenericFileViewController::repositionScrollbar() {
    UISlider* bar = scrollBar();
    if (!bar) return;
    // Undoes the quarter turn before layOutScrollBar sets a new frame and turns the bar again.
    bar->setTransform(Transform{});
    UINavigationController* navigation = navigationController();
    layOutScrollBar(navigation ? std::trunc(navigation->navigationBar()->frame().size.height) : 44);
    setupToolbarRangeFromDocumentSize();
}

// Runs for each change of the slider's value: scrolls the page and darkens the bar's background.
// Restarting both timers each time keeps the bar visible and dark for as long as the user goes on
// dragging.
void GenericFileViewController::scrollChanged() {
    if (UISlider* bar = scrollBar(); bar && m_webView) {
        m_webView->scrollTo(int32_t(bar->value()));
        UIView::animateWithDuration(kViewerFadeSeconds,
                                    [bar] { bar->setBackgroundColor(UIColor::colorWithWhite(0, 0.2)); });
    }
    resetScrollBarBackgroundColorTimer();
    resetScrollBarShowTimer();
}

void GenericFileViewController::makeScrollBarBackColorClear() {
    // The one-shot timer that calls this has fired, so its id must not be cancelled later.
    m_scrollBarBackgroundColorTimer = 0;
    if (UISlider* bar = scrollBar())
        UIView::animateWithDuration(kViewerFadeSeconds, [bar] { bar->setBackgroundColor(UIColor::clearColor()); });
}

void GenericFileViewController::showScrollBar() {
    UISlider* bar = scrollBar();
    // The bar appears only for a document higher than the view: in a view of 480, a height of 480
    // shows none and 481 does.
    if (!bar || !(bar->maximumValue() > view()->frame().size.height)) return;
    // Unhidden before the fade, as a hidden view would not show the change of alpha.
    bar->setHidden(false);
    UIView::animateWithDuration(kViewerFadeSeconds, [bar] { bar->setAlpha(1); });
}

void GenericFileViewController::hideScrollBar() {
    m_scrollBarShowTimer = 0;
    UISlider* bar = scrollBar();
    if (!bar) return;
    // This reference keeps the slider alive until the fade has ended. The completion hides it only
    // if its alpha is still 0, so a showScrollBar that came during the fade is not undone.
    Ref<UISlider> held(bar);
    UIView::animateWithDuration(
        kViewerFadeSeconds, [bar] { bar->setAlpha(0); }, [held](bool) { held->setHidden(held->alpha() == 0); });
}

void GenericFileViewController::showNavigationBar() {
    if (UINavigationController* navigation = navigationController()) {
        UINavigationBar* bar = navigation->navigationBar();
        UIView::animateWithDuration(kViewerFadeSeconds, [bar] { bar->setAlpha(0.8); });
    }
}

void GenericFileViewController::hideNavigationBar() {
    m_navigationBarShowTimer = 0;
    if (UINavigationController* navigation = navigationController()) {
        UINavigationBar* bar = navigation->navigationBar();
        UIView::animateWithDuration(kViewerFadeSeconds, [bar] { bar->setAlpha(0); });
    }
}

// Restarts the countdown: the pending timer is cancelled first, so at most one runs and an earlier
// tap cannot hide the bar too soon. The id also tells touchesEnded that the bar is showing, which
// is why the callback zeroes it.
void GenericFileViewController::resetNavigationBarShowTimer() {
    cancelTimer(m_navigationBarShowTimer);
    m_navigationBarShowTimer = RunLoop::mainRunLoop().scheduleTimer(kNavigationBarShowSeconds, false, [this] {
        m_navigationBarShowTimer = 0;
        hideNavigationBar();
    });
}

void GenericFileViewController::resetScrollBarShowTimer() {
    cancelTimer(m_scrollBarShowTimer);
    m_scrollBarShowTimer = RunLoop::mainRunLoop().scheduleTimer(kScrollBarShowSeconds, false, [this] {
        m_scrollBarShowTimer = 0;
        hideScrollBar();
    });
}

void GenericFileViewController::resetScrollBarBackgroundColorTimer() {
    cancelTimer(m_scrollBarBackgroundColorTimer);
    m_scrollBarBackgroundColorTimer = RunLoop::mainRunLoop().scheduleTimer(kScrollBarBackgroundSeconds, false,
                                                                           [this] { makeScrollBarBackColorClear(); });
}

// Asks for a redraw two levels down in the web view, leaving out image views on the second level.
// The scroll bar is hidden too, and the next tap brings it back.
void GenericFileViewController::handleViewDimensionsChange() {
    if (m_webView)
        for (const Ref<UIView>& child : m_webView->subviews()) {
            child->setNeedsDisplay();
            for (const Ref<UIView>& grandchild : child->subviews())
                if (!dynamic_cast<UIImageView*>(grandchild.get())) grandchild->setNeedsDisplay();
        }
    hideScrollBar();
}

void GenericFileViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation) {
    // The slider's frame was computed from the old bounds, so it is placed anew after the turn.
    repositionScrollbar();
    handleViewDimensionsChange();
}

// The navigation bar is shared with the other screens of the stack, so its translucency and alpha
// are put back. The timers are stopped as well, since a pending one would fade the bar out on the
// next screen.
void GenericFileViewController::viewWillDisappear(bool) {
    saveLastYScrollPosition();
    if (UINavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setTranslucent(false);
        navigation->navigationBar()->setAlpha(1.0);
    }
    stopTimersAndLetGoOfWebView();
}

// Fills in the shared print panel with what the web view shows, then lets the delegate offer its
// own printing of the sheet. If the feature is not allowed, an alert is all that happens.
void GenericFileViewController::print() {
    if (!IsFeatureAllowed(kViewerPrintFeature)) {
        Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle<UIAlertView>(
            LocalizedTextForKey(u"Feature disabled").get(), LocalizedTextForKey(u"PRINT_FEATURE_DISABLED").get(),
            nullptr, LocalizedTextForKey(u"OK").get(), {});
        alert->show();
        return;
    }
    UIPrintInteractionController* panel = UIPrintInteractionController::sharedPrintController();
    Ref<UIPrintInfo> info = UIPrintInfo::printInfo();
    info->outputType = UIPrintInfoOutputType::General;
    info->jobName = title() ? title()->toUTF8() : std::string();
    info->duplex = UIPrintInfoDuplex::None;
    if (ShellStatusBarIsLandscape()) info->orientation = UIPrintInfoOrientation::Landscape;
    panel->printInfo = info;
    // The panel is shared, so a renderer left from another job is cleared to let the formatter
    // decide what is printed.
    panel->printPageRenderer = nullptr;
    Ref<UIPrintFormatter> formatter = m_webView ? m_webView->viewPrintFormatter() : nullptr;
    panel->printFormatter = formatter;
    // The shared panel lets go of what it printed once the job is done: a PDF's pages must not
    // outlive the library that reads them at exit.
    const bool presented =
        panel->presentAnimated(true, [formatter](UIPrintInteractionController* done, bool, const std::string&) {
            if (done->printFormatter == formatter) done->printFormatter = nullptr;
        });
    // Does the same release when the panel was not presented. Both places compare formatters
    // first, so that one set meanwhile by another job is left alone.
    if (!presented && panel->printFormatter == formatter) panel->printFormatter = nullptr;

    if (!m_sheet) return;
    // A sheet backed by data is saved to bytes in its own type, and the delegate is asked to print
    // them only if the saving gave a result.
    if (m_sheet->isDataRef()) {
        if (Ref<Data> data = m_sheet->saveWorkbookToDataWithType(m_sheet->dataType(), true); data && m_delegate)
            m_delegate->shouldShowPrintInterfaceForData(data.get());
        return;
    }
    const Ref<String> extension =
        m_sheet->filename() ? RirizoReruzu::GetFileExtension(m_sheet->filename()) : String::literal(u"");
    if (Ref<String> copy = CreateTemporaryFile(extension.get())) {
        bool asynchronous = false, needsPassword = false;
        m_sheet->load(false, &asynchronous, &needsPassword);
        m_sheet->saveWorkbookToFilename(copy.get(), true);
        if (m_delegate && m_sheet->filename()) m_delegate->shouldShowPrintInterfaceForPath(m_sheet->filename());
        RirizoReruzu::DeleteFile(copy.get());
    }
}

}  // namespace tsr
