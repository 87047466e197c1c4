/*
 * Fills, styles and copies the text runs of a paragraph, and turns a hidden run back into a
 * visible one. Text is duplicated when it passes from run to run, so editing one leaves the other
 * unchanged. Styles pass between them through SetStyleClone, which makes the receiving run the
 * owner of its copy.
 */
#include "engine/richtext/model/TextRunBase.h"

#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

TextRunBase::TextRunBase() = default;

TextRunBase::~TextRunBase() = default;

namespace {

// clang-format off
char16_t asciiLookAlikeOfC1(char16_t c) {
    // One character gives one character, so lengths hold: 0x93 becomes 0x22, while an unlisted
    // code such as 0x85 stays as it is.
    switch (c) {
        case 0x8B: return 0x3C;
        case 0x91: case 0x92: return 0x27;
        case 0x93: case 0x94: return 0x22;
        case 0x95: return 0x2E;
        case 0x96: case 0x97: return 0x2D;
        case 0x98: return 0x7E;
        case 0x9B: return 0x3E;
        default: return c;
    }
}
// clang-format on

}  // namespace

void TextRunBase::AppendChar(char16_t c) {
    if (!m_psText) m_psText = MutableString::create();
    m_psText->appendCharacter(asciiLookAlikeOfC1(c));
}

void TextRunBase::SetStyle(CharacterStyle* style) {
    if (!style) return;
    m_pStyle = style;
    // Ownership moves here even if another run still holds the style; SetStyleClone avoids that.
    style->SetOwner_(this);
}

void TextRunBase::SetStyleClone(const CharacterStyle* style) {
    if (!style) return;
    Ref<CharacterStyle> copy = cast<CharacterStyle>(style->copy());
    // A failed cast leaves the current style in place.
    if (!copy) return;
    copy->SetOwner_(this);
    m_pStyle = std::move(copy);
}

void TextRunBase::Copy_(BaseChildObject1* target, const CopyParams* params) {
    ParagraphObject::Copy_(target, params);
    auto* run = cast<TextRunBase>(target);
    if (!run) return;
    // SetStyleClone ignores null, so without this reset a target would keep its old style when the
    // source has none.
    run->m_pStyle.reset();
    run->SetStyleClone(m_pStyle.get());
    run->m_psText = m_psText ? MutableString::create(m_psText->view()) : nullptr;
    run->m_bSlideNumberField_ = m_bSlideNumberField_;
    run->m_bDateTimeField_ = m_bDateTimeField_;
}

HiddenTextRun::HiddenTextRun() { m_bDeleted = true; }

void HiddenTextRun::SetText(const String* text) { m_psText = text ? MutableString::create(text->view()) : nullptr; }

void HiddenTextRun::AppendText(MutableString* text, bool) {
    if (text && m_psText) text->appendString(m_psText.get());
}

Ref<TextRun> HiddenTextRun::CreateTextRun() {
    auto run = make<TextRun>();
    run->SetText(m_psText.get());
    run->SetStyleClone(m_pStyle.get());
    run->m_ulOriginalObjectNumber = m_ulObjectNumber;
    run->m_ulGlyphOffset = GetGlyphOffset();
    run->m_bGlyphOffsetLoaded = true;
    // Taken from the text because the hidden run's own glyph length is 0: five hidden characters
    // give 5.
    run->m_ulGlyphLength = GetTextLength();
    run->m_bGlyphLengthLoaded = true;
    return run;
}

DeletedContent::DeletedContent() { m_bDeleted = true; }

}  // namespace tsr
