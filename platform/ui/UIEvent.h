#pragma once
// Touches and events as a person's input reaches the views: each finger on the glass is one
// UITouch from the moment it lands until it lifts (or the system cancels it), with its phase,
// where it is now and where it was, how many quick taps it is part of and when it last changed.
// A UIEvent carries every touch down at that moment, or a motion (the shake) or a key.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIKey.h"

namespace tsr {

class UIView;
class UIWindow;
class UIGestureRecognizer;

// The taps of a multiple tap land within this many seconds of the last lift and this many points
// of it.
inline constexpr double kUIMultipleTapInterval = 0.35;
inline constexpr double kUIMultipleTapDistance = 45;

enum class UITouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

class UITouch : public Object {
public:
    UITouchPhase phase() const { return m_phase; }
    // Seconds on the run loop's clock at the touch's last change.
    double timestamp() const { return m_timestamp; }
    // Taps in quick succession at about the same place: 1 for the first.
    uint32_t tapCount() const { return m_tapCount; }
    // The view the touch landed in (fixed for the touch's life) and its window.
    UIView* view() const { return m_view.get(); }
    UIWindow* window() const { return m_window.get(); }
    // In a view's coordinates; a null view means the window's.
    Point locationInView(const UIView* view) const;
    Point previousLocationInView(const UIView* view) const;
    // The recognisers the touch is delivered to: those of its view and of the view's ancestors.
    const std::vector<Ref<UIGestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }

    // For hosts: where the touch is in its window.
    Point windowLocation() const { return m_location; }
    void hostSet(UITouchPhase phase, Point windowLocation, double timestamp);
    void hostBegin(UIWindow* window, UIView* view, Point windowLocation, double timestamp, uint32_t tapCount,
                   std::vector<Ref<UIGestureRecognizer>> recognizers);
    // For the window and the recognisers: the touch's view has had its began, and a recogniser
    // has since cancelled it there (the view hears nothing more of it).
    bool deliveredToView = false;
    bool cancelledInView = false;

private:
    UITouchPhase m_phase = UITouchPhase::Began;
    double m_timestamp = 0;
    uint32_t m_tapCount = 1;
    WeakRef<UIView> m_view;
    WeakRef<UIWindow> m_window;
    Point m_location;
    Point m_previous;
    std::vector<Ref<UIGestureRecognizer>> m_recognizers;
};

using UITouchSet = std::vector<Ref<UITouch>>;

class UIEvent : public Object {
public:
    enum class Type : uint8_t { Touches, Motion, RemoteControl, Key };
    enum class Subtype : uint8_t { None, MotionShake };
    UIEvent(Type type, Subtype subtype, double timestamp) : m_type(type), m_subtype(subtype), m_timestamp(timestamp) {}
    Type type() const { return m_type; }
    Subtype subtype() const { return m_subtype; }
    double timestamp() const { return m_timestamp; }
    // Every touch down (or just lifted) in this event.
    const UITouchSet& allTouches() const { return m_touches; }
    UITouchSet touchesForView(const UIView* view) const;
    void setTouches(UITouchSet touches) { m_touches = std::move(touches); }
    // For key events: the key pressed, or the characters it typed.
    const UIKey& key() const { return m_key; }
    void setKey(UIKey key) { m_key = std::move(key); }

private:
    Type m_type;
    Subtype m_subtype;
    double m_timestamp;
    UITouchSet m_touches;
    UIKey m_key;
};

}  // namespace tsr
