/*
 * Reads and writes tables that are preserved rather than interpreted: toolbar bytes, the saved
 * selection, list-style records and a small fixed record. The fixed-size records are unpacked
 * field by field, and spare fields are read only to keep the stream position right, then written
 * as zero. The variable ones are bounded by the length the caller passes. DofrhList walks its
 * entries and hands each one's byte budget to DofrRglstsf, which in turn reads Lstsf records.
 */
#include "engine/formats/doc/KeptRecords.h"

#include <algorithm>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool Tcg255::Read(BaseBinaryInputStream* stream, uint32_t length) {
    if (length > stream->GetBytesRemaining()) return false;
    m_pData.assign(length, 0);
    m_uiDataLength = length;
    // With length 0 nothing is read and the record simply becomes empty, which still counts as
    // success.
    if (length) RirizoReruzu::ReadData(stream, m_pData.data(), 0, length, true);
    return true;
}

bool Tcg255::Write(BaseBinaryOutputStream* stream) const {
    if (m_uiDataLength == 0) return true;
    return RirizoReruzu::WriteData(stream, m_pData.data(), 0, m_uiDataLength);
}

// The length includes the version byte: 5 means one version byte and 4 bytes for m_pCG. With
// length 0 the record keeps the values it had.
bool Tcg::Read(BaseBinaryInputStream* stream, uint32_t length) {
    if (length == 0) return true;
    m_nTcgVer = RirizoReruzu::ReadByteX(stream);
    return m_pCG->Read(stream, length - 1);
}

bool Tcg::Write(BaseBinaryOutputStream* stream) const {
    if (m_pCG->m_uiDataLength == 0) return true;
    return RirizoReruzu::WriteByte(stream, m_nTcgVer) && m_pCG->Write(stream);
}

// Consumes exactly 36 bytes. The two reads whose results are ignored cover the spare fields, and
// leaving either out would shift every field after it.
bool Selsf::Read(BaseBinaryInputStream* stream) {
    const uint16_t kinds = RirizoReruzu::ReadUShortX(stream);
    m_bRightward = (kinds & 0x0001) != 0;
    m_bWithinCell = (kinds & 0x0004) != 0;
    m_bTableAnchor = (kinds & 0x0008) != 0;
    m_bTableSelNonShrink = (kinds & 0x0010) != 0;
    m_bDiscontiguous = (kinds & 0x0040) != 0;
    m_bPrefix = (kinds & 0x0080) != 0;
    m_bShape = (kinds & 0x0100) != 0;
    m_bFrame = (kinds & 0x0200) != 0;
    m_bColumn = (kinds & 0x0400) != 0;
    m_bTable = (kinds & 0x0800) != 0;
    m_bGraphics = (kinds & 0x1000) != 0;
    m_bBlock = (kinds & 0x2000) != 0;
    m_bIns = (kinds & 0x8000) != 0;
    const uint16_t forward = RirizoReruzu::ReadUShortX(stream);
    // The second word packs three values: 0x0385 gives m_usForward 5, m_bPrefixW2007 true (bit 7)
    // and m_cbInsEnd 3 (the high byte).
    m_usForward = forward & 0x7F;
    m_bPrefixW2007 = (forward & 0x80) != 0;
    m_cbInsEnd = uint8_t(forward >> 8);
    m_cpFirst = RirizoReruzu::ReadUIntX(stream);
    m_cpLim = RirizoReruzu::ReadUIntX(stream);
    RirizoReruzu::ReadUIntX(stream);
    m_cbBlktblSel = RirizoReruzu::ReadUIntX(stream);
    m_cpAnchor = RirizoReruzu::ReadUIntX(stream);
    m_usSty = RirizoReruzu::ReadUShortX(stream);
    RirizoReruzu::ReadUShortX(stream);
    m_cpAnchorShrink = RirizoReruzu::ReadUIntX(stream);
    m_xaTableLeft = RirizoReruzu::ReadUShortX(stream);
    m_xaTableRight = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool Selsf::Write(BaseBinaryOutputStream* stream) const {
    // Bits 1, 5 and 14 are not kept.
    const bool kinds[16] = {m_bRightward,
                            false,
                            m_bWithinCell,
                            m_bTableAnchor,
                            m_bTableSelNonShrink,
                            false,
                            m_bDiscontiguous,
                            m_bPrefix,
                            m_bShape,
                            m_bFrame,
                            m_bColumn,
                            m_bTable,
                            m_bGraphics,
                            m_bBlock,
                            false,
                            m_bIns};
    uint32_t word = 0;
    // The array index is the bit number, so the order above is the file format. With only
    // m_bRightward and m_bBlock set, the word is 0x2001.
    for (uint32_t bit = 0; bit < 16; ++bit) word |= uint32_t(kinds[bit]) << bit;
    // The mask keeps an m_usForward above 127 from spilling into the prefix bit and m_cbInsEnd.
    const uint32_t forward = (uint32_t(m_usForward) & 0x7F) | uint32_t(m_bPrefixW2007) << 7 | uint32_t(m_cbInsEnd) << 8;
    return RirizoReruzu::WriteUShort(stream, uint16_t(word)) && RirizoReruzu::WriteUShort(stream, uint16_t(forward)) &&
           RirizoReruzu::WriteUInt(stream, m_cpFirst) && RirizoReruzu::WriteUInt(stream, m_cpLim) &&
           RirizoReruzu::WriteUInt(stream, 0) && RirizoReruzu::WriteUInt(stream, m_cbBlktblSel) &&
           RirizoReruzu::WriteUInt(stream, m_cpAnchor) && RirizoReruzu::WriteUShort(stream, m_usSty) &&
           RirizoReruzu::WriteUShort(stream, 0) && RirizoReruzu::WriteUInt(stream, m_cpAnchorShrink) &&
           RirizoReruzu::WriteUShort(stream, m_xaTableLeft) && RirizoReruzu::WriteUShort(stream, m_xaTableRight);
}

bool Lstsf::Read(BaseBinaryInputStream* stream) {
    ilst = RirizoReruzu::ReadUShortX(stream);
    const uint16_t word = RirizoReruzu::ReadUShortX(stream);
    // The low 12 bits are the style index and bit 12 is the flag: 0x100B gives istdList 11 with
    // fStyleDef set. The top three bits are dropped.
    istdList = word & 0x0FFF;
    fStyleDef = (word & 0x1000) != 0;
    return true;
}

bool Lstsf::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t word = (uint32_t(istdList) & 0x0FFF) | uint32_t(fStyleDef) << 12;
    return RirizoReruzu::WriteUShort(stream, ilst) && RirizoReruzu::WriteUShort(stream, uint16_t(word));
}

// Here length covers only the records, not the 4-byte count in front of them. A zero or negative
// count succeeds with no records.
bool DofrRglstsf::Read(BaseBinaryInputStream* stream, uint32_t length) {
    const int32_t stored = RirizoReruzu::ReadIntX(stream);
    if (stored <= 0) return true;
    // The stored count is the file's word; the entry's bytes bound what it can hold.
    const uint32_t count = std::min<uint32_t>(uint32_t(stored), length / Lstsf::GetLength());
    for (uint32_t i = 0; i < count; ++i) {
        Ref<Lstsf> record = make<Lstsf>();
        if (!record->Read(stream)) return false;
        rglstsf->addObject(std::move(record));
    }
    // A clipped count is reported as failure, but the records that fitted are kept. A stored 5
    // with 12 bytes of length reads 3 records and returns false.
    return uint32_t(stored) == count;
}

bool DofrRglstsf::Read(BaseBinaryInputStream* stream) { return Read(stream, stream->GetBytesRemaining()); }

bool DofrRglstsf::Write(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteUInt(stream, rglstsf->count())) return false;
    for (const Ref<Object>& record : rglstsf->objects()) {
        if (!static_cast<Lstsf*>(record.get())->Write(stream)) return false;
    }
    return true;
}

bool DofrhList::Read(BaseBinaryInputStream* stream, uint32_t length) {
    if (length > stream->GetBytesRemaining()) return false;
    uint32_t left = length;
    while (left > 0) {
        const uint32_t start = stream->GetOffset();
        const uint32_t cb = RirizoReruzu::ReadUIntX(stream);
        const uint32_t type = RirizoReruzu::ReadUIntX(stream);
        // The placeholder stays in the list after the failure. Its Write returns false, so writing
        // a list that holds one fails too.
        if (type != kListStyleType) {
            m_pDofrhs->addObject(make<Dofr>());
            return false;
        }
        Ref<DofrRglstsf> entry = make<DofrRglstsf>();
        // The entry's size and type take 8 bytes and its record count 4; cb covers all of them. A
        // cb of 20 therefore leaves 8 bytes, room for two records, while a cb of 12 or less leaves
        // room for none.
        const uint32_t header = 8 + 4;
        const uint32_t bound = std::min(cb, left);
        const bool ok = entry->Read(stream, bound > header ? bound - header : 0);
        m_pDofrhs->addObject(entry);
        if (!ok) return false;
        // The walk advances by the bytes actually consumed, not by cb. Since the 12 header bytes
        // are read without looking at left, an entry can overrun the table, and that is caught
        // here before the subtraction could wrap.
        const uint32_t used = stream->GetOffset() - start;
        if (used > left) return false;
        left -= used;
    }
    return true;
}

bool DofrhList::Write(BaseBinaryOutputStream* stream) const {
    for (const Ref<Object>& object : m_pDofrhs->objects()) {
        const auto* entry = static_cast<const Dofr*>(object.get());
        // GetLength covers the count and the records; the 8 adds the size and type fields. Two
        // records give 4 + 8 + 8 = 20, the same measure the reader expects in cb.
        if (!RirizoReruzu::WriteUInt(stream, entry->GetLength() + 8) ||
            !RirizoReruzu::WriteUInt(stream, kListStyleType) || !entry->Write(stream))
            return false;
    }
    return true;
}

bool LEGOXTR_V11::Read(BaseBinaryInputStream* stream) {
    flego = RirizoReruzu::ReadByteX(stream);
    // The unkept byte must still be consumed, because ibst starts after it.
    RirizoReruzu::ReadByteX(stream);
    ibst = RirizoReruzu::ReadShortX(stream);
    return true;
}

bool LEGOXTR_V11::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteByte(stream, flego) && RirizoReruzu::WriteByte(stream, 0) &&
           RirizoReruzu::WriteShort(stream, ibst);
}

}  // namespace tsr
