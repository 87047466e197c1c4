/*
 * Reads and writes the piece table: a series of modifier groups, then one plex of piece
 * descriptors. CLX::Read peeks at the leading byte and takes groups while it is 0x01, then hands
 * the stream to PCDT, which insists on 0x02; writing keeps the same order. Each descriptor holds a
 * file offset with its compression flag and a raw Prm, which GetPieceModifiers turns into
 * modifiers. A Prm can name a group by its place in the list, so adding, removing or reordering
 * groups changes what existing pieces refer to.
 */
#include "engine/formats/doc/PieceTable.h"

#include "engine/formats/doc/PX.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/Data.h"

namespace tsr {

namespace {

constexpr uint8_t kClxtPrc = 0x01;
constexpr uint8_t kClxtPcdt = 0x02;
constexpr uint32_t kFcOffsetMask = 0x3FFFFFFF;
constexpr uint32_t kFcCompressedBit = 0x40000000;

// The modifiers a Prm can hold itself, by its 7-bit index; 0 where an index names none. They all
// take one byte, so the Prm's top byte is the whole operand.
// clang-format off
constexpr uint16_t kPieceModifierOpCodes[128] = {
    // 0x00
    0x2879, 0, 0, 0, 0x2602, 0x2403, 0, 0x2405, 0x2406, 0x2407, 0, 0, 0x260A, 0x2470, 0x240C, 0x2471,
    // 0x10
    0, 0, 0, 0, 0, 0, 0, 0, 0x2416, 0x2417, 0, 0, 0, 0x261B, 0, 0,
    // 0x20
    0, 0, 0, 0, 0, 0x2423, 0, 0, 0, 0, 0, 0, 0x242A, 0, 0, 0,
    // 0x30
    0, 0, 0x2430, 0x2431, 0, 0x2433, 0x2434, 0x2435, 0x2436, 0x2437, 0x2438, 0, 0, 0, 0, 0,
    // 0x40
    0, 0x0800, 0x0801, 0x0802, 0, 0, 0, 0x0806, 0, 0, 0, 0x080A, 0, 0x2A0C, 0x0858, 0x2859,
    // 0x50
    0x080E, 0x0818, 0, 0x2A33, 0, 0x0835, 0x0836, 0x0837, 0x0838, 0x0839, 0x083A, 0x083B, 0x083C, 0, 0x2A3E, 0,
    // 0x60
    0, 0, 0x2A42, 0, 0, 0, 0, 0, 0x2A48, 0, 0, 0, 0, 0, 0, 0,
    // 0x70
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on

}  // namespace

// Masked again because m_uiFc is public: a larger value put there directly would spill into the
// flag bit.
uint32_t FcCompressed::GetValue() const { return (m_uiFc & kFcOffsetMask) | (m_bCompressed ? kFcCompressedBit : 0); }

void FcCompressed::SetValue(uint32_t value) {
    m_uiFc = value & kFcOffsetMask;
    m_bCompressed = (value & kFcCompressedBit) != 0;
}

// A field of 0x40000800 is stored as 0x800 with the flag set and gives offset 0x400; a field of
// 0x800 without the flag gives 0x800.
uint32_t FcCompressed::GetFC() const { return m_bCompressed ? m_uiFc >> 1 : m_uiFc; }

bool FcCompressed::SetFC(uint32_t fc) {
    // Doubled in 64 bits, since 0x80000000 times 2 would wrap to 0 in 32 bits and pass the check
    // below. The largest compressed offset accepted is 0x1FFFFFFF.
    const uint64_t stored = m_bCompressed ? uint64_t(fc) * 2 : fc;
    if (stored > kFcOffsetMask) return false;
    m_uiFc = uint32_t(stored);
    return true;
}

PCD::PCD() : m_pFCCompressed(make<FcCompressed>()) {}

// The three fields take 2 + 4 + 2 bytes, which must stay equal to the 8 that PLC_PCD gives as its
// element length.
bool PCD::Read(BaseBinaryInputStream* stream) {
    m_bNoParaLast = (RirizoReruzu::ReadUShortX(stream) & 1) != 0;
    m_pFCCompressed->SetValue(RirizoReruzu::ReadUIntX(stream));
    m_wPRM = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool PCD::Write(BaseBinaryOutputStream* stream) {
    return RirizoReruzu::WriteUShort(stream, m_bNoParaLast ? 1 : 0) &&
           RirizoReruzu::WriteUInt(stream, m_pFCCompressed->GetValue()) && RirizoReruzu::WriteUShort(stream, m_wPRM);
}

Ref<PLCElement> PLC_PCD::CreateElement() { return make<PCD>(); }

PCDT::PCDT() : m_pPlcPcd(make<PLC_PCD>()) {}

bool PCDT::Read(BaseBinaryInputStream* stream) {
    if (RirizoReruzu::ReadByteX(stream) != kClxtPcdt) return false;
    const uint32_t length = RirizoReruzu::ReadUIntX(stream);
    // The old plex is replaced, not refilled, so no earlier pieces remain. A wrong first byte
    // returns before this and leaves the old plex in place, while a failure in the plex read comes
    // after the swap.
    m_pPlcPcd = make<PLC_PCD>();
    return m_pPlcPcd->Read(stream, length);
}

bool PCDT::Write(BaseBinaryOutputStream* stream) {
    if (!RirizoReruzu::WriteByte(stream, kClxtPcdt) || !RirizoReruzu::WriteUInt(stream, m_pPlcPcd->GetLength()))
        return false;
    // A plex without pieces writes no positions, yet its length counts the one that must follow
    // for the table to read again.
    if (m_pPlcPcd->GetElementCount() == 0)
        return RirizoReruzu::WriteUInt(stream, m_pPlcPcd->m_pCPs ? m_pPlcPcd->m_pCPs[0] : 0);
    return m_pPlcPcd->Write(stream);
}

PrcData::PrcData() : GrpPrl(MutableArray::create()) {}

bool PrcData::ReadList(BaseBinaryInputStream* stream, MutableArray* sprms) {
    const uint16_t count = RirizoReruzu::ReadUShortX(stream);
    return ReadSPRMGroup(stream, count, sprms);
}

bool PrcData::ReadFromData(const Data* data, uint32_t offset, MutableArray* sprms) {
    // The offset comes from the file: past the block it would otherwise read whatever follows.
    if (!data || offset > data->length()) RirizoReruzu::RaiseReadError();
    MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
    // An offset equal to the block's length passes the test above, but then no bytes are left for
    // the count and reading it raises the error.
    if (!stream.SetOffset(offset)) RirizoReruzu::RaiseReadError();
    return ReadList(&stream, sprms);
}

uint32_t PrcData::GetDataLength(const Array* sprms) {
    uint32_t length = 0;
    for (const Ref<Object>& sprm : sprms->objects()) length += static_cast<const SPRM*>(sprm.get())->GetLength();
    return length;
}

bool PrcData::WriteList(const Array* sprms, BaseBinaryOutputStream* stream) {
    const uint32_t length = GetDataLength(sprms);
    if (length > 0xFFFF || !RirizoReruzu::WriteUShort(stream, uint16_t(length))) return false;
    for (const Ref<Object>& sprm : sprms->objects()) {
        if (!static_cast<const SPRM*>(sprm.get())->Write(stream)) return false;
    }
    return true;
}

Prc::Prc() : data(make<PrcData>()) {}

bool Prc::CanReadPrc(BaseBinaryInputStream* stream) {
    // Reading a byte from an exhausted stream would raise "Read Error"; here the end merely means
    // that no group follows.
    if (stream->GetBytesRemaining() == 0) return false;
    const uint32_t position = stream->GetOffset();
    const uint8_t clxt = RirizoReruzu::ReadByteX(stream);
    stream->SetOffset(position);
    return clxt == kClxtPrc;
}

// Skips the leading byte without checking it, so the caller must have had true from CanReadPrc at
// this position.
bool Prc::Read(BaseBinaryInputStream* stream) {
    RirizoReruzu::ReadByteX(stream);
    return data->Read(stream);
}

bool Prc::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteByte(stream, kClxtPrc) && data->Write(stream);
}

CLX::CLX() : m_pPRCs(MutableArray::create()), m_pPCDT(make<PCDT>()) {}

// Groups are appended, so the CLX should be a new one: groups left from an earlier read would
// shift every index a Prm holds.
bool CLX::Read(BaseBinaryInputStream* stream) {
    while (Prc::CanReadPrc(stream)) {
        Ref<Prc> prc = make<Prc>();
        if (!prc->Read(stream)) return false;
        m_pPRCs->addObject(std::move(prc));
    }
    return m_pPCDT->Read(stream);
}

std::vector<Ref<SPRM>> GetPieceModifiers(const CLX* clx, uint16_t prm) {
    std::vector<Ref<SPRM>> modifiers;
    if (prm & 1) {
        const uint32_t group = prm >> 1;
        // Only this form needs the table; the one-modifier form below works with a null clx.
        if (!clx || group >= clx->m_pPRCs->count()) return modifiers;
        const auto* prc = static_cast<const Prc*>(clx->m_pPRCs->objectAtIndex(group));
        for (const Ref<Object>& sprm : prc->data->GrpPrl->objects())
            modifiers.push_back(Ref<SPRM>(static_cast<SPRM*>(sprm.get())));
        return modifiers;
    }
    // A Prm of 0x01AA has bit 0 clear and gives index 0x55 and operand 1, so the result is opcode
    // 0x0835 with operand 1. With bit 0 set, 0x0007 would name group 3 instead.
    const uint8_t index = uint8_t((prm >> 1) & 0x7F), operand = uint8_t(prm >> 8);
    // Index 0 does name an opcode in the list, so without this test each piece with the default
    // Prm of 0 would gain a modifier.
    if (index == 0 && operand == 0) return modifiers;
    if (const uint16_t opCode = kPieceModifierOpCodes[index]) modifiers.push_back(SPRM::initWithByte(opCode, operand));
    return modifiers;
}

bool CLX::Write(BaseBinaryOutputStream* stream) {
    for (const Ref<Object>& prc : m_pPRCs->objects()) {
        if (!static_cast<const Prc*>(prc.get())->Write(stream)) return false;
    }
    return m_pPCDT->Write(stream);
}

}  // namespace tsr
