#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "app/drawing/ChartFrameView.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIView.h"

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
    if (found == this || !found) return nullptr;
    // An object's frame view reaches past the object by its margin: a point there, beside the
    // object, belongs to the cell under it.
    for (const auto& [view, rect] : m_frames) {
        if (view.get() != found && !found->isDescendantOfView(view.get())) continue;
        const Rect object = RectMake(rect.origin.x * m_scale, rect.origin.y * m_scale, rect.size.width * m_scale,
                                     rect.size.height * m_scale);
        return RectContainsPoint(object, point) ? found : nullptr;
    }
    return found;
}

UIView* WorksheetFloatingItemView::hitTest(Point point, UIEvent* event) {
    if (!frameViewAtPoint(point, event)) return nullptr;
    return dynamic_cast<UIView*>(m_floatingDelegate);
}

void WorksheetFloatingItemView::addFrameView(Ref<UIView> frame) {
    if (!frame) return;
    addSubview(frame);
    m_frames.emplace_back(frame, frame->frame());
}

bool WorksheetFloatingItemView::setSheetRectOfFrameView(const UIView* frame, const Rect& rect) {
    for (auto& [view, kept] : m_frames)
        if (view.get() == frame) {
            kept = rect;
            return true;
        }
    return false;
}

const Rect* WorksheetFloatingItemView::sheetRectOfFrameView(const UIView* frame) const {
    for (const auto& [view, kept] : m_frames)
        if (view.get() == frame) return &kept;
    return nullptr;
}

void WorksheetFloatingItemView::layOutFramesAtScale(double scale) {
    m_scale = scale;
    for (const auto& [view, rect] : m_frames) layOutFrameAtScale(view.get(), rect, scale);
}

void WorksheetFloatingItemView::layOutFrameAtScale(UIView* view, const Rect& rect, double scale) {
    const Rect scaled =
        RectMake(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
    auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(view);
    if (!frame) {
        view->setFrame(scaled);
        return;
    }
    // An object's frame view draws inside a margin of its own (its handles' room), which
    // keeps its size at every zoom; the object's rectangle is the part inside it.
    frame->SetFrameRect(scaled);
    // The drawing follows the zoom: a sheet inch is 72 points at zoom 1, and chart texts keep
    // the 10 points a workbook's chart text has at 18 drawing units. A shape's or text box's text
    // is in points (at 10/18 of them it printed at about half its size).
    frame->setTopLevelUnitsPerLogicalUnit(float(72 * scale));
    if (auto* shape = dynamic_cast<ShapeFrameView*>(frame))
        shape->SetTextScaleFactor(float(dynamic_cast<ChartFrameView*>(frame) ? scale * 10 / 18 : scale));
    frame->setNeedsDisplay();
}

void WorksheetFloatingItemView::removeAllFrameViews() {
    for (const auto& frame : m_frames) frame.first->removeFromSuperview();
    m_frames.clear();
}

}  // namespace tsr
