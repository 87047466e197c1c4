#pragma once
// Cell formats of binary workbooks: fonts, number formats, XF records and colours on their way
// into and out of the workbook model.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryOutputStream;
class CellFormat;
class Workbook;
class WorkbookStyle;
class Worksheet;
class XFExtRecord;
class XLSInfo;
struct CellXFTmp;
struct XLSCellStyle;

namespace XLSReaderWriter {

// --- reading: the formatting records of the globals ---------------------------------------------
// Each collects its record into the context's tables. A body too short for its fixed fields is
// skipped; every handler answers true, so a formatting record never stops a read.
bool HandleFontRecord(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
bool HandleFormat(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
// The XF record takes over *body (a malloc'd buffer) and sets *body to null. Even a short body
// takes its place in the XF table, so that the XFs after it keep their indexes.
bool HandleXF(XLSInfo* info, Workbook* workbook, uint8_t** body, uint32_t length);
bool HandleXFExt(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
bool HandleStyle(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
bool HandleBookExt(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
bool HandleTableStyles(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
bool HandleStyleExt(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);

// --- reading: formats of cells, rows and columns ----------------------------------------------
// Both use the worksheet's model-only setters: nothing reaches file-level structures.
void SetupCellFromXFIndex(XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row, uint16_t xfIndex);
// A blank at a free position whose XF makes a format of its own: stores the sheet's one shared
// blank cell of that XF there (Cell::sharedBlank) and writes the neighbours' border lines. False,
// storing nothing, where the position holds a cell or the XF gives no such format.
bool ShareBlankCellFromXFIndex(XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row, uint16_t xfIndex);
// The look an XF gives a cell of the sheet, as a format of its own (null for an index without an
// XF): a named style's definition, which a save writes again.
Ref<CellFormat> GetStyleXFCellFormat(XLSInfo* info, Worksheet* worksheet, uint16_t xfIndex);
// count rows (columns false) or columns from first; only the fill and the number format are taken.
void SetupRowColFromXFIndex(XLSInfo* info, Worksheet* worksheet, uint32_t first, uint32_t count, bool columns,
                            uint16_t xfIndex);

// True when the record has a property of that type (4 fill foreground, 13 text). The colour
// (RGBA) is written only for an indexed, RGB or theme colour; an automatic one leaves it as it was.
bool GetXFExtRecordColor(const XFExtRecord* record, const XLSInfo* info, int32_t type, uint32_t* color);
bool GetXFExtRecordTextColor(const XFExtRecord* record, const XLSInfo* info, uint32_t* color);
bool GetXFExtRecordForegroundColor(const XFExtRecord* record, const XLSInfo* info, uint32_t* color);

// --- number formats -------------------------------------------------------------------------------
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
// True when the display types show every value exactly as the number-format string says: the
// general format, the text format "@", the system's date and time formats, and plain numbers and
// percentages ("0.00", "#,##0", "0%") whose negative section, if any, is the positive one with a
// minus. Any other string is shown through the TEXT function's renderer.
bool DisplayTypesRenderFormat(std::u16string_view xlsFormat);

// The number settings a built-in format index stands for, applied to one cell, each only where it
// differs from the sheet's default. Indexes the table does not settle take the string of the
// file's FORMAT record (or, for the four that have no settings of their own, the built-in string)
// and leave it pending on the cell. info may be null.
void SetupCellNumberFormatFromIndex(XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row,
                                    uint16_t formatIndex);
// The same worked out without a cell: each setting the index stands for where it differs from the
// sheet's default (-1 elsewhere; thousands and red 0 or 1), and the string left pending, if any.
struct NumberFormatSettings {
    int32_t display = -1;
    int32_t dateType = -1;
    int32_t timeType = -1;
    int32_t decimals = -1;
    int32_t thousands = -1;
    int32_t red = -1;
};
Ref<String> GetCellNumberFormatSettings(XLSInfo* info, Worksheet* worksheet, uint16_t formatIndex,
                                        NumberFormatSettings* settings);
// GetNumberType of the XF at an index, worked out once per XF for the read.
int32_t GetXFNumberType(XLSInfo* info, uint16_t xfIndex, int32_t* displayType);
// The built-in string of a format index (0 to 49), or null where there is none (borrowed).
String* GetStandardFormat(uint16_t formatIndex);
// Currency code and symbol position of one cell from a workbook country code.
void SetupCellCurrencyFromCountry(Worksheet* worksheet, uint32_t column, uint32_t row, uint16_t country);
// The strings written for a date or time format type (borrowed, constant).
String* GetDateFormat(int32_t dateFormatType);
String* GetTimeFormat(int32_t timeFormatType);
// Adds the currency symbol, percent sign or exponent the style's display type asks for.
void AdjustDisplayTypeFormat(WorkbookStyle* style, MutableString* positive, MutableString* negative);
// The caller presets formatIndex to 0xFFFF. A string: the style's custom format. Null with the
// index changed: that built-in index. Null with the index unchanged: the default format.
Ref<String> GetFormatFromWorkbookStyle(WorkbookStyle* style, uint16_t* formatIndex);
// One FORMAT record; a string too long for one record goes on in CONTINUE records.
bool WriteFormat(BaseBinaryOutputStream* stream, uint16_t formatIndex, const String* format);
// The 36 built-in FORMAT records.
bool WriteStandardFormats(BaseBinaryOutputStream* stream, XLSInfo* info);
// Gives every collected style its format index and writes the custom FORMAT records (from 165).
bool WriteCustomFormats(BaseBinaryOutputStream* stream, XLSInfo* info);

// --- writing: palette, fonts, XFs, styles ---------------------------------------------------------
// Builds the context's custom palette when the workbook uses a colour outside the default one.
// The palette always has 56 entries: the colours in use first, then default colours.
void SetupCustomColorPalette(Workbook* workbook, XLSInfo* info);
// entries holds 4 bytes per colour (red, green, blue, 0); the colour is added unless present.
void AddColorToPalette(std::vector<uint8_t>& entries, uint32_t& count, uint32_t color);
bool AnyColorsNotInDefaultPalette(const XLSInfo* info, const uint8_t* entries, uint32_t count);
// The palette index to write for a colour: its own entry, or the nearest one when the palette
// has none; the model's "no colour" gives automatic.
uint16_t GetColorIndexForOutput(const XLSInfo* info, uint32_t color, uint16_t automatic);

// Every style the save writes an XF for: the collected formats of the cells, rows and columns,
// then the definitions of the named styles (SetupNamedCellStyles) (borrowed).
std::vector<WorkbookStyle*> GetWrittenStyles(const XLSInfo* info);
// The named cell styles the collected formats are in, each given the index of its style XF: the
// fixed one of Comma, Currency and Percent (and their [0] forms), else one after the fixed XFs,
// defined as the file the workbook came from defined it (SpreadsheetModifier::
// GetNamedCellStyleFormat), else as the first format in it looks. Styles past what an XF's 12-bit parent can reach are
// left out, and their cells written under Normal.
void SetupNamedCellStyles(Workbook* workbook, XLSInfo* info);
// The named style a format is in, among those the save writes (borrowed), or null.
const XLSCellStyle* FindNamedCellStyle(const XLSInfo* info, const CellFormat* format);
// The STYLE records of the fixed XFs' built-in styles (Normal, Comma, Currency, Percent), each
// with the name the workbook gives it where that is not the English one (Normal's, the one the
// workbook's source file gave it).
bool WriteFixedCellStyles(BaseBinaryOutputStream* stream, const XLSInfo* info, Workbook* workbook);
// The STYLE records of the named styles after the fixed ones: a built-in style of the first ten
// by its number, a later one by its name with a STYLEEXT record giving its number, any other by
// its name.
bool WriteNamedCellStyles(BaseBinaryOutputStream* stream, const XLSInfo* info);

bool WriteFonts(BaseBinaryOutputStream* stream, Workbook* workbook, XLSInfo* info);
// Names longer than the record's 8-bit count are cut to 255 characters.
bool WriteFont(BaseBinaryOutputStream* stream, const String* name, uint16_t height, bool italic, bool strikethrough,
               bool outline, bool shadow, uint16_t colorIndex, uint16_t weight, uint16_t superSub, uint8_t underline,
               uint8_t family, uint8_t charSet);
bool WriteXFs(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook);
bool WriteCustomCellFormats(BaseBinaryOutputStream* stream, Workbook* workbook, XLSInfo* info, uint16_t firstXFIndex);
// Fills an XF description from a style's format alone.
void SetupCellXFFromStyle(XLSInfo* info, WorkbookStyle* style, CellXFTmp* xf);
int32_t FindCellXF(const std::vector<Ref<CellXFTmp>>& list, const CellXFTmp* xf);
bool WriteXF(BaseBinaryOutputStream* stream, bool styleXF, const CellXFTmp& xf);
bool WriteCellXF(BaseBinaryOutputStream* stream, const CellXFTmp& xf);
// Writes a style XF; hidden, the alignment, border, pattern and protection flags and the SX
// button are written as 0 whatever xf holds.
bool WriteStyleXF(BaseBinaryOutputStream* stream, const CellXFTmp& xf);
bool WriteStyle(BaseBinaryOutputStream* stream, bool builtIn, uint16_t xfIndex, uint8_t builtInStyle,
                uint8_t outlineLevel, const String* name);
bool WriteBuiltInStyle(BaseBinaryOutputStream* stream, uint16_t xfIndex, uint8_t builtInStyle, uint8_t outlineLevel);
bool WriteUserDefinedStyle(BaseBinaryOutputStream* stream, uint16_t xfIndex, const String* name);
bool WriteXFCRC(BaseBinaryOutputStream* stream, uint16_t xfCount, uint32_t checksum);
// The PALETTE record when the context holds a custom palette; nothing (and true) otherwise.
bool WriteCustomColorPalette(BaseBinaryOutputStream* stream, XLSInfo* info);

}  // namespace XLSReaderWriter
}  // namespace tsr
