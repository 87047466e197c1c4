#pragma once
// CloudRirizoReruzu: byte blocks (from CloudSafeMalloc, freed with free()) and data objects.
// The engine's word for word but for two rows: RemoveDataFromData leaves the block alone unless
// the range ends before the last byte, and the data-object variables of AppendDataOb are the
// caller's own.
#include <cstdint>

#include "platform/foundation/Data.h"

namespace tsr::CloudRirizoReruzu {

// A null variable first receives a new data object (capacity a hint when not 0).
void AppendDataOb(Ref<MutableData>& variable, const Data* data, uint32_t capacity);
void AppendDataObRange(Ref<MutableData>& variable, const Data* data, uint32_t offset, uint32_t length,
                       uint32_t capacity);
Ref<MutableData> AppendData(MutableData* data, const void* bytes, uint32_t offset, uint32_t count, uint32_t capacity);
Ref<MutableData> AppendByte(MutableData* data, uint8_t value, uint32_t capacity);
void DeleteBytes(MutableData* data, uint32_t location, uint32_t length);
uint32_t GetDataLength(const Data* data);
int32_t FindByte(const Data* data, uint8_t value, uint32_t start);
// count 0 answers the very block; otherwise the old block is freed.
uint8_t* AppendDataToData(uint8_t* block, uint32_t* length, const void* source, uint32_t offset, uint32_t count);
uint8_t* AppendDataToData_(const uint8_t* block, uint32_t length, const void* source, uint32_t offset, uint32_t count,
                           uint32_t* newLength);
void RemoveDataFromData(uint8_t* block, uint32_t* length, uint32_t offset, uint32_t count);
void MemCpy(void* destination, const void* source, uint32_t count);
void MemCpyEx(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset, uint32_t count);
void MemCpyChars(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                 uint32_t count);
void MemCpyTChars(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                  uint32_t count);
void MemCpyUShorts(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                   uint32_t count);
void MemCpyULongs(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                  uint32_t count);
void MemSetBytes(void* block, uint32_t offset, uint32_t count);
void MemSetTChars(void* block, uint32_t count);
void MemSetUShorts(void* block, uint32_t count);
void MemSetULongs(void* block, uint32_t count);
int MemCmp(const void* first, const void* second, uint32_t count);
Ref<MutableData> DataWithBytes(const void* bytes, uint32_t offset, uint32_t length);
// A UTF-16 byte-order mark; the flag is untouched for fewer than 2 bytes.
bool IsDataUnicode(const void* bytes, uint32_t length, bool* bigEndian);

}  // namespace tsr::CloudRirizoReruzu
