#pragma once
// Shared by the format tests: the records a writer put into a memory stream, split apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/foundation/MemoryOutputStream.h"

namespace tsr::testing {

struct WrittenRecord {
    uint16_t type;
    std::vector<uint8_t> body;
};

inline std::vector<WrittenRecord> WrittenRecords(MemoryOutputStream* stream) {
    uint32_t length = 0;
    const uint8_t* p = stream->GetBytes(&length);
    std::vector<WrittenRecord> records;
    for (uint32_t at = 0; at + 4 <= length;) {
        const uint16_t type = uint16_t(p[at] | (p[at + 1] << 8));
        const uint16_t size = uint16_t(p[at + 2] | (p[at + 3] << 8));
        if (at + 4 + size > length) {
            ADD_FAILURE() << "record past the end of the stream";
            break;
        }
        records.push_back({type, std::vector<uint8_t>(p + at + 4, p + at + 4 + size)});
        at += 4 + size;
    }
    return records;
}

inline uint16_t BodyWord(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

}  // namespace tsr::testing
