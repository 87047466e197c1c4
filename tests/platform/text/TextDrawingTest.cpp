// Strings measured, wrapped and drawn: the face names the drawing code asks for, the lines text is
// broken into, and where glyphs land.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/graphics/RecordingContext.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr::text {
namespace {

Ref<TextFont> arial(float size) { return TextFont::fontWithName(u"ArialMT", size); }

std::vector<std::u16string> linesOf(std::u16string_view text, const std::vector<TextLineRange>& ranges) {
    std::vector<std::u16string> lines;
    for (const TextLineRange& range : ranges) lines.emplace_back(text.substr(range.start, range.length));
    return lines;
}

TEST(TextDrawing, TheChartFaceNamesAreArialInItsMetricCompatibleFace) {
    // fontconfig substitutes an unknown family ("ArialMT") with its default face; the name is read
    // as family Arial, which it maps to the face with Arial's metrics.
    Ref<TextFont> regular = arial(12);
    Ref<TextFont> bold = TextFont::fontWithName(u"ArialMT-Bold", 12);
    ASSERT_TRUE(regular && bold);
    EXPECT_EQ(regular->familyName(), "Liberation Sans");
    EXPECT_EQ(bold->familyName(), "Liberation Sans");
    EXPECT_EQ(regular->face()->postScriptName(), "LiberationSans");
    EXPECT_EQ(bold->face()->postScriptName(), "LiberationSans-Bold");
}

TEST(TextDrawing, OneLineIsItsWidthByTheLineHeight) {
    Ref<TextFont> font = arial(20);
    const Size size = SizeWithFont(u"Hello", font.get());
    EXPECT_FLOAT_EQ(size.width, font->widthOfString(u"Hello"));
    EXPECT_FLOAT_EQ(size.height, font->lineHeight());
    EXPECT_EQ(SizeWithFont(u"Hello", nullptr).width, 0);
}

TEST(TextDrawing, TextIsWrappedByWordsOrCharactersWithinTheWidth) {
    Ref<TextFont> font = arial(10);
    const float twoWords = font->widthOfString(u"alpha beta");
    struct Case {
        const char* name;
        std::u16string text;
        float width;
        LineBreakMode mode;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"words that fit stay on one line", u"alpha beta", twoWords, LineBreakMode::WordWrap, {u"alpha beta"}},
        {"a word that does not fit goes down, its space left behind",
         u"alpha beta gamma",
         twoWords + 1,
         LineBreakMode::WordWrap,
         {u"alpha beta", u"gamma"}},
        {"a word wider than the line is broken between characters",
         u"nnnnnnnnnn",
         font->widthOfString(u"nnnn") + 0.1f,
         LineBreakMode::WordWrap,
         {u"nnnn", u"nnnn", u"nn"}},
        {"characters mode breaks inside words",
         u"alpha beta",
         font->widthOfString(u"alpha b") + 0.1f,
         LineBreakMode::CharacterWrap,
         {u"alpha b", u"eta"}},
        {"hard breaks end lines, a CR LF once",
         u"one\r\ntwo\nthree",
         1000,
         LineBreakMode::WordWrap,
         {u"one", u"two", u"three"}},
        {"no width leaves the lines as they are",
         u"alpha beta gamma",
         0,
         LineBreakMode::WordWrap,
         {u"alpha beta gamma"}},
        {"a width narrower than a character still takes one a line",
         u"ab",
         0.5f,
         LineBreakMode::WordWrap,
         {u"a", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(c.text, WrapTextLines(c.text, font.get(), c.width, c.mode)), c.lines);
    }
    const Size wrapped =
        SizeWithFontConstrainedToWidth(u"alpha beta gamma", font.get(), twoWords + 1, LineBreakMode::WordWrap);
    EXPECT_FLOAT_EQ(wrapped.width, twoWords);
    EXPECT_FLOAT_EQ(wrapped.height, 2 * font->lineHeight());
}

TEST(TextDrawing, TextAtAPointHasItsTopLeftCornerThere) {
    Ref<TextFont> font = arial(24);
    Ref<graphics::Context> context = graphics::CreateRecordingContext(200);
    context->setFillColor(graphics::Color::rgb(0, 0.5, 0));
    DrawStringAtPoint(context.get(), u"Ab", font.get(), {10, 30});
    const auto& ops = graphics::RecordingOf(context.get())->operations;
    ASSERT_EQ(ops.size(), 1u);
    const graphics::GlyphRun& run = ops[0].glyphs;
    ASSERT_EQ(run.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(run.positions[0].x, 10);
    EXPECT_FLOAT_EQ(run.positions[0].y, 30 + font->ascender()) << "the baseline lies an ascender below the top";
    EXPECT_FLOAT_EQ(run.positions[1].x, 10 + font->widthOfString(u"A"));
    EXPECT_EQ(ops[0].color, graphics::Color::rgb(0, 0.5, 0));
    EXPECT_EQ(ops[0].faceFamily, "Liberation Sans");
}

// Characters the font lacks are measured and drawn in the face that has them, so that the width
// measured is the width drawn.
TEST(TextDrawing, CharactersTheFontLacksComeFromTheirFallbackFace) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"))
        GTEST_SKIP() << "the bootstrap's CJK face is not installed";
    Ref<TextFont> font = arial(20);
    Ref<TextFont> chinese = TextFont::fontWithFamily("WenQuanYi Micro Hei", false, false, 20);
    ASSERT_TRUE(chinese);
    const Size size = SizeWithFont(u"Tab \u8868\u683C", font.get());
    EXPECT_NEAR(size.width, font->widthOfString(u"Tab ") + chinese->widthOfString(u"\u8868\u683C"), 1e-3);
    Ref<graphics::Context> context = graphics::CreateRecordingContext(200);
    const Size drawn = DrawStringAtPoint(context.get(), u"Tab \u8868\u683C", font.get(), {10, 30});
    EXPECT_FLOAT_EQ(drawn.width, size.width);
    const auto& ops = graphics::RecordingOf(context.get())->operations;
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].faceFamily, "Liberation Sans");
    EXPECT_EQ(ops[1].faceFamily, "WenQuanYi Micro Hei");
    for (uint32_t glyph : ops[1].glyphs.glyphs) EXPECT_NE(glyph, 0u) << "no missing-glyph box";
    EXPECT_NEAR(ops[1].glyphs.positions[0].x, 10 + font->widthOfString(u"Tab "), 1e-3);
    // Wrapped between the two ideographs when only one fits.
    const float oneIdeograph = font->widthOfString(u"Tab ") + chinese->widthOfString(u"\u8868") + 0.5f;
    EXPECT_EQ(linesOf(u"Tab \u8868\u683C",
                      WrapTextLines(u"Tab \u8868\u683C", font.get(), oneIdeograph, LineBreakMode::WordWrap)),
              (std::vector<std::u16string>{u"Tab \u8868", u"\u683C"}));
}

TEST(TextDrawing, LinesInARectangleArePlacedByTheAlignment) {
    Ref<TextFont> font = arial(10);
    const float width = font->widthOfString(u"ab ab ab");
    struct Case {
        TextAlignment alignment;
        float x;
    };
    for (const Case& c : {Case{TextAlignment::Left, 0}, Case{TextAlignment::Center, (100 - width) / 2},
                          Case{TextAlignment::Right, 100 - width}}) {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(200);
        const Size drawn = DrawStringInRect(context.get(), u"ab ab ab", font.get(), {{0, 0}, {100, 100}},
                                            LineBreakMode::WordWrap, c.alignment);
        const auto& ops = graphics::RecordingOf(context.get())->operations;
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_NEAR(ops[0].glyphs.positions[0].x, c.x, 1e-3) << int(c.alignment);
        EXPECT_FLOAT_EQ(drawn.height, font->lineHeight());
    }
    // Lines below the rectangle's bottom are not drawn.
    Ref<graphics::Context> context = graphics::CreateRecordingContext(200);
    const Size drawn =
        DrawStringInRect(context.get(), u"ab\nab\nab", font.get(), {{0, 0}, {100, 2.5f * font->lineHeight()}},
                         LineBreakMode::WordWrap, TextAlignment::Left);
    EXPECT_EQ(graphics::RecordingOf(context.get())->operations.size(), 2u);
    EXPECT_FLOAT_EQ(drawn.height, 2 * font->lineHeight());
}

TEST(TextDrawing, GlyphsDrawnByCairoLandWhereTheyWereMeasured) {
    Ref<TextFont> font = arial(40);
    Ref<graphics::Context> context = graphics::CreateBitmapContext(200, 60);
    DrawStringAtPoint(context.get(), u"HH", font.get(), {20, 5});
    Ref<graphics::Image> image = context->makeImage();
    // The ink of the capitals: from their stems' left edge to the right one, from cap height to
    // the baseline.
    uint32_t left = 200, right = 0, top = 60, bottom = 0;
    for (uint32_t y = 0; y < 60; ++y)
        for (uint32_t x = 0; x < 200; ++x) {
            uint8_t rgba[4];
            image->pixelAt(x, y, rgba);
            if (rgba[3] < 128) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_LT(left, right);
    const float baseline = 5 + font->ascender();
    EXPECT_NEAR(float(bottom) + 1, baseline, 1.0f);
    EXPECT_GT(left, 20u);
    EXPECT_LT(left, 26u);
    EXPECT_NEAR(float(right), 20 + font->widthOfString(u"HH"), 6.0f);
}

// A line drawn under a clip to a span leaves out the glyphs whose ink lies wholly outside the
// span, keeping the characters of those it draws, and the clipped pixels stay what the whole
// line drew: a cut text's hidden glyphs were still a page's text, read into the next cell's words.
// Type a fifth of a unit tall (a long sheet fitted to its page) keeps no more than type of 20:
// half a unit to spare had kept the whole date.
TEST(TextDrawing, ALineWithinASpanDrawsOnlyTheGlyphsThatReachIt) {
    for (const float pointSize : {20.0f, 0.2f}) {
        SCOPED_TRACE(pointSize);
        Ref<TextFont> font = arial(pointSize);
        const float k = pointSize / 20;
        const std::u16string line = u"2014-03-26 11:11:02";
        const float left = 10, shown = font->widthOfString(u"2014-03-26"), whole = font->widthOfString(line);
        struct Case {
            const char* what;
            float from, to;  // the span, from the line's left end
            const char16_t* expected;  // the characters drawn; empty for none
        };
        const Case cases[] = {
            {"cut at the right", 0, shown, u"2014-03-26 "},
            {"cut at the left", font->widthOfString(u"2014-03-26 11:"), whole, u"11:02"},
            {"cut inside a glyph keeps it", 0, font->widthOfString(u"2014-0") - 2 * k, u"2014-0"},
            {"wholly inside", -5 * k, whole + 5 * k, u"2014-03-26 11:11:02"},
            {"wholly outside", whole + 5 * k, whole + 50 * k, u""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const Rect clip = Rect{{left + c.from, 0}, {c.to - c.from, 40}};
            Ref<graphics::Context> recording = graphics::CreateRecordingContext(400);
            const Size size =
                DrawStringAtPointWithin(recording.get(), line, font.get(), {left, 5}, left + c.from, left + c.to);
            EXPECT_FLOAT_EQ(size.width, whole);
            std::u16string drawn;
            for (const auto& op : graphics::RecordingOf(recording.get())->operations) drawn += op.glyphs.text;
            EXPECT_EQ(drawn, std::u16string(c.expected));
            // The same pixels as the whole line under the same clip, to the last bit (type of 20:
            // the smaller leaves no more than a grey pixel).
            if (pointSize < 10) continue;
            std::vector<uint8_t> pixels[2];
            for (int within = 0; within < 2; ++within) {
                Ref<graphics::Context> bitmap = graphics::CreateBitmapContext(400, 40);
                bitmap->clipToRect(clip);
                if (within)
                    DrawStringAtPointWithin(bitmap.get(), line, font.get(), {left, 5}, left + c.from, left + c.to);
                else DrawStringAtPoint(bitmap.get(), line, font.get(), {left, 5});
                Ref<graphics::Image> image = bitmap->makeImage();
                for (uint32_t y = 0; y < 40; ++y)
                    for (uint32_t x = 0; x < 400; ++x) {
                        uint8_t rgba[4];
                        image->pixelAt(x, y, rgba);
                        pixels[within].insert(pixels[within].end(), rgba, rgba + 4);
                    }
            }
            EXPECT_TRUE(pixels[0] == pixels[1]) << "the pixels changed";
        }
    }
}

}  // namespace
}  // namespace tsr::text
