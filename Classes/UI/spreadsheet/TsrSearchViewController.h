#pragma once
// The worksheet's find screen: the text to look for, then three option rows (type, location,
// case) that each open a one-of-many chooser. It searches nothing: "Search" closes it and hands
// over to the exit action, whose owner reads the text and the option codes back from it.
#include <cstdint>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetDialogs.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class TsrSearchViewController : public UITableViewController, public UITextFieldDelegate, public WorkSheetSearchDialog {
public:
    static constexpr Size kPopoverSize{320, 300};

    explicit TsrSearchViewController(UITableView::Style style);  // initWithStyle
    ~TsrSearchViewController() override;

    Size contentSizeForViewInPopoverView() const { return kPopoverSize; }
    // The bar buttons: both close the screen before they call out.
    void cancel();
    void search();
    void viewDidLoad() override;
    void setupCellWithLabelWithText(UITableViewCell* cell, UILabel* label, const String* text);
    // The colour is not applied: the detail keeps the style's own colour.
    void setupCellWithLabelWithTextWithTextColor(UITableViewCell* cell, UILabel* label, const String* text,
                                                 UIColor* color);
    int32_t numberOfSectionsInTableView(UITableView*) override { return 2; }
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* tableView, int32_t section) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* tableView,
                                                                 UIIndexPath indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    bool textFieldShouldReturn(UITextField* field) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    void updateFromSearchOptionPage(GenericChooserViewController* chooser);
    void updateFromSearchLocationPage(GenericChooserViewController* chooser);
    void updateFromSearchCaseSensitivityPage(GenericChooserViewController* chooser);
    void reload();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return false; }

    // The texts the option rows show for a code; empty for a code outside the table.
    static Ref<String> searchTypeText(int32_t type);
    static Ref<String> searchLocationText(int32_t location);

    GridController* gridController() const { return m_gridController; }
    void setGridController(GridController* controller) override { m_gridController = controller; }
    void setExitPageAction(Action action) override { m_exitPageAction = std::move(action); }
    void setCancelAction(Action action) override { m_cancelAction = std::move(action); }
    GenericChooserViewController* searchOptionViewController() const { return m_searchOptionViewController.get(); }
    GenericChooserViewController* searchLocationViewController() const { return m_searchLocationViewController.get(); }
    GenericChooserViewController* searchCaseSensitivityViewController() const {
        return m_searchCaseSensitivityViewController.get();
    }
    int32_t searchType() const override { return m_searchType; }
    void setSearchType(int32_t type) override { m_searchType = type; }
    int32_t searchLocation() const override { return m_searchLocation; }
    void setSearchLocation(int32_t location) override { m_searchLocation = location; }
    bool searchCaseSensitivity() const override { return m_searchCaseSensitivity; }
    void setSearchCaseSensitivity(bool sensitive) { m_searchCaseSensitivity = sensitive; }
    UITextField* searchText() const override { return m_searchText.get(); }

private:
    void popSearchScreen();
    // Pop the chooser, reload, and take the selection off the tapped row.
    void refreshAfterChoice();

    GridController* m_gridController = nullptr;  // the editor's, not owned
    Action m_exitPageAction;
    Action m_cancelAction;
    // Held by the navigation controller while shown; these only point at them.
    WeakRef<GenericChooserViewController> m_searchOptionViewController;
    WeakRef<GenericChooserViewController> m_searchLocationViewController;
    WeakRef<GenericChooserViewController> m_searchCaseSensitivityViewController;
    int32_t m_searchType = 0;
    int32_t m_searchLocation = 0;
    bool m_searchCaseSensitivity = false;
    Ref<UITextField> m_searchText;
};

}  // namespace tsr
