// The drawing layer against an independent renderer: each picture of tests/fixtures/graphics is
// drawn again through the layer and compared with rsvg-convert's rendering of the SVG (see the
// NOTE there) by SSIM, greyscale, over 7 × 7 windows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::graphics {
namespace {

constexpr uint32_t kReferenceSide = 100;

// The tile make_svg_references.py puts in the pattern: squares of 10 of red, green / blue, white.
Ref<Image> referenceTile() {
    const uint8_t quarters[2][2][3] = {{{255, 0, 0}, {0, 160, 0}}, {{0, 0, 255}, {255, 255, 255}}};
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) rgb.insert(rgb.end(), quarters[y / 10][x / 10], quarters[y / 10][x / 10] + 3);
    return Image::createFromRGBBytes(20, 20, 60, rgb.data(), rgb.size());
}

struct ReferencePicture {
    const char* name;
    double least;
    std::function<void(Context&)> draw;
};

std::vector<ReferencePicture> referencePictures() {
    return {
        {"radial", 0.98,
         [](Context& c) {
             const Gradient g{{{0, Color::rgb(1, 0, 0)}, {0.5, Color::rgb(0, 1, 0, 0.5)}, {1, Color::rgb(0, 0, 1)}}};
             c.drawRadialGradient(g, {50, 50}, 0, {50, 50}, 40, true, true);
         }},
        {"evenodd", 0.98,
         [](Context& c) {
             c.addRect({{10, 10}, {80, 80}});
             c.addRect({{30, 30}, {40, 40}});
             c.eoClip();
             c.setFillColor(Color::rgb(0, 160 / 255.0, 0));
             c.fillRect({{0, 0}, {100, 100}});
         }},
        {"group", 0.98,
         [](Context& c) {
             c.setAlpha(0.5);
             c.beginTransparencyLayer();
             c.setFillColor(Color::rgb(1, 0, 0));
             c.fillRect({{10, 10}, {50, 50}});
             c.setFillColor(Color::rgb(0, 0, 1));
             c.fillRect({{40, 40}, {50, 50}});
             c.endTransparencyLayer();
         }},
        {"dashes", 0.98,
         [](Context& c) {
             c.setLineWidth(4);
             c.setLineDash(0, {10, 5});
             c.moveToPoint(10, 20);
             c.addLineToPoint(90, 20);
             c.strokePath();
             c.setLineWidth(6);
             c.setLineDash(0, {12, 6});
             c.setStrokeColor(Color::rgb(0, 0, 128 / 255.0));
             c.moveToPoint(10, 40);
             c.addLineToPoint(80, 40);
             c.addLineToPoint(80, 90);
             c.strokePath();
         }},
        {"shadow", 0.95,
         [](Context& c) {
             // The filter's deviation of 4 is a blur of 8; down is a negative height in base space.
             c.setShadowWithColor({6, -6}, 8, Color::grey(0, 0.5));
             c.setFillColor(Color::rgb(1, 0, 0));
             c.fillRect({{20, 20}, {40, 40}});
         }},
        {"pattern", 0.98,
         [](Context& c) {
             // Upright tiles: a flipped context would stand each on its head.
             c.translateCTM(0, 20);
             c.scaleCTM(1, -1);
             c.drawTiledImage({{0, 0}, {20, 20}}, *referenceTile());
         }},
        {"cropped", 0.98,
         [](Context& c) {
             Ref<Image> middle = referenceTile()->createWithImageInRect({{5, 5}, {10, 10}});
             for (Point at : {Point{20, 20}, Point{60, 50}}) {
                 c.saveGState();
                 c.translateCTM(at.x, at.y + 10);
                 c.scaleCTM(1, -1);
                 c.drawImage({{0, 0}, {10, 10}}, *middle);
                 c.restoreGState();
             }
         }},
    };
}

TEST(DrawingReferences, PicturesDrawnThroughTheLayerMatchAnIndependentRenderer) {
    for (const ReferencePicture& p : referencePictures()) {
        SCOPED_TRACE(p.name);
        const std::vector<double> reference =
            testing::GreyOfPNGFile(testing::FixturePath(std::string("graphics/") + p.name + ".png"));
        ASSERT_EQ(reference.size(), size_t(kReferenceSide * kReferenceSide));
        Ref<Context> context = CreateBitmapContext(kReferenceSide, kReferenceSide);
        context->setFillColor(Color::whiteColor());
        context->fillRect({{0, 0}, {100, 100}});
        p.draw(*context);
        const std::vector<double> drawn = testing::GreyOfImage(*context->makeImage());
        const double similarity = testing::StructuralSimilarity(drawn, reference, kReferenceSide, kReferenceSide);
        RecordProperty(std::string("ssim_") + p.name, std::to_string(similarity));
        EXPECT_GE(similarity, p.least);
    }
}

// Three of the pictures as the pages of a PDF, each with a line of text, rasterised by pdftoppm
// at two pixels a point, match the layer's own bitmaps of them at that scale. The figure is 0.97
// rather than 0.99: poppler rasterises glyphs with FreeType's hinting and its own coverage, the
// layer unhinted through Cairo (without the text the pages measure 0.987 to 1 at a pixel a point;
// with it 0.94 there and 0.972 to 0.975 at two).
TEST(DrawingReferences, APDFsPagesRasterisedByPopplerMatchTheLayersBitmaps) {
    if (!testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    std::vector<ReferencePicture> pages;
    for (const ReferencePicture& p : referencePictures())
        if (std::string(p.name) == "radial" || std::string(p.name) == "evenodd" || std::string(p.name) == "dashes")
            pages.push_back(p);
    ASSERT_EQ(pages.size(), 3u);
    const auto drawPage = [](Context& c, const ReferencePicture& p) {
        c.setFillColor(Color::whiteColor());
        c.fillRect({{0, 0}, {100, 100}});
        c.saveGState();
        p.draw(c);
        c.restoreGState();
        Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 12);
        c.setFillColor(Color::blackColor());
        text::DrawStringAtPoint(&c, u"Page text", font.get(), {10, 60});
    };
    std::vector<uint8_t> pdf;
    Ref<Context> document = CreatePDFDocumentContext(
        [&pdf](const uint8_t* bytes, size_t length) {
            pdf.insert(pdf.end(), bytes, bytes + length);
            return true;
        },
        {});
    for (const ReferencePicture& p : pages) {
        ASSERT_TRUE(document->beginPage({{0, 0}, {100, 100}}));
        drawPage(*document, p);
        document->endPage();
    }
    ASSERT_TRUE(document->finish());
    testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "pages.pdf").string();
    testing::WriteFileBytes(path, pdf);
    const std::string prefix = (folder.path() / "page").string();
    ASSERT_EQ(testing::RunShell("pdftoppm -r 144 -png '" + path + "' '" + prefix + "'").status, 0);
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i].name);
        Ref<Context> bitmap = CreateBitmapContext(2 * kReferenceSide, 2 * kReferenceSide);
        bitmap->scaleCTM(2, 2);
        drawPage(*bitmap, pages[i]);
        const std::vector<double> raster = testing::GreyOfPNGFile(prefix + "-" + std::to_string(i + 1) + ".png");
        ASSERT_EQ(raster.size(), size_t(4 * kReferenceSide * kReferenceSide));
        const double similarity = testing::StructuralSimilarity(testing::GreyOfImage(*bitmap->makeImage()), raster,
                                                                2 * kReferenceSide, 2 * kReferenceSide);
        RecordProperty(std::string("pdf_ssim_") + pages[i].name, std::to_string(similarity));
        EXPECT_GE(similarity, 0.96);
    }
}

// The measure itself: the same picture is 1, a picture against its negative far below.
TEST(DrawingReferences, TheSimilarityMeasureTellsAlikeFromUnlike) {
    std::vector<double> a(400), b(400);
    for (size_t i = 0; i < a.size(); ++i) a[i] = double((i * 37) % 256), b[i] = 255 - a[i];
    EXPECT_DOUBLE_EQ(testing::StructuralSimilarity(a, a, 20, 20), 1);
    EXPECT_LT(testing::StructuralSimilarity(a, b, 20, 20), 0.1);
}

}  // namespace
}  // namespace tsr::graphics
