// Charts written by openpyxl and re-saved by LibreOffice (tests/fixtures/ooxml/drawingml_charts,
// see its NOTE), read part by part with ChartFromChartSpace as the word-processing reader calls
// it: kinds, flags, titles, legends, series, categories and values equal what the script wrote.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"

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

}  // namespace
}  // namespace tsr
