#include "engine/richtext/model/Section1.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {

uint32_t Section1::DoGetGlyphLength() { return sumOfChildGlyphLengths() + sectionMarkLength(); }

uint32_t Section1::GetDOCLength() {
    if (!m_bDOCLengthLoaded) {
        m_cpDOCLength = sumOfChildDOCLengths() + sectionMarkLength();
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

char16_t Section1::GetCharacterAtOffset(uint32_t t) {
    // Only a section mark answers for the section: the last section's last glyph belongs to its
    // last child (a row of a closing table answers its row mark).
    const uint32_t after = GetGlyphAfterOffset();
    if (sectionMarkLength() && after > 0 && t >= after - 1) return 0x0D;
    return BaseChildObject1::GetCharacterAtOffset(t);
}

uint32_t HeaderFooter1::GetDOCOffset() {
    if (m_bDOCOffsetLoaded) return m_cpDOCOffset;
    uint32_t cp = m_cpStartOffset;
    if (Document1* document = GetDocument()) {
        if (DOCDocument* doc = document->m_pDOCDocument.get()) cp += doc->GetHeaderDocumentOffset();
    }
    m_cpDOCOffset = cp;
    m_bDOCOffsetLoaded = true;
    return cp;
}

}  // namespace tsr
