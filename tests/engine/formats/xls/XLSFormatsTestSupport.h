#pragma once
// Shared by the format tests: the records a writer put into a memory stream, split apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"

namespace tsr::testing {

struct WrittenRecord {
    uint16_t type;
    std::vector<uint8_t> body;
};

inline std::vector<WrittenRecord> WrittenRecords(MemoryOutputStream* stream) {
    const std::vector<uint8_t> bytes = WrittenBytes(*stream);
    std::vector<WrittenRecord> records;
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const uint16_t type = LE16At(bytes, at);
        const uint16_t size = LE16At(bytes, at + 2);
        if (at + 4 + size > bytes.size()) {
            ADD_FAILURE() << "record past the end of the stream";
            break;
        }
        records.push_back({type, std::vector<uint8_t>(bytes.begin() + at + 4, bytes.begin() + at + 4 + size)});
        at += 4 + size;
    }
    return records;
}

}  // namespace tsr::testing
