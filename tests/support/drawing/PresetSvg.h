#pragma once
// LibreOffice's SVG export of a page of custom shapes laid out in a grid of square frames, read
// back as on-curve points normalised by each shape's frame, and the comparison of such a drawing
// with one of our outlines flattened the same way (OutlineFlattener.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/drawing/OutlineFlattener.h"

namespace tsr::testing {

// One shape of the SVG: its frame, and the subpaths of its filled paths as on-curve points.
struct SvgShape {
    double x = 0, y = 0, side = 0;
    std::vector<FlatSubpath> subpaths;
};

// Where the script that made the page put its shapes, in the SVG's hundredths of a millimetre:
// squares of side, columns to a row, the first at (margin, margin), gap apart. The SVG's bounding
// boxes are the drawing's, which leave the frame where a shape reaches out of it.
struct SvgGrid {
    int columns = 5;
    double side = 4000, margin = 1000, gap = 1000;
};

// The on-curve points of a path's d attribute (M, L, C and Z as LibreOffice writes them).
inline void readSvgPathData(const std::string& d, std::vector<FlatSubpath>& subpaths) {
    char command = 'M';
    int pairInCurve = 0;
    size_t i = 0;
    while (i < d.size()) {
        const char c = d[i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            command = c;
            pairInCurve = 0;
            if (c == 'Z') subpaths.back().closed = true;
            if (c == 'M') subpaths.emplace_back();
            ++i;
            continue;
        }
        if (c == ' ' || c == ',') {
            ++i;
            continue;
        }
        char* end = nullptr;
        const double x = std::strtod(d.c_str() + i, &end);
        const double y = std::strtod(end + 1, &end);
        i = size_t(end - d.c_str());
        // A curve's two control points come before its end point.
        if (command == 'C' && ++pairInCurve % 3 != 0) continue;
        subpaths.back().points.push_back({x, y, true});
    }
}

inline std::vector<SvgShape> readSvgCustomShapes(const std::string& svg, const SvgGrid& grid = {}) {
    std::vector<SvgShape> shapes;
    const std::string marker = "class=\"com.sun.star.drawing.CustomShape\"";
    for (size_t at = svg.find(marker); at != std::string::npos;) {
        const size_t next = svg.find(marker, at + 1);
        const std::string group = svg.substr(at, next == std::string::npos ? std::string::npos : next - at);
        SvgShape shape;
        const size_t index = shapes.size();
        shape.x = grid.margin + double(index % size_t(grid.columns)) * (grid.side + grid.gap);
        shape.y = grid.margin + double(index / size_t(grid.columns)) * (grid.side + grid.gap);
        shape.side = grid.side;
        for (size_t p = group.find("<path fill=\"rgb"); p != std::string::npos;
             p = group.find("<path fill=\"rgb", p + 1)) {
            const size_t d = group.find(" d=\"", p) + 4;
            readSvgPathData(group.substr(d, group.find('"', d) - d), shape.subpaths);
        }
        for (auto& sub : shape.subpaths)
            for (auto& point : sub.points) {
                point.x = (point.x - shape.x) / shape.side;
                point.y = (point.y - shape.y) / shape.side;
            }
        shapes.push_back(shape);
        at = next;
    }
    return shapes;
}

struct FlatBox {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
};

inline FlatBox boxOf(const std::vector<FlatSubpath>& subpaths) {
    FlatBox box;
    for (const auto& sub : subpaths)
        for (const auto& p : sub.points) {
            box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
        }
    return box;
}

// How closely an outline of ours must follow the other program's drawing: the same vertices (to
// 1e-3 of the frame), the same box and number of subpaths, or only the same number of subpaths.
enum class SvgCompare { kVertices, kBoxAndSubpathCount, kSubpathCount };

inline void expectOutlineMatchesSvg(const SvgShape& theirs, const std::vector<FlatSubpath>& ours, SvgCompare compare) {
    EXPECT_EQ(theirs.subpaths.size(), ours.size());
    if (compare == SvgCompare::kSubpathCount) return;
    const FlatBox a = boxOf(theirs.subpaths), b = boxOf(ours);
    EXPECT_NEAR(a.left, b.left, 1e-3);
    EXPECT_NEAR(a.top, b.top, 1e-3);
    EXPECT_NEAR(a.right, b.right, 1e-3);
    EXPECT_NEAR(a.bottom, b.bottom, 1e-3);
    if (compare != SvgCompare::kVertices) return;
    // Each of their points lies on our outline, and each of our corners is one of their points.
    for (const auto& sub : theirs.subpaths)
        for (const auto& p : sub.points) EXPECT_LT(flatDistanceToOutline(ours, p.x, p.y), 1e-3) << p.x << "," << p.y;
    for (const auto& sub : ours)
        for (const auto& p : sub.points) {
            if (!p.isVertex) continue;
            double nearest = INFINITY;
            for (const auto& theirSub : theirs.subpaths)
                for (const auto& q : theirSub.points) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
            EXPECT_LT(nearest, 1e-3) << p.x << "," << p.y;
        }
}

}  // namespace tsr::testing
