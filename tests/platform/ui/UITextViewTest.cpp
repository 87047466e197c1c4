// Text views on the headless host: editing over several lines, the caret moved by lines with its
// column kept (as the grid's hidden key trapper relies on) and by wrapped lines, the caret's blink, the delegate asked
// and told in order, and long text wrapped into a taller content that scrolls to the caret.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Utf.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

struct LoggingTextViewDelegate : UITextViewDelegate {
    std::vector<std::string> calls;
    bool refuse = false;
    bool textViewShouldBeginEditing(UITextView*) override {
        calls.push_back("should begin");
        return true;
    }
    void textViewDidBeginEditing(UITextView*) override { calls.push_back("did begin"); }
    bool textViewShouldChangeTextInRange(UITextView*, uint32_t location, uint32_t length,
                                         const std::u16string& text) override {
        calls.push_back("should change " + std::to_string(location) + "+" + std::to_string(length) + " " +
                        utf::encodeUTF8(text));
        return !refuse;
    }
    void textViewDidChange(UITextView*) override { calls.push_back("did change"); }
};

TEST(UITextView, TypingOverLinesWithTheDelegateAskedAndTold) {
    LoggingTextViewDelegate delegate;  // outlives the host, whose end asks it whether editing may end
    HeadlessHost host;
    Ref<UITextView> view = make<UITextView>(RectMake(100, 100, 300, 200));
    view->setTextViewDelegate(&delegate);
    host.window()->addSubview(view);
    host.runUntilIdle();
    host.tap({200, 150});
    EXPECT_TRUE(view->isFirstResponder());
    for (const char* key : {"a", "Enter", "b"}) host.key(key);
    EXPECT_EQ(view->text()->toUTF8(), "a\nb");
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"should begin", "did begin", "should change 0+0 a", "did change",
                                        "should change 1+0 \n", "did change", "should change 2+0 b", "did change"}));
    EXPECT_EQ(view->lines().size(), 2u);
    delegate.refuse = true;
    host.key("c");
    EXPECT_EQ(view->text()->toUTF8(), "a\nb");
}

TEST(UITextView, UpAndDownKeepTheColumn) {
    struct Case {
        uint32_t caret;
        const char* key;
        uint32_t after;
    };
    // "12\n34\n56": lines start at 0, 3 and 6.
    const Case cases[] = {
        {4, "Up", 1}, {4, "Down", 7}, {1, "Up", 0}, {7, "Down", 8}, {2, "Down", 5}, {4, "Left", 3}, {4, "End", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.caret) + " " + c.key);
        HeadlessHost host;
        Ref<UITextView> view = make<UITextView>(RectMake(-1000, -1000, 100, 100));
        host.window()->addSubview(view);
        view->setText(String::literal(u"12\n34\n56"));
        view->setSelection(c.caret, c.caret);
        ASSERT_TRUE(view->becomeFirstResponder());
        host.key(c.key);
        EXPECT_EQ(view->selectionStart(), c.after);
        EXPECT_EQ(view->selectionEnd(), c.after);
        EXPECT_EQ(view->text()->toUTF8(), "12\n34\n56");
    }
}

TEST(UITextView, ShiftArrowsMoveTheFarEndFromTheAnchor) {
    struct Case {
        std::vector<const char*> keys;
        uint32_t start, end;
    };
    // From the caret at 4 in "12\n34\n56".
    const Case cases[] = {
        {{"Shift+Left"}, 3, 4},
        {{"Shift+Right", "Shift+Right"}, 4, 6},
        {{"Shift+Right", "Shift+Right", "Shift+Left"}, 4, 5},
        {{"Shift+Left", "Shift+Right"}, 4, 4},
        {{"Shift+Up"}, 1, 4},
        {{"Shift+Down"}, 4, 7},
        {{"Shift+Down", "Shift+Up"}, 4, 4},
        {{"Shift+Right", "Left"}, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys.front()) + " and " + std::to_string(c.keys.size() - 1) + " more");
        HeadlessHost host;
        Ref<UITextView> view = make<UITextView>(RectMake(-1000, -1000, 100, 100));
        host.window()->addSubview(view);
        view->setText(String::literal(u"12\n34\n56"));
        view->setSelection(4, 4);
        ASSERT_TRUE(view->becomeFirstResponder());
        for (const char* key : c.keys) host.key(key);
        EXPECT_EQ(view->selectionStart(), c.start);
        EXPECT_EQ(view->selectionEnd(), c.end);
        EXPECT_EQ(view->text()->toUTF8(), "12\n34\n56");
    }
}

TEST(UITextView, LongTextWrapsAndScrollsToTheCaret) {
    HeadlessHost host;
    Ref<UITextView> view = make<UITextView>(RectMake(0, 0, 200, 100));
    host.window()->addSubview(view);
    host.runUntilIdle();
    view->becomeFirstResponder();
    std::u16string words;
    for (int i = 0; i < 40; ++i) words += u"word ";
    view->insertText(words);
    EXPECT_GT(view->lines().size(), 5u);
    const double lineHeight = view->font()->lineHeight();
    EXPECT_NEAR(view->contentSize().height, 2 * UITextView::kPadding + view->lines().size() * lineHeight, 1e-3);
    // The caret at the end is in sight.
    const Rect caret = view->caretRect();
    EXPECT_GE(RectGetMaxY(caret), view->contentOffset().y);
    EXPECT_LE(RectGetMaxY(caret), view->contentOffset().y + 100 + 1e-3);
    EXPECT_GT(view->contentOffset().y, 0);
    // Every line fits the width.
    for (const text::TextLineRange& line : view->lines())
        EXPECT_LE(
            text::SizeWithFont(std::u16string_view(view->textValue()).substr(line.start, line.length), view->font())
                .width,
            200 - 2 * UITextView::kPadding);
}

// Up and Down go by the lines as wrapped, to the place nearest the caret's x, as a person sees them.
TEST(UITextView, UpAndDownFollowWrappedLines) {
    HeadlessHost host;
    Ref<UITextView> view = make<UITextView>(RectMake(0, 0, 120, 200));
    host.window()->addSubview(view);
    host.runUntilIdle();
    view->setText(String::literal(u"alpha beta gamma delta epsilon zeta"));
    const std::vector<text::TextLineRange> lines = view->lines();
    ASSERT_GE(lines.size(), 3u);
    ASSERT_TRUE(view->becomeFirstResponder());
    // From the second character of the first line down: the second line, at about the same x.
    view->setSelection(lines[0].start + 2, lines[0].start + 2);
    const double x = view->caretRect().origin.x;
    host.key("Down");
    EXPECT_GE(view->selectionEnd(), lines[1].start);
    EXPECT_LE(view->selectionEnd(), lines[1].start + lines[1].length);
    EXPECT_NEAR(view->caretRect().origin.x, x, view->font()->pointSize() * 0.6);
    host.key("Down");
    EXPECT_GE(view->selectionEnd(), lines[2].start);
    host.key("Up");
    host.key("Up");
    EXPECT_EQ(view->selectionEnd(), lines[0].start + 2);
    // From the end of a long line onto a shorter one: that line's end, never the next line's start.
    view->setSelection(lines[0].start + lines[0].length, lines[0].start + lines[0].length);
    host.key("Down");
    EXPECT_LE(view->selectionEnd(), lines[1].start + lines[1].length);
    host.key("Up");
    host.key("Up");
    EXPECT_EQ(view->selectionEnd(), 0u);
    view->setSelection(lines.back().start, lines.back().start);
    host.key("Down");
    EXPECT_EQ(view->selectionEnd(), view->textValue().size());
}

// The caret blinks on the clock while editing, stays shown for a whole interval after each change,
// and stops blinking when editing ends.
TEST(UITextView, TheCaretBlinksOnTheClock) {
    HeadlessHost host;
    Ref<UITextView> view = make<UITextView>(RectMake(0, 0, 200, 100));
    host.window()->addSubview(view);
    host.runUntilIdle();
    ASSERT_TRUE(view->becomeFirstResponder());
    auto caretInk = [&] {
        host.composeAll();
        const Rect caret = view->convertRectToView(view->caretRect(), nullptr);
        uint8_t rgba[4];
        host.image()->pixelAt(uint32_t(RectGetMidX(caret)), uint32_t(RectGetMidY(caret)), rgba);
        return rgba[0] < 200;  // the tint, not the white ground
    };
    EXPECT_TRUE(view->isCaretShown());
    EXPECT_TRUE(caretInk());
    host.advance(UITextView::kCaretBlinkInterval + 0.01);
    EXPECT_FALSE(view->isCaretShown());
    EXPECT_FALSE(caretInk());
    host.advance(UITextView::kCaretBlinkInterval);
    EXPECT_TRUE(view->isCaretShown());
    host.advance(UITextView::kCaretBlinkInterval * 0.8);
    host.key("a");
    EXPECT_TRUE(view->isCaretShown());
    host.advance(UITextView::kCaretBlinkInterval * 0.8);
    EXPECT_TRUE(view->isCaretShown()) << "a change shows the caret for a whole interval";
    host.advance(UITextView::kCaretBlinkInterval * 0.3);
    EXPECT_FALSE(view->isCaretShown());
    ASSERT_TRUE(view->resignFirstResponder());
    host.advance(3 * UITextView::kCaretBlinkInterval);
    EXPECT_TRUE(view->isCaretShown());
}

}  // namespace
}  // namespace tsr
