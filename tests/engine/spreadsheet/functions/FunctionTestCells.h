#pragma once
// Constant cells for feeding function handlers: numbers, texts, logicals, errors, dates, empties.
#include <string>

#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/String.h"

namespace tsr::testing {

inline Ref<Cell> NumberCell(double value) {
    Ref<Cell> cell = Cell::cell(nullptr);
    cell->SetNumericValue(value, Cell::CellTypeNumber, 0);
    return cell;
}
inline Ref<Cell> DateCell(double serial) {
    Ref<Cell> cell = Cell::cell(nullptr);
    cell->SetNumericValue(serial, Cell::CellTypeDateTime, 4);
    return cell;
}
inline Ref<Cell> LogicalCell(bool value) {
    Ref<Cell> cell = Cell::cell(nullptr);
    cell->SetNumericValue(value ? 1 : 0, Cell::CellTypeLogical, 0);
    return cell;
}
inline Ref<Cell> ErrorCell(int32_t code) {
    Ref<Cell> cell = Cell::cell(nullptr);
    cell->SetNumericValue(code, Cell::CellTypeError, 0);
    return cell;
}
inline Ref<Cell> TextCell(const char16_t* text) {
    Ref<Cell> cell = Cell::cell(nullptr);
    cell->SetValue(String::literal(text), nullptr, Cell::CellTypeText, 7);
    return cell;
}
inline Ref<Cell> EmptyCell() { return Cell::cell(nullptr); }
// A number of the given kind (number, date, logical, error) with no display format.
inline Ref<Cell> ValueCell(double value, int32_t type) {
    Ref<Cell> cell = Cell::cell(nullptr);
    cell->SetNumericValue(value, type, 0);
    return cell;
}
// A text cell as the text constructor makes it, with no display format.
inline Ref<Cell> BareTextCell(const char16_t* text) {
    return make<Cell>(nullptr, String::literal(text), CellBase::CellTypeText, nullptr);
}

}  // namespace tsr::testing
