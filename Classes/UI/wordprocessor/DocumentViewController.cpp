/*
 * Takes a sheet's document from loading, through display and saving, to closing. loadSheet chooses
 * between showing the document, asking for a password and refusing the file; a load that finishes
 * at once goes on to doLoadSheet, which joins document, settings and page view. Saving and the
 * dirty checks look the document up afresh through loadedDocument, so they cope with a sheet that
 * is absent or already unloaded. doCancelDocument takes things down in order: delayed calls and
 * search, then the page view, then the sheet, and last the screen itself.
 */
#include "Classes/UI/wordprocessor/DocumentViewController.h"

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/PlatformExtensions.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/foundation/InputLanguage.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "Classes/UI/wordprocessor/SearchBarView.h"
#include "Classes/UI/wordprocessor/TrackChangesOptionsViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/foundation/OfficeSearchResults.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Section1.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

DocumentViewController::DocumentViewController() {
    // The tools list's "Track Changes" row opens the reviewing options of the editor it serves.
    DocumentNewToolsViewController::SetTrackChangesOptionsFactory(
        [](DocumentNewToolsViewControllerDelegate* delegate) -> Ref<UIViewController> {
            // The factory is static and shared by all editors, so it captures nothing and finds
            // its editor through the delegate on each call. A delegate of another class gets no
            // options screen.
            auto* editor = dynamic_cast<DocumentViewController*>(delegate);
            if (!editor) return nullptr;
            Ref<TrackChangesOptionsViewController> options = make<TrackChangesOptionsViewController>();
            options->setViewDelegate(editor);
            return options;
        });
}

// The page view and ruler can be held elsewhere for longer than this object, so their delegate
// pointers are cleared. Each lookup is guarded by isViewLoaded because the views are found under
// the root view. The delayed calls are cancelled because they would otherwise reach a destroyed
// editor.
DocumentViewController::~DocumentViewController() {
    document = nullptr;
    deRegisterForKeyboardNotifications();
    deRegisterForSearchBarNotifications();
    if (SearchBarView* bar = isViewLoaded() ? searchBar() : nullptr) bar->InvalidateSearchTimer();
    if (DocumentRuler* r = isViewLoaded() ? documentRuler() : nullptr) r->setDelegate(nullptr);
    if (CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr) {
        view->setDelegate(nullptr);
        view->setViewDelegate(nullptr);
    }
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
}

// Sets portrait first, then the size for the chosen paper: setting 2 gives 8.27 by 11.69 inches.
// Without settings the choice is 0, US Letter. The unsigned cast turns a negative setting such as
// -1 into a huge number, so one test catches both ends; an unknown choice leaves width and height
// as they were.
void DocumentViewController::SetPaperPropertiesFromDefaultTemplate(PaperInfo* paper, DocumentEditorSettings* settings) {
    if (!paper) return;
    paper->SetPortrait_(true);
    struct PaperSize {
        double width, height;
    };
    // clang-format off
    static constexpr PaperSize kPaperSizes[] = {
        {8.5, 11.0},    // US Letter
        {8.5, 14.0},    // US Legal
        {8.27, 11.69},  // A4
        {5.83, 8.27},   // A5
    };
    // clang-format on
    const uint32_t choice = settings ? uint32_t(settings->getDefaultPaperSize()) : 0;
    if (choice >= std::size(kPaperSizes)) return;
    paper->SetWidth_(kPaperSizes[choice].width);
    paper->SetHeight_(kPaperSizes[choice].height);
}

// Null both when there is no sheet and when its workbook is of another kind. loadSheet uses the
// second case to recognise a file that this editor cannot show.
Document1* DocumentViewController::loadedDocument() const {
    return sheet() ? cast<Document1>(sheet()->workbook()) : nullptr;
}

bool DocumentViewController::wrapSetting() {
    switch (settings()->getDocumentWrapToScreenWidth()) {
        case 2: return true;
        case 0: return IsIPhone();
        default: return false;
    }
}

// --- the load road ---------------------------------------------------------------------------------

void DocumentViewController::loadSheet(bool downloaded) {
    if (!sheet()) return;
    bool asynchronous = false, requiresPassword = false;
    // Success needs both a completed load call and a word-processing document. When the load
    // reports itself asynchronous, nothing is drawn here and the activity screen stays up.
    if (sheet()->load(downloaded, &asynchronous, &requiresPassword) && loadedDocument()) {
        if (!asynchronous) {
            doLoadSheet();
            showActivityScreen(false);
        }
    } else if (requiresPassword && EncryptedFilesSupported()) {
        const String* password = sheet()->password();
        // The argument is true when the sheet already had a password that did not open it, and
        // false when none has been given yet.
        promptForPassword(password && !password->view().empty());
    } else {
        // A file read as something else than a word-processing document is refused like a broken
        // one, rather than shown through a view that cannot draw it.
        if (sheet()->workbook() && !loadedDocument()) sheet()->unLoad();
        Ref<UIAlertView> alert;
        if (requiresPassword)
            alert = ext::UIAlertView::alertWithTitle(
                String::literal(u"Passworded File").get(),
                String::literal(u"App Authors are in the process of applying for an encryption license from the US "
                                u"government. Once processed, the next version of Calcora will support password "
                                u"encrypted files.")
                    .get(),
                this, presentationText(u"OK").get(), {nullptr});
        else
            alert = ext::UIAlertView::alertWithTitle(
                presentationText(u"Load Failed").get(),
                presentationText(u"An error occurred while opening the document.").get(), this,
                presentationText(u"OK").get(), {nullptr});
        // handleAlertView recognises the alert by this tag and passes its answer to
        // handleEditorAlertView.
        alert->setTag(kLoadFailedAlertTag);
        alert->show();
        showActivityScreen(false);
    }
    // The font controls' state follows the document.
    if (IsIPad()) updateFontToolbar();
}

void DocumentViewController::loadDownloadedSheet(Ref<CloudBaseItem> cookie) {
    if (!sheet()) return;
    sheet()->setCookie(std::move(cookie));
    loadSheet(true);
    setupSaveErrorDelegate();
}

// Offers the answer to the base class, then to the page-layout prompt, and only then compares
// tags, so the first to claim an alert ends the search.
bool DocumentViewController::handleAlertView(UIAlertView* alert, int32_t buttonIndex) {
    if (AbstractOfficeDocumentViewController::handleAlertView(alert, buttonIndex)) return true;
    if (handlePageLayoutPrompt(alert, buttonIndex)) return true;
    if (alert->tag() == kPasswordAlertTag || alert->tag() == kLoadFailedAlertTag) {
        handleEditorAlertView(alert, buttonIndex);
        return true;
    }
    // The shake's question; it reports itself unhandled, as the page-layout prompt's caller expects.
    if (alert->tag() == kShakeAlertTag) {
        if (buttonIndex == 0) DoUndo();
        else DoRedo();
    }
    return false;
}

// Puts the loaded document on screen. The order matters: the page view gets its document before
// its layout info is used, and the wrap and reviewing choices and the scale are set before the
// first page is loaded, since the layout depends on them.
void DocumentViewController::doLoadSheet() {
    Document1* loaded = loadedDocument();
    if (!loaded) return;
    // Asking for the view builds it; pageView looks among the root view's subviews and would find
    // nothing before that.
    if (!isViewLoaded()) view();
    CoreTextScrollView* view = pageView();
    if (!view) return;
    AbstractOfficeDocumentViewController::viewDidLayoutSubviews();
    registerForKeyboardNotifications();
    SendAnalyticsEvent(u"Screen"_s.get(), u"Document editor"_s.get(), nullptr, 0);
    m_iRulerTop = int32_t(GetRulerTopWhenHidden());
    repositionCoreTextScrollView();
    if (IsIPhone()) repositioniPhoneToolbar();
    view->SetDocument(loaded);
    view->SetDrawParagraphMarkers(settings()->GetDrawParagraphMarkers());
    DocumentInfo* info = view->documentInfo();
    info->setWrapToScreenWidth(wrapSetting());
    if (loaded->AnyTrackChanges())
        SendAnalyticsEvent(u"Screen"_s.get(), u"Loaded document with tracked changes"_s.get(), nullptr, 0);
    // Any one of the three is enough: a document with a single comment and tracking switched off
    // still opens with reviewing shown.
    SetShouldShowTrackChanges(loaded->TrackChangesEnabled() || loaded->AnyTrackChanges() || loaded->AnyComments());
    setDocumentAuthorFromSettings();
    SetPixelsPerLogicalUnit();
    view->loadPage(0);
    view->setPage(0);
    // The second page is loaded ahead only if text remains after the first page's end, so a
    // document of one page stops at page 0.
    if (CoreTextPageInfo* first = info->GetPageInfo(0))
        if (DocumentLayoutHelper::AnyDocumentLeftToLayout(info, first->GetEndingDocumentPosition(info)))
            view->loadPage(1);
    // Reviewing: the comments panel in page layout, or the offer of page layout.
    ShowOrHideTrackChangeCommentsPanelAsNecessary();
    ShowRulerBar(false);
    // Made fully transparent first, so that the fade has something to fade in from.
    view->setAlpha(0);
    fadeIn(view);
    if (OfficeUndoManager* undo = loaded->GetUndoManager()) undo->StartTethering();
    updateWordCountIfNecessary();
    info->SetSpellCheckEnabled(settings()->getDocumentSpellCheckEnabled());
    if (info->wrapToScreenWidth()) {
        view->SetPageShadow(false);
        view->setScaleFactor(CoreTextScrollView::kOwnZoomFactor);
        view->zoomToCaretFinished();
        // The negative offset starts the text below the bars: if they reach 64 down over the view,
        // the content is scrolled to y = -64.
        view->setContentOffset({0, -barsBottomInView()});
    } else {
        view->SetPageShadow(true);
    }
    if (sheet()->isNewFile()) {
        if (DocumentRange* range = info->GetSelectionRange()) view->SetCursorPosition(range, true, false);
        selectionChanged();
    }
}

bool DocumentViewController::IsDirty() {
    Document1* loaded = loadedDocument();
    return loaded && loaded->IsDirty();
}

void DocumentViewController::markClean() {
    if (Document1* loaded = loadedDocument()) loaded->SetClean(false);
}

bool DocumentViewController::save() {
    hideKeyboard();
    const bool saved = AbstractOfficeDocumentViewController::save();
    // Marked clean only after a successful save. A failed one leaves the document dirty, so
    // IsDirty keeps reporting the unsaved edits.
    if (saved) markClean();
    return saved;
}

void DocumentViewController::saveWithDelay() {
    // The delayed save may come after the editor has left its document.
    if (!loadedDocument()) return;
    save();
    // For a sheet with a service the activity screen is left up here; without one the work ends
    // with save(), so it is taken down.
    if (!(sheet() && sheet()->service())) showActivityScreen(false);
}

// --- closing ------------------------------------------------------------------------------------

void DocumentViewController::doCancelDocument() {
    // Popping the screen can drop the last reference to this editor, yet the root controller is
    // told about the closed sheet after that.
    Ref<DocumentViewController> keep(this);
    AbstractOfficeDocumentViewController::doCancelDocument();
    // Neither the delayed removal of a notice nor a pending find reaches a closed document.
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    if (SearchBarView* bar = isViewLoaded() ? searchBar() : nullptr) bar->InvalidateSearchTimer();
    dropSearch();
    if (loadedDocument()) {
        // The page view lets go of its pages and its document before unLoad, so that it never
        // draws from a document the sheet has given up.
        if (CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr) {
            view->resignFirstResponder();
            view->removeAllPages();
            view->SetDocument(nullptr);
        }
        sheet()->unLoad();
    }
    deRegisterForKeyboardNotifications();
    // Pops only when this editor is the top screen; otherwise the call would remove whichever
    // screen lies above it.
    if (UINavigationController* navigation = navigationController();
        navigation && !navigation->viewControllers().empty() && navigation->viewControllers().back().get() == this)
        navigation->popViewControllerAnimated(IsIPhone());
    if (rootViewController()) rootViewController()->documentWasClosed(sheet());
}

// --- scale and modes ---------------------------------------------------------------------------

void DocumentViewController::SetPixelsPerLogicalUnit() {
    CoreTextScrollView* view = pageView();
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    if (!info) return;
    const double w = getAppRect().size.width;
    double paper = 0;
    if (Section1* section = info->GetFirstSection())
        if (Ref<PaperInfo> paperInfo = section->GetPaperInfo()) paper = paperInfo->GetWidth();
    // Scales the paper to the full width of the app's area: 850 points across paper 8.5 wide give
    // 100 pixels per unit. An unknown or zero paper width gives 1, which also avoids dividing by
    // zero.
    const float pixels = paper > 0 ? float(w / paper) : 1.0f;
    view->setPixelsPerLogicalUnit(pixels);
    // Only a wrapping layout needs the screen's width in paper units. The scale is read back from
    // the view, so the width matches what the view really uses. The wrap flag has to be set before
    // this method runs, as doLoadSheet does.
    if (info->wrapToScreenWidth() && view->pixelsPerLogicalUnit() > 0)
        info->SetScreenWidthInLogicalUnits(w / view->pixelsPerLogicalUnit());
    // The ruler is numbered in inches across the page width once it draws.
}

void DocumentViewController::SetReadOnly(bool readOnly) {
    CoreTextScrollView* view = pageView();
    // Going read-only ends text input first, while the view can still be edited. Without a page
    // view the flag is still kept and the buttons are refreshed after it has changed.
    if (readOnly && view) view->resignFirstResponder();
    m_bReadOnly = readOnly;
    if (view) view->setReadOnly(readOnly);
    enableButtons();
}

bool DocumentViewController::AnyTrackChangeBubblesToShow() {
    CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr;
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    // Asks the document the page view is showing, and falls back to the sheet's document only
    // while there is no layout info.
    Document1* shown = info ? info->GetDocument() : loadedDocument();
    return shown && shown->ShowAnyReviewObjectBubbles();
}

void DocumentViewController::SetShouldShowTrackChanges(bool show) {
    // The choice is remembered even when no view exists yet; the layout info receives it only if
    // the page view is there.
    m_bShouldShowTrackChanges = show;
    if (CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr)
        if (DocumentInfo* info = view->documentInfo()) info->SetShouldShowTrackChanges(show);
}

void DocumentViewController::viewDidLoad() {
    AbstractOfficeDocumentViewController::viewDidLoad();
    SendAnalyticsEvent(u"Screen"_s.get(), u"Document editor"_s.get(), nullptr, 0);
}

// Names are appended in call order with repeats kept, so the list also tells how often a command
// was reached.
void DocumentViewController::editorCommand(const char* name) { m_editorCommands.emplace_back(name); }

// The shared path for additions and deletions. The flag marks the running search's offsets as
// stale, and the word count is refreshed on each edit.
void DocumentViewController::contentChanged() {
    m_bEditedSinceSearch = true;
    notifyDocumentChanged(1);
    updateWordCountIfNecessary();
}

// An edit can create or remove a tracked change or comment, so the comments panel is checked again
// after it; contentDeleted does the same.
void DocumentViewController::contentAdded() {
    contentChanged();
    ShowOrHideTrackChangeCommentsPanelAsNecessary();
}
void DocumentViewController::contentDeleted() {
    contentChanged();
    ShowOrHideTrackChangeCommentsPanelAsNecessary();
}

}  // namespace tsr
