#pragma once
// The editors' main toolbar: a paged strip whose buttons are menu items. An item with sub-items
// opens a popup menu that rises from it above the strip; any other item acts directly. The
// editors define the menu in one pass (start, add the top-level items, end) and run it again
// whenever their buttons or the spacing change.
#include <cstdint>
#include <vector>

#include "Classes/UI/MenuItem.h"
#include "Classes/UI/SlidingToolbar.h"

namespace tsr {

class PopupMenuView;

class MenuToolbar : public SlidingToolbar {
public:
    static constexpr int32_t kDefaultMenuItemSpacing = 10;
    static constexpr int32_t kLandscapeMenuItemSpacing = 16;
    // Items of a group share one start for the popups' tabs (the count of buttons a page shows).
    static constexpr int32_t kMenuItemsPerGroup = 5;

    explicit MenuToolbar(const Rect& frame) : MenuToolbar(frame, kDefaultNumberOfPages) {}
    ~MenuToolbar() override;

    // ---- the menu definition
    void startMenuDefinition();
    void addMenuItem(Ref<UIBarButtonItem> item, MenuItem* parent = nullptr);
    void addMenuItems(const std::vector<Ref<UIBarButtonItem>>& items, MenuItem* parent = nullptr);
    void endMenuDefinition();
    const std::vector<Ref<UIBarButtonItem>>& itemsToAdd() const { return m_itemsToAdd; }

    void setOrientation(int32_t orientation);
    int32_t orientation() const { return m_eOrientation; }
    const Rect& viewRect() const { return m_viewRect; }
    void setViewRect(const Rect& rect) { m_viewRect = rect; }
    int32_t menuItemSpacing() const { return m_menuItemSpacing; }
    void setMenuItemSpacing(int32_t spacing) { m_menuItemSpacing = spacing; }

    // Opens the parent's popup, or closes the one open; the action every parent receives.
    void showSubMenuForItem(MenuItem* parent);
    void hideSubMenu();
    // The open popup in the strip's window, or none.
    PopupMenuView* openPopup() const;
    int32_t GetMenuItemX(const UIBarButtonItem* item) const;
    int32_t maxSubMenuHeight() const;
    int32_t subMenuWidth(const MenuItem* parent, bool horizontal) const;

    void toolbarBeganScrolling() override;
    // The popup reaches above the strip's bounds and still takes its touches.
    UIView* hitTest(Point point, UIEvent* event) override;

protected:
    MenuToolbar(const Rect& frame, int32_t numberOfPages) : SlidingToolbar(frame, numberOfPages) {}

private:
    std::vector<Ref<UIBarButtonItem>> m_itemsToAdd;
    Rect m_viewRect;
    int32_t m_menuItemSpacing = kDefaultMenuItemSpacing;
    int32_t m_eOrientation = 1;
};

// The editors' toolbars, which differ only in their page counts.
class SpreadsheetToolbar : public MenuToolbar {
public:
    explicit SpreadsheetToolbar(const Rect& frame) : MenuToolbar(frame, 2) {}
    int32_t numberOfPages() const override { return 2; }
};

class PenwickToolbar : public MenuToolbar {
public:
    explicit PenwickToolbar(const Rect& frame) : MenuToolbar(frame, 2) {}
    int32_t numberOfPages() const override { return 2; }
};

class PresentationToolbar : public MenuToolbar {
public:
    explicit PresentationToolbar(const Rect& frame) : MenuToolbar(frame, 1) {}
    int32_t numberOfPages() const override { return 1; }
};

}  // namespace tsr
