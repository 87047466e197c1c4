#include "Classes/UI/ZoomLabel.h"

#include "platform/text/TextDrawing.h"

namespace tsr {

ZoomLabel::ZoomLabel(const Rect& frame) : UIView(frame), m_font(UIBoldSystemFont(18)) {
    setClipsToBounds(true);
    layer()->cornerRadius = 6;
}

void ZoomLabel::setText(const String* text) { m_text = text ? String::create(text->view()) : nullptr; }

void ZoomLabel::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    if (!m_text || !m_font) return;
    const Size size = text::SizeWithFont(m_text->view(), m_font.get());
    context->setFillColor(graphics::Color::whiteColor());
    text::DrawStringAtPoint(context, m_text->view(), m_font.get(),
                            {(rect.size.width - size.width) / 2, (rect.size.height - size.height) / 2});
}

Size ZoomLabel::sizeThatFits(Size) const {
    const Size text = m_text && m_font ? text::SizeWithFont(m_text->view(), m_font.get()) : Size{};
    return {text.width + 20, text.height + 10};
}

}  // namespace tsr
