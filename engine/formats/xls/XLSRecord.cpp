/*
 * Moves records, each a two-byte number, a two-byte length and a body, between binary streams and
 * memory. XLSRecord's stream methods stage the whole body in a buffer and leave its meaning to the
 * virtual buffer-style methods, which subclasses can override, with the XLSBody functions as
 * bounds-checked steps through that buffer. XLSDocument passes bodies on as raw bytes, while
 * XLSDocHelper works on headers and on text that runs over several records. Reads advance the
 * stream, so a header has to be consumed before its body, and the body to its end before the next
 * header.
 */
#include "engine/formats/xls/XLSRecord.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

namespace {

// The buffer-style reads go through the one little-endian reader and hand its position back.
template <typename T>
bool ReadAtPosition(const uint8_t* data, uint32_t length, uint32_t& position, bool (LittleEndianReader::*read)(T*),
                    T* value) {
    // The member pointer picks the width to read; a fresh reader starts at the caller's position,
    // which is updated only once the read has succeeded.
    LittleEndianReader reader(data, length, position);
    if (!(reader.*read)(value)) return false;
    position = reader.GetPosition();
    return true;
}
}  // namespace

namespace XLSBody {
// Testing position first keeps the subtraction from wrapping. Adding instead would fail on large
// counts: with length 10, position 8 and count 0xFFFFFFFF, the sum wraps to 7 and would seem to
// fit, while here the count is compared with 2.
bool Fits(uint32_t length, uint32_t position, uint32_t count) {
    return position <= length && count <= length - position;
}
bool ReadByte(const uint8_t* data, uint32_t length, uint32_t& position, uint8_t* value) {
    return ReadAtPosition(data, length, position, &LittleEndianReader::ReadByte, value);
}
bool ReadWord(const uint8_t* data, uint32_t length, uint32_t& position, uint16_t* value) {
    return ReadAtPosition(data, length, position, &LittleEndianReader::ReadWord, value);
}
bool ReadDWord(const uint8_t* data, uint32_t length, uint32_t& position, uint32_t* value) {
    return ReadAtPosition(data, length, position, &LittleEndianReader::ReadDWord, value);
}
bool Skip(uint32_t length, uint32_t& position, uint32_t count) {
    if (!Fits(length, position, count)) return false;
    position += count;
    return true;
}
bool WriteByte(uint8_t* data, uint32_t length, uint32_t& position, uint8_t value) {
    if (!data || !Fits(length, position, 1)) return false;
    data[position++] = value;
    return true;
}
bool WriteWord(uint8_t* data, uint32_t length, uint32_t& position, uint16_t value) {
    // The check for both bytes comes before the store, so a value is written whole or not at all.
    if (!data || !Fits(length, position, 2)) return false;
    LittleEndian::StoreWord(data + position, value);
    position += 2;
    return true;
}
bool WriteDWord(uint8_t* data, uint32_t length, uint32_t& position, uint32_t value) {
    if (!data || !Fits(length, position, 4)) return false;
    LittleEndian::StoreDWord(data + position, value);
    position += 4;
    return true;
}
bool WriteZeros(uint8_t* data, uint32_t length, uint32_t& position, uint32_t count) {
    if (!data || !Fits(length, position, count)) return false;
    for (uint32_t i = 0; i < count; ++i) data[position++] = 0;
    return true;
}
}  // namespace XLSBody

// These defaults describe a record without a body: reading fails, but writing through
// WriteToStream succeeds with no bytes, because a length of 0 returns before WriteToData is
// called.
bool XLSRecord::ReadFromData(const uint8_t*, uint32_t, uint32_t&) { return false; }
uint32_t XLSRecord::GetDataLength() const { return 0; }
bool XLSRecord::WriteToData(uint8_t*, uint32_t, uint32_t&) const { return false; }

bool XLSRecord::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    if (!stream) return false;
    // The length comes from the file: never allocate more than the stream can still deliver.
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    // A zero-length body still gets one byte, so ReadFromData is handed an allocated buffer even
    // when there is nothing to read.
    XLSRecordBody body(static_cast<uint8_t*>(SafeMalloc(length == 0 ? 1 : length)));
    if (length > 0 && !RirizoReruzu::ReadData(stream, body.get(), 0, length, true)) return false;
    // The final position is not looked at: the stream has already moved past the whole body, so a
    // ReadFromData that uses only part of it does not shift the next record.
    uint32_t position = 0;
    return ReadFromData(body.get(), length, position);
}

uint32_t XLSRecord::GetDataLength(XLSRecordReadWriteHelper*) const { return GetDataLength(); }

bool XLSRecord::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    const uint32_t length = GetDataLength();
    if (length == 0) return true;
    if (!stream) return false;
    XLSRecordBody body(static_cast<uint8_t*>(SafeMalloc(length)));
    // Bytes the record leaves unwritten go out as zeros, never as stale memory.
    for (uint32_t i = 0; i < length; ++i) body.get()[i] = 0;
    uint32_t position = 0;
    if (!WriteToData(body.get(), length, position)) return false;
    return RirizoReruzu::WriteData(stream, body.get(), 0, length);
}

bool XLSRecord::ReadFromStreamWithHeader(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream) {
    uint16_t number = 0;
    uint16_t length = 0;
    // The number is read only to get past it. A caller that picks the record class by number has
    // to learn it beforehand, for example with PeekRecordNumber.
    if (!XLSDocHelper::ReadRecordHeader(stream, &number, &length)) return false;
    return ReadFromStream(helper, stream, length);
}

bool XLSRecord::WriteToStreamWithHeader(uint16_t recordNumber, XLSRecordReadWriteHelper* helper,
                                        BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteWord(stream, recordNumber)) return false;
    // The header takes its length from the helper overload, while the base WriteToStream sizes the
    // body with the overload without arguments. A subclass that overrides one must keep both in
    // agreement, or the header will not match the bytes that follow.
    if (!RirizoReruzu::WriteWord(stream, static_cast<uint16_t>(GetDataLength(helper) & 0xFFFF))) return false;
    return WriteToStream(helper, stream);
}

// CreateObject supplies an empty object of the subclass and Copy fills it. A subclass has to
// override both to be cloneable: with the base CreateObject the result is null, and with the base
// Copy the new object keeps its initial values.
Ref<XLSRecord> XLSRecord::Clone() const {
    Ref<XLSRecord> copy = CreateObject();
    if (copy) copy->Copy(this);
    return copy;
}
Ref<XLSRecord> XLSRecord::CreateObject() const { return nullptr; }
void XLSRecord::Copy(const XLSRecord*) {}
bool XLSRecord::Match(const XLSRecord*) const { return true; }

bool XLSDocument::ReadRecord(BaseBinaryInputStream* stream, uint16_t* recordNumber, uint8_t** body, uint16_t* length) {
    if (!recordNumber || !body || !length) return false;
    *length = 0;
    *body = nullptr;
    if (!stream) return false;
    uint16_t number = 0;
    uint16_t size = 0;
    if (!RirizoReruzu::ReadWord(stream, &number, true) || !RirizoReruzu::ReadWord(stream, &size, true)) return false;
    *recordNumber = number;
    // An empty body is a success with a null pointer and length 0, so callers must tell it from
    // failure by the return value. Otherwise the buffer is released to the caller, who then owns
    // it, and only after the read has succeeded.
    if (size == 0) return true;
    if (size > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    XLSRecordBody buffer(static_cast<uint8_t*>(SafeMalloc(size)));
    if (!RirizoReruzu::ReadData(stream, buffer.get(), 0, size, true)) return false;
    *length = size;
    *body = buffer.release();
    return true;
}

bool XLSDocument::WriteRecord(BaseBinaryOutputStream* stream, uint16_t recordNumber, const uint8_t* body,
                              uint16_t length) {
    if (!RirizoReruzu::WriteWord(stream, recordNumber)) return false;
    if (!RirizoReruzu::WriteWord(stream, length)) return false;
    if (length == 0) return true;
    if (!body) return false;
    return RirizoReruzu::WriteData(stream, body, 0, length);
}

bool XLSDocHelper::ReadRecordHeader(BaseBinaryInputStream* stream, uint16_t* recordNumber, uint16_t* length) {
    if (!stream || !recordNumber || !length) return false;
    if (stream->GetBytesRemaining() == 0) return false;
    return RirizoReruzu::ReadWord(stream, recordNumber, false) && RirizoReruzu::ReadWord(stream, length, false);
}

// Reads the number and steps back over its two bytes, so the next header read sees it again. The
// stream must not be null, and callers first check that enough bytes remain.
uint16_t XLSDocHelper::PeekRecordNumber(BaseBinaryInputStream* stream) {
    uint16_t number = 0;
    RirizoReruzu::ReadWord(stream, &number, true);
    stream->Rewind(2);
    return number;
}

// Passes over a run of consecutive records with the given number and stops at the header of the
// first different one, which stays unread. Reaching the end of the stream answers false, even if
// records were skipped on the way.
bool XLSDocHelper::SkipRecords(BaseBinaryInputStream* stream, uint16_t recordNumber) {
    if (!stream) return false;
    for (;;) {
        if (stream->GetBytesRemaining() < 2) return false;
        if (PeekRecordNumber(stream) != recordNumber) return true;
        uint16_t number = 0;
        uint16_t length = 0;
        if (!ReadRecordHeader(stream, &number, &length)) return false;
        const uint32_t before = stream->GetOffset();
        stream->Skip(length);
        // A zero-length record still consumed its header; only a body skip that cannot move is
        // a dead end.
        if (length > 0 && stream->GetOffset() == before) return false;
    }
}

namespace {

// Appends up to missing characters of the given width from the next bytes of a record body of
// bytes bytes, and passes over what the body holds beyond them (an odd byte of a 16-bit piece
// included). Answers the characters taken.
uint32_t ReadPiece(BaseBinaryInputStream* stream, uint32_t bytes, bool wide, uint32_t missing, std::u16string& text) {
    // For 7 bytes of 16-bit text with 2 characters missing, take is min(3, 2) = 2, so 4 bytes are
    // read and the other 3 are skipped. As take never exceeds missing, the caller's subtraction
    // cannot wrap.
    const uint32_t width = wide ? 2 : 1;
    const uint32_t take = std::min(bytes / width, missing);
    std::vector<uint8_t> raw(static_cast<size_t>(take) * width);
    if (!raw.empty()) RirizoReruzu::ReadData(stream, raw.data(), 0, static_cast<uint32_t>(raw.size()), true);
    LittleEndianReader(raw).ReadCharacters(take, wide, &text);
    const uint32_t rest = bytes - take * width;
    if (rest > 0) {
        if (rest > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
        stream->Skip(rest);
    }
    return take;
}

}  // namespace

// The stream must stand at the header of the String record, since the number read there is not
// compared with anything.
Ref<String> XLSDocHelper::ReadXLUnicodeString(BaseBinaryInputStream* stream) {
    uint16_t number = 0;
    uint16_t length = 0;
    if (!ReadRecordHeader(stream, &number, &length)) return nullptr;
    if (length < 3) {
        // Too short for the count and the option byte: an empty text, the body passed over.
        if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
        stream->Skip(length);
        return String::create(std::u16string());
    }
    uint16_t count = 0;
    uint8_t options = 0;
    RirizoReruzu::ReadWord(stream, &count, true);
    if (!RirizoReruzu::ReadByte(stream, &options)) RirizoReruzu::RaiseReadError();
    std::u16string text;
    text.reserve(count);
    uint32_t missing = count;
    // The count and the option byte have used 3 bytes of the body. A length of exactly 3 gives an
    // empty first piece, and all the characters are then looked for in Continue records.
    missing -= ReadPiece(stream, length - 3u, (options & 0x01) != 0, missing, text);
    while (missing > 0) {
        // Four bytes are a full header. The number is peeked rather than read, so that a record of
        // another kind is left for the caller.
        if (stream->GetBytesRemaining() < 4 || PeekRecordNumber(stream) != kXLSRecordContinue) break;
        uint16_t pieceNumber = 0;
        uint16_t pieceLength = 0;
        ReadRecordHeader(stream, &pieceNumber, &pieceLength);
        // An empty Continue record has no option byte to read; its header is already consumed, so
        // the loop still moves forward.
        if (pieceLength == 0) continue;
        uint8_t pieceOptions = 0;
        if (!RirizoReruzu::ReadByte(stream, &pieceOptions)) RirizoReruzu::RaiseReadError();
        missing -= ReadPiece(stream, pieceLength - 1u, (pieceOptions & 0x01) != 0, missing, text);
    }
    return String::create(std::move(text));
}

bool XLSDocHelper::WriteXLUnicodeString(BaseBinaryOutputStream* stream, const String* string) {
    if (!stream) return false;
    const std::u16string empty;
    const std::u16string& units = string ? string->u16() : empty;
    if (units.empty()) return true;
    if (units.size() > 0xFFFF) return false;
    // One unit of 0x100 or above makes the whole text 16 bits wide, so each record written here
    // carries the same option byte.
    const bool wide = std::any_of(units.begin(), units.end(), [](char16_t c) { return c >= 0x100; });
    const uint32_t width = wide ? 2 : 1;
    size_t next = 0;
    bool first = true;
    while (next < units.size()) {
        // A String record carries the count and the option byte, a Continue record only the
        // option byte; either way no body goes past 8,220 bytes and no character is split.
        const uint32_t room = (first ? 8217u : 8219u) / width;
        // For 5,000 wide units, the first room is 8217 / 2 = 4108, giving a body of 3 + 8216 =
        // 8219 bytes; the remaining 892 go into one Continue record of 1 + 1784 = 1785 bytes.
        const uint32_t chunk = static_cast<uint32_t>(std::min<size_t>(room, units.size() - next));
        std::vector<uint8_t> body;
        LittleEndianAppender out(body);
        // The count covers the whole text, not this chunk; the reader relies on it to know how
        // many characters to seek in the Continue records.
        if (first) out.AppendWord(static_cast<uint16_t>(units.size()));
        out.AppendByte(wide ? 0x01 : 0x00);
        out.AppendCharacters(std::u16string_view(units).substr(next, chunk), wide);
        if (!XLSDocument::WriteRecord(stream, first ? kXLSRecordString : kXLSRecordContinue, body.data(),
                                      static_cast<uint16_t>(body.size())))
            return false;
        next += chunk;
        first = false;
    }
    return true;
}


namespace XLSHelper {
namespace {
// BIFF border style -> engine border type; the inverse is searched.
constexpr int32_t kBorderTypes[14] = {0, 1, 11, 3, 2, 12, 13, 4, 10, 6, 9, 5, 7, 8};
}  // namespace

// This switch and the one below are inverses for the four listed codes and must be changed
// together. Unlisted codes become 0, so they do not survive a round trip.
int32_t XLSUnderlineToUnderlineType(uint8_t underline) {
    switch (underline) {
        case 0x01: return 1;
        case 0x02: return 2;
        case 0x21: return 3;
        case 0x22: return 4;
        default: return 0;
    }
}
uint8_t UnderlineTypeToXLSUnderline(int32_t underline) {
    switch (underline) {
        case 1: return 0x01;
        case 2: return 0x02;
        case 3: return 0x21;
        case 4: return 0x22;
        default: return 0x00;
    }
}
// Vertical codes 0 to 4 pass through unchanged and others become 2, whereas horizontal codes run
// from 0 to 7 and fall back to 0.
int32_t XLSVAlignToVAlignType(uint32_t align) { return align <= 4 ? static_cast<int32_t>(align) : 2; }
uint32_t VAlignTypeToXLSVAlign(int32_t align) { return (align >= 0 && align <= 4) ? static_cast<uint32_t>(align) : 2; }
int32_t XLSHAlignToHAlignType(uint32_t align) { return align <= 7 ? static_cast<int32_t>(align) : 0; }
uint32_t HAlignTypeToXLSHAlign(int32_t align) { return (align >= 0 && align <= 7) ? static_cast<uint32_t>(align) : 0; }
int32_t BorderTypeFromBorderStyle(int32_t style) { return (style >= 0 && style <= 13) ? kBorderTypes[style] : 0; }
// Each type from 0 to 13 occurs once in the table, so the search has one answer: type 11 is found
// at style 2, and style 2 maps back to 11. A duplicate entry would make the lower style win.
int32_t BorderStyleFromBorderType(int32_t type) {
    for (int32_t style = 0; style <= 13; ++style)
        if (kBorderTypes[style] == type) return style;
    return 0;
}
}  // namespace XLSHelper

}  // namespace tsr
