/*
 * Checks how a position in a rich text document moves, which paragraph, section and tables it
 * reports, and how ranges are built from two positions. A position is a start node plus a signed
 * offset, so one place can be written relative to a paragraph or to the root content. The tests
 * build a small document, ask or move positions in it, and compare with glyph offsets counted by
 * hand. Positions keep the paragraph and tables they found, so several tests ask first, then move
 * or reassign, and ask again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {
namespace {

// The index 0xFFFFFFFFu puts the paragraph after those already in the container. Empty text adds
// no run, which leaves a paragraph holding only its mark. The returned pointer is plain, so the
// caller has to keep the document alive.
Paragraph1* addPositionTestParagraph(DocumentObjectContainer1* container, std::u16string_view text) {
    Paragraph1* paragraph = container->NewParagraph(0xFFFFFFFFu);
    if (!text.empty()) paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::create(text).get());
    return paragraph;
}

// One section: "ab cd" and its mark (glyphs 0 to 5), "ef" and its mark (6 to 8).
struct TwoParagraphDocument {
    TwoParagraphDocument() {
        section = document->GetDocumentContent()->NewSection(0);
        first = addPositionTestParagraph(section, u"ab cd");
        second = addPositionTestParagraph(section, u"ef");
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }

    // The plain pointers below point into this document and are usable only while the fixture
    // lives.
    Ref<Document1> document = make<Document1>();
    Section1* section;
    Paragraph1* first;
    Paragraph1* second;
};

// A target outside the text is cut to 0 or to the total length: 4 + 100 becomes 9, and 6 + 1 - 100
// becomes 0. MoveToEnd differs from a long move, as it stops on the final mark at 8 instead of
// behind it at 9; IsAtEndOfDocument holds for both.
TEST(DocumentPosition, MovesClampToTheTextUnlessOutsidePositionsAreAllowed) {
    TwoParagraphDocument doc;
    // Five characters and a mark, two characters and a mark: 5 + 1 + 2 + 1. The single section
    // adds no glyph of its own.
    ASSERT_EQ(doc.content()->GetGlyphLength(), 9u);

    Ref<DocumentPosition> pastEnd = doc.first->newOffsetPosition(4);
    pastEnd->Move(100);
    EXPECT_EQ(pastEnd->m_start.get(), doc.content()) << "the top-level parent becomes the start node";
    EXPECT_EQ(pastEnd->GetGlyphOffset(), 9u) << "after the final mark";
    EXPECT_TRUE(pastEnd->IsAtEndOfDocument());

    Ref<DocumentPosition> atEnd = doc.first->newOffsetPosition(1);
    atEnd->MoveToEnd();
    EXPECT_EQ(atEnd->m_start.get(), doc.second);
    EXPECT_EQ(atEnd->GetGlyphOffset(), 8u) << "on the final mark";
    EXPECT_TRUE(atEnd->IsAtEndOfDocument());

    Ref<DocumentPosition> beforeStart = doc.second->newOffsetPosition(1);
    beforeStart->Move(-100);
    EXPECT_EQ(beforeStart->m_start.get(), doc.content());
    EXPECT_EQ(beforeStart->m_lOffset, 0);
}

// The mode decides the outside flag of the new position: 0 clears it, 1 sets it, and the other
// values used here (2, 7 and -1) take it over from the source. From glyph 2, a count of -5 then
// gives -3 where outside places are allowed and 0 where they are not; a count of 20 gives 22 or 9.
TEST(DocumentPosition, NewDocumentPositionSetsClearsOrKeepsTheOutsideFlag) {
    struct Case {
        bool sourceAllowsOutside;
        int32_t mode;
        int32_t count;
        int32_t offset;  // relative to the root content afterwards
    };
    const Case cases[] = {
        {true, 0, -5, 0}, {false, 1, -5, -3}, {true, 2, -5, -3}, {false, 2, -5, 0},
        {true, 0, 20, 9}, {false, 1, 20, 22}, {true, 7, 20, 22}, {false, -1, 20, 9},
    };
    TwoParagraphDocument doc;
    for (const Case& c : cases) {
        Ref<DocumentPosition> source = doc.first->newOffsetPosition(2);
        source->m_bAllowOutsideDocument = c.sourceAllowsOutside;
        Ref<DocumentPosition> moved = source->NewDocumentPosition(c.count, c.mode);
        // Puts every result on the same start node, so that m_lOffset can be compared. The offset
        // is signed and can show -3, a place before the text.
        moved->StartRelativeToTopLevelParent();
        EXPECT_EQ(moved->m_lOffset, c.offset) << "mode " << c.mode << " count " << c.count;
        EXPECT_EQ(source->GetGlyphOffset(), 2u) << "the source does not move";
    }
}

// The bounds of a move come from the position's top-level parent. Here that is the header, so 1 -
// 5 is cut to the header's own offset 0.
TEST(DocumentPosition, BackwardMovesInAHeaderStopAtItsStart) {
    TwoParagraphDocument doc;
    HeaderFooter1* header = doc.section->GetOrCreateDefaultHeader();
    auto* paragraph = cast<Paragraph1>(header->GetObject(0));
    paragraph->NewTextRun(0)->SetText(String::create(std::u16string_view(u"hd")).get());
    Ref<DocumentPosition> position = paragraph->newOffsetPosition(1);
    position->Move(-5);
    EXPECT_EQ(position->GetTopLevelParent(), header);
    EXPECT_EQ(position->m_start.get(), header) << "the main text is not entered";
    EXPECT_EQ(position->m_lOffset, 0);
    EXPECT_EQ(position->GetSection(), nullptr) << "a header is outside the main text";
}

TEST(DocumentPosition, EachTableLevelAndTheInnermostTableHaveSlotsOfTheirOwn) {
    // A paragraph, then an outer table whose first cell holds an inner table before its
    // paragraph; the position lies in the inner table's text.
    auto document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    addPositionTestParagraph(section, u"x");
    Table1* outer = section->NewTable(0xFFFFFFFFu);
    TableRow1* row = outer->NewRow(0);
    TableCell1* cell = row->NewCell(0);
    row->NewCell(1);
    Table1* inner = cell->NewTable(0);
    inner->NewRow(0)->NewCell(0);
    auto* innerParagraph = cast<Paragraph1>(cast<TableCell1>(inner->GetObject(0)->GetObject(0))->GetObject(0));
    innerParagraph->NewTextRun(0)->SetText(String::create(std::u16string_view(u"in")).get());
    ASSERT_EQ(inner->GetTableLevel(), 2u);

    const uint32_t innermost = 0xFFFFFFFFu;
    // The innermost query takes each place among the levels in turn, so an answer kept for one
    // level and wrongly given for another would show.
    const std::vector<std::vector<uint32_t>> orders = {
        {innermost, 0, 1, 2}, {0, innermost, 1, 2}, {1, 0, innermost, 2}, {2, 1, 0, innermost}};
    auto expected = [&](uint32_t level) -> Table1* {
        return level == innermost ? inner : level == 1 ? outer : level == 2 ? inner : nullptr;
    };
    for (const auto& order : orders) {
        Ref<DocumentPosition> position =
            document->GetDocumentContent()->newOffsetPosition(innerParagraph->GetGlyphOffset() + 1);
        for (uint32_t level : order) {
            EXPECT_EQ(position->GetTable_(level), expected(level))
                << "level " << static_cast<int32_t>(level) << " asked after " << order.front();
        }
    }

    // A move out of the inner table drops only the entries that no longer hold the position.
    Ref<DocumentPosition> position = innerParagraph->newOffsetPosition(1);
    // Both calls are made for what they store: the caches must hold the inner and the outer table
    // before the move can drop one of them.
    position->GetTable_(innermost);
    position->GetTable_(1);
    // The position stands one glyph into the inner table, so a move by that table's whole length
    // leaves it but stays in the outer one. The move itself clears the innermost entry, before any
    // new query; the entry at index 1 is kept because the outer table still holds the place.
    position->Move(static_cast<int32_t>(inner->GetGlyphLength()));
    EXPECT_EQ(position->m_pInnermostTableCache, nullptr);
    ASSERT_GE(position->m_pTablesCache.size(), 2u);
    EXPECT_EQ(position->m_pTablesCache[1].get(), outer);
    EXPECT_EQ(position->GetTable_(innermost), outer);
}

// MoveWord returns the signed distance travelled in glyphs, so moved is to minus from: 4 back to 0
// gives -4. The flag picks whether the walk stops at starts or at ends of words. Going forward, a
// walk to starts gets no further than the final mark at 5, while a walk to ends may reach 6.
// Running out of words just ends the walk.
TEST(DocumentPosition, WordMovesStopAtTheEndsOfTheText) {
    struct Case {
        uint32_t from;
        int32_t words;
        bool toStart;
        int32_t moved;
        uint32_t to;
    };
    // "ab cd" and the final mark at 5; the text ends at 6.
    const Case cases[] = {
        {3, 1, true, 2, 5},  // no word starts after "cd": the walk ends on the final mark
        {5, 1, true, 0, 5},  // snaps back to "cd", then forward again to the end
        {5, 1, false, 1, 6},  // the end of the text is the end of a word
        {0, 2, false, 6, 6},  // "ab", then "cd" and the end
        {4, -1, true, -4, 0},  // snaps to "cd", then back to "ab"
        {1, -3, true, -1, 0},  // the start of the text ends every backward walk
    };
    auto document = make<Document1>();
    Paragraph1* paragraph = addPositionTestParagraph(document->GetDocumentContent()->NewSection(0), u"ab cd");
    for (const Case& c : cases) {
        Ref<DocumentPosition> position = paragraph->newOffsetPosition(c.from);
        EXPECT_EQ(position->MoveWord(c.words, c.toStart), c.moved) << "from " << c.from << " by " << c.words;
        EXPECT_EQ(position->GetGlyphOffset(), c.to) << "from " << c.from << " by " << c.words;
    }
}

// The characters lie on glyphs 0 to 6, the mark on 7, and the end is 8. In these rows the start
// side follows the glyph after the position and the end side the one before it: at 3, between
// comma and space, only the end side is in a word, and at 4 only the start side. Offset 8 ends a
// word although neither side lies in one.
TEST(DocumentPosition, WordPredicatesAndSpaces) {
    auto document = make<Document1>();
    Paragraph1* paragraph = addPositionTestParagraph(document->GetDocumentContent()->NewSection(0), u"ab, cd ");
    struct Case {
        uint32_t at;
        bool startOfWord, endOfWord, inWordStartSide, inWordEndSide;
    };
    const Case cases[] = {
        {0, true, false, true, false},  // "ab": start-side decides at offset 0
        {1, false, false, true, true},   {3, false, true, false, true},  // after "ab,": punctuation belongs to the word
        {4, true, false, true, false},   {6, false, true, false, true},  // after "cd", on the trailing space
        {7, false, false, false, false},  // after the space, on the mark
        {8, false, true, false, false},  // the very end of the text, after a space
    };
    for (const Case& c : cases) {
        Ref<DocumentPosition> position = paragraph->newOffsetPosition(c.at);
        EXPECT_EQ(position->IsAtStartOfWord(), c.startOfWord) << c.at;
        EXPECT_EQ(position->IsAtEndOfWord(), c.endOfWord) << c.at;
        EXPECT_EQ(position->IsInWord(true, false), c.inWordStartSide) << c.at;
        EXPECT_EQ(position->IsInWord(false, false), c.inWordEndSide) << c.at;
    }
    // The second argument decides about punctuation: a comma counts as a space only when it is
    // true. A zero character counts as a space as well.
    EXPECT_TRUE(DocumentPosition::CharIsSpace(u'\u3000', false)) << "ideographic space, by the Unicode classes";
    EXPECT_TRUE(DocumentPosition::CharIsSpace(u'\u2003', false));
    EXPECT_TRUE(DocumentPosition::CharIsSpace(0, false));
    EXPECT_FALSE(DocumentPosition::CharIsSpace(u',', false));
    EXPECT_TRUE(DocumentPosition::CharIsSpace(u',', true));
    EXPECT_FALSE(DocumentPosition::CharIsSpace(u'\u00e9', true)) << "a letter outside ASCII";
}

// The first section owns glyphs 0 to 3 and the second 4 to 5. A position at the total length 6 can
// be made, but it lies in no section and both predicates are false there. Only the first section
// has a section mark, hence 2 + 1 + 1 + 1 + 1 = 6.
TEST(DocumentPosition, SectionLookupEndsBeforeTheTotalLength) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Section1* first = content->NewSection(0);
    addPositionTestParagraph(first, u"ab");
    Section1* second = content->NewSection(1);
    addPositionTestParagraph(second, u"c");
    // "ab", its mark and the section mark (0 to 3), then "c" and its mark.
    const uint32_t total = content->GetGlyphLength();
    ASSERT_EQ(total, 6u);
    struct Case {
        uint32_t at;
        Section1* section;
        bool startOfSection, endOfSection;
    };
    const Case cases[] = {
        {0, first, true, false},  {3, first, false, true},        {4, second, true, false},
        {5, second, false, true}, {total, nullptr, false, false},
    };
    for (const Case& c : cases) {
        Ref<DocumentPosition> position = content->newOffsetPosition(c.at);
        EXPECT_EQ(position->GetSection(), c.section) << c.at;
        EXPECT_EQ(position->IsAtStartOfSection(), c.startOfSection) << c.at;
        EXPECT_EQ(position->IsAtEndOfSection(), c.endOfSection) << c.at;
    }
}

// A copied range writes its end relative to the node its start uses. The end is glyph 7, one into
// the second paragraph, so the copy holds the first paragraph with offset 7, more than that
// paragraph's own 6 glyphs. An m_lOffset may therefore lie beyond its start node.
TEST(DocumentRange, CopyReexpressesTheEndOnTheStartNodeAndDropsTableLevels) {
    TwoParagraphDocument doc;
    Ref<DocumentPosition> start = doc.first->newOffsetPosition(1);
    Ref<DocumentPosition> end = doc.second->newOffsetPosition(1);
    // Set before the range is made, so the range's own start carries level 2: the copy must lose
    // it, and the range must keep it through SetStart.
    start->SetTableLevel(2);
    auto range = make<DocumentRange>(start.get(), end.get());
    EXPECT_NE(range->GetStart(), start.get()) << "the range keeps copies";
    Ref<DocumentRange> copy = range->copy();
    EXPECT_EQ(copy->GetEnd()->m_start.get(), doc.first);
    EXPECT_EQ(copy->GetEnd()->m_lOffset, 7);
    EXPECT_EQ(copy->GetStart()->GetTableLevel(), 0u);
    EXPECT_FALSE(copy->IsEmpty());

    // setContent takes the place but keeps the receiver's table level.
    Ref<DocumentPosition> other = doc.second->newOffsetPosition(0);
    range->SetStart(other.get());
    EXPECT_EQ(range->GetStart()->GetGlyphOffset(), 6u);
    EXPECT_EQ(range->GetStart()->GetTableLevel(), 2u);
    range->SetEnd(other.get());
    EXPECT_TRUE(range->IsEmpty());
}

// Paragraph ranges stop in front of the mark, here 0 to 5. The two partial ranges give null, not
// an empty range, when nothing lies between the position and the paragraph's end or start, as at 5
// and 6 below, so callers have to check the result.
TEST(DocumentPosition, ParagraphRangesAndPredicates) {
    TwoParagraphDocument doc;
    Ref<DocumentPosition> inFirst = doc.content()->newOffsetPosition(2);
    Ref<DocumentRange> paragraph = inFirst->GetParagraphRange(false);
    EXPECT_EQ(paragraph->GetStart()->GetGlyphOffset(), 0u);
    EXPECT_EQ(paragraph->GetEnd()->GetGlyphOffset(), 5u) << "up to the mark";
    Ref<DocumentRange> toEnd = inFirst->GetRangeToEndOfParagraph();
    ASSERT_TRUE(toEnd);
    EXPECT_EQ(toEnd->GetEnd()->GetGlyphOffset(), 5u);
    Ref<DocumentRange> fromStart = inFirst->GetRangeFromStartOfParagraph();
    ASSERT_TRUE(fromStart);
    EXPECT_EQ(fromStart->GetStart()->GetGlyphOffset(), 0u);
    EXPECT_EQ(fromStart->GetEnd()->GetGlyphOffset(), 2u);
    EXPECT_EQ(doc.content()->newOffsetPosition(5)->GetRangeToEndOfParagraph(), nullptr) << "on the mark";
    EXPECT_EQ(doc.content()->newOffsetPosition(6)->GetRangeFromStartOfParagraph(), nullptr);
    EXPECT_TRUE(doc.content()->newOffsetPosition(5)->IsAtEndOfParagraph());
    EXPECT_TRUE(doc.content()->newOffsetPosition(6)->IsAtStartOfParagraph());
    EXPECT_EQ(doc.content()->newOffsetPosition(7)->GetParagraph(), doc.second);
}

// A position that takes another's content answers from the other's place whatever it had found
// before: the paragraph, the table at each level and the innermost one.
TEST(DocumentPosition, TakingAnothersContentAnswersAsAFreshPositionThere) {
    Ref<Document1> document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Section1* section = content->NewSection(0);
    addPositionTestParagraph(section, u"before");
    Table1* outer = section->NewTable(0xFFFFFFFFu);
    TableCell1* cell = outer->NewRow(0xFFFFFFFFu)->NewCell(0xFFFFFFFFu);
    cast<Paragraph1>(cell->GetObject(0))->NewTextRun(0)->SetText(String::literal(u"outer").get());
    Table1* inner = cell->NewTable(0xFFFFFFFFu);
    TableCell1* innerCell = inner->NewRow(0xFFFFFFFFu)->NewCell(0xFFFFFFFFu);
    cast<Paragraph1>(innerCell->GetObject(0))->NewTextRun(0)->SetText(String::literal(u"inner").get());
    addPositionTestParagraph(cell, u"cell end");
    addPositionTestParagraph(section, u"after");
    // The offsets below are read after the last change to the tree, so what was cached while
    // building it is dropped first.
    content->ClearCache();
    const uint32_t inOuter = cell->GetGlyphOffset() + 2;
    const uint32_t inInner = innerCell->GetGlyphOffset() + 2;
    const uint32_t after = outer->GetGlyphAfterOffset() + 2;
    // Everything a position finds and keeps, asked of it.
    const auto found = [](DocumentPosition* position) {
        return std::vector<const void*>{position->GetParagraph(), position->GetTable_(0), position->GetTable_(1),
                                        position->GetTable_(0xFFFFFFFFu)};
    };
    const struct Case {
        const char* name;
        uint32_t from, to;
    } cases[] = {
        {"out of a nested table to plain text", inInner, 2},
        {"out of a nested table into the outer one", inInner, inOuter},
        {"from plain text into a nested table", after, inInner},
        {"within the nested table", inInner, inInner + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DocumentPosition> receiver = content->newOffsetPosition(c.from);
        // Fills the receiver with answers for its old place, so that any left over after
        // setContent would show.
        found(receiver.get());
        Ref<DocumentPosition> source = content->newOffsetPosition(c.to);
        found(source.get());
        receiver->setContent(source.get());
        Ref<DocumentPosition> fresh = content->newOffsetPosition(c.to);
        EXPECT_EQ(found(receiver.get()), found(fresh.get()));
        // The same taken from a source that found nothing yet.
        Ref<DocumentPosition> unasked = content->newOffsetPosition(c.from);
        found(unasked.get());
        // This source has nothing to hand over but its place, so the receiver must drop its old
        // entries and search again.
        unasked->setContent(content->newOffsetPosition(c.to).get());
        EXPECT_EQ(found(unasked.get()), found(fresh.get()));
    }
    // Taking its own content keeps the place and finds afresh.
    Ref<DocumentPosition> self = content->newOffsetPosition(inInner);
    found(self.get());
    // Receiver and source are one object, so the place must survive the clearing of the kept
    // entries. The last check names the inner table outright and does not lean on a second
    // position being right.
    self->setContent(self.get());
    EXPECT_EQ(self->GetGlyphOffset(), inInner);
    EXPECT_EQ(found(self.get()), found(content->newOffsetPosition(inInner).get()));
    EXPECT_EQ(self->GetTable_(0xFFFFFFFFu), inner);
}

// A move past its paragraph's end keeps the next paragraph where that one holds the new place;
// wherever it lands, the position finds what a position made there finds.
TEST(DocumentPosition, AMoveOnFindsWhatAFreshPositionThereFinds) {
    Ref<Document1> document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Section1* section = content->NewSection(0);
    Paragraph1* one = addPositionTestParagraph(section, u"one");
    Paragraph1* two = addPositionTestParagraph(section, u"two");
    // No text and no mark: no glyphs, its neighbours meet at its offset.
    addPositionTestParagraph(section, u"")->SetHasEndMarker(false);
    Paragraph1* three = addPositionTestParagraph(section, u"three");
    TableCell1* cell = section->NewTable(0xFFFFFFFFu)->NewRow(0xFFFFFFFFu)->NewCell(0xFFFFFFFFu);
    Paragraph1* inCell = cast<Paragraph1>(cell->GetObject(0));
    inCell->NewTextRun(0)->SetText(String::literal(u"c1").get());
    Paragraph1* alsoInCell = addPositionTestParagraph(cell, u"c2");
    Paragraph1* after = addPositionTestParagraph(section, u"after");
    Paragraph1* nextSection = addPositionTestParagraph(content->NewSection(0xFFFFFFFFu), u"next");
    content->ClearCache();
    const auto found = [](DocumentPosition* position) {
        return std::vector<const void*>{position->GetParagraph(), position->GetTable_(0), position->GetTable_(1),
                                        position->GetTable_(0xFFFFFFFFu)};
    };
    const auto at = [](Paragraph1* paragraph, uint32_t offset) { return paragraph->GetGlyphOffset() + offset; };
    const struct Case {
        const char* name;
        uint32_t from;
        int32_t by;
    } cases[] = {
        {"into the next paragraph", at(one, 1), 4},
        {"onto the next paragraph's start", at(one, 3), 1},
        {"past an empty paragraph into the one after it", at(two, 2), 3},
        {"two paragraphs on", at(one, 0), 9},
        {"into a table after the paragraph", at(three, 4), 3},
        {"from one paragraph of a cell into the next", at(inCell, 1), 2},
        {"out of the cell into the paragraph after the table", at(alsoInCell, 1), 4},
        {"into the next section", at(after, 3), 4},
        {"back into the paragraph before", at(two, 1), -3},
        {"within the paragraph", at(three, 1), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DocumentPosition> moved = content->newOffsetPosition(c.from);
        // Makes the position keep its paragraph and tables, so the move has something to update or
        // drop.
        found(moved.get());
        moved->Move(c.by);
        Ref<DocumentPosition> fresh = content->newOffsetPosition(moved->GetGlyphOffset());
        EXPECT_EQ(moved->GetGlyphOffset(), uint32_t(int32_t(c.from) + c.by));
        EXPECT_EQ(found(moved.get()), found(fresh.get()));
    }
    // Each case lands where the case says: the fixture's offsets are as counted.
    EXPECT_EQ(content->newOffsetPosition(at(one, 1) + 4)->GetParagraph(), two);
    EXPECT_EQ(content->newOffsetPosition(at(two, 2) + 3)->GetParagraph(), three);
    EXPECT_EQ(content->newOffsetPosition(at(inCell, 1) + 2)->GetParagraph(), alsoInCell);
    EXPECT_EQ(content->newOffsetPosition(at(alsoInCell, 1) + 4)->GetParagraph(), after);
    EXPECT_EQ(content->newOffsetPosition(at(after, 3) + 4)->GetParagraph(), nextSection);
}

}  // namespace
}  // namespace tsr
