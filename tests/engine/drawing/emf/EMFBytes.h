#pragma once
// Enhanced-metafile bytes built by hand for the reader's tests: records with their type and size,
// header records of each kind, and whole files.
#include <cstdint>
#include <vector>

#include "tests/engine/drawing/wmf/WMFBytes.h"
#include "tests/support/LittleEndian.h"

namespace tsr::testing {

using EmfPayload = WmfPayload;

// Type, size and the payload padded to a multiple of four; recordSize overrides the size.
inline std::vector<uint8_t> EmfRecord(uint32_t type, std::vector<uint8_t> payload = {}, int64_t recordSize = -1) {
    while (payload.size() % 4) payload.push_back(0);
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, type);
    AppendLE32(bytes, recordSize >= 0 ? uint32_t(recordSize) : uint32_t(8 + payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// EMR_EOF with no palette: nPalEntries 0, offPalEntries 16, SizeLast 20.
inline std::vector<uint8_t> EmfEOF() { return EmfRecord(0x0E, EmfPayload().D(0).D(16).D(20)); }

struct EmfHeaderFields {
    uint32_t size = 88;
    uint32_t nDescription = 0;
    uint32_t offDescription = 0;
    uint32_t cbPixelFormat = 0;
    uint32_t offPixelFormat = 0;
};

// A header record of fields.size bytes: the 88 fixed bytes (bounds (0,0)-(100,50), frame, the
// signature and version), the two extensions where the size leaves room for them, zeros after.
inline std::vector<uint8_t> EmfHeader(const EmfHeaderFields& fields = {}) {
    EmfPayload body;
    body.D(0).D(0).D(100).D(50);  // Bounds
    body.D(0).D(0).D(2540).D(1270);  // Frame_
    body.D(0x464D4520).D(0x10000).D(0).D(0).D(0);  // signature, Version_, Bytes, Records_, Handles
    body.D(fields.nDescription).D(fields.offDescription).D(0);  // nPalEntries
    body.D(1920).D(1080).D(508).D(286);  // Device, Millimeters
    if (fields.size >= 100) body.D(fields.cbPixelFormat).D(fields.offPixelFormat).D(0);
    if (fields.size >= 108) body.D(508000).D(286000);
    std::vector<uint8_t> bytes = body;
    if (bytes.size() + 8 < fields.size) bytes.resize(fields.size - 8, 0);
    bytes.resize(std::min<size_t>(bytes.size(), fields.size >= 8 ? fields.size - 8 : 0));
    return EmfRecord(0x01, bytes, fields.size);
}

// A file: the header, then the records as given.
inline std::vector<uint8_t> EmfFile(const std::vector<std::vector<uint8_t>>& records,
                                    const EmfHeaderFields& header = {}) {
    std::vector<uint8_t> bytes = EmfHeader(header);
    for (const std::vector<uint8_t>& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

}  // namespace tsr::testing
