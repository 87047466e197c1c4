// The objects records are built from, read alone: device-independent bitmaps by header kind, bit
// count and compression, and the small structures' byte counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/drawing/wmf/DeviceIndependentBitmap.h"
#include "engine/drawing/wmf/WMFRecords.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/engine/drawing/wmf/WMFBytes.h"
#include "tests/support/ReadErrorExpectation.h"

namespace {

using tsr::testing::WmfPayload;
using tsr::testing::WmfRecord;

// Builds a 40-byte info header with one plane. The casts keep the bits of negative sizes, so a
// height of -2 is stored as 0xFFFFFFFE, which is how a top-down bitmap is marked. An imageSize or
// colorUsed of 0 leaves the reader to work the amount out from the other fields.
std::vector<uint8_t> dibInfoHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression,
                                   uint32_t imageSize = 0, uint32_t colorUsed = 0) {
    return WmfPayload()
        .D(40)
        .D(uint32_t(width))
        .D(uint32_t(height))
        .W(1)
        .W(bitCount)
        .D(compression)
        .D(imageSize)
        .D(0)
        .D(0)
        .D(colorUsed)
        .D(0);
}

// The bitmap together with the stream offset after reading it, so a test can compare the bytes
// taken with the length the object reports.
struct WmfDibRead {
    tsr::Ref<tsr::DeviceIndependentBitmap> dib;
    uint32_t consumed = 0;
};

// Reads a DIB from its header followed by spare bytes (by default enough for any table and pixels).
WmfDibRead readWmfDib(const std::vector<uint8_t>& header, uint32_t colorUsage = 0xFFFF, size_t spare = 2048) {
    std::vector<uint8_t> bytes = header;
    // The filler is 0x11 and not zero, so colours read from it can be recognised.
    bytes.resize(bytes.size() + spare, 0x11);
    tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    WmfDibRead read;
    read.dib = tsr::make<tsr::DeviceIndependentBitmap>();
    // Set before the read, because the choice of colour table depends on it: 0xFFFF is the value
    // the cases use for a bit-block record, 0 the one for a pattern brush.
    read.dib->ColorUsage = colorUsage;
    EXPECT_TRUE(read.dib->ReadFromStream(&stream));
    read.consumed = stream.GetOffset();
    return read;
}

TEST(WMFDeviceIndependentBitmap, ColourTableAndPixelSizes) {
    // One header with what must come of it: quads is the number of 4-byte table entries, pixels
    // the bytes in the pixel buffer, and spare the bytes that follow the header.
    struct Case {
        const char* name;
        std::vector<uint8_t> header;
        uint32_t colorUsage;
        uint32_t quads;
        uint32_t pixels;
        size_t spare = 2048;
    };
    // Rows are padded to 4 bytes. Three 8-bit pixels take 24 bits, so 4 bytes a row and 8 for two
    // rows; three 24-bit pixels take 72 bits, so 12 a row and 24 in all; nine 4-bit pixels take 36
    // bits, so 8 a row and 16 in all. The sign of the height does not change the size. With
    // compression 3 the three colour masks count as table entries, and run-length data takes its
    // size from the header.
    const Case cases[] = {
        {"8-bit, no colours used", dibInfoHeader(3, 2, 8, 0), 0xFFFF, 256, 8},
        {"8-bit, bottom-up as top-down", dibInfoHeader(3, -2, 8, 0), 0xFFFF, 256, 8},
        {"4-bit, 5 colours used", dibInfoHeader(3, 2, 4, 0, 0, 5), 0xFFFF, 5, 8},
        {"24-bit", dibInfoHeader(3, 2, 24, 0), 0xFFFF, 0, 24},
        {"32-bit with colour masks", dibInfoHeader(3, 2, 32, 3), 0xFFFF, 3, 24},
        {"16-bit without masks", dibInfoHeader(3, 2, 16, 0), 0xFFFF, 0, 16},
        {"run-length: the image size", dibInfoHeader(3, 2, 8, 1, 10), 0xFFFF, 256, 10},
        // A bit-block record's one-bit bitmap has the format's two colours where it holds them
        // (an icon's mask, whose records after it were read from inside its pixels before).
        {"1-bit in a bit-block record", dibInfoHeader(9, 2, 1, 0), 0xFFFF, 2, 8},
        {"1-bit in a bit-block record without room for colours", dibInfoHeader(9, 2, 1, 0), 0xFFFF, 0, 8, 8},
        {"1-bit in a bit-block record, 2 colours used", dibInfoHeader(9, 2, 1, 0, 0, 2), 0xFFFF, 2, 8},
        {"1-bit pattern brush, colour usage 0", dibInfoHeader(9, 2, 1, 0), 0, 2, 8},
        {"4-bit core header", WmfPayload().D(12).W(9).W(2).W(1).W(4), 0xFFFF, 16, 16},
    };
    for (const Case& c : cases) {
        WmfDibRead read = readWmfDib(c.header, c.colorUsage, c.spare);
        // 24 bits is none of the counts with RGB quads: its (empty) table counts as 16-bit entries.
        EXPECT_EQ(read.dib->Is16BitColors, c.name == std::string("24-bit")) << c.name;
        EXPECT_EQ(read.dib->ColorsUsed, c.quads) << c.name;
        EXPECT_EQ(read.dib->Colors.size(), c.quads) << c.name;
        EXPECT_EQ(read.dib->BitmapBufferLen, c.pixels) << c.name;
        // For the first case this is 40 + 4 * 256 + 8 = 1072 bytes. A wrong table size would shift
        // the pixels and every record after them.
        EXPECT_EQ(read.consumed, c.header.size() + 4 * c.quads + c.pixels) << c.name;
        EXPECT_EQ(read.dib->GetLength(), read.consumed) << c.name;
    }
    WmfDibRead core = readWmfDib(WmfPayload().D(12).W(9).W(2).W(1).W(4));
    ASSERT_TRUE(core.dib->GetCoreHeader());
    EXPECT_FALSE(core.dib->GetInfoHeader());
    // A quad starts with blue, and the table starts right after the 12-byte core header, so the
    // first filler byte lands here.
    EXPECT_EQ(core.dib->Colors[0]->Blue, 0x11);
}

// Sizes computed from a hostile header are checked before anything is allocated.
TEST(WMFDeviceIndependentBitmap, HostileSizesAreReadErrors) {
    // Each header spoils one calculation: INT32_MIN has no positive counterpart in 32 bits, a
    // width is negative, width times height times 32 bits overflows, 0x40000000 colours of 4 bytes
    // wrap to 0 in 32 bits, and the last two ask for about 4 billion bytes or colours.
    const std::vector<std::vector<uint8_t>> headers = {
        dibInfoHeader(3, INT32_MIN, 24, 0),         dibInfoHeader(-3, 2, 24, 0),
        dibInfoHeader(INT32_MAX, INT32_MAX, 32, 0), dibInfoHeader(3, 2, 8, 0, 0, 0x40000000),
        dibInfoHeader(3, 2, 8, 1, 0xFFFFFFFF),      dibInfoHeader(3, 2, 7, 0, 0, 0xFFFFFFFF),
    };
    for (const std::vector<uint8_t>& header : headers) {
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] {
            std::vector<uint8_t> bytes = header;
            // Only 64 bytes follow the header, so none of the sizes asked for could be met from
            // the stream.
            bytes.resize(bytes.size() + 64, 0);
            tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
            tsr::DeviceIndependentBitmap dib;
            dib.ReadFromStream(&stream);
        }));
    }
}

TEST(WMFDeviceIndependentBitmap, PatternBrushRecordGivesItsColourUsage) {
    // The 16 zeros are exactly two colours of 4 bytes and two rows of 4 bytes. The second payload
    // word, 0, is the colour usage, which the record has to hand to its bitmap before reading it.
    auto bytes = WmfRecord(0x0142, WmfPayload().W(5).W(0).Bytes(dibInfoHeader(9, 2, 1, 0)).Zeros(16));
    tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    tsr::META_DIBCREATEPATTERNBRUSHRecord record;
    EXPECT_TRUE(record.ReadFromStream(&stream));
    EXPECT_EQ(record.Target->ColorUsage, 0u);
    EXPECT_EQ(record.Target->ColorsUsed, 2u);
    EXPECT_EQ(stream.GetOffset(), bytes.size());
}

// Reads one object and returns how many bytes it took. Callers add spare bytes at the end, so an
// object that reads too far shows up as a larger count.
template <class T>
uint32_t wmfObjectBytesRead(const std::vector<uint8_t>& bytes, T& object) {
    tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(object.ReadFromStream(&stream));
    return stream.GetOffset();
}

TEST(WMFObjects, SmallObjects) {
    tsr::ColorRef color;
    EXPECT_EQ(wmfObjectBytesRead({0x10, 0x20, 0x30, 0x40, 0x99}, color), 4u);
    EXPECT_EQ(color.Red, 0x10);
    EXPECT_EQ(color.Green, 0x20);
    EXPECT_EQ(color.Blue, 0x30);

    tsr::Palette palette;
    EXPECT_EQ(wmfObjectBytesRead(WmfPayload().W(0x300).W(0).W(7), palette), 4u);
    EXPECT_TRUE(palette.aPaletteEntries.empty());
    tsr::Palette two;
    // Two words and two 4-byte entries make 12 bytes. The first entry is stored as 04 03 02 01 and
    // red is its last byte, while in a ColorRef red comes first.
    EXPECT_EQ(wmfObjectBytesRead(WmfPayload().W(0x300).W(2).D(0x01020304).D(5), two), 12u);
    EXPECT_EQ(two.aPaletteEntries[0]->Red, 1);

    tsr::Scan scan;
    // The count of 4 is in words, not in pairs, and is repeated after the scan lines: 1 + 2 + 4 +
    // 1 words are 16 bytes, and the final 9 stays unread.
    EXPECT_EQ(wmfObjectBytesRead(WmfPayload().W(4).W(1).W(2).W(10).W(20).W(30).W(40).W(4).W(9), scan), 16u);
    EXPECT_EQ(scan.ScanLines[3], 40);

    tsr::PolyPolygon_ poly;
    // Polygons of 1 and 2 points give 3 points, or 6 coordinates: 1 + 2 + 6 words are 18 bytes.
    // The index below counts single coordinates, so 4 is the fifth one, 0xFFFB, read as -5.
    EXPECT_EQ(wmfObjectBytesRead(WmfPayload().W(2).W(1).W(2).W(1).W(2).W(3).W(4).W(0xFFFB).W(6).W(9), poly), 18u);
    EXPECT_EQ(poly.NumberOfPoints, 3u);
    EXPECT_EQ(poly.GetPointCoordinate(4), -5);
    EXPECT_EQ(poly.GetLength(), 18u);

    tsr::Pen pen;
    EXPECT_EQ(wmfObjectBytesRead(WmfPayload().W(5).W(3).W(0).B(1).B(2).B(3).B(0), pen), 10u);
    EXPECT_EQ(pen.Width.x, 3);
    EXPECT_EQ(pen.ColorRef_.Blue, 3);
}

TEST(WMFObjects, NegativeBitmapSizesAreReadErrors) {
    // The sizes are signed 16-bit values: the first round has width -1 with height 8, the second
    // width 8 with height -32768.
    for (uint16_t width : {uint16_t(0xFFFF), uint16_t(8)}) {
        const uint16_t height = width == 8 ? 0x8000 : 8;
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] {
            // At 2 bytes a row, 8 rows would fit in the 64 zeros, so in the first round the error
            // has to come from the sign and not from running out of data.
            std::vector<uint8_t> bytes = WmfPayload().W(0).W(width).W(height).W(2).B(1).B(1).Zeros(64);
            tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
            tsr::Bitmap16 bitmap;
            bitmap.ReadFromStream(&stream);
        }));
    }
}

}  // namespace
