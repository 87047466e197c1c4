#pragma once
// The visible run: one glyph and one DOC character per character of its text.
#include "engine/richtext/model/TextRunBase.h"

namespace tsr {

class TextRun : public TextRunBase {
public:
    TextRun() = default;

    uint32_t DoGetGlyphLength() override { return GetTextLength(); }
    // The character at t, 0 outside the run.
    char16_t GetCharacterAtOffset(uint32_t t) override;
    void AppendText(MutableString* text, bool k) override;
    // The run's text becomes a mutable copy of text; none leaves it without text.
    void SetText(const String* text);
    // The run's own style, none without one: a run does not ask its paragraph.
    CharacterStyle* GetCharacterStyle() override { return GetStyle(); }
};

}  // namespace tsr
