#pragma once
// The write-back hooks of a workbook read from (or made for) a binary workbook: the modifier keeps
// the reading context for the workbook's life, and a text cell read from the shared-string table
// fetches its text from it on first use.
//
// Every other hook forwards to a record-level workbook or sheet (XLSDocument.h, XLSWorksheet.h)
// when one is attached. The reader attaches none, so edits live only in the model and a save
// writes the whole workbook from it.
#include <cstdint>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/spreadsheet/SpreadsheetModifier.h"

namespace tsr {

class CellFormat;
class ObjectRef;
class XLSDocument;
class XLSWorksheet;

class XLSSpreadsheetModifier : public SpreadsheetModifier {
public:
    explicit XLSSpreadsheetModifier(Workbook* workbook);
    ~XLSSpreadsheetModifier() override;

    bool Use1904DateSystem() override;
    // From the style XFs of the read, against the first sheet's defaults.
    Ref<CellFormat> GetNamedCellStyleFormat(const String* name, int32_t builtIn) override;
    Ref<String> GetNormalCellStyleName() override;
    Ref<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet* worksheet) override;
    bool DeleteWorksheet(uint32_t index) override;
    bool MoveWorksheet(uint32_t from, uint32_t to) override;
    bool SelectWorksheet(uint32_t index) override;

    Ref<XLSInfo> m_pXLSInfo;
    Ref<XLSDocument> m_pXLSDocument;
};

class LowLevelXLSWorksheet : public LowLevelWorksheet {
public:
    LowLevelXLSWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet);
    ~LowLevelXLSWorksheet() override;

    void SetName(const String* name) override;
    void InsertRows(uint32_t firstRow, uint32_t count) override;
    void InsertCols(uint32_t firstColumn, uint32_t count) override;
    void DeleteRows(uint32_t firstRow, uint32_t count) override;
    void DeleteCols(uint32_t firstColumn, uint32_t count) override;
    void SetCellValue(uint32_t column, uint32_t row, Cell* cell) override;
    void SetCellFormat(uint32_t column, uint32_t row, int32_t property, const void* value) override;
    void SetDefaultRowFormat(uint32_t firstRow, uint32_t count, int32_t property, const void* value) override;
    void SetDefaultColFormat(uint32_t firstColumn, uint32_t count, int32_t property, const void* value) override;
    void UnfreezePane() override;
    void FreezePane(uint32_t splitColumn, uint32_t splitRow, uint32_t startColumn, uint32_t startRow) override;
    void MergeCells(uint32_t column, uint32_t row, uint32_t mergeColumns, uint32_t mergeRows) override;
    void UnMergeCell(uint32_t column, uint32_t row) override;

    void SetCellNumberFormat(uint32_t column, uint32_t row);
    void SetDefaultRowsNumberFormat(uint32_t firstRow, uint32_t count);
    void SetDefaultColsNumberFormat(uint32_t firstColumn, uint32_t count);
    void SetDefaultRowNumberFormat(uint32_t row);
    void SetDefaultColNumberFormat(uint32_t column);
    // A predefined number-format index, or 0 with the custom format string (if any) in custom.
    static uint32_t GetCellFormatNumberFormat(CellFormat* format, ObjectRef* custom);

    // The modifier's reading context, or null when the sheet has no XLS modifier.
    XLSInfo* GetXLSInfo() const;

    Ref<XLSWorksheet> m_pXLSWorksheet;
};

class LowLevelXLSCell : public LowLevelCell {
public:
    // No shared-string entry, or its text has been handed over already. Every other value, 65535
    // included, is an entry of the table.
    static constexpr int32_t kNoSSTEntry = -1;

    explicit LowLevelXLSCell(LowLevelWorksheet* lowLevelWorksheet);
    // A cell of a sheet read from a file has no low-level sheet: it keeps the reading context
    // itself, so the table cannot go away while the cell still needs its text.
    LowLevelXLSCell(LowLevelWorksheet* lowLevelWorksheet, XLSInfo* context, int32_t sstIndex);

    Ref<LowLevelCell> copy() override;
    // The entry's text, read once: afterwards the index is kNoSSTEntry and the answer null.
    Ref<String> GetTextValue() override;

    int32_t m_iSSTIndex = kNoSSTEntry;
    Ref<XLSInfo> m_pXLSInfo;
};

}  // namespace tsr
