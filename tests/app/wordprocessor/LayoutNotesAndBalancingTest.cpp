// Footnotes placed by laying a page out again with growing reserves, endnotes after the last
// text and on endnote-only pages, and the columns of a section balanced above a continuous
// section that follows on the same page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;
using testing::layout::LayoutPage;

// Builds documents in memory, lays them out and checks where footnotes, endnotes and balanced
// columns land. Each test fills sections and paragraphs, mostly through the helpers below, makes a
// layout state from the document and asks it for page 0 or for a run of pages; the page objects
// then give the notes, columns and frames to compare. One test instead puts a page's state
// together by hand and calls the endnote clean-up on it. Margins, reserves and note heights are in
// inches while the rectangles of columns, frames and notes are in points, hence the factors of 72.
const char16_t* const kBodyText =
    u"Body text of the page, a sentence long enough to take a few lines of the column it is laid out in, so "
    u"that pages fill at a steady rate.";

// A space follows each copy, so the copies wrap as separate words and the result ends in a space.
// Zero times gives an empty string; the tests whose tables hold a zero put a short text there
// instead.
std::u16string repeated(const char16_t* text, int times) {
    std::u16string out;
    for (int i = 0; i < times; ++i) (out += text) += u' ';
    return out;
}

// The index 0xFFFFFFFF puts the paragraph after those the section already has. The content's cache
// is dropped once the text is set, as anything it remembered from before would not count the new
// glyphs.
Paragraph1* addParagraphText(LayoutDocument& d, Section1* section, const std::u16string& text) {
    Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
    paragraph->NewTextRun(0)->SetText(String::create(text).get());
    d.content()->ClearCache();
    return paragraph;
}

// The paragraph takes the note at its present end, so a run added later follows the reference. The
// local Ref goes away on return; the pointer handed back stays usable because the paragraph holds
// the note. GetNoteText(true) makes the note's paragraph here, and tests reach it afterwards with
// false.
FootEndNote* addNoteText(LayoutDocument& d, Paragraph1* paragraph, bool endnote, const std::u16string& text) {
    auto note = make<FootEndNote>(endnote);
    paragraph->AddObject_(note.get(), 0xFFFFFFFFu);
    note->GetNoteText(true)->NewTextRun(0)->SetText(String::create(text).get());
    d.content()->ClearCache();
    return note.get();
}

// A first paragraph whose first glyph after a word is a footnote of the given text, then body text.
TEST(LayoutFootnotes, TheReserveGrowsUntilTheNotesFit) {
    // The reserve is 0.25 inch plus a growing number of tenths of the printable height, nine at
    // most. With 9 printable inches that is 0.25, 1.15, 2.05 and so on up to 8.35.
    struct Case {
        const char* name;
        int noteRepeats;  // of the body text, in the note
        bool fits;
        // True when the final height must lie above 0.25 + printable / 10, which is 1.15 inches
        // for a 9-inch body; false when it must stay under 0.25.
        bool moreThanFirstReserve;
    } cases[] = {
        {"a short note fits with the first reserve", 0, true, false},
        {"a note of half a page takes several tries", 14, true, true},
        {"a note longer than a page never fits", 60, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        Paragraph1* first = addParagraphText(d, section, u"Noted");
        // The note sits between two runs of the first paragraph, so its reference is close to the
        // top of the text and stays on page 0 however much the reserve takes from the foot.
        addNoteText(d, first, false,
                    c.noteRepeats == 0 ? std::u16string(u"A short note.") : repeated(kBodyText, c.noteRepeats));
        first->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u" and more text.").get());
        for (int i = 0; i < 40; ++i) addParagraphText(d, section, kBodyText);
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(0, info.get());
        ASSERT_TRUE(page);
        ASSERT_EQ(page->GetFootnotes().size(), 1u);
        const double printable = page->GetPrintableHeight();
        // Measured from the notes themselves, whereas GetFootnoteHeight is what the layout settled
        // on; the checks below hold the one against the other.
        const double need = page->CalculateFootnotesHeight();
        if (c.fits) {
            // The height kept is the notes' own need and not the step of the reserve that let them
            // fit, so the rest of a tenth of the page is not set aside for nothing.
            EXPECT_DOUBLE_EQ(page->GetFootnoteHeight(), need) << "exactly what the notes need";
            EXPECT_LE(need, page->GetRemainingHeightOnPage() + 1e-9);
        } else {
            // Nine tenths is the last step: 0.25 + 9 * 0.9 = 8.35 inches on a 9-inch body. The
            // note stays listed on the page and still gets a frame, although it needs more height
            // than there is.
            EXPECT_NEAR(page->GetFootnoteHeight(), 0.25 + 9 * printable / 10, 1e-9) << "the last reserve is kept";
            EXPECT_GT(need, page->GetRemainingHeightOnPage());
        }
        if (c.moreThanFirstReserve) EXPECT_GT(page->GetFootnoteHeight(), 0.25 + printable / 10);
        else EXPECT_LT(page->GetFootnoteHeight(), 0.25);
        // The text leaves room for the reserve the last try used.
        const Rect column = page->columnInfos().back()->rect();
        // With a one-inch top margin and 9 printable inches the bound is (1 + 9) * 72 = 720
        // points, and half a point is allowed for rounding.
        EXPECT_LE(column.origin.y + column.size.height,
                  float((page->GetTopMargin() + page->GetPrintableHeight()) * 72) + 0.5f);
        FootnoteInfo* note = page->GetFootnotes()[0].get();
        EXPECT_TRUE(note->frame()) << "the page made the note's frame";
        const Rect area = DocumentLayoutHelper::GetFootnoteRectForPage(page);
        // The note area is in points and the footer's rectangle in inches, so only the footer's
        // side is multiplied by 72.
        EXPECT_NEAR(area.origin.y + area.size.height, page->GetFooterRect().origin.y * 72, 0.01)
            << "the area sits on the footer";
    }
}

// The iteration keeps each note's height while it lays the page out again; an edit of the note
// between two layouts must be measured afresh.
TEST(LayoutFootnotes, KeptNoteHeightsLastOnlyWhileKept) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* first = addParagraphText(d, section, u"Noted");
    FootEndNote* note = addNoteText(d, first, false, u"A short note.");
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(0, info.get());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->GetFootnotes().size(), 1u);
    // Switched on before the first measurement, so that this measurement is the one that gets
    // kept.
    page->KeepFootnoteHeights(true);
    const double kept = page->CalculateFootnotesHeight();
    Paragraph1* text = note->GetNoteText(false);
    // The long run goes in at index 0, in front of the short text, so the note can only have
    // grown.
    text->NewTextRun(0)->SetText(String::create(repeated(kBodyText, 6)).get());
    // With the paragraph's own cache dropped, an unchanged height in the next check can come only
    // from the height the page kept, not from a stale paragraph.
    text->DoClearCache();
    EXPECT_DOUBLE_EQ(page->CalculateFootnotesHeight(), kept) << "measured once while kept";
    page->KeepFootnoteHeights(false);
    // Switching the keeping off lets the height be measured again. The margin of 0.3 inch is 21.6
    // points, well beyond any rounding.
    EXPECT_GT(page->CalculateFootnotesHeight(), kept + 0.3) << "the longer note measured again";
}

// A page collects the notes referred to in its body text; a reference that stands inside a note's
// text adds nothing to the list.
TEST(LayoutFootnotes, NotesThatANoteRefersToAreNoNotesOfThePage) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* first = addParagraphText(d, section, u"Noted");
    FootEndNote* outer = addNoteText(d, first, false, u"The note's text, which refers to another note");
    // A note inside the note's own text, as a hostile file may have it.
    auto inner = make<FootEndNote>(false);
    // GetNoteText(false) relies on addNoteText having made the outer note's paragraph already.
    outer->GetNoteText(false)->AddObject_(inner.get(), 0xFFFFFFFFu);
    inner->GetNoteText(true)->NewTextRun(0)->SetText(String::literal(u"inner").get());
    d.content()->ClearCache();
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0]->GetFootnotes().size(), 1u);
    // A count of one would also hold if the inner note had taken the outer one's place, so the
    // note itself is compared.
    EXPECT_EQ(pages[0]->GetFootnotes()[0]->footnote(), outer);
    EXPECT_TRUE(pages[0]->GetFootnotes()[0]->frame());
}

TEST(LayoutEndnotes, TheFirstEndnoteFollowsTheLastText) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* first = addParagraphText(d, section, u"Text with an endnote");
    // The reference is in the first paragraph and another paragraph follows it, so a note placed
    // right below its reference would be told apart from one placed below the last text.
    addNoteText(d, first, true, u"The endnote's text.");
    addParagraphText(d, section, kBodyText);
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
    ASSERT_EQ(pages.size(), 1u);
    CoreTextPageInfo* page = pages[0];
    ASSERT_EQ(page->GetEndnotes().size(), 1u);
    FootnoteInfo* note = page->GetEndnotes()[0].get();
    EXPECT_TRUE(note->frame());
    // Endnotes start 20 points below the point where the page's text ended.
    EXPECT_FLOAT_EQ(note->GetDrawRect().origin.y, page->GetNextAvailableY() + 20);
    EXPECT_FLOAT_EQ(note->GetDrawRect().origin.x, float(page->GetLeftMargin() * 72));
    // A page that holds text as well as endnotes does not count as an endnote page.
    EXPECT_FALSE(page->endNotesPageOnly());
}

TEST(LayoutEndnotes, EndnotesThatDoNotFitGoOnEndnoteOnlyPages) {
    LayoutDocument d;
    Section1* section = d.addSection();
    std::vector<FootEndNote*> notes;
    for (int i = 0; i < 30; ++i) {
        Paragraph1* paragraph = addParagraphText(d, section, kBodyText);
        // Each note is three times as long as the paragraph it belongs to, so the notes need far
        // more room than the last text page has left.
        notes.push_back(addNoteText(d, paragraph, true, repeated(kBodyText, 3)));
    }
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
    ASSERT_GE(pages.size(), 3u);
    // The upper bound turns a layout that keeps adding endnote pages into a failure.
    ASSERT_LT(pages.size(), 50u);
    // Counts the leading pages with text, which is also the index of the first endnote-only page.
    size_t textPages = 0;
    while (textPages < pages.size() && !pages[textPages]->endNotesPageOnly()) ++textPages;
    ASSERT_LT(textPages, pages.size()) << "some page holds only endnotes";
    std::vector<FootEndNote*> placed;
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p]->pageNumber(), int32_t(p));
        // With two text pages, page 0 must have no endnotes, page 1, where the text ends, may have
        // some, and page 2 onwards must hold nothing else.
        if (p + 1 < textPages) EXPECT_TRUE(pages[p]->GetEndnotes().empty()) << "page " << p << " is filled by text";
        if (p >= textPages) {
            EXPECT_TRUE(pages[p]->endNotesPageOnly());
            EXPECT_TRUE(pages[p]->columnInfos().empty());
            // An endnote page without an endnote would be blank, and the next check reads the
            // first one, so this has to stop the test.
            ASSERT_FALSE(pages[p]->GetEndnotes().empty()) << "page " << p;
            // On a page of its own the first note begins right at the top margin, without the 20
            // points that separate notes from text.
            EXPECT_FLOAT_EQ(pages[p]->GetEndnotes()[0]->GetDrawRect().origin.y, float(pages[p]->GetTopMargin() * 72));
        }
        for (const Ref<FootnoteInfo>& note : pages[p]->GetEndnotes()) {
            placed.push_back(note->footnote());
            const Rect r = note->GetDrawRect();
            EXPECT_TRUE(note->frame());
            // The sum of both heights, times 72, is the body's foot in points; the note's top is
            // what is held to it.
            EXPECT_LE(r.origin.y,
                      float((pages[p]->GetAvailableHeightForMainTextLayout() + pages[p]->GetTopMargin()) * 72));
        }
    }
    // Comparing the whole lists finds a note that is missing, placed twice or out of order.
    EXPECT_EQ(placed, notes) << "every endnote once, in document order";
    // Asking again for the pages lays nothing out twice.
    EXPECT_EQ(testing::layout::layOutAllPages(info.get()).size(), pages.size());
}

TEST(LayoutEndnotes, APageFilledByItsTextKeepsNoEndnotes) {
    // Two rules decide the outcome: the endnotes go when the page is filled and has a column, and
    // the endnote-only mark stays just where there is no column.
    struct Case {
        const char* name;
        bool filled, withColumn;
        size_t endnotesAfter;
        bool onlyAfter;
    } cases[] = {
        {"filled by text", true, true, 0, false},
        {"the page where the text ends", false, true, 1, false},
        {"an endnote page without columns", true, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        Paragraph1* paragraph = d.addParagraph(section, u"text");
        FootEndNote* note = d.addNote(paragraph, true, u"an endnote");
        LayoutPage p(d.document.get());
        SectionInfo* info = p.addSection(section);
        if (c.withColumn) {
            float y = 72;
            DocumentLayoutHelper::AddNextColumnForSection(info, p.page, p.info.get(), y);
        }
        // Every case starts with one endnote and with the endnote-only mark set, so a count of 0
        // or a cleared mark afterwards is the clean-up's doing.
        p.page->findOrCreateEndnoteInfo(note);
        p.page->setEndNotesPageOnly(true);
        p.page->setPageFilledByLastAction(c.filled);
        DocumentLayoutHelper::possibleCleanUpEndNotes(p.page, p.info.get());
        EXPECT_EQ(p.page->GetEndnotes().size(), c.endnotesAfter);
        EXPECT_EQ(p.page->endNotesPageOnly(), c.onlyAfter);
    }
}

TEST(LayoutEndnotes, ADocumentWithoutNotesPlacesNone) {
    LayoutDocument d;
    Section1* section = d.addSection();
    d.addParagraph(section, u"text");
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(0, info.get());
    ASSERT_TRUE(page);
    // Without endnotes the call reports 0 placed, and the page count below shows that it added no
    // page either.
    EXPECT_EQ(DocumentLayoutHelper::LayoutEndNotesFromPage(page, info.get(), 0), 0u);
    EXPECT_EQ(info->GetPageCount(), 1);
}

// A section of several columns holding uneven paragraphs, then a continuous one-column section:
// the columns come out of even height and the next section starts below them.
TEST(LayoutBalancing, ColumnsOfUnevenTextComeOutEven) {
    struct Case {
        const char* name;
        uint32_t columns;
        // Copies of the body text in each paragraph; 0 stands for a single short line.
        std::vector<int> paragraphRepeats;
    } cases[] = {
        {"two columns", 2, {1, 4, 2, 1, 3}},
        {"three columns", 3, {2, 1, 5, 1, 1, 3, 2}},
        {"three columns of two short lines: the last stays empty", 3, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* columns = d.addSection();
        columns->SetColumnCount_(c.columns);
        columns->m_columnSpacing = 0.5;
        for (int repeats : c.paragraphRepeats)
            addParagraphText(d, columns, repeats == 0 ? std::u16string(u"A line.") : repeated(kBodyText, repeats));
        Section1* after = d.addSection();
        // Break type 0 is the continuous one. It is set on the section that follows, and it is
        // what makes the section before it end in the middle of a page, where its columns have to
        // be balanced.
        after->SetBreakType_(0);
        d.addParagraph(after, u"One column after the balanced section.");
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(0, info.get());
        ASSERT_TRUE(page);
        std::vector<ColumnInfo*> balanced;
        ColumnInfo* following = nullptr;
        for (const Ref<ColumnInfo>& column : page->columnInfos()) {
            // Columns are told apart by their section; one without a section is passed over, and
            // of the following section the first column is enough.
            if (column->sectionInfo() && column->sectionInfo()->section() == columns) balanced.push_back(column.get());
            else if (column->sectionInfo() && column->sectionInfo()->section() == after && !following)
                following = column.get();
        }
        ASSERT_EQ(balanced.size(), c.columns);
        ASSERT_TRUE(following) << "the next section is on the same page";
        const float top = balanced[0]->rect().origin.y;
        // The large start value lets the first column with frames set the minimum. Columns without
        // frames are left out of both figures, or an empty last column would pull the lowest down
        // to 0.
        float tallest = 0, lowest = 1e9f;
        uint32_t textEnd = 0;
        for (ColumnInfo* column : balanced) {
            EXPECT_FLOAT_EQ(column->rect().origin.y, top);
            float used = 0;
            // The depth of the deepest frame below the columns' common top.
            for (const Ref<ColumnFrame>& frame : column->GetColumnFrames())
                used = std::max(used, frame->GetRect().origin.y + frame->GetRect().size.height - top);
            if (!column->GetColumnFrames().empty()) {
                tallest = std::max(tallest, used);
                lowest = std::min(lowest, used);
            }
            // The largest end offset over all columns is where the section's text stops on this
            // page. If it is the next section's first glyph, nothing was left for another page.
            if (column->end()) textEnd = std::max(textEnd, column->end()->GetGlyphOffset());
        }
        EXPECT_EQ(textEnd, after->GetGlyphOffset()) << "all of the section's text is on the page";
        const float line = 20;
        // The allowance is 2 * 20 = 40 points, because text is divided between columns by whole
        // lines and cannot come out exactly level.
        if (c.paragraphRepeats.size() > 2) EXPECT_LE(tallest - lowest, 2 * line) << "even columns";
        // Every column is as tall as the balanced height; the next section starts below it.
        const float height = balanced[0]->rect().size.height;
        for (ColumnInfo* column : balanced) EXPECT_FLOAT_EQ(column->rect().size.height, height);
        EXPECT_GE(height + 0.01f, tallest);
        // The columns are 1.001 times as tall as the distance the next section moves down: columns
        // of 200.2 points put it 200 points below the top.
        EXPECT_NEAR(following->rect().origin.y, top + height / 1.001f, 0.05);
        if (c.paragraphRepeats.size() == 2) {
            ColumnInfo* last = balanced.back();
            EXPECT_TRUE(last->GetColumnFrames().empty());
            // An empty column still has a start and an end, both at the same glyph, so code that
            // walks the columns finds an empty range and not a null.
            ASSERT_TRUE(last->start() && last->end());
            EXPECT_EQ(last->start()->GetGlyphOffset(), last->end()->GetGlyphOffset());
        }
    }
}

// A section that starts below another on the same page and runs on to the next page: its columns
// end at the body's foot, whether the header fits in the top margin, reaches below it or there
// is none (a header's height once made later sections that much taller than the page).
TEST(LayoutBalancing, ALaterSectionsColumnsEndAtTheBodysFoot) {
    struct Case {
        const char* name;
        int headerLines;  // 0: no header
        uint32_t columns;
    } cases[] = {
        {"no header, three columns", 0, 3},
        {"a header inside the top margin, two columns", 1, 2},
        {"a header reaching below the top margin, one column", 8, 1},
        {"a header reaching below the top margin, three columns", 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        testing::layout::PageSetup setup;
        setup.top = 1;
        // The header begins at 0.3 * 72 = 21.6 points, leaving 50.4 up to the top margin at 72.
        // One line fits there; eight lines reach past it as soon as each is taller than 6.3
        // points.
        setup.headerDistance = 0.3;
        Section1* first = d.addSection(setup);
        if (c.headerLines > 0) {
            HeaderFooter1* header = first->GetOrCreateDefaultHeader();
            for (int i = 0; i < c.headerLines; ++i)
                header->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::literal(u"a header line").get());
        }
        addParagraphText(d, first, repeated(kBodyText, 4));
        Section1* later = d.addSection(setup);
        // Continuous, so the section starts on page 0 below the first one's text.
        later->SetBreakType_(0);
        later->SetColumnCount_(c.columns);
        later->m_columnSpacing = 0.5;
        for (int i = 0; i < 40; ++i) addParagraphText(d, later, repeated(kBodyText, 2));
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(0, info.get());
        ASSERT_TRUE(page);
        // The body ends at the one-inch bottom margin of the Letter page (no footer).
        const float foot = 11 * 72 - 72;
        if (c.headerLines > 1) EXPECT_GT(page->GetBodyTop(), setup.top) << "the header pushes the body down";
        uint32_t laterColumns = 0;
        for (const Ref<ColumnInfo>& column : page->columnInfos()) {
            if (!column->sectionInfo() || column->sectionInfo()->section() != later) continue;
            ++laterColumns;
            // An empty column would leave the lowest edge at 0 and pass the first check below
            // without having been tested.
            ASSERT_FALSE(column->GetColumnFrames().empty());
            float lowest = 0, line = 0;
            for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
                lowest = std::max(lowest, frame->GetRect().origin.y + frame->GetRect().size.height);
                // The last paragraph frame in the column gives the line height used as the measure
                // of what may be left free.
                if (auto* paragraph = cast<ParagraphFrame>(frame.get()))
                    line = DocumentLayoutHelper::GetHeightOfLineInFrame(paragraph, 0);
            }
            EXPECT_LE(lowest, foot + 0.01f) << "no line below the body's foot";
            // Filled: less than three lines are left (a paragraph of three whose first two would
            // fit moves on whole, not to leave its last line alone).
            EXPECT_GT(lowest + 3 * line, foot);
        }
        // Each column the section asks for is on page 0, none of them passed over.
        EXPECT_EQ(laterColumns, c.columns);
        EXPECT_GT(testing::layout::layOutAllPages(info.get()).size(), 1u) << "the section runs on";
    }
}

}  // namespace
}  // namespace tsr
