#include "engine/formats/doc/DocHelper_Streams.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/foundation/BaseBinaryOutputStream.h"

namespace tsr {

bool DocHelper::DecryptIfNecessary(BaseBinaryInputStream* /*wordDocument*/, BaseBinaryInputStream* /*table0*/,
                                   BaseBinaryInputStream* /*table1*/, DOCDocument* document, DocumentUIInfo* /*info*/,
                                   ErrorOb* /*error*/) {
    return !document->m_pFIB->fEncrypted;
}

bool DocHelper::PadStream(BaseBinaryOutputStream* stream, uint32_t n) {
    const uint64_t sector = uint64_t(n) * 512;
    if (sector == 0) return true;
    const uint64_t used = stream->GetPosition() % sector;
    if (used == 0) return true;
    return stream->Pad(uint32_t(sector - used));
}

}  // namespace tsr
