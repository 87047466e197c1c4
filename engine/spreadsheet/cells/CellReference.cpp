/*
 * Resolves, prints and shifts a formula operand that names one cell. The value getters share one
 * path: m_Valid is tested, GetCell looks the cell up, and the question goes on to that cell, with
 * the reference's own row and column where a position is passed. ShiftReferences changes that
 * state when cells are copied, moved, inserted or deleted, and may clear m_Valid but does not set
 * it. Once the flag is false, the getters report an invalid reference and the edit text shows the
 * error string in place of the address.
 */
#include "engine/spreadsheet/cells/CellReference.h"

#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"

namespace tsr {

namespace {}  // namespace

Ref<CellBase> CellReference::copy(Worksheet* worksheet) {
    auto reference = make<CellReference>(worksheet, GetRefWorksheet(), m_iCol, m_iRow, m_bColFixed, m_bRowFixed);
    // The constructor takes neither validity nor brackets, so both are carried over by hand;
    // otherwise the copy would not follow its source in them.
    reference->SetValid(m_Valid);
    reference->SetBracketed(m_bBracketed);
    return reference;
}

Ref<Cell> CellReference::GetCell() {
    Worksheet* sheet = GetRefWorksheet();
    // A reference read from a stream can hold an off-sheet place with m_Valid false, so the test
    // must come before the casts: a negative index would turn into a huge unsigned one.
    if (!sheet || !m_Valid) return nullptr;
    return sheet->GetCell(static_cast<uint32_t>(m_iCol), static_cast<uint32_t>(m_iRow));
}

void CellReference::ShiftReferences(ShiftReferencesContext* shift) {
    if (!ShiftApplies(shift)) return;
    // The sums are made in 64 bits, so a result beyond int32_t still reaches the sheet check below
    // as it is.
    const int64_t dx = shift->GetShiftX();
    const int64_t dy = shift->GetShiftY();
    int64_t row = m_iRow;
    int64_t column = m_iCol;
    // Taken from the place before any shift; the move and insert cases depend on it.
    const bool inSource = WithinBand(row, shift->SrcTopRow(), shift->SrcBottomRow()) &&
                          WithinBand(column, shift->SrcLeftCol(), shift->SrcRightCol());
    switch (shift->GetShiftType()) {
        case ShiftReferencesContext::ShiftCopyCells:
        case ShiftReferencesContext::ShiftCopyRows:
        case ShiftReferencesContext::ShiftCopyCols:
            // In a copy the "$" parts stay put: with dx 1 and dy 2, A1 becomes B3 but $A1 becomes
            // $A3.
            if (!m_bRowFixed) row += dy;
            if (!m_bColFixed) column += dx;
            break;
        case ShiftReferencesContext::ShiftMoveCells:
        case ShiftReferencesContext::ShiftMoveRows:
        case ShiftReferencesContext::ShiftMoveCols:
        case ShiftReferencesContext::ShiftInsertDown:
        case ShiftReferencesContext::ShiftInsertRight:
            // Here the referred cell itself has moved, so the reference follows it whatever its
            // "$" flags say.
            if (inSource) {
                row += dy;
                column += dx;
            }
            break;
        case ShiftReferencesContext::ShiftDeleteUp: {
            // Only the block's columns move up, as the cells do; a band across the sheet is the
            // block of every column.
            const int64_t top = shift->GetTopRow();
            // The shift is negative in a deletion: top 5 and dy -3 give last 7, so rows 5 to 7 go
            // and row 8 becomes 5.
            const int64_t last = top - dy - 1;
            if (WithinBand(column, shift->SrcLeftCol(), shift->SrcRightCol())) {
                if (row >= top && row <= last) m_Valid = false;
                else if (row > last) row += dy;
            }
            break;
        }
        case ShiftReferencesContext::ShiftDeleteLeft: {
            const int64_t left = shift->GetLeftCol();
            const int64_t last = left - dx - 1;
            if (WithinBand(row, shift->SrcTopRow(), shift->SrcBottomRow())) {
                if (column >= left && column <= last) m_Valid = false;
                else if (column > last) column += dx;
            }
            break;
        }
        default: break;
    }
    // A reference that was deleted or lands off the sheet keeps its old coordinates; only the flag
    // changes.
    if (m_Valid) {
        if (IsRowOnSheet(row) && IsColumnOnSheet(column)) {
            m_iRow = static_cast<int32_t>(row);
            m_iCol = static_cast<int32_t>(column);
        } else {
            m_Valid = false;
        }
    }
    FollowToDestination(shift);
}

Ref<String> CellReference::GetEditString(bool /*topLevel*/) {
    std::u16string text;
    AppendEditText(text);
    return String::create(std::move(text));
}

// The front and back parts are written for an invalid reference too; only the address gives way to
// the error text.
void CellReference::AppendEditText(std::u16string& out) const {
    AppendEditTextFront(out);
    if (m_Valid) {
        SpreadsheetBaseHelper::AppendReferenceString(out, static_cast<uint32_t>(m_iRow), static_cast<uint32_t>(m_iCol),
                                                     m_bRowFixed, m_bColFixed);
    } else {
        out += WorksheetError::GetInvalidReferenceString()->view();
    }
    AppendEditTextBack(out);
}

int32_t CellReference::DoGetBaseType(MutableArray* stack, WorksheetError* error) {
    if (!m_Valid) {
        error->SetInvalidReference();
        return BaseTypeUnset;
    }
    Ref<Cell> cell = GetCell();
    // A missing cell is an empty one, not an error.
    return cell ? cell->GetBaseType(stack, error) : CellTypeEmpty;
}

Ref<String> CellReference::newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t, uint32_t,
                                         WorksheetError* error) {
    if (!m_Valid) {
        error->SetInvalidReference();
        return error->GetErrorValue();
    }
    Ref<Cell> cell = GetCell();
    if (!cell) return String::create(std::u16string());
    // The referred cell is evaluated where it stands, not where the formula asking stands.
    return cell->newValue(format, forceFormat, stack, static_cast<uint32_t>(m_iRow), static_cast<uint32_t>(m_iCol),
                          error);
}

// Both an invalid reference and a missing cell give 0.0; only the error object tells them apart.
double CellReference::DoGetNumberValue(MutableArray* stack, uint32_t, uint32_t, bool textIsInvalid,
                                       WorksheetError* error) {
    if (!m_Valid) {
        error->SetInvalidReference();
        return 0.0;
    }
    Ref<Cell> cell = GetCell();
    if (!cell) return 0.0;
    return cell->GetNumberValue(stack, static_cast<uint32_t>(m_iRow), static_cast<uint32_t>(m_iCol), textIsInvalid,
                                error);
}

Ref<Date> CellReference::DoGetDateValue(MutableArray* stack, uint32_t, uint32_t, WorksheetError* error) {
    Ref<Cell> cell = m_Valid ? GetCell() : nullptr;
    // Unlike the number and logical getters, this one reports a missing cell as an invalid
    // reference.
    if (!cell) {
        error->SetInvalidReference();
        return nullptr;
    }
    return cell->GetDateValue(stack, static_cast<uint32_t>(m_iRow), static_cast<uint32_t>(m_iCol), error);
}

bool CellReference::DoGetLogicalValue(MutableArray* stack, uint32_t, uint32_t, WorksheetError* error) {
    if (!m_Valid) {
        error->SetInvalidReference();
        return false;
    }
    Ref<Cell> cell = GetCell();
    if (!cell) return false;
    return cell->GetLogicalValue(stack, static_cast<uint32_t>(m_iRow), static_cast<uint32_t>(m_iCol), error);
}

}  // namespace tsr
