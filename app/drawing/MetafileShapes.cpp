/*
 * Keeps a metafile's clip as a list of paths and builds rectangles and elliptical arcs as paths.
 * Combining and moving a clip only edit its layers; nothing reaches the context until apply, which
 * intersects them into it one after another. As that can only shrink the context's clip, a caller
 * widens it again by restoring a state saved beforehand.
 */
#include "app/drawing/MetafileShapes.h"

#include <algorithm>
#include <cmath>

namespace tsr {

namespace {

// Beyond any picture: the complement of an area is this with the area cut out of it. Within what
// a raster backend can place (24 bits of whole pixels).
graphics::Path everywhereInBaseSpace() {
    graphics::Path path;
    const float far = 4e6f;
    path.addRect({{-far, -far}, {2 * far, 2 * far}});
    return path;
}

// Even-odd does the cutting: a point inside a simple area lies within both outlines, counts 2 and
// drops out, while one outside it counts 1 and stays.
MetafileClipLayer complementOf(const graphics::Path& area) {
    MetafileClipLayer layer{everywhereInBaseSpace(), graphics::FillRule::EvenOdd};
    layer.path.addPath(area, {});
    return layer;
}

}  // namespace

void MetafileClip::combine(MetafileClipLayer area, uint32_t mode) {
    switch (mode) {
        case kMetafileRegionAnd:
            if (!empty) layers.push_back(std::move(area));
            return;
        case kMetafileRegionDiff:
            if (!empty) layers.push_back(complementOf(area.path));
            return;
        case kMetafileRegionCopy:
            layers.assign(1, std::move(area));
            empty = false;
            return;
        case kMetafileRegionOr:
        case kMetafileRegionXor:
            // Nothing joined with an area, by either mode, is the area itself.
            if (empty) {
                layers.assign(1, std::move(area));
                empty = false;
            } else if (layers.empty()) {
                // A union with everything is everything; an exclusive or leaves the area out.
                if (mode == kMetafileRegionXor) layers.push_back(complementOf(area.path));
            } else {
                // Both outlines share one layer and the rule settles the overlap: two rectangles
                // wound alike count 2 there, which Winding keeps and EvenOdd drops.
                layers.back().path.addPath(area.path, {});
                layers.back().rule =
                    mode == kMetafileRegionOr ? graphics::FillRule::Winding : graphics::FillRule::EvenOdd;
            }
            return;
        default: return;
    }
}

void MetafileClip::offset(double dx, double dy) {
    const graphics::Transform move = graphics::Transform::translation(dx, dy);
    for (MetafileClipLayer& layer : layers) {
        graphics::Path moved;
        moved.addPath(layer.path, move);
        layer.path = std::move(moved);
    }
}

void MetafileClip::apply(graphics::Context* context) const {
    const graphics::Transform ctm = context->getCTM();
    // Taken before beginPath discards it, and added back below while the transform is still the
    // identity, so that its points are not mapped again.
    const graphics::Path pending = context->basePath();
    context->setCTM({});
    if (empty) {
        // An empty region needs a clip of no area, since applying no layers would leave drawing
        // unclipped.
        context->clipToRect({{0, 0}, {0, 0}});
    } else {
        for (const MetafileClipLayer& layer : layers) {
            context->beginPath();
            context->addPath(layer.path);
            if (layer.rule == graphics::FillRule::EvenOdd) context->eoClip();
            else context->clip();
        }
    }
    context->beginPath();
    context->addPath(pending);
    context->setCTM(ctm);
}

graphics::Path MetafileRectPath(double left, double top, double right, double bottom, const graphics::Transform& to) {
    graphics::Path rect, path;
    rect.addRect({{float(std::min(left, right)), float(std::min(top, bottom))},
                  {float(std::fabs(right - left)), float(std::fabs(bottom - top))}});
    path.addPath(rect, to);
    return path;
}

bool AddMetafileEllipticalArc(graphics::Path& path, double l, double t, double r, double b, double sx, double sy,
                              double ex, double ey, bool increasing, bool lineToStart) {
    const double left = std::min(l, r), right = std::max(l, r), top = std::min(t, b), bottom = std::max(t, b);
    const double rx = (right - left) / 2, ry = (bottom - top) / 2;
    // Written as negations so that NaN radii are refused too.
    if (!(rx > 0) || !(ry > 0) || !std::isfinite(rx + ry)) return false;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    // Angles are measured after scaling the ellipse to a unit circle: with radii 100 and 50, a ray
    // through (100, 50) from the centre gives 45 degrees, not 26.6.
    const double t0 = std::atan2((sy - cy) / ry, (sx - cx) / rx);
    const double t1 = std::atan2((ey - cy) / ry, (ex - cx) / rx);
    constexpr double kTwoPi = 6.283185307179586;
    // A start at 90 degrees and an end at 0, increasing, gives -90, which the loop turns into 270.
    double sweep = increasing ? t1 - t0 : t0 - t1;
    while (sweep <= 1e-9) sweep += kTwoPi;
    sweep = std::min(sweep, kTwoPi);
    // The small subtraction keeps rounding from adding a fifth segment to a full turn.
    const int segments = std::max(1, int(std::ceil(sweep / (kTwoPi / 4) - 1e-9)));
    const double step = (increasing ? sweep : -sweep) / segments;
    // Each quarter (or less) as a cubic Bézier.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double angle = t0;
    const double startX = cx + rx * std::cos(angle), startY = cy + ry * std::sin(angle);
    if (lineToStart && path.hasCurrentPoint()) path.lineTo(startX, startY);
    else path.moveTo(startX, startY);
    for (int i = 0; i < segments; ++i) {
        const double next = angle + step;
        const double x0 = std::cos(angle), y0 = std::sin(angle), x1 = std::cos(next), y1 = std::sin(next);
        // The control points lie on the end tangents; a decreasing arc has a negative k, which
        // turns them round.
        path.curveTo(cx + rx * (x0 - k * y0), cy + ry * (y0 + k * x0), cx + rx * (x1 + k * y1), cy + ry * (y1 - k * x1),
                     cx + rx * x1, cy + ry * y1);
        angle = next;
    }
    return true;
}

}  // namespace tsr
