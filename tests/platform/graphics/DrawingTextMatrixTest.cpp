// The text matrix: glyph runs are placed through it before the CTM, and saving or restoring the
// state leaves it as it is, as on the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/graphics/RecordingContext.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"

namespace tsr::graphics {
namespace {

// A run of the 10-point face's glyphs at the positions.
GlyphRun runOf(const text::TextFont* font, std::vector<uint32_t> glyphs, std::vector<Point> positions) {
    GlyphRun run;
    run.face = font->face();
    run.pointSize = 10;
    run.glyphs = std::move(glyphs);
    run.positions = std::move(positions);
    return run;
}

TEST(DrawingTextMatrix, GlyphsGoThroughTheTextMatrixThenTheTransform) {
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 10);
    ASSERT_TRUE(font && font->face());
    GlyphRun run = runOf(font.get(), {36}, {{0, 0}});
    run.text = u"A";
    Ref<Context> context = CreateRecordingContext(100);
    context->setTextMatrix({2, 0, 0, 2, 0, 0});
    context->setTextPosition(5, 7);
    context->saveGState();
    context->setTextMatrix({1, 0, 0, 1, std::numeric_limits<double>::infinity(), 0});  // ignored
    context->restoreGState();
    EXPECT_EQ(context->getTextMatrix(), (Transform{2, 0, 0, 2, 5, 7})) << "not part of the saved state";
    context->showGlyphRun(run);
    context->setTextMatrix({1, 0, 0, 0, 0, 0});
    context->showGlyphRun(run);  // a singular text matrix leaves nothing to draw
    const auto& ops = RecordingOf(context.get())->operations;
    std::vector<const RecordedOperation*> glyphs;
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Glyphs) glyphs.push_back(&op);
    ASSERT_EQ(glyphs.size(), 1u);
    // Text space (2, 0, 0, 2, 5, 7), then the flipped context's (1, 0, 0, -1, 0, 100).
    EXPECT_EQ(glyphs[0]->ctm, (Transform{2, 0, 0, -2, 5, 93}));
}

// A run drawn with a placement lands where concatenating the placement inside a save and a
// restore puts it, under any text matrix and transform, and leaves the state as it was.
TEST(DrawingTextMatrix, ARunPlacedLandsWhereTheSavedTransformPutsIt) {
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 10);
    ASSERT_TRUE(font && font->face());
    const GlyphRun run = runOf(font.get(), {36, 37}, {{0, 0}, {6.5f, -1}});
    struct Case {
        const char* name;
        Transform textMatrix, ctm, placement;
    };
    const Case cases[] = {
        {"a line's baseline, flipped", {}, {}, {1, 0, 0, -1, 72.25, 140.5}},
        {"scaled and moved page", {}, {0.5, 0, 0, 0.5, 10, 20}, {1, 0, 0, -1, 72.25, 140.5}},
        {"text matrix and a rotated page", {2, 0, 0, 2, 5, 7}, {0, 1, -1, 0, 30, 0}, {1, 0, 0, -1, 3, 4}},
        {"a turn and a skew", {1, 0, 0.25, 1, 0, 0}, {1, 0, 0, 1, 0, 0}, {0, 1, -1, 0, 12, -8}},
    };
    for (const Case& c : cases) {
        auto glyphsOf = [&](Context* context) {
            std::vector<RecordedOperation> glyphs;
            for (const RecordedOperation& op : RecordingOf(context)->operations)
                if (op.kind == RecordedOperation::Kind::Glyphs) glyphs.push_back(op);
            return glyphs;
        };
        Ref<Context> saved = CreateRecordingContext(100);
        saved->concatCTM(c.ctm);
        saved->setTextMatrix(c.textMatrix);
        saved->saveGState();
        saved->concatCTM(c.placement);
        saved->showGlyphRun(run);
        saved->restoreGState();

        Ref<Context> placed = CreateRecordingContext(100);
        placed->concatCTM(c.ctm);
        placed->setTextMatrix(c.textMatrix);
        const Transform before = placed->getCTM();
        placed->showGlyphRun(run, c.placement);
        EXPECT_EQ(placed->getCTM(), before) << c.name;
        EXPECT_EQ(placed->savedStateCount(), 0u) << c.name;

        const std::vector<RecordedOperation> expected = glyphsOf(saved.get()), got = glyphsOf(placed.get());
        ASSERT_EQ(expected.size(), 1u) << c.name;
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].ctm, expected[0].ctm) << c.name;
        EXPECT_EQ(got[0].glyphs.positions, expected[0].glyphs.positions) << c.name;
        EXPECT_EQ(RecordingOf(placed.get())->operations.size(), 1u) << c.name << ": nothing saved or restored";
    }
    // A placement that is not finite, or that leaves nothing to draw, draws nothing.
    Ref<Context> context = CreateRecordingContext(100);
    context->showGlyphRun(run, {1, 0, 0, -1, std::numeric_limits<double>::quiet_NaN(), 0});
    context->showGlyphRun(run, {1, 0, 0, 0, 10, 10});
    EXPECT_TRUE(RecordingOf(context.get())->operations.empty());
}

// Runs drawn on pixels one after another show their own glyphs only, whatever the length of the
// run before: each run on its own band comes out as it does alone.
TEST(DrawingTextMatrix, EachRunOnPixelsShowsOnlyItsOwnGlyphs) {
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 10);
    ASSERT_TRUE(font && font->face());
    constexpr uint32_t kWidth = 80, kHeight = 100, kBand = 25;
    const auto runOfLength = [&](size_t length) {
        std::vector<uint32_t> glyphs;
        std::vector<Point> positions;
        for (size_t i = 0; i < length; ++i) {
            glyphs.push_back(uint32_t(36 + i));  // A, B, C, ...
            positions.push_back({float(8 * i), 0});
        }
        return runOf(font.get(), std::move(glyphs), std::move(positions));
    };
    const auto drawOnBand = [&](Context* context, const GlyphRun& run, size_t band) {
        context->saveGState();
        context->translateCTM(4, double(kBand * band + 18));
        context->showGlyphRun(run);
        context->restoreGState();
    };
    const std::vector<std::vector<size_t>> orders = {{6, 2}, {2, 6}, {6, 1, 6, 3}};
    for (const std::vector<size_t>& lengths : orders) {
        std::string name;
        for (size_t length : lengths) name += std::to_string(length) + " ";
        SCOPED_TRACE(name);
        Ref<Context> together = CreateBitmapContext(kWidth, kHeight);
        std::vector<Ref<Image>> alone;
        for (size_t band = 0; band < lengths.size(); ++band) {
            const GlyphRun run = runOfLength(lengths[band]);
            drawOnBand(together.get(), run, band);
            Ref<Context> single = CreateBitmapContext(kWidth, kHeight);
            drawOnBand(single.get(), run, band);
            alone.push_back(single->makeImage());
        }
        Ref<Image> image = together->makeImage();
        ASSERT_TRUE(image);
        size_t inked = 0, differ = 0;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint8_t got[4], expected[4] = {0, 0, 0, 0};
                image->pixelAt(x, y, got);
                for (const Ref<Image>& one : alone) {
                    uint8_t p[4];
                    one->pixelAt(x, y, p);
                    if (p[3] == 0) continue;
                    ASSERT_EQ(expected[3], 0) << "the bands overlap at " << x << "," << y;
                    std::copy(p, p + 4, expected);
                    ++inked;
                }
                differ += !std::equal(got, got + 4, expected);
            }
        EXPECT_GT(inked, 0u);
        EXPECT_EQ(differ, 0u);
    }
}

}  // namespace
}  // namespace tsr::graphics
