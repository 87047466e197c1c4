// Typing into the light view through the system text input: the undo steps typing, returns,
// backspaces and replacements make, provisional text of input methods, positions and ranges the
// input system hands back (clamped to the text), the tokenizer, and the formatting commands with
// their queries and undo steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/UITextInputInsertionPoint.h"
#include "tests/app/wordprocessor/LightViewInteractionSupport.h"
#include "tests/support/ImageSimilarity.h"

namespace tsr {
namespace {

using lighttest::InteractiveLightView;

// Hands the text over one UTF-16 unit per insertText call, as a keyboard does. The calls matter
// for the undo counts: typing groups call by call, while a whole string given in one call is a
// single edit.
void typeEach(InteractiveLightView& v, const std::u16string& text) {
    for (char16_t c : text) v.view->insertText(std::u16string(1, c));
}

// The space belongs to the step it ends, so "ab c" makes the steps "ab " and "c". The first undo
// therefore leaves the trailing space in place, and two redos bring both steps back in order.
TEST(LightTyping, AWordAndTheSpaceEndingItAreOneUndoStep) {
    InteractiveLightView v({u""});
    typeEach(v, u"ab c");
    EXPECT_EQ(v.text(), u"ab c");
    EXPECT_TRUE(v.view->IsDirty());
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"ab ");
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"");
    v.view->performRedo();
    v.view->performRedo();
    EXPECT_EQ(v.text(), u"ab c");
}

// The return goes with the word before it: the steps are "one\n" and "two". After the first undo
// the second paragraph still exists but is empty, which is why the text ends in a newline.
TEST(LightTyping, AReturnEndsTheStepAndSplitsTheParagraph) {
    InteractiveLightView v({u""});
    typeEach(v, u"one\ntwo");
    EXPECT_EQ(v.text(), u"one\ntwo");
    EXPECT_EQ(v.document->objects()->count(), 2u);
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"one\n");
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"");
}

TEST(LightTyping, BackspaceAcrossAParagraphJoinIsOneStepOfItsOwn) {
    InteractiveLightView v({u"first", u"second"});
    v.caretAt(1, 0);
    // The flag is cleared first so that the dirty check below can only be satisfied by the
    // backspace itself.
    v.view->SetDirty(false);
    v.view->deleteBackward();
    EXPECT_EQ(v.text(), u"firstsecond");
    // The caret stays at the seam of the join, index 5, the length of "first".
    EXPECT_EQ(v.caretIndex(), 5);
    EXPECT_TRUE(v.view->IsDirty());
    EXPECT_EQ(v.undoSteps(), 1u);
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"first\nsecond");
}

// The four steps are the word "abc", two backspaces and the word "xy". Backspaces are not gathered
// into one step, so the second undo gives back only the "b" and not the whole of "abc".
TEST(LightTyping, EachBackspaceIsAStepAndTypingAfterItStartsANewOne) {
    InteractiveLightView v({u""});
    typeEach(v, u"abc");
    v.view->deleteBackward();
    v.view->deleteBackward();
    typeEach(v, u"xy");
    EXPECT_EQ(v.text(), u"axy");
    EXPECT_EQ(v.undoSteps(), 4u);
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"a");
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"ab");
}

TEST(LightTyping, BackspaceAtTheVeryStartRecordsAnEmptyStepAndMarksDirty) {
    InteractiveLightView v({u"text"});
    v.caretAt(0, 0);
    v.view->deleteBackward();
    EXPECT_EQ(v.text(), u"text");
    EXPECT_EQ(v.caretIndex(), 0);
    EXPECT_EQ(v.undoSteps(), 1u);
    EXPECT_TRUE(v.view->IsDirty());
    // The recorded step holds no change, so undoing it must leave the text alone.
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"text");
}

// Each line of the paragraph by where it starts and ends and how wide it is.
std::string linesOf(const Paragraph* paragraph) {
    // Lines are written out by value, not compared by pointer, so that lines broken afresh can be
    // held against lines that were kept. Positions are given as block index and offset in that
    // block, hence two numbers at each end.
    std::string out;
    for (const Ref<Object>& object : *paragraph->lines()) {
        const Line* line = cast<Line>(object.get());
        out += std::to_string(line->indexOfStartBlock()) + ":" + std::to_string(line->uiStartIndexWithinBlock()) + "-" +
               std::to_string(line->indexOfEndBlock()) + ":" + std::to_string(line->uiEndIndexWithinBlock()) + "/" +
               std::to_string(line->exactWidth()) + " ";
    }
    return out;
}

// A key in the middle of a long paragraph lays out only the lines about it, for a backspace as for
// a typed letter: the lines before it are kept, and where the text after it breaks as it did (a
// letter typed and taken back) those lines are taken up again. The lines and the picture on
// screen are those a whole layout gives.
TEST(LightTyping, AKeyLaysOutOnlyTheLinesAboutIt) {
    // The flag says whether the last line must still be the very same object after the key. That
    // is asked only where the text ends up as it was.
    struct Case {
        const char* name;
        std::function<void(InteractiveLightView&)> key;
        bool linesAfterTakenUp;
    };
    const Case cases[] = {{"a typed letter", [](InteractiveLightView& v) { typeEach(v, u"x"); }, false},
                          {"a backspace", [](InteractiveLightView& v) { v.view->deleteBackward(); }, false},
                          {"a letter typed and taken back",
                           [](InteractiveLightView& v) {
                               typeEach(v, u"x");
                               v.view->deleteBackward();
                           },
                           true}};
    // Words of many lengths, so that the lines end with room to spare.
    const char16_t* words[] = {u"ill", u"Wm,", u"tufted", u"a", u"extraordinarily", u"of", u"Quay."};
    std::u16string text;
    // A fixed seed gives the same text on each run. The unsigned multiplication wraps by design,
    // and the shift drops the low bits, which repeat quickly in such a generator. The first round
    // gives 1222621274, shifted 4775864, modulo 7 equal to 2, so the text begins with "tufted ".
    uint32_t seed = 5;
    for (int k = 0; k < 400; ++k) {
        seed = seed * 1103515245u + 12345u;
        text += std::u16string(words[(seed >> 8) % 7]) + u" ";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractiveLightView v({text});
        Paragraph* paragraph = v.paragraph(0);
        const uint32_t lines = paragraph->lines()->count();
        // The test needs a good number of lines on either side of the caret, or keeping them would
        // prove little. The assertion stops the test if the width or the font ever makes the
        // paragraph too short.
        ASSERT_GT(lines, 10u);
        // Within a line halfway down, a few words in.
        const auto* middle = cast<Line>(paragraph->lines()->objectAtIndex(lines / 2));
        v.caretAt(0, int32_t(middle->uiStartIndexWithinBlock()) + 12);
        // Pending work is run off before the snapshot, so that a line replaced later can only be
        // due to the key.
        v.host.runUntilIdle();
        // This copy holds references, not bare pointers. It keeps the old lines alive, so a newly
        // made line cannot land on the address of a freed one and pass for a line that was kept.
        const std::vector<Ref<Object>> before = paragraph->lines()->objects();
        c.key(v);
        v.host.runUntilIdle();
        for (uint32_t n = 0; n + 1 < lines / 2; ++n)
            EXPECT_EQ(paragraph->lines()->objectAtIndex(n), before[n].get()) << "line " << n << " was broken again";
        if (c.linesAfterTakenUp)
            EXPECT_EQ(paragraph->lines()->lastObject(), before.back().get()) << "the lines after it were broken again";
        // The order counts from here on: the lines and the picture after the key are both taken
        // before recalculateLines replaces the layout they came from.
        const std::string afterKey = linesOf(paragraph);
        v.host.composeAll();
        const std::vector<double> shown = testing::GreyOfImage(*v.host.image());
        paragraph->recalculateLines();
        EXPECT_EQ(afterKey, linesOf(paragraph));
        // The view is marked for redrawing so that the second picture is drawn from the new layout
        // and is not the first one shown again.
        v.view->setNeedsDisplay();
        v.host.composeAll();
        EXPECT_EQ(shown, testing::GreyOfImage(*v.host.image())) << "the screen differs from a whole layout's";
    }
}

// Two steps come of one insertText call: the deletion of "hello" and the typed "J". The first undo
// takes back only the letter, leaving " world" with its leading space.
TEST(LightTyping, TypingOverASelectionDeletesItAsAStepOfItsOwn) {
    InteractiveLightView v({u"hello world"});
    v.select(0, 0, 5);
    v.view->insertText(u"J");
    EXPECT_EQ(v.text(), u"J world");
    EXPECT_FALSE(v.view->selectedRange()->selected());
    v.view->performUndo();
    EXPECT_EQ(v.text(), u" world");
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"hello world");
}

TEST(LightTyping, ReplacementsJoinTheWordBeingTypedUntilASpace) {
    InteractiveLightView v({u""});
    typeEach(v, u"teh");
    Ref<String> removed = String::create(std::u16string(u"eh"));
    Ref<String> inserted = String::create(std::u16string(u"he"));
    // The offset counts back from the caret: in "teh" it reaches the last two characters, "eh",
    // and the text becomes "the". The second, equal call finds "he" already there and must leave
    // the text as it is.
    v.view->replaceChars(removed.get(), inserted.get(), -2);
    v.view->replaceChars(removed.get(), inserted.get(), -2);
    // The "n" still joins the open step, and the space then closes it, so typing, replacements and
    // space are undone together.
    typeEach(v, u"n ");
    EXPECT_EQ(v.text(), u"then ");
    EXPECT_EQ(v.undoSteps(), 1u);
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"");
}

TEST(LightTyping, ALongPasteFromAnInputMethodIsOneEdit) {
    InteractiveLightView v({u""});
    std::u16string big;
    // The letter runs through a to z so that neighbouring lines differ. Each line ends in a
    // return, so 400 lines make 401 paragraphs, the last one empty.
    for (int line = 0; line < 400; ++line)
        big += u"line of pasted text number " + std::u16string(1, u'a' + line % 26) + u"\n";
    v.view->insertText(big);
    EXPECT_EQ(v.text(), big);
    EXPECT_EQ(v.document->objects()->count(), 401u);
    EXPECT_EQ(v.undoSteps(), 1u);
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"");
}

TEST(LightInputMethod, EachStageReplacesTheLastAndTheCommitIsOneStep) {
    InteractiveLightView v({u"x"});
    v.caretAt(0, 1);
    typeEach(v, u"y");
    // The count is taken while the step with the typed "y" exists, so that any record made by a
    // provisional stage would show as a difference.
    const size_t before = v.undoSteps();
    v.view->setMarkedText(u"e", 1, 0);
    v.view->setMarkedText(u"\u00e9", 1, 0);
    EXPECT_EQ(v.text(), u"xy\u00e9");
    EXPECT_EQ(v.undoSteps(), before) << "provisional text makes no records";
    ASSERT_TRUE(v.view->markedTextRange());
    // A new stage takes the place of the one before it even when the texts share nothing; only the
    // length of the marked range tells what is to be removed.
    v.view->setMarkedText(u"\u65e5", 1, 0);
    v.view->setMarkedText(u"\u65e5\u672c", 2, 0);
    EXPECT_EQ(v.text(), u"xy\u65e5\u672c");
    // Committing keeps the text and drops the range. The first undo below must take away the
    // committed text in one go, without the "y" typed ahead of it.
    v.view->unmarkText();
    EXPECT_FALSE(v.view->markedTextRange());
    EXPECT_EQ(v.text(), u"xy\u65e5\u672c");
    // The commit closed the typing step and made a step of its own.
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"xy");
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"x");
}

// Ordinary input while text is marked replaces the whole marked range: "abka" becomes "abK", not
// "abkaK", and the marking ends with it.
TEST(LightInputMethod, InsertTextReplacesTheProvisionalText) {
    InteractiveLightView v({u"ab"});
    v.caretAt(0, 2);
    v.view->setMarkedText(u"ka", 2, 0);
    v.view->insertText(u"K");
    EXPECT_EQ(v.text(), u"abK");
    EXPECT_FALSE(v.view->markedTextRange());
}

// The first stage takes the place of the selected "world", and the later stage replaces only that
// first stage. The test fixes the text after both undos and does not say what stands between them.
TEST(LightInputMethod, MarkedTextOverASelectionReplacesIt) {
    InteractiveLightView v({u"hello world"});
    v.select(0, 6, 11);
    v.view->setMarkedText(u"n", 1, 0);
    v.view->setMarkedText(u"ni", 2, 0);
    v.view->unmarkText();
    EXPECT_EQ(v.text(), u"hello ni");
    v.view->performUndo();
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"hello world");
}

TEST(LightInputMethod, AStaleMarkedRangeIsCutToTheText) {
    InteractiveLightView v({u"abc"});
    v.caretAt(0, 3);
    v.view->setMarkedText(u"de", 2, 0);
    // The input method's text went away under it (another edit), and a location past the marked
    // text's end is asked for.
    v.document->objects()->removeAllObjects();
    v.document->addDocumentObject(Paragraph::initWithText(String::create(std::u16string(u"z")).get()));
    // The caret is set anew because the paragraph it stood in has been removed. The marked range
    // still speaks of indices 3 to 5, while the text is now one character long.
    v.caretAt(0, 1);
    // The old range is cut to the empty range at index 1, so "z" survives and "q" lands after it.
    // The location 99, far beyond the one marked character, must likewise be brought within
    // bounds.
    v.view->setMarkedText(u"q", 99, 0);
    v.view->unmarkText();
    EXPECT_EQ(v.text(), u"zq");
}

TEST(LightTextInput, PositionsPastEitherEndAreClampedToTheDocument) {
    InteractiveLightView v({u"one", u"two"});
    Ref<UITextPosition> start = v.view->beginningOfDocument();
    Ref<UITextPosition> far = v.view->positionFromPosition(start.get(), 1000);
    Ref<UITextPosition> back = v.view->positionFromPosition(start.get(), -1000);
    // The index is counted within the position's own paragraph, not from the start of the
    // document.
    auto indexOf = [](UITextPosition* p) {
        Ref<InsertionPoint> point = dynamic_cast<UITextInputInsertionPoint*>(p)->insertionPoint();
        return cast<Paragraph>(point->paragraph())->charIndexOfInsertionPoint(point.get());
    };
    EXPECT_EQ(indexOf(back.get()), 0);
    EXPECT_EQ(v.view->comparePosition(far.get(), start.get()), 1);
    EXPECT_EQ(v.view->comparePosition(start.get(), far.get()), -1);
    EXPECT_EQ(v.view->comparePosition(start.get(), start.get()), 0);
    Ref<UITextPosition> end = v.view->endOfDocument();
    // A paragraph break counts as one character: 3 for "one", 1 for the break and 3 for "two" make
    // 7.
    EXPECT_EQ(v.view->offsetFromPosition(start.get(), end.get()), 7);
    EXPECT_EQ(v.view->offsetFromPosition(end.get(), start.get()), 7) << "never negative across paragraphs";
    // A position whose paragraph has gone stands for the document's end.
    Ref<UITextPosition> stale = v.view->positionFromPosition(start.get(), 1);
    v.document->objects()->removeObjectAtIndex(0);
    v.document->invalidateLayoutFrom(0);
    Ref<UITextRange> range = v.view->textRangeFromPosition(stale.get(), stale.get());
    v.view->setSelectedTextRange(range.get());
    // What was the second paragraph is now number 0, and the caret stands at index 3, after "two".
    // The range asked for next runs from that end back to the beginning, and a range the wrong way
    // round yields empty text.
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 0);
    EXPECT_EQ(v.caretIndex(), 3);
    EXPECT_EQ(
        v.view->textInRange(v.view->textRangeFromPosition(stale.get(), v.view->beginningOfDocument().get()).get()),
        u"");
    v.view->insertText(u"!");
    EXPECT_EQ(v.text(), u"two!");
}

// The end that moved is found by comparing the new range with the old. Going from 1-3 to 1-5
// leaves the start alone, so the caret goes to 5; where both ends change, the start wins.
TEST(LightTextInput, SettingARangeMovesTheCaretToTheEndThatMoved) {
    InteractiveLightView v({u"abcdef"});
    auto at = [&](int32_t index) { return v.view->positionFromPosition(v.view->beginningOfDocument().get(), index); };
    v.view->setSelectedTextRange(v.view->textRangeFromPosition(at(1).get(), at(3).get()).get());
    EXPECT_TRUE(v.view->selectedRange()->selected());
    EXPECT_EQ(v.caretIndex(), 1) << "both ends moved: the caret takes the new start";
    v.view->setSelectedTextRange(v.view->textRangeFromPosition(at(1).get(), at(5).get()).get());
    EXPECT_EQ(v.caretIndex(), 5);
    EXPECT_EQ(v.view->textInRange(v.view->selectedTextRange().get()), u"bcde");
    UIMenuController::sharedMenuController()->setTargetRect(RectMake(1, 1, 1, 1), v.view.get());
    // A range whose ends meet is a bare caret: it clears the selection, and the menu must not be
    // left showing.
    v.view->setSelectedTextRange(v.view->textRangeFromPosition(at(2).get(), at(2).get()).get());
    EXPECT_FALSE(v.view->selectedRange()->selected());
    EXPECT_EQ(v.caretIndex(), 2);
    EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());
}

TEST(LightTextInput, AHorizontalMoveSetsTheColumnAVerticalMoveKeeps) {
    InteractiveLightView v({u"a long first line", u"b", u"another line"});
    Ref<UITextPosition> start = v.view->beginningOfDocument();
    // Direction 2 moves to the right, here by six characters, and stores the x it reaches in
    // lastPointTouched. Direction 5 below moves down and only reads that value.
    Ref<UITextPosition> right = v.view->positionFromPositionInDirectionOffset(start.get(), 2, 6);
    const double column = v.view->lastPointTouched.x;
    EXPECT_GT(column, 0);
    // Two lines down passes over the paragraph "b", which is too short to reach the column. The
    // remembered x must not shrink to fit it, or the caret would come out near the left edge of
    // the third paragraph.
    Ref<UITextPosition> down = v.view->positionFromPositionInDirectionOffset(right.get(), 5, 2);
    EXPECT_EQ(v.view->lastPointTouched.x, column);
    Ref<InsertionPoint> point = dynamic_cast<UITextInputInsertionPoint*>(down.get())->insertionPoint();
    EXPECT_EQ(v.paragraphIndexOf(point.get()), 2);
    // The caret can stand only between characters, so it comes close to the column without
    // matching it exactly.
    EXPECT_NEAR(point->pt().x, column, 8);
}

TEST(LightTextInput, TheStubsGiveTheirFixedAnswers) {
    InteractiveLightView v({u"abc"});
    Ref<UITextPosition> start = v.view->beginningOfDocument();
    EXPECT_FALSE(v.view->closestPositionToPoint({1, 1}));
    EXPECT_FALSE(v.view->characterRangeAtPoint({1, 1}));
    EXPECT_FALSE(v.view->positionWithinRangeAtCharacterOffset(nullptr, 1));
    EXPECT_EQ(v.view->characterOffsetOfPosition(start.get(), 0), 0);
    EXPECT_EQ(v.view->baseWritingDirectionForPosition(start.get(), 0), 0);
    // The setter is accepted without effect; the query goes on answering false.
    v.view->setSecureTextEntry(true);
    EXPECT_FALSE(v.view->isSecureTextEntry());
    EXPECT_EQ(v.view->selectionAffinity(), 1);
    EXPECT_EQ(v.view->columnCountAtInsertionPoint(), 0);
    EXPECT_EQ(v.view->tokenizer(), static_cast<UITextInputTokenizer*>(v.view.get()));
    EXPECT_EQ(v.view->autocorrectionType, 2);
    EXPECT_TRUE(v.view->hasText());
    // A document holding a single empty paragraph counts as having no text.
    InteractiveLightView empty({u""});
    EXPECT_FALSE(empty.view->hasText());
}

// The starting index is counted from the beginning of the document, while the expected index is
// counted within the expected paragraph. Direction 0 is forward and 1 is backward.
struct TokenizerCase {
    const char* name;
    int32_t at;
    UITextGranularity granularity;
    int32_t direction;
    int32_t paragraph;  // where the boundary lies; -1: none
    int32_t index;
};

// In "one two" a word's end and the next word's start are separate stops: from 1 forward the
// boundary is 3, and from 3 it is 4. From 7, the paragraph's end, the search goes on into the next
// paragraph and stops at its index 0.
TEST(LightTokenizer, BoundariesByGranularityAndDirection) {
    // clang-format off
    const TokenizerCase cases[] = {
        {"word forward inside a word",   1, UITextGranularity::Word, 0, 0, 3},
        {"word forward between words",   3, UITextGranularity::Word, 0, 0, 4},
        {"word backward inside a word",  6, UITextGranularity::Word, 1, 0, 4},
        {"word forward at the end",      7, UITextGranularity::Word, 0, 1, 0},
        {"paragraph forward",            2, UITextGranularity::Paragraph, 0, 1, 0},
        {"paragraph backward, first",    2, UITextGranularity::Paragraph, 1, 0, 0},
        {"sentence: none",               2, UITextGranularity::Sentence, 0, -1, 0},
    };
    // clang-format on
    for (const TokenizerCase& c : cases) {
        InteractiveLightView v({u"one two", u"three"});
        Ref<UITextPosition> at = v.view->positionFromPosition(v.view->beginningOfDocument().get(), c.at);
        Ref<UITextPosition> to =
            v.view->positionFromPositionToBoundaryInDirection(at.get(), c.granularity, c.direction);
        if (c.paragraph < 0) {
            EXPECT_FALSE(to) << c.name;
            continue;
        }
        // A null here leaves the whole test, not only this case, since the lines below dereference
        // the position.
        ASSERT_TRUE(to) << c.name;
        Ref<InsertionPoint> point = dynamic_cast<UITextInputInsertionPoint*>(to.get())->insertionPoint();
        EXPECT_EQ(v.paragraphIndexOf(point.get()), c.paragraph) << c.name;
        EXPECT_EQ(cast<Paragraph>(point->paragraph())->charIndexOfInsertionPoint(point.get()), c.index) << c.name;
    }
}

TEST(LightTokenizer, WithinAWordAndTheWordAroundAPosition) {
    InteractiveLightView v({u"one two"});
    auto at = [&](int32_t index) { return v.view->positionFromPosition(v.view->beginningOfDocument().get(), index); };
    // The direction picks which neighbouring character is asked about. Index 3 lies between "e"
    // and the space, so it is in a word backward but not forward; at index 4 the backward
    // neighbour is the space.
    EXPECT_FALSE(
        v.view->isPositionWithinTextUnit(at(3).get(), UITextGranularity::Word, UITextStorageDirection::Forward));
    EXPECT_TRUE(
        v.view->isPositionWithinTextUnit(at(3).get(), UITextGranularity::Word, UITextStorageDirection::Backward));
    EXPECT_FALSE(
        v.view->isPositionWithinTextUnit(at(4).get(), UITextGranularity::Word, UITextStorageDirection::Backward));
    EXPECT_TRUE(
        v.view->isPositionWithinTextUnit(at(4).get(), UITextGranularity::Line, UITextStorageDirection::Backward));
    Ref<UITextRange> word =
        v.view->rangeEnclosingPosition(at(5).get(), UITextGranularity::Word, UITextStorageDirection::Forward);
    ASSERT_TRUE(word);
    EXPECT_EQ(v.view->textInRange(word.get()), u"two");
    // At the end of the text no character follows, so the forward search finds no word, although
    // "two" ends right there.
    EXPECT_FALSE(v.view->rangeEnclosingPosition(at(7).get(), UITextGranularity::Word, UITextStorageDirection::Forward));
    EXPECT_FALSE(v.view->selectedRange()->selected()) << "the view's own selection is not touched";
    EXPECT_TRUE(v.view->isPositionAtBoundary(at(3).get(), UITextGranularity::Word, UITextStorageDirection::Forward) ==
                false);
}

// --- formatting --------------------------------------------------------------------------

// The style of the character at the index of the paragraph.
StyleObject* styleAt(InteractiveLightView& v, int32_t paragraph, int32_t index) {
    // Walks the blocks adding up their lengths. In "plain" followed by a bold "B", index 5 is not
    // below 5, so the first block is passed, and it is below 6, so the second one answers. Empty
    // blocks never match. An index past the last character gives null, which the callers do not
    // check.
    Paragraph* p = v.paragraph(paragraph);
    int32_t from = 0;
    for (int32_t k = 0; k < p->blockCount(); ++k) {
        const int32_t length = p->blockAtIndex(k)->blockLength();
        if (index < from + length) return p->blockAtIndex(k)->style();
        from += length;
    }
    return nullptr;
}

TEST(LightFormatting, BoldAtTheCaretTakesTheNextTypingAndOneUndoPutsItBack) {
    InteractiveLightView v({u"plain"});
    v.caretAt(0, 5);
    // With nothing selected there is no text to restyle: the style is held for what is typed next,
    // and the delegate is told of the change at once.
    v.view->performBold();
    EXPECT_EQ(v.text(), u"plain");
    EXPECT_EQ(v.delegate.fontChanges, 1);
    typeEach(v, u"B");
    EXPECT_EQ(v.text(), u"plainB");
    EXPECT_TRUE(styleAt(v, 0, 5)->bold());
    EXPECT_FALSE(styleAt(v, 0, 4)->bold());
    v.view->performUndo();  // the typed B with the style change: one step
    EXPECT_EQ(v.text(), u"plain");
    // Looks at the blocks themselves and not at characters, so that a bold block without text
    // would be noticed too.
    for (int32_t k = 0; k < v.paragraph(0)->blockCount(); ++k)
        EXPECT_FALSE(v.paragraph(0)->blockAtIndex(k)->style()->bold()) << k;
}

// A style set at a bare caret and undone, with or without typing in between, leaves the
// paragraph with the runs it had: no run of nothing stays where the caret stood.
TEST(LightFormatting, UndoingAStyleAtABareCaretLeavesNoEmptyRun) {
    struct Case {
        const char* name;
        int32_t caret;
        const char16_t* typed;  // nothing: undone right after the style
    };
    const Case cases[] = {{"end", 5, u""},         {"middle", 2, u""},          {"start", 0, u""},
                          {"end, typed", 5, u"B"}, {"middle, typed", 2, u"BB"}, {"start, typed", 0, u"B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractiveLightView v({u"plain"});
        // The number of runs before the style is set is the measure: splitting a run at the caret
        // must be fully reversed, in the middle of the text as at its ends.
        const int32_t runs = v.paragraph(0)->blockCount();
        v.caretAt(0, c.caret);
        v.view->performBold();
        typeEach(v, c.typed);
        // One undo is enough even after "BB", because the typed letters join the step that the
        // style change opened.
        v.view->performUndo();
        EXPECT_EQ(v.text(), u"plain");
        EXPECT_EQ(v.paragraph(0)->blockCount(), runs);
        for (int32_t k = 0; k < v.paragraph(0)->blockCount(); ++k) {
            EXPECT_GT(v.paragraph(0)->blockAtIndex(k)->blockLength(), 0) << "run " << k;
            EXPECT_FALSE(v.paragraph(0)->blockAtIndex(k)->style()->bold()) << "run " << k;
        }
        // The style held for the next typing must be gone as well; otherwise the runs would look
        // right and the next letter would still come out bold.
        typeEach(v, u"x");
        EXPECT_FALSE(styleAt(v, 0, c.caret)->bold()) << "typing after the undo is plain";
    }
}

// The second selection starts in bold text and runs into plain text. Because the start decides,
// the command turns bold off over all ten characters and does not spread it to " plain". The
// queries answer -1 for a style that is off.
TEST(LightFormatting, TheToggleIsDecidedAtTheSelectionsStart) {
    InteractiveLightView v({u"bold plain"});
    v.select(0, 0, 4);
    v.view->performBold();
    v.select(0, 0, 10);
    v.view->performBold();
    for (int32_t k = 0; k < v.paragraph(0)->blockCount(); ++k)
        EXPECT_FALSE(v.paragraph(0)->blockAtIndex(k)->style()->bold()) << k;
    EXPECT_EQ(v.view->boldFromInsertionPoint(), -1);
    EXPECT_EQ(v.view->italicFromInsertionPoint(), -1);
}

TEST(LightFormatting, BiggerFontStaysFractionalAndTheQueryTruncates) {
    InteractiveLightView v({u"word"});
    v.select(0, 0, 4);
    v.view->setFontSize(12);
    // Each step multiplies by 1.25: 12 gives 15, then 18.75, then 23.4375. The query drops the
    // fraction, so 18.75 is reported as 18, yet the next step grows from 18.75. smallerFont goes
    // back by the same factor.
    const float expected[] = {15.0f, 18.75f, 23.4375f};
    const int32_t reported[] = {15, 18, 23};
    for (int k = 0; k < 3; ++k) {
        v.view->biggerFont();
        EXPECT_FLOAT_EQ(styleAt(v, 0, 1)->fontSize(), expected[k]);
        EXPECT_EQ(v.view->fontSizeFromInsertionPoint(), reported[k]);
    }
    v.view->smallerFont();
    EXPECT_FLOAT_EQ(styleAt(v, 0, 1)->fontSize(), 18.75f);
    // Neither a typed size nor growing past the largest size the model lays out goes beyond it.
    v.view->setFontSize(2000000000);
    EXPECT_FLOAT_EQ(styleAt(v, 0, 1)->fontSize(), kLightMostFontSize);
    // The limit holds for a computed size too: 1600 times 1.25 would be 2000, and the result is
    // held at the limit.
    v.view->setFontSize(1600);
    v.view->biggerFont();
    EXPECT_FLOAT_EQ(styleAt(v, 0, 1)->fontSize(), kLightMostFontSize);
}

TEST(LightFormatting, BoldThenBiggerIsOneStepAndAParagraphCommandSplitsIt) {
    InteractiveLightView v({u"word here"});
    v.select(0, 0, 4);
    const size_t before = v.undoSteps();
    v.view->performBold();
    v.view->biggerFont();
    v.view->biggerFont();
    // Character commands on the same selection gather in an open step; the boundary closes it so
    // that it can be counted.
    v.view->setUndoBoundary();
    EXPECT_EQ(v.undoSteps(), before + 1);
    v.view->performUndo();
    EXPECT_FALSE(styleAt(v, 0, 1)->bold());
    EXPECT_FLOAT_EQ(styleAt(v, 0, 1)->fontSize(), 10.0f);

    v.select(0, 0, 4);
    v.view->performBold();
    v.view->leftAlign();
    v.view->biggerFont();
    v.view->setUndoBoundary();
    // The alignment ends the open character step and makes one of its own, so bold, alignment and
    // size count as three. The step undone above no longer counts.
    EXPECT_EQ(v.undoSteps(), before + 3);
}

TEST(LightFormatting, ColourFaceAndTheirQueries) {
    InteractiveLightView v({u"colour"});
    v.select(0, 0, 6);
    v.view->setTextColor(0xFF0000FFu);
    v.view->setTextBackgroundColor(0x00FF00FFu);
    // The name is looked up from the index, so the query must find its way back from the name to
    // the same index 1.
    v.view->setFontFace(StyleObject::fontDisplayNameFromIndex(1).get());
    EXPECT_EQ(v.view->textColorFromInsertionPoint(), 0xFF0000FFu);
    EXPECT_EQ(v.view->backgroundColorFromInsertionPoint(), 0x00FF00FFu);
    EXPECT_EQ(v.view->fontIndexFromInsertionPoint(), 1);
    EXPECT_TRUE(v.view->IsDirty());
}

// With a bare caret only the paragraph holding it is centred; numbering then covers the selected
// second and third paragraphs and leaves the first without a number. The undos run in reverse,
// numbering first.
TEST(LightFormatting, CentringAndNumberingAreStepsOfTheirOwn) {
    InteractiveLightView v({u"first", u"second", u"third"});
    v.caretAt(1, 2);
    v.view->centerAlign();
    EXPECT_EQ(v.paragraph(1)->alignment(), 1);
    EXPECT_EQ(v.paragraph(0)->alignment(), 0);
    EXPECT_EQ(v.view->textAlignmentFromInsertionPoint(), 1);
    v.selectParagraphs(1, 2);
    v.view->numberingWithToggle(false);
    EXPECT_EQ(v.paragraph(0)->GetBulletNumber(), 0);
    EXPECT_TRUE(v.paragraph(1)->isBulleted());
    EXPECT_TRUE(v.paragraph(2)->isBulleted());
    EXPECT_EQ(v.undoSteps(), 2u);
    v.view->performUndo();
    EXPECT_FALSE(v.paragraph(1)->isBulleted());
    v.view->performUndo();
    EXPECT_EQ(v.paragraph(1)->alignment(), 0);
}

TEST(LightFormatting, ParagraphMarginsAreWholePointsAndNotUndoable) {
    InteractiveLightView v({u"text"});
    v.caretAt(0, 1);
    // The fraction is cut off, not rounded: 6.9 becomes 6. The line spacing set further down keeps
    // its fraction.
    v.view->setParagraphTopMargin(6.9f);
    EXPECT_EQ(v.view->paragraphTopMarginFromInsertionPoint(), 6.0f);
    EXPECT_EQ(v.undoSteps(), 0u);
    v.view->setLineSpacingMultiplier(1.5f);
    EXPECT_FLOAT_EQ(v.view->lineSpacingMultiplierFromInsertionPoint(), 1.5f);
}

TEST(LightFormatting, ASelectedCellsOverlayReformatsWholeCellsAndAlignsNothing) {
    InteractiveLightView v({u"before"});
    Table* table = lighttest::addTable(v.document.get(), {{{u"one"}, {u"two"}}});
    v.document->recalculateLines();
    // The caret stays in the paragraph before the table, so a command that followed the caret and
    // not the selected cells would show up there.
    v.caretAt(0, 1);
    auto* row = cast<TableRow>(table->GetObjectAtIndex(0));
    TableCell* cells[] = {row->cellAtIndex(0), row->cellAtIndex(1)};
    for (TableCell* cell : cells) v.view->m_selectedCells.push_back(cell);
    v.view->performItalic();
    for (TableCell* cell : cells) {
        auto* paragraph = cast<Paragraph>(cell->firstDocumentObject());
        // Blocks without text are passed over, as only characters need to carry the style.
        for (int32_t k = 0; k < paragraph->blockCount(); ++k)
            if (paragraph->blockAtIndex(k)->blockLength() > 0)
                EXPECT_TRUE(paragraph->blockAtIndex(k)->style()->italic());
    }
    v.view->setTextBackgroundColor(0x123456FFu);
    // With cells selected the background colour is set on the cell itself.
    EXPECT_EQ(cells[1]->m_colBackground(), 0x123456FFu);
    const size_t steps = v.undoSteps();
    // Alignment does nothing while cells are selected: it records no step, and the caret's
    // paragraph keeps its alignment of 0.
    v.view->centerAlign();
    EXPECT_EQ(v.undoSteps(), steps);
    EXPECT_EQ(v.paragraph(0)->alignment(), 0);
}

}  // namespace
}  // namespace tsr
