// The outlines drawn by loops and case analysis: the regular polygon, star, gear and curved-ribbon
// builders, the stars of 8 to 32 points, the no-smoking sign, the wedge callouts, the wave and the
// irregular seals. Where an arc's end matters it is drawn through the outline flattener.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "tests/support/drawing/OutlineFlattener.h"
#include "tests/support/drawing/OutlineText.h"

namespace tsr {
namespace {

constexpr double kTestPi = 3.14159265358979;

std::string presetLabel(const char16_t* name) { return String::literal(name)->toUTF8(); }

Ref<TessaryAdjusmentPoint> adjustPoint(double x, double y, double minX = -10, double maxX = 10, double minY = -10,
                                       double maxY = 10) {
    return make<TessaryAdjusmentPoint>(x, y, minX, maxX, minY, maxY);
}

TessaryPathList presetOutline(const char16_t* name, double r, const TessaryAdjusmentPointList& points = {}) {
    return TessaryComplexShape::DoGetPrimitivePaths(String::literal(name).get(), r, points);
}

// The points of a path that carry coordinates of their own (moves and lines), in order.
std::vector<std::pair<double, double>> cornerPoints(const TessaryPath& path) {
    std::vector<std::pair<double, double>> corners;
    for (const auto& p : path.m_pPoints)
        if (p->m_type == TessaryPathPoint::kMove || p->m_type == TessaryPathPoint::kLine)
            corners.emplace_back(p->m_x1_, p->m_y1_);
    return corners;
}

size_t countOfType(const TessaryPath& path, int32_t type) {
    size_t n = 0;
    for (const auto& p : path.m_pPoints) n += p->m_type == type;
    return n;
}

std::vector<tsr::testing::FlatSubpath> flatUnit(const TessaryPathList& paths) {
    return tsr::testing::flattenOutline(paths, tsr::testing::FlatFrame{});
}

// ---- Shared builders

TEST(HandPresetBuildersTest, PolygonCornersTouchTheBoxWhereTheirCountAllows) {
    struct Case {
        uint32_t n;
        double firstX, firstY, top, bottom;
    };
    // The pentagon is turned to stand on a corner at the top; the others start after angle 0.
    const Case cases[] = {
        {5, 0.97553, 0.37848, 0, 0.99088},
        {6, 0.75, 0.99551, 0.07147, 0.99551},
        {8, 0.85355, 0.85355, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        auto path = make<TessaryPath>();
        TessaryPathList paths{path};
        TessaryComplexShape::SetupPathPoints_Polygon(paths, path.get(), c.n);
        const auto corners = cornerPoints(*path);
        ASSERT_EQ(c.n, corners.size());
        EXPECT_EQ(1u, paths.size());
        EXPECT_EQ(TessaryPathPoint::kClose, path->m_pPoints.back()->m_type);
        EXPECT_NEAR(c.firstX, corners[0].first, 1e-5);
        EXPECT_NEAR(c.firstY, corners[0].second, 1e-5);
        double top = 2, bottom = -1;
        for (const auto& [x, y] : corners) top = std::min(top, y), bottom = std::max(bottom, y);
        EXPECT_NEAR(c.top, top, 1e-5);
        EXPECT_NEAR(c.bottom, bottom, 1e-5);
    }
    auto path = make<TessaryPath>();
    TessaryPathList paths{path};
    TessaryComplexShape::SetupPathPoints_Polygon(paths, path.get(), 5);
    EXPECT_NEAR(0.5, path->m_pPoints[4]->m_x1_, 1e-12);
    EXPECT_NEAR(0, path->m_pPoints[4]->m_y1_, 1e-12);
}

TEST(HandPresetBuildersTest, StarCornersAlternateBetweenTheRadiiFromItsBaseAngle) {
    struct Case {
        uint32_t n;
        double depth, firstAngle;
    };
    const Case cases[] = {
        {5, 0.3, kTestPi / 5},
        {4, 0.1, kTestPi / 4 + kTestPi / 4},
        {6, 0.2, kTestPi / 2 + kTestPi / 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        auto path = make<TessaryPath>();
        TessaryPathList paths{path};
        TessaryComplexShape::SetupPathPoints_Star(paths, path.get(), c.n, c.depth);
        const auto corners = cornerPoints(*path);
        ASSERT_EQ(2 * c.n, corners.size());
        EXPECT_NEAR(0.5 + 0.5 * std::cos(c.firstAngle), corners[0].first, 1e-12);
        EXPECT_NEAR(0.5 + 0.5 * std::sin(c.firstAngle), corners[0].second, 1e-12);
        for (size_t i = 0; i < corners.size(); ++i)
            EXPECT_NEAR(i % 2 ? 0.5 - c.depth : 0.5, std::hypot(corners[i].first - 0.5, corners[i].second - 0.5), 1e-12)
                << i;
        EXPECT_EQ(TessaryPathPoint::kClose, path->m_pPoints.back()->m_type);
    }
}

TEST(HandPresetBuildersTest, GearOfSixTeethHasThirtyOnePointsAndItsLastArcEndsWhereItBegan) {
    auto path = make<TessaryPath>();
    TessaryPathList paths{path};
    TessaryComplexShape::SetupPathPoints_GearX(paths, path.get(), {}, 6);
    ASSERT_EQ(31u, path->GetPathPointCount());
    EXPECT_EQ(0u, countOfType(*path, TessaryPathPoint::kClose));
    EXPECT_EQ(6u, countOfType(*path, TessaryPathPoint::kArc));
    // In a wide frame too: the arcs' radii are fractions of either side.
    for (const tsr::testing::FlatFrame frame : {tsr::testing::FlatFrame{}, tsr::testing::FlatFrame{0, 0, 3, 1}}) {
        const auto flat = tsr::testing::flattenOutline(paths, frame);
        ASSERT_EQ(1u, flat.size());
        EXPECT_NEAR(flat[0].points.front().x, flat[0].points.back().x, 1e-9);
        EXPECT_NEAR(flat[0].points.front().y, flat[0].points.back().y, 1e-9);
    }
    // Each tooth's tip is 0.1 wide and reaches radius 0.5 at its centre.
    const auto corners = cornerPoints(*path);
    const double tipWidth = std::hypot(corners[2].first - corners[3].first, corners[2].second - corners[3].second);
    EXPECT_NEAR(0.1, tipWidth, 1e-12);
    EXPECT_NEAR(
        0.5,
        std::hypot((corners[2].first + corners[3].first) / 2 - 0.5, (corners[2].second + corners[3].second) / 2 - 0.5),
        1e-12);
}

TEST(HandPresetBuildersTest, EllipseRibbonWithoutPointsFlattensToTheFrameWithTwoNotches) {
    auto path = make<TessaryPath>();
    TessaryPathList paths{path};
    TessaryComplexShape::SetupPathPoints_EllipseRibbon(paths, path.get(), {});
    ASSERT_EQ(3u, paths.size());
    EXPECT_EQ(-0.1, paths[0]->m_dShadeAdjust);
    EXPECT_EQ(-0.1, paths[1]->m_dShadeAdjust);
    EXPECT_EQ(0, paths[2]->m_dShadeAdjust);
    // Every point of the outline lies on the top or bottom edge, except the two side notches.
    const auto flat = flatUnit({paths[0]});
    ASSERT_EQ(1u, flat.size());
    std::vector<std::pair<double, double>> notches;
    for (const auto& p : flat[0].points) {
        if (std::fabs(p.y) < 1e-12 || std::fabs(p.y - 1) < 1e-12) continue;
        notches.emplace_back(p.x, p.y);
    }
    EXPECT_EQ((std::vector<std::pair<double, double>>{{0.875, 0.5}, {0.125, 0.5}}), notches);
}

TEST(HandPresetBuildersTest, EllipseRibbonFoldHangsBelowTheCentreOfTheRibbon) {
    auto path = make<TessaryPath>();
    TessaryPathList paths{path};
    // The curve depth 0.25, the centre width 0.5 and the fold depth 0.125 of a ribbon as drawn.
    TessaryComplexShape::SetupPathPoints_EllipseRibbon(
        paths, path.get(), {adjustPoint(0.25, 0), adjustPoint(0.5, 0), adjustPoint(0.125, 0)});
    ASSERT_EQ(3u, paths.size());
    const auto fold = cornerPoints(*paths[1]);
    ASSERT_EQ(5u, fold.size());
    // x2 = 0.25, x3 = 0.375: the fold stands on the inner edges, left and right mirror each other.
    EXPECT_DOUBLE_EQ(0.375, fold[0].first);
    EXPECT_DOUBLE_EQ(0.25, fold[2].first);
    EXPECT_DOUBLE_EQ(0.625, fold[4].first);
    EXPECT_DOUBLE_EQ(fold[0].second, fold[4].second);
    EXPECT_DOUBLE_EQ(fold[1].second, fold[3].second);
    // The fold's bottom lies below the ribbon's top edge there: it hangs down by the fold depth.
    EXPECT_GT(fold[0].second, fold[1].second);
    // The last path traces the outline without closing it, then four separate strokes.
    EXPECT_EQ(4u + 1u, countOfType(*paths[2], TessaryPathPoint::kMove));
    EXPECT_EQ(1u, countOfType(*paths[2], TessaryPathPoint::kClose));
    EXPECT_TRUE(tsr::testing::outlineIsFinite(paths));
}

// ---- Stars of 8, 16 and 32 points

TEST(HandPresetOutlinesTest, FixedStarsStartAtTheTopAndAlternateWithInnerPointsAtFourFifths) {
    struct Case {
        const char16_t* name;
        size_t n;
    };
    // "star8" itself has an outline of its own elsewhere; another letter case arrives here.
    const Case cases[] = {{u"STAR8", 8}, {u"star16", 16}, {u"star32", 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const auto paths = presetOutline(c.name, 1);
        ASSERT_EQ(1u, paths.size());
        const auto corners = cornerPoints(*paths[0]);
        ASSERT_EQ(2 * c.n, corners.size());
        EXPECT_NEAR(0.5, corners[0].first, 1e-12);
        EXPECT_NEAR(0, corners[0].second, 1e-12);
        const double second = kGeometryThreeQuarterTurn + kTestPi / c.n;
        EXPECT_NEAR(0.5 + 0.4 * std::cos(second), corners[1].first, 1e-12);
        EXPECT_NEAR(0.5 + 0.4 * std::sin(second), corners[1].second, 1e-12);
        for (size_t i = 0; i < corners.size(); ++i)
            EXPECT_NEAR(i % 2 ? 0.4 : 0.5, std::hypot(corners[i].first - 0.5, corners[i].second - 0.5), 1e-12) << i;
    }
}

// ---- No-smoking sign

TEST(HandPresetOutlinesTest, NoSmokingSignInnerPiecesMirrorEachOtherThroughTheCentre) {
    for (double ring : {0.1, 0.25, 0.5}) {
        SCOPED_TRACE(ring);
        const auto paths = presetOutline(u"noSmoking", 1, {adjustPoint(ring, 0, 0, 0.5, 0, 0)});
        ASSERT_EQ(1u, paths.size());
        EXPECT_EQ(2u, countOfType(*paths[0], TessaryPathPoint::kClose));
        const auto flat = flatUnit(paths);
        ASSERT_EQ(3u, flat.size());
        const auto& first = flat[1].points;
        const auto& second = flat[2].points;
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_NEAR(1 - first[i].x, second[i].x, 1e-9) << i;
            EXPECT_NEAR(1 - first[i].y, second[i].y, 1e-9) << i;
        }
        // The first piece starts on the edge of the bar, half the ring width from the diagonal.
        const double fromDiagonal = std::fabs(first[0].x - first[0].y) / std::sqrt(2.0);
        EXPECT_NEAR(ring / 2, fromDiagonal, 1e-9);
    }
}

// ---- Wedge callouts

TEST(HandPresetOutlinesTest, WedgeRectCalloutInsertsTheTipIntoTheEdgeOfItsRegion) {
    struct Case {
        double x, y;
        const char* outline;
    };
    // clang-format off
    const Case cases[] = {
        {0.7, 0.2, "M(0.1000,0.1000) L(0.5000,0.1000) L(0.7000,0.2000) L(0.9000,0.1000) L(0.9000,0.9000) L(0.1000,0.9000) Z"},
        {1.2, 0.4, "M(0.1000,0.1000) L(0.9000,0.1000) L(1.2000,0.4000) L(0.9000,0.5000) L(0.9000,0.9000) L(0.1000,0.9000) Z"},
        {1.2, 0.7, "M(0.1000,0.1000) L(0.9000,0.1000) L(0.9000,0.5000) L(1.2000,0.7000) L(0.9000,0.9000) L(0.1000,0.9000) Z"},
        {0.6, 1.3, "M(0.1000,0.1000) L(0.9000,0.1000) L(0.9000,0.9000) L(0.6000,1.3000) L(0.5000,0.9000) L(0.1000,0.9000) Z"},
        {0.3, 1.3, "M(0.1000,0.1000) L(0.9000,0.1000) L(0.9000,0.9000) L(0.5000,0.9000) L(0.3000,1.3000) L(0.1000,0.9000) Z"},
        {-0.2, 0.6, "M(0.1000,0.1000) L(0.9000,0.1000) L(0.9000,0.9000) L(0.1000,0.9000) L(-0.2000,0.6000) L(0.1000,0.5000) Z"},
        {-0.2, 0.3, "M(0.1000,0.1000) L(0.9000,0.1000) L(0.9000,0.9000) L(0.1000,0.9000) L(0.1000,0.5000) L(-0.2000,0.3000) Z"},
        {0.2, 0.1, "M(0.2000,0.1000) L(0.5000,0.1000) L(0.9000,0.1000) L(0.9000,0.9000) L(0.1000,0.9000) L(0.1000,0.1000) Z"},
        // On the borders between regions the first region that fits wins.
        {0.5, 0.5, "M(0.1000,0.1000) L(0.5000,0.1000) L(0.5000,0.5000) L(0.9000,0.1000) L(0.9000,0.9000) L(0.1000,0.9000) Z"},
        {0.8, 0.5, "M(0.1000,0.1000) L(0.9000,0.1000) L(0.8000,0.5000) L(0.9000,0.5000) L(0.9000,0.9000) L(0.1000,0.9000) Z"},
        {0.3, 0.3, "M(0.1000,0.1000) L(0.9000,0.1000) L(0.9000,0.9000) L(0.1000,0.9000) L(0.1000,0.5000) L(0.3000,0.3000) Z"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto paths = presetOutline(u"wedgeRectCallout", 1, {adjustPoint(c.x, c.y, 0, 0, 0, 0)});
        EXPECT_EQ(c.outline, tsr::testing::outlineText(paths)) << c.x << "," << c.y;
    }
}

TEST(HandPresetOutlinesTest, WedgeRoundRectCalloutCornersJoinItsEdgesAndTheTipKeepsItsPlace) {
    // The same tips as the straight-edged box: the rounded box puts the tip between the same edge
    // points, and every corner arc ends where the next edge begins.
    const std::pair<double, double> tips[] = {{0.7, 0.2}, {1.2, 0.4},  {1.2, 0.7},  {0.6, 1.3},
                                              {0.3, 1.3}, {-0.2, 0.6}, {-0.2, 0.3}, {0.2, 0.1}};
    for (const auto& [x, y] : tips) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const TessaryAdjusmentPointList points{adjustPoint(x, y, 0, 0, 0, 0)};
        const auto straight = cornerPoints(*presetOutline(u"wedgeRectCallout", 1, points)[0]);
        const auto rounded = presetOutline(u"wedgeRoundRectCallout", 1, points);
        ASSERT_EQ(1u, rounded.size());
        EXPECT_EQ(4u, countOfType(*rounded[0], TessaryPathPoint::kArc));
        const auto flat = flatUnit(rounded);
        ASSERT_EQ(1u, flat.size());
        // The vertices of the rounded outline, with the box corners where the straight one has them.
        std::vector<std::pair<double, double>> vertices;
        for (const auto& p : flat[0].points)
            if (p.isVertex) vertices.emplace_back(p.x, p.y);
        size_t tipAtStraight = 0, tipAtRounded = 0;
        for (size_t i = 0; i < straight.size(); ++i)
            if (straight[i] == std::make_pair(x, y)) tipAtStraight = i;
        for (size_t i = 0; i < vertices.size(); ++i)
            if (vertices[i] == std::make_pair(x, y)) tipAtRounded = i;
        // The neighbours of the tip on the box edge are the same in both shapes.
        auto same = [](std::pair<double, double> a, std::pair<double, double> b) {
            return std::fabs(a.first - b.first) < 1e-9 && std::fabs(a.second - b.second) < 1e-9;
        };
        const auto around = [](const auto& list, size_t i, int step) {
            return list[(i + list.size() + step) % list.size()];
        };
        const bool midBefore = same(around(straight, tipAtStraight, -1), around(vertices, tipAtRounded, -1));
        const bool midAfter = same(around(straight, tipAtStraight, 1), around(vertices, tipAtRounded, 1));
        EXPECT_TRUE(midBefore || midAfter);
        // Corners: every box vertex of the rounded outline lies 0.1 from a box corner along an edge.
        for (const auto& [vx, vy] : vertices) {
            if (vx == x && vy == y) continue;
            const bool onVertical = std::fabs(vx - 0.1) < 1e-9 || std::fabs(vx - 0.9) < 1e-9;
            const bool onHorizontal = std::fabs(vy - 0.1) < 1e-9 || std::fabs(vy - 0.9) < 1e-9;
            EXPECT_TRUE(onVertical || onHorizontal) << vx << "," << vy;
        }
    }
    const auto start = presetOutline(u"wedgeRoundRectCallout", 1, {adjustPoint(0.2, 0.1, 0, 0, 0, 0)});
    EXPECT_EQ(TessaryPathPoint::kMove, start[0]->m_pPoints[0]->m_type);
    EXPECT_EQ(0.2, start[0]->m_pPoints[0]->m_x1_);
    EXPECT_EQ(0.1, start[0]->m_pPoints[0]->m_y1_);
}

TEST(HandPresetOutlinesTest, WedgeEllipseCalloutLeavesItsGapAroundTheTipsDirection) {
    struct Case {
        double x, y, theta;
    };
    const Case cases[] = {
        {0.5, 1.2, kTestPi / 2},
        {0.5, -0.2, -kTestPi / 2},
        {1.5, 0.5, 0},
        {-0.5, 0.5, kTestPi},
        // A tip at the centre has no direction: the gap faces right.
        {0.5, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const auto paths = presetOutline(u"wedgeEllipseCallout", 1, {adjustPoint(c.x, c.y, 0, 0, 0, 0)});
        const auto flat = flatUnit(paths);
        ASSERT_EQ(1u, flat.size());
        const auto& points = flat[0].points;
        EXPECT_NEAR(0.5 + 0.5 * std::cos(c.theta + 0.2), points.front().x, 1e-9);
        EXPECT_NEAR(0.5 + 0.5 * std::sin(c.theta + 0.2), points.front().y, 1e-9);
        // The arc ends 0.2 before the tip's direction, then the outline runs to the tip.
        const auto& arcEnd = points[points.size() - 2];
        EXPECT_NEAR(0.5 + 0.5 * std::cos(c.theta - 0.2), arcEnd.x, 1e-9);
        EXPECT_NEAR(0.5 + 0.5 * std::sin(c.theta - 0.2), arcEnd.y, 1e-9);
        EXPECT_EQ(c.x, points.back().x);
        EXPECT_EQ(c.y, points.back().y);
        EXPECT_TRUE(flat[0].closed);
    }
}

// ---- Wave

TEST(HandPresetOutlinesTest, WaveShiftChoosesWhichSideTheOutlineIsInsetOn) {
    struct Case {
        double amplitude, shift;
        double startX, startY, endX, endY;
    };
    const Case cases[] = {
        {0.1, 0, 0, 0.1, 0, 0.9},
        {0.15, 0.1, 0.1, 0.15, 0, 0.85},
        {0.1, -0.1, 0, 0.1, 0.1, 0.9},
        // Held to the points' limits: amplitude at most 0.2, shift within ±0.2.
        {0.3, -0.5, 0, 0.2, 0.2, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amplitude) + " " + std::to_string(c.shift));
        const auto paths = presetOutline(
            u"wave", 1, {adjustPoint(c.amplitude, 0, 0, 0.2, 0, 0), adjustPoint(c.shift, 0, -0.2, 0.2, 0, 0)});
        ASSERT_EQ(1u, paths.size());
        const auto& points = paths[0]->m_pPoints;
        ASSERT_EQ(7u, points.size());
        EXPECT_NEAR(c.startX, points[0]->m_x1_, 1e-12);
        EXPECT_NEAR(c.startY, points[0]->m_y1_, 1e-12);
        EXPECT_EQ(TessaryPathPoint::kCubic, points[5]->m_type);
        EXPECT_NEAR(c.endX, points[5]->m_x3_, 1e-12);
        EXPECT_NEAR(c.endY, points[5]->m_y3_, 1e-12);
        // Each curve's first control point is its start point.
        EXPECT_EQ(points[0]->m_x1_, points[1]->m_x1_);
        EXPECT_EQ(points[0]->m_y1_, points[1]->m_y1_);
        EXPECT_EQ(points[1]->m_x3_, points[2]->m_x1_);
        EXPECT_EQ(points[3]->m_x1_, points[4]->m_x1_);
        EXPECT_EQ(points[3]->m_y1_, points[4]->m_y1_);
        EXPECT_EQ(TessaryPathPoint::kClose, points[6]->m_type);
    }
}

// ---- Irregular seals

TEST(HandPresetOutlinesTest, IrregularSealsKeepTheirOutlineAndTheirRadiiBetweenBuilds) {
    struct Case {
        const char16_t* name;
        size_t vertices;
    };
    for (const Case& c : {Case{u"irregularSeal1", 24}, Case{u"irregularSeal2", 28}}) {
        SCOPED_TRACE(presetLabel(c.name));
        const auto once = presetOutline(c.name, 1);
        const auto again = presetOutline(c.name, 0.5);
        const auto corners = cornerPoints(*once[0]);
        ASSERT_EQ(c.vertices, corners.size());
        EXPECT_EQ(corners, cornerPoints(*again[0]));
        EXPECT_NEAR(0.146446609406726, corners[0].first, 1e-12);
        EXPECT_NEAR(0.146446609406726, corners[0].second, 1e-12);
        bool someShortened = false;
        for (size_t k = 1; k < corners.size(); ++k) {
            const double rho = std::hypot(corners[k].first - 0.5, corners[k].second - 0.5);
            const double low = k % 2 ? 0.21 : 0.41, high = k % 2 ? 0.30 : 0.50;
            EXPECT_GE(rho, low - 1e-12) << k;
            EXPECT_LE(rho, high + 1e-12) << k;
            someShortened |= rho < high - 1e-9;
            // Each vertex keeps its own direction: the radii are shortened, never turned.
            const double angle = std::atan2(corners[k].second - 0.5, corners[k].first - 0.5);
            const double expected = 5 * kTestPi / 4 + k * 2 * kTestPi / c.vertices;
            EXPECT_NEAR(0, std::remainder(angle - expected, 2 * kTestPi), 1e-9) << k;
        }
        EXPECT_TRUE(someShortened);
    }
}

// ---- Every outline stays finite

TEST(HandPresetOutlinesTest, OutlinesStayFiniteInFlatFramesAndWithPointsAtTheirLimits) {
    const char16_t* names[] = {u"noSmoking",
                               u"STAR8",
                               u"star16",
                               u"star32",
                               u"wedgeRectCallout",
                               u"wedgeRoundRectCallout",
                               u"wedgeEllipseCallout",
                               u"wave",
                               u"irregularSeal1",
                               u"irregularSeal2",
                               u"hexagon",
                               u"octagon",
                               u"pentagon",
                               u"star5"};
    for (const char16_t* name : names) {
        for (double r : {0.0, 1.0, 1e-300}) {
            const auto defaults = TessaryComplexShape::GetDefaultAdjusmentPoints(String::literal(name).get(), r);
            // No points at all, then every point at each end of its limits.
            std::vector<TessaryAdjusmentPointList> variants{{}};
            for (int end = 0; end < 2; ++end) {
                TessaryAdjusmentPointList atLimit;
                for (const auto& p : defaults) {
                    const double x = end ? p->m_dMaxX : p->m_dMinX, y = end ? p->m_dMaxY : p->m_dMinY;
                    atLimit.push_back(
                        make<TessaryAdjusmentPoint>(x, y, p->m_dMinX, p->m_dMaxX, p->m_dMinY, p->m_dMaxY));
                }
                variants.push_back(atLimit);
            }
            for (const auto& points : variants) {
                const auto paths = presetOutline(name, r, points);
                EXPECT_TRUE(tsr::testing::outlineIsFinite(paths)) << presetLabel(name) << " r " << r;
                for (const auto& sub : flatUnit(paths))
                    for (const auto& p : sub.points)
                        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << presetLabel(name);
            }
        }
    }
    for (uint32_t n : {0u, 1u, 2u}) {
        auto path = make<TessaryPath>();
        TessaryPathList paths{path};
        TessaryComplexShape::SetupPathPoints_Polygon(paths, path.get(), n);
        TessaryComplexShape::SetupPathPoints_Star(paths, path.get(), n, 0.2);
        TessaryComplexShape::SetupPathPoints_GearX(paths, path.get(), {}, n);
        EXPECT_TRUE(tsr::testing::outlineIsFinite(paths)) << n;
    }
}

}  // namespace
}  // namespace tsr
