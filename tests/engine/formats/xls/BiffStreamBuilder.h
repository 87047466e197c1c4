#pragma once
// Bare BIFF8 workbook streams built record by record, for what no tool writes (malformed records,
// chart substreams between worksheets, cut shared strings).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSRecordNumbers.h"
#include "tests/support/LittleEndian.h"

namespace tsr::biff {

using Bytes = std::vector<uint8_t>;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::AppendLEDouble;
using tsr::testing::ConcatBytes;

// An 8-bit string without its count: option byte 0, then the characters.
inline Bytes Str8(const std::string& text) {
    Bytes b{0x00};
    b.insert(b.end(), text.begin(), text.end());
    return b;
}
// A 16-bit string without its count: option byte 1, then UTF-16LE units.
inline Bytes Str16(const std::u16string& text) {
    Bytes b{0x01};
    for (char16_t c : text) AppendLE16(b, c);
    return b;
}

struct BiffStream {
    Bytes bytes;

    BiffStream& Rec(uint16_t number, const Bytes& body) {
        AppendLE16(bytes, number);
        AppendLE16(bytes, uint32_t(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    BiffStream& Bof(uint16_t type, uint16_t number = kXLSRecordBOF, uint16_t version = kXLSBiff8Version) {
        Bytes b;
        AppendLE16(b, version);
        AppendLE16(b, type);
        AppendLE16(b, 0x0DBB);
        AppendLE16(b, 0x07CC);
        AppendLE32(b, 0);
        AppendLE32(b, 0x06);
        return Rec(number, b);
    }
    BiffStream& Eof() { return Rec(kXLSRecordEOF, {}); }
    // BOUNDSHEET with an 8-bit name; the stream position is not used by the reader.
    BiffStream& BoundSheet(const std::string& name, uint8_t type = 0) {
        Bytes b;
        AppendLE32(b, 0);
        b.push_back(0);
        b.push_back(type);
        b.push_back(uint8_t(name.size()));
        Bytes s = Str8(name);
        b.insert(b.end(), s.begin(), s.end());
        return Rec(kXLSRecordBoundSheet, b);
    }
    BiffStream& Number(uint16_t row, uint16_t col, double v, uint16_t xf = 0) {
        Bytes b;
        AppendLE16(b, row);
        AppendLE16(b, col);
        AppendLE16(b, xf);
        AppendLEDouble(b, v);
        return Rec(kXLSRecordNumber, b);
    }
    BiffStream& Label(uint16_t row, uint16_t col, const std::string& text) {
        Bytes b;
        AppendLE16(b, row);
        AppendLE16(b, col);
        AppendLE16(b, 0);
        AppendLE16(b, uint32_t(text.size()));
        Bytes s = Str8(text);
        b.insert(b.end(), s.begin(), s.end());
        return Rec(kXLSRecordLabel, b);
    }
    BiffStream& LabelSST(uint16_t row, uint16_t col, uint32_t index) {
        Bytes b;
        AppendLE16(b, row);
        AppendLE16(b, col);
        AppendLE16(b, 0);
        AppendLE32(b, index);
        return Rec(kXLSRecordLabelSST, b);
    }
};

// Little-endian 16-bit words.
inline Bytes Words(std::initializer_list<uint32_t> words) {
    Bytes b;
    for (uint32_t w : words) AppendLE16(b, w);
    return b;
}

// A workbook stream of one worksheet: globals holding the records of globals and its directory
// entry, then the sheet's BOF, the records of body and its EOF.
inline Bytes OneWorksheetStream(const Bytes& body, const std::string& name = "Sheet1", const Bytes& globals = {}) {
    BiffStream s;
    s.Bof(kXLSSubstreamGlobals);
    s.bytes.insert(s.bytes.end(), globals.begin(), globals.end());
    const size_t entry = s.bytes.size() + 4;
    s.BoundSheet(name);
    s.Eof();
    const uint32_t at = uint32_t(s.bytes.size());
    for (int k = 0; k < 4; ++k) s.bytes[entry + k] = uint8_t(at >> (8 * k));
    s.Bof(kXLSSubstreamWorksheet);
    s.bytes.insert(s.bytes.end(), body.begin(), body.end());
    s.Eof();
    return s.bytes;
}

}  // namespace tsr::biff
