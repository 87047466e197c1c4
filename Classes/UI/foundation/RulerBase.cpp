#include "Classes/UI/foundation/RulerBase.h"

#include <cmath>

#include "platform/graphics/DrawingContext.h"

namespace tsr {

RulerBase::RulerBase(const Rect& frame, uint32_t drawOptions) : UIView(frame), m_drawOptions(drawOptions) {
    setOpaque(false);
}

Point RulerBase::GetViewOffset() const {
    if (!m_associatedView) return {0, 0};
    return m_associatedView->convertPointToView({0, 0}, this);
}

void RulerBase::drawRect(const Rect&, graphics::Context* context) {
    if (!context) return;
    const Rect b = bounds();
    context->saveGState();
    context->setFillColor(graphics::Color::rgb(0.95, 0.95, 0.92, 0.9));
    context->fillRect(b);
    context->setStrokeColor(graphics::Color::rgb(0.35, 0.35, 0.35));
    context->setLineWidth(1);
    const Point o = GetViewOffset();
    const double length = m_bVertical ? b.size.height : b.size.width;
    const double across = m_bVertical ? b.size.width : b.size.height;
    const double start = m_bVertical ? o.y : o.x;
    // From the first mark at or before the ruler's start, so that the marks keep their places as
    // the view moves.
    const double first = start - std::ceil(start / 10) * 10;
    context->beginPath();
    for (double at = first; at <= length; at += 10) {
        if (at < 0) continue;
        const long index = std::lround((at - start) / 10);
        const double mark = index % 5 == 0 ? across * 0.6 : across * 0.3;
        if (m_bVertical) {
            context->moveToPoint(across - mark, at + 0.5);
            context->addLineToPoint(across, at + 0.5);
        } else {
            context->moveToPoint(at + 0.5, across - mark);
            context->addLineToPoint(at + 0.5, across);
        }
    }
    context->strokePath();
    context->restoreGState();
}

}  // namespace tsr
