// The preset motion outlines: which effect types and directions have one, what every outline is
// (segments, start, closing, box), and its points against LibreOffice's presets of the same kind
// mapped into the same box (tests/fixtures/presentation/NOTE).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/presentation/AnimatedMotion.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/GeneratorCheck.h"

namespace tsr {
namespace {

using Builder = Ref<TessaryPath> (AnimatedMotion::*)() const;

// Sets the two type fields directly, without a parent or a path, so the result depends on nothing
// but the effect type and the direction.
Ref<TessaryPath> presetPathFor(int32_t effectType, int32_t direction) {
    auto motion = make<AnimatedMotion>(nullptr);
    motion->m_eEffectType = effectType;
    motion->m_eEffectDirectionType = direction;
    return motion->newPresetPath();
}

TEST(MotionPathPresetTest, EffectTypesWithoutAPresetGiveNoPath) {
    // Apart from 0, -1 and 999 these are numbers next to or between those of the table below, such
    // as 106 before 107 and 120 between 119 and 121. A range check in place of exact cases would
    // let them through.
    for (int32_t effectType : {0, 135, 106, 109, 120, 125, 126, 999, -1})
        EXPECT_EQ(nullptr, presetPathFor(effectType, 0)) << "effect type " << effectType;
    // A motion as the readers leave it names no preset, whatever its path.
    auto read = make<AnimatedMotion>(nullptr);
    // A path of its own doesn't count: newPresetPath goes by the effect type, which is untouched
    // here.
    read->SetPath_(make<TessaryPath>());
    EXPECT_EQ(nullptr, read->newPresetPath());
}

TEST(MotionPathPresetTest, EveryOutlineIsClosedAndADirectionWithoutOneLeavesTheCloseAlone) {
    Ref<TessaryPath> square = presetPathFor(33, 0);
    ASSERT_NE(nullptr, square);
    // One move, four lines and the close make six points, so the close has index 5.
    ASSERT_EQ(6u, square->GetPathPointCount());
    EXPECT_EQ(TessaryPathPoint::kClose, square->GetPathPoint(5)->m_type);

    Ref<TessaryPath> right = presetPathFor(112, 8);
    ASSERT_NE(nullptr, right);
    ASSERT_EQ(3u, right->GetPathPointCount());
    EXPECT_EQ(TessaryPathPoint::kMove, right->GetPathPoint(0)->m_type);
    // Compared exactly, which holds as long as the builder uses the same decimal literal. Rounding
    // or scaling the coordinates would break it.
    EXPECT_EQ(-0.36529, right->GetPathPoint(0)->m_x1_);
    EXPECT_EQ(6.15456e-7, right->GetPathPoint(0)->m_y1_);
    EXPECT_EQ(TessaryPathPoint::kLine, right->GetPathPoint(1)->m_type);
    EXPECT_EQ(0.63523, right->GetPathPoint(1)->m_x1_);
    EXPECT_EQ(6.15456e-7, right->GetPathPoint(1)->m_y1_);
    EXPECT_EQ(TessaryPathPoint::kClose, right->GetPathPoint(2)->m_type);

    // Variants are whole values: 9 holds the bits of 8 and 1 and is a line of its own, 3 is none.
    const struct {
        int32_t effectType;
        int32_t direction;
    } closeOnly[] = {{43, 1}, {43, 0}, {43, 9}, {87, 0}, {87, 3}, {112, 0x100}, {124, 0xC0}, {116, 0x30000}};
    // An effect type with a preset but a direction without one gives a path holding just the
    // close, not nullptr, so a null check doesn't tell the two apart. 0xC0 joins 0x40 and 0x80,
    // and 0x30000 joins 0x10000 and 0x20000: each half has an outline in the table, the sum has
    // none.
    for (const auto& c : closeOnly) {
        Ref<TessaryPath> path = presetPathFor(c.effectType, c.direction);
        ASSERT_NE(nullptr, path);
        ASSERT_EQ(1u, path->GetPathPointCount()) << c.effectType << " with direction " << c.direction;
        EXPECT_EQ(TessaryPathPoint::kClose, path->GetPathPoint(0)->m_type);
    }
}

// Called directly, a builder leaves the close point out; newPresetPath adds it. The count of 13 is
// one move and twelve cubics, and the last point is still a cubic.
TEST(MotionPathPresetTest, ABuilderGivesANewOpenPathEachTime) {
    auto motion = make<AnimatedMotion>(nullptr);
    Ref<TessaryPath> first = motion->CreateInvertedTrianglePath();
    Ref<TessaryPath> second = motion->CreateInvertedTrianglePath();
    ASSERT_NE(nullptr, first);
    // Callers may change the path they get, as outlineOf does when it drops the close point, so
    // two calls must not share one object.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(13u, first->GetPathPointCount());
    EXPECT_EQ(TessaryPathPoint::kCubic, first->GetPathPoint(12)->m_type);
    EXPECT_EQ(first->GetPathPointCount(), second->GetPathPointCount());
    EXPECT_EQ(nullptr, motion->GetPath()) << "a preset is built for the caller, not kept";
}

// ---- Every outline against its row

struct Box {
    // Vertical values grow downwards, so top is the smaller number.
    double left, right, top, bottom;
};
// The three boxes that most rows share, each about 1 wide and 1 high: the first spans 1.00035 by
// 0.99931. Rows with a box of their own write it in place.
constexpr Box kBoxA{-0.45093, 0.54942, -0.61060, 0.38871};
constexpr Box kBoxB{-0.10073, 0.89944, -0.08455, 0.91591};
constexpr Box kBoxC{-0.36529, 0.63523, -0.49653, 0.50301};

// What one outline must look like. Some builders have several rows, one a direction, and the
// builder name and variant together identify a row in the golden list too.
struct PresetRow {
    const char* builderName;
    Builder builder;
    int32_t effectType;  // -1: no effect type reaches the builder
    const char* variant;  // "-" for a builder with one outline
    // Segments after the opening move; neither this count nor the next includes the move or the
    // close.
    int lines;
    int curves;
    // Whether the last segment itself returns to the start point. The close point doesn't count,
    // as newPresetPath adds it to open outlines too.
    bool endsAtStart;
    Box box;
    // Checked exactly, unlike the box, which has a small tolerance.
    double startX, startY;
};

// clang-format off
const PresetRow kPresetRows[] = {
    {"CreateCrescentMoonPath", &AnimatedMotion::CreateCrescentMoonPath, 10, "-", 0, 6, true, kBoxA, 0.54942, -0.57474},
    {"CreateDiamondPath", &AnimatedMotion::CreateDiamondPath, 11, "-", 4, 0, true, kBoxA, -0.45093, -0.11129},
    {"CreateEqualTrianglePath", &AnimatedMotion::CreateEqualTrianglePath, 13, "-", 3, 0, true, kBoxA, 0.04916, -0.61060},
    {"CreateFootballPath", &AnimatedMotion::CreateFootballPath, 16, "-", 0, 4, true, kBoxA, -0.45093, -0.11106},
    {"Create4PointStarPath", &AnimatedMotion::Create4PointStarPath, 17, "-", 8, 0, true, kBoxB, -0.10073, 0.41557},
    {"Create5PointStarPath", &AnimatedMotion::Create5PointStarPath, 18, "-", 10, 0, true, kBoxA, 0.04916, -0.61060},
    {"Create6PointStarPath", &AnimatedMotion::Create6PointStarPath, 19, "-", 12, 0, true, kBoxA, 0.04916, -0.61060},
    {"Create8PointStarPath", &AnimatedMotion::Create8PointStarPath, 20, "-", 16, 0, true, kBoxA, -0.30311, -0.46275},
    {"CreateHeartPath", &AnimatedMotion::CreateHeartPath, 21, "-", 0, 8, true, kBoxA, 0.04916, -0.41740},
    {"CreateHexagonPath", &AnimatedMotion::CreateHexagonPath, 22, "-", 6, 0, true, kBoxA, -0.19993, -0.61060},
    {"CreateOctagonPath", &AnimatedMotion::CreateOctagonPath, 24, "-", 8, 0, true, kBoxA, -0.45093, -0.31930},
    {"CreateParallelogramPath", &AnimatedMotion::CreateParallelogramPath, 25, "-", 4, 0, true, kBoxA, -0.45093, -0.61060},
    {"CreatePentagonPath", &AnimatedMotion::CreatePentagonPath, 29, "-", 5, 0, true, kBoxA, 0.04898, -0.61060},
    {"CreatePlusPath", &AnimatedMotion::CreatePlusPath, 30, "-", 0, 4, true, kBoxA, 0.02084, -0.13952},
    {"CreateSquarePath", &AnimatedMotion::CreateSquarePath, 33, "-", 4, 0, true, kBoxA, -0.45093, -0.61060},
    {"CreateCirclePath", &AnimatedMotion::CreateCirclePath, 34, "-", 0, 4, true, kBoxB, 0.39927, -0.08455},
    {"CreateTrapezoidPath", &AnimatedMotion::CreateTrapezoidPath, 37, "-", 4, 0, true, kBoxA, -0.29147, -0.61060},
    {"CreateTearDropPath", &AnimatedMotion::CreateTearDropPath, 41, "-", 0, 8, true, kBoxA, 0.04898, -0.61060},
    {"CreateTrianglePath", &AnimatedMotion::CreateTrianglePath, 43, "8", 3, 0, true, kBoxA, -0.45093, 0.38871},
    {"CreateArcPath", &AnimatedMotion::CreateArcPath, 87, "1", 2, 2, false, kBoxC, -0.36529, 0.50278},
    {"CreateArcPath", &AnimatedMotion::CreateArcPath, 87, "2", 2, 2, false, {-0.13737, 0.86263, -0.04378, 0.95668}, -0.13737, -0.04378},
    {"CreateArcPath", &AnimatedMotion::CreateArcPath, 87, "4", 2, 2, false, kBoxC, 0.63506, -0.49653},
    {"CreateArcPath", &AnimatedMotion::CreateArcPath, 87, "8", 2, 2, false, kBoxC, -0.36529, -0.49653},
    {"CreateBouncePath", &AnimatedMotion::CreateBouncePath, 89, "4", 0, 18, false, {-0.89962, 0.10055, -0.08455, 0.91568}, 0.10055, -0.02085},
    {"CreateBouncePath", &AnimatedMotion::CreateBouncePath, 89, "8", 0, 18, false, kBoxA, -0.45093, -0.54697},
    {"CreateSpiralPath", &AnimatedMotion::CreateSpiralPath, 99, "4", 0, 16, false, kBoxB, 0.88329, 0.49062},
    {"CreateSpiralPath", &AnimatedMotion::CreateSpiralPath, 99, "8", 0, 16, false, kBoxA, -0.43512, -0.03633},
    {"CreateWavePath", &AnimatedMotion::CreateWavePath, 103, "-", 0, 16, false, kBoxA, -0.45093, -0.61060},
    {"CreateCurvyPath", &AnimatedMotion::CreateCurvyPath, 107, "4", 0, 22, false, {-0.10073, 0.89944, -0.08038, 0.92008}, 0.77544, -0.08038},
    {"CreateCurvyPath", &AnimatedMotion::CreateCurvyPath, 107, "8", 0, 22, false, kBoxA, -0.32743, -0.61060},
    {"CreateDecayingWavePath", &AnimatedMotion::CreateDecayingWavePath, 108, "-", 0, 7, false, kBoxA, -0.45093, -0.11916},
    {"CreateFunnelPath", &AnimatedMotion::CreateFunnelPath, 110, "-", 0, 66, false, kBoxA, -0.44693, -0.57983},
    {"CreateHeartBeatPath", &AnimatedMotion::CreateHeartBeatPath, 111, "-", 8, 7, false, kBoxA, -0.45093, 0.25474},
    // A straight line lies along one side of its box: its box here is its own span.
    {"CreateLinePath", &AnimatedMotion::CreateLinePath, 112, "1", 1, 0, false, {-4.42418e-6, -4.42418e-6, -0.49653, 0.50301}, -4.42418e-6, 0.50301},
    {"CreateLinePath", &AnimatedMotion::CreateLinePath, 112, "2", 1, 0, false, {0.5, 0.5, 0.0, 1.0}, 0.5, 0.0},
    {"CreateLinePath", &AnimatedMotion::CreateLinePath, 112, "4", 1, 0, false, {-0.36529, 0.63523, 6.15456e-7, 6.15456e-7}, 0.63523, 6.15456e-7},
    {"CreateLinePath", &AnimatedMotion::CreateLinePath, 112, "8", 1, 0, false, {-0.36529, 0.63523, 6.15456e-7, 6.15456e-7}, -0.36529, 6.15456e-7},
    {"CreateLinePath", &AnimatedMotion::CreateLinePath, 112, "9", 1, 0, false, kBoxC, -0.36529, 0.50301},
    {"CreateLinePath", &AnimatedMotion::CreateLinePath, 112, "10", 1, 0, false, kBoxC, -0.36529, -0.49653},
    {"CreateSineWavePath", &AnimatedMotion::CreateSineWavePath, 113, "-", 0, 16, false, kBoxA, -0.45093, -0.14322},
    {"CreateSpringPath", &AnimatedMotion::CreateSpringPath, 114, "-", 0, 32, false, kBoxA, 0.05124, -0.61060},
    {"CreateStairsPath", &AnimatedMotion::CreateStairsPath, 115, "2", 14, 0, false, kBoxA, -0.45093, -0.61060},
    {"CreateSCurvePath", &AnimatedMotion::CreateSCurvePath, 116, "0x10000", 0, 4, false, kBoxA, -0.45093, -0.11106},
    {"CreateSCurvePath", &AnimatedMotion::CreateSCurvePath, 116, "0x20000", 0, 4, false, kBoxA, -0.45093, -0.11106},
    {"CreateTurnPath", &AnimatedMotion::CreateTurnPath, 117, "1", 2, 1, false, kBoxA, -0.45093, 0.38871},
    {"CreateTurnPath", &AnimatedMotion::CreateTurnPath, 117, "2", 2, 1, false, kBoxB, -0.10073, -0.08455},
    {"CreateTurnPath", &AnimatedMotion::CreateTurnPath, 117, "9", 2, 1, false, kBoxA, -0.45093, 0.38871},
    {"CreateTurnPath", &AnimatedMotion::CreateTurnPath, 117, "10", 2, 1, false, kBoxA, -0.45093, -0.61060},
    {"CreateZigzagPath", &AnimatedMotion::CreateZigzagPath, 118, "-", 16, 0, false, kBoxA, -0.45093, -0.61060},
    {"CreateBeanPath", &AnimatedMotion::CreateBeanPath, 119, "-", 0, 6, true, kBoxB, -0.08093, 0.39912},
    {"CreateCurvedSquarePath", &AnimatedMotion::CreateCurvedSquarePath, 121, "-", 3, 4, false, kBoxA, -0.45093, -0.37830},
    {"CreateCurvedXPath", &AnimatedMotion::CreateCurvedXPath, 122, "-", 0, 16, true, kBoxA, -0.01112, -0.41092},
    {"CreateCurvyStarPath", &AnimatedMotion::CreateCurvyStarPath, 123, "-", 0, 5, true, kBoxA, 0.04916, -0.61060},
    {"CreateFigure8Path", &AnimatedMotion::CreateFigure8Path, 124, "0x40", 2, 8, true, kBoxB, -0.10073, 0.41557},
    {"CreateFigure8Path", &AnimatedMotion::CreateFigure8Path, 124, "0x80", 2, 8, true, kBoxA, 0.04898, -0.61060},
    {"CreateFigure8Path", &AnimatedMotion::CreateFigure8Path, 124, "0x80000", 0, 16, true, {0.28360, 0.48454, -0.08455, 0.91591}, 0.38399, -0.08455},
    {"CreateLoopTheLoopPath", &AnimatedMotion::CreateLoopTheLoopPath, 127, "-", 4, 12, true, kBoxA, 0.04898, -0.61060},
    {"CreateNeutronPath", &AnimatedMotion::CreateNeutronPath, 128, "-", 0, 28, true, kBoxA, 0.14122, -0.09093},
    {"CreatePeanutPath", &AnimatedMotion::CreatePeanutPath, 129, "-", 0, 15, false, kBoxA, 0.05263, -0.61060},
    {"CreatePointyStarPath", &AnimatedMotion::CreatePointyStarPath, 130, "-", 0, 4, true, kBoxA, -0.45093, -0.11129},
    {"CreateSwooshPath", &AnimatedMotion::CreateSwooshPath, 131, "-", 0, 12, false, kBoxA, -0.45093, 0.38778},
    {"CreateInvertedSquarePath", &AnimatedMotion::CreateInvertedSquarePath, -1, "-", 0, 32, true, kBoxB, -0.07659, -0.06046},
    {"CreateInvertedTrianglePath", &AnimatedMotion::CreateInvertedTrianglePath, -1, "-", 0, 12, true, kBoxC, 0.16676, 0.12980},
};
// clang-format on

int32_t directionOf(const PresetRow& row) {
    // Base 0 lets strtol read both notations of the table: "10" gives 10 and "0x10000" gives
    // 65536. The "-" of a builder with one outline gives direction 0.
    return std::string(row.variant) == "-" ? 0 : static_cast<int32_t>(std::strtol(row.variant, nullptr, 0));
}

// Must be spelled like the keys of readGoldenOutlines, for example "CreateArcPath 1", since the
// golden outlines are looked up by it.
std::string rowName(const PresetRow& row) { return std::string(row.builderName) + " " + row.variant; }

// The outline of a row as newPresetPath gives it, without the close point it must end with, or
// from the builder itself where no effect type reaches it.
Ref<TessaryPath> outlineOf(const PresetRow& row) {
    auto motion = make<AnimatedMotion>(nullptr);
    // Set before either way of building, so that a builder called directly sees the same direction
    // as one reached through newPresetPath.
    motion->m_eEffectDirectionType = directionOf(row);
    // The parentheses are needed because a call binds tighter than ->*, and get() supplies the raw
    // pointer that the member pointer is applied to.
    if (row.effectType < 0) return (motion.get()->*row.builder)();
    motion->m_eEffectType = row.effectType;
    Ref<TessaryPath> closed = motion->newPresetPath();
    // Also guards the subtraction below, which would wrap around for an unsigned count of 0.
    if (!closed || closed->GetPathPointCount() == 0) return nullptr;
    const uint32_t last = closed->GetPathPointCount() - 1;
    if (closed->GetPathPoint(last)->m_type != TessaryPathPoint::kClose) return nullptr;
    // The path was made for this call, so shortening it affects nobody else. A path with just a
    // close point ends up empty and then fails the point count of the caller.
    closed->m_pPoints.pop_back();
    return closed;
}

// The points a segment passes, in order: one for a move or line, three for a cubic.
std::vector<std::pair<double, double>> pointsOf(const TessaryPathPoint* point) {
    // The third point of a cubic is where the segment ends, so the last entry is the end point for
    // every kind. A close point would come out as a single point, which is why outlineOf removes
    // it first.
    if (point->m_type == TessaryPathPoint::kCubic)
        return {{point->m_x1_, point->m_y1_}, {point->m_x2_, point->m_y2_}, {point->m_x3_, point->m_y3_}};
    return {{point->m_x1_, point->m_y1_}};
}

TEST(MotionPathPresetTest, EveryOutlineKeepsItsRow) {
    for (const PresetRow& row : kPresetRows) {
        // Puts the row's name on each failure. A failed ASSERT below ends the whole test, so the
        // rows after it are then not checked.
        SCOPED_TRACE(rowName(row));
        Ref<TessaryPath> path = outlineOf(row);
        ASSERT_NE(nullptr, path) << "no outline, or one without its close point";
        // The added 1 is the opening move: the heartbeat outline with 8 lines and 7 curves has 16
        // points.
        ASSERT_EQ(static_cast<uint32_t>(1 + row.lines + row.curves), path->GetPathPointCount());

        const TessaryPathPoint* move = path->GetPathPoint(0);
        EXPECT_EQ(TessaryPathPoint::kMove, move->m_type);
        EXPECT_EQ(row.startX, move->m_x1_);
        EXPECT_EQ(row.startY, move->m_y1_);

        int lines = 0, curves = 0;
        // Begins at the start point, not at zero, so that an outline lying off the origin isn't
        // stretched to include it.
        Box reached{move->m_x1_, move->m_x1_, move->m_y1_, move->m_y1_};
        std::pair<double, double> end;
        for (uint32_t i = 1; i < path->GetPathPointCount(); ++i) {
            const TessaryPathPoint* point = path->GetPathPoint(i);
            // Points of other kinds are counted by neither. As the total was checked above, a
            // second move or an inner close leaves one of the counts short and fails the row.
            if (point->m_type == TessaryPathPoint::kLine) ++lines;
            else if (point->m_type == TessaryPathPoint::kCubic) ++curves;
            // Control points are included, so the box encloses the points as given and can be
            // larger than the drawn curve.
            for (const auto& [x, y] : pointsOf(point)) {
                reached = {std::min(reached.left, x), std::max(reached.right, x), std::min(reached.top, y),
                           std::max(reached.bottom, y)};
                // Overwritten by each point, so after the loops it holds the end of the last
                // segment.
                end = {x, y};
            }
        }
        EXPECT_EQ(row.lines, lines);
        EXPECT_EQ(row.curves, curves);
        // Checked both ways and exactly: a closed row must return to its very start, and an open
        // row must not happen to do so.
        EXPECT_EQ(row.endsAtStart, end == std::make_pair(row.startX, row.startY));
        // The tolerance lets rows whose extremes differ slightly share one box.
        EXPECT_NEAR(row.box.left, reached.left, 0.0003);
        EXPECT_NEAR(row.box.right, reached.right, 0.0003);
        EXPECT_NEAR(row.box.top, reached.top, 0.0003);
        EXPECT_NEAR(row.box.bottom, reached.bottom, 0.0003);
    }
}

// ---- Against LibreOffice's presets

struct GoldenOutline {
    std::string origin;  // given, libreoffice or anchored, as the table says
    std::vector<char> kinds;
    // All points in one flat list: one for each move or line and three for each cubic. An outline
    // of one move and twelve cubics has 13 kinds and 37 points.
    std::vector<std::pair<double, double>> points;
};

// from_chars ignores the locale, so the decimal point is read the same everywhere. It also stops
// quietly at the first character it can't use; comparing the end pointer makes "0.5x" a reported
// failure instead of 0.5.
double readGoldenNumber(const std::string& text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << "'" << text << "'";
    return value;
}

// "BUILDER VARIANT" -> the outline LibreOffice's preset gives there.
std::map<std::string, GoldenOutline> readGoldenOutlines() {
    // A header line reads "outline BUILDER VARIANT ORIGIN". Each line after it is one segment: its
    // letter and then its coordinates in pairs, as in "L x y" or "C x y x y x y". Empty lines and
    // those starting with # are skipped.
    std::map<std::string, GoldenOutline> outlines;
    std::istringstream in(tsr::testing::ReadFileText(tsr::testing::FixturePath("presentation/motion_paths_lo.golden")));
    // Points into the map and stays valid while more outlines are added, because std::map doesn't
    // move its entries.
    GoldenOutline* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "outline") {
            std::string builder, variant, origin;
            words >> builder >> variant >> origin;
            current = &outlines[builder + " " + variant];
            current->origin = origin;
            continue;
        }
        // A segment before the first header has no outline to go to, and a longer first word is no
        // segment letter. Either is reported, and reading goes on so that further bad lines show
        // up in the same run.
        if (!current || head.size() != 1) {
            ADD_FAILURE() << "cannot read the golden line '" << line << "'";
            continue;
        }
        current->kinds.push_back(head[0]);
        // Read as words first and converted afterwards, so a malformed number is reported by
        // readGoldenNumber instead of just ending the loop.
        for (std::string x, y; words >> x >> y;) current->points.emplace_back(readGoldenNumber(x), readGoldenNumber(y));
    }
    return outlines;
}

// How far an outline of ours may lie from LibreOffice's. Ours agree closely where the two were drawn
// alike; the arcs and S curves were drawn a little apart (up to 0.0029 and 0.00103). An anchored
// outline starts, and where it closes also ends, where its row says, up to 0.001 from LibreOffice's
// start; its other points are LibreOffice's own.
double toleranceAt(const PresetRow& row, const GoldenOutline& golden, size_t index) {
    // Made a std::string so that the comparisons below look at the text and not at the address of
    // the literal.
    const std::string builder = row.builderName;
    if (golden.origin == "given") {
        if (builder == "CreateArcPath") return 0.003;
        if (builder == "CreateSCurvePath") return 0.0011;
        return 0.001;
    }
    // The index counts points, not segments. A closed outline of four lines has 5 points, and its
    // last one, index 4, repeats the start and so gets the start's tolerance.
    const bool anchoredEnd = row.endsAtStart && index + 1 == golden.points.size();
    if (golden.origin == "anchored" && (index == 0 || anchoredEnd)) return 0.001;
    // Zero demands equal numbers, since EXPECT_NEAR accepts a difference no larger than its bound.
    // It applies to all points of an outline marked libreoffice and to the remaining points of an
    // anchored one.
    return 0.0;
}

TEST(MotionPathPresetTest, OutlinesLieOnLibreOfficesPresetsMappedIntoTheirBoxes) {
    const std::map<std::string, GoldenOutline> golden = readGoldenOutlines();
    // Row names are distinct, so equal counts together with every row being found below mean that
    // the golden list has no outline left over.
    ASSERT_EQ(std::size(kPresetRows), golden.size()) << "one golden outline a row";
    for (const PresetRow& row : kPresetRows) {
        SCOPED_TRACE(rowName(row));
        const auto found = golden.find(rowName(row));
        ASSERT_NE(golden.end(), found) << "not in the golden list";
        const GoldenOutline& theirs = found->second;
        Ref<TessaryPath> ours = outlineOf(row);
        ASSERT_NE(nullptr, ours);
        // Both sides are without a close point: outlineOf removed ours, and the golden segments
        // don't list one.
        ASSERT_EQ(theirs.kinds.size(), ours->GetPathPointCount());

        std::vector<std::pair<double, double>> points;
        for (uint32_t i = 0; i < ours->GetPathPointCount(); ++i) {
            const TessaryPathPoint* point = ours->GetPathPoint(i);
            // The letters are those of the golden list. Any other point type becomes '?', which
            // equals none of the three and fails the comparison with the segment's number.
            const char kind = point->m_type == TessaryPathPoint::kMove    ? 'M'
                              : point->m_type == TessaryPathPoint::kLine  ? 'L'
                              : point->m_type == TessaryPathPoint::kCubic ? 'C'
                                                                          : '?';
            EXPECT_EQ(theirs.kinds[i], kind) << "segment " << i;
            for (const auto& p : pointsOf(point)) points.push_back(p);
        }
        // Fatal, because the loop below indexes both lists with the same counter. The counts can
        // differ even when the segment counts agree, if a line stands where a cubic should.
        ASSERT_EQ(theirs.points.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const double tolerance = toleranceAt(row, theirs, i);
            EXPECT_NEAR(theirs.points[i].first, points[i].first, tolerance) << "point " << i << " x";
            EXPECT_NEAR(theirs.points[i].second, points[i].second, tolerance) << "point " << i << " y";
        }
    }
}

// Runs the script behind the golden list in its checking mode. The list is made from LibreOffice's
// installed presets, so without them the test is skipped with the script's output as the reason;
// any other non-zero status is a failure.
TEST(MotionPathPresetTest, TheGoldenListIsWhatLibreOfficesPresetsGive) {
    const tsr::testing::ToolRun run =
        tsr::testing::RunPythonChecker(tsr::testing::FixturePath("presentation/motion_paths_lo.py") + " --check");
    if (run.status == tsr::testing::kToolMissing)
        GTEST_SKIP() << "LibreOffice's effects.xml is not installed: the golden list cannot be made again ("
                     << run.output << ")";
    EXPECT_EQ(0, run.status) << run.output;
}

// Ties the generated builders to their generator: status 0 from the check means that they agree.
// GTEST_SKIP leaves the test at once, so the generator isn't started where python3 is missing.
TEST(MotionPathPresetTest, GeneratedBuildersMatchTheirTable) {
    if (!tsr::testing::HavePython3()) GTEST_SKIP() << "python3 is not installed";
    const tsr::testing::GeneratorRun run =
        tsr::testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/motion_paths.py");
    EXPECT_EQ(0, run.status) << run.output;
}

}  // namespace
}  // namespace tsr
