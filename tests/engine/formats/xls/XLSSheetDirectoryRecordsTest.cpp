// The FONT record class and the workbook-level records of the sheet directory: BOUNDSHEET,
// EXTERNSHEET, SUPBOOK and the sheet identifiers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/XLSRecordModel.h"

namespace tsr {
namespace {

using tsr::testing::WrittenBytes;

using tsr::testing::ReadRecordBody;

// Writes the body without a header and checks that the declared length is the number of bytes
// written, since a wrong one would misplace every record after it in a workbook.
std::vector<uint8_t> WriteBody(const XLSRecord& record, XLSRecordReadWriteHelper* helper = nullptr) {
    const tsr::testing::WrittenRecordBody written = tsr::testing::WriteRecordBody(record, helper);
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.bytes.size(), written.declared);
    return written.bytes;
}

TEST(XLSFontRecord, ReadsAndWritesItsBody) {
    // 11 points, italic plus bits 0 and 2 (not kept), colour 10, bold, single underline, "Arial".
    const std::vector<uint8_t> body = {0xDC, 0x00, 0x07, 0x00, 0x0A, 0x00, 0xBC, 0x02, 0x00, 0x00, 0x01,
                                       0x02, 0x00, 0xEE, 0x05, 0x00, 'A',  'r',  'i',  'a',  'l'};
    Font font;
    uint32_t left = 99;
    ASSERT_TRUE(ReadRecordBody(font, body, &left));
    EXPECT_EQ(left, 0u);
    // 0x00DC is 220, the height in twentieths of a point, hence 11 points. The weight is read the
    // same way: BC 02 is 0x02BC = 700.
    EXPECT_EQ(font.dyHeight, 220);
    EXPECT_TRUE(font.fItalic);
    EXPECT_FALSE(font.fStrikeOut);
    EXPECT_EQ(font.icv, 10);
    EXPECT_EQ(font.bls, 700);
    EXPECT_EQ(font.uls, 1);
    EXPECT_EQ(font.bFamily, 2);
    EXPECT_EQ(font.fontName->GetString()->u16(), u"Arial");
    // 14 fixed bytes, 2 for the name's count and width, and 5 characters.
    EXPECT_EQ(font.GetDataLength(nullptr), 21u);

    std::vector<uint8_t> expected = body;
    expected[2] = 0x02;  // flag bits other than the kept ones are written clear
    expected[13] = 0x00;  // so is the reserved byte
    EXPECT_EQ(WriteBody(font), expected);

    Ref<XLSRecord> copy = font.Clone();
    EXPECT_TRUE(copy->Match(&font));
    // Match compares the stored form too, so the same letters in another width make two fonts
    // differ.
    font.fontName->SetString(u"Arial"_s.get());  // the same name in 16-bit form
    EXPECT_FALSE(copy->Match(&font));
}

TEST(XLSFontRecord, ShortOrOverlongBodiesAreRefusedAndPassedOver) {
    const std::vector<std::vector<uint8_t>> bodies = {
        {0xDC, 0x00, 0x00},
        // the name claims 9 characters, the body has 2
        {0xDC, 0x00, 0x00, 0x00, 0x08, 0x00, 0x90, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 'A', 'b'},
    };
    for (const auto& body : bodies) {
        Font font;
        // Starts at 99 so that the 0 checked below must come from the read: a refused body is
        // still consumed to its end, and the stream stands at the next record.
        uint32_t left = 99;
        EXPECT_FALSE(ReadRecordBody(font, body, &left)) << body.size();
        EXPECT_EQ(left, 0u);
    }
}

TEST(XLSBoundSheet8, NamesInBothWidthsAndVersions) {
    BoundSheet8 sheet;
    sheet.Create(0, 0, u"AB"_s.get());
    // Set apart from Create, which leaves the position alone: the bodies written after the later
    // Create calls still begin with 4, 3, 2, 1.
    sheet.m_lbPlyPos = 0x01020304;
    EXPECT_EQ(WriteBody(sheet), (std::vector<uint8_t>{4, 3, 2, 1, 0, 0, 2, 0, 'A', 'B'}));

    // One character beyond 8 bits puts the whole name in 16-bit form, so 'x' takes two bytes as
    // well. The count stays in characters: 2, not 4.
    sheet.Create(1, 2, u"\u4e2dx"_s.get());
    const std::vector<uint8_t> wide = WriteBody(sheet);
    EXPECT_EQ(wide, (std::vector<uint8_t>{4, 3, 2, 1, 1, 2, 2, 1, 0x2D, 0x4E, 'x', 0}));
    BoundSheet8 read;
    ASSERT_TRUE(ReadRecordBody(read, wide));
    EXPECT_EQ(read.m_lbPlyPos, 0x01020304u);
    EXPECT_EQ(read.m_hsState, 1);
    EXPECT_EQ(read.m_dt, 2);
    EXPECT_EQ(read.m_psstName->u16(), u"\u4e2dx");

    XLSRecordReadWriteHelper biff5;
    // At version 0x0500 the width byte between the count and the name is left out, which makes the
    // body one byte shorter.
    biff5.SetBiffVersion(0x0500);
    sheet.Create(0, 0, u"AB"_s.get());
    EXPECT_EQ(WriteBody(sheet, &biff5), (std::vector<uint8_t>{4, 3, 2, 1, 0, 0, 2, 'A', 'B'}));

    // A name past the body is refused, and the body is not read beyond.
    BoundSheet8 broken;
    uint32_t left = 99;
    EXPECT_FALSE(ReadRecordBody(broken, {0, 0, 0, 0, 0, 0, 9, 0, 'A'}, &left));
    EXPECT_EQ(left, 0u);

    // The count byte carries at most 255 characters.
    sheet.Create(0, 0, String::create(std::u16string(300, u'n')).get());
    // The 8 fixed bytes are the position (4), state, type, count and width.
    EXPECT_EQ(WriteBody(sheet).size(), 8u + 255u);
}

TEST(XLSBoundSheet8, PatchesItsPosition) {
    MemoryOutputStream out;
    BoundSheet8 sheet;
    sheet.Create(0, 0, u"S"_s.get());
    // A null helper gives the form with the width byte, as the 0 before 'S' shows.
    ASSERT_TRUE(sheet.WriteToStream(nullptr, &out));
    // The offset is that of the body, here 0 because no header was written. Only the first four
    // bytes change; the name behind them must survive the patch.
    ASSERT_TRUE(sheet.WriteSubstreamOffsetToStream(&out, 0, 0x00ABCDEF));
    EXPECT_EQ(sheet.m_lbPlyPos, 0x00ABCDEFu);
    EXPECT_EQ(WrittenBytes(out), (std::vector<uint8_t>{0xEF, 0xCD, 0xAB, 0x00, 0, 0, 1, 0, 'S'}));
}

TEST(XLSBoundSheet8, KeepsItsOwnCopyOfTheName) {
    BoundSheet8 sheet;
    EXPECT_EQ(sheet.GetstName()->u16(), u"");
    EXPECT_EQ(sheet.GetDataLength(nullptr), 8u);
    Ref<MutableString> name = MutableString::create(u"Data");
    sheet.SetstName(name.get());
    // Changes the caller's string after it was handed over. Had the sheet kept a reference instead
    // of a copy, its name would change along with it.
    name->append(u" changed later");
    EXPECT_EQ(sheet.GetstName()->u16(), u"Data");
    sheet.Create(1, 2, name.get());
    name->setString(u"x");
    EXPECT_EQ(sheet.GetstName()->u16(), u"Data changed later");
    // Null clears the name to an empty string, so GetstName still returns an object that can be
    // dereferenced.
    sheet.SetstName(nullptr);
    EXPECT_EQ(sheet.GetstName()->u16(), u"");
}

TEST(XLSExternSheet, CountsOnlyTheEntriesPresentAndGrows) {
    ExternSheet table;
    // The count says 3 but only one six-byte entry follows. The stored count is corrected to 1, so
    // lookups do not run past the data.
    ASSERT_TRUE(ReadRecordBody(table, {3, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(table.m_pData[0], 1);
    EXPECT_EQ(table.GetBoundSheetIndexForXTI(0, 0), 1u);
    // Changing either argument finds nothing, and 0xFFFFFFFF says so, as 0 is a valid sheet index.
    EXPECT_EQ(table.GetBoundSheetIndexForXTI(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(table.GetBoundSheetIndexForXTI(0, 5), 0xFFFFFFFFu);

    ExternSheet fresh;
    fresh.Create();
    // Looking up a sheet that has no entry adds one: workbook index, first sheet, last sheet, six
    // bytes in all. Asking again returns the same index and the table stays at 2 + 6 = 8 bytes;
    // sheet 3 then becomes entry 1.
    EXPECT_EQ(fresh.GetXTIIndexForBoundSheet(2, 0), 0);
    EXPECT_EQ(fresh.m_pData, (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 2, 0}));
    EXPECT_EQ(fresh.GetXTIIndexForBoundSheet(2, 0), 0);
    EXPECT_EQ(fresh.m_pData.size(), 8u);
    EXPECT_EQ(fresh.GetXTIIndexForBoundSheet(3, 0), 1);
    EXPECT_EQ(WriteBody(fresh), (std::vector<uint8_t>{2, 0, 0, 0, 2, 0, 2, 0, 0, 0, 3, 0, 3, 0}));

    ExternSheet span;
    ASSERT_TRUE(ReadRecordBody(span, {1, 0, 0, 0, 0, 0, 2, 0}));
    // The entry runs from sheet 0 to sheet 2, so there is no single index to return.
    EXPECT_EQ(span.GetBoundSheetIndexForXTI(0, 0), 0xFFFFFFFFu);  // two sheets

    ExternSheet stub;  // a body without its count
    ASSERT_TRUE(ReadRecordBody(stub, {7}));
    EXPECT_EQ(stub.GetBoundSheetIndexForXTI(0, 0), 0xFFFFFFFFu);
    // The lone byte 7 is too short for a count and is replaced: the table starts over with a count
    // of 1 and the new entry.
    EXPECT_EQ(stub.GetXTIIndexForBoundSheet(4, 1), 0);
    EXPECT_EQ(stub.m_pData, (std::vector<uint8_t>{1, 0, 1, 0, 4, 0, 4, 0}));
}

TEST(XLSSupBook, SelfReferenceAndOtherWorkbooks) {
    SupBook self;
    self.CreateSelfReferencing();
    EXPECT_TRUE(self.IsSelfReferencing());
    self.SetNumWorksheets(3);
    // The sheet count, then the marker word 0x0401 low byte first.
    EXPECT_EQ(WriteBody(self), (std::vector<uint8_t>{3, 0, 1, 4}));

    const std::vector<uint8_t> other = {2, 0, 3, 0, 0, 'a', 'b', 'c'};
    SupBook file;
    ASSERT_TRUE(ReadRecordBody(file, other));
    EXPECT_FALSE(file.IsSelfReferencing());
    // The count is changed only in a self reference. A record for another workbook keeps its body
    // byte for byte, count 2 included.
    file.SetNumWorksheets(9);
    EXPECT_EQ(WriteBody(file), other);

    SupBook shortBook;
    // Three bytes hold the count and half of the marker word, so the body is accepted but is not
    // taken for a self reference.
    ASSERT_TRUE(ReadRecordBody(shortBook, {1, 0, 1}));
    EXPECT_FALSE(shortBook.IsSelfReferencing());
}

TEST(XLSRRTabId, IdentifiersStayUniqueAndParallelToTheSheets) {
    RRTabId tabs;
    tabs.Create(3);
    // The new identifier is one above the largest in use, 3 + 1 = 4, and goes in at the given
    // position, while the other sheets keep theirs.
    tabs.InsertTab(1);
    EXPECT_EQ(tabs.m_pTabIds, (std::vector<uint32_t>{1, 4, 2, 3}));
    tabs.RemoveTab(0);
    EXPECT_EQ(tabs.m_pTabIds, (std::vector<uint32_t>{4, 2, 3}));
    EXPECT_EQ(tabs.GetTabId(0), 3u);
    // The second argument is the position after the move: 4 is taken out, leaving 2, 3, and put
    // back at index 2.
    tabs.MoveTab(0, 2);
    EXPECT_EQ(tabs.m_pTabIds, (std::vector<uint32_t>{2, 3, 4}));
    tabs.MoveTab(2, 0);
    EXPECT_EQ(tabs.m_pTabIds, (std::vector<uint32_t>{4, 2, 3}));
    // Held as 32 bits in memory, written as 16.
    EXPECT_EQ(WriteBody(tabs), (std::vector<uint8_t>{4, 0, 2, 0, 3, 0}));

    // Positions outside the list change nothing and read nothing.
    tabs.RemoveTab(3);
    tabs.MoveTab(0, 9);
    EXPECT_EQ(tabs.GetTabId(3), 0xFFFFFFFFu);
    EXPECT_EQ(tabs.GetNumTabs(), 3u);
    // An insert position past the end appends instead of being ignored, and the identifier is
    // again the largest plus one, 5.
    tabs.InsertTab(50);
    EXPECT_EQ(tabs.m_pTabIds.back(), 5u);

    RRTabId read;
    ASSERT_TRUE(ReadRecordBody(read, {1, 0, 2, 0, 9}));  // an odd trailing byte is no identifier
    EXPECT_EQ(read.m_pTabIds, (std::vector<uint32_t>{1, 2}));
    RRTabId none;
    // With no identifiers yet, numbering starts at 1.
    none.InsertTab(0);
    EXPECT_EQ(none.m_pTabIds, (std::vector<uint32_t>{1}));
}

}  // namespace
}  // namespace tsr
