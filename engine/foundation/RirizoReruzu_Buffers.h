#pragma once
// Byte buffers: growable data objects, plain heap buffers (from SafeMalloc,
// their length kept by the caller) and the memory primitives under them.
#include <cstdint>

#include "platform/foundation/Data.h"

namespace tsr::RirizoReruzu {

// Data objects. A null data object is made first (reserving capacity bytes);
// the result is the data object, new or given.
Ref<MutableData> AppendData(MutableData* data, const void* bytes, uint32_t offset, uint32_t count, uint32_t capacity);
Ref<MutableData> AppendByte(MutableData* data, uint8_t value, uint32_t capacity);
// Raises "NSRangeException" when the range leaves the data.
void DeleteBytes(MutableData* data, uint32_t location, uint32_t length);
uint32_t GetDataLength(const Data* data);
// The first index from start on holding value; -1 when there is none.
int32_t FindByte(const Data* data, uint8_t value, uint32_t start);
Ref<MutableData> DataWithBytes(const void* bytes, uint32_t offset, uint32_t length);
// True for a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian).
bool IsDataUnicode(const void* bytes, uint32_t length, bool* bigEndian);

// Heap buffers. Both raise "Error"/"Out of memory" when the new block cannot
// be had or its size does not fit 32 bits.
// Replaces buffer (freed) by a block holding it and count more bytes.
uint8_t* AppendDataToData(uint8_t* buffer, uint32_t& length, const void* source, uint32_t sourceOffset, uint32_t count);
// A new block holding buffer's bytes and the source's; buffer stays the caller's.
uint8_t* AppendDataToData_(const uint8_t* buffer, uint32_t length, const void* source, uint32_t sourceOffset,
                           uint32_t count, uint32_t* newLength);
// Removes a range that lies inside length; any other range changes nothing.
void RemoveDataFromData(uint8_t* buffer, uint32_t& length, uint32_t start, uint32_t count);

// Memory primitives. Copies need regions that do not overlap.
void MemCpy(void* destination, const void* source, uint32_t count);
void MemCpyEx(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset, uint32_t count);
void MemCpyChars(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                 uint32_t count);
// Offsets and count in 16-bit units.
void MemCpyTChars(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                  uint32_t count);
void MemCpyUShorts(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                   uint32_t count);
// Offsets and count in 32-bit units.
void MemCpyULongs(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                  uint32_t count);
void MemSetBytes(void* buffer, uint32_t offset, uint32_t count);
void MemSetTChars(void* buffer, uint32_t count);
void MemSetUShorts(void* buffer, uint32_t count);
void MemSetULongs(void* buffer, uint32_t count);
// Negative, 0 or positive, as memcmp.
int MemCmp(const void* first, const void* second, uint32_t count);
int MemCmpChars(const void* first, const void* second, uint32_t count);
// Over 2 x count bytes, in byte order.
int MemCmpTChars(const void* first, const void* second, uint32_t count);

}  // namespace tsr::RirizoReruzu
