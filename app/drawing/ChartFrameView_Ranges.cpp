// What every chart kind and the axes read of the chart's numbers: the category count, the plain
// and stacked extremes, the x range of charts with numeric categories, and the rounded axis
// bounds and steps. Positions are a value's place in its series' list, which may hold empty
// slots (blank cells): a position at or past the category count is skipped wherever per-category
// arrays are indexed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

// A float (sum) made from a double addition, as the model's sums are kept.
float addToChartSum(float sum, double value) { return float(double(sum) + value); }

// Clamping happens in 64 bits before the narrowing, so a step of 10^18 becomes 2147483647 instead
// of wrapping to an unrelated number.
int32_t saturateChartInteger(int64_t value) {
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The smallest power of ten from 10 upward whose float is at least v (v > 1), in 64 bits; 10^18
// where none is (v beyond it, or infinite).
int64_t chartPowerOfTenAtLeast(float v) {
    // The comparison is inclusive: 250 gives 1000, 1000 also gives 1000, and 1001 gives 10000. The
    // cap on p ends the loop for an infinite v and keeps the multiplication inside 64 bits.
    int64_t p = 10;
    while (float(p) < v && p < int64_t(1000000000000000000)) p *= 10;
    return p;
}

// Numeric here means free of letters, not parseable: an empty label or "12-5" passes, while "1e5"
// fails on its letter. A null label fails.
bool chartLabelIsNumeric(const String* label) {
    if (IsNull(label)) return false;
    for (const char16_t unit : label->view())
        if (text::IsLetter(unit)) return false;
    return true;
}


// At least one element is allocated and cleared, even for a zero or negative n, so callers get a
// buffer they can read at index 0. Nothing here keeps the pointer; the caller owns it.
float* zeroChartFloats(int32_t n) {
    const size_t count = n > 0 ? size_t(n) : 0;
    auto* buffer = static_cast<float*>(SafeMalloc(std::max<size_t>(count, 1) * sizeof(float)));
    std::fill(buffer, buffer + std::max<size_t>(count, 1), 0.0f);
    return buffer;
}

// Per-series stacked extremes: the running total of each category as the series are added in
// order, and each series' smallest or largest total.
float* chartSeriesRunningExtremes(const TessaryChartBase* chart, bool maximum, float start) {
    const size_t seriesCount = chart ? chart->m_pSeries.size() : 0;
    auto* result = static_cast<float*>(SafeMalloc(std::max<size_t>(seriesCount, 1) * sizeof(float)));
    // A series that is null or has no counted value keeps start as its result, so the choice of
    // start is visible to the callers.
    std::fill(result, result + std::max<size_t>(seriesCount, 1), start);
    if (!chart) return result;
    // The totals carry over from one series to the next, so a series' result depends on all the
    // series before it.
    std::vector<float> running(size_t(ChartFrameView::GetCategoriesCount(chart)), 0.0f);
    for (size_t s = 0; s < seriesCount; ++s) {
        const TessaryDataSeries* series = chart->m_pSeries[s].get();
        if (IsNull(series)) continue;
        for (size_t c = 0; c < series->m_pData.size(); ++c) {
            const TessaryDataValue* value = series->m_pData[c].get();
            if (!ChartFrameView::IsValidDataValue(value) || c >= running.size()) continue;
            running[c] = addToChartSum(running[c], value->m_dYValue);
            // With 3 and then -5 in one category the totals are 3 and -2. For the maximum, a start
            // of 0 gives 3 and 0, whereas a start of -2147483648 gives 3 and -2.
            result[s] = maximum ? std::max(result[s], running[c]) : std::min(result[s], running[c]);
        }
    }
    return result;
}

}  // namespace

// Reads the number at the front of a label and ignores what follows: "12 kg" gives 12. A label
// that doesn't begin with a number gives 0, the same as a null label.
double ChartLeadingNumber(const String* label) {
    if (IsNull(label)) return 0;
    const std::string text = label->toUTF8();
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0 : number;
}

int32_t ChartAxisScale::intervals() const {
    // Rounding is needed because fractional steps don't divide exactly: 0.7 / 0.1 comes out just
    // under 7 and would lose an interval if truncated. A result that is NaN or outside the grid
    // limit falls back to one interval.
    const double n = std::round((maximum - minimum) / step);
    return n >= 1 && n <= ChartFrameView::kChartMaxGridLevels ? int32_t(n) : 1;
}

Ref<String> ChartAxisScale::label(int32_t k) const {
    const double value = minimum + double(k) * step;
    // The 9.2e18 limit keeps the rounded value within a 64-bit integer; larger values are
    // formatted as text below, with no decimals.
    if (step >= 1 && std::abs(value) < 9.2e18) return ChartAxisLabelText(TruncChartValue(std::round(value)), false);
    // As many decimals as the step has.
    const int decimals = std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 15);
    char text[48];
    // Multiples of a fractional step can miss zero by a tiny residue; anything under half a step
    // is printed as 0, which also avoids "-0.0".
    std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(value) < step / 2 ? 0.0 : value);
    return String::fromUTF8(text);
}

// Aims at about eight intervals and always includes zero. For 0 to 37 the raw step is 4.625, the
// chosen step 5 and the maximum 40. For -10 to 37 the raw step is 5.875, so the step is 10 and the
// bounds are -20 and 40.
ChartAxisScale ChartNiceAxisScale(double lo, double hi) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    ChartAxisScale scale;
    const double range = hi - lo;
    // Written as a negated comparison so that a NaN range is caught too. All-zero, NaN and
    // infinite input return the scale with its default members.
    if (!(range > 0) || !std::isfinite(range)) return scale;
    const double raw = range / 8;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // This value stands when the raw step is above five times the power, where none of the
    // multiples below is large enough.
    double step = 10 * power;
    // The small tolerance lets a raw step that is a hair above 0.2 through rounding still take 0.2
    // rather than jump to 0.5.
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw * (1 - 1e-12)) {
            step = m * power;
            break;
        }
    scale.step = step;
    // The bound lies strictly past the value: a maximum of 40 with step 5 ends at 45. The 1e-9
    // counts a quotient just under 7 as 7, so rounding noise doesn't change the number of
    // intervals.
    scale.maximum = hi > 0 ? step * (std::floor(hi / step + 1e-9) + 1) : 0;
    scale.minimum = lo < 0 ? -step * (std::floor(-lo / step + 1e-9) + 1) : 0;
    return scale;
}

bool ChartFrameView::IsValidCategory(const TessaryDataCategory* /*category*/) { return true; }

// As every category is accepted, null included, a value counts as valid as soon as its slot is
// filled. Code that reads the category must still check it.
bool ChartFrameView::IsValidDataValue(const TessaryDataValue* value) {
    if (IsNull(value)) return false;
    return IsValidCategory(value->m_pCategory);
}

// Counts filled slots, not list length, and takes the largest count of any one series. A list of
// blank, 4, 6 gives 2, so position 2 lies past the count; this is why loops that index arrays of
// this size check the position first.
int32_t ChartFrameView::GetCategoriesCount(const TessaryChartBase* chart) {
    if (IsNull(chart)) return 0;
    int32_t largest = 0;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        if (IsNull(series.get()) || series->m_pData.empty()) continue;
        int32_t count = 0;
        for (const Ref<TessaryDataValue>& value : series->m_pData)
            if (IsValidDataValue(value.get())) ++count;
        largest = std::max(largest, count);
    }
    return largest;
}

// True for bubble and scatter charts, whose x comes from the category label. A null chart gives
// false, since the casts yield null.
bool ChartFrameView::UseXValueForXAxis(const TessaryChartBase* chart) {
    return dynamic_cast<const TessaryBubbleChart*>(chart) || dynamic_cast<const TessaryScatterChart*>(chart);
}

// One filled value with no category, or with a label that is null or contains a letter, makes the
// whole chart non-numeric. A null chart or one without values gives true.
bool ChartFrameView::UseXValuesForXAxis(const TessaryChartBase* chart) {
    if (IsNull(chart)) return true;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        if (IsNull(series.get())) continue;
        for (const Ref<TessaryDataValue>& value : series->m_pData) {
            if (IsNull(value.get())) continue;
            const TessaryDataCategory* category = value->m_pCategory;
            if (IsNull(category) || !chartLabelIsNumeric(category->GetLabel())) return false;
        }
    }
    return true;
}

namespace {

float chartPlainExtreme(const TessaryChartBase* chart, bool maximum) {
    // Starting from 0 keeps zero inside the extent: values 5 and 8 have a minimum of 0, and -5 and
    // -8 a maximum of 0.
    float result = 0;
    if (IsNull(chart)) return result;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        if (IsNull(series.get())) continue;
        for (const Ref<TessaryDataValue>& value : series->m_pData) {
            if (IsNull(value.get())) continue;
            const double y = value->m_dYValue;
            if (maximum ? double(result) < y : double(result) > y) result = float(y);
        }
    }
    return result;
}

}  // namespace

float ChartFrameView::GetMinimumYValueInSeries(const TessaryChartBase* chart) {
    return chartPlainExtreme(chart, false);
}
float ChartFrameView::GetMaximumYValueInSeries(const TessaryChartBase* chart) { return chartPlainExtreme(chart, true); }

namespace {

// The running sum of each category as the series are added in order (only the negative values
// for the minimum), and the furthest it reaches.
float chartSummedExtreme(const TessaryChartBase* chart, bool maximum) {
    float result = 0;
    if (IsNull(chart)) return result;
    std::vector<float> sums(size_t(ChartFrameView::GetCategoriesCount(chart)), 0.0f);
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        if (IsNull(series.get())) continue;
        for (size_t c = 0; c < series->m_pData.size(); ++c) {
            const TessaryDataValue* value = series->m_pData[c].get();
            if (!ChartFrameView::IsValidDataValue(value) || c >= sums.size()) continue;
            // The two directions differ on purpose in what they add. For 5, -3, 4 in one category
            // the maximum follows the totals 5, 2, 6 and gives 6, while the minimum adds only -3
            // and gives -3.
            if (!maximum && !(value->m_dYValue < 0)) continue;
            sums[c] = addToChartSum(sums[c], value->m_dYValue);
            // Checked after each addition, so a peak reached midway counts even if later negative
            // values pull the total down.
            result = maximum ? std::max(result, sums[c]) : std::min(result, sums[c]);
        }
    }
    return result;
}

}  // namespace

float ChartFrameView::GetMinimumSumYValueInSeries(const TessaryChartBase* chart) {
    return chartSummedExtreme(chart, false);
}

float ChartFrameView::GetMaximumSumYValueInSeries(const TessaryChartBase* chart) {
    return chartSummedExtreme(chart, true);
}

namespace {

// Adds one sign only per category: 5, -3, 4 gives 9 for the positive side and -3 for the negative.
// The caller owns the buffer, which is zeroed and non-null even for a null chart.
float* chartCategoryTotals(const TessaryChartBase* chart, int32_t n, bool negative) {
    float* totals = zeroChartFloats(n);
    if (IsNull(chart)) return totals;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        if (IsNull(series.get())) continue;
        for (size_t c = 0; c < series->m_pData.size(); ++c) {
            const TessaryDataValue* value = series->m_pData[c].get();
            // The sign of n is tested before the cast, because a negative n would turn into a huge
            // size and let every position through.
            if (!ChartFrameView::IsValidDataValue(value) || n <= 0 || c >= size_t(n)) continue;
            const double y = value->m_dYValue;
            if (negative ? y < 0 : y >= 0) totals[c] = addToChartSum(totals[c], y);
        }
    }
    return totals;
}

float chartXExtreme(const TessaryChartBase* chart, bool maximum) {
    // The start lies on the far side so that the first value replaces it. With nothing to compare
    // it is returned as is, and the grid bounds built from it come out as 0, because its sign is
    // the wrong one for its side.
    float m = maximum ? -2147483648.0f : 2147483648.0f;
    if (IsNull(chart)) return m;
    const bool useLabels = ChartFrameView::UseXValueForXAxis(chart);
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        if (IsNull(series.get())) continue;
        for (const Ref<TessaryDataValue>& value : series->m_pData) {
            if (IsNull(value.get()) || IsNull(value->m_pCategory)) continue;
            const String* label = value->m_pCategory->GetLabel();
            const double x = useLabels ? ChartLeadingNumber(label) : value->m_dYValue;
            if (maximum ? x > double(m) : x < double(m)) m = float(x);
            // A label that isn't numeric sets the extreme to the category count and ends this
            // series only; the next series compares against that count.
            if (!chartLabelIsNumeric(label)) {
                m = float(ChartFrameView::GetCategoriesCount(chart));
                break;
            }
        }
    }
    // An extreme of exactly 0 is also replaced by the category count. For the minimum this still
    // leads to a grid bound of 0, since a count is never negative.
    if (m == 0) m = float(ChartFrameView::GetCategoriesCount(chart));
    return m;
}

}  // namespace

float* ChartFrameView::GetIndividualAcumulativeMin(const TessaryChartBase* chart, int32_t n) {
    return chartCategoryTotals(chart, n, true);
}

float* ChartFrameView::GetIndividualAcumulativeMax(const TessaryChartBase* chart, int32_t n) {
    return chartCategoryTotals(chart, n, false);
}

float ChartFrameView::GetMinimumXValueInSeries(const TessaryChartBase* chart) { return chartXExtreme(chart, false); }
float ChartFrameView::GetMaximumXValueInSeries(const TessaryChartBase* chart) { return chartXExtreme(chart, true); }

// Gives the power of ten below the value's rounded-up power: 250 gives 100, 1000 gives 100, 1001
// gives 1000, and anything above 0 up to 1 gives 1. A return of 0 means there is nothing above
// zero, NaN included.
int32_t ChartFrameView::GetValueIncrementFromMaxValue(float value) {
    if (!(value > 0)) return 0;
    if (value <= 1) return 1;
    return saturateChartInteger(chartPowerOfTenAtLeast(value) / 10);
}

// The mirror image for negative values: -250 gives -100 and -0.5 gives -1. Callers rely on the
// result being negative or 0.
int32_t ChartFrameView::GetValueDecrementFromMinValue(float value) {
    if (!(value < 0)) return 0;
    if (value >= -1) return -1;
    return saturateChartInteger(-(chartPowerOfTenAtLeast(-value) / 10));
}

namespace {

// S x (trunc(v) / S + 1) with the signs the bounds use, saturated.
int32_t chartBoundBeyond(int64_t step, float value) {
    // A zero step means that side of the axis has no values; returning here also avoids the
    // division by zero below.
    if (step == 0) return 0;
    const int64_t whole = TruncChartValue(value);
    // Step and value must have the same sign, so that the quotient is positive: 250 with step 100
    // gives 300, and -250 with step -100 gives -300. A value on a multiple moves one step further,
    // 200 to 300.
    return saturateChartInteger(step * (whole / step + 1));
}

// The even axis' end on a value's side, saturated to the grid's integers.
int32_t chartEvenBoundBeyond(int64_t step, float value) {
    // The clamp is done on the double, since converting one outside the integer's range is
    // undefined.
    const double end = ChartEvenAxisEnd(step, value);
    return int32_t(
        std::clamp(end, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

// The sign of the step is ignored and the value picks the side. With step 20, 95 ends at 100, 100
// at 120 and -30 at -40; zero stays at 0.
double ChartEvenAxisEnd(int64_t step, double value) {
    step = std::abs(step);
    if (step == 0 || !(value != 0)) return 0;
    const double s = double(step);
    return value > 0 ? s * (std::floor(value / s) + 1) : -s * (std::floor(-value / s) + 1);
}

bool ChartFrameView::ChartHasEvenValueSteps(const TessaryChartBase* chart) {
    if (!ChartFollowsAutomaticLayout(chart) || chart->m_b100Percent) return false;
    return dynamic_cast<const TessaryBarChart*>(chart) || dynamic_cast<const TessaryLineChart*>(chart) ||
           dynamic_cast<const TessaryStockChart*>(chart);
}

// Tries 1, 2, 5, 10, 20 and so on until the intervals fit. For -30 to 95 with at most 8, step 10
// needs 4 + 10 = 14 and step 20 needs 2 + 5 = 7, so 20 is chosen. A return of 0 means no even
// step, for all-zero or infinite extents.
int32_t ChartFrameView::ChartEvenValueStep(float lo, float hi, int64_t mostSteps) {
    const double low = std::min(double(lo), 0.0), high = std::max(double(hi), 0.0);
    if (!std::isfinite(low) || !std::isfinite(high)) return 0;
    if (!(high > 0) && !(low < 0)) return 0;
    const int64_t top = TruncChartValue(high), bottom = TruncChartValue(-low);
    for (int64_t power = 1; power <= int64_t(100000000000000000); power *= 10) {
        for (const int64_t times : {1, 2, 5}) {
            // Each side is rounded outward on its own, so the intervals have to be counted per
            // candidate; dividing the whole range would miss the extra ones.
            const int64_t step = power * times;
            // The first multiples of the step past the values on each side of zero.
            const int64_t intervals = (high > 0 ? top / step + 1 : 0) + (low < 0 ? bottom / step + 1 : 0);
            if (intervals <= std::max<int64_t>(mostSteps, 1)) return saturateChartInteger(step);
        }
    }
    // Reached when no candidate fits, for instance when values lie on both sides of zero but only
    // one interval is allowed, as two is then the least possible.
    return saturateChartInteger(int64_t(1000000000000000000));
}

// Since both extremes start from 0, lo is never above zero and hi never below it, which the step
// and bound code counts on.
void ChartFrameView::ValueAxisExtent(const TessaryChartBase* chart, float* lo, float* hi) {
    const bool stacked = !IsNull(chart) && chart->m_bStacked;
    *lo = stacked ? GetMinimumSumYValueInSeries(chart) : GetMinimumYValueInSeries(chart);
    *hi = stacked ? GetMaximumSumYValueInSeries(chart) : GetMaximumYValueInSeries(chart);
}

int32_t ChartFrameView::ChartValueAxisStep(const TessaryChartBase* chart) {
    if (!ChartHasEvenValueSteps(chart)) return 0;
    float lo = 0, hi = 0;
    ValueAxisExtent(chart, &lo, &hi);
    return ChartEvenValueStep(lo, hi);
}

// The lo and hi passed in matter only without an even step, which is worked out from the chart's
// own extent. Otherwise the side further from zero decides: -2500 and 250 give 1000.
int32_t ChartFrameView::ChartValueStep(const TessaryChartBase* chart, float lo, float hi) {
    if (const int32_t even = ChartValueAxisStep(chart)) return even;
    return hi > -lo ? GetValueIncrementFromMaxValue(hi) : -GetValueDecrementFromMinValue(lo);
}

int32_t ChartFrameView::GetMinYValueShownInGrid(const TessaryChartBase* chart) {
    float lo = 0, hi = 0;
    ValueAxisExtent(chart, &lo, &hi);
    if (ChartHasEvenValueSteps(chart))
        if (const int32_t even = ChartEvenValueStep(lo, hi)) return lo < 0 ? chartEvenBoundBeyond(even, lo) : 0;
    // Held in 64 bits because the decrement can be saturated at -2147483648, whose negation
    // doesn't fit in 32 bits.
    const int64_t d = GetValueDecrementFromMinValue(lo), i = GetValueIncrementFromMaxValue(hi);
    if (d == 0) return 0;
    // Both bounds use the larger of the two sides' steps, so the grid lines match across zero. For
    // -30 and 250 the steps are 10 and 100, giving bounds of -100 and 300.
    return chartBoundBeyond(-std::max(i, -d), lo);
}

int32_t ChartFrameView::GetMaxYValueShownInGrid(const TessaryChartBase* chart) {
    float lo = 0, hi = 0;
    ValueAxisExtent(chart, &lo, &hi);
    // This test and the step must stay the same as in GetMinYValueShownInGrid, or the two ends of
    // the axis would fall on different grids.
    if (ChartHasEvenValueSteps(chart))
        if (const int32_t even = ChartEvenValueStep(lo, hi)) return hi > 0 ? chartEvenBoundBeyond(even, hi) : 0;
    const int64_t d = GetValueDecrementFromMinValue(lo), i = GetValueIncrementFromMaxValue(hi);
    if (i == 0) return 0;
    return chartBoundBeyond(std::max(i, -d), hi);
}

// Unlike the value axis, each end of the x axis takes its step from its own extreme alone.
int32_t ChartFrameView::GetMinXValueShownInGrid(const TessaryChartBase* chart) {
    const float m = GetMinimumXValueInSeries(chart);
    return chartBoundBeyond(GetValueDecrementFromMinValue(m), m);
}

int32_t ChartFrameView::GetMaxXValueShownInGrid(const TessaryChartBase* chart) {
    const float m = GetMaximumXValueInSeries(chart);
    return chartBoundBeyond(GetValueIncrementFromMaxValue(m), m);
}

namespace {

// Finds how far the spoke ends reach along one axis of a circle's box and turns the unused part
// into a growth factor. For radius 100, three spokes and a start of -pi/2, the vertical reach is
// 150 of 200, giving 1.25, and the horizontal about 186.6, giving about 1.13. The radius must not
// be 0, as the result divides by it.
float chartReScalling(float radius, float count, float startAngle, bool vertical) {
    double m = 0;
    if (count > 0) {
        const double step = 2 * std::numbers::pi / double(count);
        float angle = startAngle;
        // The spokes are whole; a fractional count draws as many as its whole part and one more.
        for (int64_t k = 0; double(k) < double(count) && k < ChartFrameView::kChartMaxGridLevels; ++k) {
            const double v = vertical ? double(radius) + double(radius) * std::sin(double(angle))
                                      : double(radius) + double(radius) * std::cos(double(angle));
            m = std::max(m, v);
            angle = float(double(angle) + step);
        }
    }
    const double r2 = 2 * double(radius);
    return float(vertical ? 1 + (r2 - m) / r2 : 1 + 2 * (r2 - m) / r2);
}

}  // namespace

float ChartFrameView::GetVerticalReScallingValue(float radius, float count, float startAngle) {
    return chartReScalling(radius, count, startAngle, true);
}

float ChartFrameView::GetHorizontalReScallingValue(float radius, float count, float startAngle) {
    return chartReScalling(radius, count, startAngle, false);
}

// Starting from 0 means a series whose totals stay positive reports 0 as its minimum, unlike
// GetMinValueForAreas.
float* ChartFrameView::GetMinValueOfSeries(const TessaryChartBase* chart) {
    return chartSeriesRunningExtremes(chart, false, 0.0f);
}
float* ChartFrameView::GetMaxValueOfSeries(const TessaryChartBase* chart) {
    return chartSeriesRunningExtremes(chart, true, 0.0f);
}
// The extreme start lets the true smallest total through, even when it is above zero. A series
// without counted values keeps 2147483648, which callers must expect.
float* ChartFrameView::GetMinValueForAreas(const TessaryChartBase* chart) {
    return chartSeriesRunningExtremes(chart, false, 2147483648.0f);
}
float* ChartFrameView::GetMaxValueForAreas(const TessaryChartBase* chart) {
    return chartSeriesRunningExtremes(chart, true, -2147483648.0f);
}

}  // namespace tsr
