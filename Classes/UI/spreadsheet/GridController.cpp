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
    if (*extent <= 0) {
        *extent = 0;
        return *start >= 0 && uint32_t(*start) < limit;
    }
    int64_t first = *start, end = int64_t(*start) + *extent;
    if (first < 0) first = 0;
    if (end > int64_t(limit)) end = limit;
    if (end <= first) return false;
    *start = int32_t(first);
    *extent = int32_t(end - first);
    return true;
}

}  // namespace

bool CutToWorksheet(GridRegion* region) {
    // Both directions are cut even when the first fails, so that the region stays consistent.
    const bool rows = cutSpanToSheet(&region->row, &region->rowExtent, Worksheet::GetMaxRows());
    const bool cols = cutSpanToSheet(&region->col, &region->colExtent, Worksheet::GetMaxCols());
    return rows && cols;
}

}  // namespace GridControllerShape

namespace {

using GridControllerShape::Shape;

// The four reading and four writing forms of one formatting property of the worksheet.
template <typename V>
struct GridFormatForms {
    V (Worksheet::*getCell)(uint32_t, uint32_t);
    bool (Worksheet::*getRange)(uint32_t, uint32_t, uint32_t, uint32_t, V*);
    bool (Worksheet::*getRows)(uint32_t, uint32_t, V*);
    bool (Worksheet::*getCols)(uint32_t, uint32_t, V*);
    void (Worksheet::*setCell)(uint32_t, uint32_t, V);
    void (Worksheet::*setRange)(uint32_t, uint32_t, uint32_t, uint32_t, V);
    void (Worksheet::*setRows)(uint32_t, uint32_t, V);
    void (Worksheet::*setCols)(uint32_t, uint32_t, V);
};

#define TSR_GRID_FORMS(Type, Word)                                                                                   \
    GridFormatForms<Type> {                                                                                          \
        &Worksheet::GetCell##Word, &Worksheet::GetRange##Word, &Worksheet::GetRows##Word, &Worksheet::GetCols##Word, \
            &Worksheet::SetCell##Word, &Worksheet::SetRange##Word, &Worksheet::SetRows##Word,                        \
            &Worksheet::SetCols##Word                                                                                \
    }

// The reader of the shape rule. With no worksheet (or nothing of the region on it) the cell form
// answers the zero value and the other forms answer mixed and leave the location alone.
template <typename V>
bool readGridFormat(Worksheet* sheet, GridRegion region, const GridFormatForms<V>& forms, V* value) {
    const Shape shape = GridControllerShape::ShapeOf(region);
    if (!sheet || !GridControllerShape::CutToWorksheet(&region)) {
        if (shape != Shape::Cell) return false;
        *value = V{};
        return true;
    }
    switch (GridControllerShape::ShapeOf(region)) {
        case Shape::Rows: return (sheet->*forms.getRows)(uint32_t(region.row), uint32_t(region.rowExtent), value);
        case Shape::Cols: return (sheet->*forms.getCols)(uint32_t(region.col), uint32_t(region.colExtent), value);
        case Shape::Range:
            return (sheet->*forms.getRange)(uint32_t(region.col), uint32_t(region.row),
                                            GridControllerShape::LastCol(region), GridControllerShape::LastRow(region),
                                            value);
        case Shape::Cell: *value = (sheet->*forms.getCell)(uint32_t(region.col), uint32_t(region.row)); return true;
    }
    return false;
}

template <typename V>
void writeGridFormat(Worksheet* sheet, GridRegion region, const GridFormatForms<V>& forms, V value) {
    if (!sheet || !GridControllerShape::CutToWorksheet(&region)) return;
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

// Display types of the worksheet (0 General, 1 Number, 2 Currency, 3 Percentage, 4 Date, 5 Time,
// 6 Date/Time, 7 Text) as the dialogs number cell types.
constexpr int32_t kCellTypeOfDisplayType[8] = {0, 1, 2, 6, 3, 4, 5, 7};
constexpr int32_t kDisplayTypeOfCellType[8] = {0, 1, 2, 4, 5, 6, 3, 7};

}  // namespace

GridController::~GridController() {
    setCurrentWorksheet(nullptr);
    setMWorkbook(nullptr);
}

void GridController::setWorkbook(Workbook* workbook) {
    setMWorkbook(workbook);
    SetWorksheetIndex(0);
}

void GridController::SetWorksheetIndex(uint32_t index) {
    m_currentWorksheetIndex = index;
    setCurrentWorksheet(m_mWorkbook ? m_mWorkbook->FindWorksheetByIndex(index) : nullptr);
}

void GridController::setCurrentWorksheet(Worksheet* worksheet) { m_currentWorksheet = Ref<Worksheet>(worksheet); }

#define TSR_GRID_ATTRIBUTE(Getter, Setter, Type, Word)                                        \
    bool GridController::Getter(GridRegion region, Type* value) {                             \
        return readGridFormat(currentWorksheet(), region, TSR_GRID_FORMS(Type, Word), value); \
    }                                                                                         \
    void GridController::Setter(GridRegion region, Type value) {                              \
        writeGridFormat(currentWorksheet(), region, TSR_GRID_FORMS(Type, Word), value);       \
    }

// clang-format off
TSR_GRID_ATTRIBUTE(GetCellBoldAtRegionBold, SetCellBoldAtRegionBold, bool, Bold)
TSR_GRID_ATTRIBUTE(GetCellItalicAtRegionItalic, SetCellItalicAtRegionItalic, bool, Italic)
TSR_GRID_ATTRIBUTE(GetCellBackgroundColorAtRegionColor, SetCellBackgroundColorAtRegionColor, uint32_t, BackgroundColor)
TSR_GRID_ATTRIBUTE(GetCellTextColorAtRegionColor, SetCellTextColorAtRegionColor, uint32_t, TextColor)
TSR_GRID_ATTRIBUTE(GetCellThousandSeparatorAtRegionValue, SetCellThousandSeparatorAtRegionValue, bool, ThousandSeparator)
TSR_GRID_ATTRIBUTE(GetCellDecimalPlacesAtRegionValue, SetCellDecimalPlacesAtRegionValue, int32_t, DecimalPlaces)
TSR_GRID_ATTRIBUTE(GetDateFormatTypeAtRegionValue, SetDateFormatTypeAtRegionValue, int32_t, DateFormatType)
TSR_GRID_ATTRIBUTE(GetTimeFormatTypeAtRegionValue, SetTimeFormatTypeAtRegionValue, int32_t, TimeFormatType)
TSR_GRID_ATTRIBUTE(GetCellRedNegativesAtRegionValue, SetCellRedNegativesAtRegionValue, bool, RedNegatives)
TSR_GRID_ATTRIBUTE(GetCellShowNegativeSymbolAtRegionValue, SetCellShowNegativeSymbolAtRegionValue, bool, ShowNegativeSymbol)
TSR_GRID_ATTRIBUTE(GetCellBracketNegativesAtRegionValue, SetCellBracketNegativesAtRegionValue, bool, BracketNegatives)
TSR_GRID_ATTRIBUTE(GetCellPrefixCurrencyAtRegionValue, SetCellPrefixCurrencyAtRegionValue, bool, PrefixCurrency)
TSR_GRID_ATTRIBUTE(GetCellsWrapAtRegionValue, SetCellsWrapAtRegionValue, bool, Wrap)
TSR_GRID_ATTRIBUTE(GetCellHAlignAtRegionValue, SetCellHAlignAtRegionValue, int32_t, HAlign)
TSR_GRID_ATTRIBUTE(GetCellVAlignAtRegionValue, SetCellVAlignAtRegionValue, int32_t, VAlign)
TSR_GRID_ATTRIBUTE(GetFontSizeAtRegion, SetFontSizeAtRegion, int32_t, FontSize)
// clang-format on

bool GridController::GetCellTypeAtRegionType(GridRegion region, int32_t* type) {
    int32_t displayType = 0;
    const bool determinate =
        readGridFormat(currentWorksheet(), region, TSR_GRID_FORMS(int32_t, DisplayType), &displayType);
    *type = displayType >= 0 && displayType < 8 ? kCellTypeOfDisplayType[displayType] : -2;
    return determinate;
}

void GridController::SetCellTypeAtRegionType(GridRegion region, int32_t type) {
    const int32_t displayType = type >= 0 && type < 8 ? kDisplayTypeOfCellType[type] : -2;
    writeGridFormat(currentWorksheet(), region, TSR_GRID_FORMS(int32_t, DisplayType), displayType);
}

bool GridController::GetCellCurrencySymbolAtRegionValue(GridRegion region, char16_t* symbol) {
    uint32_t code = 0;
    const bool determinate = readGridFormat(currentWorksheet(), region, TSR_GRID_FORMS(uint32_t, CurrencyCode), &code);
    switch (code) {
        case 0:
        case 1002: *symbol = u'$'; break;
        case 1000: *symbol = u'\u20AC'; break;
        case 1001: *symbol = u'\u00A3'; break;
        case 1003: *symbol = u'\u00A5'; break;
        default: break;
    }
    return determinate;
}

void GridController::SetCellCurrencySymbolAtRegionValue(GridRegion region, char16_t symbol) {
    writeGridFormat(currentWorksheet(), region, TSR_GRID_FORMS(uint32_t, CurrencyCode),
                    CellFormat::CurrencySymbolToCurrencyCode(symbol));
}

bool GridController::GetCellsMergedAtRegionValue(GridRegion region, bool* value) {
    *value = false;
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !GridControllerShape::CutToWorksheet(&region)) return true;
    int32_t mergeCols = 0, mergeRows = 0;
    sheet->GetCellMergeInfo(uint32_t(region.col), uint32_t(region.row), false, nullptr, &mergeCols, &mergeRows, nullptr,
                            nullptr);
    *value = mergeCols != 0 || mergeRows != 0;
    return true;
}

void GridController::SetCellsMergedAtRegionValue(GridRegion region, bool value) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || region.rowSelected || region.colSelected || !GridControllerShape::CutToWorksheet(&region)) return;
    if (value) {
        // The worksheet refuses a block of one cell; a negative extent, cut to 0, is such a block.
        if (region.colExtent < 1 || region.rowExtent < 1) return;
        sheet->MergeCells(uint32_t(region.col), uint32_t(region.row), uint32_t(region.colExtent - 1),
                          uint32_t(region.rowExtent - 1));
    } else {
        sheet->UnMergeCell(uint32_t(region.col), uint32_t(region.row));
    }
}

}  // namespace tsr
