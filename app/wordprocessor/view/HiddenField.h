#pragma once
// The text field that lives beside a light text view as a holder of the text around the caret:
// the shape text views type through one of their own, reading what changed in it. It offers no
// edit menu, passes its first-responder changes on to the view only when told to, and remembers
// the text it was last given.
#include "platform/foundation/String.h"
#include "platform/ui/UITextField.h"

namespace tsr {

class DocumentView;

class HiddenField : public UITextField {
public:
    // initWithFrame: callResponderCallbacks off.
    HiddenField();
    explicit HiddenField(const Rect& frame);

    DocumentView* documentView() const { return m_pDocumentView; }
    void setDocumentView(DocumentView* view) { m_pDocumentView = view; }
    String* prefix() const { return m_pPrefix.get(); }
    void setPrefix(Ref<String> prefix) { m_pPrefix = std::move(prefix); }
    String* suffix() const { return m_pSuffix.get(); }
    void setSuffix(Ref<String> suffix) { m_pSuffix = std::move(suffix); }
    // The text last handed to the field; empty, never none, once it has been handed one.
    String* previousText() const { return m_pPreviousText.get(); }
    bool bPrefixContainsRealWhitespace() const { return m_bPrefixContainsRealWhitespace; }
    void setBPrefixContainsRealWhitespace(bool value) { m_bPrefixContainsRealWhitespace = value; }
    bool callResponderCallbacks() const { return m_bCallResponderCallbacks; }
    void setCallResponderCallbacks(bool value) { m_bCallResponderCallbacks = value; }

    // A copy of the text (an empty one for none) becomes previousText.
    void SetPreviousHiddenField(const String* text);
    // previousText becomes the field's own text. Only what changed since the two last agreed is
    // copied, so a key typed at the end of a long field costs the key, not the field.
    void previousTextCatchesUp();
    // The first units on which previousText and the field's text are known to agree (they may
    // agree on more): a comparison of the two can begin here.
    uint32_t previousTextAgreesFor() const { return m_agreedUnits; }
    // The field shows the text, and previousText becomes it.
    void setFieldText(const String* text);

    UIResponder* nextResponder() const override;
    // Every action is refused: the field offers no edit menu.
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

protected:
    void plainTextEdited(uint32_t from) override;

private:
    DocumentView* m_pDocumentView = nullptr;  // not retained
    Ref<String> m_pPrefix;
    Ref<String> m_pSuffix;
    Ref<MutableString> m_pPreviousText;
    uint32_t m_agreedUnits = 0;
    bool m_bPrefixContainsRealWhitespace = false;
    bool m_bCallResponderCallbacks = false;
};

}  // namespace tsr
