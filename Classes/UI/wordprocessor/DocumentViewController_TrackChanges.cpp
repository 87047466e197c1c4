// Reviewing in the word-processing editor: tracking on and off under an author, the markup and
// the comments panel beside the pages, the original document (every change rejected, read-only)
// or the final one, and accepting or rejecting every change at once. The panel is shown only
// with the markup wanted and while the document has bubbles; the editor shows it by itself only
// in page layout, and offers page layout once per opened document.
#include <cstdint>
#include <string>

#include "Classes/UI/Analytics.h"
#include "Classes/UI/PlatformExtensions.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertView.h"

namespace tsr {

namespace {

constexpr size_t kMostAuthorNameUnits = 255;

bool authorNameControlUnit(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

Ref<String> DocumentViewController::CleanTrackChangesAuthorName(const String* name) {
    if (!name) return String::literal(u"");
    std::u16string clean;
    for (char16_t c : name->view())
        if (!authorNameControlUnit(c)) clean.push_back(c);
    if (clean.size() > kMostAuthorNameUnits) {
        size_t cut = kMostAuthorNameUnits;
        // A lead surrogate left at the end would stand for half a character.
        if (clean[cut - 1] >= 0xD800 && clean[cut - 1] <= 0xDBFF) --cut;
        clean.resize(cut);
    }
    return String::create(clean);
}

bool DocumentViewController::trackChanges() {
    Document1* loaded = loadedDocument();
    return loaded && loaded->TrackChangesEnabled();
}

Ref<String> DocumentViewController::GetTrackChangesAuthorName() { return settings()->GetTrackChangesAuthorName(); }

void DocumentViewController::setDocumentAuthorFromSettings() {
    Document1* loaded = loadedDocument();
    if (!loaded) return;
    Ref<String> author = GetTrackChangesAuthorName();
    if (!author || author->view().empty()) author = DeviceOwnerName();
    loaded->SetAuthor(CleanTrackChangesAuthorName(author.get()).get());
}

void DocumentViewController::SetTrackChangesAuthorName(const String* name) {
    settings()->SetTrackChangesAuthorName(CleanTrackChangesAuthorName(name).get());
    setDocumentAuthorFromSettings();
}

void DocumentViewController::setTrackChanges(bool on) {
    Document1* loaded = loadedDocument();
    if (!loaded) return;
    loaded->EnableTrackChanges(on);
    setDocumentAuthorFromSettings();
    if (on) {
        SetShouldShowTrackChanges(true);
        SendAnalyticsEvent(u"Action"_s.get(), u"Track changes turned on"_s.get(), nullptr, 0);
    } else {
        // The comments and changes already there stay marked.
        SetShouldShowTrackChanges(AnyTrackChangeBubblesToShow());
    }
}

void DocumentViewController::SetShowTrackChanges(bool show) {
    CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr;
    if (!view) return;
    if (show) {
        if (!view->GetShowCommentsPanel() && GetShouldShowTrackChanges() && AnyTrackChangeBubblesToShow()) {
            view->SetShowTrackChangesMarkup(true);
            SetupMinMaxZoomScalesForShowingTrackChanges(view);
            view->RepositionCommentsPanel();
            Ref<CoreTextScrollView> keep(view);
            RunLoop::mainRunLoop().performBlockAfterDelay(
                0.1, [keep] { keep->ZoomRightOut(); }, this);
        }
        if (GetShouldShowTrackChanges()) view->RedrawTrackChanges();
        return;
    }
    if (!view->GetShowCommentsPanel()) return;
    view->SetShowTrackChangesMarkup(false);
    view->SetScaleFactor(1.0f);
    view->setZoomScale(1.0, false);
    SetupDefaultMinMaxZoomScales(view);
    view->setZoomScale(view->minimumZoomScale(), false);
}

void DocumentViewController::PromptForBestViewForShowingTrackChanges() {
    CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr;
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    if (!info || !info->wrapToScreenWidth() || m_bAskedToSwitchToPageLayout) return;
    Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle(
        presentationText(u"Switch to page layout?").get(),
        presentationText(u"To view track changes properly, you should switch to page layout. Would you like to do "
                         u"this now?")
            .get(),
        this, presentationText(u"No").get(), {presentationText(u"Yes").get(), nullptr});
    alert->setTag(kPageLayoutPromptTag);
    alert->show();
    m_bAskedToSwitchToPageLayout = true;
}

bool DocumentViewController::handlePageLayoutPrompt(UIAlertView* alert, int32_t buttonIndex) {
    if (!alert || alert->tag() != kPageLayoutPromptTag) return false;
    if (buttonIndex == 1) SetDocumentWrapToScreenWidth(false, false);
    return true;
}

void DocumentViewController::ShowOrHideTrackChangeCommentsPanelAsNecessary() {
    if (!GetShouldShowTrackChanges()) return;
    CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr;
    if (!view) return;
    if (AnyTrackChangeBubblesToShow()) {
        if (!view->GetShowCommentsPanel()) {
            WeakRef<DocumentViewController> weak(this);
            RunLoop::mainRunLoop().performBlockAfterDelay(
                0.0,
                [weak] {
                    if (Ref<DocumentViewController> editor = weak.lock())
                        editor->PromptForBestViewForShowingTrackChanges();
                },
                this);
        }
        DocumentInfo* info = view->documentInfo();
        if (info && info->wrapToScreenWidth()) return;
        SetShowTrackChanges(true);
        return;
    }
    SetShowTrackChanges(false);
}

void DocumentViewController::SetShowFinalDocument(bool showFinal) {
    CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr;
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    if (!info) return;
    info->SetShowFinalDocument(showFinal);
    // Every page now shows another document.
    view->invalidateAllPages();
    view->ReLayOututVisiblePages();
    showQuickMessage(presentationText(showFinal ? u"Final document" : u"Original document (read-only)").get());
    if (IsIPad()) dismissExistingPopovers();
    else popSemiModalViewController();
    dismissExistingPopovers();
    SetReadOnly(!showFinal);
}

bool DocumentViewController::IsShowingFinalDocument() {
    CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr;
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    Document1* shown = info ? info->GetDocument() : nullptr;
    return !shown || shown->isFinalDocument();
}

void DocumentViewController::AcceptOrRejectAllTrackChanges(bool accept) {
    Document1* loaded = loadedDocument();
    if (!loaded) return;
    Ref<DocumentRange> all = loaded->newRange(0, loaded->GetGlyphLength());
    Ref<MutableArray> objects = MutableArray::create();
    if (all) loaded->GetReviewObjectsInRange(objects.get(), all.get());
    // From the end, so that each decision leaves the offsets of the ones before it as they were.
    for (uint32_t i = objects->count(); i-- > 0;) {
        auto* change = cast<TrackChangeObject>(objects->objectAtIndex(i));
        if (!change) continue;
        if (accept) change->AcceptChange();
        else change->RejectChange();
    }
    trackChangeWasAcceptedOrRejected();
    if (CoreTextScrollView* view = isViewLoaded() ? pageView() : nullptr) {
        view->ReLayOututVisiblePages();
        view->resignFirstResponder();
    }
    dismissExistingPopovers();
}

void DocumentViewController::trackChangeWillBeAcceptedOrRejected() { SetUndoBoundary(); }

void DocumentViewController::trackChangeWasAcceptedOrRejected() {
    SetUndoBoundary();
    if (GetShouldShowTrackChanges() && !AnyTrackChangeBubblesToShow()) SetShowTrackChanges(false);
}

}  // namespace tsr
