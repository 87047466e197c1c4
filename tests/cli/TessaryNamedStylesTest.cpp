// A workbook saved again keeps what its own styles part held beside the cells' formats: its named
// cell styles, with their fonts, fills, borders and number formats, and custom number formats no
// cell uses, as openpyxl and lxml read them from the source and from our save (twice over). The
// fixture is openpyxl's (tests/fixtures/spreadsheet/styles/NOTE). Its cells keep the named style
// each is in, as openpyxl and LibreOffice read them.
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

ToolRun ReadCellStyles(const std::string& path) {
    return RunPythonChecker("'" + StylesFixture("read_cell_styles.py") + "' '" + path + "'");
}

// The fixture saved by convert, and that save saved again: the reader reads each as it read the
// fixture.
void ExpectSavesReadAsTheFixture(const std::string& fixture, ToolRun (*read)(const std::string&),
                                 const std::string& expected) {
    TemporaryFolder folder;
    std::string from = StylesFixture(fixture);
    for (const char* name : {"once.xlsx", "twice.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string out = folder.native(name);
        const TessaryRun run = RunTessary({"convert", from, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun saved = read(out);
        ASSERT_EQ(saved.status, 0) << saved.output;
        EXPECT_EQ(saved.output, expected);
        from = out;
    }
}

TEST(TessaryNamedStyles, ASaveKeepsTheFilesNamedStylesAndFormats) {
    if (!HavePythonModule("openpyxl") || !HavePythonModule("lxml"))
        GTEST_SKIP() << "python3-openpyxl and python3-lxml are needed to read the styles";
    const ToolRun source = ReadStyles(StylesFixture("named-styles.xlsx"));
    ASSERT_EQ(source.status, 0) << source.output;
    ASSERT_NE(source.output.find("style Money"), std::string::npos) << source.output;
    ExpectSavesReadAsTheFixture("named-styles.xlsx", ReadStyles, source.output);
}

// Each cell names its style after a save and a save of the save: a built-in style, one of the
// file's own, Normal, and the file's own with the cell's italic on top of it; also where the file
// gives each named style a revision id in a namespace of its own (which our part does not declare).
TEST(TessaryNamedStyles, CellsKeepTheirNamedStyle) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is needed to read the cells' styles";
    for (const char* fixture : {"cell-styles.xlsx", "cell-styles-revision.xlsx"}) {
        SCOPED_TRACE(fixture);
        const ToolRun source = ReadCellStyles(StylesFixture(fixture));
        ASSERT_EQ(source.status, 0) << source.output;
        ASSERT_EQ(source.output,
                  "A1 Headline 1 True False\nA2 Good False False\nA3 Highlight True False\nA4 Normal False False\n"
                  "A5 Highlight True True\n");
        ExpectSavesReadAsTheFixture(fixture, ReadCellStyles, source.output);
    }
}

// LibreOffice puts each cell of our save under the named style it was in (its names for the
// built-in ones), and the Normal one under its default.
TEST(TessaryNamedStyles, LibreOfficeFindsTheCellsInTheirStyles) {
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is needed to read LibreOffice's export";
    TemporaryFolder folder;
    const TessaryRun run = RunTessary({"convert", StylesFixture("cell-styles.xlsx"), folder.native("ours.xlsx")});
    ASSERT_EQ(run.status, 0) << run.err;
    const ToolRun converted = RunShell("cd '" + folder.native("") + "' && mkdir -p lo && timeout -k 10 180 soffice " +
                                       "--headless --norestore -env:UserInstallation=file://" +
                                       folder.native("profile") + " --convert-to fods --outdir lo ours.xlsx 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.output;
    const ToolRun read = ReadCellStyles(folder.native("lo/ours.fods"));
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output,
              "A1 Excel Built-in Heading 1\nA2 Excel Built-in Good\nA3 Highlight\nA4 Default\nA5 Highlight\n");
}

}  // namespace
}  // namespace tsr::testing
