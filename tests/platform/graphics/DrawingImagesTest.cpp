// Images cut to a rectangle, tiled as a pattern, and image contexts at a scale of 1 or 2.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"

namespace tsr::graphics {
namespace {

uint32_t redOfPixel(const Image& image, uint32_t x, uint32_t y) {
    uint8_t rgba[4];
    image.pixelAt(x, y, rgba);
    return rgba[0];
}

// Four pixels a row, two rows, each red channel its own number: 10 20 30 40 / 50 60 70 80.
Ref<Image> numberedImage() {
    std::vector<uint8_t> rgb;
    for (int i = 1; i <= 8; ++i) rgb.insert(rgb.end(), {uint8_t(i * 10), 0, 0});
    return Image::createFromRGBBytes(4, 2, 12, rgb.data(), rgb.size());
}

TEST(DrawingImages, AnImageCutToARectangleKeepsTheWholePixelsItTouches) {
    Ref<Image> image = numberedImage();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Rect rect;
        std::vector<uint32_t> reds;  // row by row; empty: no image
        uint32_t width;
    };
    const Case cases[] = {
        {"inside", {{1, 0}, {2, 2}}, {20, 30, 60, 70}, 2},
        {"fractions widen to whole pixels", {{2.5f, 0.5f}, {0.2f, 0.2f}}, {30}, 1},
        {"cut at the edges", {{-3, 1}, {5, 9}}, {50, 60}, 2},
        {"outside", {{4, 0}, {2, 2}}, {}, 0},
        {"empty", {{1, 1}, {0, 1}}, {}, 0},
        {"not a number", {{nan, 0}, {1, 1}}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Image> part = image->createWithImageInRect(c.rect);
        if (c.reds.empty()) {
            EXPECT_FALSE(part);
            continue;
        }
        ASSERT_TRUE(part);
        ASSERT_EQ(part->width(), c.width);
        std::vector<uint32_t> reds;
        for (uint32_t y = 0; y < part->height(); ++y)
            for (uint32_t x = 0; x < part->width(); ++x) reds.push_back(redOfPixel(*part, x, y));
        EXPECT_EQ(reds, c.reds);
    }
}

// The 4 × 2 image tiled with tiles of 8 × 4 pixels from (2, 1): a flipped context stands each
// tile on its head (its first row lowest), and the tiles repeat in both directions, before the
// rectangle too.
TEST(DrawingImages, ATiledImageRepeatsOverTheClipFromItsRectangle) {
    Ref<Context> context = CreateBitmapContext(24, 12);
    context->setInterpolationQuality(InterpolationQuality::None);
    context->clipToRect({{0, 0}, {20, 12}});
    context->drawTiledImage({{2, 1}, {8, 4}}, *numberedImage());
    Ref<Image> drawn = context->makeImage();
    struct Sample {
        uint32_t x, y, red;
    };
    const Sample samples[] = {
        {2, 1, 50},  {4, 1, 60},  {2, 3, 10}, {9, 4, 40},  // the tile at the rectangle
        {10, 1, 50}, {12, 7, 20}, {0, 0, 40}, {1, 11, 40},  // the tiles beside, below and before it
    };
    for (const Sample& s : samples) EXPECT_EQ(redOfPixel(*drawn, s.x, s.y), s.red) << s.x << "," << s.y;
    uint8_t rgba[4];
    drawn->pixelAt(22, 5, rgba);
    EXPECT_EQ(rgba[3], 0) << "outside the clip";

    Ref<Context> recording = CreateRecordingContext(100);
    recording->drawTiledImage({{2, 1}, {8, 4}}, *numberedImage());
    const std::vector<RecordedOperation>& ops = RecordingOf(recording.get())->operations;
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, RecordedOperation::Kind::TiledImage);
    EXPECT_EQ(ops[0].ctm, (Transform{2, 0, 0, 2, 2, 95}));
}

TEST(DrawingImages, ImageContextsMakeImagesOfTheirScale) {
    struct Case {
        double scale;
        bool opaque;
        bool made;
        uint32_t width, height;
    };
    const Case cases[] = {
        {1, false, true, 10, 5},    {2, false, true, 20, 10},
        {0, false, true, 10, 5},    {2, true, true, 20, 10},
        {-1, false, false, 0, 0},   {std::numeric_limits<double>::quiet_NaN(), false, false, 0, 0},
        {4000, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + (c.opaque ? " opaque" : ""));
        ASSERT_EQ(BeginImageContextWithOptions({10, 5}, c.opaque, c.scale), c.made);
        if (!c.made) {
            EXPECT_EQ(GetCurrentContext(), nullptr);
            continue;
        }
        EXPECT_EQ(GetCurrentImageContextScale(), c.scale == 0 ? 1 : c.scale);
        Context* context = GetCurrentContext();
        context->setFillColor(Color::rgb(1, 0, 0));
        // The top-left 3 × 3 points: 3 × scale pixels.
        context->fillRect({{0, 0}, {3, 3}});
        Ref<Image> image = GetImageFromCurrentImageContext();
        EndImageContext();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        const uint32_t edge = uint32_t(3 * (c.scale == 0 ? 1 : c.scale));
        uint8_t inside[4], outside[4];
        image->pixelAt(edge - 1, edge - 1, inside);
        image->pixelAt(edge, edge - 1, outside);
        EXPECT_EQ(inside[0], 255);
        EXPECT_EQ(outside[0], 0);
        EXPECT_EQ(outside[3], c.opaque ? 255 : 0) << "an opaque image has no alpha";
    }
    EXPECT_EQ(GetCurrentImageContextScale(), 1);
}

}  // namespace
}  // namespace tsr::graphics
