#pragma once
// A drawing object's stream as bytes, and a new object of a class read back from such bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/StreamBytes.h"

namespace tsr::testing {

// The bytes Write puts out; a refused write or a length other than GetLength fails the test.
inline std::vector<uint8_t> ObjectStreamBytes(const TessaryObjectBase* object) {
    MemoryOutputStream out;
    EXPECT_TRUE(object->Write(&out, nullptr));
    std::vector<uint8_t> bytes = WrittenBytes(out);
    EXPECT_EQ(object->GetLength(), bytes.size());
    return bytes;
}

// A new ownerless object of the class read from the bytes; *ok receives the read's answer.
template <class Drawn, class... Args>
Ref<Drawn> ObjectReadFromStream(const std::vector<uint8_t>& bytes, bool* ok, Args... args) {
    auto object = make<Drawn>(nullptr, args...);
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const bool read = object->Read(&in, nullptr);
    if (ok) *ok = read;
    return object;
}

}  // namespace tsr::testing
