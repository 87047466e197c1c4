/*
 * Reads, writes and compares the small fixed structures and the counted strings that lie inside
 * presentation records. Each fixed structure moves its fields one by one in file order, so its
 * reading and writing must stay mirror images; they have no header or length of their own, and a
 * field out of step would shift whatever follows. Most fixed reads report true without a check of
 * their own, while writes stop at the first field that fails. The strings own a heap buffer and a
 * character count; the count, not the zero bytes added after the text, decides what is written and
 * compared.
 */
#include "engine/formats/ppt/records/PPTStructures.h"

#include <cstdlib>
#include <cstring>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/String.h"

namespace tsr {

bool ColorStruct::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    red = RirizoReruzu::ReadByteX(stream);
    green = RirizoReruzu::ReadByteX(stream);
    blue = RirizoReruzu::ReadByteX(stream);
    // The fourth byte is read only to move the stream past it. Its value is dropped, the writing
    // puts 0 in its place, and the comparison does not know of it.
    RirizoReruzu::ReadByteX(stream);
    return true;
}

bool ColorStruct::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteByte(stream, red) && RirizoReruzu::WriteByte(stream, green) &&
           RirizoReruzu::WriteByte(stream, blue) && RirizoReruzu::WriteByte(stream, 0);
}

bool ColorStruct::Match(const ColorStruct* other) const {
    return other && red == other->red && green == other->green && blue == other->blue;
}

bool ColorIndexStruct::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    red = RirizoReruzu::ReadByteX(stream);
    green = RirizoReruzu::ReadByteX(stream);
    blue = RirizoReruzu::ReadByteX(stream);
    // Laid out like the plain colour, but here the fourth byte is kept, written back and compared.
    index = RirizoReruzu::ReadByteX(stream);
    return true;
}

bool ColorIndexStruct::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteByte(stream, red) && RirizoReruzu::WriteByte(stream, green) &&
           RirizoReruzu::WriteByte(stream, blue) && RirizoReruzu::WriteByte(stream, index);
}

bool ColorIndexStruct::Match(const ColorIndexStruct* other) const {
    return other && red == other->red && green == other->green && blue == other->blue && index == other->index;
}

// Three words and no filler after them, unlike the byte colours, which take four bytes.
bool WideColorStruct::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    red = RirizoReruzu::ReadWordX(stream);
    green = RirizoReruzu::ReadWordX(stream);
    blue = RirizoReruzu::ReadWordX(stream);
    return true;
}

bool WideColorStruct::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteWord(stream, red) && RirizoReruzu::WriteWord(stream, green) &&
           RirizoReruzu::WriteWord(stream, blue);
}

bool DateTimeStruct::ReadFromStream(BaseBinaryInputStream* stream, Object*) { return datetime.ReadFromStream(stream); }

bool DateTimeStruct::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return datetime.WriteToStream(stream);
}

bool PointStruct::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    x = RirizoReruzu::ReadLongX(stream);
    y = RirizoReruzu::ReadLongX(stream);
    return true;
}

bool PointStruct::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteLong(stream, x) && RirizoReruzu::WriteLong(stream, y);
}

bool PointStruct::Match(const PointStruct* other) const { return other && x == other->x && y == other->y; }

bool TextRange::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    begin = RirizoReruzu::ReadLongX(stream);
    end = RirizoReruzu::ReadLongX(stream);
    return true;
}

bool TextRange::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteLong(stream, begin) && RirizoReruzu::WriteLong(stream, end);
}

bool TextRange::Match(const TextRange* other) const { return other && begin == other->begin && end == other->end; }

bool SlideFlags::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    // Only the three lowest bits are kept. A word of 0x000D sets the objects and background flags,
    // leaves the scheme flag clear, and is written back as 0x0005, because bit 3 has no field.
    const uint16_t flags = RirizoReruzu::ReadWordX(stream);
    fMasterObjects = (flags & 0x1) != 0;
    fMasterScheme = (flags & 0x2) != 0;
    fMasterBackground = (flags & 0x4) != 0;
    return true;
}

bool SlideFlags::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    // Each flag is 0 or 1 after the cast, so the shifts put it back on the bit it was read from:
    // objects and background alone give 1 | 0 | 4 = 5.
    return RirizoReruzu::WriteWord(
        stream, uint16_t(uint16_t(fMasterObjects) | uint16_t(fMasterScheme) << 1 | uint16_t(fMasterBackground) << 2));
}

bool SlideFlags::Match(const SlideFlags* other) const {
    return other && fMasterObjects == other->fMasterObjects && fMasterScheme == other->fMasterScheme &&
           fMasterBackground == other->fMasterBackground;
}

bool RatioStruct::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    numer = RirizoReruzu::ReadLongX(stream);
    denom = RirizoReruzu::ReadLongX(stream);
    return true;
}

bool RatioStruct::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteLong(stream, numer) && RirizoReruzu::WriteLong(stream, denom);
}

// Compares the two terms and not the value of the fraction, so 1/2 and 2/4 do not match.
bool RatioStruct::Match(const RatioStruct* other) const {
    return other && numer == other->numer && denom == other->denom;
}

bool ScalingStruct::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    // The horizontal ratio comes first, as numerator and denominator, then the vertical one; the
    // vertical one is not read if the first reports failure.
    return x.ReadFromStream(stream, context) && y.ReadFromStream(stream, context);
}

bool ScalingStruct::WriteToStream(BaseBinaryOutputStream* stream, Object* context) const {
    return x.WriteToStream(stream, context) && y.WriteToStream(stream, context);
}

bool ScalingStruct::Match(const ScalingStruct* other) const {
    return other && x.Match(&other->x) && y.Match(&other->y);
}

bool RectStruct::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    // The file order is top, left, right, bottom, not the usual left, top, right, bottom. The
    // values 1, 2, 3, 4 give top 1, left 2, right 3 and bottom 4.
    top = RirizoReruzu::ReadLongX(stream);
    left = RirizoReruzu::ReadLongX(stream);
    right = RirizoReruzu::ReadLongX(stream);
    bottom = RirizoReruzu::ReadLongX(stream);
    return true;
}

bool RectStruct::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteLong(stream, top) && RirizoReruzu::WriteLong(stream, left) &&
           RirizoReruzu::WriteLong(stream, right) && RirizoReruzu::WriteLong(stream, bottom);
}

bool RectStruct::Match(const RectStruct* other) const {
    return other && top == other->top && left == other->left && right == other->right && bottom == other->bottom;
}

// The same field order as the larger rectangle, with signed shorts in place of longs.
bool SmallRectStruct::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    top = RirizoReruzu::ReadShortX(stream);
    left = RirizoReruzu::ReadShortX(stream);
    right = RirizoReruzu::ReadShortX(stream);
    bottom = RirizoReruzu::ReadShortX(stream);
    return true;
}

bool SmallRectStruct::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteShort(stream, top) && RirizoReruzu::WriteShort(stream, left) &&
           RirizoReruzu::WriteShort(stream, right) && RirizoReruzu::WriteShort(stream, bottom);
}

bool SmallRectStruct::Match(const SmallRectStruct* other) const {
    return other && top == other->top && left == other->left && right == other->right && bottom == other->bottom;
}

bool TmsfTimeStruct::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    track = RirizoReruzu::ReadByteX(stream);
    minute = RirizoReruzu::ReadByteX(stream);
    second = RirizoReruzu::ReadByteX(stream);
    frame = RirizoReruzu::ReadByteX(stream);
    return true;
}

bool TmsfTimeStruct::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteByte(stream, track) && RirizoReruzu::WriteByte(stream, minute) &&
           RirizoReruzu::WriteByte(stream, second) && RirizoReruzu::WriteByte(stream, frame);
}

namespace {

// A new buffer of count bytes with terminator zero bytes after them, filled from the stream; the
// count is checked against the stream first, so a count from a file never sizes more than it holds.
uint8_t* readPPTPrintableStringBytes(BaseBinaryInputStream* stream, uint32_t count, uint32_t terminator) {
    // Checked before the allocation, so a damaged count ends in a read error and not in a huge
    // buffer.
    if (count > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    // The sum is made in size_t so that a count near the 32-bit limit does not wrap where size_t
    // is wider. The caller owns the result and must release it with free.
    auto* bytes = static_cast<uint8_t*>(SafeMalloc(size_t(count) + terminator));
    std::memset(bytes + count, 0, terminator);
    if (count) {
        try {
            RirizoReruzu::ReadData(stream, bytes, 0, count, true);
        } catch (...) {
            // Nothing else holds the buffer yet, so it is freed here before the error goes on to
            // the caller.
            std::free(bytes);
            throw;
        }
    }
    return bytes;
}

}  // namespace

PrintableAnsiString::~PrintableAnsiString() { std::free(m_pBytes); }

bool PrintableAnsiString::ReadFromStream(BaseBinaryInputStream* stream, uint32_t count) {
    // The new buffer is complete before the old one is freed, so a read that throws leaves the
    // string as it was. The extra zero byte is not part of the count.
    uint8_t* bytes = readPPTPrintableStringBytes(stream, count, 1);
    std::free(m_pBytes);
    m_pBytes = bytes;
    m_ulChars = count;
    return true;
}

bool PrintableAnsiString::WriteToStream(BaseBinaryOutputStream* stream) const {
    // An empty string succeeds without touching the stream or the buffer. The added terminator is
    // not written.
    return !m_ulChars || RirizoReruzu::WriteData(stream, m_pBytes, 0, m_ulChars);
}

void PrintableAnsiString::SetString(const String* text) {
    const uint32_t length = text ? text->length() : 0;
    // Null and empty text both end here with a count of 0. The old buffer is kept until the next
    // change or the destructor, and the zero count keeps it from being written.
    m_ulChars = length;
    if (!length) return;
    auto* bytes = static_cast<uint8_t*>(SafeMalloc(size_t(length) + 1));
    // Keeps the low byte of each character, so only codes up to 0xFF survive: 0x41 stays 0x41, but
    // 0x20AC becomes 0xAC.
    for (uint32_t i = 0; i < length; ++i) bytes[i] = uint8_t(text->data()[i]);
    bytes[length] = 0;
    std::free(m_pBytes);
    m_pBytes = bytes;
}

// Starts as one counted zero byte followed by an uncounted terminator, because the terminator of
// this string is part of what is stored in the file.
DocRoutingSlipString::DocRoutingSlipString() {
    string.m_pBytes = static_cast<uint8_t*>(SafeMalloc(2));
    string.m_pBytes[0] = string.m_pBytes[1] = 0;
    string.m_ulChars = 1;
}

bool DocRoutingSlipString::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    stringType = RirizoReruzu::ReadUShortX(stream);
    stringLength = RirizoReruzu::ReadUShortX(stream);
    // The stored length leaves out the terminator, so a length of 4 reads 5 bytes, and the count
    // of the string becomes 5. The cast comes before the addition, so 65535 gives 65536 and does
    // not wrap to 0.
    return string.ReadFromStream(stream, uint32_t(stringLength) + 1);
}

// The length is written as held and is not worked out from the string, so code that changes one
// must keep the other one less than the string's count.
bool DocRoutingSlipString::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteUShort(stream, stringType) && RirizoReruzu::WriteUShort(stream, stringLength) &&
           string.WriteToStream(stream);
}

PrintableUnicodeString::~PrintableUnicodeString() { std::free(m_pBytes); }

bool PrintableUnicodeString::ReadFromStream(BaseBinaryInputStream* stream, uint16_t count) {
    // The count is in characters of two bytes: 3 characters read 6 bytes and get 2 zero bytes
    // after them. It is widened before doubling, so the largest count, 65535, asks for 131070
    // bytes.
    uint8_t* bytes = readPPTPrintableStringBytes(stream, 2 * uint32_t(count), 2);
    std::free(m_pBytes);
    m_pBytes = bytes;
    m_ulChars = count;
    return true;
}

bool PrintableUnicodeString::WriteToStream(BaseBinaryOutputStream* stream) const {
    return !m_ulChars || RirizoReruzu::WriteData(stream, m_pBytes, 0, 2 * m_ulChars);
}

void PrintableUnicodeString::SetString(const String* text) {
    const uint32_t length = text ? text->length() : 0;
    m_ulChars = length;
    if (!length) return;
    auto* bytes = static_cast<uint8_t*>(SafeMalloc(2 * size_t(length) + 2));
    for (uint32_t i = 0; i < length; ++i) {
        // Low byte first, whatever the byte order of the machine: 0x20AC is stored as AC 20.
        bytes[2 * i] = uint8_t(text->data()[i]);
        bytes[2 * i + 1] = uint8_t(text->data()[i] >> 8);
    }
    bytes[2 * length] = bytes[2 * length + 1] = 0;
    std::free(m_pBytes);
    m_pBytes = bytes;
}

bool PrintableUnicodeString::Match(const PrintableUnicodeString* other) const {
    // The counts must agree before the bytes are compared, which keeps the comparison inside both
    // buffers. Two empty strings match without a look at their buffers, which may still hold
    // earlier text.
    return other && m_ulChars == other->m_ulChars &&
           (!m_ulChars || std::memcmp(m_pBytes, other->m_pBytes, 2 * m_ulChars) == 0);
}

}  // namespace tsr
