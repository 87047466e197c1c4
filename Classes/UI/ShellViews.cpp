#include "Classes/UI/ShellViews.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/UI/Tinting.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIControls.h"

namespace tsr {

void TransparentToolbar::applyTranslucentBackground() {
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
    setTranslucent(true);
}

// ---- the badge

namespace {
Ref<text::TextFont> badgeFont() { return UIBoldSystemFont(13); }
std::u16string badgeText(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}
}  // namespace

void NumberBadgeView::setValue(int32_t value) {
    m_value = value;
    setNeedsDisplay();
}

Size NumberBadgeView::badgeSize() const {
    const double textWidth = badgeFont()->widthOfString(badgeText(m_value));
    return {std::max(kHeight, std::ceil(textWidth) + 12), kHeight};
}

void NumberBadgeView::drawRect(const Rect&, graphics::Context* context) {
    const Size size = badgeSize();
    const Rect lozenge = RectMake(1, 1, size.width, size.height);
    const double r = size.height / 2;
    context->setFillColor(graphics::Color::rgb(0.85, 0.1, 0.1));
    context->beginPath();
    context->addArc(lozenge.origin.x + r, lozenge.origin.y + r, r, M_PI / 2, 3 * M_PI / 2, false);
    context->addArc(lozenge.origin.x + size.width - r, lozenge.origin.y + r, r, 3 * M_PI / 2, M_PI / 2, false);
    context->closePath();
    context->fillPath();
    context->setFillColor(graphics::Color::whiteColor());
    const Ref<text::TextFont> font = badgeFont();
    text::DrawStringInRect(
        context, badgeText(m_value), font.get(),
        RectMake(lozenge.origin.x, lozenge.origin.y + (size.height - font->lineHeight()) / 2, size.width, size.height),
        text::LineBreakMode::CharacterWrap, text::TextAlignment::Center);
}

Ref<UIBadgeBarButtonItem> UIBadgeBarButtonItem::initWithTitle(const String* title, int32_t badgeCount,
                                                              std::function<void()> action) {
    const Ref<text::TextFont> font = UISystemFont(13);
    const double width = title ? font->widthOfString(title->view()) + 20 + 12 : 32;
    Ref<UIView> container = make<UIView>(RectMake(0, 0, width, 44));
    container->setBackgroundColor(UIColor::clearColor());
    Ref<TransparentToolbar> toolbar = make<TransparentToolbar>(RectMake(0, 0, width, 44));
    ext::UIToolbar::setLegacyTintColor(toolbar.get(), UIColor::colorWithWhite(1.0 / 3.0, 1));
    toolbar->setItems({make<UIBarButtonItem>(title ? String::create(title->view()) : nullptr,
                                             UIBarButtonItem::StyleBordered, std::move(action))});
    container->addSubview(toolbar);
    Ref<UIBadgeBarButtonItem> item = make<UIBadgeBarButtonItem>(container);
    if (badgeCount >= 1) {
        Ref<NumberBadgeView> badge = make<NumberBadgeView>(Rect{});
        badge->setValue(badgeCount);
        const Size size = badge->badgeSize();
        badge->setFrame(RectMake(width - size.width + 5, 0, size.width + 2, size.height + 2));
        badge->setBackgroundColor(UIColor::clearColor());
        container->addSubview(badge);
    }
    return item;
}

TransparentToolbar* UIBadgeBarButtonItem::buttonToolbar() const {
    if (!customView()) return nullptr;
    for (const Ref<UIView>& v : customView()->subviews())
        if (auto* bar = dynamic_cast<TransparentToolbar*>(v.get())) return bar;
    return nullptr;
}

NumberBadgeView* UIBadgeBarButtonItem::badgeView() const {
    if (!customView()) return nullptr;
    for (const Ref<UIView>& v : customView()->subviews())
        if (auto* badge = dynamic_cast<NumberBadgeView*>(v.get())) return badge;
    return nullptr;
}

// ---- the container

void iPadGenericViewContainer::viewWillAppear(bool) {
    Ref<Object> target = m_target.get();
    if (target && m_appearAction) m_appearAction(target.get(), this);
}

void iPadGenericViewContainer::viewWillDisappear(bool) {
    Ref<Object> target = m_target.get();
    if (target && m_disappearAction) m_disappearAction(target.get(), this);
}

// ---- the strip

ScrollingFileView::ScrollingFileView(const Rect& frame) : UIScrollView(frame) {
    setDecelerationRate(kDecelerationRateFast);
    m_files = {String::literal(u"Test/Test.doc"), String::literal(u"Test2/Test2.doc"),
               String::literal(u"Test3/Test3.doc")};
    setupContentSize();
    setDelegate(this);
    setBackgroundColor(UIColor::clearColor());
}

int32_t ScrollingFileView::GetDocumentImageHeight() const {
    return static_cast<int32_t>(static_cast<int32_t>(frame().size.height) * 0.6);
}

int32_t ScrollingFileView::GetDocumentImageWidth() const {
    return static_cast<int32_t>(GetDocumentImageHeight() * 0.8);
}

void ScrollingFileView::setupContentSize() {
    const int32_t frameWidth = static_cast<int32_t>(frame().size.width);
    const int32_t margin = (frameWidth - GetDocumentImageWidth()) / 2;
    const int32_t count = static_cast<int32_t>(m_files.size());
    setContentSize({static_cast<double>(step() * count + 2 * margin - 50),
                    static_cast<double>(static_cast<int32_t>(frame().size.height))});
}

void ScrollingFileView::scrollToPage(int32_t page) { setContentOffset({static_cast<double>(page * step()), 0}, true); }

void ScrollingFileView::snapToDocument() {
    const int32_t s = step();
    if (s <= 0) return;
    const int32_t offset = static_cast<int32_t>(contentOffset().x);
    int32_t page = offset / s;
    if (offset % s > s / 2) ++page;
    scrollToPage(page);
}

void ScrollingFileView::drawRect(const Rect& rect, graphics::Context* context) {
    UIScrollView::drawRect(rect, context);
    const int32_t frameWidth = static_cast<int32_t>(frame().size.width);
    const int32_t frameHeight = static_cast<int32_t>(frame().size.height);
    const int32_t iw = GetDocumentImageWidth();
    const int32_t ih = GetDocumentImageHeight();
    context->setFillColor(graphics::Color::whiteColor());
    for (size_t i = 0; i < m_files.size(); ++i) {
        const int32_t x = (frameWidth - iw) / 2 + static_cast<int32_t>(i) * step();
        context->fillRect(RectMake(x, (frameHeight - ih) / 3, iw, ih));
    }
}

}  // namespace tsr
