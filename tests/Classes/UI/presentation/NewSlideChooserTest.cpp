// The new-slide chooser: the cells of its four layouts and which layout a lifted touch chooses,
// delivered to its delegate on the headless host.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/UI/presentation/NewSlideChooser.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace tsr;

namespace {

struct ChosenLayouts : UINewSlideChoiceViewProtocol {
    std::vector<int32_t> chosen;
    void NewSlideLayoutChosen(int32_t layoutType) override { chosen.push_back(layoutType); }
};

TEST(NewSlideChooser, TouchesChooseTheLayoutOfTheCellTheyFallIn) {
    HeadlessHost host;
    Ref<NewSlideChooser> chooser = make<NewSlideChooser>();
    ChosenLayouts delegate;
    UIView* view = chooser->view();
    chooser->setViewDelegate(&delegate);
    host.window()->addSubview(Ref<UIView>(view));
    host.runUntilIdle();
    ASSERT_NE(chooser->choiceView(), nullptr);
    EXPECT_DOUBLE_EQ(chooser->contentSizeForViewInPopoverView().width, 320);

    // 160 x 120 options, rows at y = 7 and 147.
    const Rect second = chooser->choiceView()->GetSlideRect(1, 1);
    EXPECT_DOUBLE_EQ(second.origin.x, 160);
    EXPECT_DOUBLE_EQ(second.origin.y, 147);
    EXPECT_DOUBLE_EQ(second.size.height, 120);

    struct Case {
        Point at;
        int32_t layout;
    };
    // clang-format off
    const Case cases[] = {
        {{80, 60},   kSlideLayoutBlank},
        {{240, 60},  kSlideLayoutTitleSlide},
        {{80, 200},  kSlideLayoutTitleAndContent},
        {{240, 200}, kSlideLayoutTwoContent},
        {{240, 280}, kSlideLayoutTwoContent},  // below the second row's picture: still that row
        {{240, 290}, kSlideLayoutBlank},       // a third row that does not exist
    };
    // clang-format on
    for (const Case& c : cases) {
        delegate.chosen.clear();
        host.advance(1);
        host.tap(view->convertPointToView(c.at, nullptr));
        host.runUntilIdle();
        EXPECT_EQ(delegate.chosen, std::vector<int32_t>{c.layout}) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(UINewSlideChoiceView::SlideLayoutFromIndex(7), kSlideLayoutBlank);
    EXPECT_EQ(UINewSlideChoiceView::DescriptionFromSlideLayoutType(9)->view(), u"");
    chooser->setViewDelegate(nullptr);
    view->removeFromSuperview();
}

}  // namespace
