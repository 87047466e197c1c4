/*
 * In a 12-wide view the bar starts at (12 - 2) / 2 = 5 and fills x 5 to 7, without smoothing.
 */
#include "app/wordprocessor/view/CursorView.h"

#include "platform/graphics/DrawingContext.h"

namespace tsr {

void CursorView::drawRect(const Rect&, graphics::Context* context) {
    if (!context) return;
    const Rect b = bounds();
    context->setShouldAntialias(false);
    context->setFillColor(CaretAndHandleColor());
    context->fillRect({{(b.size.width - 2) / 2, 0}, {2, b.size.height}});
}

}  // namespace tsr
