#include "engine/foundation/RirizoReruzu_Buffers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"

namespace tsr::RirizoReruzu {

namespace {

void Copy(void* destination, uint64_t destinationOffset, const void* source, uint64_t sourceOffset, uint64_t count) {
    if (count == 0) return;
    std::memcpy(static_cast<uint8_t*>(destination) + destinationOffset,
                static_cast<const uint8_t*>(source) + sourceOffset, count);
}

void Zero(void* buffer, uint64_t offset, uint64_t count) {
    if (count == 0) return;
    std::memset(static_cast<uint8_t*>(buffer) + offset, 0, count);
}

int Compare(const void* first, const void* second, uint64_t count) {
    if (count == 0) return 0;
    return std::memcmp(first, second, count);
}

}  // namespace

Ref<MutableData> AppendData(MutableData* data, const void* bytes, uint32_t offset, uint32_t count, uint32_t capacity) {
    Ref<MutableData> target(data);
    if (!target) {
        target = MutableData::create();
        if (capacity != 0) target->mutableVector().reserve(capacity);
    }
    if (count != 0) target->appendBytes(static_cast<const uint8_t*>(bytes) + offset, count);
    return target;
}

Ref<MutableData> AppendByte(MutableData* data, uint8_t value, uint32_t capacity) {
    return AppendData(data, &value, 0, 1, capacity);
}

void DeleteBytes(MutableData* data, uint32_t location, uint32_t length) {
    if (data) data->replaceBytesInRange(location, length, nullptr, 0);
}

uint32_t GetDataLength(const Data* data) { return data ? static_cast<uint32_t>(data->length()) : 0; }

int32_t FindByte(const Data* data, uint8_t value, uint32_t start) {
    if (!data || start >= data->length()) return -1;
    const auto* begin = data->bytes();
    const auto* found = static_cast<const uint8_t*>(std::memchr(begin + start, value, data->length() - start));
    return found ? static_cast<int32_t>(found - begin) : -1;
}

Ref<MutableData> DataWithBytes(const void* bytes, uint32_t offset, uint32_t length) {
    auto data = MutableData::create();
    if (length != 0) data->appendBytes(static_cast<const uint8_t*>(bytes) + offset, length);
    return data;
}

bool IsDataUnicode(const void* bytes, uint32_t length, bool* bigEndian) {
    if (length < 2) return false;
    const auto* b = static_cast<const uint8_t*>(bytes);
    bool result = false;
    bool big = false;
    if (b[0] == 0xFF && b[1] == 0xFE) {
        result = true;
    } else if (b[0] == 0xFE && b[1] == 0xFF) {
        result = true;
        big = true;
    }
    if (bigEndian) *bigEndian = big;
    return result;
}

uint8_t* AppendDataToData_(const uint8_t* buffer, uint32_t length, const void* source, uint32_t sourceOffset,
                           uint32_t count, uint32_t* newLength) {
    const uint64_t total = uint64_t{length} + count;
    if (total > std::numeric_limits<uint32_t>::max()) throw Exception("Error", "Out of memory");
    auto* block = static_cast<uint8_t*>(SafeMalloc(total));
    Copy(block, 0, buffer, 0, length);
    Copy(block, length, source, sourceOffset, count);
    if (newLength) *newLength = static_cast<uint32_t>(total);
    return block;
}

uint8_t* AppendDataToData(uint8_t* buffer, uint32_t& length, const void* source, uint32_t sourceOffset,
                          uint32_t count) {
    if (count == 0) return buffer;
    uint8_t* block = AppendDataToData_(buffer, length, source, sourceOffset, count, &length);
    std::free(buffer);
    return block;
}

void RemoveDataFromData(uint8_t* buffer, uint32_t& length, uint32_t start, uint32_t count) {
    if (count == 0 || uint64_t{start} + count > length) return;
    std::memmove(buffer + start, buffer + start + count, length - start - count);
    length -= count;
}

void MemCpy(void* destination, const void* source, uint32_t count) { Copy(destination, 0, source, 0, count); }
void MemCpyEx(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
              uint32_t count) {
    Copy(destination, destinationOffset, source, sourceOffset, count);
}
void MemCpyChars(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                 uint32_t count) {
    Copy(destination, destinationOffset, source, sourceOffset, count);
}
void MemCpyTChars(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                  uint32_t count) {
    Copy(destination, uint64_t{destinationOffset} * 2, source, uint64_t{sourceOffset} * 2, uint64_t{count} * 2);
}
void MemCpyUShorts(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                   uint32_t count) {
    MemCpyTChars(destination, destinationOffset, source, sourceOffset, count);
}
void MemCpyULongs(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset,
                  uint32_t count) {
    Copy(destination, uint64_t{destinationOffset} * 4, source, uint64_t{sourceOffset} * 4, uint64_t{count} * 4);
}
void MemSetBytes(void* buffer, uint32_t offset, uint32_t count) { Zero(buffer, offset, count); }
void MemSetTChars(void* buffer, uint32_t count) { Zero(buffer, 0, uint64_t{count} * 2); }
void MemSetUShorts(void* buffer, uint32_t count) { Zero(buffer, 0, uint64_t{count} * 2); }
void MemSetULongs(void* buffer, uint32_t count) { Zero(buffer, 0, uint64_t{count} * 4); }
int MemCmp(const void* first, const void* second, uint32_t count) { return Compare(first, second, count); }
int MemCmpChars(const void* first, const void* second, uint32_t count) { return Compare(first, second, count); }
int MemCmpTChars(const void* first, const void* second, uint32_t count) {
    return Compare(first, second, uint64_t{count} * 2);
}

}  // namespace tsr::RirizoReruzu
