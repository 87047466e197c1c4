// The quarter-turn anchor rule (checked against LibreOffice's own turned rectangle) and the
// self-test group of the shape geometry helper.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/drawing/objects/ShapeHelper.h"
#include "engine/foundation/UnitTestHelper.h"

namespace tsr {
namespace {

// LocationNeedsAdjusting takes its angle by reference: it brings it into one turn, writes it back
// and then answers. The answer is true from an eighth up to but not including three eighths of a
// turn, and again in the opposite half from five eighths up to seven.
TEST(ShapeHelperTest, AnglesFromAnEighthToThreeEighthsOfATurnNeedTheRule) {
    struct Case {
        double angle, written;
        bool adjust;
    };
    // The first two rows add or take off one turn of 6.28318530717958: -0.5 becomes
    // 5.78318530717958 and 7.0 becomes 0.71681469282042. The next rows sit on or just below the
    // limits, where the lower limit counts and the upper does not. A full turn is written back as
    // 0.
    const Case cases[] = {
        {-0.5, 5.78318530717958, false},
        {7.0, 0.71681469282042, false},
        {0.7853981633974475, 0.7853981633974475, true},
        {0.7853981633974, 0.7853981633974, false},
        {2.3561944901923426, 2.3561944901923426, false},
        {3.9269908169872374, 3.9269908169872374, true},
        {5.497787143782133, 5.497787143782133, false},
        {6.28318530717958, 0, false},
    };
    for (const Case& c : cases) {
        // A copy, because the call overwrites its argument and the table is const.
        double angle = c.angle;
        EXPECT_EQ(c.adjust, ShapeHelper::LocationNeedsAdjusting(angle)) << c.angle;
        EXPECT_DOUBLE_EQ(c.written, angle) << c.angle;
    }
}

// Taking off one turn at a time would never finish for 1e20, since the change is lost in rounding.
// Such input still has to come back as an angle from 0 up to, but not including, a full turn.
TEST(ShapeHelperTest, HugeAndNonFiniteAnglesReturnWithinOneTurn) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double given : {1e20, -1e20, 1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        double angle = given;
        ShapeHelper::LocationNeedsAdjusting(angle);
        EXPECT_TRUE(0 <= angle && angle < 6.28318530717958) << given;
    }
    // NaN compares false with everything, so it needs its own handling: it is written back as 0,
    // which needs no adjusting.
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(ShapeHelper::LocationNeedsAdjusting(nan));
    EXPECT_EQ(0, nan);
    double width = 4, height = 2;
    // An infinite angle counts as no turn, so the width stays 4. The null x and y show that a
    // caller may ask for the size alone.
    ShapeHelper::ActualToRotatedLocation(inf, nullptr, nullptr, width, height);
    EXPECT_EQ(4, width);
}

TEST(ShapeHelperTest, AQuarterTurnExchangesWidthAndHeightAboutTheCentre) {
    struct Case {
        double angle;
        double x, y, width, height;
    };
    // The frame at (1, 1), 4 wide and 2 high, has its centre at (3, 2). Exchanging the sides about
    // that centre puts the left edge at 3 - 1 = 2 and the top at 2 - 2 = 0. Angles near 0 and near
    // half a turn leave the frame as it was.
    const Case cases[] = {
        {1.5707963, 2, 0, 2, 4},
        {0, 1, 1, 4, 2},
        {3.14159, 1, 1, 4, 2},
        {-1.5707963, 2, 0, 2, 4},
    };
    for (const Case& c : cases) {
        double x = 1, y = 1, width = 4, height = 2;
        ShapeHelper::ActualToRotatedLocation(c.angle, &x, &y, width, height);
        EXPECT_EQ(c.x, x) << c.angle;
        EXPECT_EQ(c.y, y) << c.angle;
        EXPECT_EQ(c.width, width) << c.angle;
        EXPECT_EQ(c.height, height) << c.angle;
        // Works on the values the first call left behind, so each row also proves that the two
        // conversions undo each other exactly.
        ShapeHelper::RotatedToActualLocation(c.angle, &x, &y, width, height);
        EXPECT_EQ(1, x);
        EXPECT_EQ(1, y);
        EXPECT_EQ(4, width);
        EXPECT_EQ(2, height);
    }
    // With x null, y is still worked out: the centre stays at 1 + 1 = 2 and the new height is 4,
    // so y becomes 0.
    double width = 4, height = 2, y = 1;
    ShapeHelper::RotatedToActualLocation(1.5707963, nullptr, &y, width, height);
    EXPECT_EQ(0, y);
}

// tests/fixtures/drawing/make_rotated_rectangle.py printed these for rotated_rectangle.doc
// (LibreOffice 7.4.7.2): the anchor the .doc keeps for a 2 x 1 in rectangle turned by 60 degrees,
// and the unturned frame derived from LibreOffice's conversion of that .doc to .odt. The .odt's
// sizes carry LibreOffice's extra 0.0004 in, hence the tolerance.
TEST(ShapeHelperTest, TheDocAnchorOfATurnedRectangleGivesLibreOfficesFrame) {
    // 60 degrees lies between an eighth and three eighths of a turn, so the sides are exchanged.
    // The centre is x = 1.933333 + 0.5 = 2.433333 and y = 0.384028 + 1 = 1.384028, which gives a 2
    // x 1 frame at about (1.4333, 0.8840), within the tolerance.
    const double angle = 1.0471975512;
    double x = 1.933333, y = 0.384028, width = 1.000000, height = 2.000000;
    ShapeHelper::RotatedToActualLocation(angle, &x, &y, width, height);
    EXPECT_NEAR(1.433086, x, 1e-3);
    EXPECT_NEAR(0.883701, y, 1e-3);
    EXPECT_NEAR(2.000400, width, 1e-3);
    EXPECT_NEAR(1.000400, height, 1e-3);
}

TEST(ShapeHelperTest, TheSelfTestGroupRunsAndPasses) {
    auto helper = make<UnitTestHelper>();
    ShapeHelper::Test(helper);
    // The counts start at 0 and are filled in by GetStats. Recorded, completed and succeeded must
    // all be 3, so a test that was registered but never finished would be noticed.
    uint32_t recorded = 0, crashTests = 0, completed = 0, succeeded = 0;
    helper->GetStats(&recorded, &crashTests, &completed, &succeeded);
    EXPECT_EQ(3u, recorded);
    EXPECT_EQ(3u, completed);
    EXPECT_EQ(3u, succeeded);
    EXPECT_FALSE(helper->AnyTestsFailed());
    ShapeHelper::testTest();
}

TEST(ShapeHelperTest, TheGroupIsSkippedWhenNotAsked) {
    auto helper = make<UnitTestHelper>();
    // Once a list of groups is set, a group whose name is not in it must not even register its
    // tests, hence a count of 0 rather than of failures.
    helper->m_pGroupsToTest = MutableArray::create();
    helper->m_pGroupsToTest->addObject(String::literal(u"SomethingElse"));
    ShapeHelper::Test(helper);
    EXPECT_EQ(0u, helper->GetTestCount());
}

}  // namespace
}  // namespace tsr
