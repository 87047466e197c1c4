// Charts written by openpyxl and re-saved by LibreOffice (tests/fixtures/ooxml/drawingml_charts,
// see its NOTE), read part by part with ChartFromChartSpace as the word-processing reader calls
// it: kinds, flags, titles, legends, series, categories and values equal what the script wrote.
// Charts with a blank cell (tests/fixtures/drawing, see its NOTE) are then copied through the
// drawing-object stream, as the clipboard and undo copy them, and must keep their data and the
// blank slot.
#include <gtest/gtest.h>

#include <charconv>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// What make_reader_charts.py wrote.
const std::vector<std::string> kEndToEndCategories = {"North", "South", "East", "West"};
const std::vector<double> kEndToEndSales = {10.5, 20.25, 30, 40.75};
const std::vector<double> kEndToEndCosts = {4, 3.5, 2, 1};

std::string endToEndText(const String* text) { return text ? text->toUTF8() : "(null)"; }

void expectSeries(const TessaryChartBase* chart, uint32_t index, const std::string& name,
                  const std::vector<double>& values, bool categories = true) {
    SCOPED_TRACE(name);
    const TessaryDataSeries* series = chart->GetSeries(index);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(endToEndText(series->m_psLabel_.get()), name);
    ASSERT_EQ(series->GetValueCount(), values.size());
    for (uint32_t i = 0; i < values.size(); ++i) {
        EXPECT_DOUBLE_EQ(series->GetValue(i)->m_dYValue, values[i]);
        if (categories) {
            ASSERT_NE(series->GetValue(i)->m_pCategory, nullptr);
            EXPECT_EQ(endToEndText(series->GetValue(i)->m_pCategory->m_psLabel_.get()), kEndToEndCategories[i]);
        }
    }
}

TEST(DrawingMLChartsEndToEnd, OpenpyxlChartsResavedByLibreOffice) {
    const auto parts = tsr::testing::ReadElementFixtureParts(
        "lo_reader_charts.xlsx", std::regex("/charts/chart[0-9]+\\.xml$"), "ooxml/drawingml_charts/");
    ASSERT_EQ(parts.size(), 5u);
    std::vector<Ref<TessaryChartBase>> charts;
    std::vector<Ref<DML_21_2_chartSpace>> spaces;
    for (const auto& part : parts) {
        spaces.push_back(DML_21_2_chartSpace::ParseChartSpace(part.document->GetRootTag(), nullptr));
        charts.push_back(
            OpenXMLReaderWriter::ChartFromChartSpace(nullptr, spaces.back().get(), nullptr, nullptr, nullptr));
        ASSERT_NE(charts.back(), nullptr) << part.name;
        EXPECT_TRUE(charts.back()->m_bShowLegend) << part.name;
    }

    auto* column = cast<TessaryBarChart>(charts[0].get());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(endToEndText(column->m_psTitle.get()), "Column");
    EXPECT_TRUE(column->m_bVertical);
    EXPECT_TRUE(column->m_bClustered);
    EXPECT_FALSE(column->m_bStacked);
    ASSERT_EQ(column->GetSeriesCount(), 2u);
    expectSeries(column, 0, "Sales", kEndToEndSales);
    expectSeries(column, 1, "Costs", kEndToEndCosts);

    auto* line = cast<TessaryLineChart>(charts[1].get());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->m_bArea);
    EXPECT_EQ(endToEndText(line->m_psTitle.get()), "Line");
    expectSeries(line, 1, "Costs", kEndToEndCosts);

    auto* pie = cast<TessaryPieChart>(charts[2].get());
    ASSERT_NE(pie, nullptr);
    EXPECT_TRUE(pie->m_bExploded);
    EXPECT_EQ(endToEndText(pie->m_psTitle.get()), "Pie");
    ASSERT_EQ(pie->GetCategoryCount(), 4u);
    expectSeries(pie, 0, "Sales", kEndToEndSales);

    auto* scatter = cast<TessaryScatterChart>(charts[3].get());
    ASSERT_NE(scatter, nullptr);
    EXPECT_TRUE(scatter->m_bLine);
    EXPECT_FALSE(scatter->m_bSmoothLine);
    EXPECT_EQ(endToEndText(scatter->m_psTitle.get()), "Scatter");
    ASSERT_EQ(scatter->GetSeriesCount(), 1u);
    expectSeries(scatter, 0, "Costs", kEndToEndCosts, false);

    // A bar and a line in one plot area give the bar chart with the bar's series only.
    auto* combination = cast<TessaryBarChart>(charts[4].get());
    ASSERT_NE(combination, nullptr);
    EXPECT_EQ(endToEndText(combination->m_psTitle.get()), "Combination");
    ASSERT_EQ(combination->GetSeriesCount(), 1u);
    expectSeries(combination, 0, "Sales", kEndToEndSales);
}

// The chart written to the drawing-object stream and read back into a new chart of its kind.
template <class Chart>
Ref<TessaryChartBase> endToEndStreamCopy(const Chart* chart) {
    const std::vector<uint8_t> bytes =
        tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return chart->Write(s, nullptr); });
    auto back = make<Chart>(nullptr);
    MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(back->Read(&in, nullptr));
    EXPECT_EQ(in.GetBytesRemaining(), 0u);
    return back;
}

std::string endToEndNumber(const TessaryDataValue* value) {
    if (!value) return "null";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value->m_dYValue);
    return std::string(text, result.ptr);
}

// The lines make_blank_cell_charts.py writes from openpyxl's view of a chart. Categories belong to
// the chart here, so each series lists the chart's; a slot without category or value is a blank.
void blankCellChartLines(const char* kind, const TessaryChartBase* chart, std::vector<std::string>& lines) {
    lines.push_back(std::string("kind ") + kind);
    std::string categories = "categories ";
    for (uint32_t i = 0; i < chart->GetCategoryCount(); ++i) {
        const TessaryDataCategory* category = chart->GetCategory(i);
        categories += (i ? "|" : "") + (category ? endToEndText(category->GetLabel()) : std::string("null"));
    }
    for (uint32_t s = 0; s < chart->GetSeriesCount(); ++s) {
        const TessaryDataSeries* series = chart->GetSeries(s);
        if (!series) {
            lines.push_back("series (blank slot)");
            continue;
        }
        lines.push_back("series " + endToEndText(series->GetLabel()));
        lines.push_back(categories);
        std::string values = "values ";
        for (uint32_t i = 0; i < series->GetValueCount(); ++i)
            values += (i ? "|" : "") + endToEndNumber(series->GetValue(i));
        lines.push_back(values);
    }
}

TEST(DrawingMLChartsEndToEnd, ChartsWithABlankCellCopyThroughTheDrawingObjectStream) {
    const char* package = "lo_blank_cell_charts.xlsx";
    const auto parts =
        tsr::testing::ReadElementFixtureParts(package, std::regex("/charts/chart[0-9]+\\.xml$"), "drawing/");
    ASSERT_EQ(parts.size(), 3u);
    std::vector<std::string> lines;
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        Ref<DML_21_2_chartSpace> space = DML_21_2_chartSpace::ParseChartSpace(part.document->GetRootTag(), nullptr);
        Ref<TessaryChartBase> chart =
            OpenXMLReaderWriter::ChartFromChartSpace(nullptr, space.get(), nullptr, nullptr, nullptr);
        ASSERT_NE(chart, nullptr);
        if (auto* bar = cast<TessaryBarChart>(chart.get())) {
            blankCellChartLines("bar", endToEndStreamCopy(bar).get(), lines);
        } else if (auto* line = cast<TessaryLineChart>(chart.get())) {
            blankCellChartLines("line", endToEndStreamCopy(line).get(), lines);
        } else if (auto* pie = cast<TessaryPieChart>(chart.get())) {
            blankCellChartLines("pie", endToEndStreamCopy(pie).get(), lines);
        } else {
            ADD_FAILURE() << "not a bar, line or pie chart";
        }
    }
    tsr::testing::ExpectFixtureJsonLines(tsr::testing::PackageLinesJson({{package, lines}}), "blank_cell_charts.json",
                                         "drawing/");
}

}  // namespace
}  // namespace tsr
