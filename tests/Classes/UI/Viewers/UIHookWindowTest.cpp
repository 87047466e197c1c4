// The hook window's tap reports on the virtual clock: one tap is reported half a second after it
// lifts, a double tap in one place not at all, a tap outside the observed view never.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Viewers/UIHookWindow.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/AutoSaveRhythm.h"

using namespace tsr;

namespace {

struct TapReports : UIHookWindowDelegate {
    std::vector<std::string> reports;
    void userDidTapWebView(Object* coordinates) override {
        auto* pair = dynamic_cast<Array*>(coordinates);
        ASSERT_NE(pair, nullptr);
        ASSERT_EQ(pair->count(), 2u);
        reports.push_back(static_cast<String*>(pair->objectAtIndex(0))->toUTF8() + "," +
                          static_cast<String*>(pair->objectAtIndex(1))->toUTF8());
    }
};

}  // namespace

TEST(UIHookWindow, SingleTapsReportedLateDoubleTapsAndOutsideNever) {
    struct Case {
        const char* name;
        std::vector<Point> taps;  // each a touch down and up, 0.1 s apart
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"one tap", {{30, 40}}, {"20.000000,30.000000"}},
        {"a double tap in one place", {{30, 40}, {30, 40}}, {}},
        {"a tap outside the observed view", {{300, 300}}, {}},
    };
    for (const Case& c : cases) {
        tsr::testing::VirtualClock clock;
        TapReports observer;
        Ref<UIView> observed = make<UIView>(RectMake(10, 10, 100, 100));
        Ref<UIHookWindow> window = UIHookWindow::initWithViewToObserver(RectMake(0, 0, 400, 400), observed, &observer);
        window->addSubview(observed);
        window->setHidden(false);
        for (const Point& at : c.taps) {
            window->touchBegan(1, at);
            window->touchEnded(1, at);
            clock.advance(0.1);
        }
        EXPECT_TRUE(observer.reports.empty()) << c.name << ": nothing before half a second";
        clock.advance(UIHookWindow::kTapReportDelay);
        EXPECT_EQ(observer.reports, c.reports) << c.name;
    }
}
