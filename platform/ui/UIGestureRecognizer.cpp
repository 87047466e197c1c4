/*
 * Turns the touches handed to deliverTouches into gestures. The base class keeps the touches it
 * accepts and passes them to a subclass's touch methods, which ask for a change through setState.
 * That may refuse or postpone a recognition; transition commits what is let through, fails rivals,
 * runs the actions and wakes recognisers waiting on a failure. Recognisers find one another
 * through one shared list of those that have a view. A finished gesture keeps its final state
 * until its last touch is gone, and doReset then readies it for the next.
 */
#include "platform/ui/UIGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIView.h"

namespace tsr {

namespace {

constexpr double kTapMovement = 10;
constexpr double kMultipleTapDistance = kUIMultipleTapDistance;
constexpr double kMultipleTapInterval = kUIMultipleTapInterval;
constexpr double kPanThreshold = 10;
constexpr double kPinchThreshold = 8;
constexpr double kSwipeDistance = 50;
constexpr double kSwipeDuration = 0.5;

// Every recogniser on a view, so that one that recognises can find the others on its touches.
std::vector<UIGestureRecognizer*>& attachedRecognizers() {
    // Holds plain pointers, so setView and the destructor must take a recogniser out. Loops that
    // call delegates or actions walk a copy, because such a call may attach or detach a recogniser
    // and change this list.
    static std::vector<UIGestureRecognizer*> list;
    return list;
}

double distanceBetween(Point a, Point b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

Point centroidOf(const UITouchSet& touches) {
    // No touches gives a default point and avoids a division by zero. Touches at (10, 20) and (30,
    // 40) give (20, 30).
    if (touches.empty()) return {};
    double x = 0, y = 0;
    for (const Ref<UITouch>& t : touches) x += t->windowLocation().x, y += t->windowLocation().y;
    return {float(x / touches.size()), float(y / touches.size())};
}

bool inProgress(UIGestureRecognizerState s) {
    return s == UIGestureRecognizerState::Began || s == UIGestureRecognizerState::Changed;
}

bool isOver(UIGestureRecognizerState s) {
    return s == UIGestureRecognizerState::Ended || s == UIGestureRecognizerState::Cancelled ||
           s == UIGestureRecognizerState::Failed;
}

// A vector in window points as a view measures it.
Point vectorInView(Point from, Point to, const UIView* view) {
    // Both ends are converted before subtracting, so the view's offset cancels out. For a view
    // whose origin is at (100, 100), unscaled, (110, 120) to (130, 125) becomes (10, 20) to (30,
    // 25), a vector of (20, 5).
    if (!view) return {to.x - from.x, to.y - from.y};
    const Point a = view->convertPointFromView(from, nullptr), b = view->convertPointFromView(to, nullptr);
    return {b.x - a.x, b.y - a.y};
}

}  // namespace

UIGestureRecognizer::UIGestureRecognizer(Action action) {
    // Calling an empty std::function throws, so empty ones are never stored.
    if (action) m_actions.push_back(std::move(action));
}

UIGestureRecognizer::~UIGestureRecognizer() {
    stopTimer();
    std::erase(attachedRecognizers(), this);
}

void UIGestureRecognizer::addTarget(Action action) {
    if (action) m_actions.push_back(std::move(action));
}

void UIGestureRecognizer::setView(UIView* view) {
    // Setting the same view again must not disturb a gesture under way.
    if (view == m_view) return;
    std::erase(attachedRecognizers(), this);
    m_view = view;
    if (view) attachedRecognizers().push_back(this);
    // The old view's touches mean nothing on the new one. The state goes back to Possible without
    // transition, so no action runs.
    m_touches.clear();
    doReset();
}

void UIGestureRecognizer::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    if (!enabled) {
        // Cancelled while the touches are still held, so the actions can still ask for locations.
        // A gesture that has not begun is reset without a word to them.
        if (inProgress(m_state)) transition(UIGestureRecognizerState::Cancelled);
        m_touches.clear();
        doReset();
    }
    m_enabled = enabled;
}

void UIGestureRecognizer::requireGestureRecognizerToFail(UIGestureRecognizer* other) {
    // Requiring itself would leave it waiting for ever, since it is still Possible when setState
    // looks.
    if (other && other != this) m_requiredToFail.emplace_back(other);
}

Point UIGestureRecognizer::locationInView(const UIView* view) const {
    const Point p = centroidOf(m_touches);
    return view ? view->convertPointFromView(p, nullptr) : p;
}

Point UIGestureRecognizer::locationOfTouch(size_t index, const UIView* view) const {
    // An index past the end gives a default point.
    if (index >= m_touches.size()) return {};
    return m_touches[index]->locationInView(view);
}

double UIGestureRecognizer::now() { return Date::currentTimeIntervalSinceReferenceDate(); }

void UIGestureRecognizer::startTimer(double seconds, std::function<void()> block) {
    // There is one timer for each recogniser; starting another replaces it.
    stopTimer();
    // The subclasses' blocks capture a plain this, so the block may run only after the weak
    // reference has been locked. The lock also keeps the recogniser alive until the block returns,
    // even if an action drops the last other reference.
    WeakRef<UIGestureRecognizer> weak(this);
    m_timer = RunLoop::mainRunLoop().scheduleTimer(seconds, false, [weak, block = std::move(block)] {
        Ref<UIGestureRecognizer> self = weak.lock();
        if (!self) return;
        // Cleared first, so that the block can start a new timer and stopTimer does not invalidate
        // the one that has just fired.
        self->m_timer = 0;
        block();
    });
}

void UIGestureRecognizer::stopTimer() {
    if (!m_timer) return;
    RunLoop::mainRunLoop().invalidateTimer(m_timer);
    m_timer = 0;
}

bool UIGestureRecognizer::mayRunWith(UIGestureRecognizer* other) {
    // One delegate's consent is enough; the other's is asked only when this one's is absent or
    // says no.
    return (m_delegate &&
            m_delegate->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(this, other)) ||
           (other->m_delegate &&
            other->m_delegate->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other, this));
}

void UIGestureRecognizer::setState(UIGestureRecognizerState state) {
    // A repeated Changed still goes through, because each one reports a further movement to the
    // actions.
    if (state == m_state && state != UIGestureRecognizerState::Changed) return;
    // Only leaving Possible for Began or Ended has to pass the checks below. Failures, and the
    // later steps of a gesture already begun, go straight to transition.
    if (m_state == UIGestureRecognizerState::Possible &&
        (state == UIGestureRecognizerState::Began || state == UIGestureRecognizerState::Ended)) {
        // Asked again when a postponed recognition is retried, since otherFailed comes back
        // through here.
        if (m_delegate && !m_delegate->gestureRecognizerShouldBegin(this)) {
            transition(UIGestureRecognizerState::Failed);
            return;
        }
        // A gesture already under way on these touches keeps them.
        for (UIGestureRecognizer* other : std::vector<UIGestureRecognizer*>(attachedRecognizers()))
            if (other != this && other->m_participating && inProgress(other->m_state) && !mayRunWith(other)) {
                transition(UIGestureRecognizerState::Failed);
                return;
            }
        // A required recogniser that is undecided makes this one wait, and one that has succeeded
        // makes it fail. The loop goes on after finding a reason to wait, so a success further
        // along still wins: with the first Possible and the second Ended, this one fails at once.
        bool waiting = false;
        for (const WeakRef<UIGestureRecognizer>& weak : m_requiredToFail) {
            UIGestureRecognizer* other = weak.get();
            // One that saw none of the touches cannot succeed on them.
            if (!other || !other->m_participating || other->m_state == UIGestureRecognizerState::Failed) continue;
            if (other->m_state == UIGestureRecognizerState::Possible && !other->m_pending) {
                waiting = true;
                continue;
            }
            // One that is itself postponed has recognised but may still fail, so it counts as
            // undecided.
            if (other->m_pending) {
                waiting = true;
                continue;
            }
            transition(UIGestureRecognizerState::Failed);
            return;
        }
        if (waiting) {
            // The state stays Possible while waiting. deliverTouches stops calling the touch
            // methods, and otherFailed later replays the stored state.
            m_pending = true;
            m_pendingState = state;
            return;
        }
    }
    transition(state);
}

void UIGestureRecognizer::transition(UIGestureRecognizerState state) {
    // An action may release the last reference to this recogniser, and members are still used
    // after the actions run.
    Ref<UIGestureRecognizer> self(this);
    const UIGestureRecognizerState previous = m_state;
    // Stored before anyone is told, because failing a rival can send a waiting recogniser back
    // into setState, which reads this state.
    m_state = state;
    m_pending = false;
    // True only for the first step out of Possible, so rivals are failed once in a gesture and not
    // again when Began leads to Ended.
    const bool recognised = previous == UIGestureRecognizerState::Possible &&
                            (state == UIGestureRecognizerState::Began || state == UIGestureRecognizerState::Ended);
    if (recognised) {
        // The view hears of the cancellation before the actions run.
        if (m_cancelsTouchesInView) cancelViewTouches();
        for (UIGestureRecognizer* other : std::vector<UIGestureRecognizer*>(attachedRecognizers())) {
            if (other == this || !other->m_participating || other->m_state != UIGestureRecognizerState::Possible)
                continue;
            // A recogniser that requires this one to fail loses even if a delegate would let both
            // run. A single tap waiting on a double tap fails here when the double tap reaches
            // Ended.
            const bool dependent = std::any_of(other->m_requiredToFail.begin(), other->m_requiredToFail.end(),
                                               [&](const WeakRef<UIGestureRecognizer>& w) { return w.get() == this; });
            if (dependent || !mayRunWith(other)) other->transition(UIGestureRecognizerState::Failed);
        }
    }
    if (state != UIGestureRecognizerState::Failed && state != UIGestureRecognizerState::Possible) {
        // Runs over a copy, as an action may call addTarget and reallocate the vector.
        for (const Action& action : std::vector<Action>(m_actions)) action(this);
    }
    if (state == UIGestureRecognizerState::Failed) {
        for (UIGestureRecognizer* other : std::vector<UIGestureRecognizer*>(attachedRecognizers()))
            if (other != this && other->m_pending) other->otherFailed(this);
    }
    if (isOver(state)) stopTimer();
    // Resets at once when no touches are held, as when a multiple tap times out between taps.
    // Otherwise deliverTouches does it after removing the last touch.
    resetIfDone();
}

void UIGestureRecognizer::otherFailed(UIGestureRecognizer* other) {
    const bool dependent = std::any_of(m_requiredToFail.begin(), m_requiredToFail.end(),
                                       [&](const WeakRef<UIGestureRecognizer>& w) { return w.get() == other; });
    if (!dependent || !m_pending) return;
    // Cleared before retrying, since setState may postpone again. If two are required and one
    // fails while the other is undecided, this one goes back to waiting.
    m_pending = false;
    setState(m_pendingState);
}

void UIGestureRecognizer::cancelViewTouches() {
    // Grouped so that a view gets one call with all its cancelled touches. The calls come after
    // the loop, so m_touches is not being walked while a view's code runs.
    std::map<UIView*, UITouchSet> byView;
    for (const Ref<UITouch>& touch : m_touches) {
        if (!touch->deliveredToView || touch->cancelledInView || !touch->view()) continue;
        // Marked before the view is called, so that another recogniser on the same touch does not
        // cancel it a second time.
        touch->cancelledInView = true;
        byView[touch->view()].push_back(touch);
    }
    for (auto& [view, touches] : byView) {
        Ref<UIEvent> event = make<UIEvent>(UIEvent::Type::Touches, UIEvent::Subtype::None, now());
        event->setTouches(touches);
        // Keeps the view alive through its own callback.
        Ref<UIView> keep(view);
        view->touchesCancelled(touches, event.get());
    }
}

// Sets the state directly, so actions never hear of Possible. It leaves m_touches alone: callers
// must have emptied it first.
void UIGestureRecognizer::doReset() {
    stopTimer();
    m_state = UIGestureRecognizerState::Possible;
    m_pending = false;
    m_participating = false;
    reset();
}

void UIGestureRecognizer::resetIfDone() {
    // Touches left over from a finished gesture cannot start another. A recogniser still Possible
    // is not reset when its touches lift, which lets a tap count survive between taps and a
    // postponed recognition go on waiting.
    if (isOver(m_state) && m_touches.empty()) doReset();
}

void UIGestureRecognizer::deliverTouches(UITouchPhase phase, const UITouchSet& touches, UIEvent* event) {
    if (!m_enabled) return;
    Ref<UIGestureRecognizer> self(this);
    UITouchSet mine;
    if (phase == UITouchPhase::Began) {
        for (const Ref<UITouch>& t : touches)
            if (!m_delegate || m_delegate->gestureRecognizerShouldReceiveTouch(this, t.get())) mine.push_back(t);
        if (mine.empty()) return;
        // Stored even when the gesture is over, so that the reset also waits for these to lift.
        // They are in touches() by the time touchesBegan runs.
        m_touches.insert(m_touches.end(), mine.begin(), mine.end());
        m_participating = true;
        // A gesture that is over, or one waiting on another, takes no new part.
        if (isOver(m_state) || m_pending) return;
        touchesBegan(mine, event);
        return;
    }
    // Touches the delegate turned down at the start are not in m_touches, so their later phases
    // are dropped here.
    for (const Ref<UITouch>& t : touches)
        if (std::find(m_touches.begin(), m_touches.end(), t) != m_touches.end()) mine.push_back(t);
    if (mine.empty()) return;
    const bool watching = !isOver(m_state) && !m_pending;
    if (phase == UITouchPhase::Moved) {
        if (watching) touchesMoved(mine, event);
        return;
    }
    if (watching) {
        if (phase == UITouchPhase::Ended) touchesEnded(mine, event);
        else touchesCancelled(mine, event);
    }
    // Removed only after the touch methods have run. Inside touchesEnded, touches() therefore
    // still includes the lifted ones, and an Ended action can still ask where they were.
    std::erase_if(m_touches,
                  [&](const Ref<UITouch>& t) { return std::find(mine.begin(), mine.end(), t) != mine.end(); });
    resetIfDone();
}

// --- tap -----------------------------------------------------------------------------------

void UITapGestureRecognizer::touchesBegan(const UITouchSet&, UIEvent*) {
    if (touches().size() > numberOfTouchesRequired) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    // The wait for the next tap ends when a finger lands, not when it lifts.
    stopTimer();
    const Point c = centroidOf(touches());
    // Zero marks the first touch of a tap, because touchesEnded clears the count after each one.
    if (m_mostTouches == 0) {
        // The next tap of a multiple tap lands near the first.
        if (m_taps > 0 && distanceBetween(c, m_start) > kMultipleTapDistance) {
            setState(UIGestureRecognizerState::Failed);
            return;
        }
        // Kept from the first tap, so each later tap is measured against that one and a series
        // cannot wander away step by step.
        if (m_taps == 0) m_start = c;
        m_tapStart = c;
    }
    m_mostTouches = std::max(m_mostTouches, touches().size());
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent*) {
    // One finger down at (100, 100) and moved to (106, 108) has gone exactly 10 and is still a
    // tap; at (107, 108) it fails.
    if (distanceBetween(centroidOf(touches()), m_tapStart) > kTapMovement) setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet& ended, UIEvent*) {
    // The lifted touches are still counted in touches(). When two fingers lift one after the
    // other, the first lift sees 2 against 1 and returns, and the second sees 1 against 1 and goes
    // on.
    if (touches().size() > ended.size()) return;  // fingers still down
    if (m_mostTouches != numberOfTouchesRequired) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    m_mostTouches = 0;
    // With two taps required, the first lift makes the count 1 and starts the timer, and the
    // second makes it 2 and recognises.
    if (++m_taps >= numberOfTapsRequired) {
        setState(UIGestureRecognizerState::Ended);
        return;
    }
    // Without this failure, a recogniser that requires this one to fail would wait for ever after
    // a lone tap.
    startTimer(kMultipleTapInterval, [this] {
        if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
    });
}

void UITapGestureRecognizer::reset() {
    m_taps = 0;
    m_mostTouches = 0;
}

// --- long press -------------------------------------------------------------------------------

void UILongPressGestureRecognizer::touchesBegan(const UITouchSet&, UIEvent*) {
    if (touches().size() > numberOfTouchesRequired) {
        // A press that has begun is cancelled, so its actions learn that it is over; one that has
        // not begun just fails.
        setState(inProgress(state()) ? UIGestureRecognizerState::Cancelled : UIGestureRecognizerState::Failed);
        return;
    }
    if (touches().size() == numberOfTouchesRequired && !m_waiting && state() == UIGestureRecognizerState::Possible) {
        m_start = centroidOf(touches());
        m_waiting = true;
        // A still finger sends no events, so the press begins from the timer. Failing earlier
        // stops it through transition.
        startTimer(minimumPressDuration, [this] {
            m_waiting = false;
            if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Began);
        });
    }
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent*) {
    if (state() == UIGestureRecognizerState::Possible) {
        // The movement limit applies only before the press begins; afterwards movement is reported
        // as Changed.
        if (distanceBetween(centroidOf(touches()), m_start) > allowableMovement)
            setState(UIGestureRecognizerState::Failed);
    } else if (inProgress(state())) {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {
    // The first finger to lift settles it, even if others stay down. A lift before the timer fires
    // is a failure.
    setState(inProgress(state()) ? UIGestureRecognizerState::Ended : UIGestureRecognizerState::Failed);
}

void UILongPressGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) {
    setState(inProgress(state()) ? UIGestureRecognizerState::Cancelled : UIGestureRecognizerState::Failed);
}

void UILongPressGestureRecognizer::reset() { m_waiting = false; }

// --- pan ------------------------------------------------------------------------------------

void UIPanGestureRecognizer::sample() {
    // Keeps the last two samples, which is all that velocityInView needs.
    m_previous = m_last;
    m_previousTime = m_lastTime;
    m_last = centroidOf(touches());
    m_lastTime = now();
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet&, UIEvent*) {
    const Point c = centroidOf(touches());
    // Zero means that no touch of this gesture has been seen since the reset.
    if (m_count == 0) {
        m_start = m_last = m_previous = c;
        m_lastTime = m_previousTime = now();
    } else {
        // Another finger moves the centroid without the hand moving.
        m_start = {m_start.x + (c.x - m_last.x), m_start.y + (c.y - m_last.y)};
        // The start and the last point shift by the same amount, so the translation is unchanged.
        // With a start of 0 and a last point of 20, a finger that brings the centroid to 60 moves
        // the start to 40 and leaves 20. Equal last and previous points also keep the jump out of
        // the velocity.
        m_last = m_previous = c;
    }
    m_count = touches().size();
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent*) {
    // Sampled before the test, so the Began action already sees this movement: the first
    // translation it reads is over the threshold, not zero.
    sample();
    if (state() == UIGestureRecognizerState::Possible) {
        // The finger limits decide only whether a pan may begin; one in progress is not stopped by
        // extra fingers.
        const size_t n = touches().size();
        if (n >= minimumNumberOfTouches && n <= maximumNumberOfTouches &&
            distanceBetween(m_last, m_start) > kPanThreshold)
            setState(UIGestureRecognizerState::Began);
    } else if (inProgress(state())) {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& ended, UIEvent*) {
    UITouchSet remaining;
    for (const Ref<UITouch>& t : touches())
        if (std::find(ended.begin(), ended.end(), t) == ended.end()) remaining.push_back(t);
    // The floor of 1 ends the pan when no finger is left, even if the minimum is set to 0.
    if (remaining.size() < std::max<size_t>(1, minimumNumberOfTouches)) {
        setState(inProgress(state()) ? UIGestureRecognizerState::Ended : UIGestureRecognizerState::Failed);
        return;
    }
    const Point c = centroidOf(remaining);
    // Lifting a finger moves the centroid, so the start is shifted with it. With fingers at 0 and
    // 100 the centroid is 50; when the one at 100 lifts it becomes 0, and without the shift the
    // translation would jump by -50.
    m_start = {m_start.x + (c.x - m_last.x), m_start.y + (c.y - m_last.y)};
    m_last = m_previous = c;
    m_count = remaining.size();
}

void UIPanGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) {
    setState(inProgress(state()) ? UIGestureRecognizerState::Cancelled : UIGestureRecognizerState::Failed);
}

void UIPanGestureRecognizer::reset() {
    m_count = 0;
    m_start = m_last = m_previous = {};
    m_lastTime = m_previousTime = 0;
}

Point UIPanGestureRecognizer::translationInView(const UIView* view) const {
    return vectorInView(m_start, m_last, view);
}

void UIPanGestureRecognizer::setTranslation(Point translation, const UIView* view) {
    if (!view) {
        // Moves the start, not the last point. With the last point at (50, 50), a translation of
        // (10, 0) puts the start at (40, 50), and later movement adds to that.
        m_start = {m_last.x - translation.x, m_last.y - translation.y};
        return;
    }
    // Subtracted in the view's coordinates and converted back, because the translation is measured
    // there while m_start is in window points.
    const Point last = view->convertPointFromView(m_last, nullptr);
    m_start = view->convertPointToView({last.x - translation.x, last.y - translation.y}, nullptr);
}

Point UIPanGestureRecognizer::velocityInView(const UIView* view) const {
    // Zero until two samples differ in time, which would otherwise divide by zero. A movement of 8
    // points over 0.02 s gives 400 points a second.
    const double dt = m_lastTime - m_previousTime;
    // A finger held still since its last movement has no speed left, though no movement says so.
    if (!(dt > 0) || now() - m_lastTime > kPanRestingAfter) return {};
    const Point d = vectorInView(m_previous, m_last, view);
    return {float(d.x / dt), float(d.y / dt)};
}

// --- pinch ------------------------------------------------------------------------------------

double UIPinchGestureRecognizer::distance() const {
    // Zero stands for no usable distance. Beyond two fingers, only the first two held are
    // measured.
    if (touches().size() < 2) return 0;
    return distanceBetween(touches()[0]->windowLocation(), touches()[1]->windowLocation());
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchSet&, UIEvent*) {
    if (touches().size() == 2 && state() == UIGestureRecognizerState::Possible) {
        m_initial = distance();
        m_time = now();
    }
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent*) {
    // Fingers that started on the same spot leave m_initial at 0, and the scale would divide by
    // it.
    if (touches().size() < 2 || !(m_initial > 0)) return;
    const double d = distance();
    if (state() == UIGestureRecognizerState::Possible) {
        // Either direction counts. From 100 points apart, 107 does nothing, while 109 begins the
        // pinch with a scale of 1.09.
        if (std::fabs(d - m_initial) > kPinchThreshold) {
            m_scale = d / m_initial;
            m_time = now();
            setState(UIGestureRecognizerState::Began);
        }
        return;
    }
    if (!inProgress(state())) return;
    const double t = now(), scale = d / m_initial;
    // When the clock has not advanced, the old velocity stands rather than dividing by zero. Going
    // from 1.2 to 1.3 in 0.05 s gives 2 a second.
    if (t > m_time) m_velocity = (scale - m_scale) / (t - m_time);
    m_scale = scale;
    m_time = t;
    setState(UIGestureRecognizerState::Changed);
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchSet& ended, UIEvent*) {
    // The ended touches are part of touches(), so the unsigned subtraction cannot wrap. The pinch
    // goes on while two fingers remain.
    if (touches().size() - ended.size() >= 2) return;
    setState(inProgress(state()) ? UIGestureRecognizerState::Ended : UIGestureRecognizerState::Failed);
}

void UIPinchGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) {
    setState(inProgress(state()) ? UIGestureRecognizerState::Cancelled : UIGestureRecognizerState::Failed);
}

void UIPinchGestureRecognizer::setScale(double scale) {
    // Zero, negative, infinite and NaN scales are ignored, since the next line divides by the
    // value.
    if (!(scale > 0) || !std::isfinite(scale)) return;
    const double d = distance();
    // Moves the baseline so that later movement continues from the given scale. At 200 points
    // apart, a scale of 1 makes the baseline 200, and spreading to 220 then gives 1.1. With fewer
    // than two fingers only the stored scale changes.
    if (d > 0) m_initial = d / scale;
    m_scale = scale;
}

void UIPinchGestureRecognizer::reset() {
    m_initial = 0;
    m_scale = 1;
    m_velocity = 0;
}

// --- swipe ------------------------------------------------------------------------------------

void UISwipeGestureRecognizer::touchesBegan(const UITouchSet&, UIEvent*) {
    if (touches().size() > numberOfTouchesRequired) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    // Later fingers must not restart the clock or move the start.
    if (!m_started) {
        m_start = centroidOf(touches());
        m_startTime = now();
        m_started = true;
    }
}

void UISwipeGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent*) {
    // Checked only when a finger moves; one held still past the limit fails at its next movement
    // or when it lifts.
    if (now() - m_startTime > kSwipeDuration) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    if (touches().size() != numberOfTouchesRequired) return;
    const Point c = centroidOf(touches());
    const double dx = double(c.x) - m_start.x, dy = double(c.y) - m_start.y;
    // Each row turns the movement into progress along one direction and straying across it, with y
    // growing downwards. A movement of (-60, 20) gives the left row 60 along and 20 across, within
    // the 30 allowed. At (-60, 40) it strays too far, but the gesture stays Possible and a later
    // movement may still qualify.
    const struct {
        uint32_t direction;
        double along, across;
    } ways[] = {{UISwipeGestureRecognizerDirectionRight, dx, dy},
                {UISwipeGestureRecognizerDirectionLeft, -dx, dy},
                {UISwipeGestureRecognizerDirectionDown, dy, dx},
                {UISwipeGestureRecognizerDirectionUp, -dy, dx}};
    // The direction is a set of bits, so one recogniser can accept several ways.
    for (const auto& way : ways)
        if ((direction & way.direction) && way.along >= kSwipeDistance && std::fabs(way.across) <= way.along / 2) {
            setState(UIGestureRecognizerState::Ended);
            return;
        }
}

// A swipe is recognised while moving, so a lift that gets here came too soon. Once it has Ended,
// deliverTouches no longer calls this.
void UISwipeGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) { setState(UIGestureRecognizerState::Failed); }

// The start point and time need no clearing, as the next first touch overwrites both.
void UISwipeGestureRecognizer::reset() { m_started = false; }

}  // namespace tsr
