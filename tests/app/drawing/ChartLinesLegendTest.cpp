// The chart view's legend and title, line and area charts with their markers, and the scatter,
// stock and bubble kinds, checked on the polygon buffer and on a recording context.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/TextFont.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using LineTestValues = std::vector<std::optional<double>>;

template <class Kind>
Ref<Kind> makeLineTestChart(const std::vector<std::string>& labels, const std::vector<LineTestValues>& series) {
    Ref<Kind> chart = make<Kind>(nullptr);
    for (size_t s = 0; s < series.size(); ++s) {
        TessaryDataSeries* entry = chart->GetOrCreateDataSeries(uint32_t(s));
        entry->m_color_ = 0x10203000u + uint32_t(s + 1) * 0x10000000u + 0xFF;
        entry->SetLabel(String::createFromUTF8(std::string(1, char('A' + s))).get());
        for (size_t c = 0; c < series[s].size(); ++c) {
            if (!series[s][c]) continue;
            TessaryDataValue* value = entry->GetOrCreateDataValue(uint32_t(c));
            value->m_dYValue = *series[s][c];
            TessaryDataCategory* category = chart->GetOrCreateDataCategory(uint32_t(c));
            if (c < labels.size()) category->SetLabel(String::createFromUTF8(labels[c]).get());
            category->m_color_ = 0xAA000000u + uint32_t(c) + 0xFF00;
            value->m_pCategory = category;
        }
    }
    chart->SetExtent_(0, 0, 400, 300);
    return chart;
}

struct LineTestRun {
    Ref<ChartFrameView> view;
    Ref<graphics::Context> context;
    std::vector<RecordedOperation> operations() const { return graphics::RecordingOf(context.get())->operations; }
};

LineTestRun lineTestView(TessaryChartBase* chart) {
    LineTestRun run{make<ChartFrameView>(Rect{{0, 0}, {400, 300}}), graphics::CreateRecordingContext(300)};
    run.view->SetQuilletObjectBase(chart);
    return run;
}

// One drawing of the whole view, as the driver makes it.
LineTestRun drawLineTestChart(TessaryChartBase* chart) {
    LineTestRun run = lineTestView(chart);
    graphics::PushContext(run.context.get());
    run.view->drawRect({{0, 0}, {400, 300}});
    graphics::PopContext();
    return run;
}

// The records one kind appends, before draw3D empties the buffer: the kind is run again with no
// context, which keeps the records (draw3D only orders them) but resets the count, so the count
// is read back from the order.
std::vector<ChartPolygon> lineTestRecords(TessaryChartBase* chart, bool grid = false) {
    LineTestRun run = lineTestView(chart);
    run.view->time = 1;
    run.view->drawLineChart(nullptr, {{0, 0}, {400, 300}}, chart);
    if (run.view->pPolygonsOrder.empty()) return {};  // the buffer is empty, not one unused entry long
    std::vector<ChartPolygon> records(run.view->Polygons.begin() + 1,
                                      run.view->Polygons.begin() + 1 + std::ptrdiff_t(run.view->pPolygonsOrder.size()));
    if (grid) return records;
    std::vector<ChartPolygon> faces;
    for (const ChartPolygon& record : records)
        if (record.isPolygon) faces.push_back(record);
    return faces;
}

Rect chartAreaOf(LineTestRun& run, TessaryChartBase* chart) { return run.view->GetChartArea(run.context.get(), chart); }

size_t countOperations(const std::vector<RecordedOperation>& ops, RecordedOperation::Kind kind) {
    size_t n = 0;
    for (const RecordedOperation& op : ops) n += op.kind == kind;
    return n;
}

std::vector<std::string> lineTestGlyphTexts(const std::vector<RecordedOperation>& ops) {
    std::vector<std::string> texts;
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Glyphs) texts.push_back(utf::encodeUTF8(op.glyphs.text));
    return texts;
}

const RecordedOperation* lineTestGlyphs(const std::vector<RecordedOperation>& ops, const std::string& text) {
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Glyphs && utf::encodeUTF8(op.glyphs.text) == text) return &op;
    return nullptr;
}

std::vector<RecordedOperation> gradientsOf(const std::vector<RecordedOperation>& ops) {
    std::vector<RecordedOperation> result;
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Gradient) result.push_back(op);
    return result;
}

// --- legend and title ---------------------------------------------------------------------------

TEST(ChartLegend, EntriesPerKind) {
    const std::vector<LineTestValues> four = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    const auto stackedBars = [&four](bool vertical) {
        Ref<TessaryBarChart> chart = makeLineTestChart<TessaryBarChart>({"x", "y"}, four);
        chart->m_bVertical = vertical;
        chart->m_bStacked = vertical;
        return chart;
    };
    const auto lines = [&four](bool area, bool stacked, bool percent) {
        Ref<TessaryLineChart> chart = makeLineTestChart<TessaryLineChart>({"x", "y"}, four);
        chart->m_bArea = area;
        chart->m_bStacked = stacked;
        chart->m_b100Percent = percent;
        return chart;
    };
    struct Case {
        const char* what;
        Ref<TessaryChartBase> chart;
        std::vector<std::string> labels;
    } cases[] = {
        {"pie lists the first series' categories", makeLineTestChart<TessaryPieChart>({"x", "y"}, four), {"x", "y"}},
        {"line lists every series", makeLineTestChart<TessaryLineChart>({"x", "y"}, four), {"A", "B", "C", "D"}},
        {"scatter lists all but the last", makeLineTestChart<TessaryScatterChart>({"1", "2"}, four), {"A", "B", "C"}},
        {"bubble of two lists the first", makeLineTestChart<TessaryBubbleChart>({"1", "2"}, {{1, 2}, {3, 4}}), {"A"}},
        {"bubble of three lists all",
         makeLineTestChart<TessaryBubbleChart>({"1", "2"}, {{1, 2}, {3, 4}, {5, 6}}),
         {"A", "B", "C"}},
        {"stock lists its series", makeLineTestChart<TessaryStockChart>({"x", "y"}, four), {"A", "B", "C", "D"}},
        {"scatter of one lists none", makeLineTestChart<TessaryScatterChart>({"1", "2"}, {{1, 2}}), {}},
        {"clustered columns list their series in order",
         makeLineTestChart<TessaryBarChart>({"x", "y"}, four),
         {"A", "B", "C", "D"}},
        {"stacked columns list the top series first", stackedBars(true), {"D", "C", "B", "A"}},
        {"horizontal bars list the top bar first", stackedBars(false), {"D", "C", "B", "A"}},
        {"stacked lines list the top series first", lines(false, true, false), {"D", "C", "B", "A"}},
        {"100% lines list the top series first", lines(false, false, true), {"D", "C", "B", "A"}},
        {"stacked areas list the top series first", lines(true, true, false), {"D", "C", "B", "A"}},
        {"overlapping areas list their series in order", lines(true, false, false), {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Ref<LegendMarker>> markers = ChartFrameView::GetLegendLabelsAndColor(c.chart.get());
        std::vector<std::string> labels;
        for (const Ref<LegendMarker>& m : markers) labels.push_back(m->m_psLabel ? m->m_psLabel->toUTF8() : "");
        EXPECT_EQ(labels, c.labels);
        if (dynamic_cast<TessaryStockChart*>(c.chart.get())) {
            for (const Ref<LegendMarker>& m : markers) EXPECT_EQ(m->m_color, 0x000000FFu);
        } else if (dynamic_cast<TessaryPieChart*>(c.chart.get())) {
            EXPECT_EQ(markers[1]->m_color, c.chart->GetCategory(1)->m_color_);
        } else if (!markers.empty()) {
            const bool reversed = c.labels.front() == "D";
            EXPECT_EQ(markers[0]->m_color, c.chart->GetSeries(reversed ? 3 : 0)->m_color_);
        }
    }
}

TEST(ChartLegend, SizesAndRows) {
    Ref<TessaryLineChart> line = makeLineTestChart<TessaryLineChart>({"x", "y"}, {{1, 2}, {3, 4}, {5, 6}});
    line->GetSeries(1)->SetLabel(String::createFromUTF8("Longer").get());
    LineTestRun run = lineTestView(line.get());
    const float widest = run.view->SizeOfChartText(u"Longer").width;
    const Size size = run.view->GetLegendSize(nullptr, line.get());
    EXPECT_FLOAT_EQ(size.width, widest + 40);
    EXPECT_FLOAT_EQ(size.height, 90);  // three rows of 30: each label is lower than that

    Ref<TessaryStockChart> stock = makeLineTestChart<TessaryStockChart>({"x"}, {{1}, {2}, {3}});
    const float close = run.view->SizeOfChartText(u"Close").width, volume = run.view->SizeOfChartText(u"Volume").width;
    const Size stockSize = run.view->GetLegendSize(nullptr, stock.get());
    EXPECT_FLOAT_EQ(stockSize.height, 150);  // five texts whatever the series
    EXPECT_FLOAT_EQ(stockSize.width, std::max(volume + 40, close + 30));

    // A scatter chart's legend has a row for each series it lists, as wide as the widest.
    Ref<TessaryScatterChart> scatter = makeLineTestChart<TessaryScatterChart>({"1", "2"}, {{1, 2}, {3, 4}, {5, 6}});
    scatter->GetSeries(1)->SetLabel(String::createFromUTF8("Longer").get());
    const Size scatterSize = run.view->GetLegendSize(nullptr, scatter.get());
    EXPECT_FLOAT_EQ(scatterSize.width, widest + 40);
    EXPECT_FLOAT_EQ(scatterSize.height, 60);

    line->m_bShowLegend = false;
    EXPECT_EQ(run.view->GetLegendSize(nullptr, line.get()).width, 0);
    EXPECT_EQ(run.view->GetLegendSize(nullptr, line.get()).height, 0);
    Ref<TessaryLineChart> empty = make<TessaryLineChart>(nullptr);
    run.view->setScaleFactor(2);
    EXPECT_FLOAT_EQ(run.view->GetLegendSize(nullptr, empty.get()).width, 80);
    EXPECT_FLOAT_EQ(run.view->GetLegendSize(nullptr, empty.get()).height, 0);
}

TEST(ChartLegend, DrawnRowsAtTheRightEdgeOrTheLayout) {
    Ref<TessaryLineChart> line = makeLineTestChart<TessaryLineChart>({"x", "y"}, {{1, 2}, {3, 4}, {5, 6}});
    for (bool layout : {false, true}) {
        SCOPED_TRACE(layout ? "layout" : "default");
        if (layout) line->m_pLegendArea = make<TessaryChartLayout>(), line->m_pLegendArea->SetLayout_(0.1, 0.2, 9, 9);
        LineTestRun run = lineTestView(line.get());
        graphics::PushContext(run.context.get());
        run.view->drawLegend(run.context.get(), {{0, 0}, {400, 300}}, line.get());
        graphics::PopContext();
        const Size legend = run.view->GetLegendSize(nullptr, line.get());
        const float x0 = layout ? 400 * 0.1f + 10 : 400 - legend.width;
        const float y0 = layout ? 300 * 0.2f + 5 : 300 * (1 - legend.height / 300) / 2 + 5;
        const std::vector<RecordedOperation> ops = run.operations();
        const std::vector<RecordedOperation> swatches = gradientsOf(ops);
        ASSERT_EQ(swatches.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(swatches[k].start.y, y0 + 30 * float(k), 1e-3) << k;
            EXPECT_NEAR(swatches[k].end.y - swatches[k].start.y, 15, 1e-3) << k;
            const RecordedOperation* text = lineTestGlyphs(ops, std::string(1, char('A' + k)));
            ASSERT_NE(text, nullptr);
            EXPECT_NEAR(text->glyphs.positions[0].x, x0 + 30, 0.5) << k;
        }
        // The swatch shades the series colour from lighter to darker.
        const graphics::Color colour = CGColorFromRGBA(line->GetSeries(0)->m_color_);
        EXPECT_NEAR(swatches[0].gradient.stops[0].color.red, colour.red + 0.3, 1e-6);
        EXPECT_NEAR(swatches[0].gradient.stops[1].color.red, colour.red - 0.05, 1e-6);
    }
}

TEST(ChartLegend, SurfaceBands) {
    Ref<TessarySurfaceChart> surface = makeLineTestChart<TessarySurfaceChart>({"x", "y"}, {{1, 9}});
    LineTestRun run = lineTestView(surface.get());
    graphics::PushContext(run.context.get());
    run.view->drawLegend(run.context.get(), {{0, 0}, {400, 300}}, surface.get());
    graphics::PopContext();
    EXPECT_EQ(lineTestGlyphTexts(run.operations()),
              (std::vector<std::string>{"0 - 1.8", "1.8 - 3.6", "3.6 - 5.4", "5.4 - 7.2", "7.2 - 9"}));
    EXPECT_EQ(gradientsOf(run.operations()).size(), 5u);
    // The legend is as wide as its widest band, not as its series' names: no band is cut at the
    // frame's right edge.
    const float widest = run.view->SizeOfChartText(u"1.8 - 3.6").width;
    EXPECT_GE(run.view->GetLegendSize(nullptr, surface.get()).width, widest + 40);
}

TEST(ChartTitle, SizeAndPlace) {
    Ref<TessaryLineChart> chart = makeLineTestChart<TessaryLineChart>({"x", "y"}, {{1, 2}});
    LineTestRun run = lineTestView(chart.get());
    const Rect R{{0, 0}, {400, 300}};
    EXPECT_FLOAT_EQ(run.view->GetTitleSize(nullptr, R, chart.get()).width, 10);
    EXPECT_FLOAT_EQ(run.view->GetTitleSize(nullptr, R, chart.get()).height, 10);
    graphics::PushContext(run.context.get());
    run.view->drawTitle(run.context.get(), R, chart.get());
    EXPECT_TRUE(run.operations().empty());

    chart->m_psTitle = String::createFromUTF8("Sales");
    const Size title = run.view->GetTitleSize(nullptr, R, chart.get());
    EXPECT_FLOAT_EQ(title.width, run.view->SizeOfChartText(u"Sales").width * 28 / 18);
    run.view->drawTitle(run.context.get(), R, chart.get());
    const std::vector<RecordedOperation> first = run.operations();
    const RecordedOperation* centred = lineTestGlyphs(first, "Sales");
    ASSERT_NE(centred, nullptr);
    EXPECT_NEAR(centred->glyphs.positions[0].x, (400 - title.width) / 2, 0.5);
    EXPECT_EQ(centred->color, graphics::Color::rgb(0, 0, 0, 1));

    graphics::RecordingOf(run.context.get())->operations.clear();
    chart->m_pTitleArea = make<TessaryChartLayout>();
    chart->m_pTitleArea->SetLayout_(0.25, 0.05, 0.5, 0.1);
    run.view->drawTitle(run.context.get(), R, chart.get());
    graphics::PopContext();
    const std::vector<RecordedOperation> second = run.operations();
    const RecordedOperation* placed = lineTestGlyphs(second, "Sales");
    ASSERT_NE(placed, nullptr);
    // Centred in (100, 15, 200, 30).
    EXPECT_NEAR(placed->glyphs.positions[0].x, 100 + (200 - title.width) / 2, 0.5);
}

// The plot starts below its title, whichever kind it is, and keeps its bottom.
TEST(ChartTitle, ThePlotLeavesTheTitleItsRoom) {
    const std::vector<LineTestValues> values = {{10, 20, 30}, {5, 15, 25}};
    const std::vector<Ref<TessaryChartBase>> charts = {
        makeLineTestChart<TessaryLineChart>({"a", "b", "c"}, values),
        makeLineTestChart<TessaryBarChart>({"a", "b", "c"}, values),
        makeLineTestChart<TessaryScatterChart>({"1", "2", "3"}, values),
        makeLineTestChart<TessaryRadarChart>({"a", "b", "c"}, values),
    };
    for (const Ref<TessaryChartBase>& chart : charts) {
        LineTestRun run = lineTestView(chart.get());
        const Rect untitled = chartAreaOf(run, chart.get());
        chart->m_psTitle = String::createFromUTF8("A title of some length");
        const Rect titled = chartAreaOf(run, chart.get());
        const Size title = run.view->GetTitleSize(run.context.get(), run.view->GetRectInner(), chart.get());
        EXPECT_GE(titled.origin.y, run.view->GetRectInner().origin.y + title.height);
        EXPECT_NEAR(titled.origin.y + titled.size.height, untitled.origin.y + untitled.size.height, 1e-3);
    }
}

// The category labels under the plot stay inside the frame, for areas (whose labels stand on
// the category lines) as for lines, and the value labels right of its left edge (within the
// point the grid loses to whole points).
TEST(ChartTitle, AxisLabelsStayInsideTheFrame) {
    for (const bool area : {false, true}) {
        Ref<TessaryLineChart> chart = makeLineTestChart<TessaryLineChart>({"North", "South", "East"}, {{10, 60, 30}});
        chart->m_bArea = area;
        LineTestRun run = lineTestView(chart.get());
        const Rect plot = chartAreaOf(run, chart.get());
        const Rect inner = run.view->GetRectInner();
        const float labelHeight = run.view->SizeOfChartText(u"North").height;
        EXPECT_LE(plot.origin.y + plot.size.height + labelHeight, inner.origin.y + inner.size.height + 1e-3) << area;
        const float widest = run.view->SizeOfChartText(u"60").width;
        EXPECT_GE(plot.origin.x - widest - 5 - 0.007f * plot.size.width, inner.origin.x - 1) << area;
    }
}

// --- lines, areas and markers -------------------------------------------------------------------

TEST(ChartLines, RibbonsCapsAndDepthSlots) {
    Ref<TessaryLineChart> chart =
        makeLineTestChart<TessaryLineChart>({"a", "b", "c", "d"}, {{10, 10, 10, 10}, {20, 20, 20, 20}});
    chart->m_b3D = true;
    const std::vector<ChartPolygon> faces = lineTestRecords(chart.get());
    // Per series: the first segment 5 records, the middle one 4, the last 5.
    ASSERT_EQ(faces.size(), 28u);
    const float centres[] = {0.125f, 0.375f, 0.625f, 0.875f};
    EXPECT_NEAR(faces[0].corners[0].x, centres[0], 1e-6);  // front of segment 1 starts at P0-
    EXPECT_NEAR(faces[5].corners[1].x, centres[2], 1e-6);  // front of segment 2 ends at P1-
    EXPECT_NEAR(faces[9].corners[1].x, centres[3], 1e-6);
    // A flat line 0.006 wide at the value: 10 of an axis to 30 lies at 1 - 10 / 30.
    EXPECT_NEAR(faces[0].corners[0].y, 1 - 10.0f / 30 - 0.003f, 1e-5);
    EXPECT_NEAR(faces[0].corners[3].y, 1 - 10.0f / 30 + 0.003f, 1e-5);
    EXPECT_FLOAT_EQ(faces[0].corners[0].z, -0.1875f);
    EXPECT_FLOAT_EQ(faces[1].corners[0].z, -0.0625f);
    EXPECT_FLOAT_EQ(faces[14].corners[0].z, 0.0625f);
    EXPECT_FLOAT_EQ(faces[15].corners[0].z, 0.1875f);
    // The record before the plus-edge face carries the gradient: the minus-edge face on the first
    // segment, the cap at P1 in the middle.
    EXPECT_TRUE(faces[3].hasGradient);
    EXPECT_FALSE(faces[4].hasGradient);
    EXPECT_TRUE(faces[7].hasGradient);
    for (const ChartPolygon& face : faces) EXPECT_EQ(face.color & 0xFF, 0xFFu);
}

TEST(ChartLines, StackedSeriesShareTheSums) {
    for (bool stacked : {false, true}) {
        Ref<TessaryLineChart> chart = makeLineTestChart<TessaryLineChart>({"a", "b"}, {{10, 10}, {20, 20}});
        chart->m_bStacked = stacked;
        chart->m_b3D = true;
        const std::vector<ChartPolygon> faces = lineTestRecords(chart.get());
        ASSERT_EQ(faces.size(), 12u);
        const float axis = stacked ? 40 : 30;  // 30 stacked passes 30: the bound goes beyond
        EXPECT_NEAR(faces[6].corners[0].y, 1 - (stacked ? 30 : 20) / axis - 0.003f, 1e-5) << stacked;
    }
}

TEST(ChartLines, MarkersFollowTheFirstSeriesAndTheFlatKind) {
    struct Case {
        const char* what;
        bool threeD, area, markers;
        size_t diamonds;
    } cases[] = {
        {"flat line", false, false, true, 4},
        {"first series without markers", false, false, false, 0},
        {"3-D line", true, false, true, 0},
        {"area", false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TessaryLineChart> chart = makeLineTestChart<TessaryLineChart>({"a", "b"}, {{10, 20}, {5, 15}});
        chart->m_b3D = c.threeD;
        chart->m_bArea = c.area;
        chart->GetSeries(0)->m_bMarkers = c.markers;
        chart->m_bShowLegend = false;
        LineTestRun run = drawLineTestChart(chart.get());
        size_t diamonds = 0;
        for (const RecordedOperation& op : run.operations())
            if (op.kind == RecordedOperation::Kind::Stroke && op.line.width == 3) ++diamonds;
        EXPECT_EQ(diamonds, c.diamonds);
    }
    // A single category draws no line but its marker.
    Ref<TessaryLineChart> single = makeLineTestChart<TessaryLineChart>({"a"}, {{10}});
    EXPECT_TRUE(lineTestRecords(single.get()).empty());
    LineTestRun run = drawLineTestChart(single.get());
    EXPECT_EQ(gradientsOf(run.operations()).size(), 2u);  // the marker and the legend swatch
}

// The strokes of a flat line chart's series, 2.5 wide.
std::vector<RecordedOperation> flatLineStrokes(const std::vector<RecordedOperation>& ops) {
    std::vector<RecordedOperation> strokes;
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Stroke && op.line.width == 2.5f) strokes.push_back(op);
    return strokes;
}

TEST(ChartLines, AFlatSeriesIsOnePathThroughItsValues) {
    // Series B has no value at c: the path moves on to d.
    Ref<TessaryLineChart> chart =
        makeLineTestChart<TessaryLineChart>({"a", "b", "c", "d"}, {{10, 20, 30, 10}, {5, 15, std::nullopt, 25}});
    chart->m_bShowLegend = false;
    LineTestRun run = drawLineTestChart(chart.get());
    EXPECT_TRUE(lineTestRecords(chart.get()).empty());
    const std::vector<RecordedOperation> strokes = flatLineStrokes(run.operations());
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].color, CGColorFromRGBA(chart->GetSeries(0)->m_color_));
    EXPECT_EQ(strokes[1].color, CGColorFromRGBA(chart->GetSeries(1)->m_color_));
    using Kind = graphics::PathElement::Kind;
    const auto kinds = [](const RecordedOperation& op) {
        std::vector<Kind> result;
        for (const graphics::PathElement& e : op.path.elements()) result.push_back(e.kind);
        return result;
    };
    EXPECT_EQ(kinds(strokes[0]), (std::vector<Kind>{Kind::MoveTo, Kind::LineTo, Kind::LineTo, Kind::LineTo}));
    EXPECT_EQ(kinds(strokes[1]), (std::vector<Kind>{Kind::MoveTo, Kind::LineTo, Kind::MoveTo}));
    // At the category centres and at the values on the axis the grid labels (0 to 40); the grid
    // goes through the flat camera, whose perspective moves it by less than a tenth of a point.
    const Rect area = chartAreaOf(run, chart.get());
    const double values[] = {10, 20, 30, 10};
    for (size_t i = 0; i < 4; ++i) {
        const Point p = strokes[0].path.elements()[i].p[0];
        EXPECT_NEAR(p.x, area.origin.x + area.size.width * (double(i) + 0.5) / 4, 0.1) << i;
        EXPECT_NEAR(300 - p.y, area.origin.y + area.size.height * (1 - values[i] / 40), 0.1) << i;
    }
}

TEST(ChartLines, ASmoothedSeriesCurvesThroughItsValues) {
    // The same values smoothed: series A curves through the vertices the straight line has, leaving
    // each inner one parallel to the line between its neighbours; B's pieces of one and two values
    // have nothing to bend and stay straight.
    const auto strokesFor = [](bool smooth) {
        Ref<TessaryLineChart> chart =
            makeLineTestChart<TessaryLineChart>({"a", "b", "c", "d"}, {{10, 20, 30, 10}, {5, 15, std::nullopt, 25}});
        chart->m_bShowLegend = false;
        chart->m_bSmoothLine = smooth;
        LineTestRun run = drawLineTestChart(chart.get());
        return flatLineStrokes(run.operations());
    };
    const std::vector<RecordedOperation> straight = strokesFor(false), smooth = strokesFor(true);
    ASSERT_EQ(straight.size(), 2u);
    ASSERT_EQ(smooth.size(), 2u);
    using Kind = graphics::PathElement::Kind;
    const auto& curve = smooth[0].path.elements();
    const auto& line = straight[0].path.elements();
    ASSERT_EQ(curve.size(), 4u);
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(curve[0].kind, Kind::MoveTo);
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(curve[i].kind, Kind::CurveTo);
        EXPECT_NEAR(curve[i].p[2].x, line[i].p[0].x, 0.01);
        EXPECT_NEAR(curve[i].p[2].y, line[i].p[0].y, 0.01);
    }
    // Leaving b (the second vertex) towards c: along a-to-c, a sixth of it long.
    const Point a = line[0].p[0], c = line[2].p[0], b = line[1].p[0];
    EXPECT_NEAR(curve[2].p[0].x - b.x, (c.x - a.x) / 6, 0.01);
    EXPECT_NEAR(curve[2].p[0].y - b.y, (c.y - a.y) / 6, 0.01);
    EXPECT_EQ(smooth[1].path.elements().size(), straight[1].path.elements().size());
    for (const graphics::PathElement& e : smooth[1].path.elements()) EXPECT_NE(e.kind, Kind::CurveTo);
}

TEST(ChartLines, ManyPointsDrawWhatThePixelsShow) {
    // 60,000 values (the model holds 65,535 a series) across a plot a few hundred points wide.
    std::vector<LineTestValues> series(1);
    std::vector<std::string> labels;
    for (int i = 0; i < 60000; ++i) {
        series[0].push_back(double((i * 7919) % 97));
        labels.push_back("C" + std::to_string(i));
    }
    series[0][30000] = 250;  // one spike, the highest value
    Ref<TessaryLineChart> chart = makeLineTestChart<TessaryLineChart>(labels, series);
    chart->m_bShowLegend = false;
    LineTestRun run = drawLineTestChart(chart.get());
    const std::vector<RecordedOperation> ops = run.operations();
    // Stroked in pieces of 64 segments, each going on from the last one's end.
    const std::vector<RecordedOperation> strokes = flatLineStrokes(ops);
    ASSERT_FALSE(strokes.empty());
    std::vector<graphics::PathElement> elements;
    for (size_t k = 0; k < strokes.size(); ++k) {
        const auto& piece = strokes[k].path.elements();
        EXPECT_LE(piece.size(), 65u);
        if (k > 0) EXPECT_EQ(piece.front().p[0].x, elements.back().p[0].x);
        elements.insert(elements.end(), piece.begin() + (k > 0 ? 1 : 0), piece.end());
    }
    const Rect area = chartAreaOf(run, chart.get());
    EXPECT_LE(elements.size(), 4 * size_t(area.size.width + 2));
    // The line still reaches the lowest value and the spike.
    float top = INFINITY, bottom = -INFINITY;
    for (const graphics::PathElement& e : elements) {
        top = std::min(top, 300 - e.p[0].y);
        bottom = std::max(bottom, 300 - e.p[0].y);
    }
    EXPECT_NEAR(top, area.origin.y + area.size.height * (1 - 250.0 / 300), 0.2);
    EXPECT_NEAR(bottom, area.origin.y + area.size.height, 0.2);
    // Markers and labels are thinned alike: far fewer than the values, labels apart.
    size_t diamonds = 0;
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Stroke && op.line.width == 3) ++diamonds;
    EXPECT_LE(diamonds, 4 * size_t(area.size.width + 2));
    std::vector<const RecordedOperation*> categoryLabels;
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Glyphs && utf::encodeUTF8(op.glyphs.text).rfind("C", 0) == 0)
            categoryLabels.push_back(&op);
    ASSERT_GT(categoryLabels.size(), 2u);
    EXPECT_LT(categoryLabels.size(), 100u);
    EXPECT_EQ(utf::encodeUTF8(categoryLabels[0]->glyphs.text), "C0");
}

TEST(ChartLines, DiamondLimits) {
    const float locations[2] = {0, 1};
    struct Case {
        float cy, h;
        bool drawn;
    } cases[] = {{500, 7, true}, {-1, 7, false}, {1000.5f, 7, false}, {NAN, 7, false}, {20, 0, false}, {0, 7, true}};
    for (const Case& c : cases) {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(1200);
        DrawDiamondMarker(context.get(), locations, graphics::Color::rgb(0.2, 0.4, 0.6), 50, c.cy, c.h);
        const auto& ops = graphics::RecordingOf(context.get())->operations;
        EXPECT_EQ(countOperations(ops, RecordedOperation::Kind::Gradient), c.drawn ? 1u : 0u) << c.cy;
        if (!c.drawn) continue;
        const RecordedOperation gradient = gradientsOf(ops)[0];
        EXPECT_FLOAT_EQ(gradient.start.y, c.cy - c.h);
        EXPECT_FLOAT_EQ(gradient.end.y, c.cy + c.h);
        EXPECT_NEAR(gradient.gradient.stops[0].color.blue, 0.9, 1e-6);
        EXPECT_EQ(countOperations(ops, RecordedOperation::Kind::Clip), 1u);
    }
}

TEST(ChartAreas, EdgeToEdgeAndOrder) {
    Ref<TessaryLineChart> chart =
        makeLineTestChart<TessaryLineChart>({"a", "b", "c", "d"}, {{1, 2, 3, 4}, {2, 2, 2, 2}, {3, 3, 3, 3}});
    chart->m_bArea = true;
    const std::vector<ChartPolygon> faces = lineTestRecords(chart.get());
    // Clustered: series 2 first, in the slot of series 0.
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces[0].color, chart->GetSeries(2)->m_color_);
    EXPECT_FLOAT_EQ(faces[0].corners[0].z, -0.25f + 0.5f / 3 / 4);
    const float xs[] = {faces[0].corners[0].x, faces[0].corners[1].x};
    EXPECT_FLOAT_EQ(xs[0], 0);
    EXPECT_FLOAT_EQ(xs[1], 1.0f / 3);
    EXPECT_TRUE(faces[0].hasGradient);
    // The base of a clustered area is the height of 0: the bottom edge of an axis from 0.
    EXPECT_FLOAT_EQ(faces[0].corners[2].y, 1);

    chart->m_bStacked = true;
    const std::vector<ChartPolygon> stacked = lineTestRecords(chart.get());
    EXPECT_EQ(stacked[0].color, chart->GetSeries(0)->m_color_);
    EXPECT_FLOAT_EQ(stacked[0].corners[0].z, -0.05f);
    // Series 1's bottom is series 0's top: 1 of an axis to 10 at category a.
    bool found = false;
    for (const ChartPolygon& face : stacked)
        if (face.color == chart->GetSeries(1)->m_color_ && face.corners[0].x == 0) {
            EXPECT_NEAR(face.corners[3].y, 0.9f, 1e-6);
            found = true;
            break;
        }
    EXPECT_TRUE(found);
}

TEST(ChartAreas, CrossingFacesTurn) {
    // One series of a clustered area chart on its base line (the height of 0, halfway up an axis
    // from -6 to 6): a value above then below it crosses the base.
    struct Case {
        const char* what;
        LineTestValues values;
        size_t faces;
        float frontStart, frontEnd;
    } cases[] = {
        // Front, back, both caps, then the top and bottom faces; the front starts at the base.
        {"down through the base", {5, -5}, 6, 0.5f, 0.5f},
        // Rising through it: one face along the edges.
        {"up through the base", {-5, 5}, 5, 1 - 1.0f / 12, 1.0f / 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TessaryLineChart> chart = makeLineTestChart<TessaryLineChart>({"a", "b"}, {c.values});
        chart->m_bArea = true;
        const std::vector<ChartPolygon> faces = lineTestRecords(chart.get());
        ASSERT_EQ(faces.size(), c.faces);
        EXPECT_NEAR(faces[0].corners[0].y, c.frontStart, 1e-6);
        EXPECT_NEAR(faces[0].corners[1].y, c.frontEnd, 1e-6);
    }
}

// --- scatter, stock, bubble ---------------------------------------------------------------------

std::vector<RecordedOperation> strokesOf(const std::vector<RecordedOperation>& ops, double width) {
    std::vector<RecordedOperation> result;
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Stroke && op.line.width == width) result.push_back(op);
    return result;
}

TEST(ChartScatter, SeriesZeroGivesXAndColours) {
    Ref<TessaryScatterChart> one = makeLineTestChart<TessaryScatterChart>({"2", "4"}, {{1, 2}});
    one->m_bLine = true;
    one->m_bShowLegend = false;
    EXPECT_TRUE(strokesOf(drawLineTestChart(one.get()).operations(), 3).empty());

    Ref<TessaryScatterChart> chart = makeLineTestChart<TessaryScatterChart>({"2", "4", "8"}, {{2, 4, 8}, {1, 5, 3}});
    chart->m_bLine = true;
    chart->GetSeries(0)->m_bMarkers = false;
    chart->m_bShowLegend = false;
    LineTestRun run = drawLineTestChart(chart.get());
    const std::vector<RecordedOperation> lines = strokesOf(run.operations(), 3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, CGColorFromRGBA(chart->GetSeries(0)->m_color_));
    // x from the labels on an axis to 9 (8 passes to 9); y over series 1's values only (series 0
    // holds the x values) on an axis to 6, both the grid's own scales.
    const Rect area = chartAreaOf(run, chart.get());
    const float X = std::trunc(area.origin.x), W = std::trunc(area.size.width);
    const float Y = std::trunc(area.origin.y), H = std::trunc(area.size.height);
    const std::vector<graphics::PathElement>& path = lines[0].path.elements();
    ASSERT_EQ(path.size(), 3u);
    const float expectedX[] = {2, 4, 8}, expectedY[] = {1, 5, 3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(path[i].p[0].x, X + W * expectedX[i] / 9, 0.01) << i;
        EXPECT_NEAR(300 - path[i].p[0].y, Y + H - H * expectedY[i] / 6, 0.01) << i;
    }
}

TEST(ChartScatter, ManyPointsDrawWhatThePixelsShow) {
    // 20,000 points x = 1, 2, ... back and forth between 0 and 96.
    std::vector<std::string> labels;
    std::vector<LineTestValues> series(2);
    for (int i = 0; i < 20000; ++i) {
        labels.push_back(std::to_string(i + 1));
        series[0].push_back(double(i + 1));
        series[1].push_back(double((i * 7919) % 97));
    }
    Ref<TessaryScatterChart> chart = makeLineTestChart<TessaryScatterChart>(labels, series);
    chart->m_bLine = true;
    chart->GetSeries(0)->m_bMarkers = false;
    chart->m_bShowLegend = false;
    LineTestRun run = drawLineTestChart(chart.get());
    const std::vector<RecordedOperation> pieces = strokesOf(run.operations(), 3);
    ASSERT_FALSE(pieces.empty());
    size_t elements = 0;
    float top = INFINITY, bottom = -INFINITY;
    for (const RecordedOperation& piece : pieces) {
        elements += piece.path.elements().size();
        for (const graphics::PathElement& e : piece.path.elements()) {
            top = std::min(top, e.p[0].y);
            bottom = std::max(bottom, e.p[0].y);
        }
    }
    const Rect area = chartAreaOf(run, chart.get());
    EXPECT_LE(elements, 4 * size_t(area.size.width + 2) + pieces.size());
    // Still from the lowest value (0) to the highest (96) of an axis to 100.
    const float H = std::trunc(area.size.height), Y = std::trunc(area.origin.y);
    EXPECT_NEAR(300 - top, Y + H, 0.01);
    EXPECT_NEAR(300 - bottom, Y + H - H * 96 / 100, 0.01);
}

TEST(ChartScatter, PositionsWithoutNumbersAndSmoothHandles) {
    Ref<TessaryScatterChart> chart =
        makeLineTestChart<TessaryScatterChart>({"a", "b", "c", "d"}, {{0, 0, 0, 0}, {1, 3, 1, 3}});
    chart->m_bLine = chart->m_bSmoothLine = true;
    chart->m_bShowLegend = false;
    chart->GetSeries(0)->m_bMarkers = false;
    LineTestRun run = drawLineTestChart(chart.get());
    const std::vector<RecordedOperation> segments = strokesOf(run.operations(), 3);
    ASSERT_EQ(segments.size(), 3u);  // one path per segment
    const Rect area = chartAreaOf(run, chart.get());
    const float X = std::trunc(area.origin.x), W = std::trunc(area.size.width);
    // Positions 1 to 4 (no numeric labels) on an axis to 4.5 in steps of 0.5.
    EXPECT_NEAR(segments[0].path.elements()[0].p[0].x, X + W * 1 / 4.5, 0.01);
    // The second segment leaves P(1) along the mean angle of its steps (a peak: level), 40 long.
    const auto& curve = segments[1].path.elements()[1];
    ASSERT_EQ(curve.kind, graphics::PathElement::Kind::CurveTo);
    const Point from = segments[1].path.elements()[0].p[0];
    EXPECT_NEAR(std::hypot(curve.p[0].x - from.x, curve.p[0].y - from.y), 40, 0.01);
    EXPECT_NEAR(curve.p[0].y, from.y, 0.01);
}

TEST(ChartStock, LinesAndBoxes) {
    // Open, high, low, close; category b's close is missing.
    const std::vector<LineTestValues> data = {{10, 20}, {30, 40}, {5, 15}, {25, std::nullopt}};
    for (size_t count : {3u, 4u}) {
        SCOPED_TRACE(count);
        Ref<TessaryStockChart> chart = makeLineTestChart<TessaryStockChart>(
            {"a", "b"}, std::vector<LineTestValues>(data.begin(), data.begin() + std::ptrdiff_t(count)));
        chart->m_bShowLegend = false;
        LineTestRun run = drawLineTestChart(chart.get());
        const std::vector<RecordedOperation> ops = run.operations();
        const std::vector<RecordedOperation> lines = strokesOf(ops, 1);
        std::vector<RecordedOperation> black, grey;
        for (const RecordedOperation& op : lines)
            (op.color == graphics::Color::blackColor() ? black : grey).push_back(op);
        EXPECT_EQ(black.size(), 2u);
        EXPECT_EQ(grey.size(), count == 4 ? 1u : 0u);
        if (count == 3) continue;
        const Rect area = chartAreaOf(run, chart.get());
        const float catW = std::trunc(area.size.width) / 2;
        const auto& box = grey[0].path.elements();
        EXPECT_NEAR(box[2].p[0].x - box[1].p[0].x, catW / 4, 0.01);
        EXPECT_NEAR(box[0].p[0].x, std::trunc(area.origin.x) + 3 * catW / 8, 0.01);
        // An up box, from grey 0.9 at the open edge to white at the close edge.
        const std::vector<RecordedOperation> boxes = gradientsOf(ops);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_DOUBLE_EQ(boxes[0].gradient.stops[0].color.red, 0.9);
        EXPECT_DOUBLE_EQ(boxes[0].gradient.stops[1].color.red, 1);
    }
}

TEST(ChartBubble, SizesAndRanges) {
    struct Case {
        const char* what;
        std::vector<LineTestValues> series;
        size_t bubbles;
    } cases[] = {
        {"y and sizes", {{2, 4}, {1, 2}}, 2},
        {"three series at one size", {{2, 4}, {1, 2}, {3, 3}}, 6},
        {"sizes all 0", {{2, 4}, {0, 0}}, 0},
        {"one series", {{2, 4}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TessaryBubbleChart> chart = makeLineTestChart<TessaryBubbleChart>({"1", "3"}, c.series);
        chart->m_bShowLegend = false;
        LineTestRun run = drawLineTestChart(chart.get());
        const std::vector<RecordedOperation> discs = gradientsOf(run.operations());
        ASSERT_EQ(discs.size(), c.bubbles);
        if (c.series.size() != 2 || c.bubbles == 0) continue;
        // The largest size gets a quarter of the plot's smaller side across, the others their
        // share of its area; each sits at its x on the grid's axis (0 to 3.5 for x up to 3).
        const Rect area = chartAreaOf(run, chart.get());
        const float d = std::min(std::trunc(area.size.width), std::trunc(area.size.height)) / 4;
        EXPECT_NEAR(discs[1].end.y - discs[1].start.y, d, 0.01);
        EXPECT_NEAR(discs[0].end.y - discs[0].start.y, d * std::sqrt(0.5f), 0.01);
    }
}

}  // namespace
}  // namespace tsr
