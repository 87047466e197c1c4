// Array formulas spread over several cells ({=A1:A3*B1:B3} over D1:D3): each cell of the range
// shows its element of the formula's array, a range longer than the array shows #N/A past it, one
// value fills the range, and every output writes the formula back over its range (t="array" with
// the range in .xlsx, one ARRAY record with the range in .xls) with each cell's element cached,
// as openpyxl, xlrd and LibreOffice read the saved file. The fixtures are made by openpyxl and by
// LibreOffice from a hand-written .fods (tests/fixtures/spreadsheet/arrays/NOTE).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

std::string ArraysFixture(const std::string& name) { return FixturePath("spreadsheet/arrays/" + name); }

// What read_back.py prints of a saved workbook: D1:J4's values row by row, then the ranges.
constexpr const char* kWritten =
    "D1 10\nE1 2\nF1 20\nG1 2\nH1 140\nI1 140\nJ1 FALSE\n"
    "D2 40\nE2 4\nF2 40\nG2 3\nJ2 TRUE\n"
    "D3 90\nE3 6\nF3 60\nG3 4\nJ3 TRUE\n"
    "G4 #N/A\n"
    "array D1:D3\narray E1:F3\narray G1:G4\narray H1:I1\narray J1:J3\n";

// The same as LibreOffice writes it again: its truth values are numbers in a truth-value format.
constexpr const char* kWrittenAgain =
    "D1 10\nE1 2\nF1 20\nG1 2\nH1 140\nI1 140\nJ1 0\n"
    "D2 40\nE2 4\nF2 40\nG2 3\nJ2 1\n"
    "D3 90\nE3 6\nF3 60\nG3 4\nJ3 1\n"
    "G4 #N/A\n"
    "array D1:D3\narray E1:F3\narray G1:G4\narray H1:I1\narray J1:J3\n";

// cat's D1:J4, as the cells show.
const std::vector<std::vector<std::string>> kShown = {
    {"10", "2", "20", "2", "140", "140", "FALSE"},
    {"40", "4", "40", "3", "", "", "TRUE"},
    {"90", "6", "60", "4", "", "", "TRUE"},
    {"", "", "", "#N/A", "", "", ""},
};

const char* const kSources[] = {"arrays.xlsx", "arrays-lo.xls"};

TEST(TessaryArrayFormulas, CatShowsEachCellItsElement) {
    for (const char* source : kSources) {
        SCOPED_TRACE(source);
        const TessaryRun run = RunTessary({"cat", ArraysFixture(source)});
        ASSERT_EQ(run.status, 0) << run.err;
        const CSVTable table = ParseCSVTable(run.out, CSVBlanks::Kept);
        ASSERT_GE(table.size(), kShown.size()) << run.out;
        for (size_t row = 0; row < kShown.size(); ++row) {
            for (size_t column = 0; column < kShown[row].size(); ++column) {
                const std::vector<std::string>& line = table[row];
                const std::string seen = column + 3 < line.size() ? line[column + 3] : std::string();
                EXPECT_EQ(seen, kShown[row][column]) << "row " << row + 1 << " column " << column + 4;
            }
        }
    }
}

ToolRun ReadBack(const std::string& path) {
    return RunPythonChecker("'" + ArraysFixture("read_back.py") + "' '" + path + "'");
}

TEST(TessaryArrayFormulas, OutputsKeepThemOverTheirRanges) {
    if (!HavePythonModule("openpyxl") || !HavePythonModule("xlrd") || !HavePythonModule("olefile"))
        GTEST_SKIP() << "python3-openpyxl, python3-xlrd and python3-olefile are needed to read the saved workbooks";
    TemporaryFolder folder;
    for (const char* source : kSources) {
        for (const char* output : {"xlsx", "xls"}) {
            SCOPED_TRACE(std::string(source) + " to " + output);
            const std::string out = folder.native(std::string("saved-") + source + "." + output);
            const TessaryRun run = RunTessary({"convert", ArraysFixture(source), out});
            ASSERT_EQ(run.status, 0) << run.err;
            const ToolRun read = ReadBack(out);
            if (read.status == kToolMissing) GTEST_SKIP() << read.output;
            ASSERT_EQ(read.status, 0) << read.output;
            EXPECT_EQ(read.output, kWritten);
        }
    }
}

// LibreOffice opens what we saved and writes it again as .xlsx: the array formulas it writes
// over the same ranges are the ones it read from ours.
TEST(TessaryArrayFormulas, LibreOfficeReadsThemBack) {
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is needed to read LibreOffice's workbook";
    TemporaryFolder folder;
    for (const char* output : {"xlsx", "xls"}) {
        SCOPED_TRACE(output);
        const std::string name = std::string("ours-") + output;
        const TessaryRun run =
            RunTessary({"convert", ArraysFixture("arrays.xlsx"), folder.native(name + "." + output)});
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun converted = ConvertWithLibreOffice(folder.native(""), "xlsx", name + "." + output);
        ASSERT_EQ(converted.status, 0) << converted.output;
        const ToolRun read = ReadBack(folder.native("lo/" + name + ".xlsx"));
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, kWrittenAgain);
    }
}

// functions.xlsx: ranges after an operator in plain formulas (each takes the range's cell in its
// own row) and array formulas whose value is an array (2*B1:B3, ROW, TRANSPOSE, MMULT), as
// LibreOffice computes them (the fixture's NOTE).
const std::vector<std::vector<std::string>> kFunctionsShown = {
    {"1", "10", "20", "20", "1", "1", "2", "3"},
    {"2", "20", "41", "40", "2", "21", "210", ""},
    {"3", "30", "30", "60", "3", "42", "420", ""},
    {"", "", "#VALUE!", "", "", "", "", ""},
};

// What read_back.py prints of A1:H4 of a saved functions.xlsx.
constexpr const char* kFunctionsWritten =
    "A1 1\nB1 10\nC1 20\nD1 20\nE1 1\nF1 1\nG1 2\nH1 3\n"
    "A2 2\nB2 20\nC2 41\nD2 40\nE2 2\nF2 21\nG2 210\n"
    "A3 3\nB3 30\nC3 30\nD3 60\nE3 3\nF3 42\nG3 420\n"
    "C4 #VALUE!\n"
    "array D1:D3\narray E1:E3\narray F1:H1\narray F2:G3\n";

TEST(TessaryArrayFormulas, RangesAsOperandsAndArrayFunctionsShowWhatLibreOfficeComputes) {
    const TessaryRun run = RunTessary({"cat", ArraysFixture("functions.xlsx")});
    ASSERT_EQ(run.status, 0) << run.err;
    const CSVTable table = ParseCSVTable(run.out, CSVBlanks::Kept);
    ASSERT_GE(table.size(), kFunctionsShown.size()) << run.out;
    for (size_t row = 0; row < kFunctionsShown.size(); ++row) {
        for (size_t column = 0; column < kFunctionsShown[row].size(); ++column) {
            const std::string seen = column < table[row].size() ? table[row][column] : std::string();
            EXPECT_EQ(seen, kFunctionsShown[row][column]) << "row " << row + 1 << " column " << column + 1;
        }
    }
    if (!HavePythonModule("openpyxl") || !HavePythonModule("xlrd") || !HavePythonModule("olefile"))
        GTEST_SKIP() << "python3-openpyxl, python3-xlrd and python3-olefile are needed to read the saved workbooks";
    TemporaryFolder folder;
    for (const char* output : {"xlsx", "xls"}) {
        SCOPED_TRACE(output);
        const std::string out = folder.native(std::string("functions.") + output);
        const TessaryRun saved = RunTessary({"convert", ArraysFixture("functions.xlsx"), out});
        ASSERT_EQ(saved.status, 0) << saved.err;
        const ToolRun read = RunPythonChecker("'" + ArraysFixture("read_back.py") + "' '" + out + "' A1:H4");
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, kFunctionsWritten);
    }
}

}  // namespace
}  // namespace tsr::testing
