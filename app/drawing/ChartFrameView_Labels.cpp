// The sizes of axis texts, measured before a chart kind lays out its plot: the room kept at the
// left for the vertical axis and at the top for the horizontal one, and whether category labels
// slant.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

}  // namespace

// Turns 50 into "50%" or "50". The longest 64-bit value takes 20 characters, so with the percent
// sign and the terminator it still fits the 32 bytes.
Ref<String> ChartAxisLabelText(int64_t value, bool percent) {
    char text[32];
    std::snprintf(text, sizeof text, percent ? "%lld%%" : "%lld", static_cast<long long>(value));
    return String::createFromUTF8(text);
}

int64_t TruncChartValue(double value) {
    // NaN has to be caught first, since clamp would hand it through and converting it to an
    // integer is undefined.
    if (std::isnan(value)) return 0;
    // The bounds sit just inside the 64-bit range, so infinities and huge values convert too. The
    // fraction is cut toward zero: -2.7 gives -2.
    return int64_t(std::clamp(value, -9.2e18, 9.2e18));
}

Size ChartFrameView::SizeOfChartText(std::u16string_view text) const {
    text::TextFont* font = chartLabelFont();
    return text::SizeWithFont(text, font);
}

Size ChartFrameView::SizeOfChartText(const String* text) const {
    if (!text) return {0, 0};
    // An object that counts as null is measured as empty text, without reading its view.
    if (IsNull(text)) return SizeOfChartText(std::u16string_view());
    return SizeOfChartText(text->view());
}

float ChartFrameView::GetXAxisLabelHeight(const TessaryChartBase* /*chart*/) const {
    return SizeOfChartText(u"PM").height;
}

Size ChartFrameView::GetMaximumSizeOfCategoryLabels(const TessaryChartBase* chart, bool rotated) const {
    // The layout and the grid ask for this several times in one drawing; every label is measured
    // once per drawing. Turning each label turns their largest size alike.
    const text::TextFont* font = chartLabelFont();
    const float fontSize = font ? font->pointSize() : 0;
    CategoryLabelSizes& known = m_categoryLabelSizes;
    Size largest{0, 0};
    // A stored size serves only within a drawing, and only for the same chart and font size.
    // Outside a drawing the labels are measured at each call and nothing is kept.
    if (known.drawing && known.chart == chart && known.fontSize == fontSize) {
        largest = known.size;
    } else {
        // Categories are read from the first series alone; without one the size stays zero.
        if (!IsNull(chart) && !chart->m_pSeries.empty() && !IsNull(chart->m_pSeries[0].get())) {
            for (const Ref<TessaryDataValue>& value : chart->m_pSeries[0]->m_pData) {
                if (IsNull(value.get()) || IsNull(value->m_pCategory)) continue;
                const Size size = SizeOfChartText(value->m_pCategory->GetLabel());
                // Width and height are taken separately and may come from different labels: 40 by
                // 12 and 30 by 14 give 40 by 14.
                largest.width = std::max(largest.width, size.width);
                largest.height = std::max(largest.height, size.height);
            }
        }
        if (known.drawing) {
            known.chart = chart;
            known.fontSize = fontSize;
            known.size = largest;
        }
    }
    // Swapped only after storing, so one stored size answers both the rotated and the unrotated
    // question.
    if (rotated) std::swap(largest.width, largest.height);
    const TessaryChartLayout* plot = IsNull(chart) ? nullptr : chart->m_pPlotArea.get();
    // A plot with an area of its own gets no label height reserved, whichever way the labels run;
    // the width is kept.
    if (plot && !IsNull(plot->m_pArea.get())) largest.height = 0;
    return largest;
}

Size ChartFrameView::GetSizeOfCategoryLabels(const TessaryChartBase* chart, const Rect& rect, bool rotated) const {
    return {rect.size.width, GetMaximumSizeOfCategoryLabels(chart, rotated).height};
}

Size ChartFrameView::GetSizeOfDataValuesLabels(const Rect& rect, const TessaryChartBase* chart,
                                               bool /*rotated*/) const {
    const float min = float(GetMinYValueShownInGrid(chart));
    // Stacked values pile up, so the top of the axis comes from the sums rather than from the
    // largest single value.
    const bool summed = !IsNull(chart) && (chart->m_b100Percent || chart->m_bStacked);
    const float max = summed ? GetMaximumSumYValueInSeries(chart) : GetMaximumYValueInSeries(chart);
    const float range = max - min;
    const float magnitude = std::max(max, -min);
    const int32_t step = ChartValueStep(chart, min, max);
    const float spacing = GetVerticalGridLineSpacingForChart(chart, rect, range, magnitude);

    const bool hasSeries = !IsNull(chart) && !chart->m_pSeries.empty();
    float height = 0;
    const TessaryDataSeries* first = hasSeries ? chart->m_pSeries[0].get() : nullptr;
    const TessaryDataValue* firstValue = !IsNull(first) && !first->m_pData.empty() ? first->m_pData[0].get() : nullptr;
    if (IsNull(firstValue) || IsNull(firstValue->m_pCategory)) height = SizeOfChartText(u"PM").height;
    else height = SizeOfChartText(firstValue->m_pCategory->GetLabel()).height;

    float width = 0;
    if (hasSeries) {
        if (const auto* surface = dynamic_cast<const TessarySurfaceChart*>(chart)) {
            // A flat surface chart is measured by its series names; a 3D one leaves the width at
            // 0.
            if (!surface->m_b3D)
                for (const Ref<TessaryDataSeries>& series : chart->m_pSeries)
                    if (!IsNull(series.get())) width = std::max(width, SizeOfChartText(series->GetLabel()).width);
        } else {
            const float n = rect.size.height / spacing;
            const bool percent = chart->m_b100Percent;
            // The level where zero falls. With n = 10, min = -50 and range = 100 it is 5, so level
            // 0 reads -100% and level 10 reads 100%.
            const int64_t k0 = percent ? TruncChartValue(-n * min / range) : 0;
            // Runs one level past a fractional n: 4.5 gives levels 0 to 5. The fixed limit ends
            // the loop if the spacing is 0 and n infinite.
            for (int32_t k = 0; float(k) < n + 1 && k <= kChartMaxGridLevels; ++k) {
                // Plain values start from the truncated minimum: -2.5 with a step of 5 gives -2,
                // 3, 8. Adding in double keeps large steps from overflowing an integer.
                int64_t number;
                if (percent) number = TruncChartValue((float(k - k0) / (n - float(k0))) * 100.0f);
                else number = TruncChartValue(double(TruncChartValue(min)) + double(k) * double(step));
                width = std::max(width, SizeOfChartText(ChartAxisLabelText(number, percent).get()).width);
            }
        }
    }
    return {width, height};
}

bool ChartFrameView::shouldRotateXAxisText(graphics::Context* /*context*/, const Rect& rect,
                                           const TessaryChartBase* chart) const {
    float slot = GetHorizontalGridLineSpacingForChart(chart, rect, 1.0f, 1.0f);
    // Columns in depth leave less room: a slot of 100 becomes 85, so a label 90 wide slants here
    // but not in a flat chart.
    if (!IsNull(chart) && chart->m_b3D) slot *= 0.85f;
    // Asks for the unrotated size, because the answer decides the rotation.
    return GetMaximumSizeOfCategoryLabels(chart, false).width > slot;
}

Size ChartFrameView::GetXAxisTextSize(graphics::Context* context, const Rect& rect,
                                      const TessaryChartBase* chart) const {
    const auto* bar = dynamic_cast<const TessaryBarChart*>(chart);
    // These kinds have categories along the horizontal axis; the others are measured by their
    // values, where the rotation is ignored.
    const bool categoriesAcross = dynamic_cast<const TessaryLineChart*>(chart) || (bar && bar->m_bVertical) ||
                                  dynamic_cast<const TessaryStockChart*>(chart);
    const bool rotated = shouldRotateXAxisText(context, rect, chart);
    return categoriesAcross ? GetSizeOfCategoryLabels(chart, rect, rotated)
                            : GetSizeOfDataValuesLabels(rect, chart, rotated);
}

Size ChartFrameView::GetYAxisTextSize(graphics::Context* /*context*/, const Rect& rect,
                                      const TessaryChartBase* chart) const {
    const auto* bar = dynamic_cast<const TessaryBarChart*>(chart);
    // Horizontal bars swap the axes, so the category labels stand at the left and their width
    // counts.
    if (bar && !bar->m_bVertical) return GetMaximumSizeOfCategoryLabels(chart, false);
    return GetSizeOfDataValuesLabels(rect, chart, false);
}

}  // namespace tsr
