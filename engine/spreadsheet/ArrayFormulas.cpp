/*
 * Spreads one array formula over a rectangle of cells, tells whether that rectangle is still
 * intact, and picks the array element a cell shows. Spread gives the cells a place, which is the
 * size of the range plus a row and column offset. AnchorOf subtracts the offsets to get back to
 * the first cell, and IsWhole walks the rectangle comparing places. IsInWholeRange combines the
 * two and, inside a SaveScope, remembers its answers. ElementCell uses the same offsets to index
 * the evaluated array.
 */
#include "engine/spreadsheet/ArrayFormulas.h"

#include <unordered_map>

#include "engine/spreadsheet/ErrorCode.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellType.h"
#include "engine/spreadsheet/formula/ArrayExpression.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"

namespace tsr::ArrayFormulas {

bool Spread(Worksheet* worksheet, uint32_t row, uint32_t column, uint32_t rows, uint32_t columns) {
    if (!worksheet) return false;
    // GetCell takes the column first, while the functions here take the row first.
    Ref<Cell> anchor = worksheet->GetCell(column, row);
    if (!anchor || anchor->GetCellType() != CellBase::CellTypeFormula) return false;
    anchor->SetArrayFormula_(true);
    Ref<CalculatedCell> node = anchor->GetFormulaNode();
    // The product is made in 64 bits, since 65536 by 65536 would wrap to 0 in 32 and pass the
    // limit. The zero tests must come before the sheet test, which subtracts 1 from the sizes.
    const uint64_t count = uint64_t{rows} * columns;
    if (!node || rows == 0 || columns == 0 || count > kMaxCells ||
        !Worksheet::IsInsideSheet(column + columns - 1, row + rows - 1))
        return false;
    if (count == 1) return true;
    Cell::ArrayFormulaPlace place;
    place.rows = rows;
    place.columns = columns;
    anchor->SetArrayFormulaPlace_(place);
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            if (r == 0 && c == 0) continue;
            Ref<Cell> member = worksheet->GetOrCreateCell(column + c, row + r);
            if (!member) return false;
            place.rowOffset = r;
            place.columnOffset = c;
            member->SetArrayFormulaMember_(node.get(), place);
        }
    }
    worksheet->InvalidateDependencyIndex();
    worksheet->SetDirty();
    return true;
}

Ref<Cell> AnchorOf(Worksheet* worksheet, uint32_t row, uint32_t column, const Cell* cell) {
    if (!worksheet || !cell || !cell->IsArrayFormula_()) return nullptr;
    const Cell::ArrayFormulaPlace place = cell->GetArrayFormulaPlace_();
    // Offsets are unsigned: a cell with row offset 2 that now stands in row 1 would wrap round
    // instead of finding no first cell. In row 7 the same offset leads to row 5.
    if (place.rowOffset > row || place.columnOffset > column) return nullptr;
    Ref<Cell> anchor = worksheet->GetCell(column - place.columnOffset, row - place.rowOffset);
    if (!anchor || !anchor->IsArrayFormula_() || anchor->GetCellType() != CellBase::CellTypeFormula) return nullptr;
    const Cell::ArrayFormulaPlace own = anchor->GetArrayFormulaPlace_();
    // Another array formula may stand there by now, so the cell found must have zero offsets and
    // the same size.
    if (!own.IsAnchor() || own.rows != place.rows || own.columns != place.columns) return nullptr;
    return anchor;
}

bool IsWhole(Worksheet* worksheet, uint32_t row, uint32_t column, const Cell* anchor) {
    if (!worksheet || !anchor || !anchor->IsArrayFormula_()) return false;
    const Cell::ArrayFormulaPlace place = anchor->GetArrayFormulaPlace_();
    if (!place.IsAnchor()) return false;
    for (uint32_t r = 0; r < place.rows; ++r) {
        for (uint32_t c = 0; c < place.columns; ++c) {
            Ref<Cell> member = worksheet->GetCell(column + c, row + r);
            if (!member || member->GetCellType() != CellBase::CellTypeFormula) return false;
            // In a range of 2 rows by 3 columns starting at row 5, column 1, the cell at row 6,
            // column 3 must hold offsets 1 and 2. The first cell that differs settles the answer.
            const Cell::ArrayFormulaPlace expected{place.rows, place.columns, r, c};
            if (!member->IsArrayFormula_() || !(member->GetArrayFormulaPlace_() == expected)) return false;
        }
    }
    return true;
}

namespace {

// Keyed by the address of a range's first cell, so the answers hold only while the cells stay in
// place and unedited. Each thread has its own set.
struct SaveAnswers {
    bool active = false;
    std::unordered_map<const Cell*, bool> whole;
};
thread_local SaveAnswers t_saveAnswers;

}  // namespace

// A nested scope finds the flag already set and clears nothing when it ends; the outermost one
// drops the answers.
SaveScope::SaveScope() : m_bOuter(!t_saveAnswers.active) { t_saveAnswers.active = true; }

SaveScope::~SaveScope() {
    if (m_bOuter) t_saveAnswers = SaveAnswers();
}

bool IsInWholeRange(Worksheet* worksheet, uint32_t row, uint32_t column, const Cell* cell) {
    if (!cell || !cell->IsArrayFormula_() || !cell->GetArrayFormulaPlace_().IsSpread()) return false;
    Ref<Cell> anchor = AnchorOf(worksheet, row, column, cell);
    if (!anchor) return false;
    const Cell::ArrayFormulaPlace place = cell->GetArrayFormulaPlace_();
    const uint32_t anchorRow = row - place.rowOffset;
    const uint32_t anchorColumn = column - place.columnOffset;
    // Without a SaveScope every call walks the range again: asking for each cell of a whole 100 by
    // 100 range makes 100 million cell visits instead of 10,000.
    if (!t_saveAnswers.active) return IsWhole(worksheet, anchorRow, anchorColumn, anchor.get());
    auto found = t_saveAnswers.whole.find(anchor.get());
    if (found != t_saveAnswers.whole.end()) return found->second;
    const bool whole = IsWhole(worksheet, anchorRow, anchorColumn, anchor.get());
    t_saveAnswers.whole.emplace(anchor.get(), whole);
    return whole;
}

bool ShowsElements(Cell* cell) {
    return cell && cell->IsArrayFormula_() && cell->GetFormulaNode() && ArrayExpression::IsSpreading(cell);
}

Ref<Cell> ElementCell(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    ArrayExpression::Value value;
    if (!ArrayExpression::Evaluate(cell, stack, row, column, &value, error)) return nullptr;
    const Cell::ArrayFormulaPlace place = cell->GetArrayFormulaPlace_();
    // A single row or column is repeated across the range. With an array of 1 row and 3 columns,
    // the cell at offsets 4 and 1 reads element 1, while column offset 3 lies outside and gives
    // the error below.
    const uint32_t r = value.rows == 1 ? 0 : place.rowOffset;
    const uint32_t c = value.columns == 1 ? 0 : place.columnOffset;
    // Elements lie row by row: in 2 rows of 3, offsets 1 and 2 give index 5.
    const size_t index = size_t{r} * value.columns + c;
    if (r >= value.rows || c >= value.columns || index >= value.elements.size()) {
        error->SetErrorType(ErrorNA);
        return nullptr;
    }
    const ArrayExpression::Element& element = value.elements[index];
    // An error element is the cell's error, raised as any formula's is.
    if (element.type == CellBase::CellTypeError) {
        // For an error element, number holds the error type.
        error->SetErrorType(static_cast<int32_t>(element.number));
        return nullptr;
    }
    return ArrayExpression::ConstantCell(element);
}

}  // namespace tsr::ArrayFormulas
