/*
 * Moves integers, floats, booleans, arrays, strings and date-times between binary streams and
 * memory in little-endian order. Scalars go through ReadLE and WriteLE, which build or split the
 * value with shifts, while arrays travel as raw bytes and are turned only on a big-endian host.
 * Both paths first try a direct copy against a memory-backed stream and fall back to ReadByParts
 * or WriteByParts, which loop until the requested count is done. Strings and dates are sequences
 * of these primitives, so the order of the calls is the stored layout and must match between a
 * reader and its writer. The functions keep no state of their own; the position lives in the
 * stream, or in the caller's offset for the byte-array pair.
 */
#include "engine/foundation/RirizoReruzu_Values.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Utf.h"

namespace tsr::RirizoReruzu {

namespace {

// The general roads, for what the memory block's quick copy did not take.
bool ReadByParts(BaseBinaryInputStream* stream, void* buffer, uint32_t offset, uint32_t count, bool raise) {
    // A count of 0 succeeds without asking the stream anything, so empty ranges work even on an
    // exhausted stream.
    while (count > 0) {
        bool moreMayArrive = false;
        while (!stream->HasBytesAvailable(&moreMayArrive)) {
            if (moreMayArrive) {
                // Cleared before each new poll, so a stream that leaves the flag untouched ends
                // the wait instead of repeating on an old answer.
                moreMayArrive = false;
                continue;
            }
            // With raise set, exhaustion leaves by exception; the plain false is for callers that
            // passed raise false.
            if (raise) RaiseReadError();
            return false;
        }
        const int32_t n = stream->ReadData(buffer, offset, count);
        // This failure returns false even when raise is set, which is why the X forms still test
        // the result. Pieces copied in earlier rounds stay in the buffer.
        if (n < 1) return false;
        // A stream may deliver less than asked: for 10 bytes with 4 delivered, the next round asks
        // for 6 at offset + 4.
        offset += static_cast<uint32_t>(n);
        count -= static_cast<uint32_t>(n);
    }
    return true;
}

// Pieces accepted before a failure are not taken back, so a false result can leave part of the
// range in the stream.
bool WriteByParts(BaseBinaryOutputStream* stream, const void* buffer, uint32_t offset, uint32_t count) {
    while (count > 0) {
        if (!stream->HasSpaceAvailable()) return false;
        const int32_t n = stream->WriteData(buffer, offset, count);
        if (n < 0) return false;
        // A stream that takes nothing would keep this loop going for ever.
        if (n == 0) return false;
        offset += static_cast<uint32_t>(n);
        count -= static_cast<uint32_t>(n);
    }
    return true;
}

// A value lying whole in a memory block is copied here, a copy of a known size, instead of through
// ReadData's general loop.
template <class T>
bool ReadLE(BaseBinaryInputStream* stream, T* value, bool raise) {
    // The bytes are gathered here first, so *value is assigned only after the whole value has
    // arrived.
    uint8_t bytes[sizeof(T)];
    // The cast relies on ReadsFromMemory being true only for a MemoryInputStream. The fallback
    // starts again at byte 0 with the full size, so a refused ReadWhole must not have consumed
    // anything.
    if (!(stream->ReadsFromMemory() && static_cast<MemoryInputStream*>(stream)->ReadWhole(bytes, sizeof(T))) &&
        !ReadByParts(stream, bytes, 0, sizeof(T), raise))
        return false;
    using U = std::make_unsigned_t<
        std::conditional_t<std::is_floating_point_v<T>, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>, T>>;
    U v = 0;
    // Runs from the last byte to the first, because the last stored byte is the most significant.
    // For the bytes 34 12 (hex), v becomes 0x12 and then 0x1234. The cast is needed because small
    // types are promoted to int by the shift.
    for (size_t i = sizeof(T); i-- > 0;) v = static_cast<U>((v << 8) | bytes[i]);
    *value = std::bit_cast<T>(v);
    return true;
}

// Counterpart of ReadLE: the low byte goes first, whatever the host's byte order.
template <class T>
bool WriteLE(BaseBinaryOutputStream* stream, T value) {
    using U = std::make_unsigned_t<
        std::conditional_t<std::is_floating_point_v<T>, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>, T>>;
    // Keeps the bit pattern, so a float is stored as its representation and not converted to an
    // integer value.
    U v = std::bit_cast<U>(value);
    uint8_t bytes[sizeof(T)];
    // 0x1234 gives bytes[0] = 0x34 and bytes[1] = 0x12.
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<uint8_t>(v & 0xFF);
        v = static_cast<U>(v >> 8);
    }
    if (MemoryOutputStream* memory = MemoryOutputStream::DirectWriteTarget(stream);
        memory && memory->WriteInPlace(bytes, sizeof(T)))
        return true;
    // Reached when the stream is no direct target or the block refused the copy; the bytes are
    // then offered from the start.
    return WriteByParts(stream, bytes, 0, sizeof(T));
}

// Turns an out-value reader into one that returns its result. The value is zero-initialised, but
// that zero never reaches the caller on failure, since RaiseReadError does not return.
template <class T>
T ReadX(BaseBinaryInputStream* stream, bool (*read)(BaseBinaryInputStream*, T*)) {
    T value{};
    if (!read(stream, &value)) RaiseReadError();
    return value;
}

// Same as ReadX for readers that also take the raise flag. A default argument is not part of a
// function pointer's type, so those readers do not fit ReadX and the flag has to be passed here.
template <class T>
T ReadXRaise(BaseBinaryInputStream* stream, bool (*read)(BaseBinaryInputStream*, T*, bool)) {
    T value{};
    if (!read(stream, &value, true)) RaiseReadError();
    return value;
}

// Elements arrive little-endian; only a big-endian host has to turn them.
template <class T>
void FromLittleEndian(T* elements, uint32_t count) {
    if constexpr (std::endian::native == std::endian::big) {
        for (uint32_t i = 0; i < count; ++i) {
            auto* b = reinterpret_cast<uint8_t*>(elements + i);
            std::reverse(b, b + sizeof(T));
        }
    } else {
        (void)elements;
        (void)count;
    }
}

// Reads the elements as one byte range and fixes their order afterwards in place, so the buffer
// holds usable elements only when the result is true.
template <class T>
bool ReadArray(BaseBinaryInputStream* stream, T* buffer, uint32_t count, bool raise) {
    // Multiplied in 64 bits so that the limit check sees the real size: 0x80000000 two-byte
    // elements make 0x100000000 bytes, which 32 bits would turn into 0. Such a request returns
    // false before the stream is touched, whatever raise says.
    const uint64_t bytes = uint64_t{count} * sizeof(T);
    if (bytes > std::numeric_limits<uint32_t>::max()) return false;
    if (!ReadData(stream, buffer, 0, static_cast<uint32_t>(bytes), raise)) return false;
    FromLittleEndian(buffer, count);
    return true;
}

// The offset is in elements here and becomes a byte offset for WriteData.
template <class T>
bool WriteArray(BaseBinaryOutputStream* stream, const T* buffer, uint32_t offset, uint32_t count) {
    const uint64_t byteOffset = uint64_t{offset} * sizeof(T);
    const uint64_t bytes = uint64_t{count} * sizeof(T);
    if (byteOffset > std::numeric_limits<uint32_t>::max() || bytes > std::numeric_limits<uint32_t>::max()) return false;
    // The source is const and cannot be reversed in place, so a big-endian host sends multi-byte
    // elements one at a time through WriteLE. Single bytes have no order and take the block path
    // on either host.
    if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
        for (uint32_t i = 0; i < count; ++i)
            if (!WriteLE(stream, buffer[offset + i])) return false;
        return true;
    } else {
        return WriteData(stream, buffer, static_cast<uint32_t>(byteOffset), static_cast<uint32_t>(bytes));
    }
}

// UTF-16 code units in little-endian order.
bool WriteUnits(BaseBinaryOutputStream* stream, const char16_t* units, uint32_t count) {
    return WriteArray(stream, units, 0, count);
}

}  // namespace

void RaiseReadError() { throw Exception("Read Error", "Read Error"); }

// A count of 0 skips the direct copy and succeeds in ReadByParts. A range the memory block cannot
// supply whole also goes there, where raise decides how exhaustion is reported.
bool ReadData(BaseBinaryInputStream* stream, void* buffer, uint32_t offset, uint32_t count, bool raise) {
    // Most reads are a few bytes of a block in memory: two virtual calls would cost more than
    // the copy.
    if (count > 0 && stream->ReadsFromMemory() &&
        static_cast<MemoryInputStream*>(stream)->ReadWhole(static_cast<uint8_t*>(buffer) + offset, count))
        return true;
    return ReadByParts(stream, buffer, offset, count, raise);
}

bool WriteData(BaseBinaryOutputStream* stream, const void* buffer, uint32_t offset, uint32_t count) {
    // Only ranges up to 8 bytes, the width of the largest scalar here, try the in-place copy;
    // longer ones go straight to the general loop.
    if (count > 0 && count <= 8) {
        if (MemoryOutputStream* memory = MemoryOutputStream::DirectWriteTarget(stream);
            memory && memory->WriteInPlace(static_cast<const uint8_t*>(buffer) + offset, count))
            return true;
    }
    return WriteByParts(stream, buffer, offset, count);
}

bool ReadCharArray(BaseBinaryInputStream* stream, void* buffer, uint32_t count, bool raise) {
    return ReadArray(stream, static_cast<uint8_t*>(buffer), count, raise);
}
bool ReadTCharArray(BaseBinaryInputStream* stream, char16_t* buffer, uint32_t count, bool raise) {
    return ReadArray(stream, buffer, count, raise);
}
bool ReadWordArray(BaseBinaryInputStream* stream, uint16_t* buffer, uint32_t count, bool raise) {
    return ReadArray(stream, buffer, count, raise);
}
bool ReadDWordArray(BaseBinaryInputStream* stream, uint32_t* buffer, uint32_t count, bool raise) {
    return ReadArray(stream, buffer, count, raise);
}
bool WriteCharArray(BaseBinaryOutputStream* stream, const void* buffer, uint32_t offset, uint32_t count) {
    return WriteArray(stream, static_cast<const uint8_t*>(buffer), offset, count);
}
bool WriteTCharArray(BaseBinaryOutputStream* stream, const char16_t* buffer, uint32_t offset, uint32_t count) {
    return WriteArray(stream, buffer, offset, count);
}
bool WriteWordArray(BaseBinaryOutputStream* stream, const uint16_t* buffer, uint32_t offset, uint32_t count) {
    return WriteArray(stream, buffer, offset, count);
}
bool WriteDWordArray(BaseBinaryOutputStream* stream, const uint32_t* buffer, uint32_t offset, uint32_t count) {
    return WriteArray(stream, buffer, offset, count);
}

bool ReadByte(BaseBinaryInputStream* stream, uint8_t* value) { return ReadLE(stream, value, true); }
// Any byte other than 1 is consumed and gives false with a successful result, so the return value
// tells whether the read worked, not what was stored.
bool ReadBool(BaseBinaryInputStream* stream, bool* value) {
    uint8_t b = 0;
    if (!ReadByte(stream, &b)) return false;
    *value = b == 1;
    return true;
}
bool ReadTChar(BaseBinaryInputStream* stream, char16_t* value) { return ReadLE(stream, value, true); }
bool ReadShort(BaseBinaryInputStream* stream, int16_t* value) { return ReadLE(stream, value, true); }
bool ReadUShort(BaseBinaryInputStream* stream, uint16_t* value, bool raise) { return ReadLE(stream, value, raise); }
// Forwards to ReadUShort, so both names share one stored form, and a change to that reader changes
// this one too.
bool ReadWord(BaseBinaryInputStream* stream, uint16_t* value, bool raise) { return ReadUShort(stream, value, raise); }
bool ReadInt(BaseBinaryInputStream* stream, int32_t* value) { return ReadLE(stream, value, true); }
bool ReadUInt(BaseBinaryInputStream* stream, uint32_t* value, bool raise) { return ReadLE(stream, value, raise); }
bool ReadLong(BaseBinaryInputStream* stream, int32_t* value) { return ReadLE(stream, value, true); }
bool ReadULong(BaseBinaryInputStream* stream, uint32_t* value) { return ReadLE(stream, value, true); }
bool ReadDWord(BaseBinaryInputStream* stream, uint32_t* value) { return ReadULong(stream, value); }
bool ReadColor(BaseBinaryInputStream* stream, uint32_t* value) { return ReadULong(stream, value); }
bool ReadFloat(BaseBinaryInputStream* stream, float* value) { return ReadLE(stream, value, true); }
bool ReadDouble(BaseBinaryInputStream* stream, double* value) { return ReadLE(stream, value, true); }
bool ReadULongLong(BaseBinaryInputStream* stream, uint64_t* value) { return ReadLE(stream, value, true); }

uint8_t ReadByteX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadByte); }
bool ReadBoolX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadBool); }
char16_t ReadTCharX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadTChar); }
int16_t ReadShortX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadShort); }
// Uses ReadXRaise because ReadUShort has the extra raise parameter; ReadUIntX does so for the same
// reason.
uint16_t ReadUShortX(BaseBinaryInputStream* stream) { return ReadXRaise(stream, &ReadUShort); }
uint16_t ReadWordX(BaseBinaryInputStream* stream) { return ReadUShortX(stream); }
int32_t ReadIntX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadInt); }
uint32_t ReadUIntX(BaseBinaryInputStream* stream) { return ReadXRaise(stream, &ReadUInt); }
int32_t ReadLongX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadLong); }
uint32_t ReadULongX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadULong); }
uint32_t ReadDWordX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadDWord); }
uint32_t ReadColorX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadColor); }
float ReadFloatX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadFloat); }
double ReadDoubleX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadDouble); }
uint64_t ReadULongLongX(BaseBinaryInputStream* stream) { return ReadX(stream, &ReadULongLong); }

// Single bytes need no ordering and no loop: after the in-place attempt the stream's own WriteByte
// is called once, guarded by the space check.
bool WriteByte(BaseBinaryOutputStream* stream, uint8_t value) {
    if (MemoryOutputStream* memory = MemoryOutputStream::DirectWriteTarget(stream);
        memory && memory->WriteInPlace(&value, 1))
        return true;
    if (!stream->HasSpaceAvailable()) return false;
    return stream->WriteByte(value);
}
// Stores exactly 1 for true, the one value that ReadBool takes as true.
bool WriteBool(BaseBinaryOutputStream* stream, bool value) { return WriteByte(stream, value ? 1 : 0); }
bool WriteChar(BaseBinaryOutputStream* stream, char16_t value) { return WriteLE(stream, value); }
bool WriteShort(BaseBinaryOutputStream* stream, int16_t value) { return WriteLE(stream, value); }
bool WriteUShort(BaseBinaryOutputStream* stream, uint16_t value) { return WriteLE(stream, value); }
bool WriteWord(BaseBinaryOutputStream* stream, uint16_t value) { return WriteUShort(stream, value); }
bool WriteInt(BaseBinaryOutputStream* stream, int32_t value) { return WriteLE(stream, value); }
bool WriteUInt(BaseBinaryOutputStream* stream, uint32_t value) { return WriteLE(stream, value); }
bool WriteLong(BaseBinaryOutputStream* stream, int32_t value) { return WriteLE(stream, value); }
bool WriteULong(BaseBinaryOutputStream* stream, uint32_t value) { return WriteLE(stream, value); }
bool WriteDWord(BaseBinaryOutputStream* stream, uint32_t value) { return WriteULong(stream, value); }
bool WriteColor(BaseBinaryOutputStream* stream, uint32_t value) { return WriteUInt(stream, value); }
bool WriteFloat(BaseBinaryOutputStream* stream, float value) { return WriteLE(stream, value); }
bool WriteDouble(BaseBinaryOutputStream* stream, double value) { return WriteLE(stream, value); }
bool WriteULongLong(BaseBinaryOutputStream* stream, uint64_t value) { return WriteLE(stream, value); }

// "Hi" is stored as 01, 02 00 00 00, 48 00 69 00 (hex), 9 bytes, the size GetStringLength gives.
// Null is the single byte 00, while an empty text is 01 and a zero count, so the two stay
// distinct. A failure midway leaves the earlier parts of the record in the stream.
bool WriteString_(BaseBinaryOutputStream* stream, const String* text) {
    if (!text) return WriteBool(stream, false);
    if (!WriteBool(stream, true)) return false;
    if (!WriteUInt(stream, text->length())) return false;
    return WriteUnits(stream, text->data(), text->length());
}

// Without a presence byte the record is taken to exist, so *present stays true and reading starts
// at the count.
bool ReadStringUnits_(BaseBinaryInputStream* stream, std::u16string* units, bool* present, bool withPresenceByte) {
    units->clear();
    *present = true;
    if (withPresenceByte) {
        if (!ReadBool(stream, present)) return false;
        if (!*present) return true;
    }
    uint32_t count = 0;
    // Passing false for raise makes an exhausted stream at this point a plain false result, unlike
    // the presence byte and the units, whose reads raise.
    if (!ReadUInt(stream, &count, false)) return false;
    if (count == 0) return true;
    // The count comes from the data: check it against what is there before
    // allocating for it.
    const uint64_t bytes = uint64_t{count} * 2;
    if (bytes > stream->GetBytesRemaining()) RaiseReadError();
    units->resize(count);
    // The units were sized just before, so the raw bytes land directly in the string's storage;
    // their order is put right only once all have arrived.
    if (!ReadData(stream, units->data(), 0, static_cast<uint32_t>(bytes), true)) return false;
    FromLittleEndian(units->data(), count);
    return true;
}

// The holder is set only after the whole record was read. An absent text returns true with the
// holder's earlier content in place, so a caller that must tell absence from a text has to clear
// the holder first. An empty text does set it.
bool ReadString_(BaseBinaryInputStream* stream, ObjectRef* holder, bool withPresenceByte) {
    std::u16string units;
    bool present = false;
    if (!ReadStringUnits_(stream, &units, &present, withPresenceByte)) return false;
    if (!present) return true;
    holder->SetRef(units.empty() ? GetEmptyString() : String::create(std::move(units)));
    return true;
}

// The count is in UTF-8 bytes, not characters: a text of just U+00E9 has count 2. A null text is
// handled as an empty one, so with a count both are stored as a zero, and without one neither
// writes anything.
bool WriteANSIString(BaseBinaryOutputStream* stream, const String* text, bool withCount) {
    std::string bytes;
    if (text) {
        bytes = utf::encodeUTF8(text->view());
        // The stored text ends where a C string would.
        bytes.resize(std::strlen(bytes.c_str()));
    }
    // The count is a signed 32-bit value, so a longer text is refused before its count goes out.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    if (withCount && !WriteInt(stream, static_cast<int32_t>(bytes.size()))) return false;
    if (bytes.empty()) return true;
    return WriteData(stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size()));
}

bool WriteANSIStringLiteral(BaseBinaryOutputStream* stream, const String* text, bool withCount) {
    return WriteANSIString(stream, text, withCount);
}

uint8_t* ConvertToAnsi(const String*, bool) { return nullptr; }

// The count is in UTF-16 code units and leaves out the terminator: "Hi" with everything switched
// on has count 2 and then three characters. A null text behaves like an empty one.
bool WriteStringEx(BaseBinaryOutputStream* stream, const String* text, bool wide, bool withCount, bool withTerminator) {
    const uint32_t n = text ? text->length() : 0;
    bool result = true;
    if (withCount) result = WriteUInt(stream, n);
    if (n > 0) {
        // Text after a count that failed to go out would be read as a count.
        if (!result) return false;
        if (wide) {
            result = WriteUnits(stream, text->data(), n);
            if (result && withTerminator) result = WriteChar(stream, 0);
            return result;
        }
        std::string narrow;
        narrow.reserve(n + 1);
        // Units up to 0xFF keep their value as one byte, so U+00E9 becomes E9 while U+20AC becomes
        // '?'. Each unit is judged alone, so a surrogate pair gives two question marks and the
        // number of bytes still equals the count.
        for (char16_t c : text->view()) narrow.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
        if (withTerminator) narrow.push_back('\0');
        return WriteData(stream, narrow.data(), 0, static_cast<uint32_t>(narrow.size()));
    }
    // Reached only for an empty or null text, which still gets its terminator when one was asked
    // for; its width follows the wide flag.
    if (withTerminator) {
        if (!result) return false;
        return wide ? WriteChar(stream, 0) : WriteByte(stream, 0);
    }
    return result;
}

// Produces the same bytes as WriteString_, but into plain memory and without a bounds check, so
// the caller must provide the room beforehand. The offset ends just past the record, ready for the
// next one.
bool WriteStringToByteArray(uint8_t* bytes, uint32_t& offset, const String* text) {
    if (!text) {
        bytes[offset++] = 0;
        return true;
    }
    bytes[offset++] = 1;
    const uint32_t n = text->length();
    // Low byte first: a length of 0x0102 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i) bytes[offset++] = static_cast<uint8_t>(n >> (8 * i));
    for (char16_t c : text->view()) {
        bytes[offset++] = static_cast<uint8_t>(c & 0xFF);
        bytes[offset++] = static_cast<uint8_t>(c >> 8);
    }
    return true;
}

bool ReadStringFromByteArray(const uint8_t* bytes, uint32_t& offset, ObjectRef* holder, uint32_t length) {
    // Works on a local copy, so the caller's offset moves only on success. Its 64 bits keep at + 4
    // from wrapping when the offset is near the 32-bit limit.
    uint64_t at = offset;
    if (at >= length) return false;
    // Here any nonzero byte marks a text, whereas ReadBool takes only 1. A zero byte is consumed
    // as a complete record and leaves the holder alone.
    if (bytes[at++] == 0) {
        offset = static_cast<uint32_t>(at);
        return true;
    }
    if (at + 4 > length) return false;
    uint32_t count = 0;
    for (int i = 0; i < 4; ++i) count |= uint32_t{bytes[at++]} << (8 * i);
    // The earlier checks keep at within length, so the subtraction cannot go below zero. With
    // length 9 and at 5, a count of 2 fits exactly and 3 is refused. This must come before the
    // reserve below, because the count comes from the data.
    if (uint64_t{count} * 2 > length - at) return false;
    Ref<MutableString> text = CreateEmptyMutableString();
    text->mutableU16().reserve(count);
    // Each unit is put together from its two bytes, low byte first, so the result does not depend
    // on the host's order or on alignment.
    for (uint32_t i = 0; i < count; ++i, at += 2)
        DoAppendChar(text, static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8)));
    holder->SetRef(std::move(text));
    offset = static_cast<uint32_t>(at);
    return true;
}

// A date takes 1 + 4 + 5 = 10 bytes, as GetDateTimeLength reports, and null takes only the
// presence byte.
bool WriteDateTime(BaseBinaryOutputStream* stream, const Date* date) {
    if (!WriteBool(stream, date != nullptr)) return false;
    if (!date) return true;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, true);
    if (!WriteInt(stream, year)) return false;
    // The list order is the stored order, which ReadDateTimeValue relies on when it fills
    // fields[0] to fields[4].
    for (int32_t field : {month, day, hour, minute, second})
        if (!WriteByte(stream, static_cast<uint8_t>(field))) return false;
    return true;
}

bool ReadDateTimeValue(BaseBinaryInputStream* stream, ObjectRef* holder) {
    bool present = false;
    if (!ReadBool(stream, &present)) return false;
    // No date stored: the read succeeds and the holder keeps what it had.
    if (!present) return true;
    int32_t year = 0;
    uint8_t fields[5] = {};
    bool complete = ReadInt(stream, &year);
    for (uint8_t& field : fields) {
        // Stops at the first failed field, so later fields stay 0 instead of taking bytes that
        // belong elsewhere. Exhaustion raises out of ReadInt or ReadByte before any date is built;
        // a shortened date arises only when a read returns false without raising.
        if (!complete) break;
        complete = ReadByte(stream, &field);
    }
    holder->SetRef(CreateDate(year, fields[0], fields[1], fields[2], fields[3], fields[4], false));
    return complete;
}

uint32_t GetByteLength() { return 1; }
uint32_t GetBoolLength() { return 1; }
uint32_t GetIntLength() { return 4; }
uint32_t GetUIntLength() { return 4; }
uint32_t GetFloatLength() { return 4; }
uint32_t GetDoubleLength() { return 8; }
// 5 is the presence byte plus the 4-byte count, followed by 2 bytes per code unit: "Hi" needs 5 +
// 4 = 9. This must stay in step with WriteString_ and WriteStringToByteArray, since callers size
// the byte array by it.
uint32_t GetStringLength(const String* text) { return text ? 5 + 2 * text->length() : 1; }
uint32_t GetDateTimeLength(const Date* date) { return date ? 10 : 1; }
uint32_t GetDateLength(const Date* date) { return date ? 7 : 1; }
uint32_t GetTimeLength(const Date* date) { return date ? 4 : 1; }

}  // namespace tsr::RirizoReruzu
