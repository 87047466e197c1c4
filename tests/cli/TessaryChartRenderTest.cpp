// `tessary render` and the chart list of `tessary info`: charts written by one program and re-saved
// by another, drawn and measured against their data and against the other program's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::testing::RunTessary;
using tsr::testing::TessaryRun;

const std::string kChartFolder = "drawing/charts/";

std::pair<uint32_t, uint32_t> chartPngSize(const std::vector<uint8_t>& png) {
    auto be32 = [&](size_t at) {
        return uint32_t(png.at(at)) << 24 | uint32_t(png.at(at + 1)) << 16 | uint32_t(png.at(at + 2)) << 8 |
               png.at(at + 3);
    };
    return {be32(16), be32(20)};
}

// Runs the chart checker over a table's pictures (its --charts form: one start, where numpy's
// start costs more than most charts' checks); its output names each chart and each failure.
void ExpectChartsPass(const std::string& arguments) {
    const tsr::testing::ToolRun check = tsr::testing::RunPythonChecker(arguments);
    if (check.status == tsr::testing::kToolMissing) GTEST_SKIP() << check.output;
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST(TessaryChartRender, InfoListsTheChartsInSheetOrder) {
    const TessaryRun run = RunTessary({"info", tsr::testing::FixturePath(kChartFolder + "lo_bar_charts.xlsx")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("charts: 14\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  1. Data: column chart, 3 series, 4 categories, 6.30 x 3.94 in\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  3. Data: column chart (100% stacked), 3 series"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  6. Data: bar chart, 3 series"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  10. Data: column chart (cylinder, 3-D), 3 series"), std::string::npos) << run.out;
}

// Each kind under its own name, with the series the file gives it: a bubble chart's one series
// (held as its values and its sizes) counts once, a doughnut is no pie, a stock chart's four
// prices are four series.
TEST(TessaryChartRender, InfoNamesEachKindAndCountsItsFilesSeries) {
    const TessaryRun run = RunTessary({"info", tsr::testing::FixturePath(kChartFolder + "kinds/lo_kinds.xlsx")});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line :
         {"  7. Data: pie chart, 1 series, 4 categories,", "  8. Data: doughnut chart, 1 series, 4 categories,",
          "  9. Data: scatter chart, 2 series, 5 categories,", "  10. Data: bubble chart, 1 series, 5 categories,",
          "  11. Data: stock chart, 4 series, 4 categories,"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// A chart part in the default namespace (as openpyxl writes them) is found as the same chart with
// the "c:" prefix LibreOffice writes when it saves that workbook again: the same kinds, series,
// categories (openpyxl writes no caches: they come from the cells) and frames in the same order.
TEST(TessaryChartRender, ChartsInTheDefaultNamespaceAreFound) {
    const auto charts = [](const std::string& fixture) {
        const TessaryRun run = RunTessary({"info", tsr::testing::FixturePath("ooxml/charts/" + fixture)});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines;
        for (const std::string& line : tsr::testing::OutputLines(run.out))
            if (line.rfind("  ", 0) == 0 && line.find(" chart") != std::string::npos) lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> openpyxl = charts("openpyxl_charts.xlsx");
    ASSERT_EQ(openpyxl.size(), 8u);
    EXPECT_EQ(openpyxl, charts("lo_charts.xlsx"));
    // The fifth is the doughnut openpyxl wrote, named as one.
    EXPECT_EQ(openpyxl[4].rfind("  5. Data: doughnut chart, 2 series, 4 categories", 0), 0u) << openpyxl[4];
}

// A drawing named by a target outside the package (above its root, a URI, an external
// relationship) is no part of it: its charts are not read, where a resolver of its own once
// clamped "../../../xl/drawings/drawing1.xml" to the package's drawing.
TEST(TessaryChartRender, DrawingsOutsideThePackageAreNotRead) {
    if (!tsr::testing::HavePythonModule("zipfile")) GTEST_SKIP() << "python3 is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string source = tsr::testing::FixturePath(kChartFolder + "lo_line_charts.xlsx");
    struct Case {
        const char* target;
        const char* what;
        bool read;
    };
    const Case cases[] = {
        {"Target=\"../drawings/drawing1.xml\"", "the package's own target", true},
        {"Target=\"../../../xl/drawings/drawing1.xml\"", "above the root", false},
        {"Target=\"file:///xl/drawings/drawing1.xml\"", "a URI", false},
        {"Target=\"../drawings/drawing1.xml\" TargetMode=\"External\"", "external", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = folder.native("outside.xlsx");
        const tsr::testing::ToolRun made = tsr::testing::RunPythonChecker(
            "-c \"import sys, zipfile\n"
            "src = zipfile.ZipFile(sys.argv[1]); dst = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
            "for i in src.infolist():\n"
            "    d = src.read(i.filename)\n"
            "    if i.filename == 'xl/worksheets/_rels/sheet1.xml.rels':\n"
            "        d = d.replace(b'Target=\\\"../drawings/drawing1.xml\\\"', sys.argv[3].encode())\n"
            "    dst.writestr(i, d)\n"
            "dst.close()\" '" +
            source + "' '" + out + "' '" + c.target + "'");
        ASSERT_EQ(made.status, 0) << made.output;
        const TessaryRun run = RunTessary({"info", out});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find(" chart, ") != std::string::npos, c.read) << run.out;
    }
}

TEST(TessaryChartRender, SizeFromTheFrame) {
    // The frames are 5,759,640 x 3,599,640 EMU: 6.30 x 3.94 inches.
    const std::string in = tsr::testing::FixturePath(kChartFolder + "lo_bar_charts.xlsx");
    struct Case {
        std::vector<std::string> options;
        std::pair<uint32_t, uint32_t> size;
    };
    const Case cases[] = {
        {{}, {605, 378}},
        {{"--dpi", "48"}, {302, 189}},
        {{"--width", "300"}, {300, 187}},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"render", in, "--chart", "1", folder.native("out.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const TessaryRun run = RunTessary(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(chartPngSize(tsr::testing::ReadFileBytes(folder.native("out.png"))), c.size);
    }
    for (const char* name : {"out.svg", "out.pdf"}) {
        const TessaryRun run = RunTessary({"render", in, "--chart", "9", folder.native(name)});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_GT(tsr::testing::ReadFileBytes(folder.native(name)).size(), 1000u) << name;
    }
}

TEST(TessaryChartRender, RefusedCommandLinesAndInputs) {
    const std::string book = tsr::testing::FixturePath(kChartFolder + "lo_bar_charts.xlsx");
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("out.png");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"render", book, out}, 2, "render needs --chart N"},
        {{"render", book, "--chart", "0", out}, 2, "--chart needs a positive number"},
        {{"render", book, "--chart", "1.5", out}, 2, "--chart needs a whole number"},
        {{"render", book, "--chart", "15", out}, 1, "has no chart 15 (it has 14)"},
        {{"render", book, "--chart", "1", folder.native("out.xlsx")}, 1, "use .png, .svg or .pdf"},
        {{"render", book, "--chart", "1", out, "--height", "100"}, 2, "render sizes a chart by --width or --dpi"},
        {{"render", tsr::testing::FixturePath("drawing/wmf/picture.wmf"), "--chart", "1", out},
         1,
         "not a SpreadsheetML package"},
        {{"render", folder.native("missing.xlsx"), "--chart", "1", out}, 1, "not found"},
        {{"info", book, "--chart", "1"}, 2, "--chart and --times belong to the render command"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// Each chart drawn and measured: flat charts' bars against the data and LibreOffice's picture of
// the same chart, 3-D charts for every series' colour.
TEST(TessaryChartRender, BarsMatchTheirValuesAndTheOtherProgram) {
    const std::string book = tsr::testing::FixturePath(kChartFolder + "lo_bar_charts.xlsx");
    const std::string data = tsr::testing::FixturePath(kChartFolder + "bar_charts.json");
    const std::string checker = tsr::testing::FixturePath(kChartFolder + "check_chart.py");
    tsr::testing::TemporaryFolder folder;
    std::string arguments = checker + " " + data + " --charts";
    for (int number = 1; number <= 14; ++number) {
        const std::string out = folder.native("chart" + std::to_string(number) + ".png");
        const TessaryRun run = RunTessary({"render", book, "--chart", std::to_string(number), out});
        ASSERT_EQ(run.status, 0) << run.err;
        arguments += " " + std::to_string(number) + ":" + out;
        // The flat charts have LibreOffice's pictures beside them, at the same pixel size.
        if (number <= 8)
            arguments += ":" + tsr::testing::FixturePath(kChartFolder + "lo/chart" + std::to_string(number) + ".png");
    }
    ExpectChartsPass(arguments);
}

// Line, area, scatter, stock and bubble charts: flat lines and stacked areas against their values
// and LibreOffice's picture; the other kinds for their series' hues (LibreOffice draws scatter,
// stock and bubble charts by other rules, so its pictures are kept for the eye only).
TEST(TessaryChartRender, LinesAndAreasMatchTheirValuesAndTheOtherProgram) {
    const std::string book = tsr::testing::FixturePath(kChartFolder + "lo_line_charts.xlsx");
    const std::string data = tsr::testing::FixturePath(kChartFolder + "line_charts.json");
    const std::string checker = tsr::testing::FixturePath(kChartFolder + "check_chart.py");
    tsr::testing::TemporaryFolder folder;
    const std::vector<int> comparedWithTheOther = {1, 2, 3, 6, 7};
    std::string arguments = checker + " " + data + " --charts";
    for (int number = 1; number <= 15; ++number) {
        const std::string out = folder.native("line" + std::to_string(number) + ".png");
        const TessaryRun run = RunTessary({"render", book, "--chart", std::to_string(number), out});
        ASSERT_EQ(run.status, 0) << run.err;
        arguments += " " + std::to_string(number) + ":" + out;
        if (std::find(comparedWithTheOther.begin(), comparedWithTheOther.end(), number) != comparedWithTheOther.end())
            arguments +=
                ":" + tsr::testing::FixturePath(kChartFolder + "lo_lines/chart" + std::to_string(number) + ".png");
    }
    ExpectChartsPass(arguments);
}

// Pies, doughnut and radar charts against their values and LibreOffice's pictures (the flat
// ones; the tilted and 3-D exploded pies for their slices' hues), and surfaces against the
// interpolated surface's share in each band (LibreOffice draws surfaces as columns).
TEST(TessaryChartRender, PiesRadarsAndSurfacesMatchTheirValues) {
    const std::string checker = tsr::testing::FixturePath(kChartFolder + "check_chart.py");
    tsr::testing::TemporaryFolder folder;
    struct Set {
        std::string package, data;
        int charts;
        std::vector<int> withTheOther;
    };
    const Set sets[] = {{"lo_round_charts.xlsx", "round_charts.json", 10, {1, 2, 3, 4, 8, 9, 10}},
                        {"surface_charts.xlsx", "surface_charts.json", 3, {}}};
    for (const Set& set : sets) {
        const std::string book = tsr::testing::FixturePath(kChartFolder + set.package);
        const std::string data = tsr::testing::FixturePath(kChartFolder + set.data);
        SCOPED_TRACE(set.package);
        std::string arguments = checker + " " + data + " --charts";
        for (int number = 1; number <= set.charts; ++number) {
            const std::string out = folder.native(set.data + std::to_string(number) + ".png");
            const TessaryRun run = RunTessary({"render", book, "--chart", std::to_string(number), out});
            ASSERT_EQ(run.status, 0) << run.err;
            arguments += " " + std::to_string(number) + ":" + out;
            if (std::find(set.withTheOther.begin(), set.withTheOther.end(), number) != set.withTheOther.end())
                arguments +=
                    ":" + tsr::testing::FixturePath(kChartFolder + "lo_rounds/chart" + std::to_string(number) + ".png");
        }
        ExpectChartsPass(arguments);
        if (::testing::Test::IsSkipped()) return;
    }
}

// Every chart with a picture of LibreOffice's beside it keeps the likeness (SSIM) last measured
// for it, within the tolerance compare_with_lo.py states: a change of the drawing's look that
// moves away from what the file asks for (an outline dropped, grid lines the file does not name,
// lines on a series the file leaves without) shows as a fall there.
TEST(TessaryChartRender, ChartsKeepTheirLikenessToTheOtherProgram) {
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        tsr::testing::FixturePath(kChartFolder + "compare_with_lo.py") + " " + tsr::testing::TessaryPath() + " --hold");
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace

// A chart part with more points than a chart is read with is refused before it is parsed, and
// every command that reads the chart gives that verdict with its cause, for each package kind;
// the same part a thousand points longer reads as before.
TEST(TessaryChartRender, ChartsPastThePointLimitAreTheFilesVerdict) {
    if (!tsr::testing::HavePythonModule("zipfile")) GTEST_SKIP() << "python3 is not installed";
    tsr::testing::TemporaryFolder folder;
    // The first value cache of the chart part grows by the given number of points.
    const auto grown = [&](const std::string& fixture, const std::string& part, uint32_t points) {
        const std::string out = folder.native(std::to_string(points) + "-" + fixture);
        const tsr::testing::ToolRun made = tsr::testing::RunPythonChecker(
            "-c \"import sys, zipfile\n"
            "src = zipfile.ZipFile(sys.argv[1]); dst = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
            "more = b'<c:pt idx=\\\"0\\\"><c:v>1</c:v></c:pt>' * int(sys.argv[4])\n"
            "for i in src.infolist():\n"
            "    d = src.read(i.filename)\n"
            "    if i.filename == sys.argv[3]:\n"
            "        d = d.replace(b'</c:numCache>', more + b'</c:numCache>', 1)\n"
            "    dst.writestr(i, d)\n"
            "dst.close()\" '" +
            tsr::testing::FixturePath("ooxml/charts/" + fixture) + "' '" + out + "' '" + part + "' " +
            std::to_string(points));
        EXPECT_EQ(made.status, 0) << made.output;
        return out;
    };
    const std::string cause = " holds more than 1048576 chart points, the most a chart is read with";
    struct Case {
        const char* fixture;
        const char* part;
        std::vector<std::vector<std::string>> commands;
    };
    const Case cases[] = {
        {"lo_charts.xlsx", "xl/charts/chart1.xml", {{"info"}, {"render", "--chart", "1", "out.png"}}},
        {"lo_charts.pptx", "ppt/charts/chart1.xml", {{"info"}, {"cat"}, {"convert", "out.pptx"}}},
        {"lo_charts.docx",
         "word/charts/chart1.xml",
         {{"info"}, {"cat"}, {"convert", "out.docx"}, {"convert", "out.doc"}}},
    };
    for (const Case& c : cases) {
        for (const uint32_t points : {1000u, 1048576u}) {
            const std::string in = grown(c.fixture, c.part, points);
            for (const std::vector<std::string>& command : c.commands) {
                SCOPED_TRACE(std::string(c.fixture) + " " + command[0] + " " + std::to_string(points));
                std::vector<std::string> arguments = {command[0], in};
                for (size_t i = 1; i < command.size(); ++i)
                    arguments.push_back(command[i].rfind("out.", 0) == 0 ? folder.native(command[i]) : command[i]);
                const TessaryRun run = RunTessary(arguments);
                if (points == 1000) {
                    EXPECT_EQ(run.status, 0) << run.err;
                    continue;
                }
                EXPECT_EQ(run.status, 1);
                EXPECT_NE(run.err.find(in + ": unsupported: " + c.part + cause), std::string::npos) << run.err;
                EXPECT_EQ(run.err.find("cannot be written"), std::string::npos) << run.err;
            }
        }
    }
}
