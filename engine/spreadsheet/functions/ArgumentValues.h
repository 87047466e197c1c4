#pragma once
// How the text, date and lookup functions read their arguments, as the common spreadsheets read
// them: a number becomes text in general form (not through the cell's display format), a text
// becomes a number only when it is wholly a number (or, for dates, a date text), an empty
// argument is 0 or the empty text, and an error value makes the function's result that error.
// Each reader reports a failure through the error holder and returns 0 / empty.
#include <cstdint>
#include <string>

#include "platform/foundation/Array.h"

namespace tsr {
class CellBase;
class WorksheetError;
}  // namespace tsr

namespace tsr::ArgumentValues {

// The error code of an argument that holds an error value, put into the holder; false without one.
bool TakeErrorValue(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);

std::u16string Text(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
// "#VALUE!" for a text that is not a number.
double Number(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
// A logical argument: numbers are true when not 0, "TRUE" / "FALSE" texts (any case) count; other
// texts are "#VALUE!".
bool Logical(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
// A date argument as a serial of the 1900 system, whatever the workbook's system: numbers and
// dates as they are, date texts parsed. "#VALUE!" for a text that is no date, "#NUM!" for a
// negative serial.
double DateSerial(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
// A text read as a date (1900-system serial): the date grammar, then ISO 8601 ("2020-01-31",
// "2020-01-31 14:05:09", "14:05"), then, with allowNumber, a plain number. False when none reads it.
bool SerialFromText(const std::u16string& text, double* serial, bool allowNumber);
// The whole text (trimmed) as a number, a percentage or a currency amount, as typing it into a
// cell reads it; a date or time text is none here.
bool NumberFromText(const std::u16string& text, double* value);
// The 1900-system serial of a date serial of the argument's own workbook, and back.
double To1900(CellBase* argument, double serial);
double From1900(CellBase* argument, double serial);

}  // namespace tsr::ArgumentValues
