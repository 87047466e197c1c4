#pragma once
// The bases whole families of slide-show records share: the choice child whose record depends on
// what the file holds at its place, the two kinds of string atom, the binary-tag extension, the
// one-value records and element references of the animation timing tree, the animation colour
// operands, and the difference containers with their 24 leading bytes.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/formats/ppt/PPTRecordBase.h"
#include "engine/formats/ppt/records/PPTStructures.h"

namespace tsr {

// A child whose class depends on the record found at its place. Reading hands this record's
// header to the record it chooses; writing takes that record's header back.
class VariableTypePPTRecord : public PPTRecordBase {
public:
    explicit VariableTypePPTRecord(uint8_t recVer = 0, uint16_t recInstance = 0, uint16_t recType = 0);
    ~VariableTypePPTRecord() override;

    // Creates m_pContainedItem_ from rh_; false when nothing fits. A subclass that reads ahead
    // does so through a PPTBodyReader of this record, which keeps it inside the body; the stream
    // goes back to the body's start afterwards.
    virtual bool SetupContainedItem(BaseBinaryInputStream* stream, Object* context);
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t CalculateBodyLength(uint32_t written) override;
    uint32_t GetLength() override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const PPTRecordBase* other) const override;

    Ref<MSOfficeRecordBase> m_pContainedItem_;

protected:
    // Makes record the contained one; true. A choice record's read, length and write each need it
    // as a slide-show record: that is found once here, by its class where that tells.
    template <class Record>
    bool Contain(Ref<Record> record) {
        PPTRecordBase* checked = nullptr;
        if constexpr (std::is_base_of_v<PPTRecordBase, Record>) checked = record.get();
        else checked = dynamic_cast<PPTRecordBase*>(record.get());
        return ContainChecked(Ref<MSOfficeRecordBase>(std::move(record)), checked);
    }
    // The contained item as a slide-show record, null when it is none.
    PPTRecordBase* ContainedPPTRecord() const;

private:
    bool ContainChecked(Ref<MSOfficeRecordBase> record, PPTRecordBase* checked);

    // What Contain last found the contained item to be, held so that its address stays its own
    // while m_pContainedItem_ may be set apart from Contain.
    Ref<MSOfficeRecordBase> m_pCheckedItem_;
    PPTRecordBase* m_pCheckedPPTRecord_ = nullptr;
};

// A string atom whose body is its characters, UTF-16LE, recLen / 2 of them. An odd last byte is
// kept after them.
class UnicodeStringRecordBase : public PPTRecordBase {
public:
    UnicodeStringRecordBase(uint8_t recVer, uint16_t recInstance);
    ~UnicodeStringRecordBase() override;

    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;

    char16_t* m_str = nullptr;  // m_ulChars characters; owned (SafeMalloc)
    uint32_t m_ulChars = 0;
};

// A string atom of the same layout whose count comes from the low 17 bits of recLen, so it holds
// at most 65,535 characters; body bytes beyond them are kept after them.
class PrintableUnicodeStringRecordBase : public PPTRecordBase {
public:
    PrintableUnicodeStringRecordBase(uint8_t recVer, uint16_t recInstance);

    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetBodyLength() override { return m_str.GetLength(); }
    uint32_t GetLength() override;
    // Reads the characters of record's body, whose header is set, into text, as ReadBody does.
    static bool ReadCharacters(PPTRecordBase* record, PrintableUnicodeString& text, BaseBinaryInputStream* stream,
                               Object* context);

    PrintableUnicodeString m_str;
};

// The content of a binary programmable tag of a known name: the tag-name atom, whose header is
// this record's, and the data blob that follows it, read and written as one record. Its members
// are defined with the other binary-tag records (PPTBinaryTags.cpp).
//
// The record runs on past the body its header gives: reading takes the name, the data header and
// the data records, inside the limit of the record that holds the tag, and keeps what the name
// atom holds after the name and what the data holds after the subclass's records; writing puts
// both back where they were and recomputes both lengths.
class BinaryTagExtensionBase : public PPTRecordBase {
public:
    BinaryTagExtensionBase();
    ~BinaryTagExtensionBase() override;

    // The name's characters, (recLen & 0x1FFFF) / 2 of them.
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    // The name, then the data header and ReadSecondBody inside the data.
    bool ReadBodyInside(BaseBinaryInputStream* stream, Object* context, uint64_t limit) override;
    // The data records at the stream's offset, through a reader over the data; the base reads none.
    virtual bool ReadSecondBody(PPTBodyReader& data);
    // 8 + the name + 8 for the data header and what was kept; subclasses add their data records.
    uint32_t GetLength() override;
    // The name atom's recLen: the name and what followed it in the atom.
    uint32_t CalculateBodyLength(uint32_t written) override;
    // The header, then WriteBody, which has set its recLen, and the header again.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    // The name, then the data header, the data records and the header again with its recLen.
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    // What the name atom kept is written inside the body, by WriteFirstBody.
    bool WriteUnknownRecords(BaseBinaryOutputStream*, Object*) override { return true; }
    virtual bool WriteFirstBody(BaseBinaryOutputStream* stream, Object* context);
    virtual bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context);
    // The headers, the names and the data headers in all four fields.
    bool Match(const PPTRecordBase* other) const override;

    PrintableUnicodeString tagName;
    RecordHeader rhData;
    // What the data held after the subclass's records, kept in this record's lists; absent when
    // nothing was left.
    Ref<PPTRecordBase> m_pDataRest;
};

// A one-value record of the animation timing tree: the value type, one byte on disk. Its length
// counts the header, as every record's does.
class TimeRecordBase : public PPTRecordBase {
public:
    explicit TimeRecordBase(int32_t valueType);

    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    int32_t type;
};

// A timing value that is a string: after the type byte, (recLen - 1) / 2 UTF-16LE characters.
class TimeStringBase : public TimeRecordBase {
public:
    TimeStringBase();
    ~TimeStringBase() override;

    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    char16_t* stringValue = nullptr;  // m_ulChars characters; owned (SafeMalloc)
    uint32_t m_ulChars = 0;
};

// An element reference of the timing tree: the element type.
class VisualAtomBase : public PPTRecordBase {
public:
    VisualAtomBase(uint8_t recVer, uint16_t recInstance, uint16_t recType, int32_t elementType);

    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    int32_t type;
};

// A sound or shape target: a body of 20 bytes.
class VisualSoundShapeBase : public VisualAtomBase {
public:
    VisualSoundShapeBase(int32_t elementType, int32_t referenceType);

    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    int32_t refType;
    uint32_t soundIdRef = 0;
    uint32_t data1 = 0;
    int32_t data2 = 0;
};

// An animation colour operand: a bare value without a header, read inside its record's body.
class ColorBase : public Object {
public:
    virtual bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    virtual bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    virtual uint32_t GetLength() { return 4; }

    uint32_t model = 0;
};

// A colour operand whose class depends on what the stream holds.
class VariableTypeColorRecord : public Object {
public:
    ~VariableTypeColorRecord() override;
    // Creates m_pContainedColor; false when no class fits.
    virtual bool SetupContainedColor(BaseBinaryInputStream* stream, Object* context);
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength();

    Ref<ColorBase> m_pContainedColor;
};

// The 24 leading bytes of every difference container: the container's header (whose recLen
// counts everything after it, not only these bytes), the difference atom's header, fIndex, three
// reserved bytes and gmiTag.
class DiffRecordHeaders : public PPTRecordBase {
public:
    DiffRecordHeaders();

    // The header and the 16 bytes after it, which must lie inside the container and the stream;
    // the rest of the container is its own to read.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    // What a read of the whole record takes: parents give back bytes read ahead by it.
    uint32_t GetLength() override { return 24; }
    void Setup(const DiffRecordHeaders* headers);

    RecordHeader rhAtom;
    uint8_t fIndex = 0;
    int32_t gmiTag = 0;
};

// A container of the difference records. Its header is the one held in rhs.
class DiffContainerBase : public MSOfficeRecordBase {
public:
    DiffContainerBase();
    ~DiffContainerBase() override;

    void SetupHeader(const OfficeBinaryRecordHeaderBase* header) override;
    void SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType) override;
    OfficeBinaryRecordHeaderBase* GetHeader() override;
    // The 24 leading bytes through rhs, then ReadBody; the container must lie inside the stream
    // and its reading inside the container.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    // Each container reads its flags word and children; the base reads nothing and fails.
    bool ReadBody(BaseBinaryInputStream*, Object*) override { return false; }
    // The leading bytes, then WriteBody, with recLen counting every byte after the header.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    // What follows the header: the 16 bytes of rhs, WriteBody and the bytes kept unread.
    bool WriteAfterHeader(BaseBinaryOutputStream* stream, Object* context);
    // The 24 leading bytes and the kept bytes; each container adds its flags word and children.
    uint32_t GetLength() override;
    // Hands headers a parent read ahead to rhs.
    void SetupRecordHeaders(const DiffRecordHeaders* headers);

    Ref<DiffRecordHeaders> rhs;
    // The bytes of the body after what the container's reading took, written back after it.
    std::vector<uint8_t> m_unreadBytes;
};

// Reads a difference container's body after its 24 leading bytes: its flags word, then its
// children, which stand inside the body. A child chosen by flag or by gmiTag is known by the 24
// bytes read ahead of it, which go back when no child takes them; a list's elements are read whole
// until their lengths add up to the list's. Finish keeps what the reading left in the body.
class PPTDiffBodyReader : public PPTBodyReader {
public:
    PPTDiffBodyReader(DiffContainerBase* container, BaseBinaryInputStream* stream, Object* context);

    // Whether the 24 bytes ahead name gmiTag.
    bool PeekTag(int32_t gmiTag);
    // The child takes the 24 bytes read ahead and reads the rest of itself; it fails the body when
    // none are left or it runs past the body.
    void TakeDiff(DiffContainerBase* child);
    // The elements of a list whose length is recLen - 8 - the atom's recLen; an element that runs
    // past it, or a length past the body, fails the body.
    template <class T>
    void TakeDiffs(std::vector<Ref<T>>& list) {
        uint64_t left = 0;
        if (!startList(&left)) return;
        while (left) {
            const uint32_t length = elementLength(left);
            if (!length) return;
            list.push_back(make<T>());
            if (!list.back()->ReadFromStream(m_pStream, m_pContext)) {
                Fail();
                return;
            }
            left -= length;
        }
    }
    bool Finish();

private:
    bool readAhead();
    bool startList(uint64_t* length);
    // The full length of the element at the stream's offset, 0 (and the body failed) when it is
    // not wholly inside the left bytes of its list.
    uint32_t elementLength(uint64_t left);

    DiffContainerBase* m_pContainer;
    Ref<DiffRecordHeaders> m_pAhead;
    bool m_bAhead = false;
};

}  // namespace tsr
