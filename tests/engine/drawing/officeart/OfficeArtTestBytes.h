#pragma once
// OfficeArt records built byte by byte for the record tests, and a record's written bytes.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeArtBase.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"

namespace tsr::testing {

// A record: the header word from version and instance, the type, the body's length, the body.
inline std::vector<uint8_t> OfficeArtRecordBytes(uint8_t version, uint16_t instance, uint16_t type,
                                                 const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes;
    AppendLE16(bytes, uint32_t(version & 0xF) | uint32_t(instance) << 4);
    AppendLE16(bytes, type);
    AppendLE32(bytes, uint32_t(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

inline std::vector<uint8_t> LE32Bytes(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> bytes;
    for (uint32_t value : values) AppendLE32(bytes, value);
    return bytes;
}

// What the record's Write puts into a fresh stream (the test fails when it reports failure).
inline std::vector<uint8_t> OfficeArtWrittenBytes(OfficeArtBase* record) {
    return BytesWrittenBy([&](BaseBinaryOutputStream* stream) { return record->Write(stream); });
}

}  // namespace tsr::testing
