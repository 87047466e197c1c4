// An array formula spread over several cells: each cell of the range shows its element and
// follows the cells the formula names; an edit that gives one of the range's cells another value
// leaves the range broken, which the writers then write as plain formulas; a range past the
// limit keeps its first cell's formula alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/spreadsheet/ArrayFormulas.h"
#include "tests/engine/spreadsheet/FormulaTestSupport.h"

namespace tsr {
namespace {

using Node = CalculatedCell;

class ArrayFormulasTest : public tsr::testing::FormulaTest {
protected:
    void SetUp() override {
        for (uint32_t row = 0; row < 3; ++row) Put(0, row, Num(row + 1.0));
        // D1:D4 {=A1:A3*2}: one row longer than the array.
        Put(3, 0, Op(Area(0, 0, 0, 2), Node::NodeMultiply, Num(2)));
        ASSERT_TRUE(ArrayFormulas::Spread(sheet.get(), 0, 3, 4, 1));
    }
    std::u16string Shown(uint32_t column, uint32_t row) { return Show(sheet->GetCell(column, row).get()); }
};

TEST_F(ArrayFormulasTest, EachCellShowsItsElementAndFollowsItsCells) {
    EXPECT_EQ(Shown(3, 0), u"2");
    EXPECT_EQ(Shown(3, 1), u"4");
    EXPECT_EQ(Shown(3, 2), u"6");
    EXPECT_EQ(Shown(3, 3), u"#N/A");
    // A value typed into a cell the formula names reaches every cell of the range.
    WorksheetError error;
    sheet->SetCellValue(0, 1, String::literal(u"10").get(), &error);
    EXPECT_EQ(Shown(3, 1), u"20");
    EXPECT_EQ(Shown(3, 2), u"6");
    for (uint32_t row = 0; row < 4; ++row)
        EXPECT_TRUE(ArrayFormulas::IsInWholeRange(sheet.get(), row, 3, sheet->GetCell(3, row).get())) << row;
}

TEST_F(ArrayFormulasTest, AnotherValueInTheRangeBreaksIt) {
    WorksheetError error;
    sheet->GetCell(3, 2)->SetValue(String::literal(u"x").get(), &error, CellBase::CellTypeText, 0);
    for (uint32_t row : {0u, 1u, 3u})
        EXPECT_FALSE(ArrayFormulas::IsInWholeRange(sheet.get(), row, 3, sheet->GetCell(3, row).get())) << row;
    // The cells left keep showing their elements.
    EXPECT_EQ(Shown(3, 1), u"4");
}

TEST_F(ArrayFormulasTest, RangesPastTheLimitOrTheSheetAreNotSpread) {
    Put(5, 0, Op(Area(0, 0, 0, 2), Node::NodeMultiply, Num(3)));
    EXPECT_FALSE(ArrayFormulas::Spread(sheet.get(), 0, 5, 1u << 17, 1));
    EXPECT_FALSE(ArrayFormulas::Spread(sheet.get(), 0, 5, 2, Worksheet::GetMaxCols()));
    EXPECT_FALSE(sheet->GetCell(5, 1));
    // The first cell stays an array formula over itself: its first element.
    EXPECT_EQ(Shown(5, 0), u"3");
    EXPECT_FALSE(ArrayFormulas::Spread(sheet.get(), 9, 9, 2, 2));
}

// Functions whose value is an array give each cell of the range its element, alone, under an
// operator or as another function's argument; A1:A3 holds 1 2 3 and B1:B3 10 20 30.
TEST_F(ArrayFormulasTest, FunctionsWhoseValueIsAnArrayGiveEachCellItsElement) {
    for (uint32_t row = 0; row < 3; ++row) Put(1, row, Num((row + 1) * 10.0));
    struct Case {
        const char16_t* formula;
        uint32_t rows, columns;
        std::vector<std::u16string> shown;  // row by row
    };
    const Case cases[] = {
        {u"=ROW(A1:A3)", 3, 1, {u"1", u"2", u"3"}},
        {u"=COLUMN(A1:C1)", 1, 3, {u"1", u"2", u"3"}},
        {u"=ROW(A1:A3)*10", 3, 1, {u"10", u"20", u"30"}},
        {u"=TRANSPOSE(A1:A3)", 1, 4, {u"1", u"2", u"3", u"#N/A"}},
        {u"=TRANSPOSE(A1:B2)", 2, 2, {u"1", u"2", u"10", u"20"}},
        {u"=TRANSPOSE({1,2;3,4})", 2, 2, {u"1", u"3", u"2", u"4"}},
        {u"=MMULT(A1:B2,A1:B2)", 2, 2, {u"21", u"210", u"42", u"420"}},
        {u"=MMULT(A1:B3,{1;1})", 3, 1, {u"11", u"22", u"33"}},
        {u"=MMULT(TRANSPOSE(A1:A3),B1:B3)", 1, 2, {u"140", u"140"}},
        // Shapes that do not fit, or an empty cell, make the whole product #VALUE!.
        {u"=MMULT(A1:A3,B1:B3)", 2, 1, {u"#VALUE!", u"#VALUE!"}},
        {u"=MMULT(A3:A4,{1})", 2, 1, {u"#VALUE!", u"#VALUE!"}},
        {u"=SUM(ROW(A1:A3))", 2, 1, {u"6", u"6"}},
        // The inverse, by elimination; a matrix without one is #NUM!, one not square #VALUE!.
        {u"=MINVERSE({4,7;2,6})", 2, 2, {u"0.6", u"-0.7", u"-0.2", u"0.4"}},
        {u"=MINVERSE({2,0;0,4})*4", 2, 2, {u"2", u"0", u"0", u"1"}},
        {u"=MINVERSE(A1:B2)", 2, 2, {u"#NUM!", u"#NUM!", u"#NUM!", u"#NUM!"}},
        {u"=MINVERSE(A1:A3)", 1, 1, {u"#VALUE!"}},
        {u"=MINVERSE(A1:B4)", 1, 1, {u"#VALUE!"}},
    };
    const uint32_t column = 10;
    uint32_t row = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.formula));
        WorksheetError error;
        sheet->SetCellValue(column, row, String::create(std::u16string(c.formula)).get(), &error);
        ASSERT_EQ(sheet->GetCell(column, row)->GetCellType(), CellBase::CellTypeFormula);
        ASSERT_TRUE(ArrayFormulas::Spread(sheet.get(), row, column, c.rows, c.columns));
        for (uint32_t r = 0; r < c.rows; ++r) {
            for (uint32_t k = 0; k < c.columns; ++k)
                EXPECT_EQ(Shown(column + k, row + r), c.shown[size_t{r} * c.columns + k]) << r << "," << k;
        }
        row += 5;
    }
    // A plain formula keeps the handler's one value: the first row of the range.
    WorksheetError error;
    sheet->SetCellValue(column, row, String::literal(u"=ROW(A2:A3)").get(), &error);
    EXPECT_EQ(Shown(column, row), u"2");
}

// A function of one value in an array formula is called once for each element of a range or
// array in its arguments, alone or as another function's argument, as LibreOffice computes it
// (the values its Calc shows for the same formulas); A1:A3 holds 1 2 3, B1:B2 the texts "12:00"
// and "6:00", C1:C2 "abc" and "de". (A plain formula of the same kind is in the package fixture
// array-one-value.xlsx, against LibreOffice's text.)
TEST_F(ArrayFormulasTest, AFunctionOfOneValueIsCalledForEachElement) {
    WorksheetError error;
    Put(1, 0, Str(u"12:00"));
    Put(1, 1, Str(u"6:00"));
    Put(2, 0, Str(u"abc"));
    Put(2, 1, Str(u"de"));
    struct Case {
        const char16_t* formula;
        uint32_t rows;
        std::vector<std::u16string> shown;
    };
    const Case cases[] = {
        {u"=SUM(LEN(C1:C2))", 1, {u"5"}},
        {u"=AVERAGE(TIMEVALUE(B1:B2))", 1, {u"0.375"}},
        {u"=SUM(IF(A1:A3>1,A1:A3,0))", 1, {u"5"}},
        {u"=SUM(IF(A1:A3>1,A1:A3))", 1, {u"5"}},
        {u"=SUM(ABS(A1:A3-2))", 1, {u"2"}},
        {u"=MAX(LEN(C1:C2))", 1, {u"3"}},
        {u"=SUM(IFERROR(1/(A1:A3-2),0))", 1, {u"0"}},
        // Spread over cells, each shows its element; past the range's end #N/A.
        {u"=ABS(A1:A3-2)", 4, {u"1", u"0", u"1", u"#N/A"}},
        {u"=LEFT(C1:C2,1)", 2, {u"a", u"d"}},
        {u"=ROUND(A1:A3/3,2)", 3, {u"0.33", u"0.67", u"1"}},
    };
    const uint32_t column = 10;
    uint32_t row = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.formula));
        sheet->SetCellValue(column, row, String::create(std::u16string(c.formula)).get(), &error);
        ASSERT_EQ(sheet->GetCell(column, row)->GetCellType(), CellBase::CellTypeFormula);
        ASSERT_TRUE(ArrayFormulas::Spread(sheet.get(), row, column, c.rows, 1));
        for (uint32_t r = 0; r < c.rows; ++r) EXPECT_EQ(Shown(column, row + r), c.shown[r]) << r;
        row += 5;
    }
}

// "&" and "%" over a range in an array formula are read element by element, spread over cells and
// as a function's argument, and so is a call under an operator, as LibreOffice computes them (its Calc's values for the
// same formulas, made with openpyxl and read by LibreOffice 7.4): A1:A3 holds 1 2 3, C1:C3 the texts "a" "b" "c".
TEST_F(ArrayFormulasTest, JoinsPercentagesAndCallsUnderOperatorsAreReadForEachElement) {
    WorksheetError error;
    Put(2, 0, Str(u"a"));
    Put(2, 1, Str(u"b"));
    Put(2, 2, Str(u"c"));
    struct Case {
        const char16_t* formula;
        uint32_t rows;
        std::vector<std::u16string> shown;
    };
    const Case cases[] = {
        {u"=C1:C3&\"x\"", 3, {u"ax", u"bx", u"cx"}},
        {u"=C1:C3&A1:A3", 3, {u"a1", u"b2", u"c3"}},
        {u"=SUM(LEN(C1:C3&\"xy\"))", 1, {u"9"}},
        {u"=SUM(--(C1:C3&\"\"=\"b\"))", 1, {u"1"}},
        {u"=MAX(LEN(A1:A3*10&C1:C3))", 1, {u"3"}},
        {u"=A1:A3%", 3, {u"0.01", u"0.02", u"0.03"}},
        {u"=SUM(A1:A3%)*100", 1, {u"6"}},
        // A call under an operator is read as it is alone.
        {u"=SUM(A1:A3^2)*1", 1, {u"14"}},
        {u"=1+SUM(LEN(C1:C3&\"x\"))", 1, {u"7"}},
    };
    const uint32_t column = 10;
    uint32_t row = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.formula));
        sheet->SetCellValue(column, row, String::create(std::u16string(c.formula)).get(), &error);
        ASSERT_EQ(sheet->GetCell(column, row)->GetCellType(), CellBase::CellTypeFormula);
        ASSERT_TRUE(ArrayFormulas::Spread(sheet.get(), row, column, c.rows, 1));
        for (uint32_t r = 0; r < c.rows; ++r) EXPECT_EQ(Shown(column, row + r), c.shown[r]) << r;
        row += 5;
    }
}

// The regression and frequency functions, of one x, give each cell what LibreOffice shows in it
// (the values tests/fixtures/formulas/array_expected.py printed, there over A:C, here over F:H):
// F1:F6 the y's 3, 5, 4, 8, 9, 12, G1:G6 the x's 1 to 6, H1:H2 new x's 7, 8, H3:H4 the bins 4, 8 and
// H5:H6 the same the other way round.
TEST_F(ArrayFormulasTest, RegressionsAndFrequenciesGiveLibreOfficesElements) {
    const double ys[] = {3, 5, 4, 8, 9, 12}, others[] = {7, 8, 4, 8, 8, 4};
    for (uint32_t row = 0; row < 6; ++row) {
        Put(5, row, Num(ys[row]));
        Put(6, row, Num(row + 1.0));
        Put(7, row, Num(others[row]));
    }
    struct Case {
        const char16_t* formula;
        uint32_t rows, columns;
        std::vector<const char*> values;  // row by row: numbers, or an error's text
    };
    const Case cases[] = {
        {u"=LINEST(F1:F6,G1:G6)", 1, 2, {"1.74285714285714", "0.733333333333333"}},
        {u"=LINEST(F1:F6,G1:G6,TRUE(),TRUE())",
         5,
         2,
         {"1.74285714285714", "0.733333333333333", "0.284760312147163", "1.10898208724996", "0.903520841764468",
          "1.19123785158448", "37.4597315436242", "4", "53.1571428571429", "5.67619047619048"}},
        {u"=LINEST(F1:F6,G1:G6,FALSE(),TRUE())",
         5,
         2,
         {"1.91208791208791", "0", "0.117638889591847", "#N/A", "0.981425653992026", "1.12220348392823",
          "264.188481675393", "5", "332.703296703297", "6.2967032967033"}},
        {u"=LINEST(F1:F6)", 1, 2, {"1.74285714285714", "0.733333333333333"}},
        {u"=TREND(F1:F6,G1:G6,H1:H2)", 2, 1, {"12.9333333333333", "14.6761904761905"}},
        {u"=TREND(F1:F6,G1:G6,H1:H2,FALSE())", 2, 1, {"13.3846153846154", "15.2967032967033"}},
        {u"=TREND(F1:F6)",
         6,
         1,
         {"2.47619047619048", "4.21904761904762", "5.96190476190476", "7.7047619047619", "9.44761904761905",
          "11.1904761904762"}},
        {u"=LOGEST(F1:F6,G1:G6,TRUE(),TRUE())",
         5,
         2,
         {"1.30764521106984", "2.38815632730784", "0.0454819657250518", "0.177126808513724", "0.89685406927124",
          "0.190264713251719", "34.7800078174552", "4", "1.25905927635967", "0.144802644435035"}},
        {u"=GROWTH(F1:F6,G1:G6,H1:H2)", 2, 1, {"15.6132115997111", "20.4165413777823"}},
        {u"=FREQUENCY(F1:F6,H3:H4)", 3, 1, {"2", "2", "2"}},
        {u"=FREQUENCY(F1:F6,H5:H6)", 3, 1, {"2", "2", "2"}},
        // Ours alone: sizes that differ, a y not above 0 for a fit of logarithms, x's of two columns.
        {u"=LINEST(F1:F6,G1:G5)", 1, 1, {"#REF!"}},
        {u"=GROWTH(F1:F6-3,G1:G6)", 1, 1, {"#NUM!"}},
        {u"=LINEST(F1:F6,G1:H6)", 1, 1, {"#VALUE!"}},
    };
    const uint32_t column = 10;
    uint32_t row = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.formula));
        WorksheetError error;
        sheet->SetCellValue(column, row, String::create(std::u16string(c.formula)).get(), &error);
        ASSERT_TRUE(ArrayFormulas::Spread(sheet.get(), row, column, c.rows, c.columns));
        for (uint32_t r = 0; r < c.rows; ++r) {
            for (uint32_t k = 0; k < c.columns; ++k) {
                const std::string want = c.values[size_t{r} * c.columns + k];
                if (want[0] == '#') {
                    EXPECT_EQ(tsr::testing::U8(Shown(column + k, row + r)), want) << r << "," << k;
                    continue;
                }
                WorksheetError read;
                Ref<MutableArray> stack = MutableArray::create();
                const double got =
                    sheet->GetCell(column + k, row + r)->GetNumberValue(stack, row + r, column + k, false, &read);
                EXPECT_FALSE(read.HasError()) << r << "," << k;
                EXPECT_NEAR(got, std::stod(want), 1e-9 * std::max(1.0, std::fabs(std::stod(want)))) << r << "," << k;
            }
        }
        row += 8;
    }
}

}  // namespace
}  // namespace tsr
