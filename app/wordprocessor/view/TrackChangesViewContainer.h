#pragma once
// The comments panel of a page view: a column beside the page that scrolls its bubble view
// (TrackChangesView, tag 50001). A single tap on a bubble in the final view opens the review pane
// of that change over the editor; the pane's accept, reject and delete come back here and are
// carried out on the document, with the page view told before and after.
#include <cstdint>

#include "platform/ui/UIScrollView.h"

namespace tsr {

class CoreTextPageView;
class CoreTextScrollView;
class TrackChangeInfo;
class TrackChangesReviewView;
class TrackChangesView;
class TrackChangeReviewViewBackingView;

class TrackChangesViewContainer : public UIScrollView, public UIScrollViewDelegate {
public:
    static constexpr int32_t kTag = 30001;
    explicit TrackChangesViewContainer(CoreTextPageView* pageView);  // initWithCoreTextView
    ~TrackChangesViewContainer() override;
    CoreTextPageView* pageView() const;
    TrackChangesView* trackChangesView() const;

    void fadeInTrackChangesView();
    void RecalculateTrackChanges();
    void UpdateContentSize();
    // The page view's refresh comes here.
    void InvalidateCommentsPane() { RecalculateTrackChanges(); }
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void beginEditingComment(Object* info);
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    // The review pane grows from the bubble to the middle of the document view.
    void ShowTrackChangeReviewPaneInView(TrackChangeInfo* info, CoreTextScrollView* view);
    void didAnimateChangeReviewPane(bool finished, TrackChangesReviewView* pane);
    // The pane's actions. A change or comment the document no longer holds is left alone.
    void didAcceptChange(TrackChangeInfo* info);
    void didRejectChange(TrackChangeInfo* info);
    void didDeleteComment(TrackChangeInfo* info);

private:
    void decideChange(TrackChangeInfo* info, bool accept);
};

}  // namespace tsr
