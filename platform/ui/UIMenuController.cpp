#include "platform/ui/UIMenuController.h"

#include <algorithm>

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

constexpr double kMenuHeight = 38;
constexpr double kMenuArrow = 10;
constexpr double kMenuItemPadding = 12;

// The strip: black, rounded, its items divided by thin lines.
class UIMenuStripView : public UIView {
public:
    UIMenuStripView() { setOpaque(false); }
    bool pointsDown = true;
    double arrowAt = 0;
    void drawRect(const Rect&, graphics::Context* context) override {
        const Rect b = bounds();
        const Rect strip =
            pointsDown ? RectMake(0, 0, b.size.width, kMenuHeight) : RectMake(0, kMenuArrow, b.size.width, kMenuHeight);
        context->saveGState();
        context->setFillColor(graphics::Color::grey(0.08, 0.95));
        context->beginPath();
        AddLayerShape(context, strip, 7);
        context->fillPath();
        context->beginPath();
        if (pointsDown) {
            context->moveToPoint(arrowAt - kMenuArrow, kMenuHeight - 1);
            context->addLineToPoint(arrowAt, kMenuHeight + kMenuArrow);
            context->addLineToPoint(arrowAt + kMenuArrow, kMenuHeight - 1);
        } else {
            context->moveToPoint(arrowAt - kMenuArrow, kMenuArrow + 1);
            context->addLineToPoint(arrowAt, 0);
            context->addLineToPoint(arrowAt + kMenuArrow, kMenuArrow + 1);
        }
        context->closePath();
        context->fillPath();
        context->setFillColor(graphics::Color::grey(1, 0.3));
        for (size_t i = 1; i < subviews().size(); ++i) {
            const Rect f = subviews()[i]->frame();
            context->fillRect(RectMake(f.origin.x, strip.origin.y + 6, 1, kMenuHeight - 12));
        }
        context->restoreGState();
    }
};

class UIMenuBackdropView : public UIView {
public:
    std::function<void()> tapped;
    UIMenuBackdropView() { setOpaque(false); }
    void touchesBegan(const UITouchSet&, UIEvent*) override {
        if (tapped) {
            const std::function<void()> action = tapped;
            action();
        }
    }
};

}  // namespace

UIMenuController* UIMenuController::sharedMenuController() {
    static Ref<UIMenuController> shared = make<UIMenuController>();
    return shared.get();
}

void UIMenuController::setTargetRect(const Rect& rect, UIView* view) {
    m_target = rect;
    m_targetView = view;
}

void UIMenuController::setMenuVisible(bool visible, bool) {
    if (!visible) return hide();
    build();
}

void UIMenuController::update() {
    if (m_visible) build();
}

void UIMenuController::hide() {
    m_visible = false;
    m_shown.clear();
    if (m_menu) m_menu->removeFromSuperview();
    if (m_backdrop) m_backdrop->removeFromSuperview();
    m_menu = nullptr;
    m_backdrop = nullptr;
}

void UIMenuController::build() {
    static const std::pair<const char16_t*, const char*> standard[] = {
        {u"Cut", "cut:"},
        {u"Copy", "copy:"},
        {u"Paste", "paste:"},
        {u"Select", "select:"},
        {u"Select All", "selectAll:"},
        {u"Delete", "delete:"},
    };
    hide();
    Ref<UIView> target = m_targetView.lock();
    UIResponder* first = UIResponder::currentFirstResponder();
    if (!target || !target->window() || !first) return;
    std::vector<Ref<UIMenuItem>> all;
    for (size_t i = 0; i < 6; ++i) {
        if (!m_standard[i]) m_standard[i] = make<UIMenuItem>(String::literal(standard[i].first), standard[i].second);
        all.push_back(m_standard[i]);
    }
    all.insert(all.end(), m_items.begin(), m_items.end());
    Ref<UIMenuStripView> strip = make<UIMenuStripView>();
    const Ref<text::TextFont> font = UIBoldSystemFont(14);
    double x = 0;
    for (const Ref<UIMenuItem>& item : all) {
        if (!first->canPerformAction(item->action(), this)) continue;
        Ref<UIButton> button = UIButton::buttonWithType(UIButton::ButtonTypeCustom);
        button->setTitle(Ref<String>(item->title()), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(font);
        const double w = text::SizeWithFont(item->title()->u16(), font.get()).width + 2 * kMenuItemPadding;
        button->setFrame(RectMake(x, 0, w, kMenuHeight));
        const std::string action = item->action();
        button->setTouchUpInsideAction([this, action] {
            Ref<UIMenuController> keep(this);
            hide();
            if (UIResponder* responder = UIResponder::currentFirstResponder()) responder->performAction(action, this);
        });
        strip->addSubview(button);
        m_shown.push_back(item->action());
        x += w;
    }
    if (m_shown.empty()) return;
    UIWindow* window = target->window();
    const Rect area = window->bounds();
    const Rect anchor = target->convertRectToView(m_target, nullptr);
    const double width = x, height = kMenuHeight + kMenuArrow;
    // Above the target where there is room (or when asked to point down), else below it.
    bool above = RectGetMinY(anchor) - height >= 0;
    if (m_arrow == ArrowDirection::Down) above = true;
    if (m_arrow == ArrowDirection::Up) above = false;
    const double left = std::clamp(RectGetMidX(anchor) - width / 2, 4.0, std::max(4.0, area.size.width - width - 4));
    const double top = above ? RectGetMinY(anchor) - height : RectGetMaxY(anchor);
    strip->pointsDown = above;
    strip->arrowAt =
        std::clamp(RectGetMidX(anchor) - left, kMenuArrow + 6, std::max(kMenuArrow + 6, width - kMenuArrow - 6));
    if (!above)
        for (const Ref<UIView>& child : strip->subviews()) {
            Rect f = child->frame();
            f.origin.y += float(kMenuArrow);
            child->setFrame(f);
        }
    strip->setFrame(RectMake(left, top, width, height));
    Ref<UIMenuBackdropView> backdrop = make<UIMenuBackdropView>();
    backdrop->setFrame(area);
    backdrop->tapped = [this] {
        Ref<UIMenuController> keep(this);
        hide();
    };
    m_backdrop = backdrop;
    window->addSubview(m_backdrop);
    m_menu = strip;
    window->addSubview(m_menu);
    m_visible = true;
}

Rect UIMenuController::menuFrame() const { return m_visible && m_menu ? m_menu->frame() : Rect{}; }

std::vector<std::string> UIMenuController::shownActions() const { return m_shown; }

std::vector<UIView*> UIMenuController::itemViews() const {
    std::vector<UIView*> views;
    if (m_menu)
        for (const Ref<UIView>& child : m_menu->subviews()) views.push_back(child.get());
    return views;
}

}  // namespace tsr
