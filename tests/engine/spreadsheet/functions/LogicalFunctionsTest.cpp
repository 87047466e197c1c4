// The logical and information functions, evaluated through formula nodes as the grid reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spreadsheet/cells/CellArray.h"
#include "tests/engine/spreadsheet/functions/FunctionTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::Text;

// Call picks the function by these ids, so a wrong value makes a case run a different function.
// TRUE_ and FALSE_ carry an underscore because some platform headers define TRUE and FALSE as
// macros, which would replace a plain enumerator of that name.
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
class LogicalFunctionsTest : public tsr::testing::FunctionTest {
protected:
    // Builds a cell that already holds an error code as its numeric value, where DivZero gives a
    // formula that fails when it is evaluated. The cell is handed straight to a call as an
    // argument and is not put on the grid.
    Ref<Cell> ErrorConstant(int32_t code) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        cell->SetNumericValue(code, CellBase::CellTypeError, 0);
        return cell;
    }
    // The base fixture is set up first because the lines below rely on its sheet and its Put.
    // gtest makes a new fixture object for each test, so this grid is filled again before each
    // one.
    void SetUp() override {
        FunctionTest::SetUp();
        // Put, like At, takes the column before the row, both counted from zero: (1, 0) is B1 and
        // (0, 1) is A2. Area takes the first corner and then the last in the same order, so
        // Area(0, 0, 3, 1) is A1:D2.
        Put(0, 0, Num(1));
        Put(1, 0, Num(0));
        Put(2, 0, Str(u"x"));
        Put(0, 1, Num(2));
        Put(1, 1, Bool(true));
        // C2 gets a cell without a value, while D1 is left out on purpose. The ISBLANK cases need
        // both kinds of emptiness, so putting anything in D1 would change what many cases below
        // test.
        Put(2, 1, Cell::cell(sheet.get()));
        Put(3, 1, Str(u"abc"));
        Put(0, 2, DateSerial(43831));
        // B3 holds a formula and not an error constant, so a case that refers to it meets the
        // failure while the reference is being read.
        Put(1, 2, Op(Num(1), CalculatedCell::NodeDivide, Num(0)));
        Put(2, 2, Call(NA, {}));
    }
};

// AND and OR do not stop at the first argument that settles the answer. Texts and empties reached
// through a reference are skipped, and if nothing countable remains the answer is #VALUE!, as for
// C1:D1.
TEST_F(LogicalFunctionsTest, AndOr) {
    // Each formula is built inside a lambda that Check calls when it reaches the case, so it reads
    // the grid as it stands then. The captures by reference hold because Check runs them before it
    // returns.
    Check({
        {"AND(TRUE,1)",
         [&] {
             return Call(AND, {Bool(true), Num(1)});
         },
         u"TRUE", ErrorNone},
        {"AND(1,0): numbers count",
         [&] {
             return Call(AND, {Num(1), Num(0)});
         },
         u"FALSE", ErrorNone},
        {"AND(TRUE,TRUE)",
         [&] {
             return Call(AND, {Bool(true), Bool(true)});
         },
         u"TRUE", ErrorNone},
        {"OR(x)", [&] { return Call(OR, {Str(u"x")}); }, u"#VALUE!", ErrorValue},
        {"OR(FALSE,x): a written text is refused",
         [&] {
             // Str is an argument written in the formula itself and is refused. The next case
             // passes the same text through C1, where it is ignored and FALSE alone decides.
             return Call(OR, {Bool(false), Str(u"x")});
         },
         u"#VALUE!", ErrorValue},
        {"OR(FALSE,C1): a referenced text is skipped",
         [&] {
             return Call(OR, {Bool(false), At(2, 0)});
         },
         u"FALSE", ErrorNone},
        {"AND(TRUE,D1): an empty cell is skipped",
         [&] {
             // An empty cell counted as 0 would turn this into FALSE, so TRUE shows that it was
             // left out.
             return Call(AND, {Bool(true), At(3, 0)});
         },
         u"TRUE", ErrorNone},
        {"AND(FALSE,1/0): every argument is evaluated",
         [&] {
             // FALSE already settles an AND, yet the error of the second argument is the result.
             // An early exit added to the evaluation would break this case and the matching OR
             // case.
             return Call(AND, {Bool(false), DivZero()});
         },
         u"#DIV/0!", ErrorDivZero},
        {"OR(TRUE,1/0)",
         [&] {
             return Call(OR, {Bool(true), DivZero()});
         },
         u"#DIV/0!", ErrorDivZero},
        {"AND(D1:D1) all empty", [&] { return Call(AND, {Area(3, 0, 3, 0)}); }, u"#VALUE!", ErrorValue},
        {"AND(C1:D1) text and empty", [&] { return Call(AND, {Area(2, 0, 3, 0)}); }, u"#VALUE!", ErrorValue},
        {"AND(A1:B1) 1 and 0", [&] { return Call(AND, {Area(0, 0, 1, 0)}); }, u"FALSE", ErrorNone},
        {"AND(A1:A2) 1 and 2", [&] { return Call(AND, {Area(0, 0, 0, 1)}); }, u"TRUE", ErrorNone},
        {"AND(TRUE,A1:D2) mixed",
         [&] {
             // A1:D2 holds 1, 0, "x", nothing, 2, TRUE, an empty cell and "abc". The texts and
             // empties drop out, and the 0 in B1 makes the answer FALSE. OR over the same range is
             // TRUE because of the 1 in A1.
             return Call(AND, {Bool(true), Area(0, 0, 3, 1)});
         },
         u"FALSE", ErrorNone},
        {"OR(A1:D2)", [&] { return Call(OR, {Area(0, 0, 3, 1)}); }, u"TRUE", ErrorNone},
        {"AND(NA())", [&] { return Call(AND, {Call(NA, {})}); }, u"#N/A", ErrorNA},
        {"AND()", [&] { return Call(AND, {}); }, u"#ARG!", ErrorArg},
    });
}

TEST_F(LogicalFunctionsTest, NotTrueFalse) {
    Check({
        {"NOT(0)", [&] { return Call(NOT, {Num(0)}); }, u"TRUE", ErrorNone},
        {"NOT(2.5)", [&] { return Call(NOT, {Num(2.5)}); }, u"FALSE", ErrorNone},
        {"NOT(FALSE)", [&] { return Call(NOT, {Bool(false)}); }, u"TRUE", ErrorNone},
        {"NOT(x)", [&] { return Call(NOT, {Str(u"x")}); }, u"#VALUE!", ErrorValue},
        {"NOT(C1)", [&] { return Call(NOT, {At(2, 0)}); }, u"#VALUE!", ErrorValue},
        {"NOT(D1) empty", [&] { return Call(NOT, {At(3, 0)}); }, u"TRUE", ErrorNone},
        {"NOT(TRUE,FALSE)",
         [&] {
             // A surplus argument is an #ARG! error and is not ignored; TRUE(1) below follows the
             // same rule.
             return Call(NOT, {Bool(true), Bool(false)});
         },
         u"#ARG!", ErrorArg},
        {"TRUE()", [&] { return Call(TRUE_, {}); }, u"TRUE", ErrorNone},
        {"FALSE()", [&] { return Call(FALSE_, {}); }, u"FALSE", ErrorNone},
        {"TRUE(1)", [&] { return Call(TRUE_, {Num(1)}); }, u"#ARG!", ErrorArg},
    });
    // Logicals count as 1 and 0 in arithmetic.
    EXPECT_EQ(NumberOf(Op(Call(TRUE_, {}), CalculatedCell::NodeAdd, Num(1))), 2);
    // The logical result can also be read directly as a number, without arithmetic around it.
    EXPECT_EQ(NumberOf(Call(AND, {Bool(true)})), 1);
}

// IF evaluates its condition and then the chosen branch alone. The DivZero arguments prove this:
// if the branch not taken were evaluated, its #DIV/0! could surface in place of the expected
// value.
TEST_F(LogicalFunctionsTest, If) {
    // D4 is needed by this test alone. Its mixed case checks that the spelling of a condition is
    // matched without regard to case when the text comes from a cell as well.
    Put(3, 3, Str(u"True"));
    Check({
        {"IF(FALSE,1)",
         [&] {
             // With no third argument, a false condition answers the logical FALSE, not an empty
             // value or 0. The type check near the end of this test pins that down.
             return Call(IF, {Bool(false), Num(1)});
         },
         u"FALSE", ErrorNone},
        {"IF(TRUE,1,1/0) never evaluates the third",
         [&] {
             return Call(IF, {Bool(true), Num(1), DivZero()});
         },
         u"1", ErrorNone},
        {"IF(FALSE,1/0,2)",
         [&] {
             return Call(IF, {Bool(false), DivZero(), Num(2)});
         },
         u"2", ErrorNone},
        {"IF(0,a,b)",
         [&] {
             return Call(IF, {Num(0), Str(u"a"), Str(u"b")});
         },
         u"b", ErrorNone},
        {"IF(2.5,a,b)",
         [&] {
             return Call(IF, {Num(2.5), Str(u"a"), Str(u"b")});
         },
         u"a", ErrorNone},
        {"IF(yes,1,2)",
         [&] {
             return Call(IF, {Str(u"yes"), Num(1), Num(2)});
         },
         u"#VALUE!", ErrorValue},
        // As in other spreadsheets, the texts TRUE and FALSE in any case are the condition they
        // spell; a text that spells a number is still no condition.
        {"IF(\"true\",1,2)",
         [&] {
             return Call(IF, {Str(u"true"), Num(1), Num(2)});
         },
         u"1", ErrorNone},
        {"IF(\"FALSE\",1,2)",
         [&] {
             return Call(IF, {Str(u"FALSE"), Num(1), Num(2)});
         },
         u"2", ErrorNone},
        {"IF(D4,1,2) with D4 the text True",
         [&] {
             return Call(IF, {At(3, 3), Num(1), Num(2)});
         },
         u"1", ErrorNone},
        {"IF(\"1\",1,2)",
         [&] {
             return Call(IF, {Str(u"1"), Num(1), Num(2)});
         },
         u"#VALUE!", ErrorValue},
        {"IF(\"\",1,2)",
         [&] {
             return Call(IF, {Str(u""), Num(1), Num(2)});
         },
         u"#VALUE!", ErrorValue},
        {"IF(D1,1,2) empty condition",
         [&] {
             // An empty condition cell counts as false, so the third argument is the answer.
             return Call(IF, {At(3, 0), Num(1), Num(2)});
         },
         u"2", ErrorNone},
        {"IF(A3,a,b) date condition",
         [&] {
             // A date is judged by its serial. 43831 is not 0, so the condition holds.
             return Call(IF, {At(0, 2), Str(u"a"), Str(u"b")});
         },
         u"a", ErrorNone},
        {"IF(1/0,1,2)",
         [&] {
             // An error in the condition becomes the result, and neither branch is chosen.
             return Call(IF, {DivZero(), Num(1), Num(2)});
         },
         u"#DIV/0!", ErrorDivZero},
        {"IF(TRUE,B2) answers a logical",
         [&] {
             return Call(IF, {Bool(true), At(1, 1)});
         },
         u"TRUE", ErrorNone},
        {"IF(A1:A2,1,2) several conditions",
         [&] {
             // A1 and A2 hold 1 and 2, which are both true, but a range of two cells is still
             // refused as a condition. The one-cell range in the next case is read as its cell.
             return Call(IF, {Area(0, 0, 0, 1), Num(1), Num(2)});
         },
         u"#VALUE!", ErrorValue},
        {"IF(A1:A1,1,2) one cell",
         [&] {
             return Call(IF, {Area(0, 0, 0, 0), Num(1), Num(2)});
         },
         u"1", ErrorNone},
        {"IF(TRUE,A1:A1) a one-cell range answers its value",
         [&] {
             // Area(0, 1, 0, 1) is the single cell A2, which holds 2.
             return Call(IF, {Bool(true), Area(0, 1, 0, 1)});
         },
         u"2", ErrorNone},
        {"IF(TRUE)", [&] { return Call(IF, {Bool(true)}); }, u"#ARG!", ErrorArg},
    });
    // A range among the arguments cannot shift which argument is the condition.
    EXPECT_EQ(NumberOf(Call(IF, {Bool(false), Area(0, 0, 3, 3), Num(7)})), 7);
    // The result takes the type of the branch that was chosen, so the same two branches give text
    // for TRUE and a number for FALSE.
    EXPECT_EQ(TypeOf(Call(IF, {Bool(true), Str(u"a"), Num(1)})), CellBase::CellTypeText);
    EXPECT_EQ(TypeOf(Call(IF, {Bool(false), Str(u"a"), Num(1)})), CellBase::CellTypeNumber);
    EXPECT_EQ(TypeOf(Call(IF, {Bool(false), Num(1)})), CellBase::CellTypeLogical);
    EXPECT_EQ(NumberOf(Call(IF, {Bool(true), Num(4), Num(5)})), 4);
}

// IFERROR returns its first argument unless that is an error, whether the error comes from a
// failed evaluation, from an error value such as NA() or through a reference. When the fallback
// replaces it, the error reported beside the text is cleared to ErrorNone.
TEST_F(LogicalFunctionsTest, IfError) {
    Check({
        {"IFERROR(TRUE,FALSE)",
         [&] {
             return Call(IFERROR, {Bool(true), Bool(false)});
         },
         u"TRUE", ErrorNone},
        {"IFERROR(5,7)",
         [&] {
             return Call(IFERROR, {Num(5), Num(7)});
         },
         u"5", ErrorNone},
        {"IFERROR(1/0,7)",
         [&] {
             return Call(IFERROR, {DivZero(), Num(7)});
         },
         u"7", ErrorNone},
        {"IFERROR(NA(),8): an error value fails too",
         [&] {
             return Call(IFERROR, {Call(NA, {}), Num(8)});
         },
         u"8", ErrorNone},
        {"IFERROR(B3,0): a referenced failing formula",
         [&] {
             return Call(IFERROR, {At(1, 2), Num(0)});
         },
         u"0", ErrorNone},
        {"IFERROR(1/0,x)",
         [&] {
             return Call(IFERROR, {DivZero(), Str(u"x")});
         },
         u"x", ErrorNone},
        {"IFERROR(1/0,1/0)",
         [&] {
             // The fallback has no protection of its own: if it fails too, its error is the
             // result.
             return Call(IFERROR, {DivZero(), DivZero()});
         },
         u"#DIV/0!", ErrorDivZero},
        {"IFERROR(abc,1)",
         [&] {
             // Text is an ordinary value here and does not trigger the fallback.
             return Call(IFERROR, {Str(u"abc"), Num(1)});
         },
         u"abc", ErrorNone},
        {"IFERROR(5)", [&] { return Call(IFERROR, {Num(5)}); }, u"#ARG!", ErrorArg},
    });
    // The second argument is not evaluated when the first succeeds.
    EXPECT_EQ(NumberOf(Call(IFERROR, {Num(3), DivZero()})), 3);
}

// These tests look at the kind of value and do not convert it: the text "1" is not a number, while
// a date is. ISEVEN and ISODD do need a number, so they refuse the text "4" and pass on an error,
// but take an empty cell as 0.
TEST_F(LogicalFunctionsTest, IsFunctions) {
    // ISEVEN and ISODD drop the fraction towards zero: -2.9 becomes -2, which is even, where
    // rounding down would give -3. The cases around 2^40 exceed 32 bits, so a narrowing to int32_t
    // would break them; a double still holds 2^40+1 exactly.
    Check({
        {"ISBLANK(D1) absent cell", [&] { return Call(ISBLANK, {At(3, 0)}); }, u"TRUE", ErrorNone},
        {"ISBLANK(C2) empty cell", [&] { return Call(ISBLANK, {At(2, 1)}); }, u"TRUE", ErrorNone},
        {"ISBLANK(A1)", [&] { return Call(ISBLANK, {At(0, 0)}); }, u"FALSE", ErrorNone},
        {"ISBLANK(5)", [&] { return Call(ISBLANK, {Num(5)}); }, u"FALSE", ErrorNone},
        {"ISBLANK(\"\")", [&] { return Call(ISBLANK, {Str(u"")}); }, u"FALSE", ErrorNone},
        {"ISBLANK(D1:D1)", [&] { return Call(ISBLANK, {Area(3, 0, 3, 0)}); }, u"TRUE", ErrorNone},
        {"ISBLANK(C2:C2)", [&] { return Call(ISBLANK, {Area(2, 1, 2, 1)}); }, u"TRUE", ErrorNone},
        {"ISBLANK(invalid reference)",
         [&] {
             // D1 is absent, so a valid reference to it would answer TRUE. FALSE here shows that a
             // broken reference is not taken for a blank one.
             Ref<CellReference> gone = At(3, 0);
             gone->SetValid(false);
             return Call(ISBLANK, {gone});
         },
         u"FALSE", ErrorNone},
        // A range where one value is wanted is its cell in the formula's column (A1's here).
        {"ISBLANK(A1:C1)", [&] { return Call(ISBLANK, {Area(0, 0, 2, 0)}); }, u"FALSE", ErrorNone},
        {"ISBLANK(A2:A3)", [&] { return Call(ISBLANK, {Area(0, 1, 0, 2)}); }, u"FALSE", ErrorNone},
        {"ISNUMBER(A1)", [&] { return Call(ISNUMBER, {At(0, 0)}); }, u"TRUE", ErrorNone},
        {"ISNUMBER(date)", [&] { return Call(ISNUMBER, {At(0, 2)}); }, u"TRUE", ErrorNone},
        {"ISNUMBER(\"1\")", [&] { return Call(ISNUMBER, {Str(u"1")}); }, u"FALSE", ErrorNone},
        {"ISNUMBER(D1)", [&] { return Call(ISNUMBER, {At(3, 0)}); }, u"FALSE", ErrorNone},
        {"ISTEXT(D2)", [&] { return Call(ISTEXT, {At(3, 1)}); }, u"TRUE", ErrorNone},
        {"ISTEXT(1)", [&] { return Call(ISTEXT, {Num(1)}); }, u"FALSE", ErrorNone},
        {"ISNONTEXT(D1)", [&] { return Call(ISNONTEXT, {At(3, 0)}); }, u"TRUE", ErrorNone},
        {"ISNONTEXT(x)", [&] { return Call(ISNONTEXT, {Str(u"x")}); }, u"FALSE", ErrorNone},
        {"ISLOGICAL(B2)", [&] { return Call(ISLOGICAL, {At(1, 1)}); }, u"TRUE", ErrorNone},
        {"ISLOGICAL(1)", [&] { return Call(ISLOGICAL, {Num(1)}); }, u"FALSE", ErrorNone},
        {"ISREF(A1)", [&] { return Call(ISREF, {At(0, 0)}); }, u"TRUE", ErrorNone},
        {"ISREF(A1:B2)", [&] { return Call(ISREF, {Area(0, 0, 1, 1)}); }, u"TRUE", ErrorNone},
        {"ISREF(5)", [&] { return Call(ISREF, {Num(5)}); }, u"FALSE", ErrorNone},
        {"ISEVEN(2.9)", [&] { return Call(ISEVEN, {Num(2.9)}); }, u"TRUE", ErrorNone},
        {"ISEVEN(-2.9)", [&] { return Call(ISEVEN, {Num(-2.9)}); }, u"TRUE", ErrorNone},
        {"ISODD(-3)", [&] { return Call(ISODD, {Num(-3)}); }, u"TRUE", ErrorNone},
        {"ISODD(2^40)", [&] { return Call(ISODD, {Num(1099511627776.0)}); }, u"FALSE", ErrorNone},
        {"ISEVEN(2^40)", [&] { return Call(ISEVEN, {Num(1099511627776.0)}); }, u"TRUE", ErrorNone},
        {"ISODD(2^40+1)", [&] { return Call(ISODD, {Num(1099511627777.0)}); }, u"TRUE", ErrorNone},
        {"ISEVEN(\"4\")", [&] { return Call(ISEVEN, {Str(u"4")}); }, u"#VALUE!", ErrorValue},
        {"ISEVEN(D1) empty", [&] { return Call(ISEVEN, {At(3, 0)}); }, u"TRUE", ErrorNone},
        {"ISEVEN(1/0)", [&] { return Call(ISEVEN, {DivZero()}); }, u"#DIV/0!", ErrorDivZero},
    });
}

// The IS tests and ERROR.TYPE consume the error they are given, which is why these cases expect
// ErrorNone beside their answer. ISERR differs from ISERROR in leaving out #N/A. ERROR.TYPE of
// something that is no error is itself #N/A.
TEST_F(LogicalFunctionsTest, ErrorTests) {
    Check({
        {"ISERROR(1/0)", [&] { return Call(ISERROR, {DivZero()}); }, u"TRUE", ErrorNone},
        {"ISERR(1/0)", [&] { return Call(ISERR, {DivZero()}); }, u"TRUE", ErrorNone},
        {"ISNA(1/0)", [&] { return Call(ISNA, {DivZero()}); }, u"FALSE", ErrorNone},
        {"ISNA(NA())", [&] { return Call(ISNA, {Call(NA, {})}); }, u"TRUE", ErrorNone},
        {"ISERROR(NA())", [&] { return Call(ISERROR, {Call(NA, {})}); }, u"TRUE", ErrorNone},
        {"ISERR(NA())", [&] { return Call(ISERR, {Call(NA, {})}); }, u"FALSE", ErrorNone},
        {"ISNA(C3) a cell holding NA()", [&] { return Call(ISNA, {At(2, 2)}); }, u"TRUE", ErrorNone},
        {"ISERROR(B3) a failing cell", [&] { return Call(ISERROR, {At(1, 2)}); }, u"TRUE", ErrorNone},
        {"ISERROR(1)", [&] { return Call(ISERROR, {Num(1)}); }, u"FALSE", ErrorNone},
        {"ISERROR(D1)", [&] { return Call(ISERROR, {At(3, 0)}); }, u"FALSE", ErrorNone},
        {"ISERROR(invalid reference)",
         [&] {
             // A1 holds a plain 1, so the TRUE comes from the invalid reference and not from the
             // cell behind it.
             Ref<CellReference> gone = At(0, 0);
             gone->SetValid(false);
             return Call(ISERROR, {gone});
         },
         u"TRUE", ErrorNone},
        {"ISNA of a typed #N/A constant", [&] { return Call(ISNA, {ErrorConstant(WorksheetError::ErrorNA)}); }, u"TRUE",
         ErrorNone},
        {"ISERR of a typed #REF! constant", [&] { return Call(ISERR, {ErrorConstant(ErrorRef)}); }, u"TRUE", ErrorNone},
        {"ERROR.TYPE of a typed #REF! constant", [&] { return Call(ERRORTYPE, {ErrorConstant(ErrorRef)}); }, u"4",
         ErrorNone},
        {"ERROR.TYPE(1/0)", [&] { return Call(ERRORTYPE, {DivZero()}); }, u"2", ErrorNone},
        {"ERROR.TYPE(NA())", [&] { return Call(ERRORTYPE, {Call(NA, {})}); }, u"7", ErrorNone},
        {"ERROR.TYPE(5)", [&] { return Call(ERRORTYPE, {Num(5)}); }, u"#N/A", ErrorNA},
        {"ERROR.TYPE(D1)", [&] { return Call(ERRORTYPE, {At(3, 0)}); }, u"#N/A", ErrorNA},
        {"ERROR.TYPE(x)", [&] { return Call(ERRORTYPE, {Str(u"x")}); }, u"#N/A", ErrorNA},
        {"ERROR.TYPE(B3)", [&] { return Call(ERRORTYPE, {At(1, 2)}); }, u"2", ErrorNone},
        {"NA()", [&] { return Call(NA, {}); }, u"#N/A", ErrorNone},
        {"NA(1)", [&] { return Call(NA, {Num(1)}); }, u"#ARG!", ErrorArg},
    });
    // NA() succeeds with an error as its value: Show reports #N/A with ErrorNone, and the result
    // has the error type and reads as 7. Functions that take it as an argument still treat it as a
    // failure, as AND(NA()) does with ErrorNA.
    EXPECT_EQ(NumberOf(Call(NA, {})), 7);
    EXPECT_EQ(TypeOf(Call(NA, {})), CellBase::CellTypeError);
}

// TYPE answers for an error instead of passing it on, so 1/0 gives 16 with ErrorNone. A range of
// several cells also gives 16, but a one-cell range is classed by its cell: A1:A1 gives 1. An
// empty cell counts as a number.
TEST_F(LogicalFunctionsTest, NAndType) {
    Check({
        {"N(TRUE)", [&] { return Call(N, {Bool(true)}); }, u"1", ErrorNone},
        {"N(12 as text)", [&] { return Call(N, {Str(u"12")}); }, u"0", ErrorNone},
        {"N(3.5)", [&] { return Call(N, {Num(3.5)}); }, u"3.5", ErrorNone},
        {"N(date)", [&] { return Call(N, {At(0, 2)}); }, u"43831", ErrorNone},
        {"N(D1)", [&] { return Call(N, {At(3, 0)}); }, u"0", ErrorNone},
        {"N(1/0)", [&] { return Call(N, {DivZero()}); }, u"#DIV/0!", ErrorDivZero},
        {"TYPE(5)", [&] { return Call(TYPE, {Num(5)}); }, u"1", ErrorNone},
        {"TYPE(a)", [&] { return Call(TYPE, {Str(u"a")}); }, u"2", ErrorNone},
        {"TYPE(TRUE)", [&] { return Call(TYPE, {Bool(true)}); }, u"4", ErrorNone},
        {"TYPE(D1)", [&] { return Call(TYPE, {At(3, 0)}); }, u"1", ErrorNone},
        {"TYPE(date)", [&] { return Call(TYPE, {At(0, 2)}); }, u"1", ErrorNone},
        {"TYPE(A1:C3)", [&] { return Call(TYPE, {Area(0, 0, 2, 2)}); }, u"16", ErrorNone},
        {"TYPE(A1:A1)", [&] { return Call(TYPE, {Area(0, 0, 0, 0)}); }, u"1", ErrorNone},
        {"TYPE(NA())", [&] { return Call(TYPE, {Call(NA, {})}); }, u"16", ErrorNone},
        {"TYPE(1/0)", [&] { return Call(TYPE, {DivZero()}); }, u"16", ErrorNone},
        {"TYPE({1,2})",
         [&] {
             // A cell array is built from an array of rows, each of which is an array of cells.
             // {1,2} is therefore one row with two entries, and the outer array is needed even for
             // a single row.
             Ref<MutableArray> row = MutableArray::create();
             row->addObject(Num(1));
             row->addObject(Num(2));
             Ref<MutableArray> rows = MutableArray::create();
             rows->addObject(row);
             return Call(TYPE, {CellArray::cellArray(sheet.get(), rows)});
         },
         u"64", ErrorNone},
        {"TYPE()", [&] { return Call(TYPE, {}); }, u"#ARG!", ErrorArg},
    });
}

TEST_F(LogicalFunctionsTest, NCountsDatesInTheWorkbooksOwnSystem) {
    // The date system is switched before the date is put in, so that the cell is created and read
    // under the same setting.
    sheet->SetUse1904DateSystem(true);
    // The returned cell is kept so that its own number serves as the expected value. The test thus
    // requires that both readings agree, without fixing a serial. F6 lies clear of the cells
    // filled in SetUp.
    Ref<Cell> date = Put(5, 5, DateSerial(100));
    // The serial shown is the one the workbook counts in.
    EXPECT_EQ(NumberOf(Call(N, {At(5, 5)})), NumberOf(date));
}

TEST_F(LogicalFunctionsTest, RowAndColumn) {
    // Read at C5 (column 2, row 4).
    auto at = [&](Ref<Cell> formula, int32_t* error) {
        // A new holder for each call keeps an error from an earlier call out of the next result.
        WorksheetError holder;
        // The row comes before the column here, the reverse of At and Put: 4, 2 is C5.
        const double number = WorkbookHelper::GetCellNumberValue(formula, 4, 2, &holder);
        *error = holder.GetErrorType();
        return number;
    };
    int32_t error = -1;
    // Without an argument the answer is the position the formula is read at, counted from one:
    // column index 2 gives 3, and row index 4 gives 5 in the next check.
    EXPECT_EQ(at(Call(COLUMN, {}), &error), 3);
    EXPECT_EQ(at(Call(ROW, {}), &error), 5);
    // A range answers with its first row or column. Area(1, 6, 3, 8) is B7:D9, so ROW gives 7 and
    // COLUMN gives 2.
    EXPECT_EQ(at(Call(ROW, {Area(1, 6, 3, 8)}), &error), 7);
    EXPECT_EQ(at(Call(COLUMN, {Area(1, 6, 3, 8)}), &error), 2);
    EXPECT_EQ(at(Call(ROW, {At(9, 99)}), &error), 100);
    // Each call overwrites error, so this checks the outcome of the call just above.
    EXPECT_EQ(error, ErrorNone);
    // A plain number has no position, so it is refused as an argument. The returned number is
    // ignored in this and the later failing calls, because the error is what matters.
    at(Call(ROW, {Num(5)}), &error);
    EXPECT_EQ(error, ErrorArg);
    // At most one reference is accepted, even when both name the same cell.
    at(Call(ROW, {At(0, 0), At(0, 0)}), &error);
    EXPECT_EQ(error, ErrorArg);
    Ref<CellRange> gone = Area(0, 0, 1, 1);
    // Once the range is invalid its corners no longer count: COLUMN reports ErrorRef, not the 1
    // that A1:B2 would give.
    gone->SetValid(false);
    at(Call(COLUMN, {gone}), &error);
    EXPECT_EQ(error, ErrorRef);
}

}  // namespace
}  // namespace tsr
