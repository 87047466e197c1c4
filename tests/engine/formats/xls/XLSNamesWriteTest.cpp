// The records that let formula tokens reach beyond their own sheet: SUPBOOK, EXTERNNAME,
// EXTERNSHEET and NAME, as the writer emits them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "tests/engine/formats/xls/XLSFormulaTestSupport.h"
#include "tests/engine/formats/xls/XLSStreamCheck.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using tsr::testing::HexBytes;
using tsr::testing::SpacedHex;
using tsr::testing::WrittenBytes;

using xlstest::Record;

// The records of a written block, which must be whole: none runs past the end, nothing is left over.
std::vector<Record> SplitRecords(const std::vector<uint8_t>& bytes) {
    // A reported problem fails the test with the first message, yet the records found are still
    // returned, so callers assert the count before indexing into the result.
    std::vector<std::string> problems;
    std::vector<Record> records = xlstest::Records(bytes, &problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? std::string() : problems[0]);
    size_t consumed = 0;
    for (const Record& record : records) consumed += 4 + record.data.size();
    EXPECT_EQ(consumed, bytes.size());
    return records;
}

// The 8-bit name of a NAME (at 14) or EXTERNNAME (at 7) body, its length at lengthOffset.
std::string NameIn(const Record& record, size_t lengthOffset, size_t stringOffset) {
    // The length is one byte and counts characters only. The string starts with an option byte,
    // which must be 0, so the characters begin one past stringOffset.
    const size_t length = record.data.at(lengthOffset);
    EXPECT_EQ(record.data.at(stringOffset), 0x00);  // 8-bit characters
    return std::string(record.data.begin() + stringOffset + 1, record.data.begin() + stringOffset + 1 + length);
}

// A test starts with an empty workbook and its own XLSInfo, whose m_names carries state between
// the writers: two flags say whether name records are needed, and CreateExternSheet stores where
// it put the add-in entry. Both flags start out set, so a test that expects no such records has to
// clear them first.
class XLSNamesWriteTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    Ref<XLSInfo> info = make<XLSInfo>(book.get(), nullptr);

    void AddSheets(uint32_t count) {
        // Added directly: the name checks of the public path cost more than this test needs.
        for (uint32_t i = 0; i < count; ++i) {
            Ref<String> name = String::createFromUTF8("S" + std::to_string(book->GetWorksheetCount() + 1));
            book->AddWorksheet_(Worksheet::worksheetWithName(book.get(), name.get(), 0, 0).get());
        }
    }
};

TEST_F(XLSNamesWriteTest, ThisWorkbooksSupBookCountsItsSheets) {
    AddSheets(3);
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteSupBook(&out, book.get()));
    // Little-endian: type 0x01AE, 4 bytes of data, a count of 3 sheets, then 01 04, the mark of
    // the workbook itself. The add-in SUPBOOK ends in 01 3A instead.
    EXPECT_EQ(SpacedHex(WrittenBytes(out)), SpacedHex(HexBytes("AE 01 04 00  03 00 01 04")));
}

TEST_F(XLSNamesWriteTest, ExternSheetHasOneEntryPerSheet) {
    AddSheets(3);
    info->m_names.m_bAnyExternalNameFunctions = false;
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteExternSheet(&out, info.get(), book.get()));
    // Length 0x14 is 20: a 2-byte count and three entries of 6 bytes. An entry holds the SUPBOOK
    // index, the first sheet and the last sheet, so a single sheet's number appears twice.
    EXPECT_EQ(SpacedHex(WrittenBytes(out)),
              SpacedHex(HexBytes("17 00 14 00  03 00  00 00 00 00 00 00  00 00 01 00 01 00  00 00 02 00 02 00")));
}

TEST_F(XLSNamesWriteTest, WithAddInFunctionsSheetEntriesStillLeadToThisWorkbook) {
    AddSheets(3);
    uint16_t length = 0;
    // The external name flag is still on, which adds an entry after the sheets. The result is the
    // body alone, without the 4-byte record header: 2 + 4 * 6 = 26 bytes.
    std::vector<uint8_t> body = XLSReaderWriter::CreateExternSheet(info.get(), book.get(), &length);
    EXPECT_EQ(length, body.size());
    // Entries 0-2 are the sheets in SUPBOOK 0 (this workbook); entry 3 is the add-in SUPBOOK 1.
    EXPECT_EQ(SpacedHex(body),
              SpacedHex(HexBytes("04 00  00 00 00 00 00 00  00 00 01 00 01 00  00 00 02 00 02 00  01 00 FE FF FE FF")));
    // This is a position in the entry list, not a SUPBOOK number: with three sheets the add-in
    // entry is number 3, although its SUPBOOK is 1. It therefore moves with the number of sheets.
    EXPECT_EQ(info->m_names.m_uiExtNameSupbookIndex, 3u);
    EXPECT_EQ(info->m_names.m_uiReferenceSupbookIndex, 0u);
}

TEST_F(XLSNamesWriteTest, ManySheetsContinueTheExternSheet) {
    AddSheets(1400);
    info->m_names.m_bAnyExternalNameFunctions = false;
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteExternSheet(&out, info.get(), book.get()));
    std::vector<Record> records = SplitRecords(WrittenBytes(out));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, 0x0017);
    // A BIFF8 record holds at most 8224 bytes of data. The count and 1370 entries take 8222, and
    // another entry would reach 8228, so the split falls between two entries.
    EXPECT_EQ(records[0].data.size(), 2u + 1370u * 6u);
    // The count covers the entries of both records, not just the 1370 in this one; the CONTINUE
    // record has no count of its own.
    EXPECT_EQ(records[0].data[0] | (records[0].data[1] << 8), 1400);
    EXPECT_EQ(records[1].type, 0x003C);
    EXPECT_EQ(SpacedHex(std::vector<uint8_t>(records[1].data.begin(), records[1].data.begin() + 6)),
              SpacedHex(HexBytes("00 00 5A 05 5A 05")));  // entry 1370
    EXPECT_EQ(records[1].data.size(), 30u * 6u);
}

TEST_F(XLSNamesWriteTest, NameOfAFutureFunction) {
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteName(&out, u"_xlfn.SUMIFS"_s.get()));
    // 0x1D is 29: 15 bytes up to and including the option byte, 12 characters and 2 bytes of
    // formula. The 0C is the name's length, and the 02 00 after it is the length of that formula,
    // the closing 1C 1D.
    EXPECT_EQ(SpacedHex(WrittenBytes(out)),
              SpacedHex(HexBytes("18 00 1D 00  0B 00  00  0C  02 00  00 00  00 00  00 00 00 00  00"
                                 "5F 78 6C 66 6E 2E 53 55 4D 49 46 53  1C 1D")));
}

TEST_F(XLSNamesWriteTest, NamesAreWrittenOnlyWhenAFormulaNeedsThem) {
    info->m_names.m_bAnyNameFunctions = false;
    MemoryOutputStream none;
    ASSERT_TRUE(XLSReaderWriter::WriteNames(&none, book.get(), info.get()));
    EXPECT_EQ(none.GetPosition(), 0u);

    info->m_names.m_bAnyNameFunctions = true;
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteNames(&out, book.get(), info.get()));
    std::vector<Record> records = SplitRecords(WrittenBytes(out));
    // Once the names are needed, the full list is written. Its order matters, since a BIFF name
    // token refers to a NAME record by position. The assertion also keeps the loop within the 20
    // expected strings.
    ASSERT_EQ(records.size(), 20u);
    const char* expected[] = {"_xlfn.AVERAGEIF",
                              "_xlfn.AVERAGEIFS",
                              "_xlfn.BAHTTEXT",
                              "_xlfn.COUNTIFS",
                              "_xlfn.CUBEKPIMEMBER",
                              "_xlfn.CUBEMEMBER",
                              "_xlfn.CUBEMEMBERPROPERTY",
                              "_xlfn.CUBERANKEDMEMBER",
                              "_xlfn.CUBESET",
                              "_xlfn.CUBESETCOUNT",
                              "_xlfn.CUBEVALUE",
                              "_xlfn.IFERROR",
                              "_xlfn.SUMIFS",
                              "_xlfn.RANK_AVG",
                              "_xlfn.RANK_EQ",
                              "_xlfn.BASE",
                              "_xlfn.DECIMAL",
                              "_xlfn.XOR",
                              "_xlfn.XLOOKUP",
                              "_xlfn.XMATCH"};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].type, 0x0018);
        EXPECT_EQ(NameIn(records[i], 3, 14), expected[i]);
        EXPECT_EQ(records[i].data.size(), 16u + 1u + std::string(expected[i]).size());
    }
}

TEST_F(XLSNamesWriteTest, ACallNestedInAFormulaBringsItsRecords) {
    // Flags gathered from the tops of the formulas only would say no; the writers look deeper.
    AddSheets(1);
    WorksheetError error;
    book->FindWorksheetByIndex(0)->SetCellValue(0, 0, u"=1+IFERROR(A2,0)"_s.get(), &error);
    book->FindWorksheetByIndex(0)->SetCellValue(0, 1, u"=2*EDATE(A3,1)"_s.get(), &error);
    // Clearing both flags leaves the formulas as the only reason to write anything; the writers
    // turn the flags back on when they find a call.
    info->m_names.m_bAnyNameFunctions = false;
    info->m_names.m_bAnyExternalNameFunctions = false;
    MemoryOutputStream names;
    ASSERT_TRUE(XLSReaderWriter::WriteNames(&names, book.get(), info.get()));
    EXPECT_EQ(SplitRecords(WrittenBytes(names)).size(), 20u);
    EXPECT_TRUE(info->m_names.m_bAnyNameFunctions);
    MemoryOutputStream external;
    ASSERT_TRUE(XLSReaderWriter::WriteExternalNames(&external, info.get(), book.get()));
    EXPECT_EQ(SplitRecords(WrittenBytes(external)).size(), 94u);
    EXPECT_TRUE(info->m_names.m_bAnyExternalNameFunctions);
    // And the external sheets then carry the add-in entry the tokens point at.
    uint16_t length = 0;
    // This has to follow WriteExternalNames, which has turned the external flag on by now; with
    // the flag off, only the sheet's own entry would be expected.
    EXPECT_EQ(SpacedHex(XLSReaderWriter::CreateExternSheet(info.get(), book.get(), &length)),
              SpacedHex(HexBytes("02 00  00 00 00 00 00 00  01 00 FE FF FE FF")));
    EXPECT_EQ(info->m_names.m_uiExtNameSupbookIndex, 1u);
}

TEST_F(XLSNamesWriteTest, AddInNamesFollowTheirSupBook) {
    info->m_names.m_bAnyExternalNameFunctions = false;
    MemoryOutputStream none;
    ASSERT_TRUE(XLSReaderWriter::WriteExternalNames(&none, info.get(), book.get()));
    EXPECT_EQ(none.GetPosition(), 0u);

    info->m_names.m_bAnyExternalNameFunctions = true;
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteExternalNames(&out, info.get(), book.get()));
    std::vector<Record> records = SplitRecords(WrittenBytes(out));
    // One SUPBOOK and 93 EXTERNNAME records. The SUPBOOK comes first, so an index into this vector
    // equals the 1-based number of the name.
    ASSERT_EQ(records.size(), 94u);
    EXPECT_EQ(records[0].type, 0x01AE);
    EXPECT_EQ(SpacedHex(records[0].data), SpacedHex(HexBytes("01 00 01 3A")));
    for (size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i].type, 0x0023);
        // The fixed parts are 6 leading bytes, the length, the option byte and 2 trailing bytes,
        // 10 in all; SQRTPI with its 6 characters gives 16.
        EXPECT_EQ(records[i].data.size(), 9u + 1u + records[i].data.at(6));
    }
    EXPECT_EQ(NameIn(records[1], 6, 7), "SQRTPI");
    EXPECT_EQ(NameIn(records[2], 6, 7), "YIELDMAT");
    EXPECT_EQ(NameIn(records[8], 6, 7), "WORKDAY");
    EXPECT_EQ(NameIn(records[64], 6, 7), "EDATE");
    EXPECT_EQ(NameIn(records[93], 6, 7), "ACCRINT");
    EXPECT_EQ(SpacedHex(records[1].data), SpacedHex(HexBytes("00 00  00 00 00 00  06  00 53 51 52 54 50 49  00 00")));
}

TEST_F(XLSNamesWriteTest, WritersStopAtTheFirstRefusal) {
    AddSheets(2);
    tsr::testing::FailingOutputStream failing;
    EXPECT_FALSE(XLSReaderWriter::WriteSupBook(&failing, book.get()));
    EXPECT_FALSE(XLSReaderWriter::WriteExternSheet(&failing, info.get(), book.get()));
    // The flags must still be on for this call and the next. With them off and no formula to need
    // the records, these writers put out nothing and return true, so the stream's refusal would go
    // unseen.
    EXPECT_FALSE(XLSReaderWriter::WriteExternalNames(&failing, info.get(), book.get()));
    EXPECT_FALSE(XLSReaderWriter::WriteNames(&failing, book.get(), info.get()));
    EXPECT_FALSE(XLSReaderWriter::WriteName(&failing, u"_xlfn.IFERROR"_s.get()));
    EXPECT_FALSE(XLSReaderWriter::WriteExternalName(&failing, book.get(), u"EDATE"_s.get()));
}

TEST_F(XLSNamesWriteTest, FunctionsAreCollectedFromTheWholeFormulaTree) {
    AddSheets(2);
    Worksheet* first = book->FindWorksheetByIndex(0);
    Worksheet* second = book->FindWorksheetByIndex(1);
    WorksheetError error;
    first->SetCellValue(0, 0, u"=1+IFERROR(A2,0)"_s.get(), &error);
    first->SetCellValue(1, 3, u"=SUM(1,EDATE(A2,MAX(1,2)))"_s.get(), &error);
    second->SetCellValue(2, 2, u"=-(IFERROR(1,2))"_s.get(), &error);
    second->SetCellValue(0, 0, u"plain text"_s.get(), &error);
    // A function is listed before its arguments, hence SUM, EDATE, MAX for the nested call.
    // Operators add no entry, the IFERROR on the second sheet is already listed, and the text cell
    // contributes nothing.
    const std::vector<int32_t> used = XLSReaderWriter::GetFormulaFunctionsUsed(book.get());
    // IFERROR 256, SUM 0, EDATE 1018, MAX 2 — each once, in the order they are met.
    EXPECT_EQ(used, (std::vector<int32_t>{256, 0, 1018, 2}));
    EXPECT_TRUE(XLSReaderWriter::GetFormulaFunctionsUsed(make<Workbook>().get()).empty());
}

}  // namespace
}  // namespace tsr
