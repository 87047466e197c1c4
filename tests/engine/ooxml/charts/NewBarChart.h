/*
 * Assembles a chart's element tree in memory, without parsing any XML. NewBarChartSpace is the top
 * of the chain: it calls the series and axis builders and hangs their results under the plot area,
 * and the other functions serve those builders. Elements refer to one another by number and not by
 * pointer, so the two axis ids are what ties the bar chart to its axes and the axes to each other.
 * Each call makes fresh elements, and nothing is shared between two charts.
 */
#pragma once
// The one-series bar chart a document's modifier builds for a new chart, element by element, with
// the modifier's settings: its language, style and date system, a series named by a one-point
// string reference, a category axis and a value axis crossing each other, the legend at the right.
#include <string>

#include "engine/ooxml/charts/DML_ChartAxes.h"
#include "engine/ooxml/charts/DML_ChartPlot.h"
#include "engine/ooxml/charts/DML_ChartSeries.h"
#include "engine/ooxml/charts/DML_Charts.h"

namespace tsr::testing {

// Each id appears in three places: in the axis that owns it, in the opposite axis's m_pCrossAx and
// in the bar chart's m_pAxIds. The two must differ, or an id would no longer pick out one axis.
inline constexpr uint32_t kNewBarChartCategoryAxis = 123551104;
inline constexpr uint32_t kNewBarChartValueAxis = 123663872;

// Gives a new element on each call, so the bar chart and the axis hold separate objects that carry
// an equal number.
inline Ref<DML_21_2_axId> NewBarChartAxisId(uint32_t id) {
    auto element = make<DML_21_2_axId>(nullptr);
    element->m_uiAxId = id;
    return element;
}

inline Ref<DML_21_2_scaling> NewBarChartScaling() {
    auto scaling = make<DML_21_2_scaling>(nullptr);
    // The orientation element is present but none of its fields is set, so it keeps the state its
    // class starts with.
    scaling->m_pOrientation = make<DML_21_2_orientation>(nullptr);
    return scaling;
}

inline Ref<DML_21_2_catAx> NewBarChartCategoryAxis() {
    auto axis = make<DML_21_2_catAx>(nullptr);
    axis->m_pAxId = NewBarChartAxisId(kNewBarChartCategoryAxis);
    axis->m_pScaling = NewBarChartScaling();
    axis->m_pAxPos = make<DML_21_2_axPos>(nullptr);
    axis->m_pAxPos->m_bBottom = true;
    axis->m_pTickLblPos = make<DML_21_2_tickLblPos>(nullptr);
    axis->m_pTickLblPos->m_bNextTo = true;
    axis->m_pCrossAx = make<DML_21_2_crossAx>(nullptr);
    // Names the other axis: the category axis has id 123551104 and crosses 123663872, and the
    // value axis has the same pair the other way round.
    axis->m_pCrossAx->m_uiCrossAx = kNewBarChartValueAxis;
    axis->m_pCrosses = make<DML_21_2_crosses>(nullptr);
    axis->m_pAuto = make<DML_21_2_auto>(nullptr);
    axis->m_pAuto->m_bAuto = true;
    axis->m_pLblAlgn = make<DML_21_2_lblAlgn>(nullptr);
    axis->m_pLblAlgn->m_bCtr = true;
    axis->m_pLblOffset = make<DML_21_2_lblOffset>(nullptr);
    axis->m_pLblOffset->m_uiLblOffset = 100;
    return axis;
}

inline Ref<DML_21_2_valAx> NewBarChartValueAxis() {
    auto axis = make<DML_21_2_valAx>(nullptr);
    axis->m_pAxId = NewBarChartAxisId(kNewBarChartValueAxis);
    axis->m_pScaling = NewBarChartScaling();
    axis->m_pAxPos = make<DML_21_2_axPos>(nullptr);
    axis->m_pAxPos->m_bLeft = true;
    axis->m_pMajorGridlines = make<DML_21_2_majorGridlines>(nullptr);
    axis->m_pNumFmt = make<DML_21_2_numFmt>(nullptr);
    axis->m_pNumFmt->m_psFormatCode = String::fromUTF8("General");
    // With the source linked, the format of the source cells applies, and "General" is the code
    // stored beside it.
    axis->m_pNumFmt->m_bSourceLinked = true;
    axis->m_pTickLblPos = make<DML_21_2_tickLblPos>(nullptr);
    axis->m_pTickLblPos->m_bNextTo = true;
    axis->m_pCrossAx = make<DML_21_2_crossAx>(nullptr);
    axis->m_pCrossAx->m_uiCrossAx = kNewBarChartCategoryAxis;
    axis->m_pCrosses = make<DML_21_2_crosses>(nullptr);
    axis->m_pCrossBetween = make<DML_21_2_crossBetween>(nullptr);
    // The value axis crosses between two categories and not through the middle of one, which
    // leaves room for the outer bars.
    axis->m_pCrossBetween->m_bBetween = true;
    return axis;
}

// The series' name is the one cached point of a reference to the name's cell.
inline Ref<DML_21_2_ser_Bar> NewBarChartSeries(const std::string& name) {
    auto series = make<DML_21_2_ser_Bar>(nullptr);
    // Index and order keep their starting values, as there is just one series to number.
    series->m_pIdx = make<DML_21_2_idx>(nullptr);
    series->m_pOrder = make<DML_21_2_order>(nullptr);
    auto reference = make<DML_21_2_strRef>(nullptr);
    reference->m_pF = make<DML_21_2_f>(nullptr);
    // The formula is fixed whatever name is passed. The name goes into the cached point below and
    // changes nothing here.
    reference->m_pF->m_psCText = String::fromUTF8("Sheet1!$B$1");
    reference->m_pStrCache = make<DML_21_2_strCache>(nullptr);
    reference->m_pStrCache->m_pPtCount_ = make<DML_21_2_ptCount>(nullptr);
    // The count is set by hand and has to agree with the points pushed into m_pPts_: one here, so
    // a second point would need 2.
    reference->m_pStrCache->m_pPtCount_->m_uiPointCount = 1;
    auto point = make<DML_21_2_pt_String>(nullptr);
    point->m_pV_Text = make<DML_21_2_v_Text>(nullptr);
    point->m_pV_Text->m_psV = String::fromUTF8(name);
    reference->m_pStrCache->m_pPts_.push_back(point);
    series->m_pTx_Series = make<DML_21_2_tx_Series>(nullptr);
    series->m_pTx_Series->m_pStrRef = reference;
    // Categories and values are set too; their classes write nothing.
    series->m_pCat = make<DML_21_2_cat>(nullptr);
    series->m_pVal_Values = make<DML_21_2_val_Values>(nullptr);
    return series;
}

inline Ref<DML_21_2_chartSpace> NewBarChartSpace(const std::string& seriesName) {
    auto space = make<DML_21_2_chartSpace>(nullptr);
    space->m_pDate1904 = make<DML_21_2_date1904>(nullptr);
    space->m_pDate1904->m_bDate1904 = true;
    space->m_pLang = make<DML_21_2_lang>(nullptr);
    space->m_pLang->m_psLang = String::fromUTF8("en-GB");
    space->m_pStyle = make<DML_21_2_style>(nullptr);
    space->m_pStyle->m_uiStyle = 18;
    space->m_pChart_ = make<DML_21_2_chart_>(nullptr);
    // The references to chart, area and bar are short names for elements owned by the space, and
    // they stay valid because the space holds each of them until the function returns.
    DML_21_2_chart_& chart = *space->m_pChart_;
    chart.m_pPlotArea = make<DML_21_2_plotArea>(nullptr);
    DML_21_2_plotArea& area = *chart.m_pPlotArea;
    area.m_pLayout = make<DML_21_2_layout>(nullptr);
    area.m_pBarChart = make<DML_21_2_barChart>(nullptr);
    DML_21_2_barChart& bar = *area.m_pBarChart;
    // Direction and grouping are present with no field set, so both keep what their classes start
    // with.
    bar.m_pBarDir_ = make<DML_21_2_barDir>(nullptr);
    bar.m_pGrouping_Bar_ = make<DML_21_2_grouping_Bar>(nullptr);
    bar.m_pSers.push_back(NewBarChartSeries(seriesName));
    // These ids have to match the two axes pushed into the plot area below, listed here in the
    // same order: category, then value.
    bar.m_pAxIds.push_back(NewBarChartAxisId(kNewBarChartCategoryAxis));
    bar.m_pAxIds.push_back(NewBarChartAxisId(kNewBarChartValueAxis));
    area.m_pAxes.push_back(NewBarChartCategoryAxis());
    area.m_pAxes.push_back(NewBarChartValueAxis());
    chart.m_pLegend = make<DML_21_2_legend>(nullptr);
    chart.m_pLegend->m_pLegendPos = make<DML_21_2_legendPos>(nullptr);
    chart.m_pLegend->m_pLegendPos->m_bRight = true;
    chart.m_pPlotVisOnly = make<DML_21_2_plotVisOnly>(nullptr);
    chart.m_pPlotVisOnly->m_bPlotVisOnly = true;
    chart.m_pDispBlanksAs = make<DML_21_2_dispBlanksAs>(nullptr);
    // A blank cell leaves a gap in the plot instead of counting as zero.
    chart.m_pDispBlanksAs->m_bGap = true;
    space->m_pExternalData = make<DML_21_2_externalData>(nullptr);
    // Only the relationship's id is set. The relationship and the workbook behind it are not made
    // here, so whoever writes the chart to a package has to supply them.
    space->m_pExternalData->m_psId = String::fromUTF8("rId1");
    return space;
}

}  // namespace tsr::testing
