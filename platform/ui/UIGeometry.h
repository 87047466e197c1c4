#pragma once
// What views compute with rectangles and transforms: the platform's rectangle functions over the
// drawing layer's Rect, and the affine transforms of graphics::Transform. A rectangle with a
// negative size is taken as the one it spans (standardised), as the platform takes it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/graphics/DrawingTypes.h"

namespace tsr {

using graphics::Transform;

inline Rect RectMake(double x, double y, double width, double height) {
    return {{float(x), float(y)}, {float(width), float(height)}};
}
inline Rect RectStandardize(const Rect& r) {
    Rect s = r;
    if (s.size.width < 0) s.origin.x += s.size.width, s.size.width = -s.size.width;
    if (s.size.height < 0) s.origin.y += s.size.height, s.size.height = -s.size.height;
    return s;
}
inline double RectGetMinX(const Rect& r) { return std::min(r.origin.x, r.origin.x + r.size.width); }
inline double RectGetMinY(const Rect& r) { return std::min(r.origin.y, r.origin.y + r.size.height); }
inline double RectGetMaxX(const Rect& r) { return std::max(r.origin.x, r.origin.x + r.size.width); }
inline double RectGetMaxY(const Rect& r) { return std::max(r.origin.y, r.origin.y + r.size.height); }
inline double RectGetMidX(const Rect& r) { return r.origin.x + r.size.width / 2.0; }
inline double RectGetMidY(const Rect& r) { return r.origin.y + r.size.height / 2.0; }
// Empty: no area (or not a number in it).
inline bool RectIsEmpty(const Rect& r) { return !(r.size.width != 0 && r.size.height != 0); }
inline bool RectContainsPoint(const Rect& r, Point p) {
    return p.x >= RectGetMinX(r) && p.x < RectGetMaxX(r) && p.y >= RectGetMinY(r) && p.y < RectGetMaxY(r);
}
inline bool RectIntersectsRect(const Rect& a, const Rect& b) {
    return !RectIsEmpty(a) && !RectIsEmpty(b) && RectGetMinX(a) < RectGetMaxX(b) && RectGetMinX(b) < RectGetMaxX(a) &&
           RectGetMinY(a) < RectGetMaxY(b) && RectGetMinY(b) < RectGetMaxY(a);
}
// b lies wholly inside a (an empty b inside nothing).
inline bool RectContainsRect(const Rect& a, const Rect& b) {
    return !RectIsEmpty(a) && !RectIsEmpty(b) && RectGetMinX(a) <= RectGetMinX(b) && RectGetMaxX(b) <= RectGetMaxX(a) &&
           RectGetMinY(a) <= RectGetMinY(b) && RectGetMaxY(b) <= RectGetMaxY(a);
}
// The common part; an empty rectangle at the origin when there is none.
inline Rect RectIntersection(const Rect& a, const Rect& b) {
    if (!RectIntersectsRect(a, b)) return {};
    const double x0 = std::max(RectGetMinX(a), RectGetMinX(b)), y0 = std::max(RectGetMinY(a), RectGetMinY(b));
    const double x1 = std::min(RectGetMaxX(a), RectGetMaxX(b)), y1 = std::min(RectGetMaxY(a), RectGetMaxY(b));
    return RectMake(x0, y0, x1 - x0, y1 - y0);
}
// The smallest rectangle holding both; an empty one adds nothing.
inline Rect RectUnion(const Rect& a, const Rect& b) {
    if (RectIsEmpty(a)) return RectStandardize(b);
    if (RectIsEmpty(b)) return RectStandardize(a);
    const double x0 = std::min(RectGetMinX(a), RectGetMinX(b)), y0 = std::min(RectGetMinY(a), RectGetMinY(b));
    const double x1 = std::max(RectGetMaxX(a), RectGetMaxX(b)), y1 = std::max(RectGetMaxY(a), RectGetMaxY(b));
    return RectMake(x0, y0, x1 - x0, y1 - y0);
}
inline Rect RectInset(const Rect& r, double dx, double dy) {
    const Rect s = RectStandardize(r);
    return RectMake(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
}
// Widened outwards to whole units.
inline Rect RectIntegral(const Rect& r) {
    if (RectIsEmpty(r)) return {};
    const double x0 = std::floor(RectGetMinX(r)), y0 = std::floor(RectGetMinY(r));
    return RectMake(x0, y0, std::ceil(RectGetMaxX(r)) - x0, std::ceil(RectGetMaxY(r)) - y0);
}

// Margins inside a rectangle, as scroll views pad their content and bars place their items.
struct UIEdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const UIEdgeInsets&) const = default;
};
inline UIEdgeInsets UIEdgeInsetsMake(double top, double left, double bottom, double right) {
    return {top, left, bottom, right};
}
inline Rect UIEdgeInsetsInsetRect(const Rect& r, const UIEdgeInsets& insets) {
    const Rect s = RectStandardize(r);
    return RectMake(s.origin.x + insets.left, s.origin.y + insets.top, s.size.width - insets.left - insets.right,
                    s.size.height - insets.top - insets.bottom);
}

// The inverse, when the transform has one.
inline std::optional<Transform> TransformInvert(const Transform& t) {
    if (!t.isInvertible()) return std::nullopt;
    const double det = t.determinant();
    Transform inv{t.d / det, -t.b / det, -t.c / det, t.a / det, 0, 0};
    inv.tx = -(t.tx * inv.a + t.ty * inv.c);
    inv.ty = -(t.tx * inv.b + t.ty * inv.d);
    if (!inv.isFinite()) return std::nullopt;
    return inv;
}
inline bool TransformIsIdentity(const Transform& t) { return t == Transform{}; }
// The bounding box of the rectangle's corners mapped by the transform.
inline Rect RectApplyTransform(const Rect& r, const Transform& t) {
    // Most views only move: a translation keeps the rectangle's shape.
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1) {
        const Rect s = RectStandardize(r);
        return RectMake(s.origin.x + t.tx, s.origin.y + t.ty, s.size.width, s.size.height);
    }
    const Rect s = RectStandardize(r);
    double xs[4] = {s.origin.x, s.origin.x + s.size.width, s.origin.x, s.origin.x + s.size.width};
    double ys[4] = {s.origin.y, s.origin.y, s.origin.y + s.size.height, s.origin.y + s.size.height};
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int i = 0; i < 4; ++i) {
        t.apply(xs[i], ys[i]);
        x0 = std::min(x0, xs[i]), x1 = std::max(x1, xs[i]);
        y0 = std::min(y0, ys[i]), y1 = std::max(y1, ys[i]);
    }
    return RectMake(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace tsr
