/*
 * Paints the knob of an edit handle as one filled ellipse and leaves the caller's fill colour as
 * it was.
 */
#include "Classes/UI/frames/FrameHandleKnob.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIGeometry.h"

namespace tsr {

graphics::Color FrameHandleKnobColor(bool frameHandle) {
    return frameHandle ? graphics::Color::rgb(0.1, 0.4, 1.0) : graphics::Color::rgb(0.1, 0.75, 0.2);
}

void DrawFrameHandleKnob(graphics::Context* context, double x, double y, bool frameHandle) {
    if (!context) return;
    const double r = kFrameHandleKnobDiameter / 2;
    context->saveGState();
    context->setFillColor(FrameHandleKnobColor(frameHandle));
    context->beginPath();
    // A knob centred on (50, 20) fills the square from (44, 14) to (56, 26).
    context->addEllipseInRect(RectMake(x - r, y - r, 2 * r, 2 * r));
    context->fillPath();
    context->restoreGState();
}

}  // namespace tsr
