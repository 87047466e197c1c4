// Evaluation of formula nodes: base types, texts, numbers, dates and logicals of every node kind,
// the operators' type rules, comparisons, error propagation and circular references.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/spreadsheet/FormulaTestSupport.h"

namespace tsr {
namespace {

using Node = CalculatedCell;
using tsr::testing::Text;

class FormulaEvaluationTest : public tsr::testing::FormulaTest {};

TEST_F(FormulaEvaluationTest, Arithmetic) {
    struct Case {
        double left;
        int32_t kind;
        double right;
        double number;
        const char16_t* text;
        int32_t error;
    } cases[] = {
        {1, Node::NodeAdd, 2, 3, u"3", ErrorNone},
        {1, Node::NodeSubtract, 2.5, -1.5, u"-1.5", ErrorNone},
        {3, Node::NodeMultiply, 4, 12, u"12", ErrorNone},
        {1, Node::NodeDivide, 4, 0.25, u"0.25", ErrorNone},
        {1, Node::NodeDivide, 0, 0, u"#DIV/0!", ErrorDivZero},
        {0, Node::NodeDivide, 0, 0, u"#DIV/0!", ErrorDivZero},
        {2, Node::NodePower, 10, 1024, u"1024", ErrorNone},
    };
    for (const Case& c : cases) {
        Ref<Cell> cell = Op(Num(c.left), c.kind, Num(c.right));
        int32_t error = -1;
        EXPECT_EQ(NumberOf(cell, &error), c.number) << c.kind;
        EXPECT_EQ(error, c.error) << c.kind;
        EXPECT_EQ(Show(cell, &error), c.text) << c.kind;
        EXPECT_EQ(error, c.error) << c.kind;
        EXPECT_EQ(TypeOf(Op(Num(c.left), c.kind, Num(c.right))), CellBase::CellTypeNumber);
    }
    EXPECT_DOUBLE_EQ(NumberOf(Op(Num(2), Node::NodePower, Num(0.5))), std::sqrt(2.0));
    // A negative base with a fractional exponent is not a number, with no error code.
    int32_t error = -1;
    EXPECT_TRUE(std::isnan(NumberOf(Op(Num(-8), Node::NodePower, Op(Num(1), Node::NodeDivide, Num(3))), &error)));
    EXPECT_EQ(error, ErrorNone);
    // Unary operators.
    EXPECT_EQ(NumberOf(Unary(Node::NodeNegate, Num(4))), -4);
    EXPECT_EQ(Show(Unary(Node::NodeNegate, Num(4))), u"-4");
    EXPECT_EQ(NumberOf(Unary(Node::NodeUnaryPlus, Num(4))), 4);
    EXPECT_EQ(NumberOf(Unary(Node::NodeNegate, Unary(Node::NodeNegate, Num(4)))), 4);
}

TEST_F(FormulaEvaluationTest, TextOperandsFollowTheTypeRules) {
    // As every spreadsheet does, a text in arithmetic counts as the number it spells in full and
    // any other text is #VALUE!; "+" never joins texts.
    int32_t error = -1;
    struct Case {
        const char16_t* text;
        int32_t kind;
        const char16_t* shown;
        int32_t error;
    } cases[] = {
        {u"ab", Node::NodeAdd, u"#VALUE!", ErrorValue},      {u"ab", Node::NodeSubtract, u"#VALUE!", ErrorValue},
        {u"ab", Node::NodeMultiply, u"#VALUE!", ErrorValue}, {u"12", Node::NodeMultiply, u"12", ErrorNone},
        {u" 12 ", Node::NodeAdd, u"13", ErrorNone},          {u"12", Node::NodeSubtract, u"11", ErrorNone},
        {u"12", Node::NodeDivide, u"12", ErrorNone},         {u"12", Node::NodePower, u"12", ErrorNone},
        {u"", Node::NodeAdd, u"#VALUE!", ErrorValue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(Op(Str(c.text), c.kind, Num(1)), &error), c.shown)
            << String::literal(c.text)->toUTF8() << c.kind;
        EXPECT_EQ(error, c.error) << c.kind;
    }
    EXPECT_EQ(TypeOf(Op(Str(u"ab"), Node::NodeAdd, Num(1))), CellBase::CellTypeNumber);
    EXPECT_EQ(NumberOf(Op(Str(u"2.5"), Node::NodeAdd, Num(1))), 3.5);
    // Unary minus reads the number a text spells; unary plus shows the text as it is.
    EXPECT_EQ(Show(Unary(Node::NodeNegate, Str(u"x")), &error), u"#VALUE!");
    EXPECT_EQ(error, ErrorValue);
    EXPECT_EQ(Show(Unary(Node::NodeNegate, Str(u"3"))), u"-3");
    EXPECT_EQ(Show(Unary(Node::NodeUnaryPlus, Str(u"x"))), u"x");
    // Concatenation joins any texts, numbers by their value, and counts 0 as a number.
    Ref<Cell> joined = Op(Num(1.5), Node::NodeConcatenate, Op(Str(u"x"), Node::NodeConcatenate, Bool(true)));
    EXPECT_EQ(Show(joined), u"1.5xTRUE");
    EXPECT_EQ(TypeOf(joined), CellBase::CellTypeText);
    EXPECT_EQ(Show(Op(DateSerial(43861), Node::NodeConcatenate, Str(u"x"))), u"43861x");
    EXPECT_EQ(NumberOf(Op(Num(1), Node::NodeConcatenate, Num(2))), 0);
    // In arithmetic a logical counts as a number.
    EXPECT_EQ(TypeOf(Op(Str(u"a"), Node::NodeAdd, Bool(true))), CellBase::CellTypeNumber);
}

TEST_F(FormulaEvaluationTest, LogicalAndComparisonOperands) {
    // A referenced TRUE and a comparison both count as 1 or 0 in arithmetic.
    Put(0, 0, Bool(true));
    EXPECT_EQ(Show(Op(At(0, 0), Node::NodeAdd, Num(1))), u"2");
    EXPECT_EQ(Show(Op(At(0, 0), Node::NodeMultiply, Num(2))), u"2");
    EXPECT_EQ(Show(Op(Op(Num(1), Node::NodeLess, Num(2), true), Node::NodeMultiply, Num(5))), u"5");
    EXPECT_EQ(Show(Op(Op(Num(1), Node::NodeGreater, Num(2), true), Node::NodeAdd, Num(5))), u"5");
    EXPECT_EQ(Show(Op(Num(1), Node::NodeLess, Num(2))), u"TRUE");
    EXPECT_EQ(TypeOf(Op(Num(1), Node::NodeLess, Num(2))), CellBase::CellTypeLogical);
}

TEST_F(FormulaEvaluationTest, Comparisons) {
    Ref<Cell> empty = Cell::cell(sheet.get());
    struct Case {
        Ref<CellBase> left;
        int32_t kind;
        Ref<CellBase> right;
        bool result;
        int32_t error;
    } cases[] = {
        // Empty equals empty, 0, FALSE and an empty text.
        {Cell::cell(sheet.get()), Node::NodeEqual, Cell::cell(sheet.get()), true, ErrorNone},
        {Cell::cell(sheet.get()), Node::NodeLess, Cell::cell(sheet.get()), false, ErrorNone},
        {Cell::cell(sheet.get()), Node::NodeEqual, Num(0), true, ErrorNone},
        {Cell::cell(sheet.get()), Node::NodeEqual, Bool(false), true, ErrorNone},
        {Cell::cell(sheet.get()), Node::NodeEqual, Str(u""), true, ErrorNone},
        {At(9, 9), Node::NodeEqual, Num(0), true, ErrorNone},
        // Texts compare without case; an empty text orders after every other text.
        {Str(u"abc"), Node::NodeEqual, Str(u"ABC"), true, ErrorNone},
        {Str(u"abc"), Node::NodeNotEqual, Str(u"ABC"), false, ErrorNone},
        {Str(u""), Node::NodeLess, Str(u"a"), false, ErrorNone},
        {Str(u"a"), Node::NodeLess, Str(u"b"), true, ErrorNone},
        // A number, date or logical orders before every text and never equals one.
        {Num(1), Node::NodeEqual, Str(u"1"), false, ErrorNone},
        {Num(10), Node::NodeLess, Str(u"9"), true, ErrorNone},
        {Num(9), Node::NodeGreater, Str(u"10"), false, ErrorNone},
        {Str(u"a"), Node::NodeGreater, Bool(true), true, ErrorNone},
        {DateSerial(45000), Node::NodeLess, Str(u"a"), true, ErrorNone},
        // Logicals: equality only; an ordering is #NAME?.
        {Bool(true), Node::NodeEqual, Bool(true), true, ErrorNone},
        {Bool(true), Node::NodeNotEqual, Bool(false), true, ErrorNone},
        {Bool(true), Node::NodeGreater, Bool(false), false, ErrorName},
        // A logical against a number counts as 1 or 0.
        {Bool(true), Node::NodeEqual, Num(1), true, ErrorNone},
        {Num(2), Node::NodeGreaterEqual, Num(2), true, ErrorNone},
        {Num(2), Node::NodeLessEqual, Num(1), false, ErrorNone},
        // A date against a number by its serial.
        {DateSerial(45000), Node::NodeEqual, Num(45000), true, ErrorNone},
        {Num(44999), Node::NodeLess, DateSerial(45000), true, ErrorNone},
        {DateSerial(45000.5), Node::NodeGreater, DateSerial(45000), true, ErrorNone},
        // A range the formula's row and column both miss has no value to compare.
        {Area(0, 3, 0, 5), Node::NodeEqual, Num(1), false, ErrorValue},
    };
    int index = 0;
    for (const Case& c : cases) {
        Ref<Cell> cell = Op(c.left, c.kind, c.right);
        int32_t error = -1;
        EXPECT_EQ(LogicalOf(cell, &error), c.result) << index;
        EXPECT_EQ(error, c.error) << index;
        ++index;
    }
    // Not-a-number is unequal to everything, itself included.
    Ref<Cell> nan = Op(Num(-8), Node::NodePower, Num(0.5), true);
    EXPECT_FALSE(LogicalOf(Op(nan, Node::NodeEqual, Op(Num(-8), Node::NodePower, Num(0.5), true))));
    EXPECT_TRUE(LogicalOf(Op(Op(Num(-8), Node::NodePower, Num(0.5), true), Node::NodeNotEqual, Num(1))));
}

// Where one value is wanted a range stands for its cell in the formula's own row (a one-column
// range) or column (a one-row range), as every spreadsheet intersects it; these formulas are
// evaluated from A1.
TEST_F(FormulaEvaluationTest, RangesAsOperandsTakeTheCellInTheFormulasRowOrColumn) {
    Put(0, 0, Num(1));
    Put(0, 1, Num(2));
    Put(1, 0, Num(5));
    struct Case {
        const char* what;
        Ref<CellBase> formula;
        std::u16string shown;
        int32_t error;
    };
    Ref<Cell> leaf = Cell::cell(sheet.get());
    leaf->SetRangeValue(Area(0, 0, 0, 2));
    Ref<Cell> missed = Cell::cell(sheet.get());
    missed->SetRangeValue(Area(0, 3, 0, 5));
    const Case cases[] = {
        {"A1:A3+1: a column, the cell in the formula's row", Op(Area(0, 0, 0, 2), Node::NodeAdd, Num(1)), u"2",
         ErrorNone},
        {"A1:C1*2: a row, the cell in the formula's column", Op(Area(0, 0, 2, 0), Node::NodeMultiply, Num(2)), u"2",
         ErrorNone},
        {"B1:B3+1", Op(Area(1, 0, 1, 2), Node::NodeAdd, Num(1)), u"6", ErrorNone},
        {"A4:A6+1: outside", Op(Area(0, 3, 0, 5), Node::NodeAdd, Num(1)), u"#VALUE!", ErrorValue},
        {"A1:B2+1: wider and taller", Op(Area(0, 0, 1, 1), Node::NodeAdd, Num(1)), u"#VALUE!", ErrorValue},
        {"=A1:A3 alone", leaf, u"1", ErrorNone},
        {"=A4:A6 alone", missed, u"#VALUE!", ErrorValue},
    };
    for (const Case& c : cases) {
        int32_t error = -1;
        EXPECT_EQ(Show(c.formula, &error), c.shown) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    int32_t error = -1;
    EXPECT_EQ(NumberOf(leaf, &error), 1);
    EXPECT_EQ(error, ErrorNone);
}

TEST_F(FormulaEvaluationTest, DatesWithAndWithoutAFormat) {
    // 45000 is 15 March 2023.
    Ref<CellFormat> format = make<CellFormat>();
    format->SetDisplayType(CellFormat::DisplayTypeDate);
    format->SetDateFormatType(9);  // yyyy-mm-dd
    Ref<Cell> plusOne = Op(DateSerial(45000), Node::NodeAdd, Num(1));
    EXPECT_EQ(TypeOf(plusOne), CellBase::CellTypeDateTime);
    EXPECT_EQ(NumberOf(plusOne), 45001);
    EXPECT_EQ(Show(plusOne, nullptr, format),
              Text(format->GetDateTimeValue(RirizoReruzu::NumberAsDate(45001, false), 0, 0, 0, true, false)));
    EXPECT_NE(Show(Op(DateSerial(45000), Node::NodeAdd, Num(1)), nullptr, format),
              Show(Op(DateSerial(45000), Node::NodeAdd, Num(2)), nullptr, format));
    // A date minus a date is a number of days, with or without a format.
    Ref<Cell> days = Op(DateSerial(45010), Node::NodeSubtract, DateSerial(45000));
    EXPECT_EQ(TypeOf(days), CellBase::CellTypeNumber);
    EXPECT_EQ(NumberOf(days), 10);
    EXPECT_EQ(Show(days), u"10");
    // Without a format a date minus days shows the plain number.
    EXPECT_EQ(Show(Op(DateSerial(45000), Node::NodeSubtract, Num(1))), u"44999");
    // The date of a node.
    WorksheetError error;
    Ref<Date> date = WorkbookHelper::GetCellDateValue(Op(DateSerial(45000), Node::NodeAdd, Num(2)), 0, 0, &error);
    ASSERT_TRUE(date);
    EXPECT_EQ(RirizoReruzu::DateAsNumber(date, false), 45002);
    // A negative difference has no date; other operators have none either.
    int32_t code = -1;
    WorksheetError negative;
    EXPECT_FALSE(WorkbookHelper::GetCellDateValue(Op(Num(1), Node::NodeSubtract, Num(2)), 0, 0, &negative));
    EXPECT_EQ(negative.GetErrorType(), ErrorDate);
    WorksheetError times;
    EXPECT_FALSE(WorkbookHelper::GetCellDateValue(Op(Num(1), Node::NodeMultiply, Num(2)), 0, 0, &times));
    EXPECT_EQ(times.GetErrorType(), ErrorDate);
    // A date in "*", "/", "^" and unary minus is its serial number, shown as a number.
    EXPECT_EQ(Show(Op(DateSerial(2), Node::NodeMultiply, Num(2)), &code), u"4");
    EXPECT_EQ(code, ErrorNone);
    EXPECT_EQ(NumberOf(Op(DateSerial(2), Node::NodeMultiply, Num(2))), 4);
    EXPECT_EQ(Show(Op(DateSerial(45351), Node::NodeDivide, Num(2)), &code), u"22675.5");
    EXPECT_EQ(Show(Op(DateSerial(3), Node::NodePower, Num(2)), &code), u"9");
    EXPECT_EQ(Show(Op(DateSerial(3), Node::NodeMultiply, DateSerial(2)), &code), u"6");
    EXPECT_EQ(Show(Unary(Node::NodeNegate, DateSerial(45351)), &code), u"-45351");
    EXPECT_EQ(code, ErrorNone);
}

TEST_F(FormulaEvaluationTest, ReferencesAndErrorPropagation) {
    Put(0, 0, Num(5));
    Put(1, 0, Op(At(0, 0), Node::NodeMultiply, Num(2)));  // B1 = A1*2
    Put(2, 0, Op(At(1, 0), Node::NodeDivide, At(3, 0)));  // C1 = B1/D1, D1 empty
    int32_t error = -1;
    EXPECT_EQ(Show(sheet->GetCell(1, 0), &error), u"10");
    EXPECT_EQ(Show(sheet->GetCell(2, 0), &error), u"#DIV/0!");
    EXPECT_EQ(error, ErrorDivZero);
    // The error of an operand reaches every formula above it, and stops the evaluation.
    Ref<Cell> above = Put(3, 1, Op(Num(1), Node::NodeAdd, At(2, 0)));
    EXPECT_EQ(Show(above, &error), u"#DIV/0!");
    EXPECT_EQ(error, ErrorDivZero);
    EXPECT_EQ(NumberOf(above, &error), 0);
    EXPECT_EQ(error, ErrorDivZero);
    // An invalid reference is #REF!.
    EXPECT_EQ(Show(Op(At(0, -1), Node::NodeAdd, Num(1)), &error), u"#REF!");
    EXPECT_EQ(error, ErrorRef);
    // A referred cell is evaluated again only after the caches are cleared.
    EXPECT_EQ(Show(sheet->GetCell(1, 0)), u"10");
    sheet->GetCell(0, 0)->SetNumericValue(6, CellBase::CellTypeNumber, 0);
    EXPECT_EQ(Show(sheet->GetCell(1, 0)), u"10");
    sheet->GetCell(1, 0)->ClearCache();
    sheet->GetCell(0, 0)->ClearCache();
    EXPECT_EQ(Show(sheet->GetCell(1, 0)), u"12");
}

TEST_F(FormulaEvaluationTest, FunctionCallsWithoutAHandlerAreUndefinedNames) {
    int32_t error = -1;
    Ref<Cell> call = Call(4242, {Num(1)});
    EXPECT_EQ(Show(call, &error), u"#NAME?");
    EXPECT_EQ(error, ErrorName);
}

TEST_F(FormulaEvaluationTest, CircularReferences) {
    // A1 = A1 + 1, and a cycle through three cells.
    Put(0, 0, Op(At(0, 0), Node::NodeAdd, Num(1)));
    Put(0, 1, Op(At(0, 2), Node::NodeAdd, Num(1)));
    Put(0, 2, Op(At(0, 3), Node::NodeMultiply, Num(2)));
    Put(0, 3, RefFormula(At(0, 1)));
    for (uint32_t row : {0u, 1u, 2u, 3u}) {
        int32_t error = -1;
        EXPECT_EQ(Show(sheet->GetCell(0, row), &error), u"#CIRC!") << row;
        EXPECT_EQ(error, ErrorCircular) << row;
        EXPECT_EQ(NumberOf(sheet->GetCell(0, row)), 0) << row;
    }
    // Without any stack at all a cycle is caught too.
    Ref<Cell> self = Put(5, 5, Op(At(5, 5), Node::NodeAdd, Num(1)));
    WorksheetError error;
    EXPECT_EQ(self->GetNumberValue(nullptr, 0, 0, false, &error), 0);
    EXPECT_EQ(error.GetErrorType(), ErrorCircular);
    // A cell used twice without a cycle is not circular.
    Put(2, 0, Num(3));
    Ref<Cell> twice = Op(At(2, 0), Node::NodeMultiply, At(2, 0));
    EXPECT_EQ(Show(twice), u"9");
}

TEST_F(FormulaEvaluationTest, ReferredCellEvaluatesAtItsOwnPosition) {
    // The position handed down to an operand is the referred cell's, not the asking formula's.
    Put(1, 0, Op(Num(2), Node::NodeAdd, Num(3)));
    Ref<Cell> formula = Put(2, 4, Op(At(1, 0), Node::NodeMultiply, Num(1)));
    EXPECT_EQ(Show(formula), u"5");
    // B1 = ROW() read from C5 through =B1*1 is row 1 and column 2, not the asker's 5 and 3.
    constexpr int32_t kRow = 51, kColumn = 52;
    Put(1, 0, Call(kRow, {}));
    Put(1, 1, Call(kColumn, {}));
    EXPECT_EQ(Show(Put(2, 4, Op(At(1, 0), Node::NodeMultiply, Num(1)))), u"1");
    EXPECT_EQ(Show(Put(2, 5, Op(At(1, 1), Node::NodeMultiply, Num(1)))), u"2");
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

class DeepEvaluationTest : public tsr::testing::FormulaTest {
protected:
    // A1 holds 1, and every cell below adds 1 to the one above it: An = n.
    void BuildChain(uint32_t length) {
        Put(0, 0, Num(1));
        for (uint32_t row = 1; row < length; ++row)
            Put(0, row, Op(At(0, static_cast<int32_t>(row - 1)), CalculatedCell::NodeAdd, Num(1)));
    }
};

TEST_F(DeepEvaluationTest, LongChainEvaluatedFromTheTopStillComputes) {
    BuildChain(100000);
    int32_t error = -1;
    // The text first, with every cache cold, then the number.
    EXPECT_EQ(Show(sheet->GetCell(0, 99999), &error), u"100000");
    EXPECT_EQ(error, ErrorNone);
    EXPECT_EQ(NumberOf(sheet->GetCell(0, 99999), &error), 100000);
    EXPECT_EQ(error, ErrorNone);
    // Cells in the middle answer too, with no error left behind in their caches.
    EXPECT_EQ(Show(sheet->GetCell(0, 50000), &error), u"50001");
    EXPECT_EQ(error, ErrorNone);
}

TEST_F(DeepEvaluationTest, ChainOfPlainReferencesShowsTheFirstValue) {
    // =A(n-1) all the way down: texts of references are never cached, so each request walks it all.
    Put(0, 0, Str(u"bottom"));
    for (uint32_t row = 1; row < 20000; ++row) Put(0, row, RefFormula(At(0, static_cast<int32_t>(row - 1))));
    int32_t error = -1;
    EXPECT_EQ(Show(sheet->GetCell(0, 19999), &error), u"bottom");
    EXPECT_EQ(error, ErrorNone);
    EXPECT_EQ(TypeOf(sheet->GetCell(0, 19999)), CellBase::CellTypeText);
}

TEST_F(DeepEvaluationTest, DeeplyNestedFormulaComputes) {
    Ref<Cell> root = Num(3);
    for (int i = 0; i < 20001; ++i) root = Unary(CalculatedCell::NodeNegate, root);
    int32_t error = -1;
    EXPECT_EQ(NumberOf(root, &error), -3);
    EXPECT_EQ(error, ErrorNone);
    EXPECT_EQ(Show(root), u"-3");
}

// SUMPRODUCT follows an operator over a range element by element only to a bounded depth, so
// that no nesting runs its recursion out of stack: past the bound the argument is one value.
TEST_F(DeepEvaluationTest, DeepArrayExpressionInSumProductEnds) {
    for (uint32_t row = 0; row < 3; ++row) Put(0, row, Num(row + 1));
    Ref<Cell> shallow = Op(Area(0, 0, 0, 2), CalculatedCell::NodeMultiply, Num(2));
    for (int i = 0; i < 2; ++i) shallow = Unary(CalculatedCell::NodeNegate, shallow);
    EXPECT_EQ(Show(Call(CalculatedCell::FunctionSUMPRODUCT, {shallow})), u"12");
    Ref<Cell> deep = Op(Area(0, 0, 0, 2), CalculatedCell::NodeMultiply, Num(2));
    for (int i = 0; i < 100; ++i) deep = Unary(CalculatedCell::NodeNegate, deep);
    int32_t error = -1;
    const std::u16string shown = Show(Call(CalculatedCell::FunctionSUMPRODUCT, {deep}), &error);
    EXPECT_NE(shown, u"12");
    EXPECT_FALSE(shown.empty());
}

TEST_F(DeepEvaluationTest, LongCycleIsCircular) {
    BuildChain(30000);
    // Close the loop: A1 now refers to the last cell.
    Put(0, 0, Op(At(0, 29999), CalculatedCell::NodeAdd, Num(1)));
    int32_t error = -1;
    EXPECT_EQ(Show(sheet->GetCell(0, 29999), &error), u"#CIRC!");
    EXPECT_EQ(error, WorksheetError::ErrorCircular);
    EXPECT_EQ(Show(sheet->GetCell(0, 12345), &error), u"#CIRC!");
    // Breaking the loop again makes every cell compute.
    Put(0, 0, Num(1));
    for (uint32_t row = 0; row < 30000; ++row) sheet->GetCell(0, row)->ClearCache();
    EXPECT_EQ(Show(sheet->GetCell(0, 29999), &error), u"30000");
    EXPECT_EQ(error, ErrorNone);
}

}  // namespace
}  // namespace tsr
