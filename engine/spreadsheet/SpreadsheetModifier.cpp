/*
 * Provides the neutral base of the write-back hooks, and the loops that break broad format changes
 * into single cells. SetRangeFormat, SetRowFormat and SetColFormat all go through the virtual
 * SetCellFormat, so a derived class that overrides it also receives range, row and column changes.
 * The row and column forms then pass the whole span to their default-format hook. The other hooks
 * here do nothing or answer null or false, so a derived class overrides just those its file needs.
 */
#include "engine/spreadsheet/SpreadsheetModifier.h"

#include <algorithm>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"

namespace tsr {

// --- the workbook's modifier ---------------------------------------------------------------------

SpreadsheetModifier::SpreadsheetModifier(Workbook* workbook) : OfficeDocumentModifier(workbook) {}

// The cast is unchecked and relies on the constructor accepting only a Workbook.
Workbook* SpreadsheetModifier::GetWorkbook() const { return static_cast<Workbook*>(GetOfficeDocument()); }

bool SpreadsheetModifier::Use1904DateSystem() { return false; }

Ref<CellFormat> SpreadsheetModifier::GetNamedCellStyleFormat(const String*, int32_t) { return nullptr; }
Ref<String> SpreadsheetModifier::GetNormalCellStyleName() { return nullptr; }
Ref<LowLevelWorksheet> SpreadsheetModifier::CreateEmptyWorksheet(Worksheet*) { return nullptr; }
bool SpreadsheetModifier::DeleteWorksheet(uint32_t) { return false; }
bool SpreadsheetModifier::MoveWorksheet(uint32_t, uint32_t) { return false; }
bool SpreadsheetModifier::SelectWorksheet(uint32_t) { return false; }

// --- one sheet -----------------------------------------------------------------------------------

LowLevelWorksheet::LowLevelWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet)
    : m_pSpreadsheetModifier(modifier), m_pWorksheet(worksheet) {}

SpreadsheetModifier* LowLevelWorksheet::GetSpreadsheetModifier() const { return m_pSpreadsheetModifier.get(); }
// Can be null; the methods below test the pointer before they use it.
Worksheet* LowLevelWorksheet::GetWorksheet() const { return m_pWorksheet.get(); }

void LowLevelWorksheet::SetName(const String*) {}
void LowLevelWorksheet::InsertRows(uint32_t, uint32_t) {}
void LowLevelWorksheet::InsertCols(uint32_t, uint32_t) {}
void LowLevelWorksheet::DeleteRows(uint32_t, uint32_t) {}
void LowLevelWorksheet::DeleteCols(uint32_t, uint32_t) {}
void LowLevelWorksheet::SetCellValue(uint32_t, uint32_t, Cell*) {}
void LowLevelWorksheet::SetCellFormat(uint32_t, uint32_t, int32_t, const void*) {}
void LowLevelWorksheet::SetDefaultRowFormat(uint32_t, uint32_t, int32_t, const void*) {}
void LowLevelWorksheet::SetDefaultColFormat(uint32_t, uint32_t, int32_t, const void*) {}
void LowLevelWorksheet::UnfreezePane() {}
void LowLevelWorksheet::FreezePane(uint32_t, uint32_t, uint32_t, uint32_t) {}
void LowLevelWorksheet::MergeCells(uint32_t, uint32_t, uint32_t, uint32_t) {}
void LowLevelWorksheet::UnMergeCell(uint32_t, uint32_t) {}

// Narrows the last column and row in place. With 10 columns and 20 rows stored, columns 2 to 100
// and rows 5 to 1000 become 2 to 9 and 5 to 19.
bool LowLevelWorksheet::StoredPartOfRange(uint32_t firstColumn, uint32_t firstRow, uint32_t* lastColumn,
                                          uint32_t* lastRow) const {
    if (firstColumn > *lastColumn || firstRow > *lastRow) return false;
    if (Worksheet* sheet = GetWorksheet()) {
        const uint32_t columns = sheet->GetColExtent(), rows = sheet->GetRowExtent();
        // An empty sheet must leave here, since 0 - 1 would wrap to the largest index and clip
        // nothing.
        if (columns == 0 || rows == 0) return false;
        *lastColumn = std::min(*lastColumn, columns - 1);
        *lastRow = std::min(*lastRow, rows - 1);
    }
    // Clipping can move the end before the start: first column 5 on a sheet of 3 columns now has
    // last column 2.
    return firstColumn <= *lastColumn && firstRow <= *lastRow;
}

void LowLevelWorksheet::SetRangeFormat(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                                       int32_t property, const void* value) {
    // A rectangle over the whole sheet costs what the sheet holds, not 2^34 calls.
    if (!StoredPartOfRange(firstColumn, firstRow, &lastColumn, &lastRow)) return;
    // 64-bit counters: a rectangle reaching the last index must still end.
    for (uint64_t column = firstColumn; column <= lastColumn; ++column) {
        // Unlike the row and column forms, this calls SetCellFormat for every position left after
        // clipping, without asking whether a cell stands there.
        for (uint64_t row = firstRow; row <= lastRow; ++row) {
            SetCellFormat(static_cast<uint32_t>(column), static_cast<uint32_t>(row), property, value);
        }
    }
}

void LowLevelWorksheet::SetRowFormat(uint32_t firstRow, uint32_t count, int32_t property, const void* value) {
    if (Worksheet* sheet = GetWorksheet()) {
        // The sum is taken in 64 bits so that a large count cannot wrap round and end the loop
        // early; kMaxRows bounds it instead.
        for (uint64_t row = firstRow; row < uint64_t{firstRow} + count && row < Worksheet::kMaxRows; ++row) {
            Ref<MutableArray> list = sheet->GetRow(static_cast<uint32_t>(row));
            if (!list) continue;
            for (uint32_t column = 0; column < list->count(); ++column) {
                // A row's list can have gaps, so its length alone does not show that a cell
                // exists.
                if (sheet->GetCell(column, static_cast<uint32_t>(row)))
                    SetCellFormat(column, static_cast<uint32_t>(row), property, value);
            }
        }
    }
    // Runs even without a worksheet, and with the count as given, not cut to kMaxRows.
    SetDefaultRowFormat(firstRow, count, property, value);
}

void LowLevelWorksheet::SetColFormat(uint32_t firstColumn, uint32_t count, int32_t property, const void* value) {
    if (Worksheet* sheet = GetWorksheet()) {
        const uint32_t rows = sheet->GetRowCount();
        for (uint32_t row = 0; row < rows; ++row) {
            Ref<MutableArray> list = sheet->GetRow(row);
            if (!list) continue;
            // Each row stops at the end of its own list: for columns 3 to 6, a row with 5 entries
            // is visited at 3 and 4 only. The 64-bit sum guards against wrapping, as for rows.
            for (uint64_t column = firstColumn; column < uint64_t{firstColumn} + count && column < list->count();
                 ++column) {
                if (sheet->GetCell(static_cast<uint32_t>(column), row))
                    SetCellFormat(static_cast<uint32_t>(column), row, property, value);
            }
        }
    }
    SetDefaultColFormat(firstColumn, count, property, value);
}

// --- one cell ------------------------------------------------------------------------------------

LowLevelCell::LowLevelCell(LowLevelWorksheet* lowLevelWorksheet) : m_pLowLevelWorksheet(lowLevelWorksheet) {}

// The copy takes over only the link to the low-level sheet. A derived cell with state of its own
// must override this, or its copy is a plain LowLevelCell without that state.
Ref<LowLevelCell> LowLevelCell::copy() { return make<LowLevelCell>(GetLowLevelWorksheet()); }

Ref<String> LowLevelCell::GetTextValue() { return nullptr; }

}  // namespace tsr
