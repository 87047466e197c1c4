// Images cut to a rectangle, tiled as a pattern, and image contexts at a scale of 1 or 2.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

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

// Image masks of each depth, four pixels: a sample of 0 paints all of the fill colour, the
// largest none, those between the rest in proportion.
TEST(DrawingImages, AnImageMaskPaintsWhereItsSamplesAreZero) {
    struct Case {
        uint32_t bits;
        std::vector<uint8_t> bytes;
        uint8_t coverage[4];
    };
    const Case cases[] = {
        {1, {0x50}, {255, 0, 255, 0}},
        {2, {0x1B}, {255, 170, 85, 0}},
        {4, {0x0F, 0x84}, {255, 0, 119, 187}},
        {8, {0, 255, 128, 64}, {255, 0, 127, 191}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Ref<Image> mask = Image::createMask(4, 1, c.bits, uint32_t(c.bytes.size()), c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(mask);
        EXPECT_TRUE(mask->isMask());
        Ref<Context> context = CreateBitmapContext(4, 1);
        context->setInterpolationQuality(InterpolationQuality::None);
        context->setFillColor(Color::rgb(0, 1, 0));
        context->drawImage({{0, 0}, {4, 1}}, *mask);
        Ref<Image> drawn = context->makeImage();
        for (uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(mask->maskCoverageAt(x, 0), c.coverage[x]) << x;
            uint8_t rgba[4];
            drawn->pixelAt(x, 0, rgba);
            EXPECT_NEAR(rgba[3], c.coverage[x], 1) << "drawn in the fill colour, pixel " << x;
            if (rgba[3] > 0) EXPECT_NEAR(rgba[1], 255, 2) << x;
        }
    }
    const uint8_t bytes[2] = {0, 0};
    EXPECT_FALSE(Image::createMask(4, 1, 3, 2, bytes, 2)) << "a depth of 3";
    EXPECT_FALSE(Image::createMask(17, 1, 1, 2, bytes, 2)) << "a row longer than its bytes";
    EXPECT_FALSE(Image::createMask(8, 2, 1, 1, bytes, 1)) << "fewer bytes than rows";
    EXPECT_FALSE(Image::createMask(0, 1, 8, 1, bytes, 2)) << "no width";
}

// As a clip an image mask lets through what it would paint; an image shown through a mask keeps
// its colours where the mask paints (stretched over it), and the recording keeps the fill colour
// an image mask is drawn in.
TEST(DrawingImages, AnImageMaskClipsAndMasksAnImage) {
    const uint8_t bits[1] = {0x40};  // samples 0 1: the left half paints
    Ref<Image> mask = Image::createMask(2, 1, 1, 1, bits, 1);
    ASSERT_TRUE(mask);
    Ref<Context> context = CreateBitmapContext(20, 10);
    context->setInterpolationQuality(InterpolationQuality::None);
    context->clipToMask({{0, 0}, {20, 10}}, *mask);
    context->setFillColor(Color::rgb(1, 0, 0));
    context->fillRect({{0, 0}, {20, 10}});
    EXPECT_EQ(redOfPixel(*context->makeImage(), 5, 5), 255u);
    uint8_t rgba[4];
    context->makeImage()->pixelAt(15, 5, rgba);
    EXPECT_EQ(rgba[3], 0) << "where the mask's sample is 1";

    Ref<Image> seen = numberedImage()->createWithMask(*mask);
    ASSERT_TRUE(seen);
    const uint32_t shown[4] = {255, 255, 0, 0};
    for (uint32_t x = 0; x < 4; ++x) {
        seen->pixelAt(x, 1, rgba);
        EXPECT_EQ(rgba[3], shown[x]) << x;
        if (shown[x]) EXPECT_EQ(rgba[0], 50 + 10 * x) << x;
    }
    const std::vector<uint8_t> grey = {255, 255, 255, 64, 64, 64};
    Ref<Image> byGrey = numberedImage()->createWithMask(*Image::createFromRGBBytes(1, 2, 3, grey.data(), grey.size()));
    byGrey->pixelAt(0, 1, rgba);
    EXPECT_EQ(rgba[3], 64) << "a grey image's samples are the alpha";

    Ref<Context> recording = CreateRecordingContext(10);
    recording->setFillColor(Color::rgb(0, 0, 1));
    recording->drawImage({{0, 0}, {2, 1}}, *mask);
    recording->drawTiledImage({{0, 0}, {2, 1}}, *mask);
    const auto& ops = RecordingOf(recording.get())->operations;
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, RecordedOperation::Kind::ImageMask);
    EXPECT_EQ(ops[1].kind, RecordedOperation::Kind::TiledImageMask);
    EXPECT_EQ(ops[0].color, Color::rgb(0, 0, 1));
    EXPECT_EQ(ops[0].image.get(), mask.get());
}

// Surfaces read an image's pixels where they are: a PDF page writes them when it ends, after the
// caller has let the image go.
TEST(DrawingImages, AnImageLetGoBeforeItsPageEndsIsStillWritten) {
    std::vector<uint8_t> pdf;
    Ref<Context> context = CreatePDFContext(
        [&pdf](const uint8_t* bytes, size_t length) {
            pdf.insert(pdf.end(), bytes, bytes + length);
            return true;
        },
        20, 20);
    ASSERT_TRUE(context);
    {
        const std::vector<uint8_t> red = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
        Ref<Image> image = Image::createFromRGBBytes(2, 2, 6, red.data(), red.size());
        context->drawImage({{0, 0}, {20, 20}}, *image);
    }
    ASSERT_TRUE(context->finish());
    if (!testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "image.pdf").string();
    testing::WriteFileBytes(path, pdf);
    const testing::ToolRun pixel =
        testing::RunShell("pdftoppm -r 72 -x 10 -y 10 -W 1 -H 1 '" + path + "' | tail -c 3 | od -An -tu1");
    EXPECT_EQ(pixel.output, " 255   0   0\n");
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
// An image decoded from a file keeps the file's bytes under a key of its bytes and size; the same
// bytes give the same key, other bytes another. A part cut from it has a key of its own, the same
// for the same part, and no JPEG of its own to keep.
TEST(DrawingImages, ADecodedImageKeepsItsFilesBytesUnderAKeyItsPartsShare) {
    const std::vector<uint8_t> jpeg = testing::ReadFileBytes(testing::FixturePath("light/pictures/photo.jpg"));
    const std::vector<uint8_t> pixels(40 * 30 * 4, 0xFF);
    const auto decoded = [&](const std::vector<uint8_t>& file) {
        Ref<Image> image = Image::create(40, 30, ImageFormat::ARGB32, 160, pixels.data(), pixels.size());
        image->keepEncodedOrigin(file.data(), file.size());
        return image;
    };
    Ref<Image> first = decoded(jpeg), second = decoded(jpeg);
    std::vector<uint8_t> other = jpeg;
    other[other.size() - 3] ^= 1;
    Ref<Image> third = decoded(other);
    ASSERT_TRUE(first->encodedOrigin() && third->encodedOrigin());
    EXPECT_TRUE(first->encodedOrigin()->jpeg);
    EXPECT_EQ(first->encodedOrigin()->bytes, jpeg);
    EXPECT_EQ(first->encodedOrigin()->key, second->encodedOrigin()->key);
    EXPECT_NE(first->encodedOrigin()->key, third->encodedOrigin()->key);

    Ref<Image> part = first->createWithImageInRect({{2, 3}, {10, 8}});
    Ref<Image> samePart = second->createWithImageInRect({{2, 3}, {10, 8}});
    Ref<Image> otherPart = first->createWithImageInRect({{3, 3}, {10, 8}});
    ASSERT_TRUE(part && part->encodedOrigin() && samePart->encodedOrigin() && otherPart->encodedOrigin());
    EXPECT_FALSE(part->encodedOrigin()->jpeg);
    EXPECT_TRUE(part->encodedOrigin()->bytes.empty());
    EXPECT_EQ(part->encodedOrigin()->key, samePart->encodedOrigin()->key);
    EXPECT_NE(part->encodedOrigin()->key, otherPart->encodedOrigin()->key);
    EXPECT_NE(part->encodedOrigin()->key, first->encodedOrigin()->key);
    // An image no file gave keeps nothing, nor do its parts.
    Ref<Image> plain = Image::create(40, 30, ImageFormat::ARGB32, 160, pixels.data(), pixels.size());
    EXPECT_FALSE(plain->encodedOrigin());
    EXPECT_FALSE(plain->createWithImageInRect({{2, 3}, {10, 8}})->encodedOrigin());
}

}  // namespace tsr::graphics
