#include "engine/spreadsheet/grammar/ReferenceCellCreators.h"

#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "engine/spreadsheet/grammar/ConstantCellCreators.h"

namespace tsr {

namespace {

// A corner's column and row as indices, read from the matched text without making strings: a
// sheet of formulas makes one corner for each reference it parses.
struct Corner {
    bool columnFixed = false;
    bool rowFixed = false;
    int64_t column = -1;
    int64_t row = -1;
};

Corner ReadCorner(BNFResult* localRef, const String* text) {
    Corner corner;
    if (!localRef) return corner;
    corner.column = WorkbookHelper::ColumnIndexOfLetters(
        BNFHelper::GetRefRowOrColText(localRef->GetSubResult(0), text, &corner.columnFixed));
    corner.row = WorkbookHelper::RowIndexOfDigits(
        BNFHelper::GetRefRowOrColText(localRef->GetLastSubResult(), text, &corner.rowFixed));
    return corner;
}

Ref<Object> MakeReference(const String* text, BNFResult* localRef, Worksheet* worksheet, const String* sheetName) {
    const Corner c = ReadCorner(localRef, text);
    return WorkbookHelper::CreateCellReferenceAt(worksheet, sheetName, c.columnFixed, c.column, c.rowFixed, c.row);
}

// A LOCAL_AREA match: two cells, two columns or two rows. Whole columns take every row and whole
// rows every column, fixed, so that nothing moves them off the sheet's edges.
Ref<Object> MakeRange(const String* text, BNFResult* localArea, Worksheet* worksheet, const String* sheetName) {
    BNFResult* area = localArea ? localArea->GetSubResult(0) : nullptr;
    if (!area) return nullptr;
    const std::u16string_view kind = area->GetNodeName();
    Corner a, b;
    if (kind == u"COLUMN_AREA") {
        a.column = WorkbookHelper::ColumnIndexOfLetters(
            BNFHelper::GetRefRowOrColText(area->GetSubResult(0), text, &a.columnFixed));
        b.column = WorkbookHelper::ColumnIndexOfLetters(
            BNFHelper::GetRefRowOrColText(area->GetLastSubResult(), text, &b.columnFixed));
        a.row = 0;
        b.row = CellRefBase::kMaxRows - 1;
        a.rowFixed = b.rowFixed = true;
    } else if (kind == u"ROW_AREA") {
        a.row =
            WorkbookHelper::RowIndexOfDigits(BNFHelper::GetRefRowOrColText(area->GetSubResult(0), text, &a.rowFixed));
        b.row = WorkbookHelper::RowIndexOfDigits(
            BNFHelper::GetRefRowOrColText(area->GetLastSubResult(), text, &b.rowFixed));
        a.column = 0;
        b.column = CellRefBase::kMaxColumns - 1;
        a.columnFixed = b.columnFixed = true;
    } else {
        a = ReadCorner(area->GetSubResult(0), text);
        b = ReadCorner(area->GetLastSubResult(), text);
    }
    return WorkbookHelper::CreateCellRangeAt(worksheet, sheetName, a.columnFixed, a.column, a.rowFixed, a.row,
                                             b.columnFixed, b.column, b.rowFixed, b.row);
}

Ref<String> SheetNameOf(BNFResult* result, const String* text) {
    BNFResult* name = result ? result->GetSubResult(0) : nullptr;
    return name ? BNFHelper::GetWorksheetName(name, text) : String::create(std::u16string());
}

}  // namespace

Ref<Object> RefCellCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    return MakeReference(text, result, SpreadsheetBNFCreateObjectCookie::WorksheetOf(cookie), nullptr);
}

Ref<Object> AreaCellCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    return MakeRange(text, result, SpreadsheetBNFCreateObjectCookie::WorksheetOf(cookie), nullptr);
}

Ref<Object> ExternalRefCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                  BNFCreateObjectCookie* cookie) {
    if (!result) return nullptr;
    Ref<String> name = SheetNameOf(result, text);
    return MakeReference(text, result->GetLastSubResult(), SpreadsheetBNFCreateObjectCookie::WorksheetOf(cookie), name);
}

Ref<Object> ExternalAreaCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                   BNFCreateObjectCookie* cookie) {
    if (!result) return nullptr;
    Ref<String> name = SheetNameOf(result, text);
    return MakeRange(text, result->GetLastSubResult(), SpreadsheetBNFCreateObjectCookie::WorksheetOf(cookie), name);
}

}  // namespace tsr
