// Responders: the chain from a view to the application, the first responder and the keyboard it
// brings, keys and the shake, and touches as views receive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// A view whose answers to the responder questions are plain members, so a test can flip them
// midway: mayResign decides whether it lets go of the status, takesText whether it counts as a
// text input. The keys and shakes it logs show which view an event reached.
struct Field : UIView {
    bool takesText = true;
    bool mayResign = true;
    std::vector<std::string> keys;
    int shakes = 0;
    bool canBecomeFirstResponder() const override { return true; }
    bool canResignFirstResponder() const override { return mayResign; }
    bool isTextInputResponder() const override { return takesText; }
    bool keyPressed(UIEvent* event) override {
        keys.push_back(event->key().name());
        return true;
    }
    void motionEnded(UIEvent::Subtype motion, UIEvent*) override {
        if (motion == UIEvent::Subtype::MotionShake) ++shakes;
    }
    // Answers for copy itself and passes other actions to the base version, which carries the
    // question on along the chain. Returning a plain false for them would end the search at this
    // view, and paste: would not be found at the controller.
    bool canPerformAction(const std::string& action, Object* sender) const override {
        return action == "copy:" || UIView::canPerformAction(action, sender);
    }
};

struct PasteController : UIViewController {
    // The base version is not called, so a question that climbs this far ends here with a plain
    // yes or no.
    bool canPerformAction(const std::string& action, Object*) const override { return action == "paste:"; }
};

// The keyboard notifications posted while one lives, by name and with the frame they carry.
struct KeyboardLog {
    // names and frames grow together, one entry each for a notification, so the same index in both
    // describes the same posting.
    std::vector<std::string> names;
    std::vector<Rect> frames;
    std::vector<uint64_t> tokens;
    KeyboardLog() {
        for (const char16_t* name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                                     UIKeyboardWillHideNotification, UIKeyboardDidHideNotification}) {
            Ref<String> n = String::literal(name);
            // The block keeps a bare pointer to this log, so the log must not be moved or copied
            // while it is registered.
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                n.get(), [this](const String* posted, const Dictionary* info) {
                    names.push_back(posted->toUTF8());
                    frames.push_back(KeyboardFrameFromUserInfo(info));
                }));
        }
    }
    ~KeyboardLog() {
        // An observer left behind would write into a destroyed log at the next keyboard
        // notification, since the centre outlives it.
        for (uint64_t token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    }
};

TEST(UIResponderChain, ActionsAndUnhandledEventsPassAlongTheChain) {
    HeadlessHost host;
    Ref<PasteController> controller = make<PasteController>();
    host.window()->setRootViewController(controller);
    Ref<Field> field = make<Field>();
    Ref<UIView> box = make<UIView>();
    controller->view()->addSubview(box);
    box->addSubview(field);
    EXPECT_EQ(field->nextResponder(), box.get());
    EXPECT_EQ(box->nextResponder(), controller->view());
    // The controller stands between its own view and the window: the view's next responder is the
    // controller, not the superview.
    EXPECT_EQ(controller->view()->nextResponder(), controller.get());
    EXPECT_EQ(controller->nextResponder(), host.window());
    EXPECT_EQ(host.window()->nextResponder(), UIApplication::sharedApplication());
    EXPECT_TRUE(field->canPerformAction("copy:", nullptr));
    // The field, the box and the controller's view have no answer for paste:, so the yes comes
    // from the controller, three steps up.
    EXPECT_TRUE(field->canPerformAction("paste:", nullptr));
    EXPECT_FALSE(field->canPerformAction("cut:", nullptr));
    // The search goes up the chain and not down: the field that can copy is a subview of the box,
    // so the box does not find it.
    EXPECT_FALSE(box->canPerformAction("copy:", nullptr));
}

TEST(UIResponderChain, OneFirstResponderAtATimeTakesKeysAndTheShake) {
    HeadlessHost host;
    Ref<Field> a = make<Field>();
    Ref<Field> b = make<Field>();
    Ref<UIView> plain = make<UIView>();
    host.window()->addSubview(a);
    host.window()->addSubview(b);
    // Nobody holds the status yet, so the key has no taker and the call gives false. Once a holds
    // it, Field::keyPressed returns true and the same call gives true.
    EXPECT_FALSE(host.key("x"));
    EXPECT_FALSE(plain->becomeFirstResponder());
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(host.key("x"));
    host.shake();
    EXPECT_EQ(a->keys, (std::vector<std::string>{"x"}));
    EXPECT_EQ(a->shakes, 1);
    // One that will not resign keeps the status.
    a->mayResign = false;
    // b is willing, but the holder has to resign first; when a refuses, the request fails as a
    // whole and a stays where it was.
    EXPECT_FALSE(b->becomeFirstResponder());
    EXPECT_TRUE(a->isFirstResponder());
    a->mayResign = true;
    EXPECT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    host.key("Enter");
    EXPECT_EQ(b->keys, (std::vector<std::string>{"Enter"}));
    // Leaving the window, or going away, gives the status up.
    b->removeFromSuperview();
    EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);
    a->becomeFirstResponder();
    a->removeFromSuperview();
    // The test's own reference goes as well; what is asked next must be null and not a pointer to
    // the released view.
    a = nullptr;
    EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);
}

TEST(UIResponderChain, ATextInputBringsTheKeyboardAndTakesItAway) {
    struct Case {
        const char* name;
        Size screen;
        Rect keyboard;
    };
    // Each keyboard is as wide as its screen and stands at its foot: its top is at 768 - 352 = 416
    // on the tablet and at 568 - 216 = 352 on the phone.
    const std::vector<Case> cases = {
        {"tablet", HeadlessHost::kTabletSize, RectMake(0, 768 - 352, 1024, 352)},
        {"phone", HeadlessHost::kPhoneSize, RectMake(0, 568 - 216, 320, 216)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost host(c.screen);
        // Declared after the host, so it is destroyed before it and stops listening first.
        KeyboardLog log;
        Ref<Field> first = make<Field>();
        Ref<Field> second = make<Field>();
        Ref<Field> notText = make<Field>();
        notText->takesText = false;
        for (UIView* v : {first.get(), second.get(), notText.get()}) host.window()->addSubview(Ref<UIView>(v));
        first->becomeFirstResponder();
        // From one text input to the next the keyboard stays up.
        second->becomeFirstResponder();
        notText->becomeFirstResponder();
        notText->resignFirstResponder();
        // Four steps give six names: first brings a show pair, second another show pair with no
        // hide between, notText a hide pair. Resigning notText adds nothing, as the keyboard is
        // already down.
        EXPECT_EQ(log.names,
                  (std::vector<std::string>{"UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification",
                                            "UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification",
                                            "UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification"}));
        // The hide notifications are held to the same frame as the show ones.
        for (const Rect& frame : log.frames) EXPECT_EQ(frame, c.keyboard);
    }
}

struct TouchRecorder : UIView {
    struct Seen {
        std::string phase;
        Point at;
        Point previous;
        uint32_t taps;
        size_t touches;
    };
    std::vector<Seen> seen;
    // Positions are taken in this view's own coordinates and from the first touch of the set,
    // which must not be empty. The count comes from the event instead, so it includes a finger
    // that is down here but not part of this callback.
    void record(const char* phase, const UITouchSet& touches, UIEvent* event) {
        const UITouch* t = touches.front().get();
        seen.push_back({phase, t->locationInView(this), t->previousLocationInView(this), t->tapCount(),
                        event->touchesForView(this).size()});
    }
    void touchesBegan(const UITouchSet& t, UIEvent* e) override { record("began", t, e); }
    void touchesMoved(const UITouchSet& t, UIEvent* e) override { record("moved", t, e); }
    void touchesEnded(const UITouchSet& t, UIEvent* e) override { record("ended", t, e); }
};

TEST(UIResponderTouches, ATouchStaysWithItsViewAndCountsItsTaps) {
    HeadlessHost host;
    Ref<TouchRecorder> view = make<TouchRecorder>();
    view->setFrame(RectMake(100, 100, 100, 100));
    // The two-finger part at the end depends on this: without it the view would not be given the
    // second finger.
    view->setMultipleTouchEnabled(true);
    host.window()->addSubview(view);
    host.touchDown(0, {110, 120});
    host.advance(0.05);
    // Outside the view now, and still its touch.
    host.touchMove(0, {250, 120});
    host.touchUp(0, {250, 120});
    host.advance(0.1);
    host.tap({150, 150});
    // The same spot as the tap before, so here it is the pause and not the distance that starts
    // the count over.
    host.advance(0.5);
    host.tap({150, 150});
    // Three records for the dragged touch (began, moved, ended) and two for each tap (began,
    // ended): 3 + 2 + 2 = 7. So 3 and 5 are where the taps begin.
    ASSERT_EQ(view->seen.size(), 7u);
    EXPECT_EQ(view->seen[0].at, (Point{10, 20}));
    // (250, 120) less the view's origin (100, 100): x is 150 in a view 100 wide, so the touch is
    // reported beyond its bounds.
    EXPECT_EQ(view->seen[1].at, (Point{150, 20}));
    EXPECT_EQ(view->seen[1].previous, (Point{10, 20}));
    EXPECT_EQ(view->seen[2].phase, "ended");
    // The taps land far from where the first touch lifted: each counts from 1.
    EXPECT_EQ(view->seen[2].taps, 1u);
    EXPECT_EQ(view->seen[3].taps, 1u);
    EXPECT_EQ(view->seen[5].taps, 1u);
    host.touchDown(1, {120, 120});
    host.touchDown(2, {180, 180});
    EXPECT_EQ(view->seen.back().touches, 2u);
    host.touchUp(1, {120, 120});
    host.touchUp(2, {180, 180});
}

TEST(UIResponderTouches, QuickTapsInOnePlaceCountUp) {
    HeadlessHost host;
    Ref<TouchRecorder> view = make<TouchRecorder>();
    view->setFrame(RectMake(0, 0, 300, 300));
    host.window()->addSubview(view);
    // Each pair is the pause before a tap and the count it should carry. Pauses of 0.2 go on
    // counting, 0.5 starts again from 1, and 0.1 after that makes 2.
    const std::vector<std::pair<double, uint32_t>> taps = {{0, 1}, {0.2, 2}, {0.2, 3}, {0.5, 1}, {0.1, 2}};
    for (const auto& [pause, count] : taps) {
        host.advance(pause);
        host.tap({50, 50});
        EXPECT_EQ(view->seen.back().taps, count);
    }
    // Far from the last tap starts again.
    host.advance(0.1);
    // The pause alone would have made this the third tap; the distance is what brings it back to
    // 1.
    host.tap({250, 250});
    EXPECT_EQ(view->seen.back().taps, 1u);
}

}  // namespace
}  // namespace tsr
