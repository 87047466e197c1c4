// The floating-item layer kept over the grid: placed inside the headers, its content the sheet's
// at the current zoom and its offset the grid's, so that a frame view placed at an object's sheet
// position lies over the cells the object is anchored to, whatever the scroll and zoom.
#include <algorithm>

#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

void GridView::addFrame(Ref<UIView> frame) {
    if (!m_floatingItemView || !frame) return;
    m_floatingItemView->addFrameView(std::move(frame));
    syncFloatingItemLayer();
}

void GridView::syncFloatingItemLayer() {
    WorksheetFloatingItemView* layer = m_floatingItemView.get();
    if (!layer) return;
    const Size size = bounds().size;
    const float left = getHeaderColumnWidth(), top = getHeaderRowHeight();
    layer->setFrame(
        RectMake(left, top, std::max(0.0f, float(size.width - left)), std::max(0.0f, float(size.height - top))));
    layer->setContentSize(m_contentSize);
    if (UIScrollView* scroll = worksheetScrollView()) {
        layer->setMinimumZoomScale(scroll->minimumZoomScale());
        layer->setMaximumZoomScale(scroll->maximumZoomScale());
    }
    layer->layOutFramesAtScale(m_scaleFactor);
    layer->setContentOffset(m_contentOffset);
}

void GridView::boundsSizeChanged(Size) { syncFloatingItemLayer(); }

bool GridView::forwardTouchesToFloatingFrame(const UITouchSet& touches, UIEvent* event, UITouchPhase phase) {
    if (phase == UITouchPhase::Began) {
        m_floatingTouchTarget = nullptr;
        if (!m_floatingItemView || touches.empty() || m_floatingItemView->frameCount() == 0) return false;
        const Point at = touches.front()->locationInView(m_floatingItemView.get());
        UIView* target = m_floatingItemView->frameViewAtPoint(at, event);
        if (!target) return false;
        m_floatingTouchTarget = target;
        target->touchesBegan(touches, event);
        return true;
    }
    Ref<UIView> target = m_floatingTouchTarget.lock();
    if (!target) return false;
    if (phase == UITouchPhase::Moved) target->touchesMoved(touches, event);
    else if (phase == UITouchPhase::Ended) target->touchesEnded(touches, event);
    else target->touchesCancelled(touches, event);
    if (phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled) m_floatingTouchTarget = nullptr;
    return true;
}

}  // namespace tsr
