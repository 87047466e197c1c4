// The computed outlines of shape types 84 to 200: the braces' curl radius, the bent arrow, the
// block arc, the circular, U-turn and curved arrows, the sun, the moon and the double wave. Each is
// drawn through the frame the dispatch hands it, so that a missing point is the preset's default.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "tests/support/drawing/OutlineFlattener.h"
#include "tests/support/drawing/OutlineText.h"

namespace tsr {
namespace {

using ComputedOutlineHook = void (*)(PresetOutlineFrame&);

// The order differs from the constructor's: x and its limits come first, and y with its limits may
// be left out. A point made without them is fixed at y = 0, which suits the many points that move
// along x only.
Ref<TessaryAdjusmentPoint> computedPoint(double x, double minX, double maxX, double y = 0, double minY = 0,
                                         double maxY = 0) {
    return make<TessaryAdjusmentPoint>(x, y, minX, maxX, minY, maxY);
}

TessaryPathList computedOutline(const char16_t* name, ComputedOutlineHook hook,
                                const TessaryAdjusmentPointList& points = {}, double r = 1) {
    // The same path is both the only entry of the list and the frame's first path, so what the
    // hook draws there is seen by the caller. A hook may add further paths to the list, as the
    // curved arrows do.
    auto first = make<TessaryPath>();
    TessaryPathList paths{first};
    // Starts as five nulls; a null entry tells the frame that the point was not given. Points
    // beyond the fifth are ignored. The pointers are borrowed from the caller's list, which
    // outlives the call.
    const TessaryAdjusmentPoint* given[5] = {};
    for (size_t i = 0; i < points.size() && i < 5; ++i) given[i] = points[i].get();
    PresetOutlineFrame frame(String::literal(name).get(), r, paths, first.get(), given);
    hook(frame);
    return paths;
}

// Both circular arrows share one function, whose second argument selects the notch. These wrappers
// give them the plain signature the table needs.
void circularArrowHook(PresetOutlineFrame& frame) { presetOutlineCircularArrow(frame, 0); }
void notchedCircularArrowHook(PresetOutlineFrame& frame) { presetOutlineCircularArrow(frame, 1); }

// The last two tests walk this table, so a computed outline without a row here is not compared
// with the dispatch or tried at its limits.
const std::pair<const char16_t*, ComputedOutlineHook> kComputedOutlineHooks[] = {
    {u"leftBrace", presetOutlineLeftBrace},
    {u"rightBrace", presetOutlineRightBrace},
    {u"bentArrow", presetOutlineBentArrow},
    {u"blockArc", presetOutlineBlockArc},
    {u"circularArrow", circularArrowHook},
    {u"notchedCircularArrow", notchedCircularArrowHook},
    {u"uturnArrow", presetOutlineUturnArrow},
    {u"curvedRightArrow", presetOutlineCurvedRightArrow},
    {u"curvedLeftArrow", presetOutlineCurvedLeftArrow},
    {u"curvedUpArrow", presetOutlineCurvedUpArrow},
    {u"curvedDownArrow", presetOutlineCurvedDownArrow},
    {u"sun", presetOutlineSun},
    {u"moon", presetOutlineMoon},
    {u"doubleWave", presetOutlineDoubleWave},
};

// Keeps the drawing order, so an index means the n-th point of that kind. The pointers belong to
// the path and are valid only while it lives.
std::vector<const TessaryPathPoint*> pointsOfType(const TessaryPath& path, int32_t type) {
    std::vector<const TessaryPathPoint*> found;
    for (const auto& p : path.m_pPoints)
        if (p->m_type == type) found.push_back(p.get());
    return found;
}

// Takes the ends of straight lines only. Starting points and the ends of arcs and curves are left
// out, so the indexes used in the tests count lines, not points of the path.
std::vector<std::pair<double, double>> computedCorners(const TessaryPath& path) {
    std::vector<std::pair<double, double>> corners;
    for (const auto* p : pointsOfType(path, TessaryPathPoint::kLine)) corners.emplace_back(p->m_x1_, p->m_y1_);
    return corners;
}

// ---- Braces

TEST(ComputedPresetOutlinesTest, BraceCurlRadiusIsHeldByBothHalvesOfTheBrace) {
    struct Case {
        // The radius r is the smallest of X1, a2 / 2 and (1 - a2) / 2, and at least minX1. For X1
        // = 0.3 and a2 = 0.2 the upper half allows 0.1; for a2 = 0.9 the lower half allows only
        // 0.05.
        double X1, minX1, a2, r;
    };
    const Case cases[] = {
        {0.3, 0, 0.5, 0.25},  // both halves bound it
        {0.3, 0, 0.2, 0.1},  // the upper half
        {0.3, 0, 0.9, 0.05},  // the lower half
        {0.05, 0, 0.5, 0.05},  // room to spare
        {0.01, 0.02, 0.5, 0.02},  // raised to its minimum
    };
    for (const auto& [name, hook] :
         {std::pair<const char16_t*, ComputedOutlineHook>{u"leftBrace", presetOutlineLeftBrace},
          {u"rightBrace", presetOutlineRightBrace}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(String::literal(name)->toUTF8() + " " + std::to_string(c.X1) + " " + std::to_string(c.a2));
            // The first point's maximum is below X1 in the first cases: it plays no part.
            const auto paths =
                computedOutline(name, hook, {computedPoint(c.X1, c.minX1, 0.2), computedPoint(c.a2, 0, 1)});
            ASSERT_EQ(1u, paths.size());
            const auto arcs = pointsOfType(*paths[0], TessaryPathPoint::kArc);
            // Four curls on the way out and the same four on the way back, since a brace is a line
            // and not an area.
            ASSERT_EQ(8u, arcs.size());
            for (const auto* arc : arcs) {
                EXPECT_NEAR(c.r, arc->m_hR_, 1e-12);
                EXPECT_EQ(0.5, arc->m_wR_);
                // The direction flag must agree with the sign of the sweep: set for a negative
                // sweep and clear otherwise.
                EXPECT_EQ(arc->m_swAng < 0, arc->m_bDir);
            }
            // The straight parts run between the curls: the upper from r to a2 - r.
            const auto lines = computedCorners(*paths[0]);
            // Of the four lines the first ends where the upper straight part meets the middle, at
            // a2 - r, and the last one is back at the top curl, at r.
            ASSERT_EQ(4u, lines.size());
            EXPECT_NEAR(c.a2 - c.r, lines[0].second, 1e-12);
            EXPECT_NEAR(c.r, lines[3].second, 1e-12);
            // The way back retraces the way out: the flattened outline ends where it began.
            const auto flat = tsr::testing::flattenOutline(paths, tsr::testing::FlatFrame{});
            ASSERT_EQ(1u, flat.size());
            EXPECT_NEAR(flat[0].points.front().x, flat[0].points.back().x, 1e-9);
            EXPECT_NEAR(flat[0].points.front().y, flat[0].points.back().y, 1e-9);
            // The brace counts as closed because its end returns to its start, not because an area
            // is enclosed.
            EXPECT_TRUE(flat[0].closed);
        }
    }
}

// ---- Bent arrow

TEST(ComputedPresetOutlinesTest, BentArrowShaftIsNeverThickerThanItsHead) {
    struct Case {
        // Y4 is the thickness asked for and T the one drawn, held between 0 and 0.2. So 0.3 is cut
        // to 0.2 and -0.5 is raised to 0.
        double Y4, T;
    };
    const Case cases[] = {{0.1, 0.1}, {0.3, 0.2}, {-0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Y4);
        const auto paths = computedOutline(u"bentArrow", presetOutlineBentArrow,
                                           {computedPoint(0.4, 0, 1), computedPoint(0.2, 0, 1),
                                            computedPoint(0.2, 0, 1), computedPoint(0, 0, 1, c.Y4, 0, 1)});
        const auto lines = computedCorners(*paths[0]);
        // The number of lines is the same in every row: even a shaft of thickness 0 keeps its
        // eight lines, so the fixed indexes below hold.
        ASSERT_EQ(8u, lines.size());
        // The shaft's top and bottom edges beside the head, and its foot.
        EXPECT_NEAR(0.1 - c.T / 2, lines[1].second, 1e-12);
        // The shaft lies evenly about y = 0.1. With T = 0.2 its edges reach 0 and 0.2, as far as
        // the head goes.
        EXPECT_NEAR(0.1 + c.T / 2, lines[6].second, 1e-12);
        EXPECT_EQ(std::make_pair(c.T, 1.0), lines[7]);
        const auto arcs = pointsOfType(*paths[0], TessaryPathPoint::kArc);
        ASSERT_EQ(2u, arcs.size());
        // The inner bend is the outer one less the shaft: 0.4 - 0.1 leaves a radius of 0.3.
        EXPECT_NEAR(0.4 - c.T, arcs[1]->m_wR_, 1e-12);
    }
}

// ---- Block arc

TEST(ComputedPresetOutlinesTest, BlockArcHasAnInnerEdgeOnlyWhileTheBandIsThinnerThanTheRadius) {
    struct Case {
        // a1 is the thickness of the band and a2 its angle. The inner radius is 0.5 - a1, so from
        // 0.5 on nothing is left of it and the inner arc disappears. An angle of 0 still gives
        // both arcs, each with a sweep of 0.
        double a1, a2;
        size_t arcs;
    };
    const Case cases[] = {{0.1, kGeometryHalfTurn, 2}, {0.5, kGeometryHalfTurn, 1}, {0.7, 1, 1}, {0.2, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a1) + " " + std::to_string(c.a2));
        const auto paths = computedOutline(u"blockArc", presetOutlineBlockArc,
                                           {computedPoint(c.a1, 0, 1), computedPoint(c.a2, 0, kGeometryFullTurn)});
        const auto arcs = pointsOfType(*paths[0], TessaryPathPoint::kArc);
        ASSERT_EQ(c.arcs, arcs.size());
        EXPECT_TRUE(arcs[0]->m_bDir);
        // The outer edge runs by -a2 and the inner one comes back by +a2 with the flag clear.
        // Opposite directions are what make the two arcs bound a band.
        EXPECT_EQ(-c.a2, arcs[0]->m_swAng);
        if (c.arcs == 2) {
            EXPECT_NEAR(0.5 - c.a1, arcs[1]->m_wR_, 1e-12);
            EXPECT_EQ(c.a2, arcs[1]->m_swAng);
            EXPECT_FALSE(arcs[1]->m_bDir);
        }
        EXPECT_EQ(TessaryPathPoint::kClose, paths[0]->m_pPoints.back()->m_type);
        // The outer edge ends at the arc's angle above the centre.
        const auto flat = tsr::testing::flattenOutline(paths, tsr::testing::FlatFrame{});
        size_t outerEnd = 0;
        // Looks for the first corner after the start. The points that flattening puts along the
        // arc are not marked as vertices, so this is the end of the outer arc.
        for (size_t i = 1; i < flat[0].points.size(); ++i)
            if (flat[0].points[i].isVertex) {
                outerEnd = i;
                break;
            }
        // The angle is counted upwards from the right while y grows downwards, hence plus for x
        // and minus for y. An angle of 1 gives about (0.770, 0.079).
        EXPECT_NEAR(0.5 + 0.5 * std::cos(c.a2), flat[0].points[outerEnd].x, 1e-9);
        EXPECT_NEAR(0.5 - 0.5 * std::sin(c.a2), flat[0].points[outerEnd].y, 1e-9);
    }
}

// ---- Circular arrows

TEST(ComputedPresetOutlinesTest, CircularArrowDefaultsMakeABandFromRadiusThreeToFourTenths) {
    for (const auto& [hook, notch] :
         {std::pair<ComputedOutlineHook, bool>{circularArrowHook, false}, {notchedCircularArrowHook, true}}) {
        SCOPED_TRACE(notch);
        // No points are passed, so every size checked here comes from the frame's own defaults.
        const auto paths = computedOutline(notch ? u"notchedCircularArrow" : u"circularArrow", hook);
        ASSERT_EQ(1u, paths.size());
        const auto& points = paths[0]->m_pPoints;
        // The centre plus the outer radius: 0.5 + 0.4.
        EXPECT_NEAR(0.9, points[0]->m_x1_, 1e-12);
        EXPECT_NEAR(0.5, points[0]->m_y1_, 1e-12);
        const auto arcs = pointsOfType(*paths[0], TessaryPathPoint::kArc);
        ASSERT_EQ(2u, arcs.size());
        EXPECT_NEAR(0.4, arcs[0]->m_wR_, 1e-12);
        EXPECT_NEAR(-kGeometryHalfTurn, arcs[0]->m_swAng, 1e-12);
        EXPECT_TRUE(arcs[0]->m_bDir);
        EXPECT_NEAR(0.3, arcs[1]->m_wR_, 1e-12);
        const auto lines = computedCorners(*paths[0]);
        // The notch adds one line at the front. The head is therefore addressed from the back of
        // the list, where its positions are the same with and without a notch.
        ASSERT_EQ(notch ? 5u : 4u, lines.size());
        // The head: inner corner on radius 0.2, the tip at angle 0.2 on radius 0.35, outer corner.
        const auto& tip = lines[lines.size() - 2];
        EXPECT_NEAR(0.5 + 0.35 * std::cos(0.2), tip.first, 1e-12);
        EXPECT_NEAR(0.5 + 0.35 * std::sin(0.2), tip.second, 1e-12);
        // The head spans the radii 0.2 to 0.5, so its corners lie at x = 0.7 and x = 1, and its
        // tip on the middle radius 0.35.
        EXPECT_NEAR(0.7, lines[lines.size() - 3].first, 1e-12);
        EXPECT_NEAR(1, lines.back().first, 1e-12);
        if (notch) {
            // The notch lies on the middle radius, back from the tail end towards the head.
            const double n = std::atan(0.2 / 0.85);
            // n is about 0.231, which puts the notch near (0.159, 0.420). The half turn is where
            // the tail ends by default.
            EXPECT_NEAR(0.5 + 0.35 * std::cos(kGeometryHalfTurn - n), lines[0].first, 1e-12);
            EXPECT_NEAR(0.5 - 0.35 * std::sin(kGeometryHalfTurn - n), lines[0].second, 1e-12);
        }
    }
    // A band longer than a turn less the head ends where the head begins.
    const auto paths = computedOutline(u"circularArrow", circularArrowHook,
                                       {computedPoint(0.3, 0, 0.5), computedPoint(0.1, 0, 0.5),
                                        computedPoint(0.2, 0, 0.5), computedPoint(6.2, 0, 0.5)});
    // The fourth point asks for 6.2, but a full turn less the head's 0.2 is about 6.083, and that
    // limit applies. The point's own maximum of 0.5 plays no part, or the sweep would be far
    // shorter.
    EXPECT_NEAR(-(kGeometryFullTurn - 0.2), pointsOfType(*paths[0], TessaryPathPoint::kArc)[0]->m_swAng, 1e-12);
}

// ---- U-turn arrow

TEST(ComputedPresetOutlinesTest, UturnArrowInnerBendShrinksToAPointWhenTheShaftFillsIt) {
    struct Case {
        // The inner radius is 0.2 - 0.1 = 0.1 in the first row. In the second the difference is 0
        // and the radius is held at 0.001, so the bend keeps its two arcs instead of losing them.
        // In the last row the tip asked for at 0.1 moves to 0.1 + 0.2 = 0.3.
        double X1, X2, X3, X4, innerRadius, tipY;
    };
    const Case cases[] = {
        {0.2, 0.1, 0.2, 0.5, 0.1, 0.5},
        {0.2, 0.2, 0.2, 0.5, 0.001, 0.5},
        // A tip above the shaft and head is pushed down to make room for them.
        {0.2, 0.1, 0.2, 0.1, 0.1, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.X2) + " " + std::to_string(c.X4));
        const auto paths =
            computedOutline(u"uturnArrow", presetOutlineUturnArrow,
                            {computedPoint(c.X1, 0.001, 0.45), computedPoint(c.X2, 0, 0.5), computedPoint(c.X3, 0, 0.5),
                             computedPoint(c.X4, 0, 0.5), computedPoint(0.4, 0, 0.5)});
        const auto arcs = pointsOfType(*paths[0], TessaryPathPoint::kArc);
        ASSERT_EQ(4u, arcs.size());
        // The first two arcs form the outer bend and the last two the inner one; both quarters
        // must shrink together or the bend would not join.
        EXPECT_NEAR(c.innerRadius, arcs[2]->m_wR_, 1e-12);
        EXPECT_NEAR(c.innerRadius, arcs[3]->m_wR_, 1e-12);
        const auto lines = computedCorners(*paths[0]);
        ASSERT_EQ(10u, lines.size());
        // The tip's x stays at 0.8 in every row: neither the shaft's thickness nor the tip's
        // height moves it sideways.
        EXPECT_NEAR(0.8, lines[4].first, 1e-12);
        EXPECT_NEAR(c.tipY, lines[4].second, 1e-12);
    }
}

// ---- Curved arrows

TEST(ComputedPresetOutlinesTest, CurvedArrowsHoldHalfTheBandToTheRoomBesideTheHead) {
    struct Case {
        const char16_t* name;
        ComputedOutlineHook hook;
        bool alongX;  // the band's thickness runs along y for left and right, along x for up and down
        // The start on the axis the thickness does not run along: 0 or 1, depending on the side of
        // the box the arrow begins at.
        double startOther;
    };
    const Case cases[] = {
        {u"curvedRightArrow", presetOutlineCurvedRightArrow, false, 0},
        {u"curvedLeftArrow", presetOutlineCurvedLeftArrow, false, 1},
        {u"curvedUpArrow", presetOutlineCurvedUpArrow, true, 1},
        {u"curvedDownArrow", presetOutlineCurvedDownArrow, true, 0},
    };
    for (const Case& c : cases) {
        // X1 is the half thickness asked for and t the one drawn. The head's point lies at 0.85,
        // which leaves 1 - 0.85 = 0.15 beside it, so 0.1 is kept and 0.3 is cut to 0.15.
        for (const auto& [X1, t] : {std::pair{0.1, 0.1}, std::pair{0.3, 0.15}}) {
            SCOPED_TRACE(String::literal(c.name)->toUTF8() + " " + std::to_string(X1));
            const auto paths = computedOutline(
                c.name, c.hook, {computedPoint(X1, 0, 0.45), computedPoint(0.4, 0, 0.5), computedPoint(0.7, 0.5, 1)});
            // The arrow is drawn in two parts, the second a little darker, so that the band seems
            // to turn over. Both parts start at the same point and each is closed by itself.
            ASSERT_EQ(2u, paths.size());
            EXPECT_EQ(0, paths[0]->m_dShadeAdjust);
            EXPECT_EQ(-0.1, paths[1]->m_dShadeAdjust);
            for (const auto& path : paths) {
                const auto& start = path->m_pPoints[0];
                EXPECT_NEAR(c.alongX ? 0.5 + t : c.startOther, start->m_x1_, 1e-12);
                EXPECT_NEAR(c.alongX ? c.startOther : 0.5 + t, start->m_y1_, 1e-12);
                EXPECT_EQ(1u, pointsOfType(*path, TessaryPathPoint::kClose).size());
            }
            // The head's point lies at 0.5 + a3 / 2 across the band.
            const auto head = computedCorners(*paths[0])[1];
            EXPECT_NEAR(0.85, c.alongX ? head.first : head.second, 1e-12);
        }
    }
}

// ---- Sun, moon and double wave

TEST(ComputedPresetOutlinesTest, SunRaysStandOnARingInsideTheGap) {
    struct Case {
        // The disc has radius 0.5 - a1, and the rays stand a fifth of the gap outside it. For a1 =
        // 0.2 the disc ends at 0.3 and the ring lies at 0.3 + 0.04 = 0.34. The half angle of a ray
        // is 0.4 - 0.8 * 0.2 = 0.24, so a wider gap gives narrower rays.
        double a1, base, halfAngle;
    };
    const Case cases[] = {{0.2, 0.34, 0.24}, {0, 0.5, 0.4}, {0.4, 0.18, 0.08}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        const auto paths = computedOutline(u"sun", presetOutlineSun, {computedPoint(c.a1, 0, 0.4)});
        ASSERT_EQ(1u, paths.size());
        // One close for each ray; the disc is made of two arcs and has no close of its own.
        EXPECT_EQ(8u, pointsOfType(*paths[0], TessaryPathPoint::kClose).size());
        const auto arcs = pointsOfType(*paths[0], TessaryPathPoint::kArc);
        ASSERT_EQ(2u, arcs.size());
        EXPECT_NEAR(0.5 - c.a1, arcs[0]->m_wR_, 1e-12);
        const auto moves = pointsOfType(*paths[0], TessaryPathPoint::kMove);
        const auto lines = computedCorners(*paths[0]);
        // One move for the disc and one for each of the eight rays, hence ray + 1 below. Each ray
        // then adds two lines: to its other base corner and to its tip.
        ASSERT_EQ(9u, moves.size());
        ASSERT_EQ(16u, lines.size());
        for (size_t ray = 0; ray < 8; ++ray) {
            // The rays stand an eighth of a turn apart, the first one pointing to the right.
            const double theta = ray * kGeometryHalfTurn / 4;
            const auto* from = moves[ray + 1];
            EXPECT_NEAR(c.base, std::hypot(from->m_x1_ - 0.5, from->m_y1_ - 0.5), 1e-12) << ray;
            EXPECT_NEAR(0.5 + c.base * std::cos(theta - c.halfAngle), from->m_x1_, 1e-12) << ray;
            EXPECT_NEAR(0.5 + c.base * std::cos(theta + c.halfAngle), lines[2 * ray].first, 1e-12) << ray;
            // The tips lie on the full radius 0.5 whatever the gap is.
            EXPECT_NEAR(0.5 + 0.5 * std::cos(theta), lines[2 * ray + 1].first, 1e-12) << ray;
            EXPECT_NEAR(0.5 + 0.5 * std::sin(theta), lines[2 * ray + 1].second, 1e-12) << ray;
        }
    }
}

TEST(ComputedPresetOutlinesTest, MoonInnerCurveHeightComesFromItsOffset) {
    struct Case {
        // used is the offset after limiting, and k = sqrt(0.25 / (1 - used * used)). An offset of
        // 0.5 gives sqrt(0.25 / 0.75) = 0.577, and 0 gives 0.5. At 1 the divisor would be 0 and
        // beyond it the root of a negative number, which is why 1.2 is held at 0.999.
        double a1, maxX, used, k;
    };
    const Case cases[] = {
        {0.5, 0.95, 0.5, 0.5773502692},
        {0, 0.95, 0, 0.5},
        // A point whose limits let the offset reach 1 is held just short of it.
        {1.2, 1.5, 0.999, std::sqrt(0.25 / (1 - 0.999 * 0.999))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        const auto paths = computedOutline(u"moon", presetOutlineMoon, {computedPoint(c.a1, 0, c.maxX)});
        const auto moves = pointsOfType(*paths[0], TessaryPathPoint::kMove);
        ASSERT_EQ(2u, moves.size());
        // The first move belongs to the outer edge, the second to the inner curve. That one starts
        // outside the unit box: for an offset of 0.5 at about (1.5, -0.077).
        EXPECT_NEAR(1 + c.used, moves[1]->m_x1_, 1e-12);
        // The tolerance is wider than elsewhere because the table gives k to ten decimals only.
        EXPECT_NEAR(0.5 - c.k, moves[1]->m_y1_, 1e-10);
        const auto arcs = pointsOfType(*paths[0], TessaryPathPoint::kArc);
        ASSERT_EQ(2u, arcs.size());
        EXPECT_NEAR(c.k, arcs[1]->m_hR_, 1e-10);
        EXPECT_TRUE(arcs[1]->m_bDir);
        EXPECT_TRUE(tsr::testing::outlineIsFinite(paths));
    }
}

TEST(ComputedPresetOutlinesTest, DoubleWaveShiftsItsWavesByTheSignOfTheSecondValue) {
    struct Case {
        // A negative value shortens the far end of both edges and a positive one the near end.
        // With -0.2 the top runs from 0 to 0.8 and the bottom from 1 back to 0.2; with 0.1 they
        // run from 0.1 to 1 and from 0.9 to 0.
        double a2, topStart, topEnd, bottomStart, bottomEnd;
    };
    const Case cases[] = {
        {-0.2, 0, 0.8, 1, 0.2},
        {0, 0, 1, 1, 0},
        {0.1, 0.1, 1, 0.9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a2);
        const auto paths = computedOutline(u"doubleWave", presetOutlineDoubleWave,
                                           {computedPoint(0.1, 0, 0.2), computedPoint(c.a2, -0.2, 0.2)});
        const auto& points = paths[0]->m_pPoints;
        // Point 0 starts the top edge and point 5 the bottom one, each followed by four curves;
        // one last point ends the path.
        ASSERT_EQ(11u, points.size());
        EXPECT_NEAR(c.topStart, points[0]->m_x1_, 1e-12);
        EXPECT_NEAR(c.topEnd, points[4]->m_x3_, 1e-12);
        // The edges lie in from the box by the first value, 0.1, at the top and at the bottom,
        // which leaves room for the waves.
        EXPECT_NEAR(0.1, points[4]->m_y3_, 1e-12);
        EXPECT_NEAR(c.bottomStart, points[5]->m_x1_, 1e-12);
        EXPECT_NEAR(c.bottomEnd, points[9]->m_x3_, 1e-12);
        EXPECT_NEAR(0.9, points[9]->m_y3_, 1e-12);
        // Every curve starts with a control point on the current point.
        for (size_t i : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u}) {
            const auto* previous = points[i - 1].get();
            // A curve ends in its third pair of coordinates, while a move or a line has its
            // position in the first. Reading the wrong pair would compare a control point with the
            // start of the next curve.
            const double x = previous->m_type == TessaryPathPoint::kCubic ? previous->m_x3_ : previous->m_x1_;
            EXPECT_EQ(x, points[i]->m_x1_) << i;
        }
    }
}

// ---- Every computed outline

TEST(ComputedPresetOutlinesTest, TheDispatchDrawsEachPresetByItsComputedOutline) {
    for (const auto& [name, hook] : kComputedOutlineHooks) {
        SCOPED_TRACE(String::literal(name)->toUTF8());
        // Two ratios, since an outline or its defaults may depend on the ratio and a dispatch that
        // dropped it could still match at 1.
        for (double r : {1.0, 0.5}) {
            const auto defaults = TessaryComplexShape::GetDefaultAdjusmentPoints(String::literal(name).get(), r);
            const auto byName = TessaryComplexShape::DoGetPrimitivePaths(String::literal(name).get(), r, defaults);
            // Both sides get the same points and ratio, so a difference in the text means that the
            // name leads to another outline.
            EXPECT_EQ(tsr::testing::outlineText(computedOutline(name, hook, defaults, r)),
                      tsr::testing::outlineText(byName));
        }
    }
    // The blank action button is the process symbol's square, face only.
    const auto blank = TessaryComplexShape::DoGetPrimitivePaths(String::literal(u"actionButtonBlank").get(), 1, {});
    EXPECT_EQ(tsr::testing::outlineText(
                  TessaryComplexShape::DoGetPrimitivePaths(String::literal(u"flowChartProcess").get(), 1, {})),
              tsr::testing::outlineText(blank));
    EXPECT_EQ(1u, blank.size());
}

TEST(ComputedPresetOutlinesTest, EveryComputedOutlineIsFiniteWithPointsAtTheirLimitsAndMissing) {
    for (const auto& [name, hook] : kComputedOutlineHooks) {
        SCOPED_TRACE(String::literal(name)->toUTF8());
        const auto defaults = TessaryComplexShape::GetDefaultAdjusmentPoints(String::literal(name).get(), 1);
        // With an empty list the first three sides would all repeat the fourth, and the limits
        // would go untested.
        ASSERT_FALSE(defaults.empty());
        // Sides 0, 1 and 2 put all points together at their defaults, minimums and maximums. Mixed
        // limits, one point low and another high, are not tried.
        for (int side = 0; side < 4; ++side) {
            TessaryAdjusmentPointList points;
            // Side 3 gives no point at all: each is the preset's default.
            for (const auto& p : defaults) {
                if (side == 3) break;
                const double x = side == 0 ? p->m_dX : side == 1 ? p->m_dMinX : p->m_dMaxX;
                const double y = side == 0 ? p->m_dY : side == 1 ? p->m_dMinY : p->m_dMaxY;
                // The limits travel with the changed value, so the value lies within its own range
                // and is not moved back by them.
                points.push_back(make<TessaryAdjusmentPoint>(x, y, p->m_dMinX, p->m_dMaxX, p->m_dMinY, p->m_dMaxY));
            }
            // The ratio 0 is what a shape without a width hands on, so an outline that divides by
            // the ratio has to cope with it.
            for (double r : {0.0, 1.0, 3.0}) {
                const auto paths = computedOutline(name, hook, points, r);
                EXPECT_GT(paths[0]->GetPathPointCount(), 0u);
                EXPECT_TRUE(tsr::testing::outlineIsFinite(paths)) << "side " << side << " r " << r;
            }
        }
        // Without points the outline is the one of the default points.
        EXPECT_EQ(tsr::testing::outlineText(computedOutline(name, hook, defaults)),
                  tsr::testing::outlineText(computedOutline(name, hook)));
    }
}

}  // namespace
}  // namespace tsr
