#pragma once
// The responder chain: views, their controllers, the window and the application answer for the
// events a person sends, each handing what it does not handle to its next responder. One
// responder at a time is first: it receives the keys and the motions, and a text-input responder
// brings the keyboard with it (the keyboard notifications below).
#include <string>

#include "platform/foundation/String.h"
#include "platform/ui/UIEvent.h"

namespace tsr {

class UIView;

class UIResponder : public Object {
public:
    // The next in the chain: a view's controller or superview, a controller's view's superview,
    // the window's application. None at the end.
    virtual UIResponder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    // False when the responder cannot become first or the one that is will not resign.
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The first responder now, if any.
    static UIResponder* currentFirstResponder();
    // Responders that take text: the keyboard comes up when one becomes first and goes when it
    // resigns.
    virtual bool isTextInputResponder() const { return false; }
    // The view shown in place of the on-screen keyboard while this text input is first; none
    // for the standard keyboard. The keyboard notifications then give its frame's height.
    virtual UIView* inputView() const { return nullptr; }

    // Whether the responder can act on the action (a command name such as "copy:"); by default
    // the next responder's answer.
    virtual bool canPerformAction(const std::string& action, Object* sender) const;
    // Performs the action (the edit menu's items send theirs here); by default the next
    // responder's. True when someone in the chain did.
    virtual bool performAction(const std::string& action, Object* sender);

    // Touches; by default handed to the next responder.
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);
    // Motions (the shake); by default handed to the next responder.
    virtual void motionBegan(UIEvent::Subtype motion, UIEvent* event);
    virtual void motionEnded(UIEvent::Subtype motion, UIEvent* event);
    virtual void motionCancelled(UIEvent::Subtype motion, UIEvent* event);
    // A key typed while the responder is first; by default handed to the next responder. True
    // when someone in the chain took it.
    virtual bool keyPressed(UIEvent* event);

    ~UIResponder() override;
};

// Posted as a text-input responder becomes first (will show, did show) and as it resigns (will
// hide, did hide). The user info holds the keyboard's frame in screen points under
// UIKeyboardFrameEndUserInfoKey (a dictionary of "x", "y", "width", "height" numbers) and the
// animation's duration under UIKeyboardAnimationDurationUserInfoKey.
extern const char16_t* const UIKeyboardWillShowNotification;
extern const char16_t* const UIKeyboardDidShowNotification;
extern const char16_t* const UIKeyboardWillHideNotification;
extern const char16_t* const UIKeyboardDidHideNotification;
extern const char16_t* const UIKeyboardFrameEndUserInfoKey;
extern const char16_t* const UIKeyboardAnimationDurationUserInfoKey;

// The keyboard's frame in a notification's user info; an empty rectangle when it holds none.
Rect KeyboardFrameFromUserInfo(const class Dictionary* userInfo);

}  // namespace tsr
