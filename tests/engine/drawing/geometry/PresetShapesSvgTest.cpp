// Our preset outlines against LibreOffice's drawing of the same shapes in square frames, read from
// the SVG it wrote (see tests/fixtures/drawing/geometry/NOTE). Vertices are compared as sets,
// normalised by each shape's frame; arcs and curves through the outline flattener.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "tests/support/Files.h"
#include "tests/support/drawing/OutlineFlattener.h"

namespace tsr {
namespace {

// One shape of the SVG: its frame, and the subpaths of its filled paths as on-curve points.
struct SvgShape {
    double x = 0, y = 0, side = 0;
    std::vector<tsr::testing::FlatSubpath> subpaths;
};

// The on-curve points of a path's d attribute (M, L, C and Z as LibreOffice writes them).
void readSvgPathData(const std::string& d, std::vector<tsr::testing::FlatSubpath>& subpaths) {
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

std::vector<SvgShape> readSvgCustomShapes(const std::string& svg) {
    std::vector<SvgShape> shapes;
    const std::string marker = "class=\"com.sun.star.drawing.CustomShape\"";
    for (size_t at = svg.find(marker); at != std::string::npos;) {
        const size_t next = svg.find(marker, at + 1);
        const std::string group = svg.substr(at, next == std::string::npos ? std::string::npos : next - at);
        SvgShape shape;
        // The frame is where make_preset_shapes_svg.py put the shape: 4 cm squares, five to a row,
        // 1 cm apart. The SVG's bounding box is the drawing's, which leaves the frame where a
        // preset reaches out of it.
        const size_t index = shapes.size();
        shape.x = 1000 + double(index % 5) * 5000;
        shape.y = 1000 + double(index / 5) * 5000;
        shape.side = 4000;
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

FlatBox boxOf(const std::vector<tsr::testing::FlatSubpath>& subpaths) {
    FlatBox box;
    for (const auto& sub : subpaths)
        for (const auto& p : sub.points) {
            box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
        }
    return box;
}

enum class SvgCompare { kVertices, kBoxAndSubpathCount, kSubpathCount };

TEST(PresetShapesSvgTest, OutlinesMatchLibreOfficesDrawingOfTheSamePresets) {
    struct Case {
        size_t svgIndex;  // the shape's place in the presentation, as make_preset_shapes_svg.py lists them
        const char16_t* ours;
        SvgCompare compare;
    };
    const Case cases[] = {
        // Our defaults at a ratio of 1 put the head at 0.75 and the shaft 0.25 in: its modifiers.
        {0, u"rightArrow", SvgCompare::kVertices},
        {1, u"triangle", SvgCompare::kVertices},
        {2, u"flowChartDecision", SvgCompare::kVertices},
        {3, u"diamond", SvgCompare::kVertices},
        {4, u"parallelogram", SvgCompare::kVertices},
        {5, u"ellipse", SvgCompare::kVertices},
        {6, u"roundRect", SvgCompare::kVertices},
        // Without adjust values our star5 has no depth; the other program draws its own default.
        {7, u"star5", SvgCompare::kSubpathCount},
        // Our cube is 0.2 deep and our can's lid 0.2 high, the other program's 0.25.
        {8, u"cube", SvgCompare::kBoxAndSubpathCount},
        {9, u"can", SvgCompare::kBoxAndSubpathCount},
        {10, u"leftBrace", SvgCompare::kBoxAndSubpathCount},
        {11, u"rightBrace", SvgCompare::kBoxAndSubpathCount},
        {12, u"bentArrow", SvgCompare::kBoxAndSubpathCount},
        // Our fixed stars put the inner corners at 0.8 of the radius, the other program deeper.
        {13, u"star24", SvgCompare::kBoxAndSubpathCount},
        {14, u"blockArc", SvgCompare::kBoxAndSubpathCount},
        // The other program's arrow turns through other angles by default and reaches out of its frame.
        {15, u"circularArrow", SvgCompare::kSubpathCount},
        {16, u"uturnArrow", SvgCompare::kBoxAndSubpathCount},
        // Their default heads stop 0.02 short of the frame on one side.
        {17, u"curvedRightArrow", SvgCompare::kSubpathCount},
        {18, u"curvedLeftArrow", SvgCompare::kSubpathCount},
        {19, u"curvedUpArrow", SvgCompare::kSubpathCount},
        {20, u"curvedDownArrow", SvgCompare::kSubpathCount},
        {21, u"sun", SvgCompare::kBoxAndSubpathCount},
        // 22, the moon: our inner curve is a subpath of its own reaching out of the frame; see NOTE.
        {23, u"Star4", SvgCompare::kBoxAndSubpathCount},
        // Their default waves are shallower.
        {24, u"doubleWave", SvgCompare::kSubpathCount},
        // The arrow callouts carry our default adjust points as the other program's modifiers.
        {25, u"leftArrowCallout", SvgCompare::kVertices},
        {26, u"rightArrowCallout", SvgCompare::kVertices},
        {27, u"upArrowCallout", SvgCompare::kVertices},
        {28, u"downArrowCallout", SvgCompare::kVertices},
    };
    const auto shapes = readSvgCustomShapes(
        tsr::testing::ReadFileText(tsr::testing::FixturePath("drawing/geometry/preset_shapes.svg")));
    ASSERT_EQ(29u, shapes.size());
    for (const Case& c : cases) {
        const std::string name = String::literal(c.ours)->toUTF8();
        SCOPED_TRACE(std::to_string(c.svgIndex) + " " + name);
        const SvgShape& theirs = shapes[c.svgIndex];
        auto points = TessaryComplexShape::GetDefaultAdjusmentPoints(String::literal(c.ours).get(), 1);
        // The left arrow callout's default points read x 0 for the head and the shaft, which draws
        // neither; the modifiers gave the other program the same points as the right callout's.
        if (name == "leftArrowCallout") {
            points.clear();
            for (const double x : {0.1, 0.2, 0.1, 0.5})
                points.push_back(make<TessaryAdjusmentPoint>(x, 0, 0, 0.5, 0, 0));
        }
        const auto ours = tsr::testing::flattenOutline(
            TessaryComplexShape::DoGetPrimitivePaths(String::literal(c.ours).get(), 1, points), {});
        EXPECT_EQ(theirs.subpaths.size(), ours.size());
        if (c.compare == SvgCompare::kSubpathCount) continue;
        const FlatBox a = boxOf(theirs.subpaths), b = boxOf(ours);
        EXPECT_NEAR(a.left, b.left, 1e-3);
        EXPECT_NEAR(a.top, b.top, 1e-3);
        EXPECT_NEAR(a.right, b.right, 1e-3);
        EXPECT_NEAR(a.bottom, b.bottom, 1e-3);
        if (c.compare != SvgCompare::kVertices) continue;
        // Each of their points lies on our outline, and each of our corners is one of their points.
        for (const auto& sub : theirs.subpaths)
            for (const auto& p : sub.points)
                EXPECT_LT(tsr::testing::flatDistanceToOutline(ours, p.x, p.y), 1e-3) << p.x << "," << p.y;
        for (const auto& sub : ours)
            for (const auto& p : sub.points) {
                if (!p.isVertex) continue;
                double nearest = INFINITY;
                for (const auto& theirSub : theirs.subpaths)
                    for (const auto& q : theirSub.points) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
                EXPECT_LT(nearest, 1e-3) << p.x << "," << p.y;
            }
    }
}

}  // namespace
}  // namespace tsr
