#include "engine/formats/docx/DOCXParagraphIterators.h"

namespace tsr {

bool SetTextPropertyParagraphIterator::Callback(DOCXDocumentObject* object, uint32_t position) {
    auto* paragraph = cast<DOCXParagraph>(object);
    if (!paragraph) return true;
    const uint32_t length = paragraph->GetGlyphLength();
    if (m_ulOffset1 >= position + length) return true;
    if (m_ulOffset2 <= position) return false;
    const uint32_t start = m_ulOffset1 <= position ? 0 : m_ulOffset1 - position;
    const uint32_t end = m_ulOffset2 < position + length ? m_ulOffset2 - position : length;
    DoCallback(paragraph, start, end);
    return true;
}

void SetTextPropertyParagraphIterator::DoCallback(DOCXParagraph* /*paragraph*/, uint32_t /*start*/, uint32_t /*end*/) {}

void SetTextBoldParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextBold(start, end, m_bBold);
}

void SetTextItalicParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextItalic(start, end, m_bItalic);
}

void SetTextUnderlineParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextUnderline(start, end, m_bUnderline ? 1 : 0);
}

void SetTextStrikethroughParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextStrikethrough(start, end, m_bStrikethrough);
}

void SetTextHiddenParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextHidden(start, end, m_bHidden);
}

void SetTextColorParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextColor(start, end, m_psColor);
}

void SetTextHighlightColorParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextHighlightColor(start, end, m_psHighlightColor);
}

void SetTextFontSizeParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextFontSize(start, end, m_ptFontSize);
}

void SetTextFontNameParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextFontName(start, end, m_psFontName);
}

void SetTextStyleIdParagraphIterator::DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) {
    paragraph->SetTextStyleId(start, end, m_psStyleId);
}

}  // namespace tsr
