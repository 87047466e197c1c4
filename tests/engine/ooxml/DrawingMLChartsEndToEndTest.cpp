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
    // Style "line", its series smoothed (openpyxl's default, kept by LibreOffice).
    EXPECT_TRUE(scatter->m_bSmoothLine);
    EXPECT_EQ(endToEndText(scatter->m_psTitle.get()), "Scatter");
    // Series 0 holds the x values (Sales) and the categories their labels; the file's series, its
    // y values one place down, keeps its name at its own index.
    ASSERT_EQ(scatter->GetSeriesCount(), 2u);
    const std::vector<std::string> salesLabels = {"10.5", "20.25", "30", "40.75"};
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TessaryDataValue* x = scatter->GetSeries(0)->GetValue(i);
        const TessaryDataValue* y = scatter->GetSeries(1)->GetValue(i);
        ASSERT_TRUE(x && y);
        EXPECT_DOUBLE_EQ(x->m_dXValue, kEndToEndSales[i]);
        EXPECT_DOUBLE_EQ(y->m_dYValue, kEndToEndCosts[i]);
        ASSERT_TRUE(y->m_pCategory);
        EXPECT_EQ(y->m_pCategory, x->m_pCategory);
        EXPECT_EQ(endToEndText(y->m_pCategory->GetLabel()), salesLabels[i]);
    }
    EXPECT_EQ(endToEndText(scatter->GetSeries(0)->GetLabel()), "Costs");

    // A bar and a line in one plot area give the bar chart with the bar's series only.
    auto* combination = cast<TessaryBarChart>(charts[4].get());
    ASSERT_NE(combination, nullptr);
    EXPECT_EQ(endToEndText(combination->m_psTitle.get()), "Combination");
    ASSERT_EQ(combination->GetSeriesCount(), 1u);
    expectSeries(combination, 0, "Sales", kEndToEndSales);
}

// Line, area, scatter, stock and bubble charts written by openpyxl and re-saved by LibreOffice
// (tests/fixtures/drawing/charts, see its NOTE): the kinds and flags, the x values of scatter and
// bubble charts with the bubbles' sizes, and the series' own fills in a package read without a
// theme.
TEST(DrawingMLChartsEndToEnd, LineScatterStockAndBubbleCharts) {
    const auto parts = tsr::testing::ReadElementFixtureParts(
        "lo_line_charts.xlsx", std::regex("/charts/chart[0-9]+\\.xml$"), "drawing/charts/");
    ASSERT_EQ(parts.size(), 15u);
    std::vector<Ref<DML_21_2_chartSpace>> spaces;
    const auto chartNumbered = [&](int number) -> Ref<TessaryChartBase> {
        const std::string suffix = "/chart" + std::to_string(number) + ".xml";
        for (const auto& part : parts)
            if (part.name.ends_with(suffix)) {
                spaces.push_back(DML_21_2_chartSpace::ParseChartSpace(part.document->GetRootTag(), nullptr));
                return OpenXMLReaderWriter::ChartFromChartSpace(nullptr, spaces.back().get(), nullptr, nullptr,
                                                                nullptr);
            }
        return nullptr;
    };
    struct Kind {
        int number;
        bool area, threeD, stacked, percent;
    } kinds[] = {{1, false, false, false, false}, {2, false, false, true, false}, {3, false, false, false, true},
                 {4, false, true, false, false},  {5, true, false, false, false}, {6, true, false, true, false},
                 {7, true, false, false, true},   {8, true, true, false, false}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.number);
        const Ref<TessaryChartBase> chart = chartNumbered(k.number);
        auto* line = cast<TessaryLineChart>(chart.get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_bArea, k.area);
        EXPECT_EQ(line->m_b3D, k.threeD);
        EXPECT_EQ(line->m_bStacked, k.stacked);
        EXPECT_EQ(line->m_b100Percent, k.percent);
        ASSERT_EQ(line->GetSeriesCount(), 3u);
        // No theme: the fills LibreOffice wrote (its flat lines a little darker than its areas and
        // 3-D lines).
        EXPECT_EQ(line->GetSeries(0)->m_color_, k.area || k.threeD ? 0x4F81BDFFu : 0x4A7EBBFFu);
    }

    // x 1, 2, 4, 7, 8; "First" 3, 9, 5, 12, 10 and "Second" 6, 2, 8, 4, 11.
    const std::vector<std::string> xLabels = {"1", "2", "4", "7", "8"};
    const std::vector<std::vector<double>> ys = {{3, 9, 5, 12, 10}, {6, 2, 8, 4, 11}};
    const Ref<TessaryChartBase> scatter = chartNumbered(10);
    ASSERT_TRUE(cast<TessaryScatterChart>(scatter.get()));
    ASSERT_EQ(scatter->GetSeriesCount(), 3u);
    EXPECT_EQ(endToEndText(scatter->GetSeries(0)->GetLabel()), "First");
    EXPECT_EQ(endToEndText(scatter->GetSeries(1)->GetLabel()), "Second");
    for (uint32_t s = 0; s < 2; ++s)
        for (uint32_t i = 0; i < 5; ++i) {
            const TessaryDataValue* value = scatter->GetSeries(s + 1)->GetValue(i);
            ASSERT_TRUE(value && value->m_pCategory);
            EXPECT_DOUBLE_EQ(value->m_dYValue, ys[s][i]);
            EXPECT_EQ(endToEndText(value->m_pCategory->GetLabel()), xLabels[i]);
        }

    // LibreOffice writes every scatter style as lines with markers and smooths the series instead.
    for (int number : {10, 11}) {
        const Ref<TessaryChartBase> chart = chartNumbered(number);
        auto* lines = cast<TessaryScatterChart>(chart.get());
        ASSERT_TRUE(lines);
        EXPECT_TRUE(lines->m_bLine);
        EXPECT_EQ(lines->m_bSmoothLine, number == 11) << number;
    }

    const Ref<TessaryChartBase> bubble = chartNumbered(14);
    ASSERT_TRUE(cast<TessaryBubbleChart>(bubble.get()));
    ASSERT_EQ(bubble->GetSeriesCount(), 2u);
    EXPECT_EQ(endToEndText(bubble->GetSeries(0)->GetLabel()), "Y");
    const std::vector<double> sizes = {2, 8, 4, 6, 3};
    for (uint32_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(bubble->GetSeries(0)->GetValue(i) && bubble->GetSeries(1)->GetValue(i));
        EXPECT_DOUBLE_EQ(bubble->GetSeries(0)->GetValue(i)->m_dYValue, ys[0][i]);
        EXPECT_DOUBLE_EQ(bubble->GetSeries(1)->GetValue(i)->m_dYValue, sizes[i]);
        EXPECT_EQ(endToEndText(bubble->GetSeries(0)->GetValue(i)->m_pCategory->GetLabel()), xLabels[i]);
    }

    // LibreOffice numbers a stock chart's series from 1 (0 stays for volume bars): the roles go by
    // position, so the empty slot is not kept.
    const std::vector<std::vector<std::string>> stockNames = {{"High", "Low", "Close"},
                                                              {"Open", "High", "Low", "Close"}};
    for (int number : {12, 13}) {
        const Ref<TessaryChartBase> stock = chartNumbered(number);
        ASSERT_TRUE(cast<TessaryStockChart>(stock.get()));
        const std::vector<std::string>& names = stockNames[size_t(number - 12)];
        ASSERT_EQ(stock->GetSeriesCount(), names.size());
        for (uint32_t s = 0; s < names.size(); ++s) EXPECT_EQ(endToEndText(stock->GetSeries(s)->GetLabel()), names[s]);
    }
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
