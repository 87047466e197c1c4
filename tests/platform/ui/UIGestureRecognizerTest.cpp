// Gesture recognisers driven by scripted touch sequences on the headless host's clock: which
// gestures a sequence makes, what a recognised gesture does to the touches its view was
// receiving, and the values continuous gestures report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// Recognisers are attached to views in a headless host, fed touches at set times, and judged by
// what their callbacks record. For the table of sequences, these bits are combined into a mask
// that tells GestureBench which recognisers to attach; play() then sends the steps and moves the
// clock, and the log is compared with the gestures expected. The remaining tests set up hosts of
// their own, to look at what the view hears, what a delegate allows, the values reported, and
// recognisers that are switched off or out of sight.
enum Recognisers : uint32_t { Tap = 1, DoubleTap = 2, LongPress = 4, Pan = 8, Pinch = 16, Swipe = 32 };

// Touch steps use finger and at, in window points; Wait uses only seconds. The bench's view starts
// at (50, 50), so a touch at (100, 100) is at (50, 50) inside it.
struct Step {
    enum Kind { Down, Move, Up, Wait } kind;
    uint32_t finger = 0;
    Point at;
    double seconds = 0;
};
Step down(double x, double y, uint32_t finger = 0) { return {Step::Down, finger, {float(x), float(y)}}; }
Step move(double x, double y, uint32_t finger = 0) { return {Step::Move, finger, {float(x), float(y)}}; }
Step up(double x, double y, uint32_t finger = 0) { return {Step::Up, finger, {float(x), float(y)}}; }
Step wait(double seconds) { return {Step::Wait, 0, {}, seconds}; }

// A state without a name here becomes "?", so it shows up in the log as a mismatch.
const char* stateName(UIGestureRecognizerState s) {
    switch (s) {
        case UIGestureRecognizerState::Began: return "began";
        case UIGestureRecognizerState::Changed: return "changed";
        case UIGestureRecognizerState::Ended: return "ended";
        case UIGestureRecognizerState::Cancelled: return "cancelled";
        default: return "?";
    }
}

// A view of 300 × 300 at (50, 50) in a tablet window with the recognisers asked for; the log
// holds each discrete gesture's name and each continuous one's beginning and end.
struct GestureBench {
    HeadlessHost host;
    Ref<UIView> view = make<UIView>(RectMake(50, 50, 300, 300));
    std::vector<std::string> log;

    // The callbacks keep this pointer, so a bench must stay where it was built and not be copied
    // or moved.
    explicit GestureBench(uint32_t which) {
        host.window()->addSubview(view);
        // Stays null unless asked for, and is made before the single tap, which has to refer to
        // it.
        Ref<UITapGestureRecognizer> doubleTap;
        if (which & DoubleTap) {
            doubleTap = make<UITapGestureRecognizer>([this](UIGestureRecognizer*) { log.push_back("double tap"); });
            doubleTap->numberOfTapsRequired = 2;
            view->addGestureRecognizer(doubleTap);
        }
        if (which & Tap) {
            Ref<UITapGestureRecognizer> tap =
                make<UITapGestureRecognizer>([this](UIGestureRecognizer*) { log.push_back("tap"); });
            // Without this a double tap would be logged as single taps too. The price is that a
            // single tap comes out only after the double tap has given up.
            if (doubleTap) tap->requireGestureRecognizerToFail(doubleTap.get());
            view->addGestureRecognizer(tap);
        }
        // Makes a callback that holds its own copies of this and the name pointer, so it works
        // after this constructor returns; the names must be string literals or live as long.
        // Changed is left out, so the log does not depend on how many moves a script has: a pan of
        // three moves still gives just "pan began" and "pan ended".
        const auto continuous = [this](const char* name) {
            return [this, name](UIGestureRecognizer* r) {
                if (r->state() != UIGestureRecognizerState::Changed)
                    log.push_back(std::string(name) + " " + stateName(r->state()));
            };
        };
        if (which & LongPress) view->addGestureRecognizer(make<UILongPressGestureRecognizer>(continuous("long press")));
        if (which & Pan) view->addGestureRecognizer(make<UIPanGestureRecognizer>(continuous("pan")));
        if (which & Pinch) view->addGestureRecognizer(make<UIPinchGestureRecognizer>(continuous("pinch")));
        // No direction is set, so the default one applies; the cases below expect it to be
        // rightward.
        if (which & Swipe)
            view->addGestureRecognizer(
                make<UISwipeGestureRecognizer>([this](UIGestureRecognizer*) { log.push_back("swipe"); }));
    }

    // Touch steps are 10 ms apart, as a finger's reports arrive.
    void play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.kind) {
                case Step::Down: host.touchDown(s.finger, s.at); break;
                case Step::Move: host.touchMove(s.finger, s.at); break;
                case Step::Up: host.touchUp(s.finger, s.at); break;
                // The continue belongs to the for loop and skips the 10 ms below, so a wait lasts
                // exactly what it says. In down, up, wait(0.1), down, the second touch therefore
                // comes 0.11 s after the first was lifted.
                case Step::Wait: host.advance(s.seconds); continue;
            }
            host.advance(0.01);
        }
    }
};

TEST(UIGestureRecognizers, ScriptedTouchSequencesMakeTheGesturesAPersonWouldMake) {
    // These four compete for the same touch, so a case using them also checks that the other three
    // stay silent.
    const uint32_t everyday = Tap | DoubleTap | LongPress | Pan;
    struct Case {
        const char* name;
        uint32_t recognisers;
        std::vector<Step> steps;
        std::vector<std::string> gestures;
    };
    // The distances are chosen around a threshold of 10 points: a wobble of 6 is still a tap,
    // while the pan starts at the move to 112 and not at 105. In the pinch, the gap grows from 100
    // to 140 while the midpoint strays at most 7.5, too little for a pan; in the joint move the
    // gap stays near 100 while both fingers go down 15. The closing wait(0.5) gives a single tap
    // time to come out after the double tap fails.
    const std::vector<Case> cases = {
        {"tap, once the double tap has failed", everyday, {down(100, 100), up(100, 100), wait(0.5)}, {"tap"}},
        {"tap held 0.4 s", everyday, {down(100, 100), wait(0.4), up(100, 100), wait(0.5)}, {"tap"}},
        {"tap that wobbles less than 10", everyday, {down(100, 100), move(106, 100), up(106, 100), wait(0.5)}, {"tap"}},
        {"double tap fails the tap that must wait for it",
         everyday,
         {down(100, 100), up(100, 100), wait(0.1), down(102, 101), up(102, 101), wait(0.5)},
         {"double tap"}},
        {"two taps too far apart in time are two taps",
         everyday,
         {down(100, 100), up(100, 100), wait(0.5), down(100, 100), up(100, 100), wait(0.5)},
         {"tap", "tap"}},
        {"two taps too far apart in space are two taps",
         Tap | DoubleTap,
         {down(100, 100), up(100, 100), wait(0.1), down(250, 250), up(250, 250), wait(0.5)},
         {"tap", "tap"}},
        {"long press after 0.5 s",
         everyday,
         {down(100, 100), wait(0.6), up(100, 100), wait(0.5)},
         {"long press began", "long press ended"}},
        {"long press moved too far before 0.5 s",
         Tap | LongPress,
         {down(100, 100), move(100, 115), wait(0.6), up(100, 115)},
         {}},
        {"pan past the threshold",
         everyday,
         {down(100, 100), move(105, 100), move(112, 100), move(140, 100), up(140, 100), wait(0.5)},
         {"pan began", "pan ended"}},
        {"pinch with two fingers apart",
         Pinch | Pan | Tap,
         {down(100, 100, 0), down(200, 100, 1), move(95, 100, 0), move(205, 100, 1), move(80, 100, 0),
          move(220, 100, 1), up(80, 100, 0), up(220, 100, 1), wait(0.5)},
         {"pinch began", "pinch ended"}},
        {"two fingers moving together pan, not pinch",
         Pinch | Pan,
         {down(100, 100, 0), down(200, 100, 1), move(100, 115, 0), move(200, 115, 1), up(100, 115, 0), up(200, 115, 1)},
         {"pan began", "pan ended"}},
        {"swipe right",
         Swipe | Tap,
         {down(100, 100), move(130, 102), move(170, 104), up(170, 104), wait(0.5)},
         {"swipe"}},
        {"swipe the wrong way", Swipe | Tap, {down(200, 100), move(170, 100), move(130, 100), up(130, 100)}, {}},
        {"swipe too slow", Swipe | Tap, {down(100, 100), wait(0.6), move(170, 100), up(170, 100)}, {}},
        {"swipe too steep", Swipe | Tap, {down(100, 100), move(130, 130), move(160, 170), up(160, 170)}, {}},
        {"a pan that began keeps the touch from the swipe",
         Swipe | Pan,
         {down(100, 100), move(115, 100), move(170, 100), up(170, 100)},
         {"pan began", "pan ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case keeps clock, touches and recogniser state from carrying over.
        GestureBench bench(c.recognisers);
        bench.play(c.steps);
        EXPECT_EQ(bench.log, c.gestures);
    }
}

// A view that logs the touches it hears of.
struct HearingView : UIView {
    // Holds one entry for each call, however many touches it brings. The overrides do not call the
    // base class, so nothing is passed on from here.
    std::vector<std::string> heard;
    void touchesBegan(const UITouchSet&, UIEvent*) override { heard.push_back("began"); }
    void touchesMoved(const UITouchSet&, UIEvent*) override { heard.push_back("moved"); }
    void touchesEnded(const UITouchSet&, UIEvent*) override { heard.push_back("ended"); }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { heard.push_back("cancelled"); }
};

TEST(UIGestureRecognizers, ARecognisedGestureCancelsTheViewsTouchesUnlessToldNotTo) {
    for (const bool cancels : {true, false}) {
        SCOPED_TRACE(cancels);
        HeadlessHost host;
        Ref<HearingView> view = make<HearingView>();
        view->setFrame(RectMake(0, 0, 400, 400));
        host.window()->addSubview(view);
        // It needs no callback: the test looks only at what recognition does to the view's
        // touches.
        Ref<UIPanGestureRecognizer> pan = make<UIPanGestureRecognizer>();
        pan->setCancelsTouchesInView(cancels);
        view->addGestureRecognizer(pan);
        // Steps of 5 points: the view hears two moves before the pan begins past 10.
        host.drag({100, 100}, {200, 100}, 20, 0.2);
        // The moves to 105 and 110 are heard, as 10 is not yet past the threshold; the one to 115
        // starts the pan.
        std::vector<std::string> expected{"began", "moved", "moved"};
        if (cancels) {
            // With cancelling on, "cancelled" is the last thing heard: neither the later moves nor
            // the lift arrive.
            expected.push_back("cancelled");
        } else {
            // Of the 20 moves, 2 are already in the list, which leaves 18 before the finger lifts.
            expected.insert(expected.end(), 18, "moved");
            expected.push_back("ended");
        }
        EXPECT_EQ(view->heard, expected);
    }
}

// The cases fill this by position as begin, together, receive, so the order of the fields matters.
// Empty braces keep the defaults: the gesture may begin and gets its touches, but does not run
// beside another.
struct Answers {
    bool begin = true;
    bool together = false;
    bool receive = true;
};

// Gives the same fixed answers whichever recogniser or touch it is asked about.
struct Permissive : UIGestureRecognizerDelegate, Answers {
    explicit Permissive(const Answers& answers) : Answers(answers) {}
    bool gestureRecognizerShouldBegin(UIGestureRecognizer*) override { return begin; }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer*,
                                                                             UIGestureRecognizer*) override {
        return together;
    }
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch*) override { return receive; }
};

TEST(UIGestureRecognizers, TheDelegateDecidesWhetherAGestureBeginsAndRunsWithOthers) {
    struct Case {
        const char* name;
        Answers answers;
        std::vector<std::string> gestures;
    };
    // Two fingers spread while moving down: a pan and a pinch both want the touches.
    const std::vector<Case> cases = {
        {"alone, the first to recognise wins", {}, {"pinch"}},
        {"together when the delegate allows", {true, true, true}, {"pinch", "pan"}},
        {"the pinch may not begin", {false, false, true}, {"pan"}},
        {"the pinch receives no touches", {true, false, false}, {"pan"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost host;
        Ref<UIView> view = make<UIView>(RectMake(0, 0, 500, 500));
        host.window()->addSubview(view);
        std::vector<std::string> log;
        Permissive delegate(c.answers);
        Ref<UIPinchGestureRecognizer> pinch = make<UIPinchGestureRecognizer>([&](UIGestureRecognizer* r) {
            if (r->state() == UIGestureRecognizerState::Began) log.push_back("pinch");
        });
        // Only the pinch has the delegate, so refusing to begin or to receive touches holds back
        // the pinch and leaves the pan free.
        pinch->setDelegate(&delegate);
        Ref<UIPanGestureRecognizer> pan = make<UIPanGestureRecognizer>([&](UIGestureRecognizer* r) {
            if (r->state() == UIGestureRecognizerState::Began) log.push_back("pan");
        });
        view->addGestureRecognizer(pinch);
        view->addGestureRecognizer(pan);
        host.touchDown(0, {100, 100});
        host.touchDown(1, {200, 100});
        host.advance(0.01);
        // Each step widens the gap by 10 and lowers the midpoint by 4. The pinch therefore gets
        // going first, as the midpoint is only 8 down after two steps and passes 10 at the third,
        // with 12. That is why "pinch" comes before "pan" when both may run.
        for (int i = 1; i <= 4; ++i) {
            // Both fingers move in one event, so the midpoint goes straight down; moved one after
            // the other, they would also swing it sideways.
            host.window()->sendTouches({{0, UITouchPhase::Moved, {float(100 - 5 * i), float(100 + 4 * i)}},
                                        {1, UITouchPhase::Moved, {float(200 + 5 * i), float(100 + 4 * i)}}});
            host.advance(0.01);
        }
        // These are the positions of the last step, so lifting adds no movement.
        host.touchUp(0, {80, 116});
        host.touchUp(1, {220, 116});
        EXPECT_EQ(log, c.gestures);
    }
}

TEST(UIGestureRecognizers, ContinuousGesturesReportTranslationVelocityAndScale) {
    HeadlessHost host;
    Ref<UIView> view = make<UIView>(RectMake(0, 0, 500, 500));
    host.window()->addSubview(view);
    // The view's coordinates are doubled: a finger's 10 points are 5 of the view's.
    Ref<UIView> zoomed = make<UIView>(RectMake(0, 0, 100, 100));
    // Velocity is asked for in this view and translation in the unscaled one, which shows that
    // each value is converted to the view passed in.
    zoomed->setTransform(Transform::scaling(2, 2));
    view->addSubview(zoomed);
    std::vector<Point> translations;
    std::vector<Point> velocities;
    Ref<UIPanGestureRecognizer> pan = make<UIPanGestureRecognizer>([&](UIGestureRecognizer* r) {
        auto* p = static_cast<UIPanGestureRecognizer*>(r);
        translations.push_back(p->translationInView(view.get()));
        velocities.push_back(p->velocityInView(zoomed.get()));
    });
    view->addGestureRecognizer(pan);
    host.touchDown(0, {100, 100});
    host.advance(0.1);
    host.touchMove(0, {120, 100});  // past the threshold: began
    host.advance(0.1);
    host.touchMove(0, {150, 110});  // 30 and 10 in 0.1 s
    host.touchUp(0, {150, 110});
    // The entries are indexed below, so the test must stop here if the pan did not report twice.
    ASSERT_GE(translations.size(), 2u);
    // Translation counts from where the finger came down, not from where the threshold was passed,
    // so the first report is already 20.
    EXPECT_EQ(translations[0], (Point{20, 0}));
    EXPECT_EQ(translations[1], (Point{50, 10}));
    // 30 points in 0.1 s are 300 a second in the window and 150 in the doubled view; likewise 10
    // points down become 100 and then 50.
    EXPECT_NEAR(velocities[1].x, 150, 1e-2);
    EXPECT_NEAR(velocities[1].y, 50, 1e-2);

    std::vector<double> scales;
    Ref<UIPinchGestureRecognizer> pinch = make<UIPinchGestureRecognizer>(
        [&](UIGestureRecognizer* r) { scales.push_back(static_cast<UIPinchGestureRecognizer*>(r)->scale()); });
    // The pan is taken off so that it cannot compete with the pinch for the next touches.
    view->removeGestureRecognizer(pan.get());
    view->addGestureRecognizer(pinch);
    host.touchDown(0, {200, 200});
    host.touchDown(1, {300, 200});
    host.advance(0.1);
    // The fingers go from 100 apart to 200, a scale of 2, and then to 150, a scale of 1.5. Both
    // are measured against the first gap, not the previous one.
    host.window()->sendTouches({{0, UITouchPhase::Moved, {150, 200}}, {1, UITouchPhase::Moved, {350, 200}}});
    host.advance(0.1);
    host.window()->sendTouches({{0, UITouchPhase::Moved, {175, 200}}, {1, UITouchPhase::Moved, {325, 200}}});
    // Read while the fingers are still down: the scale fell by 0.5 in 0.1 s, so the velocity is -5
    // a second.
    EXPECT_NEAR(pinch->velocity(), (1.5 - 2) / 0.1, 1e-4);
    host.touchUp(0, {175, 200});
    host.touchUp(1, {325, 200});
    // One entry for each of the two moves, and just one more for the two lifts, with the scale
    // unchanged.
    EXPECT_EQ(scales, (std::vector<double>{2, 1.5, 1.5}));
}

TEST(UIGestureRecognizers, ADisabledRecogniserOrOneOnAHiddenViewSeesNothing) {
    HeadlessHost host;
    Ref<UIView> view = make<UIView>(RectMake(0, 0, 300, 300));
    host.window()->addSubview(view);
    int taps = 0;
    Ref<UITapGestureRecognizer> tap = make<UITapGestureRecognizer>([&](UIGestureRecognizer*) { ++taps; });
    view->addGestureRecognizer(tap);
    // This tap must count, or the silence checked afterwards would prove nothing.
    host.tap({10, 10});
    EXPECT_EQ(taps, 1);
    tap->setEnabled(false);
    host.tap({10, 10});
    // Enabled again before the view is hidden, so that hiding alone is what stops the next tap.
    tap->setEnabled(true);
    view->setHidden(true);
    host.tap({10, 10});
    EXPECT_EQ(taps, 1);
    // A recogniser on a superview sees the touches of its subviews.
    view->setHidden(false);
    // The recogniser moves from the view to the window, while the touch still lands on the view
    // that covers that point.
    view->removeGestureRecognizer(tap.get());
    host.window()->addGestureRecognizer(tap);
    host.tap({10, 10});
    EXPECT_EQ(taps, 2);
    // The host is declared before taps and so outlives it; after this the window no longer holds a
    // callback that refers to the counter.
    host.window()->removeGestureRecognizer(tap.get());
}

}  // namespace
}  // namespace tsr
