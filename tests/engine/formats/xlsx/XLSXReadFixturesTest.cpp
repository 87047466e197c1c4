// Packages written by LibreOffice and by openpyxl read into model workbooks and compared cell by
// cell with LibreOffice's own CSV of each sheet (tests/fixtures/xlsx/README.md says how they were
// made).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/formats/xlsx/XLSXReadTestSupport.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

Ref<XLSXDocument> readXLSXFixturePackage(const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath("xlsx/" + name));
    if (bytes.empty()) return nullptr;
    Ref<MutableData> data = MutableData::create(bytes);
    auto package = make<XLSXDocument>();
    if (!package->ReadFromData(data.get())) return nullptr;
    return package;
}

Ref<Workbook> readXLSXFixtureWorkbook(const std::string& name) {
    Ref<XLSXDocument> package = readXLSXFixturePackage(name);
    return package ? testing::ReadXLSXDocumentIntoWorkbook(package.get()) : nullptr;
}

// Numbers agree to 1e-12 relative, as the two programs may print the last digit differently.
bool sameXLSXFixtureText(const std::string& ours, const std::string& theirs) {
    if (ours == theirs) return true;
    char* endOurs = nullptr;
    char* endTheirs = nullptr;
    const double a = std::strtod(ours.c_str(), &endOurs);
    const double b = std::strtod(theirs.c_str(), &endTheirs);
    if (ours.empty() || theirs.empty() || *endOurs || *endTheirs) return false;
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

struct XLSXFixtureSheet {
    const char* package;
    const char* csv;  // LibreOffice's CSV of the sheet
    uint32_t sheet;
};

// clang-format off
const XLSXFixtureSheet kXLSXFixtureSheets[] = {
    {"lo.xlsx", "lo-Summary.csv", 0},
    {"lo.xlsx", "lo-R&D.csv", 1},
    {"lo.xlsx", "lo-Shared.csv", 2},
    {"openpyxl.xlsx", "openpyxl-Data.csv", 0},
    {"openpyxl.xlsx", "openpyxl-R&D.csv", 1},
    {"openpyxl.xlsx", "openpyxl-Shared.csv", 2},
    // Formulas whose results are dates, times and day counts, some under a stored number format:
    // the stored format wins (0.00 over DATE()+TIME() shows 43861.44, not a time).
    {"result-formats.xlsx", "result-formats-Results.csv", 0},
    // Array formulas that call functions of one value over ranges: each element computed.
    {"array-one-value.xlsx", "array-one-value-Arrays.csv", 0},
    // Functions packages name with "_xlfn.": those LibreOffice computes computed, those it lacks
    // (XLOOKUP, XMATCH, a name no program knows) showing the cached result, as LibreOffice shows it.
    {"future-functions.xlsx", "future-functions-Functions.csv", 0},
    // Dates written as ISO 8601 texts (t="d"): each the day and time it names, under its format,
    // in the 1900 and the 1904 date systems.
    {"iso-dates.xlsx", "iso-dates-Dates.csv", 0},
    {"iso-dates-1904.xlsx", "iso-dates-1904-Dates.csv", 0},
};
// clang-format on

// Where the display differs from LibreOffice's for a reason outside the reader, the cell's text
// is pinned here with the reason, so that a change either way shows.
struct XLSXFixtureKnownDifference {
    const char* csv;
    uint32_t row;
    uint32_t column;
    const char* ours;
    const char* why;
};

// clang-format off
const XLSXFixtureKnownDifference kXLSXFixtureKnownDifferences[] = {
    {"openpyxl-Data.csv", 1, 3, "2/29/24",
     "built-in format 14 stands for m/d/yy in the number format table; LibreOffice shows four-digit years"},
    // A result with no format of its own shows in the default forms of the cell grammar, where
    // LibreOffice shows the same value in its own (MM/DD/YY, HH:MM:SS, the first date's format).
    {"result-formats-Results.csv", 0, 0, "1/31/20, 10:30 AM",
     "a date plus a time is that moment, date and time, not the time alone"},
    {"result-formats-Results.csv", 1, 0, "11:30 AM", "two times of day add up to a time of day"},
    {"result-formats-Results.csv", 4, 0, "2/5/20", "a date plus days is a date in the default form"},
    {"result-formats-Results.csv", 7, 0, "3/6/40", "a sum of dates is a date in the default form"},
    {"iso-dates-Dates.csv", 2, 0, "1 Feb 2003 04:05:06.009",
     "the milliseconds the ISO text gives are kept; LibreOffice reads the text to the second"},
    {"iso-dates-1904-Dates.csv", 2, 0, "1 Feb 2003 04:05:06.009",
     "the milliseconds the ISO text gives are kept; LibreOffice reads the text to the second"},
    {"iso-dates-1904-Dates.csv", 4, 0, "##########",
     "a day before 1904 has a negative serial in the 1904 system, which a date format does not show"},
};
// clang-format on

const XLSXFixtureKnownDifference* findXLSXFixtureDifference(const char* csv, uint32_t row, uint32_t column) {
    for (const XLSXFixtureKnownDifference& d : kXLSXFixtureKnownDifferences)
        if (std::string(d.csv) == csv && d.row == row && d.column == column) return &d;
    return nullptr;
}

TEST(XLSXReadFixtures, EveryCellShowsLibreOfficesText) {
    for (const XLSXFixtureSheet& c : kXLSXFixtureSheets) {
        Ref<XLSXDocument> package = readXLSXFixturePackage(c.package);
        ASSERT_NE(package, nullptr) << c.package;
        Ref<Workbook> workbook = testing::ReadXLSXDocumentIntoWorkbook(package.get());
        ASSERT_NE(workbook, nullptr) << c.package;
        Worksheet* sheet = workbook->FindWorksheetByIndex(c.sheet);
        ASSERT_NE(sheet, nullptr) << c.csv;
        const testing::CSVTable theirs =
            testing::ParseCSVTable(testing::ReadFileText(testing::FixturePath(std::string("xlsx/") + c.csv)));
        ASSERT_FALSE(theirs.empty()) << c.csv;
        for (uint32_t row = 0; row < theirs.size(); ++row)
            for (uint32_t column = 0; column < theirs[row].size(); ++column) {
                const std::string ours = sheet->GetCellValue(column, row)->toUTF8();
                if (const XLSXFixtureKnownDifference* known = findXLSXFixtureDifference(c.csv, row, column)) {
                    EXPECT_EQ(ours, known->ours) << c.csv << ": " << known->why;
                    continue;
                }
                EXPECT_TRUE(sameXLSXFixtureText(ours, theirs[row][column]))
                    << c.csv << " row " << row + 1 << " column " << column + 1 << ": ours \"" << ours << "\", theirs \""
                    << theirs[row][column] << "\"";
            }
    }
}

// A save keeps each formula as the package wrote it, the "_xlfn." of every function newer than
// the format and of a name no program knows included, and each cached result a reader lacking
// the function shows (openpyxl reads the saved package).
TEST(XLSXReadFixtures, FunctionsOfLaterVersionsKeepTheirNamesThroughASave) {
    if (!testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    Ref<Workbook> workbook = readXLSXFixtureWorkbook("future-functions.xlsx");
    ASSERT_NE(workbook, nullptr);
    testing::TemporaryFolder folder;
    ASSERT_TRUE(XLSXReaderWriter::WorkbookToXLSXFile(workbook, folder.engine("saved.xlsx"), nullptr, nullptr));
    folder.write("read.py",
                 "import sys, openpyxl\n"
                 "for only in (False, True):\n"
                 "    sheet = openpyxl.load_workbook(sys.argv[1], data_only=only).active\n"
                 "    print('|'.join(str(sheet.cell(row=r, column=2).value) for r in range(1, 10)))\n");
    const testing::ToolRun run =
        testing::RunPythonChecker(folder.native("read.py") + " " + folder.native("saved.xlsx"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              "=_xlfn.BASE(A1,2)|=_xlfn.BASE(A2,16,4)|=_xlfn.DECIMAL(A3,16)|=_xlfn.XOR(A1>1,A2>1)|=1+_xlfn.XOR(1)|"
              "=_xlfn.XLOOKUP(255,A1:A2,A1:A2)|=_xlfn.XMATCH(255,A1:A2)|=_xlfn.NOSUCHFUNCTION(1)|"
              "=2*_xlfn.NOSUCHFUNCTION(1)\n"
              "101|00FF|255|False|2|255|2|7|14\n");
}

// The number formats of conditional formats follow the cells' values: a cell shows the format of
// the first rule, by priority, that holds for its value now, and its own where none does. The
// shown texts are those of LibreOffice's PDF of the package (TessaryWorkbookPrint's test).
TEST(XLSXReadFixtures, ConditionalNumberFormatsFollowTheValues) {
    Ref<Workbook> workbook = readXLSXFixtureWorkbook("conditional-formats.xlsx");
    ASSERT_NE(workbook, nullptr);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    ASSERT_NE(sheet, nullptr);
    struct Shown {
        uint32_t column, row;
        const char* text;
    };
    const auto expectShown = [&](std::initializer_list<Shown> cells) {
        for (const Shown& c : cells)
            EXPECT_EQ(sheet->GetCellValue(c.column, c.row)->toUTF8(), c.text) << c.column << "," << c.row;
    };
    expectShown({{0, 0, "10"},
                 {0, 1, "20.000"},
                 {0, 2, "30.00"},
                 {0, 3, "40.00"},
                 {1, 0, "10"},
                 {1, 1, "2000.0%"},
                 {2, 0, "yes"},
                 {3, 0, "30.00"}});
    // A value the rules meet otherwise shows otherwise, and so does the formula reading it.
    WorksheetError error;
    sheet->SetCellValue(0, 0, String::literal(u"20").get(), &error);
    sheet->SetCellValue(0, 1, String::literal(u"5").get(), &error);
    expectShown({{0, 0, "20.000"}, {0, 1, "5"}, {3, 0, "60.00"}});
}

// The sheet's CSV as the engine writes it, text for text equal to LibreOffice's CSV of it.
void expectXLSXSheetCSVIsLibreOffices(Worksheet* sheet, const std::string& csv) {
    testing::TemporaryFolder folder;
    ASSERT_TRUE(Workbook::WriteWorksheetToCSVFile(sheet, folder.engine("sheet.csv"), nullptr));
    const testing::CSVTable ours = testing::ParseCSVTable(folder.read("sheet.csv"));
    const testing::CSVTable theirs = testing::ParseCSVTable(testing::ReadFileText(testing::FixturePath("xlsx/" + csv)));
    ASSERT_EQ(ours.size(), theirs.size()) << csv;
    for (uint32_t row = 0; row < theirs.size(); ++row) {
        ASSERT_EQ(ours[row].size(), theirs[row].size()) << csv << " row " << row + 1;
        for (uint32_t column = 0; column < theirs[row].size(); ++column)
            EXPECT_EQ(ours[row][column], theirs[row][column]) << csv << " row " << row + 1 << " column " << column + 1;
    }
}

// A text under a format whose text section is empty (";;;") is left out of the sheet's text as
// LibreOffice shows it, while formulas still read it and the model keeps it for the writers.
TEST(XLSXReadFixtures, TextsUnderAnEmptyTextSectionAreNotShown) {
    Ref<Workbook> workbook = readXLSXFixtureWorkbook("hidden-text.xlsx");
    Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    ASSERT_NE(sheet, nullptr);
    expectXLSXSheetCSVIsLibreOffices(sheet, "hidden-text-Texts.csv");
    EXPECT_EQ(sheet->GetCell(0, 0)->GetTextValue()->toUTF8(), "hidden list entry");
}

// A text under a format with a text section ("@", "\"<\"@\">\"", the fourth of four) shows
// through it, as LibreOffice shows it, and keeps its value; a number under the same code takes
// its number section, and a text under a code without one shows as it is.
TEST(XLSXReadFixtures, TextsShowThroughTheTextSection) {
    Ref<Workbook> workbook = readXLSXFixtureWorkbook("text-sections.xlsx");
    Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    ASSERT_NE(sheet, nullptr);
    expectXLSXSheetCSVIsLibreOffices(sheet, "text-sections-Texts.csv");
    // The grid and the print show what GetCellValue gives.
    EXPECT_EQ(sheet->GetCellValue(0, 1)->toUTF8(), "<abc>");
    EXPECT_EQ(sheet->GetCellValue(0, 3)->toUTF8(), "[abc]");
    EXPECT_EQ(sheet->GetCellValue(2, 0)->toUTF8(), "<qr>");
    EXPECT_EQ(sheet->GetCellValue(0, 6)->toUTF8(), "7");
    EXPECT_EQ(sheet->GetCell(0, 1)->GetTextValue()->toUTF8(), "abc");
    EXPECT_EQ(sheet->GetEditString(0, 1)->toUTF8(), "abc");
    // Saves keep the text itself, which shows through the section again.
    testing::TemporaryFolder folder;
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(
        XLSReaderWriter::WorkbookToXLSFile(workbook.get(), folder.engine("copy.xls").get(), error.get(), nullptr));
    Ref<Data> package = XLSXReaderWriter::WorkbookToXLSXData(workbook.get(), error.get(), nullptr);
    ASSERT_TRUE(package);
    const Ref<Workbook> copies[] = {
        XLSReaderWriter::WorkbookFromXLSFile(folder.engine("copy.xls").get(), error.get(), nullptr),
        XLSXReaderWriter::WorkbookFromXLSXData(package.get(), error.get(), nullptr)};
    for (const Ref<Workbook>& copy : copies) {
        Worksheet* again = copy ? copy->FindWorksheetByIndex(0) : nullptr;
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetCell(0, 1)->GetTextValue()->toUTF8(), "abc");
        EXPECT_EQ(again->GetCellValue(0, 1)->toUTF8(), "<abc>");
    }
}

// Leading blanks of a text, and a text of blanks only, belong to the cell where the t element does
// not say xml:space="preserve" (inline, shared and in a rich text's run), as LibreOffice and
// openpyxl read them; the parse of the sheet passes over them, the reader puts them back.
TEST(XLSXReadFixtures, LeadingBlanksOfATextAreKeptWithoutXmlSpace) {
    Ref<Workbook> workbook = readXLSXFixtureWorkbook("leading-blanks.xlsx");
    Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    ASSERT_NE(sheet, nullptr);
    expectXLSXSheetCSVIsLibreOffices(sheet, "leading-blanks-Texts.csv");
    Cell* blank = sheet->GetCell(0, 1);
    ASSERT_NE(blank, nullptr);
    ASSERT_NE(blank->GetTextValue(), nullptr);
    EXPECT_EQ(blank->GetTextValue()->toUTF8(), " ");
}

struct XLSXFixtureLayout {
    const char* package;
    uint32_t sheet;
    std::vector<const char*> merges;  // anchors' ranges
    uint32_t frozenRows;
    uint32_t frozenColumns;
    std::vector<std::pair<uint32_t, double>> widths;  // zero-based column, file width
    std::vector<std::pair<uint32_t, double>> heights;  // zero-based row, file points
    std::vector<uint32_t> defaultHeightRows;  // rows whose ht, without customHeight, is the default
};

// The merges, panes, widths and heights openpyxl reads from the same packages (the JSON beside
// them); a split pane that is not frozen freezes nothing. A row's ht without customHeight is its
// height too (LibreOffice's first row, which it sized to its text, is 17.35 points tall there).
TEST(XLSXReadFixtures, MergesPanesWidthsAndHeights) {
    const XLSXFixtureLayout layouts[] = {
        {"lo.xlsx", 0, {"A5:C6", "E5:E7"}, 3, 2, {{0, 17.88}, {1, 7.66}, {3, 7.66}}, {{0, 17.35}, {1, 34.0}, {3, 8.5}}, {2}},
        {"lo.xlsx", 1, {}, 0, 0, {}, {{1, 34.0}}, {0}},
        {"openpyxl.xlsx", 0, {"A6:C7", "E6:E8"}, 1, 1, {{1, 14.0}, {3, 18.5}, {5, 18.5}}, {{2, 30.0}, {4, 6.75}}, {}},
        {"openpyxl.xlsx", 1, {}, 0, 0, {{0, 30.0}}, {{1, 22.5}}, {}},
    };
    for (const XLSXFixtureLayout& c : layouts) {
        Ref<XLSXDocument> package = readXLSXFixturePackage(c.package);
        ASSERT_NE(package, nullptr) << c.package;
        Ref<Workbook> workbook = testing::ReadXLSXDocumentIntoWorkbook(package.get());
        Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(c.sheet) : nullptr;
        ASSERT_NE(sheet, nullptr) << c.package << " " << c.sheet;
        const std::string where = std::string(c.package) + " sheet " + std::to_string(c.sheet);
        for (const char* merge : c.merges) {
            uint32_t row1 = 0, column1 = 0, row2 = 0, column2 = 0;
            const Ref<String> text = String::fromUTF8(merge);
            const std::u16string_view view = text->view();
            const size_t colon = view.find(u':');
            ASSERT_TRUE(XLSXHelper::CellPositionFromRef(view.substr(0, colon), &row1, &column1));
            ASSERT_TRUE(XLSXHelper::CellPositionFromRef(view.substr(colon + 1), &row2, &column2));
            Ref<Cell> anchor = sheet->GetCell(column1, row1);
            ASSERT_TRUE(anchor && anchor->GetFormat()) << where << " " << merge;
            EXPECT_EQ(anchor->GetFormat()->GetMergeCols(), int32_t(column2 - column1)) << where << " " << merge;
            EXPECT_EQ(anchor->GetFormat()->GetMergeRows(), int32_t(row2 - row1)) << where << " " << merge;
        }
        EXPECT_EQ(sheet->GetFrozenRows(), c.frozenRows) << where;
        EXPECT_EQ(sheet->GetFrozenCols(), c.frozenColumns) << where;
        for (const auto& [column, width] : c.widths)
            EXPECT_DOUBLE_EQ(sheet->GetColWidth(column), width * 10.0) << where << " column " << column;
        for (const auto& [row, height] : c.heights)
            EXPECT_DOUBLE_EQ(sheet->GetRowHeight(row), height * 4.0 / 3.0) << where << " row " << row;
        for (uint32_t row : c.defaultHeightRows)
            EXPECT_DOUBLE_EQ(sheet->GetRowHeight(row), sheet->GetDefaultRowHeight()) << where << " row " << row;
    }
}

// LibreOffice's first sheet: fonts, borders and alignment of its cell formats as written, and
// the number format codes kept for display.
TEST(XLSXReadFixtures, LibreOfficeCellFormats) {
    Ref<Workbook> workbook = readXLSXFixtureWorkbook("lo.xlsx");
    Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(workbook->GetDefaultFont(), nullptr);
    EXPECT_EQ(workbook->GetDefaultFont()->GetFontSize_(), 10);
    EXPECT_EQ(workbook->GetDefaultFont()->GetFontName()->toUTF8(), "Arial");
    Ref<Cell> a1 = sheet->GetCell(0, 0);
    ASSERT_TRUE(a1 && a1->GetFormat());
    EXPECT_TRUE(a1->GetFormat()->GetBold());
    EXPECT_EQ(a1->GetFormat()->GetFontSize_(), 14);
    EXPECT_EQ(a1->GetFormat()->GetTextColor_(), 0xC00000FFu);
    EXPECT_EQ(a1->GetFormat()->GetBottomBorderStyle(), 1);
    EXPECT_EQ(a1->GetFormat()->GetBottomBorderColor_(), 0x0000FFFFu);
    Ref<Cell> b1 = sheet->GetCell(1, 0);
    ASSERT_TRUE(b1 && b1->GetFormat());
    EXPECT_FALSE(b1->GetFormat()->GetBold());
    EXPECT_TRUE(b1->GetFormat()->GetItalic());
    EXPECT_NE(b1->GetFormat()->GetUnderlineStyle(), 0);
    EXPECT_EQ(b1->GetFormat()->GetRightBorderColor_(), 0xFF0000FFu);
}

}  // namespace
}  // namespace tsr
