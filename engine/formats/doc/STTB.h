#pragma once
// String tables: a count, the size of the extra data after each string, then per string a count
// field, element data of the table's kind, the UTF-16 characters and the extra data. STTB is the
// base of every such table (fonts, bookmark names, list templates, revision messages, …); the
// concrete tables choose the entry class and the data around each string through the five hooks.
//
// An extended table starts with 0xFFFF and counts characters in 16-bit fields; one that is not
// extended counts bytes (characters and terminator) in one byte per entry.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class StringTableEntry : public Object {
public:
    StringTableEntry() = default;  // init: no string, no extra data
    static Ref<StringTableEntry> initWithString(const String* string);

    // Remembers the length and skips the bytes: a plain entry keeps the size of its extra data,
    // not its contents. Raises "Read Error" when fewer bytes are left.
    virtual bool ReadExtraData(BaseBinaryInputStream* stream, uint32_t length);
    // As many zero bytes as were read.
    virtual bool WriteExtraData(BaseBinaryOutputStream* stream);

    Ref<String> m_psString;
    uint32_t m_ulExtraDataLength = 0;
};

class STTB : public Object {
public:
    STTB();  // init: extended, 2-byte count, no entries, no extra data
    ~STTB() override;
    STTB(const STTB&) = delete;
    STTB& operator=(const STTB&) = delete;

    // Hooks. ReadElement creates the entry after its count field was read and may consume part
    // of the element itself; what the count still covers is read as the string. None refuses
    // the element and fails the table's read.
    virtual Ref<StringTableEntry> ReadElement(BaseBinaryInputStream* stream, uint32_t count);
    virtual uint32_t GetElementLength(StringTableEntry* entry, uint32_t length);
    virtual bool WriteElement(BaseBinaryOutputStream* stream, StringTableEntry* entry);

    // Reads a fresh table, appending to the entries. False when the entry count cannot fit in
    // the bytes left or an element is refused; a stream that ends early raises "Read Error".
    virtual bool Read(BaseBinaryInputStream* stream);
    virtual bool ReadExtraData(BaseBinaryInputStream* stream, StringTableEntry* entry);
    // False when a write fails or an entry's count does not fit its field (one byte unless
    // extended).
    virtual bool Write(BaseBinaryOutputStream* stream);
    virtual bool WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry);

    virtual uint32_t GetEntryCount();
    virtual int32_t FindStringEntryNoCase(const String* string);
    // The table takes a reference of its own; an index at or past the end appends.
    virtual void AddEntry(StringTableEntry* entry, uint32_t index);
    // An index at or past the end changes nothing.
    virtual uint32_t DeleteEntry(uint32_t index);

    StringTableEntry* EntryAt(uint32_t index) const {
        return static_cast<StringTableEntry*>(m_pEntries->objectAtIndex(index));
    }

    bool m_bExtended = true;
    bool m_b4ByteCDataSize = false;
    Ref<MutableArray> m_pEntries;  // StringTableEntry, never the null marker
    uint16_t m_nExtraData = 0;
};

}  // namespace tsr
