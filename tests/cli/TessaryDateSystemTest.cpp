// A workbook in the 1904 date system keeps it: `tessary cat` computes in it, and every output
// declares it (.xlsx workbookPr date1904, .xls DATEMODE) with the file's own serials and the
// results computed from them, read back by openpyxl and xlrd. The fixtures are made by openpyxl
// and xlwt (tests/fixtures/spreadsheet/date1904/NOTE).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

std::string DateSystemFixture(const std::string& name) { return FixturePath("spreadsheet/date1904/" + name); }

// B2:B4 hold 1904-01-01, 2000-01-01 and 2004-02-29 12:00; C2:C9 compute from them (make_fixtures.py).
// Serials of the 1904 system: day 0 is 1904-01-01.
const std::map<std::string, double> kSerials = {
    {"B2", 0.0},     {"B3", 35064.0}, {"B4", 36584.5}, {"C2", 0.0},    {"C3", 35064.0}, {"C4", 36584.5},
    {"C5", 35064.0}, {"C6", 1520.5},  {"C7", 35064.0}, {"C8", 2000.0}, {"C9", 35065.0},
};

struct DateSystemCase {
    const char* source;
    const char* output;
};

class TessaryDateSystem : public ::testing::TestWithParam<DateSystemCase> {};

TEST_P(TessaryDateSystem, OutputKeepsTheSystemAndItsSerials) {
    const DateSystemCase& c = GetParam();
    const bool xls = std::string(c.output) == "xls";
    const char* module = xls ? "xlrd" : "openpyxl";
    if (!HavePythonModule(module)) GTEST_SKIP() << "python3-" << module << " is needed to read the saved workbook";
    TemporaryFolder folder;
    const std::string out = folder.native(std::string("dates.") + c.output);
    const TessaryRun run = RunTessary({"convert", DateSystemFixture(std::string("date1904.") + c.source), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const ToolRun read = RunPythonChecker("'" + DateSystemFixture("read_back.py") + "' '" + out + "'");
    if (read.status == kToolMissing) GTEST_SKIP() << read.output;
    ASSERT_EQ(read.status, 0) << read.output;
    const std::vector<std::string> lines = OutputLines(read.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "system 1904");
    std::map<std::string, double> seen;
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t blank = lines[i].find(' ');
        ASSERT_NE(blank, std::string::npos) << lines[i];
        seen[lines[i].substr(0, blank)] = std::stod(lines[i].substr(blank + 1));
    }
    for (const auto& [cell, serial] : kSerials) {
        ASSERT_TRUE(seen.count(cell)) << cell;
        EXPECT_DOUBLE_EQ(seen[cell], serial) << cell;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, TessaryDateSystem,
                         ::testing::Values(DateSystemCase{"xlsx", "xlsx"}, DateSystemCase{"xlsx", "xls"},
                                           DateSystemCase{"xls", "xlsx"}, DateSystemCase{"xls", "xls"}),
                         [](const ::testing::TestParamInfo<DateSystemCase>& info) {
                             return std::string(info.param.source) + "To" + info.param.output;
                         });

// cat shows the dates as the file's author saw them and the numbers computed in the 1904 system.
TEST(TessaryDateSystem, CatComputesInTheFilesSystem) {
    for (const char* source : {"date1904.xlsx", "date1904.xls"}) {
        SCOPED_TRACE(source);
        const TessaryRun run = RunTessary({"cat", DateSystemFixture(source)});
        ASSERT_EQ(run.status, 0) << run.err;
        const CSVTable table = ParseCSVTable(run.out, CSVBlanks::Kept);
        ASSERT_GE(table.size(), 9u);
        EXPECT_EQ(table[1][1], "1904-01-01 00:00");
        EXPECT_EQ(table[3][1], "2004-02-29 12:00");
        for (size_t row = 1; row <= 7; ++row) {
            const std::string cell = "C" + std::to_string(row + 1);
            ASSERT_GE(table[row].size(), 3u) << cell;
            double shown = 0;
            ASSERT_TRUE(CSVFieldAsNumber(table[row][2], shown)) << cell << " " << table[row][2];
            EXPECT_DOUBLE_EQ(shown, kSerials.at(cell)) << cell;
        }
    }
}

}  // namespace
}  // namespace tsr::testing
