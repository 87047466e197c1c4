#include "engine/spreadsheet/grammar/ReferenceCellCreators.h"

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "engine/spreadsheet/grammar/ConstantCellCreators.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"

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

namespace {

// Letters, then digits only, the letters no longer than a column's (A0, AB01, TAX2023): the shape
// of a cell reference, which no name may take; a formula written so is no formula.
bool hasReferenceShape(std::u16string_view name) {
    size_t letters = 0;
    while (letters < name.size() &&
           ((name[letters] >= u'A' && name[letters] <= u'Z') || (name[letters] >= u'a' && name[letters] <= u'z')))
        ++letters;
    if (letters == 0 || letters > 3 || letters == name.size()) return false;
    for (size_t i = letters; i < name.size(); ++i)
        if (name[i] < u'0' || name[i] > u'9') return false;
    return true;
}

}  // namespace

Ref<Object> DefinedNameCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                  BNFCreateObjectCookie* cookie) {
    if (!result) return nullptr;
    BNFResult* nameResult = result->GetNodeName() == u"SHEET_DEFINED_NAME" ? result->GetLastSubResult() : result;
    if (!nameResult || hasReferenceShape(nameResult->GetResultView(text))) return nullptr;
    Worksheet* sheet = SpreadsheetBNFCreateObjectCookie::WorksheetOf(cookie);
    if (result->GetNodeName() != u"SHEET_DEFINED_NAME")
        return make<DefinedNameCell>(sheet, String::create(result->GetResultView(text)).get());
    Ref<String> sheetName = SheetNameOf(result, text);
    BNFResult* name = result->GetLastSubResult();
    if (!name) return nullptr;
    Workbook* book = sheet ? sheet->GetWorkbook() : nullptr;
    Worksheet* nameSheet = book ? book->FindWorksheetByName(sheetName.get()) : nullptr;
    return make<DefinedNameCell>(sheet, String::create(name->GetResultView(text)).get(), nameSheet, true);
}

}  // namespace tsr
