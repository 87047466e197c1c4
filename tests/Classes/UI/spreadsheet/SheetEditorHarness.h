#pragma once
// A worksheet editor on the headless host for the touch and key tests: a sheet of even rows and
// columns in a workbook, the controller with its scroll view filling the window and the grid as
// its window. Points are given in sheet cells and turned into window points at the current
// offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

struct SheetEditorHarness {
    explicit SheetEditorHarness(Size window = HeadlessHost::kTabletSize, double rowHeight = 20, double colWidth = 80,
                                Workbook* existing = nullptr, double pixelScale = 1)
        : host(window, pixelScale) {
        if (existing) {
            book = existing;
        } else {
            book = make<Workbook>();
            Ref<Worksheet> created = book->CreateEmptyWorksheet(String::literal(u"S"));
            created->SetAllRowHeights(rowHeight);
            created->SetAllColWidths(colWidth);
        }
        controller = make<GridController>();
        controller->setWorkbook(book.get());
        sheet = controller->currentWorksheet();
        editor = make<WorkSheetViewController>();
        editor->loadWorksheetView(host.window(), RectMake(0, 0, window.width, window.height), controller.get());
        grid = editor->worksheetView();
        host.runUntilIdle();
    }
    ~SheetEditorHarness() {
        if (grid) grid->resignFirstResponder();
    }

    // The window point inside cell (row, col) at (dx, dy) points from its top-left corner.
    Point cell(int32_t row, int32_t col, double dx = 5, double dy = 5) {
        const Point o = grid->GetContentOffset();
        return {grid->XFromCol(col) - o.x + dx, grid->YFromRow(row) - o.y + dy};
    }
    // Taps far apart in time, so that none counts as the second of a double tap.
    void tap(Point at) {
        host.advance(1);
        host.tap(at);
    }
    const GridRegion& selection() const { return grid->selectedRegion(); }
    // Taps the middle of the view, far apart in time from the last tap.
    void tapView(UIView* view) {
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        host.runUntilIdle();
    }
    // Taps the action sheet's button with the title; false when it has none.
    bool tapSheetButton(UIActionSheet* sheet, std::u16string_view title) {
        for (int32_t i = 0; sheet && i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i)->view() != title) continue;
            tapView(sheet->buttons()[size_t(i)].get());
            return true;
        }
        return false;
    }

    HeadlessHost host;
    Ref<Workbook> book;
    Ref<GridController> controller;
    Worksheet* sheet = nullptr;
    Ref<WorkSheetViewController> editor;
    GridView* grid = nullptr;
};

// Region fields in one line for failures.
inline ::testing::AssertionResult RegionIs(const GridRegion& got, const GridRegion& want) {
    if (got.row == want.row && got.col == want.col && got.rowExtent == want.rowExtent &&
        got.colExtent == want.colExtent && got.rowSelected == want.rowSelected && got.colSelected == want.colSelected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "region (row " << got.row << ", col " << got.col << ", " << got.rowExtent
                                         << " x " << got.colExtent << (got.rowSelected ? ", rows" : "")
                                         << (got.colSelected ? ", columns" : "") << ") wanted (row " << want.row
                                         << ", col " << want.col << ", " << want.rowExtent << " x " << want.colExtent
                                         << (want.rowSelected ? ", rows" : "") << (want.colSelected ? ", columns" : "")
                                         << ")";
}

}  // namespace tsr::testing
