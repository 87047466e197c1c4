// Sorting the selection: the sort dialog opened over the grid's selected region, a whole-column or
// whole-row selection first cut down to the rows or columns that hold data, and the grid redrawn
// once the dialog has sorted.
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

namespace {

// A cell holds data when it shows a text: a formula showing the empty text does not.
bool sortScanCellHoldsData(Worksheet* sheet, int32_t column, int32_t row) {
    if (column < 0 || row < 0) return false;
    Ref<String> shown = sheet->cellValueForColumn(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
    return shown && !shown->view().empty();
}

}  // namespace

void WorkSheetViewController::adjustSortRegion(GridRegion* region) {
    GridView* grid = worksheetView();
    Worksheet* sheet = currentSheet();
    if (!region || !grid || !sheet) return;
    // The selection decides and names the lines scanned; only the given region is written.
    const GridRegion s = grid->selectedRegion();
    auto rowHoldsData = [&](int32_t row) {
        for (int32_t c = s.col; c < s.col + s.colExtent; ++c)
            if (sortScanCellHoldsData(sheet, c, row)) return true;
        return false;
    };
    auto columnHoldsData = [&](int32_t column) {
        for (int32_t r = s.row; r < s.row + s.rowExtent; ++r)
            if (sortScanCellHoldsData(sheet, column, r)) return true;
        return false;
    };
    if (s.colSelected) {
        int32_t first = 0, last = 0;
        for (int32_t r = 0; r < kSortScanRows; ++r)
            if (rowHoldsData(r)) {
                first = r;
                break;
            }
        for (int32_t r = kSortScanRows - 1; r >= 0; --r)
            if (rowHoldsData(r)) {
                last = r;
                break;
            }
        region->row = first;
        region->rowExtent = last + 1 - first;
        region->colSelected = false;
    } else if (s.rowSelected) {
        int32_t first = 0, last = 0;
        for (int32_t c = 0; c < kSortScanColumns; ++c)
            if (columnHoldsData(c)) {
                first = c;
                break;
            }
        for (int32_t c = kSortScanColumns - 1; c >= 0; --c)
            if (columnHoldsData(c)) {
                last = c;
                break;
            }
        region->col = first;
        region->colExtent = last + 1 - first;
        region->rowSelected = false;
    }
}

void WorkSheetViewController::sort() {
    GridView* grid = worksheetView();
    if (!m_barHost || !grid) return;
    Ref<UIViewController> made = m_barHost->makeSortRegionViewController();
    auto* dialog = cast<WorkSheetSortDialog>(made.get());
    if (!dialog) return;
    // The direction is chosen from the selection's flags before the rule clears them.
    dialog->setSortRegion(grid->selectedRegion());
    adjustSortRegion(&dialog->sortRegion());
    dialog->setGridController(m_gridController);
    WeakRef<WorkSheetViewController> weak(this);
    dialog->setExitPageAction([weak] {
        if (Ref<WorkSheetViewController> editor = weak.lock()) editor->sortDone();
    });
    if (dialogsOnTablet()) {
        WorkSheetBarHost* host = m_barHost;
        dialog->setCancelAction([host] { host->dismissExistingPopovers(); });
        auto* control = cast<UISegmentedControl>(formatBarItemView(kSortSearchBarItem));
        if (!control) return;
        Ref<UINavigationController> navigation = m_barHost->makeTintedNavigationController(made);
        Ref<UIPopoverController> popover = make<UIPopoverController>(navigation);
        m_barHost->setPopover(popover, kSortSearchBarItem, 0);
        // The dialog's own size: a shorter popover would cut off rows of a table that does not scroll.
        popover->setPopoverContentSize(made->contentSizeForViewInPopover());
        popover->presentPopoverFromRect(rectOfButtonInSegmentedView(control, 0), control, UIPopoverArrowDirectionUp,
                                        true);
        return;
    }
    setFullScreenEstate();
    if (UINavigationController* navigation = navigationController()) navigation->pushViewControllerAnimated(made, true);
}

void WorkSheetViewController::sortDone() {
    if (dialogsOnTablet() && m_barHost) m_barHost->dismissExistingPopovers();
    if (GridView* grid = worksheetView()) grid->redraw();
    if (m_base) m_base->notifyDocumentChanged(0);
}

}  // namespace tsr
