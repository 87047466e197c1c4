/*
 * Reads, writes, compares and walks a tree of records, each an 8-byte header followed by a body of
 * recLen bytes. Reading checks a header against the record around it, then the base ReadBody notes
 * where the body ends, which is why overrides call it first. Writing measures the body, puts the
 * length in the header and then sends out both. Records without a class of their own are kept as
 * raw bytes. A variable-type record is a wrapper whose header also serves the record inside it. A
 * header or body that does not fit raises an exception.
 */
#include "engine/drawing/officeart/OfficeArtBase.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// One count per thread, so reads running on different threads do not use up each other's depth.
thread_local uint32_t s_officeArtReadDepth = 0;

// A type of 0xF003 and a length of 24 give "OfficeArt record 0xF003 of length 24".
std::string describeOfficeArtHeader(const OfficeBinaryRecordHeaderBase& header) {
    char text[64];
    std::snprintf(text, sizeof text, "OfficeArt record 0x%04X of length %u", unsigned(header.recType),
                  unsigned(header.recLen));
    return text;
}

}  // namespace

OfficeArtBase::~OfficeArtBase() = default;

void OfficeArtBase::RaiseMalformed(const OfficeBinaryRecordHeaderBase& header, const std::string& reason) {
    throw Exception("Read Error", describeOfficeArtHeader(header) + ": " + reason);
}

void OfficeArtBase::SetupHeader(const OfficeBinaryRecordHeaderBase& header) {
    SetupRecordHeader(header.recVer, header.recInstance, header.recType);
    rh.recLen = header.recLen;
}

// The length is left alone; SetupHeader copies it from another header, and SetupHeaderForWrite
// works it out from the body.
void OfficeArtBase::SetupRecordHeader(uint8_t version, uint16_t instance, uint16_t type) {
    rh.recVer = version;
    rh.recType = type;
    SetInstance(instance);
}

void OfficeArtBase::SetInstance(uint16_t instance) {
    rh.recInstance = instance;
    // A wrapper writes its own header in place of the contained record's, so a new instance has to
    // reach the wrapper or it would be lost on writing.
    if (m_pContainer) m_pContainer->SetInstance(instance);
}

// For a record that stands at the top: there is no enclosing record, so the end of the stream's
// data is the limit for its header and body.
bool OfficeArtBase::Read(BaseBinaryInputStream* stream) {
    ReadChildHeader(stream, rh, uint64_t(stream->GetOffset()) + stream->GetBytesRemaining());
    return ReadBody(stream);
}

bool OfficeArtBase::ReadBody(BaseBinaryInputStream* stream) {
    if (rh.recLen > stream->GetBytesRemaining()) RaiseMalformed(rh, "the body runs past the end of the data");
    // RequireBodyBytes measures against this end, so an override must call this version before it
    // asks for bytes. The sum is made in 64 bits so that a large offset and length cannot wrap.
    m_ulReadBodyEnd = uint64_t(stream->GetOffset()) + rh.recLen;
    return true;
}

void OfficeArtBase::ReadChildHeader(BaseBinaryInputStream* stream, OfficeBinaryRecordHeaderBase& header,
                                    uint64_t bodyEnd) {
    const uint64_t at = stream->GetOffset();
    if (at + 8 > bodyEnd) {
        // Nothing has been read yet, so the header is reset and given the few bytes that are left.
        // The message then reports those and not stale values from the caller.
        header = OfficeBinaryRecordHeaderBase();
        header.recLen = uint32_t(bodyEnd > at ? bodyEnd - at : 0);
        RaiseMalformed(header, "a record header runs past the end of the record that holds it");
    }
    header.Read(stream);
    // The check above keeps the subtraction from wrapping. With the enclosing body ending at 100
    // and the header at 80, 12 bytes are left, so a recLen of 13 is refused even if the stream
    // goes on.
    const uint64_t left = std::min<uint64_t>(bodyEnd - (at + 8), stream->GetBytesRemaining());
    if (header.recLen > left) RaiseMalformed(header, "the body runs past the end of the record that holds it");
}

void OfficeArtBase::RequireBodyBytes(BaseBinaryInputStream* stream, uint64_t count, const char* what) const {
    const uint64_t at = stream->GetOffset();
    // Taken as 0 once the stream is at or past the end, because the unsigned subtraction would
    // otherwise wrap to a huge allowance.
    const uint64_t inBody = m_ulReadBodyEnd > at ? m_ulReadBodyEnd - at : 0;
    if (count > inBody || count > stream->GetBytesRemaining())
        RaiseMalformed(rh, std::string(what) + " run past the end of the record");
}

// The child's header must already be filled in, usually by ReadChildHeader. Bytes of the body that
// the child did not read are skipped, so the next sibling starts at the right place; reading too
// far is an error.
bool OfficeArtBase::ReadChildBody(BaseBinaryInputStream* stream, OfficeArtBase* child) {
    const uint64_t end = uint64_t(stream->GetOffset()) + child->rh.recLen;
    if (!child->ReadBody(stream)) return false;
    if (stream->GetOffset() > end) RaiseMalformed(child->rh, "the body read past its length");
    if (stream->GetOffset() < end) stream->SetOffset(end);
    return true;
}

uint8_t* OfficeArtBase::ReadBodyBytes(BaseBinaryInputStream* stream, uint32_t length) {
    if (!length) return nullptr;
    // Tested before the allocation, so a false length in the data cannot ask for more memory than
    // the stream has bytes.
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    // Holds the block while ReadData may throw. On success the caller takes it over and has to
    // free it with std::free; a length of 0 gives null and no block.
    std::unique_ptr<uint8_t, FreeDeleter> bytes(static_cast<uint8_t*>(SafeMalloc(length)));
    RirizoReruzu::ReadData(stream, bytes.get(), 0, length, true);
    return bytes.release();
}

uint8_t* OfficeArtBase::ReadBodyBytes(BaseBinaryInputStream* stream, uint32_t length,
                                      uint8_t (&inlineBody)[kInlineBodyLength]) {
    // Bodies short enough for the owner's inline array need no allocation. The pointer returned
    // may therefore point into the owner, and it has to go to FreeBodyBytes with the same array,
    // not straight to std::free.
    if (!length || length > kInlineBodyLength) return ReadBodyBytes(stream, length);
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    RirizoReruzu::ReadData(stream, inlineBody, 0, length, true);
    return inlineBody;
}

void OfficeArtBase::FreeBodyBytes(uint8_t* bytes, const uint8_t (&inlineBody)[kInlineBodyLength]) {
    // Only a pointer that differs from the inline array came from the heap. Null also gets here,
    // and std::free ignores it.
    if (bytes != inlineBody) std::free(bytes);
}

void OfficeArtBase::SetupHeaderForWrite() { rh.recLen = GetBodyLength(); }

bool OfficeArtBase::Write(BaseBinaryOutputStream* stream) {
    // Only this record's header: each member sets up its own as it is written, so a container
    // measures its subtree once rather than once more for every level above each member.
    SetupHeaderForWrite();
    // The length must be settled before this line, because the header goes out ahead of the body
    // and is not patched afterwards.
    return rh.Write(stream) && WriteBody(stream);
}

bool OfficeArtBase::WriteBody(BaseBinaryOutputStream*) { return true; }

// Keeps what a record's reader left unread up to start + length as unknown records. With the end
// at 130 and the stream at 110, a record with 4 body bytes leads to 122, where one more bare
// header of 8 bytes still fits.
bool OfficeArtBase::SkipToEndOfRecord(BaseBinaryInputStream* stream, uint32_t start, uint32_t length) {
    const uint64_t end = uint64_t(start) + length;
    if (stream->GetOffset() >= end) return true;
    m_pUnknownOARecords.clear();
    // Only a whole header inside the record is looked at: a record that ends its buffer still
    // reads, and the header of whatever follows it is never taken for one of its children.
    while (uint64_t(stream->GetOffset()) + 8 <= end) {
        auto unknown = make<OfficeArtUnknownRecord>();
        ReadChildHeader(stream, unknown->rh, end);
        if (!unknown->ReadBody(stream)) return false;
        m_pUnknownOARecords.push_back(unknown);
    }
    // Fewer than 8 bytes left over cannot be a record; they are dropped.
    if (stream->GetOffset() < end) stream->SetOffset(end);
    return true;
}

uint32_t OfficeArtBase::GetUnknownRecordsLength() const { return GetRecordsLength(ListOf(m_pUnknownOARecords)); }

bool OfficeArtBase::WriteUnknownRecords(BaseBinaryOutputStream* stream) {
    return WriteRecords(stream, ListOf(m_pUnknownOARecords));
}

// Null entries count as 0, just as WriteRecords leaves them out, so the measured length and the
// bytes written agree.
uint32_t OfficeArtBase::GetRecordsLength(const RecordList& records) {
    uint32_t total = 0;
    for (OfficeArtBase* record : records)
        if (record) total += record->GetFullLength();
    return total;
}

bool OfficeArtBase::WriteRecords(BaseBinaryOutputStream* stream, const RecordList& records) {
    for (OfficeArtBase* record : records)
        if (record && !record->Write(stream)) return false;
    return true;
}

void OfficeArtBase::TraverseRecords(OfficeBinaryTraverserBase* traverser, const RecordList& records) {
    for (OfficeArtBase* record : records)
        if (record) record->Traverse(traverser);
}

// Compares by position, so the same records in another order do not match. A null entry in the
// first list accepts whatever stands at that position in the second.
bool OfficeArtBase::MatchRecords(const RecordList& mine, const RecordList& theirs) {
    if (mine.size() != theirs.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i)
        if (mine[i] && !mine[i]->Match(theirs[i])) return false;
    return true;
}

void OfficeArtBase::Traverse(OfficeBinaryTraverserBase* traverser) {
    // Cleared however the visit ends, a throw included: another object later made at this address
    // must not be taken for this record.
    struct ClearVisitedRecord {
        OfficeBinaryTraverserBase* traverser;
        ~ClearVisitedRecord() { traverser->m_pVisitedRecord = nullptr; }
    } clear{traverser};
    traverser->m_pVisitedRecord = this;
    traverser->RecordStart(this);
    DoTraverse(traverser);
    // Set a second time because each child visited by DoTraverse clears the field when its own
    // visit ends, and RecordEnd would otherwise find null.
    traverser->m_pVisitedRecord = this;
    traverser->RecordEnd(this);
}

bool OfficeArtBase::Match(const OfficeArtBase* other) const { return other && rh.Match(&other->rh); }

OfficeArtReadDepthGuard::OfficeArtReadDepthGuard(const OfficeBinaryRecordHeaderBase& header) {
    // Throws before the count goes up. The destructor of a guard whose constructor threw does not
    // run, so the count stays balanced.
    if (s_officeArtReadDepth >= kMaxDepth) OfficeArtBase::RaiseMalformed(header, "records nest more than 64 deep");
    ++s_officeArtReadDepth;
}

OfficeArtReadDepthGuard::~OfficeArtReadDepthGuard() { --s_officeArtReadDepth; }

OfficeArtUnknownRecord::~OfficeArtUnknownRecord() { FreeBodyBytes(m_pData, m_inlineBody); }

bool OfficeArtUnknownRecord::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    FreeBodyBytes(m_pData, m_inlineBody);
    // Cleared before the next read because that read may throw, and the destructor would then free
    // the old block a second time.
    m_pData = nullptr;
    m_ulDataLength = rh.recLen;
    m_pData = ReadBodyBytes(stream, m_ulDataLength, m_inlineBody);
    return true;
}

bool OfficeArtUnknownRecord::WriteBody(BaseBinaryOutputStream* stream) {
    rh.recLen = m_ulDataLength;
    return OfficeArtBase::WriteBody(stream) && RirizoReruzu::WriteData(stream, m_pData, 0, m_ulDataLength);
}

// Here the record given already has a header, and the wrapper takes it over. In ReadBody the
// header goes the other way, from the wrapper to the new record, which is why wrapNew copies none.
// A null record leaves the wrapper's header as it was.
void OfficeArtVariableTypeRecord::SetContainedObject(Ref<OfficeArtBase> record) {
    m_pContainedObject_ = std::move(record);
    if (!m_pContainedObject_) return;
    m_pContainedObject_->m_pContainer = this;
    SetupHeader(m_pContainedObject_->rh);
}

void OfficeArtVariableTypeRecord::wrapNew(Ref<OfficeArtBase> record) {
    m_pContainedObject_ = std::move(record);
    if (m_pContainedObject_) m_pContainedObject_->m_pContainer = this;
}

bool OfficeArtVariableTypeRecord::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    // Lives until the contained body has been read, so wrappers inside that body add to the depth.
    // This bounds the recursion on data that nests without end.
    OfficeArtReadDepthGuard depth(rh);
    SetupContainedObject();
    // A kind the format's classes do not model keeps its bytes, to be written back as read.
    if (!m_pContainedObject_) wrapNew(make<OfficeArtUnknownRecord>());
    // The header has been read from the stream once, into the wrapper. The contained record needs
    // its copy, above all the length, before its own ReadBody checks it against the stream.
    m_pContainedObject_->SetupHeader(rh);
    return m_pContainedObject_->ReadBody(stream);
}

uint32_t OfficeArtVariableTypeRecord::GetBodyLength() const {
    return m_pContainedObject_ ? m_pContainedObject_->GetBodyLength() : 0;
}

void OfficeArtVariableTypeRecord::SetupHeaderForWrite() {
    if (!m_pContainedObject_) return OfficeArtBase::SetupHeaderForWrite();
    // The contained record's body is this one's: it is measured once, for both headers.
    m_pContainedObject_->SetupHeaderForWrite();
    rh.recLen = m_pContainedObject_->rh.recLen;
}

bool OfficeArtVariableTypeRecord::WriteBody(BaseBinaryOutputStream* stream) {
    if (!m_pContainedObject_) return OfficeArtBase::WriteBody(stream);
    // The wrapper's header is already written, so only the body of the contained record follows.
    // Its length is set to the one that was announced.
    m_pContainedObject_->rh.recLen = rh.recLen;
    return m_pContainedObject_->WriteBody(stream);
}

void OfficeArtVariableTypeRecord::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    // The traverser sees the wrapper and the contained record as two visits, one nested in the
    // other.
    if (m_pContainedObject_) m_pContainedObject_->Traverse(traverser);
}

// An empty wrapper matches another wrapper on the header alone, whatever that one contains. A
// filled wrapper needs a contained record on the other side that matches too.
bool OfficeArtVariableTypeRecord::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtVariableTypeRecord*>(other);
    if (!that || !OfficeArtBase::Match(other)) return false;
    if (!m_pContainedObject_) return true;
    return that->m_pContainedObject_ && m_pContainedObject_->Match(that->m_pContainedObject_.get());
}

// Runs during ReadBody, after rh is filled, and chooses by recType alone. Leaving null is a valid
// outcome: ReadBody then puts in an unknown record that keeps the bytes.
void OfficeArtSpgrContainerFileBlock::SetupContainedObject() {
    if (rh.recType == 0xF003) wrapNew(CreateOfficeArtSpgrContainer());
    else if (rh.recType == 0xF004) wrapNew(CreateOfficeArtSpContainer());
    else wrapNew(nullptr);
}

// With null from here, a block of type 0xF003 is kept as raw bytes and its children are not read
// as records.
Ref<OfficeArtSpgrContainer> OfficeArtSpgrContainerFileBlock::CreateOfficeArtSpgrContainer() { return nullptr; }

Ref<OfficeArtSpContainer> OfficeArtSpgrContainerFileBlock::CreateOfficeArtSpContainer() { return nullptr; }

void OfficeArtSolverContainerFileBlock::SetupContainedObject() {
    switch (rh.recType) {
        case 0xF012: wrapNew(make<OfficeArtFConnectorRule>()); break;
        case 0xF014: wrapNew(make<OfficeArtFArcRule>()); break;
        case 0xF017: wrapNew(make<OfficeArtFCalloutRule>()); break;
        // Also drops a record left from an earlier read, so that a body of another type is not
        // read into it.
        default: wrapNew(nullptr); break;
    }
}

void OfficeArtBStoreContainerFileBlock::SetupContainedObject() {
    // 0xF007 is tested first and has a class of its own. The range after it includes both ends and
    // covers 256 types, all read by the one blip class.
    if (rh.recType == 0xF007) wrapNew(OfficeArtFBSE::initWithBlipType(1));
    else if (rh.recType >= 0xF018 && rh.recType <= 0xF117) wrapNew(make<OfficeArtBlip>());
    else wrapNew(nullptr);
}

}  // namespace tsr
