#pragma once
// The two time layouts of the metafile family that the property sets and slide-show records also
// read and write: a FILETIME (a 64-bit count of 100-nanosecond intervals kept as its two 32-bit
// halves) and a SYSTEMTIME (eight 16-bit calendar fields).
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class FILE_TIME_ : public Object {
public:
    FILE_TIME_() = default;
    FILE_TIME_(uint32_t low, uint32_t high) : dwLowDateTime(low), dwHighDateTime(high) {}

    // Raises "Read Error" when the data ends early.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    // The 8 bytes at bytes + position, which moves on by 8. The array's length comes with it: 8
    // bytes that do not all lie inside it raise "Read Error" and leave the value and the position
    // as they were.
    bool ReadFromByteArray(const uint8_t* bytes, uint64_t length, uint32_t& position);
    // Stops at the first write that fails and answers NO.
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }

    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

class SYSTEMTIME_ : public Object {
public:
    // Raises "Read Error" when the data ends early.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    // Stops at the first write that fails and answers NO.
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 16; }

    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

}  // namespace tsr
