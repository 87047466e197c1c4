#include "app/wordprocessor/view/HiddenField.h"

#include "app/wordprocessor/view/DocumentView.h"

namespace tsr {

HiddenField::HiddenField() = default;

HiddenField::HiddenField(const Rect& frame) : UITextField(frame) {}

void HiddenField::SetPreviousHiddenField(const String* text) {
    m_pPreviousText = String::create(text ? text->view() : std::u16string_view());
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
