// Scroll views driven on the headless host: the offsets the content may rest at, zoom arithmetic
// (zoom to a rectangle, the point kept under a zoom), dragging, bouncing, gliding and paging on
// the virtual clock, and the order of the delegate's calls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// Logs the calls by name, collapsing runs of the same call (a glide scrolls many times).
struct LoggingScrollDelegate : UIScrollViewDelegate {
    std::vector<std::string> calls;
    UIView* zoom = nullptr;
    int scrolls = 0;
    double endedAtScale = 0;
    void note(const std::string& call) {
        if (calls.empty() || calls.back() != call) calls.push_back(call);
    }
    void scrollViewDidScroll(UIScrollView*) override {
        ++scrolls;
        note("scroll");
    }
    void scrollViewWillBeginDragging(UIScrollView*) override { note("willBeginDragging"); }
    void scrollViewDidEndDragging(UIScrollView*, bool decelerate) override {
        note(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(UIScrollView*) override { note("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView*) override { note("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(UIScrollView*) override { note("didEndScrollingAnimation"); }
    UIView* viewForZoomingInScrollView(UIScrollView*) override { return zoom; }
    void scrollViewWillBeginZooming(UIScrollView*, UIView*) override { note("willBeginZooming"); }
    void scrollViewDidZoom(UIScrollView*) override { note("zoom"); }
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView*, UIView* view, double scale) override {
        EXPECT_EQ(view, zoom);
        endedAtScale = scale;
        note("didEndZooming");
    }
};

// A 200 × 100 scroll view at (100, 100) in a tablet window over content of 1000 × 800 (a view
// that the delegate offers for zooming).
struct ScrollBench {
    HeadlessHost host;
    Ref<UIScrollView> scroll = make<UIScrollView>(RectMake(100, 100, 200, 100));
    Ref<UIView> content = make<UIView>(RectMake(0, 0, 1000, 800));
    LoggingScrollDelegate delegate;

    ScrollBench() {
        host.window()->addSubview(scroll);
        scroll->addSubview(content);
        scroll->setContentSize({1000, 800});
        scroll->setDelegate(&delegate);
        delegate.zoom = content.get();
        host.runUntilIdle();
    }
    Point offset() const { return scroll->contentOffset(); }
    // A finger moved evenly in steps over the seconds, then held still before it lifts (a rest
    // of 0 lifts it at speed, a flick).
    void drag(Point from, Point to, int steps, double seconds, double rest) {
        host.touchDown(0, from);
        for (int i = 1; i <= steps; ++i) {
            host.advance(seconds / steps);
            const double t = double(i) / steps;
            host.touchMove(0, {float(from.x + (to.x - from.x) * t), float(from.y + (to.y - from.y) * t)});
        }
        host.advance(rest);
        host.touchUp(0, to);
    }
};

// A scroll view that sizes its content in its own layout pass (as a text view or a tab strip
// does) is laid out once, not again at every turn.
class SelfSizingScrollView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;
    int passes = 0;
    void layoutSubviews() override {
        UIScrollView::layoutSubviews();
        ++passes;
        setContentSize({bounds().size.width, 640});
    }
};

TEST(UIScrollView, ContentSizeSetAgainAsItIsAsksForNoLayout) {
    HeadlessHost host;
    Ref<SelfSizingScrollView> scroll = make<SelfSizingScrollView>(RectMake(10, 10, 200, 100));
    host.window()->addSubview(scroll);
    // The first pass gives the content its size, which the second finds as it is.
    host.runUntilIdle();
    host.runUntilIdle();
    const int laidOut = scroll->passes;
    EXPECT_GE(laidOut, 1);
    for (int turn = 0; turn < 3; ++turn) host.runUntilIdle();
    EXPECT_EQ(scroll->passes, laidOut);
    EXPECT_FALSE(scroll->needsLayout());
    // A new size still lays it out.
    scroll->setFrame(RectMake(10, 10, 240, 100));
    host.runUntilIdle();
    EXPECT_GT(scroll->passes, laidOut);
    EXPECT_EQ(scroll->contentSize().width, 240);
}

TEST(UIScrollView, RestingOffsetsFollowContentSizeAndInsets) {
    struct Case {
        const char* name;
        Size content;
        UIEdgeInsets inset;
        Point low, high;
    };
    const Case cases[] = {
        {"larger content", {1000, 800}, {}, {0, 0}, {800, 700}},
        {"smaller content rests at the start", {50, 20}, {}, {0, 0}, {0, 0}},
        {"insets widen both ends", {1000, 800}, {10, 20, 30, 40}, {-20, -10}, {840, 730}},
        {"an inset larger than the gap", {150, 90}, {0, 0, 40, 60}, {0, 0}, {10, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIScrollView scroll(RectMake(0, 0, 200, 100));
        scroll.setContentSize(c.content);
        scroll.setContentInset(c.inset);
        EXPECT_EQ(scroll.minimumContentOffset(), c.low);
        EXPECT_EQ(scroll.maximumContentOffset(), c.high);
    }
}

TEST(UIScrollView, ContentOffsetIsTheBoundsOriginAndMovesSubviews) {
    ScrollBench b;
    Ref<UIView> marker = make<UIView>(RectMake(300, 150, 10, 10));
    b.scroll->addSubview(marker);
    b.scroll->setContentOffset({250, 120});
    EXPECT_EQ(b.scroll->bounds().origin, (Point{250, 120}));
    // The marker is 50 and 30 points into the visible area, which starts at (100, 100).
    EXPECT_EQ(marker->convertPointToView({0, 0}, nullptr), (Point{150, 130}));
    EXPECT_EQ(b.host.window()->hitTest({155, 135}, nullptr), marker.get());
    EXPECT_EQ(b.delegate.calls, (std::vector<std::string>{"scroll"}));
}

TEST(UIScrollView, ScrollRectToVisibleMovesAsLittleAsShowsTheRectangle) {
    struct Case {
        const char* name;
        Point from;
        Rect rect;
        Point to;
    };
    const Case cases[] = {
        {"already visible", {100, 100}, RectMake(150, 120, 20, 20), {100, 100}},
        {"below and right", {0, 0}, RectMake(300, 150, 50, 20), {150, 70}},
        {"above and left", {400, 400}, RectMake(100, 50, 10, 10), {100, 50}},
        {"larger than the view shows its corner", {0, 0}, RectMake(300, 300, 400, 400), {300, 300}},
        {"past the content stops at its end", {0, 0}, RectMake(990, 790, 50, 50), {800, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollBench b;
        b.scroll->setContentOffset(c.from);
        b.scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(b.offset(), c.to);
    }
}

TEST(UIScrollView, AnimatedOffsetMovesOnTheClockAndEndsOnce) {
    ScrollBench b;
    b.scroll->setContentOffset({400, 300}, true);
    EXPECT_EQ(b.offset(), (Point{0, 0}));
    b.host.advance(UIScrollView::kScrollAnimationDuration / 2);
    EXPECT_GT(b.offset().x, 100);
    EXPECT_LT(b.offset().x, 300);
    b.host.advance(UIScrollView::kScrollAnimationDuration);
    EXPECT_EQ(b.offset(), (Point{400, 300}));
    EXPECT_EQ(b.delegate.calls, (std::vector<std::string>{"scroll", "didEndScrollingAnimation"}));
    // A target past the content is brought inside it.
    b.scroll->setContentOffset({5000, -50}, true);
    b.host.advance(1);
    EXPECT_EQ(b.offset(), (Point{800, 0}));
}

// Zooming to a rectangle: the scale that fits it in the view within the limits, and the offset
// that centres it where the content reaches.
TEST(UIScrollView, ZoomToRectEndsAtTheExpectedScaleAndOffset) {
    struct Case {
        const char* name;
        Rect rect;
        double scale;
        Point offset;
    };
    const Case cases[] = {
        // 200 / 100 and 100 / 50 both give 2: the middle (150, 125) lands at (300, 250).
        {"fits exactly", RectMake(100, 100, 100, 50), 2, {200, 200}},
        // The narrower ratio wins: 200 / 50 = 4 against 100 / 10 = 10.
        {"the tighter side", RectMake(400, 300, 50, 10), 4, {1600, 1170}},
        {"held at the maximum", RectMake(500, 400, 10, 10), 5, {2425, 1975}},
        {"held at the minimum and the far end", RectMake(0, 0, 2000, 2000), 0.5, {300, 300}},
        {"centred but kept in the content", RectMake(980, 785, 20, 10), 5, {4800, 3900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool animated : {false, true}) {
            SCOPED_TRACE(animated ? "animated" : "at once");
            ScrollBench b;
            b.scroll->setMinimumZoomScale(0.5);
            b.scroll->setMaximumZoomScale(5);
            b.scroll->zoomToRect(c.rect, animated);
            if (animated) {
                EXPECT_EQ(b.scroll->zoomScale(), 1);
                b.host.advance(UIScrollView::kScrollAnimationDuration / 2);
                EXPECT_TRUE(b.delegate.calls.empty() || b.delegate.calls.back() != "didEndZooming");
                b.host.advance(UIScrollView::kScrollAnimationDuration);
            }
            EXPECT_DOUBLE_EQ(b.scroll->zoomScale(), c.scale);
            EXPECT_NEAR(b.offset().x, c.offset.x, 1e-3);
            EXPECT_NEAR(b.offset().y, c.offset.y, 1e-3);
            EXPECT_NEAR(b.scroll->contentSize().width, 1000 * c.scale, 1e-3);
            EXPECT_NEAR(b.scroll->contentSize().height, 800 * c.scale, 1e-3);
            EXPECT_NEAR(b.content->frame().origin.x, 0, 1e-3);
            EXPECT_DOUBLE_EQ(b.content->transform().a, c.scale);
            ASSERT_FALSE(b.delegate.calls.empty());
            EXPECT_EQ(b.delegate.calls.back(), "didEndZooming");
            EXPECT_DOUBLE_EQ(b.delegate.endedAtScale, c.scale);
        }
    }
}

TEST(UIScrollView, SetZoomScaleKeepsTheMiddleAndTheLimits) {
    ScrollBench b;
    b.scroll->setMinimumZoomScale(0.25);
    b.scroll->setMaximumZoomScale(3);
    b.scroll->setContentOffset({300, 200});
    // The middle of the view shows content point (400, 250); at twice the scale it is at
    // (800, 500), still in the middle.
    b.scroll->setZoomScale(2);
    EXPECT_EQ(b.offset(), (Point{700, 450}));
    b.scroll->setZoomScale(10);
    EXPECT_EQ(b.scroll->zoomScale(), 3);
    // Limits set out of order keep the scale inside them.
    b.scroll->setMaximumZoomScale(1.5);
    EXPECT_EQ(b.scroll->zoomScale(), 1.5);
    b.scroll->setMinimumZoomScale(2);
    EXPECT_EQ(b.scroll->maximumZoomScale(), 2);
    EXPECT_EQ(b.scroll->zoomScale(), 2);
    // Without a zoom view nothing zooms.
    b.delegate.zoom = nullptr;
    b.scroll->setZoomScale(1);
    EXPECT_EQ(b.scroll->zoomScale(), 2);
}

TEST(UIScrollView, DragMovesTheContentWithTheFinger) {
    ScrollBench b;
    b.drag({250, 180}, {170, 130}, 8, 0.8, 0.2);
    EXPECT_EQ(b.offset(), (Point{80, 50}));
    EXPECT_FALSE(b.scroll->isDragging());
    EXPECT_FALSE(b.scroll->isDecelerating());
    EXPECT_EQ(b.delegate.calls, (std::vector<std::string>{"willBeginDragging", "scroll", "didEndDragging"}));
}

TEST(UIScrollView, PastTheEdgeBouncesBackOrStops) {
    for (bool bounces : {true, false}) {
        SCOPED_TRACE(bounces ? "bouncing" : "not bouncing");
        ScrollBench b;
        b.scroll->setBounces(bounces);
        b.host.touchDown(0, {150, 120});
        for (int step = 1; step <= 8; ++step) {
            b.host.advance(0.1);
            b.host.touchMove(0, {float(150 + 10 * step), float(120 + 10 * step)});
        }
        // The finger moved 80 the wrong way: half of it shows while bouncing, none without.
        EXPECT_EQ(b.offset(), bounces ? (Point{-40, -40}) : (Point{0, 0}));
        b.host.touchUp(0, {230, 200});
        b.host.advance(1);
        EXPECT_EQ(b.offset(), (Point{0, 0}));
        EXPECT_FALSE(b.scroll->isDecelerating());
        const std::vector<std::string> bounced{"willBeginDragging",     "scroll", "didEndDragging(decelerate)",
                                               "willBeginDecelerating", "scroll", "didEndDecelerating"};
        const std::vector<std::string> stopped{"willBeginDragging", "didEndDragging"};
        EXPECT_EQ(b.delegate.calls, bounces ? bounced : stopped);
    }
}

TEST(UIScrollView, FlickGlidesOnTheClockAndSlowsToRest) {
    ScrollBench b;
    b.drag({250, 190}, {250, 110}, 4, 0.04, 0);
    const double released = b.offset().y;
    EXPECT_TRUE(b.scroll->isDecelerating());
    b.host.advance(0.1);
    const double soon = b.offset().y;
    EXPECT_GT(soon, released);
    b.host.advance(0.1);
    // Slowing: the second tenth covers less than the first.
    EXPECT_LT(b.offset().y - soon, soon - released);
    b.host.advance(10);
    EXPECT_FALSE(b.scroll->isDecelerating());
    const double rest = b.offset().y;
    EXPECT_GT(rest, soon);
    EXPECT_LE(rest, 700);
    b.host.advance(1);
    EXPECT_EQ(b.offset().y, rest);
    EXPECT_EQ(b.offset().x, 0);
    EXPECT_EQ(b.delegate.calls, (std::vector<std::string>{"willBeginDragging", "scroll", "didEndDragging(decelerate)",
                                                          "willBeginDecelerating", "scroll", "didEndDecelerating"}));
    // A finger that lands while it glides stops it where it is.
    b.scroll->setContentOffset({0, 0});
    b.drag({250, 190}, {250, 110}, 4, 0.04, 0);
    b.host.advance(0.1);
    b.host.touchDown(0, {200, 150});
    const double caught = b.offset().y;
    b.host.advance(0.5);
    EXPECT_EQ(b.offset().y, caught);
    b.host.touchUp(0, {200, 150});
}

TEST(UIScrollView, PagingStopsOnWholePages) {
    struct Case {
        const char* name;
        Point from, to;
        int steps;
        double seconds, rest;
        double page;
    };
    const Case cases[] = {
        {"held past half way", {280, 150}, {160, 150}, 12, 1.2, 0.2, 200},
        {"held short of half way", {280, 150}, {200, 150}, 8, 0.8, 0.2, 0},
        {"a short quick flick", {280, 150}, {230, 150}, 2, 0.02, 0, 200},
        {"a flick back from the second page", {120, 150}, {170, 150}, 2, 0.02, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollBench b;
        b.scroll->setContentSize({1000, 100});
        b.scroll->setPagingEnabled(true);
        if (c.from.x < c.to.x) b.scroll->setContentOffset({400, 0});
        b.drag(c.from, c.to, c.steps, c.seconds, c.rest);
        b.host.advance(1);
        EXPECT_EQ(b.offset().x, c.page);
        EXPECT_EQ(b.delegate.calls.back(), "didEndDecelerating");
    }
}

TEST(UIScrollView, PinchZoomsAboutTheFingersWithinTheLimits) {
    ScrollBench b;
    b.scroll->setMinimumZoomScale(1);
    b.scroll->setMaximumZoomScale(2);
    b.scroll->setBouncesZoom(false);
    // The fingers' middle stays at window (200, 150): content point (100, 50).
    b.host.touchDown(0, {180, 150});
    b.host.touchDown(1, {220, 150});
    // Both fingers move in one event, as a hand's do.
    auto spread = [&b](int step) {
        b.host.advance(0.05);
        b.host.window()->sendTouches({{0, UITouchPhase::Moved, {float(180 - 5 * step), 150}},
                                      {1, UITouchPhase::Moved, {float(220 + 5 * step), 150}}});
        b.host.runUntilIdle();
    };
    for (int step = 1; step <= 2; ++step) spread(step);
    // 60 apart over 40: one and a half.
    EXPECT_TRUE(b.scroll->isZooming());
    EXPECT_NEAR(b.scroll->zoomScale(), 1.5, 0.02);
    const double scale = b.scroll->zoomScale();
    EXPECT_NEAR(b.offset().x, 100 * scale - 100, 0.5);
    EXPECT_NEAR(b.offset().y, 50 * scale - 50, 0.5);
    for (int step = 3; step <= 12; ++step) spread(step);
    EXPECT_EQ(b.scroll->zoomScale(), 2);
    b.host.touchUp(0, {120, 150});
    b.host.touchUp(1, {280, 150});
    EXPECT_FALSE(b.scroll->isZooming());
    EXPECT_EQ(b.delegate.calls.front(), "willBeginZooming");
    EXPECT_EQ(b.delegate.calls.back(), "didEndZooming");
    EXPECT_EQ(b.delegate.endedAtScale, 2);
}

TEST(UIScrollView, IndicatorsShowWhileScrollingAndFadeAfter) {
    ScrollBench b;
    EXPECT_FALSE(b.scroll->indicatorsShown());
    b.drag({250, 180}, {250, 130}, 5, 0.5, 0.2);
    EXPECT_TRUE(b.scroll->indicatorsShown());
    // The vertical bar sits at the right edge, as long as the visible share of the content.
    UIView* bar = nullptr;
    for (const Ref<UIView>& child : b.scroll->subviews())
        if (child->frame().size.width == 3) bar = child.get();
    ASSERT_NE(bar, nullptr);
    // Both bars are in front of the content.
    EXPECT_EQ(b.scroll->subviews().front().get(), b.content.get());
    EXPECT_NEAR(bar->frame().size.height, 96.0 * 100 / 800, 1e-3);
    EXPECT_EQ(bar->frame().origin.x, b.offset().x + 200 - 5);
    b.host.advance(UIScrollView::kIndicatorLinger + 0.1);
    EXPECT_FALSE(b.scroll->indicatorsShown());
    EXPECT_EQ(b.scroll->subviews().size(), 1u);
}

}  // namespace
}  // namespace tsr
