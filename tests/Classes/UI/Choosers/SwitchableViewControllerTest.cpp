// The segmented choosers on the headless tablet: pages switched by the control in the title
// area of a popover's navigation bar, pushes through the page container, one popover at a time,
// the navigation-level variant, and the page indicator of the paged chooser views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Choosers/PageableChooserView.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// Three pages (a plain view, a table, a plain view) with one segment each, page 0 shown.
class ThreePageChooser : public SwitchableViewController {
public:
    explicit ThreePageChooser(size_t pages = 3, bool choosesFirstPage = true) : m_choosesFirstPage(choosesFirstPage) {
        setContentSizeForViewInPopover({320, 400});
        for (size_t i = 0; i < pages; ++i) {
            Ref<UIView> page = i == 1 ? Ref<UIView>(ext::UITableView::tableWithFrame(Rect{}, UITableView::StylePlain))
                                      : ext::UIView::view();
            page->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            page->setBackgroundColor(UIColor::colorWithWhite(0.2 + 0.3 * double(i), 1));
            appendView(page);
        }
    }
    void loadView() override {
        SwitchableViewController::loadView();
        const char16_t* titles[] = {u"Fill", u"Line", u"Shadow"};
        for (size_t i = 0; i < views().size() && i < 3; ++i)
            GetSegmentedControl()->insertSegmentWithTitle(String::literal(titles[i]), i);
        if (m_choosesFirstPage) {
            setSelectedPageIndex(0);
            switchToViewAtIndex(0);
        }
    }
    void switchToViewAtIndex(int32_t index) override {
        shown.push_back(index);
        SwitchableViewController::switchToViewAtIndex(index);
    }
    UIView* pageShown() {
        SwitchableViewContainer* container = GetViewContainer();
        return container && !container->subviews().empty() ? container->subviews().front().get() : nullptr;
    }
    std::vector<int32_t> shown;

private:
    bool m_choosesFirstPage;
};

Point chooserWindowCentreOf(UIView* view, const Rect& inView) {
    return view->convertPointToView({inView.origin.x + inView.size.width / 2, inView.origin.y + inView.size.height / 2},
                                    nullptr);
}

struct PresentedChooser {
    HeadlessHost host;
    Ref<ThreePageChooser> chooser = make<ThreePageChooser>();
    Ref<UIViewController> editor = make<UIViewController>();
    Ref<UIPopoverController> popover;

    PresentedChooser() {
        host.window()->setRootViewController(editor);
        host.runUntilIdle();
        popover = make<UIPopoverController>(make<TintedNavigationController>(chooser));
        EXPECT_TRUE(popover->presentPopoverFromRect(RectMake(500, 10, 40, 40), editor->view(),
                                                    UIPopoverArrowDirectionAny, false));
        host.runUntilIdle();
    }
    ~PresentedChooser() { popover->dismissPopoverAnimated(false); }
    void tapSegment(size_t index) {
        tsr::UISegmentedControl* control = chooser->GetSegmentedControl();
        host.tap(chooserWindowCentreOf(control, control->rectForSegmentAtIndex(index)));
    }
};

TEST(SwitchableViewController, SegmentsTappedInThePopoverTitleSwitchPages) {
    PresentedChooser presented;
    ThreePageChooser* chooser = presented.chooser.get();
    tsr::UISegmentedControl* control = chooser->GetSegmentedControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->tag(), kSwitchableSegmentedControlTag);
    ASSERT_EQ(control->numberOfSegments(), 3u);
    EXPECT_NE(control->window(), nullptr) << "the control sits in the navigation bar on the screen";
    EXPECT_EQ(chooser->pageShown(), chooser->views()[0].get());

    // The container covers the view as the popover sized it.
    EXPECT_EQ(chooser->GetViewContainer()->frame(), chooser->view()->bounds());

    presented.tapSegment(2);
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_EQ(chooser->pageShown(), chooser->views()[2].get());
    EXPECT_EQ(chooser->pageShown()->frame(), (Rect{{0, 0}, chooser->GetViewContainer()->bounds().size}));
    presented.tapSegment(1);
    EXPECT_EQ(chooser->pageShown(), chooser->views()[1].get());
    // A tablet insets no page, a table included.
    EXPECT_EQ(static_cast<UITableView*>(chooser->views()[1].get())->contentInset(), UIEdgeInsets{});
    EXPECT_EQ(chooser->GetViewContainer()->subviews().size(), 1u) << "the page before was taken out";

    chooser->setSelectedPageIndex(2);
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_EQ(chooser->pageShown(), chooser->views()[2].get());

    // An index outside the list keeps the page shown.
    for (int32_t outside : {3, -1, 1000}) {
        chooser->switchToViewAtIndex(outside);
        EXPECT_EQ(chooser->pageShown(), chooser->views()[2].get()) << outside;
        chooser->setSelectedPageIndex(outside);
        EXPECT_EQ(control->selectedSegmentIndex(), 2) << outside;
    }
}

TEST(SwitchableViewController, SelectingAPageBeforeTheViewLoadsDoesNothing) {
    Ref<ThreePageChooser> chooser = make<ThreePageChooser>(3, false);
    chooser->setSelectedPageIndex(2);
    EXPECT_FALSE(chooser->isViewLoaded());
    EXPECT_EQ(chooser->GetSegmentedControl(), nullptr);
    EXPECT_TRUE(chooser->shown.empty());
    chooser->view();
    EXPECT_EQ(chooser->pageShown(), chooser->views()[0].get()) << "page 0 goes in as the view is built";
    // On a tablet the view takes the size the chooser gives for its popover, the container all of it.
    EXPECT_EQ(chooser->view()->bounds().size, (Size{320, 400}));
    EXPECT_EQ(chooser->GetViewContainer()->frame(), RectMake(0, 0, 320, 400));
    chooser->setSelectedPageIndex(2);
    EXPECT_EQ(chooser->pageShown(), chooser->views()[2].get());
}

TEST(SwitchableViewController, AChooserWithoutPagesLoadsAnEmptyContainer) {
    Ref<ThreePageChooser> chooser = make<ThreePageChooser>(0);
    UIView* root = chooser->view();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(chooser->GetViewContainer()->subviews().empty());
    EXPECT_EQ(chooser->GetSegmentedControl()->numberOfSegments(), 0u);
}

class PushedScreen : public UIViewController {};

TEST(SwitchableViewController, APagePushesOntoTheChoosersOwnStackInsideThePopover) {
    PresentedChooser presented;
    auto* navigation = dynamic_cast<tsr::UINavigationController*>(presented.popover->contentViewController());
    ASSERT_NE(navigation, nullptr);
    Ref<PushedScreen> next = make<PushedScreen>();
    presented.chooser->GetViewContainer()->pushViewController(next, true);
    presented.host.advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController(), next.get());
    EXPECT_TRUE(next->isViewLoaded());
    EXPECT_EQ(UIPopoverController::currentPopover(), presented.popover.get());
    presented.chooser->GetViewContainer()->popViewControllerAnimated(false);
    presented.host.runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), presented.chooser.get());
}

TEST(SwitchableViewController, OnlyOneChooserPopoverStandsAtATime) {
    PresentedChooser presented;
    Ref<UIPopoverController> second =
        make<UIPopoverController>(make<TintedNavigationController>(make<ThreePageChooser>()));
    EXPECT_FALSE(second->presentPopoverFromRect(RectMake(100, 300, 20, 20), presented.editor->view(),
                                                UIPopoverArrowDirectionAny, false));
    EXPECT_FALSE(second->isPopoverVisible());
    EXPECT_EQ(UIPopoverController::currentPopover(), presented.popover.get());
    presented.popover->dismissPopoverAnimated(false);
    presented.host.runUntilIdle();
    EXPECT_TRUE(second->presentPopoverFromRect(RectMake(100, 300, 20, 20), presented.editor->view(),
                                               UIPopoverArrowDirectionAny, false));
    second->dismissPopoverAnimated(false);
}

TEST(SegmentsNavigationController, TheControlMovesWithTheControllerItShows) {
    std::vector<Ref<UIViewController>> controllers;
    for (const char16_t* title : {u"One", u"Two", u"Three"}) {
        controllers.push_back(make<UIViewController>());
        controllers.back()->setTitle(String::literal(title));
    }
    Ref<SegmentsNavigationController> navigation = SegmentsNavigationController::initWithViewControllers(controllers);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), controllers[0].get());
    tsr::UISegmentedControl* control = navigation->segmentedControl();
    ASSERT_EQ(control->numberOfSegments(), 3u);
    EXPECT_EQ(control->titleForSegmentAtIndex(2)->toUTF8(), "Three");
    EXPECT_EQ(controllers[0]->navigationItem()->titleView(), control);

    control->setSelectedSegmentIndex(2);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), controllers[2].get());
    EXPECT_EQ(controllers[2]->navigationItem()->titleView(), control);
    EXPECT_EQ(navigation->segmentsController()->navigationController(), navigation.get());
}

TEST(PageableChooserView, PageShownAfterASwipe) {
    struct Case {
        double offsetInWidths;
        int32_t page;
    };
    const Case cases[] = {{0, 0}, {0.49, 0}, {0.5, 1}, {1.49, 1}, {1.5, 2}, {3, 3}, {-0.4, 0}};
    for (double width : {320.0, 97.0})
        for (const Case& c : cases)
            EXPECT_EQ(PageOfScrollOffset(c.offsetInWidths * width, width), c.page) << c.offsetInWidths << " " << width;
    EXPECT_EQ(PageOfScrollOffset(100, 0), 0) << "a view without width shows page 0";
}

TEST(PageableChooserView, TheIndicatorRunsAlongTheBottomAndFollowsTheContent) {
    Ref<PageableChooserView> chooser = make<PageableChooserView>();
    chooser->setFrame(RectMake(0, 0, 320, 480));
    chooser->layoutIfNeeded();
    tsr::UIPageControl* indicator = chooser->pageControl();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->tag(), kPageableChooserPageControlTag);
    EXPECT_EQ(indicator->frame(), RectMake(0, 460, 320, 20));
    indicator->setNumberOfPages(4);
    Ref<BaseChooserView> content = make<BaseChooserView>(RectMake(0, 0, 320, 460));
    EXPECT_TRUE(content->isPagingEnabled());
    content->setContentSize({1280, 460});
    content->setContentOffset({2 * 320 + 100, 0});
    chooser->scrollViewDidEndDecelerating(content.get());
    EXPECT_EQ(indicator->currentPage(), 2);
}

}  // namespace
}  // namespace tsr
