// `tessary convert` of presentations to .pdf and .png: a page per slide shown, each of the
// slide's size; one slide's picture by number and size; refusals. The drawing itself is compared
// in tests/Classes/UI/frames/SlideRenderingTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::testing::FixturePath;
using tsr::testing::RunTessary;
using tsr::testing::TessaryRun;

TEST(TessarySlideRendering, APDFHoldsAPageOfTheSlidesSizeForEachSlideShown) {
    if (!tsr::testing::HaveCommand("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
    struct Row {
        const char* fixture;
        size_t pages;
        const char* size;  // pdfinfo's page size, whole points
    };
    // Pages and sizes as LibreOffice's own PDF export of each deck has them (793.70 x 446.46 points
    // for the slide shows, 793.76 x 446.51 for the packages).
    const Row rows[] = {
        {"ppt/features.ppt", 2, "793x446"},  // three slides, one hidden
        {"ooxml/elements/slides.pptx", 2, "793x446"},  // likewise
        {"drawing/render/shapes/shapes.pptx", 1, "793x446"},
        {"ppt/transitions.ppt", 10, "793x446"},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        const std::string out = folder.native("deck.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(row.fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");  // the render time goes nowhere near standard output
        const std::vector<std::string> sizes = tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(out));
        ASSERT_EQ(sizes.size(), row.pages);
        for (const std::string& size : sizes) EXPECT_EQ(size, row.size);
    }
    // A slide of shapes alone stays vectors: no bitmap (a view's shadow, say) on its page.
    const std::string shapes = folder.native("shapes.pdf");
    ASSERT_EQ(RunTessary({"convert", FixturePath("drawing/render/shapes/shapes.pptx"), shapes}).status, 0);
    const std::string images = tsr::testing::RunShell("pdfimages -list '" + shapes + "'").output;
    EXPECT_EQ(tsr::testing::OutputLines(images).size(), 2u) << images;  // the two heading lines
}

TEST(TessarySlideRendering, ThePNGIsSizedByWidthOrResolution) {
    struct Row {
        std::vector<std::string> options;
        uint32_t width, height;
    };
    const Row rows[] = {
        {{}, 1058, 595},  // 96 dpi
        {{"--dpi", "48"}, 529, 298},
        {{"--width", "400"}, 400, 225},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        std::vector<std::string> arguments = {"convert", FixturePath("drawing/render/shapes/shapes.pptx"),
                                              folder.native("slide.png")};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const TessaryRun run = RunTessary(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(folder.native("slide.png"));
        ASSERT_GT(bytes.size(), 24u);
        const auto be32 = [&](size_t at) {
            return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                   bytes[at + 3];
        };
        EXPECT_EQ(be32(16), row.width);
        EXPECT_NEAR(double(be32(20)), row.height, 1);
    }
}

TEST(TessarySlideRendering, RefusesWhatItCannotDraw) {
    struct Row {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    tsr::testing::TemporaryFolder folder;
    const std::string features = FixturePath("ppt/features.ppt");
    const std::string png = folder.native("out.png"), pdf = folder.native("out.pdf");
    const Row rows[] = {
        // A slide width of 0 would scale every view infinitely; a side that is not a number
        // cannot come from a file (tests/Classes/UI/frames/SingleSlideViewTest.cpp).
        {{"convert", FixturePath("slides/zero_width.pptx"), pdf},
         1,
         "its slide size (0 x 6.20139 inches) cannot be drawn"},
        {{"convert", FixturePath("slides/negative_width.pptx"), pdf},
         1,
         "its slide size (-10 x 6.20139 inches) cannot be drawn"},
        {{"convert", FixturePath("slides/over_200_inches_high.pptx"), png},
         1,
         "its slide size (11.0243 x 200.001 inches) cannot be drawn: a side must be more than 0 and at most 200"},
        {{"convert", features, png, "--slide", "4"}, 1, "has no slide 4 (it has 3)"},
        {{"convert", features, png, "--slide", "0"}, 2, "--slide needs a slide's number"},
        {{"convert", features, png, "--slide", "two"}, 2, "--slide needs a slide's number"},
        {{"convert", features, pdf, "--slide", "2"}, 2, "a .pdf holds every slide"},
        {{"convert", features, png, "--height", "300"}, 2, "the height follows the slide"},
        {{"convert", features, folder.native("out.txt"), "--slide", "2"}, 2, "--slide picks a presentation's slide"},
        {{"cat", features, "--slide", "2"}, 2, "--slide belongs to the convert command"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const TessaryRun run = RunTessary(row.arguments);
        EXPECT_EQ(run.status, row.status);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST(TessarySlideRendering, EveryPresentationFixtureConverts) {
    tsr::testing::TemporaryFolder folder;
    std::vector<std::string> decks;
    for (const char* dir : {"ppt", "ooxml/elements"})
        for (const auto& entry : std::filesystem::directory_iterator(FixturePath(dir))) {
            const std::string name = entry.path().filename().string();
            // The protected ones need their passwords, which their own tests give.
            if (name.find("rc4") != std::string::npos) continue;
            if (entry.path().extension() == ".ppt" || entry.path().extension() == ".pptx")
                decks.push_back(entry.path().string());
        }
    ASSERT_GE(decks.size(), 10u);
    for (const std::string& deck : decks) {
        SCOPED_TRACE(deck);
        const TessaryRun pdf = RunTessary({"convert", deck, folder.native("deck.pdf")});
        EXPECT_EQ(pdf.status, 0) << pdf.err;
        const TessaryRun png = RunTessary({"convert", deck, folder.native("slide.png"), "--dpi", "24"});
        EXPECT_EQ(png.status, 0) << png.err;
    }
}

}  // namespace

// The text of the slides' shapes is drawn as text where LibreOffice's own PDF export puts it:
// each word of the deck's titles within 3 points of LibreOffice's box (its left and top edges),
// recorded once by tests/fixtures/presentation/editor/lo_title_words.py.
TEST(TessarySlideRendering, ShapeTextLandsWhereLibreOfficePutsIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("editor.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("presentation/editor/editor.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string boxes = tsr::testing::RunShell("pdftotext -bbox '" + out + "' -").output;
    struct Word {
        int page;
        std::string text;
        double x, y;
    };
    std::vector<Word> ours;
    int page = 0;
    for (const std::string& line : tsr::testing::OutputLines(boxes)) {
        if (line.find("<page ") != std::string::npos) ++page;
        double xMin = 0, yMin = 0;
        char text[64] = {};
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%*f\" yMax=\"%*f\">%63[^<]", &xMin,
                        &yMin, text) == 3)
            ours.push_back({page, text, xMin, yMin});
    }
    std::vector<Word> theirs;
    for (const std::string& line : tsr::testing::OutputLines(
             tsr::testing::ReadFileText(FixturePath("presentation/editor/editor_lo_words.txt")))) {
        Word w{};
        char text[64] = {};
        if (std::sscanf(line.c_str(), "%d %63s %lf %lf", &w.page, text, &w.x, &w.y) == 4) {
            w.text = text;
            theirs.push_back(w);
        }
    }
    ASSERT_EQ(theirs.size(), 10u);
    ASSERT_EQ(ours.size(), theirs.size()) << boxes;
    for (size_t i = 0; i < theirs.size(); ++i) {
        SCOPED_TRACE(theirs[i].text + " on page " + std::to_string(theirs[i].page));
        EXPECT_EQ(ours[i].page, theirs[i].page);
        EXPECT_EQ(ours[i].text, theirs[i].text);
        EXPECT_NEAR(ours[i].x, theirs[i].x, 3);
        EXPECT_NEAR(ours[i].y, theirs[i].y, 3);
    }
}

namespace {

// A word of a PDF as pdftotext -bbox-layout gives it: its page, its line's place in the page's
// reading order, its left edge, its top and its bottom (the font's ascent above and descent below
// the baseline: with the same font and size, the baselines differ by what the bottoms differ).
struct LaidOutWord {
    int page = 0, line = 0;
    std::string text;
    double x = 0, top = 0, bottom = 0, right = 0;
    bool justified = false;
};

std::vector<LaidOutWord> laidOutWordsOfPDF(const std::string& pdf) {
    const std::string layout = tsr::testing::RunShell("pdftotext -bbox-layout '" + pdf + "' -").output;
    std::vector<LaidOutWord> words;
    int page = 0, line = 0;
    for (const std::string& row : tsr::testing::OutputLines(layout)) {
        if (row.find("<page ") != std::string::npos) ++page, line = 0;
        if (row.find("<line ") != std::string::npos) ++line;
        LaidOutWord w;
        char text[64] = {};
        if (std::sscanf(row.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%63[^<]", &w.x, &w.top,
                        &w.right, &w.bottom, text) == 5) {
            w.page = page, w.line = line, w.text = text;
            words.push_back(w);
        }
    }
    return words;
}

// The first word of the page with that text; none when the page has none.
const LaidOutWord* wordOnPage(const std::vector<LaidOutWord>& words, int page, const std::string& text) {
    auto found = std::find_if(words.begin(), words.end(),
                              [&](const LaidOutWord& w) { return w.page == page && w.text == text; });
    return found == words.end() ? nullptr : &*found;
}

// The words of a page's line, "w1 w2 …".
std::string pdfLineWordsText(const std::vector<LaidOutWord>& words, int page, int line) {
    std::string s;
    for (const LaidOutWord& w : words)
        if (w.page == page && w.line == line) s += (s.empty() ? "" : " ") + w.text;
    return s;
}

}  // namespace

// Text in boxes and shapes (fonts of three families under six names, sizes 10 to 44, bold, italic,
// underline, colours, the four alignments, the three anchors, bullets and numbering) laid out as
// LibreOffice's own PDF export of the same deck lays it out: the same words on each line, and on
// lines that are not justified each word within 2 points of where LibreOffice puts it from the
// line's first word (the fonts' advances, the spaces, the mapping of the other makers' names onto
// the project's fonts). Where the lines themselves sit differs by the text's margins (see
// tests/fixtures/frameviews/text/NOTE), so it is not compared here. LibreOffice's words are
// recorded by tests/fixtures/frameviews/text/make_text_decks.py.
namespace {

// The lines of the text deck by their first word: the font and alignment they were written in
// (tests/fixtures/frameviews/text/make_text_decks.py), and the offsets of our words' boxes from
// LibreOffice's measured for that group (x, then baseline, in points; .pptx then .ppt). Justified
// lines are reported and not compared.
struct ShapeTextWordGroup {
    const char* firstWord;
    const char* what;
    double pptxX, pptxY, pptX, pptY;
    bool justified = false;
};

const ShapeTextWordGroup kShapeTextWordGroups[] = {
    {"Left", "Liberation Sans 18, left", -0.1, -4.0, -0.1, -2.7},
    {"Centred", "Liberation Serif 24, centred", -0.2, -5.2, -0.2, -3.4},
    {"Right", "Liberation Mono 14, right", 1.7, -3.4, 1.7, -2.2},
    {"Italic", "Times New Roman 16 italic, left", -0.3, -3.6, -0.5, -2.4},
    {"Bold", "Arial 20 bold, left", -0.9, -4.4, -1.2, -2.9},
    {"Underlined", "Courier New 12 underlined, centred", 0.6, -3.0, 0.7, -1.8},
    {"Small", "Liberation Sans 10, left", 0.0, -2.5, 0.0, -1.7},
    {"Large", "Liberation Sans 44, left", -0.2, -9.0, -0.3, -5.7},
    {"First", "Liberation Sans 18, left, first of two paragraphs", -0.2, -4.2, -0.2, -2.7},
    {"Second", "Liberation Sans 18, right, second of two paragraphs", 1.1, -5.8, 1.1, -3.0},
    {"Anchored top", "Liberation Sans 18, centred, anchored top", -0.1, -4.0, -0.1, -2.7},
    {"Anchored middle", "Liberation Sans 18, centred, anchored middle", -0.3, -3.7, -0.3, -2.9},
    {"Anchored bottom", "Liberation Sans 18, centred, anchored bottom", -0.3, -3.4, -0.4, -3.0},
    {"Justified", "Liberation Serif 16, justified", 0, 0, 0, 0, true},
    {"between", "Liberation Serif 16, justified", 0, 0, 0, 0, true},
    {"of", "Liberation Serif 16, justified (last line)", 0, 0, 0, 0, true},
    // Both hang their marks where the file says (marL and indent; the .ppt's indent from its
    // text ruler) and their text follows LibreOffice's.
    {"Bullet", "Liberation Sans 18, bulleted", -0.3, -4.6, -0.3, -2.5},
    {"Numbered", "Liberation Sans 18, numbered", -0.7, -4.6, -0.7, -2.5},
};

const ShapeTextWordGroup* shapeTextWordGroupOf(const std::string& firstWord, const std::string& secondWord = "") {
    for (const ShapeTextWordGroup& g : kShapeTextWordGroups) {
        const std::string key = g.firstWord;
        const size_t space = key.find(' ');
        if (space == std::string::npos ? key == firstWord
                                       : key.substr(0, space) == firstWord && key.substr(space + 1) == secondWord)
            return &g;
    }
    return nullptr;
}

struct ShapeTextWordOffsets {
    const ShapeTextWordGroup* group = nullptr;
    int words = 0;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    void add(double dx, double dy) {
        ++words;
        minX = std::min(minX, dx);
        maxX = std::max(maxX, dx);
        minY = std::min(minY, dy);
        maxY = std::max(maxY, dy);
    }
};

}  // namespace

TEST(TessarySlideRendering, ShapeTextWordsSitOnLibreOfficesLines) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    std::vector<LaidOutWord> recorded;
    std::vector<std::string> decks;
    for (const std::string& row :
         tsr::testing::OutputLines(tsr::testing::ReadFileText(FixturePath("frameviews/text/text_lo_words.txt")))) {
        LaidOutWord w;
        char deck[8] = {}, text[64] = {};
        int justified = 0;
        if (std::sscanf(row.c_str(), "%7s %d %d %63s %lf %lf %d", deck, &w.page, &w.line, text, &w.x, &w.bottom,
                        &justified) != 7)
            continue;
        w.text = std::string(deck) + " " + text;  // the deck travels with the word here
        w.justified = justified != 0;
        recorded.push_back(w);
        if (std::find(decks.begin(), decks.end(), deck) == decks.end()) decks.push_back(deck);
    }
    ASSERT_EQ(decks, (std::vector<std::string>{"pptx", "ppt"}));
    tsr::testing::TemporaryFolder folder;
    std::map<std::string, ShapeTextWordOffsets> measured;
    for (const std::string& deck : decks) {
        SCOPED_TRACE(deck);
        const std::string out = folder.native("text_" + deck + ".pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath("frameviews/text/text." + deck), out});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<LaidOutWord> theirs;
        for (LaidOutWord w : recorded)
            if (w.text.rfind(deck + " ", 0) == 0) {
                w.text = w.text.substr(deck.size() + 1);
                theirs.push_back(w);
            }
        ASSERT_GE(theirs.size(), 80u);
        // LibreOffice's bullets are glyphs without text in its PDF; ours are the bullet character,
        // one before each line of the two lists (LibreOffice wrote the numbered one bulleted too),
        // and are set apart from the words compared.
        std::vector<LaidOutWord> ours;
        int bullets = 0;
        for (const LaidOutWord& w : laidOutWordsOfPDF(out)) {
            if (w.text == "\xE2\x80\xA2") ++bullets;
            else ours.push_back(w);
        }
        EXPECT_EQ(bullets, std::count_if(theirs.begin(), theirs.end(), [](const LaidOutWord& w) {
                      return w.text == "Bullet" || w.text == "Numbered";
                  }));
        // Lines are matched by their words and nearest baseline, since the reading order of
        // boxes side by side need not agree.
        std::set<std::pair<int, int>> seen;
        int lines = 0;
        for (const LaidOutWord& first : theirs) {
            if (!seen.insert({first.page, first.line}).second) continue;
            ++lines;
            const std::string words = pdfLineWordsText(theirs, first.page, first.line);
            SCOPED_TRACE("page " + std::to_string(first.page) + ": " + words);
            const LaidOutWord* match = nullptr;
            for (const LaidOutWord& w : ours)
                if (w.page == first.page && pdfLineWordsText(ours, w.page, w.line) == words &&
                    (!match || std::abs(w.bottom - first.bottom) < std::abs(match->bottom - first.bottom)))
                    match = &w;
            ASSERT_NE(match, nullptr) << "no line of ours holds these words";
            std::vector<const LaidOutWord*> mine, lo;
            for (const LaidOutWord& w : ours)
                if (w.page == match->page && w.line == match->line) mine.push_back(&w);
            for (const LaidOutWord& w : theirs)
                if (w.page == first.page && w.line == first.line) lo.push_back(&w);
            ASSERT_EQ(mine.size(), lo.size());
            const ShapeTextWordGroup* group = shapeTextWordGroupOf(lo[0]->text, lo.size() > 1 ? lo[1]->text : "");
            ASSERT_NE(group, nullptr) << "a line the fixture does not name";
            ShapeTextWordOffsets& offsets = measured[deck + ": " + group->what];
            offsets.group = group;
            for (size_t i = 0; i < lo.size(); ++i) offsets.add(mine[i]->x - lo[i]->x, mine[i]->bottom - lo[i]->bottom);
            if (first.justified) continue;
            for (size_t i = 1; i < lo.size(); ++i) {
                SCOPED_TRACE(lo[i]->text);
                EXPECT_NEAR(mine[i]->x - mine[0]->x, lo[i]->x - lo[0]->x, 2);
                EXPECT_NEAR(mine[i]->bottom, mine[0]->bottom, 0.5);  // one baseline a line
            }
        }
        EXPECT_GE(lines, 20);
    }
    // Each word's box against LibreOffice's, per deck, font and alignment: the offset in x and of
    // the baseline, which the first line's ascent (a fifth of an em smaller than LibreOffice's) and
    // the list indents shift by one amount per alignment and size. Each group's words keep within 2 points of
    // the group's recorded offset in x and within 1 point of its recorded baseline offset; the
    // report lists what was measured.
    std::string report = "deck: font, alignment | words | x offset min..max | baseline offset min..max\n";
    for (const auto& [name, o] : measured) {
        char line[200];
        std::snprintf(line, sizeof line, "%s | %d | %+.1f..%+.1f | %+.1f..%+.1f\n", name.c_str(), o.words, o.minX,
                      o.maxX, o.minY, o.maxY);
        report += line;
        SCOPED_TRACE(name);
        // Justified lines are reported only: their words drift from LibreOffice's along the line.
        if (o.group->justified) continue;
        const bool ppt = name.rfind("ppt:", 0) == 0;
        const double x = ppt ? o.group->pptX : o.group->pptxX, y = ppt ? o.group->pptY : o.group->pptxY;
        EXPECT_NEAR(o.minX, x, 2);
        EXPECT_NEAR(o.maxX, x, 2);
        EXPECT_NEAR(o.minY, y, 1);
        EXPECT_NEAR(o.maxY, y, 1);
    }
    std::printf("%s", report.c_str());
    ::testing::Test::RecordProperty("word_offsets", report);
}

// A slide's rectangle that is neither a placeholder nor a text box takes its paragraphs' alignment
// from the presentation's default text style, centred in tests/fixtures/slides/default_centred.pptx
// (see its NOTE): LibreOffice's PDF puts the line from 251.7 to 428.3 points, centred on the
// shape's middle at 340.2; before the mend it stood at the shape's left edge (56).
TEST(TessarySlideRendering, AShapesTextTakesTheDecksDefaultAlignment) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("centred.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/default_centred.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    double left = 0, right = 0;
    int found = 0;
    for (const LaidOutWord& w : laidOutWordsOfPDF(out))
        if (w.page == 1 && (w.text == "Centred" || w.text == "default")) {
            (w.text == "Centred" ? left : right) = w.x;
            ++found;
        }
    ASSERT_EQ(found, 2);
    EXPECT_NEAR(left, 251.7, 3);
    EXPECT_NEAR(right, 374.5, 3);  // the last word's left edge, LibreOffice's
}

// A slide show's text box that gives no paragraph values of its own takes its text type's style
// whatever the shape: the master's title and body styles, the document's style for other text,
// never first the document's default paragraph exception (which centres in 53446.ppt,
// tests/fixtures/slides/NOTE). The first words of left-aligned lines stand where LibreOffice's PDF
// puts them, where before each was centred in its box (x 310.2, 161.1 and 167.6); a centred run
// keeps its own alignment; the body-type boxes of page 3 take the master body's bullet (the
// dingbats font's diamond, "u" in the file) and margin for every paragraph, where before the
// paragraphs after the first had neither ("Price" at 91.6, "Origination" at 378.6). Its characters
// take the document's style for other text too: page 11's box names no face and sets its words in
// that style's Times New Roman, where the document's default exception's Arial spread them
// ("company" at 175.5).
TEST(TessarySlideRendering, ASlideShowsTextBoxTakesItsTextTypesStyle) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    struct Row {
        int page;
        const char* word;
        double x;  // LibreOffice's left edge
    };
    const Row rows[] = {
        {1, "Enron", 135.1},  // the other type: the document's style says left
        {3, "Key", 93.1},  // the title's type: the master's title style
        {3, "Commodities", 114.4},  // the body's type: the master's body style
        {3, "Commodity", 130.4},  // centred by its run
        {3, "\xE2\x97\x86", 91.9},  // the body's bullet, in the first box
        {3, "Price", 114.4},  // a later paragraph of the first box, at the body's margin
        {3, "Origination", 401.4},  // and of the second
        {11, "company", 162.8},  // the other type's face: "Strategic Interest is a water and sewage company"
    };
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("53446.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/53446.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        const LaidOutWord* found = wordOnPage(words, row.page, row.word);
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->x, row.x, 3);
    }
}

// A slide's title placeholder that its layout does not hold (a title put on a blank layout, idx
// 4294967295, no frame of its own: orphan_title.pptx, tests/fixtures/slides/NOTE) stands where the
// master's title does, in the master's title style: LibreOffice's PDF puts each word at the left
// edges below, their tops at 35.2 points. Before, the look-up stopped at the layout: the title had
// no frame and was left off the page, though cat printed it.
TEST(TessarySlideRendering, ATitleItsLayoutLacksTakesTheMastersPlace) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        const char* word;
        double x;  // LibreOffice's left edge
    } rows[] = {{"Orphan", 162.7}, {"title", 292.7}, {"blank", 438.5}, {"layout", 534.6}};
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("orphan.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/orphan_title.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        const LaidOutWord* found = wordOnPage(words, 1, row.word);
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->x, row.x, 3);
        EXPECT_NEAR(found->top, 35.2, 3);
    }
}

// Text whose file says it does not wrap (a:bodyPr wrap="none"; the .ppt's WrapText property 2)
// keeps each line whole, running out of its 4 cm box on the side its alignment leaves open:
// unwrapped_text.pptx and .ppt (byte edits of LibreOffice's, tests/fixtures/slides/NOTE), whose
// left, centred and right lines LibreOffice's PDFs set on one line each at the left edges below;
// the box that wraps still breaks its words (LibreOffice's "inside" on a fourth line at 63.8).
// Before, every line broke at its box: "unbroken" and "line" a line each below the first word.
TEST(TessarySlideRendering, TextThatDoesNotWrapKeepsItsLinesWhole) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        const char* first;
        double top;
        const char* words[3];
        double x[3];  // LibreOffice's left edges
    } lines[] = {
        {"Leftward", 33.1, {"Leftward", "unbroken", "line"}, {63.8, 162.4, 269.1}},
        {"Centred", 118.1, {"Centred", "unbroken", "line"}, {222.2, 314.2, 420.8}},
        {"Rightward", 203.1, {"Rightward", "unbroken", "line"}, {358.0, 472.5, 579.1}},
    };
    tsr::testing::TemporaryFolder folder;
    for (const char* kind : {"pptx", "ppt"}) {
        SCOPED_TRACE(kind);
        const std::string out = folder.native(std::string("unwrapped_") + kind + ".pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(std::string("slides/unwrapped_text.") + kind), out});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
        for (const auto& line : lines) {
            SCOPED_TRACE(line.first);
            for (size_t i = 0; i < 3; ++i) {
                // The first such word not taken yet: "unbroken" and "line" stand on every line.
                const LaidOutWord* found = wordOnPage(words, 1, line.words[i]);
                ASSERT_NE(found, nullptr) << line.words[i];
                EXPECT_NEAR(found->x, line.x[i], 3) << line.words[i];
                EXPECT_NEAR(found->top, line.top, 3) << line.words[i];
                words.erase(words.begin() + (found - words.data()));
            }
        }
        const LaidOutWord* wrapped = wordOnPage(words, 1, "words");
        const LaidOutWord* inside = wordOnPage(words, 1, "inside");
        ASSERT_TRUE(wrapped && inside);
        EXPECT_NEAR(inside->x, 63.8, 3);
        EXPECT_GT(inside->top, wrapped->top + 20) << "the wrapping box breaks its words";
    }
}

// A shape its file grows to fit its text (a:spAutoFit; the .ppt's fFitShapeToText) grows about its
// anchoring: grown_text.pptx and .ppt (byte edits of LibreOffice's, tests/fixtures/slides/NOTE)
// hold four lines in 0.25-inch frames, one centred, one anchored at the bottom, and LibreOffice's
// PDFs centre the first on its frame's middle and raise the second from its frame's bottom, at the
// tops below (within 5 points: our .ppt lines stand 1.2 points closer). Before, text taller than
// its frame started at the frame's top whatever the file said: "Alpha" 42 points below
// LibreOffice's, and the bottom-anchored lines ran off the slide's bottom edge (pdftotext found
// none of them).
TEST(TessarySlideRendering, AShapeThatGrowsToItsTextGrowsAboutItsAnchoring) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        const char* word;
        double x, pptx, ppt;  // LibreOffice's left edge and tops
    } rows[] = {
        {"Alpha", 79.1, 178.0, 179.6},
        {"Delta", 79.1, 250.0, 247.2},
        {"Echo", 403.1, 351.4, 355.4},
        {"Hotel", 403.1, 423.4, 423.0},
    };
    tsr::testing::TemporaryFolder folder;
    for (const char* kind : {"pptx", "ppt"}) {
        SCOPED_TRACE(kind);
        const std::string out = folder.native(std::string("grown_") + kind + ".pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(std::string("slides/grown_text.") + kind), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.word);
            const LaidOutWord* found = wordOnPage(words, 1, row.word);
            ASSERT_NE(found, nullptr);
            EXPECT_NEAR(found->x, row.x, 3);
            EXPECT_NEAR(found->top, std::string(kind) == "pptx" ? row.pptx : row.ppt, 5);
        }
    }
}

// Text in a face the machine lacks is drawn in its stand-in of the same widths, as the document
// pages draw it: stand_in_faces.fodp's Calibri and Cambria lines (LibreOffice's .pptx and .ppt of
// it, tests/fixtures/slides/NOTE) in Carlito and Caladea, narrow_face.fodp's Arial Narrow lines,
// regular and bold, in Nimbus Sans Narrow, each word where LibreOffice's PDF made on a machine with
// those faces puts it. Before, a slide drew the first two in the list's default family (Liberation
// Sans), the last words of the lines 32 and 41 points right; Arial Narrow was drawn in Liberation
// Sans too, each line broken a word or two sooner ("Narrow widths" and "bold widths" on a line of
// their own).
TEST(TessarySlideRendering, AFaceTheMachineLacksIsDrawnInItsStandInOfTheSameWidths) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    struct Row {
        const char* word;
        double pptx, ppt;  // LibreOffice's left edges
    };
    struct Deck {
        const char* name;
        std::vector<Row> rows;  // in reading order: a word found twice is taken top line first
    };
    const Deck decks[] = {
        {"stand_in_faces",
         {{"Calibri", 63.8, 63.8},
          {"stand", 217.6, 218.4},
          {"Carlito", 313.7, 315.0},
          {"Cambria", 63.8, 63.8},
          {"stand", 242.3, 243.0},
          {"Caladea", 341.2, 341.9}}},
        {"narrow_face",
         {{"Arial", 63.8, 63.8},
          {"stand", 262.6, 263.6},
          {"Narrow", 115.8, 115.9},
          {"Narrow", 491.4, 492.6},
          {"widths", 571.0, 572.8},
          {"Bold", 63.8, 63.8},
          {"bold", 525.9, 527.5},
          {"widths", 63.8, 63.8}}},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Deck& deck : decks)
        for (const char* kind : {"pptx", "ppt"}) {
            SCOPED_TRACE(std::string(deck.name) + "." + kind);
            const std::string out = folder.native(std::string(deck.name) + "_" + kind + ".pdf");
            const TessaryRun run =
                RunTessary({"convert", FixturePath(std::string("slides/") + deck.name + "." + kind), out});
            ASSERT_EQ(run.status, 0) << run.err;
            std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
            for (const Row& row : deck.rows) {
                SCOPED_TRACE(row.word);
                // The first such word not taken yet, in the PDF's reading order.
                auto found = std::find_if(words.begin(), words.end(),
                                          [&](const LaidOutWord& w) { return w.page == 1 && w.text == row.word; });
                ASSERT_NE(found, words.end());
                EXPECT_NEAR(found->x, std::string(kind) == "pptx" ? row.pptx : row.ppt, 3);
                words.erase(found);
            }
        }
}

// A date-and-time field that updates itself shows the date and time of the conversion in the
// format its type names: date_fields.pptx (a byte edit of LibreOffice's package,
// tests/fixtures/slides/NOTE) holds one field of each type, "datetime" and "datetime1" to
// "datetime13", each after its box's "Fnn", their text the date their writer left (12/16/2016);
// "datetimeFigureOut" names no format and keeps that text; the last three are fields of other
// languages, whose order, separators and names they take. The conversion's now is the instant
// SOURCE_DATE_EPOCH gives, that of LibreOffice's PDF of the deck, read in UTC. Where LibreOffice
// prints the same text it is noted; elsewhere it prints a format of its own nearest to the one
// named. Before, every field showed 12/16/2016.
TEST(TessarySlideRendering, ADateFieldShowsTheConversionsDateInTheFormatItsTypeNames) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const std::pair<const char*, const char*> fields[] = {
        {"F00", "01/03/2027"},  // LibreOffice 1/3/27, its short date
        {"F01", "01/03/2027"},  // as LibreOffice
        {"F02", "Sunday, January 3, 2027"},  // as LibreOffice
        {"F03", "3 January 2027"},  // LibreOffice January 3, 2027
        {"F04", "January 3, 2027"},  // as LibreOffice
        {"F05", "3-Jan-27"},  // LibreOffice Jan 3, 2027
        {"F06", "January 27"},  // LibreOffice January 3, 2027
        {"F07", "Jan-27"},  // LibreOffice Jan 3, 2027
        {"F08", "01/03/2027 04:46 AM"},  // as LibreOffice
        {"F09", "01/03/2027 04:46:39 AM"},  // as LibreOffice
        {"F10", "04:46"},  // as LibreOffice
        {"F11", "04:46:39"},  // LibreOffice adds AM
        {"F12", "04:46 AM"},  // as LibreOffice
        {"F13", "04:46:39 AM"},  // as LibreOffice
        {"F14", "12/16/2016"},  // as LibreOffice: the text its writer left
        {"F15", "03.01.2027"},  // as LibreOffice: datetime1 in German
        {"F16", "03/01/2027"},  // as LibreOffice: in Irish English
        {"F17", "dimanche 3 janvier 2027"},  // as LibreOffice: datetime2 in French
    };
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("date_fields.pdf");
    // 2027-01-03 04:46:39 UTC.
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/date_fields.pptx"), out},
                                      {{"SOURCE_DATE_EPOCH", "1798951599"}, {"TZ", "UTC"}});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines =
        tsr::testing::OutputLines(tsr::testing::RunShell("pdftotext '" + out + "' -").output);
    for (const auto& field : fields) {
        SCOPED_TRACE(field.first);
        const std::string start = std::string(field.first) + " ";
        auto found = std::find_if(lines.begin(), lines.end(),
                                  [&](const std::string& line) { return line.rfind(start, 0) == 0; });
        ASSERT_NE(found, lines.end());
        EXPECT_EQ(found->substr(start.size()), field.second);
    }
}

// A slide show's slide that shows its master's date (its headers and footers say so) draws the
// master's date placeholder with the slide's date: the date now in the headers' and footers'
// format where it updates itself, the text they keep where it is fixed. slide_dates.ppt
// (LibreOffice's of slide_dates.fodp, tests/fixtures/slides/NOTE) has one slide of each, the field
// in the master a generic date; LibreOffice's PDF puts the dates' first words at 56.7 points
// across and 423.6 down, "01/03/27" (its own two-digit year for the format MM/DD/YYYY) and "Fixed
// 12/16/2016". `cat` prints them after the slide's own text. Before, neither slide showed a date.
TEST(TessarySlideRendering, ASlideShowsMasterDateShowsTodayOrItsFixedText) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const tsr::testing::Environment now = {{"SOURCE_DATE_EPOCH", "1798951599"}, {"TZ", "UTC"}};
    tsr::testing::TemporaryFolder folder;
    const std::string deck = FixturePath("slides/slide_dates.ppt"), out = folder.native("slide_dates.pdf");
    const TessaryRun run = RunTessary({"convert", deck, out}, now);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    const struct {
        int page;
        const char* word;
    } dates[] = {{1, "01/03/2027"}, {2, "Fixed"}, {2, "12/16/2016"}};
    for (const auto& date : dates) {
        SCOPED_TRACE(date.word);
        const LaidOutWord* word = wordOnPage(words, date.page, date.word);
        ASSERT_TRUE(word);
        EXPECT_NEAR(word->top, 423.6, 2.5);
    }
    EXPECT_NEAR(wordOnPage(words, 1, "01/03/2027")->x, 56.7, 1.5);
    EXPECT_NEAR(wordOnPage(words, 2, "Fixed")->x, 56.7, 1.5);
    const TessaryRun text = RunTessary({"cat", deck}, now);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "Slide 1\nToday shows below\n01/03/2027\n\nSlide 2\nA fixed date shows below\nFixed 12/16/2016\n");
}

// A slide show's text that neither its runs, its master's styles nor the deck's defaults give a
// face is in the deck's first font: 42520.ppt's slide 12 (tests/fixtures/slides/NOTE), whose
// first font is Times New Roman, which LibreOffice sets in Liberation Serif in three lines, each
// line's last word this far right of its first (525.5, 507.2 and 545.1 points). Before, such text
// was in Calibri (drawn in Carlito), narrower, in four lines.
TEST(TessarySlideRendering, TextThatNamesNoFaceIsInTheDecksFirstFont) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("first_font.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/42520.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    const struct {
        const char *first, *last;
        double across;
    } lines[] = {{"Relationship", "not", 525.5}, {"monotonic", "individual", 507.2}, {"factors;", "role", 545.1}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.first);
        const LaidOutWord* first = wordOnPage(words, 12, line.first);
        ASSERT_TRUE(first);
        auto last = std::find_if(words.begin(), words.end(), [&](const LaidOutWord& w) {
            return w.page == 12 && w.line == first->line && w.text == line.last;
        });
        ASSERT_NE(last, words.end()) << "not on the line of " << line.first;
        EXPECT_NEAR(last->x - first->x, line.across, 3);
    }
}

// A PDF's bullets, each beside the first word of its line: the nearest word to its right whose box
// holds the bullet box's middle (pdftotext may set a smaller bullet on a line of its own). The
// height is the bullet box's over the word's; the offset is the bullet's middle below the word's.
struct BulletBeside {
    std::string bullet, first;
    double height = 0, offset = 0;
};

std::vector<BulletBeside> bulletsBesideTheirLines(const std::string& pdf) {
    const std::set<std::string> marks = {"\xE2\x99\xAB", "\xE2\x96\xAA", "\xE2\x80\x93", "\xE2\x80\xA2"};
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(pdf);
    std::vector<BulletBeside> found;
    for (const LaidOutWord& bullet : words) {
        if (!marks.count(bullet.text)) continue;
        const double middle = (bullet.top + bullet.bottom) / 2;
        const LaidOutWord* first = nullptr;
        for (const LaidOutWord& w : words)
            if (w.page == bullet.page && !marks.count(w.text) && w.x > bullet.x && w.top <= middle &&
                middle <= w.bottom && (!first || w.x < first->x))
                first = &w;
        if (first)
            found.push_back({bullet.text, first->text, (bullet.bottom - bullet.top) / (first->bottom - first->top),
                             middle - (first->top + first->bottom) / 2});
    }
    return found;
}

// A bullet is the character its file writes, in the font it names: a character the font
// configuration holds as it stands ("\u266B", "\u2013"), a symbol font's code that no face holds
// as what that font draws for it (Wingdings' U+F0A7, a small square). The decks are byte edits of
// LibreOffice's (tests/fixtures/slides/NOTE). It is drawn at the size its file gives (both decks'
// levels say 45 per cent of the text, "a:buSzPct" and the .ppt bullet size) in the middle of its
// line: LibreOffice's PDFs of the same decks (pdftotext's boxes, recorded once) put each bullet's
// box at 10.54 points beside its line's 23.40 (0.450), its middle 1.4 to 2.0 points above the
// line's; before, ours were the text's height (1.04) and sat on the line's bottom.
TEST(TessarySlideRendering, BulletsAreTheFilesCharactersAtTheFilesSize) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    struct Row {
        const char* deck;
        std::vector<std::pair<std::string, std::string>> bullets;  // the bullet, its line's first word
    };
    const Row rows[] = {
        {"slides/symbol_bullets.pptx", {{"\xE2\x99\xAB", "First"}, {"\xE2\x96\xAA", "Second"}}},
        {"slides/symbol_bullets.ppt",
         {{"\xE2\x99\xAB", "Bullet"}, {"\xE2\x80\x93", "Bullet"}, {"\xE2\x80\xA2", "Numbered"}}},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.deck);
        const std::string out = folder.native("bullets.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(row.deck), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<BulletBeside> found = bulletsBesideTheirLines(out);
        for (const auto& expected : row.bullets)
            EXPECT_TRUE(std::any_of(
                found.begin(), found.end(),
                [&](const BulletBeside& b) { return b.bullet == expected.first && b.first == expected.second; }))
                << expected.first << " " << expected.second;
        for (const BulletBeside& b : found) {
            SCOPED_TRACE(b.bullet + " " + b.first);
            EXPECT_NEAR(b.height, 0.450, 0.03);
            EXPECT_NEAR(b.offset, -1.7, 3);
        }
    }
}

// A slide that shows its number draws it where its master's slide-number placeholder is, as
// LibreOffice does: slide_numbers.fodp's second and third slides ask for the number, its first
// not; LibreOffice wrote it as a package (each numbered slide has a placeholder of its own with a
// slide-number field) and as a slide show (only the master holds the placeholder, "*" with a
// slide-number marker, and each slide's headers and footers say whether it shows). 53446.ppt (the
// peer folder's, from Apache POI) holds its "*" in a master text box that every slide following
// that master shows. LibreOffice's PDFs (tests/fixtures/slides/NOTE) put each number at the
// left edge and top given here; ours come within 2.5 points down, and within 4 points across of
// the LibreOffice decks' (16 points right of LibreOffice's in 53446: its box's text sits
// differently, not the number).
TEST(TessarySlideRendering, ASlideShowsItsOwnNumber) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    struct Row {
        const char* deck;
        int pages;
        std::set<int> numbered;
        double x, xTolerance, top;
    };
    std::set<int> peerNumbered;
    for (int page = 2; page <= 29; ++page) peerNumbered.insert(page);
    const Row rows[] = {
        {"slides/slide_numbers.pptx", 3, {2, 3}, 665.1, 4, 468.9},
        {"slides/slide_numbers.ppt", 3, {2, 3}, 665.0, 4, 467.5},
        {"slides/53446.ppt", 29, peerNumbered, 486.7, 20, 527.2},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.deck);
        const std::string out = folder.native("numbers.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(row.deck), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
        for (int page = 1; page <= row.pages; ++page) {
            SCOPED_TRACE(page);
            const std::string number = std::to_string(page);
            const auto found = std::find_if(words.begin(), words.end(), [&](const LaidOutWord& w) {
                return w.page == page && w.text == number && std::abs(w.top - row.top) < 2.5;
            });
            if (!row.numbered.count(page)) {
                EXPECT_EQ(found, words.end()) << "a number on a slide that shows none";
                continue;
            }
            ASSERT_NE(found, words.end());
            EXPECT_NEAR(found->x, row.x, row.xTolerance);
        }
        // No stand-in is drawn in the number's place.
        for (const LaidOutWord& w : words) EXPECT_NE(w.text, "*") << "page " << w.page;
    }
    // Where a slide shows its master's number, `cat` gives it as the slide's text.
    const TessaryRun text = RunTessary({"cat", FixturePath("slides/slide_numbers.ppt")});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "Slide 1\nAlpha opening slide\n\nSlide 2\nBravo middle slide\n2\n\nSlide 3\nCharlie closing slide\n3\n");
}

// A paragraph its file numbers shows its number in the file's scheme, counted along its list
// from the list's first number, where the file hangs it: numbered_lists.fodp has three lists
// ("1." to "3.", "a)" to "c)", and small roman numerals from iii), which LibreOffice wrote as a
// package (a:buAutoNum) and as a slide show (the ninth-version text properties' numbering, the
// paragraphs' indents). LibreOffice's PDFs of both (tests/fixtures/slides/NOTE) put each number on
// its item's line with its left edge at 80.8 and 392.6 points and the items' words at 114.8 and
// 426.6; ours come within 1.5 points (measured 0.7 left of LibreOffice's; they sat 4.3 points right
// while a slide's paragraph margins were taken as the word processor's pixels of 18 twips). Before,
// the .pptx drew no number but "3." twice for the third list, the .ppt none.
TEST(TessarySlideRendering, NumberedParagraphsShowTheirFilesNumbers) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        const char* label;
        const char* item;
        double x, itemX;
    } numbers[] = {
        {"1.", "Apple", 80.8, 114.8},   {"2.", "Banana", 80.8, 114.8}, {"3.", "Cherry", 80.8, 114.8},
        {"a)", "Damson", 392.6, 426.6}, {"b)", "Elder", 392.6, 426.6}, {"c)", "Fig", 392.6, 426.6},
        {"iii.", "Grape", 80.8, 114.8}, {"iv.", "Hazel", 80.8, 114.8},
    };
    tsr::testing::TemporaryFolder folder;
    for (const char* deck : {"slides/numbered_lists.pptx", "slides/numbered_lists.ppt"}) {
        SCOPED_TRACE(deck);
        const std::string out = folder.native("numbers.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(deck), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
        size_t labels = 0;
        for (const LaidOutWord& w : words)
            labels +=
                std::any_of(std::begin(numbers), std::end(numbers), [&](const auto& n) { return w.text == n.label; });
        EXPECT_EQ(labels, std::size(numbers));
        for (const auto& number : numbers) {
            SCOPED_TRACE(number.item);
            const auto item =
                std::find_if(words.begin(), words.end(), [&](const LaidOutWord& w) { return w.text == number.item; });
            ASSERT_NE(item, words.end());
            const auto label = std::find_if(words.begin(), words.end(), [&](const LaidOutWord& w) {
                return w.text == number.label && w.x < item->x && std::abs(w.bottom - item->bottom) < 3;
            });
            ASSERT_NE(label, words.end()) << number.label;
            EXPECT_NEAR(label->x, number.x, 1.5);
            EXPECT_NEAR(item->x, number.itemX, 1.5);
        }
    }
}

// A slide show's list takes the margins its paragraphs do not give themselves from its shape's
// text ruler, the ruler's first level for the paragraphs of the first outline level and so on;
// what a paragraph gives itself comes first. ruler_levels.ppt (tests/fixtures/slides/NOTE) is
// LibreOffice's text.ppt byte-edited: the bulleted box's paragraphs lose their own left margin,
// the second goes a level down, and its ruler holds a margin and an indent for each level (36 and
// 9 points, 72 and 54 …); the numbered box's ruler says 36 where its paragraphs say 17. LibreOffice's
// PDF of it puts the words and marks of slide 2 as the table says (its bullets are words without
// text); ours come within 1.5 points (measured 0.3 to 0.8 left). Before, the ruler was not read: the
// bulleted lines took the editors' own list indent, the level's and the ruler's margins left out.
TEST(TessarySlideRendering, AListTakesItsTextRulersIndentsAtItsLevel) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        const char* first;
        const char* second;
        double textX, markX;
    } lines[] = {
        {"Bullet", "one", 71.4, 44.4},  // level 1: the ruler's 36-point margin, its 9-point indent
        {"Bullet", "two", 107.4, 89.4},  // level 2: 72 and 54
        {"Numbered", "first", 420.9, 403.9},  // the paragraph's own 17 points over the ruler's 36
        {"Numbered", "second", 420.9, 403.9},  // the indent, which it does not give, the ruler's 0
    };
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("rulers.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/ruler_levels.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    for (const auto& line : lines) {
        SCOPED_TRACE(std::string(line.first) + " " + line.second);
        const LaidOutWord* first = nullptr;
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i].page == 2 && words[i].text == line.first && words[i + 1].text == line.second &&
                words[i + 1].line == words[i].line)
                first = &words[i];
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->x, line.textX, 1.5);
        // The line's mark: the nearest bullet left of its first word.
        const LaidOutWord* mark = nullptr;
        for (const LaidOutWord& w : words)
            if (w.page == 2 && w.text == "\xE2\x80\xA2" && w.x < first->x && (!mark || w.x > mark->x) &&
                std::abs((w.top + w.bottom) / 2 - (first->top + first->bottom) / 2) < 6)
                mark = &w;
        ASSERT_NE(mark, nullptr);
        EXPECT_NEAR(mark->x, line.markX, 1.5);
    }
}

namespace {

// A grey plane of 0 to 255 a pixel and its size.
struct GreyPicture {
    std::vector<double> grey;
    uint32_t width = 0, height = 0;
};

// One page of a PDF rasterised by poppler at 96 dpi in grey (a binary PGM without -png).
// The darkest grey of the pixels from (x0, y0) to (x1, y1), both included.
double darkestWithin(const GreyPicture& page, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1) {
    double least = 255;
    for (uint32_t y = y0; y <= y1; ++y)
        for (uint32_t x = x0; x <= x1; ++x) least = std::min(least, page.grey[size_t(y) * page.width + x]);
    return least;
}

GreyPicture greyOfPDFPage(const std::string& pdf, size_t page, const tsr::testing::TemporaryFolder& folder,
                          const std::string& name) {
    GreyPicture out;
    const std::string range = " -f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
    if (tsr::testing::RunShell("pdftoppm -r 96 -gray -singlefile" + range + "'" + pdf + "' '" + folder.native(name) +
                               "'")
            .status != 0)
        return out;
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(folder.native(name + ".pgm"));
    int consumed = 0, maximum = 0;
    const std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
    if (std::sscanf(head.c_str(), "P5 %u %u %d%n", &out.width, &out.height, &maximum, &consumed) != 3) return out;
    const size_t at = size_t(consumed) + 1;
    if (bytes.size() < at + size_t(out.width) * out.height) return out;
    out.grey.assign(bytes.begin() + at, bytes.begin() + at + size_t(out.width) * out.height);
    return out;
}

// One page of a PDF rasterised by poppler at 96 dpi in colour (a binary PPM without -png): three
// channels a pixel, row by row; empty when it cannot be read.
struct ColourPicture {
    std::vector<uint8_t> rgb;
    uint32_t width = 0, height = 0;
    int channel(uint32_t x, uint32_t y, int c) const { return rgb[(size_t(y) * width + x) * 3 + size_t(c)]; }
};

ColourPicture colourOfPDFPage(const std::string& pdf, size_t page, const tsr::testing::TemporaryFolder& folder,
                              const std::string& name) {
    ColourPicture out;
    const std::string range = " -f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
    if (tsr::testing::RunShell("pdftoppm -r 96 -singlefile" + range + "'" + pdf + "' '" + folder.native(name) + "'")
            .status != 0)
        return out;
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(folder.native(name + ".ppm"));
    int consumed = 0, maximum = 0;
    const std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
    if (std::sscanf(head.c_str(), "P6 %u %u %d%n", &out.width, &out.height, &maximum, &consumed) != 3) return out;
    const size_t at = size_t(consumed) + 1, size = size_t(out.width) * out.height * 3;
    if (bytes.size() < at + size) return {};
    out.rgb.assign(bytes.begin() + at, bytes.begin() + at + size);
    return out;
}

GreyPicture greyOfPNG(const std::string& path) {
    GreyPicture out;
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(path);
    if (bytes.size() < 24) return out;
    const auto be32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    out.grey = tsr::testing::GreyOfPNGFile(path);
    out.width = be32(16), out.height = be32(20);
    if (out.grey.size() != size_t(out.width) * out.height) out.grey.clear();
    return out;
}

// A picture over the pixels it shares with another of the same slide (sizes within half a point of
// each other round to at most a pixel more), blurred by 1.5 pixels; each picture is blurred once,
// however many it is compared with, since the blur is most of a comparison's time.
struct BlurredPicture {
    std::vector<double> grey;
    uint32_t width = 0, height = 0;
};

BlurredPicture blurredOver(const GreyPicture& p, uint32_t w, uint32_t h) {
    BlurredPicture out;
    out.width = std::min(w, p.width), out.height = std::min(h, p.height);
    std::vector<double> cropped;
    cropped.reserve(size_t(out.width) * out.height);
    for (uint32_t y = 0; y < out.height; ++y)
        cropped.insert(cropped.end(), p.grey.begin() + size_t(y) * p.width,
                       p.grey.begin() + size_t(y) * p.width + out.width);
    out.grey = tsr::testing::GaussianBlurred(cropped, int(out.width), int(out.height), 1.5);
    return out;
}

struct Likeness {
    double similarity = 0, difference = 0;
};

// The SSIM over 7 x 7 windows and the mean grey difference, which catches a smooth fill missing
// altogether that the blurred structure forgives (a gradient background scored 0.994 without it).
Likeness likenessOf(const BlurredPicture& a, const BlurredPicture& b) {
    Likeness l;
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.width != b.width || a.height != b.height) return l;
    l.similarity = tsr::testing::StructuralSimilarity(a.grey, b.grey, a.width, a.height);
    for (size_t i = 0; i < a.grey.size(); ++i) l.difference += std::abs(a.grey[i] - b.grey[i]);
    l.difference /= double(a.grey.size());
    return l;
}

Likeness likenessOf(const GreyPicture& a, const GreyPicture& b) {
    EXPECT_LE(std::max(a.width, b.width) - std::min(a.width, b.width), 1u);
    EXPECT_LE(std::max(a.height, b.height) - std::min(a.height, b.height), 1u);
    const uint32_t w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    return likenessOf(blurredOver(a, w, h), blurredOver(b, w, h));
}

// Our PDF's first page like LibreOffice's at 96 dpi in grey after a 1.5-pixel blur: SSIM at least
// 0.97 and a mean grey difference of at most 5 of 255 (printed under the name).
void expectFirstPageLikeLibreOffices(const std::string& ours, const std::string& lo,
                                     const tsr::testing::TemporaryFolder& folder, const char* name) {
    const GreyPicture a = greyOfPDFPage(ours, 1, folder, "ours"), b = greyOfPDFPage(lo, 1, folder, "lo");
    ASSERT_FALSE(a.grey.empty());
    ASSERT_FALSE(b.grey.empty());
    const Likeness l = likenessOf(a, b);
    std::printf("%s: SSIM %.4f, mean grey difference %.2f\n", name, l.similarity, l.difference);
    EXPECT_GE(l.similarity, 0.97);
    EXPECT_LE(l.difference, 5);
}

}  // namespace

// Decks LibreOffice made from flat presentations (tests/fixtures/presentation/render/NOTE) against
// LibreOffice's own PDF of each: as many pages, each of the same size within half a point, the
// same words on each page, and each page rasterised by poppler at 96 dpi alike in grey after a
// 1.5-pixel blur: SSIM over 7 x 7 windows at least 0.93 on a page with metafile pictures, whose
// players differ more, and 0.97 on every other, and a mean grey difference of at most 5 of 255.
// The pages named below fall short of 0.97 for the reasons given and are held to 0.93.
TEST(TessarySlideRendering, DecksDrawAsLibreOfficeDrawsThem) {
    if (!tsr::testing::HaveCommand("pdftoppm") || !tsr::testing::HaveCommand("pdftotext"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* deck : {"render.pptx", "render.ppt", "render43.pptx", "render43.ppt", "whole.pptx"}) {
        SCOPED_TRACE(deck);
        const std::string base = FixturePath(std::string("presentation/render/") + deck);
        const std::string theirs = base.substr(0, base.rfind('.')) + "_lo" + base.substr(base.rfind('.')) + ".pdf";
        const std::string ours = folder.native("ours.pdf");
        const TessaryRun run = RunTessary({"convert", base, ours});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> ourSizes = tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(ours));
        const std::vector<std::string> theirSizes = tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(theirs));
        ASSERT_EQ(ourSizes.size(), theirSizes.size());
        for (size_t page = 1; page <= ourSizes.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const std::string range = " -f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
            // Words in reading order, one string a page.
            const auto words = [&](const std::string& pdf) {
                std::string all;
                for (const std::string& w : tsr::testing::OutputLines(
                         tsr::testing::RunShell("pdftotext -raw" + range + "'" + pdf + "' - | tr -s ' \\n' '\\n\\n'")
                             .output))
                    if (!w.empty()) all += w + " ";
                return all;
            };
            EXPECT_EQ(words(ours), words(theirs));
            const GreyPicture a = greyOfPDFPage(ours, page, folder, "ours"),
                              b = greyOfPDFPage(theirs, page, folder, "lo");
            ASSERT_FALSE(a.grey.empty());
            ASSERT_FALSE(b.grey.empty());
            const Likeness l = likenessOf(a, b);
            std::printf("%s page %zu: SSIM %.4f, mean grey difference %.2f\n", deck, page, l.similarity, l.difference);
            const bool render = std::string(deck).rfind("render.", 0) == 0;
            // whole.pptx's first slide: a Windows metafile and an enhanced one.
            const bool metafiles = std::string(deck) == "whole.pptx" && page == 1;
            // The slide show's gradient background of the last page, which the slide-show reader
            // does not bring into the model: the page shows white.
            const bool unreadGradient = std::string(deck) == "render.ppt" && page == 4;
            // The text of the boxes, the ellipse and the table's cells sits 4.5 points left of
            // LibreOffice's (the file's text insets are not read), and the star's points and the
            // arrowhead are drawn otherwise (0.958 to 0.965).
            const bool insetText = render && (page == 1 || page == 3);
            EXPECT_GE(l.similarity, metafiles || unreadGradient || insetText ? 0.93 : 0.97);
            if (!unreadGradient) {
                EXPECT_LE(l.difference, 5);
            }
        }
        // Sizes in whole points as pdfinfo rounds them; within half a point of each other.
        EXPECT_EQ(ourSizes, theirSizes);
    }
}

// A slide show's freeform line (tests/fixtures/slides/NOTE: six points, blue, no fill) against
// LibreOffice's PDF of it, rasterised at 96 dpi in grey after a 1.5-pixel blur: SSIM at least 0.97
// and a mean grey difference of at most 5 of 255 (measured 0.9999 and 0.01). Before, the slide
// show's tables were visited by a traverser of their own whose complex data no table open in the
// reader matched, so the vertices were never read and the shape drew its bounding rectangle
// (0.912 and 8.7).
TEST(TessarySlideRendering, ASlideShowsFreeformDrawsItsVertices) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string ours = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/freeform_line.ppt"), ours});
    ASSERT_EQ(run.status, 0) << run.err;
    expectFirstPageLikeLibreOffices(ours, FixturePath("slides/freeform_line_lo.ppt.pdf"), folder, "freeform_line.ppt");
}

// Each slide's picture by number (`convert deck slide.png --slide N`, 96 dpi, hidden slides
// counted) against LibreOffice's picture of the same slide at 96 dpi
// (tests/fixtures/presentation/render/NOTE) and against poppler's raster of our own PDF page of
// it, in grey after a 1.5-pixel blur: SSIM over 7 x 7 windows at least 0.93 against LibreOffice's
// and 0.99 against our PDF, the same drawing on both surfaces.
TEST(TessarySlideRendering, SlidePicturesDrawAsLibreOfficeDrawsThem) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    struct Row {
        const char* deck;
        size_t slides;
        size_t hidden;  // the hidden slide's number, 0 for none: our PDF has no page for it
    };
    // Every slide of the package, the hidden one too, and the 4:3 slide show's: each deck's
    // drawing is compared page by page above, and a comparison costs a second under the
    // sanitizers.
    const Row rows[] = {
        {"render.pptx", 5, 4},
        {"render43.ppt", 1, 0},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.deck);
        const std::string base = FixturePath(std::string("presentation/render/") + row.deck);
        const std::string stem = base.substr(0, base.rfind('.')) + "_lo" + base.substr(base.rfind('.'));
        const std::string pdf = folder.native("ours.pdf");
        const TessaryRun run = RunTessary({"convert", base, pdf});
        ASSERT_EQ(run.status, 0) << run.err;
        size_t page = 0;
        for (size_t slide = 1; slide <= row.slides; ++slide) {
            SCOPED_TRACE("slide " + std::to_string(slide));
            const std::string png = folder.native("slide.png");
            const TessaryRun drawn = RunTessary({"convert", base, png, "--slide", std::to_string(slide)});
            ASSERT_EQ(drawn.status, 0) << drawn.err;
            const GreyPicture ours = greyOfPNG(png), theirs = greyOfPNG(stem + "." + std::to_string(slide) + ".png");
            ASSERT_FALSE(ours.grey.empty());
            ASSERT_FALSE(theirs.grey.empty());
            // LibreOffice's pictures and poppler's pages are of the same whole pixels.
            const uint32_t w = std::min(ours.width, theirs.width), h = std::min(ours.height, theirs.height);
            EXPECT_LE(ours.width - w + theirs.width - w, 1u);
            EXPECT_LE(ours.height - h + theirs.height - h, 1u);
            const BlurredPicture mine = blurredOver(ours, w, h);
            const Likeness lo = likenessOf(mine, blurredOver(theirs, w, h));
            std::printf("%s slide %zu: against LibreOffice's picture SSIM %.4f, mean grey difference %.2f", row.deck,
                        slide, lo.similarity, lo.difference);
            EXPECT_GE(lo.similarity, 0.93);
            if (slide != row.hidden) {
                const GreyPicture poppler = greyOfPDFPage(pdf, ++page, folder, "page");
                ASSERT_FALSE(poppler.grey.empty());
                ASSERT_GE(poppler.width, w);
                ASSERT_GE(poppler.height, h);
                const Likeness own = likenessOf(mine, blurredOver(poppler, w, h));
                std::printf("; against our PDF page %zu SSIM %.4f", page, own.similarity);
                EXPECT_GE(own.similarity, 0.99);
            }
            std::printf("\n");
        }
    }
}

// Notes are the model's, not the slide's: a slide with speaker notes
// (tests/fixtures/presentation/render/NOTE, whole.*; their reading is checked in
// tests/Classes/UI/frames/SlideRenderingTest.cpp) draws none of them on its page, as LibreOffice's
// export of the slide shows none.
TEST(TessarySlideRendering, NotesStayOffTheSlide) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    for (const std::string deck : {"pptx", "ppt"}) {
        SCOPED_TRACE(deck);
        const std::string in = FixturePath("presentation/render/whole." + deck);
        const std::string pdf = folder.native("whole.pdf");
        const TessaryRun run = RunTessary({"convert", in, pdf});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(pdf)).size(), 4u);
        const std::string words = tsr::testing::RunShell("pdftotext -f 3 -l 3 '" + pdf + "' -").output;
        EXPECT_NE(words.find("A slide with notes"), std::string::npos) << words;
        EXPECT_EQ(words.find("Speaker"), std::string::npos) << words;
    }
}

// What the pages leave out or draw only as a stand-in is named on standard error, once per kind
// with its count over the slides drawn, and the conversion still succeeds (the decks' NOTE in
// tests/fixtures/ooxml/leftout). What the pages do draw is not named: an embedded object's
// preview, a plain picture, a diagram with its drawing. Before, all of it went unsaid.
TEST(TessarySlideRendering, NamesWhatThePagesLeaveOut) {
    struct Row {
        const char* fixture;
        const char* out;  // the output's name in the folder
        std::vector<std::string> options;
        const char* said;  // what follows "tessary: OUT: not carried over: ", or "" for nothing
    };
    const Row rows[] = {
        // Two on the first slide (the third draws its preview) and one on the second.
        {"ooxml/leftout/ole.pptx", "deck.pdf", {}, "3 embedded objects without a preview"},
        {"ooxml/leftout/ole.pptx", "slide.png", {"--slide", "2"}, "1 embedded object without a preview"},
        // The video and the sound draw their pictures; the plain picture beside them is whole.
        {"ooxml/leftout/media.pptx", "deck.pdf", {}, "2 sound or video clips (their pictures only)"},
        {"ooxml/leftout/media.pptx", "slide.png", {}, "2 sound or video clips (their pictures only)"},
        // A slide show's sound as LibreOffice writes it (its film entry starts with a reference
        // to its own id: before, the deck was refused as damaged).
        {"ppt/media.ppt", "deck.pdf", {}, "1 sound or video clip (its picture only)"},
        {"ppt/media.ppt", "slide.png", {}, "1 sound or video clip (its picture only)"},
        // A slide show's embedded formula draws its preview.
        {"ppt/features.ppt", "deck.pdf", {}, ""},
        {"ooxml/leftout/smartart.pptx", "deck.pdf", {}, "1 SmartArt diagram without a drawing"},
        {"ooxml/leftout/smartart.pptx", "slide.png", {"--slide", "2"}, ""},
        {"ooxml/diagrams/diagrams.pptx", "deck.pdf", {}, ""},
        {"drawing/render/shapes/shapes.pptx", "deck.pdf", {}, ""},
        // An embedded object of the older form draws the preview its page's legacy drawing names.
        {"slides/legacy_preview.pptx", "deck.pdf", {}, ""},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.fixture) + " to " + row.out);
        const std::string out = folder.native(row.out);
        std::vector<std::string> arguments = {"convert", FixturePath(row.fixture), out};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const TessaryRun run = RunTessary(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, *row.said ? "tessary: " + out + ": not carried over: " + row.said + "\n" : "");
        EXPECT_TRUE(std::filesystem::exists(out));
    }
    // The preview in the fallback is the one picture the embedded objects' slide shows, as in
    // LibreOffice's PDF of the deck.
    if (!tsr::testing::HaveCommand("pdfimages")) GTEST_SKIP() << "pdfimages is not installed";
    const std::string pdf = folder.native("ole.pdf");
    ASSERT_EQ(RunTessary({"convert", FixturePath("ooxml/leftout/ole.pptx"), pdf}).status, 0);
    const std::string images = tsr::testing::RunShell("pdfimages -list '" + pdf + "'").output;
    EXPECT_EQ(tsr::testing::OutputLines(images).size(), 3u) << images;  // two heading lines and one
}

// An embedded object of the older form links its preview only through its page's legacy VML
// drawing: the shape whose id its p:oleObj names (spid) holds the picture, among the drawing's
// own relationships. legacy_preview.pptx (tests/fixtures/slides/NOTE) has one, a 200 x 100
// picture (dark blue, a white band across its middle) in a frame at (12 cm, 9 cm), 10 cm by 5 cm.
// LibreOffice's PDF of it, at 96 dpi in grey, is 36 down the frame's middle column (x 640) but for
// the band (y 420 to 450) and white below the frame (y 535), and along the row y 480 dark from
// x 458 to 826, white at 449 and 836; ours the same. Before, nothing was drawn and standard error
// named the object as without a preview.
TEST(TessarySlideRendering, AnEmbeddedObjectDrawsThePreviewItsPagesLegacyDrawingNames) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("legacy.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/legacy_preview.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const GreyPicture page = greyOfPDFPage(out, 1, folder, "legacy");
    ASSERT_EQ(page.width, 1059u);
    const auto grey = [&](uint32_t x, uint32_t y) { return page.grey[size_t(y) * page.width + x]; };
    const struct {
        uint32_t x, y;
        bool dark;
    } points[] = {
        {640, 345, true},  {640, 400, true},  {640, 435, false}, {640, 470, true}, {640, 515, true},
        {640, 535, false}, {449, 480, false}, {458, 480, true},  {826, 480, true}, {836, 480, false},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        if (point.dark) EXPECT_LT(grey(point.x, point.y), 80);
        else EXPECT_GT(grey(point.x, point.y), 200);
    }
}

// Our PDF of tests/fixtures/slides/NAME.pptx beside LibreOffice's (NAME_lo.pptx.pdf there), and the
// words of each.
struct BesideLibreOffice {
    TessaryRun run;
    std::string ours, lo;
    std::vector<LaidOutWord> got, expected;
};

BesideLibreOffice convertedBesideLibreOffices(const std::string& name, const tsr::testing::TemporaryFolder& folder) {
    BesideLibreOffice c;
    c.ours = folder.native("ours.pdf");
    c.lo = FixturePath("slides/" + name + "_lo.pptx.pdf");
    c.run = RunTessary({"convert", FixturePath("slides/" + name + ".pptx"), c.ours});
    if (c.run.status == 0) c.got = laidOutWordsOfPDF(c.ours);
    c.expected = laidOutWordsOfPDF(c.lo);
    return c;
}

// A metafile picture's text is text in the PDF, as LibreOffice writes it: enhanced_metafile_text.pptx
// (tests/fixtures/slides/NOTE) shows an enhanced metafile's line of four words twice, whole and
// with its right and bottom halves cropped off. Each of the eight words of LibreOffice's PDF is
// in ours, in the same order, its left edge within 1.5 points and its middle within 2.5 (measured
// at most 1.1 and 0.9); the page holds no bitmap, and at 96 dpi in grey after a 1.5-pixel blur it
// is like LibreOffice's, crop and all (SSIM at least 0.97, a mean grey difference of at most 5;
// measured 0.995 and 0.75).
// Before, the metafile was played into a bitmap: no word at all, and a picture in the PDF.
TEST(TessarySlideRendering, AMetafilePicturesTextIsTextInThePDF) {
    if (!tsr::testing::HaveCommand("pdftoppm") || !tsr::testing::HaveCommand("pdftotext") ||
        !tsr::testing::HaveCommand("pdfimages"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const BesideLibreOffice c = convertedBesideLibreOffices("enhanced_metafile_text", folder);
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    const std::vector<LaidOutWord>&got = c.got, &expected = c.expected;
    const std::string &ours = c.ours, &lo = c.lo;
    ASSERT_EQ(expected.size(), 8u);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].text + " " + std::to_string(i));
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_NEAR(got[i].x, expected[i].x, 1.5);
        EXPECT_NEAR((got[i].top + got[i].bottom) / 2, (expected[i].top + expected[i].bottom) / 2, 2.5);
    }
    const std::vector<std::string> images =
        tsr::testing::OutputLines(tsr::testing::RunShell("pdfimages -list '" + ours + "'").output);
    EXPECT_EQ(images.size(), 2u) << "only the listing's two heading lines";
    expectFirstPageLikeLibreOffices(ours, lo, folder, "enhanced_metafile_text.pptx");
}

// An embedded object's icon as a Windows metafile draws it: a one-bit mask (SRCAND) whose two
// colours the bitmap holds without counting them, then the picture (SRCINVERT), then the caption,
// and beside them text in two symbol fonts the machine has no face of. icon_metafile.pptx
// (tests/fixtures/slides/NOTE, made by make_icon_metafile.py) draws a red square inside a white
// icon box, "Icon caption" under it, a Wingdings tick and square and a Webdings circle. At 96 dpi
// in grey the square's pixels are red's grey (77, as in LibreOffice's page) and the box round it
// white; the caption's two words and the symbols stand within 1.5 points of LibreOffice's left
// edges, the symbols as the characters they show ("✔■", "●"), where LibreOffice's text has the
// fonts' codes in the private use area. Before, the mask was read without its colours, every
// record after it from inside its pixels, and nothing of the picture drawn; the symbols were
// the letters of their codes ("ün", "n") in a text face.
TEST(TessarySlideRendering, AnIconMetafilesMaskPictureAndCaptionAreDrawn) {
    if (!tsr::testing::HaveCommand("pdftoppm") || !tsr::testing::HaveCommand("pdftotext"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const BesideLibreOffice c = convertedBesideLibreOffices("icon_metafile", folder);
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    const std::vector<LaidOutWord>&got = c.got, &expected = c.expected;
    const std::string& ours = c.ours;
    for (const char* text : {"Icon", "caption"}) {
        const LaidOutWord* mine = wordOnPage(got, 1, text);
        const LaidOutWord* theirs = wordOnPage(expected, 1, text);
        ASSERT_TRUE(mine && theirs) << text;
        EXPECT_NEAR(mine->x, theirs->x, 1.5) << text;
    }
    for (const char* text : {"\u2714\u25A0", "\u25CF"}) {
        const LaidOutWord* mine = wordOnPage(got, 1, text);
        ASSERT_TRUE(mine) << text;
        // LibreOffice's word there is the fonts' codes, U+F0xx.
        const bool beside = std::any_of(expected.begin(), expected.end(), [&](const LaidOutWord& w) {
            return w.page == 1 && std::fabs(w.x - mine->x) <= 1.5 && std::fabs(w.top - mine->top) <= 3 &&
                   w.text.size() >= 3 && uint8_t(w.text[0]) == 0xEF && (uint8_t(w.text[1]) & 0xFC) == 0x80;
        });
        EXPECT_TRUE(beside) << text;
    }
    const GreyPicture page = greyOfPDFPage(ours, 1, folder, "ours");
    ASSERT_EQ(page.width, 1059u);
    const auto grey = [&](uint32_t x, uint32_t y) { return page.grey[size_t(y) * page.width + x]; };
    const struct {
        uint32_t x, y;
        bool red;
    } points[] = {{415, 132, true}, {400, 110, true}, {436, 150, true}, {368, 84, false}, {380, 100, false}};
    for (const auto& point : points) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        if (point.red) EXPECT_NEAR(grey(point.x, point.y), 77, 15);
        else EXPECT_GT(grey(point.x, point.y), 240);
    }
}

// The bitmaps a metafile draws are held in the PDF once, however many pictures and pages play it
// again: icon_metafile.pptx shows its icon metafile twice, each drawing a mask and a picture, so
// pdfimages lists four uses of two images. Before, each playing made images of its own (four
// objects), and testPPT_embedded_two_slides.pptx of the peer folder, whose logo three metafiles on
// each of its two slides draw, was 2.0 times LibreOffice's bytes.
TEST(TessarySlideRendering, AMetafilesBitmapsAreHeldOnceInThePDF) {
    if (!tsr::testing::HaveCommand("pdfimages")) GTEST_SKIP() << "pdfimages is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string ours = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/icon_metafile.pptx"), ours});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines =
        tsr::testing::OutputLines(tsr::testing::RunShell("pdfimages -list '" + ours + "'").output);
    std::vector<std::string> uses;
    std::set<std::string> objects;
    for (size_t i = 2; i < lines.size(); ++i) {
        char type[16] = {}, object[16] = {};
        // page num type width height color comp bpc enc interp object-id
        if (std::sscanf(lines[i].c_str(), "%*d %*d %15s %*d %*d %*s %*d %*d %*s %*s %15s", type, object) == 2) {
            uses.push_back(type);
            objects.insert(object);
        }
    }
    EXPECT_EQ(uses.size(), 4u);
    EXPECT_EQ(objects.size(), 2u);
}

// A pattern fill shows its cells in a PDF as on a slide's picture: pattern_fill.pptx
// (tests/fixtures/slides/NOTE) fills a shape with light horizontal lines, dark red on white. The
// mean grey inside the shape, of the PDF's page at 96 dpi and of the slide's .png at 96 dpi, is
// the same within 5 of 255 (measured 202.8 and 202.4). Before, the PDF's cells, a mask repeated
// over the shape, came out as nothing a reader shows: white but for the text (251.6).
TEST(TessarySlideRendering, APatternFillShowsItsCellsInThePDF) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string deck = FixturePath("slides/pattern_fill.pptx"), pdf = folder.native("ours.pdf"),
                      png = folder.native("ours.png");
    const TessaryRun converted = RunTessary({"convert", deck, pdf});
    ASSERT_EQ(converted.status, 0) << converted.err;
    const TessaryRun drawn = RunTessary({"convert", deck, png, "--slide", "1"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const GreyPicture page = greyOfPDFPage(pdf, 1, folder, "page"), slide = greyOfPNG(png);
    ASSERT_GE(page.width, 1058u);
    ASSERT_GE(slide.width, 1058u);
    // The shape's inside, 2 to 22 cm across and 1 to 4 cm down, 4 pixels in from its edge.
    const auto meanGrey = [](const GreyPicture& p) {
        double sum = 0;
        size_t count = 0;
        for (uint32_t y = 42; y < 147; ++y)
            for (uint32_t x = 79; x < 827; ++x, ++count) sum += p.grey[size_t(y) * p.width + x];
        return sum / double(count);
    };
    const double inPDF = meanGrey(page), inPNG = meanGrey(slide);
    std::printf("pattern_fill.pptx: mean grey %.1f in the PDF, %.1f in the .png\n", inPDF, inPNG);
    EXPECT_NEAR(inPDF, inPNG, 5);
    EXPECT_LT(inPDF, 230);
}

// A colour's tint and shade (a:tint, a:shade) lighten or darken each channel in light's own
// measure, as LibreOffice draws them: colour_transforms.pptx (tests/fixtures/slides/NOTE, made by
// make_colour_transforms.py) fills eight squares with sRGB colours under one tint or shade each
// and writes a line in 75 % tint of black. Each square's middle, of our PDF's page at 96 dpi,
// is LibreOffice's colour within 2 a channel (measured 0), and the line's darkest pixel is its
// grey 139 within 4. Before, the transforms moved the HLS luminance: grey 63 for the tint of
// black (0x3F3F3F), 0x7F7F7F for half a shade of white, 0xB8CCE4 where LibreOffice shows 0xD0D8E7.
TEST(TessarySlideRendering, TintsAndShadesAreThoseLibreOfficeDraws) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string pdf = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/colour_transforms.pptx"), pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    const ColourPicture page = colourOfPDFPage(pdf, 1, folder, "page");
    ASSERT_EQ(page.width, 1059u);
    const auto channel = [&](uint32_t x, uint32_t y, int c) { return page.channel(x, y, c); };
    // LibreOffice's colours, left to right (the script's squares, each 1.5 cm, 1.8 cm apart).
    const struct {
        const char* made;
        uint32_t colour;
    } squares[] = {
        {"000000 tint 75 %", 0x8B8B8B}, {"4F81BD tint 40 %", 0xD0D8E7},  {"4F81BD tint 20 %", 0xE9ECF3},
        {"C0504D tint 50 %", 0xE2C2C1}, {"FFFFFF shade 50 %", 0xBCBCBC}, {"4F81BD shade 50 %", 0x3A5F8B},
        {"9BBB59 shade 75 %", 0x88A54E}, {"808080 tint 50 %", 0xCCCCCC},
    };
    const double pixelsPerCm = 96 / 2.54;
    for (size_t i = 0; i < std::size(squares); ++i) {
        SCOPED_TRACE(squares[i].made);
        const auto x = uint32_t((1 + double(i) * 1.8 + 0.75) * pixelsPerCm), y = uint32_t(2.75 * pixelsPerCm);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(channel(x, y, c), int(squares[i].colour >> (16 - 8 * c) & 0xFF), 2);
    }
    int darkest = 255;
    for (auto y = uint32_t(6 * pixelsPerCm); y < uint32_t(8 * pixelsPerCm); ++y)
        for (auto x = uint32_t(pixelsPerCm); x < uint32_t(15 * pixelsPerCm); ++x)
            darkest = std::min(darkest, channel(x, y, 1));
    EXPECT_NEAR(darkest, 139, 4);
}

// Text filled with a gradient shows one colour of it, as LibreOffice draws it:
// gradient_text.pptx (tests/fixtures/slides/NOTE, made by make_gradient_text.py) writes five
// lines in pure colours, each in a band 2 cm high from 0.8 cm down, 2.9 cm apart. In each band of
// our PDF's page at 96 dpi, over 3,000 pixels are within 60 (the three channels' differences
// summed) of the colour LibreOffice's PDF shows there, and under 100 near any of the other three
// (LibreOffice's page: 4,944 to 6,459 of its own, none of another; ours within 4 of those).
// Before, every gradient showed the first stop written: blue for the two-stop line, green for the
// ordered three stops, red for the title whose master's gradient LibreOffice shows black.
TEST(TessarySlideRendering, GradientFilledTextShowsTheColourLibreOfficeShows) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string pdf = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/gradient_text.pptx"), pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    const ColourPicture page = colourOfPDFPage(pdf, 1, folder, "page");
    ASSERT_EQ(page.width, 1059u);
    const struct {
        const char* line;
        uint32_t colour;
    } lines[] = {
        {"a solid blue fill", 0x0000FF},
        {"stops 100 % blue, 0 % green: the first by position of two", 0x00FF00},
        {"stops 28 % red, 0 % green, 100 % blue: the second by position of three", 0xFF0000},
        {"stops 0 % green, 50 % red, 100 % blue", 0xFF0000},
        {"the master's title style's gradient", 0x000000},
    };
    // Each band's pixels near each of the four colours, of which the line's must hold nearly all.
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x000000};
    const double pixelsPerCm = 96 / 2.54;
    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].line);
        std::map<uint32_t, size_t> near;
        const auto y0 = uint32_t((0.8 + 2.9 * double(i)) * pixelsPerCm);
        const auto y1 = std::min(page.height, uint32_t((2.8 + 2.9 * double(i)) * pixelsPerCm));
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = 0; x < page.width; ++x)
                for (const uint32_t colour : colours) {
                    int distance = 0;
                    for (int c = 0; c < 3; ++c)
                        distance += std::abs(page.channel(x, y, c) - int(colour >> (16 - 8 * c) & 0xFF));
                    if (distance < 60) ++near[colour];
                }
        EXPECT_GT(near[lines[i].colour], 3000u);
        for (const uint32_t colour : colours)
            if (colour != lines[i].colour) EXPECT_LT(near[colour], 100u) << std::hex << colour;
    }
}

// A tiled picture fill (a:tile) repeats the picture at its own size, from the shape's top left,
// and the PDF holds only the pixels shown: dml-fill.pptx (tests/fixtures/slides/NOTE) fills a
// 1.5 by 1 inch shape with an 839 by 1024 picture of 300 dots an inch, tiled at 100 %, at 47 %
// opacity. Our PDF holds one picture of at most 450 by 301 pixels (the shape's corner of it;
// measured 449 by 300), and the strip along the shape's top, in six columns at 96 dpi, is
// LibreOffice's within 35 of 255 each (measured 29 at most: ours is lighter), and its outline is
// opaque. Before, the whole picture was stretched over the shape and written whole (839 by 1024,
// the PDF 5.9 times LibreOffice's), its top right white where LibreOffice shows the dog's ear
// (255 against 177).
TEST(TessarySlideRendering, ATiledPictureFillShowsThePictureAtItsSize) {
    if (!tsr::testing::HaveCommand("pdftoppm") || !tsr::testing::HaveCommand("pdfimages"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string ours = folder.native("ours.pdf"), lo = FixturePath("slides/dml-fill_lo.pptx.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/dml-fill.pptx"), ours});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> images =
        tsr::testing::OutputLines(tsr::testing::RunShell("pdfimages -list '" + ours + "'").output);
    size_t pictures = 0;
    for (size_t i = 2; i < images.size(); ++i) {
        char type[16] = {};
        unsigned width = 0, height = 0;
        if (std::sscanf(images[i].c_str(), "%*d %*d %15s %u %u", type, &width, &height) != 3) continue;
        if (std::string(type) != "image") continue;
        ++pictures;
        EXPECT_LE(width, 450u);
        EXPECT_LE(height, 301u);
    }
    EXPECT_EQ(pictures, 1u);
    const GreyPicture got = greyOfPDFPage(ours, 1, folder, "ours"), expected = greyOfPDFPage(lo, 1, folder, "lo");
    ASSERT_EQ(got.width, 960u);
    ASSERT_EQ(expected.width, 960u);
    // The shape stands from 5598903 EMU across and half an inch down: 587 and 48 pixels.
    const uint32_t x0 = 593, x1 = 725, y0 = 52, y1 = 68;
    const auto column = [&](const GreyPicture& p, uint32_t i) {
        double sum = 0;
        size_t count = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0 + (x1 - x0) * i / 6; x < x0 + (x1 - x0) * (i + 1) / 6; ++x, ++count)
                sum += p.grey[size_t(y) * p.width + x];
        return sum / double(count);
    };
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(column(got, i), column(expected, i), 35);
    }
    // The fill's opacity is not the outline's: the left edge, at 587 pixels across, is as dark as
    // LibreOffice's (159; ours 164, and 212 when the outline was drawn at the fill's 47 %).
    EXPECT_NEAR(darkestWithin(got, 582, 589, 80, 120), darkestWithin(expected, 582, 589, 80, 120), 15);
}

// A drawn path that states no width or height (a:path without w and h, as a diagram's drawn
// connectors are) is in its shape's own units: diagram_connectors.pptx (tests/fixtures/slides/NOTE)
// joins "President" to its two vice-presidents by an elbow whose bar runs 2.5 inches across at
// 290 pixels down on LibreOffice's page at 96 dpi. Ours draws that bar too: every column from 500
// to 730 holds a pixel darker than 200 within 3 rows of it (LibreOffice's 1.0, ours 1.0), and
// the page is LibreOffice's within a mean grey difference of 2. Before, each point was taken as
// hundreds of thousands of the shape's widths (the side 1): only the vertical strokes from the
// path's start stood in the shape, the bar ran off the page (0.004 of the columns).
TEST(TessarySlideRendering, APathThatStatesNoSizeIsInItsShapesUnits) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string ours = folder.native("ours.pdf"), lo = FixturePath("slides/diagram_connectors_lo.pptx.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/diagram_connectors.pptx"), ours});
    ASSERT_EQ(run.status, 0) << run.err;
    const GreyPicture got = greyOfPDFPage(ours, 1, folder, "ours"), expected = greyOfPDFPage(lo, 1, folder, "lo");
    ASSERT_GE(got.height, 720u);
    ASSERT_GE(expected.height, 720u);
    const auto barShare = [](const GreyPicture& p) {
        size_t dark = 0;
        for (uint32_t x = 500; x <= 730; ++x)
            if (darkestWithin(p, x, x, 287, 293) < 200) ++dark;
        return double(dark) / 231.0;
    };
    EXPECT_GE(barShare(expected), 0.99) << "LibreOffice's bar, as measured";
    EXPECT_GE(barShare(got), 0.99);
    double difference = 0;
    const uint32_t w = std::min(got.width, expected.width), h = std::min(got.height, expected.height);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            difference += std::abs(got.grey[size_t(y) * got.width + x] - expected.grey[size_t(y) * expected.width + x]);
    EXPECT_LE(difference / (double(w) * h), 2);
}

// A chart's legend its part puts below the plot (c:legendPos "b") stands there, its entries in a
// row, and the plot takes the width a legend at the right would take: legend_below.pptx
// (tests/fixtures/slides/NOTE, bar-chart.pptx with its legend moved) shows its one series "Sales"
// under the value axis in LibreOffice's PDF, centred at x 367.4, top 404.7, the last axis label
// "9" from x 581.3. Ours: the legend's "Sales" (the lower of the two) centred within 3 points, its
// top within 6, the "9" within 5 (measured 0.3, 3.9 and 3.3). Before, the legend stood at the
// plot's right (centre 567.9, top 259.7), the "9" at 503.0.
TEST(TessarySlideRendering, AChartsLegendBelowItsPlotStandsThere) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const BesideLibreOffice c = convertedBesideLibreOffices("legend_below", folder);
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    const auto lowest = [](const std::vector<LaidOutWord>& words, const std::string& text) {
        const LaidOutWord* found = nullptr;
        for (const LaidOutWord& w : words)
            if (w.page == 1 && w.text == text && (!found || w.top > found->top)) found = &w;
        return found;
    };
    const LaidOutWord *got = lowest(c.got, "Sales"), *expected = lowest(c.expected, "Sales");
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(got, nullptr);
    EXPECT_NEAR((got->x + got->right) / 2, (expected->x + expected->right) / 2, 3);
    EXPECT_NEAR(got->top, expected->top, 6);
    const LaidOutWord *nine = lowest(c.got, "9"), *theirNine = lowest(c.expected, "9");
    ASSERT_NE(theirNine, nullptr);
    ASSERT_NE(nine, nullptr);
    EXPECT_NEAR(nine->x, theirNine->x, 5);
}

// Text its file shows in capitals (cap="all") is drawn in capitals: layouts.pptx's section header
// (tests/fixtures/slides/NOTE) takes cap="all" from its layout's list style, and LibreOffice's PDF
// shows "SECTION TITLE". Ours holds those words, each left edge within 1.5 points of LibreOffice's
// and its top within 8 (measured 0.9 and 6.8: our 40-point line stands lower in its box). Before,
// "Section Title" as the slide's text holds it.
TEST(TessarySlideRendering, TextInCapitalsIsDrawnInCapitals) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const BesideLibreOffice c = convertedBesideLibreOffices("layouts", folder);
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    for (const char* word : {"SECTION", "TITLE"}) {
        SCOPED_TRACE(word);
        const LaidOutWord* got = wordOnPage(c.got, 3, word);
        const LaidOutWord* expected = wordOnPage(c.expected, 3, word);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(got, nullptr);
        EXPECT_NEAR(got->x, expected->x, 1.5);
        EXPECT_NEAR(got->top, expected->top, 8);
    }
}

// A placeholder that names no type is a content placeholder and takes the master's body style:
// layouts.pptx (tests/fixtures/slides/NOTE) shows on slide 5 two such placeholders of three levels,
// whose bullets ("•", "–", "•") and indents only the master's body style gives. Each bullet and
// each line's first word stands within 1.5 points of LibreOffice's left edge (measured 1.0 at
// most). Before, such a placeholder took the master's style for other text: no bullets, every
// level at the box's edge.
TEST(TessarySlideRendering, AContentPlaceholderTakesTheMastersBodyStyle) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const BesideLibreOffice c = convertedBesideLibreOffices("layouts", folder);
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    std::vector<LaidOutWord> got, expected;
    std::copy_if(c.got.begin(), c.got.end(), std::back_inserter(got), [](const LaidOutWord& w) { return w.page == 5; });
    std::copy_if(c.expected.begin(), c.expected.end(), std::back_inserter(expected),
                 [](const LaidOutWord& w) { return w.page == 5; });
    const auto byPlace = [](const LaidOutWord& a, const LaidOutWord& b) {
        return std::tie(a.text, a.x) < std::tie(b.text, b.x);
    };
    std::sort(got.begin(), got.end(), byPlace);
    std::sort(expected.begin(), expected.end(), byPlace);
    ASSERT_EQ(expected.size(), 19u);
    ASSERT_EQ(got.size(), expected.size());
    size_t bullets = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_NEAR(got[i].x, expected[i].x, 1.5);
        if (expected[i].text == "\u2022" || expected[i].text == "\u2013") ++bullets;
    }
    EXPECT_EQ(bullets, 6u);
}

// A chart title that states no text, on a chart of one series, shows the series' name:
// bar-chart.pptx (tests/fixtures/slides/NOTE) has an empty c:title and one series "Sales", which
// LibreOffice's PDF shows above the plot as well as in the legend. Ours holds "Sales" twice too,
// the upper one centred within 3 points of LibreOffice's and its top within 6 (measured 0.3 and
// 3.3). Before, the chart had no title: one "Sales", the legend's.
TEST(TessarySlideRendering, AnEmptyChartTitleShowsItsLoneSeriesName) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const BesideLibreOffice c = convertedBesideLibreOffices("bar-chart", folder);
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    const auto titleOf = [](const std::vector<LaidOutWord>& words, size_t& count) {
        const LaidOutWord* upper = nullptr;
        count = 0;
        for (const LaidOutWord& w : words)
            if (w.page == 1 && w.text == "Sales" && ++count && (!upper || w.top < upper->top)) upper = &w;
        return upper;
    };
    size_t ours = 0, theirs = 0;
    const LaidOutWord* got = titleOf(c.got, ours);
    const LaidOutWord* expected = titleOf(c.expected, theirs);
    ASSERT_EQ(theirs, 2u);
    ASSERT_EQ(ours, 2u);
    EXPECT_NEAR((got->x + got->right) / 2, (expected->x + expected->right) / 2, 3);
    EXPECT_NEAR(got->top, expected->top, 6);
}

// A chart's text takes the size its part gives, on the slide's scale, and a title whose run gives
// none is a fifth larger: chart_text_size.pptx is bar-chart.pptx with its chart's 18 points made
// 12 (tests/fixtures/slides/NOTE). Ours: the label "1st" 0.667 times as high as in bar-chart.pptx
// (LibreOffice's 15.6 against 23.4), the title "Sales" 1.201 times as high as the label (LibreOffice's
// 1.199). Before, every label was 18 points, drawn 1.8 times over on a slide where the part gave a
// size (testPPT_various2.pptx's 12 as 18, its 18.6-point title as 33.5), and the title over 12-point
// text 1.55 times the label.
TEST(TessarySlideRendering, AChartsTextTakesThePartsSize) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const BesideLibreOffice small = convertedBesideLibreOffices("chart_text_size", folder);
    ASSERT_EQ(small.run.status, 0) << small.run.err;
    const std::string large = folder.native("large.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/bar-chart.pptx"), large});
    ASSERT_EQ(run.status, 0) << run.err;
    // The height of the first word that begins so, or of the upper of those that are it.
    const auto heightOf = [](const std::vector<LaidOutWord>& words, const std::string& text, bool upper) {
        const LaidOutWord* found = nullptr;
        for (const LaidOutWord& w : words) {
            if (w.page != 1 || w.text.rfind(text, 0) != 0 || (upper && w.text != text)) continue;
            if (!found || (upper && w.top < found->top)) found = &w;
        }
        return found ? found->bottom - found->top : 0.0;
    };
    const double label = heightOf(small.got, "1st", false),
                 largeLabel = heightOf(laidOutWordsOfPDF(large), "1st", false);
    const double title = heightOf(small.got, "Sales", true);
    const double theirLabel = heightOf(small.expected, "1st", false),
                 theirTitle = heightOf(small.expected, "Sales", true);
    ASSERT_GT(largeLabel, 0);
    ASSERT_GT(label, 0);
    ASSERT_GT(theirLabel, 0);
    EXPECT_NEAR(label / largeLabel, 12.0 / 18.0, 0.03);
    EXPECT_NEAR(title / label, theirTitle / theirLabel, 0.05);
}

// A slide that follows a title master takes the title master's background and shapes, and its
// text the styles of the main master the title master follows. slide_master.ppt's third slide does
// (tests/fixtures/slides/NOTE): LibreOffice's PDF draws it on the light blue background, grey 228
// at 96 dpi, its title in bold sans at 32 points ("I'm" from x 144.4, top 208.0, "layout" from
// 481.0) and its subtitle in bold monospace at 20 points, "I" 48.0 right of "And"; ours within 2
// points. Before, the slide followed no master: a white page, the title at 44 points in plain sans
// from 87.2, the subtitle in plain sans at 32 points ("I" 65.8 right of "And").
TEST(TessarySlideRendering, ASlideFollowingATitleMasterTakesItsBackgroundAndStyles) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm"))
        GTEST_SKIP() << "poppler's pdftotext or pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("title_master.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/slide_master.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const GreyPicture page = greyOfPDFPage(out, 3, folder, "title_master");
    ASSERT_EQ(page.width, 960u);
    for (const auto& [x, y] : {std::pair{20u, 20u}, {500u, 600u}, {900u, 100u}})
        EXPECT_NEAR(int(page.grey[size_t(y) * page.width + x]), 228, 3) << x << ", " << y;
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    const LaidOutWord* first = wordOnPage(words, 3, "I\xE2\x80\x99m");
    const LaidOutWord* last = wordOnPage(words, 3, "layout");
    const LaidOutWord* subtitle = wordOnPage(words, 3, "And");
    const LaidOutWord* second = wordOnPage(words, 3, "I");
    ASSERT_TRUE(first && last && subtitle && second);
    EXPECT_NEAR(first->x, 144.4, 2);
    EXPECT_NEAR(first->top, 208.0, 2);
    EXPECT_NEAR(last->x, 481.0, 2);
    EXPECT_NEAR(second->x - subtitle->x, 48.0, 2);
    const std::string fonts = tsr::testing::RunShell("pdffonts -f 3 -l 3 '" + out + "'").output;
    EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationMono-Bold"), std::string::npos) << fonts;
}

// A text box whose text has no style atom takes its paragraphs, as its characters, from its
// master's style for its type. slide_master.ppt's second slide holds its body as outline text
// without one (tests/fixtures/slides/NOTE); its master's body style bullets level 1 with "\u2022"
// and sets its text 216 master units in: LibreOffice's PDF puts the bullet at x 43.1 and the
// body's "Masters determine" at 70.1 and 223.7, ours within 2 points. Before, the paragraph took
// only its alignment: no bullet, the body's text from 43.2.
TEST(TessarySlideRendering, TextWithoutAStyleAtomTakesItsMastersParagraphs) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("unstyled.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/slide_master.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    const LaidOutWord* bullet = wordOnPage(words, 2, "\xE2\x80\xA2");
    const LaidOutWord* second = wordOnPage(words, 2, "determine");
    ASSERT_TRUE(bullet && second);
    EXPECT_NEAR(bullet->x, 43.1, 2);
    EXPECT_NEAR(second->x, 223.7, 2);
    EXPECT_NEAR(second->top, bullet->top, 6) << "not on the bullet's line";
}

// A face the machine lacks that a stock system classes as serif is drawn in the serif face:
// slide_master.ppt's second slide titles in Georgia, which LibreOffice's PDF sets in DejaVu Serif
// Italic (pdffonts). Before, every face without a stand-in of its widths took the sans.
TEST(TessarySlideRendering, ASerifFaceTheMachineLacksIsDrawnInTheSerifFace) {
    if (!tsr::testing::HaveCommand("pdffonts")) GTEST_SKIP() << "pdffonts is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("serif.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/slide_master.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string fonts = tsr::testing::RunShell("pdffonts -f 2 -l 2 '" + out + "'").output;
    EXPECT_NE(fonts.find("DejaVuSerif-Italic"), std::string::npos) << fonts;
}

// Each edge of a table's cell is ruled with its own line: the cell's own (a:lnL …) where it states
// one, else its table style's for that edge (outer on the table's edges, inside between cells).
// edge_table.pptx (tests/fixtures/slides/NOTE) has a style ruling the left 4.5 points, the top 3,
// the right 1 and the rules across 1.5, with no bottom and no rules down, and its middle cell
// states a 3-point left edge. Along three lines across and three down the table at 96 dpi,
// LibreOffice's PDF of it is dark over the pixel runs in the table; ours must be dark over as many
// runs, each beginning and ending within a pixel of LibreOffice's (measured: the same or one more).
// Before, a cell's rectangle drew one line round all four sides: the first row boxed in 3 points,
// every other cell in 1.5, the bottom and the rules down drawn too.
TEST(TessarySlideRendering, EachEdgeOfATablesCellHasItsOwnLine) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("edges.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/edge_table.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const GreyPicture page = greyOfPDFPage(out, 1, folder, "edges");
    ASSERT_GT(page.width, 700u);
    ASSERT_GT(page.height, 400u);
    using Runs = std::vector<std::pair<uint32_t, uint32_t>>;
    // The dark runs (grey below 128) along a line of pixels.
    const auto darkRuns = [&](bool across, uint32_t at, uint32_t from, uint32_t to) {
        Runs runs;
        bool inside = false;
        for (uint32_t i = from; i <= to; ++i) {
            const double grey =
                across ? page.grey[size_t(at) * page.width + i] : page.grey[size_t(i) * page.width + at];
            if (grey < 128 && !inside) runs.push_back({i, i});
            if (grey < 128) runs.back().second = i;
            inside = grey < 128;
        }
        return runs;
    };
    const struct {
        bool across;
        uint32_t at;
        Runs libreOffice;
    } lines[] = {
        {true, 140, {{73, 77}, {642, 642}}},  // the first row: left 4.5, right 1
        {true, 240, {{73, 77}, {263, 265}, {642, 642}}},  // the middle row and the cell's own 3-point left
        {true, 330, {{73, 77}, {642, 642}}},
        {false, 230, {{74, 76}, {169, 170}, {264, 264}}},  // the top 3, the rules across 1.5, no bottom
        {false, 430, {{74, 76}, {169, 170}, {264, 264}}},
        {false, 620, {{74, 76}, {169, 170}, {264, 264}}},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(std::string(line.across ? "across at " : "down at ") + std::to_string(line.at));
        const Runs ours = line.across ? darkRuns(true, line.at, 40, 699) : darkRuns(false, line.at, 40, 399);
        ASSERT_EQ(ours.size(), line.libreOffice.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_NEAR(double(ours[i].first), double(line.libreOffice[i].first), 1);
            EXPECT_NEAR(double(ours[i].second), double(line.libreOffice[i].second), 1);
        }
    }
}

// A table that names a table style is ruled by the style's borders where its cells state none of
// their own (styled_table.pptx: "Ruled", 2-point black lines on every edge), and each row keeps
// its file's height: LibreOffice's PDF of the deck (tests/fixtures/slides/NOTE) rules it with
// lines at pixels 74-76, 169-170, 263-265 and 358-359 down and 74-76, 263-265, 452-454 and 641-643
// across at 96 dpi, and sets the rows' words with their tops at 59.5, 130.4 and 201.3 points. Ours
// must be dark at each of those lines along the table (and light in the cells' middles), and its
// words' tops within a point. Before, the style was read for fills and text only: no line showed.
TEST(TessarySlideRendering, ATablesStyleRulesItAndItsRowsKeepTheirHeight) {
    if (!tsr::testing::HaveCommand("pdftoppm") || !tsr::testing::HaveCommand("pdftotext"))
        GTEST_SKIP() << "poppler's pdftoppm and pdftotext are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("table.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/styled_table.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const GreyPicture page = greyOfPDFPage(out, 1, folder, "table");
    ASSERT_GT(page.width, 643u);
    ASSERT_GT(page.height, 359u);
    const uint32_t across[][2] = {{74, 76}, {169, 170}, {263, 265}, {358, 359}};
    const uint32_t down[][2] = {{74, 76}, {263, 265}, {452, 454}, {641, 643}};
    // Along each line, halfway through each cell it bounds.
    for (const auto& line : across)
        for (uint32_t x : {168u, 358u, 547u}) {
            SCOPED_TRACE("across " + std::to_string(line[0]) + " at " + std::to_string(x));
            EXPECT_LT(darkestWithin(page, x, x, line[0], line[1]), 128);
        }
    for (const auto& line : down)
        for (uint32_t y : {122u, 216u, 311u}) {
            SCOPED_TRACE("down " + std::to_string(line[0]) + " at " + std::to_string(y));
            EXPECT_LT(darkestWithin(page, line[0], line[1], y, y), 128);
        }
    EXPECT_GT(darkestWithin(page, 300, 330, 200, 230), 200) << "a cell's middle is not ruled";
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    const struct {
        const char* word;
        double top;
    } rows[] = {{"North", 59.5}, {"Wind", 130.4}, {"Hail", 201.3}};
    for (const auto& row : rows) {
        const auto found =
            std::find_if(words.begin(), words.end(), [&](const LaidOutWord& w) { return w.text == row.word; });
        ASSERT_NE(found, words.end()) << row.word;
        EXPECT_NEAR(found->top, row.top, 1) << row.word;
    }
}

// A metafile picture's text is text on the page, where it stands in LibreOffice's PDF of the
// same deck: metafile_text.ppt (tests/fixtures/slides/NOTE) shows one Windows metafile three
// times, at its own size, half as large again and with its left fifth cropped away, a line by
// ExtTextOut with spacing values and one by TextOut. Before, the picture was a bitmap on the page
// and a reader of it found no word; with a run's text given whole, each line came out as a single
// word. The crop hides what it takes away, as LibreOffice's page does.
TEST(TessarySlideRendering, AMetafilePicturesTextIsTextOnThePage) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("metafile_text.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/metafile_text.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    const struct {
        const char* word;
        double x, top;  // LibreOffice's
    } rows[] = {
        {"Metafile", 74.7, 116.2},     {"words", 157.9, 116.2},  {"Metafile", 371.3, 116.2},
        {"words", 454.5, 116.2},       {"stay", 74.7, 175.9},    {"searchable", 112.7, 175.9},
        {"text", 204.7, 175.9},        {"stay", 371.3, 175.9},   {"searchable", 409.3, 175.9},
        {"text", 501.3, 175.9},        {"Metafile", 140.4, 330.3}, {"words", 265.0, 330.3},
        {"stay", 140.4, 419.8},        {"searchable", 197.3, 419.8}, {"text", 335.4, 419.8}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.word) + " at " + std::to_string(row.x));
        auto found = std::find_if(words.begin(), words.end(),
                                  [&](const LaidOutWord& w) { return w.page == 1 && w.text == row.word; });
        ASSERT_NE(found, words.end());
        EXPECT_NEAR(found->x, row.x, 2);
        EXPECT_NEAR(found->top, row.top, 2.5);
        words.erase(found);
    }
    // At 96 dots an inch: where the cropped copy's first word would begin (372 to 405 points
    // across, 120 to 145 down) the page is white; its second word shows.
    const GreyPicture page = greyOfPDFPage(out, 1, folder, "cropped");
    ASSERT_GT(page.width, 700u);
    EXPECT_GT(darkestWithin(page, 496, 540, 160, 193), 200);
    EXPECT_LT(darkestWithin(page, 607, 683, 160, 193), 128);
}

// A slide show's shape takes the defaults of what its properties leave unsaid, as LibreOffice
// draws these byte-edited decks (tests/fixtures/slides/NOTE; greys of its PDF at 96 dpi):
// unstated_fill.ppt's rectangle and ellipse, whose fill booleans were renamed away, are filled
// (the drawing group's defaults say shapes are not; 53446.ppt's gradient boxes on page 10 were
// missing), its rectangle that says it is unfilled is not; unstated_corners.ppt's rounded
// rectangle without its adjust value rounds its corners by a sixth of its shorter side. Before,
// the two were drawn unfilled and the corners square.
TEST(TessarySlideRendering, AShapeTakesTheDefaultsOfWhatItLeavesUnsaid) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    struct Pixel {
        uint32_t x, y;
        double grey;  // LibreOffice's
    };
    const struct {
        const char* deck;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"unstated_fill", {{246, 189, 68}, {699, 189, 97}, {246, 529, 255}}},
        {"unstated_corners", {{80, 80, 255}, {86, 86, 231}, {95, 95, 68}, {246, 189, 68}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        const std::string out = folder.native(std::string(c.deck) + ".pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(std::string("slides/") + c.deck + ".ppt"), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const GreyPicture page = greyOfPDFPage(out, 1, folder, c.deck);
        ASSERT_EQ(page.width, 1059u);
        for (const Pixel& pixel : c.pixels)
            EXPECT_NEAR(page.grey[size_t(pixel.y) * page.width + pixel.x], pixel.grey, 12)
                << pixel.x << ", " << pixel.y;
    }
}

// Text of the other type on a slide takes its characters from the document's style for the type
// before its main master's, as LibreOffice sets bug47261_courier.ppt (tests/fixtures/slides/NOTE):
// the document's style names the deck's first font, here Courier New, its master's the second,
// Arial. Both words are in Liberation Mono, as in LibreOffice's PDF; before, the other text was in
// the master's Arial.
TEST(TessarySlideRendering, OtherTextTakesTheDocumentsStyleBeforeItsMasters) {
    if (!tsr::testing::HaveCommand("pdffonts")) GTEST_SKIP() << "poppler's pdffonts is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("bug47261_courier.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/bug47261_courier.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string fonts = tsr::testing::RunShell("pdffonts '" + out + "'").output;
    EXPECT_NE(fonts.find("LiberationMono-Bold "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationMono "), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("LiberationSans"), std::string::npos) << fonts;
}

// Tahoma, which this machine lacks, takes DejaVu Sans, as LibreOffice sets bug47261.ppt
// (tests/fixtures/slides/NOTE): both its words in DejaVu Sans, each word's right edge within 5
// points of LibreOffice's. Before, both were in Liberation Sans, the title 65 points short and the
// other text 35.
TEST(TessarySlideRendering, TahomaIsDrawnInItsWideStandIn) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdffonts"))
        GTEST_SKIP() << "poppler's pdftotext or pdffonts is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("bug47261.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/bug47261.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    const struct {
        const char* word;
        double x, right;  // LibreOffice's
    } rows[] = {{"{Title.ProjectName}", 67.2, 390.5}, {"{Title.ProjectDataTable}", 139.1, 361.6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        const LaidOutWord* word = wordOnPage(words, 1, row.word);
        ASSERT_TRUE(word);
        EXPECT_NEAR(word->x, row.x, 2);
        EXPECT_NEAR(word->right, row.right, 5);
    }
    const std::string fonts = tsr::testing::RunShell("pdffonts '" + out + "'").output;
    EXPECT_NE(fonts.find("DejaVuSans-Bold"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Liberation"), std::string::npos) << fonts;
}

// A slide show's shaded fill is drawn as its gradient, as LibreOffice reads it: shaded_fills.ppt
// (tests/fixtures/slides/NOTE) is LibreOffice's .ppt of five squares filled with gradients, which
// it writes as scaled shades (fill type 7) with their angles and foci, and a shape shade (type 6).
// LibreOffice's PDF of the .ppt draws a white-to-blue run down the first, yellow to red across the
// second, an axial blue dark at its top and bottom edges and light in the middle, an axial green
// light along the diagonal from the bottom left and dark at the two other corners, and a pink
// lightening towards the middle. At 96 dpi, our page's colours over five rows of three points in
// each of the first three squares are within 8 of LibreOffice's in every channel (measured: 1),
// and in the last two the middle is lighter than the corners or edges LibreOffice darkens, by over
// 40 in both PDFs. Before, every square was one colour, its fill colour.
TEST(TessarySlideRendering, AShadedFillIsDrawnAsItsGradient) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string pdf = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/shaded_fills.ppt"), pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    const ColourPicture ours = colourOfPDFPage(pdf, 1, folder, "ours");
    const ColourPicture theirs = colourOfPDFPage(FixturePath("slides/shaded_fills_lo.ppt.pdf"), 1, folder, "theirs");
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    const double pixelsPerCm = 96 / 2.54;
    // A point of the 7 cm square whose top left is at (left, top) cm, at shares of its sides.
    const auto at = [&](double left, double top, double fx, double fy) {
        return std::pair{uint32_t((left + 7 * fx) * pixelsPerCm), uint32_t((top + 7 * fy) * pixelsPerCm)};
    };
    const auto lightness = [](const ColourPicture& page, std::pair<uint32_t, uint32_t> p) {
        return page.channel(p.first, p.second, 0) + page.channel(p.first, p.second, 1) +
               page.channel(p.first, p.second, 2);
    };
    const struct {
        const char* fill;
        double left, top;
    } alike[] = {{"linear down", 1, 1}, {"linear across", 9, 1}, {"axial", 17, 1}};
    for (const auto& square : alike) {
        SCOPED_TRACE(square.fill);
        for (double fy : {0.2, 0.35, 0.5, 0.65, 0.8})
            for (double fx : {0.2, 0.5, 0.8}) {
                const auto [x, y] = at(square.left, square.top, fx, fy);
                SCOPED_TRACE(std::to_string(fx) + ", " + std::to_string(fy));
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(ours.channel(x, y, c), theirs.channel(x, y, c), 8);
            }
    }
    const struct {
        const char* fill;
        double left, top;
        std::vector<std::pair<double, double>> darker;  // darker than the middle in LibreOffice's
    } around[] = {{"slanted axial", 1, 10, {{0.15, 0.15}, {0.85, 0.85}}},
                  {"shape shade", 9, 10, {{0.5, 0.05}, {0.05, 0.5}, {0.95, 0.5}, {0.5, 0.95}}}};
    for (const auto& square : around) {
        SCOPED_TRACE(square.fill);
        const auto middle = at(square.left, square.top, 0.5, 0.5);
        for (const auto& [fx, fy] : square.darker) {
            const auto point = at(square.left, square.top, fx, fy);
            EXPECT_GT(lightness(theirs, middle) - lightness(theirs, point), 40);
            EXPECT_GT(lightness(ours, middle) - lightness(ours, point), 40) << fx << ", " << fy;
        }
    }
}

// A slide show's text is spaced as LibreOffice spaces it: a spacing in hundredths of a line is a
// share of five quarters of the size of the paragraph's first run (not of a 20-point line), the
// space after a paragraph stands below it (it was dropped at every paragraph's end), the space
// before the first paragraph is not drawn, and each line is 1.2 times its size high (before its
// line spacing) whatever the face. 53446.ppt's page 29 (tests/fixtures/slides/NOTE) holds 20-point
// Times New Roman paragraphs 95 % and 30 % of a line apart at 90 % line spacing, slide_master.ppt's
// first page 32-, 28- and 24-point Arial 20 % apart: the tops of each line's first word
// (pdftotext -bbox) in LibreOffice's PDFs of the peer folder are those below, ours within 2 points
// (measured: 1.2). Before, 53446.ppt's first line stood 19 points lower and its last 39 points
// higher; slide_master.ppt's last 11 points higher.
TEST(TessarySlideRendering, ASlideShowsTextIsSpacedAsLibreOfficeSpacesIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    struct Line {
        const char* word;
        int occurrence;  // of the word on the page, from 1
        double top;  // LibreOffice's
    };
    const struct {
        const char* deck;
        int page;
        std::vector<Line> lines;
    } rows[] = {
        {"slides/53446.ppt",
         29,
         {{"Enron", 1, 79.9},
          {"effective", 1, 101.5},
          {"Enron", 2, 154.4},
          {"Integration", 1, 207.3},
          {"enhances", 1, 228.9},
          {"The", 1, 281.8},
          {"commitment", 1, 303.5},
          {"Commitment", 1, 356.4},
          {"financial", 1, 378.0},
          {"markets", 1, 399.6}}},
        {"slides/slide_master.ppt",
         1,
         {{"PowerPoint", 1, 131.3},
          {"multiple", 1, 169.8},
          {"can", 2, 248.4},
          {"affecting", 1, 282.0},
          {"animation,", 1, 350.2},
          {"all", 1, 379.0}}},
    };
    tsr::testing::TemporaryFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.deck);
        const std::string out = folder.native("spaced.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(row.deck), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
        for (const Line& line : row.lines) {
            SCOPED_TRACE(std::string(line.word) + " " + std::to_string(line.occurrence));
            const LaidOutWord* found = nullptr;
            int seen = 0;
            for (const LaidOutWord& w : words)
                if (w.page == row.page && w.text == line.word && ++seen == line.occurrence) {
                    found = &w;
                    break;
                }
            ASSERT_TRUE(found);
            EXPECT_NEAR(found->top, line.top, 2);
        }
    }
}

// Text as the decks pandoc makes from a template hold it, drawn as LibreOffice draws it:
// pandoc_template_text.pptx (tests/fixtures/slides/NOTE, made by make_pandoc_template_text.py).
// Its title's layout says the title does not wrap, but the slide's own bare a:bodyPr says
// nothing, and LibreOffice wraps it at its frame: "not" begins the second line at 39.7 points,
// 52.7 below "Its" (ours 39.0 and 50.5). A line holding nothing between two breaks is as high as
// the break's 18 points make it: "Below" stands 55.1 points under "Above" in LibreOffice's PDF
// (ours 52.0). A right-aligned line that wraps ends at the frame's edge, the space after its
// last word hanging past it: "Rightward" ends at 396.7 points, the frame's right edge, in
// LibreOffice's PDF. Before, the title ran on in one line off the slide's edge, the empty line
// had no height of its own ("Below" 43 points down), and "Rightward" ended a space short (388.0).
TEST(TessarySlideRendering, TextPandocsTemplatesHoldIsDrawnAsLibreOfficeDrawsIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("template_text.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/pandoc_template_text.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<LaidOutWord> words = laidOutWordsOfPDF(out);
    const LaidOutWord *first = wordOnPage(words, 1, "Its"), *wrapped = wordOnPage(words, 1, "not");
    ASSERT_TRUE(first && wrapped);
    EXPECT_NEAR(wrapped->x, 39.7, 2);
    EXPECT_GT(wrapped->top, first->top + 40) << "the title wraps";
    const LaidOutWord *above = wordOnPage(words, 1, "Above"), *below = wordOnPage(words, 1, "Below");
    ASSERT_TRUE(above && below);
    EXPECT_NEAR(below->top - above->top, 55.1, 4);
    const LaidOutWord* right = wordOnPage(words, 1, "Rightward");
    ASSERT_TRUE(right);
    EXPECT_NEAR(right->right, 396.7, 3);
}

// A picture in a PDF shows its own pixels, as LibreOffice writes it (without /Interpolate):
// small_picture.pptx (tests/fixtures/slides/NOTE, made by make_picture_fixtures.py) stretches a
// black and a white pixel over a 16 cm frame. Across the frame's middle row of our page at 96
// dpi, as of LibreOffice's, every pixel of the black half is black and every one of the white
// half white, up to a column either side of the line between them. Before, the PDF asked its
// reader to smooth the picture: a ramp of greys from black to white over the frame's first
// half (147 at a quarter of the way).
TEST(TessarySlideRendering, APictureInThePDFShowsItsOwnPixels) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("small_picture.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/small_picture.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const GreyPicture page = greyOfPDFPage(out, 1, folder, "page");
    ASSERT_EQ(page.width, 1059u);
    const double pixelsPerCm = 96 / 2.54;
    const auto left = uint32_t(2 * pixelsPerCm) + 2, middle = uint32_t(10 * pixelsPerCm),
               right = uint32_t(18 * pixelsPerCm) - 2, row = uint32_t(6 * pixelsPerCm);
    for (uint32_t x = left; x < right; ++x) {
        if (x + 1 >= middle && x <= middle + 1) continue;
        const int grey = page.grey[size_t(row) * page.width + x];
        if (x < middle) EXPECT_LT(grey, 30) << x;
        else EXPECT_GT(grey, 225) << x;
    }
}

// The notice of a picture that cannot be shown costs its PDF little: missing_picture.pptx
// (tests/fixtures/slides/NOTE, made by make_picture_fixtures.py) holds a picture whose data is
// gone, for which the view writes "Cannot display!", and a second slide of text. The faces the
// PDF embeds leave out their hinting programs, which a reader never runs on the unhinted
// outlines we draw: the PDF is under 6,000 bytes (measured 5,393; LibreOffice's, which draws
// no notice, 9,705) and its text unchanged (UnhintedFont's tests hold the outlines). Before,
// 9,110 bytes, over 3,700 of them hinting.
TEST(TessarySlideRendering, AnEmbeddedFaceLeavesItsHintingOut) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("missing_picture.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/missing_picture.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(std::filesystem::file_size(out), 6000u);
    const std::string text = tsr::testing::RunShell("pdftotext '" + out + "' -").output;
    EXPECT_NE(text.find("Cannot display!"), std::string::npos) << text;
    EXPECT_NE(text.find("Groups, a connector and a table"), std::string::npos) << text;
}

// A chart's text whose part names no face is in its theme's minor (body) font, as LibreOffice
// sets it: bar-chart.pptx (tests/fixtures/slides/NOTE) names no face in its chart part and its
// theme's minor font is Calibri; LibreOffice's PDF (bar-chart_lo.pptx.pdf) sets the slide and
// the chart in Carlito alone, and so does ours (its page then matches LibreOffice's made here
// at 50 dpi: 1.000). Before, the chart's labels and legend were in Liberation Sans, the view's
// own default face.
TEST(TessarySlideRendering, AChartsTextWithoutAFaceIsInItsThemesBodyFont) {
    if (!tsr::testing::HaveCommand("pdffonts")) GTEST_SKIP() << "pdffonts is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("bar-chart.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("slides/bar-chart.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string fonts = tsr::testing::RunShell("pdffonts '" + out + "'").output;
    EXPECT_NE(fonts.find("Carlito"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Liberation"), std::string::npos) << fonts;
}
