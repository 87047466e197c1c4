#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Number.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTParagraphStyle.h"
#include "platform/text/CTRunDelegate.h"
#include "platform/text/TextFont.h"

namespace tsr {
namespace {

bool layoutFacesInstalled() { return std::filesystem::exists("/usr/share/fonts/truetype/liberation2"); }

Ref<text::TextFont> sans(float size) { return text::TextFont::fontWithName(u"LiberationSans", size); }

// 12-point Liberation Sans as lines lay it out, in twips as the documents' other readers round a
// face's metrics: ascent 10.85, descent 2.55 and gap 0.40 points (the face's own 10.86, 2.54 and
// 0.39), 13.80 a line.
struct LaidSans12 {
    double ascent = CTPointsOfTwips(217), descent = CTPointsOfTwips(268) - CTPointsOfTwips(217);
    double gap = CTPointsOfTwips(8);
    double line() const { return ascent + descent + gap; }
};

Ref<MutableAttributedString> styled(std::u16string text, float size = 12, Ref<CTParagraphStyle> style = nullptr) {
    Ref<MutableAttributedString> string = make<MutableAttributedString>(String::create(std::move(text)).get());
    if (string->length() == 0) return string;
    string->addAttribute(kCTFontAttributeName(), sans(size), {0, string->length()});
    if (style) string->addAttribute(kCTParagraphStyleAttributeName(), style, {0, string->length()});
    return string;
}

graphics::Path rectPath(double x, double y, double width, double height) {
    graphics::Path path;
    path.addRect({{float(x), float(y)}, {float(width), float(height)}});
    return path;
}

Ref<CTFrame> frameOf(const AttributedString* string, const graphics::Path& path,
                     const Dictionary* attributes = nullptr) {
    Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(string);
    return CTFramesetterCreateFrame(setter.get(), {0, 0}, path, attributes);
}

std::u16string lineText(const AttributedString* string, const CTLine* line) {
    const CFRange r = line->stringRange();
    return string->text().substr(size_t(r.location), size_t(r.length));
}

Ref<CTParagraphStyle> styleWith(std::vector<CTParagraphStyleSetting> settings) {
    return CTParagraphStyleCreate(settings.data(), settings.size());
}

const std::u16string kProse =
    u"The quick brown fox jumps over the lazy dog while the five boxing wizards jump quickly, and a "
    u"wizard's job is to vex chumps quickly in fog. Pack my box with five dozen liquor jugs.";

// The same lines at the same origins, glyph for glyph.
void expectSameFrame(const CTFrame* got, const CTFrame* expected) {
    EXPECT_EQ(got->stringRange(), expected->stringRange());
    EXPECT_EQ(got->visibleStringRange(), expected->visibleStringRange());
    ASSERT_EQ(got->lines().size(), expected->lines().size());
    for (size_t i = 0; i < expected->lines().size(); ++i) {
        SCOPED_TRACE(i);
        const CTLine* a = got->lines()[i].get();
        const CTLine* b = expected->lines()[i].get();
        EXPECT_EQ(a->stringRange(), b->stringRange());
        EXPECT_EQ(got->lineOrigins()[i], expected->lineOrigins()[i]);
        EXPECT_EQ(a->typographicBounds(nullptr, nullptr, nullptr), b->typographicBounds(nullptr, nullptr, nullptr));
        ASSERT_EQ(a->glyphRuns().size(), b->glyphRuns().size());
        for (size_t r = 0; r < b->glyphRuns().size(); ++r) {
            const CTRun* x = a->glyphRuns()[r].get();
            const CTRun* y = b->glyphRuns()[r].get();
            EXPECT_EQ(x->stringRange(), y->stringRange());
            auto held = [](auto span) { return std::vector(span.begin(), span.end()); };
            EXPECT_EQ(held(x->glyphs()), held(y->glyphs()));
            EXPECT_EQ(held(x->xPositions()), held(y->xPositions()));
            for (size_t g = 0; g < x->glyphs().size() && g < y->glyphs().size(); ++g)
                EXPECT_EQ(x->yPosition(g), y->yPosition(g)) << "glyph " << g;
            EXPECT_EQ(held(x->advanceWidths()), held(y->advanceWidths()));
            EXPECT_EQ(held(x->stringIndices()), held(y->stringIndices()));
            EXPECT_EQ(x->font()->pointSize(), y->font()->pointSize());
        }
    }
}

// Lines cover the text in order, each within the frame, broken after spaces; origins are from the
// path's bottom-left corner, y up, a line's pitch apart.
TEST(CTFramesetter, FillsARectangleLineByLine) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    Ref<MutableAttributedString> string = styled(kProse);
    Ref<CTFrame> frame = frameOf(string.get(), rectPath(10, 20, 200, 400));
    const auto& lines = CTFrameGetLines(frame.get());
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(CTFrameGetVisibleStringRange(frame.get()), CFRangeMake(0, string->length()));
    std::vector<Point> origins(lines.size());
    CTFrameGetLineOrigins(frame.get(), {0, 0}, origins.data());
    double ascent = 0, descent = 0, leading = 0;
    lines[0]->typographicBounds(&ascent, &descent, &leading);
    Ref<text::TextFont> font = sans(12);
    const LaidSans12 laid;
    EXPECT_EQ(ascent, laid.ascent);
    // The face's line gap lies above the first line's ascent.
    EXPECT_EQ(leading, laid.gap);
    EXPECT_NEAR(origins[0].y, 400 - leading - ascent, 1e-3);
    int64_t next = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const CFRange range = lines[i]->stringRange();
        EXPECT_EQ(range.location, next);
        next = range.location + range.length;
        EXPECT_LE(lines[i]->typographicBounds(nullptr, nullptr, nullptr) - lines[i]->trailingWhitespaceWidth(), 200.0);
        EXPECT_EQ(origins[i].x, 0);
        if (i > 0) EXPECT_NEAR(origins[i - 1].y - origins[i].y, laid.line(), 1e-4);
        // Words are whole: a line ends after a space, or with the text.
        if (i + 1 < lines.size()) EXPECT_EQ(lineText(string.get(), lines[i].get()).back(), u' ');
        // A line one word longer would not have fitted.
        if (i + 1 < lines.size()) {
            const std::u16string withNext = lineText(string.get(), lines[i].get()) +
                                            lineText(string.get(), lines[i + 1].get()).substr(0, 0) +
                                            lineText(string.get(), lines[i + 1].get())
                                                .substr(0, lineText(string.get(), lines[i + 1].get()).find(u' '));
            EXPECT_GT(font->widthOfString(withNext), 200.0f) << std::string(withNext.begin(), withNext.end());
        }
    }
    EXPECT_EQ(next, string->length());

    // A frame too short for every line shows the lines that fit.
    Ref<CTFrame> short_ = frameOf(string.get(), rectPath(0, 0, 200, 30));
    EXPECT_EQ(short_->lines().size(), 2u);
    EXPECT_EQ(CTFrameGetVisibleStringRange(short_.get()).length,
              lines[1]->stringRange().location + lines[1]->stringRange().length);
}

// With the even-odd rule a rectangle inside the frame is a hole: the lines across it are cut in
// two, one on each side; by the winding rule the same path (both drawn the same way) has none.
TEST(CTFramesetter, EvenOddHolesCutLinesIntoSegments) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    std::u16string text;
    for (int i = 0; i < 8; ++i) text += kProse + u" ";
    Ref<MutableAttributedString> string = styled(text);
    graphics::Path path = rectPath(0, 0, 300, 200);
    path.addRect({{100, 60}, {100, 80}});
    Ref<MutableDictionary> evenOdd = MutableDictionary::create();
    evenOdd->setObjectForKey(Number::withInt(kCTFramePathFillEvenOdd),
                             Ref<String>(kCTFramePathFillRuleAttributeName()));
    Ref<CTFrame> frame = frameOf(string.get(), path, evenOdd.get());
    const auto& lines = frame->lines();
    const auto& origins = frame->lineOrigins();
    size_t cut = 0, whole = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        double ascent = 0, descent = 0;
        const double width =
            lines[i]->typographicBounds(&ascent, &descent, nullptr) - lines[i]->trailingWhitespaceWidth();
        const double top = origins[i].y + ascent, bottom = origins[i].y - descent;
        const bool acrossHole = bottom < 140 && top > 60;
        if (acrossHole) {
            // Left of the hole, or right of it, never over it.
            if (origins[i].x < 100) EXPECT_LE(origins[i].x + width, 100.0 + 1e-3);
            else EXPECT_GE(origins[i].x, 200.0f);
            ++cut;
        } else {
            EXPECT_EQ(origins[i].x, 0);
            EXPECT_LE(width, 300.0);
            ++whole;
        }
        if (i > 0) {
            // Lines follow each other in the text.
            EXPECT_EQ(lines[i]->stringRange().location,
                      lines[i - 1]->stringRange().location + lines[i - 1]->stringRange().length);
        }
    }
    EXPECT_GE(cut, 8u);
    EXPECT_EQ(cut % 2, 0u);
    EXPECT_GT(whole, 4u);
    // The pair of a band shares its baseline.
    for (size_t i = 1; i < lines.size(); ++i)
        if (origins[i].x >= 200) EXPECT_EQ(origins[i].y, origins[i - 1].y);

    Ref<CTFrame> winding = frameOf(string.get(), path, nullptr);
    for (const Point& origin : winding->lineOrigins()) EXPECT_EQ(origin.x, 0);
}

// Right-to-left text in a left-to-right line: laid out in visual order, and a caret's offset and a
// position's index agree with each other across the change of direction.
TEST(CTLine, BidiTextIsHitTestedInVisualOrder) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    const std::u16string text = u"abc \u05D0\u05D1\u05D2 def";
    Ref<MutableAttributedString> string = styled(text, 20);
    Ref<CTLine> line = CTLineCreateWithAttributedString(string.get());
    const auto& runs = line->glyphRuns();
    ASSERT_GE(runs.size(), 3u);
    // Visual order: "abc ", then the Hebrew run, then " def".
    bool sawRightToLeft = false;
    for (const Ref<CTRun>& run : runs)
        if (run->status() & kCTRunStatusRightToLeft) {
            sawRightToLeft = true;
            EXPECT_EQ(run->stringRange(), CFRangeMake(4, 3));
            // Its first character is drawn rightmost.
            ASSERT_EQ(run->stringIndices().size(), 3u);
            EXPECT_EQ(run->stringIndices().front(), 6u);
            EXPECT_EQ(run->stringIndices().back(), 4u);
        }
    EXPECT_TRUE(sawRightToLeft);
    const double beforeFirst = line->offsetForStringIndex(4, nullptr);
    const double beforeLast = line->offsetForStringIndex(6, nullptr);
    // The caret before the first Hebrew letter is at the run's right edge, where " def" starts;
    // the one before its last letter near its left edge.
    EXPECT_GT(beforeFirst, beforeLast);
    EXPECT_EQ(beforeFirst, line->offsetForStringIndex(7, nullptr));
    double secondary = 0;
    const double primary = line->offsetForStringIndex(4, &secondary);
    EXPECT_EQ(primary, beforeFirst);
    // The other side: the end of "abc ", at the run's left.
    EXPECT_LT(secondary, primary);
    for (int64_t i = 0; i < int64_t(text.size()); ++i) {
        if (text[size_t(i)] == u' ') continue;
        SCOPED_TRACE(i);
        const bool rightToLeft = i >= 4 && i < 7;
        // Just inside the character's leading edge lands before it.
        const double caret = line->offsetForStringIndex(i, nullptr);
        const double inside = rightToLeft ? caret - 1 : caret + 1;
        EXPECT_EQ(line->stringIndexForPosition({float(inside), 0}), i);
    }
    EXPECT_EQ(line->stringIndexForPosition({-50, 0}), 0);
    EXPECT_EQ(line->stringIndexForPosition({5000, 0}), int64_t(text.size()));
}

// A line's runs change where its text changes script, direction or attributes, wherever plain
// ASCII meets the change (ASCII after a character of another script, digits and spaces joining
// the script before them, a change inside an ASCII stretch).
TEST(CTLine, RunsChangeWithScriptDirectionAndAttributesAmidASCII) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    struct Case {
        const char* what;
        std::u16string text;
        CFRange larger;  // set in a larger size, when not empty
        std::vector<CFRange> runs;  // in text order
    } cases[] = {
        {"Latin, Greek, Latin", u"abc \u03b1\u03b2\u03b3 def", {0, 0}, {{0, 4}, {4, 4}, {8, 3}}},
        {"digits before Greek take its script", u"12 \u03b1\u03b2 34 ab", {0, 0}, {{0, 9}, {9, 2}}},
        {"Greek, then neutral ASCII, then a letter", u"\u03b1 1 a", {0, 0}, {{0, 4}, {4, 1}}},
        {"Hebrew amid ASCII", u"ab \u05e9\u05dc cd", {0, 0}, {{0, 3}, {3, 2}, {5, 3}}},
        {"a larger size inside an ASCII stretch", u"abcdef", {2, 2}, {{0, 2}, {2, 2}, {4, 2}}},
        {"ASCII alone", u"Line 12 of the text.", {0, 0}, {{0, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MutableAttributedString> string = styled(c.text, 12);
        if (c.larger.length > 0)
            string->addAttribute(kCTFontAttributeName(), sans(20),
                                 {uint32_t(c.larger.location), uint32_t(c.larger.length)});
        Ref<CTFrame> frame = frameOf(string.get(), rectPath(0, 0, 2000, 200));
        ASSERT_EQ(frame->lines().size(), 1u);
        std::vector<CFRange> runs;
        for (const Ref<CTRun>& run : frame->lines()[0]->glyphRuns()) runs.push_back(run->stringRange());
        std::sort(runs.begin(), runs.end(), [](CFRange a, CFRange b) { return a.location < b.location; });
        EXPECT_EQ(runs, c.runs);
    }
}

// A paragraph of many items (every word in a size of its own, some right to left), broken into
// lines at several widths: each line's runs are its items' pieces, no more, and together they are
// the line's text, each in the size its text was set in.
TEST(CTLine, ALinesRunsAreThePiecesOfItsItemsAlone) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    struct Case {
        const char* what;
        bool hebrew;
        double width;
    };
    const Case cases[] = {{"narrow", false, 70},
                          {"middling", false, 160},
                          {"wide", false, 600},
                          {"narrow, some right to left", true, 70},
                          {"middling, some right to left", true, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string text;
        std::vector<std::pair<uint32_t, uint32_t>> words;
        for (int w = 0; w < 40; ++w) {
            const std::u16string word = c.hebrew && w % 5 == 2 ? u"\u05e9\u05dc\u05d5\u05dd"
                                                               : u"word" + std::u16string(1, char16_t(u'a' + w % 26));
            words.push_back({uint32_t(text.size()), uint32_t(word.size())});
            text += word + u" ";
        }
        Ref<MutableAttributedString> string = styled(text, 12);
        for (size_t w = 0; w < words.size(); w += 2)
            string->addAttribute(kCTFontAttributeName(), sans(15), {words[w].first, words[w].second});
        Ref<CTFrame> frame = frameOf(string.get(), rectPath(0, 0, c.width, 4000));
        ASSERT_GT(frame->lines().size(), 0u);
        int64_t covered = 0;
        for (const Ref<CTLine>& line : frame->lines()) {
            const CFRange range = line->stringRange();
            EXPECT_EQ(range.location, covered);
            std::vector<const CTRun*> runs;
            for (const Ref<CTRun>& run : line->glyphRuns()) runs.push_back(run.get());
            std::sort(runs.begin(), runs.end(), [](const CTRun* a, const CTRun* b) {
                return a->stringRange().location < b->stringRange().location;
            });
            int64_t at = range.location;
            for (const CTRun* run : runs) {
                const CFRange r = run->stringRange();
                EXPECT_EQ(r.location, at) << "line at " << range.location;
                EXPECT_GT(r.length, 0) << "line at " << range.location;
                EXPECT_GT(run->glyphCount(), 0) << "run at " << r.location;
                const auto* font = dynamic_cast<const text::TextFont*>(
                    string->attributeAtIndex(kCTFontAttributeName(), uint32_t(r.location), nullptr));
                ASSERT_TRUE(font);
                EXPECT_EQ(run->font()->pointSize(), font->pointSize()) << "run at " << r.location;
                at = r.location + r.length;
            }
            EXPECT_EQ(at, range.location + range.length);
            covered = range.location + range.length;
        }
        EXPECT_EQ(covered, int64_t(text.size()));
    }
}

// A run's attributes are read whatever string objects name them: the names themselves, or equal
// strings of their own (as a dictionary made elsewhere holds them), with keys of no meaning to
// the layout among them.
TEST(CTLine, AttributesAreReadUnderEqualNamesAsUnderTheNamesThemselves) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    const std::u16string text = u"Raised and tracked";
    const auto laidOut = [&](const Dictionary* attributes) {
        Ref<MutableAttributedString> string = make<MutableAttributedString>(String::create(text).get());
        string->setAttributes(attributes, {0, string->length()});
        Ref<CTFrame> frame = frameOf(string.get(), rectPath(0, 0, 2000, 200));
        std::vector<float> placed;  // each glyph's x, y and advance
        for (const Ref<CTLine>& line : frame->lines())
            for (const Ref<CTRun>& run : line->glyphRuns())
                for (size_t g = 0; g < run->glyphs().size(); ++g) {
                    placed.push_back(run->position(g).x);
                    placed.push_back(run->position(g).y);
                    placed.push_back(run->advanceWidths()[g]);
                }
        return placed;
    };
    Ref<MutableDictionary> named = MutableDictionary::create();
    named->setObjectForKey(sans(14), Ref<Object>(kCTFontAttributeName()));
    named->setObjectForKey(Number::withInt(2), Ref<Object>(kCTKernAttributeName()));
    named->setObjectForKey(Number::withInt(1), Ref<Object>(kCTSuperscriptAttributeName()));
    Ref<MutableDictionary> equal = MutableDictionary::create();
    equal->setObjectForKey(Number::withInt(5), String::literal(u"TsrTestKey"));
    equal->setObjectForKey(sans(14), String::literal(u"NSFont"));
    equal->setObjectForKey(Number::withInt(2), String::literal(u"NSKern"));
    equal->setObjectForKey(Number::withInt(1), String::literal(u"NSSuperScript"));
    Ref<MutableDictionary> fontOnly = MutableDictionary::create();
    fontOnly->setObjectForKey(sans(14), Ref<Object>(kCTFontAttributeName()));
    const std::vector<float> expected = laidOut(named.get());
    ASSERT_FALSE(expected.empty());
    EXPECT_NE(expected, laidOut(fontOnly.get())) << "the tracking and the raise move the glyphs";
    EXPECT_EQ(laidOut(equal.get()), expected);
    named->setObjectForKey(Number::withInt(5), String::literal(u"TsrTestKey"));
    EXPECT_EQ(laidOut(named.get()), expected);
}

// A run holds one pen y for all its glyphs where they share it, and each glyph's where a mark is
// placed off the baseline; either way a line moved in its string (a copy) keeps every glyph's pen,
// advance and glyph, its indexes moved by as much.
TEST(CTLine, GlyphPensKeepTheirYWhetherSharedOrEachTheirOwn) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    constexpr float kSize = 20;
    // The pen y of each glyph of the line, in visual order (one run each case).
    struct Case {
        const char* name;
        std::u16string text;
        bool raised;
        std::vector<float> ys;
    };
    // A combining acute over an x, which has no precomposed form, is raised by -340 design units
    // of Liberation Sans' 2048 (hb-shape: acutecomb=0@-249,-340); a superscript raises the run.
    const float mark = -340.0f * kSize / 2048;
    const std::vector<Case> cases = {
        {"on the baseline", u"xyz", false, {0, 0, 0}},
        {"a mark off it", u"xx\u0301x", false, {0, 0, mark, 0}},
        {"raised whole", u"xyz", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<MutableAttributedString> string = styled(c.text, kSize);
        if (c.raised) string->addAttribute(kCTSuperscriptAttributeName(), Number::withInt(1), {0, string->length()});
        Ref<CTLine> line = CTLineCreateWithAttributedString(string.get());
        ASSERT_EQ(line->glyphRuns().size(), 1u);
        const CTRun* run = line->glyphRuns()[0].get();
        ASSERT_EQ(run->glyphs().size(), c.raised ? 3u : c.ys.size());
        std::vector<float> ys;
        for (size_t g = 0; g < run->glyphs().size(); ++g) ys.push_back(run->yPosition(g));
        if (c.raised) {
            EXPECT_GT(ys[0], 1.0f);
            EXPECT_EQ(ys, std::vector<float>(3, ys[0]));
        } else {
            ASSERT_EQ(ys.size(), c.ys.size());
            for (size_t g = 0; g < ys.size(); ++g) EXPECT_NEAR(ys[g], c.ys[g], 1e-3) << "glyph " << g;
        }
        for (const int64_t delta : {int64_t(7), int64_t(-1)}) {
            SCOPED_TRACE(delta);
            // Moved back by one only from a string index of at least one.
            Ref<CTLine> from = delta < 0 ? line->shiftedBy(1) : line;
            Ref<CTLine> moved = from->shiftedBy(delta);
            ASSERT_NE(moved.get(), from.get());
            const CTRun* was = from->glyphRuns()[0].get();
            const CTRun* now = moved->glyphRuns()[0].get();
            ASSERT_EQ(now->glyphs().size(), was->glyphs().size());
            for (size_t g = 0; g < was->glyphs().size(); ++g) {
                EXPECT_EQ(now->glyphs()[g], was->glyphs()[g]);
                EXPECT_EQ(now->position(g), was->position(g));
                EXPECT_EQ(now->advanceWidths()[g], was->advanceWidths()[g]);
                EXPECT_EQ(int64_t(now->stringIndices()[g]), int64_t(was->stringIndices()[g]) + delta);
            }
            EXPECT_EQ(now->stringRange().location, was->stringRange().location + delta);
        }
    }
}

double delegateAscent(void*) { return 40; }
double delegateDescent(void*) { return 10; }
double delegateWidth(void* refCon) { return *static_cast<double*>(refCon); }

// An object replacement character takes the room its delegate asks for, and its line is as tall.
TEST(CTLine, RunDelegatesTakeTheirRoom) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    double width = 50;
    CTRunDelegateCallbacks callbacks;
    callbacks.getAscent = delegateAscent;
    callbacks.getDescent = delegateDescent;
    callbacks.getWidth = delegateWidth;
    Ref<MutableAttributedString> string = styled(u"a\uFFFCb");
    string->addAttribute(kCTRunDelegateAttributeName(), CTRunDelegateCreate(&callbacks, &width), {1, 1});
    Ref<CTLine> line = CTLineCreateWithAttributedString(string.get());
    double ascent = 0, descent = 0;
    const double lineWidth = line->typographicBounds(&ascent, &descent, nullptr);
    EXPECT_EQ(ascent, 40);
    EXPECT_EQ(descent, 10);
    const double a = sans(12)->widthOfString(u"a");
    EXPECT_NEAR(line->offsetForStringIndex(2, nullptr), a + 50, 1e-4);
    EXPECT_NEAR(lineWidth, a + 50 + sans(12)->widthOfString(u"b"), 1e-4);
    ASSERT_EQ(line->glyphRuns().size(), 3u);
    EXPECT_EQ(line->glyphRuns()[1]->stringRange(), CFRangeMake(1, 1));
    EXPECT_EQ(line->glyphRuns()[1]->typographicBounds({0, 0}, nullptr, nullptr, nullptr), 50);

    // In a frame, the tall line is placed lower, under its text's line gap.
    Ref<CTFrame> frame = frameOf(string.get(), rectPath(0, 0, 300, 100));
    ASSERT_EQ(frame->lines().size(), 1u);
    EXPECT_NEAR(frame->lineOrigins()[0].y, 100 - 40 - LaidSans12().gap, 1e-3);
}

// Tracking widens every cluster by its amount, and a line separator ends its line without a glyph
// or room of its own, tracking included (a page's text then carries no character for it): each
// glyph's advance and place in a frame against the same text untracked, and a separated line's
// width against its text alone. A tab still ends at its stop.
TEST(CTFramesetter, TrackingAndLineSeparatorsSetTheirClustersAdvances) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    struct Case {
        std::u16string text;
        double kern;
    };
    const std::vector<Case> cases = {
        {u"Tracked words", 1.5},           {u"Tracked words", -0.75},         {u"first line\u2028second", 0},
        {u"first line\u2028second", 1.25}, {u"Accents \u00E9t\u00E9 too", 1},
    };
    const auto frameWith = [](const std::u16string& text, double kern) {
        Ref<MutableAttributedString> string = styled(text, 14);
        if (kern != 0) string->addAttribute(kCTKernAttributeName(), Number::withDouble(kern), {0, string->length()});
        return frameOf(string.get(), rectPath(0, 0, 2000, 200));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " " + std::to_string(c.kern));
        const size_t separator = c.text.find(u'\u2028');
        Ref<CTFrame> tracked = frameWith(c.text, c.kern);
        Ref<CTFrame> plain = frameWith(c.text, 0);
        ASSERT_EQ(tracked->lines().size(), separator == std::u16string::npos ? 1u : 2u);
        ASSERT_EQ(plain->lines().size(), tracked->lines().size());
        for (size_t l = 0; l < tracked->lines().size(); ++l) {
            const auto& runs = tracked->lines()[l]->glyphRuns();
            const auto& plainRuns = plain->lines()[l]->glyphRuns();
            ASSERT_EQ(runs.size(), plainRuns.size());
            size_t before = 0;  // glyphs of the line before this one
            for (size_t r = 0; r < runs.size(); ++r) {
                ASSERT_EQ(runs[r]->glyphCount(), plainRuns[r]->glyphCount());
                for (size_t g = 0; g < size_t(runs[r]->glyphCount()); ++g, ++before) {
                    const int64_t index = runs[r]->stringIndices()[g];
                    const double plainAdvance = plainRuns[r]->advanceWidths()[g];
                    EXPECT_NE(size_t(index), separator) << "the separator has a glyph";
                    EXPECT_NEAR(runs[r]->advanceWidths()[g], plainAdvance + c.kern, 1e-4) << index;
                    EXPECT_NEAR(runs[r]->xPositions()[g], plainRuns[r]->xPositions()[g] + c.kern * double(before), 1e-3)
                        << index;
                }
            }
        }
        if (separator != std::u16string::npos) {
            Ref<CTFrame> alone = frameWith(c.text.substr(0, separator), c.kern);
            ASSERT_EQ(alone->lines().size(), 1u);
            EXPECT_NEAR(tracked->lines()[0]->typographicBounds(nullptr, nullptr, nullptr),
                        alone->lines()[0]->typographicBounds(nullptr, nullptr, nullptr), 1e-3);
        }
    }
    const std::u16string tabbed = u"Tab\tstop";
    for (double kern : {0.0, 1.5, 4.0}) {
        Ref<CTFrame> tracked = frameWith(tabbed, kern);
        Ref<CTFrame> plain = frameWith(tabbed, 0);
        ASSERT_EQ(tracked->lines().size(), 1u);
        EXPECT_NEAR(tracked->lines()[0]->offsetForStringIndex(4, nullptr),
                    plain->lines()[0]->offsetForStringIndex(4, nullptr), 1e-3)
            << kern;
    }
}

// A line's glyphs are placed by one of two walks: each glyph at its own advance where the line is
// untracked, widens no space and holds no tab, else with each cluster's character looked at. Both
// give a mark its place off the baseline and each pen its glyphs' advances: a first line that
// ends in a space and one that ends in a tab place the glyphs before them alike.
TEST(CTFramesetter, EachWalkOfALinesGlyphsPlacesMarksAndPens) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    // A macron raised above a capital, an acute moved along: each a glyph of its own, with an offset.
    const std::u16string words = u"Q\u0304Q\u0301 qq";
    const double room = sans(20)->widthOfString(u"QQ qq m");
    std::vector<std::vector<float>> xs, ys;
    for (const char16_t after : {u' ', u'\t'}) {
        SCOPED_TRACE(after == u' ' ? "space" : "tab");
        Ref<MutableAttributedString> string = styled(words + after + u"more words", 20);
        Ref<CTFrame> frame = frameOf(string.get(), rectPath(0, 0, room, 400));
        ASSERT_GE(frame->lines().size(), 2u);
        ASSERT_EQ(lineText(string.get(), frame->lines()[0].get()), words + after);
        std::vector<float> lineXs, lineYs;
        double pen = 0;
        for (const Ref<CTRun>& run : frame->lines()[0]->glyphRuns())
            for (size_t g = 0; g < size_t(run->glyphCount()); ++g) {
                if (run->stringIndices()[g] >= words.size()) continue;
                // The marks (the second and fourth glyphs) stand off their pens.
                if (lineXs.size() != 1 && lineXs.size() != 3)
                    EXPECT_NEAR(run->xPositions()[g], pen, 1e-3) << lineXs.size();
                lineXs.push_back(run->xPositions()[g]);
                lineYs.push_back(run->yPosition(g));
                pen += run->advanceWidths()[g];
            }
        ASSERT_EQ(lineYs.size(), words.size());
        EXPECT_GT(lineYs[1] - lineYs[0], 1) << "the macron on the baseline: the case shows nothing";
        EXPECT_NE(lineXs[3], lineXs[2]);  // the acute stands off its capital's pen
        EXPECT_EQ(lineYs[0], lineYs[2]);
        EXPECT_EQ(lineYs[0], lineYs[5]);
        xs.push_back(lineXs);
        ys.push_back(lineYs);
    }
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[1], xs[0]);
    EXPECT_EQ(ys[1], ys[0]);
}

// Tab stops: left ones start the text after them there, right ones end it there, centred ones
// centre it, and without stops tabs stand every default interval.
TEST(CTLine, TabStopsPlaceTheTextAfterThem) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    const std::vector<CTTextTab> tabs = {
        {kCTTextAlignmentLeft, 100}, {kCTTextAlignmentRight, 250}, {kCTTextAlignmentCenter, 350}};
    const double interval = 40;
    Ref<CTParagraphStyle> style =
        styleWith({{kCTParagraphStyleSpecifierTabStops, sizeof tabs, &tabs},
                   {kCTParagraphStyleSpecifierDefaultTabInterval, sizeof interval, &interval}});
    const std::u16string text = u"a\tbb\tccc\tdd\te";
    Ref<MutableAttributedString> string = styled(text, 12, style);
    Ref<CTLine> line = CTLineCreateWithAttributedString(string.get());
    Ref<text::TextFont> font = sans(12);
    EXPECT_NEAR(line->offsetForStringIndex(2, nullptr), 100, 1e-3);  // "bb" from 100
    EXPECT_NEAR(line->offsetForStringIndex(8, nullptr), 250, 1e-3);  // "ccc" ends at 250
    const double dd = font->widthOfString(u"dd");
    EXPECT_NEAR(line->offsetForStringIndex(9, nullptr), 350 - dd / 2, 1e-3);
    // Past the last stop, the next multiple of the interval.
    const double afterDd = 350 + dd / 2;
    EXPECT_NEAR(line->offsetForStringIndex(12, nullptr), (std::floor(afterDd / interval) + 1) * interval, 1e-3);

    // Without stops: every 40 points.
    Ref<MutableAttributedString> plain =
        styled(u"a\tb", 12, styleWith({{kCTParagraphStyleSpecifierDefaultTabInterval, sizeof interval, &interval}}));
    EXPECT_NEAR(CTLineCreateWithAttributedString(plain.get())->offsetForStringIndex(2, nullptr), 40, 1e-3);

    // A tab is drawn as the face's space, never as its missing-glyph box (glyph 0).
    Ref<CTLine> tabbed = CTLineCreateWithAttributedString(plain.get());
    Ref<CTLine> spaced = CTLineCreateWithAttributedString(styled(u"a b", 12, style).get());
    const auto glyphAt = [](const CTLine* laid, uint32_t index) {
        for (const Ref<CTRun>& run : laid->glyphRuns())
            for (size_t g = 0; g < run->stringIndices().size(); ++g)
                if (run->stringIndices()[g] == index) return std::optional<uint32_t>(run->glyphs()[g]);
        return std::optional<uint32_t>();
    };
    ASSERT_TRUE(glyphAt(tabbed.get(), 1));
    EXPECT_NE(*glyphAt(tabbed.get(), 1), 0u);
    EXPECT_EQ(glyphAt(tabbed.get(), 1), glyphAt(spaced.get(), 1));
}

// A tab to a default stop past the line's end starts the next line, there going to the first
// stop; one that starts a line reaches to its end, so the text always moves on. A stop of the
// paragraph's own past the end keeps its tab on the line.
TEST(CTFramesetter, ATabPastTheLinesEndStartsTheNextLine) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    const double interval = 40;
    Ref<CTParagraphStyle> plain =
        styleWith({{kCTParagraphStyleSpecifierDefaultTabInterval, sizeof interval, &interval}});
    struct Row {
        std::u16string text;
        double width;
        std::vector<std::u16string> lines;
    };
    const Row rows[] = {
        {u"ab\t\t\tcd", 100, {u"ab\t\t", u"\tcd"}},  // stops at 40 and 80, the third at 120 wraps
        {u"\tx", 30, {u"\t", u"x"}},  // the first stop is past a narrow line's end
        {u"ab\tcd", 100, {u"ab\tcd"}},
    };
    for (const Row& row : rows) {
        Ref<MutableAttributedString> string = styled(row.text, 12, plain);
        Ref<CTFrame> frame = frameOf(string.get(), rectPath(0, 0, row.width, 400));
        std::vector<std::u16string> lines;
        for (const Ref<CTLine>& line : frame->lines()) lines.push_back(lineText(string.get(), line.get()));
        EXPECT_EQ(lines, row.lines) << row.width;
    }
    Ref<MutableAttributedString> wrapped = styled(u"ab\t\t\tcd", 12, plain);
    Ref<CTFrame> frame = frameOf(wrapped.get(), rectPath(0, 0, 100, 400));
    ASSERT_EQ(frame->lines().size(), 2u);
    EXPECT_NEAR(frame->lines()[1]->offsetForStringIndex(5, nullptr), 40, 1e-3);  // "cd" at the first stop

    const std::vector<CTTextTab> own = {{kCTTextAlignmentLeft, 150}};
    Ref<MutableAttributedString> kept =
        styled(u"ab\tcd", 12,
               styleWith({{kCTParagraphStyleSpecifierTabStops, sizeof own, &own},
                          {kCTParagraphStyleSpecifierDefaultTabInterval, sizeof interval, &interval}}));
    Ref<CTFrame> keptFrame = frameOf(kept.get(), rectPath(0, 0, 100, 400));
    ASSERT_GE(keptFrame->lines().size(), 1u);
    EXPECT_EQ(lineText(kept.get(), keptFrame->lines()[0].get()).substr(0, 3), u"ab\t");
    EXPECT_NEAR(keptFrame->lines()[0]->offsetForStringIndex(3, nullptr), 150, 1e-3);
}

// Alignment places each line within its width; justified lines but the last fill it.
TEST(CTFramesetter, AlignmentsAndIndentsPlaceLines) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    struct AlignCase {
        CTTextAlignment alignment;
        const char* name;
    };
    const AlignCase cases[] = {{kCTTextAlignmentLeft, "left"},
                               {kCTTextAlignmentRight, "right"},
                               {kCTTextAlignmentCenter, "centre"},
                               {kCTTextAlignmentJustified, "justified"},
                               {kCTTextAlignmentNatural, "natural"}};
    const double head = 20, first = 30, tail = -10;
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t alignment = c.alignment;
        Ref<CTParagraphStyle> style = styleWith({{kCTParagraphStyleSpecifierAlignment, 1, &alignment},
                                                 {kCTParagraphStyleSpecifierHeadIndent, sizeof head, &head},
                                                 {kCTParagraphStyleSpecifierFirstLineHeadIndent, sizeof first, &first},
                                                 {kCTParagraphStyleSpecifierTailIndent, sizeof tail, &tail}});
        Ref<MutableAttributedString> string = styled(kProse, 12, style);
        Ref<CTFrame> frame = frameOf(string.get(), rectPath(0, 0, 240, 400));
        const auto& lines = frame->lines();
        ASSERT_GT(lines.size(), 2u);
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            const double indent = i == 0 ? first : head;
            const double room = 240 - indent + tail;
            const double ink =
                lines[i]->typographicBounds(nullptr, nullptr, nullptr) - lines[i]->trailingWhitespaceWidth();
            const double x = frame->lineOrigins()[i].x;
            const bool last = i + 1 == lines.size();
            switch (c.alignment) {
                case kCTTextAlignmentLeft:
                case kCTTextAlignmentNatural: EXPECT_NEAR(x, indent, 1e-3); break;
                case kCTTextAlignmentRight: EXPECT_NEAR(x + ink, indent + room, 1e-3); break;
                case kCTTextAlignmentCenter: EXPECT_NEAR(x + ink / 2, indent + room / 2, 1e-3); break;
                case kCTTextAlignmentJustified:
                    EXPECT_NEAR(x, indent, 1e-3);
                    if (!last) EXPECT_NEAR(ink, room, 1e-3);
                    else EXPECT_LT(ink, room);
                    break;
            }
        }
    }
}

// Line height multiple, minimum height, line and paragraph spacing set the pitch, and where the
// first baseline stands: a multiple's room lies below the line, a minimum's above it, and what a
// maximum takes comes off the top.
TEST(CTFramesetter, LineHeightsAndParagraphSpacingSetThePitch) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    const LaidSans12 laid;
    const double natural = laid.line();
    const double top = laid.gap + laid.ascent;
    struct PitchCase {
        const char* name;
        CTParagraphStyleSpecifier specifier;
        double value;
        double pitch;  // within a paragraph
        double firstBaseline;  // from the frame's top
    };
    const PitchCase cases[] = {
        {"multiple", kCTParagraphStyleSpecifierLineHeightMultiple, 1.5, natural * 1.5, top},
        {"minimum", kCTParagraphStyleSpecifierMinimumLineHeight, 30, 30, 30 - laid.descent},
        {"minimum below the face's", kCTParagraphStyleSpecifierMinimumLineHeight, 5, natural, top},
        {"maximum", kCTParagraphStyleSpecifierMaximumLineHeight, 10, 10, 10 - laid.descent},
        {"line spacing", kCTParagraphStyleSpecifierLineSpacing, 4, natural + 4, top},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<CTParagraphStyle> style = styleWith({{c.specifier, sizeof c.value, &c.value}});
        Ref<CTFrame> frame = frameOf(styled(kProse, 12, style).get(), rectPath(0, 0, 200, 500));
        const auto& origins = frame->lineOrigins();
        ASSERT_GT(origins.size(), 2u);
        EXPECT_NEAR(500 - origins[0].y, c.firstBaseline, 1e-3);
        for (size_t i = 1; i < origins.size(); ++i) EXPECT_NEAR(origins[i - 1].y - origins[i].y, c.pitch, 1e-3);
    }
    const double after = 10, before = 6;
    Ref<CTParagraphStyle> spaced =
        styleWith({{kCTParagraphStyleSpecifierParagraphSpacing, sizeof after, &after},
                   {kCTParagraphStyleSpecifierParagraphSpacingBefore, sizeof before, &before}});
    Ref<CTFrame> frame = frameOf(styled(u"one\ntwo\n\nfour", 12, spaced).get(), rectPath(0, 0, 200, 500));
    ASSERT_EQ(frame->lines().size(), 4u);
    const auto& origins = frame->lineOrigins();
    // The first line has no space before it at the top of the frame.
    EXPECT_NEAR(origins[0].y, 500 - top, 1e-3);
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(origins[i - 1].y - origins[i].y, natural + after + before, 1e-3);
    // The separator is on its paragraph's line; the empty paragraph has a line of its own.
    EXPECT_EQ(frame->lines()[1]->stringRange(), CFRangeMake(4, 4));
    EXPECT_EQ(frame->lines()[2]->stringRange(), CFRangeMake(8, 1));
}

// The suggested size is what the lines take: the widest line and down to the last line's bottom;
// a height constraint limits the range that fits.
TEST(CTFramesetter, SuggestedSizesFitTheLines) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    Ref<MutableAttributedString> string = styled(kProse);
    Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(string.get());
    Ref<text::TextFont> font = sans(12);
    CFRange fit;
    // Unconstrained: one line as wide as the text.
    const Size one = CTFramesetterSuggestFrameSizeWithConstraints(setter.get(), {0, 0}, nullptr, {0, 0}, &fit);
    EXPECT_NEAR(one.width, font->widthOfString(kProse), 0.02);
    const double line = LaidSans12().line();
    EXPECT_NEAR(one.height, line, 0.02);
    EXPECT_EQ(fit, CFRangeMake(0, string->length()));
    // Within 200 points: the lines a frame of that width holds, and a frame of the size suggested
    // holds them all.
    const Size narrow = setter->suggestFrameSizeWithConstraints({0, 0}, nullptr, {200, 1e30f}, &fit);
    EXPECT_LE(narrow.width, 200);
    EXPECT_EQ(fit, CFRangeMake(0, string->length()));
    Ref<CTFrame> frame = setter->createFrame({0, 0}, rectPath(0, 0, 200, narrow.height), nullptr);
    EXPECT_EQ(frame->visibleStringRange(), CFRangeMake(0, string->length()));
    const size_t lines = frame->lines().size();
    EXPECT_NEAR(narrow.height, lines * line, 0.05);
    // Height for two lines: what fits is the first two lines.
    setter->suggestFrameSizeWithConstraints({0, 0}, nullptr, {200, float(2 * line)}, &fit);
    EXPECT_EQ(fit.length, frame->lines()[1]->stringRange().location + frame->lines()[1]->stringRange().length);
    // A range from within the text.
    setter->suggestFrameSizeWithConstraints({10, 20}, nullptr, {0, 0}, &fit);
    EXPECT_EQ(fit, CFRangeMake(10, 20));
}

// A path of four corners is laid out as the rectangle it is, however its lines are written
// (closed or not, back at the start or not); a square turned on its corner is not its bounds.
TEST(CTFramesetter, FourCornerPathsAreRectanglesOnlyWhenAxisAligned) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    Ref<MutableAttributedString> string = styled(kProse);
    Ref<CTFrame> expected = frameOf(string.get(), rectPath(10, 20, 200, 300));
    struct Case {
        const char* name;
        bool backToStart, closed;
    };
    const Case cases[] = {{"closed", false, true}, {"back at the start, closed", true, true}, {"open", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphics::Path path;
        path.moveTo(10, 20);
        path.lineTo(210, 20);
        path.lineTo(210, 320);
        path.lineTo(10, 320);
        if (c.backToStart) path.lineTo(10, 20);
        if (c.closed) path.close();
        expectSameFrame(frameOf(string.get(), path).get(), expected.get());
    }
    graphics::Path diamond;
    diamond.moveTo(150, 0);
    diamond.lineTo(300, 150);
    diamond.lineTo(150, 300);
    diamond.lineTo(0, 150);
    diamond.close();
    Ref<CTFrame> turned = frameOf(string.get(), diamond);
    ASSERT_FALSE(turned->lines().empty());
    for (size_t i = 0; i < turned->lines().size(); ++i) {
        SCOPED_TRACE(i);
        const double x = turned->lineOrigins()[i].x;
        const double y = turned->lineOrigins()[i].y;
        const double width = turned->lines()[i]->typographicBounds(nullptr, nullptr, nullptr) -
                             turned->lines()[i]->trailingWhitespaceWidth();
        // Within the diamond at the line's baseline: |x - 150| + |y - 150| <= 150 at both ends.
        EXPECT_LE(std::abs(x - 150) + std::abs(y - 150), 150 + 1e-3);
        EXPECT_LE(std::abs(x + width - 150) + std::abs(y - 150), 150 + 1e-3);
    }
}

// What cannot hold text holds none, and what can hardly hold it takes a grapheme a line; neither
// loops nor grows without bound.
TEST(CTFramesetter, DegenerateFramesEndTheLayout) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    Ref<MutableAttributedString> string = styled(kProse);
    graphics::Path line;
    line.moveTo(0, 0);
    line.lineTo(100, 100);
    graphics::Path nonFinite;
    nonFinite.moveTo(0, 0);
    nonFinite.lineTo(100, 0);
    nonFinite.lineTo(std::nan(""), 100);
    nonFinite.lineTo(0, 100);
    nonFinite.close();
    const graphics::Path empties[] = {rectPath(0, 0, 0, 100), rectPath(0, 0, 100, 0), line, graphics::Path(),
                                      nonFinite};
    for (size_t i = 0; i < std::size(empties); ++i) {
        SCOPED_TRACE(i);
        Ref<CTFrame> frame = frameOf(string.get(), empties[i]);
        EXPECT_TRUE(frame->lines().empty());
        EXPECT_EQ(frame->visibleStringRange().length, 0);
    }
    // Narrower than a glyph: one grapheme a line, "é" (e and a combining accent) kept whole.
    Ref<MutableAttributedString> accented = styled(u"ae\u0301b");
    Ref<CTFrame> thin = frameOf(accented.get(), rectPath(0, 0, 1, 200));
    ASSERT_EQ(thin->lines().size(), 3u);
    EXPECT_EQ(thin->lines()[1]->stringRange(), CFRangeMake(1, 2));
    // Text below 0x80 is one grapheme a character, punctuation and controls as much as letters.
    const std::u16string ascii = u"a,b.(c)\x01d-e";
    Ref<CTFrame> thinAscii = frameOf(styled(ascii).get(), rectPath(0, 0, 1, 400));
    ASSERT_EQ(thinAscii->lines().size(), ascii.size());
    for (size_t i = 0; i < ascii.size(); ++i)
        EXPECT_EQ(thinAscii->lines()[i]->stringRange(), CFRangeMake(int64_t(i), 1));

    // A million characters without a break: broken between characters within the width, each
    // line one frame wide, and the layout stops where the frame does.
    Ref<MutableAttributedString> endless = styled(std::u16string(1000000, u'x'));
    Ref<CTFrame> frame = frameOf(endless.get(), rectPath(0, 0, 300, 300));
    ASSERT_FALSE(frame->lines().empty());
    const double x = sans(12)->widthOfString(u"x");
    for (const Ref<CTLine>& each : frame->lines()) {
        EXPECT_LE(each->typographicBounds(nullptr, nullptr, nullptr), 300.0);
        EXPECT_EQ(each->stringRange().length, int64_t(std::floor(300 / x)));
    }
    EXPECT_LT(frame->visibleStringRange().length, 1000000);
}

// Drawing a frame shows each run's glyphs at its line's origin, upright in a y-up space.
TEST(CTFrame, DrawsItsLinesAtTheirOrigins) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    Ref<MutableAttributedString> string = styled(u"Hello world, drawn twice over two lines.");
    string->addAttribute(kCTForegroundColorAttributeName(), make<TextColor>(1, 0, 0, 1), {0, 5});
    string->addAttribute(kCTUnderlineStyleAttributeName(), Number::withInt(kCTUnderlineStyleSingle), {6, 5});
    Ref<CTFrame> frame = frameOf(string.get(), rectPath(50, 100, 120, 100));
    ASSERT_EQ(frame->lines().size(), 2u);
    // The context's own space taken as y-up, as callers flip a page's.
    Ref<graphics::Context> context = graphics::CreateRecordingContext(400);
    context->translateCTM(0, 400);
    context->scaleCTM(1, -1);
    // The runs' colours are their own, and the caller's is left in force after them.
    const graphics::Color given = graphics::Color::rgb(0, 0.5, 1);
    context->setFillColor(given);
    const graphics::Transform page = context->getCTM();
    CTFrameDraw(frame.get(), context.get());
    EXPECT_EQ(context->state().fillColor, given);
    EXPECT_EQ(context->getCTM(), page);
    EXPECT_EQ(context->savedStateCount(), 0u);
    const auto& operations = graphics::RecordingOf(context.get())->operations;
    std::vector<const graphics::RecordedOperation*> glyphs;
    std::vector<const graphics::RecordedOperation*> underlines;
    for (const auto& operation : operations) {
        if (operation.kind == graphics::RecordedOperation::Kind::Glyphs) glyphs.push_back(&operation);
        if (operation.kind == graphics::RecordedOperation::Kind::Fill) underlines.push_back(&operation);
    }
    ASSERT_GE(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0]->color, graphics::Color::rgb(1, 0, 0));
    EXPECT_EQ(glyphs[1]->color, graphics::Color::blackColor());
    ASSERT_EQ(underlines.size(), 1u);
    EXPECT_EQ(underlines[0]->color, graphics::Color::blackColor());
    // The first glyph's pen: the line's origin plus the path's corner (the recording's base space
    // is y-up, as the page's user space was made here).
    const Point origin = frame->lineOrigins()[0];
    const Point pen = glyphs[0]->ctm.apply(glyphs[0]->glyphs.positions[0]);
    EXPECT_NEAR(pen.x, 50 + origin.x, 1e-3);
    EXPECT_NEAR(pen.y, 100 + origin.y, 1e-3);
    // Upright: glyphs drawn with the transform a flipped context starts with, as the string
    // drawing of a page draws them.
    EXPECT_EQ(glyphs[0]->ctm.d > 0, graphics::CreateRecordingContext(400)->getCTM().d > 0);
    // A recording keeps each run's characters, and where each glyph's begin, beside its glyphs:
    // the lines' runs together are the frame's text.
    std::u16string drawn;
    for (const graphics::RecordedOperation* run : glyphs) {
        drawn += run->glyphs.text;
        ASSERT_EQ(run->glyphs.clusters.size(), run->glyphs.glyphs.size());
        EXPECT_TRUE(std::is_sorted(run->glyphs.clusters.begin(), run->glyphs.clusters.end()));
        EXPECT_LT(run->glyphs.clusters.back(), run->glyphs.text.size());
    }
    EXPECT_EQ(drawn, string->text());
}

// A frame laid out again after keystrokes, each from the frame before it, against the frame laid
// out whole from the same text: the same lines, text, origins, glyphs and glyph positions. Words
// typed mid-paragraph, words pushed to the next line and pulled back, a space splitting a word at
// a line's start, backspaces joining words, in plain, justified and tabbed text, across a hole's
// two segments, through a word broken between graphemes, after hyphens and where the frame is
// too short for the text; and edits the relayout must leave to a whole layout (the first line, a
// paragraph split and joined, right-to-left text).
TEST(CTFramesetter, AFrameLaidOutAgainAfterAKeystrokeIsTheFrameLaidOutWhole) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    // Where a keystroke goes: an index within a line of the frame before it, or after the first
    // place the anchor is found.
    struct Key {
        size_t line;
        uint32_t offset;
        uint32_t remove;
        std::u16string insert;
        std::u16string anchor = {};
    };
    // Characters typed one at a time from a place, then as many backspaces as asked.
    const auto typing = [](size_t line, uint32_t offset, std::u16string typed, uint32_t backspaces = 0,
                           std::u16string anchor = {}) {
        std::vector<Key> keys;
        for (size_t i = 0; i < typed.size(); ++i)
            keys.push_back({line, offset + uint32_t(i), 0, typed.substr(i, 1), anchor});
        for (uint32_t i = 0; i < backspaces; ++i)
            keys.push_back({line, offset + uint32_t(typed.size()) - 1 - i, 1, u"", anchor});
        return keys;
    };
    const auto join = [](std::vector<std::vector<Key>> parts) {
        std::vector<Key> keys;
        for (auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
        return keys;
    };
    std::u16string prose;
    for (int i = 0; i < 5; ++i) prose += kProse + u" ";
    const std::vector<CTTextTab> tabs = {{kCTTextAlignmentLeft, 60}, {kCTTextAlignmentRight, 150}};
    const CTTextAlignment justified = kCTTextAlignmentJustified;
    const double indent = 24;
    Ref<CTParagraphStyle> justifiedStyle =
        styleWith({{kCTParagraphStyleSpecifierAlignment, sizeof justified, &justified},
                   {kCTParagraphStyleSpecifierFirstLineHeadIndent, sizeof indent, &indent}});
    Ref<CTParagraphStyle> tabbedStyle = styleWith({{kCTParagraphStyleSpecifierTabStops, sizeof tabs, &tabs}});
    std::u16string tabbed;
    for (int i = 0; i < 12; ++i) tabbed += u"item\tname of it\t42 and some words after the stops ";
    std::u16string longWord = kProse + u" " + std::u16string(150, u'w') + u" " + kProse;
    std::u16string hyphens;
    for (int i = 0; i < 10; ++i) hyphens += u"well-known long-standing state-of-the-art re-entrant ";
    // Every word begins with a letter the face kerns after a space: the space that ends a line is
    // narrowed by the word that begins the next, so a key there changes the line above it.
    std::u16string kerned;
    for (int i = 0; i < 16; ++i) kerned += u"Ta Yo AVA To Wa Ty Yes Tea ";
    // Short words and punctuation that holds a break back after spaces, in lines narrower than a
    // word with the punctuation before it: where no break is allowed the line is cut inside the
    // word, so every place the breaks about a key allow shows in the lines. The keys go into the
    // repetition in capitals, well past the first lines.
    std::u16string punctuated;
    for (int i = 0; i < 12; ++i)
        punctuated += i == 6 ? u"AB ( CD \" EF GH. IJ 12 34 OP ) QR " : u"ab ( cd \" ef gh. ij 12 34 op ) qr ";
    graphics::Path holed = rectPath(0, 0, 300, 400);
    holed.addRect({{100, 200}, {100, 120}});
    Ref<MutableDictionary> evenOdd = MutableDictionary::create();
    evenOdd->setObjectForKey(Number::withInt(kCTFramePathFillEvenOdd),
                             Ref<String>(kCTFramePathFillRuleAttributeName()));

    const std::vector<Key> joins = {{3, 3, 1, u""}, {3, 8, 1, u""}, {4, 2, 1, u""}};
    // The indexes after the edit do not move: the lines laid out again still stop only past it.
    const std::vector<Key> sameLength = {{4, 3, 1, u"W"}, {5, 1, 2, u"mm"}, {6, 0, 3, u"i i"}};
    struct Case {
        const char* what;
        std::u16string text;
        Ref<CTParagraphStyle> style;
        graphics::Path path;
        const Dictionary* attributes;
        std::vector<Key> keys;
        bool keepsTheFirstLine;  // every key is past the first lines: their line objects are kept
    } cases[] = {
        {"words, spaces and backspaces mid-paragraph", prose, nullptr, rectPath(0, 0, 200, 2000), nullptr,
         join({typing(4, 6, u"typed words go on ", 7), typing(6, 0, u"x", 1)}), true},
        {"a word pushed to the next line and pulled back", prose, nullptr, rectPath(0, 0, 200, 2000), nullptr,
         join({typing(3, 0, u"extraordinarily", 15), typing(5, 1, u" ")}), true},
        {"a backspace joining two words", prose, nullptr, rectPath(0, 0, 200, 2000), nullptr, joins, true},
        {"letters replaced by as many others", prose, nullptr, rectPath(0, 0, 200, 2000), nullptr, sameLength, true},
        {"justified with a first-line indent", prose, justifiedStyle, rectPath(0, 0, 220, 2000), nullptr,
         join({typing(3, 5, u"more words ", 4), typing(7, 2, u"  ")}), true},
        {"tab stops", tabbed, tabbedStyle, rectPath(0, 0, 260, 2000), nullptr,
         join({typing(2, 1, u"ab\tcd", 3), typing(5, 0, u"\t")}), true},
        {"lines beside a hole", prose, nullptr, holed, evenOdd.get(),
         join({typing(8, 2, u"across the hole ", 6), typing(12, 1, u"zz", 2)}), true},
        {"a word broken between graphemes", longWord, nullptr, rectPath(0, 0, 200, 2000), nullptr,
         join({typing(0, 40, u"w w", 3, u"wwww"), typing(0, 75, u" ", 0, u"wwww")}), true},
        {"typed before a word that kerns with the space ending the line above", kerned, nullptr,
         rectPath(0, 0, 200, 2000), nullptr, join({typing(3, 0, u"x", 1), typing(5, 0, u"ab", 2)}), true},
        {"narrow lines about punctuation that holds breaks back", punctuated, nullptr, rectPath(0, 0, 18, 8000),
         nullptr,
         join({typing(0, 2, u"x", 1, u"( CD"), typing(0, 2, u"y z", 3, u"\" EF"), typing(0, 3, u"w ", 2, u"GH. IJ"),
               typing(0, 0, u"v", 1, u"OP ) QR")}),
         false},
        {"lines after hyphens", hyphens, nullptr, rectPath(0, 0, 180, 2000), nullptr,
         join({typing(3, 3, u"-of-", 2), typing(5, 0, u"ab")}), false},
        {"a frame too short for its text", prose, nullptr, rectPath(0, 0, 200, 90), nullptr,
         join({typing(2, 4, u"pushing words out of the frame ", 9)}), true},
        // Lines kept from a key before let the next one look only at what it types: a paragraph
        // mark or a right-to-left letter among it still lays the frame out whole.
        {"a paragraph mark and right-to-left letters typed after kept lines",
         prose,
         nullptr,
         rectPath(0, 0, 200, 2000),
         nullptr,
         {{4, 2, 0, u"x"},
          {4, 3, 0, u"y"},
          {4, 4, 0, u"\n"},
          {4, 4, 1, u""},
          {4, 5, 0, u"z"},
          {4, 6, 0, u"w"},
          {4, 7, 0, u"\u05d0"},
          {4, 7, 1, u""},
          {4, 7, 0, u"v"},
          {4, 8, 0, u"u"},
          {4, 9, 0, u"\r\n"}},
         false},
        {"edits laid out whole",
         prose,
         nullptr,
         rectPath(0, 0, 200, 2000),
         nullptr,
         {{0, 3, 0, u"first "}, {3, 2, 0, u"\n"}, {3, 2, 1, u""}, {4, 2, 0, u"\u05d0\u05d1"}, {4, 2, 2, u""}},
         false},
    };
    // The old frame kept by the caller, or handed over to the relayout (which then takes what
    // nothing else holds of it instead of copying it).
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "the old frame handed over" : "the old frame kept");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Ref<MutableAttributedString> string = styled(c.text, 12, c.style);
            Ref<CTFrame> frame = frameOf(string.get(), c.path, c.attributes);
            for (size_t k = 0; k < c.keys.size(); ++k) {
                SCOPED_TRACE(k);
                const Key& key = c.keys[k];
                ASSERT_LT(key.line, frame->lines().size());
                const auto at = key.anchor.empty()
                                    ? uint32_t(frame->lines()[key.line]->stringRange().location) + key.offset
                                    : uint32_t(string->text().find(key.anchor)) + key.offset;
                Ref<MutableAttributedString> next = string->mutableCopy();
                next->replaceCharactersInRange({at, key.remove}, String::create(key.insert).get());
                Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(next.get());
                const Ref<CTLine> firstLine = frame->lines()[0];
                const CFRange replaced = {at, key.remove};
                Ref<CTFrame> again = handedOver
                                         ? setter->createFrameAfterEdit({0, 0}, c.path, c.attributes, std::move(frame),
                                                                        replaced, int64_t(key.insert.size()))
                                         : setter->createFrameAfterEdit({0, 0}, c.path, c.attributes, frame.get(),
                                                                        replaced, int64_t(key.insert.size()));
                Ref<CTFrame> whole = frameOf(next.get(), c.path, c.attributes);
                expectSameFrame(again.get(), whole.get());
                if (c.keepsTheFirstLine) EXPECT_EQ(again->lines()[0].get(), firstLine.get()) << "laid out again";
                string = next;
                frame = again;
            }
        }
    }
}

// A frame handed over to the relayout after an edit gives up the lines past the edit where nothing
// else holds the frame or the line: those are moved into the new frame, their indexes shifted in
// place. A frame or a line someone else still holds is left as it was and copied.
TEST(CTFramesetter, AHandedOverFrameGivesUpOnlyTheLinesNothingElseHolds) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    const std::u16string text = kProse + u" " + kProse + u" " + kProse;
    const graphics::Path path = rectPath(0, 0, 200, 2000);
    enum class Held { Nothing, TheFrame, ALine };
    struct Case {
        const char* what;
        Held held;
    } cases[] = {
        {"held by nothing else", Held::Nothing},
        {"the old frame held elsewhere too", Held::TheFrame},
        {"its last line held elsewhere", Held::ALine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MutableAttributedString> string = styled(text);
        Ref<CTFrame> frame = frameOf(string.get(), path);
        ASSERT_GT(frame->lines().size(), 6u);
        std::vector<CFRange> oldRanges;
        for (const Ref<CTLine>& line : frame->lines()) oldRanges.push_back(line->stringRange());
        const CTLine* oldLast = frame->lines().back().get();
        Ref<CTFrame> frameHeld = c.held == Held::TheFrame ? frame : nullptr;
        Ref<CTLine> lineHeld = c.held == Held::ALine ? frame->lines().back() : nullptr;
        const auto at = uint32_t(frame->lines()[2]->stringRange().location + 3);
        Ref<MutableAttributedString> next = string->mutableCopy();
        next->replaceCharactersInRange({at, 0}, String::literal(u"x").get());
        Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(next.get());
        Ref<CTFrame> again = setter->createFrameAfterEdit({0, 0}, path, nullptr, std::move(frame), {at, 0}, 1);
        expectSameFrame(again.get(), frameOf(next.get(), path).get());
        if (c.held == Held::Nothing) {
            EXPECT_EQ(again->lines().back().get(), oldLast) << "the last line was copied";
        } else {
            EXPECT_NE(again->lines().back().get(), oldLast) << "a line held elsewhere was moved";
        }
        if (frameHeld) {
            ASSERT_EQ(frameHeld->lines().size(), oldRanges.size());
            for (size_t i = 0; i < oldRanges.size(); ++i)
                EXPECT_EQ(frameHeld->lines()[i]->stringRange(), oldRanges[i]) << "old line " << i;
        }
        if (lineHeld) EXPECT_EQ(lineHeld->stringRange(), oldRanges.back());
    }
}

// A paragraph typed into keeps its shaping with the frame, and the next edit shapes again only the
// pieces about it. Each edit here is laid out from the frame the edit before it made and compared
// with a fresh framesetter's frame, glyph for glyph and line for line: at a piece's edges, inside a
// word, into and out of kerning pairs and ligatures, a style set on a word, a tab, a space removed
// between two words, near the paragraph's end, after a mark placed off the baseline, and
// right-to-left letters (laid out whole).
TEST(CTFramesetter, AnEditShapingOnlyThePiecesItReachesGivesTheWholeShaping) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    std::u16string text;
    for (int i = 0; i < 4; ++i)
        text += u"To AVAWAY Yo office fluffy finish, Ta We\tTV. " + kProse + u" " +
                std::u16string(1, char16_t(u'a' + i)) + u" ";
    Ref<MutableAttributedString> string = styled(text);
    // A bold word in the third repetition: an item of its own in the paragraph.
    const auto third = uint32_t(text.find(u"fluffy", text.size() / 2));
    string->addAttribute(kCTFontAttributeName(), text::TextFont::fontWithName(u"LiberationSans-Bold", 12), {third, 6});
    const graphics::Path path = rectPath(0, 0, 230, 2000);
    struct Edit {
        const char* what;
        std::u16string anchor;  // found from the middle of the text on
        int32_t offset;
        uint32_t remove;
        std::u16string insert;
        bool bold = false;  // the edited range set bold
    } edits[] = {
        {"typed before a space", u"fox jumps", 3, 0, u"es"},
        {"typed after a space", u"fox", -1, 0, u"x"},
        {"typed inside a word", u"jumps", 2, 0, u"u"},
        {"typed into a kerning pair", u"AVAWAY", 1, 0, u"n"},
        {"taken out of it again", u"AnVAWAY", 1, 1, u""},
        {"typed between the letters of a ligature", u"office", 2, 0, u"_"},
        {"taken out, the ligature again", u"of_fice", 2, 1, u""},
        {"a kerning pair made by a backspace", u"Ta We", 2, 1, u""},
        {"a word set bold", u"brown", 0, 5, u"brown", true},
        {"typed into the bold word", u"fluffy", 3, 0, u"f"},
        {"a tab typed", u"lazy dog", 4, 0, u"\t"},
        {"a tab removed", u"TV.", -1, 1, u""},
        {"a space removed between two words", u"five dozen", 4, 1, u""},
        {"many words typed at once", u"liquor", 0, 0, u"fine old strong "},
        {"typed near the paragraph's end", u"jugs. d ", 7, 0, u"e"},
        // Not plain text for a key: shaped afresh, then plain again and spliced from that shaping.
        {"an accented letter typed", u"lazy dog", 2, 0, u"\u00e9"},
        {"taken out again", u"la\u00e9zy", 2, 1, u""},
        {"typed after that", u"lazy dog", 4, 0, u"s"},
        {"an accented letter typed after a spliced key", u"lazys dog", 5, 0, u"\u00e8"},
        {"typed after it", u"lazys\u00e8", 1, 0, u"a"},
        // A combining acute over an x is placed above it, off the baseline: the keys typed after it
        // are spliced into a shaping that holds it.
        {"a mark placed off the baseline typed", u"\u00e8 dog", 2, 0, u"x\u0301"},
        {"typed a word after the mark", u"x\u0301dog while", 8, 0, u"o"},
        {"typed there again", u"x\u0301dog whoile", 9, 0, u"k"},
        {"right-to-left letters", u"quick", 0, 0, u"\u05d0\u05d1 "},
        {"typed after them", u"Pack", 0, 0, u"W"},
    };
    const Ref<MutableAttributedString> original = string;
    // The old frame kept by the caller, or handed over (its kept shaping then edited in place).
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "the old frame handed over" : "the old frame kept");
        string = original;
        Ref<CTFrame> frame = frameOf(string.get(), path);
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.what);
            const size_t found = string->text().find(edit.anchor, string->text().size() / 2);
            ASSERT_NE(found, std::u16string::npos);
            const auto at = uint32_t(int64_t(found) + edit.offset);
            Ref<MutableAttributedString> next = string->mutableCopy();
            next->replaceCharactersInRange({at, edit.remove}, String::create(edit.insert).get());
            if (edit.bold)
                next->addAttribute(kCTFontAttributeName(), text::TextFont::fontWithName(u"LiberationSans-Bold", 12),
                                   {at, int64_t(edit.insert.size())});
            Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(next.get());
            const CFRange replaced = {at, edit.remove};
            Ref<CTFrame> again = handedOver ? setter->createFrameAfterEdit({0, 0}, path, nullptr, std::move(frame),
                                                                           replaced, int64_t(edit.insert.size()))
                                            : setter->createFrameAfterEdit({0, 0}, path, nullptr, frame.get(), replaced,
                                                                           int64_t(edit.insert.size()));
            expectSameFrame(again.get(), frameOf(next.get(), path).get());
            string = next;
            frame = again;
        }
    }
}

// A framesetter lent the frame of another width lays out the frames it would lay out without it:
// a paragraph that was one line there and fits here is that line, anything else laid out afresh.
TEST(CTFramesetter, FramesTakingLentLinesAreTheFramesLaidOutWithout) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    std::u16string mixed;
    for (int i = 0; i < 12; ++i) mixed += u"Line " + std::u16string(1, char16_t(u'a' + i)) + u" of the text.\n";
    mixed += u"\n\n" + kProse + u"\r\nA short one.\r\n" + kProse.substr(0, 60) + u"\n";
    mixed += u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd and words\nitem\tafter a tab\nLast.";
    const CTTextAlignment justified = kCTTextAlignmentJustified, centred = kCTTextAlignmentCenter;
    const double indent = 24;
    Ref<CTParagraphStyle> justifiedStyle =
        styleWith({{kCTParagraphStyleSpecifierAlignment, sizeof justified, &justified},
                   {kCTParagraphStyleSpecifierFirstLineHeadIndent, sizeof indent, &indent}});
    Ref<CTParagraphStyle> centredStyle = styleWith({{kCTParagraphStyleSpecifierAlignment, sizeof centred, &centred}});
    graphics::Path holed = rectPath(0, 0, 300, 400);
    holed.addRect({{100, 120}, {100, 120}});
    Ref<MutableDictionary> evenOdd = MutableDictionary::create();
    evenOdd->setObjectForKey(Number::withInt(kCTFramePathFillEvenOdd),
                             Ref<String>(kCTFramePathFillRuleAttributeName()));
    const int64_t midParagraph = int64_t(mixed.find(u"brown"));
    const int64_t nextParagraph = int64_t(mixed.find(u"Line c"));
    struct Case {
        const char* what;
        Ref<CTParagraphStyle> style;
        double lenderWidth;
        graphics::Path path;
        const Dictionary* attributes;
        CFRange range;
        bool lends;  // some line of the frame is the lender's own
    } cases[] = {
        {"narrower than the lender", nullptr, 500, rectPath(0, 0, 260, 2000), nullptr, {0, 0}, true},
        {"wider than the lender", nullptr, 150, rectPath(0, 0, 700, 2000), nullptr, {0, 0}, true},
        {"the lender's width", nullptr, 300, rectPath(0, 0, 300, 2000), nullptr, {0, 0}, true},
        {"a page too short for the text", nullptr, 500, rectPath(0, 0, 260, 120), nullptr, {0, 0}, true},
        {"from a later paragraph", nullptr, 500, rectPath(0, 0, 260, 2000), nullptr, {nextParagraph, 0}, true},
        {"from within a paragraph", nullptr, 500, rectPath(0, 0, 260, 2000), nullptr, {midParagraph, 0}, true},
        {"justified with a first-line indent", justifiedStyle, 500, rectPath(0, 0, 260, 2000), nullptr, {0, 0}, true},
        {"centred", centredStyle, 500, rectPath(0, 0, 260, 2000), nullptr, {0, 0}, false},
        {"beside a hole", nullptr, 500, holed, evenOdd.get(), {0, 0}, true},
        // Only the blank lines fit as they are.
        {"too narrow for a word", nullptr, 500, rectPath(0, 0, 20, 2000), nullptr, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MutableAttributedString> string = styled(mixed, 12, c.style);
        // A paragraph in a larger face: its band is higher.
        string->addAttribute(kCTFontAttributeName(), sans(20), {uint32_t(nextParagraph), 6});
        Ref<CTFramesetter> lending = CTFramesetterCreateWithAttributedString(string.get());
        Size fit;
        Ref<CTFrame> lender = lending->createFrameFittingWidth({0, 0}, c.lenderWidth, &fit);
        lending->lendLinesOf(lender);
        Ref<CTFrame> got = lending->createFrame(c.range, c.path, c.attributes);
        Ref<CTFrame> expected = CTFramesetterCreateFrame(CTFramesetterCreateWithAttributedString(string.get()).get(),
                                                         c.range, c.path, c.attributes);
        expectSameFrame(got.get(), expected.get());
        size_t lent = 0;
        for (const Ref<CTLine>& line : got->lines())
            for (const Ref<CTLine>& own : lender->lines()) lent += line.get() == own.get();
        EXPECT_EQ(lent > 0, c.lends) << lent;
        // The frame at another width fitted to its lines, as a view lays its text out again.
        Ref<CTFrame> refitted = lending->createFrameFittingWidth({0, 0}, 260, nullptr);
        expectSameFrame(
            refitted.get(),
            CTFramesetterCreateWithAttributedString(string.get())->createFrameFittingWidth({0, 0}, 260, nullptr).get());
    }
    // A frame of another framesetter lends nothing, even with its paragraphs where this one's are.
    std::u16string altered = mixed;
    for (char16_t& c : altered)
        if (c == u'e') c = u'o';
    Ref<MutableAttributedString> string = styled(mixed), other = styled(altered);
    Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(string.get());
    setter->lendLinesOf(frameOf(other.get(), rectPath(0, 0, 500, 2000)));
    expectSameFrame(setter->createFrame({0, 0}, rectPath(0, 0, 260, 2000), nullptr).get(),
                    frameOf(string.get(), rectPath(0, 0, 260, 2000)).get());
}

// A paragraph whose place on the page moved keeps its lines when they all still fit, and is laid
// out otherwise: whichever, the frame is the one a layout of that path gives.
TEST(CTFramesetter, AFrameMovedWithItsTextKeepsItsLinesWhereTheyFit) {
    std::u16string prose;
    for (int i = 0; i < 3; ++i) prose += kProse + u" ";
    Ref<MutableAttributedString> string = styled(prose);
    Ref<CTFrame> previous = frameOf(string.get(), rectPath(0, 0, 200, 2000));
    ASSERT_GT(previous->lines().size(), 4u);
    // The least height that holds every line: the frame's top to its last line's descent.
    double descent = 0;
    previous->lines().back()->typographicBounds(nullptr, &descent, nullptr);
    const double needed = 2000 - previous->lineOrigins().back().y + descent;
    graphics::Path holed = rectPath(0, 0, 200, 2000);
    holed.addRect({{50, 100}, {80, 60}});
    Ref<MutableDictionary> evenOdd = MutableDictionary::create();
    evenOdd->setObjectForKey(Number::withInt(kCTFramePathFillEvenOdd),
                             Ref<String>(kCTFramePathFillRuleAttributeName()));
    Ref<MutableAttributedString> larger = styled(prose, 13);
    Ref<MutableAttributedString> other = styled(prose + u"more");
    struct Case {
        const char* what;
        graphics::Path path;
        const AttributedString* text;
        const Dictionary* attributes;
        bool kept;
    } cases[] = {
        {"moved down the page", rectPath(0, 340, 200, 2000), string.get(), nullptr, true},
        {"moved across and up", rectPath(30, -50, 200, 2000), string.get(), nullptr, true},
        {"shorter, still holding every line", rectPath(0, 0, 200, float(needed) + 0.5f), string.get(), nullptr, true},
        {"too short for its last line", rectPath(0, 0, 200, float(needed) - 2), string.get(), nullptr, false},
        {"narrower", rectPath(0, 0, 199, 2000), string.get(), nullptr, false},
        {"with a hole", holed, string.get(), evenOdd.get(), false},
        {"other attributes", rectPath(0, 0, 200, 2000), larger.get(), nullptr, false},
        {"other text", rectPath(0, 0, 200, 2000), other.get(), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(c.text);
        Ref<CTFrame> reused = setter->createFrameReusing({0, 0}, c.path, c.attributes, previous.get());
        Ref<CTFrame> whole = frameOf(c.text, c.path, c.attributes);
        expectSameFrame(reused.get(), whole.get());
        ASSERT_FALSE(reused->lines().empty());
        EXPECT_EQ(reused->lines()[0].get() == previous->lines()[0].get(), c.kept);
    }
    // A frame that did not hold all of its text is laid out, even where its lines would fit.
    Ref<CTFrame> cut = frameOf(string.get(), rectPath(0, 0, 200, 60));
    ASSERT_LT(cut->visibleStringRange().length, cut->stringRange().length);
    Ref<CTFrame> again = CTFramesetterCreateWithAttributedString(string.get())
                             ->createFrameReusing({0, 0}, rectPath(0, 500, 200, 60), nullptr, cut.get());
    expectSameFrame(again.get(), frameOf(string.get(), rectPath(0, 500, 200, 60)).get());
    EXPECT_NE(again->lines()[0].get(), cut->lines()[0].get());
}

// A right tab whose stop lies past the line's room measures the text after the tab to place it,
// beyond where the line's own filling stopped: an edit in that text changes the line, which must
// not be kept from the frame before the edit. Each stop's edits are made one after another.
TEST(CTFramesetter, ALineWhoseTabMeasuredTheTextAfterItTakesAnEditThere) {
    if (!layoutFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    const std::u16string head = u"Some words to fill the first line up to its end X\t";
    const std::u16string afterTab = u"a b c d e f g h i j k l m n o";
    const std::u16string tail =
        u"\tmore words follow to make several more lines of text in the paragraph for an edit to land in.";
    const double measured = sans(12)->widthOfString(afterTab);
    const graphics::Path path = rectPath(0, 0, 200, 2000);
    struct Edit {
        uint32_t at;  // in the text after the tab
        uint32_t remove;
        std::u16string insert;
    };
    // The first edit of each (a letter typed over itself) makes the shaping the second is spliced into.
    const struct {
        double beyond;  // the stop past the measured text
        std::vector<Edit> edits;
    } cases[] = {
        {195, {{24, 1, u"m"}, {20, 0, u"www "}}},
        {160, {{24, 1, u"m"}, {20, 0, u"i"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.beyond) + ", then " +
                     std::string(c.edits[1].insert.begin(), c.edits[1].insert.end()));
        const std::vector<CTTextTab> tabs = {{kCTTextAlignmentRight, measured + c.beyond}};
        Ref<CTParagraphStyle> style = styleWith({{kCTParagraphStyleSpecifierTabStops, sizeof tabs, &tabs}});
        Ref<MutableAttributedString> string = styled(head + afterTab + tail, 12, style);
        Ref<CTFrame> frame = frameOf(string.get(), path);
        for (const Edit& edit : c.edits) {
            SCOPED_TRACE(edit.at);
            const auto at = uint32_t(head.size()) + edit.at;
            Ref<MutableAttributedString> next = string->mutableCopy();
            next->replaceCharactersInRange({at, edit.remove}, String::create(edit.insert).get());
            Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(next.get());
            Ref<CTFrame> again = setter->createFrameAfterEdit({0, 0}, path, nullptr, frame.get(), {at, edit.remove},
                                                              int64_t(edit.insert.size()));
            expectSameFrame(again.get(), frameOf(next.get(), path).get());
            string = next;
            frame = again;
        }
    }
}

}  // namespace
}  // namespace tsr
