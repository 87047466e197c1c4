#include "engine/formats/doc/GenericUnknown.h"

#include <cstdlib>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

GenericUnknown::~GenericUnknown() { std::free(m_pData); }

bool GenericUnknown::Read(BaseBinaryInputStream* stream, uint32_t length) {
    // The length comes from the file: a hostile one must not size an allocation.
    if (length > stream->GetBytesRemaining()) return false;
    std::free(m_pData);
    m_pData = nullptr;
    m_ulDataLength = length;
    // SafeMalloc of 0 bytes still gives a block: the empty table is held, not absent.
    m_pData = static_cast<uint8_t*>(SafeMalloc(length));
    return RirizoReruzu::ReadData(stream, m_pData, 0, length, true);
}

bool GenericUnknown::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteData(stream, m_pData, 0, m_ulDataLength);
}

}  // namespace tsr
