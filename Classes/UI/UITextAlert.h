#pragma once
// An alert with one plain text field: password prompts, names of new sheets, folders and files.
// Made directly it takes only the first of the other button titles; made through
// ext::UIAlertView::alertWithTitle<UITextAlert> it shows every title given.
#include "Classes/UI/ViewFactories.h"

namespace tsr {

class UITextAlert : public UIAlertView {
public:
    // The factories' form: no buttons yet.
    UITextAlert();
    UITextAlert(const String* title, const String* message, UIAlertViewDelegate* delegate,
                const String* cancelButtonTitle, ext::ButtonTitles otherButtonTitles);
    // The alert's first text field.
    UITextField* textField() const { return textFieldAtIndex(0); }
};

}  // namespace tsr
