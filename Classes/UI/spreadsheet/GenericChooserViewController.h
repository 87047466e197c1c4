#pragma once
// The one-of-many list chooser the dialogs push: one row per entry, a check mark on the entry
// whose value is current; a tap makes the picked entry's value current and sends the exit action
// with the chooser. Only what the format panels need so far: no help buttons on the entries.
#include <cstdint>
#include <functional>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class SelectionObject : public Object {
public:
    SelectionObject(const String* name, int32_t value);  // initWithName
    String* name() const { return m_name.get(); }
    int32_t value() const { return m_value; }

private:
    Ref<String> m_name;
    int32_t m_value;
};

class GenericChooserViewController : public UITableViewController {
public:
    using ExitAction = std::function<void(GenericChooserViewController* chooser)>;

    GenericChooserViewController();

    MutableArray* selections() const { return m_selections.get(); }
    int32_t value() const { return m_value; }
    void setValue(int32_t value) { m_value = value; }
    Object* exitTarget() const { return m_exitTarget; }
    void setExitTarget(Object* target) { m_exitTarget = target; }
    void setExitAction(ExitAction action) { m_exitAction = std::move(action); }
    // The picked entry's value becomes current, then the exit action runs.
    void doExitPageAction();
    // As a tap on the entry; an index outside the list does nothing.
    void selectEntryAtIndex(int32_t index);

    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;

private:
    Ref<MutableArray> m_selections;
    int32_t m_value = 0;
    Object* m_exitTarget = nullptr;  // not held
    ExitAction m_exitAction;
};

}  // namespace tsr
