#pragma once
// What the small table dialogs over a document share: their texts from the application's string
// table, their two navigation-bar buttons, their fixed grouped table and the search text field.
#include <optional>

#include "Classes/UI/ViewFactories.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

// The string table's entry for the key, or the key itself.
inline Ref<String> DialogText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

// The done-styled button on the right and a plain "Cancel" on the left; each runs the dialog's
// operation while the dialog lives.
template <class Dialog>
void SetDialogBarButtons(Dialog* dialog, const char16_t* doneKey, void (Dialog::*done)(), void (Dialog::*cancel)()) {
    WeakRef<Dialog> weak(dialog);
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        dialog,
        ext::UIBarButtonItem::itemWithTitle(DialogText(doneKey).get(), UIBarButtonItem::StyleDone, [weak, done] {
            if (Ref<Dialog> shown = weak.lock()) (shown.get()->*done)();
        }));
    ext::UIViewController::setNavigationItemLeftBarButtonItem(
        dialog,
        ext::UIBarButtonItem::itemWithTitle(DialogText(u"Cancel").get(), UIBarButtonItem::StylePlain, [weak, cancel] {
            if (Ref<Dialog> shown = weak.lock()) (shown.get()->*cancel)();
        }));
}

// The dialog's table: its own data source and delegate, not scrolling, the grouped background.
inline void SetUpDialogTable(UITableView* table, UITableViewDataSource* source, UITableViewDelegate* delegate) {
    table->setDataSource(source);
    table->setDelegate(delegate);
    table->setScrollEnabled(false);
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.94, 0.94, 0.96, 1.0));
}

// A text field for a search text in a row whose content is that size: no corrections or capitals,
// a Done key and a clear button; it opens the keyboard once it is in the row.
inline Ref<UITextField> AddDialogSearchField(UIView* content, Size size, UITextFieldDelegate* delegate) {
    Ref<UITextField> field = make<UITextField>(RectMake(20, 0, size.width - 40, size.height - 15));
    field->traits().returnKeyType = UITextInputTraits::ReturnKey::Done;
    field->traits().autocorrectionType = UITextInputTraits::Autocorrection::No;
    field->traits().autocapitalizationType = UITextInputTraits::Autocapitalization::None;
    field->setClearButtonMode(UITextField::ViewMode::Always);
    field->setDelegate(delegate);
    content->addSubview(field);
    field->becomeFirstResponder();
    return field;
}

}  // namespace tsr
