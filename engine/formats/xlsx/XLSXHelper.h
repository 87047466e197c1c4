#pragma once
// Class-level operations of the SpreadsheetML package shared by its part classes: range text for
// the worksheet part, the sheet's row and column limits, and the checked reading of the numbers
// the part's attributes carry. Numbers from a file are never trusted: a row, column or reference
// outside the sheet reads as absent (0xFFFFFFFF), never as a wrapped or negative index.
#include <cstdint>
#include <string_view>

#include "platform/foundation/String.h"

namespace tsr {
class XLSXDocument;
class XLSXStyles;
class XMLDocument;
class XMLTag;
}  // namespace tsr

namespace tsr::XLSXHelper {

// The sheet grid: rows 1 to 1,048,576 and columns A to XFD in the file, zero-based in memory.
inline constexpr uint32_t kMaxRowCount = 1048576;
inline constexpr uint32_t kMaxColumnCount = 16384;
inline constexpr uint32_t kNoIndex = 0xFFFFFFFF;

// "B3" for one cell, "B3:D5" for a range; indexes are zero-based.
Ref<String> GetRefFromDimension(uint32_t firstRow, uint32_t firstColumn, uint32_t lastRow, uint32_t lastColumn);

// The styles part of a new package: one font (11 point Calibri), the two fills every reader
// expects (none, gray125), one empty border, the Normal cell style and three cell formats: 0
// plain, 1 the date format (built-in 14), 2 the percent format (built-in 9).
Ref<XMLDocument> SetupStyles(XLSXDocument* document);

// Leading blanks, an optional "+", then decimal digits up to the first non-digit. False (the
// value absent) for null, no digit, a "-" or a value beyond 32 bits.
bool ParseUnsignedAttribute(const String* text, uint32_t* value);
bool ParseUnsignedAttribute(std::u16string_view text, uint32_t* value);
// The unquoted, decoded text of tag's attribute `name` as the parse holds it where it holds no
// reference, else decoded into *decoded; false without the attribute. A reader that looks at every
// cell's few attributes makes no string for them.
bool AttributeText(const XMLTag* tag, const String* name, std::u16string_view* text, Ref<String>* decoded);
// A one-based number 1..limit as a zero-based index; kNoIndex when absent or outside.
uint32_t OneBasedIndexFromText(const String* text, uint32_t limit);
// A plain A1 reference inside the sheet (letters, then digits, nothing else) as zero-based row
// and column; false, with both outputs kNoIndex, for anything else. Outputs may be null.
bool CellPositionFromRef(std::u16string_view ref, uint32_t* row, uint32_t* column);

// The text of a string's t element (in si, is or a run), decoded, with the blanks before it that
// the part's parse passed over: LibreOffice and openpyxl keep a cell's leading blanks, and its
// text of blanks only, whether or not the element says xml:space="preserve". Null without text.
Ref<String> StringItemText(const XMLTag* t);

// --- number format codes ------------------------------------------------------------------------
// Ids below 50 stand for codes a file does not spell out; the writer numbers the workbook's own
// codes from this id up, so they never shadow one of those.
uint32_t GetFirstCustomNumFmtIndex();
// The code a file means by a built-in id without spelling it out; empty for an id with none (0,
// 23 to 36, negative or above 49): General is no code at all.
std::u16string_view GetBuiltInNumberFormatCode(int32_t formatId);
// The number format code of a cellXfs entry, or null: an entry that does not apply its number
// format has none. A numFmt of the part wins over a built-in code of the same id.
Ref<String> GetNumberFormatCode(XLSXStyles* styles, uint32_t xfIndex);
// The same for an xf of either list, a named style's included.
Ref<String> GetXfNumberFormatCode(XLSXStyles* styles, const XMLTag* xf);
// The number format code of a dxfs entry (a conditional format's), or null where it gives none.
Ref<String> GetDifferentialNumberFormatCode(XLSXStyles* styles, uint32_t dxfIndex);

// Whether a cellXfs entry applies the piece its apply flag names (applyNumberFormat, applyFont …):
// only an explicit "off" turns a piece off. Writers leave these flags out of entries whose pieces
// they mean (openpyxl writes none of them, LibreOffice leaves out applyNumberFormat and
// applyFill), and taking absence as "off" would drop those files' number formats, fonts, fills
// and borders.
bool StylePieceApplies(const XMLTag* xf, const String* flag);

}  // namespace tsr::XLSXHelper
