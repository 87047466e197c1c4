#pragma once
// The bases whole families of slide-show records share: the choice child whose record depends on
// what the file holds at its place, the two kinds of string atom, the binary-tag extension, the
// one-value records and element references of the animation timing tree, the animation colour
// operands, and the difference containers with their 24 leading bytes.
#include <cstdint>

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
    // Makes record the contained one; true.
    bool Contain(Ref<MSOfficeRecordBase> record);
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

    PrintableUnicodeString m_str;
};

// The content of a binary programmable tag of a known name: the tag-name atom, whose header is
// this record's, and the data blob that follows it.
class BinaryTagExtensionBase : public PPTRecordBase {
public:
    BinaryTagExtensionBase();

    PrintableUnicodeString tagName;
    RecordHeader rhData;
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
    uint32_t GetLength() override;
    // Hands headers a parent read ahead to rhs.
    void SetupRecordHeaders(const DiffRecordHeaders* headers);

    Ref<DiffRecordHeaders> rhs;
};

}  // namespace tsr
