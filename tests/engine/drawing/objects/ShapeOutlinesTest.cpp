// The outlines of the simple shapes: the preset each one asks for, the adjust value it passes and
// the paths that come back, unflipped and flipped, and flat frames that must stay finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "tests/support/drawing/OutlineText.h"

namespace tsr {
namespace {

using tsr::testing::outlineIsFinite;
using tsr::testing::outlineText;

// Each shape on the frame (0, 0)-(4, 2): 4 wide, 2 high.
Ref<TessaryGraphicObjectBase> outlineShape(const std::string& kind) {
    // Stays null unless kind is one of the nine names below, and is used without a check at the
    // end, so a new kind needs its own line here.
    Ref<TessaryGraphicObjectBase> shape;
    if (kind == "rect") shape = make<QuilletRectangle>(nullptr);
    if (kind == "roundRect") {
        auto rectangle = make<QuilletRectangle>(nullptr);
        // The radius is 0.25 of the shorter side, 0.5, which is 0.125 of the width and 0.25 of the
        // height in the expected arcs.
        rectangle->SetCornerRadiusRatio_(true, 0.25);
        shape = rectangle;
    }
    if (kind == "ellipse") shape = make<QuilletEllipse>(nullptr);
    if (kind == "triangle") {
        auto triangle = make<QuilletTriangle>(nullptr);
        // Puts the apex at 0.2 of the width, seen as M(0.2000,0.0000) in the expected outline.
        triangle->SetApexRatio_(0.2);
        shape = triangle;
    }
    if (kind == "parallelogram") {
        auto parallelogram = make<QuilletParallelogram>(nullptr);
        // The slant is a distance, not a ratio: 1 on a width of 4 puts the upper left corner at
        // 0.25.
        parallelogram->SetSlantDistance_(1);
        shape = parallelogram;
    }
    if (kind == "diamond") shape = QuilletPolygon::initWithSides(nullptr, 4);
    if (kind == "pentagon") shape = QuilletPolygon::initWithSides(nullptr, 5);
    if (kind == "hexagon") shape = QuilletPolygon::initWithSides(nullptr, 6);
    if (kind == "octagon") shape = QuilletPolygon::initWithSides(nullptr, 8);
    // The frame may come after the slant and the ratios because the outline is worked out from
    // both when the paths are asked for.
    shape->SetExtent_(0, 0, 4, 2);
    return shape;
}

TEST(ShapeOutlinesTest, NinePresetsUnflippedAndFlippedHorizontally) {
    // Coordinates in the outline text are fractions of the frame, so 1.0000 is the full width or
    // height. An arc lists its two radii, its start angle and its sweep in radians, followed by
    // two flags.
    struct Case {
        const char* kind;
        const char* unflipped;
        const char* flipped;
    };
    // clang-format off
    const Case cases[] = {
        {"rect",
         "M(0.0000,0.0000) L(1.0000,0.0000) L(1.0000,1.0000) L(0.0000,1.0000) Z",
         "M(1.0000,0.0000) L(0.0000,0.0000) L(0.0000,1.0000) L(1.0000,1.0000) Z"},
        {"roundRect",
         "M(0.1250,0.0000) L(0.8750,0.0000) A(0.1250,0.2500,4.7124,1.5708,e,-) L(1.0000,0.7500) "
         "A(0.1250,0.2500,0.0000,1.5708,e,-) L(0.1250,1.0000) A(0.1250,0.2500,1.5708,1.5708,e,-) "
         "L(0.0000,0.2500) A(0.1250,0.2500,3.1416,1.5708,e,-) Z",
         "M(0.8750,0.0000) L(0.1250,0.0000) A(0.1250,0.2500,-1.5708,-1.5708,e,d) L(0.0000,0.7500) "
         "A(0.1250,0.2500,3.1416,-1.5708,e,d) L(0.8750,1.0000) A(0.1250,0.2500,1.5708,-1.5708,e,d) "
         "L(1.0000,0.2500) A(0.1250,0.2500,0.0000,-1.5708,e,d) Z"},
        {"ellipse",
         "M(1.0000,0.5000) A(0.5000,0.5000,0.0000,3.1416,-,-) A(0.5000,0.5000,3.1416,3.1416,-,-) Z",
         "M(0.0000,0.5000) A(0.5000,0.5000,3.1416,-3.1416,-,d) A(0.5000,0.5000,0.0000,-3.1416,-,d) Z"},
        {"triangle",
         "M(0.2000,0.0000) L(1.0000,1.0000) L(0.0000,1.0000) Z",
         "M(0.8000,0.0000) L(0.0000,1.0000) L(1.0000,1.0000) Z"},
        {"parallelogram",
         "M(0.2500,0.0000) L(1.0000,0.0000) L(0.7500,1.0000) L(0.0000,1.0000) Z",
         "M(0.7500,0.0000) L(0.0000,0.0000) L(0.2500,1.0000) L(1.0000,1.0000) Z"},
        {"diamond",
         "M(0.5000,0.0000) L(1.0000,0.5000) L(0.5000,1.0000) L(0.0000,0.5000) Z",
         "M(0.5000,0.0000) L(0.0000,0.5000) L(0.5000,1.0000) L(1.0000,0.5000) Z"},
        {"pentagon",
         "M(0.9755,0.3785) L(0.7939,0.9909) L(0.2061,0.9909) L(0.0245,0.3785) L(0.5000,0.0000) Z",
         "M(0.0245,0.3785) L(0.2061,0.9909) L(0.7939,0.9909) L(0.9755,0.3785) L(0.5000,0.0000) Z"},
        {"hexagon",
         "M(0.7500,0.9955) L(0.2500,0.9955) L(0.0000,0.5335) L(0.2500,0.0715) L(0.7500,0.0715) L(1.0000,0.5335) Z",
         "M(0.2500,0.9955) L(0.7500,0.9955) L(1.0000,0.5335) L(0.7500,0.0715) L(0.2500,0.0715) L(0.0000,0.5335) Z"},
        {"octagon",
         "M(0.8536,0.8536) L(0.5000,1.0000) L(0.1464,0.8536) L(0.0000,0.5000) L(0.1464,0.1464) L(0.5000,0.0000) "
         "L(0.8536,0.1464) L(1.0000,0.5000) Z",
         "M(0.1464,0.8536) L(0.5000,1.0000) L(0.8536,0.8536) L(1.0000,0.5000) L(0.8536,0.1464) L(0.5000,0.0000) "
         "L(0.1464,0.1464) L(0.0000,0.5000) Z"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the kind in a failure message, as the comparisons below are the same for every
        // row.
        SCOPED_TRACE(c.kind);
        auto shape = outlineShape(c.kind);
        EXPECT_EQ(c.unflipped, outlineText(shape->GetPaths()));
        // Flipping a built outline mirrors it in place; building it anew flipped gives the same.
        shape->SetFlipX(true);
        // Compares the outline built before the flip; only the ResetPaths that follows forces a
        // new one.
        EXPECT_EQ(c.flipped, outlineText(shape->GetPaths()));
        shape->ResetPaths();
        EXPECT_EQ(c.flipped, outlineText(shape->GetPaths()));
    }
}

TEST(ShapeOutlinesTest, AdjustValuesAreLimitedButTheStoredValueIsNot) {
    struct Case {
        double apexRatio;
        const char* outline;
    };
    // The adjust value is held between 0 and 1 when the outline is made: 1.4 draws the apex at the
    // right edge, -0.2 at the left. NaN, which an ordinary range comparison would let through, is
    // drawn as 0.
    const Case cases[] = {
        {1.4, "M(1.0000,0.0000) L(1.0000,1.0000) L(0.0000,1.0000) Z"},
        {-0.2, "M(0.0000,0.0000) L(1.0000,1.0000) L(0.0000,1.0000) Z"},
        {std::numeric_limits<double>::quiet_NaN(), "M(0.0000,0.0000) L(1.0000,1.0000) L(0.0000,1.0000) Z"},
    };
    for (const Case& c : cases) {
        auto triangle = make<QuilletTriangle>(nullptr);
        triangle->SetExtent_(0, 0, 4, 2);
        triangle->SetApexRatio_(c.apexRatio);
        EXPECT_EQ(c.outline, outlineText(triangle->GetPaths())) << c.apexRatio;
    }
    // The getter still answers 1.4, so the limit belongs to drawing alone and the ratio is not
    // lost by setting it.
    auto triangle = make<QuilletTriangle>(nullptr);
    triangle->SetApexRatio_(1.4);
    EXPECT_EQ(1.4, triangle->GetApexRatio());
}

TEST(ShapeOutlinesTest, ParallelogramSlantAndPolygonSidesChooseThePreset) {
    auto left = make<QuilletParallelogram>(nullptr);
    left->SetExtent_(0, 0, 4, 2);
    left->SetSlantDistance_(1);
    // Leaning left is not the mirror image of leaning right here: the upper left corner goes to 1
    // - 1/4 = 0.75 of the width while the outline still starts there and runs clockwise.
    left->SetSlantedRight_(false);
    EXPECT_EQ("M(0.7500,0.0000) L(1.0000,0.0000) L(0.2500,1.0000) L(0.0000,1.0000) Z", outlineText(left->GetPaths()));

    const std::string octagon = outlineText(outlineShape("octagon")->GetPaths());
    // None of these counts has a preset of its own, so they are all drawn as the octagon. The zero
    // and the very large count show that the choice does not depend on a sensible number of sides.
    for (uint32_t sides : {0u, 3u, 7u, 70000u}) {
        auto polygon = QuilletPolygon::initWithSides(nullptr, sides);
        polygon->SetExtent_(0, 0, 4, 2);
        EXPECT_EQ(octagon, outlineText(polygon->GetPaths())) << sides;
    }
}

TEST(ShapeOutlinesTest, RoundedCornersAreCircularInAbsoluteTerms) {
    struct Case {
        double width, height, ratio, rx, ry;
    };
    // The radius is the ratio times the shorter side and is then divided by each side. For 4 x 2
    // and 0.25 that is 0.5, so rx = 0.5 / 4 = 0.125 and ry = 0.5 / 2 = 0.25; turning the frame to
    // 2 x 4 exchanges the two.
    const Case cases[] = {
        {4, 2, 0.25, 0.125, 0.25},
        {2, 4, 0.25, 0.25, 0.125},
        {2, 2, 0.5, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        auto rectangle = make<QuilletRectangle>(nullptr);
        rectangle->SetExtent_(0, 0, c.width, c.height);
        rectangle->SetCornerRadiusRatio_(true, c.ratio);
        // Point 0 is the move and point 1 the top edge, so point 2 is the first corner arc.
        const TessaryPathPoint* arc = rectangle->GetPaths()[0]->GetPathPoint(2);
        EXPECT_DOUBLE_EQ(c.rx, arc->m_wR_);
        EXPECT_DOUBLE_EQ(c.ry, arc->m_hR_);
        // Multiplied back by the sides, both radii must be the same length, or the corner would be
        // drawn as an ellipse.
        EXPECT_DOUBLE_EQ(arc->m_wR_ * c.width, arc->m_hR_ * c.height);
    }
}

TEST(ShapeOutlinesTest, FlatOrMissingFramesGiveFiniteOutlines) {
    // Each row is left, top, right, bottom: no width, no height, and neither. Paths are fractions
    // of the frame and radii are divided by its sides, so a zero side is where infinity or NaN
    // could get in.
    const double frames[][4] = {{1, 1, 1, 3}, {1, 1, 3, 1}, {1, 1, 1, 1}};
    for (const char* kind :
         {"rect", "roundRect", "ellipse", "triangle", "parallelogram", "diamond", "pentagon", "hexagon", "octagon"}) {
        for (const auto& f : frames) {
            auto shape = outlineShape(kind);
            shape->SetExtent_(f[0], f[1], f[2], f[3]);
            // Drops whatever outline the shape may hold, so the one checked is built for the flat
            // frame and not for the 4 x 2 frame set by outlineShape.
            shape->ResetPaths();
            EXPECT_TRUE(outlineIsFinite(shape->GetPaths())) << kind << " " << f[2] - f[0] << "x" << f[3] - f[1];
            // An empty list would pass the finiteness check, so it is ruled out separately.
            EXPECT_FALSE(shape->GetPaths().empty()) << kind;
        }
    }
    // No extent is ever set here. The rounded corner makes the outline depend on the size, and the
    // aspect ratio must answer 0 instead of dividing by a missing height.
    auto noFrame = make<QuilletRectangle>(nullptr);
    noFrame->SetCornerRadiusRatio_(true, 0.3);
    EXPECT_TRUE(outlineIsFinite(noFrame->GetPaths()));
    EXPECT_EQ(0, noFrame->GetAspectRatio());
}

// A preset without an outline of its own used to answer no paths; it is now drawn as its frame.
// "bevel" (84) was such a preset until the shape types above 83 got their outlines; every shape type
// name has one now, so only a name the dispatch does not know is left drawn as the frame.
TEST(ShapeOutlinesTest, PresetsWithoutAnOutlineAreDrawnAsTheirFrame) {
    auto shape = make<TessaryComplexShape>(nullptr, String::literal(u"noSuchPreset").get());
    shape->SetExtent_(0, 0, 2, 1);
    EXPECT_EQ("M(0.0000,0.0000) L(1.0000,0.0000) L(1.0000,1.0000) L(0.0000,1.0000) Z", outlineText(shape->GetPaths()));
    // The frame outline has already been handed out, so changing the preset must replace it
    // without a call to ResetPaths. The bevel comes back as five paths: four sloping sides and the
    // inner rectangle, inset by 0.1 of the frame.
    shape->SetPresetShapeType(String::literal(u"bevel").get());
    EXPECT_EQ(
        "M(0.0000,0.0000) L(1.0000,0.0000) L(0.9000,0.1000) L(0.1000,0.1000) Z | "
        "M(1.0000,0.0000) L(1.0000,1.0000) L(0.9000,0.9000) L(0.9000,0.1000) Z | "
        "M(0.0000,1.0000) L(1.0000,1.0000) L(0.9000,0.9000) L(0.1000,0.9000) Z | "
        "M(0.0000,0.0000) L(0.1000,0.1000) L(0.1000,0.9000) L(0.0000,1.0000) Z | "
        "M(0.1000,0.1000) L(0.9000,0.1000) L(0.9000,0.9000) L(0.1000,0.9000) Z",
        outlineText(shape->GetPaths()));
}

}  // namespace
}  // namespace tsr
