#pragma once
// The root of the slide-show records: the 8-byte header, reading a body inside the bytes its
// header claims, writing with the length recomputed from what was written, walking and comparing;
// the record kept as raw bytes; and the reader every record class reads its body through.
//
// Reading is bounded: every recLen is checked against the bytes left in the record that holds it
// and in the stream before anything is read or allocated by it, a child's header is taken only
// when it lies wholly inside its container's body (one at the body's end means no further child,
// never a sibling's header), and nesting is capped. Outside bytes raise "Read Error" naming the
// record, never a crash, a hang or a huge allocation.
//
// A record's body ends where its header says. What the record's own reading leaves inside it is
// kept, as records where it parses and as bytes where it does not, and written back after what
// the record writes: WriteToStream writes the header, WriteBody and then the kept records. So a
// WriteBody never writes them; whoever writes a body by WriteBody alone (a choice child writing
// the record it holds) writes them after it with WriteUnknownRecords, and every GetLength counts
// them through the base's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class PPTBlobRecordBase;
class String;

class RecordHeader : public OfficeBinaryRecordHeaderBase {
public:
    RecordHeader() = default;
    // initWithVerInstanceType: recLen 0.
    RecordHeader(uint8_t version, uint16_t instance, uint16_t type) { Setup(version, instance, type); }
};

class PPTRecordBase : public MSOfficeRecordBase {
public:
    // A presentation is tens of thousands of small records, read and freed together.
    TSR_SMALL_OBJECT_POOLED
    PPTRecordBase(uint8_t recVer, uint16_t recInstance, uint16_t recType);
    ~PPTRecordBase() override;
    PPTRecordBase(const PPTRecordBase&) = delete;
    PPTRecordBase& operator=(const PPTRecordBase&) = delete;

    void SetupHeader(const OfficeBinaryRecordHeaderBase* header) override;
    void SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType) override;
    OfficeBinaryRecordHeaderBase* GetHeader() override { return &rh_; }
    // The header, then the body inside the stream's bytes.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    // 8 and the kept records; a class with a body adds its bytes to the base's.
    uint32_t GetLength() override;
    bool ReadHeader(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    bool WriteHeader(BaseBinaryOutputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream*, Object*) override { return true; }
    // Keeps the rest of the body, from the stream's offset to bodyStart + bodyLength: each header
    // that lies wholly inside with a body that fits becomes a kept record, and the first that
    // does not parse keeps every byte from there on as bytes. The stream ends at the body's end.
    bool SkipToEndOfRecord(BaseBinaryInputStream* stream, Object* context, uint32_t bodyStart,
                           uint32_t bodyLength) override;
    // The kept records' full lengths and the kept bytes.
    uint32_t GetUnknownRecordsLength() override;
    bool WriteUnknownRecords(BaseBinaryOutputStream* stream, Object* context) override;
    void Output(int32_t) override {}

    void Setup(const PPTRecordBase* record);
    virtual uint32_t GetFullLength() { return GetHeaderLength() + GetBodyLength(); }
    virtual uint32_t GetHeaderLength() { return 8; }
    virtual uint32_t GetBodyLength() { return 0; }
    // The recLen stored after writing written body bytes.
    virtual uint32_t CalculateBodyLength(uint32_t written) { return written; }
    void Traverse(OfficeBinaryTraverserBase* traverser);
    virtual void DoTraverse(OfficeBinaryTraverserBase*) {}
    // The headers in all four fields; a class that compares more calls this first.
    virtual bool Match(const PPTRecordBase* other) const;

    // Reads the body of a record whose header is set, at the stream's offset: the body must lie
    // before limit (an offset of the stream) and the stream's end. A body that reads past its
    // length raises; what it leaves is kept (SkipToEndOfRecord). The depth of such reads is capped.
    // A record whose content runs on past the body its header gives (a binary tag's extension)
    // reads all of it here, inside limit.
    virtual bool ReadBodyInside(BaseBinaryInputStream* stream, Object* context, uint64_t limit);
    // Raises "Read Error" naming the record by its header.
    [[noreturn]] static void RaiseMalformed(const OfficeBinaryRecordHeaderBase& header, const char* reason);

    RecordHeader rh_;
    // What the reading left inside the body, in file order: records, then bytes that were none.
    // Absent until something is kept.
    std::unique_ptr<std::vector<Ref<PPTBlobRecordBase>>> m_pUnknownPPTRecords;
    std::unique_ptr<std::vector<uint8_t>> m_pUnknownTrailingBytes;
};

// A record whose body is kept as raw bytes.
class PPTBlobRecordBase : public PPTRecordBase {
public:
    PPTBlobRecordBase(uint8_t recVer, uint16_t recInstance, uint16_t recType);
    ~PPTBlobRecordBase() override;

    // recLen bytes, checked against the stream before they are allocated.
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;
    // The data as UTF-16LE (an odd last byte dropped) and as one character per byte.
    Ref<String> GetDataAsUnicodeString() const;
    Ref<String> GetDataAsString() const;

    uint8_t* data = nullptr;  // owned (SafeMalloc)
    uint32_t m_ulDataLength = 0;
};

// Reads one record's body: the fields through reads checked against the body's end, the children
// in the order a container takes them. Made at the body's start, which ends recLen bytes on.
//
// Children: Peek tests the next child header (read on demand; none when fewer than 8 bytes of the
// body are left) and Take hands it to a child and reads the child's body inside this one. A child
// taken where the body holds no further header fails the read. After a failed step nothing more
// is read: Peek answers false and Take only gives the child the header that was read.
class PPTBodyReader {
public:
    PPTBodyReader(PPTRecordBase* record, BaseBinaryInputStream* stream, Object* context);
    // A body that ends at end, an offset of the stream (the stream's end when that comes first).
    PPTBodyReader(PPTRecordBase* record, BaseBinaryInputStream* stream, Object* context, uint64_t end);
    PPTBodyReader(const PPTBodyReader&) = delete;
    PPTBodyReader& operator=(const PPTBodyReader&) = delete;

    uint32_t GetRemaining() const;
    bool Holds(uint64_t count) const { return count <= GetRemaining(); }
    // Raises naming the record unless count bytes are left in the body.
    void Require(uint64_t count) const;
    uint8_t ReadByte();
    uint16_t ReadWord();
    int16_t ReadShort();
    uint32_t ReadULong();
    int32_t ReadLong();
    void Skip(uint32_t count);
    void ReadBytes(std::vector<uint8_t>& bytes, uint32_t count);
    void ReadCharacters(std::u16string& characters, uint32_t count);

    bool HasChild();
    bool Peek(uint16_t recType);
    bool Peek(uint16_t recType, uint16_t recInstance);
    // The next child header, or none when the body holds no further one (or a step failed).
    const RecordHeader* PeekHeader() { return HasChild() ? &m_header : nullptr; }
    void Take(PPTRecordBase* child);
    // Reads a child whole, header included, by its own ReadFromStream (a record that keeps its
    // header elsewhere); the header must lie inside the body and the child's body too.
    void TakeWhole(MSOfficeRecordBase* child);
    // A step of the record's own failed: nothing more is read and Finish answers false.
    void Fail() { m_bOk = false; }
    bool IsOk() const { return m_bOk; }
    // Gives back a header that was read and not taken; the read's result.
    bool Finish();

    BaseBinaryInputStream* m_pStream;
    Object* m_pContext;

protected:
    bool loadHeader();

    PPTRecordBase* m_pRecord;
    uint64_t m_end;
    RecordHeader m_header;
    bool m_bHeaderRead = false;
    bool m_bOk = true;
};

// One level deeper in a record tree being read, for as long as it lives; deeper than kMaxDepth
// raises. A slide's animation tree is the deepest nesting the format has, a few dozen levels; a
// choice child and the record it holds count as two.
class PPTReadDepthGuard {
public:
    static constexpr uint32_t kMaxDepth = 128;
    explicit PPTReadDepthGuard(const OfficeBinaryRecordHeaderBase& header);
    ~PPTReadDepthGuard();
    PPTReadDepthGuard(const PPTReadDepthGuard&) = delete;
    PPTReadDepthGuard& operator=(const PPTReadDepthGuard&) = delete;
};

// The rest of a body as a stream of its own, for a value whose reading knows no bounds of its own
// (an encryption header): it cannot read past the body. When the window goes, the record's stream
// stands after what the value read, and the body's reader reads on from there.
class PPTBodyWindow {
public:
    explicit PPTBodyWindow(PPTBodyReader& body);
    ~PPTBodyWindow();
    PPTBodyWindow(const PPTBodyWindow&) = delete;
    PPTBodyWindow& operator=(const PPTBodyWindow&) = delete;
    BaseBinaryInputStream* GetStream();
    // The bytes of the window not yet read.
    uint32_t GetRemaining() const;

private:
    PPTBodyReader& m_body;
    uint32_t m_start;
    std::vector<uint8_t> m_bytes;  // a copy of the body, when its stream is not one in memory
    Ref<BaseBinaryInputStream> m_pWindow;
};

// Lengths, writing and comparing of optional children and lists, for the record classes.
inline uint32_t PPTRecordLength(MSOfficeRecordBase* record) { return record ? record->GetLength() : 0; }
template <class T>
uint32_t PPTRecordsLength(const std::vector<Ref<T>>& records) {
    uint32_t total = 0;
    for (const Ref<T>& record : records) total += PPTRecordLength(record.get());
    return total;
}
// Absent children write nothing.
inline bool PPTWriteRecord(MSOfficeRecordBase* record, BaseBinaryOutputStream* stream, Object* context) {
    return !record || record->WriteToStream(stream, context);
}
template <class T>
bool PPTWriteRecords(const std::vector<Ref<T>>& records, BaseBinaryOutputStream* stream, Object* context) {
    for (const Ref<T>& record : records)
        if (!PPTWriteRecord(record.get(), stream, context)) return false;
    return true;
}
inline void PPTTraverseRecord(PPTRecordBase* record, OfficeBinaryTraverserBase* traverser) {
    if (record) record->Traverse(traverser);
}
template <class T>
void PPTTraverseRecords(const std::vector<Ref<T>>& records, OfficeBinaryTraverserBase* traverser) {
    for (const Ref<T>& record : records) PPTTraverseRecord(record.get(), traverser);
}
// Both absent, or both present and matching.
inline bool PPTMatchRecord(const PPTRecordBase* mine, const PPTRecordBase* theirs) {
    if (!mine || !theirs) return !mine && !theirs;
    return mine->Match(theirs);
}
template <class T>
bool PPTMatchRecords(const std::vector<Ref<T>>& mine, const std::vector<Ref<T>>& theirs) {
    if (mine.size() != theirs.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i)
        if (!PPTMatchRecord(mine[i].get(), theirs[i].get())) return false;
    return true;
}
// Lists of values (no header) that have their own GetLength and Match.
template <class T>
uint32_t PPTValuesLength(const std::vector<Ref<T>>& values) {
    uint32_t total = 0;
    for (const Ref<T>& value : values) total += value->GetLength();
    return total;
}
template <class T>
bool PPTWriteValues(const std::vector<Ref<T>>& values, BaseBinaryOutputStream* stream, Object* context) {
    for (const Ref<T>& value : values)
        if (!value->WriteToStream(stream, context)) return false;
    return true;
}
template <class T>
bool PPTMatchValue(const T* mine, const T* theirs) {
    if (!mine || !theirs) return !mine && !theirs;
    return mine->Match(theirs);
}
template <class T>
bool PPTMatchValues(const std::vector<Ref<T>>& mine, const std::vector<Ref<T>>& theirs) {
    if (mine.size() != theirs.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i)
        if (!PPTMatchValue(mine[i].get(), theirs[i].get())) return false;
    return true;
}
// Reads values (runs, entries) to the end of record's body, at the stream's offset, through a
// stream of the body alone: a value that would run past the body raises the read error instead of
// taking the next record's bytes. False, and nothing more read, after a value that fails.
template <class T>
bool PPTReadValuesToBodyEnd(PPTRecordBase* record, std::vector<Ref<T>>& values, BaseBinaryInputStream* stream,
                            Object* context) {
    PPTBodyReader body(record, stream, context);
    values.clear();
    {
        PPTBodyWindow window(body);
        while (window.GetRemaining() > 0) {
            if (!values.emplace_back(make<T>())->ReadFromStream(window.GetStream(), context)) {
                body.Fail();
                break;
            }
        }
    }
    return body.Finish();
}
bool PPTMatchBytes(const uint8_t* mine, uint32_t myLength, const uint8_t* theirs, uint32_t theirLength);
bool PPTWriteZeros(BaseBinaryOutputStream* stream, uint32_t count);
bool PPTWriteBytes(BaseBinaryOutputStream* stream, const std::vector<uint8_t>& bytes);
bool PPTWriteCharacters(BaseBinaryOutputStream* stream, const std::u16string& characters);

}  // namespace tsr
