// PDF documents of many pages and printing to them, read back by poppler's pdfinfo and pdftotext
// (independent readers): page count and sizes, the document's info, and the text word for word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/UIPrintPageRenderer.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

graphics::VectorWriter pdfBytesInto(std::vector<uint8_t>& bytes) {
    return [&bytes](const uint8_t* data, size_t length) {
        bytes.insert(bytes.end(), data, data + length);
        return true;
    };
}

std::string pdfTextOfPage(const std::string& path, int page) {
    return testing::RunShell("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + path +
                             "' -")
        .output;
}

// Three pages of different content: a title, a line of words, and two lines at the foot.
class ThreePageRenderer : public UIPrintPageRenderer {
public:
    int64_t numberOfPages() const override { return 3; }
    void drawContentForPageAtIndex(int64_t pageIndex, Rect contentRect) override {
        graphics::Context* context = graphics::GetCurrentContext();
        Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 14);
        static const char16_t* const texts[] = {u"Quarterly report", u"Revenue rose by twelve percent",
                                                u"Appendix tables"};
        text::DrawStringAtPoint(context, texts[pageIndex], font.get(), contentRect.origin);
    }
    void drawFooterForPageAtIndex(int64_t pageIndex, Rect footerRect) override {
        Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 9);
        const std::u16string footer = u"Page " + std::u16string(1, char16_t(u'1' + pageIndex));
        text::DrawStringAtPoint(graphics::GetCurrentContext(), footer, font.get(), footerRect.origin);
        footers.push_back(footerRect);
    }
    std::vector<Rect> footers;
};

bool havePoppler() { return testing::HaveCommand("pdfinfo") && testing::HaveCommand("pdftotext"); }

// A run of the word's glyphs as the font shapes it, from the pen's start on a baseline at y, with
// the text; with each glyph's character start where clustered. pen ends where the last glyph ends.
graphics::GlyphRun shapedRunOf(text::TextFont* font, const std::u16string& word, double& pen, float y,
                               bool clustered) {
    graphics::GlyphRun run;
    run.face = font->face();
    run.pointSize = font->pointSize();
    run.text = word;
    for (const text::ShapedGlyph& glyph : font->shapeString(word).glyphs) {
        run.glyphs.push_back(glyph.glyph);
        run.positions.push_back({float(pen + glyph.xOffset), y});
        if (clustered) run.clusters.push_back(glyph.cluster);
        pen += glyph.xAdvance;
    }
    return run;
}

// The words pdftotext -bbox reads on a one-page PDF of the given size that draw has drawn on.
template <typename Draw>
std::vector<testing::PDFWordBox> wordBoxesOfOnePage(Size size, Draw draw) {
    std::vector<uint8_t> pdf;
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(pdfBytesInto(pdf), {});
    EXPECT_TRUE(context->beginPage({{0, 0}, size}));
    draw(context.get());
    EXPECT_TRUE(context->endPage());
    EXPECT_TRUE(context->finish());
    testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "page.pdf").string();
    testing::WriteFileBytes(path, pdf);
    return testing::PDFWordBoxesOf(testing::RunShell("pdftotext -bbox '" + path + "' -").output);
}

TEST(PrintToPDF, ARenderersPagesPrintToAPDFOfThePaperSizeWithTheirText) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    ThreePageRenderer renderer;
    renderer.setPaperRect({{0, 0}, {595, 842}});
    renderer.setPrintableRect({{36, 36}, {523, 770}});
    renderer.footerHeight = 20;
    Ref<UIPrintInfo> info = UIPrintInfo::printInfo();
    info->jobName = "Quarterly report";
    std::vector<uint8_t> pdf;
    ASSERT_TRUE(PrintRendererToPDF(renderer, *info, pdfBytesInto(pdf)));
    EXPECT_EQ(graphics::GetCurrentContext(), nullptr) << "the PDF context is current only while printing";
    ASSERT_EQ(renderer.footers.size(), 3u);
    EXPECT_FLOAT_EQ(renderer.footers[0].origin.y, 36 + 770 - 20);

    testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "printed.pdf").string();
    testing::WriteFileBytes(path, pdf);
    const std::string infoText = testing::PDFInfoOf(path);
    EXPECT_NE(infoText.find("Pages:           3"), std::string::npos) << infoText;
    EXPECT_NE(infoText.find("Title:           Quarterly report"), std::string::npos) << infoText;
    EXPECT_EQ(testing::PDFPageSizesOf(infoText), (std::vector<std::string>{"595x842", "595x842", "595x842"}))
        << infoText;
    const char* const expected[] = {"Quarterly report\n\nPage 1", "Revenue rose by twelve percent\n\nPage 2",
                                    "Appendix tables\n\nPage 3"};
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(pdfTextOfPage(path, page).find(expected[page - 1]), std::string::npos) << pdfTextOfPage(path, page);
}

// Each page at its own media box, the document's info as given, and the state starting again
// on each page: a clip or a transform left on one page does not reach the next.
TEST(PrintToPDF, APDFDocumentHasPagesOfTheirOwnSizesAndItsInfo) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    std::vector<uint8_t> pdf;
    Ref<graphics::Context> context =
        graphics::CreatePDFDocumentContext(pdfBytesInto(pdf), {"Sizes", "A. Writer", "Tessary"});
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->beginPage({{0, 0}, {0, 100}})) << "an empty media box";
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 12);
    const Size sizes[] = {{200, 300}, {612, 792}, {842, 595}};
    const char16_t* const words[] = {u"small page", u"letter page", u"landscape page"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(context->beginPage({{0, 0}, sizes[i]}));
        EXPECT_EQ(context->getCTM(), graphics::FlippedTransform(sizes[i].height));
        EXPECT_FLOAT_EQ(context->getClipBoundingBox().size.width, sizes[i].width);
        text::DrawStringAtPoint(context.get(), words[i], font.get(), {20, 20});
        context->saveGState();
        context->clipToRect({{0, 0}, {1, 1}});
        context->scaleCTM(3, 3);
        EXPECT_TRUE(context->endPage());
    }
    EXPECT_FALSE(context->endPage()) << "no page is open";
    ASSERT_TRUE(context->finish());

    testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "sizes.pdf").string();
    testing::WriteFileBytes(path, pdf);
    const std::string infoText = testing::PDFInfoOf(path);
    EXPECT_NE(infoText.find("Pages:           3"), std::string::npos) << infoText;
    EXPECT_NE(infoText.find("Author:          A. Writer"), std::string::npos) << infoText;
    EXPECT_NE(infoText.find("Creator:         Tessary"), std::string::npos) << infoText;
    EXPECT_EQ(testing::PDFPageSizesOf(infoText), (std::vector<std::string>{"200x300", "612x792", "842x595"}))
        << infoText;
    EXPECT_NE(pdfTextOfPage(path, 2).find("letter page"), std::string::npos) << pdfTextOfPage(path, 2);
    EXPECT_NE(pdfTextOfPage(path, 3).find("landscape page"), std::string::npos) << pdfTextOfPage(path, 3);
}

// A run that says where each glyph's characters begin is read back as the glyphs' own words at
// the glyphs' places, a ligature's glyph as its letters and the spaces left out as gaps; a run
// without them, or with clusters that cannot hold, as its whole text.
TEST(PrintToPDF, AGlyphRunsClustersGiveEachGlyphItsCharacters) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"DejaVuSans", 20);
    ASSERT_NE(font, nullptr);
    const std::u16string line = u"  office fine flow  caf\u00e9 na\u00efve ";
    const text::ShapedLine shaped = font->shapeString(line);
    // The glyphs as a line's drawing gives them: the blanks' own left out.
    graphics::GlyphRun words;
    words.face = font->face();
    words.pointSize = font->pointSize();
    words.text = line;
    std::vector<double> wordStarts;
    double pen = 30;
    bool inWord = false;
    for (const text::ShapedGlyph& glyph : shaped.glyphs) {
        const char16_t c = line[glyph.cluster];
        if (c != u' ') {
            if (!inWord) wordStarts.push_back(pen + glyph.xOffset);
            words.glyphs.push_back(glyph.glyph);
            words.positions.push_back({pen + glyph.xOffset, 50});
            words.clusters.push_back(glyph.cluster);
            inWord = true;
        } else {
            inWord = false;
        }
        pen += glyph.xAdvance;
    }
    ASSERT_EQ(wordStarts.size(), 5u);
    const std::vector<std::string> expected = {"office", "fine", "flow", "caf\xc3\xa9", "na\xc3\xafve"};
    graphics::GlyphRun unclustered = words;
    unclustered.clusters.clear();
    graphics::GlyphRun backwards = words;
    std::swap(backwards.clusters[2], backwards.clusters[3]);
    graphics::GlyphRun short_ = words;
    short_.clusters.pop_back();
    struct Case {
        const char* what;
        const graphics::GlyphRun* run;
    };
    const Case cases[] = {{"a cluster per glyph", &words},
                          {"no clusters", &unclustered},
                          {"clusters that go back", &backwards},
                          {"fewer clusters than glyphs", &short_}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<testing::PDFWordBox> boxes =
            wordBoxesOfOnePage({600, 100}, [&](graphics::Context* context) { context->showGlyphRun(*c.run); });
        // The whole text going with the run, a reader takes it as one replacement: its words are
        // there, not their places.
        std::vector<std::string> read;
        for (const testing::PDFWordBox& box : boxes)
            for (size_t from = 0; from < box.text.size();) {
                const size_t to = std::min(box.text.find(' ', from), box.text.size());
                if (to > from) read.push_back(box.text.substr(from, to - from));
                from = to + 1;
            }
        EXPECT_EQ(read, expected);
        if (c.run != &words) continue;
        // A reader moves on by the font's widths, which a PDF holds in whole thousandths of the
        // size: along a line the drift is a few hundredths of a point a word.
        ASSERT_EQ(boxes.size(), wordStarts.size());
        for (size_t i = 0; i < boxes.size(); ++i) EXPECT_NEAR(boxes[i].xMin, wordStarts[i], 0.3) << boxes[i].text;
    }
}

// A right-to-left run, its glyphs in visual order and their characters' starts going down, is read
// in the text's own order; carried as one replacement text it was read reversed.
TEST(PrintToPDF, ARightToLeftRunIsReadInItsOwnOrder) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"DejaVuSans", 20);
    ASSERT_NE(font, nullptr);
    const std::u16string line = u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";  // shalom olam
    const text::ShapedLine shaped = font->shapeString(line);
    graphics::GlyphRun run;
    run.face = font->face();
    run.pointSize = font->pointSize();
    run.text = line;
    // The shaper gives a right-to-left text's glyphs in visual order, from the last character.
    ASSERT_GT(shaped.glyphs.size(), 1u);
    ASSERT_GT(shaped.glyphs.front().cluster, shaped.glyphs.back().cluster);
    double pen = 30;
    for (const text::ShapedGlyph& glyph : shaped.glyphs) {
        if (line[glyph.cluster] != u' ') {
            run.glyphs.push_back(glyph.glyph);
            run.positions.push_back({pen + glyph.xOffset, 50});
            run.clusters.push_back(glyph.cluster);
        }
        pen += glyph.xAdvance;
    }
    std::vector<uint8_t> pdf;
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(pdfBytesInto(pdf), {});
    ASSERT_TRUE(context->beginPage({{0, 0}, {600, 100}}));
    context->showGlyphRun(run);
    ASSERT_TRUE(context->endPage());
    ASSERT_TRUE(context->finish());
    testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "page.pdf").string();
    testing::WriteFileBytes(path, pdf);
    // The reader guesses the gaps between words from the glyphs' places (and may see one inside
    // a word): the letters' order is what is read here.
    std::string text = pdfTextOfPage(path, 1);
    std::erase(text, ' ');
    EXPECT_NE(text.find("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d"), std::string::npos) << text;
}

// A run is read back where its placement puts it: moved by a translation, by the translation's
// own amounts, fractions of a point and all; grown by a scale, scaled with its size.
TEST(PrintToPDF, APlacedRunIsReadWhereItsPlacementPutsIt) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"DejaVuSans", 12);
    ASSERT_NE(font, nullptr);
    const text::ShapedLine shaped = font->shapeString(u"Harbour");
    graphics::GlyphRun run;
    run.face = font->face();
    run.pointSize = font->pointSize();
    double pen = 40;
    for (const text::ShapedGlyph& glyph : shaped.glyphs) {
        run.glyphs.push_back(glyph.glyph);
        run.positions.push_back({float(pen + glyph.xOffset), 60});
        pen += glyph.xAdvance;
    }
    const auto boxOf = [&](const graphics::Transform& placement) {
        const std::vector<testing::PDFWordBox> boxes =
            wordBoxesOfOnePage({600, 400}, [&](graphics::Context* context) { context->showGlyphRun(run, placement); });
        return boxes.size() == 1 ? boxes[0] : testing::PDFWordBox{};
    };
    const testing::PDFWordBox still = boxOf({});
    ASSERT_EQ(still.text, "Harbour");
    struct Case {
        const char* what;
        graphics::Transform placement;
        double dx, dy, scale;
    };
    const Case cases[] = {
        {"moved across and down", graphics::Transform::translation(12.25, 7.5), 12.25, 7.5, 1},
        {"moved by fractions", graphics::Transform::translation(100.123456, -20.654321), 100.123456, -20.654321, 1},
        {"moved up only", graphics::Transform::translation(0, -33.3), 0, -33.3, 1},
        {"grown twice", graphics::Transform::scaling(2, 2), 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::PDFWordBox box = boxOf(c.placement);
        ASSERT_EQ(box.text, "Harbour");
        // pdftotext writes six decimals; the run's numbers go through the PDF's at six as well.
        EXPECT_NEAR(box.xMin, c.scale * still.xMin + (c.scale == 1 ? c.dx : 0), 1e-4);
        EXPECT_NEAR(box.yMin, c.scale * still.yMin + (c.scale == 1 ? c.dy : 0), 1e-4);
        EXPECT_NEAR(box.xMax - box.xMin, c.scale * (still.xMax - still.xMin), 1e-3);
        EXPECT_NEAR(box.yMax - box.yMin, c.scale * (still.yMax - still.yMin), 1e-3);
    }
}

// A long run of glyphs is read where it was drawn to its end: the PDF's widths are whole
// thousandths of the em, cut down, so a reader adding them up fell behind the drawn glyphs (a
// contents line's hundred 12-point DejaVu Sans dots ended a point short, and pdftotext read a
// space before the page number drawn after them).
TEST(PrintToPDF, ALongRunIsReadToWhereItsLastGlyphEnds) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    struct Case {
        const char16_t* face;
        float size;
        const char16_t* text;
        int repeats;
    };
    const Case cases[] = {
        {u"DejaVuSans", 12, u".", 100},
        {u"DejaVuSans", 8, u"_", 150},
        {u"LiberationSans", 11, u"leaders", 12},
        {u"LiberationSerif", 14, u"page", 20},
    };
    for (const Case& c : cases) {
        Ref<text::TextFont> font = text::TextFont::fontWithName(c.face, c.size);
        ASSERT_NE(font, nullptr);
        std::u16string word;
        for (int i = 0; i < c.repeats; ++i) word += c.text;
        SCOPED_TRACE(std::string(word.begin(), word.begin() + std::min<size_t>(word.size(), 12)));
        double pen = 20;
        const graphics::GlyphRun run = shapedRunOf(font.get(), word, pen, 60, false);
        const std::vector<testing::PDFWordBox> boxes =
            wordBoxesOfOnePage({1200, 200}, [&](graphics::Context* context) { context->showGlyphRun(run, {}); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NEAR(boxes[0].xMin, 20, 0.01);
        // The surface leaves out moves under three thousandths of the em (keeping count of them),
        // and the last glyph's own width is still cut down.
        EXPECT_NEAR(boxes[0].xMax, pen, 0.004 * c.size + 0.005);
    }
}

// Runs drawn one after another on a page each take their own placement, face and size, whatever
// the run before them was drawn with: one grown by a scale does not leave the next grown, one of
// another size or face does not leave the next at it.
TEST(PrintToPDF, EachOfARunsNeighboursKeepsItsOwnPlacementFaceAndSize) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    Ref<text::TextFont> sans = text::TextFont::fontWithName(u"DejaVuSans", 12);
    Ref<text::TextFont> large = text::TextFont::fontWithName(u"DejaVuSans", 20);
    Ref<text::TextFont> serif = text::TextFont::fontWithName(u"DejaVuSerif", 12);
    ASSERT_TRUE(sans && large && serif);
    const auto runOf = [](text::TextFont* font, const std::u16string& word) {
        graphics::GlyphRun run;
        run.face = font->face();
        run.pointSize = font->pointSize();
        double pen = 40;
        for (const text::ShapedGlyph& glyph : font->shapeString(word).glyphs) {
            run.glyphs.push_back(glyph.glyph);
            run.positions.push_back({float(pen + glyph.xOffset), 60});
            pen += glyph.xAdvance;
        }
        return run;
    };
    struct Step {
        const char* word;
        text::TextFont* font;
        graphics::Transform placement;
    };
    const Step steps[] = {
        {"grown", sans.get(), graphics::Transform::scaling(2, 2)},
        {"moved", sans.get(), graphics::Transform::translation(0, 100)},
        {"larger", large.get(), graphics::Transform::translation(0, 150)},
        {"serif", serif.get(), graphics::Transform::translation(0, 200)},
        {"again", sans.get(), graphics::Transform::translation(0, 250)},
    };
    // Each word drawn alone on a page of its own, then all of them in turn on one page.
    std::vector<testing::PDFWordBox> alone;
    for (const Step& step : steps) {
        const graphics::GlyphRun run = runOf(step.font, std::u16string(step.word, step.word + strlen(step.word)));
        const std::vector<testing::PDFWordBox> boxes = wordBoxesOfOnePage(
            {600, 400}, [&](graphics::Context* context) { context->showGlyphRun(run, step.placement); });
        ASSERT_EQ(boxes.size(), 1u) << step.word;
        alone.push_back(boxes[0]);
    }
    const std::vector<testing::PDFWordBox> together = wordBoxesOfOnePage({600, 400}, [&](graphics::Context* context) {
        for (const Step& step : steps)
            context->showGlyphRun(runOf(step.font, std::u16string(step.word, step.word + strlen(step.word))),
                                  step.placement);
    });
    ASSERT_EQ(together.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(steps[i].word);
        EXPECT_EQ(together[i].text, steps[i].word);
        EXPECT_NEAR(together[i].xMin, alone[i].xMin, 1e-4);
        EXPECT_NEAR(together[i].yMin, alone[i].yMin, 1e-4);
        EXPECT_NEAR(together[i].xMax, alone[i].xMax, 1e-4);
        EXPECT_NEAR(together[i].yMax, alone[i].yMax, 1e-4);
    }
}

// Lines drawn on one baseline stand at one height however many lines came before each: a reader
// that orders lines by their exact height (pdftotext) reads them across, as drawn, not the
// second column's first. Drawn with the same face and size, the columns share one font.
TEST(PrintToPDF, RunsOnOneBaselineAreWrittenAtOneHeight) {
    if (!havePoppler() || !testing::HaveCommand("pdffonts"))
        GTEST_SKIP() << "pdftotext and pdffonts (poppler-utils) are not installed";
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 11);
    ASSERT_NE(font, nullptr);
    std::vector<uint8_t> pdf;
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(pdfBytesInto(pdf), {});
    ASSERT_TRUE(context->beginPage({{0, 0}, {612, 792}}));
    // A pitch of no short decimal, as a paragraph's line height gives; the second column begins
    // after forty lines of the first, as a balanced column does.
    constexpr int kLines = 40;
    for (int column = 0; column < 2; ++column)
        for (int line = 0; line < kLines; ++line) {
            const std::u16string word = (column ? u"right" : u"left") + std::u16string(1, char16_t(u'a' + line % 26));
            text::DrawStringAtPoint(context.get(), word, font.get(), {72.0 + 240 * column, 60 + 12.6489 * line});
        }
    ASSERT_TRUE(context->endPage());
    ASSERT_TRUE(context->finish());
    testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "columns.pdf").string();
    testing::WriteFileBytes(path, pdf);
    const std::vector<testing::PDFWordBox> boxes =
        testing::PDFWordBoxesOf(testing::RunShell("pdftotext -bbox '" + path + "' -").output);
    std::vector<const testing::PDFWordBox*> left, right;
    for (const testing::PDFWordBox& box : boxes) (box.text.rfind("left", 0) == 0 ? left : right).push_back(&box);
    ASSERT_EQ(left.size(), size_t(kLines));
    ASSERT_EQ(right.size(), size_t(kLines));
    auto byHeight = [](const testing::PDFWordBox* a, const testing::PDFWordBox* b) { return a->yMin < b->yMin; };
    std::sort(left.begin(), left.end(), byHeight);
    std::sort(right.begin(), right.end(), byHeight);
    for (int line = 0; line < kLines; ++line) {
        SCOPED_TRACE(line);
        // pdftotext writes six decimals: equal, not near.
        EXPECT_EQ(left[line]->yMin, right[line]->yMin);
        EXPECT_EQ(left[line]->xMin, left[0]->xMin);
        EXPECT_EQ(right[line]->xMin, right[0]->xMin);
        // Every run at the size it was drawn at.
        EXPECT_NEAR(right[line]->yMax - right[line]->yMin, left[0]->yMax - left[0]->yMin, 1e-5);
    }
    // Two heading lines, then one a font.
    const std::string fonts = testing::RunShell("pdffonts '" + path + "'").output;
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 3) << fonts;
}

// Without pages or paper there is nothing to print, and a bitmap has no pages.
TEST(PrintToPDF, NothingToPrintIsAFailure) {
    std::vector<uint8_t> pdf;
    UIPrintPageRenderer empty;
    EXPECT_EQ(empty.numberOfPages(), 0);
    EXPECT_FALSE(PrintRendererToPDF(empty, *UIPrintInfo::printInfo(), pdfBytesInto(pdf)));
    ThreePageRenderer noPaper;
    noPaper.setPaperRect({{0, 0}, {0, 0}});
    EXPECT_FALSE(PrintRendererToPDF(noPaper, *UIPrintInfo::printInfo(), pdfBytesInto(pdf)));
    EXPECT_TRUE(pdf.empty());
    EXPECT_FALSE(graphics::CreateBitmapContext(10, 10)->beginPage({{0, 0}, {10, 10}}));
}

// Formatters count the renderer's pages from where they start and draw their own page indexes.
TEST(PrintToPDF, FormattersCountAndDrawTheirPagesFromWhereTheyStart) {
    struct CountingFormatter : UIPrintFormatter {
        int64_t pages;
        std::vector<int64_t> drawn;
        explicit CountingFormatter(int64_t n) : pages(n) {}
        int64_t pageCount() const override { return pages; }
        void drawInRectForPageAtIndex(Rect, int64_t pageIndex) override { drawn.push_back(pageIndex); }
    };
    UIPrintPageRenderer renderer;
    Ref<CountingFormatter> first = make<CountingFormatter>(2), second = make<CountingFormatter>(3);
    renderer.addPrintFormatterStartingAtPageAtIndex(first, 0);
    renderer.addPrintFormatterStartingAtPageAtIndex(second, 1);
    EXPECT_EQ(renderer.numberOfPages(), 4);
    EXPECT_EQ(renderer.printFormattersForPageAtIndex(1).size(), 2u);
    for (int64_t page = 0; page < renderer.numberOfPages(); ++page)
        renderer.drawPageAtIndex(page, renderer.printableRect());
    EXPECT_EQ(first->drawn, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(second->drawn, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(second->printPageRenderer(), &renderer);
}

// Content that flows from page to page is laid out once, as it is drawn, where the renderer is the
// plain one of a single formatter; any other renderer counts the pages first.
TEST(PrintToPDF, FlowingContentIsDrawnInOnePassUnlessTheRendererNeedsTheCount) {
    struct FlowingFormatter : UIPrintFormatter {
        bool flows = true;
        mutable int counted = 0;
        std::vector<int64_t> drawn, drawnInFlow;
        int64_t pageCount() const override {
            ++counted;
            return 3;
        }
        void drawInRectForPageAtIndex(Rect, int64_t pageIndex) override { drawn.push_back(pageIndex); }
        bool drawsPagesAsItLaysThemOut() const override { return flows; }
        bool drawInRectForNextPage(Rect, int64_t pageIndex) override {
            drawnInFlow.push_back(pageIndex);
            return pageIndex < 2;
        }
    };
    struct FooterRenderer : UIPrintPageRenderer {
        void drawFooterForPageAtIndex(int64_t, Rect) override {}
    };
    struct Case {
        const char* what;
        bool subclass, flows, second;
        bool inOnePass;
    } cases[] = {
        {"a plain renderer of flowing content", false, true, false, true},
        {"a renderer of its own", true, true, false, false},
        {"content that does not flow", false, false, false, false},
        {"two formatters", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FooterRenderer subclass;
        UIPrintPageRenderer plain;
        UIPrintPageRenderer& renderer = c.subclass ? subclass : plain;
        Ref<FlowingFormatter> formatter = make<FlowingFormatter>();
        formatter->flows = c.flows;
        renderer.addPrintFormatterStartingAtPageAtIndex(formatter, 0);
        if (c.second) renderer.addPrintFormatterStartingAtPageAtIndex(make<UIPrintFormatter>(), 0);
        std::vector<uint8_t> pdf;
        ASSERT_TRUE(PrintRendererToPDF(renderer, *UIPrintInfo::printInfo(), pdfBytesInto(pdf)));
        const std::vector<int64_t> pages = {0, 1, 2};
        EXPECT_EQ(formatter->counted == 0, c.inOnePass) << formatter->counted;
        EXPECT_EQ(formatter->drawnInFlow, c.inOnePass ? pages : std::vector<int64_t>{});
        EXPECT_EQ(formatter->drawn, c.inOnePass ? std::vector<int64_t>{} : pages);
        if (!havePoppler()) continue;
        testing::TemporaryFolder folder;
        const std::string path = (folder.path() / "printed.pdf").string();
        testing::WriteFileBytes(path, pdf);
        EXPECT_NE(testing::PDFInfoOf(path).find("Pages:           3"), std::string::npos);
    }
}

// A non-breaking hyphen (U+2011) is read as a hyphen, with and without clusters, and the words
// around it keep their places: "13C-NMR" is found as it is typed. It was read as U+2011.
TEST(PrintToPDF, ANonBreakingHyphenIsReadAsAHyphen) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"LiberationSerif", 12);
    ASSERT_NE(font, nullptr);
    double pen = 20;
    const graphics::GlyphRun run = shapedRunOf(font.get(), u"13C\u2011NMR well\u2011known", pen, 60, true);
    double unclusteredPen = 20;
    const graphics::GlyphRun unclustered =
        shapedRunOf(font.get(), u"13C\u2011NMR well\u2011known", unclusteredPen, 60, false);
    for (const graphics::GlyphRun* each : {&run, &unclustered}) {
        SCOPED_TRACE(each == &run ? "clusters" : "no clusters");
        const std::vector<testing::PDFWordBox> boxes =
            wordBoxesOfOnePage({400, 100}, [&](graphics::Context* context) { context->showGlyphRun(*each); });
        std::string read;
        for (const testing::PDFWordBox& box : boxes) read += (read.empty() ? "" : " ") + box.text;
        EXPECT_EQ(read, "13C-NMR well-known");
        ASSERT_FALSE(boxes.empty());
        EXPECT_NEAR(boxes[0].xMin, 20, 0.3);
    }
}

}  // namespace
}  // namespace tsr
