// Spelling correction in the document view on the headless host, over a dictionary of a few words
// the test writes: a tap selects a misspelling and offers at most seven guesses in the checker's
// order, the menu shows only if the word is still selected 0.2 s later, a guess replaces the word,
// a guess chosen after the text changed replaces nothing, a second tap selects the word as text,
// and the page view draws the selected misspelling filled and the others dashed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/TextServices.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/services/TextChecker.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;

// The view's own edit menu filter asks the spelling part first.
using SpellingMenuView = CoreTextScrollView;

// "the" "cat" "sat" "mat" and the words guesses for "ab" are made of: more than seven of them.
class CoreTextScrollViewSpelling : public ::testing::Test {
protected:
    // The locale and the checker's folders are set before any view exists, because a
    // `SpellingView` lays out and checks its text in its constructor's run.
    void SetUp() override {
        text::SetCurrentLocale("en_US");
        // TRY names the letters the checker may put into a word when it looks for guesses, so "ab"
        // reaches "abc" to "abl" by one added letter.
        dictionaries.write("en_US.aff", "SET UTF-8\nTRY abcdefghijklmnopqrstuvwxyz\n");
        // The first line counts the words below it: 4 plain ones and the 10 from "abc" to "abl"
        // make 14. A word added here changes that count, and fewer than eight words near "ab"
        // would leave the limit of seven untested.
        dictionaries.write("en_US.dic", "14\nthe\ncat\nsat\nmat\nabc\nabd\nabe\nabf\nabg\nabh\nabi\nabj\nabk\nabl\n");
        UITextChecker::setDictionaryFolders({dictionaries.native("")});
    }
    // The menu controller, the dictionary folders and the locale are shared by all tests in the
    // process. Items left here would be found by the next test, and one of them expects an empty
    // menu.
    void TearDown() override {
        UIMenuController::sharedMenuController()->setMenuVisible(false);
        UIMenuController::sharedMenuController()->setMenuItems({});
        UITextChecker::setDictionaryFolders({});
        text::SetCurrentLocale(nullptr);
    }
    // A member of the fixture, so it is destroyed only after TearDown has taken its path from the
    // checker.
    testing::TemporaryFolder dictionaries;
};

// A short document in a view that sits in a headless window, with spell checking on. Tests call
// the view's spelling methods directly and move the host's clock by hand.
struct SpellingView {
    LayoutDocument d;
    HeadlessHost host;
    Ref<SpellingMenuView> view;
    testing::RecordingDocViewOwner owner;
    explicit SpellingView(const char16_t* text) {
        d.addParagraph(d.addSection(), text);
        d.content()->ClearCache();
        const Size window = HeadlessHost::kTabletSize;
        view = make<SpellingMenuView>(Rect{{0, 0}, window});
        owner.view = view.get();
        view->setViewDelegate(&owner);
        host.window()->addSubview(view);
        view->SetDocument(d.document.get());
        view->documentInfo()->SetSpellCheckEnabled(true);
        // Paper 8.5 inches wide fills the window's width: a window 850 wide would give 100 pixels
        // to the inch.
        view->setPixelsPerLogicalUnit(window.width / 8.5f);
        view->loadPage(0);
        view->CalculatePageCount();
        view->becomeFirstResponder();
    }
    // Members are destroyed in reverse order, so `owner` goes before `view`; the delegate is
    // cleared first so that the view never points at a dead owner.
    ~SpellingView() { view->setViewDelegate(nullptr); }
    // Looked up at each call, so that a test need not hold a page pointer across an edit. The
    // texts are short enough for page 0.
    CoreTextPageInfo* page() { return view->documentInfo()->GetPageInfo(0); }
    // A single tap that moved the caret to the offset.
    bool tap(uint32_t offset, bool hadSelection = false) {
        // An empty range is a caret. The answer is true only when the tap newly selects a
        // misspelling; a tap off the word, a second tap on it or one over a selection gives false.
        Ref<DocumentRange> r = d.document->newRange(offset, offset);
        view->documentInfo()->SetSelectionRange(r.get());
        return view->SpellErrorTouchHandled(page(), hadSelection);
    }
    // Leaves out the document's last glyph, which is not part of the text given. Writing `i + 1 <`
    // instead of subtracting 1 from the unsigned length keeps a length of 0 from wrapping round.
    std::u16string text() const {
        std::u16string out;
        for (uint32_t i = 0; i + 1 < d.document->GetGlyphLength(); ++i)
            out.push_back(d.document->GetCharacterAtOffset(i));
        return out;
    }
    std::vector<std::u16string> menuTitles() const {
        std::vector<std::u16string> out;
        for (const Ref<UIMenuItem>& item : UIMenuController::sharedMenuController()->menuItems())
            out.push_back(std::u16string(item->title()->view()));
        return out;
    }
};

// In "the ab sat" the misspelling covers offsets 4 up to, but not including, 6: a caret at 4 hits
// it and one at 6 misses.
TEST_F(CoreTextScrollViewSpelling, AFirstTapOffersTheCheckersFirstSevenGuessesAfterAFifthOfASecond) {
    SpellingView v(u"the ab sat");
    ASSERT_EQ(v.page()->GetSpellingErrors().size(), 1u);
    EXPECT_FALSE(v.tap(6)) << "the caret at the word's end is not on it";
    ASSERT_TRUE(v.tap(4));
    ASSERT_TRUE(v.view->spellErrorSelectionRange());
    EXPECT_EQ(v.page()->GetSelectedSpellError(), v.page()->GetSpellingErrors()[0].get());
    UIMenuController* menu = UIMenuController::sharedMenuController();
    // The expected titles come from the checker itself, so the test fixes the order and the cut at
    // seven without spelling out the guesses.
    const std::vector<std::u16string> guesses = UITextChecker().guessesForWordRange({0, 2}, u"ab", "en");
    ASSERT_GT(guesses.size(), 7u);
    EXPECT_EQ(v.menuTitles(), std::vector<std::u16string>(guesses.begin(), guesses.begin() + 7));
    // Actions are numbered from 0, so the seventh item ends in 6.
    EXPECT_EQ(menu->menuItems()[6]->action(), "spellCorrectionChosen6:");
    EXPECT_FALSE(menu->isMenuVisible());
    // The host's clock passes the 0.2 s delay without a real wait.
    v.host.advance(0.25);
    EXPECT_TRUE(menu->isMenuVisible());
    EXPECT_EQ(menu->shownActions().size(), 7u);
}

TEST_F(CoreTextScrollViewSpelling, TheMenuStaysHiddenWhenTheWordIsDeselectedBeforeItsDelay) {
    SpellingView v(u"the ab sat");
    ASSERT_TRUE(v.tap(5));
    // Called here just to deselect the word while the menu's delay is still running; the clock
    // then passes the moment at which it would have shown.
    v.view->noReplacementsFound(nullptr);
    v.host.advance(0.25);
    EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());
    EXPECT_EQ(v.page()->GetSelectedSpellError(), nullptr);
}

TEST_F(CoreTextScrollViewSpelling, AChosenGuessReplacesTheWholeWordAsTypingDoes) {
    SpellingView v(u"the cta sat");
    ASSERT_TRUE(v.tap(4));
    v.host.advance(0.25);
    const std::vector<std::u16string> titles = v.menuTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], u"cat");
    // Drops what was heard during set-up and the tap, so that the last check sees the correction
    // alone: one "contentAdded", with no separate removal.
    v.owner.heard.clear();
    EXPECT_TRUE(v.view->performSpellingMenuAction("spellCorrectionChosen0:", UIMenuController::sharedMenuController()));
    EXPECT_EQ(v.text(), u"the cat sat");
    EXPECT_TRUE(v.view->documentInfo()->GetSelectionRange()->IsEmpty());
    EXPECT_EQ(v.view->spellErrorSelectionRange(), nullptr);
    EXPECT_EQ(v.owner.content(), std::vector<std::string>{"contentAdded"});
}

TEST_F(CoreTextScrollViewSpelling, AGuessChosenAfterTheTextChangedReplacesNothing) {
    SpellingView v(u"the cta sat");
    ASSERT_TRUE(v.tap(4));
    // An edit under the open menu: the range now holds "cxta"'s first three letters.
    Ref<DocumentRange> at = v.d.document->newRange(5, 5);
    v.view->documentInfo()->SetSelectionRange(at.get());
    v.view->insertText(u"x");
    // The range kept from the tap, 4 to 7, now reads "cxt" and no longer "cta". Putting "cat"
    // there would give "the cata sat".
    v.view->spellCorrectionChosen0(UIMenuController::sharedMenuController());
    EXPECT_EQ(v.text(), u"the cxta sat");
    EXPECT_EQ(v.view->spellErrorSelectionRange(), nullptr);
    EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());
}

TEST_F(CoreTextScrollViewSpelling, WithoutGuessesOnlyTheNoReplacementsItemIsOffered) {
    SpellingView v(u"the qqqqqqqq sat");
    ASSERT_TRUE(v.tap(6));
    const auto& items = UIMenuController::sharedMenuController()->menuItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->action(), "noReplacementsFound:");
    // Starts as true so that the false below must have been written by the call. The returned
    // value says whether the spelling part decides about the action at all; once the word is
    // deselected it is false and the view's usual rules apply.
    bool allowed = true;
    EXPECT_TRUE(v.view->spellingMenuAllowsAction("copy:", &allowed));
    EXPECT_FALSE(allowed);
    EXPECT_TRUE(v.view->performSpellingMenuAction("noReplacementsFound:", nullptr));
    EXPECT_EQ(v.text(), u"the qqqqqqqq sat");
    EXPECT_EQ(v.page()->GetSelectedSpellError(), nullptr);
    // Dismissing the item drops the selection only: the word still counts as misspelled.
    EXPECT_EQ(v.page()->GetSpellingErrors().size(), 1u);
    EXPECT_FALSE(v.view->spellingMenuAllowsAction("copy:", &allowed));
}

TEST_F(CoreTextScrollViewSpelling, ASecondTapSelectsTheWordAsTextAndATapOverASelectionOffersNothing) {
    SpellingView v(u"the cta sat");
    ASSERT_TRUE(v.tap(4));
    // The second tap answers false although it acted: it turns the misspelling's selection into a
    // text selection of 4 to 7 and empties the menu.
    EXPECT_FALSE(v.tap(5));
    DocumentRange* selection = v.view->documentInfo()->GetSelectionRange();
    EXPECT_EQ(selection->GetStart()->GetGlyphOffset(), 4u);
    EXPECT_EQ(selection->GetEnd()->GetGlyphOffset(), 7u);
    EXPECT_EQ(v.view->spellErrorSelectionRange(), nullptr);
    EXPECT_TRUE(UIMenuController::sharedMenuController()->menuItems().empty());
    // The misspelling selected, then tapped while text was selected: deselected, nothing offered.
    ASSERT_TRUE(v.tap(4));
    EXPECT_FALSE(v.tap(4, true));
    EXPECT_EQ(v.view->spellErrorSelectionRange(), nullptr);
}

TEST_F(CoreTextScrollViewSpelling, TheSelectedMisspellingIsFilledAndTheOthersDashedAtTheZoomsWidth) {
    SpellingView v(u"cta the tac");
    ASSERT_EQ(v.page()->GetSpellingErrors().size(), 2u);
    // "tac" covers 8 to 11, so the caret at 9 selects the second misspelling and leaves "cta" to
    // be dashed.
    ASSERT_TRUE(v.tap(9));
    for (float scale : {1.0f, 2.0f}) {
        v.view->SetScaleFactor(scale);
        Ref<CoreTextPageView> page = make<CoreTextPageView>(v.view.get());
        page->setPageInfo(v.page());
        Ref<graphics::Context> context = graphics::CreateRecordingContext(1000);
        // Drawn by itself, so the recording holds the spelling marks and none of the page's text.
        page->drawSpellErrors(context.get());
        std::vector<graphics::RecordedOperation> fills, strokes;
        for (const graphics::RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
            if (op.kind == graphics::RecordedOperation::Kind::Fill) fills.push_back(op);
            if (op.kind == graphics::RecordedOperation::Kind::Stroke) strokes.push_back(op);
        }
        ASSERT_EQ(fills.size(), 1u) << scale;
        ASSERT_EQ(strokes.size(), 1u) << scale;
        EXPECT_EQ(fills[0].color, graphics::Color::rgb(0.8, 0.1, 0.4, 0.3));
        EXPECT_EQ(strokes[0].color, graphics::Color::rgb(0.8, 0, 0, 1));
        // The line thickens with the zoom, 1.2 at scale 1 and 2.4 at scale 2, while the dash
        // lengths stay at 4.
        EXPECT_FLOAT_EQ(float(strokes[0].line.width), 1.2f * scale);
        EXPECT_EQ(strokes[0].line.dashes, (std::vector<double>{4, 4}));
        // The dash lies under the first word, the fill over the last.
        const Rect dashed = strokes[0].path.boundingBox(), filled = fills[0].path.boundingBox();
        // Only horizontal positions are compared, so the height given to the recording context
        // does not matter.
        EXPECT_LT(dashed.origin.x + dashed.size.width, filled.origin.x);
        EXPECT_GT(filled.size.width, 0);
    }
}

}  // namespace
}  // namespace tsr
