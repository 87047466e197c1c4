#pragma once
// Tabs of screens. A tab bar controller shows one of its controllers above a tab bar that holds an
// item for each (its tab bar item's picture and title, the controller's title until the item has
// its own); tapping an item shows that controller, with the appearance calls, once the delegate
// agrees. The bar draws in the view's tint like the other bars.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/UIContainerViewController.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class UITabBarItem : public Object {
public:
    UITabBarItem() = default;
    UITabBarItem(Ref<String> title, Ref<UIImage> image, int32_t tag)
        : m_title(std::move(title)), m_image(std::move(image)), m_tag(tag) {}
    String* title() const { return m_title.get(); }
    void setTitle(Ref<String> title) { m_title = std::move(title); }
    UIImage* image() const { return m_image.get(); }
    void setImage(Ref<UIImage> image) { m_image = std::move(image); }
    int32_t tag() const { return m_tag; }
    void setTag(int32_t tag) { m_tag = tag; }
    // A short text in a red oval at the item's top right; none shows nothing.
    String* badgeValue() const { return m_badge.get(); }
    void setBadgeValue(Ref<String> badge) { m_badge = std::move(badge); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    Ref<String> m_title;
    Ref<UIImage> m_image;
    Ref<String> m_badge;
    int32_t m_tag = 0;
    bool m_enabled = true;
};

class UITabBar : public UIView {
public:
    static constexpr double kHeight = 49;
    UITabBar();
    const std::vector<Ref<UITabBarItem>>& items() const { return m_items; }
    // The titles the items show, one per item (an item without a title of its own shows these).
    void setItems(std::vector<Ref<UITabBarItem>> items, std::vector<Ref<String>> shownTitles = {});
    UITabBarItem* selectedItem() const;
    void setSelectedIndex(size_t index);
    // Told with an item's index when a person taps an enabled item.
    void setSelectAction(std::function<void(size_t)> action) { m_selectAction = std::move(action); }
    // The item's area, for hosts and tests.
    Rect rectForItemAtIndex(size_t index) const;
    String* shownTitleAtIndex(size_t index) const;

    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    std::vector<Ref<UITabBarItem>> m_items;
    std::vector<Ref<String>> m_titles;
    size_t m_selected = 0;
    std::function<void(size_t)> m_selectAction;
};

class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelectViewController(UITabBarController*, UIViewController*) { return true; }
    virtual void tabBarControllerDidSelectViewController(UITabBarController*, UIViewController*) {}
};

class UITabBarController : public UIContainerViewController {
public:
    UITabBarController();
    ~UITabBarController() override;

    const std::vector<Ref<UIViewController>>& viewControllers() const { return m_controllers; }
    // The first is selected when the selection was past the new list's end.
    void setViewControllers(std::vector<Ref<UIViewController>> controllers, bool animated = false);
    size_t selectedIndex() const { return m_selected; }
    // Shows the controller at the index (one past the end does nothing); the delegate is not asked,
    // as it is not for a program's own choice.
    void setSelectedIndex(size_t index);
    UIViewController* selectedViewController() const;
    void setSelectedViewController(UIViewController* controller);
    UITabBar* tabBar();
    UITabBarControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UITabBarControllerDelegate* delegate) { m_delegate = delegate; }
    // The tab bar's titles again, after a controller's title or item changed.
    void refreshTabBar();

    void loadView() override;

protected:
    void layoutContainer() override;
    // The chosen tab turns the tabs.
    UIViewController* rotationController() const override { return selectedViewController(); }

private:
    void show(size_t index);
    void tapped(size_t index);

    std::vector<Ref<UIViewController>> m_controllers;
    size_t m_selected = 0;
    UITabBarControllerDelegate* m_delegate = nullptr;
    Ref<UITabBar> m_bar;
};

}  // namespace tsr
