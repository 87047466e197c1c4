/*
 * Reads, writes and compares the records that hold a document's shared drawing data. A container's
 * ReadBody reads child headers and bodies until the end set by OfficeArtBase::ReadBody, while a
 * record of fixed layout checks the bytes it needs before reading them. Each WriteBody must
 * produce as many bytes as its GetBodyLength reports, so the two change together. The blip store
 * and its entries share the stream position: an entry takes the picture that follows its fields,
 * or leaves the stream at that picture's header for the store to read next.
 */
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"

#include <cstdlib>
#include <cstring>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

namespace RR = RirizoReruzu;

bool OfficeArtFDGG::Read(BaseBinaryInputStream* stream) {
    spidMax = RR::ReadULongX(stream);
    cidcl = RR::ReadULongX(stream);
    cspSaved = RR::ReadULongX(stream);
    cdgSaved = RR::ReadULongX(stream);
    return true;
}

bool OfficeArtFDGG::Write(BaseBinaryOutputStream* stream) const {
    return RR::WriteULong(stream, spidMax) && RR::WriteULong(stream, cidcl) && RR::WriteULong(stream, cspSaved) &&
           RR::WriteULong(stream, cdgSaved);
}

bool OfficeArtFDGG::Match(const OfficeArtFDGG* other) const {
    return other && spidMax == other->spidMax && cidcl == other->cidcl && cspSaved == other->cspSaved &&
           cdgSaved == other->cdgSaved;
}

bool OfficeArtIDCL::Read(BaseBinaryInputStream* stream) {
    dgid = RR::ReadULongX(stream);
    cspidCur = RR::ReadULongX(stream);
    return true;
}

bool OfficeArtIDCL::Write(BaseBinaryOutputStream* stream) const {
    return RR::WriteULong(stream, dgid) && RR::WriteULong(stream, cspidCur);
}

bool OfficeArtIDCL::Match(const OfficeArtIDCL* other) const {
    return other && dgid == other->dgid && cspidCur == other->cspidCur;
}

bool OfficeArtFDGGBlock::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    RequireBodyBytes(stream, OfficeArtFDGG::GetLength(), "the drawing-group head");
    head.Read(stream);
    // cidcl is one more than the number of clusters stored: 3 means two clusters, or 16 bytes
    // after the head. Both 0 and 1 mean none, and the test keeps 0 from wrapping round to
    // 4294967295.
    const uint32_t clusters = head.cidcl > 1 ? head.cidcl - 1 : 0;
    // The product is taken in 64 bits: 0x20000000 clusters of 8 bytes would come to 0 in 32 bits
    // and pass the check.
    RequireBodyBytes(stream, uint64_t(clusters) * OfficeArtIDCL::GetLength(), "the id clusters");
    Rgidcl.assign(clusters, OfficeArtIDCL());
    for (auto& cluster : Rgidcl) cluster.Read(stream);
    return true;
}

bool OfficeArtFDGGBlock::WriteBody(BaseBinaryOutputStream* stream) {
    if (!OfficeArtBase::WriteBody(stream) || !head.Write(stream)) return false;
    for (const auto& cluster : Rgidcl)
        if (!cluster.Write(stream)) return false;
    return true;
}

bool OfficeArtFDGGBlock::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtFDGGBlock*>(other);
    // The sizes are compared before the loop because it uses one index for both lists.
    if (!that || !OfficeArtBase::Match(other) || !head.Match(&that->head) || Rgidcl.size() != that->Rgidcl.size())
        return false;
    for (size_t i = 0; i < Rgidcl.size(); ++i)
        if (!Rgidcl[i].Match(&that->Rgidcl[i])) return false;
    return true;
}

bool MD4::Read(BaseBinaryInputStream* stream) { return RR::ReadData(stream, data, 0, 16, true); }

bool MD4::Write(BaseBinaryOutputStream* stream) const { return RR::WriteData(stream, data, 0, 16); }

bool MD4::Match(const MD4* other) const { return other && std::memcmp(data, other->data, 16) == 0; }

bool RECT_::Read(BaseBinaryInputStream* stream) {
    left = RR::ReadLongX(stream);
    top = RR::ReadLongX(stream);
    right = RR::ReadLongX(stream);
    bottom = RR::ReadLongX(stream);
    return true;
}

bool RECT_::Write(BaseBinaryOutputStream* stream) const {
    return RR::WriteLong(stream, left) && RR::WriteLong(stream, top) && RR::WriteLong(stream, right) &&
           RR::WriteLong(stream, bottom);
}

bool POINT_::Read(BaseBinaryInputStream* stream) {
    x = RR::ReadLongX(stream);
    y = RR::ReadLongX(stream);
    return true;
}

bool POINT_::Write(BaseBinaryOutputStream* stream) const {
    return RR::WriteLong(stream, x) && RR::WriteLong(stream, y);
}

bool OfficeArtMetafileHeader::Read(BaseBinaryInputStream* stream) {
    cbSize = RR::ReadULongX(stream);
    rcBounds.Read(stream);
    ptSize.Read(stream);
    cbSave = RR::ReadULongX(stream);
    compression = RR::ReadByteX(stream);
    RR::ReadByteX(stream);
    return true;
}

bool OfficeArtMetafileHeader::Write(BaseBinaryOutputStream* stream) const {
    return RR::WriteULong(stream, cbSize) && rcBounds.Write(stream) && ptSize.Write(stream) &&
           RR::WriteULong(stream, cbSave) && RR::WriteByte(stream, compression) && RR::WriteByte(stream, 0xFE);
}

// Sets the layout flags that fixedLength, ReadBody and WriteBody all follow. A metafile kind gets
// its header object at once, so a caller building a picture can fill it in before the write.
OfficeArtBlip::OfficeArtBlip(uint16_t type, uint16_t instance, bool tagged, bool metafile)
    : m_bUseTag(tagged), m_bUseMetaFileHeader(metafile) {
    SetupRecordHeader(0, instance, type);
    if (metafile) metafileHeader = make<OfficeArtMetafileHeader>();
}

OfficeArtBlip::~OfficeArtBlip() {
    if (m_bOwnsData) std::free(m_data);
}

// With copy false the record only points at the bytes, which must then stay valid for as long as
// the record uses them. With copy true the bytes must not lie inside the buffer already owned,
// because that buffer is freed before the copy is made.
void OfficeArtBlip::SetData(const uint8_t* bytes, uint32_t length, bool copy) {
    if (m_bOwnsData) std::free(m_data);
    // Null bytes count as no data, whatever length says, so no length is left beside a null
    // pointer.
    m_ulDataLength = bytes ? length : 0;
    m_bOwnsData = copy;
    if (!copy || !m_ulDataLength) {
        m_data = copy ? nullptr : const_cast<uint8_t*>(bytes);
        return;
    }
    m_data = static_cast<uint8_t*>(SafeMalloc(m_ulDataLength));
    std::memcpy(m_data, bytes, m_ulDataLength);
}

// Everything before the picture data. A PNG of instance 0x6E0 has 16 + 1 = 17 bytes, or 33 with
// 0x6E1; an EMF of instance 0x3D4 has 16 + 34 = 50, or 66 with 0x3D5.
uint32_t OfficeArtBlip::fixedLength() const {
    return MD4::GetLength() + (UsesUid2() ? MD4::GetLength() : 0) + (m_bUseTag ? 1 : 0) +
           (m_bUseMetaFileHeader ? OfficeArtMetafileHeader::GetLength() : 0);
}

bool OfficeArtBlip::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint32_t fixed = fixedLength();
    // Without this test the subtraction below would wrap: a recLen of 10 less 17 fixed bytes gives
    // 4294967289.
    if (rh.recLen < fixed) RaiseMalformed(rh, "the picture's fields are longer than the record");
    rgbUid1.Read(stream);
    // Cleared so that a record read again with a one-uid instance does not keep its old second
    // uid.
    rgbUid2 = nullptr;
    if (UsesUid2()) {
        rgbUid2 = make<MD4>();
        rgbUid2->Read(stream);
    }
    if (m_bUseTag) tag = RR::ReadByteX(stream);
    if (m_bUseMetaFileHeader) {
        metafileHeader = make<OfficeArtMetafileHeader>();
        metafileHeader->Read(stream);
    }
    // Frees bytes owned from before and marks the record as owner, so that the buffer from
    // ReadBodyBytes can be taken over without a second copy.
    SetData(nullptr, 0, true);
    m_ulDataLength = rh.recLen - fixed;
    m_data = ReadBodyBytes(stream, m_ulDataLength);
    return true;
}

uint32_t OfficeArtBlip::GetBodyLength() const { return fixedLength() + m_ulDataLength; }

bool OfficeArtBlip::WriteBody(BaseBinaryOutputStream* stream) {
    if (!OfficeArtBase::WriteBody(stream) || !rgbUid1.Write(stream)) return false;
    if (UsesUid2()) {
        // The body length counts the second uid by the instance, not by the pointer, so sixteen
        // zero bytes are written when none was set.
        const MD4 none;
        if (!(rgbUid2 ? rgbUid2.get() : &none)->Write(stream)) return false;
    }
    if (m_bUseTag && !RR::WriteByte(stream, tag)) return false;
    if (m_bUseMetaFileHeader) {
        // fixedLength has already counted 34 bytes for this header, so a missing one is made with
        // default values rather than left out.
        if (!metafileHeader) metafileHeader = make<OfficeArtMetafileHeader>();
        if (!metafileHeader->Write(stream)) return false;
    }
    return RR::WriteData(stream, m_data, 0, m_ulDataLength);
}

OfficeArtBlipPNG::OfficeArtBlipPNG() : OfficeArtBlip(0xF01E, 0x6E0, true, false) {
    static constexpr uint8_t kNewPNGUid[16] = {0xb8, 0x9d, 0x41, 0x29, 0x89, 0x8d, 0xa3, 0xef,
                                               0x77, 0xde, 0x3b, 0x11, 0x2f, 0xb9, 0x60, 0x6e};
    // A new PNG starts with this uid instead of zeros; ReadBody replaces it with the one in the
    // file.
    std::memcpy(rgbUid1.data, kNewPNGUid, 16);
}

// The type goes into the record's instance as well as both type bytes. A nonzero instance also
// makes OfficeArtBStoreContainer::GetNextOffset count the entry.
Ref<OfficeArtFBSE> OfficeArtFBSE::initWithBlipType(uint8_t type) {
    auto entry = make<OfficeArtFBSE>();
    entry->SetInstance(type);
    entry->btWin32 = type;
    entry->btMacOS = type;
    return entry;
}

namespace {

// The embedded picture kinds an entry holds itself; any other record is left to the blip store.
Ref<OfficeArtBlip> makeEmbeddedOfficeArtBlip(uint16_t type) {
    // The types and instances set by the constructors are defaults: ReadBody passes the header it
    // read to SetupHeader afterwards, which is why two JPEG types can share one class.
    switch (type) {
        case 0xF01A: return make<OfficeArtBlipEMF>();
        case 0xF01B: return make<OfficeArtBlipWMF>();
        case 0xF01C: return make<OfficeArtBlipPICT>();
        case 0xF01D:
        case 0xF02A: return make<OfficeArtBlipJPEG>();
        case 0xF01E: return make<OfficeArtBlipPNG>();
        case 0xF029: return make<OfficeArtBlipTIFF>();
        default: return nullptr;
    }
}

}  // namespace

bool OfficeArtFBSE::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    // The fixed fields take 1 + 1 + 16 + 2 + 4 + 4 + 4 + 4 = 36 bytes; a name and a picture record
    // may follow.
    RequireBodyBytes(stream, 36, "the blip-store entry's fields");
    btWin32 = RR::ReadByteX(stream);
    btMacOS = RR::ReadByteX(stream);
    rgbUid.Read(stream);
    tag = RR::ReadWordX(stream);
    size = RR::ReadULongX(stream);
    cRef = RR::ReadULongX(stream);
    foDelay = RR::ReadULongX(stream);
    RR::ReadByteX(stream);
    const uint8_t cbName = RR::ReadByteX(stream);
    RR::ReadByteX(stream);
    RR::ReadByteX(stream);
    // The check above covered the 36 fixed bytes alone. With cbName 20 and recLen 50, the 56 bytes
    // needed do not fit and the read fails before the skip.
    if (36u + cbName > rh.recLen) RaiseMalformed(rh, "the blip-store entry's name runs past the record");
    // Reset ahead of the early returns below, which would otherwise leave the name and picture of
    // an earlier read in place.
    nameData = nullptr;
    embeddedBlip = nullptr;
    if (cbName) {
        nameData = String::create(std::u16string_view());
        stream->Skip(cbName);
    }
    if (rh.recLen <= 36u + cbName) return true;
    // A record header takes 8 bytes. Moving to the end keeps the store from taking the last 1 to 7
    // bytes for the start of its next entry.
    if (uint64_t(stream->GetOffset()) + 8 > m_ulReadBodyEnd) {
        stream->SetOffset(m_ulReadBodyEnd);  // too short for a record: dropped
        return true;
    }
    OfficeArtRecordHeader h;
    ReadChildHeader(stream, h, m_ulReadBodyEnd);
    Ref<OfficeArtBlip> blip = makeEmbeddedOfficeArtBlip(h.recType);
    if (!blip) {
        // Goes back over the header just read, so that the store's loop meets it again as an entry
        // of its own.
        stream->Rewind(8);
        return true;
    }
    blip->SetupHeader(h);
    if (!ReadChildBody(stream, blip.get())) return false;
    // The picture points back without owning the entry, so the pointer holds only while this entry
    // lives.
    blip->m_pOfficeArtFBSE = this;
    embeddedBlip = blip;
    return true;
}

// The name is not written and adds nothing. An entry with a PNG of one uid and 100 data bytes
// takes 36 + 8 + 17 + 100 = 161 bytes.
uint32_t OfficeArtFBSE::GetBodyLength() const { return 36 + (embeddedBlip ? embeddedBlip->GetFullLength() : 0); }

bool OfficeArtFBSE::WriteBody(BaseBinaryOutputStream* stream) {
    // The stored size includes the picture's own 8-byte header: 8 + 17 + 100 = 125 for a PNG with
    // one uid and 100 data bytes. Without an embedded picture, size is written as the caller left
    // it.
    if (embeddedBlip) size = embeddedBlip->GetFullLength();
    // The second of these bytes is the name length that ReadBody uses; it has to be 0 because no
    // name follows.
    static constexpr uint8_t kNoName[4] = {0, 0, 0, 0};
    return OfficeArtBase::WriteBody(stream) && RR::WriteByte(stream, uint8_t(btWin32)) &&
           RR::WriteByte(stream, btMacOS) && rgbUid.Write(stream) && RR::WriteWord(stream, tag) &&
           RR::WriteULong(stream, size) && RR::WriteULong(stream, cRef) && RR::WriteULong(stream, foDelay) &&
           RR::WriteData(stream, kNoName, 0, 4) && (!embeddedBlip || embeddedBlip->Write(stream));
}

bool OfficeArtFBSE::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtFBSE*>(other);
    if (!that || !OfficeArtBase::Match(other) || btWin32 != that->btWin32 || btMacOS != that->btMacOS ||
        !rgbUid.Match(&that->rgbUid) || tag != that->tag || size != that->size || cRef != that->cRef ||
        foDelay != that->foDelay)
        return false;
    // A picture on one side only is a difference; two entries without one are equal once their
    // fields are.
    if (!embeddedBlip || !that->embeddedBlip) return !embeddedBlip && !that->embeddedBlip;
    return embeddedBlip->Match(that->embeddedBlip.get());
}

bool OfficeArtBStoreContainer::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint64_t end = m_ulReadBodyEnd;
    rgfb.clear();
    // Each pass takes at least an 8-byte header, so the loop moves on even when an entry gives
    // back the header that followed it.
    while (stream->GetOffset() < end) {
        auto block = make<OfficeArtBStoreContainerFileBlock>();
        OfficeArtRecordHeader h;
        ReadChildHeader(stream, h, end);
        block->SetupHeader(h);
        // Read as itself: a picture an entry does not hold is the next entry.
        if (!block->ReadBody(stream)) return false;
        rgfb.push_back(block);
    }
    return true;
}

uint32_t OfficeArtBStoreContainer::GetBodyLength() const { return GetRecordsLength(ListOf(rgfb)); }

bool OfficeArtBStoreContainer::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtBase::WriteBody(stream) && WriteRecords(stream, ListOf(rgfb));
}

bool OfficeArtBStoreContainer::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtBStoreContainer*>(other);
    return that && OfficeArtBase::Match(other) && MatchRecords(ListOf(rgfb), ListOf(that->rgfb));
}

// Adds the sizes of the entries whose instance is not 0; pictures the store holds directly are not
// entries and add nothing. Entries of 125 and 300 bytes give 425, and an empty store gives 0.
uint32_t OfficeArtBStoreContainer::GetNextOffset() const {
    uint32_t offset = 0;
    for (const auto& block : rgfb) {
        auto* entry = dynamic_cast<OfficeArtFBSE*>(block->m_pContainedObject_.get());
        if (entry && entry->GetInstance() != 0) offset += entry->size;
    }
    return offset;
}

bool OfficeArtFRIT::ReadFromStream(BaseBinaryInputStream* stream) {
    fridNew = RR::ReadWordX(stream);
    fridOld = RR::ReadWordX(stream);
    return true;
}

bool OfficeArtFRIT::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RR::WriteWord(stream, fridNew) && RR::WriteWord(stream, fridOld);
}

bool OfficeArtFRITContainer::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    RequireBodyBytes(stream, uint64_t(rh.recInstance) * OfficeArtFRIT::GetLength(), "the regroup entries");
    rgfrit.assign(rh.recInstance, OfficeArtFRIT());
    for (auto& entry : rgfrit) entry.ReadFromStream(stream);
    return true;
}

// ReadBody takes the number of entries from the instance, so it is set from the list here. The
// field has 16 bits: the list may hold at most 65535 entries, as 65536 would be written as 0.
void OfficeArtFRITContainer::SetupHeaderForWrite() {
    OfficeArtBase::SetupHeaderForWrite();
    SetInstance(uint16_t(rgfrit.size()));
}

bool OfficeArtFRITContainer::WriteBody(BaseBinaryOutputStream* stream) {
    if (!OfficeArtBase::WriteBody(stream)) return false;
    for (const auto& entry : rgfrit)
        if (!entry.WriteToStream(stream)) return false;
    return true;
}

bool MSOCR::Read(BaseBinaryInputStream* stream) {
    red = RR::ReadByteX(stream);
    green = RR::ReadByteX(stream);
    blue = RR::ReadByteX(stream);
    // Of the fourth byte only bit 0x08 is kept: 0x0A is read as true and written back as 0x08.
    fSchemeIndex = (RR::ReadByteX(stream) & 0x08) != 0;
    return true;
}

bool MSOCR::Write(BaseBinaryOutputStream* stream) const {
    return RR::WriteByte(stream, red) && RR::WriteByte(stream, green) && RR::WriteByte(stream, blue) &&
           RR::WriteByte(stream, fSchemeIndex ? 0x08 : 0);
}

bool OfficeArtColorListContainer::WriteBody(BaseBinaryOutputStream* stream) {
    if (!OfficeArtBase::WriteBody(stream)) return false;
    for (const auto& color : colors())
        if (!color.Write(stream)) return false;
    return true;
}

bool OfficeArtColorListContainer::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtColorListContainer*>(other);
    if (!that || !OfficeArtBase::Match(other) || colors().size() != that->colors().size()) return false;
    for (size_t i = 0; i < colors().size(); ++i)
        if (!colors()[i].Match(&that->colors()[i])) return false;
    return true;
}

bool OfficeArtColorMRUContainer::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    rgmsocr.clear();
    // No count is stored, so the body's end decides it. The check in each pass catches a broken
    // tail: a 10-byte body gives two colours, then fails with 2 bytes left instead of reading into
    // the next record.
    while (stream->GetOffset() < m_ulReadBodyEnd) {
        RequireBodyBytes(stream, MSOCR::GetLength(), "the colours");
        rgmsocr.emplace_back().Read(stream);
    }
    return true;
}

bool OfficeArtSplitMenuColorContainer::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    // Only the first 16 bytes are used; when the drawing-group container reads a longer record,
    // ReadChildBody moves the stream past the rest.
    RequireBodyBytes(stream, 4 * MSOCR::GetLength(), "the four split-menu colours");
    smca.assign(4, MSOCR());
    for (auto& color : smca) color.Read(stream);
    return true;
}

// Children may come in any order, and any may be absent. When a known type occurs twice the later
// record replaces the earlier one, while unrecognised records are all kept.
bool OfficeArtDggContainer::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint64_t end = m_ulReadBodyEnd;
    m_pUnknownOARecords.clear();
    bool ok = true;
    // Generic, so that each case gets its own class back. The record is returned even when its
    // body fails; ok then ends the loop and becomes the result.
    auto read = [&](auto record, const OfficeBinaryRecordHeaderBase& h) {
        record->SetupHeader(h);
        ok = ReadChildBody(stream, record.get());
        return record;
    };
    while (ok && stream->GetOffset() < end) {
        OfficeArtRecordHeader h;
        ReadChildHeader(stream, h, end);
        switch (h.recType) {
            case 0xF006: drawingGroup = read(make<OfficeArtFDGGBlock>(), h); break;
            case 0xF001: blipStore = read(make<OfficeArtBStoreContainer>(), h); break;
            case 0xF00B: drawingPrimaryOptions = read(make<OfficeArtFOPT>(), h); break;
            case 0xF122: drawingTertiaryOptions = read(make<OfficeArtTertiaryFOPT>(), h); break;
            case 0xF11A: colorMRU = read(make<OfficeArtColorMRUContainer>(), h); break;
            case 0xF11E: splitColors = read(make<OfficeArtSplitMenuColorContainer>(), h); break;
            default: m_pUnknownOARecords.push_back(read(make<OfficeArtUnknownRecord>(), h)); break;
        }
    }
    return ok;
}

// The one list behind measuring, writing and matching. A new member has to be added here as well
// as to ReadBody's switch, or it would be read but not written.
OfficeArtBase::RecordList OfficeArtDggContainer::members() const {
    return {drawingGroup.get(),           blipStore.get(), drawingPrimaryOptions.get(),
            drawingTertiaryOptions.get(), colorMRU.get(),  splitColors.get()};
}

uint32_t OfficeArtDggContainer::GetBodyLength() const {
    return GetRecordsLength(members()) + GetUnknownRecordsLength();
}

bool OfficeArtDggContainer::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtBase::WriteBody(stream) && WriteRecords(stream, members()) && WriteUnknownRecords(stream);
}

bool OfficeArtDggContainer::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtDggContainer*>(other);
    return that && OfficeArtBase::Match(other) && MatchRecords(members(), that->members());
}

}  // namespace tsr
