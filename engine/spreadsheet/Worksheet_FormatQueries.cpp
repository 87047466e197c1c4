// The formatting queries of a worksheet: what a cell, a rectangle, whole rows or whole columns
// show, for the editor's format controls, and the base type of the values of an area. An area
// query answers whether all its positions agree; its value out holds the first position's value
// whatever the answer. The thin queries of the plain properties are written out by
// scripts/generate/worksheet_formats.py (Worksheet_FormatAccessors.generated.cpp) over the helpers
// here; what is written here is what the table cannot say.
#include <algorithm>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/Worksheet_FormatInternals.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr {

namespace {

using Attr = CellFormat::AttributeCode;
using worksheet_format::BorderProperties;
using worksheet_format::Edge;
using worksheet_format::InternalCalls;

// The last index of count indexes from first, cut to the sheet; a run never wraps past the end.
uint32_t LastOf(uint32_t first, uint32_t count, uint32_t limit) {
    const uint64_t last = uint64_t(first) + count - 1;
    return last < limit ? uint32_t(last) : limit - 1;
}

}  // namespace

// --- display type -----------------------------------------------------------------------------

// Reading the display type may resolve a number-format string a reader left pending.
int32_t Worksheet::GetCellDisplayType(uint32_t column, uint32_t row) {
    InternalCalls calls(this);
    return GetCellFormatIntValue(column, row, Attr::AttrDisplayType);
}

bool Worksheet::GetRangeDisplayType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* value) {
    return DoGetRangeFormat_(column1, row1, column2, row2, Attr::AttrDisplayType, value);
}

bool Worksheet::GetRowsDisplayType(uint32_t firstRow, uint32_t count, int32_t* value) {
    return DoGetRowsFormat_(firstRow, count, Attr::AttrDisplayType, value);
}

bool Worksheet::GetColsDisplayType(uint32_t firstColumn, uint32_t count, int32_t* value) {
    return DoGetColsFormat_(firstColumn, count, Attr::AttrDisplayType, value);
}

// --- flags derived from a stored number -----------------------------------------------------------

// The currency goes before the number unless its position is 1 (after). The area forms always
// report the first position's answer, which is "before" when nothing was read.
bool Worksheet::GetCellPrefixCurrency(uint32_t column, uint32_t row) {
    return GetCellFormatIntValue(column, row, Attr::AttrCurrencySymbolPosition) != 1;
}

bool Worksheet::GetRangePrefixCurrency(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value) {
    int32_t position = 0;
    const bool same = DoGetRangeFormat_(column1, row1, column2, row2, Attr::AttrCurrencySymbolPosition, &position);
    if (value) *value = position == 0;
    return same;
}

bool Worksheet::GetRowsPrefixCurrency(uint32_t firstRow, uint32_t count, bool* value) {
    int32_t position = 0;
    const bool same = DoGetRowsFormat_(firstRow, count, Attr::AttrCurrencySymbolPosition, &position);
    if (value) *value = position == 0;
    return same;
}

bool Worksheet::GetColsPrefixCurrency(uint32_t firstColumn, uint32_t count, bool* value) {
    int32_t position = 0;
    const bool same = DoGetColsFormat_(firstColumn, count, Attr::AttrCurrencySymbolPosition, &position);
    if (value) *value = position == 0;
    return same;
}

bool Worksheet::GetCellUnderline(uint32_t column, uint32_t row) {
    return GetCellFormatIntValue(column, row, Attr::AttrUnderlineStyle) != 0;
}

bool Worksheet::GetRangeUnderline(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value) {
    int32_t style = 0;
    const bool same = DoGetRangeFormat_(column1, row1, column2, row2, Attr::AttrUnderlineStyle, &style);
    if (same && value) *value = style != 0;
    return same;
}

bool Worksheet::GetRowsUnderline(uint32_t firstRow, uint32_t count, bool* value) {
    int32_t style = 0;
    const bool same = DoGetRowsFormat_(firstRow, count, Attr::AttrUnderlineStyle, &style);
    if (same && value) *value = style != 0;
    return same;
}

bool Worksheet::GetColsUnderline(uint32_t firstColumn, uint32_t count, bool* value) {
    int32_t style = 0;
    const bool same = DoGetColsFormat_(firstColumn, count, Attr::AttrUnderlineStyle, &style);
    if (same && value) *value = style != 0;
    return same;
}

// --- borders ---------------------------------------------------------------------------------------

namespace {

// The second step of a two-step query: its lines must agree among themselves and with the first.
template <typename Step>
bool AlsoEqual(uint32_t first, Step step) {
    uint32_t second = 0;
    return step(&second) && second == first;
}

}  // namespace

namespace worksheet_format {

// A line is read from the cell above or left of it where there is one, so that the line between
// two cells reads the same from both; the edge of the sheet is read from the first row or column.
int32_t CellBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint32_t c, uint32_t r) {
    switch (edge) {
        case Edge::Top:
            return r > 0 ? sheet->GetCellFormatIntValue(c, r - 1, p.bottom) : sheet->GetCellFormatIntValue(c, 0, p.top);
        case Edge::Bottom: return sheet->GetCellFormatIntValue(c, r, p.bottom);
        case Edge::Left:
            return c > 0 ? sheet->GetCellFormatIntValue(c - 1, r, p.right) : sheet->GetCellFormatIntValue(0, r, p.left);
        case Edge::Right: return sheet->GetCellFormatIntValue(c, r, p.right);
    }
    return 0;
}

bool RangeBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint32_t c, uint32_t r, uint32_t nc,
                 uint32_t nr, uint32_t* out) {
    if (nc == 0 || nr == 0) return false;
    const uint32_t lastC = LastOf(c, nc, Worksheet::kMaxCols), lastR = LastOf(r, nr, Worksheet::kMaxRows);
    switch (edge) {
        case Edge::Top: {
            const bool first = r > 0 ? sheet->DoGetRangeFormat_(c, r - 1, lastC, r - 1, p.bottom, out)
                                     : sheet->DoGetRangeFormat_(c, 0, lastC, 0, p.top, out);
            if (!first) return false;
            if (nr < 2) return true;
            return AlsoEqual(*out, [&](uint32_t* v) {
                return sheet->DoGetRangeFormat_(c, r, lastC, LastOf(r, nr - 1, Worksheet::kMaxRows), p.bottom, v);
            });
        }
        case Edge::Bottom: return sheet->DoGetRangeFormat_(c, r, lastC, lastR, p.bottom, out);
        case Edge::Left: {
            const bool first = c > 0 ? sheet->DoGetRangeFormat_(c - 1, r, c - 1, lastR, p.right, out)
                                     : sheet->DoGetRangeFormat_(0, r, 0, lastR, p.left, out);
            if (!first) return false;
            if (nc < 2) return true;
            return AlsoEqual(*out, [&](uint32_t* v) {
                return sheet->DoGetRangeFormat_(c, r, LastOf(c, nc - 1, Worksheet::kMaxCols), lastR, p.right, v);
            });
        }
        case Edge::Right: return sheet->DoGetRangeFormat_(c, r, lastC, lastR, p.right, out);
    }
    return false;
}

bool RowsBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint32_t f, uint32_t n, uint32_t* out) {
    if (n == 0) return false;
    switch (edge) {
        case Edge::Top: {
            const bool first =
                f > 0 ? sheet->DoGetRowsFormat_(f - 1, 1, p.bottom, out) : sheet->DoGetRowsFormat_(0, 1, p.top, out);
            if (!first) return false;
            if (n < 2) return true;
            return AlsoEqual(*out, [&](uint32_t* v) { return sheet->DoGetRowsFormat_(f, n - 1, p.bottom, v); });
        }
        case Edge::Bottom: return sheet->DoGetRowsFormat_(f, n, p.bottom, out);
        case Edge::Left: {
            if (!sheet->DoGetRangeFormat_(0, f, 0, LastOf(f, n, Worksheet::kMaxRows), p.left, out)) return false;
            return AlsoEqual(*out, [&](uint32_t* v) { return sheet->DoGetRowsFormat_(f, n, p.right, v); });
        }
        case Edge::Right: return sheet->DoGetRowsFormat_(f, n, p.right, out);
    }
    return false;
}

bool ColsBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint32_t f, uint32_t n, uint32_t* out) {
    if (n == 0) return false;
    switch (edge) {
        case Edge::Top: {
            if (!sheet->DoGetRangeFormat_(f, 0, LastOf(f, n, Worksheet::kMaxCols), 0, p.top, out)) return false;
            return AlsoEqual(*out, [&](uint32_t* v) { return sheet->DoGetColsFormat_(f, n, p.bottom, v); });
        }
        case Edge::Bottom: return sheet->DoGetColsFormat_(f, n, p.bottom, out);
        case Edge::Left: {
            const bool first =
                f > 0 ? sheet->DoGetColsFormat_(f - 1, 1, p.right, out) : sheet->DoGetColsFormat_(0, 1, p.left, out);
            if (!first) return false;
            if (n < 2) return true;
            return AlsoEqual(*out, [&](uint32_t* v) { return sheet->DoGetColsFormat_(f, n - 1, p.right, v); });
        }
        case Edge::Right: return sheet->DoGetColsFormat_(f, n, p.right, out);
    }
    return false;
}

}  // namespace worksheet_format

// --- data types ------------------------------------------------------------------------------------

bool Worksheet::DoGetRangeDataType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* type,
                                   bool skipEmpty) {
    int32_t local = 0;
    int32_t* out = type ? type : &local;
    *out = 0;
    const uint32_t left = std::min(column1, column2), right = std::min(std::max(column1, column2), kMaxCols - 1);
    const uint32_t top = std::min(row1, row2), bottom = std::min(std::max(row1, row2), kMaxRows - 1);
    if (left >= kMaxCols || top >= kMaxRows) return true;

    Ref<MutableArray> stack = MutableArray::create();
    WorksheetError error;
    bool same = true;
    bool counted = false;
    // Answers false once the walk must end.
    auto count = [&](int32_t baseType) {
        if (baseType == CellBase::CellTypeEmpty && skipEmpty) return true;
        if (!counted) {
            counted = true;
            *out = baseType;
            return true;
        }
        if (baseType != *out) same = false;
        return same;
    };
    // Positions past the stored cells are all empty: one of them stands for the rest of its row,
    // and one row past the last stored row for every later row.
    const uint32_t rows = GetRowCount();
    const uint32_t columns = GetColCount();
    for (uint32_t row = top; row <= bottom; ++row) {
        if (row < rows) {
            for (uint32_t column = left; column <= right && column < columns; ++column) {
                int32_t baseType = CellBase::CellTypeEmpty;
                if (Ref<Cell> cell = GetCell(column, row)) {
                    baseType = cell->GetBaseType(stack, &error);
                    if (error.HasError()) {
                        *out = CellBase::BaseTypeUnset;
                        return same;
                    }
                }
                if (!count(baseType)) return same;
            }
            if (right >= columns && !count(CellBase::CellTypeEmpty)) return same;
        } else {
            count(CellBase::CellTypeEmpty);
            break;
        }
    }
    return same;
}

int32_t Worksheet::GetCellDataType(uint32_t column, uint32_t row) {
    int32_t type = 0;
    DoGetRangeDataType(column, row, column, row, &type, false);
    return type;
}

bool Worksheet::GetRangeDataType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* type,
                                 bool skipEmpty) {
    return DoGetRangeDataType(column1, row1, column2, row2, type, skipEmpty);
}

bool Worksheet::GetRowsDataType(uint32_t firstRow, uint32_t count, int32_t* type, bool skipEmpty) {
    const uint32_t columns = GetColCount();
    if (columns == 0 || count == 0 || firstRow >= kMaxRows) return false;
    return DoGetRangeDataType(0, firstRow, columns - 1, LastOf(firstRow, count, kMaxRows), type, skipEmpty);
}

bool Worksheet::GetColsDataType(uint32_t firstColumn, uint32_t count, int32_t* type, bool skipEmpty) {
    const uint32_t rows = GetRowCount();
    if (rows == 0 || count == 0 || firstColumn >= kMaxCols) return false;
    return DoGetRangeDataType(firstColumn, 0, LastOf(firstColumn, count, kMaxCols), rows - 1, type, skipEmpty);
}

}  // namespace tsr
