// Typing, return, backspace and list numbers in a container of paragraphs and tables. Range
// deletion and caret steps over longer edits are checked against the string model of the edit
// scripts (EditScriptsTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/foundation/InputLanguage.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"

namespace tsr {
namespace {

using lighttest::addParagraph;
using lighttest::addTable;
using lighttest::PinnedFontView;

// Edits a live document through its containers and checks the texts, the caret and the layout that
// come out. The fixtures build a document with a registered view of fixed metrics, fill it with
// paragraphs, and hand out carets by character index. Typing goes to the parent of the caret's
// paragraph, so the same helper drives the body and a table cell. Adding a paragraph does not
// break it into lines; a test that depends on lines lays the document out first. A return or a
// join can put the caret in another paragraph, so longer edits read the paragraph from the caret
// again.
struct BodyFixture {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view = make<PinnedFontView>(1.0f);

    explicit BodyFixture(int32_t width = 400) {
        document->registerView(view.get());
        document->setWidth(width);
    }
    // The paragraph comes back as a plain pointer and the local reference ends here, so it is good
    // only while the document holds the paragraph. The text goes into block 0, which a paragraph
    // from NewParagraph already has.
    Paragraph* add(std::u16string_view text) {
        Ref<Paragraph> paragraph = document->NewParagraph();
        cast<TextBlock>(paragraph->blockAtIndex(0))->setText(String::create(text).get());
        paragraph->setWidth(document->width());
        return paragraph.get();
    }
    // Null when the object at the index is not a paragraph, such as a table. texts() relies on
    // this to pass over tables, so its indexes match the document's only where no table comes
    // before.
    Paragraph* at(int32_t index) const { return cast<Paragraph>(document->GetObjectAtIndex(index)); }
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> out;
        for (int32_t k = 0; k < int32_t(document->objects()->count()); ++k)
            if (const Paragraph* paragraph = at(k)) out.emplace_back(paragraph->textFromDocumentObject()->view());
        return out;
    }
    static Ref<InsertionPoint> caretIn(Paragraph* paragraph, int32_t index) {
        Ref<InsertionPoint> p = make<InsertionPoint>();
        paragraph->updateInsertionPointFromCharIndex(p.get(), index);
        return p;
    }
    // The answer is writeCharacter's own: true when the edit changed the lines, not when text went
    // in. "!" typed after "Hello" changes the text and still answers false.
    static bool type(Paragraph* paragraph, InsertionPoint* p, std::u16string_view text) {
        return cast<DocumentObjectContainer>(paragraph->parent())->writeCharacter(String::create(text).get(), p);
    }
};

// Each paragraph holds a single run, so the caret's block index can be checked as a plain
// character count: index 3 plus two typed characters gives 5, and index 9 plus the ten of " cccc
// dddd" gives 19.
TEST(LightContainerTyping, TextGoesInAtTheCaretWhichMovesPastIt) {
    struct Case {
        const char* name;
        int32_t width;
        std::u16string text;
        int32_t index;
        std::u16string typed, result;
        uint32_t caret;
        bool linesChanged;
    };
    const Case cases[] = {
        {"two characters at index 3", 400, u"Hello world", 3, u"ab", u"Helablo world", 5, false},
        {"at the end", 400, u"Hello", 5, u"!", u"Hello!", 6, false},
        {"into an empty paragraph", 400, u"", 0, u"x", u"x", 1, false},
        {"enough to wrap the line", 80, u"aaaa bbbb", 9, u" cccc dddd", u"aaaa bbbb cccc dddd", 19, true},
    };
    for (const Case& c : cases) {
        BodyFixture f(c.width);
        Paragraph* paragraph = f.add(c.text);
        f.document->recalculateLines();
        // The date is set back to the reference date, so an edit that stamps the document shows as
        // an interval above 0 without the test knowing the current time.
        f.document->setLastModifiedDate(Date::withTimeIntervalSinceReferenceDate(0).get());
        Ref<InsertionPoint> p = BodyFixture::caretIn(paragraph, c.index);
        EXPECT_EQ(BodyFixture::type(paragraph, p.get(), c.typed), c.linesChanged) << c.name;
        EXPECT_EQ(paragraph->textFromDocumentObject()->view(), c.result) << c.name;
        EXPECT_EQ(p->uiBlockIndex(), c.caret) << c.name;
        EXPECT_GT(f.document->lastModifiedDate()->timeIntervalSinceReferenceDate(), 0.0) << c.name;
    }
    // Nothing typed: no change, not even to the date.
    BodyFixture f;
    Paragraph* paragraph = f.add(u"abc");
    f.document->setLastModifiedDate(Date::withTimeIntervalSinceReferenceDate(0).get());
    Ref<InsertionPoint> p = BodyFixture::caretIn(paragraph, 1);
    EXPECT_FALSE(BodyFixture::type(paragraph, p.get(), u""));
    EXPECT_EQ(paragraph->textFromDocumentObject()->view(), u"abc");
    EXPECT_EQ(f.document->lastModifiedDate()->timeIntervalSinceReferenceDate(), 0.0);
}

// The line feed at index 3 cuts "abcdef" into "abc" and "def", and "xyz" after it appears in
// neither half. The new paragraph goes directly after the old one, ahead of "next", and the caret
// stands at its start.
TEST(LightContainerTyping, ALineFeedBreaksTheParagraphAndDropsTheRestOfTheString) {
    BodyFixture f;
    Paragraph* paragraph = f.add(u"abcdef");
    f.add(u"next");
    f.document->recalculateLines();
    Ref<InsertionPoint> p = BodyFixture::caretIn(paragraph, 3);
    EXPECT_TRUE(BodyFixture::type(paragraph, p.get(), u"\nxyz"));
    EXPECT_EQ(f.texts(), (std::vector<std::u16string>{u"abc", u"def", u"next"}));
    EXPECT_EQ(p->paragraph(), f.at(1));
    EXPECT_EQ(p->uiBlockIndex(), 0u);
    // Both halves are broken into lines at once.
    EXPECT_EQ(f.at(0)->lines()->count(), 1u);
    EXPECT_EQ(f.at(1)->lines()->count(), 1u);
    // The paragraph passed here was never added to the document, so there is nothing to split and
    // the answer is null.
    EXPECT_EQ(f.document->splitParagraph(make<Paragraph>().get(), p.get()), nullptr);
}

// Alignment 2 is expected for the language alone or with a region after a hyphen. "heb" begins
// with the same two letters as "he" yet gives 0, so comparing only the first two letters would
// fail here. The paragraph the return was typed in keeps alignment 0 in each case.
TEST(LightContainerTyping, ReturnUnderARightToLeftKeyboardRightAlignsTheNewParagraph) {
    struct Case {
        const char16_t* language;
        int32_t alignment;
    };
    const Case cases[] = {{u"he", 2}, {u"he-IL", 2}, {u"ar", 2},  {u"ar-EG", 2},
                          {u"en", 0}, {u"fr-FR", 0}, {u"heb", 0}, {u"", 0}};
    for (const Case& c : cases) {
        SetCurrentInputModeLanguage(String::create(std::u16string(c.language)).get());
        BodyFixture f;
        Paragraph* paragraph = f.add(u"text");
        Ref<InsertionPoint> p = BodyFixture::caretIn(paragraph, 4);
        BodyFixture::type(paragraph, p.get(), u"\n");
        EXPECT_EQ(f.at(1)->alignment(), c.alignment) << "case " << (&c - cases);
        EXPECT_EQ(f.at(0)->alignment(), 0);
    }
    // The input language is not part of the fixture and outlives it, so it is put back before the
    // test ends; otherwise the last case's language would carry over into later tests. Null brings
    // back "en".
    SetCurrentInputModeLanguage(nullptr);
    EXPECT_EQ(CurrentInputModeLanguage()->view(), u"en");
}

// Three things must hold together for the new paragraph to go before the table: the caret is at
// index 0, it is in the top-left cell, and the table is the container's first object. Each of the
// other cases breaks one of them, and the return then splits the paragraph inside the cell.
TEST(LightContainerTyping, ReturnAtTheStartOfATableThatOpensItsContainerPutsAParagraphBeforeIt) {
    struct Case {
        const char* name;
        bool paragraphBefore;
        int32_t row, cell, index;
        bool newParagraphBeforeTable;
    };
    const Case cases[] = {
        {"start of the top-left cell", false, 0, 0, 0, true},
        {"inside the top-left cell", false, 0, 0, 1, false},
        {"start of another cell", false, 0, 1, 0, false},
        {"start of the top-left cell after a paragraph", true, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        BodyFixture f(450);
        if (c.paragraphBefore) f.add(u"intro");
        Ref<Table> table = addTable(f.document.get(), {{{u"ab"}, {u"cd"}}});
        f.document->setWidth(450);
        f.document->recalculateLines();
        TableCell* cell = cast<TableRow>(table->GetObjectAtIndex(c.row))->cellAtIndex(c.cell);
        auto* paragraph = cast<Paragraph>(cell->firstDocumentObject());
        Ref<InsertionPoint> p = BodyFixture::caretIn(paragraph, c.index);
        EXPECT_TRUE(BodyFixture::type(paragraph, p.get(), u"\n")) << c.name;
        // The table's index before the return: 1 after the "intro" paragraph, otherwise 0. Only
        // the first case moves it, from 0 to 1.
        const int32_t before = c.paragraphBefore ? 1 : 0;
        if (c.newParagraphBeforeTable) {
            EXPECT_EQ(f.document->indexOfObject(table.get()), before + 1) << c.name;
            EXPECT_EQ(p->paragraph(), f.document->firstDocumentObject()) << c.name;
            // The cell keeps its single paragraph: the return is typed through the cell but its
            // effect lands in the document around the table.
            EXPECT_EQ(cell->objects()->count(), 1u) << c.name;
            EXPECT_GT(f.at(0)->lines()->count(), 0u) << c.name;
        } else {
            EXPECT_EQ(f.document->indexOfObject(table.get()), before) << c.name;
            EXPECT_EQ(cell->objects()->count(), 2u) << c.name;
            EXPECT_EQ(p->paragraph(), cell->lastDocumentObject()) << c.name;
        }
    }
}

// A list: numbered items at level 0 with one deeper item between them, then an unnumbered
// paragraph and a numbered item after it.
struct ListFixture : BodyFixture {
    // The numbers are set by hand and not worked out by the document, so a test can tell a number
    // that was recomputed from one left alone. The last item's 9 does not follow from the items
    // before it, which makes it a marker for how far renumbering reached.
    ListFixture() {
        const struct {
            const char16_t* text;
            int32_t level, number;
        } items[] = {{u"one", 0, 1},  {u"two", 0, 2},  {u"three", 0, 3}, {u"deep", 1, 1},
                     {u"four", 0, 4}, {u"five", 0, 5}, {u"plain", 0, 0}, {u"nine", 0, 9}};
        for (const auto& item : items) {
            Paragraph* paragraph = add(item.text);
            if (item.number > 0) paragraph->setBulletedNumber(true, item.number);
            paragraph->SetLevel(item.level);
        }
        document->recalculateLines();
    }
    // Unnumbered paragraphs read as 0. There is no null check, so this is for documents that hold
    // only paragraphs.
    std::vector<int32_t> numbers() const {
        std::vector<int32_t> out;
        for (int32_t k = 0; k < int32_t(document->objects()->count()); ++k) out.push_back(at(k)->GetBulletNumber());
        return out;
    }
};

// The return cuts "three" into "th" and "ree". "ree" takes 4, the deeper item keeps its 1, and the
// two items after it go from 4 and 5 to 5 and 6. The unnumbered paragraph ends the run, so the
// last item keeps 9.
TEST(LightContainerLists, ReturnInANumberedItemNumbersTheNewItemAndTheSameLevelItemsAfterIt) {
    ListFixture f;
    Ref<InsertionPoint> p = BodyFixture::caretIn(f.at(2), 2);
    BodyFixture::type(f.at(2), p.get(), u"\n");
    EXPECT_EQ(f.texts()[3], u"ree");
    EXPECT_TRUE(f.at(3)->isBulleted());
    EXPECT_EQ(f.numbers(), (std::vector<int32_t>{1, 2, 3, 4, 1, 5, 6, 0, 9}));

    // Numbering from an unnumbered paragraph starts again at 1.
    f.document->renumberFollowingParagraphs(f.at(7));
    EXPECT_EQ(f.numbers().back(), 1);
    // A child of another container is not renumbered from here.
    Ref<Document> other = make<Document>();
    Ref<Paragraph> stranger = addParagraph(other.get(), u"x");
    f.document->renumberFollowingParagraphs(stranger.get());
    EXPECT_EQ(f.numbers(), (std::vector<int32_t>{1, 2, 3, 4, 1, 5, 6, 0, 1}));
}

// With the caret at index 0 the whole text moves to the second paragraph and the first is left
// empty. Both lose the bullet, and the first also loses the left margin of 30 that the bullet gave
// it. The empty item still yields two paragraphs.
TEST(LightContainerLists, ReturnOnAnEmptyOrAtTheStartOfAListItemEndsTheList) {
    for (const std::u16string& text : {std::u16string(), std::u16string(u"item")}) {
        BodyFixture f;
        Paragraph* paragraph = f.add(text);
        paragraph->setBulleted(true);
        ASSERT_EQ(paragraph->leftMargin(), 30);
        Ref<InsertionPoint> p = BodyFixture::caretIn(paragraph, 0);
        BodyFixture::type(paragraph, p.get(), u"\n");
        EXPECT_FALSE(f.at(0)->isBulleted());
        EXPECT_FALSE(f.at(1)->isBulleted());
        EXPECT_EQ(f.at(0)->leftMargin(), 0);
        EXPECT_EQ(f.texts()[1], text);
    }
}

// "two" joins "one" and the caret stays at the seam, index 3. The item numbered 3 becomes 2, the
// deeper one keeps 1, and 4 and 5 become 3 and 4; the 9 beyond the unnumbered paragraph stays.
TEST(LightContainerBackspace, AtAParagraphsStartItJoinsTheOneBeforeAndRenumbers) {
    ListFixture f;
    Ref<InsertionPoint> p = BodyFixture::caretIn(f.at(1), 0);
    EXPECT_TRUE(f.document->deleteCharacterBeforeInsertionPoint(p.get()));
    EXPECT_EQ(f.texts()[0], u"onetwo");
    EXPECT_EQ(p->paragraph(), f.at(0));
    EXPECT_EQ(f.at(0)->charIndexOfInsertionPoint(p.get()), 3);
    EXPECT_EQ(f.numbers(), (std::vector<int32_t>{1, 2, 1, 3, 4, 0, 9}));

    // At the start of the first object nothing changes, and the answer is still yes.
    f.at(0)->moveInsertionPointToStart(p.get());
    // A true answer therefore does not prove that something was deleted; a caller that needs to
    // know has to compare the text or the caret.
    EXPECT_TRUE(f.document->deleteCharacterBeforeInsertionPoint(p.get()));
    EXPECT_EQ(f.texts().size(), 7u);
    EXPECT_EQ(p->uiBlockIndex(), 0u);
}

TEST(LightContainerBlocks, InsertedBlocksPutTheCaretAfterThem) {
    BodyFixture f;
    Paragraph* paragraph = f.add(u"abcd");
    Ref<Paragraph> source = Paragraph::initWithText(String::create(std::u16string(u"XY")).get());
    Ref<InsertionPoint> p = BodyFixture::caretIn(paragraph, 2);
    f.document->insertParagraphBlocks(source.get(), p.get());
    EXPECT_EQ(paragraph->textFromDocumentObject()->view(), u"abXYcd");
    // The caret started at index 2 and two characters went in, so it stands at 4, between "Y" and
    // "c".
    EXPECT_EQ(paragraph->charIndexOfInsertionPoint(p.get()), 4);
}

// The result tells whether the caret moved at all, the flag whether it changed paragraphs. A step
// from 1 to 2 within "ab" gives true and false, a step into the cell gives true twice, and a step
// at either end of the document gives false twice with the caret where it was.
TEST(LightContainerMoves, TheMovedFlagTellsWhenTheCaretWentIntoAnotherObject) {
    BodyFixture f(450);
    Paragraph* first = f.add(u"ab");
    Ref<Table> table = addTable(f.document.get(), {{{u"c"}}});
    f.document->setWidth(450);
    f.document->recalculateLines();
    auto* inCell = cast<Paragraph>(table->topLeftCell()->firstDocumentObject());
    struct Case {
        const char* name;
        Paragraph* paragraph;
        int32_t index;
        bool forward, result, moved;
        Paragraph* to;
        int32_t toIndex;
    };
    const Case cases[] = {
        {"inside a paragraph", first, 1, true, true, false, first, 2},
        {"into the table after it", first, 2, true, true, true, inCell, 0},
        {"out of the table at the document's end", inCell, 1, true, false, false, inCell, 1},
        {"back out of the table's first cell", inCell, 0, false, true, true, first, 2},
        {"back at the document's start", first, 0, false, false, false, first, 0},
    };
    for (const Case& c : cases) {
        Ref<InsertionPoint> p = BodyFixture::caretIn(c.paragraph, c.index);
        bool moved = false;
        const bool result =
            c.forward ? f.document->moveForwards(p.get(), &moved) : f.document->moveBackwards(p.get(), &moved);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(moved, c.moved) << c.name;
        EXPECT_EQ(p->paragraph(), c.to) << c.name;
        EXPECT_EQ(c.to->charIndexOfInsertionPoint(p.get()), c.toIndex) << c.name;
    }
}

// After an edit the children below the caret's paragraph are placed when asked for. Wherever they
// are asked for, in whatever order, they must stand exactly where a whole layout puts them: typing,
// returns and joins in the body and in a cell, and a list changed behind the container's back.
TEST(LightContainerPlacement, ChildrenPlacedWhenAskedStandWhereAWholeLayoutPutsThem) {
    BodyFixture f(120);
    // The texts differ in length by up to three characters, top margins run from 0 to 2 and bottom
    // margins alternate between 0 and 2, so neighbours differ and an offset taken from the wrong
    // child is likely to show.
    for (int k = 0; k < 12; ++k) {
        Paragraph* paragraph = f.add(u"some words to wrap across lines " + std::u16string(size_t(k % 4), u'x'));
        paragraph->setTopMargin(k % 3);
        paragraph->setBottomMargin(2 * (k % 2));
    }
    addTable(f.document.get(), {{{u"cell one"}, {u"cell two"}}, {{u"under"}, {u"last"}}});
    for (int k = 0; k < 6; ++k) f.add(u"after the table " + std::u16string(size_t(k), u'y'));
    f.document->setWidth(120);
    f.document->recalculateLines();
    Table* table = nullptr;
    for (const Ref<Object>& object : f.document->objects()->objects())
        if (auto* found = cast<Table>(object.get())) table = found;
    ASSERT_NE(table, nullptr);

    // Asks every child (and every row and cell paragraph of the table) from the bottom up, then
    // lays the document out whole and compares.
    auto checkPlacement = [&](const char* step) {
        std::vector<float> asked;
        // Collected afresh on each call, because the edits between checks add paragraphs to the
        // body and to the cell.
        std::vector<const BaseChildObject*> nodes;
        for (const Ref<Object>& object : f.document->objects()->objects())
            nodes.push_back(cast<BaseChildObject>(object.get()));
        for (const Ref<Object>& rowObject : table->objects()->objects()) {
            auto* row = cast<TableRow>(rowObject.get());
            nodes.push_back(row);
            for (int32_t c = 0; c < row->cellCount(); ++c)
                for (const Ref<Object>& object : row->cellAtIndex(c)->objects()->objects())
                    nodes.push_back(cast<BaseChildObject>(object.get()));
        }
        // The places must be read before the layout below, which sets them all and would hide a
        // stale one. The answers are stored in reverse: with 25 nodes, asked[0] belongs to node
        // 24, and node k is found at asked[24 - k].
        for (size_t k = nodes.size(); k-- > 0;) asked.push_back(nodes[k]->YOffsetFromTopLevel());
        f.document->layoutDocumentObjects();
        // The comparison is exact, with no tolerance for rounding. A failed assertion leaves only
        // this lambda; the loops that call it go on.
        for (size_t k = nodes.size(); k-- > 0;)
            ASSERT_EQ(asked[nodes.size() - 1 - k], nodes[k]->layoutY()) << step << ", node " << k;
    };

    Ref<InsertionPoint> p = BodyFixture::caretIn(f.at(5), 10);
    for (int k = 0; k < 60; ++k) {
        // Read from the caret at each step, because a return moves it into the new paragraph.
        auto* paragraph = cast<Paragraph>(p->paragraph());
        ASSERT_TRUE(paragraph);
        // Steps 8, 17, 26 and so on press return; steps 12, 25, 38 and 51 press backspace; the
        // rest type "w", or a space when k % 5 is 4, so that lines get places to wrap.
        if (k % 9 == 8) BodyFixture::type(paragraph, p.get(), u"\n");
        else if (k % 13 == 12)
            cast<DocumentObjectContainer>(paragraph->parent())->deleteCharacterBeforeInsertionPoint(p.get());
        else BodyFixture::type(paragraph, p.get(), k % 5 == 4 ? u" " : u"w");
        // Checking only each seventh step lets several edits pile up before a place is asked for.
        if (k % 7 == 6) checkPlacement("body");
    }
    checkPlacement("body, at the end");

    // In a cell: the cell grows, the rows under it and the paragraphs after the table move.
    auto* cellParagraph = cast<Paragraph>(table->topLeftCell()->firstDocumentObject());
    ASSERT_NE(cellParagraph, nullptr);
    Ref<InsertionPoint> q = BodyFixture::caretIn(cellParagraph, 4);
    for (int k = 0; k < 30; ++k) {
        // Returns at steps 9, 19 and 29 add paragraphs to the cell, and the last check falls on
        // step 29, so each child has a fresh place when the removal below happens.
        BodyFixture::type(cast<Paragraph>(q->paragraph()), q.get(), k % 10 == 9 ? u"\n" : u"z ");
        if (k % 6 == 5) checkPlacement("cell");
    }

    // Removed without the container knowing: the first child asked for below it still lands
    // where a whole layout puts it.
    f.document->objects()->removeObjectAtIndex(2);
    // Index 8 now holds what was at 9 before the removal. It is asked first, with no layout in
    // between, so an answer kept from the last check would be too low on the page by the removed
    // paragraph's share.
    const float asked = f.at(8)->YOffsetFromTopLevel();
    f.document->layoutDocumentObjects();
    EXPECT_EQ(asked, f.at(8)->layoutY());
}

}  // namespace
}  // namespace tsr
