/*
 * Edits a paragraph through inserts, splits, deletes and copies, then compares its blocks with a
 * short string in which "|" parts the blocks and "#" stands for a picture. The table tests build a
 * new fixture for each case, so no case sees the edits of another. Positions are pairs of block
 * and character index, and a picture counts as one character, with index 0 before it and 1 after
 * it. The insertion point given to an edit is also an output: the picture insert and backspace
 * tests read it back to see where the caret ended up.
 */
#include <gtest/gtest.h>

#include "tests/app/wordprocessor/ParagraphTestSupport.h"

namespace tsr {
namespace {

using lighttest::narrow;
using lighttest::ParagraphFixture;

TEST(ParagraphContent, NewParagraphsTakeTheDocumentDefaultStyleAndOneTextBlock) {
    ParagraphFixture f;
    // Both values have to be set before the paragraph is made, because its first block takes the
    // defaults at that moment.
    f.document->defaultParagraphStyle()->setFontSize(14.0f);
    f.document->defaultParagraphStyle()->setBold(true);
    Ref<Paragraph> inDocument = Paragraph::initWithParent(f.document.get());
    ASSERT_EQ(inDocument->blockCount(), 1);
    Block* block = inDocument->blockAtIndex(0);
    EXPECT_EQ(block->blockLength(), 0);
    EXPECT_EQ(block->ownStyle()->fontSize(), 14.0f);
    EXPECT_TRUE(block->ownStyle()->bold());
    // Its own copy: changing the document's default later does not reach the block.
    f.document->defaultParagraphStyle()->setBold(false);
    EXPECT_TRUE(block->ownStyle()->bold());

    // With no document to ask, the block falls back to size 10 and the spacing to 240, read as a
    // multiplier.
    Ref<Paragraph> loose = Paragraph::initWithText(String::literal(u"abc").get());
    EXPECT_EQ(loose->getCharacterCount(), 3);
    EXPECT_EQ(loose->blockAtIndex(0)->ownStyle()->fontSize(), 10.0f);
    EXPECT_EQ(loose->lineSpacing(), 240u);
    EXPECT_TRUE(loose->bLineSpacingIsMultiplier());
    // The block and the paragraph's current style must be separate objects, or a change to one
    // would show up in the other.
    EXPECT_NE(loose->blockAtIndex(0)->ownStyle(), loose->currentStyle());
}

// Equality of style decides whether inserted text joins the run: a plain XY at index 2 gives one
// block, a bold one gives three. The ends differ: inserting at index 0 leaves no empty block in
// front, while inserting at index 4 leaves an empty one behind.
TEST(ParagraphContent, InsertBlocksMergesARunOfTheSameStyleAndSplitsForAnother) {
    struct Case {
        const char* name;
        bool bold;
        uint32_t index;
        std::u16string expected;
    } cases[] = {
        {"same style joins the run", false, 2, u"abXYcd"},
        {"other style splits the run", true, 2, u"ab|XY|cd"},
        {"other style at the start goes before", true, 0, u"XY|abcd"},
        {"other style at the end leaves an empty tail", true, 4, u"abcd|XY|"},
    };
    for (const Case& c : cases) {
        ParagraphFixture f;
        f.setBlocks(u"abcd");
        Ref<Array> list = Array::create({Ref<Object>(lighttest::textBlock(u"XY", ParagraphFixture::style(c.bold)))});
        Ref<InsertionPoint> p = f.at(0, c.index);
        f.paragraph->insertBlocks(list.get(), p.get());
        EXPECT_EQ(f.blocks(), c.expected) << c.name;
        // The list's own block is never put into the paragraph.
        EXPECT_NE(list->objectAtIndex(0), f.paragraph->blockAtIndex(0)) << c.name;
        // XY ends up in block 0 or block 1 in each of the four cases, so these two comparisons
        // cover the place where the list's block could have been put.
        EXPECT_NE(list->objectAtIndex(0), f.paragraph->blockAtIndex(1)) << c.name;
    }
}

TEST(ParagraphContent, InsertStringBesideAPictureMakesARunInThePictureStyle) {
    for (uint32_t side : {0u, 1u}) {
        ParagraphFixture f;
        f.setBlocks(u"#");
        // Italic marks the picture's style, so the new run can be seen to have taken it.
        f.paragraph->blockAtIndex(0)->ownStyle()->setItalic(true);
        Ref<InsertionPoint> p = f.at(0, side);
        f.paragraph->insertString(String::literal(u"hi").get(), p.get());
        // Text cannot go into a picture, so a run is made on the caret's side. After the picture
        // an empty run follows the new one; before it nothing extra is left.
        EXPECT_EQ(f.blocks(), side ? u"#|hi|" : u"hi|#");
        // The insert moves the caret into the run it made, which is why the run can be fetched
        // from the insertion point.
        auto* run = cast<TextBlock>(p->block());
        ASSERT_TRUE(run);
        EXPECT_TRUE(run->ownStyle()->italic());
        EXPECT_EQ(f.where(p.get()).first, side ? 1 : 0);
    }
}

// A split cuts the caret's run in two and keeps the head, even an empty one: with "ab|cd" and the
// caret at the start of "cd", "ab|" stays and "cd" moves.
TEST(ParagraphContent, SplitParagraphIntoMovesWhatFollowsTheCaret) {
    struct Case {
        const char* name;
        std::u16string blocks;
        int32_t block;
        uint32_t index;
        std::u16string stays;
        std::u16string moves;
    } cases[] = {
        {"middle of a run", u"abcd", 0, 2, u"ab", u"cd"},
        {"end of the last run moves only the empty split-off", u"abcd", 0, 4, u"abcd", u""},
        {"start of the first run", u"abcd", 0, 0, u"", u"abcd"},
        {"after a final picture moves nothing", u"ab|#", 1, 1, u"ab|#", u"kept"},
        {"before a first picture moves everything", u"#|ab", 0, 0, u"", u"#|ab"},
        {"between runs", u"ab|cd", 1, 0, u"ab|", u"cd"},
    };
    for (const Case& c : cases) {
        ParagraphFixture f;
        f.setBlocks(c.blocks);
        // The text "kept" shows whether the target was touched. It survives when nothing moves;
        // otherwise the moved blocks replace it, even if all that moves is one empty run.
        Ref<Paragraph> next = Paragraph::initWithText(String::literal(u"kept").get());
        Ref<InsertionPoint> p = f.at(c.block, c.index);
        f.paragraph->splitParagraphInto(next.get(), p.get());
        EXPECT_EQ(f.blocks(), c.stays) << c.name;
        std::u16string moved;
        // Builds the same notation as the fixture's blocks(), which reads only its own paragraph.
        // Here an empty string can mean one empty run as well as no blocks.
        for (int32_t k = 0; k < next->blockCount(); ++k) {
            if (k) moved += u'|';
            auto* text = cast<TextBlock>(next->blockAtIndex(k));
            moved += text ? text->text()->u16() : u"#";
        }
        EXPECT_EQ(moved, c.moves) << c.name;
    }
}

// A true result means that the key was handled, not that a character went: behind a first picture
// the caret just steps from index 1 to 0 and the picture stays. The one false case is the caret at
// the paragraph start.
TEST(ParagraphContent, BackspaceOverRunsEmptyBlocksAndPictures) {
    struct Case {
        const char* name;
        std::u16string blocks;
        int32_t block;
        uint32_t index;
        bool result;
        std::u16string after;
        int32_t caretBlock;
        uint32_t caretIndex;
    } cases[] = {
        {"inside a run", u"abc", 0, 2, true, u"ac", 0, 1},
        {"at the paragraph start", u"abc", 0, 0, false, u"abc", 0, 0},
        {"start of a later run deletes the last character before", u"ab|cd", 1, 0, true, u"a|cd", 1, 0},
        {"an empty block before is removed and nothing else", u"ab||cd", 2, 0, true, u"ab|cd", 1, 0},
        {"emptying the first block keeps it", u"a|cd", 0, 1, true, u"|cd", 0, 0},
        {"emptying a later block removes it", u"ab|c", 1, 1, true, u"ab", 0, 2},
        {"after a first picture only moves before it", u"#|cd", 0, 1, true, u"#|cd", 0, 0},
        {"after a later picture removes it", u"ab|#", 1, 1, true, u"ab", 0, 2},
    };
    for (const Case& c : cases) {
        ParagraphFixture f;
        f.setBlocks(c.blocks);
        Ref<InsertionPoint> p = f.at(c.block, c.index);
        EXPECT_EQ(f.paragraph->deleteCharacterBeforeInsertionPoint(p.get()), c.result) << c.name;
        EXPECT_EQ(f.blocks(), c.after) << c.name;
        // The caret has to follow removed blocks. When the empty block in "ab||cd" goes, "cd"
        // shifts from block 2 to block 1, and the caret with it; when a later block is emptied and
        // removed, the caret goes to the end of the one before.
        EXPECT_EQ(f.where(p.get()), std::make_pair(c.caretBlock, c.caretIndex)) << c.name;
    }
}

// Whether a picture goes depends on the range covering its one character, not on the range
// starting or ending in its block. For runs, the uncovered parts stay in separate blocks:
// "ab|cd|#|ef" from (0,1) to (3,1) keeps "a" and "f" and gives "a|f".
TEST(ParagraphContent, DeleteRangesAcrossBlocks) {
    struct Case {
        const char* name;
        std::u16string blocks;
        int32_t b0;
        uint32_t i0;
        int32_t b1;
        uint32_t i1;
        std::u16string after;
    } cases[] = {
        {"inside one run", u"abcdef", 0, 1, 0, 4, u"aef"},
        {"whole one-block paragraph leaves the empty block", u"abc", 0, 0, 0, 3, u""},
        {"tail of one run and head of the next", u"abc|def", 0, 1, 1, 2, u"a|f"},
        {"middle blocks go", u"ab|cd|#|ef", 0, 1, 3, 1, u"a|f"},
        {"from the start of the first to the end of the second", u"abc|def", 0, 0, 1, 3, u""},
        {"a picture only touched at either end stays", u"#|ab|#", 0, 1, 2, 0, u"#|#"},
        {"a picture inside either end goes", u"#|ab|#", 0, 0, 2, 1, u""},
        {"a lone picture", u"x|#|y", 1, 0, 1, 1, u"x|y"},
        {"the only block, a picture", u"#", 0, 0, 0, 1, u""},
        {"a picture and the run after it", u"#|ab", 0, 0, 1, 2, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphFixture f;
        f.setBlocks(c.blocks);
        Ref<SelectionRange> r = f.range(c.b0, c.i0, c.b1, c.i1);
        EXPECT_TRUE(f.paragraph->deleteCharactersInRange(r.get()));
        EXPECT_EQ(f.blocks(), c.after);
        // A paragraph emptied keeps a run to type into.
        if (!c.after.empty()) continue;
        // If the paragraph held just a picture, removing it is not enough: a text run has to take
        // its place, since later typing needs one.
        ASSERT_EQ(f.paragraph->blockCount(), 1);
        ASSERT_TRUE(cast<TextBlock>(f.paragraph->blockAtIndex(0)));
        f.paragraph->insertString(String::literal(u"x").get(), f.at(0, 0).get());
        EXPECT_EQ(f.blocks(), u"x");
    }
}

TEST(ParagraphContent, DeletingEverythingAcrossTwoRunsResetsTheSurvivorToTheDefaultStyle) {
    ParagraphFixture f;
    f.setBlocks(u"abc|def");
    f.paragraph->blockAtIndex(1)->ownStyle()->setBold(true);
    // The size is raised after the runs are built, so a survivor with size 16 must have taken it
    // from the document default and not from either run.
    f.document->defaultParagraphStyle()->setFontSize(16.0f);
    Ref<SelectionRange> r = f.range(0, 0, 1, 3);
    f.paragraph->deleteCharactersInRange(r.get());
    ASSERT_EQ(f.paragraph->blockCount(), 1);
    EXPECT_FALSE(f.paragraph->blockAtIndex(0)->ownStyle()->bold());
    EXPECT_EQ(f.paragraph->blockAtIndex(0)->ownStyle()->fontSize(), 16.0f);

    // Within one block the block keeps its own style.
    f.setBlocks(u"abc");
    f.paragraph->blockAtIndex(0)->ownStyle()->setBold(true);
    // The temporary range lives until the end of the whole statement, so the raw pointer stays
    // valid throughout the call.
    f.paragraph->deleteCharactersInRange(f.range(0, 0, 0, 3).get());
    EXPECT_TRUE(f.paragraph->blockAtIndex(0)->ownStyle()->bold());
}

// A copy keeps a picture as a block, while plain text puts a space in its place, so the same range
// over "#|ab|#" gives "#|ab|#" and " ab ".
TEST(ParagraphContent, CopiesAndTextOfRangesAroundPictures) {
    struct Case {
        const char* name;
        int32_t b0;
        uint32_t i0;
        int32_t b1;
        uint32_t i1;
        std::u16string copied;
        std::u16string text;
    } cases[] = {
        {"from after a picture to before another copies neither", 0, 1, 2, 0, u"ab", u"ab"},
        {"from before a picture to after another copies both", 0, 0, 2, 1, u"#|ab|#", u" ab "},
        {"inside the run", 1, 1, 1, 2, u"b", u"b"},
        {"a picture alone", 0, 0, 0, 1, u"#", u" "},
    };
    for (const Case& c : cases) {
        ParagraphFixture f;
        f.setBlocks(u"#|ab|#");
        Ref<Paragraph> target = make<Paragraph>();
        Ref<SelectionRange> r = f.range(c.b0, c.i0, c.b1, c.i1);
        f.paragraph->copySelection(r.get(), target.get());
        std::u16string copied;
        for (int32_t k = 0; k < target->blockCount(); ++k) {
            if (k) copied += u'|';
            auto* text = cast<TextBlock>(target->blockAtIndex(k));
            copied += text ? text->text()->u16() : u"#";
            EXPECT_NE(target->blockAtIndex(k)->ownStyle(), nullptr) << c.name;
        }
        // An empty run left in the target would add a "|" here and fail the comparison.
        EXPECT_EQ(copied, c.copied) << c.name;
        EXPECT_EQ(f.paragraph->textFromSelection(r.get())->u16(), c.text) << c.name;
    }
    ParagraphFixture f;
    f.setBlocks(u"ab|#|cd");
    EXPECT_EQ(f.paragraph->textFromDocumentObject()->u16(), u"ab cd");
    // Two characters, one for the picture, and two more make 5, matching the length of the text
    // above.
    EXPECT_EQ(f.paragraph->getCharacterCount(), 5);
}

TEST(ParagraphContent, CopyObjectIsDeepAndHasNoLines) {
    ParagraphFixture f;
    f.setBlocks(u"ab|#");
    f.paragraph->setAlignment(3);
    f.paragraph->SetLineSpacingMultiplier(1.5f);
    f.paragraph->setWidth(100);
    // Laying out the source first matters: without lines of its own, the copy's count of 0 would
    // prove nothing.
    f.paragraph->recalculateLines();
    Ref<Paragraph> copy = cast<Paragraph>(f.paragraph->copyObject());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->blockCount(), 2);
    EXPECT_NE(copy->blockAtIndex(0), f.paragraph->blockAtIndex(0));
    EXPECT_NE(copy->blockAtIndex(0)->ownStyle(), f.paragraph->blockAtIndex(0)->ownStyle());
    EXPECT_EQ(copy->alignment(), 3);
    // A multiplier of 1.5 is stored as 1.5 × 240 = 360.
    EXPECT_EQ(copy->lineSpacing(), 360u);
    EXPECT_EQ(copy->lines()->count(), 0u);
    EXPECT_GT(f.paragraph->lines()->count(), 0u);
}

}  // namespace
}  // namespace tsr
