#pragma once
// Walks a written workbook stream record by record and checks what any reader relies on: record
// sizes, substream nesting (charts embedded in a sheet nest inside it), the sheet positions in
// BOUNDSHEET, the INDEX and DBCELL cross references, the shared-string counts, the string positions
// in EXTSST and the palette size. Each failure is one line of text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/LittleEndian.h"

namespace tsr::xlstest {

struct Record {
    uint16_t type = 0;
    uint32_t offset = 0;  // of the record header
    std::vector<uint8_t> data;
};

// A checker of damaged streams reads fields that may be cut short: 0 where one is not all there.
inline uint16_t Word(const std::vector<uint8_t>& d, size_t at) { return LittleEndianReader(d).WordAt(at); }
inline uint32_t DWord(const std::vector<uint8_t>& d, size_t at) { return LittleEndianReader(d).DWordAt(at); }

// The records up to the end or up to the padding record (type 0) after the last EOF.
inline std::vector<Record> Records(const std::vector<uint8_t>& stream, std::vector<std::string>* problems = nullptr) {
    std::vector<Record> records;
    size_t at = 0;
    while (at + 4 <= stream.size()) {
        const uint16_t type = Word(stream, at);
        const uint16_t length = Word(stream, at + 2);
        if (type == 0) break;  // the padding after the last EOF
        if (at + 4 + length > stream.size()) {
            if (problems) problems->push_back("record at " + std::to_string(at) + " runs past the end");
            break;
        }
        Record r;
        r.type = type;
        r.offset = uint32_t(at);
        r.data.assign(stream.begin() + long(at) + 4, stream.begin() + long(at) + 4 + length);
        records.push_back(std::move(r));
        at += 4 + length;
    }
    return records;
}

// The shared strings of the SST and its CONTINUE records, and the two counts of its header.
struct SharedStrings {
    uint32_t total = 0;
    uint32_t unique = 0;
    std::vector<std::u16string> strings;
    // Where each string's first byte lies in the stream, and where the header of its record starts.
    std::vector<uint32_t> positions;
    std::vector<uint32_t> recordOffsets;
    bool present = false;
};

// With plainOnly, an entry with formatting runs or phonetic data is a problem (our writer writes
// none); otherwise they are passed over.
inline SharedStrings ReadSharedStrings(const std::vector<Record>& records, std::vector<std::string>* problems,
                                       bool plainOnly = true) {
    SharedStrings result;
    size_t i = 0;
    while (i < records.size() && records[i].type != kXLSRecordSST) ++i;
    if (i == records.size()) return result;
    result.present = true;
    std::vector<std::vector<uint8_t>> pieces{records[i].data};
    std::vector<uint32_t> pieceOffsets{records[i].offset};
    for (size_t j = i + 1; j < records.size() && records[j].type == kXLSRecordContinue; ++j) {
        pieces.push_back(records[j].data);
        pieceOffsets.push_back(records[j].offset);
    }
    result.total = DWord(pieces[0], 0);
    result.unique = DWord(pieces[0], 4);
    size_t piece = 0, at = 8;
    auto fail = [&](const std::string& what) {
        if (problems) problems->push_back("SST: " + what);
    };
    auto nextPiece = [&]() -> bool {
        if (++piece >= pieces.size()) return false;
        at = 0;
        return true;
    };
    while (result.strings.size() < result.unique) {
        if (at >= pieces[piece].size() && !nextPiece()) {
            fail("ends after " + std::to_string(result.strings.size()) + " strings");
            break;
        }
        if (at + 3 > pieces[piece].size()) {
            fail("an entry head is split across records");
            break;
        }
        result.positions.push_back(pieceOffsets[piece] + 4 + uint32_t(at));
        result.recordOffsets.push_back(pieceOffsets[piece]);
        uint32_t count = Word(pieces[piece], at);
        uint8_t options = pieces[piece][at + 2];
        at += 3;
        if ((options & 0x0C) && plainOnly) {
            fail("unexpected rich or phonetic entry");
            break;
        }
        const size_t head = ((options & 0x08) ? 2 : 0) + ((options & 0x04) ? 4 : 0);
        if (at + head > pieces[piece].size()) {
            fail("an entry head is split across records");
            break;
        }
        uint64_t trailing = (options & 0x08) ? 4 * uint64_t{Word(pieces[piece], at)} : 0;
        if (options & 0x04) trailing += DWord(pieces[piece], at + ((options & 0x08) ? 2 : 0));
        at += head;
        std::u16string text;
        while (text.size() < count) {
            if (at >= pieces[piece].size()) {
                if (!nextPiece()) break;
                options = pieces[piece][at++];  // a continued entry repeats its width
            }
            const size_t width = (options & 1) ? 2 : 1;
            if (at + width > pieces[piece].size()) {
                fail("a character is split across records");
                return result;
            }
            text.push_back(width == 2 ? char16_t(Word(pieces[piece], at)) : char16_t(pieces[piece][at]));
            at += width;
        }
        // The runs and phonetic data go on in the next record without a width byte.
        while (text.size() == count && trailing > 0) {
            if (at >= pieces[piece].size() && !nextPiece()) break;
            const size_t step = size_t(std::min<uint64_t>(trailing, pieces[piece].size() - at));
            at += step;
            trailing -= step;
        }
        if (text.size() < count || trailing > 0) {
            fail("an entry runs past the last record");
            break;
        }
        result.strings.push_back(std::move(text));
    }
    return result;
}

inline std::vector<std::string> CheckStream(const std::vector<uint8_t>& stream, bool plainStrings = true) {
    std::vector<std::string> problems;
    const std::vector<Record> records = Records(stream, &problems);
    auto at = [&](uint32_t offset) -> const Record* {
        for (const Record& r : records)
            if (r.offset == offset) return &r;
        return nullptr;
    };
    // The substream type a BOF carries for each BOUNDSHEET sheet type: worksheet (or dialog),
    // macro sheet, chart sheet.
    auto substreamTypeOf = [](uint8_t sheetType) -> uint16_t {
        return sheetType == 0 ? kXLSSubstreamWorksheet : sheetType == 1 ? 0x0040 : sheetType == 2 ? 0x0020 : 0;
    };
    constexpr uint16_t kChartSubstream = 0x0020;
    int depth = 0;
    std::vector<uint32_t> topLevelBOFs;
    std::vector<const Record*> boundSheets;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (r.data.size() > kMaxXLSRecordData)
            problems.push_back("record 0x" + std::to_string(r.type) + " holds " + std::to_string(r.data.size()) +
                               " bytes");
        if (r.type == kXLSRecordBOF) {
            if (depth == 0) topLevelBOFs.push_back(r.offset);
            if (depth != 0 && Word(r.data, 2) != kChartSubstream) problems.push_back("BOF inside a substream");
            ++depth;
        } else if (r.type == kXLSRecordEOF) {
            if (depth < 1) problems.push_back("EOF outside a substream");
            --depth;
        } else if (depth < 1) {
            problems.push_back("record outside a substream at " + std::to_string(r.offset));
        }
        if (r.type == kXLSRecordBoundSheet) boundSheets.push_back(&r);
        if (r.type == kXLSRecordIndex) {
            const Record* defColWidth = at(DWord(r.data, 12));
            if (!defColWidth || defColWidth->type != kXLSRecordDefColWidth)
                problems.push_back("INDEX ibXF is not on DEFCOLWIDTH");
            for (size_t b = 16; b + 4 <= r.data.size(); b += 4) {
                const Record* dbCell = at(DWord(r.data, b));
                if (!dbCell || dbCell->type != kXLSRecordDBCell) {
                    problems.push_back("INDEX entry is not on a DBCELL");
                    continue;
                }
                // A block of 32 rows that holds none has a DBCELL of its four bytes alone.
                if (dbCell->data.size() == 4 && DWord(dbCell->data, 0) == 0) continue;
                const Record* firstRow = at(dbCell->offset - DWord(dbCell->data, 0));
                if (!firstRow || firstRow->type != kXLSRecordRow) {
                    problems.push_back("DBCELL does not point back at its first ROW");
                    continue;
                }
                // The offsets lead from the second ROW to each row's first cell record.
                const uint32_t rows = uint32_t(dbCell->data.size() - 4) / 2;
                uint32_t position = firstRow->offset + 20;
                for (uint32_t k = 0; k < rows; ++k) {
                    position += Word(dbCell->data, 4 + 2 * k);
                    const Record* cell = at(position);
                    const uint32_t row = Word(firstRow->data, 0) + k;
                    // An empty row leads on to the next row's cells (or the DBCELL).
                    if (cell && cell->type != kXLSRecordDBCell && cell->type != kXLSRecordRow &&
                        Word(cell->data, 0) < row)
                        problems.push_back("DBCELL offset of row " + std::to_string(row) + " is off");
                    if (!cell) problems.push_back("DBCELL offset of row " + std::to_string(row) + " is not a record");
                }
            }
        }
        if (r.type == kXLSRecordPalette && Word(r.data, 0) != 56)
            problems.push_back("PALETTE does not hold 56 colours");
    }
    if (depth != 0) problems.push_back("unbalanced BOF and EOF");
    for (const Record* r : boundSheets) {
        const uint32_t position = DWord(r->data, 0);
        const Record* bof = at(position);
        const bool topLevel = std::find(topLevelBOFs.begin(), topLevelBOFs.end(), position) != topLevelBOFs.end();
        if (!bof || bof->type != kXLSRecordBOF || !topLevel ||
            Word(bof->data, 2) != substreamTypeOf(r->data.size() > 5 ? r->data[5] : 0xFF))
            problems.push_back("BOUNDSHEET does not point at the BOF of a sheet of its type");
    }
    const SharedStrings sst = ReadSharedStrings(records, &problems, plainStrings);
    if (sst.present && (sst.total != sst.unique || sst.strings.size() != sst.unique))
        problems.push_back("SST counts do not match its entries");
    // Each EXTSST entry names the first string of its bucket: where it lies in the stream, and
    // how far that is from the start of its record.
    for (const Record& r : records) {
        if (r.type != kXLSRecordExtSST) continue;
        const uint32_t bucket = Word(r.data, 0);
        const size_t entries = r.data.size() >= 2 ? (r.data.size() - 2) / 8 : 0;
        if (bucket == 0 && entries > 0) problems.push_back("EXTSST has buckets of no strings");
        for (size_t k = 0; k < entries && bucket > 0; ++k) {
            const size_t string = k * bucket;
            const uint32_t position = DWord(r.data, 2 + 8 * k);
            if (string >= sst.positions.size() || position != sst.positions[string] ||
                Word(r.data, 6 + 8 * k) != position - sst.recordOffsets[string])
                problems.push_back("EXTSST entry " + std::to_string(k) + " does not point at string " +
                                   std::to_string(string));
        }
    }
    return problems;
}

}  // namespace tsr::xlstest
