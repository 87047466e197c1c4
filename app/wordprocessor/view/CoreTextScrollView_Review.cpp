// Review marks in the document view: the comments panels beside the pages, the markup switch,
// and the clean-up after a tracked change was accepted or rejected.
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CoreTextScrollViewDelegate.h"
#include "app/wordprocessor/view/TrackChangesViewContainer.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"

namespace tsr {

void CoreTextScrollView::SetShowCommentsPanel(bool show) {
    m_bShowCommentsPanel = show;
    for (uint32_t slot = 0; slot < GetNumberOfCoreTextViews(); ++slot) {
        CoreTextPageView* page = pageViewInSlot(slot);
        if (!page) continue;
        // Each call replaces the panel: one panel per page view at most.
        if (UIView* old = page->viewWithTag(TrackChangesViewContainer::kTag)) old->removeFromSuperview();
        if (!show) continue;
        Ref<TrackChangesViewContainer> panel = make<TrackChangesViewContainer>(page);
        page->addSubview(panel);
        panel->fadeInTrackChangesView();
    }
    ReLayOututVisiblePages();
}

void CoreTextScrollView::SetShowTrackChangesMarkup(bool show) {
    m_bShowingCommentsPanel = show;
    SetShowCommentsPanel(show);
}

void CoreTextScrollView::RedrawTrackChanges() {
    for (uint32_t slot = 0; slot < GetNumberOfCoreTextViews(); ++slot)
        if (CoreTextPageView* page = pageViewInSlot(slot))
            if (auto* panel =
                    dynamic_cast<TrackChangesViewContainer*>(page->viewWithTag(TrackChangesViewContainer::kTag)))
                panel->InvalidateCommentsPane();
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
    ReLayOututVisiblePages();
    if (m_viewDelegate) m_viewDelegate->trackChangeWasAcceptedOrRejected();
    if (info && info->GetSelectionRange()) SetCursorPosition(info->GetSelectionRange(), true, false);
}

}  // namespace tsr
