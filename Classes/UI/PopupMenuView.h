#pragma once
// One open sub-menu of the menu toolbar: a black rounded panel above the strip joined by a tab to
// its parent button, its entries in a column of icon-and-label rows or, when the menu is too tall
// for the screen, in one row of icons. A finger on an entry lights it; lifting it there sends the
// entry's action a moment later; any lift closes the popup.
#include "Classes/UI/MenuItem.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class PopupMenuView : public UIView {
public:
    static constexpr int32_t kPopupMenuTag = 1001;
    static constexpr double kEntrySize = 40;
    static constexpr double kActionDelay = 0.2;
    static constexpr double kHideDuration = 0.2;

    explicit PopupMenuView(const Rect& frame);

    // The entry under a point of the popup, or none.
    MenuItem* menuItemFromPoint(Point point) const;
    // Fades out and leaves the strip; the tag goes at once, so the strip counts no popup open.
    void hideMenu();
    bool isHiding() const { return m_hiding; }
    static void drawRoundedRect(graphics::Context* context, const Rect& rect, double strokeWidth,
                                const graphics::Color& stroke, const graphics::Color& fill, double cornerRadius);

    double subMenuBaseYOffset() const { return m_subMenuBaseYOffset; }
    void setSubMenuBaseYOffset(double offset) { m_subMenuBaseYOffset = offset; }
    // Not retained: the strip's menu holds it.
    MenuItem* menuItem() const { return m_menuItem; }
    void setMenuItem(MenuItem* item) { m_menuItem = item; }
    MenuItem* selectedMenuItem() const { return m_selectedMenuItem; }
    void setSelectedMenuItem(MenuItem* item);
    double subMenuWidth() const { return m_subMenuWidth; }
    void setSubMenuWidth(double width) { m_subMenuWidth = width; }
    double tabLeftX() const { return m_tabLeftX; }
    void setTabLeftX(double x) { m_tabLeftX = x; }
    double toolbarHeight() const { return m_toolbarHeight; }
    void setToolbarHeight(double height) { m_toolbarHeight = height; }
    bool horizontalDisplay() const { return m_horizontalDisplay; }
    void setHorizontalDisplay(bool horizontal) { m_horizontalDisplay = horizontal; }
    // The tab's left edge in the popup, as drawing places it.
    double tabLeft() const;

    bool canBecomeFirstResponder() const override { return true; }
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    void followFinger(const UITouchSet& touches);

    double m_subMenuBaseYOffset = 0;
    MenuItem* m_menuItem = nullptr;
    MenuItem* m_selectedMenuItem = nullptr;
    double m_subMenuWidth = 0;
    double m_tabLeftX = 0;
    double m_toolbarHeight = 0;
    bool m_horizontalDisplay = false;
    bool m_hiding = false;
};

}  // namespace tsr
