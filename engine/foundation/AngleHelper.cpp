#include "engine/foundation/AngleHelper.h"

#include <cmath>

namespace tsr::AngleHelper {

namespace {

// Angles within this many turns are shifted one turn at a time, which gives
// the exact results callers compare against; anything larger is first brought
// close with fmod so that normalising cannot take unbounded time.
constexpr double kStepLimit = 1024.0;

double Normalize(double angle, double lower, double upper, double turn) {
    if (!(std::fabs(angle) < kStepLimit * turn))
        angle = std::fmod(angle, turn);
    while (angle < lower)
        angle += turn;
    while (angle >= upper)
        angle -= turn;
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
    if (positive)
        return Normalize(angle, 0.0, kFullTurnRadians, kFullTurnRadians);
    return Normalize(angle, -kHalfTurnRadians, kHalfTurnRadians, kFullTurnRadians);
}

double NormalizeDegrees(double angle, bool positive) {
    if (positive)
        return Normalize(angle, 0.0, 360.0, 360.0);
    return Normalize(angle, -180.0, 180.0, 360.0);
}

}  // namespace tsr::AngleHelper
