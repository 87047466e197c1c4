#include "engine/formats/doc/DOCTraverser.h"

#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"

namespace tsr {

bool DOCTraverser::HandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset) {
    if (OfficeTraverser::HandleProperty(entry, complexData, offset)) return true;
    // The base checks the 1-based blip index against the list: 0 or an index past it gives no
    // picture rather than reading before or beyond the list.
    return DoHandleProperty(entry, complexData, offset, m_pInfo ? &m_pInfo->m_pImages : nullptr);
}

void DOCTraverser::AddText(TessaryDocumentObject*, const String*) {}

uint32_t DOCTraverser::GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color) {
    if (!color) return 0x000000FF;
    return uint32_t(color->red) << 24 | uint32_t(color->green) << 16 | uint32_t(color->blue) << 8 | 0xFF;
}

}  // namespace tsr
