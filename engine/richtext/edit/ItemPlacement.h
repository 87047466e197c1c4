#pragma once
// Where new content goes: a paragraph is never cut inside a field, and an inline or floating
// item's place in a kept DOCX package is the package paragraph of the position's paragraph and
// the position's offset inside it.
#include <cstdint>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

// Moves the position to the absolute glyph offset, dropping what it found in the old tree (an edit
// may have replaced the nodes it holds, so the cache goes even where the offset stays).
inline void placeAtGlyphOffset(DocumentPosition* position, uint32_t glyphOffset) {
    position->m_start = position->GetTopLevelParent();
    position->m_lOffset = static_cast<int32_t>(glyphOffset);
    position->ClearCache();
}

// A mark, a table or a section break never goes inside a field: at a position inside one of its
// paragraph's fields, the position moves to the field's start, before the whole field.
inline void placeBeforeEnclosingField(DocumentPosition* position) {
    Paragraph1* outer = position->GetParagraphEx(false, true);
    if (!outer) return;
    const uint32_t at = position->GetGlyphOffset();
    auto* field = cast<Tsr_Field>(outer->DoGetParagraphObjectAtOffsetEx(at, false, nullptr, true));
    if (!field || field->GetGlyphOffset() >= at) return;
    placeAtGlyphOffset(position, field->GetGlyphOffset());
}

// Right after a field whose result runs over package paragraphs the model shows the field's first
// package paragraph's mark, before which the package holds nothing: what goes there (text, a
// note, a break, a shape or picture) goes at the end of the result's last paragraph, before its
// mark, where the package puts what follows the field and reads it back.
// The paragraph holding the field is the position's, unless the caller already knows it (typing
// asks for the paragraph the text goes into, which at a section's end is not the position's).
inline void placeBeforeSpanningFieldEnd(DocumentPosition* position, Paragraph1* holder = nullptr) {
    if (!holder) holder = position->GetParagraph();
    Paragraph1* last = holder ? holder->GetDOCXResultParagraphOfFieldEndingAt(position->GetGlyphOffset()) : nullptr;
    if (last) placeAtGlyphOffset(position, last->GetGlyphOffset() + last->GetGlyphLength() - 1);
}

// The model puts an object into the innermost paragraph at the position, inside a field's result
// too (DocumentContent::SplitTextRun): the package paragraph is that of the innermost of those
// paragraphs that has one (Paragraph1::GetDOCXParagraphAtOffset).
inline DOCXParagraph* DOCXParagraphAtPosition(DocumentPosition* position, uint32_t* offset) {
    Paragraph1* paragraph = position->GetParagraph();
    return paragraph ? paragraph->GetDOCXParagraphAtOffset(position->GetGlyphOffset(), offset) : nullptr;
}

}  // namespace tsr
