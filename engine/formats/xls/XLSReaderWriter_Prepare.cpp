// The pass over a workbook before it is written as a binary workbook: the shared strings with a
// mark on each text cell, the styles behind the XF records, the flags for functions stored under
// names, and the clean-up of the marks after the save.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/formats/xls/XLSCellInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "platform/foundation/Null.h"

namespace tsr {
namespace XLSReaderWriter {

namespace {

// Functions the file stores under "_xlfn." names.
constexpr std::u16string_view kNamedFunctions[] = {u"AVERAGEIF",
                                                   u"AVERAGEIFS",
                                                   u"COUNTIFS",
                                                   u"SUMIFS",
                                                   u"IFERROR",
                                                   u"BAHTTEXT",
                                                   u"CUBEKPIMEMBER",
                                                   u"CUBEMEMBER",
                                                   u"CUBEMEMBERPROPERTY",
                                                   u"CUBERANKEDMEMBER",
                                                   u"CUBESET",
                                                   u"CUBESETCOUNT",
                                                   u"CUBEVALUE",
                                                   u"BASE",
                                                   u"DECIMAL",
                                                   u"XOR",
                                                   u"XLOOKUP",
                                                   u"XMATCH"};

// Functions the file stores as add-in names.
constexpr std::u16string_view kExternalNamedFunctions[] = {
    u"ACCRINT",    u"ACCRINTM",    u"AMORDEGRC",   u"AMORLINC",  u"BESSELI", u"BESSELJ",   u"BESSELK",
    u"BESSELY",    u"BIN2DEC",     u"BIN2HEX",     u"BIN2OCT",   u"COMPLEX", u"CONVERT",   u"COUPDAYBS",
    u"COUPDAYS",   u"COUPDAYSNC",  u"COUPNCD",     u"COUPNUM",   u"COUPPCD", u"CUMIPMT",   u"CUMPRINC",
    u"DEC2BIN",    u"DEC2HEX",     u"DEC2OCT",     u"DELTA",     u"DISC",    u"DOLLARDE",  u"DOLLARFR",
    u"DURATION",   u"EDATE",       u"EFFECT",      u"EOMONTH",   u"ERF",     u"ERFC",      u"FACTDOUBLE",
    u"FVSCHEDULE", u"GCD",         u"GESTEP",      u"HEX2BIN",   u"HEX2DEC", u"HEX2OCT",   u"IMABS",
    u"IMAGINARY",  u"IMARGUMENT",  u"IMCONJUGATE", u"IMCOS",     u"IMDIV",   u"IMEXP",     u"IMLN",
    u"IMLOG10",    u"IMLOG2",      u"IMPOWER",     u"IMPRODUCT", u"IMREAL",  u"IMSIN",     u"IMSQRT",
    u"IMSUB",      u"IMSUM",       u"INTRATE",     u"ISEVEN",    u"ISODD",   u"LCM",       u"MDURATION",
    u"MROUND",     u"MULTINOMIAL", u"NETWORKDAYS", u"NOMINAL",   u"OCT2BIN", u"OCT2DEC",   u"OCT2HEX",
    u"ODDFPRICE",  u"ODDFYIELD",   u"ODDLPRICE",   u"ODDLYIELD", u"PRICE",   u"PRICEDISC", u"PRICEMAT",
    u"QUOTIENT",   u"RANDBETWEEN", u"RECEIVED",    u"SERIESSUM", u"SQRTPI",  u"TBILLEQ",   u"TBILLPRICE",
    u"TBILLYIELD", u"WEEKNUM",     u"WORKDAY",     u"XIRR",      u"XNPV",    u"YEARFRAC",  u"YIELD",
    u"YIELDDISC",  u"YIELDMAT"};

// Looks up each function number's handler, upper-cases a copy of its name and compares it with the
// whole set, stopping at the first hit. Only the letters a to z are folded, which suffices because
// the sets hold plain capitals. Numbers without a handler or a name are passed over.
template <size_t N>
bool AnyInSet(const int32_t* functions, uint32_t count, const std::u16string_view (&set)[N]) {
    // A null list answers false whatever the count says. The data pointer of an empty vector may
    // be null, so a workbook without functions can end here.
    if (!functions) return false;
    for (uint32_t i = 0; i < count; ++i) {
        FunctionHandler* handler = FunctionHandler::FindFunctionHandler(functions[i]);
        if (!handler || !handler->GetName()) continue;
        std::u16string name = handler->GetName()->u16();
        for (char16_t& unit : name)
            if (unit >= u'a' && unit <= u'z') unit = char16_t(unit - u'a' + u'A');
        // The whole name has to be equal: "sumifs" becomes "SUMIFS" and is found, while "SUMIF"
        // matches no entry.
        if (std::find(std::begin(set), std::end(set), std::u16string_view(name)) != std::end(set)) return true;
    }
    return false;
}

// Walks the rows in order and each row from left to right, calling visit(cell, column, row), with
// the column before the row. The caller sets the row bound; columns are not bounded here, so a
// visitor that must stay inside the format's width checks that itself. The visitor cannot end the
// walk early.
template <typename Visit>
void ForEachStoredCell(Worksheet* worksheet, uint32_t rows, Visit visit) {
    for (uint32_t r = 0; r < rows; ++r) {
        Ref<MutableArray> row = worksheet->GetRow(r);
        if (!row) continue;
        for (uint32_t c = 0; c < row->count(); ++c) {
            Object* slot = row->objectAtIndex(c);
            // An empty place is either a null pointer or the shared Null object, and both are
            // skipped. The cast is unchecked, so anything else in a row must be a Cell.
            if (slot && slot != Null::null()) visit(static_cast<Cell*>(slot), c, r);
        }
    }
}

std::string SheetLabel(Worksheet* worksheet) {
    Ref<String> name = worksheet->GetName();
    return name ? "\"" + name->toUTF8() + "\"" : "without a name";
}

}  // namespace

// Returns null when the workbook fits, otherwise a message about the first sheet that does not.
// Within a sheet, rows are reported before columns and columns before long texts. Nothing in the
// workbook is marked, so a refusal here leaves no clean-up to do.
Ref<String> CheckWorkbookFitsXLS(Workbook* workbook) {
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        if (!worksheet) continue;
        bool beyondRows = false;
        bool beyondColumns = false;
        const uint32_t rows = worksheet->GetStoredRowCount_();
        // A cell too far down ends the search, but one too far right does not: a later row may
        // still be out of range, and that is the message that takes precedence.
        for (uint32_t r = 0; r < rows && !beyondRows; ++r) {
            Ref<MutableArray> row = worksheet->GetRow(r);
            if (!row) continue;
            // Row indexes start at 0, so index 65536 is the first row outside. From there on any
            // cell is too many and the search starts at column 0; in the rows above, only columns
            // from index 256, just past IV, need looking at.
            const uint32_t from = r >= kMaxXLSRows ? 0 : kMaxXLSCols;
            for (uint32_t c = from; c < row->count(); ++c) {
                Object* slot = row->objectAtIndex(c);
                if (!slot || slot == Null::null()) continue;
                (r >= kMaxXLSRows ? beyondRows : beyondColumns) = true;
                break;
            }
        }
        if (beyondRows)
            return String::fromUTF8("Sheet " + SheetLabel(worksheet) +
                                    " has cells below row 65536, the last row a binary workbook can hold.");
        if (beyondColumns)
            return String::fromUTF8("Sheet " + SheetLabel(worksheet) +
                                    " has cells right of column IV, the last column a binary workbook can hold.");
        // A longer text would be cut on saving: refused instead, so that no text is lost unsaid.
        Ref<String> tooLong;
        // The walk runs on after a hit, so the tooLong test makes the remaining visits return at
        // once and keeps the first cell found as the one named. Only cells whose own type is text
        // are measured.
        ForEachStoredCell(worksheet, rows, [&](Cell* cell, uint32_t column, uint32_t row) {
            if (tooLong || cell->GetCellType() != CellBase::CellTypeText) return;
            String* text = cell->GetTextValue();
            // The limit itself is allowed: 32,767 characters pass and 32,768 are refused.
            if (!text || text->length() <= kMaxXLSCellText) return;
            tooLong =
                String::fromUTF8("Sheet " + SheetLabel(worksheet) + " cell " +
                                 SpreadsheetBaseHelper::GetReferenceString(row, column, false, false)->toUTF8() +
                                 " holds " + std::to_string(text->length()) + " characters of text, more than the " +
                                 std::to_string(kMaxXLSCellText) + " a binary workbook cell can hold.");
        });
        if (tooLong) return tooLong;
    }
    return nullptr;
}

// Gives how many column defaults can be written: 10 entries give 10, 300 give 256, and a null
// array gives 0.
uint32_t LimitDefaultColumnFormats(const MutableArray* columnDefaults) {
    if (!columnDefaults) return 0;
    return std::min(columnDefaults->count(), kMaxXLSCols);
}

bool AnyNamedFunctions(const int32_t* functions, uint32_t count) { return AnyInSet(functions, count, kNamedFunctions); }

bool AnyExternalNamedFunctions(const int32_t* functions, uint32_t count) {
    return AnyInSet(functions, count, kExternalNamedFunctions);
}

// Adds each non-empty text to the shared strings and leaves its index on the cell as a mark, then
// collects the sheet's styles. The marks stay on the cells after this returns, so
// ParseWorkbookForXLSCleanup has to run once the save is over.
void PreParseWorksheetForXLSOutput(Worksheet* worksheet, XLSInfo* info) {
    if (!worksheet) return;
    Ref<MutableArray> stack = MutableArray::create();
    WorksheetError error;
    // Rows and columns outside the format are left out here as well, so this pass stays in range
    // without relying on CheckWorkbookFitsXLS having been called.
    ForEachStoredCell(worksheet, std::min(worksheet->GetStoredRowCount_(), kMaxXLSRows),
                      [&](Cell* cell, uint32_t column, uint32_t row) {
                          if (column >= kMaxXLSCols) return;
                          const int32_t baseType = cell->GetBaseType(stack.get(), &error);
                          // A cell whose evaluation fails gets no mark, and neither does one whose
                          // text turns out empty.
                          if (!error.HasError() && baseType == CellBase::CellTypeText) {
                              Ref<String> text = cell->newValue(worksheet->GetDefaultFormat(column, row), false,
                                                                stack.get(), row, column, &error);
                              if (!error.HasError() && text && text->length() != 0) {
                                  // A cell of the format holds at most 32,767 characters.
                                  Ref<String> clamped = ClampText(text.get(), kMaxXLSCellText);
                                  auto mark = make<XLSCellInfo>();
                                  mark->m_dwSSTIndex = info->AddSSTEntry(clamped.get());
                                  // The cell's slot holds the mark until the clean-up releases it.
                                  if (auto* old = static_cast<XLSCellInfo*>(cell->GetCookie_())) old->release();
                                  // The cookie is a plain pointer and needs a reference of its
                                  // own. The local one goes at the end of this block, and without
                                  // the extra retain the cell would point at a freed mark.
                                  mark->retain();
                                  cell->SetCookie_(mark.get());
                              }
                          }
                          // One error object serves the whole sheet. Left set, it would make every
                          // later text cell fail the test above and go without a mark.
                          error.ResetError();
                      });
    if (info->m_formats.m_pStyles) worksheet->SetupWorksheetStyles(info->m_formats.m_pStyles.get());
    if (info->m_pUIInfo) info->m_pUIInfo->StepProgress();
}

// Order matters: the style table must exist before the sheets are walked, since each sheet adds
// its styles to it. A table already present is kept.
void PreParseWorkbookForXLSOutput(Workbook* workbook, XLSInfo* info) {
    if (!info->m_formats.m_pStyles) info->m_formats.m_pStyles = make<WorkbookStyles>();
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i)
        PreParseWorksheetForXLSOutput(workbook->FindWorksheetByIndex(i), info);
    uint32_t count = 0;
    std::vector<int32_t> functions = workbook->GetFunctionsUsed(&count);
    // The count is cut to the vector's real size so that the scans below stay inside it: a count
    // of 5 with 3 entries scans 3.
    count = std::min<uint32_t>(count, uint32_t(functions.size()));
    info->m_names.m_bAnyNameFunctions = AnyNamedFunctions(functions.data(), count);
    info->m_names.m_bAnyExternalNameFunctions = AnyExternalNamedFunctions(functions.data(), count);
    // Named styles and the palette come after the loop, when every sheet has already put its
    // styles into the table.
    SetupNamedCellStyles(workbook, info);
    SetupCustomColorPalette(workbook, info);
}

// Only records which sheet is current; no cell is read. A null worksheet is accepted and counts as
// not frozen, and frozen rows or frozen columns alone are enough to set the flag.
void ParseWorksheetForXLSOutput(Worksheet* worksheet, XLSInfo* info, uint32_t sheetIndex) {
    info->m_currentSheet.m_pCurrentWorksheet = worksheet;
    info->m_currentSheet.m_uiCurrentWorksheetIndex = sheetIndex;
    info->m_currentSheet.m_bCurrentWorksheetFrozen =
        worksheet && (worksheet->GetFrozenCols() != 0 || worksheet->GetFrozenRows() != 0);
}

// Undoes what the pre-parse left on the cells. Any cell cookie that is not null is taken to be an
// XLSCellInfo, so no other use of that slot may overlap with a save.
void ParseWorkbookForXLSCleanup(Workbook* workbook, XLSInfo* /*info*/) {
    if (!workbook) return;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        if (!worksheet) continue;
        // Every stored cell, not only those below the counts: a mark must never outlive the save.
        ForEachStoredCell(worksheet, worksheet->GetStoredRowCount_(), [](Cell* cell, uint32_t, uint32_t) {
            if (auto* mark = static_cast<XLSCellInfo*>(cell->GetCookie_())) {
                // The slot is emptied before the release, so the cell never holds a pointer to a
                // freed mark and a second clean-up finds nothing to release twice.
                cell->SetCookie_(nullptr);
                mark->release();
            }
        });
        // The styles the cookies point at go with the context.
        worksheet->ResetFormatCookies();
    }
}

}  // namespace XLSReaderWriter
}  // namespace tsr
