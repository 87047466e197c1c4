/*
 * Reads and writes numbers, arrays and strings on binary streams. Scalars and arrays forward to
 * the engine, while ReadString_ and WriteANSIString are composed here from those calls and so
 * share their field format. Functions returning a success flag report false on failure, and the
 * composed ones stop at the first failing step without rewinding the stream. No state is kept
 * between calls, but each call continues where the stream stands, so fields must be read in the
 * order in which they were written.
 */
#include "CloudSDK/Services/CloudRirizoReruzu_Values.h"

#include <limits>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {

namespace ER = tsr::RirizoReruzu;

namespace {

// A lone surrogate has no UTF-8 form.
bool cloudHasUTF8Form(std::u16string_view units) {
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        // Units outside D800 to DFFF stand alone and need no further check.
        if (c < 0xD800 || c > 0xDFFF) continue;
        // The tests run in this order so that units[i + 1] is read only when it exists. D83D DE00
        // passes as a pair; DE00 alone fails for being above DBFF, and D83D as the last unit fails
        // on the length test.
        if (c > 0xDBFF || i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
        // The low half was checked with its partner; visiting it again would reject it as a lone
        // surrogate.
        ++i;
    }
    return true;
}

}  // namespace

bool ReadData(CloudBaseBinaryInputStream* stream, void* buffer, uint32_t offset, uint32_t count, bool raise) {
    // The offset applies to the buffer, and raise is left for the engine to interpret, as in the
    // other readers that take it.
    return ER::ReadData(stream, buffer, offset, count, raise);
}
bool WriteData(CloudBaseBinaryOutputStream* stream, const void* buffer, uint32_t offset, uint32_t count) {
    return ER::WriteData(stream, buffer, offset, count);
}
bool ReadByte(CloudBaseBinaryInputStream* stream, uint8_t* value) { return ER::ReadByte(stream, value); }
bool ReadBool(CloudBaseBinaryInputStream* stream, bool* value) {
    // Without somewhere to store the value the byte is only read past.
    bool ignored = false;
    // The substitute applies to ReadBool alone; the other scalar readers forward the value pointer
    // unchanged.
    return ER::ReadBool(stream, value ? value : &ignored);
}
bool ReadTChar(CloudBaseBinaryInputStream* stream, char16_t* value) { return ER::ReadTChar(stream, value); }
bool ReadShort(CloudBaseBinaryInputStream* stream, int16_t* value) { return ER::ReadShort(stream, value); }
bool ReadUShort(CloudBaseBinaryInputStream* stream, uint16_t* value, bool raise) {
    return ER::ReadUShort(stream, value, raise);
}
bool ReadWord(CloudBaseBinaryInputStream* stream, uint16_t* value, bool raise) {
    return ER::ReadWord(stream, value, raise);
}
bool ReadInt(CloudBaseBinaryInputStream* stream, int32_t* value) { return ER::ReadInt(stream, value); }
bool ReadUInt(CloudBaseBinaryInputStream* stream, uint32_t* value, bool raise) {
    return ER::ReadUInt(stream, value, raise);
}
// Long is 32 bits wide here, the same as Int, whatever the platform's own long is. The 64-bit
// forms are the ones named ULongLong.
bool ReadLong(CloudBaseBinaryInputStream* stream, int32_t* value) { return ER::ReadLong(stream, value); }
bool ReadULong(CloudBaseBinaryInputStream* stream, uint32_t* value) { return ER::ReadULong(stream, value); }
bool ReadDWord(CloudBaseBinaryInputStream* stream, uint32_t* value) { return ER::ReadDWord(stream, value); }
bool ReadFloat(CloudBaseBinaryInputStream* stream, float* value) { return ER::ReadFloat(stream, value); }
bool ReadDouble(CloudBaseBinaryInputStream* stream, double* value) { return ER::ReadDouble(stream, value); }
bool ReadULongLong(CloudBaseBinaryInputStream* stream, uint64_t* value) { return ER::ReadULongLong(stream, value); }
// The readers ending in X return the value itself, leaving no success flag to test. Use the
// pointer forms where a failed read has to be told apart from a value, as ReadString_ does.
uint8_t ReadByteX(CloudBaseBinaryInputStream* stream) { return ER::ReadByteX(stream); }
bool ReadBoolX(CloudBaseBinaryInputStream* stream) { return ER::ReadBoolX(stream); }
char16_t ReadTCharX(CloudBaseBinaryInputStream* stream) { return ER::ReadTCharX(stream); }
int16_t ReadShortX(CloudBaseBinaryInputStream* stream) { return ER::ReadShortX(stream); }
uint16_t ReadUShortX(CloudBaseBinaryInputStream* stream) { return ER::ReadUShortX(stream); }
uint16_t ReadWordX(CloudBaseBinaryInputStream* stream) { return ER::ReadWordX(stream); }
int32_t ReadIntX(CloudBaseBinaryInputStream* stream) { return ER::ReadIntX(stream); }
uint32_t ReadUIntX(CloudBaseBinaryInputStream* stream) { return ER::ReadUIntX(stream); }
int32_t ReadLongX(CloudBaseBinaryInputStream* stream) { return ER::ReadLongX(stream); }
uint32_t ReadULongX(CloudBaseBinaryInputStream* stream) { return ER::ReadULongX(stream); }
uint32_t ReadDWordX(CloudBaseBinaryInputStream* stream) { return ER::ReadDWordX(stream); }
float ReadFloatX(CloudBaseBinaryInputStream* stream) { return ER::ReadFloatX(stream); }
double ReadDoubleX(CloudBaseBinaryInputStream* stream) { return ER::ReadDoubleX(stream); }
uint64_t ReadULongLongX(CloudBaseBinaryInputStream* stream) { return ER::ReadULongLongX(stream); }
bool WriteByte(CloudBaseBinaryOutputStream* stream, uint8_t value) { return ER::WriteByte(stream, value); }
bool WriteBool(CloudBaseBinaryOutputStream* stream, bool value) { return ER::WriteBool(stream, value); }
// This takes a UTF-16 unit, not a byte; its reading counterparts by type are ReadTChar and
// ReadTCharX.
bool WriteChar(CloudBaseBinaryOutputStream* stream, char16_t value) { return ER::WriteChar(stream, value); }
bool WriteShort(CloudBaseBinaryOutputStream* stream, int16_t value) { return ER::WriteShort(stream, value); }
bool WriteUShort(CloudBaseBinaryOutputStream* stream, uint16_t value) { return ER::WriteUShort(stream, value); }
bool WriteWord(CloudBaseBinaryOutputStream* stream, uint16_t value) { return ER::WriteWord(stream, value); }
bool WriteInt(CloudBaseBinaryOutputStream* stream, int32_t value) { return ER::WriteInt(stream, value); }
bool WriteUInt(CloudBaseBinaryOutputStream* stream, uint32_t value) { return ER::WriteUInt(stream, value); }
bool WriteLong(CloudBaseBinaryOutputStream* stream, int32_t value) { return ER::WriteLong(stream, value); }
bool WriteULong(CloudBaseBinaryOutputStream* stream, uint32_t value) { return ER::WriteULong(stream, value); }
bool WriteDWord(CloudBaseBinaryOutputStream* stream, uint32_t value) { return ER::WriteDWord(stream, value); }
bool WriteFloat(CloudBaseBinaryOutputStream* stream, float value) { return ER::WriteFloat(stream, value); }
bool WriteDouble(CloudBaseBinaryOutputStream* stream, double value) { return ER::WriteDouble(stream, value); }
bool WriteULongLong(CloudBaseBinaryOutputStream* stream, uint64_t value) { return ER::WriteULongLong(stream, value); }
bool ReadCharArray(CloudBaseBinaryInputStream* stream, void* array, uint32_t count, bool raise) {
    return ER::ReadCharArray(stream, array, count, raise);
}
bool ReadTCharArray(CloudBaseBinaryInputStream* stream, char16_t* array, uint32_t count, bool raise) {
    // The count is in char16_t units, not bytes: ReadString_ passes the number of units its buffer
    // holds.
    return ER::ReadTCharArray(stream, array, count, raise);
}
bool ReadWordArray(CloudBaseBinaryInputStream* stream, uint16_t* array, uint32_t count, bool raise) {
    return ER::ReadWordArray(stream, array, count, raise);
}
bool ReadDWordArray(CloudBaseBinaryInputStream* stream, uint32_t* array, uint32_t count, bool raise) {
    return ER::ReadDWordArray(stream, array, count, raise);
}
bool WriteCharArray(CloudBaseBinaryOutputStream* stream, const void* array, uint32_t offset, uint32_t count) {
    return ER::WriteCharArray(stream, array, offset, count);
}
bool WriteTCharArray(CloudBaseBinaryOutputStream* stream, const char16_t* array, uint32_t offset, uint32_t count) {
    return ER::WriteTCharArray(stream, array, offset, count);
}
bool WriteWordArray(CloudBaseBinaryOutputStream* stream, const uint16_t* array, uint32_t offset, uint32_t count) {
    return ER::WriteWordArray(stream, array, offset, count);
}
bool WriteDWordArray(CloudBaseBinaryOutputStream* stream, const uint32_t* array, uint32_t offset, uint32_t count) {
    return ER::WriteDWordArray(stream, array, offset, count);
}

bool WriteString_(CloudBaseBinaryOutputStream* stream, const String* string) {
    // An object that IsNull reports as null is written the way the engine writes a nullptr string.
    return ER::WriteString_(stream, IsNull(string) ? nullptr : string);
}

bool ReadString_(CloudBaseBinaryInputStream* stream, CloudObjectRef* holder, uint32_t presence) {
    // A nonzero presence means a bool precedes the string. The caller must pass the choice that
    // matches the data, or the flag byte and the count would be misread.
    if (presence != 0) {
        bool present = false;
        if (!ReadBool(stream, &present)) return false;
        // An absent string is a success that leaves the holder as it was, so a caller who needs to
        // notice absence should clear the holder first.
        if (!present) return true;
    }
    uint32_t count = 0;
    if (!ReadUInt(stream, &count, false)) return false;
    if (count == 0) {
        // No characters follow a zero count, and the holder receives the shared empty string
        // rather than a new one.
        holder->SetRef(GetEmptyString());
        return true;
    }
    // The count comes from the bytes: nothing is sized by it before the stream shows it can
    // give that much.
    const uint64_t bytes = uint64_t{count} * 2;
    // The product is formed in 64 bits because a count of 0x80000001 would wrap to 2 bytes in 32
    // bits and pass the check. A count of 3 needs 6 bytes remaining; with 5 left the read fails
    // before any buffer is allocated.
    if (bytes > std::numeric_limits<uint32_t>::max() || bytes > stream->GetBytesRemaining()) return false;
    std::u16string units(count, u'\0');
    // Unlike the count, the characters are read with raise set. The holder is set only after they
    // have all arrived, so a failure here leaves its old string in place.
    if (!ReadTCharArray(stream, units.data(), count, true)) return false;
    // The temporary string lives until the end of this statement, long enough for StringWithString
    // to copy from the raw pointer. Since count is above zero, the result is a new string and not
    // the shared empty one.
    holder->SetRef(StringWithString(String::create(std::move(units)).get(), true, -1));
    return true;
}

bool WriteANSIString(CloudBaseBinaryOutputStream* stream, const String* string, bool withLength) {
    std::string bytes;
    if (!IsEmptySafe(string)) {
        // The bytes are UTF-8 despite the function's name. Null, empty text and text with a lone
        // surrogate all leave bytes empty and are written alike.
        if (cloudHasUTF8Form(string->view())) bytes = string->toUTF8();
    }
    // The length field is a signed 32-bit integer, so larger texts are refused before anything has
    // been written.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    // The length counts bytes, not UTF-16 units: the single unit U+00E9 is written as length 2
    // followed by C3 A9. If the data write then fails, the length is already in the stream.
    if (withLength && !WriteInt(stream, static_cast<int32_t>(bytes.size()))) return false;
    // Empty text succeeds without a data write: a zero length goes out when withLength is set, and
    // nothing at all otherwise.
    return bytes.empty() || WriteData(stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size()));
}

bool WriteANSIStringLiteral(CloudBaseBinaryOutputStream* stream, const String* string, bool withLength) {
    // Literals take the same path, including its handling of null, so both functions produce
    // identical bytes for the same text.
    return WriteANSIString(stream, string, withLength);
}

uint8_t* ConvertToAnsi(const String*, bool) { return nullptr; }

}  // namespace tsr::CloudRirizoReruzu
