// Edit handles: where the frame handles of a shape and the ends of a line sit, what dragging them
// does to the frame and its flips, the connection point of connectors, the parameter handles of
// the simple shapes and of adjust points, flat frames included, the hit test, and the edge moves
// with their shift of a rotated box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/ShapeParameterHandles.h"
#include "engine/drawing/objects/TessaryLine.h"

namespace tsr {
namespace {

using Point = std::pair<double, double>;

// The start values are not numbers, and NaN equals nothing. A handle that leaves a coordinate
// unwritten therefore fails the comparison instead of passing on a leftover value.
Point handlePoint(HandleBase* handle) {
    Point p{std::nan(""), std::nan("")};
    handle->GetPosition(&p.first, &p.second);
    return p;
}

// The fields are left, top, right and bottom, in the order SetExtent_ takes them. The defaulted
// comparison is exact, so tests with rounding in them compare single fields with EXPECT_NEAR
// instead.
struct Frame {
    double x1, y1, x2, y2;
    bool operator==(const Frame&) const = default;
};

Frame frameOf(const TessaryObjectBase* shape) {
    Frame f{};
    shape->GetExtent(&f.x1, &f.y1, &f.x2, &f.y2);
    return f;
}

// The test framework finds this operator by the namespace of Frame and uses it to print both
// frames when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Frame& f) {
    return out << "(" << f.x1 << ", " << f.y1 << ")-(" << f.x2 << ", " << f.y2 << ")";
}

// The shape has no owner, so setters called on it have no group or document to report to. The type
// has to be named by the caller, since it cannot be deduced from four numbers.
template <typename Shape>
Ref<Shape> shapeOnFrame(double x1, double y1, double x2, double y2) {
    auto shape = make<Shape>(nullptr);
    shape->SetExtent_(x1, y1, x2, y2);
    return shape;
}

TEST(FrameHandlesTest, EightHandlesSitOnTheFrameInListOrder) {
    auto rectangle = shapeOnFrame<QuilletRectangle>(1, 1, 3, 2);
    const auto& handles = rectangle->GetHandles();
    // The order is top left, top, top right, bottom, bottom left, left, bottom right, right. It is
    // neither clockwise nor by rows, and the tests below pick handles by these indexes, so a new
    // order would break them too.
    const Point expected[] = {{1, 1}, {2, 1}, {3, 1}, {2, 2}, {1, 2}, {1, 1.5}, {3, 2}, {3, 1.5}};
    ASSERT_EQ(8u, handles.size());
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(expected[i], handlePoint(handles[i])) << "handle " << i;
        EXPECT_TRUE(handles[i]->IsFrameType());
    }
    auto* topLeft = cast<CornerHandle>(handles[0].get());
    EXPECT_EQ(handles[6].get(), topLeft->FindOppositeHandle());
    // With true the neighbour along the horizontal edge is found, here the top right corner at
    // index 2. With false it is the one along the vertical edge, the bottom left corner at index
    // 4.
    EXPECT_EQ(handles[2].get(), topLeft->FindAdjacentHandle(true));
    EXPECT_EQ(handles[4].get(), topLeft->FindAdjacentHandle(false));
    EXPECT_EQ(handles[3].get(), cast<EdgeHandle>(handles[1].get())->FindOppositeHandle());
}

TEST(FrameHandlesTest, DragsMoveEdgesAndTurnFlipsOverWhenAnEdgePassesTheOther) {
    struct Case {
        size_t handle;
        Point to;
        Frame before, after;
        bool flipX, flipY;
    };
    // In the third case the top left corner of (0, 0)-(4, 2) goes to (5, 3). The left edge at 5
    // passes the right one at 4 and the top at 3 passes the bottom at 2, so the edges trade
    // places: the frame becomes (4, 2)-(5, 3) and both flips turn over.
    const Case cases[] = {
        {3, {2, 0}, {1, 1, 3, 2}, {1, 0, 3, 1}, false, true},  // bottom edge above the top
        {6, {5, 3}, {0, 0, 4, 2}, {0, 0, 5, 3}, false, false},  {0, {5, 3}, {0, 0, 4, 2}, {4, 2, 5, 3}, true, true},
        {5, {2, 99}, {0, 0, 4, 2}, {2, 0, 4, 2}, false, false},  // the left edge ignores y
        {1, {-7, 1}, {0, 0, 4, 2}, {0, 1, 4, 2}, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets a new rectangle, because the flips stay with the shape and would carry
        // over into the next case.
        auto rectangle = shapeOnFrame<QuilletRectangle>(c.before.x1, c.before.y1, c.before.x2, c.before.y2);
        HandleBase* handle = rectangle->GetHandles()[c.handle];
        handle->SetPosition(c.to.first, c.to.second);
        SCOPED_TRACE(::testing::Message() << "handle " << c.handle);
        EXPECT_EQ(c.after, frameOf(rectangle));
        EXPECT_EQ(c.flipX, rectangle->GetFlipX());
        EXPECT_EQ(c.flipY, rectangle->GetFlipY());
    }
    // The dragged handle follows the point it was dragged to, flips and all.
    auto rectangle = shapeOnFrame<QuilletRectangle>(0, 0, 4, 2);
    rectangle->GetHandles()[0]->SetPosition(5, 3);
    // On the new frame (4, 2)-(5, 3) this point is the bottom right corner. The top left handle
    // reports it because both flips are now set, so a drag can go on with the same handle after it
    // has crossed over.
    EXPECT_EQ(Point(5, 3), handlePoint(rectangle->GetHandles()[0]));
}

TEST(FrameHandlesTest, ARotatedFrameKeepsItsUnmovedEdgeOnThePage) {
    auto rectangle = shapeOnFrame<QuilletRectangle>(0, 0, 4, 2);
    rectangle->SetRotation_(1.5707963267948966);
    // Turned a quarter turn, the right edge of the frame is its bottom on the page; moving the left
    // edge 2 to the right must leave that edge where it was.
    rectangle->GetHandles()[5]->SetPosition(2, 1);
    // Width 4 becomes 2, which alone gives (2, 0)-(4, 2) with its centre at (3, 1) and the right
    // edge's middle on the page at (3, 2). To bring that back to (2, 3) the frame shifts by (-1,
    // 1) and ends as (1, 1)-(3, 3).
    const Frame f = frameOf(rectangle);
    EXPECT_NEAR(2, f.x2 - f.x1, 1e-12);
    const double a = rectangle->GetRotation();
    const double cx = (f.x1 + f.x2) / 2, cy = (f.y1 + f.y2) / 2;
    // The middle of the right edge on the page: before the drag (2, 1) + R(a)(2, 0) = (2, 3).
    EXPECT_NEAR(2, cx + (f.x2 - cx) * std::cos(a), 1e-9);
    EXPECT_NEAR(3, cy + (f.x2 - cx) * std::sin(a), 1e-9);
}

TEST(FrameHandlesTest, HugeOrNonFiniteRotationsLeaveFiniteFramesAndOutlines) {
    for (double angle : {1e20, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        auto rectangle = shapeOnFrame<QuilletRectangle>(0, 0, 4, 2);
        // The corner radius adds a ninth handle and rounded corners, so the loops below cover the
        // parameter handle and the curved outline as well as the frame.
        rectangle->SetCornerRadiusRatio_(true, 0.2);
        rectangle->SetRotation(angle);
        // The list is fetched again for every step and not held, so the loop does not depend on
        // the list surviving a drag.
        for (size_t i = 0; i < rectangle->GetHandles().size(); ++i) rectangle->GetHandles()[i]->SetPosition(1, 1);
        const Frame f = frameOf(rectangle);
        EXPECT_TRUE(std::isfinite(f.x1) && std::isfinite(f.y1) && std::isfinite(f.x2) && std::isfinite(f.y2)) << angle;
        for (const auto& path : rectangle->GetPaths())
            for (uint32_t i = 0; i < path->GetPathPointCount(); ++i)
                EXPECT_TRUE(std::isfinite(path->GetPathPoint(i)->m_x1_)) << angle;
    }
}

TEST(LineHandlesTest, DraggingAnEndPastTheOtherFlipsTheLineAndLeavesTheOtherEnd) {
    auto line = shapeOnFrame<TessaryLine>(1, 1, 3, 2);
    const auto& handles = line->GetHandles();
    ASSERT_EQ(2u, handles.size());
    handles[1]->SetPosition(0.5, 2);
    // The end goes to x 0.5, left of the start at 1, so the frame is now 0.5 to 1 wide and
    // flipped. The start keeps its place on the page, although that place is now the right side of
    // the frame.
    EXPECT_EQ((Frame{0.5, 1, 1, 2}), frameOf(line));
    EXPECT_TRUE(line->GetFlipX());
    EXPECT_EQ(Point(1, 1), handlePoint(handles[0]));
    EXPECT_EQ(Point(0.5, 2), handlePoint(handles[1]));
    EXPECT_EQ(handles[0].get(), cast<LineEndHandle>(handles[1].get())->FindOtherHandle());
}

TEST(LineHandlesTest, TheConnectionPointIsHeldToTheLineAndAFlatFrameLeavesItAlone) {
    auto line = shapeOnFrame<TessaryLine>(0, 0, 4, 2);
    line->SetConnectorType(2);
    line->SetConnectionPoint_(0.25);
    const auto& handles = line->GetHandles();
    ASSERT_EQ(3u, handles.size());
    HandleBase* point = handles[2];
    EXPECT_FALSE(point->IsFrameType());
    // The frame is wider than high, so the ratio runs along x: 0.25 of 4 gives x 1, and y sits at
    // the middle of the height. The drags below read only x: 3 / 4 gives 0.75, and 6 / 4 is held
    // to 1.
    EXPECT_EQ(Point(1, 1), handlePoint(point));
    point->SetPosition(3, 0.2);
    EXPECT_EQ(0.75, line->GetConnectionPoint());
    point->SetPosition(6, 0.2);
    EXPECT_EQ(1, line->GetConnectionPoint());

    // Higher than wide: the point runs down the frame.
    auto tall = shapeOnFrame<TessaryLine>(0, 0, 2, 4);
    tall->SetConnectorType(1);
    // Here y counts and x does not: 1 of a height of 4 gives 0.25, whatever the 99 says.
    tall->GetHandles()[2]->SetPosition(99, 1);
    EXPECT_EQ(0.25, tall->GetConnectionPoint());

    // The second is higher than wide, but not to two decimals: the point would run along no width.
    for (Frame flat : {Frame{1, 1, 1, 1}, Frame{1, 1, 1, 1.004}}) {
        auto line0 = shapeOnFrame<TessaryLine>(flat.x1, flat.y1, flat.x2, flat.y2);
        line0->SetConnectorType(2);
        line0->SetConnectionPoint_(0.4);
        line0->GetHandles()[2]->SetPosition(5, 5);
        // Without a length to divide by there is no new ratio to work out, so the drag must leave
        // 0.4 as it was and not store an infinity or a NaN.
        EXPECT_EQ(0.4, line0->GetConnectionPoint()) << flat;
    }
    // A position that is not a number changes nothing: the ratio stays at the 1 left by the drag
    // to x 6.
    line->GetHandles()[2]->SetPosition(std::nan(""), 0);
    EXPECT_EQ(1, line->GetConnectionPoint());
    // A change of connector type builds the list again without the connection point.
    line->SetConnectorType(0);
    EXPECT_EQ(2u, line->GetHandles().size());
}

TEST(ParameterHandlesTest, TheCornerHandleSetsARatioUpToHalf) {
    struct Case {
        Point to;
        double ratio;
    };
    // The ratio is the distance from the left edge divided by the shorter side, which is 1 here.
    // Dragging to x 5 gives 4, held to 0.5; x 0 gives -1, held to 0; and x 1.2 gives 0.2 whatever
    // y is.
    const Case cases[] = {{{1, 1}, 0}, {{5, 1.5}, 0.5}, {{0, 1}, 0}, {{1.2, 7}, 0.2}};
    for (const Case& c : cases) {
        auto rectangle = shapeOnFrame<QuilletRectangle>(1, 1, 3, 2);
        rectangle->SetCornerRadiusRatio_(true, 0.4);
        HandleBase* corner = rectangle->GetHandles().at(8);
        EXPECT_FALSE(corner->IsFrameType());
        EXPECT_EQ(Point(1.4, 1), handlePoint(corner));
        corner->SetPosition(c.to.first, c.to.second);
        EXPECT_DOUBLE_EQ(c.ratio, rectangle->GetCornerRadiusRatio()) << c.to.first;
        // Dragging the radius down to 0 does not switch the rounded corner off, so its handle can
        // still be used to bring the radius back.
        EXPECT_TRUE(rectangle->GetHasCornerRadius());
    }
}

TEST(ParameterHandlesTest, TheSidesHandleStepsATenthOfATurnPerSide) {
    auto polygon = shapeOnFrame<QuilletPolygon>(0, 0, 2, 2);
    polygon->m_bAllowChangeOfSides = true;
    // The flag is set before the handles are asked for, and the sides handle then follows the
    // eight frame handles. The bare pointer is used through all the SetSides_ calls below, so it
    // counts on the list staying as built.
    HandleBase* sides = polygon->GetHandles().at(8);
    polygon->SetSides_(3);
    Point at = handlePoint(sides);
    EXPECT_DOUBLE_EQ(1, at.first);
    // The handle runs on an ellipse of 0.8 times the half frame, starting at the top with 3 sides:
    // 1 - 0.8 = 0.2. With 8 sides it has gone five tenths of a turn and is at the bottom, 1 + 0.8
    // = 1.8.
    EXPECT_DOUBLE_EQ(0.2, at.second);
    polygon->SetSides_(8);
    at = handlePoint(sides);
    EXPECT_NEAR(1, at.first, 1e-12);
    EXPECT_DOUBLE_EQ(1.8, at.second);

    struct Case {
        const char* where;
        Point to;
        uint32_t sides;
    };
    // Right and left of the centre land exactly on a step boundary (3.0000000000000004 and
    // 8.0000000000000018 steps) with the constants as written, and round up.
    const Case cases[] = {
        {"up", {1, 0}, 3},
        {"right", {2, 1}, 6},
        {"down", {1, 2}, 8},
        {"left", {0, 1}, 11},
        {"up-left", {0, 0}, 12},
        {"centre", {1, 1}, 6},
        {"not a number", {std::nan(""), 1}, 6},
    };
    for (const Case& c : cases) {
        // The count is put back to 6 before each drag. The centre has no direction and NaN has no
        // angle, so for those two the expected 6 means that nothing was changed. Up-left is 7/8 of
        // a turn, 8.75 steps, which rounds to 9 and gives 3 + 9 = 12 sides.
        polygon->SetSides_(6);
        sides->SetPosition(c.to.first, c.to.second);
        EXPECT_EQ(c.sides, polygon->GetSides()) << c.where;
    }
}

TEST(ParameterHandlesTest, TheSlantAndApexHandlesStayWithinTheFrame) {
    auto parallelogram = shapeOnFrame<QuilletParallelogram>(0, 0, 4, 2);
    HandleBase* slant = parallelogram->GetHandles().at(8);
    // The slant is kept as a distance and not as a ratio, so it is held between 0 and the frame
    // width of 4. The handle then shows the held value on the top edge and not the point dragged
    // to.
    slant->SetPosition(5, 1);
    EXPECT_EQ(4, parallelogram->GetSlantDistance());
    EXPECT_EQ(Point(4, 0), handlePoint(slant));
    slant->SetPosition(-1, 1);
    EXPECT_EQ(0, parallelogram->GetSlantDistance());

    auto triangle = shapeOnFrame<QuilletTriangle>(0, 0, 4, 2);
    // With the flip set the ratio is measured from the right: x 1 of 4 is 0.25, stored as 0.75,
    // and the handle still shows at x 1. Dragging to -3 is held to the left edge first, which is
    // ratio 1 when flipped.
    triangle->SetFlipX_(true);
    HandleBase* apex = triangle->GetHandles().at(8);
    apex->SetPosition(1, 0);
    EXPECT_EQ(0.75, triangle->GetApexRatio());
    EXPECT_EQ(Point(1, 0), handlePoint(apex));
    apex->SetPosition(-3, 0);
    EXPECT_EQ(1, triangle->GetApexRatio());
}

TEST(ParameterHandlesTest, DragsOnAFlatFrameLeaveTheValueAsItWas) {
    // The height is 2 but the width is 0, and the corner ratio divides by the shorter side. One
    // flat direction is therefore enough to leave the old value in place.
    auto rectangle = shapeOnFrame<QuilletRectangle>(1, 1, 1, 3);
    rectangle->SetCornerRadiusRatio_(true, 0.3);
    rectangle->GetHandles().at(8)->SetPosition(2, 1);
    EXPECT_EQ(0.3, rectangle->GetCornerRadiusRatio());

    auto triangle = shapeOnFrame<QuilletTriangle>(1, 1, 1, 3);
    triangle->SetApexRatio_(0.6);
    triangle->GetHandles().at(8)->SetPosition(2, 1);
    EXPECT_EQ(0.6, triangle->GetApexRatio());

    auto polygon = shapeOnFrame<QuilletPolygon>(1, 1, 1, 1);
    polygon->SetEdgeSinkRatio_(0.7);
    // The handle is made directly on the polygon and not taken from its list, so the test needs no
    // star setting or index.
    auto sink = make<PolygonEdgeSinkRatioHandle>(polygon.get());
    sink->SetPosition(5, 5);
    EXPECT_EQ(0.7, polygon->GetEdgeSinkRatio());
    const Point at = handlePoint(sink);
    // Reading the position has to work on a frame without size too, as the handle is still drawn
    // and searched there.
    EXPECT_TRUE(std::isfinite(at.first) && std::isfinite(at.second));

    auto shape = make<TessaryComplexShape>(nullptr, String::literal(u"roundRect").get());
    shape->SetExtent_(0, 0, 0, 2);
    auto point = make<TessaryAdjusmentPoint>(0.3, 0.4, 0, 1, 0, 1);
    auto adjust = make<ComplexShapeHandle>(shape.get(), point.get());
    // The two directions are judged apart. The width is 0, so x keeps its 0.3, while y on a height
    // of 2 is set to 1 / 2 = 0.5.
    adjust->SetPosition(5, 1);
    EXPECT_EQ(0.3, point->m_dX);
    EXPECT_EQ(0.5, point->m_dY);
}

TEST(ParameterHandlesTest, TheEdgeSinkAndAdjustPointHandlesMeasureFromTheFrame) {
    auto polygon = shapeOnFrame<QuilletPolygon>(0, 0, 2, 2);
    polygon->SetSides_(4);
    auto sink = make<PolygonEdgeSinkRatioHandle>(polygon.get());
    // The first side of a square inside the 0.8 ellipse runs from (0, -0.8) to (0.8, 0) about the
    // centre; its middle is 0.8 / sqrt(2) away.
    EXPECT_NEAR(0.8 / std::sqrt(2.0), sink->GetMaxDistanceFromCenter(), 1e-12);
    sink->SetPosition(1, 1);
    EXPECT_EQ(0, polygon->GetEdgeSinkRatio());
    // This is 6 above the centre, far beyond the largest distance of about 0.57, so the ratio is
    // held to 1.
    sink->SetPosition(1, -5);
    EXPECT_EQ(1, polygon->GetEdgeSinkRatio());

    auto shape = make<TessaryComplexShape>(nullptr, String::literal(u"roundRect").get());
    shape->SetExtent_(1, 1, 5, 3);
    // The numbers are x and y, then the least and greatest x, then the least and greatest y, the
    // first two as fractions of the frame. On (1, 1)-(5, 3) the point is at (1 + 0.25 * 4, 1 + 0.5
    // * 2) = (2, 2). Dragged to (4, 0), x would be 0.75 and is held to 0.5, and y would be -0.5
    // and is held to 0.
    auto point = make<TessaryAdjusmentPoint>(0.25, 0.5, 0, 0.5, 0, 1);
    auto adjust = make<ComplexShapeHandle>(shape.get(), point.get());
    EXPECT_EQ(Point(2, 2), handlePoint(adjust));
    adjust->SetPosition(4, 0);
    EXPECT_EQ(0.5, point->m_dX);
    EXPECT_EQ(0, point->m_dY);
}

TEST(HandleSearchTest, ParameterHandlesAreFoundFirstInAHalfOpenSquare) {
    auto rectangle = shapeOnFrame<QuilletRectangle>(1, 1, 3, 2);
    // A radius of 0 puts the corner handle exactly on the top left frame handle. If the frame
    // handles were searched first, it could not be picked up again.
    rectangle->SetCornerRadiusRatio_(true, 0);
    const auto& handles = rectangle->GetHandles();
    EXPECT_EQ(handles[8].get(), rectangle->GetHandleAtPosition(1, 1, 0.1));
    EXPECT_EQ(handles[8].get(), rectangle->GetHandleAtPosition(0.9, 0.9, 0.1));
    EXPECT_EQ(handles[1].get(), rectangle->GetHandleAtPosition(2, 1.05, 0.1));
    EXPECT_EQ(nullptr, rectangle->GetHandleAtPosition(1.1, 1.5, 0.1));
}

TEST(HandleSearchTest, OnlyAFrameDragOnACustomGeometryKeepsItsOutline) {
    auto custom = make<TessaryComplexShape>(nullptr, String::literal(u"").get());
    custom->SetExtent_(0, 0, 2, 1);
    custom->GetPaths();
    // The path is added by hand after GetPaths has run, so it stands for an outline that could not
    // be built again if a frame drag threw it away.
    custom->m_pPaths.push_back(make<TessaryPath>());
    custom->GetHandles()[6]->SetPosition(3, 2);
    EXPECT_EQ(1u, custom->m_pPaths.size());

    auto preset = make<TessaryComplexShape>(nullptr, String::literal(u"diamond").get());
    preset->SetExtent_(0, 0, 2, 1);
    EXPECT_EQ(1u, preset->GetPaths().size());
    preset->GetHandles()[6]->SetPosition(3, 2);
    // The member is read directly, because GetPaths would fill an emptied list again and hide that
    // the drag had cleared it. The next line then checks that refilling.
    EXPECT_TRUE(preset->m_pPaths.empty());
    EXPECT_EQ(1u, preset->GetPaths().size());
}

TEST(HandleSearchTest, TheToleranceSquareHoldsItsLowSidesAndNotItsHighSides) {
    auto rectangle = shapeOnFrame<QuilletRectangle>(0, 0, 10, 10);
    HandleBase* right = rectangle->GetHandles()[7];  // the middle of the right edge, (10, 5)
    struct Case {
        Point touch;
        bool hit;
    };
    // A tolerance of 0.25 has no rounding in binary, so the touches at 9.75 and 10.25 lie exactly
    // on the sides. The last touch is about 0.34 away on the diagonal and still hits, because the
    // reach is a square and not a circle.
    const Case cases[] = {
        {{9.75, 5}, true}, {{10.25, 5}, false}, {{10, 4.75}, true}, {{10, 5.25}, false}, {{10.24, 5.24}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit ? right : nullptr, rectangle->GetHandleAtPosition(c.touch.first, c.touch.second, 0.25))
            << c.touch.first << ", " << c.touch.second;
}

TEST(HandleSearchTest, OfTwoLineEndsInReachTheStartIsFoundAndAShapeWithoutHandlesHasNone) {
    auto line = shapeOnFrame<TessaryLine>(0, 0, 0.1, 0.1);
    ASSERT_EQ(2u, line->GetHandles().size());
    EXPECT_EQ(line->GetHandles()[0].get(), line->GetHandleAtPosition(0.05, 0.05, 1));

    // An empty SetupHandles leaves the list without entries, so the search has to return null even
    // for a touch on the shape with a wide tolerance.
    struct HandleLessShape : TessaryGraphicObjectBase {
        HandleLessShape() : TessaryGraphicObjectBase(nullptr) {}
        Ref<TessaryObjectBase> GetObjectCopy() const override { return make<HandleLessShape>(); }
        void SetupHandles() override {}
    };
    auto bare = make<HandleLessShape>();
    bare->SetExtent_(0, 0, 1, 1);
    EXPECT_EQ(nullptr, bare->GetHandleAtPosition(0, 0, 10));
}

using EdgeMove = void (TessaryGraphicObjectBase::*)(double, double*, double*, double*, double*, bool*);

TEST(FrameEdgeMoveTest, AnEdgeMovedPastItsOppositeTurnsTheBoxOver) {
    struct Case {
        const char* name;
        EdgeMove move;
        double v;
        Frame after;
        bool flipped;
    };
    // An edge moved exactly onto its opposite gives a box without width but does not count as
    // turned over: left to 4 leaves (4, 2)-(4, 4) unflipped.
    const Case cases[] = {
        {"left", &TessaryGraphicObjectBase::SetLeftPosition, 5, {4, 2, 5, 4}, true},
        {"left", &TessaryGraphicObjectBase::SetLeftPosition, 3, {3, 2, 4, 4}, false},
        {"left", &TessaryGraphicObjectBase::SetLeftPosition, 4, {4, 2, 4, 4}, false},
        {"right", &TessaryGraphicObjectBase::SetRightPosition, 1, {1, 2, 2, 4}, true},
        {"right", &TessaryGraphicObjectBase::SetRightPosition, 3, {2, 2, 3, 4}, false},
        {"right", &TessaryGraphicObjectBase::SetRightPosition, 2, {2, 2, 2, 4}, false},
        {"top", &TessaryGraphicObjectBase::SetTopPosition, 5, {2, 4, 4, 5}, true},
        {"top", &TessaryGraphicObjectBase::SetTopPosition, 1, {2, 1, 4, 4}, false},
        {"bottom", &TessaryGraphicObjectBase::SetBottomPosition, 1, {2, 1, 4, 2}, true},
        {"bottom", &TessaryGraphicObjectBase::SetBottomPosition, 6, {2, 2, 4, 6}, false},
    };
    auto rectangle = shapeOnFrame<QuilletRectangle>(0, 0, 1, 1);
    for (const Case& c : cases) {
        Frame f{2, 2, 4, 4};
        // The flag starts as the opposite of what is expected, so the move has to write it in both
        // directions, false included.
        bool flipped = !c.flipped;
        ((*rectangle).*c.move)(c.v, &f.x1, &f.y1, &f.x2, &f.y2, &flipped);
        EXPECT_EQ(c.after, f) << c.name << " to " << c.v;
        EXPECT_EQ(c.flipped, flipped) << c.name << " to " << c.v;
    }
    // The moves work on the values handed in only.
    EXPECT_EQ((Frame{0, 0, 1, 1}), frameOf(rectangle));
}

TEST(FrameEdgeMoveTest, ARotatedBoxShiftsAlongItsOwnAxes) {
    auto rectangle = shapeOnFrame<QuilletRectangle>(0, 0, 1, 1);
    Frame f{2, 0, 6, 1};
    // The first argument is the centre before the edge moved. Here it goes from 3 to 4, but
    // without a rotation no shift is needed, so the same frame can be used again below.
    rectangle->AdjustForLeftRightChangeWhileRotated(3, &f.x1, &f.y1, &f.x2, &f.y2);
    EXPECT_EQ((Frame{2, 0, 6, 1}), f);

    rectangle->SetRotation_(0.5);
    rectangle->AdjustForLeftRightChangeWhileRotated(3, &f.x1, &f.y1, &f.x2, &f.y2);
    // The centre moved 1 along x, but on the turned box that move points along (cos 0.5, sin 0.5).
    // The shift is the difference, (cos 0.5 - 1, sin 0.5), and both edges of a pair take it, so
    // the size stays the same.
    EXPECT_NEAR(-0.12241743810962724, f.x1 - 2, 1e-15);
    EXPECT_NEAR(-0.12241743810962724, f.x2 - 6, 1e-15);
    EXPECT_NEAR(0.479425538604203, f.y1, 1e-15);
    EXPECT_NEAR(0.479425538604203, f.y2 - 1, 1e-15);

    // The twin on the other axis: the centre moved down by 1 is carried along (-sin, cos).
    Frame g{0, 2, 1, 6};
    rectangle->AdjustForTopBottomChangeWhileRotated(3, &g.x1, &g.y1, &g.x2, &g.y2);
    EXPECT_NEAR(-0.479425538604203, g.x1, 1e-15);
    EXPECT_NEAR(-0.479425538604203, g.x2 - 1, 1e-15);
    EXPECT_NEAR(-0.12241743810962724, g.y1 - 2, 1e-15);
    EXPECT_NEAR(-0.12241743810962724, g.y2 - 6, 1e-15);
}

// Where a point of the box lies on the page once the box is turned by a about its centre.
Point pagePointOfTurnedBox(const Frame& f, double a, double x, double y) {
    // The box turns about its own centre, so a new frame also means a new centre. That is why an
    // edge can wander on the page although its number in the frame is unchanged.
    const double cx = (f.x1 + f.x2) / 2, cy = (f.y1 + f.y2) / 2;
    return {cx + std::cos(a) * (x - cx) - std::sin(a) * (y - cy), cy + std::sin(a) * (x - cx) + std::cos(a) * (y - cy)};
}

// The middle of one edge: a left or right edge at x, or a top or bottom edge at y.
Point pageEdgeMiddle(const Frame& f, double a, bool sideEdge, double at) {
    return sideEdge ? pagePointOfTurnedBox(f, a, at, (f.y1 + f.y2) / 2)
                    : pagePointOfTurnedBox(f, a, (f.x1 + f.x2) / 2, at);
}

TEST(FrameEdgeMoveTest, TheUnmovedEdgeOfATurnedBoxKeepsItsMiddleOnThePage) {
    struct Case {
        const char* name;
        EdgeMove move;
        bool sideEdge;
        double v;
        // The unmoved edge: where it was, and where it is when the box turned over.
        double Frame::*unmoved;
        // Once the box has turned over, the unmoved edge is found on the other side. Left moved to
        // 7 on (1, 2)-(5, 4) gives a width from 5 to 7, so the edge that was x2 is now x1.
        double Frame::*unmovedTurned;
    };
    const Case cases[] = {
        {"left", &TessaryGraphicObjectBase::SetLeftPosition, true, 2, &Frame::x2, &Frame::x1},
        {"left", &TessaryGraphicObjectBase::SetLeftPosition, true, 7, &Frame::x2, &Frame::x1},
        {"right", &TessaryGraphicObjectBase::SetRightPosition, true, 3, &Frame::x1, &Frame::x2},
        {"right", &TessaryGraphicObjectBase::SetRightPosition, true, -1, &Frame::x1, &Frame::x2},
        {"top", &TessaryGraphicObjectBase::SetTopPosition, false, 3, &Frame::y2, &Frame::y1},
        {"top", &TessaryGraphicObjectBase::SetTopPosition, false, 6, &Frame::y2, &Frame::y1},
        {"bottom", &TessaryGraphicObjectBase::SetBottomPosition, false, 3.5, &Frame::y1, &Frame::y2},
        {"bottom", &TessaryGraphicObjectBase::SetBottomPosition, false, 0, &Frame::y1, &Frame::y2},
    };
    for (double angle : {0.5, -2.0, 1.5707963267948966, 3.0}) {
        auto rectangle = shapeOnFrame<QuilletRectangle>(0, 0, 1, 1);
        rectangle->SetRotation_(angle);
        // The angle is read back because the shape may store it in another form than the one
        // given, and the check should turn by the angle the shape uses.
        const double a = rectangle->GetRotation();
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " to " << c.v << " at " << angle);
            const Frame before{1, 2, 5, 4};
            Frame f = before;
            bool flipped = false;
            ((*rectangle).*c.move)(c.v, &f.x1, &f.y1, &f.x2, &f.y2, &flipped);
            const Point was = pageEdgeMiddle(before, a, c.sideEdge, before.*c.unmoved);
            // With the left edge moved to 7 at a quarter turn, the right edge's middle was at (3,
            // 3) + (0, 2) = (3, 5). The new centre is carried to (3, 6), and the edge, now on the
            // left, is 1 before it: (3, 5) again.
            const Point is = pageEdgeMiddle(f, a, c.sideEdge, f.*(flipped ? c.unmovedTurned : c.unmoved));
            EXPECT_NEAR(was.first, is.first, 1e-12);
            EXPECT_NEAR(was.second, is.second, 1e-12);
            // The moved edge did move: the box is not merely where it was.
            EXPECT_NE(before, f);
        }
    }
}

TEST(FrameEdgeMoveTest, EdgesLeftOutAreNotShifted) {
    auto rectangle = shapeOnFrame<QuilletRectangle>(0, 0, 1, 1);
    rectangle->SetRotation_(0.5);
    Frame full{1, 2, 5, 4};
    rectangle->SetLeftPosition(2, &full.x1, &full.y1, &full.x2, &full.y2, nullptr);
    double left = 1, right = 5;
    // A caller may pass null for the edges it does not want and for the flag. The others must
    // match the full call: left 2 moves the centre by 0.5, so both x values shift by 0.5 * (cos
    // 0.5 - 1), about -0.061.
    rectangle->SetLeftPosition(2, &left, nullptr, &right, nullptr, nullptr);
    EXPECT_EQ(full.x1, left);
    EXPECT_EQ(full.x2, right);

    Frame tall{1, 2, 5, 4};
    rectangle->SetBottomPosition(6, &tall.x1, &tall.y1, &tall.x2, &tall.y2, nullptr);
    double top = 2, bottom = 4;
    rectangle->SetBottomPosition(6, nullptr, &top, nullptr, &bottom, nullptr);
    EXPECT_EQ(tall.y1, top);
    EXPECT_EQ(tall.y2, bottom);
    // Both calls would also agree if neither had moved the edge, so this checks that the bottom
    // left 4. It ends near 5.88, which is 6 plus the shift of about -0.12.
    EXPECT_NE(4, bottom);
}

}  // namespace
}  // namespace tsr
