// Fingers, timers and menus on the light view in a headless window on the virtual clock: taps by
// count, the word a double tap selects, dragged selection ends, the long press and its loupe,
// scrolling at the edges, the caret blink and focus, the edit menu's offers, spelling
// corrections, and the caret moved by line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TextServices.h"
#include "platform/foundation/Utf.h"
#include "platform/services/TextChecker.h"
#include "tests/app/wordprocessor/LightViewInteractionSupport.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using lighttest::InteractiveLightView;

// The ranges are half open: 0 to 4 in "word, next" covers the indexes 0 to 3. The caret is placed
// with caretAt and the selection routine called directly, so neither taps nor timers take part.
TEST(LightWordSelection, TheWordOrRunAtAPlaceStaysInItsParagraph) {
    struct Case {
        const char* name;
        std::u16string text;
        int32_t at;
        int32_t from, to;
    } cases[] = {
        {"first letter of a word before a comma", u"word, next", 0, 0, 4},
        {"inside a word", u"word, next", 2, 0, 4},
        {"the comma takes the space after it", u"word, next", 4, 4, 6},
        {"after the last letter: the last word", u"one two", 7, 4, 7},
        {"after a final full stop: only the stop", u"one two.", 8, 7, 8},
        {"an apostrophe ends the word", u"don't", 1, 0, 3},
        {"an underscore ends the word", u"snake_case", 7, 6, 10},
        {"an empty paragraph: an empty range", u"", 0, 0, 0},
        {"letters of other scripts are word characters", u"\u65e5\u672c \u00e9t\u00e9", 5, 3, 6},
    };
    // Each case has a view of its own, so no selection or caret carries over from the case before.
    for (const Case& c : cases) {
        InteractiveLightView v({c.text});
        v.caretAt(0, c.at);
        v.view->selectWordAtInsertionPoint(v.view->insertionPoint());
        // The selected flag is expected for the empty paragraph too, whose range is 0:0-0:0: an
        // empty range still counts as a selection here.
        EXPECT_TRUE(v.view->selectedRange()->selected()) << c.name;
        EXPECT_EQ(v.selection(), "0:" + std::to_string(c.from) + "-0:" + std::to_string(c.to)) << c.name;
    }
}

TEST(LightTaps, OneTwoAndThreeTapsPlaceSelectAWordAndSelectAParagraph) {
    InteractiveLightView v({u"alpha beta gamma", u"second paragraph"});
    // Index 7 is the e of "beta", which covers 6 to 9. The double tap below therefore has to give
    // 6 to 10, without the spaces on either side.
    const Point beta = v.pointOf(0, 7);
    v.taps(beta, 1);
    EXPECT_FALSE(v.view->selectedRange()->selected());
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 0);
    EXPECT_NEAR(v.caretIndex(), 7, 1);
    EXPECT_GE(v.delegate.taps, 1);
    // The helper leaves just 0.05 s after a tap. A full second keeps the next taps from being
    // counted on from this one.
    v.host.advance(1.0);
    v.taps(beta, 2);
    EXPECT_TRUE(v.view->selectedRange()->selected());
    EXPECT_EQ(v.selection(), "0:6-0:10");
    EXPECT_FALSE(v.view->bSelectionDragging) << "the touch's end clears the drag";
    v.host.advance(1.0);
    // The menu the selection brought up would take the next taps.
    UIMenuController::sharedMenuController()->setMenuVisible(false);
    v.taps(v.pointOf(1, 3), 3);
    // "second paragraph" has 16 characters, so 0 to 16 is the whole paragraph, wherever in it the
    // three taps fell.
    EXPECT_EQ(v.selection(), "1:0-1:16");
    // Each touch ends the step being typed.
    v.host.advance(1.0);
    UIMenuController::sharedMenuController()->setMenuVisible(false);
    // Index 16 is behind the last character, so the tap also covers placing the caret at a
    // paragraph's end.
    v.taps(v.pointOf(1, 16), 1);
    v.view->insertText(u"x");
    v.host.advance(1.0);
    v.taps(v.pointOf(0, 0), 1);
    v.view->insertText(u"y");
    // One letter went in after each tap. Had the second touch not closed the first step, the two
    // letters could share a single undo step.
    EXPECT_EQ(v.undoSteps(), 2u);
}

// The second finger comes down while the first is still held. That hides the menu and leaves no
// selection timer (an id of 0 means none), but the selection made beforehand must survive.
TEST(LightTaps, TwoFingersOnlyStopTheSelectionTimer) {
    InteractiveLightView v({u"some text"});
    v.view->becomeFirstResponder();
    v.select(0, 0, 4);
    v.view->showMenu();
    ASSERT_TRUE(UIMenuController::sharedMenuController()->isMenuVisible());
    v.host.touchDown(1, v.pointOf(0, 6));
    v.host.touchDown(2, v.pointOf(0, 2));
    EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());
    EXPECT_EQ(v.view->selectionTimer, 0u);
    EXPECT_EQ(v.selection(), "0:0-0:4");
    // Cancelling ends both touches without completing a tap, which could otherwise move the caret
    // or change the selection.
    v.host.touchCancel(1);
    v.host.touchCancel(2);
}

TEST(LightSelectionDrag, TheDraggedEndCrossesTheOtherAndKeepsFollowing) {
    InteractiveLightView v({u"one two three four"});
    // This selects "three", 8 to 13, with its end as the dragged point. Dragging to 2 passes the
    // fixed start at 8 and gives 2 to 8; dragging on to 16 passes it again and gives 8 to 16.
    v.select(0, 8, 13);
    v.view->selectedRangeStartOrEnd = v.view->selectedRange()->ipend();
    // The reference is held across the crossing so that the check below can compare identity: the
    // two points trade places in the range as objects, and the drag goes on with the same one.
    Ref<InsertionPoint> dragged = v.view->selectedRangeStartOrEnd;
    // pointOf answers in window coordinates, while the selection update works in the view's own,
    // hence the conversion back.
    const Point before = v.view->convertPointFromView(v.pointOf(0, 2), nullptr);
    v.view->updateSelectionFromUpdatedPoint(before);
    EXPECT_EQ(v.selection(), "0:2-0:8");
    EXPECT_EQ(v.view->selectedRange()->ipstart(), dragged.get()) << "the dragged end is now the start";
    v.view->updateSelectionFromUpdatedPoint(v.view->convertPointFromView(v.pointOf(0, 16), nullptr));
    EXPECT_EQ(v.selection(), "0:8-0:16");
}

TEST(LightSelectionDrag, AFingerOnTheEndHandleDragsItWithTheRectangularLoupe) {
    InteractiveLightView v({u"one two three four five"});
    v.select(0, 4, 7);
    // The end handle is touched at the foot of the line: the insertion point's y is the top of its
    // line, so the line's height is added.
    const Point endHandle =
        v.view->convertPointToView({v.view->selectedRange()->ipend()->pt().x,
                                    v.view->selectedRange()->ipend()->pt().y +
                                        v.view->heightOfLineAtInsertionPoint(v.view->selectedRange()->ipend())},
                                   nullptr);
    v.host.touchDown(1, endHandle);
    EXPECT_TRUE(v.view->bSelectionDragging);
    // Scrolling is off while the handle is dragged, so that the finger's moves change the
    // selection and do not scroll the text. It is on again once the finger lifts.
    EXPECT_FALSE(v.view->isScrollEnabled());
    v.host.advance(0.25);
    ASSERT_TRUE(v.view->loop());
    EXPECT_TRUE(v.view->loop()->superview()) << "the loupe shows 0.2 s into the drag";
    EXPECT_TRUE(v.view->loop()->selectionStyle());
    // Index 13 is just behind "three". The start stays at 4, so the selection grows from "two" to
    // "two three".
    v.host.touchMove(1, v.pointOf(0, 13));
    EXPECT_EQ(v.selection(), "0:4-0:13");
    EXPECT_EQ(v.view->loop()->touchPoint().y, v.view->selectedRange()->ipend()->pt().y)
        << "the rectangular loupe sits on the dragged end's line";
    v.host.touchUp(1, v.pointOf(0, 13));
    EXPECT_FALSE(v.view->loop()->superview());
    EXPECT_FALSE(v.view->bSelectionDragging);
    EXPECT_TRUE(v.view->isScrollEnabled());
    EXPECT_EQ(v.selection(), "0:4-0:13") << "a moved drag keeps the selection";
}

TEST(LightLongPress, HalfASecondStillBringsTheRoundLoupeWhichFollowsTheFinger) {
    InteractiveLightView v({u"hold the finger here"});
    const Point at = v.pointOf(0, 5);
    v.host.touchDown(1, at);
    // The two advances make 0.4 s and then 0.55 s, one on each side of the half second, so a press
    // recognised too early fails as well as one that comes too late.
    v.host.advance(0.4);
    EXPECT_FALSE(v.view->longPress);
    v.host.advance(0.15);
    EXPECT_TRUE(v.view->longPress);
    ASSERT_TRUE(v.view->loop());
    // The loupe refers to the view it magnifies just while it is in use: set here, and null again
    // after the finger lifts.
    EXPECT_EQ(v.view->loop()->viewref(), v.view.get());
    EXPECT_FALSE(v.view->loop()->selectionStyle());
    EXPECT_EQ(v.caretIndex(), 5);
    // With the long press under way a move carries the caret along, from 5 to 10, and selects
    // nothing.
    v.host.touchMove(1, v.pointOf(0, 10));
    EXPECT_EQ(v.caretIndex(), 10);
    v.host.touchUp(1, v.pointOf(0, 10));
    EXPECT_FALSE(v.view->longPress);
    EXPECT_FALSE(v.view->loop()->superview());
    EXPECT_EQ(v.view->loop()->viewref(), nullptr);
    v.host.advance(0.25);
    EXPECT_TRUE(UIMenuController::sharedMenuController()->isMenuVisible()) << "the menu 0.2 s after a long press";
}

TEST(LightLongPress, TheRoundLoupeShowsTheTextUnderTheFingerMagnified) {
    // Eight empty paragraphs push the text down the page, leaving room above the finger for the
    // loupe and for the rows sampled below.
    std::vector<std::u16string> texts(8, u"");
    texts.push_back(u"Magnified words under the finger of the reader");
    InteractiveLightView v(texts);
    v.view->setScaleFactor(2.0f);
    v.view->relayoutView();
    v.host.runUntilIdle();
    const Point at = v.pointOf(8, 6);
    v.host.composeAll();
    const graphics::Image* plain = v.host.image();
    ASSERT_TRUE(plain);
    // The grey values are taken before the touch, because the loupe becomes part of the composed
    // picture afterwards.
    const std::vector<double> screen = testing::GreyOfImage(*plain);
    const uint32_t width = plain->width();
    v.host.touchDown(1, at);
    v.host.advance(0.55);
    ASSERT_TRUE(v.view->loop() && v.view->loop()->superview());
    // The blinking caret is switched off before composing, so that its phase at this moment cannot
    // change the picture.
    v.view->caretOn = false;
    v.host.composeAll();
    const std::vector<double> shown = testing::GreyOfImage(*v.host.image());
    const Rect loupe = v.view->loop()->frame();
    // The loupe's origin is used below to index pixels, so a negative one would read outside the
    // picture.
    ASSERT_GE(loupe.origin.y, 0);
    ASSERT_GE(at.y - 40, 0);
    // The middle of the lens against the screen around the finger, scaled by 1.5, clear of the
    // rim; the strip of the caret the round loupe draws in is left out of
    // both.
    const int side = 60;
    // Both lists are filled row by row, 60 by 60 values, and must stay in step: the comparison
    // matches them by position.
    std::vector<double> lens, expected;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The patch starts 20 pixels inside the loupe's frame, so it covers 20 to 79 on each
            // axis, around a centre of 50.
            const int lx = int(loupe.origin.x) + 20 + x, ly = int(loupe.origin.y) + 20 + y;
            lens.push_back(shown[size_t(ly) * width + size_t(lx)]);
            // The lens pixel's middle is mapped back to the screen. For x = 0 the offset is (0 +
            // 20 - 50 + 0.5) / 1.5, about -19.7, and for x = 59 it is about 19.7, so a 60 pixel
            // patch shows some 40 pixels of screen.
            const double sx = at.x + (x + 20 - 50 + 0.5) / 1.5, sy = at.y + (y + 20 - 50 + 0.5) / 1.5;
            // Between the four screen pixels around the point, by distance.
            const double fx = sx - 0.5, fy = sy - 0.5;
            const size_t ix = size_t(std::floor(fx)), iy = size_t(std::floor(fy));
            const double tx = fx - std::floor(fx), ty = fy - std::floor(fy);
            auto px = [&](size_t cx, size_t cy) { return screen[cy * width + cx]; };
            expected.push_back((px(ix, iy) * (1 - tx) + px(ix + 1, iy) * tx) * (1 - ty) +
                               (px(ix, iy + 1) * (1 - tx) + px(ix + 1, iy + 1) * tx) * ty);
            // Columns 24 to 36 of the patch, 13 in all, are set to the same white in both lists,
            // so the caret's strip cannot count as a difference.
            if (std::abs(x + 20 - 50) <= 6) lens.back() = expected.back() = 255;
        }
    // A fresh rendering at 1.5 times is sharper than the screen's pixels enlarged: both are
    // softened alike before they are compared.
    EXPECT_GT(testing::StructuralSimilarity(testing::GaussianBlurred(lens, side, side, 1.0),
                                            testing::GaussianBlurred(expected, side, side, 1.0), side, side),
              0.95);
    v.host.touchUp(1, at);
}

TEST(LightAutoScroll, HoldingNearAnEdgeScrolls15PointsATenthOfASecond) {
    // With 120 lines the text is far taller than the view, so the 45 points scrolled below do not
    // run into the document's end.
    std::vector<std::u16string> many(120, u"a line of text to make the document long");
    InteractiveLightView v(many);
    const double frameHeight = v.view->frame().size.height;
    v.view->lastPointTouched = {100, frameHeight - 10};
    v.view->startScrollTimer();
    // Half a step's time: starting the timer must not scroll by itself. The next advance reaches
    // 0.15 s and one step of 15, the one after it 0.35 s and three steps, 45.
    v.host.advance(0.05);
    EXPECT_EQ(v.view->contentOffset().y, 0);
    v.host.advance(0.1);
    EXPECT_EQ(v.view->contentOffset().y, 15);
    v.host.advance(0.2);
    EXPECT_EQ(v.view->contentOffset().y, 45);
    EXPECT_EQ(v.view->lastPointTouched.y, frameHeight - 10 + 45) << "the finger's point scrolls with the text";
    v.view->stopScrollTimer();
    // Above the top: 15 a step, the last one what remains.
    v.view->setContentOffset({0, 20});
    // The remembered point moves with the content, so with an offset of 20 a y of 19 lies one
    // point above the visible top. The steps then go from 20 to 5, and from 5 to 0.
    v.view->lastPointTouched = {100, 19};
    v.view->startScrollTimer();
    v.host.advance(0.1);
    EXPECT_EQ(v.view->contentOffset().y, 5);
    v.host.advance(0.1);
    EXPECT_EQ(v.view->contentOffset().y, 0);
    // Three more step times pass at the top; the offset must stay at 0 and not turn negative.
    v.host.advance(0.3);
    EXPECT_EQ(v.view->contentOffset().y, 0);
    v.view->stopScrollTimer();
}

TEST(LightTimers, TheCaretBlinksWhileFirstAndStopsHiddenWhenResigning) {
    InteractiveLightView v({u"text"});
    EXPECT_TRUE(v.view->becomeFirstResponder());
    EXPECT_TRUE(v.view->keyboardVisible);
    // The starting phase is read, not assumed: the test asks just that it flips after half a
    // second and flips back after another.
    const bool first = v.view->caretOn;
    v.host.advance(0.51);
    EXPECT_NE(v.view->caretOn, first);
    v.host.advance(0.5);
    EXPECT_EQ(v.view->caretOn, first);
    v.view->resignFirstResponder();
    EXPECT_FALSE(v.view->caretOn);
    EXPECT_FALSE(v.view->caretEnabled);
    // A second is long enough for two blinks, so a timer still running would have had time to show
    // the caret again.
    v.host.advance(1.0);
    EXPECT_FALSE(v.view->caretOn);
    EXPECT_EQ(v.view->caretTimer, 0u);
}

// A view freed while its caret blinks and its timers wait takes them with it: the blink repeats,
// and was left firing on the loop for good after every closed editor.
TEST(LightTimers, AViewFreedWhileBlinkingLeavesNoTimerOnTheLoop) {
    // The parts are put together by hand because InteractiveLightView stops the caret timer in its
    // destructor, which would hide a timer that the view itself leaves behind.
    HeadlessHost host({768, 1024});
    Ref<Document> document = make<Document>();
    Ref<Paragraph> paragraph = make<Paragraph>();
    paragraph->AddObject(
        textBlock(u"text", make<StyleChange>(false, false, false, 0, 10.0f, kLightOpaqueBlack, kLightNoColor)));
    document->addDocumentObject(paragraph);
    host.runUntilIdle();
    // The loop has to be empty before the view exists; otherwise pending work at the end could not
    // be put down to the view.
    ASSERT_FALSE(RunLoop::mainRunLoop().hasPendingWork());
    {
        Ref<DocumentView> view = make<DocumentView>(RectMake(0, 0, 768, 1024));
        host.window()->addSubview(view);
        view->setDocument(document);
        view->startCaretTimer();
        view->startKeyboardTimer();
        host.advance(0.2);
        ASSERT_NE(view->caretTimer, 0u);
        // The window holds a reference as well. Taking the view out first lets the end of this
        // scope drop the last one held here, so the view is freed with its timers started.
        view->removeFromSuperview();
    }
    host.runUntilIdle();
    EXPECT_FALSE(RunLoop::mainRunLoop().hasPendingWork());
}

// Valid here means started and not yet stopped, which is different from still waiting to fire: the
// flag stays true after the keyboard has come up and falls with stopKeyboardTimer.
TEST(LightTimers, TheKeyboardTimerStaysValidAfterFiringUntilStopped) {
    InteractiveLightView v({u"text"});
    v.view->startKeyboardTimer();
    EXPECT_TRUE(v.view->keyboardTimerValid());
    EXPECT_FALSE(v.view->isFirstResponder());
    v.host.advance(0.55);
    EXPECT_TRUE(v.view->isFirstResponder()) << "the keyboard came up";
    EXPECT_TRUE(v.view->keyboardTimerValid());
    v.view->stopKeyboardTimer();
    EXPECT_FALSE(v.view->keyboardTimerValid());
}

TEST(LightEditMenu, WhatTheMenuOffers) {
    InteractiveLightView v({u"text here"});
    struct Case {
        const char* state;
        bool selection, misspelling;
        const char* offered;
    } cases[] = {
        {"caret", false, false, "select: selectAll: paste:"},
        {"selection", true, false, "copy: cut: paste:"},
        {"misspelling menu", false, true, "spellCorrectionChosen0: spellCorrectionChosen6: noReplacementsFound:"},
    };
    // The offers are gathered in this order, so the expected strings must list them the same way.
    // "delete:" appears in no row and must therefore be refused in each of the three states.
    const char* actions[] = {"select:",
                             "selectAll:",
                             "copy:",
                             "cut:",
                             "paste:",
                             "delete:",
                             "spellCorrectionChosen0:",
                             "spellCorrectionChosen6:",
                             "noReplacementsFound:"};
    for (const Case& c : cases) {
        // One view serves all the cases, so both flags are set each time, including the false
        // ones; otherwise a state would leak into the next row.
        v.view->selectedRange()->setSelected(c.selection);
        v.view->spellErrorSelectionRange->setSelected(c.misspelling);
        std::string offered;
        for (const char* action : actions)
            if (v.view->canPerformAction(action, nullptr)) offered += std::string(offered.empty() ? "" : " ") + action;
        EXPECT_EQ(offered, c.offered) << c.state;
    }
}

TEST(LightEditMenu, NearTheTopOnATabletTheMenuOpensBelowTheCaret) {
    InteractiveLightView v({u"first line"});
    v.caretAt(0, 2);
    v.view->showMenuAtInsertionPoint();
    UIMenuController* menu = UIMenuController::sharedMenuController();
    // The direction checked next belongs to the tablet layout, so the test stops here if the
    // headless device does not count as one.
    ASSERT_TRUE(DocumentView::IsIPad());
    EXPECT_EQ(menu->arrowDirection(), UIMenuController::ArrowDirection::Up);
    std::vector<std::u16string> many(60, u"line");
    // The menu is shared, so the pointer taken above also shows what this second view asks for.
    // Paragraph 30 lies far enough down for the default direction.
    InteractiveLightView lower(many);
    lower.caretAt(30, 2);
    lower.view->showMenuAtInsertionPoint();
    EXPECT_EQ(menu->arrowDirection(), UIMenuController::ArrowDirection::Default);
}

// A dictionary of a few words (every other word misspelt) while the test runs.
class LightSpellingMenu : public ::testing::Test {
protected:
    void SetUp() override {
        text::SetCurrentLocale("en_US");
        // The affix file names the encoding and, after TRY, the letters to try when forming
        // guesses. In the word list the first line is the number of words, 4, and not a word.
        dictionaries.write("en_US.aff", "SET UTF-8\nTRY esiarntolcdugmphbyfvkw\n");
        dictionaries.write("en_US.dic", "4\nthe\ncat\nsat\nmat\n");
        UITextChecker::setDictionaryFolders({dictionaries.native("")});
    }
    // The dictionary folders and the locale are global settings. Left in place, they would reach
    // the tests that run later in the same process.
    void TearDown() override {
        UITextChecker::setDictionaryFolders({});
        text::SetCurrentLocale(nullptr);
    }
    // As a member of the fixture the folder outlives TearDown, so its path stays valid until the
    // checker has been told to drop it.
    testing::TemporaryFolder dictionaries;
};

TEST_F(LightSpellingMenu, AGuessChosenFromTheMenuReplacesTheWordAndTwoUndosBringItBack) {
    InteractiveLightView v({u"the cta sat"});
    v.view->spellCheckEnabled = true;
    v.document->spellCheck();
    // Index 5 is inside "cta", which covers 4 to 6. The handler works from the caret and the marks
    // of the spelling check, so both are set up before it is called.
    v.caretAt(0, 5);
    v.view->handlePossibleSpellErrorTouched();
    ASSERT_TRUE(v.view->spellErrorSelectionRange->selected());
    v.host.advance(0.25);
    UIMenuController* menu = UIMenuController::sharedMenuController();
    ASSERT_FALSE(menu->menuItems().empty());
    EXPECT_LE(menu->menuItems().size(), size_t(DocumentView::kSpellCorrectionItems));
    EXPECT_FALSE(v.view->canPerformAction("copy:", nullptr));
    // The position is kept counting from one, so that 0 can mean that no item is titled "cat". The
    // index is brought back by subtracting one when the action is sent.
    size_t chosen = 0;
    for (size_t k = 0; k < menu->menuItems().size(); ++k)
        if (std::u16string(menu->menuItems()[k]->title()->view()) == u"cat") chosen = k + 1;
    ASSERT_GT(chosen, 0u) << "the guesses hold cat";
    EXPECT_TRUE(v.view->performAction(menu->menuItems()[chosen - 1]->action(), menu));
    EXPECT_EQ(v.text(), u"the cat sat");
    EXPECT_FALSE(v.view->spellErrorSelectionRange->selected());
    // The replacement is undone in two steps. The first takes "cat" out and leaves the two spaces
    // around the gap, "the  sat"; the second puts "cta" back.
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"the  sat");
    v.view->performUndo();
    EXPECT_EQ(v.text(), u"the cta sat");
    // A second tap on the same misspelling closes its menu.
    v.document->spellCheck();
    v.caretAt(0, 5);
    v.view->handlePossibleSpellErrorTouched();
    // The same call with the caret unmoved acts as a toggle: the first opens the menu and selects
    // the misspelling, the second clears that selection.
    v.view->handlePossibleSpellErrorTouched();
    EXPECT_FALSE(v.view->spellErrorSelectionRange->selected());
}

TEST_F(LightSpellingMenu, WithoutGuessesTheOneItemOnlyClosesTheMenu) {
    InteractiveLightView v({u"the qqqqqqqqqqzx"});
    v.view->spellCheckEnabled = true;
    v.document->spellCheck();
    v.caretAt(0, 7);
    v.view->handlePossibleSpellErrorTouched();
    ASSERT_TRUE(v.view->spellErrorSelectionRange->selected());
    UIMenuController* menu = UIMenuController::sharedMenuController();
    // With no guess to offer the menu is not left empty: it holds one item whose action clears the
    // misspelling's selection and leaves the text alone.
    ASSERT_EQ(menu->menuItems().size(), 1u);
    EXPECT_EQ(menu->menuItems()[0]->action(), "noReplacementsFound:");
    v.view->performAction("noReplacementsFound:", menu);
    EXPECT_FALSE(v.view->spellErrorSelectionRange->selected());
    EXPECT_EQ(v.text(), u"the qqqqqqqqqqzx");
}

TEST(LightCaretMovement, ArrowKeysMoveByLineAndTheLastLineStays) {
    InteractiveLightView v({u"first", u"second", u"third"});
    v.view->becomeFirstResponder();
    v.caretAt(0, 2);
    // Up and Down aim at the remembered x. caretAt places the caret without a touch and does not
    // set that x, so it is set by hand.
    v.view->lastPointTouched.x = v.view->insertionPoint()->pt().x;
    v.host.key("Down");
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 1);
    v.host.key("Down");
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 2);
    v.host.key("Down");
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 2) << "no line below the last";
    v.host.key("Up");
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 1);
    // The column depends on the glyph widths of the lines crossed, so it is read here. It must be
    // above 0, because one Right and two Lefts end one character before it and must stay in the
    // paragraph.
    const int32_t column = v.caretIndex();
    ASSERT_GT(column, 0);
    v.host.key("Right");
    EXPECT_EQ(v.caretIndex(), column + 1);
    v.host.key("Left");
    v.host.key("Left");
    EXPECT_EQ(v.caretIndex(), column - 1);
}

// Up and down keep the x the caret was put at: a tap, a move along the line or typing sets it, and
// a line too short to reach it does not.
TEST(LightCaretMovement, UpAndDownKeepTheRememberedX) {
    InteractiveLightView v({u"one long line of words", u"short", u"one long line of words"});
    v.view->becomeFirstResponder();
    // The tap sets the remembered x at index 12. "short" has just 5 characters, so the caret
    // cannot reach that x there, yet the next Down has to come back to 12.
    v.taps(v.pointOf(0, 12), 1);
    v.host.advance(1);
    ASSERT_EQ(v.caretIndex(), 12);
    v.host.key("Down");
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 1);
    v.host.key("Down");
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 2);
    EXPECT_EQ(v.caretIndex(), 12) << "past the short line, back under the tap";
    // Two moves along the line take the caret from 12 to 14 and renew the remembered x, so two
    // Ups, again across the short line, must end at 14 and not at 12.
    v.host.key("Right");
    v.host.key("Right");
    v.host.key("Up");
    v.host.key("Up");
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 0);
    EXPECT_EQ(v.caretIndex(), 14) << "the x the arrows along the line left";
    // Typing two characters at 14 leaves the caret at 16, and the trip down and up must return
    // there.
    ASSERT_TRUE(v.host.insertText(u"XX"));
    v.host.key("Down");
    v.host.key("Up");
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 0);
    EXPECT_EQ(v.caretIndex(), 16) << "the x the typing left";
}

// The forward Delete key: the character after the caret, at a paragraph's end its mark (the next
// paragraph joins it), a selection; nothing at the document's end; each deletion undone apart.
TEST(LightCaretMovement, ForwardDeleteTakesWhatFollowsTheCaretAndUndoGivesItBack) {
    InteractiveLightView v({u"first", u"second", u"third"});
    v.view->becomeFirstResponder();
    const std::u16string original = v.text();
    struct Step {
        const char* what;
        std::function<void()> place;
        std::u16string after;
    };
    // The steps build on one another, each starting from the text the one before left. In
    // "frstsecond" the selection 2 to 6 is "stse", which leaves "frcond"; by then "third" is
    // paragraph 1, with its end at 5.
    const Step steps[] = {
        {"after the caret", [&] { v.caretAt(0, 1); }, u"frst\nsecond\nthird"},
        {"a paragraph's mark", [&] { v.caretAt(0, 4); }, u"frstsecond\nthird"},
        {"a selection", [&] { v.select(0, 2, 6); }, u"frcond\nthird"},
        {"the document's end", [&] { v.caretAt(1, 5); }, u"frcond\nthird"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.place();
        // The key counts as handled even at the document's end, where nothing is deleted.
        EXPECT_TRUE(v.host.key("Delete"));
        EXPECT_EQ(String::create(v.text())->toUTF8(), String::create(step.after)->toUTF8());
    }
    EXPECT_EQ(v.caretIndex(), 5) << "the caret stays where it was";
    // Four presses need just three undos: the one at the document's end changed nothing and must
    // not leave an empty step. The undos bring back the selection's text, then the paragraph's
    // mark, then the single character.
    v.view->performUndo();
    EXPECT_EQ(String::create(v.text())->toUTF8(), "frstsecond\nthird");
    v.view->performUndo();
    EXPECT_EQ(String::create(v.text())->toUTF8(), "frst\nsecond\nthird");
    v.view->performUndo();
    EXPECT_EQ(String::create(v.text())->toUTF8(), String::create(original)->toUTF8());
}

}  // namespace
}  // namespace tsr
