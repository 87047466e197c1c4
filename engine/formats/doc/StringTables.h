#pragma once
// The string tables with entries of their own kind: tables kept as they were read (extra data as
// raw bytes), bookmark names, comment bookmark names, list templates and the three threaded-
// comment tables; and Xst, the counted UTF-16 string of the comment owner names.
//
// A new table is extended, has a 2-byte count and no extra data, unless its class says otherwise.
#include <cstdint>
#include <vector>

#include "engine/formats/doc/ATNBE.h"
#include "engine/formats/doc/MDP.h"
#include "engine/formats/doc/STTB.h"

namespace tsr {

// A table whose entries are all of one class; the entry reads and writes its own extra data.
template <class Entry>
class STTBOfEntries : public STTB {
public:
    Ref<StringTableEntry> ReadElement(BaseBinaryInputStream*, uint32_t) override { return make<Entry>(); }
};

// An entry that keeps its extra data.
class GenericSTTBEntry : public StringTableEntry {
public:
    // Raises "Read Error" when the stream ends inside the bytes.
    bool ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream) override;

    std::vector<uint8_t> m_pData;  // m_ulExtraDataLength bytes
};

class GenericSTTB : public STTBOfEntries<GenericSTTBEntry> {
public:
    explicit GenericSTTB(bool fourByteCount = false) { m_b4ByteCDataSize = fourByteCount; }
};

// Bookmark names: extra data, if any, is not kept and is written back as zeros.
class SttbfBkmk : public STTB {};

// The entries below read and write their extra data as a record of a fixed size, whatever cbExtra
// the file gave; the table keeps that cbExtra for writing.
class SttbfAtnBkmkEntry : public StringTableEntry {
public:
    bool ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream) override;

    Ref<ATNBE> m_pATNBE = make<ATNBE>();
};

// Comment bookmark names; each entry's extra data is its ATNBE.
class SttbfAtnBkmk : public STTBOfEntries<SttbfAtnBkmkEntry> {
public:
    SttbfAtnBkmk() { m_nExtraData = uint16_t(ATNBE::GetLength()); }
};

class RgtplcEntry : public StringTableEntry {
public:
    static constexpr uint32_t kValueCount = 9;
    std::vector<uint32_t> m_pTplcs;  // nine values, or none
};

// List templates. An entry of an extended table whose count is 18 holds nine 32-bit values in
// place of characters; any other count is text.
class SttbRgtplc : public STTB {
public:
    Ref<StringTableEntry> ReadElement(BaseBinaryInputStream* stream, uint32_t count) override;
    uint32_t GetElementLength(StringTableEntry* entry, uint32_t length) override;
    bool WriteElement(BaseBinaryOutputStream* stream, StringTableEntry* entry) override;
};

// The three threaded-comment tables: revision messages (8 bytes each), author attributions and
// message attributions (2 bytes each).
class MessageEntry : public StringTableEntry {
public:
    bool ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream) override;

    Ref<MDP> m_pMdp = make<MDP>();
};

class STTB_Message : public STTBOfEntries<MessageEntry> {};

class AuthorAttribEntry : public StringTableEntry {
public:
    bool ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream) override;

    int16_t m_nAuthorIndex = 0;
};

class STTB_AuthorAttrib : public STTBOfEntries<AuthorAttribEntry> {};

class MessageAttribEntry : public StringTableEntry {
public:
    bool ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream) override;

    uint16_t m_nMessageIndex = 0;
};

class STTB_MessageAttrib : public STTBOfEntries<MessageAttribEntry> {};

// A 16-bit count of UTF-16 code units, then the units, no terminator.
class Xst : public Object {
public:
    Xst() = default;  // init: no units
    // None for a string of more than 65,535 units, which the count cannot hold.
    static Ref<Xst> initWithString(const String* string);

    // Raises "Read Error" when the stream ends inside the count or the units.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    // Unit by unit; ignoring case folds only a to z.
    bool Match(const String* string, bool ignoreCase) const;

    uint16_t cch = 0;
    std::vector<char16_t> rgtchar;  // cch units
};

}  // namespace tsr
