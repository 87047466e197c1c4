// Sorting the rows of a range by key columns, or its columns by key rows.
//
// A sort reads every key value once into a SortValue and orders the index list with a stable
// sort over those, so the comparison never reaches process-wide state and two sheets can sort at
// the same time. The order is total: each kind of value has a rank, and values of one rank compare
// by value, so the result never depends on the sort routine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/SpreadsheetUndoActions.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

// Ascending order of the kinds of values. Errors and values whose kind cannot be told sit between
// texts and logical values, whichever side of the comparison they are on.
enum class SortRank : int32_t { Empty = 0, Number = 1, Date = 2, Text = 3, Error = 4, Logical = 5 };

struct SortValue {
    SortRank rank = SortRank::Empty;
    double number = 0.0;  // numbers, and logical values as 0 or 1
    Ref<Date> date;
    Ref<String> text;
};

SortValue ReadSortValue(Worksheet* sheet, CellBase* cell, uint32_t row, uint32_t column, MutableArray* stack,
                        WorksheetError* error) {
    SortValue value;
    if (!cell) return value;
    try {
        error->ResetError();
        switch (cell->GetBaseType(stack, error)) {
            case CellBase::CellTypeEmpty: value.rank = SortRank::Empty; break;
            case CellBase::CellTypeNumber:
                value.number = cell->GetNumberValue(stack, row, column, true, error);
                // A NaN would break the order's transitivity: file it with the errors.
                value.rank = std::isnan(value.number) ? SortRank::Error : SortRank::Number;
                break;
            case CellBase::CellTypeDateTime:
                value.date = cell->GetDateValue(stack, row, column, error);
                value.rank = value.date ? SortRank::Date : SortRank::Error;
                break;
            case CellBase::CellTypeText:
                value.text = cell->newValue(sheet->GetDefaultFormat(column, row), false, stack, row, column, error);
                value.rank = SortRank::Text;
                break;
            case CellBase::CellTypeLogical:
                value.number = cell->GetLogicalValue(stack, row, column, error) ? 1.0 : 0.0;
                value.rank = SortRank::Logical;
                break;
            default: value.rank = SortRank::Error; break;
        }
    } catch (...) {
        // A value that cannot be read sorts as an error rather than stopping the sort.
        value = SortValue();
        value.rank = SortRank::Error;
    }
    return value;
}

int32_t CompareSortValues(const SortValue& a, const SortValue& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    switch (a.rank) {
        case SortRank::Number:
        case SortRank::Logical: return RirizoReruzu::CompareDoubles(a.number, b.number);
        case SortRank::Date: return RirizoReruzu::CompareDates(a.date, b.date, true);
        case SortRank::Text: return RirizoReruzu::CompareStringsNoCase(a.text, b.text);
        default: return 0;
    }
}

// What one running sort compares by: the key values of every index, read once before sorting.
class SortContext {
public:
    SortContext(uint32_t keyCount, uint32_t indexCount, bool ascending)
        : m_uiIndexCount(indexCount), m_bAscending(ascending), m_values(size_t(keyCount) * indexCount) {}

    SortValue& At(uint32_t key, uint32_t position) { return m_values[size_t(key) * m_uiIndexCount + position]; }

    // Positions are offsets into the index list as it was built.
    bool Less(uint32_t a, uint32_t b) const { return Compare(a, b) < 0; }
    int32_t Compare(uint32_t a, uint32_t b) const {
        const size_t keys = m_uiIndexCount ? m_values.size() / m_uiIndexCount : 0;
        for (size_t key = 0; key < keys; ++key) {
            const int32_t result =
                CompareSortValues(m_values[key * m_uiIndexCount + a], m_values[key * m_uiIndexCount + b]);
            if (result != 0) return m_bAscending ? result : -result;
        }
        return 0;
    }

private:
    uint32_t m_uiIndexCount;
    bool m_bAscending;
    std::vector<SortValue> m_values;
};

// A number's bits as an unsigned key in the numbers' order (no NaN comes here): the sign bit
// flipped for positive numbers, every bit for negative ones. A negative zero is made positive
// first, as the compare holds the two zeros equal.
uint64_t OrderedNumberKey(double number) {
    uint64_t bits = 0;
    const double value = number + 0.0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
}

// A stable radix sort of positions by their keys, least significant digit first; a digit that
// every key shares takes no pass.
void RadixSortByKey(std::vector<std::pair<uint64_t, uint32_t>>& entries) {
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    std::vector<std::pair<uint64_t, uint32_t>> other(entries.size());
    std::vector<uint32_t> counts(kBuckets);
    for (int shift = 0; shift < 64; shift += kBits) {
        std::fill(counts.begin(), counts.end(), 0u);
        for (const auto& entry : entries) ++counts[(entry.first >> shift) & (kBuckets - 1)];
        if (counts[(entries.front().first >> shift) & (kBuckets - 1)] == entries.size()) continue;
        uint32_t at = 0;
        for (uint32_t& count : counts) at += std::exchange(count, at);
        for (const auto& entry : entries) other[counts[(entry.first >> shift) & (kBuckets - 1)]++] = entry;
        entries.swap(other);
    }
}

// The common sort by one key that holds no texts or dates, in the order CompareSortValues gives:
// the entries go to their ranks' runs in the ranks' order, each run in the entries' own order,
// and the runs of numbers and logical values, which compare by value, are then sorted stably by
// their values' ordered bits. Without a compare the sort costs a few passes over the entries.
// False, positions untouched, otherwise.
bool SortedByPlainKey(SortContext& context, uint32_t keyCount, uint32_t entries, bool ascending,
                      std::vector<uint32_t>& positions) {
    if (keyCount != 1) return false;
    constexpr size_t kRanks = size_t(SortRank::Logical) + 1;
    size_t runStart[kRanks] = {};
    for (uint32_t i = 0; i < entries; ++i) {
        const SortRank rank = context.At(0, i).rank;
        if (rank == SortRank::Text || rank == SortRank::Date) return false;
        ++runStart[size_t(rank)];
    }
    // Each rank's first place: the ranks ascending, or descending for a descending sort.
    size_t at = 0;
    for (size_t k = 0; k < kRanks; ++k) {
        const size_t rank = ascending ? k : kRanks - 1 - k;
        at += std::exchange(runStart[rank], at);
    }
    size_t next[kRanks];
    std::copy(runStart, runStart + kRanks, next);
    for (uint32_t i = 0; i < entries; ++i) positions[next[size_t(context.At(0, i).rank)]++] = i;
    std::vector<std::pair<uint64_t, uint32_t>> run;
    for (const SortRank rank : {SortRank::Number, SortRank::Logical}) {
        const size_t first = runStart[size_t(rank)], last = next[size_t(rank)];
        if (last - first < 2) continue;
        run.resize(last - first);
        for (size_t j = first; j < last; ++j) {
            const uint64_t key = OrderedNumberKey(context.At(0, positions[j]).number);
            run[j - first] = {ascending ? key : ~key, positions[j]};
        }
        RadixSortByKey(run);
        for (size_t j = first; j < last; ++j) positions[j] = run[j - first].second;
    }
    return true;
}

// The last index of a range clamped to the sheet; false when the range starts outside it.
bool ClampRange(uint32_t first, uint32_t& last, uint32_t limit) {
    if (first >= limit) return false;
    if (last >= limit) last = limit - 1;
    return true;
}

// A key offset from the range's start; past the sheet it names no cell.
uint32_t KeyFromOffset(uint32_t first, uint32_t offset) {
    const uint64_t key = uint64_t(first) + offset;
    return key > 0xFFFFFFFFu ? Worksheet::kNotKnown : uint32_t(key);
}

// The new order of the count rows (columns) from first: order[i] is the row (column) whose cells go
// to first + i. Rows past the last stored one hold nothing, so they are one block of equal empty
// values: it is sorted as a single entry and spread out again afterwards in their own order, which
// makes sorting whole columns cost what the sheet holds and keeps the order a permutation (an
// undo moves every row back, what was typed into the blank ones since included).
std::vector<uint32_t> SortedOrder(Worksheet* sheet, bool rows, uint32_t first, uint32_t count, const uint32_t* keys,
                                  uint32_t keyCount, bool ascending) {
    const uint32_t stored = rows ? sheet->GetRowCount() : sheet->GetColCount();
    const uint32_t real = first < stored ? std::min(count, stored - first) : 0;
    const uint32_t blank = count - real;
    const uint32_t entries = real + (blank != 0 ? 1 : 0);
    SortContext context(keyCount, entries, ascending);
    Ref<MutableArray> stack = MutableArray::create();
    WorksheetError error;
    for (uint32_t key = 0; key < keyCount; ++key) {
        for (uint32_t i = 0; i < real; ++i) {
            const uint32_t row = rows ? first + i : keys[key];
            const uint32_t column = rows ? keys[key] : first + i;
            context.At(key, i) = ReadSortValue(sheet, sheet->GetCell(column, row), row, column, stack, &error);
        }
    }
    std::vector<uint32_t> positions(entries);
    if (!SortedByPlainKey(context, keyCount, entries, ascending, positions)) {
        for (uint32_t i = 0; i < entries; ++i) positions[i] = i;
        std::stable_sort(positions.begin(), positions.end(),
                         [&context](uint32_t a, uint32_t b) { return context.Less(a, b); });
    }
    std::vector<uint32_t> order;
    order.reserve(count);
    for (uint32_t position : positions) {
        if (position == real) {
            for (uint32_t k = 0; k < blank; ++k) order.push_back(first + real + k);
        } else {
            order.push_back(first + position);
        }
    }
    return order;
}

// Whether a merged area stands in the way of sorting the range's rows (byRows) or columns: one
// that meets the range and spans more than one row (column) would cover cells of other rows
// (columns) once its anchor moved, hiding their values; one that reaches over the range's sides
// would be cut. A merge within one row (column) and inside the range moves with it; meets tells
// whether any area meets the range at all.
bool SortRangeCrossesMerges(Worksheet* sheet, uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow,
                            bool byRows, bool* meets) {
    *meets = false;
    MutableArray* anchors = sheet->GetMergeInfo();
    for (uint32_t i = 0; anchors && i < anchors->count(); ++i) {
        auto* anchor = static_cast<CellHolder*>(anchors->objectAtIndex(i));
        CellFormat* format = anchor && anchor->m_pCell ? anchor->m_pCell->GetFormat() : nullptr;
        if (!format) continue;
        const uint64_t left = anchor->m_uiCol, top = anchor->m_uiRow;
        const uint64_t right = left + uint64_t(std::max<int32_t>(format->GetMergeCols(), 0));
        const uint64_t bottom = top + uint64_t(std::max<int32_t>(format->GetMergeRows(), 0));
        if (right < firstCol || left > lastCol || bottom < firstRow || top > lastRow) continue;
        *meets = true;
        if (byRows ? bottom != top || left < firstCol || right > lastCol
                   : right != left || top < firstRow || bottom > lastRow)
            return true;
    }
    return false;
}

}  // namespace

// --- comparisons ---------------------------------------------------------------------------------

int32_t Worksheet::CompareCells(CellBase* a, CellBase* b, uint32_t rowA, uint32_t colA, uint32_t rowB, uint32_t colB) {
    Ref<MutableArray> stack = MutableArray::create();
    WorksheetError error;
    const SortValue first = ReadSortValue(this, a, rowA, colA, stack, &error);
    const SortValue second = ReadSortValue(this, b, rowB, colB, stack, &error);
    return CompareSortValues(first, second);
}

int32_t Worksheet::DoCompareRows(uint32_t rowA, uint32_t rowB, const uint32_t* keyCols, uint32_t keyCount,
                                 bool ascending) {
    for (uint32_t key = 0; keyCols && key < keyCount; ++key) {
        const uint32_t column = keyCols[key];
        const int32_t result = CompareCells(GetCell(column, rowA), GetCell(column, rowB), rowA, column, rowB, column);
        if (result != 0) return ascending ? result : -result;
    }
    return 0;
}

int32_t Worksheet::DoCompareCols(uint32_t colA, uint32_t colB, const uint32_t* keyRows, uint32_t keyCount,
                                 bool ascending) {
    for (uint32_t key = 0; keyRows && key < keyCount; ++key) {
        const uint32_t row = keyRows[key];
        const int32_t result = CompareCells(GetCell(colA, row), GetCell(colB, row), row, colA, row, colB);
        if (result != 0) return ascending ? result : -result;
    }
    return 0;
}

// --- the range sorts -----------------------------------------------------------------------------

bool Worksheet::SortRangeByCol(uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow,
                               uint32_t keyOffset, bool ascending) {
    const uint32_t key = KeyFromOffset(firstCol, keyOffset);
    return SortRangeByCols(firstCol, firstRow, lastCol, lastRow, &key, 1, ascending);
}

bool Worksheet::SortRangeByRow(uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow,
                               uint32_t keyOffset, bool ascending) {
    const uint32_t key = KeyFromOffset(firstRow, keyOffset);
    return SortRangeByRows(firstCol, firstRow, lastCol, lastRow, &key, 1, ascending);
}

namespace {

// A sort of the range's rows by key columns (rows) or of its columns by key rows: the order
// found, the caches dropped, the cells moved once and the move kept as one undo step.
bool SortRangeAlong(Worksheet* sheet, bool rows, uint32_t firstCol, uint32_t firstRow, uint32_t lastCol,
                    uint32_t lastRow, const uint32_t* keys, uint32_t keyCount, bool ascending) {
    if (firstCol > lastCol || firstRow > lastRow) return false;
    if (!ClampRange(firstCol, lastCol, Worksheet::kMaxCols) || !ClampRange(firstRow, lastRow, Worksheet::kMaxRows))
        return false;
    if (!keys) keyCount = 0;
    bool meetsMerges = false;
    if (SortRangeCrossesMerges(sheet, firstCol, firstRow, lastCol, lastRow, rows, &meetsMerges)) return false;

    const uint32_t first = rows ? firstRow : firstCol;
    const uint32_t count = rows ? lastRow - firstRow + 1 : lastCol - firstCol + 1;
    std::vector<uint32_t> order = SortedOrder(sheet, rows, first, count, keys, keyCount, ascending);
    // The caches go before the cells move, while the cells are still met in the order they lie
    // in memory: after the move a pass over the sheet would reach them in the sorted order, a
    // cache miss a cell. Nothing the move does reads a value, so none is kept again before it ends.
    // No row height or column width moves with the cells; the merged areas stay unless one moved.
    sheet->ClearCacheKeeping(meetsMerges ? Worksheet::kKeepSizes : Worksheet::kKeepSizes | Worksheet::kKeepMergedCells);
    std::vector<Worksheet::SortMovedCell> moved;
    if (rows) sheet->RearrangeRows(order.data(), firstCol, firstRow, lastCol, lastRow, &moved);
    else sheet->RearrangeCols(order.data(), firstCol, firstRow, lastCol, lastRow, &moved);
    if (Workbook* workbook = sheet->GetWorkbook())
        workbook->AddUndo(make<UndoSortAction>(sheet, rows, firstCol, firstRow, lastCol, lastRow, std::move(order),
                                               std::move(moved)));
    sheet->SetDirty();
    return true;
}

}  // namespace

bool Worksheet::SortRangeByCols(uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow,
                                const uint32_t* keyCols, uint32_t keyCount, bool ascending) {
    return SortRangeAlong(this, true, firstCol, firstRow, lastCol, lastRow, keyCols, keyCount, ascending);
}

bool Worksheet::SortRangeByRows(uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow,
                                const uint32_t* keyRows, uint32_t keyCount, bool ascending) {
    return SortRangeAlong(this, false, firstCol, firstRow, lastCol, lastRow, keyRows, keyCount, ascending);
}

// --- moving the cells ----------------------------------------------------------------------------
//
// The order is one permutation, applied once: every cell of the range is taken out of its slot
// (the reference moved, nothing copied) and put straight into its new one, so each cell moves once
// and the slots are reached through the row lists without the per-cell bookkeeping of SetCell;
// what that bookkeeping keeps (the row count, the lookups, the dependency index) is dropped once
// by the sort's cache clear. Only a cell that really moves has its references shifted. Rows
// (columns) past the last stored one hold no cells before the move, so the loops pass over them:
// a sort of whole columns moves what the sheet holds, not what it could hold.

namespace {

// The stored cell slots of one row list from first to last, moved out into taken (which has room
// for last - first + 1), each slot left holding the empty marker.
void TakeSortedSlots(MutableArray* list, uint32_t first, uint32_t last, Ref<Object>* taken) {
    if (!list) return;
    std::vector<Ref<Object>>& slots = list->mutableObjects();
    const size_t end = std::min<size_t>(slots.size(), size_t(last) + 1);
    Object* empty = Null::null();
    for (size_t column = first; column < end; ++column) {
        if (slots[column].get() == empty) continue;
        taken[column - first] = std::move(slots[column]);
        slots[column] = Ref<Object>(empty);
    }
}

// Shifts a moving cell's references by its move, first keeping what an undo has to put back.
void ShiftSortedCell(Cell* cell, ShiftReferencesContext* shift, int32_t columns, int32_t rows,
                     std::vector<Worksheet::SortMovedCell>* saved) {
    Worksheet::SortMovedCell kept;
    if (cell->GetCellType() == CellBase::CellTypeFormula) {
        if (CalculatedCell* node = cell->GetCalculatedCell())
            kept.formula = CalculatedCell::clone(cell->GetParentWorksheet(), node);
    }
    if (String* text = cell->GetFileFormulaText_()) kept.fileText = Ref<String>(text);
    if (kept.formula || kept.fileText) {
        kept.cell = Ref<Cell>(cell);
        saved->push_back(std::move(kept));
    }
    shift->SetShift(columns, rows);
    cell->ShiftReferences(shift);
}

// Puts a taken cell into a slot the take left empty (or past the end of its row list).
void PutSortedSlot(MutableArray* list, uint32_t column, Ref<Object>& cell) {
    std::vector<Ref<Object>>& slots = list->mutableObjects();
    if (slots.size() <= column) slots.resize(size_t(column) + 1, Ref<Object>(Null::null()));
    slots[column] = std::move(cell);
}

}  // namespace

void Worksheet::RearrangeRows(const uint32_t* order, uint32_t firstCol, uint32_t firstRow, uint32_t lastCol,
                              uint32_t lastRow, std::vector<SortMovedCell>* saved) {
    if (!order || firstCol > lastCol || firstRow > lastRow) return;
    const uint32_t storedRows = GetRowCount();
    const uint32_t storedCols = GetColCount();
    if (storedRows == 0 || firstCol >= storedCols || firstRow >= storedRows) return;
    lastCol = std::min(lastCol, storedCols - 1);
    const uint32_t count = lastRow - firstRow + 1;
    const uint32_t stored = std::min(count, storedRows - firstRow);
    const uint32_t width = lastCol - firstCol + 1;
    // Where each stored row goes, as an offset from the first row.
    std::vector<uint32_t> destination(stored, kNotKnown);
    for (uint32_t i = 0; i < count; ++i)
        if (order[i] >= firstRow && order[i] - firstRow < stored) destination[order[i] - firstRow] = i;
    Ref<ShiftReferencesContext> shift;
    if (saved) {
        shift = make<ShiftReferencesContext>(ShiftReferencesContext::ShiftCopyCells, this, this);
        shift->SetSourceArea(firstRow, firstCol, lastRow, lastCol);
    }
    // The take walks the rows in their old order, which is the order their cells were made in and
    // lie in memory, so the references of a cell that moves are shifted here, while it is in
    // cache; the puts below then move pointers without reading a cell. A taken slot is left
    // null, not the empty marker, so that neither the take nor the put that fills it again counts
    // a reference to the shared marker (an atomic step a cell); the put pass marks the slots left
    // null as empty again.
    std::vector<Ref<Object>> taken(size_t(stored) * width);
    for (uint32_t source = 0; source < stored; ++source) {
        auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, firstRow + source));
        if (!list) continue;
        std::vector<Ref<Object>>& slots = list->mutableObjects();
        const size_t end = std::min<size_t>(slots.size(), size_t(lastCol) + 1);
        Ref<Object>* cells = &taken[size_t(source) * width];
        const int32_t by =
            destination[source] == kNotKnown ? 0 : int32_t(int64_t(destination[source]) - int64_t(source));
        for (size_t column = firstCol; column < end; ++column) {
            if (slots[column].get() == Null::null()) continue;
            Ref<Object>& cell = cells[column - firstCol];
            cell.swap(slots[column]);
            if (by != 0 && saved) ShiftSortedCell(static_cast<Cell*>(cell.get()), shift, 0, by, saved);
        }
    }
    // The taken rows are read in the sorted order, one jump a row: the row a few places on is
    // asked for early so that its slots are in cache when it is reached.
    constexpr uint32_t kAhead = 16;
    for (uint32_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const uint32_t ahead = order[i + kAhead];
            if (ahead >= firstRow && ahead - firstRow < stored)
                __builtin_prefetch(&taken[size_t(ahead - firstRow) * width]);
        }
        auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, firstRow + i));
        const uint32_t source = order[i];
        if (source >= firstRow && source - firstRow < stored) {
            Ref<Object>* cells = &taken[size_t(source - firstRow) * width];
            for (uint32_t c = 0; c < width; ++c) {
                if (!cells[c]) continue;
                if (!list) list = GetOrCreateRow(firstRow + i).get();
                std::vector<Ref<Object>>& slots = list->mutableObjects();
                const uint32_t column = firstCol + c;
                if (slots.size() <= column) slots.resize(size_t(column) + 1, Ref<Object>(Null::null()));
                if (!slots[column]) slots[column].swap(cells[c]);
                else slots[column] = std::move(cells[c]);
            }
        }
        // A slot this row gave up and no cell filled holds nothing.
        if (i < stored && list) {
            std::vector<Ref<Object>>& slots = list->mutableObjects();
            const size_t end = std::min<size_t>(slots.size(), size_t(lastCol) + 1);
            for (size_t column = firstCol; column < end; ++column)
                if (!slots[column]) slots[column] = Ref<Object>(Null::null());
        }
    }
    m_uiRows = kNotKnown;
}

void Worksheet::RearrangeCols(const uint32_t* order, uint32_t firstCol, uint32_t firstRow, uint32_t lastCol,
                              uint32_t lastRow, std::vector<SortMovedCell>* saved) {
    if (!order || firstCol > lastCol || firstRow > lastRow) return;
    const uint32_t storedRows = GetRowCount();
    const uint32_t storedCols = GetColCount();
    if (storedCols == 0 || firstRow >= storedRows || firstCol >= storedCols) return;
    lastRow = std::min(lastRow, storedRows - 1);
    const uint32_t count = lastCol - firstCol + 1;
    // Columns past the last stored one hold nothing: only the stored ones are taken.
    const uint32_t stored = std::min(count, storedCols - firstCol);
    Ref<ShiftReferencesContext> shift =
        make<ShiftReferencesContext>(ShiftReferencesContext::ShiftCopyCells, this, this);
    shift->SetSourceArea(firstRow, firstCol, lastRow, lastCol);
    std::vector<Ref<Object>> taken(stored);
    for (uint32_t row = firstRow; row <= lastRow; ++row) {
        auto* list = static_cast<MutableArray*>(ObjectAt(m_pRows_, row));
        if (!list || list->count() <= firstCol) continue;
        TakeSortedSlots(list, firstCol, firstCol + stored - 1, taken.data());
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t source = order[i];
            if (source < firstCol || source - firstCol >= stored || !taken[source - firstCol]) continue;
            Ref<Object>& cell = taken[source - firstCol];
            const int32_t by = int32_t(int64_t(firstCol) + i - int64_t(source));
            if (by != 0 && saved) ShiftSortedCell(static_cast<Cell*>(cell.get()), shift, by, 0, saved);
            PutSortedSlot(list, firstCol + i, cell);
            if (firstCol + i + 1 > m_uiColumns) m_uiColumns = firstCol + i + 1;
        }
    }
    m_uiRows = kNotKnown;
}

// --- quicksort of an index list ------------------------------------------------------------------
//
// The partition takes the element at the low end as pivot. The smaller side is sorted by
// recursion and the larger one by the loop, so an index list already in order cannot exhaust the
// stack however long it is.

namespace {

template <class Compare>
void QuickSortIndexes(uint32_t* indexes, int64_t low, int64_t high, Compare compare) {
    while (low < high) {
        const uint32_t pivot = indexes[low];
        int64_t i = low;
        int64_t j = high + 1;
        for (;;) {
            while (compare(indexes[++i], pivot) < 0) {
                if (i == high) break;
            }
            while (compare(pivot, indexes[--j]) < 0) {
                if (j == low) break;
            }
            if (i >= j) break;
            std::swap(indexes[i], indexes[j]);
        }
        std::swap(indexes[low], indexes[j]);
        if (j - low < high - j) {
            QuickSortIndexes(indexes, low, j - 1, compare);
            low = j + 1;
        } else {
            QuickSortIndexes(indexes, j + 1, high, compare);
            high = j - 1;
        }
    }
}

}  // namespace

void Worksheet::QuickSortRows(uint32_t* indexes, uint32_t count, const uint32_t* keyCols, uint32_t keyCount,
                              bool ascending) {
    if (indexes && count > 1) QuickSortRowsEx(indexes, 0, int64_t(count) - 1, keyCols, keyCount, ascending);
}

void Worksheet::QuickSortRowsEx(uint32_t* indexes, int64_t low, int64_t high, const uint32_t* keyCols,
                                uint32_t keyCount, bool ascending) {
    if (!indexes || low < 0) return;
    QuickSortIndexes(indexes, low, high,
                     [&](uint32_t a, uint32_t b) { return DoCompareRows(a, b, keyCols, keyCount, ascending); });
}

void Worksheet::QuickSortCols(uint32_t* indexes, uint32_t count, const uint32_t* keyRows, uint32_t keyCount,
                              bool ascending) {
    if (indexes && count > 1) QuickSortColsEx(indexes, 0, int64_t(count) - 1, keyRows, keyCount, ascending);
}

void Worksheet::QuickSortColsEx(uint32_t* indexes, int64_t low, int64_t high, const uint32_t* keyRows,
                                uint32_t keyCount, bool ascending) {
    if (!indexes || low < 0) return;
    QuickSortIndexes(indexes, low, high,
                     [&](uint32_t a, uint32_t b) { return DoCompareCols(a, b, keyRows, keyCount, ascending); });
}

}  // namespace tsr
