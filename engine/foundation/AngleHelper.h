#pragma once
// Angle conversions, rotation and normalisation in degrees and radians.
//
// The turn constants are 15-significant-digit decimal values, not
// full-precision pi; results are expected to agree with them to the bit.

namespace tsr {
class UnitTestHelper;
}  // namespace tsr

namespace tsr::AngleHelper {

inline constexpr double kFullTurnRadians = 6.28318530717958;
inline constexpr double kHalfTurnRadians = 3.14159265358979;

double RadiansToDegrees(double radians);
double DegreesToRadians(double degrees);

// Adds delta when direction is set, subtracts it otherwise; the result is in
// the positive range.
double RotateRadians(double angle, double delta, bool direction);
double RotateDegrees(double angle, double delta, bool direction);
double InvertRadians(double angle);
double InvertDegrees(double angle);

// positive: 0 (inclusive) to a full turn (exclusive); otherwise minus half a
// turn (inclusive) to half a turn (exclusive). A non-finite angle gives NaN.
double NormalizeRadians(double angle, bool positive);
double NormalizeDegrees(double angle, bool positive);

// Built-in self-test: the group "TestAngleHelper"; testTest runs it with a new harness.
void Test(UnitTestHelper* helper);
void testTest();

}  // namespace tsr::AngleHelper
