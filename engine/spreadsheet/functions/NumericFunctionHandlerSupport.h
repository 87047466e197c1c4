#pragma once
// Shared by the numeric function families: the reader of one callback's evaluation context, and
// how many values a written argument contributes.
#include "engine/spreadsheet/functions/FunctionArgumentReader.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr {

inline FunctionArgumentReader ReaderFor(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                        WorksheetError* error) {
    return FunctionArgumentReader{stack, row, column, textIsInvalid, error};
}

// Whether the value at index is the last of a call's count: where a number callback that gathers
// values computes its result.
inline bool IsLast(int32_t index, int32_t count) { return index + 1 >= count; }

// How many values the written argument at index contributes once flattened: the cells of a range
// or an array constant, 1 for anything else (a missing argument included); 0 past the end.
uint32_t WrittenValueCount(Array* args, uint32_t index);

// Whether the first value of the written arguments that is not empty is a date-time (the cells a
// range stores are looked at in order). When it is, the display type its result shows in goes to
// displayType: that of the value's own cell when it is a date, a time or both, else a date.
bool FirstValueIsDateTime(Array* args, MutableArray* stack, int32_t* displayType);

}  // namespace tsr
