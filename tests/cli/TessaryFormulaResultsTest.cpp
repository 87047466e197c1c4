// What a few formulas give, in `tessary cat` and as the cached results of every output (our .xls
// read by xlrd, our .xlsx read by openpyxl): a sign before a text or a truth value makes a number
// (--"3" is 3), and COUNT counts numbers and dates only (docs/spreadsheet-functions.md). The
// fixtures are made by xlwt and openpyxl (tests/fixtures/spreadsheet/results/NOTE).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

std::string ResultsFixture(const std::string& name) { return FixturePath("spreadsheet/results/" + name); }

struct ExpectedResult {
    const char* cell;
    const char* kind;
    const char* value;  // a number as Python's repr of the double, an error as its text
    const char* shown;  // what cat prints
};

// Column A holds 1, 2, 3, 4, 5, TRUE and TRUE.
constexpr ExpectedResult kResults[] = {
    {"C1", "number", "3.0", "3"},  // --"3"
    {"C2", "number", "-2.0", "-2"},  // -"2"
    {"C3", "number", "-1.0", "-1"},  // -TRUE
    {"C4", "error", "#VALUE!", "#VALUE!"},  // --"a"
    {"C5", "number", "2.0", "2"},  // COUNT(1,"a",TRUE,3)
    {"C6", "number", "5.0", "5"},  // COUNT(A1:A7): five numbers, two truth values
    {"C7", "number", "7.0", "7"},  // COUNTA(A1:A7)
    {"C8", "number", "2.0", "2"},  // COUNT(A1,A6,"4",DATE(2024,1,1))
    {"C9", "number", "1.0", "1"},  // COUNT(--"3")
};

TEST(TessaryFormulaResults, CatShowsThem) {
    for (const char* source : {"results.xls", "results.xlsx"}) {
        SCOPED_TRACE(source);
        const TessaryRun run = RunTessary({"cat", ResultsFixture(source)});
        ASSERT_EQ(run.status, 0) << run.err;
        const CSVTable table = ParseCSVTable(run.out, CSVBlanks::Kept);
        for (size_t row = 0; row < std::size(kResults); ++row) {
            ASSERT_LT(row, table.size());
            ASSERT_GE(table[row].size(), 3u);
            EXPECT_EQ(table[row][2], kResults[row].shown) << kResults[row].cell << " " << table[row][1];
        }
    }
}

struct ResultsCase {
    const char* source;
    const char* output;
};

class TessaryFormulaResultsWritten : public ::testing::TestWithParam<ResultsCase> {};

TEST_P(TessaryFormulaResultsWritten, CachedResultsAreTheValues) {
    const ResultsCase& c = GetParam();
    const bool xls = std::string(c.output) == "xls";
    const char* module = xls ? "xlrd" : "openpyxl";
    if (!HavePythonModule(module)) GTEST_SKIP() << "python3-" << module << " is needed to read the saved workbook";
    TemporaryFolder folder;
    const std::string out = folder.native(std::string("results.") + c.output);
    const TessaryRun run = RunTessary({"convert", ResultsFixture(std::string("results.") + c.source), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const ToolRun read = RunPythonChecker("'" + ResultsFixture("read_back.py") + "' '" + out + "'");
    if (read.status == kToolMissing) GTEST_SKIP() << read.output;
    ASSERT_EQ(read.status, 0) << read.output;
    std::map<std::string, std::pair<std::string, std::string>> seen;
    for (const std::string& line : OutputLines(read.output)) {
        const size_t first = line.find(' ');
        const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        ASSERT_NE(second, std::string::npos) << line;
        seen[line.substr(0, first)] = {line.substr(first + 1, second - first - 1), line.substr(second + 1)};
    }
    for (const ExpectedResult& expected : kResults) {
        ASSERT_TRUE(seen.count(expected.cell)) << expected.cell << "\n" << read.output;
        EXPECT_EQ(seen[expected.cell].first, expected.kind) << expected.cell;
        EXPECT_EQ(seen[expected.cell].second, expected.value) << expected.cell;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, TessaryFormulaResultsWritten,
                         ::testing::Values(ResultsCase{"xls", "xls"}, ResultsCase{"xls", "xlsx"},
                                           ResultsCase{"xlsx", "xls"}, ResultsCase{"xlsx", "xlsx"}),
                         [](const ::testing::TestParamInfo<ResultsCase>& info) {
                             return std::string(info.param.source) + "To" + info.param.output;
                         });

}  // namespace
}  // namespace tsr::testing

namespace tsr::testing {
namespace {

// An array formula ({=SUM(A2:A11*B2:B11)} in Arrays!I10 of the values fixture, see
// tests/fixtures/spreadsheet/values/NOTE) is written back as one: t="array" in .xlsx as openpyxl
// reads it, an ARRAY record after the cell's FORMULA record in .xls as olefile finds it, each with
// the value computed over the ranges (57).
TEST(TessaryFormulaResults, ArrayFormulasAreWrittenBackAsArrayFormulas) {
    const std::string source = FixturePath("spreadsheet/values/values.xlsx");
    TemporaryFolder folder;
    for (const char* output : {"xlsx", "xls"}) {
        SCOPED_TRACE(output);
        const bool xls = std::string(output) == "xls";
        const char* module = xls ? "olefile" : "openpyxl";
        if (!HavePythonModule(module)) GTEST_SKIP() << "python3-" << module << " is needed to read the saved workbook";
        const std::string out = folder.native(std::string("arrays.") + output);
        const TessaryRun run = RunTessary({"convert", source, out});
        ASSERT_EQ(run.status, 0) << run.err;
        // Prints what the file holds for I10: its array formula's range and text, and its value.
        const std::string xlsxCheck =
            "import sys, openpyxl\n"
            "formulas = openpyxl.load_workbook(sys.argv[1])['Arrays']\n"
            "values = openpyxl.load_workbook(sys.argv[1], data_only=True)['Arrays']\n"
            "attributes = formulas.formula_attributes.get('I10', {})\n"
            "print(attributes.get('t'), attributes.get('ref'), formulas['I10'].value, values['I10'].value)\n";
        // Walks the sheets' records: the FORMULA record of row 9, column 8 (0-based), whose tokens
        // are a PtgExp to itself, and the ARRAY record right after it with its range.
        const std::string xlsCheck =
            "import struct, sys, olefile\n"
            "data = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
            "at, previous = 0, None\n"
            "while at + 4 <= len(data):\n"
            "    number, length = struct.unpack_from('<HH', data, at)\n"
            "    body = data[at + 4:at + 4 + length]\n"
            "    if number == 0x0006 and struct.unpack_from('<HH', body, 0) == (9, 8):\n"
            "        previous = (struct.unpack_from('<d', body, 6)[0], body[22:27].hex())\n"
            "    elif previous and number == 0x0221:\n"
            "        print('array', struct.unpack_from('<HHBB', body, 0), previous[1], previous[0])\n"
            "        previous = None\n"
            "    else:\n"
            "        previous = None\n"
            "    at += 4 + length\n";
        const std::string script = folder.native("check.py");
        WriteFileText(script, xls ? xlsCheck : xlsxCheck);
        const ToolRun read = RunPythonChecker("'" + script + "' '" + out + "'");
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, xls ? "array (9, 9, 8, 8) 0109000800 57.0\n" : "array I10 =SUM(A2:A11*B2:B11) 57\n");
    }
}

}  // namespace
}  // namespace tsr::testing
