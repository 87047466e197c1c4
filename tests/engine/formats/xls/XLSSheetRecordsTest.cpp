// The sheet layout and window records of the record model.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/XLSRecordModel.h"

namespace tsr {
namespace {

using testing::FindXLSRecordModelClass;
using testing::HexBytes;
using testing::ReadRecordBody;
using testing::WriteRecordBody;

TEST(XLSSheetRecords, BodiesReadAndWriteBack) {
    // BOF and Window2 appear in two lengths: a BOF of version 0x0600 takes 16 bytes and one of
    // 0x0500 takes 8, while Window2 has an 18-byte and a 10-byte form. Words are little-endian, so
    // "00 06" is 0x0600.
    const std::pair<uint16_t, const char*> cases[] = {
        {kXLSRecordBOF, "00 06 10 00 BB 0D CC 07 C1 80 00 00 06 03 00 00"},
        {kXLSRecordBOF, "00 05 05 00 BB 0D CC 07"},
        {kXLSRecordDimensions, "01 00 00 00 22 00 00 00 02 00 09 00 00 00"},
        {kXLSRecordRow, "04 00 00 00 05 00 2C 01 00 00 00 00 C0 01 17 00"},
        {kXLSRecordColInfo, "01 00 03 00 00 12 0F 00 02 03 02 00"},
        {kXLSRecordDefaultRowHeight, "01 00 FF 00"},
        {kXLSRecordDefaultRowHeight, "02 00 00 00"},
        {kXLSRecordDefColWidth, "0A 00"},
        {kXLSRecordWindow1, "68 01 1E 00 38 40 40 1F 38 00 02 00 01 00 01 00 58 02"},
        {kXLSRecordWindow2, "B6 06 00 00 00 00 40 00 00 00 64 00 96 00 00 00 00 00"},
        {kXLSRecordWindow2, "A0 06 00 00 00 00 40 00 00 00"},
        {kXLSRecordWsBool, "C1 04"},
    };
    for (const auto& [number, text] : cases) {
        SCOPED_TRACE(text);
        Ref<XLSRecord> record = FindXLSRecordModelClass(number)->create();
        const std::vector<uint8_t> body = HexBytes(text);
        // Starting from 99 makes the check for 0 prove that the read set the value.
        uint32_t left = 99;
        ASSERT_TRUE(ReadRecordBody(*record, body, &left));
        EXPECT_EQ(left, 0u);
        const testing::WrittenRecordBody written = WriteRecordBody(*record);
        EXPECT_TRUE(written.ok);
        EXPECT_EQ(written.bytes, body);
        // A declared length that differs from the bytes written would shift every record after
        // this one in a stream.
        EXPECT_EQ(written.declared, body.size());
    }
}

TEST(XLSSheetRecords, ShortBodiesFailAndLeaveTheStreamAtTheirEnd) {
    // The smallest body each record accepts; for Index that is the fixed part without any
    // positions. An empty body and one a single byte short must both be refused.
    const std::pair<uint16_t, uint32_t> shortest[] = {
        {kXLSRecordBOF, 8},      {kXLSRecordDimensions, 14},      {kXLSRecordIndex, 16},      {kXLSRecordRow, 16},
        {kXLSRecordColInfo, 12}, {kXLSRecordDefaultRowHeight, 4}, {kXLSRecordDefColWidth, 2}, {kXLSRecordWindow1, 18},
        {kXLSRecordWindow2, 10}, {kXLSRecordWsBool, 2},
    };
    for (const auto& [number, length] : shortest) {
        for (uint32_t cut : {0u, length - 1})
            EXPECT_TRUE(testing::RefusesBodyOf(number, cut)) << std::hex << number << " " << cut;
    }
    // A BIFF8 BOF without its flag words, and a window neither a chart's nor a worksheet's.
    BIFF::BOF bof;
    EXPECT_FALSE(ReadRecordBody(bof, HexBytes("00 06 10 00 BB 0D CC 07 C1 80")));
    // The version stood in the first two bytes and was readable, yet the failed read has not
    // stored it.
    EXPECT_EQ(bof.Getvers(), 0);
    BIFF::Window2 window;
    EXPECT_FALSE(ReadRecordBody(window, HexBytes("B6 06 00 00 00 00 40 00 00 00 64 00")));
    // Bytes after the fixed fields are passed over, never read as the next record.
    BIFF::WsBool options;
    uint32_t left = 99;
    EXPECT_TRUE(ReadRecordBody(options, HexBytes("C1 04 81 00"), &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(options.Getflags(), 0x04C1);
}

TEST(XLSSheetRecords, NewSheetRecords) {
    BIFF::BOF bof;
    bof.Create(kXLSSubstreamWorksheet);
    EXPECT_EQ(WriteRecordBody(bof).bytes, HexBytes("00 06 10 00 EC 15 CD 07 C1 C0 00 00 06 03 00 00"));
    BIFF::WsBool options;
    options.Create(0x04C1);
    EXPECT_TRUE(options.HasFlag(0x0001));
    EXPECT_FALSE(options.HasFlag(0x0002));
    BIFF::Window2 window;
    // With six arguments Create makes the 18-byte form and takes the flags last; with four it
    // makes the 10-byte chart form and takes them fourth. Either way the flags are the first word
    // written. Using one object for both shows that Create also switches the form.
    window.Create(0, 0, 0x0040, 0, 0, 0x00B6);
    EXPECT_EQ(WriteRecordBody(window).bytes, HexBytes("B6 00 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"));
    window.Create(0, 0, 0x0040, 0x00A0);
    EXPECT_TRUE(window.GetbForChart());
    EXPECT_EQ(WriteRecordBody(window).bytes, HexBytes("A0 00 00 00 00 00 40 00 00 00"));
    BIFF::DefColWidth width;
    // Untouched records write their defaults: a width of 8 and a height of 0x012C, which is 300.
    EXPECT_EQ(WriteRecordBody(width).bytes, HexBytes("08 00"));
    BIFF::DefaultRowHeight height;
    EXPECT_EQ(WriteRecordBody(height).bytes, HexBytes("00 00 2C 01"));
}

TEST(XLSSheetRecords, GlobalsBOFGivesTheDocumentItsVersion) {
    XLSRecordReadWriteHelper helper;
    BIFF::BOF sheet;
    // The second word, 0x0010, is the worksheet type, so the helper keeps BIFF8 although this BOF
    // says 0x0500.
    ASSERT_TRUE(ReadRecordBody(sheet, HexBytes("00 05 10 00 BB 0D CC 07"), nullptr, &helper));
    EXPECT_EQ(helper.GetBiffVersion(), kXLSBiff8Version);  // only the globals BOF speaks for the file

    BIFF::BOF globals;
    // Same version, but the type word is 0x0005. One helper serves all three reads, and through it
    // the version reaches the BoundSheet8 below.
    ASSERT_TRUE(ReadRecordBody(globals, HexBytes("00 05 05 00 BB 0D CC 07"), nullptr, &helper));
    EXPECT_EQ(helper.GetBiffVersion(), 0x0500);
    EXPECT_EQ(globals.GetDataLength(&helper), 8u);
    // A sheet name of that version has no option byte.
    BoundSheet8 entry;
    // The characters 41 42 follow the count 02 directly. Under BIFF8 rules the 41 would be taken
    // for the option byte.
    ASSERT_TRUE(ReadRecordBody(entry, HexBytes("00 10 00 00 00 00 02 41 42"), nullptr, &helper));
    EXPECT_EQ(entry.GetstName()->u16(), u"AB");
}

TEST(XLSSheetRecords, IndexBlocksCountRowsOfTheSheet) {
    struct Case {
        uint32_t rwMic, rwMac, blocks;
    };
    // A block covers 32 rows, rwMac is one past the last row, and a started block counts in full:
    // 5 to 37 is 32 rows and one block, 5 to 38 is 33 rows and two. The largest rwMac is cut to
    // 65536 rows, and 65536 / 32 = 2048. Bounds in reverse order give 0.
    const Case cases[] = {
        {0, 33, 2},
        {0, 0, 0},
        {0, 32, 1},
        {5, 37, 1},
        {5, 38, 2},
        {40, 10, 0},
        // The bounds of a broken record count no blocks past the sheet's last row.
        {0, 0xFFFFFFFF, 2048},
        {0xFFFFFFF0, 0xFFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        BIFF::Index index;
        index.SetrwMic(c.rwMic);
        index.SetrwMac(c.rwMac);
        EXPECT_EQ(index.GetNumBlocks(), c.blocks) << c.rwMic << " " << c.rwMac;
        EXPECT_EQ(index.GetDataLength(nullptr), 16 + 4 * c.blocks);
        EXPECT_EQ(WriteRecordBody(index).bytes.size(), 16 + 4 * c.blocks);
    }

    // Positions are read past, and written as zeros until patched.
    BIFF::Index index;
    uint32_t left = 99;
    // rwMac is 0x21, or 33, so two positions follow the 16 fixed bytes. The stray FF after them is
    // passed over too.
    ASSERT_TRUE(ReadRecordBody(
        index, HexBytes("00 00 00 00 00 00 00 00 21 00 00 00 40 02 00 00 10 12 00 00 80 13 00 00 FF"), &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(index.GetrwMac(), 33u);
    // The word at offset 12, 0x0240 in the input, also comes out as zero.
    EXPECT_EQ(WriteRecordBody(index).bytes,
              HexBytes("00 00 00 00 00 00 00 00 21 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
}

TEST(XLSSheetRecords, IndexPositionsArePatchedInPlace) {
    BIFF::Index index;
    index.SetrwMac(70);  // three blocks
    MemoryOutputStream out;
    ASSERT_TRUE(out.Pad(4));
    // Three blocks make a body of 16 + 12 = 28 bytes. The padding of 4 before and 2 after gives
    // the body a position other than 0 and would show a write that strays past either edge.
    const uint32_t bodyAt = out.GetPosition();
    ASSERT_TRUE(index.WriteToStream(nullptr, &out));
    ASSERT_TRUE(out.Pad(2));
    const uint32_t end = out.GetPosition();

    const uint32_t dbCells[] = {0x100, 0x200, 0x300};
    // Block positions go to offset 16 of the body, the column width position to offset 12. Each
    // call must put the stream back at its end, or the next record would be written over this one.
    ASSERT_TRUE(index.WriteDBCellOffsetsToStream(&out, bodyAt, dbCells, 3));
    EXPECT_EQ(out.GetPosition(), end);
    ASSERT_TRUE(index.WriteDefColWidthOffsetToStream(&out, bodyAt, 0xABCD));
    EXPECT_EQ(out.GetPosition(), end);
    EXPECT_EQ(testing::WrittenBytes(out), HexBytes("00 00 00 00  00 00 00 00 00 00 00 00 46 00 00 00 CD AB 00 00"
                                                   "00 01 00 00 00 02 00 00 00 03 00 00  00 00"));

    // More positions than the record has room for would overwrite what follows it.
    const uint32_t four[] = {1, 2, 3, 4};
    EXPECT_FALSE(index.WriteDBCellOffsetsToStream(&out, bodyAt, four, 4));
    EXPECT_EQ(testing::WrittenBytes(out).size(), 34u);
    EXPECT_EQ(out.GetPosition(), end);
    // Adding the field's offset 12 to this position would wrap to 11 in 32 bits, so the call has
    // to fail instead of patching there.
    EXPECT_FALSE(index.WriteDefColWidthOffsetToStream(&out, 0xFFFFFFFF, 1));
    EXPECT_EQ(out.GetPosition(), end);
}

TEST(XLSSheetRecords, RowOutlineLevelAndFormatWinOverTheFlags) {
    BIFF::Row row;
    // The level is the low three bits of the flags, and the format index the low twelve bits of
    // the last word.
    ASSERT_TRUE(ReadRecordBody(row, HexBytes("04 00 00 00 05 00 2C 01 00 00 00 00 03 01 17 00")));
    EXPECT_EQ(row.GetiOutLevel(), 3);
    EXPECT_EQ(row.Getixfe_val(), 0x017);
    row.Setixfe_val(0x020);
    EXPECT_EQ(WriteRecordBody(row).bytes, HexBytes("04 00 00 00 05 00 2C 01 00 00 00 00 03 01 20 00"));
    // Values wider than their bits are cut rather than spilling into the neighbouring flags.
    row.Setixfe_val(0x1234);
    row.SetiOutLevel(9);
    row.Setflags(0xFFFFFFFF);
    // 0x1234 is cut to 0x234 and 9 to 1. Setflags came last with all bits set, yet it fills just
    // the bits around them: the first byte is F8 + 1 = F9 and the last word 0xF234.
    EXPECT_EQ(WriteRecordBody(row).bytes, HexBytes("04 00 00 00 05 00 2C 01 00 00 00 00 F9 FF 34 F2"));

    BIFF::ColInfo columns;
    // Here the level sits in bits 8 to 10 of the flag word, so 0x0301 gives 3. A level of 8 has
    // its low three bits clear and is written as 0.
    ASSERT_TRUE(ReadRecordBody(columns, HexBytes("01 00 03 00 00 12 0F 00 01 03 02 00")));
    EXPECT_EQ(columns.GetiOutLevel(), 3);
    columns.SetiOutLevel(1);
    EXPECT_EQ(WriteRecordBody(columns).bytes, HexBytes("01 00 03 00 00 12 0F 00 01 01 02 00"));
    columns.SetiOutLevel(8);
    EXPECT_EQ(WriteRecordBody(columns).bytes, HexBytes("01 00 03 00 00 12 0F 00 01 00 02 00"));

    columns.SetiOutLevel(2);
    // The copy has to carry the level set after the read, not just the flags as they were read.
    Ref<BIFF::ColInfo> copy = columns.copy();
    EXPECT_EQ(WriteRecordBody(*copy).bytes, WriteRecordBody(columns).bytes);
}

TEST(XLSSheetRecords, DefaultRowHeightReadsTheHeightOfItsKind) {
    BIFF::DefaultRowHeight hidden;
    // The body holds one height, and flag 0x0002 decides which field gets it: miyRwHidden when
    // set, miyRw when clear. The other field keeps its default of 300.
    ASSERT_TRUE(ReadRecordBody(hidden, HexBytes("02 00 00 00")));
    EXPECT_TRUE(hidden.GetfDyZero());
    EXPECT_EQ(hidden.GetmiyRw(), 300);
    EXPECT_EQ(hidden.GetmiyRwHidden(), 0);
    EXPECT_EQ(hidden.GetHeight(), 0);

    BIFF::DefaultRowHeight tall;
    // 0x0D is 1 + 4 + 8: three flags are set while 0x0002 stays clear, so 0x00FF is the ordinary
    // height, 255.
    ASSERT_TRUE(ReadRecordBody(tall, HexBytes("0D 00 FF 00")));
    EXPECT_TRUE(tall.GetfUnsynced());
    EXPECT_TRUE(tall.GetfExAsc());
    EXPECT_TRUE(tall.GetfExDsc());
    EXPECT_EQ(tall.GetHeight(), 255);
    EXPECT_EQ(tall.GetmiyRwHidden(), 300);
}

TEST(XLSSheetRecords, Window1KeepsItsFlagsFifth) {
    BIFF::Window1 window;
    ASSERT_TRUE(ReadRecordBody(window, HexBytes("68 01 1E 00 38 40 40 1F 38 00 02 00 01 00 01 00 58 02")));
    EXPECT_EQ(window.Getflags(), 0x0038);
    EXPECT_EQ(window.GetitabCur(), 2);
    EXPECT_EQ(window.GetwTabRatio(), 600);
    // Create takes the flags as its last argument but writes them as the fifth word, so the 9
    // lands between 4 and 5.
    window.Create(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(WriteRecordBody(window).bytes, HexBytes("01 00 02 00 03 00 04 00 09 00 05 00 06 00 07 00 08 00"));
}

}  // namespace
}  // namespace tsr
