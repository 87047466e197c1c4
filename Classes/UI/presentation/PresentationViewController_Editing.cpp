// The presentation editor and the keyboard: while the on-screen keyboard is up, it and the phone's
// toolbar (which rides on the keyboard) cover the bottom of the slide, so the slide view keeps the
// caret of the text being edited above them.
#include <cmath>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIView.h"

namespace tsr {

namespace {

// The phone's toolbar under the slide.
constexpr float kPresentationEditingToolbarHeight = 44;

// How long the toolbar takes to follow the keyboard.
constexpr double kPresentationKeyboardFollowDuration = 0.25;

}  // namespace

void PresentationViewController::observeKeyboard() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    auto observe = [&](const char16_t* name, void (PresentationViewController::*handler)(const Dictionary*)) {
        m_observers.push_back(
            center.addObserver(String::literal(name).get(), [this, handler](const String*, const Dictionary* info) {
                Ref<PresentationViewController> keep(this);
                (this->*handler)(info);
            }));
    };
    observe(UIKeyboardDidShowNotification, &PresentationViewController::keyboardWasShown);
    observe(UIKeyboardWillHideNotification, &PresentationViewController::keyboardWasHidden);
}

void PresentationViewController::keyboardWasShown(const Dictionary* userInfo) {
    if (_showKeyboardButtonItem)
        ext::UIBarButtonItem::setImageNamed(_showKeyboardButtonItem.get(),
                                            String::literal(u"keyboard_pressed.png").get());
    _hardwareKeyboard = false;
    _keyboardVisible = true;
    SingleSlideView* view = _singleSlideView.get();
    if (!view) return;
    const Rect end = view->convertRectFromView(KeyboardFrameFromUserInfo(userInfo), nullptr);
    _keyboardHeight = std::isfinite(end.size.height) ? int32_t(end.size.height) : 0;
    view->setCombinedKeyboardAndToolbarHeight(float(_keyboardHeight) +
                                              (IsIPhone() ? kPresentationEditingToolbarHeight : 0));
    followKeyboardWithToolbarAndSlide();
    view->scrollActiveObjectIntoView();
}

void PresentationViewController::keyboardWasHidden(const Dictionary*) {
    if (_showKeyboardButtonItem)
        ext::UIBarButtonItem::setImageNamed(_showKeyboardButtonItem.get(), String::literal(u"keyboard.png").get());
    _keyboardVisible = false;
    _keyboardHeight = 0;
    if (SingleSlideView* view = _singleSlideView.get())
        view->setCombinedKeyboardAndToolbarHeight(IsIPhone() ? kPresentationEditingToolbarHeight : 0);
    followKeyboardWithToolbarAndSlide();
}

// The phone's toolbar slides along with the keyboard's top edge, and the slide is placed again,
// its scroll view leaving the keyboard's height free under it.
void PresentationViewController::followKeyboardWithToolbarAndSlide() {
    Ref<PresentationViewController> self(this);
    UIView::animateWithDuration(kPresentationKeyboardFollowDuration, [self] { self->repositionToolbar(); });
    if (_scrollView) positionSlideViewCentrally(_scrollView.get(), true);
}

}  // namespace tsr
