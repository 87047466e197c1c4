#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/WSBaseOutputStream.h"
#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Utf.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

// Keeps what is written, and fails every write from a given one on.
class RecordingStream : public WSBaseOutputStream {
public:
    explicit RecordingStream(int failFrom = -1) : m_failFrom(failFrom) {}
    int32_t WriteANSIString(const String* text) override {
        if (m_failFrom >= 0 && m_writes++ >= m_failFrom) return 0;
        m_text += text->u16();
        return int32_t(text->length());
    }
    int32_t WriteANSIStringLiteral(const String* text) override { return WriteANSIString(text); }
    std::u16string m_text;

private:
    int m_failFrom;
    int m_writes = 0;
};

class CSVWriteTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"S"));

    void PutText(uint32_t column, uint32_t row, const char16_t* text) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetValue(String::literal(text), nullptr, Cell::CellTypeText, 0);
        sheet->SetCell(column, row, cell);
    }
    void PutNumber(uint32_t column, uint32_t row, double number) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetNumericValue(number, Cell::CellTypeNumber, 0);
        sheet->SetCell(column, row, cell);
    }
    tsr::testing::TemporaryFolder files;
    // Saves the sheet as comma-separated text at path and reads the file back whole; a failed
    // save or read is a test failure.
    std::string SaveAndReadBack(const std::string& path) {
        Ref<String> file = String::createFromUTF8(path);
        EXPECT_TRUE(Workbook::WriteWorksheetToCSVFile(sheet, file, nullptr));
        Ref<Data> bytes = RirizoReruzu::ReadDataFromFile(file);
        EXPECT_TRUE(bytes);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes->bytes()), bytes->length()) : std::string();
    }
};

TEST_F(CSVWriteTest, QuotesEveryNonEmptyFieldAndEndsEveryRowWithCRLF) {
    PutText(0, 0, u"a,b");
    PutText(2, 0, u"say \"hi\"");
    PutNumber(1, 1, 1.5);
    PutText(0, 2, u"two\nlines");
    PutText(1, 3, u"");  // a cell whose display is empty writes nothing
    RecordingStream stream;
    ASSERT_TRUE(sheet->WriteToCSVStream(&stream, nullptr));
    EXPECT_EQ(stream.m_text,
              u"\"a,b\",,\"say \"\"hi\"\"\"\r\n"
              u",\"1.5\",\r\n"
              u"\"two\nlines\",,\r\n"
              u",,\r\n");

    RecordingStream none;
    EXPECT_TRUE(Worksheet::worksheet()->WriteToCSVStream(&none, nullptr));
    EXPECT_EQ(none.m_text, u"");
}

// The engine's own errors are shown as the standard error programs reading the text know; the
// standard ones stay as they are.
TEST_F(CSVWriteTest, EnginesOwnErrorsAreWrittenAsTheStandardOne) {
    WorksheetError error;
    sheet->SetCellValue(0, 0, String::literal(u"=A1+1"), &error);  // circular
    sheet->SetCellValue(1, 0, String::literal(u"=PI(1)"), &error);  // an argument too many
    sheet->SetCellValue(2, 0, String::literal(u"=1/0"), &error);
    ASSERT_EQ(sheet->GetCellValue(0, 0)->toUTF8(), "#CIRC!");
    ASSERT_EQ(sheet->GetCellValue(1, 0)->toUTF8(), "#ARG!");
    RecordingStream stream;
    ASSERT_TRUE(sheet->WriteToCSVStream(&stream, nullptr));
    EXPECT_EQ(stream.m_text, u"\"#VALUE!\",\"#VALUE!\",\"#DIV/0!\"\r\n");
}

// A formula cell written keeps the number its text was made from, for the formulas after it that
// refer to it: that number is the one computed, not the text read back (two places shown, 1/3
// stays 1/3 for B1), and an edit after the write is seen by the next write.
TEST_F(CSVWriteTest, FormulasReferringToCellsWrittenBeforeThemReadTheirComputedNumbers) {
    WorksheetError error;
    sheet->SetCellValue(0, 0, String::literal(u"=1/3"), &error);
    sheet->SetCellValue(1, 0, String::literal(u"=A1*3"), &error);
    sheet->SetCellValue(2, 0, String::literal(u"=IF(B1=1,A1+B1,-1)"), &error);
    sheet->SetCellValue(3, 0, String::literal(u"=C1/0"), &error);
    sheet->SetCellValue(4, 0, String::literal(u"=D1+1"), &error);
    Ref<CellFormat> twoPlaces = make<CellFormat>();
    twoPlaces->SetDisplayType(CellFormat::DisplayTypeNumber);
    twoPlaces->SetDecimalPlaces(2);
    sheet->GetCell(0, 0)->SetFormat(twoPlaces);
    sheet->GetCell(2, 0)->SetFormat(twoPlaces);
    RecordingStream first;
    ASSERT_TRUE(sheet->WriteToCSVStream(&first, nullptr));
    EXPECT_EQ(first.m_text, u"\"0.33\",\"1\",\"1.33\",\"#DIV/0!\",\"#DIV/0!\"\r\n");

    sheet->SetCellValue(0, 0, String::literal(u"=1/4"), &error);
    RecordingStream second;
    ASSERT_TRUE(sheet->WriteToCSVStream(&second, nullptr));
    EXPECT_EQ(second.m_text, u"\"0.25\",\"0.75\",\"-1.00\",\"#DIV/0!\",\"#DIV/0!\"\r\n");
}

// Cells that hold only formatting (a bold blank, the top line a border below the last row puts on
// the cell under it, a right border's line on the cell beside) lie past the values: the text ends
// with the last row and column that hold one, as LibreOffice's does. A blank inside stays a field.
TEST_F(CSVWriteTest, CoversTheCellsHoldingValuesNotFormattedBlanksPastThem) {
    PutText(0, 0, u"a");
    PutNumber(1, 1, 2);
    sheet->DoSetCellBold(0, 1, true, true);
    sheet->DoSetCellBottomBorderStyle(1, 1, 1, true);
    sheet->DoSetCellRightBorderStyle(1, 1, 1, true);
    sheet->DoSetCellBold(4, 0, true, true);
    ASSERT_GT(sheet->GetRowCount(), 2u);
    ASSERT_GT(sheet->GetColCount(), 2u);
    RecordingStream stream;
    ASSERT_TRUE(sheet->WriteToCSVStream(&stream, nullptr));
    EXPECT_EQ(stream.m_text, u"\"a\",\r\n,\"2\"\r\n");
}

TEST_F(CSVWriteTest, AFailedWriteIsReported) {
    PutText(0, 0, u"x");
    PutText(1, 1, u"y");
    for (int failFrom = 0; failFrom < 6; ++failFrom) {
        SCOPED_TRACE(failFrom);
        RecordingStream stream(failFrom);
        Ref<MutableString> error = MutableString::create();
        EXPECT_FALSE(Workbook::WriteWorksheetToCSVStream(sheet, &stream, error));
        EXPECT_NE(error->length(), 0u);
    }
    EXPECT_FALSE(Workbook::WriteWorksheetToCSVStream(nullptr, nullptr, nullptr));
    EXPECT_FALSE(sheet->WriteToCSVStream(nullptr, nullptr));
}

TEST_F(CSVWriteTest, FileIsUTF8AndAFailedSaveIsReported) {
    PutText(0, 0, u"caf\u00e9 \u20ac");
    PutNumber(1, 0, 2);
    const std::string path = files.native("out.csv");
    EXPECT_EQ(SaveAndReadBack(path), "\"caf\xC3\xA9 \xE2\x82\xAC\",\"2\"\r\n");

    // A file that cannot be made is a failure with a message.
    Ref<MutableString> error = MutableString::create();
    const std::string missing = files.native("no-such-folder") + "/out.csv";
    EXPECT_FALSE(Workbook::WriteWorksheetToCSVFile(sheet, String::createFromUTF8(missing), error));
    EXPECT_NE(error->length(), 0u);
}

TEST_F(CSVWriteTest, FileHoldsTheSameBytesAsTheStreamWritesEncoded) {
    // The file is written without going through the stream's text writes: quotes next to
    // characters of every UTF-8 length, a pair split by nothing, and lone halves of pairs.
    PutText(0, 0, u"\"\u00e9\"\u20ac\"\"");
    PutText(1, 0, u"\U0001F600\"\U0001F600");
    PutText(2, 0, u"a\xD83D\"b");
    PutText(0, 1, u"\xDE00x\xD83D");
    PutNumber(1, 1, -0.25);
    PutText(2, 2, u"\"");
    RecordingStream stream;
    ASSERT_TRUE(sheet->WriteToCSVStream(&stream, nullptr));
    const std::string path = files.native("same.csv");
    EXPECT_EQ(SaveAndReadBack(path), utf::encodeUTF8(stream.m_text));
    EXPECT_EQ(stream.m_text.substr(0, 12), u"\"\"\"\u00e9\"\"\u20ac\"\"\"\"\"");
}

TEST_F(CSVWriteTest, ALargeSheetReplacesAnOldFileWhole) {
    // Far more text than the writer holds at once, so the file is written in several pieces.
    for (uint32_t row = 0; row < 12000; ++row) {
        PutText(0, row, u"a text of some length, \"quoted\"");
        PutNumber(1, row, row * 0.5);
    }
    RecordingStream stream;
    ASSERT_TRUE(sheet->WriteToCSVStream(&stream, nullptr));
    const std::string expected = utf::encodeUTF8(stream.m_text);
    ASSERT_GT(expected.size(), 512u * 1024u);

    const std::string path = files.native("big.csv");
    Ref<String> file = String::createFromUTF8(path);
    ASSERT_TRUE(FileOutputStream::WriteBinaryDataToFile(file, "an older file", 13));
    EXPECT_TRUE(SaveAndReadBack(path) == expected);

    // Nothing is left beside it.
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string stray = "." + path.substr(path.rfind('/') + 1) + ".tmp-";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind(stray, 0), std::string::npos) << entry.path();
}

// Past a row's last cell only separators are left; they are written as runs, which must add up to
// one fewer than the fields of the widest row, through the stream and into the file alike (the
// stream's runs go 4,096 at a time, the file's in its pieces).
TEST_F(CSVWriteTest, EmptyFieldsPastARowsLastCellKeepEveryRowAsWideAsTheWidest) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> cells;  // (column, row), each holding "x"
        uint32_t rows;
        uint32_t columns;
    };
    const Case cases[] = {
        {"one cell", {{0, 0}}, 1, 1},
        {"a row without cells between", {{0, 0}, {4, 2}}, 3, 5},
        {"a short row under a long one", {{5, 0}, {1, 1}}, 2, 6},
        {"the last column, far beyond one run", {{0, 0}, {16383, 3}}, 4, 16384},
        {"a row of exactly one run of separators", {{4096, 0}, {0, 2}}, 3, 4097},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        book = make<Workbook>();
        sheet = book->CreateEmptyWorksheet(String::literal(u"W"));
        std::vector<std::u16string> rows(c.rows, std::u16string(c.columns - 1, u','));
        // Each "x" goes in before the separator of its column, so place them from the right.
        auto sorted = c.cells;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        for (const auto& [column, row] : sorted) {
            PutText(column, row, u"x");
            rows[row].insert(column, u"\"x\"");
        }
        std::u16string expected;
        for (const std::u16string& row : rows) expected += row + u"\r\n";
        RecordingStream stream;
        ASSERT_TRUE(sheet->WriteToCSVStream(&stream, nullptr));
        EXPECT_TRUE(stream.m_text == expected) << utf::encodeUTF8(stream.m_text).substr(0, 200);
        const auto [rowsCovered, columnsCovered] = sheet->GetCSVTextExtent();
        EXPECT_EQ(rowsCovered, c.rows);
        EXPECT_EQ(columnsCovered, c.columns);
        EXPECT_TRUE(SaveAndReadBack(files.native("wide.csv")) == utf::encodeUTF8(expected));
    }
}

// A file counts its length in 32 bits. A sheet whose values reach so far that the separators and
// line ends alone pass that is refused before any file is made, with the size the text would have;
// the last row that still fits at the widest is written.
TEST_F(CSVWriteTest, TextPastWhatAFileHoldsIsRefusedWithItsSizeBeforeAnyFileIsMade) {
    // 16,385 bytes a row at 16,384 fields: 262,128 rows are 4,294,967,280 bytes, one more row is past.
    EXPECT_EQ(CSVHelper::LeastCSVTextBytes(262128, 16384), 4294967280u);
    EXPECT_EQ(CSVHelper::LeastCSVTextBytes(0, 0), 0u);
    EXPECT_EQ(CSVHelper::LeastCSVTextBytes(3, 1), 6u);
    struct Case {
        uint32_t row;
        bool fits;
    };
    for (const Case c : {Case{262127, true}, Case{262128, false}, Case{Worksheet::kMaxRows - 1, false}}) {
        SCOPED_TRACE(c.row);
        book = make<Workbook>();
        sheet = book->CreateEmptyWorksheet(String::literal(u"G"));
        PutText(0, 0, u"a");
        PutText(Worksheet::kMaxCols - 1, c.row, u"z");
        EXPECT_EQ(CSVHelper::CSVTextFitsInFile(sheet), c.fits);
    }

    // The whole grid: a value in the first cell and one in the last.
    const std::string path = files.native("grid.csv");
    Ref<MutableString> error = MutableString::create();
    EXPECT_FALSE(Workbook::WriteWorksheetToCSVFile(sheet, String::createFromUTF8(path), error));
    EXPECT_EQ(error->toUTF8(),
              "the sheet's values reach row 1,048,576 and column XFD, so its comma-separated text of 1,048,576 rows "
              "of 16,384 fields takes at least 17,180,917,760 bytes (17.2 GB), more than the 4,294,967,295 bytes "
              "(4 GiB) a file holds");
    EXPECT_TRUE(files.entries().empty());
}

// Cells that repeat one long shared string (a workbook built to explode on export) pass the limit
// on their texts' lengths alone: refused before a byte of their text is made, and no file is left.
TEST_F(CSVWriteTest, TextsThatPassWhatAFileHoldsAreRefusedBeforeTheyAreWritten) {
    const Ref<String> megabyte = String::create(std::u16string(1 << 20, u'f'));
    struct Case {
        uint32_t cells;
        bool fits;
    };
    for (const Case c : {Case{4000, true}, Case{4100, false}}) {
        SCOPED_TRACE(c.cells);
        book = make<Workbook>();
        sheet = book->CreateEmptyWorksheet(String::literal(u"S"));
        for (uint32_t i = 0; i < c.cells; ++i) {
            Ref<Cell> cell = Cell::cell(sheet);
            cell->SetType(Cell::CellTypeText);
            cell->SetValueText_(megabyte);
            sheet->SetCell(0, i, cell);
        }
        EXPECT_EQ(CSVHelper::CSVTextFitsInFile(sheet), c.fits);
    }
    const std::string path = files.native("strings.csv");
    Ref<MutableString> error = MutableString::create();
    EXPECT_FALSE(Workbook::WriteWorksheetToCSVFile(sheet, String::createFromUTF8(path), error));
    EXPECT_EQ(error->toUTF8(),
              "the sheet's texts alone take more than the 4,294,967,295 bytes (4 GiB) a file holds in "
              "comma-separated text");
    EXPECT_TRUE(files.entries().empty());
}

}  // namespace
