#include "app/wordprocessor/view/TrackChangesViewContainer.h"

#include "app/wordprocessor/view/CoreTextPageView.h"
#include "platform/ui/UIColor.h"

namespace tsr {

TrackChangesViewContainer::TrackChangesViewContainer(CoreTextPageView* pageView)
    : UIView(Rect{}), m_pageView(pageView) {
    setTag(kTag);
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
}

void TrackChangesViewContainer::fadeInTrackChangesView() {
    setAlpha(0);
    UIView::animateWithDuration(0.3, [this] { setAlpha(1); });
}

}  // namespace tsr
