// BMP and TIFF pictures, made byte by byte here (the layouts of the formats' public
// descriptions), read to their pixels, turned upright, and refused when damaged or too large.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/PictureCodec.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// Builds small BMP, TIFF and Exif-tagged JPEG byte streams and checks what picture::DecodePicture
// makes of them. BMP and TIFF fields are appended low byte first, so a field's offset follows from
// the order of the calls before it, and the damage tests patch fixed offsets that depend on that
// order. The good inputs carry pixel values chosen so that a swapped row, channel or corner shows
// up as a mismatch. Bad inputs must give no picture, and an oversized one must also name its size
// in the error.
void putLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A 24-bit bitmap of the rows given (top first, red green blue each), stored from the bottom, or
// from the top with a negative height.
std::vector<uint8_t> bitmapOf(uint32_t width, const std::vector<std::vector<uint8_t>>& rows, bool topDown) {
    // Stored rows are padded to a multiple of four bytes: a width of 3 gives 9 bytes of colour and
    // a stride of 12.
    const uint32_t height = uint32_t(rows.size()), stride = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out = {'B', 'M'};
    putLE(out, 54 + stride * height, 4);
    putLE(out, 0, 4);
    putLE(out, 54, 4);
    putLE(out, 40, 4);
    putLE(out, width, 4);
    // The sign of the height tells the row order, so two rows stored from the top are written as
    // -2, which is 0xFFFFFFFE in the unsigned field.
    putLE(out, topDown ? uint32_t(-int32_t(height)) : height, 4);
    putLE(out, 1, 2);
    putLE(out, 24, 2);
    // Six zero fields end the header; the first is the compression, where 0 means uncompressed.
    for (int i = 0; i < 6; ++i) putLE(out, 0, 4);
    for (uint32_t y = 0; y < height; ++y) {
        const std::vector<uint8_t>& row = rows[topDown ? y : height - 1 - y];
        // Bitmaps store blue first, so the red, green, blue input is written in reverse.
        for (uint32_t x = 0; x < width; ++x) out.insert(out.end(), {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]});
        out.resize(out.size() + stride - width * 3, 0);
    }
    return out;
}

// A little-endian grey TIFF, 8 bits a pixel in one uncompressed strip, with an Orientation tag.
std::vector<uint8_t> greyTiffOf(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                                uint16_t orientation) {
    std::vector<uint8_t> out = {'I', 'I', 42, 0};
    putLE(out, 8, 4);
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    // The strip starts right after the directory: 8 bytes of header, 2 for the entry count, 10
    // entries of 12 bytes and 4 for the next directory's offset put it at 134. An entry added to
    // the table needs this count raised with it.
    const uint32_t entries = 10, pixelsAt = 8 + 2 + entries * 12 + 4;
    // Tags stand in ascending order, as TIFF requires. Type 3 is a 16-bit value and type 4 a
    // 32-bit one. Tag 262 set to 1 makes 0 black, so stored bytes are grey levels as they stand.
    // The strip's byte count comes from the pixels given and not from the width and height, which
    // lets a caller announce a size the data does not fill.
    const Entry ifd[entries] = {
        {256, 4, width},    {257, 4, height},      {258, 3, 8}, {259, 3, 1},      {262, 3, 1},
        {273, 4, pixelsAt}, {274, 3, orientation}, {277, 3, 1}, {278, 4, height}, {279, 4, uint32_t(pixels.size())}};
    putLE(out, entries, 2);
    for (const Entry& e : ifd) {
        putLE(out, e.tag, 2);
        putLE(out, e.type, 2);
        putLE(out, 1, 4);
        // A 16-bit value belongs in the first two bytes of this four-byte field; writing it low
        // byte first as 32 bits puts it there and leaves zeros behind it.
        putLE(out, e.value, 4);
    }
    // A next-directory offset of 0 ends the chain after this one directory.
    putLE(out, 0, 4);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

TEST(PictureFormats, ABitmapReadsTheSameStoredFromEitherEnd) {
    // Pure red, green and blue expose swapped channels, and the differing second row exposes a
    // picture read upside down.
    const std::vector<std::vector<uint8_t>> rows = {{255, 0, 0, 0, 255, 0, 0, 0, 255},
                                                    {10, 20, 30, 40, 50, 60, 70, 80, 90}};
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top down" : "bottom up");
        const std::vector<uint8_t> bytes = bitmapOf(3, rows, topDown);
        std::string error;
        Ref<Picture> picture = picture::DecodePicture(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->pixelWidth(), 3u);
        EXPECT_EQ(picture->pixelHeight(), 2u);
        ASSERT_EQ(picture->layout(), PixelLayout::RGB);
        for (uint32_t y = 0; y < 2; ++y)
            EXPECT_EQ(std::vector<uint8_t>(picture->row(y), picture->row(y) + 9), rows[y]) << "row " << y;
    }
}

TEST(PictureFormats, DamagedOrOversizedBitmapsAreRefused) {
    // One row of three pixels makes a file of 66 bytes: 54 of header and a stride of 12.
    const std::vector<uint8_t> good = bitmapOf(3, {{1, 2, 3, 4, 5, 6, 7, 8, 9}}, false);
    // One header field to overwrite: its offset, its new value and its width in bytes. sizeError
    // tells whether the refusal must be reported as a matter of size.
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        int width;
        bool sizeError;
    };
    const Case cases[] = {
        {"a width of 0", 18, 0, 4, false},
        {"rows past the end", 22, 1000, 4, false},
        {"a width past the cap", 18, 20000, 4, true},
        {"a pixel offset past the end", 10, 100000, 4, false},
        {"an unknown bit count", 28, 7, 2, false},
        {"run-length compression", 30, 1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < c.width; ++i) bytes[c.at + i] = uint8_t(c.value >> (8 * i));
        std::string error;
        EXPECT_FALSE(picture::DecodePicture(bytes.data(), bytes.size(), error));
        // rfind from position 0 tests for a prefix. The equality works both ways: the oversized
        // width must give this message, and the other damage must not.
        EXPECT_EQ(error.rfind("picture of 20000 x 1 pixels", 0) == 0, c.sizeError) << error;
    }
    std::vector<uint8_t> cut = good;
    // Only the last padding byte is lost, since the colours end at 63 of 66 bytes, yet the file
    // must still be refused: the final row has to be there with its full stride.
    cut.resize(good.size() - 1);
    EXPECT_FALSE(picture::DecodePicture(cut.data(), cut.size()));
}

// A 3 × 2 picture stored with each orientation shows as the table says: the values of its stored
// rows (1 2 3 / 4 5 6) read on screen from the top left.
TEST(PictureFormats, ATIFFIsTurnedUprightByItsOrientation) {
    const std::vector<uint8_t> stored = {1, 2, 3, 4, 5, 6};
    struct Case {
        uint16_t orientation;
        uint32_t width, height;
        std::vector<uint8_t> shown;
    };
    // Orientations 5 to 8 swap the sides, so 3 x 2 becomes 2 x 3. With 6, a quarter turn
    // clockwise, the left column read upwards becomes the top row: 4 1, then 5 2, then 6 3. As the
    // six values differ, a wrong mapping cannot pass for the right one.
    const Case cases[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
        {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
        {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const std::vector<uint8_t> bytes = greyTiffOf(3, 2, stored, c.orientation);
        std::string error;
        Ref<Picture> picture = picture::DecodePicture(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(picture) << error;
        ASSERT_EQ(picture->pixelWidth(), c.width);
        ASSERT_EQ(picture->pixelHeight(), c.height);
        // Even a grey TIFF is expected as RGBA, hence the four bytes a pixel below and the alpha
        // of 255.
        ASSERT_EQ(picture->layout(), PixelLayout::RGBA);
        std::vector<uint8_t> shown;
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x) {
                const uint8_t* p = picture->row(y) + x * 4;
                EXPECT_EQ(p[0], p[2]) << "grey stays grey";
                EXPECT_EQ(p[3], 255);
                shown.push_back(p[0]);
            }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(PictureFormats, DamagedOrOversizedTIFFsAreRefused) {
    const std::vector<uint8_t> stored = {1, 2, 3, 4, 5, 6};
    // Only six bytes of pixels stand behind this announced size, so the exact message below
    // requires the size to be judged before the missing data is.
    std::vector<uint8_t> huge = greyTiffOf(30000, 30000, stored, 1);
    std::string error;
    EXPECT_FALSE(picture::DecodePicture(huge.data(), huge.size(), error));
    EXPECT_EQ(error, "picture of 30000 x 30000 pixels is larger than 16384 a side or 67108864 pixels");
    std::vector<uint8_t> cut = greyTiffOf(3, 2, stored, 1);
    // Forty bytes end the file inside the third directory entry: 10 bytes come before the entries
    // and two whole ones take 24.
    cut.resize(40);
    EXPECT_FALSE(picture::DecodePicture(cut.data(), cut.size(), error));
    std::vector<uint8_t> badOffset = greyTiffOf(3, 2, stored, 1);
    // The low byte of the offset goes from 8 to 240, while the file is 140 bytes long.
    badOffset[4] = 0xF0;  // the first directory far past the end
    EXPECT_FALSE(picture::DecodePicture(badOffset.data(), badOffset.size(), error));
}

// The photo fixture with an Exif block after its start: a big-endian directory of one entry, the
// Orientation, as cameras write it.
std::vector<uint8_t> photoWithExifOrientation(uint16_t orientation) {
    std::vector<uint8_t> jpeg = testing::ReadFileBytes(testing::FixturePath("light/pictures/photo.jpg"));
    // In big-endian order the 16-bit orientation fills the first two bytes of its four-byte value
    // field, so two zeros follow it; the last four zeros say that no further directory comes.
    const std::vector<uint8_t> tiff = {'M',
                                       'M',
                                       0,
                                       42,
                                       0,
                                       0,
                                       0,
                                       8,
                                       0,
                                       1,
                                       0x01,
                                       0x12,
                                       0,
                                       3,
                                       0,
                                       0,
                                       0,
                                       1,
                                       uint8_t(orientation >> 8),
                                       uint8_t(orientation),
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0};
    // The segment length counts its own two bytes, the six of the Exif marker text and the 26 of
    // the directory data, 34 in all, but not the FF E1 before it. Its high byte is fixed at 0, so
    // the total must stay below 256.
    std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, uint8_t(2 + 6 + tiff.size()), 'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    // The first two bytes are the JPEG's start-of-image marker, which has to stay in front of the
    // inserted segment.
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

// Each orientation turns the photo as OrientPicture's table does: the corners of the stored
// picture land where the orientation says.
TEST(PictureFormats, AJPEGIsTurnedUprightByItsExifOrientation) {
    // Orientation 1 means no turn, so this decode serves as the stored picture. The cases differ
    // from it in the tag alone and carry the same compressed data, which is why exact pixels can
    // be compared despite the lossy format.
    const std::vector<uint8_t> plain = photoWithExifOrientation(1);
    Ref<Picture> stored = picture::DecodePicture(plain.data(), plain.size());
    ASSERT_TRUE(stored);
    const uint32_t w = stored->pixelWidth(), h = stored->pixelHeight(), n = stored->channels();
    // The channel count is the stored picture's and is used for the turned ones too, so the
    // comparison relies on both having the same layout.
    const auto pixel = [n](const Picture& p, uint32_t x, uint32_t y) {
        return std::vector<uint8_t>(p.row(y) + size_t(x) * n, p.row(y) + size_t(x) * n + n);
    };
    // The corners differ, so that each lands where only one turn puts it.
    const std::vector<std::vector<uint8_t>> corners = {pixel(*stored, 0, 0), pixel(*stored, w - 1, 0),
                                                       pixel(*stored, w - 1, h - 1), pixel(*stored, 0, h - 1)};
    // Only the top-left pixel is followed through the turns, so it is enough that it differs from
    // the other three corners.
    for (size_t i = 1; i < 4; ++i) ASSERT_NE(corners[0], corners[i]) << i;
    struct Case {
        uint16_t orientation;
        bool transposed;
        // Where the stored top-left pixel shows: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
        int corner;
    };
    // The corner alone leaves two candidates, such as 1 and 5, which both keep the top-left pixel
    // in place; the swapped sides tell them apart.
    const Case cases[] = {{1, false, 0}, {2, false, 1}, {3, false, 2}, {4, false, 3},
                          {5, true, 0},  {6, true, 1},  {7, true, 2},  {8, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const std::vector<uint8_t> bytes = photoWithExifOrientation(c.orientation);
        Ref<Picture> shown = picture::DecodePicture(bytes.data(), bytes.size());
        ASSERT_TRUE(shown);
        const uint32_t sw = c.transposed ? h : w, sh = c.transposed ? w : h;
        ASSERT_EQ(shown->pixelWidth(), sw);
        ASSERT_EQ(shown->pixelHeight(), sh);
        // Corners run clockwise from the top left, so 1 and 2 lie on the right edge and 2 and 3 on
        // the bottom one. Orientation 6 expects corner 1: x is sw - 1 and y is 0.
        const uint32_t cx = c.corner == 1 || c.corner == 2 ? sw - 1 : 0, cy = c.corner >= 2 ? sh - 1 : 0;
        EXPECT_EQ(pixel(*shown, cx, cy), pixel(*stored, 0, 0));
    }
}

}  // namespace
}  // namespace tsr
