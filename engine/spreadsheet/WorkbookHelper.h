#pragma once
// Workbook-wide helper operations that cell values call: the default currency, the texts of
// logical and error values, value rendering through an optional format, the evaluation stack, and
// the removal of the symbols that typed numbers may carry.
#include <cstdint>
#include <initializer_list>
#include <unordered_set>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class CellBase;
class CellFormat;
class WBReadContext;
class Worksheet;
class WorksheetError;
class ObjectRef;

namespace WorkbookHelper {

// The currency code that new cell formats take (1002, "$", until the application sets another).
uint32_t get_uiDefaultCurrencyCode();
void set_uiDefaultCurrencyCode(uint32_t code);
// The country code every new workbook starts with (1 until the application sets another).
uint16_t get_usDefaultCountryCode();
void set_usDefaultCountryCode(uint16_t code);

bool IsNumericOrDate(int32_t baseType);

Ref<String> GetLogicalValueText(bool value);
// "#NULL!" ... "#GETTING_DATA" for the codes 1 to 8, null for any other code.
Ref<String> GetErrorValue(int32_t code);

// A number shown through the format, or in general form without one.
Ref<String> GetNumberValue(CellFormat* format, int32_t baseType, double number, const String* text, bool date1904);
// A date serial shown through the format: as a number for the number display types, otherwise as
// a date and/or time.
Ref<String> GetDateTimeValue(CellFormat* format, double serial, bool gmt, bool date1904);
Ref<String> GetLogicalValue(CellFormat* format, bool value);

// The evaluation stack: false when the cell is already on it (a circular reference).
bool PushCell(MutableArray* stack, CellBase* cell);
void PopCell(MutableArray* stack, CellBase* cell);

// "$", pound, euro and yen signs.
bool IsCurrencySymbol(char16_t c);
// A copy without the first currency sign / the first "%".
Ref<MutableString> RemoveCurrencySymbol(const String* text);
Ref<MutableString> RemovePercentageSymbol(const String* text);

// The date or time that a cell text stands for, with the display, date and time format types it was
// written in; null when the text is neither.
Ref<Date> DateTimeFromString(const String* text, int32_t* displayType, int32_t* dateFormatType,
                             int32_t* timeFormatType);

// The display text of a value read with a fresh evaluation stack; null for no value.
Ref<String> GetCellValue(CellBase* cell, uint32_t row, uint32_t column, CellFormat* format, WorksheetError* error);
double GetCellNumberValue(CellBase* cell, uint32_t row, uint32_t column, WorksheetError* error);
bool GetCellLogicalValue(CellBase* cell, uint32_t row, uint32_t column, WorksheetError* error);
Ref<Date> GetCellDateValue(CellBase* cell, uint32_t row, uint32_t column, WorksheetError* error);

// --- typed text: numbers, dates and times, operators, references (grammar-backed) --------------
// Whether the text begins with a number (read by the number grammar, never by the C library).
bool NumberFromString(const String* text, double* number);
// withSingle also accepts a lone four-digit year or day / a lone hour.
Ref<Date> DateFromString(const String* text, bool withSingle, int32_t* dateFormatType);
Ref<Date> TimeFromString(const String* text, bool withSingle, int32_t* timeFormatType);
// Binary operators: "<>", "<=" and ">=" set the two-character flag. Either out pointer may be null.
bool IsOperator(char16_t first, char16_t second, int32_t* code, bool* twoCharacters);
bool IsUnaryOperator(char16_t c, int32_t* code);
bool IsOperatorString(const String* text, int32_t* code);
bool IsOperatorString(std::u16string_view text, int32_t* code);
bool IsUnaryOperatorString(const String* text, int32_t* code);
bool IsUnaryOperatorString(std::u16string_view text, int32_t* code);
// Ignoring case: the functions the formula node computes itself, then the registry (names that
// are registered without an implementation count). The out id may be null.
bool IsFunctionName(const String* name, int32_t* function);
// The ids of the named functions, as IsFunctionName finds them; a name it does not know is left
// out. For the fixed lists of functions that some rule singles out.
std::unordered_set<int32_t> FunctionIdsNamed(std::initializer_list<const char16_t*> names);
// A reference or range from parsed column letters and row digits. A sheet name that is not empty
// names the referred sheet; one that names no sheet, letters or digits past the sheet's size, or
// no sheet at all make the value invalid ("#REF!").
Ref<CellBase> CreateCellReference(Worksheet* worksheet, const String* sheetName, bool columnFixed, const String* column,
                                  bool rowFixed, const String* row);
Ref<CellBase> CreateCellRange(Worksheet* worksheet, const String* sheetName, bool columnFixed1, const String* column1,
                              bool rowFixed1, const String* row1, bool columnFixed2, const String* column2,
                              bool rowFixed2, const String* row2);
// The same from indices already read (ColumnIndexOfLetters, RowIndexOfDigits): -1 for none, past
// the sheet's size for too many letters or digits.
Ref<CellBase> CreateCellReferenceAt(Worksheet* worksheet, const String* sheetName, bool columnFixed, int64_t column,
                                    bool rowFixed, int64_t row);
Ref<CellBase> CreateCellRangeAt(Worksheet* worksheet, const String* sheetName, bool columnFixed1, int64_t column1,
                                bool rowFixed1, int64_t row1, bool columnFixed2, int64_t column2, bool rowFixed2,
                                int64_t row2);
// Column letters or row digits as a zero-based index, -1 when there are none or another character
// stands among them.
int64_t ColumnIndexOfLetters(std::u16string_view letters);
int64_t RowIndexOfDigits(std::u16string_view digits);

// --- value kinds, defaults, mathematics with spreadsheet error rules, sheet names ---------------
bool IsNumeric(int32_t baseType);
bool IsNumericOrEmpty(int32_t baseType);
bool IsNumericDateOrEmpty(int32_t baseType);
bool IsNumericLogicalOrEmpty(int32_t baseType);
void SetDefaultCurrencyCode(uint32_t code);
void SetDefaultCountryCode(uint16_t code);
// The locale's currency symbol, as the cell format maps it (0 for a symbol it does not know).
void SetDefaultCurrencySymbol(char16_t symbol);
// Domain errors set the holder (#NUM!, or #DIV/0! for a division by zero) and give 0.
double Factorial(int32_t n, WorksheetError* error);
double Ceiling(double x, double significance, WorksheetError* error);
double Floor(double x, double significance, WorksheetError* error);
double NaturalLog(double x, WorksheetError* error);
double BaseLog(double x, double base, WorksheetError* error);
double Log10(double x, WorksheetError* error);
double ASinh(double x, WorksheetError* error);
double ACosh(double x, WorksheetError* error);
double ATanh(double x, WorksheetError* error);
// The base type of a value with the caller's stack; empty (0) for no value.
int32_t GetCellBaseType_(CellBase* cell, MutableArray* stack, WorksheetError* error);
// The value's display text into the holder, an empty text for no value.
void SetupFromCellBase(ObjectRef* holder, CellBase* cell, Worksheet* worksheet, MutableArray* stack, uint32_t row,
                       uint32_t column, WorksheetError* error);
// 4 date, 5 time (on 31 December 1899), 6 date and time.
int32_t GetDateTimeDisplayType(const Date* date);
bool SheetNameNeedsEncoding(const String* name);
// The name itself when it needs no quoting; otherwise a quoted copy with "'" doubled.
Ref<String> EncodeSheetNameTakingOwnership(Ref<String> name);
// Unsigned, inclusive.
bool PointInRange(uint32_t first, uint32_t second, uint32_t firstLow, uint32_t firstHigh, uint32_t secondLow,
                  uint32_t secondHigh);

// --- value stream records and operator precedence ---------------------------------------------------
// A value record: the int32 value kind (-1 for no value), then the value's own record.
bool WriteCellBaseToStream(CellBase* value, BaseBinaryOutputStream* stream);
// Creates an empty value of the kind read on the worksheet and lets it read its record; an unknown
// kind reads nothing and succeeds with no value. False for a short or malformed record, nesting
// beyond CalculatedCell::kMaxStreamNesting included; a stream ending early never raises here.
bool ReadCellBaseFromStream(Worksheet* worksheet, BaseBinaryInputStream* stream, WBReadContext* context,
                            Ref<CellBase>* value);
// A presence flag, then the sheet's name as a string.
bool WriteWorksheetLink(BaseBinaryOutputStream* stream, Worksheet* worksheet);
// Reads a link and resolves its name in the workbook being read (null when no sheet has it); a
// clear presence flag leaves the holder as it was.
bool ReadWorksheetReferenceFromStream(BaseBinaryInputStream* stream, WBReadContext* context,
                                      WeakRef<Worksheet>* holder);

// Operator kinds: 2-5, 7-12, 14 and 18, and with unary set also 16 and 17.
bool IsEquationType(int32_t kind, bool unary);
// Regroups the unbracketed operator chain of a formula cell by operator precedence, in place.
void SetupCellOperatorPrecedences(CellBase* cell);
uint32_t CountEquationNodes(CellBase* value);
void FlattenEquations(CellBase* value, MutableArray* operands, int32_t* operators, uint32_t* count);
void RemoveOperatorAt(int32_t* operators, uint32_t* count, uint32_t index);
void MergeEquationNodes(Worksheet* worksheet, MutableArray* operands, int32_t* operators, uint32_t* count,
                        uint32_t index);

}  // namespace WorkbookHelper
}  // namespace tsr
