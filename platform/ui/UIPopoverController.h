#pragma once
// Popovers: a controller's view in a box with an arrow pointing at a rectangle or a bar item,
// over the window. One popover stands at a time: presenting another while one is shown is
// refused. A tap outside the box (but not on a passthrough view, which keeps taking touches)
// asks the delegate whether to dismiss, dismisses and tells it. The box goes on the side the
// permitted arrow directions allow and the window has room for, in the order up (the box below
// the anchor), down, left, right. When the window changes size (a rotation) the popover is placed
// again at where its rectangle or bar item now is.
#include <cstdint>
#include <vector>

#include "platform/ui/UIViewController.h"

namespace tsr {

class UIPopoverController;
class UIBarButtonItem;
class UIWindow;

enum UIPopoverArrowDirection : uint32_t {
    UIPopoverArrowDirectionUp = 1 << 0,
    UIPopoverArrowDirectionDown = 1 << 1,
    UIPopoverArrowDirectionLeft = 1 << 2,
    UIPopoverArrowDirectionRight = 1 << 3,
    UIPopoverArrowDirectionAny = 0xf,
    UIPopoverArrowDirectionUnknown = 0xffffffff,
};

class UIPopoverControllerDelegate {
public:
    virtual ~UIPopoverControllerDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(UIPopoverController*) { return true; }
    virtual void popoverControllerDidDismissPopover(UIPopoverController*) {}
};

class UIPopoverController : public Object {
public:
    static constexpr double kArrowLength = 13;
    static constexpr double kBorder = 8;

    explicit UIPopoverController(Ref<UIViewController> content);
    ~UIPopoverController() override;
    UIViewController* contentViewController() const { return m_content.get(); }
    void setContentViewController(Ref<UIViewController> content, bool animated = false);
    // The content's size; by default the content controller's size for a popover.
    Size popoverContentSize() const;
    void setPopoverContentSize(Size size, bool animated = false);
    UIPopoverControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIPopoverControllerDelegate* delegate) { m_delegate = delegate; }
    const std::vector<UIView*>& passthroughViews() const { return m_passthrough; }
    void setPassthroughViews(std::vector<UIView*> views) { m_passthrough = std::move(views); }

    // False when another popover stands, the view is in no window or no direction is permitted.
    bool presentPopoverFromRect(const Rect& rect, UIView* view, uint32_t arrowDirections, bool animated);
    bool presentPopoverFromBarButtonItem(UIBarButtonItem* item, uint32_t arrowDirections, bool animated);
    // Goes without asking the delegate or telling it.
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return m_visible; }
    // The direction the arrow points now; Unknown while not shown.
    uint32_t popoverArrowDirection() const { return m_visible ? m_arrow : UIPopoverArrowDirectionUnknown; }
    // The box in window coordinates (arrow included).
    Rect popoverFrame() const;
    void repositionPopover();
    static UIPopoverController* currentPopover();

    // For the box's backdrop: a tap outside.
    void outsideTapped();
    bool isPassthrough(UIView* hit) const;

private:
    bool present(UIWindow* window, const Rect& anchorInWindow, uint32_t directions);
    void place();
    // The anchor in window coordinates now, from what it was presented from.
    void refreshAnchor();

    Ref<UIViewController> m_content;
    UIPopoverControllerDelegate* m_delegate = nullptr;
    std::vector<UIView*> m_passthrough;
    Ref<UIView> m_backdrop;
    Ref<UIView> m_box;
    WeakRef<UIWindow> m_window;
    // What the popover points at: a rectangle in a view, or a bar item; and where that is in the
    // window.
    WeakRef<UIView> m_anchorView;
    Rect m_anchorRect;
    Ref<UIBarButtonItem> m_anchorItem;
    Rect m_anchor;
    Size m_size;
    uint32_t m_directions = UIPopoverArrowDirectionAny;
    uint32_t m_arrow = UIPopoverArrowDirectionUp;
    bool m_sizeSet = false;
    bool m_visible = false;
};

}  // namespace tsr
