#pragma once
// Gesture recognisers: each watches the touches that reach its view (and the view's subviews)
// and decides, on its own rules, whether they make its gesture. A discrete gesture (tap, swipe)
// goes from Possible to Ended (recognised) or Failed; a continuous one (long press, pan, pinch)
// goes to Began, Changed as it goes on, and Ended or Cancelled. A recognised gesture fails the
// others still possible on the same touches unless a delegate lets them run together, and,
// unless told otherwise, cancels the touches its view was receiving. One that must wait for
// another to fail holds its recognition until then, and fails if the other succeeds.
//
// Thresholds, in points and seconds: a tap moves at most 10 and the next tap of a multiple tap
// lands within 0.35 s of the last lift; a long press waits 0.5 s within 10; a pan begins past 10;
// a pinch begins once the fingers' distance has changed by 8; a swipe covers 50 in its
// direction within 0.5 s, straying across at most half as far.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGeometry.h"

namespace tsr {

class UIView;
class UIGestureRecognizer;

enum class UIGestureRecognizerState : uint8_t { Possible, Began, Changed, Ended, Cancelled, Failed };

class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer*) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer*,
                                                                                     UIGestureRecognizer*) {
        return false;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch*) { return true; }
};

class UIGestureRecognizer : public Object {
public:
    using Action = std::function<void(UIGestureRecognizer*)>;
    explicit UIGestureRecognizer(Action action = nullptr);
    ~UIGestureRecognizer() override;

    // Called on every change of state but Possible and Failed.
    void addTarget(Action action);
    UIGestureRecognizerState state() const { return m_state; }
    UIView* view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    // Disabling a gesture in progress cancels it.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    // Not retained.
    UIGestureRecognizerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIGestureRecognizerDelegate* delegate) { m_delegate = delegate; }
    // This one recognises only once the other has failed; not retained.
    void requireGestureRecognizerToFail(UIGestureRecognizer* other);

    // The centroid of the touches in a view's coordinates (a null view: the window's).
    Point locationInView(const UIView* view) const;
    size_t numberOfTouches() const { return m_touches.size(); }
    Point locationOfTouch(size_t index, const UIView* view) const;
    virtual bool isContinuous() const { return false; }

    // For the window: the recogniser's share of an event.
    void deliverTouches(UITouchPhase phase, const UITouchSet& touches, UIEvent* event);
    // Back to Possible when the gesture is over and its touches have lifted.
    void resetIfDone();
    void setView(UIView* view);
    bool isParticipating() const { return m_participating; }

protected:
    // What subclasses watch; only touches this recogniser received.
    virtual void touchesBegan(const UITouchSet&, UIEvent*) {}
    virtual void touchesMoved(const UITouchSet&, UIEvent*) {}
    virtual void touchesEnded(const UITouchSet&, UIEvent*) {}
    virtual void touchesCancelled(const UITouchSet&, UIEvent*) { setState(UIGestureRecognizerState::Failed); }
    // Back to the start of a gesture.
    virtual void reset() {}
    // The state machine: refused changes (a gesture the delegate stops, one that must wait for
    // another) do not happen or happen later.
    void setState(UIGestureRecognizerState state);
    const UITouchSet& touches() const { return m_touches; }
    // Runs the block once the clock has moved that far on, unless the gesture resets first.
    void startTimer(double seconds, std::function<void()> block);
    void stopTimer();
    static double now();

private:
    bool mayRunWith(UIGestureRecognizer* other);
    void transition(UIGestureRecognizerState state);
    void otherFailed(UIGestureRecognizer* other);
    void cancelViewTouches();
    void doReset();

    UIGestureRecognizerState m_state = UIGestureRecognizerState::Possible;
    std::vector<Action> m_actions;
    UIView* m_view = nullptr;
    UIGestureRecognizerDelegate* m_delegate = nullptr;
    std::vector<WeakRef<UIGestureRecognizer>> m_requiredToFail;
    UITouchSet m_touches;
    // Recognised, waiting for those it requires to fail.
    bool m_pending = false;
    UIGestureRecognizerState m_pendingState = UIGestureRecognizerState::Possible;
    bool m_participating = false;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    uint64_t m_timer = 0;
};

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    uint32_t numberOfTapsRequired = 1;
    uint32_t numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const UITouchSet&, UIEvent*) override;
    void touchesMoved(const UITouchSet&, UIEvent*) override;
    void touchesEnded(const UITouchSet&, UIEvent*) override;
    void reset() override;

private:
    uint32_t m_taps = 0;
    size_t m_mostTouches = 0;
    // Where the first tap and this one began.
    Point m_start;
    Point m_tapStart;
};

class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    uint32_t numberOfTouchesRequired = 1;
    bool isContinuous() const override { return true; }

protected:
    void touchesBegan(const UITouchSet&, UIEvent*) override;
    void touchesMoved(const UITouchSet&, UIEvent*) override;
    void touchesEnded(const UITouchSet&, UIEvent*) override;
    void touchesCancelled(const UITouchSet&, UIEvent*) override;
    void reset() override;

private:
    Point m_start;
    bool m_waiting = false;
};

class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    uint32_t minimumNumberOfTouches = 1;
    uint32_t maximumNumberOfTouches = UINT32_MAX;
    bool isContinuous() const override { return true; }
    // The centroid's movement since the gesture's first touch (or the last setTranslation), as
    // a vector in the view's coordinates.
    Point translationInView(const UIView* view) const;
    void setTranslation(Point translation, const UIView* view);
    // Points a second, over the last movement; none once the touches have rested this long.
    static constexpr double kPanRestingAfter = 0.1;
    Point velocityInView(const UIView* view) const;

protected:
    void touchesBegan(const UITouchSet&, UIEvent*) override;
    void touchesMoved(const UITouchSet&, UIEvent*) override;
    void touchesEnded(const UITouchSet&, UIEvent*) override;
    void touchesCancelled(const UITouchSet&, UIEvent*) override;
    void reset() override;

private:
    void sample();
    Point m_start;
    Point m_last, m_previous;
    double m_lastTime = 0, m_previousTime = 0;
    size_t m_count = 0;
};

class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    bool isContinuous() const override { return true; }
    // The fingers' distance against their distance at the start.
    double scale() const { return m_scale; }
    void setScale(double scale);
    // Scale a second.
    double velocity() const { return m_velocity; }

protected:
    void touchesBegan(const UITouchSet&, UIEvent*) override;
    void touchesMoved(const UITouchSet&, UIEvent*) override;
    void touchesEnded(const UITouchSet&, UIEvent*) override;
    void touchesCancelled(const UITouchSet&, UIEvent*) override;
    void reset() override;

private:
    double distance() const;
    double m_initial = 0;
    double m_scale = 1;
    double m_velocity = 0;
    double m_time = 0;
};

enum UISwipeGestureRecognizerDirection : uint32_t {
    UISwipeGestureRecognizerDirectionRight = 1 << 0,
    UISwipeGestureRecognizerDirectionLeft = 1 << 1,
    UISwipeGestureRecognizerDirectionUp = 1 << 2,
    UISwipeGestureRecognizerDirectionDown = 1 << 3,
};

class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    uint32_t direction = UISwipeGestureRecognizerDirectionRight;
    uint32_t numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const UITouchSet&, UIEvent*) override;
    void touchesMoved(const UITouchSet&, UIEvent*) override;
    void touchesEnded(const UITouchSet&, UIEvent*) override;
    void reset() override;

private:
    Point m_start;
    double m_startTime = 0;
    bool m_started = false;
};

}  // namespace tsr
