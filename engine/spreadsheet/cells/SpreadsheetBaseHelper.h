#pragma once
// A1 notation (column letters, row numbers, references and ranges, both ways) and the workbook
// number formats of the binary and XML workbook files: a built-in format index, or 0 with a custom
// format string handed back through the caller's holder.
#include <cstdint>
#include <string>

#include "platform/foundation/String.h"

namespace tsr {

class ObjectRef;

namespace SpreadsheetBaseHelper {

// --- A1 notation -----------------------------------------------------------------------------------
Ref<String> GetColumnString(uint32_t column);
Ref<String> GetRowString(uint32_t row);
Ref<String> GetReferenceString(uint32_t row, uint32_t column, bool absoluteRow, bool absoluteColumn);
// GetReferenceString's text appended to out, for a caller building a longer text.
void AppendReferenceString(std::u16string& out, uint32_t row, uint32_t column, bool absoluteRow, bool absoluteColumn);
// One side of a whole-column (B:C) or whole-row (3:5) range.
void AppendColumnString(std::u16string& out, uint32_t column, bool absolute);
void AppendRowString(std::u16string& out, uint32_t row, bool absolute);
Ref<String> GetRangeString(uint32_t firstRow, uint32_t firstColumn, uint32_t lastRow, uint32_t lastColumn);
int32_t GetColIndex(const String* letters);
int32_t GetRowIndex(const String* digits);
// A plain reference: letters then digits, no "$", no sheet, no blanks. The values reached are stored
// even when the text is not valid (then one-based or partial).
bool GetColRowIndexes(const String* reference, int32_t* column, int32_t* row);
bool GetRangeIndexes(const String* range, int32_t* firstColumn, int32_t* firstRow, int32_t* lastColumn,
                     int32_t* lastRow);

// --- number formats --------------------------------------------------------------------------------
uint32_t GetTextNumberFormat();
uint32_t GetNumberNumberFormat(uint32_t decimals, bool thousands, bool redNegatives, bool showMinus,
                               bool bracketNegatives, ObjectRef* custom);
uint32_t GetCurrencyNumberFormat(uint32_t decimals, bool thousands, bool redNegatives, bool showMinus,
                                 bool bracketNegatives, const String* symbol, bool symbolBefore, ObjectRef* custom);
uint32_t GetPercentageNumberFormat(uint32_t decimals, bool showPercent, ObjectRef* custom);
uint32_t GetEngineeringNumberFormat(uint32_t decimals, ObjectRef* custom);
uint32_t GetDateNumberFormat(int32_t dateFormatType, ObjectRef* custom);
uint32_t GetTimeNumberFormat(int32_t timeFormatType, ObjectRef* custom);
uint32_t GetDateTimeNumberFormat(int32_t dateFormatType, int32_t timeFormatType, ObjectRef* custom);
Ref<String> GetNumberFormatString(uint32_t decimals, bool thousands, bool redNegatives, bool showMinus,
                                  bool bracketNegatives, const String* symbol, bool symbolBefore);
// Null for the types that have no format string of their own.
Ref<String> GetDateNumberFormatString(int32_t dateFormatType);
Ref<String> GetTimeNumberFormatString(int32_t timeFormatType);

}  // namespace SpreadsheetBaseHelper
}  // namespace tsr
