#pragma once
// Where a new inline or floating item goes in a kept DOCX package: the package paragraph of the
// position's paragraph and the position's offset inside it.
#include <cstdint>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"

namespace tsr {

// None when the paragraph has no package paragraph or there is no paragraph.
inline DOCXParagraph* DOCXParagraphAtPosition(DocumentPosition* position, uint32_t* offset) {
    Paragraph1* paragraph = position->GetParagraph();
    if (!paragraph) return nullptr;
    *offset = position->GetGlyphOffset() - paragraph->GetGlyphOffset();
    return cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject());
}

}  // namespace tsr
