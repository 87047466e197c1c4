#pragma once
// What a writer put into a memory stream, as a byte vector to compare, a stream that refuses
// every write and one that refuses a single write.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/MemoryOutputStream.h"

namespace tsr::testing {

inline std::vector<uint8_t> WrittenBytes(MemoryOutputStream& stream) {
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

// The bytes write puts into a fresh stream; a write that reports failure fails the test.
inline std::vector<uint8_t> BytesWrittenBy(const std::function<bool(BaseBinaryOutputStream*)>& write) {
    MemoryOutputStream stream;
    EXPECT_TRUE(write(&stream));
    return WrittenBytes(stream);
}

// A stream that refuses every write, for the failure paths of writers.
class FailingOutputStream : public BaseBinaryOutputStream {
public:
    int32_t WriteData(const void*, uint32_t, uint32_t) override { return -1; }
    bool WriteByte(uint8_t) override { return false; }
};

// Refuses the one write that would start at a given position and takes every other.
class RefusingOneWriteStream : public MemoryOutputStream {
public:
    explicit RefusingOneWriteStream(uint32_t refuseAt) : m_refuseAt(refuseAt) {
        m_bWritesToMemory = false;  // every write comes to WriteData
    }
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        if (!m_refused && GetPosition() == m_refuseAt) {
            m_refused = true;
            return -1;
        }
        return MemoryOutputStream::WriteData(buffer, offset, count);
    }
    bool WriteByte(uint8_t value) override { return WriteData(&value, 0, 1) == 1; }

private:
    uint32_t m_refuseAt;
    bool m_refused = false;
};

}  // namespace tsr::testing
