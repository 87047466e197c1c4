/*
 * Turns workbook-level XLS records from bytes into fields and back. CodePage, Country and Compat12
 * work on a buffer with a running position, while the other records read from and write to a
 * stream. ExternSheet and SupBook keep the raw body as their state and look up or change words
 * inside it, so the rest of the body goes out as it came in. BoundSheet8 and RRTabId hold decoded
 * values instead. The substream position in a BoundSheet8 can be patched after the record is
 * written, through WriteSubstreamOffsetToStream.
 */
#include "engine/formats/xls/XLSWorkbookRecords.h"

#include <algorithm>
#include <string>

#include "engine/formats/xls/XLSRecordBody.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {
// A sheet name as the count byte can carry it: at most 255 units, never half a surrogate pair.
std::u16string_view ShortName(const String* name) {
    // A null name counts as an empty one, so GetDataLength and WriteToStream need no check of
    // their own.
    std::u16string_view units = name ? name->view() : std::u16string_view();
    if (units.size() <= 255) return units;
    size_t count = 255;
    // The 255th unit may be the first half of a pair whose second half was just cut off; it is
    // dropped too, leaving 254 units.
    if (units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;
    return units.substr(0, count);
}

// One unit of 0x100 or more makes the whole name two bytes per character. GetDataLength and
// WriteToStream both ask here, which keeps the announced length equal to the bytes written.
bool NeedsWideCharacters(std::u16string_view units) {
    return std::any_of(units.begin(), units.end(), [](char16_t c) { return c >= 0x100; });
}
}  // namespace

// A body too short for the fields is refused whole: a half-read record never sets one field and
// leaves the other at whatever it was.
bool CodePage::ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) {
    return XLSBody::ReadWord(data, length, position, &cv);
}
uint32_t CodePage::GetDataLength() const { return 2; }
bool CodePage::WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const {
    return XLSBody::WriteWord(buffer, length, position, cv);
}

bool Country::ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) {
    if (!data || !XLSBody::Fits(length, position, 4)) return false;
    XLSBody::ReadWord(data, length, position, &iCountryDef);
    XLSBody::ReadWord(data, length, position, &iCountryWinIni);
    return true;
}
uint32_t Country::GetDataLength() const { return 4; }
bool Country::WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const {
    if (!buffer || !XLSBody::Fits(length, position, 4)) return false;
    XLSBody::WriteWord(buffer, length, position, iCountryDef);
    XLSBody::WriteWord(buffer, length, position, iCountryWinIni);
    return true;
}

// Reading, sizing and writing use frtHeader without a null check, so it has to exist from
// construction on.
Compat12::Compat12() : frtHeader(make<FrtHeader>()) {}
bool Compat12::ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) {
    // Sixteen bytes are the header's 12 and the 4 of the flag.
    if (!data || !XLSBody::Fits(length, position, 16)) return false;
    const bool ok = frtHeader->ReadFromData(data, length, position);
    uint32_t value = 0;
    XLSBody::ReadDWord(data, length, position, &value);
    // Any nonzero value counts as set and is written back as 1: a flag read as 0x00000100 goes out
    // as 01 00 00 00.
    fNoCompatChk = value != 0;
    return ok;
}
uint32_t Compat12::GetDataLength() const { return frtHeader->GetDataLength() + 4; }
bool Compat12::WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const {
    if (!buffer || !XLSBody::Fits(length, position, 16)) return false;
    const bool ok = frtHeader->WriteToData(buffer, length, position);
    // The flag byte and three zeros are the little-endian form of the 4-byte value ReadFromData
    // takes.
    XLSBody::WriteByte(buffer, length, position, fNoCompatChk ? 1 : 0);
    XLSBody::WriteZeros(buffer, length, position, 3);
    return ok;
}

// --- BoundSheet8 ------------------------------------------------------------------------------------

void BoundSheet8::Create(int32_t hsState, int32_t dt, const String* name) {
    m_hsState = hsState;
    m_dt = dt;
    SetstName(name);
}

// A null name is stored as an empty string, so the field does not become null through this setter.
void BoundSheet8::SetstName(const String* name) { m_psstName = name ? name->copy() : String::create(std::u16string()); }

bool BoundSheet8::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) {
    std::vector<uint8_t> body;
    if (!XLSBody::ReadBodyBytes(stream, length, body)) return false;
    LittleEndianReader record(body);
    uint8_t state = 0, type = 0, count = 0, options = 0;
    if (!record.ReadDWord(&m_lbPlyPos) || !record.ReadByte(&state) || !record.ReadByte(&type) ||
        !record.ReadByte(&count))
        return false;
    m_hsState = state;
    m_dt = type;
    // Without a helper the record is taken as BIFF8; GetDataLength and WriteToStream apply the
    // same rule, and the three must stay in step.
    const bool biff8 = !helper || helper->GetBiffVersion() >= kXLSBiff8Version;
    // Older versions have no options byte: the name follows the count directly, and options stays
    // 0, which means one byte per character.
    if (biff8 && !record.ReadByte(&options)) return false;
    std::u16string name;
    // The count is in characters, not bytes: a count of 5 takes 5 bytes, or 10 when bit 0 of the
    // options is set.
    if (!record.ReadCharacters(count, (options & 0x01) != 0, &name)) return false;
    m_psstName = String::create(std::move(name));
    return true;
}

// Six bytes hold the position, the state and the type; the count byte and, in BIFF8, the options
// byte follow. "Sheet1" gives 6 + 2 + 6 = 14 bytes in BIFF8 and 13 before it; a six-unit name with
// one wide character gives 20.
uint32_t BoundSheet8::GetDataLength(XLSRecordReadWriteHelper* helper) const {
    const std::u16string_view name = ShortName(m_psstName.get());
    const uint32_t count = static_cast<uint32_t>(name.size());
    if (helper && helper->GetBiffVersion() < kXLSBiff8Version) return 6 + 1 + count;
    return 6 + 2 + (NeedsWideCharacters(name) ? 2 * count : count);
}

bool BoundSheet8::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    const std::u16string_view name = ShortName(m_psstName.get());
    const bool biff8 = !helper || helper->GetBiffVersion() >= kXLSBiff8Version;
    // Before BIFF8 there is no options byte to announce two-byte characters, so the name goes out
    // narrow, as GetDataLength counts it.
    const bool wide = biff8 && NeedsWideCharacters(name);
    if (!RirizoReruzu::WriteDWord(stream, m_lbPlyPos) ||
        !RirizoReruzu::WriteByte(stream, static_cast<uint8_t>(m_hsState)) ||
        !RirizoReruzu::WriteByte(stream, static_cast<uint8_t>(m_dt)) ||
        !RirizoReruzu::WriteByte(stream, static_cast<uint8_t>(name.size())))
        return false;
    if (biff8 && !RirizoReruzu::WriteByte(stream, wide ? 1 : 0)) return false;
    std::vector<uint8_t> characters;
    LittleEndianAppender(characters).AppendCharacters(name, wide);
    return XLSBody::WriteBodyBytes(stream, characters);
}

// The position is the first field of the body, so bodyPosition must point just behind the record
// header. The member changes after the write has succeeded, which keeps it equal to what the
// stream holds.
bool BoundSheet8::WriteSubstreamOffsetToStream(BaseBinaryOutputStream* stream, uint32_t bodyPosition, uint32_t offset) {
    if (!stream || !stream->SetPosition(bodyPosition) || !RirizoReruzu::WriteDWord(stream, offset)) return false;
    m_lbPlyPos = offset;
    return true;
}

// --- ExternSheet ------------------------------------------------------------------------------------

void ExternSheet::Create() { m_pData.assign(2, 0); }

bool ExternSheet::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    if (!XLSBody::ReadBodyBytes(stream, length, m_pData)) return false;
    if (m_pData.size() >= 2) {
        // After the 2-byte count come entries of 6 bytes. A 14-byte body holds (14 - 2) / 6 = 2 of
        // them, so a count of 5 is lowered to 2.
        const uint32_t present = static_cast<uint32_t>((m_pData.size() - 2) / 6);
        if (LittleEndianReader(m_pData).WordAt(0) > present)
            LittleEndianAppender(m_pData).PutWordAt(0, static_cast<uint16_t>(present));
    }
    return true;
}

uint32_t ExternSheet::GetDataLength(XLSRecordReadWriteHelper*) const { return static_cast<uint32_t>(m_pData.size()); }

bool ExternSheet::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    return XLSBody::WriteBodyBytes(stream, m_pData);
}

uint16_t ExternSheet::GetXTIIndexForBoundSheet(uint32_t sheetIndex, uint16_t supBookIndex) {
    // A body without a count holds no entries.
    if (m_pData.size() < 2) Create();
    // Entries hold 16-bit sheet numbers, so the index is cut to that width before comparing.
    const uint16_t sheet = static_cast<uint16_t>(sheetIndex);
    const LittleEndianReader entries(m_pData);
    const uint32_t count = std::min<uint32_t>(entries.WordAt(0), (entries.GetLength() - 2) / 6);
    for (uint32_t i = 0; i < count; ++i) {
        // An entry is the supporting workbook, the first sheet and the last sheet, one word each.
        // Both sheet words must match, or a range of sheets would pass for a single one.
        const uint64_t at = 2 + 6 * static_cast<uint64_t>(i);
        if (entries.WordAt(at) == supBookIndex && entries.WordAt(at + 2) == sheet && entries.WordAt(at + 4) == sheet)
            return static_cast<uint16_t>(i);
    }
    if (count >= 0xFFFF) return 0xFFFF;  // the count field is full
    // Entries past the count (bytes a broken record left) are dropped with the new one in place.
    m_pData.resize(2 + 6 * static_cast<size_t>(count));
    LittleEndianAppender out(m_pData);
    // The new entry's index is the old count: with two entries the count becomes 3, the body grows
    // from 14 to 20 bytes and the answer is 2.
    out.PutWordAt(0, static_cast<uint16_t>(count + 1));
    out.AppendWord(supBookIndex);
    out.AppendWord(sheet);
    out.AppendWord(sheet);
    return static_cast<uint16_t>(count);
}

uint32_t ExternSheet::GetBoundSheetIndexForXTI(uint16_t xtiIndex, uint16_t supBookIndex) const {
    const LittleEndianReader entries(m_pData);
    // The subtraction of 2 below needs the count word to be there.
    if (!entries.Has(2)) return 0xFFFFFFFF;
    const uint32_t count = std::min<uint32_t>(entries.WordAt(0), (entries.GetLength() - 2) / 6);
    if (xtiIndex >= count) return 0xFFFFFFFF;
    const uint64_t at = 2 + 6 * static_cast<uint64_t>(xtiIndex);
    // An entry that spans several sheets, or belongs to another supporting workbook, has no single
    // sheet to answer with.
    if (entries.WordAt(at) != supBookIndex || entries.WordAt(at + 2) != entries.WordAt(at + 4)) return 0xFFFFFFFF;
    return entries.WordAt(at + 2);
}

// --- SupBook ----------------------------------------------------------------------------------------

void SupBook::CreateSelfReferencing() { m_pData = {0x00, 0x00, 0x01, 0x04}; }

// The marker bytes 01 04 follow the sheet count and read as 0x0401 in little-endian order.
bool SupBook::IsSelfReferencing() const {
    const LittleEndianReader fields(m_pData);
    return fields.Has(4) && fields.WordAt(2) == 0x0401;
}

void SupBook::SetNumWorksheets(uint32_t count) {
    // The body of a reference to another file is left untouched.
    if (IsSelfReferencing()) LittleEndianAppender(m_pData).PutWordAt(0, static_cast<uint16_t>(count));
}

bool SupBook::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    return XLSBody::ReadBodyBytes(stream, length, m_pData);
}

uint32_t SupBook::GetDataLength(XLSRecordReadWriteHelper*) const { return static_cast<uint32_t>(m_pData.size()); }

bool SupBook::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    return XLSBody::WriteBodyBytes(stream, m_pData);
}

// --- RRTabId ----------------------------------------------------------------------------------------

void RRTabId::Create(uint32_t count) {
    // Identifiers are 16 bits wide in the file.
    count = std::min<uint32_t>(count, 0xFFFF);
    // m_ulNumTabs must equal the size of m_pTabIds: GetDataLength goes by the first and
    // WriteToStream by the second.
    m_pTabIds.resize(count);
    for (uint32_t i = 0; i < count; ++i) m_pTabIds[i] = i + 1;
    m_ulNumTabs = count;
}

bool RRTabId::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    std::vector<uint8_t> body;
    if (!XLSBody::ReadBodyBytes(stream, length, body)) return false;
    m_pTabIds.clear();
    LittleEndianReader ids(body);
    // Reads until no whole word is left; a 5-byte body gives two identifiers and its odd byte is
    // dropped.
    for (uint16_t id = 0; ids.ReadWord(&id);) m_pTabIds.push_back(id);
    m_ulNumTabs = static_cast<uint32_t>(m_pTabIds.size());
    return true;
}

uint32_t RRTabId::GetDataLength(XLSRecordReadWriteHelper*) const { return 2 * m_ulNumTabs; }

bool RRTabId::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    for (uint32_t id : m_pTabIds)
        if (!RirizoReruzu::WriteWord(stream, static_cast<uint16_t>(id))) return false;
    return true;
}

uint32_t RRTabId::GetTabId(uint32_t position) const {
    // Identifiers are stored from 1 and answered from 0.
    return position < m_pTabIds.size() ? m_pTabIds[position] - 1 : 0xFFFFFFFF;
}

void RRTabId::InsertTab(uint32_t position) {
    // The new sheet takes the largest identifier plus one, not its position, so the others keep
    // theirs: {1, 3, 2} with an insertion at 1 becomes {1, 4, 3, 2}.
    const uint32_t largest = m_pTabIds.empty() ? 0 : *std::max_element(m_pTabIds.begin(), m_pTabIds.end());
    position = std::min<uint32_t>(position, static_cast<uint32_t>(m_pTabIds.size()));
    m_pTabIds.insert(m_pTabIds.begin() + position, largest + 1);
    m_ulNumTabs = static_cast<uint32_t>(m_pTabIds.size());
}

void RRTabId::MoveTab(uint32_t from, uint32_t to) {
    if (from == to || from >= m_pTabIds.size() || to >= m_pTabIds.size()) return;
    const uint32_t id = m_pTabIds[from];
    m_pTabIds.erase(m_pTabIds.begin() + from);
    // The target is the index after the removal: moving 0 to 2 turns {1, 2, 3, 4} into {2, 3, 1,
    // 4}. The count stays the same.
    m_pTabIds.insert(m_pTabIds.begin() + to, id);
}

void RRTabId::RemoveTab(uint32_t position) {
    if (position >= m_pTabIds.size()) return;
    // The remaining identifiers are not renumbered, so gaps are normal.
    m_pTabIds.erase(m_pTabIds.begin() + position);
    m_ulNumTabs = static_cast<uint32_t>(m_pTabIds.size());
}

}  // namespace tsr
