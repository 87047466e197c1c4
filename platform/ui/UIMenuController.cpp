/*
 * Shows the edit menu as a strip of buttons in the target's window and takes it away again.
 * build() first hides the old menu, then makes a button for each action the first responder
 * accepts, places the strip around the target and adds it above a backdrop covering the window. A
 * tap on a button, a touch outside and setMenuVisible(false) all end in hide(). Without a target
 * in a window, a first responder or an accepted action, no menu appears.
 */
#include "platform/ui/UIMenuController.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

const char16_t* const UIMenuControllerDidHideMenuNotification = u"UIMenuControllerDidHideMenuNotification";

namespace {

constexpr double kMenuHeight = 38;
constexpr double kMenuArrow = 10;
constexpr double kMenuItemPadding = 12;
constexpr double kMenuFadeSeconds = 0.2;

// The strip: black, rounded, its items divided by thin lines, its arrow on the side facing the
// target.
class UIMenuStripView : public UIView {
public:
    UIMenuStripView() { setOpaque(false); }
    UIMenuController::ArrowDirection arrow = UIMenuController::ArrowDirection::Down;
    double arrowAt = 0;  // along the side the arrow is on
    // The bounds less the 10 points kept for the arrow on its side. drawRect fills this area and
    // build() moves the buttons into it, so both follow the same geometry.
    Rect stripRect() const {
        const Rect b = bounds();
        switch (arrow) {
            case UIMenuController::ArrowDirection::Up: return RectMake(0, kMenuArrow, b.size.width, kMenuHeight);
            case UIMenuController::ArrowDirection::Left:
                return RectMake(kMenuArrow, 0, b.size.width - kMenuArrow, kMenuHeight);
            case UIMenuController::ArrowDirection::Right: return RectMake(0, 0, b.size.width - kMenuArrow, kMenuHeight);
            default: return RectMake(0, 0, b.size.width, kMenuHeight);
        }
    }
    void drawRect(const Rect&, graphics::Context* context) override {
        const Rect b = bounds();
        const Rect strip = stripRect();
        context->saveGState();
        context->setFillColor(graphics::Color::grey(0.08, 0.95));
        context->beginPath();
        AddLayerShape(context, strip, 7);
        context->fillPath();
        context->beginPath();
        // The arrow's tip touches the edge of the view and its base, 20 points wide, reaches one
        // point into the strip, so that no seam shows between the two fills.
        switch (arrow) {
            case UIMenuController::ArrowDirection::Up:
                context->moveToPoint(arrowAt - kMenuArrow, kMenuArrow + 1);
                context->addLineToPoint(arrowAt, 0);
                context->addLineToPoint(arrowAt + kMenuArrow, kMenuArrow + 1);
                break;
            case UIMenuController::ArrowDirection::Left:
                context->moveToPoint(kMenuArrow + 1, arrowAt - kMenuArrow);
                context->addLineToPoint(0, arrowAt);
                context->addLineToPoint(kMenuArrow + 1, arrowAt + kMenuArrow);
                break;
            case UIMenuController::ArrowDirection::Right:
                context->moveToPoint(b.size.width - kMenuArrow - 1, arrowAt - kMenuArrow);
                context->addLineToPoint(b.size.width, arrowAt);
                context->addLineToPoint(b.size.width - kMenuArrow - 1, arrowAt + kMenuArrow);
                break;
            default:
                context->moveToPoint(arrowAt - kMenuArrow, kMenuHeight - 1);
                context->addLineToPoint(arrowAt, kMenuHeight + kMenuArrow);
                context->addLineToPoint(arrowAt + kMenuArrow, kMenuHeight - 1);
                break;
        }
        context->closePath();
        context->fillPath();
        context->setFillColor(graphics::Color::grey(1, 0.3));
        // Each line stands at the left edge of a button, so the first button gets none. The lines
        // stop 6 points short of the strip's top and bottom.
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
    // A touch outside the menu hides it and still reaches the view under it, as the platform's
    // menu lets it; the menu goes once the hit test is over, which walks the window's views.
    UIView* hitTest(Point point, UIEvent* event) override {
        if (!pointInside(point, event) || !tapped) return nullptr;
        // The backdrop may be gone before the timer fires, so the timer must not rely on it.
        WeakRef<UIMenuBackdropView> weak(this);
        RunLoop::mainRunLoop().scheduleTimer(0, false, [weak] {
            if (UIMenuBackdropView* backdrop = weak.get(); backdrop && backdrop->tapped) {
                // Run from a copy: the action hides the menu, which can free the backdrop and the
                // function stored in it.
                const std::function<void()> action = backdrop->tapped;
                action();
            }
        });
        return nullptr;
    }
    bool letsTouchesThrough() const override { return true; }
};

}  // namespace

UIMenuController* UIMenuController::sharedMenuController() {
    static Ref<UIMenuController> shared = make<UIMenuController>();
    return shared.get();
}

// Only stores the target. A menu already showing moves at the next update() or
// setMenuVisible(true).
void UIMenuController::setTargetRect(const Rect& rect, UIView* view) {
    m_target = rect;
    m_targetView = view;
}

// Only hiding is animated; the menu appears at once.
void UIMenuController::setMenuVisible(bool visible, bool animated) {
    if (!visible) return hide(animated);
    build();
}

void UIMenuController::update() {
    if (m_visible) build();
}

void UIMenuController::hide(bool animated) {
    const bool wasVisible = m_visible;
    m_visible = false;
    m_shown.clear();
    // Animated, the strip fades where it stands and leaves the window at the end; it takes no
    // touches meanwhile, and the menu counts as hidden at once.
    if (m_menu && animated && UIView::areAnimationsEnabled()) {
        // m_menu is cleared below, so the closures need their own reference to keep the strip
        // until the fade ends.
        Ref<UIView> fading = m_menu;
        fading->setUserInteractionEnabled(false);
        UIView::animateWithDuration(
            kMenuFadeSeconds, [fading] { fading->setAlpha(0); }, [fading](bool) { fading->removeFromSuperview(); });
    } else if (m_menu) {
        m_menu->removeFromSuperview();
    }
    // Goes at once even while the strip fades, so touches during the fade do not trigger another
    // hide.
    if (m_backdrop) m_backdrop->removeFromSuperview();
    m_menu = nullptr;
    m_backdrop = nullptr;
    // Posted last, when the menu's state is already cleared, and only if a menu was visible, so
    // hiding twice posts once. Rebuilding a visible menu passes through here and posts it too.
    if (wasVisible)
        NotificationCenter::defaultCenter().postNotification(
            String::literal(UIMenuControllerDidHideMenuNotification).get(), nullptr);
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
    // Comes before the checks, so a build that stops early leaves no old menu on screen, and there
    // are never two current strips.
    hide();
    Ref<UIView> target = m_targetView.lock();
    UIResponder* first = UIResponder::currentFirstResponder();
    if (!target || !target->window() || !first) return;
    std::vector<Ref<UIMenuItem>> all;
    // The count has to match the table above. The standard items are made on the first build and
    // reused later; custom items come after them.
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
        // The title with 12 points on either side: a title 30 wide makes a button of 54. The
        // buttons are laid out from 0 and x ends as the length of the strip.
        const double w = text::SizeWithFont(item->title()->u16(), font.get()).width + 2 * kMenuItemPadding;
        button->setFrame(RectMake(x, 0, w, kMenuHeight));
        const std::string action = item->action();
        // The menu is hidden before the action runs, so an action that shows a menu again is not
        // undone. The responder is looked up at the tap and may differ from the one the menu was
        // built for.
        button->setTouchUpInsideAction([this, action] {
            Ref<UIMenuController> keep(this);
            hide();
            if (UIResponder* responder = UIResponder::currentFirstResponder()) responder->performAction(action, this);
        });
        strip->addSubview(button);
        m_shown.push_back(item->action());
        x += w;
    }
    // Nothing has been added to the window yet, and m_visible is still false from hide().
    if (m_shown.empty()) return;
    UIWindow* window = target->window();
    const Rect area = window->bounds();
    // Positions below are compared with the window's bounds, so the target has to be in window
    // coordinates.
    const Rect anchor = target->convertRectToView(m_target, nullptr);
    // Above the target where there is room (or when asked to point down), else below it; beside it
    // when asked to point left or right, on the side the arrow points from.
    using Direction = ArrowDirection;
    Direction direction = m_arrow;
    // The menu needs 48 points above the target: a target starting at 60 gets it above with the
    // arrow down, one starting at 40 gets it below with the arrow up.
    if (direction == Direction::Default)
        direction = RectGetMinY(anchor) - (kMenuHeight + kMenuArrow) >= 0 ? Direction::Down : Direction::Up;
    const bool beside = direction == Direction::Left || direction == Direction::Right;
    const double width = beside ? x + kMenuArrow : x, height = beside ? kMenuHeight : kMenuHeight + kMenuArrow;
    double left = 0, top = 0;
    if (beside) {
        left = direction == Direction::Left ? RectGetMaxX(anchor) : RectGetMinX(anchor) - width;
        // Kept 4 points from the window's edges. std::clamp needs its lower limit not to exceed
        // the upper one, so std::max raises the upper to 4 when the strip does not fit.
        top = std::clamp(RectGetMidY(anchor) - height / 2, 4.0, std::max(4.0, area.size.height - height - 4));
        strip->arrowAt =
            std::clamp(RectGetMidY(anchor) - top, kMenuArrow + 2, std::max(kMenuArrow + 2, height - kMenuArrow - 2));
    } else {
        left = std::clamp(RectGetMidX(anchor) - width / 2, 4.0, std::max(4.0, area.size.width - width - 4));
        top = direction == Direction::Down ? RectGetMinY(anchor) - height : RectGetMaxY(anchor);
        // A target taller than the window (a long selection scrolled through) leaves no room on
        // either side: the menu stands over the target's part on screen instead of off the window,
        // where no touch could reach it.
        if (top < 0 || top + height > area.size.height) {
            // For a target from -200 to 900 in a window 480 high, the visible part is 0 to 480
            // with its middle at 240, so a menu 48 high stands at 216. A target wholly off screen
            // puts the menu at the window's middle.
            const double from = std::max(double(RectGetMinY(anchor)), 0.0);
            const double to = std::min(double(RectGetMaxY(anchor)), double(area.size.height));
            const double middle = from < to ? (from + to) / 2 : area.size.height / 2;
            top = std::clamp(middle - height / 2, 4.0, std::max(4.0, area.size.height - height - 4));
        }
        // The arrow points at the target's middle but stays 16 points from the strip's ends, clear
        // of the rounded corners, even where the strip was pushed aside by the window's edge.
        strip->arrowAt =
            std::clamp(RectGetMidX(anchor) - left, kMenuArrow + 6, std::max(kMenuArrow + 6, width - kMenuArrow - 6));
    }
    strip->arrow = direction;
    strip->setFrame(RectMake(left, top, width, height));
    const Rect inner = strip->stripRect();
    // The buttons were laid out before the direction was known. An arrow up moves them 10 down, an
    // arrow left moves them 10 to the right, and the other directions leave them in place.
    for (const Ref<UIView>& child : strip->subviews()) {
        Rect f = child->frame();
        f.origin.x += inner.origin.x;
        f.origin.y += inner.origin.y;
        child->setFrame(f);
    }
    Ref<UIMenuBackdropView> backdrop = make<UIMenuBackdropView>();
    backdrop->setFrame(area);
    backdrop->tapped = [this] {
        Ref<UIMenuController> keep(this);
        hide();
    };
    // The backdrop is added first, so the strip lies above it and a touch on a button does not
    // count as one outside.
    m_backdrop = backdrop;
    window->addSubview(m_backdrop);
    m_menu = strip;
    window->addSubview(m_menu);
    m_visible = true;
}

Rect UIMenuController::menuFrame() const { return m_visible && m_menu ? m_menu->frame() : Rect{}; }

std::vector<std::string> UIMenuController::shownActions() const { return m_shown; }

// Plain pointers to the strip's buttons, empty when there is no menu. They must not be kept past
// the next hide() or rebuild, which lets go of the strip.
std::vector<UIView*> UIMenuController::itemViews() const {
    std::vector<UIView*> views;
    if (m_menu)
        for (const Ref<UIView>& child : m_menu->subviews()) views.push_back(child.get());
    return views;
}

}  // namespace tsr
