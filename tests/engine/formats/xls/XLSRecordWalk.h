#pragma once
// The records of a workbook as an independent walker lists them (tests/fixtures/xls/records/
// xls_records.py: olefile and struct), and what a record class writes back for a body read from
// such a file.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSRecordNumbers.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"

namespace tsr::testing {

struct WalkedXLSRecord {
    uint32_t substream = 0;
    uint16_t number = 0;
    std::vector<uint8_t> body;
};

struct XLSRecordWalk {
    int status = -1;
    std::string output;
    std::vector<WalkedXLSRecord> records;
};

// arguments: the walker's arguments after the script, the file's path quoted.
inline XLSRecordWalk RunXLSRecordWalker(const std::string& arguments) {
    XLSRecordWalk walk;
    const ToolRun run = RunPythonChecker(FixturePath("xls/records/xls_records.py") + " " + arguments);
    walk.status = run.status;
    walk.output = run.output;
    std::istringstream lines(run.output);
    std::string line;
    uint32_t substream = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind, hex;
        words >> kind;
        if (kind == "substream") {
            words >> substream;
        } else if (kind == "record") {
            WalkedXLSRecord record;
            record.substream = substream;
            uint32_t length = 0;
            words >> std::hex >> record.number >> std::dec >> length >> hex;
            record.body = HexBytes(hex);
            if (record.body.size() == length) walk.records.push_back(std::move(record));
        }
    }
    return walk;
}

// The records of a fixture (a path under tests/fixtures), or of any file.
inline XLSRecordWalk WalkXLSRecords(const std::string& fixture) {
    return RunXLSRecordWalker("'" + FixturePath(fixture) + "'");
}
inline XLSRecordWalk WalkXLSRecordsOfFile(const std::string& path) { return RunXLSRecordWalker("'" + path + "'"); }

// What a class writes back for a body, where that is not the body itself.
inline std::vector<uint8_t> ExpectedRewrite(uint16_t number, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> expected = body;
    if (number == kXLSRecordXF && expected.size() >= 20) {
        expected.resize(20);
        expected[8] &= 0xDF;  // bit 5 of byte 8
        expected[9] &= 0xFC;  // bits 0-1 of byte 9
        expected[19] &= 0x7F;  // bit 15 of the word at 18
        if (expected[4] & 0x04) {  // a style: no fAtr flags, fHasXFExt or fsxButton
            expected[9] = 0;
            expected[17] &= 0xFD;
            expected[19] &= 0xBF;
        }
    } else if (number == kXLSRecordFont && expected.size() >= 16) {
        // Only the six style flags of the flags word are kept; the byte after the character set
        // is reserved.
        expected[2] &= 0xFA;
        expected[3] = 0;
        expected[13] = 0;
    } else if (number == kXLSRecordBoolErr && expected.size() > 8) {
        // LibreOffice writes a ninth byte that the record does not have; it is passed over.
        expected.resize(8);
    } else if (number == kXLSRecordIndex) {
        // The stream positions are written as zeros, to be patched once the sheet is written.
        for (size_t i = 12; i < expected.size(); ++i) expected[i] = 0;
    }
    return expected;
}

}  // namespace tsr::testing
