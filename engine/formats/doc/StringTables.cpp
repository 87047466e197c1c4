#include "engine/formats/doc/StringTables.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

constexpr uint32_t kRgtplcValuesCount = 18;

template <class Entry>
Entry* sttbEntryOfKind(StringTableEntry* entry) {
    return static_cast<Entry*>(entry);
}

char16_t xstUpperAscii(char16_t unit) { return unit >= u'a' && unit <= u'z' ? char16_t(unit - u'a' + u'A') : unit; }

}  // namespace

bool GenericSTTBEntry::ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) {
    m_ulExtraDataLength = length;
    m_pData.clear();
    if (length == 0) return true;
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

GenericSTTB::GenericSTTB(bool fourByteCount) { m_b4ByteCDataSize = fourByteCount; }

Ref<StringTableEntry> GenericSTTB::ReadElement(BaseBinaryInputStream*, uint32_t) { return make<GenericSTTBEntry>(); }

SttbfAtnBkmk::SttbfAtnBkmk() { m_nExtraData = uint16_t(ATNBE::GetLength()); }

Ref<StringTableEntry> SttbfAtnBkmk::ReadElement(BaseBinaryInputStream*, uint32_t) { return make<SttbfAtnBkmkEntry>(); }

bool SttbfAtnBkmk::ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry) {
    return sttbEntryOfKind<SttbfAtnBkmkEntry>(entry)->m_pATNBE->Read(stream);
}

bool SttbfAtnBkmk::WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) {
    return sttbEntryOfKind<SttbfAtnBkmkEntry>(entry)->m_pATNBE->Write(stream);
}

Ref<StringTableEntry> SttbRgtplc::ReadElement(BaseBinaryInputStream* stream, uint32_t count) {
    Ref<RgtplcEntry> entry = make<RgtplcEntry>();
    // Only an extended table can hold values: one that is not extended writes a terminator after
    // every entry, which values have no room for.
    if (m_bExtended && count == kRgtplcValuesCount) {
        entry->m_pTplcs.resize(RgtplcEntry::kValueCount);
        RirizoReruzu::ReadDWordArray(stream, entry->m_pTplcs.data(), RgtplcEntry::kValueCount, true);
    }
    return entry;
}

uint32_t SttbRgtplc::GetElementLength(StringTableEntry* entry, uint32_t length) {
    if (!sttbEntryOfKind<RgtplcEntry>(entry)->m_pTplcs.empty()) return kRgtplcValuesCount;
    // An entry read as text is written as text: its count is the one its characters need.
    return STTB::GetElementLength(entry, length);
}

bool SttbRgtplc::WriteElement(BaseBinaryOutputStream* stream, StringTableEntry* entry) {
    const std::vector<uint32_t>& values = sttbEntryOfKind<RgtplcEntry>(entry)->m_pTplcs;
    if (values.empty()) return true;
    if (!m_bExtended) return false;
    return RirizoReruzu::WriteDWordArray(stream, values.data(), 0, uint32_t(values.size()));
}

Ref<StringTableEntry> STTB_Message::ReadElement(BaseBinaryInputStream*, uint32_t) { return make<MessageEntry>(); }

bool STTB_Message::ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry) {
    return sttbEntryOfKind<MessageEntry>(entry)->m_pMdp->Read(stream);
}

bool STTB_Message::WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) {
    return sttbEntryOfKind<MessageEntry>(entry)->m_pMdp->Write(stream);
}

Ref<StringTableEntry> STTB_AuthorAttrib::ReadElement(BaseBinaryInputStream*, uint32_t) {
    return make<AuthorAttribEntry>();
}

bool STTB_AuthorAttrib::ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry) {
    sttbEntryOfKind<AuthorAttribEntry>(entry)->m_nAuthorIndex = RirizoReruzu::ReadShortX(stream);
    return true;
}

bool STTB_AuthorAttrib::WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) {
    return RirizoReruzu::WriteShort(stream, sttbEntryOfKind<AuthorAttribEntry>(entry)->m_nAuthorIndex);
}

Ref<StringTableEntry> STTB_MessageAttrib::ReadElement(BaseBinaryInputStream*, uint32_t) {
    return make<MessageAttribEntry>();
}

bool STTB_MessageAttrib::ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry) {
    sttbEntryOfKind<MessageAttribEntry>(entry)->m_nMessageIndex = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool STTB_MessageAttrib::WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) {
    return RirizoReruzu::WriteUShort(stream, sttbEntryOfKind<MessageAttribEntry>(entry)->m_nMessageIndex);
}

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
    if (2u * cch > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    rgtchar.resize(cch);
    return RirizoReruzu::ReadTCharArray(stream, rgtchar.data(), cch, true);
}

bool Xst::Write(BaseBinaryOutputStream* stream) const {
    if (rgtchar.size() < cch || !RirizoReruzu::WriteUShort(stream, cch)) return false;
    return cch == 0 || RirizoReruzu::WriteTCharArray(stream, rgtchar.data(), 0, cch);
}

bool Xst::Match(const String* string, bool ignoreCase) const {
    if (!string || string->length() != cch) return false;
    for (uint32_t i = 0; i < cch; ++i) {
        const char16_t mine = rgtchar[i];
        const char16_t theirs = string->characterAtIndex(i);
        if (ignoreCase ? xstUpperAscii(mine) != xstUpperAscii(theirs) : mine != theirs) return false;
    }
    return true;
}

}  // namespace tsr
