/*
 * Drives the sort dialog from two table rows and a segmented control in the table's footer, all
 * backed by a few members. setSortRegion stores the region and picks the starting direction. A tap
 * on a row pushes a chooser, whose exit action comes back to an updateFrom method that stores the
 * choice, pops the chooser and redraws. The key is kept as a distance from the region's first
 * column or row, so its meaning depends on m_sortType. sort() turns region, key and order into one
 * call on the current worksheet, closes the dialog and then runs the exit action.
 */
#include "Classes/UI/spreadsheet/SortRegionViewController.h"

#include <optional>

#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/UIAlertView.h"

namespace tsr {

namespace {

// A null title leaves the key's text with a trailing space; otherwise "Column" and "C" give
// "Column C".
Ref<String> sortDialogJoined(const char16_t* key, const String* title) {
    Ref<MutableString> text = MutableString::create(DialogText(key)->view());
    text->append(u" ");
    if (title) text->append(title->view());
    return text;
}

}  // namespace

SortRegionViewController::SortRegionViewController(UITableView::Style style) : UITableViewController(style) {
    setTitle(DialogText(u"Sort"));
    setContentSizeForViewInPopover(kPopoverSize);
    SetDialogBarButtons(this, u"Sort", &SortRegionViewController::sort, &SortRegionViewController::cancel);
    m_sortRowOrColumnOffset = 0;
    // Loading the view here puts the defaults in place before the caller sets the region, from
    // which setSortRegion then picks the starting direction.
    view();
}

SortRegionViewController::~SortRegionViewController() {
    // The table was given this object in viewDidLoad, so both links are cut before the object
    // goes, in case something else keeps the table alive.
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void SortRegionViewController::viewDidLoad() {
    // These defaults overwrite whatever was set before the view loaded, so setSortRegion has to
    // come later. m_bAscending must also be set before the control below is built, because the
    // control takes its first segment from it.
    m_sortType = 0;
    m_bAscending = true;
    UITableViewController::viewDidLoad();
    UITableView* table = tableView();
    SetUpDialogTable(table, this, this);

    Rect footer = table->bounds();
    // The view is loaded before it has a size of its own; the popover's size stands in until the
    // table's width carries the footer and the switch along.
    if (IsIPad() || !(footer.size.width > 0)) footer.size = contentSizeForViewInPopoverView();
    Ref<UIView> footerView = ext::UIView::viewWithFrame(footer);
    footerView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    m_ascendingControl =
        make<UISegmentedControl>(std::vector<Ref<String>>{DialogText(u"Ascending"), DialogText(u"Descending")});
    // At the popover's width of 320 the control is 300 wide, leaving 10 points on either side.
    m_ascendingControl->setFrame(RectMake(10, 2, footer.size.width - 20, 35));
    m_ascendingControl->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    m_ascendingControl->setSelectedSegmentIndex(m_bAscending ? 0 : 1);
    // The dialog owns the control and the control owns this handler, so a strong reference here
    // would keep both alive forever.
    WeakRef<SortRegionViewController> weak(this);
    m_ascendingControl->addTarget(
        [weak](UIControl*, UIEvent*) {
            if (Ref<SortRegionViewController> dialog = weak.lock()) dialog->ascendingChanged();
        },
        UIControlEventValueChanged);
    footerView->addSubview(m_ascendingControl);
    table->setTableFooterView(footerView);
}

// Only a selection of whole rows starts as "Left to right" (1). A cell range, whole columns, or
// both flags together start as "Top to bottom" (0).
void SortRegionViewController::setSortRegion(const GridRegion& region) {
    m_sortRegion = region;
    m_sortType = region.rowSelected && !region.colSelected ? 1 : 0;
}

void SortRegionViewController::sort() {
    // Popping may release the last outside reference to the dialog, while the code after it still
    // reads members.
    Ref<SortRegionViewController> self(this);
    const GridRegion& r = m_sortRegion;
    // Without a controller or a sheet nothing is sorted, yet the dialog still closes and the exit
    // action still runs.
    Worksheet* sheet = m_gridController ? m_gridController->currentWorksheet() : nullptr;
    // A region reaching before the sheet's first cell or empty in either direction sorts nothing;
    // the worksheet leaves a range whose first row or column lies after its last alone.
    // Within the sheet the worksheet refuses only a range that merged cells stand in the way of.
    bool refused = false;
    if (sheet && r.row >= 0 && r.col >= 0) {
        // The worksheet gets the key as a distance from the region's start: column 3 of a region
        // starting at column 2 is key 1. A negative offset becomes 0, since the cast would turn it
        // into a huge number.
        const uint32_t key = static_cast<uint32_t>(std::max(m_sortRowOrColumnOffset, 0));
        if (m_sortType == 0) {
            // Bounds are inclusive and worked out in 64 bits, so a large start plus extent cannot
            // overflow. Row 3 with extent 5 ends at row 7; with extent 0 it ends at 2, before its
            // start, and the check below skips the sort.
            const int64_t lastRow = r.colSelected ? kWholeColumnRowEnd : int64_t(r.row) + r.rowExtent - 1;
            const int64_t lastCol = int64_t(r.col) + r.colExtent - 1;
            if (lastRow >= r.row && lastCol >= r.col)
                refused = !sheet->SortRangeByCol(uint32_t(r.col), uint32_t(r.row), uint32_t(lastCol), uint32_t(lastRow),
                                                 key, m_bAscending);
        } else {
            // The mirror case: whole rows run to the fixed last column, while the last row still
            // comes from the extent.
            const int64_t lastCol = r.rowSelected ? kWholeRowColumnEnd : int64_t(r.col) + r.colExtent - 1;
            const int64_t lastRow = int64_t(r.row) + r.rowExtent - 1;
            if (lastRow >= r.row && lastCol >= r.col)
                refused = !sheet->SortRangeByRow(uint32_t(r.col), uint32_t(r.row), uint32_t(lastCol), uint32_t(lastRow),
                                                 key, m_bAscending);
        }
    }
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    if (m_exitPageAction) m_exitPageAction();
    // Shown last, after the dialog has been popped and the exit action has run. A sort skipped
    // above leaves the flag false, so only the worksheet's own refusal brings up the alert.
    if (refused) {
        Ref<UIAlertView> alert = make<UIAlertView>();
        alert->setTitle(DialogText(u"Sort Failed"));
        alert->setMessage(DialogText(u"SORT_MERGED_CELLS"));
        alert->setCancelButtonIndex(alert->addButtonWithTitle(DialogText(u"OK")));
        alert->show();
    }
}

void SortRegionViewController::cancel() {
    // Held for the same reason as in sort(): the cancel action is read after the pop.
    Ref<SortRegionViewController> self(this);
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    if (m_cancelAction) m_cancelAction();
}

void SortRegionViewController::setupCellWithLabelWithText(UITableViewCell* cell, UILabel* label, const String* text) {
    setupCellWithLabelWithTextWithTextColor(cell, label, text, UIColor::blackColor().get());
}

// The row's title is read back from the cell, so SetCellText has to run before this. The label
// parameter takes no part.
void SortRegionViewController::setupCellWithLabelWithTextWithTextColor(UITableViewCell* cell, UILabel*,
                                                                       const String* text, UIColor* color) {
    cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
    SetDisclosureCellTexts(cell, CellText(cell).get(), text);
    if (UILabel* detail = cell->detailTextLabel()) detail->setTextColor(Ref<UIColor>(color));
}

// The offset counts from the region's start: offset 2 in a region starting at column 1 asks for
// the title of index 3.
Ref<String> SortRegionViewController::rowOrColumnStringFromSortOffsetSelection(int32_t offset) const {
    if (m_sortType == 1) return sortDialogJoined(u"Row", RowTitleFromIndex(m_sortRegion.row + offset).get());
    if (m_sortType == 0) return sortDialogJoined(u"Column", ColumnTitleFromIndex(m_sortRegion.col + offset).get());
    return String::literal(u"");
}

Ref<String> SortRegionViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    return section == 0 ? DialogText(u"Sort details") : String::literal(u"");
}

// Both rows are built from the members as they stand at the call, so a changed choice shows only
// after a reload.
Ref<UITableViewCell> SortRegionViewController::tableViewCellForRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    Ref<UITableViewCell> cell =
        ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, String::literal(u"Cell").get());
    if (indexPath.row != 0) return cell;
    if (indexPath.section == 0) {
        SetCellText(cell.get(), DialogText(u"Direction").get());
        setupCellWithLabelWithText(cell.get(), m_typeLabel,
                                   DialogText(m_sortType == 0 ? u"Top to bottom" : u"Left to right").get());
    } else if (indexPath.section == 1) {
        SetCellText(cell.get(), DialogText(m_sortType == 0 ? u"Sort Column" : u"Sort Row").get());
        setupCellWithLabelWithText(cell.get(), m_typeLabel,
                                   rowOrColumnStringFromSortOffsetSelection(m_sortRowOrColumnOffset).get());
    }
    return cell;
}

void SortRegionViewController::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    if (indexPath.row != 0 || indexPath.section < 0 || indexPath.section > 1) return;
    const GridRegion& r = m_sortRegion;
    Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
    WeakRef<SortRegionViewController> weak(this);
    chooser->setTitle(DialogText(u"Sort Direction"));
    if (indexPath.section == 0) {
        // Only a weak reference is kept; the local one holds the chooser until the navigation
        // controller takes it over.
        m_sortTypeChooserViewController = chooser.get();
        chooser->setExitPageAction([weak](GenericChooserViewController* picked) {
            if (Ref<SortRegionViewController> dialog = weak.lock()) dialog->updateFromSortTypeChooserPage(picked);
        });
        chooser->setValue(m_sortType);
        // The values 0 and 1 are those of m_sortType itself and are stored back without
        // conversion.
        chooser->selections().push_back(make<SelectionObject>(DialogText(u"Top to bottom").get(), 0));
        chooser->selections().push_back(make<SelectionObject>(DialogText(u"Left to right").get(), 1));
    } else {
        m_rowOrColumnOffsetChooserViewController = chooser.get();
        chooser->setExitPageAction([weak](GenericChooserViewController* picked) {
            if (Ref<SortRegionViewController> dialog = weak.lock())
                dialog->updateFromRowOrColumnOffsetChooserPage(picked);
        });
        chooser->setValue(m_sortRowOrColumnOffset);
        int32_t first = 0, end = 0;
        if (m_sortType == 0) {
            first = r.col;
            // Here the end is exclusive: a region at column 2 with extent 3 offers columns 2, 3
            // and 4.
            end = r.rowSelected ? kWholeRowColumnEnd : r.col + r.colExtent;
        } else if (m_sortType == 1) {
            first = r.row;
            end = r.colSelected ? kWholeColumnRowEnd : r.row + r.rowExtent;
        }
        // Each entry is titled by its place in the sheet but carries its distance from the first
        // one, ready for m_sortRowOrColumnOffset. An empty region gives an empty list.
        for (int32_t index = first; index < end; ++index)
            chooser->selections().push_back(
                make<SelectionObject>(rowOrColumnStringFromSortOffsetSelection(index - first).get(), index - first));
    }
    if (UINavigationController* navigation = navigationController())
        ext::UINavigationController::loadAndPushViewController(navigation, chooser, true);
}

// Callers store the new value first, because the reload here draws the rows from the members. A
// row still selected afterwards is deselected so that its highlight does not stay.
void SortRegionViewController::refreshAfterChoice() {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    UITableView* table = tableView();
    table->reloadData();
    if (std::optional<UIIndexPath> selected = table->indexPathForSelectedRow())
        table->deselectRowAtIndexPath(*selected, true);
}

void SortRegionViewController::updateFromSortTypeChooserPage(GenericChooserViewController*) {
    // The value is read through the weak reference, not the parameter; if the chooser is gone, the
    // old direction stays.
    if (GenericChooserViewController* chooser = m_sortTypeChooserViewController.get()) m_sortType = chooser->value();
    refreshAfterChoice();
    // A new direction starts again from the first key.
    m_sortRowOrColumnOffset = 0;
    // The reload in refreshAfterChoice drew the key row with the old offset. After a change of
    // direction from offset 2, this second one replaces the third row or column with the first.
    tableView()->reloadData();
}

void SortRegionViewController::updateFromRowOrColumnOffsetChooserPage(GenericChooserViewController*) {
    // The offset is stored before the refresh, so one reload is enough here.
    if (GenericChooserViewController* chooser = m_rowOrColumnOffsetChooserViewController.get())
        m_sortRowOrColumnOffset = chooser->value();
    refreshAfterChoice();
}

void SortRegionViewController::ascendingChanged() {
    // Segment 0 is "Ascending", by the order of the titles in viewDidLoad. Any other index, or a
    // missing control, means descending.
    m_bAscending = m_ascendingControl && m_ascendingControl->selectedSegmentIndex() == 0;
}

}  // namespace tsr
