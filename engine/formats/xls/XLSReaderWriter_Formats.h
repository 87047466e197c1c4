#pragma once
// Cell formats of binary workbooks: fonts, number formats, XF records and colours on their way
// into and out of the workbook model.
#include <cstdint>

#include "engine/formats/xls/XLSInfo.h"
#include "platform/foundation/String.h"

namespace tsr {

class CellFormat;
class Workbook;
class Worksheet;

namespace XLSReaderWriter {

// Used by xlsread; defined by xlsfmt.
bool HandleFontRecord(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
bool HandleFormat(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
// Takes over *body (released with free()) and sets it to null.
bool HandleXF(XLSInfo* info, Workbook* workbook, uint8_t** body, uint32_t length);
bool HandleXFExt(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
bool HandleStyle(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
void SetupCellFromXFIndex(XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row, uint16_t xfIndex);
void SetupRowColFromXFIndex(XLSInfo* info, Worksheet* worksheet, uint32_t first, uint32_t count, bool columns,
                            uint16_t xfIndex);

// Sets the number settings of the format from a number-format string ("0.00", "#,##0;[Red](#,##0)",
// "dd/mm/yyyy", ...), each through CellFormat::SetFormatValue.
void SetupCellFormatFromXLSFormat(CellFormat* format, const String* xlsFormat);
// The display type of the (cleaned) positive part; the date and time format types, the currency
// code and the placement are written only where the part says something about them.
int32_t GetFormatDisplayType(const String* part, int32_t* dateFormatType, int32_t* timeFormatType,
                             uint32_t* currencyCode, bool* symbolBefore);
// Drops backslashes (keeping the escaped character) and "_" / "*" with the character after each.
Ref<MutableString> UnmodifyFormatPart(const String* part);
int32_t GetFormatDecimalPlaces(const String* part);
bool GetFormatBracketNegatives(const String* part);

}  // namespace XLSReaderWriter
}  // namespace tsr
