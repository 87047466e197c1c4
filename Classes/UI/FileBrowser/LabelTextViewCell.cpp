// The label-and-text row: the field fills what the label leaves of the content area.
#include "Classes/UI/FileBrowser/LabelTextViewCell.h"

#include <algorithm>

namespace tsr {

LabelTextViewCell::LabelTextViewCell(CellStyle style, Ref<String> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    setTextField(makeTextField());
}

Ref<UITextField> LabelTextViewCell::makeTextField() {
    Ref<UITextField> field = make<UITextField>();
    field->setDelegate(this);
    return field;
}

void LabelTextViewCell::setTextField(Ref<UITextField> field) {
    if (m_textField) m_textField->removeFromSuperview();
    m_textField = std::move(field);
    if (m_textField) contentView()->addSubview(m_textField);
    setNeedsLayout();
}

void LabelTextViewCell::setFocus() {
    if (m_textField) m_textField->becomeFirstResponder();
}

bool LabelTextViewCell::textFieldShouldReturn(UITextField* field) {
    if (field) field->resignFirstResponder();
    return true;
}

void LabelTextViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    if (!m_textField) return;
    const Rect content = contentView()->bounds();
    // The label keeps the width its text needs (at most half the row); the field takes the rest.
    float labelRight = 10;
    if (UILabel* label = textLabel(); label && label->text() && label->text()->length()) {
        const Size fits = label->sizeThatFits(content.size);
        const float width = std::min(fits.width, content.size.width / 2);
        label->setFrame({{10, 0}, {width, content.size.height}});
        labelRight = 10 + width + 10;
    }
    m_textField->setFrame(
        {{labelRight, 0}, {std::max(0.0f, content.size.width - labelRight - 10), content.size.height}});
}

}  // namespace tsr
