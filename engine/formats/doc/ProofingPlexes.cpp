/*
 * Carries proofing state words between the stream and the plex elements, two bytes each.
 * SpellingSpls and GRM keep the word as it is, while SPLS splits it into fields and builds it
 * again on writing.
 */
#include "engine/formats/doc/ProofingPlexes.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool SpellingSpls::Read(BaseBinaryInputStream* stream) {
    m_usState = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool SpellingSpls::Write(BaseBinaryOutputStream* stream) { return RirizoReruzu::WriteUShort(stream, m_usState); }

bool GRM::Read(BaseBinaryInputStream* stream) {
    m_usState = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool GRM::Write(BaseBinaryOutputStream* stream) { return RirizoReruzu::WriteUShort(stream, m_usState); }

bool SPLS::Read(BaseBinaryInputStream* stream) {
    const uint16_t word = RirizoReruzu::ReadUShortX(stream);
    // A word of 0x1053 gives splf 3 with fError and fTypo set, and is written back as 0x0053.
    splf = word & 0xF;
    fError = (word & 0x10) != 0;
    fExtend = (word & 0x20) != 0;
    fTypo = (word & 0x40) != 0;
    return true;
}

bool SPLS::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t word =
        (uint32_t(splf) & 0xF) | uint32_t(fError) << 4 | uint32_t(fExtend) << 5 | uint32_t(fTypo) << 6;
    return RirizoReruzu::WriteUShort(stream, uint16_t(word));
}

}  // namespace tsr
