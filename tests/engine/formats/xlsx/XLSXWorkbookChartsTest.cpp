// The workbook's chart look-up: a chart part that keeps no values (openpyxl's) reads the cells
// it names, and gives the chart what another program's caches of the same cells hold.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryChart.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/foundation/Utf.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// A file that cannot be read or parsed records a failure but does not stop the test, so callers
// must check the size of the list before they index it.
std::vector<XLSXWorkbookCharts::WorkbookChart> chartsOf(const std::string& fixture) {
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::string error;
    const Ref<Data> data = RirizoReruzu::ReadDataFromFile(
        String::fromUTF8(testing::FixturePath("drawing/charts/uncached/" + fixture)).get());
    EXPECT_TRUE(data && XLSXWorkbookCharts::ReadCharts(data.get(), charts, error)) << error;
    return charts;
}

std::string textOf(const String* text) { return text ? text->toUTF8() : "(none)"; }

// Every series' name and every slot's category label and value, a missing slot as "-".
std::vector<std::string> chartData(const TessaryChartBase* chart) {
    // Gives one line for each series, for example "Sales: North=10.5 - East=21", so two charts can
    // be compared as plain text and a mismatch is readable.
    std::vector<std::string> lines;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        if (!series) {
            lines.push_back("(no series)");
            continue;
        }
        std::string line = textOf(series->GetLabel()) + ":";
        for (uint32_t i = 0; i < series->GetValueCount(); ++i) {
            // A null value is a blank slot. It keeps its place as "-", so the values after it stay
            // in line with their categories.
            const TessaryDataValue* value = series->GetValue(i);
            if (!value) {
                line += " -";
                continue;
            }
            char number[40];
            // %g prints at most six significant digits and no trailing zeros, so 21.0 gives "21"
            // and tiny rounding differences between the two sources do not count.
            std::snprintf(number, sizeof number, "%g", value->m_dYValue);
            line += " " + (value->m_pCategory ? textOf(value->m_pCategory->GetLabel()) : "?") + "=" + number;
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(XLSXWorkbookCharts, ChartsWithoutCachesReadTheCellsAsTheOtherProgramCachesThem) {
    const auto ours = chartsOf("openpyxl_uncached.xlsx");
    const auto theirs = chartsOf("lo_uncached.xlsx");
    // These checks end the test on failure because charts 0 and 2 are indexed further down.
    ASSERT_EQ(ours.size(), 4u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE("chart " + std::to_string(i + 1));
        EXPECT_EQ(chartData(ours[i].chart.get()), chartData(theirs[i].chart.get()));
        EXPECT_EQ(ours[i].sheet, "Bob's data");
    }
    // openpyxl writes the scatter chart without its style: read as the lines LibreOffice's copy
    // states.
    const auto* scatter = dynamic_cast<const TessaryScatterChart*>(ours[2].chart.get());
    const auto* resaved = dynamic_cast<const TessaryScatterChart*>(theirs[2].chart.get());
    // A chart of another type makes the cast null, so both are checked before their members are
    // read.
    ASSERT_TRUE(scatter && resaved);
    EXPECT_TRUE(resaved->m_bLine);
    EXPECT_EQ(scatter->m_bLine, resaved->m_bLine);
    EXPECT_EQ(scatter->m_bMarked, resaved->m_bMarked);
    // The formulas are computed and the blank cell stays an empty slot.
    const std::vector<std::string> bars = chartData(ours[0].chart.get());
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0], "Sales: North=10.5 - East=21 West=40.25");
    EXPECT_EQ(bars[1], "Costs: North=4 South=3.5 East=2 West=1");
}

TEST(XLSXWorkbookCharts, CellReferences) {
    struct Case {
        const char16_t* text;
        bool parses;
        std::vector<std::u16string> sheets;
        std::vector<std::array<uint32_t, 4>> areas;  // first column, first row, last column, last row
    };
    // Columns and rows count from 0 and both ends are included: $B$2:$B$5 gives {1, 1, 1, 4}, and
    // AB is 1 * 26 + 2 = 28, so index 27. Corners in reverse order are sorted, a doubled quote in
    // a sheet name stands for one, and a list of areas needs parentheses. XFE is one past the last
    // column, XFD.
    const Case cases[] = {
        {u"'Data'!$B$2:$B$5", true, {u"Data"}, {{1, 1, 1, 4}}},
        {u"Data!C3", true, {u"Data"}, {{2, 2, 2, 2}}},
        {u"'Bob''s data'!A1:AB10", true, {u"Bob's data"}, {{0, 0, 27, 9}}},
        {u"Sheet1!$D$9:$B$2", true, {u"Sheet1"}, {{1, 1, 3, 8}}},
        {u"(S!$A$1:$A$3,'T u'!$C$1:$C$3)", true, {u"S", u"T u"}, {{0, 0, 0, 2}, {2, 0, 2, 2}}},
        {u"A1:B2", false, {}, {}},
        {u"Data!", false, {}, {}},
        {u"'Data!A1", false, {}, {}},
        {u"Data!A0", false, {}, {}},
        {u"Data!XFE1", false, {}, {}},
        {u"Data!A1:B", false, {}, {}},
        {u"Data!A1+1", false, {}, {}},
        {u"S!A1,S!A2", false, {}, {}},
        {u"MyName", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf::encodeUTF8(c.text));
        std::vector<XLSXWorkbookCharts::CellArea> areas;
        // A wrong result ends the whole test, so the rows after it are not run.
        ASSERT_EQ(XLSXWorkbookCharts::ParseCellReference(c.text, areas), c.parses);
        // After a refusal the content of areas is not examined, so nothing is promised about it.
        if (!c.parses) continue;
        ASSERT_EQ(areas.size(), c.areas.size());
        for (size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(areas[i].sheet, c.sheets[i]);
            // The parentheses around the array are needed: without them the macro would split the
            // braces at their commas into separate arguments.
            EXPECT_EQ((std::array<uint32_t, 4>{areas[i].firstColumn, areas[i].firstRow, areas[i].lastColumn,
                                               areas[i].lastRow}),
                      c.areas[i]);
        }
    }
}

}  // namespace
}  // namespace tsr
