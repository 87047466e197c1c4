/*
 * Draws a row of tabs, turns a touch on it into a tab index, and swaps the selected child
 * controller's view into the content area above it. The bar never changes its own selection on a
 * touch: it calls its select action, which the controller points at tapped(), and the highlight
 * moves once setSelectedIndex comes back to the bar. The controller's m_selected indexes its list,
 * while m_shown holds the controller show() last switched to. Before the view is loaded, show()
 * only records that controller, and loadView puts its view in place.
 */
#include "platform/ui/UITabBarController.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

constexpr double kTabImageSide = 30;
constexpr double kTabImageTop = 4;
constexpr float kTabTitleSize = 10;
constexpr double kTabTitleBottom = 3;

}  // namespace

// --- the bar -----------------------------------------------------------------------------------

UITabBar::UITabBar() { setFrame(RectMake(0, 0, 320, kHeight)); }

void UITabBar::setItems(std::vector<Ref<UITabBarItem>> items, std::vector<Ref<String>> shownTitles) {
    m_items = std::move(items);
    m_titles = std::move(shownTitles);
    // Keeps titles and items the same length, so any valid item index can also be used on
    // m_titles. Missing titles become empty refs and surplus ones are dropped.
    m_titles.resize(m_items.size());
    if (m_selected >= m_items.size()) m_selected = 0;
    setNeedsDisplay();
}

UITabBarItem* UITabBar::selectedItem() const {
    return m_selected < m_items.size() ? m_items[m_selected].get() : nullptr;
}

void UITabBar::setSelectedIndex(size_t index) {
    // An index out of range is ignored rather than clamped, so new items must be set before an
    // index that relies on them. The select action is not called from here.
    if (index >= m_items.size() || index == m_selected) return;
    m_selected = index;
    setNeedsDisplay();
}

String* UITabBar::shownTitleAtIndex(size_t index) const {
    if (index >= m_items.size()) return nullptr;
    // The item's own title wins; the title passed to setItems is only the fallback, and the result
    // may still be null.
    if (m_items[index]->title()) return m_items[index]->title();
    return m_titles[index].get();
}

Rect UITabBar::rectForItemAtIndex(size_t index) const {
    const Rect b = bounds();
    if (index >= m_items.size()) return Rect{};
    // Both edges are floored from the unrounded width, so neighbouring tabs meet without gaps or
    // overlap. With 320 points and three items the edges fall at 0, 106 and 213, making the first
    // tab 106 wide and the second 107.
    const double width = b.size.width / double(m_items.size());
    return RectMake(std::floor(width * double(index)), 0,
                    std::floor(width * double(index + 1)) - std::floor(width * double(index)), b.size.height);
}

void UITabBar::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty() || m_items.empty()) return UIView::touchesEnded(touches, event);
    const Point at = touches.front()->locationInView(this);
    // A finger lifted outside the bar selects nothing.
    if (!RectContainsPoint(bounds(), at)) return;
    // The touch's share of the width picks the tab: x = 200 in 320 points with three items gives
    // 1.875, so index 1. The min keeps the result on the last tab should the quotient reach the
    // item count.
    const size_t index = std::min(m_items.size() - 1,
                                  size_t(std::max(0.0, double(at.x)) * double(m_items.size()) / bounds().size.width));
    if (!m_items[index]->isEnabled() || !m_selectAction) return;
    // Runs a copy, so the function stays alive even if the action replaces m_selectAction while it
    // is running.
    const std::function<void(size_t)> action = m_selectAction;
    action(index);
}

void UITabBar::drawRect(const Rect&, graphics::Context* context) {
    const graphics::Color tint = BarTintOf(this);
    DrawBarGround(context, bounds(), tint, true);
    const Ref<text::TextFont> font = UIBoldSystemFont(kTabTitleSize);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Rect r = rectForItemAtIndex(i);
        const bool selected = i == m_selected;
        const UITabBarItem* item = m_items[i].get();
        // Saved and restored for each tab, because the title's clip would otherwise carry over and
        // hide the tabs that follow.
        context->saveGState();
        if (selected) {
            // The chosen tab stands out as a lighter rounded box behind its picture and title.
            context->setFillColor(graphics::Color::rgb(1, 1, 1, 0.15));
            context->beginPath();
            AddLayerShape(context, RectInset(r, 2, 2), 4);
            context->fillPath();
        }
        if (item->image()) {
            const Size size = item->image()->size();
            // Shrinks to fit the box but never enlarges, and the inner max avoids dividing by
            // zero. A 60 by 40 image gets scale 0.5, is drawn 30 by 20, and sits at y = 4 + (30 -
            // 20) / 2 = 9.
            const double scale = std::min({1.0, kTabImageSide / std::max(1.0, double(size.width)),
                                           kTabImageSide / std::max(1.0, double(size.height))});
            const double w = size.width * scale, h = size.height * scale;
            // Being disabled outranks being selected, so a disabled tab stays at 0.3 either way.
            const double alpha = !item->isEnabled() ? 0.3 : selected ? 1 : 0.55;
            context->setAlpha(alpha);
            item->image()->drawInRect(
                context, RectMake(std::round(RectGetMidX(r) - w / 2), kTabImageTop + (kTabImageSide - h) / 2, w, h));
            context->setAlpha(1);
        }
        if (const String* title = shownTitleAtIndex(i)) {
            // The cap makes a title too long for its tab start 2 points inside the left edge, and
            // the clip below cuts off its right end.
            const double width =
                std::min(double(r.size.width) - 4, double(text::SizeWithFont(title->u16(), font.get()).width));
            graphics::Color ink = selected ? graphics::Color::whiteColor() : graphics::Color::rgb(0.6, 0.6, 0.6, 1);
            if (!item->isEnabled()) ink.alpha = 0.4;
            context->setFillColor(ink);
            context->clipToRect(RectInset(r, 2, 0));
            text::DrawStringAtPoint(
                context, title->u16(), font.get(),
                {float(RectGetMidX(r) - width / 2), float(r.size.height - kTabTitleBottom - font->lineHeight())});
        }
        if (const String* badge = item->badgeValue(); badge && !badge->view().empty()) {
            // The minimum equals the badge's height, so with a corner radius of 9 a short badge is
            // round; text 20 points wide stretches it to 30.
            const double width = std::max(18.0, double(text::SizeWithFont(badge->u16(), font.get()).width) + 10);
            const Rect oval = RectMake(RectGetMidX(r) + 4, 1, width, 18);
            context->setFillColor(graphics::Color::rgb(0.85, 0.1, 0.1, 1));
            context->beginPath();
            AddLayerShape(context, oval, 9);
            context->fillPath();
            context->setFillColor(graphics::Color::whiteColor());
            text::DrawStringAtPoint(context, badge->u16(), font.get(),
                                    {float(RectGetMidX(oval) - text::SizeWithFont(badge->u16(), font.get()).width / 2),
                                     float(RectGetMidY(oval) - font->lineHeight() / 2)});
        }
        context->restoreGState();
    }
}

// --- the controller ----------------------------------------------------------------------------

UITabBarController::UITabBarController() = default;

UITabBarController::~UITabBarController() {
    // Children may outlive this controller, so their pointers back to it are cleared.
    for (const Ref<UIViewController>& c : m_controllers) c->m_tabBarController = nullptr;
}

UITabBar* UITabBarController::tabBar() {
    if (!m_bar) {
        m_bar = make<UITabBar>();
        m_bar->setSelectAction([this](size_t index) { tapped(index); });
    }
    return m_bar.get();
}

UIViewController* UITabBarController::selectedViewController() const {
    return m_selected < m_controllers.size() ? m_controllers[m_selected].get() : nullptr;
}

void UITabBarController::refreshTabBar() {
    std::vector<Ref<UITabBarItem>> items;
    std::vector<Ref<String>> titles;
    for (const Ref<UIViewController>& c : m_controllers) {
        items.push_back(Ref<UITabBarItem>(c->tabBarItem()));
        titles.push_back(Ref<String>(c->title()));
    }
    // Items go first, since the bar ignores an index beyond the items it already has.
    tabBar()->setItems(std::move(items), std::move(titles));
    tabBar()->setSelectedIndex(m_selected);
}

void UITabBarController::setViewControllers(std::vector<Ref<UIViewController>> controllers, bool) {
    // Holds the old selection while the list is emptied, so the search below compares against a
    // live object.
    Ref<UIViewController> before(selectedViewController());
    // Cleared before the new list is walked, so a controller present in both lists ends up
    // pointing here.
    for (const Ref<UIViewController>& c : m_controllers) c->m_tabBarController = nullptr;
    m_controllers.clear();
    for (Ref<UIViewController>& c : controllers) {
        // Nulls and repeats are dropped: A, null, B, A becomes A, B.
        if (!c || std::find(m_controllers.begin(), m_controllers.end(), c) != m_controllers.end()) continue;
        c->m_tabBarController = this;
        m_controllers.push_back(std::move(c));
    }
    // Selection follows the controller, not its position: if B was selected and the new list is C,
    // A, B, the index becomes 2. If it is gone, or nothing was selected, the first tab is taken.
    const auto kept = std::find(m_controllers.begin(), m_controllers.end(), before);
    m_selected = kept != m_controllers.end() ? size_t(kept - m_controllers.begin()) : 0;
    refreshTabBar();
    show(m_selected);
}

// Selecting from code skips the delegate; only tapped() consults it.
void UITabBarController::setSelectedIndex(size_t index) {
    if (index >= m_controllers.size()) return;
    m_selected = index;
    tabBar()->setSelectedIndex(index);
    show(index);
}

void UITabBarController::setSelectedViewController(UIViewController* controller) {
    for (size_t i = 0; i < m_controllers.size(); ++i)
        if (m_controllers[i].get() == controller) return setSelectedIndex(i);
}

void UITabBarController::tapped(size_t index) {
    if (index >= m_controllers.size()) return;
    UIViewController* chosen = m_controllers[index].get();
    // A refusal returns before anything changes, so the bar's highlight stays where it was.
    if (m_delegate && !m_delegate->tabBarControllerShouldSelectViewController(this, chosen)) return;
    // Tapping the shown tab again takes a navigation controller back to its first screen.
    if (index == m_selected) {
        if (auto* navigation = dynamic_cast<UINavigationController*>(chosen))
            navigation->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    // Also told when the tab already shown is tapped again.
    if (m_delegate) m_delegate->tabBarControllerDidSelectViewController(this, chosen);
}

void UITabBarController::loadView() {
    Ref<UIView> container = makeContainerView();
    // tabBar() creates the bar if needed, which layoutContainer depends on because it uses m_bar
    // directly.
    container->addSubview(Ref<UIView>(tabBar()));
    setView(container);
    layoutContainer();
    refreshTabBar();
    if (UIViewController* selected = selectedViewController()) {
        // Placed here rather than through show(), which would find the controller already recorded
        // in m_shown and return without placing its view.
        m_shown = Ref<UIViewController>(selected);
        placeInContent(selected->view());
    }
}

void UITabBarController::layoutContainer() {
    if (!isViewLoaded()) return;
    const Rect b = view()->bounds();
    m_bar->setFrame(RectMake(0, b.size.height - UITabBar::kHeight, b.size.width, UITabBar::kHeight));
    // A view shorter than the bar gets an empty content area instead of a negative height.
    m_content->setFrame(RectMake(0, 0, b.size.width, std::max(0.0, b.size.height - UITabBar::kHeight)));
}

void UITabBarController::show(size_t index) {
    Ref<UIViewController> to(index < m_controllers.size() ? m_controllers[index].get() : nullptr);
    // This reference keeps the outgoing controller alive until its transition ends, even when
    // setViewControllers has already dropped it from the list.
    Ref<UIViewController> from = m_shown;
    if (!isViewLoaded() || from == to) {
        m_shown = to;
        return;
    }
    // Children get appearance calls only while this controller is itself on screen. The begin
    // calls come before the old view is removed, and the end calls after m_shown has changed.
    const bool onScreen = view()->window() != nullptr && isAppeared();
    if (to) placeInContent(to->view());
    if (onScreen) {
        if (to) to->beginAppearanceTransition(true, false);
        if (from) from->beginAppearanceTransition(false, false);
    }
    if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
    m_shown = to;
    if (onScreen) {
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
    }
}

}  // namespace tsr
