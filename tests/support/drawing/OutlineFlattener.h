#pragma once
// Draws a shape's outline paths into a frame the way the shape view does, without a view: points
// are scaled by the frame, an arc starts at the current point taken as lying on its ellipse at the
// start angle, and arcs and curves are flattened into short chords. Tests use it to compare our
// outlines with another program's drawing of the same shape, and to see where an arc really ends.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/drawing/objects/TessaryPathPoint.h"

namespace tsr::testing {

struct FlatPoint {
    double x = 0, y = 0;
    // False for the points inside a flattened arc or curve, true where an element of the outline
    // ends (a corner another drawing of the shape should have too).
    bool isVertex = true;
};

struct FlatSubpath {
    std::vector<FlatPoint> points;
    bool closed = false;
};

struct FlatFrame {
    double x = 0, y = 0, width = 1, height = 1;
};

// Chords no longer than this angle keep a flattened arc within 1e-4 of the true one for radii up to
// a few hundred units.
inline constexpr double kFlattenStepRadians = 0.005;
inline constexpr int kFlattenCurveSteps = 64;

// The signed angle an arc really turns through. The direction flag chooses the way round (set:
// towards decreasing angles); the sweep's sign only fixes the end angle, so a sweep against the
// direction goes the long way round. No arc turns more than a whole turn.
inline double flatArcTurn(double sweep, bool decreasing) {
    const double full = 6.28318530717958;
    const double magnitude = std::min(std::fabs(sweep), full);
    if (sweep == 0) return 0;
    const bool againstDirection = decreasing ? sweep > 0 : sweep < 0;
    double turn = magnitude;
    if (againstDirection) {
        turn = full - std::fmod(magnitude, full);
        if (turn >= full) turn = 0;
    }
    return decreasing ? -turn : turn;
}

inline std::vector<FlatSubpath> flattenOutline(const TessaryPathList& paths, const FlatFrame& frame) {
    std::vector<FlatSubpath> result;
    double cx = frame.x, cy = frame.y;
    double startX = cx, startY = cy;
    auto place = [&](double ux, double uy) {
        return FlatPoint{frame.x + ux * frame.width, frame.y + uy * frame.height, true};
    };
    auto current = [&]() -> FlatSubpath& {
        if (result.empty()) result.push_back(FlatSubpath{{FlatPoint{cx, cy, true}}, false});
        return result.back();
    };
    auto add = [&](FlatPoint p) {
        current().points.push_back(p);
        cx = p.x;
        cy = p.y;
    };
    for (const auto& path : paths) {
        for (const auto& point : path->m_pPoints) {
            const TessaryPathPoint& e = *point;
            switch (e.m_type) {
                case TessaryPathPoint::kMove: {
                    const FlatPoint p = place(e.m_x1_, e.m_y1_);
                    result.push_back(FlatSubpath{{p}, false});
                    cx = startX = p.x;
                    cy = startY = p.y;
                    break;
                }
                case TessaryPathPoint::kLine: add(place(e.m_x1_, e.m_y1_)); break;
                case TessaryPathPoint::kQuadratic:
                case TessaryPathPoint::kCubic: {
                    const FlatPoint p0{cx, cy, true};
                    const FlatPoint p1 = place(e.m_x1_, e.m_y1_);
                    const FlatPoint p2 = place(e.m_x2_, e.m_y2_);
                    const FlatPoint p3 = e.m_type == TessaryPathPoint::kCubic ? place(e.m_x3_, e.m_y3_) : p2;
                    for (int i = 1; i <= kFlattenCurveSteps; ++i) {
                        const double t = double(i) / kFlattenCurveSteps, s = 1 - t;
                        FlatPoint q;
                        if (e.m_type == TessaryPathPoint::kCubic) {
                            q.x = s * s * s * p0.x + 3 * s * s * t * p1.x + 3 * s * t * t * p2.x + t * t * t * p3.x;
                            q.y = s * s * s * p0.y + 3 * s * s * t * p1.y + 3 * s * t * t * p2.y + t * t * t * p3.y;
                        } else {
                            q.x = s * s * p0.x + 2 * s * t * p1.x + t * t * p2.x;
                            q.y = s * s * p0.y + 2 * s * t * p1.y + t * t * p2.y;
                        }
                        q.isVertex = i == kFlattenCurveSteps;
                        add(q);
                    }
                    break;
                }
                case TessaryPathPoint::kArc: {
                    const double rx = e.m_wR_ * frame.width;
                    const double ry = e.m_bEqR ? rx : e.m_hR_ * frame.height;
                    // An arc with a radius of 0 or less is not drawn, and the current point stays.
                    if (!(e.m_wR_ > 0) || !(e.m_bEqR || e.m_hR_ > 0)) break;
                    const double centreX = cx - rx * std::cos(e.m_stAng);
                    const double centreY = cy - ry * std::sin(e.m_stAng);
                    const double turn = flatArcTurn(e.m_swAng, e.m_bDir);
                    const int steps = std::max(1, int(std::ceil(std::fabs(turn) / kFlattenStepRadians)));
                    for (int i = 1; i <= steps; ++i) {
                        const double angle = e.m_stAng + turn * i / steps;
                        add(FlatPoint{centreX + rx * std::cos(angle), centreY + ry * std::sin(angle), i == steps});
                    }
                    break;
                }
                case TessaryPathPoint::kClose:
                    current().closed = true;
                    // Drawing goes on from the start of the closed subpath.
                    cx = startX;
                    cy = startY;
                    break;
                default: break;
            }
        }
    }
    return result;
}

// The distance from (x, y) to the nearest chord of the subpaths (closing chords included).
inline double flatDistanceToOutline(const std::vector<FlatSubpath>& outline, double x, double y) {
    double best = INFINITY;
    auto segment = [&](const FlatPoint& a, const FlatPoint& b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
    };
    for (const auto& sub : outline) {
        if (sub.points.size() == 1) segment(sub.points[0], sub.points[0]);
        for (size_t i = 1; i < sub.points.size(); ++i) segment(sub.points[i - 1], sub.points[i]);
        if (sub.closed && sub.points.size() > 1) segment(sub.points.back(), sub.points.front());
    }
    return best;
}

}  // namespace tsr::testing
