#pragma once
// Workbook-wide helper operations that cell values call: the default currency, the texts of
// logical and error values, value rendering through an optional format, the evaluation stack, and
// the removal of the symbols that typed numbers may carry.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {

class CellBase;
class CellFormat;
class WorksheetError;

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
Ref<String> GetNumberValue(CellFormat* format, int32_t baseType, double number, const String* text,
                           bool date1904);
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
// written in; null when the text is neither. Recognising such texts is the cell-text grammar's work:
// until it is in, no text is recognised.
Ref<Date> DateTimeFromString(const String* text, int32_t* displayType, int32_t* dateFormatType,
                             int32_t* timeFormatType);

// The display text of a value read with a fresh evaluation stack; null for no value.
Ref<String> GetCellValue(CellBase* cell, uint32_t row, uint32_t column, CellFormat* format, WorksheetError* error);
double GetCellNumberValue(CellBase* cell, uint32_t row, uint32_t column, WorksheetError* error);
bool GetCellLogicalValue(CellBase* cell, uint32_t row, uint32_t column, WorksheetError* error);
Ref<Date> GetCellDateValue(CellBase* cell, uint32_t row, uint32_t column, WorksheetError* error);

// Mathematical helpers of the formula functions. A domain error sets the holder's error (#NUM!
// for an invalid number, #DIV/0! for a division by zero) and gives 0; no helper ever answers an
// infinity or a NaN.
double Factorial(int32_t n, WorksheetError* error);
double Ceiling(double x, double significance, WorksheetError* error);
double Floor(double x, double significance, WorksheetError* error);
double NaturalLog(double x, WorksheetError* error);
double BaseLog(double x, double base, WorksheetError* error);
double Log10(double x, WorksheetError* error);
double ASinh(double x, WorksheetError* error);
double ACosh(double x, WorksheetError* error);
double ATanh(double x, WorksheetError* error);

}  // namespace WorkbookHelper
}  // namespace tsr
