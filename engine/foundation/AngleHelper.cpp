/*
 * Converts angles between radians and degrees, and rotates, negates and wraps them into one turn.
 * Rotation and inversion compute a raw angle and always ask for the non-negative range; the
 * normalizers pick the bounds and leave the wrapping to one shared helper. The tests compare with
 * ==, so they rely on exact results.
 */
#include "engine/foundation/AngleHelper.h"

#include "engine/foundation/UnitTestHelper.h"

#include <cmath>

namespace tsr::AngleHelper {

namespace {

// Angles within this many turns are shifted one turn at a time, which gives
// the exact results callers compare against; anything larger is first brought
// close with fmod so that normalising cannot take unbounded time.
constexpr double kStepLimit = 1024.0;

// The result lies in [lower, upper), which needs upper - lower to equal turn. Adding comes first
// because a tiny negative angle plus 360 can round to 360 itself, which the second loop then takes
// to 0.
double Normalize(double angle, double lower, double upper, double turn) {
    // Negated so that NaN takes this branch too; infinity becomes NaN in fmod, and NaN ends both
    // loops at once.
    if (!(std::fabs(angle) < kStepLimit * turn)) angle = std::fmod(angle, turn);
    while (angle < lower) angle += turn;
    while (angle >= upper) angle -= turn;
    return angle;
}

}  // namespace

double RadiansToDegrees(double radians) { return (radians / kFullTurnRadians) * 360.0; }
double DegreesToRadians(double degrees) { return (degrees / 360.0) * kFullTurnRadians; }

double RotateRadians(double angle, double delta, bool direction) {
    return NormalizeRadians(direction ? angle + delta : angle - delta, true);
}

double RotateDegrees(double angle, double delta, bool direction) {
    return NormalizeDegrees(direction ? angle + delta : angle - delta, true);
}

double InvertRadians(double angle) { return NormalizeRadians(-angle, true); }
double InvertDegrees(double angle) { return NormalizeDegrees(-angle, true); }

double NormalizeRadians(double angle, bool positive) {
    if (positive) return Normalize(angle, 0.0, kFullTurnRadians, kFullTurnRadians);
    return Normalize(angle, -kHalfTurnRadians, kHalfTurnRadians, kFullTurnRadians);
}

// The upper bound is excluded: signed 540 steps to 180, then to -180.
double NormalizeDegrees(double angle, bool positive) {
    if (positive) return Normalize(angle, 0.0, 360.0, 360.0);
    return Normalize(angle, -180.0, 180.0, 360.0);
}

namespace {

bool TestNormalize() {
    return NormalizeDegrees(360, true) == 0 && NormalizeDegrees(-90, true) == 270 &&
           NormalizeDegrees(180, false) == -180 && NormalizeDegrees(-180, false) == -180 &&
           NormalizeDegrees(540, false) == -180 && NormalizeRadians(kFullTurnRadians, true) == 0;
}

// InvertDegrees(0) yields -0.0, which still equals 0.
bool TestRotate() {
    return RotateDegrees(350, 20, true) == 10 && RotateDegrees(10, 20, false) == 350 && InvertDegrees(90) == 270 &&
           InvertDegrees(0) == 0;
}

bool TestConvert() { return DegreesToRadians(180) == kHalfTurnRadians && RadiansToDegrees(kHalfTurnRadians) == 180; }

}  // namespace

void Test(UnitTestHelper* helper) {
    uint32_t group = 0;
    if (!helper || !helper->RegisterGroup(String::literal(u"TestAngleHelper"), &group)) return;
    const struct {
        const char16_t* name;
        bool (*run)();
    } tests[] = {{u"Normalize", TestNormalize}, {u"Rotate", TestRotate}, {u"Convert", TestConvert}};
    for (const auto& test : tests) {
        // A test that fails to register is not run.
        if (helper->RegisterTest(String::literal(test.name), nullptr)) helper->CurrentTestComplete(test.run());
    }
    helper->GroupComplete(group);
}

void testTest() { Test(make<UnitTestHelper>()); }

}  // namespace tsr::AngleHelper
