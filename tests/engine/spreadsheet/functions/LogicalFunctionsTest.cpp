// The logical and information functions, evaluated through formula nodes as the grid reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spreadsheet/cells/CellArray.h"
#include "tests/engine/spreadsheet/functions/FunctionTestSupport.h"

namespace tsr {
namespace {

using testing::Text;
constexpr int32_t kNone = 0;
constexpr int32_t kDiv0 = WorksheetError::ErrorDivZero;
constexpr int32_t kValue = WorksheetError::ErrorValue;
constexpr int32_t kRef = WorksheetError::ErrorRef;
constexpr int32_t kNA = WorksheetError::ErrorNA;
constexpr int32_t kArg = WorksheetError::ErrorArg;

enum Fn : int32_t {
    AND = 251,
    OR = 252,
    NOT = 253,
    TRUE_ = 254,
    FALSE_ = 255,
    IF = 250,
    IFERROR = 256,
    ISBLANK = 600,
    ISERR = 601,
    ISERROR = 602,
    ISLOGICAL = 603,
    ISNA = 604,
    ISNONTEXT = 605,
    ISNUMBER = 606,
    ISREF = 607,
    ISTEXT = 608,
    ISEVEN = 609,
    ISODD = 610,
    ERRORTYPE = 59,
    NA = 60,
    N = 53,
    TYPE = 61,
    ROW = 51,
    COLUMN = 52,
};

// A1 = 1, B1 = 0, C1 = "x", D1 empty (never created), A2 = 2, B2 = TRUE, C2 = a cell that exists but
// is empty, D2 = "abc", A3 = a date (serial 43831, 1 Jan 2020), B3 = 1/0, C3 = NA().
class LogicalFunctionsTest : public testing::FunctionTest {
protected:
    Ref<Cell> ErrorConstant(int32_t code) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        cell->SetNumericValue(code, CellBase::CellTypeError, 0);
        return cell;
    }
    void SetUp() override {
        FunctionTest::SetUp();
        Put(0, 0, Num(1));
        Put(1, 0, Num(0));
        Put(2, 0, Str(u"x"));
        Put(0, 1, Num(2));
        Put(1, 1, Bool(true));
        Put(2, 1, Cell::cell(sheet.get()));
        Put(3, 1, Str(u"abc"));
        Put(0, 2, DateSerial(43831));
        Put(1, 2, Op(Num(1), CalculatedCell::NodeDivide, Num(0)));
        Put(2, 2, Call(NA, {}));
    }
};

TEST_F(LogicalFunctionsTest, AndOr) {
    Check({
        {"AND(TRUE,1)",
         [&] {
             return Call(AND, {Bool(true), Num(1)});
         },
         u"TRUE", kNone},
        {"AND(1,0): numbers count",
         [&] {
             return Call(AND, {Num(1), Num(0)});
         },
         u"FALSE", kNone},
        {"AND(TRUE,TRUE)",
         [&] {
             return Call(AND, {Bool(true), Bool(true)});
         },
         u"TRUE", kNone},
        {"OR(x)", [&] { return Call(OR, {Str(u"x")}); }, u"#VALUE!", kValue},
        {"OR(FALSE,x): a written text is refused",
         [&] {
             return Call(OR, {Bool(false), Str(u"x")});
         },
         u"#VALUE!", kValue},
        {"OR(FALSE,C1): a referenced text is skipped",
         [&] {
             return Call(OR, {Bool(false), At(2, 0)});
         },
         u"FALSE", kNone},
        {"AND(TRUE,D1): an empty cell is skipped",
         [&] {
             return Call(AND, {Bool(true), At(3, 0)});
         },
         u"TRUE", kNone},
        {"AND(FALSE,1/0): every argument is evaluated",
         [&] {
             return Call(AND, {Bool(false), DivZero()});
         },
         u"#DIV/0!", kDiv0},
        {"OR(TRUE,1/0)",
         [&] {
             return Call(OR, {Bool(true), DivZero()});
         },
         u"#DIV/0!", kDiv0},
        {"AND(D1:D1) all empty", [&] { return Call(AND, {Area(3, 0, 3, 0)}); }, u"#VALUE!", kValue},
        {"AND(C1:D1) text and empty", [&] { return Call(AND, {Area(2, 0, 3, 0)}); }, u"#VALUE!", kValue},
        {"AND(A1:B1) 1 and 0", [&] { return Call(AND, {Area(0, 0, 1, 0)}); }, u"FALSE", kNone},
        {"AND(A1:A2) 1 and 2", [&] { return Call(AND, {Area(0, 0, 0, 1)}); }, u"TRUE", kNone},
        {"AND(TRUE,A1:D2) mixed",
         [&] {
             return Call(AND, {Bool(true), Area(0, 0, 3, 1)});
         },
         u"FALSE", kNone},
        {"OR(A1:D2)", [&] { return Call(OR, {Area(0, 0, 3, 1)}); }, u"TRUE", kNone},
        {"AND(NA())", [&] { return Call(AND, {Call(NA, {})}); }, u"#N/A", kNA},
        {"AND()", [&] { return Call(AND, {}); }, u"#ARG!", kArg},
    });
}

TEST_F(LogicalFunctionsTest, NotTrueFalse) {
    Check({
        {"NOT(0)", [&] { return Call(NOT, {Num(0)}); }, u"TRUE", kNone},
        {"NOT(2.5)", [&] { return Call(NOT, {Num(2.5)}); }, u"FALSE", kNone},
        {"NOT(FALSE)", [&] { return Call(NOT, {Bool(false)}); }, u"TRUE", kNone},
        {"NOT(x)", [&] { return Call(NOT, {Str(u"x")}); }, u"#VALUE!", kValue},
        {"NOT(C1)", [&] { return Call(NOT, {At(2, 0)}); }, u"#VALUE!", kValue},
        {"NOT(D1) empty", [&] { return Call(NOT, {At(3, 0)}); }, u"TRUE", kNone},
        {"NOT(TRUE,FALSE)",
         [&] {
             return Call(NOT, {Bool(true), Bool(false)});
         },
         u"#ARG!", kArg},
        {"TRUE()", [&] { return Call(TRUE_, {}); }, u"TRUE", kNone},
        {"FALSE()", [&] { return Call(FALSE_, {}); }, u"FALSE", kNone},
        {"TRUE(1)", [&] { return Call(TRUE_, {Num(1)}); }, u"#ARG!", kArg},
    });
    // Logicals count as 1 and 0 in arithmetic.
    EXPECT_EQ(NumberOf(Op(Call(TRUE_, {}), CalculatedCell::NodeAdd, Num(1))), 2);
    EXPECT_EQ(NumberOf(Call(AND, {Bool(true)})), 1);
}

TEST_F(LogicalFunctionsTest, If) {
    Check({
        {"IF(FALSE,1)",
         [&] {
             return Call(IF, {Bool(false), Num(1)});
         },
         u"FALSE", kNone},
        {"IF(TRUE,1,1/0) never evaluates the third",
         [&] {
             return Call(IF, {Bool(true), Num(1), DivZero()});
         },
         u"1", kNone},
        {"IF(FALSE,1/0,2)",
         [&] {
             return Call(IF, {Bool(false), DivZero(), Num(2)});
         },
         u"2", kNone},
        {"IF(0,a,b)",
         [&] {
             return Call(IF, {Num(0), Str(u"a"), Str(u"b")});
         },
         u"b", kNone},
        {"IF(2.5,a,b)",
         [&] {
             return Call(IF, {Num(2.5), Str(u"a"), Str(u"b")});
         },
         u"a", kNone},
        {"IF(yes,1,2)",
         [&] {
             return Call(IF, {Str(u"yes"), Num(1), Num(2)});
         },
         u"#VALUE!", kValue},
        {"IF(D1,1,2) empty condition",
         [&] {
             return Call(IF, {At(3, 0), Num(1), Num(2)});
         },
         u"2", kNone},
        {"IF(A3,a,b) date condition",
         [&] {
             return Call(IF, {At(0, 2), Str(u"a"), Str(u"b")});
         },
         u"a", kNone},
        {"IF(1/0,1,2)",
         [&] {
             return Call(IF, {DivZero(), Num(1), Num(2)});
         },
         u"#DIV/0!", kDiv0},
        {"IF(TRUE,B2) answers a logical",
         [&] {
             return Call(IF, {Bool(true), At(1, 1)});
         },
         u"TRUE", kNone},
        {"IF(A1:A2,1,2) several conditions",
         [&] {
             return Call(IF, {Area(0, 0, 0, 1), Num(1), Num(2)});
         },
         u"#VALUE!", kValue},
        {"IF(A1:A1,1,2) one cell",
         [&] {
             return Call(IF, {Area(0, 0, 0, 0), Num(1), Num(2)});
         },
         u"1", kNone},
        {"IF(TRUE,A1:A1) a one-cell range answers its value",
         [&] {
             return Call(IF, {Bool(true), Area(0, 1, 0, 1)});
         },
         u"2", kNone},
        {"IF(TRUE)", [&] { return Call(IF, {Bool(true)}); }, u"#ARG!", kArg},
    });
    // A range among the arguments cannot shift which argument is the condition.
    EXPECT_EQ(NumberOf(Call(IF, {Bool(false), Area(0, 0, 3, 3), Num(7)})), 7);
    EXPECT_EQ(TypeOf(Call(IF, {Bool(true), Str(u"a"), Num(1)})), CellBase::CellTypeText);
    EXPECT_EQ(TypeOf(Call(IF, {Bool(false), Str(u"a"), Num(1)})), CellBase::CellTypeNumber);
    EXPECT_EQ(TypeOf(Call(IF, {Bool(false), Num(1)})), CellBase::CellTypeLogical);
    EXPECT_EQ(NumberOf(Call(IF, {Bool(true), Num(4), Num(5)})), 4);
}

TEST_F(LogicalFunctionsTest, IfError) {
    Check({
        {"IFERROR(TRUE,FALSE)",
         [&] {
             return Call(IFERROR, {Bool(true), Bool(false)});
         },
         u"TRUE", kNone},
        {"IFERROR(5,7)",
         [&] {
             return Call(IFERROR, {Num(5), Num(7)});
         },
         u"5", kNone},
        {"IFERROR(1/0,7)",
         [&] {
             return Call(IFERROR, {DivZero(), Num(7)});
         },
         u"7", kNone},
        {"IFERROR(NA(),8): an error value fails too",
         [&] {
             return Call(IFERROR, {Call(NA, {}), Num(8)});
         },
         u"8", kNone},
        {"IFERROR(B3,0): a referenced failing formula",
         [&] {
             return Call(IFERROR, {At(1, 2), Num(0)});
         },
         u"0", kNone},
        {"IFERROR(1/0,x)",
         [&] {
             return Call(IFERROR, {DivZero(), Str(u"x")});
         },
         u"x", kNone},
        {"IFERROR(1/0,1/0)",
         [&] {
             return Call(IFERROR, {DivZero(), DivZero()});
         },
         u"#DIV/0!", kDiv0},
        {"IFERROR(abc,1)",
         [&] {
             return Call(IFERROR, {Str(u"abc"), Num(1)});
         },
         u"abc", kNone},
        {"IFERROR(5)", [&] { return Call(IFERROR, {Num(5)}); }, u"#ARG!", kArg},
    });
    // The second argument is not evaluated when the first succeeds.
    EXPECT_EQ(NumberOf(Call(IFERROR, {Num(3), DivZero()})), 3);
}

TEST_F(LogicalFunctionsTest, IsFunctions) {
    Check({
        {"ISBLANK(D1) absent cell", [&] { return Call(ISBLANK, {At(3, 0)}); }, u"TRUE", kNone},
        {"ISBLANK(C2) empty cell", [&] { return Call(ISBLANK, {At(2, 1)}); }, u"TRUE", kNone},
        {"ISBLANK(A1)", [&] { return Call(ISBLANK, {At(0, 0)}); }, u"FALSE", kNone},
        {"ISBLANK(5)", [&] { return Call(ISBLANK, {Num(5)}); }, u"FALSE", kNone},
        {"ISBLANK(\"\")", [&] { return Call(ISBLANK, {Str(u"")}); }, u"FALSE", kNone},
        {"ISBLANK(D1:D1)", [&] { return Call(ISBLANK, {Area(3, 0, 3, 0)}); }, u"TRUE", kNone},
        {"ISBLANK(C2:C2)", [&] { return Call(ISBLANK, {Area(2, 1, 2, 1)}); }, u"TRUE", kNone},
        {"ISBLANK(invalid reference)",
         [&] {
             Ref<CellReference> gone = At(3, 0);
             gone->SetValid(false);
             return Call(ISBLANK, {gone});
         },
         u"FALSE", kNone},
        {"ISBLANK(A1:C1)", [&] { return Call(ISBLANK, {Area(0, 0, 2, 0)}); }, u"#ARG!", kArg},
        {"ISNUMBER(A1)", [&] { return Call(ISNUMBER, {At(0, 0)}); }, u"TRUE", kNone},
        {"ISNUMBER(date)", [&] { return Call(ISNUMBER, {At(0, 2)}); }, u"TRUE", kNone},
        {"ISNUMBER(\"1\")", [&] { return Call(ISNUMBER, {Str(u"1")}); }, u"FALSE", kNone},
        {"ISNUMBER(D1)", [&] { return Call(ISNUMBER, {At(3, 0)}); }, u"FALSE", kNone},
        {"ISTEXT(D2)", [&] { return Call(ISTEXT, {At(3, 1)}); }, u"TRUE", kNone},
        {"ISTEXT(1)", [&] { return Call(ISTEXT, {Num(1)}); }, u"FALSE", kNone},
        {"ISNONTEXT(D1)", [&] { return Call(ISNONTEXT, {At(3, 0)}); }, u"TRUE", kNone},
        {"ISNONTEXT(x)", [&] { return Call(ISNONTEXT, {Str(u"x")}); }, u"FALSE", kNone},
        {"ISLOGICAL(B2)", [&] { return Call(ISLOGICAL, {At(1, 1)}); }, u"TRUE", kNone},
        {"ISLOGICAL(1)", [&] { return Call(ISLOGICAL, {Num(1)}); }, u"FALSE", kNone},
        {"ISREF(A1)", [&] { return Call(ISREF, {At(0, 0)}); }, u"TRUE", kNone},
        {"ISREF(A1:B2)", [&] { return Call(ISREF, {Area(0, 0, 1, 1)}); }, u"TRUE", kNone},
        {"ISREF(5)", [&] { return Call(ISREF, {Num(5)}); }, u"FALSE", kNone},
        {"ISEVEN(2.9)", [&] { return Call(ISEVEN, {Num(2.9)}); }, u"TRUE", kNone},
        {"ISEVEN(-2.9)", [&] { return Call(ISEVEN, {Num(-2.9)}); }, u"TRUE", kNone},
        {"ISODD(-3)", [&] { return Call(ISODD, {Num(-3)}); }, u"TRUE", kNone},
        {"ISODD(2^40)", [&] { return Call(ISODD, {Num(1099511627776.0)}); }, u"FALSE", kNone},
        {"ISEVEN(2^40)", [&] { return Call(ISEVEN, {Num(1099511627776.0)}); }, u"TRUE", kNone},
        {"ISODD(2^40+1)", [&] { return Call(ISODD, {Num(1099511627777.0)}); }, u"TRUE", kNone},
        {"ISEVEN(\"4\")", [&] { return Call(ISEVEN, {Str(u"4")}); }, u"#VALUE!", kValue},
        {"ISEVEN(D1) empty", [&] { return Call(ISEVEN, {At(3, 0)}); }, u"TRUE", kNone},
        {"ISEVEN(1/0)", [&] { return Call(ISEVEN, {DivZero()}); }, u"#DIV/0!", kDiv0},
    });
}

TEST_F(LogicalFunctionsTest, ErrorTests) {
    Check({
        {"ISERROR(1/0)", [&] { return Call(ISERROR, {DivZero()}); }, u"TRUE", kNone},
        {"ISERR(1/0)", [&] { return Call(ISERR, {DivZero()}); }, u"TRUE", kNone},
        {"ISNA(1/0)", [&] { return Call(ISNA, {DivZero()}); }, u"FALSE", kNone},
        {"ISNA(NA())", [&] { return Call(ISNA, {Call(NA, {})}); }, u"TRUE", kNone},
        {"ISERROR(NA())", [&] { return Call(ISERROR, {Call(NA, {})}); }, u"TRUE", kNone},
        {"ISERR(NA())", [&] { return Call(ISERR, {Call(NA, {})}); }, u"FALSE", kNone},
        {"ISNA(C3) a cell holding NA()", [&] { return Call(ISNA, {At(2, 2)}); }, u"TRUE", kNone},
        {"ISERROR(B3) a failing cell", [&] { return Call(ISERROR, {At(1, 2)}); }, u"TRUE", kNone},
        {"ISERROR(1)", [&] { return Call(ISERROR, {Num(1)}); }, u"FALSE", kNone},
        {"ISERROR(D1)", [&] { return Call(ISERROR, {At(3, 0)}); }, u"FALSE", kNone},
        {"ISERROR(invalid reference)",
         [&] {
             Ref<CellReference> gone = At(0, 0);
             gone->SetValid(false);
             return Call(ISERROR, {gone});
         },
         u"TRUE", kNone},
        {"ISNA of a typed #N/A constant", [&] { return Call(ISNA, {ErrorConstant(WorksheetError::ErrorNA)}); }, u"TRUE",
         kNone},
        {"ISERR of a typed #REF! constant", [&] { return Call(ISERR, {ErrorConstant(kRef)}); }, u"TRUE", kNone},
        {"ERROR.TYPE of a typed #REF! constant", [&] { return Call(ERRORTYPE, {ErrorConstant(kRef)}); }, u"4", kNone},
        {"ERROR.TYPE(1/0)", [&] { return Call(ERRORTYPE, {DivZero()}); }, u"2", kNone},
        {"ERROR.TYPE(NA())", [&] { return Call(ERRORTYPE, {Call(NA, {})}); }, u"7", kNone},
        {"ERROR.TYPE(5)", [&] { return Call(ERRORTYPE, {Num(5)}); }, u"#N/A", kNA},
        {"ERROR.TYPE(D1)", [&] { return Call(ERRORTYPE, {At(3, 0)}); }, u"#N/A", kNA},
        {"ERROR.TYPE(x)", [&] { return Call(ERRORTYPE, {Str(u"x")}); }, u"#N/A", kNA},
        {"ERROR.TYPE(B3)", [&] { return Call(ERRORTYPE, {At(1, 2)}); }, u"2", kNone},
        {"NA()", [&] { return Call(NA, {}); }, u"#N/A", kNone},
        {"NA(1)", [&] { return Call(NA, {Num(1)}); }, u"#ARG!", kArg},
    });
    EXPECT_EQ(NumberOf(Call(NA, {})), 7);
    EXPECT_EQ(TypeOf(Call(NA, {})), CellBase::CellTypeError);
}

TEST_F(LogicalFunctionsTest, NAndType) {
    Check({
        {"N(TRUE)", [&] { return Call(N, {Bool(true)}); }, u"1", kNone},
        {"N(12 as text)", [&] { return Call(N, {Str(u"12")}); }, u"0", kNone},
        {"N(3.5)", [&] { return Call(N, {Num(3.5)}); }, u"3.5", kNone},
        {"N(date)", [&] { return Call(N, {At(0, 2)}); }, u"43831", kNone},
        {"N(D1)", [&] { return Call(N, {At(3, 0)}); }, u"0", kNone},
        {"N(1/0)", [&] { return Call(N, {DivZero()}); }, u"#DIV/0!", kDiv0},
        {"TYPE(5)", [&] { return Call(TYPE, {Num(5)}); }, u"1", kNone},
        {"TYPE(a)", [&] { return Call(TYPE, {Str(u"a")}); }, u"2", kNone},
        {"TYPE(TRUE)", [&] { return Call(TYPE, {Bool(true)}); }, u"4", kNone},
        {"TYPE(D1)", [&] { return Call(TYPE, {At(3, 0)}); }, u"1", kNone},
        {"TYPE(date)", [&] { return Call(TYPE, {At(0, 2)}); }, u"1", kNone},
        {"TYPE(A1:C3)", [&] { return Call(TYPE, {Area(0, 0, 2, 2)}); }, u"16", kNone},
        {"TYPE(A1:A1)", [&] { return Call(TYPE, {Area(0, 0, 0, 0)}); }, u"1", kNone},
        {"TYPE(NA())", [&] { return Call(TYPE, {Call(NA, {})}); }, u"16", kNone},
        {"TYPE(1/0)", [&] { return Call(TYPE, {DivZero()}); }, u"16", kNone},
        {"TYPE({1,2})",
         [&] {
             Ref<MutableArray> row = MutableArray::create();
             row->addObject(Num(1));
             row->addObject(Num(2));
             Ref<MutableArray> rows = MutableArray::create();
             rows->addObject(row);
             return Call(TYPE, {CellArray::cellArray(sheet.get(), rows)});
         },
         u"64", kNone},
        {"TYPE()", [&] { return Call(TYPE, {}); }, u"#ARG!", kArg},
    });
}

TEST_F(LogicalFunctionsTest, NCountsDatesInTheWorkbooksOwnSystem) {
    sheet->SetUse1904DateSystem(true);
    Ref<Cell> date = Put(5, 5, DateSerial(100));
    // The serial shown is the one the workbook counts in.
    EXPECT_EQ(NumberOf(Call(N, {At(5, 5)})), NumberOf(date));
}

TEST_F(LogicalFunctionsTest, RowAndColumn) {
    // Read at C5 (column 2, row 4).
    auto at = [&](Ref<Cell> formula, int32_t* error) {
        WorksheetError holder;
        const double number = WorkbookHelper::GetCellNumberValue(formula, 4, 2, &holder);
        *error = holder.GetErrorType();
        return number;
    };
    int32_t error = -1;
    EXPECT_EQ(at(Call(COLUMN, {}), &error), 3);
    EXPECT_EQ(at(Call(ROW, {}), &error), 5);
    EXPECT_EQ(at(Call(ROW, {Area(1, 6, 3, 8)}), &error), 7);
    EXPECT_EQ(at(Call(COLUMN, {Area(1, 6, 3, 8)}), &error), 2);
    EXPECT_EQ(at(Call(ROW, {At(9, 99)}), &error), 100);
    EXPECT_EQ(error, kNone);
    at(Call(ROW, {Num(5)}), &error);
    EXPECT_EQ(error, kArg);
    at(Call(ROW, {At(0, 0), At(0, 0)}), &error);
    EXPECT_EQ(error, kArg);
    Ref<CellRange> gone = Area(0, 0, 1, 1);
    gone->SetValid(false);
    at(Call(COLUMN, {gone}), &error);
    EXPECT_EQ(error, kRef);
}

}  // namespace
}  // namespace tsr
