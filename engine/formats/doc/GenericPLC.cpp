/*
 * Carries plex elements through as uninterpreted blocks, all of the length the plex was built
 * with. ReadElement passes that length to a new element, which remembers it for its own Write.
 */
#include "engine/formats/doc/GenericPLC.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool GenericPLCElement::Read(BaseBinaryInputStream* stream, uint32_t length) {
    m_ulDataLength = length;
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    m_pData.assign(length, 0);
    return RirizoReruzu::ReadData(stream, m_pData.data(), 0, length, true);
}

bool GenericPLCElement::Write(BaseBinaryOutputStream* stream) {
    // m_pData and m_ulDataLength are public and can be changed separately, so a block shorter than
    // its stated length is refused here.
    if (m_pData.size() < m_ulDataLength) return false;
    return RirizoReruzu::WriteData(stream, m_pData.data(), 0, m_ulDataLength);
}

Ref<PLCElement> GenericPLC::CreateElement() { return make<GenericPLCElement>(); }

Ref<PLCElement> GenericPLC::ReadElement(BaseBinaryInputStream* stream) {
    Ref<GenericPLCElement> element = make<GenericPLCElement>();
    if (!element->Read(stream, m_uiElementLength)) return nullptr;
    return element;
}

}  // namespace tsr
