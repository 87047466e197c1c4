/*
 * Keeps the process's list of screens and runs a window: it gathers what needs redrawing, turns
 * finger changes into touch events, and carries appearance and rotation calls to the view
 * controllers. Damage goes in through addDamage and out through takeDamage, which first widens it
 * to the shadows it reaches; content moves are collected and taken the same way, and shift the
 * damage still waiting. Fingers pass through sendTouches, which keeps one UITouch for each finger
 * that is down, and then deliver, where recognisers come before views. The screen list and the key
 * window are shared by all windows and nothing here locks, so calls belong on one thread.
 */
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIGestureRecognizer.h"

namespace tsr {

// Both are posted with a null object, so an observer learns which screen came or went by asking
// for screens() again.
const char16_t* const UIScreenDidConnectNotification = u"UIScreenDidConnectNotification";
const char16_t* const UIScreenDidDisconnectNotification = u"UIScreenDidDisconnectNotification";

namespace {

constexpr double kStatusBarHeight = 20;
// Past this many separate rectangles the damage is drawn as the one that holds them all.
constexpr size_t kMostDamageRectangles = 16;

// The first entry is the main screen and is never removed, so front() can be used without a check.
// The list is allocated once and never freed, which keeps it usable while other static objects are
// being destroyed.
std::vector<Ref<UIScreen>>& screenList() {
    static std::vector<Ref<UIScreen>>* const list = new std::vector<Ref<UIScreen>>{make<UIScreen>(Size{1024, 768}, 1)};
    return *list;
}

// Held weakly: a key window that is destroyed leaves no key window, rather than a dangling pointer
// or a window kept alive.
WeakRef<UIWindow>& keyWindowSlot() {
    static WeakRef<UIWindow> slot;
    return slot;
}

// NaN, infinity, zero and negative values all give the fallback, so a screen's size and scale stay
// finite and above zero.
double sanePositive(double value, double otherwise) { return std::isfinite(value) && value > 0 ? value : otherwise; }

}  // namespace

// --- screens ------------------------------------------------------------------------------

UIScreen::UIScreen(Size size, double scale)
    : m_size{float(sanePositive(size.width, 1)), float(sanePositive(size.height, 1))},
      m_scale(sanePositive(scale, 1)) {}

UIScreen* UIScreen::mainScreen() { return screenList().front().get(); }

// A copy, so a caller can walk it while screens are connected or disconnected.
std::vector<Ref<UIScreen>> UIScreen::screens() { return screenList(); }

// Changes the main screen in place, so windows that hold it see the new values. No notification is
// posted and no window is resized here.
void UIScreen::setMainScreen(Size size, double scale) {
    UIScreen* main = mainScreen();
    main->m_size = {float(sanePositive(size.width, 1)), float(sanePositive(size.height, 1))};
    main->m_scale = sanePositive(scale, 1);
}

Ref<UIScreen> UIScreen::connectScreen(Size size, double scale) {
    Ref<UIScreen> screen = make<UIScreen>(size, scale);
    // Listed before the notification goes out, so an observer that asks for screens() finds the
    // new one.
    screenList().push_back(screen);
    Ref<String> name = String::literal(UIScreenDidConnectNotification);
    NotificationCenter::defaultCenter().postNotification(name.get(), nullptr);
    return screen;
}

void UIScreen::disconnectScreen(UIScreen* screen) {
    auto& list = screenList();
    if (!screen || screen == mainScreen()) return;
    const auto at = std::find_if(list.begin(), list.end(), [&](const Ref<UIScreen>& s) { return s.get() == screen; });
    if (at == list.end()) return;
    // Keeps the screen alive through the erase and the notification, even when the list held the
    // last reference to it.
    Ref<UIScreen> gone = *at;
    list.erase(at);
    Ref<String> name = String::literal(UIScreenDidDisconnectNotification);
    NotificationCenter::defaultCenter().postNotification(name.get(), nullptr);
}

// Only the main screen gives up room for the status bar: 1024 by 768 leaves (0, 20, 1024, 748). A
// screen lower than the bar gets a height of zero, not a negative one.
Rect UIScreen::applicationFrame() const {
    if (this != mainScreen()) return bounds();
    return RectMake(0, kStatusBarHeight, m_size.width, std::max(0.0, m_size.height - kStatusBarHeight));
}

// --- the window ---------------------------------------------------------------------------

UIWindow::UIWindow(const Rect& frame) : UIView(frame) {
    m_window = this;
    m_screen = Ref<UIScreen>(UIScreen::mainScreen());
    // Windows start hidden until made visible, as on the platform.
    setHidden(true);
    // A square frame counts as portrait; 1024 by 768 starts as LandscapeLeft.
    m_orientation =
        frame.size.width > frame.size.height ? UIInterfaceOrientation::LandscapeLeft : UIInterfaceOrientation::Portrait;
    // Registered by bare pointer, which the destructor's removeWindow pairs with.
    UIApplication::sharedApplication()->addWindow(this);
}

UIWindow::~UIWindow() {
    UIApplication::sharedApplication()->removeWindow(this);
    // The views outlive the window only when someone else holds them; they are in no window then.
    for (const Ref<UIView>& child : std::vector<Ref<UIView>>(subviews())) child->setWindowRecursively(nullptr);
}

// Swaps the controllers with the old one fully out before the new one comes in. Setting the same
// controller again does nothing, and null leaves the window without one. Appearance calls are made
// only while the window is visible; otherwise makeKeyAndVisible makes them later.
void UIWindow::setRootViewController(Ref<UIViewController> controller) {
    if (controller == m_rootViewController) return;
    Ref<UIViewController> old = std::move(m_rootViewController);
    if (old) {
        if (isVisible()) old->beginAppearanceTransition(false, false);
        // isViewLoaded is tested first so that a view is not loaded just to be removed. A view
        // that has since moved to another parent is left where it is.
        if (old->isViewLoaded() && old->view()->superview() == this) old->view()->removeFromSuperview();
        if (isVisible()) old->endAppearanceTransition();
    }
    m_rootViewController = std::move(controller);
    if (!m_rootViewController) return;
    // The controller learns the orientation before its view is asked for, so code that builds the
    // view can rely on it.
    m_rootViewController->setInterfaceOrientation(m_orientation);
    UIView* view = m_rootViewController->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    if (isVisible()) m_rootViewController->beginAppearanceTransition(true, false);
    // Index 0 puts the root view beneath any subviews added straight to the window.
    insertSubviewAtIndex(Ref<UIView>(view), 0);
    if (isVisible()) m_rootViewController->endAppearanceTransition();
}

void UIWindow::makeKeyWindow() { keyWindowSlot() = this; }

bool UIWindow::isKeyWindow() const { return keyWindowSlot().get() == this; }

UIWindow* UIWindow::keyWindow() { return keyWindowSlot().get(); }

void UIWindow::makeKeyAndVisible() {
    makeKeyWindow();
    // Read before the next two lines change the answer; a second call on a window already visible
    // must not announce the appearance again.
    const bool wasVisible = isVisible();
    m_visible = true;
    setHidden(false);
    if (!wasVisible && m_rootViewController) {
        m_rootViewController->beginAppearanceTransition(true, false);
        m_rootViewController->endAppearanceTransition();
    }
}

// Clips the rectangle to the window and folds it into the waiting damage. The merge rule compares
// areas: two 100 by 100 squares overlapping by half cover 150 by 100 together, 15000 against
// 20000, and become one; a 100 by 10 strip and a 10 by 100 strip meeting at a corner would need
// 10000 against 2000, and stay two.
void UIWindow::addDamage(const Rect& rect) {
    Rect r = RectIntersection(RectStandardize(rect), bounds());
    if (RectIsEmpty(r)) return;
    // Rectangles that overlap are drawn as one, unless the one round them both would take in more
    // than they cover together: two strips along edges that meet at a corner (a scroll's header
    // and the row that came in) stay two, drawn once each, rather than the whole area between.
    const auto area = [](const Rect& a) { return double(a.size.width) * a.size.height; };
    // Each merge enlarges r, which may now overlap rectangles already passed over, so the search
    // starts again from the beginning. The erase also invalidates the iterator, hence the break.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = m_damage.begin(); it != m_damage.end(); ++it)
            if (RectIntersectsRect(*it, r)) {
                const Rect both = RectUnion(*it, r);
                if (area(both) > area(*it) + area(r)) continue;
                r = both;
                m_damage.erase(it);
                merged = true;
                break;
            }
    }
    m_damage.push_back(r);
    if (m_damage.size() > kMostDamageRectangles) {
        Rect all;
        for (const Rect& d : m_damage) all = RectUnion(all, d);
        m_damage.assign(1, all);
    }
}

// Hands over the waiting damage, widened to the shadows it touches, and leaves the list empty so
// that later damage belongs to the next call. With no damage it returns at once, without looking
// at the noted views.
std::vector<Rect> UIWindow::takeDamage(bool keptLayersDrawWhole) {
    std::vector<Rect> taken;
    taken.swap(m_damage);
    if (taken.empty()) return taken;
    // Where each shadow-casting view covers now; those gone, moved away or no longer casting
    // one are forgotten.
    // A shadow is drawn from the whole of what casts it, so damage reaching one takes in all of
    // it; but damage that lies wholly on a view's opaque background changes nothing of its shadow,
    // which is hidden there (typing into a page redraws the line, not the page).
    struct ShadowReach {
        Rect covered, opaque;
        bool hasOpaque = false;
    };
    std::vector<ShadowReach> shadows;
    // Returning true forgets the view. Returning false keeps it noted, whether or not its reach
    // was added for this call.
    std::erase_if(m_shadowedViews, [&](const WeakRef<UIView>& weak) {
        UIView* view = weak.get();
        if (!view || view->window() != this || !(view->layer()->shadowOpacity > 0)) return true;
        // Still noted, but nothing to take in this time: composited whole from its kept layer
        // under any rectangle, or not drawn at all. Thumbnails in a column, each one's shadow
        // reaching the next, would otherwise take the whole column in for one of them moving.
        if (keptLayersDrawWhole && view->keptLayerHoldsDrawing()) return false;
        const auto unshown = [](const UIView* v) { return v->m_hidden || !(v->m_shown.alpha > 0); };
        if (unshown(view)) return false;
        ShadowReach reach;
        reach.covered = view->coveredRectInSuperview();
        // The covered rectangle starts in the superview's coordinates, so the walk starts there
        // too and applies one transform per level until it is in the window's. One hidden or fully
        // faded ancestor is enough to leave the shadow out.
        for (const UIView* v = view->superview(); v && v != this; v = v->superview()) {
            if (unshown(v)) return false;
            reach.covered = RectApplyTransform(reach.covered, v->shownTransformToSuperview());
        }
        reach.hasOpaque = view->opaqueRectInWindow(reach.opaque);
        shadows.push_back(reach);
        return false;
    });
    for (Rect& r : taken) {
        // A shadow taken in may reach another: grow until nothing more is reached.
        for (bool grew = !shadows.empty(); grew;) {
            grew = false;
            for (const ShadowReach& shadow : shadows) {
                if (!RectIntersectsRect(shadow.covered, r) || RectUnion(shadow.covered, r) == r) continue;
                if (shadow.hasOpaque && RectContainsRect(shadow.opaque, r)) continue;
                r = RectUnion(shadow.covered, r), grew = true;
            }
        }
        // A shadow may reach past the window's edge, so the grown rectangle is clipped again.
        r = RectIntersection(r, bounds());
    }
    return taken;
}

// Each view is noted once, however often it is drawn. Entries are dropped in takeDamage, not here.
void UIWindow::noteShadowedView(UIView* view) {
    for (const WeakRef<UIView>& known : m_shadowedViews)
        if (known.get() == view) return;
    m_shadowedViews.emplace_back(view);
}

void UIWindow::noteShadowedViewsShown() {
    // As drawing finds them: hidden and fully faded views, and what they hold, are not drawn.
    const auto walk = [this](const auto& self, UIView* view) -> void {
        if (view->m_hidden || !(view->m_shown.alpha > 0)) return;
        const CALayer& layer = *view->m_layer;
        if (view != this && layer.shadowOpacity > 0 && layer.shadowColor.alpha > 0) noteShadowedView(view);
        for (const Ref<UIView>& child : view->m_subviews) self(self, child.get());
    };
    walk(walk, this);
}

// Reading clears the flag, so one request for layout is answered once.
bool UIWindow::takeLayoutPending() {
    const bool pending = m_layoutPending;
    m_layoutPending = false;
    return pending;
}

UIResponder* UIWindow::nextResponder() const { return UIApplication::sharedApplication(); }

// --- input ----------------------------------------------------------------------------------

uint32_t UIWindow::tapCountFor(Point location, double now) {
    // The time runs from the end of the last touch to the start of this one, and the distance from
    // where that touch ended. A near and quick touch after one of count 1 gets 2, the next 3;
    // otherwise counting restarts at 1. A negative m_lastTapTime never matches.
    const bool again = m_lastTapTime >= 0 && now - m_lastTapTime <= kUIMultipleTapInterval &&
                       std::hypot(double(location.x) - m_lastTapLocation.x, double(location.y) - m_lastTapLocation.y) <=
                           kUIMultipleTapDistance;
    return again ? m_lastTapCount + 1 : 1;
}

void UIWindow::touchBegan(uint32_t finger, Point location) { sendTouches({{finger, UITouchPhase::Began, location}}); }
void UIWindow::touchMoved(uint32_t finger, Point location) { sendTouches({{finger, UITouchPhase::Moved, location}}); }
void UIWindow::touchEnded(uint32_t finger, Point location) { sendTouches({{finger, UITouchPhase::Ended, location}}); }

// A cancel carries no position, so the touch's last known one is used. A finger that is not down
// is ignored.
void UIWindow::touchCancelled(uint32_t finger) {
    const auto at =
        std::find_if(m_touches.begin(), m_touches.end(), [&](const ActiveTouch& t) { return t.finger == finger; });
    if (at == m_touches.end()) return;
    sendTouches({{finger, UITouchPhase::Cancelled, at->touch->windowLocation()}});
}

void UIWindow::sendTouches(const std::vector<TouchChange>& changes) {
    // A handler may release the last outside reference to the window; this one keeps it alive
    // until the bookkeeping at the end is done.
    Ref<UIWindow> self(this);
    const double now = Date::currentTimeIntervalSinceReferenceDate();
    Ref<UIEvent> event = make<UIEvent>(UIEvent::Type::Touches, UIEvent::Subtype::None, now);
    UITouchSet byPhase[5];
    for (const TouchChange& change : changes) {
        if (!std::isfinite(change.location.x) || !std::isfinite(change.location.y)) continue;
        auto at = std::find_if(m_touches.begin(), m_touches.end(),
                               [&](const ActiveTouch& t) { return t.finger == change.finger; });
        if (change.phase == UITouchPhase::Began) {
            // A finger that is already down is not put down again.
            if (at != m_touches.end()) continue;
            Ref<UITouch> touch = make<UITouch>();
            // A hidden window hits nothing, yet the touch is still recorded, so the finger's later
            // changes find an entry and go to no view.
            UIView* hit = isHidden() ? nullptr : hitTest(change.location, event.get());
            std::vector<Ref<UIGestureRecognizer>> recognizers;
            // Recognisers are gathered once, when the finger goes down, from the hit view outwards
            // through its superviews. Later phases use the touch's own list, so one enabled in the
            // middle of a touch is not picked up here.
            for (UIView* v = hit; v; v = v->superview())
                for (const Ref<UIGestureRecognizer>& r : v->gestureRecognizers())
                    if (r->isEnabled()) recognizers.push_back(r);
            touch->hostBegin(this, hit, change.location, now, tapCountFor(change.location, now),
                             std::move(recognizers));
            m_touches.push_back({change.finger, touch});
            byPhase[size_t(UITouchPhase::Began)].push_back(touch);
            continue;
        }
        if (at == m_touches.end()) continue;
        at->touch->hostSet(change.phase, change.location, now);
        byPhase[size_t(change.phase)].push_back(at->touch);
    }
    // Holds every finger still listed, unchanged ones and those ending in this event included,
    // since ended touches leave m_touches only after delivery.
    UITouchSet all;
    for (const ActiveTouch& t : m_touches) all.push_back(t.touch);
    event->setTouches(all);
    // Phases go out in this fixed order, whatever the order of the changes.
    for (UITouchPhase phase : {UITouchPhase::Began, UITouchPhase::Moved, UITouchPhase::Ended, UITouchPhase::Cancelled})
        if (!byPhase[size_t(phase)].empty()) deliver(phase, byPhase[size_t(phase)], event.get());
    for (UITouchPhase phase : {UITouchPhase::Ended, UITouchPhase::Cancelled})
        for (const Ref<UITouch>& gone : byPhase[size_t(phase)]) {
            if (phase == UITouchPhase::Ended) {
                m_lastTapLocation = gone->windowLocation();
                m_lastTapTime = now;
                m_lastTapCount = gone->tapCount();
            }
            // Matched by touch, not by finger number or a saved position, because handlers may
            // have changed m_touches during delivery. A cancelled touch is removed too but does
            // not count as a tap.
            std::erase_if(m_touches, [&](const ActiveTouch& t) { return t.touch == gone; });
        }
}

void UIWindow::deliver(UITouchPhase phase, const UITouchSet& touches, UIEvent* event) {
    // The recognisers see the touches before the views do, so that one that recognises can
    // cancel them in the view first.
    std::vector<Ref<UIGestureRecognizer>> recognizers;
    // A recogniser shared by several touches is listed once, so it gets a single call with all of
    // its touches for this phase.
    for (const Ref<UITouch>& touch : touches)
        for (const Ref<UIGestureRecognizer>& r : touch->gestureRecognizers())
            if (std::find(recognizers.begin(), recognizers.end(), r) == recognizers.end()) recognizers.push_back(r);
    for (const Ref<UIGestureRecognizer>& r : recognizers) {
        UITouchSet mine;
        for (const Ref<UITouch>& touch : touches)
            if (std::find(touch->gestureRecognizers().begin(), touch->gestureRecognizers().end(), r) !=
                touch->gestureRecognizers().end())
                mine.push_back(touch);
        r->deliverTouches(phase, mine, event);
    }
    // Touches are grouped so that a view gets one call per phase with all its fingers. The
    // references keep each view alive even if an earlier handler removes it from the window.
    std::vector<std::pair<Ref<UIView>, UITouchSet>> byView;
    for (const Ref<UITouch>& touch : touches) {
        UIView* view = touch->view();
        // Read after the recognisers have run, so a cancellation they have just made takes effect
        // in this same phase.
        if (!view || touch->cancelledInView) continue;
        // Marks the touch as seen by its view. One held back at Began never gets the mark, so the
        // view is not sent moves or an end for a touch it never saw start.
        if (phase == UITouchPhase::Began) touch->deliveredToView = true;
        else if (!touch->deliveredToView) continue;
        auto at =
            std::find_if(byView.begin(), byView.end(), [&](const auto& entry) { return entry.first.get() == view; });
        if (at == byView.end()) {
            byView.push_back({Ref<UIView>(view), {}});
            at = byView.end() - 1;
        }
        at->second.push_back(touch);
    }
    for (auto& [view, set] : byView) {
        switch (phase) {
            case UITouchPhase::Began: view->touchesBegan(set, event); break;
            case UITouchPhase::Moved: view->touchesMoved(set, event); break;
            case UITouchPhase::Ended: view->touchesEnded(set, event); break;
            case UITouchPhase::Cancelled: view->touchesCancelled(set, event); break;
            case UITouchPhase::Stationary: break;
        }
    }
    didDispatchTouches(phase, touches, event);
}

bool UIWindow::sendKey(const UIKey& key) {
    // The reference keeps the responder alive should the key make it give up its place and be
    // released. Without a first responder the key goes unhandled and false is returned.
    Ref<UIResponder> first(UIResponder::currentFirstResponder());
    if (!first) return false;
    Ref<UIEvent> event =
        make<UIEvent>(UIEvent::Type::Key, UIEvent::Subtype::None, Date::currentTimeIntervalSinceReferenceDate());
    event->setKey(key);
    return first->keyPressed(event.get());
}

void UIWindow::sendShake() {
    Ref<UIResponder> target(UIResponder::currentFirstResponder());
    // With no first responder the shake goes to the root controller, or to the window itself if
    // there is none. Began and ended follow each other directly, in one event.
    if (!target) target = m_rootViewController ? Ref<UIResponder>(m_rootViewController) : Ref<UIResponder>(this);
    Ref<UIEvent> event = make<UIEvent>(UIEvent::Type::Motion, UIEvent::Subtype::MotionShake,
                                       Date::currentTimeIntervalSinceReferenceDate());
    target->motionBegan(UIEvent::Subtype::MotionShake, event.get());
    target->motionEnded(UIEvent::Subtype::MotionShake, event.get());
}

// Returns false, with nothing changed, when the window already has the orientation or the root
// controller refuses it. Controllers presented over the root are told of the turn but not asked.
bool UIWindow::rotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    if (orientation == m_orientation) return false;
    Ref<UIViewController> root = m_rootViewController;
    if (root && !root->shouldAutorotateToInterfaceOrientation(orientation)) return false;
    const UIInterfaceOrientation from = m_orientation;
    // Taken once, from the root outwards, so the same controllers get every call from "will" to
    // "did" even if one is dismissed during the turn.
    std::vector<Ref<UIViewController>> told;
    for (UIViewController* c = root.get(); c; c = c->presentedViewController()) told.emplace_back(c);
    for (const Ref<UIViewController>& c : told) c->willRotateToInterfaceOrientation(orientation, duration);
    m_orientation = orientation;
    for (const Ref<UIViewController>& c : told) c->setInterfaceOrientation(orientation);
    const Rect b = bounds();
    const bool wide = b.size.width > b.size.height;
    // The sides swap only when the shape disagrees with the new orientation: 1024 by 768 turned to
    // portrait becomes 768 by 1024, while going from one landscape to the other, or turning a
    // square, keeps the size.
    if (UIInterfaceOrientationIsLandscape(orientation) != wide && b.size.width != b.size.height) {
        const Size turned{b.size.height, b.size.width};
        // The screen turns with the window only if the window fills it; a smaller window turns
        // alone.
        if (m_screen && m_screen->bounds().size == b.size) m_screen->setSize(turned);
        setFrame({frame().origin, turned});
    }
    UIView::animateWithDuration(
        duration,
        [&] {
            for (const Ref<UIViewController>& c : told)
                c->willAnimateRotationToInterfaceOrientation(orientation, duration);
        },
        [told, from](bool) {
            for (const Ref<UIViewController>& c : told) c->didRotateFromInterfaceOrientation(from);
        });
    return true;
}

// --- window compositor: scrolls ----------------------------------------------------------

namespace {

// From a view's coordinates, its bounds' origin taken as (0, 0), to the window's, as shown now.
Transform contentPlacementInWindow(const UIView* view, const UIWindow* window) {
    // Adding the origin first makes (0, 0) stand for the view's top left corner: with the content
    // scrolled to (0, 300), it becomes the content point (0, 300), which the view's transform then
    // places.
    const Point origin = view->presentation().bounds.origin;
    Transform t = Transform::translation(origin.x, origin.y).concat(view->shownTransformToSuperview());
    for (const UIView* v = view->superview(); v && v != window; v = v->superview())
        t = t.concat(v->shownTransformToSuperview());
    return t;
}

}  // namespace

// Records that a view's content slid within its bounds, so that what is already drawn can be
// moved. Damage waiting inside the view is repeated at its new place; the damage at the old place
// stays as well.
void UIWindow::noteContentMove(UIView* view, Point before, Point after) {
    // Nothing of a hidden view shows, wherever its content lies.
    if (!view || view->window() != this || view->isHidden()) return;
    const Transform placement = contentPlacementInWindow(view, this);
    Rect covered = view->coveredRectInSuperview();
    for (const UIView* v = view->superview(); v && v != this; v = v->superview())
        covered = RectApplyTransform(covered, v->shownTransformToSuperview());
    // What was damaged there before the move lies an offset away now, the content with it.
    const double ox = double(before.x) - after.x, oy = double(before.y) - after.y;
    // Only the scaling and turning parts of the placement apply, as this is a distance and not a
    // point. Scrolling from y 100 to 140 gives an offset of -40, so damage at y 200 in an unscaled
    // view is repeated at 160; shown at double size, the shift is 80.
    const double dx = placement.a * ox + placement.c * oy, dy = placement.b * ox + placement.d * oy;
    // Collected apart because addDamage alters m_damage, which the loop is walking.
    std::vector<Rect> moved;
    for (const Rect& damage : m_damage) {
        Rect r = RectIntersection(damage, covered);
        if (RectIsEmpty(r)) continue;
        r.origin.x += float(dx), r.origin.y += float(dy);
        // Clipped again after the shift, as damage carried past the view's edge shows nothing.
        r = RectIntersection(r, covered);
        if (!RectIsEmpty(r)) moved.push_back(r);
    }
    for (const Rect& r : moved) addDamage(r);
    // The first move since the last take keeps its starting origin and placement: scrolling 100 to
    // 140 and then to 150 leaves one entry that starts at 100. The damage above is shifted on each
    // step all the same.
    for (const ContentMove& move : m_contentMoves)
        if (move.view.get() == view) return;
    m_contentMoves.push_back({WeakRef<UIView>(view), before, placement});
}

bool UIWindow::hasContentMove(const UIView* view) const {
    return std::any_of(m_contentMoves.begin(), m_contentMoves.end(),
                       [&](const ContentMove& move) { return move.view.get() == view; });
}

// Empties the list, so the next move of a view starts a new entry. The views are held weakly, and
// one may be gone by the time its entry is read.
std::vector<UIWindow::ContentMove> UIWindow::takeContentMoves() {
    std::vector<ContentMove> taken;
    taken.swap(m_contentMoves);
    return taken;
}

}  // namespace tsr
