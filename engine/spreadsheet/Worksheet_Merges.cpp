// Merged areas. The anchor (top-left) cell's format holds how many columns and rows the area
// covers beyond it; the covered cells are removed. Which anchor covers a position is answered
// from a list of anchors built on demand and from a per-cell cache. Building the list walks every
// stored cell, so value and format edits keep it (mending the one place a value went to) and only
// the edits that can merge, unmerge or move cells drop it.
#include <algorithm>

#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/Worksheet_FormatInternals.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

// A stored extent below 0 covers nothing.
uint32_t Extent(int32_t stored) { return stored > 0 ? uint32_t(stored) : 0; }

}  // namespace

bool Worksheet::CheckMergeCellsArguments(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows) const {
    if (mergeCols == 0 && mergeRows == 0) return false;
    // The whole area must lie inside the sheet.
    return IsInsideSheet(column, row) && uint64_t(column) + mergeCols < kMaxCols &&
           uint64_t(row) + mergeRows < kMaxRows;
}

void Worksheet::MergeCells(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows) {
    worksheet_format::InternalCalls calls(this);
    if (CheckMergeCellsArguments(column, row, mergeCols, mergeRows))
        DoMergeCells(column, row, mergeCols, mergeRows, false);
}

void Worksheet::DoMergeCells(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows, bool skipLowLevel) {
    HighLevelMergeCells(column, row, mergeCols, mergeRows);
    if (!skipLowLevel) LowLevelMergeCells(column, row, mergeCols, mergeRows);
    SetDirty();
    // Dropped here too: a reader merges with the value caches switched off, when ClearCache
    // leaves everything alone.
    m_pMergedCells = nullptr;
    ClearCache();
}

void Worksheet::HighLevelMergeCells(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows) {
    if (!IsInsideSheet(column, row)) return;
    // An area reaching past the sheet is cut at its edge.
    const int32_t cols = int32_t(std::min<uint64_t>(mergeCols, kMaxCols - 1 - column));
    const int32_t rows = int32_t(std::min<uint64_t>(mergeRows, kMaxRows - 1 - row));
    DoSetRangeFormat_(-1, column, row, column, row, CellFormat::AttrMergeCols, &cols, false);
    DoSetRangeFormat_(-1, column, row, column, row, CellFormat::AttrMergeRows, &rows, false);
    const uint32_t right = column + uint32_t(cols);
    if (cols > 0) DoEmptyCells(column + 1, row, right, row, 0);
    if (rows > 0) DoEmptyCells(column, row + 1, right, row + uint32_t(rows), 0);
}

void Worksheet::LowLevelMergeCells(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows) {
    if (m_pLowLevelWorksheet) m_pLowLevelWorksheet->MergeCells(column, row, mergeCols, mergeRows);
}

bool Worksheet::CheckUnMergeCellArguments(uint32_t column, uint32_t row) const { return IsInsideSheet(column, row); }

void Worksheet::UnMergeCell(uint32_t column, uint32_t row) {
    worksheet_format::InternalCalls calls(this);
    if (CheckUnMergeCellArguments(column, row)) DoUnMergeCell(column, row);
}

void Worksheet::DoUnMergeCell(uint32_t column, uint32_t row) {
    HighLevelUnMergeCell(column, row);
    LowLevelUnMergeCell(column, row);
    SetDirty();
    m_pMergedCells = nullptr;
    ClearCache();
}

// Only a cell with a format of its own can be an anchor. Giving any other position a format just
// to write zeros would make it stop showing its row's or column's formatting.
void Worksheet::HighLevelUnMergeCell(uint32_t column, uint32_t row) {
    Ref<Cell> cell = GetCellForEdit_(column, row);
    if (CellFormat* format = cell ? cell->GetFormatForEdit() : nullptr) {
        format->SetMergeCols(0);
        format->SetMergeRows(0);
    }
    Shrink();
}

void Worksheet::LowLevelUnMergeCell(uint32_t column, uint32_t row) {
    if (m_pLowLevelWorksheet) m_pLowLevelWorksheet->UnMergeCell(column, row);
}

void Worksheet::SetupMergedCells() {
    // With caching off (a reader building the sheet) no clear would ever drop a kept list.
    if (m_pMergedCells && IsCachingEnabled()) return;
    m_pMergedCells = MutableArray::create();
    const uint32_t rows = GetRowCount();
    // A pass over every stored cell: the row lists are read in place, and a format met just
    // before (most cells share a handful) is known to merge nothing without reading it again. It
    // is held, so that no format made on the way can take its address.
    Ref<CellFormat> plain;
    Object* empty = Null::null();
    for (uint32_t row = 0; row < rows; ++row) {
        auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, row));
        if (!list) continue;
        const std::vector<Ref<Object>>& slots = list->mutableObjects();
        for (uint32_t column = 0; column < slots.size(); ++column) {
            Object* slot = slots[column].get();
            if (slot == empty) continue;
            auto* cell = static_cast<Cell*>(slot);
            CellFormat* format = cell->GetFormat();
            if (!format || format == plain.get()) continue;
            if (format->GetMergeCols() > 0 || format->GetMergeRows() > 0) {
                m_pMergedCells->addObject(make<CellHolder>(cell, row, column));
            } else {
                plain = Ref<CellFormat>(format);
            }
        }
    }
}

bool Worksheet::UpdateMergedCellsAt(uint32_t column, uint32_t row) {
    if (!m_pMergedCells) return true;
    Cell* cell = nullptr;
    if (Ref<MutableArray> list = GetRow(row); list && column < list->count()) {
        Object* slot = list->objectAtIndex(column);
        if (slot != Null::null()) cell = static_cast<Cell*>(slot);
    }
    CellFormat* format = cell ? cell->GetFormat() : nullptr;
    const int32_t cols = format ? format->GetMergeCols() : 0, rows = format ? format->GetMergeRows() : 0;
    const bool anchor = cols > 0 || rows > 0;
    // The list is in row order, then column order: the place's entry, or where it would go.
    const uint32_t count = m_pMergedCells->count();
    uint32_t at = 0;
    CellHolder* holder = nullptr;
    for (; at < count; ++at) {
        auto* entry = static_cast<CellHolder*>(m_pMergedCells->objectAtIndex(at));
        if (entry->m_uiRow > row || (entry->m_uiRow == row && entry->m_uiCol >= column)) {
            if (entry->m_uiRow == row && entry->m_uiCol == column) holder = entry;
            break;
        }
    }
    if (!holder) {
        if (!anchor) return true;
        m_pMergedCells->insertObject(make<CellHolder>(cell, row, column), at);
        return false;
    }
    CellFormat* was = holder->m_pCell ? holder->m_pCell->GetFormat() : nullptr;
    const bool same = was && was->GetMergeCols() == cols && was->GetMergeRows() == rows;
    if (anchor) {
        holder->m_pCell = Ref<Cell>(cell);
    } else {
        m_pMergedCells->removeObjectAtIndex(at);
    }
    return same;
}

MutableArray* Worksheet::GetMergeInfo() {
    SetupMergedCells();
    return m_pMergedCells.get();
}

void Worksheet::GetCellMergeInfo(uint32_t column, uint32_t row, bool lookUp, bool* covered, int32_t* mergeCols,
                                 int32_t* mergeRows, uint32_t* anchorColumn, uint32_t* anchorRow) {
    if (covered) *covered = false;
    if (anchorColumn) *anchorColumn = 0;
    if (anchorRow) *anchorRow = 0;
    bool isCovered = false;
    if (lookUp) {
        Ref<Cell> cell = GetCell(column, row);
        // A shared formatted blank stands at many positions: it cannot keep one position's answer.
        const bool useCache = cell && !cell->IsSharedBlank_() && IsCachingEnabled();
        uint32_t byRow = useCache ? cell->GetCoveredByRow() : Cell::kCoverUnknown;
        uint32_t byCol = useCache ? cell->GetCoveredByCol() : Cell::kCoverUnknown;
        if (byRow == Cell::kCoverUnknown || byCol == Cell::kCoverUnknown) {
            byRow = byCol = Cell::kCoverNone;
            MutableArray* anchors = GetMergeInfo();
            for (uint32_t i = 0; i < anchors->count(); ++i) {
                auto* anchor = static_cast<CellHolder*>(anchors->objectAtIndex(i));
                CellFormat* format = anchor->m_pCell ? anchor->m_pCell->GetFormat() : nullptr;
                if (!format) continue;
                const uint64_t ac = anchor->m_uiCol, ar = anchor->m_uiRow;
                if (ac == column && ar == row) continue;
                if (column >= ac && column <= ac + Extent(format->GetMergeCols()) && row >= ar &&
                    row <= ar + Extent(format->GetMergeRows())) {
                    byRow = anchor->m_uiRow;
                    byCol = anchor->m_uiCol;
                    break;
                }
            }
            if (useCache) cell->SetCoveredBy(byRow, byCol);
        }
        if (byRow != Cell::kCoverNone) {
            isCovered = true;
            if (covered) *covered = true;
            if (anchorColumn) *anchorColumn = byCol;
            if (anchorRow) *anchorRow = byRow;
        }
    }
    if (!isCovered || !covered) {
        if (mergeCols) *mergeCols = GetCellFormatIntValue(column, row, CellFormat::AttrMergeCols);
        if (mergeRows) *mergeRows = GetCellFormatIntValue(column, row, CellFormat::AttrMergeRows);
    }
}

}  // namespace tsr
