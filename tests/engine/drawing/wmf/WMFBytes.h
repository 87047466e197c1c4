#pragma once
// Windows-metafile bytes built by hand for the reader's tests: record payloads, whole records
// with their size in words, and files with or without the placeable header.
#include <cstdint>
#include <vector>

#include "tests/support/LittleEndian.h"

namespace tsr::testing {

// A payload of little-endian words, double words and bytes, chained.
class WmfPayload {
public:
    WmfPayload& W(uint32_t value) {
        AppendLE16(m_bytes, value);
        return *this;
    }
    WmfPayload& D(uint32_t value) {
        AppendLE32(m_bytes, value);
        return *this;
    }
    WmfPayload& B(uint8_t value) {
        m_bytes.push_back(value);
        return *this;
    }
    WmfPayload& Bytes(const std::vector<uint8_t>& more) {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }
    WmfPayload& Zeros(size_t count) {
        m_bytes.insert(m_bytes.end(), count, 0);
        return *this;
    }
    operator std::vector<uint8_t>() const { return m_bytes; }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The 6-byte header and the payload (padded to a word); recordSize overrides the size in words.
inline std::vector<uint8_t> WmfRecord(uint16_t function, std::vector<uint8_t> payload = {}, int64_t recordSize = -1) {
    if (payload.size() % 2) payload.push_back(0);
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, recordSize >= 0 ? uint32_t(recordSize) : uint32_t(3 + payload.size() / 2));
    AppendLE16(bytes, function);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline std::vector<uint8_t> WmfEOF() { return WmfRecord(0x0000); }

// The 18-byte metafile header, with room for that many objects.
inline std::vector<uint8_t> WmfHeader(uint16_t objects = 0) {
    return WmfPayload().W(1).W(9).W(0x0300).W(0).W(0).W(objects).D(0).W(0);
}

// A placeable header with the bounding box given.
inline std::vector<uint8_t> WmfPlaceableBox(int16_t left, int16_t top, int16_t right, int16_t bottom,
                                            uint16_t unitsPerInch = 1440) {
    return WmfPayload()
        .D(0x9AC6CDD7)
        .W(0)
        .W(uint16_t(left))
        .W(uint16_t(top))
        .W(uint16_t(right))
        .W(uint16_t(bottom))
        .W(unitsPerInch)
        .D(0)
        .W(0);
}

// The 22-byte placeable header with bounding box (1, 2)–(300, 200) at 1440 units per inch.
inline std::vector<uint8_t> WmfPlaceable() {
    return WmfPayload().D(0x9AC6CDD7).W(0).W(1).W(2).W(300).W(200).W(1440).D(0).W(0x1234);
}

// A file: the placeable header when asked, the metafile header, then the records as given.
inline std::vector<uint8_t> WmfFile(const std::vector<std::vector<uint8_t>>& records, bool placeable = false) {
    std::vector<uint8_t> bytes = placeable ? ConcatBytes({WmfPlaceable(), WmfHeader()}) : WmfHeader();
    for (const std::vector<uint8_t>& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

}  // namespace tsr::testing
