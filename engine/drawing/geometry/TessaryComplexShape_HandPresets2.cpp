// The preset outlines of shape types 84 to 200 that are computed rather than fixed rows: the
// braces with their curl radius, the bent arrow, the block arc, the circular, U-turn and curved
// arrows, the sun's rays, the moon and both forms of the double wave.
#include <algorithm>
#include <cmath>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"

namespace tsr {

namespace {

constexpr double kHand2Pi = kGeometryHalfTurn;
constexpr double kHand2Quarter = kGeometryQuarterTurn;
constexpr double kHand2ThreeQuarters = kGeometryThreeQuarterTurn;

// Adjust value k raised to its minimum, then capped at its maximum; a value that is not a number
// counts as the minimum.
double hand2A(const PresetOutlineFrame& frame, int k) {
    return std::fmin(std::fmax(frame.X(k), frame.minX(k)), frame.maxX(k));
}

double hand2MinY(const PresetOutlineFrame& frame, int k) {
    const TessaryAdjusmentPoint* point = frame.point(k);
    return point ? point->m_dMinY : 0;
}

void hand2Move(TessaryPath* path, double x, double y) { path->MoveToPoint(x, y); }
void hand2Line(TessaryPath* path, double x, double y) { path->LineToPoint(x, y); }
// An arc towards increasing angles, and one towards decreasing angles (its sweep is negative).
void hand2Arc(TessaryPath* path, double wR, double hR, double stAng, double swAng) {
    presetArcTo(path, wR, hR, stAng, swAng, false, false);
}
void hand2ArcBack(TessaryPath* path, double wR, double hR, double stAng, double swAng) {
    presetArcTo(path, wR, hR, stAng, swAng, false, true);
}

// ---- 87 and 88: braces

// The curl radius: the first value raised to its minimum (its maximum plays no part), and never
// more than either half of the brace.
double braceCurlRadius(const PresetOutlineFrame& frame, double a2) {
    return std::min({std::fmax(frame.X(1), frame.minX(1)), a2 / 2, (1 - a2) / 2});
}

}  // namespace

void presetOutlineLeftBrace(PresetOutlineFrame& frame) {
    TessaryPath* path = frame.first;
    const double a2 = hand2A(frame, 2);
    const double r = braceCurlRadius(frame, a2);
    hand2Move(path, 1, 0);
    hand2ArcBack(path, 0.5, r, kHand2ThreeQuarters, -kHand2Quarter);
    hand2Line(path, 0.5, a2 - r);
    hand2Arc(path, 0.5, r, 0, kHand2Quarter);
    hand2Arc(path, 0.5, r, kHand2ThreeQuarters, kHand2Quarter);
    hand2Line(path, 0.5, 1 - r);
    hand2ArcBack(path, 0.5, r, kHand2Pi, -kHand2Quarter);
    // The way back retraces the curve, so the brace encloses nothing.
    hand2Arc(path, 0.5, r, kHand2Quarter, kHand2Quarter);
    hand2Line(path, 0.5, a2 + r);
    hand2ArcBack(path, 0.5, r, 0, -kHand2Quarter);
    hand2ArcBack(path, 0.5, r, kHand2Quarter, -kHand2Quarter);
    hand2Line(path, 0.5, r);
    hand2Arc(path, 0.5, r, kHand2Pi, kHand2Quarter);
    path->Close();
}

void presetOutlineRightBrace(PresetOutlineFrame& frame) {
    TessaryPath* path = frame.first;
    const double a2 = hand2A(frame, 2);
    const double r = braceCurlRadius(frame, a2);
    hand2Move(path, 0, 0);
    hand2Arc(path, 0.5, r, kHand2ThreeQuarters, kHand2Quarter);
    hand2Line(path, 0.5, a2 - r);
    hand2ArcBack(path, 0.5, r, kHand2Pi, -kHand2Quarter);
    hand2ArcBack(path, 0.5, r, kHand2ThreeQuarters, -kHand2Quarter);
    hand2Line(path, 0.5, 1 - r);
    hand2Arc(path, 0.5, r, 0, kHand2Quarter);
    hand2ArcBack(path, 0.5, r, kHand2Quarter, -kHand2Quarter);
    hand2Line(path, 0.5, a2 + r);
    hand2Arc(path, 0.5, r, kHand2Pi, kHand2Quarter);
    hand2Arc(path, 0.5, r, kHand2Quarter, kHand2Quarter);
    hand2Line(path, 0.5, r);
    hand2ArcBack(path, 0.5, r, 0, -kHand2Quarter);
    path->Close();
}

// ---- 91: bent arrow

void presetOutlineBentArrow(PresetOutlineFrame& frame) {
    TessaryPath* path = frame.first;
    // Each value is held on one side only.
    const double H = std::fmin(frame.X(2), frame.maxX(2));
    const double W = std::fmin(frame.X(3), frame.maxX(3));
    const double T = std::fmin(std::fmax(frame.Y(4), hand2MinY(frame, 4)), W);
    const double R = std::fmin(std::fmax(frame.X(1), frame.minX(1)), 1 - H);
    hand2Move(path, 0, 1);
    hand2Line(path, 0, R + W / 2 - T / 2);
    hand2Arc(path, R, R, kHand2Pi, kHand2Quarter);
    hand2Line(path, 1 - H, W / 2 - T / 2);
    hand2Line(path, 1 - H, 0);
    hand2Line(path, 1, W / 2);
    hand2Line(path, 1 - H, W);
    hand2Line(path, 1 - H, W / 2 + T / 2);
    hand2Line(path, R, W / 2 + T / 2);
    hand2ArcBack(path, R - T, R - T, kHand2ThreeQuarters, -kHand2Quarter);
    hand2Line(path, T, 1);
    path->Close();
}

// ---- 94: notched right arrow

void presetOutlineNotchedRightArrow(PresetOutlineFrame& frame) {
    TessaryPath* path = frame.first;
    // A shape that holds no values draws the fixed outline; one that does has its head's base at x1
    // and its shaft's top edge at y2, and the notch as deep as the head is long, in the shaft's
    // share of the height, so that the notch's edges run beside the head's.
    double head = 0.75, shaft = 0.25, notch = 0.25;
    if (frame.point(1) && frame.point(2)) {
        head = frame.x(1);
        shaft = frame.y(2);
        notch = (1 - head) * (1 - 2 * shaft);
    }
    hand2Move(path, 0, shaft);
    hand2Line(path, head, shaft);
    hand2Line(path, head, 0);
    hand2Line(path, 1, 0.5);
    hand2Line(path, head, 1);
    hand2Line(path, head, 1 - shaft);
    hand2Line(path, 0, 1 - shaft);
    hand2Line(path, notch, 0.5);
    path->Close();
}

// ---- 95: block arc

void presetOutlineBlockArc(PresetOutlineFrame& frame) {
    TessaryPath* path = frame.first;
    const double a1 = hand2A(frame, 1), a2 = hand2A(frame, 2);
    hand2Move(path, 1, 0.5);
    hand2ArcBack(path, 0.5, 0.5, 0, -a2);
    // A band as thick as the radius has no inner edge: the close runs back to the start.
    if (a1 < 0.5) {
        const double inner = 0.5 - a1;
        hand2Line(path, 0.5 + inner * std::cos(a2), 0.5 - inner * std::sin(a2));
        hand2Arc(path, inner, inner, kGeometryFullTurn - a2, a2);
    }
    path->Close();
}

// ---- 99 and 100: circular arrows

void presetOutlineCircularArrow(PresetOutlineFrame& frame, uint32_t notched) {
    TessaryPath* path = frame.first;
    const double a1 = hand2A(frame, 1);
    const double s = std::fmin(std::fmax(frame.X(2), frame.minX(2)), a1 / 2);
    const double theta = frame.Y(2);
    const double X4 = frame.X(4);
    const double h = std::fmax(std::fmin(frame.X(3), X4), frame.minX(3));
    const double e = kGeometryFullTurn - X4 > h ? X4 : kGeometryFullTurn - h;
    const double R1 = 0.5 - s, R2 = 0.5 - a1 + s;
    const double middle = 0.5 - a1 / 2;
    hand2Move(path, 0.5 + R1 * std::cos(theta), 0.5 + R1 * std::sin(theta));
    hand2ArcBack(path, R1, R1, theta, -(e + theta));
    if (notched) {
        const double n = std::atan(h / (1 - a1 / 2));
        hand2Line(path, 0.5 + middle * std::cos(e - n), 0.5 - middle * std::sin(e - n));
    }
    hand2Line(path, 0.5 + R2 * std::cos(e), 0.5 - R2 * std::sin(e));
    hand2Arc(path, R2, R2, kGeometryFullTurn - e, theta + e);
    hand2Line(path, 0.5 + (0.5 - a1) * std::cos(theta), 0.5 + (0.5 - a1) * std::sin(theta));
    hand2Line(path, 0.5 + middle * std::cos(theta + h), 0.5 + middle * std::sin(theta + h));
    hand2Line(path, 0.5 + 0.5 * std::cos(theta), 0.5 + 0.5 * std::sin(theta));
    path->Close();
}

// ---- 101: U-turn arrow

void presetOutlineUturnArrow(PresetOutlineFrame& frame) {
    TessaryPath* path = frame.first;
    const double a1 = hand2A(frame, 1);
    const double W = std::fmin(frame.X(5), frame.maxX(5));
    const double shaft = std::fmax(frame.X(2), frame.minX(2));
    const double T = std::fmin(W, shaft);
    const double L3 = std::fmax(frame.X(3), frame.minX(3));
    const double H = std::fmax(shaft + L3, std::fmin(frame.X(4), frame.maxX(4)));
    const double B = H - std::fmin(H - a1, L3);
    const double c = 1 - W / 2;
    // A shaft as thick as the bend leaves the inner bend a point-sized arc.
    const bool roomInside = a1 - T > 0.001;
    const double m = roomInside ? a1 - T : 0.001;
    const double q = roomInside ? a1 : T;
    hand2Move(path, 0, 1);
    hand2Line(path, 0, a1);
    hand2Arc(path, a1, a1, kHand2Pi, kHand2Quarter);
    hand2Line(path, c + T / 2 - a1, 0);
    hand2Arc(path, a1, a1, kHand2ThreeQuarters, kHand2Quarter);
    hand2Line(path, c + T / 2, B);
    hand2Line(path, 1, B);
    hand2Line(path, c, H);
    hand2Line(path, 1 - W, B);
    hand2Line(path, c - T / 2, B);
    hand2Line(path, c - T / 2, q);
    hand2ArcBack(path, m, m, 0, -kHand2Quarter);
    hand2Line(path, q, T);
    hand2ArcBack(path, m, m, kHand2ThreeQuarters, -kHand2Quarter);
    hand2Line(path, T, 1);
    path->Close();
}

// ---- 102 to 105: curved arrows, the front band with the head and the back band behind it

namespace {

struct CurvedArrowValues {
    double t, k, a3, X2;
};

CurvedArrowValues curvedArrowValues(const PresetOutlineFrame& frame) {
    const double a3 = hand2A(frame, 3);
    // Half the band's thickness: never more than the room beside the head.
    const double t = std::fmin((1 - a3) / 2, std::fmax(frame.X(1), frame.minX(1)));
    return {t, 0.5 + a3 / 2, a3, frame.X(2)};
}

TessaryPath* curvedArrowBackPath(PresetOutlineFrame& frame) {
    TessaryPath* back = frame.newPath();
    back->m_dShadeAdjust = -0.1;
    return back;
}

}  // namespace

void presetOutlineCurvedRightArrow(PresetOutlineFrame& frame) {
    const auto [t, k, a3, X2] = curvedArrowValues(frame);
    TessaryPath* path = frame.first;
    hand2Move(path, 0, 0.5 + t);
    hand2ArcBack(path, 1 - X2, a3 / 2, kHand2Pi, -kHand2Quarter);
    hand2Line(path, 1 - X2, 1);
    hand2Line(path, 1, k);
    hand2Line(path, 1 - X2, a3);
    hand2Line(path, 1 - X2, 0.5 + a3 / 2 - t);
    hand2Arc(path, 1 - X2, a3 / 2, kHand2Quarter, kHand2Quarter);
    path->Close();
    TessaryPath* back = curvedArrowBackPath(frame);
    hand2Move(back, 0, 0.5 + t);
    hand2Line(back, 0, 0.5 - t);
    hand2Arc(back, 1, 0.5 - t, kHand2Pi, kHand2Quarter);
    hand2Line(back, 1, 2 * t);
    hand2ArcBack(back, 1, 0.5 - t, kHand2ThreeQuarters, -kHand2Quarter);
    back->Close();
}

void presetOutlineCurvedLeftArrow(PresetOutlineFrame& frame) {
    const auto [t, k, a3, X2] = curvedArrowValues(frame);
    TessaryPath* path = frame.first;
    hand2Move(path, 1, 0.5 + t);
    hand2Arc(path, 1 - X2, a3 / 2, 0, kHand2Quarter);
    hand2Line(path, X2, 1);
    hand2Line(path, 0, k);
    hand2Line(path, X2, a3);
    hand2Line(path, X2, 0.5 + a3 / 2 - t);
    hand2ArcBack(path, 1 - X2, a3 / 2, kHand2Quarter, -kHand2Quarter);
    path->Close();
    TessaryPath* back = curvedArrowBackPath(frame);
    hand2Move(back, 1, 0.5 + t);
    hand2Line(back, 1, 0.5 - t);
    hand2ArcBack(back, 1, 0.5 - t, 0, -kHand2Quarter);
    hand2Line(back, 0, 2 * t);
    hand2Arc(back, 1, 0.5 - t, kHand2ThreeQuarters, kHand2Quarter);
    back->Close();
}

void presetOutlineCurvedUpArrow(PresetOutlineFrame& frame) {
    const auto [t, k, a3, X2] = curvedArrowValues(frame);
    TessaryPath* path = frame.first;
    hand2Move(path, 0.5 + t, 1);
    hand2ArcBack(path, a3 / 2, 1 - X2, kHand2Quarter, -kHand2Quarter);
    hand2Line(path, 1, X2);
    hand2Line(path, k, 0);
    hand2Line(path, a3, X2);
    hand2Line(path, 0.5 + a3 / 2 - t, X2);
    hand2Arc(path, a3 / 2, 1 - X2, 0, kHand2Quarter);
    path->Close();
    TessaryPath* back = curvedArrowBackPath(frame);
    hand2Move(back, 0.5 + t, 1);
    hand2Line(back, 0.5 - t, 1);
    hand2Arc(back, 0.5 - t, 1, kHand2Quarter, kHand2Quarter);
    hand2Line(back, 2 * t, 0);
    hand2ArcBack(back, 0.5 - t, 1, kHand2Pi, -kHand2Quarter);
    back->Close();
}

void presetOutlineCurvedDownArrow(PresetOutlineFrame& frame) {
    const auto [t, k, a3, X2] = curvedArrowValues(frame);
    TessaryPath* path = frame.first;
    hand2Move(path, 0.5 + t, 0);
    hand2Arc(path, a3 / 2, 1 - X2, kHand2ThreeQuarters, kHand2Quarter);
    hand2Line(path, 1, 1 - X2);
    hand2Line(path, k, 1);
    hand2Line(path, a3, 1 - X2);
    hand2Line(path, 0.5 + a3 / 2 - t, 1 - X2);
    hand2ArcBack(path, a3 / 2, 1 - X2, 0, -kHand2Quarter);
    path->Close();
    TessaryPath* back = curvedArrowBackPath(frame);
    hand2Move(back, 0.5 + t, 0);
    hand2Line(back, 0.5 - t, 0);
    hand2ArcBack(back, 0.5 - t, 1, kHand2ThreeQuarters, -kHand2Quarter);
    hand2Line(back, 2 * t, 1);
    hand2Arc(back, 0.5 - t, 1, kHand2Pi, kHand2Quarter);
    back->Close();
}

// ---- 183: sun

void presetOutlineSun(PresetOutlineFrame& frame) {
    TessaryPath* path = frame.first;
    const double a1 = hand2A(frame, 1);
    const double disc = 0.5 - a1;
    hand2Move(path, a1, 0.5);
    hand2Arc(path, disc, disc, kHand2Pi, kHand2Pi);
    hand2Arc(path, disc, disc, 0, kHand2Pi);
    const double halfAngle = (0.8 - 1.6 * a1) / 2;
    const double base = 0.5 - a1 + 0.2 * a1;
    for (int i = 0; i <= 14; i += 2) {
        const double theta = i * kHand2Pi / 8;
        hand2Move(path, 0.5 + base * std::cos(theta - halfAngle), 0.5 + base * std::sin(theta - halfAngle));
        hand2Line(path, 0.5 + base * std::cos(theta + halfAngle), 0.5 + base * std::sin(theta + halfAngle));
        hand2Line(path, 0.5 + 0.5 * std::cos(theta), 0.5 + 0.5 * std::sin(theta));
        path->Close();
    }
}

// ---- 184: moon

void presetOutlineMoon(PresetOutlineFrame& frame) {
    TessaryPath* path = frame.first;
    // The inner curve's height grows without bound as a1 nears 1; a point whose limits would let it
    // get there is held just short.
    const double a1 = std::clamp(hand2A(frame, 1), -0.999, 0.999);
    const double k = std::sqrt(0.25 / (1 - a1 * a1));
    hand2Move(path, 1, 1);
    hand2Arc(path, 1, 0.5, kHand2Quarter, kHand2Pi);
    hand2Move(path, 1 + a1, 0.5 - k);
    hand2ArcBack(path, 1, k, kHand2ThreeQuarters, -kHand2Pi);
    path->Close();
}

// ---- 188: double wave, its waves shifted left (a2 below 0) or right

void presetOutlineDoubleWave(PresetOutlineFrame& frame) {
    TessaryPath* path = frame.first;
    const double a1 = hand2A(frame, 1), a2 = hand2A(frame, 2);
    // The top runs from `from` over the span w; the bottom runs back from `back` over the same span.
    const double w = a2 < 0 ? 1 + a2 : 1 - a2;
    const double from = a2 < 0 ? 0 : a2;
    const double back = a2 < 0 ? 1 : 1 - a2;
    const double topEnd = a2 < 0 ? w : 1;
    const double bottomEnd = a2 < 0 ? -a2 : 0;
    hand2Move(path, from, a1);
    path->CubicBezToPoint(from, a1, from + w / 8, 0, from + w / 4, a1);
    path->CubicBezToPoint(from + w / 4, a1, from + 3 * w / 8, 2 * a1, from + w / 2, a1);
    path->CubicBezToPoint(from + w / 2, a1, from + 5 * w / 8, 0, from + 3 * w / 4, a1);
    path->CubicBezToPoint(from + 3 * w / 4, a1, from + 7 * w / 8, 2 * a1, topEnd, a1);
    hand2Line(path, back, 1 - a1);
    path->CubicBezToPoint(back, 1 - a1, back - w / 8, 1, back - w / 4, 1 - a1);
    path->CubicBezToPoint(back - w / 4, 1 - a1, back - 3 * w / 8, 1 - 2 * a1, back - w / 2, 1 - a1);
    path->CubicBezToPoint(back - w / 2, 1 - a1, back - 5 * w / 8, 1, back - 3 * w / 4, 1 - a1);
    path->CubicBezToPoint(back - 3 * w / 4, 1 - a1, back - 7 * w / 8, 1 - 2 * a1, bottomEnd, 1 - a1);
    path->Close();
}

}  // namespace tsr
