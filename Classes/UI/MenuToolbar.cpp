#include "Classes/UI/MenuToolbar.h"

#include <cmath>

#include "Classes/UI/PopupMenuView.h"
#include "platform/text/TextDrawing.h"

namespace tsr {

namespace {

constexpr double kSubMenuLabelFontSize = 14;
constexpr double kPopupOpeningScale = 0.05;
constexpr double kPopupOpeningDuration = 0.1;

double menuImageWidth(const MenuItem* item) {
    const UIImage* image = item->menuImage();
    return image ? std::trunc(image->size().width) : 0;
}

}  // namespace

MenuToolbar::~MenuToolbar() {
    // The parents' actions name this strip: they must not outlive it in someone else's hands.
    for (const Ref<UIBarButtonItem>& item : m_itemsToAdd)
        if (auto* menuItem = cast<MenuItem>(item.get()); menuItem && menuItem->isParent()) menuItem->setAction(nullptr);
}

void MenuToolbar::startMenuDefinition() {
    for (const Ref<UIBarButtonItem>& item : m_itemsToAdd)
        if (auto* menuItem = cast<MenuItem>(item.get()); menuItem && menuItem->isParent()) menuItem->setAction(nullptr);
    m_itemsToAdd.clear();
}

void MenuToolbar::addMenuItem(Ref<UIBarButtonItem> item, MenuItem* parent) {
    if (!item) return;
    auto* menuItem = cast<MenuItem>(item.get());
    if (menuItem) menuItem->setWidth(5.0 * m_menuItemSpacing);
    if (parent) {
        if (menuItem) parent->addSubItem(Ref<MenuItem>(menuItem));
        return;
    }
    if (menuItem && !menuItem->subItems().empty()) {
        // A parent's tap opens its popup; one that gets its sub-items later keeps its own action.
        menuItem->setAction([this, menuItem] { showSubMenuForItem(menuItem); });
    }
    m_itemsToAdd.push_back(std::move(item));
}

void MenuToolbar::addMenuItems(const std::vector<Ref<UIBarButtonItem>>& items, MenuItem* parent) {
    for (const Ref<UIBarButtonItem>& item : items) addMenuItem(item, parent);
}

void MenuToolbar::endMenuDefinition() { setItems(m_itemsToAdd); }

void MenuToolbar::setOrientation(int32_t orientation) {
    m_menuItemSpacing = (orientation == 3 || orientation == 4) ? kLandscapeMenuItemSpacing : kDefaultMenuItemSpacing;
    m_eOrientation = orientation;
    setNeedsLayout();
}

int32_t MenuToolbar::GetMenuItemX(const UIBarButtonItem* wanted) const {
    const bool landscape = m_eOrientation == 3 || m_eOrientation == 4;
    int32_t k = 0;
    double x = 0;
    for (const Ref<UIBarButtonItem>& item : m_itemsToAdd) {
        auto* menuItem = cast<MenuItem>(item.get());
        if (!menuItem) continue;
        if (k % kMenuItemsPerGroup == 0) x = std::trunc(menuItem->width() * 0.5 - 5) + (landscape ? 3 : 0);
        if (menuItem == wanted) return int32_t(x);
        x = std::trunc(x + std::max(menuItem->width(), menuImageWidth(menuItem)) + 10);
        ++k;
    }
    return int32_t(x);
}

int32_t MenuToolbar::maxSubMenuHeight() const {
    int32_t tallest = 0;
    for (const Ref<UIBarButtonItem>& item : m_itemsToAdd)
        if (auto* menuItem = cast<MenuItem>(item.get()))
            tallest = std::max(tallest, int32_t(menuItem->subItems().size()) * 40 + 10);
    return tallest;
}

int32_t MenuToolbar::subMenuWidth(const MenuItem* parent, bool horizontal) const {
    if (!parent) return 0;
    if (horizontal) return int32_t(parent->subItems().size()) * 40 + 20;
    const Ref<text::TextFont> font = UISystemFont(kSubMenuLabelFontSize);
    double widest = 0;
    for (const Ref<MenuItem>& entry : parent->subItems()) {
        const double label = entry->label() ? text::SizeWithFont(entry->label()->view(), font.get()).width : 0;
        widest = std::max(widest, std::trunc(menuImageWidth(entry.get()) + 30 + label));
    }
    return int32_t(widest);
}

PopupMenuView* MenuToolbar::openPopup() const {
    UIView* root = window() ? static_cast<UIView*>(window()) : const_cast<MenuToolbar*>(this);
    return cast<PopupMenuView>(root->viewWithTag(PopupMenuView::kPopupMenuTag));
}

void MenuToolbar::showSubMenuForItem(MenuItem* parent) {
    if (!parent || !parent->isParent()) return;
    if (PopupMenuView* open = openPopup()) {
        // A tap on any parent while a sub-menu is open only closes it.
        open->hideMenu();
        return;
    }
    const bool horizontal = maxSubMenuHeight() > m_viewRect.size.height;
    int32_t w = subMenuWidth(parent, horizontal);
    const int32_t n = int32_t(parent->subItems().size());
    const int32_t x = GetMenuItemX(parent);
    int32_t h = horizontal ? 40 : n * 40 + 10;
    const double stripHeight = frame().size.height;
    const double base = stripHeight + 10;
    const int32_t areaWidth = int32_t(std::trunc(m_viewRect.size.width));
    const int32_t areaHeight = int32_t(std::trunc(m_viewRect.size.height));

    int32_t left = x - (w - 40) / 2;
    if (left < 0) left = 0;
    if (left + w > areaWidth) left -= left + w - areaWidth;
    // A menu wider than the area is cut to it rather than drawn past the window's edge, and one
    // taller than the area (only a row of icons in an area under 50 points) likewise.
    if (left < 0 || w > areaWidth) {
        left = 0;
        w = std::max(0, areaWidth);
    }
    if (h + 10 > areaHeight && areaHeight >= 10) h = areaHeight - 10;

    Ref<PopupMenuView> popup = make<PopupMenuView>(RectMake(left, -h - 10, w, h + base));
    popup->setSubMenuBaseYOffset(base);
    popup->setToolbarHeight(stripHeight);
    popup->setSubMenuWidth(w);
    popup->setTabLeftX(x);
    popup->setHorizontalDisplay(horizontal);
    popup->setTag(PopupMenuView::kPopupMenuTag);
    addSubview(popup);
    popup->setMenuItem(parent);
    popup->setTransform(graphics::Transform::scaling(kPopupOpeningScale, kPopupOpeningScale));
    UIView::animateWithDuration(kPopupOpeningDuration, [popup] { popup->setTransform(graphics::Transform{}); });
}

void MenuToolbar::hideSubMenu() {
    if (PopupMenuView* open = openPopup()) open->hideMenu();
}

void MenuToolbar::toolbarBeganScrolling() { hideSubMenu(); }

UIView* MenuToolbar::hitTest(Point point, UIEvent* event) {
    for (const Ref<UIView>& child : subviews()) {
        auto* popup = cast<PopupMenuView>(child.get());
        if (!popup || popup->isHidden() || popup->isHiding()) continue;
        const Rect f = popup->frame();
        if (point.x >= f.origin.x && point.y >= f.origin.y && point.x < f.origin.x + f.size.width &&
            point.y < f.origin.y + f.size.height)
            return popup;
    }
    return SlidingToolbar::hitTest(point, event);
}

}  // namespace tsr
