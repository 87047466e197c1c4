// `tessary convert` of word-processing documents to a page's .png: the picture's size from the
// paper and the resolution, a page by number or every page, refusals. What the page view draws
// is checked on the recording context in tests/app/wordprocessor/PageViewDrawingTest.cpp, and
// against LibreOffice's pages in tests/app/wordprocessor/PageViewCorpusTest.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::testing::FixturePath;
using tsr::testing::RunTessary;
using tsr::testing::TessaryRun;

// The width and height a PNG's header gives.
std::pair<uint32_t, uint32_t> pngSizeOf(const std::string& path) {
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(path);
    // Width and height end at byte 24, so a shorter file yields 0 by 0. No row expects that size,
    // and the test fails on the comparison instead of reading past the end.
    if (bytes.size() < 24) return {0, 0};
    const auto be32 = [&](size_t at) {
        // PNG numbers are big-endian: bytes 00 00 03 30 give 816. The casts come before the shifts
        // because a plain byte would be promoted to a signed int, which a shift by 24 can
        // overflow.
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    // The 8-byte signature, then the header chunk's 4-byte length and 4-byte type, put the width
    // at 16 and the height at 20.
    return {be32(16), be32(20)};
}

TEST(TessaryWordPagePicture, APageIsItsPapersSizeAtTheResolution) {
    struct Row {
        const char* fixture;
        std::vector<std::string> options;
        uint32_t width, height;
    };
    // The sizes are inches times dpi: Letter is 8.5 x 96 = 816 by 11 x 96 = 1056, and A5's 5.83 x
    // 96 = 559.7 rounds to 560.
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
        // Every row writes the same file, so the status must be asserted before measuring, or a
        // failed run would be judged by the previous row's picture.
        const std::string out = folder.native("page.png");
        std::vector<std::string> arguments = {"convert", FixturePath(row.fixture), out};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const TessaryRun run = RunTessary(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto [width, height] = pngSizeOf(out);
        // One pixel of slack allows for papers that are not a whole number of pixels, such as A5.
        EXPECT_NEAR(double(width), row.width, 1);
        EXPECT_NEAR(double(height), row.height, 1);
    }
}

TEST(TessaryWordPagePicture, AllPagesAreWrittenBesideTheNameGiven) {
    tsr::testing::TemporaryFolder folder;
    const TessaryRun run =
        RunTessary({"convert", FixturePath("layout/pages_breaks.docx"), folder.native("out.png"), "--pages", "all"});
    // "--pages" is no option: the form is --page all.
    EXPECT_EQ(run.status, 2);
    const TessaryRun all =
        RunTessary({"convert", FixturePath("layout/pages_breaks.docx"), folder.native("out.png"), "--page", "all"});
    ASSERT_EQ(all.status, 0) << all.err;
    // Counts up from out-1.png and stops at the first number missing, so a gap in the numbering
    // shows as too few pages.
    int pages = 0;
    while (std::filesystem::exists(folder.native("out-" + std::to_string(pages + 1) + ".png"))) ++pages;
    EXPECT_EQ(pages, 5) << "one picture a page, the page breaks' five pages";
    // The name given only supplies the stem and extension here. The refused run above used the
    // same name, so this also shows that it wrote nothing there.
    EXPECT_FALSE(std::filesystem::exists(folder.native("out.png")));
}

// Both status 1 rows depend on the document itself: it has a single page, and its Letter paper at
// 4000 dpi would be 34000 by 44000 pixels. The status 2 rows are wrong as command lines.
TEST(TessaryWordPagePicture, Refusals) {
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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const TessaryRun run = RunTessary(row.arguments);
        EXPECT_EQ(run.status, row.status);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
    // Checked once after all the rows, since those converting to a picture share this path. A
    // failure here does not tell which row left the file.
    EXPECT_FALSE(std::filesystem::exists(png)) << "no picture is left from a refusal";
}

}  // namespace
