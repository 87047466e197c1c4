#pragma once
// Undo records of spreadsheet edits: one class per kind of edit, each able to restore the state it
// captured, to apply the edit again, and to describe itself for an undo menu. Most records swap:
// undoing captures the present state, restores the saved one and keeps the captured state, so
// that redoing (which undoes again) reverses it.
//
// Each record answers ApplyUndo() / ApplyRedo(); the workbook's stacks call the base operations
// that take an undo cookie, which lead to these, so a pushed record really is applied.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/UndoAction.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Cell;
class Workbook;
class Worksheet;

// The base of the state an editor hands to an undo or redo; the spreadsheet records take none.
class UndoCookie : public Object {
public:
    UndoCookie() = default;
};

// What every spreadsheet record shares: the cookie-taking operations lead to its own.
class SpreadsheetUndoAction : public UndoAction {
public:
    virtual bool ApplyUndo() = 0;
    virtual bool ApplyRedo() = 0;
    bool ApplyUndo(Object* /*cookie*/) override { return ApplyUndo(); }
    bool ApplyRedo(Object* /*cookie*/) override { return ApplyRedo(); }

protected:
    explicit SpreadsheetUndoAction(const String* description = nullptr) : UndoAction(description) {}
    // The text of a key with every "{0}" replaced by the argument (when given).
    static Ref<String> Describe(const char16_t* key, const String* argument);
};

class UndoCellSetValueAction : public SpreadsheetUndoAction {
public:
    // Keeps the given cell (the one that stood at the position before the edit; null for none).
    UndoCellSetValueAction(Worksheet* worksheet, Cell* cell, uint32_t column, uint32_t row);
    ~UndoCellSetValueAction() override;
    bool ApplyUndo() override;
    bool ApplyRedo() override { return ApplyUndo(); }
    Ref<String> DoGetDescription() const override;

private:
    WeakRef<Worksheet> m_pWorksheet;
    Ref<Cell> m_pCell;
    uint32_t m_uiCol;
    uint32_t m_uiRow;
};

// A sort: the permutation it applied to the range's rows (columns) and what its moves changed on
// the moved cells. Undoing moves every cell back as it is and puts that back; redoing sorts the
// same way again. No cell is copied, only formulas whose references the move shifted.
class UndoSortAction : public SpreadsheetUndoAction {
public:
    UndoSortAction(Worksheet* worksheet, bool byRows, uint32_t firstCol, uint32_t firstRow, uint32_t lastCol,
                   uint32_t lastRow, std::vector<uint32_t> order, std::vector<Worksheet::SortMovedCell> moved);
    bool ApplyUndo() override;
    bool ApplyRedo() override;
    Ref<String> DoGetDescription() const override;

private:
    WeakRef<Worksheet> m_pWorksheet;
    bool m_bByRows;
    uint32_t m_uiFirstCol, m_uiFirstRow, m_uiLastCol, m_uiLastRow;
    std::vector<uint32_t> m_Order;
    std::vector<Worksheet::SortMovedCell> m_Moved;
};

// Records that hold the cells of a block, row by row, the cell objects themselves.
class UndoCellsAction : public SpreadsheetUndoAction {
public:
    ~UndoCellsAction() override;
    void SetupCells(uint32_t column, uint32_t row, uint32_t columns, uint32_t rows, MutableArray* target);
    void ReplaceCells(uint32_t column, uint32_t row, uint32_t columns, uint32_t rows);
    uint32_t GetSavedCellCount() const { return m_pCells->count(); }

protected:
    UndoCellsAction(Worksheet* worksheet, const String* description = nullptr);
    WeakRef<Worksheet> m_pWorksheet;
    Ref<MutableArray> m_pCells;
};

class UndoSetCellsAction : public UndoCellsAction {
public:
    UndoSetCellsAction(Worksheet* worksheet, uint32_t column, uint32_t row, uint32_t columns, uint32_t rows,
                       const String* description);
    bool ApplyUndo() override;
    bool ApplyRedo() override { return ApplyUndo(); }
    Ref<String> DoGetDescription() const override;

private:
    uint32_t m_uiCol, m_uiRow, m_uiCols, m_uiRows;
};

class UndoDeleteCellsAction : public UndoCellsAction {
public:
    UndoDeleteCellsAction(Worksheet* worksheet, uint32_t column, uint32_t row, uint32_t columns, uint32_t rows,
                          int32_t clearCellType);
    bool ApplyUndo() override;
    bool ApplyRedo() override;
    Ref<String> DoGetDescription() const override;

private:
    uint32_t m_uiCol, m_uiRow, m_uiCols, m_uiRows;
    int32_t m_eClearCellType;
};

// Records of whole rows or columns: their cells and their default formats.
class UndoRowsColsAction : public UndoCellsAction {
public:
    void SetupRowColCells();
    void SetupDefaultFormats();

protected:
    UndoRowsColsAction(Worksheet* worksheet, bool rows, uint32_t first, uint32_t count);
    Ref<String> LineDescription(const char16_t* oneRow, const char16_t* rows, const char16_t* oneColumn,
                                const char16_t* columns) const;
    bool m_bRows;
    uint32_t m_uiRowCol;
    uint32_t m_uiLines;
    Ref<MutableArray> m_pDefaultFormats;
};

class UndoDeleteRowsColsAction : public UndoRowsColsAction {
public:
    // Captures the lines before they are deleted.
    UndoDeleteRowsColsAction(Worksheet* worksheet, bool rows, uint32_t first, uint32_t count);
    bool ApplyUndo() override;
    bool ApplyRedo() override;
    Ref<String> DoGetDescription() const override;
};

class UndoInsertRowsColsAction : public UndoRowsColsAction {
public:
    UndoInsertRowsColsAction(Worksheet* worksheet, bool rows, uint32_t first, uint32_t count);
    bool ApplyUndo() override;
    bool ApplyRedo() override;
    Ref<String> DoGetDescription() const override;
};

// One saved value of a format property, in the layout CellFormat's value accessors read and write.
struct FormatCookie {
    alignas(8) unsigned char m_Value[8] = {};
    Ref<MutableString> m_psText;  // the font name
    void* Buffer(int32_t property);
};

class UndoFormatActionBase : public SpreadsheetUndoAction {
public:
    using Cookies = std::vector<std::unique_ptr<FormatCookie>>;
    virtual Cookies SetupFormatCookies() { return {}; }
    // Null for a property outside the format's table.
    std::unique_ptr<FormatCookie> CreateCookie() const;
    virtual void FreeFormatCookies() { m_pFormatCookies.clear(); }

protected:
    UndoFormatActionBase(Worksheet* worksheet, int32_t property);
    WeakRef<Worksheet> m_pWorksheet;
    int32_t m_eFmtPropType;
    Cookies m_pFormatCookies;
};

// The property's effective value at every position of a range. A range of more positions than
// kMaxCookies (a whole sheet holds 2^34) is not captured: its record restores nothing.
class UndoRangeFormatAction : public UndoFormatActionBase {
public:
    static constexpr uint64_t kMaxCookies = uint64_t{1} << 24;
    UndoRangeFormatAction(Worksheet* worksheet, uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2,
                          int32_t property);
    Cookies SetupFormatCookies() override;
    bool ApplyUndo() override;
    bool ApplyRedo() override { return ApplyUndo(); }
    Ref<String> DoGetDescription() const override;

private:
    uint64_t PositionCount() const;
    uint32_t m_uiCol1, m_uiRow1, m_uiCol2, m_uiRow2;
};

class UndoRowColDefaultFormatAction : public UndoFormatActionBase {
public:
    UndoRowColDefaultFormatAction(Worksheet* worksheet, bool rows, uint32_t first, uint32_t count, int32_t property);
    Cookies SetupFormatCookies() override;
    bool ApplyUndo() override;
    bool ApplyRedo() override { return ApplyUndo(); }
    Ref<String> DoGetDescription() const override;

private:
    bool m_bRows;
    uint32_t m_uiRowCol;
    uint32_t m_uiLines;
};

class UndoRowColSizesAction : public SpreadsheetUndoAction {
public:
    UndoRowColSizesAction(Worksheet* worksheet, bool rows, uint32_t first, uint32_t count);
    bool ApplyUndo() override;
    bool ApplyRedo() override { return ApplyUndo(); }
    Ref<String> DoGetDescription() const override;
    void SetupSizes(std::vector<double>& target) const;
    void ReplaceSizes();

private:
    WeakRef<Worksheet> m_pWorksheet;
    bool m_bRow;
    uint32_t m_uiRowCol;
    uint32_t m_uiLines;
    std::vector<double> m_pdSizes;
};

class UndoFreezePaneAction : public SpreadsheetUndoAction {
public:
    explicit UndoFreezePaneAction(Worksheet* worksheet);
    bool ApplyUndo() override;
    bool ApplyRedo() override { return ApplyUndo(); }
    Ref<String> DoGetDescription() const override;

private:
    WeakRef<Worksheet> m_pWorksheet;
    uint32_t m_uiFrozenRows, m_uiFrozenCols, m_uiFrozenRowStart, m_uiFrozenColStart;
};

class UndoWorksheetAction : public SpreadsheetUndoAction {
protected:
    UndoWorksheetAction(Workbook* workbook, Worksheet* worksheet);
    WeakRef<Workbook> m_pWorkbook;
    Ref<Worksheet> m_pWorksheet;
};

class UndoRenameWorksheetAction : public UndoWorksheetAction {
public:
    UndoRenameWorksheetAction(Workbook* workbook, Worksheet* worksheet);
    bool ApplyUndo() override;
    bool ApplyRedo() override { return ApplyUndo(); }
    Ref<String> DoGetDescription() const override;

private:
    Ref<String> m_psOldName;
};

class UndoNewWorksheetAction : public UndoWorksheetAction {
public:
    // The new sheet will be appended: its position is the present count.
    explicit UndoNewWorksheetAction(Workbook* workbook);
    bool ApplyUndo() override;
    bool ApplyRedo() override;
    Ref<String> DoGetDescription() const override;

private:
    uint32_t m_uiWorksheetPosition;
};

class UndoDeleteWorksheetAction : public UndoWorksheetAction {
public:
    UndoDeleteWorksheetAction(Workbook* workbook, uint32_t position);
    bool ApplyUndo() override;
    bool ApplyRedo() override;
    Ref<String> DoGetDescription() const override;

private:
    uint32_t m_uiWorksheetPosition;
};

class UndoMoveWorksheetAction : public UndoWorksheetAction {
public:
    // newPosition is an insertion point counted before the sheet was taken out.
    UndoMoveWorksheetAction(Workbook* workbook, uint32_t oldPosition, uint32_t newPosition);
    bool ApplyUndo() override;
    bool ApplyRedo() override;
    Ref<String> DoGetDescription() const override;

private:
    uint32_t PlaceAfterMove() const;
    uint32_t m_uiOldPosition;
    uint32_t m_uiNewPosition;
};

class UndoDefaultFormatAction : public SpreadsheetUndoAction {
public:
    UndoDefaultFormatAction(Worksheet* worksheet, int32_t property);
    bool ApplyUndo() override { return true; }
    bool ApplyRedo() override { return true; }
    Ref<String> DoGetDescription() const override;

private:
    WeakRef<Worksheet> m_pWorksheet;
    int32_t m_eFmtPropType;
};

}  // namespace tsr
