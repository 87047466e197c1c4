#pragma once
// Rectangle arithmetic of the page layout, as the platform's rectangle functions do it: points,
// single precision, y down.
#include <algorithm>
#include <cmath>

#include "platform/graphics/Geometry.h"

namespace tsr::layoutgeometry {

inline Rect makeRect(float x, float y, float width, float height) { return Rect{{x, y}, {width, height}}; }
inline float minX(const Rect& r) { return std::min(r.origin.x, r.origin.x + r.size.width); }
inline float maxX(const Rect& r) { return std::max(r.origin.x, r.origin.x + r.size.width); }
inline float minY(const Rect& r) { return std::min(r.origin.y, r.origin.y + r.size.height); }
inline float maxY(const Rect& r) { return std::max(r.origin.y, r.origin.y + r.size.height); }
inline bool isFiniteRect(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}
// The areas overlap: touching edges do not.
inline bool intersects(const Rect& a, const Rect& b) {
    return minX(a) < maxX(b) && minX(b) < maxX(a) && minY(a) < maxY(b) && minY(b) < maxY(a);
}
// The common area; a zero-sized rectangle at the nearer corner when there is none.
inline Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(minX(a), minX(b)), x1 = std::min(maxX(a), maxX(b));
    const float y0 = std::max(minY(a), minY(b)), y1 = std::min(maxY(a), maxY(b));
    return makeRect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
// Each side moved outward by its own distance.
inline Rect outset(const Rect& r, float left, float top, float right, float bottom) {
    return makeRect(minX(r) - left, minY(r) - top, (maxX(r) - minX(r)) + left + right,
                    (maxY(r) - minY(r)) + top + bottom);
}
// Each side moved outward by d.
inline Rect outset(const Rect& r, float d) { return outset(r, d, d, d, d); }

// Bounds grown rectangle by rectangle from an empty start, as the layout takes the area of a list
// of frames: the minima start at the largest float and the maxima at 0.
struct UnionBounds {
    float minX = 3.4028235e38f, minY = 3.4028235e38f, maxX = 0, maxY = 0;
    void add(const Rect& r) {
        minX = std::min(minX, layoutgeometry::minX(r));
        minY = std::min(minY, layoutgeometry::minY(r));
        maxX = std::max(maxX, layoutgeometry::maxX(r));
        maxY = std::max(maxY, layoutgeometry::maxY(r));
    }
    Rect rect() const { return makeRect(minX, minY, maxX - minX, maxY - minY); }
};

}  // namespace tsr::layoutgeometry
