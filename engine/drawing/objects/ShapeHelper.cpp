/*
 * Decides from a rotation angle whether a shape's box is kept with width and height exchanged, and
 * converts between the two forms with one shared rule. The remaining functions drive shapes as a
 * self-test: Test registers a group, then each case registers itself, builds a shape, moves its
 * handles by index and reports a result. The check functions pass a success flag from one to the
 * next, so a failure found early is kept to the end.
 */
#include "engine/drawing/objects/ShapeHelper.h"

#include <cmath>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/foundation/UnitTestHelper.h"

namespace tsr::ShapeHelper {

namespace {

// Within this many turns the angle is stepped one turn at a time, which gives the results the
// binary formats' readers and writers agree on to the bit; beyond it fmod brings it close first,
// since subtracting a turn from a huge angle changes nothing.
constexpr double kShapeHelperStepLimit = 1024.0 * kGeometryFullTurn;

// Exchanging the sides about the centre is its own inverse, so both public conversions call this.
// A box at (0, 0) sized 4 by 2 becomes (1, -1) sized 2 by 4, still centred on (2, 1), and a second
// pass restores it. The angle is taken by value, so the caller's angle is not normalised.
void applyQuarterTurnRule(double angle, double* x, double* y, double& width, double& height) {
    if (!LocationNeedsAdjusting(angle)) return;
    const double w = width, h = height;
    if (x) *x = *x + w / 2 - h / 2;
    if (y) *y = *y + h / 2 - w / 2;
    width = h;
    height = w;
}

}  // namespace

bool LocationNeedsAdjusting(double& angle) {
    double a = angle;
    if (!std::isfinite(a)) a = 0;
    // fmod keeps the sign of the angle, so the result may still be negative. The loops must stay
    // in this order: adding a turn to a tiny negative angle can round to exactly a full turn,
    // which the second loop then brings to 0.
    if (!(std::fabs(a) < kShapeHelperStepLimit)) a = std::fmod(a, kGeometryFullTurn);
    while (a < 0) a += kGeometryFullTurn;
    while (a >= kGeometryFullTurn) a -= kGeometryFullTurn;
    angle = a;
    // Both ranges include their lower bound and exclude their upper one. A quarter turn back,
    // -1.5708, has become 4.7124 by now and lies in the second range; a half turn lies in neither.
    return (0.7853981633974475 <= a && a < 2.3561944901923426) || (3.9269908169872374 <= a && a < 5.497787143782133);
}

void ActualToRotatedLocation(double angle, double* x, double* y, double& width, double& height) {
    applyQuarterTurnRule(angle, x, y, width, height);
}

void RotatedToActualLocation(double angle, double* x, double* y, double& width, double& height) {
    applyQuarterTurnRule(angle, x, y, width, height);
}

// The points are read and dropped: this exercises the outline code and compares nothing.
void TraverseShapePaths(TessaryGraphicObjectBase* shape, UnitTestHelper*) {
    if (!shape) return;
    for (const auto& path : shape->GetPaths())
        for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) (void)path->GetPathPoint(i);
}

void TraverseShapeHandles(TessaryGraphicObjectBase* shape, UnitTestHelper*) {
    if (!shape) return;
    for (const auto& handle : shape->GetHandles()) {
        (void)handle->IsFrameType();
        double x = 0, y = 0;
        handle->GetPosition(&x, &y);
    }
}

void SetShapeHandlePosition(TessaryGraphicObjectBase* shape, uint32_t index, double x, double y, UnitTestHelper*) {
    if (!shape) return;
    // The list is asked for on each call, so an index refers to the handles the shape reports
    // after any earlier moves.
    const auto& handles = shape->GetHandles();
    if (index < handles.size()) handles[index]->SetPosition(x, y);
}

// Edges are compared exactly, without a tolerance, so expected values must be ones the shape
// reproduces to the bit. A match returns the incoming flag, so an earlier false never turns true.
bool CheckShapeExtent(bool success, TessaryGraphicObjectBase* shape, double x1, double y1, double x2, double y2,
                      UnitTestHelper*) {
    double left = 0, top = 0, right = 0, bottom = 0;
    shape->GetExtent(&left, &top, &right, &bottom);
    return left == x1 && top == y1 && right == x2 && bottom == y2 ? success : false;
}

bool CheckShapeFlipped(bool success, TessaryGraphicObjectBase* shape, bool flipX, bool flipY, UnitTestHelper*) {
    return shape->GetFlipX() == flipX && shape->GetFlipY() == flipY ? success : false;
}

// The flag is tested as well as the ratio, because a ratio of 0 with a corner radius set differs
// from having no corner radius.
bool CheckRoundRectangleCornerRadiusRatio(bool success, QuilletRectangle* rectangle, double ratio, UnitTestHelper*) {
    return rectangle->GetHasCornerRadius() && rectangle->GetCornerRadiusRatio() == ratio ? success : false;
}

void testTest() { Test(make<UnitTestHelper>()); }

void Test(UnitTestHelper* helper) {
    uint32_t group = 0;
    if (!helper || !helper->RegisterGroup(String::literal(u"ShapeHelper"), &group)) return;
    TestLine(helper);
    TestRoundedRect(helper);
    TestComplexShape(String::literal(u"can"), helper);
    helper->GroupComplete(group);
}

// Reports success once every step has run; no resulting coordinates are compared.
void TestLine(UnitTestHelper* helper) {
    if (!helper->RegisterTest(String::literal(u"Line"), nullptr)) return;
    auto line = make<TessaryLine>(nullptr);
    line->SetExtent_(1, 1, 3, 2);
    // A step either moves a handle (index, x, y) or sets the connector type (connector) with the
    // connection point 0.5; the paths and handles are walked before and after each.
    struct LineStep {
        int32_t connector;  // -1: a handle move
        uint32_t handle;
        double x, y;
    };
    // The first move takes handle 1 to x 0.5, left of the line's starting x of 1, and the next
    // takes it to (3, 2), the end given above. Steps with a connector type leave the other fields
    // unused.
    const LineStep steps[] = {{-1, 1, 0.5, 2},   {-1, 1, 3, 2},     {2, 0, 0, 0}, {-1, 1, 3, 4},    {-1, 1, 3, 2},
                              {-1, 2, 1.5, 1.5}, {-1, 2, 2.5, 1.5}, {1, 0, 0, 0}, {-1, 2, 1.5, 1.5}};
    TraverseShapePaths(line, helper);
    TraverseShapeHandles(line, helper);
    for (const LineStep& step : steps) {
        if (step.connector < 0) {
            SetShapeHandlePosition(line, step.handle, step.x, step.y, helper);
        } else {
            line->SetConnectorType(step.connector);
            line->SetConnectionPoint(0.5);
        }
        TraverseShapePaths(line, helper);
        TraverseShapeHandles(line, helper);
    }
    helper->CurrentTestComplete(true);
}

void TestRoundedRect(UnitTestHelper* helper) {
    if (!helper->RegisterTest(String::literal(u"RoundRect"), nullptr)) return;
    auto rectangle = make<QuilletRectangle>(nullptr);
    rectangle->SetExtent_(1, 1, 3, 2);
    rectangle->SetCornerRadiusRatio_(true, 0.4);
    TraverseShapePaths(rectangle, helper);
    TraverseShapeHandles(rectangle, helper);
    bool success = CheckShapeExtent(true, rectangle, 1, 1, 3, 2, helper);
    success = CheckShapeFlipped(success, rectangle, false, false, helper);
    success = CheckRoundRectangleCornerRadiusRatio(success, rectangle, 0.4, helper);
    // Handle 8 goes to x 1, the left edge, so the radius is expected to shrink to 0.
    SetShapeHandlePosition(rectangle, 8, 1, 1, helper);
    success = CheckRoundRectangleCornerRadiusRatio(success, rectangle, 0, helper);
    // Handle 3 is pulled to y 0, above the top edge at 1. The frame is expected to turn over that
    // edge, from 1..2 to 0..1, and to report a vertical flip.
    SetShapeHandlePosition(rectangle, 3, 2, 0, helper);
    success = CheckShapeExtent(success, rectangle, 1, 0, 3, 1, helper);
    success = CheckShapeFlipped(success, rectangle, false, true, helper);
    helper->CurrentTestComplete(success);
}

// A null preset name gives the title empty brackets and is still passed on to the shape.
void TestComplexShape(const String* presetName, UnitTestHelper* helper) {
    std::u16string name = u"Complex shape (";
    if (presetName) name += presetName->u16();
    name += u")";
    if (!helper->RegisterTest(make<String>(name), nullptr)) return;
    auto shape = make<TessaryComplexShape>(nullptr, presetName);
    shape->SetExtent_(0, 0, 2, 1);
    TraverseShapePaths(shape, helper);
    TraverseShapeHandles(shape, helper);
    SetShapeHandlePosition(shape, 0, 0.5, 0.5, helper);
    TraverseShapePaths(shape, helper);
    helper->CurrentTestComplete(true);
}

}  // namespace tsr::ShapeHelper
