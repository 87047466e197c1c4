// Worksheet parts read into model worksheets: values by type, formulas in file syntax, shared
// formulas, rows, columns, merges, panes, styles by index, the 1904 date system and defined names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <limits>

#include "engine/formats/xlsx/XLSXReaderWriter_ReadCells.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "tests/engine/formats/xlsx/XLSXReadTestSupport.h"

namespace tsr {
namespace {

// Shared strings are picked by zero-based position, so index 3 is "three" and the last valid index
// is 5. Index 4 loses one layer of XML escaping and becomes a&amp;b, not a&b. In index 5, _x005F_
// decodes to an underscore, and the _x0041_ this leaves behind must not be decoded again. New
// entries belong at the end, or the indexes used in the cases below shift.
const char* const kFourSharedStrings =
    "<si><t>zero</t></si><si><t>one</t></si><si><t>two</t></si><si><t>three</t></si>"
    "<si><t>a&amp;amp;b</t></si><si><t>_x0041_ and _x005F_x0041_</t></si>";

// One c element and what the model must hold at A1 after the read. Text and type are both given
// because text alone cannot tell a number 1.5 from a string "1.5", nor an absent cell from one
// that shows nothing.
struct CellValueCase {
    const char* what;
    const char* cell;  // a c element at A1
    // For a formula this is the computed result, not the file's cached one: 1+2 with a cached 9
    // must show 3.
    const char* shown;  // the display text of A1
    int32_t cellType;  // the model's cell type, or -2 for no cell
};

// clang-format off
const CellValueCase kCellValueCases[] = {
    {"number without t", "<c r=\"A1\"><v>1.5</v></c>", "1.5", CellBase::CellTypeNumber},
    {"number with t n", "<c r=\"A1\" t=\"n\"><v>1.5</v></c>", "1.5", CellBase::CellTypeNumber},
    {"exponent", "<c r=\"A1\"><v>2.5E-3</v></c>", "0.0025", CellBase::CellTypeNumber},
    {"fourth shared string", "<c r=\"A1\" t=\"s\"><v>3</v></c>", "three", CellBase::CellTypeText},
    {"shared string decoded once", "<c r=\"A1\" t=\"s\"><v>4</v></c>", "a&amp;b", CellBase::CellTypeText},
    {"shared string escapes", "<c r=\"A1\" t=\"s\"><v>5</v></c>", "A and _x0041_", CellBase::CellTypeText},
    {"shared string past the table", "<c r=\"A1\" t=\"s\"><v>60</v></c>", "", -2},
    {"boolean 1", "<c r=\"A1\" t=\"b\"><v>1</v></c>", "TRUE", CellBase::CellTypeLogical},
    {"boolean 0", "<c r=\"A1\" t=\"b\"><v>0</v></c>", "FALSE", CellBase::CellTypeLogical},
    {"error", "<c r=\"A1\" t=\"e\"><v>#DIV/0!</v></c>", "#DIV/0!", CellBase::CellTypeError},
    {"formula with a cached string", "<c r=\"A1\" t=\"str\"><f>1+2</f><v>9</v></c>", "3", CellBase::CellTypeFormula},
    {"string result without formula", "<c r=\"A1\" t=\"str\"><v>1.5</v></c>", "1.5", CellBase::CellTypeText},
    {"inline string with leading blanks", "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  lead</t></is></c>",
     "  lead", CellBase::CellTypeText},
    {"inline non-Latin", "<c r=\"A1\" t=\"inlineStr\"><is><t>\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xE6\xBC\xA2</t></is></c>",
     "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xE6\xBC\xA2", CellBase::CellTypeText},
    {"inline escape of a control character", "<c r=\"A1\" t=\"inlineStr\"><is><t>a_x0009_b</t></is></c>", "a\tb",
     CellBase::CellTypeText},
    {"function under _xlfn.", "<c r=\"A1\"><f>_xlfn.IFERROR(1/0,7)</f></c>", "7", CellBase::CellTypeFormula},
    {"no value", "<c r=\"A1\"/>", "", -2},
    {"number that is no number", "<c r=\"A1\"><v>12abc</v></c>", "", -2},
    {"cell without r", "<c><v>5</v></c>", "5", CellBase::CellTypeNumber},
    {"reference off the sheet", "<c r=\"XFE1\"><v>5</v></c>", "", -2},
    // Attributes are read as they lie unless they hold a reference, which is decoded first.
    {"reference and type as character references", "<c r=\"&#65;1\" t=\"&#115;\"><v>3</v></c>", "three",
     CellBase::CellTypeText},
    {"type string result decoded", "<c r=\"A1\" t=\"st&#114;\"><v>1.5</v></c>", "1.5", CellBase::CellTypeText},
};
// clang-format on

TEST(XLSXReadCells, ValuesByType) {
    // A new package and workbook per case, so no cell or shared string carries over from the case
    // before. The case's name is streamed into the checks because they share the same lines.
    for (const CellValueCase& c : kCellValueCases) {
        testing::XLSXReadPackage parts;
        // The element is set into row 1 as it stands. The case without an r attribute therefore
        // lands in A1 too, as the first cell of the first row.
        parts.sheets = {std::string("<sheetData><row r=\"1\">") + c.cell + "</row></sheetData>"};
        parts.sharedStrings = kFourSharedStrings;
        testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
        ASSERT_NE(read.Sheet(0), nullptr) << c.what;
        // This runs before the cell is known to exist: for the -2 cases the sheet must still give
        // a text object, an empty one, for a place without a cell.
        EXPECT_EQ(read.Sheet(0)->GetCellValue(0, 0)->toUTF8(), c.shown) << c.what;
        Ref<Cell> cell = read.Sheet(0)->GetCell(0, 0);
        EXPECT_EQ(cell ? cell->GetCellType() : -2, c.cellType) << c.what;
    }
}

// A number cell holds the double nearest its decimal, whichever way the text is read: short
// decimals by their digits, longer ones, exponents and the rest by the general parse.
TEST(XLSXReadCells, NumbersAreTheDoublesNearestTheirDecimals) {
    // The texts sit around the limits of exact reading. Integers of 15 and 16 digits stand side by
    // side, and 9007199254740993 is 2^53+1, which no double holds, so it must round to the even
    // neighbour ending in 992. Signs, leading zeros, a bare point at either end, an exponent and
    // surrounding blanks are there for the parse itself.
    const char* const kTexts[] = {"0",          "-0",    "1.37",  "0.1",    "0.3",   "-2.74",  "123456789012345",
                                  "999999999999999",    "1234567890123456",    "9007199254740993",    "0.000000000000001",
                                  "0.1000000000000000055511151231257827", "4.35",  "007",   "1.",    ".5",
                                  "1e3",        "-7487.5", " 12 ",  "+3.25"};
    // All texts go into one row of a single sheet, which exercises the reader with many numbers in
    // sequence.
    std::string row;
    // The column is a single letter counted up from A, so the 20 texts fill A1 to T1. More than 26
    // texts would need two-letter references.
    for (size_t i = 0; i < std::size(kTexts); ++i)
        row += "<c r=\"" + std::string(1, char('A' + i)) + "1\"><v>" + kTexts[i] + "</v></c>";
    testing::XLSXReadPackage parts;
    parts.sheets = {"<sheetData><row r=\"1\">" + row + "</row></sheetData>"};
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    ASSERT_NE(read.Sheet(0), nullptr);
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        Ref<Cell> cell = read.Sheet(0)->GetCell(uint32_t(i), 0);
        ASSERT_NE(cell, nullptr) << kTexts[i];
        ASSERT_EQ(cell->GetCellType(), CellBase::CellTypeNumber) << kTexts[i];
        // strtod serves as the reference. It skips leading blanks and stops at the trailing one,
        // so " 12 " gives 12 here as it must in the cell.
        const double expected = std::strtod(kTexts[i], nullptr);
        const double held = cell->GetNumber_();
        // The bytes are compared instead of the values, because -0 == 0 is true and would hide a
        // lost sign. It also rules out a result that is off by the last bit.
        EXPECT_EQ(std::memcmp(&expected, &held, sizeof expected), 0) << kTexts[i] << ": " << held << " for " << expected;
    }
}

// A row or cell without its optional r takes the next row, the next column, as files written
// without them mean; a cell's own reference places it, not its row; the dimension is a hint only,
// so cells outside it are read.
TEST(XLSXReadCells, RowsAndCellsWithoutTheirReferenceFollowThePreviousOnes) {
    // Places after the read, by value: 1 and 2 in A1 and B1, 3 in B5, 4 in C3, 5 in D4, 6 in E4
    // and 7 in XFD1048576. The values 8 and 9 have no place on the sheet and are dropped.
    testing::XLSXReadPackage parts;
    parts.sheets = {
        "<dimension ref=\"A1:A1\"/><sheetData><row><c><v>1</v></c><c><v>2</v></c></row>"
        "<row r=\"3\"><c r=\"B5\"><v>3</v></c><c><v>4</v></c></row><row><c r=\"D4\"><v>5</v></c><c><v>6</v></c></row>"
        "<row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c><c><v>8</v></c></row><row><c><v>9</v></c></row>"
        "</sheetData>"};
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    Worksheet* sheet = read.Sheet(0);
    ASSERT_NE(sheet, nullptr);
    // Column comes first and both indexes count from zero in the sheet's calls, while the file
    // writes them as a letter and a number from one.
    EXPECT_EQ(sheet->GetCellValue(0, 0)->toUTF8(), "1");
    EXPECT_EQ(sheet->GetCellValue(1, 0)->toUTF8(), "2");
    // B5 lies inside the row element numbered 3. Its own reference wins, so the value is in row
    // index 4.
    EXPECT_EQ(sheet->GetCellValue(1, 4)->toUTF8(), "3");
    // The cell after B5 in the row numbered 3, then the row after 3.
    EXPECT_EQ(sheet->GetCellValue(2, 2)->toUTF8(), "4");
    // D4 agrees with the running count: the row without r follows the one numbered 3, although a
    // cell of that row was placed in row 5.
    EXPECT_EQ(sheet->GetCellValue(3, 3)->toUTF8(), "5");
    EXPECT_EQ(sheet->GetCellValue(4, 3)->toUTF8(), "6");
    EXPECT_EQ(sheet->GetCellValue(16383, 1048575)->toUTF8(), "7");
    // Nothing lies past the last column or row: those cells are passed over, not wrapped round.
    EXPECT_EQ(sheet->GetCell(0, 1048575), nullptr);
    // The row after 1048576 must not make the sheet grow, nor may the cell after XFD widen it past
    // 16384 columns.
    EXPECT_EQ(sheet->GetRowCount(), 1048576u);
    EXPECT_EQ(sheet->GetColCount(), 16384u);
}

// Numbers and formulas are file text: they read the same whatever separators the engine uses.
TEST(XLSXReadCells, FileSyntaxWhateverTheEngineSeparators) {
    // The separators are static state shared by the whole engine, so the values found at the start
    // are kept and put back at the end for the tests that follow.
    const char16_t decimal = RirizoReruzu::get_cDecimalSeparator();
    const char16_t thousand = RirizoReruzu::get_cThousandSeparator();
    const char16_t list = RirizoReruzu::get_cListSeparator();
    // These settings collide with the file's syntax on purpose. Read with them, the point in 1.25
    // would be a thousand separator, and the commas in SUM(A1,B1,0.25) would be decimal signs
    // instead of argument separators.
    RirizoReruzu::set_cDecimalSeparator(u',');
    RirizoReruzu::set_cThousandSeparator(u'.');
    RirizoReruzu::set_cListSeparator(u';');
    // In these tests a change of separators is followed by a Reset of the grammar helper, both
    // here and when the old values return. Keep the two together when editing.
    BNFHelper::Reset();
    testing::XLSXReadPackage parts;
    parts.sheets = {
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>1.25</v></c><c r=\"B1\" t=\"n\"><v>1000.5</v></c>"
        "<c r=\"C1\"><f>SUM(A1,B1,0.25)</f></c><c r=\"D1\"><f>IF(A1&gt;1,\"a,b\",\"c\")</f></c>"
        "</row></sheetData>"};
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    Worksheet* sheet = read.Sheet(0);
    ASSERT_NE(sheet, nullptr);
    // The engine's own separators are back after the read.
    EXPECT_EQ(RirizoReruzu::get_cListSeparator(), u';');
    EXPECT_EQ(RirizoReruzu::get_cDecimalSeparator(), u',');
    ASSERT_NE(sheet->GetCell(0, 0), nullptr);
    // Compared as numbers and not as shown text, so the result does not depend on how the engine's
    // decimal comma would display them.
    EXPECT_DOUBLE_EQ(sheet->GetCell(0, 0)->GetNumber_(), 1.25);
    EXPECT_DOUBLE_EQ(sheet->GetCell(1, 0)->GetNumber_(), 1000.5);
    ASSERT_NE(sheet->GetCell(2, 0), nullptr);
    EXPECT_EQ(sheet->GetCell(2, 0)->GetCellType(), CellBase::CellTypeFormula);
    // 1.25 + 1000.5 + 0.25 is 1002. The sum is a whole number below any grouping written in the
    // expectation, so its text carries no decimal sign that the changed separators could alter.
    EXPECT_EQ(sheet->GetCellValue(2, 0)->toUTF8(), "1002");
    // The comma inside the quotes is text and must come through unchanged, whatever the comma
    // means outside them.
    EXPECT_EQ(sheet->GetCellValue(3, 0)->toUTF8(), "a,b");
    RirizoReruzu::set_cDecimalSeparator(decimal);
    RirizoReruzu::set_cThousandSeparator(thousand);
    RirizoReruzu::set_cListSeparator(list);
    BNFHelper::Reset();
}

// Column D holds a shared formula whose master carries the text and whose dependents carry just
// the index si. The expected texts show how the master moves: A1*2 in D1 becomes =A2*2 one row
// down and =A3*2 two rows down, while $A$1 stays fixed.
struct SharedFormulaCase {
    const char* what;
    const char* cells;  // the c elements of column D, rows 1 to 3
    // An empty text stands for a place with no cell in the file, as D2 in the second case. A lone
    // "=" is a formula cell without content, which is what a dependent gets when it comes before
    // its master.
    const char* d2;  // the edit text of D2 and D3
    const char* d3;
};

// clang-format off
const SharedFormulaCase kSharedFormulaCases[] = {
    {"relative", "<row r=\"1\"><c r=\"D1\"><f t=\"shared\" ref=\"D1:D3\" si=\"0\">A1*2</f></c></row>"
                 "<row r=\"2\"><c r=\"D2\"><f t=\"shared\" si=\"0\"/></c></row>"
                 "<row r=\"3\"><c r=\"D3\"><f t=\"shared\" si=\"0\"/></c></row>", "=A2*2", "=A3*2"},
    {"fixed part stays", "<row r=\"1\"><c r=\"D1\"><f t=\"shared\" ref=\"D1:D3\" si=\"0\">$A$1+C1</f></c></row>"
                         "<row r=\"3\"><c r=\"D3\"><f t=\"shared\" si=\"0\"/></c></row>", "", "=$A$1+C3"},
    {"dependent before its master", "<row r=\"2\"><c r=\"D2\"><f t=\"shared\" si=\"0\"/></c></row>"
                                    "<row r=\"3\"><c r=\"D3\"><f t=\"shared\" ref=\"D3\" si=\"0\">A3+1</f></c></row>",
     "=", "=A3+1"},
};
// clang-format on

TEST(XLSXReadCells, SharedFormulas) {
    for (const SharedFormulaCase& c : kSharedFormulaCases) {
        testing::XLSXReadPackage parts;
        parts.sheets = {std::string("<sheetData>") + c.cells + "</sheetData>"};
        testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
        Worksheet* sheet = read.Sheet(0);
        ASSERT_NE(sheet, nullptr) << c.what;
        // Column 3 is D, and rows 1 and 2 are the sheet's second and third. D1 is not checked,
        // since its formula stands in the file as written.
        EXPECT_EQ(sheet->GetEditString(3, 1)->toUTF8(), c.d2) << c.what;
        EXPECT_EQ(sheet->GetEditString(3, 2)->toUTF8(), c.d3) << c.what;
    }
}

// A plain formula waits as its text until its tree is asked for; one whose parse depends on more
// than its text (another sheet, an array's range) is parsed for good. Either way it computes, shows
// its formula, follows an edit that moves its references, and parses the file's syntax again
// after the editor's separators changed.
TEST(XLSXReadCells, FormulasWaitingAsTheirTextBehaveAsParsedOnes) {
    // The cached results equal the computed ones: with A1 = 1.5 and B1 = 4, C1 is ROUND(6,1) + 5.5
    // + 0.5 = 12, D1 is 2 + 1 = 3, E1 is 5.5 and F1 is 1.5 + 4 + 0.5 = 6.
    testing::XLSXReadPackage parts;
    parts.sheets = {
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\"><v>4</v></c>"
        "<c r=\"C1\"><f>ROUND(A1*B1,1)+SUM(A1:B1)+0.5</f><v>12</v></c>"
        "<c r=\"D1\"><f>Two!A1+1</f><v>3</v></c>"
        "<c r=\"E1\"><f t=\"array\" ref=\"E1\">A1+B1</f><v>5.5</v></c>"
        "<c r=\"F1\"><f>SUM(A1,B1,0.5)</f><v>6</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c></row></sheetData>"};
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    Worksheet* sheet = read.Sheet(0);
    ASSERT_NE(sheet, nullptr);
    // First asked for where the editor separates arguments with ";" and decimals with ",": the
    // waiting text is still read as the file wrote it.
    const char16_t decimal = RirizoReruzu::get_cDecimalSeparator();
    const char16_t thousand = RirizoReruzu::get_cThousandSeparator();
    const char16_t list = RirizoReruzu::get_cListSeparator();
    // The switch comes after the read this time, so the file's text is still unparsed when the
    // separators change. Switching before the read would test the reader and not the waiting
    // formula.
    RirizoReruzu::set_cDecimalSeparator(u',');
    RirizoReruzu::set_cThousandSeparator(u'.');
    RirizoReruzu::set_cListSeparator(u';');
    BNFHelper::Reset();
    ASSERT_NE(sheet->GetCell(5, 0), nullptr);
    // Asked before the value, because fetching the value may call for the tree and so end the
    // waiting.
    EXPECT_TRUE(sheet->GetCell(5, 0)->HasPendingFormula_());
    EXPECT_EQ(sheet->GetCellValue(5, 0)->toUTF8(), "6");
    RirizoReruzu::set_cDecimalSeparator(decimal);
    RirizoReruzu::set_cThousandSeparator(thousand);
    RirizoReruzu::set_cListSeparator(list);
    // From here on the original separators apply again, which the expected edit text with its
    // commas and decimal point relies on.
    BNFHelper::Reset();

    // One formula cell of row 1: its column, whether it must still be held as text after the read,
    // and its shown result.
    struct Expected {
        uint32_t column;
        bool waits;
        const char* value;
    };
    // C1 refers to its own sheet alone and waits. D1 names sheet Two and E1 is an array formula,
    // so both must already be parsed.
    for (const Expected& e : {Expected{2, true, "12"}, Expected{3, false, "3"}, Expected{4, false, "5.5"}}) {
        Ref<Cell> cell = sheet->GetCell(e.column, 0);
        ASSERT_NE(cell, nullptr) << e.column;
        EXPECT_EQ(cell->GetCellType(), CellBase::CellTypeFormula) << e.column;
        // The waiting state is checked ahead of the value for the same reason as with F1 above.
        EXPECT_EQ(cell->HasPendingFormula_(), e.waits) << e.column;
        EXPECT_EQ(sheet->GetCellValue(e.column, 0)->toUTF8(), e.value) << e.column;
    }
    // The leading equals sign belongs to the edit text; the file stores the formula without it.
    EXPECT_EQ(sheet->GetEditString(2, 0)->toUTF8(), "=ROUND(A1*B1,1)+SUM(A1:B1)+0.5");

    // One row goes in above the first, so the formula and the cells it reads move down together.
    // C1 is then found at row index 1, A1 and B1 in its text become A2 and B2, and the result
    // stays 12.
    sheet->InsertRows(0, 1);
    EXPECT_EQ(sheet->GetEditString(2, 1)->toUTF8(), "=ROUND(A2*B2,1)+SUM(A2:B2)+0.5");
    EXPECT_EQ(sheet->GetCellValue(2, 1)->toUTF8(), "12");
}

// A row height or column width and the size expected for it. Heights are points times four thirds,
// so 15 gives 20; a width of 12 gives 120. Sizes that are negative, not finite or too large, and
// those without their custom flag, leave the default in place.
struct SizeCase {
    const char* what;
    const char* body;
    // Zero-based, while the file counts from one and includes both ends. A run from min 2 to max 4
    // covers indexes 1 to 3, so index 3 is its last column and index 0 lies just before it.
    uint32_t index;  // the row or column looked at
    bool column;
    // A run that reaches past the last column is refused whole and not cut short, which is why
    // index 1 of the run 2 to 99999 also expects the default.
    double expected;  // -1: the sheet's default
};

// clang-format off
const SizeCase kSizeCases[] = {
    {"custom height", "<sheetData><row r=\"3\" customHeight=\"1\" ht=\"15\"/></sheetData>", 2, false, 20.0},
    {"height without customHeight", "<sheetData><row r=\"3\" ht=\"15\"/></sheetData>", 2, false, -1},
    {"height not finite", "<sheetData><row r=\"3\" customHeight=\"1\" ht=\"1e400\"/></sheetData>", 2, false, -1},
    {"negative height", "<sheetData><row r=\"3\" customHeight=\"1\" ht=\"-3\"/></sheetData>", 2, false, -1},
    {"height past the limit", "<sheetData><row r=\"3\" customHeight=\"1\" ht=\"100000\"/></sheetData>", 2, false, -1},
    {"custom width", "<cols><col min=\"2\" max=\"4\" width=\"12\" customWidth=\"1\"/></cols>", 3, true, 120.0},
    {"width before the run", "<cols><col min=\"2\" max=\"4\" width=\"12\" customWidth=\"1\"/></cols>", 0, true, -1},
    {"width without customWidth", "<cols><col min=\"2\" max=\"4\" width=\"12\"/></cols>", 1, true, -1},
    {"width NaN", "<cols><col min=\"2\" max=\"4\" width=\"NaN\" customWidth=\"1\"/></cols>", 1, true, -1},
    {"run past the sheet", "<cols><col min=\"2\" max=\"99999\" width=\"12\" customWidth=\"1\"/></cols>", 1, true, -1},
};
// clang-format on

TEST(XLSXReadCells, RowHeightsAndColumnWidths) {
    for (const SizeCase& c : kSizeCases) {
        testing::XLSXReadPackage parts;
        parts.sheets = {c.body};
        testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
        Worksheet* sheet = read.Sheet(0);
        ASSERT_NE(sheet, nullptr) << c.what;
        const double size = c.column ? sheet->GetColWidth(c.index) : sheet->GetRowHeight(c.index);
        // The default is taken from the sheet just read, so these cases do not depend on its
        // actual number. A zero would count as an explicit size, since just negative values select
        // the default.
        const double expected =
            c.expected >= 0 ? c.expected : (c.column ? sheet->GetDefaultColWidth() : sheet->GetDefaultRowHeight());
        EXPECT_DOUBLE_EQ(size, expected) << c.what;
    }
}

// The same factor as for a row's own height, applied to the sheet's default: 15 points times 4/3
// is 20.
TEST(XLSXReadCells, DefaultRowHeightIsPointsTimesFourThirds) {
    testing::XLSXReadPackage parts;
    parts.sheets = {"<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>"};
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    ASSERT_NE(read.Sheet(0), nullptr);
    EXPECT_DOUBLE_EQ(read.Sheet(0)->GetDefaultRowHeight(), 20.0);
}

// Nine cells are filled before the merge A1:C3 is applied, so the eight covered ones have values
// to lose. The second mergeCell has an unreadable reference and must not disturb the first.
TEST(XLSXReadCells, MergeKeepsTheFirstCellsValue) {
    std::string cells;
    // Each cell holds its row number, so the values 2 and 3 would show that a covered cell below
    // the first row kept its content.
    for (int row = 1; row <= 3; ++row) {
        cells += "<row r=\"" + std::to_string(row) + "\">";
        for (char column : {'A', 'B', 'C'})
            cells +=
                std::string("<c r=\"") + column + std::to_string(row) + "\"><v>" + std::to_string(row) + "</v></c>";
        cells += "</row>";
    }
    testing::XLSXReadPackage parts;
    parts.sheets = {"<sheetData>" + cells +
                    "</sheetData><mergeCells count=\"2\"><mergeCell ref=\"A1:C3\"/>"
                    "<mergeCell ref=\"bogus\"/></mergeCells>"};
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    Worksheet* sheet = read.Sheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetCellValue(0, 0)->toUTF8(), "1");
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t column = 0; column < 3; ++column)
            if (row || column) {
                // Covered cells are checked through their shown text, which holds whether the
                // model keeps an empty cell there or none.
                EXPECT_EQ(sheet->GetCellValue(column, row)->toUTF8(), "") << column << "," << row;
            }
    Ref<Cell> anchor = sheet->GetCell(0, 0);
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(anchor->GetFormat(), nullptr);
    // The merge is stored in the anchor's format as the number of further columns and rows, not
    // the full extent: three by three gives 2 and 2.
    EXPECT_EQ(anchor->GetFormat()->GetMergeCols(), 2);
    EXPECT_EQ(anchor->GetFormat()->GetMergeRows(), 2);
}

// A pane element and the frozen counts it must give. A split counts only with the state "frozen".
// The two axes are judged apart: 99999 columns exceed the sheet and give 0, while the 2 rows
// beside them still apply.
struct PaneCase {
    const char* what;
    const char* pane;
    // Taken from ySplit, as columns is from xSplit. With the top left cell at C4, rows 1 to 3 and
    // columns A and B are frozen.
    uint32_t rows;
    uint32_t columns;
};

// clang-format off
const PaneCase kPaneCases[] = {
    {"frozen at C4", "<pane xSplit=\"2\" ySplit=\"3\" topLeftCell=\"C4\" state=\"frozen\"/>", 3, 2},
    {"rows only", "<pane ySplit=\"1\" state=\"frozen\"/>", 1, 0},
    {"split, not frozen", "<pane xSplit=\"2000\" ySplit=\"3000\"/>", 0, 0},
    {"split past the sheet", "<pane xSplit=\"99999\" ySplit=\"2\" state=\"frozen\"/>", 2, 0},
};
// clang-format on

TEST(XLSXReadCells, FrozenPanes) {
    for (const PaneCase& c : kPaneCases) {
        testing::XLSXReadPackage parts;
        parts.sheets = {std::string("<sheetViews><sheetView workbookViewId=\"0\">") + c.pane +
                        "</sheetView></sheetViews><sheetData/>"};
        testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
        ASSERT_NE(read.Sheet(0), nullptr) << c.what;
        EXPECT_EQ(read.Sheet(0)->GetFrozenRows(), c.rows) << c.what;
        EXPECT_EQ(read.Sheet(0)->GetFrozenCols(), c.columns) << c.what;
    }
}

// Three cell styles, chosen by position in cellXfs: 0 is plain, 1 shows a date as year-month-day,
// 2 is bold. The tests below use these numbers directly, and the bounds cases need 3 to be the
// first invalid index, so adding a fourth style changes what they test.
const char* const kReadCellsStyles =
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"14\"/><name val=\"Arial\"/></font></fonts>"
    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
    "<borders count=\"1\"><border/></borders>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" applyFont=\"1\"/></cellXfs>";

// Formulas of one shape down a column: the first is parsed, the later ones are its tree moved to
// their places without being parsed. Read both ways, every cell must come out the same: formula
// or not, waiting or not, its text, value, brackets and style; and it must follow an edit of a
// cell it reads. Among them the texts that look like a shape and are not one: a reference inside
// a string, a function whose name ends in digits, absolute parts, a lone reference (which shows
// its cell's format), a function nothing computes (which shows the cached result), a text the
// grammar refuses, and a defined name that looks like a cell; and a function name with the file's
// prefix, which is taken off before the shape is read.
struct FormulaShapeCase {
    const char* what;
    // At most two %d may appear, since the row is passed twice when the text is built. A formula
    // with one leaves the second argument unused, which is allowed.
    const char* formula;  // with %d for the row (1-based), repeated down rows 1 to 4 of column C
    const char* style;  // the s attribute, or empty
    // Set for the name that looks like a cell. TAX is a valid column (the 13570th), so TAX1, TAX3
    // and TAX4 are plain references, but TAX2 is the defined name for B1. Moving the tree of row 1
    // down to row 2 would wrongly give a cell there.
    const char* workbookExtra;
};

// clang-format off
const FormulaShapeCase kFormulaShapeCases[] = {
    {"product filled down", "A%d*B%d", "", ""},
    {"whole formula bracketed", "(A%d+B%d)", "", ""},
    {"reference in a string stays", "IF(A%d>2,\"B1\",\"x\")&B%d", "", ""},
    {"function named with digits", "LOG10(A%d)+B%d", "", ""},
    {"absolute parts", "$A$1+A$1+$A%d+B%d", "", ""},
    {"bold style", "A%d+B%d/4", "2", ""},
    {"date style", "A%d+B%d+45000", "1", ""},
    {"lone reference", "A%d", "1", ""},
    {"range and number", "SUM(A%d:B%d,0.5)", "", ""},
    {"file prefix taken off", "_xlfn.SUM(A%d,B%d)*2", "", ""},
    {"uncomputed function", "NOSUCHFUNCTION(A%d)+B%d", "", ""},
    {"refused by the grammar", "A%d+*B%d", "", ""},
    {"defined name like a cell", "TAX%d*2+B%d", "",
     "<definedNames><definedName name=\"TAX2\">One!$B$1</definedName></definedNames>"},
};
// clang-format on

TEST(XLSXReadCells, FormulasOfOneShapeReadAsWhenEachIsParsed) {
    // What one formula cell shows, copied out as plain values because the workbook it came from is
    // gone before the two ways are compared.
    struct Seen {
        int32_t type;
        bool waits;
        bool bracketed;
        bool bold;
        std::string edit;
        std::string value;
        std::string afterEdit;
    };
    for (const FormulaShapeCase& c : kFormulaShapeCases) {
        // Indexed by the flag itself: 0 holds the cells read with shapes off, 1 those read with
        // shapes on.
        std::vector<Seen> ways[2];
        for (const bool shapes : {false, true}) {
            testing::XLSXReadPackage parts;
            std::string rows;
            for (int r = 1; r <= 4; ++r) {
                char formula[160];
                // Rows 1 to 4 get the same formula with their own number, so "A%d*B%d" becomes
                // A1*B1, A2*B2 and so on, which is one shape for the reader to recognise.
                std::snprintf(formula, sizeof formula, c.formula, r, r);
                const std::string n = std::to_string(r);
                // A holds the row number and B ten times it, so results differ by row: A%d*B%d
                // gives 10, 40, 90 and 160. The cached 7 equals none of these and would stand out
                // if shown in their place.
                rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\"><v>" +
                        std::to_string(r * 10) + "</v></c><c r=\"C" + n + "\"" +
                        (*c.style ? std::string(" s=\"") + c.style + "\"" : "") + "><f>" + formula +
                        "</f><v>7</v></c></row>";
            }
            parts.sheets = {"<sheetData>" + rows + "</sheetData>"};
            parts.styles = testing::XLSXStylesXML(kReadCellsStyles);
            parts.workbookExtra = c.workbookExtra;
            // The switch is static, so it is turned back on straight after the read and before the
            // first assertion that could leave the test.
            XLSXReaderWriter::SetFormulaShapesForTesting(shapes);
            testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
            XLSXReaderWriter::SetFormulaShapesForTesting(true);
            Worksheet* sheet = read.Sheet(0);
            ASSERT_NE(sheet, nullptr) << c.what;
            std::vector<Seen>& seen = ways[shapes];
            // The cells are recorded before the edit further down, for all four rows, so the state
            // after the read is complete.
            for (uint32_t row = 0; row < 4; ++row) {
                Ref<Cell> cell = sheet->GetCell(2, row);
                ASSERT_NE(cell, nullptr) << c.what << " row " << row;
                CellFormat* format = cell->GetFormat();
                // The order inside the braces matters and is fixed by the language, left to right:
                // the waiting flag is taken before the edit text and the value are fetched, which
                // may parse the formula. The last field stays empty until after the edit.
                seen.push_back({cell->GetCellType(), cell->HasPendingFormula_(), cell->GetBracketed(),
                                format && format->GetBold(), sheet->GetEditString(2, row)->toUTF8(),
                                sheet->GetCellValue(2, row)->toUTF8(), ""});
            }
            // Both inputs of row 4 change, A4 to 100 and B4 to 0.5, so the product there goes from
            // 160 to 50. A moved tree that still pointed at another row would miss this.
            sheet->SetCellValue(0, 3, String::fromUTF8("100").get(), nullptr);
            sheet->SetCellValue(1, 3, String::fromUTF8("0.5").get(), nullptr);
            // The rows above are read again too, to show that an edit in row 4 affects them alike
            // in both ways.
            for (uint32_t row = 0; row < 4; ++row) seen[row].afterEdit = sheet->GetCellValue(2, row)->toUTF8();
        }
        // No results are written down as expected: the cells that were parsed one by one are the
        // measure. A fault common to both ways would not show here.
        for (uint32_t row = 0; row < 4; ++row) {
            const Seen& parsed = ways[0][row];
            const Seen& shaped = ways[1][row];
            EXPECT_EQ(shaped.type, parsed.type) << c.what << " row " << row;
            EXPECT_EQ(shaped.waits, parsed.waits) << c.what << " row " << row;
            EXPECT_EQ(shaped.bracketed, parsed.bracketed) << c.what << " row " << row;
            EXPECT_EQ(shaped.bold, parsed.bold) << c.what << " row " << row;
            EXPECT_EQ(shaped.edit, parsed.edit) << c.what << " row " << row;
            EXPECT_EQ(shaped.value, parsed.value) << c.what << " row " << row;
            EXPECT_EQ(shaped.afterEdit, parsed.afterEdit) << c.what << " row " << row;
        }
    }
}

// A style index as the file writes it and whether A1 must come out bold. With three styles the
// valid range is 0 to 2.
struct StyleIndexCase {
    const char* what;
    // The large indexes guard against narrowing: 4000000000 is negative as a signed 32-bit number,
    // and 99999999999 does not fit into 32 bits at all. The reference &#50; is the digit 2 and
    // must be decoded before it is read as a number.
    const char* cell;
    bool bold;
};

// clang-format off
const StyleIndexCase kStyleIndexCases[] = {
    {"bold style", "<c r=\"A1\" s=\"2\"><v>1</v></c>", true},
    {"style 0 applies", "<c r=\"A1\" s=\"0\"><v>1</v></c>", false},
    {"index at the count", "<c r=\"A1\" s=\"3\"><v>1</v></c>", false},
    {"index far past the count", "<c r=\"A1\" s=\"4000000000\"><v>1</v></c>", false},
    {"index past 32 bits", "<c r=\"A1\" s=\"99999999999\"><v>1</v></c>", false},
    {"style on a cell without value", "<c r=\"A1\" s=\"2\"/>", true},
    {"index written as a character reference", "<c r=\"A1\" s=\"&#50;\"><v>1</v></c>", true},
};
// clang-format on

TEST(XLSXReadCells, CellStyleIndexesAreBounded) {
    for (const StyleIndexCase& c : kStyleIndexCases) {
        testing::XLSXReadPackage parts;
        parts.sheets = {std::string("<sheetData><row r=\"1\">") + c.cell + "</row></sheetData>"};
        parts.styles = testing::XLSXStylesXML(kReadCellsStyles);
        testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
        ASSERT_NE(read.Sheet(0), nullptr) << c.what;
        Ref<Cell> cell = read.Sheet(0)->GetCell(0, 0);
        // A missing cell, a missing format and a format that is not bold all count as not bold, so
        // the false cases do not show which of them occurred.
        const bool bold = cell && cell->GetFormat() && cell->GetFormat()->GetBold();
        EXPECT_EQ(bold, c.bold) << c.what;
    }
}

// Cells of one style are read with one format between them; a later edit of one cell's format
// must leave the others of that style as they were read.
TEST(XLSXReadCells, CellsOfOneStyleKeepTheirFormatsApartOnEdit) {
    // Style 2 is shared by a number, a text and a formula, and style 1 by two dates in different
    // rows, so the sharing is tested across cell types and across rows.
    testing::XLSXReadPackage parts;
    parts.sheets = {
        "<sheetData><row r=\"1\"><c r=\"A1\" s=\"2\"><v>1</v></c><c r=\"B1\" s=\"2\" t=\"inlineStr\"><is><t>x</t></is>"
        "</c><c r=\"C1\" s=\"1\"><v>45351</v></c></row><row r=\"2\"><c r=\"A2\" s=\"2\"><f>A1+1</f></c>"
        "<c r=\"C2\" s=\"1\"><v>45352</v></c></row></sheetData>"};
    parts.styles = testing::XLSXStylesXML(kReadCellsStyles);
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    Worksheet* sheet = read.Sheet(0);
    ASSERT_NE(sheet, nullptr);
    // Looks the cell up anew at each call, so it sees the format the cell has after an edit and
    // not one held from before.
    auto bold = [&](uint32_t column, uint32_t row) {
        Ref<Cell> cell = sheet->GetCell(column, row);
        return cell && cell->GetFormat() && cell->GetFormat()->GetBold();
    };
    EXPECT_TRUE(bold(0, 0));
    EXPECT_TRUE(bold(1, 0));
    EXPECT_TRUE(bold(0, 1));
    EXPECT_FALSE(bold(2, 0));
    // Serial 45351 is the leap day of 2024 and 45352 the day after, which shows that both cells of
    // the date style have its format.
    EXPECT_EQ(sheet->GetCellValue(2, 0)->toUTF8(), "2024-02-29");
    EXPECT_EQ(sheet->GetCellValue(2, 1)->toUTF8(), "2024-03-01");

    // Turns bold off for A1. If the edit wrote into the format shared by the style, B1 and A2
    // would lose their bold as well.
    sheet->DoSetCellBold(0, 0, false, true);
    EXPECT_FALSE(bold(0, 0));
    EXPECT_TRUE(bold(1, 0));
    EXPECT_TRUE(bold(0, 1));
    // A2 reads A1, so this also shows that the formula still computes after the format edit: 1 + 1
    // is 2.
    EXPECT_EQ(sheet->GetCellValue(0, 1)->toUTF8(), "2");
}

// Row 2 names the bold style but lacks customFormat, so it must stay plain. Column 3 carries a
// style and column 4 has none; in the calls these are indexes 2 and 3.
TEST(XLSXReadCells, RowStyleNeedsCustomFormatAndColumnStyleNeedsStyle) {
    testing::XLSXReadPackage parts;
    parts.sheets = {
        "<cols><col min=\"3\" max=\"3\" style=\"2\"/><col min=\"4\" max=\"4\"/></cols>"
        "<sheetData><row r=\"1\" s=\"2\" customFormat=\"1\"/><row r=\"2\" s=\"2\"/></sheetData>"};
    parts.styles = testing::XLSXStylesXML(kReadCellsStyles);
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    Worksheet* sheet = read.Sheet(0);
    ASSERT_NE(sheet, nullptr);
    bool bold = false;
    ASSERT_TRUE(sheet->DoGetRowsFormat_(0, 1, CellFormat::AttrBold, &bold));
    EXPECT_TRUE(bold);
    // The flag is set to the opposite of the expected result before each call, so a call that
    // leaves it untouched fails the check after it.
    bold = true;
    sheet->DoGetRowsFormat_(1, 1, CellFormat::AttrBold, &bold);
    EXPECT_FALSE(bold);
    bold = false;
    ASSERT_TRUE(sheet->DoGetColsFormat_(2, 1, CellFormat::AttrBold, &bold));
    EXPECT_TRUE(bold);
    bold = true;
    sheet->DoGetColsFormat_(3, 1, CellFormat::AttrBold, &bold);
    EXPECT_FALSE(bold);
}

// A 1904 workbook keeps its system: the serials stay the file's, and name the days they name there.
TEST(XLSXReadCells, Date1904SerialsStayInTheFilesSystem) {
    // The same sheet is read under both systems, so the differences in the shown dates come from
    // the workbook's flag alone.
    for (const bool date1904 : {false, true}) {
        testing::XLSXReadPackage parts;
        parts.sheets = {
            "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\"><v>0</v></c>"
            "<c r=\"C1\" s=\"1\"><v>43831</v></c></row></sheetData>"};
        parts.styles = testing::XLSXStylesXML(kReadCellsStyles);
        if (date1904) parts.workbookExtra = "<workbookPr date1904=\"1\"/>";
        testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
        Worksheet* sheet = read.Sheet(0);
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->GetCell(0, 0), nullptr);
        EXPECT_EQ(sheet->Use1904DateSystem(), date1904);
        // The stored numbers must be equal in both runs. Shifting them by the 1462 days between
        // the systems would keep the dates right but change what formulas compute from them.
        EXPECT_DOUBLE_EQ(sheet->GetCell(0, 0)->GetNumber_(), 0.0) << date1904;
        EXPECT_DOUBLE_EQ(sheet->GetCell(2, 0)->GetNumber_(), 43831.0) << date1904;
        // The text of serial 0 is checked in the 1904 system alone, where it is that system's
        // first day.
        if (date1904) {
            EXPECT_EQ(sheet->GetCellValue(0, 0)->toUTF8(), "1904-01-01");
        }
        // The same 0 without a date style is shown as a number, so the date system must not affect
        // it.
        EXPECT_EQ(sheet->GetCellValue(1, 0)->toUTF8(), "0") << date1904;
        // Serial 43831 is 2020-01-01 when counted in the 1900 system. The 1904 system puts the
        // same serial 1462 days later, at 2024-01-02.
        EXPECT_EQ(sheet->GetCellValue(2, 0)->toUTF8(), date1904 ? "2024-01-02" : "2020-01-01") << date1904;
    }
}

// The name Local exists twice, once per sheet, with localSheetId counting sheets from zero. A
// formula must get the one belonging to its own sheet: A2 of One, which is 3, or A1 of Two, which
// is 4.
TEST(XLSXReadCells, CrossSheetFormulasAndDefinedNames) {
    testing::XLSXReadPackage parts;
    parts.sheets = {
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><f>Two!A1*10</f></c>"
        "<c r=\"C1\"><f>SUM(Total)+Local</f></c><c r=\"D1\"><f>\"Total\"&amp;Local</f></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>3</v></c></row></sheetData>",
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>4</v></c><c r=\"B1\"><f>Local*2</f></c></row></sheetData>"};
    // definedNames follow sheets in a file; the reader looks them up by name.
    parts.workbookExtra =
        "<definedNames><definedName name=\"Total\">One!$A$1:$A$2</definedName>"
        "<definedName name=\"Local\" localSheetId=\"0\">One!$A$2</definedName>"
        "<definedName name=\"Local\" localSheetId=\"1\">Two!$A$1</definedName>"
        "<definedName name=\"Relative\">One!A1</definedName></definedNames>";
    testing::XLSXReadResult read = testing::ReadXLSXIntoWorkbook(parts);
    Worksheet* one = read.Sheet(0);
    Worksheet* two = read.Sheet(1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->GetCellValue(1, 0)->toUTF8(), "40");
    // SUM(Total) is 2 + 3 and Local is 3 here, together 8. With the other sheet's Local the result
    // would be 9.
    EXPECT_EQ(one->GetCellValue(2, 0)->toUTF8(), "8");
    // A name inside a string is text.
    EXPECT_EQ(one->GetCellValue(3, 0)->toUTF8(), "Total3");
    // Local is 4 on this sheet, so the result is 8; the first sheet's Local would give 6.
    EXPECT_EQ(two->GetCellValue(1, 0)->toUTF8(), "8");
    ASSERT_NE(read.workbook->FindNamedValue(String::literal(u"Total").get()), nullptr);
    // A relative name is kept too, with its relative reference.
    NamedValue* relative = read.workbook->FindNamedValue(String::literal(u"Relative").get());
    ASSERT_NE(relative, nullptr);
    // The reference keeps its relative form, without dollar signs, and this text comes without the
    // sheet name.
    EXPECT_EQ(relative->GetValue()->GetEditString(false)->toUTF8(), "A1");
}

TEST(XLSXReadCells, EscapedTextDecoding) {
    // An escape is _x, four hex digits in either case and a closing underscore. Text that falls
    // short, by a letter such as G or by ending early, passes through unchanged. Decoding is a
    // single pass, so an underscore produced by _x005F_ does not start a new escape.
    struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"plain", u"plain"},           {u"_x0041_", u"A"},
        {u"_x005F_x0041_", u"_x0041_"}, {u"_x00e9_t_x00E9_", u"\u00e9t\u00e9"},
        {u"_x12G4_", u"_x12G4_"},       {u"_x004", u"_x004"},
    };
    for (const auto& c : cases) {
        // The decoder is called directly, without a package or XML around it, so a failure here
        // points to the decoding itself.
        Ref<String> decoded = XLSXReaderWriter::DecodeXLSXEscapedText(String::literal(c.in).get());
        EXPECT_EQ(std::u16string(decoded->view()), std::u16string(c.out));
    }
}

}  // namespace
}  // namespace tsr
