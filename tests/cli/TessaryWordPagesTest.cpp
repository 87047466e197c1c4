// `tessary convert` of word-processing documents to a page's .png and to .pdf: the picture's size
// from the paper and the resolution, a page by number or every page, a PDF's pages and fonts, a
// failed write, refusals. What the page view draws is checked on the recording context in
// tests/app/wordprocessor/PageViewDrawingTest.cpp, and against LibreOffice's pages in
// tests/app/wordprocessor/PageViewCorpusTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::testing::FixturePath;
using tsr::testing::RunTessary;
using tsr::testing::TessaryRun;

// The width and height a PNG's header gives.
std::pair<uint32_t, uint32_t> pngSizeOf(const std::string& path) {
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(path);
    if (bytes.size() < 24) return {0, 0};
    const auto be32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    return {be32(16), be32(20)};
}

TEST(TessaryWordPages, APageIsItsPapersSizeAtTheResolution) {
    struct Row {
        const char* fixture;
        std::vector<std::string> options;
        uint32_t width, height;
    };
    const Row rows[] = {
        {"layout/firstlines_serif.docx", {}, 816, 1056},  // Letter at 96 dpi
        {"layout/firstlines_serif.docx", {"--dpi", "48"}, 408, 528},
        {"layout/legal.docx", {}, 816, 1344},  // Legal
        {"layout/legal.doc", {"--page", "2", "--dpi", "72"}, 792, 612},  // Letter landscape
        {"layout/sections.docx", {"--page", "3"}, 560, 794},  // A5, 5.83 x 8.27 inches
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.fixture) + " " + std::to_string(row.options.size()));
        const std::string out = folder.native("page.png");
        std::vector<std::string> arguments = {"convert", FixturePath(row.fixture), out};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const TessaryRun run = RunTessary(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto [width, height] = pngSizeOf(out);
        EXPECT_NEAR(double(width), row.width, 1);
        EXPECT_NEAR(double(height), row.height, 1);
    }
}

TEST(TessaryWordPages, AllPagesAreWrittenBesideTheNameGiven) {
    tsr::testing::TemporaryFolder folder;
    const TessaryRun run =
        RunTessary({"convert", FixturePath("layout/pages_breaks.docx"), folder.native("out.png"), "--pages", "all"});
    // "--pages" is no option: the form is --page all.
    EXPECT_EQ(run.status, 2);
    const TessaryRun all =
        RunTessary({"convert", FixturePath("layout/pages_breaks.docx"), folder.native("out.png"), "--page", "all"});
    ASSERT_EQ(all.status, 0) << all.err;
    int pages = 0;
    while (std::filesystem::exists(folder.native("out-" + std::to_string(pages + 1) + ".png"))) ++pages;
    EXPECT_EQ(pages, 5) << "one picture a page, the page breaks' five pages";
    EXPECT_FALSE(std::filesystem::exists(folder.native("out.png")));
}

TEST(TessaryWordPages, APDFHoldsEveryPageAtItsPaperSizeWithItsFontsEmbedded) {
    if (!tsr::testing::HaveCommand("pdfinfo") || !tsr::testing::HaveCommand("pdffonts"))
        GTEST_SKIP() << "poppler's tools are not installed";
    struct Row {
        const char* fixture;
        std::vector<std::string> sizes;  // pdfinfo's whole points
    } rows[] = {
        // Letter, A4 landscape, A5; LibreOffice's PDF of the same has the same (pdfinfo).
        {"layout/sections.docx", {"612x792", "841x595", "419x595"}},
        {"layout/legal.doc", {"612x1008", "792x612"}},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        const std::string out = folder.native("document.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(row.fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(out)), row.sizes);
        // pdffonts: two heading lines, then a line a font whose "emb" column says yes.
        const std::vector<std::string> fonts =
            tsr::testing::OutputLines(tsr::testing::RunShell("pdffonts '" + out + "'").output);
        ASSERT_GT(fonts.size(), 2u);
        for (size_t i = 2; i < fonts.size(); ++i) EXPECT_NE(fonts[i].find(" yes "), std::string::npos) << fonts[i];
    }
}

// A reader of the PDF finds each bullet as the document writes it, a symbol font's private-use
// code too, though a stand-in character is what the page shows (LibreOffice's PDF of the same
// file gives pdftotext the same characters).
TEST(TessaryWordPages, APDFsTextKeepsTheBulletsAsWritten) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* fixture : {"docview/bullets/list_bullets.docx", "docview/bullets/list_bullets.doc"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("bullets.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        // The labels among the words (pdftotext -bbox), top to bottom: those without a letter
        // that are not the items' own digits.
        const std::string boxes = tsr::testing::RunShell("pdftotext -bbox '" + out + "' -").output;
        const std::regex word(R"re(<word xMin="[\d.]+" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
        std::vector<std::pair<double, std::string>> labels;
        for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
            const std::string text = (*it)[2];
            const bool label =
                std::none_of(text.begin(), text.end(), [](char c) { return std::isalpha(uint8_t(c)); }) &&
                !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(uint8_t(c)); });
            if (label) labels.emplace_back(std::stod((*it)[1]), text);
        }
        std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> texts;
        for (const auto& label : labels) texts.push_back(label.second);
        const std::vector<std::string> expected = {"\uF0B7", "\uF0A7", "\uF0D8", "\u2013", "\u2022",
                                                   "\uF0B7", "1.",     "2.",     "3."};
        EXPECT_EQ(texts, expected) << boxes;
    }
}

// Pages as many as LibreOffice prints of the same files (tests/fixtures/wordpages/NOTE), with all
// of the text on them: a section that starts right after a table at the end of the one before
// it (laid out as 94 pages that placed nothing, from the position of the section before), and a
// row taller than a page nested three deep whose first cell finishes on the first page (its
// lines on the pages between the first and the last were laid out but never shown, and deeper
// still the pages ran to the layout's cap).
TEST(TessaryWordPages, PagesAreBoundedByTheTextAndShowAllOfIt) {
    if (!tsr::testing::HaveCommand("pdfinfo") || !tsr::testing::HaveCommand("pdftotext"))
        GTEST_SKIP() << "poppler's tools are not installed";
    struct Row {
        const char* fixture;
        std::vector<std::string> sizes;  // LibreOffice's pages (pdfinfo)
        std::vector<std::string> words;  // each on some page
        size_t lines;  // how many "Line N" the pages show
    } rows[] = {
        {"wordpages/section_after_table.doc", {"612x792", "792x612"}, {"Before", "four", "landscape", "second"}, 0},
        {"wordpages/split_nested_row.docx",
         std::vector<std::string>(8, "612x792"),
         {"inner first", "inner last", "cell 1 2", "After the table."},
         200},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        const std::string out = folder.native("document.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(row.fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "") << "nothing was left out";
        EXPECT_EQ(tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(out)), row.sizes);
        const std::string text = tsr::testing::RunShell("pdftotext '" + out + "' -").output;
        for (const std::string& word : row.words) EXPECT_NE(text.find(word), std::string::npos) << word;
        for (size_t n = 1; n <= row.lines; ++n)
            EXPECT_NE(text.find("Line " + std::to_string(n) + " of"), std::string::npos) << "line " << n;
    }
}

// Where a page's picture is ruled: the rows (horizontal) or columns holding a dark run at least
// `least` pixels long, neighbours within `merge` pixels taken as one line at their middle (a
// double line, a thick one). Text makes no run that long.
std::vector<double> ruledLines(const std::vector<double>& grey, uint32_t w, uint32_t h, bool horizontal, uint32_t least,
                               double merge = 3) {
    std::vector<double> lines;
    std::vector<uint32_t> ruled;
    const uint32_t outer = horizontal ? h : w, inner = horizontal ? w : h;
    for (uint32_t i = 0; i < outer; ++i) {
        uint32_t run = 0, longest = 0;
        for (uint32_t j = 0; j < inner; ++j) {
            const double g = horizontal ? grey[size_t(i) * w + j] : grey[size_t(j) * w + i];
            run = g < 0.5 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= least) ruled.push_back(i);
    }
    for (size_t k = 0; k < ruled.size();) {
        size_t end = k;
        while (end + 1 < ruled.size() && ruled[end + 1] - ruled[end] <= merge) ++end;
        lines.push_back((ruled[k] + ruled[end]) / 2.0);
        k = end + 1;
    }
    return lines;
}

// A table's border lines where LibreOffice's page of the same file has them (its PDF beside the
// fixture, tests/fixtures/wordpages/NOTE): python-docx's "Table Grid", a table's own outer
// w:tblBorders with one cell's w:tcBorders, a .docx and .doc of LibreOffice's with borders on
// every cell, and a .doc whose table's own borders (sprmTTableBorders) frame cells that have none
// of their own, lines between its rows and none between its columns (table_frame; no line was
// drawn, as in the peer folder's simple-table2.doc), a .docx table whose own borders name its
// sides "start" and "end" (start_end_borders; those two were not drawn, as in the peer folder's
// raw-blocks.docx), and a .docx whose cells draw their own bottom lines under a table that draws
// only its outer edges (cell_bottoms; only the lower cells' tops were read for the lines between
// rows, so none was drawn). The first page at 72 dpi: as many horizontal lines (a double one
// counting once), and as many vertical ones as far apart as LibreOffice's. Where the horizontal
// ones stand depends on the paragraphs' spacing around the tables, which is no border's.
TEST(TessaryWordPages, TableBordersAreDrawnWhereLibreOfficeDrawsThem) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* fixture :
         {"wordpages/table_grid.docx", "wordpages/table_borders.docx", "wordpages/table_borders.doc",
          "wordpages/table_frame.doc", "wordpages/start_end_borders.docx", "wordpages/cell_bottoms.docx"}) {
        SCOPED_TRACE(fixture);
        const std::string ours = folder.native("ours.png"), theirs = folder.native("theirs");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), ours, "--dpi", "72"});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(tsr::testing::RunShell("pdftoppm -r 72 -png -f 1 -l 1 -singlefile '" +
                                         FixturePath(std::string(fixture) + ".lo.pdf") + "' '" + theirs + "'")
                      .status,
                  0);
        const auto [w, h] = pngSizeOf(ours);
        ASSERT_EQ(pngSizeOf(theirs + ".png"), std::make_pair(w, h));
        const std::vector<double> a = tsr::testing::GreyOfPNGFile(ours);
        const std::vector<double> b = tsr::testing::GreyOfPNGFile(theirs + ".png");
        ASSERT_EQ(a.size(), size_t(w) * h);
        ASSERT_EQ(b.size(), a.size());
        const std::vector<double> across = ruledLines(a, w, h, true, 60, 7);
        const std::vector<double> acrossTheirs = ruledLines(b, w, h, true, 60, 7);
        ASSERT_FALSE(acrossTheirs.empty());
        EXPECT_EQ(across.size(), acrossTheirs.size())
            << ::testing::PrintToString(across) << " against " << ::testing::PrintToString(acrossTheirs);
        const std::vector<double> down = ruledLines(a, w, h, false, 20);
        const std::vector<double> downTheirs = ruledLines(b, w, h, false, 20);
        ASSERT_FALSE(downTheirs.empty());
        ASSERT_EQ(down.size(), downTheirs.size())
            << ::testing::PrintToString(down) << " against " << ::testing::PrintToString(downTheirs);
        // The table's columns as wide as LibreOffice's, measured from its left edge: where that edge
        // stands follows the table's indent, which a .docx of compatibility mode 15 measures
        // differently (a few pixels here).
        EXPECT_NEAR(down[0], downTheirs[0], 7) << "the table's left edge";
        for (size_t i = 1; i < down.size(); ++i)
            EXPECT_NEAR(down[i] - down[0], downTheirs[i] - downTheirs[0], 2) << "vertical line " << i;
    }
}

// A VML text box that says nothing of its line has the format's default one (tests/fixtures/
// wordpages/NOTE, vml_textboxes): our first page at 72 dpi is ruled where LibreOffice's is, the
// first box's two sides and its top and bottom within 2 pixels, and the box saying stroked="f"
// has none. The reader took a shape without a stroke colour or weight for one without a line, so
// the peer folder's testWORD_emptyParaInTextbox.docx showed its two empty boxes not at all.
TEST(TessaryWordPages, AVMLTextBoxHasTheFormatsDefaultLine) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/vml_textboxes.docx");
    const std::string pdf = folder.native("ours.pdf"), ours = folder.native("ours"), theirs = folder.native("theirs");
    const TessaryRun run = RunTessary({"convert", fixture, pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    // Both pages drawn by the same rasteriser, whose thin lines are dark where they fall.
    for (const auto& [from, to] : {std::pair{pdf, ours}, std::pair{fixture + ".lo.pdf", theirs}})
        ASSERT_EQ(
            tsr::testing::RunShell("pdftoppm -r 72 -png -f 1 -l 1 -singlefile '" + from + "' '" + to + "'").status, 0);
    const auto [w, h] = pngSizeOf(ours + ".png");
    ASSERT_EQ(pngSizeOf(theirs + ".png"), std::make_pair(w, h));
    const std::vector<double> a = tsr::testing::GreyOfPNGFile(ours + ".png"),
                              b = tsr::testing::GreyOfPNGFile(theirs + ".png");
    ASSERT_EQ(b.size(), a.size());
    for (const bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "across" : "down");
        const std::vector<double> mine = ruledLines(a, w, h, horizontal, 30), lo = ruledLines(b, w, h, horizontal, 30);
        ASSERT_EQ(lo.size(), 2u);
        ASSERT_EQ(mine.size(), lo.size()) << ::testing::PrintToString(mine);
        for (size_t i = 0; i < lo.size(); ++i) EXPECT_NEAR(mine[i], lo[i], 2) << "line " << i;
    }
}

// Headings whose list level is numbered "none" with an empty text (as LibreOffice writes its
// outline, in a .docx and a .doc) show no number before them, as `cat` prints none.
TEST(TessaryWordPages, ALevelNumberedNoneDrawsNoNumber) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* fixture : {"wordpages/headings.docx", "wordpages/headings.doc"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("headings.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines;
        for (const std::string& line :
             tsr::testing::OutputLines(tsr::testing::RunShell("pdftotext '" + out + "' -").output))
            if (line.find_first_not_of(" \f") != std::string::npos) lines.push_back(line);
        const std::vector<std::string> expected = {"Introduction", "A paragraph under the first heading.", "Background",
                                                   "A paragraph under the second heading.", "Conclusion"};
        EXPECT_EQ(lines, expected);
    }
}

// Superscript and subscript (w:vertAlign in a .docx, of the run or of the character style its
// w:rStyle names; sprmCIss in a .doc) set smaller and raised
// or lowered as LibreOffice's PDF of the same file has them (pdftotext's boxes, measured from
// the word before them), and the words after each back on the line's own baseline.
TEST(TessaryWordPages, RaisedAndLoweredTextStandsWhereLibreOfficeSetsIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const auto boxesOf = [](const std::string& pdf) {
        return tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output);
    };
    for (const char* fixture : {"wordpages/scripts.docx", "wordpages/scripts.doc", "wordpages/scripts_styled.docx"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("scripts.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<tsr::testing::PDFWordBox> ours = boxesOf(out);
        const std::vector<tsr::testing::PDFWordBox> theirs = boxesOf(FixturePath(std::string(fixture) + ".lo.pdf"));
        const std::vector<std::string> words = {"before", "super", "middle", "sub", "after"};
        ASSERT_EQ(ours.size(), words.size());
        ASSERT_EQ(theirs.size(), words.size());
        const double height = ours[0].yMax - ours[0].yMin, theirHeight = theirs[0].yMax - theirs[0].yMin;
        for (size_t i = 0; i < words.size(); ++i) {
            SCOPED_TRACE(words[i]);
            EXPECT_EQ(ours[i].text, words[i]);
            // The box's top and bottom against the first word's, in points (within a point: the
            // .doc's raised word stands 0.9 points lower than LibreOffice's, whose offset there
            // follows metrics of its own); its height against the first word's, which is the
            // size's ratio. Before the offset was the run's alone, "middle" stood 4 points high.
            EXPECT_NEAR(ours[i].yMin - ours[0].yMin, theirs[i].yMin - theirs[0].yMin, 1.0);
            EXPECT_NEAR(ours[i].yMax - ours[0].yMax, theirs[i].yMax - theirs[0].yMax, 1.0);
            EXPECT_NEAR((ours[i].yMax - ours[i].yMin) / height, (theirs[i].yMax - theirs[i].yMin) / theirHeight, 0.03);
        }
        for (size_t i : {2, 4}) {
            EXPECT_NEAR(ours[i].yMin, ours[0].yMin, 0.05) << words[i] << " stands on the line's baseline";
            EXPECT_NEAR(ours[i].yMax, ours[0].yMax, 0.05) << words[i] << " stands on the line's baseline";
        }
    }
}

// The tops of the lines of a PDF's words, in order: of the words up to the first `until` where
// `words` is empty, else of those among `words`.
std::vector<double> lineTopsOf(const std::string& pdf, const std::vector<std::string>& words,
                               const std::string& until = "") {
    std::vector<double> tops;
    for (const tsr::testing::PDFWordBox& word :
         tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output)) {
        if (!until.empty() && word.text == until) break;
        if (!words.empty() && std::find(words.begin(), words.end(), word.text) == words.end()) continue;
        if (tops.empty() || std::abs(tops.back() - word.yMin) > 0.01) tops.push_back(word.yMin);
    }
    return tops;
}

// Lines exactly 12 points apart (lineRule "exact") are 12 points apart, as LibreOffice sets them;
// lines broken inside a paragraph (a .docx's w:br, a .doc's 0x0B) are as far apart in the body
// as in a table's cell, the paragraph's space after coming once after its last line, not after
// each break; in the .doc each break starts a line at all, as far apart as LibreOffice's. No
// break leaves a character in the page's text.
TEST(TessaryWordPages, LinesArePitchedByTheirParagraphNotByTheirBreaks) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string docx = folder.native("line_pitch.pdf"), doc = folder.native("line_breaks.pdf");
    ASSERT_EQ(RunTessary({"convert", FixturePath("wordpages/line_pitch.docx"), docx}).status, 0);
    ASSERT_EQ(RunTessary({"convert", FixturePath("wordpages/line_breaks.doc"), doc}).status, 0);
    const std::string theirs = FixturePath("wordpages/line_pitch.docx.lo.pdf");
    // Their lines wrap elsewhere (other faces' widths): each pitch is compared with 12.
    for (const auto& [pdf, kind] : {std::pair{docx, "ours"}, std::pair{theirs, "LibreOffice's"}}) {
        SCOPED_TRACE(kind);
        const std::vector<double> exact = lineTopsOf(pdf, {}, "first");
        ASSERT_GE(exact.size(), 3u);
        for (size_t i = 1; i < exact.size(); ++i) EXPECT_NEAR(exact[i] - exact[i - 1], 12, 0.01) << "line " << i;
    }
    // The body's three broken lines, then the cell's.
    for (const auto& [pdf, kind] : {std::pair{docx, "ours"}, std::pair{theirs, "LibreOffice's"}}) {
        SCOPED_TRACE(kind);
        const std::vector<double> broken = lineTopsOf(pdf, {"first", "second", "third"});
        ASSERT_EQ(broken.size(), 6u);
        EXPECT_NEAR(broken[1] - broken[0], broken[4] - broken[3], 0.01) << "the body's pitch is the cell's";
        EXPECT_NEAR(broken[2] - broken[1], broken[5] - broken[4], 0.01) << "the body's pitch is the cell's";
    }
    const std::vector<double> ours = lineTopsOf(doc, {"first", "second", "third"});
    const std::vector<double> libre =
        lineTopsOf(FixturePath("wordpages/line_breaks.doc.lo.pdf"), {"first", "second", "third"});
    ASSERT_EQ(ours.size(), 6u) << "each break starts a line";
    for (const std::string& pdf : {docx, doc})
        EXPECT_EQ(tsr::testing::RunShell("pdftotext '" + pdf + "' -").output.find("\xEF\xBF\xBD"), std::string::npos)
            << "a break shows no character in the page's text";
    ASSERT_EQ(libre.size(), 6u);
    for (size_t i = 1; i < ours.size(); ++i) EXPECT_NEAR(ours[i] - ours[i - 1], libre[i] - libre[i - 1], 0.1) << i;
}

// The document's defaults (python-docx's template, tests/fixtures/wordpages/NOTE) set the text as
// LibreOffice's PDF of the same file has it: in the theme's minor face (a heading in its style's
// major one), lines of 1.15 with
// 10 points after each paragraph in the body and in a plain table's cell, a "Table Grid" cell's
// paragraphs single-spaced with nothing after. Before the defaults were read, the text was set in
// the list's default face with single lines and nothing after: every pitch 12.65 points.
TEST(TessaryWordPages, TheDocumentsDefaultsSpaceAndSetTheText) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdffonts"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string ours = folder.native("defaults.pdf");
    const std::string theirs = FixturePath("wordpages/defaults.docx.lo.pdf");
    ASSERT_EQ(RunTessary({"convert", FixturePath("wordpages/defaults.docx"), ours}).status, 0);
    for (const std::string& pdf : {ours, theirs})
        EXPECT_NE(tsr::testing::RunShell("pdffonts '" + pdf + "'").output.find("Caladea"), std::string::npos) << pdf;
    // A style's own theme face (python-docx's "Heading 1": the theme's major font) is the face
    // LibreOffice prints it in, beside the body's minor one.
    const std::string faces = folder.native("theme_faces.pdf");
    ASSERT_EQ(RunTessary({"convert", FixturePath("wordpages/theme_faces.docx"), faces}).status, 0);
    const auto facesOf = [](const std::string& pdf) {
        std::vector<std::string> found;
        for (const char* face : {"Carlito-Bold", "Caladea-Regular", "LiberationSans"})
            if (tsr::testing::RunShell("pdffonts '" + pdf + "'").output.find(face) != std::string::npos)
                found.push_back(face);
        return found;
    };
    EXPECT_EQ(facesOf(faces), facesOf(FixturePath("wordpages/theme_faces.docx.lo.pdf")));
    EXPECT_EQ(facesOf(faces), (std::vector<std::string>{"Carlito-Bold", "Caladea-Regular"}));
    const std::vector<double> mine = lineTopsOf(ours, {}), libre = lineTopsOf(theirs, {});
    ASSERT_EQ(libre.size(), 10u);
    ASSERT_EQ(mine.size(), libre.size()) << "the lines wrap as LibreOffice's";
    for (size_t i = 1; i < mine.size(); ++i)
        EXPECT_NEAR(mine[i] - mine[i - 1], libre[i] - libre[i - 1], 0.2) << "line " << i;
}

// Paragraph spaces (tests/fixtures/wordpages/NOTE) as LibreOffice's PDFs of the same files have
// them: the larger of two paragraphs' spaces between them, automatic spacing of 14 points and none
// before a cell's first paragraph; where the settings say w:doNotUseHTMLParagraphAutoSpacing, the
// two spaces added and automatic spacing as written; across a table's edge, both spaces. Before,
// automatic spacing was read as its written values, the settings were not read, and a cell's
// first paragraph lost its space before.
TEST(TessaryWordPages, ParagraphSpacesMeetAsLibreOfficeLaysThemOut) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* fixture : {"wordpages/spacing.docx", "wordpages/spacing_added.docx"}) {
        SCOPED_TRACE(fixture);
        const std::string ours = folder.native("spacing.pdf");
        ASSERT_EQ(RunTessary({"convert", FixturePath(fixture), ours}).status, 0);
        const std::vector<double> mine = lineTopsOf(ours, {});
        const std::vector<double> libre = lineTopsOf(FixturePath(std::string(fixture) + ".lo.pdf"), {});
        ASSERT_EQ(libre.size(), 12u);
        ASSERT_EQ(mine.size(), libre.size());
        for (size_t i = 1; i < mine.size(); ++i)
            EXPECT_NEAR(mine[i] - mine[i - 1], libre[i] - libre[i - 1], 0.2) << "line " << i;
    }
}

// Paragraphs of a style that leaves out its spacing beside one of the same style (w:contextualSpacing;
// tests/fixtures/wordpages/NOTE, contextual_spacing) stand line on line, and keep their spaces
// beside a paragraph of another style, of the same flag or none: each line's distance from the
// line above is LibreOffice's within 0.2 points. The flag was not laid out: 12 points stood
// between every two of them. The flag written off (w:val="0", contextual_off) by a paragraph or
// by a style based on a packed one keeps the spaces; it was read as on, and 12 points were lost
// beside each such paragraph.
TEST(TessaryWordPages, ParagraphsOfAStyleWithoutSpacingBesideItselfStandTogether) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    struct Case {
        const char* fixture;
        size_t lines;
    };
    tsr::testing::TemporaryFolder folder;
    for (const Case& each : {Case{"wordpages/contextual_spacing.docx", 11}, Case{"wordpages/contextual_off.docx", 7}}) {
        SCOPED_TRACE(each.fixture);
        const std::string fixture = FixturePath(each.fixture), ours = folder.native("ours.pdf");
        ASSERT_EQ(RunTessary({"convert", fixture, ours}).status, 0);
        const std::vector<double> mine = lineTopsOf(ours, {}), libre = lineTopsOf(fixture + ".lo.pdf", {});
        ASSERT_EQ(libre.size(), each.lines);
        ASSERT_EQ(mine.size(), libre.size());
        for (size_t i = 1; i < mine.size(); ++i)
            EXPECT_NEAR(mine[i] - mine[i - 1], libre[i] - libre[i - 1], 0.2) << "line " << i;
    }
}

// "Page N of M" (PAGE and NUMPAGES fields in a footer, tests/fixtures/wordpages/NOTE) counts the
// pages LibreOffice prints of the same file, not the field's written result (9), nor the pages
// laid out before the last.
TEST(TessaryWordPages, APageCountFieldCountsEveryPage) {
    if (!tsr::testing::HaveCommand("pdfinfo") || !tsr::testing::HaveCommand("pdftotext"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string ours = folder.native("numpages.pdf");
    ASSERT_EQ(RunTessary({"convert", FixturePath("wordpages/numpages.docx"), ours}).status, 0);
    const size_t pages = tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(ours)).size();
    EXPECT_EQ(
        pages,
        tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(FixturePath("wordpages/numpages.docx.lo.pdf"))).size());
    ASSERT_GE(pages, 2u);
    for (size_t n = 1; n <= pages; ++n) {
        const std::string text = tsr::testing::RunShell("pdftotext -f " + std::to_string(n) + " -l " +
                                                        std::to_string(n) + " '" + ours + "' -")
                                     .output;
        const std::string footer = "Page " + std::to_string(n) + " of " + std::to_string(pages);
        EXPECT_NE(text.find(footer), std::string::npos) << footer << " in\n" << text;
    }
}

TEST(TessaryWordPages, AFailedPDFWriteLeavesNoFile) {
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("missing-folder/document.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("layout/legal.docx"), out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(out), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(std::filesystem::is_empty(folder.native("")));
}

// The words of a PDF's text as a sorted list (pdftotext's, split at white space).
std::vector<std::string> sortedWordsOf(const std::string& pdf) {
    std::istringstream text(tsr::testing::RunShell("pdftotext -q '" + pdf + "' -").output);
    std::vector<std::string> words;
    for (std::string word; text >> word;) words.push_back(word);
    std::sort(words.begin(), words.end());
    return words;
}

// The box of a page's picture: the longest stretch of rows (and of columns) each holding a run at
// least 100 (60) pixels long of grey (0 to 255) between the text's black and the paper's white
// (the group fixtures' red and blue halves give 81 and 49; their picture is 144 by 108 points);
// text, a hairline and a picture an inch wide make no such stretch. {left, top, right, bottom},
// all -1 where there is none.
std::array<int, 4> pictureBoxOf(const std::vector<double>& grey, uint32_t w, uint32_t h) {
    const auto stretch = [&](uint32_t outer, uint32_t inner, bool rows, uint32_t least, int* first, int* last) {
        int start = -1, bestLength = 0;
        *first = *last = -1;
        for (uint32_t i = 0; i <= outer; ++i) {
            uint32_t run = 0, most = 0;
            for (uint32_t j = 0; i < outer && j < inner; ++j) {
                const double g = rows ? grey[size_t(i) * w + j] : grey[size_t(j) * w + i];
                run = g > 25 && g < 115 ? run + 1 : 0;
                most = std::max(most, run);
            }
            if (i < outer && most >= least) {
                if (start < 0) start = int(i);
            } else if (start >= 0) {
                if (int(i) - start > bestLength) bestLength = int(i) - start, *first = start, *last = int(i) - 1;
                start = -1;
            }
        }
    };
    std::array<int, 4> box;
    stretch(h, w, true, 100, &box[1], &box[3]);
    stretch(w, h, false, 60, &box[0], &box[2]);
    return box;
}

// How many pictures a PDF draws (pdfimages lists each one drawn).
size_t picturesDrawnIn(const std::string& pdf) {
    return tsr::testing::OutputLines(tsr::testing::RunShell("pdfimages -list '" + pdf + "'").output).size();
}

// The picture boxes (pictureBoxOf) of our first page of the fixture and of LibreOffice's PDF of
// it, both at the resolution; all -1 for a page that could not be drawn at the same size.
std::pair<std::array<int, 4>, std::array<int, 4>> pictureBoxesAt(const std::string& fixture, const std::string& theirs,
                                                                 tsr::testing::TemporaryFolder& folder, int dpi) {
    const std::array<int, 4> none{-1, -1, -1, -1};
    const std::string png = folder.native("ours.png"), lo = folder.native("theirs");
    if (RunTessary({"convert", fixture, png, "--dpi", std::to_string(dpi)}).status != 0) return {none, none};
    if (tsr::testing::RunShell("pdftoppm -r " + std::to_string(dpi) + " -png -f 1 -l 1 -singlefile '" + theirs +
                               "' '" + lo + "'")
            .status != 0)
        return {none, none};
    const auto [w, h] = pngSizeOf(png);
    if (pngSizeOf(lo + ".png") != std::make_pair(w, h)) return {none, none};
    return {pictureBoxOf(tsr::testing::GreyOfPNGFile(png), w, h),
            pictureBoxOf(tsr::testing::GreyOfPNGFile(lo + ".png"), w, h)};
}

// A picture inside a hyperlink (tests/fixtures/wordpages/NOTE, link_picture) is drawn on its
// line as LibreOffice draws it: one picture, its top and bottom within 3 pixels of LibreOffice's
// at 144 dpi and as wide (LibreOffice sets it 9 points further right: it gives an inline picture
// without side distances 0.125 inch a side), and the PDF's words are LibreOffice's. Standing on
// the line's bottom rather than its baseline, the picture was drawn the text's descent too low. The link's
// result was its text alone, the picture a placeholder character drawn as a word of its own. A
// .doc made of it, whose fields hold their results as text, names the picture it leaves out.
TEST(TessaryWordPages, APictureInALinkIsDrawn) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm") ||
        !tsr::testing::HaveCommand("pdfimages"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/link_picture.docx"), theirs = fixture + ".lo.pdf";
    const std::string pdf = folder.native("link.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sortedWordsOf(pdf), sortedWordsOf(theirs));
    EXPECT_EQ(picturesDrawnIn(pdf), picturesDrawnIn(theirs));
    const auto [ours, expected] = pictureBoxesAt(fixture, theirs, folder, 144);
    ASSERT_GE(expected[0], 0);
    ASSERT_GE(ours[0], 0);
    EXPECT_NEAR(ours[1], expected[1], 3);
    EXPECT_NEAR(ours[3], expected[3], 3);
    EXPECT_NEAR(ours[2] - ours[0], expected[2] - expected[0], 3);
    const std::string doc = folder.native("link.doc");
    const TessaryRun toDoc = RunTessary({"convert", fixture, doc});
    ASSERT_EQ(toDoc.status, 0) << toDoc.err;
    EXPECT_EQ(toDoc.err, "tessary: " + doc + ": not carried over: 1 picture in a field's result\n");
}

// An embedded object shows its preview picture (tests/fixtures/wordpages/NOTE, ole_preview: an
// EMF of an icon and its caption, which LibreOffice plays into a bitmap) where LibreOffice's page
// has it: at 72 dpi, the box of everything drawn darker than mid-grey below the line of text
// above it within 3 pixels of LibreOffice's on every side (its top stands 3 lower, the metafile's
// bitmap played at another size than LibreOffice's). The object was left out, so nothing
// was drawn there; then, read as a picture, its metafile drew nothing, as a shape's picture fill
// took only bitmaps.
TEST(TessaryWordPages, AnEmbeddedObjectShowsItsPreview) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/ole_preview.docx");
    const std::string ours = folder.native("ours.png"), theirs = folder.native("theirs");
    const TessaryRun run = RunTessary({"convert", fixture, ours, "--dpi", "72"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(tsr::testing::RunShell("pdftoppm -r 72 -png -f 1 -l 1 -singlefile '" + fixture + ".lo.pdf' '" + theirs +
                                     "'")
                  .status,
              0);
    const std::pair<uint32_t, uint32_t> size = pngSizeOf(ours);
    ASSERT_EQ(pngSizeOf(theirs + ".png"), size);
    const uint32_t w = size.first, h = size.second;
    // Below the first band of inked rows, the line of text, whose face the stored PDF sets wider.
    const auto inkBox = [&](const std::vector<double>& grey) {
        std::array<int, 4> box{int(w), int(h), -1, -1};
        const auto inked = [&](uint32_t y) {
            for (uint32_t x = 0; x < w; ++x)
                if (grey[size_t(y) * w + x] < 128) return true;
            return false;
        };
        uint32_t below = 0;
        while (below < h && !inked(below)) ++below;
        while (below < h && inked(below)) ++below;
        for (uint32_t y = below; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if (grey[size_t(y) * w + x] < 128) {
                    box[0] = std::min(box[0], int(x)), box[1] = std::min(box[1], int(y));
                    box[2] = std::max(box[2], int(x)), box[3] = std::max(box[3], int(y));
                }
        return box;
    };
    const std::array<int, 4> mine = inkBox(tsr::testing::GreyOfPNGFile(ours));
    const std::array<int, 4> lo = inkBox(tsr::testing::GreyOfPNGFile(theirs + ".png"));
    ASSERT_GE(lo[3], 0);
    // The preview is drawn as its bitmap, whose icon's top edge is a lighter grey than the
    // outline LibreOffice plays from the metafile: its first dark row can stand a pixel lower.
    for (size_t side = 0; side < 4; ++side)
        EXPECT_NEAR(mine[side], lo[side], side == 1 ? 4 : 3)
            << "side " << side << ": " << ::testing::PrintToString(mine) << " against " << ::testing::PrintToString(lo);
}

// A group of DrawingML shapes (wpg:wgp inside mc:AlternateContent, as LibreOffice writes a group
// of a shape with text and a picture) is drawn from its choice: the shape's words on the page and
// the picture where LibreOffice's PDF of the same file has it, at 72 dpi within 3 points. Its VML
// fallback is never read as words: in the edited fixture the fallback's text box says other words,
// and the choice's text box holds a picture of its own.
TEST(TessaryWordPages, AGroupIsDrawnFromItsDrawingNotItsFallback) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* fixture : {"wordpages/group.docx", "wordpages/group_edited.docx"}) {
        SCOPED_TRACE(fixture);
        const std::string pdf = folder.native("group.pdf");
        const std::string theirs = FixturePath(std::string(fixture) + ".lo.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), pdf});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = tsr::testing::RunShell("pdftotext '" + pdf + "' -").output;
        for (const char* word : {"Before", "After", "Words", "frame", "group."})
            EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
        for (const std::string& command : {std::string("cat"), std::string("txt")}) {
            const std::string shown = command == "cat"
                                          ? RunTessary({"cat", FixturePath(fixture)}).out
                                          : (RunTessary({"convert", FixturePath(fixture), folder.native("group.txt")}),
                                             tsr::testing::ReadFileText(folder.native("group.txt")));
            for (const std::string& words : {text, shown}) {
                EXPECT_EQ(words.find("v:"), std::string::npos) << command << ": " << words;
                EXPECT_EQ(words.find("Fallback"), std::string::npos) << command << ": " << words;
            }
        }
        // As many pictures drawn as LibreOffice draws (pdfimages lists each one drawn): the
        // edited fixture's second stands in the text box.
        if (tsr::testing::HaveCommand("pdfimages")) EXPECT_EQ(picturesDrawnIn(pdf), picturesDrawnIn(theirs));
        const auto [ours, expected] = pictureBoxesAt(FixturePath(fixture), theirs, folder, 72);
        ASSERT_GE(expected[0], 0);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], expected[i], 3) << "edge " << i;
    }
}

// Alternate content standing in a paragraph rather than in a run (tests/fixtures/wordpages/NOTE)
// is read as its choice's runs, in their place among the paragraph's runs: the words of our page,
// of cat, of the .txt and of cat of our .docx are the words of LibreOffice's PDF of the file, and
// no fallback's.
TEST(TessaryWordPages, AParagraphsAlternateContentIsReadAsItsChoice) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's pdftotext is not installed";
    const auto sortedWords = [](const std::string& text) {
        std::vector<std::string> words;
        std::istringstream in(text);
        for (std::string word; in >> word;) words.push_back(word);
        std::sort(words.begin(), words.end());
        return words;
    };
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/alternate_paragraph.docx");
    const std::vector<std::string> theirs =
        sortedWords(tsr::testing::RunShell("pdftotext '" + fixture + ".lo.pdf' -").output);
    ASSERT_EQ(theirs.size(), 15u);
    const std::string pdf = folder.native("ours.pdf"), txt = folder.native("ours.txt"),
                      saved = folder.native("ours.docx");
    for (const std::string& out : {pdf, txt, saved}) {
        const TessaryRun run = RunTessary({"convert", fixture, out});
        ASSERT_EQ(run.status, 0) << out << ": " << run.err;
    }
    const std::string cat = RunTessary({"cat", fixture}).out;
    const std::pair<const char*, std::string> shown[] = {
        {"page", tsr::testing::RunShell("pdftotext '" + pdf + "' -").output},
        {"cat", cat},
        {"txt", tsr::testing::ReadFileText(txt)},
        {"cat of the saved .docx", RunTessary({"cat", saved}).out},
    };
    for (const auto& [what, text] : shown) EXPECT_EQ(sortedWords(text), theirs) << what << ":\n" << text;
    EXPECT_NE(cat.find("Before the choice. Words of the choice. After the choice.\n"), std::string::npos) << cat;
}

// What the pages leave out is named on standard error once a .pdf or a .png is written, each kind
// once with its count, in the form a conversion to the other word-processing format uses
// (tests/fixtures/wordpages/NOTE): an embedded object without a preview picture, a diagram whose drawn shapes were taken out, a picture whose part was,
// a VML group's members (which the reading gives no box), a picture floating in a text box, and a
// .doc's group of a text box and a picture, which the reading keeps no drawing of. Pages that
// show everything say nothing.
TEST(TessaryWordPages, WhatThePagesLeaveOutIsNamed) {
    struct Row {
        const char* fixture;
        const char* leftOut;  // after "not carried over: "; empty for nothing
    } rows[] = {
        {"wordpages/ole_without_preview.docx", "1 OLE object preview"},
        {"wordpages/left_off_object.docx", "1 OLE object preview"},
        {"wordpages/ole_preview.docx", ""},
        {"wordpages/left_off_diagram.docx", "1 diagram"},
        {"wordpages/left_off_picture.docx", "1 picture"},
        {"docx/drawings/pd_vml.docx", "3 group members"},
        {"wordpages/left_off_textbox.docx", "1 text-box object"},
        {"wordpages/group.doc", "1 drawing not read"},
        {"wordpages/group_edited.docx", ""},
        {"ooxml/diagrams/diagrams.docx", ""},
        {"wordpages/table_borders.doc", ""},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Row& row : rows) {
        for (const char* kind : {"pages.pdf", "page.png"}) {
            SCOPED_TRACE(std::string(row.fixture) + " to " + kind);
            const std::string out = folder.native(kind);
            const TessaryRun run = RunTessary({"convert", FixturePath(row.fixture), out});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, *row.leftOut ? "tessary: " + out + ": not carried over: " + row.leftOut + "\n" : "");
        }
    }
}

// A table whose header row (w:tblHeader; the .doc's table-header flag) heads a table running over
// two pages prints it again at the top of the second, as LibreOffice's PDF of the same file has
// it: the second page's first words (its header row, then the rows that follow) the same, each
// within 1.5 points of LibreOffice's line.
TEST(TessaryWordPages, AHeaderRowIsRepeatedWhereLibreOfficeRepeatsIt) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdfinfo"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* fixture : {"wordpages/header_rows.docx", "wordpages/header_rows.doc"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("rows.pdf");
        const std::string theirs = FixturePath(std::string(fixture) + ".lo.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(out)),
                  tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(theirs)));
        const auto secondPage = [](const std::string& pdf) {
            std::vector<tsr::testing::PDFWordBox> words;
            for (const tsr::testing::PDFWordBox& word : tsr::testing::PDFWordBoxesOf(
                     tsr::testing::RunShell("pdftotext -bbox -f 2 -l 2 '" + pdf + "' -").output))
                if (words.size() < 9) words.push_back(word);
            return words;
        };
        const std::vector<tsr::testing::PDFWordBox> ours = secondPage(out), expected = secondPage(theirs);
        ASSERT_EQ(expected.size(), 9u);
        ASSERT_EQ(ours.size(), expected.size());
        EXPECT_EQ(expected[0].text, "Heading");
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(ours[i].text, expected[i].text) << "word " << i;
            EXPECT_NEAR(ours[i].yMin, expected[i].yMin, 1.5) << ours[i].text;
        }
    }
}

// A right-to-left paragraph of Arabic words (w:bidi; in the .doc LibreOffice wrote of it, its
// paragraph and run marks) stands against the right margin with its words in visual order, where
// LibreOffice's PDF of the same file has them (each word within 3 points: the .doc's spaces are
// LibreOffice's a point narrower), and the PDF's text holds the letters as written: pdftotext
// reads "تجربة" as LibreOffice's PDF gives it, and no presentation form (U+FE70 to U+FEFF, the
// shaped glyphs' own code points, which a reader gets from the face alone).
TEST(TessaryWordPages, ARightToLeftParagraphReadsAsWritten) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* fixture : {"wordpages/right_to_left.docx", "wordpages/right_to_left.doc"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("rtl.pdf");
        const std::string theirs = FixturePath(std::string(fixture) + ".lo.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = tsr::testing::RunShell("pdftotext '" + out + "' -").output;
        EXPECT_NE(text.find("\u062a\u062c\u0631\u0628\u0629"), std::string::npos) << text;
        // U+FE70 to U+FEFF in UTF-8: EF B9 B0 to EF BB BF.
        for (size_t at = text.find('\xEF'); at != std::string::npos; at = text.find('\xEF', at + 1))
            EXPECT_FALSE(at + 1 < text.size() &&
                         (text[at + 1] == '\xB9' || text[at + 1] == '\xBA' || text[at + 1] == '\xBB'))
                << "a presentation form at byte " << at;
        const auto words = [](const std::string& pdf) {
            return tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output);
        };
        const std::vector<tsr::testing::PDFWordBox> ours = words(out), expected = words(theirs);
        ASSERT_EQ(ours.size(), expected.size());
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(ours[i].text, expected[i].text) << "word " << i;
            EXPECT_NEAR(ours[i].xMin, expected[i].xMin, 3) << "word " << i;
            EXPECT_NEAR(ours[i].xMax, expected[i].xMax, 3) << "word " << i;
        }
    }
}

// A numbered list's labels are its levels' own texts, formats and start numbers
// (tests/fixtures/wordpages/NOTE, list_labels), not "1.", "a.", "(i)" by depth: the page's text,
// spaces aside, is LibreOffice's, labels and all. The old labels were "a." and "(i)" for
// "3.1." and "(a)", and "4." for "I)".
TEST(TessaryWordPages, AListLevelsLabelIsItsOwnTextAndFormat) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const auto textOf = [](const std::string& pdf) {
        std::string text = tsr::testing::RunShell("pdftotext '" + pdf + "' -").output;
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\f'; });
        return text;
    };
    for (const char* fixture : {"wordpages/list_labels.docx", "wordpages/list_labels.doc"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("labels.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string theirs = textOf(FixturePath(std::string(fixture) + ".lo.pdf"));
        ASSERT_NE(theirs.find("3.1.Banana"), std::string::npos) << theirs;
        EXPECT_EQ(textOf(out), theirs);
    }
}

// Each list counts on by itself, across a table holding another list and a plain paragraph, and
// from a start its file gives (a .docx instance's start override, a .doc override's start, which
// counts apart from its list).
TEST(TessaryWordPages, AListCountsAsItsFileCountsIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const auto textOf = [](const std::string& pdf) {
        std::string text = tsr::testing::RunShell("pdftotext -layout '" + pdf + "' -").output;
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\f'; });
        return text;
    };
    for (const auto& [fixture, hazel] :
         {std::pair{"wordpages/list_counts.docx", "8.Hazel"}, std::pair{"wordpages/list_counts.doc", "4.Hazel"}}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("counts.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string theirs = textOf(FixturePath(std::string(fixture) + ".lo.pdf"));
        ASSERT_NE(theirs.find("b)Damson3.Elder"), std::string::npos) << theirs;
        ASSERT_NE(theirs.find(hazel), std::string::npos) << theirs;
        EXPECT_EQ(textOf(out), theirs);
        // The text file's labels are counted by the same reading.
        const std::string text = folder.native("counts.txt");
        ASSERT_EQ(RunTessary({"convert", FixturePath(fixture), text}).status, 0);
        std::string labels = tsr::testing::ReadFileText(text);
        std::erase_if(labels, [](char c) { return c == ' ' || c == '\n'; });
        EXPECT_NE(labels.find(std::string("b)Damson3.ElderBetweenthelists.7.Figa)Grape") + hazel), std::string::npos)
            << labels;
    }
}

// A file's list label stands where its paragraph's first line begins and the line's text where
// the label's follow puts it: at the hanging indent's end, at the next tab stop past a label wider
// than the hanging, a space after it, or right after it.
TEST(TessaryWordPages, AListLabelLeavesItsTextTheRoomItsFollowGives) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    // Each line's words, gathered by their tops, and their text without spaces.
    struct Line {
        double y = 0;
        std::vector<tsr::testing::PDFWordBox> words;
        std::string text;
    };
    const auto linesOfPDF = [](const std::string& pdf) {
        std::vector<Line> lines;
        for (const tsr::testing::PDFWordBox& word :
             tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output)) {
            if (lines.empty() || std::abs(lines.back().y - word.yMin) > 1.5) lines.push_back({word.yMin, {}, {}});
            lines.back().words.push_back(word);
            lines.back().text += word.text;
        }
        return lines;
    };
    for (const char* fixture : {"wordpages/list_follow.docx", "wordpages/list_follow.doc", "wordpages/list_labels.docx",
                                "wordpages/list_labels.doc"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("follow.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<Line> theirs = linesOfPDF(FixturePath(std::string(fixture) + ".lo.pdf"));
        const std::vector<Line> ours = linesOfPDF(out);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < theirs.size(); ++i) {
            SCOPED_TRACE(theirs[i].text);
            EXPECT_EQ(ours[i].text, theirs[i].text);
            EXPECT_NEAR(ours[i].y, theirs[i].y, 2.0);
            // Every word both set alone (a label followed by nothing is one word with its text
            // in their text layer) starts where theirs does.
            for (const tsr::testing::PDFWordBox& word : theirs[i].words) {
                const auto mine = std::find_if(ours[i].words.begin(), ours[i].words.end(),
                                               [&](const auto& w) { return w.text == word.text; });
                if (mine == ours[i].words.end()) continue;
                EXPECT_NEAR(mine->xMin, word.xMin, 1.5) << word.text;
            }
            EXPECT_NEAR(ours[i].words.front().xMin, theirs[i].words.front().xMin, 1.5);
            EXPECT_NEAR(ours[i].words.back().xMax, theirs[i].words.back().xMax, 1.5);
        }
    }
}

// A PDF's lines as pdftotext -bbox gives its words in order, gathered by their tops: each line's
// top and the left of its first word and the right of its last.
struct TextLine {
    double y, xMin, xMax;
};
std::vector<TextLine> linesOf(const std::string& pdf) {
    std::vector<TextLine> lines;
    for (const tsr::testing::PDFWordBox& word :
         tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output)) {
        if (lines.empty() || std::abs(lines.back().y - word.yMin) > 1) lines.push_back({word.yMin, word.xMin, 0});
        lines.back().xMax = word.xMax;
    }
    return lines;
}

// Text keeps from a floating picture the distances its file gives (tests/fixtures/wordpages/NOTE,
// wrap_distances): 36 points right of and 20 below the first picture, 30 above and 9 right of
// the second, 36 left of the third. Every line of our page starts and ends where LibreOffice's
// PDF of the same file has it, within 1.5 points across, and stands within 4 points of its
// height (our single-spaced pitch is 0.05 points larger). A 10-point margin round every picture
// puts the first picture's lines 26 points too far left. The .doc LibreOffice wrote of the same
// file keeps them as its shapes' properties. Saved, to .docx from the .doc and to .doc and back,
// lxml reads each anchor's four distances as the fixture states them.
TEST(TessaryWordPages, TextKeepsTheFilesDistancesFromAFloatingPicture) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* fixture : {"wordpages/wrap_distances.docx", "wordpages/wrap_distances.doc"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("wrap.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<TextLine> ours = linesOf(out),
                                    theirs = linesOf(FixturePath(std::string(fixture) + ".lo.pdf"));
        ASSERT_EQ(theirs.size(), 40u);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "line " << i;
            EXPECT_NEAR(ours[i].xMax, theirs[i].xMax, 1.5) << "line " << i;
            EXPECT_NEAR(ours[i].y, theirs[i].y, 4) << "line " << i;
        }
    }
    // LibreOffice's group.docx states distances of 0: its paragraph before the group stays above
    // it (with 10 points it went below the group, 228 points lower).
    const std::string group = folder.native("group.pdf");
    ASSERT_EQ(RunTessary({"convert", FixturePath("wordpages/group.docx"), group}).status, 0);
    const auto topOfBefore = [](const std::string& pdf) {
        for (const tsr::testing::PDFWordBox& word :
             tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output))
            if (word.text == "Before") return word.yMin;
        return -1.0;
    };
    const double theirBefore = topOfBefore(FixturePath("wordpages/group.docx.lo.pdf"));
    ASSERT_GT(theirBefore, 0);
    EXPECT_NEAR(topOfBefore(group), theirBefore, 2);
    const std::string stated = "0 254000 0 457200\n381000 0 0 114300\n0 0 457200 0\n";
    const std::string fromDoc = folder.native("from_doc.docx"), doc = folder.native("saved.doc"),
                      back = folder.native("back.docx");
    ASSERT_EQ(RunTessary({"convert", FixturePath("wordpages/wrap_distances.doc"), fromDoc}).status, 0);
    ASSERT_EQ(RunTessary({"convert", FixturePath("wordpages/wrap_distances.docx"), doc}).status, 0);
    ASSERT_EQ(RunTessary({"convert", doc, back}).status, 0);
    const std::string reader = "'" + FixturePath("wordpages/anchor_distances.py") + "' ";
    for (const std::string& saved : {fromDoc, back}) {
        const tsr::testing::ToolRun read = tsr::testing::RunPythonChecker(reader + "'" + saved + "'");
        if (read.status == tsr::testing::kToolMissing) GTEST_SKIP() << "reading the anchors needs python3 with lxml";
        EXPECT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, stated) << saved;
    }
}

// The faces of PDF's fonts (pdffonts), their subset prefixes left off, sorted.
std::vector<std::string> facesOf(const std::string& pdf) {
    std::vector<std::string> faces;
    const std::vector<std::string> rows =
        tsr::testing::OutputLines(tsr::testing::RunShell("pdffonts '" + pdf + "'").output);
    for (size_t i = 2; i < rows.size(); ++i) {
        const std::string name = rows[i].substr(0, rows[i].find(' '));
        faces.push_back(name.substr(name.find('+') + 1));
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

// A .doc whose styles and runs name no face (tests/fixtures/wordpages/NOTE, default_face_unnamed)
// is set in its style sheet's default face, Times New Roman, as LibreOffice prints it (Liberation
// Serif), not in the list's default sans: the same faces in the PDF (pdffonts) and every line
// ending within 1.5 points of LibreOffice's.
TEST(TessaryWordPages, ADocWithoutAFaceIsSetInItsStyleSheetsFace) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdffonts"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/default_face_unnamed.doc"), out = folder.native("face.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(facesOf(out), facesOf(fixture + ".lo.pdf"));
    const std::vector<TextLine> ours = linesOf(out), theirs = linesOf(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 4u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i].xMax, theirs[i].xMax, 1.5) << "line " << i;
}

// A top-level table whose cells' widths, as its grid's, add up to more than its column
// (tests/fixtures/wordpages/NOTE, wide_table, wide_autofit_table) keeps them, standing out past
// the right margin as LibreOffice draws it, whether its file lays it out at fixed widths
// (w:tblLayout fixed) or automatically: each line (the first cell's, the paragraph after, then
// the second cell's, as pdftotext reads them) starts and ends within 1.5 points of LibreOffice's.
// Shrunk to the column (432 points for 500), the second cell would start 41 points further left.
TEST(TessaryWordPages, ATableWiderThanItsColumnKeepsItsWidths) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* name : {"wide_table.docx", "wide_autofit_table.docx"}) {
        SCOPED_TRACE(name);
        const std::string fixture = FixturePath(std::string("wordpages/") + name), out = folder.native("wide.pdf");
        const TessaryRun run = RunTessary({"convert", fixture, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<TextLine> ours = linesOf(out), theirs = linesOf(fixture + ".lo.pdf");
        ASSERT_EQ(theirs.size(), 14u);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "line " << i;
            EXPECT_NEAR(ours[i].xMax, theirs[i].xMax, 1.5) << "line " << i;
        }
    }
}

// The words of a PDF in reading order by place: by line (tops within 2 points), then left to right.
std::vector<tsr::testing::PDFWordBox> wordsInPlaceOf(const std::string& pdf) {
    std::vector<tsr::testing::PDFWordBox> words =
        tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output);
    std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
        if (a.page != b.page) return a.page < b.page;
        if (std::abs(a.yMax - b.yMax) > 2) return a.yMax < b.yMax;
        return a.xMin < b.xMin;
    });
    return words;
}

// Every word of LibreOffice's pages (`count` words; only those `kept` where it is given) is on ours
// in the same order, each within `across` points across and `upOrDown` points up or down of
// LibreOffice's.
void expectWordsInPlace(const std::string& oursPDF, const std::string& theirsPDF, size_t count,
                        const std::function<bool(const tsr::testing::PDFWordBox&)>& kept = {},
                        double upOrDown = 2, double across = 1.5) {
    auto ours = wordsInPlaceOf(oursPDF), theirs = wordsInPlaceOf(theirsPDF);
    if (kept) {
        std::erase_if(ours, [&](const auto& word) { return !kept(word); });
        std::erase_if(theirs, [&](const auto& word) { return !kept(word); });
    }
    ASSERT_EQ(theirs.size(), count);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
        EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, across) << "word " << i << " " << theirs[i].text;
        EXPECT_NEAR(ours[i].yMax, theirs[i].yMax, upOrDown) << "word " << i << " " << theirs[i].text;
    }
}

// That for our pages of the fixture against its .lo.pdf beside it.
void expectLibreOfficesWordsInPlace(const std::string& fixtureName, size_t count,
                                    const std::function<bool(const tsr::testing::PDFWordBox&)>& kept = {}) {
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath(fixtureName), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    expectWordsInPlace(out, fixture + ".lo.pdf", count, kept);
}

// Our first page of the fixture and LibreOffice's (its .lo.pdf beside it) drawn at 144 dpi into
// the folder: the two PNGs' paths, both empty where either could not be drawn.
std::pair<std::string, std::string> firstPagesAt144(const std::string& fixture, tsr::testing::TemporaryFolder& folder) {
    const std::string png = folder.native("ours.png"), theirs = folder.native("theirs");
    if (RunTessary({"convert", fixture, png, "--dpi", "144"}).status != 0) return {};
    if (tsr::testing::RunShell("pdftoppm -r 144 -png -f 1 -l 1 -singlefile '" + fixture + ".lo.pdf' '" + theirs + "'")
            .status != 0)
        return {};
    return {png, theirs + ".png"};
}

// The share of a page's red among its red and green in the row that holds the most red (the
// picture_crop fixture's red and green quadrants, grey 88 and 110 at 144 dpi); -1 for none.
double redShareOfPictureRow(const std::string& png) {
    const auto [w, h] = pngSizeOf(png);
    const std::vector<double> grey = tsr::testing::GreyOfPNGFile(png);
    if (grey.size() != size_t(w) * h) return -1;
    size_t bestRed = 0, bestGreen = 0;
    for (uint32_t y = 0; y < h; ++y) {
        size_t red = 0, green = 0;
        for (uint32_t x = 0; x < w; ++x) {
            const double g = grey[size_t(y) * w + x];
            red += std::abs(g - 88) < 6;
            green += std::abs(g - 110) < 6;
        }
        if (red > bestRed) bestRed = red, bestGreen = green;
    }
    return bestRed + bestGreen ? double(bestRed) / double(bestRed + bestGreen) : -1;
}

// A .doc's inline picture whose header and shape crop it (tests/fixtures/wordpages/NOTE,
// picture_crop) takes the room of what the crops leave, scaled, and shows that part: each word
// of LibreOffice's page is on ours within 1.5 points across and 2 up or down, and the picture's
// top band is red for 0.42 of its width as in LibreOffice's (the crop takes a quarter of the
// picture off its red left). The crops were not read: the picture took its whole 2 by 1 inches
// and showed all of it, the words after it 58 points right.
TEST(TessaryWordPages, ADocsCroppedPictureShowsWhatItsCropsLeave) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm"))
        GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/picture_crop.doc", 18);
    tsr::testing::TemporaryFolder folder;
    const auto [png, theirs] = firstPagesAt144(FixturePath("wordpages/picture_crop.doc"), folder);
    ASSERT_FALSE(png.empty());
    const double expected = redShareOfPictureRow(theirs);
    EXPECT_NEAR(expected, 0.25 / 0.6, 0.03);
    EXPECT_NEAR(redShareOfPictureRow(png), expected, 0.03);
}

// A word that follows an inline picture opening a line (tests/fixtures/wordpages/NOTE,
// picture_first_word) starts beside it, as much of it as fits broken between letters, whether
// the word is longer than a line or not; after a picture that follows text on its line, the word
// goes on to the next line. Every word of LibreOffice's page is on ours within 1.5 points across
// and 2 up or down; before, the first two words went on to the lines under their pictures.
TEST(TessaryWordPages, AWordAfterAPictureOpeningALineStartsBesideIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/picture_first_word.doc", 24);
}

// A line that breaks at an optional hyphen (tests/fixtures/wordpages/NOTE, soft_hyphens) shows
// the hyphen there, in a .doc (0x1F) and a .docx (w:softHyphen) alike: every word of LibreOffice's
// page is on ours within 1.5 points across and 2 up or down, "Donaudampf-" and "минис-" ending
// their lines. Before, the break drew nothing, and a reader of the page took the two halves for
// words of their own.
TEST(TessaryWordPages, ALineBrokenAtAnOptionalHyphenShowsIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* name : {"wordpages/soft_hyphens.doc", "wordpages/soft_hyphens.docx"}) {
        SCOPED_TRACE(name);
        expectLibreOfficesWordsInPlace(name, 84);
    }
}

// An embedded object's stand-in picture (w:object holding a VML shape with v:imagedata) is drawn
// in its line as LibreOffice draws it (tests/fixtures/wordpages/NOTE, object_preview.docx): one
// picture, the words after it on the line and the paragraph below within a point of LibreOffice's
// (the picture 144 points wide and 96 high). The peer collection's EMF preview (ole_preview.docx)
// is drawn as one picture, its bitmap, as LibreOffice draws it, not as the metafile's records
// and their words. Both were left out, named on standard error, and "after it." stood 144
// points to the left, the paragraph below 86 points too high.
TEST(TessaryWordPages, AnEmbeddedObjectsPreviewIsDrawnInItsLine) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdfimages"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* name : {"wordpages/object_preview.docx", "wordpages/ole_preview.docx"}) {
        SCOPED_TRACE(name);
        const std::string fixture = FixturePath(name), pdf = folder.native("object.pdf");
        const TessaryRun run = RunTessary({"convert", fixture, pdf});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(picturesDrawnIn(pdf), picturesDrawnIn(fixture + ".lo.pdf"));
        EXPECT_EQ(sortedWordsOf(pdf), sortedWordsOf(fixture + ".lo.pdf"));
    }
    expectLibreOfficesWordsInPlace("wordpages/object_preview.docx", 10);
}

// Automatic spacing (web-page spacing, 14 points before and after) that a paragraph style turns on
// in a .docx (tests/fixtures/wordpages/NOTE, style_autospacing), or that a .doc paragraph's
// sprmPFDyaBeforeAuto and sprmPFDyaAfterAuto turn on (HeaderFooterUnicode.doc, the peer folder's
// file, whose "heading 1" has both), stands for the space written: every word of the first page
// of LibreOffice's but the headings' is on ours, each within 1.5 points across and 2 points up
// or down. (A heading's box is as tall as each PDF's own font descriptor says, which differ for
// the larger bold faces; the text below it shows where it stands.) Only a paragraph's own .docx
// flags were read, and no .doc one: the text after each heading stood 4 and 13 points too high.
TEST(TessaryWordPages, AutomaticSpacingOfAStyleOrADocParagraphStands) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    struct Case {
        const char* fixture;
        const char* heading;
        size_t words;
    };
    const Case cases[] = {{"wordpages/style_autospacing.docx", "^(Heading|[0-9])$", 30},
                          {"wordpages/HeaderFooterUnicode.doc", "^Molière$", 84}};
    tsr::testing::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string fixture = FixturePath(c.fixture), out = folder.native("ours.pdf");
        const TessaryRun run = RunTessary({"convert", fixture, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::regex heading(c.heading);
        expectWordsInPlace(out, fixture + ".lo.pdf", c.words, [&](const tsr::testing::PDFWordBox& word) {
            return word.page == 0 && !std::regex_search(word.text, heading);
        });
    }
}

// A table style's own paragraph alignment (tests/fixtures/wordpages/NOTE, table_style_alignment: a
// style whose w:pPr centres its cells' paragraphs, one cell's paragraph set right of its own) lays
// out every cell's paragraph its chain leaves unaligned: every word of LibreOffice's page within
// 1.5 points across and 2 up or down. The style's alignment was not read: every cell's words but
// the right-set one stood at their cells' left edges, 52 points left of LibreOffice's.
TEST(TessaryWordPages, ATableStylesAlignmentAlignsItsCells) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/table_style_alignment.docx", 21);
}

// A cell's paragraph in the default paragraph style, whose 11 or 12 point size that style sets,
// takes its table style's size, else the document's defaults', else 10 points, unless the settings
// turn "overrideTableStyleFontSizeAndJustification" on (tests/fixtures/wordpages/NOTE,
// table_style_sizes): every word of LibreOffice's page within 1.5 points across and 2 up or down,
// with the setting off (10 and 16 point lines) and on (11 throughout). The cells kept the style's
// 11 points, each row of the peer folder's filenames.docx 1.2 points taller than LibreOffice's
// and its page 1's last line on page 2.
TEST(TessaryWordPages, ANormalCellsSizeYieldsToItsTableStyles) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* name : {"wordpages/table_style_sizes.docx", "wordpages/table_style_sizes_kept.docx"}) {
        SCOPED_TRACE(name);
        expectLibreOfficesWordsInPlace(name, 60);
    }
}

// A .doc paragraph of nothing but a page break (its text a form feed and the mark, as in the peer
// folder's HeaderFooterUnicode.doc, tests/fixtures/wordpages/NOTE) opens the next page with its
// empty line, as LibreOffice reads it: every word of LibreOffice's second page is on ours within
// 1.5 points across and 2.5 points up or down (the text under the empty line stands 1 point above
// LibreOffice's, by pdfminer's baselines). The mark stayed on the page it breaks, and the second
// page's text stood a line (26.6 points) higher than LibreOffice's. A .docx paragraph of the break
// alone keeps the mark on the page it breaks (APageBreakEndingItsParagraphLeavesNoEmptyLine).
TEST(TessaryWordPages, ADocParagraphOfAPageBreakAloneOpensTheNextPage) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/HeaderFooterUnicode.doc"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    expectWordsInPlace(
        out, fixture + ".lo.pdf", 29, [](const tsr::testing::PDFWordBox& word) { return word.page == 1; }, 2.5);
}

// A face the machine lacks and has no stand-in of the same widths for (tests/fixtures/wordpages/
// NOTE, unknown_face: "Pragmatica", in LibreOffice's .doc and .docx of one .fodt) is drawn in the
// face a stock configuration gives every unknown name, DejaVu Sans, as LibreOffice prints it: the
// same faces in the PDF and its 50 words within 1.5 points across and 2 up or down. In the font
// list's default, Liberation Sans, each line held more words (the first line's last 36 points
// left), as the peer folder's o_kurs.doc printed 5 pages for 8.
TEST(TessaryWordPages, AFaceWithoutAStandInIsDrawnInTheUnknownNamesFace) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdffonts"))
        GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* name : {"wordpages/unknown_face.doc", "wordpages/unknown_face.docx"}) {
        SCOPED_TRACE(name);
        tsr::testing::TemporaryFolder folder;
        const std::string fixture = FixturePath(name), out = folder.native("face.pdf");
        const TessaryRun run = RunTessary({"convert", fixture, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> ours = facesOf(out), theirs = facesOf(fixture + ".lo.pdf");
        EXPECT_EQ(std::set<std::string>(ours.begin(), ours.end()), std::set<std::string>(theirs.begin(), theirs.end()));
        expectWordsInPlace(out, fixture + ".lo.pdf", 50);
    }
}

// A .doc whose compatibility options turn HTML paragraph spacing off (tests/fixtures/wordpages/
// NOTE, paragraph_spaces: LibreOffice's own .doc, its text, empty and default-style paragraphs)
// stands each paragraph its space after and the next one's before apart, and one with the option
// cleared (paragraph_spaces_max) the larger of the two, as LibreOffice prints each: 21 words each
// within 1.5 points across and 2 up or down. Every .doc took the larger, so that the first one's
// last words stood 20.8 points high, as the peer folder's o_kurs.doc printed 5 pages for 8.
TEST(TessaryWordPages, ADocsParagraphSpacesAddWhereItsOptionsSaySo) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* name : {"wordpages/paragraph_spaces.doc", "wordpages/paragraph_spaces_max.doc"}) {
        SCOPED_TRACE(name);
        expectLibreOfficesWordsInPlace(name, 21);
    }
}

// A paragraph its own page break puts at a page's top keeps its space before there, and one the
// text ran over to a page's top does not, as LibreOffice prints both (tests/fixtures/wordpages/
// NOTE, page_top: LibreOffice's .doc and .docx of one .fodt): 441 words within 1.5 points across
// and 2 up or down. The heading after the break stood 24 points high, as the peer folder's
// ob_is.doc's headings did, which printed 29 pages for 31.
TEST(TessaryWordPages, AParagraphsOwnPageBreakKeepsItsSpaceBefore) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* name : {"wordpages/page_top.doc", "wordpages/page_top.docx"}) {
        SCOPED_TRACE(name);
        expectLibreOfficesWordsInPlace(name, 441);
    }
}

// An empty paragraph whose mark starts a character run without modifiers, right after a run of
// 28 points (tests/fixtures/wordpages/NOTE, mark_gap_run), is as tall as that run's size makes its
// line, as LibreOffice sets it: the words of the 12-point line after it within 1.5 points across
// and 2 up or down (the title's own boxes differ by the faces' bounds at 28 points). At the
// default's 12 points that line stood 18.4 points high, as the peer folder's Bug53380_1.doc's
// second page did after its 22-point headings.
TEST(TessaryWordPages, AnEmptyParagraphAfterARunKeepsItsSize) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/mark_gap_run.doc"), out = folder.native("gap.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto ours = wordsInPlaceOf(out), theirs = wordsInPlaceOf(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 7u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
    for (size_t i = 3; i < ours.size(); ++i) {
        EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "word " << i << " " << theirs[i].text;
        EXPECT_NEAR(ours[i].yMax, theirs[i].yMax, 2) << "word " << i << " " << theirs[i].text;
    }
}

// Paragraphs a .doc puts in frames (tests/fixtures/wordpages/NOTE, frame_paragraphs: a header's
// page number framed at the right, a footer's title and page number framed at the centre, each
// frame as wide as its text and placed from its paragraph) stand where their frames put them,
// over the header's and footer's other paragraphs, as LibreOffice places them: the 1,502 words of
// both pages within 1.5 points across and 2 up or down. Laid out in the flow, the header's second
// line stood 13.8 points low, the footer's taller one took the body's last lines and the number
// stood at the left; the peer folder's parentinvguid.doc put its body's foot 21 points high so.
TEST(TessaryWordPages, FramedParagraphsStandWhereTheirFramesPutThem) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/frame_paragraphs.doc", 1502);
}

// A .doc's footnotes are set in their own story's face and size, and a paragraph style based on a
// character style takes nothing from it, as LibreOffice sets both (tests/fixtures/wordpages/NOTE,
// note_styles: three ten-point notes, and paragraphs of a style whose base is a superscript
// character style). The 102 words above the notes stand within 1.5 points across and 2 up or
// down of LibreOffice's, and each of the notes' 81 words (their numbers, which our note area
// labels in its own way, left out) is as wide as LibreOffice's within 0.3 points. The notes were
// set in the layout's default face at 11 points, their words up to 7.7 points wider, and the
// style's paragraphs raised at the character style's size, as the peer folder's
// parentinvguid.doc's bulleted lists and notes were.
TEST(TessaryWordPages, ADocsNotesAndAStyleOnACharacterStyleAreSetAsTheirFileSays) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/note_styles.doc"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    constexpr double kNotesTop = 600;
    expectWordsInPlace(out, fixture + ".lo.pdf", 102,
                       [](const tsr::testing::PDFWordBox& word) { return word.yMax < kNotesTop; });
    const auto notesWords = [](const std::string& pdf) {
        std::vector<tsr::testing::PDFWordBox> words = wordsInPlaceOf(pdf);
        std::erase_if(words, [](const tsr::testing::PDFWordBox& word) {
            const bool label = word.xMin < 95 && std::regex_match(word.text, std::regex(R"([0-9]+\.?)"));
            return word.yMax < kNotesTop || label;
        });
        return words;
    };
    const auto ours = notesWords(out), theirs = notesWords(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 81u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
        EXPECT_NEAR(ours[i].xMax - ours[i].xMin, theirs[i].xMax - theirs[i].xMin, 0.3)
            << "word " << i << " " << theirs[i].text;
    }
}

// A table whose first paragraph keeps with the next moves on to the next page with the heading
// kept after it, when the line after that heading does not fit below them, as LibreOffice moves
// it however tall the table (tests/fixtures/wordpages/NOTE, table_keep): the words of its 12-point
// lines within 1.5 points across and 2 up or down on both pages (the boxes of the larger lines are
// as tall as each PDF's font descriptors make them). The table ended every chain kept with the
// next, so the heading after it went on alone and the table stayed on the first page, as the peer
// folder's Bug53380_1.doc printed 9 pages for 10.
TEST(TessaryWordPages, ATableKeptWithTheNextMovesOnWithIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/table_keep.doc"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    expectWordsInPlace(out, fixture + ".lo.pdf", 424,
                       [](const tsr::testing::PDFWordBox& word) { return word.yMax - word.yMin < 17; });
}

// A .doc paragraph style's contextual spacing (sprmPFContextualSpacing) leaves its spaces out only
// beside a paragraph of the same style, as LibreOffice lays it out (tests/fixtures/wordpages/NOTE,
// contextual_doc: two lists of "List Paragraph" between paragraphs of the default style): the 132
// words within 1.5 points across and 2 up or down. The spaces were dropped on every side, so each
// list stood 10 and 14 points too close to the paragraphs around it, as the peer folder's
// testWORD_numbered_list.doc's lists did.
TEST(TessaryWordPages, ADocsContextualSpacingLeavesOutOnlyTheSpacesBesideItsStyle) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/contextual_doc.doc", 132);
}

// A picture that is a field's result (tests/fixtures/wordpages/NOTE, field_picture: a picture
// inside a hyperlink, which the .doc keeps as a HYPERLINK field) stands on its line, and the words
// after it go on beside it: every word of LibreOffice's page is on ours, each within 1.5 points
// across and 2 points up or down of where LibreOffice sets it. The words after the picture were
// laid out as the picture itself, one character to a picture's width, and fell off the page.
TEST(TessaryWordPages, TextAfterAPictureInAFieldStaysOnTheLine) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/field_picture.doc", 24);
}

// A section on another paper starts a page of its own, whatever its break, and so does one after
// a break to the next column where the section before it has no column left, as LibreOffice
// prints them (tests/fixtures/wordpages/NOTE, column_section: a landscape, a portrait and a
// portrait section of the same paper, each after a break to the next column, then an A4 one and
// one more of its paper after continuous breaks): five pages of LibreOffice's sizes, the last
// two sections sharing the fifth, every word of its pages on ours within 1.5 points across
// and 2 points up or down. Each section after such a break was laid out from the top of the
// section before it, all on one portrait page, their lines over each other, as the peer folder's
// 53379.doc printed its landscape table over a page's text. (A paper compared with the page's own
// height, which a print fixes in whole points, once ended the fifth page before the last
// section, whose text the PDF then lost.)
TEST(TessaryWordPages, ASectionOnAnotherPaperOrAfterAColumnBreakStartsAPage) {
    if (!tsr::testing::HaveCommand("pdfinfo") || !tsr::testing::HaveCommand("pdftotext"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/column_section.doc"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> sizes = {"612x792", "792x612", "612x792", "612x792", "595x841"};
    EXPECT_EQ(tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(out)), sizes);
    EXPECT_EQ(tsr::testing::PDFPageSizesOf(tsr::testing::PDFInfoOf(fixture + ".lo.pdf")), sizes);
    expectWordsInPlace(out, fixture + ".lo.pdf", 75);
}

// A field in a .doc's note is its result (tests/fixtures/wordpages/NOTE, note_fields: the title in
// a footnote, the subject in an endnote): each note's sentence is on our page as on LibreOffice's,
// and a .docx made of the file holds it so too. The note kept the field's marks and code words as
// its text: the page printed "^S TITLE ^TStored Title^U", the .docx "TITLE Stored Title".
TEST(TessaryWordPages, AFieldInADocsNoteIsItsResult) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("unzip"))
        GTEST_SKIP() << "poppler's tools or unzip are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/note_fields.doc"), pdf = folder.native("ours.pdf"),
                      docx = folder.native("ours.docx");
    for (const std::string& out : {pdf, docx}) {
        const TessaryRun run = RunTessary({"convert", fixture, out});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string ours = tsr::testing::RunShell("pdftotext '" + pdf + "' -").output,
                      theirs = tsr::testing::RunShell("pdftotext '" + fixture + ".lo.pdf' -").output,
                      notes = tsr::testing::RunShell("unzip -p '" + docx + "' word/footnotes.xml word/endnotes.xml").output;
    for (const char* sentence :
         {"The footnote names the title Stored Title in its words.", "The endnote names the subject Kept Subject of them."}) {
        EXPECT_NE(theirs.find(sentence), std::string::npos) << sentence;
        EXPECT_NE(ours.find(sentence), std::string::npos) << sentence << " in\n" << ours;
        EXPECT_NE(notes.find(sentence), std::string::npos) << sentence << " in\n" << notes;
    }
    for (const char* code : {"TITLE", "SUBJECT", "\x13", "\x14", "\x15"}) {
        EXPECT_EQ(ours.find(code), std::string::npos) << code;
        EXPECT_EQ(notes.find(code), std::string::npos) << code;
    }
}

// A table nested in a .doc's cell takes its columns from its own rows' definitions
// (tests/fixtures/wordpages/NOTE, nested_widths: an inner table of 2.1, 0.5 and 1 inch columns in
// the outer table's second cell): every word of LibreOffice's page is on ours, each within 1.5
// points across and 2 points up or down. A nested row's cells end with paragraph marks, and the
// look-up of its definition counted cell marks past the row, so the inner table fell back to
// columns of its own making and its first cell's text broke into three lines.
TEST(TessaryWordPages, ANestedDocTableKeepsItsColumnWidths) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/nested_widths.doc", 25);
}

// A .doc's shading of a pattern of dots is the mix of its two colours, and a background of the
// colour value 0 black, as LibreOffice fills them (tests/fixtures/wordpages/NOTE, pattern_shading:
// a paragraph shaded 35 % black over an automatic background, a paragraph of white words on a
// background of 0, a cell 15 %): at 72 dpi our page's grey beside each paragraph's last word and
// inside the cell is LibreOffice's within 8 of 255 (165, 0 and 216). The background alone was
// taken, which drew the dotted paragraph white (Bug53380_1.doc's grey bars were missing) and the
// cell's automatic background black, and the value 0 filled nothing (Bug47958.doc's white
// headings on black cells were white on white).
TEST(TessaryWordPages, ADocsDottedShadingIsItsColoursMix) {
    if (!tsr::testing::HaveCommand("pdftoppm") || !tsr::testing::HaveCommand("pdftotext"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/pattern_shading.doc"), ours = folder.native("ours.png"),
                      theirs = folder.native("theirs");
    const TessaryRun run = RunTessary({"convert", fixture, ours, "--dpi", "72"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(tsr::testing::RunShell("pdftoppm -r 72 -png -f 1 -l 1 -singlefile '" + fixture + ".lo.pdf' '" + theirs + "'")
                  .status,
              0);
    const auto [w, h] = pngSizeOf(ours);
    ASSERT_EQ(pngSizeOf(theirs + ".png"), std::make_pair(w, h));
    const std::vector<double> a = tsr::testing::GreyOfPNGFile(ours), b = tsr::testing::GreyOfPNGFile(theirs + ".png");
    ASSERT_EQ(a.size(), size_t(w) * h);
    ASSERT_EQ(b.size(), a.size());
    // Each sample a few points right of a word of LibreOffice's page, at its middle height.
    const struct {
        const char* word;
        double grey;  // LibreOffice's, of 255
    } samples[] = {{"dots.", 165}, {"black.", 0}, {"Dotted", 216}};
    const auto words = wordsInPlaceOf(fixture + ".lo.pdf");
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.word);
        const auto word = std::find_if(words.begin(), words.end(), [&](const auto& box) { return box.text == sample.word; });
        ASSERT_NE(word, words.end());
        const size_t x = size_t(word->xMax + 40), y = size_t((word->yMin + word->yMax) / 2);
        ASSERT_LT(x, size_t(w));
        ASSERT_LT(y, size_t(h));
        EXPECT_NEAR(b[y * w + x], sample.grey, 8) << "LibreOffice's grey";
        EXPECT_NEAR(a[y * w + x], b[y * w + x], 8) << "at " << x << ", " << y;
    }
}

// A .doc row whose cell stands a margin left of the text and a margin past its right end, at a
// fixed width (tests/fixtures/wordpages/NOTE, wide_row: 8,522 twips in a column of 8,306), keeps
// that width as LibreOffice does: every word of LibreOffice's page is on ours, each within 1.5
// points across and 2 points up or down. Shrunk to the column, the cell's first line lost its
// last word ("for") to the second.
TEST(TessaryWordPages, ADocRowWiderThanItsColumnKeepsItsWidth) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/wide_row.doc", 25);
}

// Tabs to default stops that run past the right margin (tests/fixtures/wordpages/NOTE,
// tab_overflow: thirty underlined tabs after a few words, then sixteen between two) wrap on to
// the next line as LibreOffice sets them: every word of its page is on ours, each within 1.5
// points across and 2 points up or down, from the .doc and the .docx. The tabs ran off the page,
// each paragraph a line, the text after them with them.
TEST(TessaryWordPages, TabsPastTheMarginWrapOnToTheNextLine) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/tab_overflow.doc", "wordpages/tab_overflow.docx"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 14);
    }
}

// A tab in a hanging first line goes to the indent of the lines after it, before the paragraph's
// own stop further on (tests/fixtures/wordpages/NOTE, hanging_tab): every word of LibreOffice's
// page is on ours, each within 1.5 points across and 2 points up or down, from the .doc and the
// .docx. The tab went to the right-aligned stop at 15 cm, pushing the line's words right of it.
TEST(TessaryWordPages, AHangingLinesTabGoesToTheIndent) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/hanging_tab.doc", "wordpages/hanging_tab.docx"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 33);
    }
}

// A tab past the paragraph's own stops goes to the next stop of the document's default interval
// (tests/fixtures/wordpages/NOTE, default_tab: every 2.5 cm, the .doc's dxaTab 1,417 and the
// .docx's w:defaultTabStop): every word of LibreOffice's page is on ours, each within 1.5 points
// across and 2 points up or down, from the .doc and the .docx, after a paragraph's own stop too.
// The stops stood every half inch whatever the file said.
TEST(TessaryWordPages, TabsGoToTheDocumentsDefaultStops) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/default_tab.doc", "wordpages/default_tab.docx"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 25);
    }
}

// Our .docx of the .doc and our .doc of the .docx keep the interval: LibreOffice's pages of them
// hold every word where its pages of the fixtures do. The writers wrote half an inch.
TEST(TessaryWordPages, ASavedDocumentKeepsItsDefaultTabStops) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* kind : {"doc", "docx"}) {
        const std::string other = std::string(kind) == "doc" ? "docx" : "doc";
        const TessaryRun run = RunTessary({"convert", FixturePath(std::string("wordpages/default_tab.") + other),
                                           folder.native(std::string("saved.") + kind)});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const tsr::testing::ToolRun soffice = tsr::testing::RunShell(
        "timeout -k 10 300 soffice -env:UserInstallation=file://" + folder.native("profile") +
        " --headless --convert-to pdf --outdir '" + folder.native("lo") + "' '" + folder.native("saved.doc") + "'");
    ASSERT_EQ(soffice.status, 0) << soffice.output;
    const tsr::testing::ToolRun sofficeX = tsr::testing::RunShell(
        "timeout -k 10 300 soffice -env:UserInstallation=file://" + folder.native("profile") +
        " --headless --convert-to pdf --outdir '" + folder.native("lox") + "' '" + folder.native("saved.docx") + "'");
    ASSERT_EQ(sofficeX.status, 0) << sofficeX.output;
    for (const auto& [ours, theirs] : {std::pair{"lo/saved.pdf", "wordpages/default_tab.docx.lo.pdf"},
                                       std::pair{"lox/saved.pdf", "wordpages/default_tab.doc.lo.pdf"}}) {
        SCOPED_TRACE(ours);
        expectWordsInPlace(folder.native(ours), FixturePath(theirs), 25);
    }
}

// A paragraph's tab stops change its style's, they do not replace them, and a cleared stop
// removes the style's stop at its place (tests/fixtures/wordpages/NOTE, clear_tab). The .docx
// reader read no style's stops and took "clear" for a left stop; the .doc reader kept only the
// paragraph's own change. Our .doc of the .docx and .docx of the .doc keep the cleared stop
// cleared: the .doc writer wrote the stop the deletion hid.
TEST(TessaryWordPages, AClearedTabStopRemovesTheStylesStop) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/clear_tab.doc", "wordpages/clear_tab.docx"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 17);
    }
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* kind : {"doc", "docx"}) {
        SCOPED_TRACE(kind);
        const std::string other = std::string(kind) == "doc" ? "docx" : "doc";
        const TessaryRun run = RunTessary({"convert", FixturePath(std::string("wordpages/clear_tab.") + other),
                                           folder.native(std::string("saved.") + kind)});
        ASSERT_EQ(run.status, 0) << run.err;
        const tsr::testing::ToolRun soffice = tsr::testing::RunShell(
            "timeout -k 10 300 soffice -env:UserInstallation=file://" + folder.native("profile") +
            " --headless --convert-to pdf --outdir '" + folder.native(kind) + "' '" +
            folder.native(std::string("saved.") + kind) + "'");
        ASSERT_EQ(soffice.status, 0) << soffice.output;
        expectWordsInPlace(folder.native(std::string(kind) + "/saved.pdf"),
                           FixturePath("wordpages/clear_tab." + other + ".lo.pdf"), 17);
    }
}

// A heading kept with the next paragraph, whose first line the page has no room for, starts the
// next page with it, and a paragraph kept together that the page would split moves whole
// (tests/fixtures/wordpages/NOTE, keep_next: w:keepNext and w:keepLines, sprmPFKeepFollow and
// sprmPFKeep): every word of LibreOffice's pages is on ours, each within 1.5 points across and 2
// points up or down. Neither was followed: the heading ended page 1 and the kept paragraph was
// split. A chain of paragraphs kept with the next that is longer than a page (keep_chain) breaks:
// the same pages as LibreOffice's, holding every word (where it breaks differs: LibreOffice
// carries the chain's second half over, ours the lines that do not fit).
TEST(TessaryWordPages, KeptParagraphsMoveToTheNextPageTogether) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* kind : {"doc", "docx"}) {
        SCOPED_TRACE(kind);
        expectLibreOfficesWordsInPlace(std::string("wordpages/keep_next.") + kind, 661);
        tsr::testing::TemporaryFolder folder;
        const std::string fixture = FixturePath(std::string("wordpages/keep_chain.") + kind);
        const TessaryRun run = RunTessary({"convert", fixture, folder.native("ours.pdf")});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto texts = [](const std::string& pdf) {
            std::vector<std::string> words;
            uint32_t pages = 0;
            for (const auto& word : wordsInPlaceOf(pdf)) {
                words.push_back(word.text);
                pages = std::max(pages, uint32_t(word.page) + 1);
            }
            std::sort(words.begin(), words.end());
            return std::pair{pages, words};
        };
        const auto [ourPages, ourWords] = texts(folder.native("ours.pdf"));
        const auto [theirPages, theirWords] = texts(fixture + ".lo.pdf");
        EXPECT_EQ(theirPages, 2u);
        EXPECT_EQ(ourPages, theirPages);
        EXPECT_EQ(ourWords, theirWords);
    }
}

// A .doc's table of contents is a field whose result holds a paragraph for each entry
// (tests/fixtures/wordpages/NOTE, contents_field: entries of two levels with dotted leaders, over
// two pages; contents_widow: three-line entries, the page's foot two lines into one). Every word
// of LibreOffice's pages is on ours, each within 1.5 points across and 2 points up or down, a
// leader and the words it joins counted as one word as LibreOffice's PDF holds them (its dots not
// counted). Before, the entries' first-line indents were lost, their space before too (the second
// page began five entries later), a tab to the hanging indent drew the leader of the first entry's
// stop, and an entry that the page broke lost its lines on the next page; and an entry the page's
// foot broke left its last line alone at the next page's top, where LibreOffice moves the entry on
// whole (the peer folder's parentinvguid.doc's contents ran a line ahead from its second page).
TEST(TessaryWordPages, AFieldsResultParagraphsKeepTheirOwnLayout) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    // Words that touch on a line joined, and each leader made one character.
    const auto joined = [](const std::string& pdf) {
        std::vector<tsr::testing::PDFWordBox> words;
        for (tsr::testing::PDFWordBox& word : wordsInPlaceOf(pdf)) {
            tsr::testing::PDFWordBox* last = words.empty() ? nullptr : &words.back();
            if (last && last->page == word.page && std::abs(last->yMax - word.yMax) < 2 &&
                word.xMin - last->xMax < 0.5) {
                last->text += word.text;
                last->xMax = word.xMax;
            } else {
                words.push_back(std::move(word));
            }
        }
        for (tsr::testing::PDFWordBox& word : words)
            word.text = std::regex_replace(word.text, std::regex(R"(\.{2,})"), "~");
        return words;
    };
    const std::pair<const char*, size_t> cases[] = {{"wordpages/contents_field.doc", 391},
                                                    {"wordpages/contents_widow.doc", 1005}};
    for (const auto& [name, count] : cases) {
        SCOPED_TRACE(name);
        tsr::testing::TemporaryFolder folder;
        const std::string fixture = FixturePath(name), out = folder.native("ours.pdf");
        const TessaryRun run = RunTessary({"convert", fixture, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto ours = joined(out), theirs = joined(fixture + ".lo.pdf");
        ASSERT_EQ(theirs.size(), count);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].page, theirs[i].page) << "word " << i << " " << theirs[i].text;
            EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
            EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "word " << i << " " << theirs[i].text;
            EXPECT_NEAR(ours[i].yMax, theirs[i].yMax, 2) << "word " << i << " " << theirs[i].text;
        }
    }
}

// Letter spacing (tests/fixtures/wordpages/NOTE, letter_spacing: runs spaced out by 0.1 cm and
// drawn closer by 0.03 cm, sprmCDxaSpace or the run's w:spacing, and a paragraph whose style
// spaces its letters) puts its room after each character: every word of LibreOffice's page is on
// ours, each within 1.5 points across and 2 points up or down, the spaced run's letters as the
// words pdftotext finds them. The spacing was not read: the lines were narrower and the long
// paragraph broke a line later (the .docx's from its fourth word on).
TEST(TessaryWordPages, LetterSpacingSpacesTheLetters) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/letter_spacing.doc", "wordpages/letter_spacing.docx"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 57);
    }
}

// A centred or right-aligned line that ends in tabs is placed by its text and its tabs, as
// LibreOffice places it (tests/fixtures/wordpages/NOTE, centred_tabs): every word of its page is
// on ours, each within 1.5 points across and 2 points up or down; trailing spaces still hang past
// the line. The tabs were left out as trailing whitespace: "Student" and its twelve tabs stood
// 212 points right of LibreOffice's, "Right with a tab" 29 points.
TEST(TessaryWordPages, ACentredLineEndingInTabsIsPlacedWithThem) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/centred_tabs.doc", 16);
}

// A .doc row's cells that give no padding for their left and right sides pad them by half the
// row's gap between texts (dxaGapHalf), and the padding given above and below stands there too
// (tests/fixtures/wordpages/NOTE, cell_sides): every word of LibreOffice's page is on ours, each
// within 1.5 points across and 2 points up or down. The sides took the 108-twip default, so
// "MMMMM" broke in its 2 cm column, and the rows lost their padding above and below.
TEST(TessaryWordPages, ADocCellsSidesArePaddedByTheRowsGap) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/cell_sides.doc", 33);
}

// A .doc note's text begins with its mark (0x02, tests/fixtures/wordpages/NOTE, note_mark), which
// the page draws as the note's number in the mark's look: the note's line reads "1" and the
// note's words, as LibreOffice's page holds them. The mark was drawn as the missing-glyph box,
// and pdftotext read it as U+0002.
TEST(TessaryWordPages, ADocNotesMarkIsNotDrawn) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/note_mark.doc"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = tsr::testing::RunShell("pdftotext '" + out + "' -").output;
    EXPECT_EQ(text.find('\x02'), std::string::npos);
    EXPECT_NE(text.find("1The note's own words."), std::string::npos) << text;
    EXPECT_NE(tsr::testing::RunShell("pdftotext '" + fixture + ".lo.pdf' -").output.find("1The note's own words."),
              std::string::npos);
}

// A .docx list item whose paragraph names no style is in the default paragraph style
// (tests/fixtures/wordpages/NOTE, unstyled_list_item): its text and number in Normal's Times New
// Roman 12 with Normal's spacing, every word where LibreOffice sets it. It took the default table
// style, which names neither, so its text fell to the document's default Calibri (drawn in
// Carlito) and its number to the default face, as in stress003.docx of the peer folder.
TEST(TessaryWordPages, AListItemWithoutAStyleIsInTheDefaultParagraphStyle) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/unstyled_list_item.docx", 36);
}

// A hyperlink's text is set in its runs' face and size (tests/fixtures/wordpages/NOTE,
// hyperlink_face: one link in Normal's Times New Roman 12, one 14-point bold): every word where
// LibreOffice sets it. The link's result was a run of its text alone, drawn in the default face at
// the default size, so the words after each link stood off by its width (19 of 30 words off).
TEST(TessaryWordPages, AHyperlinksTextKeepsItsRunsFace) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/hyperlink_face.docx", 30);
}

// A nested table's cell of three paragraphs (tests/fixtures/wordpages/NOTE, nested_cell) is one
// cell, its words where LibreOffice sets them. Each paragraph's mark read as the cell's end, so the
// three stood side by side in cells a third as wide, as the peer folder's Bug51890.doc printed.
TEST(TessaryWordPages, ANestedCellsParagraphsStayInTheirCell) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/nested_cell.doc", 49);
}

// A table's indent (w:tblInd, its own or its style's) moves it from the margin, a negative one
// into the left margin (tests/fixtures/wordpages/NOTE, table_indent): every word of LibreOffice's
// page where LibreOffice sets it, under the older layout mode (the indent places the first
// cell's text) and the newer (it places the table's edge). The indent was not read: every table
// stood at the margin, the first table's text 36 points right of LibreOffice's.
TEST(TessaryWordPages, ATablesIndentMovesItFromTheMargin) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/table_indent.docx", "wordpages/table_indent_15.docx"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 46);
    }
}

// A .doc's table stands where its rows' first boundary puts its edge, its first cell's text that
// cell's margin (sprmTCellPaddingDefault) after it (tests/fixtures/wordpages/NOTE, table_indent.doc,
// LibreOffice's .doc of table_indent.docx): the first word of each table's cells starts within 1.5
// points of where LibreOffice prints it. Neither was read, so every table's text stood at the
// margin, 36, 72 and 18 points off.
TEST(TessaryWordPages, ADocTableStandsAtItsRowsFirstBoundary) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/table_indent.doc"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto firstWords = [](const std::string& pdf) {
        std::vector<tsr::testing::PDFWordBox> found;
        for (const tsr::testing::PDFWordBox& word : wordsInPlaceOf(pdf))
            if (word.text == "Pulled" || word.text == "Indented" || word.text == "from" || word.text == "a")
                found.push_back(word);
        return found;
    };
    const auto ours = firstWords(out), theirs = firstWords(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 5u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
        EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "word " << i << " " << theirs[i].text;
    }
}

// A .doc made from a .docx keeps where its tables stand (tests/fixtures/wordpages/NOTE,
// table_indent.docx and table_indent_15.docx, both layout modes): LibreOffice reads our .doc back
// and prints every word within 1.5 points across and 2 up or down of its PDF of the .docx. The
// writer put every row's edge a margin left of the margin, in equal cells of 8522 twips, so each
// table's text stood at the margin, 36, 72 and 18 points off, and the second cells 3 points.
TEST(TessaryWordPages, ADocMadeFromADocxKeepsItsTablesIndent) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::vector<std::string> names = {"table_indent", "table_indent_15"};
    std::string docs;
    for (const std::string& name : names) {
        const TessaryRun run =
            RunTessary({"convert", FixturePath("wordpages/" + name + ".docx"), folder.native(name + ".doc")});
        ASSERT_EQ(run.status, 0) << run.err;
        docs += " '" + folder.native(name + ".doc") + "'";
    }
    const tsr::testing::ToolRun soffice =
        tsr::testing::RunShell("timeout -k 10 300 soffice -env:UserInstallation=file://" + folder.native("profile") +
                               " --headless --convert-to pdf --outdir '" + folder.native("lo") + "'" + docs);
    ASSERT_EQ(soffice.status, 0) << soffice.output;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<tsr::testing::PDFWordBox> ours = wordsInPlaceOf(folder.native("lo/" + name + ".pdf")),
                                                    theirs = wordsInPlaceOf(
                                                        FixturePath("wordpages/" + name + ".docx.lo.pdf"));
        ASSERT_EQ(theirs.size(), 46u);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
            EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "word " << i << " " << theirs[i].text;
            EXPECT_NEAR(ours[i].yMin, theirs[i].yMin, 2) << "word " << i << " " << theirs[i].text;
        }
    }
}

// A paragraph style that hides its text hides every run that does not show itself again
// (tests/fixtures/wordpages/NOTE, style_hidden_text): LibreOffice's 15 words where it sets them.
// Only the run's own and its character style's w:vanish were read, so the run hidden by Normal
// printed, as the peer folder's testWORD_emptyParaInTextbox.docx printed a second page of it.
TEST(TessaryWordPages, AParagraphStylesHiddenTextStaysHidden) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/style_hidden_text.docx", 15);
}

// A paragraph whose text is all hidden takes no line, whether its mark is hidden by the mark's
// own properties, by its paragraph style or not at all (tests/fixtures/wordpages/NOTE,
// hidden_paragraphs): in both formats LibreOffice's 6 words where it sets them, "After them." right
// below the first line. The style's and the shown mark's paragraphs each left an empty line in the
// .docx, all three in LibreOffice's .doc, so "After" stood 48 and 73 points too low. Nor does an
// empty paragraph whose style hides its mark, nor a hidden paragraph's own space before
// (styled_hidden_marks: 12 words, and LibreOffice's .doc of it, whose mark character's properties
// the style hides); the empty paragraph left a line (22 points) and the space before stood (26
// points more), and in the .doc the empty line stayed until the mark's formatting was kept.
TEST(TessaryWordPages, AParagraphOfHiddenTextTakesNoLine) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    const std::pair<const char*, size_t> fixtures[] = {{"wordpages/hidden_paragraphs.docx", 6},
                                                       {"wordpages/hidden_paragraphs.doc", 6},
                                                       {"wordpages/styled_hidden_marks.docx", 12},
                                                       {"wordpages/styled_hidden_marks.doc", 12}};
    for (const auto& [fixture, words] : fixtures) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, words);
    }
}

// An empty paragraph's line is as tall as its mark's face and size make it (tests/fixtures/
// wordpages/NOTE, empty_marks: a 28-point and a 5-point mark, an empty paragraph of a 24-point
// style, and a 28-point mark in the footer): LibreOffice's 18 words where it sets them. Set in the
// default face, each empty line stood 11 points tall, the words below the large marks up to 40
// points too high and the footer's first line 20 too low.
TEST(TessaryWordPages, AnEmptyParagraphIsAsTallAsItsMark) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/empty_marks.docx", "wordpages/empty_marks.doc"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 18);
    }
}

// A footer shorter than its area ends at its distance from the paper's bottom edge
// (tests/fixtures/wordpages/NOTE, footer_distance: two lines in a 54-point area, half an inch
// above the edge): LibreOffice's 34 words where it sets them, the footer's with the header's and
// the body's, from the .doc and the .docx. The footer stood at the top of its area, 20 points
// above LibreOffice's.
TEST(TessaryWordPages, AFooterEndsAtItsDistanceFromThePapersEdge) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/footer_distance.doc", "wordpages/footer_distance.docx"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 34);
    }
}

// A paragraph holding nothing but a floating picture's anchor keeps a line as tall as its mark's
// font (tests/fixtures/wordpages/NOTE, anchor_line: a 12-point paragraph and one of a 20-point
// style, each holding only its picture's anchor): LibreOffice's 12 words where it sets them. Each
// such line stood under a point tall, the text after the two anchors 35 points too high.
TEST(TessaryWordPages, AParagraphOfAnAnchorAloneKeepsItsLine) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/anchor_line.doc", 12);
}

// A page with footnotes holds text down to its notes (tests/fixtures/wordpages/NOTE, note_room: 60
// one-line paragraphs, the third with a footnote of three lines): every word of LibreOffice's two
// pages on ours, the first page ending at the 43rd line. The text stood above the first reserve of
// the page's bottom that its notes fitted under, a tenth of the page at a time: 40 lines.
TEST(TessaryWordPages, APageHoldsTextDownToItsFootnotes) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    // The body's words but the lines' numbers and "body", which the third line's reference mark
    // joins or splits as each program's PDF places it; the notes' own lines are left out.
    const std::regex plain("^(Line|of|the|one|sixty\\.)$");
    const auto body = [&](const tsr::testing::PDFWordBox& word) {
        return (word.page > 0 || word.yMax < 680) && std::regex_match(word.text, plain);
    };
    tsr::testing::TemporaryFolder folder;
    for (const char* name : {"wordpages/note_room.docx", "wordpages/note_room.doc"}) {
        SCOPED_TRACE(name);
        const std::string fixture = FixturePath(name), out = folder.native("ours.pdf");
        const TessaryRun run = RunTessary({"convert", fixture, out});
        ASSERT_EQ(run.status, 0) << run.err;
        expectWordsInPlace(out, fixture + ".lo.pdf", 360, body);
    }
}

// A paragraph whose text ends with a line break has its mark on a line of its own, an empty line
// after the text (tests/fixtures/wordpages/NOTE, line_break_end: three such paragraphs and one
// after them, in a .docx and LibreOffice's .doc of it): every word where LibreOffice sets it. The
// break ended the paragraph: each paragraph after the first stood a line higher than the last.
TEST(TessaryWordPages, ALineBreakEndingAParagraphLeavesAnEmptyLine) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/line_break_end.docx", "wordpages/line_break_end.doc"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 25);
    }
}

// No line breaks after a slash a word goes on from (tests/fixtures/wordpages/NOTE, slashed_words:
// "and/or", an address, a path, "ABC/DEF" and others in paragraphs 150 points wide): LibreOffice's
// 42 words where it sets them, the address broken where its line is full. Lines broke after each
// slash ("and/" at one line's end, "http://" at another's), as in the peer folder's
// Docx4j_GettingStarted.docx, whose addresses so ran its text a line ahead of LibreOffice's.
TEST(TessaryWordPages, ASlashedWordIsKeptWhole) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/slashed_words.docx", 42);
}

// A .doc's cell of empty paragraphs keeps every one of them, each a line of its mark's font
// (tests/fixtures/wordpages/NOTE, empty_cells: a row of one cell across both columns holding two
// empty 20-point paragraphs, a row of such cells, and a first cell that opens with one): LibreOffice's
// 19 words where it sets them. A cell kept only its last empty paragraph, and the rows after the
// two stood 33 and 67 points high, as the peer folder's Bug47286.doc lost 21 points at each row
// that spaces its form's parts.
TEST(TessaryWordPages, ADocsCellOfEmptyParagraphsKeepsEachLine) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/empty_cells.doc", 19);
}

// A .doc or .docx whose styles, runs and document defaults give no size (tests/fixtures/wordpages/
// NOTE, default_size_unset, unsized) is set at the format's default, 10 points, as LibreOffice
// prints it: every word where LibreOffice sets it. At the layout's own default, 11 points, every
// line stood lower (3 points by the third of the .doc, 6.3 by the second paragraph of the .docx)
// and every word wider (the last of the .doc's second line 12 points right), as in the peer
// folder's simple.doc, Bug49919.doc, TestSectionDictionary.doc and checkboxes.docx.
TEST(TessaryWordPages, ADocumentWithoutASizeIsSetAtTheFormatsDefault) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    const std::pair<const char*, size_t> cases[] = {{"wordpages/default_size_unset.doc", 30},
                                                    {"wordpages/unsized.docx", 122}};
    for (const auto& [fixture, words] : cases) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, words);
    }
}

// A .doc's symbol (tests/fixtures/wordpages/NOTE, symbol_run: "(" in the text, the symbol's code
// and face in the run's sprmCSymbol) is the symbol on the page: the PDF's words are LibreOffice's,
// the symbol font's private-use codes U+F0B0, U+F071 and U+F0FC among them, and so are the
// document's text's. Read as its text, each was a "(" ("40(C,").
TEST(TessaryWordPages, ASymbolCharacterIsTheSymbolItsRunNames) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/symbol_run.doc"), out = folder.native("symbols.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto ours = wordsInPlaceOf(out), theirs = wordsInPlaceOf(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 10u);
    EXPECT_EQ(theirs[2].text,
              "40\xEF\x82\xB0"
              "C,");
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
    // The document's text, by either command, holds the same codes (as LibreOffice's text export
    // of the file does).
    const std::string text =
        "Stored at 40\xEF\x82\xB0"
        "C, the angle \xEF\x81\xB1 kept, done \xEF\x83\xBC here.\n";
    const TessaryRun cat = RunTessary({"cat", fixture});
    ASSERT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, text);
    const std::string plain = folder.native("symbols.txt");
    ASSERT_EQ(RunTessary({"convert", fixture, plain}).status, 0);
    EXPECT_EQ(tsr::testing::ReadFileText(plain), text);
}

// A .doc's optional hyphen and non-breaking hyphen (tests/fixtures/wordpages/NOTE, hyphens) are
// drawn as a .docx's are: the optional one not at all inside its word, the other as a hyphen. The
// PDF's words are LibreOffice's, each within 1.5 points across and 2 up or down of where it sets
// them (the non-breaking one read as "-", as in LibreOffice's PDF). Before, each was the face's
// missing-glyph box, and an optional hyphen drawn as nothing split its word in two for a reader.
TEST(TessaryWordPages, ADocsHyphensAreDrawnAsHyphens) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/hyphens.doc"), out = folder.native("hyphens.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto ours = wordsInPlaceOf(out);
    const auto theirs = wordsInPlaceOf(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 12u);
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_EQ(theirs[8].text, "non-breaking");
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
        EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "word " << i << " " << theirs[i].text;
        EXPECT_NEAR(ours[i].yMax, theirs[i].yMax, 2) << "word " << i << " " << theirs[i].text;
    }
}

// A tab to a stop with a leader (tests/fixtures/wordpages/NOTE, tab_leaders, leader_widths) is
// filled with the leader's character from the text before it to the stop: each line of
// pdftotext's text is LibreOffice's, the text on both sides and the leader between joined as one
// word as in its PDF, with as many dots or underscores as LibreOffice prints, in nine faces and
// sizes. Before, the tab was a blank and the lines read "Introduction 1"; then the leaders fitted
// their characters at their own widths, two dots more or less than LibreOffice's in six of the
// nine lines and an underscore short.
TEST(TessaryWordPages, ATabsLeaderFillsItUpToItsStop) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    // A line's text with its leader (a stretch of two or more dots or underscores) taken out, and
    // the leader's length. A space that pdftotext reads between the leader and the text after it
    // is left out: our leader's last character ends up to a point short of that text in the PDF
    // (docs/not-yet.md), and the counts are what this compares.
    const auto leaderOf = [](const std::string& line) -> std::pair<std::string, size_t> {
        std::smatch found;
        if (!std::regex_search(line, found, std::regex(R"((\.{2,}|_{2,}) ?)"))) return {line, 0};
        return {found.prefix().str() + "|" + found.suffix().str(), size_t(found.length(1))};
    };
    tsr::testing::TemporaryFolder folder;
    const std::pair<const char*, size_t> cases[] = {
        {"wordpages/tab_leaders.doc", 3},   {"wordpages/tab_leaders.docx", 3},
        {"wordpages/leader_widths.doc", 9}, {"wordpages/leader_widths.docx", 9}};
    for (const auto& [name, count] : cases) {
        SCOPED_TRACE(name);
        const std::string fixture = FixturePath(name), out = folder.native("leaders.pdf");
        const TessaryRun run = RunTessary({"convert", fixture, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto textOf = [](const std::string& pdf) {
            std::vector<std::string> lines;
            for (const std::string& line :
                 tsr::testing::OutputLines(tsr::testing::RunShell("pdftotext '" + pdf + "' -").output))
                if (!line.empty() && line != "\f") lines.push_back(line);
            return lines;
        };
        const std::vector<std::string> ours = textOf(out), theirs = textOf(fixture + ".lo.pdf");
        ASSERT_EQ(theirs.size(), count);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            const auto [ourText, ourLeader] = leaderOf(ours[i]);
            const auto [theirText, theirLeader] = leaderOf(theirs[i]);
            EXPECT_EQ(ourText, theirText) << ours[i];
            EXPECT_GT(theirLeader, 20u);
            EXPECT_EQ(ourLeader, theirLeader) << ours[i];
        }
    }
}

// Hidden text (tests/fixtures/wordpages/NOTE, hidden_text): a run hidden by its own w:vanish, one
// hidden by its character style and one of that style shown again by its own w:vanish "0" (in
// LibreOffice's .doc: sprmCFVanish) keep what they are through every save: each of the .docx and
// .doc fixtures saved as .docx and .doc reads back with the same runs hidden (lxml; a .doc through
// LibreOffice). Across the formats the property was dropped and the hidden words saved visible.
TEST(TessaryWordPages, HiddenTextStaysHiddenThroughEverySave) {
    const std::string expected =
        "Shown before [own hidden words] shown between [styled hidden words] shown again styled but shown "
        "shown last.\nA second paragraph, all of it shown.\n";
    tsr::testing::TemporaryFolder folder;
    std::string saves;
    for (const char* from : {"docx", "doc"})
        for (const char* to : {"docx", "doc"}) {
            const std::string out = folder.native(std::string("from_") + from + "." + to);
            const TessaryRun run =
                RunTessary({"convert", FixturePath(std::string("wordpages/hidden_text.") + from), out});
            ASSERT_EQ(run.status, 0) << run.err;
            saves += " '" + out + "'";
        }
    const tsr::testing::ToolRun read =
        tsr::testing::RunPythonChecker("'" + FixturePath("wordpages/hidden_runs.py") + "' '" +
                                       FixturePath("wordpages/hidden_text.docx") + "'" + saves);
    if (read.status == tsr::testing::kToolMissing)
        GTEST_SKIP() << "reading the saves needs python3 with lxml and LibreOffice";
    ASSERT_EQ(read.status, 0) << read.output;
    std::string all;
    for (int i = 0; i < 5; ++i) all += expected;
    EXPECT_EQ(read.output, all);
}

// Hidden text is not on the page (tests/fixtures/wordpages/NOTE, hidden_text): the words of our
// PDF of the .docx and of LibreOffice's .doc are LibreOffice's, in its order, and the first line's
// words end within 3 points of its; `cat` and the .txt output of both leave them out too. Printed,
// the hidden runs added seven words and pushed the line's end past the margin.
TEST(TessaryWordPages, HiddenTextIsLeftOffThePage) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* fixture : {"wordpages/hidden_text.docx", "wordpages/hidden_text.doc"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native("hidden.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<tsr::testing::PDFWordBox> ours = wordsInPlaceOf(out),
                                                    theirs =
                                                        wordsInPlaceOf(FixturePath(std::string(fixture) + ".lo.pdf"));
        ASSERT_EQ(theirs.size(), 18u);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
            if (i < 11) EXPECT_NEAR(ours[i].xMax, theirs[i].xMax, 3) << ours[i].text;
        }
    }
    // `cat` and the .txt output of both forms leave them out too (a .doc's printed them, its plain
    // text being read from the file's own text and runs).
    const std::vector<std::string> shown = {"Shown before shown between shown again styled but shown shown last.",
                                            "A second paragraph, all of it shown."};
    for (const char* fixture : {"wordpages/hidden_text.docx", "wordpages/hidden_text.doc"}) {
        SCOPED_TRACE(fixture);
        const TessaryRun cat = RunTessary({"cat", FixturePath(fixture)});
        ASSERT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(tsr::testing::NormalisedTextLines(cat.out), shown);
        const std::string text = folder.native("hidden.txt");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), text});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(tsr::testing::NormalisedTextLines(tsr::testing::ReadFileText(text)), shown);
    }
}

// Shown text in a paragraph whose mark alone is hidden stays a paragraph of its own, as LibreOffice
// prints it, also where that paragraph ends a section or the body (tests/fixtures/wordpages/NOTE,
// hidden_mark, and hidden_mark_sprm, a .doc whose mark sprmCFVanish hides): `cat`, the .txt output
// and the pages hold LibreOffice's lines, the pages' words where LibreOffice sets them, and both
// saves of the .docx, read back by lxml (the .doc through LibreOffice's .docx of it), hold each
// line once. The .docx reader read such a paragraph as none, its text on no page and in neither
// save (`cat` printed two of the five lines); the .doc's plain text left the hidden mark out with
// the hidden text, joining its paragraph to the next.
TEST(TessaryWordPages, ShownTextBeforeAHiddenMarkIsKept) {
    struct Form {
        const char* fixture;
        std::vector<std::string> lines;
        size_t words;
    };
    const std::vector<std::string> docx = {"Before the hidden mark.", "Shown text whose mark alone is hidden.",
                                           "The paragraph after it.", "A section ends here, its mark hidden.",
                                           "Last words, their mark hidden."};
    const std::vector<Form> forms = {
        {"wordpages/hidden_mark.docx", docx, 27},
        {"wordpages/hidden_mark_sprm.doc", {docx[0], docx[1], docx[2]}, 15},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.fixture);
        const std::string fixture = FixturePath(form.fixture);
        const TessaryRun cat = RunTessary({"cat", fixture});
        ASSERT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(tsr::testing::NormalisedTextLines(cat.out), form.lines);
        const std::string text = folder.native("hidden_mark.txt");
        const TessaryRun toText = RunTessary({"convert", fixture, text});
        ASSERT_EQ(toText.status, 0) << toText.err;
        EXPECT_EQ(tsr::testing::NormalisedTextLines(tsr::testing::ReadFileText(text)), form.lines);
        if (tsr::testing::HaveCommand("pdftotext")) expectLibreOfficesWordsInPlace(form.fixture, form.words);
    }
    std::string saves;
    for (const char* to : {"docx", "doc"}) {
        const std::string out = folder.native(std::string("hidden_mark.") + to);
        const TessaryRun run = RunTessary({"convert", FixturePath("wordpages/hidden_mark.docx"), out});
        ASSERT_EQ(run.status, 0) << run.err;
        saves += " '" + out + "'";
    }
    const tsr::testing::ToolRun read =
        tsr::testing::RunPythonChecker("'" + FixturePath("wordpages/hidden_runs.py") + "'" + saves);
    if (read.status == tsr::testing::kToolMissing)
        GTEST_SKIP() << "reading the saves needs python3 with lxml and LibreOffice";
    ASSERT_EQ(read.status, 0) << read.output;
    std::vector<std::string> twice = docx;
    twice.insert(twice.end(), docx.begin(), docx.end());
    EXPECT_EQ(tsr::testing::NormalisedTextLines(read.output), twice);
}

// A .doc written again as .docx goes through the writer of new packages: a struck, double-struck,
// raised or lowered run keeps its mark (tests/fixtures/wordpages/NOTE, strike and scripts; LibreOffice's
// .doc of each), read back by python-docx. That writer wrote none of the four.
TEST(TessaryWordPages, LinesThroughAndScriptsSurviveADocSavedAsDocx) {
    tsr::testing::TemporaryFolder folder;
    std::string saves;
    for (const char* name : {"strike", "scripts"}) {
        const std::string out = folder.native(std::string(name) + ".docx");
        const TessaryRun run = RunTessary({"convert", FixturePath(std::string("wordpages/") + name + ".doc"), out});
        ASSERT_EQ(run.status, 0) << run.err;
        saves += " '" + out + "'";
    }
    const tsr::testing::ToolRun read =
        tsr::testing::RunPythonChecker("'" + FixturePath("wordpages/run_marks.py") + "'" + saves);
    if (read.status == tsr::testing::kToolMissing) GTEST_SKIP() << "reading the saves needs python-docx";
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, "plain single[strike] double[dstrike]\nbefore super[super] middle sub[sub] after\n");
}

// A chart standing in a line (tests/fixtures/wordpages/NOTE, chart_inline) is drawn into the
// page as it prints, its title, axis labels, categories and legend as text at the 10 points a
// document's chart text takes where its part names no size: the PDF's words are LibreOffice's
// (28), and each category's name stays on one line, left to right. The chart was a bitmap with
// no words in it; at the chart view's own size the categories were turned aslant and cut. The
// title, which names no size or weight, is 18 points and bold, as LibreOffice sets it: it spans
// LibreOffice's "Sales" to "quarter" within 1.5 points (it was the view's own regular face, 9
// points narrower at each end).
TEST(TessaryWordPages, AChartsTextIsTextOnThePage) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/chart_inline.docx"), out = folder.native("chart.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> theirs = sortedWordsOf(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 28u);
    EXPECT_EQ(sortedWordsOf(out), theirs);
    // Upright, one line high, in the categories' order (the box pdftotext gives a word turned
    // aslant is as tall as it is wide).
    std::vector<tsr::testing::PDFWordBox> categories;
    for (const auto& word : wordsInPlaceOf(out))
        if (word.text.rfind("Category", 0) == 0) categories.push_back(word);
    ASSERT_EQ(categories.size(), 3u);
    for (size_t i = 0; i < categories.size(); ++i) {
        EXPECT_LT(categories[i].yMax - categories[i].yMin, 16) << i;
        if (i > 0) EXPECT_GT(categories[i].xMin, categories[i - 1].xMax) << i;
    }
    // The title's ends: its first word's left and its last word's right (pdftotext may read our
    // title as one word).
    const auto titleEnds = [](const std::string& pdf) {
        double left = 1e9, right = -1e9;
        for (const auto& word : wordsInPlaceOf(pdf)) {
            if (word.text.rfind("Sales", 0) == 0) left = std::min(left, word.xMin);
            if (word.text.size() >= 7 && word.text.compare(word.text.size() - 7, 7, "quarter") == 0)
                right = std::max(right, word.xMax);
        }
        return std::pair{left, right};
    };
    const auto [left, right] = titleEnds(out);
    const auto [theirLeft, theirRight] = titleEnds(fixture + ".lo.pdf");
    EXPECT_NEAR(left, theirLeft, 1.5);
    EXPECT_NEAR(right, theirRight, 1.5);
}

// A metafile set in its line (tests/fixtures/wordpages/NOTE, metafile_inline: LibreOffice's .doc
// and .docx of a text metafile between two words) prints as its records, as LibreOffice prints
// it: its text is on the page, every word of LibreOffice's page on ours within 1.5 points across
// and 2 up or down. The picture printed as a bitmap of itself, its text no text, as the peer
// folder's 20-Force-on-a-current-S00.doc lost its figures' labels. (The metafile's Cyrillic and
// Greek line, which the metafile names in its own character sets, is drawn without text and set
// apart.)
TEST(TessaryWordPages, AMetafileInItsLinePrintsItsRecords) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    const auto keptWord = [](const tsr::testing::PDFWordBox& word) {
        return word.text != "Привет," && word.text != "Αθαλία";
    };
    for (const char* name : {"wordpages/metafile_inline.doc", "wordpages/metafile_inline.docx"}) {
        SCOPED_TRACE(name);
        expectLibreOfficesWordsInPlace(name, 32, keptWord);
    }
}

// A floating picture whose .doc shape is flagged as an embedded object's (tests/fixtures/
// wordpages/NOTE, object_preview) is the object's stand-in: it prints as its bitmap, as
// LibreOffice prints such previews (the peer folder's Bug50936_1.doc, whose PDF has none of its
// eighteen equations' text and draws them as pictures), so the page's text has the paragraphs'
// words and none of the metafile's. The same picture not flagged (floating_preview_base) still
// prints as its records, its text on the page. Before, the flag was not looked at and the
// preview's words were printed too (297 of Bug50936_1.doc's).
TEST(TessaryWordPages, AFloatingObjectsPreviewPrintsAsItsBitmap) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdfimages"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const struct {
        const char* name;
        bool preview;
    } cases[] = {{"wordpages/floating_preview_base.doc", false}, {"wordpages/object_preview.doc", true}};
    size_t plainPictures = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string pdf = folder.native(each.preview ? "preview.pdf" : "plain.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(each.name), pdf});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> words = sortedWordsOf(pdf);
        const auto has = [&](const char* word) { return std::binary_search(words.begin(), words.end(), word); };
        EXPECT_TRUE(has("Before"));
        EXPECT_TRUE(has("after."));
        EXPECT_EQ(has("fox"), !each.preview);
        EXPECT_EQ(has("0123456789"), !each.preview);
        if (!each.preview) plainPictures = picturesDrawnIn(pdf);
        else EXPECT_GT(picturesDrawnIn(pdf), plainPictures);
    }
}

// Runs in capitals (w:caps, a .doc's sprmCFCaps) and small capitals (w:smallCaps, sprmCFSmallCaps),
// by themselves and by a character style, one turning its style's off (tests/fixtures/wordpages/
// NOTE, capitals, and LibreOffice's .doc of it): every word of LibreOffice's page is on ours, in
// its capitals, each within 1.5 points across and 2 points up or down (33 words). The properties
// were not read, and the words stood as written (in the .doc until now, as the peer folder's
// capitalized.doc and parentinvguid.doc printed their headings).
TEST(TessaryWordPages, CapitalsAndSmallCapitalsAreDrawnAsSuch) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/capitals.docx", "wordpages/capitals.doc"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 33);
    }
}

// A page break that ends its paragraph (tests/fixtures/wordpages/NOTE, break_ends: one after a
// paragraph's text, one in the middle of a paragraph, one alone in its paragraph, one ending the
// document) leaves no empty line at the next page's top, and the last one no empty page: every
// word of LibreOffice's four pages is on ours, each within 1.5 points across and 2 up or down
// (32 words), in the .docx and in LibreOffice's .doc of it. The .docx's second page started one
// line and its space after lower, and a fifth, empty page followed the last.
TEST(TessaryWordPages, APageBreakEndingItsParagraphLeavesNoEmptyLine) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/break_ends.docx", "wordpages/break_ends.doc"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 32);
        tsr::testing::TemporaryFolder folder;
        const std::string out = folder.native("pages.pdf");
        ASSERT_EQ(RunTessary({"convert", FixturePath(fixture), out}).status, 0);
        EXPECT_EQ(tsr::testing::PDFInfoField(tsr::testing::PDFInfoOf(out), "Pages"), "4");
    }
}

// Paragraphs right to left by their style alone (tests/fixtures/wordpages/NOTE, styled_rtl: a
// "Normal" with w:bidi) are laid out right to left: the Arabic line ends at the right margin and
// the jc values read as the format's start and end, "right" standing at the left margin and
// "left" at the right one, as LibreOffice prints them. Every Latin word within 1.5 points of
// LibreOffice's, the Arabic line's end too (its words are set in another face than LibreOffice's,
// so their widths differ). The style's w:bidi was not read: every line stood as left to right.
TEST(TessaryWordPages, AStylesRightToLeftDirectionLaysOutItsParagraphs) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/styled_rtl.docx"), out = folder.native("rtl.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto ours = wordsInPlaceOf(out), theirs = wordsInPlaceOf(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 19u);
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_NEAR(ours[2].xMax, theirs[2].xMax, 1.5) << "the Arabic line's end";
    for (size_t i = 3; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
        EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "word " << i << " " << theirs[i].text;
    }
}

// Chinese and Latin letters side by side with no space between them (tests/fixtures/wordpages/
// NOTE, asian_latin) are set a fifth of their size apart, as LibreOffice sets them at 12 and at
// 24 points: every word of LibreOffice's page is on ours, each within 1.5 points across and 2 up
// or down (11 words; pdftotext splits the words where the room is). The letters stood together,
// and each line's words ran 2.4 points a meeting short.
TEST(TessaryWordPages, AsianAndLatinLettersAreSetApart) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/asian_latin.docx", 11);
}

// A line-height multiple above one adds its part of the line's text alone, not of an inline
// picture taller than the text, and a least height leaves a taller picture's line as it is
// (tests/fixtures/wordpages/NOTE, picture_spacing: a 200 pt picture under 1.15 lines, one of
// 100 pt beside words under double lines, one of 80 pt in lines at least 24 pt). Every word of
// LibreOffice's page is on ours in both formats, within 1.5 points across, and as far below the
// page's first word as on LibreOffice's within 1.5 points (the two PDFs' word boxes are of other
// heights, so their tops are compared from the first line's). The multiple took its part of the
// picture's height too: 28 points more than LibreOffice's under the first picture, 89 under the
// second, and every word after them stood that much lower.
TEST(TessaryWordPages, AMultipleSpacesALinesTextNotItsPicture) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* name : {"wordpages/picture_spacing.docx", "wordpages/picture_spacing.doc"}) {
        SCOPED_TRACE(name);
        tsr::testing::TemporaryFolder folder;
        const std::string fixture = FixturePath(name), out = folder.native("ours.pdf");
        const TessaryRun run = RunTessary({"convert", fixture, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto ours = wordsInPlaceOf(out), theirs = wordsInPlaceOf(fixture + ".lo.pdf");
        ASSERT_EQ(theirs.size(), 22u);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
            EXPECT_EQ(ours[i].page, theirs[i].page) << "word " << i;
            EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "word " << i << " " << theirs[i].text;
            EXPECT_NEAR(ours[i].yMin - ours[0].yMin, theirs[i].yMin - theirs[0].yMin, 1.5)
                << "word " << i << " " << theirs[i].text;
        }
    }
}

// A table whose cells do not all have widths keeps its grid's, narrower or wider than its
// column, unless its own width is a share of the column (tests/fixtures/wordpages/NOTE,
// grid_widths): every word is on ours within 1.5 points across and 2 up or down of LibreOffice's.
// Such tables were stretched or shrunk to the column: the first table's second cell started
// 116 points right of LibreOffice's, the second's 84 points left.
TEST(TessaryWordPages, ATableWithoutAllItsCellWidthsKeepsItsGrid) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/grid_widths.docx", 15);
}

// A table whose own width is a share of its column (w:tblW of type "pct"; tests/fixtures/
// wordpages/NOTE, share_widths: 40 % with a grid as wide, with one wider than the column and with
// cells all of fixed widths, and 78.76 % with cells given as shares) fills that share, its columns
// in proportion, as LibreOffice lays it out: every word within 1.5 points across and up or down of
// LibreOffice's. Such tables filled the whole column, the second cells 130 points right of
// LibreOffice's, and the one of fixed cells kept them, 64 points right.
TEST(TessaryWordPages, ATableWhoseWidthIsAShareFillsThatShare) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/share_widths.docx", 20);
}

// Text whose styles name the theme's minor font in a package without a theme part (tests/fixtures/
// wordpages/NOTE, themeless; as the peer folder's header-simple.docx and a fuzzed file are) is set
// in the face this machine gives a name it does not know, as LibreOffice sets it: every word within
// 1.5 points across and up or down of LibreOffice's. It was set in the face for text naming none,
// Liberation Sans, each line's words drawing further left of LibreOffice's, 20 points by its end.
TEST(TessaryWordPages, AThemeFaceThePackageLacksIsSetAsAnUnknownName) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/themeless.docx", 22);
}

// A list's number is set in the face its paragraph's text is drawn in where the name has no face
// of its own here (tests/fixtures/wordpages/NOTE, label_face: "Aptos", which this machine draws
// in DejaVu Sans, as LibreOffice does): every word of LibreOffice's in order, each number as wide
// as LibreOffice's within 0.3 points. The numbers were set in the list's default face, Liberation
// Sans, 1.4 points narrower.
TEST(TessaryWordPages, AListsNumberIsSetInItsTextsFace) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/label_face.docx"), out = folder.native("labels.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto wordsOf = [](const std::string& pdf) {
        return tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output);
    };
    const auto ours = wordsOf(out), theirs = wordsOf(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 18u);
    ASSERT_EQ(ours.size(), theirs.size());
    size_t numbers = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].text, theirs[i].text) << "word " << i;
        if (!std::regex_match(theirs[i].text, std::regex(R"([0-9]+\.)"))) continue;
        ++numbers;
        EXPECT_NEAR(ours[i].xMax - ours[i].xMin, theirs[i].xMax - theirs[i].xMin, 0.3) << theirs[i].text;
    }
    EXPECT_EQ(numbers, 3u);
}

// The pixels near a colour (each channel within 40) on a PDF's first page drawn at 72 dpi by
// pdftoppm into the folder under the name, and the box around them (left, top, right, bottom).
// The pixels near a colour (each channel within `near`, 40 unless given) on a PDF's first page
// drawn at 72 dpi by pdftoppm into the folder under the name, and the box around them (left, top,
// right, bottom).
struct ColourPixels {
    size_t count = 0;
    std::array<int, 4> box{1 << 20, 1 << 20, -1, -1};
};
ColourPixels colourPixelsOf(const tsr::testing::TemporaryFolder& folder, const std::string& from,
                            const std::string& name, std::array<int, 3> color, int near = 40) {
    ColourPixels found;
    const std::string stem = folder.native(name);
    if (tsr::testing::RunShell("pdftoppm -r 72 -png -singlefile '" + from + "' '" + stem + "'").status != 0)
        return found;
    const std::vector<uint8_t> png = tsr::testing::ReadFileBytes(stem + ".png");
    const tsr::Ref<tsr::Picture> decoded = tsr::picture::DecodePicture(png.data(), png.size());
    if (!decoded || decoded->channels() < 3) return found;
    for (uint32_t y = 0; y < decoded->pixelHeight(); ++y)
        for (uint32_t x = 0; x < decoded->pixelWidth(); ++x) {
            const uint8_t* p = decoded->row(y) + size_t(x) * decoded->channels();
            if (std::abs(p[0] - color[0]) >= near || std::abs(p[1] - color[1]) >= near ||
                std::abs(p[2] - color[2]) >= near)
                continue;
            ++found.count;
            found.box = {std::min(found.box[0], int(x)), std::min(found.box[1], int(y)),
                         std::max(found.box[2], int(x)), std::max(found.box[3], int(y))};
        }
    return found;
}

// Each colour's pixels on our page span LibreOffice's box within 2 pixels and, where `counted`,
// number within a fifth of LibreOffice's (at least `least` of them on LibreOffice's page).
struct ExpectedColour {
    const char* name;
    std::array<int, 3> color;
    bool counted;
    size_t least;
};
void expectColoursLikeLibreOffices(const tsr::testing::TemporaryFolder& folder, const std::string& ours,
                                   const std::string& theirs, std::initializer_list<ExpectedColour> colours,
                                   int near = 40) {
    for (const ExpectedColour& colour : colours) {
        SCOPED_TRACE(colour.name);
        const ColourPixels found =
            colourPixelsOf(folder, ours, std::string("ours_") + colour.name, colour.color, near);
        const ColourPixels wanted =
            colourPixelsOf(folder, theirs, std::string("theirs_") + colour.name, colour.color, near);
        ASSERT_GT(wanted.count, colour.least);
        if (colour.counted) EXPECT_NEAR(double(found.count), double(wanted.count), wanted.count / 5.0);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(found.box[i], wanted.box[i], 2) << "edge " << i;
    }
}

// Border lines are drawn in the colours the file gives them (tests/fixtures/wordpages/NOTE,
// border_colors: the table's blue, the first cell's own red left side, a paragraph's green
// frame): on both pages drawn at 72 dpi by pdftoppm, the pixels of each table colour (each
// channel within 40) number within a fifth of LibreOffice's and span its box within 2 pixels; the
// frame's green spans LibreOffice's left, top and right within 3 (our paragraph lines are one
// pixel where LibreOffice draws the file's 3 points, and our frame takes in the space after the
// paragraph, so neither its count nor its bottom is compared). All were drawn black.
TEST(TessaryWordPages, BordersAreDrawnInTheirColours) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/border_colors.docx"), pdf = folder.native("ours.pdf");
    ASSERT_EQ(RunTessary({"convert", fixture, pdf}).status, 0);
    const auto pixelsOf = [&](const std::string& from, const std::string& name, std::array<int, 3> color) {
        return colourPixelsOf(folder, from, name, color);
    };
    const struct {
        const char* name;
        std::array<int, 3> color;
        bool table;
    } colours[] = {{"blue", {0x2E, 0x75, 0xB6}, true}, {"red", {0xC0, 0x00, 0x00}, true}, {"green", {0x70, 0xAD, 0x47}, false}};
    for (const auto& colour : colours) {
        SCOPED_TRACE(colour.name);
        const ColourPixels ours = pixelsOf(pdf, std::string("ours_") + colour.name, colour.color);
        const ColourPixels theirs = pixelsOf(fixture + ".lo.pdf", std::string("theirs_") + colour.name, colour.color);
        ASSERT_GT(theirs.count, 50u);
        if (colour.table) EXPECT_NEAR(double(ours.count), double(theirs.count), theirs.count / 5.0);
        for (size_t i = 0; i < (colour.table ? 4 : 3); ++i)
            EXPECT_NEAR(ours.box[i], theirs.box[i], colour.table ? 2 : 3) << "edge " << i;
    }
}

// A table whose width is a share of its column (w:tblW of type "pct") is that wide, and a floating
// one at the margin's right (w:tblpPr, tblpXSpec "right") stands there, its distance from the text
// short of the margin, as LibreOffice sets them (tests/fixtures/wordpages/NOTE, floating_table):
// every word within 1.5 points across and 2 up or down, the black lines of the table in the flow
// and the green ones of the floating table each spanning LibreOffice's box within 2 pixels at
// 72 dpi. Both tables filled the column, the floating one at its left.
TEST(TessaryWordPages, ATablesShareOfItsColumnAndItsFloatingSideHoldOnThePage) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/floating_table.docx"), theirs = fixture + ".lo.pdf";
    const std::string ours = folder.native("tables.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, ours});
    ASSERT_EQ(run.status, 0) << run.err;
    expectWordsInPlace(ours, theirs, 12);
    expectColoursLikeLibreOffices(folder, ours, theirs,
                                  {{"black lines", {0, 0, 0}, false, 100}, {"green lines", {155, 187, 89}, false, 100}});
}

// A pie chart's part (tests/fixtures/wordpages/NOTE, pie_below) is drawn as LibreOffice draws it:
// each of its eight slices in the fill its point gives (the last two the first two accents at
// 60 % of their luminance), flat, its pixels (each channel within 12) within a fifth of
// LibreOffice's in number and their box within 2 pixels at 72 dpi; the disc centred in the room
// the title and the legend leave; the legend below it in two rows of four columns, each month
// within 1.5 points across and 2.5 up or down of LibreOffice's; the chart space's frame, in a
// theme colour lightened, as light a grey as LibreOffice's and around the same box. Before, the
// slices were shaded from light to dark, the last two lightened where the file darkens them, the
// disc 8 points narrower and left of the middle, the legend one column at the right, and the
// frame not drawn.
TEST(TessaryWordPages, APieChartsSlicesAndLegendStandWhereLibreOfficeDrawsThem) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/pie_below.docx"), theirs = fixture + ".lo.pdf";
    const std::string ours = folder.native("pie.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, ours});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sortedWordsOf(ours), sortedWordsOf(theirs));
    const std::set<std::string> months = {"January", "February", "March", "April", "May", "June", "July", "August"};
    expectWordsInPlace(ours, theirs, 8, [&](const tsr::testing::PDFWordBox& word) { return months.count(word.text); },
                       2.5, 1.5);
    expectColoursLikeLibreOffices(folder, ours, theirs,
                                  {{"accent1", {79, 129, 189}, true, 200},
                                   {"accent2", {192, 80, 77}, true, 200},
                                   {"accent3", {155, 187, 89}, true, 200},
                                   {"accent4", {128, 100, 162}, true, 200},
                                   {"accent5", {75, 172, 198}, true, 200},
                                   {"accent6", {247, 150, 70}, true, 200},
                                   {"accent1 at 60 %", {44, 77, 117}, true, 200},
                                   {"accent2 at 60 %", {119, 44, 42}, true, 200},
                                   {"frame", {217, 217, 217}, false, 200}},
                                  12);
}

// A paragraph's border lines and their distances from the text take room above and below it, and
// its lines stand outside its indents by those distances; two paragraphs of the same lines stand
// in one box, with no line between them (tests/fixtures/wordpages/NOTE, paragraph_borders: a
// framed indented paragraph in blue, two red-framed ones, a green line under one; the .docx and
// LibreOffice's .doc of it). Every word of LibreOffice's page is on ours within 1.5 points across
// and 2 up or down, and each colour's pixels (72 dpi) span LibreOffice's box within 2 pixels, the
// red ones within a fifth of their count (a line between the two would add a third). The lines
// took no room: the text after the first box stood 5 points high, the last line 36; the boxes
// were drawn at the column's edges and one round each of the two red paragraphs.
TEST(TessaryWordPages, AParagraphsBorderTakesItsRoomAndLikeBordersShareABox) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    for (const char* name : {"wordpages/paragraph_borders.docx", "wordpages/paragraph_borders.doc"}) {
        SCOPED_TRACE(name);
        const std::string fixture = FixturePath(name), pdf = folder.native("ours.pdf");
        ASSERT_EQ(RunTessary({"convert", fixture, pdf}).status, 0);
        expectWordsInPlace(pdf, fixture + ".lo.pdf", 32);
        expectColoursLikeLibreOffices(folder, pdf, fixture + ".lo.pdf",
                                      {{"blue", {0x2E, 0x75, 0xB6}, false, 50},
                                       {"red", {0xC0, 0x00, 0x00}, true, 50},
                                       {"green", {0x70, 0xAD, 0x47}, false, 50}});
    }
}

// A table's cells centred and at the bottom of their rows (w:vAlign, a .doc cell descriptor's
// vertical alignment) and cells merged down over several rows (w:vMerge, the .doc's vertical merge
// flags), one of them taller than the rows it spans (tests/fixtures/wordpages/NOTE, cell_merges:
// the .docx and LibreOffice's .doc of it). Every word of LibreOffice's page is on ours within 1.5
// points across and 2 up or down (in the .doc but "row", twice, which stands 2.3 points right of
// LibreOffice's on the old code too), and the merged first column (its pixels 100 to 200 across at
// 72 dpi) is ruled only above, below and under the merge, where LibreOffice rules it, within 2
// pixels. Every cell's text stood at its top, the tall merged cell's rows did not grow for it, and
// a line was drawn between each of the merged rows.
TEST(TessaryWordPages, CellsStandByTheirAlignmentAndMergedCellsSpanTheirRows) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const struct {
        const char* fixture;
        size_t words;
        bool rowKept;
    } cases[] = {{"wordpages/cell_merges.docx", 23, true}, {"wordpages/cell_merges.doc", 21, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string fixture = FixturePath(c.fixture), pdf = folder.native("ours.pdf");
        ASSERT_EQ(RunTessary({"convert", fixture, pdf}).status, 0);
        expectWordsInPlace(pdf, fixture + ".lo.pdf", c.words,
                           [&](const tsr::testing::PDFWordBox& word) { return c.rowKept || word.text != "row"; });
        const auto firstColumnRules = [&](const std::string& from, const std::string& name) {
            const std::string stem = folder.native(name);
            if (tsr::testing::RunShell("pdftoppm -r 72 -png -f 1 -l 1 -singlefile '" + from + "' '" + stem + "'")
                    .status != 0)
                return std::vector<double>{};
            const auto [w, h] = pngSizeOf(stem + ".png");
            const std::vector<double> grey = tsr::testing::GreyOfPNGFile(stem + ".png");
            if (w < 200 || grey.size() != size_t(w) * h) return std::vector<double>{};
            std::vector<double> column;
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 100; x < 200; ++x) column.push_back(grey[size_t(y) * w + x]);
            return ruledLines(column, 100, h, true, 60);
        };
        const std::vector<double> ours = firstColumnRules(pdf, "ours");
        const std::vector<double> theirs = firstColumnRules(fixture + ".lo.pdf", "theirs");
        ASSERT_EQ(theirs.size(), 3u) << ::testing::PrintToString(theirs);
        ASSERT_EQ(ours.size(), theirs.size()) << ::testing::PrintToString(ours);
        for (size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i], theirs[i], 2) << "line " << i;
    }
}

// A table style's regions apply by the cell's place where the file marks none (python-docx writes
// the table's w:tblLook and no w:cnfStyle; tests/fixtures/wordpages/NOTE, table_regions, "Medium
// Shading 1 Accent 1"): the first row's fill, bold and white text, the first column's bold, the
// first band's fill and the bands' lines left out. Every word of LibreOffice's page is on ours
// within 1.5 points across and 2 up or down, and each fill's pixels (72 dpi) span LibreOffice's
// box within 2 pixels and number within a fifth of LibreOffice's. No region applied: the table
// had no fill, no bold, and a line between every two rows.
TEST(TessaryWordPages, ATableStylesRegionsApplyByTheCellsPlace) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/table_regions.docx"), pdf = folder.native("ours.pdf");
    ASSERT_EQ(RunTessary({"convert", fixture, pdf}).status, 0);
    expectWordsInPlace(pdf, fixture + ".lo.pdf", 63);
    expectColoursLikeLibreOffices(folder, pdf, fixture + ".lo.pdf",
                                  {{"heading", {0x4F, 0x81, 0xBD}, true, 500}, {"band", {0xD3, 0xDF, 0xEE}, true, 500}});
}

// A word of slashes (an address, a path) that fits a line goes on to the next one whole, as
// LibreOffice wraps it, and one longer than its narrow cell breaks at its slashes, as LibreOffice
// breaks it (tests/fixtures/wordpages/NOTE, slash_words): every word of LibreOffice's page is on
// ours within 1.5 points across and 2 up or down. The body's three words were broken after a
// slash near the line's end, their last parts a line lower than LibreOffice's whole words.
TEST(TessaryWordPages, AWordOfSlashesBreaksAtThemOnlyWhereItCannotGoOnWhole) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/slash_words.docx", 57);
}

// What cat prints of the fixture and of our .docx of it, each beside the file's name (the saved
// one's empty when the conversion failed, which is a failure of its own).
std::vector<std::pair<std::string, std::string>> catsOfFixtureAndItsSavedDOCX(const std::string& name) {
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath(name), saved = folder.native("saved.docx");
    const TessaryRun run = RunTessary({"convert", fixture, saved});
    EXPECT_EQ(run.status, 0) << run.err;
    return {{fixture, RunTessary({"cat", fixture}).out}, {saved, run.status == 0 ? RunTessary({"cat", saved}).out : ""}};
}

// A plain-text content control bound to data shows the value its binding selects, as LibreOffice
// shows it (tests/fixtures/wordpages/NOTE, data_binding: a custom XML part's elements by name and
// position, the core properties' title, and a binding that selects nothing and keeps the
// control's own text): every word of LibreOffice's page is on ours in place (1.5 points across,
// 2 up or down), and cat, and cat of our .docx of the file, hold the same lines. The controls'
// stale text was shown.
TEST(TessaryWordPages, ABoundContentControlShowsItsData) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/data_binding.docx", 17);
    for (const auto& [file, cat] : catsOfFixtureAndItsSavedDOCX("wordpages/data_binding.docx"))
        EXPECT_EQ(cat, "Owner: Dora Baker\nSecond item: second loaf\nTitle: Bread of the day\nNothing bound: kept as written\n")
            << file;
}

// A hyperlink inside a hyperlink (tests/fixtures/wordpages/NOTE, nested_link: a table of
// contents' page numbers, and three levels deep) shows its text as part of the outer link's:
// every word of LibreOffice's page is on ours in place (1.5 points across, 2 up or down), and
// cat, and cat of our .docx of it, hold them in order. The inner links' text was on no page.
TEST(TessaryWordPages, AHyperlinkInsideAnotherShowsItsText) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/nested_link.docx", 16);
    for (const auto& [file, cat] : catsOfFixtureAndItsSavedDOCX("wordpages/nested_link.docx")) {
        EXPECT_NE(cat.find("First heading 1\nSecond heading 2\nBefore outer middle deepest words outer again and after."),
                  std::string::npos)
            << file << ":\n" << cat;
    }
}

// A floating DrawingML shape in alternate content is read from its choice, and a frame placed by
// alignment stands where the alignment puts it (tests/fixtures/wordpages/NOTE, aligned_shape):
// each fill's box on our page at 72 dpi is within 2 pixels of LibreOffice's, and every word of
// LibreOffice's page is on ours, the body's within 1.5 points across and 2 up or down, the
// shapes' within 5 and 6 (our shape text stands about 4 points further left and up inside its
// box than LibreOffice's). Read from the VML fallback, the shape at the paper's right edge began
// 57 points right of LibreOffice's, its last words off the page.
TEST(TessaryWordPages, AnAlignedShapeStandsWhereItsAlignmentPutsIt) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/aligned_shape.docx"), theirs = fixture + ".lo.pdf";
    const std::string pdf = folder.native("ours.pdf"), mine = folder.native("ours"), lo = folder.native("theirs");
    ASSERT_EQ(RunTessary({"convert", fixture, pdf}).status, 0);
    // Both pages drawn by one program, so that their edges are smoothed alike.
    for (const auto& [from, to] : {std::pair{pdf, mine}, std::pair{theirs, lo}})
        ASSERT_EQ(tsr::testing::RunShell("pdftoppm -r 72 -png -singlefile '" + from + "' '" + to + "'").status, 0);
    const std::string png = mine + ".png";
    const auto [w, h] = pngSizeOf(png);
    ASSERT_EQ(pngSizeOf(lo + ".png"), std::make_pair(w, h));
    // Both fills are a light grey (about 190), which the smoothed edges of letters also give but
    // never 30 pixels in a row; the blue one lies in the page's upper part, the orange one in its
    // lower.
    const auto fillBoxes = [w = w, h = h](const std::vector<double>& grey) {
        std::array<std::array<int, 4>, 2> boxes;
        for (auto& box : boxes) box = {int(w), int(h), -1, -1};
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0, run = 0; x <= w; ++x) {
                const double g = x < w ? grey[size_t(y) * w + x] : 0;
                if (g >= 180 && g <= 200) {
                    ++run;
                    continue;
                }
                if (run >= 30) {
                    std::array<int, 4>& box = boxes[y < h * 2 / 3 ? 0 : 1];
                    box = {std::min(box[0], int(x - run)), std::min(box[1], int(y)), std::max(box[2], int(x) - 1),
                           std::max(box[3], int(y))};
                }
                run = 0;
            }
        return boxes;
    };
    const auto ours = fillBoxes(tsr::testing::GreyOfPNGFile(png));
    const auto expected = fillBoxes(tsr::testing::GreyOfPNGFile(lo + ".png"));
    for (size_t shape = 0; shape < 2; ++shape) {
        ASSERT_GT(expected[shape][2], expected[shape][0]) << "LibreOffice's fill " << shape;
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(ours[shape][i], expected[shape][i], 2) << shape << " edge " << i;
    }
    const auto ourWords = wordsInPlaceOf(pdf), theirWords = wordsInPlaceOf(theirs);
    ASSERT_EQ(theirWords.size(), 19u);
    ASSERT_EQ(ourWords.size(), theirWords.size());
    for (size_t i = 0; i < ourWords.size(); ++i) {
        const bool body = i < 6;
        EXPECT_EQ(ourWords[i].text, theirWords[i].text) << "word " << i;
        EXPECT_NEAR(ourWords[i].xMin, theirWords[i].xMin, body ? 1.5 : 5) << "word " << i << " " << theirWords[i].text;
        EXPECT_NEAR(ourWords[i].yMax, theirWords[i].yMax, body ? 2 : 6) << "word " << i << " " << theirWords[i].text;
    }
}

TEST(TessaryWordPages, Refusals) {
    tsr::testing::TemporaryFolder folder;
    const std::string docx = FixturePath("layout/firstlines_serif.docx");
    const std::string png = folder.native("page.png");
    struct Row {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } rows[] = {
        {{"convert", docx, png, "--page", "2"}, 1, "has no page 2 (it has 1)"},
        {{"convert", docx, png, "--page", "0"}, 2, "--page needs a page's number"},
        {{"convert", docx, png, "--page", "-1"}, 2, "--page needs a page's number"},
        {{"convert", docx, png, "--dpi", "4000"}, 1, "larger than 16384 pixels a side"},
        {{"convert", docx, png, "--width", "100"}, 2, "sized by --dpi"},
        {{"convert", docx, folder.native("out.txt"), "--page", "1"}, 2, "--page picks a word-processing"},
        {{"cat", docx, "--page", "1"}, 2, "--page belongs to the convert command"},
        {{"convert", docx, folder.native("out.pdf"), "--page", "1"}, 2, "a .pdf holds every page"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const TessaryRun run = RunTessary(row.arguments);
        EXPECT_EQ(run.status, row.status);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(png)) << "no picture is left from a refusal";
}


// Floating DrawingML shapes with text (tests/fixtures/wordpages/NOTE, shape_boxes): the text sits
// at the file's insets from the box, the format's defaults where it names none, as LibreOffice
// sets it (each word's place against the page's first word's, within a point; the page's text
// kept the text view's own 3-point margin, 4.3 points left of the default inset and 33 of the
// half inch). The turned box is drawn turned: its fill's middle and the direction of its long side
// as LibreOffice's at 72 dpi (it was drawn upright, and off its place by the box round it).
TEST(TessaryWordPages, AShapesTextSitsAtItsInsetsAndATurnedShapeIsDrawnTurned) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/shape_boxes.docx"), theirs = fixture + ".lo.pdf";
    const std::string pdf = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto placeOf = [](const std::string& file, const std::string& word) -> std::pair<double, double> {
        const auto boxes = tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + file + "' -").output);
        const auto at = [&](const std::string& text) {
            return std::find_if(boxes.begin(), boxes.end(), [&](const auto& box) { return box.text == text; });
        };
        if (at("Before") == boxes.end() || at(word) == boxes.end()) return {1e9, 1e9};
        return {at(word)->xMin - at("Before")->xMin, at(word)->yMin - at("Before")->yMin};
    };
    for (const char* word : {"Default", "Wide"}) {
        SCOPED_TRACE(word);
        const auto [x, y] = placeOf(pdf, word);
        const auto [expectedX, expectedY] = placeOf(theirs, word);
        ASSERT_LT(expectedX, 1e8);
        EXPECT_NEAR(x, expectedX, 1.0);
        EXPECT_NEAR(y, expectedY, 1.0);
    }
    // The turned box's fill (grey between the text's black and the paper's white, below the two
    // upright boxes): its middle, and the angle of its long side from the second moments.
    const auto turnedFillOf = [&](const std::string& file, const std::string& name) -> std::array<double, 3> {
        const std::string png = folder.native(name);
        if (tsr::testing::RunShell("pdftoppm -r 72 -png -f 1 -l 1 -singlefile '" + file + "' '" + png + "'").status != 0)
            return {0, 0, 0};
        const auto [w, h] = pngSizeOf(png + ".png");
        const std::vector<double> grey = tsr::testing::GreyOfPNGFile(png + ".png");
        double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (uint32_t y = 360; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if (const double g = grey[size_t(y) * w + x]; g > 150 && g < 215)
                    n += 1, sx += x, sy += y, sxx += double(x) * x, syy += double(y) * y, sxy += double(x) * y;
        if (n < 1000) return {0, 0, 0};
        const double mx = sx / n, my = sy / n;
        const double angle = 0.5 * std::atan2(2 * (sxy / n - mx * my), (sxx / n - mx * mx) - (syy / n - my * my));
        return {mx, my, angle * 180 / 3.14159265358979};
    };
    const std::array<double, 3> ours = turnedFillOf(pdf, "ours"), expected = turnedFillOf(theirs, "theirs");
    ASSERT_NEAR(expected[2], 30, 1.0) << "LibreOffice's box is turned 30 degrees";
    EXPECT_NEAR(ours[0], expected[0], 2.0);
    EXPECT_NEAR(ours[1], expected[1], 2.0);
    EXPECT_NEAR(ours[2], expected[2], 1.0);
}

// Paragraph shading that only a style gives (tests/fixtures/wordpages/NOTE, style_shading: an empty
// paragraph of a grey-shaded style and one of a style based on it): the grey band stands where
// LibreOffice's does at 72 dpi, its top, left and right within 2 pixels, and covers LibreOffice's
// band (ours runs on through the last paragraph's space after, 11 points below LibreOffice's
// band's end: the page's shading of a paragraph, not mended here). Only a paragraph's own w:shd
// was read, and nothing was shaded (the peer folder's 52288.docx lost its black rule).
TEST(TessaryWordPages, AStylesParagraphShadingIsDrawn) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/style_shading.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    // The rows and columns of the grey band (128, the style's 808080) as left, top, right, bottom.
    const auto bandOf = [&](const std::string& pdf, const std::string& name) -> std::array<int, 4> {
        const std::string png = folder.native(name);
        if (tsr::testing::RunShell("pdftoppm -r 72 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'").status != 0)
            return {-1, -1, -1, -1};
        const auto [w, h] = pngSizeOf(png + ".png");
        const std::vector<double> grey = tsr::testing::GreyOfPNGFile(png + ".png");
        std::array<int, 4> band{int(w), int(h), -1, -1};
        for (uint32_t y = 0; y < h; ++y) {
            uint32_t inRow = 0;
            for (uint32_t x = 0; x < w; ++x) inRow += std::abs(grey[size_t(y) * w + x] - 128) < 8;
            if (inRow < 200) continue;
            band[1] = std::min(band[1], int(y));
            band[3] = int(y);
            for (uint32_t x = 0; x < w; ++x)
                if (std::abs(grey[size_t(y) * w + x] - 128) < 8) band[0] = std::min(band[0], int(x)), band[2] = std::max(band[2], int(x));
        }
        return band;
    };
    const std::array<int, 4> ours = bandOf(out, "ours"), theirs = bandOf(fixture + ".lo.pdf", "theirs");
    ASSERT_GT(theirs[3] - theirs[1], 30) << "LibreOffice shades two paragraphs";
    ASSERT_GE(ours[3], 0) << "no grey band on our page";
    EXPECT_NEAR(ours[0], theirs[0], 2);
    EXPECT_NEAR(ours[1], theirs[1], 2);
    EXPECT_NEAR(ours[2], theirs[2], 2);
    EXPECT_GE(ours[3], theirs[3] - 2);
}

// A package without a styles part (tests/fixtures/wordpages/NOTE, unstyled): its runs that name
// no face are set in Calibri (Carlito), and its paragraphs have no space after them, as LibreOffice
// sets them: every word of LibreOffice's page on ours, in order, within 2 points up or down and 3.5
// across (the 11-point line's words are up to 1 % wider than LibreOffice's, not mended here: the
// longest line's last word stands 3.1 points right of LibreOffice's since a PDF reader finds each
// glyph where it was laid out; the PDF's cut-down widths had read it half a point further left).
// The runs were set in the layout's sans face and 10 points stood after each paragraph: 41 of the
// 47 words off.
TEST(TessaryWordPages, APackageWithoutStylesIsSetAsLibreOfficeSetsIt) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdffonts"))
        GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/unstyled.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    expectWordsInPlace(out, fixture + ".lo.pdf", 47, {}, 2, 3.5);
    const std::string fonts = tsr::testing::RunShell("pdffonts '" + out + "'").output;
    EXPECT_NE(fonts.find("Carlito"), std::string::npos) << fonts;
}

// A text box's line break and fields (tests/fixtures/wordpages/NOTE, box_fields): the box's text
// breaks its line at a w:br and shows the results of its SAVEDATE and AUTHOR fields, as the same
// paragraphs in the body do: every word of LibreOffice's page on ours, in order, within 1.5 points
// across and 3 up or down (the box's lines are pitched 13.0 points apart where LibreOffice's are
// 13.8, not mended here). The box ran the text after the break into the line before it and showed
// no field's result: "First lineafter the break", "Saved:", "Written by".
TEST(TessaryWordPages, ATextBoxsBreaksAndFieldsAreDrawn) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/box_fields.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    expectWordsInPlace(out, fixture + ".lo.pdf", 29, {}, 3);
}

// A cell's empty last paragraph right after a table nested in it takes no room, whatever its
// size or spacing, while one after text, or a second one, keeps its line; the part of a row that
// runs on to a later page opens each cell below its first paragraph's space before, the rest of a
// paragraph cut by the split too; a cell paragraph's last line stays on a page only with its space
// after below it; and the rest of an indented paragraph cut by a page, in the body or in a cell,
// starts at its indent (tests/fixtures/wordpages/NOTE). Every word of LibreOffice's
// pages is on ours within 1.5 points across and 2 up or down (the nested tables' own words left
// out: they stand a cell margin further right in LibreOffice's). On the old code the text after
// each nested table stood a line (24.5 points) lower per empty paragraph, each continued page's
// text 10 points high, a last line that LibreOffice moves on stood at the first page's foot, and
// the first line of a cut paragraph's rest 36 points left, wrapping the rest of it anew.
TEST(TessaryWordPages, ASplitRowsCellsAndACellsClosingParagraphStandAsLibreOfficeSetsThem) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/cell_end_after_table.docx", 29, [](const tsr::testing::PDFWordBox& word) {
        return word.text.rfind("Inner-", 0) != 0;
    });
    expectLibreOfficesWordsInPlace("wordpages/split_cell_spacing.docx", 1587);
    expectLibreOfficesWordsInPlace("wordpages/split_cell_last_line.docx", 1743);
    expectLibreOfficesWordsInPlace("wordpages/split_indents.docx", 1779);
}

// Automatic spacing (web-page spacing) between two list items is none at all, with the settings'
// web-page spacing on (14 points each side otherwise) or off (the 5 points written each side,
// added), and with it on none stands before the document's first paragraph nor after a cell's
// last (tests/fixtures/wordpages/NOTE): every word of LibreOffice's page is on ours within 1.5
// points across and 2 up or down. On the old code each list item stood 14 or 10 points below the
// one before it, the whole page 14 points low.
TEST(TessaryWordPages, AutospacedListItemsMeetWithoutSpace) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/autospaced_lists.docx", "wordpages/autospaced_lists_off.docx"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 42);
    }
}

// A list item's label is part of its first line: a label in a face or size of its own raises and
// deepens that line as a run of the text would, ascent and gap together above the baseline, the
// descent below, and is drawn at its level's size and, for a number, in its level's face; a symbol
// font's bullet, drawn in another face, raises nothing (tests/fixtures/wordpages/NOTE,
// label_lines): every word of LibreOffice's page on ours, in order, within 1.5 points across and 2
// up or down. The label took no room: each item of a 10-point Courier bullet stood 0.65 points
// short, of a 16-point one 4 points, of an 18-point number 8.
TEST(TessaryWordPages, AListsLabelTakesItsRoomInTheFirstLine) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/label_lines.docx", 496);
}

// A table laid out again on a later page keeps the widths it had: a split row's nested tables,
// whose columns are scaled to their cell, wrap their text on page 2 as on page 1
// (tests/fixtures/wordpages/NOTE, split_nested_widths): every word of LibreOffice's two pages on
// ours, in order and in place. Each layout of a table scaled its columns again from their widths
// cut to whole twips, so the middle column grew a few twips a page and page 2's second line took
// a word LibreOffice moves on.
TEST(TessaryWordPages, ANestedTablesWidthsHoldOnTheNextPage) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/split_nested_widths.docx", 382);
}

// A table narrower than its column stands where its own "w:jc" puts it: centred, or against the
// right edge, its indent left aside, or at its indent (tests/fixtures/wordpages/NOTE,
// placed_tables): every word of LibreOffice's page on ours, in order and in place. Every table
// stood at its indent: the centred one's text 85.5 points left of LibreOffice's, the right one's
// 201.5.
TEST(TessaryWordPages, ATableStandsWhereItsPlacementPutsIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/placed_tables.docx", 35);
}

// A table's first cell's text stands by the table's indent and the margins: in the older layout
// mode the row stands out to the left of the indent by the left margin the table gives its cells
// (w:tblCellMar, the format's 108 twips where it gives none), whatever the first cell's own
// (w:tcMar); in the newer one the indent places the row's edge (tests/fixtures/wordpages/NOTE,
// cell_margins_14 and cell_margins_15, 27 cases each): every word of LibreOffice's page on ours,
// in order and in place. The row stood out by the first cell's own margin, so a cell of a margin
// other than the table's put its text at the indent: up to 9.7 points off in the older mode (the
// peer folder's bug65738.docx, its tables' text 2.4 points left); the newer mode guards the edge.
TEST(TessaryWordPages, ATablesFirstTextStandsByItsIndentAndMargins) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    for (const char* fixture : {"wordpages/cell_margins_14.docx", "wordpages/cell_margins_15.docx"}) {
        SCOPED_TRACE(fixture);
        expectLibreOfficesWordsInPlace(fixture, 81);
    }
}

// A list item's own indent that names its first line but not its left edge puts the item at its
// style's edge, not its level's; one that names only its hanging, its left edge or its right keeps
// the level's other values (tests/fixtures/wordpages/NOTE, own_indents): every word of
// LibreOffice's page on ours, in order, within 1.5 points across and 2 up or down. The level's
// left edge stood under every such item: its lines 36 points right of LibreOffice's.
TEST(TessaryWordPages, AListItemsOwnFirstLineLeavesItsLevelsEdge) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/own_indents.docx", 252);
}

// A paragraph whose style switches widow control off (w:widowControl w:val="0") breaks where the
// page ends, its last line alone at the next page's head, while one in Normal goes on whole
// (tests/fixtures/wordpages/NOTE, widow_off): every word of LibreOffice's four pages on ours, in
// order and in place. Two lines were held back for every paragraph: the first went on whole.
TEST(TessaryWordPages, AParagraphWithoutWidowControlBreaksWhereThePageEnds) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/widow_off.docx", 886);
}

// A cell whose table of its own is its last content ends at that table's foot: the empty
// paragraph a cell must end in takes no room; and the inner table's edge stands at the cell's
// text, its own text a cell margin further in, though the file's older layout mode puts an outer
// table's first text at its indent (tests/fixtures/wordpages/NOTE, nested_last): every word of
// LibreOffice's page on ours, in order and in place. The empty paragraph took its line and its
// space after, so the next row and the text after the table stood 24.5 points low, and the inner
// table's words stood 5.4 points left.
TEST(TessaryWordPages, ACellEndingInATableEndsAtItsFoot) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/nested_last.docx", 35);
}

// A link's text is underlined where its character style says so, the whole link where its first
// run names the style, as LibreOffice draws it (tests/fixtures/wordpages/NOTE, link_underline): our
// first page, drawn at 72 dpi, is ruled as LibreOffice's, one underline under each link, each
// within 1 pixel up or down and 2 pixels as long as LibreOffice's, at the face's underline
// position below the baseline. A field's result was laid out from its own paragraph's runs but
// their underlines were never drawn: no link had one.
TEST(TessaryWordPages, ALinksTextIsUnderlinedAsItsStyleSays) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/link_underline.docx");
    // Both PDFs drawn by the same program: our own pictures of pages leave out an underline in the
    // page's first line (not looked into here).
    const std::string pdf = folder.native("ours.pdf"), ours = folder.native("ours"), theirs = folder.native("theirs");
    const TessaryRun run = RunTessary({"convert", fixture, pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& [from, to] : {std::pair{pdf, ours}, std::pair{fixture + ".lo.pdf", theirs}})
        ASSERT_EQ(
            tsr::testing::RunShell("pdftoppm -r 72 -png -f 1 -l 1 -singlefile '" + from + "' '" + to + "'").status, 0);
    const auto [w, h] = pngSizeOf(ours + ".png");
    ASSERT_EQ(pngSizeOf(theirs + ".png"), std::make_pair(w, h));
    // Grey from 0 to 1, so that the blue lines count as dark; each ruled row's longest dark run.
    const auto unitGrey = [](std::vector<double> grey) {
        for (double& g : grey) g /= 255.0;
        return grey;
    };
    const auto longestRun = [w = w](const std::vector<double>& grey, double row) {
        uint32_t run = 0, longest = 0;
        for (uint32_t x = 0; x < w; ++x) {
            run = grey[size_t(row) * w + x] < 0.5 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    const std::vector<double> a = unitGrey(tsr::testing::GreyOfPNGFile(ours + ".png"));
    const std::vector<double> b = unitGrey(tsr::testing::GreyOfPNGFile(theirs + ".png"));
    const std::vector<double> under = ruledLines(a, w, h, true, 40), underTheirs = ruledLines(b, w, h, true, 40);
    ASSERT_EQ(underTheirs.size(), 3u) << ::testing::PrintToString(underTheirs);
    ASSERT_EQ(under.size(), underTheirs.size()) << ::testing::PrintToString(under);
    for (size_t i = 0; i < under.size(); ++i) {
        EXPECT_NEAR(under[i], underTheirs[i], 1) << "underline " << i;
        EXPECT_NEAR(double(longestRun(a, under[i])), double(longestRun(b, underTheirs[i])), 2) << "underline " << i;
    }
}

// A text form field's result of en spaces, each in a run of its own without xml:space, holds its
// room on the line (tests/fixtures/wordpages/NOTE, form_field): every word of LibreOffice's page on
// ours, in order and in place. The parser skipped the en spaces as blanks: the words after the
// field stood 30 points left, run into the word before it.
TEST(TessaryWordPages, AFormFieldsEnSpacesHoldTheirRoom) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/form_field.docx", 6);
}

// The share of plane a's dark pixels (grey under 128) that have one of plane b's within `reach`
// pixels across and down; 1 for a plane without any.
double darkShareNear(const std::vector<double>& a, const std::vector<double>& b, uint32_t w, uint32_t h,
                     int reach) {
    size_t dark = 0, near = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            if (!(a[size_t(y) * w + x] < 128)) continue;
            ++dark;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int64_t yy = int64_t(y) + dy, xx = int64_t(x) + dx;
                    found = yy >= 0 && xx >= 0 && yy < h && xx < w && b[size_t(yy) * w + size_t(xx)] < 128;
                }
            near += found;
        }
    return dark ? double(near) / double(dark) : 1.0;
}

// Check-box form fields with empty results (tests/fixtures/wordpages/NOTE, check_boxes), checked
// and not by their w:default or w:checked, one at 24 points, three opening a line: every word of
// LibreOffice's page is on ours in place (each box takes its face's line height across), and at
// 72 dpi 0.97 of each PDF's dark pixels lie within 2 pixels of the other's, the boxes and their
// crosses among them; the text printed, and a .doc written from it, hold no placeholder for a
// box. The page drew nothing for a check box: the words after one stood its width left, and
// LibreOffice's boxes were ink ours lacked.
TEST(TessaryWordPages, ACheckBoxIsDrawnAsLibreOfficeDrawsIt) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm"))
        GTEST_SKIP() << "poppler's tools are not installed";
    const std::string fixture = FixturePath("wordpages/check_boxes.docx");
    tsr::testing::TemporaryFolder folder;
    const std::string pdf = folder.native("ours.pdf");
    const TessaryRun converted = RunTessary({"convert", fixture, pdf});
    ASSERT_EQ(converted.status, 0) << converted.err;
    // Up or down within 2.5 points: the two PDFs' Liberation Serif give its words boxes 1.6 points
    // apart in height (their tops stand within 0.2 points), and the words are placed by bottoms.
    expectWordsInPlace(pdf, fixture + ".lo.pdf", 22, {}, 2.5);

    // Both PDFs through one renderer, which draws the hairlines of both alike.
    const std::string ours = folder.native("ours"), theirs = folder.native("theirs");
    for (const auto& [from, to] : {std::pair{pdf, ours}, std::pair{fixture + ".lo.pdf", theirs}})
        ASSERT_EQ(tsr::testing::RunShell("pdftoppm -r 72 -png -f 1 -l 1 -singlefile '" + from + "' '" + to + "'").status,
                  0);
    const auto [w, h] = pngSizeOf(ours + ".png");
    ASSERT_EQ(pngSizeOf(theirs + ".png"), std::make_pair(w, h));
    const std::vector<double> a = tsr::testing::GreyOfPNGFile(ours + ".png");
    const std::vector<double> b = tsr::testing::GreyOfPNGFile(theirs + ".png");
    ASSERT_EQ(a.size(), size_t(w) * h);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_GE(darkShareNear(a, b, w, h, 2), 0.97) << "our ink near LibreOffice's";
    EXPECT_GE(darkShareNear(b, a, w, h, 2), 0.97) << "LibreOffice's ink near ours";

    // Nor is the placeholder written: a .doc made from the file holds the words alone.
    const std::string doc = folder.native("boxes.doc");
    const TessaryRun written = RunTessary({"convert", fixture, doc});
    ASSERT_EQ(written.status, 0) << written.err;
    for (const std::string& from : {fixture, doc}) {
        const TessaryRun text = RunTessary({"cat", from});
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(text.out.find("\xEF\xBF\xBC"), std::string::npos) << from << ": " << text.out;
        EXPECT_NE(text.out.find("Not checked:  and checked:  then the words after them."), std::string::npos)
            << from << ": " << text.out;
    }
}

// The boxes {left, top, right, bottom} of a page's marks, one a stretch of rows each holding a
// pixel darker than 200 (0 to 255), in order down the page.
std::vector<std::array<int, 4>> inkBandsOf(const std::string& png) {
    const auto [w, h] = pngSizeOf(png);
    const std::vector<double> grey = tsr::testing::GreyOfPNGFile(png);
    std::vector<std::array<int, 4>> bands;
    if (grey.size() != size_t(w) * h) return bands;
    bool inBand = false;
    for (uint32_t y = 0; y < h; ++y) {
        int left = -1, right = -1;
        for (uint32_t x = 0; x < w; ++x)
            if (grey[size_t(y) * w + x] < 200) {
                if (left < 0) left = int(x);
                right = int(x);
            }
        if (left < 0) {
            inBand = false;
            continue;
        }
        if (!inBand) bands.push_back({left, int(y), right, int(y)});
        inBand = true;
        std::array<int, 4>& band = bands.back();
        band = {std::min(band[0], left), band[1], std::max(band[2], right), int(y)};
    }
    return bands;
}

// Each of the marks of a fixture's first page at 144 dpi (inkBandsOf) spans the box of the same
// mark on LibreOffice's page within tolerance(mark, edge) pixels, edges in inkBandsOf's order;
// LibreOffice's page holds `count` marks. The two pictures are left in `folder` and returned.
std::pair<std::string, std::string> expectMarksOnLibreOfficesBoxes(const std::string& fixture, size_t count,
                                                                   const std::function<int(size_t, size_t)>& tolerance,
                                                                   tsr::testing::TemporaryFolder& folder) {
    const auto pages = firstPagesAt144(FixturePath(fixture), folder);
    EXPECT_FALSE(pages.first.empty());
    if (pages.first.empty()) return pages;
    const std::vector<std::array<int, 4>> ours = inkBandsOf(pages.first), expected = inkBandsOf(pages.second);
    EXPECT_EQ(expected.size(), count);
    EXPECT_EQ(ours.size(), expected.size()) << ::testing::PrintToString(ours);
    for (size_t i = 0; i < std::min(ours.size(), expected.size()); ++i)
        for (size_t edge = 0; edge < 4; ++edge)
            EXPECT_NEAR(ours[i][edge], expected[i][edge], tolerance(i, edge)) << "mark " << i << " edge " << edge;
    return pages;
}

// A flow chart's VML shapes (tests/fixtures/wordpages/NOTE, vml_types) are drawn where
// LibreOffice draws them: a shape that names a shape type another picture defines takes that
// type's outline, and a line runs from its "from" to its "to" though it runs back, in the default
// black stroke. At 144 dpi each of the page's three marks spans LibreOffice's box within 3 pixels
// at every edge, but the line's bottom within 8 (our arrowhead is the larger). Before, the second
// shape was not drawn and the line stood 12 points square at its paragraph's left; and the
// document shape's wave, drawn from a preset of our own, dipped 3.5 points less than the shape
// type's path, 7 pixels short at the bottom.
TEST(TessaryWordPages, AFlowChartsVMLShapesAndLinesStandWhereTheyAreDrawn) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    expectMarksOnLibreOfficesBoxes(
        "wordpages/vml_types.docx", 3, [](size_t mark, size_t edge) { return mark == 2 && edge == 3 ? 8 : 3; }, folder);
}

// A text box wrapped above and below, raised from its anchor's paragraph over the paragraph
// before it (tests/fixtures/wordpages/NOTE, raised_box_empty and raised_box_text), stands where
// its anchor first put it, and the paragraph it overlaps moves below it with the anchor's: every
// word of LibreOffice's page outside the box on ours within 1.5 points across and 2 up or down,
// for an empty paragraph and one of words. Before, only the anchor's lines moved below the box:
// they stood a line high, the words of the paragraph before it under the box at the page's top.
TEST(TessaryWordPages, AParagraphARaisedBoxOverlapsMovesBelowIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    // The box's own text is another matter: its insets, not its place.
    const auto outsideTheBox = [](const tsr::testing::PDFWordBox& word) { return word.text != "Letterhead"; };
    for (const auto& [name, count] : {std::pair{"wordpages/raised_box_empty.docx", size_t(15)},
                                      std::pair{"wordpages/raised_box_text.docx", size_t(18)}}) {
        SCOPED_TRACE(name);
        expectLibreOfficesWordsInPlace(name, count, outsideTheBox);
    }
}

// A .doc whose sections restart their page numbers, one of them in small roman numerals
// (tests/fixtures/wordpages/NOTE, page_number_restart), numbers its footers as LibreOffice does:
// 1, i, ii, iii, iv, 1, 2, every word of LibreOffice's pages on ours within 1.5 points across and
// 2 up or down. Before, the pages were counted through in figures (1 to 7), and a number longer
// than the result the file held for its field was cut to that field's room ("iii" showed "ii").
TEST(TessaryWordPages, ASectionRestartsItsPageNumbersInItsOwnFormat) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/page_number_restart.doc", 65);
}
// A picture anchored inside a word (tests/fixtures/wordpages/NOTE, anchor_in_word) does not
// split it: where the word does not fit the line's end it goes on to the next line whole, as
// LibreOffice sets it. Every word of LibreOffice's page is on ours within 1.5 points across and
// 2 up or down; before, the line ended at the anchor and "Do" stood apart from "naudampf...".
TEST(TessaryWordPages, APictureAnchoredInsideAWordKeepsItWhole) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/anchor_in_word.doc", 212);
}
// Flow-chart terminators saying nothing of their line (tests/fixtures/wordpages/NOTE,
// vml_terminator), one wide and flat and one taller: both are drawn in the format's default line,
// straight along the top and bottom with half-ellipse ends, as LibreOffice draws the shape type's
// path. At 144 dpi each mark spans LibreOffice's box within 2 pixels, and 0.97 of our dark pixels
// lie within 2 pixels of LibreOffice's (its hairline is darker and wider than our three quarters
// of a point, so the other way round is no measure). Before, neither shape was drawn; drawn by
// the former outline, an ellipse, 0.33 of its ink lay near LibreOffice's.
TEST(TessaryWordPages, AFlowChartsTerminatorIsDrawnAsItsShapeTypeDrawsIt) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const auto [png, theirs] =
        expectMarksOnLibreOfficesBoxes("wordpages/vml_terminator.docx", 2, [](size_t, size_t) { return 2; }, folder);
    ASSERT_FALSE(png.empty());
    const auto [w, h] = pngSizeOf(png);
    ASSERT_EQ(pngSizeOf(theirs), std::make_pair(w, h));
    const std::vector<double> a = tsr::testing::GreyOfPNGFile(png), b = tsr::testing::GreyOfPNGFile(theirs);
    ASSERT_EQ(a.size(), size_t(w) * h);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_GE(darkShareNear(a, b, w, h, 2), 0.97) << "our ink near LibreOffice's";
}
// Letter pairs are kerned where a run asks for it (tests/fixtures/wordpages/NOTE, pair_kerning:
// w:kern from the run, its character style and its paragraph style, from 1 and from 16 points at
// 12 and 18 points; and a paragraph without): each of LibreOffice's words is on ours within 1.5
// points across and 2.5 up or down (the 18-point words' boxes reach 2.07 points lower in
// LibreOffice's PDF by its font descriptor alone), in the same order. Never kerned, a line of
// "AVATAR Tower Type LTAV WAVE" ran 12 points wide of LibreOffice's by its end, and three
// paragraphs took a line more (100 of the 126 words out).
TEST(TessaryWordPages, LettersAreKernedWhereTheirRunAsks) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/pair_kerning.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    expectWordsInPlace(out, fixture + ".lo.pdf", 126, {}, 2.5, 1.5);
}
// Paragraphs of a numbered style that take themselves out of its list (tests/fixtures/wordpages/
// NOTE, list_opt_out): one whose own numbering names list 0 and one whose style, based on the
// numbered one, names list 0 show no number, and the items after them count on ("2.", "3."):
// every word of LibreOffice's page is on ours within 1.5 points across and 2 up or down, and
// `cat` prints the same words. Before, the page took the style's list where the paragraph's own
// named none, and numbered all five ("1." to "5.") where `cat` numbered three.
// The sorted words of a text, but for its lines that start with `leftOut` where one is given.
std::vector<std::string> sortedWordsOfText(const std::string& text, const std::string& leftOut = {}) {
    std::vector<std::string> words;
    for (const std::string& line : tsr::testing::OutputLines(text)) {
        if (!leftOut.empty() && line.starts_with(leftOut)) continue;
        std::istringstream in(line);
        for (std::string word; in >> word;) words.push_back(word);
    }
    std::sort(words.begin(), words.end());
    return words;
}

// The sorted words `cat` prints of the fixture, and those of LibreOffice's PDF beside it.
std::vector<std::string> sortedWordsCatPrints(const std::string& fixtureName, const std::string& leftOut = {}) {
    return sortedWordsOfText(RunTessary({"cat", FixturePath(fixtureName)}).out, leftOut);
}
std::vector<std::string> sortedWordsLibreOfficePrints(const std::string& fixtureName, const std::string& leftOut = {}) {
    return sortedWordsOfText(
        tsr::testing::RunShell("pdftotext -q '" + FixturePath(fixtureName) + ".lo.pdf' -").output, leftOut);
}

TEST(TessaryWordPages, AParagraphOutOfItsStylesListShowsNoNumber) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/list_opt_out.docx", 24);
    EXPECT_EQ(sortedWordsCatPrints("wordpages/list_opt_out.docx"),
              sortedWordsLibreOfficePrints("wordpages/list_opt_out.docx"));
}

// Document-property fields (tests/fixtures/wordpages/NOTE, doc_properties), simple and complex,
// show the package's last saver, revision, title, subject, comments and keywords (as a list), its
// editing time in hours and minutes, the time of day it was last printed and the day it was last
// saved in the defaults' language (en-AU), one without a stored result too; the author, creation
// time, company and page count keep the result the file stores, and a simple NUMPAGES field counts
// the pages. Every word of LibreOffice's page is on ours within 1.5 points across and 2 up or
// down, and `cat` prints the same words but the page count's. Before, every field showed its
// stored "stored" (one nothing), and "DOCPROPERTY Pages" the page number, a page field by the
// word inside it.
TEST(TessaryWordPages, DocumentPropertyFieldsShowThePackagesProperties) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/doc_properties.docx", 61);
    // Text has no pages to count: the page count's line is left out.
    EXPECT_EQ(sortedWordsCatPrints("wordpages/doc_properties.docx", "Pages counted"),
              sortedWordsLibreOfficePrints("wordpages/doc_properties.docx", "Pages counted"));
}

// A table whose w:tblW gives its width in twips (tests/fixtures/wordpages/NOTE, given_widths)
// takes that width, its columns in its grid's proportion whatever its cells' own widths: narrower
// and wider than its grid, wider than the column, at fixed widths, centred, inside a cell; one
// whose width names no type, or is automatic, keeps its grid. Every word of LibreOffice's page is
// on ours within 1.5 points across and 2 up or down. Before, each kept its grid's widths, the
// second column's words up to 50 points off (DOCPROP_builtin.docx's long words broke elsewhere).
TEST(TessaryWordPages, ATableTakesTheWidthItsFileGivesIt) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/given_widths.docx", 37);
}

// A page number in a text box of the footer (tests/fixtures/wordpages/NOTE, box_page_number)
// shows each page's number, "1" to "3", where the file stored "7": the words of our three pages
// are LibreOffice's in the same order, and those outside the box each within 1.5 points across
// and 2 up or down (the box itself stands 12 points lower than LibreOffice's, its place not this
// test's). Before, every page showed the stored "7": the footer's box is one object for every
// page, its text made once.
TEST(TessaryWordPages, APageNumberInAFootersTextBoxShowsEachPagesNumber) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/box_page_number.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto textsOf = [](const std::string& pdf) {
        std::vector<std::string> texts;
        for (const auto& word : wordsInPlaceOf(pdf)) texts.push_back(std::to_string(word.page) + " " + word.text);
        return texts;
    };
    const std::vector<std::string> theirs = textsOf(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 30u);
    EXPECT_EQ(textsOf(out), theirs);
    expectWordsInPlace(out, fixture + ".lo.pdf", 21,
                       [](const tsr::testing::PDFWordBox& word) { return word.yMax < 759; });
}



// VML rectangles whose style gives a margin or a width as a bare number or in "px"
// (tests/fixtures/wordpages/NOTE, vml_pixels) take them as CSS pixels, three quarters of a point,
// as LibreOffice does: at 144 dpi each rectangle spans LibreOffice's box within 2 pixels. Before,
// every such length read as 12 points, so the margins of 100 stood 51 points short and the bare
// "0" margin 12 points right of the column's edge.
TEST(TessaryWordPages, AVMLShapesPixelLengthsAreCSSPixels) {
    if (!tsr::testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    expectMarksOnLibreOfficesBoxes("wordpages/vml_pixels.docx", 4, [](size_t, size_t) { return 2; }, folder);
}


// A .doc list level naming no face of its own (tests/fixtures/wordpages/NOTE, list_bullet_face:
// text in Liberation Sans, the level's face taken out) sets its bullets in the style sheet's
// default face, Times New Roman's Liberation Serif, as LibreOffice's PDF does: the PDF holds both
// faces, as LibreOffice's does, and every word of LibreOffice's page is on ours within 1.5 points
// across and 2 up or down. Before, the bullets took the model's own default face, a sans.
TEST(TessaryWordPages, ABulletOfALevelNamingNoFaceTakesTheDefaultFace) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdffonts"))
        GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/list_bullet_face.doc", 33);
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/list_bullet_face.doc"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto faces = [](const std::string& pdf) {
        std::vector<std::string> found;
        for (const std::string& line : tsr::testing::OutputLines(tsr::testing::RunShell("pdffonts '" + pdf + "'").output))
            for (const char* face : {"LiberationSans", "LiberationSerif"})
                if (line.find(std::string("+") + face + " ") != std::string::npos) found.push_back(face);
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(faces(fixture + ".lo.pdf"), (std::vector<std::string>{"LiberationSans", "LiberationSerif"}));
    EXPECT_EQ(faces(out), faces(fixture + ".lo.pdf"));
}


// An older embedded object in a .doc (tests/fixtures/wordpages/NOTE, equation_previews), its
// preview a metafile in its own storage of the object pool, is drawn in its line and prints as its
// records, as LibreOffice prints it: both equations' "F" are on our first page within 1.5 points
// across of LibreOffice's, the second below the first. Before, the picture character made nothing
// and the equations' places stood empty.
TEST(TessaryWordPages, AnOlderEmbeddedObjectsPreviewPrintsItsText) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/equation_previews.doc"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    // The equations' "F", left of the figure's own (279 points across).
    const auto firstPagesFs = [](const std::string& pdf) {
        std::vector<tsr::testing::PDFWordBox> words = wordsInPlaceOf(pdf);
        std::erase_if(words, [](const auto& word) { return word.page != 0 || word.text != "F" || word.xMin > 260; });
        return words;
    };
    const auto ours = firstPagesFs(out), theirs = firstPagesFs(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 2u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "equation " << i;
    EXPECT_LT(ours[0].yMax, ours[1].yMax);
}

// A note whose text opens with its own mark (a .docx's w:footnoteRef, a .doc story's 0x02) shows
// its number there alone, and the notes end at the foot of the page under a separator a quarter
// of the text's width, as LibreOffice prints them (tests/fixtures/wordpages/NOTE, note_marks:
// three .docx notes, their marks in the reference style, in none and at 14 points in another
// face, under style ids that are not the English ones, which LibreOffice all raises in the note
// text's look; note_room: LibreOffice's .docx and .doc of one note, whose .doc mark has its own
// look): every word of LibreOffice's pages where it sets it, and the separator, the one mark no
// text shares a row with, as long as LibreOffice's within 3 pixels at 144 dpi. The notes read
// "1. " in a 9-point face of their own, the words after it a label's width right of LibreOffice's
// (a line's last word on the next line); they stood a twentieth of their height above
// LibreOffice's, left free below them; the separator ran across half the text, as in the peer
// folder's footnotes.docx.
TEST(TessaryWordPages, ANotesOwnMarkShowsItsNumberAndTheNotesEndAtTheFoot) {
    if (!tsr::testing::HaveCommand("pdftotext") || !tsr::testing::HaveCommand("pdftoppm"))
        GTEST_SKIP() << "poppler's tools are not installed";
    for (const auto& [name, count] :
         {std::pair{"wordpages/note_marks.docx", size_t(84)}, std::pair{"wordpages/note_room.docx", size_t(533)},
          std::pair{"wordpages/note_room.doc", size_t(532)}}) {
        SCOPED_TRACE(name);
        expectLibreOfficesWordsInPlace(name, count);
    }
    tsr::testing::TemporaryFolder folder;
    const auto [png, theirs] = firstPagesAt144(FixturePath("wordpages/note_marks.docx"), folder);
    ASSERT_FALSE(png.empty());
    // The separator: a band one to three pixels high and wider than any word.
    const auto separatorOf = [](const std::string& page) {
        for (const std::array<int, 4>& band : inkBandsOf(page))
            if (band[3] - band[1] < 3 && band[2] - band[0] > 100) return band;
        return std::array<int, 4>{};
    };
    const std::array<int, 4> ours = separatorOf(png), expected = separatorOf(theirs);
    ASSERT_GT(expected[2], 0);
    EXPECT_NEAR(ours[0], expected[0], 3) << "left end";
    EXPECT_NEAR(ours[2], expected[2], 3) << "right end";
}

// A line holding nothing but spaces or tabs is as tall as its paragraph style's face, whatever
// its runs' and its mark's sizes (tests/fixtures/wordpages/NOTE, blank_lines): each marker after
// such lines stands where LibreOffice's does, within 2 points up or down. Such a line took its
// runs' 12 points where LibreOffice gives the 14-point style's, 2.3 points short a line, so the
// markers fell ever further behind.
TEST(TessaryWordPages, ALineOfNothingButBlanksIsAsTallAsItsParagraphsFace) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/blank_lines.docx", 16);
}

// A symbol (w:sym) is its character in the symbol's face (tests/fixtures/wordpages/NOTE,
// symbols): Wingdings 2's F097 before each of a checklist's items, as the peer folder's
// stress005.docx writes them, Symbol's and Wingdings' own, and one within a line. Every word of
// LibreOffice's page, the symbols' private-use characters among them, is on ours in order, within
// 4 points across (no face here has those characters: ours draws each as a box 0.6 of the size
// wide where LibreOffice's symbol face gives it a whole size, 3.6 points, and the words after it
// stand so much further left) and 2 up or down; the printed text holds them too. On the old code
// no symbol was read: the page and the text lacked them and each item's text stood at its start.
TEST(TessaryWordPages, ASymbolIsItsCharacterInItsFace) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/symbols.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    expectWordsInPlace(out, fixture + ".lo.pdf", 24, {}, 2, 4);
    const std::string text = RunTessary({"cat", fixture}).out;
    EXPECT_NE(text.find("\uF097 the first item"), std::string::npos) << text;
    EXPECT_NE(text.find("\uF0B7 a bullet"), std::string::npos) << text;
    EXPECT_NE(text.find("before\uF097after"), std::string::npos) << text;
}

// A VML text box's "inset" sets its text's distance from its edges (tests/fixtures/wordpages/NOTE,
// box_insets): every word of LibreOffice's page is on ours within 1.5 points across and 2 up or
// down, whether the inset names all four sides, one, two, none or empty parts, in units or bare
// English metric units. The attribute was not read, every box kept 0.1 inch aside: a page number
// in a box 14 points wide with no insets was not drawn at all (as in the peer folder's
// image_vml.docx), and each inset line stood up to 29 points left of LibreOffice's.
TEST(TessaryWordPages, AVMLTextBoxsInsetPlacesItsText) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/box_insets.docx", 15);
}

// A list item's text after its bullet goes to the first stop past the bullet, the hanging indent's
// end being one (tests/fixtures/wordpages/NOTE, list_tab_stops): a stop the paragraph or its style
// sets between the bullet and that end comes first, whether a "num" or a left stop, unless the
// paragraph clears it; a stop past the end or before the bullet leaves the text at the end. Every
// word of LibreOffice's page is on ours within 1.5 points across and 2 up or down. The indent's end
// came first: three items' text stood 4 to 10 points right of LibreOffice's (as the bullets' text
// of the peer folder's stress005.docx, whose first bullet pdftotext then read apart from its line).
TEST(TessaryWordPages, AListItemsTextFollowsItsBulletAtAStopBeforeTheIndent) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/list_tab_stops.docx", 31);
}

// A row of exact height shows only the lines of its cells that begin above its bottom edge
// (tests/fixtures/wordpages/NOTE, exact_row_overflow): the three lines of six paragraphs, of one
// long paragraph and of a vertically centred cell that fit, the last of them partly past the
// edge, and none of the rest. Every word of LibreOffice's page is on ours within 1.5 points across
// and 2 up or down, and no other. The lines past the row were drawn over the next row and the
// text after the table (as a word of the peer folder's testWORD_emptyParaInTextbox.docx).
TEST(TessaryWordPages, ARowOfExactHeightHidesTheLinesPastItsBottom) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/exact_row_overflow.docx", 28);
}

// Paragraph frames placed down from the paper or the margins (w:framePr w:vAnchor "page" and
// "margin"; tests/fixtures/wordpages/NOTE, page_frames) stand at their place on the page, out of
// the body's flow, and the body's text keeps clear of them: beside the first ("around"), above
// and below the second ("notBeside", exactly 60 points tall). Every word of LibreOffice's two
// pages is on ours in order, within 1.5 points across and 4.5 up or down: LibreOffice starts the
// lines below the second frame about 10 points under it, ours about 8 (they stand 3.8 points
// higher; the lines above and beside the frames within 1). On the old code the frames were read
// as none: their lines stood in the flow where their paragraphs come, the body's text running
// over the places LibreOffice keeps for them.
TEST(TessaryWordPages, AParagraphFramePlacedOnThePageStandsThereOutOfTheFlow) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/page_frames.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    expectWordsInPlace(out, fixture + ".lo.pdf", 723, {}, 4.5, 1.5);
}

// A line ends after a hyphen before a digit (tests/fixtures/wordpages/NOTE, hyphen_digits): between
// digits, after letters, after a blank, a bracket or a dollar sign, in an XML date ("2013-04-" at
// one line's end, as in the peer folder's DOCPROP_builtin.docx) and a dashed number; not before a
// full stop. Every word of LibreOffice's page is on ours within 1.5 points across and 2 up or
// down. The line rules had kept each hyphen with the digits after it, as a minus sign: the whole
// word went on to the next line, or was cut where the line was full.
TEST(TessaryWordPages, ALineEndsAfterAHyphenBeforeADigit) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    expectLibreOfficesWordsInPlace("wordpages/hyphen_digits.docx", 52);
}

}  // namespace
