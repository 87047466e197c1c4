#pragma once
// What both metafile players draw alike: clips kept as layers in the context's base space, and
// the elliptical arcs of arc, chord and pie records.
#include <cstdint>
#include <vector>

#include "platform/graphics/DrawingContext.h"

namespace tsr {

// One part of a clip: the area a path covers, in the context's base space.
struct MetafileClipLayer {
    graphics::Path path;
    graphics::FillRule rule = graphics::FillRule::Winding;
};

// The region modes of the clip records.
inline constexpr uint32_t kMetafileRegionAnd = 1, kMetafileRegionOr = 2, kMetafileRegionXor = 3,
                          kMetafileRegionDiff = 4, kMetafileRegionCopy = 5;

// A clip: the intersection of its layers; none when there are none, nothing at all when empty is
// set (an empty region selected).
struct MetafileClip {
    std::vector<MetafileClipLayer> layers;
    bool empty = false;

    bool active() const { return empty || !layers.empty(); }
    // The clip combined with an area as a region mode says. Intersections and differences are
    // exact; a union or an exclusive or with a clip of several layers is taken with its last
    // layer only, the layers before it kept.
    void combine(MetafileClipLayer area, uint32_t mode);
    void clear() {
        layers.clear();
        empty = false;
    }
    // Every layer moved by (dx, dy) in base space.
    void offset(double dx, double dy);
    // Applied to the context (inside a saved state of the caller's); the path being built is
    // kept for what the caller draws next.
    void apply(graphics::Context* context) const;
};

// A rectangle from two corners in any order, through the transform, as a path.
graphics::Path MetafileRectPath(double left, double top, double right, double bottom, const graphics::Transform& to);

// The arc of the ellipse in the box (any two corners) from the ray through (sx, sy) to the ray
// through (ex, ey), with the angle growing from +x towards +y when increasing is set; the same
// ray twice makes the whole ellipse. It starts with a line from the current point when
// lineToStart is set, else with a move. False, adding nothing, for a box of no area.
bool AddMetafileEllipticalArc(graphics::Path& path, double left, double top, double right, double bottom, double sx,
                              double sy, double ex, double ey, bool increasing, bool lineToStart);

}  // namespace tsr
