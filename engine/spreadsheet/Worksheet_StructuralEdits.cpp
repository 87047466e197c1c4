// Worksheet: inserting and deleting rows, columns and blocks of cells, emptying whole rows and
// columns, trimming the storage, and the walk that makes every reference of the workbook follow
// the cells that moved.
//
// References are adjusted for every edit, also where it lies beyond the stored cells: a formula
// =SUM(A1:A100) grows when a row is inserted at 50 even if only A1 holds data. Counts are clamped
// to the sheet's size first, so a wild count can never make the storage grow past the sheet.
#include <algorithm>

#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

using Slots = std::vector<Ref<Object>>;

// How many of count lines starting at first still lie on a sheet of limit lines.
uint32_t ClampCount(uint32_t first, uint32_t count, uint32_t limit) {
    // Returning here also keeps the subtraction below from wrapping. With a limit of 16384, ten
    // lines from 16380 are clamped to 4, and a start at 16384 or later gives 0.
    if (first >= limit) return 0;
    return std::min(count, limit - first);
}

// Opens a gap of count empty slots before index, so [a, b, c] with index 1 and count 2 becomes [a,
// _, _, b, c]. A list ending at or before index has nothing to move and is not lengthened: a slot
// past the end of a list already stands for an empty one.
void InsertEmpty(Slots& slots, uint32_t index, uint32_t count, uint32_t limit) {
    if (index >= slots.size() || count == 0) return;
    slots.insert(slots.begin() + index, count, Ref<Object>(Null::null()));
    // What is pushed past the sheet's end is gone, as on any sheet of that size.
    if (slots.size() > limit) {
        // The cut can leave the list ending in the slots just inserted, so trailing empties are
        // dropped until it ends in an entry again or holds nothing.
        slots.resize(limit);
        while (!slots.empty() && slots.back().get() == Null::null()) slots.pop_back();
    }
}

// Removes the half-open range [first, end) and moves the later slots down. The bounds are 64-bit
// so that callers can pass first + count without overflow. An end past the list is cut back: on
// five slots, 3 to 10 removes slots 3 and 4.
void RemoveRange(Slots& slots, uint64_t first, uint64_t end) {
    end = std::min<uint64_t>(end, slots.size());
    if (first >= end) return;
    slots.erase(slots.begin() + static_cast<ptrdiff_t>(first), slots.begin() + static_cast<ptrdiff_t>(end));
}

// An empty slot holds the shared Null object, not a null pointer, so testing the pointer alone
// would take it for a list or a cell.
bool IsEmptySlot(const Ref<Object>& slot) { return slot.get() == Null::null(); }

// A cell's value emptied in place: its format, comment and number-format text stay.
void EmptyValue(Object* slot) {
    // A shared formatted blank has no value to empty.
    if (!slot || slot == Null::null() || static_cast<Cell*>(slot)->IsSharedBlank_()) return;
    // SetValue needs somewhere to report an error; it is dropped here, so callers do not learn of
    // a failure.
    WorksheetError error;
    static_cast<Cell*>(slot)->SetValue(nullptr, &error, CellBase::CellTypeEmpty, 0);
}

}  // namespace

// --- rows ----------------------------------------------------------------------------------------

void Worksheet::InsertRows(uint32_t firstRow, uint32_t count) {
    // The former setting is kept and put back at the end, whether or not the arguments pass the
    // check, so nested calls leave the caller's state as it was.
    const bool previous = SetInternalCallsAllowed(true);
    if (CheckInsertRowsArguments(firstRow, count)) {
        // The undo step is created before anything moves, while the sheet still has its old
        // layout.
        CreateInsertRowsColsUndo(true, firstRow, count);
        DoInsertRows(firstRow, count);
    }
    SetInternalCallsAllowed(previous);
}

void Worksheet::DoInsertRows(uint32_t firstRow, uint32_t count) {
    // False means the clamped count was zero. The low-level sheet, the dirty mark and the cache
    // are then left alone.
    if (!HighLevelInsertRows(firstRow, count)) return;
    LowLevelInsertRows(firstRow, count);
    SetDirty();
    ClearCache();
}

bool Worksheet::HighLevelInsertRows(uint32_t firstRow, uint32_t count) {
    const uint32_t n = ClampCount(firstRow, count, kMaxRows);
    if (n == 0) return false;
    // Rows inserted below the stored lists need no storage, but the row defaults and the
    // references still have to move, so those two steps stand outside this test.
    if (firstRow < m_pRows_->count()) {
        InsertEmpty(m_pRows_->mutableObjects(), firstRow, n, kMaxRows);
        m_uiRows = kNotKnown;
    }
    InsertEmpty(m_pRowDefaults_->mutableObjects(), firstRow, n, kMaxRows);
    ShiftRowReferences(firstRow, static_cast<int32_t>(n));
    return true;
}

void Worksheet::LowLevelInsertRows(uint32_t firstRow, uint32_t count) {
    if (m_pLowLevelWorksheet) m_pLowLevelWorksheet->InsertRows(firstRow, count);
}

void Worksheet::DeleteRows(uint32_t firstRow, uint32_t count) {
    const bool previous = SetInternalCallsAllowed(true);
    if (CheckDeleteRowsArguments(firstRow, count)) {
        // This has to come before the deletion, after which the removed cells are no longer in the
        // row lists.
        CreateDeleteRowsColsUndo(true, firstRow, count);
        DoDeleteRows(firstRow, count);
    }
    SetInternalCallsAllowed(previous);
}

void Worksheet::DoDeleteRows(uint32_t firstRow, uint32_t count) {
    HighLevelDeleteRows(firstRow, count);
    LowLevelDeleteRows(firstRow, count);
    SetDirty();
    ClearCache();
}

void Worksheet::HighLevelDeleteRows(uint32_t firstRow, uint32_t count) {
    const uint32_t n = ClampCount(firstRow, count, kMaxRows);
    if (n == 0) return;
    const uint32_t rows = GetRowCount();
    if (firstRow < rows) {
        RemoveRange(m_pRows_->mutableObjects(), firstRow, std::min<uint64_t>(rows, uint64_t{firstRow} + n));
        // The cached row count is dropped first because RecalculateColumns walks as many rows as
        // GetRowCount reports. The widths are measured again since the widest row may have been
        // among those deleted.
        m_uiRows = kNotKnown;
        RecalculateColumns();
    }
    // The first row that moved is named by its old position. Deleting 3 rows at 10 passes 13 and
    // -3, and ShiftRowReferences turns that into the landing row 10.
    ShiftRowReferences(firstRow + n, -static_cast<int32_t>(n));
    DeleteRowColFormats(firstRow, n, m_pRowDefaults_);
}

void Worksheet::LowLevelDeleteRows(uint32_t firstRow, uint32_t count) {
    if (m_pLowLevelWorksheet) m_pLowLevelWorksheet->DeleteRows(firstRow, count);
}

// Serves rows and columns alike: the defaults list has one slot per line, so it must lose the same
// range as the cells, or later lines would take on their neighbours' formats.
void Worksheet::DeleteRowColFormats(uint32_t first, uint32_t count, MutableArray* defaults) {
    if (!defaults) return;
    RemoveRange(defaults->mutableObjects(), first, uint64_t{first} + count);
}

// --- columns -------------------------------------------------------------------------------------

void Worksheet::InsertCols(uint32_t firstColumn, uint32_t count) {
    if (count == 0) return;
    // This limits the count to the sheet's width alone; DoInsertCols clamps again by what is left
    // to the right of firstColumn.
    const uint32_t n = std::min(count, GetMaxCols());
    CreateInsertRowsColsUndo(false, firstColumn, n);
    if (DoInsertCols(firstColumn, n)) {
        SetDirty();
        ClearCache();
    }
}

bool Worksheet::DoInsertCols(uint32_t firstColumn, uint32_t count) {
    const uint32_t n = ClampCount(firstColumn, count, kMaxCols);
    if (n == 0) return false;
    if (firstColumn < GetColCount()) {
        bool touched = false;
        const uint32_t rows = GetRowCount();
        for (uint32_t row = 0; row < rows; ++row) {
            auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, row));
            // A row that ends before firstColumn has no cell to push right, so its list stays as
            // short as it is.
            if (!list || list->count() <= firstColumn) continue;
            InsertEmpty(list->mutableObjects(), firstColumn, n, kMaxCols);
            touched = true;
        }
        if (touched) {
            // Cells pushed off the right edge can leave a row with none at all, so the row count
            // may change as well as the width.
            m_uiRows = kNotKnown;
            RecalculateColumns();
        }
    }
    InsertEmpty(m_pColDefaults_->mutableObjects(), firstColumn, n, kMaxCols);
    ShiftColReferences(firstColumn, static_cast<int32_t>(n));
    return true;
}

void Worksheet::DeleteCols(uint32_t firstColumn, uint32_t count) {
    // A zero count skips the undo step and the edit, yet the sheet is still marked dirty and its
    // cache cleared below.
    if (count != 0) {
        CreateDeleteRowsColsUndo(false, firstColumn, count);
        DoDeleteCols(firstColumn, count);
    }
    SetDirty();
    ClearCache();
}

void Worksheet::DoDeleteCols(uint32_t firstColumn, uint32_t count) {
    const uint32_t n = ClampCount(firstColumn, count, kMaxCols);
    if (n == 0) return;
    const uint32_t rows = GetRowCount();
    for (uint32_t row = 0; row < rows; ++row) {
        auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, row));
        if (list) RemoveRange(list->mutableObjects(), firstColumn, uint64_t{firstColumn} + n);
    }
    // A row may have lost all its cells, so the row count must be found anew before the widths are
    // measured over it.
    m_uiRows = kNotKnown;
    RecalculateColumns();
    ShiftColReferences(firstColumn + n, -static_cast<int32_t>(n));
    DeleteRowColFormats(firstColumn, n, m_pColDefaults_);
}

// --- blocks --------------------------------------------------------------------------------------

void Worksheet::InsertCells(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, bool shiftDown) {
    // All four bounds are inclusive. A block starting outside the sheet is ignored, while one that
    // merely reaches past the edge is cut back to it.
    if (left > right || top > bottom || left >= kMaxCols || top >= kMaxRows) return;
    right = std::min(right, kMaxCols - 1);
    bottom = std::min(bottom, kMaxRows - 1);
    auto context = make<ShiftReferencesContext>();
    // The area set below starts at left and top, where the moved cells stood before the insertion.
    // DeleteCells and the whole-line shifts pass false and give the place where the cells land.
    context->SetBeforeShift(true);
    context->SetSrcWorksheet(this);
    context->SetDstWorksheet(this);
    context->SetLeftCol(left);
    context->SetTopRow(top);
    if (!shiftDown) {
        const uint32_t n = right - left + 1;
        // Rows below the last stored list have nothing to push right, so the walk ends there even
        // if the block goes further down.
        const uint64_t end = std::min<uint64_t>(uint64_t{bottom} + 1, m_pRows_->count());
        for (uint64_t row = top; row < end; ++row) {
            auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, static_cast<uint32_t>(row)));
            if (list) InsertEmpty(list->mutableObjects(), left, n, kMaxCols);
        }
        // The width is raised without measuring the rows, so it is an upper bound: 10 columns with
        // 3 inserted at column 4 become 13, even where the widest row lies outside the block.
        if (m_uiColumns > left) m_uiColumns = std::min(m_uiColumns + n, kMaxCols);
        context->SetShiftType(ShiftReferencesContext::ShiftInsertRight);
        context->SetBottomRow(bottom);
        // Every cell to the right of the block moves too, so the area is open on that side, while
        // its rows stay limited to those of the block.
        context->SetRightCol(ShiftReferencesContext::kToTheEnd);
        context->SetShiftX(static_cast<int32_t>(n));
    } else {
        const uint32_t n = bottom - top + 1;
        const uint32_t rows = GetRowCount();
        // Bottom up, so that every cell moves before its destination is written.
        for (uint32_t row = rows; row-- > top;) {
            Ref<MutableArray> list = GetRow(row);
            if (!list) continue;
            // On an empty list count() - 1 wraps to the largest value and end becomes right; the
            // count() > 0 test in the loop is what stops such a row from being walked.
            const uint32_t end = std::min<uint32_t>(right, list->count() - 1);
            for (uint32_t column = left; list->count() > 0 && column <= end; ++column) {
                // The reference keeps the cell alive between clearing its old slot, which may hold
                // the last other reference, and storing it in the new row.
                Ref<Cell> cell(static_cast<Cell*>(ObjectAt(list, column)));
                if (!cell) continue;
                StoreAt(list, column, nullptr);
                // A cell that would land past the last row is not stored again; having left its
                // old slot, it is gone from the sheet.
                if (uint64_t{row} + n < kMaxRows) SetCell(column, row + n, cell);
            }
        }
        m_uiRows = kNotKnown;
        context->SetShiftType(ShiftReferencesContext::ShiftInsertDown);
        context->SetBottomRow(ShiftReferencesContext::kToTheEnd);
        context->SetRightCol(right);
        context->SetShiftY(static_cast<int32_t>(n));
    }
    ShiftReferences(context);
    SetDirty();
    ClearCache();
}

void Worksheet::DeleteCells(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, bool shiftUp) {
    if (left > right || top > bottom || left >= kMaxCols || top >= kMaxRows) return;
    right = std::min(right, kMaxCols - 1);
    bottom = std::min(bottom, kMaxRows - 1);
    auto context = make<ShiftReferencesContext>();
    context->SetBeforeShift(false);
    context->SetSrcWorksheet(this);
    context->SetDstWorksheet(this);
    context->SetLeftCol(left);
    context->SetTopRow(top);
    if (shiftUp) {
        const uint32_t n = bottom - top + 1;
        const uint32_t rows = GetRowCount();
        // Top down: each row's cells of the block's columns take the place n rows up, empty
        // slots included, so nothing of the deleted block or of a moved row stays behind.
        for (uint64_t row = top; row < rows; ++row) {
            Ref<MutableArray> destination = GetRow(static_cast<uint32_t>(row));
            // Rows whose source would lie past the stored ones are just cleared. With 10 rows and
            // rows 2 to 4 deleted, row 6 takes row 9, and rows 7 to 9 have no source.
            Ref<MutableArray> source = row + n < rows ? GetRow(static_cast<uint32_t>(row + n)) : nullptr;
            const uint64_t destinationEnd =
                destination ? std::min<uint64_t>(uint64_t{right} + 1, destination->count()) : 0;
            const uint64_t sourceEnd = source ? std::min<uint64_t>(uint64_t{right} + 1, source->count()) : 0;
            // The walk covers the longer of the two rows: a longer source has cells to bring over,
            // and a longer destination has old cells to clear.
            for (uint64_t column = left; column < std::max(destinationEnd, sourceEnd); ++column) {
                Object* cell = ObjectAt(source, static_cast<uint32_t>(column));
                if (cell) {
                    // SetCell is used because the destination row may be absent or shorter than
                    // this column. The cell also stays in its source row until the loop reaches
                    // that row and overwrites or clears it.
                    SetCell(static_cast<uint32_t>(column), static_cast<uint32_t>(row), static_cast<Cell*>(cell));
                } else if (column < destinationEnd) {
                    StoreAt(destination, static_cast<uint32_t>(column), nullptr);
                }
            }
        }
        m_uiRows = kNotKnown;
        context->SetShiftType(ShiftReferencesContext::ShiftDeleteUp);
        context->SetBottomRow(ShiftReferencesContext::kToTheEnd);
        context->SetRightCol(right);
        context->SetShiftY(-static_cast<int32_t>(n));
    } else {
        const uint32_t n = right - left + 1;
        const uint64_t end = std::min<uint64_t>(uint64_t{bottom} + 1, m_pRows_->count());
        for (uint64_t row = top; row < end; ++row) {
            auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, static_cast<uint32_t>(row)));
            // Erasing the slots closes the gap by itself, as a cell's column is its index in the
            // list.
            if (list) RemoveRange(list->mutableObjects(), left, uint64_t{right} + 1);
        }
        context->SetShiftType(ShiftReferencesContext::ShiftDeleteLeft);
        context->SetBottomRow(bottom);
        context->SetRightCol(ShiftReferencesContext::kToTheEnd);
        context->SetShiftX(-static_cast<int32_t>(n));
    }
    ShiftReferences(context);
    // This also renews the row and column counts, which the leftward branch above has not touched.
    Shrink();
    SetDirty();
    ClearCache();
}

// --- emptying ------------------------------------------------------------------------------------

void Worksheet::EmptyRows(uint32_t firstRow, uint32_t count, int32_t mode) {
    // Nothing moves here, so no references are shifted. Mode 0 drops the cells with their formats;
    // any other mode empties their values and keeps the cells.
    const uint32_t rows = GetRowCount();
    if (firstRow >= rows) return;
    const uint64_t end = std::min<uint64_t>(rows, uint64_t{firstRow} + count);
    for (uint64_t row = firstRow; row < end; ++row) {
        auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, static_cast<uint32_t>(row)));
        if (!list) continue;
        if (mode == 0) {
            // The row's list stays in its place, now empty, since removing it would move every row
            // below up by one.
            list->removeAllObjects();
        } else {
            for (const Ref<Object>& slot : list->mutableObjects()) EmptyValue(slot.get());
        }
    }
    Shrink();
    SetDirty();
    ClearCache();
}

void Worksheet::EmptyCols(uint32_t firstColumn, uint32_t count, int32_t mode) {
    const uint32_t rows = GetRowCount();
    for (uint32_t row = 0; row < rows; ++row) {
        auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, row));
        if (!list || list->count() <= firstColumn) continue;
        const uint64_t end = std::min<uint64_t>(list->count(), uint64_t{firstColumn} + count);
        for (uint64_t column = firstColumn; column < end; ++column) {
            if (mode == 0) {
                // The slot is cleared, not erased, so that the columns to its right keep their
                // index. Shrink then trims rows left with empties at the end.
                StoreAt(list, static_cast<uint32_t>(column), nullptr);
            } else {
                EmptyValue(ObjectAt(list, static_cast<uint32_t>(column)));
            }
        }
    }
    Shrink();
    SetDirty();
    ClearCache();
}

// --- storage -------------------------------------------------------------------------------------

void Worksheet::Shrink() {
    // The count must be found afresh: a cached one from before the edit would keep rows that are
    // now empty.
    m_uiRows = kNotKnown;
    const uint32_t rows = GetRowCount();
    Slots& all = m_pRows_->mutableObjects();
    // Rows past the last one holding a cell hold nothing worth keeping.
    if (all.size() > rows) all.resize(rows);
    m_uiColumns = 0;
    for (Ref<Object>& slot : all) {
        // A row without a list is marked by the Null object, which must not be cast to an array.
        if (IsEmptySlot(slot)) continue;
        Slots& cells = static_cast<MutableArray*>(slot.get())->mutableObjects();
        while (!cells.empty() && IsEmptySlot(cells.back())) cells.pop_back();
        // Once trimmed, a list is as long as its last cell's column plus one: [a, _, b, _] shrinks
        // to three slots. Empty slots between cells stay, as they hold the later cells at their
        // columns.
        m_uiColumns = std::max(m_uiColumns, static_cast<uint32_t>(cells.size()));
    }
}

// Takes the lists at their present length, trailing empty slots included, and trims nothing.
// Callers that changed which rows hold cells must reset m_uiRows first.
void Worksheet::RecalculateColumns() {
    m_uiColumns = 0;
    const uint32_t rows = GetRowCount();
    for (uint32_t row = 0; row < rows; ++row) {
        if (auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, row)))
            m_uiColumns = std::max(m_uiColumns, list->count());
    }
}

// --- the reference walk --------------------------------------------------------------------------

void Worksheet::ShiftReferences(ShiftReferencesContext* context) {
    if (!context) return;
    // Formulas on other sheets can point at the moved cells, so the workbook is asked to carry the
    // shift. A sheet without one adjusts its own cells.
    if (Workbook* workbook = GetWorkbook()) {
        workbook->ShiftReferences(context);
    } else {
        DoShiftReferences(context);
    }
}

// Visits every stored cell and not just those in the shifted area, because a formula anywhere on
// the sheet may refer to cells that moved.
void Worksheet::DoShiftReferences(ShiftReferencesContext* context) {
    for (const Ref<Object>& slot : m_pRows_->mutableObjects()) {
        if (IsEmptySlot(slot)) continue;
        for (const Ref<Object>& entry : static_cast<MutableArray*>(slot.get())->mutableObjects()) {
            if (!IsEmptySlot(entry)) static_cast<Cell*>(entry.get())->ShiftReferences(context);
        }
    }
}

// firstRow is the first moved row by its old position, and a negative count means up. The context
// gets the landing row instead: inserting 3 rows at 10 gives top row 13 and shift +3; deleting
// them is called with 13 and -3 and gives top row 10.
void Worksheet::ShiftRowReferences(uint32_t firstRow, int32_t count) {
    auto context = make<ShiftReferencesContext>();
    context->SetBeforeShift(false);
    context->SetShiftType(count >= 0 ? ShiftReferencesContext::ShiftInsertDown : ShiftReferencesContext::ShiftDeleteUp);
    // For a negative count the cast wraps, and the unsigned addition wraps back, so 13 plus -3
    // comes to 10.
    context->SetTopRow(firstRow + static_cast<uint32_t>(count));
    context->SetBottomRow(ShiftReferencesContext::kToTheEnd);
    context->SetLeftCol(0);
    context->SetRightCol(ShiftReferencesContext::kToTheEnd);
    context->SetShift(0, count);
    context->SetSrcWorksheet(this);
    context->SetDstWorksheet(this);
    ShiftReferences(context);
}

// The column counterpart of ShiftRowReferences, with the same convention: all rows are covered,
// the left edge is where the first moved column lands, and the shift goes into the horizontal
// part.
void Worksheet::ShiftColReferences(uint32_t firstColumn, int32_t count) {
    auto context = make<ShiftReferencesContext>();
    context->SetBeforeShift(false);
    context->SetShiftType(count >= 0 ? ShiftReferencesContext::ShiftInsertRight
                                     : ShiftReferencesContext::ShiftDeleteLeft);
    context->SetTopRow(0);
    context->SetBottomRow(ShiftReferencesContext::kToTheEnd);
    context->SetLeftCol(firstColumn + static_cast<uint32_t>(count));
    context->SetRightCol(ShiftReferencesContext::kToTheEnd);
    context->SetShift(count, 0);
    context->SetSrcWorksheet(this);
    context->SetDstWorksheet(this);
    ShiftReferences(context);
}

}  // namespace tsr
