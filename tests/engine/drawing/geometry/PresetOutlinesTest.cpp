// The preset outlines of shape types 2 to 200 and the shared builders: the golden point lists that
// the generator evaluated from the descriptor, the dispatch's fallbacks and missing points, and
// the rows whose choices and limits the golden lists at the default points do not reach.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "tests/support/Files.h"
#include "tests/support/GeneratorCheck.h"
#include "tests/support/drawing/OutlineFlattener.h"
#include "tests/support/drawing/OutlineText.h"

namespace tsr {
namespace {

using Points = TessaryAdjusmentPointList;

Ref<TessaryAdjusmentPoint> limitedPoint(double x, double y, double minX, double maxX, double minY, double maxY) {
    return make<TessaryAdjusmentPoint>(x, y, minX, maxX, minY, maxY);
}

TessaryPathList presetPaths(const char16_t* name, double r, const Points& points) {
    return TessaryComplexShape::DoGetPrimitivePaths(name ? String::literal(name).get() : nullptr, r, points);
}

TessaryPathList defaultPresetPaths(const char16_t* name, double r) {
    return presetPaths(name, r, TessaryComplexShape::GetDefaultAdjusmentPoints(String::literal(name).get(), r));
}

using tsr::testing::outlineNotation;

// ---- The generator and its golden lists

TEST(PresetOutlinesTest, GeneratedOutlinesMatchTheirDescriptor) {
    if (!tsr::testing::HavePython3()) GTEST_SKIP() << "no python3";
    const tsr::testing::GeneratorRun run =
        tsr::testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/preset_outlines.py");
    EXPECT_EQ(run.status, 0) << run.output;
}

// One preset at one ratio as the golden file gives it.
struct GoldenOutline {
    std::string name;
    double r = 0;
    std::vector<std::vector<double>> points;  // the default adjust points the generator used
    struct Path {
        double shade = 0;
        bool stroke = true, fill = true;
        std::vector<std::pair<std::string, std::vector<double>>> items;
    };
    std::vector<Path> paths;
};

std::vector<GoldenOutline> readGoldenOutlines() {
    std::vector<GoldenOutline> outlines;
    std::istringstream lines(
        tsr::testing::ReadFileText(tsr::testing::FixturePath("drawing/geometry/preset_outlines.golden")));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string head;
        words >> head;
        std::vector<double> values;
        auto readValues = [&words, &values] {
            std::string word;
            while (words >> word) values.push_back(std::strtod(word.c_str(), nullptr));
        };
        if (head == "preset") {
            GoldenOutline outline;
            std::string rWord;
            words >> outline.name >> rWord >> outline.r;
            outlines.push_back(outline);
        } else if (outlines.empty()) {
            ADD_FAILURE() << "a line before the first preset: " << line;
        } else if (head == "point") {
            readValues();
            outlines.back().points.push_back(values);
        } else if (head == "path") {
            readValues();
            GoldenOutline::Path path;
            path.shade = values.at(0);
            path.stroke = values.at(1) != 0;
            path.fill = values.at(2) != 0;
            outlines.back().paths.push_back(path);
        } else if (outlines.back().paths.empty()) {
            ADD_FAILURE() << "a point before the first path: " << line;
        } else {
            readValues();
            outlines.back().paths.back().items.emplace_back(head, values);
        }
    }
    return outlines;
}

// The values of a built point in the golden order: x y pairs, or wR hR st sw eqR dir for an arc.
std::vector<double> builtValues(const TessaryPathPoint& p, std::string* kind) {
    switch (p.m_type) {
        case TessaryPathPoint::kMove: *kind = "M"; return {p.m_x1_, p.m_y1_};
        case TessaryPathPoint::kLine: *kind = "L"; return {p.m_x1_, p.m_y1_};
        case TessaryPathPoint::kCubic: *kind = "C"; return {p.m_x1_, p.m_y1_, p.m_x2_, p.m_y2_, p.m_x3_, p.m_y3_};
        case TessaryPathPoint::kQuadratic: *kind = "Q"; return {p.m_x1_, p.m_y1_, p.m_x2_, p.m_y2_};
        case TessaryPathPoint::kArc:
            *kind = "A";
            return {p.m_wR_, p.m_hR_, p.m_stAng, p.m_swAng, p.m_bEqR ? 1.0 : 0.0, p.m_bDir ? 1.0 : 0.0};
        case TessaryPathPoint::kClose: *kind = "Z"; return {};
        default: *kind = "?"; return {};
    }
}

TEST(PresetOutlinesTest, EveryTableRowBuildsItsGoldenPointList) {
    const std::vector<GoldenOutline> outlines = readGoldenOutlines();
    // Both ratios of every preset the descriptor draws without hand-written code.
    ASSERT_GE(outlines.size(), 100u);
    for (const GoldenOutline& golden : outlines) {
        SCOPED_TRACE(golden.name + " at r " + std::to_string(golden.r));
        auto name = String::fromUTF8(golden.name);
        const Points points = TessaryComplexShape::GetDefaultAdjusmentPoints(name.get(), golden.r);
        ASSERT_EQ(golden.points.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const TessaryAdjusmentPoint& p = *points[i];
            const std::vector<double> built{p.m_dX, p.m_dY, p.m_dMinX, p.m_dMaxX, p.m_dMinY, p.m_dMaxY};
            for (size_t v = 0; v < built.size(); ++v) EXPECT_NEAR(golden.points[i].at(v), built[v], 1e-12) << i;
        }
        const TessaryPathList paths = TessaryComplexShape::DoGetPrimitivePaths(name.get(), golden.r, points);
        ASSERT_EQ(golden.paths.size(), paths.size());
        for (size_t k = 0; k < paths.size(); ++k) {
            SCOPED_TRACE("path " + std::to_string(k));
            const TessaryPath& path = *paths[k];
            EXPECT_EQ(golden.paths[k].shade, path.m_dShadeAdjust);
            EXPECT_EQ(golden.paths[k].stroke, path.m_bBorders);
            EXPECT_EQ(golden.paths[k].fill, path.m_bFill);
            ASSERT_EQ(golden.paths[k].items.size(), path.GetPathPointCount()) << outlineNotation(path);
            for (uint32_t i = 0; i < path.GetPathPointCount(); ++i) {
                std::string kind;
                const std::vector<double> built = builtValues(*path.GetPathPoint(i), &kind);
                const auto& [goldenKind, goldenValues] = golden.paths[k].items[i];
                ASSERT_EQ(goldenKind, kind) << "point " << i;
                ASSERT_EQ(goldenValues.size(), built.size()) << "point " << i;
                for (size_t v = 0; v < built.size(); ++v)
                    EXPECT_NEAR(goldenValues[v], built[v], 1e-12) << "point " << i << " value " << v;
            }
        }
    }
}

// ---- The dispatch frame

TEST(PresetOutlinesTest, NamesWithoutAnOutlineGetTheRectangle) {
    const std::string rectangle = "M 0,0; L 1,0; L 1,1; L 0,1; Z";
    // Every name with a shape type number now has an outline ("bevel", 84, was drawn as its frame
    // until the types above 83 got theirs), so only names without a number are left here.
    for (const char16_t* name : {u"rect", u"notPrimitive", u"", u"noSuchPreset"}) {
        const TessaryPathList paths = presetPaths(name, 1, {});
        ASSERT_EQ(1u, paths.size());
        EXPECT_EQ(rectangle, outlineNotation(paths)) << String::literal(name)->toUTF8();
    }
    EXPECT_EQ(rectangle, outlineNotation(presetPaths(nullptr, 1, {})));
}

TEST(PresetOutlinesTest, NamesAreLookedUpIgnoringCase) {
    EXPECT_EQ("M 1,0.5; A 0.5,0.5 0,3.14159; A 0.5,0.5 3.14159,3.14159; Z",
              outlineNotation(presetPaths(u"ELLIPSE", 1, {})));
}

TEST(PresetOutlinesTest, AMissingFirstPointGivesAZeroX1) {
    EXPECT_EQ("M 0,0; L 1,1; L 0,1; Z", outlineNotation(presetPaths(u"triangle", 1, {})));
    EXPECT_EQ("M 0,0; L 1,0; L 1,1; L 0,1; Z", outlineNotation(presetPaths(u"parallelogram", 1, {})));
}

// The other points a preset reads fall back to the preset's own defaults.
TEST(PresetOutlinesTest, OtherMissingPointsAreThePresetsDefaults) {
    // rightArrow reads y2: its default is 0.25 (the frame's shaft inset), with x1 from the given point.
    const Points onlyFirst{limitedPoint(0.6, 0, 0, 1, 0, 0)};
    EXPECT_EQ("M 0,0.25; L 0.6,0.25; L 0.6,0; L 1,0.5; L 0.6,1; L 0.6,0.75; L 0,0.75; L 0,0.25; Z",
              outlineNotation(presetPaths(u"rightArrow", 1, onlyFirst)));
    // With no point at all the callout's leader runs between its default points, and x1 stays 0.
    EXPECT_EQ(outlineNotation(defaultPresetPaths(u"callout1", 1)), outlineNotation(presetPaths(u"callout1", 1, {})));
    // The up-arrow callout's builder reads four points.
    EXPECT_EQ(outlineNotation(defaultPresetPaths(u"upArrowCallout", 1)),
              outlineNotation(presetPaths(u"upArrowCallout", 1, {})));
}

TEST(PresetOutlinesTest, ConnectorsTurnByTheRatioAtTwoDecimals) {
    const Points half{limitedPoint(0.5, 0, 0, 1, 0, 0)};
    const std::string wide = "M 0,0; L 0.5,0; L 0.5,1; L 1,1; L 1,1; L 0.5,1; L 0.5,0; L 0,0; Z";
    const std::string tall = "M 0,0; L 0,0.5; L 1,0.5; L 1,1; L 1,1; L 1,0.5; L 0,0.5; L 0,0; Z";
    EXPECT_EQ(wide, outlineNotation(presetPaths(u"bentConnector3", 1.004, half)));
    EXPECT_EQ(tall, outlineNotation(presetPaths(u"bentConnector3", 1.01, half)));
    EXPECT_EQ(wide, outlineNotation(presetPaths(u"bentConnector3", 0, half)));
}

TEST(PresetOutlinesTest, TheCurvedConnectorKeepsItsBendInsideTheFrame) {
    struct Case {
        double x1, t;
    };
    const Case cases[] = {{0, 0.001}, {-0.3, 0.001}, {0.0005, 0.0005}, {0.4, 0.4}, {1, 0.999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        // A point whose own limits let the value through, so that only the connector's limit acts.
        const Points points{limitedPoint(c.x1, 0, -1, 2, 0, 0)};
        const TessaryPathList paths = presetPaths(u"curvedConnector3", 1, points);
        const TessaryPath& path = *paths.at(0);
        ASSERT_EQ(6u, path.GetPathPointCount());
        EXPECT_EQ(c.t, path.GetPathPoint(1)->m_wR_);
        EXPECT_EQ(1 - c.t, path.GetPathPoint(2)->m_wR_);
    }
    // Tall: the bend runs down the frame instead.
    const TessaryPathList tall = presetPaths(u"curvedConnector3", 2, {limitedPoint(0, 0, 0, 1, 0, 0)});
    EXPECT_EQ(
        "M 0,0; Aed 0.5,0.001 3.14159,-1.5708; Ae 0.5,0.999 4.71239,1.5708; Aed 0.5,0.999 0,-1.5708; "
        "Ae 0.5,0.001 1.5708,1.5708; Z",
        outlineNotation(tall));
}

TEST(PresetOutlinesTest, PathsShadesAndStrokesOfTheManyPathPresets) {
    struct Case {
        const char16_t* name;
        std::vector<double> shades;
        std::vector<bool> strokes;
    };
    const Case cases[] = {
        {u"can", {0, -0.1}, {true, true}},
        {u"cube", {0.1, -0.1, 0}, {true, true, true}},
        {u"callout1", {0, 0}, {false, true}},
        {u"borderCallout1", {0}, {true}},
        {u"ribbon", {0, -0.2, 0}, {true, true, true}},
        {u"foldedCorner", {0, -0.1}, {true, true}},
        {u"bevel", {-0.4, -0.3, -0.2, -0.1, 0}, {true, true, true, true, true}},
        {u"smileyFace", {0, -0.2}, {true, true}},
        {u"verticalScroll", {-0.2, -0.1, 0, -0.1, 0.1}, {true, true, true, true, true}},
        {u"horizontalScroll", {-0.2, -0.1, 0, -0.1, 0.1}, {true, true, true, true, true}},
        {u"flowChartMultidocument", {-0.2, -0.1, 0}, {true, true, true}},
        {u"flowChartMagneticDisk", {-0.1, 0}, {true, true}},
        {u"flowChartMagneticDrum", {-0.1, 0}, {true, true}},
    };
    for (const Case& c : cases) {
        const TessaryPathList paths = defaultPresetPaths(c.name, 1);
        ASSERT_EQ(c.shades.size(), paths.size()) << outlineNotation(paths);
        for (size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(c.shades[i], paths[i]->m_dShadeAdjust) << i;
            EXPECT_EQ(c.strokes[i], paths[i]->m_bBorders) << i;
            EXPECT_TRUE(paths[i]->m_bFill) << i;
        }
    }
    // The cube's faces in their order: top, side, front.
    EXPECT_EQ(
        "M 0,0.2; L 0.2,0; L 1,0; L 0.8,0.2; Z | M 0.8,0.2; L 1,0; L 1,0.8; L 0.8,1; Z | "
        "M 0.8,1; L 0.8,0.2; L 0,0.2; L 0,1; Z",
        outlineNotation(defaultPresetPaths(u"cube", 1)));
}

TEST(PresetOutlinesTest, TheAccentCalloutEndsItsBoxWithTwoCloses) {
    const TessaryPathList paths = defaultPresetPaths(u"accentCallout2", 1);
    ASSERT_EQ(2u, paths.size());
    EXPECT_EQ("M 0.3,0; L 1,0; L 1,0.8; L 0.3,0.8; Z; Z", outlineNotation(*paths[0]));
    EXPECT_EQ("M 0,1; L 0.1,0.3; M 0.1,0.3; L 0.2,0.3; M 0.2,0; L 0.2,0.8", outlineNotation(*paths[1]));
}

TEST(PresetOutlinesTest, TheChevronIsHalfTheFrameHeightDeep) {
    EXPECT_EQ("M 0,0; L 0.5,0; L 1,0.5; L 0.5,1; L 0,1; L 0.5,0.5; Z", outlineNotation(presetPaths(u"chevron", 1, {})));
    EXPECT_EQ("M 0,0; L 0.75,0; L 1,0.5; L 0.75,1; L 0,1; L 0.25,0.5; Z",
              outlineNotation(presetPaths(u"chevron", 0.5, {})));
}

// The ribbon holds its first value to fixed limits rather than the point's own.
TEST(PresetOutlinesTest, TheRibbonHoldsItsEndsToFixedLimits) {
    for (const auto& [x, a] : {std::pair{0.05, 0.1}, std::pair{0.5, 0.35}, std::pair{0.2, 0.2}}) {
        const Points points{limitedPoint(x, 0, 0, 1, 0, 0), limitedPoint(0.1, 0, 0, 0.3, 0, 0)};
        const TessaryPathList paths = presetPaths(u"ribbon", 1, points);
        EXPECT_DOUBLE_EQ(a + 0.1, paths.at(0)->GetPathPoint(1)->m_x1_) << x;
    }
}

TEST(PresetOutlinesTest, ArrowCalloutsFloorAndCapTheirBoxEdge) {
    // Point 4 lies above its maximum: the left arrow callout still uses it, the others cap it.
    const Points points{limitedPoint(0.1, 0, 0, 0.5, 0, 0), limitedPoint(0.2, 0, 0, 0.5, 0, 0),
                        limitedPoint(0.1, 0, 0, 0.5, 0, 0), limitedPoint(0.7, 0, 0, 0.5, 0, 0)};
    EXPECT_DOUBLE_EQ(0.7, presetPaths(u"leftArrowCallout", 1, points).at(0)->GetPathPoint(3)->m_x1_);
    EXPECT_DOUBLE_EQ(0.5, presetPaths(u"leftRightArrowCallout", 1, points).at(0)->GetPathPoint(3)->m_x1_);
    // A head length below its floor is raised to it; the shaft never passes the head.
    const Points low{limitedPoint(0.4, 0, 0, 0.5, 0, 0), limitedPoint(-0.3, 0, 0.05, 0.5, 0, 0),
                     limitedPoint(0.3, 0, 0, 0.5, 0, 0), limitedPoint(0.3, 0, 0, 0.5, 0, 0)};
    const TessaryPathList lowPaths = presetPaths(u"leftRightArrowCallout", 1, low);
    const TessaryPath& path = *lowPaths.at(0);
    EXPECT_DOUBLE_EQ(0.05, path.GetPathPoint(1)->m_x1_);
    EXPECT_DOUBLE_EQ(0.4, path.GetPathPoint(2)->m_y1_);
}

// ---- Shape types 84 to 200

// Unlike the rows up to 83, where a missing first point gives x1 = 0, these read the preset's
// default for it like any other point; and they raise the value to its minimum before capping it.
TEST(PresetOutlinesTest, RowsAbove83ReadAMissingFirstPointAsItsDefault) {
    for (const char16_t* name : {u"bevel", u"leftBracket", u"rightBracket", u"smileyFace", u"verticalScroll",
                                 u"horizontalScroll", u"bracketPair", u"bracePair"}) {
        EXPECT_EQ(outlineNotation(defaultPresetPaths(name, 1)), outlineNotation(presetPaths(name, 1, {})))
            << String::literal(name)->toUTF8();
    }
    struct Case {
        const char16_t* name;
        Ref<TessaryAdjusmentPoint> point;
        size_t path;
        uint32_t index;
        double x, y;  // the built point's first pair
    };
    const Case cases[] = {
        // Limits that cross: raised to 0.4, then capped at 0.3, so the inner corner is at 0.7, 0.3.
        {u"bevel", limitedPoint(0.1, 0, 0.4, 0.3, 0, 0), 0, 2, 0.7, 0.3},
        // The mouth's bend is held to -0.2..0.2 either way.
        {u"smileyFace", limitedPoint(0.5, 0, -0.2, 0.2, 0, 0), 1, 7, 0.25, 0.75},
        {u"bracePair", limitedPoint(0, 0, 0.001, 0.25, 0, 0), 0, 0, 0.002, 1},
        {u"verticalScroll", limitedPoint(0.6, 0, 0.001, 0.3, 0, 0), 0, 0, 0.3, 0.85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::literal(c.name)->toUTF8());
        const TessaryPathList paths = presetPaths(c.name, 1, {c.point});
        const TessaryPathPoint& p = *paths.at(c.path)->GetPathPoint(c.index);
        EXPECT_DOUBLE_EQ(c.x, p.m_x1_);
        EXPECT_DOUBLE_EQ(c.y, p.m_y1_);
    }
    const TessaryPathList smile = presetPaths(u"smileyFace", 1, {limitedPoint(-0.5, 0, -0.2, 0.2, 0, 0)});
    EXPECT_DOUBLE_EQ(0.55, smile.at(1)->GetPathPoint(7)->m_y2_);
    EXPECT_DOUBLE_EQ(0.547, smile.at(1)->GetPathPoint(8)->m_y2_);
}

TEST(PresetOutlinesTest, TheBevelsFacesCollapseAtItsLimits) {
    // No border: the centre is the whole frame, each face a line along its edge.
    const TessaryPathList flat = presetPaths(u"bevel", 1, {limitedPoint(0, 0, 0, 0.5, 0, 0)});
    ASSERT_EQ(5u, flat.size());
    EXPECT_EQ("M 0,0; L 1,0; L 1,1; L 0,1; Z", outlineNotation(*flat[4]));
    EXPECT_EQ("M 0,0; L 1,0; L 1,0; L 0,0; Z", outlineNotation(*flat[0]));
    // The widest border leaves the centre a point and each face a triangle.
    const TessaryPathList deep = presetPaths(u"bevel", 1, {limitedPoint(0.5, 0, 0, 0.5, 0, 0)});
    EXPECT_EQ("M 0.5,0.5; L 0.5,0.5; L 0.5,0.5; L 0.5,0.5; Z", outlineNotation(*deep[4]));
    EXPECT_EQ("M 1,0; L 1,1; L 0.5,0.5; L 0.5,0.5; Z", outlineNotation(*deep[1]));
}

// Brackets and braces trace their curve and come back along it, so every subpath ends where it
// began; only the single left bracket closes (onto itself).
TEST(PresetOutlinesTest, BracketsAndBracesComeBackToTheirStart) {
    struct Case {
        const char16_t* name;
        size_t subpaths;
        bool closed;
    };
    const Case cases[] = {
        {u"leftBracket", 1, true}, {u"rightBracket", 1, false}, {u"bracketPair", 2, false}, {u"bracePair", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(String::literal(c.name)->toUTF8());
        for (const auto& points : {Points{}, Points{limitedPoint(0.05, 0, 0, 0.5, 0, 0)}}) {
            const TessaryPathList paths = presetPaths(c.name, 1, points);
            ASSERT_EQ(1u, paths.size());
            const auto flat = tsr::testing::flattenOutline(paths, tsr::testing::FlatFrame{});
            ASSERT_EQ(c.subpaths, flat.size()) << outlineNotation(paths);
            for (const auto& sub : flat) {
                EXPECT_EQ(c.closed, sub.closed);
                EXPECT_NEAR(sub.points.front().x, sub.points.back().x, 1e-9) << outlineNotation(paths);
                EXPECT_NEAR(sub.points.front().y, sub.points.back().y, 1e-9) << outlineNotation(paths);
                // The turning point lies on the frame's edge, not beyond it.
                for (const auto& p : sub.points) {
                    EXPECT_GT(p.x, -1e-9);
                    EXPECT_LT(p.x, 1 + 1e-9);
                }
            }
        }
    }
}

TEST(PresetOutlinesTest, FlowchartCurvesEndOnTheirFigures) {
    auto flat = [](const char16_t* name) {
        return tsr::testing::flattenOutline(presetPaths(name, 1, {}), tsr::testing::FlatFrame{});
    };
    auto onUnitEllipse = [](double x, double y) { return std::hypot(x - 0.5, y - 0.5) - 0.5; };
    // The tape's circle ends at its first point, so the close has no length.
    const auto tape = flat(u"flowChartMagneticTape");
    ASSERT_EQ(1u, tape.size());
    EXPECT_NEAR(0.5, tape[0].points.back().x, 1e-9);
    EXPECT_NEAR(1, tape[0].points.back().y, 1e-9);
    // The connector is one open ellipse over the frame.
    const auto ellipse = flat(u"flowChartConnector");
    ASSERT_EQ(1u, ellipse.size());
    EXPECT_FALSE(ellipse[0].closed);
    for (const auto& p : ellipse[0].points) EXPECT_NEAR(0, onUnitEllipse(p.x, p.y), 1e-9);
    EXPECT_NEAR(0.5, ellipse[0].points.back().x, 1e-9);
    EXPECT_NEAR(1, ellipse[0].points.back().y, 1e-9);
    // The terminator runs straight along the top and the bottom and ends in half ellipses a sixth
    // of the width deep, as its shape type's own path draws it.
    const auto terminator = flat(u"flowChartTerminator");
    ASSERT_EQ(1u, terminator.size());
    EXPECT_TRUE(terminator[0].closed);
    const double r = 3475 / 21600.0;
    int corners = 0;
    for (const auto& p : terminator[0].points) {
        // No point between the ends' depths but the straight edges' own corners.
        EXPECT_FALSE(p.x > r + 1e-9 && p.x < 1 - r - 1e-9) << p.x << "," << p.y;
        const double cx = p.x < 0.5 ? r : 1 - r;
        EXPECT_NEAR(1, std::hypot((p.x - cx) / r, (p.y - 0.5) / 0.5), 1e-9) << p.x << "," << p.y;
        EXPECT_TRUE(p.x < 0.5 ? p.x <= r + 1e-9 : p.x >= 1 - r - 1e-9) << p.x << "," << p.y;
        corners += std::abs(std::abs(p.x - 0.5) - (0.5 - r)) < 1e-9 && std::abs(std::abs(p.y - 0.5) - 0.5) < 1e-9;
    }
    EXPECT_GE(corners, 4);
    // The summing junction's diagonals end on its ellipse.
    const auto junction = flat(u"flowChartSummingJunction");
    ASSERT_EQ(3u, junction.size());
    for (size_t i = 1; i < 3; ++i)
        for (const auto& p : junction[i].points) EXPECT_NEAR(0, onUnitEllipse(p.x, p.y), 1e-11);
    // The predefined process is the closed box, then its two inner lines from top to bottom.
    const auto process = flat(u"flowChartPredefinedProcess");
    ASSERT_EQ(3u, process.size());
    EXPECT_TRUE(process[0].closed);
    EXPECT_FALSE(process[1].closed);
    EXPECT_EQ("M 0,0; L 1,0; L 1,1; L 0,1; Z; M 0.09,0; L 0.09,1; M 0.91,0; L 0.91,1; Z",
              outlineNotation(presetPaths(u"flowChartPredefinedProcess", 1, {})));
}

// The buttons read no point and no ratio: the face, shade 0, comes first whatever they are given.
TEST(PresetOutlinesTest, EveryActionButtonYieldsItsFaceFirst) {
    struct Case {
        int32_t type;
        std::vector<double> shades;
    };
    const Case cases[] = {{189, {0}},       {190, {0, -0.1, -0.2}}, {191, {0, -0.2}}, {192, {0, -0.2, 0}},
                          {193, {0, -0.1}}, {194, {0, -0.1}},       {195, {0, -0.1}}, {196, {0, -0.1}},
                          {197, {0, -0.2}}, {198, {0, -0.1, -0.2}}, {199, {0, -0.2}}, {200, {0, -0.2}}};
    const Points odd{limitedPoint(0.4, 0.4, 0, 1, 0, 1), limitedPoint(-3, 2, -5, 5, -5, 5)};
    for (const Case& c : cases) {
        const Ref<String> name = OfficeDocumentHelper::PrstFromMSOSPT(c.type);
        SCOPED_TRACE(name->toUTF8());
        const TessaryPathList paths = TessaryComplexShape::DoGetPrimitivePaths(name.get(), 1, {});
        ASSERT_EQ(c.shades.size(), paths.size()) << outlineNotation(paths);
        EXPECT_EQ("M 0,0; L 1,0; L 1,1; L 0,1; Z", outlineNotation(*paths[0]));
        for (size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(c.shades[i], paths[i]->m_dShadeAdjust) << i;
            EXPECT_TRUE(paths[i]->m_bBorders && paths[i]->m_bFill) << i;
        }
        EXPECT_EQ(outlineNotation(paths),
                  outlineNotation(TessaryComplexShape::DoGetPrimitivePaths(name.get(), 0.25, odd)));
    }
    // The blank button is the process box.
    EXPECT_EQ(outlineNotation(presetPaths(u"flowChartProcess", 1, {})),
              outlineNotation(presetPaths(u"actionButtonBlank", 1, {})));
}

// ---- The shared builders

TEST(PresetOutlineBuildersTest, TheRoundRectangleScalesItsCornerToTheShorterSide) {
    TessaryPathList paths{make<TessaryPath>()};
    TessaryComplexShape::SetupPathPoints_RoundRectangle(paths, paths[0].get(), 0.5, 0.2);
    EXPECT_EQ(
        "M 0.1,0; L 0.9,0; Ae 0.1,0.2 4.71239,1.5708; L 1,0.8; Ae 0.1,0.2 0,1.5708; L 0.1,1; "
        "Ae 0.1,0.2 1.5708,1.5708; L 0,0.2; Ae 0.1,0.2 3.14159,1.5708; Z",
        outlineNotation(paths));
    // A frame without height, or with a negative ratio, has corners of no height.
    for (double k : {0.0, -0.5}) {
        TessaryPathList flat{make<TessaryPath>()};
        TessaryComplexShape::SetupPathPoints_RoundRectangle(flat, flat[0].get(), k, 0.2);
        for (uint32_t i = 0; i < flat[0]->GetPathPointCount(); ++i) {
            const TessaryPathPoint* p = flat[0]->GetPathPoint(i);
            if (p->m_type == TessaryPathPoint::kArc) {
                EXPECT_EQ(0, p->m_hR_) << k;
            }
            EXPECT_TRUE(std::isfinite(p->m_x1_) && std::isfinite(p->m_y1_) && std::isfinite(p->m_wR_)) << k;
        }
    }
}

TEST(PresetOutlineBuildersTest, ThePictureFrameRaisesThenCaps) {
    TessaryPathList paths{make<TessaryPath>()};
    auto point = limitedPoint(0.7, 0, 0, 0.5, 0, 0);
    TessaryComplexShape::SetupPathPoints_PictureFrame(paths, paths[0].get(), point.get());
    EXPECT_EQ("M 0,0; L 1,0; L 1,1; L 0,1; L 0,0; M 0.5,0.5; L 0.5,0.5; L 0.5,0.5; L 0.5,0.5; L 0.5,0.5; Z",
              outlineNotation(paths));
    // With a minimum above the maximum the maximum wins, where the usual clamp gives the minimum.
    TessaryPathList crossed{make<TessaryPath>()};
    auto inverted = limitedPoint(0.1, 0, 0.4, 0.3, 0, 0);
    TessaryComplexShape::SetupPathPoints_PictureFrame(crossed, crossed[0].get(), inverted.get());
    EXPECT_DOUBLE_EQ(0.3, crossed[0]->GetPathPoint(5)->m_x1_);
}

TEST(PresetOutlineBuildersTest, NinetyDegreeCalloutsAddTheirLineAndBar) {
    using Builder = void (*)(TessaryPathList&, TessaryPath*, const TessaryAdjusmentPointList&);
    struct Case {
        Builder builder;
        bool boxStroked;
    };
    const Case cases[] = {{&TessaryComplexShape::SetupPathPoints_Callout90, false},
                          {&TessaryComplexShape::SetupPathPoints_AccentCallout90, false},
                          {&TessaryComplexShape::SetupPathPoints_BorderCallout90, true},
                          {&TessaryComplexShape::SetupPathPoints_AccentBorderCallout90, true}};
    const Points points{limitedPoint(0.05, 0.5, 0, 0, 0, 0), limitedPoint(-0.2, 1.1, 0, 0, 0, 0)};
    for (const Case& c : cases) {
        TessaryPathList paths{make<TessaryPath>()};
        c.builder(paths, paths[0].get(), points);
        ASSERT_EQ(3u, paths.size());
        EXPECT_EQ(
            "M 0.1,0; L 1,0; L 1,0.9; L 0.1,0.9; Z | M 0.05,0.5; L -0.2,1.1; Z | "
            "M 0.1,0.8875; L 1,0.8875; L 1,0.9025; L 0.1,0.9025; Z",
            outlineNotation(paths));
        EXPECT_EQ(c.boxStroked, paths[0]->m_bBorders);
        EXPECT_TRUE(paths[1]->m_bBorders);
        EXPECT_FALSE(paths[2]->m_bBorders);
        EXPECT_EQ(-1.0, paths[2]->m_dShadeAdjust);
    }
}

TEST(PresetOutlineBuildersTest, FixedOutlinesReadNoPoints) {
    using Builder = void (*)(TessaryPathList&, TessaryPath*, const TessaryAdjusmentPointList&);
    struct Case {
        Builder builder;
        size_t paths;
        std::vector<double> shades;
        uint32_t firstPoints;
    };
    const Case cases[] = {{&TessaryComplexShape::SetupPathPoints_Funnel, 1, {0}, 8},
                          {&TessaryComplexShape::SetupPathPoints_LeftRightCircularArrow, 1, {0}, 11},
                          {&TessaryComplexShape::SetupPathPoints_LeftRightRibbon, 2, {0, -0.1}, 38},
                          {&TessaryComplexShape::SetupPathPoints_EllipseRibbon2, 3, {-0.1, -0.1, 0}, 15},
                          {&TessaryComplexShape::SetupPathPoints_CloudCallout, 1, {0}, 13}};
    for (const Case& c : cases) {
        TessaryPathList paths{make<TessaryPath>()};
        c.builder(paths, paths[0].get(), {});
        ASSERT_EQ(c.paths, paths.size());
        EXPECT_EQ(c.firstPoints, paths[0]->GetPathPointCount()) << outlineNotation(*paths[0]);
        for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(c.shades[i], paths[i]->m_dShadeAdjust) << i;
    }
    // The cloud's coordinates are whole numbers over 43200.
    TessaryPathList cloud{make<TessaryPath>()};
    TessaryComplexShape::SetupPathPoints_CloudCallout(cloud, cloud[0].get(), {});
    EXPECT_DOUBLE_EQ(3900.0 / 43200, cloud[0]->GetPathPoint(0)->m_x1_);
    EXPECT_DOUBLE_EQ(-190 * kGeometryHalfTurn / 180, cloud[0]->GetPathPoint(1)->m_stAng);
}

// ---- Every preset stays finite


// Every shape type number up to 200 at a flat, a square and a tall frame, with its default points
// and with every point moved to the lower and then the upper end of its limits.
TEST(PresetOutlinesTest, EveryPresetIsFiniteAtItsLimitsAndAFlatFrame) {
    for (int32_t type = 2; type <= 200; ++type) {
        const Ref<String> name = OfficeDocumentHelper::PrstFromMSOSPT(type);
        if (!name || name->empty()) continue;
        SCOPED_TRACE(name->toUTF8());
        for (double r : {0.0, 1.0, 3.0}) {
            for (int end = 0; end < 3; ++end) {
                Points points = TessaryComplexShape::GetDefaultAdjusmentPoints(name.get(), r);
                for (auto& p : points) {
                    if (end == 1)
                        p = limitedPoint(p->m_dMinX, p->m_dMinY, p->m_dMinX, p->m_dMaxX, p->m_dMinY, p->m_dMaxY);
                    if (end == 2)
                        p = limitedPoint(p->m_dMaxX, p->m_dMaxY, p->m_dMinX, p->m_dMaxX, p->m_dMinY, p->m_dMaxY);
                }
                const TessaryPathList paths = TessaryComplexShape::DoGetPrimitivePaths(name.get(), r, points);
                ASSERT_FALSE(paths.empty());
                EXPECT_GT(paths[0]->GetPathPointCount(), 0u) << r << " " << end;
                EXPECT_TRUE(tsr::testing::outlineIsFinite(paths)) << r << " " << end << ": " << outlineNotation(paths);
            }
        }
    }
}

}  // namespace
}  // namespace tsr
