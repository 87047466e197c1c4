// Calls of the mathematical and trigonometric functions through their registered handlers: the
// argument shapes, the reading of cells and the errors; the arithmetic itself is covered by the
// kernel tests.
#include <cmath>
#include <numbers>

#include "tests/engine/spreadsheet/functions/FunctionCallDriver.h"

namespace tsr::testing {
namespace {

class MathFunctionHandlersTest : public FunctionCallTest {};

TEST_F(MathFunctionHandlersTest, RegisteredUnderTheirNamesAndGroups) {
    struct Case {
        int32_t function;
        const char16_t* name;
        int32_t group;
        uint32_t minArgs, maxArgs;
    };
    // These rows pin the number, name, group and argument limits together. A function with an
    // optional argument has a maximum above its minimum, as LOG with 1 and 2, and RAND allows no
    // argument at all.
    const Case cases[] = {
        {0, u"SUM", 1, 1, FunctionHandler::UnlimitedArgs},
        {4, u"SIN", 3, 1, 1},
        {10, u"POWER", 1, 2, 2},
        {18, u"LOG", 1, 1, 2},
        {33, u"TRUNC", 1, 1, 2},
        {43, u"ATAN2", 3, 2, 2},
        {47, u"COMBIN", 3, 2, 2},
        {70, u"RAND", 1, 0, 0},
        {706, u"ATANH", 3, 1, 1},
        {1052, u"MROUND", 1, 2, 2},
    };
    for (const auto& c : cases) {
        FunctionHandler* handler = FunctionHandler::FindFunctionHandler(c.function);
        // ASSERT ends the test here, because the lines below call through the pointer.
        ASSERT_NE(handler, nullptr) << c.function;
        EXPECT_EQ(Text(handler->GetName()), c.name);
        EXPECT_EQ(handler->GetFunctionGroup(), c.group) << U8(c.name);
        EXPECT_EQ(handler->GetMinArgs(), c.minArgs) << U8(c.name);
        EXPECT_EQ(handler->GetMaxArgs(), c.maxArgs) << U8(c.name);
        EXPECT_NE(handler->GetDescription(), nullptr) << U8(c.name);
        // Both lookups must lead to the same handler object, so the pointers themselves are
        // compared.
        EXPECT_EQ(FunctionHandler::FindFunctionHandlerByName(String::literal(c.name).get()), handler);
    }
    EXPECT_EQ(Text(FunctionHandler::FindFunctionHandler(11)->GetDescription()),
              u"The SQRT() function returns the square root of a number.");
}

TEST_F(MathFunctionHandlersTest, OneArgumentFunctionsAndTheirDomainErrors) {
    constexpr double pi = std::numbers::pi;
    Expect(11, {N(16)}, {4}, "SQRT(16)");
    Expect(11, {N(-1)}, Error(ErrorNum), "SQRT(-1)");
    Expect(14, {N(-2.5)}, {2.5}, "ABS(-2.5)");
    Expect(21, {N(-3)}, Error(ErrorNum), "FACT(-3)");
    // The fraction is cut before the factorial is taken: 5.9 becomes 5, and 5! is 120.
    Expect(21, {N(5.9)}, {120}, "FACT(5.9)");
    Expect(28, {N(0)}, Error(ErrorNum), "LN(0)");
    // The result would exceed the largest double, which is reported as an error instead of
    // infinity.
    Expect(20, {N(1000)}, Error(ErrorNum), "EXP(1000)");
    Expect(7, {N(2)}, Error(ErrorNum), "ASIN(2)");
    Expect(706, {N(1)}, Error(ErrorNum), "ATANH(1)");
    Expect(4, {N(pi / 2)}, {1}, "SIN(PI()/2)");
    Expect(16, {N(-1)}, {-2}, "EVEN(-1)");
    // A text that reads as a number is its number.
    Expect(11, {T(u"9")}, {3}, "SQRT(\"9\")");
}

TEST_F(MathFunctionHandlersTest, ArgumentShapes) {
    // A1:A3 hold 9, 16 and 25, so a function that reads just the first cell sees 9 and SQRT gives
    // 3.
    PutColumn(0, {9, 16, 25});
    // First cell only.
    Expect(11, {Range(0, 0, 0, 2)}, {3}, "SQRT(A1:A3)");
    // One value required.
    Expect(35, {Range(0, 0, 0, 1)}, Error(ErrorValue), "DEGREES(A1:A2)");
    Expect(32, {Range(0, 0, 0, 1)}, Error(ErrorValue), "INT(A1:A2)");
    // A pair takes two values, a third is an argument error.
    Expect(10, {Range(0, 0, 0, 1)}, Error(ErrorArg), "POWER(A1:A2) has one written argument");
    // The two cells and the written 2 make three values for a function of two.
    Expect(10, {Range(0, 0, 0, 1), N(2)}, Error(ErrorArg), "POWER(A1:A2,2)");
    // SIGN answers a range of two cells with ErrorArg, where DEGREES and INT answer with
    // ErrorValue. The kind of error is part of what is checked.
    Expect(44, {Range(0, 0, 0, 1)}, Error(ErrorArg), "SIGN(A1:A2)");
    Expect(33, {Range(0, 0, 0, 2)}, Error(ErrorValue), "TRUNC(A1:A3)");
    // The written count is checked first.
    Expect(11, {N(1), N(2)}, Error(ErrorArg), "SQRT(1,2)");
    Expect(70, {N(1)}, Error(ErrorArg), "RAND(1)");
}

TEST_F(MathFunctionHandlersTest, PairsAndOptionalArguments) {
    Expect(15, {N(1.005), N(2)}, {1.01}, "ROUND(1.005,2)");
    // Negative digits round to the left of the decimal point: -2 means whole hundreds.
    Expect(15, {N(1234), N(-2)}, {1200}, "ROUND(1234,-2)");
    Expect(13, {N(-2.5), N(1)}, {-3}, "FLOOR(-2.5,1)");
    Expect(13, {N(2), N(0)}, Error(ErrorDivZero), "FLOOR(2,0)");
    // A positive number with a negative significance has no valid multiple to go to.
    Expect(12, {N(2.5), N(-1)}, Error(ErrorNum), "CEILING(2.5,-1)");
    Expect(37, {N(1234.567), N(-2)}, {1200}, "ROUNDDOWN(1234.567,-2)");
    Expect(38, {N(-0.3), N(0)}, {-1}, "ROUNDUP(-0.3,0)");
    Expect(33, {N(-2.7)}, {-2}, "TRUNC(-2.7)");
    Expect(33, {N(2.99999999999999)}, {3}, "TRUNC(2.99999999999999) cuts the nudged value, as ROUNDDOWN does");
    // Scaled by four digits this is 10000005000, more than 32 bits hold, and the value must still
    // come back unchanged.
    Expect(33, {N(1000000.5), N(4)}, {1000000.5}, "TRUNC(1000000.5,4)");
    Expect(32, {N(3000000000.5)}, {3000000000.0}, "INT(3000000000.5)");
    Expect(18, {N(100)}, {2}, "LOG(100)");
    Expect(18, {N(8), N(2)}, {3}, "LOG(8,2)");
    Expect(18, {N(8), N(1)}, Error(ErrorDivZero), "LOG(8,1)");
    // A null argument is one that was written but left empty. LOG then falls back to base 10,
    // whereas MOD below takes the empty divisor as 0 and reports a division by zero.
    Expect(18, {N(8), nullptr}, {std::log10(8.0)}, "LOG(8,) takes base 10");
    // The result takes the divisor's sign: -3 / 2 is rounded down to -2, and -3 - 2 * -2 is 1.
    Expect(29, {N(-3), N(2)}, {1}, "MOD(-3,2)");
    Expect(29, {N(3), N(-2)}, {-1}, "MOD(3,-2)");
    Expect(29, {N(5), nullptr}, Error(ErrorDivZero), "MOD(5,)");
    Expect(10, {N(-8), N(1.0 / 3)}, Error(ErrorNum), "POWER(-8,1/3)");
    Expect(43, {N(-1), N(-1)}, {-3 * std::numbers::pi / 4}, "ATAN2(-1,-1)");
    // The first argument is x and the second y, so x = 0 with y = -3 points straight down.
    Expect(43, {N(0), N(-3)}, {-std::numbers::pi / 2}, "ATAN2(0,-3)");
    Expect(43, {N(0), N(0)}, Error(ErrorDivZero), "ATAN2(0,0)");
    Expect(47, {N(200), N(2)}, {19900}, "COMBIN(200,2)");
    // 3e9 does not fit a 32-bit integer, so the count must not pass through one.
    Expect(47, {N(3e9), N(1)}, {3e9}, "COMBIN(3e9,1)");
    Expect(48, {N(5), N(2)}, {20}, "PERMUT(5,2)");
    Expect(48, {N(2), N(5)}, Error(ErrorNum), "PERMUT(2,5)");
    // 7.5 lies halfway between 5 and 10, and the half goes away from zero.
    Expect(1052, {N(7.5), N(5)}, {10}, "MROUND(7.5,5)");
    Expect(34, {N(-1)}, Error(ErrorNum), "SQRTPI(-1)");
    // SQRT accepts the text "9" as a number, but SIGN refuses "5".
    Expect(44, {T(u"5")}, Error(ErrorValue), "SIGN reads text strictly");
    Expect(44, {N(-0.5)}, {-1}, "SIGN(-0.5)");
}

TEST_F(MathFunctionHandlersTest, SumAndProductOverMixedCells) {
    Put(0, 0, NumberCell(2));
    Put(0, 1, TextCell(u"abc"));
    Put(0, 2, LogicalCell(true));
    Put(0, 4, NumberCell(3));  // A4 stays empty
    // Of A1:A5 only 2 and 3 count: their sum is 5 and their product 6. Were TRUE taken as 1, the
    // sum would be 6.
    Expect(0, {Range(0, 0, 0, 4)}, {5}, "SUM of the numbers only");
    Expect(30, {Range(0, 0, 0, 4)}, {6}, "PRODUCT of the numbers only");
    // With no number at all the product is 0, not the neutral 1.
    Expect(30, {Range(0, 3, 0, 3)}, {0}, "PRODUCT of nothing");
    // The empty A4 comes first and must not turn the running product into 0: 3 * -2 is -6.
    Expect(30, {Range(0, 3, 0, 4), N(-2)}, {-6}, "PRODUCT skips a leading gap");
    Put(1, 0, ErrorCell(ErrorNA));
    // An error in B1 is passed on as it is, unlike text and logicals, which a range skips.
    Expect(0, {Range(0, 0, 1, 0)}, Error(ErrorNA), "SUM over an error");
    Expect(30, {Range(0, 0, 1, 0)}, Error(ErrorNA), "PRODUCT over an error");
}

TEST_F(MathFunctionHandlersTest, ValuesTypedIntoTheFormulaCountWhateverTheirType) {
    Put(0, 0, TextCell(u"5"));
    Put(0, 1, LogicalCell(true));
    Put(0, 2, NumberCell(1));
    Expect(0, {Range(0, 0, 0, 2)}, {1}, "SUM of a range leaves text and logicals out");
    Expect(0, {Reference(0, 0), Reference(0, 1)}, {0}, "so does SUM of references");
    // Written straight into the call, TRUE counts as 1 and the text as 3 despite its spaces, so
    // the sum is 1 + 1 + 3.
    Expect(0, {B(true), N(1), T(u" 3 ")}, {5}, "SUM(TRUE,1,\" 3 \")");
    // A typed text that is no number is an error, where the same kind of value in a cell would be
    // left out.
    Expect(0, {N(1), T(u"3x")}, Error(ErrorValue), "SUM(1,\"3x\")");
    Expect(30, {B(true), T(u"4")}, {4}, "PRODUCT(TRUE,\"4\")");
}

TEST_F(MathFunctionHandlersTest, SumOfADateIsADate) {
    Put(0, 0, DateCell(40000));
    Put(0, 1, NumberCell(2));
    const CallOutcome number = Call(0, {Range(0, 0, 0, 1)});
    // The date 40000 comes first and the plain 2 after it, and the sum keeps the date type.
    EXPECT_EQ(number.baseType, CellBase::CellTypeDateTime);
    EXPECT_EQ(number.number, 40002);
    Put(2, 0, NumberCell(1));
    // Here the plain number in C1 comes before the date, and the sum is a plain number although a
    // date takes part.
    EXPECT_EQ(Call(0, {Range(2, 0, 2, 1), Range(0, 0, 0, 1)}).baseType, CellBase::CellTypeNumber);
}

TEST_F(MathFunctionHandlersTest, RandStaysBelowOne) {
    for (int i = 0; i < 200; ++i) {
        const CallOutcome outcome = Call(70, {});
        ASSERT_EQ(outcome.error, ErrorNone);
        // The interval is half open: 0 may be drawn, 1 may not.
        ASSERT_GE(outcome.number, 0.0);
        ASSERT_LT(outcome.number, 1.0);
    }
}

}  // namespace
}  // namespace tsr::testing
