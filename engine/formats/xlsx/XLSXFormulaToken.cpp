/*
 * Settles a token's kind and cuts its text on first request, then keeps both, so a text once cut
 * no longer follows the formula.
 */
#include "engine/formats/xlsx/XLSXFormulaToken.h"

#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

int32_t XLSXFormulaToken::GetType() {
    if (m_iType == kTokenOther && m_uiLength == 1) m_iType = kTokenCharacter;
    return m_iType;
}

String* XLSXFormulaToken::GetString() {
    if (!m_psToken) {
        const std::u16string_view formula = m_psFormula_ ? m_psFormula_->view() : std::u16string_view();
        // Checking the offset first keeps the subtraction from wrapping: in a 5-unit formula,
        // offset 3 allows length 2 at most.
        const bool inside = m_uiOffset <= formula.size() && m_uiLength <= formula.size() - m_uiOffset;
        m_psToken = inside ? String::create(formula.substr(m_uiOffset, m_uiLength)) : RirizoReruzu::GetEmptyString();
    }
    return m_psToken.get();
}

void XLSXFormulaToken::SetString(Ref<String> text) {
    // Measured before the move below gives text away.
    m_uiLength = RirizoReruzu::GetLengthSafe(text.get());
    m_psToken = std::move(text);
}

}  // namespace tsr
