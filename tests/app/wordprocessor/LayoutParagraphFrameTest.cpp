// Paragraph frames: what fits in a column's working rectangle, the space between paragraphs, the
// page objects taken back when their text did not fit, the forced placement on an empty page and
// the line heights of a frame whose lines a cut-out splits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "platform/text/TextFont.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"
#include "tests/app/wordprocessor/ParagraphFrameTestSupport.h"

namespace tsr {
namespace {

using layoutgeometry::makeRect;
using testing::layout::LayoutDocument;
using testing::layout::LayoutPage;

const char16_t* const kLongText =
    u"The quick brown fox jumps over the lazy dog while the patient reader waits for the end of a "
    u"sentence that runs across several lines of the column, so that a short working area cannot "
    u"hold all of it and the rest has to wait for the next column or page.";

void setSpacing(Paragraph1* paragraph, double before, double after) {
    MarginInfo* margins = paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo();
    margins->SetTopMargin_(before);
    margins->SetBottomMargin_(after);
}

struct FrameFixture {
    LayoutDocument d;
    Section1* section = d.addSection();
    std::unique_ptr<LayoutPage> p;
    ColumnInfo* column = nullptr;
    Ref<ColumnContinuationObject> continuation = ColumnContinuationObject::init();
    bool pageBreak = false, columnBreak = false;

    void ready() {
        if (p) return;
        p = std::make_unique<LayoutPage>(d.document.get());
        p->addSection(section);
        column = p->page->NewColumn();
        column->setRect(makeRect(72, 72, 468, 648));
    }
    bool lay(Rect& working, Paragraph1* paragraph, Ref<DocumentRange>* rangeOut = nullptr, bool last = false) {
        ready();
        Ref<DocumentRange> range = d.document->newRange(paragraph->GetGlyphOffset(), paragraph->GetGlyphAfterOffset());
        if (rangeOut) *rangeOut = range;
        return DocumentLayoutHelper::CreateParagraphFrameForColumnInfo(
            column, working, range.get(), p->info.get(), p->page, continuation.get(), &pageBreak, &columnBreak, last);
    }
    ParagraphFrame* frame(size_t i) const { return cast<ParagraphFrame>(column->GetColumnFrames().at(i).get()); }
};

TEST(LayoutParagraphFrame, FittingParagraphsAreSpacedByTheLargerOfAfterAndBefore) {
    // One paragraph's space after and the next one's space before overlap, as LibreOffice lays
    // the corpus out (pages_long: a Heading 1 of 24 pt before, after body text of 6 pt after,
    // stands 24 pt below it, not 30).
    struct Case {
        const char* name;
        double after, before;  // inches: the first paragraph's after, the second's before
        float gap;  // points between the first frame's foot and the second frame
    } cases[] = {
        {"before larger", 0.25, 0.5, 18},
        {"after larger", 0.25, 0.125, 0},
        {"equal", 0.25, 0.25, 0},
        {"no after", 0, 0.125, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        Paragraph1* first = f.d.addParagraph(f.section, u"First paragraph.");
        Paragraph1* second = f.d.addParagraph(f.section, u"Second paragraph.");
        Paragraph1* next = f.d.addParagraph(f.d.addSection(), u"The next section.");
        setSpacing(first, 0.5, c.after);
        setSpacing(second, c.before, 0);
        f.d.content()->ClearCache();
        Rect working = makeRect(72, 72, 468, 648);
        ASSERT_TRUE(f.lay(working, first));
        ParagraphFrame* one = f.frame(0);
        const float text = DocumentLayoutHelper::GetTextHeightOfFrame(one);
        const float after = float(c.after * 72);
        EXPECT_GT(text, 10);
        EXPECT_FLOAT_EQ(one->GetRect().size.height, text + after) << "the space after the paragraph is in its frame";
        EXPECT_FLOAT_EQ(one->GetRect().origin.y, 72 + 36) << "the document's first paragraph keeps its space before";
        EXPECT_FLOAT_EQ(working.origin.y, 72 + 36 + text + after + c.gap);
        EXPECT_EQ(one->endPosition()->GetGlyphOffset(), second->GetGlyphOffset());
        EXPECT_EQ(f.continuation->position()->GetGlyphOffset(), second->GetGlyphOffset());
        EXPECT_EQ(f.column->end()->GetGlyphOffset(), second->GetGlyphOffset());
        ASSERT_TRUE(f.lay(working, second, nullptr, true));
        EXPECT_FLOAT_EQ(f.frame(1)->GetRect().origin.y, 72 + 36 + text + after + c.gap);
        EXPECT_EQ(f.frame(1)->endPosition()->GetGlyphOffset(), next->GetGlyphOffset())
            << "the section's last frame also covers the section's closing glyph";
        EXPECT_EQ(next->GetGlyphOffset(), second->GetGlyphAfterOffset() + 1);
        EXPECT_EQ(f.frame(1)->GetDrawRect().size.height, 648 - (36 + text + after + c.gap));
    }
}

// Only the document's first paragraph keeps its space before at a column's top: LibreOffice
// drops it where a page began by the text running over (pages_long's page 8 starts with a
// Heading 1 at the top margin).
TEST(LayoutParagraphFrame, ALaterPagesFirstParagraphGetsNoSpaceBefore) {
    FrameFixture f;
    f.d.addParagraph(f.section, u"First page.");
    Paragraph1* later = f.d.addParagraph(f.section, u"Top of a later page.");
    setSpacing(later, 0.5, 0);
    f.d.content()->ClearCache();
    Rect working = makeRect(72, 72, 468, 648);
    ASSERT_TRUE(f.lay(working, later));
    EXPECT_FLOAT_EQ(f.frame(0)->GetRect().origin.y, 72);
}

// A paragraph that runs on past its column leaves neither its first line alone at the column's
// foot nor its last alone at the next column's head, two lines either way, as LibreOffice does
// by default for these files (pages_long: 1 of 33 pages with the same text without this).
TEST(LayoutParagraphFrame, WidowsAndOrphansKeepTwoLinesTogether) {
    struct Case {
        const char* name;
        int room;  // lines the working rectangle holds, counted from the paragraph's end (< 0)
                   // or its start (> 0)
        bool columnHolds;  // a paragraph before it in the column
        int kept;  // lines kept: counted as room is; 0 for none
    } cases[] = {
        {"the last line alone would go on: one more goes with it", -1, true, -2},
        {"two lines go on", -2, true, -2},
        {"the first line alone moves the paragraph on", 1, true, 0},
        {"two first lines stay", 2, true, 2},
        {"the first line alone stays in an empty column", 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        Paragraph1* before = f.d.addParagraph(f.section, u"x");
        Paragraph1* paragraph = f.d.addParagraph(f.section, kLongText);
        f.d.content()->ClearCache();
        f.ready();
        f.column->setRect(makeRect(72, 72, 150, 648));
        Rect whole = makeRect(72, 72, 150, 648);
        if (c.columnHolds) ASSERT_TRUE(f.lay(whole, before));
        const size_t framesBefore = f.column->GetColumnFrames().size();
        Ref<DocumentRange> range;
        Rect probe = whole;
        // The paragraph's lines in a column that holds all of them.
        FrameFixture counter;
        counter.d.addParagraph(counter.section, u"x");
        Paragraph1* counted = counter.d.addParagraph(counter.section, kLongText);
        counter.d.content()->ClearCache();
        Rect counterWorking = makeRect(72, 72, 150, 648);
        ASSERT_TRUE(counter.lay(counterWorking, counted));
        const CTFrame* all = counter.frame(0)->GetTextFrame();
        const int total = int(CTFrameGetLines(all).size());
        ASSERT_GE(total, 5);
        const std::vector<Point>& origins = all->lineOrigins();
        const float step = origins[0].y - origins[1].y;
        const int room = c.room < 0 ? total + c.room : c.room;
        const int kept = c.kept < 0 ? total + c.kept : c.kept;
        probe.size.height =
            DocumentLayoutHelper::GetHeightOfLineInFrame(counter.frame(0), 0) + (room - 1) * step + step * 0.5f;
        const bool made = f.lay(probe, paragraph, &range);
        const size_t frames = f.column->GetColumnFrames().size() - framesBefore;
        if (kept == 0) {
            EXPECT_FALSE(made);
            EXPECT_EQ(frames, 0u);
            EXPECT_EQ(f.continuation->position()->GetGlyphOffset(), paragraph->GetGlyphOffset());
            continue;
        }
        ASSERT_EQ(frames, 1u);
        const CTFrame* text = f.frame(framesBefore)->GetTextFrame();
        EXPECT_EQ(int(CTFrameGetLines(text).size()), kept);
        const uint32_t visible = uint32_t(CTFrameGetVisibleStringRange(text).length);
        EXPECT_EQ(f.continuation->position()->GetGlyphOffset(), paragraph->GetGlyphOffset() + visible);
        EXPECT_EQ(uint32_t(CTLineGetStringRange(CTFrameGetLines(all)[size_t(kept)].get()).location), visible)
            << "the lines that go on are the whole paragraph's last ones";
        if (kept < room) EXPECT_EQ(probe.size.height, 0) << "nothing more goes in the column after them";
    }
}

TEST(LayoutParagraphFrame, OverflowAndBreaks) {
    struct Case {
        const char* name;
        float height;  // of the working rectangle
        int breakKind;  // 0 none, 1 page break, 2 column break after the text
        bool made, overflow, pageBreak, columnBreak;
    } cases[] = {
        {"fits", 648, 0, true, false, false, false},
        {"overflows", 30, 0, true, true, false, false},
        {"column break reached", 648, 2, true, false, false, true},
        {"column break after text that did not fit", 30, 2, true, true, false, false},
        {"page break after text that did not fit", 30, 1, true, true, false, false},
        {"nothing fits", 2, 0, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        Paragraph1* first = f.d.addParagraph(f.section, u"x");
        // Twice the text: two lines fit in 30 points and more than two are left, so that no line
        // is held back for the next column.
        const std::u16string twice = std::u16string(kLongText) + u" " + kLongText;
        Paragraph1* paragraph = f.d.addParagraph(f.section, twice.c_str());
        if (c.breakKind == 1) paragraph->NewPageBreak(0xFFFFFFFFu);
        if (c.breakKind == 2) paragraph->NewColumnBreak(0xFFFFFFFFu);
        f.d.content()->ClearCache();
        // A page that already holds text: nothing visible is not a forced placement.
        Rect working = makeRect(72, 72, 468, 648);
        ASSERT_TRUE(f.lay(working, first));
        working.size.height = c.height;
        Ref<DocumentRange> range;
        const bool more = f.lay(working, paragraph, &range);
        const size_t frames = f.column->GetColumnFrames().size();
        ASSERT_EQ(frames, c.made ? 2u : 1u);
        EXPECT_EQ(more, c.made);
        EXPECT_EQ(f.pageBreak, c.pageBreak);
        EXPECT_EQ(f.columnBreak, c.columnBreak);
        if (!c.made) {
            EXPECT_EQ(f.continuation->position()->GetGlyphOffset(), paragraph->GetGlyphOffset());
            continue;
        }
        ParagraphFrame* frame = f.frame(1);
        const uint32_t visible = uint32_t(CTFrameGetVisibleStringRange(frame->GetTextFrame()).length);
        const uint32_t length = frame->endPosition()->GetGlyphOffset() - paragraph->GetGlyphOffset();
        EXPECT_EQ(length, visible);
        EXPECT_EQ(f.continuation->position()->GetGlyphOffset(), paragraph->GetGlyphOffset() + visible);
        if (c.overflow) {
            EXPECT_LT(visible, paragraph->GetGlyphLength() - 1);
            EXPECT_LE(frame->GetRect().size.height, c.height) << "never taller than the working area";
        } else {
            EXPECT_GT(visible, 200u);
        }
    }
}

// The page objects from the last visible glyph on leave the page; floating objects and pictures
// make the paragraph be laid out again.
TEST(LayoutParagraphFrame, ObjectsThatDidNotFitLeaveThePage) {
    // "0123456789", then the object at glyph 10, then the mark.
    struct Case {
        const char* name;
        int kind;  // 0 small floating object, 1 one taller than half the paper, 2 footnote
        uint32_t visible;
        bool removed, retry, tall;
        uint32_t rangeEnd;  // 12: unchanged
    } cases[] = {
        {"tall object at the first glyph that did not fit", 1, 10, true, true, true, 12},
        {"tall object after the first glyph that did not fit", 1, 5, true, true, false, 10},
        {"tall object that fitted", 1, 11, false, false, false, 12},
        {"small object at the last visible glyph", 0, 11, true, true, false, 10},
        {"small object that fitted", 0, 12, false, false, false, 12},
        {"footnote at the last visible glyph", 2, 11, true, false, false, 10},
        {"footnote that fitted", 2, 12, false, false, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        Paragraph1* paragraph = f.d.addParagraph(f.section, u"0123456789");
        if (c.kind == 2) f.d.addNote(paragraph, false, u"note");
        else f.d.addFloatingItem(paragraph, 1, 1, 3, c.kind == 1 ? 7 : 2);
        f.ready();
        Ref<DocumentRange> range = f.d.document->newRange(0, paragraph->GetGlyphAfterOffset());
        ASSERT_EQ(range->GetEnd()->GetGlyphOffset(), 12u);
        bool pb = false, cb = false;
        f.p->info->GetAttributedStringFromDocumentRange(range.get(), f.p->page, makeRect(72, 72, 468, 648), &pb, &cb,
                                                        false, false);
        const size_t listed = c.kind == 2 ? f.p->page->GetFootnotes().size() : f.p->page->floatingObjects().size();
        ASSERT_EQ(listed, 1u);
        bool retry = false, tall = true;
        DocumentLayoutHelper::RemovePageObjectsThatDidntFit(c.visible, range.get(), f.p->page, &retry, &tall);
        const size_t left = c.kind == 2 ? f.p->page->GetFootnotes().size() : f.p->page->floatingObjects().size();
        EXPECT_EQ(left, c.removed ? 0u : 1u);
        EXPECT_EQ(retry, c.retry);
        EXPECT_EQ(tall, c.tall);
        EXPECT_EQ(range->GetEnd()->GetGlyphOffset(), c.rangeEnd);
    }
}

TEST(LayoutParagraphFrame, TallObjectOnAnEmptyPageForcesThePlacement) {
    FrameFixture f;
    Paragraph1* paragraph = f.section->NewParagraph(0xFFFFFFFFu);
    f.d.addFloatingItem(paragraph, 1, 1, 3, 8);
    paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u"Text beside a tall picture").get());
    f.d.content()->ClearCache();
    Rect working = makeRect(72, 72, 468, 1);
    const bool more = f.lay(working, paragraph);
    EXPECT_FALSE(more) << "a forced frame ends the column";
    ASSERT_EQ(f.column->GetColumnFrames().size(), 1u);
    EXPECT_EQ(working.size.height, 0);
    // Dropped, then listed again by the tall attempt's text, whose path leaves it out.
    EXPECT_EQ(f.p->page->floatingObjects().size(), 1u);
    EXPECT_GT(f.frame(0)->endPosition()->GetGlyphOffset(), 1u);
}

TEST(LayoutParagraphFrame, FragmentsOfALineShareItsHeight) {
    FrameFixture f;
    Paragraph1* paragraph = f.d.addParagraph(f.section, kLongText);
    // A square in the middle of the column's first lines, from the page.
    f.d.addFloatingItem(paragraph, 3.5, 0.9, 5, 2);
    Rect working = makeRect(72, 72, 468, 648);
    ASSERT_TRUE(f.lay(working, paragraph));
    ParagraphFrame* frame = f.frame(0);
    const CTFrame* text = frame->GetTextFrame();
    ASSERT_GE(CTFrameGetLines(text).size(), 3u);
    const std::vector<Point>& origins = text->lineOrigins();
    ASSERT_EQ(origins[0].y, origins[1].y) << "the cut-out splits the first line in two";
    EXPECT_LT(origins[0].x, origins[1].x);
    EXPECT_FLOAT_EQ(GetHeightOfLineInFrame(frame, 0), GetHeightOfLineInFrame(frame, 1));
    EXPECT_GT(GetHeightOfLineInFrame(frame, 0), 0);
    EXPECT_EQ(f.p->page->floatingObjects().size(), 1u);
}

// Where a paragraph's lines stand for each kind of line spacing, against what LibreOffice 7.4 shows
// for a .docx of the same spacing (Liberation Serif 12 pt, its PDF's text matrices: first baseline
// 11.2 pt below the text area's top and 13.8 pt a line for single spacing; 11.2 and 20.7 for 1.5
// lines, 11.2 and 27.6 for two; 17.4 and 20 for "at least 20 pt"; 11.2 and 13.8 for "at least
// 10 pt"). The face's line gap lies above a line's ascent, a minimum height's room above the line
// and a multiple's room below it, so the first baseline moves only for a minimum height. A frame's
// text height holds a multiple's room under its last line too, as LibreOffice's paragraph does
// (the next paragraph of python-docx's 1.15 lines with 10 points after stands 24.5 points below,
// not 22.6).
TEST(LayoutParagraphFrame, LineSpacingPlacesLinesAsTheWordProcessorsDo) {
    struct SpacingCase {
        const char* name;
        bool multiple;
        double value;  // lines, or points
        double pitch;  // LibreOffice's for 11-point Liberation Sans
    };
    // The face's lines as the word processors lay them out, in twips: ascent 9.95, descent 2.35
    // and gap 0.35 points, 12.65 a line; a multiple adds its whole percent of that, cut down to
    // twips (1.5 lines 18.95, not 18.975).
    const double ascent = 9.95, descent = 2.35, gap = 0.35;
    const SpacingCase cases[] = {
        {"single", true, 1.0, 12.65},      {"1.5 lines", true, 1.5, 18.95},   {"double", true, 2.0, 25.30},
        {"at least 20", false, 20, 20}, {"at least 10", false, 10, 12.65},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        Paragraph1* paragraph = f.d.addParagraph(f.section, kLongText);
        LineSpacing* spacing = paragraph->GetOrCreateParagraphStyle()->GetOrCreateLineSpacing();
        if (c.multiple) spacing->SetLineSpacingMultiplier_(c.value, 0);
        else spacing->SetLineSpacingPointSize_(c.value);
        f.d.content()->ClearCache();
        Rect working = makeRect(72, 72, 468, 648);
        ASSERT_TRUE(f.lay(working, paragraph));
        ParagraphFrame* frame = f.frame(0);
        const CTFrame* text = frame->GetTextFrame();
        const size_t lines = CTFrameGetLines(text).size();
        ASSERT_GE(lines, 3u);
        const double height = c.pitch;
        const double firstBaseline = c.multiple ? gap + ascent : height - descent;
        const std::vector<Point>& origins = text->lineOrigins();
        const double top = frame->GetDrawRect().size.height;
        // Within the 1024ths of a point the twips are held to.
        EXPECT_NEAR(top - origins[0].y, firstBaseline, 2e-3) << "the first baseline from the frame's top";
        for (size_t i = 1; i < lines; ++i) EXPECT_NEAR(origins[i - 1].y - origins[i].y, height, 2e-3) << i;
        EXPECT_NEAR(DocumentLayoutHelper::GetTextHeightOfFrame(frame), lines * height, lines * 2e-3);
    }
}

TEST(LayoutParagraphFrame, FirstPageColumnLaysParagraphsUntilTheColumnIsFull) {
    LayoutDocument d;
    Section1* section = d.addSection();
    for (int i = 0; i < 80; ++i) d.addParagraph(section, kLongText);
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
    testing::layout::FirstPageColumn laid = testing::layout::LayFirstPageColumn(info.get(), section);
    ASSERT_GT(laid.framesMade, 5u);
    float y = 72;
    for (const Ref<ColumnFrame>& frame : laid.column->GetColumnFrames()) {
        EXPECT_NEAR(frame->GetRect().origin.y, y, 0.01);
        y = frame->GetRect().origin.y + frame->GetRect().size.height;
    }
    EXPECT_LE(y, 72 + 648 + 0.01) << "the frames stay inside the column";
    EXPECT_GT(y, 72 + 648 - 40) << "and fill it";
}

}  // namespace
// A position made where another has just found its paragraph takes that paragraph as its hint
// only at the same glyph of the same story, whatever node either counts from; with or without it,
// its own lookups answer as a fresh position's do there.
TEST(LayoutParagraphFrame, AParagraphHintIsHandedOnlyToThePositionAtTheSameGlyph) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* first = d.addParagraph(section, u"abc");
    Paragraph1* empty = d.addParagraph(section, u"");
    Paragraph1* third = d.addParagraph(section, u"defgh");
    FootEndNote* note = d.addNote(third, false, u"note text");
    Paragraph1* noteText = note->GetNoteText(false);
    ASSERT_TRUE(noteText);
    const uint32_t thirdAt = third->GetGlyphOffset();
    struct Case {
        const char* what;
        Ref<DocumentPosition> from, to;
        bool handed;
    } cases[] = {
        {"same glyph, both from the story", d.at(thirdAt + 1), d.at(thirdAt + 1), true},
        {"same glyph, counted from the paragraph", d.at(thirdAt + 2), make<DocumentPosition>(third, 2), true},
        {"the empty paragraph's glyph", d.at(empty->GetGlyphOffset()), d.at(empty->GetGlyphOffset()), true},
        {"the next glyph", d.at(1), d.at(2), false},
        {"the next paragraph's start", d.at(first->GetGlyphOffset() + 3), d.at(thirdAt), false},
        {"another story at the same offset", d.at(1), make<DocumentPosition>(noteText, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.from->GetParagraph());
        DocumentLayoutHelper::handOverParagraphHint(c.from.get(), c.to.get());
        EXPECT_EQ(c.to->m_pParagraphCache == c.from->m_pParagraphCache, c.handed);
        Ref<DocumentPosition> fresh = c.to->copy();
        EXPECT_EQ(c.to->GetParagraph(), fresh->GetParagraph());
        EXPECT_EQ(c.to->IsAtStartOfParagraph(), fresh->IsAtStartOfParagraph());
    }
    // Nothing found, nothing handed.
    Ref<DocumentPosition> none = d.at(thirdAt), to = d.at(thirdAt);
    DocumentLayoutHelper::handOverParagraphHint(none.get(), to.get());
    EXPECT_EQ(to->m_pParagraphCache, nullptr);
}

}  // namespace tsr
