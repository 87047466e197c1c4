#pragma once
// The types a cell holds and the base types a value evaluates to. The enumeration is unscoped so
// that a type passes wherever the code and the file formats carry it as an int32_t; CellBase
// answers the same names as its own (CellBase::CellTypeNumber).
#include <cstdint>

namespace tsr {

enum CellType : int32_t {
    CellTypeEmpty = 0,
    CellTypeText = 1,
    CellTypeNumber = 2,
    CellTypeDateTime = 5,
    CellTypeLogical = 6,
    CellTypeError = 7,
    CellTypeFormula = 100,
    // No base type: not yet worked out, or the evaluation failed.
    BaseTypeUnset = -2,
};

}  // namespace tsr
