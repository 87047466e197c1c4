#pragma once
// Array formulas spread over several cells ({=...} over a range): every cell of the range holds
// the formula and its place in the range, and shows the element of the formula's array at that
// place. The readers store the formula in the range's first cell and spread it once the sheet's
// cells are in; the writers write it back over its range while the range is whole.
#include <cstdint>

#include "engine/spreadsheet/cells/Cell.h"

namespace tsr {
class MutableArray;
class Worksheet;
class WorksheetError;
}  // namespace tsr

namespace tsr::ArrayFormulas {

// The most cells one array formula is spread over; a larger range keeps its first cell's formula
// alone (the others keep what the file cached), so a hostile range cannot fill the memory.
constexpr uint64_t kMaxCells = uint64_t{1} << 16;

// Spreads the formula of the cell at (row, column) over rows by columns cells from there, each
// keeping its format; false, with the first cell marked as an array formula over itself alone,
// when the range is too large or leaves the sheet, or the first cell holds no formula.
bool Spread(Worksheet* worksheet, uint32_t row, uint32_t column, uint32_t rows, uint32_t columns);

// The first cell of the range a spread array formula's cell at (row, column) belongs to, or null
// when the cell holds none or its range's first cell no longer holds the same range.
Ref<Cell> AnchorOf(Worksheet* worksheet, uint32_t row, uint32_t column, const Cell* cell);

// Whether the array formula of the range whose first cell is at (row, column) is whole: every
// cell of the range still holds its place in it. An edit that gave one of them another value (or
// moved cells within the range) leaves it broken, and a writer then writes its cells as the
// plain formulas they each hold.
bool IsWhole(Worksheet* worksheet, uint32_t row, uint32_t column, const Cell* anchor);

// Whether the cell at (row, column) belongs to a spread array formula whose range is whole, the
// question a writer asks of every cell. Within a SaveScope each range is walked once.
bool IsInWholeRange(Worksheet* worksheet, uint32_t row, uint32_t column, const Cell* cell);

// For the length of one save (nothing is edited meanwhile) each range's answer is kept.
class SaveScope {
public:
    SaveScope();
    ~SaveScope();
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

private:
    bool m_bOuter;
};

// Whether the spread array formula's cell shows an element of an array (its formula is a range,
// an array constant or an operator over them), rather than one value that fills the range.
bool ShowsElements(Cell* cell);

// The element the array formula's cell shows, made a constant cell a request is asked of; null,
// with the holder set, when the array cannot be evaluated or the element is an error. Outside the
// array's rows or columns the element is #N/A; an array of one row or column serves every row or
// column.
Ref<Cell> ElementCell(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);

}  // namespace tsr::ArrayFormulas
