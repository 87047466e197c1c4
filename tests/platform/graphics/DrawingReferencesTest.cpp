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
#include "tests/support/Files.h"

namespace tsr::graphics {
namespace {

constexpr uint32_t kReferenceSide = 100;

// Luma of each pixel, composited over white.
std::vector<double> greyOfImage(const Image& image) {
    std::vector<double> grey;
    for (uint32_t y = 0; y < image.height(); ++y)
        for (uint32_t x = 0; x < image.width(); ++x) {
            uint8_t p[4];
            image.pixelAt(x, y, p);
            const double a = p[3] / 255.0;
            const auto over = [&](int c) { return p[c] * a + 255 * (1 - a); };
            grey.push_back(0.299 * over(0) + 0.587 * over(1) + 0.114 * over(2));
        }
    return grey;
}

std::vector<double> greyOfReference(const std::string& name) {
    const std::vector<uint8_t> png = testing::ReadFileBytes(testing::FixturePath("graphics/" + name + ".png"));
    Ref<Picture> picture = picture::DecodePicture(png.data(), png.size());
    std::vector<double> grey;
    if (!picture) return grey;
    const uint32_t n = picture->channels();
    for (uint32_t y = 0; y < picture->pixelHeight(); ++y)
        for (uint32_t x = 0; x < picture->pixelWidth(); ++x) {
            const uint8_t* p = picture->row(y) + size_t(x) * n;
            const double a = n == 4 ? p[3] / 255.0 : n == 2 ? p[1] / 255.0 : 1;
            const auto over = [&](int c) { return (n >= 3 ? p[c] : p[0]) * a + 255 * (1 - a); };
            grey.push_back(0.299 * over(0) + 0.587 * over(1) + 0.114 * over(2));
        }
    return grey;
}

// The mean SSIM over every 7 × 7 window that lies inside the pictures, with the usual constants
// for 8-bit values and sample (n - 1) variances.
double structuralSimilarity(const std::vector<double>& a, const std::vector<double>& b, uint32_t width,
                            uint32_t height) {
    constexpr int kWindow = 7;
    const double c1 = std::pow(0.01 * 255, 2), c2 = std::pow(0.03 * 255, 2);
    const double n = kWindow * kWindow;
    double sum = 0;
    int windows = 0;
    for (uint32_t y = 0; y + kWindow <= height; ++y)
        for (uint32_t x = 0; x + kWindow <= width; ++x) {
            double ma = 0, mb = 0;
            for (int j = 0; j < kWindow; ++j)
                for (int i = 0; i < kWindow; ++i) {
                    ma += a[(y + j) * width + x + i];
                    mb += b[(y + j) * width + x + i];
                }
            ma /= n, mb /= n;
            double va = 0, vb = 0, cov = 0;
            for (int j = 0; j < kWindow; ++j)
                for (int i = 0; i < kWindow; ++i) {
                    const double da = a[(y + j) * width + x + i] - ma, db = b[(y + j) * width + x + i] - mb;
                    va += da * da, vb += db * db, cov += da * db;
                }
            va /= n - 1, vb /= n - 1, cov /= n - 1;
            sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    return windows ? sum / windows : 0;
}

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

TEST(DrawingReferences, PicturesDrawnThroughTheLayerMatchAnIndependentRenderer) {
    const ReferencePicture pictures[] = {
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
    };
    for (const ReferencePicture& p : pictures) {
        SCOPED_TRACE(p.name);
        const std::vector<double> reference = greyOfReference(p.name);
        ASSERT_EQ(reference.size(), size_t(kReferenceSide * kReferenceSide));
        Ref<Context> context = CreateBitmapContext(kReferenceSide, kReferenceSide);
        context->setFillColor(Color::whiteColor());
        context->fillRect({{0, 0}, {100, 100}});
        p.draw(*context);
        const std::vector<double> drawn = greyOfImage(*context->makeImage());
        const double similarity = structuralSimilarity(drawn, reference, kReferenceSide, kReferenceSide);
        RecordProperty(std::string("ssim_") + p.name, std::to_string(similarity));
        EXPECT_GE(similarity, p.least);
    }
}

// The measure itself: the same picture is 1, a picture against its negative far below.
TEST(DrawingReferences, TheSimilarityMeasureTellsAlikeFromUnlike) {
    std::vector<double> a(400), b(400);
    for (size_t i = 0; i < a.size(); ++i) a[i] = double((i * 37) % 256), b[i] = 255 - a[i];
    EXPECT_DOUBLE_EQ(structuralSimilarity(a, a, 20, 20), 1);
    EXPECT_LT(structuralSimilarity(a, b, 20, 20), 0.1);
}

}  // namespace
}  // namespace tsr::graphics
