// The numeric stepper: taps on its halves on the headless tablet stepping to the limits and
// reporting each step, the number's text, and the geometry of what it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/NumberUpDownView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Choosers/ChooserRecording.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

struct StepperListener : NumberUpDownViewDelegate {
    std::vector<std::string> calls;
    void increasedTappedOnNumberUpDownView(NumberUpDownView* view) override {
        calls.push_back("+" + std::to_string(int(view->number())));
    }
    void decreasedTappedOnNumberUpDownView(NumberUpDownView* view) override {
        calls.push_back("-" + std::to_string(int(view->number())));
    }
};

TEST(NumberUpDownView, TapsStepToTheLimitsAndReportEachStep) {
    HeadlessHost host;
    Ref<NumberUpDownView> stepper = NumberUpDownView::initAtPoint({10, 20});
    EXPECT_EQ(stepper->frame(), RectMake(10, 20, 80, 70));
    StepperListener listener;
    stepper->setDelegate(&listener);
    host.window()->addSubview(stepper);
    host.runUntilIdle();
    for (int i = 0; i < 6; ++i) {
        host.advance(1);
        host.tap({50, 30});
    }
    // A touch exactly on the middle counts as the lower half.
    for (int i = 0; i < 6; ++i) {
        host.advance(1);
        host.tap({50, 55});
    }
    const std::vector<std::string> expected = {"+1", "+2", "+3", "+4", "+5", "-4", "-3", "-2", "-1", "-0"};
    EXPECT_EQ(listener.calls, expected);
    EXPECT_EQ(stepper->number(), 0);

    // A step is not clipped to the limits; past the limit no further step is taken.
    stepper->setIncrement(2);
    stepper->setNumber(4);
    listener.calls.clear();
    stepper->increase();
    stepper->increase();
    EXPECT_EQ(stepper->number(), 6);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"+6"});
    stepper->removeFromSuperview();
}

TEST(NumberUpDownView, NumberText) {
    struct Case {
        int32_t places;
        float number;
        const char16_t* text;
    };
    const Case cases[] = {
        {1, 2.25f, u"2.2"},
        {1, 2.75f, u"2.8"},
        {2, 3, u"3"},
        {0, 2.5f, u"2"},
        {0, 3.5f, u"4"},
        {1, -1.25f, u"-1.2"},
        {2, 0.1f, u"0.1"},
        {1, 0.05f, u"0"},
        {0, -0.4f, u"0"},
        {1, 9.96f, u"10"},
        {3, 12.5f, u"12.5"},
        {-3, 7.6f, u"8"},
        {40, 1.5f, u"1.5"},
        {6, 1e-7f, u"0"},
        {0, 1e20f, u"100000002004087734272"},
        {2, std::numeric_limits<float>::infinity(), u"0"},
        {2, std::numeric_limits<float>::quiet_NaN(), u"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberUpDownView::FormattedNumber(c.number, c.places), c.text) << c.places << " " << c.number;
}

TEST(NumberUpDownView, DrawingGeometry) {
    Ref<NumberUpDownView> stepper = make<NumberUpDownView>(RectMake(0, 0, 120, 70));
    stepper->setNumber(5);
    stepper->setSuffix(String::literal(u"pt"));
    testing::ChooserRecording recording(70);
    stepper->drawRect(stepper->bounds(), recording.context.get());
    // The arrows: the up one at its limit in the lighter grey, the down one in the darker.
    const auto up = recording.fillsOver(RectMake(100, 22, 10, 6), 1e-6);
    const auto down = recording.fillsOver(RectMake(100, 42, 10, 6), 1e-6);
    ASSERT_EQ(up.size(), 1u);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_NEAR(up[0]->color.red, 0.6, 1e-9);
    EXPECT_NEAR(down[0]->color.red, 0.4, 1e-9);
    const auto glyphs = recording.of(RecordedOperation::Kind::Glyphs);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0]->glyphs.text, u"5");
    EXPECT_DOUBLE_EQ(glyphs[0]->glyphs.pointSize, 43.75);
    EXPECT_EQ(glyphs[1]->glyphs.text, u"pt");
    EXPECT_DOUBLE_EQ(glyphs[1]->glyphs.pointSize, 26.25);
    // The dividing line across the middle.
    bool divider = false;
    for (const auto* stroke : recording.of(RecordedOperation::Kind::Stroke)) {
        const Rect r = recording.userBounds(*stroke);
        divider = divider || (r.origin.y == 35 && r.size.height == 0 && r.size.width == 120);
    }
    EXPECT_TRUE(divider);
}

}  // namespace
}  // namespace tsr
