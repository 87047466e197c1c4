/*
 * Reads and writes one eight-byte record, its field order the same both ways.
 */
#include "engine/formats/doc/MDP.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool MDP::Read(BaseBinaryInputStream* stream) {
    m_dttm = RirizoReruzu::ReadUIntX(stream);
    // Must still be consumed, so that the author index comes from byte 6.
    RirizoReruzu::ReadUShortX(stream);
    m_nIbstAuthor = RirizoReruzu::ReadShortX(stream);
    return true;
}

bool MDP::Write(BaseBinaryOutputStream* stream) const {
    // The first failed write skips the rest.
    return RirizoReruzu::WriteUInt(stream, m_dttm) && RirizoReruzu::WriteUShort(stream, 0) &&
           RirizoReruzu::WriteShort(stream, m_nIbstAuthor);
}

}  // namespace tsr
