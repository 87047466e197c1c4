#include "platform/ui/UINavigationController.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

constexpr double kBarMargin = 6;
constexpr double kBarItemGap = 8;
constexpr double kBarItemHeight = 30;
constexpr double kBarItemPadding = 10;
constexpr double kBarBackArrow = 10;
constexpr float kBarTitleSize = 20;
constexpr float kBarItemFontSize = 12;

bool isSpace(const UIBarButtonItem* item) {
    return item->systemItem() == UIBarButtonItem::SystemItemFlexibleSpace ||
           item->systemItem() == UIBarButtonItem::SystemItemFixedSpace;
}

Ref<UIView> makeBarItemView(const Ref<UIBarButtonItem>& item) {
    if (isSpace(item.get())) return nullptr;
    if (item->customView()) return Ref<UIView>(item->customView());
    Ref<UIBarButtonItemView> view = make<UIBarButtonItemView>(item);
    view->setFrame({{0, 0}, view->sizeThatFits({})});
    return view;
}

}  // namespace

// A bar's ground: its tint, lighter at the top, with a dark line at the foot.
void DrawBarGround(graphics::Context* context, const Rect& b, const graphics::Color& tint, bool lineAtTop) {
    context->saveGState();
    const double steps = 4;
    for (int i = 0; i < int(steps); ++i) {
        const double lift = 0.12 * (1 - i / steps);
        context->setFillColor(graphics::Color::rgb(tint.red + (1 - tint.red) * lift,
                                                   tint.green + (1 - tint.green) * lift,
                                                   tint.blue + (1 - tint.blue) * lift, 1));
        context->fillRect(RectMake(b.origin.x, b.origin.y + b.size.height * i / steps, b.size.width,
                                   std::ceil(b.size.height / steps)));
    }
    context->setFillColor(graphics::Color::rgb(tint.red * 0.6, tint.green * 0.6, tint.blue * 0.6, 1));
    context->fillRect(RectMake(b.origin.x, lineAtTop ? b.origin.y : RectGetMaxY(b) - 1, b.size.width, 1));
    context->restoreGState();
}

graphics::Color BarTintOf(const UIView* view) {
    for (const UIView* v = view; v; v = v->superview())
        if (v->tintColor()) return v->tintColor()->color();
    return UIColor::darkTintColor()->color();
}

const char16_t* UIBarButtonSystemItemTitle(UIBarButtonItem::SystemItem item) {
    switch (item) {
        case UIBarButtonItem::SystemItemDone: return u"Done";
        case UIBarButtonItem::SystemItemCancel: return u"Cancel";
        case UIBarButtonItem::SystemItemEdit: return u"Edit";
        case UIBarButtonItem::SystemItemSave: return u"Save";
        case UIBarButtonItem::SystemItemAdd: return u"+";
        case UIBarButtonItem::SystemItemAction: return u"Share";
        case UIBarButtonItem::SystemItemTrash: return u"Delete";
        case UIBarButtonItem::SystemItemRefresh: return u"Refresh";
        default: return nullptr;
    }
}

// --- item views --------------------------------------------------------------------------------

UIBarButtonItemView::UIBarButtonItemView(Ref<UIBarButtonItem> item, bool back) : m_item(std::move(item)), m_back(back) {
    if (m_item->title()) m_title = Ref<String>(m_item->title());
    else if (const char16_t* system = UIBarButtonSystemItemTitle(m_item->systemItem()))
        m_title = String::literal(system);
    setEnabled(m_item->isEnabled());
    setTag(m_item->tag());
    if (!m_back)
        m_item->setChangeObserver([shown = WeakRef<UIBarButtonItemView>(this)] {
            if (UIBarButtonItemView* view = shown.get()) view->itemChanged();
        });
    addTarget(
        [](UIControl* sender, UIEvent*) {
            Ref<UIBarButtonItem> item(static_cast<UIBarButtonItemView*>(sender)->item());
            item->sendAction();
        },
        UIControlEventTouchUpInside);
}

void UIBarButtonItemView::itemChanged() {
    if (m_item->title()) m_title = Ref<String>(m_item->title());
    setEnabled(m_item->isEnabled());
    const Rect was = frame();
    const Size fits = sizeThatFits({});
    if (fits.width != was.size.width) {
        setFrame({was.origin, {fits.width, was.size.height}});
        if (UIView* bar = superview()) bar->setNeedsLayout();
    }
    setNeedsDisplay();
}

void UIBarButtonItemView::setShownTitle(Ref<String> title) {
    m_title = std::move(title);
    setNeedsDisplay();
}

Size UIBarButtonItemView::sizeThatFits(Size) const {
    const Ref<text::TextFont> font = UIBoldSystemFont(kBarItemFontSize);
    const double text = m_title ? text::SizeWithFont(m_title->u16(), font.get()).width : 0;
    double width = std::max(text + 2 * kBarItemPadding, 32.0) + (m_back ? kBarBackArrow : 0);
    if (m_item->width() > 0) width = m_item->width();
    return {float(std::ceil(width)), float(kBarItemHeight)};
}

void UIBarButtonItemView::drawRect(const Rect&, graphics::Context* context) {
    const Rect b = bounds();
    const graphics::Color tint = BarTintOf(this);
    const bool done =
        m_item->style() == UIBarButtonItem::StyleDone || m_item->systemItem() == UIBarButtonItem::SystemItemDone;
    const bool plain = m_item->style() == UIBarButtonItem::StylePlain && !m_back &&
                       m_item->systemItem() == UIBarButtonItem::SystemItemNone;
    context->saveGState();
    if (!plain) {
        // A bordered item: a rounded box a shade off the bar, the back button with a point at its left.
        const double lift = done ? 0.35 : 0.18;
        graphics::Color fill =
            graphics::Color::rgb(tint.red + (1 - tint.red) * lift, tint.green + (1 - tint.green) * lift,
                                 tint.blue + (1 - tint.blue) * lift, 1);
        if (isHighlighted()) fill = graphics::Color::rgb(tint.red * 0.7, tint.green * 0.7, tint.blue * 0.7, 1);
        context->beginPath();
        const Rect box = RectInset(b, 0.5, 0.5);
        if (m_back) {
            const double x0 = box.origin.x, y0 = box.origin.y, x1 = RectGetMaxX(box), y1 = RectGetMaxY(box);
            const double r = 5;
            context->moveToPoint(x0, RectGetMidY(box));
            context->addLineToPoint(x0 + kBarBackArrow, y0);
            context->addLineToPoint(x1 - r, y0);
            context->addArc(x1 - r, y0 + r, r, 1.5 * M_PI, 2 * M_PI, false);
            context->addLineToPoint(x1, y1 - r);
            context->addArc(x1 - r, y1 - r, r, 0, 0.5 * M_PI, false);
            context->addLineToPoint(x0 + kBarBackArrow, y1);
            context->closePath();
        } else {
            AddLayerShape(context, box, 5);
        }
        context->setFillColor(fill);
        context->fillPath();
    }
    if (m_title) {
        const Ref<text::TextFont> font = UIBoldSystemFont(kBarItemFontSize);
        const double width = text::SizeWithFont(m_title->u16(), font.get()).width;
        const double left = m_back ? kBarBackArrow : 0;
        graphics::Color ink = graphics::Color::whiteColor();
        if (!isEnabled()) ink.alpha = 0.4;
        context->setFillColor(ink);
        text::DrawStringAtPoint(
            context, m_title->u16(), font.get(),
            {float(left + (b.size.width - left - width) / 2), float((b.size.height - font->lineHeight()) / 2)});
    }
    context->restoreGState();
}

// --- the navigation bar ------------------------------------------------------------------------

UINavigationBar::UINavigationBar() {
    setFrame(RectMake(0, 0, 320, kHeight));
    m_titleLabel = make<UILabel>();
    m_titleLabel->setFont(UIBoldSystemFont(kBarTitleSize));
    m_titleLabel->setTextColor(UIColor::whiteColor());
    m_titleLabel->setTextAlignment(UILabel::TextAlignment::Center);
    m_titleLabel->setAdjustsFontSizeToFitWidth(true);
    m_titleLabel->setMinimumFontSize(12);
    addSubview(m_titleLabel);
}

UINavigationBar::~UINavigationBar() {
    for (const Ref<UINavigationItem>& item : m_items) item->clearChangeObserver(this);
}

void UINavigationBar::setItems(std::vector<Ref<UINavigationItem>> items) {
    for (const Ref<UINavigationItem>& item : m_items) item->clearChangeObserver(this);
    m_items = std::move(items);
    // The top item shows its title and buttons, the one below names the back button.
    // Rebuilt at the next layout, not at once: a button's own action may change its item, and
    // several changes in a row are one rebuild.
    for (const Ref<UINavigationItem>& item : m_items)
        item->setChangeObserver(this, [this] {
            m_itemsChanged = true;
            setNeedsLayout();
        });
    refresh();
}

std::vector<UIView*> UINavigationBar::itemViews() const {
    std::vector<UIView*> views;
    if (m_backButton) views.push_back(m_backButton.get());
    for (const Ref<UIView>& v : m_left) views.push_back(v.get());
    for (const Ref<UIView>& v : m_right) views.push_back(v.get());
    return views;
}

void UINavigationBar::refresh() {
    m_itemsChanged = false;
    for (const Ref<UIView>& v : m_left) v->removeFromSuperview();
    for (const Ref<UIView>& v : m_right) v->removeFromSuperview();
    if (m_backButton) m_backButton->removeFromSuperview();
    if (m_titleView) m_titleView->removeFromSuperview();
    m_left.clear();
    m_right.clear();
    m_backButton = nullptr;
    m_titleView = nullptr;
    UINavigationItem* top = topItem();
    if (top) {
        for (const Ref<UIBarButtonItem>& item : top->leftBarButtonItems())
            if (Ref<UIView> view = makeBarItemView(item)) m_left.push_back(view);
        for (const Ref<UIBarButtonItem>& item : top->rightBarButtonItems())
            if (Ref<UIView> view = makeBarItemView(item)) m_right.push_back(view);
        UINavigationItem* below = backItem();
        if (below && m_left.empty() && !top->hidesBackButton()) {
            // The item below names the back button: its own back item, its title, or "Back".
            Ref<UIBarButtonItem> back(below->backBarButtonItem());
            if (!back)
                back = make<UIBarButtonItem>(below->title() ? Ref<String>(below->title()) : String::literal(u"Back"),
                                             UIBarButtonItem::StyleBordered, nullptr);
            m_backButton = make<UIBarButtonItemView>(back, true);
            if (!back->title()) m_backButton->setShownTitle(String::literal(u"Back"));
            m_backButton->addTarget(
                [this](UIControl*, UIEvent*) {
                    if (m_backAction) {
                        const std::function<void()> action = m_backAction;
                        action();
                    }
                },
                UIControlEventTouchUpInside);
            m_backButton->setFrame({{0, 0}, m_backButton->sizeThatFits({})});
            addSubview(m_backButton);
        }
        for (const Ref<UIView>& v : m_left) addSubview(v);
        for (const Ref<UIView>& v : m_right) addSubview(v);
        if (top->titleView()) {
            m_titleView = Ref<UIView>(top->titleView());
            addSubview(m_titleView);
        }
        m_titleLabel->setText(top->titleView() ? nullptr : Ref<String>(top->title()));
    } else {
        m_titleLabel->setText(nullptr);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void UINavigationBar::layoutSubviews() {
    if (m_itemsChanged) refresh();
    const Rect b = bounds();
    double left = kBarMargin, right = b.size.width - kBarMargin;
    auto place = [&](UIView* view, bool fromLeft) {
        const Size s = view->bounds().size;
        const double y = (b.size.height - s.height) / 2;
        if (fromLeft) {
            view->setFrame(RectMake(left, y, s.width, s.height));
            left += s.width + kBarItemGap;
        } else {
            view->setFrame(RectMake(right - s.width, y, s.width, s.height));
            right -= s.width + kBarItemGap;
        }
    };
    if (m_backButton) place(m_backButton.get(), true);
    for (const Ref<UIView>& v : m_left) place(v.get(), true);
    for (const Ref<UIView>& v : m_right) place(v.get(), false);
    // The title in the middle of the bar where it fits, else in the middle of the room left.
    const double room = std::max(0.0, right - left);
    if (m_titleView) {
        const Size s = m_titleView->bounds().size;
        const double w = std::min<double>(s.width, room);
        double x = (b.size.width - w) / 2;
        x = std::clamp(x, left, std::max(left, right - w));
        m_titleView->setFrame(RectMake(x, (b.size.height - s.height) / 2, w, s.height));
    }
    const double wanted = m_titleLabel->sizeThatFits({0, 0}).width;
    const double w = std::min(wanted, room);
    double x = (b.size.width - w) / 2;
    x = std::clamp(x, left, std::max(left, right - w));
    m_titleLabel->setFrame(RectMake(x, 0, w, b.size.height));
}

void UINavigationBar::drawRect(const Rect&, graphics::Context* context) {
    DrawBarGround(context, bounds(), BarTintOf(this), false);
}

// --- the toolbar -------------------------------------------------------------------------------

UIToolbar::UIToolbar() { setFrame(RectMake(0, 0, 320, kHeight)); }

void UIToolbar::setItems(std::vector<Ref<UIBarButtonItem>> items, bool) {
    for (const Ref<UIView>& v : m_views)
        if (v) v->removeFromSuperview();
    m_items = std::move(items);
    m_views.clear();
    for (const Ref<UIBarButtonItem>& item : m_items) {
        Ref<UIView> view = makeBarItemView(item);
        if (view) addSubview(view);
        m_views.push_back(std::move(view));
    }
    setNeedsLayout();
}

std::vector<UIView*> UIToolbar::itemViews() const {
    std::vector<UIView*> views;
    for (const Ref<UIView>& v : m_views)
        if (v) views.push_back(v.get());
    return views;
}

void UIToolbar::layoutSubviews() {
    const Rect b = bounds();
    // What the items and fixed spaces take; flexible spaces share the rest evenly.
    double used = 2 * kBarMargin;
    int flexible = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const UIBarButtonItem* item = m_items[i].get();
        if (item->systemItem() == UIBarButtonItem::SystemItemFlexibleSpace) ++flexible;
        else if (item->systemItem() == UIBarButtonItem::SystemItemFixedSpace) used += item->width();
        else if (m_views[i]) used += m_views[i]->bounds().size.width;
        if (i > 0) used += kBarItemGap;
    }
    const double share = flexible > 0 ? std::max(0.0, b.size.width - used) / flexible : 0;
    double x = kBarMargin;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0) x += kBarItemGap;
        const UIBarButtonItem* item = m_items[i].get();
        if (item->systemItem() == UIBarButtonItem::SystemItemFlexibleSpace) {
            x += share;
        } else if (item->systemItem() == UIBarButtonItem::SystemItemFixedSpace) {
            x += item->width();
        } else if (UIView* view = m_views[i].get()) {
            const Size s = view->bounds().size;
            view->setFrame(RectMake(x, (b.size.height - s.height) / 2, s.width, s.height));
            x += s.width;
        }
    }
}

void UIToolbar::drawRect(const Rect&, graphics::Context* context) {
    DrawBarGround(context, bounds(), BarTintOf(this), true);
}

// --- the controller ----------------------------------------------------------------------------

UINavigationController::UINavigationController(Ref<UIViewController> root) {
    if (root) {
        root->m_navigationController = this;
        m_stack.push_back(std::move(root));
    }
}

UINavigationController::~UINavigationController() {
    for (const Ref<UIViewController>& controller : m_stack) controller->m_navigationController = nullptr;
}

UIViewController* UINavigationController::visibleViewController() const {
    UIViewController* top = topViewController();
    return top && top->presentedViewController() ? top->presentedViewController() : top;
}

void UINavigationController::loadView() {
    Ref<UIView> container = makeContainerView();
    container->addSubview(Ref<UIView>(navigationBar()));
    m_bar->setHidden(m_barHidden);
    container->addSubview(Ref<UIView>(toolbar()));
    m_toolbar->setHidden(m_toolbarHidden);
    setView(container);
    layoutContainer();
    if (UIViewController* top = topViewController()) {
        m_shown = Ref<UIViewController>(top);
        placeInContent(top->view());
    }
    refreshBars();
}

UINavigationBar* UINavigationController::navigationBar() {
    if (!m_bar) {
        m_bar = make<UINavigationBar>();
        m_bar->setBackAction([this] { popViewControllerAnimated(true); });
    }
    return m_bar.get();
}

UIToolbar* UINavigationController::toolbar() {
    if (!m_toolbar) m_toolbar = make<UIToolbar>();
    return m_toolbar.get();
}

void UINavigationController::layoutContainer() {
    if (!isViewLoaded()) return;
    const Rect b = view()->bounds();
    const double top = m_barHidden ? 0 : UINavigationBar::kHeight;
    const double bottom = m_toolbarHidden ? 0 : UIToolbar::kHeight;
    m_bar->setFrame(RectMake(0, 0, b.size.width, UINavigationBar::kHeight));
    m_toolbar->setFrame(RectMake(0, b.size.height - UIToolbar::kHeight, b.size.width, UIToolbar::kHeight));
    m_content->setFrame(RectMake(0, top, b.size.width, std::max(0.0, b.size.height - top - bottom)));
}

void UINavigationController::refreshBars() {
    std::vector<Ref<UINavigationItem>> items;
    for (const Ref<UIViewController>& c : m_stack) items.push_back(Ref<UINavigationItem>(c->navigationItem()));
    navigationBar()->setItems(std::move(items));
    UIViewController* top = topViewController();
    toolbar()->setItems(top ? top->toolbarItems() : std::vector<Ref<UIBarButtonItem>>{});
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool) {
    m_barHidden = hidden;
    if (m_bar) m_bar->setHidden(hidden);
    layoutContainer();
}

void UINavigationController::setToolbarHidden(bool hidden, bool) {
    m_toolbarHidden = hidden;
    if (m_toolbar) m_toolbar->setHidden(hidden);
    layoutContainer();
}

void UINavigationController::transition(Ref<UIViewController> from, bool forward, bool animated) {
    Ref<UINavigationController> self(this);
    Ref<UIViewController> to(topViewController());
    refreshBars();
    if (m_delegate && to) m_delegate->navigationControllerWillShowViewController(this, to.get(), animated);
    if (!isViewLoaded() || from == to) {
        m_shown = to;
        if (m_delegate && to) m_delegate->navigationControllerDidShowViewController(this, to.get(), animated);
        return;
    }
    const Rect area = m_content->bounds();
    UIView* incoming = to ? to->view() : nullptr;
    placeInContent(incoming);
    const bool onScreen = view()->window() != nullptr && isAppeared();
    if (to) to->beginAppearanceTransition(true, animated);
    if (from) from->beginAppearanceTransition(false, animated);
    m_shown = to;
    auto finish = [self, from, to, animated] {
        if (from && from->isViewLoaded() && from != self->m_shown) from->view()->removeFromSuperview();
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
        self->m_transitioning = false;
        if (self->m_delegate && to)
            self->m_delegate->navigationControllerDidShowViewController(self.get(), to.get(), animated);
    };
    if (!(animated && onScreen && UIView::areAnimationsEnabled()) || !incoming) {
        finish();
        return;
    }
    // The new screen slides in from the right (or the old one out to it) over the one below.
    m_transitioning = true;
    UIView* outgoing = from && from->isViewLoaded() ? from->view() : nullptr;
    const double w = area.size.width;
    if (forward) {
        incoming->setFrame(RectMake(w, 0, w, area.size.height));
    } else {
        incoming->setFrame(RectMake(-w / 3, 0, w, area.size.height));
        if (outgoing) m_content->bringSubviewToFront(outgoing);
    }
    UIView::animateWithDuration(
        kTransitionDuration,
        [&] {
            incoming->setFrame(area);
            if (outgoing) outgoing->setFrame(RectMake(forward ? -w / 3 : w, 0, w, area.size.height));
        },
        [finish](bool) { finish(); });
}

void UINavigationController::pushViewControllerAnimated(Ref<UIViewController> controller, bool animated) {
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end()) return;
    Ref<UIViewController> from = m_shown ? m_shown : Ref<UIViewController>(topViewController());
    controller->m_navigationController = this;
    m_stack.push_back(std::move(controller));
    transition(std::move(from), true, animated);
}

Ref<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    if (m_stack.size() < 2) return nullptr;
    Ref<UIViewController> top = std::move(m_stack.back());
    m_stack.pop_back();
    top->m_navigationController = nullptr;
    transition(top, false, animated);
    return top;
}

std::vector<Ref<UIViewController>> UINavigationController::popToViewController(UIViewController* controller,
                                                                               bool animated) {
    std::vector<Ref<UIViewController>> popped;
    auto it = std::find_if(m_stack.begin(), m_stack.end(),
                           [&](const Ref<UIViewController>& c) { return c.get() == controller; });
    if (it == m_stack.end() || it + 1 == m_stack.end()) return popped;
    Ref<UIViewController> from(topViewController());
    popped.assign(it + 1, m_stack.end());
    m_stack.erase(it + 1, m_stack.end());
    for (const Ref<UIViewController>& c : popped) c->m_navigationController = nullptr;
    transition(std::move(from), false, animated);
    return popped;
}

std::vector<Ref<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
    if (m_stack.empty()) return {};
    return popToViewController(m_stack.front().get(), animated);
}

void UINavigationController::setViewControllers(std::vector<Ref<UIViewController>> controllers, bool animated) {
    Ref<UIViewController> from(topViewController());
    for (const Ref<UIViewController>& c : m_stack) c->m_navigationController = nullptr;
    m_stack.clear();
    for (Ref<UIViewController>& c : controllers) {
        if (!c || std::find(m_stack.begin(), m_stack.end(), c) != m_stack.end()) continue;
        c->m_navigationController = this;
        m_stack.push_back(std::move(c));
    }
    transition(std::move(from), true, animated);
}

void UINavigationController::loadAndPushViewController(Ref<UIViewController> controller, bool animated) {
    if (!controller) return;
    const bool wasLoaded = controller->isViewLoaded();
    UIViewController* pushed = controller.get();
    pushViewControllerAnimated(std::move(controller), animated);
    if (animated && !wasLoaded) pushed->view();
}

}  // namespace tsr
