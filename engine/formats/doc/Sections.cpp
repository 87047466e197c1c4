/*
 * Reads and writes the 12-byte section descriptors and the counted modifier groups their offsets
 * lead to. A descriptor goes out with a zero offset first, and the position of that slot is kept
 * so the real offset can be patched in.
 */
#include "engine/formats/doc/Sections.h"

#include "engine/formats/doc/PX.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool SED::Read(BaseBinaryInputStream* stream) {
    RirizoReruzu::ReadUShortX(stream);  // fn
    m_lFCSepX = RirizoReruzu::ReadIntX(stream);
    RirizoReruzu::ReadUShortX(stream);  // fnMpr
    RirizoReruzu::ReadUIntX(stream);  // fcMpr
    return true;
}

bool SED::Write(BaseBinaryOutputStream* stream) {
    if (!RirizoReruzu::WriteUShort(stream, 0)) return false;
    // Taken after the leading 2-byte field: a descriptor starting at 100 records 102.
    m_fcSepXPosition = stream->GetPosition();
    // Writing also clears the offset held in memory.
    m_lFCSepX = 0;
    return RirizoReruzu::WriteInt(stream, m_lFCSepX) && RirizoReruzu::WriteUShort(stream, 0) &&
           RirizoReruzu::WriteUInt(stream, 0xFFFFFFFFu);
}

SEPX::SEPX(uint32_t cpMin, uint32_t cpMax) : m_cpMin_(cpMin), m_cpMax_(cpMax), m_pPRLs(MutableArray::create()) {}

SEPX::~SEPX() = default;

bool SEPX::Read(BaseBinaryInputStream* stream) {
    const uint16_t cb = RirizoReruzu::ReadUShortX(stream);
    return ReadSPRMGroup(stream, cb, m_pPRLs.get());
}

bool SEPX::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t cb = LengthOfSPRMGroup(m_pPRLs.get());
    // Tested before the cast, which would turn 0x10000 into 0.
    if (cb > 0xFFFF || !RirizoReruzu::WriteUShort(stream, uint16_t(cb))) return false;
    return WriteSPRMGroup(m_pPRLs.get(), stream);
}

}  // namespace tsr
