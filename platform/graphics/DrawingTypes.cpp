/*
 * Composes and applies affine transforms, and records paths as lists of move, line, curve and
 * close elements. Rectangles, ellipses, arcs and added paths all go through the basic calls such
 * as moveTo and curveTo, which alone append elements and keep the current point and the subpath's
 * start in step with them. Coordinates arrive as doubles and are stored as floats, so what is read
 * back may be slightly rounded.
 */
#include "platform/graphics/DrawingTypes.h"

#include <algorithm>
#include <cmath>

namespace tsr::graphics {

Transform Transform::rotation(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

Transform Transform::concat(const Transform& o) const {
    // The order matters: a move by 10 followed by scaling by 2 gives tx = 10 * 2 + 0 = 20, while
    // the other way round tx stays 10.
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

void Transform::apply(double& x, double& y) const {
    // Both results need the old x, so the new one waits in nx until y is done.
    const double nx = a * x + c * y + tx;
    y = b * x + d * y + ty;
    x = nx;
}

Point Transform::apply(Point p) const {
    double x = p.x, y = p.y;
    apply(x, y);
    return {float(x), float(y)};
}

bool Transform::isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
}

bool Transform::isInvertible() const {
    if (!isFinite()) return false;
    const double det = determinant();
    if (!std::isfinite(det) || det == 0) return false;
    // The inverse's entries are the others over the determinant: they must stay finite.
    const double largest = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d), 1.0});
    // Having 1.0 in largest means that 1 / det itself must be finite: scaling by 1e-160 both ways
    // gives a determinant near 1e-320, which is not 0 but whose reciprocal overflows.
    return std::isfinite(largest / det) && std::fabs(det) > 1e-300;
}

// --- Path ---------------------------------------------------------------------------------------

void Path::moveTo(double x, double y) {
    PathElement e;
    e.kind = PathElement::Kind::MoveTo;
    e.p[0] = {float(x), float(y)};
    m_elements.push_back(e);
    m_start = m_current = e.p[0];
    m_hasCurrent = true;
}

void Path::lineTo(double x, double y) {
    if (!m_hasCurrent) return moveTo(x, y);
    PathElement e;
    e.kind = PathElement::Kind::LineTo;
    e.p[0] = {float(x), float(y)};
    m_elements.push_back(e);
    m_current = e.p[0];
}

void Path::quadTo(double cx, double cy, double x, double y) {
    // With no current point the curve starts at its own first control point; curveTo does the
    // same.
    if (!m_hasCurrent) moveTo(cx, cy);
    PathElement e;
    e.kind = PathElement::Kind::QuadTo;
    e.p[0] = {float(cx), float(cy)};
    e.p[1] = {float(x), float(y)};
    m_elements.push_back(e);
    m_current = e.p[1];
}

void Path::curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    if (!m_hasCurrent) moveTo(c1x, c1y);
    PathElement e;
    e.kind = PathElement::Kind::CurveTo;
    e.p[0] = {float(c1x), float(c1y)};
    e.p[1] = {float(c2x), float(c2y)};
    e.p[2] = {float(x), float(y)};
    m_elements.push_back(e);
    m_current = e.p[2];
}

void Path::close() {
    // A second close in a row adds nothing. The current point survives a close, so a lineTo after
    // it goes on from the subpath's start without a new MoveTo.
    if (!m_hasCurrent || m_elements.empty() || m_elements.back().kind == PathElement::Kind::Close) return;
    PathElement e;
    e.kind = PathElement::Kind::Close;
    m_elements.push_back(e);
    m_current = m_start;
}

void Path::addRect(const Rect& r) {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // Most paths are one rectangle (a column's text area): its five elements in one allocation
    // rather than the four a vector's growth from empty takes.
    if (m_elements.empty()) m_elements.reserve(5);
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    close();
}

namespace {
// The handle length of a cubic quarter circle of radius 1.
constexpr double kQuarterArcHandle = 0.5522847498307936;
}  // namespace

void Path::addEllipseInRect(const Rect& r) {
    const double rx = r.size.width / 2, ry = r.size.height / 2;
    const double cx = r.origin.x + rx, cy = r.origin.y + ry;
    const double hx = rx * kQuarterArcHandle, hy = ry * kQuarterArcHandle;
    // Four quarter curves from the +x end towards +y and back to the same point; with a radius of
    // 10 the handles are about 5.52 long.
    moveTo(cx + rx, cy);
    curveTo(cx + rx, cy + hy, cx + hx, cy + ry, cx, cy + ry);
    curveTo(cx - hx, cy + ry, cx - rx, cy + hy, cx - rx, cy);
    curveTo(cx - rx, cy - hy, cx - hx, cy - ry, cx, cy - ry);
    curveTo(cx + hx, cy - ry, cx + rx, cy - hy, cx + rx, cy);
    close();
}

void Path::addArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius) || !std::isfinite(startAngle) ||
        !std::isfinite(endAngle))
        return;
    constexpr double kTwoPi = 2 * M_PI;
    double sweep = endAngle - startAngle;
    if (clockwise) {
        // A clockwise sweep must not be positive: from 0 to a quarter turn, fmod leaves pi/2 and
        // taking off a full turn gives -3pi/2, the long way round. A difference of exactly one
        // turn becomes a full circle.
        if (sweep > 0) sweep = std::fmod(sweep, kTwoPi) - kTwoPi;
        if (sweep < -kTwoPi) sweep = -kTwoPi;
    } else {
        if (sweep < 0) sweep = std::fmod(sweep, kTwoPi) + kTwoPi;
        if (sweep > kTwoPi) sweep = kTwoPi;
    }
    const double sx = cx + radius * std::cos(startAngle), sy = cy + radius * std::sin(startAngle);
    if (m_hasCurrent) lineTo(sx, sy);
    else moveTo(sx, sy);
    // A curve spans at most a quarter turn, so three quarters take 3. The 1e-9 keeps rounding from
    // making a full circle 5, and the minimum of 1 avoids a division by zero below when the sweep
    // is 0.
    const int segments = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    const double step = sweep / segments;
    // For a quarter turn this is the same 0.5523 as kQuarterArcHandle; a negative step makes it
    // negative, which points the handles the clockwise way.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double angle = startAngle;
    for (int i = 0; i < segments; ++i) {
        const double a0 = angle, a1 = angle + step;
        const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        curveTo(cx + radius * (c0 - k * s0), cy + radius * (s0 + k * c0), cx + radius * (c1 + k * s1),
                cy + radius * (s1 - k * c1), cx + radius * c1, cy + radius * s1);
        angle = a1;
    }
}

void Path::addPath(const Path& other, const Transform& t) {
    for (const PathElement& e : other.m_elements) {
        Point p[3] = {t.apply(e.p[0]), t.apply(e.p[1]), t.apply(e.p[2])};
        switch (e.kind) {
            case PathElement::Kind::MoveTo: moveTo(p[0].x, p[0].y); break;
            case PathElement::Kind::LineTo: lineTo(p[0].x, p[0].y); break;
            case PathElement::Kind::QuadTo: quadTo(p[0].x, p[0].y, p[1].x, p[1].y); break;
            case PathElement::Kind::CurveTo: curveTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
            case PathElement::Kind::Close: close(); break;
        }
    }
}

Rect Path::boundingBox() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto take = [&](Point p) {
        // Seeded from the first point, not from zero, or a path lying away from the origin would
        // get a box stretched to reach it.
        if (!any) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            any = true;
            return;
        }
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    };
    for (const PathElement& e : m_elements) {
        // A Close element's points are still (0, 0) and must not count.
        const int count = e.kind == PathElement::Kind::Close     ? 0
                          : e.kind == PathElement::Kind::CurveTo ? 3
                          : e.kind == PathElement::Kind::QuadTo  ? 2
                                                                 : 1;
        for (int i = 0; i < count; ++i) take(e.p[i]);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

void Path::clear() {
    m_elements.clear();
    // Without this the next lineTo would record a line with no MoveTo before it.
    m_hasCurrent = false;
    m_start = m_current = {};
}

}  // namespace tsr::graphics
