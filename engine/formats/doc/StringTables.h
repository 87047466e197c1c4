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

// An entry that keeps its extra data.
class GenericSTTBEntry : public StringTableEntry {
public:
    // Raises "Read Error" when the stream ends inside the bytes.
    bool ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream) override;

    std::vector<uint8_t> m_pData;  // m_ulExtraDataLength bytes
};

class GenericSTTB : public STTB {
public:
    explicit GenericSTTB(bool fourByteCount = false);
    Ref<StringTableEntry> ReadElement(BaseBinaryInputStream* stream, uint32_t count) override;
};

// Bookmark names: extra data, if any, is not kept and is written back as zeros.
class SttbfBkmk : public STTB {};

class SttbfAtnBkmkEntry : public StringTableEntry {
public:
    Ref<ATNBE> m_pATNBE = make<ATNBE>();
};

// Comment bookmark names; each entry's extra data is its ATNBE.
class SttbfAtnBkmk : public STTB {
public:
    SttbfAtnBkmk();
    Ref<StringTableEntry> ReadElement(BaseBinaryInputStream* stream, uint32_t count) override;
    bool ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) override;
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

class MessageEntry : public StringTableEntry {
public:
    Ref<MDP> m_pMdp = make<MDP>();
};

// The three threaded-comment tables read and write a fixed amount of extra data per entry (8, 2
// and 2 bytes), whatever cbExtra the file gave; the table keeps that cbExtra for writing.
class STTB_Message : public STTB {
public:
    Ref<StringTableEntry> ReadElement(BaseBinaryInputStream* stream, uint32_t count) override;
    bool ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) override;
};

class AuthorAttribEntry : public StringTableEntry {
public:
    int16_t m_nAuthorIndex = 0;
};

class STTB_AuthorAttrib : public STTB {
public:
    Ref<StringTableEntry> ReadElement(BaseBinaryInputStream* stream, uint32_t count) override;
    bool ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) override;
};

class MessageAttribEntry : public StringTableEntry {
public:
    uint16_t m_nMessageIndex = 0;
};

class STTB_MessageAttrib : public STTB {
public:
    Ref<StringTableEntry> ReadElement(BaseBinaryInputStream* stream, uint32_t count) override;
    bool ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry) override;
    bool WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) override;
};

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
