// Writing formulas: AutoSum over the run of numbers above or to the left of the cell, a function
// started in the formula bar (with a suggested range for the aggregates), and the delayed forms
// the command menu runs.
#include <algorithm>

#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

// Empty for the range search: nothing is displayed in the cell.
bool formulaRangeCellIsEmpty(Worksheet* sheet, int32_t col, int32_t row) {
    Ref<String> shown = sheet->cellValueForColumn(uint32_t(col), uint32_t(row));
    return !shown || shown->length() == 0;
}

// A text cell carries the text number format; words in the general format are not one.
bool formulaRangeCellIsText(GridController* controller, int32_t col, int32_t row) {
    int32_t type = -1;
    controller->GetCellTypeAtRegionType(GridRegionMake(row, col, 1, 1, false, false), &type);
    return type == WorkSheetViewController::kTextCellType;
}

// A number constant in the general format shows its digits and is no text cell: the search can
// pass it without making its text, which over a column of numbers was most of the walk.
bool formulaRangeCellIsPlainNumber(Worksheet* sheet, int32_t col, int32_t row) {
    Ref<Cell> cell = sheet->GetCell(uint32_t(col), uint32_t(row));
    if (!cell || cell->GetCellType() != CellBase::CellTypeNumber) return false;
    // The cell's own format, else its row's or column's, as the sheet answers a display type.
    CellFormat* format = cell->GetFormat();
    if (!format) format = sheet->GetDefaultFormat(uint32_t(col), uint32_t(row));
    return !format || format->GetDisplayType() == CellFormat::DisplayTypeGeneral;
}

// The walk shared by both directions: from the cell next to `start` towards 0 along one axis.
// `cellAt(i)` names the cell at position i of the axis.
template <typename CellAt>
bool findFormulaRangeTowardsStart(Worksheet* sheet, GridController* controller, int32_t start, CellAt cellAt,
                                  int32_t* first, int32_t* last) {
    if (!sheet || !controller || start <= 0) return false;
    int32_t at = start - 1;
    for (;; --at) {
        const auto [col, row] = cellAt(at);
        if (formulaRangeCellIsPlainNumber(sheet, col, row)) break;
        if (!formulaRangeCellIsEmpty(sheet, col, row)) {
            if (formulaRangeCellIsText(controller, col, row)) return false;
            break;
        }
        if (at == 0) return false;
    }
    // The run reaches down to the neighbour, so the empty cells between it and the numbers count.
    *first = start - 1;
    while (at > 0) {
        const auto [col, row] = cellAt(at - 1);
        if (!formulaRangeCellIsPlainNumber(sheet, col, row) &&
            (formulaRangeCellIsEmpty(sheet, col, row) || formulaRangeCellIsText(controller, col, row)))
            break;
        --at;
    }
    *last = at;
    return true;
}

struct FormulaRangeCell {
    int32_t col, row;
};

Ref<String> formulaRangeReference(int32_t col, int32_t row) {
    Ref<MutableString> reference = MutableString::create();
    reference->appendString(ColumnTitleFromIndex(col).get());
    reference->appendString(RowTitleFromIndex(row).get());
    return reference->copy();
}

}  // namespace

bool WorkSheetViewController::functionTakesSuggestedRange(int32_t function) {
    // clang-format off
    static constexpr int32_t kAggregates[] = {0, 1, 2, 3, 22, 23, 30, 50, 400, 401, 402, 403};
    // clang-format on
    return std::find(std::begin(kAggregates), std::end(kAggregates), function) != std::end(kAggregates);
}

bool WorkSheetViewController::functionClosesAtOnce(int32_t function) {
    // PI, ROW, COLUMN, NOW, TODAY, TRUE and FALSE: nothing needs to go between the brackets.
    // clang-format off
    static constexpr int32_t kClosed[] = {27, 51, 52, 202, 203, 254, 255};
    // clang-format on
    return std::find(std::begin(kClosed), std::end(kClosed), function) != std::end(kClosed);
}

bool WorkSheetViewController::findRangeAboveStartingAt(int32_t col, int32_t row, int32_t* first, int32_t* last) {
    if (col < 0 || !first || !last) return false;
    return findFormulaRangeTowardsStart(
        currentSheet(), m_gridController, row,
        [col](int32_t r) {
            return FormulaRangeCell{col, r};
        },
        first, last);
}

bool WorkSheetViewController::findRangeToTheLeftStartingAt(int32_t col, int32_t row, int32_t* first, int32_t* last) {
    if (row < 0 || !first || !last) return false;
    return findFormulaRangeTowardsStart(
        currentSheet(), m_gridController, col,
        [row](int32_t c) {
            return FormulaRangeCell{c, row};
        },
        first, last);
}

bool WorkSheetViewController::selectSuitableFormulaRange() {
    GridView* grid = worksheetView();
    if (!grid) return false;
    const GridRegion& selected = grid->selectedRegion();
    const int32_t row = selected.row, col = selected.col;
    int32_t first = 0, last = 0;
    GridRegion found;
    if (findRangeAboveStartingAt(col, row, &first, &last))
        found = GridRegionMake(last, col, first - last + 1, 1, false, false);
    else if (findRangeToTheLeftStartingAt(col, row, &first, &last))
        found = GridRegionMake(row, last, 1, first - last + 1, false, false);
    else return false;
    grid->setSelectedFormulaRegion(found);
    grid->setSelectedFormulaRegionVisible(true);
    return true;
}

void WorkSheetViewController::sumCells() {
    GridView* grid = worksheetView();
    if (!grid) return;
    const GridRegion& selected = grid->selectedRegion();
    if (selected.rowExtent != 1 || selected.colExtent != 1) return;
    selectSuitableFormulaRange();
    applyFunction(String::literal(u"SUM").get(), kSumFunctionId);
}

void WorkSheetViewController::performSpecialProcessing(MutableString* formula, int32_t function) {
    if (formula && functionClosesAtOnce(function)) formula->append(u")");
}

void WorkSheetViewController::applyFunction(const String* name, int32_t function) {
    GridView* grid = worksheetView();
    FormulaBar* bar = m_formulaBarView.get();
    if (!grid || !bar) return;
    Ref<MutableString> formula = MutableString::create(u"=");
    formula->appendString(name);
    formula->append(u"(");
    const GridRegion& marked = grid->selectedFormulaRegion();
    if (grid->selectedFormulaRegionVisible() && marked.rowExtent >= 1 && marked.colExtent >= 1) {
        Ref<MutableString> range = MutableString::create();
        range->appendString(formulaRangeReference(marked.col, marked.row).get());
        range->append(u":");
        range->appendString(
            formulaRangeReference(marked.col + marked.colExtent - 1, marked.row + marked.rowExtent - 1).get());
        range->append(u")");
        bar->setFormula(formula->copy());
        // Kept apart as the bar's appended part, so that a tap on a cell replaces the range.
        bar->appendFormula(range->copy().get());
    } else {
        performSpecialProcessing(formula.get(), function);
        bar->setFormula(formula->copy());
    }
    bar->setFocus();
}

void WorkSheetViewController::sumCellsWithDelay() { performCommandWithDelay(&WorkSheetViewController::sumCells); }

void WorkSheetViewController::functionCellsWithDelay() {
    performCommandWithDelay(&WorkSheetViewController::functionCells);
}

void WorkSheetViewController::helpWithDelay() { performCommandWithDelay(&WorkSheetViewController::help); }

}  // namespace tsr
