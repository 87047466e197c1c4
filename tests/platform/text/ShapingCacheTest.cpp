#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Number.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTParagraphStyle.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"

namespace tsr {
namespace {

bool shapingCacheFacesInstalled() { return std::filesystem::exists("/usr/share/fonts/truetype/liberation2"); }

// Restores the thread's cache as the test found it, whichever way the test leaves it.
struct ShapingCacheRestorer {
    bool was = text::ShapingCacheEnabled();
    ~ShapingCacheRestorer() {
        text::SetShapingCacheEnabled(was);
        text::ClearShapingCache();
    }
};

struct ShapingCacheSpan {
    uint32_t start, end;
    const char16_t* face;
    float size;
    double kern = 0;
};

Ref<MutableAttributedString> shapingCacheString(const std::u16string& text,
                                                const std::vector<ShapingCacheSpan>& spans) {
    Ref<MutableAttributedString> string = make<MutableAttributedString>(String::create(text).get());
    string->addAttribute(kCTFontAttributeName(), text::TextFont::fontWithName(u"LiberationSans", 12),
                         {0, string->length()});
    for (const ShapingCacheSpan& span : spans) {
        const uint32_t end = std::min<uint32_t>(span.end, uint32_t(string->length()));
        if (span.start >= end) continue;
        const NSRange range{span.start, end - span.start};
        string->addAttribute(kCTFontAttributeName(), text::TextFont::fontWithName(span.face, span.size), range);
        if (span.kern != 0) string->addAttribute(kCTKernAttributeName(), Number::withDouble(span.kern), range);
    }
    return string;
}

std::string shapingCacheHex(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

// Everything a frame's reader and its drawing can see, exactly: lines, runs, glyphs, positions,
// advances, string indexes, and the glyph operations the frame draws.
std::string shapingCacheDumpOf(const CTFrame* frame) {
    std::string dump;
    for (size_t i = 0; i < frame->lines().size(); ++i) {
        const CTLine* line = frame->lines()[i].get();
        dump += "line " + std::to_string(line->stringRange().location) + "+" +
                std::to_string(line->stringRange().length) + " at " + shapingCacheHex(frame->lineOrigins()[i].x) + "," +
                shapingCacheHex(frame->lineOrigins()[i].y) + " w " +
                shapingCacheHex(line->typographicBounds(nullptr, nullptr, nullptr)) + "\n";
        for (const Ref<CTRun>& run : line->glyphRuns()) {
            dump += " run " + std::to_string(run->stringRange().location) + "+" +
                    std::to_string(run->stringRange().length) + " " + run->font()->face()->familyName() + "\n ";
            for (int64_t g = 0; g < run->glyphCount(); ++g)
                dump += " " + std::to_string(run->glyphs()[size_t(g)]) + "@" +
                        std::to_string(run->stringIndices()[size_t(g)]) + ":" +
                        shapingCacheHex(run->position(size_t(g)).x) + "," +
                        shapingCacheHex(run->position(size_t(g)).y) + "+" +
                        shapingCacheHex(run->advanceWidths()[size_t(g)]);
            dump += "\n";
        }
    }
    const Rect box = frame->path().boundingBox();
    dump += "path " + shapingCacheHex(box.origin.x) + "," + shapingCacheHex(box.origin.y) + " " +
            shapingCacheHex(box.size.width) + "x" + shapingCacheHex(box.size.height) + "\n";
    Ref<graphics::Context> context = graphics::CreateRecordingContext(2400);
    frame->draw(context.get());
    for (const graphics::RecordedOperation& operation : graphics::RecordingOf(context.get())->operations) {
        if (operation.kind != graphics::RecordedOperation::Kind::Glyphs) continue;
        dump += "draw " + operation.faceFamily;
        for (size_t g = 0; g < operation.glyphs.glyphs.size(); ++g) {
            const Point at = operation.ctm.apply(operation.glyphs.positions[g]);
            dump += " " + std::to_string(operation.glyphs.glyphs[g]) + "@" + shapingCacheHex(at.x) + "," +
                    shapingCacheHex(at.y);
        }
        dump += "\n";
    }
    return dump;
}

std::string shapingCacheFrameDump(const AttributedString* string, double width) {
    graphics::Path path;
    path.addRect({{10, 20}, {float(width), 2000}});
    Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(string);
    return shapingCacheDumpOf(setter->createFrame({0, 0}, path, nullptr).get());
}

struct ShapingCacheEdit {
    const char* name;
    std::u16string before, after;
    std::vector<ShapingCacheSpan> spans;
    double width = 260;
};

// Laid out after an edit, with the pieces of the text before it kept, from a cold cache and with
// no cache at all, a paragraph's frame is the same to the last bit.
TEST(ShapingCache, AnEditedParagraphLaysOutAsIfShapedWhole) {
    if (!shapingCacheFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    ShapingCacheRestorer restorer;
    // Long enough that its break opportunities are found again only about the edit.
    std::u16string longBefore;
    for (int i = 0; i < 12; ++i)
        longBefore += u"Words (quoted \"and\" bracketed) go on, 12.5% and 3-4 times; hyphen-ated too. ";
    std::u16string longAfter = longBefore;
    longAfter.insert(400, u"typed in, ");
    longAfter.erase(430, 3);
    const std::vector<ShapingCacheEdit> edits = {
        {"a long paragraph typed into", longBefore, longAfter, {{380, 420, u"LiberationSerif", 12, 0.5}}},
        {"ligatures",
         u"a ofice of fine flowers, affluent and baffling fjords",
         u"a office of fine flowers, afluent and baffling fjords",
         {{0, 60, u"DejaVuSans", 13}}},
        {"kerning pairs across the changed letter",
         u"AVA Tao WAVE To Yes. LT Av Type A Year, Tea",
         u"AWA Tyo WAVE Te Yes. LT AV Type A Year, Tea",
         {}},
        {"a kerning pair across the first cut", u"A paragraph, T. A", u"A paragraphs, T. Y", {}},
        {"a kerning pair made across a space", u"Type AYear and T Ao", u"Type A Year and T A o", {}},
        {"mixed fonts in a word",
         u"mixedfonts within words and sizes changing mid word",
         u"mixedfontss within words and sizes changing midword",
         {{3, 9, u"LiberationSerif", 12}, {14, 20, u"LiberationSans-Bold", 15}, {30, 33, u"LiberationMono", 9}}},
        {"right to left", u"שלום עולם and مرحبا بالعالم again ok", u"שלוםם עולם and مرحبا بالعاالم again ok", {}},
        {"Arabic joining changed by the edit", u"كتب الكتاب مكتبة", u"كتب الكت اب مكتبة", {}},
        {"a word split by an edit", u"unbreakable wordsthat run together", u"unbreak able words that run together", {}},
        {"words joined by a deletion", u"over the lazy dog, over and over", u"overthe lazy dog, overand over", {}},
        {"tracking and tabs",
         u"tracked\ttext with\ttabs in it",
         u"tracked\ttexts with\ttab in it",
         {{0, 40, u"LiberationSerif", 11, 1.5}}},
        {"a long stretch without spaces",
         u"日本語の文章は空白なしで続くので長い行も一つの語のように見えるけれども改行の機会はどこにでもあり文字ごとに折"
         u"り返される",
         u"日本語の文章は空白なしで続くので長い行も一つの語のように見えるけれども改行の機会はどこにでもあるり文字ごとに"
         u"折り返される",
         {},
         120},
        {"a combining mark after a space", u"cafe\u0301 na\u0308ive \u0301x", u"cafe\u0301 nai\u0308ve \u0301xy", {}},
    };
    for (const ShapingCacheEdit& edit : edits) {
        SCOPED_TRACE(edit.name);
        Ref<MutableAttributedString> before = shapingCacheString(edit.before, edit.spans);
        Ref<MutableAttributedString> after = shapingCacheString(edit.after, edit.spans);
        text::SetShapingCacheEnabled(false);
        const std::string whole = shapingCacheFrameDump(after.get(), edit.width);
        text::SetShapingCacheEnabled(true);
        text::ClearShapingCache();
        const std::string cold = shapingCacheFrameDump(after.get(), edit.width);
        text::ClearShapingCache();
        shapingCacheFrameDump(before.get(), edit.width);
        const std::string kept = shapingCacheFrameDump(after.get(), edit.width);
        EXPECT_EQ(cold, whole);
        EXPECT_EQ(kept, whole);
        EXPECT_NE(whole.find("draw "), std::string::npos);
    }
}

// A letter typed into a long paragraph shapes a few new pieces, not the paragraph again; and what
// the thread keeps stays within its bound however much distinct text goes through it.
TEST(ShapingCache, AnEditShapesOnlyNearbyPiecesAndTheCacheStaysBounded) {
    if (!shapingCacheFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    ShapingCacheRestorer restorer;
    text::SetShapingCacheEnabled(true);
    text::ClearShapingCache();
    std::u16string paragraph;
    for (int i = 0; i < 300; ++i) paragraph += u"word" + std::u16string(1, char16_t(u'a' + i % 26)) + u"x ";
    const std::string first = shapingCacheFrameDump(shapingCacheString(paragraph, {}).get(), 400);
    const size_t warm = text::ShapingCacheSizeNow().pieces;
    EXPECT_GT(warm, 20u);
    std::u16string typed = paragraph;
    typed.insert(600, u"q");
    shapingCacheFrameDump(shapingCacheString(typed, {}).get(), 400);
    EXPECT_LE(text::ShapingCacheSizeNow().pieces, warm + 3);
    EXPECT_EQ(shapingCacheFrameDump(shapingCacheString(paragraph, {}).get(), 400), first);

    // Distinct words, far past what the cache may keep (about 3 M units in all), in paragraphs
    // of a few hundred words.
    size_t most = 0;
    for (int block = 0; block < 60; ++block) {
        std::u16string text;
        for (int w = 0; w < 400; ++w) {
            const std::string word = " w" + std::to_string(block * 400 + w) + "abcdefghijklmnopq";
            text.append(word.begin(), word.end());
        }
        graphics::Path path;
        path.addRect({{0, 0}, {2000, 2000}});
        CTFramesetterCreateWithAttributedString(shapingCacheString(text, {}).get())->createFrame({0, 0}, path, nullptr);
        const text::ShapingCacheSize size = text::ShapingCacheSizeNow();
        EXPECT_LE(size.units, size.bound);
        most = std::max(most, size.units);
    }
    EXPECT_GT(most, text::ShapingCacheSizeNow().bound / 2);
}

// The viewer's frame made in one layout is the frame of the height the suggested size gives, as
// made by measuring first and laying out again.
TEST(ShapingCache, AFrameFittingAWidthIsTheFrameOfItsSuggestedHeight) {
    if (!shapingCacheFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    std::u16string text;
    for (int i = 0; i < 40; ++i)
        text += u"Line " + std::u16string(1, char16_t(u'0' + i % 10)) +
                u" of a text with words enough to wrap once or twice in the frame\n";
    text += u"\nthe last paragraph, after an empty one";
    Ref<MutableAttributedString> string =
        shapingCacheString(text, {{30, 90, u"LiberationSerif", 19}, {400, 460, u"LiberationMono", 7}});
    for (double width : {180.0, 233.7, 612.0}) {
        SCOPED_TRACE(width);
        Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(string.get());
        const Size measured = setter->suggestFrameSizeWithConstraints({0, 0}, nullptr, {float(width), 0}, nullptr);
        graphics::Path path;
        path.addRect({{0, 0}, {float(width), float(std::ceil(measured.height))}});
        const std::string twice = shapingCacheDumpOf(setter->createFrame({0, 0}, path, nullptr).get());
        Size fitted;
        Ref<CTFrame> once = setter->createFrameFittingWidth({0, 0}, width, &fitted);
        EXPECT_EQ(fitted, measured);
        EXPECT_EQ(shapingCacheDumpOf(once.get()), twice);
        EXPECT_EQ(once->visibleStringRange().length, string->length());
    }
}

// Pages of one framesetter, counted and then drawn as a print does, keep each paragraph's break
// opportunities between frames: the second pass makes the frames the first made, and both are
// the frames of a framesetter that keeps nothing.
TEST(ShapingCache, PagesMadeAgainFromOneFramesetterAreTheSame) {
    if (!shapingCacheFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    ShapingCacheRestorer restorer;
    std::u16string text;
    for (int i = 0; i < 12; ++i)
        text +=
            u"A paragraph long enough to go over the foot of a page, wrapped at spaces and at "
            u"hyphen-ated words, once more and again.\n";
    Ref<MutableAttributedString> string = shapingCacheString(text, {{100, 400, u"LiberationSerif", 13, 0.8}});
    auto pages = [&](const CTFramesetter* setter) {
        std::vector<std::string> dumps;
        graphics::Path page;
        page.addRect({{0, 0}, {150, 90}});
        for (int64_t start = 0; start < string->length() && dumps.size() < 200;) {
            Ref<CTFrame> frame = setter->createFrame({start, 0}, page, nullptr);
            dumps.push_back(shapingCacheDumpOf(frame.get()));
            if (frame->visibleStringRange().length <= 0) break;
            start = frame->visibleStringRange().location + frame->visibleStringRange().length;
        }
        return dumps;
    };
    text::SetShapingCacheEnabled(false);
    const std::vector<std::string> plain = pages(CTFramesetterCreateWithAttributedString(string.get()).get());
    text::SetShapingCacheEnabled(true);
    Ref<CTFramesetter> setter = CTFramesetterCreateWithAttributedString(string.get());
    const std::vector<std::string> counted = pages(setter.get());
    const std::vector<std::string> drawn = pages(setter.get());
    EXPECT_GT(plain.size(), 5u);
    EXPECT_EQ(counted, plain);
    EXPECT_EQ(drawn, plain);
}


// A face's kept pieces give what shaping the text whole gives, glyph for glyph: from cold, and
// again once the pieces are kept, with kerning pairs and ligatures at the joins, spaces the face
// kerns against, scripts, marks, tabs, blanks of every kind and texts shaped whole by design.
TEST(ShapingCache, AFacesKeptPiecesGiveTheGlyphsOfTheTextShapedWhole) {
    if (!shapingCacheFacesInstalled()) GTEST_SKIP() << "the bootstrap's faces are not installed";
    std::u16string longWord(1500, u'x');
    longWord += u" then words";
    struct Case {
        const char* what;
        const char16_t* face;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"kerning pairs", u"LiberationSans", u"AVATAR To Tell Twenty Wavy Vases, LT Av Yes."},
        {"a space kerned against its neighbours", u"LiberationSans", u"A T Y V W A. T, \"Y\" 1 1 A"},
        {"ligatures", u"DejaVuSans", u"office affluent baffling fjord fine flow ffi"},
        {"serif italic", u"LiberationSerif-Italic", u"Italic type has its own kerning: To Vo Wa fly"},
        {"monospaced", u"LiberationMono", u"int main(void) { return 0; }"},
        {"Greek and Cyrillic", u"DejaVuSans", u"Καλημέρα κόσμε, Привет мир и всё"},
        {"marks after letters and after a space", u"DejaVuSans", u"cafe\u0301 na\u0308ive \u0301x e\u0301\u0301"},
        {"scripts changing within a word", u"DejaVuSans", u"abcΑΒΓ def Жabc"},
        {"tabs and runs of blanks", u"LiberationSans", u"  lead\tin  two   three \t\t tab\u3000wide  "},
        {"one word", u"LiberationSans", u"Word"},
        {"a word too long to keep", u"LiberationSans", longWord},
        {"right to left, shaped whole", u"DejaVuSans", u"שלום עולם and مرحبا بالعالم again"},
        {"a surrogate pair, shaped whole", u"DejaVuSans", u"emoji \U0001F600 and text"},
    };
    auto dump = [](const std::vector<text::DesignGlyph>& glyphs, int64_t width) {
        std::string out = std::to_string(width) + ":";
        for (const text::DesignGlyph& g : glyphs)
            out += " " + std::to_string(g.glyph) + "@" + std::to_string(g.cluster) + "+" + std::to_string(g.xAdvance) +
                   "," + std::to_string(g.xOffset) + "," + std::to_string(g.yOffset);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<text::TextFont> font = text::TextFont::fontWithName(c.face, 12);
        ASSERT_NE(font, nullptr);
        const text::FontFace* face = font->face();
        std::vector<text::DesignGlyph> whole, cold, kept;
        const std::string expected = dump(whole, face->shape(c.text, &whole));
        EXPECT_EQ(dump(cold, face->shapeFromKeptPieces(c.text, &cold)), expected);
        EXPECT_EQ(dump(kept, face->shapeFromKeptPieces(c.text, &kept)), expected);
        EXPECT_EQ(face->shapeFromKeptPieces(c.text, nullptr), face->shape(c.text, nullptr));
        EXPECT_FALSE(whole.empty());
    }
}

}  // namespace
}  // namespace tsr
