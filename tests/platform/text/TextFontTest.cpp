#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Utf.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontNames.h"
#include "platform/text/TextFont.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// The face the exact tests measure with: a cut of DejaVu Sans kept with the fixtures, so that its
// widths never change with the fonts installed (tests/fixtures/light/fonts/NOTE).
std::string pinnedFacePath() { return testing::FixturePath("light/fonts/DejaVuSans-Subset.ttf"); }

Ref<text::TextFont> pinnedFont(float size) {
    Ref<text::TextFont> font = text::TextFont::fontFromFile(pinnedFacePath(), size);
    EXPECT_TRUE(font) << pinnedFacePath();
    return font;
}

// Lines printed by the fontTools measurer beside the pinned face.
std::vector<std::string> measureWithFontTools(const std::vector<std::string>& arguments, bool* skipped) {
    std::string command = testing::FixturePath("light/fonts/measure.py") + " " + pinnedFacePath();
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    const testing::ToolRun run = testing::RunPythonChecker(command);
    *skipped = run.status == testing::kToolMissing;
    EXPECT_TRUE(*skipped || run.status == 0) << run.output;
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

float designUnitsAt(int64_t units, float size) { return float(double(units) * size / 2048.0); }

// Text that needs only the character map, the advances and pair kerning measures exactly as an
// independent reading of the face's tables says.
TEST(TextFont, LatinWidthsAreTheAdvancesWithPairKerning) {
    const std::vector<std::string> texts = {"Hello", "AVATAR", "To", "WAVE", "Tessary 1,234.50", "yTy"};
    bool skipped = false;
    const std::vector<std::string> units = measureWithFontTools(texts, &skipped);
    if (skipped) GTEST_SKIP() << "fontTools is not installed";
    ASSERT_EQ(units.size(), texts.size());
    Ref<text::TextFont> font = pinnedFont(12.0f);
    ASSERT_TRUE(font);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(font->widthOfString(utf::decodeUTF8Lossy(texts[i])), designUnitsAt(std::stoll(units[i]), 12.0f));
    }
}

TEST(TextFont, VerticalMetricsComeFromTheFace) {
    bool skipped = false;
    const std::vector<std::string> lines = measureWithFontTools({"--metrics"}, &skipped);
    if (skipped) GTEST_SKIP() << "fontTools is not installed";
    ASSERT_EQ(lines.size(), 1u);
    std::istringstream in(lines[0]);
    int64_t unitsPerEm = 0, ascender = 0, descender = 0, lineGap = 0, xTop = 0;
    in >> unitsPerEm >> ascender >> descender >> lineGap >> xTop;
    ASSERT_EQ(unitsPerEm, 2048);
    Ref<text::TextFont> font = pinnedFont(20.0f);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->ascender(), designUnitsAt(ascender, 20.0f));
    EXPECT_EQ(font->descender(), designUnitsAt(descender, 20.0f));
    EXPECT_EQ(font->lineHeight(), designUnitsAt(ascender + descender + lineGap, 20.0f));
    // This face's tables carry no x height of their own: the top of its x stands for it.
    EXPECT_EQ(font->xHeight(), designUnitsAt(xTop, 20.0f));
    const Size size = font->sizeWithString(u"Hello");
    EXPECT_EQ(size.width, font->widthOfString(u"Hello"));
    EXPECT_EQ(size.height, font->lineHeight());
}

TEST(TextFont, WidthsScaleWithTheSizeAndEmptyTextHasNone) {
    Ref<text::TextFont> font = pinnedFont(12.0f);
    ASSERT_TRUE(font);
    Ref<text::TextFont> twice = font->fontWithSize(24.0f);
    EXPECT_EQ(twice->pointSize(), 24.0f);
    EXPECT_EQ(twice->face(), font->face());
    EXPECT_EQ(twice->widthOfString(u"AVATAR"), 2 * font->widthOfString(u"AVATAR"));
    EXPECT_EQ(font->widthOfString(u""), 0.0f);
    EXPECT_TRUE(font->shapeString(u"").glyphs.empty());
}

// What a sum of character advances gets wrong and shaping gets right.
TEST(TextFont, LigaturesAndCombiningMarksAreShaped) {
    Ref<text::TextFont> font = pinnedFont(12.0f);
    ASSERT_TRUE(font);
    const text::ShapedLine fi = font->shapeString(u"fi");
    ASSERT_EQ(fi.glyphs.size(), 1u);
    EXPECT_EQ(fi.width, font->widthOfString(u"\uFB01"));
    EXPECT_EQ(fi.glyphs[0].glyph, font->shapeString(u"\uFB01").glyphs[0].glyph);

    // A dot below has no precomposed form with q: it is placed on the q, taking no room.
    const text::ShapedLine marked = font->shapeString(u"q\u0323");
    ASSERT_EQ(marked.glyphs.size(), 2u);
    EXPECT_EQ(marked.glyphs[1].xAdvance, 0.0f);
    EXPECT_EQ(marked.glyphs[1].cluster, 0u);
    EXPECT_TRUE(marked.glyphs[1].xOffset != 0.0f || marked.glyphs[1].yOffset != 0.0f);
    EXPECT_EQ(marked.width, font->widthOfString(u"q"));
    // A decomposed accent measures as the precomposed letter.
    EXPECT_EQ(font->widthOfString(u"e\u0301te\u0301"), font->widthOfString(u"\u00E9t\u00E9"));
}

std::vector<uint32_t> clustersOf(const text::ShapedLine& line) {
    std::vector<uint32_t> clusters;
    for (const text::ShapedGlyph& glyph : line.glyphs) clusters.push_back(glyph.cluster);
    return clusters;
}

TEST(TextFont, RightToLeftRunsAreShapedInVisualOrder) {
    Ref<text::TextFont> font = pinnedFont(12.0f);
    ASSERT_TRUE(font);
    EXPECT_EQ(clustersOf(font->shapeString(u"\u05E9\u05DC\u05D5\u05DD")), (std::vector<uint32_t>{3, 2, 1, 0}));
    // Hebrew inside a left-to-right line keeps its own order within its run.
    EXPECT_EQ(clustersOf(font->shapeString(u"ab \u05E9\u05DC\u05D5\u05DD cd")),
              (std::vector<uint32_t>{0, 1, 2, 6, 5, 4, 3, 7, 8, 9}));

    // Arabic letters join: the word's glyphs are not the letters' isolated forms.
    const std::u16string word = u"\u0628\u064A\u062A";
    const text::ShapedLine joined = font->shapeString(word);
    ASSERT_EQ(joined.glyphs.size(), 3u);
    EXPECT_EQ(clustersOf(joined), (std::vector<uint32_t>{2, 1, 0}));
    for (size_t i = 0; i < word.size(); ++i) {
        const text::ShapedLine alone = font->shapeString(word.substr(i, 1));
        ASSERT_EQ(alone.glyphs.size(), 1u);
        EXPECT_NE(joined.glyphs[2 - i].glyph, alone.glyphs[0].glyph) << "letter " << i;
    }
}

TEST(TextFont, FilesWithoutAFaceGiveNoFont) {
    EXPECT_FALSE(text::TextFont::fontFromFile(testing::FixturePath("light/fonts/no-such-face.ttf"), 12.0f));
    EXPECT_FALSE(text::TextFont::fontFromFile(testing::FixturePath("light/fonts/measure.py"), 12.0f));
    EXPECT_FALSE(text::TextFont::fontFromFile(pinnedFacePath(), 12.0f, 5));
}

TEST(TextFont, FaceNamesAskFontconfigForFamilyAndStyle) {
    struct NameCase {
        const char* name;
        const char* family;
        bool bold;
        bool italic;
    };
    const NameCase cases[] = {
        {"Helvetica", "Helvetica", false, false},
        {"Helvetica-BoldOblique", "Helvetica", true, true},
        {"ArialMT", "Arial", false, false},
        {"Arial-BoldItalicMT", "Arial", true, true},
        {"TimesNewRomanPS-ItalicMT", "Times New Roman", false, true},
        {"CourierNewPSMT", "Courier New", false, false},
        {"TrebuchetMS-Bold", "Trebuchet MS", true, false},
        {"Palatino-Roman", "Palatino", false, false},
        {"AmericanTypewriter-Semibold", "American Typewriter", true, false},
        {"Futura-HeavyItalic", "Futura", true, true},
        {"Times New Roman", "Times New Roman", false, false},
        {"", "", false, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const text::FaceRequest request = text::ParseFaceName(c.name);
        EXPECT_EQ(request.family, c.family);
        EXPECT_EQ(request.bold, c.bold);
        EXPECT_EQ(request.italic, c.italic);
    }
}

// The faces come from the project's own font configuration, never the machine's: a machine that
// also holds Liberation 1.x (which some browser packages bring) reaches the Liberation 2 faces by
// every name, as a clean one does.
TEST(TextFont, FaceNamesFindInstalledFaces) {
    const std::string liberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
    if (!std::filesystem::exists(liberation)) GTEST_SKIP() << "fonts-liberation2 is not installed";
    Ref<text::TextFont> exact = text::TextFont::fontWithName(u"LiberationSans-Bold", 12.0f);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->face()->postScriptName(), "LiberationSans-Bold");
    EXPECT_EQ(exact->face()->path(), liberation);
    EXPECT_EQ(exact->familyName(), "Liberation Sans");

    Ref<text::TextFont> arial = text::TextFont::fontWithName(u"Arial-BoldMT", 12.0f);
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->face(), exact->face()) << arial->face()->path();
    // The same name twice is the same face, loaded once.
    EXPECT_EQ(text::TextFont::fontWithName(u"Arial-BoldMT", 30.0f)->face(), arial->face());
    // Names and families are compared as fontconfig compares them, whatever their case.
    Ref<text::TextFont> shouted = text::TextFont::fontWithName(u"LIBERATIONSANS-BOLD", 12.0f);
    ASSERT_TRUE(shouted);
    EXPECT_EQ(shouted->face(), exact->face()) << shouted->face()->path();
    Ref<text::TextFont> lower = text::TextFont::fontWithFamily("liberation sans", true, false, 12.0f);
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->face(), exact->face()) << lower->face()->path();

    Ref<text::TextFont> italic = text::TextFont::fontWithName(u"TimesNewRomanPS-ItalicMT", 12.0f);
    ASSERT_TRUE(italic);
    EXPECT_NE(italic->face()->postScriptName().find("Italic"), std::string::npos) << italic->face()->postScriptName();
    EXPECT_GT(italic->widthOfString(u"Hello"), 0.0f);
    EXPECT_TRUE(text::TextFont::fontWithName(u"", 12.0f));
}

// What documents name reaches the metric-compatible face, whatever else the machine has; a face
// with no stand-in reaches DejaVu Sans.
TEST(TextFont, MissingFacesMapToMetricCompatibleOnes) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/liberation2") ||
        !std::filesystem::exists("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf"))
        GTEST_SKIP() << "the bootstrap's faces are not installed";
    struct FaceCase {
        const char16_t* name;
        const char* postScriptName;
    };
    const FaceCase cases[] = {
        {u"Helvetica", "LiberationSans"},
        {u"ArialMT", "LiberationSans"},
        {u"Arial-BoldMT", "LiberationSans-Bold"},
        {u"Helvetica-BoldOblique", "LiberationSans-BoldItalic"},
        {u"TimesNewRomanPSMT", "LiberationSerif"},
        {u"Times-Bold", "LiberationSerif-Bold"},
        {u"Courier", "LiberationMono"},
        {u"CourierNewPS-BoldMT", "LiberationMono-Bold"},
        {u"Calibri", "Carlito"},
        {u"Calibri-Italic", "Carlito-Italic"},
        {u"Cambria-Bold", "Caladea-Bold"},
        {u"NoSuchFaceAnywhere", "DejaVuSans"},
        {u"NoSuchFaceAnywhere-Bold", "DejaVuSans-Bold"},
        {u"", "DejaVuSans"},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(utf::encodeUTF8(c.name));
        Ref<text::TextFont> font = text::TextFont::fontWithName(c.name, 12.0f);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->face()->postScriptName(), c.postScriptName);
        // None of the machine's other font folders is reached.
        EXPECT_EQ(font->face()->path().find("/truetype/liberation/"), std::string::npos) << font->face()->path();
    }
    Ref<text::TextFont> family = text::TextFont::fontWithFamily("Times New Roman", true, true, 10.0f);
    ASSERT_TRUE(family);
    EXPECT_EQ(family->face()->postScriptName(), "LiberationSerif-BoldItalic");
    EXPECT_TRUE(family->isBold());
    EXPECT_TRUE(family->isItalic());
    // The other styles of the same family, by traits.
    Ref<text::TextFont> regular = family->fontWithTraits(false, false);
    EXPECT_EQ(regular->face()->postScriptName(), "LiberationSerif");
    EXPECT_FALSE(regular->isBold());
    EXPECT_FALSE(regular->isItalic());
    EXPECT_EQ(regular->pointSize(), 10.0f);
    EXPECT_EQ(regular->fontWithTraits(true, false)->face()->postScriptName(), "LiberationSerif-Bold");
}

// The face answers character look-ups from a cache it fills as they are asked for: every answer,
// first or repeated, and every shaped glyph must be what the character map itself gives.
TEST(TextFont, CharacterLookUpsAgreeWithTheCharacterMap) {
    Ref<text::FontFace> face = text::FaceFromFile(pinnedFacePath(), 0);
    ASSERT_TRUE(face);
    const auto mapGlyph = [&](uint32_t codePoint) {
        std::lock_guard<std::mutex> guard(face->faceLock());
        return FT_Get_Char_Index(face->freetypeFace(), codePoint);
    };
    size_t held = 0, missing = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t codePoint = 0x20; codePoint <= 0xFFFF; ++codePoint) {
            const bool expected = mapGlyph(codePoint) != 0;
            ASSERT_EQ(face->hasGlyphFor(codePoint), expected) << std::hex << codePoint << " pass " << pass;
            (expected ? held : missing) += pass == 0;
        }
    // The cut holds some of the plane and lacks the rest: both answers were asked for.
    EXPECT_GT(held, 100u);
    EXPECT_GT(missing, 100u);
    EXPECT_FALSE(face->hasGlyphFor(0x1F600));
    EXPECT_TRUE(face->coversText(u"Hello, world"));
    EXPECT_FALSE(face->coversText(u"Hello \u6771"));
    EXPECT_FALSE(face->coversText(u"Hello \U0001F600"));

    // Shaping looks characters up many at a time: a missing one in the middle gives the empty
    // glyph there and the map's glyphs on either side.
    std::vector<text::DesignGlyph> glyphs;
    face->shape(u"AB\u6771CD", &glyphs);
    ASSERT_EQ(glyphs.size(), 5u);
    const uint32_t expected[] = {mapGlyph('A'), mapGlyph('B'), 0, mapGlyph('C'), mapGlyph('D')};
    for (size_t g = 0; g < glyphs.size(); ++g) EXPECT_EQ(glyphs[g].glyph, expected[g]) << g;
}

// A width asked for alone is found without shaping where the face's tables leave the text's
// characters alone; it must be what shaping gives, in every installed face and style (kerned
// pairs, ligatures and tracking among them) and in the pinned one: every pair of printable ASCII
// characters, and longer texts of numbers and words, where the sum adds each adjacent pair's
// kerning.
TEST(TextFont, WidthsAloneAreTheShapedWidths) {
    std::vector<Ref<text::FontFace>> faces = {text::FaceFromFile(pinnedFacePath(), 0)};
    for (const std::string& family : text::TextFont::familyNames())
        for (int style = 0; style < 4; ++style) {
            Ref<text::TextFont> font = text::TextFont::fontWithFamily(family, style & 1, style & 2, 12);
            if (font && std::find(faces.begin(), faces.end(), font->face()) == faces.end())
                faces.push_back(Ref<text::FontFace>(const_cast<text::FontFace*>(font->face())));
        }
    ASSERT_GT(faces.size(), 4u);
    std::vector<std::u16string> texts = {u"1234567890",  u"-0.000123",   u"1,234,567.89", u"11111", u"Ta Vo fi ffl",
                                         u"AVATAR WAVE", u"=SUM(A1:B2)", u"1E+15",        u"(42)%", u"$9.99"};
    for (char16_t a = 0x20; a < 0x7F; ++a)
        for (char16_t b = 0x20; b < 0x7F; ++b) texts.push_back({a, b});
    // A pair's kerning is taken from the pair alone, so only longer texts show that the pairs of a
    // line add up as the shaper adds them: runs of kerned pairs, and seeded texts of any
    // characters.
    for (const char16_t* kerned : {u"111", u"1111.11", u"11,111,111", u"AVAVAV", u"LT'Vy.", u"P.T.A. Yo", u"\"A\" 'W'"})
        texts.emplace_back(kerned);
    std::mt19937 random(309);
    for (int i = 0; i < 3000; ++i) {
        std::u16string text(3 + random() % 10, u' ');
        for (char16_t& c : text) c = char16_t(0x20 + random() % (0x7F - 0x20));
        texts.push_back(text);
    }
    std::vector<text::DesignGlyph> glyphs;
    for (const Ref<text::FontFace>& face : faces) {
        SCOPED_TRACE(face->postScriptName());
        size_t differing = 0;
        for (const std::u16string& text : texts) {
            glyphs.clear();
            const int64_t shaped = face->shape(text, &glyphs);
            if (face->shape(text, nullptr) != shaped && ++differing <= 5)
                ADD_FAILURE() << utf::encodeUTF8(text) << ": " << face->shape(text, nullptr) << " against " << shaped;
        }
    }
}

// A face that holds all of printable ASCII answers a text of it without a look at each character:
// one character that is not such text, wherever it stands in an ASCII text (in each lane of the
// units looked at together, and in the tail after them), gives the character map's answer.
TEST(TextFont, CoverageAndDirectionAnswersDoNotDependOnWhereACharacterStands) {
    Ref<text::TextFont> serif = text::TextFont::fontWithName(u"TimesNewRomanPSMT", 12.0f);
    ASSERT_TRUE(serif);
    Ref<text::FontFace> pinned = text::FaceFromFile(pinnedFacePath(), 0);
    ASSERT_TRUE(pinned);
    bool printableHeld = true;
    for (uint32_t c = 0x20; c < 0x7F; ++c) printableHeld = printableHeld && serif->face()->hasGlyphFor(c);
    ASSERT_TRUE(printableHeld) << "the shortcut is not reached";
    const std::u16string ascii = u"Plain text, 42 of it.";
    for (const text::FontFace* face : {serif->face(), static_cast<const text::FontFace*>(pinned.get())}) {
        SCOPED_TRACE(face->postScriptName());
        EXPECT_TRUE(face->coversText(ascii));
        for (char16_t other : {char16_t(0x7F), char16_t(0x01), char16_t(0xE9), char16_t(0x0E01), char16_t(0x6771)})
            for (size_t at = 0; at < 11; ++at) {
                std::u16string text = ascii.substr(0, 11);
                text[at] = other;
                const bool held = other < 0x20 || face->hasGlyphFor(other);
                EXPECT_EQ(face->coversText(text), held) << std::hex << int(other) << " at " << std::dec << at;
            }
    }
    for (size_t at = 0; at < 11; ++at) {
        std::u16string text = ascii.substr(0, 11);
        text[at] = 0x05D0;
        EXPECT_TRUE(text::MayHoldRightToLeft(text)) << at;
        text[at] = 0xD83D;  // a surrogate may start a right-to-left character
        EXPECT_TRUE(text::MayHoldRightToLeft(text)) << at;
        text[at] = 0x00E9;
        EXPECT_FALSE(text::MayHoldRightToLeft(text)) << at;
    }
    EXPECT_FALSE(text::MayHoldRightToLeft(ascii));
}

TEST(TextFont, FamilyListAndFallbackComeFromTheInstalledFaces) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"))
        GTEST_SKIP() << "the bootstrap's CJK face is not installed";
    const std::vector<std::string> families = text::TextFont::familyNames();
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Carlito", "Caladea",
                               "DejaVu Sans", "WenQuanYi Micro Hei", "Amiri", "Ezra SIL"})
        EXPECT_NE(std::find(families.begin(), families.end(), family), families.end()) << family;
    // Characters the text's face lacks come from a face that has them, always the same one.
    Ref<text::FontFace> chinese = text::FallbackFaceFor(0x4E2D);
    ASSERT_TRUE(chinese);
    EXPECT_EQ(chinese->familyName(), "WenQuanYi Micro Hei");
    EXPECT_TRUE(chinese->hasGlyphFor(0x4E2D));
    Ref<text::FontFace> latin = text::FallbackFaceFor('A');
    ASSERT_TRUE(latin);
    EXPECT_EQ(latin->familyName(), "DejaVu Sans");
    // Emoji no text face has come from the colour emoji face, a face of bitmaps.
    if (std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")) {
        for (const uint32_t emoji : {0x1F44D, 0x1F3FD, 0x1F469, 0x1F4BB}) {
            Ref<text::FontFace> face = text::FallbackFaceFor(emoji);
            ASSERT_TRUE(face) << std::hex << emoji;
            EXPECT_EQ(face->familyName(), "Noto Color Emoji") << std::hex << emoji;
        }
    }
    // A private-use character no face holds has no fallback.
    EXPECT_FALSE(text::FallbackFaceFor(0xF8FF0));
}

}  // namespace
}  // namespace tsr
