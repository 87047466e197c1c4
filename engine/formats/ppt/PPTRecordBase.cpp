/*
 * Reads, keeps and writes back the records of a slide-show binary stream, each an 8-byte header
 * followed by a body. A read loads the header, checks the body's length against the data and the
 * enclosing record, then lets the virtual ReadBody consume what it knows. Whatever it leaves is
 * stored as raw blobs and trailing bytes, which a write emits after the known body. PPTBodyReader
 * serves ReadBody with bounded field reads and a one-header lookahead for children, whose bodies
 * come back through the same length checks. Malformed lengths throw, while other failures travel
 * up as false.
 */
#include "engine/formats/ppt/PPTRecordBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

// Counted per thread, so records being read on one thread do not use up another's nesting
// allowance.
thread_local uint32_t s_pptReadDepth = 0;

uint64_t pptStreamEnd(BaseBinaryInputStream* stream) {
    return uint64_t(stream->GetOffset()) + stream->GetBytesRemaining();
}

}  // namespace

void PPTRecordBase::RaiseMalformed(const OfficeBinaryRecordHeaderBase& header, const char* reason) {
    char text[96];
    // Only the short prefix goes through the fixed buffer; the reason is appended to a
    // std::string, so its length is not limited by the 96 bytes.
    std::snprintf(text, sizeof text, "slide-show record 0x%04X of length %u: ", unsigned(header.recType),
                  unsigned(header.recLen));
    throw Exception("Read Error", std::string(text) + reason);
}

PPTRecordBase::PPTRecordBase(uint8_t recVer, uint16_t recInstance, uint16_t recType)
    : rh_(recVer, recInstance, recType) {}

PPTRecordBase::~PPTRecordBase() = default;

void PPTRecordBase::SetupHeader(const OfficeBinaryRecordHeaderBase* header) {
    if (header) rh_.Setup(*header);
}

void PPTRecordBase::SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType) {
    rh_.Setup(recVer, recInstance, recType);
}

void PPTRecordBase::Setup(const PPTRecordBase* record) {
    if (record) rh_.Setup(record->rh_);
}

bool PPTRecordBase::ReadHeader(BaseBinaryInputStream* stream, Object*) { return rh_.Read(stream); }

// Entry point for a record with no enclosing one: its limit is simply the end of the stream.
// Children read by PPTBodyReader::Take get their parent's end instead.
bool PPTRecordBase::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return ReadHeader(stream, context) && ReadBodyInside(stream, context, pptStreamEnd(stream));
}

// The check comes before the increment because a throwing constructor never runs its destructor;
// counting first would leave the depth one too high for the rest of the thread.
PPTReadDepthGuard::PPTReadDepthGuard(const OfficeBinaryRecordHeaderBase& header) {
    if (s_pptReadDepth >= kMaxDepth) PPTRecordBase::RaiseMalformed(header, "records nest too deep");
    ++s_pptReadDepth;
}

PPTReadDepthGuard::~PPTReadDepthGuard() { --s_pptReadDepth; }

// Expects the header already in rh_ and the stream at the first body byte. On success the stream
// stands exactly at the end of the body, however little ReadBody consumed.
bool PPTRecordBase::ReadBodyInside(BaseBinaryInputStream* stream, Object* context, uint64_t limit) {
    const uint64_t start = stream->GetOffset();
    // The sum is 64-bit so that a huge length cannot wrap: offset 16 plus 0xFFFFFFFF would become
    // 15 in 32 bits and pass both checks below.
    const uint64_t end = start + rh_.recLen;
    if (end > pptStreamEnd(stream)) RaiseMalformed(rh_, "the body runs past the end of the data");
    if (end > limit) RaiseMalformed(rh_, "the body runs past the end of the record that holds it");
    PPTReadDepthGuard guard(rh_);
    if (!ReadBody(stream, context)) return false;
    const uint64_t at = stream->GetOffset();
    if (at > end) RaiseMalformed(rh_, "the body was read past its length");
    if (at < end) return SkipToEndOfRecord(stream, context, uint32_t(start), rh_.recLen);
    return true;
}

// Keeps what ReadBody left over, so that it survives a rewrite. Say the body ends at 130 and
// reading stopped at 110: a header there with length 4 is kept as a blob up to 122. A header at
// 122 claiming 5 bytes has none left, so the stream goes back to 122 and the last 8 bytes are kept
// raw.
bool PPTRecordBase::SkipToEndOfRecord(BaseBinaryInputStream* stream, Object* context, uint32_t bodyStart,
                                      uint32_t bodyLength) {
    const uint64_t end = std::min<uint64_t>(uint64_t(bodyStart) + bodyLength, pptStreamEnd(stream));
    RecordHeader header;
    while (uint64_t(stream->GetOffset()) + 8 <= end) {
        header.Read(stream);
        // The loop condition guarantees that the offset is still at or before end after the
        // header, so this unsigned subtraction cannot wrap.
        if (header.recLen > end - stream->GetOffset()) {
            stream->SetOffset(stream->GetOffset() - 8);
            break;
        }
        auto kept = make<PPTBlobRecordBase>(header.recVer, header.recInstance, header.recType);
        kept->SetupHeader(&header);
        if (!kept->ReadBody(stream, context)) return false;
        if (!m_pUnknownPPTRecords) m_pUnknownPPTRecords = std::make_unique<std::vector<Ref<PPTBlobRecordBase>>>();
        m_pUnknownPPTRecords->push_back(std::move(kept));
    }
    const uint64_t at = stream->GetOffset();
    if (at < end) {
        auto bytes = std::make_unique<std::vector<uint8_t>>(size_t(end - at));
        RirizoReruzu::ReadData(stream, bytes->data(), 0, uint32_t(end - at), true);
        m_pUnknownTrailingBytes = std::move(bytes);
    }
    return true;
}

uint32_t PPTRecordBase::GetUnknownRecordsLength() {
    uint32_t total = 0;
    if (m_pUnknownPPTRecords) total += PPTRecordsLength(*m_pUnknownPPTRecords);
    if (m_pUnknownTrailingBytes) total += uint32_t(m_pUnknownTrailingBytes->size());
    return total;
}

// Records go before the trailing bytes, the order in which SkipToEndOfRecord met them.
bool PPTRecordBase::WriteUnknownRecords(BaseBinaryOutputStream* stream, Object* context) {
    if (m_pUnknownPPTRecords && !PPTWriteRecords(*m_pUnknownPPTRecords, stream, context)) return false;
    if (m_pUnknownTrailingBytes && !m_pUnknownTrailingBytes->empty())
        return RirizoReruzu::WriteData(stream, m_pUnknownTrailingBytes->data(), 0,
                                       uint32_t(m_pUnknownTrailingBytes->size()));
    return true;
}

// Counts the header and the kept unknown data only; a type with a body of its own adds that, as
// PPTBlobRecordBase does.
uint32_t PPTRecordBase::GetLength() { return GetHeaderLength() + GetUnknownRecordsLength(); }

bool PPTRecordBase::WriteHeader(BaseBinaryOutputStream* stream, Object*) { return rh_.Write(stream); }

// The body length is known only after writing, so the header is written twice. With a start of 40,
// an 8-byte header and an end of 60, CalculateBodyLength receives 12; the header at 40 is then
// rewritten and the position returned to 60. The stream must therefore allow seeking back.
bool PPTRecordBase::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    const uint32_t start = stream->GetPosition();
    const bool headerWritten = WriteHeader(stream, context);
    const uint32_t bodyStart = stream->GetPosition();
    const bool bodyWritten = headerWritten && WriteBody(stream, context) && WriteUnknownRecords(stream, context);
    const uint32_t end = stream->GetPosition();
    rh_.recLen = CalculateBodyLength(end - bodyStart);
    if (!bodyWritten) return false;
    return stream->SetPosition(start) && WriteHeader(stream, context) && stream->SetPosition(end);
}

void PPTRecordBase::Traverse(OfficeBinaryTraverserBase* traverser) {
    traverser->RecordStart(this);
    DoTraverse(traverser);
    traverser->RecordEnd(this);
}

// Compares headers only; types holding data extend it with their contents.
bool PPTRecordBase::Match(const PPTRecordBase* other) const { return other && rh_.Match(&other->rh_); }

PPTBlobRecordBase::PPTBlobRecordBase(uint8_t recVer, uint16_t recInstance, uint16_t recType)
    : PPTRecordBase(recVer, recInstance, recType) {}

PPTBlobRecordBase::~PPTBlobRecordBase() { std::free(data); }

// The old buffer is released first, so one object can be read repeatedly. An empty body leaves
// data null, which is why the other methods test the length before touching it.
bool PPTBlobRecordBase::ReadBody(BaseBinaryInputStream* stream, Object*) {
    if (rh_.recLen > stream->GetBytesRemaining()) RaiseMalformed(rh_, "the body runs past the end of the data");
    std::free(data);
    data = nullptr;
    m_ulDataLength = rh_.recLen;
    if (m_ulDataLength) {
        data = static_cast<uint8_t*>(SafeMalloc(m_ulDataLength));
        RirizoReruzu::ReadData(stream, data, 0, m_ulDataLength, true);
    }
    return true;
}

bool PPTBlobRecordBase::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    return !m_ulDataLength || RirizoReruzu::WriteData(stream, data, 0, m_ulDataLength);
}

uint32_t PPTBlobRecordBase::GetLength() { return PPTRecordBase::GetLength() + m_ulDataLength; }

bool PPTBlobRecordBase::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const PPTBlobRecordBase*>(other);
    return that && PPTRecordBase::Match(other) && m_ulDataLength == that->m_ulDataLength &&
           (!m_ulDataLength || std::memcmp(data, that->data, m_ulDataLength) == 0);
}

// Joins byte pairs with the low byte first: 0x41 0x00 gives U+0041. An odd last byte is dropped,
// so 5 bytes give 2 characters.
Ref<String> PPTBlobRecordBase::GetDataAsUnicodeString() const {
    std::u16string text(m_ulDataLength / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    return String::create(std::move(text));
}

// Widens each byte to one character of the same value, with no code page applied.
Ref<String> PPTBlobRecordBase::GetDataAsString() const {
    std::u16string text(m_ulDataLength, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data[i]);
    return String::create(std::move(text));
}

// Must be built while the stream is at the start of the body, since the end is worked out from the
// current offset plus recLen.
PPTBodyReader::PPTBodyReader(PPTRecordBase* record, BaseBinaryInputStream* stream, Object* context)
    : m_pStream(stream),
      m_pContext(context),
      m_pRecord(record),
      m_end(std::min<uint64_t>(uint64_t(stream->GetOffset()) + record->rh_.recLen, pptStreamEnd(stream))) {}

PPTBodyReader::PPTBodyReader(PPTRecordBase* record, BaseBinaryInputStream* stream, Object* context, uint64_t end)
    : m_pStream(stream), m_pContext(context), m_pRecord(record), m_end(std::min(end, pptStreamEnd(stream))) {}

// Gives 0 once the stream is past the end, where a plain subtraction would wrap to a huge count.
uint32_t PPTBodyReader::GetRemaining() const {
    const uint64_t at = m_pStream->GetOffset();
    return at < m_end ? uint32_t(m_end - at) : 0;
}

void PPTBodyReader::Require(uint64_t count) const {
    if (count > GetRemaining()) PPTRecordBase::RaiseMalformed(m_pRecord->rh_, "a field runs past the end of the body");
}

uint8_t PPTBodyReader::ReadByte() {
    Require(1);
    return RirizoReruzu::ReadByteX(m_pStream);
}

uint16_t PPTBodyReader::ReadWord() {
    Require(2);
    return RirizoReruzu::ReadWordX(m_pStream);
}

int16_t PPTBodyReader::ReadShort() {
    Require(2);
    return RirizoReruzu::ReadShortX(m_pStream);
}

uint32_t PPTBodyReader::ReadULong() {
    Require(4);
    return RirizoReruzu::ReadULongX(m_pStream);
}

int32_t PPTBodyReader::ReadLong() {
    Require(4);
    return RirizoReruzu::ReadLongX(m_pStream);
}

void PPTBodyReader::Skip(uint32_t count) {
    Require(count);
    m_pStream->SetOffset(uint64_t(m_pStream->GetOffset()) + count);
}

void PPTBodyReader::ReadBytes(std::vector<uint8_t>& bytes, uint32_t count) {
    Require(count);
    bytes.resize(count);
    if (count) RirizoReruzu::ReadData(m_pStream, bytes.data(), 0, count, true);
}

void PPTBodyReader::ReadCharacters(std::u16string& characters, uint32_t count) {
    // Two bytes per character, multiplied in 64 bits: a count of 0x80000000 would otherwise double
    // to 0 and pass.
    Require(2 * uint64_t(count));
    characters.resize(count);
    if (count) RirizoReruzu::ReadTCharArray(m_pStream, characters.data(), count, true);
}

// Loads the next child's header at most once. While it is pending the stream is already at that
// child's body, so plain field reads belong before the first lookahead. With fewer than 8 bytes
// left nothing is consumed.
bool PPTBodyReader::loadHeader() {
    if (m_bHeaderRead) return true;
    if (GetRemaining() < 8) return false;
    m_header.Read(m_pStream);
    m_bHeaderRead = true;
    return true;
}

bool PPTBodyReader::HasChild() { return m_bOk && loadHeader(); }

bool PPTBodyReader::Peek(uint16_t recType) { return HasChild() && m_header.recType == recType; }

bool PPTBodyReader::Peek(uint16_t recType, uint16_t recInstance) {
    return Peek(recType) && m_header.recInstance == recInstance;
}

// Failure is sticky: after one failed child later calls read nothing, so a body can take its
// children in sequence and test the result once through Finish.
void PPTBodyReader::Take(PPTRecordBase* child) {
    if (!m_bOk) {
        if (m_bHeaderRead) child->SetupHeader(&m_header);
        return;
    }
    if (!loadHeader()) {
        m_bOk = false;  // a child the record cannot do without is missing
        return;
    }
    child->SetupHeader(&m_header);
    m_bHeaderRead = false;
    if (!child->ReadBodyInside(m_pStream, m_pContext, m_end)) m_bOk = false;
}

// For a child that reads its own header. The header is read here just to check the length, then
// the stream is put back. With 20 bytes remaining, a recLen above 12 is refused.
void PPTBodyReader::TakeWhole(MSOfficeRecordBase* child) {
    if (!m_bOk) return;
    if (m_bHeaderRead) {  // a header peeked at: the child reads it again
        m_pStream->SetOffset(m_pStream->GetOffset() - 8);
        m_bHeaderRead = false;
    }
    if (GetRemaining() < 8) {
        m_bOk = false;
        return;
    }
    const uint32_t at = m_pStream->GetOffset();
    RecordHeader header;
    header.Read(m_pStream);
    m_pStream->SetOffset(at);
    if (header.recLen > GetRemaining() - 8) {
        m_bOk = false;
        return;
    }
    if (!child->ReadFromStream(m_pStream, m_pContext)) m_bOk = false;
}

// Un-reads a header that was peeked at but not taken, so that SkipToEndOfRecord finds that record
// whole and keeps it.
bool PPTBodyReader::Finish() {
    if (m_bOk && m_bHeaderRead) {
        m_pStream->SetOffset(m_pStream->GetOffset() - 8);
        m_bHeaderRead = false;
    }
    return m_bOk;
}

PPTBodyWindow::PPTBodyWindow(PPTBodyReader& body) : m_body(body), m_start(body.m_pStream->GetOffset()) {
    const uint32_t length = body.GetRemaining();
    // A body in memory (a document stream always is) is read where it lies; another stream's is
    // copied out first. A run list is read through a window, and a deck has thousands.
    if (auto* memory = dynamic_cast<MemoryInputStream*>(body.m_pStream); memory && length) {
        uint32_t windowLength = 0;
        const uint8_t* bytes = memory->GetWindowBytes(&windowLength);
        // The window must cover the whole body, as m_start is used as an index into it; otherwise
        // the copy below is used.
        if (bytes && uint64_t(m_start) + length <= windowLength) {
            m_pWindow = make<MemoryInputStream>(bytes + m_start, length);
            return;
        }
    }
    m_bytes.resize(length);
    if (length) RirizoReruzu::ReadData(body.m_pStream, m_bytes.data(), 0, length, true);
    m_pWindow = make<MemoryInputStream>(m_bytes.data(), length);
}

// Moves the outer stream on by just what was read from the window, even if the whole body was
// copied out. Its position is settled only once the window is destroyed.
PPTBodyWindow::~PPTBodyWindow() { m_body.m_pStream->SetOffset(uint64_t(m_start) + m_pWindow->GetOffset()); }

BaseBinaryInputStream* PPTBodyWindow::GetStream() { return m_pWindow.get(); }

uint32_t PPTBodyWindow::GetRemaining() const { return m_pWindow->GetBytesRemaining(); }

// Equal zero lengths match without memcmp, so null pointers are allowed for empty data.
bool PPTMatchBytes(const uint8_t* mine, uint32_t myLength, const uint8_t* theirs, uint32_t theirLength) {
    return myLength == theirLength && (!myLength || std::memcmp(mine, theirs, myLength) == 0);
}

bool PPTWriteBytes(BaseBinaryOutputStream* stream, const std::vector<uint8_t>& bytes) {
    return bytes.empty() || RirizoReruzu::WriteData(stream, bytes.data(), 0, uint32_t(bytes.size()));
}

bool PPTWriteCharacters(BaseBinaryOutputStream* stream, const std::u16string& characters) {
    return characters.empty() ||
           RirizoReruzu::WriteTCharArray(stream, characters.data(), 0, uint32_t(characters.size()));
}

// Writes in chunks of up to 16 bytes: 40 goes out as 16, 16 and 8.
bool PPTWriteZeros(BaseBinaryOutputStream* stream, uint32_t count) {
    static const uint8_t zeros[16] = {};
    while (count) {
        const uint32_t now = std::min<uint32_t>(count, sizeof zeros);
        if (!RirizoReruzu::WriteData(stream, zeros, 0, now)) return false;
        count -= now;
    }
    return true;
}

}  // namespace tsr
