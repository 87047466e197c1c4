#pragma once
// A table row of a label and a single-line text field beside it, the cell listening to its own
// field: the return key ends editing.
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

namespace tsr {

class LabelTextViewCell : public UITableViewCell, public UITextFieldDelegate {
public:
    LabelTextViewCell(CellStyle style, Ref<String> reuseIdentifier);
    static Ref<LabelTextViewCell> initWithStyle(CellStyle style, Ref<String> reuseIdentifier) {
        return make<LabelTextViewCell>(style, std::move(reuseIdentifier));
    }
    Ref<UITextField> makeTextField();
    void setLabel(Ref<String> text) { setText(std::move(text)); }
    String* label() const { return text(); }
    UITextField* textField() const { return m_textField.get(); }
    void setTextField(Ref<UITextField> field);
    void setFocus();
    bool textFieldShouldReturn(UITextField* field) override;
    void layoutSubviews() override;

private:
    Ref<UITextField> m_textField;
};

}  // namespace tsr
