// `tessary convert` of enhanced metafiles to pictures: the size each file is drawn at, the three
// output formats, what it refuses, and the drawings compared with a reference renderer's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/engine/drawing/emf/EMFBytes.h"
#include "tests/support/ExternalTools.h"

namespace {

using tsr::testing::RunTessary;
using tsr::testing::TessaryRun;

std::pair<uint32_t, uint32_t> EmfPngSize(const std::vector<uint8_t>& png) {
    auto be32 = [&](size_t at) {
        return uint32_t(png.at(at)) << 24 | uint32_t(png.at(at + 1)) << 16 | uint32_t(png.at(at + 2)) << 8 |
               png.at(at + 3);
    };
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    return {be32(16), be32(20)};
}

TEST(TessaryEMFPicture, AMetafileIsDrawnAtItsBoundsInTheFramesProportions) {
    // Bounds (0, 0)-(717, 1046) and a frame of 18999 x 27699 hundredths of a millimetre:
    // 717 x 1045 pixels, or 7.48 x 10.91 inches.
    const std::string in = tsr::testing::FixturePath("drawing/emf/shapes.emf");
    struct Case {
        std::vector<std::string> options;
        std::pair<uint32_t, uint32_t> size;
    };
    const Case cases[] = {
        {{}, {717, 1045}},
        {{"--dpi", "48"}, {359, 523}},
        {{"--width", "200"}, {200, 291}},
        {{"--height", "100"}, {69, 100}},
        {{"--width", "30", "--height", "40"}, {30, 40}},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"convert", in, folder.native("out.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const TessaryRun run = RunTessary(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(EmfPngSize(tsr::testing::ReadFileBytes(folder.native("out.png"))), c.size)
            << (c.options.empty() ? "" : c.options[0]);
    }
}

TEST(TessaryEMFPicture, SVGAndPDFAreWrittenAsVectorFiles) {
    tsr::testing::TemporaryFolder folder;
    const std::string in = tsr::testing::FixturePath("drawing/emf/picture.emf");
    for (const auto& [extension, start] : {std::pair<std::string, std::string>{".svg", "<?xml"}, {".pdf", "%PDF-"}}) {
        const std::string out = folder.native("out" + extension);
        const TessaryRun run = RunTessary({"convert", in, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = tsr::testing::ReadFileText(out);
        EXPECT_EQ(text.rfind(start, 0), 0u) << extension;
        if (extension == ".svg") {
            EXPECT_NE(text.find("width=\"717px\""), std::string::npos) << text.substr(0, 300);
        }
    }
}

TEST(TessaryEMFPicture, AMetafileWithoutAPictureSizeIsRefusedWithOneLine) {
    using namespace tsr::testing;
    TemporaryFolder folder;
    // Bounds of no width; then a frame of no width or height, which --dpi cannot size.
    std::vector<uint8_t> flat = EmfFile({EmfEOF()});
    for (size_t i = 16; i < 20; ++i) flat[i] = 0;  // Bounds.Right
    WriteFileBytes(folder.native("flat.emf"), flat);
    std::vector<uint8_t> frameless = EmfFile({EmfEOF()});
    for (size_t i = 24; i < 40; ++i) frameless[i] = 0;  // Frame_
    WriteFileBytes(folder.native("frameless.emf"), frameless);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"convert", folder.native("flat.emf"), folder.native("a.png")}, 1, "give no picture size"},
        {{"convert", folder.native("frameless.emf"), folder.native("a.png"), "--dpi", "96"}, 1, "--dpi cannot size it"},
        {{"convert", FixturePath("drawing/emf/framing_odd_header.emf"), folder.native("a.png"), "--width", "-1"},
         2,
         "--width needs a positive number"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.says << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // A frame of no width or height still draws at the bounds' size.
    const TessaryRun run = RunTessary({"convert", folder.native("frameless.emf"), folder.native("b.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(EmfPngSize(ReadFileBytes(folder.native("b.png"))), (std::pair<uint32_t, uint32_t>(100, 50)));
}

TEST(TessaryEMFPicture, ABlankPictureSaysWhatWasNotDrawnAndFailsUnlessTheFileDrawsNothing) {
    using namespace tsr::testing;
    TemporaryFolder folder;
    auto box = [](EmfPayload payload, int32_t l, int32_t t, int32_t r, int32_t b) {
        return payload.D(uint32_t(l)).D(uint32_t(t)).D(uint32_t(r)).D(uint32_t(b));
    };
    const std::vector<uint8_t> paintRegion = EmfRecord(0x4A, box(EmfPayload(), 0, 0, 10, 10).D(0));
    const std::vector<uint8_t> rectangle = EmfRecord(0x2B, box(EmfPayload(), 10, 10, 60, 40));
    const std::vector<uint8_t> nullBrush = EmfRecord(0x25, EmfPayload().D(0x80000005));
    const std::vector<uint8_t> nullPen = EmfRecord(0x25, EmfPayload().D(0x80000008));
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> records;
        int status;
        const char* says;  // on standard error; empty: nothing
    };
    const Case cases[] = {
        {"records of a kind not drawn",
         {paintRegion, paintRegion},
         1,
         "drew no visible content: 2 records of kinds not drawn: EMR_PAINTRGN (2)"},
        {"nothing but invisible shapes",
         {nullBrush, nullPen, rectangle},
         0,
         "drew no visible content: its 1 drawing records draw nothing visible"},
        {"no drawing at all", {}, 0, "drew no visible content: its 0 drawing records draw nothing visible"},
        {"a visible rectangle beside a kind not drawn", {paintRegion, rectangle}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> records = c.records;
        records.push_back(EmfEOF());
        WriteFileBytes(folder.native("in.emf"), EmfFile(records));
        for (const char* out : {"out.png", "out.svg"}) {
            const TessaryRun run = RunTessary({"convert", folder.native("in.emf"), folder.native(out)});
            EXPECT_EQ(run.status, c.status) << out << ": " << run.err;
            if (*c.says) EXPECT_NE(run.err.find(c.says), std::string::npos) << out << ": " << run.err;
            else EXPECT_EQ(run.err, "") << out;
        }
    }
}

// The enhanced metafiles of tests/fixtures/drawing/render drawn by us and compared with
// LibreOffice's renderings of them, our SVG and PDF with our PNG, and the hand-made files' pixels
// checked exactly (see the NOTE there).
TEST(TessaryEMFPicture, DrawingsLookAsTheReferenceRendererDrawsThem) {
    const tsr::testing::ToolRun run =
        tsr::testing::RunPythonChecker(tsr::testing::FixturePath("drawing/render/compare_renderings.py") + " " +
                                       tsr::testing::TessaryPath() + " --emf");
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// The metafiles of tests/fixtures/drawing/render/realworld (LibreOffice-made and hand-made, see
// the NOTE there) drawn by us and compared with the stored LibreOffice renderings: each file at
// least at its floor of SSIM (0.9, or the figure measured where LibreOffice draws otherwise).
TEST(TessaryMetafileRealWorld, PicturesLookAsLibreOfficeDrawsThem) {
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        tsr::testing::FixturePath("drawing/render/realworld/compare.py") + " " + tsr::testing::TessaryPath());
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
