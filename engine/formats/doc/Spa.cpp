/*
 * Converts a shape anchor to and from 26 bytes: the id, the rectangle, a word of packed flags and
 * 4 bytes skipped on reading and zeroed on writing.
 */
#include "engine/formats/doc/Spa.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool Spa::Read(BaseBinaryInputStream* stream) {
    lid = RirizoReruzu::ReadUIntX(stream);
    const bool ok = rca->Read(stream);
    const uint16_t flags = RirizoReruzu::ReadUShortX(stream);
    // Bit 0 is passed over. For example, 0x404A gives bx 1, by 1, wr 2 and fBelowText set.
    bx = (flags >> 1) & 0x3;
    by = (flags >> 3) & 0x3;
    wr = (flags >> 5) & 0xF;
    wrk = (flags >> 9) & 0xF;
    fBelowText = (flags & 0x4000) != 0;
    fAnchorDock = (flags & 0x8000) != 0;
    RirizoReruzu::ReadUIntX(stream);
    return ok;
}

bool Spa::Write(BaseBinaryOutputStream* stream) {
    // The masks stop an oversized value from spilling into its neighbours; bits 0 and 13 are left
    // zero.
    const uint32_t flags = (uint32_t(bx) & 0x3) << 1 | (uint32_t(by) & 0x3) << 3 | (uint32_t(wr) & 0xF) << 5 |
                           (uint32_t(wrk) & 0xF) << 9 | uint32_t(fBelowText) << 14 | uint32_t(fAnchorDock) << 15;
    return RirizoReruzu::WriteUInt(stream, lid) && rca->Write(stream) &&
           RirizoReruzu::WriteUShort(stream, uint16_t(flags)) && RirizoReruzu::WriteUInt(stream, 0);
}

}  // namespace tsr
