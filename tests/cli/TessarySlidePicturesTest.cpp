// `tessary convert` of decks to .pdf, read back by poppler: a picture shown on every slide is held
// once, a JPEG as its own DCT stream; a slide's date, footer and number are drawn; a title kept in
// a shape of no type is read, printed and drawn; shape text sits at the file's insets. The fixtures' NOTEs say how each
// deck was made.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::testing::FixturePath;
using tsr::testing::RunTessary;
using tsr::testing::TessaryRun;

struct ListedImage {
    int page = 0;
    std::string size;  // width x height in pixels
    std::string encoding;  // pdfimages' "enc": jpeg, image (Flate), ...
    std::string object;  // the image's object number
};

// The rows of `pdfimages -list`, its two heading lines left out.
std::vector<ListedImage> listedImages(const std::string& pdf) {
    const std::string listing = tsr::testing::RunShell("pdfimages -list '" + pdf + "'").output;
    std::vector<ListedImage> images;
    const std::vector<std::string> lines = tsr::testing::OutputLines(listing);
    for (size_t i = 2; i < lines.size(); ++i) {
        std::istringstream row(lines[i]);
        ListedImage image;
        std::string number, type, width, height, color, components, bits, interpolate;
        row >> image.page >> number >> type >> width >> height >> color >> components >> bits >> image.encoding >>
            interpolate >> image.object;
        image.size = width + "x" + height;
        images.push_back(image);
    }
    return images;
}

// pictures.pptx and pictures.ppt: four slides on a master whose background is a 640 x 360 JPEG,
// slides 1 and 3 with the same 160 x 120 PNG. Each picture is one image object of the PDF, which
// every page showing it refers to; the JPEG is its own bytes (DCT), the PNG's pixels Flate.
TEST(TessarySlidePictures, APictureIsHeldOnceAndAJPEGAsItself) {
    if (!tsr::testing::HaveCommand("pdfimages")) GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    tsr::testing::TemporaryFolder folder;
    for (const std::string kind : {"pptx", "ppt"}) {
        SCOPED_TRACE(kind);
        const std::string out = folder.native("pictures." + kind + ".pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath("presentation/pictures/pictures." + kind), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<ListedImage> images = listedImages(out);
        std::map<std::string, std::set<std::string>> objectsBySize, encodingsBySize;
        std::map<std::string, std::set<int>> pagesBySize;
        for (const ListedImage& image : images) {
            objectsBySize[image.size].insert(image.object);
            encodingsBySize[image.size].insert(image.encoding);
            pagesBySize[image.size].insert(image.page);
        }
        ASSERT_EQ(images.size(), 6u);
        EXPECT_EQ(pagesBySize["640x360"], (std::set<int>{1, 2, 3, 4}));
        EXPECT_EQ(pagesBySize["160x120"], (std::set<int>{1, 3}));
        EXPECT_EQ(objectsBySize["640x360"].size(), 1u);
        EXPECT_EQ(objectsBySize["160x120"].size(), 1u);
        EXPECT_EQ(encodingsBySize["640x360"], std::set<std::string>{"jpeg"});
        EXPECT_EQ(encodingsBySize["160x120"], std::set<std::string>{"image"});
    }
}

// twice.docx (python-docx): one JPEG on two pages at two sizes. A document's PDF holds it once
// too, as its own bytes.
TEST(TessarySlidePictures, ADocumentsPictureIsHeldOnceToo) {
    if (!tsr::testing::HaveCommand("pdfimages")) GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("twice.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("docx/pictures/twice.docx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<ListedImage> images = listedImages(out);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_EQ(images[1].page, 2);
    for (const ListedImage& image : images) {
        EXPECT_EQ(image.size, "640x360");
        EXPECT_EQ(image.encoding, "jpeg");
    }
    EXPECT_EQ(images[0].object, images[1].object);
}

// footer_basic.pptx (pandoc's): every slide has its own date, footer and slide-number
// placeholders, placed by the master whose placeholders carry other numbers than the layout's;
// the date is a field that updates itself (its text 14/09/1995, in Irish English), the number a
// field with a stand-in. Each is drawn where the master puts it, the date the conversion's (here
// SOURCE_DATE_EPOCH's 2027-01-03 in UTC) day first as its language writes it, the number the
// slide's own; no master prompt shows.
TEST(TessarySlidePictures, ASlidesOwnDateFooterAndNumberAreDrawn) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("footer.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("presentation/furniture/footer_basic.pptx"), out},
                                      {{"SOURCE_DATE_EPOCH", "1798951599"}, {"TZ", "UTC"}});
    ASSERT_EQ(run.status, 0) << run.err;
    const struct {
        int page;
        const char* words;
    } rows[] = {
        {2, "03/01/2027"},
        {2, "this is the footer"},
        {5, "this is the footer"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.page) + ": " + row.words);
        const std::string text = tsr::testing::RunShell("pdftotext -f " + std::to_string(row.page) + " -l " +
                                                        std::to_string(row.page) + " '" + out + "' -")
                                     .output;
        EXPECT_NE(text.find(row.words), std::string::npos) << text;
    }
    // The three sit along the slide's foot (500 of its 540 points down), in the master's order:
    // date, footer, the slide's own number.
    for (int page : {2, 4, 6}) {
        SCOPED_TRACE(page);
        const std::string foot =
            tsr::testing::RunShell("pdftotext -layout -x 0 -y 480 -W 960 -H 60 -f " + std::to_string(page) + " -l " +
                                   std::to_string(page) + " '" + out + "' - | tr -s ' \\n\\f' ' '")
                .output;
        EXPECT_EQ(foot, "03/01/2027 this is the footer " + std::to_string(page) + " ");
    }
    const std::string all = tsr::testing::RunShell("pdftotext '" + out + "' -").output;
    EXPECT_EQ(all.find("Click to edit"), std::string::npos);
}

// untyped.ppt: LibreOffice's slide show whose first text box (white on the black slide) was
// given the shape type 0x0FFF, no type. Its text is a shape's text all the same: printed by `cat`
// and drawn, as the other box's.
TEST(TessarySlidePictures, TheTextOfAShapeOfNoTypeIsRead) {
    const std::string deck = FixturePath("presentation/untyped/untyped.ppt");
    const TessaryRun text = RunTessary({"cat", deck});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "Slide 1\nA title in white on black\nAn ordinary box below\n");
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("untyped.pdf");
    const TessaryRun run = RunTessary({"convert", deck, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string drawn = tsr::testing::RunShell("pdftotext '" + out + "' -").output;
    EXPECT_NE(drawn.find("A title in white on black"), std::string::npos) << drawn;
}

struct PlacedWord {
    std::string text;
    double x = 0, bottom = 0;  // the left edge and bottom of poppler's box, points from the top left
    double width = 0, top = 0;
};

std::vector<PlacedWord> placedWords(const std::string& pdf) {
    const std::string boxes = tsr::testing::RunShell("pdftotext -bbox '" + pdf + "' -").output;
    static const std::regex word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    std::vector<PlacedWord> words;
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it)
        words.push_back({(*it)[5].str(), std::stod((*it)[1].str()), std::stod((*it)[4].str()),
                         std::stod((*it)[3].str()) - std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    return words;
}

// insets.pptx and insets.ppt: four rectangles whose text insets differ from the defaults and from
// each other (3 cm on the left; 4 cm on the right of right-aligned text; 2.5 cm above text
// anchored in the middle; 2 cm below text anchored at the bottom). Each word starts within 2.5
// points of where LibreOffice's own PDF of the deck starts it, and its baseline within 6 (the
// first line's ascent, a fifth of an em smaller than LibreOffice's, is the rest); with the text
// view's fixed margins the words stood up to 80 points away.
TEST(TessarySlidePictures, ShapeTextSitsAtTheFilesInsets) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    for (const std::string kind : {"pptx", "ppt"}) {
        SCOPED_TRACE(kind);
        const std::string out = folder.native("insets." + kind + ".pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath("presentation/insets/insets." + kind), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto theirs = placedWords(FixturePath("presentation/insets/insets_lo." + kind + ".pdf"));
        const auto ours = placedWords(out);
        ASSERT_EQ(theirs.size(), 10u);
        ASSERT_EQ(ours.size(), theirs.size());
        for (const PlacedWord& at : theirs) {
            SCOPED_TRACE(at.text);
            // "Wide" and "inset" are words of two boxes: each is matched with our nearest.
            const PlacedWord* mine = nullptr;
            for (const PlacedWord& w : ours)
                if (w.text == at.text && (!mine || std::hypot(w.x - at.x, w.bottom - at.bottom) <
                                                       std::hypot(mine->x - at.x, mine->bottom - at.bottom)))
                    mine = &w;
            ASSERT_TRUE(mine);
            EXPECT_NEAR(mine->x, at.x, 2.5);
            EXPECT_NEAR(mine->bottom, at.bottom, 6);
        }
    }
}

// unsized.pptx: the inset deck with every size taken out of it, run, list style, master and deck
// default alike. Its text is 18 points, as LibreOffice draws it: each word as wide as in
// LibreOffice's PDF within 4 per cent (the reader's fallback made it about 10 points, half as
// wide).
TEST(TessarySlidePictures, UnsizedTextIsEighteenPoints) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("unsized.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("presentation/insets/unsized.pptx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<PlacedWord> theirs = placedWords(FixturePath("presentation/insets/unsized_lo.pdf"));
    const std::vector<PlacedWord> ours = placedWords(out);
    ASSERT_EQ(theirs.size(), 10u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (const PlacedWord& at : theirs) {
        SCOPED_TRACE(at.text);
        bool found = false;
        for (const PlacedWord& w : ours)
            found = found || (w.text == at.text && std::fabs(w.width - at.width) <= 0.04 * at.width);
        EXPECT_TRUE(found);
    }
}

// fonts_and_alignments.ppt (Apache POI's): the slide's title placeholder says nothing of its text's
// anchoring, and the master's title anchors it in the middle. Each of the title's words stands
// within 4 points of LibreOffice's (its top, which the fonts' ascents move less than the baseline,
// and its left edge within 6); read as anchored at the top, the title stood 33 points higher.
TEST(TessarySlidePictures, ASlideShowPlaceholderTakesItsMastersAnchoring) {
    if (!tsr::testing::HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    tsr::testing::TemporaryFolder folder;
    const std::string out = folder.native("inherited.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("presentation/inherited/fonts_and_alignments.ppt"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<PlacedWord> theirs =
        placedWords(FixturePath("presentation/inherited/fonts_and_alignments_lo.pdf"));
    const std::vector<PlacedWord> ours = placedWords(out);
    ASSERT_GE(theirs.size(), 7u);
    ASSERT_GE(ours.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {  // "This is a title, it's in black"
        SCOPED_TRACE(theirs[i].text);
        ASSERT_EQ(ours[i].text, theirs[i].text);
        EXPECT_NEAR(ours[i].top, theirs[i].top, 4);
        EXPECT_NEAR(ours[i].x, theirs[i].x, 6);
    }
}

}  // namespace
