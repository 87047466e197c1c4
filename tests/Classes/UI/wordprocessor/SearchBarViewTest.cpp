// The find bar on the headless host: the search asked for once typing has paused for 0.7 seconds,
// the arrow pair's notices, and the ends of a search (the field resigning, LoseFocus).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/UI/wordprocessor/SearchBarView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace tsr;

namespace {

// Counts the bar's four notices while it lives.
struct SearchNotices {
    std::map<std::u16string, int> heard;
    std::vector<uint64_t> tokens;
    SearchNotices() {
        for (const char16_t* name : {kSearchBarViewBeginSearch, kSearchBarViewSearchNext, kSearchBarViewSearchPrevious,
                                     kSearchBarViewFinishedSearching})
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                String::literal(name).get(), [this, name](const String*, const Dictionary*) { ++heard[name]; }));
    }
    ~SearchNotices() {
        for (uint64_t token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    }
    int operator[](const char16_t* name) { return heard[name]; }
};

struct BarOnHost {
    HeadlessHost host;
    Ref<SearchBarView> bar = make<SearchBarView>(RectMake(10, 660, 1004, 44));
    SearchNotices notices;
    BarOnHost() {
        host.window()->makeKeyAndVisible();
        host.window()->addSubview(bar);
        bar->SetFocus();
        host.runUntilIdle();
    }
    ~BarOnHost() { bar->InvalidateSearchTimer(); }
    // A tap on one half of the arrow pair.
    void tapArrow(int segment) {
        UISegmentedControl* arrows = bar->arrowControl();
        const Rect r = arrows->convertRectToView(arrows->rectForSegmentAtIndex(size_t(segment)), nullptr);
        host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    }
};

}  // namespace

TEST(SearchBarView, FiveQuickKeystrokesAskForOneSearchAfterTheLast) {
    BarOnHost h;
    ASSERT_TRUE(h.bar->textField()->isFirstResponder());
    for (const char16_t* key : {u"g", u"a", u"m", u"m", u"a"}) {
        ASSERT_TRUE(h.host.insertText(key));
        h.host.advance(0.5);
        EXPECT_EQ(h.notices[kSearchBarViewBeginSearch], 0);
    }
    EXPECT_EQ(h.bar->GetSearchString()->toUTF8(), "gamma");
    h.host.advance(0.19);
    EXPECT_EQ(h.notices[kSearchBarViewBeginSearch], 0);
    h.host.advance(0.02);
    EXPECT_EQ(h.notices[kSearchBarViewBeginSearch], 1);
    EXPECT_FALSE(h.bar->searchTimerPending());
    // A deletion is a change too, and starts the delay again.
    h.host.advance(2);
    ASSERT_TRUE(h.host.key("Backspace"));
    EXPECT_EQ(h.bar->GetSearchString()->toUTF8(), "gamm");
    h.host.advance(0.71);
    EXPECT_EQ(h.notices[kSearchBarViewBeginSearch], 2);
}

TEST(SearchBarView, TheArrowsTellPreviousAndNextWithoutTouchingThePendingSearch) {
    BarOnHost h;
    ASSERT_TRUE(h.host.insertText(u"x"));
    h.tapArrow(1);
    h.tapArrow(1);
    h.tapArrow(0);
    EXPECT_EQ(h.notices[kSearchBarViewSearchNext], 2);
    EXPECT_EQ(h.notices[kSearchBarViewSearchPrevious], 1);
    EXPECT_EQ(h.bar->arrowControl()->selectedSegmentIndex(), UISegmentedControl::kNoSegment);
    EXPECT_TRUE(h.bar->searchTimerPending());
    h.host.advance(1);
    EXPECT_EQ(h.notices[kSearchBarViewBeginSearch], 1);
}

TEST(SearchBarView, EndingTheSearchRemovesTheBarAndLoseFocusSaysSoTwice) {
    {
        BarOnHost h;
        h.bar->LoseFocus();
        h.host.runUntilIdle();
        EXPECT_EQ(h.notices[kSearchBarViewFinishedSearching], 2);
        EXPECT_EQ(h.bar->superview(), nullptr);
    }
    {
        // The keyboard dismissed by other means ends it once.
        BarOnHost h;
        h.bar->textField()->resignFirstResponder();
        h.host.runUntilIdle();
        EXPECT_EQ(h.notices[kSearchBarViewFinishedSearching], 1);
        EXPECT_EQ(h.bar->superview(), nullptr);
    }
    {
        // A keystroke just before the bar closes still asks for its search when the delay is up.
        BarOnHost h;
        ASSERT_TRUE(h.host.insertText(u"q"));
        h.bar->LoseFocus();
        h.host.advance(1);
        EXPECT_EQ(h.notices[kSearchBarViewBeginSearch], 1);
    }
}
