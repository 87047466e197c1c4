// The navigation stack on the headless host: push and pop with the appearance and delegate calls
// in order, animated on the clock; the bar's back button, title and items as a person taps them;
// the toolbar's spaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

std::vector<std::string>* g_navigationLog = nullptr;

struct LoggedController : UIViewController {
    std::string name;
    explicit LoggedController(std::string n) : name(std::move(n)) { setTitle(String::fromUTF8(name)); }
    void note(const char* what) {
        if (g_navigationLog) g_navigationLog->push_back(name + " " + what);
    }
    void viewWillAppear(bool) override { note("will appear"); }
    void viewDidAppear(bool) override { note("did appear"); }
    void viewWillDisappear(bool) override { note("will disappear"); }
    void viewDidDisappear(bool) override { note("did disappear"); }
};

struct LoggedNavigationDelegate : UINavigationControllerDelegate {
    void navigationControllerWillShowViewController(UINavigationController*, UIViewController* c, bool) override {
        g_navigationLog->push_back("will show " + static_cast<LoggedController*>(c)->name);
    }
    void navigationControllerDidShowViewController(UINavigationController*, UIViewController* c, bool) override {
        g_navigationLog->push_back("did show " + static_cast<LoggedController*>(c)->name);
    }
};

struct NavigationBench {
    std::vector<std::string> log;
    HeadlessHost host{HeadlessHost::kPhoneSize};
    LoggedNavigationDelegate delegate;
    Ref<UINavigationController> navigation;
    NavigationBench() {
        g_navigationLog = &log;
        navigation = make<UINavigationController>(make<LoggedController>("root"));
        navigation->setDelegate(&delegate);
        host.window()->setRootViewController(navigation);
        host.runUntilIdle();
        log.clear();
    }
    ~NavigationBench() { g_navigationLog = nullptr; }
    // The bar's button whose title is given, in window points.
    Point barButton(const std::string& title) {
        for (UIView* v : navigation->navigationBar()->itemViews())
            if (auto* item = dynamic_cast<UIBarButtonItemView*>(v); item && item->shownTitle()->toUTF8() == title)
                return v->convertPointToView({float(v->bounds().size.width / 2), 15}, nullptr);
        ADD_FAILURE() << "no button " << title;
        return {};
    }
};

TEST(UINavigationController, PushThreeAndPopBackWithTheCallsInOrder) {
    NavigationBench b;
    b.navigation->pushViewControllerAnimated(make<LoggedController>("one"), false);
    EXPECT_EQ(b.log, (std::vector<std::string>{"will show one", "one will appear", "root will disappear",
                                               "root did disappear", "one did appear", "did show one"}));
    b.navigation->pushViewControllerAnimated(make<LoggedController>("two"), true);
    // Animated: the did calls wait for the slide to end on the clock.
    b.log.clear();
    b.host.runUntilIdle();
    EXPECT_TRUE(b.navigation->isTransitioning());
    b.host.advance(UINavigationController::kTransitionDuration + 0.1);
    EXPECT_FALSE(b.navigation->isTransitioning());
    EXPECT_EQ(b.log, (std::vector<std::string>{"one did disappear", "two did appear", "did show two"}));
    b.navigation->pushViewControllerAnimated(make<LoggedController>("three"), false);
    EXPECT_EQ(b.navigation->viewControllers().size(), 4u);
    EXPECT_EQ(b.navigation->navigationBar()->titleLabel()->text()->toUTF8(), "three");
    // The back button names the screen below and pops to it.
    b.log.clear();
    b.host.runUntilIdle();
    b.host.tap(b.barButton("two"));
    b.host.advance(1);
    EXPECT_EQ(static_cast<LoggedController*>(b.navigation->topViewController())->name, "two");
    EXPECT_EQ(b.log, (std::vector<std::string>{"will show two", "two will appear", "three will disappear",
                                               "three did disappear", "two did appear", "did show two"}));
    // Only the top screen's view is in the window once the transition is over.
    EXPECT_EQ(b.navigation->topViewController()->view()->window(), b.host.window());
    const std::vector<Ref<UIViewController>> popped = b.navigation->popToRootViewControllerAnimated(false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(static_cast<LoggedController*>(popped[0].get())->name, "one");
    EXPECT_EQ(popped[0]->view()->window(), nullptr);
    EXPECT_EQ(popped[0]->navigationController(), nullptr);
    EXPECT_EQ(b.navigation->popViewControllerAnimated(false), nullptr);
    EXPECT_EQ(b.navigation->navigationBar()->backButton(), nullptr);
}

TEST(UINavigationController, BarItemsAndTitleViewsAreShownAndTapped) {
    NavigationBench b;
    Ref<LoggedController> screen = make<LoggedController>("screen");
    int edits = 0, adds = 0;
    screen->navigationItem()->setRightBarButtonItem(
        make<UIBarButtonItem>(UIBarButtonItem::SystemItemEdit, [&] { ++edits; }));
    Ref<UIBarButtonItem> add = make<UIBarButtonItem>(UIBarButtonItem::SystemItemAdd, [&] { ++adds; });
    screen->navigationItem()->setLeftBarButtonItem(add);
    Ref<UIView> titleView = make<UIView>(RectMake(0, 0, 100, 30));
    screen->navigationItem()->setTitleView(titleView);
    b.navigation->pushViewControllerAnimated(screen, false);
    b.host.runUntilIdle();
    UINavigationBar* bar = b.navigation->navigationBar();
    // A left item stands in for the back button; the title view is in the middle of the bar.
    EXPECT_EQ(bar->backButton(), nullptr);
    EXPECT_EQ(titleView->superview(), bar);
    EXPECT_EQ(titleView->frame(), RectMake(110, 7, 100, 30));
    b.host.tap(b.barButton("Edit"));
    b.host.advance(1);
    b.host.tap(b.barButton("+"));
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(adds, 1);
    // A disabled item does nothing.
    add->setEnabled(false);
    bar->refresh();
    b.host.runUntilIdle();
    b.host.advance(1);
    b.host.tap(b.barButton("+"));
    EXPECT_EQ(adds, 1);
    // The item's own back button title names it for the screen above.
    screen->navigationItem()->setBackBarButtonItem(
        make<UIBarButtonItem>(String::literal(u"List"), UIBarButtonItem::StyleBordered, nullptr));
    b.navigation->pushViewControllerAnimated(make<LoggedController>("next"), false);
    ASSERT_NE(bar->backButton(), nullptr);
    EXPECT_EQ(bar->backButton()->shownTitle()->toUTF8(), "List");
    // Hidden bar: the screen takes the whole height.
    b.navigation->setNavigationBarHidden(true);
    EXPECT_EQ(b.navigation->topViewController()->view()->frame().size.height, 568);
}

// A screen that sets its buttons while its view loads, as the editors do.
struct ButtonsOnLoadController : LoggedController {
    using LoggedController::LoggedController;
    void viewDidLoad() override {
        navigationItem()->setRightBarButtonItems(
            {make<UIBarButtonItem>(String::literal(u"Play"), UIBarButtonItem::StyleBordered, nullptr),
             make<UIBarButtonItem>(String::literal(u"Info"), UIBarButtonItem::StyleBordered, nullptr)});
    }
};

// The bar follows its items: buttons set while the pushed screen's view loads show with the push,
// later changes to the shown or the back item show at once, and an item no longer shown leaves
// the bar alone.
TEST(UINavigationController, TheBarFollowsButtonsSetWhileTheViewLoadsAndAfter) {
    NavigationBench b;
    // What the bar shows once the turn's layout is done.
    auto shown = [&] {
        b.host.runUntilIdle();
        std::vector<std::string> titles;
        for (UIView* v : b.navigation->navigationBar()->itemViews())
            if (auto* item = dynamic_cast<UIBarButtonItemView*>(v)) titles.push_back(item->shownTitle()->toUTF8());
        return titles;
    };
    Ref<ButtonsOnLoadController> editor = make<ButtonsOnLoadController>("editor");
    b.navigation->pushViewControllerAnimated(editor, false);
    EXPECT_EQ(shown(), (std::vector<std::string>{"root", "Play", "Info"}));
    editor->navigationItem()->setRightBarButtonItem(
        make<UIBarButtonItem>(String::literal(u"Done"), UIBarButtonItem::StyleDone, nullptr));
    EXPECT_EQ(shown(), (std::vector<std::string>{"root", "Done"}));
    editor->setTitle(String::literal(u"Deck"));
    b.host.runUntilIdle();
    EXPECT_EQ(b.navigation->navigationBar()->titleLabel()->text()->toUTF8(), "Deck");
    b.navigation->viewControllers().front()->navigationItem()->setBackBarButtonItem(
        make<UIBarButtonItem>(String::literal(u"Files"), UIBarButtonItem::StyleBordered, nullptr));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Files", "Done"}));
    editor->navigationItem()->setHidesBackButton(true);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Done"}));
    b.navigation->popViewControllerAnimated(false);
    editor->navigationItem()->setLeftBarButtonItem(
        make<UIBarButtonItem>(String::literal(u"Gone"), UIBarButtonItem::StyleBordered, nullptr));
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(b.navigation->navigationBar()->titleLabel()->text()->toUTF8(), "root");
}

TEST(UINavigationController, ToolbarSpacesShareTheWidth) {
    NavigationBench b;
    Ref<LoggedController> screen = make<LoggedController>("tools");
    Ref<UIBarButtonItem> fixed = make<UIBarButtonItem>(UIBarButtonItem::SystemItemFixedSpace, nullptr);
    fixed->setWidth(20);
    Ref<UIBarButtonItem> first = make<UIBarButtonItem>(String::literal(u"A"), UIBarButtonItem::StyleBordered, nullptr);
    Ref<UIBarButtonItem> second = make<UIBarButtonItem>(String::literal(u"B"), UIBarButtonItem::StyleBordered, nullptr);
    Ref<UIBarButtonItem> third = make<UIBarButtonItem>(String::literal(u"C"), UIBarButtonItem::StyleBordered, nullptr);
    screen->setToolbarItems({fixed, first, make<UIBarButtonItem>(UIBarButtonItem::SystemItemFlexibleSpace, nullptr),
                             second, make<UIBarButtonItem>(UIBarButtonItem::SystemItemFlexibleSpace, nullptr), third});
    b.navigation->setToolbarHidden(false);
    b.navigation->pushViewControllerAnimated(screen, false);
    b.host.runUntilIdle();
    const std::vector<UIView*> views = b.navigation->toolbar()->itemViews();
    ASSERT_EQ(views.size(), 3u);
    // 6 margin, 20 fixed, 8 gap: the first item at 34; the last ends 6 from the right; the middle
    // one halfway between the spaces' shares.
    EXPECT_EQ(views[0]->frame().origin.x, 34);
    EXPECT_EQ(RectGetMaxX(views[2]->frame()), 320 - 6);
    const double leftGap = views[1]->frame().origin.x - RectGetMaxX(views[0]->frame());
    const double rightGap = views[2]->frame().origin.x - RectGetMaxX(views[1]->frame());
    EXPECT_NEAR(leftGap, rightGap, 1e-3);
    // The screen sits between the bars.
    EXPECT_EQ(screen->view()->frame().size.height, 568 - 44 - 44);
}

// The top screen's toolbar follows its items as they are set again (a list turned to its deletion
// mode) and each button follows its item's title and enabled state, at the new title's width;
// a screen below the top keeps its items for when it comes back.
TEST(UINavigationController, ToolbarFollowsTheTopsItemsAndTheirTitles) {
    NavigationBench b;
    Ref<LoggedController> screen = make<LoggedController>("list");
    Ref<UIBarButtonItem> edit =
        make<UIBarButtonItem>(String::literal(u"Edit"), UIBarButtonItem::StyleBordered, nullptr);
    screen->setToolbarItems({edit});
    b.navigation->setToolbarHidden(false);
    b.navigation->pushViewControllerAnimated(screen, false);
    b.host.runUntilIdle();
    Ref<UIBarButtonItem> remove =
        make<UIBarButtonItem>(String::literal(u"Delete"), UIBarButtonItem::StyleDone, nullptr);
    Ref<UIBarButtonItem> cancel =
        make<UIBarButtonItem>(String::literal(u"Cancel"), UIBarButtonItem::StyleBordered, nullptr);
    screen->setToolbarItems({remove, cancel}, true);
    b.host.runUntilIdle();
    std::vector<UIView*> views = b.navigation->toolbar()->itemViews();
    ASSERT_EQ(views.size(), 2u);
    auto* shown = dynamic_cast<UIBarButtonItemView*>(views[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shownTitle()->toUTF8(), "Delete");
    const double narrow = shown->frame().size.width;
    remove->setTitle(String::literal(u"Delete (12)"));
    remove->setEnabled(false);
    b.host.runUntilIdle();
    EXPECT_EQ(shown->shownTitle()->toUTF8(), "Delete (12)");
    EXPECT_GT(shown->frame().size.width, narrow);
    EXPECT_FALSE(shown->isEnabled());
    // A screen pushed over it shows its own; the list's come back with it.
    Ref<LoggedController> above = make<LoggedController>("above");
    b.navigation->pushViewControllerAnimated(above, false);
    b.host.runUntilIdle();
    screen->setToolbarItems({edit});
    EXPECT_TRUE(b.navigation->toolbar()->itemViews().empty());
    b.navigation->popViewControllerAnimated(false);
    b.host.runUntilIdle();
    views = b.navigation->toolbar()->itemViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(dynamic_cast<UIBarButtonItemView*>(views[0])->shownTitle()->toUTF8(), "Edit");
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// A turn of the window reaches the controller on top of the stack, once in each step and turned
// with it; the one below hears nothing. The stack's own layout tells it before and after.
TEST(UINavigationController, ATurnReachesTheTopControllerAndLayoutIsTold) {
    struct Turning : UIViewController {
        std::vector<std::string>* log;
        std::string name;
        Turning(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
        void willRotateToInterfaceOrientation(UIInterfaceOrientation, double) override {
            log->push_back(name + " will rotate");
        }
        void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation o, double) override {
            log->push_back(name + " will animate" +
                           (interfaceOrientation() == o ? std::string(" (turned)") : std::string(" (not turned)")));
        }
        void didRotateFromInterfaceOrientation(UIInterfaceOrientation) override {
            log->push_back(name + " did rotate");
        }
    };
    struct LayingOut : UINavigationController {
        using UINavigationController::UINavigationController;
        std::vector<std::string>* log = nullptr;
        void viewWillLayoutSubviews() override {
            if (log) log->push_back("stack will lay out");
        }
        void viewDidLayoutSubviews() override {
            if (log) log->push_back("stack did lay out");
        }
    };
    std::vector<std::string> log;
    HeadlessHost host(HeadlessHost::kTabletSize);
    Ref<LayingOut> navigation = make<LayingOut>(make<Turning>(&log, "below"));
    navigation->pushViewControllerAnimated(make<Turning>(&log, "top"), false);
    host.window()->setRootViewController(navigation);
    host.runUntilIdle();
    navigation->log = &log;
    log.clear();
    ASSERT_TRUE(host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::Portrait, 0.3));
    host.advance(1);
    // The turned window lays the stack out at the next pass.
    EXPECT_EQ(log, (std::vector<std::string>{"top will rotate", "top will animate (turned)", "top did rotate",
                                             "stack will lay out", "stack did lay out"}));
    navigation->log = nullptr;
}

}  // namespace
}  // namespace tsr
