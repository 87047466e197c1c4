#pragma once
// The quarter-turn anchor rule of rotated shapes, and the operations behind the self-test group
// "ShapeHelper" that exercise shapes, their outlines and their edit handles.
#include <cstdint>

namespace tsr {

class QuilletRectangle;
class String;
class TessaryGraphicObjectBase;
class UnitTestHelper;

namespace ShapeHelper {

// Brings the angle into [0, a full turn) and writes it back (a non-finite angle becomes 0); true
// from an eighth to three eighths of a turn and from five eighths to seven eighths, where the
// binary formats keep the anchor box turned by a quarter turn.
bool LocationNeedsAdjusting(double& angle);
// Turn the model's frame into the stored anchor box and back: width and height exchanged about the
// same centre when the angle calls for it. x and y may be absent.
void ActualToRotatedLocation(double angle, double* x, double* y, double& width, double& height);
void RotatedToActualLocation(double angle, double* x, double* y, double& width, double& height);

void TraverseShapePaths(TessaryGraphicObjectBase* shape, UnitTestHelper* helper);
void TraverseShapeHandles(TessaryGraphicObjectBase* shape, UnitTestHelper* helper);
// An index outside the handle list does nothing.
void SetShapeHandlePosition(TessaryGraphicObjectBase* shape, uint32_t index, double x, double y,
                            UnitTestHelper* helper);
bool CheckShapeExtent(bool success, TessaryGraphicObjectBase* shape, double x1, double y1, double x2, double y2,
                      UnitTestHelper* helper);
bool CheckShapeFlipped(bool success, TessaryGraphicObjectBase* shape, bool flipX, bool flipY, UnitTestHelper* helper);
bool CheckRoundRectangleCornerRadiusRatio(bool success, QuilletRectangle* rectangle, double ratio,
                                          UnitTestHelper* helper);

void testTest();
void Test(UnitTestHelper* helper);
void TestLine(UnitTestHelper* helper);
void TestRoundedRect(UnitTestHelper* helper);
void TestComplexShape(const String* presetName, UnitTestHelper* helper);

}  // namespace ShapeHelper
}  // namespace tsr
