#pragma once
// Windows and screens. A window is the root of a view tree shown on a screen: it holds the root
// view controller, gathers the damage its views report for the host to draw again, and hands a
// person's touches, keys and shakes to the views, recognisers and responders they are meant for.
// A screen is a display's size in points and its pixels a point: the main screen (a tablet's
// 1024 by 768 points or a phone's 320 by 568) and, while connected, a second one for a show.
#include <cstdint>
#include <vector>

#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class UIScreen : public Object {
public:
    UIScreen(Size size, double scale);
    static UIScreen* mainScreen();
    // The main screen first.
    static std::vector<Ref<UIScreen>> screens();
    // For hosts: the main screen's size and scale (not finite or not positive: 1), and a second
    // screen connected or gone (posting the screen notifications below).
    static void setMainScreen(Size size, double scale);
    static Ref<UIScreen> connectScreen(Size size, double scale);
    static void disconnectScreen(UIScreen* screen);

    Rect bounds() const { return {{0, 0}, m_size}; }
    // The bounds less the status bar (20 points at the top) on the main screen.
    Rect applicationFrame() const;
    double scale() const { return m_scale; }
    void setSize(Size size) { m_size = size; }

private:
    Size m_size;
    double m_scale;
};

extern const char16_t* const UIScreenDidConnectNotification;
extern const char16_t* const UIScreenDidDisconnectNotification;

class UIWindow : public UIView {
public:
    explicit UIWindow(const Rect& frame);
    ~UIWindow() override;

    UIScreen* screen() const { return m_screen.get(); }
    void setScreen(Ref<UIScreen> screen) { m_screen = std::move(screen); }

    // The root controller's view fills the window and follows its size.
    UIViewController* rootViewController() const { return m_rootViewController.get(); }
    void setRootViewController(Ref<UIViewController> controller);
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    static UIWindow* keyWindow();
    // Shown: made visible and not hidden since.
    bool isVisible() const { return m_visible && !isHidden(); }

    // The damage since the last take, in the window's points: rectangles the host draws again.
    // A rectangle that reaches a view casting a shadow takes in all that view covers: its shadow
    // is the blur of all it draws, not only of the part within the rectangle. For a host that
    // composites kept shadowed layers (UIView::drawHierarchyKeepingLayers), a view whose kept
    // layer still holds what it draws is left out of that: it is composited whole from it under
    // any rectangle. A view not shown (hidden, or faded out) casts no shadow then.
    void addDamage(const Rect& rect);
    std::vector<Rect> takeDamage(bool keptLayersDrawWhole = false);
    bool hasDamage() const { return !m_damage.empty(); }
    // For views: one that casts a shadow was drawn.
    void noteShadowedView(UIView* view);
    // Every shown view that casts a shadow noted as if drawn: for a host that takes damage on
    // turns it does not draw, so that damage reaching a shadow still takes in all of its view.
    void noteShadowedViewsShown();
    // Some view asked to be laid out.
    void noteNeedsLayout() { m_layoutPending = true; }
    bool takeLayoutPending();

    // What a person does, as the host reports it (window points, the run loop's clock). A touch
    // is named by the finger's number from when it lands until it lifts.
    void touchBegan(uint32_t finger, Point location);
    void touchMoved(uint32_t finger, Point location);
    void touchEnded(uint32_t finger, Point location);
    void touchCancelled(uint32_t finger);
    // Several fingers changing at once, as one event.
    struct TouchChange {
        uint32_t finger;
        UITouchPhase phase;
        Point location;
    };
    void sendTouches(const std::vector<TouchChange>& changes);
    // A key to the first responder (then along its chain); false when no one took it.
    bool sendKey(const UIKey& key);
    // The shake: began and ended to the first responder, or to the window's root view's chain.
    void sendShake();

    // Rotates to the orientation when the root controller allows it: the rotation calls, the
    // window's bounds turned (a landscape window is the wider way), and the did-rotate call after
    // the duration. False when the controller refused or the orientation is the current one.
    bool rotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration);
    UIInterfaceOrientation interfaceOrientation() const { return m_orientation; }

    UIResponder* nextResponder() const override;

    // Window compositor: scrolls. A view that clips its content had only its bounds' origin
    // moved (UIView::setPresentation): the damage taken so far where it shows is taken again
    // where that content now lies, and the move is kept for the host, which either moves the
    // pixels it drew or draws all the view covers (takeContentMoves).
    struct ContentMove {
        WeakRef<UIView> view;
        Point originBefore;  // the bounds' origin before the first move since the last take
        Transform placement;  // from the view's coordinates less that origin to the window's, then
    };
    void noteContentMove(UIView* view, Point before, Point after);
    std::vector<ContentMove> takeContentMoves();
    // Whether the view's content has moved since the last take.
    bool hasContentMove(const UIView* view) const;

protected:
    // After the recognisers and the views have had the touches of an event, for a window that
    // watches what passes through it.
    virtual void didDispatchTouches(UITouchPhase phase, const UITouchSet& touches, UIEvent* event) {
        (void)phase, (void)touches, (void)event;
    }

private:
    struct ActiveTouch {
        uint32_t finger;
        Ref<UITouch> touch;
    };
    void deliver(UITouchPhase phase, const UITouchSet& touches, UIEvent* event);
    uint32_t tapCountFor(Point location, double now);

    Ref<UIScreen> m_screen;
    Ref<UIViewController> m_rootViewController;
    std::vector<Rect> m_damage;
    std::vector<WeakRef<UIView>> m_shadowedViews;
    std::vector<ActiveTouch> m_touches;
    Point m_lastTapLocation;
    double m_lastTapTime = -1;
    uint32_t m_lastTapCount = 0;
    UIInterfaceOrientation m_orientation = UIInterfaceOrientation::Portrait;
    bool m_visible = false;
    bool m_layoutPending = true;

    // Window compositor: scrolls since the last take.
    std::vector<ContentMove> m_contentMoves;
};

}  // namespace tsr
