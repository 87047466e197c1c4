#pragma once
// Sections of the document's main text, and the headers and footers, which have a glyph space
// of their own.
#include "engine/richtext/model/DocumentObject1.h"

namespace tsr {

class Section1 : public DocumentObjectContainer1 {
public:
    Section1() = default;

    // Every section but the last ends in its section mark, one glyph and one DOC character.
    uint32_t DoGetGlyphLength() override;
    uint32_t GetDOCLength() override;
    // The section mark answers U+000D.
    char16_t GetCharacterAtOffset(uint32_t t) override;

private:
    uint32_t sectionMarkLength() { return IsLastObjectInParent() ? 0 : 1; }
};

class HeaderFooter1 : public DocumentObjectContainer1 {
public:
    HeaderFooter1() = default;

    // A header or footer counts its glyphs from 0.
    uint32_t DoGetGlyphOffset() override { return 0; }
    // Its start within the header story, plus where that story starts in the kept DOC file.
    uint32_t GetDOCOffset() override;

    uint32_t m_cpStartOffset = 0;
};

}  // namespace tsr
