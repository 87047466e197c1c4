#include "app/wordprocessor/view/SelectionHandleView.h"

#include "app/wordprocessor/view/CursorView.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImage.h"

namespace tsr {

SelectionHandleView::SelectionHandleView(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
}

void SelectionHandleView::drawRect(const Rect&, graphics::Context* context) {
    if (!context) return;
    const Rect b = bounds();
    const float w = b.size.width, h = b.size.height;
    context->setShouldAntialias(false);
    context->setFillColor(CaretAndHandleColor());
    UIImage* knob = knobImage();
    const Rect knobRect = m_bStart ? Rect{{0, 1}, {12, 12}} : Rect{{0, h - 13}, {12, 12}};
    if (knob) knob->drawInRect(context, knobRect);
    else {
        context->beginPath();
        context->addEllipseInRect(knobRect);
        context->fillPath();
    }
    if (m_bShowHandleLine && h > 24) context->fillRect({{(w - 2) / 2, 12}, {2, h - 24}});
}

}  // namespace tsr
