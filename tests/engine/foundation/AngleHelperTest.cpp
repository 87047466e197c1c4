/*
 * Pins down angle arithmetic: folding an angle into one turn, rotating, inverting and converting
 * between degrees and radians. The flag given to the normalisers picks the range, from 0 up to a
 * full turn when true and from minus a half turn up to a half turn when false; the flag of the
 * rotations picks adding or subtracting. Many checks compare doubles exactly, so reordering the
 * arithmetic under test can fail them even when the result stays very close.
 */
#include "engine/foundation/AngleHelper.h"

#include "tests/engine/foundation/SelfTestExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tsr {
namespace {

namespace A = AngleHelper;

// Both ranges leave out their upper end, so a half turn comes out as -180: 540 less one turn is
// 180, which folds once more. The inputs are exact in binary, which is what lets the results be
// compared without a tolerance.
TEST(AngleHelper, NormalizeDegrees) {
    struct {
        double in;
        bool positive;
        double out;
    } const cases[] = {
        {360, true, 0},
        {-90, true, 270},
        {0, true, 0},
        {359.5, true, 359.5},
        {720.25, true, 0.25},
        {-1080, true, 0},
        {180, false, -180},
        {-180, false, -180},
        {540, false, -180},
        {179, false, 179},
        {-181, false, 179},
        {-900, false, -180},
        {1e6 * 360 + 90, true, 90},
    };
    for (const auto& c : cases)
        EXPECT_EQ(A::NormalizeDegrees(c.in, c.positive), c.out) << c.in << (c.positive ? " positive" : " centred");
}

TEST(AngleHelper, NormalizeRadians) {
    const double turn = A::kFullTurnRadians, half = A::kHalfTurnRadians;
    EXPECT_EQ(A::NormalizeRadians(6.28318530717958, true), 0.0);
    EXPECT_EQ(A::NormalizeRadians(-half, true), half);  // the two constants are exact halves
    EXPECT_EQ(A::NormalizeRadians(half, false), -half);
    EXPECT_EQ(A::NormalizeRadians(-half, false), -half);
    // Each subtraction rounds, so the expected value takes the turns off one at a time; removing 3
    // * turn in one go could differ in the last bit.
    EXPECT_EQ(A::NormalizeRadians(1.0 + 3 * turn, true), 1.0 + 3 * turn - turn - turn - turn);
}

// Huge angles are normalised in bounded time and land inside the range;
// non-finite ones come back as NaN rather than looping forever.
TEST(AngleHelper, HugeAndNonFiniteAngles) {
    const double inf = std::numeric_limits<double>::infinity();
    // Near 1e300 neighbouring doubles lie much further apart than one turn, so subtracting a turn
    // changes nothing and a plain loop would never end.
    for (double angle : {1e300, -1e300, 1e17, -3.5e20}) {
        double d = A::NormalizeDegrees(angle, true);
        EXPECT_TRUE(d >= 0.0 && d < 360.0) << angle << " -> " << d;
        d = A::NormalizeDegrees(angle, false);
        EXPECT_TRUE(d >= -180.0 && d < 180.0) << angle << " -> " << d;
        double r = A::NormalizeRadians(angle, true);
        EXPECT_TRUE(r >= 0.0 && r < A::kFullTurnRadians) << angle << " -> " << r;
        r = A::NormalizeRadians(angle, false);
        EXPECT_TRUE(r >= -A::kHalfTurnRadians && r < A::kHalfTurnRadians) << angle << " -> " << r;
    }
    EXPECT_TRUE(std::isnan(A::NormalizeDegrees(inf, true)));
    EXPECT_TRUE(std::isnan(A::NormalizeRadians(-inf, false)));
    EXPECT_TRUE(std::isnan(A::RotateDegrees(10, std::nan(""), true)));
}

TEST(AngleHelper, RotateAndInvert) {
    EXPECT_EQ(A::RotateDegrees(350, 20, true), 10);
    EXPECT_EQ(A::RotateDegrees(10, 20, false), 350);
    EXPECT_EQ(A::RotateDegrees(-170, 10, true), 200);  // always the positive range
    EXPECT_EQ(A::InvertDegrees(90), 270);
    // Completing the turn from 0 gives 360, which lies outside the range and has to fold back to
    // 0.
    EXPECT_EQ(A::InvertDegrees(0), 0);
    EXPECT_EQ(A::InvertDegrees(360), 0);
    EXPECT_NEAR(A::RotateRadians(6.0, 1.0, true), 7.0 - A::kFullTurnRadians, 1e-15);
    EXPECT_NEAR(A::RotateRadians(0.5, 1.0, false), A::kFullTurnRadians - 0.5, 1e-15);
    EXPECT_NEAR(A::InvertRadians(1.0), A::kFullTurnRadians - 1.0, 1e-15);
}

TEST(AngleHelper, UnitConversionsUseTheFifteenDigitTurn) {
    EXPECT_EQ(A::DegreesToRadians(180), 3.14159265358979);
    EXPECT_EQ(A::RadiansToDegrees(3.14159265358979), 180);
    EXPECT_EQ(A::DegreesToRadians(360), 6.28318530717958);
    // Not full-precision pi: the constants differ from M_PI past 15 digits.
    EXPECT_NE(A::DegreesToRadians(180), M_PI);
    // Two roundings happen on the way there and back, so this allows a few units in the last
    // place.
    EXPECT_DOUBLE_EQ(A::RadiansToDegrees(A::DegreesToRadians(123.5)), 123.5);
}

TEST(AngleHelper, BuiltInSelfTestPasses) {
    ExpectSelfTestPasses(A::Test, "TestAngleHelper", 3);
    A::testTest();
}

}  // namespace
}  // namespace tsr
