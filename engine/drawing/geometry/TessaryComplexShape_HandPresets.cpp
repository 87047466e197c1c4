// The preset outlines drawn by loops and case analysis rather than by fixed rows of points: the
// polygon, star, gear and curved-ribbon builders, the no-smoking sign, the 8- to 32-point stars,
// the wedge callouts, the wave and the irregular seals.
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"

namespace tsr {

namespace {

constexpr double kHandPi = kGeometryHalfTurn;

void handMove(TessaryPath* path, double x, double y) { path->MoveToPoint(x, y); }
void handLine(TessaryPath* path, double x, double y) { path->LineToPoint(x, y); }
void handArc(TessaryPath* path, double wR, double hR, double stAng, double swAng, bool dir = false) {
    presetArcTo(path, wR, hR, stAng, swAng, false, dir);
}

// A point on the circle of radius rho about the box centre.
void handLineAtRadius(TessaryPath* path, double rho, double angle) {
    handLine(path, 0.5 + rho * std::cos(angle), 0.5 + rho * std::sin(angle));
}

// The arc tangent of a quotient, with 0 / 0 read as 0 so that a degenerate bar still has a
// direction.
double handAtanOfQuotient(double numerator, double denominator) {
    if (numerator == 0 && denominator == 0) return 0;
    return std::atan(numerator / denominator);
}

// ---- 57: the no-smoking sign

void drawNoSmokingSign(TessaryPath* path, double x1) {
    const double R = 0.5 - x1;
    const double h = x1 / 2;
    const double c = std::cos(kHandPi / 4);
    const double alpha = handAtanOfQuotient(R + h, R - h);
    const double beta = handAtanOfQuotient(R - h, R + h);
    handMove(path, 1, 0.5);
    handArc(path, 0.5, 0.5, 0, kHandPi);
    handArc(path, 0.5, 0.5, kHandPi, kHandPi);
    handMove(path, 0.5 + c * R + c * h, 0.5 + c * R - c * h);
    handArc(path, R, R, beta, alpha + kHandPi - beta, true);
    path->Close();
    handMove(path, 0.5 - c * R - c * h, 0.5 - c * R + c * h);
    handArc(path, R, R, beta + kHandPi, alpha - beta - kHandPi, true);
    path->Close();
}

// ---- 58 to 60: stars of 8, 16 and 32 points with the inner radius at 0.8 of the outer

void drawFixedDepthStar(TessaryPath* path, int n, double f) {
    const double top = kGeometryThreeQuarterTurn;
    handMove(path, 0.5 + 0.5 * std::cos(top), 0.5 + 0.5 * std::sin(top));
    for (int k = 1; k <= 2 * n - 1; ++k) {
        const double angle = (2 * k * kHandPi) * f + top;
        if (k % 2) handLine(path, std::cos(angle) * 0.8 * 0.5 + 0.5, std::sin(angle) * 0.8 * 0.5 + 0.5);
        else handLine(path, (std::cos(angle) + 1) * 0.5, (std::sin(angle) + 1) * 0.5);
    }
    path->Close();
}

// ---- 61 and 62: wedge callouts with a straight-edged or rounded box

// Where the tail leaves the box (1 to 8, clockwise from the right half of the top edge); a tip on
// a border between two regions goes to the first that fits.
int wedgeCalloutRegion(double X, double Y) {
    if (X >= 0.5) {
        if (Y <= 1 - X) return 1;
        if (Y <= 0.5) return 2;
        if (Y <= X) return 3;
        return 4;
    }
    if (Y > 1 - X) return 5;
    if (Y >= 0.5) return 6;
    if (Y >= X) return 7;
    return 8;
}

// One step of a wedge callout's outline: a move or line to a fixed point, to the tip, or a corner
// arc of the rounded box given by its start angle.
struct WedgeStep {
    enum Kind { kMoveTo, kLineTo, kMoveToTip, kLineToTip, kCorner } kind;
    double x, y;
};

constexpr WedgeStep kWedgeTopLeft{WedgeStep::kCorner, kHandPi, 0};
constexpr WedgeStep kWedgeTopRight{WedgeStep::kCorner, kGeometryThreeQuarterTurn, 0};
constexpr WedgeStep kWedgeBottomRight{WedgeStep::kCorner, 0, 0};
constexpr WedgeStep kWedgeBottomLeft{WedgeStep::kCorner, kGeometryQuarterTurn, 0};
constexpr WedgeStep kWedgeTip{WedgeStep::kLineToTip, 0, 0};

// clang-format off
const std::initializer_list<WedgeStep> kWedgeRectOutlines[8] = {
    {{WedgeStep::kMoveTo, 0.1, 0.1}, {WedgeStep::kLineTo, 0.5, 0.1}, kWedgeTip, {WedgeStep::kLineTo, 0.9, 0.1},
     {WedgeStep::kLineTo, 0.9, 0.9}, {WedgeStep::kLineTo, 0.1, 0.9}},
    {{WedgeStep::kMoveTo, 0.1, 0.1}, {WedgeStep::kLineTo, 0.9, 0.1}, kWedgeTip, {WedgeStep::kLineTo, 0.9, 0.5},
     {WedgeStep::kLineTo, 0.9, 0.9}, {WedgeStep::kLineTo, 0.1, 0.9}},
    {{WedgeStep::kMoveTo, 0.1, 0.1}, {WedgeStep::kLineTo, 0.9, 0.1}, {WedgeStep::kLineTo, 0.9, 0.5}, kWedgeTip,
     {WedgeStep::kLineTo, 0.9, 0.9}, {WedgeStep::kLineTo, 0.1, 0.9}},
    {{WedgeStep::kMoveTo, 0.1, 0.1}, {WedgeStep::kLineTo, 0.9, 0.1}, {WedgeStep::kLineTo, 0.9, 0.9}, kWedgeTip,
     {WedgeStep::kLineTo, 0.5, 0.9}, {WedgeStep::kLineTo, 0.1, 0.9}},
    {{WedgeStep::kMoveTo, 0.1, 0.1}, {WedgeStep::kLineTo, 0.9, 0.1}, {WedgeStep::kLineTo, 0.9, 0.9},
     {WedgeStep::kLineTo, 0.5, 0.9}, kWedgeTip, {WedgeStep::kLineTo, 0.1, 0.9}},
    {{WedgeStep::kMoveTo, 0.1, 0.1}, {WedgeStep::kLineTo, 0.9, 0.1}, {WedgeStep::kLineTo, 0.9, 0.9},
     {WedgeStep::kLineTo, 0.1, 0.9}, kWedgeTip, {WedgeStep::kLineTo, 0.1, 0.5}},
    {{WedgeStep::kMoveTo, 0.1, 0.1}, {WedgeStep::kLineTo, 0.9, 0.1}, {WedgeStep::kLineTo, 0.9, 0.9},
     {WedgeStep::kLineTo, 0.1, 0.9}, {WedgeStep::kLineTo, 0.1, 0.5}, kWedgeTip},
    {{WedgeStep::kMoveToTip, 0, 0}, {WedgeStep::kLineTo, 0.5, 0.1}, {WedgeStep::kLineTo, 0.9, 0.1},
     {WedgeStep::kLineTo, 0.9, 0.9}, {WedgeStep::kLineTo, 0.1, 0.9}, {WedgeStep::kLineTo, 0.1, 0.1}},
};

const std::initializer_list<WedgeStep> kWedgeRoundRectOutlines[8] = {
    {{WedgeStep::kMoveTo, 0.1, 0.2}, kWedgeTopLeft, {WedgeStep::kLineTo, 0.5, 0.1}, kWedgeTip,
     {WedgeStep::kLineTo, 0.8, 0.1}, kWedgeTopRight, {WedgeStep::kLineTo, 0.9, 0.8}, kWedgeBottomRight,
     {WedgeStep::kLineTo, 0.2, 0.9}, kWedgeBottomLeft},
    {{WedgeStep::kMoveTo, 0.1, 0.2}, kWedgeTopLeft, {WedgeStep::kLineTo, 0.8, 0.1}, kWedgeTopRight, kWedgeTip,
     {WedgeStep::kLineTo, 0.9, 0.5}, {WedgeStep::kLineTo, 0.9, 0.8}, kWedgeBottomRight,
     {WedgeStep::kLineTo, 0.2, 0.9}, kWedgeBottomLeft},
    {{WedgeStep::kMoveTo, 0.1, 0.2}, kWedgeTopLeft, {WedgeStep::kLineTo, 0.8, 0.1}, kWedgeTopRight,
     {WedgeStep::kLineTo, 0.9, 0.5}, kWedgeTip, {WedgeStep::kLineTo, 0.9, 0.8}, kWedgeBottomRight,
     {WedgeStep::kLineTo, 0.2, 0.9}, kWedgeBottomLeft},
    {{WedgeStep::kMoveTo, 0.1, 0.2}, kWedgeTopLeft, {WedgeStep::kLineTo, 0.8, 0.1}, kWedgeTopRight,
     {WedgeStep::kLineTo, 0.9, 0.8}, kWedgeBottomRight, kWedgeTip, {WedgeStep::kLineTo, 0.5, 0.9},
     {WedgeStep::kLineTo, 0.2, 0.9}, kWedgeBottomLeft},
    {{WedgeStep::kMoveTo, 0.1, 0.2}, kWedgeTopLeft, {WedgeStep::kLineTo, 0.8, 0.1}, kWedgeTopRight,
     {WedgeStep::kLineTo, 0.9, 0.8}, kWedgeBottomRight, {WedgeStep::kLineTo, 0.5, 0.9}, kWedgeTip,
     {WedgeStep::kLineTo, 0.2, 0.9}, kWedgeBottomLeft},
    {{WedgeStep::kMoveTo, 0.1, 0.2}, kWedgeTopLeft, {WedgeStep::kLineTo, 0.8, 0.1}, kWedgeTopRight,
     {WedgeStep::kLineTo, 0.9, 0.8}, kWedgeBottomRight, {WedgeStep::kLineTo, 0.2, 0.9}, kWedgeBottomLeft,
     kWedgeTip, {WedgeStep::kLineTo, 0.1, 0.5}},
    {{WedgeStep::kMoveTo, 0.1, 0.2}, kWedgeTopLeft, {WedgeStep::kLineTo, 0.8, 0.1}, kWedgeTopRight,
     {WedgeStep::kLineTo, 0.9, 0.8}, kWedgeBottomRight, {WedgeStep::kLineTo, 0.2, 0.9}, kWedgeBottomLeft,
     {WedgeStep::kLineTo, 0.1, 0.5}, kWedgeTip},
    {{WedgeStep::kMoveToTip, 0, 0}, {WedgeStep::kLineTo, 0.5, 0.1}, {WedgeStep::kLineTo, 0.8, 0.1}, kWedgeTopRight,
     {WedgeStep::kLineTo, 0.9, 0.8}, kWedgeBottomRight, {WedgeStep::kLineTo, 0.2, 0.9}, kWedgeBottomLeft,
     {WedgeStep::kLineTo, 0.1, 0.2}, kWedgeTopLeft},
};
// clang-format on

void drawWedgeCallout(TessaryPath* path, bool rounded, double X, double Y) {
    const int region = wedgeCalloutRegion(X, Y);
    for (const WedgeStep& step : (rounded ? kWedgeRoundRectOutlines : kWedgeRectOutlines)[region - 1]) {
        switch (step.kind) {
            case WedgeStep::kMoveTo: handMove(path, step.x, step.y); break;
            case WedgeStep::kLineTo: handLine(path, step.x, step.y); break;
            case WedgeStep::kMoveToTip: handMove(path, X, Y); break;
            case WedgeStep::kLineToTip: handLine(path, X, Y); break;
            case WedgeStep::kCorner: handArc(path, 0.1, 0.1, step.x, kGeometryQuarterTurn); break;
        }
    }
    path->Close();
}

// ---- 63: the wedge ellipse callout

void drawWedgeEllipseCallout(TessaryPath* path, double X, double Y) {
    const double dx = X - 0.5, dy = Y - 0.5;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // A tip at the centre has no direction of its own; the gap then faces right.
    double theta = 0;
    if (distance > 0 && std::isfinite(distance)) {
        theta = std::acos(std::clamp(dx / distance, -1.0, 1.0));
        if (Y <= 0.5) theta = -theta;
    }
    const double s = theta + 0.2;
    handMove(path, 0.5 + 0.5 * std::cos(s), 0.5 + 0.5 * std::sin(s));
    handArc(path, 0.5, 0.5, s, 5.88318530717958);
    handLine(path, X, Y);
    path->Close();
}

// ---- 64: the wave, shifted right (x2 of 0 or more) or left

void drawWave(TessaryPath* path, double x1, double x2) {
    if (x2 >= 0) {
        handMove(path, x2, x1);
        path->CubicBezToPoint(x2, x1, x2 + 0.125, 0, (1 + x2) / 2, x1);
        path->CubicBezToPoint((1 + x2) / 2, x1, 0.875, 2 * x1, 1, x1);
        handLine(path, 1 - x2, 1 - x1);
        path->CubicBezToPoint(1 - x2, 1 - x1, 0.875 - x2, 1, (1 - x2) / 2, 1 - x1);
        path->CubicBezToPoint((1 - x2) / 2, 1 - x1, 0.125, 1 - 2 * x1, 0, 1 - x1);
    } else {
        handMove(path, 0, x1);
        path->CubicBezToPoint(0, x1, 0.125, 0, (1 + x2) / 2, x1);
        path->CubicBezToPoint((1 + x2) / 2, x1, x2 + 0.875, 2 * x1, x2 + 1, x1);
        handLine(path, 1, 1 - x1);
        path->CubicBezToPoint(1, 1 - x1, 0.875, 1, (1 - x2) / 2, 1 - x1);
        path->CubicBezToPoint((1 - x2) / 2, 1 - x1, 0.125 - x2, 1 - 2 * x1, -x2, 1 - x1);
    }
    path->Close();
}

// ---- 71 and 72: irregular seals

// The radii are shortened by pseudo-random amounts from a generator seeded the same at every
// build, so that a seal keeps its outline while it is moved or redrawn.
void drawIrregularSeal(TessaryPath* path, int m) {
    std::minstd_rand generator;
    handMove(path, 0.14644660940672477, 0.1464466094067277);
    for (int k = 1; k <= m - 1; ++k) {
        const double d = double(generator() % 10) / 100;
        const double angle = 2 * k * kHandPi / m + 3.9269908169872374;
        handLineAtRadius(path, (k % 2 ? 0.3 : 0.5) - d, angle);
    }
    path->Close();
}

}  // namespace

void presetOutlineChevron(PresetOutlineFrame& frame) {
    // The point's base across the width, the notch as deep as the point; without a point of its
    // own the point is half the frame's height deep.
    const double base = frame.firstGiven ? frame.x(1) : 1 - frame.r / 2;
    TessaryPath* path = frame.first;
    path->MoveToPoint(0, 0);
    path->LineToPoint(base, 0);
    path->LineToPoint(1, 0.5);
    path->LineToPoint(base, 1);
    path->LineToPoint(0, 1);
    path->LineToPoint(1 - base, 0.5);
    path->Close();
}

void presetOutlineNoSmoking(PresetOutlineFrame& frame) { drawNoSmokingSign(frame.first, frame.x(1)); }

void presetOutlineStarLoop(PresetOutlineFrame& frame, uint32_t n) {
    // The angle step is written as a fraction of a half turn per point: 1/16, 1/32 or 1/64.
    drawFixedDepthStar(frame.first, int(n), 0.5 / n);
}

void presetOutlineWedgeRectCallout(PresetOutlineFrame& frame) {
    drawWedgeCallout(frame.first, false, frame.X(1), frame.Y(1));
}

void presetOutlineWedgeRoundRectCallout(PresetOutlineFrame& frame) {
    drawWedgeCallout(frame.first, true, frame.X(1), frame.Y(1));
}

void presetOutlineWedgeEllipseCallout(PresetOutlineFrame& frame) {
    drawWedgeEllipseCallout(frame.first, frame.X(1), frame.Y(1));
}

void presetOutlineWave(PresetOutlineFrame& frame) { drawWave(frame.first, frame.x(1), frame.x(2)); }

void presetOutlineIrregularSeal(PresetOutlineFrame& frame, uint32_t n) { drawIrregularSeal(frame.first, int(n)); }

// ---- Shared builders drawn by loops

void TessaryComplexShape::SetupPathPoints_Polygon(TessaryPathList&, TessaryPath* path, uint32_t n) {
    // Fewer than three corners enclose nothing; such a count draws the triangle.
    n = std::max<uint32_t>(n, 3);
    const double step = kGeometryFullTurn / n;
    auto cornerAngle = [&](uint32_t j) { return n == 5 ? (j + 1) * step - kGeometryQuarterTurn : (j + 1) * step; };
    // The lowest corner after the first decides how far the ellipse is stretched downwards.
    double low = -100;
    for (uint32_t j = 1; j < n; ++j) low = std::max(low, 0.5 + 0.5 * std::sin(cornerAngle(j)));
    const double s = 0.5 * (1 - low) + 0.5;
    for (uint32_t j = 0; j < n; ++j) {
        const double theta = cornerAngle(j);
        const double x = 0.5 + 0.5 * std::cos(theta), y = s + s * std::sin(theta);
        if (j == 0) handMove(path, x, y);
        else handLine(path, x, y);
    }
    path->Close();
}

void TessaryComplexShape::SetupPathPoints_Star(TessaryPathList&, TessaryPath* path, uint32_t n, double depth) {
    n = std::max<uint32_t>(n, 3);
    const double base = n == 4 ? kHandPi / 4 : (n % 2 == 0 ? kGeometryQuarterTurn : 0);
    const double half = kHandPi / n;
    for (uint32_t i = 0; i < 2 * n; ++i) {
        const double angle = base + half + i * half;
        const double rho = i % 2 ? 0.5 - depth : 0.5;
        const double x = 0.5 + rho * std::cos(angle), y = 0.5 + rho * std::sin(angle);
        if (i == 0) handMove(path, x, y);
        else handLine(path, x, y);
    }
    path->Close();
}

void TessaryComplexShape::SetupPathPoints_GearX(TessaryPathList&, TessaryPath* path, const TessaryAdjusmentPointList&,
                                                uint32_t n) {
    n = std::max<uint32_t>(n, 1);
    const double step = kGeometryFullTurn / n;
    const double delta = 0.18861638617540408;  // the arc sine of 0.1875: the tooth's foot on the inner circle
    const double halfTip = 0.05;
    auto toothAngle = [&](uint32_t k) { return k * step - kGeometryQuarterTurn; };
    const double first = toothAngle(1) - delta;
    handMove(path, 0.5 + 0.4 * std::cos(first), 0.5 + 0.4 * std::sin(first));
    for (uint32_t k = 1; k <= n; ++k) {
        const double phi = toothAngle(k);
        const double c = std::cos(phi), s = std::sin(phi);
        handLineAtRadius(path, 0.4, phi - delta);
        handLine(path, 0.5 + 0.5 * c + halfTip * s, 0.5 + 0.5 * s - halfTip * c);
        handLine(path, 0.5 + 0.5 * c - halfTip * s, 0.5 + 0.5 * s + halfTip * c);
        handLineAtRadius(path, 0.4, phi + delta);
        handArc(path, 0.4, 0.4, phi + delta, step - 2 * delta);
    }
    // The last arc ends where the outline began, so no close follows.
}

void TessaryComplexShape::SetupPathPoints_EllipseRibbon(TessaryPathList& paths, TessaryPath* path,
                                                        const TessaryAdjusmentPointList& points) {
    auto u = [&points](size_t i) { return i < points.size() && points[i] ? points[i]->m_dX : 0.0; };
    const double u1 = u(0), u2 = u(1), u3 = u(2);
    const double a1 = u1 < 0 ? 0 : std::min(u1, 1.0);
    const double dx2 = u2 < 0.25 ? 0.125 : (u2 > 0.75 ? 0.375 : u2 / 2);
    const double m = std::max(0.0, a1 - 0.5 * (1 - a1));
    const double a3 = u3 < m ? m : std::min(u3, a1);
    const double x2 = 0.5 - dx2, x3 = x2 + 0.125;
    const double f = 4 * a3;
    auto g = [f](double x) { return f * (x - x * x); };
    const double dy3 = a1 - a3, rh = 1 - a1;
    const double y1 = g(x3);
    const double y3 = dy3 + g(x2);
    const double cy3 = dy3 + (2 * a3 + dy3 - y3);
    const double y2 = 0.5 * (rh + a3 * 14 * 0.0625);
    const double y5 = dy3 + y1;

    // The outline without its close; the first path and the last one both trace it.
    auto outline = [&](TessaryPath* target) {
        handMove(target, 0, 0);
        target->CubicBezToPoint(0, 0, x3 / 2, f * x3 / 2, x3, y1);
        handLine(target, x2, y3);
        target->CubicBezToPoint(x2, y3, 0.5, cy3, 1 - x2, y3);
        handLine(target, 1 - x3, y1);
        target->CubicBezToPoint(1 - x3, y1, 1 - x3 / 2, f * x3 / 2, 1, 0);
        handLine(target, 0.875, y2);
        handLine(target, 1, rh);
        target->CubicBezToPoint(1, rh, 1 - x2 / 2, rh + f * x2 / 2, 1 - x2, rh + g(x2));
        handLine(target, 1 - x2, rh + y3);
        target->CubicBezToPoint(1 - x2, rh + y3, 0.5, rh + cy3, x2, rh + y3);
        handLine(target, x2, rh + g(x2));
        target->CubicBezToPoint(x2, rh + g(x2), x2 / 2, rh + f * x2 / 2, 0, rh);
        handLine(target, 0.125, y2);
    };
    outline(path);
    path->Close();
    path->m_dShadeAdjust = -0.1;

    auto fold = make<TessaryPath>();
    handMove(fold.get(), x3, y5);
    handLine(fold.get(), x3, y1);
    handLine(fold.get(), x2, y3);
    fold->CubicBezToPoint(x2, y3, 0.5, cy3, 1 - x2, y3);
    handLine(fold.get(), 1 - x3, y1);
    handLine(fold.get(), 1 - x3, y5);
    fold->CubicBezToPoint(1 - x3, y5, 0.5, 2 * a1 - y5, x3, y5);
    fold->Close();
    fold->m_dShadeAdjust = -0.1;
    paths.push_back(fold);

    auto lines = make<TessaryPath>();
    outline(lines.get());
    handMove(lines.get(), x2, rh + g(x2));
    handLine(lines.get(), x2, y3);
    handMove(lines.get(), 1 - x2, y3);
    handLine(lines.get(), 1 - x2, rh + g(x2));
    handMove(lines.get(), x3, y1);
    handLine(lines.get(), x3, y5);
    handMove(lines.get(), 1 - x3, y5);
    handLine(lines.get(), 1 - x3, y1);
    lines->Close();
    paths.push_back(lines);
}

}  // namespace tsr
