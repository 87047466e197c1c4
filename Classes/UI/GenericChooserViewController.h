#pragma once
// The one-of-many chooser: a grouped list of named codes, the current one ticked. A pick stores
// the picked code in `value` and performs the exit action with the chooser; the chooser applies
// nothing itself. This is the table presentation alone, without section headings, links or the
// picker wheel, which the dialogs that need them add.
#include <cstdint>
#include <functional>
#include <vector>

#include "Classes/UI/Tinting.h"
#include "platform/ui/UITableView.h"

namespace tsr {

class SelectionObject : public Object {
public:
    SelectionObject(const String* name, int32_t value);  // initWithNameValue
    Ref<String> description() const override { return m_description; }
    int32_t value() const { return m_value; }
    void setValue(int32_t value) { m_value = value; }

private:
    Ref<String> m_description;
    int32_t m_value;
};

class GenericChooserViewController : public DarkTintedViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate {
public:
    using ExitAction = std::function<void(GenericChooserViewController* chooser)>;

    GenericChooserViewController();
    ~GenericChooserViewController() override;
    void loadView() override;

    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void doExitPageAction();

    int32_t value() const { return m_value; }
    void setValue(int32_t value) { m_value = value; }
    std::vector<Ref<SelectionObject>>& selections() { return m_selections; }
    // The exit target is whatever the action captures.
    void setExitPageAction(ExitAction action) { m_exitPageAction = std::move(action); }
    UITableView* myTableView() const { return m_myTableView.get(); }

private:
    Ref<UITableView> m_myTableView;
    std::vector<Ref<SelectionObject>> m_selections;
    ExitAction m_exitPageAction;
    int32_t m_value = 0;
};

}  // namespace tsr
