/*
 * Carries edits of the workbook model over to the record-level sheets of a binary workbook. The
 * modifier holds the document and the XLSInfo, and each low-level worksheet forwards its calls to
 * one XLSWorksheet, doing nothing when it has none. Plain format properties go through tables of
 * member pointers, one table each for cells, rows and columns. Number formats, formulas and
 * remaining merges are read back from the model instead, so the model must hold the new state
 * before the hook is called. A low-level cell fetches its text from the shared string table when
 * first asked and then lets the table go.
 */
#include "engine/formats/xls/XLSSpreadsheetModifier.h"

#include <algorithm>

#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSReaderWriter_Formats.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "platform/foundation/Array.h"

namespace tsr {

namespace {

// A record-level sheet holds no more than the binary format's grid.
uint32_t LastOf(uint32_t first, uint32_t count, uint64_t limit) {
    // The sum is made in 64 bits so that a huge count cannot wrap. With a limit of 256, first 250
    // and count 10 give 256, and first 4294967295 with count 2 also gives 256 instead of 1. A
    // first at or past the limit gives an end not above it, so the callers' loops do not run.
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{first} + count, limit));
}

// Clamped and not just cast: 65,536 cast to 16 bits would be 0 and the edit would touch nothing,
// whereas here it becomes 65,535.
uint16_t ClampXLSEditCount(uint32_t count) { return static_cast<uint16_t>(std::min<uint32_t>(count, 0xFFFF)); }

}  // namespace

// --- XLSSpreadsheetModifier --------------------------------------------------------------------

XLSSpreadsheetModifier::XLSSpreadsheetModifier(Workbook* workbook) : SpreadsheetModifier(workbook) {}

XLSSpreadsheetModifier::~XLSSpreadsheetModifier() = default;

bool XLSSpreadsheetModifier::Use1904DateSystem() { return m_pXLSInfo && m_pXLSInfo->m_b1904DateSystem; }

// Finds the look of a kept cell style. A builtIn of 0 or more is matched by number alone, though
// name must still be given; a negative one is matched by name, and only among styles that are not
// built in, so a custom style never picks up a built-in one of the same name. Null means that
// nothing matched or that no look could be made.
Ref<CellFormat> XLSSpreadsheetModifier::GetNamedCellStyleFormat(const String* name, int32_t builtIn) {
    Workbook* workbook = GetWorkbook();
    // The look is resolved against the first worksheet, so a workbook without sheets has no
    // answer.
    if (!m_pXLSInfo || !name || !workbook || workbook->GetWorksheetCount() == 0) return nullptr;
    for (const auto& [xfIndex, kept] : m_pXLSInfo->m_formats.m_cellStyles) {
        const bool same =
            builtIn >= 0 ? kept.builtIn == builtIn : kept.builtIn < 0 && kept.name->view() == name->view();
        if (!same) continue;
        // A matching style without a usable format does not end the search; a later entry may
        // still match.
        if (Ref<CellFormat> look =
                XLSReaderWriter::GetStyleXFCellFormat(m_pXLSInfo.get(), workbook->FindWorksheetByIndex(0), xfIndex))
            return look;
    }
    return nullptr;
}

// Null when the workbook has no XLSInfo.
Ref<String> XLSSpreadsheetModifier::GetNormalCellStyleName() {
    return m_pXLSInfo ? m_pXLSInfo->m_formats.m_normalStyleName : nullptr;
}

Ref<LowLevelWorksheet> XLSSpreadsheetModifier::CreateEmptyWorksheet(Worksheet* worksheet) {
    auto lowLevel = make<LowLevelXLSWorksheet>(this, worksheet);
    // Without a document the new low-level sheet gets no record-level sheet, and its editing hooks
    // then do nothing. With one, the sheet is added at the index equal to the present number of
    // sheets, which is the end.
    if (m_pXLSDocument) {
        Ref<String> name = worksheet ? worksheet->GetName() : Ref<String>();
        lowLevel->m_pXLSWorksheet = m_pXLSDocument->NewWorksheet(name.get(), m_pXLSDocument->GetNumSheets());
    }
    return lowLevel;
}

bool XLSSpreadsheetModifier::DeleteWorksheet(uint32_t /*index*/) { return true; }

bool XLSSpreadsheetModifier::MoveWorksheet(uint32_t from, uint32_t to) {
    // Having no document counts as success, as there is no record-level order to keep in step.
    return m_pXLSDocument ? m_pXLSDocument->MoveSheet(from, to) : true;
}

bool XLSSpreadsheetModifier::SelectWorksheet(uint32_t index) {
    if (m_pXLSDocument) {
        // An index for which the document returns no sheet is passed over, and the call still
        // succeeds.
        if (XLSSheet* sheet = m_pXLSDocument->GetSheet(index)) sheet->Select(true);
    }
    return true;
}

// --- LowLevelXLSWorksheet ----------------------------------------------------------------------

LowLevelXLSWorksheet::LowLevelXLSWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet)
    : LowLevelWorksheet(modifier, worksheet) {}

LowLevelXLSWorksheet::~LowLevelXLSWorksheet() = default;

// The pointer is borrowed from the modifier. It is null when the modifier is of another kind or
// has no XLSInfo, so callers have to test it.
XLSInfo* LowLevelXLSWorksheet::GetXLSInfo() const {
    auto* modifier = cast<XLSSpreadsheetModifier>(GetSpreadsheetModifier());
    return modifier ? modifier->m_pXLSInfo.get() : nullptr;
}

void LowLevelXLSWorksheet::SetName(const String* name) {
    if (m_pXLSWorksheet) m_pXLSWorksheet->SetName(name);
}

// The record-level sheet counts rows and columns in 16 bits; the workbook model has refused an
// edit outside its grid before the hook is called.
void LowLevelXLSWorksheet::InsertRows(uint32_t firstRow, uint32_t count) {
    // A start beyond 16 bits is dropped, since the cast would turn row 65,536 into row 0 and shift
    // the whole sheet.
    if (m_pXLSWorksheet && firstRow <= 0xFFFF)
        m_pXLSWorksheet->InsertRows(uint16_t(firstRow), ClampXLSEditCount(count));
}

void LowLevelXLSWorksheet::InsertCols(uint32_t firstColumn, uint32_t count) {
    // The guard is the 16-bit range of the argument, not the number of columns in the grid.
    if (m_pXLSWorksheet && firstColumn <= 0xFFFF)
        m_pXLSWorksheet->InsertColumns(uint16_t(firstColumn), ClampXLSEditCount(count));
}

void LowLevelXLSWorksheet::DeleteRows(uint32_t firstRow, uint32_t count) {
    if (m_pXLSWorksheet && firstRow <= 0xFFFF)
        m_pXLSWorksheet->DeleteRows(uint16_t(firstRow), ClampXLSEditCount(count));
}

void LowLevelXLSWorksheet::DeleteCols(uint32_t firstColumn, uint32_t count) {
    if (m_pXLSWorksheet && firstColumn <= 0xFFFF)
        m_pXLSWorksheet->DeleteColumns(uint16_t(firstColumn), ClampXLSEditCount(count));
}

void LowLevelXLSWorksheet::UnfreezePane() {
    if (m_pXLSWorksheet) m_pXLSWorksheet->UnfreezePane();
}

void LowLevelXLSWorksheet::FreezePane(uint32_t splitColumn, uint32_t splitRow, uint32_t startColumn,
                                      uint32_t startRow) {
    if (m_pXLSWorksheet) m_pXLSWorksheet->FreezePane(splitColumn, splitRow, startColumn, startRow);
}

void LowLevelXLSWorksheet::MergeCells(uint32_t column, uint32_t row, uint32_t mergeColumns, uint32_t mergeRows) {
    // The model gives a merge as an anchor and spans, the record-level sheet takes two corners:
    // column 2 with mergeColumns 3 is passed as 2 and 5. UnMergeCell does the same sum and must
    // stay in step with this.
    if (m_pXLSWorksheet) m_pXLSWorksheet->MergeCells(column, row, column + mergeColumns, row + mergeRows, true);
}

void LowLevelXLSWorksheet::UnMergeCell(uint32_t column, uint32_t row) {
    if (!m_pXLSWorksheet) return;
    // The record-level sheet can only drop all its merges: the others are merged again.
    m_pXLSWorksheet->UnmergeAllCells();
    Worksheet* sheet = GetWorksheet();
    MutableArray* anchors = sheet ? sheet->GetMergeInfo() : nullptr;
    if (!anchors) return;
    for (uint32_t i = 0; i < anchors->count(); ++i) {
        auto* anchor = cast<CellHolder>(anchors->objectAtIndex(i));
        // The model may still list the merge being removed, so its anchor is skipped; otherwise it
        // would be merged again at once.
        if (!anchor || (anchor->m_uiCol == column && anchor->m_uiRow == row)) continue;
        CellFormat* format = anchor->m_pCell ? anchor->m_pCell->GetFormat() : nullptr;
        if (!format) continue;
        const uint32_t c = anchor->m_uiCol, r = anchor->m_uiRow;
        // The spans are held at 0 or more before they become unsigned. A span of -1 would wrap and
        // put the far corner at c - 1, before the anchor.
        m_pXLSWorksheet->MergeCells(c, r, c + static_cast<uint32_t>(std::max(0, format->GetMergeCols())),
                                    r + static_cast<uint32_t>(std::max(0, format->GetMergeRows())), false);
    }
}

// Replaces the value of one record-level cell according to the type of the model's cell. A null
// cell is treated as an empty one.
void LowLevelXLSWorksheet::SetCellValue(uint32_t column, uint32_t row, Cell* cell) {
    if (!m_pXLSWorksheet) return;
    switch (cell ? cell->GetCellType() : CellBase::CellTypeEmpty) {
        case CellBase::CellTypeEmpty: m_pXLSWorksheet->SetCellEmpty(column, row); break;
        case CellBase::CellTypeText: m_pXLSWorksheet->SetCellTextValue(column, row, cell->GetTextValue()); break;
        case CellBase::CellTypeNumber:
        case CellBase::CellTypeDateTime:
        // Dates and logical values go over as plain numbers; what sets them apart is not passed
        // here.
        case CellBase::CellTypeLogical: m_pXLSWorksheet->SetCellNumericValue(column, row, cell->GetNumber_()); break;
        case CellBase::CellTypeError:
        // The setter receives the whole cell, not a value taken from it. Type -2 is handled in the
        // same way as an error.
        case -2: m_pXLSWorksheet->SetCellErrorValue(column, row, cell); break;
        case CellBase::CellTypeFormula: {
            Worksheet* sheet = GetWorksheet();
            // The formula is taken as edit text from the model at this position and not from the
            // cell argument, so the model must already hold it.
            Ref<String> edit = sheet ? sheet->GetEditString(column, row) : Ref<String>();
            m_pXLSWorksheet->SetCellFormulaValue(column, row, edit.get());
            break;
        }
        // A type not listed above leaves the record-level cell as it was.
        default: break;
    }
}

namespace {

// The record-level setters of one kind (a cell, the default format of rows, or of columns) share
// one shape: two positions and a value.
template <typename Value>
using Setter = void (XLSWorksheet::*)(uint32_t, uint32_t, Value);
// The two colour setters return a bool and so need a pointer type of their own; ForwardFormat
// ignores the result.
template <typename Value>
using FlagSetter = bool (XLSWorksheet::*)(uint32_t, uint32_t, Value);

// The tables below fill this struct by position. Many neighbours have the same type, so swapping
// two entries, such as top and bottom, would compile and set the wrong property. A new member
// needs an entry at the same place in all three tables.
struct FormatSetters {
    FlagSetter<uint32_t> background, textColor;
    Setter<int32_t> top, bottom, left, right, vertical, horizontal;
    Setter<const String*> fontName;
    Setter<double> fontSize;
    Setter<bool> bold, italic;
    Setter<int32_t> underline;
    Setter<bool> wrap;
};

// The two positions are column, then row.
constexpr FormatSetters kCellSetters = {
    &XLSWorksheet::SetCellBackgroundColor,
    &XLSWorksheet::SetCellTextColor,
    &XLSWorksheet::SetCellTopBorderStyle,
    &XLSWorksheet::SetCellBottomBorderStyle,
    &XLSWorksheet::SetCellLeftBorderStyle,
    &XLSWorksheet::SetCellRightBorderStyle,
    &XLSWorksheet::SetCellVerticalAlignment,
    &XLSWorksheet::SetCellHorizontalAlignment,
    &XLSWorksheet::SetCellFontName,
    &XLSWorksheet::SetCellFontSize,
    &XLSWorksheet::SetCellBold,
    &XLSWorksheet::SetCellItalic,
    &XLSWorksheet::SetCellUnderline,
    &XLSWorksheet::SetCellWrap,
};

// Here the two positions are the first row and the number of rows, not a pair of coordinates.
constexpr FormatSetters kRowSetters = {
    &XLSWorksheet::SetDefaultRowBackgroundColor,
    &XLSWorksheet::SetDefaultRowTextColor,
    &XLSWorksheet::SetDefaultRowTopBorderStyle,
    &XLSWorksheet::SetDefaultRowBottomBorderStyle,
    &XLSWorksheet::SetDefaultRowLeftBorderStyle,
    &XLSWorksheet::SetDefaultRowRightBorderStyle,
    &XLSWorksheet::SetDefaultRowVerticalAlignment,
    &XLSWorksheet::SetDefaultRowHorizontalAlignment,
    &XLSWorksheet::SetDefaultRowFontName,
    &XLSWorksheet::SetDefaultRowFontSize,
    &XLSWorksheet::SetDefaultRowBold,
    &XLSWorksheet::SetDefaultRowItalic,
    &XLSWorksheet::SetDefaultRowUnderline,
    &XLSWorksheet::SetDefaultRowWrap,
};

// Here they are the first column and the number of columns.
constexpr FormatSetters kColSetters = {
    &XLSWorksheet::SetDefaultColBackgroundColor,
    &XLSWorksheet::SetDefaultColTextColor,
    &XLSWorksheet::SetDefaultColTopBorderStyle,
    &XLSWorksheet::SetDefaultColBottomBorderStyle,
    &XLSWorksheet::SetDefaultColLeftBorderStyle,
    &XLSWorksheet::SetDefaultColRightBorderStyle,
    &XLSWorksheet::SetDefaultColVerticalAlignment,
    &XLSWorksheet::SetDefaultColHorizontalAlignment,
    &XLSWorksheet::SetDefaultColFontName,
    &XLSWorksheet::SetDefaultColFontSize,
    &XLSWorksheet::SetDefaultColBold,
    &XLSWorksheet::SetDefaultColItalic,
    &XLSWorksheet::SetDefaultColUnderline,
    &XLSWorksheet::SetDefaultColWrap,
};

// Forwards one format property other than the number-format ones; a property the record-level
// sheet does not take is dropped.
void ForwardFormat(XLSWorksheet* sheet, const FormatSetters& set, uint32_t a, uint32_t b, int32_t property,
                   const void* value) {
    // A null value is ignored and does not reset the property; clearing bold takes a pointer to a
    // zero byte.
    if (!value) return;
    // The type behind value depends on the property, so it is read only inside the case that knows
    // it. A colour is read as 32 unsigned bits, a code as 32 signed bits and a flag as a single
    // byte; the caller must pass storage of that kind.
    const auto color = [value] { return *static_cast<const uint32_t*>(value); };
    const auto code = [value] { return *static_cast<const int32_t*>(value); };
    const auto flag = [value] { return *static_cast<const uint8_t*>(value) != 0; };
    switch (property) {
        case CellFormat::AttrBackgroundColor: (sheet->*set.background)(a, b, color()); break;
        case CellFormat::AttrTextColor: (sheet->*set.textColor)(a, b, color()); break;
        case CellFormat::AttrTopBorderStyle: (sheet->*set.top)(a, b, code()); break;
        case CellFormat::AttrBottomBorderStyle: (sheet->*set.bottom)(a, b, code()); break;
        case CellFormat::AttrLeftBorderStyle: (sheet->*set.left)(a, b, code()); break;
        case CellFormat::AttrRightBorderStyle: (sheet->*set.right)(a, b, code()); break;
        // Alignments are translated to the record's own codes by XLSInfo, while border styles are
        // passed on as they are.
        case CellFormat::AttrVAlign: (sheet->*set.vertical)(a, b, XLSInfo::GetVAlignIndex(code())); break;
        case CellFormat::AttrHAlign: (sheet->*set.horizontal)(a, b, XLSInfo::GetHAlignIndex(code())); break;
        case CellFormat::AttrFontName: (sheet->*set.fontName)(a, b, static_cast<const String*>(value)); break;
        // The size arrives as a whole number and is only widened here, 11 becoming 11.0. Reading
        // it as a double would run past the caller's 32-bit value.
        case CellFormat::AttrFontSize: (sheet->*set.fontSize)(a, b, static_cast<double>(code())); break;
        case CellFormat::AttrBold: (sheet->*set.bold)(a, b, flag()); break;
        case CellFormat::AttrItalic: (sheet->*set.italic)(a, b, flag()); break;
        // The model's underline style is the engine's code: 1 is a single line.
        case CellFormat::AttrUnderlineStyle: (sheet->*set.underline)(a, b, code()); break;
        case CellFormat::AttrWrap: (sheet->*set.wrap)(a, b, flag()); break;
        default: break;
    }
}

// Relies on the number-format attributes being numbered without a gap between these two; an
// attribute added between them is treated as one of them.
bool IsNumberFormatProperty(int32_t property) {
    return property >= CellFormat::AttrDisplayType && property <= CellFormat::AttrShowPercentageSymbol;
}

}  // namespace

// For a number-format property the value is not used. The record needs one complete format, built
// from decimals, separators, symbol and the rest together, so it is worked out again from the
// format the model holds, which must already include the change.
void LowLevelXLSWorksheet::SetCellFormat(uint32_t column, uint32_t row, int32_t property, const void* value) {
    if (!m_pXLSWorksheet) return;
    if (IsNumberFormatProperty(property)) SetCellNumberFormat(column, row);
    else ForwardFormat(m_pXLSWorksheet.get(), kCellSetters, column, row, property, value);
}

void LowLevelXLSWorksheet::SetDefaultRowFormat(uint32_t firstRow, uint32_t count, int32_t property, const void* value) {
    if (!m_pXLSWorksheet) return;
    // A number format is set row by row, because each row's default format in the model may
    // differ; other properties are handed over for the whole range in one call.
    if (IsNumberFormatProperty(property)) SetDefaultRowsNumberFormat(firstRow, count);
    else ForwardFormat(m_pXLSWorksheet.get(), kRowSetters, firstRow, count, property, value);
}

void LowLevelXLSWorksheet::SetDefaultColFormat(uint32_t firstColumn, uint32_t count, int32_t property,
                                               const void* value) {
    if (!m_pXLSWorksheet) return;
    // The same split as for rows: number formats column by column, the rest as a range.
    if (IsNumberFormatProperty(property)) SetDefaultColsNumberFormat(firstColumn, count);
    else ForwardFormat(m_pXLSWorksheet.get(), kColSetters, firstColumn, count, property, value);
}

// --- number formats ----------------------------------------------------------------------------

uint32_t LowLevelXLSWorksheet::GetCellFormatNumberFormat(CellFormat* format, ObjectRef* custom) {
    // A result of 0 with custom left empty is what ForwardNumberFormat takes as the general
    // format, so a missing format ends up there.
    if (!format) return 0;
    // A negative number of decimals counts as 0; cast directly, -1 would ask for over four billion
    // places.
    const uint32_t decimals = static_cast<uint32_t>(std::max(0, format->GetDecimalPlaces()));
    namespace SBH = SpreadsheetBaseHelper;
    switch (format->GetDisplayType()) {
        case CellFormat::DisplayTypeNumber:
            return SBH::GetNumberNumberFormat(decimals, format->GetThousandSeparator(), format->GetRedNegatives(),
                                              format->GetShowNegativeSymbol(), format->GetBracketNegatives(), custom);
        case CellFormat::DisplayTypeCurrency: {
            // The side of the symbol is handed back through this argument; it stays in front
            // unless GetCurrencyString changes it.
            bool symbolBefore = true;
            String* symbol = format->GetCurrencyString(&symbolBefore);
            return SBH::GetCurrencyNumberFormat(decimals, format->GetThousandSeparator(), format->GetRedNegatives(),
                                                format->GetShowNegativeSymbol(), format->GetBracketNegatives(), symbol,
                                                symbolBefore, custom);
        }
        case CellFormat::DisplayTypePercentage:
            return SBH::GetPercentageNumberFormat(decimals, format->GetShowPercentageSymbol(), custom);
        case CellFormat::DisplayTypeDate: return SBH::GetDateNumberFormat(format->GetDateFormatType(), custom);
        case CellFormat::DisplayTypeTime: return SBH::GetTimeNumberFormat(format->GetTimeFormatType(), custom);
        case CellFormat::DisplayTypeDateTime:
            return SBH::GetDateTimeNumberFormat(format->GetDateFormatType(), format->GetTimeFormatType(), custom);
        case CellFormat::DisplayTypeText: return SBH::GetTextNumberFormat();
        case CellFormat::DisplayTypeEngineering: return SBH::GetEngineeringNumberFormat(decimals, custom);
        // Display types not listed leave custom untouched and so also end as general.
        default: return 0;
    }
}

namespace {

// A predefined index, else a custom string, else the general format: one of the three setters.
template <typename Predefined, typename Custom, typename General>
void ForwardNumberFormat(CellFormat* format, Predefined predefined, Custom custom, General general) {
    // Holds the custom string for as long as the setter below works with it.
    ObjectRef holder;
    const uint32_t index = LowLevelXLSWorksheet::GetCellFormatNumberFormat(format, &holder);
    // The index is tested first, so a custom string counts only when the index is 0. For the same
    // reason index 0 never reaches the predefined setter; it means custom or general.
    if (index != 0) predefined(index);
    else if (String* text = holder.Str()) custom(text);
    else general();
}

}  // namespace

void LowLevelXLSWorksheet::SetCellNumberFormat(uint32_t column, uint32_t row) {
    Worksheet* sheet = GetWorksheet();
    XLSWorksheet* target = m_pXLSWorksheet.get();
    if (!target || !sheet) return;
    ForwardNumberFormat(
        sheet->GetCellFormat(column, row),
        [&](uint32_t index) { target->SetCellPredefinedNumberFormat(column, row, index); },
        [&](const String* text) { target->SetCellCustomNumberFormat(column, row, text); },
        [&] { target->SetCellGeneralNumberFormat(column, row); });
}

// Takes the row's default format, not that of any cell in it; cells with a format of their own are
// not visited.
void LowLevelXLSWorksheet::SetDefaultRowNumberFormat(uint32_t row) {
    Worksheet* sheet = GetWorksheet();
    XLSWorksheet* target = m_pXLSWorksheet.get();
    if (!target || !sheet) return;
    ForwardNumberFormat(
        sheet->GetRowDefaultFormat(row),
        [&](uint32_t index) { target->SetDefaultRowPredefinedNumberFormat(row, index); },
        [&](const String* text) { target->SetDefaultRowCustomNumberFormat(row, text); },
        [&] { target->SetDefaultRowGeneralNumberFormat(row); });
}

// The column counterpart, built on the column's default format.
void LowLevelXLSWorksheet::SetDefaultColNumberFormat(uint32_t column) {
    Worksheet* sheet = GetWorksheet();
    XLSWorksheet* target = m_pXLSWorksheet.get();
    if (!target || !sheet) return;
    ForwardNumberFormat(
        sheet->GetColDefaultFormat(column),
        [&](uint32_t index) { target->SetDefaultColPredefinedNumberFormat(column, index); },
        [&](const String* text) { target->SetDefaultColCustomNumberFormat(column, text); },
        [&] { target->SetDefaultColGeneralNumberFormat(column); });
}

void LowLevelXLSWorksheet::SetDefaultRowsNumberFormat(uint32_t firstRow, uint32_t count) {
    if (!m_pXLSWorksheet) return;
    // Cut to the rows of the binary grid, so a count meant for a larger sheet neither runs past
    // the records nor loops needlessly.
    const uint32_t end = LastOf(firstRow, count, XLSReaderWriter::kMaxXLSRows);
    for (uint32_t row = firstRow; row < end; ++row) SetDefaultRowNumberFormat(row);
}

void LowLevelXLSWorksheet::SetDefaultColsNumberFormat(uint32_t firstColumn, uint32_t count) {
    if (!m_pXLSWorksheet) return;
    // The same cut with the grid's column limit.
    const uint32_t end = LastOf(firstColumn, count, XLSReaderWriter::kMaxXLSCols);
    for (uint32_t column = firstColumn; column < end; ++column) SetDefaultColNumberFormat(column);
}

// --- LowLevelXLSCell ---------------------------------------------------------------------------

LowLevelXLSCell::LowLevelXLSCell(LowLevelWorksheet* lowLevelWorksheet) : LowLevelCell(lowLevelWorksheet) {}

// Keeps hold of the XLSInfo together with the index, so the text can be fetched later without
// going through the worksheet.
LowLevelXLSCell::LowLevelXLSCell(LowLevelWorksheet* lowLevelWorksheet, XLSInfo* context, int32_t sstIndex)
    : LowLevelCell(lowLevelWorksheet), m_iSSTIndex(sstIndex), m_pXLSInfo(context) {}

Ref<LowLevelCell> LowLevelXLSCell::copy() {
    // The copy takes over the pending index and fetches the text for itself. Copied after the text
    // was read, it has no entry left to fetch, so the text has to be copied by other means.
    return make<LowLevelXLSCell>(GetLowLevelWorksheet(), m_pXLSInfo.get(), m_iSSTIndex);
}

// Hands out the cell's text once: the index is given up after the read, so the caller has to keep
// the string. A negative index means there is nothing to fetch.
Ref<String> LowLevelXLSCell::GetTextValue() {
    if (m_iSSTIndex < 0) return nullptr;
    XLSInfo* context = m_pXLSInfo.get();
    if (!context) {
        // A cell made without its own XLSInfo uses that of the workbook its worksheet belongs to.
        auto* sheet = cast<LowLevelXLSWorksheet>(GetLowLevelWorksheet());
        context = sheet ? sheet->GetXLSInfo() : nullptr;
    }
    // Leaves before the index is cleared, so a later call can still succeed once an XLSInfo is
    // there.
    if (!context) return nullptr;
    Ref<String> text = XLSReaderWriter::ReadUnicodeStringFromSST(context, static_cast<uint32_t>(m_iSSTIndex));
    // Cleared whatever the read returned, so an entry that gives no text is not tried again.
    m_iSSTIndex = kNoSSTEntry;
    // The table is no longer needed by this cell.
    m_pXLSInfo = nullptr;
    return text;
}

}  // namespace tsr
