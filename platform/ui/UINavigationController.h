#pragma once
// The navigation stack and its bars. A navigation controller shows the top controller of its
// stack under a navigation bar (the top item's title or title view, its left and right bar
// button items, and a back button titled after the item below) and over an optional toolbar
// (the top controller's toolbar items); pushing slides the new controller in from the right,
// popping slides it back out, each with the appearance calls and the delegate's will-show and
// did-show calls. Bars draw their style's ground, light or black; their items are buttons a person
// taps, drawn in the view's tint (the application's dark tint unless set) where it reads on the
// ground, showing the item's picture (in the ink's colour) and, for a bordered or done item or one
// without a picture, its title.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/UIContainerViewController.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class UIImage;
class UINavigationController;

// For the bars: a bar's ground, lighter at the top, with a hairline at its top or foot; and the
// tint a view draws in (the nearest set on it or above, else the dark tint).
void DrawBarGround(graphics::Context* context, const Rect& bounds, const graphics::Color& ground, bool lineAtTop);
graphics::Color BarTintOf(const UIView* view);
// A bar's ground by its style: light for the default style (0), near black for the black ones (1
// and 2, opaque or translucent). The bar's tint colours its items, not its ground.
graphics::Color BarGroundForStyle(int32_t barStyle);
bool BarStyleIsDark(int32_t barStyle);
// The ground under a view of a bar: its navigation bar's or toolbar's, the default one elsewhere.
graphics::Color BarGroundUnder(const UIView* view);
// The contrast ratio of two opaque colours, 1 to 21, from their relative luminances.
double ColorContrastRatio(const graphics::Color& a, const graphics::Color& b);
// The colour for text or a glyph on ground: wanted where it stands out at least 4.5:1, else black
// or white, whichever stands out more (a ratio of at least 4.58 either way).
graphics::Color ReadableInkOn(const graphics::Color& wanted, const graphics::Color& ground);

// The words system items show: "Done", "Cancel", "Edit", "Save", "+", "Share", "Delete",
// "Refresh"; none for the spaces.
const char16_t* UIBarButtonSystemItemTitle(UIBarButtonItem::SystemItem item);

// A bar's item as a button: tapping it sends the item's action. For bars and tests.
class UIBarButtonItemView : public UIControl {
public:
    explicit UIBarButtonItemView(Ref<UIBarButtonItem> item, bool back = false);
    UIBarButtonItem* item() const { return m_item.get(); }
    bool isBackButton() const { return m_back; }
    String* shownTitle() const { return m_title.get(); }
    void setShownTitle(Ref<String> title);
    // The item's words: its own label, else the title it shows or, shown as a picture, its title.
    String* accessibilityLabel() const override;
    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    // The item's title or state changed after the button was made: shown at once, at its new width.
    void itemChanged();
    UIImage* shownImage() const;
    Size imageSize() const;
    bool titleShown() const;
    Ref<UIBarButtonItem> m_item;
    Ref<String> m_title;
    bool m_back;
    // The shown picture's coverage, made once for the picture it was made of.
    mutable Ref<graphics::Image> m_mask;
    mutable Ref<UIImage> m_maskOf;
};

class UINavigationBar : public UIView {
public:
    static constexpr double kHeight = 44;
    UINavigationBar();
    ~UINavigationBar() override;
    // The items bottom to top: the top one is shown, the one below names the back button.
    const std::vector<Ref<UINavigationItem>>& items() const { return m_items; }
    void setItems(std::vector<Ref<UINavigationItem>> items);
    UINavigationItem* topItem() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    UINavigationItem* backItem() const { return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2].get(); }
    // Told when the back button is tapped.
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }
    // The back button, the items' buttons and the title as laid out now.
    UIBarButtonItemView* backButton() const { return m_backButton.get(); }
    std::vector<UIView*> itemViews() const;
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    // Lays the items out again (after an item's title or the stack changed).
    void refresh();
    // The platform's bar style (0 default, 1 black, 2 black translucent), which sets the bar's
    // ground, and translucency; the tint colours the items, the title is black or white.
    int32_t barStyle() const { return m_barStyle; }
    void setBarStyle(int32_t style);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    int32_t m_barStyle = 0;
    bool m_translucent = false;
    bool m_itemsChanged = false;
    std::vector<Ref<UINavigationItem>> m_items;
    std::vector<Ref<UIView>> m_left, m_right;
    Ref<UIBarButtonItemView> m_backButton;
    Ref<UILabel> m_titleLabel;
    Ref<UIView> m_titleView;
    std::function<void()> m_backAction;
};

class UIToolbar : public UIView {
public:
    static constexpr double kHeight = 44;
    UIToolbar();
    const std::vector<Ref<UIBarButtonItem>>& items() const { return m_items; }
    void setItems(std::vector<Ref<UIBarButtonItem>> items, bool animated = false);
    // The views of the items that are not spaces, left to right.
    std::vector<UIView*> itemViews() const;
    // The platform's bar style (0 default, 1 black, 2 black translucent), which sets the bar's
    // ground, and translucency; the tint colours the items.
    int32_t barStyle() const { return m_barStyle; }
    void setBarStyle(int32_t style);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    // A toolbar of clear background set on another bar (the editors' button groups in the
    // navigation bar) draws no ground: that bar's shows through, and its items are drawn for it.
    bool showsBarBeneath() const;
    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    int32_t m_barStyle = 0;
    bool m_translucent = false;
    std::vector<Ref<UIBarButtonItem>> m_items;
    std::vector<Ref<UIView>> m_views;  // one per item; none for spaces
};

class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewController(UINavigationController*, UIViewController*, bool) {}
    virtual void navigationControllerDidShowViewController(UINavigationController*, UIViewController*, bool) {}
};

class UINavigationController : public UIContainerViewController {
public:
    static constexpr double kTransitionDuration = 0.3;

    explicit UINavigationController(Ref<UIViewController> root);
    ~UINavigationController() override;
    const std::vector<Ref<UIViewController>>& viewControllers() const { return m_stack; }
    void setViewControllers(std::vector<Ref<UIViewController>> controllers, bool animated);
    UIViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    UIViewController* visibleViewController() const;
    void pushViewControllerAnimated(Ref<UIViewController> controller, bool animated);
    // Pops the top screen; the screen below appears again. None at the root.
    Ref<UIViewController> popViewControllerAnimated(bool animated);
    std::vector<Ref<UIViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<Ref<UIViewController>> popToViewController(UIViewController* controller, bool animated);
    // A push that loads the view of a screen pushed with animation whose view was not loaded, as
    // the platform versions that need it do.
    void loadAndPushViewController(Ref<UIViewController> controller, bool animated);

    UINavigationControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UINavigationControllerDelegate* delegate) { m_delegate = delegate; }
    UINavigationBar* navigationBar();
    UIToolbar* toolbar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The toolbar is hidden until asked for.
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden, bool animated = false);
    // A transition under way.
    bool isTransitioning() const { return m_transitioning; }

    void loadView() override;

protected:
    void layoutContainer() override;
    // The top controller turns the stack.
    UIViewController* rotationController() const override { return topViewController(); }

private:
    void refreshBars();
    // From the controller shown to the one now on top.
    void transition(Ref<UIViewController> from, bool forward, bool animated);

    std::vector<Ref<UIViewController>> m_stack;
    UINavigationControllerDelegate* m_delegate = nullptr;
    Ref<UINavigationBar> m_bar;
    Ref<UIToolbar> m_toolbar;
    bool m_barHidden = false;
    bool m_toolbarHidden = true;
    bool m_transitioning = false;
};

}  // namespace tsr
