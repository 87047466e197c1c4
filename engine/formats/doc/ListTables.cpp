/*
 * Reads and writes two related tables: the lists with their levels, and the list overrides with
 * their per-level data. In both, a block of fixed-size records comes first and the variable part
 * follows in the same order, so records and their data are matched by position alone. PlfLst::Read
 * must therefore run before ReadLevels, which takes the number of levels from each LSTF already
 * read. PlfLfo does both steps in one call. The writers refresh stored sizes and counts from the
 * objects they hold before putting out the records that carry them.
 */
#include "engine/formats/doc/ListTables.h"

#include "engine/formats/doc/PX.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

constexpr uint32_t kListNumberPlaceCount = 9;
// The smallest level on file: its LVLF and an empty number text.
constexpr uint32_t kListSmallestLevelLength = 28 + 2;
// The start value and the flags word, 4 bytes each; a formatting override adds its LVL after them.
constexpr uint32_t kLfoLvlFixedLength = 8;

// Creates, reads and appends count records of one class; stops and fails at the first that fails.
template <class Record>
bool readListRecordsInto(BaseBinaryInputStream* stream, uint32_t count, MutableArray* records) {
    // Records read before a failure stay in the array, and a second call appends to what is there
    // rather than replacing it.
    for (uint32_t i = 0; i < count; ++i) {
        Ref<Record> record = make<Record>();
        if (!record->Read(stream)) return false;
        records->addObject(std::move(record));
    }
    return true;
}

template <class Record>
bool writeListRecords(const Array* records, BaseBinaryOutputStream* stream) {
    // The cast is unchecked: the array must hold nothing but Record objects.
    for (const Ref<Object>& record : records->objects()) {
        if (!static_cast<Record*>(record.get())->Write(stream)) return false;
    }
    return true;
}

}  // namespace

bool LVLF::Read(BaseBinaryInputStream* stream) {
    iStartAt = RirizoReruzu::ReadUIntX(stream);
    nfc = RirizoReruzu::ReadByteX(stream);
    const uint8_t flags = RirizoReruzu::ReadByteX(stream);
    // Flags 0x86, for example, give jc 2, fLegal and fTentative. Bit 6 is not kept and is written
    // back as 0.
    jc = flags & 0x03;
    fLegal = (flags & 0x04) != 0;
    fNoRestart = (flags & 0x08) != 0;
    fIndentSav = (flags & 0x10) != 0;
    fConverted = (flags & 0x20) != 0;
    fTentative = (flags & 0x80) != 0;
    rgbxchNums.assign(kListNumberPlaceCount, 0);
    RirizoReruzu::ReadData(stream, rgbxchNums.data(), 0, kListNumberPlaceCount, true);
    ixchFollow = RirizoReruzu::ReadByteX(stream);
    dxaIndentSav = RirizoReruzu::ReadUIntX(stream);
    // A spare field: consumed here and written as zero, so that the record keeps its 28 bytes.
    RirizoReruzu::ReadUIntX(stream);
    cbGrpprlChpx = RirizoReruzu::ReadByteX(stream);
    cbGrpprlPapx = RirizoReruzu::ReadByteX(stream);
    ilvlRestartLim = RirizoReruzu::ReadByteX(stream);
    grfhic_ = RirizoReruzu::ReadByteX(stream);
    return true;
}

bool LVLF::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t flags = (uint32_t(jc) & 0x03) | uint32_t(fLegal) << 2 | uint32_t(fNoRestart) << 3 |
                           uint32_t(fIndentSav) << 4 | uint32_t(fConverted) << 5 | uint32_t(fTentative) << 7;
    if (!RirizoReruzu::WriteUInt(stream, iStartAt) || !RirizoReruzu::WriteByte(stream, nfc) ||
        !RirizoReruzu::WriteByte(stream, uint8_t(flags)))
        return false;
    // With fewer than nine places the whole field is padded instead of being read past the end of
    // the container; places after the ninth are not written.
    const bool placesWritten = rgbxchNums.size() >= kListNumberPlaceCount
                                   ? RirizoReruzu::WriteData(stream, rgbxchNums.data(), 0, kListNumberPlaceCount)
                                   : stream->Pad(kListNumberPlaceCount);
    return placesWritten && RirizoReruzu::WriteByte(stream, ixchFollow) &&
           RirizoReruzu::WriteUInt(stream, dxaIndentSav) && RirizoReruzu::WriteUInt(stream, 0) &&
           RirizoReruzu::WriteByte(stream, cbGrpprlChpx) && RirizoReruzu::WriteByte(stream, cbGrpprlPapx) &&
           RirizoReruzu::WriteByte(stream, ilvlRestartLim) && RirizoReruzu::WriteByte(stream, grfhic_);
}

// The fixed part has to come first because it holds the byte sizes of both groups. The paragraph
// group precedes the character group, although their sizes are stored the other way round in the
// LVLF.
bool LVL::Read(BaseBinaryInputStream* stream) {
    if (!pLvlf->Read(stream)) return false;
    if (!ReadSPRMGroup(stream, pLvlf->cbGrpprlPapx, grpprlPapx.get())) return false;
    if (!ReadSPRMGroup(stream, pLvlf->cbGrpprlChpx, grpprlChpx.get())) return false;
    return pXst->Read(stream);
}

bool LVL::Write(BaseBinaryOutputStream* stream) {
    const uint32_t papxLength = LengthOfSPRMGroup(grpprlPapx.get());
    const uint32_t chpxLength = LengthOfSPRMGroup(grpprlChpx.get());
    // Checked before the sizes are narrowed to one byte and before anything is written, so an
    // oversized level leaves the stream untouched.
    if (papxLength > kMaxGroupLength || chpxLength > kMaxGroupLength) return false;
    // The stored sizes are taken from the groups as they are now. After an edit the old values
    // would make a reader split the bytes in the wrong place.
    pLvlf->cbGrpprlPapx = uint8_t(papxLength);
    pLvlf->cbGrpprlChpx = uint8_t(chpxLength);
    return pLvlf->Write(stream) && WriteSPRMGroup(grpprlPapx.get(), stream) &&
           WriteSPRMGroup(grpprlChpx.get(), stream) && pXst->Write(stream);
}

uint32_t LVL::GetLength() const {
    // The 2 is the character count in front of the number text, and each character takes 2 bytes.
    // A 10-byte paragraph group, no character group and 3 characters give 28 + 10 + 0 + 2 + 6 =
    // 46.
    return LVLF::GetLength() + LengthOfSPRMGroup(grpprlPapx.get()) + LengthOfSPRMGroup(grpprlChpx.get()) + 2 +
           2 * uint32_t(pXst->cch);
}

// Reads the fixed record only. The levels stand elsewhere in the stream and are added to m_pLVLs
// by PlfLst::ReadLevels.
bool LSTF::Read(BaseBinaryInputStream* stream) {
    lsid = RirizoReruzu::ReadUIntX(stream);
    tplc = RirizoReruzu::ReadUIntX(stream);
    RirizoReruzu::ReadWordArray(stream, rgistdPara.data(), kLevelCount, true);
    const uint8_t flags = RirizoReruzu::ReadByteX(stream);
    // Only bits 0, 2 and 4 are kept: 0x11 means fSimpleList and fHybrid. The others are written
    // back as 0.
    fSimpleList = (flags & 0x01) != 0;
    fAutoNum = (flags & 0x04) != 0;
    fHybrid = (flags & 0x10) != 0;
    grfhic_ = RirizoReruzu::ReadByteX(stream);
    return true;
}

bool LSTF::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t flags = uint32_t(fSimpleList) | uint32_t(fAutoNum) << 2 | uint32_t(fHybrid) << 4;
    return RirizoReruzu::WriteUInt(stream, lsid) && RirizoReruzu::WriteUInt(stream, tplc) &&
           RirizoReruzu::WriteWordArray(stream, rgistdPara.data(), 0, kLevelCount) &&
           RirizoReruzu::WriteByte(stream, uint8_t(flags)) && RirizoReruzu::WriteByte(stream, grfhic_);
}

bool PlfLst::Read(BaseBinaryInputStream* stream, uint32_t length) {
    // Besides ensuring that the count can be read, this keeps length - 2 below from wrapping to a
    // huge unsigned value.
    if (length < 2) return false;
    const uint16_t cLst = RirizoReruzu::ReadUShortX(stream);
    // The count is the file's word: the table's own length bounds what it can hold.
    if (cLst > (length - 2) / LSTF::GetLength()) return false;
    return readListRecordsInto<LSTF>(stream, cLst, rgLstf.get());
}

// The stream must already stand at the first level, and the levels of all lists follow one another
// with no counts between them. Calling this twice would append a second set to each list.
bool PlfLst::ReadLevels(BaseBinaryInputStream* stream) {
    for (const Ref<Object>& entry : rgLstf->objects()) {
        LSTF* lstf = static_cast<LSTF*>(entry.get());
        const uint32_t count = lstf->GetLevelCount();
        // Levels claimed past the end of the stream fail before they are made.
        if (count > stream->GetBytesRemaining() / kListSmallestLevelLength) return false;
        if (!readListRecordsInto<LVL>(stream, count, lstf->m_pLVLs.get())) return false;
    }
    return true;
}

bool PlfLst::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t count = rgLstf->count();
    // An empty table writes nothing at all, not even a zero count.
    if (count == 0) return true;
    if (count > 0xFFFF || !RirizoReruzu::WriteUShort(stream, uint16_t(count))) return false;
    return writeListRecords<LSTF>(rgLstf.get(), stream);
}

bool PlfLst::WriteLevels(BaseBinaryOutputStream* stream) const {
    for (const Ref<Object>& entry : rgLstf->objects()) {
        const LSTF* lstf = static_cast<LSTF*>(entry.get());
        // The number of levels is not stored with them: a reader derives it from the LSTF. One
        // level too many or too few would shift the levels of every list that follows. Levels of
        // earlier lists may already be written when this fails.
        if (lstf->m_pLVLs->count() != lstf->GetLevelCount()) return false;
        if (!writeListRecords<LVL>(lstf->m_pLVLs.get(), stream)) return false;
    }
    return true;
}

// A linear search that gives the first match when an lsid occurs twice, or null when there is
// none. The table keeps ownership of the result.
LSTF* PlfLst::FindLSTF(uint32_t lsid) const {
    for (const Ref<Object>& entry : rgLstf->objects()) {
        LSTF* lstf = static_cast<LSTF*>(entry.get());
        if (lstf->lsid == lsid) return lstf;
    }
    return nullptr;
}

bool LFOLVL::Read(BaseBinaryInputStream* stream) {
    iStartAt = RirizoReruzu::ReadUIntX(stream);
    const uint32_t flags = RirizoReruzu::ReadUIntX(stream);
    // Flags 0x35, for example, give level 5 with both fStartAt and fFormatting set. grfhic_ takes
    // the 8 bits from bit 6 up, and anything above them is dropped.
    iLvl = uint8_t(flags & 0x0F);
    fStartAt = (flags & 0x10) != 0;
    fFormatting = (flags & 0x20) != 0;
    grfhic_ = uint8_t(flags >> 6);
    if (!fFormatting) return true;
    lvl = make<LVL>();
    return lvl->Read(stream);
}

bool LFOLVL::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t flags =
        (uint32_t(iLvl) & 0x0F) | uint32_t(fStartAt) << 4 | uint32_t(lvl != nullptr) << 5 | uint32_t(grfhic_) << 6;
    if (!RirizoReruzu::WriteUInt(stream, iStartAt) || !RirizoReruzu::WriteUInt(stream, flags)) return false;
    return !lvl || lvl->Write(stream);
}

uint32_t LFOLVL::GetLength() const { return kLfoLvlFixedLength + (lvl ? lvl->GetLength() : 0); }

// Gives data that holds a position and no level overrides, which writes as 4 bytes.
Ref<LFOData> LFOData::initWithCP(uint32_t cp) {
    Ref<LFOData> data = make<LFOData>();
    data->cp = cp;
    return data;
}

// The data does not store its own number of overrides; the count comes from clfolvl of the LFO at
// the same index.
bool LFOData::Read(BaseBinaryInputStream* stream, uint32_t count) {
    cp = RirizoReruzu::ReadUIntX(stream);
    return readListRecordsInto<LFOLVL>(stream, count, rgLfoLvl.get());
}

bool LFOData::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUInt(stream, cp) && writeListRecords<LFOLVL>(rgLfoLvl.get(), stream);
}

uint32_t LFOData::GetLength() const {
    uint32_t length = 4;
    for (const Ref<Object>& levelOverride : rgLfoLvl->objects())
        length += static_cast<LFOLVL*>(levelOverride.get())->GetLength();
    return length;
}

// Consumes 16 bytes, of which two 4-byte fields and the last byte are spare and written back as
// zero.
bool LFO::Read(BaseBinaryInputStream* stream) {
    lsid = RirizoReruzu::ReadIntX(stream);
    RirizoReruzu::ReadUIntX(stream);
    RirizoReruzu::ReadUIntX(stream);
    clfolvl = RirizoReruzu::ReadByteX(stream);
    ibstFltAutoNum = RirizoReruzu::ReadByteX(stream);
    grfhic_ = RirizoReruzu::ReadByteX(stream);
    RirizoReruzu::ReadByteX(stream);
    return true;
}

bool LFO::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteInt(stream, lsid) && RirizoReruzu::WriteUInt(stream, 0) &&
           RirizoReruzu::WriteUInt(stream, 0) && RirizoReruzu::WriteByte(stream, clfolvl) &&
           RirizoReruzu::WriteByte(stream, ibstFltAutoNum) && RirizoReruzu::WriteByte(stream, grfhic_) &&
           RirizoReruzu::WriteByte(stream, 0);
}

bool PlfLfo::Read(BaseBinaryInputStream* stream, uint32_t length) {
    if (length < 4) return false;
    const uint32_t lfoMac = RirizoReruzu::ReadUIntX(stream);
    // The count is the file's 32-bit word: the table's own length bounds what it can hold.
    if (lfoMac > (length - 4) / LFO::GetLength()) return false;
    if (!readListRecordsInto<LFO>(stream, lfoMac, rgLfo.get())) return false;
    // Runs only after all LFO records are read, because the data blocks follow the whole array.
    // Adding one block per record keeps the two arrays parallel, which Write relies on.
    for (uint32_t i = 0; i < lfoMac; ++i) {
        Ref<LFOData> data = make<LFOData>();
        if (!data->Read(stream, LFOAt(i)->clfolvl)) return false;
        rgLfoData->addObject(std::move(data));
    }
    return true;
}

bool PlfLfo::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t count = rgLfo->count();
    if (count == 0) return true;
    // Each LFO needs its data block at the same index; with unequal counts nothing is written.
    if (rgLfoData->count() != count) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t levels = LFODataAt(i)->rgLfoLvl->count();
        if (levels > 0xFF) return false;
        // Refreshes the count the reader will use to size the data block, so overrides added or
        // removed since reading are covered. The loop finishes before the first byte goes out, so
        // a block with more than 255 overrides is refused with the stream untouched, though
        // earlier records may already have their new count.
        LFOAt(i)->clfolvl = uint8_t(levels);
    }
    return RirizoReruzu::WriteUInt(stream, count) && writeListRecords<LFO>(rgLfo.get(), stream) &&
           writeListRecords<LFOData>(rgLfoData.get(), stream);
}

}  // namespace tsr
