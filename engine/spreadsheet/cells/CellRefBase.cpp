#include "engine/spreadsheet/cells/CellRefBase.h"

#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr {

CellRefBase::CellRefBase(Worksheet* worksheet, Worksheet* refWorksheet, int32_t column, int32_t row, bool columnFixed,
                         bool rowFixed)
    : CellBase(worksheet),
      m_Valid(IsRowOnSheet(row) && IsColumnOnSheet(column)),
      m_pRefWorksheet(refWorksheet),
      m_iRow(row),
      m_iCol(column),
      m_bRowFixed(rowFixed),
      m_bColFixed(columnFixed) {}

void CellRefBase::InvalidateReferenceToWorksheet(Worksheet* worksheet) {
    // Sheets are matched by identity; matching by name waits for worksheets to carry names.
    if (worksheet && m_pRefWorksheet.get() == worksheet) {
        m_Valid = false;
        m_pRefWorksheet = nullptr;
        ClearCache();
    }
}

bool CellRefBase::ShiftApplies(const ShiftReferencesContext* shift) const {
    return shift && m_Valid && m_pRefWorksheet.get() == shift->GetSrcWorksheet();
}

void CellRefBase::FollowToDestination(const ShiftReferencesContext* shift) {
    if (shift->GetDestWorksheet() && m_pRefWorksheet.get() == shift->GetSrcWorksheet())
        m_pRefWorksheet = shift->GetDestWorksheet();
    ClearCache();
}

Ref<String> CellRefBase::DecorateEditString(const String* text) const {
    // Another sheet's name goes in front once worksheets carry names.
    if (m_Valid && m_bBracketed) {
        std::u16string bracketed = u"(" + text->u16() + u")";
        return String::create(bracketed);
    }
    return String::create(text->u16());
}

}  // namespace tsr
