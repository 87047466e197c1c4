#pragma once
// The worksheet's sort dialog: the direction (rows by a key column, or columns by a key row), the
// key named by its column or row title, and ascending or descending order. "Sort" sorts the
// dialog's region of the current worksheet and then hands over to the exit action.
#include <cstdint>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/spreadsheet/GridRegion.h"
#include "Classes/UI/spreadsheet/WorkSheetDialogs.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class SortRegionViewController : public UITableViewController, public WorkSheetSortDialog {
public:
    static constexpr Size kPopoverSize{320, 300};
    // The last column and row the whole-row and whole-column forms reach (78 columns, 999 rows).
    static constexpr int32_t kWholeRowColumnEnd = 78;
    static constexpr int32_t kWholeColumnRowEnd = 999;

    explicit SortRegionViewController(UITableView::Style style);  // initWithStyle
    ~SortRegionViewController() override;

    Size contentSizeForViewInPopoverView() const { return kPopoverSize; }
    void viewDidLoad() override;
    void setSortRegion(const GridRegion& region) override;
    GridRegion getSortRegion() const { return m_sortRegion; }
    GridRegion& sortRegion() override { return m_sortRegion; }
    void sort();
    void cancel();
    int32_t numberOfSectionsInTableView(UITableView*) override { return 2; }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return 1; }
    void setupCellWithLabelWithText(UITableViewCell* cell, UILabel* label, const String* text);
    void setupCellWithLabelWithTextWithTextColor(UITableViewCell* cell, UILabel* label, const String* text,
                                                 UIColor* color);
    // "Column C" or "Row 4" for the key that far from the region's first column or row.
    Ref<String> rowOrColumnStringFromSortOffsetSelection(int32_t offset) const;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    void updateFromSortTypeChooserPage(GenericChooserViewController* chooser);
    void updateFromRowOrColumnOffsetChooserPage(GenericChooserViewController* chooser);
    void ascendingChanged();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return false; }

    GridController* gridController() const { return m_gridController; }
    void setGridController(GridController* controller) override { m_gridController = controller; }
    void setExitPageAction(Action action) override { m_exitPageAction = std::move(action); }
    void setCancelAction(Action action) override { m_cancelAction = std::move(action); }
    GenericChooserViewController* sortTypeChooserViewController() const {
        return m_sortTypeChooserViewController.get();
    }
    GenericChooserViewController* rowOrColumnOffsetChooserViewController() const {
        return m_rowOrColumnOffsetChooserViewController.get();
    }
    UILabel* typeLabel() const { return m_typeLabel; }
    UISegmentedControl* ascendingControl() const { return m_ascendingControl.get(); }
    bool bAscending() const { return m_bAscending; }
    void setBAscending(bool ascending) { m_bAscending = ascending; }
    int32_t sortType() const { return m_sortType; }
    int32_t sortRowOrColumnOffset() const { return m_sortRowOrColumnOffset; }

private:
    void refreshAfterChoice();

    GridController* m_gridController = nullptr;  // the editor's, not owned
    WeakRef<GenericChooserViewController> m_sortTypeChooserViewController;
    WeakRef<GenericChooserViewController> m_rowOrColumnOffsetChooserViewController;
    UILabel* m_typeLabel = nullptr;  // never made; the rows ignore it
    int32_t m_sortType = 0;
    int32_t m_sortRowOrColumnOffset = 0;
    GridRegion m_sortRegion;
    Ref<UISegmentedControl> m_ascendingControl;
    bool m_bAscending = true;
    Action m_exitPageAction;
    Action m_cancelAction;
};

}  // namespace tsr
