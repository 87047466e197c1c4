/*
 * Moves insertion points through a paragraph by single characters, by words and by character
 * offsets, and checks where they land. Each test fills a ParagraphFixture from a block
 * description, makes a point, lets a Paragraph method change that point in place, and reads it
 * back as a (block, index) pair or as an offset into the whole text. The two forms differ at block
 * boundaries: several pairs can stand for one offset, so the pair tests pin which one a method
 * chooses, while the offset tests look only at the text.
 */
#include <gtest/gtest.h>

#include "tests/app/wordprocessor/ParagraphTestSupport.h"

namespace tsr {
namespace {

using lighttest::ParagraphFixture;
using Where = std::pair<int32_t, uint32_t>;

// The end of one block and the start of the next are the same place in the text, so a step across
// still passes one character: in "abc|de", back from (1, 0) gives (0, 2) and forward from (0, 3)
// gives (1, 1).
TEST(ParagraphMovement, SingleStepsAcrossBlocks) {
    struct Case {
        const char* name;
        std::u16string blocks;
        bool layOut;  // zero-width blocks are those without a laid-out width
        bool forwards;
        // Whether a step goes through an empty block without stopping: back from (2, 0) in
        // "ab||cd" lands on (0, 1) with it and on (1, 0) without it.
        bool skip;
        Where from;
        // The step's return value. It is false at either end of the paragraph, where the point
        // must also stay as it was.
        bool moved;
        Where to;
    } cases[] = {
        {"back from a later block lands before the last character", u"abc|de", true, false, true, {1, 0}, true, {0, 2}},
        {"forward from a block end lands after the next first character",
         u"abc|de",
         false,
         true,
         false,
         {0, 3},
         true,
         {1, 1}},
        {"back skipping passes an empty block", u"ab||cd", true, false, true, {2, 0}, true, {0, 1}},
        {"back without skipping stops in it", u"ab||cd", true, false, false, {2, 0}, true, {1, 0}},
        {"forward skipping passes an empty block", u"ab||cd", true, true, true, {0, 2}, true, {2, 1}},
        {"forward without skipping stops in it", u"ab||cd", true, true, false, {0, 2}, true, {1, 0}},
        {"back at the start", u"ab", true, false, true, {0, 0}, false, {0, 0}},
        {"forward at the end", u"ab", true, true, false, {0, 2}, false, {0, 2}},
        {"back over a picture", u"a|#|b", true, false, true, {2, 0}, true, {1, 0}},
    };
    for (const Case& c : cases) {
        ParagraphFixture f;
        f.setBlocks(c.blocks);
        // Only the forward step in "abc|de" goes without a layout, so it runs on blocks that have
        // no width yet.
        if (c.layOut) {
            f.paragraph->setWidth(1000);
            f.paragraph->recalculateLines();
        }
        Ref<InsertionPoint> p = f.at(c.from.first, c.from.second);
        const bool moved = c.forwards ? f.paragraph->moveForwards(p.get(), nullptr, c.skip)
                                      : f.paragraph->moveBackwards(p.get(), nullptr, c.skip);
        EXPECT_EQ(moved, c.moved) << c.name;
        EXPECT_EQ(f.where(p.get()), c.to) << c.name;
    }
}

// With only a point given, moveBackwards passes the empty block and moveForwards stops in it, so a
// caller who wants both directions to treat empty blocks alike has to pass the flag.
TEST(ParagraphMovement, OneArgumentFormsDifferInSkipping) {
    ParagraphFixture f;
    f.setBlocks(u"ab||cd");
    f.paragraph->setWidth(1000);
    f.paragraph->recalculateLines();
    Ref<InsertionPoint> p = f.at(2, 0);
    f.paragraph->moveBackwards(p.get());
    EXPECT_EQ(f.where(p.get()), Where(0, 1));
    p = f.at(0, 2);
    f.paragraph->moveForwards(p.get());
    EXPECT_EQ(f.where(p.get()), Where(1, 0));
}

TEST(ParagraphMovement, CharacterAtTheCaretAndParagraphEnds) {
    ParagraphFixture f;
    f.setBlocks(u"ab|#|cd");
    f.paragraph->setWidth(1000);
    f.paragraph->recalculateLines();
    // The character read is the one after the point. At a block's end it comes from the next
    // block, so (1, 1), just past the picture, reads the 'c' of block 2.
    EXPECT_EQ(f.paragraph->getCharacterAtInsertionPoint(f.at(0, 1).get()), u'b');
    EXPECT_EQ(f.paragraph->getCharacterAtInsertionPoint(f.at(0, 2).get()), u' ');  // the picture
    EXPECT_EQ(f.paragraph->getCharacterAtInsertionPoint(f.at(1, 0).get()), u' ');
    EXPECT_EQ(f.paragraph->getCharacterAtInsertionPoint(f.at(1, 1).get()), u'c');
    EXPECT_EQ(f.paragraph->getCharacterAtInsertionPoint(f.at(2, 2).get()), 0);

    // Empty blocks hold no characters, so (1, 0) is still the beginning although block 0 comes
    // before it, and (1, 2) is still the end although block 2 follows.
    f.setBlocks(u"|ab|");
    f.paragraph->recalculateLines();
    EXPECT_TRUE(f.paragraph->insertionPointIsAtBeginning(f.at(1, 0).get()));
    EXPECT_TRUE(f.paragraph->insertionPointIsAtBeginning(f.at(0, 0).get()));
    EXPECT_FALSE(f.paragraph->insertionPointIsAtBeginning(f.at(1, 1).get()));
    EXPECT_TRUE(f.paragraph->insertionPointIsAtEnd(f.at(1, 2).get()));
    EXPECT_TRUE(f.paragraph->insertionPointIsAtEnd(f.at(2, 0).get()));
    EXPECT_FALSE(f.paragraph->insertionPointIsAtEnd(f.at(1, 1).get()));
    // This is the (1, 0) that counted as the beginning above; naming another paragraph is enough
    // to turn the answer to false.
    Ref<InsertionPoint> foreign = f.at(1, 0);
    foreign->setParagraph(make<Paragraph>());
    EXPECT_FALSE(f.paragraph->insertionPointIsAtBeginning(foreign.get()));
}

// Expected positions are those Python gives for the same text: character offsets, with words as
// runs of str.isalnum() characters.
TEST(ParagraphMovement, CharacterIndexesAndWordMovesAgreeWithPlainOffsets) {
    ParagraphFixture f;
    // The bars fall at offsets 4 and 11, the second inside "three", so the moves from 11 must
    // cross a block boundary without taking it for a word boundary.
    f.setBlocks(u"one |two, th|ree 42");  // "one two, three 42"
    f.paragraph->setWidth(1000);
    f.paragraph->recalculateLines();
    struct Case {
        int32_t from;
        // The next place where a word starts or ends: 3 gives 4, where "two" starts, and 4 gives
        // 7, where it ends.
        int32_t nextBoundary;
        // From within a word or at its end this is the word's start, as 6 gives 4. From beyond a
        // gap it is one before the previous word's end: 8 gives 6, while "two" ends at 7.
        int32_t previousBoundary;
        // Inside a word this is that word's own start (11 gives 9); at a word's start it is the
        // start of the word before (15 gives 9).
        int32_t startOfPreviousWord;
        int32_t endOfNextWord;
        bool atStart;
        bool atEnd;
    } cases[] = {
        // text:  o n e _ t w o , _ t  h  r  e  e  _  4  2
        // index: 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17
        {1, 3, 0, 0, 3, false, false},    {3, 4, 0, 0, 7, false, true},      {4, 7, 2, 0, 7, true, false},
        {6, 7, 4, 4, 7, false, false},    {8, 9, 6, 4, 14, false, false},    {11, 14, 9, 9, 14, false, false},
        {15, 17, 13, 9, 17, true, false}, {17, 17, 15, 15, 17, false, true},
    };
    for (const Case& c : cases) {
        Ref<InsertionPoint> p = make<InsertionPoint>();
        f.paragraph->updateInsertionPointFromCharIndex(p.get(), c.from);
        EXPECT_EQ(f.paragraph->charIndexOfInsertionPoint(p.get()), c.from);
        EXPECT_EQ(f.paragraph->insertionPointIsAtStartOfWord(p.get()), c.atStart) << c.from;
        EXPECT_EQ(f.paragraph->insertionPointIsAtEndOfWord(p.get()), c.atEnd) << c.from;
        // The moves change the point they are given, so each works on a fresh copy and p stays at
        // c.from.
        Ref<InsertionPoint> q = p->copy();
        f.paragraph->moveInsertionPointToNextWordBoundary(q.get());
        EXPECT_EQ(f.paragraph->charIndexOfInsertionPoint(q.get()), c.nextBoundary) << c.from;
        q = p->copy();
        f.paragraph->moveInsertionPointToPreviousWordBoundary(q.get());
        EXPECT_EQ(f.paragraph->charIndexOfInsertionPoint(q.get()), c.previousBoundary) << c.from;
        q = p->copy();
        f.paragraph->moveInsertionPointToStartOfPreviousWord(q.get());
        EXPECT_EQ(f.paragraph->charIndexOfInsertionPoint(q.get()), c.startOfPreviousWord) << c.from;
        q = p->copy();
        f.paragraph->moveInsertionPointToEndOfNextWord(q.get());
        EXPECT_EQ(f.paragraph->charIndexOfInsertionPoint(q.get()), c.endOfNextWord) << c.from;
    }
}

// An offset on a block boundary goes to the later block and past empty ones: 3 in "abc||de" is (2,
// 0), not (0, 3) or (1, 0). Offsets beyond the text stop at its end, as 99 gives (2, 2).
TEST(ParagraphMovement, CharacterIndexConversion) {
    ParagraphFixture f;
    f.setBlocks(u"abc||de");
    struct Case {
        int32_t index;
        Where at;
    } cases[] = {{0, {0, 0}}, {2, {0, 2}}, {3, {2, 0}}, {4, {2, 1}}, {5, {2, 2}}, {99, {2, 2}}};
    for (const Case& c : cases) {
        Ref<InsertionPoint> p = make<InsertionPoint>();
        f.paragraph->updateInsertionPointFromCharIndex(p.get(), c.index);
        EXPECT_EQ(f.where(p.get()), c.at) << c.index;
        EXPECT_EQ(p->paragraph(), f.paragraph.get());
    }
    // Points compare by their place in the text, not by block number: (0, 3) and (2, 0) are both
    // offset 3 and so equal.
    EXPECT_EQ(f.paragraph->compareInsertionPoint(f.at(0, 3).get(), f.at(2, 0).get()), 0);
    EXPECT_EQ(f.paragraph->compareInsertionPoint(f.at(0, 2).get(), f.at(2, 0).get()), -1);
    EXPECT_EQ(f.paragraph->compareInsertionPoint(f.at(2, 1).get(), f.at(1, 0).get()), 1);
}

TEST(ParagraphMovement, WordTestsAtTheEdges) {
    ParagraphFixture f;
    f.setBlocks(u"ab");
    f.paragraph->setWidth(1000);
    f.paragraph->recalculateLines();
    // At the very start the character before falls back to the first letter itself.
    EXPECT_FALSE(f.paragraph->insertionPointIsAtStartOfWord(f.at(0, 0).get()));
    // With no letters on either side, the only point there is counts as both a word's start and
    // its end.
    f.setBlocks(u"");
    EXPECT_TRUE(f.paragraph->insertionPointIsAtStartOfWord(f.at(0, 0).get()));
    EXPECT_TRUE(f.paragraph->insertionPointIsAtEndOfWord(f.at(0, 0).get()));
}

}  // namespace
}  // namespace tsr
