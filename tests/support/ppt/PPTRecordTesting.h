#pragma once
// Slide-show records built byte by byte, read from bytes and written to bytes, for the record
// tests and the fixture walks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/ppt/PPTRecordBase.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"

namespace tsr::testing {

// A record: the header word from version and instance, the type, the body's length, the body
// (the header the OfficeArt records have too).
inline std::vector<uint8_t> PPTRecordBytes(uint8_t version, uint16_t instance, uint16_t type,
                                           const std::vector<uint8_t>& body) {
    return OfficeArtRecordBytes(version, instance, type, body);
}

// What the record's WriteToStream puts into a fresh stream (the test fails when it reports failure).
inline std::vector<uint8_t> PPTWrittenBytes(MSOfficeRecordBase* record, Object* context = nullptr) {
    return BytesWrittenBy([&](BaseBinaryOutputStream* stream) { return record->WriteToStream(stream, context); });
}

// Reads a whole record from the start of bytes; the stream's offset afterwards goes to *end.
inline bool ReadPPTRecordFrom(MSOfficeRecordBase* record, const std::vector<uint8_t>& bytes, uint32_t* end = nullptr,
                              Object* context = nullptr) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    const bool ok = record->ReadFromStream(&stream, context);
    if (end) *end = stream.GetOffset();
    return ok;
}

// The reason of the "Read Error" that f raises; empty when it raises none.
template <class F>
std::string PPTReadErrorReason(F f) {
    try {
        f();
    } catch (const Exception& e) {
        if (e.name() == "Read Error") return e.reason().empty() ? "(no reason)" : e.reason();
        throw;
    }
    return "";
}

}  // namespace tsr::testing
