#pragma once
// Property tables: fixed-size entries (an id with a 32-bit value) followed by the variable-size
// data of the complex entries, the array structure of the geometry properties and the colour
// value of the colour properties.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/drawing/officeart/OfficeArtBase.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/String.h"

namespace tsr {

class OfficeArtFOPTEOPID {
public:
    OfficeArtFOPTEOPID() = default;
    OfficeArtFOPTEOPID(uint16_t id, bool bid, bool complex)
        : opid(uint16_t(id & 0x3FFF)), fBid(bid), fComplex(complex) {}
    void SetFromWord(uint16_t word);
    uint16_t GetWord() const { return uint16_t((opid & 0x3FFF) | (fBid ? 0x4000 : 0) | (fComplex ? 0x8000 : 0)); }
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 2; }
    bool Match(const OfficeArtFOPTEOPID* other) const;

    uint16_t opid = 0;  // 14 bits
    bool fBid = false;
    bool fComplex = false;
};

// A value rather than an object of its own: a drawing has several property tables per shape and a
// handful of entries in each, kept in their table's OfficeArtFOPTEList.
class OfficeArtFOPTE {
public:
    OfficeArtFOPTE() = default;
    // The raw id word is split like a read one.
    OfficeArtFOPTE(uint16_t idWord, uint32_t value);
    static OfficeArtFOPTE initWithProperty(uint16_t opid, bool fBid, bool fComplex, uint32_t value);
    // An entry whose complex data are the text's UTF-16 units and a terminating zero.
    static OfficeArtFOPTE initWithText(uint16_t opid, const String* text);

    static uint32_t GetHeaderLength() { return 6; }
    uint32_t GetFullLength() const { return 6 + (m_psText ? op : 0); }
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    bool WriteComplexData(BaseBinaryOutputStream* stream) const;
    void Traverse(OfficeBinaryTraverserBase*) {}
    bool Match(const OfficeArtFOPTE* other) const;

    // The entry's complex data when it has them whole; null otherwise.
    const uint8_t* GetComplexData() const;
    // The bytes the entry's complex data take in the table's area.
    uint32_t GetComplexLength() const { return op + m_uiUncountedHeader; }
    // Whether the property's complex data are an element array with a 6-byte header.
    static bool IsArrayProperty(uint16_t opid);

    OfficeArtFOPTEOPID opid;
    uint32_t op = 0;
    Ref<Data> m_pData_;  // the buffer the complex data lie in (shared with the table's area)
    uint32_t m_uiDataOffset = 0;
    bool m_bOwnsData = false;
    Ref<String> m_psText;
    // 6 for an array whose value counts only its elements, not its header, as some writers store
    // it: its data then run 6 bytes past the value, and the next entry's data start after them.
    uint32_t m_uiUncountedHeader = 0;
};

// A table's entries in one block. They are handed out as pointers (indexing and iterating give
// OfficeArtFOPTE*), which stay valid until an entry is added to or removed from the table.
class OfficeArtFOPTEList {
public:
    template <class Entry>
    class Iterator {
    public:
        explicit Iterator(Entry* at) : m_at(at) {}
        Entry* operator*() const { return m_at; }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        Entry* m_at;
    };

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    OfficeArtFOPTE* operator[](size_t index) { return &m_entries[index]; }
    const OfficeArtFOPTE* operator[](size_t index) const { return &m_entries[index]; }
    Iterator<OfficeArtFOPTE> begin() { return Iterator<OfficeArtFOPTE>(m_entries.data()); }
    Iterator<OfficeArtFOPTE> end() { return Iterator<OfficeArtFOPTE>(m_entries.data() + m_entries.size()); }
    Iterator<const OfficeArtFOPTE> begin() const { return Iterator<const OfficeArtFOPTE>(m_entries.data()); }
    Iterator<const OfficeArtFOPTE> end() const {
        return Iterator<const OfficeArtFOPTE>(m_entries.data() + m_entries.size());
    }
    void push_back(OfficeArtFOPTE entry) { m_entries.push_back(std::move(entry)); }
    OfficeArtFOPTE* emplace_back(uint16_t idWord, uint32_t value) { return &m_entries.emplace_back(idWord, value); }
    OfficeArtFOPTE* insert(size_t index, OfficeArtFOPTE entry) {
        return &*m_entries.insert(m_entries.begin() + ptrdiff_t(index), std::move(entry));
    }
    void erase(size_t index) { m_entries.erase(m_entries.begin() + ptrdiff_t(index)); }
    void clear() { m_entries.clear(); }
    void reserve(size_t count) { m_entries.reserve(count); }

private:
    std::vector<OfficeArtFOPTE> m_entries;
};

class OfficeArtPropertyBase : public OfficeArtBase {
public:
    static constexpr OfficeArtRecordKind kRecordKind = OfficeArtRecordKind::kPropertyTable;
    OfficeArtPropertyBase() : OfficeArtBase(kRecordKind) {}
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase* other) const override;

    OfficeArtFOPTE* AddProperty(uint16_t opid, bool fBid, bool fComplex, uint32_t value);
    // Inserted before the first entry with a larger id; *index is its position and *complexOffset
    // where its complex data go in the area.
    OfficeArtFOPTE* DoAddProperty(uint16_t opid, bool fBid, bool fComplex, uint32_t value, uint32_t* index,
                                  uint32_t* complexOffset);
    OfficeArtFOPTE* AddPropertyWithComplexData(uint16_t opid, const uint8_t* bytes, uint32_t length);
    OfficeArtFOPTE* GetProperty(uint16_t opid) const;
    OfficeArtFOPTE* GetOrCreateProperty(uint16_t opid, uint32_t value) {
        return GetOrCreatePropertyEx(opid, false, false, value);
    }
    // An existing entry keeps its value; callers set op of the answer themselves.
    OfficeArtFOPTE* GetOrCreatePropertyEx(uint16_t opid, bool fBid, bool fComplex, uint32_t value);
    void SetPropertyWithComplexData(uint16_t opid, const uint8_t* bytes, uint32_t length);
    void DeleteProperty(uint16_t opid);

    uint32_t GetComplexDataLength() const { return m_pComplexData ? uint32_t(m_pComplexData->length()) : 0; }
    const uint8_t* GetComplexData() const { return m_pComplexData ? m_pComplexData->bytes() : nullptr; }

    OfficeArtFOPTEList fopt;
    // Immutable: an edit makes a new area, so entries that point into the old one stay valid.
    Ref<Data> m_pComplexData;
};

class OfficeArtFOPT : public OfficeArtPropertyBase {
public:
    OfficeArtFOPT() { SetupRecordHeader(3, 0, 0xF00B); }
};
class OfficeArtSecondaryFOPT : public OfficeArtPropertyBase {};
class OfficeArtTertiaryFOPT : public OfficeArtPropertyBase {};

class IMsoArray : public Object {
public:
    // Reads at *offset within the first length bytes; false, nothing read, when the fields or
    // elements would pass that length.
    bool ReadFromByteArray(const uint8_t* bytes, uint32_t length, uint32_t* offset);
    // The caller's buffer holds GetLength() bytes from *offset.
    bool WriteToByteArray(uint8_t* bytes, uint32_t* offset) const;
    uint32_t GetElementSize() const { return cbElem == 0xFFF0 ? 4 : cbElem; }
    uint32_t GetDataLength() const { return uint32_t(nElems) * GetElementSize(); }
    uint32_t GetLength() const { return 6 + GetDataLength(); }
    Ref<IMsoArray> copy() const;

    uint16_t nElems = 0;
    uint16_t nElemsAlloc = 0;
    uint16_t cbElem = 0;
    std::vector<uint8_t> data;
};

class OfficeArtCOLORREF : public Object {
public:
    void SetupFromOp(uint32_t value);
    uint32_t GetOp() const;
    bool Ignore() const { return m_bIgnore; }
    void ReadFromFOPTE(const OfficeArtFOPTE* entry) { SetupFromOp(entry ? entry->op : 0); }
    void WriteToFOPTE(OfficeArtFOPTE* entry) const {
        if (entry) entry->op = GetOp();
    }

    uint8_t red = 0, green = 0, blue = 0;
    bool fPaletteIndex = false, fPaletteRGB = false, fSystemRGB = false, fSchemeIndex = false, fSysIndex = false;

private:
    bool m_bIgnore = false;
};

}  // namespace tsr
