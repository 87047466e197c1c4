/*
 * Carries a 2-byte and a 4-byte value between object and stream, in the same order both ways.
 */
#include "engine/formats/doc/ATNBE.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool ATNBE::Read(BaseBinaryInputStream* stream) {
    bmc = RirizoReruzu::ReadUShortX(stream);
    lTag = RirizoReruzu::ReadUIntX(stream);
    RirizoReruzu::ReadUIntX(stream);
    return true;
}

bool ATNBE::Write(BaseBinaryOutputStream* stream) const {
    // Stops at the first write that fails, so false can leave part of the record behind.
    return RirizoReruzu::WriteUShort(stream, bmc) && RirizoReruzu::WriteUInt(stream, lTag) &&
           RirizoReruzu::WriteUInt(stream, 0xFFFFFFFF);
}

}  // namespace tsr
