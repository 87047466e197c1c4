#include "engine/richtext/BaseChildObject1.h"

namespace tsr {

uint32_t BaseChildObject1::GetGlyphOffset() {
    if (!m_bGlyphOffsetLoaded) {
        m_ulGlyphOffset = DoGetGlyphOffset();
        m_bGlyphOffsetLoaded = true;
    }
    return m_ulGlyphOffset;
}

uint32_t BaseChildObject1::DoGetGlyphOffset() { return 0; }

}  // namespace tsr
