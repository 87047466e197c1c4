/*
 * Measures, walks, evaluates, shifts and prints a rectangular cell reference. The corners and
 * their "$" flags are stored separately, and the edge getters derive the normalised bounds that
 * sizes, lookups and most shift decisions use. A request for a single value goes through
 * IntersectionAt, which picks one cell and leaves the evaluation to a CellReference. A structural
 * change enters at ShiftReferences, which rewrites the corners, directly or through SetBounds, or
 * clears m_Valid. Once m_Valid is false, the edges read as kNone, the sizes as 0 and the edit text
 * as the invalid-reference string.
 */
#include "engine/spreadsheet/cells/CellRange.h"

#include "engine/spreadsheet/cells/CellReference.h"

#include <algorithm>
#include <limits>

#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "engine/spreadsheet/formula/FormulaEvaluation.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

// Lies above every row and column index on a sheet, so it cannot be mistaken for a real edge.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Kept per thread, so counting needs no lock. It is not reset here: the cost of one walk is the
// difference between two readings of PositionsLookedAt.
thread_local uint64_t t_positionsLookedAt = 0;


}  // namespace

CellRange::CellRange(Worksheet* worksheet, Worksheet* refWorksheet, int32_t column1, int32_t row1, int32_t column2,
                     int32_t row2, bool columnFixed1, bool rowFixed1, bool columnFixed2, bool rowFixed2)
    : CellRefBase(worksheet, refWorksheet, column1, row1, columnFixed1, rowFixed1),
      m_iRow2(row2),
      m_iCol2(column2),
      m_bRowFixed2(rowFixed2),
      m_bColFixed2(columnFixed2) {
    // The base constructor has judged only the first corner; one corner off the sheet is enough to
    // make the whole range invalid.
    m_Valid = m_Valid && IsRowOnSheet(row2) && IsColumnOnSheet(column2);
}

Ref<CellBase> CellRange::copy(Worksheet* worksheet) {
    auto range = make<CellRange>(worksheet, GetRefWorksheet(), m_iCol, m_iRow, m_iCol2, m_iRow2, m_bColFixed,
                                 m_bRowFixed, m_bColFixed2, m_bRowFixed2);
    // The constructor judges coordinates alone. A range invalidated by a deletion can still hold
    // coordinates that lie on the sheet, so without this line its copy would become valid again.
    range->SetValid(m_Valid);
    range->SetBracketed(m_bBracketed);
    return range;
}

uint32_t CellRange::GetTopRow() const { return m_Valid ? static_cast<uint32_t>(std::min(m_iRow, m_iRow2)) : kNone; }
uint32_t CellRange::GetBottomRow() const { return m_Valid ? static_cast<uint32_t>(std::max(m_iRow, m_iRow2)) : kNone; }
uint32_t CellRange::GetLeftCol() const { return m_Valid ? static_cast<uint32_t>(std::min(m_iCol, m_iCol2)) : kNone; }
uint32_t CellRange::GetRightCol() const { return m_Valid ? static_cast<uint32_t>(std::max(m_iCol, m_iCol2)) : kNone; }
// The validity test has to come first: two kNone edges would subtract to 0 and give a width of 1.
uint32_t CellRange::GetWidth() const { return m_Valid ? GetRightCol() - GetLeftCol() + 1 : 0; }
uint32_t CellRange::GetHeight() const { return m_Valid ? GetBottomRow() - GetTopRow() + 1 : 0; }

int32_t CellRange::GetValueCount() {
    const uint64_t count = GetPositionCount();
    // The limit is applied in 64 bits, before the cast. The 2^34 positions of a whole sheet cut to
    // 32 bits would come out as 0.
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::min(count, kMax));
}

// Takes the column before the row, the reverse of IntersectionAt; swapped arguments would still
// compile.
bool CellRange::IsCellInRange(uint32_t column, uint32_t row) const {
    return m_Valid && column >= GetLeftCol() && column <= GetRightCol() && row >= GetTopRow() && row <= GetBottomRow();
}

// Both row flags must be fixed as well. A range typed with relative rows that happens to span
// every row is an ordinary rectangle, and copies shift it.
bool CellRange::IsWholeColumns() const {
    return m_Valid && m_bRowFixed && m_bRowFixed2 && GetTopRow() == 0 && GetBottomRow() == kMaxRows - 1;
}

bool CellRange::IsWholeRows() const {
    return m_Valid && m_bColFixed && m_bColFixed2 && GetLeftCol() == 0 && GetRightCol() == kMaxColumns - 1;
}

uint64_t CellRange::PositionsLookedAt() { return t_positionsLookedAt; }

Ref<Cell> CellRange::GetCellInRange(uint32_t columnOffset, uint32_t rowOffset, WorksheetError* error) const {
    // Counted before any check, so reads that end in null add to the cost too.
    ++t_positionsLookedAt;
    if (!m_Valid) {
        if (error) error->SetInvalidReference();
        return nullptr;
    }
    Worksheet* sheet = GetRefWorksheet();
    // Added in 64 bits, so a large offset cannot wrap round to a small index and pass the sheet
    // check below.
    const uint64_t column = uint64_t{GetLeftCol()} + columnOffset;
    const uint64_t row = uint64_t{GetTopRow()} + rowOffset;
    if (!sheet || !IsColumnOnSheet(static_cast<int64_t>(column)) || !IsRowOnSheet(static_cast<int64_t>(row)))
        return nullptr;
    Ref<Cell> cell = sheet->GetCell(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
    if (cell) FormulaEvaluation::NoteCellPlace(cell.get(), static_cast<uint32_t>(row), static_cast<uint32_t>(column));
    return cell;
}

// The width is tested first, then the height, so a single-cell range answers to a formula in its
// row or in its column. With zero-based indexes, A1:A10 asked from row 4 gives A5, whatever the
// asking column. A1:C1 asked from column 1 gives B1, and from column 7 it sets the invalid-value
// error.
Ref<CellReference> CellRange::IntersectionAt(uint32_t row, uint32_t column, WorksheetError* error) const {
    if (!m_Valid) {
        if (error) error->SetInvalidReference();
        return nullptr;
    }
    uint32_t atColumn = 0;
    uint32_t atRow = 0;
    if (GetWidth() == 1 && row >= GetTopRow() && row <= GetBottomRow()) {
        atColumn = GetLeftCol();
        atRow = row;
    } else if (GetHeight() == 1 && column >= GetLeftCol() && column <= GetRightCol()) {
        atColumn = column;
        atRow = GetTopRow();
    } else {
        if (error) error->SetInvalidValue();
        return nullptr;
    }
    return CellReference::cellReference(GetParentWorksheet(), GetRefWorksheet(), int32_t(atColumn), int32_t(atRow),
                                        false, false);
}

int32_t CellRange::BaseTypeAt(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) const {
    Ref<CellReference> cell = IntersectionAt(row, column, error);
    return cell ? cell->GetBaseType(stack, error) : BaseTypeUnset;
}

Ref<String> CellRange::newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row,
                                     uint32_t column, WorksheetError* error) {
    Ref<CellReference> cell = IntersectionAt(row, column, error);
    return cell ? cell->newValue(format, forceFormat, stack, row, column, error) : nullptr;
}

double CellRange::DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                   WorksheetError* error) {
    Ref<CellReference> cell = IntersectionAt(row, column, error);
    return cell ? cell->GetNumberValue(stack, row, column, textIsInvalid, error) : 0.0;
}

Ref<Date> CellRange::DoGetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    Ref<CellReference> cell = IntersectionAt(row, column, error);
    return cell ? cell->GetDateValue(stack, row, column, error) : nullptr;
}

bool CellRange::DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    Ref<CellReference> cell = IntersectionAt(row, column, error);
    return cell && cell->GetLogicalValue(stack, row, column, error);
}

// Splits the index into a row and a column offset: with width 3, index 7 is row offset 2, column
// offset 1. The height is not tested, so an index past the last position reads below the range.
Ref<Cell> CellRange::GetCellInRangeByIndex(uint64_t index, WorksheetError* error) const {
    if (!m_Valid) {
        if (error) error->SetInvalidReference();
        return nullptr;
    }
    const uint64_t width = GetWidth();  // at least 1 for a valid range
    const uint64_t rowOffset = index / width;
    // Must stay ahead of the cast to 32 bits, which could turn a huge row offset into a valid one.
    if (rowOffset >= kMaxRows) return nullptr;
    return GetCellInRange(static_cast<uint32_t>(index % width), static_cast<uint32_t>(rowOffset), error);
}

// The visitor returns false to stop early, and the cell it stopped on is included in the returned
// count. The bounds are read ahead of the visits, so rows or cells added past them meanwhile are
// not walked. For A1:C10 over four stored rows of two cells each, the position counter grows by 4
// rows and 8 slots, 12 in all.
uint64_t CellRange::ForEachStoredCell(const std::function<bool(uint32_t, uint32_t, Cell*)>& visit) const {
    Worksheet* sheet = GetRefWorksheet();
    if (!m_Valid || !sheet) return 0;
    // Each row is asked for its own length, so a sheet with one cell far right and one far down
    // costs its rows and those cells, not the rectangle between them.
    const uint64_t rowEnd = std::min<uint64_t>(uint64_t{GetBottomRow()} + 1, sheet->GetStoredRowCount_());
    const uint32_t left = GetLeftCol();
    uint64_t visited = 0;
    for (uint64_t row = GetTopRow(); row < rowEnd; ++row) {
        ++t_positionsLookedAt;
        Ref<MutableArray> list = sheet->GetRow(static_cast<uint32_t>(row));
        if (!list) continue;
        const uint64_t columnEnd = std::min<uint64_t>(uint64_t{GetRightCol()} + 1, list->count());
        for (uint64_t column = left; column < columnEnd; ++column) {
            Object* slot = list->objectAtIndex(static_cast<uint32_t>(column));
            ++t_positionsLookedAt;
            // A gap in a stored row is either a null pointer or the shared Null object. Both must
            // be skipped before the cast to Cell.
            if (!slot || slot == Null::null()) continue;
            ++visited;
            FormulaEvaluation::NoteCellPlace(static_cast<Cell*>(slot), static_cast<uint32_t>(row),
                                             static_cast<uint32_t>(column));
            if (!visit(static_cast<uint32_t>(row), static_cast<uint32_t>(column), static_cast<Cell*>(slot))) {
                return visited;
            }
        }
    }
    return visited;
}

// Works on one axis at a time. With first 2 relative, second 5 fixed and delta 4, the moved value
// 6 passes 5, so the pair becomes 5 fixed, 6 relative. The flags are swapped with the values so
// that each "$" stays on its own coordinate. When only the first is fixed there is no swap, and
// second may end up below it.
void CellRange::ShiftRangeValues(int64_t& first, int64_t& second, bool& firstFixed, bool& secondFixed, int64_t delta) {
    if (firstFixed && secondFixed) return;
    if (!firstFixed && !secondFixed) {
        first += delta;
        second += delta;
    } else if (firstFixed) {
        second += delta;
    } else {
        const int64_t moved = first + delta;
        if (moved <= second) {
            first = moved;
        } else {
            first = second;
            second = moved;
            firstFixed = true;
            secondFixed = false;
        }
    }
}

// The near edges must lie on the sheet, while the far edges are cut back to its last row and
// column. On failure the old coordinates stay in place and only the validity changes.
void CellRange::SetBounds(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    if (!IsRowOnSheet(top) || !IsColumnOnSheet(left) || bottom < top || right < left) {
        m_Valid = false;
        return;
    }
    // An edge pushed past the sheet's end loses the cells beyond it, as the sheet does.
    m_iRow = static_cast<int32_t>(top);
    m_iCol = static_cast<int32_t>(left);
    m_iRow2 = static_cast<int32_t>(std::min<int64_t>(bottom, kMaxRows - 1));
    m_iCol2 = static_cast<int32_t>(std::min<int64_t>(right, kMaxColumns - 1));
}

// Each relative coordinate wraps on its own, so the second corner can land before the first; the
// edge getters put them in order again. The sum is taken in 64 bits because a 32-bit one could
// overflow before the modulo.
void CellRange::MoveRelativePartsAround_(uint32_t rows, uint32_t columns) {
    if (!m_Valid) return;
    CellRefBase::MoveRelativePartsAround_(rows, columns);
    if (!m_bRowFixed2) m_iRow2 = static_cast<int32_t>((int64_t(m_iRow2) + rows) % kMaxRows);
    if (!m_bColFixed2) m_iCol2 = static_cast<int32_t>((int64_t(m_iCol2) + columns) % kMaxColumns);
}

void CellRange::ShiftReferences(ShiftReferencesContext* shift) {
    if (!ShiftApplies(shift)) return;
    const int64_t dx = shift->GetShiftX();
    const int64_t dy = shift->GetShiftY();
    // Signed 64-bit copies, so that adding a negative shift gives a negative number instead of
    // wrapping. ShiftApplies has already ruled out an invalid range, so no kNone gets in here.
    const int64_t T = GetTopRow(), B = GetBottomRow(), L = GetLeftCol(), R = GetRightCol();
    const uint32_t sT = shift->SrcTopRow(), sB = shift->SrcBottomRow();
    const uint32_t sL = shift->SrcLeftCol(), sR = shift->SrcRightCol();
    const bool columnsInSource = L >= sL && R <= sR;
    const bool rowsInSource = T >= sT && B <= sB;
    switch (shift->GetShiftType()) {
        case ShiftReferencesContext::ShiftCopyCells:
        case ShiftReferencesContext::ShiftCopyRows:
        case ShiftReferencesContext::ShiftCopyCols: {
            // Copies move only the relative coordinates. The results are worked out in locals and
            // stored only if all four are on the sheet; nothing is clamped, unlike in the move and
            // insert cases.
            int64_t row1 = m_iRow, row2 = m_iRow2, col1 = m_iCol, col2 = m_iCol2;
            ShiftRangeValues(row1, row2, m_bRowFixed, m_bRowFixed2, dy);
            ShiftRangeValues(col1, col2, m_bColFixed, m_bColFixed2, dx);
            if (IsRowOnSheet(row1) && IsRowOnSheet(row2) && IsColumnOnSheet(col1) && IsColumnOnSheet(col2)) {
                m_iRow = static_cast<int32_t>(row1);
                m_iRow2 = static_cast<int32_t>(row2);
                m_iCol = static_cast<int32_t>(col1);
                m_iCol2 = static_cast<int32_t>(col2);
            } else {
                m_Valid = false;
            }
            break;
        }
        case ShiftReferencesContext::ShiftMoveCells:
        case ShiftReferencesContext::ShiftMoveRows:
        case ShiftReferencesContext::ShiftMoveCols:
        case ShiftReferencesContext::ShiftInsertDown:
        case ShiftReferencesContext::ShiftInsertRight:
            if (rowsInSource && columnsInSource) {
                // The whole range travels with its cells; the written corner order is kept.
                const int64_t row1 = m_iRow + dy, row2 = m_iRow2 + dy, col1 = m_iCol + dx, col2 = m_iCol2 + dx;
                // Testing the smaller coordinate is enough: if it is on the sheet, the larger can
                // only run past the end, and the clamps below cut it back.
                if (IsRowOnSheet(std::min(row1, row2)) && IsColumnOnSheet(std::min(col1, col2))) {
                    auto clampRow = [](int64_t r) { return static_cast<int32_t>(std::min<int64_t>(r, kMaxRows - 1)); };
                    auto clampCol = [](int64_t c) {
                        return static_cast<int32_t>(std::min<int64_t>(c, kMaxColumns - 1));
                    };
                    m_iRow = clampRow(row1);
                    m_iRow2 = clampRow(row2);
                    m_iCol = clampCol(col1);
                    m_iCol2 = clampCol(col2);
                } else {
                    m_Valid = false;
                }
            } else if (dy > 0 && dx == 0 && columnsInSource && WithinBand(B, sT, sB)) {
                // Only the bottom edge lies in the moving block, so the range stretches: rows 2 to
                // 5 with a shift of 3 become rows 2 to 8. The two branches below do the same for
                // the top edge moving up and the right edge moving right.
                SetBounds(T, L, B + dy, R);
            } else if (dy < 0 && dx == 0 && columnsInSource && WithinBand(T, sT, sB)) {
                SetBounds(T + dy, L, B, R);
            } else if (dx > 0 && dy == 0 && rowsInSource && WithinBand(R, sL, sR)) {
                SetBounds(T, L, B, R + dx);
            }
            break;
        case ShiftReferencesContext::ShiftDeleteUp: {
            const int64_t top = shift->GetTopRow();
            // The shift is negative for a deletion, so this is the last deleted row: top 4 and dy
            // -3 delete rows 4 to 6.
            const int64_t last = top - dy - 1;
            // Only a range within the block's columns follows its cells; a band across the sheet
            // is the block of every column.
            if (!columnsInSource || IsWholeColumns()) break;
            // With rows 4 to 6 deleted, a range over rows 5 to 6 becomes invalid, 5 to 9 becomes 4
            // to 6, 2 to 5 becomes 2 to 3, 2 to 9 becomes 2 to 6, and 8 to 9 becomes 5 to 6. A
            // range wholly above the block matches no branch and keeps its rows.
            if (T >= top && B <= last) m_Valid = false;
            else if (T >= top && T <= last) SetBounds(top, L, B + dy, R);
            else if (B >= top && B <= last) SetBounds(T, L, top - 1, R);
            else if (T < top && B > last) SetBounds(T, L, B + dy, R);
            else if (T > last) SetBounds(T + dy, L, B + dy, R);
            break;
        }
        case ShiftReferencesContext::ShiftDeleteLeft: {
            const int64_t left = shift->GetLeftCol();
            const int64_t last = left - dx - 1;
            // Whole rows keep spanning every column; without this exit, a deletion would shorten
            // them and they would no longer count as whole.
            if (!rowsInSource || IsWholeRows()) break;
            // Same five outcomes as for deleted rows, with columns in their place.
            if (L >= left && R <= last) m_Valid = false;
            else if (L >= left && L <= last) SetBounds(T, left, B, R + dx);
            else if (R >= left && R <= last) SetBounds(T, L, B, left - 1);
            else if (L < left && R > last) SetBounds(T, L, B, R + dx);
            else if (L > last) SetBounds(T, L + dx, B, R + dx);
            break;
        }
        default: break;
    }
    // Reached from every case, including those that left the bounds alone, because the cached
    // value has to be dropped either way.
    FollowToDestination(shift);
}

Ref<String> CellRange::GetEditString(bool /*topLevel*/) {
    // The error text is decorated too: a referred sheet other than the parent is still named in
    // front of it, but brackets are left out.
    if (!m_Valid) return DecorateEditString(WorksheetError::GetInvalidReferenceString().get());
    std::u16string text;
    // Whole columns and rows are written as typed; the whole sheet as its rows.
    if (IsWholeRows()) {
        SpreadsheetBaseHelper::AppendRowString(text, static_cast<uint32_t>(m_iRow), m_bRowFixed);
        text += u':';
        SpreadsheetBaseHelper::AppendRowString(text, static_cast<uint32_t>(m_iRow2), m_bRowFixed2);
        return DecorateEditString(std::move(text));
    }
    if (IsWholeColumns()) {
        SpreadsheetBaseHelper::AppendColumnString(text, static_cast<uint32_t>(m_iCol), m_bColFixed);
        text += u':';
        SpreadsheetBaseHelper::AppendColumnString(text, static_cast<uint32_t>(m_iCol2), m_bColFixed2);
        return DecorateEditString(std::move(text));
    }
    // Uses the stored corners, not the normalised edges, so B3:A1 is printed in that order with
    // each "$" beside its own coordinate.
    SpreadsheetBaseHelper::AppendReferenceString(text, static_cast<uint32_t>(m_iRow), static_cast<uint32_t>(m_iCol),
                                                 m_bRowFixed, m_bColFixed);
    text += u':';
    SpreadsheetBaseHelper::AppendReferenceString(text, static_cast<uint32_t>(m_iRow2), static_cast<uint32_t>(m_iCol2),
                                                 m_bRowFixed2, m_bColFixed2);
    return DecorateEditString(std::move(text));
}

}  // namespace tsr
