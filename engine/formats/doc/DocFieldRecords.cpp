/*
 * Reads and writes the small records behind fields, bookmarks, comments, their dates and message
 * threading. Each Read takes its fields in file order and the paired Write lays them down in the
 * same order, so the two have to change together. Words that Read passes over are written as zero.
 * Blocks sized by a byte count are checked against what is left in the stream before anything is
 * read.
 */
#include "engine/formats/doc/DocFieldRecords.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool FLD::Read(BaseBinaryInputStream* stream) {
    fldch_ = RirizoReruzu::ReadByteX(stream);
    grffld = RirizoReruzu::ReadByteX(stream);
    return true;
}

bool FLD::Write(BaseBinaryOutputStream* stream) {
    return RirizoReruzu::WriteByte(stream, fldch_) && RirizoReruzu::WriteByte(stream, grffld);
}

// The word 0xC503 gives itcFirst 3, itcLim 5 and both flags set. Bit 7 is not kept, and Write
// leaves it zero.
bool BKC::Read(BaseBinaryInputStream* stream) {
    const uint16_t word = RirizoReruzu::ReadUShortX(stream);
    itcFirst = word & 0x7F;
    itcLim = (word >> 8) & 0x3F;
    fNative = (word & 0x4000) != 0;
    fCol = (word & 0x8000) != 0;
    return true;
}

bool BKC::Write(BaseBinaryOutputStream* stream) const {
    uint32_t word = (uint32_t(itcLim) & 0x3F) << 8 | (uint32_t(itcFirst) & 0x7F);
    if (fNative) word |= 0x4000;
    if (fCol) word |= 0x8000;
    return RirizoReruzu::WriteUShort(stream, uint16_t(word));
}

bool FBKF::Read(BaseBinaryInputStream* stream) {
    ibkl = RirizoReruzu::ReadUShortX(stream);
    return bkc->Read(stream);
}

bool FBKF::Write(BaseBinaryOutputStream* stream) {
    return RirizoReruzu::WriteUShort(stream, ibkl) && bkc->Write(stream);
}

// Each ibkl is an index into the bookmark ends, so once the deleted start's end is gone too, every
// higher index must drop by one. With ibkl values 2, 0, 1, deleting the last start leaves 1, 0.
// This has to precede the base call, which removes the element whose ibkl is needed.
uint32_t Plcfbkf::DeleteElementEx(uint32_t index, int32_t delta) {
    if (index < m_pElements->count()) {
        if (auto* deleted = dynamic_cast<FBKF*>(m_pElements->objectAtIndex(index))) {
            const uint16_t end = deleted->ibkl;
            for (const Ref<Object>& element : m_pElements->objects()) {
                auto* start = dynamic_cast<FBKF*>(element.get());
                if (start && start->ibkl > end) --start->ibkl;
            }
        }
    }
    return PLC::DeleteElementEx(index, delta);
}

// A failure in the initials does not stop the later fields from being read; the result reports the
// initials alone.
bool ATRDPre10::Read(BaseBinaryInputStream* stream) {
    const bool ok = xstUsrInitl->Read(stream);
    ibst = RirizoReruzu::ReadUShortX(stream);
    RirizoReruzu::ReadUShortX(stream);
    RirizoReruzu::ReadUShortX(stream);
    lTagBkmk = RirizoReruzu::ReadIntX(stream);
    return ok;
}

bool ATRDPre10::Write(BaseBinaryOutputStream* stream) {
    return xstUsrInitl->Write(stream) && RirizoReruzu::WriteUShort(stream, ibst) &&
           RirizoReruzu::WriteUShort(stream, 0) && RirizoReruzu::WriteUShort(stream, 0) &&
           RirizoReruzu::WriteInt(stream, lTagBkmk);
}

Ref<DTTM> DTTM::initFromDWORD(uint32_t value) {
    Ref<DTTM> dttm = make<DTTM>();
    dttm->SetupFromDWORD(value);
    return dttm;
}

// Values are stored as given and wdy keeps its default. ToDWORD keeps only nine bits of the year,
// so 2024 would come out as 488; the caller passes the year in the file's own form.
Ref<DTTM> DTTM::initWithFields(uint16_t minute, uint16_t hour, uint16_t day, uint16_t month, uint16_t year) {
    Ref<DTTM> dttm = make<DTTM>();
    dttm->mint = minute;
    dttm->hr = hour;
    dttm->dom = day;
    dttm->mon = month;
    dttm->yr = year;
    return dttm;
}

// The six fields use all 32 bits. 0x47C32B9E gives mint 30, hr 14, dom 5, mon 3, yr 124 and wdy 2.
void DTTM::SetupFromDWORD(uint32_t value) {
    mint = value & 0x3F;
    hr = (value >> 6) & 0x1F;
    dom = (value >> 11) & 0x1F;
    mon = (value >> 16) & 0xF;
    yr = (value >> 20) & 0x1FF;
    wdy = value >> 29;
}

// The masks stop an oversized field from spilling into its neighbour; wdy needs none, as the shift
// pushes its extra bits out of the word.
uint32_t DTTM::ToDWORD() const {
    return (uint32_t(mint) & 0x3F) | (uint32_t(hr) & 0x1F) << 6 | (uint32_t(dom) & 0x1F) << 11 |
           (uint32_t(mon) & 0xF) << 16 | (uint32_t(yr) & 0x1FF) << 20 | uint32_t(wdy) << 29;
}

bool DTTM::Read(BaseBinaryInputStream* stream) {
    SetupFromDWORD(RirizoReruzu::ReadUIntX(stream));
    return true;
}

bool DTTM::Write(BaseBinaryOutputStream* stream) const { return RirizoReruzu::WriteUInt(stream, ToDWORD()); }

bool ATRDPost10::Read(BaseBinaryInputStream* stream) {
    const bool ok = dttm->Read(stream);
    RirizoReruzu::ReadUShortX(stream);
    cDepth = RirizoReruzu::ReadUIntX(stream);
    diatrdParent = RirizoReruzu::ReadUIntX(stream);
    // Only bit 1 of this word is kept; Write sets the others to zero.
    fInkAtn = (RirizoReruzu::ReadUIntX(stream) & 2) != 0;
    return ok;
}

bool ATRDPost10::Write(BaseBinaryOutputStream* stream) const {
    return dttm->Write(stream) && RirizoReruzu::WriteUShort(stream, 0) && RirizoReruzu::WriteUInt(stream, cDepth) &&
           RirizoReruzu::WriteUInt(stream, diatrdParent) && RirizoReruzu::WriteUInt(stream, fInkAtn ? 2 : 0);
}

// count is in bytes, not records, and is measured from where the block starts in the stream.
// Records are appended, so reading into a filled list extends it.
bool AtrdExtra::Read(BaseBinaryInputStream* stream, uint32_t count) {
    if (count > stream->GetBytesRemaining()) return false;
    const uint32_t start = stream->GetOffset();
    while (stream->GetOffset() - start < count) {
        Ref<ATRDPost10> record = make<ATRDPost10>();
        record->Read(stream);
        commentTree->addObject(std::move(record));
    }
    return true;
}

bool AtrdExtra::Write(BaseBinaryOutputStream* stream) const {
    for (const Ref<Object>& record : commentTree->objects()) {
        // The unchecked cast relies on commentTree holding nothing but ATRDPost10 records, which
        // is what Read adds.
        if (!static_cast<ATRDPost10*>(record.get())->Write(stream)) return false;
    }
    return true;
}

uint32_t AtrdExtra::GetLength() const { return commentTree->count() * ATRDPost10::GetLength(); }

bool RmdThreading::Read(BaseBinaryInputStream* stream, uint32_t count) {
    if (count > stream->GetBytesRemaining()) return false;
    const uint32_t start = stream->GetOffset();
    if (!m_pSTTBMessage->Read(stream) || !m_pSTTBStyle->Read(stream)) return false;
    // A block may end after the first two tables; the other four then stay as they were. Write
    // lays down all six regardless, so such a block grows when saved.
    if (stream->GetOffset() - start >= count) return true;
    return m_pSTTBAuthorAttrib->Read(stream) && m_pSTTBAuthorValue->Read(stream) &&
           m_pSTTBMessageAttrib->Read(stream) && m_pSTTBMessageValue->Read(stream);
}

bool RmdThreading::Write(BaseBinaryOutputStream* stream) const {
    return m_pSTTBMessage->Write(stream) && m_pSTTBStyle->Write(stream) && m_pSTTBAuthorAttrib->Write(stream) &&
           m_pSTTBAuthorValue->Write(stream) && m_pSTTBMessageAttrib->Write(stream) &&
           m_pSTTBMessageValue->Write(stream);
}

// The bytes are kept raw and replace earlier ones. The buffer and m_uiDataLength are set together,
// because Write takes its size from the length and not from the buffer.
bool PLRSID::Read(BaseBinaryInputStream* stream, uint32_t count) {
    if (count > stream->GetBytesRemaining()) return false;
    m_pData.assign(count, 0);
    m_uiDataLength = count;
    if (count) RirizoReruzu::ReadData(stream, m_pData.data(), 0, count, true);
    return true;
}

bool PLRSID::Write(BaseBinaryOutputStream* stream) const {
    if (m_uiDataLength == 0) return true;
    return RirizoReruzu::WriteData(stream, m_pData.data(), 0, m_uiDataLength);
}

}  // namespace tsr
