// The floating-item layer kept over the grid: placed inside the headers, its content the sheet's
// at the current zoom and its offset the grid's, so that a frame view placed at an object's sheet
// position lies over the cells the object is anchored to, whatever the scroll and zoom.
#include <algorithm>
#include <cmath>

#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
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

namespace {

// A frame past this many sheet points from A1 (or as wide) is a crafted anchor, not a place.
constexpr double kFloatingDrawingLimit = 1e7;

void setSheetExtent(TessaryObjectBase* object, const Rect& rect) {
    object->SetExtent_(rect.origin.x / 72.0, rect.origin.y / 72.0, (rect.origin.x + rect.size.width) / 72.0,
                       (rect.origin.y + rect.size.height) / 72.0);
}

}  // namespace

void GridView::showFloatingDrawings(const std::vector<XLSXWorkbookCharts::WorkbookChart>& charts,
                                    const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                                    uint32_t sheetIndex) {
    WorksheetFloatingItemView* layer = m_floatingItemView.get();
    if (!layer) return;
    layer->removeAllFrameViews();
    m_floatingTouchTarget = nullptr;
    // The cells' edges come at the current zoom; the layer keeps frames at zoom 1.
    const double scale = m_scaleFactor > 0 ? m_scaleFactor : 1.0;
    const auto place = [&](const XLSXWorkbookCharts::WorkbookChart& at, Rect& rect) {
        const double columnLimit = double(GetColumnCount()), rowLimit = double(GetRowCount());
        const int32_t column = int32_t(std::min<double>(at.column, columnLimit));
        const int32_t row = int32_t(std::min<double>(at.row, rowLimit));
        const double x = XFromColNormalised(column) / scale + at.columnOffsetInches * 72;
        const double y = YFromRowNormalised(row) / scale + at.rowOffsetInches * 72;
        const double width = at.widthInches * 72, height = at.heightInches * 72;
        for (double v : {x, y, width, height})
            if (!std::isfinite(v) || std::fabs(v) > kFloatingDrawingLimit) return false;
        if (!(width > 0 && height > 0)) return false;
        rect = RectMake(float(x), float(y), float(width), float(height));
        return true;
    };
    for (const auto& chart : charts) {
        Rect rect;
        if (chart.sheetIndex != sheetIndex || !chart.chart || !place(chart, rect)) continue;
        // A frame view draws its object where the object's extent lies among its neighbours:
        // the extent is the object's place on the sheet in inches.
        setSheetExtent(chart.chart.get(), rect);
        Ref<ChartFrameView> view = make<ChartFrameView>(rect);
        view->SetQuilletObjectBase(chart.chart.get());
        view->setTopLevelUnitsPerLogicalUnit(72);
        layer->addFrameView(view);
    }
    for (const auto& picture : pictures) {
        Rect rect;
        if (picture.place.sheetIndex != sheetIndex || !picture.bytes || !place(picture.place, rect)) continue;
        Ref<TessaryImage> image = make<TessaryImage>(nullptr);
        setSheetExtent(image.get(), rect);
        Ref<ImageFrameView> view = make<ImageFrameView>(rect);
        view->SetQuilletObjectBase(image.get());
        view->setTopLevelUnitsPerLogicalUnit(72);
        // A picture that does not decode shows the frame's notice in its place.
        view->SetImageData(picture.bytes.get(), picture.type);
        layer->addFrameView(view);
    }
    syncFloatingItemLayer();
}

void GridView::boundsSizeChanged(Size) { syncFloatingItemLayer(); }

bool GridView::forwardTouchesToFloatingFrame(const UITouchSet& touches, UIEvent* event, UITouchPhase phase) {
    if (m_forwardingFloatingTouch) return true;
    struct ForwardingFloatingTouch {
        bool& flag;
        explicit ForwardingFloatingTouch(bool& f) : flag(f) { flag = true; }
        ~ForwardingFloatingTouch() { flag = false; }
    };
    if (phase == UITouchPhase::Began) {
        m_floatingTouchTarget = nullptr;
        if (!m_floatingItemView || touches.empty() || m_floatingItemView->frameCount() == 0) return false;
        const Point at = touches.front()->locationInView(m_floatingItemView.get());
        UIView* target = m_floatingItemView->frameViewAtPoint(at, event);
        if (!target) return false;
        m_floatingTouchTarget = target;
        ForwardingFloatingTouch forwarding(m_forwardingFloatingTouch);
        target->touchesBegan(touches, event);
        return true;
    }
    Ref<UIView> target = m_floatingTouchTarget.lock();
    if (!target) return false;
    ForwardingFloatingTouch forwarding(m_forwardingFloatingTouch);
    if (phase == UITouchPhase::Moved) target->touchesMoved(touches, event);
    else if (phase == UITouchPhase::Ended) target->touchesEnded(touches, event);
    else target->touchesCancelled(touches, event);
    if (phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled) m_floatingTouchTarget = nullptr;
    return true;
}

}  // namespace tsr
