#pragma once
// The character formatting that the kept DOC and DOCX structures carry, as a style resolves it:
// what the style, its parents and its named style set, and the engine defaults for the rest (not
// bold, not italic, no underline or strikethrough, black text, no highlight, 11 points, no font
// name). Edits compare two of these to write only what changed.
#include <cstdint>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/richtext/model/CharacterStyle.h"

namespace tsr {

struct CharacterFormatValues {
    // A mask of these: the properties to write, or those that differ.
    static constexpr uint16_t kAllProperties = CharacterStyle::kBoldBit | CharacterStyle::kItalicBit |
                                               CharacterStyle::kUnderlineBit | CharacterStyle::kStrikethroughBit |
                                               CharacterStyle::kTextColorBit | CharacterStyle::kHighlightColorBit |
                                               CharacterStyle::kFontSizeBit | CharacterStyle::kFontNameBit;
    // Hidden text, which the style keeps apart from its mask: a bit of these masks alone, given
    // where the style sets the property.
    static constexpr uint16_t kHiddenBit = 0x8000;

    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    uint32_t textColor = 0x000000FF;
    uint32_t highlightColor = 0xFFFFFF00;
    double fontSize = 11.0;
    Ref<String> fontName;
    bool hidden = false;

    // None gives the engine defaults.
    static CharacterFormatValues resolve(const CharacterStyle* style) {
        CharacterFormatValues values;
        if (!style) return values;
        style->GetBold(&values.bold);
        style->GetItalic(&values.italic);
        style->GetUnderline(&values.underline);
        style->GetStrikethrough(&values.strikethrough);
        style->GetTextColorInternal(&values.textColor);
        style->GetHighlightColorInternal(&values.highlightColor);
        style->GetFontSize(&values.fontSize);
        ObjectRef name;
        if (style->GetFontName(&name)) values.fontName = name.Str();
        style->GetHidden(&values.hidden);
        return values;
    }

    // The properties whose values differ; font names are compared without regard to case.
    uint16_t differences(const CharacterFormatValues& other) const {
        uint16_t bits = 0;
        if (bold != other.bold) bits |= CharacterStyle::kBoldBit;
        if (italic != other.italic) bits |= CharacterStyle::kItalicBit;
        if (underline != other.underline) bits |= CharacterStyle::kUnderlineBit;
        if (strikethrough != other.strikethrough) bits |= CharacterStyle::kStrikethroughBit;
        if (textColor != other.textColor) bits |= CharacterStyle::kTextColorBit;
        if (highlightColor != other.highlightColor) bits |= CharacterStyle::kHighlightColorBit;
        if (fontSize != other.fontSize) bits |= CharacterStyle::kFontSizeBit;
        const bool sameName =
            (!fontName && !other.fontName) ||
            (fontName && other.fontName && RirizoReruzu::MatchStringNoCase(fontName.get(), other.fontName.get()));
        if (!sameName) bits |= CharacterStyle::kFontNameBit;
        return bits;
    }
};

}  // namespace tsr
