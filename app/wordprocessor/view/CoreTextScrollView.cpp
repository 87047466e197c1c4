#include "app/wordprocessor/view/CoreTextScrollView.h"

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPageView.h"

namespace tsr {

CoreTextScrollView::CoreTextScrollView(const Rect& frame) : UIScrollView(frame) {}

CoreTextScrollView::~CoreTextScrollView() = default;

float CoreTextScrollView::LogicalUnitToUnit(double value) const {
    return float(value * double(m_fPixelsPerLogicalUnit) * double(m_fScaleFactor));
}

double CoreTextScrollView::UnitToLogicalUnit(float value) const {
    const float per = m_fPixelsPerLogicalUnit * m_fScaleFactor;
    return per != 0 ? double(value / per) : 0.0;
}

float CoreTextScrollView::TextUnitsToPixels(float value) const { return LogicalUnitToUnit(double(value) / 72.0); }

float CoreTextScrollView::PixelsToTextUnits(float value) const { return float(UnitToLogicalUnit(value) * 72.0); }

Point CoreTextScrollView::TextPointToPixelPoint(Point point) const {
    return {TextUnitsToPixels(point.x), TextUnitsToPixels(point.y)};
}

Point CoreTextScrollView::PixelPointToTextPoint(Point point) const {
    return {PixelsToTextUnits(point.x), PixelsToTextUnits(point.y)};
}

Rect CoreTextScrollView::TextRectToPixelRect(const Rect& rect) const {
    return {TextPointToPixelPoint(rect.origin),
            {TextUnitsToPixels(rect.size.width), TextUnitsToPixels(rect.size.height)}};
}

Rect CoreTextScrollView::PixelRectToTextRect(const Rect& rect) const {
    return {PixelPointToTextPoint(rect.origin),
            {PixelsToTextUnits(rect.size.width), PixelsToTextUnits(rect.size.height)}};
}

}  // namespace tsr
