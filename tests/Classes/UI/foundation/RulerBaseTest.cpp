// The ruler's graduations as recorded: how many lines, where, how long, and the numbers drawn at
// the whole units, for the default span, truncated spans, right to left and vertical rulers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/UI/foundation/RulerBase.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"

namespace tsr {
namespace {

// A RulerBase is drawn into a recording context, and its strokes and glyphs are checked as data
// instead of pixels. RulerBench sets up a ruler and the view it measures, a test then sets the
// span fields directly on the ruler, and record() draws and sorts the operations into lines and
// numbers. The fields must be set before record(), which draws at once. Both lists keep drawing
// order, so a line's index is its graduation number when drawing starts at the first one. The
// damaged-rectangle and modern-style tests count strokes from the recording themselves.
struct RecordedRulerLine {
    double along;  // x (horizontal) or y (vertical), in the ruler's coordinates
    double from, to;  // across the ruler
    graphics::Color color;
};

struct RecordedRulerNumber {
    std::u16string text;
    Point at;  // the first glyph's position, in the ruler's coordinates
};

struct RulerRecording {
    std::vector<RecordedRulerLine> lines;  // the black strokes only, one per graduation
    std::vector<RecordedRulerNumber> numbers;
    // Counts strokes of every colour, so it exceeds the number of lines when light strokes or
    // background edges are drawn.
    size_t strokes = 0;
    bool backgroundFilled = false;
};

// A ruler beside a view of the given extent, both in one parent so that the view's origin lies
// at (0, thickness) or (thickness, 0) in the ruler.
struct RulerBench {
    Ref<UIView> parent = make<UIView>(Rect{{0, 0}, {2000, 2000}});
    Ref<UIView> page;
    Ref<RulerBase> ruler;

    // The length belongs to the ruler and the extent to the view, along the same axis. Most tests
    // make them differ, 1000 against 800, so a last line at 800 shows that the span is fitted to
    // the view. Without attach the ruler has no view to measure.
    RulerBench(bool vertical, double thickness, double length, double extent, bool attach = true) {
        ruler = RulerBase::viewWithFrame(
            vertical ? Rect{{0, 0}, {thickness, length}} : Rect{{0, 0}, {length, thickness}}, RulerBase::kDrawSelf);
        ruler->SetVertical(vertical);
        page = make<UIView>(vertical ? Rect{{thickness, 0}, {500, extent}} : Rect{{0, thickness}, {extent, 500}});
        parent->addSubview(ruler);
        parent->addSubview(page);
        if (attach) ruler->setAssociatedView(page.get());
    }

    // By default only the graduations are drawn. Passing true goes through drawRect, which adds
    // the background and its edge lines, so backgroundFilled is of use only then.
    RulerRecording record(bool wholeDrawRect = false) const {
        const Rect b = ruler->bounds();
        Ref<graphics::Context> context = graphics::CreateRecordingContext(b.size.height);
        if (wholeDrawRect) ruler->drawRect(b, context.get());
        else ruler->drawGraduations(b, context.get());
        RulerRecording out;
        const bool vertical = ruler->isVertical();
        for (const graphics::RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
            if (op.kind == graphics::RecordedOperation::Kind::Fill ||
                op.kind == graphics::RecordedOperation::Kind::Gradient)
                out.backgroundFilled = true;
            // Runs without positions are skipped, because front() on an empty vector is undefined.
            if (op.kind == graphics::RecordedOperation::Kind::Glyphs && !op.glyphs.positions.empty()) {
                const Point p = op.glyphs.positions.front();
                out.numbers.push_back({op.glyphs.text, {p.x, p.y}});
            }
            if (op.kind != graphics::RecordedOperation::Kind::Stroke) continue;
            ++out.strokes;
            // The light stroke that accompanies each dark one stops here, after being counted, so
            // a graduation gives one entry in lines.
            if (op.color.red != 0 || op.color.green != 0 || op.color.blue != 0) continue;
            // With a ruler 20 high, a box at y 1 with height 19 becomes y0 = 20 - (1 + 19) = 0 and
            // y1 = 20 - 1 = 19, measured from the top.
            const Rect box = op.path.boundingBox();
            // Base space is flipped: y up from the bottom of the ruler.
            const double y0 = b.size.height - (box.origin.y + box.size.height), y1 = b.size.height - box.origin.y;
            // A vertical ruler's graduations are horizontal, so their y is the place along the
            // ruler and their x range the reach across it.
            if (vertical) out.lines.push_back({y0, box.origin.x, box.origin.x + box.size.width, op.color});
            else out.lines.push_back({box.origin.x, y0, y1, op.color});
        }
        return out;
    }
};

std::vector<std::u16string> numberTexts(const RulerRecording& r) {
    std::vector<std::u16string> texts;
    for (const RecordedRulerNumber& n : r.numbers) texts.push_back(n.text);
    return texts;
}

TEST(RulerBase, TheDefaultSpanDraws101LinesNumberedWithoutSignsAfterTheMultiplier) {
    RulerBench bench(false, 20, 1000, 1000);
    const RulerRecording r = bench.record();
    // Ten units of ten sub-graduations give 10 × 10 + 1 = 101 lines, which lie 10 points apart
    // over the 1000 point view.
    ASSERT_EQ(r.lines.size(), 101u);
    EXPECT_EQ(r.strokes, 202u) << "each line is drawn twice, dark then light";
    EXPECT_EQ(numberTexts(r), (std::vector<std::u16string>{u"50", u"40", u"30", u"20", u"10", u"0", u"10", u"20", u"30",
                                                           u"40", u"50"}));
    for (size_t i = 0; i < r.lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.lines[i].along, 10.0 * double(i), 1e-6);
        // Whole units cross the ruler; the others hang from its bottom edge at 0.78.
        EXPECT_NEAR(r.lines[i].from, i % 10 == 0 ? 0 : 20 * 0.78, 1e-6);
        // The lines end at 19, one point short of the ruler's thickness of 20.
        EXPECT_NEAR(r.lines[i].to, 19, 1e-6);
    }
    // A number's box starts 6 points right of its line.
    EXPECT_NEAR(r.numbers[1].at.x, 100 + 6, 1.5);
}

TEST(RulerBase, SpansAreTruncatedToWholeSubGraduationsAndStretched) {
    // The expected lines are the whole sub-graduations in the span plus one: 8.27 × 8 = 66.16, cut
    // to 66, gives 67. Numbers stand at every eighth line from 0 to 64, which makes 9. A span of
    // 0.05 × 8 = 0.4 is cut to 0 and leaves the first line alone.
    struct Case {
        const char* name;
        float start, end;
        int32_t sub;
        size_t lines;
        size_t numbers;
    };
    // clang-format off
    const Case cases[] = {
        {"8.27 in eighths", 0, 8.27f, 8, 67, 9},
        {"letter in eighths", 0, 8.5f, 8, 69, 9},
        {"one unit", 0, 1, 4, 5, 2},
        {"less than a sub-graduation", 0, 0.05f, 8, 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulerBench bench(false, 20, 1000, 800);
        bench.ruler->m_fStartingNumber = c.start;
        bench.ruler->m_fEndingNumber = c.end;
        bench.ruler->m_iSubGraduationsPerUnit = c.sub;
        bench.ruler->m_iUnitMultiplier = 1;
        const RulerRecording r = bench.record();
        // Stops the test on a wrong count, since back() below needs at least one line.
        ASSERT_EQ(r.lines.size(), c.lines);
        EXPECT_EQ(r.numbers.size(), c.numbers);
        // The last line lies at the far end of the view, whatever was truncated.
        if (c.lines > 1) EXPECT_NEAR(r.lines.back().along, 800, 1e-6);
    }
    RulerBench bench(false, 20, 1000, 800);
    bench.ruler->m_fStartingNumber = 0;
    bench.ruler->m_fEndingNumber = 8.27f;
    bench.ruler->m_iSubGraduationsPerUnit = 8;
    bench.ruler->m_iUnitMultiplier = 1;
    const RulerRecording r = bench.record();
    EXPECT_EQ(numberTexts(r), (std::vector<std::u16string>{u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}));
    EXPECT_NEAR(r.lines[8].along, 800.0 * 8 / 66, 1e-6);
}

TEST(RulerBase, ShortGraduationsAlternateBetweenTwoLengths) {
    RulerBench bench(false, 40, 1000, 800);
    bench.ruler->m_fStartingNumber = 0;
    bench.ruler->m_fEndingNumber = 1;
    bench.ruler->m_iSubGraduationsPerUnit = 8;
    bench.ruler->m_bShortGraduations = true;
    const RulerRecording r = bench.record();
    ASSERT_EQ(r.lines.size(), 9u);
    // Fractions of the thickness of 40: odd lines start at 34, even ones at 31.2 and so are
    // longer, while the two whole units start at 0 and cross the ruler.
    const double expected[] = {0, 0.85, 0.78, 0.85, 0.78, 0.85, 0.78, 0.85, 0};
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(r.lines[i].from, 40 * expected[i], 1e-6) << i;
}

TEST(RulerBase, RightToLeftNumbersFromTheRightEndAndVerticalNeverReverses) {
    RulerBench rtl(false, 20, 1000, 800);
    rtl.ruler->m_fStartingNumber = 0;
    rtl.ruler->m_fEndingNumber = 8;
    rtl.ruler->m_iSubGraduationsPerUnit = 8;
    rtl.ruler->m_iUnitMultiplier = 1;
    rtl.ruler->SetRTL(true);
    EXPECT_TRUE(rtl.ruler->GetRTL());
    const RulerRecording r = rtl.record();
    ASSERT_EQ(r.numbers.size(), 9u);
    EXPECT_EQ(r.numbers.front().text, u"0");
    // Right to left, a number starts about 12 points left of its line, where left to right it
    // starts about 6 points to the right.
    EXPECT_NEAR(r.numbers.front().at.x, 800 - 12, 1.5);
    EXPECT_EQ(r.numbers.back().text, u"8");
    // The last unit's line is at x 0, so its number begins outside the ruler's left edge and is
    // still recorded.
    EXPECT_NEAR(r.numbers.back().at.x, 0 - 12, 1.5);
    // Drawing still begins with unit 0, now at the view's far end, 800, and not at the ruler's own
    // end, 1000.
    EXPECT_NEAR(r.lines.front().along, 800, 1e-6);

    RulerBench vertical(true, 20, 1000, 800);
    vertical.ruler->m_fStartingNumber = 0;
    vertical.ruler->m_fEndingNumber = 8;
    vertical.ruler->m_iSubGraduationsPerUnit = 8;
    vertical.ruler->m_iUnitMultiplier = 1;
    vertical.ruler->m_bAddBezeledCorners = false;
    vertical.ruler->SetRTL(true);
    const RulerRecording v = vertical.record();
    ASSERT_EQ(v.lines.size(), 65u);
    EXPECT_NEAR(v.lines.front().along, 0, 1e-6);
    EXPECT_NEAR(v.lines.back().along, 800, 1e-6);
    // Sub-graduations hang from the right edge, ending 2 points short of it.
    EXPECT_NEAR(v.lines[1].from, 20 * 0.78, 1e-6);
    EXPECT_NEAR(v.lines[1].to, 18, 1e-6);
    EXPECT_EQ(v.numbers.front().text, u"0");
}

TEST(RulerBase, DegenerateSpansDrawNothingOrCoincideAndNeverWalkTheWholeCount) {
    RulerBench negative(false, 20, 1000, 800);
    negative.ruler->m_fStartingNumber = 5;
    negative.ruler->m_fEndingNumber = 0;
    // The span runs from 5 down to 0. The whole drawRect is recorded so that the background can be
    // told apart from the absent graduations.
    const RulerRecording n = negative.record(true);
    EXPECT_EQ(n.strokes, 2u) << "the background's two edge lines only";
    EXPECT_TRUE(n.numbers.empty());
    EXPECT_TRUE(n.backgroundFilled) << "the background is still drawn";

    RulerBench detached(false, 20, 1000, 800, false);
    const RulerRecording d = detached.record();
    // Without this the loop below would pass on an empty list. With no view to measure, every line
    // falls on 0.
    ASSERT_FALSE(d.lines.empty());
    for (const RecordedRulerLine& line : d.lines) EXPECT_NEAR(line.along, 0, 1e-6);

    // A paper ten million inches wide: only the lines within the ruler's thousand points are
    // walked, not eighty million.
    RulerBench huge(false, 20, 1000, 1e9);
    huge.ruler->m_fStartingNumber = 0;
    // The span has 1e7 × 8 = 80 million steps over 1e9 points, 12.5 points each. The ruler's 1000
    // points hold about 81 of those lines, so the limit of 100 leaves a little room.
    huge.ruler->m_fEndingNumber = 1e7f;
    huge.ruler->m_iSubGraduationsPerUnit = 8;
    huge.ruler->m_iUnitMultiplier = 1;
    const RulerRecording h = huge.record();
    EXPECT_LT(h.lines.size(), 100u);
    EXPECT_FALSE(h.lines.empty());
    EXPECT_NEAR(h.lines.front().along, 0, 1e-6);

    RulerBench none(false, 20, 1000, 800);
    // Zero steps per unit would leave nothing to divide the span by; the ruler draws no lines.
    none.ruler->m_iSubGraduationsPerUnit = 0;
    EXPECT_TRUE(none.record().lines.empty());
}

TEST(RulerBase, OnlyTheDamagedRectangleIsWalked) {
    RulerBench bench(false, 20, 1000, 1000);
    const Rect b = bench.ruler->bounds();
    Ref<graphics::Context> context = graphics::CreateRecordingContext(b.size.height);
    // Called directly because record() passes the ruler's full bounds.
    bench.ruler->drawGraduations({{300, 0}, {100, 20}}, context.get());
    size_t strokes = 0;
    for (const graphics::RecordedOperation& op : graphics::RecordingOf(context.get())->operations)
        strokes += op.kind == graphics::RecordedOperation::Kind::Stroke;
    // The lines at 300 … 400, and those whose numbers (a unit wide) can reach into it.
    EXPECT_GE(strokes, 22u);
    EXPECT_LT(strokes, 202u);
}

TEST(RulerBase, TheFrameOnlyInitialiserMakesNoRuler) {
    // The frame alone yields null, so rulers are made through viewWithFrame, which also takes the
    // flags.
    EXPECT_EQ(RulerBase::initWithFrame({{0, 0}, {100, 20}}), nullptr);
}

TEST(RulerBase, TheModernStyleDrawsOnItsRulerViewOverAToolbar) {
    const RulerPlatformHooks saved = RulerBase::PlatformHooks();
    RulerPlatformHooks modern = saved;
    modern.modernStyleAvailable = [] { return true; };
    RulerBase::SetPlatformHooks(modern);
    Ref<RulerBase> ruler = RulerBase::viewWithFrame({{0, 0}, {400, 20}}, 0);
    Ref<RulerBase> selfDrawn = RulerBase::viewWithFrame({{0, 0}, {400, 20}}, RulerBase::kDrawSelf);
    // The hooks are shared by all rulers, so they are put back before the first ASSERT, which
    // could leave the test early and pass them on to later tests. The rulers keep the style chosen
    // when they were made.
    RulerBase::SetPlatformHooks(saved);
    ASSERT_TRUE(ruler->isModernStyle());
    ASSERT_NE(ruler->rulerView(), nullptr);
    ASSERT_NE(ruler->toolbar(), nullptr);
    EXPECT_EQ(ruler->subviews().size(), 2u);
    EXPECT_EQ(ruler->subviews().back().get(), ruler->rulerView()) << "graduations above the toolbar";
    // It was made while the modern style was available, so kDrawSelf takes precedence over the
    // hook.
    EXPECT_FALSE(selfDrawn->isModernStyle());
    EXPECT_EQ(selfDrawn->rulerView(), nullptr);

    Ref<graphics::Context> own = graphics::CreateRecordingContext(20);
    ruler->drawRect(ruler->bounds(), own.get());
    // In the modern style the ruler itself records nothing; otherwise the graduations would be
    // drawn twice, here and on the ruler view.
    EXPECT_TRUE(graphics::RecordingOf(own.get())->operations.empty());
    Ref<graphics::Context> carried = graphics::CreateRecordingContext(20);
    ruler->rulerView()->drawRect(ruler->bounds(), carried.get());
    size_t strokes = 0;
    for (const graphics::RecordedOperation& op : graphics::RecordingOf(carried.get())->operations)
        strokes += op.kind == graphics::RecordedOperation::Kind::Stroke;
    // The default span's 101 lines, dark and light, with no background edge lines added. They are
    // drawn although no view is associated.
    EXPECT_EQ(strokes, 202u);
}

}  // namespace
}  // namespace tsr
