#include "engine/formats/doc/DOC_STD.h"

namespace tsr {

bool DOC_STD::MatchUPX(const UPX* first, const UPX* second) {
    if (!first || !second) return first == second;
    return first->Match(second);
}

bool DOC_STD::Match(const DOC_STD* other) const {
    return other && stdf->stdfBase->istdBase == other->stdf->stdfBase->istdBase &&
           MatchUPX(m_pTableUPX.get(), other->m_pTableUPX.get()) &&
           MatchUPX(m_pParagraphUPX.get(), other->m_pParagraphUPX.get()) &&
           MatchUPX(m_pCharacterUPX.get(), other->m_pCharacterUPX.get());
}

}  // namespace tsr
