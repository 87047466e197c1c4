// Controls under a person's touches on the headless host: the events a touch sequence sends,
// what a disabled control does with touches, a button's titles by state, and the lines a label
// shows when its text is too long for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Utf.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// Expects a single event bit. A mask of two or more events matches no case and gives "?", as does
// a bit without a case here.
const char* eventName(uint32_t event) {
    switch (event) {
        case UIControlEventTouchDown: return "down";
        case UIControlEventTouchDownRepeat: return "repeat";
        case UIControlEventTouchDragInside: return "drag inside";
        case UIControlEventTouchDragOutside: return "drag outside";
        case UIControlEventTouchDragEnter: return "enter";
        case UIControlEventTouchDragExit: return "exit";
        case UIControlEventTouchUpInside: return "up inside";
        case UIControlEventTouchUpOutside: return "up outside";
        case UIControlEventTouchCancel: return "cancel";
        default: return "?";
    }
}

// A button of 100 × 40 at (100, 100) that logs every touch event, collapsing repeated drags.
struct ButtonBench {
    // Members are destroyed in reverse order, so the host outlives this reference to the button.
    // The handlers below capture this, so a bench must stay where it was built and not be copied
    // or moved.
    HeadlessHost host;
    Ref<UIButton> button = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    std::vector<std::string> log;
    ButtonBench() {
        button->setFrame(RectMake(100, 100, 100, 40));
        host.window()->addSubview(button);
        // The bit doubles until it passes UIControlEventTouchCancel, so each handler is registered
        // for one event and knows from its captured bit which one fired.
        for (uint32_t bit = 1; bit <= UIControlEventTouchCancel; bit <<= 1)
            button->addTarget(
                [this, bit](UIControl*, UIEvent*) {
                    const std::string name = eventName(bit);
                    // Compares with the last entry alone: two moves outside log one "drag
                    // outside", but a name that comes back after a different one is logged again.
                    // Clearing the log also resets this.
                    if (log.empty() || log.back() != name) log.push_back(name);
                },
                bit);
        host.runUntilIdle();
    }
};

TEST(UIControl, TouchSequencesSendTheirEvents) {
    struct Case {
        const char* name;
        std::vector<Point> path;  // down at the first, moves, up at the last
        std::vector<std::string> events;
    };
    // The button spans x 100 to 200 and y 100 to 140. Lifting at (240, 170), 40 points right and
    // 30 below, still counts as inside, while (300, 120), 100 points right, counts as outside. A
    // move that crosses that limit sends two events: "exit" then "drag outside", or "enter" then
    // "drag inside".
    const Case cases[] = {
        {"a tap", {{150, 120}, {150, 120}}, {"down", "up inside"}},
        {"a drag that stays near", {{150, 120}, {230, 160}, {240, 170}}, {"down", "drag inside", "up inside"}},
        {"out past the slop and back",
         {{150, 120}, {300, 120}, {150, 125}, {150, 125}},
         {"down", "exit", "drag outside", "enter", "drag inside", "up inside"}},
        {"lifted far away", {{150, 120}, {400, 400}, {400, 400}}, {"down", "exit", "drag outside", "up outside"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case starts with an empty log and a host that has seen no tap, so a
        // down cannot be taken for a repeat of the previous case's.
        ButtonBench b;
        b.host.touchDown(0, c.path.front());
        EXPECT_TRUE(b.button->isHighlighted());
        // Sends just the points between the first and the last. A tap has two points, so the loop
        // sends no move at all.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) b.host.touchMove(0, c.path[i]);
        b.host.touchUp(0, c.path.back());
        EXPECT_EQ(b.log, c.events);
        EXPECT_FALSE(b.button->isHighlighted());
        EXPECT_FALSE(b.button->isTracking());
    }
}

TEST(UIControl, DisabledControlsLeaveTouchesToTheViewBehind) {
    ButtonBench b;
    // Counts the touches that reach it and does not pass them on to UIView.
    struct Behind : UIView {
        int touches = 0;
        void touchesBegan(const UITouchSet&, UIEvent*) override { ++touches; }
    };
    Ref<Behind> behind = make<Behind>();
    behind->setFrame(RectMake(0, 0, 400, 400));
    // Index 0 puts it beneath the button, and its frame covers the tapped point, so it gets the
    // touch when the button declines it.
    b.host.window()->insertSubviewAtIndex(behind, 0);
    b.button->setEnabled(false);
    b.host.tap({150, 120});
    EXPECT_TRUE(b.log.empty());
    EXPECT_EQ(behind->touches, 1);
    // A press sent from code is refused too while the button is disabled, and the result says so.
    EXPECT_FALSE(b.button->sendTouchUpInside());
    b.button->setEnabled(true);
    // Moves the clock on a second so that the next tap at the same point counts as a first one.
    // Without the gap it could log "repeat", as the last tap below does.
    b.host.advance(1);
    b.host.tap({150, 120});
    EXPECT_EQ(b.log, (std::vector<std::string>{"down", "up inside"}));
    // A second tap straight after is a repeat.
    b.log.clear();
    b.host.tap({150, 120});
    // The repeat is sent as well as the ordinary down, and ahead of it.
    EXPECT_EQ(b.log, (std::vector<std::string>{"repeat", "down", "up inside"}));
}

TEST(UIControl, TargetsAreRemovedByTokenOrByEvent) {
    Ref<UIControl> made = make<UIControl>();
    UIControl& control = *made;
    std::vector<int> sent;
    const uint64_t first = control.addTarget([&](UIControl*, UIEvent*) { sent.push_back(1); },
                                             UIControlEventValueChanged | UIControlEventTouchUpInside);
    control.addTarget([&](UIControl*, UIEvent*) { sent.push_back(2); }, UIControlEventValueChanged);
    // The result is the number of actions run, here both, in the order they were added.
    EXPECT_EQ(control.sendActionsForControlEvents(UIControlEventValueChanged), 2u);
    EXPECT_EQ(sent, (std::vector<int>{1, 2}));
    // Takes the first target off this one event. It stays registered for
    // UIControlEventTouchUpInside, so the control's combined events do not change, and the send
    // below reaches it through that event and the second target through the other.
    control.removeTarget(first, UIControlEventValueChanged);
    EXPECT_EQ(control.allControlEvents(), uint32_t(UIControlEventValueChanged | UIControlEventTouchUpInside));
    sent.clear();
    control.sendActionsForControlEvents(UIControlEventValueChanged | UIControlEventTouchUpInside);
    EXPECT_EQ(sent, (std::vector<int>{1, 2}));
    // Token 0 stands for every target, not for one that addTarget returned.
    control.removeTarget(0, UIControlEventAllEvents);
    EXPECT_EQ(control.allControlEvents(), 0u);
    // An action that removes the others mid-send does not cut the send short or crash.
    control.addTarget([&](UIControl* c, UIEvent*) { c->removeTarget(0); }, UIControlEventTouchDown);
    control.addTarget([&](UIControl*, UIEvent*) { sent.push_back(3); }, UIControlEventTouchDown);
    // Both count although the first action removes the second before its turn. The next send finds
    // neither, so the removal did take effect.
    EXPECT_EQ(control.sendActionsForControlEvents(UIControlEventTouchDown), 2u);
    EXPECT_EQ(control.sendActionsForControlEvents(UIControlEventTouchDown), 0u);
}

TEST(UIButton, TitlesFallBackToTheNormalState) {
    Ref<UIButton> button = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    button->setTitle(String::literal(u"Normal"), UIControlStateNormal);
    button->setTitle(String::literal(u"Pressed"), UIControlStateHighlighted);
    button->setTitle(String::literal(u"Off"), UIControlStateDisabled);
    struct Case {
        uint32_t state;
        const char* title;
    };
    // Only three states have titles of their own. Selected alone falls back to the normal title,
    // but combined with highlighted or disabled it takes that state's title.
    const Case cases[] = {
        {UIControlStateNormal, "Normal"},
        {UIControlStateHighlighted, "Pressed"},
        {UIControlStateSelected, "Normal"},
        {UIControlStateSelected | UIControlStateHighlighted, "Pressed"},
        {UIControlStateDisabled | UIControlStateSelected, "Off"},
    };
    for (const Case& c : cases) EXPECT_EQ(button->titleForState(c.state)->toUTF8(), c.title) << c.state;
    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel()->text()->toUTF8(), "Pressed");
    // Ends the highlight first, so that the label is then checked in the disabled state alone.
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(button->titleLabel()->text()->toUTF8(), "Off");
    // Clearing a state's title lets the normal one show again.
    button->setTitle(nullptr, UIControlStateDisabled);
    EXPECT_EQ(button->currentTitle()->toUTF8(), "Normal");
}

std::vector<std::string> shownLines(const UILabel& label) {
    std::vector<std::string> lines;
    for (const std::u16string& line : label.displayedLines()) lines.push_back(utf::encodeUTF8(line));
    return lines;
}

TEST(UILabel, LongTextIsCutAsTheModeSays) {
    using Mode = UILabel::LineBreakMode;
    struct Case {
        const char* name;
        const char16_t* text;
        Mode mode;
        // 0 sets no limit on the count; the height alone then decides. With the same text, 200
        // points show three lines and 45 show two.
        uint32_t lines;
        double height;
        std::vector<std::string> shown;
    };
    // Liberation Sans at 17 points in 120 points: the cuts keep as much as fits.
    const Case cases[] = {
        {"fits", u"Short", Mode::TruncateTail, 1, 30, {"Short"}},
        {"tail", u"The quick brown fox", Mode::TruncateTail, 1, 30, {"The quick bro\u2026"}},
        {"head", u"The quick brown fox", Mode::TruncateHead, 1, 30, {"\u2026ick brown fox"}},
        {"middle", u"The quick brown fox", Mode::TruncateMiddle, 1, 30, {"The qu\u2026wn fox"}},
        {"clip keeps the text", u"The quick brown fox", Mode::Clip, 1, 30, {"The quick brown fox"}},
        {"a hard break ends the one line", u"First\nSecond", Mode::TruncateTail, 1, 30, {"First\u2026"}},
        {"two lines, the second cut",
         u"The quick brown fox jumps over the lazy dog",
         Mode::TruncateTail,
         2,
         60,
         {"The quick", "brown fox ju\u2026"}},
        {"as many lines as needed",
         u"The quick brown fox jumps",
         Mode::WordWrap,
         0,
         200,
         {"The quick", "brown fox", "jumps"}},
        {"only the lines the height holds",
         u"The quick brown fox jumps",
         Mode::WordWrap,
         0,
         45,
         {"The quick", "brown fox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<UILabel> made = make<UILabel>(RectMake(0, 0, 120, c.height));
        UILabel& label = *made;
        label.setText(String::literal(c.text));
        label.setLineBreakMode(c.mode);
        label.setNumberOfLines(c.lines);
        // When the line count cuts the text, the last line is filled up to the ellipsis, even
        // within a word ("ju…"), while the line before it still breaks between words.
        EXPECT_EQ(shownLines(label), c.shown);
        // The ellipsis counts towards the width. Clip is left out because its line keeps the whole
        // text, which is wider than the label.
        for (const std::u16string& line : label.displayedLines())
            if (c.mode != Mode::Clip) EXPECT_LE(label.font()->widthOfString(line), 120);
    }
}

TEST(UILabel, OneLineShrinksToFitDownToTheMinimum) {
    Ref<UILabel> made = make<UILabel>(RectMake(0, 0, 100, 30));
    UILabel& label = *made;
    label.setText(String::literal(u"A rather long title"));
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumFontSize(10);
    // The shrunk font is worked out for display; the label's own font stays at full size, which
    // the size check at the end relies on.
    const Ref<text::TextFont> shrunk = label.displayedFont();
    EXPECT_LT(shrunk->pointSize(), 17);
    EXPECT_GE(shrunk->pointSize(), 10);
    EXPECT_LE(shrunk->widthOfString(u"A rather long title"), 100);
    EXPECT_EQ(shownLines(label), (std::vector<std::string>{"A rather long title"}));
    // Held at the minimum, the rest is cut.
    label.setMinimumFontSize(16);
    // The title needs a size below 16 to fit in 100 points, so shrinking stops at the minimum and
    // truncation takes over.
    EXPECT_EQ(label.displayedFont()->pointSize(), 16);
    EXPECT_NE(shownLines(label).front().find("\u2026"), std::string::npos);
    // sizeThatFits is the unshrunk text's size.
    const Size natural = label.sizeThatFits({0, 0});
    EXPECT_GT(natural.width, 100);
    // One line of the label's own font, rounded up to a whole point. The zero size passed in does
    // not limit the result.
    EXPECT_EQ(natural.height, std::ceil(label.font()->lineHeight()));
}

}  // namespace
}  // namespace tsr
