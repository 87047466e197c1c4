#pragma once
// Walks a written workbook stream record by record and checks what any reader relies on: record
// sizes, substream nesting, the sheet positions in BOUNDSHEET, the INDEX and DBCELL cross
// references, the shared-string counts and the palette size. Each failure is one line of text.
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
    bool present = false;
};

inline SharedStrings ReadSharedStrings(const std::vector<Record>& records, std::vector<std::string>* problems) {
    SharedStrings result;
    size_t i = 0;
    while (i < records.size() && records[i].type != kXLSRecordSST) ++i;
    if (i == records.size()) return result;
    result.present = true;
    std::vector<std::vector<uint8_t>> pieces{records[i].data};
    for (size_t j = i + 1; j < records.size() && records[j].type == kXLSRecordContinue; ++j)
        pieces.push_back(records[j].data);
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
        uint32_t count = Word(pieces[piece], at);
        uint8_t options = pieces[piece][at + 2];
        at += 3;
        if (options & 0x0C) {
            fail("unexpected rich or phonetic entry");
            break;
        }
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
        if (text.size() < count) {
            fail("an entry runs past the last record");
            break;
        }
        result.strings.push_back(std::move(text));
    }
    return result;
}

inline std::vector<std::string> CheckStream(const std::vector<uint8_t>& stream) {
    std::vector<std::string> problems;
    const std::vector<Record> records = Records(stream, &problems);
    auto at = [&](uint32_t offset) -> const Record* {
        for (const Record& r : records)
            if (r.offset == offset) return &r;
        return nullptr;
    };
    int depth = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (r.data.size() > kMaxXLSRecordData)
            problems.push_back("record 0x" + std::to_string(r.type) + " holds " + std::to_string(r.data.size()) +
                               " bytes");
        if (r.type == kXLSRecordBOF) {
            if (depth != 0) problems.push_back("BOF inside a substream");
            ++depth;
        } else if (r.type == kXLSRecordEOF) {
            if (depth != 1) problems.push_back("EOF outside a substream");
            --depth;
        } else if (depth != 1) {
            problems.push_back("record outside a substream at " + std::to_string(r.offset));
        }
        if (r.type == kXLSRecordBoundSheet) {
            const Record* bof = at(DWord(r.data, 0));
            if (!bof || bof->type != kXLSRecordBOF || Word(bof->data, 2) != kXLSSubstreamWorksheet)
                problems.push_back("BOUNDSHEET does not point at a worksheet BOF");
        }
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
    const SharedStrings sst = ReadSharedStrings(records, &problems);
    if (sst.present && (sst.total != sst.unique || sst.strings.size() != sst.unique))
        problems.push_back("SST counts do not match its entries");
    return problems;
}

}  // namespace tsr::xlstest
