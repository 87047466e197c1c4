// Reference values: the usual definitions of the worksheet functions; where a value needs checking,
// it was recomputed with gnumeric 1.12.55 (ssconvert --recalc of a workbook holding the formula).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/spreadsheet/functions/MathKernels.h"
#include "tests/engine/spreadsheet/functions/KernelTestSupport.h"

namespace tsr::testing {
namespace {

namespace FK = FunctionKernels;
using Binary = std::function<FK::KernelResult(double, double)>;

// One row of a table for a kernel of two arguments. The label repeats the formula so that a
// failing row can be told from its neighbours, and expected is either a value in braces or an
// Error.
struct BinaryCase {
    const char* label;
    double a;
    double b;
    Expected expected;
};

// Calls the kernel once for each row, in order. Kernels of one argument do not fit Binary and are
// checked by direct calls or by loops of their own.
void RunBinary(const Binary& f, const std::vector<BinaryCase>& cases) {
    for (const auto& c : cases) ExpectResult(f(c.a, c.b), c.expected, c.label);
}

TEST(MathKernels, ApproxValueRemovesRepresentationNoise) {
    // The comparisons are exact, so the noise must be gone down to the last bit: 0.1 + 0.2 is
    // stored as 0.30000000000000004 and has to become the same double as 0.3. A number without
    // noise, zero and infinity pass through unchanged.
    EXPECT_EQ(FK::ApproxValue(100.49999999999999), 100.5);
    EXPECT_EQ(FK::ApproxValue(0.1 + 0.2), 0.3);
    EXPECT_EQ(FK::ApproxValue(123456789.123), 123456789.123);
    EXPECT_EQ(FK::ApproxValue(0.0), 0.0);
    EXPECT_TRUE(std::isinf(FK::ApproxValue(INFINITY)));
}

TEST(MathKernels, RoundFamilyWorksOnWrittenDecimals) {
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. The written decimals
    // decide, not the stored ones: 1.005 * 100 comes out as 100.49999999999999 in doubles, and
    // plain rounding would give 1 instead of 1.01. The digit count is itself cut to a whole
    // number, so 1.9 means 1 and 1.25 becomes 1.3. Counts far beyond the precision leave the value
    // alone, and far below the number's size they give 0.
    RunBinary(FK::Round, {
                             {"ROUND(2.5,0)", 2.5, 0, {3}},
                             {"ROUND(-2.5,0)", -2.5, 0, {-3}},
                             {"ROUND(1.005,2)", 1.005, 2, {1.01}},
                             {"ROUND(2.675,2)", 2.675, 2, {2.68}},
                             {"ROUND(1234,-2)", 1234, -2, {1200}},
                             {"ROUND(1250,-2)", 1250, -2, {1300}},
                             {"ROUND(-1250,-2)", -1250, -2, {-1300}},
                             {"ROUND(3.14159,25)", 3.14159, 25, {3.14159}},
                             {"ROUND(1.25,1.9)", 1.25, 1.9, {1.3}},
                             {"ROUND(5e15+0.5,0)", 5e15, 0, {5e15}},
                             {"ROUND(1e300,-400)", 1e300, -400, {0}},
                             {"ROUND(0,3)", 0, 3, {0}},
                         });
    // As every spreadsheet does, cutting digits first nudges the value 1e-11 away from zero: a value
    // a hair below a whole number is cut at that number, further below it is cut as written.
    RunBinary(FK::RoundDown, {
                                 {"ROUNDDOWN(2.99999999999999,0)", 2.99999999999999, 0, {3}},
                                 {"ROUNDDOWN(-2.99999999999999,0)", -2.99999999999999, 0, {-3}},
                                 {"ROUNDDOWN(2.999999999999,0)", 2.999999999999, 0, {3}},
                                 {"ROUNDDOWN(2.9999999999,0)", 2.9999999999, 0, {2}},
                                 {"ROUNDDOWN(1.99999999999999,1)", 1.99999999999999, 1, {2}},
                                 {"ROUNDDOWN(0.29999999999999,14)", 0.29999999999999, 14, {0.29999999999999}},
                                 {"ROUNDDOWN(299999999999999,-1)", 299999999999999, -1, {299999999999990}},
                                 {"ROUNDDOWN(1234.567,-2)", 1234.567, -2, {1200}},
                                 {"ROUNDDOWN(-3.14159,3)", -3.14159, 3, {-3.141}},
                                 {"TRUNC(1000000.5,4)", 1000000.5, 4, {1000000.5}},
                                 {"TRUNC(-2.7,0)", -2.7, 0, {-2}},
                                 {"TRUNC(3e9+0.7,0)", 3e9 + 0.7, 0, {3e9}},
                                 {"ROUNDDOWN(4.35,15)", 4.35, 15, {4.35}},
                             });
    // Rounding up means away from zero, so -0.3 gives -1 and not 0. The sum 0.1 + 0.2 lies a hair
    // above 0.3 and must stay 0.3, where a plain ceiling would carry it to 0.4.
    RunBinary(FK::RoundUp, {
                               {"ROUNDUP(1234.5,-2)", 1234.5, -2, {1300}},
                               {"ROUNDUP(-0.3,0)", -0.3, 0, {-1}},
                               {"ROUNDUP(0.3,0)", 0.3, 0, {1}},
                               {"ROUNDUP(0.1+0.2,1)", 0.1 + 0.2, 1, {0.3}},
                               {"ROUNDUP(2,0)", 2, 0, {2}},
                               {"ROUNDUP(2.99999999999999,0)", 2.99999999999999, 0, {3}},
                               // The nudge works both ways, as other spreadsheets round: a hair above
                               // a whole number is not carried up.
                               {"ROUNDUP(2.00000000000001,0)", 2.00000000000001, 0, {2}},
                               {"ROUNDUP(-2.00000000000001,0)", -2.00000000000001, 0, {-2}},
                           });
}

TEST(MathKernels, IntegerPartsHaveNo32BitLimit) {
    // 3000000000 is above the largest signed 32-bit integer, 2147483647, and 1e20 is beyond 64
    // bits too, so the whole part has to stay a double.
    ExpectResult(FK::Int(3000000000.5), {3000000000.0}, "INT(3000000000.5)");
    // Int goes down, not towards zero: -2.5 gives -3, whereas the TRUNC rows above turn -2.7 into
    // -2.
    ExpectResult(FK::Int(-2.5), {-3}, "INT(-2.5)");
    ExpectResult(FK::Int(2.5), {2}, "INT(2.5)");
    ExpectResult(FK::Int(-1e20), {-1e20}, "INT(-1e20)");
}

TEST(MathKernels, FloorAndCeilingFollowTheSignsOfNumberAndSignificance) {
    // With a positive significance the result goes down, so -2.5 gives -3. With both negative it
    // goes towards zero, to -2, and a positive number with a negative significance is an error. A
    // significance of 0 is a division by zero unless the number is 0 as well. 4.2 is already a
    // multiple of 0.1 and must not slip a step down to 4.1.
    RunBinary(FK::Floor, {
                             {"FLOOR(2.5,1)", 2.5, 1, {2}},
                             {"FLOOR(-2.5,1)", -2.5, 1, {-3}},
                             {"FLOOR(-2.5,-1)", -2.5, -1, {-2}},
                             {"FLOOR(2.5,-1)", 2.5, -1, Error(ErrorNum)},
                             {"FLOOR(2,0)", 2, 0, Error(ErrorDivZero)},
                             {"FLOOR(0,0)", 0, 0, {0}},
                             {"FLOOR(3e9+0.5,1)", 3e9 + 0.5, 1, {3e9}},
                             {"FLOOR(4.2,0.1)", 4.2, 0.1, {4.2}},
                         });
    // This mirrors the floor: -2.5 goes to -2 with a positive significance and to -3 with a
    // negative one. A significance of 0 gives 0 here, where the floor reports a division by zero.
    // 4.2 must not be carried up to 4.3.
    RunBinary(FK::Ceiling, {
                               {"CEILING(2.5,1)", 2.5, 1, {3}},
                               {"CEILING(-2.5,1)", -2.5, 1, {-2}},
                               {"CEILING(-2.5,-1)", -2.5, -1, {-3}},
                               {"CEILING(2.5,-1)", 2.5, -1, Error(ErrorNum)},
                               {"CEILING(5,0)", 5, 0, {0}},
                               {"CEILING(0,-1)", 0, -1, {0}},
                               {"CEILING(4.2,0.1)", 4.2, 0.1, {4.2}},
                               {"CEILING(3e9+0.5,1)", 3e9 + 0.5, 1, {3e9 + 1}},
                           });
    // The nearest multiple wins, and a half goes away from zero: 10 is 3.33 steps of 3 and gives
    // 9, while 7.5 is 1.5 steps of 5 and gives 10. In written decimals 1.3 is 6.5 steps of 0.2, so
    // it must reach 7 steps, 1.4, even if the division comes out slightly low. Numbers of opposite
    // sign are an error.
    RunBinary(FK::MRound, {
                              {"MROUND(10,3)", 10, 3, {9}},
                              {"MROUND(-10,-3)", -10, -3, {-9}},
                              {"MROUND(5,-2)", 5, -2, Error(ErrorNum)},
                              {"MROUND(0,5)", 0, 5, {0}},
                              {"MROUND(7.5,5)", 7.5, 5, {10}},
                              {"MROUND(1.3,0.2)", 1.3, 0.2, {1.4}},
                          });
}

TEST(MathKernels, EvenAndOddMoveAwayFromZero) {
    // Values that are already even stay put, and the others move to the next even number away from
    // zero, so -1 gives -2. The last pair lies above the 32-bit range.
    const std::vector<std::pair<double, double>> even = {{1.5, 2}, {3, 4}, {-1, -2},
                                                         {0, 0},   {2, 2}, {5e9 + 1, 5e9 + 2}};
    for (auto [x, r] : even) ExpectResult(FK::Even(x), {r}, "EVEN(" + std::to_string(x) + ")");
    // Zero is even and has no sign to follow, so it goes up to 1. -1.5 must pass over -1, which
    // lies nearer to zero, and end at -3.
    const std::vector<std::pair<double, double>> odd = {{0, 1}, {2, 3}, {-1.5, -3}, {-2, -3}, {1, 1}};
    for (auto [x, r] : odd) ExpectResult(FK::Odd(x), {r}, "ODD(" + std::to_string(x) + ")");
}

TEST(MathKernels, ModTakesTheDivisorsSign) {
    // The quotient is rounded down before the remainder is taken. For -3 and 2 it is -2, and -3 -
    // 2 * -2 is 1, where std::fmod would give -1. For 3 and -2 it is -2 again, and 3 - 4 is -1.
    // Exact multiples give 0 whatever the sign of the number.
    RunBinary(FK::Mod, {
                           {"MOD(-3,2)", -3, 2, {1}},
                           {"MOD(3,-2)", 3, -2, {-1}},
                           {"MOD(-3,-2)", -3, -2, {-1}},
                           {"MOD(5.5,2)", 5.5, 2, {1.5}},
                           {"MOD(6,3)", 6, 3, {0}},
                           {"MOD(-6,3)", -6, 3, {0}},
                           {"MOD(5,0)", 5, 0, Error(ErrorDivZero)},
                       });
}

TEST(MathKernels, PowersAndLogarithmsReportDomainErrors) {
    // A negative base is fine with a whole exponent, as -8 cubed is -512, but is an error with a
    // fractional one. Zero to a negative power would divide by zero and has its own error, while 0
    // to the power 0 is 1. An overflow such as 10 to the 400 is ErrorNum, not infinity.
    RunBinary(FK::Power, {
                             {"POWER(2,10)", 2, 10, {1024}},
                             {"POWER(-8,3)", -8, 3, {-512}},
                             {"POWER(-8,1/3)", -8, 1.0 / 3, Error(ErrorNum)},
                             {"POWER(0,-1)", 0, -1, Error(ErrorDivZero)},
                             {"POWER(0,0)", 0, 0, {1}},
                             {"POWER(10,400)", 10, 400, Error(ErrorNum)},
                         });
    // The second argument is the base. A number or base that is not positive is ErrorNum. Base 1
    // is told apart as a division by zero, since its logarithm, the divisor in the change of base,
    // is 0.
    RunBinary(FunctionKernels::Log, {
                                        {"LOG(8,2)", 8, 2, {3}},
                                        {"LOG(100,10)", 100, 10, {2}},
                                        {"LOG(27,3)", 27, 3, {3}},
                                        {"LOG(0,10)", 0, 10, Error(ErrorNum)},
                                        {"LOG(8,0)", 8, 0, Error(ErrorNum)},
                                        {"LOG(8,-2)", 8, -2, Error(ErrorNum)},
                                        {"LOG(8,1)", 8, 1, Error(ErrorDivZero)},
                                    });
    ExpectResult(FK::Log10(1000), {3}, "LOG10(1000)");
    ExpectResult(FK::Log10(0), Error(ErrorNum), "LOG10(0)");
    ExpectResult(FK::Ln(std::numbers::e), {1}, "LN(e)");
    ExpectResult(FK::Ln(-1), Error(ErrorNum), "LN(-1)");
    ExpectResult(FK::Exp(1), {std::numbers::e}, "EXP(1)");
    ExpectResult(FK::Exp(1000), Error(ErrorNum), "EXP(1000)");
    ExpectResult(FK::Sqrt(16), {4}, "SQRT(16)");
    ExpectResult(FK::Sqrt(-1), Error(ErrorNum), "SQRT(-1)");
    // The factor pi goes under the root: this is the square root of 2 * pi.
    ExpectResult(FK::SqrtPi(2), {2.5066282746310002}, "SQRTPI(2)");
    ExpectResult(FK::SqrtPi(-1), Error(ErrorNum), "SQRTPI(-1)");
}

TEST(MathKernels, FactorialsAndCombinations) {
    // The factorial takes one argument, so b is unused and stays 0 in these rows. 170! is the
    // largest factorial a double can hold, and 171! must be reported as an error.
    const std::vector<BinaryCase> fact = {
        {"FACT(5)", 5, 0, {120}},
        {"FACT(5.9)", 5.9, 0, {120}},
        {"FACT(0)", 0, 0, {1}},
        {"FACT(-3)", -3, 0, Error(ErrorNum)},
        {"FACT(170)", 170, 0, {7.257415615307999e306}},
        {"FACT(171)", 171, 0, Error(ErrorNum)},
    };
    for (const auto& c : fact) ExpectResult(FK::Fact(c.a), c.expected, c.label);
    // 1000 over 500 fits a double although 1000! does not, so the result cannot come from dividing
    // whole factorials. 1030 over 515 is itself too large and gives ErrorNum. Both arguments are
    // cut first, so 5.9 and 2.9 count as 5 and 2. Choosing more than there are is an error, and
    // choosing none gives 1.
    RunBinary(FK::Combin, {
                              {"COMBIN(5,2)", 5, 2, {10}},
                              {"COMBIN(200,2)", 200, 2, {19900}},
                              {"COMBIN(60,30)", 60, 30, {118264581564861424.0}},
                              {"COMBIN(1000,500)", 1000, 500, {2.7028824094543657e299}},
                              {"COMBIN(1030,515)", 1030, 515, Error(ErrorNum)},
                              {"COMBIN(5.9,2.9)", 5.9, 2.9, {10}},
                              {"COMBIN(2,5)", 2, 5, Error(ErrorNum)},
                              {"COMBIN(-1,0)", -1, 0, Error(ErrorNum)},
                              {"COMBIN(4,0)", 4, 0, {1}},
                          });
    // Order counts here, so 5 and 2 give 5 * 4 = 20, twice the number of combinations. Taking more
    // than there are and overflowing a double both end in ErrorNum.
    RunBinary(FK::Permut, {
                              {"PERMUT(5,2)", 5, 2, {20}},
                              {"PERMUT(100,10)", 100, 10, {62815650955529472000.0}},
                              {"PERMUT(3,4)", 3, 4, Error(ErrorNum)},
                              {"PERMUT(500,200)", 500, 200, Error(ErrorNum)},
                          });
}

TEST(MathKernels, AnglesAndTrigonometry) {
    constexpr double pi = std::numbers::pi;
    // The arguments are x, then y, the reverse of std::atan2. Swapping them would turn the row for
    // -1 and 1 from 3 * pi / 4 into -pi / 4. At the origin there is no angle, which is reported as
    // a division by zero.
    RunBinary(FK::Atan2, {
                             {"ATAN2(1,1)", 1, 1, {pi / 4}},
                             {"ATAN2(-1,-1)", -1, -1, {-3 * pi / 4}},
                             {"ATAN2(-1,1)", -1, 1, {3 * pi / 4}},
                             {"ATAN2(0,-3)", 0, -3, {-pi / 2}},
                             {"ATAN2(0,3)", 0, 3, {pi / 2}},
                             {"ATAN2(0,0)", 0, 0, Error(ErrorDivZero)},
                         });
    ExpectResult(FK::Degrees(pi), {180}, "DEGREES(PI())");
    ExpectResult(FK::Radians(180), {pi}, "RADIANS(180)");
    // One kernel serves many functions of one argument, and id selects which. Ids such as 4, 7 and
    // 706 are the numbers under which the handlers are registered.
    struct TrigCase {
        int32_t id;
        double x;
        Expected expected;
    };
    // Besides a plain value, several ids get an argument at or past the edge of their domain, as 7
    // with 1 and 2. For 706 the edges 1 and -1 are themselves errors, because the function grows
    // without bound there. At 1000, id 24 must report ErrorNum while id 26 still returns 1.
    const std::vector<TrigCase> trig = {
        {4, pi / 2, {1}},
        {5, 0, {1}},
        {6, pi / 4, {1}},
        {7, 1, {pi / 2}},
        {7, 2, Error(ErrorNum)},
        {8, -1, {pi}},
        {8, -1.5, Error(ErrorNum)},
        {9, 1, {pi / 4}},
        {24, 1000, Error(ErrorNum)},
        {25, 0, {1}},
        {26, 1000, {1}},
        {704, -2, {-1.4436354751788103}},
        {705, 1, {0}},
        {705, 0.5, Error(ErrorNum)},
        {706, 0.5, {0.5493061443340549}},
        {706, 1, Error(ErrorNum)},
        {706, -1, Error(ErrorNum)},
        {706, -2, Error(ErrorNum)},
    };
    for (const auto& c : trig) {
        // The rows carry no label of their own, so it is put together from the id and the
        // argument.
        ExpectResult(FK::Trigonometry(c.id, c.x), c.expected,
                     "id " + std::to_string(c.id) + " of " + std::to_string(c.x));
    }
}

TEST(MathKernels, Sign) {
    // A fraction keeps its sign: cutting -0.5 to a whole number first would give 0.
    ExpectResult(FK::Sign(-0.5), {-1}, "SIGN(-0.5)");
    ExpectResult(FK::Sign(0), {0}, "SIGN(0)");
    ExpectResult(FK::Sign(7), {1}, "SIGN(7)");
}

}  // namespace
}  // namespace tsr::testing
