#pragma once
// A FILETIME value: a 64-bit count of 100-nanosecond intervals kept as its two 32-bit halves.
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
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }

    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

}  // namespace tsr
