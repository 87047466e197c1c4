// Pie, doughnut, surface and radar charts, checked on a recording context and on the polygon
// buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/RecordingContext.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using RoundTestValues = std::vector<std::optional<double>>;
constexpr double kRoundTestHeight = 300;

template <class Kind>
Ref<Kind> makeRoundTestChart(const std::vector<RoundTestValues>& series, std::vector<std::string> labels = {}) {
    Ref<Kind> chart = make<Kind>(nullptr);
    for (size_t s = 0; s < series.size(); ++s) {
        TessaryDataSeries* entry = chart->GetOrCreateDataSeries(uint32_t(s));
        entry->m_color_ = 0x20406000u + uint32_t(s + 1) * 0x30000000u + 0xFF;
        entry->m_bMarkers = false;
        for (size_t c = 0; c < series[s].size(); ++c) {
            if (!series[s][c]) continue;
            TessaryDataValue* value = entry->GetOrCreateDataValue(uint32_t(c));
            value->m_dYValue = *series[s][c];
            TessaryDataCategory* category = chart->GetOrCreateDataCategory(uint32_t(c));
            category->m_color_ = 0x10000000u * uint32_t(c + 1) + 0x00804000u + 0xFF;
            if (c < labels.size()) category->SetLabel(String::createFromUTF8(labels[c]).get());
            value->m_pCategory = category;
        }
    }
    chart->SetExtent_(0, 0, 400, 300);
    chart->m_bShowLegend = false;
    return chart;
}

struct RoundTestRun {
    Ref<ChartFrameView> view;
    Ref<graphics::Context> context;
    std::vector<RecordedOperation> operations() const { return graphics::RecordingOf(context.get())->operations; }
};

RoundTestRun roundTestView(TessaryChartBase* chart) {
    RoundTestRun run{make<ChartFrameView>(Rect{{0, 0}, {400, 300}}),
                     graphics::CreateRecordingContext(kRoundTestHeight)};
    run.view->SetQuilletObjectBase(chart);
    return run;
}

RoundTestRun drawRoundTestChart(TessaryChartBase* chart) {
    RoundTestRun run = roundTestView(chart);
    graphics::PushContext(run.context.get());
    run.view->drawRect({{0, 0}, {400, 300}});
    graphics::PopContext();
    return run;
}

// The records a kind appends: drawn with no context, draw3D orders them and empties the count,
// so the count is read back from the order.
template <class Draw>
std::vector<ChartPolygon> roundTestRecords(TessaryChartBase* chart, Draw draw) {
    RoundTestRun run = roundTestView(chart);
    run.view->time = 1;
    draw(*run.view);
    // Records start at entry 1 of a buffer that stays empty when nothing was drawn.
    if (run.view->pPolygonsOrder.empty()) return {};
    return std::vector<ChartPolygon>(run.view->Polygons.begin() + 1,
                                     run.view->Polygons.begin() + 1 + std::ptrdiff_t(run.view->pPolygonsOrder.size()));
}

std::vector<RecordedOperation> opsOfKind(const std::vector<RecordedOperation>& ops, RecordedOperation::Kind kind) {
    std::vector<RecordedOperation> result;
    for (const RecordedOperation& op : ops)
        if (op.kind == kind) result.push_back(op);
    return result;
}

// A path's points that lie on it (ends of lines and curves), in the view's coordinates.
std::vector<Point> onPathPoints(const graphics::Path& path) {
    std::vector<Point> points;
    for (const graphics::PathElement& e : path.elements()) {
        Point p;
        if (e.kind == graphics::PathElement::Kind::MoveTo || e.kind == graphics::PathElement::Kind::LineTo) p = e.p[0];
        else if (e.kind == graphics::PathElement::Kind::CurveTo) p = e.p[2];
        else continue;
        points.push_back({p.x, float(kRoundTestHeight - p.y)});
    }
    return points;
}

double distanceOf(Point a, Point b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Degrees clockwise on screen from 3 o'clock, in (-180, 180].
double screenAngle(Point from, Point to) {
    return std::atan2(double(to.y) - from.y, double(to.x) - from.x) * 180 / std::numbers::pi;
}

// --- pies ---------------------------------------------------------------------------------------

struct PieGeometry {
    float cx, cy, R;
};

// The centre and radius the looks take from the chart area.
PieGeometry expectedPie(ChartFrameView& view, TessaryChartBase* chart, float fraction, float heightShare) {
    const Rect area = view.GetChartArea(nullptr, chart);
    return {std::trunc(area.origin.x + area.size.width / 2), std::trunc(area.origin.y + heightShare * area.size.height),
            std::trunc(fraction * std::min(area.size.width, area.size.height))};
}

TEST(ChartPie, RadiusAndCentrePerLook) {
    struct Case {
        const char* what;
        bool titled, exploded;
        float fraction, heightShare, shrink;
    } cases[] = {
        {"plain", false, false, 0.45f, 0.5f, 1},
        {"titled", true, false, 0.4f, 0.55f, 1},
        {"exploded", false, true, 0.45f, 0.5f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A single value: one full disc from 12 o'clock round to 12 o'clock.
        Ref<TessaryPieChart> pie = makeRoundTestChart<TessaryPieChart>({{7}});
        pie->m_bExploded = c.exploded;
        if (c.titled) pie->m_psTitle = String::createFromUTF8("Title");
        RoundTestRun run = drawRoundTestChart(pie.get());
        PieGeometry g = expectedPie(*run.view, pie.get(), c.fraction, c.heightShare);
        g.R = std::trunc(g.R * c.shrink);
        const std::vector<RecordedOperation> clips = opsOfKind(run.operations(), RecordedOperation::Kind::Clip);
        ASSERT_EQ(clips.size(), 1u);
        const std::vector<Point> points = onPathPoints(clips[0].path);
        ASSERT_GE(points.size(), 6u);
        // An exploded slice of the whole pie is pushed out along 6 o'clock, its middle.
        const float d = c.exploded ? 0.3f * g.R : 0;
        EXPECT_NEAR(points[0].x, g.cx, 1e-3);
        EXPECT_NEAR(points[0].y, g.cy + d, 1e-3);
        for (size_t k = 1; k < points.size(); ++k) EXPECT_NEAR(distanceOf(points[0], points[k]), g.R, 1e-3);
        EXPECT_NEAR(screenAngle(points[0], points[1]), -90, 1e-3);
        EXPECT_NEAR(screenAngle(points[0], points.back()), -90, 1e-3);
        // Lighter at the top: from the slice colour plus 0.3 above to minus 0.05 below.
        const std::vector<RecordedOperation> gradients = opsOfKind(run.operations(), RecordedOperation::Kind::Gradient);
        ASSERT_EQ(gradients.size(), 1u);
        EXPECT_NEAR(gradients[0].start.y, g.cy - g.R - d, 1e-3);
        EXPECT_NEAR(gradients[0].end.y, g.cy + g.R + d, 1e-3);
        const graphics::Color colour = CGColorFromRGBA(pie->GetCategory(0)->m_color_);
        EXPECT_NEAR(gradients[0].gradient.stops[0].color.green, colour.green + 0.3, 1e-6);
        EXPECT_NEAR(gradients[0].gradient.stops[1].color.green, colour.green - 0.05, 1e-6);
    }
}

TEST(ChartPie, SlicesTurnClockwiseAndSkipZeroAndNotANumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Ref<TessaryPieChart> pie = makeRoundTestChart<TessaryPieChart>({{1, 0, nan, -3}});
    pie->GetCategory(2)->m_color_ = 0;
    RoundTestRun run = drawRoundTestChart(pie.get());
    const std::vector<RecordedOperation> clips = opsOfKind(run.operations(), RecordedOperation::Kind::Clip);
    ASSERT_EQ(clips.size(), 2u);
    // The first quarter from 12 to 3 o'clock; the magnitude of -3 takes the other three.
    const std::vector<Point> first = onPathPoints(clips[0].path), second = onPathPoints(clips[1].path);
    EXPECT_NEAR(screenAngle(first[0], first[1]), -90, 1e-3);
    EXPECT_NEAR(screenAngle(first[0], first.back()), 0, 1e-3);
    EXPECT_NEAR(screenAngle(second[0], second[1]), 0, 1e-3);
    EXPECT_NEAR(screenAngle(second[0], second[2]), 90, 1e-3);  // through 6 o'clock: clockwise
    EXPECT_NEAR(screenAngle(second[0], second.back()), -90, 1e-3);
    const std::vector<RecordedOperation> gradients = opsOfKind(run.operations(), RecordedOperation::Kind::Gradient);
    ASSERT_EQ(gradients.size(), 2u);
    EXPECT_NEAR(gradients[1].gradient.stops[1].color.red, CGColorFromRGBA(pie->GetCategory(3)->m_color_).red - 0.05,
                1e-6);
}

TEST(ChartPie, TotalsThatGiveNoShares) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<RoundTestValues> cases[] = {{{0, 0, 0}}, {{1, inf, 2}}, {{3e38, 3e38}}, {}, {{}}};
    for (const std::vector<RoundTestValues>& series : cases) {
        for (bool threeD : {false, true}) {
            SCOPED_TRACE(::testing::Message() << series.size() << (threeD ? " 3-D" : " flat"));
            Ref<TessaryPieChart> pie = makeRoundTestChart<TessaryPieChart>(series);
            pie->m_b3D = threeD;
            const std::vector<RecordedOperation> ops = drawRoundTestChart(pie.get()).operations();
            EXPECT_TRUE(opsOfKind(ops, RecordedOperation::Kind::Gradient).empty());
            EXPECT_TRUE(opsOfKind(ops, RecordedOperation::Kind::Fill).empty());
            pie->m_bExploded = true;
            EXPECT_TRUE(roundTestRecords(pie.get(), [&](ChartFrameView& v) {
                            v.drawPieChart(nullptr, {}, pie.get());
                        }).empty());
        }
    }
}

TEST(ChartPie, DoughnutRingsFirstSeriesInnermost) {
    Ref<TessaryPieChart> pie = makeRoundTestChart<TessaryPieChart>({{1, 1}, {2, 2}, {3, 3}});
    pie->m_bDoughnut = true;
    RoundTestRun run = drawRoundTestChart(pie.get());
    const PieGeometry g = expectedPie(*run.view, pie.get(), 0.45f, 0.5f);
    const std::vector<RecordedOperation> clips = opsOfKind(run.operations(), RecordedOperation::Kind::Clip);
    ASSERT_EQ(clips.size(), 6u);
    const double edges[] = {0.5, 2.0 / 3, 5.0 / 3 / 2, 1};
    for (size_t k = 0; k < clips.size(); ++k) {
        const std::vector<Point> points = onPathPoints(clips[k].path);
        double inner = 1e9, outer = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            inner = std::min(inner, distanceOf(points[0], points[i]));
            outer = std::max(outer, distanceOf(points[0], points[i]));
        }
        const size_t ring = k / 2;
        EXPECT_NEAR(inner, edges[ring] * g.R, 1e-2) << k;
        EXPECT_NEAR(outer, edges[ring + 1] * g.R, 1e-2) << k;
    }
    // Exploded, only the outer ring moves.
    pie->m_bExploded = true;
    RoundTestRun exploded = drawRoundTestChart(pie.get());
    const std::vector<RecordedOperation> moved = opsOfKind(exploded.operations(), RecordedOperation::Kind::Clip);
    ASSERT_EQ(moved.size(), 6u);
    const float R = std::trunc(g.R * 0.8f);
    EXPECT_NEAR(onPathPoints(moved[0].path)[0].x, g.cx, 1e-3);
    EXPECT_NEAR(onPathPoints(moved[4].path)[0].x, g.cx + 0.3f * R, 1e-3);  // middle at 3 o'clock
    EXPECT_NEAR(onPathPoints(moved[5].path)[0].x, g.cx - 0.3f * R, 1e-3);  // middle at 9 o'clock
}

TEST(ChartPie, TiltedPieShowsTheFrontOfItsWallDarkeningToTheRight) {
    Ref<TessaryPieChart> pie = makeRoundTestChart<TessaryPieChart>({{1, 3}});
    pie->m_b3D = true;
    RoundTestRun run = drawRoundTestChart(pie.get());
    const Rect area = run.view->GetChartArea(nullptr, pie.get());
    const float R = std::trunc(0.45f * std::min(area.size.width, 1.5f * area.size.height));
    const float cx = std::trunc(area.origin.x + area.size.width / 2);
    const std::vector<RecordedOperation> gradients = opsOfKind(run.operations(), RecordedOperation::Kind::Gradient);
    // The second slice (from 3 o'clock) passes 9 o'clock: its wall stops there. Two wall pieces,
    // the overlay, then the two top faces.
    ASSERT_EQ(gradients.size(), 5u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(gradients[size_t(k)].start.x, cx - R, 1e-3);
        EXPECT_NEAR(gradients[size_t(k)].end.x, cx + R, 1e-3);
    }
    const std::vector<Point> lastWall =
        onPathPoints(opsOfKind(run.operations(), RecordedOperation::Kind::Clip)[1].path);
    double leftmost = 1e9;
    for (const Point& p : lastWall) leftmost = std::min(leftmost, double(p.x));
    EXPECT_NEAR(leftmost, cx - R, 1e-2);
    const RecordedOperation& overlay = gradients[2];
    EXPECT_EQ(overlay.gradient.stops[0].color.alpha, 0);
    EXPECT_EQ(overlay.gradient.stops[1].color.alpha, 0.5);
    EXPECT_LT(overlay.start.x, overlay.end.x);
    // Squashed to half height about the centre line.
    EXPECT_NEAR(gradients[3].ctm.d, -0.5, 1e-9);
    // More than half the pie in its first slice: the whole front band is filled in its colour first.
    Ref<TessaryPieChart> large = makeRoundTestChart<TessaryPieChart>({{3, 1}});
    large->m_b3D = true;
    const std::vector<RecordedOperation> fills =
        opsOfKind(drawRoundTestChart(large.get()).operations(), RecordedOperation::Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(RGBAFromCGColor(fills[0].color), large->GetCategory(0)->m_color_);
}

TEST(ChartPie, TiltedDoughnutHasItsInnerWallAtTheBack) {
    Ref<TessaryPieChart> pie = makeRoundTestChart<TessaryPieChart>({{1, 1, 2}});
    pie->m_b3D = pie->m_bDoughnut = true;
    RoundTestRun run = drawRoundTestChart(pie.get());
    const std::vector<RecordedOperation> gradients = opsOfKind(run.operations(), RecordedOperation::Kind::Gradient);
    // Outer wall: the three slices (the third stops at 9 o'clock), the overlay; inner wall from the
    // slice crossing 9 o'clock (the third) round to 3 o'clock: the third, the first, the second
    // (which starts at 3 o'clock, so its piece is empty), the overlay; one top face per slice.
    ASSERT_EQ(gradients.size(), 3u + 1 + 3 + 1 + 3);
    const RecordedOperation& innerFirst = gradients[4];
    EXPECT_GT(innerFirst.start.x, innerFirst.end.x);  // lighter on the right
    EXPECT_NEAR(innerFirst.gradient.stops[0].color.red, CGColorFromRGBA(pie->GetCategory(2)->m_color_).red + 0.3, 1e-6);
    EXPECT_NEAR(gradients[5].gradient.stops[0].color.red, CGColorFromRGBA(pie->GetCategory(0)->m_color_).red + 0.3,
                1e-6);
    EXPECT_EQ(gradients[7].gradient.stops[1].color.alpha, 0.5);
    EXPECT_GT(gradients[7].start.x, gradients[7].end.x);  // darkening toward the left
}

TEST(ChartPie, ExplodedCakeSegments) {
    struct Case {
        const char* what;
        RoundTestValues values;
        size_t records;
    } cases[] = {
        // Two sides and 129 segments of four records for a whole turn.
        {"whole", {5}, 2 + 129 * 4},
        // 4 degrees round to one segment of 130: only the sides; 356 degrees to 129.
        {"four degrees", {4, 356}, 2 + 2 + 128 * 4},
        // 180 degrees: 65 segments, 64 pieces each.
        {"halves with a zero between", {1, 0, 1}, 2 * (2 + 64 * 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TessaryPieChart> pie = makeRoundTestChart<TessaryPieChart>({c.values});
        pie->m_b3D = pie->m_bExploded = true;
        const std::vector<ChartPolygon> records =
            roundTestRecords(pie.get(), [&](ChartFrameView& v) { v.drawPieChart(nullptr, {}, pie.get()); });
        EXPECT_EQ(records.size(), c.records);
    }
    Ref<TessaryPieChart> pie = makeRoundTestChart<TessaryPieChart>({{1, 1}});
    pie->m_b3D = pie->m_bExploded = true;
    const std::vector<ChartPolygon> records =
        roundTestRecords(pie.get(), [&](ChartFrameView& v) { v.drawPieChart(nullptr, {}, pie.get()); });
    ASSERT_EQ(records.size(), 2 * (2 + 64 * 4u));
    // The first slice's middle is at 3 o'clock: its centre moves 0.1 along +x.
    EXPECT_FLOAT_EQ(records[0].corners[0].x, 0.6f);
    EXPECT_FLOAT_EQ(records[0].corners[0].y, 0.425f);
    EXPECT_FLOAT_EQ(records[0].corners[3].y, 0.575f);
    // Start side at 12 o'clock: the rim 0.5 toward -z.
    EXPECT_NEAR(records[0].corners[1].z, 0.5f - 0.5f, 1e-6);
    const ChartPolygon& top = records[1];
    const ChartPolygon& rim = records[2];
    const ChartPolygon& shadow = records[4];
    EXPECT_TRUE(top.hasGradient);
    EXPECT_FLOAT_EQ(top.gradientEnd.z, 1);
    EXPECT_TRUE(rim.hasGradient);
    EXPECT_FLOAT_EQ(rim.gradientEnd.x, 1);
    EXPECT_FALSE(records[3].hasGradient);
    EXPECT_TRUE(shadow.isShadow);
    EXPECT_EQ(shadow.shadowSize, 10);
    EXPECT_EQ(records[0].color, pie->GetCategory(0)->m_color_);
}

// --- surfaces -----------------------------------------------------------------------------------

std::vector<ChartPolygon> surfacePieces(Point3D a, Point3D b, Point3D c, float top, float bottom, bool wire = false,
                                        int32_t nS = 3, int32_t nCat = 3) {
    Ref<ChartFrameView> view = make<ChartFrameView>(Rect{{0, 0}, {400, 300}});
    view->drawTriangleForSurface(a, b, c, top, bottom, 0x11223344, wire, nS, nCat);
    if (view->polygonsCount == 0) return {};  // the buffer is empty, not one unused entry long
    return std::vector<ChartPolygon>(view->Polygons.begin() + 1, view->Polygons.begin() + 1 + view->polygonsCount);
}

void expectCorner(Point3D p, Point3D q) {
    EXPECT_NEAR(p.x, q.x, 1e-6);
    EXPECT_NEAR(p.y, q.y, 1e-6);
    EXPECT_NEAR(p.z, q.z, 1e-6);
}

TEST(ChartSurface, BandPiecesOfOneTriangle) {
    // The lowest corner below band 0 (0.8 to 1), the others in it: a quadrilateral in decreasing angle.
    std::vector<ChartPolygon> pieces = surfacePieces({0, 0.5f, 0}, {0.5f, 0.9f, 0}, {0, 1.0f, 0.5f}, 1.0f, 0.8f);
    ASSERT_EQ(pieces.size(), 1u);
    expectCorner(pieces[0].corners[0], {0.5f, 0.9f, 0});
    expectCorner(pieces[0].corners[1], {0.375f, 0.8f, 0});
    expectCorner(pieces[0].corners[2], {0, 0.8f, 0.3f});
    expectCorner(pieces[0].corners[3], {0, 1.0f, 0.5f});
    EXPECT_TRUE(pieces[0].isPolygon);

    // Wholly inside: the triangle itself.
    pieces = surfacePieces({0, 0.85f, 0}, {1, 0.9f, 0}, {0, 0.95f, 1}, 1.0f, 0.8f);
    ASSERT_GE(pieces.size(), 1u);
    EXPECT_LE(pieces.size(), 2u);
    for (const Point3D& corner : pieces[0].corners)
        EXPECT_TRUE(corner.y == 0.85f || corner.y == 0.9f || corner.y == 0.95f);

    // Lowest below, highest above, middle inside: five corners as a quadrilateral and a triangle.
    pieces = surfacePieces({0, 0.1f, 0}, {1, 0.5f, 0}, {0, 0.9f, 1}, 0.6f, 0.4f);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].corners[2].x, pieces[0].corners[0].x);
    EXPECT_EQ(pieces[1].corners[0].y, pieces[0].corners[3].y);
    for (const ChartPolygon& p : pieces)
        for (const Point3D& corner : p.corners) EXPECT_TRUE(corner.y >= 0.4f - 1e-6 && corner.y <= 0.6f + 1e-6);

    // Touching a band edge from below or above: nothing for that band; missing it: nothing.
    EXPECT_TRUE(surfacePieces({0, 0.8f, 0}, {1, 0.7f, 0}, {0, 0.6f, 1}, 1.0f, 0.8f).empty());
    EXPECT_TRUE(surfacePieces({0, 0.6f, 0}, {1, 0.7f, 0}, {0, 0.6f, 1}, 1.0f, 0.8f).empty());
    EXPECT_TRUE(surfacePieces({0, 0.1f, 0}, {1, 0.2f, 0}, {0, 0.3f, 1}, 1.0f, 0.8f).empty());
}

TEST(ChartSurface, LevelTrianglesOnBandEdges) {
    const float tops[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    const auto bandsHolding = [&](float height) {
        std::vector<int> bands;
        for (int k = 0; k < 5; ++k)
            if (!surfacePieces({0, height, 0}, {1, height, 0}, {0, height, 1}, tops[k], tops[k] - 0.2f).empty())
                bands.push_back(k);
        return bands;
    };
    EXPECT_EQ(bandsHolding(0.9f), std::vector<int>{0});
    EXPECT_EQ(bandsHolding(0.8f), (std::vector<int>{0, 1}));
    // Level pieces turn like the clipped ones: the same normal sign along y.
    const std::vector<ChartPolygon> level = surfacePieces({0, 0.9f, 0}, {1, 0.9f, 0}, {0, 0.9f, 1}, 1.0f, 0.8f);
    const std::vector<ChartPolygon> clipped = surfacePieces({0, 0.85f, 0}, {1, 0.9f, 0}, {0, 0.95f, 1}, 1.0f, 0.8f);
    ASSERT_EQ(level.size(), 1u);
    ASSERT_FALSE(clipped.empty());
    const auto normalY = [](const ChartPolygon& p) {
        const Point3D* c = p.corners;
        return (c[1].z - c[0].z) * (c[2].x - c[0].x) - (c[1].x - c[0].x) * (c[2].z - c[0].z);
    };
    EXPECT_GT(normalY(level[0]) * normalY(clipped[0]), 0);
    // Wireframe: the three sides, no slope test.
    EXPECT_EQ(surfacePieces({0, 0.9f, 0}, {1, 0.9f, 0}, {0, 0.9f, 1}, 1.0f, 0.8f, true).size(), 3u);
}

TEST(ChartSurface, WireframeLeavesTheCellDiagonalsOut) {
    // Inside band 0, the points repeat as H, H, M, L, L: two zero-length edges, which are kept,
    // and three sides, of which the one along a cell diagonal (q = 1) is left out.
    struct Case {
        float slope;
        size_t lines;
    } cases[] = {{0.9995f, 4}, {-0.9995f, 4}, {0.998f, 5}, {1.5f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slope);
        const std::vector<ChartPolygon> lines =
            surfacePieces({0, 0.85f, 0}, {1, 0.9f, c.slope}, {1, 0.95f, 0}, 1.0f, 0.8f, true, 3, 3);
        EXPECT_EQ(lines.size(), c.lines);
        for (const ChartPolygon& line : lines) EXPECT_FALSE(line.isPolygon);
    }
}

TEST(ChartSurface, CellSplitAlongTheDiagonalOfTheLargerSum) {
    struct Case {
        const char* what;
        RoundTestValues a, b;
        bool alongFirst;  // A[c] to B[c+1]
    } cases[] = {
        {"1 + 2 against 4 + 3", {1, 4}, {3, 2}, false},
        {"equal sums", {1, 3}, {2, 4}, true},
        {"4 + 3 against 1 + 2", {4, 1}, {2, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TessarySurfaceChart> surface = makeRoundTestChart<TessarySurfaceChart>({c.a, c.b});
        const std::vector<ChartPolygon> records =
            roundTestRecords(surface.get(), [&](ChartFrameView& v) { v.drawSurfaceChart(nullptr, {}, surface.get()); });
        ASSERT_FALSE(records.empty());
        for (const ChartPolygon& record : records) {
            bool low = true, high = true;
            for (const Point3D& p : record.corners) {
                const float side = c.alongFirst ? p.z - p.x : p.x + p.z - 1;
                low = low && side <= 1e-6f;
                high = high && side >= -1e-6f;
            }
            EXPECT_TRUE(low || high);
        }
    }
}

TEST(ChartSurface, HeightsRunOneBelowTheAxisBounds) {
    struct Case {
        double value;
    } cases[] = {{5}, {-7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A level cell, with a lower one so that the axis has room.
        Ref<TessarySurfaceChart> surface =
            makeRoundTestChart<TessarySurfaceChart>({{c.value, c.value, c.value / 2}, {c.value, c.value, c.value / 2}});
        const int32_t minY = ChartFrameView::GetMinYValueShownInGrid(surface.get());
        const int32_t maxY = ChartFrameView::GetMaxYValueShownInGrid(surface.get());
        const double minS = minY == 0 ? 0 : minY - 1.0, maxS = maxY - 1.0;
        const float expected = float(1 - (c.value - minS) / (maxS - minS));
        const std::vector<ChartPolygon> records =
            roundTestRecords(surface.get(), [&](ChartFrameView& v) { v.drawSurfaceChart(nullptr, {}, surface.get()); });
        size_t level = 0;
        for (const ChartPolygon& r : records)
            if (r.isPolygon && r.corners[0].x <= 0.5f && r.corners[1].x <= 0.5f && r.corners[2].x <= 0.5f) {
                EXPECT_FLOAT_EQ(r.corners[0].y, expected);
                ++level;
            }
        EXPECT_EQ(level, 2u);
    }
}

TEST(ChartSurface, CellsWithoutTheirValuesAndDegenerateCharts) {
    // A value of B missing: both cells beside it are skipped, the first cell stays.
    Ref<TessarySurfaceChart> surface = makeRoundTestChart<TessarySurfaceChart>({{1, 2, 3, 4}, {2, 3, std::nullopt, 5}});
    const std::vector<ChartPolygon> records =
        roundTestRecords(surface.get(), [&](ChartFrameView& v) { v.drawSurfaceChart(nullptr, {}, surface.get()); });
    ASSERT_FALSE(records.empty());
    for (const ChartPolygon& r : records)
        for (const Point3D& p : r.corners) EXPECT_LE(p.x, 1.0f / 3 + 1e-6f);
    // One series: no cells, only the grid.
    Ref<TessarySurfaceChart> single = makeRoundTestChart<TessarySurfaceChart>({{1, 2, 3}});
    EXPECT_TRUE(roundTestRecords(single.get(), [&](ChartFrameView& v) {
                    v.drawSurfaceChart(nullptr, {}, single.get());
                }).empty());
}

TEST(ChartSurface, FlatChartShowsLevelAndSlopedCells) {
    // A plateau beside a slope: the flat camera drops faces turned toward the eye, and the level
    // triangles take the clipped pieces' turn, so both are filled.
    Ref<TessarySurfaceChart> surface = makeRoundTestChart<TessarySurfaceChart>({{4, 4, 9}, {4, 4, 1}});
    const std::vector<RecordedOperation> fills =
        opsOfKind(drawRoundTestChart(surface.get()).operations(), RecordedOperation::Kind::Fill);
    const std::vector<ChartPolygon> records =
        roundTestRecords(surface.get(), [&](ChartFrameView& v) { v.drawSurfaceChart(nullptr, {}, surface.get()); });
    EXPECT_EQ(fills.size(), records.size());
    // 3-D surfaces go through the same buffer; wireframes draw lines only.
    surface->m_bWireframe = true;
    for (const ChartPolygon& r :
         roundTestRecords(surface.get(), [&](ChartFrameView& v) { v.drawSurfaceChart(nullptr, {}, surface.get()); }))
        EXPECT_FALSE(r.isPolygon);
}

// --- radar charts -------------------------------------------------------------------------------

struct RadarFrame {
    Point centre;
    double radius;
};

// The spokes, stroked last in 0.7 grey: their common start is the centre, their length the outer
// radius; the last one is vertical.
std::optional<RadarFrame> radarSpokes(const std::vector<RecordedOperation>& ops, size_t spokes) {
    const std::vector<RecordedOperation> strokes = opsOfKind(ops, RecordedOperation::Kind::Stroke);
    if (strokes.empty()) return std::nullopt;
    const std::vector<Point> points = onPathPoints(strokes.back().path);
    if (points.size() != 2 * spokes) return std::nullopt;
    EXPECT_NEAR(points.back().x, points[0].x, 1e-3);
    EXPECT_LT(points.back().y, points[0].y);
    return RadarFrame{points[0], distanceOf(points[0], points[1])};
}

TEST(ChartRadar, VerticesOnTheirSpokes) {
    // Series 1 is full, so there are four categories; series 0 misses the one at 3 o'clock.
    Ref<TessaryRadarChart> radar =
        makeRoundTestChart<TessaryRadarChart>({{10, std::nullopt, 30, 40}, {20, 20, 20, 20}}, {"a", "b", "c", "d"});
    RoundTestRun run = drawRoundTestChart(radar.get());
    const std::vector<RecordedOperation> ops = run.operations();
    const std::optional<RadarFrame> frame = radarSpokes(ops, 4);
    ASSERT_TRUE(frame);
    const int32_t minY = ChartFrameView::GetMinYValueShownInGrid(radar.get());
    const int32_t maxY = ChartFrameView::GetMaxYValueShownInGrid(radar.get());
    const std::vector<RecordedOperation> strokes = opsOfKind(ops, RecordedOperation::Kind::Stroke);
    const RecordedOperation* series0 = nullptr;
    // The series' outline comes before its markers.
    for (const RecordedOperation& op : strokes)
        if (!series0 && RGBAFromCGColor(op.color) == radar->GetSeries(0)->m_color_) series0 = &op;
    ASSERT_NE(series0, nullptr);
    EXPECT_FLOAT_EQ(float(series0->line.width), 3);
    const std::vector<Point> vertices = onPathPoints(series0->path);
    ASSERT_EQ(vertices.size(), 3u);
    const double expectedAngles[] = {-90, 90, 180};
    const double values[] = {10, 30, 40};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(distanceOf(frame->centre, vertices[k]), frame->radius * (values[k] - minY) / (maxY - minY), 1e-2);
        EXPECT_NEAR(std::fabs(screenAngle(frame->centre, vertices[k])), std::fabs(expectedAngles[k]), 1e-3);
    }
}

TEST(ChartRadar, FilledSeriesAndMarkersFollowTheFirstSeries) {
    Ref<TessaryRadarChart> radar = makeRoundTestChart<TessaryRadarChart>({{1, 2, 3}, {3, 2, 1}}, {"a", "b", "c"});
    radar->m_bFilled = true;
    std::vector<RecordedOperation> ops = drawRoundTestChart(radar.get()).operations();
    std::vector<RecordedOperation> gradients = opsOfKind(ops, RecordedOperation::Kind::Gradient);
    ASSERT_EQ(gradients.size(), 2u);
    // No outline: the only strokes are the grid's and the spokes.
    for (const RecordedOperation& op : opsOfKind(ops, RecordedOperation::Kind::Stroke))
        EXPECT_NE(RGBAFromCGColor(op.color), radar->GetSeries(0)->m_color_);
    EXPECT_LT(gradients[0].start.y, gradients[0].end.y);

    radar->GetSeries(0)->m_bMarkers = true;
    gradients = opsOfKind(drawRoundTestChart(radar.get()).operations(), RecordedOperation::Kind::Gradient);
    EXPECT_EQ(gradients.size(), 2u + 6);  // a diamond at every value of both series
    radar->GetSeries(0)->m_bMarkers = false;
    radar->GetSeries(1)->m_bMarkers = true;
    gradients = opsOfKind(drawRoundTestChart(radar.get()).operations(), RecordedOperation::Kind::Gradient);
    EXPECT_EQ(gradients.size(), 2u);
}

// A placed radar's fill shades from the polygon's top to its foot: the same series drawn as an
// outline gives the polygon, the filled drawing the gradient's ends.
TEST(ChartRadar, PlacedFillShadesAcrossItsPolygon) {
    Ref<TessaryRadarChart> radar =
        makeRoundTestChart<TessaryRadarChart>({{1, 2, 3, 2}, {3, 2, 1, 2}}, {"a", "b", "c", "d"});
    radar->m_partLook.fromPart = true;
    ASSERT_TRUE(ChartFrameView::ChartRadarFollowsAutomaticLayout(radar.get()));
    const std::vector<RecordedOperation> outlined = drawRoundTestChart(radar.get()).operations();
    radar->m_bFilled = true;
    const std::vector<RecordedOperation> gradients =
        opsOfKind(drawRoundTestChart(radar.get()).operations(), RecordedOperation::Kind::Gradient);
    ASSERT_EQ(gradients.size(), 2u);
    for (size_t si = 0; si < 2; ++si) {
        SCOPED_TRACE(si);
        double top = std::numeric_limits<double>::max(), foot = std::numeric_limits<double>::lowest();
        for (const RecordedOperation& op : opsOfKind(outlined, RecordedOperation::Kind::Stroke)) {
            if (RGBAFromCGColor(op.color) != radar->GetSeries(uint32_t(si))->m_color_) continue;
            for (const Point& p : onPathPoints(op.path)) {
                top = std::min(top, double(p.y));
                foot = std::max(foot, double(p.y));
            }
        }
        ASSERT_LT(top, foot);
        EXPECT_NEAR(gradients[si].start.y, top, 1e-3);
        EXPECT_NEAR(gradients[si].end.y, foot, 1e-3);
    }
}

TEST(ChartRadar, ValueLabelsUpTheVerticalSpoke) {
    Ref<TessaryRadarChart> radar = makeRoundTestChart<TessaryRadarChart>({{12, 30, 45, 20}});
    RoundTestRun run = drawRoundTestChart(radar.get());
    const std::vector<RecordedOperation> ops = run.operations();
    const std::optional<RadarFrame> frame = radarSpokes(ops, 4);
    ASSERT_TRUE(frame);
    std::vector<std::pair<std::string, Point>> labels;
    for (const RecordedOperation& op : opsOfKind(ops, RecordedOperation::Kind::Glyphs))
        labels.push_back({utf::encodeUTF8(op.glyphs.text), op.glyphs.positions[0]});
    const int32_t maxY = ChartFrameView::GetMaxYValueShownInGrid(radar.get());
    const int32_t step = ChartFrameView::GetValueIncrementFromMaxValue(float(maxY));
    // "0", "10", ... each ending left of the vertical spoke.
    std::vector<std::string> values;
    for (const auto& [text, at] : labels)
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) values.push_back(text);
    ASSERT_GE(values.size(), 2u);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], std::to_string(int(i) * step));
    // The last label stands at the outer radius.
    const Ref<text::TextFont> font = run.view->chartLabelFont();
    double lastY = 0;
    for (const auto& [text, at] : labels)
        if (text == values.back()) lastY = at.y;
    EXPECT_LT(lastY, frame->centre.y - frame->radius + 30);
    EXPECT_GT(lastY, frame->centre.y - frame->radius - 30);
}

TEST(ChartRadar, LabelReserveGrowsWithEveryPositiveValue) {
    // Unlabelled values: each positive one still widens the reserve by 8. Ten positive values
    // against one (the others 0) in a chart narrow enough that its width less the reserve sets the
    // radius: the diameter differs by k x 72, k the smaller rescaling of the ten spokes.
    RoundTestValues positive(10, 5.0), one(10, 0.0);
    one[0] = 5;
    std::optional<RadarFrame> frames[2];
    Rect area;
    for (int k = 0; k < 2; ++k) {
        Ref<TessaryRadarChart> radar =
            makeRoundTestChart<TessaryRadarChart>({k == 0 ? positive : one}, std::vector<std::string>(10, ""));
        radar->SetExtent_(0, 0, 200, 300);
        RoundTestRun run = roundTestView(radar.get());
        area = run.view->GetChartArea(nullptr, radar.get());
        graphics::PushContext(run.context.get());
        run.view->drawRect({{0, 0}, {200, 300}});
        graphics::PopContext();
        frames[k] = radarSpokes(run.operations(), 10);
        ASSERT_TRUE(frames[k]);
    }
    const float start = float(-std::numbers::pi / 2);
    const float W = std::trunc(area.size.width), H = std::trunc(area.size.height);
    ASSERT_LT(W - 80, H);
    const float k = std::min(ChartFrameView::GetHorizontalReScallingValue(W / 2, 10, start),
                             ChartFrameView::GetVerticalReScallingValue(H / 2, 10, start));
    EXPECT_NEAR(2 * (frames[1]->radius - frames[0]->radius), k * 72, 1e-2);
}

TEST(ChartRadar, DegenerateRangesAndEmptyCharts) {
    // Equal bounds: the grid and the spokes only. No series: no labels, the spokes still.
    Ref<TessaryRadarChart> zeros = makeRoundTestChart<TessaryRadarChart>({{0, 0, 0}}, {"a", "b", "c"});
    const std::vector<RecordedOperation> ops = drawRoundTestChart(zeros.get()).operations();
    ASSERT_TRUE(radarSpokes(ops, 3));
    for (const RecordedOperation& op : opsOfKind(ops, RecordedOperation::Kind::Stroke))
        EXPECT_NE(RGBAFromCGColor(op.color), zeros->GetSeries(0)->m_color_);
    for (const RecordedOperation& op : opsOfKind(ops, RecordedOperation::Kind::Glyphs))
        EXPECT_NE(utf::encodeUTF8(op.glyphs.text), "0");
    Ref<TessaryRadarChart> empty = makeRoundTestChart<TessaryRadarChart>({});
    const std::vector<RecordedOperation> none = drawRoundTestChart(empty.get()).operations();
    EXPECT_TRUE(opsOfKind(none, RecordedOperation::Kind::Glyphs).empty());
}

// An outline of many corners is stroked in pieces, which together must draw what the whole would:
// every side, the closing one too, and every corner once inside a piece, so that its join is drawn.
TEST(ChartRadar, AnOutlineInPiecesKeepsEverySideAndJoin) {
    RoundTestValues zigzag;
    for (size_t j = 0; j < 400; ++j) zigzag.push_back(j % 2 ? 40.0 : 10.0);
    Ref<TessaryRadarChart> radar = makeRoundTestChart<TessaryRadarChart>({zigzag});
    radar->m_partLook.fromPart = true;
    ASSERT_TRUE(ChartFrameView::ChartRadarFollowsAutomaticLayout(radar.get()));
    const std::vector<RecordedOperation> ops = drawRoundTestChart(radar.get()).operations();
    using Key = std::pair<long, long>;
    const auto keyOf = [](Point p) { return Key{std::lround(p.x * 100), std::lround(p.y * 100)}; };
    std::map<Key, int> inside, ends, sidesAt;
    std::set<std::pair<Key, Key>> sides;
    size_t pieces = 0;
    for (const RecordedOperation& op : opsOfKind(ops, RecordedOperation::Kind::Stroke)) {
        if (RGBAFromCGColor(op.color) != radar->GetSeries(0)->m_color_) continue;
        const std::vector<Point> points = onPathPoints(op.path);
        ASSERT_GE(points.size(), 3u);
        ++pieces;
        ++ends[keyOf(points.front())];
        ++ends[keyOf(points.back())];
        for (size_t k = 1; k + 1 < points.size(); ++k) ++inside[keyOf(points[k])];
        for (size_t k = 1; k < points.size(); ++k) {
            const Key a = keyOf(points[k - 1]), b = keyOf(points[k]);
            if (sides.insert(std::minmax(a, b)).second) {
                ++sidesAt[a];
                ++sidesAt[b];
            }
        }
    }
    ASSERT_GT(pieces, 1u);
    EXPECT_GT(inside.size(), 256u);
    for (const auto& [corner, times] : inside) EXPECT_EQ(times, 1) << corner.first << ", " << corner.second;
    for (const auto& [corner, times] : ends) EXPECT_TRUE(inside.count(corner)) << corner.first << ", " << corner.second;
    // A closed outline: as many sides as corners, two at each.
    EXPECT_EQ(sides.size(), inside.size());
    for (const auto& [corner, count] : sidesAt) EXPECT_EQ(count, 2) << corner.first << ", " << corner.second;
}

// Category labels round the rim are thinned to those that fit: all where there is room, else
// every n-th spread over the whole circle, and no two drawn boxes overlapping, the last against
// the first across 12 o'clock included.
TEST(ChartRadar, LabelsThinnedToThoseThatFitRoundTheRim) {
    struct Case {
        const char* what;
        uint32_t count;
        float radius;
        float width;  // every label's; 0 for every tenth having none
        bool allShown;
    };
    const Case cases[] = {
        {"five short labels on a wide rim", 5, 130, 30, true},
        {"twelve on a wide rim", 12, 200, 40, true},
        {"twelve crowded", 12, 30, 60, false},
        {"1,000 round a 250-pixel rim", 1000, 250, 28, false},
        {"eight wide labels round a small rim", 8, 20, 200, false},
        // Every fifth of 41: the 40th comes round one spoke short of the first.
        {"the last coming round onto the first", 41, 78, 60, false},
        {"labels missing here and there", 40, 250, 0, true},
        {"a rim of no radius", 6, 0, 40, false},
    };
    constexpr float kGap = 22, kSpace = 4, kHeight = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> angles(c.count + 1);
        for (uint32_t q = 0; q <= c.count; ++q)
            angles[q] = float(-std::numbers::pi / 2 + 2 * std::numbers::pi * q / c.count);
        std::vector<Size> sizes(c.count, Size{c.width, kHeight});
        size_t labelled = c.count;
        if (c.width == 0) {
            labelled = 0;
            for (uint32_t q = 0; q < c.count; ++q) {
                sizes[q] = q % 10 == 3 ? Size{} : Size{30, kHeight};
                labelled += q % 10 != 3;
            }
        }
        const std::vector<uint32_t> shown = ChartFrameView::RadarShownLabels(angles, sizes, c.radius, kGap, kSpace);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.size() == labelled, c.allShown) << shown.size();
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        const double out = c.radius + kGap;
        std::vector<Rect> boxes;
        for (const uint32_t q : shown) {
            ASSERT_LT(q, c.count);
            EXPECT_GT(sizes[q].width, 0) << q;
            boxes.push_back(ChartFrameView::RadarLabelBox(
                {float(out * std::cos(angles[q])), float(out * std::sin(angles[q]))}, angles[q], sizes[q]));
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Rect& a = boxes[i];
                const Rect& b = boxes[j];
                const bool apart = a.origin.x + a.size.width <= b.origin.x || b.origin.x + b.size.width <= a.origin.x ||
                                   a.origin.y + a.size.height <= b.origin.y || b.origin.y + b.size.height <= a.origin.y;
                EXPECT_TRUE(apart) << shown[i] << " and " << shown[j];
            }
        // Thinned labels go on all the way round, not only over its first part.
        if (!c.allShown && shown.size() > 1) EXPECT_GT(double(shown.back()), 0.6 * c.count);
    }
}

}  // namespace
}  // namespace tsr
