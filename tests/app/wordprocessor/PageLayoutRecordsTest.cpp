// The page layout's tree of records: frame lengths and positions, column bounds and offsets, a
// section's page setup and where a continuation resumes.
#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/Dictionary.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextFont.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using layoutgeometry::makeRect;
using testing::layout::expectRectNear;
using testing::layout::frameOver;
using testing::layout::LayoutDocument;
using testing::layout::PageSetup;

// "abcdefghij" four times over four paragraphs: 44 glyphs with the marks.
struct TextFixture {
    LayoutDocument d;
    // Declared after d because its initializer calls d.addSection(), and members are initialised
    // in declaration order. The section goes in ahead of the document's own empty one, so its text
    // starts at glyph 0.
    Section1* section = d.addSection();
    TextFixture() {
        // Each paragraph takes 11 glyphs, ten letters and a mark. Paragraphs therefore start at 0,
        // 11, 22 and 33, with their marks at 10, 21, 32 and 43; the offsets used in the tests are
        // picked against these boundaries.
        for (int i = 0; i < 4; ++i) d.addParagraph(section, u"abcdefghij");
    }
};

// The length counts from the frame's start, so a start at 3 puts the end at 3 + 5 = 8 and then at
// 3 + 2 = 5. A pointer taken to the end stays good across length changes, which is why the test
// reads the second value through the pointer from the first.
TEST(PageLayoutColumnFrame, SetLengthKeepsOneEndObjectThatFollowsTheLastLength) {
    TextFixture f;
    Ref<ParagraphFrame> frame = ParagraphFrame::initWithCTFrame(nullptr, f.d.at(3).get());
    // Until a length is set there is no end position at all, so callers must be ready for null
    // here.
    EXPECT_EQ(frame->endPosition(), nullptr);
    frame->SetLength(5);
    DocumentPosition* end = frame->endPosition();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetGlyphOffset(), 8u);
    frame->SetLength(2);
    EXPECT_EQ(frame->endPosition(), end);
    EXPECT_EQ(end->GetGlyphOffset(), 5u);
    // The start was copied: moving the caller's position does not move the frame.
    EXPECT_NE(frame->startPosition(), nullptr);
    // Neither length change moved the start.
    EXPECT_EQ(frame->startPosition()->GetGlyphOffset(), 3u);
}

// Favouring the start makes the range half-open as [10, 20); favouring the end makes it (10, 20].
// Two frames that meet at 20 thus never both claim it for the same choice, and one of them does.
TEST(PageLayoutColumnFrame, BoundaryPositionsBelongToTheFrameTheCallerFavours) {
    TextFixture f;
    Ref<ParagraphFrame> frame = frameOver(f.d, 10, 20);
    struct Case {
        uint32_t at;
        bool favourStart;
        bool contained;
    } cases[] = {
        {10, true, true}, {10, false, false}, {20, true, false}, {20, false, true},
        {15, true, true}, {15, false, true},  {9, true, false},  {21, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame->ContainsDocumentPosition(f.d.at(c.at).get(), c.favourStart), c.contained)
            << c.at << (c.favourStart ? " favouring the start" : " favouring the end");
    // A null position counts as outside the frame instead of being an error.
    EXPECT_FALSE(frame->ContainsDocumentPosition(nullptr, true));
}

// The count is unsigned in the call, yet 0xFFFFFFFF moves back by one: 10 and 20 go to 13 and 23,
// then to 12 and 22. Both ends move together, so the length stays 10.
TEST(PageLayoutColumnFrame, OffsetsMoveByACountReadAsSigned) {
    TextFixture f;
    Ref<ParagraphFrame> frame = frameOver(f.d, 10, 20);
    frame->IncrementDocumentOffsetsBy(3);
    EXPECT_EQ(frame->startPosition()->GetGlyphOffset(), 13u);
    EXPECT_EQ(frame->endPosition()->GetGlyphOffset(), 23u);
    frame->IncrementDocumentOffsetsBy(0xFFFFFFFFu);
    EXPECT_EQ(frame->startPosition()->GetGlyphOffset(), 12u);
    EXPECT_EQ(frame->endPosition()->GetGlyphOffset(), 22u);
}

// A frame moved on after an edit before it keeps the paragraphs its positions found only where the
// caller says the edit kept to one paragraph; after a join it finds them again. Either way each
// position answers as a fresh one at its offset does.
TEST(PageLayoutColumnFrame, AFrameMovedWithItsTextKeepsItsParagraphsOnlyWhereNoneWereJoined) {
    struct Case {
        const char* name;
        // Where the letter is inserted, or the first glyph of the one-glyph range [at, at + 1)
        // that is deleted. Glyph 13 lies inside the second paragraph and 21 is that paragraph's
        // mark.
        uint32_t at;
        const char16_t* typed;  // none: the glyph at `at` deleted
        // Serves twice: it is passed to the frame as the caller's promise about the edit, and it
        // is also the expected answer to whether the frame still begins its paragraph.
        bool paragraphsKept;
    } cases[] = {
        {"a letter typed into the paragraph before", 13, u"x", true},
        {"a letter deleted from the paragraph before", 13, nullptr, true},
        {"the paragraph mark before the frame deleted, joining the two", 21, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFixture f;
        // The third paragraph, up to the fourth's start.
        Ref<ParagraphFrame> frame = frameOver(f.d, 22, 33);
        // Besides checking for null, these two calls make the positions find their paragraphs
        // before the edit. Without them there would be nothing found earlier for the move to keep
        // or to look up again.
        ASSERT_TRUE(frame->startPosition()->GetParagraph());
        ASSERT_TRUE(frame->endPosition()->GetParagraph());
        Ref<DocumentPosition> at = f.d.at(c.at);
        int32_t shift = 0;
        if (c.typed) {
            f.d.document->InsertText(at.get(), String::literal(c.typed).get());
            shift = int32_t(std::u16string_view(c.typed).size());
        } else {
            Ref<DocumentPosition> end = f.d.at(c.at + 1);
            f.d.document->DeleteContent(at.get(), end.get());
            // Deleting one glyph pulls everything after it back by one, so the frame should go
            // from 22 and 33 to 21 and 32.
            shift = -1;
        }
        // The edit comes first and the frame is moved afterwards, so any new paragraph lookup sees
        // the edited text. A shift of -1 is converted to 0xFFFFFFFF and read back as signed.
        frame->IncrementDocumentOffsetsBy(uint32_t(shift), c.paragraphsKept);
        EXPECT_EQ(frame->startPosition()->glyphOffset(), uint32_t(22 + shift));
        EXPECT_EQ(frame->endPosition()->glyphOffset(), uint32_t(33 + shift));
        // The reference is a position newly made at the same offset in the edited document, so a
        // stale paragraph left in the frame's own position would show as a different pointer.
        for (DocumentPosition* position : {frame->startPosition(), frame->endPosition()})
            EXPECT_EQ(position->GetParagraph(), f.d.at(position->glyphOffset())->GetParagraph())
                << "at " << position->glyphOffset();
        // After the join the frame starts at 21, inside a paragraph that now begins at 11, so it
        // no longer begins one. After the other two edits its start moves along with its
        // paragraph's start.
        EXPECT_EQ(frame->GetFirstParagraphFrameForParagraph(), c.paragraphsKept);
    }
}

// What counts is the start: 0 and 11 are paragraph starts, while 4 lies within the first
// paragraph. Where the frame ends does not matter; the frame 0 to 4 stops early and still begins
// its paragraph.
TEST(PageLayoutColumnFrame, OnlyTheFrameAtItsParagraphsStartBeginsIt) {
    TextFixture f;
    EXPECT_TRUE(frameOver(f.d, 0, 4)->GetFirstParagraphFrameForParagraph());
    EXPECT_FALSE(frameOver(f.d, 4, 11)->GetFirstParagraphFrameForParagraph());
    EXPECT_TRUE(frameOver(f.d, 11, 22)->GetFirstParagraphFrameForParagraph());
}

TEST(PageLayoutColumnFrame, TextFrameLinesAndReuse) {
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(text::TextFont::fontWithName(u"Helvetica", 12), Ref<String>(kCTFontAttributeName()));
    auto text =
        make<AttributedString>(String::literal(u"one two three four five six seven eight").get(), attributes.get());
    Ref<CTFramesetter> framesetter = CTFramesetterCreateWithAttributedString(text.get());
    graphics::Path path;
    // The path is narrow so that the text wraps into several lines, and its height of 400 is the
    // top edge that the first line's height is measured from below.
    path.addRect(makeRect(0, 0, 60, 400));
    // A range of length zero asks the framesetter to lay out text from that start for as long as
    // it fits the path.
    Ref<CTFrame> laid = CTFramesetterCreateFrame(framesetter.get(), CFRangeMake(0, 0), path, nullptr);
    // An assertion that ends the test, since origins[1] is read further down and needs a second
    // line.
    ASSERT_GT(CTFrameGetLines(laid.get()).size(), 1u);

    TextFixture f;
    Ref<ParagraphFrame> frame = ParagraphFrame::initWithCTFrame(laid, f.d.at(0).get());
    EXPECT_EQ(frame->GetCountOfLines(), CTFrameGetLines(laid.get()).size());
    // The first line reaches from the top of the path to its descent below the first baseline.
    std::vector<Point> origins(CTFrameGetLines(laid.get()).size());
    // The zero-length range here means all lines, and one origin is written for each, so the
    // vector must already hold as many entries as there are lines.
    CTFrameGetLineOrigins(laid.get(), CFRangeMake(0, 0), origins.data());
    double descent = 0;
    CTLineGetTypographicBounds(CTFrameGetLines(laid.get())[0].get(), nullptr, &descent, nullptr);
    // Core Text's y grows upwards, so the gap above the first baseline is 400 minus its y. A
    // baseline at 389 with a descent of 3 would give 11 + 3 = 14.
    EXPECT_NEAR(frame->GetHeightOfFirstLine(), 400 - origins[0].y + descent, 1e-3);
    // A later line is as tall as the distance between its baseline and the one above.
    EXPECT_NEAR(DocumentLayoutHelper::GetHeightOfLineInFrame(frame.get(), 1), origins[0].y - origins[1].y, 1e-3);
    // A line index past the last line answers zero height.
    EXPECT_EQ(DocumentLayoutHelper::GetHeightOfLineInFrame(frame.get(), 1000), 0);
    // Reuse lets go of the text frame, and the line count then falls to zero rather than keeping
    // the old number.
    frame->Reuse();
    EXPECT_EQ(frame->GetTextFrame(), nullptr);
    EXPECT_EQ(frame->GetCountOfLines(), 0u);
}

TEST(PageLayoutColumnInfo, BoundsAreTheUnionOfItsFrames) {
    TextFixture f;
    Ref<ColumnInfo> column = ColumnInfo::initWithParent(nullptr);
    column->setRect(makeRect(72, 90, 468, 600));
    // A rectangle set by hand, so that the update below can be seen to keep its origin and width
    // when there are no frames.
    column->UpdateRectFromParagraphFrames();
    expectRectNear(column->rect(), makeRect(72, 90, 468, 0), 0, "no frames: only the height goes");

    column->AddParagraphFrame(frameOver(f.d, 0, 5, makeRect(72, 100, 200, 50)));
    column->AddParagraphFrame(frameOver(f.d, 5, 9, makeRect(72, 150, 180, 30)));
    // The frames span x 72 to 272 and y 100 to 180, hence 200 by 80. The earlier rectangle takes
    // no part in the union: its top of 90 and width of 468 are gone.
    column->UpdateRectFromParagraphFrames();
    expectRectNear(column->rect(), makeRect(72, 100, 200, 80), 0, "two paragraph frames");

    // A table frame counts with its rows' union: a cell further right and lower widens the column.
    Ref<TableFrame> table = TableFrame::initWithTable(nullptr, f.d.at(9).get());
    TableRowFrame* row = table->NewTableRowFrame(nullptr);
    // Twice the 20 points of the cell below, so the row's height decides the table's bottom edge:
    // 180 + 40 = 220.
    row->setHeight(40);
    TableCellFrame* cell = row->NewTableCellFrame(nullptr);
    cell->setColumnInfo(ColumnInfo::initWithParent(cell).get());
    cell->columnInfo()->setRect(makeRect(100, 180, 300, 20));
    expectRectNear(table->GetRect(), makeRect(100, 180, 300, 40), 0, "a row is at least its height tall");
    column->AddTableFrame(table);
    // The table reaches x 400 and y 220, so the column becomes 400 - 72 = 328 wide and 220 - 100 =
    // 120 tall.
    column->UpdateRectFromParagraphFrames();
    expectRectNear(column->rect(), makeRect(72, 100, 328, 120), 0, "with a table");

    // The table was added last, so it is the one removed and the two paragraph frames stay.
    column->RemoveLastColumnFrame();
    EXPECT_EQ(column->GetColumnFrames().size(), 2u);
    column->EmptyParagraphFrames();
    EXPECT_TRUE(column->GetColumnFrames().empty());
}

TEST(PageLayoutColumnInfo, StartAndEndTakeOverTheFramesOffsetsKeepingTheirIdentity) {
    TextFixture f;
    Ref<ColumnInfo> column = ColumnInfo::initWithParent(nullptr);
    column->setStart(f.d.at(0));
    column->setEnd(f.d.at(0));
    // Plain pointers kept to check that the update changes the offsets inside these objects and
    // does not replace them.
    DocumentPosition* start = column->start();
    DocumentPosition* end = column->end();
    column->AddParagraphFrame(frameOver(f.d, 3, 8));

    // The last frame is a table whose last cell ends in a paragraph frame: the table's end is
    // brought up to that frame's end first.
    Ref<TableFrame> table = TableFrame::initWithTable(nullptr, f.d.at(8).get());
    // Gives the table an end at 9, well short of the 30 its cell content reaches. If the update
    // took the table's end as it stands, the column would end at 9.
    table->SetLength(1);
    TableCellFrame* cell = table->NewTableRowFrame(nullptr)->NewTableCellFrame(nullptr);
    cell->setColumnInfo(ColumnInfo::initWithParent(cell).get());
    cell->columnInfo()->AddParagraphFrame(frameOver(f.d, 8, 30));
    column->AddTableFrame(table);
    // The start comes from the first frame, at 3. The end comes from the last cell's paragraph
    // frame by way of the table, at 30.
    column->UpdateDocumentOffsetsFromParagraphFrames();

    EXPECT_EQ(column->start(), start);
    EXPECT_EQ(column->end(), end);
    EXPECT_EQ(start->GetGlyphOffset(), 3u);
    EXPECT_EQ(end->GetGlyphOffset(), 30u);
    EXPECT_EQ(table->lastParagraphFrame(), cast<ParagraphFrame>(cell->columnInfo()->GetColumnFrames()[0].get()));
}

TEST(PageLayoutSectionInfo, PageSetupOfASection) {
    struct Case {
        const char* name;
        PageSetup setup;
        double width, height;  // paper as answered
        Rect header, footer;  // inches
    } cases[] = {
        {"letter, 1-inch margins", {}, 8.5, 11, makeRect(1, 0.5, 6.5, 0.5), makeRect(1, 10, 6.5, 0.5)},
        {"A4 landscape, odd margins",
         {11.69, 8.27, 0.75, 1.25, 1.1, 0.6, 0.3, 0.2},
         double(float(11.69)),
         double(float(8.27)),
         makeRect(0.75, 0.3, 9.69f, 0.8f),
         makeRect(0.75, 7.67f, 9.69f, 0.4f)},
        {"no paper", {0, 0, 1, 1, 1, 1, 0.5, 0.5}, 8.5, 11, makeRect(1, 0.5, 6.5, 0.5), makeRect(1, 10, 6.5, 0.5)},
        {"negative height", {8.5, -11}, 8.5, 11, makeRect(1, 0.5, 6.5, 0.5), makeRect(1, 10, 6.5, 0.5)},
        {"width not a number",
         {std::numeric_limits<double>::quiet_NaN(), 14},
         8.5,
         11,
         makeRect(1, 0.5, 6.5, 0.5),
         makeRect(1, 10, 6.5, 0.5)},
        {"infinite height",
         {8.5, std::numeric_limits<double>::infinity()},
         8.5,
         11,
         makeRect(1, 0.5, 6.5, 0.5),
         makeRect(1, 10, 6.5, 0.5)},
        // Margins wider than the paper still leave a text width of one point.
        {"margins past the paper",
         {3, 5, 2, 2, 1, 1, 0.5, 0.5},
         3,
         5,
         makeRect(2, 0.5, 1 / 72.0f, 0.5),
         makeRect(2, 4, 1 / 72.0f, 0.5)},
    };
    for (const Case& c : cases) {
        LayoutDocument d;
        Ref<SectionInfo> info = SectionInfo::initWithSection(d.addSection(c.setup));
        // Unusable paper falls back as a pair: in the case where the width is not a number the
        // height of 14 is valid, yet 11 is answered. The comparison is exact, so the A4
        // expectations are rounded through float first.
        EXPECT_EQ(info->GetPaperWidth(), c.width) << c.name;
        EXPECT_EQ(info->GetPaperHeight(), c.height) << c.name;
        // Margins are answered as set, even where the paper size was replaced.
        EXPECT_EQ(info->GetLeftMargin(), c.setup.left) << c.name;
        EXPECT_EQ(info->GetBottomMargin(), c.setup.bottom) << c.name;
        // The header runs from its distance down to the top margin, and the footer from the bottom
        // margin's edge to its distance from the paper's end. For the A4 case the width is 11.69 -
        // 0.75 - 1.25 = 9.69, the header height 1.1 - 0.3 = 0.8, the footer top 8.27 - 0.6 = 7.67
        // and its height 0.6 - 0.2 = 0.4.
        expectRectNear(info->GetHeaderRect(0), c.header, 1e-5f, std::string(c.name) + " header");
        expectRectNear(info->GetFooterRect(7), c.footer, 1e-5f, std::string(c.name) + " footer");
    }

    // With no section at all the answers are zero and null; the letter-size fallback does not
    // apply here.
    Ref<SectionInfo> none = SectionInfo::initWithSection(nullptr);
    EXPECT_EQ(none->GetPaperWidth(), 0);
    EXPECT_EQ(none->GetHeaderDistance(), 0);
    EXPECT_EQ(none->GetFooterDistance(), 0);
    EXPECT_EQ(none->GetHeader(0, 0), nullptr);
}

TEST(PageLayoutSectionInfo, FirstPageContentOnlyWhereTheNotFirstFlagIsClear) {
    LayoutDocument d;
    Section1* section = d.addSection();
    section->m_bDifferentFirstPage = true;
    HeaderFooter1* first = section->GetOrCreateFirstHeader();
    HeaderFooter1* other = section->GetOrCreateDefaultHeader();
    Ref<SectionInfo> info = SectionInfo::initWithSection(section);
    EXPECT_EQ(info->GetHeader(0, 0), first);
    EXPECT_EQ(info->GetHeader(1, 1), other);
    // The first argument differs from the call above but the flag is the same, and so is the
    // header.
    EXPECT_EQ(info->GetHeader(4, 1), other);
}

TEST(PageLayoutContinuation, CopyEmptyResetAndWhereItResumes) {
    TextFixture f;
    Ref<ColumnContinuationObject> target = ColumnContinuationObject::initWithDocumentPosition(f.d.at(12).get());
    DocumentPosition* own = target->position();

    // A continuation holding only a table part leaves this one's position alone.
    Ref<ColumnContinuationObject> tableOnly = ColumnContinuationObject::init();
    Ref<TableContinuationObject> table = TableContinuationObject::init();
    table->setUiRow(2);
    table->cellContinutationObjects().push_back(ColumnContinuationObject::initWithDocumentPosition(f.d.at(30).get()));
    // A cell without a continuation is a null entry. Copying keeps it in its place, so the entries
    // after it keep their indexes, and code that walks the list must allow for null.
    table->cellContinutationObjects().push_back(nullptr);
    table->cellContinutationObjects().push_back(ColumnContinuationObject::initWithDocumentPosition(f.d.at(35).get()));
    tableOnly->setTablePosition(table);
    target->Copy(tableOnly.get());
    EXPECT_EQ(target->position(), own);
    EXPECT_EQ(own->GetGlyphOffset(), 12u);
    ASSERT_NE(target->tablePosition(), nullptr);
    EXPECT_NE(target->tablePosition(), table.get()) << "a clone, not the other's own";
    EXPECT_EQ(target->tablePosition()->uiRow(), 2u);
    ASSERT_EQ(target->tablePosition()->cellContinutationObjects().size(), 3u);
    EXPECT_EQ(target->tablePosition()->cellContinutationObjects()[1], nullptr);

    // A position is taken over in place; a continuation without one gets its own copy.
    Ref<ColumnContinuationObject> plain = ColumnContinuationObject::initWithDocumentPosition(f.d.at(20).get());
    target->Copy(plain.get());
    EXPECT_EQ(target->position(), own);
    EXPECT_EQ(own->GetGlyphOffset(), 20u);
    Ref<ColumnContinuationObject> fresh = ColumnContinuationObject::init();
    fresh->Copy(plain.get());
    ASSERT_NE(fresh->position(), nullptr);
    EXPECT_NE(fresh->position(), plain->position());
    EXPECT_EQ(fresh->GetSection(), f.section);

    // Without a position the first and last positions come from the table's cells.
    EXPECT_EQ(tableOnly->GetFirstDocumentPosition()->GetGlyphOffset(), 30u);
    EXPECT_EQ(tableOnly->GetLastDocumentPosition()->GetGlyphOffset(), 35u);
    // The move reaches into the table's cells and passes over the null one: 30 and 35 become 34
    // and 39.
    tableOnly->IncrementBy(4);
    EXPECT_EQ(tableOnly->GetFirstDocumentPosition()->GetGlyphOffset(), 34u);
    EXPECT_EQ(tableOnly->GetLastDocumentPosition()->GetGlyphOffset(), 39u);
    tableOnly->IncrementBy(0xFFFFFFFFu);
    EXPECT_EQ(tableOnly->GetLastDocumentPosition()->GetGlyphOffset(), 38u);

    // Emptying keeps both objects: the position goes to the start, the table loses its cells.
    target->empty();
    EXPECT_EQ(target->position(), own);
    EXPECT_EQ(own->GetGlyphOffset(), 0u);
    ASSERT_NE(target->tablePosition(), nullptr);
    EXPECT_TRUE(target->tablePosition()->cellContinutationObjects().empty());
    // Emptied is not the same as empty: the position and table objects still exist, so IsEmpty()
    // stays false until reset() drops them.
    EXPECT_FALSE(target->IsEmpty());
    target->reset();
    EXPECT_TRUE(target->IsEmpty());
    EXPECT_EQ(target->GetFirstDocumentPosition(), nullptr);
    EXPECT_EQ(target->GetSection(), nullptr);
    target->IncrementBy(5);  // nothing to move
}

TEST(PageLayoutContinuation, CompareOrdersByWhereTheyResume) {
    TextFixture f;
    auto at = [&](uint32_t glyph) { return ColumnContinuationObject::initWithDocumentPosition(f.d.at(glyph).get()); };
    EXPECT_EQ(at(5)->Compare(at(9).get()), -1);
    EXPECT_EQ(at(9)->Compare(at(5).get()), 1);
    EXPECT_EQ(at(9)->Compare(at(9).get()), 0);
    // With no position on one side there is nothing to order by and the answer is 0, so a zero
    // does not prove that both resume at the same place.
    EXPECT_EQ(ColumnContinuationObject::init()->Compare(at(9).get()), 0);

    // Builds a continuation with a table part and no position of its own, so the comparison has to
    // go through the cells.
    auto tableAt = [&](std::initializer_list<uint32_t> cells) {
        Ref<ColumnContinuationObject> c = ColumnContinuationObject::init();
        Ref<TableContinuationObject> t = TableContinuationObject::init();
        for (uint32_t glyph : cells) t->cellContinutationObjects().push_back(at(glyph));
        c->setTablePosition(t);
        return c;
    };
    // Cells are compared in order: 10 equals 10, then 20 against 25 decides.
    EXPECT_EQ(tableAt({10, 20})->Compare(tableAt({10, 25}).get()), -1);
    EXPECT_EQ(tableAt({10, 25})->Compare(tableAt({10, 20}).get()), 1);
    EXPECT_EQ(tableAt({10, 20})->Compare(tableAt({10, 20}).get()), 0);
    EXPECT_EQ(tableAt({10, 20, 30})->Compare(tableAt({10, 20}).get()), -1) << "the longer list first";
}

}  // namespace
}  // namespace tsr
