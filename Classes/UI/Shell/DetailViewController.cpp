/*
 * Fills the detail area of the tablet shell: an empty page with a picture and hints, or one open
 * document in an editor, a read-only viewer or a movie player. openSheet and viewSheet build a
 * controller, connect it to the item's storage and hand it to the shell, and documentWasClosed
 * puts the pane back and tells the browser. m_openDocument is the shared state that decides
 * whether a new document may open, which buttons show and what full screen acts on. Column
 * animations carry a serial number and a state, so a completion that arrives late is ignored. The
 * shell and the column's browser are looked up through the application delegate at each use and
 * may be null.
 */
#include "Classes/UI/Shell/DetailViewController.h"

#include <array>

#include "Classes/BuildConfiguration.h"
#include "Classes/Management/MobileIronHelper.h"
#include "Classes/OfficeSandboxDocument.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/PlatformExtensions.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/Shell/ShellOrientation.h"
#include "Classes/UI/ShellViews.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/WordProcessorViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// The enumerator value is the index, so the kinds must stay within 0 to 3. The table is built on
// first call, so a maker can be registered at any point during start-up. A slot nobody has filled
// holds an empty maker.
std::array<DetailViewController::EditorMaker, 4>& detailEditorMakers() {
    static std::array<DetailViewController::EditorMaker, 4> makers;
    return makers;
}

// May return null, which is why callers test the result before using it.
RozadeDirudAzaRazuzedi* detailPaneDelegate() { return RozadeDirudAzaRazuzedi::shared(); }

Ref<String> detailText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

// The fractions are close to 100, 106 and 118 out of 255: 0.392 * 255 = 99.96, 0.416 * 255 =
// 106.08 and 0.462 * 255 = 117.81.
Ref<UIColor> emptyPageTextColour() { return UIColor::colorWithRedGreenBlueAlpha(0.392, 0.416, 0.462, 1); }

// The empty page's container: its picture and words are placed again whenever the split view gives
// the pane another size (the first time after they were placed at the screen's width).
class DetailEmptyPageView : public UIView {
public:
    DetailEmptyPageView(const Rect& frame, DetailViewController* pane) : UIView(frame), m_pane(pane) {}
    // The pane sets this view's own frame again from here. It works that out from the root view's
    // bounds and the bar's height, so a repeated pass with the same sizes gives the same frame.
    void layoutSubviews() override {
        UIView::layoutSubviews();
        if (DetailViewController* pane = m_pane.get()) pane->repositionDocumentView();
    }

private:
    // Weak because the pane owns the view tree this view sits in; a strong reference would tie the
    // two in a cycle and neither would be freed.
    WeakRef<DetailViewController> m_pane;
};

// The editors ask the application through this; it answers from the delegate.
class DetailPaneApplication : public OfficeDocumentApplication {
public:
    // With no delegate the answer is false here and in the next query, and the reload calls do
    // nothing.
    bool getFullScreenOnLoad() override {
        RozadeDirudAzaRazuzedi* d = detailPaneDelegate();
        return d && d->getFullScreenOnLoad();
    }
    bool IsFileQueuedWaitingToOpen() override {
        RozadeDirudAzaRazuzedi* d = detailPaneDelegate();
        return d && d->IsFileQueuedWaitingToOpen();
    }
    void reloadData() override {
        if (RozadeDirudAzaRazuzedi* d = detailPaneDelegate()) d->reloadData();
    }
    void reloadDataForAllRootViewControllers() override {
        if (RozadeDirudAzaRazuzedi* d = detailPaneDelegate()) d->reloadDataForAllRootViewControllers();
    }
    UIViewController* splitController() override {
        RozadeDirudAzaRazuzedi* d = detailPaneDelegate();
        return d ? d->splitController() : nullptr;
    }
};

// Editors are given the bare address of this object, so it has to outlive all of them; a
// function-level static lasts until the program ends.
DetailPaneApplication& detailPaneApplication() {
    static DetailPaneApplication application;
    return application;
}

// A navigation item's buttons show once the bar that shows the item lays them out again.
void refreshBarOf(UIViewController* controller) {
    if (UINavigationController* navigation = controller ? controller->navigationController() : nullptr)
        navigation->navigationBar()->refresh();
}

void postDetailNotice(const char16_t* name) {
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
}

}  // namespace

// Replaces the maker for one kind. Passing an empty maker brings back the built-in class, because
// makeEditor tests the maker before it calls it.
void DetailViewController::setEditorMaker(EditorKind kind, EditorMaker maker) {
    detailEditorMakers()[static_cast<size_t>(kind)] = std::move(maker);
}

const DetailViewController::EditorMaker& DetailViewController::editorMaker(EditorKind kind) {
    return detailEditorMakers()[static_cast<size_t>(kind)];
}

// A registered maker wins over the built-in class, and its result is returned as it is, even when
// null. openSheet takes null to mean that the item goes to the viewer instead.
Ref<AbstractOfficeDocumentViewController> DetailViewController::makeEditor(EditorKind kind) {
    if (const EditorMaker& maker = editorMaker(kind)) return maker();
    if (kind == EditorKind::Spreadsheet) return make<WorkSheetDocumentViewController>();
    if (kind == EditorKind::Presentation) return make<PresentationViewController>();
    if (kind == EditorKind::WordProcessor) return make<WordProcessorViewController>();
    if (kind == EditorKind::Document) return make<DocumentViewController>();
    return nullptr;
}

// A null item counts as type -1 and takes the default branch. There, plain text goes to
// WordProcessor even when the engine's word processor is in use: with the engine on, a TXT item
// gives WordProcessor and an item of another file type gives Document.
DetailViewController::EditorKind DetailViewController::editorKindForItem(const ZozuraVerazEzazed* item) {
    switch (item ? item->documentType() : -1) {
        case DocumentTypeSpreadsheet: return EditorKind::Spreadsheet;
        case DocumentTypePresentation: return EditorKind::Presentation;
        default:
            if (!UseEngineWordProcessor() || (item && item->fileType() == FileTypeTXT))
                return EditorKind::WordProcessor;
            return EditorKind::Document;
    }
}

DetailViewController::DetailViewController() {
    m_navigationBar = make<UINavigationBar>();
    // The height matters beyond the bar itself: viewDidLoad, repositionDocumentView and getAppRect
    // read it from this frame to decide where the content starts.
    m_navigationBar->setFrame(RectMake(0, 0, 768, UINavigationBar::kHeight));
}

DetailViewController::~DetailViewController() = default;

CustomSplitViewController* DetailViewController::shell() const {
    RozadeDirudAzaRazuzedi* delegate = detailPaneDelegate();
    return delegate ? delegate->splitController() : nullptr;
}

// This is the browser the delegate knows, and the column animations act on it. Closings, errors
// and reloads go to m_masterViewController instead, the one handed in through
// setMasterViewController.
MasterViewController* DetailViewController::columnBrowser() const {
    RozadeDirudAzaRazuzedi* delegate = detailPaneDelegate();
    return delegate ? delegate->masterViewController() : nullptr;
}

UIViewController* DetailViewController::masterViewController() { return m_masterViewController.get(); }

void DetailViewController::setMasterViewController(MasterViewController* browser) {
    m_masterViewController = Ref<MasterViewController>(browser);
}

// Callers use the result without a test: in the legacy case an item is put into the bar the first
// time one is needed.
UINavigationItem* DetailViewController::barItem() {
    if (CustomSplitViewController::novaImplementation()) return navigationItem();
    if (!m_navigationBar->topItem()) m_navigationBar->setItems({make<UINavigationItem>()});
    return m_navigationBar->topItem();
}

// Also true for the read-only viewer; only a movie is left out.
bool DetailViewController::isEditorOpen() const {
    return m_openDocument && !dynamic_cast<MoviePlayerViewController*>(m_openDocument.get());
}

// The title follows the item only when the item changes, and a null item clears it. The popover
// goes in either case, so choosing the same item again still takes it down.
void DetailViewController::setDetailItem(Ref<Object> item) {
    if (item.get() != m_detailItem.get()) {
        m_detailItem = std::move(item);
        barItem()->setTitle(m_detailItem ? m_detailItem->description() : nullptr);
    }
    dismissPopover();
}

// ---- the empty page

void DetailViewController::viewDidLoad() {
    LightTintedViewController::viewDidLoad();
    UIView* root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const Rect b = root->bounds();
    const double barHeight = m_navigationBar->frame().size.height;
    Ref<UIView> container = make<DetailEmptyPageView>(RectMake(0, barHeight, b.size.width, b.size.height), this);
    // The container, picture and labels are not kept in fields. Later methods find them again by
    // tag, so each tag has to match between here and repositionDocumentView.
    container->setTag(kContainerTag);
    container->setAutoresizesSubviews(true);
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    container->setBackgroundColor(UIColor::whiteColor());
    barItem()->setTitle(detailText(u"No File"));
    if (CustomSplitViewController::novaImplementation()) m_navigationBar->setHidden(true);

    Ref<UIImageView> picture = make<UIImageView>(ApplicationBundleImageNamed(String::literal(u"nofiles.png").get()));
    picture->setTag(kPictureTag);
    picture->setBackgroundColor(UIColor::clearColor());
    container->addSubview(picture);
    // Adds the label to the container before returning it, so the view tree keeps it alive and
    // callers may drop the result.
    const auto makeLabel = [&](int32_t tag, const char16_t* face, float size) {
        Ref<UILabel> label = make<UILabel>();
        label->setTag(tag);
        label->setTextColor(emptyPageTextColour());
        label->setFont(text::TextFont::fontWithName(face, size));
        label->setTextAlignment(UILabel::TextAlignment::Center);
        label->setBackgroundColor(UIColor::clearColor());
        container->addSubview(label);
        return label;
    };
    makeLabel(kHeadingTag, u"Arial-BoldMT", 16)->setText(detailText(u"NO_FILE_OPENED"));
    // The hint gets no text here because its wording depends on the orientation;
    // repositionDocumentView sets it.
    makeLabel(kHintTag, u"ArialMT", 12)->setNumberOfLines(2);
    // The status label exists only in managed builds, so code that looks it up has to cope with
    // finding nothing.
    if (EnterpriseManagementBuild())
        makeLabel(kStatusTag, u"Arial-BoldMT", 16)->setText(MobileIronHelper::defaultInstance()->GetStatusText());
    root->addSubview(container);
    // Has to follow addSubview, since it finds the container by searching from the root view and
    // returns early when it is not there.
    repositionDocumentView();
    // In landscape the browser is reached in its column; in portrait the Open button brings it up
    // in a popover.
    if (!ShellStatusBarIsLandscape()) showOpenButton();
    if (CrossPromotionEnabled()) showNotificationsButton();
}

// Runs after loading, on each layout of the container, after a rotation and after a closing. It
// may be called at any time: before the view is loaded, or without the container, it returns
// having changed nothing.
void DetailViewController::repositionDocumentView() {
    if (!isViewLoaded()) return;
    UIView* container = view()->viewWithTag(kContainerTag);
    if (!container) return;
    CustomSplitViewController* split = shell();
    // The contents are centred in the view the shell now shows in the detail area, which may be an
    // editor's and not this one. Without a shell, or before that view is loaded, the pane's own
    // frame is used.
    UIViewController* shown = split ? split->detailViewController() : nullptr;
    const Rect area = shown && shown->isViewLoaded() ? shown->view()->frame() : view()->frame();
    const double w = area.size.width;
    const double h = area.size.height;
    const Rect b = view()->bounds();
    container->setFrame(RectMake(0, m_navigationBar->frame().size.height, b.size.width, b.size.height));
    auto* picture = dynamic_cast<UIImageView*>(container->viewWithTag(kPictureTag));
    auto* heading = dynamic_cast<UILabel*>(container->viewWithTag(kHeadingTag));
    auto* hint = dynamic_cast<UILabel*>(container->viewWithTag(kHintTag));
    // The three are placed relative to one another, so if one is missing none is moved.
    if (!picture || !heading || !hint) return;
    heading->setText(detailText(u"NO_FILE_OPENED"));
    hint->setText(ShellStatusBarIsLandscape() ? detailText(u"Open a file by selecting one from the left hand list")
                                              : detailText(u"Open a file by pressing the Open button at the top "
                                                           u"left of the screen"));
    picture->setHidden(false);
    heading->setHidden(false);
    hint->setHidden(false);
    // A picture that failed to load counts as 0 by 0, and the labels are still placed.
    const Size image = picture->image() ? picture->image()->size() : Size{};
    // Whole points, as the platform's integer arithmetic placed them.
    const double top = static_cast<int32_t>((h - image.height) / 2) - 70;
    // For an area of 768 by 1004 and a picture of 200 by 200, top is (1004 - 200) / 2 - 70 = 332
    // and the left edge is (768 - 200) / 2 = 284. The heading then starts at 332 + 200 + 30 = 562
    // and the hint at 592.
    picture->setFrame(RectMake(static_cast<int32_t>((w - image.width) / 2), top, image.width, image.height));
    heading->setFrame(RectMake(0, top + image.height + 30, w, 30));
    hint->setFrame(RectMake(0, top + image.height + 60, w, 30));
    placeStatusLabel(top, w);
}

// Above the picture while the application is managed; otherwise the label stays where it was.
void DetailViewController::placeStatusLabel(double pictureTop, double width) {
    if (!EnterpriseManagementBuild() || !MobileIronHelper::defaultInstance()->IsUnderMobileIronControl()) return;
    UIView* container = view()->viewWithTag(kContainerTag);
    if (UIView* status = container ? container->viewWithTag(kStatusTag) : nullptr)
        status->setFrame(RectMake(0, pictureTop - 50, width, 30));
}

// May be called before the view exists: nothing happens then, and viewDidLoad fetches the current
// text itself. With the view loaded, the text is set first and the label placed after it.
void DetailViewController::UpdateMobileIronStatusMessage() {
    if (isViewLoaded())
        if (UIView* container = view()->viewWithTag(kContainerTag))
            if (auto* status = dynamic_cast<UILabel*>(container->viewWithTag(kStatusTag)))
                status->setText(MobileIronHelper::defaultInstance()->GetStatusText());
    repositionDocumentView();
}

Rect DetailViewController::getAppRect() {
    Size size = UIScreen::mainScreen()->applicationFrame().size;
    const bool wide = size.width > size.height;
    // The screen may report its size for the other orientation, so the sides are swapped when they
    // disagree with the status bar. A frame of 768 by 1004 under a landscape status bar becomes
    // 1004 by 768, and a navigation bar 44 high then leaves a height of 724.
    if (ShellStatusBarIsLandscape() != wide) size = {size.height, size.width};
    UINavigationController* navigation = navigationController();
    const double barHeight = navigation ? navigation->navigationBar()->frame().size.height : 0;
    return RectMake(0, m_navigationBar->frame().size.height, size.width, size.height - barHeight);
}

void DetailViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) {
    LightTintedViewController::didRotateFromInterfaceOrientation(orientation);
    repositionDocumentView();
    if (isViewLoaded())
        if (UIView* container = view()->viewWithTag(kContainerTag)) container->setNeedsDisplay();
    showOrHideOpenButton();
}

void DetailViewController::didReceiveMemoryWarning() {
    LightTintedViewController::didReceiveMemoryWarning();
    if (RozadeDirudAzaRazuzedi* delegate = detailPaneDelegate())
        delegate->EnsureDetailViewVisibleUnderLowMemoryConditions();
}

// ---- opening and closing

void DetailViewController::openSheet(ZozuraVerazEzazed* item) {
    if (!item) return;
    // One editor at a time: the browser waits for the open one to report its closing before it
    // asks again, and a request that comes round that would put a second editor over the first.
    if (m_openDocument) return;
    // Callers pass a bare pointer, and the calls below reach the delegate and the popover, which
    // may let go of the item; this reference keeps it alive to the end.
    Ref<ZozuraVerazEzazed> held(item);
    // showCloseButtonForViewController reads this flag, so it is cleared for each new document and
    // set again for a presentation before the buttons are built.
    m_includeSaveButton = false;
    const EditorKind kind = editorKindForItem(item);
    Ref<AbstractOfficeDocumentViewController> editor = makeEditor(kind);
    if (!editor) {
        // A kind whose editor this build lacks is still shown, read-only, and closes as any other.
        viewSheet(item);
        return;
    }
    if (kind == EditorKind::Presentation) m_includeSaveButton = true;
    editor->setAppDelegate(&detailPaneApplication());
    editor->setSheet(held);
    editor->setTitle(item->name() ? String::create(item->name()->view()) : nullptr);
    editor->setRootViewController(this);
    RozadeDirudAzaRazuzedi* delegate = detailPaneDelegate();
    // Autosave stays on when there is no delegate to say otherwise.
    editor->setSupportsAutoSave(!(delegate && delegate->autoSaveDisabled()));
    // Connected before the editor is pushed, so that a load started when its view appears already
    // has somewhere to report.
    wireEditorToStorage(editor.get(), item);
    if (delegate) delegate->setOpenSheet(item);
    dismissPopover();
    // The editor is passed explicitly because m_openDocument is not set until after the push. The
    // Close button compares the two only when it is pressed, by which time they match.
    showCloseButtonForViewController(editor.get());
    if (!IsFeatureAllowed(kFeatureSaveAs)) editor->setSupportsSaveAs(false);
    pushController(editor, true);
    // Until this line a second openSheet would not be turned away, and the layout done by the push
    // still sees no open document.
    m_openDocument = editor;
}

// Follows the same path as openSheet, with two differences: the download is started here and not
// by the controller, and m_openDocument is set before the push, so the buttons can be added last
// with a null argument.
void DetailViewController::viewSheet(ZozuraVerazEzazed* item) {
    if (!item || m_openDocument) return;
    Ref<ZozuraVerazEzazed> held(item);
    m_includeSaveButton = false;
    Ref<GenericFileViewController> viewer = make<GenericFileViewController>();
    viewer->setTitle(item->name() ? String::create(item->name()->view()) : nullptr);
    viewer->setDelegate(this);
    if (StorageService* service = item->service()) {
        // Both callbacks are in place before loadFile runs, so a result that comes at once is not
        // lost.
        service->setLoadedDelegate(viewer.get(), GenericFileViewController::serviceLoadedFile);
        service->setErrorDelegate(viewer.get(), [](Object* target, Object* error) {
            // A strong reference, because closeSheet below may drop the last other one while the
            // viewer is still in use.
            Ref<GenericFileViewController> shown(cast<GenericFileViewController>(target));
            if (!shown) return;
            shown->serviceError(error);
            // The viewer is the root of the detail area, so its own retreat moves nothing: the
            // pane closes it, or the please-wait page would stay up with nothing to come.
            if (auto* pane = dynamic_cast<DetailViewController*>(shown->delegate()))
                if (pane->openDocument() == shown.get()) pane->closeSheet(shown->sheet());
        });
        // The local copy's name is the item's file from here on, none when no download started.
        Ref<String> local;
        service->loadFile(item->cookie(), &local);
        item->setFilename(local);
    }
    // Comes after setFilename, so the item already names its local copy when the viewer receives
    // it.
    viewer->setSheet(held);
    if (RozadeDirudAzaRazuzedi* delegate = detailPaneDelegate()) delegate->setOpenSheet(item);
    dismissPopover();
    m_openDocument = viewer;
    pushController(viewer, true);
    showCloseButtonForViewController(nullptr);
}

// The download the editor's load starts reports to the editor; so do a failure and the end of an
// upload. A failure is reported to the person through the browser before the editor leaves the
// document, which the editor tells the pane as any closing.
void DetailViewController::wireEditorToStorage(AbstractOfficeDocumentViewController* editor, ZozuraVerazEzazed* item) {
    // A storage service takes precedence and the sandbox document is used only without one. An
    // item with neither gets no callbacks.
    if (StorageService* service = item->service()) {
        service->setLoadedDelegate(editor, [](Object* target, Object* cookie) {
            if (auto* opened = cast<AbstractOfficeDocumentViewController>(target))
                opened->loadDownloadedSheet(Ref<CloudBaseItem>(cast<CloudBaseItem>(cookie)));
        });
        service->setErrorDelegate(editor, [](Object* target, Object* error) { editorStorageFailed(target, error); });
        // The end of an upload closes the editor; the callback for a sandbox document below does
        // the same.
        service->setSavedDelegate(editor, [](Object* target, Object*) {
            if (auto* opened = cast<AbstractOfficeDocumentViewController>(target)) opened->closeSheet();
        });
    } else if (OfficeSandboxDocument* document = item->sandboxDocument()) {
        document->setViewController(editor);
        document->setLoadedDelegate(editor);
        document->setLoadedSelector([](Object* target) {
            // The document was opened where it lives: the item keeps what it knew of its place.
            if (auto* opened = cast<AbstractOfficeDocumentViewController>(target))
                opened->loadDownloadedSheet(Ref<CloudBaseItem>(opened->sheet() ? opened->sheet()->cookie() : nullptr));
        });
        document->setErrorDelegate(editor);
        // The sandbox selector carries no error object, so the shared handler has to accept null.
        document->setErrorSelector([](Object* target) { editorStorageFailed(target, nullptr); });
        document->setSavedDelegate(editor);
        document->setSavedSelector([](Object* target) {
            if (auto* opened = cast<AbstractOfficeDocumentViewController>(target)) opened->closeSheet();
        });
    }
}

// Static, since storage knows only the editor; the pane is found as the editor's root view
// controller. Both are held by strong references, because reporting the error may already close
// the document and release them. The comparison at the end then stops it being closed twice.
void DetailViewController::editorStorageFailed(Object* target, Object* error) {
    Ref<AbstractOfficeDocumentViewController> opened(cast<AbstractOfficeDocumentViewController>(target));
    if (!opened) return;
    Ref<DetailViewController> pane(dynamic_cast<DetailViewController*>(opened->rootViewController()));
    if (pane) pane->serviceError(error);
    opened->serviceError(error);
    // Not every editor reports its leaving as a closing; one that did not still goes, or its
    // empty screen would stay in the detail area with nothing to come.
    if (pane && pane->openDocument() == opened.get()) pane->documentWasClosed(opened->sheet());
}

// The open sheet is cleared and the popover taken down even when there is no file to play.
void DetailViewController::playMovie(ZozuraVerazEzazed* item) {
    if (RozadeDirudAzaRazuzedi* delegate = detailPaneDelegate()) delegate->setOpenSheet(nullptr);
    dismissPopover();
    if (!item || RirizoReruzu::IsEmptySafe(item->filename())) return;
    Ref<MoviePlayerViewController> player =
        make<MoviePlayerViewController>(String::create(item->filename()->view()), this);
    m_openDocument = Ref<UIViewController>(player->moviePlayer());
    // Shown modally over the whole shell, so the detail area keeps its controller and nothing has
    // to be put back there afterwards.
    if (CustomSplitViewController* split = shell()) split->presentModalViewController(player, true);
}

// The argument is ignored: whichever document is open is closed. A movie is left alone, because
// its end arrives through moviePlayerWasDismissed.
void DetailViewController::closeSheet(ZozuraVerazEzazed*) {
    if (!m_openDocument || dynamic_cast<MoviePlayerViewController*>(m_openDocument.get())) return;
    closeOpenDocument();
}

// The viewer has nothing to save: its Close is the closing itself.
void DetailViewController::closeOpenDocument() {
    // Held locally because documentWasClosed clears m_openDocument while the viewer is still being
    // used. For an editor this only asks: the pane's state changes when documentWasClosed is
    // called.
    Ref<UIViewController> open = m_openDocument;
    if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(open.get())) editor->closeDocument();
    else if (auto* viewer = dynamic_cast<GenericFileViewController*>(open.get())) documentWasClosed(viewer->sheet());
}

void DetailViewController::documentWasClosed(ZozuraVerazEzazed* item) {
    // Swapping the detail controller and telling the browser can release references to this pane,
    // so it holds itself until the end.
    Ref<DetailViewController> self(this);
    Ref<ZozuraVerazEzazed> closed(item);
    // What the closed document held goes before the next one loads, so that two documents are
    // never in memory at once: the editor leaves the detail area and the item its model.
    if (closed && closed->isLoaded()) closed->unLoad();
    if (CustomSplitViewController* split = shell()) {
        split->setDetailController(Ref<UIViewController>(this));
        split->setEmptyDetailController(this);
    }
    // Cleared before the browser is told, since the browser may open its next document from that
    // call and openSheet refuses while this is set.
    m_openDocument = nullptr;
    if (m_masterViewController) m_masterViewController->documentWasClosed(closed.get());
    // Brings back a column that full screen had hidden, and does the layout that
    // setDetailController leaves to its caller.
    restoreScreen();
    repositionDocumentView();
}

void DetailViewController::documentWasClosed(Object* document) { documentWasClosed(cast<ZozuraVerazEzazed>(document)); }

void DetailViewController::serviceError(Object* error) {
    if (m_masterViewController) m_masterViewController->serviceError(error);
}

void DetailViewController::documentWasSaved(ZozuraVerazEzazed*) {
    if (RozadeDirudAzaRazuzedi* delegate = detailPaneDelegate()) delegate->refreshDocumentListAfterSave();
}

void DetailViewController::reloadData() {
    if (m_masterViewController) m_masterViewController->reloadData();
}

void DetailViewController::moviePlayerWasDismissed() {
    m_openDocument = nullptr;
    if (RozadeDirudAzaRazuzedi* delegate = detailPaneDelegate()) delegate->setOpenSheet(nullptr);
    showOrHideOpenButton();
}

// ---- the detail area

void DetailViewController::pushController(Ref<UIViewController> controller, bool) {
    // Despite the name, nothing is stacked: the controller becomes the root of a new navigation
    // controller that replaces the contents of the detail area. The second argument is ignored.
    if (!controller) return;
    Ref<TintedNavigationController> navigation =
        ext::UINavigationController::controllerWithRootViewController<TintedNavigationController>(
            std::move(controller));
    ext::UINavigationBar::setLegacyBarStyle(navigation->navigationBar(), 1);
    ext::UINavigationController::modernStyle(navigation.get());
    CustomSplitViewController* split = shell();
    if (!split) return;
    split->setDetailController(navigation);
    split->setEmptyDetailController(this);
    // setDetailController only swaps the controller; without this call the new view would not be
    // given its place.
    split->layoutSplitViews();
}

void DetailViewController::SetEmpty() {
    if (CustomSplitViewController* split = shell()) {
        split->setDetailController(Ref<UIViewController>(this));
        split->setEmptyDetailController(this);
    }
    if (ShellStatusBarIsLandscape()) hideOpenButton();
    else showOpenButton();
}

void DetailViewController::sendViewDimensionsChange() {
    if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(m_openDocument.get()))
        editor->handleViewDimensionsChange();
}

void DetailViewController::makeFullScreen(bool animated) {
    CustomSplitViewController* split = shell();
    // Needs an open document and a visible column, so a second request while the column is already
    // hidden does nothing.
    if (!m_openDocument || !split || split->masterViewHidden()) return;
    finishScreenAnimation();
    // Each animation takes a new number, and its completion acts only if that number is still
    // current. If a restore took 4 and full screen then takes 5, the completion holding 4 finds 5
    // and returns.
    const uint64_t serial = ++m_screenAnimationSerial;
    m_screenAnimation = ScreenAnimation::FullScreen;
    Ref<DetailViewController> self(this);
    UIView::animateWithDuration(
        animated ? kScreenAnimationDuration : 0,
        [&] {
            // Has to come before the buttons are rebuilt: a width of 0 is what makes them show >>
            // in place of <<.
            split->setMasterColumnWidth(0);
            if (MasterViewController* column = columnBrowser()) column->didFullScreen(nullptr);
            split->layoutSplitViews();
            showCloseButtonForViewController(nullptr);
            sendViewDimensionsChange();
        },
        [self, serial](bool) {
            // The number alone is not enough: finishScreenAnimation ends an animation early
            // without taking a new one, and only the state, by then None, tells the late
            // completion to stay quiet.
            if (self->m_screenAnimationSerial != serial || self->m_screenAnimation != ScreenAnimation::FullScreen)
                return;
            self->fullScreenFinished();
        });
}

void DetailViewController::fullScreenFinished() {
    m_screenAnimation = ScreenAnimation::None;
    // The document may have been closed while the column was moving, and then no notice goes out.
    if (m_openDocument) postDetailNotice(u"kDetailViewDidFullScreen");
}

// Serves both the >> button and the closing of a document. The notice goes out at the start, even
// without a shell, whereas the full-screen notice waits for the end of its animation.
void DetailViewController::restoreScreen() {
    postDetailNotice(u"kDetailViewDidRestoreScreen");
    if (m_masterViewController) m_masterViewController->repositionToolbar();
    CustomSplitViewController* split = shell();
    if (!split) return;
    finishScreenAnimation();
    const bool open = m_openDocument != nullptr;
    const uint64_t serial = ++m_screenAnimationSerial;
    // With no document open there is no later step to run, so the state stays None and no
    // completion is set.
    m_screenAnimation = open ? ScreenAnimation::Restore : ScreenAnimation::None;
    Ref<DetailViewController> self(this);
    UIView::beginAnimations();
    UIView::setAnimationDuration(kScreenAnimationDuration);
    if (open)
        UIView::setAnimationDidStop([self, serial](bool) {
            if (self->m_screenAnimationSerial != serial || self->m_screenAnimation != ScreenAnimation::Restore) return;
            self->restoreFinished();
        });
    // The width the shell starts with. A different width set before full screen is not remembered.
    split->setMasterColumnWidth(320);
    if (MasterViewController* column = columnBrowser()) column->didRestoreScreen(nullptr);
    // With a document open the detail area is asked to keep its width while the column slides in;
    // restoreFinished lays it out again without that request. With none open, this single layout
    // is final.
    split->layoutSplitViews(open);
    showCloseButtonForViewController(nullptr);
    sendViewDimensionsChange();
    UIView::commitAnimations();
}

void DetailViewController::restoreFinished() {
    m_screenAnimation = ScreenAnimation::None;
    if (CustomSplitViewController* split = shell()) split->layoutSplitViews();
    sendViewDimensionsChange();
}

void DetailViewController::finishScreenAnimation() {
    // Copied first, because the finishing methods at the end reset the state to None.
    const ScreenAnimation running = m_screenAnimation;
    if (running == ScreenAnimation::None) return;
    CustomSplitViewController* split = shell();
    if (split && split->isViewLoaded()) {
        // Told outside any animation block, the animator shows the views' final values at once.
        UIViewAnimator& animator = UIViewAnimator::shared();
        for (UIViewController* c :
             {static_cast<UIViewController*>(split->masterNavigationController()), split->detailViewController()}) {
            // Asking a controller for its view would load it, so those not yet loaded are skipped.
            if (!c || !c->isViewLoaded()) continue;
            animator.modelChanged(c->view(), UIViewAnimator::Center);
            animator.modelChanged(c->view(), UIViewAnimator::Bounds);
        }
        if (MasterViewController* column = columnBrowser(); column && column->isViewLoaded())
            animator.modelChanged(column->view(), UIViewAnimator::Alpha);
    }
    // The finishing step runs here at once instead of in the completion, so a caller finds the
    // state None and the last layout done.
    if (running == ScreenAnimation::FullScreen) fullScreenFinished();
    else restoreFinished();
}

// With a controller given, the buttons go on that one; with null, they are rebuilt for the open
// document, as after a change of column width or orientation. The toolbar is built afresh each
// time, 120 wide, or 180 to make room for Save.
void DetailViewController::showCloseButtonForViewController(UIViewController* controller) {
    UIViewController* target = controller ? controller : m_openDocument.get();
    const double width = m_includeSaveButton ? 180 : 120;
    Ref<UITransparentToolbar> toolbar = make<UITransparentToolbar>(RectMake(0, -3, width, 45));
    toolbar->setBackgroundColor(UIColor::clearColor());
    ext::UIToolbar::setLegacyTintColor(toolbar.get(), UIColor::blackColor());
    std::vector<Ref<UIBarButtonItem>> items;
    // The buttons may outlast the pane or the document they were made for, so their handlers hold
    // weak references and do nothing once the target is gone.
    WeakRef<DetailViewController> self(this);
    // The arrows appear only in landscape; in portrait the group starts with Close.
    if (ShellStatusBarIsLandscape()) {
        CustomSplitViewController* split = shell();
        if (split && split->masterColumnWidth() == 0)
            items.push_back(make<UIBarButtonItem>(String::literal(u">>"), UIBarButtonItem::StyleBordered, [self] {
                if (Ref<DetailViewController> pane = self.get()) pane->restoreScreen();
            }));
        else
            items.push_back(make<UIBarButtonItem>(String::literal(u"<<"), UIBarButtonItem::StyleBordered, [self] {
                if (Ref<DetailViewController> pane = self.get()) pane->makeFullScreen();
            }));
    }
    WeakRef<UIViewController> closeTarget(target);
    items.push_back(make<UIBarButtonItem>(detailText(u"Close"), UIBarButtonItem::StyleBordered, [self, closeTarget] {
        Ref<DetailViewController> pane = self.get();
        // A button left over from an earlier document does nothing, because its target no longer
        // matches the open one.
        if (pane && closeTarget.get() && closeTarget.get() == pane->m_openDocument.get()) pane->closeOpenDocument();
    }));
    if (m_includeSaveButton)
        items.push_back(make<UIBarButtonItem>(detailText(u"Save"), UIBarButtonItem::StyleBordered, [closeTarget] {
            if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(closeTarget.get())) editor->save();
        }));
    toolbar->setItems(std::move(items));
    Ref<UIBarButtonItem> group = ext::UIBarButtonItem::itemWithCustomView(toolbar);
    if (controller) {
        if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(controller)) {
            editor->setSubstituteLeftBarButtonItem(group);
            ext::UIViewController::setNavigationItemLeftBarButtonItem(editor, group);
        } else {
            ext::UIViewController::setNavigationItemLeftBarButtonItem(controller, group);
        }
        // When called from openSheet the editor is not yet inside a navigation controller, so
        // there is no bar to refresh; the push creates one afterwards.
        refreshBarOf(controller);
        return;
    }
    if (!m_openDocument || dynamic_cast<MoviePlayerViewController*>(m_openDocument.get())) return;
    ext::UIViewController::setNavigationItemLeftBarButtonItem(m_openDocument.get(), group);
    refreshBarOf(m_openDocument.get());
}

// ---- the Open button and the popover

void DetailViewController::showOpenButton() {
    WeakRef<DetailViewController> self(this);
    Ref<UIBarButtonItem> open = make<UIBarButtonItem>(detailText(u"Open"), UIBarButtonItem::StyleBordered, [self] {
        if (Ref<DetailViewController> pane = self.get()) pane->showMasterViewControllerInPopover();
    });
    if (CustomSplitViewController::novaImplementation())
        ext::UIViewController::setNavigationItemLeftBarButtonItemAnimated(this, open, true);
    else barItem()->setLeftBarButtonItem(open);
    refreshBarOf(this);
}

void DetailViewController::hideOpenButton() {
    if (CustomSplitViewController::novaImplementation())
        ext::UIViewController::setNavigationItemLeftBarButtonItemAnimated(this, nullptr, true);
    else barItem()->setLeftBarButtonItem(nullptr);
    refreshBarOf(this);
    // Rebuilds the document's buttons too, because this also runs after a rotation: turning to
    // portrait drops the arrow and turning to landscape adds it.
    if (m_openDocument) showCloseButtonForViewController(nullptr);
}

// An open document keeps the Open button away even in portrait, where its place is taken by Close.
void DetailViewController::showOrHideOpenButton() {
    if (!ShellStatusBarIsLandscape() && !m_openDocument) showOpenButton();
    else hideOpenButton();
}

void DetailViewController::showMasterViewControllerInPopover() {
    CustomSplitViewController* split = shell();
    if (!split) return;
    if (!m_popoverController) {
        // The popover shows the same navigation controller as the column, not a copy, so the shell
        // has to lay out again once the popover is gone.
        m_popoverController = ext::UIPopoverController::popoverWithContentViewController(
            Ref<UIViewController>(split->masterNavigationController()));
        m_popoverController->setDelegate(detailPaneDelegate());
    }
    // The popover points at the left bar button, so showOpenButton must have put one there first.
    m_popoverController->presentPopoverFromBarButtonItem(barItem()->leftBarButtonItem(), UIPopoverArrowDirectionAny,
                                                         true);
}

void DetailViewController::dismissPopover() {
    if (m_popoverController && m_popoverController->isPopoverVisible()) {
        Ref<UIPopoverController> popover = m_popoverController;
        popover->dismissPopoverAnimated(false);
        // The platform reports only dismissals made by the person, so the delegate is told by hand
        // here. The local reference keeps the popover alive during that call.
        if (UIPopoverControllerDelegate* delegate = popover->delegate())
            delegate->popoverControllerDidDismissPopover(popover.get());
    }
    // Dropped even if it was not visible, so the next showing builds a new popover.
    m_popoverController = nullptr;
}

void DetailViewController::popoverControllerDidDismissPopover(UIPopoverController*) {
    // Puts the master's view back where the shell wants it after the popover has used it.
    if (CustomSplitViewController* split = shell()) split->layoutSplitViews();
}

void DetailViewController::showNotificationsButton() {
    WeakRef<DetailViewController> self(this);
    Ref<UIBarButtonItem> button = UIBadgeBarButtonItem::initWithTitle(detailText(u"Notifications").get(), 0, [self] {
        if (Ref<DetailViewController> pane = self.get()) pane->showNotifications();
    });
    // No button may come back, and then the bar is left as it was.
    if (!button) return;
    if (CustomSplitViewController::novaImplementation())
        ext::UIViewController::setNavigationItemRightBarButtonItem(this, button);
    else barItem()->setRightBarButtonItem(button);
    refreshBarOf(this);
}

}  // namespace tsr
