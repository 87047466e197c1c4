#pragma once
// Finding text in the main story of a kept DOC file read from a fixture.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/doc/DOCDocument.h"

namespace tsr_doc_find {

// The CP where the main story first holds the text; fails the test when it does not.
inline uint32_t DocFindMainText(tsr::DOCDocument* document, const std::u16string& text) {
    const uint32_t size = document->GetMainDocumentSize();
    for (uint32_t cp = 0; cp + text.size() <= size; ++cp) {
        bool same = true;
        for (size_t i = 0; i < text.size() && same; ++i) same = document->GetTextChar(cp + uint32_t(i)) == text[i];
        if (same) return cp;
    }
    ADD_FAILURE() << "text not found in the main story";
    return 0;
}

}  // namespace tsr_doc_find
