// The binary workbook writer: globals, shared strings, worksheet substreams, the preparation pass
// and the entry points, checked on the bytes written and by the stream checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XLSCellInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/formats/xls/XLSStreamCheck.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using tsr::testing::ReadFileBytes;
using tsr::testing::TypeIntoCell;
using tsr::testing::WrittenBytes;
using xlstest::DWord;
using xlstest::Record;
using xlstest::Word;

// The sheets are created in list order, so the place of a name in the list is the index that
// FindWorksheetByIndex takes in the tests below.
Ref<Workbook> NewBook(std::initializer_list<const char16_t*> names) {
    Ref<Workbook> book = make<Workbook>();
    for (const char16_t* name : names) book->CreateWorksheet(String::literal(name).get(), 4, 4);
    return book;
}

// The workbook stream inside the compound file that the writer made.
std::vector<uint8_t> SaveToStream(Workbook* book, WorkbookUIInfo* options = nullptr, ErrorOb* error = nullptr) {
    // Stands in when the caller passes no error object. A test that reads the refusal text passes
    // its own.
    ErrorOb local;
    Ref<MutableData> file = XLSReaderWriter::WorkbookToXLSData(book, error ? error : &local, options);
    // A refused save comes back as an empty vector, not as a test failure here. Callers that
    // expect a refusal check for emptiness, and several others assert that records exist before
    // looking for absent ones.
    if (!file) return {};
    MemoryInputStream in(file->bytes(), uint32_t(file->length()));
    uint32_t length = 0;
    ErrorOb readError;
    Ref<MutableData> stream =
        CompoundFileHelper::ReadStreamFromCompoundStream(&in, u"\\Workbook"_s.get(), &length, &readError);
    if (!stream) return {};
    // The bytes are copied out, so the result outlives the file and stream buffers, which are
    // released on return.
    return std::vector<uint8_t>(stream->bytes(), stream->bytes() + stream->length());
}

// The result points into the vector passed in. That vector must be a named one that outlives the
// pointers and isn't changed meanwhile; a temporary would leave them dangling.
std::vector<const Record*> OfType(const std::vector<Record>& records, uint16_t type) {
    std::vector<const Record*> found;
    for (const Record& r : records)
        if (r.type == type) found.push_back(&r);
    return found;
}

// The records of worksheet substream `index` (0-based), BOF to EOF.
std::vector<Record> SheetRecords(const std::vector<Record>& records, uint32_t index) {
    // Records are copied here, unlike in OfType, so the argument may be a temporary such as the
    // result of xlstest::Records.
    std::vector<Record> sheet;
    uint32_t seen = 0;
    bool inside = false;
    for (const Record& r : records) {
        // Just the BOF records whose second word is 0x0010 (worksheet) count, so the globals
        // substream is passed over. For index 1 the first worksheet BOF compares 0 with 1 and
        // leaves inside false, and the next compares 1 with 1 and opens the range.
        if (r.type == 0x0809 && Word(r.data, 2) == 0x0010) inside = seen++ == index;
        if (inside) sheet.push_back(r);
        // The EOF record is pushed before the loop stops, so it is part of the result. An index
        // past the last sheet gives an empty vector.
        if (inside && r.type == 0x000A) break;
    }
    return sheet;
}

std::vector<uint16_t> Lengths(const std::vector<Record>& records) {
    std::vector<uint16_t> lengths;
    for (const Record& r : records) lengths.push_back(uint16_t(r.data.size()));
    return lengths;
}

// ---- shared strings

TEST(XLSWriteSST, LongEntriesAreContinuedAtTheDocumentedPlaces) {
    // One table entry: the character counts of the strings added, and the expected body length of
    // each record written, CONTINUE records included.
    struct Case {
        std::vector<uint32_t> characters;
        std::vector<uint16_t> lengths;
    };
    // Characters take two bytes here, even plain letters. The table has 8 bytes of counts up
    // front, each string 3 bytes of header, each continuation 1 byte of flags. 9998 characters: 8
    // + 3 + 4106 * 2 = 8223, then 1 + 4111 * 2 = 8223, then 1 + 1781 * 2 = 3563. For 4000 and 200,
    // the first string ends at 8011, and the second adds 3 + 104 * 2 to reach 8222, as one more
    // character would pass 8223. The other 96 characters give 1 + 192 = 193.
    const Case cases[] = {
        {{9998}, {8223, 8223, 3563}},
        {{4000, 200}, {8222, 193}},
        {{3, 4}, {8 + 9 + 11}},
    };
    for (const Case& c : cases) {
        // WriteSST needs just the collected entries, so the info object is made without a
        // workbook.
        XLSInfo info(nullptr, nullptr);
        std::vector<std::u16string> texts;
        for (uint32_t n : c.characters) {
            std::u16string text(n, u'a');
            // The letters run through the alphabet, so a character lost or doubled at a record
            // break changes the text that is read back; a run of one letter would show it by
            // length alone.
            for (uint32_t i = 0; i < n; ++i) text[i] = char16_t(u'a' + i % 26);
            texts.push_back(text);
            info.AddSSTEntry(make<String>(text).get());
        }
        MemoryOutputStream out;
        ASSERT_TRUE(XLSReaderWriter::WriteSST(&out, &info));
        std::vector<std::string> problems;
        const std::vector<Record> records = xlstest::Records(WrittenBytes(out), &problems);
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(Lengths(records), c.lengths) << c.characters.size() << " strings";
        const xlstest::SharedStrings sst = xlstest::ReadSharedStrings(records, &problems);
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
        // Comparing whole vectors also checks the order, which matters because cells refer to
        // their strings by position.
        EXPECT_EQ(sst.strings, texts);
    }
}

TEST(XLSWriteSST, ManyEntriesAcrossRecordsReadBackWhole) {
    XLSInfo info(nullptr, nullptr);
    std::vector<std::u16string> texts;
    for (uint32_t i = 0; i < 3000; ++i) {
        // Lengths run from 1 to 700 in steps of 37, wrapping round, so record breaks fall at many
        // different places within the strings. For example i = 19 gives 1 + 703 % 700 = 4.
        std::u16string text(1 + (i * 37) % 700, char16_t(u'A' + i % 26));
        // Each seventh string ends in a character outside Latin-1, so texts that need two bytes a
        // character are mixed with texts that would fit in one.
        if (i % 7 == 0) text += u"\u4E2D";
        texts.push_back(text);
        info.AddSSTEntry(make<String>(text).get());
    }
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteSST(&out, &info));
    std::vector<std::string> problems;
    const std::vector<Record> records = xlstest::Records(WrittenBytes(out), &problems);
    // 8224 bytes is the largest record body the format allows; anything longer has to go on in a
    // CONTINUE record.
    for (const Record& r : records) EXPECT_LE(r.data.size(), 8224u);
    const xlstest::SharedStrings sst = xlstest::ReadSharedStrings(records, &problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
    EXPECT_EQ(sst.total, 3000u);
    EXPECT_EQ(sst.strings, texts);
}

TEST(XLSWriteSST, NoStringsWriteNoSSTButAnExtSSTAfterRecalcID) {
    Ref<Workbook> book = NewBook({u"One"});
    // The typed 12 becomes a number, so the sheet has a filled cell but the workbook has no shared
    // string.
    TypeIntoCell(book->FindWorksheetByIndex(0), 0, 0, u"12");
    const std::vector<Record> records = xlstest::Records(SaveToStream(book.get()));
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(OfType(records, 0x00FC).empty());
    for (size_t i = 0; i + 1 < records.size(); ++i)
        if (records[i].type == 0x01C1) {
            EXPECT_EQ(records[i + 1].type, 0x00FF);
            // The first word, the number of strings per index group, stays 8 although there are no
            // strings to index.
            EXPECT_EQ(Word(records[i + 1].data, 0), 8);
        }
}

// ---- globals

TEST(XLSWriteGlobals, SheetsGetTabIdsNamesAndPositions) {
    Ref<Workbook> book = NewBook({u"First", u"Zweite \u00E9t\u00E9", u"\u0416\u0443\u043A"});
    // Each sheet gets one text cell on its diagonal position, so the three worksheet substreams
    // differ in their used area.
    for (uint32_t i = 0; i < 3; ++i) TypeIntoCell(book->FindWorksheetByIndex(i), i, i, u"x");
    const std::vector<uint8_t> stream = SaveToStream(book.get());
    // The stream is a whole number of 4096-byte blocks, so its size doesn't tell where the last
    // record ends.
    EXPECT_EQ(stream.size() % 4096, 0u);
    EXPECT_EQ(xlstest::CheckStream(stream), std::vector<std::string>());
    const std::vector<Record> records = xlstest::Records(stream);
    const auto tabId = OfType(records, 0x013D);
    ASSERT_EQ(tabId.size(), 1u);
    // One little-endian word per sheet, numbered from 0 in sheet order.
    EXPECT_EQ(tabId[0]->data, (std::vector<uint8_t>{0, 0, 1, 0, 2, 0}));
    const auto sheets = OfType(records, 0x0085);
    ASSERT_EQ(sheets.size(), 3u);
    // Latin-1 names take one byte a character, others two.
    EXPECT_EQ(sheets[1]->data[6], 10);
    // The flag byte after the character count tells the width: 0 for one byte a character, 1 for
    // two. The ten characters of the second name give 7 + 1 + 10 = 18 bytes, the three Cyrillic
    // ones 7 + 1 + 6 = 14.
    EXPECT_EQ(sheets[1]->data[7], 0x00);
    EXPECT_EQ(sheets[1]->data.size(), 7u + 1 + 10);
    EXPECT_EQ(sheets[2]->data[7], 0x01);
    EXPECT_EQ(sheets[2]->data.size(), 7u + 1 + 2 * 3);
    EXPECT_EQ(Word(sheets[2]->data, 8), 0x0416);
    const auto writeAccess = OfType(records, 0x005C);
    ASSERT_EQ(writeAccess.size(), 1u);
    // This record has a fixed size of 112 bytes, whatever the length of the user name in it.
    EXPECT_EQ(writeAccess[0]->data.size(), 112u);
}

TEST(XLSWriteGlobals, PasswordlessSavesCarryNoFilePass) {
    Ref<Workbook> book = NewBook({u"One"});
    auto options = make<WorkbookUIInfo>();
    options->m_psPassword = u""_s;
    options->m_uiSelectedTab = 0;
    const std::vector<Record> records = xlstest::Records(SaveToStream(book.get(), options.get()));
    // A failed save would also show no FILEPASS record, so the stream must be known to hold
    // records first.
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(OfType(records, 0x002F).empty());
}

TEST(XLSWriteGlobals, EverySaveWithAPasswordDrawsAFreshSalt) {
    Ref<Workbook> book = NewBook({u"One"});
    TypeIntoCell(book->FindWorksheetByIndex(0), 0, 0, u"hidden");
    auto options = make<WorkbookUIInfo>();
    options->m_psPassword = u"pw"_s;
    std::vector<std::vector<uint8_t>> salts;
    // The same workbook and options are saved twice, so a difference between the two salts can
    // come from the save alone.
    for (int i = 0; i < 2; ++i) {
        const std::vector<uint8_t> stream = SaveToStream(book.get(), options.get());
        const std::vector<Record> records = xlstest::Records(stream);
        ASSERT_GE(records.size(), 2u);
        // FILEPASS has to come straight after the BOF record, because a reader needs it before it
        // can decode the records that follow.
        ASSERT_EQ(records[1].type, 0x002F);
        ASSERT_EQ(records[1].data.size(), 54u);
        EXPECT_EQ(Word(records[1].data, 0), 1);
        // The body is 6 bytes of type and version, then 16 each of salt, verifier and verifier
        // hash: 6 + 48 = 54. The salt is therefore bytes 6 to 21.
        salts.emplace_back(records[1].data.begin() + 6, records[1].data.begin() + 22);
        // Record bodies after FILEPASS are no longer plain: the SST text is not in the clear.
        const std::string text(stream.begin(), stream.end());
        // The text is sought in its two-byte form. The explicit length of 11 is needed because a
        // string built from the literal alone would end at the first zero byte and search for just
        // "h".
        EXPECT_EQ(text.find(std::string("h\0i\0d\0d\0e\0n", 11)), std::string::npos);
    }
    EXPECT_NE(salts[0], salts[1]);
}

// ---- worksheets

TEST(XLSWriteSheet, EmptySheetHasNoRowsAndASmallIndex) {
    Ref<Workbook> book = NewBook({u"Empty"});
    const std::vector<uint8_t> stream = SaveToStream(book.get());
    EXPECT_EQ(xlstest::CheckStream(stream), std::vector<std::string>());
    const std::vector<Record> sheet = SheetRecords(xlstest::Records(stream), 0);
    ASSERT_FALSE(sheet.empty());
    const auto index = OfType(sheet, 0x020B);
    ASSERT_EQ(index.size(), 1u);
    // Sixteen bytes is the fixed part of the INDEX record; each block of rows would add a 4-byte
    // position. With no rows there are no blocks, and the row limit at offset 8 is 0.
    EXPECT_EQ(index[0]->data.size(), 16u);
    EXPECT_EQ(DWord(index[0]->data, 8), 0u);
    EXPECT_TRUE(OfType(sheet, 0x0208).empty());
    EXPECT_TRUE(OfType(sheet, 0x00D7).empty());
    EXPECT_TRUE(OfType(sheet, 0x0041).empty());
}

TEST(XLSWriteSheet, ThirtyThreeRowsMakeTwoBlocks) {
    Ref<Workbook> book = NewBook({u"Rows"});
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    // Rows 1, 4 and so on up to 31 stay empty, while the last one, row 32, is filled because 32 %
    // 3 is 2.
    for (uint32_t r = 0; r < 33; ++r)
        if (r % 3 != 1) TypeIntoCell(sheet, r % 5, r, u"7");
    const std::vector<uint8_t> stream = SaveToStream(book.get());
    EXPECT_EQ(xlstest::CheckStream(stream), std::vector<std::string>());
    const std::vector<Record> records = SheetRecords(xlstest::Records(stream), 0);
    const auto dbCells = OfType(records, 0x00D7);
    // A block covers up to 32 rows, so 33 rows make one of 32 and one of 1. Each DBCELL has 4
    // bytes plus a 2-byte offset per row, and the empty rows have offsets too.
    ASSERT_EQ(dbCells.size(), 2u);
    EXPECT_EQ(dbCells[0]->data.size(), 4u + 2 * 32);
    EXPECT_EQ(dbCells[1]->data.size(), 4u + 2);
    // The first offset skips the ROW records after the first.
    EXPECT_EQ(Word(dbCells[0]->data, 4), 31 * 20);
    // A ROW record takes 20 bytes, a 4-byte header and 16 of body, hence 31 * 20 = 620 in the
    // first block. The second block has a single ROW record, so nothing lies between it and the
    // cells.
    EXPECT_EQ(Word(dbCells[1]->data, 4), 0);
    // The rows without cells have ROW records as well, 33 in all and not just the 22 filled ones.
    EXPECT_EQ(OfType(records, 0x0208).size(), 33u);
}

TEST(XLSWriteSheet, RowsColumnsAndValueRecords) {
    Ref<Workbook> book = NewBook({u"Values"});
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    TypeIntoCell(sheet, 0, 0, u"TRUE");
    TypeIntoCell(sheet, 1, 0, u"=1/0");
    TypeIntoCell(sheet, 2, 0, u"1.5");
    TypeIntoCell(sheet, 3, 0, u"0.1234567891");
    // A width of 0 is the hidden case: the COLINFO record checked below must hold width 0 and the
    // hidden bit at offset 8.
    sheet->SetColWidths(2, 1, 0);
    const std::vector<uint8_t> stream = SaveToStream(book.get());
    EXPECT_EQ(xlstest::CheckStream(stream), std::vector<std::string>());
    const std::vector<Record> records = SheetRecords(xlstest::Records(stream), 0);
    const auto boolErr = OfType(records, 0x0205);
    ASSERT_GE(boolErr.size(), 1u);
    // Byte 6 is the value and byte 7 tells its kind, 0 for a boolean and 1 for an error. TRUE
    // therefore gives 1 and 0.
    EXPECT_EQ(boolErr[0]->data[6], 1);
    EXPECT_EQ(boolErr[0]->data[7], 0);
    const auto row = OfType(records, 0x0208);
    ASSERT_EQ(row.size(), 1u);
    // 0x812C is the height 300, in twentieths of a point, with the top bit set to mark it as a
    // default height. The flags at offset 12 then stay 0.
    EXPECT_EQ(Word(row[0]->data, 6), 0x812C);
    EXPECT_EQ(Word(row[0]->data, 12), 0);
    // 1.5 fits an RK value; 0.1234567891 needs a whole double.
    const auto rk = OfType(records, 0x027E);
    ASSERT_FALSE(rk.empty());
    // The word at offset 2 is the cell's column. An RK value keeps just the upper 30 bits of a
    // double or a 30-bit integer, optionally divided by 100; 1.5 fits, the ten-digit fraction
    // doesn't.
    EXPECT_TRUE(std::any_of(rk.begin(), rk.end(), [](const Record* r) { return Word(r->data, 2) == 2; }));
    const auto number = OfType(records, 0x0203);
    EXPECT_TRUE(std::any_of(number.begin(), number.end(), [](const Record* r) { return Word(r->data, 2) == 3; }));
    const auto colInfo = OfType(records, 0x007D);
    ASSERT_EQ(colInfo.size(), 1u);
    EXPECT_EQ(Word(colInfo[0]->data, 0), 2);
    EXPECT_EQ(Word(colInfo[0]->data, 4), 0);
    EXPECT_EQ(Word(colInfo[0]->data, 8), 1);

    // Saving for the other reader: explicit heights, widths one character wider.
    auto options = make<WorkbookUIInfo>();
    options->m_bForGoogle = true;
    const std::vector<Record> google = SheetRecords(xlstest::Records(SaveToStream(book.get(), options.get())), 0);
    const auto googleRow = OfType(google, 0x0208);
    ASSERT_EQ(googleRow.size(), 1u);
    // The height is the same 300 without the top bit, and the flag 0x0040 marks it as set
    // explicitly.
    EXPECT_EQ(Word(googleRow[0]->data, 6), 0x012C);
    EXPECT_EQ(Word(googleRow[0]->data, 12), 0x0040);
    // Widths are counted in 1/256 of a character, so the extra character turns the zero width into
    // 256.
    EXPECT_EQ(Word(OfType(google, 0x007D)[0]->data, 4), 256);
}

TEST(XLSWriteSheet, ErrorCellsKeepTheirFileByte) {
    const std::pair<int32_t, uint8_t> table[] = {{1, 0x00}, {2, 0x07}, {3, 0x0F}, {4, 0x17}, {5, 0x1D},
                                                 {6, 0x24}, {7, 0x2A}, {8, 0x2B}, {99, 0x00}};
    // An error code outside the table, such as 99, falls back to byte 0x00, the same as code 1.
    for (const auto& [code, byte] : table) EXPECT_EQ(XLSReaderWriter::GetErrorConstantBiffValue(code), byte) << code;
    Ref<Workbook> book = NewBook({u"Errors"});
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    Ref<Cell> cell = sheet->GetOrCreateCell(1, 1);
    // The error is put straight into the cell, so it is a constant and goes out as a BOOLERR
    // record, not as the result of a formula. Code 2 becomes byte 0x07 by the table above, and the
    // byte after it must be 1.
    cell->SetNumericValue(2, CellBase::CellTypeError, 0);
    const std::vector<Record> records = SheetRecords(xlstest::Records(SaveToStream(book.get())), 0);
    const auto boolErr = OfType(records, 0x0205);
    ASSERT_EQ(boolErr.size(), 1u);
    EXPECT_EQ(boolErr[0]->data[6], 0x07);
    EXPECT_EQ(boolErr[0]->data[7], 0x01);
}

TEST(XLSWriteSheet, FrozenInactiveSheetAndMergedArea) {
    Ref<Workbook> book = NewBook({u"Active", u"Frozen"});
    Worksheet* sheet = book->FindWorksheetByIndex(1);
    TypeIntoCell(sheet, 1, 1, u"anchor");
    sheet->MergeCells(1, 1, 2, 1);  // two further columns, one further row
    sheet->DoSetFrozenState(2, 1, 0, 0, true);
    auto options = make<WorkbookUIInfo>();
    // This selection belongs to the active sheet alone. The frozen sheet below must ignore it and
    // start at row 0.
    options->m_uiSelRowTop = 5;
    options->m_uiSelColLeft = 6;
    const std::vector<uint8_t> stream = SaveToStream(book.get(), options.get());
    EXPECT_EQ(xlstest::CheckStream(stream), std::vector<std::string>());
    const std::vector<Record> records = SheetRecords(xlstest::Records(stream), 1);
    const auto window = OfType(records, 0x023E);
    ASSERT_EQ(window.size(), 1u);
    // 0x0008 is the frozen bit, added to the usual flags to give 0x00BE. The exact match also
    // shows that the selected and active bits, 0x0200 and 0x0400, are clear on this inactive
    // sheet.
    EXPECT_EQ(Word(window[0]->data, 0), 0x00B6 | 0x0008);
    const auto pane = OfType(records, 0x0041);
    ASSERT_EQ(pane.size(), 1u);
    EXPECT_EQ(Word(pane[0]->data, 0), 1);  // columns
    EXPECT_EQ(Word(pane[0]->data, 2), 2);  // rows
    // The last two words are the first row and column shown in the scrolling part. They equal the
    // frozen counts, so nothing is skipped between the frozen and the scrolling cells.
    EXPECT_EQ(Word(pane[0]->data, 4), 2);
    EXPECT_EQ(Word(pane[0]->data, 6), 1);
    const auto selection = OfType(records, 0x001D);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(Word(selection[0]->data, 1), 0);
    const auto merges = OfType(records, 0x00E5);
    ASSERT_EQ(merges.size(), 1u);
    // The words are the count, first row, last row, first column and last column. The merge at
    // column 1, row 1 with 2 further columns and 1 further row ends at row 2 and column 3.
    EXPECT_EQ(merges[0]->data, (std::vector<uint8_t>{1, 0, 1, 0, 2, 0, 1, 0, 3, 0}));
    // The active sheet's selection comes from the options.
    const std::vector<Record> active = SheetRecords(xlstest::Records(stream), 0);
    const auto first = OfType(active, 0x001D);
    EXPECT_EQ(Word(first[0]->data, 1), 5);
    EXPECT_EQ(Word(first[0]->data, 3), 6);
}

TEST(XLSWriteSheet, ManyMergedAreasAreSplitOverRecords) {
    Ref<Workbook> book = NewBook({u"Merges"});
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    // Each area is two cells by two and starts two cells from its neighbour, so none overlap. 100
    // areas to a line reach column 199, which is still within the format's 256 columns.
    for (uint32_t i = 0; i < 2100; ++i) sheet->DoMergeCells((i % 100) * 2, (i / 100) * 2, 1, 1, true);
    const std::vector<uint8_t> stream = SaveToStream(book.get());
    EXPECT_EQ(xlstest::CheckStream(stream), std::vector<std::string>());
    const std::vector<Record> records = SheetRecords(xlstest::Records(stream), 0);
    const auto merges = OfType(records, 0x00E5);
    // An area takes 8 bytes after a 2-byte count, so a record holds at most (8224 - 2) / 8 = 1027
    // of them. Two records would reach 2054, short of 2100.
    ASSERT_EQ(merges.size(), 3u);
    uint32_t total = 0;
    for (const Record* r : merges) {
        EXPECT_EQ(r->data.size(), 2u + 8 * Word(r->data, 0));
        total += Word(r->data, 0);
    }
    EXPECT_EQ(total, 2100u);
}

TEST(XLSWriteSheet, LongFormulaTextGoesIntoContinuedString) {
    std::u16string text(20000, u'\u4E00');
    // Each third character would fit in one byte. The text must still be written two bytes a
    // character throughout, as the flag check on each record below requires.
    for (size_t i = 0; i < text.size(); i += 3) text[i] = u'z';
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteString(&out, make<String>(text).get()));
    const std::vector<Record> records = xlstest::Records(WrittenBytes(out));
    // 20000 characters take 40000 bytes, more than four bodies of 8224 bytes can hold.
    ASSERT_GE(records.size(), 5u);
    EXPECT_EQ(records[0].type, 0x0207);
    // The count in the first record is that of the whole text, not of the part that fits there.
    EXPECT_EQ(Word(records[0].data, 0), 20000);
    std::u16string back;
    for (const Record& r : records) {
        EXPECT_LE(r.data.size(), 8224u);
        // The first record has a 2-byte count and a flag byte before its characters, a
        // continuation just the flag byte.
        const size_t start = r.type == 0x0207 ? 3 : 1;
        EXPECT_EQ(r.data[start - 1], 0x01);
        // Characters are read in whole pairs within each record. If one were split over two
        // records, its halves would not be joined and the comparison below would fail.
        for (size_t i = start; i + 1 < r.data.size(); i += 2) back.push_back(char16_t(Word(r.data, i)));
    }
    EXPECT_EQ(back, text);
}

TEST(XLSWriteSheet, BusyWorkbookPassesTheStructureCheck) {
    Ref<Workbook> book = NewBook({u"A", u"B", u"C"});
    for (uint32_t i = 0; i < 3; ++i) {
        Worksheet* sheet = book->FindWorksheetByIndex(i);
        // The sheets step through their rows by 1, 2 and 3, and the column step changes with the
        // row, so dense and sparse rows both occur.
        for (uint32_t r = 0; r < 150; r += 1 + i) {
            for (uint32_t c = 0; c < 12; c += 1 + (r % 3)) {
                if ((r + c) % 4 == 0) {
                    // Lengths vary up to 900 characters, and columns 0, 5 and 10 get an extra
                    // character outside Latin-1.
                    std::u16string text(1 + (r * 31 + c * 7) % 900, char16_t(u'a' + c));
                    if (c % 5 == 0) text += u"\u0100";
                    WorksheetError error;
                    sheet->SetCellValue(c, r, make<String>(text).get(), &error);
                } else {
                    TypeIntoCell(sheet, c, r, (r + c) % 4 == 1 ? u"-17" : u"3.75");
                }
            }
        }
        sheet->SetRowHeights(5, 3, 33);
        // The merge starts at column 20, clear of the filled columns 0 to 11, so no typed value is
        // covered.
        sheet->MergeCells(20, 2, 2, 3);
    }
    const std::vector<uint8_t> stream = SaveToStream(book.get());
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(xlstest::CheckStream(stream), std::vector<std::string>());
    const std::vector<Record> records = xlstest::Records(stream);
    // Counting the CONTINUE records makes sure that the long texts really did overflow single
    // records; otherwise the structure check would cover little of the splitting.
    EXPECT_GT(OfType(records, 0x003C).size(), 10u);
    EXPECT_EQ(OfType(records, 0x0085).size(), 3u);
}

// ---- preparation and the entry points

TEST(XLSWritePrepare, EveryTextCellGetsItsOwnEntryAndNoMarkSurvives) {
    Ref<Workbook> book = NewBook({u"Texts"});
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    TypeIntoCell(sheet, 0, 0, u"same");
    TypeIntoCell(sheet, 1, 0, u"same");
    TypeIntoCell(sheet, 0, 1, u"other");
    // A text longer than a cell of the format holds refuses the save, naming the cell, rather than
    // being cut to the limit.
    TypeIntoCell(sheet, 0, 2, u"x");
    // The text is set directly on the existing cell. 40000 characters is above the format's limit
    // of 32767 for one cell.
    sheet->GetCell(0, 2)->SetValueText_(make<String>(std::u16string(40000, u'q')));
    ErrorOb refusal;
    EXPECT_TRUE(SaveToStream(book.get(), nullptr, &refusal).empty());
    ASSERT_TRUE(refusal.ErrorString());
    EXPECT_NE(refusal.ErrorString()->toUTF8().find("cell A3 holds 40000 characters"), std::string::npos)
        << refusal.ErrorString()->toUTF8();
    // Exactly at the limit the same cell must be saved in full, and the workbook must be usable
    // again after the refusal.
    sheet->GetCell(0, 2)->SetValueText_(make<String>(std::u16string(32767, u'q')));
    const std::vector<uint8_t> stream = SaveToStream(book.get());
    EXPECT_EQ(xlstest::CheckStream(stream), std::vector<std::string>());
    const std::vector<Record> records = xlstest::Records(stream);
    const xlstest::SharedStrings sst = xlstest::ReadSharedStrings(records, nullptr);
    // The two cells with the text "same" give two entries, as texts are not merged. Entries follow
    // the cells row by row: same, same, other, then the long one.
    ASSERT_EQ(sst.strings.size(), 4u);
    EXPECT_EQ(sst.strings[0], u"same");
    EXPECT_EQ(sst.strings[1], u"same");
    EXPECT_EQ(sst.strings[3].size(), 32767u);
    const std::vector<Record> sheetRecords = SheetRecords(records, 0);
    const auto labels = OfType(sheetRecords, 0x00FD);
    ASSERT_EQ(labels.size(), 4u);
    // Offset 6 of a label record, after row, column and format, is the index of its shared string.
    EXPECT_EQ(DWord(labels[0]->data, 6), 0u);
    EXPECT_EQ(DWord(labels[1]->data, 6), 1u);
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 2; ++c)
            if (Ref<Cell> cell = sheet->GetCell(c, r)) {
                // The save puts its marks on the cells themselves, so after a refused and a
                // successful save none may be left. Positions without a cell are skipped.
                EXPECT_EQ(cell->GetCookie_(), nullptr);
            }
}

TEST(XLSWritePrepare, FunctionSetsAreTold) {
    // A null list with a count of 0 is accepted and means that no functions are used.
    EXPECT_FALSE(XLSReaderWriter::AnyNamedFunctions(nullptr, 0));
    EXPECT_FALSE(XLSReaderWriter::AnyExternalNamedFunctions(nullptr, 0));
    Ref<Workbook> book = NewBook({u"F"});
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    TypeIntoCell(sheet, 0, 0, u"=IFERROR(1/0,2)");
    uint32_t count = 0;
    std::vector<int32_t> used = book->GetFunctionsUsed(&count);
    ASSERT_FALSE(used.empty());
    // IFERROR is not among the format's built-in functions, so it counts as one written by name,
    // but not as an external one.
    EXPECT_TRUE(XLSReaderWriter::AnyNamedFunctions(used.data(), count));
    EXPECT_FALSE(XLSReaderWriter::AnyExternalNamedFunctions(used.data(), count));
    TypeIntoCell(sheet, 0, 0, u"=SUM(1,2)");
    // Typing over the single formula removes IFERROR from the workbook. The list and its count
    // must be fetched again together, since the old ones describe the earlier formula.
    used = book->GetFunctionsUsed(&count);
    EXPECT_FALSE(XLSReaderWriter::AnyNamedFunctions(used.data(), count));
}

TEST(XLSWritePrepare, ColumnDefaultsBeyondTheFormatStayInTheModel) {
    Ref<Workbook> book = NewBook({u"Wide"});
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    // This sets defaults for columns 0 to 299, while the format ends at column 255.
    sheet->SetColsBold(0, 300, true);
    ASSERT_EQ(sheet->GetColDefaults_()->count(), 300u);
    const std::vector<uint8_t> stream = SaveToStream(book.get());
    EXPECT_EQ(xlstest::CheckStream(stream), std::vector<std::string>());
    // The save leaves the surplus columns out of the file but must not remove them from the open
    // workbook.
    EXPECT_EQ(sheet->GetColDefaults_()->count(), 300u);
    EXPECT_TRUE(sheet->GetCellBold(299, 0));
    const std::vector<Record> records = SheetRecords(xlstest::Records(stream), 0);
    EXPECT_LE(OfType(records, 0x007D).size(), 256u);
    // The word at offset 10 is one past the last used column, so 256 is the highest value allowed.
    EXPECT_EQ(Word(OfType(records, 0x0200)[0]->data, 10), 256);
}

// Makes a save fail part-way: progress values below 2 go on to the base class, and the first of 2
// or more throws.
class ThrowingProgress : public WorkbookUIInfo {
public:
    void Progress(int32_t progress) override {
        if (progress >= 2) throw std::runtime_error("progress failed");
        WorkbookUIInfo::Progress(progress);
    }
};

TEST(XLSWriteEntryPoints, FailedSavesReportAReasonKeepTheOldFileAndLeaveNoMarks) {
    tsr::testing::TemporaryFolder folder;
    const std::string path = folder.native("keep.xls");
    Ref<Workbook> book = NewBook({u"Keep"});
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    TypeIntoCell(sheet, 0, 0, u"first");
    ErrorOb error;
    ASSERT_TRUE(XLSReaderWriter::WorkbookToXLSFile(book.get(), String::fromUTF8(path).get(), &error, nullptr));
    EXPECT_FALSE(book->IsDirty());
    // The bytes of the good file are the reference for each failed save below, all of which aim at
    // the same path.
    const std::vector<uint8_t> before = ReadFileBytes(path);
    ASSERT_FALSE(before.empty());

    // A cell beyond the last row the format holds: refused, not cut off.
    TypeIntoCell(sheet, 0, 70000, u"far");
    // This text cell is within the limits, so it is the one to look at for marks left behind by
    // the failed saves.
    TypeIntoCell(sheet, 1, 1, u"second");
    // The workbook must be dirty before the attempt, or finding it dirty afterwards would prove
    // nothing.
    ASSERT_TRUE(book->IsDirty());
    ErrorOb tooBig;
    EXPECT_FALSE(XLSReaderWriter::WorkbookToXLSFile(book.get(), String::fromUTF8(path).get(), &tooBig, nullptr));
    ASSERT_NE(tooBig.ErrorString(), nullptr);
    EXPECT_NE(tooBig.ErrorString()->toUTF8().find("65536"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_TRUE(book->IsDirty());
    EXPECT_EQ(sheet->GetCell(1, 1)->GetCookie_(), nullptr);

    // The same for a column beyond IV.
    sheet->ClearCell(0, 70000, 0);
    // The far row has been cleared first, so the column is the sole reason for this refusal.
    TypeIntoCell(sheet, 300, 2, u"wide");
    ErrorOb tooWide;
    EXPECT_FALSE(XLSReaderWriter::WorkbookToXLSFile(book.get(), String::fromUTF8(path).get(), &tooWide, nullptr));
    EXPECT_NE(tooWide.ErrorString(), nullptr);
    EXPECT_EQ(ReadFileBytes(path), before);
    // With this cell gone the workbook fits the format again, and the next save can fail just by
    // the exception.
    sheet->ClearCell(300, 2, 0);

    // An exception in the middle of the save is caught; the marks go all the same.
    auto throwing = make<ThrowingProgress>();
    ErrorOb thrown;
    EXPECT_FALSE(XLSReaderWriter::WorkbookToXLSFile(book.get(), String::fromUTF8(path).get(), &thrown, throwing.get()));
    ASSERT_NE(thrown.ErrorString(), nullptr);
    EXPECT_NE(thrown.ErrorString()->toUTF8().find("progress failed"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(sheet->GetCell(1, 1)->GetCookie_(), nullptr);
    // The permission for internal calls must be off again even when the save was left by an
    // exception.
    EXPECT_FALSE(book->InternalCallsAllowed());
}

TEST(XLSWriteEntryPoints, NullArgumentsFail) {
    ErrorOb error;
    // The workbook, the path and the stream are each passed as null in turn, and each time the
    // call must report failure instead of using the pointer.
    EXPECT_FALSE(XLSReaderWriter::WorkbookToXLSFile(nullptr, u"/tmp/x.xls"_s.get(), &error, nullptr));
    EXPECT_EQ(XLSReaderWriter::WorkbookToXLSData(nullptr, &error, nullptr), nullptr);
    Ref<Workbook> book = NewBook({u"A"});
    EXPECT_FALSE(XLSReaderWriter::WorkbookToXLSFile(book.get(), nullptr, &error, nullptr));
    EXPECT_FALSE(XLSReaderWriter::WorkbookToXLSStream(book.get(), nullptr, &error, nullptr));
}

}  // namespace
}  // namespace tsr
