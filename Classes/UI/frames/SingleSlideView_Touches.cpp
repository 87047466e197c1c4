// The slide view's touches: the editing touches on the slide's empty area and, during a show,
// the presenter's gestures (tap and left swipe forward, right swipe back, double tap or pinch to
// end) and the laser dot, which every slide view in existence shows at the same place of its
// slide, so that the copy on a second screen follows the finger on the device.
#include <cmath>

#include "Classes/UI/frames/LaserDotView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIEvent.h"

namespace tsr {

namespace {

constexpr const char16_t* kSlideLaserDotMovedName = u"kSingleSlideViewLaserDotMoved";
constexpr const char16_t* kSlideLaserDotRemovedName = u"kSingleSlideViewLaserDotRemoved";
constexpr const char16_t* kSlideLaserDotPointKey = u"point";
// The dot's top-left corner from the finger: centred across it, its centre 35 points above.
constexpr double kSlideLaserDotOffsetX = 10;
constexpr double kSlideLaserDotOffsetY = 45;

// The point as a pair of numbers, the way the notification carries it.
Ref<Object> boxSlideLaserDotPoint(Point p) { return Array::create({Number::withDouble(p.x), Number::withDouble(p.y)}); }

// False when the value is no pair of numbers.
bool unboxSlideLaserDotPoint(const Object* value, Point& p) {
    const auto* pair = dynamic_cast<const Array*>(value);
    if (!pair || pair->count() != 2) return false;
    const auto* x = dynamic_cast<const Number*>(pair->objectAtIndex(0));
    const auto* y = dynamic_cast<const Number*>(pair->objectAtIndex(1));
    if (!x || !y) return false;
    p = {x->doubleValue(), y->doubleValue()};
    return true;
}

}  // namespace

void SingleSlideView::observeLaserDotNotifications() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_laserDotObservers.push_back(
        center.addObserver(String::literal(kSlideLaserDotMovedName).get(),
                           [this](const String*, const Dictionary* userInfo) { laserDotWasMoved(userInfo); }));
    m_laserDotObservers.push_back(
        center.addObserver(String::literal(kSlideLaserDotRemovedName).get(),
                           [this](const String*, const Dictionary*) { laserDotWasRemoved(); }));
}

// --- play mode ------------------------------------------------------------------------------------

void SingleSlideView::setPlayMode(bool play) {
    _playMode = play;
    if (play) setActiveFrameView(nullptr);
    else {
        stopLongPressTimer();
        _showingLaserDot = false;
        removeLaserDot();
    }
    makeObjectsInteractive(!play);
}

void SingleSlideView::makeObjectsInteractive(bool interactive) {
    for (const Ref<BaseOfficeDocumentFrameView>& view : viewObjects())
        if (view) view->setUserInteractionEnabled(interactive);
}

void SingleSlideView::ConfigureGestureRecognisers() {
    m_leftSwipe = make<UISwipeGestureRecognizer>([this](UIGestureRecognizer* r) { leftSwipeGestureReceived(r); });
    m_leftSwipe->direction = UISwipeGestureRecognizerDirectionLeft;
    m_leftSwipe->numberOfTouchesRequired = 1;
    m_leftSwipe->setDelegate(this);
    addGestureRecognizer(m_leftSwipe);
    m_rightSwipe = make<UISwipeGestureRecognizer>([this](UIGestureRecognizer* r) { rightSwipeGestureReceived(r); });
    m_rightSwipe->direction = UISwipeGestureRecognizerDirectionRight;
    m_rightSwipe->numberOfTouchesRequired = 1;
    m_rightSwipe->setDelegate(this);
    addGestureRecognizer(m_rightSwipe);
}

bool SingleSlideView::gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) {
    if (_playMode) return true;
    return recognizer != m_leftSwipe.get() && recognizer != m_rightSwipe.get();
}

void SingleSlideView::leftSwipeGestureReceived(UIGestureRecognizer* recognizer) {
    if (recognizer && recognizer->state() != UIGestureRecognizerState::Ended) return;
    if (!_viewDelegate) return;
    stopLongPressTimer();
    _viewDelegate->showNextSlideInPlayList(this);
}

void SingleSlideView::rightSwipeGestureReceived(UIGestureRecognizer* recognizer) {
    if (recognizer && recognizer->state() != UIGestureRecognizerState::Ended) return;
    if (!_viewDelegate) return;
    stopLongPressTimer();
    _viewDelegate->showPreviousSlideInPlayList(this);
}

void SingleSlideView::exitPlayMode() {
    if (!_viewDelegate) return;
    stopLongPressTimer();
    // The delegate is asked again when the message runs: the owner may have let go of this view.
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kExitPlayModeDelay,
        [this] {
            if (_viewDelegate) _viewDelegate->exitPlayMode(this);
        },
        this);
}

void SingleSlideView::beginZooming() {
    if (_playMode) exitPlayMode();
}

// --- the laser dot --------------------------------------------------------------------------------

void SingleSlideView::startLongPressTimer() {
    stopLongPressTimer();
    _longPressTimer = RunLoop::mainRunLoop().scheduleTimer(kLongPressDelay, false, [this] {
        _longPressTimer = 0;
        longPressTimerFired();
    });
}

void SingleSlideView::stopLongPressTimer() {
    if (_longPressTimer) RunLoop::mainRunLoop().invalidateTimer(_longPressTimer);
    _longPressTimer = 0;
}

void SingleSlideView::longPressTimerFired() {
    _showingLaserDot = true;
    postLaserDotMovedTo(_laserDotPoint);
}

void SingleSlideView::postLaserDotMovedTo(Point location) {
    const Rect f = frame();
    if (!(f.size.width > 0) || !(f.size.height > 0)) return;
    const Point relative{(location.x - kSlideLaserDotOffsetX) / f.size.width,
                         (location.y - kSlideLaserDotOffsetY) / f.size.height};
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(boxSlideLaserDotPoint(relative), String::literal(kSlideLaserDotPointKey));
    NotificationCenter::defaultCenter().postNotification(String::literal(kSlideLaserDotMovedName).get(), info.get());
}

void SingleSlideView::laserDotWasMoved(const Dictionary* userInfo) {
    Point p{0, 0};
    const Object* value = userInfo ? userInfo->objectForKey(String::literal(kSlideLaserDotPointKey).get()) : nullptr;
    if (value && !unboxSlideLaserDotPoint(value, p)) {
        removeLaserDot();
        return;
    }
    // A point nobody could have touched (not a number, or off the slide by more than the dot
    // itself) hides the dot rather than placing it far outside the view.
    const Rect f = frame();
    const double slackX = f.size.width > 0 ? kLaserDotSize / f.size.width : 0;
    const double slackY = f.size.height > 0 ? kLaserDotSize / f.size.height : 0;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < -slackX || p.x > 1 + slackX || p.y < -slackY ||
        p.y > 1 + slackY) {
        removeLaserDot();
        return;
    }
    showLaserDotAtRelativePoint(p);
}

void SingleSlideView::showLaserDotAtRelativePoint(Point point) {
    const Rect f = frame();
    const double x = point.x * f.size.width, y = point.y * f.size.height;
    UIView* dot = nullptr;
    for (const Ref<UIView>& sub : subviews())
        if (sub && sub->tag() == kLaserDotTag) dot = sub.get();
    if (!dot) {
        Ref<LaserDotView> made = make<LaserDotView>(Rect{{x, y}, {kLaserDotSize, kLaserDotSize}});
        made->setUserInteractionEnabled(false);
        made->setTag(kLaserDotTag);
        addSubview(made);
        dot = made.get();
    }
    dot->setFrame({{x, y}, {kLaserDotSize, kLaserDotSize}});
    dot->setNeedsDisplay();
}

void SingleSlideView::removeLaserDot() {
    for (const Ref<UIView>& sub : std::vector<Ref<UIView>>(subviews()))
        if (sub && sub->tag() == kLaserDotTag) sub->removeFromSuperview();
}

void SingleSlideView::laserDotWasRemoved() { removeLaserDot(); }

// --- touches --------------------------------------------------------------------------------------

void SingleSlideView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UITouch* t = touches.empty() ? nullptr : touches.front().get();
    if (!t) return;
    if (_playMode) {
        startLongPressTimer();
        _laserDotPoint = t->locationInView(this);
        return;
    }
    if (t->view() != this) return;
    FloatingItemContainerView::touchesBegan(touches, event);
    _lastTouchPoint = t->locationInView(this);
}

void SingleSlideView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    UITouch* t = touches.empty() ? nullptr : touches.front().get();
    if (!t) return;
    if (t->view() == this) FloatingItemContainerView::touchesMoved(touches, event);
    if (_showingLaserDot) postLaserDotMovedTo(t->locationInView(this));
}

void SingleSlideView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // A tap may end the show, and the show's end may let go of this view.
    Ref<SingleSlideView> self(this);
    UITouch* t = touches.empty() ? nullptr : touches.front().get();
    if (!t) return;
    const uint32_t n = t->tapCount();
    if (t->view() == this) {
        FloatingItemContainerView::touchesEnded(touches, event);
        if (n == 1 && activeFrameView()) setActiveFrameView(nullptr);
    }
    if (_playMode) {
        if (n == 2) exitPlayMode();
        else if (n == 1 && touches.size() == 1 && _viewDelegate) _viewDelegate->showNextSlideInPlayList(this);
        _showingLaserDot = false;
        NotificationCenter::defaultCenter().postNotification(String::literal(kSlideLaserDotRemovedName).get(), nullptr);
    }
    stopLongPressTimer();
}

}  // namespace tsr
