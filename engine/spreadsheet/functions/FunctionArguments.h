#pragma once
// Small questions the handlers ask about one argument of a call.
#include <cstdint>

#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr::FunctionArguments {

// True when the value was written in the call itself (a constant or a nested formula) rather than
// read through a reference or out of a flattened range: spreadsheets refuse a written text where
// they skip a referenced one.
bool IsWrittenValue(ArgumentIterator* iterator, CellBase* argument);

// The one value a written argument stands for where a single value is wanted: a range of one cell
// gives that cell (null when it does not exist; keep holds it), a larger range sets "#VALUE!" and an
// invalid one "#REF!" (null in both cases); anything else is answered as it is.
CellBase* SingleValue(CellBase* argument, Ref<CellBase>& keep, WorksheetError* error);

// The error code an error-typed value (base type 7) carries; 0 when it carries none.
int32_t ErrorCodeOf(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column);

// Raises the error an error-typed value carries ("#ERROR!" code 1 when it names none). Answers
// whether the holder now holds an error.
bool RaiseErrorOf(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);

}  // namespace tsr::FunctionArguments
