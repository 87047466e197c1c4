/*
 * Holds a text field's content beside a remembered copy, with m_agreedUnits as the length of the
 * leading part known to match in both. Edits lower that number; catching up copies what lies past
 * it and raises it to the full length. Responder changes are passed to the document view when
 * enabled.
 */
#include "app/wordprocessor/view/HiddenField.h"

#include <algorithm>

#include "app/wordprocessor/view/DocumentView.h"

namespace tsr {

HiddenField::HiddenField() = default;

HiddenField::HiddenField(const Rect& frame) : UITextField(frame) {}

void HiddenField::SetPreviousHiddenField(const String* text) {
    m_pPreviousText = MutableString::create(text ? text->view() : std::u16string_view());
    // Nothing has been compared yet, so no agreement is claimed, even if the texts happen to be
    // equal.
    m_agreedUnits = 0;
}

void HiddenField::previousTextCatchesUp() {
    const std::u16string& now = textValue();
    // Someone else holding the previous text keeps it as it was.
    if (!m_pPreviousText || !m_pPreviousText->isSolelyOwned()) {
        m_pPreviousText = MutableString::create(now);
    } else {
        // With previous "hello", now "help" and 3 units agreed, the copy is cut to "hel" and gains
        // "p".
        std::u16string& previous = m_pPreviousText->mutableU16();
        previous.resize(std::min({size_t(m_agreedUnits), previous.size(), now.size()}));
        previous.append(now, previous.size());
    }
    m_agreedUnits = uint32_t(now.size());
}

void HiddenField::plainTextEdited(uint32_t from) {
    UITextField::plainTextEdited(from);
    // The lowest edit wins: edits at 7 and then 3 leave at most 3.
    m_agreedUnits = std::min(m_agreedUnits, from);
}

void HiddenField::setFieldText(const String* text) {
    setText(String::create(text ? text->view() : std::u16string_view()));
    SetPreviousHiddenField(text);
}

UIResponder* HiddenField::nextResponder() const { return m_pDocumentView; }

bool HiddenField::canPerformAction(const std::string&, Object*) const { return false; }

bool HiddenField::becomeFirstResponder() {
    const bool became = UITextField::becomeFirstResponder();
    if (m_bCallResponderCallbacks && m_pDocumentView) m_pDocumentView->didBecomeFirstResponder();
    return became;
}

bool HiddenField::resignFirstResponder() {
    const bool resigned = UITextField::resignFirstResponder();
    if (m_bCallResponderCallbacks && m_pDocumentView) m_pDocumentView->didResignFirstResponder();
    return resigned;
}

}  // namespace tsr
