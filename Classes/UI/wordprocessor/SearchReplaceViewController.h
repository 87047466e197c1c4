#pragma once
// The small form in which the user types the text to look for and chooses whole-word and
// match-case before a text search. It does not search: its Search button closes it and hands it
// to the caller's target, which reads the text and the options from it. The caller keeps the form
// between searches, so the next and previous commands read the same text and options again.
#include <functional>

#include "platform/ui/UIKit.h"

namespace tsr {

class SearchReplaceViewController : public UITableViewController, public UITextFieldDelegate {
public:
    // A target and what it does with the form (the form is the argument); not owned.
    using ExitPageAction = std::function<void(UIResponder* target, SearchReplaceViewController* form)>;
    using CancelAction = std::function<void(Object* target)>;
    static constexpr Size kPopoverSize{320, 300};

    SearchReplaceViewController();
    ~SearchReplaceViewController() override;

    Ref<String> GetSearchText() const;
    bool caseSensitive() const;
    bool wholeWord() const;
    void reload();

    void setExitPageTarget(UIResponder* target) { m_exitPageTarget = target; }
    void setExitPageAction(ExitPageAction action) { m_exitPageAction = std::move(action); }
    void setCancelTarget(Object* target) { m_cancelTarget = target; }
    void setCancelAction(CancelAction action) { m_cancelAction = std::move(action); }
    UITextField* searchText() const { return m_searchText.get(); }
    void setSearchText(Ref<UITextField> field) { m_searchText = std::move(field); }
    UISegmentedControl* wholeWordButton() const { return m_wholeWordButton.get(); }
    UISegmentedControl* caseSensitivityButton() const { return m_caseSensitivityButton.get(); }

    // The bar buttons' steps.
    void search();
    void cancel();

    void viewDidLoad() override;
    int32_t numberOfSectionsInTableView(UITableView*) override { return 2; }
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* tableView, int32_t section) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* tableView,
                                                                 UIIndexPath indexPath) override;
    bool textFieldShouldReturn(UITextField* field) override;

private:
    Ref<UISegmentedControl> makeYesNoControl(UITableViewCell* cell) const;
    void popForm();

    ExitPageAction m_exitPageAction;
    WeakRef<UIResponder> m_exitPageTarget;
    CancelAction m_cancelAction;
    WeakRef<Object> m_cancelTarget;
    Ref<UISegmentedControl> m_wholeWordButton;
    Ref<UISegmentedControl> m_caseSensitivityButton;
    Ref<UITextField> m_searchText;
};

}  // namespace tsr
