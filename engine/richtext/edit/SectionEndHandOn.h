// A package paragraph split from the model hands its section end, if it carries one, to its
// second half; the section that ended at the first half ends at the second from then on.
#pragma once

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

inline void handSectionEndToSecondHalf(DocumentContent* content, DOCXDocumentObject* first,
                                       DOCXDocumentObject* second) {
    auto* secondParagraph = cast<DOCXParagraph>(second);
    const Array* stored = content && first && secondParagraph ? content->objects.get() : nullptr;
    for (uint32_t i = 0; stored && i < stored->count(); ++i) {
        auto* section = cast<Section1>(stored->objectAtIndex(i));
        if (section && section->GetDOCXParagraph() == first) section->SetDOCXParagraph(secondParagraph);
    }
}

}  // namespace tsr
