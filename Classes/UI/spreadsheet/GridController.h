#pragma once
// The spreadsheet editor's one entry for formats and cell blocks over the selected cells: it holds
// the workbook being edited and the sheet on screen, and turns each request about a region into
// the worksheet's cell, range, rows or columns form, chosen by the region's shape.
//
// Before any call a region is cut to the worksheet: the grid offers rows and columns past the
// used area, so a selection can reach beyond the sheet's limits; a negative extent counts as 0,
// and a region with nothing left on the sheet changes nothing and reads as with no worksheet.
#include <cstdint>

#include "Classes/UI/spreadsheet/GridRegion.h"
#include "platform/foundation/Object.h"

namespace tsr {

class Data;
class MutableData;
class MutableString;
class Workbook;
class Worksheet;

// What a change made through the controller did, for the view that shows the sheet: a look
// (formats, borders, fonts) or the cells themselves (values, blocks copied, moved, emptied,
// inserted or deleted, merges), or the sizes of rows and columns.
enum class GridChangeKind { Look, Cells, Sizes };

// Hears each change made through the controller once, after it is made: the region the change was
// asked for (cut to the sheet where the controller cut it) and its kind.
class GridChangeWatcher {
public:
    virtual void gridDidChange(const GridRegion& region, GridChangeKind kind) = 0;

protected:
    ~GridChangeWatcher() = default;
};

class GridController : public Object {
public:
    GridController() = default;
    ~GridController() override;  // dealloc

    // The workbook is not owned. Giving one always shows its first sheet.
    Workbook* workbook() const { return m_mWorkbook; }
    void setWorkbook(Workbook* workbook);
    // Makes the sheet at the index current; no sheet there leaves none current.
    void SetWorksheetIndex(uint32_t index);

    Worksheet* currentWorksheet() const { return m_currentWorksheet.get(); }
    void setCurrentWorksheet(Worksheet* worksheet);
    uint32_t currentWorksheetIndex() const { return m_currentWorksheetIndex; }
    // Stores the number only.
    void setCurrentWorksheetIndex(uint32_t index) { m_currentWorksheetIndex = index; }
    // Held weakly: a watcher that is gone hears nothing, whichever of the two goes first.
    template <typename W>
    void setChangeWatcher(W* watcher) {
        m_watcherObject = WeakRef<Object>(watcher);
        m_changeWatcher = watcher;
    }
    Workbook* mWorkbook() const { return m_mWorkbook; }
    // Stores the reference only.
    void setMWorkbook(Workbook* workbook) { m_mWorkbook = workbook; }

    // Readers answer true when every covered cell agrees (the value is then in the out location);
    // false for a mixed selection, the first cell's value in the out location.
    bool GetCellBoldAtRegionBold(GridRegion region, bool* value);
    void SetCellBoldAtRegionBold(GridRegion region, bool value);
    bool GetCellItalicAtRegionItalic(GridRegion region, bool* value);
    void SetCellItalicAtRegionItalic(GridRegion region, bool value);
    bool GetCellBackgroundColorAtRegionColor(GridRegion region, uint32_t* value);
    void SetCellBackgroundColorAtRegionColor(GridRegion region, uint32_t value);
    bool GetCellTextColorAtRegionColor(GridRegion region, uint32_t* value);
    void SetCellTextColorAtRegionColor(GridRegion region, uint32_t value);
    // Cell types as the dialogs number them: 0 General, 1 Number, 2 Currency, 3 Date, 4 Time,
    // 5 Date/Time, 6 Percentage, 7 Text; -2 for a display type outside the table.
    bool GetCellTypeAtRegionType(GridRegion region, int32_t* type);
    void SetCellTypeAtRegionType(GridRegion region, int32_t type);

    bool GetCellThousandSeparatorAtRegionValue(GridRegion region, bool* value);
    void SetCellThousandSeparatorAtRegionValue(GridRegion region, bool value);
    bool GetCellDecimalPlacesAtRegionValue(GridRegion region, int32_t* value);
    void SetCellDecimalPlacesAtRegionValue(GridRegion region, int32_t value);
    bool GetDateFormatTypeAtRegionValue(GridRegion region, int32_t* value);
    void SetDateFormatTypeAtRegionValue(GridRegion region, int32_t value);
    bool GetTimeFormatTypeAtRegionValue(GridRegion region, int32_t* value);
    void SetTimeFormatTypeAtRegionValue(GridRegion region, int32_t value);

    bool GetCellRedNegativesAtRegionValue(GridRegion region, bool* value);
    void SetCellRedNegativesAtRegionValue(GridRegion region, bool value);
    bool GetCellShowNegativeSymbolAtRegionValue(GridRegion region, bool* value);
    void SetCellShowNegativeSymbolAtRegionValue(GridRegion region, bool value);
    bool GetCellBracketNegativesAtRegionValue(GridRegion region, bool* value);
    void SetCellBracketNegativesAtRegionValue(GridRegion region, bool value);
    bool GetCellPrefixCurrencyAtRegionValue(GridRegion region, bool* value);
    void SetCellPrefixCurrencyAtRegionValue(GridRegion region, bool value);

    // Whether the region's top-left cell starts a merged block; always determinate.
    bool GetCellsMergedAtRegionValue(GridRegion region, bool* value);
    void SetCellsMergedAtRegionValue(GridRegion region, bool value);
    bool GetCellsWrapAtRegionValue(GridRegion region, bool* value);
    void SetCellsWrapAtRegionValue(GridRegion region, bool value);
    // The symbol of the currency code; a code without one leaves the caller's character.
    bool GetCellCurrencySymbolAtRegionValue(GridRegion region, char16_t* symbol);
    void SetCellCurrencySymbolAtRegionValue(GridRegion region, char16_t symbol);

    // Cell blocks (GridController_Blocks.cpp).
    void CopyCellsAtRegionExToForWorksheet(GridRegion source, GridRegion destination, Worksheet* sourceSheet);
    void CopyCellsAtRegionTo(GridRegion source, GridRegion destination);
    void MoveCellsAtRegionToColRow(GridRegion region, int32_t column, int32_t row);
    void EmptyCellsAtRegion(GridRegion region);
    void DeleteCellsAtRegion(GridRegion region);
    void InsertCellsAtRegion(GridRegion region);

    bool GetCellHAlignAtRegionValue(GridRegion region, int32_t* value);
    void SetCellHAlignAtRegionValue(GridRegion region, int32_t value);
    bool GetCellVAlignAtRegionValue(GridRegion region, int32_t* value);
    void SetCellVAlignAtRegionValue(GridRegion region, int32_t value);

    void SetRowHeightsAtRegion(GridRegion region, uint32_t height);
    void SetColWidthsAtRegion(GridRegion region, uint32_t width);

    // Border readers give the style of the first addressed edge; they cannot tell a mixed one.
    void GetLeftBorderStyleAtRegion(GridRegion region, int32_t* style);
    void SetLeftBorderStyleAtRegion(GridRegion region, uint32_t style);
    void GetRightBorderStyleAtRegion(GridRegion region, int32_t* style);
    void SetRightBorderStyleAtRegion(GridRegion region, uint32_t style);
    void GetTopBorderStyleAtRegion(GridRegion region, int32_t* style);
    void SetTopBorderStyleAtRegion(GridRegion region, uint32_t style);
    void GetBottomBorderStyleAtRegion(GridRegion region, int32_t* style);
    void SetBottomBorderStyleAtRegion(GridRegion region, uint32_t style);
    // Clears the region's inner edges, then draws its frame.
    void SetOutlineBorderStyleAtRegion(GridRegion region, uint32_t style);
    void GetOutlineBorderStyleAtRegion(GridRegion region, int32_t* style);
    void GetAllBorderStyleAtRegion(GridRegion region, int32_t* style);
    void SetAllBorderStyleAtRegion(GridRegion region, uint32_t style);
    void SetNoneBorderStyleAtRegion(GridRegion region);

    static Ref<String> GetDefaultFontName();
    // Appends the name to the caller's string; an empty answer becomes the default font name.
    bool GetFontNameAtRegion(GridRegion region, MutableString* name);
    void SetFontNameAtRegion(GridRegion region, const String* name);
    bool GetFontSizeAtRegion(GridRegion region, int32_t* size);
    void SetFontSizeAtRegion(GridRegion region, int32_t size);
    // The worksheet's clipboard data of the region, or null.
    Ref<MutableData> clipboardDataForRegion(GridRegion region);
    // The block clipboardDataForRegion writes: the worksheet (null when there is none) and the
    // left column, top row, columns and rows it is asked for.
    struct ClipboardBlock {
        Worksheet* sheet = nullptr;
        uint32_t leftCol = 0, topRow = 0, cols = 0, rows = 0;
    };
    ClipboardBlock clipboardBlockForRegion(GridRegion region);
    void SetClipboardDataForRegion(GridRegion region, const Data* data, bool keepSource);

    // Whether the sheet-cell data, which may come from another workbook or process, reads whole
    // and fits the sheet when pasted at the region's top-left cell; read in a sheet of its own
    // that keeps none of the cells, so that the current one is not touched
    // (GridController_Clipboard.cpp).
    bool ClipboardDataPastesAtRegion(GridRegion region, const Data* data);

private:
    void tell(const GridRegion& region, GridChangeKind kind) {
        if (Ref<Object> alive = m_watcherObject.lock(); alive && m_changeWatcher)
            m_changeWatcher->gridDidChange(region, kind);
    }

    WeakRef<Object> m_watcherObject;
    GridChangeWatcher* m_changeWatcher = nullptr;  // alive while m_watcherObject is
    Workbook* m_mWorkbook = nullptr;  // not owned
    Ref<Worksheet> m_currentWorksheet;
    uint32_t m_currentWorksheetIndex = 0;
};

}  // namespace tsr
