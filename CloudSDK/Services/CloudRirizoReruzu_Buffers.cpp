#include "CloudSDK/Services/CloudRirizoReruzu_Buffers.h"

#include <cstring>

#include "engine/foundation/RirizoReruzu_Buffers.h"
#include "platform/foundation/Exception.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {

namespace EB = tsr::RirizoReruzu;

Ref<MutableData> AppendData(MutableData* data, const void* bytes, uint32_t offset, uint32_t count, uint32_t capacity) {
    return EB::AppendData(data, bytes, offset, count, capacity);
}
Ref<MutableData> AppendByte(MutableData* data, uint8_t value, uint32_t capacity) {
    return EB::AppendByte(data, value, capacity);
}
void DeleteBytes(MutableData* data, uint32_t location, uint32_t length) { EB::DeleteBytes(data, location, length); }
uint32_t GetDataLength(const Data* data) { return EB::GetDataLength(data); }
int32_t FindByte(const Data* data, uint8_t value, uint32_t start) { return EB::FindByte(data, value, start); }
uint8_t* AppendDataToData_(const uint8_t* block, uint32_t length, const void* source, uint32_t offset, uint32_t count,
                           uint32_t* newLength) {
    return EB::AppendDataToData_(block, length, source, offset, count, newLength);
}
void MemCpy(void* destination, const void* source, uint32_t count) { EB::MemCpy(destination, source, count); }
void MemCpyEx(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
              uint32_t count) {
    EB::MemCpyEx(destination, destinationOffset, source, sourceOffset, count);
}
void MemCpyChars(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                 uint32_t count) {
    EB::MemCpyChars(destination, destinationOffset, source, sourceOffset, count);
}
void MemCpyTChars(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                  uint32_t count) {
    EB::MemCpyTChars(destination, destinationOffset, source, sourceOffset, count);
}
void MemCpyUShorts(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                   uint32_t count) {
    EB::MemCpyUShorts(destination, destinationOffset, source, sourceOffset, count);
}
void MemCpyULongs(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                  uint32_t count) {
    EB::MemCpyULongs(destination, destinationOffset, source, sourceOffset, count);
}
void MemSetBytes(void* block, uint32_t offset, uint32_t count) { EB::MemSetBytes(block, offset, count); }
void MemSetTChars(void* block, uint32_t count) { EB::MemSetTChars(block, count); }
void MemSetUShorts(void* block, uint32_t count) { EB::MemSetUShorts(block, count); }
void MemSetULongs(void* block, uint32_t count) { EB::MemSetULongs(block, count); }
int MemCmp(const void* first, const void* second, uint32_t count) { return EB::MemCmp(first, second, count); }
Ref<MutableData> DataWithBytes(const void* bytes, uint32_t offset, uint32_t length) {
    return EB::DataWithBytes(bytes, offset, length);
}
bool IsDataUnicode(const void* bytes, uint32_t length, bool* bigEndian) {
    return EB::IsDataUnicode(bytes, length, bigEndian);
}

void AppendDataOb(Ref<MutableData>& variable, const Data* data, uint32_t capacity) {
    if (!variable) variable = EB::AppendData(nullptr, nullptr, 0, 0, capacity);
    if (data) EB::AppendData(variable.get(), data->bytes(), 0, static_cast<uint32_t>(data->length()), 0);
}

void AppendDataObRange(Ref<MutableData>& variable, const Data* data, uint32_t offset, uint32_t length,
                       uint32_t capacity) {
    if (!variable) variable = EB::AppendData(nullptr, nullptr, 0, 0, capacity);
    if (!data) return;
    if (uint64_t{offset} + length > data->length()) throw Exception("NSRangeException", "range beyond the data");
    EB::AppendData(variable.get(), data->bytes(), offset, length, 0);
}

uint8_t* AppendDataToData(uint8_t* block, uint32_t* length, const void* source, uint32_t offset, uint32_t count) {
    return EB::AppendDataToData(block, *length, source, offset, count);
}

void RemoveDataFromData(uint8_t* block, uint32_t* length, uint32_t offset, uint32_t count) {
    // Only a range that ends before the last byte is removed.
    if (count == 0 || uint64_t{offset} + count >= *length) return;
    std::memmove(block + offset, block + offset + count, *length - offset - count);
    *length -= count;
}

}  // namespace tsr::CloudRirizoReruzu
