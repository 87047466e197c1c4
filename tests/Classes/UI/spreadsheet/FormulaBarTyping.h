#pragma once
// A person's entry into a cell of the worksheet editor the shell opened: the cell tapped, then the
// formula bar's field, the text typed at the field's caret, Return.
#include <string>

#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

// Whether the text reached the field.
inline bool TypeIntoCellThroughTheFormulaBar(HeadlessHost& host, WorkSheetDocumentViewController* editor, int32_t row,
                                             int32_t col, const std::u16string& text) {
    WorkSheetViewController* sheetEditor = editor->worksheetController();
    GridView* grid = sheetEditor->worksheetView();
    grid->scrollToRange(GridRegionMake(row, col, row, col, false, false));
    host.runUntilIdle();
    const Point offset = grid->GetContentOffset();
    host.advance(1);
    host.tap(
        grid->convertPointToView({grid->XFromCol(col) - offset.x + 6, grid->YFromRow(row) - offset.y + 6}, nullptr));
    UIView* field = sheetEditor->formulaBarView()->formulaField();
    const Rect fieldRect = field->convertRectToView(field->bounds(), nullptr);
    host.advance(1);
    host.tap({fieldRect.origin.x + fieldRect.size.width / 2, fieldRect.origin.y + fieldRect.size.height / 2});
    if (!host.insertText(text)) return false;
    host.key("Enter");
    return true;
}

}  // namespace tsr::testing
