#include "engine/richtext/model/TextRun.h"

namespace tsr {

char16_t TextRun::GetCharacterAtOffset(uint32_t t) {
    const uint32_t start = GetGlyphOffset();
    if (t < start || t - start >= GetTextLength()) return 0;
    return m_psText->u16()[t - start];
}

void TextRun::AppendText(MutableString* text, bool) {
    if (text && m_psText) text->appendString(m_psText.get());
}

void TextRun::SetText(const String* text) { m_psText = text ? MutableString::create(text->view()) : nullptr; }

}  // namespace tsr
