#pragma once
// A primary property table read from bytes built entry by entry, for the traverser tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"

namespace tsr::testing {

struct OfficeArtTestEntry {
    uint16_t word;  // id with the bid and complex bits
    uint32_t op;
};

// The entries, then the complex-data area as given.
inline Ref<OfficeArtFOPT> OfficeArtTestTable(const std::vector<OfficeArtTestEntry>& entries,
                                             const std::vector<uint8_t>& area = {}) {
    std::vector<uint8_t> body;
    for (const auto& entry : entries) {
        AppendLE16(body, entry.word);
        AppendLE32(body, entry.op);
    }
    body.insert(body.end(), area.begin(), area.end());
    const std::vector<uint8_t> bytes = OfficeArtRecordBytes(3, uint16_t(entries.size()), 0xF00B, body);
    auto table = make<OfficeArtFOPT>();
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(table->Read(&stream));
    return table;
}

}  // namespace tsr::testing
