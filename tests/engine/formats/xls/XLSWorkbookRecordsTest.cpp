/*
 * Feeds hand-built little-endian byte arrays to workbook and format record structures and to two
 * formula token parts, then checks the fields, the return value and how far the read or write
 * position moved. The buffer forms take that position by reference and advance it on success, so a
 * test sets it back to 0 before it starts again at the front of a buffer. Palettes go through
 * memory streams with a record helper instead. Several cases cut the input short or overstate a
 * count, to pin what is left in the object after a failed read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/xls/PtgMemArea.h"
#include "engine/formats/xls/XLSCellInfo.h"
#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using tsr::testing::WrittenBytes;

TEST(XLSWorkbookRecords, Compat12WritesItsSixteenBytesAndReadsTheCheckFlag) {
    Compat12 fresh;
    // A new header has rt 0, so the record number is set by hand before writing.
    fresh.frtHeader->rt = 0x088C;
    EXPECT_EQ(fresh.GetDataLength(), 16u);
    // Filled with 0xEE so that a byte the write skips shows up against the expected zeros.
    std::vector<uint8_t> body(16, 0xEE);
    uint32_t position = 0;
    ASSERT_TRUE(fresh.WriteToData(body.data(), 16, position));
    EXPECT_EQ(position, 16u);
    std::vector<uint8_t> expected(16, 0);
    expected[0] = 0x8C;
    expected[1] = 0x08;
    EXPECT_EQ(body, expected);

    Compat12 back;
    position = 0;
    ASSERT_TRUE(back.ReadFromData(body.data(), 16, position));
    EXPECT_EQ(back.frtHeader->rt, 0x088C);
    EXPECT_FALSE(back.fNoCompatChk);

    // Bytes 12 to 15 are the flag. Here they hold 0x0100, nonzero with the lowest bit clear: it
    // still reads as true, and is written back as plain 1 rather than as the bytes that were read.
    body[12] = 0x00;
    body[13] = 0x01;
    position = 0;
    ASSERT_TRUE(back.ReadFromData(body.data(), 16, position));
    EXPECT_TRUE(back.fNoCompatChk);
    std::vector<uint8_t> again(16, 0xEE);
    position = 0;
    ASSERT_TRUE(back.WriteToData(again.data(), 16, position));
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 12, again.end()), (std::vector<uint8_t>{1, 0, 0, 0}));

    // Through the record stream form, with the frame.
    XLSRecordReadWriteHelper helper;
    MemoryOutputStream out;
    ASSERT_TRUE(fresh.WriteToStreamWithHeader(0x088C, &helper, &out));
    // The frame is the record number and then the body length, a word each: 0x088C and 0x0010.
    std::vector<uint8_t> framed = {0x8C, 0x08, 0x10, 0x00};
    framed.insert(framed.end(), expected.begin(), expected.end());
    EXPECT_EQ(WrittenBytes(out), framed);
}

TEST(XLSWorkbookRecords, CountryAndCodePageReadTheirWords) {
    // Low byte first: 0x31 0x00 is 49, and 0xB0 0x04 below is 0x04B0, or 1200.
    const uint8_t country[] = {0x01, 0x00, 0x31, 0x00};
    Country c;
    uint32_t position = 0;
    ASSERT_TRUE(c.ReadFromData(country, 4, position));
    EXPECT_EQ(c.iCountryDef, 1);
    EXPECT_EQ(c.iCountryWinIni, 49);
    EXPECT_EQ(position, 4u);

    const uint8_t codePage[] = {0xB0, 0x04};
    CodePage p;
    position = 0;
    ASSERT_TRUE(p.ReadFromData(codePage, 2, position));
    EXPECT_EQ(p.cv, 1200);
}

// The bytes are nonzero where the fields lie, so a partial read would show. Three bytes hold the
// whole first word of Country, yet it stays 0: the length is checked before anything is stored.
// The position stays 0 throughout, so it needs no reset between the calls.
TEST(XLSWorkbookRecords, ShortBodiesAreRefusedWithoutTouchingTheFields) {
    const uint8_t bytes[16] = {0x8C, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    Country c;
    uint32_t position = 0;
    EXPECT_FALSE(c.ReadFromData(bytes, 3, position));
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(c.iCountryDef, 0);
    EXPECT_EQ(c.iCountryWinIni, 0);

    CodePage p;
    EXPECT_FALSE(p.ReadFromData(bytes, 1, position));
    EXPECT_EQ(p.cv, 0);

    Compat12 x;
    EXPECT_FALSE(x.ReadFromData(bytes, 15, position));
    EXPECT_FALSE(x.fNoCompatChk);
    EXPECT_EQ(x.frtHeader->rt, 0);
    EXPECT_EQ(position, 0u);
    uint8_t room[15];
    EXPECT_FALSE(x.WriteToData(room, 15, position));
}

TEST(XLSFormatStructures, PaletteCountIsBoundByTheBody) {
    XLSRecordReadWriteHelper helper;
    // Two colours present, the count says 56.
    const std::vector<uint8_t> body = {56, 0, 0x11, 0x22, 0x33, 0x99, 0x44, 0x55, 0x66, 0x99};
    MemoryInputStream in(body.data(), static_cast<uint32_t>(body.size()));
    Palette_XLS palette;
    EXPECT_FALSE(palette.ReadFromStream(&helper, &in, static_cast<uint32_t>(body.size())));
    ASSERT_EQ(palette.rgColor.size(), 2u);
    EXPECT_EQ(palette.ccv, 2);
    EXPECT_EQ(palette.rgColor[1]->blue, 0x66);
    EXPECT_EQ(in.GetOffset(), body.size());

    // A negative count reads nothing.
    const std::vector<uint8_t> negative = {0xFF, 0xFF, 1, 2, 3, 4};
    MemoryInputStream neg(negative.data(), static_cast<uint32_t>(negative.size()));
    Palette_XLS p2;
    EXPECT_FALSE(p2.ReadFromStream(&helper, &neg, static_cast<uint32_t>(negative.size())));
    EXPECT_TRUE(p2.rgColor.empty());
}

TEST(XLSFormatStructures, PaletteRoundTripsWithReservedBytesZeroed) {
    XLSRecordReadWriteHelper helper;
    // The fourth byte of a colour, 0x99 here, is not kept and comes out as 0.
    const std::vector<uint8_t> body = {2, 0, 0x11, 0x22, 0x33, 0x99, 0x44, 0x55, 0x66, 0x99};
    MemoryInputStream in(body.data(), static_cast<uint32_t>(body.size()));
    Palette_XLS palette;
    ASSERT_TRUE(palette.ReadFromStream(&helper, &in, static_cast<uint32_t>(body.size())));
    EXPECT_EQ(palette.GetDataLength(&helper), 10u);
    MemoryOutputStream out;
    ASSERT_TRUE(palette.WriteToStream(&helper, &out));
    EXPECT_EQ(WrittenBytes(out), (std::vector<uint8_t>{2, 0, 0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0}));

    Ref<XLSRecord> clone = palette.Clone();
    ASSERT_TRUE(clone);
    EXPECT_TRUE(palette.Match(clone.get()));
    // Were the colours shared with the clone, this would change both and they would still match.
    static_cast<Palette_XLS*>(clone.get())->rgColor[0]->red = 0;
    EXPECT_FALSE(palette.Match(clone.get()));
}

TEST(XLSFormatStructures, FrtHeaderAndSmallIndexes) {
    FrtHeader header;
    header.rt = 0x088C;
    // This flag is bit 1 of the word after rt, hence 0x02 in the third byte.
    header.grbitFrt->fFrtAlert = true;
    uint8_t bytes[12];
    uint32_t position = 0;
    ASSERT_TRUE(header.WriteToData(bytes, 12, position));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 12),
              (std::vector<uint8_t>{0x8C, 0x08, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    FrtHeader back;
    position = 0;
    ASSERT_TRUE(back.ReadFromData(bytes, 12, position));
    EXPECT_EQ(position, 12u);
    EXPECT_TRUE(back.grbitFrt->fFrtAlert);
    EXPECT_FALSE(back.grbitFrt->fFrtRef);

    IcvXF icv;
    EXPECT_EQ(icv.icv, 64u);
    IFmt fmt;
    fmt.ifmt = 164;
    Ref<XLSRecord> copy = fmt.Clone();
    EXPECT_TRUE(fmt.Match(copy.get()));
    // A record of another type is a mismatch, not an error.
    EXPECT_FALSE(fmt.Match(&icv));
}

TEST(XLSCellInfo, StartsWithoutAnEntry) {
    XLSCellInfo info;
    EXPECT_EQ(info.m_dwSSTIndex, 0xFFFFu);
}

TEST(PtgMemArea, ReadBodyTakesTheLengthAndMovesSix) {
    const uint8_t bytes[] = {0xAA, 0xBB, 0xCC, 0xDD, 0x07, 0x00};
    PtgMemArea token;
    EXPECT_EQ(token.GetTokenNumber(), 0x26);
    // Set beforehand to show that ReadBody passes over the first four bytes without storing them.
    token.Setunused(5);
    uint32_t offset = 0;
    ASSERT_TRUE(token.ReadBody(bytes, sizeof bytes, offset));
    EXPECT_EQ(token.Getcce(), 7);
    EXPECT_EQ(token.Getunused(), 5u);
    EXPECT_EQ(offset, 6u);

    // From offset 1 only five of the six bytes needed remain, so the read fails and the offset
    // stays put.
    offset = 1;
    EXPECT_FALSE(token.ReadBody(bytes, sizeof bytes, offset));
    EXPECT_EQ(offset, 1u);
}

// A word of count, then eight bytes an area. One area ends at 2 + 8 = 10, and the extra 0xFF is
// left unread. On failure the offset goes to the end of the bytes, and count becomes the number of
// areas actually read.
TEST(PtgExtraMem, ReadsTheAreasTheBytesHold) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        size_t areas;
        uint32_t offset;
    };
    const Case cases[] = {
        {{0x00, 0x00}, true, 0, 2},
        {{0x01, 0x00, 1, 0, 2, 0, 3, 0, 4, 0, 0xFF}, true, 1, 10},
        // The count says 65535 with one area present: no runaway list, offset at the end.
        {{0xFF, 0xFF, 1, 0, 2, 0, 3, 0, 4, 0, 9}, false, 1, 11},
        {{0x01}, false, 0, 1},
    };
    for (const Case& c : cases) {
        PtgExtraMem extra;
        uint32_t offset = 0;
        EXPECT_EQ(extra.Read(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), offset), c.ok);
        EXPECT_EQ(extra.array_.size(), c.areas);
        EXPECT_EQ(extra.count, c.areas);
        EXPECT_EQ(offset, c.offset);
    }
    PtgExtraMem one;
    // After the count come both rows and then both columns: 5, 6, 3, 4. Distinct values would
    // expose a swapped order.
    const uint8_t area[] = {1, 0, 5, 0, 6, 0, 3, 0, 4, 0};
    uint32_t offset = 0;
    ASSERT_TRUE(one.Read(area, sizeof area, offset));
    EXPECT_EQ(one.array_[0]->rwFirst, 5);
    EXPECT_EQ(one.array_[0]->rwLast, 6);
    EXPECT_EQ(one.array_[0]->colLast, 4);
}

}  // namespace
}  // namespace tsr
