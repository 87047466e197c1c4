// `tessary convert` of presentations to .pdf and .png: a page per slide shown, each of the
// slide's size; one slide's picture by number and size; refusals. The drawing itself is compared
// in tests/Classes/UI/frames/SlideRenderingTest.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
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
        // A slide width of 0 would scale every view infinitely.
        {{"convert", FixturePath("slides/zero_width.pptx"), pdf},
         1,
         "its slide size (0 x 6.20139 inches) cannot be drawn"},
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
