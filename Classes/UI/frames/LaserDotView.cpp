#include "Classes/UI/frames/LaserDotView.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIColor.h"

namespace tsr {

LaserDotView::LaserDotView(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
}

void LaserDotView::drawRect(const Rect&, graphics::Context* context) {
    if (!context) return;
    // Each ring 4 points inside the last, the inner ones stronger.
    static constexpr double kLaserRingAlphas[] = {0.2, 0.4, 1.0};
    // The whole dot each time, whatever part was damaged.
    Rect r = bounds();
    context->saveGState();
    for (double alpha : kLaserRingAlphas) {
        if (r.size.width <= 0 || r.size.height <= 0) break;
        context->setFillColor(graphics::Color::rgb(1, 0, 0, alpha));
        context->beginPath();
        context->addEllipseInRect(r);
        context->fillPath();
        r = Rect{{r.origin.x + 4, r.origin.y + 4}, {r.size.width - 8, r.size.height - 8}};
    }
    context->restoreGState();
}

}  // namespace tsr
