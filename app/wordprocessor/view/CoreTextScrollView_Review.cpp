// Review marks in the document view: the comments panels beside the pages, the markup switch,
// and the clean-up after a tracked change was accepted or rejected.
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CoreTextScrollViewDelegate.h"
#include "app/wordprocessor/view/TrackChangesView.h"
#include "app/wordprocessor/view/TrackChangesViewContainer.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"

namespace tsr {

void CoreTextScrollView::SetShowCommentsPanel(bool show) {
    m_bShowCommentsPanel = show;
    // Each call replaces the panels: one panel per page view at most.
    for (uint32_t slot = 0; slot < GetNumberOfCoreTextViews(); ++slot)
        if (CoreTextPageView* page = pageViewInSlot(slot)) page->SetShowCommentsPanel(show);
    ReLayOututVisiblePages();
}

void CoreTextScrollView::SetShowTrackChangesMarkup(bool show) {
    m_bShowingCommentsPanel = show;
    SetShowCommentsPanel(show);
}

void CoreTextScrollView::RedrawTrackChanges() {
    for (uint32_t slot = 0; slot < GetNumberOfCoreTextViews(); ++slot)
        if (CoreTextPageView* page = pageViewInSlot(slot)) page->InvalidateCommentsPane();
}

void CoreTextScrollView::RepositionCommentsPanel() {
    for (uint32_t slot = 0; slot < GetNumberOfCoreTextViews(); ++slot)
        if (CoreTextPageView* page = pageViewInSlot(slot)) page->RepositionCommentsPanel();
}

void CoreTextScrollView::ShowTrackChangeReviewPane() {
    TrackChangeInfo* change = selectedTrackChange();
    ReviewObjectBase* object = change ? change->reviewObject() : nullptr;
    Ref<DocumentRange> range = object ? object->newRange() : nullptr;
    DocumentInfo* info = documentInfo();
    if (!info || !range || !range->GetStart()) return;
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(range->GetStart(), true);
    if (CoreTextPageView* view = page ? GetPageViewFromPageInfo(page) : nullptr)
        view->ShowTrackChangeReviewPane(change);
}

void CoreTextScrollView::reviewSelectedChange(bool accept) {
    TrackChangeInfo* change = selectedTrackChange();
    if (!change) return;
    SetUndoBoundary();
    // A change that undo or another review took away meanwhile is left alone: deciding it again
    // would act on whatever text now lies where it was.
    if (TrackChangeInfoIsInDocument(change)) {
        if (accept) change->accept();
        else change->reject();
    }
    trackChangeWasAcceptedOrRejected();
}

void CoreTextScrollView::trackChangeWillBeAcceptedOrRejected() {
    if (m_viewDelegate) m_viewDelegate->trackChangeWillBeAcceptedOrRejected();
}

void CoreTextScrollView::trackChangeWasAcceptedOrRejected() {
    DocumentInfo* info = documentInfo();
    TrackChangeInfo* change = selectedTrackChange();
    ReviewObjectBase* object = change ? change->reviewObject() : nullptr;
    // A change that undo took away meanwhile has no range to go back to: the selection is only
    // cleared.
    Ref<DocumentRange> range = object ? object->newRange() : nullptr;
    if (info && range && range->GetStart()) {
        if (CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(range->GetStart(), true))
            SetSelectedTrackChange(nullptr, page);
        info->setInsertionPoint(range->GetStart());
    }
    m_pSelectedTrackChange = nullptr;
    // A decision changes the page's review records though it may leave its text as it was.
    invalidateAllPages();
    ReLayOututVisiblePages();
    if (m_viewDelegate) m_viewDelegate->trackChangeWasAcceptedOrRejected();
    if (info && info->GetSelectionRange()) SetCursorPosition(info->GetSelectionRange(), true, false);
}

}  // namespace tsr
