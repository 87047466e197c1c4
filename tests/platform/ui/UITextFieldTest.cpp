// Text fields on the headless host: becoming first responder by a tap with the delegate's calls
// in order, keys and their edits (a whole character deleted), the delegate refusing a change,
// marked text composed and committed through the host, the text-input positions and the
// tokenizer's boundaries, the input delegate told around selection changes, and what the field
// draws again as its caret blinks and as it is touched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

struct LoggingFieldDelegate : UITextFieldDelegate, UITextInputDelegate {
    std::vector<std::string> calls;
    bool refuseDigits = false;
    bool textFieldShouldBeginEditing(UITextField*) override {
        calls.push_back("should begin");
        return true;
    }
    void textFieldDidBeginEditing(UITextField*) override { calls.push_back("did begin"); }
    bool textFieldShouldEndEditing(UITextField*) override {
        calls.push_back("should end");
        return true;
    }
    void textFieldDidEndEditing(UITextField*) override { calls.push_back("did end"); }
    bool textFieldShouldChangeCharactersInRange(UITextField*, uint32_t location, uint32_t length,
                                                const std::u16string& text) override {
        calls.push_back("change " + std::to_string(location) + "+" + std::to_string(length) + " " +
                        utf::encodeUTF8(text));
        return !(refuseDigits && !text.empty() && text[0] >= u'0' && text[0] <= u'9');
    }
    bool textFieldShouldReturn(UITextField* field) override {
        calls.push_back("return");
        field->resignFirstResponder();
        return true;
    }
    void selectionWillChange(UITextInput*) override { calls.push_back("selection will change"); }
    void selectionDidChange(UITextInput*) override { calls.push_back("selection did change"); }
};

struct FieldBench {
    // Declared first so that it outlives the host: the field, leaving the window as the host
    // goes, still tells its delegate that editing ends.
    LoggingFieldDelegate delegate;
    HeadlessHost host;
    Ref<UITextField> field = make<UITextField>(RectMake(100, 100, 300, 31));
    FieldBench() {
        field->setBorderStyle(UITextField::BorderStyle::RoundedRect);
        field->setDelegate(&delegate);
        host.window()->addSubview(field);
        host.runUntilIdle();
    }
    std::string text() const { return field->text()->toUTF8(); }
};

TEST(UITextField, TapBeginsEditingAndReturnEndsIt) {
    FieldBench b;
    b.host.tap({200, 115});
    EXPECT_TRUE(b.field->isFirstResponder());
    EXPECT_TRUE(b.field->isEditing());
    EXPECT_EQ(b.delegate.calls, (std::vector<std::string>{"should begin", "did begin"}));
    b.delegate.calls.clear();
    b.host.key("h");
    b.host.key("i");
    EXPECT_EQ(b.text(), "hi");
    EXPECT_EQ(b.delegate.calls, (std::vector<std::string>{"change 0+0 h", "change 1+0 i"}));
    b.delegate.calls.clear();
    b.host.key("Enter");
    EXPECT_EQ(b.delegate.calls, (std::vector<std::string>{"return", "should end", "did end"}));
    EXPECT_FALSE(b.field->isFirstResponder());
    // Keys go nowhere once it has resigned.
    EXPECT_FALSE(b.host.key("x"));
    EXPECT_EQ(b.text(), "hi");
}

// Return is the delegate's to answer: a yes sends the end-on-exit actions but leaves the keys
// with the field unless the delegate itself lets them go.
TEST(UITextField, ReturnAnsweredYesKeepsTheFieldFirst) {
    struct Answering : UITextFieldDelegate {
        int returns = 0;
        bool textFieldShouldReturn(UITextField*) override {
            ++returns;
            return true;
        }
    } answering;
    HeadlessHost host;
    Ref<UITextField> field = make<UITextField>(RectMake(100, 100, 300, 31));
    field->setDelegate(&answering);
    int exits = 0;
    field->addTarget([&](UIControl*, UIEvent*) { ++exits; }, UIControlEventEditingDidEndOnExit);
    host.window()->addSubview(field);
    host.tap({200, 115});
    ASSERT_TRUE(field->isFirstResponder());
    host.key("Enter");
    EXPECT_EQ(answering.returns, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(field->isFirstResponder());
    host.key("x");
    EXPECT_EQ(field->text()->toUTF8(), "x");
    field->setDelegate(nullptr);
}

TEST(UITextField, KeysEditAtTheCaretAndTheDelegateMayRefuse) {
    struct Case {
        const char* name;
        const char16_t* start;
        std::vector<std::string> keys;
        std::string text;
        uint32_t caret;
    };
    const Case cases[] = {
        {"typing appends", u"ab", {"c", "d"}, "abcd", 4},
        {"backspace takes a whole character", u"a\U0001F600", {"Backspace"}, "a", 1},
        {"backspace takes a base and its mark", u"xe\u0301", {"Backspace"}, "x", 1},
        {"left passes a character and types before it", u"a\U0001F600", {"Left", "b"}, "ab\U0001F600", 2},
        {"home then type", u"bc", {"Home", "a"}, "abc", 1},
        {"refused digits leave the text", u"ab", {"1", "c"}, "abc", 3},
        {"backspace at the start does nothing", u"", {"Backspace"}, "", 0},
        // Keys the field has no use for are the chain's: they never arrive as their names typed.
        {"named keys without an edit type nothing",
         u"ab",
         {"Delete", "Tab", "Escape", "PageUp", "Shift+Home"},
         "ab",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldBench b;
        b.delegate.refuseDigits = true;
        b.field->setText(String::literal(c.start));
        b.field->becomeFirstResponder();
        for (const std::string& key : c.keys) b.host.key(key);
        EXPECT_EQ(b.text(), c.text);
        EXPECT_EQ(b.field->selectionStart(), c.caret);
        EXPECT_EQ(b.field->selectionEnd(), c.caret);
    }
}

TEST(UITextField, MarkedTextIsComposedThenCommitted) {
    FieldBench b;
    b.field->setText(String::literal(u"ab"));
    b.field->becomeFirstResponder();
    b.delegate.calls.clear();
    // An input method composes two syllables, then commits the word that replaces them.
    ASSERT_TRUE(b.host.setMarkedText(u"n", 1, 0));
    ASSERT_TRUE(b.host.setMarkedText(u"ni", 2, 0));
    Ref<UITextRange> marked = b.field->markedTextRange();
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(b.field->textInRange(marked.get()), u"ni");
    EXPECT_EQ(b.text(), "abni");
    // Composition asks the delegate nothing; the commit asks once.
    std::vector<std::string> changes;
    for (const std::string& call : b.delegate.calls)
        if (call.rfind("change", 0) == 0) changes.push_back(call);
    EXPECT_TRUE(changes.empty());
    b.delegate.calls.clear();
    ASSERT_TRUE(b.host.insertText(u"\u4f60"));
    EXPECT_EQ(b.field->markedTextRange(), nullptr);
    EXPECT_EQ(b.text(), "ab\u4f60");
    EXPECT_EQ(b.delegate.calls.front(), "change 2+0 \u4f60");
    EXPECT_EQ(b.field->selectionStart(), 3u);
    // Committed as it stands.
    b.host.setMarkedText(u"xy", 1, 1);
    EXPECT_EQ(b.field->selectionStart(), 4u);
    EXPECT_EQ(b.field->selectionEnd(), 5u);
    b.host.unmarkText();
    EXPECT_EQ(b.text(), "ab\u4f60xy");
    EXPECT_EQ(b.field->selectionStart(), 5u);
    // Backspace inside a composition shortens it; emptied, the composition ends.
    b.host.setMarkedText(u"k", 1, 0);
    b.host.key("Backspace");
    EXPECT_EQ(b.field->markedTextRange(), nullptr);
    EXPECT_EQ(b.text(), "ab\u4f60xy");
}

TEST(UITextField, PositionsRangesAndTheSelectionDelegate) {
    FieldBench b;
    b.field->setText(String::literal(u"hello world"));
    b.field->setInputDelegate(&b.delegate);
    Ref<UITextPosition> start = b.field->beginningOfDocument();
    Ref<UITextPosition> end = b.field->endOfDocument();
    EXPECT_EQ(b.field->offsetFromPosition(start.get(), end.get()), 11);
    Ref<UITextPosition> six = b.field->positionFromPosition(start.get(), 6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(b.field->positionFromPosition(end.get(), 1), nullptr);
    EXPECT_EQ(b.field->positionFromPosition(start.get(), -1), nullptr);
    EXPECT_EQ(b.field->comparePosition(six.get(), end.get()), -1);
    EXPECT_EQ(b.field->comparePosition(end.get(), six.get()), 1);
    Ref<UITextRange> word = b.field->textRangeFromPosition(end.get(), six.get());
    EXPECT_EQ(b.field->textInRange(word.get()), u"world");
    b.delegate.calls.clear();
    b.field->setSelectedTextRange(word.get());
    EXPECT_EQ(b.delegate.calls, (std::vector<std::string>{"selection will change", "selection did change"}));
    b.field->replaceRange(word.get(), u"there");
    EXPECT_EQ(b.text(), "hello there");
}

TEST(UITextField, TokenizerFindsUnitBoundaries) {
    using G = UITextGranularity;
    using D = UITextStorageDirection;
    struct Case {
        const char* name;
        G granularity;
        uint32_t at;
        D direction;
        bool atBoundary;
        int next;  // the boundary reached from there, -1 for none
        std::pair<int, int> enclosing;  // -1 for none
    };
    // "One two. Three\nfour" — words at 0–3, 4–7, 9–14, 15–19.
    const Case cases[] = {
        {"end of a word", G::Word, 3, D::Forward, true, 7, {-1, -1}},
        {"inside a word", G::Word, 5, D::Forward, false, 7, {4, 7}},
        {"start of a word going back", G::Word, 9, D::Backward, true, 4, {-1, -1}},
        {"between words", G::Word, 8, D::Forward, false, 14, {-1, -1}},
        {"a line break ends a sentence", G::Sentence, 9, D::Forward, true, 15, {9, 15}},
        {"paragraph", G::Paragraph, 16, D::Backward, false, 15, {15, 19}},
        {"last character", G::Character, 18, D::Forward, true, 19, {18, 19}},
        {"the end has nothing after it", G::Character, 19, D::Forward, true, -1, {-1, -1}},
    };
    FieldBench b;
    b.field->setText(String::literal(u"One two. Three\nfour"));
    UITextInputTokenizer* tokenizer = b.field->tokenizer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<UITextIndexPosition> p = make<UITextIndexPosition>(c.at);
        EXPECT_EQ(tokenizer->isPositionAtBoundary(p.get(), c.granularity, c.direction), c.atBoundary);
        Ref<UITextPosition> next = tokenizer->positionFromPositionToBoundary(p.get(), c.granularity, c.direction);
        EXPECT_EQ(next ? int(static_cast<UITextIndexPosition*>(next.get())->offset()) : -1, c.next);
        Ref<UITextRange> around = tokenizer->rangeEnclosingPosition(p.get(), c.granularity, c.direction);
        std::pair<int, int> got{-1, -1};
        if (around)
            got = {int(static_cast<UITextIndexRange*>(around.get())->location()),
                   int(static_cast<UITextIndexRange*>(around.get())->location() +
                       static_cast<UITextIndexRange*>(around.get())->length())};
        EXPECT_EQ(got, c.enclosing);
    }
}

TEST(UITextField, SecureEntryShowsABulletACharacterAndClearEmpties) {
    FieldBench b;
    b.field->setSecureTextEntry(true);
    b.field->setText(String::literal(u"p\U0001F600s"));
    EXPECT_EQ(b.field->displayedText(), u"\u2022\u2022\u2022");
    b.field->setClearButtonMode(UITextField::ViewMode::Always);
    const Rect clear = b.field->clearButtonRect();
    ASSERT_FALSE(RectIsEmpty(clear));
    b.host.tap(b.field->convertPointToView({float(RectGetMidX(clear)), float(RectGetMidY(clear))}, nullptr));
    EXPECT_EQ(b.text(), "");
    EXPECT_TRUE(RectIsEmpty(b.field->clearButtonRect()));
}

// The window as composed so far equals the window drawn whole, pixel for pixel.
bool windowDrawnInPartEqualsWhole(HeadlessHost& host) {
    const graphics::Image* part = host.image();
    if (!part) return false;
    const std::vector<uint8_t> inPart(part->bytes(), part->bytes() + size_t(part->bytesPerRow()) * part->height());
    host.composeAll();
    const graphics::Image* whole = host.image();
    return whole && size_t(whole->bytesPerRow()) * whole->height() == inPart.size() &&
           std::memcmp(whole->bytes(), inPart.data(), inPart.size()) == 0;
}

// A blink draws the caret's place again and nothing else of the field; a touch on a field being
// edited (its highlight is not drawn) draws nothing; a typed character draws the field. The text
// is long enough to have scrolled, so that the caret is not where the unscrolled text ends.
TEST(UITextField, ABlinkDrawsTheCaretsPlaceAndATouchNothing) {
    FieldBench b;
    b.host.tap({200, 115});
    ASSERT_TRUE(b.field->isEditing());
    b.host.insertText(u"a line of text typed until it runs past the field's right edge");
    b.host.image();
    const Rect field = b.field->convertRectToView(b.field->bounds(), nullptr);
    for (int blink = 0; blink < 2; ++blink) {
        SCOPED_TRACE(blink);
        const bool shownBefore = b.field->isCaretShown();
        const std::vector<Rect> drawn = b.host.advance(UIPlainTextInput::kCaretBlinkInterval);
        EXPECT_NE(b.field->isCaretShown(), shownBefore);
        ASSERT_FALSE(drawn.empty());
        for (const Rect& r : drawn) {
            EXPECT_TRUE(RectContainsRect(field, r)) << r.origin.x << ", " << r.origin.y;
            EXPECT_LE(r.size.width, 4) << r.origin.x << ", " << r.origin.y;
        }
        EXPECT_TRUE(windowDrawnInPartEqualsWhole(b.host));
    }
    b.host.window()->touchBegan(0, {200, 115});
    EXPECT_TRUE(b.host.runUntilIdle().empty());
    b.host.window()->touchEnded(0, {200, 115});
    EXPECT_TRUE(b.host.runUntilIdle().empty());
    EXPECT_TRUE(b.field->isEditing());
    b.field->insertText(u"!");
    double area = 0;
    for (const Rect& r : b.host.runUntilIdle()) area += double(r.size.width) * r.size.height;
    EXPECT_GE(area, double(field.size.width) * field.size.height);
    EXPECT_TRUE(windowDrawnInPartEqualsWhole(b.host));
}

}  // namespace
}  // namespace tsr
