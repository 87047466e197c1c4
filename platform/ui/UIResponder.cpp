/*
 * Keeps one first responder for the whole process and passes unhandled events along the responder
 * chain. Becoming first makes the current holder resign, takes the shared slot and, for a text
 * input, posts the keyboard's showing notifications. Resigning empties the slot and posts the
 * hiding pair, unless the keyboard is being handed to another text input. The weak slot and the
 * hand-over flag are the state these two steps share. The default handlers for actions, touches,
 * motions and keys recurse through nextResponder until an override answers or the chain ends.
 */
#include "platform/ui/UIResponder.h"

#include <algorithm>

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

const char16_t* const UIKeyboardWillShowNotification = u"UIKeyboardWillShowNotification";
const char16_t* const UIKeyboardDidShowNotification = u"UIKeyboardDidShowNotification";
const char16_t* const UIKeyboardWillHideNotification = u"UIKeyboardWillHideNotification";
const char16_t* const UIKeyboardDidHideNotification = u"UIKeyboardDidHideNotification";
const char16_t* const UIKeyboardFrameEndUserInfoKey = u"UIKeyboardFrameEndUserInfoKey";
const char16_t* const UIKeyboardAnimationDurationUserInfoKey = u"UIKeyboardAnimationDurationUserInfoKey";

namespace {

// Held weakly, so being first does not keep a responder alive.
WeakRef<UIResponder>& firstResponderSlot() {
    static WeakRef<UIResponder> slot;
    return slot;
}

// Up only while becomeFirstResponder of a text input asks the current holder to resign;
// resignFirstResponder reads it to leave out the hiding notifications.
bool& keyboardHandedOver() {
    static bool handedOver = false;
    return handedOver;
}

// Only reported to observers: nothing here waits for it, and the will and did notifications go out
// back to back.
constexpr double kKeyboardAnimationDuration = 0.25;

// The keyboard's rectangle at the foot of the main screen: the heights of the platform's
// keyboards for the screen's width (a tablet on its side, a phone upright, or the other way).
Rect keyboardFrame(const UIResponder* responder) {
    const Rect screen = UIScreen::mainScreen()->bounds();
    if (const UIView* input = responder->inputView()) {
        // Only the input view's height counts, with a negative one taken as 0; the rectangle spans
        // the screen's width. On a 320 by 480 screen a view 200 high gives y 280.
        const double h = std::max(0.0, double(input->frame().size.height));
        return RectMake(0, screen.size.height - h, screen.size.width, h);
    }
    const bool tablet = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
    const bool wide = screen.size.width > screen.size.height;
    // A phone of 320 by 480 is upright and gets 216, so y is 264; a tablet of 1024 by 768 gets
    // 352, so y is 416. A square screen counts as upright.
    const double height = tablet ? (wide ? 352 : 264) : (wide ? 162 : 216);
    return RectMake(0, screen.size.height - height, screen.size.width, height);
}

// Packs the frame as a dictionary inside the user info. KeyboardFrameFromUserInfo reads the same
// four key names back, so the two must change together.
void postKeyboard(const char16_t* name, const Rect& frame) {
    Ref<MutableDictionary> rect = MutableDictionary::create();
    rect->setObjectForKey(Number::withDouble(frame.origin.x), String::literal(u"x"));
    rect->setObjectForKey(Number::withDouble(frame.origin.y), String::literal(u"y"));
    rect->setObjectForKey(Number::withDouble(frame.size.width), String::literal(u"width"));
    rect->setObjectForKey(Number::withDouble(frame.size.height), String::literal(u"height"));
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(rect, String::literal(UIKeyboardFrameEndUserInfoKey));
    info->setObjectForKey(Number::withDouble(kKeyboardAnimationDuration),
                          String::literal(UIKeyboardAnimationDurationUserInfoKey));
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), info.get());
}

}  // namespace

Rect KeyboardFrameFromUserInfo(const Dictionary* userInfo) {
    if (!userInfo) return {};
    Ref<String> key = String::literal(UIKeyboardFrameEndUserInfoKey);
    const auto* rect = cast<Dictionary>(userInfo->objectForKey(key.get()));
    if (!rect) return {};
    // A missing entry, or one that is not a number, reads as 0 and leaves the other three as they
    // are.
    const auto value = [&](const char16_t* name) {
        Ref<String> k = String::literal(name);
        const auto* n = cast<Number>(rect->objectForKey(k.get()));
        return n ? n->doubleValue() : 0.0;
    };
    return RectMake(value(u"x"), value(u"y"), value(u"width"), value(u"height"));
}

UIResponder::~UIResponder() = default;

UIResponder* UIResponder::currentFirstResponder() { return firstResponderSlot().get(); }

bool UIResponder::isFirstResponder() const { return firstResponderSlot().get() == this; }

bool UIResponder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // Strong references hold both responders through the calls below, which run overrides and
    // notification observers that could drop the last other reference.
    Ref<UIResponder> self(this);
    Ref<UIResponder> current = firstResponderSlot().lock();
    // From one text input to another the keyboard stays up: the one leaving does not hide it.
    keyboardHandedOver() = isTextInputResponder();
    const bool resigned = !current || current->resignFirstResponder();
    // Lowered before either way out; left up, a later plain resignation would post no hiding
    // notifications.
    keyboardHandedOver() = false;
    if (!resigned) return false;
    // The resigning responder may have handed the status on; this one takes it all the same.
    if (Ref<UIResponder> other = firstResponderSlot().lock(); other && other.get() != this) {
        // A refusal here leaves that other responder first.
        if (!other->resignFirstResponder()) return false;
    }
    // Taken before the notifications go out, so an observer that asks for the current first
    // responder finds this one.
    firstResponderSlot() = this;
    // Posted even when the keyboard was already up, since this responder's input view may give a
    // different height from the last one's.
    if (isTextInputResponder()) {
        const Rect frame = keyboardFrame(this);
        postKeyboard(UIKeyboardWillShowNotification, frame);
        postKeyboard(UIKeyboardDidShowNotification, frame);
    }
    return true;
}

bool UIResponder::resignFirstResponder() {
    // Resigning when not first succeeds and posts nothing, so calling it twice does no harm.
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    Ref<UIResponder> self(this);
    // Emptied before posting: observers of the hiding notifications find no first responder,
    // unless one has been set since.
    firstResponderSlot() = nullptr;
    if (isTextInputResponder() && !keyboardHandedOver()) {
        const Rect frame = keyboardFrame(this);
        postKeyboard(UIKeyboardWillHideNotification, frame);
        postKeyboard(UIKeyboardDidHideNotification, frame);
    }
    return true;
}

bool UIResponder::canPerformAction(const std::string& action, Object* sender) const {
    // The end of the chain answers false: nobody there can perform the action.
    UIResponder* next = nextResponder();
    return next ? next->canPerformAction(action, sender) : false;
}

bool UIResponder::performAction(const std::string& action, Object* sender) {
    UIResponder* next = nextResponder();
    return next ? next->performAction(action, sender) : false;
}

// An override that does not call this ends the event's way up the chain; past the last responder
// it is dropped.
void UIResponder::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->touchesBegan(touches, event);
}
void UIResponder::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->touchesMoved(touches, event);
}
void UIResponder::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->touchesEnded(touches, event);
}
void UIResponder::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->touchesCancelled(touches, event);
}
void UIResponder::motionBegan(UIEvent::Subtype motion, UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->motionBegan(motion, event);
}
void UIResponder::motionEnded(UIEvent::Subtype motion, UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->motionEnded(motion, event);
}
void UIResponder::motionCancelled(UIEvent::Subtype motion, UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->motionCancelled(motion, event);
}
bool UIResponder::keyPressed(UIEvent* event) {
    // False tells the caller that the key went through the whole chain untaken.
    UIResponder* next = nextResponder();
    return next ? next->keyPressed(event) : false;
}

}  // namespace tsr
