// The presets that have no OfficeArt shape type number, found by their exact name before the shape
// type lookup: the outlines drawn directly, the ones handed to shared builders, the three that
// compute guides first, and the angle presets whose defaults must reach the outline whole.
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

const char16_t* const kDrawingMLOnlyNames[] = {
    u"chartPlus",
    u"chartStar",
    u"chartX",
    u"chord",
    u"cloud",
    u"corner",
    u"cornerTabs",
    u"decagon",
    u"diagStripe",
    u"dodecagon",
    u"funnel",
    u"gear6",
    u"gear9",
    u"halfFrame",
    u"heptagon",
    u"leftCircularArrow",
    u"leftRightCircularArrow",
    u"leftRightRibbon",
    u"mathDivide",
    u"mathEqual",
    u"mathMinus",
    u"mathMultiply",
    u"mathNotEqual",
    u"mathPlus",
    u"pie",
    u"pieWedge",
    u"plaqueTabs",
    u"round1Rect",
    u"round2DiagRect",
    u"round2SameRect",
    u"snip1Rect",
    u"snip2DiagRect",
    u"snip2SameRect",
    u"snipRoundRect",
    u"star4",
    u"star6",
    u"star7",
    u"star8",
    u"star10",
    u"star12",
    u"swooshArrow",
    u"teardrop",
};

Ref<TessaryAdjusmentPoint> mlPoint(double x, double minX = -10, double maxX = 10) {
    return make<TessaryAdjusmentPoint>(x, 0, minX, maxX, 0, 0);
}

TessaryPathList mlOutline(const char16_t* name, const TessaryAdjusmentPointList& points) {
    return TessaryComplexShape::DoGetPrimitivePaths(String::literal(name).get(), 1, points);
}

TessaryPathList mlDefaultOutline(const char16_t* name) {
    const auto defaults = TessaryComplexShape::GetDefaultAdjusmentPoints(String::literal(name).get(), 1);
    return mlOutline(name, defaults);
}

std::vector<std::pair<double, double>> mlCorners(const TessaryPath& path) {
    std::vector<std::pair<double, double>> corners;
    for (const auto& p : path.m_pPoints)
        if (p->m_type == TessaryPathPoint::kMove || p->m_type == TessaryPathPoint::kLine)
            corners.emplace_back(p->m_x1_, p->m_y1_);
    return corners;
}

const TessaryPathPoint* mlFirstArc(const TessaryPath& path) {
    for (const auto& p : path.m_pPoints)
        if (p->m_type == TessaryPathPoint::kArc) return p.get();
    return nullptr;
}

TEST(DrawingMLPresetOutlinesTest, NamesAreMatchedExactlyBeforeTheShapeTypeLookup) {
    struct Case {
        const char16_t* name;
        const char* outline;
    };
    const Case cases[] = {
        {u"cloud", ""},
        {u"leftCircularArrow", "M(0.0000,0.0000) Z"},
        {u"chartX", "M(0.0000,0.0000) L(1.0000,1.0000) M(1.0000,0.0000) L(0.0000,1.0000) Z"},
        {u"diagStripe", "M(0.5000,0.0000) L(1.0000,0.0000) L(0.0000,1.0000) L(0.0000,0.5000) Z"},
        {u"corner",
         "M(0.0000,0.0000) L(0.2000,0.0000) L(0.2000,0.8000) L(1.0000,0.8000) L(1.0000,1.0000) "
         "L(0.0000,1.0000) Z"},
        {u"snip1Rect", "M(0.0000,0.0000) L(0.8000,0.0000) L(1.0000,0.2000) L(1.0000,1.0000) L(0.0000,1.0000) Z"},
        {u"round1Rect",
         "M(0.0000,0.0000) L(0.7000,0.0000) A(0.3000,0.3000,4.7124,1.5708,e,-) L(1.0000,1.0000) "
         "L(0.0000,1.0000) Z"},
        {u"teardrop", "M(1.0000,0.5000) A(0.5000,0.5000,0.0000,4.7124,-,-) L(1.0000,0.0000) Z"},
        // Another letter case is no DrawingML-only name: without a shape type number of its own it is
        // the frame.
        {u"Cloud", "M(0.0000,0.0000) L(1.0000,0.0000) L(1.0000,1.0000) L(0.0000,1.0000) Z"},
        {u"CHARTX", "M(0.0000,0.0000) L(1.0000,0.0000) L(1.0000,1.0000) L(0.0000,1.0000) Z"},
    };
    for (const Case& c : cases) {
        const auto paths = mlDefaultOutline(c.name);
        ASSERT_EQ(1u, paths.size()) << String::literal(c.name)->toUTF8();
        EXPECT_EQ(c.outline, tsr::testing::outlineText(paths)) << String::literal(c.name)->toUTF8();
    }
}

TEST(DrawingMLPresetOutlinesTest, StarFourByItsExactNameIsTheNamedStar) {
    // The named builder takes its depth from the first point and starts at the bottom.
    const auto named = mlOutline(u"star4", {mlPoint(0.2)});
    const auto namedCorners = mlCorners(*named[0]);
    ASSERT_EQ(8u, namedCorners.size());
    EXPECT_NEAR(0.5, namedCorners[0].first, 1e-12);
    EXPECT_NEAR(1, namedCorners[0].second, 1e-12);
    for (size_t i = 0; i < namedCorners.size(); ++i)
        EXPECT_NEAR(i % 2 ? 0.3 : 0.5, std::hypot(namedCorners[i].first - 0.5, namedCorners[i].second - 0.5), 1e-12);
}

TEST(DrawingMLPresetOutlinesTest, StarFourInAnotherLetterCaseIsTheFixedStarOfItsShapeType) {
    // The fixed star reads no point: its inner corners stay at four fifths of the radius.
    const auto fixed = mlOutline(u"Star4", {mlPoint(0.2)});
    ASSERT_EQ(1u, fixed.size());
    const auto corners = mlCorners(*fixed[0]);
    ASSERT_EQ(8u, corners.size());
    EXPECT_NEAR(0.5, corners[0].first, 1e-12);
    EXPECT_NEAR(0, corners[0].second, 1e-12);
    // Outer corners on the axes, the inner ones at four fifths of the radius between them.
    const std::pair<double, double> outer[] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(outer[i].first, corners[2 * i].first, 1e-12) << i;
        EXPECT_NEAR(outer[i].second, corners[2 * i].second, 1e-12) << i;
        EXPECT_NEAR(0.4, std::hypot(corners[2 * i + 1].first - 0.5, corners[2 * i + 1].second - 0.5), 1e-12) << i;
    }
}

TEST(DrawingMLPresetOutlinesTest, StarsWithoutPointsAreRegularPolygonsOnTheOuterRadius) {
    for (const auto& [name, n] : {std::pair{u"star10", 10u}, std::pair{u"star12", 12u}}) {
        SCOPED_TRACE(n);
        const auto corners = mlCorners(*mlDefaultOutline(name)[0]);
        ASSERT_EQ(2 * n, corners.size());
        for (const auto& [x, y] : corners) EXPECT_NEAR(0.5, std::hypot(x - 0.5, y - 0.5), 1e-12);
    }
}

TEST(DrawingMLPresetOutlinesTest, MathEqualBarsFollowTheirGuides) {
    struct Case {
        const char* label;
        Ref<TessaryAdjusmentPoint> p1, p2;
        double topOfUpper, topOfLower;
    };
    // A missing first point reads as 0, and a gap of 0 stands for half the frame, which the bar
    // thickness then bounds: both bars are as thick as the half gap.
    const Case cases[] = {
        {"defaults", mlPoint(0.2, 0.001, 0.25), mlPoint(0.2, 0.001, 0.25), 0.1, 0.7},
        {"no first point", nullptr, mlPoint(0.2, 0.001, 0.25), -0.1, 0.8},
        {"thin bars", mlPoint(0.1, 0.001, 0.25), mlPoint(0.05, 0.001, 0.25), 0.3, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto paths = TessaryComplexShape::DoDoGetPrimitivePaths(
            String::literal(u"mathEqual").get(), 1, c.p1.get(), c.p2.get(), nullptr, nullptr, nullptr);
        const auto corners = mlCorners(*paths[0]);
        ASSERT_EQ(8u, corners.size());
        EXPECT_NEAR(c.topOfUpper, corners[0].second, 1e-12);
        // The lower bar is drawn from its bottom edge; its top is its third corner.
        EXPECT_NEAR(c.topOfLower, corners[6].second, 1e-12);
        // The bars mirror each other about the middle.
        EXPECT_NEAR(1 - corners[0].second, corners[4].second, 1e-12);
    }
}

TEST(DrawingMLPresetOutlinesTest, MathDivideDefaultsGiveDotsOfNegativeRadiusThatDrawNothing) {
    const auto paths = mlDefaultOutline(u"mathDivide");
    ASSERT_EQ(1u, paths.size());
    const TessaryPathPoint* dot = mlFirstArc(*paths[0]);
    ASSERT_NE(nullptr, dot);
    // t = min(0.1, 0.25 - 0.2) = 0.05, r = min(0.1, 0.5 - 0.05 - 0.75) = -0.3.
    EXPECT_NEAR(-0.3, dot->m_wR_, 1e-12);
    const auto flat = tsr::testing::flattenOutline(paths, tsr::testing::FlatFrame{});
    ASSERT_EQ(3u, flat.size());
    EXPECT_EQ(1u, flat[0].points.size());
    EXPECT_EQ(1u, flat[1].points.size());
    EXPECT_NEAR(0.45, flat[2].points[0].y, 1e-12);
    EXPECT_NEAR(0.55, flat[2].points[2].y, 1e-12);

    // With room for them the dots are whole circles above and below the bar.
    const auto roomy = mlOutline(u"mathDivide", {mlPoint(0.05), mlPoint(0.1), mlPoint(0.8)});
    const auto dots = tsr::testing::flattenOutline(roomy, tsr::testing::FlatFrame{});
    ASSERT_EQ(3u, dots.size());
    for (size_t i = 0; i < 2; ++i) {
        // r = min(0.1, 0.5 - 0.05 - 0.2) = 0.1; the dot's centre sits qd = 0.5 from the middle.
        double top = 2, bottom = -2;
        for (const auto& p : dots[i].points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        EXPECT_NEAR(0.2, bottom - top, 1e-4) << i;
        EXPECT_NEAR(i ? 1.0 : 0.0, (top + bottom) / 2, 1e-4) << i;
    }
}

TEST(DrawingMLPresetOutlinesTest, AnglePresetDefaultsReachTheOutlineUnclamped) {
    struct Case {
        const char16_t* name;
        double moveX, moveY, start, sweep;
        bool backwards;
    };
    const double pi = kGeometryHalfTurn;
    const Case cases[] = {
        {u"pie", 1, 0.5, 0, 3 * pi / 2, false},
        {u"pieWedge", 0, 0.5, pi, pi / 2, false},
        {u"chord", 0.5 + 0.5 * std::cos(4.0840704496667275), 0.5 + 0.5 * std::sin(4.0840704496667275),
         4.0840704496667275, -pi / 2 - 4.0840704496667275, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::literal(c.name)->toUTF8());
        const auto paths = mlDefaultOutline(c.name);
        const auto& points = paths[0]->m_pPoints;
        ASSERT_GE(points.size(), 2u);
        EXPECT_NEAR(c.moveX, points[0]->m_x1_, 1e-12);
        EXPECT_NEAR(c.moveY, points[0]->m_y1_, 1e-12);
        const TessaryPathPoint* arc = mlFirstArc(*paths[0]);
        ASSERT_NE(nullptr, arc);
        EXPECT_NEAR(c.start, arc->m_stAng, 1e-12);
        EXPECT_NEAR(c.sweep, arc->m_swAng, 1e-12);
        EXPECT_EQ(c.backwards, arc->m_bDir);
    }
}

TEST(DrawingMLPresetOutlinesTest, EveryNameDrawsFiniteOutlinesWithPointsAtTheirLimits) {
    for (const char16_t* name : kDrawingMLOnlyNames) {
        SCOPED_TRACE(String::literal(name)->toUTF8());
        const auto defaults = TessaryComplexShape::GetDefaultAdjusmentPoints(String::literal(name).get(), 1);
        for (int side = 0; side < 3; ++side) {
            TessaryAdjusmentPointList points;
            for (const auto& p : defaults) {
                const double x = side == 0 ? p->m_dX : side == 1 ? p->m_dMinX : p->m_dMaxX;
                points.push_back(
                    make<TessaryAdjusmentPoint>(x, p->m_dY, p->m_dMinX, p->m_dMaxX, p->m_dMinY, p->m_dMaxY));
            }
            for (double r : {0.0, 1.0, 3.0}) {
                const auto paths = TessaryComplexShape::DoGetPrimitivePaths(String::literal(name).get(), r, points);
                ASSERT_FALSE(paths.empty());
                EXPECT_TRUE(tsr::testing::outlineIsFinite(paths)) << "side " << side << " r " << r;
            }
        }
    }
}

TEST(DrawingMLPresetOutlinesTest, TheBuildLeavesNoReferenceToTheAdjustPoints) {
    // gear6 hands its points on to a builder, which must not keep them.
    for (const char16_t* name : {u"gear6", u"funnel", u"mathEqual", u"rect"}) {
        SCOPED_TRACE(String::literal(name)->toUTF8());
        Ref<TessaryAdjusmentPoint> point = mlPoint(0.2);
        const auto paths = TessaryComplexShape::DoDoGetPrimitivePaths(String::literal(name).get(), 1, point.get(),
                                                                      point.get(), nullptr, nullptr, nullptr);
        EXPECT_FALSE(paths.empty());
        EXPECT_TRUE(point->isSolelyOwned());
    }
}

}  // namespace
}  // namespace tsr
