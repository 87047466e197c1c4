#pragma once
// A record of the engine's byte format on its own: the bytes a node or info writes, sized from its
// GetLength, and reading such bytes into a receiver, which must use them up exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/richtext/model/DocSerializeHelper.h"

namespace tsr::testing::richtext {

template <class Record>
std::vector<uint8_t> recordBytesOf(Record* record) {
    DocSerializeHelper sizing(false, 0);
    std::vector<uint8_t> bytes(record->GetLength(&sizing));
    DocSerializeHelper context(false, uint32_t(bytes.size()));
    uint32_t offset = 0;
    record->Write(bytes.data(), offset, &context);
    EXPECT_EQ(offset, bytes.size());
    return bytes;
}

template <class Record>
void readRecordInto(Record* record, const std::vector<uint8_t>& bytes) {
    DocSerializeHelper context(true, uint32_t(bytes.size()));
    uint32_t offset = 0;
    record->Read(bytes.data(), offset, &context);
    EXPECT_EQ(offset, bytes.size());
}

}  // namespace tsr::testing::richtext
