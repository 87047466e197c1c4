#pragma once
// The comments panel of a page view, in its least form: the strip beside a page in which the
// editor's bubble view will show one bubble per change or comment. It fades in when it opens
// and otherwise shows nothing yet; the bubbles and the review pane are the editor's.
#include "platform/ui/UIView.h"

namespace tsr {

class CoreTextPageView;

class TrackChangesViewContainer : public UIView {
public:
    static constexpr int32_t kTag = 30001;
    explicit TrackChangesViewContainer(CoreTextPageView* pageView);  // initWithCoreTextView
    CoreTextPageView* pageView() const { return m_pageView; }
    void fadeInTrackChangesView();
    // Asks the bubbles to be worked out again; counted until the bubble view exists.
    void InvalidateCommentsPane() { ++m_invalidations; }
    uint32_t invalidations() const { return m_invalidations; }

private:
    CoreTextPageView* m_pageView;  // the superview
    uint32_t m_invalidations = 0;
};

}  // namespace tsr
