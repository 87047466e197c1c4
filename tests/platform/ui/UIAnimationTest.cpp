// View animations on the host's clock: what is shown moves to the target over the duration, the
// model holds the target at once, and completions run afterwards in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

TEST(UIViewAnimations, ShownValuesMoveToTheTargetAndCompletionsFollowInOrder) {
    HeadlessHost host;
    Ref<UIView> a = make<UIView>(RectMake(0, 0, 100, 100));
    Ref<UIView> b = make<UIView>(RectMake(0, 0, 10, 10));
    host.window()->addSubview(a);
    host.window()->addSubview(b);
    std::vector<std::string> done;
    UIView::animateWithDuration(
        1,
        [&] {
            a->setFrame(RectMake(200, 100, 50, 50));
            a->setAlpha(0);
        },
        [&](bool finished) { done.push_back(finished ? "a finished" : "a cut short"); });
    UIView::animateWithDuration(
        0.5, [&] { b->setTransform(Transform::scaling(3, 3)); },
        [&](bool finished) { done.push_back(finished ? "b finished" : "b cut short"); });
    // The model holds the targets at once; the shown values start where they were.
    EXPECT_EQ(a->frame(), RectMake(200, 100, 50, 50));
    EXPECT_EQ(a->presentationFrame(), RectMake(0, 0, 100, 100));
    host.advance(0.5);
    // Half way through an eased curve is half way there.
    EXPECT_NEAR(a->presentation().center.x, 137.5, 1.0);
    EXPECT_NEAR(a->presentation().alpha, 0.5, 0.02);
    EXPECT_NEAR(b->presentation().transform.a, 3, 0.01);
    host.advance(0.6);
    EXPECT_EQ(b->presentation().transform, Transform::scaling(3, 3));
    EXPECT_EQ(a->presentationFrame(), RectMake(200, 100, 50, 50));
    EXPECT_EQ(a->presentation().alpha, 0);
    EXPECT_EQ(done, (std::vector<std::string>{"b finished", "a finished"}));
}

TEST(UIViewAnimations, TheOlderFormAndAChangeMidwayBehaveAsThePlatformsDo) {
    HeadlessHost host;
    Ref<UIView> view = make<UIView>(RectMake(0, 0, 10, 10));
    host.window()->addSubview(view);
    std::vector<std::string> done;
    UIView::beginAnimations();
    UIView::setAnimationDuration(1);
    UIView::setAnimationDelay(0.5);
    UIView::setAnimationDidStop([&](bool finished) { done.push_back(finished ? "finished" : "cut short"); });
    view->setCenter({105, 5});
    UIView::commitAnimations();
    host.advance(0.4);
    EXPECT_EQ(view->presentation().center, (Point{5, 5}));
    host.advance(0.6);
    EXPECT_NEAR(view->presentation().center.x, 55, 1.0);
    // Set again without animation: shown at once, and the animation ends cut short.
    view->setCenter({300, 5});
    EXPECT_EQ(view->presentation().center, (Point{300, 5}));
    host.advance(2);
    EXPECT_EQ(done, (std::vector<std::string>{"cut short"}));
    // With no duration, or animations off, the change shows at once and the completion still runs.
    UIView::animateWithDuration(
        0, [&] { view->setAlpha(0.5); }, [&](bool finished) { done.push_back(finished ? "instant" : "?"); });
    EXPECT_EQ(view->presentation().alpha, 0.5);
    EXPECT_EQ(done.size(), 1u);
    host.runOnce();
    EXPECT_EQ(done.back(), "instant");
}

TEST(UIViewAnimations, ACompletionThatAnimatesAgainRunsOnALaterTurn) {
    HeadlessHost host;
    Ref<UIView> view = make<UIView>(RectMake(0, 0, 10, 10));
    host.window()->addSubview(view);
    int rounds = 0;
    std::function<void(bool)> again = [&](bool) {
        if (++rounds < 1000)
            UIView::animateWithDuration(
                0, [&] { view->setAlpha(rounds % 2); }, again);
    };
    UIView::animateWithDuration(
        0, [&] { view->setAlpha(0); }, again);
    // Each completion waits for a turn of its own: one turn runs one of them.
    host.runOnce();
    EXPECT_EQ(rounds, 1);
    host.runOnce();
    EXPECT_EQ(rounds, 2);
    host.runUntilIdle();
    EXPECT_EQ(rounds, 1000);
}

TEST(UIViewAnimations, AnAnimationRedrawsTheWindowAsItGoes) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<UIView> view = make<UIView>(RectMake(0, 0, 20, 20));
    view->setBackgroundColor(UIColor::whiteColor());
    host.window()->addSubview(view);
    host.runOnce();
    UIView::animateWithDuration(0.2, [&] { view->setCenter({200, 10}); });
    const std::vector<Rect> drawn = host.advance(0.3);
    // About a frame each sixtieth of a second.
    EXPECT_GE(drawn.size(), 10u);
    uint8_t p[4];
    host.image()->pixelAt(200, 10, p);
    EXPECT_EQ(p[0], 255);
    host.image()->pixelAt(10, 10, p);
    EXPECT_EQ(p[0], 0);
}

}  // namespace
}  // namespace tsr
