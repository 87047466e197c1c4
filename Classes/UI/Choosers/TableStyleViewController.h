#pragma once
// The table panels of the word processor: the preset styles, the header and footer steppers and
// the cells' text formatting, on three pages of one popover.
#include <cstdint>

#include "Classes/UI/Choosers/NumberUpDownView.h"
#include "Classes/UI/Choosers/ParagraphStyleView.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "Classes/UI/Choosers/TableChooserView.h"
#include "platform/ui/UIKit.h"

namespace tsr {

constexpr int32_t kTableHeaderStylePageTag = 10000;

// What the Headers page asks of the editing surface about the table at the selection.
class TableStyleDelegate {
public:
    virtual ~TableStyleDelegate() = default;
    virtual uint32_t GetHeaderRowCount() = 0;
    virtual uint32_t GetHeaderColumnCount() = 0;
    virtual uint32_t GetFooterRowCount() = 0;
    virtual void SetHeaderRowCount(uint32_t count) = 0;
    virtual void SetHeaderColumnCount(uint32_t count) = 0;
    virtual void SetFooterRowCount(uint32_t count) = 0;
    // The table's size, so that header and footer rows never take more rows than it has, nor
    // header columns more columns. A surface that cannot say answers the most a count reaches.
    virtual uint32_t GetTableRowCount() { return UINT32_MAX; }
    virtual uint32_t GetTableColumnCount() { return UINT32_MAX; }
};

// The listener of all three pages: the editing surface.
class TableStyleViewControllerDelegate : public PageableTableChooserViewDelegate,
                                         public TableStyleDelegate,
                                         public virtual ParagraphStyleDelegate {};

class TableHeaderStyleView : public UITableView,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public NumberUpDownViewDelegate {
public:
    TableHeaderStyleView();
    TableHeaderStyleView(const Rect& frame, UITableView::Style style);  // initWithFrame
    ~TableHeaderStyleView() override;

    TableStyleDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(TableStyleDelegate* delegate) { m_viewDelegate = delegate; }
    NumberUpDownView* headerRowsSelector() const { return m_pHeaderRowsSelector.get(); }
    NumberUpDownView* headerColumnsSelector() const { return m_pHeaderColumnsSelector.get(); }
    NumberUpDownView* footerRowsSelector() const { return m_pFooterRowsSelector.get(); }

    // Drops the steppers, so that the rows read the table's counts again.
    void reloadData();
    // The stepper's number to the table; a step that would give the header and footer rows more
    // rows than the table has, or the header columns more columns, is taken back unsent.
    void handleUpDownViewChanged(NumberUpDownView* stepper);
    void increasedTappedOnNumberUpDownView(NumberUpDownView* view) override { handleUpDownViewChanged(view); }
    void decreasedTappedOnNumberUpDownView(NumberUpDownView* view) override { handleUpDownViewChanged(view); }

    int32_t numberOfSectionsInTableView(UITableView* tableView) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* tableView,
                                                                 UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath) override {}

private:
    void dropSteppers();

    TableStyleDelegate* m_viewDelegate = nullptr;  // the editing surface; not held
    Ref<NumberUpDownView> m_pHeaderRowsSelector;
    Ref<NumberUpDownView> m_pHeaderColumnsSelector;
    Ref<NumberUpDownView> m_pFooterRowsSelector;
};

// The cells' text formatting: the Style page with bold, italic and underline showing their state.
class TableCellStyleView : public ParagraphStyleView {
public:
    TableCellStyleView();
    TableCellStyleView(const Rect& frame, UITableView::Style style);  // initWithFrame
};

class TableStyleViewController : public SwitchableViewController {
public:
    explicit TableStyleViewController(TableStyleViewControllerDelegate* delegate);  // initWithDelegate
    void loadView() override;
    void switchToViewAtIndex(int32_t index) override;

    PageableTableChooserView* tablePage() const;
    TableHeaderStyleView* headersPage() const;
    TableCellStyleView* cellsPage() const;
};

}  // namespace tsr
