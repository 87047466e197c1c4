#include "app/wordprocessor/light/TextBlock.h"

#include "app/wordprocessor/light/StyleObject.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/TextFont.h"

namespace tsr {

TextBlock::TextBlock() : _mText(MutableString::create()) {}
TextBlock::~TextBlock() = default;

void TextBlock::setText(const String* text) { _mText = text ? MutableString::create(text->view()) : nullptr; }

int32_t TextBlock::blockLength() const { return _mText ? int32_t(_mText->length()) : 0; }

float TextBlock::widthBetween(uint32_t start, uint32_t end) {
    if (start > end || end > uint32_t(blockLength())) return 0.0f;
    Ref<text::TextFont> font = FontFromStyle(style());
    if (!font) return 0.0f;
    return float(text::MeasureLineWidth(_mText->view().substr(start, end - start), font.get()));
}

bool TextBlock::justSpaces() const {
    if (!_mText || _mText->empty()) return false;
    for (char16_t unit : _mText->view())
        if (unit != u' ') return false;
    return true;
}

void TextBlock::resetDimensions() {
    setWidth(0);
    setHeight(0);
}

MutableString& TextBlock::ensuredText() {
    if (!_mText) _mText = MutableString::create();
    return *_mText;
}

void TextBlock::appendChar(char16_t character) {
    switch (character) {
        case 0x85: character = 0x2026; break;
        case 0x93: character = 0x201C; break;
        case 0x94: character = 0x201D; break;
        default: break;
    }
    ensuredText().appendCharacter(character);
}

void TextBlock::appendString(const String* string) { ensuredText().appendString(string); }

void TextBlock::insertString(const String* string, int32_t index) {
    if (!string) return;
    // A negative index is as far outside the text as one past its end.
    ensuredText().insertString(string->view(), index < 0 ? UINT32_MAX : uint32_t(index));
}

void TextBlock::deleteCharactersInRange(uint32_t location, uint32_t length) {
    ensuredText().deleteCharactersInRange(location, length);
}

Ref<BaseChildObject> TextBlock::copyObject() const { return CopyObjectOfClass(this); }

void TextBlock::Copy(BaseChildObject* target) const {
    Block::Copy(target);
    auto* block = cast<TextBlock>(target);
    if (!block || block == this) return;
    block->style_ = style_ ? cast<StyleChange>(style_->Copy()) : nullptr;
    block->_mText = MutableString::create(_mText ? _mText->view() : std::u16string_view());
}

HyperTextBlock::HyperTextBlock() = default;
HyperTextBlock::~HyperTextBlock() = default;

Ref<BaseChildObject> HyperTextBlock::copyObject() const { return CopyObjectOfClass(this); }

void HyperTextBlock::Copy(BaseChildObject* target) const {
    TextBlock::Copy(target);
    auto* block = cast<HyperTextBlock>(target);
    if (!block || block == this) return;
    block->_urlString = _urlString ? String::create(_urlString->view()) : nullptr;
}

}  // namespace tsr
