#pragma once
// A small screen for typing a file name: one grouped row holding a text field, and Done, which
// keeps the typed name when it follows the file-name rule and says so when it does not. The
// information page can take the name from it (EditSheetViewController::
// updateFromEditFilenameViewController); nothing opens the screen at present.
#include "platform/foundation/String.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class LabelTextViewCell;

class EditFilenameViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    EditFilenameViewController();
    ~EditFilenameViewController() override;

    String* value() const { return m_value.get(); }
    void setValue(Ref<String> value) { m_value = std::move(value); }
    UITableView* tableView() const { return m_tableView.get(); }
    LabelTextViewCell* nameField() const { return m_nameField.get(); }

    void loadView() override;
    void done();
    static bool nameIsValid(const String* name);
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

    int32_t numberOfSectionsInTableView(UITableView*) override { return 1; }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return 1; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath indexPath) override;

private:
    Ref<String> m_value;
    Ref<UITableView> m_tableView;
    Ref<LabelTextViewCell> m_nameField;
};

}  // namespace tsr
