#include "Classes/UI/ActivityScreen.h"

#include "platform/text/TextDrawing.h"

namespace tsr {

namespace {
constexpr float kActivityTextSize = 17;
constexpr double kActivityIndicatorSize = 37;
}  // namespace

ActivityScreen::ActivityScreen(const Rect& frame)
    : UIView(frame), m_indicator(make<UIActivityIndicatorView>(UIActivityIndicatorView::Style::WhiteLarge)) {
    setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    setOpaque(false);
    m_indicator->setHidesWhenStopped(false);
    addSubview(m_indicator);
}

void ActivityScreen::setActionText(const String* text) {
    m_actionText = text ? String::create(text->view()) : nullptr;
    setNeedsDisplay();
}

void ActivityScreen::layoutSubviews() {
    const Rect b = bounds();
    m_indicator->setFrame(RectMake(b.origin.x + (b.size.width - kActivityIndicatorSize) / 2,
                                   b.origin.y + (b.size.height - kActivityIndicatorSize) / 2, kActivityIndicatorSize,
                                   kActivityIndicatorSize));
}

void ActivityScreen::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    if (!m_actionText) return;
    const Ref<text::TextFont> font = UIBoldSystemFont(kActivityTextSize);
    const Rect b = bounds();
    const Size size = text::SizeWithFont(m_actionText->view(), font.get());
    context->setFillColor(graphics::Color::whiteColor());
    text::DrawStringAtPoint(context, m_actionText->view(), font.get(),
                            {float(b.origin.x + (b.size.width - size.width) / 2),
                             float(b.origin.y + (b.size.height + kActivityIndicatorSize) / 2 + 8)});
}

void ActivityScreen::didMoveToWindow() {
    if (window()) m_indicator->startAnimating();
    else m_indicator->stopAnimating();
}

}  // namespace tsr
