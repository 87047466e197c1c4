// `tessary info --records`: the record counts of each substream of a binary workbook as the
// record-level workbook writes it back, against an independent walker of the file that makes the
// same changes a write makes (tests/fixtures/xls/records/xls_records.py --written, olefile and
// struct), and the one-line
// refusals of everything that is not such a workbook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

TEST(TessaryXLSRecords, CountsEqualTheWalkersForEveryFixture) {
    const char* const fixtures[] = {
        "xls/records/lo_records.xls", "xls/records/gnumeric_records.xls", "xls/records/xlwt_records.xls",
        "xls/xlsread/lo_mixed.xls",   "xls/xlsread/lo_chart.xls",         "xls/xlsread/xlwt_1904.xls",
        "xls/xlsread/lo_xlfn.xls",    "xls/xlsread/lo_book.xls",
    };
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        const ToolRun walker =
            RunPythonChecker(FixturePath("xls/records/xls_records.py") + " --written '" + FixturePath(fixture) + "'");
        if (walker.status == kToolMissing) GTEST_SKIP() << "python3-olefile is not installed";
        ASSERT_EQ(walker.status, 0) << walker.output;
        const TessaryRun run = RunTessary({"info", "--records", FixturePath(fixture)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, walker.output);
    }
}

TEST(TessaryXLSRecords, OtherInputsGetOneLine) {
    TemporaryFolder folder;
    const std::string text = folder.native("notes.txt");
    WriteFileText(text, "a,b\n1,2\n");
    const std::string cut = folder.native("cut.xls");
    const std::vector<uint8_t> whole = ReadFileBytes(FixturePath("xls/xlsread/lo_mixed.xls"));
    WriteFileBytes(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 3));
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {FixturePath("xlsx/lo.xlsx"), "not a binary workbook"},
        {FixturePath("doc/lo_8bit.doc"), "word-processing document"},
        {text, "a text file"},
        {cut, "damaged"},
        {folder.native("missing.xls"), "not found"},
        {Fixture("values-protected.xls"), "password-protected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TessaryRun run = RunTessary({"info", "--records", c.path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    const TessaryRun misplaced = RunTessary({"cat", "--records", Fixture("values.xls")});
    EXPECT_NE(misplaced.status, 0);
    EXPECT_NE(misplaced.err.find("--records belongs to the info command"), std::string::npos) << misplaced.err;
}

}  // namespace
}  // namespace tsr::testing
