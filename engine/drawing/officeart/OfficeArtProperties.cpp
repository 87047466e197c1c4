/*
 * Reads, edits and writes property tables, whose entries tell how long their complex data are but
 * not where they lie. The place follows from order: an entry's data start after those of the
 * complex entries before it, so reading, inserting and deleting sum lengths from the front, and
 * the area must keep the entries' order. Reading binds entries to slices of one shared area, while
 * an edit of complex data swaps in a new one. The array and colour classes turn such data or
 * values into fields and back.
 */
#include "engine/drawing/officeart/OfficeArtProperties.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

// Both flags sit above the 14-bit id: 0xC145 gives opid 0x0145 with fBid and fComplex set.
void OfficeArtFOPTEOPID::SetFromWord(uint16_t word) {
    opid = uint16_t(word & 0x3FFF);
    fBid = (word & 0x4000) != 0;
    fComplex = (word & 0x8000) != 0;
}

bool OfficeArtFOPTEOPID::Read(BaseBinaryInputStream* stream) {
    SetFromWord(RirizoReruzu::ReadWordX(stream));
    return true;
}

bool OfficeArtFOPTEOPID::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteWord(stream, GetWord());
}

bool OfficeArtFOPTEOPID::Match(const OfficeArtFOPTEOPID* other) const {
    return other && opid == other->opid && fBid == other->fBid && fComplex == other->fComplex;
}

OfficeArtFOPTE::OfficeArtFOPTE(uint16_t idWord, uint32_t value) : op(value) { opid.SetFromWord(idWord); }

OfficeArtFOPTE OfficeArtFOPTE::initWithProperty(uint16_t id, bool fBid, bool fComplex, uint32_t value) {
    OfficeArtFOPTE entry;
    entry.opid = OfficeArtFOPTEOPID(id, fBid, fComplex);
    entry.op = value;
    return entry;
}

// The value counts bytes with the terminator: two units give 2 * 2 + 2 = 6, a null text gives 2.
// WriteComplexData must write exactly that many, since GetFullLength adds op for a text entry.
OfficeArtFOPTE OfficeArtFOPTE::initWithText(uint16_t id, const String* text) {
    const uint32_t units = text ? uint32_t(text->view().size()) : 0;
    OfficeArtFOPTE entry = initWithProperty(id, true, true, 2 * units + 2);
    entry.m_psText = String::create(text ? text->view() : std::u16string_view());
    return entry;
}

bool OfficeArtFOPTE::Read(BaseBinaryInputStream* stream) {
    opid.Read(stream);
    op = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool OfficeArtFOPTE::Write(BaseBinaryOutputStream* stream) const {
    return opid.Write(stream) && RirizoReruzu::WriteULong(stream, op);
}

bool OfficeArtFOPTE::WriteComplexData(BaseBinaryOutputStream* stream) const {
    if (!m_psText) return true;
    for (char16_t unit : m_psText->view())
        if (!RirizoReruzu::WriteWord(stream, uint16_t(unit))) return false;
    return RirizoReruzu::WriteWord(stream, 0);
}

bool OfficeArtFOPTE::Match(const OfficeArtFOPTE* other) const {
    return other && opid.Match(&other->opid) && op == other->op;
}

// The sum is made in 64 bits so that a large length cannot wrap round and pass. In a 40-byte
// buffer, offset 30 with length 12 gives null, not the 10 bytes present.
const uint8_t* OfficeArtFOPTE::GetComplexData() const {
    if (!m_pData_ || uint64_t(m_uiDataOffset) + GetComplexLength() > m_pData_->length()) return nullptr;
    return m_pData_->bytes() + m_uiDataOffset;
}

bool OfficeArtFOPTE::IsArrayProperty(uint16_t id) {
    switch (id) {
        case 0x0145:  // vertices
        case 0x0146:  // segment information
        case 0x0151:  // connection sites
        case 0x0152:  // connection site directions
        case 0x0155:  // adjust handles
        case 0x0156:  // guides
        case 0x0157:  // text rectangles
        case 0x0197:  // fill shade colours
        case 0x01CF:  // line dash style
        case 0x0383:  // wrap polygon vertices
        case 0x03A0:  // table row properties
            return true;
        default: return false;
    }
}

namespace {

// An array whose value equals its elements' size alone, with the 6-byte header still in front of
// them and room for it in the area, was stored with the header left out of the count.
uint32_t officeArtUncountedHeader(const OfficeArtFOPTE& entry, const uint8_t* area, uint64_t offset,
                                  uint64_t areaLength) {
    // Three elements of 8 bytes with a value of 24 give 6, as 3 * 8 equals the value, provided 30
    // bytes fit; a value of 30 already counts the header and gives 0.
    if (!OfficeArtFOPTE::IsArrayProperty(entry.opid.opid) || offset + 6 > areaLength) return 0;
    const uint8_t* header = area + offset;
    const uint16_t count = LittleEndian::LoadWord(header), size = LittleEndian::LoadWord(header + 4);
    const uint64_t elements = uint64_t(count) * (size == 0xFFF0 ? 4 : size);
    if (elements == 0 || elements != entry.op) return 0;
    return offset + 6 + elements <= areaLength ? 6 : 0;
}

}  // namespace

bool OfficeArtPropertyBase::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint32_t count = rh.recInstance;
    // The count comes from the header, so the body is checked for it first: complexLength below
    // would wrap round if the entries took more than recLen.
    RequireBodyBytes(stream, uint64_t(count) * 6, "the property entries");
    // The entries are decoded from one read of their block rather than a stream call per field:
    // a drawing has several tables per shape.
    uint8_t small[6 * 16];
    std::vector<uint8_t> large;
    uint8_t* block = small;
    if (count > 16) {
        large.resize(size_t(count) * 6);
        block = large.data();
    }
    if (count) RirizoReruzu::ReadData(stream, block, 0, count * 6, true);
    fopt.clear();
    fopt.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        fopt.emplace_back(LittleEndian::LoadWord(block + 6 * i), LittleEndian::LoadDWord(block + 6 * i + 2));
    // Dropped before the early return, so that a table read again without complex data does not
    // keep its earlier area.
    m_pComplexData = nullptr;
    const uint32_t complexLength = rh.recLen - count * 6;
    if (complexLength == 0) return true;
    std::vector<uint8_t> area(complexLength);
    RirizoReruzu::ReadData(stream, area.data(), 0, complexLength, true);
    m_pComplexData = Data::create(std::move(area));
    // The data of an entry that would run past the area stay unreachable (GetComplexData answers null).
    uint64_t offset = 0;
    for (OfficeArtFOPTE* entry : fopt) {
        if (!entry->opid.fComplex) continue;
        entry->m_pData_ = m_pComplexData;
        // Data that would start past the area are placed at its end, where any nonzero length
        // fails the test in GetComplexData.
        entry->m_uiDataOffset = uint32_t(std::min<uint64_t>(offset, complexLength));
        entry->m_bOwnsData = false;
        // Set before the offset moves on, because GetComplexLength includes it: a value of 24 with
        // an uncounted header puts the next data 30 bytes on.
        entry->m_uiUncountedHeader = officeArtUncountedHeader(*entry, m_pComplexData->bytes(), offset, complexLength);
        offset += entry->GetComplexLength();
    }
    return true;
}

uint32_t OfficeArtPropertyBase::GetBodyLength() const {
    uint32_t total = GetComplexDataLength();
    for (const OfficeArtFOPTE* entry : fopt) total += entry->GetFullLength();
    return total;
}

// ReadBody takes its entry count from the instance, so it is set from the list here, even after
// direct edits of fopt.
void OfficeArtPropertyBase::SetupHeaderForWrite() {
    OfficeArtBase::SetupHeaderForWrite();
    SetInstance(uint16_t(fopt.size()));
}

bool OfficeArtPropertyBase::WriteBody(BaseBinaryOutputStream* stream) {
    if (!OfficeArtBase::WriteBody(stream)) return false;
    for (const OfficeArtFOPTE* entry : fopt)
        if (!entry->Write(stream)) return false;
    if (GetComplexDataLength()) return RirizoReruzu::WriteData(stream, GetComplexData(), 0, GetComplexDataLength());
    for (const OfficeArtFOPTE* entry : fopt)
        if (!entry->WriteComplexData(stream)) return false;
    return true;
}

void OfficeArtPropertyBase::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    uint32_t offset = 0;
    // By index: a traverser that edits the table moves its entries.
    for (size_t i = 0; i < fopt.size(); ++i) {
        traverser->HandleProperty(fopt[i], GetComplexData(), &offset);
        // The handler may have removed the last entry, so the index is checked again.
        if (i < fopt.size()) fopt[i]->Traverse(traverser);
    }
}

// Entries are compared by position, and complex data by their value field alone: equal lengths
// with different bytes still match.
bool OfficeArtPropertyBase::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtPropertyBase*>(other);
    if (!that || !OfficeArtBase::Match(other) || fopt.size() != that->fopt.size()) return false;
    for (size_t i = 0; i < fopt.size(); ++i)
        if (!fopt[i]->Match(that->fopt[i])) return false;
    return true;
}

OfficeArtFOPTE* OfficeArtPropertyBase::AddProperty(uint16_t opid, bool fBid, bool fComplex, uint32_t value) {
    return DoAddProperty(opid, fBid, fComplex, value, nullptr, nullptr);
}

// A duplicate lands after the entries with its id. With ids 0x0080, 0x0145 and 0x0181, adding
// 0x0151 gives position 2, and the offset sums the complex lengths of the first two.
OfficeArtFOPTE* OfficeArtPropertyBase::DoAddProperty(uint16_t opid, bool fBid, bool fComplex, uint32_t value,
                                                     uint32_t* index, uint32_t* complexOffset) {
    OfficeArtFOPTE entry = OfficeArtFOPTE::initWithProperty(opid, fBid, fComplex, value);
    uint64_t offset = 0;
    size_t at = 0;
    while (at < fopt.size() && fopt[at]->opid.opid <= entry.opid.opid) {
        if (fopt[at]->opid.fComplex) offset += fopt[at]->GetComplexLength();
        ++at;
    }
    OfficeArtFOPTE* added = fopt.insert(at, std::move(entry));
    if (index) *index = uint32_t(at);
    if (complexOffset) *complexOffset = uint32_t(std::min<uint64_t>(offset, UINT32_MAX));
    SetInstance(uint16_t(rh.recInstance + 1));
    return added;
}

// The new entry reads from its own copy, and the same bytes are spliced into the area for writing:
// 3 bytes at offset 4 of a 10-byte area give 4 old, 3 new and 6 old. Other entries keep their
// reference to the old area, so their offsets still hold.
OfficeArtFOPTE* OfficeArtPropertyBase::AddPropertyWithComplexData(uint16_t opid, const uint8_t* bytes,
                                                                  uint32_t length) {
    uint32_t offset = 0;
    OfficeArtFOPTE* entry = DoAddProperty(opid, true, true, length, nullptr, &offset);
    Ref<Data> own = Data::create(bytes, bytes ? length : 0);
    entry->m_pData_ = own;
    entry->m_uiDataOffset = 0;
    entry->m_bOwnsData = true;
    const uint8_t* old = GetComplexData();
    const uint32_t oldLength = GetComplexDataLength();
    const uint32_t cut = std::min(offset, oldLength);
    std::vector<uint8_t> area;
    area.reserve(size_t(oldLength) + own->length());
    area.insert(area.end(), old, old + cut);
    area.insert(area.end(), own->bytes(), own->bytes() + own->length());
    area.insert(area.end(), old + cut, old + oldLength);
    m_pComplexData = Data::create(std::move(area));
    return entry;
}

// Searches from the front without relying on sorted ids, as a table that was read keeps its stored
// order. The first duplicate wins.
OfficeArtFOPTE* OfficeArtPropertyBase::GetProperty(uint16_t opid) const {
    for (OfficeArtFOPTE* entry : const_cast<OfficeArtFOPTEList&>(fopt))
        if (entry->opid.opid == opid) return entry;
    return nullptr;
}

OfficeArtFOPTE* OfficeArtPropertyBase::GetOrCreatePropertyEx(uint16_t opid, bool fBid, bool fComplex, uint32_t value) {
    if (OfficeArtFOPTE* found = GetProperty(opid)) return found;
    return AddProperty(opid, fBid, fComplex, value);
}

// The bytes are copied only after the deletion, so they must not be owned solely by the entry
// being replaced.
void OfficeArtPropertyBase::SetPropertyWithComplexData(uint16_t opid, const uint8_t* bytes, uint32_t length) {
    DeleteProperty(opid);
    AddPropertyWithComplexData(opid, bytes, length);
}

// Removes the first entry with the id; later duplicates stay, and an absent id changes nothing.
void OfficeArtPropertyBase::DeleteProperty(uint16_t opid) {
    uint64_t offset = 0;
    for (size_t i = 0; i < fopt.size(); ++i) {
        OfficeArtFOPTE* entry = fopt[i];
        if (entry->opid.opid != opid) {
            if (entry->opid.fComplex) offset += entry->GetComplexLength();
            continue;
        }
        const uint32_t areaLength = GetComplexDataLength();
        if (entry->opid.fComplex && areaLength) {
            // Both ends are held within the area. With 30 bytes, offset 10 and length 8, bytes 0
            // to 9 and 18 to 29 remain.
            const uint32_t from = uint32_t(std::min<uint64_t>(offset, areaLength));
            const uint32_t to = uint32_t(std::min<uint64_t>(offset + entry->GetComplexLength(), areaLength));
            const uint8_t* old = GetComplexData();
            std::vector<uint8_t> area(old, old + from);
            area.insert(area.end(), old + to, old + areaLength);
            m_pComplexData = area.empty() ? nullptr : Data::create(std::move(area));
        }
        fopt.erase(i);
        SetInstance(uint16_t(rh.recInstance - 1));
        return;
    }
}

bool IMsoArray::ReadFromByteArray(const uint8_t* bytes, uint32_t length, uint32_t* offset) {
    // The order matters: the unsigned length - *offset would wrap round if *offset could still
    // exceed length.
    if (!bytes || !offset || *offset > length || length - *offset < 6) return false;
    const uint8_t* at = bytes + *offset;
    const uint16_t count = LittleEndian::LoadWord(at), allocated = LittleEndian::LoadWord(at + 2),
                   size = LittleEndian::LoadWord(at + 4);
    const uint64_t dataLength = uint64_t(count) * (size == 0xFFF0 ? 4 : size);
    if (6 + dataLength > length - *offset) return false;
    nElems = count;
    nElemsAlloc = allocated;
    cbElem = size;
    // Five elements with a stored size of 0xFFF0 take 20 bytes, and *offset moves on 26.
    data.assign(at + 6, at + 6 + dataLength);
    *offset += uint32_t(6 + dataLength);
    return true;
}

bool IMsoArray::WriteToByteArray(uint8_t* bytes, uint32_t* offset) const {
    if (!bytes || !offset) return false;
    uint8_t* at = bytes + *offset;
    LittleEndian::StoreWord(at, nElems);
    LittleEndian::StoreWord(at + 2, nElemsAlloc);
    LittleEndian::StoreWord(at + 4, cbElem);
    // The copy stops at the bytes held, while *offset moves by the length the fields state.
    const uint32_t dataLength = std::min<uint32_t>(GetDataLength(), uint32_t(data.size()));
    if (dataLength) std::memcpy(at + 6, data.data(), dataLength);
    *offset += 6 + GetDataLength();
    return true;
}

Ref<IMsoArray> IMsoArray::copy() const { return make<IMsoArray>(*this); }

// With a top byte of 0xFF the other fields keep their earlier values, so ask Ignore before using
// them. Otherwise 0x08000004 gives fSchemeIndex with red 4.
void OfficeArtCOLORREF::SetupFromOp(uint32_t value) {
    m_bIgnore = (value >> 24) == 0xFF;
    if (m_bIgnore) return;
    red = uint8_t(value);
    green = uint8_t(value >> 8);
    blue = uint8_t(value >> 16);
    fPaletteIndex = value & (1u << 24);
    fPaletteRGB = value & (1u << 25);
    fSystemRGB = value & (1u << 26);
    fSchemeIndex = value & (1u << 27);
    fSysIndex = value & (1u << 28);
}

// An ignored colour gives 0xFF000000 whatever low bytes it was read with; bits 29 to 31 of other
// values are not kept either.
uint32_t OfficeArtCOLORREF::GetOp() const {
    if (m_bIgnore) return 0xFF000000u;
    return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16 | uint32_t(fPaletteIndex) << 24 |
           uint32_t(fPaletteRGB) << 25 | uint32_t(fSystemRGB) << 26 | uint32_t(fSchemeIndex) << 27 |
           uint32_t(fSysIndex) << 28;
}

}  // namespace tsr
