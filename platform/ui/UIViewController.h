#pragma once
// View controllers: each owns a view it makes on first use (loadView, then viewDidLoad), hears
// when the view comes onto the screen and leaves it, answers which orientations it supports and
// follows a rotation, presents another controller over itself and dismisses it, and offers the
// items a navigation bar and a toolbar show for it (drawn by the controls layer).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/String.h"
#include "platform/ui/UIView.h"

namespace tsr {

class UINavigationController;
class UITabBarController;
class UITabBarItem;

// The platform's values: portrait 1, upside down 2, landscape with the home button right 3,
// left 4.
enum class UIInterfaceOrientation : uint8_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4
};
inline bool UIInterfaceOrientationIsLandscape(UIInterfaceOrientation o) {
    return o == UIInterfaceOrientation::LandscapeLeft || o == UIInterfaceOrientation::LandscapeRight;
}

class UIBarButtonItem : public Object {
public:
    enum Style : uint8_t { StylePlain = 0, StyleBordered = 1, StyleDone = 2 };
    enum SystemItem : uint8_t {
        SystemItemNone,
        SystemItemDone,
        SystemItemCancel,
        SystemItemEdit,
        SystemItemSave,
        SystemItemAdd,
        SystemItemFlexibleSpace,
        SystemItemFixedSpace,
        SystemItemAction,
        SystemItemTrash,
        SystemItemRefresh,
    };
    UIBarButtonItem(Ref<String> title, Style style, std::function<void()> action)
        : m_title(std::move(title)), m_style(style), m_action(std::move(action)) {}
    UIBarButtonItem(SystemItem item, std::function<void()> action) : m_systemItem(item), m_action(std::move(action)) {}
    explicit UIBarButtonItem(Ref<UIView> customView) : m_customView(std::move(customView)) {}
    String* title() const { return m_title.get(); }
    void setTitle(Ref<String> title) {
        m_title = std::move(title);
        changed();
    }
    Style style() const { return m_style; }
    void setStyle(Style style) {
        m_style = style;
        changed();
    }
    SystemItem systemItem() const { return m_systemItem; }
    UIView* customView() const { return m_customView.get(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) {
        if (enabled == m_enabled) return;
        m_enabled = enabled;
        changed();
    }
    int32_t tag() const { return m_tag; }
    void setTag(int32_t tag) { m_tag = tag; }
    // Told when the title, style or enabled state changes: the button that shows the item.
    void setChangeObserver(std::function<void()> observer) { m_changeObserver = std::move(observer); }
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // The colour the item's button draws in (none: the bar's), and its pictures: the button shows
    // the picture (a UIImage) in its ink, and the title beside it where the item has both.
    UIColor* tintColor() const { return m_tintColor.get(); }
    void setTintColor(Ref<UIColor> color) {
        m_tintColor = std::move(color);
        changed();
    }
    Object* image() const { return m_image.get(); }
    void setImage(Ref<Object> image) {
        m_image = std::move(image);
        changed();
    }
    Object* landscapeImagePhone() const { return m_landscapeImagePhone.get(); }
    void setLandscapeImagePhone(Ref<Object> image) { m_landscapeImagePhone = std::move(image); }
    // What a tap does: a disabled item, or one without an action, does nothing (false).
    bool sendAction();

private:
    void changed() {
        if (m_changeObserver) m_changeObserver();
    }
    Ref<String> m_title;
    Style m_style = StylePlain;
    SystemItem m_systemItem = SystemItemNone;
    Ref<UIView> m_customView;
    Ref<UIColor> m_tintColor;
    Ref<Object> m_image;
    Ref<Object> m_landscapeImagePhone;
    std::function<void()> m_action;
    std::function<void()> m_changeObserver;
    bool m_enabled = true;
    int32_t m_tag = 0;
    double m_width = 0;
};

class UINavigationItem : public Object {
public:
    String* title() const { return m_title.get(); }
    void setTitle(Ref<String> title) {
        m_title = std::move(title);
        changed();
    }
    UIView* titleView() const { return m_titleView.get(); }
    void setTitleView(Ref<UIView> view) {
        m_titleView = std::move(view);
        changed();
    }
    String* prompt() const { return m_prompt.get(); }
    void setPrompt(Ref<String> prompt) { m_prompt = std::move(prompt); }
    UIBarButtonItem* leftBarButtonItem() const { return m_left.empty() ? nullptr : m_left.front().get(); }
    void setLeftBarButtonItem(Ref<UIBarButtonItem> item);
    UIBarButtonItem* rightBarButtonItem() const { return m_right.empty() ? nullptr : m_right.front().get(); }
    void setRightBarButtonItem(Ref<UIBarButtonItem> item);
    const std::vector<Ref<UIBarButtonItem>>& leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(std::vector<Ref<UIBarButtonItem>> items) {
        m_left = std::move(items);
        changed();
    }
    const std::vector<Ref<UIBarButtonItem>>& rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(std::vector<Ref<UIBarButtonItem>> items) {
        m_right = std::move(items);
        changed();
    }
    UIBarButtonItem* backBarButtonItem() const { return m_back.get(); }
    void setBackBarButtonItem(Ref<UIBarButtonItem> item) {
        m_back = std::move(item);
        changed();
    }
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides) {
        m_hidesBackButton = hides;
        changed();
    }
    // Told when the title, title view, buttons or back button change: the bar that shows the item,
    // so that buttons a screen sets while its view loads, or later, appear at once. One observer
    // at a time, known by its owner so that a bar letting go clears only its own.
    void setChangeObserver(const void* owner, std::function<void()> observer) {
        m_observerOwner = owner;
        m_changeObserver = std::move(observer);
    }
    void clearChangeObserver(const void* owner) {
        if (m_observerOwner != owner) return;
        m_observerOwner = nullptr;
        m_changeObserver = nullptr;
    }

private:
    void changed() {
        if (m_changeObserver) m_changeObserver();
    }
    Ref<String> m_title;
    Ref<UIView> m_titleView;
    Ref<String> m_prompt;
    std::vector<Ref<UIBarButtonItem>> m_left;
    std::vector<Ref<UIBarButtonItem>> m_right;
    Ref<UIBarButtonItem> m_back;
    bool m_hidesBackButton = false;
    const void* m_observerOwner = nullptr;
    std::function<void()> m_changeObserver;
};

class UIViewController : public UIResponder {
public:
    enum class ModalPresentationStyle : uint8_t { FullScreen, PageSheet, FormSheet, CurrentContext };

    UIViewController();
    ~UIViewController() override;

    // The title, shown by the navigation item too.
    String* title() const { return m_title.get(); }
    virtual void setTitle(Ref<String> title);

    // Loads the view on first use (loadView, then viewDidLoad).
    UIView* view();
    bool isViewLoaded() const { return m_view != nullptr; }
    virtual void loadView();
    virtual void viewDidLoad() {}
    // Told after a memory warning released the view.
    virtual void viewDidUnload() {}

    // Appearance: told around the view's coming onto the screen and leaving it.
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // For containers and windows: the calls in pairs, each told once per appearance.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isAppeared() const { return m_appearance == Appearance::Appeared; }

    // Rotation. By default only portrait.
    virtual bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation);
    virtual void willRotateToInterfaceOrientation(UIInterfaceOrientation, double) {}
    virtual void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation, double) {}
    virtual void didRotateFromInterfaceOrientation(UIInterfaceOrientation) {}
    UIInterfaceOrientation interfaceOrientation() const { return m_orientation; }
    // For the window.
    void setInterfaceOrientation(UIInterfaceOrientation orientation) { m_orientation = orientation; }

    // Modal presentation: the presented controller's view covers the presenting one's window
    // (a form sheet is 540 by 620 points in its middle, a page sheet 768 points wide and the
    // window's height, where the window is larger). False when this controller's view is in no
    // window or it already presents one.
    bool presentViewController(Ref<UIViewController> controller, bool animated,
                               std::function<void()> completion = nullptr);
    // Virtual, so that a controller that presents through another (a column through its shell)
    // does so whoever asks it.
    virtual bool presentModalViewController(Ref<UIViewController> controller, bool animated) {
        return presentViewController(std::move(controller), animated);
    }
    // Dismisses what this controller presents, or this controller when it presents nothing.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    virtual void dismissModalViewControllerAnimated(bool animated) { dismissViewControllerAnimated(animated); }
    UIViewController* presentedViewController() const { return m_presented.get(); }
    UIViewController* modalViewController() const { return m_presented.get(); }
    UIViewController* presentingViewController() const { return m_presenting; }
    ModalPresentationStyle modalPresentationStyle() const { return m_modalStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalStyle = style; }

    // The navigation controller whose stack holds this one, else the presenting controller.
    UINavigationController* navigationController() const { return m_navigationController; }
    UIViewController* parentViewController() const;

    // The size this controller's view takes in a popover.
    Size contentSizeForViewInPopover() const { return m_popoverSize; }
    void setContentSizeForViewInPopover(Size size) { m_popoverSize = size; }

    // A memory warning releases the view of a controller not on the screen (viewDidUnload
    // follows); the controller keeps working and loads it again when asked.
    virtual void didReceiveMemoryWarning();
    // Every controller alive is told.
    static void sendMemoryWarningToAll();

    UINavigationItem* navigationItem();
    // What a tab bar shows for this controller (made on first use); its title, until set, is the
    // controller's.
    UITabBarItem* tabBarItem();
    // The tab bar controller holding this one, itself or through its navigation controller.
    UITabBarController* tabBarController() const;
    const std::vector<Ref<UIBarButtonItem>>& toolbarItems() const { return m_toolbarItems; }
    void setToolbarItems(std::vector<Ref<UIBarButtonItem>> items, bool animated = false);
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated);

    UIResponder* nextResponder() const override;

protected:
    void setView(Ref<UIView> view);

private:
    friend class UINavigationController;
    friend class UITabBarController;
    enum class Appearance : uint8_t { Disappeared, Appearing, Appeared, Disappearing };
    void finishPresentation(bool animated, std::function<void()> completion);

    Ref<String> m_title;
    Ref<UIView> m_view;
    Ref<UINavigationItem> m_navigationItem;
    std::vector<Ref<UIBarButtonItem>> m_toolbarItems;
    UINavigationController* m_navigationController = nullptr;
    UITabBarController* m_tabBarController = nullptr;
    Ref<UITabBarItem> m_tabBarItem;
    Ref<UIViewController> m_presented;
    UIViewController* m_presenting = nullptr;
    ModalPresentationStyle m_modalStyle = ModalPresentationStyle::FullScreen;
    UIInterfaceOrientation m_orientation = UIInterfaceOrientation::Portrait;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_appearanceAnimated = false;
    // Presented as a form sheet: the presenting controller stays on the screen beneath.
    bool m_shownAsSheet = false;
    Size m_popoverSize{320, 1100};
    bool m_editing = false;
};

}  // namespace tsr
