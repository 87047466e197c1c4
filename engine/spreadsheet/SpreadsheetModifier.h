#pragma once
// The write-back hooks through which workbook edits reach the structures of the file a workbook
// was read from: one modifier per workbook, one low-level sheet per worksheet, one low-level cell
// per cell. The bases do nothing (or break a broad change into per-cell calls); a file format
// derives from them and overrides what it keeps.
//
// Ownership runs from the model down: the workbook owns its modifier, a worksheet its low-level
// sheet, a cell its low-level cell. The links back up are weak, so no cycle forms.
#include <cstdint>

#include "engine/foundation/OfficeDocument.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/String.h"

namespace tsr {

class Cell;
class CellFormat;
class LowLevelWorksheet;
class Workbook;
class Worksheet;

class SpreadsheetModifier : public OfficeDocumentModifier {
public:
    explicit SpreadsheetModifier(Workbook* workbook);

    Workbook* GetWorkbook() const;

    virtual bool Use1904DateSystem();
    // The look the file the workbook came from gave a named cell style (a built-in one found by
    // its number, any other by its name), for a save that writes the style again; null where the
    // file had no such style or its format keeps none (as here).
    virtual Ref<CellFormat> GetNamedCellStyleFormat(const String* name, int32_t builtIn);
    // The name the file the workbook came from gave Normal ("Standard", "Normale" …), which the
    // cells' formats do not carry; null where it had the English one or none (as here).
    virtual Ref<String> GetNormalCellStyleName();
    // A low-level sheet for a new worksheet, or null when the format keeps none.
    virtual Ref<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet* worksheet);
    // The model ignores the answers of these.
    virtual bool DeleteWorksheet(uint32_t index);
    virtual bool MoveWorksheet(uint32_t from, uint32_t to);
    virtual bool SelectWorksheet(uint32_t index);
};

class LowLevelWorksheet : public Object {
public:
    LowLevelWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet);

    SpreadsheetModifier* GetSpreadsheetModifier() const;
    Worksheet* GetWorksheet() const;

    virtual void SetName(const String* name);
    virtual void InsertRows(uint32_t firstRow, uint32_t count);
    virtual void InsertCols(uint32_t firstColumn, uint32_t count);
    virtual void DeleteRows(uint32_t firstRow, uint32_t count);
    virtual void DeleteCols(uint32_t firstColumn, uint32_t count);
    // The cell that now stands at the position, or null.
    virtual void SetCellValue(uint32_t column, uint32_t row, Cell* cell);
    // SetCellFormat for every position of the rectangle, columns outer, rows inner.
    virtual void SetRangeFormat(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                                int32_t property, const void* value);
    virtual void SetCellFormat(uint32_t column, uint32_t row, int32_t property, const void* value);
    // SetCellFormat for every cell the rows hold, then SetDefaultRowFormat.
    virtual void SetRowFormat(uint32_t firstRow, uint32_t count, int32_t property, const void* value);
    virtual void SetDefaultRowFormat(uint32_t firstRow, uint32_t count, int32_t property, const void* value);
    // SetCellFormat for every cell of the columns in the stored rows, then SetDefaultColFormat.
    virtual void SetColFormat(uint32_t firstColumn, uint32_t count, int32_t property, const void* value);
    virtual void SetDefaultColFormat(uint32_t firstColumn, uint32_t count, int32_t property, const void* value);
    virtual void UnfreezePane();
    virtual void FreezePane(uint32_t splitColumn, uint32_t splitRow, uint32_t startColumn, uint32_t startRow);
    virtual void MergeCells(uint32_t column, uint32_t row, uint32_t mergeColumns, uint32_t mergeRows);
    virtual void UnMergeCell(uint32_t column, uint32_t row);

protected:
    // The last column and row of the rectangle that the worksheet holds cells in (the model has
    // made its cells before any write-back, so nothing lies past its extent); false when that
    // leaves nothing. Without a worksheet the rectangle stands as given.
    bool StoredPartOfRange(uint32_t firstColumn, uint32_t firstRow, uint32_t* lastColumn, uint32_t* lastRow) const;

private:
    WeakRef<SpreadsheetModifier> m_pSpreadsheetModifier;
    WeakRef<Worksheet> m_pWorksheet;
};

class LowLevelCell : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    explicit LowLevelCell(LowLevelWorksheet* lowLevelWorksheet);

    LowLevelWorksheet* GetLowLevelWorksheet() const { return m_pLowLevelWorksheet.get(); }
    virtual Ref<LowLevelCell> copy();
    // A text the format supplies on first use, or null.
    virtual Ref<String> GetTextValue();

private:
    WeakRef<LowLevelWorksheet> m_pLowLevelWorksheet;
};

}  // namespace tsr
