#pragma once
// CloudRirizoReruzu: typed values, arrays and strings on the library's binary streams, all
// little-endian, one stream read or write per value.
//
// The typed readers and writers are the engine's word for word: a reader whose raise flag is
// set (all but ReadUShort, ReadWord and ReadUInt, which take it from the caller) raises
// "Read Error" when a stream that does not wait has no bytes; a stream read answering 0 or -1
// makes the plain forms answer false and the X forms raise. A stream that cannot take bytes
// ends a write with false instead of being asked again for ever.
//
// Strings differ: ReadString_ answers false, never raises, for a count whose bytes the stream
// cannot still give, and reads nothing sized by it; WriteANSIString writes the whole text
// (characters U+0000 included) and nothing at all for a text without a UTF-8 form.
#include <cstdint>

#include "CloudSDK/Services/CloudBaseBinaryInputStream.h"
#include "CloudSDK/Services/CloudBaseBinaryOutputStream.h"
#include "CloudSDK/Services/CloudObjectRef.h"
#include "platform/foundation/String.h"

namespace tsr::CloudRirizoReruzu {

bool ReadData(CloudBaseBinaryInputStream* stream, void* buffer, uint32_t offset, uint32_t count, bool raise);
bool WriteData(CloudBaseBinaryOutputStream* stream, const void* buffer, uint32_t offset, uint32_t count);

bool ReadByte(CloudBaseBinaryInputStream* stream, uint8_t* value);
bool ReadBool(CloudBaseBinaryInputStream* stream, bool* value);  // only the byte 1 is true
bool ReadTChar(CloudBaseBinaryInputStream* stream, char16_t* value);
bool ReadShort(CloudBaseBinaryInputStream* stream, int16_t* value);
bool ReadUShort(CloudBaseBinaryInputStream* stream, uint16_t* value, bool raise);
bool ReadWord(CloudBaseBinaryInputStream* stream, uint16_t* value, bool raise);
bool ReadInt(CloudBaseBinaryInputStream* stream, int32_t* value);
bool ReadUInt(CloudBaseBinaryInputStream* stream, uint32_t* value, bool raise);
bool ReadLong(CloudBaseBinaryInputStream* stream, int32_t* value);
bool ReadULong(CloudBaseBinaryInputStream* stream, uint32_t* value);
bool ReadDWord(CloudBaseBinaryInputStream* stream, uint32_t* value);
bool ReadFloat(CloudBaseBinaryInputStream* stream, float* value);
bool ReadDouble(CloudBaseBinaryInputStream* stream, double* value);
bool ReadULongLong(CloudBaseBinaryInputStream* stream, uint64_t* value);

uint8_t ReadByteX(CloudBaseBinaryInputStream* stream);
bool ReadBoolX(CloudBaseBinaryInputStream* stream);
char16_t ReadTCharX(CloudBaseBinaryInputStream* stream);
int16_t ReadShortX(CloudBaseBinaryInputStream* stream);
uint16_t ReadUShortX(CloudBaseBinaryInputStream* stream);
uint16_t ReadWordX(CloudBaseBinaryInputStream* stream);
int32_t ReadIntX(CloudBaseBinaryInputStream* stream);
uint32_t ReadUIntX(CloudBaseBinaryInputStream* stream);
int32_t ReadLongX(CloudBaseBinaryInputStream* stream);
uint32_t ReadULongX(CloudBaseBinaryInputStream* stream);
uint32_t ReadDWordX(CloudBaseBinaryInputStream* stream);
float ReadFloatX(CloudBaseBinaryInputStream* stream);
double ReadDoubleX(CloudBaseBinaryInputStream* stream);
uint64_t ReadULongLongX(CloudBaseBinaryInputStream* stream);

bool WriteByte(CloudBaseBinaryOutputStream* stream, uint8_t value);
bool WriteBool(CloudBaseBinaryOutputStream* stream, bool value);
bool WriteChar(CloudBaseBinaryOutputStream* stream, char16_t value);
bool WriteShort(CloudBaseBinaryOutputStream* stream, int16_t value);
bool WriteUShort(CloudBaseBinaryOutputStream* stream, uint16_t value);
bool WriteWord(CloudBaseBinaryOutputStream* stream, uint16_t value);
bool WriteInt(CloudBaseBinaryOutputStream* stream, int32_t value);
bool WriteUInt(CloudBaseBinaryOutputStream* stream, uint32_t value);
bool WriteLong(CloudBaseBinaryOutputStream* stream, int32_t value);
bool WriteULong(CloudBaseBinaryOutputStream* stream, uint32_t value);
bool WriteDWord(CloudBaseBinaryOutputStream* stream, uint32_t value);
bool WriteFloat(CloudBaseBinaryOutputStream* stream, float value);
bool WriteDouble(CloudBaseBinaryOutputStream* stream, double value);
bool WriteULongLong(CloudBaseBinaryOutputStream* stream, uint64_t value);

// Reads fill the array's start; writes take the element offset and count.
bool ReadCharArray(CloudBaseBinaryInputStream* stream, void* array, uint32_t count, bool raise);
bool ReadTCharArray(CloudBaseBinaryInputStream* stream, char16_t* array, uint32_t count, bool raise);
bool ReadWordArray(CloudBaseBinaryInputStream* stream, uint16_t* array, uint32_t count, bool raise);
bool ReadDWordArray(CloudBaseBinaryInputStream* stream, uint32_t* array, uint32_t count, bool raise);
bool WriteCharArray(CloudBaseBinaryOutputStream* stream, const void* array, uint32_t offset, uint32_t count);
bool WriteTCharArray(CloudBaseBinaryOutputStream* stream, const char16_t* array, uint32_t offset, uint32_t count);
bool WriteWordArray(CloudBaseBinaryOutputStream* stream, const uint16_t* array, uint32_t offset, uint32_t count);
bool WriteDWordArray(CloudBaseBinaryOutputStream* stream, const uint32_t* array, uint32_t offset, uint32_t count);

// The string record: presence byte (0 for a null string, which ends it), 32-bit count of UTF-16
// code units, the code units.
bool WriteString_(CloudBaseBinaryOutputStream* stream, const String* string);
// Without presence the record starts at the count. A presence byte other than 1 leaves the
// holder as it was and answers true; an empty record stores the shared empty string.
bool ReadString_(CloudBaseBinaryInputStream* stream, CloudObjectRef* holder, uint32_t presence);
// The text's UTF-8 bytes, after their count as WriteInt when withLength is set; no terminator.
bool WriteANSIString(CloudBaseBinaryOutputStream* stream, const String* string, bool withLength);
bool WriteANSIStringLiteral(CloudBaseBinaryOutputStream* stream, const String* string, bool withLength);
// No 8-bit form is made: always null.
uint8_t* ConvertToAnsi(const String* string, bool flag);

}  // namespace tsr::CloudRirizoReruzu
