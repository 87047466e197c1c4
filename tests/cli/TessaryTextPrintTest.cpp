// `tessary convert notes.txt notes.pdf`: plain text printed through the light text view onto A4
// (or Letter) pages, its text readable by an independent reader in order, and the options the
// road refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/InkBlobs.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

std::vector<std::string> wordsOfText(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST(TessaryTextPrint, PlainTextPrintsOnA4PagesOrLetterWithEveryWordInOrder) {
    if (!HaveCommand("pdfinfo") || !HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string in = folder.native("notes.txt");
    std::string text, expected;
    for (int line = 0; line < 400; ++line) {
        std::string paragraph = "paragraph" + std::to_string(line);
        for (int word = 0; word < line % 37; ++word) paragraph += " w" + std::to_string(word);
        text += paragraph + "\n";
        if (line % 50 == 0) text += "\n";
        expected += paragraph + " ";
    }
    text += "süß ünïcödé Ελληνικά\n";
    expected += "süß ünïcödé Ελληνικά";
    WriteFileText(in, text);
    struct Case {
        std::vector<std::string> options;
        std::string size;
    };
    const Case cases[] = {{{}, "595x841"}, {{"--paper", "letter"}, "612x792"}, {{"--paper", "A4"}, "595x841"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string out = folder.native("notes.pdf");
        std::vector<std::string> arguments = {"convert", in, out};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const TessaryRun run = RunTessary(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> sizes = PDFPageSizesOf(PDFInfoOf(out));
        ASSERT_GE(sizes.size(), 3u);
        for (const std::string& size : sizes) EXPECT_EQ(size, c.size);
        const std::string printed = RunShell("pdftotext -enc UTF-8 '" + out + "' -").output;
        EXPECT_EQ(wordsOfText(printed), wordsOfText(expected));
    }
}

// Emoji with a skin-tone modifier and emoji joined by a zero-width joiner print as one colour
// glyph each: poppler's picture of the page shows the line's two coloured blobs, each about as
// wide as it is high, where a box or two glyphs each would show grey or twice as wide.
TEST(TessaryTextPrint, EmojiSequencesPrintAsOneColourGlyphEach) {
    if (!HaveCommand("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
    if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"))
        GTEST_SKIP() << "the bootstrap's colour emoji face is not installed";
    TemporaryFolder folder;
    WriteFileText(folder.native("emoji.txt"), "\U0001F44D\U0001F3FD   \U0001F469\u200D\U0001F4BB\n");
    const TessaryRun run = RunTessary({"convert", folder.native("emoji.txt"), folder.native("emoji.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(RunShell("pdftoppm -r 144 -f 1 -l 1 -singlefile '" + folder.native("emoji.pdf") + "' '" +
                       folder.native("page") + "'")
                  .status,
              0);
    // The page as poppler's binary PPM: "P6", its width and height, 255, then RGB rows.
    const std::string ppm = ReadFileText(folder.native("page.ppm"));
    std::istringstream head(ppm);
    std::string magic;
    uint32_t width = 0, height = 0, most = 0;
    head >> magic >> width >> height >> most;
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(most, 255u);
    const size_t start = size_t(head.tellg()) + 1;
    ASSERT_EQ(ppm.size(), start + size_t(width) * height * 3);
    const std::vector<InkBlob> blobs = InkBlobsOf(0, 0, width, height, [&](uint32_t x, uint32_t y, uint8_t* rgb) {
        const char* p = ppm.data() + start + (size_t(y) * width + x) * 3;
        for (int k = 0; k < 3; ++k) rgb[k] = uint8_t(p[k]);
    });
    ASSERT_EQ(blobs.size(), 2u) << "ink other than the two emoji";
    for (const InkBlob& b : blobs) {
        SCOPED_TRACE(b.left);
        EXPECT_TRUE(b.coloured);
        EXPECT_GT(b.bottom - b.top, 8u);
        EXPECT_LT(b.aspect(), 1.5);
        EXPECT_GT(b.aspect(), 0.6);
    }
}

TEST(TessaryTextPrint, OptionsTheRoadRefuses) {
    TemporaryFolder folder;
    const std::string in = folder.native("notes.txt");
    WriteFileText(in, "text\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"convert", in, folder.native("out.pdf"), "--paper", "a5"}, "--paper takes a4 or letter"},
        {{"convert", in, folder.native("out.docx"), "--paper", "letter"}, "--paper sizes a plain text's pages"},
        {{"info", in, "--paper", "a4"}, "--paper belongs to the convert command"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.native("out.pdf")));
}

}  // namespace
}  // namespace tsr::testing
