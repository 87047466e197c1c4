#pragma once
// What the small table dialogs over a document share: their texts from the application's string
// table, and their two navigation-bar buttons.
#include <optional>

#include "Classes/UI/ViewFactories.h"
#include "platform/foundation/StringTable.h"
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

}  // namespace tsr
