/*
 * Gives each kind of string table entry its own way to read and write its extra data, and
 * implements the counted UTF-16 string. Entries that keep raw bytes follow the length passed to
 * them, while those with a typed record ignore it and move the record's own size. List templates
 * override the element itself, so their reading, counting and writing must agree on when an entry
 * holds values.
 */
#include "engine/formats/doc/StringTables.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

// Nine 32-bit values counted in 16-bit units: 9 × 4 = 36 bytes, or 18 units.
constexpr uint32_t kRgtplcValuesCount = 18;

char16_t xstUpperAscii(char16_t unit) { return unit >= u'a' && unit <= u'z' ? char16_t(unit - u'a' + u'A') : unit; }

}  // namespace

bool GenericSTTBEntry::ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) {
    m_ulExtraDataLength = length;
    m_pData.clear();
    if (length == 0) return true;
    // Tested before the resize, so a damaged length cannot cause a huge allocation.
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    m_pData.resize(length);
    return RirizoReruzu::ReadData(stream, m_pData.data(), 0, length, true);
}

bool GenericSTTBEntry::WriteExtraData(BaseBinaryOutputStream* stream) {
    if (m_ulExtraDataLength == 0) return true;
    // An entry built in memory may record a length without bytes: the missing bytes are zeros.
    if (m_pData.size() < m_ulExtraDataLength) m_pData.resize(m_ulExtraDataLength);
    return RirizoReruzu::WriteData(stream, m_pData.data(), 0, m_ulExtraDataLength);
}

bool SttbfAtnBkmkEntry::ReadExtraData(BaseBinaryInputStream* stream, uint32_t) { return m_pATNBE->Read(stream); }

bool SttbfAtnBkmkEntry::WriteExtraData(BaseBinaryOutputStream* stream) { return m_pATNBE->Write(stream); }

Ref<StringTableEntry> SttbRgtplc::ReadElement(BaseBinaryInputStream* stream, uint32_t count) {
    Ref<RgtplcEntry> entry = make<RgtplcEntry>();
    // Only an extended table can hold values: one that is not extended writes a terminator after
    // every entry, which values have no room for.
    if (m_bExtended && count == kRgtplcValuesCount) {
        // With any other count nothing is consumed here and the vector stays empty, which is how
        // the two overrides below recognise a text entry.
        entry->m_pTplcs.resize(RgtplcEntry::kValueCount);
        RirizoReruzu::ReadDWordArray(stream, entry->m_pTplcs.data(), RgtplcEntry::kValueCount, true);
    }
    return entry;
}

// The cast relies on the table holding only RgtplcEntry objects, the one class ReadElement makes.
uint32_t SttbRgtplc::GetElementLength(StringTableEntry* entry, uint32_t length) {
    if (!static_cast<RgtplcEntry*>(entry)->m_pTplcs.empty()) return kRgtplcValuesCount;
    // An entry read as text is written as text: its count is the one its characters need.
    return STTB::GetElementLength(entry, length);
}

bool SttbRgtplc::WriteElement(BaseBinaryOutputStream* stream, StringTableEntry* entry) {
    const std::vector<uint32_t>& values = static_cast<RgtplcEntry*>(entry)->m_pTplcs;
    if (values.empty()) return true;
    // Reading never pairs values with a table that is not extended, but entries built in memory
    // can.
    if (!m_bExtended) return false;
    return RirizoReruzu::WriteDWordArray(stream, values.data(), 0, uint32_t(values.size()));
}

bool MessageEntry::ReadExtraData(BaseBinaryInputStream* stream, uint32_t) { return m_pMdp->Read(stream); }

bool MessageEntry::WriteExtraData(BaseBinaryOutputStream* stream) { return m_pMdp->Write(stream); }

bool AuthorAttribEntry::ReadExtraData(BaseBinaryInputStream* stream, uint32_t) {
    m_nAuthorIndex = RirizoReruzu::ReadShortX(stream);
    return true;
}

bool AuthorAttribEntry::WriteExtraData(BaseBinaryOutputStream* stream) {
    return RirizoReruzu::WriteShort(stream, m_nAuthorIndex);
}

bool MessageAttribEntry::ReadExtraData(BaseBinaryInputStream* stream, uint32_t) {
    m_nMessageIndex = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool MessageAttribEntry::WriteExtraData(BaseBinaryOutputStream* stream) {
    return RirizoReruzu::WriteUShort(stream, m_nMessageIndex);
}

// A null string gives an empty Xst, but one that is too long gives null, so test the result before
// using it.
Ref<Xst> Xst::initWithString(const String* string) {
    Ref<Xst> xst = make<Xst>();
    if (!string) return xst;
    if (string->length() > 0xFFFF) return nullptr;
    xst->cch = uint16_t(string->length());
    xst->rgtchar.assign(string->data(), string->data() + string->length());
    return xst;
}

bool Xst::Read(BaseBinaryInputStream* stream) {
    cch = RirizoReruzu::ReadUShortX(stream);
    rgtchar.clear();
    if (cch == 0) return true;
    // The count is in units and the stream is measured in bytes: a cch of 5 needs 10 bytes left.
    if (2u * cch > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    rgtchar.resize(cch);
    return RirizoReruzu::ReadTCharArray(stream, rgtchar.data(), cch, true);
}

bool Xst::Write(BaseBinaryOutputStream* stream) const {
    // cch decides what is written, not the vector's size: surplus units are left out, and too few
    // fail before any byte is written.
    if (rgtchar.size() < cch || !RirizoReruzu::WriteUShort(stream, cch)) return false;
    return cch == 0 || RirizoReruzu::WriteTCharArray(stream, rgtchar.data(), 0, cch);
}

bool Xst::Match(const String* string, bool ignoreCase) const {
    // Equal lengths keep characterAtIndex in range; the loop also relies on rgtchar holding at
    // least cch units, as Read and initWithString leave it.
    if (!string || string->length() != cch) return false;
    for (uint32_t i = 0; i < cch; ++i) {
        const char16_t mine = rgtchar[i];
        const char16_t theirs = string->characterAtIndex(i);
        if (ignoreCase ? xstUpperAscii(mine) != xstUpperAscii(theirs) : mine != theirs) return false;
    }
    return true;
}

}  // namespace tsr
