// Where the lines of document pages stand against LibreOffice's pages of the same files, line by
// line: the pitch of each line-spacing rule in the faces documents name most.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::testing::FixturePath;
using tsr::testing::RunTessary;
using tsr::testing::TessaryRun;

// Each word's lines in the PDF, in order: the page and the bottom of the word's box.
std::map<std::string, std::vector<std::pair<int, double>>> linesOfEachWord(const std::string& pdf) {
    std::map<std::string, std::vector<std::pair<int, double>>> lines;
    for (const tsr::testing::PDFWordBox& word :
         tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output)) {
        auto& of = lines[word.text];
        if (of.empty() || of.back() != std::pair{word.page, word.yMax}) of.emplace_back(word.page, word.yMax);
    }
    return lines;
}

// tests/fixtures/wordpages/NOTE, line_rules: fifty paragraphs of about ten lines each, "p01" to
// "p50", in Times New Roman, Arial, Calibri, Cambria and DejaVu Sans at 10 and 12 points, each
// size single, 1.15 and 1.5 lines, at least 14 points and exactly 12. Every line of a paragraph
// stands as far below its first line as LibreOffice's does, and each paragraph's first line as far
// below the one before of the same face and size, within 0.12 points. (Each PDF's word boxes
// reach down by its own font descriptor's descent, which differ between the two programs: only
// distances between lines of one face and size are compared.) With the faces' unrounded metrics,
// the multiple's exact fraction and an exact line's baseline where its font's ascent fell, 64
// distances stood 0.12 to 0.61 points off: 13.97 points a line of DejaVu Sans 12 for 14.00, 15.87
// for 15.85 under 1.15 lines of Times New Roman 12.
TEST(TessaryWordPages, LinesStandAtTheirRulesPitch) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/line_rules.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto ours = linesOfEachWord(out), theirs = linesOfEachWord(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 50u);
    char tag[8];
    for (int n = 1; n <= 50; ++n) {
        std::snprintf(tag, sizeof tag, "p%02d", n);
        SCOPED_TRACE(tag);
        const auto found = ours.find(tag);
        ASSERT_NE(found, ours.end());
        const auto &mine = found->second, &expected = theirs.at(tag);
        ASSERT_GE(expected.size(), 6u);
        ASSERT_EQ(mine.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(mine[i].first, expected[i].first) << "line " << i << "'s page";
            if (expected[i].first != expected[0].first) continue;
            EXPECT_NEAR(mine[i].second - mine[0].second, expected[i].second - expected[0].second, 0.12)
                << "line " << i;
        }
        // The paragraph before, of the same face and size, where both stand on one page.
        if ((n - 1) % 5 == 0) continue;
        std::snprintf(tag, sizeof tag, "p%02d", n - 1);
        const auto& mineBefore = ours.at(tag);
        const auto& expectedBefore = theirs.at(tag);
        if (expectedBefore[0].first != expected[0].first) continue;
        EXPECT_NEAR(mine[0].second - mineBefore[0].second, expected[0].second - expectedBefore[0].second, 0.12)
            << "from the paragraph before";
    }
}

// The lines of a PDF's first page that hold words starting with prefix, each the lowest bottom of
// those words on it (words of one line whose boxes differ by under 5 points).
std::vector<double> linesOfWordsStartingWith(const std::string& pdf, const std::string& prefix) {
    std::vector<double> bottoms;
    for (const tsr::testing::PDFWordBox& word :
         tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -f 1 -l 1 -bbox '" + pdf + "' -").output))
        if (word.text.rfind(prefix, 0) == 0) bottoms.push_back(word.yMax);
    std::sort(bottoms.begin(), bottoms.end());
    std::vector<double> lines;
    for (double bottom : bottoms)
        if (lines.empty() || bottom - lines.back() > 5) lines.push_back(bottom);
    return lines;
}

// A line's height is its run's face's where another face draws letters the run's lacks
// (tests/fixtures/wordpages/NOTE, stand_in_letters: 16-point Times New Roman, its Arabic words
// drawn in DejaVu Sans): the sixteen lines stand as far apart as LibreOffice's, within 0.12
// points of its own distances from the first. The stand-in face's metrics made the lines 22.25
// points apart where LibreOffice's stand 21.15, the last 17 points low.
TEST(TessaryWordPages, ALinesHeightIsItsRunsFaceNotTheStandIns) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/stand_in_letters.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<double> ours = linesOfWordsStartingWith(out, "word"),
                              theirs = linesOfWordsStartingWith(fixture + ".lo.pdf", "word");
    ASSERT_EQ(theirs.size(), 16u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 1; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i] - ours[0], theirs[i] - theirs[0], 0.12) << "line " << i;
}

// A section on a grid of lines (tests/fixtures/wordpages/NOTE, line_grid: 15.6-point pitch, lines
// of 8 to 24 points, multiples, exact and least heights, a paragraph off the grid, a table, a
// header, two pages): every word of LibreOffice's pages is on ours in the same order, on the same
// page, within 1.5 points across and 0.25 points up or down. Each PDF's word boxes reach down by
// its own font descriptor's descent, in proportion to the size: the header's first word, off the
// grid and set alike by both, gives how far our boxes reach per point of their height. Without
// the grid the body's lines stood 12.25 points apart from the margin down, the last 115 points
// above LibreOffice's.
TEST(TessaryWordPages, LinesKeepToTheirSectionsLineGrid) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = FixturePath("wordpages/line_grid.docx"), out = folder.native("ours.pdf");
    const TessaryRun run = RunTessary({"convert", fixture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto wordsOf = [](const std::string& pdf) {
        return tsr::testing::PDFWordBoxesOf(tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output);
    };
    const std::vector<tsr::testing::PDFWordBox> ours = wordsOf(out), theirs = wordsOf(fixture + ".lo.pdf");
    ASSERT_EQ(theirs.size(), 334u);
    ASSERT_EQ(ours.size(), theirs.size());
    ASSERT_EQ(theirs[0].text, "hone");
    const double reach = (ours[0].yMax - theirs[0].yMax) / (ours[0].yMax - ours[0].yMin);
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(theirs[i].text);
        ASSERT_EQ(ours[i].text, theirs[i].text) << "word " << i;
        ASSERT_EQ(ours[i].page, theirs[i].page) << "word " << i;
        EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 1.5) << "word " << i;
        EXPECT_NEAR(ours[i].yMax - reach * (ours[i].yMax - ours[i].yMin), theirs[i].yMax, 0.25) << "word " << i;
    }
}

}  // namespace
