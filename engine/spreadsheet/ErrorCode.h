#pragma once
// The error codes of formula evaluation. The enumeration is unscoped so that a code passes
// wherever the code and the file formats carry it as an int32_t; WorksheetError answers the same
// names as its own (WorksheetError::ErrorValue).
#include <cstdint>

namespace tsr {

enum ErrorCode : int32_t {
    ErrorNone = 0,
    ErrorNull = 1,
    ErrorDivZero = 2,
    ErrorValue = 3,
    ErrorRef = 4,
    ErrorName = 5,
    ErrorNum = 6,
    ErrorNA = 7,
    ErrorGettingData = 8,
    ErrorCircular = 100,
    ErrorArg = 101,
    ErrorDate = 102,
};

}  // namespace tsr
