// A workbook saved again keeps what its own styles part held beside the cells' formats: its named
// cell styles, with their fonts, fills, borders and number formats, and custom number formats no
// cell uses, as openpyxl and lxml read them from the source and from our save (twice over). The
// fixture is openpyxl's (tests/fixtures/spreadsheet/styles/NOTE).
#include <gtest/gtest.h>

#include <string>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

std::string StylesFixture(const std::string& name) { return FixturePath("spreadsheet/styles/" + name); }

ToolRun ReadStyles(const std::string& path) {
    return RunPythonChecker("'" + StylesFixture("read_styles.py") + "' '" + path + "'");
}

TEST(TessaryNamedStyles, ASaveKeepsTheFilesNamedStylesAndFormats) {
    if (!HavePythonModule("openpyxl") || !HavePythonModule("lxml"))
        GTEST_SKIP() << "python3-openpyxl and python3-lxml are needed to read the styles";
    const ToolRun source = ReadStyles(StylesFixture("named-styles.xlsx"));
    ASSERT_EQ(source.status, 0) << source.output;
    ASSERT_NE(source.output.find("style Money"), std::string::npos) << source.output;
    TemporaryFolder folder;
    std::string from = StylesFixture("named-styles.xlsx");
    for (const char* name : {"once.xlsx", "twice.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string out = folder.native(name);
        const TessaryRun run = RunTessary({"convert", from, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun saved = ReadStyles(out);
        ASSERT_EQ(saved.status, 0) << saved.output;
        EXPECT_EQ(saved.output, source.output);
        from = out;
    }
}

}  // namespace
}  // namespace tsr::testing
