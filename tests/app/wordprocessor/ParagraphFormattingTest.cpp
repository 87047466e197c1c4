/*
 * Applies style changes to ranges, whole paragraphs and the caret, and checks how blocks are split
 * at the edges, restyled, and joined again where neighbours are equal. Results are compared as
 * strings of block texts, with bold blocks marked, so both the boundaries and the styling show in
 * one value. The changes are masked to bold, which lets the tests see that other attributes stay
 * as they were.
 */
#include <gtest/gtest.h>

#include "tests/app/wordprocessor/ParagraphTestSupport.h"

namespace tsr {
namespace {

using lighttest::ParagraphFixture;

Ref<StyleChange> boldChange(bool bold) {
    Ref<StyleChange> change = ParagraphFixture::style(bold);
    // The mask limits the change to bold; the other values the object carries are not applied.
    change->setMask(kStyleChangeBold);
    return change;
}

// The blocks with a "*" after each bold one.
std::u16string boldBlocks(const ParagraphFixture& f) {
    std::u16string out;
    for (int32_t k = 0; k < f.paragraph->blockCount(); ++k) {
        if (k) out += u'|';
        Block* block = f.paragraph->blockAtIndex(k);
        auto* text = cast<TextBlock>(block);
        out += text ? text->text()->u16() : u"#";
        if (block->style()->bold()) out += u'*';
    }
    return out;
}

// The returned flag reports a join, not a change of style. For "one|two|six" from (0,1) to (2,2),
// the edges split into "o|ne|two|si|x", the three middle parts turn bold and join as "netwosi",
// and the result is true. Bold runs on either side of a picture stay apart.
TEST(ParagraphFormatting, RangesSplitChangeAndMergeBlocks) {
    struct Case {
        const char* name;
        std::u16string blocks;
        int32_t b0;
        uint32_t i0;
        int32_t b1;
        uint32_t i1;
        std::u16string after;
        bool merged;
    } cases[] = {
        {"a whole block changes in place", u"one two", 0, 0, 0, 7, u"one two*", false},
        {"a middle word", u"one two six", 0, 4, 0, 7, u"one |two*| six", false},
        {"a word at the end leaves no empty tail", u"one two", 0, 4, 0, 7, u"one |two*", false},
        {"across blocks, then equal neighbours join", u"one|two|six", 0, 1, 2, 2, u"o|netwosi*|x", true},
        {"a picture inside the range changes", u"ab|#|cd", 0, 0, 2, 2, u"ab*|#*|cd*", false},
        {"a picture only touched at the ends does not", u"#|ab|#", 0, 1, 2, 0, u"#|ab*|#", false},
        {"pictures from before to after change", u"#|ab|#", 0, 0, 2, 1, u"#*|ab*|#*", false},
    };
    for (const Case& c : cases) {
        ParagraphFixture f;
        f.setBlocks(c.blocks);
        Ref<StyleChange> change = boldChange(true);
        EXPECT_EQ(f.paragraph->updateStyleForRange(change.get(), f.range(c.b0, c.i0, c.b1, c.i1).get()), c.merged)
            << c.name;
        EXPECT_EQ(boldBlocks(f), c.after) << c.name;
    }
}

TEST(ParagraphFormatting, BoldOverAMiddleWordAndBackGivesOneBlock) {
    ParagraphFixture f;
    f.setBlocks(u"one two six");
    Ref<StyleChange> bold = boldChange(true), plain = boldChange(false);
    f.paragraph->updateStyleForRange(bold.get(), f.range(0, 4, 0, 7).get());
    ASSERT_EQ(boldBlocks(f), u"one |two*| six");
    // After the first change the word is block 1 with its own indexes, so the range is 0 to 3
    // there and no longer 4 to 7.
    EXPECT_TRUE(f.paragraph->updateStyleForRange(plain.get(), f.range(1, 0, 1, 3).get()));
    EXPECT_EQ(boldBlocks(f), u"one two six");
    // The other attributes were never touched.
    EXPECT_EQ(f.paragraph->blockAtIndex(0)->style()->fontSize(), 10.0f);
}

TEST(ParagraphFormatting, MergingJoinsOnlyEqualTextRuns) {
    ParagraphFixture f;
    f.setBlocks(u"a|b|#|c|d|e");
    // Block 4 is "d". Its colour now differs from both neighbours, so neither "c" nor "e" can join
    // it, and the picture keeps "ab" away from "c".
    f.paragraph->blockAtIndex(4)->ownStyle()->setColor(0xFF0000FF);
    EXPECT_TRUE(f.paragraph->combineBlocks());
    EXPECT_EQ(f.blocks(), u"ab|#|c|d|e");

    f.setBlocks(u"a");
    EXPECT_FALSE(f.paragraph->combineBlocks());

    // The later block survives with its class: a link after plain text keeps its link over both.
    f.setBlocks(u"ab");
    Ref<HyperTextBlock> link = make<HyperTextBlock>();
    link->setText(String::literal(u"cd").get());
    // The link needs the same style as the plain run, or the two would not be joined at all.
    link->setStyle(ParagraphFixture::style());
    link->setUrlString(String::literal(u"http://example.org/"));
    f.paragraph->AddObject(link);
    EXPECT_TRUE(f.paragraph->combineBlocks());
    ASSERT_EQ(f.paragraph->blockCount(), 1);
    auto* joined = cast<HyperTextBlock>(f.paragraph->blockAtIndex(0));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->text()->u16(), u"abcd");
}

// At the end of "abcd" the result "abcd||" holds two empty blocks: the styled one with the caret,
// then the tail of the split run. An already empty run needs no split, so it takes the style
// itself.
TEST(ParagraphFormatting, ApplyStyleAtTheCaretPreparesAnEmptyStyledBlock) {
    struct Case {
        const char* name;
        std::u16string blocks;
        int32_t block;
        uint32_t index;
        std::u16string after;
        int32_t caretBlock;
    } cases[] = {
        {"inside a run", u"abcd", 0, 2, u"ab||cd", 1},
        {"at the end of a run", u"abcd", 0, 4, u"abcd||", 1},
        {"in an empty run the run itself changes", u"", 0, 0, u"", 0},
    };
    for (const Case& c : cases) {
        ParagraphFixture f;
        f.setBlocks(c.blocks);
        // The style call lays out lines, so the paragraph gets a width first.
        f.paragraph->setWidth(1000);
        Ref<InsertionPoint> p = f.at(c.block, c.index);
        Ref<StyleChange> change = boldChange(true);
        f.paragraph->applyStyle(change.get(), p.get());
        EXPECT_EQ(f.blocks(), c.after) << c.name;
        EXPECT_EQ(f.where(p.get()), std::make_pair(c.caretBlock, 0u)) << c.name;
        EXPECT_TRUE(p->block()->style()->bold()) << c.name;
        EXPECT_GT(f.paragraph->lines()->count(), 0u) << "applyStyle lays out";
        // Typed text takes the new style.
        f.paragraph->insertString(String::literal(u"X").get(), p.get());
        EXPECT_TRUE(p->block()->style()->bold()) << c.name;
    }
}

TEST(ParagraphFormatting, WrappersCoverTheirPartOfTheParagraph) {
    ParagraphFixture f;
    f.setBlocks(u"abcd");
    Ref<StyleChange> bold = boldChange(true);
    f.paragraph->updateStyleFromStartToInsertionPoint(bold.get(), f.at(0, 1).get());
    // The head keeps the characters before the start, here none.
    EXPECT_EQ(boldBlocks(f), u"|a*|bcd");
    // The first call left "", "a" and "bcd", so (2,2) lies between "c" and "d", and only "d" is
    // added to the bold part.
    f.paragraph->updateStyleToEndFromInsertionPoint(bold.get(), f.at(2, 2).get());
    EXPECT_EQ(boldBlocks(f), u"|a*|bc|d*");
    // Once everything is bold the four blocks are equal, and they join into one, the empty head
    // included.
    EXPECT_TRUE(f.paragraph->updateStyle(bold.get()));
    EXPECT_EQ(boldBlocks(f), u"abcd*");
}

}  // namespace
}  // namespace tsr
