/*
 * Reads, writes, measures and compares the record bases that whole families of slide-show records
 * build on. A record's header must be set before its ReadBody runs, since character counts and
 * body ends are worked out from recLen. A choice record creates its contained record, lends it
 * that header and lets it read the same bytes; after writing it takes the header back. Difference
 * containers keep their header in rhs, and PPTDiffBodyReader reads 24 bytes ahead to decide which
 * child comes next. Bytes such a container does not understand are kept and written after its
 * body, so lengths and writes must both count them.
 */
#include "engine/formats/ppt/records/PPTRecordBases.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/formats/ppt/records/PPTBinaryTags.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

namespace {

// count characters from the body into a new buffer, checked against the body first; null for 0.
char16_t* readPPTCharacters(PPTBodyReader& body, uint32_t count) {
    // The product is made in 64 bits, since a count of 0x80000000 would double to 0 in 32. The
    // check comes before the allocation, so a false length cannot ask for more memory than the
    // body holds, and the read below goes to the stream directly.
    body.Require(2 * uint64_t(count));
    if (!count) return nullptr;
    // The pointer owns the buffer until the read is over, so an exception on the way does not leak
    // it. The caller then owns the result and must release it with free.
    std::unique_ptr<char16_t, FreeDeleter> characters(static_cast<char16_t*>(SafeMalloc(2 * size_t(count))));
    RirizoReruzu::ReadTCharArray(body.m_pStream, characters.get(), count, true);
    return characters.release();
}

// An empty string may have a null pointer, so a count of 0 succeeds without touching characters.
bool writePPTCharacters(BaseBinaryOutputStream* stream, const char16_t* characters, uint32_t count) {
    return !count || RirizoReruzu::WriteTCharArray(stream, characters, 0, count);
}

}  // namespace

VariableTypePPTRecord::VariableTypePPTRecord(uint8_t recVer, uint16_t recInstance, uint16_t recType)
    : PPTRecordBase(recVer, recInstance, recType) {}

VariableTypePPTRecord::~VariableTypePPTRecord() = default;

// The base chooses nothing, so ReadBody fails for a subclass that does not override this.
bool VariableTypePPTRecord::SetupContainedItem(BaseBinaryInputStream*, Object*) { return false; }

bool VariableTypePPTRecord::ContainChecked(Ref<MSOfficeRecordBase> record, PPTRecordBase* checked) {
    // A dynamic cast costs more than reading a small atom.
    m_pCheckedPPTRecord_ = checked;
    // This copy must come before the move below, which empties record. Both members then hold the
    // same object, and that is how ContainedPPTRecord knows the cached pointer still applies.
    m_pCheckedItem_ = record;
    m_pContainedItem_ = std::move(record);
    return true;
}

PPTRecordBase* VariableTypePPTRecord::ContainedPPTRecord() const {
    // The cached answer holds only while the item is the one Contain stored. An item assigned to
    // m_pContainedItem_ directly differs from it and is cast instead; with nothing contained yet,
    // both are null and so is the result.
    if (m_pContainedItem_ == m_pCheckedItem_) return m_pCheckedPPTRecord_;
    return dynamic_cast<PPTRecordBase*>(m_pContainedItem_.get());
}

// Works in a fixed order: choose the record, give it this header, return to the start of the body,
// and only then read. The end is a 64-bit sum, so a large recLen cannot wrap round to a small
// offset.
bool VariableTypePPTRecord::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    const uint32_t start = stream->GetOffset();
    const uint64_t end = uint64_t(start) + rh_.recLen;
    if (!SetupContainedItem(stream, context) || !m_pContainedItem_) return false;
    // The contained record takes its own counts from recLen, so it needs the header before its
    // body is read.
    m_pContainedItem_->SetupHeader(&rh_);
    // Choosing may have read ahead, and the contained record must see the body from its first
    // byte.
    stream->SetOffset(start);
    // A slide-show record is held to the end of this body. Items of other families get no limit
    // and read by their own rules.
    if (PPTRecordBase* contained = ContainedPPTRecord()) return contained->ReadBodyInside(stream, context, end);
    return m_pContainedItem_->ReadBody(stream, context);
}

bool VariableTypePPTRecord::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    if (!m_pContainedItem_) return false;
    PPTRecordBase* contained = ContainedPPTRecord();
    // The records the contained one kept without understanding them follow its body, and are
    // skipped once the body has failed.
    const bool written = m_pContainedItem_->WriteBody(stream, context) &&
                         (!contained || contained->WriteUnknownRecords(stream, context));
    // Writing may have changed the contained record's header, so it is copied back here, even
    // after a failed write.
    if (const OfficeBinaryRecordHeaderBase* header = m_pContainedItem_->GetHeader()) rh_.Setup(*header);
    return written;
}

// The length in the header need not equal the bytes written, so the contained record is asked
// first. Only items that are neither slide-show records nor unknown tags use the written count as
// it is.
uint32_t VariableTypePPTRecord::CalculateBodyLength(uint32_t written) {
    if (PPTRecordBase* contained = ContainedPPTRecord()) return contained->CalculateBodyLength(written);
    // A binary tag of no known name stands here with its name atom's header, which counts the
    // name alone, not the data written after it.
    if (auto* tag = dynamic_cast<UnknownBinaryTag*>(m_pContainedItem_.get())) return tag->CalculateBodyLength(written);
    return written;
}

// This record and the contained one share a single header on disk. The contained length stands for
// both, and adding the header here would count it twice.
uint32_t VariableTypePPTRecord::GetLength() {
    return m_pContainedItem_ ? m_pContainedItem_->GetLength() + GetUnknownRecordsLength() : 0;
}

void VariableTypePPTRecord::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    PPTTraverseRecord(ContainedPPTRecord(), traverser);
}

// The headers must agree first. Two empty choices match, an empty and a filled one do not, and two
// items that are not slide-show records match by these headers alone, without a look at their
// contents.
bool VariableTypePPTRecord::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const VariableTypePPTRecord*>(other);
    if (!that || !PPTRecordBase::Match(other)) return false;
    if (!m_pContainedItem_ || !that->m_pContainedItem_) return !m_pContainedItem_ && !that->m_pContainedItem_;
    const PPTRecordBase* mine = ContainedPPTRecord();
    const PPTRecordBase* theirs = that->ContainedPPTRecord();
    if (mine && theirs) return mine->Match(theirs);
    return !mine && !theirs;
}

UnicodeStringRecordBase::UnicodeStringRecordBase(uint8_t recVer, uint16_t recInstance)
    : PPTRecordBase(recVer, recInstance, 0x0FBA) {}

UnicodeStringRecordBase::~UnicodeStringRecordBase() { std::free(m_str); }

bool UnicodeStringRecordBase::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // A recLen of 5 gives 2 characters and leaves one byte over.
    char16_t* characters = readPPTCharacters(body, rh_.recLen / 2);
    // The old text is released only after the new one is complete, so the record keeps its former
    // text if the read throws.
    std::free(m_str);
    m_str = characters;
    m_ulChars = rh_.recLen / 2;
    return true;
}

bool UnicodeStringRecordBase::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    return writePPTCharacters(stream, m_str, m_ulChars);
}

uint32_t UnicodeStringRecordBase::GetLength() { return PPTRecordBase::GetLength() + 2 * m_ulChars; }

bool UnicodeStringRecordBase::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const UnicodeStringRecordBase*>(other);
    // With a count of 0 the pointers may be null, so memcmp is not reached.
    return that && PPTRecordBase::Match(other) && m_ulChars == that->m_ulChars &&
           (!m_ulChars || std::memcmp(m_str, that->m_str, 2 * size_t(m_ulChars)) == 0);
}

PrintableUnicodeStringRecordBase::PrintableUnicodeStringRecordBase(uint8_t recVer, uint16_t recInstance)
    : PPTRecordBase(recVer, recInstance, 0x0FBA) {}

bool PrintableUnicodeStringRecordBase::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return ReadCharacters(this, m_str, stream, context);
}

bool PrintableUnicodeStringRecordBase::ReadCharacters(PPTRecordBase* record, PrintableUnicodeString& text,
                                                      BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(record, stream, context);
    // The mask leaves at most 0x1FFFF, and half of that is 65,535, so the cast to uint16_t below
    // loses nothing. A recLen of 0x20004, for example, is cut to 4 and gives 2 characters.
    const uint32_t count = (record->rh_.recLen & 0x1FFFF) / 2;
    body.Require(2 * count);
    return text.ReadFromStream(stream, uint16_t(count));
}

bool PrintableUnicodeStringRecordBase::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    return m_str.WriteToStream(stream);
}

uint32_t PrintableUnicodeStringRecordBase::GetLength() { return PPTRecordBase::GetLength() + GetBodyLength(); }

TimeRecordBase::TimeRecordBase(int32_t valueType) : PPTRecordBase(0, 0, 0xF142), type(valueType) {}

bool TimeRecordBase::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    type = body.ReadByte();
    return true;
}

bool TimeRecordBase::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    // Only the low byte reaches the disk: a type of 0x103 would be written as 3 and read back as
    // 3.
    return RirizoReruzu::WriteByte(stream, uint8_t(type));
}

uint32_t TimeRecordBase::GetLength() { return PPTRecordBase::GetLength() + 1; }

TimeStringBase::TimeStringBase() : TimeRecordBase(3) {}

TimeStringBase::~TimeStringBase() { std::free(stringValue); }

bool TimeStringBase::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The base class takes the type byte through a reader of its own on the same stream, so the
    // characters start where it stopped.
    if (!TimeRecordBase::ReadBody(stream, context)) return false;
    // The 1 is the type byte: a recLen of 9 gives (9 - 1) / 2 = 4 characters.
    const uint32_t count = (rh_.recLen - 1) / 2;
    char16_t* characters = readPPTCharacters(body, count);
    std::free(stringValue);
    stringValue = characters;
    m_ulChars = count;
    return true;
}

bool TimeStringBase::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return TimeRecordBase::WriteBody(stream, context) && writePPTCharacters(stream, stringValue, m_ulChars);
}

uint32_t TimeStringBase::GetLength() { return TimeRecordBase::GetLength() + 2 * m_ulChars; }

VisualAtomBase::VisualAtomBase(uint8_t recVer, uint16_t recInstance, uint16_t recType, int32_t elementType)
    : PPTRecordBase(recVer, recInstance, recType), type(elementType) {}

bool VisualAtomBase::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    type = body.ReadLong();
    return true;
}

bool VisualAtomBase::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    return RirizoReruzu::WriteLong(stream, type);
}

uint32_t VisualAtomBase::GetLength() { return PPTRecordBase::GetLength() + 4; }

VisualSoundShapeBase::VisualSoundShapeBase(int32_t elementType, int32_t referenceType)
    : VisualAtomBase(0, 0, 0x2AFB, elementType), refType(referenceType) {}

bool VisualSoundShapeBase::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The base class moves the stream past the 4-byte element type, and the fields below go on
    // from there in the order WriteBody uses.
    if (!VisualAtomBase::ReadBody(stream, context)) return false;
    refType = body.ReadLong();
    soundIdRef = body.ReadULong();
    data1 = body.ReadULong();
    data2 = body.ReadLong();
    return true;
}

bool VisualSoundShapeBase::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return VisualAtomBase::WriteBody(stream, context) && RirizoReruzu::WriteLong(stream, refType) &&
           RirizoReruzu::WriteULong(stream, soundIdRef) && RirizoReruzu::WriteULong(stream, data1) &&
           RirizoReruzu::WriteLong(stream, data2);
}

// The base counts the header and the type; the four fields here add 4 bytes each, which makes the
// body 4 + 16 = 20.
uint32_t VisualSoundShapeBase::GetLength() { return VisualAtomBase::GetLength() + 16; }

bool ColorBase::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    model = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool ColorBase::WriteToStream(BaseBinaryOutputStream* stream, Object*) {
    return RirizoReruzu::WriteULong(stream, model);
}

VariableTypeColorRecord::~VariableTypeColorRecord() = default;

bool VariableTypeColorRecord::SetupContainedColor(BaseBinaryInputStream*, Object*) { return false; }

// Unlike a choice record's ReadBody, this does not move the stream back after choosing. A
// SetupContainedColor that looks ahead must restore the offset itself if the colour is to read the
// same bytes.
bool VariableTypeColorRecord::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return SetupContainedColor(stream, context) && m_pContainedColor &&
           m_pContainedColor->ReadFromStream(stream, context);
}

bool VariableTypeColorRecord::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return m_pContainedColor && m_pContainedColor->WriteToStream(stream, context);
}

uint32_t VariableTypeColorRecord::GetLength() { return m_pContainedColor ? m_pContainedColor->GetLength() : 0; }

// A new diff atom's header says the 12 bytes the atom holds: a list's length is counted from it, so
// that a new container reads back as written.
DiffRecordHeaders::DiffRecordHeaders() : PPTRecordBase(0xF, 0, 0x2EED) { rhAtom.recLen = 12; }

bool DiffRecordHeaders::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return ReadHeader(stream, context) && ReadBody(stream, context);
}

bool DiffRecordHeaders::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The 16 bytes are 8 for the atom's header, 1 for fIndex, 3 reserved and 4 for gmiTag. They
    // are claimed together because rhAtom reads from the stream directly.
    body.Require(16);
    rhAtom.Read(stream);
    fIndex = body.ReadByte();
    body.Skip(3);
    gmiTag = body.ReadLong();
    return true;
}

bool DiffRecordHeaders::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    // The reserved bytes were not kept by the read, so zeros are written for them.
    return rhAtom.Write(stream) && RirizoReruzu::WriteByte(stream, fIndex) && PPTWriteZeros(stream, 3) &&
           RirizoReruzu::WriteLong(stream, gmiTag);
}

// Copies the container's header and the 16 bytes after it. Null leaves the present values as they
// are.
void DiffRecordHeaders::Setup(const DiffRecordHeaders* headers) {
    if (!headers) return;
    PPTRecordBase::Setup(headers);
    rhAtom.Setup(headers->rhAtom);
    fIndex = headers->fIndex;
    gmiTag = headers->gmiTag;
}

// rhs is used without a null check by the header, length and write methods, so it must stay set
// for the container's whole life.
DiffContainerBase::DiffContainerBase() : rhs(make<DiffRecordHeaders>()) {}

DiffContainerBase::~DiffContainerBase() = default;

void DiffContainerBase::SetupHeader(const OfficeBinaryRecordHeaderBase* header) { rhs->SetupHeader(header); }

void DiffContainerBase::SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType) {
    rhs->SetupRecordHeader(recVer, recInstance, recType);
}

// The pointer leads into rhs and is good only as long as that object is held.
OfficeBinaryRecordHeaderBase* DiffContainerBase::GetHeader() { return &rhs->rh_; }

bool DiffContainerBase::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    if (!rhs->ReadHeader(stream, context)) return false;
    const uint64_t end = uint64_t(stream->GetOffset()) + rhs->rh_.recLen;
    // A body longer than the data is refused before any of it is read.
    if (rhs->rh_.recLen > stream->GetBytesRemaining())
        PPTRecordBase::RaiseMalformed(rhs->rh_, "the body runs past the end of the data");
    // Containers hold containers, so each level is counted while its body is read.
    PPTReadDepthGuard guard(rhs->rh_);
    // rhs must take its 16 bytes first: a PPTDiffBodyReader made in ReadBody works out the end of
    // the body from a stream standing just behind them.
    if (!rhs->ReadBody(stream, context) || !ReadBody(stream, context)) return false;
    if (stream->GetOffset() > end) PPTRecordBase::RaiseMalformed(rhs->rh_, "the body was read past its length");
    return true;
}

// The length is known only after the body, so the header is written twice: once to hold its place,
// and again with the real recLen. If WriteBody writes 4 bytes and nothing was kept, recLen becomes
// 16 + 4 = 20.
bool DiffContainerBase::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    const uint32_t start = stream->GetPosition();
    if (!rhs->WriteHeader(stream, context)) return false;
    const uint32_t bodyStart = stream->GetPosition();
    const bool written = WriteAfterHeader(stream, context);
    const uint32_t end = stream->GetPosition();
    rhs->rh_.recLen = end - bodyStart;
    if (!written) return false;
    // The last step returns to the end, so that whatever is written next follows this container
    // and does not overwrite it.
    return stream->SetPosition(start) && rhs->WriteHeader(stream, context) && stream->SetPosition(end);
}

bool DiffContainerBase::WriteAfterHeader(BaseBinaryOutputStream* stream, Object* context) {
    return rhs->WriteBody(stream, context) && WriteBody(stream, context) &&
           (m_unreadBytes.empty() ||
            RirizoReruzu::WriteData(stream, m_unreadBytes.data(), 0, uint32_t(m_unreadBytes.size())));
}

uint32_t DiffContainerBase::GetLength() { return rhs->GetLength() + uint32_t(m_unreadBytes.size()); }

void DiffContainerBase::SetupRecordHeaders(const DiffRecordHeaders* headers) { rhs->Setup(headers); }

namespace {

// The body of a difference container whose 24 leading bytes were just read ends recLen bytes
// after its header, 16 bytes back; a recLen too small for those 16 leaves no body.
uint64_t diffBodyEnd(const DiffContainerBase* container, BaseBinaryInputStream* stream) {
    const uint64_t recLen = container->rhs->rh_.recLen;
    // With a header at offset 100 and a recLen of 40, the body ends at 148. The stream stands at
    // 124 after the 24 bytes, and 124 - 16 + 40 gives that end.
    return recLen < 16 ? stream->GetOffset() : uint64_t(stream->GetOffset()) - 16 + recLen;
}

}  // namespace

PPTDiffBodyReader::PPTDiffBodyReader(DiffContainerBase* container, BaseBinaryInputStream* stream, Object* context)
    : PPTBodyReader(container->rhs.get(), stream, context, diffBodyEnd(container, stream)), m_pContainer(container) {}

// Repeated calls keep the same 24 bytes until a child takes them, so several tags can be tried in
// turn.
bool PPTDiffBodyReader::readAhead() {
    if (m_bAhead) return true;
    // Too few bytes are not an error here, because an optional child may be absent. TakeDiff turns
    // the same answer into a failure.
    if (!IsOk() || GetRemaining() < 24) return false;
    m_pAhead = make<DiffRecordHeaders>();
    m_pAhead->rh_.Read(m_pStream);
    m_pAhead->rhAtom.Read(m_pStream);
    m_pAhead->fIndex = ReadByte();
    Skip(3);
    m_pAhead->gmiTag = ReadLong();
    m_bAhead = true;
    return true;
}

bool PPTDiffBodyReader::PeekTag(int32_t gmiTag) { return readAhead() && m_pAhead->gmiTag == gmiTag; }

void PPTDiffBodyReader::TakeDiff(DiffContainerBase* child) {
    if (!IsOk()) {
        // The body has already failed, so nothing more is read, but the child still gets the
        // headers that were found for it.
        if (m_bAhead) child->SetupRecordHeaders(m_pAhead.get());
        return;
    }
    if (!readAhead()) {
        Fail();  // a child the flags call for is missing
        return;
    }
    child->SetupRecordHeaders(m_pAhead.get());
    // The bytes now belong to the child; the next peek reads the 24 that follow it.
    m_bAhead = false;
    const uint32_t recLen = child->rhs->rh_.recLen;
    // The stream stands 16 bytes into the child's body, so its end is the offset - 16 + recLen. At
    // offset 224 with a recLen of 40 that is 248, which fails if this body ends at 240.
    if (recLen < 16 || uint64_t(m_pStream->GetOffset()) - 16 + recLen > m_end) {
        Fail();
        return;
    }
    PPTReadDepthGuard guard(child->rhs->rh_);
    // The child's header and leading bytes are already taken, so its ReadBody is called and not
    // ReadFromStream, which would read them again.
    if (!child->ReadBody(m_pStream, m_pContext)) Fail();
}

bool PPTDiffBodyReader::startList(uint64_t* length) {
    const DiffRecordHeaders* headers = m_pContainer->rhs.get();
    // Signed 64-bit arithmetic turns lengths that do not fit into a negative number instead of a
    // huge one. A recLen of 60 with an atom of 12 leaves 60 - 8 - 12 = 40 bytes for the elements.
    const int64_t children = int64_t(headers->rh_.recLen) - 8 - int64_t(headers->rhAtom.recLen);
    if (!IsOk() || children < 0 || uint64_t(children) > GetRemaining()) {
        Fail();
        return false;
    }
    *length = uint64_t(children);
    return true;
}

uint32_t PPTDiffBodyReader::elementLength(uint64_t left) {
    if (left < 8) {
        Fail();
        return 0;
    }
    const uint32_t at = m_pStream->GetOffset();
    RecordHeader header;
    header.Read(m_pStream);
    // The element reads its own header, so the stream goes back after this look at the length.
    m_pStream->SetOffset(at);
    // Comparing with left - 8 keeps the result within left, so the subtraction in TakeDiffs cannot
    // go below zero. With 20 bytes left, a recLen of 12 gives 20 and ends the list, while 13
    // fails.
    if (header.recLen > left - 8) {
        Fail();
        return 0;
    }
    return 8 + header.recLen;
}

bool PPTDiffBodyReader::Finish() {
    if (m_bAhead) {
        // Headers that no child took are still part of the body. Going back 24 bytes lets them be
        // kept with the rest below.
        m_pStream->SetOffset(m_pStream->GetOffset() - 24);
        m_bAhead = false;
    }
    if (!IsOk()) return false;
    // What is left is stored in the container, where WriteAfterHeader writes it after the body and
    // GetLength counts it.
    ReadBytes(m_pContainer->m_unreadBytes, GetRemaining());
    return true;
}

}  // namespace tsr
