/*
 * Builds an alert whose text field starts sentences with a capital. Both constructors end in
 * makeTextEntry; the longer one first sets the texts and delegate, then adds the cancel button
 * ahead of at most one other.
 */
#include "Classes/UI/UITextAlert.h"

namespace tsr {

namespace {
void makeTextEntry(UITextAlert* alert) {
    // The style comes first because it is what gives the alert its text field.
    alert->setAlertViewStyle(UIAlertView::Style::PlainTextInput);
    if (UITextField* field = alert->textField())
        field->traits().autocapitalizationType = UITextInputTraits::Autocapitalization::Sentences;
}
}  // namespace

UITextAlert::UITextAlert() { makeTextEntry(this); }

UITextAlert::UITextAlert(const String* title, const String* message, UIAlertViewDelegate* delegate,
                         const String* cancelButtonTitle, ext::ButtonTitles otherButtonTitles) {
    setTitle(title ? String::create(title->view()) : nullptr);
    setMessage(message ? String::create(message->view()) : nullptr);
    setDelegate(delegate);
    // The cancel index is whatever index the new button received, not an assumed 0.
    if (cancelButtonTitle) setCancelButtonIndex(addButtonWithTitle(String::create(cancelButtonTitle->view())));
    // Only the first of the others: the rest of the list is not read.
    const String* first = otherButtonTitles.size() ? *otherButtonTitles.begin() : nullptr;
    if (first) addButtonWithTitle(String::create(first->view()));
    makeTextEntry(this);
}

}  // namespace tsr
