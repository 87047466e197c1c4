#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"

namespace tsr {

WorksheetFloatingItemView::WorksheetFloatingItemView(WorksheetFloatingItemViewDelegate* delegate)
    : UIScrollView(Rect{}), m_floatingDelegate(delegate) {
    setScrollEnabled(false);
    setBounces(false);
    setBouncesZoom(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(UIColor::clearColor());
}

UIView* WorksheetFloatingItemView::frameViewAtPoint(Point point, UIEvent* event) {
    UIView* found = UIScrollView::hitTest(point, event);
    return found == this ? nullptr : found;
}

UIView* WorksheetFloatingItemView::hitTest(Point point, UIEvent* event) {
    UIView* found = UIScrollView::hitTest(point, event);
    if (found == this || !found) return nullptr;
    return dynamic_cast<UIView*>(m_floatingDelegate);
}

void WorksheetFloatingItemView::addFrameView(Ref<UIView> frame) {
    if (!frame) return;
    addSubview(frame);
    m_frames.emplace_back(frame, frame->frame());
}

void WorksheetFloatingItemView::layOutFramesAtScale(double scale) {
    for (const auto& [view, rect] : m_frames)
        view->setFrame(
            RectMake(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale));
}

}  // namespace tsr
