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

}  // namespace

uint32_t FcCompressed::GetValue() const { return (m_uiFc & kFcOffsetMask) | (m_bCompressed ? kFcCompressedBit : 0); }

void FcCompressed::SetValue(uint32_t value) {
    m_uiFc = value & kFcOffsetMask;
    m_bCompressed = (value & kFcCompressedBit) != 0;
}

uint32_t FcCompressed::GetFC() const { return m_bCompressed ? m_uiFc >> 1 : m_uiFc; }

bool FcCompressed::SetFC(uint32_t fc) {
    const uint64_t stored = m_bCompressed ? uint64_t(fc) * 2 : fc;
    if (stored > kFcOffsetMask) return false;
    m_uiFc = uint32_t(stored);
    return true;
}

PCD::PCD() : m_pFCCompressed(make<FcCompressed>()) {}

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
    if (stream->GetBytesRemaining() == 0) return false;
    const uint32_t position = stream->GetOffset();
    const uint8_t clxt = RirizoReruzu::ReadByteX(stream);
    stream->SetOffset(position);
    return clxt == kClxtPrc;
}

bool Prc::Read(BaseBinaryInputStream* stream) {
    RirizoReruzu::ReadByteX(stream);
    return data->Read(stream);
}

bool Prc::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteByte(stream, kClxtPrc) && data->Write(stream);
}

CLX::CLX() : m_pPRCs(MutableArray::create()), m_pPCDT(make<PCDT>()) {}

bool CLX::Read(BaseBinaryInputStream* stream) {
    while (Prc::CanReadPrc(stream)) {
        Ref<Prc> prc = make<Prc>();
        if (!prc->Read(stream)) return false;
        m_pPRCs->addObject(std::move(prc));
    }
    return m_pPCDT->Read(stream);
}

bool CLX::Write(BaseBinaryOutputStream* stream) {
    for (const Ref<Object>& prc : m_pPRCs->objects()) {
        if (!static_cast<const Prc*>(prc.get())->Write(stream)) return false;
    }
    return m_pPCDT->Write(stream);
}

}  // namespace tsr
