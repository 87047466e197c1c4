/*
 * Pins the conversion of inches (1440 twips each) and points (20 twips each) to 16-bit twips:
 * rounding to the nearest twip, holding at plus or minus 32767, and giving 0 for NaN.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/richtext/model/RichTextTwips.h"

namespace tsr {
namespace {

TEST(RichTextTwips, InchesRoundHalfAwayFromZeroAndSaturateAtTheSixteenBitRange) {
    struct Case {
        double inches;
        int16_t twips;
        // The same twips as unsigned bits: -720 becomes 65536 - 720 = 0xFD30. The lower limit is
        // -32767 (0x8001), so 0x8000 is not what an underflow gives.
        uint16_t docTwips;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // clang-format off
    const Case cases[] = {
        {-0.5,      -720,   0xFD30},
        {0.0004,    1,      1},      // 0.576 twips
        {-0.0003,   0,      0},      // -0.432 twips
        {0.5 / 1440, 1,     1},      // exactly half a twip goes away from zero
        {-0.5 / 1440, -1,   0xFFFF},
        {22.75,     32760,  32760},
        {23.0,      32767,  0x7FFF}, // past the range: held, not wrapped
        {-23.0,     -32767, 0x8001},
        {infinity,  32767,  0x7FFF},
        {-infinity, -32767, 0x8001},
        {nan,       0,      0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inches);
        EXPECT_EQ(twipsFromInches16(c.inches), c.twips);
        EXPECT_EQ(docTwipsFromInches(c.inches), c.docTwips);
    }
}

TEST(RichTextTwips, PointsAreTwentyTwipsEach) {
    EXPECT_EQ(twipsFromPoints16(12.0), 240);
    // 10.525 * 20 is 210.5, and the half goes up to 211.
    EXPECT_EQ(twipsFromPoints16(10.525), 211);
    EXPECT_EQ(twipsFromPoints16(-2000.0), -32767);
    EXPECT_EQ(twipsFromPoints16(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace tsr
