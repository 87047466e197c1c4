/*
 * Paints the base ruler first and then marks the active frame's two edges, and optionally its
 * middle, on top of it, measuring along y on a vertical ruler and along x on a horizontal one.
 */
#include "Classes/UI/presentation/SlideRuler.h"

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

SlideRuler::SlideRuler(const Rect& frame, uint32_t drawOptions) : RulerBase(frame, drawOptions) {
    m_bDrawCentreLine = true;
}

void SlideRuler::drawRect(const Rect& rect, graphics::Context* context) {
    RulerBase::drawRect(rect, context);
    // The whole bounds are passed, not the part being redrawn, so each marker spans the ruler's
    // full thickness.
    drawShapeEdgeMarkers(bounds(), context);
}

void SlideRuler::drawShapeEdgeMarkers(const Rect& r, graphics::Context* context) {
    auto* container = dynamic_cast<BaseOfficeDocumentFrameView*>(associatedView());
    BaseOfficeDocumentFrameView* active = container ? container->activeFrameView() : nullptr;
    if (!context || !active) return;
    const Point o = GetViewOffset();
    const Rect f = active->GetContainerFrame();
    // The view offset turns the frame's origin into a ruler position: offset 20, origin 100 and
    // width 50 put the edges at 120 and 170 and the centre line at 145.
    const double a = m_bVertical ? o.y + f.origin.y : o.x + f.origin.x;
    const double b = a + (m_bVertical ? f.size.height : f.size.width);
    auto line = [&](double at) {
        context->beginPath();
        if (m_bVertical) {
            context->moveToPoint(0, at);
            context->addLineToPoint(r.size.width, at);
        } else {
            context->moveToPoint(at, 0);
            context->addLineToPoint(at, r.size.height);
        }
        context->strokePath();
    };
    context->saveGState();
    context->setLineWidth(1);
    context->setStrokeColor(graphics::Color::rgb(1, 1, 0));
    line(a);
    line(b);
    if (m_bDrawCentreLine) {
        context->setStrokeColor(graphics::Color::rgb(1, 0.5, 0));
        line((a + b) / 2);
    }
    context->restoreGState();
}

}  // namespace tsr
