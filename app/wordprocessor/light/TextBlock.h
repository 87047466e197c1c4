#pragma once
// A run of characters in one character style, and a run that also carries a link target.
#include <cstdint>
#include <string_view>

#include "app/wordprocessor/light/Block.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace text {
class TextFont;
}

class TextBlock : public Block {
public:
    // Empty text, width and height 0.
    TextBlock();
    ~TextBlock() override;

    // The block's own string, not a copy; none only after setText or setMText with none.
    MutableString* text() const { return _mText.get(); }
    MutableString* mText() const { return _mText.get(); }
    // A mutable copy of the string: the block never shares the caller's string.
    void setText(const String* text);
    // That very string.
    void setMText(Ref<MutableString> text) { _mText = std::move(text); }

    // UTF-16 code units.
    int32_t blockLength() const override;
    int32_t characterCount() const { return blockLength(); }
    // The characters [start, end) measured with the font of the block's style; 0.0 outside the
    // text, and without a view to give a font.
    float widthBetween(uint32_t start, uint32_t end) override;
    // The width of a text on one line in a font, as the text layer measures it; the widths of
    // short texts are kept per face and size, as layout and caret placement measure the same
    // words and runs again after every change.
    static float measuredWidth(std::u16string_view text, const text::TextFont* font);
    // Drops this thread's kept widths, for a process that must begin each run with the memory it
    // began the last with (a fuzz target, whose engine takes kept growth for a leak to look into).
    static void forgetMeasuredWidths();
    // Not empty, and nothing but U+0020.
    bool justSpaces() const;
    void resetDimensions() override;
    // Appends the unit as typographicCharacter gives it.
    void appendChar(char16_t character);
    // The unit, or for 0x85, 0x93 and 0x94 (where text from an 8-bit code page put an ellipsis
    // and curly double quotes) U+2026, U+201C and U+201D.
    static char16_t typographicCharacter(char16_t character) {
        switch (character) {
            case 0x85: return 0x2026;
            case 0x93: return 0x201C;
            case 0x94: return 0x201D;
            default: return character;
        }
    }
    void appendString(const String* string);
    // Range operations outside the text raise "NSRangeException", as the string's own do.
    void insertString(const String* string, int32_t index);
    void deleteCharactersInRange(uint32_t location, uint32_t length);

    // A slide-number field: the text is the number it showed, and typing beside it makes a run of
    // its own (Paragraph::insertString), so that the field stays the number alone.
    bool slideNumberField() const { return _slideNumberField; }
    void setSlideNumberField(bool field) { _slideNumberField = field; }

    // The style record, then the counted text (a link's address is not part of the format).
    uint64_t serializedLength() const override;
    void serializeTo(uint8_t*& cursor) const override;
    bool deserialize(LightByteReader& cursor, uint32_t version) override;

    Ref<BaseChildObject> copyObject() const override;
    // Base, then a copy of this block's own style (none when it has none) and of its text.
    void Copy(BaseChildObject* target) const override;

private:
    MutableString& ensuredText();

    Ref<MutableString> _mText;
    bool _slideNumberField = false;
};

class HyperTextBlock : public TextBlock {
public:
    HyperTextBlock();
    ~HyperTextBlock() override;

    String* urlString() const { return _urlString.get(); }
    void setUrlString(Ref<String> url) { _urlString = std::move(url); }

    Ref<BaseChildObject> copyObject() const override;
    // Base, then the link.
    void Copy(BaseChildObject* target) const override;

private:
    Ref<String> _urlString;
};

}  // namespace tsr
