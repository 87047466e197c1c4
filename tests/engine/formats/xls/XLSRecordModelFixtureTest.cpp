// The record classes over workbooks written by other programs: every record body that has a class
// is read through it and written back, and must come out as the file has it, apart from the bits
// the classes do not keep. The records are cut out by an independent walker
// (tests/fixtures/xls/records/xls_records.py, olefile and struct).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/GeneratorCheck.h"
#include "tests/support/Hex.h"
#include "tests/support/XLSRecordModel.h"

namespace tsr {
namespace {

struct WalkedRecord {
    uint32_t substream = 0;
    uint16_t number = 0;
    std::vector<uint8_t> body;
};

struct Walk {
    int status = -1;
    std::string output;
    std::vector<WalkedRecord> records;
};

Walk walkXLSRecords(const std::string& fixture) {
    Walk walk;
    const testing::ToolRun run = testing::RunPythonChecker(testing::FixturePath("xls/records/xls_records.py") + " '" +
                                                           testing::FixturePath(fixture) + "'");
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
            WalkedRecord record;
            record.substream = substream;
            uint32_t length = 0;
            words >> std::hex >> record.number >> std::dec >> length >> hex;
            record.body = testing::HexBytes(hex);
            if (record.body.size() == length) walk.records.push_back(std::move(record));
        }
    }
    return walk;
}

// What a class writes back for a body, where that is not the body itself.
std::vector<uint8_t> expectedRewrite(uint16_t number, const std::vector<uint8_t>& body) {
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
    } else if (number == kXLSRecordBoolErr && expected.size() > 8) {
        // LibreOffice writes a ninth byte that the record does not have; it is passed over.
        expected.resize(8);
    } else if (number == kXLSRecordIndex) {
        // The stream positions are written as zeros, to be patched once the sheet is written.
        for (size_t i = 12; i < expected.size(); ++i) expected[i] = 0;
    }
    return expected;
}

const char* const kRecordFixtures[] = {
    "xls/records/lo_records.xls", "xls/records/gnumeric_records.xls", "xls/records/xlwt_records.xls",
    "xls/xlsread/lo_mixed.xls",   "xls/xlsread/lo_chart.xls",         "xls/xlsread/xlwt_1904.xls",
};

TEST(XLSRecordModelFixtures, EveryBodyWithAClassReadsAndWritesBack) {
    std::map<std::string, uint32_t> checked;  // by class
    const std::vector<testing::XLSRecordModelClass>& classes = testing::XLSRecordModelClasses();
    std::vector<std::set<std::vector<uint8_t>>> seeds(classes.size());  // a few bodies per class
    for (const char* fixture : kRecordFixtures) {
        SCOPED_TRACE(fixture);
        const Walk walk = walkXLSRecords(fixture);
        if (walk.status == testing::kToolMissing) GTEST_SKIP() << "python3-olefile is not installed";
        ASSERT_EQ(walk.status, 0) << walk.output;
        ASSERT_FALSE(walk.records.empty());
        XLSRecordReadWriteHelper helper;
        for (const WalkedRecord& walked : walk.records) {
            const testing::XLSRecordModelClass* kind = testing::FindXLSRecordModelClass(walked.number);
            if (!kind) continue;
            Ref<XLSRecord> record = kind->create();
            uint32_t left = 99;
            ASSERT_TRUE(testing::ReadRecordBody(*record, walked.body, &left, &helper))
                << kind->name << " in substream " << walked.substream << ": " << testing::HexText(walked.body);
            EXPECT_EQ(left, 0u) << kind->name;
            const testing::WrittenRecordBody written = testing::WriteRecordBody(*record, &helper);
            EXPECT_TRUE(written.ok) << kind->name;
            EXPECT_EQ(written.declared, written.bytes.size()) << kind->name;
            EXPECT_EQ(testing::HexText(written.bytes), testing::HexText(expectedRewrite(walked.number, walked.body)))
                << kind->name << " in substream " << walked.substream;
            ++checked[kind->name];
            std::set<std::vector<uint8_t>>& some = seeds[static_cast<size_t>(kind - classes.data())];
            if (some.size() < 2) some.insert(walked.body);
        }
    }
    // Every class these programs write is met: all but the data table, which none of them writes
    // (LibreOffice computes MULTIPLE.OPERATIONS into plain formulas), and the compatibility record.
    for (const testing::XLSRecordModelClass& kind : classes) {
        const std::string name = kind.name;
        if (name == "Table_" || name == "Compat12") continue;
        EXPECT_GT(checked[name], 0u) << name;
    }

    // The fuzz target's seeds are bodies cut from these files, behind the byte of their class.
    // With TSR_WRITE_FUZZ_SEEDS set the test writes them; otherwise it checks the stored ones.
    const std::string folder = testing::FixturePath("../../fuzz/seeds/xls_record_bodies");
    const bool write = std::getenv("TSR_WRITE_FUZZ_SEEDS") != nullptr;
    for (uint32_t index = 0; index < classes.size(); ++index) {
        uint32_t n = 0;
        for (const std::vector<uint8_t>& body : seeds[index]) {
            std::vector<uint8_t> seed = {static_cast<uint8_t>(index)};
            seed.insert(seed.end(), body.begin(), body.end());
            const std::string path = folder + "/" + classes[index].name + "-" + std::to_string(++n) + ".bin";
            if (write) testing::WriteFileBytes(path, seed);
            EXPECT_EQ(testing::ReadFileBytes(path), seed) << path;
        }
    }
}

TEST(XLSRecordModelFixtures, NestedChartsStayInsideTheirSheet) {
    // lo_chart.xls has two charts on its one sheet: the walker lists their substreams' records
    // with the sheet's, so the sheet holds three BOF records and ends with its own EOF.
    const Walk walk = walkXLSRecords("xls/xlsread/lo_chart.xls");
    if (walk.status == testing::kToolMissing) GTEST_SKIP() << "python3-olefile is not installed";
    ASSERT_EQ(walk.status, 0) << walk.output;
    uint32_t sheetBOFs = 0;
    uint32_t last = 0;
    for (const WalkedRecord& record : walk.records) {
        if (record.substream == 1 && record.number == kXLSRecordBOF) {
            ++sheetBOFs;
            BIFF::BOF bof;
            ASSERT_TRUE(testing::ReadRecordBody(bof, record.body));
            EXPECT_EQ(bof.Getdt(), sheetBOFs == 1 ? kXLSSubstreamWorksheet : 0x0020);
        }
        last = record.substream;
    }
    EXPECT_EQ(sheetBOFs, 3u);
    EXPECT_EQ(last, 1u);
    EXPECT_EQ(walk.records.back().number, kXLSRecordEOF);
}

TEST(XLSRecordModel, GeneratedClassesMatchTheirTable) {
    if (!testing::HavePython3()) GTEST_SKIP() << "python3 is not installed";
    const testing::GeneratorRun run =
        testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/xls_records.py");
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace tsr
