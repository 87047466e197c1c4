/*
 * Reads and writes one formatting property at a time over a selected region, and merges or
 * unmerges a block of cells. Each property has a constant table of eight worksheet member
 * functions; a public method passes its table to one shared reader or writer, which cuts a copy of
 * the region to the sheet and calls the form that fits its shape. Setters then report the change
 * to the watcher through tell. Cell types and currency symbols are also translated between the
 * dialogs' values and the worksheet's. All of this works on the current sheet, so a workbook or
 * sheet has to be set first for a call to have any effect on cells.
 */
#include "Classes/UI/spreadsheet/GridController.h"

#include "Classes/UI/spreadsheet/GridController_Shape.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr {

namespace GridControllerShape {

namespace {

// One direction of the cut. An extent of 0 keeps its start, which must then lie on the sheet
// (the cell form of a one-cell region, and the unused direction of whole rows or columns).
bool cutSpanToSheet(int32_t* start, int32_t* extent, uint32_t limit) {
    // A negative extent is treated like 0 and stored back as 0, so later casts to unsigned cannot
    // turn it into a huge count. With a limit of 100, start 99 passes and start 100 fails.
    if (*extent <= 0) {
        *extent = 0;
        return *start >= 0 && uint32_t(*start) < limit;
    }
    // The sum is taken in 64 bits, because a start and an extent near the top of int32_t would
    // overflow in 32. Example with limit 100: start -2 and extent 5 give first -2 and end 3, which
    // become start 0 and extent 3; start 98 and extent 5 give end 103, cut to 100, so extent 2.
    int64_t first = *start, end = int64_t(*start) + *extent;
    if (first < 0) first = 0;
    if (end > int64_t(limit)) end = limit;
    // Nothing of the span is on the sheet, as with start -5 and extent 3 (end -2, first 0). Start
    // and extent keep the caller's values here, so they must not be used after a false answer.
    if (end <= first) return false;
    *start = int32_t(first);
    *extent = int32_t(end - first);
    return true;
}

}  // namespace

// Changes the region in place and answers true only if both directions still touch the sheet.
// After true, row and col are at least 0 and below the limits and the extents are at least 0,
// which is what makes the uint32_t casts in the callers hold.
bool CutToWorksheet(GridRegion* region) {
    // Both directions are cut even when the first fails, so that the region stays consistent.
    const bool rows = cutSpanToSheet(&region->row, &region->rowExtent, Worksheet::GetMaxRows());
    // Kept in its own variable: writing both calls in one && expression would skip this one
    // whenever the rows fail.
    const bool cols = cutSpanToSheet(&region->col, &region->colExtent, Worksheet::GetMaxCols());
    return rows && cols;
}

}  // namespace GridControllerShape

namespace {

using GridControllerShape::Shape;

// The four reading and four writing forms of one formatting property of the worksheet.
template <typename V>
struct GridFormatForms {
    // Single-cell forms take the column first, then the row.
    V (Worksheet::*getCell)(uint32_t, uint32_t);
    // Takes left column, top row, last column and last row, so the third and fourth arguments are
    // positions and not counts. The result says whether the covered cells agree, and the value
    // comes back through the pointer.
    bool (Worksheet::*getRange)(uint32_t, uint32_t, uint32_t, uint32_t, V*);
    // Takes the first row and the number of rows. It has the same type as the columns form below,
    // so exchanging the two in a table still compiles and reads the wrong direction.
    bool (Worksheet::*getRows)(uint32_t, uint32_t, V*);
    bool (Worksheet::*getCols)(uint32_t, uint32_t, V*);
    // The writers repeat the readers' argument order: column and row for a cell, corners for a
    // range, first and count for rows or columns.
    void (Worksheet::*setCell)(uint32_t, uint32_t, V);
    void (Worksheet::*setRange)(uint32_t, uint32_t, uint32_t, uint32_t, V);
    void (Worksheet::*setRows)(uint32_t, uint32_t, V);
    void (Worksheet::*setCols)(uint32_t, uint32_t, V);
};

// The reader of the shape rule. With no worksheet (or nothing of the region on it) the cell form
// answers the zero value and the other forms answer mixed and leave the location alone.
template <typename V>
bool readGridFormat(Worksheet* sheet, GridRegion region, const GridFormatForms<V>& forms, V* value) {
    // Taken before the cut, because the answer for a missing sheet depends on the shape the caller
    // asked about.
    const Shape shape = GridControllerShape::ShapeOf(region);
    if (!sheet || !GridControllerShape::CutToWorksheet(&region)) {
        // The location is not written in this case, so a caller that uses the value after false
        // must have set it beforehand.
        if (shape != Shape::Cell) return false;
        *value = V{};
        return true;
    }
    // The shape is worked out again, since the cut may have changed the extents.
    switch (GridControllerShape::ShapeOf(region)) {
        case Shape::Rows: return (sheet->*forms.getRows)(uint32_t(region.row), uint32_t(region.rowExtent), value);
        case Shape::Cols: return (sheet->*forms.getCols)(uint32_t(region.col), uint32_t(region.colExtent), value);
        case Shape::Range:
            return (sheet->*forms.getRange)(uint32_t(region.col), uint32_t(region.row),
                                            GridControllerShape::LastCol(region), GridControllerShape::LastRow(region),
                                            value);
        // A single cell cannot disagree with itself, so this form is always determinate.
        case Shape::Cell: *value = (sheet->*forms.getCell)(uint32_t(region.col), uint32_t(region.row)); return true;
    }
    // Reached only by a shape outside the four cases above.
    return false;
}

// The region comes by value, so the cut stays inside this function and the caller still holds the
// region it was given. With no sheet, or nothing left on it, the call ends without a write and
// without any sign to the caller.
template <typename V>
void writeGridFormat(Worksheet* sheet, GridRegion region, const GridFormatForms<V>& forms, V value) {
    if (!sheet || !GridControllerShape::CutToWorksheet(&region)) return;
    // Exactly one worksheet call is made per write. Rows and columns go through their own forms,
    // and the extent in the other direction is not looked at.
    switch (GridControllerShape::ShapeOf(region)) {
        case Shape::Rows: (sheet->*forms.setRows)(uint32_t(region.row), uint32_t(region.rowExtent), value); break;
        case Shape::Cols: (sheet->*forms.setCols)(uint32_t(region.col), uint32_t(region.colExtent), value); break;
        case Shape::Range:
            (sheet->*forms.setRange)(uint32_t(region.col), uint32_t(region.row), GridControllerShape::LastCol(region),
                                     GridControllerShape::LastRow(region), value);
            break;
        case Shape::Cell: (sheet->*forms.setCell)(uint32_t(region.col), uint32_t(region.row), value); break;
    }
}

// Each attribute's eight forms on the worksheet: the cell, range, rows and columns readers, then
// the writers.
constexpr GridFormatForms<bool> kGridBoldForms{
    &Worksheet::GetCellBold, &Worksheet::GetRangeBold, &Worksheet::GetRowsBold, &Worksheet::GetColsBold,
    &Worksheet::SetCellBold, &Worksheet::SetRangeBold, &Worksheet::SetRowsBold, &Worksheet::SetColsBold};
constexpr GridFormatForms<bool> kGridItalicForms{
    &Worksheet::GetCellItalic, &Worksheet::GetRangeItalic, &Worksheet::GetRowsItalic, &Worksheet::GetColsItalic,
    &Worksheet::SetCellItalic, &Worksheet::SetRangeItalic, &Worksheet::SetRowsItalic, &Worksheet::SetColsItalic};
// Colours travel as uint32_t from the public methods to the worksheet with no conversion in
// between. V has to match the worksheet's signatures exactly, or the table does not compile.
constexpr GridFormatForms<uint32_t> kGridBackgroundColorForms{
    &Worksheet::GetCellBackgroundColor, &Worksheet::GetRangeBackgroundColor, &Worksheet::GetRowsBackgroundColor,
    &Worksheet::GetColsBackgroundColor, &Worksheet::SetCellBackgroundColor,  &Worksheet::SetRangeBackgroundColor,
    &Worksheet::SetRowsBackgroundColor, &Worksheet::SetColsBackgroundColor};
constexpr GridFormatForms<uint32_t> kGridTextColorForms{&Worksheet::GetCellTextColor, &Worksheet::GetRangeTextColor,
                                                        &Worksheet::GetRowsTextColor, &Worksheet::GetColsTextColor,
                                                        &Worksheet::SetCellTextColor, &Worksheet::SetRangeTextColor,
                                                        &Worksheet::SetRowsTextColor, &Worksheet::SetColsTextColor};
constexpr GridFormatForms<bool> kGridThousandSeparatorForms{
    &Worksheet::GetCellThousandSeparator, &Worksheet::GetRangeThousandSeparator, &Worksheet::GetRowsThousandSeparator,
    &Worksheet::GetColsThousandSeparator, &Worksheet::SetCellThousandSeparator,  &Worksheet::SetRangeThousandSeparator,
    &Worksheet::SetRowsThousandSeparator, &Worksheet::SetColsThousandSeparator};
constexpr GridFormatForms<int32_t> kGridDecimalPlacesForms{
    &Worksheet::GetCellDecimalPlaces, &Worksheet::GetRangeDecimalPlaces, &Worksheet::GetRowsDecimalPlaces,
    &Worksheet::GetColsDecimalPlaces, &Worksheet::SetCellDecimalPlaces,  &Worksheet::SetRangeDecimalPlaces,
    &Worksheet::SetRowsDecimalPlaces, &Worksheet::SetColsDecimalPlaces};
constexpr GridFormatForms<int32_t> kGridDateFormatTypeForms{
    &Worksheet::GetCellDateFormatType, &Worksheet::GetRangeDateFormatType, &Worksheet::GetRowsDateFormatType,
    &Worksheet::GetColsDateFormatType, &Worksheet::SetCellDateFormatType,  &Worksheet::SetRangeDateFormatType,
    &Worksheet::SetRowsDateFormatType, &Worksheet::SetColsDateFormatType};
constexpr GridFormatForms<int32_t> kGridTimeFormatTypeForms{
    &Worksheet::GetCellTimeFormatType, &Worksheet::GetRangeTimeFormatType, &Worksheet::GetRowsTimeFormatType,
    &Worksheet::GetColsTimeFormatType, &Worksheet::SetCellTimeFormatType,  &Worksheet::SetRangeTimeFormatType,
    &Worksheet::SetRowsTimeFormatType, &Worksheet::SetColsTimeFormatType};
constexpr GridFormatForms<bool> kGridRedNegativesForms{
    &Worksheet::GetCellRedNegatives, &Worksheet::GetRangeRedNegatives, &Worksheet::GetRowsRedNegatives,
    &Worksheet::GetColsRedNegatives, &Worksheet::SetCellRedNegatives,  &Worksheet::SetRangeRedNegatives,
    &Worksheet::SetRowsRedNegatives, &Worksheet::SetColsRedNegatives};
constexpr GridFormatForms<bool> kGridShowNegativeSymbolForms{
    &Worksheet::GetCellShowNegativeSymbol, &Worksheet::GetRangeShowNegativeSymbol,
    &Worksheet::GetRowsShowNegativeSymbol, &Worksheet::GetColsShowNegativeSymbol,
    &Worksheet::SetCellShowNegativeSymbol, &Worksheet::SetRangeShowNegativeSymbol,
    &Worksheet::SetRowsShowNegativeSymbol, &Worksheet::SetColsShowNegativeSymbol};
constexpr GridFormatForms<bool> kGridBracketNegativesForms{
    &Worksheet::GetCellBracketNegatives, &Worksheet::GetRangeBracketNegatives, &Worksheet::GetRowsBracketNegatives,
    &Worksheet::GetColsBracketNegatives, &Worksheet::SetCellBracketNegatives,  &Worksheet::SetRangeBracketNegatives,
    &Worksheet::SetRowsBracketNegatives, &Worksheet::SetColsBracketNegatives};
constexpr GridFormatForms<bool> kGridPrefixCurrencyForms{
    &Worksheet::GetCellPrefixCurrency, &Worksheet::GetRangePrefixCurrency, &Worksheet::GetRowsPrefixCurrency,
    &Worksheet::GetColsPrefixCurrency, &Worksheet::SetCellPrefixCurrency,  &Worksheet::SetRangePrefixCurrency,
    &Worksheet::SetRowsPrefixCurrency, &Worksheet::SetColsPrefixCurrency};
constexpr GridFormatForms<bool> kGridWrapForms{
    &Worksheet::GetCellWrap, &Worksheet::GetRangeWrap, &Worksheet::GetRowsWrap, &Worksheet::GetColsWrap,
    &Worksheet::SetCellWrap, &Worksheet::SetRangeWrap, &Worksheet::SetRowsWrap, &Worksheet::SetColsWrap};
constexpr GridFormatForms<int32_t> kGridHAlignForms{
    &Worksheet::GetCellHAlign, &Worksheet::GetRangeHAlign, &Worksheet::GetRowsHAlign, &Worksheet::GetColsHAlign,
    &Worksheet::SetCellHAlign, &Worksheet::SetRangeHAlign, &Worksheet::SetRowsHAlign, &Worksheet::SetColsHAlign};
constexpr GridFormatForms<int32_t> kGridVAlignForms{
    &Worksheet::GetCellVAlign, &Worksheet::GetRangeVAlign, &Worksheet::GetRowsVAlign, &Worksheet::GetColsVAlign,
    &Worksheet::SetCellVAlign, &Worksheet::SetRangeVAlign, &Worksheet::SetRowsVAlign, &Worksheet::SetColsVAlign};
constexpr GridFormatForms<int32_t> kGridFontSizeForms{&Worksheet::GetCellFontSize, &Worksheet::GetRangeFontSize,
                                                      &Worksheet::GetRowsFontSize, &Worksheet::GetColsFontSize,
                                                      &Worksheet::SetCellFontSize, &Worksheet::SetRangeFontSize,
                                                      &Worksheet::SetRowsFontSize, &Worksheet::SetColsFontSize};
// Holds the worksheet's own display types. The public cell type methods translate on the way in
// and out, so dialog numbers must not be passed through this table directly.
constexpr GridFormatForms<int32_t> kGridDisplayTypeForms{
    &Worksheet::GetCellDisplayType, &Worksheet::GetRangeDisplayType, &Worksheet::GetRowsDisplayType,
    &Worksheet::GetColsDisplayType, &Worksheet::SetCellDisplayType,  &Worksheet::SetRangeDisplayType,
    &Worksheet::SetRowsDisplayType, &Worksheet::SetColsDisplayType};
// Holds numeric currency codes; the public methods deal in symbols and convert on both sides.
constexpr GridFormatForms<uint32_t> kGridCurrencyCodeForms{
    &Worksheet::GetCellCurrencyCode, &Worksheet::GetRangeCurrencyCode, &Worksheet::GetRowsCurrencyCode,
    &Worksheet::GetColsCurrencyCode, &Worksheet::SetCellCurrencyCode,  &Worksheet::SetRangeCurrencyCode,
    &Worksheet::SetRowsCurrencyCode, &Worksheet::SetColsCurrencyCode};

// Display types of the worksheet (0 General, 1 Number, 2 Currency, 3 Percentage, 4 Date, 5 Time,
// 6 Date/Time, 7 Text) as the dialogs number cell types.
constexpr int32_t kCellTypeOfDisplayType[8] = {0, 1, 2, 6, 3, 4, 5, 7};
// The inverse of the table above, and the two must be changed together. Percentage is display type
// 3 and cell type 6: entry 3 above is 6, and entry 6 here is 3. Date goes the other way round,
// display type 4 to cell type 3 and back.
constexpr int32_t kDisplayTypeOfCellType[8] = {0, 1, 2, 4, 5, 6, 3, 7};

}  // namespace

// Lets go of the sheet reference first, then forgets the workbook pointer. The workbook itself is
// not deleted, since the controller does not own it.
GridController::~GridController() {
    setCurrentWorksheet(nullptr);
    setMWorkbook(nullptr);
}

// The workbook must be stored before the index is set, because SetWorksheetIndex looks the sheet
// up in m_mWorkbook. A null workbook leaves index 0 and no current sheet.
void GridController::setWorkbook(Workbook* workbook) {
    setMWorkbook(workbook);
    SetWorksheetIndex(0);
}

// The index is stored even when no sheet is found, so currentWorksheetIndex can name a position
// for which currentWorksheet is null.
void GridController::SetWorksheetIndex(uint32_t index) {
    m_currentWorksheetIndex = index;
    setCurrentWorksheet(m_mWorkbook ? m_mWorkbook->FindWorksheetByIndex(index) : nullptr);
}

// Replaces the held reference and nothing more: m_currentWorksheetIndex keeps its old number, so a
// caller that needs both in step uses SetWorksheetIndex.
void GridController::setCurrentWorksheet(Worksheet* worksheet) { m_currentWorksheet = Ref<Worksheet>(worksheet); }

// The pattern of the plain readers below: the current sheet, the property's table and the caller's
// location go to readGridFormat, and its answer is returned unchanged.
bool GridController::GetCellBoldAtRegionBold(GridRegion region, bool* value) {
    return readGridFormat(currentWorksheet(), region, kGridBoldForms, value);
}

// The pattern of the plain setters below: write first, then tell, so that a watcher reading back
// sees the new value. The region told is the one the caller gave, because the writer cut only its
// own copy, and the call to tell does not depend on whether a cell was written.
void GridController::SetCellBoldAtRegionBold(GridRegion region, bool value) {
    writeGridFormat(currentWorksheet(), region, kGridBoldForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellItalicAtRegionItalic(GridRegion region, bool* value) {
    return readGridFormat(currentWorksheet(), region, kGridItalicForms, value);
}

void GridController::SetCellItalicAtRegionItalic(GridRegion region, bool value) {
    writeGridFormat(currentWorksheet(), region, kGridItalicForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellBackgroundColorAtRegionColor(GridRegion region, uint32_t* value) {
    return readGridFormat(currentWorksheet(), region, kGridBackgroundColorForms, value);
}

void GridController::SetCellBackgroundColorAtRegionColor(GridRegion region, uint32_t value) {
    writeGridFormat(currentWorksheet(), region, kGridBackgroundColorForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellTextColorAtRegionColor(GridRegion region, uint32_t* value) {
    return readGridFormat(currentWorksheet(), region, kGridTextColorForms, value);
}

void GridController::SetCellTextColorAtRegionColor(GridRegion region, uint32_t value) {
    writeGridFormat(currentWorksheet(), region, kGridTextColorForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellThousandSeparatorAtRegionValue(GridRegion region, bool* value) {
    return readGridFormat(currentWorksheet(), region, kGridThousandSeparatorForms, value);
}

void GridController::SetCellThousandSeparatorAtRegionValue(GridRegion region, bool value) {
    writeGridFormat(currentWorksheet(), region, kGridThousandSeparatorForms, value);
    tell(region, GridChangeKind::Look);
}

// The count passes through as stored by the worksheet; no range is applied here or in the setter.
bool GridController::GetCellDecimalPlacesAtRegionValue(GridRegion region, int32_t* value) {
    return readGridFormat(currentWorksheet(), region, kGridDecimalPlacesForms, value);
}

void GridController::SetCellDecimalPlacesAtRegionValue(GridRegion region, int32_t value) {
    writeGridFormat(currentWorksheet(), region, kGridDecimalPlacesForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetDateFormatTypeAtRegionValue(GridRegion region, int32_t* value) {
    return readGridFormat(currentWorksheet(), region, kGridDateFormatTypeForms, value);
}

void GridController::SetDateFormatTypeAtRegionValue(GridRegion region, int32_t value) {
    writeGridFormat(currentWorksheet(), region, kGridDateFormatTypeForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetTimeFormatTypeAtRegionValue(GridRegion region, int32_t* value) {
    return readGridFormat(currentWorksheet(), region, kGridTimeFormatTypeForms, value);
}

void GridController::SetTimeFormatTypeAtRegionValue(GridRegion region, int32_t value) {
    writeGridFormat(currentWorksheet(), region, kGridTimeFormatTypeForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellRedNegativesAtRegionValue(GridRegion region, bool* value) {
    return readGridFormat(currentWorksheet(), region, kGridRedNegativesForms, value);
}

void GridController::SetCellRedNegativesAtRegionValue(GridRegion region, bool value) {
    writeGridFormat(currentWorksheet(), region, kGridRedNegativesForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellShowNegativeSymbolAtRegionValue(GridRegion region, bool* value) {
    return readGridFormat(currentWorksheet(), region, kGridShowNegativeSymbolForms, value);
}

void GridController::SetCellShowNegativeSymbolAtRegionValue(GridRegion region, bool value) {
    writeGridFormat(currentWorksheet(), region, kGridShowNegativeSymbolForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellBracketNegativesAtRegionValue(GridRegion region, bool* value) {
    return readGridFormat(currentWorksheet(), region, kGridBracketNegativesForms, value);
}

void GridController::SetCellBracketNegativesAtRegionValue(GridRegion region, bool value) {
    writeGridFormat(currentWorksheet(), region, kGridBracketNegativesForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellPrefixCurrencyAtRegionValue(GridRegion region, bool* value) {
    return readGridFormat(currentWorksheet(), region, kGridPrefixCurrencyForms, value);
}

void GridController::SetCellPrefixCurrencyAtRegionValue(GridRegion region, bool value) {
    writeGridFormat(currentWorksheet(), region, kGridPrefixCurrencyForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellsWrapAtRegionValue(GridRegion region, bool* value) {
    return readGridFormat(currentWorksheet(), region, kGridWrapForms, value);
}

void GridController::SetCellsWrapAtRegionValue(GridRegion region, bool value) {
    writeGridFormat(currentWorksheet(), region, kGridWrapForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellHAlignAtRegionValue(GridRegion region, int32_t* value) {
    return readGridFormat(currentWorksheet(), region, kGridHAlignForms, value);
}

void GridController::SetCellHAlignAtRegionValue(GridRegion region, int32_t value) {
    writeGridFormat(currentWorksheet(), region, kGridHAlignForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellVAlignAtRegionValue(GridRegion region, int32_t* value) {
    return readGridFormat(currentWorksheet(), region, kGridVAlignForms, value);
}

void GridController::SetCellVAlignAtRegionValue(GridRegion region, int32_t value) {
    writeGridFormat(currentWorksheet(), region, kGridVAlignForms, value);
    tell(region, GridChangeKind::Look);
}

bool GridController::GetFontSizeAtRegion(GridRegion region, int32_t* value) {
    return readGridFormat(currentWorksheet(), region, kGridFontSizeForms, value);
}

void GridController::SetFontSizeAtRegion(GridRegion region, int32_t value) {
    writeGridFormat(currentWorksheet(), region, kGridFontSizeForms, value);
    tell(region, GridChangeKind::Look);
}

// Reads the worksheet's display type and translates it. Display type 5 (Time) gives cell type 4,
// while 8 or -1 gives -2. The translated type is written for a mixed selection too.
bool GridController::GetCellTypeAtRegionType(GridRegion region, int32_t* type) {
    // The starting 0 counts: when the reader leaves the location alone, as with no sheet and a
    // range, the caller gets type 0, General, together with false.
    int32_t displayType = 0;
    const bool determinate = readGridFormat(currentWorksheet(), region, kGridDisplayTypeForms, &displayType);
    *type = displayType >= 0 && displayType < 8 ? kCellTypeOfDisplayType[displayType] : -2;
    return determinate;
}

void GridController::SetCellTypeAtRegionType(GridRegion region, int32_t type) {
    // The bounds are checked before indexing the eight entries. Type 3 (Date) becomes display type
    // 4; a type outside 0 to 7, such as the -2 the reader can return, is passed on as -2.
    const int32_t displayType = type >= 0 && type < 8 ? kDisplayTypeOfCellType[type] : -2;
    writeGridFormat(currentWorksheet(), region, kGridDisplayTypeForms, displayType);
    tell(region, GridChangeKind::Look);
}

// Unlike the plain readers this one can leave the caller's character unset even when it returns
// true, so the caller should initialise it.
bool GridController::GetCellCurrencySymbolAtRegionValue(GridRegion region, char16_t* symbol) {
    // Code 0 is also what remains when nothing could be read, so a region without a sheet shows
    // the dollar sign.
    uint32_t code = 0;
    const bool determinate = readGridFormat(currentWorksheet(), region, kGridCurrencyCodeForms, &code);
    switch (code) {
        // 0 and 1002 share the dollar sign, so the two codes cannot be told apart from the symbol
        // alone.
        case 0:
        case 1002: *symbol = u'$'; break;
        case 1000: *symbol = u'\u20AC'; break;
        case 1001: *symbol = u'\u00A3'; break;
        case 1003: *symbol = u'\u00A5'; break;
        default: break;
    }
    return determinate;
}

// The symbol is turned into a currency code once, before the write, so the whole region gets the
// same code.
void GridController::SetCellCurrencySymbolAtRegionValue(GridRegion region, char16_t symbol) {
    writeGridFormat(currentWorksheet(), region, kGridCurrencyCodeForms,
                    CellFormat::CurrencySymbolToCurrencyCode(symbol));
    tell(region, GridChangeKind::Look);
}

bool GridController::GetCellsMergedAtRegionValue(GridRegion region, bool* value) {
    *value = false;
    // With no sheet or a region wholly off it, the answer is a determinate false, set by the line
    // above.
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !GridControllerShape::CutToWorksheet(&region)) return true;
    // Both counts start at 0, which stands for no merge. Either one being nonzero is enough, so a
    // block that spans in one direction only still counts as merged.
    int32_t mergeCols = 0, mergeRows = 0;
    sheet->GetCellMergeInfo(uint32_t(region.col), uint32_t(region.row), false, nullptr, &mergeCols, &mergeRows, nullptr,
                            nullptr);
    *value = mergeCols != 0 || mergeRows != 0;
    // Only the top-left cell was asked, so the answer cannot be mixed.
    return true;
}

void GridController::SetCellsMergedAtRegionValue(GridRegion region, bool value) {
    Worksheet* sheet = currentWorksheet();
    // Whole rows and columns are turned away before the cut, and these early returns skip the
    // watcher as well.
    if (!sheet || region.rowSelected || region.colSelected || !GridControllerShape::CutToWorksheet(&region)) return;
    if (value) {
        // The worksheet refuses a block of one cell; a negative extent, cut to 0, is such a block.
        if (region.colExtent < 1 || region.rowExtent < 1) return;
        // The worksheet takes the number of further columns and rows beyond the first cell, not
        // the size: a block 3 columns wide and 2 rows high is passed as 2 and 1.
        sheet->MergeCells(uint32_t(region.col), uint32_t(region.row), uint32_t(region.colExtent - 1),
                          uint32_t(region.rowExtent - 1));
    } else {
        // Unmerging needs only the top-left cell; the region's extents play no part.
        sheet->UnMergeCell(uint32_t(region.col), uint32_t(region.row));
    }
    // The cut was made on this method's own parameter, so the watcher gets the region as cut to
    // the sheet. The kind is Cells, not Look, since merging changes the blocks themselves.
    tell(region, GridChangeKind::Cells);
}

}  // namespace tsr
