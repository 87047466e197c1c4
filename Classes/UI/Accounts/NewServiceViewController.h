#pragma once
// The list a person picks a kind of storage service from for a new account: one row per enabled
// kind, showing its logo, in the registry's order. A tap makes an unsaved account of that kind
// and opens the account form on it. While shown, the rows follow the kinds a policy enables, and
// the list closes when none is left.
#include <cstdint>

#include "Classes/UI/ViewFactories.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "platform/ui/UITableView.h"

namespace tsr {

class NewServiceViewController : public ToolbarTableViewController, public CloudServiceTypesObserver {
public:
    static constexpr double kRowHeight = 60;

    // Grouped whatever style is asked for.
    explicit NewServiceViewController(UITableView::Style style = UITableView::StyleGrouped);
    ~NewServiceViewController() override;

    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void serviceTypesChanged() override { observeValueForKeyPath(); }
    void observeValueForKeyPath();

    int32_t numberOfSectionsInTableView(UITableView*) override { return 1; }
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;

private:
    bool m_bObserving = false;
};

// The services list's rows while it is being edited: the add row opens the add-account list, an
// account's row the account form on that account. Both are pushed on the stack.
void PushAddAccountList(UINavigationController* stack);
void PushAccountForm(UINavigationController* stack, StorageService* account);

}  // namespace tsr
