// The drawing layer against an independent renderer: each picture of tests/fixtures/graphics is
// drawn again through the layer and compared with rsvg-convert's rendering of the SVG (see the
// NOTE there) by SSIM, greyscale, over 7 × 7 windows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/MemoryChecking.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

#if defined(TSR_LEAKS_CHECKED) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define TSR_DRAWING_REFERENCES_LSAN 1
#endif

namespace tsr::graphics {
namespace {

constexpr uint32_t kReferenceSide = 100;

// Cairo 1.16 loses the copy it makes of a group painted onto an SVG surface when the group is
// released before the surface (about 470 bytes a group, inside cairo_pattern_destroy; keeping the
// groups longer loses more). While one of these lives, the leak checker does not count what is
// allocated; the same drawing on bitmaps is checked.
struct CairoSVGLeaksIgnored {
#ifdef TSR_DRAWING_REFERENCES_LSAN
    CairoSVGLeaksIgnored() { __lsan_disable(); }
    ~CairoSVGLeaksIgnored() { __lsan_enable(); }
#endif
};

// The tile make_svg_references.py puts in the pattern: squares of 10 of red, green / blue, white.
Ref<Image> referenceTile() {
    const uint8_t quarters[2][2][3] = {{{255, 0, 0}, {0, 160, 0}}, {{0, 0, 255}, {255, 255, 255}}};
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) rgb.insert(rgb.end(), quarters[y / 10][x / 10], quarters[y / 10][x / 10] + 3);
    return Image::createFromRGBBytes(20, 20, 60, rgb.data(), rgb.size());
}

// The mask pictures' pixels as make_svg_references.py makes them: an image mask of a disc, one bit
// a pixel, 0 (paint) inside it; a grey ramp from left to right; red growing to the right and green
// downwards over blue at half.
Ref<Image> referenceDiscMask() {
    std::vector<uint8_t> bits(5 * 40, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (!(std::pow(x - 19.5, 2) + std::pow(y - 19.5, 2) < 18 * 18))
                bits[size_t(y) * 5 + x / 8] |= 0x80 >> (x % 8);
    return Image::createMask(40, 40, 1, 5, bits.data(), bits.size());
}

Ref<Image> referenceRampOrColours(bool ramp) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint8_t grey = uint8_t(x * 255 / 39);
            const uint8_t pixel[3] = {grey, ramp ? grey : uint8_t(y * 255 / 39), ramp ? grey : uint8_t(128)};
            rgb.insert(rgb.end(), pixel, pixel + 3);
        }
    return Image::createFromRGBBytes(40, 40, 120, rgb.data(), rgb.size());
}

// Runs draw with the image's rectangle at (x, y) 40 on a side, its first row at the top.
void atUpright40(Context& c, double x, double y, const std::function<void(const Rect&)>& draw) {
    c.saveGState();
    c.translateCTM(x, y + 40);
    c.scaleCTM(1, -1);
    draw({{0, 0}, {40, 40}});
    c.restoreGState();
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
        {"masks", 0.98,
         [](Context& c) {
             c.setInterpolationQuality(InterpolationQuality::None);
             Ref<Image> disc = referenceDiscMask();
             c.setFillColor(Color::rgb(192 / 255.0, 0, 0));
             atUpright40(c, 5, 5, [&](const Rect& r) { c.drawImage(r, *disc); });
             atUpright40(c, 55, 5, [&](const Rect& r) {
                 c.clipToMask(r, *disc);
                 c.setFillColor(Color::rgb(0, 0, 192 / 255.0));
                 c.fillRect({{-5, -5}, {50, 50}});
             });
             Ref<Image> seen = referenceRampOrColours(false)->createWithMask(*referenceRampOrColours(true));
             atUpright40(c, 30, 55, [&](const Rect& r) { c.drawImage(r, *seen); });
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

// The picture drawn on white through an SVG context into the folder (NAME.svg), and rsvg-convert's
// rendering of it in grey; empty when a step failed.
std::vector<double> greyOfPictureThroughSVG(const ReferencePicture& p, const std::filesystem::path& folder) {
    const CairoSVGLeaksIgnored leaksIgnored;
    std::vector<uint8_t> svg;
    Ref<Context> context = CreateSVGContext(
        [&svg](const uint8_t* bytes, size_t length) {
            svg.insert(svg.end(), bytes, bytes + length);
            return true;
        },
        kReferenceSide, kReferenceSide);
    if (!context) return {};
    context->setFillColor(Color::whiteColor());
    context->fillRect({{0, 0}, {100, 100}});
    p.draw(*context);
    if (!context->finish()) return {};
    const std::string path = (folder / (std::string(p.name) + ".svg")).string();
    const std::string png = (folder / (std::string(p.name) + ".png")).string();
    testing::WriteFileBytes(path, svg);
    if (testing::RunShell("rsvg-convert -w 100 -h 100 -b white -o '" + png + "' '" + path + "'").status != 0) return {};
    return testing::GreyOfPNGFile(png);
}

// Each picture drawn through an SVG context and rendered by rsvg-convert matches the layer's own
// bitmap of it, and the reference where there is one; Python's XML parser finds an svg root of the
// picture's size. Beyond the references: a line of text (glyphs upright, in place), a multiplying
// blend over colour, and a rotated and scaled transform with a stroked curve.
TEST(DrawingReferences, PicturesWrittenAsSVGRenderAsTheLayerDrawsThem) {
    if (!testing::HaveCommand("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    std::vector<ReferencePicture> pictures = referencePictures();
    const size_t references = pictures.size();
    pictures.push_back({"text", 0.98, [](Context& c) {
                            Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 14);
                            c.setFillColor(Color::rgb(0, 0, 0.5));
                            text::DrawStringAtPoint(&c, u"Page text", font.get(), {8, 30});
                        }});
    pictures.push_back({"multiply", 0.98, [](Context& c) {
                            c.setFillColor(Color::rgb(1, 1, 0));
                            c.fillRect({{10, 10}, {60, 60}});
                            c.setBlendMode(BlendMode::Multiply);
                            c.setFillColor(Color::rgb(0, 1, 1));
                            c.fillRect({{30, 30}, {60, 60}});
                        }});
    pictures.push_back({"transformed", 0.98, [](Context& c) {
                            c.translateCTM(50, 50);
                            c.rotateCTM(0.5);
                            c.scaleCTM(1.5, 0.75);
                            c.setLineWidth(3);
                            c.setStrokeColor(Color::rgb(0.8, 0.1, 0.1));
                            c.moveToPoint(-25, 0);
                            c.addCurveToPoint(-10, -30, 10, 30, 25, 0);
                            c.strokePath();
                            c.setFillColor(Color::rgb(0.1, 0.6, 0.1, 0.7));
                            c.fillRect({{-20, 10}, {40, 15}});
                        }});
    testing::TemporaryFolder folder;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const ReferencePicture& p = pictures[i];
        SCOPED_TRACE(p.name);
        const std::vector<double> rendered = greyOfPictureThroughSVG(p, folder.path());
        ASSERT_EQ(rendered.size(), size_t(kReferenceSide * kReferenceSide));
        const testing::ToolRun structure = testing::RunPythonChecker(
            "-c 'import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
            "print(r.tag, r.get(\"width\"), r.get(\"height\"), r.get(\"viewBox\"))' '" +
            (folder.path() / (std::string(p.name) + ".svg")).string() + "'");
        EXPECT_EQ(structure.output, "{http://www.w3.org/2000/svg}svg 100px 100px 0 0 100 100\n");
        Ref<Context> bitmap = CreateBitmapContext(kReferenceSide, kReferenceSide);
        bitmap->setFillColor(Color::whiteColor());
        bitmap->fillRect({{0, 0}, {100, 100}});
        p.draw(*bitmap);
        const double similarity = testing::StructuralSimilarity(rendered, testing::GreyOfImage(*bitmap->makeImage()),
                                                                kReferenceSide, kReferenceSide);
        RecordProperty(std::string("svg_ssim_") + p.name, std::to_string(similarity));
        EXPECT_GE(similarity, p.least) << "against the bitmap";
        if (i >= references) continue;
        const std::vector<double> reference =
            testing::GreyOfPNGFile(testing::FixturePath(std::string("graphics/") + p.name + ".png"));
        EXPECT_GE(testing::StructuralSimilarity(rendered, reference, kReferenceSide, kReferenceSide), p.least)
            << "against the reference";
    }
}

// Three of the pictures as the pages of a PDF, each with a line of text, read by poppler and
// rasterised at two pixels a point, match the layer's own bitmaps of them at that scale: through
// Cairo (pdftocairo) at 0.99, and through poppler's own rasteriser (pdftoppm) at 0.96. The
// difference is the glyphs' coverage: without the text the pages measure 0.987 to 1 through
// pdftoppm at a pixel a point, with it 0.972 to 0.975 at two; hinting the layer's glyphs brings
// that only to 0.976 to 0.979 (slight 0.975 to 0.979, medium and full alike, metrics hinted or
// not), while the same pages through pdftocairo measure 0.9992 to 1.
TEST(DrawingReferences, APDFsPagesRasterisedByPopplerMatchTheLayersBitmaps) {
    if (!testing::HaveCommand("pdftoppm") || !testing::HaveCommand("pdftocairo"))
        GTEST_SKIP() << "pdftoppm and pdftocairo (poppler-utils) are not installed";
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
    struct Rasteriser {
        const char* program;
        double least;
    };
    for (const Rasteriser& r : {Rasteriser{"pdftocairo", 0.99}, Rasteriser{"pdftoppm", 0.96}}) {
        const std::string prefix = (folder.path() / r.program).string();
        ASSERT_EQ(testing::RunShell(std::string(r.program) + " -r 144 -png '" + path + "' '" + prefix + "'").status, 0);
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(std::string(r.program) + ", " + pages[i].name);
            Ref<Context> bitmap = CreateBitmapContext(2 * kReferenceSide, 2 * kReferenceSide);
            bitmap->scaleCTM(2, 2);
            drawPage(*bitmap, pages[i]);
            const std::vector<double> raster = testing::GreyOfPNGFile(prefix + "-" + std::to_string(i + 1) + ".png");
            ASSERT_EQ(raster.size(), size_t(4 * kReferenceSide * kReferenceSide));
            const double similarity = testing::StructuralSimilarity(testing::GreyOfImage(*bitmap->makeImage()), raster,
                                                                    2 * kReferenceSide, 2 * kReferenceSide);
            RecordProperty(std::string(r.program) + "_ssim_" + pages[i].name, std::to_string(similarity));
            EXPECT_GE(similarity, r.least);
        }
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
