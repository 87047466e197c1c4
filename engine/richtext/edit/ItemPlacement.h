#pragma once
// Where a new inline or floating item goes in a kept DOCX package: the package paragraph of the
// position's paragraph and the position's offset inside it.
#include <cstdint>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"

namespace tsr {

// The model puts an object into the innermost paragraph at the position, inside a field's result
// too (DocumentContent::SplitTextRun): the package paragraph is that of the innermost of those
// paragraphs that has one. A field whose result runs over several package paragraphs has them
// for its result's paragraphs; a link's result has none and lies inside its paragraph's. None when
// no paragraph there has a package paragraph.
inline DOCXParagraph* DOCXParagraphAtPosition(DocumentPosition* position, uint32_t* offset) {
    Paragraph1* paragraph = position->GetParagraph();
    if (!paragraph) return nullptr;
    const uint32_t at = position->GetGlyphOffset();
    for (BaseChildObject1* node = paragraph->GetParagraphAtOffsetEx(at, true, true); node && node != paragraph;
         node = node->GetParent()) {
        auto* inner = cast<Paragraph1>(node);
        auto* linked = inner ? cast<DOCXParagraph>(inner->GetDOCXDocumentObject()) : nullptr;
        if (!linked) continue;
        *offset = at - inner->GetGlyphOffset();
        return linked;
    }
    *offset = at - paragraph->GetGlyphOffset();
    return cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject());
}

}  // namespace tsr
