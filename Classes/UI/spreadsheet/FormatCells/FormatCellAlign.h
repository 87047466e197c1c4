/*
 * Declares a page that is its own table's data source and delegate. The owner hands in four
 * ValueOb objects through the setters before the rows are built, since a row reads its value at
 * that moment. From then on the Changed methods update those same objects, so the owner reads the
 * result from them and needs no separate commit call.
 */
#pragma once
// The Format Cells dialog's Align page: horizontal and vertical alignment, merging and wrapping,
// each a segmented control over a value the dialog filled from the selection.
#include <cstdint>

#include "Classes/UI/spreadsheet/FormatCells/ValueOb.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class FormatCellAlign : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    FormatCellAlign();  // initWithNibNameBundle
    ~FormatCellAlign() override;
    void loadView() override;

    int32_t numberOfSectionsInTableView(UITableView*) override { return 3; }
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* table, int32_t section) override;
    // The alignment rows are taller because their controls sit at 12 and are 35 high, reaching 47.
    // The merge and wrap rows fit their controls to the cell's height instead.
    double tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath path) override {
        return path.section == 2 ? 45 : 60;
    }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;

    // Segments Auto, Left, Center, Right against the model's 0 general, 3 left, 1 centre, 2 right.
    static int32_t segmentIndexFromHAlign(int32_t value);
    static int32_t HAlignValueFromSegmentIndex(int32_t index);
    // The Changed methods are run by the segmented controls. Each does nothing while its control
    // or its value is missing.
    void horizAlignChanged();
    void vertAlignChanged();
    void mergeCellsChanged();
    void wrapTextChanged();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override {
        return orientation == UIInterfaceOrientation::Portrait;
    }

    UITableView* myTableView() const { return m_myTableView.get(); }
    UISegmentedControl* horizAlignControl() const { return m_horizAlignControl.get(); }
    UISegmentedControl* vertAlignControl() const { return m_vertAlignControl.get(); }
    UISegmentedControl* mergeCellsControl() const { return m_mergeCellsControl.get(); }
    UISegmentedControl* wrapTextControl() const { return m_wrapTextControl.get(); }
    ValueOb* horizAlign() const { return m_horizAlign.get(); }
    void setHorizAlign(Ref<ValueOb> v) { m_horizAlign = std::move(v); }
    ValueOb* vertAlign() const { return m_vertAlign.get(); }
    void setVertAlign(Ref<ValueOb> v) { m_vertAlign = std::move(v); }
    ValueOb* mergeCells() const { return m_mergeCells.get(); }
    void setMergeCells(Ref<ValueOb> v) { m_mergeCells = std::move(v); }
    ValueOb* wrapText() const { return m_wrapText.get(); }
    void setWrapText(Ref<ValueOb> v) { m_wrapText = std::move(v); }

private:
    Ref<UITableView> m_myTableView;
    // Null until the matching row is first built, and replaced whenever that row is built again.
    Ref<UISegmentedControl> m_horizAlignControl, m_vertAlignControl, m_mergeCellsControl, m_wrapTextControl;
    // May be null: the row then shows no selected segment and a tap on it stores nothing.
    Ref<ValueOb> m_horizAlign, m_vertAlign, m_mergeCells, m_wrapText;
};

}  // namespace tsr
