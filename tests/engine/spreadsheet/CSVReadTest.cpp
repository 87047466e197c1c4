#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/UTF8OutputStream.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

using Table = std::vector<std::vector<std::u16string>>;

// Every display text of the sheet, row by row, each row as wide as the sheet.
Table DisplayTexts(Worksheet* sheet) {
    Table table;
    for (uint32_t row = 0; row < sheet->GetRowCount(); ++row) {
        table.emplace_back();
        for (uint32_t column = 0; column < sheet->GetColCount(); ++column) {
            table.back().push_back(Text(sheet->GetCellValue(column, row)));
        }
    }
    return table;
}

Ref<String> CSVFixture(const std::string& name) {
    return String::createFromUTF8(tsr::testing::FixturePath("spreadsheet/csv/" + name));
}

Ref<Workbook> ReadBytes(const std::string& bytes) {
    return CSVHelper::ReadWorkbookFromCSVBytes(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
}

class CSVReadTest : public tsr::testing::SpreadsheetTest {};

// Whether the worksheet's entry of typed text recognises values yet (it keeps everything as text
// until the cell-text parser is wired into it).
bool TypedTextIsParsed() {
    Ref<Worksheet> sheet = Worksheet::worksheet();
    sheet->DoSetCellValue(0, 0, String::literal(u"12"), nullptr, -1, 0, true);
    Ref<Cell> cell = sheet->GetCell(0, 0);
    return cell && cell->GetCellType() == Cell::CellTypeNumber;
}

TEST_F(CSVReadTest, FieldsRowsAndQuotes) {
    struct Case {
        const char* name;
        std::u16string text;
        Table expected;
    };
    const Case cases[] = {
        {"LF, CR and CR LF each end a row",
         u"a,b\nc,d\re\r\nf",
         {{u"a", u"b"}, {u"c", u"d"}, {u"e", u""}, {u"f", u""}}},
        {"a final line end adds no row", u"a\r\n", {{u"a"}}},
        {"an empty line is an empty row", u"a\r\n\r\nb", {{u"a"}, {u""}, {u"b"}}},
        {"quoted separator", u"\"a,b\",c", {{u"a,b", u"c"}}},
        {"quoted line ends", u"\"x\ny\",\"p\r\nq\"\r\nz", {{u"x\ny", u"p\r\nq"}, {u"z", u""}}},
        {"doubled quotes", u"\"say \"\"hi\"\"\",\"\"\"\"", {{u"say \"hi\"", u"\""}}},
        {"doubled quote unquoted", u"a\"\"b", {{u"a\"b"}}},
        {"quote inside an unquoted field", u"5\" disk", {{u"5\" disk"}}},
        {"empty first field", u",x", {{u"", u"x"}}},
        {"empty last field sets nothing", u"x,", {{u"x"}}},
        {"unterminated quote keeps its quote", u"\"abc,d", {{u"\"abc,d"}}},
        {"empty quoted field", u"\"\",y", {{u"", u"y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Worksheet> sheet = CSVHelper::ImportCSV(String::create(c.text), u',');
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->GetWorkbook(), nullptr);
        EXPECT_EQ(DisplayTexts(sheet), c.expected);
    }
    // An empty field between separators is entered as an empty text: no value there.
    Ref<Worksheet> sheet = CSVHelper::ImportCSV(String::literal(u"a,,b"), u',');
    Ref<Cell> middle = sheet->GetCell(1, 0);
    EXPECT_TRUE(!middle || middle->IsBlank());
}

TEST_F(CSVReadTest, FilesOtherProgramsWrite) {
    // Python's csv module reads each of these files as this table (LibreOffice agrees, see NOTE).
    const Table rows = {
        {u"plain", u"with,comma", u"say \"hi\"", u"caf\u00e9 \u20ac \u65e5\u672c"},
        {u"two\nlines", u"", u"crlf\r\ninside", u"x"},
        {u"\"\"", u"\"", u"a,b,c", u""},
        {u"12", u"-3.5", u"TRUE", u"text after"},
    };
    for (const char* name : {"python-minimal.csv", "python-all-quoted-lf.csv", "python-bom.csv"}) {
        SCOPED_TRACE(name);
        Ref<Workbook> book = CSVHelper::ReadWorkbookFromCSVFile(CSVFixture(name));
        ASSERT_TRUE(book);
        ASSERT_EQ(book->GetWorksheetCount(), 1u);
        Worksheet* sheet = book->FindWorksheetByIndex(0);
        EXPECT_EQ(Text(sheet->GetName()), u"Sheet1");
        EXPECT_EQ(DisplayTexts(sheet), rows);
        // Numbers and logical values are values, not texts.
        if (TypedTextIsParsed()) {
            EXPECT_EQ(sheet->GetCell(0, 3)->GetCellType(), Cell::CellTypeNumber);
            EXPECT_EQ(sheet->GetCell(2, 3)->GetCellType(), Cell::CellTypeLogical);
        }
        EXPECT_EQ(sheet->GetCell(1, 0)->GetCellType(), Cell::CellTypeText);
    }
    Ref<Workbook> book = CSVHelper::ReadWorkbookFromCSVFile(CSVFixture("python-cp1252.csv"));
    ASSERT_TRUE(book);
    EXPECT_EQ(
        DisplayTexts(book->FindWorksheetByIndex(0)),
        (Table{{u"caf\u00e9", u"na\u00efve \u20ac", u"\u00a3 sterling"}, {u"\u201cquoted\u201d", u"plain", u""}}));

    EXPECT_FALSE(CSVHelper::ReadWorkbookFromCSVFile(CSVFixture("no-such-file.csv")));
    EXPECT_FALSE(CSVHelper::ReadWorkbookFromCSVData(nullptr));
}

TEST_F(CSVReadTest, FormulasAreEnteredAndComputed) {
    if (!TypedTextIsParsed()) GTEST_SKIP() << "typed text is not parsed into values and formulas yet";
    Ref<Workbook> book = CSVHelper::ReadWorkbookFromCSVFile(CSVFixture("python-formulas.csv"));
    ASSERT_TRUE(book);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    // The values LibreOffice computes for the same file.
    EXPECT_EQ(DisplayTexts(sheet), (Table{{u"2", u"3", u"6"}, {u"12", u"5", u"3"}}));
    EXPECT_EQ(sheet->GetCell(2, 0)->GetCellType(), Cell::CellTypeFormula);
    EXPECT_EQ(Text(sheet->GetEditString(1, 1)), u"=SUM(A1:B1)");
}

TEST_F(CSVReadTest, WhatIsWrittenReadsBack) {
    Ref<Workbook> book = CSVHelper::ReadWorkbookFromCSVFile(CSVFixture("python-minimal.csv"));
    ASSERT_TRUE(book);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    tsr::testing::UTF8OutputStream written;
    ASSERT_TRUE(sheet->WriteToCSVStream(&written, nullptr));
    Ref<Workbook> again = ReadBytes(written.m_bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(DisplayTexts(again->FindWorksheetByIndex(0)), DisplayTexts(sheet));
}

// Alike cells of an import share one format to save memory; an edit of one of them must still
// reach that cell alone.
TEST_F(CSVReadTest, EditingOneImportedCellsFormatLeavesTheOthersAlone) {
    if (!TypedTextIsParsed()) GTEST_SKIP() << "typed text is not parsed into values and formulas yet";
    Ref<Workbook> book = ReadBytes("1,2\n3,4\n5,6\n");
    ASSERT_TRUE(book);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    ASSERT_TRUE(sheet->GetCell(0, 0)->GetFormat());
    EXPECT_EQ(sheet->GetCell(0, 0)->GetFormat(), sheet->GetCell(1, 2)->GetFormat());

    sheet->SetCellBold(0, 0, true);
    sheet->SetCellValue(1, 0, String::literal(u"50%"), nullptr);
    sheet->SetCellDisplayType(0, 1, CellFormat::DisplayTypeCurrency);

    EXPECT_TRUE(sheet->GetCellBold(0, 0));
    // Typed as a percentage, shown with the two decimal places a format starts with.
    EXPECT_EQ(Text(sheet->GetCellValue(1, 0)), u"50.00%");
    EXPECT_EQ(sheet->GetCell(0, 1)->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeCurrency);
    struct Untouched {
        uint32_t column, row;
        std::u16string text;
    };
    for (const Untouched& cell : {Untouched{1, 1, u"4"}, Untouched{0, 2, u"5"}, Untouched{1, 2, u"6"}}) {
        SCOPED_TRACE(::testing::Message() << "column " << cell.column << " row " << cell.row);
        EXPECT_FALSE(sheet->GetCellBold(cell.column, cell.row));
        EXPECT_EQ(sheet->GetCell(cell.column, cell.row)->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeGeneral);
        EXPECT_EQ(Text(sheet->GetCellValue(cell.column, cell.row)), cell.text);
    }
}

TEST_F(CSVReadTest, BytesAreUTF8ElseWindows1252) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"UTF-8", "caf\xC3\xA9", u"caf\u00e9"},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "a,\xE2\x82\xAC",
         u"a,\u20ac"},
        {"Windows-1252", "caf\xE9 \x80 \x93q\x94", u"caf\u00e9 \u20ac \u201cq\u201d"},
        {"unassigned Windows-1252 bytes kept", "\x81\x8D", u"\u0081\u008D"},
        {"UTF-16 little-endian",
         std::string("\xFF\xFE"
                     "a\0,\0\xAC\x20",
                     8),
         u"a,\u20ac"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0a\0,", 6), u"a,"},
        {"a cut UTF-8 sequence", "ok\xE2\x82", u"ok\u00e2\u201a"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<String> text =
            CSVHelper::DecodeCSVBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), uint32_t(c.bytes.size()));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->u16(), c.text);
    }
}

TEST_F(CSVReadTest, HostileInputStaysInsideTheSheet) {
    // More fields than the sheet has columns: a file is refused, naming the row, rather than read
    // with the rest of the row dropped; the bare import still skips what lies past the sheet.
    std::string wide(Worksheet::GetMaxCols() + 10, ',');
    wide += "end\r\nnext";
    Ref<MutableString> problem = MutableString::create();
    EXPECT_FALSE(CSVHelper::ReadWorkbookFromCSVBytes(reinterpret_cast<const uint8_t*>(wide.data()),
                                                     uint32_t(wide.size()), problem));
    EXPECT_EQ(problem->toUTF8(), "row 1 has more than 16,384 fields, the columns a sheet holds");
    Ref<Worksheet> sheet = CSVHelper::ImportCSV(String::fromUTF8(wide), u',');
    EXPECT_EQ(sheet->GetColCount(), Worksheet::GetMaxCols());
    EXPECT_EQ(Text(sheet->GetCellValue(0, 1)), u"next");

    // Rows past the last: refused before any cell is made. Empty lines make no cells, so a field
    // on the first row past the sheet is found without filling a million rows first.
    std::string tall(Worksheet::GetMaxRows(), '\n');
    tall += "late";
    problem = MutableString::create();
    EXPECT_FALSE(CSVHelper::ReadWorkbookFromCSVBytes(reinterpret_cast<const uint8_t*>(tall.data()),
                                                     uint32_t(tall.size()), problem));
    EXPECT_EQ(problem->toUTF8(), "row 1,048,577 is past the last row a sheet holds (1,048,576)");
    // The last row itself still holds a field.
    Ref<Workbook> book = ReadBytes(std::string(Worksheet::GetMaxRows() - 1, '\n') + "last");
    ASSERT_TRUE(book);
    EXPECT_EQ(Text(book->FindWorksheetByIndex(0)->GetCellValue(0, Worksheet::GetMaxRows() - 1)), u"last");

    // Bytes of every value, quotes left open and NULs: a sheet, never a crash.
    std::string noise;
    for (int i = 0; i < 4096; ++i) noise.push_back(char((i * 131 + 7) % 256));
    noise += "\"unclosed,\0x";
    EXPECT_TRUE(ReadBytes(noise));
}

TEST_F(CSVReadTest, LengthCacheKeysOnNameIgnoringCaseAndEncoding) {
    // The cache lives as long as the process: a name of this run's own keeps the test
    // independent of whatever ran before it in the same process.
    static int run = 0;
    const std::string stem = "/tmp/Cache-Test-" + std::to_string(++run);
    Ref<String> file = String::fromUTF8(stem + ".csv");
    EXPECT_EQ(CSVHelper::FindCachedCSVLength(file, true), 0xFFFFFFFFu);
    uint32_t length = 7;
    EXPECT_FALSE(CSVHelper::CSVLengthCached(file, true, &length));
    EXPECT_EQ(length, 7u);

    CSVHelper::CacheCSVLength(file, true, 100);
    CSVHelper::CacheCSVLength(String::fromUTF8("/tmp/cache-test-" + std::to_string(run) + ".CSV"), true,
                              120);  // same key
    CSVHelper::CacheCSVLength(file, false, 50);
    EXPECT_TRUE(CSVHelper::CSVLengthCached(file, true, &length));
    EXPECT_EQ(length, 120u);
    EXPECT_TRUE(CSVHelper::CSVLengthCached(file, false, &length));
    EXPECT_EQ(length, 50u);
    EXPECT_TRUE(CSVHelper::CSVLengthCached(file, false, nullptr));
    EXPECT_NE(CSVHelper::FindCachedCSVLength(file, true), CSVHelper::FindCachedCSVLength(file, false));
}

}  // namespace
