// INDIRECT and OFFSET typed into a sheet: the references they make, as the value of the cell and as
// the range another function reads (any function that takes one), and their answers after the
// cells they reach change.
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::TypeIntoCell;

class ReferenceFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sheet = book->CreateEmptyWorksheet(u"Data"_s).get();
        other = book->CreateEmptyWorksheet(u"Other sheet"_s).get();
        // A1:A4 10, 20, 30, 40; B1 the text "A2"; B2 2; Other sheet!C3 7.
        const char16_t* numbers[] = {u"10", u"20", u"30", u"40"};
        for (uint32_t row = 0; row < 4; ++row) TypeIntoCell(sheet, 0, row, numbers[row]);
        TypeIntoCell(sheet, 1, 0, u"A2");
        TypeIntoCell(sheet, 1, 1, u"2");
        TypeIntoCell(other, 2, 2, u"7");
    }
    std::string Typed(const char16_t* formula, uint32_t column = 4, uint32_t row = 0) {
        TypeIntoCell(sheet, column, row, formula);
        return Shown(column, row);
    }
    std::string Shown(uint32_t column, uint32_t row) {
        Ref<String> text = sheet->GetCellValue(column, row);
        return text ? text->toUTF8() : "";
    }

    Ref<Workbook> book = make<Workbook>();
    Worksheet* sheet = nullptr;
    Worksheet* other = nullptr;
};

TEST_F(ReferenceFunctionsTest, ReferencesAsValuesAndAsRanges) {
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    const Case cases[] = {
        {u"=INDIRECT(\"A3\")", "30"},
        {u"=INDIRECT(B1)*2", "40"},
        {u"=INDIRECT(\"$A$4\")", "40"},
        {u"=INDIRECT(\"'Other sheet'!C3\")", "7"},
        {u"=SUM(INDIRECT(\"A1:A3\"))", "60"},
        {u"=SUM(INDIRECT(\"A:A\"))", "100"},
        {u"=SUM(INDIRECT(\"2:3\"))", "52"},
        // R1C1 texts, absolute and relative to the formula's cell (E1).
        {u"=INDIRECT(\"R2C1\",FALSE)", "20"},
        {u"=INDIRECT(\"R[2]C[-4]\",FALSE)", "30"},
        {u"=SUM(INDIRECT(\"R1C1:R4C1\",FALSE))", "100"},
        {u"=OFFSET(A1,2,0)", "30"},
        {u"=OFFSET(B2,1,-1)", "30"},
        {u"=SUM(OFFSET(A1,1,0,3,1))", "90"},
        {u"=SUM(OFFSET(A1:A2,2,0))", "70"},
        {u"=COUNT(OFFSET(A1,0,0,B2))", "2"},
        {u"=ROWS(OFFSET(A1,0,0,3,2))", "3"},
        {u"=COLUMNS(OFFSET(A1,0,0,3,2))", "2"},
        {u"=INDEX(OFFSET(A1,1,0,3),2)", "30"},
        {u"=COUNTIF(INDIRECT(\"A1:A4\"),\">15\")", "3"},
        {u"=OFFSET(OFFSET(A1,1,0),1,0)", "30"},
        {u"=SUM(OFFSET(INDIRECT(\"A2\"),0,0,2))", "50"},
        // An empty cell reads as 0 in arithmetic.
        {u"=INDIRECT(\"Z99\")+1", "1"},
        // A range of several cells stands for its cell in the formula's row (E1: A1).
        {u"=INDIRECT(\"A1:A4\")", "10"},
        // Names of no place, sizes of nothing, places off the sheet.
        {u"=INDIRECT(\"nonsense\")", "#REF!"},
        {u"=INDIRECT(\"A1:\")", "#REF!"},
        {u"=INDIRECT(\"Nowhere!A1\")", "#REF!"},
        {u"=INDIRECT(\"'Other sheet!A1\")", "#REF!"},
        {u"=INDIRECT(\"A\")", "#REF!"},
        {u"=INDIRECT(\"R1C1\")", "#REF!"},
        {u"=INDIRECT(\"A1\",FALSE)", "#REF!"},
        {u"=OFFSET(A1,-1,0)", "#REF!"},
        {u"=OFFSET(A1,0,0,0,1)", "#REF!"},
        {u"=OFFSET(A1,0,0,-2,1)", "#REF!"},
        {u"=OFFSET(A1,1048576,0)", "#REF!"},
        {u"=OFFSET(5,0,0)", "#VALUE!"},
        {u"=SUM(OFFSET(A1,-1,0,2))", "#REF!"},
        {u"=IFERROR(INDIRECT(\"nonsense\"),\"none\")", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(Typed(c.formula), c.shown) << String::literal(c.formula)->toUTF8();
}

// The range operator takes a reference a function makes on either side: the area the two span,
// read as a written range is (its cell in the formula's row where one value is wanted), kept as
// typed in the formula's text.
TEST_F(ReferenceFunctionsTest, TheRangeOperatorSpansReferencesFunctionsMake) {
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    const Case cases[] = {
        {u"=SUM(A1:OFFSET(A1,2,0))", "60"},
        {u"=SUM(OFFSET(A1,1,0):A4)", "90"},
        {u"=SUM(INDIRECT(\"A1\"):INDIRECT(\"A3\"))", "60"},
        {u"=SUM(A3:OFFSET(A1,0,0))", "60"},
        {u"=COUNT(OFFSET(A1,0,0,2):A4)", "4"},
        {u"=SUM(OFFSET(A1,0,0):OFFSET(A1,3,1))", "102"},
        {u"=ROWS(A1:OFFSET(A1,B2,0))", "3"},
        {u"=SUM(A1:INDIRECT(\"A\"&B2))", "30"},
        {u"=MATCH(30,A1:OFFSET(A1,3,0),0)", "3"},
        {u"=SUM(A1:OFFSET(A1,1,0))*2", "60"},
        {u"=SUMPRODUCT(A1:OFFSET(A1,1,0),A3:OFFSET(A3,1,0))", "1100"},
        // INDEX of a range makes a reference too: a side of ":", or a column of the range.
        {u"=SUM(A1:INDEX(A1:A4,3))", "60"},
        {u"=SUM(A1:INDEX(A1:A4,B2))", "30"},
        {u"=SUM(INDEX(A1:B4,0,1))", "100"},
        {u"=ROWS(INDEX(A1:B4,0,2))", "4"},
        {u"=SUM(A1:INDEX(A1:A4,9))", "#REF!"},
        {u"=SUM(A1:INDEX({1,2},1))", "#VALUE!"},
        // Where one value is wanted, the cell of the formula's row (E2: A2).
        {u"=A1:OFFSET(A1,3,0)", "20"},
        {u"=A1:OFFSET(A1,3,0)+1", "21"},
        // A side that names no place or is no reference, and a span across sheets.
        {u"=SUM(A1:INDIRECT(\"nonsense\"))", "#REF!"},
        {u"=SUM(A1:OFFSET(A1,-1,0))", "#REF!"},
        {u"=SUM(A1:ABS(3))", "#VALUE!"},
        {u"=SUM(A1:INDIRECT(\"'Other sheet'!C3\"))", "#REF!"},
        {u"=SUM('Other sheet'!A1:INDIRECT(\"'Other sheet'!C3\"))", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Typed(c.formula, 4, 1), c.shown) << String::literal(c.formula)->toUTF8();
        Ref<Cell> cell = sheet->GetCell(4, 1);
        ASSERT_TRUE(cell && cell->GetCellType() == CellBase::CellTypeFormula) << String::literal(c.formula)->toUTF8();
        EXPECT_EQ(cell->GetEditString(true)->toUTF8(), String::literal(c.formula)->toUTF8());
    }
}

// A reference made from text or an offset follows the cells it reaches: their changes, and a change
// of the text or offset itself, show in the formula's answer and in the formulas over it.
TEST_F(ReferenceFunctionsTest, AnswersFollowTheCellsReached) {
    EXPECT_EQ(Typed(u"=INDIRECT(B1)", 4, 0), "20");
    EXPECT_EQ(Typed(u"=SUM(OFFSET(A1,0,0,B2))", 4, 1), "30");
    EXPECT_EQ(Typed(u"=E1+E2", 4, 2), "50");
    TypeIntoCell(sheet, 0, 1, u"25");
    EXPECT_EQ(Shown(4, 0), "25");
    EXPECT_EQ(Shown(4, 1), "35");
    EXPECT_EQ(Shown(4, 2), "60");
    TypeIntoCell(sheet, 1, 0, u"A4");
    EXPECT_EQ(Shown(4, 0), "40");
    TypeIntoCell(sheet, 1, 1, u"4");
    EXPECT_EQ(Shown(4, 1), "105");
    EXPECT_EQ(Shown(4, 2), "145");
    // A lookup over a range an offset makes follows the cells of that range.
    EXPECT_EQ(Typed(u"=VLOOKUP(40,OFFSET(A1,0,0,B2),1,FALSE)", 4, 4), "40");
    TypeIntoCell(sheet, 0, 3, u"45");
    EXPECT_EQ(Shown(4, 4), "#N/A");
    TypeIntoCell(sheet, 0, 2, u"40");
    EXPECT_EQ(Shown(4, 4), "40");
    // A reference onto the formula's own cell is a circle, not a loop.
    EXPECT_NE(Typed(u"=INDIRECT(\"E4\")+1", 4, 3), "1");
}


// Every function that takes a range takes the one such a call makes, as if it were written there:
// the node's own VLOOKUP, HLOOKUP, SUMPRODUCT, T and SEARCH, the handlers' type requests (INDEX in
// arithmetic) and the criteria functions; and INDIRECT reads a defined name. D holds a workbook
// name "Sales" for A1:A3.
TEST_F(ReferenceFunctionsTest, FunctionsTakingRangesTakeTheRangeMade) {
    book->AddNamedValue(u"Sales"_s.get(),
                        WorkbookHelper::CreateCellRangeAt(sheet, nullptr, true, 0, true, 0, true, 0, true, 2).get());
    book->AddNamedValue(u"Corner"_s.get(),
                        WorkbookHelper::CreateCellReferenceAt(other, u"Other sheet"_s.get(), true, 2, true, 2).get());
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    const Case cases[] = {
        {u"=VLOOKUP(30,INDIRECT(\"A1:B4\"),1,FALSE)", "30"},
        {u"=VLOOKUP(20,OFFSET(A1,0,0,4,2),2,FALSE)", "2"},
        {u"=HLOOKUP(10,OFFSET(A1,0,0,2,2),2,FALSE)", "20"},
        {u"=MATCH(30,OFFSET(A1,0,0,4),0)", "3"},
        {u"=INDEX(INDIRECT(\"A1:A4\"),3)+1", "31"},
        {u"=SUMPRODUCT(OFFSET(A1,0,0,2),OFFSET(A1,2,0,2))", "1100"},
        {u"=SUMPRODUCT(INDIRECT(\"A1:A4\")*2)", "200"},
        {u"=SUMPRODUCT((OFFSET(A1,0,0,4)>15)*1)", "3"},
        {u"=SUMIF(A1:A4,\">15\",OFFSET(A1,0,1,4))", "2"},
        {u"=AVERAGEIF(OFFSET(A1,0,0,4),\">15\")", "30"},
        {u"=T(INDIRECT(\"B1\"))", "A2"},
        {u"=SEARCH(\"2\",INDIRECT(\"B1\"))", "2"},
        {u"=INDIRECT(\"Data!A2\")", "20"},
        // Defined names, alone and as ranges, in any letter case.
        {u"=SUM(INDIRECT(\"Sales\"))", "60"},
        {u"=MATCH(20,INDIRECT(\"sales\"),0)", "2"},
        {u"=INDIRECT(\"Corner\")", "7"},
        {u"=ROWS(INDIRECT(\"Sales\"))", "3"},
        {u"=INDIRECT(\"NoSuchName\")", "#REF!"},
        // A call that makes no reference is its error to the function that wanted a range.
        {u"=VLOOKUP(1,INDIRECT(\"nonsense\"),1,FALSE)", "#REF!"},
        {u"=IFERROR(SUMPRODUCT(OFFSET(A1,-1,0,2)),\"none\")", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(Typed(c.formula), c.shown) << String::literal(c.formula)->toUTF8();
}

}  // namespace
}  // namespace tsr
