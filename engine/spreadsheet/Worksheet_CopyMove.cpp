// Worksheet: copying and moving blocks, single cells, rows and columns. The sheet that receives
// the call is the destination; the Ex forms name the source sheet (null: this sheet).
//
// A copy adjusts only the formulas it makes: their relative references follow the offset. A move
// keeps the cell objects and makes every reference of the workbook into the moved block follow
// it. Both read the whole source before writing, so overlapping blocks come out right, and both
// leave the destination an exact image of the source (empty source positions empty it). Only
// stored positions are visited, so a block reaching far past the data costs what the sheets hold.
#include <algorithm>
#include <vector>

#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

// The target position is worked out while the source is read. The Ref keeps a moved cell alive
// between its removal from the source sheet and its placing on the destination.
struct Placed {
    uint32_t column;  // destination position
    uint32_t row;
    Ref<Cell> cell;
};

// The part of a w × h block from both corners that stays on the sheet.
void ClampBlock(uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow, uint32_t& columns,
                uint32_t& rows) {
    // The corner further from the origin sets the limit, and the same size then applies to both
    // blocks. With kMaxRows - 2 as the further row, a request for 5 rows is cut to 2; in a move,
    // the 3 rows cut off stay where they were.
    const uint32_t farColumn = std::max(srcColumn, dstColumn);
    const uint32_t farRow = std::max(srcRow, dstRow);
    // A corner beyond the sheet gives 0 here, because the unsigned subtraction would otherwise
    // wrap to a huge count. Callers take a 0 in either size as nothing to do.
    columns = farColumn >= Worksheet::kMaxCols ? 0 : std::min(columns, Worksheet::kMaxCols - farColumn);
    rows = farRow >= Worksheet::kMaxRows ? 0 : std::min(rows, Worksheet::kMaxRows - farRow);
}

// Calls visit(column, row, cell) for every cell the sheet stores inside the block.
template <typename Visit>
void ForEachStoredCell(Worksheet* sheet, uint32_t column, uint32_t row, uint32_t columns, uint32_t rows, Visit visit) {
    // The sum is made in 64 bits so that a start plus a very large count cannot wrap below the
    // start. A block starting past the stored rows makes the loop run zero times.
    const uint64_t rowEnd = std::min<uint64_t>(uint64_t{row} + rows, sheet->GetStoredRowCount_());
    for (uint64_t r = row; r < rowEnd; ++r) {
        Ref<MutableArray> list = sheet->GetRow(static_cast<uint32_t>(r));
        if (!list) continue;
        // Rows can have lists of different lengths, so the end is found anew for each row. It is
        // read before the visits, so visit may replace an entry but must not shorten the list.
        const uint64_t columnEnd = std::min<uint64_t>(uint64_t{column} + columns, list->count());
        for (uint64_t c = column; c < columnEnd; ++c) {
            Object* slot = list->objectAtIndex(static_cast<uint32_t>(c));
            // An empty position inside a list holds the shared Null object, which is no Cell; it
            // has to be ruled out before the cast.
            if (slot != Null::null())
                visit(static_cast<uint32_t>(c), static_cast<uint32_t>(r), static_cast<Cell*>(slot));
        }
    }
}

// The rectangle is where the block lands, and the shift leads from the source to it. Three rows
// taken from row 10 to row 4 give top 4, bottom 6 and a row shift of -6. Both corners are
// inclusive, so columns and rows must be at least 1, which the two workers ensure by returning
// early.
Ref<ShiftReferencesContext> MakeRecord(int32_t kind, Worksheet* source, Worksheet* destination, uint32_t srcColumn,
                                       uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow, uint32_t columns,
                                       uint32_t rows) {
    auto record = make<ShiftReferencesContext>(kind, source, destination);
    record->SetBeforeShift(false);
    record->SetTopRow(dstRow);
    record->SetBottomRow(dstRow + rows - 1);
    record->SetLeftCol(dstColumn);
    record->SetRightCol(dstColumn + columns - 1);
    // Widening to 64 bits before subtracting keeps a shift to the left or upwards negative instead
    // of wrapping as unsigned.
    record->SetShift(static_cast<int32_t>(int64_t{dstColumn} - srcColumn),
                     static_cast<int32_t>(int64_t{dstRow} - srcRow));
    return record;
}

}  // namespace

uint32_t Worksheet::GetStoredRowCount_() const { return m_pRows_->count(); }

void Worksheet::EmptyBlock_(uint32_t column, uint32_t row, uint32_t columns, uint32_t rows) {
    // Only entries that already exist are overwritten, so no row is created just to be emptied.
    ForEachStoredCell(this, column, row, columns, rows,
                      [&](uint32_t c, uint32_t r, Cell*) { StoreAt(GetRow(r), c, nullptr); });
    // The cells removed may have been the last ones in use, so the remembered figure can no longer
    // be relied on.
    m_uiRows = kNotKnown;
}

// --- the two workers -----------------------------------------------------------------------------

void Worksheet::DoCopyCells(int32_t kind, Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn,
                            uint32_t dstRow, uint32_t columns, uint32_t rows, bool copyFormat) {
    if (!source) source = this;
    ClampBlock(srcColumn, srcRow, dstColumn, dstRow, columns, rows);
    if (columns == 0 || rows == 0) return;
    std::vector<Placed> buffer;
    ForEachStoredCell(source, srcColumn, srcRow, columns, rows, [&](uint32_t c, uint32_t r, Cell* cell) {
        // The walk starts at the source corner, so the subtraction cannot go below zero: column 7
        // of a block starting at 5 and going to 1 lands in column 3. The new cell is made for this
        // sheet, not for the source.
        buffer.push_back({c - srcColumn + dstColumn, r - srcRow + dstRow, Cell::cellFromCell(this, cell, copyFormat)});
    });
    Ref<ShiftReferencesContext> record =
        MakeRecord(kind, source, this, srcColumn, srcRow, dstColumn, dstRow, columns, rows);
    // Emptying must wait until every copy is in the buffer. When rows 0 to 2 are copied to rows 1
    // to 3 of the same sheet, it removes the originals in rows 1 and 2.
    EmptyBlock_(dstColumn, dstRow, columns, rows);
    for (Placed& placed : buffer) {
        SetCell(placed.column, placed.row, placed.cell);
        placed.cell->ShiftReferences(record);
    }
}

void Worksheet::DoMoveCells(int32_t kind, Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn,
                            uint32_t dstRow, uint32_t columns, uint32_t rows) {
    if (!source) source = this;
    ClampBlock(srcColumn, srcRow, dstColumn, dstRow, columns, rows);
    if (columns == 0 || rows == 0) return;
    std::vector<Placed> buffer;
    ForEachStoredCell(source, srcColumn, srcRow, columns, rows, [&](uint32_t c, uint32_t r, Cell* cell) {
        // The buffer takes the cell object itself, not a duplicate as in DoCopyCells.
        buffer.push_back({c - srcColumn + dstColumn, r - srcRow + dstRow, Ref<Cell>(cell)});
    });
    // Both blocks are emptied before anything is placed. Where they overlap, emptying the source
    // later would wipe out cells that had just arrived.
    source->EmptyBlock_(srcColumn, srcRow, columns, rows);
    EmptyBlock_(dstColumn, dstRow, columns, rows);
    for (const Placed& placed : buffer) SetCell(placed.column, placed.row, placed.cell);
    // This goes through the sheet, not through the placed cells one by one, since formulas outside
    // the block may refer to it too.
    ShiftReferences(MakeRecord(kind, source, this, srcColumn, srcRow, dstColumn, dstRow, columns, rows));
    // The public move methods mark only the receiving sheet, so a different source sheet, which
    // has lost cells, has to be marked here.
    source->SetDirty();
    source->ClearCache();
}

// --- blocks and single cells ---------------------------------------------------------------------

void Worksheet::CopyCells(uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow, uint32_t columns,
                          uint32_t rows, bool copyFormat) {
    CopyCellsEx(this, srcColumn, srcRow, dstColumn, dstRow, columns, rows, copyFormat);
}

void Worksheet::CopyCellsEx(Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow,
                            uint32_t columns, uint32_t rows, bool copyFormat) {
    if (!source) source = this;
    // A block copied onto itself is left untouched, though the sheet is still marked as changed
    // below.
    const bool onto = source == this && srcColumn == dstColumn && srcRow == dstRow;
    if (!onto && columns != 0 && rows != 0)
        DoCopyCells(ShiftReferencesContext::ShiftCopyCells, source, srcColumn, srcRow, dstColumn, dstRow, columns, rows,
                    copyFormat);
    SetDirty();
    ClearCache();
}

void Worksheet::CopyCellToRange(uint32_t srcColumn, uint32_t srcRow, uint32_t column1, uint32_t row1, uint32_t column2,
                                uint32_t row2, bool copyFormat) {
    CopyCellToRangeEx(this, srcColumn, srcRow, column1, row1, column2, row2, copyFormat);
}

void Worksheet::CopyCellToRangeEx(Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t column1,
                                  uint32_t row1, uint32_t column2, uint32_t row2, bool copyFormat) {
    if (!source) source = this;
    // The corners may come in any order. Only the far one is cut to the last index, so a range
    // lying wholly off the sheet has left above right, or top above bottom, and the loops do
    // nothing.
    const uint32_t left = std::min(column1, column2), right = std::min(std::max(column1, column2), kMaxCols - 1);
    const uint32_t top = std::min(row1, row2), bottom = std::min(std::max(row1, row2), kMaxRows - 1);
    for (uint64_t row = top; row <= bottom; ++row) {
        for (uint64_t column = left; column <= right; ++column) {
            // The source cell may lie inside the range; skipping it keeps the original in place
            // for the targets that follow.
            if (source == this && column == srcColumn && row == srcRow) continue;
            // Each target is a 1 by 1 copy with its own offset. A relative reference one row up,
            // copied from row 1 to rows 2 and 3, therefore points to rows 1 and 2. An empty source
            // cell empties each target.
            DoCopyCells(ShiftReferencesContext::ShiftCopyCells, source, srcColumn, srcRow,
                        static_cast<uint32_t>(column), static_cast<uint32_t>(row), 1, 1, copyFormat);
        }
    }
    SetDirty();
    ClearCache();
}

void Worksheet::MoveCells(uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow, uint32_t columns,
                          uint32_t rows) {
    MoveCellsEx(this, srcColumn, srcRow, dstColumn, dstRow, columns, rows);
}

void Worksheet::MoveCellsEx(Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow,
                            uint32_t columns, uint32_t rows) {
    // Equal corners are not singled out: the cells are taken out and put back, with a shift of 0.
    DoMoveCells(ShiftReferencesContext::ShiftMoveCells, source ? source : this, srcColumn, srcRow, dstColumn, dstRow,
                columns, rows);
    SetDirty();
    ClearCache();
}

// --- rows ----------------------------------------------------------------------------------------

void Worksheet::CopyRows(uint32_t srcRow, uint32_t dstRow, uint32_t count, bool copyFormat) {
    CopyRowsEx(this, srcRow, dstRow, count, copyFormat);
}

void Worksheet::CopyRowsEx(Worksheet* source, uint32_t srcRow, uint32_t dstRow, uint32_t count, bool copyFormat) {
    if (!source) source = this;
    const uint32_t columns = source->GetColCount();
    // These cases return before the sheet is marked as changed.
    if (columns == 0 || (source == this && srcRow == dstRow) || count == 0) return;
    const uint32_t rows = source->GetRowCount();
    const uint64_t end = std::min<uint64_t>(rows, uint64_t{srcRow} + count);
    bool holdsCells = false;
    // One non-empty row list is enough to justify the copy, so the search stops at the first.
    for (uint64_t row = srcRow; row < end && !holdsCells; ++row) {
        Ref<MutableArray> list = source->GetRow(static_cast<uint32_t>(row));
        holdsCells = list && list->count() > 0;
    }
    // The full count is passed, not the part that holds data. Copying 5 rows from row 8 of a
    // 10-row sheet also empties the last 3 destination rows.
    if (holdsCells)
        DoCopyCells(ShiftReferencesContext::ShiftCopyRows, source, 0, srcRow, 0, dstRow, columns, count, copyFormat);
    SetDirty();
    ClearCache();
}

void Worksheet::MoveRows(uint32_t srcRow, uint32_t dstRow, uint32_t count) { MoveRowsEx(this, srcRow, dstRow, count); }

void Worksheet::MoveRowsEx(Worksheet* source, uint32_t srcRow, uint32_t dstRow, uint32_t count) {
    if (!source) source = this;
    const uint32_t rows = source->GetRowCount();
    const uint64_t end = std::min<uint64_t>(rows, uint64_t{srcRow} + count);
    uint32_t width = 0;
    // The block becomes as wide as the longest list among the moved rows: lengths 2, 7 and 0 give
    // 7. A width of 0, which a count of 0 also yields, means there is nothing to move.
    for (uint64_t row = srcRow; row < end; ++row) {
        if (Ref<MutableArray> list = source->GetRow(static_cast<uint32_t>(row))) width = std::max(width, list->count());
    }
    if (width != 0) DoMoveCells(ShiftReferencesContext::ShiftMoveRows, source, 0, srcRow, 0, dstRow, width, count);
    SetDirty();
    ClearCache();
}

// --- columns -------------------------------------------------------------------------------------

void Worksheet::CopyCols(uint32_t srcColumn, uint32_t dstColumn, uint32_t count, bool copyFormat) {
    CopyColsEx(this, srcColumn, dstColumn, count, copyFormat);
}

void Worksheet::CopyColsEx(Worksheet* source, uint32_t srcColumn, uint32_t dstColumn, uint32_t count, bool copyFormat) {
    if (!source) source = this;
    const uint32_t rows = source->GetRowCount();
    if (rows == 0 || (source == this && srcColumn == dstColumn) || count == 0) return;
    // The block runs from row 0 over the source's row count, so the row shift is 0 and only column
    // references are adjusted.
    DoCopyCells(ShiftReferencesContext::ShiftCopyCols, source, srcColumn, 0, dstColumn, 0, count, rows, copyFormat);
    SetDirty();
    ClearCache();
}

void Worksheet::MoveCols(uint32_t srcColumn, uint32_t dstColumn, uint32_t count) {
    MoveColsEx(this, srcColumn, dstColumn, count);
}

void Worksheet::MoveColsEx(Worksheet* source, uint32_t srcColumn, uint32_t dstColumn, uint32_t count) {
    if (!source) source = this;
    const uint32_t rows = source->GetRowCount();
    if (rows == 0) return;
    // A count of 0 is not tested here; DoMoveCells returns on it without touching either sheet.
    DoMoveCells(ShiftReferencesContext::ShiftMoveCols, source, srcColumn, 0, dstColumn, 0, count, rows);
    SetDirty();
    ClearCache();
}

}  // namespace tsr
