// The chart view: layout, value ranges, label sizes, the camera and depth order, the grid of each
// axis type and the bars, checked on the polygon buffer and on a recording context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/TextFont.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using Values = std::vector<std::optional<double>>;

// Builds a chart whose values sit at series s, category c as in the nested vector. The category of
// a value is created with it, so the chart has as many categories as there are positions holding a
// value in some series, whatever the length of labels.
template <class Kind>
Ref<Kind> makeChart(const std::vector<std::string>& labels, const std::vector<Values>& series) {
    Ref<Kind> chart = make<Kind>(nullptr);
    for (size_t s = 0; s < series.size(); ++s) {
        TessaryDataSeries* entry = chart->GetOrCreateDataSeries(uint32_t(s));
        // Each series raises the top byte, the red, by 0x10: 0x4472C4FF, then 0x5472C4FF. The blue
        // byte stays 0xC4, which is what the drawing tests look for when they count fills of the
        // series' colour.
        entry->m_color_ = 0x4472C4FF + uint32_t(s) * 0x10000000;
        entry->SetLabel(String::createFromUTF8("S" + std::to_string(s)).get());
        for (size_t c = 0; c < series[s].size(); ++c) {
            // A blank creates neither a value nor a category, so its slot stays empty unless
            // another series has a value at the same position.
            if (!series[s][c]) continue;
            TessaryDataValue* value = entry->GetOrCreateDataValue(uint32_t(c));
            value->m_dYValue = *series[s][c];
            TessaryDataCategory* category = chart->GetOrCreateDataCategory(uint32_t(c));
            // Categories beyond the end of labels stay unlabelled; tests that check only numbers
            // pass an empty list.
            if (c < labels.size()) category->SetLabel(String::createFromUTF8(labels[c]).get());
            value->m_pCategory = category;
        }
    }
    // The extent equals the frame viewFor gives the view, so a full drawing uses the same 400 by
    // 300 rectangle on both sides.
    chart->SetExtent_(0, 0, 400, 300);
    return chart;
}

// The view is handed a plain pointer, and the tests keep their own Ref to the chart for as long as
// they use the view.
Ref<ChartFrameView> viewFor(TessaryChartBase* chart) {
    Ref<ChartFrameView> view = make<ChartFrameView>(Rect{{0, 0}, {400, 300}});
    view->SetQuilletObjectBase(chart);
    return view;
}

// The texts come in the order they were drawn, and several tests compare that order too: category
// labels first, then the value labels from low to high.
std::vector<std::string> glyphTexts(graphics::Context* context) {
    std::vector<std::string> texts;
    for (const RecordedOperation& op : graphics::RecordingOf(context)->operations)
        if (op.kind == RecordedOperation::Kind::Glyphs) texts.push_back(utf::encodeUTF8(op.glyphs.text));
    return texts;
}

// The result points into the recording itself, so the context must outlive it and nothing more
// should be drawn while it is in use. Returns null when the text was not drawn, which callers
// assert on before they read a position.
const RecordedOperation* firstGlyphsOf(graphics::Context* context, const std::string& text) {
    for (const RecordedOperation& op : graphics::RecordingOf(context)->operations)
        if (op.kind == RecordedOperation::Kind::Glyphs && utf::encodeUTF8(op.glyphs.text) == text) return &op;
    return nullptr;
}

// The records a drawing appended, from the buffer the view keeps.
std::vector<ChartPolygon> appended(const ChartFrameView& view) {
    if (view.polygonsCount == 0) return {};  // the buffer is empty, not one unused entry long
    // Entry 0 of the buffer is unused, so the records are entries 1 to polygonsCount. The end
    // comes from the count and not from the vector's size, since a drawing resets the count
    // without that saying anything about the entries behind it. Index i of the copy is entry i + 1
    // of the buffer.
    return {view.Polygons.begin() + 1, view.Polygons.begin() + 1 + view.polygonsCount};
}

// Compares each coordinate by itself with a tolerance of 1e-5, enough for float rounding in a box
// whose sides are about one unit long.
bool near3D(Point3D a, Point3D b) {
    return std::fabs(a.x - b.x) < 1e-5 && std::fabs(a.y - b.y) < 1e-5 && std::fabs(a.z - b.z) < 1e-5;
}

// --- the view and its layout --------------------------------------------------------------------

TEST(ChartFrameView, NewViewAndTextScale) {
    Ref<ChartFrameView> view = make<ChartFrameView>(Rect{{0, 0}, {100, 100}});
    EXPECT_EQ(view->frameType(), 2);
    EXPECT_EQ(view->time, 0);
    EXPECT_EQ(view->polygonsCount, 0);
    EXPECT_TRUE(view->Polygons.empty());
    EXPECT_FALSE(view->SupportsEmbeddedText());
    EXPECT_EQ(std::u16string(ChartFrameView::GetChartFontFace()), u"ArialMT");
    view->setScaleFactor(2);
    view->SetTextScaleFactor(0.5f);
    // The scale read back takes in the view's own factor: 2 times 0.5 gives 1.
    EXPECT_FLOAT_EQ(view->getTextScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(view->chartLabelFont()->pointSize(), 18.0f);
}

TEST(ChartFrameView, DriverCountsDrawingsAndMovesItsObject) {
    Ref<TessaryPieChart> pie = makeChart<TessaryPieChart>({"A"}, {{1}});
    Ref<ChartFrameView> view = viewFor(pie.get());
    Ref<graphics::Context> context = graphics::CreateRecordingContext(300);
    graphics::PushContext(context.get());
    // drawRect takes no context and draws on the one pushed last, so the push and pop must enclose
    // the loop.
    for (int i = 0; i < 3; ++i) view->drawRect({{0, 0}, {400, 300}});
    graphics::PopContext();
    EXPECT_EQ(view->time, 3);

    // The object is 100 by 50 before the move. Its end must follow its position, from (110, 60) to
    // (200, 100), or the move would have resized it.
    pie->SetExtent_(10, 10, 110, 60);
    view->SetContentPosition(100, 50);
    EXPECT_DOUBLE_EQ(pie->GetPosition()->GetX(), 100);
    EXPECT_DOUBLE_EQ(pie->GetPosition()->GetY(), 50);
    EXPECT_DOUBLE_EQ(pie->GetEnd()->GetX(), 200);
    EXPECT_DOUBLE_EQ(pie->GetEnd()->GetY(), 100);
    Ref<ChartFrameView> empty = make<ChartFrameView>(Rect{{0, 0}, {10, 10}});
    empty->SetContentPosition(1, 1);  // no object: nothing to move
}

TEST(ChartFrameView, ChartAreaOfAPieChart) {
    struct Case {
        const char* name;
        std::vector<std::string> labels;
        bool threeD;
        bool plotLayout;
        Rect expected;
    };
    // Forty capitals are far wider than the slot one of three categories gets in a chart 400 wide,
    // which brings out the second kind of layout.
    const std::string wide(40, 'W');
    const std::vector<Case> cases = {
        {"labels fit", {"A", "B", "C"}, false, false, {{5, -7}, {375, 286}}},
        {"labels wider than the slot", {wide, wide, wide}, false, false, {{5, 30}, {375, 286}}},
        {"3-D, labels wider", {wide, wide, wide}, true, false, {{5, 22}, {375, 295}}},
        {"plot layout", {wide, wide, wide}, false, true, {{45, 62}, {235, 145}}},
    };
    for (const Case& c : cases) {
        Ref<TessaryPieChart> pie = makeChart<TessaryPieChart>(c.labels, {{1, 2, 3}});
        pie->m_b3D = c.threeD;
        // Without a legend the area depends on the labels, the 3-D flag and the plot layout alone.
        pie->m_bShowLegend = false;
        if (c.plotLayout) {
            pie->m_pPlotArea = make<TessaryChartLayout>();
            // The fractions of 400 by 300 give an origin of (40, 60) and a size of 240 by 150. The
            // expected area lies inside that: 5 further right, 2 further down, and 5 smaller in
            // both directions, so (45, 62) and 235 by 145.
            pie->m_pPlotArea->SetLayout_(0.1, 0.2, 0.6, 0.5);
        }
        Ref<ChartFrameView> view = viewFor(pie.get());
        // The area is worked out without a context, so text is measured with the view's font and
        // not with the state of a drawing.
        const Rect area = view->GetChartArea(nullptr, pie.get());
        EXPECT_NEAR(area.origin.x, c.expected.origin.x, 1e-3) << c.name;
        EXPECT_NEAR(area.origin.y, c.expected.origin.y, 1e-3) << c.name;
        EXPECT_NEAR(area.size.width, c.expected.size.width, 1e-3) << c.name;
        EXPECT_NEAR(area.size.height, c.expected.size.height, 1e-3) << c.name;
    }
}

// --- value ranges ---------------------------------------------------------------------------------

TEST(ChartFrameViewRanges, StepsFromExtremes) {
    // The step is the largest power of ten strictly below the value's size, but at least 1: 57
    // gives 10, 100 still gives 10, and 101 gives 100. The decrement is the same rule for negative
    // values, with a minus sign.
    struct Case {
        float value;
        int32_t increment;
        int32_t decrement;
    };
    const std::vector<Case> cases = {
        {5, 1, 0},
        {10, 1, 0},
        {11, 10, 0},
        {57, 10, 0},
        {100, 10, 0},
        {101, 100, 0},
        {0.3f, 1, 0},
        {0, 0, 0},
        {-0.3f, 0, -1},
        {-5, 0, -1},
        {-10, 0, -1},
        {-11, 0, -10},
        {-37, 0, -10},
        {-370, 0, -100},
        // Past 10^10 a step has no 32-bit value: it stays at the largest one, and an infinite
        // value ends rather than looping.
        {3e12f, 2147483647, 0},
        {-3e12f, 0, -2147483647 - 1},
        {INFINITY, 2147483647, 0},
        {NAN, 0, 0},
    };
    // Every value goes through both functions, so the table also checks that a positive value has
    // no decrement and a negative one no increment, and that NaN gives 0 from both.
    for (const Case& c : cases) {
        EXPECT_EQ(ChartFrameView::GetValueIncrementFromMaxValue(c.value), c.increment) << c.value;
        EXPECT_EQ(ChartFrameView::GetValueDecrementFromMinValue(c.value), c.decrement) << c.value;
    }
}

TEST(ChartFrameViewRanges, ValueAxisBounds) {
    struct Case {
        std::vector<Values> series;
        bool stacked;
        int32_t min, max;
    };
    // Both ends use the larger of the two steps: for -370 and 57 that is 100, hence -400 to 100. A
    // value that falls on a step gets one more, so 60 ends at 70. When stacked, the category sums
    // count: 10 + 20 = 30 gives 40 and -5 - 15 = -20 gives -30. The last case stays at the 32-bit
    // limits.
    const std::vector<Case> cases = {
        {{{12, 57, -37}}, false, -40, 60},
        {{{12, 60}}, false, 0, 70},
        {{{-370, 57}}, false, -400, 100},
        {{{10, -5}, {20, -15}}, true, -30, 40},
        {{{3e12, -3e12}}, false, -2147483647 - 1, 2147483647},
    };
    for (const Case& c : cases) {
        Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({}, c.series);
        chart->m_bStacked = c.stacked;
        EXPECT_EQ(ChartFrameView::GetMinYValueShownInGrid(chart.get()), c.min);
        EXPECT_EQ(ChartFrameView::GetMaxYValueShownInGrid(chart.get()), c.max);
    }
}

// The value axis of a part's flat bar, line or stock chart takes the smallest step of 1, 2 or 5
// times a power of ten that reaches past the values on each side of zero in at most ten steps (the
// other program's 0 to 45 by 5 for values up to 40, 0 to 60 by 10 for 57).
TEST(ChartFrameViewRanges, EvenValueSteps) {
    struct Case {
        float lo, hi;
        int32_t step;
    };
    // "Reaches past" is strict. For 0 to 10 a step of 1 would need eleven steps, to 11, so 2 is
    // taken; for 0 to 9 ten steps of 1 suffice. For -20 to 45 a step of 5 needs fifteen steps,
    // from -25 to 50, while 10 needs eight, from -30 to 50. An infinite or NaN end gives 0.
    const Case cases[] = {
        {0, 40, 5},
        {0, 57, 10},
        {0, 112, 20},
        {0, 12, 2},
        {0, 9, 1},
        {0, 10, 2},
        {-20, 45, 10},
        {-15, 0, 2},
        {0, 0.5f, 1},
        {0, 0, 0},
        {0, INFINITY, 0},
        {NAN, 5, 0},
        {0, 3e12f, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChartFrameView::ChartEvenValueStep(c.lo, c.hi), c.step) << c.lo << " to " << c.hi;
}

TEST(ChartFrameViewRanges, StackedSumsAndTotals) {
    // Category a sums to 10 + 20 = 30 and category b to -5 - 15 = -20, so the highest and the
    // lowest sum come from different categories.
    Ref<TessaryBarChart> two = makeChart<TessaryBarChart>({"a", "b"}, {{10, -5}, {20, -15}});
    EXPECT_FLOAT_EQ(ChartFrameView::GetMinimumSumYValueInSeries(two.get()), -20);
    EXPECT_FLOAT_EQ(ChartFrameView::GetMaximumSumYValueInSeries(two.get()), 30);
    // The functions return a plain array that the caller owns, which is why it goes into a pointer
    // with FreeDeleter. The second argument is the number of categories and so the length of the
    // array; an index beyond it must not be read.
    std::unique_ptr<float, FreeDeleter> positive(ChartFrameView::GetIndividualAcumulativeMax(two.get(), 2));
    std::unique_ptr<float, FreeDeleter> negative(ChartFrameView::GetIndividualAcumulativeMin(two.get(), 2));
    // Positive and negative values are totalled apart, one entry for each category. A category
    // with no value of the sign in question has 0.
    EXPECT_FLOAT_EQ(positive.get()[0], 30);
    EXPECT_FLOAT_EQ(positive.get()[1], 0);
    EXPECT_FLOAT_EQ(negative.get()[0], 0);
    EXPECT_FLOAT_EQ(negative.get()[1], -20);

    // The running sum goes 20, 5, 15: its highest point is 20, not the category's positive total.
    Ref<TessaryBarChart> three = makeChart<TessaryBarChart>({"a"}, {{20}, {-15}, {10}});
    EXPECT_FLOAT_EQ(ChartFrameView::GetMaximumSumYValueInSeries(three.get()), 20);
    std::unique_ptr<float, FreeDeleter> max3(ChartFrameView::GetIndividualAcumulativeMax(three.get(), 1));
    std::unique_ptr<float, FreeDeleter> min3(ChartFrameView::GetIndividualAcumulativeMin(three.get(), 1));
    // Here the order of the series does not matter: the positive values add up to 20 + 10 = 30 and
    // the negative ones to -15.
    EXPECT_FLOAT_EQ(max3.get()[0], 30);
    EXPECT_FLOAT_EQ(min3.get()[0], -15);
    // This array is indexed by series, not by category: each entry is the running sum once that
    // series has been added, 20, then 20 - 15 = 5, then 5 + 10 = 15.
    std::unique_ptr<float, FreeDeleter> perSeries(ChartFrameView::GetMaxValueForAreas(three.get()));
    EXPECT_FLOAT_EQ(perSeries.get()[0], 20);
    EXPECT_FLOAT_EQ(perSeries.get()[1], 5);
    EXPECT_FLOAT_EQ(perSeries.get()[2], 15);
}

TEST(ChartFrameViewRanges, EmptySlotsCountNoCategory) {
    // A blank cell leaves an empty slot: two categories, the value 5 at position 2.
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"a", "b", "c"}, {{3, std::nullopt, 5}});
    EXPECT_EQ(ChartFrameView::GetCategoriesCount(chart.get()), 2);
    // The sums run over the first two positions, as many as there are categories. Position 1 is
    // empty and the 5 at position 2 lies past the count, so 3 is the largest sum.
    EXPECT_FLOAT_EQ(ChartFrameView::GetMaximumSumYValueInSeries(chart.get()), 3);
    std::unique_ptr<float, FreeDeleter> totals(ChartFrameView::GetIndividualAcumulativeMax(chart.get(), 2));
    EXPECT_FLOAT_EQ(totals.get()[0], 3);
    EXPECT_FLOAT_EQ(totals.get()[1], 0);
    // The bars stop at the count as the sums do: only the first value becomes a bar.
    chart->m_bStacked = true;
    Ref<ChartFrameView> view = viewFor(chart.get());
    view->drawBarChart(nullptr, {}, chart.get());
    // One bar of a flat chart is seven records, a shadow and six faces. The order array is what to
    // read here, since polygonsCount is back at 0 once the records have been drawn.
    EXPECT_EQ(view->pPolygonsOrder.size(), 7u);
}

TEST(ChartFrameViewRanges, XValuesFromCategoryLabels) {
    struct Case {
        std::vector<std::string> labels;
        float min, max;
        int32_t gridMin, gridMax;
    };
    // The grid bounds follow the same step rule as the value axis: 7 has a step of 1 and ends at
    // 8, and -37 to 12 has a step of 10 and becomes -40 to 20.
    const std::vector<Case> cases = {
        {{"1.5", "2", "7"}, 1.5f, 7, 0, 8},
        {{"-37", "12"}, -37, 12, -40, 20},
        // A label with a letter makes the category count the extreme from there on.
        {{"3", "May", "9"}, 3, 3, 0, 4},
    };
    // In the case with "May" the later "9" is not read: the maximum is 3, the number of
    // categories, and the grid ends at 4.
    for (const Case& c : cases) {
        // The y values are all 1, as the x axis takes its numbers from the labels.
        Values values(c.labels.size(), 1.0);
        Ref<TessaryScatterChart> chart = makeChart<TessaryScatterChart>(c.labels, {values});
        EXPECT_FLOAT_EQ(ChartFrameView::GetMinimumXValueInSeries(chart.get()), c.min);
        EXPECT_FLOAT_EQ(ChartFrameView::GetMaximumXValueInSeries(chart.get()), c.max);
        EXPECT_EQ(ChartFrameView::GetMinXValueShownInGrid(chart.get()), c.gridMin);
        EXPECT_EQ(ChartFrameView::GetMaxXValueShownInGrid(chart.get()), c.gridMax);
    }
    // One label that is no number is enough to give up x values. The temporary charts live until
    // the end of the full expression, so the plain pointer is good for the call.
    EXPECT_FALSE(ChartFrameView::UseXValuesForXAxis(makeChart<TessaryScatterChart>({"3", "May"}, {{1, 2}}).get()));
    EXPECT_TRUE(ChartFrameView::UseXValuesForXAxis(makeChart<TessaryScatterChart>({"3", "4"}, {{1, 2}}).get()));
}

// The factor is one plus the share of the circle's diameter that the spokes leave free. Four
// spokes from -90 degrees touch all four sides, so it is 1. Three point to -90, 30 and 150
// degrees: they cover 1.5 of 2 radii in height, so 1 + 0.5 / 2 = 1.25, and 1.732 of 2 in width, so
// 1 + 0.268 / 2 = 1.134.
TEST(ChartFrameViewRanges, RadarReScalling) {
    const float start = float(-std::numbers::pi / 2);
    EXPECT_NEAR(ChartFrameView::GetVerticalReScallingValue(100, 4, start), 1.0, 1e-5);
    EXPECT_NEAR(ChartFrameView::GetHorizontalReScallingValue(100, 4, start), 1.0, 1e-5);
    EXPECT_NEAR(ChartFrameView::GetVerticalReScallingValue(100, 3, start), 1.25, 1e-5);
    EXPECT_NEAR(ChartFrameView::GetHorizontalReScallingValue(100, 3, start), 1.134, 1e-3);
}

// --- label sizes ------------------------------------------------------------------------------------

TEST(ChartFrameViewLabels, LargestCategoryLabel) {
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"Wide label", "Tall"}, {{1, 2}});
    Ref<ChartFrameView> view = viewFor(chart.get());
    const Size wide = view->SizeOfChartText(u"Wide label"), tall = view->SizeOfChartText(u"Tall");
    const Size plain = view->GetMaximumSizeOfCategoryLabels(chart.get(), false);
    // Width and height are the largest found separately, so they may come from different labels
    // and need not be the size of either.
    EXPECT_FLOAT_EQ(plain.width, std::max(wide.width, tall.width));
    EXPECT_FLOAT_EQ(plain.height, std::max(wide.height, tall.height));
    // Turned labels swap the two measures: the height becomes the width across the axis and the
    // reverse.
    const Size rotated = view->GetMaximumSizeOfCategoryLabels(chart.get(), true);
    EXPECT_FLOAT_EQ(rotated.width, plain.height);
    EXPECT_FLOAT_EQ(rotated.height, plain.width);
    chart->m_pPlotArea = make<TessaryChartLayout>();
    chart->m_pPlotArea->SetLayout_(0, 0, 1, 1);
    // With a plot layout the labels still report their width but claim no height.
    const Size laidOut = view->GetMaximumSizeOfCategoryLabels(chart.get(), false);
    EXPECT_FLOAT_EQ(laidOut.width, plain.width);
    EXPECT_FLOAT_EQ(laidOut.height, 0);
}

TEST(ChartFrameViewLabels, ValueLabelWidthsAndSlant) {
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"AB", "AB"}, {{10, 57}});
    Ref<ChartFrameView> view = viewFor(chart.get());
    float widest = 0;
    // The values 10 and 57 give an axis of 0 to 60 in steps of 10, and the width wanted is that of
    // the widest label on it, not of the widest value in the data.
    for (const char16_t* text : {u"0", u"10", u"20", u"30", u"40", u"50", u"60"})
        widest = std::max(widest, view->SizeOfChartText(text).width);
    const Rect rect{{0, 0}, {300, 200}};
    EXPECT_FLOAT_EQ(view->GetSizeOfDataValuesLabels(rect, chart.get(), false).width, widest);
    // Shows that the labels differ in width, so that measuring only the first one would have
    // failed the check above.
    EXPECT_GT(view->SizeOfChartText(u"60").width, view->SizeOfChartText(u"0").width);

    chart->m_b100Percent = true;
    float widestPercent = 0;
    // The same seven levels as shares of 60, cut off and not rounded: 10 / 60 is 16.67 and reads
    // 16%, 40 / 60 reads 66%.
    for (const char16_t* text : {u"0%", u"16%", u"33%", u"50%", u"66%", u"83%", u"100%"})
        widestPercent = std::max(widestPercent, view->SizeOfChartText(text).width);
    EXPECT_FLOAT_EQ(view->GetSizeOfDataValuesLabels({{0, 0}, {300, 199.9f}}, chart.get(), false).width, widestPercent);
    // The flag is taken back so that the checks below measure plain values again.
    chart->m_b100Percent = false;

    // Columns measure categories across and values up; horizontal bars the other way round.
    const Size categories = view->GetMaximumSizeOfCategoryLabels(chart.get(), false);
    EXPECT_FLOAT_EQ(view->GetYAxisTextSize(nullptr, rect, chart.get()).width, widest);
    EXPECT_FLOAT_EQ(view->GetXAxisTextSize(nullptr, rect, chart.get()).width, rect.size.width);
    chart->m_bVertical = false;
    EXPECT_FLOAT_EQ(view->GetYAxisTextSize(nullptr, rect, chart.get()).width, categories.width);
    chart->m_bVertical = true;

    // A label as wide as its slot stands; one point wider slants.
    const float label = categories.width;
    // Two categories share the width, so the slot is exactly one label wide here. The comparison
    // must be strict, or labels that just fit would slant.
    EXPECT_FALSE(view->shouldRotateXAxisText(nullptr, {{0, 0}, {2 * label, 100}}, chart.get()));
    EXPECT_TRUE(view->shouldRotateXAxisText(nullptr, {{0, 0}, {2 * (label - 1), 100}}, chart.get()));
}

// --- camera and depth order -------------------------------------------------------------------------

// The corners of the first filled path, in the context's user space (y down).
std::vector<Point> firstFillCorners(graphics::Context* context, double height) {
    for (const RecordedOperation& op : graphics::RecordingOf(context)->operations) {
        if (op.kind != RecordedOperation::Kind::Fill) continue;
        std::vector<Point> corners;
        for (const graphics::PathElement& element : op.path.elements())
            if (element.kind != graphics::PathElement::Kind::Close)
                corners.push_back({element.p[0].x, float(height - element.p[0].y)});
        return corners;
    }
    return {};
}

TEST(ChartFrameView3D, FlatSurfaceCameraMapsTheCubeOntoTheRectangle) {
    Ref<ChartFrameView> view = make<ChartFrameView>(Rect{{0, 0}, {200, 100}});
    // The third corner is given twice, which makes the record a triangle. Its corners are the two
    // opposite ends of the floor y = 0 and the centre of the cube.
    view->addPolygon({0, 0, 0}, {1, 0, 1}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 0x000000FF);
    Ref<graphics::Context> context = graphics::CreateRecordingContext(100);
    view->draw3D(context.get(), {{0, 0}, {200, 100}},
                 {float(std::numbers::pi), float(-std::numbers::pi / 4), float(std::numbers::pi / 2)},
                 {0.5f, 0.5f, 0.5f}, 10000, false, false, {0, 0, 0}, {1, 0, 1}, 0);
    const std::vector<Point> corners = firstFillCorners(context.get(), 100);
    ASSERT_GE(corners.size(), 3u);
    // The camera looks along y: x goes across and z goes up. So (0, 0, 0) lands at the lower left,
    // (1, 0, 1) at the upper right, and the centre of the cube in the middle of the 200 by 100
    // rectangle.
    EXPECT_NEAR(corners[0].x, 0, 0.05);
    EXPECT_NEAR(corners[0].y, 100, 0.05);
    EXPECT_NEAR(corners[1].x, 200, 0.05);
    EXPECT_NEAR(corners[1].y, 0, 0.05);
    EXPECT_NEAR(corners[2].x, 100, 0.05);
    EXPECT_NEAR(corners[2].y, 50, 0.05);
    // draw3D uses up the records: the count is back at 0 and the next drawing starts a fresh set.
    EXPECT_EQ(view->polygonsCount, 0);
}

// The flat bar camera looks from z = -1001 toward +z.
void drawFlat(ChartFrameView* view, graphics::Context* context, bool shaded, bool cull) {
    view->draw3D(context, {{0, 0}, {100, 100}}, {3.1416926f, 0.0001f, 1.5707964f}, {0.5f, 0.5f, 0}, 1000, shaded, cull,
                 {0, 1, -0.25f}, {1, 0, 0.25f}, 0);
}

TEST(ChartFrameView3D, ShadingAndCulling) {
    struct Case {
        const char* name;
        Point3D corners[4];
        bool shadow;
        bool cull;
        size_t fills;
        double red;  // of the first fill
    };
    // 0x40 is 0.25098 of full red.
    const double red = 64.0 / 255;
    // The order of the corners decides which way a face looks. The first square runs 0,0 to 1,0 to
    // 1,1, so its normal points along +z, away from the eye; the others list the same square the
    // other way round. Culling drops the kind that faces the eye, except for shadows.
    const std::vector<Case> cases = {
        {"facing away, cos -1: 1.5 times", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false, true, 1, 1.5 * red},
        {"facing the eye: culled", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, false, true, 0, 0},
        {"facing the eye, no culling: 0.75", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, false, false, 1, 0.75 * red},
        {"a shadow facing the eye is drawn", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true, true, 1, 0},
    };
    for (const Case& c : cases) {
        Ref<ChartFrameView> view = make<ChartFrameView>(Rect{{0, 0}, {100, 100}});
        // A shadow has no colour of its own to pass: it is expected black with an alpha of 0.3.
        // The polygon's colour has an alpha byte of 0 and is still painted opaque, so the records'
        // alpha is not used for the fill.
        if (c.shadow) view->addShadow(c.corners[0], c.corners[1], c.corners[2], c.corners[3], 1, 10);
        else view->addPolygon(c.corners[0], c.corners[1], c.corners[2], c.corners[3], 0x40404000);
        Ref<graphics::Context> context = graphics::CreateRecordingContext(100);
        drawFlat(view.get(), context.get(), true, c.cull);
        std::vector<const RecordedOperation*> fills;
        for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations)
            if (op.kind == RecordedOperation::Kind::Fill) fills.push_back(&op);
        // This has to stop the test on a mismatch, as the first fill is read below. The culled
        // case ends at the next line, having nothing to read.
        ASSERT_EQ(fills.size(), c.fills) << c.name;
        if (fills.empty()) continue;
        EXPECT_NEAR(fills[0]->color.red, c.red, 1e-4) << c.name;
        EXPECT_DOUBLE_EQ(fills[0]->color.alpha, c.shadow ? 0.3 : 1.0) << c.name;
    }
}

TEST(ChartFrameView3D, DepthOrder) {
    Ref<ChartFrameView> view = make<ChartFrameView>(Rect{{0, 0}, {100, 100}});
    // The squares differ in z alone. With the eye at negative z, a larger z lies farther away and
    // has to be painted earlier.
    const auto square = [&](float z) { view->addPolygon({0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}, 0x000000FF); };
    square(-1);  // nearest
    view->addPolygon({0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, 0);  // no key
    square(1);
    square(2);  // farthest
    square(2);  // the same again: drawn before its twin
    drawFlat(view.get(), nullptr, false, false);
    // The indices count from 0, without the buffer's unused entry. Squares 4, 3 and 2 come
    // farthest first. Record 1 has a NaN key, which compares false with every other, so nothing
    // moves past it: square 0 stays in front of it in the list although it is the nearest.
    EXPECT_EQ(view->pPolygonsOrder, (std::vector<int32_t>{0, 1, 4, 3, 2}));
    ASSERT_EQ(view->PolygonsDist.size(), 5u);
    EXPECT_TRUE(std::isnan(view->PolygonsDist[1]));
    // A nearer square has the larger key, so ascending keys paint from back to front.
    EXPECT_GT(view->PolygonsDist[2], view->PolygonsDist[4]);

    // Later drawings keep the first order, even when the records come in another order...
    view->time = 2;
    // Sorted afresh, these five would come out as 1, 0, 2, 3, 4, so the unchanged order below
    // shows that it was reused and not computed again.
    square(2);
    square(2);
    square(1);
    view->addPolygon({0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, 0);
    square(-1);
    drawFlat(view.get(), nullptr, false, false);
    EXPECT_EQ(view->pPolygonsOrder, (std::vector<int32_t>{0, 1, 4, 3, 2}));
    // ...but another number of records gets an order of its own.
    square(-1);
    square(1);
    drawFlat(view.get(), nullptr, false, false);
    // With two records the old order of five cannot serve. The far square, index 1, is now painted
    // before the near one.
    EXPECT_EQ(view->pPolygonsOrder, (std::vector<int32_t>{1, 0}));
}

// --- grid ----------------------------------------------------------------------------------------

struct GridRun {
    Ref<ChartFrameView> view;
    Ref<graphics::Context> context;
    std::vector<ChartPolygon> lines;
};

// The context is passed and also pushed, so that code drawing on the current context reaches the
// same recording. Expected positions in the tests below come from the default area: left edge 10,
// width 300. Each call makes a new view, so no records or order carry over.
GridRun drawGridOf(TessaryChartBase* chart, Rect area = {{10, 20}, {300, 200}}) {
    GridRun run{viewFor(chart), graphics::CreateRecordingContext(300), {}};
    graphics::PushContext(run.context.get());
    run.view->drawGrid(run.context.get(), area, ChartFrameView::AxisTypeFromChartType(chart), chart);
    graphics::PopContext();
    // drawGrid only appends its records and does not paint them, so they are still in the buffer
    // here. A draw3D in between would have emptied it.
    run.lines = appended(*run.view);
    return run;
}

// The distinct values a coordinate takes on the back wall's horizontal segments.
std::set<float> backWallLevels(const std::vector<ChartPolygon>& lines, bool columns) {
    std::set<float> levels;
    for (const ChartPolygon& line : lines) {
        const Point3D a = line.corners[0], b = line.corners[2];
        if (a.z != 0.25f || b.z != 0.25f) continue;
        // Rounding to four decimals merges levels that differ by float noise; without it the set
        // could hold the same level twice.
        if (columns && a.y == b.y) levels.insert(std::round(a.y * 1e4f) / 1e4f);
        if (!columns && a.x == b.x) levels.insert(std::round(a.x * 1e4f) / 1e4f);
    }
    return levels;
}

TEST(ChartFrameViewGrid, ColumnChartBoxAndLabels) {
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"A", "B", "C"}, {{0, 30, 57}});
    GridRun run = drawGridOf(chart.get());
    for (const ChartPolygon& line : run.lines) {
        EXPECT_EQ(line.color, ChartFrameView::kChartGridColor);
        EXPECT_FALSE(line.isPolygon);
    }
    // Seven levels (0 to 60 in six steps) on four boundaries, the depth lines, front edges and the
    // zero line.
    EXPECT_EQ(run.lines.size(), 82u);
    const std::set<float> levels = backWallLevels(run.lines, true);
    ASSERT_EQ(levels.size(), 7u);
    EXPECT_NEAR(*levels.begin(), 0, 1e-4);
    EXPECT_NEAR(*levels.rbegin(), 1, 1e-4);
    // The zero line is the record before the last. Without negative values it coincides with the
    // floor, y = 1.
    EXPECT_TRUE(near3D(run.lines[run.lines.size() - 2].corners[0], {0, 1, -0.25f}));  // zero line at the floor

    const std::vector<std::string> texts = glyphTexts(run.context.get());
    // The categories come first, then the values from the bottom of the axis up.
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "C", "0", "10", "20", "30", "40", "50", "60"}));
    // Three slots of 300 / 3 = 100 start at the area's left edge of 10, so the first centre is at
    // 10 + 50 = 60.
    const float centres[] = {60, 160, 260};
    for (int i = 0; i < 3; ++i) {
        const RecordedOperation* label = firstGlyphsOf(run.context.get(), std::string(1, char('A' + i)));
        ASSERT_NE(label, nullptr);
        const float width = run.view->SizeOfChartText(label->glyphs.text).width;
        // A glyph position is the left end of the text, so half the measured width leads to its
        // centre.
        EXPECT_NEAR(label->glyphs.positions[0].x + width / 2, centres[i], 0.5) << i;
    }
}

TEST(ChartFrameViewGrid, ThreeDLabelsUseTheNarrowerSlot) {
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"A", "B", "C"}, {{0, 30, 57}});
    chart->m_b3D = true;
    GridRun run = drawGridOf(chart.get());
    // In 3-D the slots share 0.85 of the width: 255 / 3 = 85 each, so the centres are at 10 + 42.5
    // = 52.5 and then 85 apart.
    const float centres[] = {52.5f, 137.5f, 222.5f};
    for (int i = 0; i < 3; ++i) {
        const RecordedOperation* label = firstGlyphsOf(run.context.get(), std::string(1, char('A' + i)));
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->glyphs.positions[0].x + run.view->SizeOfChartText(label->glyphs.text).width / 2, centres[i],
                    0.5);
    }
}

TEST(ChartFrameViewGrid, HorizontalBarsAndNegativeValues) {
    Ref<TessaryBarChart> bars = makeChart<TessaryBarChart>({"A", "B", "C"}, {{0, 30, 57}});
    bars->m_bVertical = false;
    GridRun run = drawGridOf(bars.get());
    const std::set<float> levels = backWallLevels(run.lines, false);
    ASSERT_EQ(levels.size(), 7u);
    EXPECT_NEAR(*levels.rbegin(), 1, 1e-4);  // none beyond the end of the axis
    std::set<float> boundaries;
    // The lines between the categories are those of constant y on the back wall: three categories
    // have four of them, at thirds of the height.
    for (const ChartPolygon& line : run.lines)
        if (line.corners[0].z == 0.25f && line.corners[2].z == 0.25f && line.corners[0].y == line.corners[2].y)
            boundaries.insert(std::round(line.corners[0].y * 1e4f) / 1e4f);
    EXPECT_EQ(boundaries, (std::set<float>{0, 0.3333f, 0.6667f, 1}));

    Ref<TessaryBarChart> columns = makeChart<TessaryBarChart>({"A", "B"}, {{-37, 57}});
    GridRun negative = drawGridOf(columns.get());
    const ChartPolygon& zero = negative.lines[negative.lines.size() - 2];
    // The axis goes from -40 to 60, so zero is 40 / 100 above the floor and its y is 1 - 0.4 =
    // 0.6.
    EXPECT_NEAR(zero.corners[0].y, 0.6, 1e-5);
    const std::vector<std::string> texts = glyphTexts(negative.context.get());
    ASSERT_GE(texts.size(), 3u);
    // The two category labels come before it, which makes index 2 the lowest value label.
    EXPECT_EQ(texts[2], "-40");
    EXPECT_EQ(texts.back(), "60");
}

TEST(ChartFrameViewGrid, PercentLabels) {
    struct Case {
        Values values;
        std::vector<std::string> labels;
    };
    // The labels are shares of the axis's top, cut toward zero. A value of 100 gives an axis of 0
    // to 110 by 10, so 10 / 110 reads 9% and 100 / 110 reads 90%. For -40 to 60 the lowest level
    // is -40 / 60, which reads -66%.
    const std::vector<Case> cases = {
        {{100}, {"0%", "9%", "18%", "27%", "36%", "45%", "54%", "63%", "72%", "81%", "90%", "100%"}},
        {{-37, 57}, {"-66%", "-50%", "-33%", "-16%", "0%", "16%", "33%", "50%", "66%", "83%", "100%"}},
    };
    for (const Case& c : cases) {
        Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"a", "b"}, {c.values});
        chart->m_b100Percent = true;
        GridRun run = drawGridOf(chart.get());
        std::vector<std::string> texts = glyphTexts(run.context.get());
        // The chart has one category for each value, so as many texts are dropped as there are
        // values; in the first case the label "b" has no category and is not drawn.
        texts.erase(texts.begin(), texts.begin() + std::ptrdiff_t(c.values.size()));  // the category labels
        EXPECT_EQ(texts, c.labels);
    }
}

TEST(ChartFrameViewGrid, AreaChartLabelsSitOnTheGridLines) {
    Ref<TessaryLineChart> chart = makeChart<TessaryLineChart>({"A", "B", "C"}, {{1, 2, 3}});
    chart->m_bArea = true;
    GridRun run = drawGridOf(chart.get());
    // An area chart puts its first and last category on the edges of the area: three categories
    // make two gaps of 150, from 10 to 310. Column labels would sit in the middle of their slots,
    // at 60, 160 and 260.
    const float centres[] = {10, 160, 310};
    for (int i = 0; i < 3; ++i) {
        const RecordedOperation* label = firstGlyphsOf(run.context.get(), std::string(1, char('A' + i)));
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->glyphs.positions[0].x + run.view->SizeOfChartText(label->glyphs.text).width / 2, centres[i],
                    0.5);
    }
}

// The straight lines the grid stroked, as (start, end) pairs in user space.
std::vector<std::pair<Point, Point>> strokedSegments(graphics::Context* context, double height) {
    std::vector<std::pair<Point, Point>> segments;
    for (const RecordedOperation& op : graphics::RecordingOf(context)->operations) {
        if (op.kind != RecordedOperation::Kind::Stroke) continue;
        // Every stroke must have the grid's grey, so calling this on a drawing with strokes of
        // another colour fails the test by itself.
        EXPECT_NEAR(op.color.red, 0xB2 / 255.0, 1e-6);
        Point start;
        for (const graphics::PathElement& element : op.path.elements()) {
            const Point p{element.p[0].x, float(height - element.p[0].y)};
            if (element.kind == graphics::PathElement::Kind::MoveTo) start = p;
            else if (element.kind == graphics::PathElement::Kind::LineTo) segments.push_back({start, p});
        }
    }
    return segments;
}

TEST(ChartFrameViewGrid, ScatterRadarAndSurface) {
    // Scatter: x values up to 7 in a 300-point area: an axis of 0 to 8 in steps of 1, its nine
    // lines 300 / 8 apart and labelled at them, the values at the same places.
    Ref<TessaryScatterChart> scatter = makeChart<TessaryScatterChart>({"1.5", "2", "7"}, {{1, 2, 3}});
    GridRun run = drawGridOf(scatter.get());
    // A scatter grid is stroked directly onto the context and leaves no records in the view's
    // buffer, unlike the grid of a column chart.
    EXPECT_TRUE(run.lines.empty());
    int vertical = 0;
    for (const auto& [a, b] : strokedSegments(run.context.get(), 300))
        if (a.x == b.x) {
            // The lines must come from left to right, since their place is worked out from the
            // running count: 9.5, 47, 84.5 and so on to 309.5.
            EXPECT_NEAR(a.x, 10 - 0.5 + vertical * 300.0 / 8, 1e-3);
            ++vertical;
        }
    EXPECT_EQ(vertical, 9);
    const std::vector<std::string> texts = glyphTexts(run.context.get());
    ASSERT_GE(texts.size(), 9u);
    // Only the first nine texts are compared, the labels of the x axis; those of the value axis
    // follow.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 9),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));

    // Radar: rings of three segments each (0 to 30 in four steps: five rings), a label per spoke.
    Ref<TessaryRadarChart> radar = makeChart<TessaryRadarChart>({"A", "B", "C"}, {{10, 20, 30}});
    GridRun rings = drawGridOf(radar.get());
    // Five rings of three segments make 15, and the innermost ring, at value 0, is stroked like
    // the others.
    EXPECT_EQ(strokedSegments(rings.context.get(), 300).size(), 15u);
    EXPECT_EQ(glyphTexts(rings.context.get()), (std::vector<std::string>{"A", "B", "C"}));

    // Surface: flat has no box and labels its series at the left; 3-D has a box.
    Ref<TessarySurfaceChart> surface = makeChart<TessarySurfaceChart>({"A", "B", "C"}, {{1, 2, 3}, {2, 3, 4}});
    GridRun flat = drawGridOf(surface.get());
    EXPECT_TRUE(flat.lines.empty());
    const std::vector<std::string> flatTexts = glyphTexts(flat.context.get());
    // The series names come after the categories and are those makeChart gives, "S" and the index.
    EXPECT_EQ(flatTexts, (std::vector<std::string>{"A", "B", "C", "S0", "S1"}));
    surface->m_b3D = true;
    GridRun box = drawGridOf(surface.get());
    EXPECT_FALSE(box.lines.empty());
}

TEST(ChartFrameViewGrid, NothingWithoutWidthOrSeries) {
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"A"}, {{1}});
    // The chart has a series and a value here, so the missing lines are due to the zero width
    // alone.
    EXPECT_TRUE(drawGridOf(chart.get(), {{0, 0}, {0, 100}}).lines.empty());
    Ref<TessaryBarChart> empty = makeChart<TessaryBarChart>({}, {});
    GridRun run = drawGridOf(empty.get());
    EXPECT_TRUE(run.lines.empty());
    EXPECT_TRUE(glyphTexts(run.context.get()).empty());
}

// --- bars ------------------------------------------------------------------------------------------

// A chart whose value axis runs from 0 to 100, with the given series count and four categories.
Ref<TessaryBarChart> hundredChart(int series) {
    std::vector<Values> values(size_t(series), Values{95, 10, 10, 10});
    return makeChart<TessaryBarChart>({"a", "b", "c", "d"}, values);
}

// Draws one bar by itself, without the grid or draw3D, so its records stay in the buffer and can
// be copied. The two totals matter for a 100 percent chart, where a value is taken as a share of
// them.
std::vector<ChartPolygon> barRecords(TessaryBarChart* chart, float base, float top, int32_t seriesCount,
                                     int32_t seriesIndex, int32_t category, float negativeTotal = 0,
                                     float positiveTotal = 0) {
    Ref<ChartFrameView> view = viewFor(chart);
    view->drawBar(nullptr, {}, chart, base, top, negativeTotal, positiveTotal, seriesCount, seriesIndex, category,
                  CGColorFromRGBA(0x4472C4FF));
    return appended(*view);
}

TEST(ChartFrameViewBars, ClusteredAndStackedPlacement) {
    Ref<TessaryBarChart> chart = hundredChart(3);
    // Series 1 of three in category 2 of four: catW 0.25, barW 0.0625, gap 0.03125.
    std::vector<ChartPolygon> records = barRecords(chart.get(), 0, 50, 3, 1, 2);
    ASSERT_FALSE(records.empty());
    ASSERT_TRUE(records[0].isShadow);
    // Category 2 starts at 2 * 0.25 = 0.5. The gap of 0.03125 and one bar of 0.0625 before it put
    // the left edge at 0.59375 and the right edge at 0.65625. The shadow lies on the floor, y = 1,
    // and the corner with the larger x comes first.
    EXPECT_TRUE(near3D(records[0].corners[0], {0.65625f, 1, -0.05f}));
    EXPECT_TRUE(near3D(records[0].corners[2], {0.59375f, 1, 0.05f}));
    // The faces take the series colour back from the platform colour; a shadow has none.
    for (const ChartPolygon& record : records) {
        if (!record.isShadow) {
            EXPECT_EQ(record.color, 0x4472C4FFu);
        }
    }

    chart->m_bStacked = true;
    records = barRecords(chart.get(), 0, 50, 3, 2, 1);
    ASSERT_FALSE(records.empty());
    EXPECT_FALSE(records[0].isShadow);  // a stack casts one shadow, from its first series
    // In a stack the bars of a category share one place whatever the series index: half the
    // category's width, centred, so from 0.0625 to 0.1875 past its start at 0.25.
    EXPECT_NEAR(records.back().corners[2].x, 0.25 + 0.0625, 1e-6);
    EXPECT_NEAR(records.back().corners[0].x, 0.25 + 0.1875, 1e-6);
}

TEST(ChartFrameViewBars, StackedValuesStackByTheirSign) {
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"a"}, {{3}, {-2}});
    chart->m_bStacked = true;  // axis -3 to 4
    Ref<ChartFrameView> view = viewFor(chart.get());
    view->drawBarChart(nullptr, {}, chart.get());
    ASSERT_EQ(view->pPolygonsOrder.size(), 13u);  // 7 for the first bar with its shadow, 6 for the second
    // Entry 1 is the shadow and entries 2 to 7 are the first bar's faces, the last two of them its
    // top and bottom. The second bar fills entries 8 to 13. The entries are still readable
    // although the count has been reset.
    const ChartPolygon& firstTop = view->Polygons[6];
    const ChartPolygon& firstBottom = view->Polygons[7];
    // The axis is 7 units long and starts at -3, so 3 is 6 units up and 0 is 3 units up.
    EXPECT_NEAR(firstTop.corners[0].y, 1 - 6.0 / 7, 1e-6);
    EXPECT_NEAR(firstBottom.corners[0].y, 1 - 3.0 / 7, 1e-6);
    const ChartPolygon& secondTop = view->Polygons[12];
    const ChartPolygon& secondBottom = view->Polygons[13];
    // The negative value hangs from zero and not from the first bar's top: it spans 0 to -2, that
    // is 3 units up down to 1 unit up.
    EXPECT_NEAR(secondTop.corners[0].y, 1 - 3.0 / 7, 1e-6);
    EXPECT_NEAR(secondBottom.corners[0].y, 1 - 1.0 / 7, 1e-6);
}

TEST(ChartFrameViewBars, HundredPercentReachesTheAxisEnd) {
    // Axis -20 to 100; the category's totals are 30 and -10, so 15 stands at 50.
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"a", "b"}, {{15, 95}, {15}, {-10}});
    chart->m_b100Percent = true;
    std::vector<ChartPolygon> records = barRecords(chart.get(), 0, 15, 3, 0, 0, -10, 30);
    ASSERT_GE(records.size(), 7u);
    // 15 of the positive total of 30 is 50 percent, which lies 50 + 20 = 70 units above the lower
    // end of an axis 120 long. Index 5 follows the shadow and four sides.
    EXPECT_NEAR(records[5].corners[0].y, 1 - 70.0 / 120, 1e-6);  // the top cap
}

TEST(ChartFrameViewBars, RecordCounts) {
    struct Case {
        const char* name;
        int32_t shape;
        bool vertical;
        bool threeD;
        float top;  // on an axis of 0 to 100
        size_t records;
    };
    // Doubling the length of the 3-D box takes it from 55 to 107 records, which is 3 + 52 and 3 +
    // 104: most of the records grow with the length. The horizontal box, cylinder and cone have
    // fewer records than the upright ones, by 1, 50 and 50, as they cast no shadow.
    const std::vector<Case> cases = {
        {"flat box column short of the top", 0, true, false, 50, 7},
        {"3-D box column of length 0.5", 0, true, true, 50, 55},
        {"3-D box column of full length", 0, true, true, 100, 107},
        {"cylinder column", 1, true, false, 50, 200},
        {"cone column", 2, true, false, 50, 150},
        {"pyramid column", 3, true, false, 50, 12},
        {"flat horizontal box", 0, false, false, 50, 6},
        {"horizontal cylinder", 1, false, false, 50, 150},
        {"horizontal cone", 2, false, false, 50, 100},
    };
    for (const Case& c : cases) {
        Ref<TessaryBarChart> chart = hundredChart(1);
        chart->m_eBarType = c.shape;
        chart->m_bVertical = c.vertical;
        chart->m_b3D = c.threeD;
        const std::vector<ChartPolygon> records = barRecords(chart.get(), 0, c.top, 1, 0, 0);
        EXPECT_EQ(records.size(), c.records) << c.name;
        size_t shadows = 0;
        for (const ChartPolygon& record : records) shadows += record.isShadow;
        // The shadows of upright bars are covered by the totals alone.
        if (!c.vertical) {
            EXPECT_EQ(shadows, 0u) << c.name;
        }
    }
}

TEST(ChartFrameViewBars, HorizontalCategoryZeroLowestAndZeroValuesInverted) {
    Ref<TessaryBarChart> chart = hundredChart(1);
    chart->m_bVertical = false;
    const std::vector<ChartPolygon> first = barRecords(chart.get(), 0, 50, 1, 0, 0);
    const std::vector<ChartPolygon> last = barRecords(chart.get(), 0, 50, 1, 0, 3);
    // With y growing downward the lowest of four categories lies between 0.75 and 1, and the
    // highest between 0 and 0.25.
    EXPECT_GT(first[0].corners[0].y, 0.75f);
    EXPECT_LT(last[0].corners[0].y, 0.25f);

    // A cone of a zero value points toward the base line: its side triangle repeats its second
    // corner, where an upright one repeats its third.
    chart->m_bVertical = true;
    chart->m_eBarType = 2;
    const std::vector<ChartPolygon> upright = barRecords(chart.get(), 0, 50, 1, 0, 0);
    const std::vector<ChartPolygon> zero = barRecords(chart.get(), 0, 0, 1, 0, 0);
    // A triangle is kept as a record of four corners with two neighbouring ones equal; which pair
    // it is shows the end at which the tip lies.
    EXPECT_TRUE(near3D(upright[1].corners[2], upright[1].corners[3]));
    EXPECT_TRUE(near3D(zero[1].corners[1], zero[1].corners[2]));
}

TEST(ChartFrameViewBars, DrawnChartFillsAndLabels) {
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({"A", "B"}, {{10, 20}, {15, 5}});
    Ref<ChartFrameView> view = viewFor(chart.get());
    Ref<graphics::Context> context = graphics::CreateRecordingContext(300);
    graphics::PushContext(context.get());
    view->drawRect({{0, 0}, {400, 300}});
    // The second pass runs with the order left by the first, and must find the same number of
    // records for it to be reused.
    view->drawRect({{0, 0}, {400, 300}});  // the order and buffer are reused
    graphics::PopContext();
    size_t gradients = 0, gridStrokes = 0, seriesFills = 0;
    for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
        if (op.kind == RecordedOperation::Kind::Gradient) ++gradients;
        // Red and blue together tell the grid's grey from the series' colours, whose blue is 0xC4.
        const bool grey =
            std::fabs(op.color.red - 0xB2 / 255.0) < 1e-6 && std::fabs(op.color.blue - 0xB2 / 255.0) < 1e-6;
        if (op.kind == RecordedOperation::Kind::Stroke && grey) ++gridStrokes;
        if (op.kind != RecordedOperation::Kind::Fill) continue;
        if (std::fabs(op.color.blue - 0xC4 / 255.0) < 1e-6) ++seriesFills;
    }
    EXPECT_GT(gradients, 0u);  // the bars' fronts
    EXPECT_GT(gridStrokes, 0u);  // the grid's lines
    EXPECT_GT(seriesFills, 0u);  // the bars' caps
    EXPECT_EQ(view->time, 2);
    EXPECT_EQ(view->polygonsCount, 0);
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// A recording that says it shows an extent, of pixels or of a page, as the Cairo surfaces do.
class ExtentRecording : public graphics::RecordingBackend {
public:
    ExtentRecording(Rect bounds, bool pixels) : m_bounds(bounds), m_pixels(pixels) {}
    bool pictureBounds(Rect& bounds) const override {
        bounds = m_bounds;
        // True means that the bounds are known and have been filled in.
        return true;
    }
    bool isPixelSurface() const override { return m_pixels; }

private:
    Rect m_bounds;
    bool m_pixels;
};

// Counts and boxes copied out of a recording, so that they outlast the context they came from.
struct DrawnRecords {
    size_t seriesFills = 0, seriesStrokes = 0, gradients = 0;
    std::vector<Rect> painted;  // the base-space boxes of every fill, stroke and clip
};

// A column chart of 1000 categories drawn through the transform given, onto a recording that has
// no extent, or one of 400 x 300 of pixels or of a page.
DrawnRecords drawManyColumns(std::optional<bool> pixels, const graphics::Transform& transform, bool fromPart = false) {
    Values values;
    // The values run from 10 to 46 and repeat after 37 categories, so neighbouring columns differ
    // in height.
    for (int c = 0; c < 1000; ++c) values.push_back(10 + c % 37);
    Ref<TessaryBarChart> chart = makeChart<TessaryBarChart>({}, {values});
    chart->m_partLook.fromPart = fromPart;
    // Its swatch would be the only other gradient.
    chart->m_bShowLegend = false;
    Ref<ChartFrameView> view = viewFor(chart.get());
    // All three kinds of context use a height of 300, so their drawings can be compared.
    Ref<graphics::Context> context =
        pixels ? make<graphics::Context>(std::make_unique<ExtentRecording>(Rect{{0, 0}, {400, 300}}, *pixels),
                                         graphics::FlippedTransform(300))
               : graphics::CreateRecordingContext(300);
    // The transform must be in place before the drawing, as the view judges sizes and positions by
    // where they land on the surface.
    context->concatCTM(transform);
    graphics::PushContext(context.get());
    view->drawRect({{0, 0}, {400, 300}});
    graphics::PopContext();
    DrawnRecords drawn;
    const auto seriesColour = [](const graphics::Color& c) {
        // The series' colour, or the gradient's middle colour its outlines take.
        return std::fabs(c.blue - 0xC4 / 255.0) < 1e-6 || std::fabs(c.blue - (0xC4 / 255.0 + 0.125)) < 1e-4;
    };
    for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
        if (op.kind == RecordedOperation::Kind::Gradient) ++drawn.gradients;
        if (op.kind == RecordedOperation::Kind::Fill && seriesColour(op.color)) ++drawn.seriesFills;
        if (op.kind == RecordedOperation::Kind::Stroke && seriesColour(op.color)) ++drawn.seriesStrokes;
        if (op.kind == RecordedOperation::Kind::Fill || op.kind == RecordedOperation::Kind::Stroke ||
            op.kind == RecordedOperation::Kind::Clip)
            drawn.painted.push_back(op.path.boundingBox());
    }
    return drawn;
}

// Columns a fiftieth of a pixel wide: on pixels their faces keep their outlines and lose their
// fills and gradients, which could not show; a recording and a page keep every one.
TEST(ChartFrameViewBars, FacesThinnerThanAPixelKeepOnlyTheirOutlinesOnPixels) {
    const graphics::Transform tenth = graphics::Transform::scaling(0.1, 0.1);
    // Of the 400 units each of the 1000 categories gets at most 0.4, and its column half of that,
    // 0.2. Scaled by a tenth this is 0.02 of a pixel.
    const DrawnRecords recorded = drawManyColumns(std::nullopt, tenth);
    const DrawnRecords page = drawManyColumns(false, tenth);
    const DrawnRecords pixels = drawManyColumns(true, tenth);
    // The recording must have fills and gradients to begin with, or the equal counts for the page
    // would prove nothing.
    EXPECT_GT(recorded.seriesFills, 0u);
    EXPECT_GE(recorded.gradients, 1000u);
    EXPECT_EQ(page.seriesFills, recorded.seriesFills);
    EXPECT_EQ(page.gradients, recorded.gradients);
    EXPECT_EQ(pixels.seriesFills, 0u);
    EXPECT_EQ(pixels.gradients, 0u);
    // The outlines must survive in full, or columns this thin would vanish from the bitmap.
    EXPECT_EQ(pixels.seriesStrokes, recorded.seriesStrokes);
    // At full size the fronts (a fifth of a pixel wide) keep their gradients; faces seen edge on
    // lose theirs.
    const DrawnRecords whole = drawManyColumns(true, {});
    const DrawnRecords wholeRecorded = drawManyColumns(std::nullopt, {});
    EXPECT_GE(whole.gradients, 1000u);
    EXPECT_LT(whole.gradients, wholeRecorded.gradients);
}

// A chart part's flat columns are filled without outlines, all of a series as one path; those
// too thin to fill (a fiftieth of a pixel) keep their outlines, or they would not show at all.
TEST(ChartFrameViewBars, APartsColumnsAreFilledOnlyUnlessTooThinToFill) {
    const DrawnRecords thin = drawManyColumns(true, graphics::Transform::scaling(0.1, 0.1), true);
    EXPECT_EQ(thin.seriesFills, 0u);
    EXPECT_GE(thin.seriesStrokes, 1000u);
    const DrawnRecords whole = drawManyColumns(true, {}, true);
    // One series gives one path and therefore one fill, although it holds a thousand columns.
    EXPECT_EQ(whole.seriesFills, 1u);
    EXPECT_EQ(whole.seriesStrokes, 0u);
    EXPECT_EQ(whole.gradients, 0u);
}

// Half the chart moved off a page or a bitmap: what lies wholly outside is not drawn, and what is
// drawn reaches into the picture.
TEST(ChartFrameViewBars, RecordsOutsideThePictureAreNotDrawn) {
    // The move puts the left half of the 400 wide chart at negative x. Flipping changes y alone,
    // so the recorded x positions can be compared directly with the picture's left edge at 0.
    const graphics::Transform shifted = graphics::Transform::translation(-200, 0);
    const DrawnRecords recorded = drawManyColumns(std::nullopt, shifted);
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixels" : "page");
        const DrawnRecords drawn = drawManyColumns(pixels, shifted);
        // About half of the outlines should remain. The wide limits, a quarter to three quarters,
        // leave room for margins and for columns cut by the edge.
        EXPECT_GT(drawn.seriesStrokes, recorded.seriesStrokes / 4);
        EXPECT_LT(drawn.seriesStrokes, recorded.seriesStrokes * 3 / 4);
        for (const Rect& box : drawn.painted)
            ASSERT_GE(box.origin.x + box.size.width, -2) << box.origin.x << " " << box.size.width;
    }
    // The recording without an extent must hold boxes beyond the same limit, or the check above
    // would pass without anything having been left out.
    size_t outside = 0;
    for (const Rect& box : recorded.painted) outside += box.origin.x + box.size.width < -2;
    EXPECT_GT(outside, 0u);
}

}  // namespace
}  // namespace tsr
