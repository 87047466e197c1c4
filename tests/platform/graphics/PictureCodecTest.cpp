#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/containers/ZipHelper_CRC.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

std::vector<uint8_t> pictureFixture(const std::string& name) {
    return testing::ReadFileBytes(testing::FixturePath("light/pictures/" + name));
}

Ref<Picture> decodeBytes(const std::vector<uint8_t>& bytes) {
    return picture::DecodePicture(bytes.data(), bytes.size());
}

// The pattern make_pictures.py paints: red, green, blue and alpha of (x, y).
uint8_t patternChannel(int channel, uint32_t x, uint32_t y) {
    switch (channel) {
        case 0: return uint8_t((x * 37 + y * 11) % 256);
        case 1: return uint8_t((x * 5 + y * 53) % 256);
        case 2: return uint8_t((x * y * 7 + 90) % 256);
        default: return uint8_t((x * 29 + y * 17 + 40) % 256);
    }
}

struct DecodeCase {
    const char* file;
    uint32_t width;
    uint32_t height;
    PixelLayout layout;
    // The value of channel c at (x, y) where the fixture's pixels are known exactly; none for
    // the lossy and quantised files, whose pixels the end-to-end test compares with Pillow's.
    std::function<uint8_t(int, uint32_t, uint32_t)> expected;
};

TEST(PictureCodec, DecodesEveryKindOfFixtureToItsSizeLayoutAndPixels) {
    const DecodeCase cases[] = {
        {"rgb.png", 37, 23, PixelLayout::RGB, patternChannel},
        {"rgba.png", 29, 31, PixelLayout::RGBA, patternChannel},
        {"interlaced.png", 35, 27, PixelLayout::RGB, patternChannel},
        {"grey16.png", 23, 21, PixelLayout::Grey,
         [](int, uint32_t x, uint32_t y) { return uint8_t(((x * 2719 + y * 1013) % 65536) >> 8); }},
        {"grey.png", 33, 17, PixelLayout::Grey, nullptr},
        // The palette's transparent entry becomes an alpha channel.
        {"palette.png", 31, 19, PixelLayout::RGBA, nullptr},
        {"photo.jpg", 40, 30, PixelLayout::RGB, nullptr},
        {"drawing.gif", 26, 22, PixelLayout::RGBA, nullptr},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.file);
        Ref<Picture> picture = decodeBytes(pictureFixture(c.file));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixelWidth(), c.width);
        EXPECT_EQ(picture->pixelHeight(), c.height);
        EXPECT_EQ(picture->layout(), c.layout);
        ASSERT_EQ(picture->pixels().size(), size_t(c.width) * c.height * picture->channels());
        if (!c.expected) continue;
        int wrong = 0;
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                for (uint32_t ch = 0; ch < picture->channels(); ++ch)
                    if (picture->row(y)[x * picture->channels() + ch] != c.expected(int(ch), x, y) && wrong++ < 3)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << ch;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PictureCodec, BytesNoCodecReadsGiveNoPicture) {
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {0x89, 'P', 'N'},
        std::vector<uint8_t>(100, 0),
        // Signatures followed by nothing of use.
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(decodeBytes(inputs[i]));
    }
    EXPECT_FALSE(picture::DecodePicture(nullptr, 0));
}

// The file cut before its picture data ends: no picture, never one of made-up rows.
TEST(PictureCodec, CutOffFilesGiveNoPicture) {
    struct CutCase {
        const char* file;
        size_t keepAtEnd;  // bytes after the picture data that a reader does not need
    };
    const CutCase cases[] = {
        {"rgb.png", 12},    {"rgba.png", 12}, {"interlaced.png", 12}, {"palette.png", 12},
        {"grey16.png", 12}, {"photo.jpg", 0}, {"drawing.gif", 1},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> whole = pictureFixture(c.file);
        ASSERT_TRUE(decodeBytes(whole));
        const size_t needed = whole.size() - c.keepAtEnd;
        for (size_t length = 0; length < needed; length += length < 64 ? 1 : 7) {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
            EXPECT_FALSE(decodeBytes(cut)) << "cut at " << length;
        }
    }
}

std::vector<uint8_t> pngChunk(const char* kind, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk = {uint8_t(data.size() >> 24), uint8_t(data.size() >> 16), uint8_t(data.size() >> 8),
                                  uint8_t(data.size())};
    chunk.insert(chunk.end(), kind, kind + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uint32_t crc = ZipHelper::CalculteCRC(chunk.data() + 4, uint32_t(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(crc >> shift));
    return chunk;
}

std::vector<uint8_t> pngHeaderOfSize(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::vector<uint8_t> header = {uint8_t(width >> 24),
                                         uint8_t(width >> 16),
                                         uint8_t(width >> 8),
                                         uint8_t(width),
                                         uint8_t(height >> 24),
                                         uint8_t(height >> 16),
                                         uint8_t(height >> 8),
                                         uint8_t(height),
                                         8,
                                         6,
                                         0,
                                         0,
                                         0};
    const std::vector<uint8_t> ihdr = pngChunk("IHDR", header);
    png.insert(png.end(), ihdr.begin(), ihdr.end());
    // One compressed row of zeros, far too little for either size below.
    const std::vector<uint8_t> idat = pngChunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    png.insert(png.end(), idat.begin(), idat.end());
    return png;
}

// A header may announce any size: past the pixel cap nothing is allocated or decoded.
TEST(PictureCodec, PicturesAnnouncingMoreThanTheCapAreRefused) {
    EXPECT_FALSE(decodeBytes(pngHeaderOfSize(8193, 8192)));
    EXPECT_FALSE(decodeBytes(pngHeaderOfSize(0x7FFFFFFF, 0x7FFFFFFF)));
    EXPECT_FALSE(decodeBytes(pngHeaderOfSize(1, uint32_t(picture::kMaximumPixels) + 1)));

    std::vector<uint8_t> jpeg = pictureFixture("photo.jpg");
    // The baseline frame header (FF C0): length, precision, then height and width.
    size_t frame = 2;
    while (frame + 9 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0)) ++frame;
    ASSERT_LT(frame + 9, jpeg.size());
    for (size_t at : {frame + 5, frame + 7}) jpeg[at] = jpeg[at + 1] = 0xFF;
    EXPECT_FALSE(decodeBytes(jpeg));

    // A GIF whose logical screen is 65535 by 65535 around a small frame.
    std::vector<uint8_t> gif = pictureFixture("drawing.gif");
    for (size_t at = 6; at < 10; ++at) gif[at] = 0xFF;
    EXPECT_FALSE(decodeBytes(gif));
}

// A picture within the pixel cap but wider than any surface is refused too, and the error says
// what the header announced.
TEST(PictureCodec, ARefusedPictureSaysItsSize) {
    struct Case {
        uint32_t width, height;
        bool decodes;
    };
    const Case cases[] = {{16385, 1, false}, {1, 16385, false}, {8193, 8192, false}, {20000, 20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::vector<uint8_t> png = pngHeaderOfSize(c.width, c.height);
        std::string error;
        EXPECT_FALSE(picture::DecodePicture(png.data(), png.size(), error));
        EXPECT_EQ(error, "picture of " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                             " pixels is larger than 16384 a side or 67108864 pixels");
    }
    // A small picture's damage is no size error, and a good one clears the last error.
    std::vector<uint8_t> cut = pictureFixture("photo.jpg");
    cut.resize(40);
    std::string error;
    EXPECT_FALSE(picture::DecodePicture(cut.data(), cut.size(), error));
    EXPECT_EQ(error, "not a picture of a known format, or damaged");
    const std::vector<uint8_t> good = pictureFixture("photo.jpg");
    EXPECT_TRUE(picture::DecodePicture(good.data(), good.size(), error));
    EXPECT_EQ(error, "");
}

TEST(PictureCodec, PNGWrittenForEachLayoutReadsBackTheSame) {
    for (PixelLayout layout : {PixelLayout::Grey, PixelLayout::GreyAlpha, PixelLayout::RGB, PixelLayout::RGBA}) {
        SCOPED_TRACE(int(layout));
        const uint32_t width = 19, height = 7, channels = Picture::ChannelCount(layout);
        std::vector<uint8_t> pixels(width * height * channels);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 131 + 7);
        Ref<Picture> original = make<Picture>(width, height, layout, pixels);
        Ref<Data> png = picture::EncodePictureAsPNG(original.get());
        ASSERT_TRUE(png);
        Ref<Picture> read = picture::DecodePicture(png->bytes(), png->length());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->pixelWidth(), width);
        EXPECT_EQ(read->pixelHeight(), height);
        EXPECT_EQ(read->layout(), layout);
        EXPECT_EQ(read->pixels(), pixels);
    }
    EXPECT_FALSE(picture::EncodePictureAsPNG(nullptr));
    EXPECT_FALSE(picture::EncodePictureAsPNG(make<Picture>(0, 0, PixelLayout::RGB, std::vector<uint8_t>()).get()));
}

// A page of text and a smooth picture both read back exactly, and both come out small: the page's
// runs of white need no row filters, while the gradient needs them (unfiltered it came out at
// about a third of its raw size, filtered at under a tenth).
TEST(PictureCodec, PNGOfAPageAndOfAGradientReadBackAndCompressWell) {
    const uint32_t width = 400, height = 300;
    struct Case {
        const char* name;
        std::function<uint8_t(uint32_t x, uint32_t y, uint32_t channel)> value;
        double mostOfRaw;
    };
    const Case cases[] = {
        {"a page with lines of dark strokes",
         [](uint32_t x, uint32_t y, uint32_t channel) -> uint8_t {
             if (channel == 3) return 255;
             const bool ink = (y % 20) < 9 && (x % 7) < 2 && x > 30 && x < 370;
             return ink ? uint8_t(20 + (x * 13 + y * 7) % 60) : 255;
         },
         0.05},
        {"a smooth two-way gradient",
         [](uint32_t x, uint32_t y, uint32_t channel) -> uint8_t {
             if (channel == 3) return 255;
             const double t = channel == 0 ? x / 399.0 : channel == 1 ? y / 299.0 : (x + y) / 698.0;
             return uint8_t(std::lround(255 * t * t));
         },
         0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (uint32_t k = 0; k < 4; ++k) pixels[(size_t(y) * width + x) * 4 + k] = c.value(x, y, k);
        Ref<Picture> original = make<Picture>(width, height, PixelLayout::RGBA, pixels);
        Ref<Data> png = picture::EncodePictureAsPNG(original.get());
        ASSERT_TRUE(png);
        EXPECT_LT(double(png->length()), c.mostOfRaw * double(pixels.size()));
        Ref<Picture> read = picture::DecodePicture(png->bytes(), png->length());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->pixels(), pixels);
    }
}

TEST(PictureCodec, PictureFromBitmapIsAFreshCopy) {
    Ref<Picture> original = decodeBytes(pictureFixture("rgba.png"));
    ASSERT_TRUE(original);
    Ref<Picture> copy = picture::PictureFromBitmap(original.get());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->pixelWidth(), original->pixelWidth());
    EXPECT_EQ(copy->layout(), original->layout());
    EXPECT_EQ(copy->pixels(), original->pixels());
    EXPECT_NE(copy->pixels().data(), original->pixels().data());
    EXPECT_FALSE(picture::PictureFromBitmap(nullptr));
}

}  // namespace
// Whether a PDF may hold a JPEG as it is: byte edits of a baseline Pillow JPEG (photo.jpg, 40 x 30,
// three components), each a case a viewer would decode otherwise than our decoder does, or not at
// all, refused.
TEST(PictureCodec, AJPEGIsKeptAsItselfOnlyWhereAViewerShowsWhatWeDecode) {
    const std::vector<uint8_t> photo = pictureFixture("photo.jpg");
    size_t frame = 2;
    while (frame + 20 < photo.size() && !(photo[frame] == 0xFF && photo[frame + 1] == 0xC0)) ++frame;
    ASSERT_LT(frame + 20, photo.size());
    ASSERT_EQ(photo[frame + 9], 3);  // three components
    const size_t body = frame + 4;  // precision, lines, columns, components, then the components
    // An Exif block (APP1) of one entry, the orientation, after the start of image.
    const auto withOrientation = [&](uint8_t orientation) {
        const std::vector<uint8_t> exif = {0xFF, 0xE1, 0x00, 0x22, 'E',         'x', 'i', 'f', 0,    0,    'I', 'I',
                                           0x2A, 0,    8,    0,    0,           0,   1,   0,   0x12, 0x01, 3,   0,
                                           1,    0,    0,    0,    orientation, 0,   0,   0,   0,    0,    0,   0};
        std::vector<uint8_t> bytes(photo.begin(), photo.begin() + 2);
        bytes.insert(bytes.end(), exif.begin(), exif.end());
        bytes.insert(bytes.end(), photo.begin() + 2, photo.end());
        return bytes;
    };
    const auto edited = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = photo;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t width, height;
        bool kept;
    } cases[] = {
        {"baseline, of its size", photo, 40, 30, true},
        {"another size than the decoded one", photo, 41, 30, false},
        {"progressive", edited(frame + 1, 0xC2), 40, 30, true},
        {"lossless", edited(frame + 1, 0xC3), 40, 30, false},
        {"arithmetic-coded", edited(frame + 1, 0xC9), 40, 30, false},
        {"12-bit samples", edited(body, 12), 40, 30, false},
        {"four components (CMYK)", edited(body + 5, 4), 40, 30, false},
        {"upright by its Exif orientation", withOrientation(1), 40, 30, true},
        {"turned by its Exif orientation", withOrientation(6), 40, 30, false},
        {"no JPEG", pictureFixture("rgb.png"), 40, 30, false},
        {"cut before its frame", std::vector<uint8_t>(photo.begin(), photo.begin() + long(frame)), 40, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(picture::JPEGShowsAsDecoded(c.bytes.data(), c.bytes.size(), c.width, c.height), c.kept);
    }
    // Three components named R, G and B are RGB to our decoder, YCbCr to a viewer.
    std::vector<uint8_t> named = photo;
    named[body + 6] = 'R', named[body + 9] = 'G', named[body + 12] = 'B';
    EXPECT_FALSE(picture::JPEGShowsAsDecoded(named.data(), named.size(), 40, 30));
}

}  // namespace tsr
