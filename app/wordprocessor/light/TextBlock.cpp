#include "app/wordprocessor/light/TextBlock.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/wordprocessor/light/StyleObject.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"

namespace tsr {

TextBlock::TextBlock() : _mText(MutableString::create()) {}
TextBlock::~TextBlock() = default;

void TextBlock::setText(const String* text) { _mText = text ? MutableString::create(text->view()) : nullptr; }

int32_t TextBlock::blockLength() const { return _mText ? int32_t(_mText->length()) : 0; }

// Widths already measured, per face and size. A paragraph is broken again after every keystroke
// and every formatting change, and the caret placed again, and text repeats its words: shaping
// each word or run once rather than at every re-break is most of a re-break's cost. A width
// depends only on the characters, the face and the size, so a width from the table is the width
// shaping gives. The faces are held, so a face's address is never reused by another while its
// widths are kept; the table starts again when the characters it keeps pass its bound.
namespace {
struct TextBlockWidthKey {
    const text::FontFace* face;
    float pointSize;
    bool operator==(const TextBlockWidthKey& other) const { return face == other.face && pointSize == other.pointSize; }
};
struct TextBlockWidthKeyHash {
    size_t operator()(const TextBlockWidthKey& key) const {
        return std::hash<const void*>()(key.face) ^ (std::hash<float>()(key.pointSize) << 1);
    }
};
// Looked up by the measured text's view, so that a look-up copies nothing.
struct TextBlockWidthTextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
};
struct TextBlockWidths {
    Ref<text::FontFace> face;
    std::unordered_map<std::u16string, float, TextBlockWidthTextHash, std::equal_to<>> widths;
};
constexpr size_t kTextBlockWidthsLongest = 256;
constexpr size_t kTextBlockWidthsBound = size_t(4) << 20;  // characters, about 8 MB of keys
struct TextBlockWidthMemo {
    std::unordered_map<TextBlockWidthKey, TextBlockWidths, TextBlockWidthKeyHash> tables;
    size_t kept = 0;
    // Words come in runs of one face and size: the table of the last look-up is asked first.
    TextBlockWidthKey lastKey{nullptr, 0};
    TextBlockWidths* lastTable = nullptr;
    void clear() {
        tables.clear();
        kept = 0;
        lastKey = {nullptr, 0};
        lastTable = nullptr;
    }
};
TextBlockWidthMemo& textBlockWidthMemo() {
    thread_local TextBlockWidthMemo memo;
    return memo;
}
}  // namespace

void TextBlock::forgetMeasuredWidths() { textBlockWidthMemo().clear(); }

float TextBlock::measuredWidth(std::u16string_view text, const text::TextFont* font) {
    if (!font) return 0.0f;
    const text::FontFace* face = font->face();
    if (!face || text.size() > kTextBlockWidthsLongest) return float(text::MeasureLineWidth(text, font));
    TextBlockWidthMemo& memo = textBlockWidthMemo();
    auto& [tables, kept, lastKey, lastTable] = memo;
    const TextBlockWidthKey key{face, font->pointSize()};
    if (!(lastTable && lastKey == key)) {
        const auto table = tables.find(key);
        lastTable = table != tables.end() ? &table->second : nullptr;
        lastKey = key;
    }
    if (lastTable)
        if (auto found = lastTable->widths.find(text); found != lastTable->widths.end()) return found->second;
    const float width = float(text::MeasureLineWidth(text, font));
    if (kept + text.size() > kTextBlockWidthsBound) memo.clear();
    TextBlockWidths& table = tables[key];
    if (!table.face) table.face = const_cast<text::FontFace*>(face);
    table.widths.emplace(std::u16string(text), width);
    kept += text.size();
    // The maps keep their values where they are as they grow: only the clearing above ends what
    // the last look-up points at.
    lastTable = &table;
    lastKey = key;
    return width;
}

float TextBlock::widthBetween(uint32_t start, uint32_t end) {
    if (start > end || end > uint32_t(blockLength())) return 0.0f;
    Ref<text::TextFont> font = FontFromStyle(style());
    if (!font) return 0.0f;
    return measuredWidth(_mText->view().substr(start, end - start), font.get());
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

void TextBlock::appendChar(char16_t character) { ensuredText().appendCharacter(typographicCharacter(character)); }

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
    block->_slideNumberField = _slideNumberField;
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
