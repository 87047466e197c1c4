#include "engine/richtext/model/DocumentPosition.h"

#include "engine/richtext/model/ParagraphObject.h"

namespace tsr {

uint32_t DocumentPosition::GetGlyphOffset() const {
    const uint32_t base = m_start ? m_start->GetGlyphOffset() : 0;
    return base + static_cast<uint32_t>(m_lOffset);
}

Ref<DocumentPosition> DocumentPosition::copy() const {
    auto position = make<DocumentPosition>(m_start.get(), m_lOffset);
    position->m_uiTableLevel = m_uiTableLevel;
    position->m_pAfterParagraphObject = m_pAfterParagraphObject;
    position->m_bSkipZeroLengthObjects = m_bSkipZeroLengthObjects;
    position->m_bAllowOutsideDocument = m_bAllowOutsideDocument;
    return position;
}

}  // namespace tsr
