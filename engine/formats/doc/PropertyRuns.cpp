/*
 * Reads, measures, writes, copies and compares character and paragraph runs, and handles two small
 * fixed-size records. A run is a size prefix followed by modifiers, with a style index between
 * them for a paragraph. The paragraph prefix has two forms, chosen by plainForm: a byte count, or
 * a count in words that makes the whole record an even number of bytes. Read, GetLength and Write
 * must be given the same plainForm for one record, or its size comes out wrong.
 */
#include "engine/formats/doc/PropertyRuns.h"

#include <algorithm>
#include <vector>

#include "engine/formats/doc/PieceTable.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

constexpr uint32_t kPapxPageFormLimit = 512;
constexpr uint32_t kRunSizeByteLimit = 255;
constexpr uint16_t kLpxCharBufferCapacity = 9;
// Most runs carry a handful of modifiers; a run with more takes its list in a few steps.
constexpr uint32_t kPapxStagedModifiers = 32;

}  // namespace

bool CHPX::Read(BaseBinaryInputStream* stream) {
    const uint8_t count = RirizoReruzu::ReadByteX(stream);
    return ReadSPRMGroup(stream, count, m_pSPRMs.get());
}

uint32_t CHPX::GetLength() const { return 1 + GetSPRMsLength(); }

bool CHPX::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t length = GetSPRMsLength();
    if (length > kRunSizeByteLimit) return false;
    return RirizoReruzu::WriteByte(stream, uint8_t(length)) && WriteSPRMs(stream);
}

bool CHPX::IsSpecial() {
    // A negative value means not yet decided. The first call searches the list and stores 0 or 1,
    // and later calls do not look at the list again.
    if (m_b3Special < 0) {
        const SPRM* specialFlag = FindSPRM(sprmCFSpec);
        m_b3Special = specialFlag && specialFlag->m_usParamSize == 1 && specialFlag->m_cbParam != 0 ? 1 : 0;
    }
    return m_b3Special == 1;
}

Ref<PX> CHPX::copy() const {
    Ref<CHPX> run = make<CHPX>(m_fcMin, m_fcMax);
    Copy(run.get());
    return run;
}

void CHPX::CopyExtra(PX* target) const { static_cast<CHPX*>(target)->m_b3Special = m_b3Special; }

bool PAPX::Read(BaseBinaryInputStream* stream, const Data* dataStream, bool plainForm) {
    uint32_t size = RirizoReruzu::ReadByteX(stream);
    // In the page form a first byte of 5 means 9 bytes, and a 0 followed by 5 means 10. The size
    // covers the style index but not the prefix.
    if (!plainForm) size = size == 0 ? 2u * RirizoReruzu::ReadByteX(stream) : 2 * size - 1;
    // Too small to hold a style index: whatever follows belongs to something else.
    if (size < 2) return true;
    m_usISTD = RirizoReruzu::ReadUShortX(stream);
    uint32_t remaining = size - 2;
    // The modifiers are gathered on the stack and the list is given room for exactly their number:
    // room for the most the bytes could hold, given back after, cost each of a document's tens of
    // thousands of runs a second allocation and a copy, and left the heap in pieces.
    Ref<SPRM> staged[kPapxStagedModifiers];
    uint32_t stagedCount = 0;
    // Moves the gathered modifiers to the end of the list. It must run before anything else
    // appends there, or the file order is lost, and before each successful return.
    auto keepStaged = [&] {
        std::vector<Ref<Object>>& objects = m_pSPRMs->mutableObjects();
        objects.reserve(objects.size() + stagedCount);
        for (uint32_t i = 0; i < stagedCount; ++i) objects.push_back(std::move(staged[i]));
        stagedCount = 0;
    };
    // A run page is read through a window in memory, whose bytes the modifiers are taken from.
    auto* memory = dynamic_cast<MemoryInputStream*>(stream);
    // One byte left over cannot hold a 16-bit opcode, so it ends the loop unread.
    while (remaining >= 2) {
        Ref<SPRM> sprm = make<SPRM>();
        const uint16_t consumed = memory ? sprm->Read(memory) : sprm->Read(stream);
        // Modifiers still staged are dropped on this path; only full batches moved earlier remain
        // in the list.
        if (consumed == 0) return false;
        if (sprm->m_usOpCode == sprmPHugePapx) {
            // The operand is an offset into the data stream, where the list goes on. The modifier
            // itself is not kept, and whatever follows it in this run is not read. Without a data
            // stream the call raises "Read Error".
            keepStaged();
            return ReadHugePapx(stream, dataStream, sprm->m_dwParam);
        }
        if (sprm->m_usOpCode != sprmPTableProps) {
            if (stagedCount == kPapxStagedModifiers) keepStaged();
            staged[stagedCount++] = std::move(sprm);
        }
        // The last modifier may overrun the size: with 3 bytes remaining and 5 consumed this gives
        // 0, where a plain subtraction would wrap and keep the loop going.
        remaining -= std::min<uint32_t>(consumed, remaining);
    }
    keepStaged();
    return true;
}

bool PAPX::ReadHugePapx(BaseBinaryInputStream*, const Data* dataStream, uint32_t offset) {
    return PrcData::ReadFromData(dataStream, offset, m_pSPRMs.get());
}

// In the page form an odd modifier length needs one prefix byte and an even one two, each plus the
// style index: 7 gives 10 and 8 gives 12.
uint32_t PAPX::GetLength(bool plainForm) const {
    const uint32_t length = GetSPRMsLength();
    if (plainForm) return length + 3;
    return length % 2 ? length + 3 : length + 4;
}

bool PAPX::Write(BaseBinaryOutputStream* stream, bool plainForm) const {
    const uint32_t size = GetSPRMsLength() + 2;
    bool written = false;
    if (plainForm) {
        if (size > kRunSizeByteLimit) return false;
        written = RirizoReruzu::WriteByte(stream, uint8_t(size));
    } else {
        // Lengths here are even, so 510 is the longest accepted. That is 507 bytes of modifiers at
        // most, size 509, and a prefix of 255, which just fits its byte.
        if (GetLength(false) >= kPapxPageFormLimit) return false;
        written = size % 2 ? RirizoReruzu::WriteByte(stream, uint8_t((size + 1) / 2))
                           : RirizoReruzu::WriteByte(stream, 0) && RirizoReruzu::WriteByte(stream, uint8_t(size / 2));
    }
    return written && RirizoReruzu::WriteUShort(stream, m_usISTD) && WriteSPRMs(stream);
}

bool PAPX::MatchProperties(const PX* other) const {
    const PAPX* paragraph = dynamic_cast<const PAPX*>(other);
    return paragraph && m_usISTD == paragraph->m_usISTD && PX::MatchProperties(other);
}

Ref<PX> PAPX::copy() const {
    Ref<PAPX> run = make<PAPX>(m_fcMin, m_fcMax);
    Copy(run.get());
    return run;
}

void PAPX::CopyExtra(PX* target) const { static_cast<PAPX*>(target)->m_usISTD = m_usISTD; }

bool BX::Read(BaseBinaryInputStream* stream) {
    m_cbPAPXOffset = RirizoReruzu::ReadByteX(stream);
    // The twelve bytes are read only to move the stream past them; their content is dropped.
    uint8_t phe[12];
    return RirizoReruzu::ReadData(stream, phe, 0, sizeof phe, true);
}

Ref<LPXCharBuffer9> LPXCharBuffer9::initWithString(const String* text) {
    Ref<LPXCharBuffer9> buffer = make<LPXCharBuffer9>();
    buffer->cch = uint16_t(std::min<uint32_t>(text->length(), kLpxCharBufferCapacity));
    for (uint16_t i = 0; i < buffer->cch; ++i) buffer->xcharArray[i] = text->characterAtIndex(i);
    return buffer;
}

bool LPXCharBuffer9::Read(BaseBinaryInputStream* stream) {
    cch = std::min(RirizoReruzu::ReadUShortX(stream), kLpxCharBufferCapacity);
    // All nine characters are read whatever the count, so that the stream ends up past the whole
    // record. A count of 3 keeps three and zeroes the other six; a count of 40 is cut to 9.
    for (uint16_t i = 0; i < kLpxCharBufferCapacity; ++i) {
        const char16_t character = RirizoReruzu::ReadTCharX(stream);
        xcharArray[i] = i < cch ? character : 0;
    }
    // The array has a tenth slot, so the text ends in a zero even when all nine characters are
    // used.
    xcharArray[kLpxCharBufferCapacity] = 0;
    return true;
}

bool LPXCharBuffer9::Write(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteUShort(stream, cch)) return false;
    for (uint16_t i = 0; i < kLpxCharBufferCapacity; ++i) {
        if (!RirizoReruzu::WriteChar(stream, xcharArray[i])) return false;
    }
    return true;
}

}  // namespace tsr
