// Tabs of screens on the headless host: the first tab shown, a tap on another with the appearance
// calls in order, the delegate's refusal, disabled items, titles from the controllers or their
// items, a tap on the shown tab taking its navigation stack back to the root, and the bar drawn
// with the chosen tab standing out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// Shared by the pages and the bench: TabBench points it at its own log and clears it when it goes,
// and a page made while it is null logs nothing. It holds one log, so only one bench may live at a
// time.
std::vector<std::string>* g_tabLog = nullptr;

struct TabPage : UIViewController {
    std::string name;
    // The title is built from the member, since the parameter has already been moved from.
    explicit TabPage(std::string n) : name(std::move(n)) { setTitle(String::fromUTF8(name)); }
    void note(const char* what) {
        if (g_tabLog) g_tabLog->push_back(name + " " + what);
    }
    void viewWillAppear(bool) override { note("will appear"); }
    void viewDidAppear(bool) override { note("did appear"); }
    void viewWillDisappear(bool) override { note("will disappear"); }
    void viewDidDisappear(bool) override { note("did disappear"); }
};

// Both calls tell tabs apart by the title of the controller in the tab, so each controller put
// there needs one.
struct RefusingDelegate : UITabBarControllerDelegate {
    std::string refused;
    std::vector<std::string> chosen;
    bool tabBarControllerShouldSelectViewController(UITabBarController*, UIViewController* c) override {
        return c->title()->toUTF8() != refused;
    }
    void tabBarControllerDidSelectViewController(UITabBarController*, UIViewController* c) override {
        chosen.push_back(c->title()->toUTF8());
    }
};

// The tabs are 0 Style, 1 a navigation controller over Type, 2 Size and 3 Align. The log is
// declared first and so is destroyed last.
struct TabBench {
    std::vector<std::string> log;
    HeadlessHost host{HeadlessHost::kPhoneSize};
    RefusingDelegate delegate;
    Ref<UITabBarController> tabs = make<UITabBarController>();
    Ref<UINavigationController> navigation;
    TabBench() {
        // Set before the tabs reach the window, so the first tab's appearance calls are in the log
        // when a test starts.
        g_tabLog = &log;
        navigation = make<UINavigationController>(make<TabPage>("Type"));
        // The delegate is handed the navigation controller, not the page inside it, so the title
        // has to be on this one as well.
        navigation->setTitle(u"Type"_s);
        tabs->setViewControllers({make<TabPage>("Style"), navigation, make<TabPage>("Size"), make<TabPage>("Align")});
        tabs->setDelegate(&delegate);
        host.window()->setRootViewController(tabs);
        host.runUntilIdle();
    }
    // This runs before the members are destroyed, so calls the pages make during teardown are
    // dropped.
    ~TabBench() { g_tabLog = nullptr; }
    // The middle of the tab in window coordinates, which is what the host's tap takes.
    Point tab(size_t index) {
        const Rect r = tabs->tabBar()->rectForItemAtIndex(index);
        return tabs->tabBar()->convertPointToView({float(RectGetMidX(r)), float(RectGetMidY(r))}, nullptr);
    }
    // The mean brightness of a tab's area in the composed window.
    double brightness(size_t index) {
        // Reads the last composed picture, so composeAll() has to come first. The three channels
        // are added and not averaged, giving 0 to 765, and 3 pixels are left out along each edge.
        // An area with no pixels gives 0.
        const Rect r = tabs->tabBar()->convertRectToView(tabs->tabBar()->rectForItemAtIndex(index), nullptr);
        graphics::Image* image = host.image();
        double sum = 0;
        int count = 0;
        for (int y = int(r.origin.y) + 3; y < int(RectGetMaxY(r)) - 3; ++y)
            for (int x = int(r.origin.x) + 3; x < int(RectGetMaxX(r)) - 3; ++x, ++count) {
                uint8_t rgba[4];
                image->pixelAt(uint32_t(x), uint32_t(y), rgba);
                sum += rgba[0] + rgba[1] + rgba[2];
            }
        return count ? sum / count : 0;
    }
};

TEST(UITabBarController, TheFirstTabShowsAndATapShowsAnotherWithTheCallsInOrder) {
    TabBench b;
    EXPECT_EQ(b.log, (std::vector<std::string>{"Style will appear", "Style did appear"}));
    EXPECT_EQ(b.tabs->selectedIndex(), 0u);
    // Drops the first tab's calls, so the next comparison covers the tap alone.
    b.log.clear();
    b.host.tap(b.tab(2));
    EXPECT_EQ(b.tabs->selectedIndex(), 2u);
    EXPECT_EQ(b.log, (std::vector<std::string>{"Size will appear", "Style will disappear", "Style did disappear",
                                               "Size did appear"}));
    // One container view lies between the shown screen and the tab controller's view, while the
    // screen left behind is taken out of the view tree.
    EXPECT_EQ(b.tabs->selectedViewController()->view()->superview()->superview(), b.tabs->view());
    EXPECT_EQ(b.tabs->viewControllers()[0]->view()->superview(), nullptr);
    EXPECT_EQ(b.delegate.chosen, (std::vector<std::string>{"Size"}));
    EXPECT_EQ(b.tabs->viewControllers()[2]->tabBarController(), b.tabs.get());
    // Through its navigation controller a screen finds the tabs too.
    EXPECT_EQ(b.navigation->topViewController()->tabBarController(), b.tabs.get());
}

TEST(UITabBarController, RefusedAndDisabledTabsAndChoicesPastTheEnd) {
    TabBench b;
    b.delegate.refused = "Align";
    b.host.tap(b.tab(3));
    EXPECT_EQ(b.tabs->selectedIndex(), 0u);
    // The delegate refuses only Align, so it is the disabled item that keeps Size from being
    // chosen.
    b.tabs->viewControllers()[2]->tabBarItem()->setEnabled(false);
    b.host.tap(b.tab(2));
    EXPECT_EQ(b.tabs->selectedIndex(), 0u);
    EXPECT_TRUE(b.delegate.chosen.empty());
    // The last index is 3; a choice past it is ignored and not brought back to the last tab.
    b.tabs->setSelectedIndex(4);
    EXPECT_EQ(b.tabs->selectedIndex(), 0u);
    // The program's own choice is not put to the delegate.
    b.tabs->setSelectedIndex(3);
    // Align is still refused for taps here, so reaching it shows that the delegate was not asked.
    EXPECT_EQ(b.tabs->selectedIndex(), 3u);
    EXPECT_EQ(b.tabs->tabBar()->selectedItem(), b.tabs->viewControllers()[3]->tabBarItem());
}

TEST(UITabBarController, TitlesAndTheShownTabTappedAgain) {
    TabBench b;
    EXPECT_EQ(b.tabs->tabBar()->shownTitleAtIndex(1)->toUTF8(), "Type");
    // The item's own title goes before the controller's, which is still Align.
    b.tabs->viewControllers()[3]->tabBarItem()->setTitle(u"Alignment"_s);
    b.tabs->refreshTabBar();
    EXPECT_EQ(b.tabs->tabBar()->shownTitleAtIndex(3)->toUTF8(), "Alignment");
    EXPECT_EQ(b.tabs->tabBar()->shownTitleAtIndex(4), nullptr);

    // This tap only shows the tab; the later one finds it already shown and takes the stack back.
    b.host.tap(b.tab(1));
    b.navigation->pushViewControllerAnimated(make<TabPage>("Custom"), false);
    b.host.runUntilIdle();
    // Without two screens on the stack, the count of 1 below would prove nothing.
    ASSERT_EQ(b.navigation->viewControllers().size(), 2u);
    b.host.tap(b.tab(1));
    b.host.advance(1);
    EXPECT_EQ(b.navigation->viewControllers().size(), 1u);

    // A new list keeps the shown controller chosen where it still is.
    std::vector<Ref<UIViewController>> reordered(b.tabs->viewControllers().rbegin(), b.tabs->viewControllers().rend());
    // Reversed, the list is Align, Size, Type, Style: the navigation controller moves from 1 to 2,
    // and keeping the old index would show Size.
    b.tabs->setViewControllers(reordered);
    EXPECT_EQ(b.tabs->selectedIndex(), 2u);
    EXPECT_EQ(b.tabs->selectedViewController(), b.navigation.get());
}

TEST(UITabBarController, TheChosenTabStandsOutOnTheBar) {
    TabBench b;
    b.host.composeAll();
    const double chosen = b.brightness(0), other = b.brightness(1);
    // The margin of 10 is on the summed scale, a little over 3 per channel.
    EXPECT_GT(chosen, other + 10) << chosen << " against " << other;
    b.host.tap(b.tab(1));
    // Composed again so that the measurement sees the bar as it is after the tap.
    b.host.composeAll();
    EXPECT_GT(b.brightness(1), b.brightness(0) + 10);
    // The bar sits at the window's foot above nothing else.
    const Rect bar = b.tabs->tabBar()->convertRectToView(b.tabs->tabBar()->bounds(), nullptr);
    EXPECT_EQ(RectGetMaxY(bar), HeadlessHost::kPhoneSize.height);
    EXPECT_EQ(bar.size.height, UITabBar::kHeight);
}

}  // namespace
}  // namespace tsr
