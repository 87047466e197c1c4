// A workbook saved again keeps what its own styles part held beside the cells' formats: its named
// cell styles, with their fonts, fills, borders and number formats, and custom number formats no
// cell uses, as openpyxl and lxml read them from the source and from our save (twice over). Its
// cells keep the named style each is in, as openpyxl, xlrd and LibreOffice read them, in .xlsx and
// .xls alike. The fixtures are openpyxl's and LibreOffice's (tests/fixtures/spreadsheet/styles/NOTE).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The named styles of a .xls as its STYLE records and their style XFs define them.
ToolRun ReadXLSStyleDefinitions(const std::string& path) {
    return RunPythonChecker("'" + StylesFixture("read_cell_styles.py") + "' '" + path + "' --styles");
}

// The rows and columns of a workbook's first sheet whose formats are in a named style.
ToolRun ReadLineStyles(const std::string& path) {
    return RunPythonChecker("'" + StylesFixture("read_cell_styles.py") + "' '" + path + "' --lines");
}

// The fixture saved by convert, and that save saved again (as extension): the reader reads each
// as it read the fixture.
void ExpectSavesReadAsTheFixture(const std::string& fixture, ToolRun (*read)(const std::string&),
                                 const std::string& expected, const std::string& extension = ".xlsx") {
    TemporaryFolder folder;
    std::string from = StylesFixture(fixture);
    for (const std::string name : {"once" + extension, "twice" + extension}) {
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

// A binary workbook's cells keep their named styles through a save as .xls, a save of that save,
// and a save as .xlsx, and a .xlsx's through a save as .xls: xlrd finds each cell XF's parent
// under the STYLE record of its style (a cell with no format of its own at the default cell XF,
// not at Normal's style XF, which a cell must not name), openpyxl the cell's style. LibreOffice's
// own .xls names its styles; the edited one gives Heading 1 and Good by their built-in numbers
// (Heading 1's name in a STYLEEXT, Good's only by its number), which xlrd cannot read, so its
// reading is stated.
TEST(TessaryNamedStyles, BinaryWorkbooksCellsKeepTheirNamedStyle) {
    if (!HavePythonModule("openpyxl") || !HavePythonModule("xlrd"))
        GTEST_SKIP() << "python3-openpyxl and python3-xlrd are needed to read the cells' styles";
    const std::string styled = "A3 Highlight True False\nA4 Normal False False\nA5 Highlight True True\n";
    const std::string heading = "A1 Heading 1 True False\nA2 Good False False\n" + styled;
    const struct {
        const char* fixture;
        std::string expected;
    } cases[] = {
        {"xls-cell-styles.xls", heading + "A6 Boxed False True\n"},
        {"cell-styles-builtin.xls", heading},
        {"cell-styles.xlsx", "A1 Headline 1 True False\nA2 Good False False\n" + styled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        if (std::string(c.fixture) == "xls-cell-styles.xls") {
            const ToolRun source = ReadCellStyles(StylesFixture(c.fixture));
            ASSERT_EQ(source.status, 0) << source.output;
            ASSERT_EQ(source.output, c.expected);
        }
        ExpectSavesReadAsTheFixture(c.fixture, ReadCellStyles, c.expected, ".xls");
        ExpectSavesReadAsTheFixture(c.fixture, ReadCellStyles, c.expected, ".xlsx");
    }
}

// A whole row's and a whole column's format keep their named styles (row 4 Good, column C
// Highlight, each its own format with no cell in it) through saves as .xlsx and .xls, from a .xlsx
// (a row's s, a column's style) and a .xls (the XF of a ROW and a COLINFO record).
TEST(TessaryNamedStyles, RowsAndColumnsKeepTheirNamedStyle) {
    if (!HavePythonModule("openpyxl") || !HavePythonModule("xlrd"))
        GTEST_SKIP() << "python3-openpyxl and python3-xlrd are needed to read the styles";
    for (const char* fixture : {"row-col-styles.xlsx", "row-col-styles.xls"}) {
        SCOPED_TRACE(fixture);
        const ToolRun source = ReadLineStyles(StylesFixture(fixture));
        ASSERT_EQ(source.status, 0) << source.output;
        ASSERT_EQ(source.output, "row 4 Good\ncolumn C Highlight\n");
        for (const char* extension : {".xlsx", ".xls"})
            ExpectSavesReadAsTheFixture(fixture, ReadLineStyles, source.output, extension);
    }
}

// A named style keeps the definition the file gave it in a .xls save, not the look of its first
// cell: Boxed's one cell is italic on top of it, and the saved style is not, from a .xls (as xlrd
// reads the source's style XFs) and from a .xlsx (its cellStyleXfs entry: a light blue fill and
// the number format 0.0%, where the cell's own is 0.00).
TEST(TessaryNamedStyles, NamedStylesKeepTheirDefinitionInAnXLS) {
    if (!HavePythonModule("xlrd")) GTEST_SKIP() << "python3-xlrd is needed to read the styles";
    const ToolRun source = ReadXLSStyleDefinitions(StylesFixture("xls-cell-styles.xls"));
    ASSERT_EQ(source.status, 0) << source.output;
    ASSERT_NE(source.output.find("style Boxed False False (204, 229, 255) General"), std::string::npos)
        << source.output;
    ExpectSavesReadAsTheFixture("xls-cell-styles.xls", ReadXLSStyleDefinitions, source.output, ".xls");
    TemporaryFolder folder;
    const TessaryRun run = RunTessary({"convert", StylesFixture("boxed-style.xlsx"), folder.native("boxed.xls")});
    ASSERT_EQ(run.status, 0) << run.err;
    const ToolRun saved = ReadXLSStyleDefinitions(folder.native("boxed.xls"));
    ASSERT_EQ(saved.status, 0) << saved.output;
    EXPECT_EQ(saved.output, "style Boxed False False (204, 229, 255) 0.0%\nstyle Normal False False None General\n");
    const ToolRun cells = ReadCellStyles(folder.native("boxed.xls"));
    ASSERT_EQ(cells.status, 0) << cells.output;
    EXPECT_EQ(cells.output, "A1 Boxed False True\n");
}

// The same in a .xlsx saved from a .xls: each named style as the source's style XF defines it
// (openpyxl reads Boxed without its one cell's italic), in the save and a save of the save.
TEST(TessaryNamedStyles, NamedStylesKeepTheirDefinitionInAnXLSX) {
    if (!HavePythonModule("openpyxl") || !HavePythonModule("lxml"))
        GTEST_SKIP() << "python3-openpyxl and python3-lxml are needed to read the styles";
    ExpectSavesReadAsTheFixture("xls-cell-styles.xls", ReadStyles,
                                "style Normal 'General' False False Arial none None None\n"
                                "style Heading 1 'General' True False Arial none None None\n"
                                "style Good 'General' False False Arial FFCCFFCC None None\n"
                                "style Highlight 'General' True False Arial FFFFFF00 None None\n"
                                "style Boxed 'General' False False Arial FFCCE5FF None None\n");
}

// A named style's alignment reaches the other format (NOTE, aligned-style: "Centred" centred both
// ways and wrapped, its first cell right, top and unwrapped on top): a .xlsx saved from the .xls,
// a save of that save and a .xls saved from it define the style as the source does. Before, the
// .xlsx's definition held no alignment.
TEST(TessaryNamedStyles, NamedStylesKeepTheirAlignmentThroughBothFormats) {
    const auto aligned = [](const std::string& path) {
        return RunPythonChecker("'" + StylesFixture("read_style_alignment.py") + "' '" + path + "'");
    };
    const ToolRun source = aligned(StylesFixture("aligned-style.xls"));
    if (source.status == 77) GTEST_SKIP() << "python3-xlrd and python3-openpyxl are needed to read the styles";
    ASSERT_EQ(source.status, 0) << source.output;
    ASSERT_EQ(source.output, "Centred center center wrap\n");
    TemporaryFolder folder;
    std::string from = StylesFixture("aligned-style.xls");
    for (const std::string name : {"once.xlsx", "twice.xlsx", "back.xls"}) {
        SCOPED_TRACE(name);
        const TessaryRun run = RunTessary({"convert", from, folder.native(name)});
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun saved = aligned(folder.native(name));
        ASSERT_EQ(saved.status, 0) << saved.output;
        EXPECT_EQ(saved.output, source.output);
        from = folder.native(name);
    }
}

// Built-in styles keep the names the file gave them (a German file's "Standard" for Normal and
// "Währung" for Currency) through a .xlsx save, a .xls one (a STYLEEXT after the built-in STYLE
// record carries the name, which xlrd and LibreOffice pass over) and a save of that, with one
// Normal in the package. Each road ends in a .xlsx that openpyxl reads.
TEST(TessaryNamedStyles, BuiltInStylesKeepTheFilesNames) {
    if (!HavePythonModule("openpyxl") || !HavePythonModule("lxml"))
        GTEST_SKIP() << "python3-openpyxl and python3-lxml are needed to read the styles";
    const std::vector<std::vector<std::string>> roads = {{".xlsx"}, {".xls", ".xlsx"}, {".xls", ".xls", ".xlsx"}};
    for (const std::vector<std::string>& road : roads) {
        TemporaryFolder folder;
        std::string from = StylesFixture("localized-styles.xlsx");
        std::string trace;
        for (size_t step = 0; step < road.size(); ++step) {
            trace += road[step];
            const std::string out = folder.native("step" + std::to_string(step) + road[step]);
            const TessaryRun run = RunTessary({"convert", from, out});
            ASSERT_EQ(run.status, 0) << trace << ": " << run.err;
            from = out;
        }
        SCOPED_TRACE(trace);
        const ToolRun cells = ReadCellStyles(from);
        ASSERT_EQ(cells.status, 0) << cells.output;
        EXPECT_EQ(cells.output, "A1 Währung False False\nA2 Standard False False\n");
        const ToolRun styles = ReadStyles(from);
        ASSERT_EQ(styles.status, 0) << styles.output;
        EXPECT_EQ(styles.output.find("style Normal "), std::string::npos) << styles.output;
        EXPECT_NE(styles.output.find("style Standard "), std::string::npos) << styles.output;
    }
}

// LibreOffice's flat export of the named files of the folder, into its lo/ folder.
ToolRun ExportWithLibreOffice(const TemporaryFolder& folder, const std::string& names) {
    return ConvertWithLibreOffice(folder.native(""), "fods", names);
}

// Our save of a fixture as stem-ours.extension in the folder.
void SaveOurs(const TemporaryFolder& folder, const std::string& fixture, const std::string& extension) {
    const TessaryRun run = RunTessary(
        {"convert", StylesFixture(fixture), folder.native(fixture.substr(0, fixture.find('.')) + "-ours" + extension)});
    ASSERT_EQ(run.status, 0) << run.err;
}

// LibreOffice puts each cell of our save under the named style it was in (its names for the
// built-in ones), and the Normal one under its default.
TEST(TessaryNamedStyles, LibreOfficeFindsTheCellsInTheirStyles) {
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!HavePythonModule("lxml") || !HavePythonModule("openpyxl"))
        GTEST_SKIP() << "python3-lxml and python3-openpyxl are needed to read LibreOffice's export";
    TemporaryFolder folder;
    SaveOurs(folder, "cell-styles.xlsx", ".xlsx");
    const ToolRun converted = ExportWithLibreOffice(folder, "cell-styles-ours.xlsx");
    ASSERT_EQ(converted.status, 0) << converted.output;
    const ToolRun read = ReadCellStyles(folder.native("lo/cell-styles-ours.fods"));
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output,
              "A1 Excel Built-in Heading 1\nA2 Excel Built-in Good\nA3 Highlight\nA4 Default\nA5 Highlight\n");
}

// LibreOffice finds each cell, row and column of our .xls saves in its style: for its own .xls
// (and the one edited to give row 4 and column C formats), where it finds them in the source (its
// "Heading 1" and "Good" taken by its own styles of those names, so the imported ones are "… 1");
// for a .xlsx, the built-in styles under its names for a STYLEEXT's.
TEST(TessaryNamedStyles, LibreOfficeFindsTheCellsOfOurXLSInTheirStyles) {
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!HavePythonModule("lxml") || !HavePythonModule("openpyxl"))
        GTEST_SKIP() << "python3-lxml and python3-openpyxl are needed to read LibreOffice's export";
    TemporaryFolder folder;
    for (const char* fixture : {"xls-cell-styles.xls", "cell-styles.xlsx", "row-col-styles.xls"})
        SaveOurs(folder, fixture, ".xls");
    std::filesystem::copy_file(StylesFixture("row-col-styles.xls"), folder.native("source.xls"));
    const ToolRun converted = ExportWithLibreOffice(
        folder, "source.xls xls-cell-styles-ours.xls cell-styles-ours.xls row-col-styles-ours.xls");
    ASSERT_EQ(converted.status, 0) << converted.output;
    const struct {
        const char* exported;
        ToolRun (*read)(const std::string&);
        std::string expected;
    } cases[] = {
        {"source", ReadCellStyles, "A1 Heading 1 1\nA2 Good 1\nA3 Highlight\nA4 Default\nA5 Highlight\nA6 Boxed\n"},
        {"xls-cell-styles-ours", ReadCellStyles,
         "A1 Heading 1 1\nA2 Good 1\nA3 Highlight\nA4 Default\nA5 Highlight\nA6 Boxed\n"},
        {"cell-styles-ours", ReadCellStyles,
         "A1 Excel_BuiltIn_Headline 1\nA2 Excel_BuiltIn_Good\nA3 Highlight\nA4 Default\nA5 Highlight\n"},
        {"source", ReadLineStyles, "row 4 Good 1\ncolumn C Highlight\n"},
        {"row-col-styles-ours", ReadLineStyles, "row 4 Good 1\ncolumn C Highlight\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exported);
        const ToolRun read = c.read(folder.native(std::string("lo/") + c.exported + ".fods"));
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, c.expected);
    }
}

}  // namespace
}  // namespace tsr::testing
