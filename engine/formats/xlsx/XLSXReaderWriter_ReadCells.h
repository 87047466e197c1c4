#pragma once
// One worksheet part copied into one model worksheet as a workbook is read: default row height,
// row heights and row styles, every cell's value or formula and style, merged ranges, frozen
// panes, column widths and column styles; and the workbook's defined names.
//
// Everything is read in file syntax whatever separators the engine uses: numbers with "." and
// formulas with "," between arguments. Numbers from the file are bounded: a style index at or
// past the part's cell-format count is no style, rows and columns outside the sheet are skipped,
// and heights, widths and splits must be finite and in range. A workbook in the 1904 date system
// has the serials of its date-formatted numbers moved to the engine's 1900 system.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {
class Workbook;
class Worksheet;
class XLSXDocument;
class XLSXWorkbook;
class XLSXWorksheet;
class XMLTag;
}  // namespace tsr

namespace tsr::XLSXReaderWriter {

// Value kinds DoGetCellValue hands the model's cell setter with a cell's text.
inline constexpr int32_t kXLSXValueKindTyped = -1;  // parsed as typed input (formulas, errors)
inline constexpr int32_t kXLSXValueKindText = 1;
inline constexpr int32_t kXLSXValueKindNumber = 2;  // file syntax: "." decimals, no grouping
inline constexpr int32_t kXLSXValueKindLogical = 6;

// While one lives, the engine's separators are those of file text (decimal ".", list ","), so
// that formulas from a file parse and shared formulas print back the way the file wrote them.
// The engine's own are put back when it goes; nested scopes change nothing.
class XLSXFileSyntaxScope {
public:
    XLSXFileSyntaxScope();
    ~XLSXFileSyntaxScope();
    XLSXFileSyntaxScope(const XLSXFileSyntaxScope&) = delete;
    XLSXFileSyntaxScope& operator=(const XLSXFileSyntaxScope&) = delete;
    // Whether the editor's separators were not the file's (and are set back at the end).
    bool changed() const { return m_bChanged; }

private:
    bool m_bChanged = false;
    char16_t m_cDecimal = 0;
    char16_t m_cThousand = 0;
    char16_t m_cList = 0;
};

// Reads the worksheet part into the model worksheet with the model-only setters. Every worksheet
// of the workbook must exist first (formulas may name them). A row or cell without its optional
// reference follows the one before it. A formula that calls a function the engine does not
// compute shows the value the file cached for it; one the formula grammar does not take stays
// that value with the formula's text kept beside it (Cell::KeepFileFormulaText_).
void SetupWorksheetFromXLSXWorksheet(Worksheet* worksheet, XLSXWorksheet* xlsxWorksheet);

// Off, every formula is parsed as it is read, none made from an earlier one of its shape: for the
// tests that compare the two ways.
void SetFormulaShapesForTesting(bool on);

// The text of one cell element for the model's cell setter and its value kind (the caller sets
// *valueKind to kXLSXValueKindTyped first); null when the cell has no value. A formula is
// "=" and its text, prefixes such as "_xlfn." taken off, a shared formula's dependent shifted from
// its master (masters are added to sharedFormulas); cached values are not read. Strings have
// their _xHHHH_ escapes decoded.
Ref<String> DoGetCellValue(XLSXWorksheet* xlsxWorksheet, Worksheet* worksheet, const String* prefix,
                           const XMLTag* cellTag, uint32_t row, uint32_t column, MutableArray* sharedFormulas,
                           int32_t* valueKind);

// Every workbook-level and sheet-level definedName becomes a named value of the workbook with its
// own definition and scope (the first of a spelling in each scope): a fixed cell or range as that
// reference, anything else (a constant, a formula, a relative reference, OFFSET) as its formula.
// Formulas keep the names they use. A definition the engine cannot read is left out. Called once
// the sheets exist, before their cells are read.
void SetupWorkbookNamesFromXLSXWorkbook(Workbook* workbook, XLSXWorkbook* xlsxWorkbook);

// Whether the workbook part's workbookPr sets date1904.
bool XLSXWorkbookUses1904DateSystem(XLSXWorkbook* xlsxWorkbook);

// _xHHHH_ (four hexadecimal digits) decoded to that UTF-16 unit, left to right, so "_x005F_"
// gives a literal "_" and what follows it stays as written; then a carriage return before a line
// feed goes, while a lone one ("_x000D_") stays.
Ref<String> DecodeXLSXEscapedText(const String* text);

}  // namespace tsr::XLSXReaderWriter
