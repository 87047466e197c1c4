#pragma once
// The base of every OfficeArt record: reading, writing with recomputed lengths, comparing and
// visiting; the record that keeps an unrecognised record's bytes; and the records whose class is
// chosen by the type read (variable-type records and the three kinds of file block).
//
// Every length and count read from a file is checked against the bytes left in the record that
// holds it and in the stream before anything is allocated or skipped by it, and group nesting is
// capped: outside bytes make a read fail with a "Read Error" that names the record, never a crash,
// a hang or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class OfficeArtBase;
class OfficeArtUnknownRecord;

// Children and members of the containers, in write order, absent ones null. A container makes
// the list for every measure, write and visit, several times per shape in a write: the first
// entries (a shape's ten members, a group's shapes) lie in the list itself, not on the heap.
class OfficeArtRecordList {
public:
    static constexpr size_t kInline = 12;
    OfficeArtRecordList() = default;
    OfficeArtRecordList(std::initializer_list<OfficeArtBase*> records) {
        for (OfficeArtBase* record : records) push_back(record);
    }
    void push_back(OfficeArtBase* record) {
        if (m_more.empty() && m_size < kInline) {
            m_inline[m_size++] = record;
            return;
        }
        if (m_more.empty()) m_more.assign(m_inline, m_inline + m_size);
        m_more.push_back(record);
        ++m_size;
    }
    size_t size() const { return m_size; }
    OfficeArtBase* const* begin() const { return m_more.empty() ? m_inline : m_more.data(); }
    OfficeArtBase* const* end() const { return begin() + m_size; }
    OfficeArtBase* operator[](size_t index) const { return begin()[index]; }

private:
    OfficeArtBase* m_inline[kInline] = {};
    std::vector<OfficeArtBase*> m_more;  // all of them, once they outgrow the inline entries
    size_t m_size = 0;
};

// The classes the traversers look for among the records they visit, told without a check of the
// class tree (a traversal asks it of every record): each is set by that class's constructor, so
// subclasses answer as their base.
enum class OfficeArtRecordKind : uint8_t { kOther, kPropertyTable, kShapeContainer, kGroupContainer };

class OfficeArtBase : public Object {
public:
    // A drawing is tens of thousands of small records, read and freed together.
    TSR_SMALL_OBJECT_POOLED
    OfficeArtBase() = default;
    explicit OfficeArtBase(OfficeArtRecordKind kind) : m_recordKind(kind) {}
    OfficeArtRecordKind GetRecordKind() const { return m_recordKind; }
    ~OfficeArtBase() override;

    void SetupHeader(const OfficeBinaryRecordHeaderBase& header);
    void SetupRecordHeader(uint8_t version, uint16_t instance, uint16_t type);
    // A wrapped record hands the instance on to its wrapper, whose header is the one written.
    void SetInstance(uint16_t instance);
    uint16_t GetInstance() const { return rh.recInstance; }

    bool Read(BaseBinaryInputStream* stream);
    virtual bool ReadBody(BaseBinaryInputStream* stream);
    static uint32_t GetHeaderLength() { return 8; }
    uint32_t GetFullLength() const { return 8 + GetBodyLength(); }
    virtual uint32_t GetBodyLength() const { return 0; }
    virtual void SetupHeaderForWrite();
    virtual bool Write(BaseBinaryOutputStream* stream);
    virtual bool WriteBody(BaseBinaryOutputStream* stream);
    // Keeps the rest of a record, from the stream's offset to start + length, as unknown records;
    // afterwards the stream stands at the first byte after the record.
    bool SkipToEndOfRecord(BaseBinaryInputStream* stream, uint32_t start, uint32_t length);
    uint32_t GetUnknownRecordsLength() const;
    bool WriteUnknownRecords(BaseBinaryOutputStream* stream);
    void Traverse(OfficeBinaryTraverserBase* traverser);
    virtual void DoTraverse(OfficeBinaryTraverserBase*) {}
    virtual bool Match(const OfficeArtBase* other) const;

    // Reads the header of a child whose record body ends at bodyEnd (an offset of the stream):
    // the header and the child's body must lie before that end and the stream's.
    static void ReadChildHeader(BaseBinaryInputStream* stream, OfficeBinaryRecordHeaderBase& header, uint64_t bodyEnd);
    // Raises the stream read error when fewer than count bytes are left before the body's end or
    // the stream's; the guard of every read sized by the file.
    void RequireBodyBytes(BaseBinaryInputStream* stream, uint64_t count, const char* what) const;
    // Reads a child whose header is set up; a child that reads less than its recLen is left at its
    // end, so that its siblings are read where they start.
    static bool ReadChildBody(BaseBinaryInputStream* stream, OfficeArtBase* child);
    using RecordList = OfficeArtRecordList;
    template <class T>
    static RecordList ListOf(const std::vector<Ref<T>>& records) {
        RecordList list;
        for (const auto& record : records) list.push_back(record.get());
        return list;
    }
    static uint32_t GetRecordsLength(const RecordList& records);
    static bool WriteRecords(BaseBinaryOutputStream* stream, const RecordList& records);
    static void TraverseRecords(OfficeBinaryTraverserBase* traverser, const RecordList& records);
    // Lists of one length whose records this side has match the other side's at the same place.
    static bool MatchRecords(const RecordList& mine, const RecordList& theirs);
    // A new buffer (SafeMalloc) with the next length bytes of the stream; null for 0.
    static uint8_t* ReadBodyBytes(BaseBinaryInputStream* stream, uint32_t length);
    // The same, but a body that fits goes into the record's own inline buffer: a drawing has a
    // client anchor per shape, and a buffer each made the C allocator's lists long. Released by
    // FreeBodyBytes with the same inline buffer.
    static constexpr uint32_t kInlineBodyLength = 8;
    static uint8_t* ReadBodyBytes(BaseBinaryInputStream* stream, uint32_t length,
                                  uint8_t (&inlineBody)[kInlineBodyLength]);
    static void FreeBodyBytes(uint8_t* bytes, const uint8_t (&inlineBody)[kInlineBodyLength]);
    [[noreturn]] static void RaiseMalformed(const OfficeBinaryRecordHeaderBase& header, const std::string& reason);

    OfficeArtRecordHeader rh;
    std::vector<Ref<OfficeArtUnknownRecord>> m_pUnknownOARecords;  // in read order
    OfficeArtBase* m_pContainer = nullptr;  // the variable-type record that wraps this one; not owned

protected:
    // Where the body being read ends: set by ReadBody from the stream offset and recLen.
    uint64_t m_ulReadBodyEnd = 0;

private:
    OfficeArtRecordKind m_recordKind = OfficeArtRecordKind::kOther;
};

// The record as a T (a class with a kRecordKind) when it is one; null otherwise.
template <class T>
T* OfficeArtRecordCast(OfficeArtBase* record) {
    return record && record->GetRecordKind() == T::kRecordKind ? static_cast<T*>(record) : nullptr;
}

// One level deeper in a tree being read, for as long as it lives; deeper than kMaxDepth fails the read.
class OfficeArtReadDepthGuard {
public:
    static constexpr uint32_t kMaxDepth = 64;
    explicit OfficeArtReadDepthGuard(const OfficeBinaryRecordHeaderBase& header);
    ~OfficeArtReadDepthGuard();
    OfficeArtReadDepthGuard(const OfficeArtReadDepthGuard&) = delete;
    OfficeArtReadDepthGuard& operator=(const OfficeArtReadDepthGuard&) = delete;
};

class OfficeArtUnknownRecord : public OfficeArtBase {
public:
    ~OfficeArtUnknownRecord() override;
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return m_ulDataLength; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;

    uint8_t* m_pData = nullptr;  // owned, or m_inlineBody
    uint32_t m_ulDataLength = 0;

private:
    uint8_t m_inlineBody[kInlineBodyLength];
};

class OfficeArtVariableTypeRecord : public OfficeArtBase {
public:
    void SetContainedObject(Ref<OfficeArtBase> record);
    // Chooses the wrapped class from recType; nothing here, the file blocks choose. A type no
    // class is chosen for is read as an unknown record and written back as read.
    virtual void SetupContainedObject() {}
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase* other) const override;

    Ref<OfficeArtBase> m_pContainedObject_;

protected:
    void wrapNew(Ref<OfficeArtBase> record);
};

class OfficeArtSpgrContainer;

// A child of a group: a group container (0xF003) or a shape container (0xF004), of the classes
// the format's subclass makes.
class OfficeArtSpgrContainerFileBlock : public OfficeArtVariableTypeRecord {
public:
    void SetupContainedObject() override;
    virtual Ref<OfficeArtSpgrContainer> CreateOfficeArtSpgrContainer();
    virtual Ref<OfficeArtSpContainer> CreateOfficeArtSpContainer();
};

// A rule of a solver container: connector, arc or callout rule.
class OfficeArtSolverContainerFileBlock : public OfficeArtVariableTypeRecord {
public:
    void SetupContainedObject() override;
};

// An entry of the blip store: a blip-store entry or a picture record.
class OfficeArtBStoreContainerFileBlock : public OfficeArtVariableTypeRecord {
public:
    void SetupContainedObject() override;
};

// Types that exist only by name.
class OfficeArtBStoreDelay : public OfficeArtBase {};
class MSOSHADETYPE : public OfficeArtBase {};
class MSOSHADECOLOR : public OfficeArtBase {};
class IMsoInkData : public OfficeArtBase {};
class MSOPATHINFO : public OfficeArtBase {};
class MSOPATHESCAPEINFO : public OfficeArtBase {};
class ADJH : public OfficeArtBase {};
class SG : public OfficeArtBase {};
class TABLEFLAGS : public OfficeArtBase {};
class IHlink : public OfficeArtBase {};

}  // namespace tsr
