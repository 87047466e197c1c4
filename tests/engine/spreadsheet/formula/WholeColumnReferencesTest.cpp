// Whole columns and rows (A:A, 3:3) as the functions that take ranges read them: the answers of a
// small sheet, and a cost that follows the cells the sheet stores, never the column's 1,048,576
// rows. The cost is counted in positions looked at, not in time.
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

class WholeColumnReferencesTest : public tsr::testing::SpreadsheetTest {
protected:
    // Column A holds 1 … rows, column B twice that; row 1 thus also holds 1 and 2.
    void Fill(uint32_t rows) {
        book = make<Workbook>();
        sheet = book->CreateEmptyWorksheet(u"Sheet1"_s);
        ASSERT_NE(sheet, nullptr);
        for (uint32_t row = 0; row < rows; ++row) {
            Set(0, row, std::to_string(row + 1));
            Set(1, row, std::to_string(2 * (row + 1)));
        }
    }
    void Set(uint32_t column, uint32_t row, const std::string& text) {
        WorksheetError error;
        sheet->SetCellValue(column, row, String::fromUTF8(text).get(), &error);
    }
    // The formula's shown value, entered in column D of row 1, and the positions its evaluation
    // looked at.
    std::string Shown(const std::string& formula, uint64_t* looked) {
        Set(3, 0, formula);
        book->ClearCache();
        const uint64_t before = CellRange::PositionsLookedAt();
        Ref<String> value = sheet->GetCellValue(3, 0);
        *looked = CellRange::PositionsLookedAt() - before;
        return value ? value->toUTF8() : "(null)";
    }

    Ref<Workbook> book;
    Worksheet* sheet = nullptr;
};

TEST_F(WholeColumnReferencesTest, AnswersOfASmallSheetCostItsCellsNotTheColumn) {
    struct Case {
        const char* formula;
        const char* ten;  // the answer over ten rows
    } cases[] = {
        {"=SUM(A:A)", "55"},
        {"=SUM($A:$B)", "165"},
        {"=COUNT(B:B)", "10"},
        {"=AVERAGE(A:A)", "5.5"},
        {"=MAX(B:B)", "20"},
        {"=COUNTIF(A:A,\">5\")", "5"},
        {"=SUMIF(A:A,\">5\",B:B)", "80"},
        {"=MATCH(7,A:A,0)", "7"},
        {"=MATCH(99,A:A,0)", "#N/A"},
        {"=VLOOKUP(99,A:B,2,FALSE)", "#N/A"},
        {"=VLOOKUP(4,A:B,2,FALSE)", "8"},
        {"=COUNTBLANK(A:A)", "1048566"},
        {"=SUM(2:2)", "6"},
        {"=ROWS(A:A)", "1048576"},
    };
    for (const Case& c : cases) {
        Fill(10);
        uint64_t small = 0;
        EXPECT_EQ(Shown(c.formula, &small), c.ten) << c.formula;
        Fill(1000);
        uint64_t large = 0;
        Shown(c.formula, &large);
        // Ten rows cost a few positions each, however long the column: at most 1,000 for ten rows,
        // where the column holds 1,048,576.
        EXPECT_LE(small, 1000u) << c.formula;
        // A hundred times the rows cost at most about a hundred times the positions.
        EXPECT_LE(large, 200 * (small + 10)) << c.formula;
    }
}

// The positions grow with the rows stored: the counter counts what the walks do.
TEST_F(WholeColumnReferencesTest, TheCountFollowsTheRowsStored) {
    Fill(10);
    uint64_t ten = 0;
    EXPECT_EQ(Shown("=SUM(A:A)", &ten), "55");
    Fill(1000);
    uint64_t thousand = 0;
    EXPECT_EQ(Shown("=SUM(A:A)", &thousand), "500500");
    EXPECT_GE(thousand, 1000u);
    EXPECT_GT(thousand, 50 * ten);
    RecordProperty("positions_ten_rows", std::to_string(ten));
    RecordProperty("positions_thousand_rows", std::to_string(thousand));
}

// A formula over a whole column or row that holds the formula's own cell reads itself: a cycle,
// shown as every other cycle is, through INDIRECT and OFFSET too; a whole line beside it is no
// cycle. A function that passes over errors passes over its own cell as over any error (COUNT,
// COUNTA, COUNTIF, IFERROR), as LibreOffice does. Each case is entered alone on a sheet whose
// columns A and B hold 1 … 10 and 2 … 20 (row 1 thus 1 and 2); every expected text is LibreOffice
// 7.4's for the same sheet (Err:522 its circular-reference error).
TEST_F(WholeColumnReferencesTest, AFormulaOverItsOwnColumnOrRowIsCircular) {
    struct Case {
        uint32_t column, row;
        const char* formula;
        const char* shown;
    } cases[] = {
        {0, 4, "=A5+1", "#CIRC!"},
        {0, 4, "=SUM(A:A)", "#CIRC!"},
        {3, 11, "=SUM(D:D)", "#CIRC!"},
        {1, 1, "=SUM($A:$B)", "#CIRC!"},
        {3, 0, "=MAX(1:1)", "#CIRC!"},
        {3, 11, "=SUM(INDIRECT(\"D:D\"))", "#CIRC!"},
        {0, 4, "=SUM(OFFSET(A1,0,0,10,1))", "#CIRC!"},
        {2, 2, "=COUNT(3:3)", "2"},
        {2, 2, "=COUNTA(3:3)", "3"},
        {0, 4, "=COUNTIF(A:A,\">0\")", "9"},
        {0, 4, "=IFERROR(SUM(A:A),0)", "0"},
        {3, 11, "=SUM(A:A)", "55"},
        {3, 11, "=COUNT(2:2)", "2"},
        {2, 2, "=SUM(A3:B3)", "9"},
        {3, 11, "=ROWS(D:D)", "1048576"},
    };
    for (const Case& c : cases) {
        Fill(10);
        Set(c.column, c.row, c.formula);
        book->ClearCache();
        Ref<String> value = sheet->GetCellValue(c.column, c.row);
        EXPECT_EQ(value ? value->toUTF8() : "(null)", c.shown) << c.formula;
        // Whatever the column holds next, the formula reads it again: the dependency index
        // registers a whole line over the formula's own cell as any other.
        Set(0, 2, "100");
        Set(1, 0, "50");
        Ref<String> after = sheet->GetCellValue(c.column, c.row);
        book->ClearCache();
        Ref<String> fresh = sheet->GetCellValue(c.column, c.row);
        EXPECT_EQ(after ? after->toUTF8() : "(null)", fresh ? fresh->toUTF8() : "(null)") << c.formula;
    }
}

}  // namespace
}  // namespace tsr
