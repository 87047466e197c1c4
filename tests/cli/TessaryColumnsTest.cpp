// Column and row sizes of an .xlsx reach every output: a hidden column and a hidden row stay
// hidden, the default column width and a column's own width stay, a 40-point row stays 40 points,
// as openpyxl reads our .xlsx and xlrd our .xls. The fixture is openpyxl's
// (tests/fixtures/spreadsheet/columns/NOTE).
#include <gtest/gtest.h>

#include <string>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

std::string ColumnsFixture(const std::string& name) { return FixturePath("spreadsheet/columns/" + name); }

TEST(TessaryColumns, SizesReachEveryOutput) {
    TemporaryFolder folder;
    for (const char* output : {"xlsx", "xls"}) {
        SCOPED_TRACE(output);
        const bool xls = std::string(output) == "xls";
        const char* module = xls ? "xlrd" : "openpyxl";
        if (!HavePythonModule(module)) GTEST_SKIP() << "python3-" << module << " is needed to read the saved workbook";
        const std::string out = folder.native(std::string("columns.") + output);
        const TessaryRun run = RunTessary({"convert", ColumnsFixture("columns.xlsx"), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun read = RunPythonChecker("'" + ColumnsFixture("read_back.py") + "' '" + out + "'");
        if (read.status == kToolMissing) GTEST_SKIP() << read.output;
        ASSERT_EQ(read.status, 0) << read.output;
        // DEFCOLWIDTH counts characters without the cell margins that defaultColWidth's 15 holds.
        EXPECT_EQ(read.output, std::string("B-hidden 1\nC-width 20.0\ndefault-width ") + (xls ? "14" : "15") +
                                   "\nrow2-points 40.0\nrow3-hidden 1\n");
    }
}

}  // namespace
}  // namespace tsr::testing
