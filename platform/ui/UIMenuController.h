#pragma once
// The shared edit menu: a strip of commands over, under or beside a target rectangle in a view (its
// arrow pointing as asked, or down at the target where there is room above it, else up), the
// standard ones (Cut, Copy, Paste, Select, Select All, Delete) and the custom items set on it,
// each shown only when the first responder's canPerformAction answers yes for it. A tap on an
// item hides the menu and sends its action along the first responder's chain; a tap elsewhere
// hides it.
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

namespace tsr {

// Posted, with no object and no user info, when a shown menu is hidden.
extern const char16_t* const UIMenuControllerDidHideMenuNotification;

class UIMenuItem : public Object {
public:
    UIMenuItem(Ref<String> title, std::string action) : m_title(std::move(title)), m_action(std::move(action)) {}
    String* title() const { return m_title.get(); }
    const std::string& action() const { return m_action; }

private:
    Ref<String> m_title;
    std::string m_action;
};

class UIMenuController : public Object {
public:
    enum class ArrowDirection : uint8_t { Default, Up, Down, Left, Right };
    static UIMenuController* sharedMenuController();

    const std::vector<Ref<UIMenuItem>>& menuItems() const { return m_items; }
    void setMenuItems(std::vector<Ref<UIMenuItem>> items) { m_items = std::move(items); }
    // The rectangle (in the view's coordinates) the menu points at.
    void setTargetRect(const Rect& rect, UIView* view);
    ArrowDirection arrowDirection() const { return m_arrow; }
    void setArrowDirection(ArrowDirection direction) { m_arrow = direction; }
    bool isMenuVisible() const { return m_visible; }
    // Shown, it asks the first responder about each item; nothing shows when it answers no to all
    // or there is no target. Hidden animated, the strip fades out over a fifth of a second (the
    // menu no longer visible from the start); hidden at once, it leaves the window now.
    void setMenuVisible(bool visible, bool animated = false);
    // Asks again which items the first responder can perform (while shown).
    void update();
    // In window coordinates; empty while hidden.
    Rect menuFrame() const;
    // The actions shown, in order, and their buttons.
    std::vector<std::string> shownActions() const;
    std::vector<UIView*> itemViews() const;

private:
    void build();
    void hide(bool animated = false);

    std::vector<Ref<UIMenuItem>> m_items;
    Ref<UIMenuItem> m_standard[6];
    Rect m_target;
    WeakRef<UIView> m_targetView;
    Ref<UIView> m_menu;
    Ref<UIView> m_backdrop;
    std::vector<std::string> m_shown;
    ArrowDirection m_arrow = ArrowDirection::Default;
    bool m_visible = false;
};

}  // namespace tsr
