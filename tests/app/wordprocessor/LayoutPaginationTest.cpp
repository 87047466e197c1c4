// Pagination: columns of a section and their geometry, the end of a section pass by break type,
// pages made and laid out only when asked for, the progress of a page that places nothing, and the
// header chosen for first, even and odd pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using layoutgeometry::makeRect;
using testing::layout::LayoutDocument;
using testing::layout::LayoutPage;
using testing::layout::PageSetup;

// Checks pagination on two levels. Some tests call a single step, such as adding a column, ending
// a section pass or forcing a page to make progress, on a page state put together by hand; the
// others ask a layout state for pages by number and look at what was laid out. What ties the pages
// together is the continuation position: a page records the glyph at which its text ended and the
// next page starts there. Pages therefore have to be asked for in order, and the tests compare
// glyph offsets to see where a page begins and ends.
const char16_t* const kPaginationText =
    u"Pages are laid out one at a time as they are asked for, and each page only after every page "
    u"before it, so that the text of a long document flows from one page to the next.";

TEST(LayoutColumns, GeometryOfASectionsColumns) {
    // Two columns share the 468 points of the body less one gap: (468 - 36) / 2 = 216, and the
    // second starts at 72 + 216 + 36 = 324. Three columns 4 inches apart would need 2 * 288 = 576
    // points for the gaps alone, so the section falls back to one column of full width, as it does
    // for a count of 0.
    struct Case {
        const char* name;
        uint32_t count;
        double spacing;
        bool wrap;
        std::vector<Rect> expected;  // points
    } cases[] = {
        {"one column", 1, 0, false, {makeRect(72, 72, 468, 648)}},
        {"two columns half an inch apart", 2, 0.5, false, {makeRect(72, 72, 216, 648), makeRect(324, 72, 216, 648)}},
        {"no columns at all", 0, 0.5, false, {makeRect(72, 72, 468, 648)}},
        {"spacing wider than the page", 3, 4, false, {makeRect(72, 72, 468, 648)}},
        // The paper's height less both y margins.
        {"three columns wrapped to the screen", 3, 0.5, true, {makeRect(36, 72, 360, 792 - 144)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        section->SetColumnCount_(c.count);
        section->m_columnSpacing = c.spacing;
        d.addParagraph(section, u"text");
        LayoutPage p(d.document.get());
        SectionInfo* info = p.addSection(section);
        if (c.wrap) {
            // Wrapping to the screen replaces the paper's width and ignores the column count: 6 *
            // 72 = 432 points less 36 on either side gives one column of 360, starting at x = 36.
            p.info->setWrapToScreenWidth(true);
            p.info->SetScreenWidthInLogicalUnits(6);
            p.info->setXMarginWhenScreenWrapping(0.5f);
            p.info->setYMarginWhenScreenWrapping(1.0f);
        }
        // Starting from 0, above the body, the columns still come out at 72: the top of the body
        // wins over a smaller y.
        float y = 0;
        std::vector<Rect> made;
        // The call returns null once the section has all the columns it can have, which ends the
        // loop.
        while (ColumnInfo* column = DocumentLayoutHelper::AddNextColumnForSection(info, p.page, p.info.get(), y))
            made.push_back(column->rect());
        ASSERT_EQ(made.size(), c.expected.size());
        for (size_t i = 0; i < made.size(); ++i)
            testing::layout::expectRectNear(made[i], c.expected[i], 0.01f, "column " + std::to_string(i));
    }
}

TEST(LayoutColumns, ASecondSectionGetsWhatTheFirstLeft) {
    LayoutDocument d;
    Section1* section = d.addSection();
    d.addParagraph(section, u"text");
    LayoutPage p(d.document.get());
    SectionInfo* info = p.addSection(section);
    // The first section is taken to have used 100 points. The body's foot is at 72 + 648 = 720, so
    // 720 - 172 = 548 points are left for this column.
    float y = 72 + 100;
    ColumnInfo* column = DocumentLayoutHelper::AddColumnInfo(0, info, p.page, p.info.get(), y, 0);
    ASSERT_TRUE(column);
    testing::layout::expectRectNear(column->rect(), makeRect(72, 172, 468, 548), 0.01f, "below the first");
    // Making a column leaves y alone; it moves on when the section's pass ends.
    EXPECT_FLOAT_EQ(y, 172);
    EXPECT_EQ(DocumentLayoutHelper::AddColumnInfo(1, info, p.page, p.info.get(), y, 1), nullptr)
        << "an index past the section's count makes no column";
}

// How a section pass ends, by the break type of the section the following text is in.
TEST(LayoutPagination, EndOfASectionPassByBreakType) {
    struct Case {
        const char* name;
        int breakType;
        // The break type is set on the section the continuation lies in, since that is the one
        // whose break type decides. In the second section it says how that section begins, which
        // is how the first one ends.
        bool nextSection;  // the continuation has moved into the following section
        // The result of the layout pass being ended. In the rows for a next-column break that ran
        // out of columns, 1 leaves the page marked as filled and 2 does not, though the page ends
        // in both; 5, in the odd-page row, comes with the last-page mark.
        int result;
        bool ranOut;
        uint32_t columns;  // of the finished section
        // Three separate outcomes: whether the page takes no more sections, whether it is marked
        // as filled, and whether it is marked as the last. A page can end without being filled, as
        // one row shows.
        bool endsPage, filled, last;
        // Points by which the next section starts lower on the same page; 0 wherever the page ends
        // or y is not moved.
        float yGrowth;
    } cases[] = {
        {"next page", 2, true, 2, false, 1, true, true, false, 0},
        {"even page ends it like next page", 3, true, 2, false, 1, true, true, false, 0},
        {"odd page", 4, true, 5, false, 1, true, true, true, 0},
        {"next column, out of columns, full", 1, true, 1, true, 1, true, true, false, 0},
        {"next column, out of columns, container end", 1, true, 2, true, 1, true, false, false, 0},
        {"next column, left early", 1, true, 2, false, 1, false, false, false, 0},
        {"continuous, still in the section", 0, false, 1, true, 1, true, true, false, 0},
        {"continuous after one column: the next section below", 0, true, 2, false, 1, false, false, false, 30},
        {"continuous after two columns that hold no text: nothing to balance, the page ends", 0, true, 2, false, 2,
         true, true, false, 0},
        {"continuous, any other result", 0, true, 1, true, 1, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* first = d.addSection();
        first->SetColumnCount_(c.columns);
        Paragraph1* text = d.addParagraph(first, u"first section");
        Section1* second = d.addSection();
        d.addParagraph(second, u"second section");
        (c.nextSection ? second : first)->SetBreakType_(c.breakType);
        LayoutPage p(d.document.get());
        SectionInfo* info = p.addSection(first);
        p.page->setPageContinuationInfo(ColumnContinuationObject::init());
        // Either the first glyph of the second section or a glyph two into the first section's
        // text, which is well inside it.
        const uint32_t at = c.nextSection ? second->GetGlyphOffset() : text->GetGlyphOffset() + 2;
        p.page->pageContinuationInfo()->setPosition(d.at(at).get());
        float y = 72;
        // The one row with growth needs a column to measure. Its rectangle is cut to 30 points, so
        // the pass has to move y from 72 to 102. The other rows run without any column, which is
        // also why the two-column row has nothing to balance.
        if (c.yGrowth > 0) {
            ColumnInfo* column = DocumentLayoutHelper::AddNextColumnForSection(info, p.page, p.info.get(), y);
            column->setRect(makeRect(72, 72, 468, c.yGrowth));
        }
        // Read after the column was made, so the difference is due to EndOfSectionPass alone; y is
        // passed in and changed by the call.
        const float before = y;
        const DocumentLayoutHelper::PassEnd end =
            DocumentLayoutHelper::EndOfSectionPass(p.page, p.info.get(), info, c.result, c.ranOut, false, y);
        EXPECT_EQ(end.endsPage, c.endsPage);
        EXPECT_EQ(p.page->pageFilledByLastAction(), c.filled);
        EXPECT_EQ(p.page->lastPage(), c.last);
        EXPECT_FLOAT_EQ(y - before, c.yGrowth);
    }
}

// The order of the fields matters: the section is made from the document in its initializer, and
// the layout state, declared last, is destroyed before the document it was made from.
struct PaginatedDocument {
    LayoutDocument d;
    Section1* section = d.addSection();
    Ref<DocumentInfo> info;
    // The layout state is made once all the paragraphs are in, so no test starts with a layout
    // older than the text.
    explicit PaginatedDocument(int paragraphs) {
        for (int i = 0; i < paragraphs; ++i) d.addParagraph(section, kPaginationText);
        info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    }
};

TEST(LayoutPagination, PagesAreMadeOnlyWhenAskedFor) {
    PaginatedDocument doc(120);
    EXPECT_EQ(doc.info->GetPageCount(), 0) << "a new layout state lays out nothing";
    // A page is made on request only when its number is the current page count. Anything further
    // gives null and, as the count after it shows, lays out nothing on the way.
    EXPECT_EQ(doc.info->GetPageInfo(5), nullptr) << "no page 5 before pages 0 to 4 exist";
    EXPECT_EQ(doc.info->GetPageCount(), 0);
    CoreTextPageInfo* first = doc.info->GetPageInfo(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsSetup());
    EXPECT_EQ(doc.info->GetPageCount(), 1);
    EXPECT_EQ(doc.info->GetPageInfo(2), nullptr) << "page 2 is made only once page 1 exists";
    ASSERT_TRUE(doc.info->GetPageInfo(1));
    CoreTextPageInfo* third = doc.info->GetPageInfo(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->pageNumber(), 2);
    EXPECT_EQ(doc.info->GetPageCount(), 3) << "nothing is laid out past the page asked for";
    // A page whose end is forgotten is laid out again when a later page is asked for.
    doc.info->pageInfos()[1]->invalidatePageContinuationInfo();
    // Pages 1 and 2 are both marked as needing no layout while their ends are forgotten, so the
    // missing end by itself has to bring the layout about. Page 1 must come first, because page 2
    // cannot know its start without it.
    doc.info->pageInfos()[1]->setNeedsLayout(false);
    doc.info->pageInfos()[2]->setNeedsLayout(false);
    doc.info->pageInfos()[2]->invalidatePageContinuationInfo();
    ASSERT_TRUE(doc.info->GetPageInfo(2));
    EXPECT_TRUE(doc.info->pageInfos()[1]->IsSetup());
    // Each page starts where the one before it ended.
    for (int i = 1; i < 3; ++i) {
        CoreTextPageInfo* previous = doc.info->pageInfos()[size_t(i - 1)].get();
        CoreTextPageInfo* page = doc.info->pageInfos()[size_t(i)].get();
        // A gap here would lose text between two pages and an overlap would show it twice.
        EXPECT_EQ(page->columnInfos().front()->start()->GetGlyphOffset(),
                  previous->pageContinuationInfo()->GetFirstDocumentPosition()->GetGlyphOffset());
    }
    // To the end: the last page reaches the end of the document and no page follows it.
    int n = 3;
    while (doc.info->GetPageInfo(n)) ++n;
    // Makes sure that the 120 paragraphs went beyond the three pages already made, so the loop did
    // lay out more.
    ASSERT_GT(n, 3);
    CoreTextPageInfo* last = doc.info->pageInfos().back().get();
    EXPECT_TRUE(last->lastPage());
    EXPECT_EQ(doc.info->GetPageCount(), n);
    uint32_t frames = 0;
    for (const Ref<CoreTextPageInfo>& page : doc.info->pageInfos())
        for (const Ref<ColumnInfo>& column : page->columnInfos()) frames += uint32_t(column->GetColumnFrames().size());
    // At least and not exactly 120, because a paragraph divided between two pages has a frame on
    // each.
    EXPECT_GE(frames, 120u) << "every paragraph has a frame";
    // A position near the end is on the last page.
    Ref<DocumentPosition> end = doc.d.at(doc.d.content()->GetGlyphLength() - 2);
    EXPECT_EQ(doc.info->GetPageContainingDocumentPosition(end.get(), false), last);
    EXPECT_EQ(doc.info->GetPageContainingDocumentPosition(doc.d.at(0).get(), false), doc.info->pageInfos()[0].get());
}

// The document does not even have a section, yet page 0 exists and is set up. Page 1 is refused,
// and the refusal leaves no page behind in the count.
TEST(LayoutPagination, EmptyDocumentHasOnePage) {
    LayoutDocument d;
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(0, info.get());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->IsSetup());
    EXPECT_EQ(DocumentLayoutHelper::EnsurePageSetup(1, info.get()), nullptr);
    EXPECT_EQ(info->GetPageCount(), 1);
}

TEST(LayoutPagination, PageBreaksAndAPictureTallerThanAnyPageEnd) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* first = d.addParagraph(section, u"before the break");
    first->NewPageBreak(0xFFFFFFFFu);
    first->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u"after the break").get());
    Paragraph1* tall = d.addParagraph(section, u"");
    InlineItem* picture = tall->NewImage(0);
    picture->DoSetWidth(2);
    // Far more than a body can hold, so no new page would ever give the picture enough room. The
    // layout has to move past it all the same, or it would add pages without end.
    picture->DoSetHeight(30);
    d.addParagraph(section, u"the end");
    // The break, the run and the picture were added after addParagraph returned, so the cache is
    // dropped once more before the layout reads the text.
    d.content()->ClearCache();
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    // The cap of 50 is there so that a layout that does not end fails the test and does not hang
    // it.
    int pages = 0;
    while (pages < 50 && DocumentLayoutHelper::EnsurePageSetup(pages, info.get())) ++pages;
    EXPECT_LT(pages, 50) << "pagination ends";
    ASSERT_GE(pages, 2);
    // Page 0 ends at the break; page 1 starts after it.
    CoreTextPageInfo* zero = info->pageInfos()[0].get();
    // "before the break" is 16 glyphs, 0 to 15, and the break itself is glyph 16, so the next page
    // starts at 17.
    EXPECT_EQ(zero->pageContinuationInfo()->GetFirstDocumentPosition()->GetGlyphOffset(), 17u);
    EXPECT_TRUE(zero->pageFilledByLastAction());
    EXPECT_TRUE(info->pageInfos().back()->lastPage());
    // Every page ends after it starts.
    uint32_t previousEnd = 0;
    // Starting from 0 means that page 0, too, has to take at least one glyph. Ends that grow
    // strictly are what bounds the number of pages by the length of the text.
    for (const Ref<CoreTextPageInfo>& page : info->pageInfos()) {
        const uint32_t end = page->pageContinuationInfo()->GetFirstDocumentPosition()->GetGlyphOffset();
        EXPECT_GT(end, previousEnd) << "page " << page->pageNumber();
        previousEnd = end;
    }
}

// A page that placed nothing moves on by a glyph; the page after it placing nothing either ends
// the flow of its section there, so that the pages stay bounded by the text, and says so.
TEST(LayoutPagination, ASecondPageThatPlacesNothingEndsItsSectionsFlow) {
    LayoutDocument d;
    Section1* first = d.addSection();
    d.addParagraph(first, u"the first section");
    Section1* second = d.addSection();
    d.addParagraph(second, u"the second section");
    d.content()->ClearCache();
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    // Makes a page whose end is the same as its start, the sign that nothing was placed, and lets
    // EnsurePageProgress deal with it. The return value is where the page ends afterwards. The
    // pages join the same layout state, so the second call can find the first page before it.
    const auto pageEndingWhereItStarts = [&](int number, uint32_t at) {
        CoreTextPageInfo* page = info->newEmptyPageInfo();
        page->setPageNumber(number);
        page->setPageContinuationInfo(ColumnContinuationObject::init());
        Ref<DocumentPosition> start = d.document->newOffsetPosition(at);
        page->pageContinuationInfo()->setPosition(start.get());
        DocumentLayoutHelper::EnsurePageProgress(page, info.get(), start.get(), nullptr);
        EXPECT_TRUE(page->placedNothing());
        EXPECT_TRUE(page->pageFilledByLastAction());
        return page->pageContinuationInfo()->GetFirstDocumentPosition()->GetGlyphOffset();
    };
    // From 3 to 4: a single glyph is given up in the hope that the rest can be placed, and that is
    // not yet recorded as text left out.
    EXPECT_EQ(pageEndingWhereItStarts(0, 3), 4u) << "the first such page takes a glyph";
    EXPECT_TRUE(info->layoutLeftOut().empty());
    const uint32_t sectionEnd = first->GetGlyphOffset() + first->GetGlyphLength();
    // If the section ended at 5, a step of one glyph from 4 would give the same answer as ending
    // the section, and the next check could not tell them apart.
    ASSERT_GT(sectionEnd, 5u);
    EXPECT_EQ(pageEndingWhereItStarts(1, 4), sectionEnd) << "the next ends the section";
    ASSERT_EQ(info->layoutLeftOut().size(), 1u);
    // The message counts sections and pages from one, so page number 1 is reported as page 2,
    // while the character is the plain glyph offset 4.
    EXPECT_NE(info->layoutLeftOut()[0].find("section 1 at character 4 (page 2)"), std::string::npos)
        << info->layoutLeftOut()[0];
    // Giving up on the rest of one section is not the same as stopping the layout; what follows
    // can still be placed.
    EXPECT_TRUE(info->layoutStopped().empty());
    // A page that does place text is no page that placed nothing.
    Ref<DocumentInfo> fresh = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    int pages = 0;
    while (pages < 10 && DocumentLayoutHelper::EnsurePageSetup(pages, fresh.get())) ++pages;
    // One page for each section, since the second is not continuous and starts a page of its own.
    EXPECT_EQ(pages, 2);
    for (const Ref<CoreTextPageInfo>& page : fresh->pageInfos()) EXPECT_FALSE(page->placedNothing());
    EXPECT_TRUE(fresh->layoutLeftOut().empty());
}

// A paragraph of nothing but a page break ends on the page it breaks; one with text after the
// break carries that text over (LibreOffice's pages_breaks: each page after a break starts at the
// top margin with the next paragraph's text).
TEST(LayoutPagination, AParagraphOfOnlyAPageBreakLeavesNoEmptyLineOnTheNextPage) {
    struct Case {
        const char* name;
        // Null adds no run at all, so the paragraph holds the break and nothing else.
        const char16_t* afterBreak;  // text after the break in its paragraph
        bool nextStartsPage;  // page 1 starts at the next paragraph
    } cases[] = {
        {"break alone", nullptr, true},
        {"text after the break", u"after", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        d.addParagraph(section, u"before");
        Paragraph1* breaking = section->NewParagraph(0xFFFFFFFFu);
        breaking->NewPageBreak(0xFFFFFFFFu);
        if (c.afterBreak) breaking->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(c.afterBreak).get());
        Paragraph1* next = d.addParagraph(section, u"next page");
        d.content()->ClearCache();
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        const std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get(), 10);
        ASSERT_EQ(pages.size(), 2u);
        const uint32_t start = pages[0]->pageContinuationInfo()->GetFirstDocumentPosition()->GetGlyphOffset();
        // With text after it, the next page starts one glyph past the break, which is the
        // paragraph's first glyph. Without text, what remains of the paragraph is passed over as
        // well, or it would become an empty line at the top of page 1.
        if (c.nextStartsPage) EXPECT_EQ(start, next->GetGlyphOffset());
        else EXPECT_EQ(start, breaking->GetGlyphOffset() + 1);
    }
}

// A paragraph marked to start a new page ends the page before it, unless nothing comes before it
// on its page: the document's start, or a page an explicit break has just begun.
TEST(LayoutPagination, APageBreakBeforeAParagraphStartsItsPage) {
    struct Case {
        const char* name;
        std::vector<bool> marked;  // per paragraph
        bool breakAfterFirst;  // a paragraph of only a page break after the first
        // Page 0 is listed too, so the size is the number of pages expected. In the last row the
        // mark and the explicit break fall on the same place and must give one new page, not a
        // blank one in between.
        std::vector<uint32_t> pageStarts;  // paragraph indexes
    } cases[] = {
        {"none", {false, false, false}, false, {0}},
        {"the second", {false, true, false}, false, {0, 1}},
        {"the second and third", {false, true, true}, false, {0, 1, 2}},
        {"the document's first", {true, false, false}, false, {0}},
        {"right after an explicit break", {false, true, false}, true, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        std::vector<Paragraph1*> paragraphs;
        for (size_t i = 0; i < c.marked.size(); ++i) {
            paragraphs.push_back(d.addParagraph(section, kPaginationText));
            // The style is made if the paragraph has none yet.
            if (c.marked[i]) paragraphs.back()->GetOrCreateParagraphStyle()->SetPageBreakBefore_(true);
            // This paragraph is not put in the list, so the indexes in pageStarts go on counting
            // text paragraphs alone.
            if (i == 0 && c.breakAfterFirst) section->NewParagraph(0xFFFFFFFFu)->NewPageBreak(0xFFFFFFFFu);
        }
        d.content()->ClearCache();
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        const std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get(), 10);
        ASSERT_EQ(pages.size(), c.pageStarts.size());
        // Page 0 has no page before it to give its start, so the comparison begins with page 1.
        for (size_t p = 1; p < pages.size(); ++p)
            EXPECT_EQ(pages[p - 1]->pageContinuationInfo()->GetFirstDocumentPosition()->GetGlyphOffset(),
                      paragraphs[c.pageStarts[p]]->GetGlyphOffset())
                << "page " << p;
    }
}

TEST(LayoutHeaders, FirstEvenAndOddPagesChooseTheirHeaders) {
    LayoutDocument d;
    PageSetup setup;
    Section1* section = d.addSection(setup);
    // The two switches are in different places: the first-page header is turned on for the
    // section, odd and even headers for the whole document.
    section->m_bDifferentFirstPage = true;
    d.content()->m_bDifferentOddEvenHeaders = true;
    const auto fill = [&](HeaderFooter1* header, const char16_t* text) {
        Paragraph1* paragraph = header->NewParagraph(0xFFFFFFFFu);
        paragraph->NewTextRun(0)->SetText(String::literal(text).get());
    };
    fill(section->GetOrCreateFirstHeader(), u"first");
    fill(section->GetOrCreateDefaultHeader(), u"odd");
    fill(section->GetOrCreateEvenHeader(), u"even");
    for (int i = 0; i < 150; ++i) d.addParagraph(section, kPaginationText);
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    // Asked for one after the other from 0, as a page is made only once the one before it exists.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(info->GetPageInfo(i)) << i;
    // Indexes count from 0 but odd and even go by the printed count: index 1 is the second page
    // and takes the even header, index 2 the third and takes the default one, which serves as the
    // odd header. On page 0 the first-page header wins over the odd one.
    const HeaderFooter1* expected[] = {section->GetFirstHeader(), section->GetEvenHeader(), section->GetDefaultHeader(),
                                       section->GetEvenHeader()};
    for (int i = 0; i < 4; ++i) {
        CoreTextPageInfo* page = info->pageInfos()[size_t(i)].get();
        ASSERT_TRUE(page->headerInfo()) << i;
        EXPECT_EQ(page->headerInfo()->headerOrFooter(), expected[i]) << "page " << i;
        // The right header could be chosen and still be blank; frames show that its text was laid
        // out.
        EXPECT_FALSE(page->headerInfo()->GetColumnFrames().empty()) << "the header is laid out";
    }
}

TEST(LayoutHeaders, TallHeaderPushesTheTextDown) {
    LayoutDocument d;
    PageSetup setup;
    // The header starts at 0.3 * 72 = 21.6 points and the top margin ends at 43.2, so four lines
    // overrun the margin once each is taller than 5.4 points.
    setup.top = 0.6;
    setup.headerDistance = 0.3;
    Section1* section = d.addSection(setup);
    HeaderFooter1* header = section->GetOrCreateDefaultHeader();
    for (int i = 0; i < 4; ++i)
        header->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::literal(u"a header line").get());
    d.addParagraph(section, kPaginationText);
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    CoreTextPageInfo* page = info->GetPageInfo(0);
    ASSERT_TRUE(page);
    const Rect headerRect = page->headerInfo()->rect();
    const Rect body = page->columnInfos().front()->rect();
    EXPECT_GT(headerRect.origin.y + headerRect.size.height, 0.6f * 72) << "four lines reach below the top margin";
    // The text starts exactly where the header ends, with no gap added, and the margin of 43.2
    // points no longer counts.
    EXPECT_NEAR(body.origin.y, headerRect.origin.y + headerRect.size.height, 0.01);
}

// The layout state's own bookkeeping: the selection and the insertion point as copies, the page
// that holds a position at a page boundary, the page that shows a drawing object.
TEST(LayoutDocumentInfo, SelectionPagesOfPositionsAndObjects) {
    PaginatedDocument doc(60);
    DocumentInfo* info = doc.info.get();
    Ref<DocumentRange> range = doc.d.document->newRange(5, 9);
    info->SetSelectionRange(range.get());
    // As the state holds a copy, changing the caller's range later does not move the selection.
    EXPECT_NE(info->GetSelectionRange(), range.get()) << "the selection is the record's own";
    // The insertion point follows the selection's start, 5 of the range 5 to 9.
    EXPECT_EQ(info->insertionPoint()->GetGlyphOffset(), 5u);
    EXPECT_EQ(info->GetSelectionRange()->GetEnd()->GetGlyphOffset(), 9u);
    info->CollapseSelectionRange();
    EXPECT_TRUE(info->GetSelectionRange()->IsEmpty());
    // It works the other way as well: setting the insertion point replaces the selection by an
    // empty one at that place.
    info->setInsertionPoint(doc.d.at(20).get());
    EXPECT_EQ(info->GetSelectionRange()->GetStart()->GetGlyphOffset(), 20u);
    EXPECT_EQ(info->GetSelectionRange()->GetEnd()->GetGlyphOffset(), 20u);
    info->SetShowFinalDocument(true);
    EXPECT_EQ(info->GetDocument(), doc.d.document.get()) << "showing the final text again changes nothing";

    ASSERT_TRUE(info->GetPageInfo(0));
    ASSERT_TRUE(info->GetPageInfo(1));
    ASSERT_TRUE(info->GetPageInfo(2));
    CoreTextPageInfo* first = info->pageInfos()[0].get();
    CoreTextPageInfo* second = info->pageInfos()[1].get();
    // Where page 0 ends and page 1 begins is one and the same position, so it belongs to both. The
    // flag settles it: true gives the page that ends there, false the page that starts there.
    Ref<DocumentPosition> boundary = first->pageContinuationInfo()->GetLastDocumentPosition()->copy();
    EXPECT_EQ(info->GetPageContainingDocumentPosition(boundary.get(), true), first);
    EXPECT_EQ(info->GetPageContainingDocumentPosition(boundary.get(), false), second);
    // The content's length is one beyond its last glyph, so no page has this position among its
    // text.
    Ref<DocumentPosition> past = doc.d.at(doc.d.content()->GetGlyphLength());
    EXPECT_EQ(info->GetPageContainingDocumentPosition(past.get(), false), info->pageInfos().back().get())
        << "a position past the text is on the last page, laid out on the way";
    EXPECT_TRUE(info->pageInfos().back()->lastPage());

    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* paragraph = d.addParagraph(section, u"anchor here");
    FloatingItem* item = d.addFloatingItem(paragraph, 1, 1, 2, 2);
    Ref<DocumentInfo> withObject = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    // Looking for an object does not lay out pages: it is found once the page that shows it has
    // been made, and before that the answer is null.
    EXPECT_EQ(withObject->FindPageInfoContainingTessaryObjectBase(item->GetGraphic()), nullptr);
    CoreTextPageInfo* page = withObject->GetPageInfo(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(withObject->FindPageInfoContainingTessaryObjectBase(item->GetGraphic()), page);
}

}  // namespace
}  // namespace tsr
