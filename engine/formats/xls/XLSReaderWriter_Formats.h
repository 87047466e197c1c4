#pragma once
// Cell formats of binary workbooks: fonts, number formats, XF records and colours on their way
// into and out of the workbook model.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryOutputStream;
class Workbook;
class XLSInfo;

class CellFormat;

namespace XLSReaderWriter {

// Used by xlswrite; defined by xlsfmt.
void SetupCustomColorPalette(Workbook* workbook, XLSInfo* info);
bool WriteFonts(BaseBinaryOutputStream* stream, Workbook* workbook, XLSInfo* info);
bool WriteStandardFormats(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WriteCustomFormats(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WriteXFs(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook);
bool WriteBuiltInStyle(BaseBinaryOutputStream* stream, uint16_t xfIndex, uint8_t styleNumber, uint8_t level);
bool WriteCustomColorPalette(BaseBinaryOutputStream* stream, XLSInfo* info);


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
