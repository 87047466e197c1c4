/*
 * Holds what single-cell and range references have in common: validity, the link to the referred
 * sheet, and the text around the reference. Shifts are meant to call ShiftApplies first and
 * FollowToDestination last, with the coordinate changes in between. Edit text is built by the two
 * Append methods, which also obey a per-thread switch set by EverySheetNamedScope.
 */
#include "engine/spreadsheet/cells/CellRefBase.h"

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr {

CellRefBase::CellRefBase(Worksheet* worksheet, Worksheet* refWorksheet, int32_t column, int32_t row, bool columnFixed,
                         bool rowFixed)
    : CellBase(worksheet),
      m_Valid(IsRowOnSheet(row) && IsColumnOnSheet(column)),
      m_bRowFixed(rowFixed),
      m_bColFixed(columnFixed),
      m_iRow(row),
      m_pRefWorksheet(refWorksheet),
      m_iCol(column) {}

void CellRefBase::InvalidateReferenceToWorksheet(Worksheet* worksheet) {
    Worksheet* referred = m_pRefWorksheet.get();
    if (!worksheet || !referred) return;
    // A different sheet object with a matching name counts as well. The link is dropped along with
    // the validity, so the edit text no longer names that sheet.
    if (referred == worksheet || RirizoReruzu::MatchString(referred->GetName().get(), worksheet->GetName().get())) {
        m_Valid = false;
        m_pRefWorksheet = nullptr;
        ClearCache();
    }
}

void CellRefBase::MoveRelativePartsAround_(uint32_t rows, uint32_t columns) {
    if (!m_Valid) return;
    // Added in 64 bits and then wrapped: the last row plus 1 becomes row 0.
    if (!m_bRowFixed) m_iRow = static_cast<int32_t>((int64_t(m_iRow) + rows) % kMaxRows);
    if (!m_bColFixed) m_iCol = static_cast<int32_t>((int64_t(m_iCol) + columns) % kMaxColumns);
    ClearCache();
}

bool CellRefBase::ShiftApplies(const ShiftReferencesContext* shift) const {
    return shift && m_Valid && m_pRefWorksheet.get() == shift->GetSrcWorksheet();
}

// Reads the shift without a null check, so ShiftApplies must have accepted it beforehand. The
// cache is cleared even if the sheet stays the same.
void CellRefBase::FollowToDestination(const ShiftReferencesContext* shift) {
    if (shift->GetDestWorksheet() && m_pRefWorksheet.get() == shift->GetSrcWorksheet())
        m_pRefWorksheet = shift->GetDestWorksheet();
    ClearCache();
}

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::u16string CellRefBase::QuotedSheetName(const String* name) {
    const std::u16string text = name ? name->u16() : std::u16string();
    // Data_1 stays bare; 2024, My Sheet and an empty name are quoted, and Q1's becomes 'Q1''s'.
    bool plain = !text.empty() && (IsAsciiLetter(text[0]) || text[0] == u'.');
    for (size_t i = 1; plain && i < text.size(); ++i) {
        const char16_t c = text[i];
        plain = IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'.' || c == u'_';
    }
    if (plain) return text;
    std::u16string quoted = u"'";
    for (char16_t c : text) {
        if (c == u'\'') quoted += u'\'';
        quoted += c;
    }
    quoted += u'\'';
    return quoted;
}

Ref<String> CellRefBase::DecorateEditString(const String* text) const {
    return DecorateEditString(std::u16string(text->view()));
}

Ref<String> CellRefBase::DecorateEditString(std::u16string text) const {
    std::u16string decorated;
    AppendEditTextFront(decorated);
    decorated += text;
    AppendEditTextBack(decorated);
    return String::create(std::move(decorated));
}

namespace {
thread_local bool t_everySheetNamed = false;
}  // namespace

// The previous state is saved and put back, so the end of a nested scope does not switch off the
// outer one.
CellRefBase::EverySheetNamedScope::EverySheetNamedScope() : m_bOuter(t_everySheetNamed) { t_everySheetNamed = true; }
CellRefBase::EverySheetNamedScope::~EverySheetNamedScope() { t_everySheetNamed = m_bOuter; }

// The bracket opens before the sheet name, as in (Data!A1). AppendEditTextBack tests the same
// condition, and the two must stay in step or the brackets will not pair up.
void CellRefBase::AppendEditTextFront(std::u16string& out) const {
    if (m_Valid && m_bBracketed) out += u'(';
    Worksheet* referred = m_pRefWorksheet.get();
    // Without a referred sheet, the parent's name stands in, but only for a valid reference inside
    // an EverySheetNamedScope.
    if (!referred && m_Valid && t_everySheetNamed) referred = GetParentWorksheet();
    if (referred && (referred != GetParentWorksheet() || t_everySheetNamed)) {
        out += QuotedSheetName(referred->GetNameBorrowed());
        out += u'!';
    }
}

void CellRefBase::AppendEditTextBack(std::u16string& out) const {
    if (m_Valid && m_bBracketed) out += u')';
}

}  // namespace tsr
