// What a laid-out line computes from its own fields: counts over its blocks, blank and trailing
// space tests, block offsets and the justification table with its sums. Lines are set up by hand
// over small paragraphs, so the fields are exactly those each case names.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/wordprocessor/light/Line.h"
#include "tests/app/wordprocessor/ParagraphTestSupport.h"

namespace tsr {
namespace {

using lighttest::ParagraphFixture;

// Where a line starts and ends. The end block belongs to the line, while the end index is one past
// its last character: over blocks of 10, 6 and 3 characters, {0, 4, 2, 2} covers 6 + 6 + 2 = 14.
struct LineSpan {
    int32_t startBlock;
    uint32_t startIndex;
    int32_t endBlock;
    uint32_t endIndex;
};

// A line of the fixture's paragraph; the block links follow the indexes (none outside the list).
Ref<Line> lineOver(const ParagraphFixture& f, LineSpan span) {
    Ref<Line> line = make<Line>();
    line->setParagraph(f.paragraph.get());
    // A line keeps its end blocks and their places in separate fields, so both are set from the
    // same span value to make them agree. A test that changes one setter's value later must keep
    // the other in step itself.
    line->setStartBlock(f.paragraph->blockAtIndex(span.startBlock));
    line->setIndexOfStartBlock(span.startBlock);
    line->setUiStartIndexWithinBlock(span.startIndex);
    line->setEndBlock(f.paragraph->blockAtIndex(span.endBlock));
    line->setIndexOfEndBlock(span.endBlock);
    line->setUiEndIndexWithinBlock(span.endIndex);
    return line;
}

std::vector<int32_t> tableOf(const Line* line) {
    // No table becomes an empty vector, so a case that expects {} is told apart from one that
    // expects a table of zeros.
    if (!line->extraWidths()) return {};
    return std::vector<int32_t>(line->extraWidths(), line->extraWidths() + line->extraWidthsCount());
}

// The justification table as the excess is dealt one unit at a time, from the excess down.
std::vector<int32_t> dealtOneByOne(int32_t n, int64_t excess) {
    std::vector<int32_t> table(size_t(n) + 2, 0);
    // Entry k stands for the gap between characters k - 1 and k, so n characters use entries 1 to
    // n - 1. For n = 4 and an excess of 5 the units go to entries 3, 2, 1, 3, 2, giving {0, 1, 2,
    // 2, 0, 0}. n must be at least 2, or the remainder would divide by zero.
    for (; excess > 0; --excess) ++table[size_t(1 + excess % (n - 1))];
    return table;
}

TEST(LightLine, ANewLineIsEmpty) {
    Ref<Line> line = make<Line>();
    EXPECT_EQ(line->startBlock(), nullptr);
    EXPECT_EQ(line->paragraph(), nullptr);
    EXPECT_EQ(line->characterCount(), 0);
    EXPECT_EQ(line->height(), 0.0f);
    EXPECT_EQ(line->width(), 0u);
    EXPECT_FALSE(line->containsDelimiter() || line->endsWithHardBreak() || line->setup());
    EXPECT_EQ(line->extraWidths(), nullptr);
    // Asking for a sum before any table exists must give 0, not read through the null pointer.
    EXPECT_EQ(line->extraWidthBetween(0, 10), 0);
}

TEST(LightLine, CharacterCountsOffsetsAndTheirBounds) {
    ParagraphFixture f;
    // The bars separate the blocks, here of 10, 6 and 3 characters. The different lengths make a
    // wrong block show up in the sums.
    f.setBlocks(u"0123456789|abcdef|XYZ");
    const Block* middle = f.paragraph->blockAtIndex(1);
    const Block* end = f.paragraph->blockAtIndex(2);
    Ref<TextBlock> elsewhere = lighttest::textBlock(u"elsewhere");
    // Offsets count from the line's start, not from the start block: with {0, 4, 2, 2} the middle
    // block begins at 10 - 4 = 6 and the end block at 6 + 6 = 12. A block that is not found gets
    // the offset where the search ended. The row with INT32_MAX also requires a walk that neither
    // overflows its counter nor visits every place up to it.
    struct Case {
        const char* name;
        LineSpan span;
        int32_t count;
        int32_t middleOffset, endOffset, elsewhereOffset;
    } cases[] = {
        {"within one block", {0, 3, 0, 8}, 5, 7, 7, 7},
        {"across three blocks", {0, 4, 2, 2}, 14, 6, 12, 12},
        {"across two blocks", {1, 2, 2, 3}, 7, 0, 4, 4},
        {"a whole middle block from the start of the first", {0, 0, 2, 0}, 16, 10, 16, 16},
        // Places outside the paragraph's list hold empty blocks: nothing is read past it.
        {"an end place past the list", {1, 1, 9, 4}, 5 + 3 + 4, 0, 5, 5 + 3},
        {"a start place before the list", {-3, 0, 1, 2}, 10 + 2, 10, 10, 10},
        {"the highest end place", {0, 8, INT32_MAX, 0}, 2 + 6 + 3, 2, 2 + 6, 2 + 6 + 3},
    };
    for (const Case& c : cases) {
        Ref<Line> line = lineOver(f, c.span);
        EXPECT_EQ(line->characterCount(), c.count) << c.name;
        EXPECT_EQ(line->indexOfBlockStart(line->startBlock()), 0) << c.name << ": even mid-block";
        // The start block's offset is checked above as 0, so a case that starts in this block has
        // no further answer to compare.
        if (line->startBlock() != middle) {
            EXPECT_EQ(line->indexOfBlockStart(middle), c.middleOffset) << c.name;
        }
        if (line->startBlock() != end) {
            EXPECT_EQ(line->indexOfBlockStart(end), c.endOffset) << c.name;
        }
        EXPECT_EQ(line->indexOfBlockStart(elsewhere.get()), c.elsewhereOffset) << c.name;
    }

    // Without its paragraph a line counts its ends alone.
    Ref<Line> orphan = lineOver(f, {0, 4, 2, 2});
    orphan->setParagraph(nullptr);
    // The 6 is what remains of the start block, 10 - 4, and not the middle block's length. The
    // middle block is reached through the paragraph, so its six characters drop out of the count.
    EXPECT_EQ(orphan->characterCount(), 6 + 2);
}

TEST(LightLine, BlankLinesAndTrailingSpaces) {
    ParagraphFixture f;
    // The leading bar makes block 0 empty. Block 1 holds just the line feed, and blocks 3 to 5
    // differ in their last character: space, tab and no-break space.
    f.setBlocks(u"|\n|a|ab |ab\t|ab\u00A0|x");
    struct Case {
        const char* name;
        LineSpan span;
        bool blank, trailingSpace;
    } cases[] = {
        {"one empty block", {0, 0, 0, 0}, true, false},
        {"only a line feed", {1, 0, 1, 1}, true, false},
        {"before a line feed, holding nothing", {1, 0, 1, 0}, true, false},
        {"one ordinary character", {2, 0, 2, 1}, false, false},
        {"nothing, at the end of a non-empty block", {2, 1, 2, 1}, false, false},
        {"start and end in different blocks", {0, 0, 1, 1}, false, false},
        {"an end before the start is no short line", {1, 1, 1, 0}, false, false},
        {"a start index past the text reads nothing", {2, 5, 2, 5}, false, false},
        {"a space at the end", {3, 0, 3, 3}, false, true},
        {"a space just past the line's end does not count", {3, 0, 3, 2}, false, false},
        {"a tab is no space", {4, 0, 4, 3}, false, false},
        {"nor a no-break space", {5, 0, 5, 3}, false, false},
        {"an end index of 0", {3, 0, 6, 0}, false, false},
        {"an end index past the text reads nothing", {3, 0, 3, 9}, false, false},
    };
    // Both answers are checked for each span, so a case written for one of them also guards the
    // other. Being blank depends on the block too: an empty range at the end of "a" is not blank,
    // while an empty range before the line feed is.
    for (const Case& c : cases) {
        Ref<Line> line = lineOver(f, c.span);
        EXPECT_EQ(line->isBlankLine(), c.blank) << c.name;
        EXPECT_EQ(line->endsWithWhitespace(), c.trailingSpace) << c.name;
    }
}

TEST(LightLine, ABlankLineIsAsHighAsItsParagraphsDefaultLine) {
    ParagraphFixture f;
    f.setBlocks(u"|ab");
    const float defaultHeight = f.paragraph->defaultLineHeight();
    // A default height of 0 would equal the first height tried below, and that turn could not tell
    // which of the two was returned.
    ASSERT_GT(defaultHeight, 0.0f);
    for (float height : {0.0f, 3.0f, 250.0f}) {
        Ref<Line> blank = lineOver(f, {0, 0, 0, 0});
        blank->setHeight(height);
        EXPECT_EQ(blank->GetLineHeight(), defaultHeight) << height;
        Ref<Line> text = lineOver(f, {1, 0, 1, 2});
        text->setHeight(height);
        // A line with text returns the height it was given, even 0 or one below the default, so
        // the default height is no minimum.
        EXPECT_EQ(text->GetLineHeight(), height);
    }
}

TEST(LightLine, JustificationTables) {
    ParagraphFixture f;
    f.setBlocks(u"ab |abcd|a|a |abcdefghij|ab|cd");
    // An expected table has two entries more than the counted characters, a trailing space left
    // out: "ab " counts two and has four entries. Each gap gets the whole quotient, and the
    // remainder goes one unit each to the gaps from the second on. An excess of 7 over three gaps
    // gives 2, 3, 2.
    struct Case {
        const char* name;
        LineSpan span;
        uint32_t width;
        int32_t target;
        std::vector<int32_t> table;
    } cases[] = {
        {"three characters ending in a space: one gap", {0, 0, 0, 3}, 10, 13, {0, 3, 0, 0}},
        {"four characters, an excess of 5", {1, 0, 1, 4}, 20, 25, {0, 1, 2, 2, 0, 0}},
        {"four characters, an excess of 3", {1, 0, 1, 4}, 20, 23, {0, 1, 1, 1, 0, 0}},
        {"a line as wide as the target", {1, 0, 1, 4}, 20, 20, {0, 0, 0, 0, 0, 0}},
        {"a line wider than the target", {1, 0, 1, 4}, 30, 20, {0, 0, 0, 0, 0, 0}},
        {"a width beyond the signed range", {1, 0, 1, 4}, 0x90000000u, INT32_MAX, {0, 0, 0, 0, 0, 0}},
        {"one character", {2, 0, 2, 1}, 1, 100, {}},
        {"one character and a trailing space", {3, 0, 3, 2}, 1, 100, {}},
        {"an empty line", {0, 3, 0, 3}, 0, 100, {}},
        {"across two blocks", {5, 0, 6, 2}, 10, 17, {0, 2, 3, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        Ref<Line> line = lineOver(f, c.span);
        // The width is unsigned and the target signed. Taken as a signed number, 0x90000000 would
        // be negative and look like a large shortfall, where the case expects zeros.
        line->setWidth(c.width);
        line->distributeWidthAcrossJustifiedCharacters(c.target);
        EXPECT_EQ(tableOf(line.get()), c.table) << c.name;
    }

    // Against dealing unit by unit, over every remainder of a few line lengths.
    for (int32_t end = 2; end <= 10; ++end)
        for (int32_t excess = 0; excess <= 3 * end; ++excess) {
            // The lines are the first 2 to 10 letters of block 4. Excesses from 0 to 3 * end pass
            // through each remainder of end - 1 gaps, including those that divide evenly.
            Ref<Line> line = lineOver(f, {4, 0, 4, uint32_t(end)});
            line->setWidth(100);
            line->distributeWidthAcrossJustifiedCharacters(100 + excess);
            EXPECT_EQ(tableOf(line.get()), dealtOneByOne(end, excess)) << end << " characters, excess " << excess;
        }
}

TEST(LightLine, ALaterCallReplacesTheTable) {
    ParagraphFixture f;
    f.setBlocks(u"abcd|a");
    Ref<Line> line = lineOver(f, {0, 0, 0, 4});
    line->setWidth(20);
    line->distributeWidthAcrossJustifiedCharacters(40);
    EXPECT_EQ(line->extraWidthBetween(0, 4), 20);
    // The new excess of 2 is smaller than the gaps' number and than the 20 dealt before. Adding to
    // the old table, or leaving any of its entries in place, would show in the result.
    line->distributeWidthAcrossJustifiedCharacters(22);
    EXPECT_EQ(tableOf(line.get()), (std::vector<int32_t>{0, 0, 1, 1, 0, 0}));
    // A line that now has too few characters loses its table.
    line->setUiEndIndexWithinBlock(1);
    // Changing the end index is followed by a new call here, and it is that call which is expected
    // to drop the table, since one character leaves no gap.
    line->distributeWidthAcrossJustifiedCharacters(40);
    EXPECT_EQ(line->extraWidths(), nullptr);
    EXPECT_EQ(line->extraWidthBetween(0, 4), 0);
}

TEST(LightLine, AWideTargetIsDealtAtOnce) {
    ParagraphFixture f;
    f.setBlocks(u"abcdefgh");
    Ref<Line> line = lineOver(f, {0, 0, 0, 8});
    line->setWidth(5);
    // The excess is over two billion units, so the shares have to come from a division; a loop
    // over single units would be far too slow.
    line->distributeWidthAcrossJustifiedCharacters(INT32_MAX);
    const int64_t excess = int64_t(INT32_MAX) - 5;
    EXPECT_EQ(line->extraWidthBetween(0, 8), excess);
    // This pins the remainder that the next lines rely on. Eight characters have seven gaps: the
    // first gets the plain quotient, the next three one unit more, and the fifth the plain
    // quotient again.
    ASSERT_EQ(excess % 7, 3);
    EXPECT_EQ(line->extraWidthBetween(0, 1), excess / 7);
    EXPECT_EQ(line->extraWidthBetween(3, 4), excess / 7 + 1);
    EXPECT_EQ(line->extraWidthBetween(4, 5), excess / 7);
}

TEST(LightLine, SumsOverPositionsAndTheirBounds) {
    ParagraphFixture f;
    f.setBlocks(u"abcde");
    Ref<Line> line = lineOver(f, {0, 0, 0, 5});
    line->setWidth(0);
    line->distributeWidthAcrossJustifiedCharacters(10);
    // Ten units over four gaps give 2 each, and the remaining two go to the second and third gaps.
    // The sums below are worked out from this table, so the test stops if it differs.
    ASSERT_EQ(tableOf(line.get()), (std::vector<int32_t>{0, 2, 3, 3, 2, 0, 0}));
    // A sum takes the entries from + 1 up to and including to: 1 to 3 gives 3 + 3 = 6, and equal
    // or reversed positions give 0. The INT32_MAX start checks that from + 1 is not computed in a
    // way that overflows.
    struct Case {
        int32_t from, to, sum;
    } cases[] = {
        {0, 5, 10},
        {0, 1, 2},
        {1, 3, 6},
        {2, 2, 0},
        {3, 1, 0},
        // Positions outside the table add nothing.
        {-4, 2, 5},
        {3, 50, 2},
        {INT32_MIN, INT32_MAX, 10},
        {INT32_MAX, INT32_MAX, 0},
        {-9, -2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line->extraWidthBetween(c.from, c.to), c.sum) << c.from << " to " << c.to;
        Size size{7.5f, 3.0f};
        // The size is changed in place: the same sum is added to its width and the height stays.
        // These values are exact as floats, so they can be compared for equality.
        line->updateSize(size, c.from, c.to);
        EXPECT_EQ(size.width, 7.5f + float(c.sum)) << c.from << " to " << c.to;
        EXPECT_EQ(size.height, 3.0f);
    }

    // This line has the same span but was not given a table, so its size must come back unchanged.
    Ref<Line> plain = lineOver(f, {0, 0, 0, 5});
    Size size{7.5f, 3.0f};
    plain->updateSize(size, 0, 5);
    EXPECT_EQ(size.width, 7.5f) << "no table, nothing added";
}

}  // namespace
}  // namespace tsr
