#pragma once
// Little-endian values on the binary streams: byte ranges, element arrays,
// integers, floats, booleans, the engine's string and date-time layouts and
// UTF-8 text, plus the stored size of each value.
//
// Reads come as a plain form (out value, boolean result) and an X form that
// returns the value and raises when the read fails. A stream that is exhausted
// raises "Read Error" unless the caller passed raise false.
#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Date;
class ObjectRef;
class String;

namespace RirizoReruzu {

// Raises the exception named "Read Error" with the reason "Read Error".
[[noreturn]] void RaiseReadError();

// Reads exactly count bytes to buffer + offset.
bool ReadData(BaseBinaryInputStream* stream, void* buffer, uint32_t offset, uint32_t count, bool raise);
// Writes count bytes from buffer + offset. A stream without space fails at
// once: none of ours ever gains space by waiting.
bool WriteData(BaseBinaryOutputStream* stream, const void* buffer, uint32_t offset, uint32_t count);

// Arrays: reads fill the start of buffer; writes take offset and count in
// elements. A byte size beyond 32 bits fails.
bool ReadCharArray(BaseBinaryInputStream* stream, void* buffer, uint32_t count, bool raise);
bool ReadTCharArray(BaseBinaryInputStream* stream, char16_t* buffer, uint32_t count, bool raise);
bool ReadWordArray(BaseBinaryInputStream* stream, uint16_t* buffer, uint32_t count, bool raise);
bool ReadDWordArray(BaseBinaryInputStream* stream, uint32_t* buffer, uint32_t count, bool raise);
bool WriteCharArray(BaseBinaryOutputStream* stream, const void* buffer, uint32_t offset, uint32_t count);
bool WriteTCharArray(BaseBinaryOutputStream* stream, const char16_t* buffer, uint32_t offset, uint32_t count);
bool WriteWordArray(BaseBinaryOutputStream* stream, const uint16_t* buffer, uint32_t offset, uint32_t count);
bool WriteDWordArray(BaseBinaryOutputStream* stream, const uint32_t* buffer, uint32_t offset, uint32_t count);

// Plain reads: the out value is left alone when the read fails.
bool ReadByte(BaseBinaryInputStream* stream, uint8_t* value);
bool ReadBool(BaseBinaryInputStream* stream, bool* value);  // only the byte 1 is true
bool ReadTChar(BaseBinaryInputStream* stream, char16_t* value);
bool ReadShort(BaseBinaryInputStream* stream, int16_t* value);
bool ReadUShort(BaseBinaryInputStream* stream, uint16_t* value, bool raise = true);
bool ReadWord(BaseBinaryInputStream* stream, uint16_t* value, bool raise = true);
bool ReadInt(BaseBinaryInputStream* stream, int32_t* value);
bool ReadUInt(BaseBinaryInputStream* stream, uint32_t* value, bool raise = true);
bool ReadLong(BaseBinaryInputStream* stream, int32_t* value);
bool ReadULong(BaseBinaryInputStream* stream, uint32_t* value);
bool ReadDWord(BaseBinaryInputStream* stream, uint32_t* value);
bool ReadColor(BaseBinaryInputStream* stream, uint32_t* value);
bool ReadFloat(BaseBinaryInputStream* stream, float* value);
bool ReadDouble(BaseBinaryInputStream* stream, double* value);
bool ReadULongLong(BaseBinaryInputStream* stream, uint64_t* value);

uint8_t ReadByteX(BaseBinaryInputStream* stream);
bool ReadBoolX(BaseBinaryInputStream* stream);
char16_t ReadTCharX(BaseBinaryInputStream* stream);
int16_t ReadShortX(BaseBinaryInputStream* stream);
uint16_t ReadUShortX(BaseBinaryInputStream* stream);
uint16_t ReadWordX(BaseBinaryInputStream* stream);
int32_t ReadIntX(BaseBinaryInputStream* stream);
uint32_t ReadUIntX(BaseBinaryInputStream* stream);
int32_t ReadLongX(BaseBinaryInputStream* stream);
uint32_t ReadULongX(BaseBinaryInputStream* stream);
uint32_t ReadDWordX(BaseBinaryInputStream* stream);
uint32_t ReadColorX(BaseBinaryInputStream* stream);
float ReadFloatX(BaseBinaryInputStream* stream);
double ReadDoubleX(BaseBinaryInputStream* stream);
uint64_t ReadULongLongX(BaseBinaryInputStream* stream);

bool WriteByte(BaseBinaryOutputStream* stream, uint8_t value);
bool WriteBool(BaseBinaryOutputStream* stream, bool value);
bool WriteChar(BaseBinaryOutputStream* stream, char16_t value);
bool WriteShort(BaseBinaryOutputStream* stream, int16_t value);
bool WriteUShort(BaseBinaryOutputStream* stream, uint16_t value);
bool WriteWord(BaseBinaryOutputStream* stream, uint16_t value);
bool WriteInt(BaseBinaryOutputStream* stream, int32_t value);
bool WriteUInt(BaseBinaryOutputStream* stream, uint32_t value);
bool WriteLong(BaseBinaryOutputStream* stream, int32_t value);
bool WriteULong(BaseBinaryOutputStream* stream, uint32_t value);
bool WriteDWord(BaseBinaryOutputStream* stream, uint32_t value);
bool WriteColor(BaseBinaryOutputStream* stream, uint32_t value);
bool WriteFloat(BaseBinaryOutputStream* stream, float value);
bool WriteDouble(BaseBinaryOutputStream* stream, double value);
bool WriteULongLong(BaseBinaryOutputStream* stream, uint64_t value);

// The engine string: presence byte (0 for a null text), 32-bit count of
// UTF-16 code units, the code units.
bool WriteString_(BaseBinaryOutputStream* stream, const String* text);

// Reads an engine string, with or without its presence byte, into holder; a
// presence byte other than 1 leaves the holder alone. A count larger than the
// bytes left raises "Read Error" before anything is allocated.
bool ReadString_(BaseBinaryInputStream* stream, ObjectRef* holder, bool withPresenceByte);
// The same record's units into *units (emptied first), for a reader that only compares them;
// *present is false for a record of no text.
bool ReadStringUnits_(BaseBinaryInputStream* stream, std::u16string* units, bool* present, bool withPresenceByte);

// UTF-8 text, optionally after a signed 32-bit byte count. The text ends at
// its first U+0000; a lone surrogate is written as U+FFFD.
bool WriteANSIString(BaseBinaryOutputStream* stream, const String* text, bool withCount);
bool WriteANSIStringLiteral(BaseBinaryOutputStream* stream, const String* text, bool withCount);
// No 8-bit conversion exists: always null.
uint8_t* ConvertToAnsi(const String* text, bool flag);
// The text's code units (2 bytes each when wide, else 1 byte each with '?' for
// units above 0xFF), optionally after a 32-bit count and before a terminator.
bool WriteStringEx(BaseBinaryOutputStream* stream, const String* text, bool wide, bool withCount, bool withTerminator);

// The engine string inside a byte array at a moving offset. The writer needs
// GetStringLength(text) bytes of room. The reader checks every field against
// length; when one runs past it, nothing is read, the offset stays and the
// result is false.
bool WriteStringToByteArray(uint8_t* bytes, uint32_t& offset, const String* text);
bool ReadStringFromByteArray(const uint8_t* bytes, uint32_t& offset, ObjectRef* holder, uint32_t length);

// Date-time: presence byte, 32-bit year, then month, day, hour, minute and
// second bytes, the date's fields read in GMT.
bool WriteDateTime(BaseBinaryOutputStream* stream, const Date* date);
// A date whose fields are cut short is still built (the missing fields 0) and
// stored, with the result false.
bool ReadDateTimeValue(BaseBinaryInputStream* stream, ObjectRef* holder);

// Stored sizes in bytes.
uint32_t GetByteLength();
uint32_t GetBoolLength();
uint32_t GetIntLength();
uint32_t GetUIntLength();
uint32_t GetFloatLength();
uint32_t GetDoubleLength();
uint32_t GetStringLength(const String* text);
uint32_t GetDateTimeLength(const Date* date);
uint32_t GetDateLength(const Date* date);
uint32_t GetTimeLength(const Date* date);

}  // namespace RirizoReruzu
}  // namespace tsr
