// The word-processing editor's tools button and info button: the tools list with find, print,
// the view switches and the choice of screen or page layout, and the style panel that suits the
// selection. The switches are the application's settings, kept across documents and launches.
#include <memory>
#include <optional>

#include "Classes/UI/Choosers/ObjectStyleViewControllers.h"
#include "Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "Classes/UI/Choosers/TableStyleViewController.h"
#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/EditorApplication.h"
#include "Classes/UI/OfficeDocumentPrintingProtocol.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/wordprocessor/DocumentNewToolsViewController.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/PageViewFormattingDelegate.h"
#include "app/drawing/ChartFrameView.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"

namespace tsr {

namespace {

// The application's stored settings, as the editor reads and writes them.
class ApplicationDocumentEditorSettings : public DocumentEditorSettings {
public:
    explicit ApplicationDocumentEditorSettings(EditorApplication* application) : m_application(application) {}
    int32_t getDefaultPaperSize() override { return app() ? app()->getDefaultPaperSize() : 0; }
    // The application resolves the device's default itself.
    int32_t getDocumentWrapToScreenWidth() override { return app() && app()->getDocumentWrapToScreenWidth() ? 2 : 1; }
    bool getDocumentSpellCheckEnabled() override { return app() && app()->getDocumentSpellCheckEnabled(); }
    bool getDocumentWordCountEnabled() override { return app() && app()->getDocumentWordCountEnabled(); }
    Ref<String> GetTrackChangesAuthorName() override { return app() ? app()->GetTrackChangesAuthorName() : nullptr; }
    void setDocumentWrapToScreenWidth(bool wrap) override {
        if (app()) app()->setDocumentWrapToScreenWidth(wrap);
    }
    void setDocumentSpellCheckEnabled(bool on) override {
        if (app()) app()->setDocumentSpellCheckEnabled(on);
    }
    void setDocumentWordCountEnabled(bool on) override {
        if (app()) app()->setDocumentWordCountEnabled(on);
    }
    bool GetDrawParagraphMarkers() override { return app() && app()->GetDrawParagraphMarkers(); }
    void SetDrawParagraphMarkers(bool on) override {
        if (app()) app()->SetDrawParagraphMarkers(on);
    }

private:
    // The application may be replaced (a test's, then the next): always the current one.
    EditorApplication* app() const {
        EditorApplication* current = EditorApplication::current();
        return current ? current : m_application;
    }
    EditorApplication* m_application;  // not held
};

}  // namespace

// The page view as the printing and PDF code see it: the page view's own printing steps.
class DocumentPagePrintable : public Object, public OfficeDocumentPrintingProtocol {
public:
    explicit DocumentPagePrintable(Ref<CoreTextScrollView> page) : m_page(std::move(page)) {}
    void SetPageHeight(int32_t height) override { m_page->SetPageHeight(height); }
    void prepareForPrintRendering(const Rect& rect) override { m_page->prepareForPrintRendering(rect); }
    int32_t numberOfPrintPages() override { return m_page->numberOfPrintPages(); }
    void prepareForPrintPageIntoRect(int32_t page, const Rect& rect) override {
        m_page->prepareForPrintPage(page, rect);
    }
    void drawPageIntoRect(int32_t page, const Rect& rect) override {
        if (graphics::Context* context = graphics::GetCurrentContext()) m_page->drawPage(page, rect, context);
    }
    bool newPageBeginsScrolledToTop() override { return m_page->newPageBeginsScrolledToTop(); }
    int32_t pageContentHeight() override { return m_page->pageContentHeight(); }
    void finishPrintRendering() override { m_page->finishPrintRendering(); }
    std::optional<Size> GetPageSize(int32_t page) override {
        if (page < 0) return std::nullopt;
        const Size size = m_page->GetPageSize(uint32_t(page));
        if (!(size.width > 0) || !(size.height > 0)) return std::nullopt;
        return size;
    }

private:
    Ref<CoreTextScrollView> m_page;
};

Object* DocumentViewController::printableObject() {
    // The print view printChosen made, else the page view shown.
    CoreTextScrollView* page = m_printPageView ? m_printPageView.get() : (isViewLoaded() ? pageView() : nullptr);
    if (!page) return nullptr;
    if (!m_printable || m_printableSource != page) {
        m_printable = make<DocumentPagePrintable>(Ref<CoreTextScrollView>(page));
        m_printableSource = page;
    }
    return m_printable.get();
}

DocumentEditorSettings* DocumentViewController::settings() {
    if (m_settings) return m_settings;
    // An editor the shell made (it has the application's delegate) keeps the application's settings;
    // one made on its own keeps its own.
    EditorApplication* application = appDelegate() ? EditorApplication::current() : nullptr;
    if (application) {
        if (!m_applicationSettings)
            m_applicationSettings = std::make_unique<ApplicationDocumentEditorSettings>(application);
        return m_applicationSettings.get();
    }
    return &m_defaultSettings;
}

// --- the tools list ------------------------------------------------------------------------------------

void DocumentViewController::toolButtonPressed(UIBarButtonItem* button) {
    Ref<DocumentNewToolsViewController> tools = make<DocumentNewToolsViewController>(UITableView::StylePlain);
    tools->setViewDelegate(this);
    tools->setContentSizeForViewInPopover(IsIOS7OrLater() ? Size{320, 430} : Size{320, 260});
    DocumentEditorSettings* stored = settings();
    tools->setWordCountEnabled(stored->getDocumentWordCountEnabled());
    tools->setSpellCheckEnabled(stored->getDocumentSpellCheckEnabled());
    tools->setMarkersEnabled(stored->GetDrawParagraphMarkers());
    tools->setWrapToScreenEnabled(wrapSetting());
    tools->setTitle(DialogText(u"Tools"));
    if (IsIPad()) {
        Ref<UINavigationController> navigation = make<TintedNavigationController>(tools);
        Ref<UIPopoverController> popover = make<UIPopoverController>(navigation);
        setPopover(popover, 6, -1);
        if (button) popover->presentPopoverFromBarButtonItem(button, UIPopoverArrowDirectionUp, true);
    } else {
        popSemiModalViewController();
        if (UINavigationController* navigation = navigationController())
            navigation->pushViewControllerAnimated(tools, true);
    }
}

bool DocumentViewController::SaveAsDisabled() { return !supportsSaveAs(); }

void DocumentViewController::searchChosen() {
    selectionChanged();
    showSearchBar(true);
}

void DocumentViewController::printChosen() {
    Document1* open = loadedDocument();
    if (!open) return;
    m_printPageView = make<CoreTextScrollView>(getAppRect());
    m_printPageView->SetDocument(open);
    SetDocumentWrapToScreenWidth(false, false);
    printView(m_printPageView.get());
}

UIViewController* DocumentViewController::printInteractionControllerParentViewController() {
    UIPopoverController* popover = popOverController();
    return popover ? popover->contentViewController() : nullptr;
}

void DocumentViewController::spellCheckChanged(DocumentNewToolsViewController* tools) {
    if (!tools) return;
    const bool on = tools->spellCheckEnabled();
    settings()->setDocumentSpellCheckEnabled(on);
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info) return;
    info->SetSpellCheckEnabled(on);
    page->invalidateAllPages();
    page->ReLayOututVisiblePages();
}

void DocumentViewController::wordCountChanged(DocumentNewToolsViewController* tools) {
    if (!tools) return;
    const bool on = tools->wordCountEnabled();
    settings()->setDocumentWordCountEnabled(on);
    showWordCountLabel(on);
    if (on) updateWordCountIfNecessary();
}

void DocumentViewController::markersEnabledChanged(DocumentNewToolsViewController* tools) {
    if (!tools) return;
    settings()->SetDrawParagraphMarkers(tools->markersEnabled());
    if (CoreTextScrollView* page = pageView()) {
        page->SetDrawParagraphMarkers(tools->markersEnabled());
        page->redrawPages();
    }
}

void DocumentViewController::wrapToScreenChanged(DocumentNewToolsViewController* tools) {
    if (!tools) return;
    const bool wrap = tools->wrapToScreenEnabled();
    if (CoreTextScrollView* page = pageView()) {
        page->setZoomScale(page->minimumZoomScale(), false);
        page->zoomToCaretFinished();
    }
    SetDocumentWrapToScreenWidth(wrap, true);
    showQuickMessage(DialogText(wrap ? u"Screen layout" : u"Page layout").get());
}

void DocumentViewController::SetDocumentWrapToScreenWidth(bool wrap, bool animated) {
    const bool animations = UIView::areAnimationsEnabled();
    UIView::setAnimationsEnabled(animated);
    settings()->setDocumentWrapToScreenWidth(wrap);
    CoreTextScrollView* page = isViewLoaded() ? pageView() : nullptr;
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (info) {
        info->setWrapToScreenWidth(wrap);
        if (wrap) {
            page->setZoomScale(page->maximumZoomScale(), false);
            page->zoomToCaretFinished();
        } else {
            page->ZoomRightOut();
        }
        if (AnyTrackChangeBubblesToShow()) SetShouldShowTrackChanges(!wrap);
        page->invalidateAllPages();
        page->ReLayOututVisiblePages();
        page->SetPageShadow(!wrap);
        repositionRuler();
        positionWordCountLabel(true);
        ShowRulerIfAppropriate();
        if (page->isFirstResponder()) repositionViewMaintainingContentOffset();
        ShowRulerIfAppropriate();
        const int32_t current = page->PageFromY(float(page->contentOffset().y));
        if (current != 0x7FFFFFFF) page->setPage(uint32_t(current));
    }
    UIView::setAnimationsEnabled(animations);
}

// --- the style panel for the selection ------------------------------------------------------------------

void DocumentViewController::infoButtonPressed(UIBarButtonItem* button) {
    if (IsIPad()) dismissExistingPopovers();
    CoreTextScrollView* page = pageView();
    if (!page) return;
    CoreTextPageView* active = page->GetActivePageView();
    BaseOfficeDocumentFrameView* frame = active ? active->activeFrameView() : nullptr;
    PageViewFormattingDelegate* formatting = formattingDelegate();
    Ref<UIViewController> panel;
    if (!frame) {
        Ref<ParagraphStyleViewController> paragraph =
            make<ParagraphStyleViewController>(static_cast<ParagraphStyleChooserViewDelegate*>(formatting),
                                               static_cast<ParagraphLayoutViewDelegate*>(formatting));
        paragraph->SetShowColumnCountInLayoutPage(true);
        paragraph->SetCharacterStyleButtonsShowState(true);
        panel = paragraph;
    }
    // The floating objects' panels report back to the editor's floating-object operations.
    auto* objectDelegate = dynamic_cast<QuilletImageStyleViewControllerDelegate*>(this);
    // Pictures and charts are kinds of shape: asked first.
    if (auto* image = dynamic_cast<ImageFrameView*>(frame)) {
        Ref<QuilletImageStyleViewController> style = make<QuilletImageStyleViewController>(image);
        style->SetShowWrapOption(true);
        style->setViewDelegate(objectDelegate);
        panel = style;
    } else if (auto* chart = dynamic_cast<ChartFrameView*>(frame)) {
        Ref<QuilletChartStyleViewController> style = make<QuilletChartStyleViewController>(chart);
        style->SetShowWrapOption(true);
        style->setViewDelegate(objectDelegate);
        panel = style;
    } else if (auto* shape = dynamic_cast<ShapeFrameView*>(frame)) {
        Ref<QuilletShapeStyleViewController> style =
            make<QuilletShapeStyleViewController>(shape, shape->SupportsEmbeddedText());
        style->SetShowWrapOption(true);
        style->setViewDelegate(objectDelegate);
        panel = style;
    } else if (page->IsTableCellRowOrColumnSelected()) {
        panel = make<TableStyleViewController>(static_cast<TableStyleViewControllerDelegate*>(formatting));
    } else if (page->IsInlineImageSelected()) {
        Ref<InlineImageStyleViewController> style = make<InlineImageStyleViewController>(nullptr);
        style->setViewDelegate(dynamic_cast<InlineImageStyleViewControllerDelegate*>(this));
        panel = style;
    }
    if (!panel) return;
    if (IsIPad()) {
        Ref<UINavigationController> navigation = make<TintedNavigationController>(panel);
        Ref<UIPopoverController> popover = make<UIPopoverController>(navigation);
        setPopover(popover, 0, 0);
        if (button) popover->presentPopoverFromBarButtonItem(button, UIPopoverArrowDirectionUp, true);
    } else {
        popSemiModalViewController();
        pushSemiModalViewController(panel);
    }
}

void DocumentViewController::pushSemiModalViewController(Ref<UIViewController> panel) {
    AbstractOfficeDocumentViewController::pushSemiModalViewController(std::move(panel));
    if (CoreTextScrollView* page = pageView()) page->SetHideSelectionOnNextResignation(false);
    hideKeyboard();
}

void DocumentViewController::didPushSemiModalViewController() {
    if (CoreTextScrollView* page = pageView()) page->zoomToSelectedObject();
}

void DocumentViewController::didPopSemiModalViewController() {
    if (CoreTextScrollView* page = pageView())
        if (CursorController* cursor = page->cursorController()) cursor->SetVisible(false);
}

}  // namespace tsr
