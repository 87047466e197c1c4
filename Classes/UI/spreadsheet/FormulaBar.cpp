#include "Classes/UI/spreadsheet/FormulaBar.h"

#include <string_view>

namespace tsr {

void FormulaBar::setFormula(Ref<String> text) {
    m_formula = std::move(text);
    m_appendedReference = nullptr;
}

bool FormulaBar::cellClickWillUpdateFormula() const {
    if (!m_focused || !m_formula || m_formula->empty()) return false;
    const std::u16string_view text = m_formula->view();
    if (m_appendedReference && !m_appendedReference->empty() && text.ends_with(m_appendedReference->view()))
        return true;
    const char16_t last = text.back();
    if (std::u16string_view(u"(*+,-/<=>^").find(last) != std::u16string_view::npos) return true;
    return last == u':' && text.find(u'(') != std::u16string_view::npos;
}

void FormulaBar::appendReference(const String* reference) {
    std::u16string text = m_formula ? std::u16string(m_formula->view()) : std::u16string();
    if (m_appendedReference && text.ends_with(m_appendedReference->view()))
        text.resize(text.size() - m_appendedReference->view().size());
    text += reference ? reference->view() : std::u16string_view();
    m_formula = String::create(std::move(text));
    m_appendedReference = reference ? String::create(std::u16string(reference->view())) : nullptr;
}

}  // namespace tsr
