#include "engine/formats/doc/STTB.h"

#include <algorithm>
#include <vector>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

constexpr uint16_t kSttbExtendedMarker = 0xFFFF;

// The string of a count field's characters: up to the first 0, or all of them.
void setSttbEntryStringFromUnits(StringTableEntry* entry, const std::vector<char16_t>& units) {
    const auto terminator = std::find(units.begin(), units.end(), u'\0');
    if (terminator != units.end()) {
        entry->m_psString = String::create(std::u16string(units.begin(), terminator));
    } else if (!entry->m_psString) {
        entry->m_psString = String::create(std::u16string(units.begin(), units.end()));
    }
}

}  // namespace

Ref<StringTableEntry> StringTableEntry::initWithString(const String* string) {
    Ref<StringTableEntry> entry = make<StringTableEntry>();
    if (string) entry->m_psString = string->copy();
    return entry;
}

bool StringTableEntry::ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) {
    m_ulExtraDataLength = length;
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    stream->Skip(length);
    return true;
}

bool StringTableEntry::WriteExtraData(BaseBinaryOutputStream* stream) { return stream->Pad(m_ulExtraDataLength); }

STTB::STTB() : m_pEntries(MutableArray::create()) {}

STTB::~STTB() = default;

Ref<StringTableEntry> STTB::ReadElement(BaseBinaryInputStream*, uint32_t) { return make<StringTableEntry>(); }

uint32_t STTB::GetElementLength(StringTableEntry*, uint32_t length) { return m_bExtended ? length : 2 * length + 2; }

bool STTB::WriteElement(BaseBinaryOutputStream*, StringTableEntry*) { return true; }

bool STTB::Read(BaseBinaryInputStream* stream) {
    m_bExtended = false;
    uint32_t count = RirizoReruzu::ReadUShortX(stream);
    if (count == kSttbExtendedMarker) {
        m_bExtended = true;
        count = m_b4ByteCDataSize ? RirizoReruzu::ReadUIntX(stream) : RirizoReruzu::ReadUShortX(stream);
    }
    m_nExtraData = RirizoReruzu::ReadUShortX(stream);
    if (int32_t(count) < 1) return true;
    const uint32_t countFieldWidth = m_bExtended ? 2 : 1;
    // Every entry holds at least its count field: a count from a hostile file cannot make more
    // entries than the stream has room for.
    if (count > stream->GetBytesRemaining() / countFieldWidth) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t start = stream->GetOffset();
        const uint32_t field = m_bExtended ? RirizoReruzu::ReadUShortX(stream) : RirizoReruzu::ReadByteX(stream);
        Ref<StringTableEntry> entry = ReadElement(stream, field);
        if (!entry) return false;
        m_pEntries->addObject(entry);
        const uint16_t consumed = uint16_t(uint16_t(stream->GetOffset() - start) - countFieldWidth);
        if (consumed < field) {
            const uint16_t rest = uint16_t(field - consumed);
            const uint32_t units = m_bExtended ? rest : rest / 2u;
            if (units != 0) {
                if (2 * units > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
                std::vector<char16_t> characters(units);
                RirizoReruzu::ReadTCharArray(stream, characters.data(), units, true);
                setSttbEntryStringFromUnits(entry.get(), characters);
            }
        }
        ReadExtraData(stream, entry.get());
    }
    return true;
}

bool STTB::ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry) {
    // An entry that reads a record of its own size stops at the record's end; the rest of the
    // table's count of extra bytes belongs to it too, as the writer pads it, and is skipped, since
    // reading on from there would misframe every later entry.
    const uint32_t start = stream->GetOffset();
    if (!entry->ReadExtraData(stream, m_nExtraData)) return false;
    const uint32_t consumed = stream->GetOffset() - start;
    if (consumed >= m_nExtraData) return true;
    if (m_nExtraData - consumed > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    stream->Skip(m_nExtraData - consumed);
    return true;
}

bool STTB::Write(BaseBinaryOutputStream* stream) {
    const uint32_t count = GetEntryCount();
    // Only an extended table reads a 4-byte count (after its marker), so only one writes it. The
    // count of a table that is not extended cannot be 0xFFFF: it would read back as the marker.
    const bool fourByteCount = m_bExtended && m_b4ByteCDataSize;
    if (!fourByteCount && count > 0xFFFF) return false;
    if (!m_bExtended && count == kSttbExtendedMarker) return false;
    if (m_bExtended && !RirizoReruzu::WriteUShort(stream, kSttbExtendedMarker)) return false;
    const bool countWritten =
        fourByteCount ? RirizoReruzu::WriteUInt(stream, count) : RirizoReruzu::WriteUShort(stream, uint16_t(count));
    if (!countWritten || !RirizoReruzu::WriteUShort(stream, m_nExtraData)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        StringTableEntry* entry = EntryAt(i);
        const String* string = entry->m_psString.get();
        const uint32_t length = string ? string->length() : 0;
        const uint32_t field = GetElementLength(entry, length);
        // A count that does not fit its field would wrap and misframe every later entry.
        if (field > (m_bExtended ? 0xFFFFu : 0xFFu)) return false;
        const bool fieldWritten = m_bExtended ? RirizoReruzu::WriteUShort(stream, uint16_t(field))
                                              : RirizoReruzu::WriteByte(stream, uint8_t(field));
        if (!fieldWritten || !WriteElement(stream, entry)) return false;
        if (length != 0 && !RirizoReruzu::WriteTCharArray(stream, string->data(), 0, length)) return false;
        if (!m_bExtended && !RirizoReruzu::WriteUShort(stream, 0)) return false;
        if (!WriteExtraData(stream, entry)) return false;
    }
    return true;
}

bool STTB::WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) {
    // Every entry of a table carries the table's own count of extra bytes: an entry added since
    // the read, which has none of its own, is given zeros, since fewer would misframe every later
    // entry; more cannot be written.
    const uint32_t start = stream->GetPosition();
    if (!entry->WriteExtraData(stream)) return false;
    const uint32_t written = stream->GetPosition() - start;
    if (written > m_nExtraData) return false;
    return stream->Pad(m_nExtraData - written);
}

uint32_t STTB::GetEntryCount() { return m_pEntries->count(); }

int32_t STTB::FindStringEntryNoCase(const String* string) {
    const uint32_t count = GetEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (RirizoReruzu::MatchStringNoCase(EntryAt(i)->m_psString.get(), string)) return int32_t(i);
    }
    return -1;
}

void STTB::AddEntry(StringTableEntry* entry, uint32_t index) {
    if (index >= m_pEntries->count()) m_pEntries->addObject(Ref<Object>(entry));
    else m_pEntries->insertObject(Ref<Object>(entry), index);
}

uint32_t STTB::DeleteEntry(uint32_t index) {
    if (index < m_pEntries->count()) m_pEntries->removeObjectAtIndex(index);
    return m_pEntries->count();
}

}  // namespace tsr
