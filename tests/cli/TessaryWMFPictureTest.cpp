// `tessary convert` of Windows metafiles to pictures: the size each file is drawn at, the three
// output formats, and the command lines and inputs it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/engine/drawing/wmf/WMFBytes.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/ImageSimilarity.h"

namespace {

using tsr::testing::RunTessary;
using tsr::testing::TessaryRun;

// A PNG's width and height from its header chunk.
std::pair<uint32_t, uint32_t> PngSize(const std::vector<uint8_t>& png) {
    auto be32 = [&](size_t at) {
        return uint32_t(png.at(at)) << 24 | uint32_t(png.at(at + 1)) << 16 | uint32_t(png.at(at + 2)) << 8 |
               png.at(at + 3);
    };
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    return {be32(16), be32(20)};
}

TEST(TessaryWMFPicture, APlaceableMetafileIsDrawnAtItsPhysicalSize) {
    // The fixture's box is 19000 x 27700 units at 2540 a inch: 7.48 x 10.91 inches.
    const std::string in = tsr::testing::FixturePath("drawing/wmf/picture.wmf");
    struct Case {
        std::vector<std::string> options;
        std::pair<uint32_t, uint32_t> size;
    };
    const Case cases[] = {
        {{}, {718, 1047}},
        {{"--dpi", "48"}, {359, 523}},
        {{"--width", "200"}, {200, 292}},
        {{"--height", "100"}, {69, 100}},
        {{"--width", "30", "--height", "40"}, {30, 40}},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"convert", in, folder.native("out.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const TessaryRun run = RunTessary(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(PngSize(tsr::testing::ReadFileBytes(folder.native("out.png"))), c.size)
            << (c.options.empty() ? "" : c.options[0]);
    }
}

TEST(TessaryWMFPicture, ABlankPictureNamesTheRecordsNotDrawn) {
    using namespace tsr::testing;
    TemporaryFolder folder;
    // A flood fill (not drawn) in a window of 120 x 80 units: a blank picture that fails.
    const std::vector<uint8_t> windowExt = WmfRecord(0x020C, WmfPayload().W(80).W(120));
    const std::vector<uint8_t> floodFill = WmfRecord(0x0419, WmfPayload().W(0).B(0).B(0).B(0).B(0).W(5).W(5));
    WriteFileBytes(folder.native("flood.wmf"), WmfFile({windowExt, floodFill, WmfEOF()}));
    const TessaryRun run = RunTessary({"convert", folder.native("flood.wmf"), folder.native("out.png")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("drew no visible content: 1 records of kinds not drawn: META_FLOODFILL (1)"),
              std::string::npos)
        << run.err;
}

TEST(TessaryWMFPicture, AMetafileWithoutBoxIsDrawnAtItsWindowExtent) {
    using namespace tsr::testing;
    TemporaryFolder folder;
    const std::string in = folder.native("plain.wmf");
    // A window of 120 x 80 units and a rectangle across it.
    const std::vector<uint8_t> windowExt = WmfRecord(0x020C, WmfPayload().W(80).W(120));
    const std::vector<uint8_t> rectangle = WmfRecord(0x041B, WmfPayload().W(80).W(120).W(0).W(0));
    WriteFileBytes(in, WmfFile({windowExt, rectangle, WmfEOF()}));
    TessaryRun run = RunTessary({"convert", in, folder.native("out.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(ReadFileBytes(folder.native("out.png"))), (std::pair<uint32_t, uint32_t>(120, 80)));
    run = RunTessary({"convert", in, folder.native("out.png"), "--width", "60"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(ReadFileBytes(folder.native("out.png"))), (std::pair<uint32_t, uint32_t>(60, 40)));

    // Without a window extent there is no size unless one is given.
    const std::string bare = folder.native("bare.wmf");
    WriteFileBytes(bare, WmfFile({rectangle, WmfEOF()}));
    run = RunTessary({"convert", bare, folder.native("bare.png")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--width and --height"), std::string::npos) << run.err;
    run = RunTessary({"convert", bare, folder.native("bare.png"), "--width", "10", "--height", "10"});
    EXPECT_EQ(run.status, 0) << run.err;
}

// An uncompressed bitmap may state no image size (biSizeImage 0), its rows then the width's whole
// 32-bit words, as the picture of tika-2605.pptx's slide 5 (a text drawn as a 700 by 300 bitmap)
// does: a STRETCHDIB of an 8 by 4 bitmap of 8 bits a pixel, its left half the palette's black, its
// right half white, over a window of 80 by 40 units, is drawn so: the left half dark, the right
// white. Before, such a bitmap was dropped and the picture refused as drawing nothing visible.
TEST(TessaryWMFPicture, ABitmapThatStatesNoImageSizeIsDrawn) {
    using namespace tsr::testing;
    TemporaryFolder folder;
    WmfPayload dib;
    dib.D(0x00CC0020).W(0);                           // SRCCOPY, palette colours
    dib.W(4).W(8).W(0).W(0).W(40).W(80).W(0).W(0);  // source 8 x 4 from 0, 0; destination 80 x 40
    dib.D(40).D(8).D(4).W(1).W(8).D(0).D(0).D(2835).D(2835).D(2).D(0);  // no image size, 2 colours
    dib.B(0).B(0).B(0).B(0).B(255).B(255).B(255).B(0);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 8; ++x) dib.B(x < 4 ? 0 : 1);
    const std::vector<uint8_t> windowExt = WmfRecord(0x020C, WmfPayload().W(40).W(80));
    WriteFileBytes(folder.native("dib.wmf"), WmfFile({windowExt, WmfRecord(0x0F43, dib), WmfEOF()}));
    const TessaryRun run = RunTessary({"convert", folder.native("dib.wmf"), folder.native("out.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<double> grey = GreyOfPNGFile(folder.native("out.png"));
    ASSERT_EQ(grey.size(), 80u * 40u);
    for (const uint32_t y : {5u, 20u, 35u}) {
        EXPECT_LT(grey[y * 80 + 10], 30) << y;
        EXPECT_GT(grey[y * 80 + 70], 225) << y;
    }
}

TEST(TessaryWMFPicture, SVGAndPDFAreWrittenAsVectorFiles) {
    tsr::testing::TemporaryFolder folder;
    const std::string in = tsr::testing::FixturePath("drawing/wmf/shapes.wmf");
    for (const auto& [extension, start] : {std::pair<std::string, std::string>{".svg", "<?xml"}, {".pdf", "%PDF-"}}) {
        const std::string out = folder.native("out" + extension);
        const TessaryRun run = RunTessary({"convert", in, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = tsr::testing::ReadFileText(out);
        EXPECT_EQ(text.rfind(start, 0), 0u) << extension;
        if (extension == ".svg") {
            EXPECT_NE(text.find("width=\"718px\""), std::string::npos) << text.substr(0, 300);
        }
    }
}

TEST(TessaryWMFPicture, WhatCannotBeDrawnOrAskedIsRefusedWithOneLine) {
    tsr::testing::TemporaryFolder folder;
    const std::string wmf = tsr::testing::FixturePath("drawing/wmf/shapes.wmf");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"convert", tsr::testing::FixturePath("drawing/rotated_rectangle.doc"), folder.native("a.svg")},
         1,
         "a word-processing document (DOC or DOCX) converts to .doc, .docx, .txt, .pdf or .png; only a metafile (WMF "
         "or "
         "EMF) converts to .svg"},
        {{"convert", folder.native("missing.wmf"), folder.native("a.png")}, 1, "not found"},
        {{"convert", wmf, folder.native("a.png"), "--dpi", "fast"}, 2, "--dpi needs a positive number"},
        {{"convert", wmf, folder.native("a.png"), "--width", "-3"}, 2, "--width needs a positive number"},
        {{"convert", wmf, folder.native("a.png"), "--dpi", "96", "--width", "10"}, 2, "not both"},
        {{"convert", wmf, folder.native("a.csv"), "--width", "10"}, 2, "OUT must be .png, .svg or .pdf"},
        {{"info", wmf, "--dpi", "96"}, 2, "belong to the convert and render commands"},
        {{"convert", wmf, folder.native("no/such/folder/a.png")}, 1, "cannot be written"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.says << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace

namespace {

// The metafiles of tests/fixtures/drawing/render drawn by us and compared with LibreOffice's
// renderings of them, and our SVG and PDF with our PNG (see the NOTE there for the measure).
TEST(TessaryWMFPicture, DrawingsLookAsTheReferenceRendererDrawsThem) {
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        tsr::testing::FixturePath("drawing/render/compare_renderings.py") + " " + tsr::testing::TessaryPath());
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
