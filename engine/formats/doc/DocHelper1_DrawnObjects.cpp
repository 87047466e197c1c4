// DocHelper1's pictures, data characters and drawn objects met by the walk. Not built yet: each
// character makes nothing in the model, and the walk goes on with the next character.
#include "engine/formats/doc/DocHelper1.h"

namespace tsr::DocHelper1 {

void HandlePictureCharacter(DOCDocument*, Document1*, DocumentInfo_*, DocConversionCursor* cursor, const PAP*, uint32_t,
                            uint32_t, DocParseState*) {
    if (cursor) cursor->m_pObject = nullptr;
}

void HandleDataCharacter(DOCDocument*, Document1*, DocumentInfo_*, DocConversionCursor* cursor, const PAP*, uint32_t,
                         uint32_t, DocParseState*) {
    if (cursor) cursor->m_pObject = nullptr;
}

void HandleDrawnObject(DOCDocument*, Document1*, DocumentInfo_*, DocConversionCursor* cursor, const PAP*, uint32_t,
                       DocParseState*) {
    if (cursor) cursor->m_pObject = nullptr;
}

}  // namespace tsr::DocHelper1
