// A page record's geometry: paper, margins, the printable and available heights with headers,
// footers and footnotes, its sections and columns, and the footnote area.
#include <gtest/gtest.h>

#include <optional>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using layoutgeometry::makeRect;
using testing::layout::expectRectNear;
using testing::layout::frameOver;
using testing::layout::LayoutDocument;
using testing::layout::LayoutPage;
using testing::layout::PageSetup;

// Each row gets its own document and page, so a header or footnote height set for one row cannot
// reach the next. Setups and expected values are in inches, header and footer heights in points.
// In the header row the header ends at 0.5 + 20 / 72 = 0.778 inches, past the top margin of 0.5,
// so the body loses the difference: 11 - 0.778 - 1 = 9.222. With the default setup the same header
// ends above the one inch margin and changes nothing.
TEST(PageLayoutGeometry, PaperMarginsAndHeights) {
    struct Case {
        const char* name;
        PageSetup setup;
        float headerHeight = 0, footerHeight = 0;  // points
        // Inches, like the fixed paper height below. When margins add up to more than the paper (6
        // + 6 against 11), the height comes out as one point, never zero or negative.
        double footnoteHeight = 0;
        double fixedPaperHeight = 0;
        // expected, inches
        double paperWidth, paperHeight, printableWidth, printableHeight, available;
    } cases[] = {
        {"letter portrait", {}, 0, 0, 0, 0, 8.5, 11, 6.5, 9, 9},
        {"letter landscape, odd margins",
         {11, 8.5, 0.5, 0.75, 1.25, 0.6},
         0,
         0,
         0,
         0,
         11,
         8.5,
         9.75,
         8.5 - 1.25 - 0.6,
         8.5 - 1.25 - 0.6},
        {"header taller than its margin pushes the body down",
         {8.5, 11, 1, 1, 0.5, 1, 0.5, 0.5},
         20,
         0,
         0,
         0,
         8.5,
         11,
         6.5,
         11 - (0.5 + 20 / 72.0) - 1,
         11 - (0.5 + 20 / 72.0) - 1},
        {"header shorter than its margin leaves it", {}, 20, 0, 0, 0, 8.5, 11, 6.5, 9, 9},
        {"footer taller than its margin pushes the body up",
         {8.5, 11, 1, 1, 1, 0.75, 0.5, 0.5},
         0,
         50,
         0,
         0,
         8.5,
         11,
         6.5,
         11 - 1 - (0.5 + 50 / 72.0),
         11 - 1 - (0.5 + 50 / 72.0)},
        {"footnotes take their height and a tenth of an inch", {}, 0, 0, 0.5, 0, 8.5, 11, 6.5, 9, 9 - 0.6},
        {"a fixed paper height while printing", {}, 0, 0, 0, 5, 8.5, 5, 6.5, 3, 3},
        {"margins meeting leave a point", {8.5, 11, 1, 1, 6, 6}, 0, 0, 0, 0, 8.5, 11, 6.5, 1 / 72.0, 1 / 72.0},
    };
    for (const Case& c : cases) {
        LayoutDocument d;
        Section1* section = d.addSection(c.setup);
        LayoutPage p(d.document.get());
        p.addSection(section);
        CoreTextPageInfo* page = p.page;
        // Rows with a zero height run without any header record, which must measure the same as a
        // header that fits its margin.
        if (c.headerHeight > 0) {
            Ref<HeaderFooterInfo> header = page->NewHeaderFooterInfo();
            header->setRect(makeRect(72, 36, 468, c.headerHeight));
            page->setHeaderInfo(header);
        }
        if (c.footerHeight > 0) {
            Ref<HeaderFooterInfo> footer = page->NewHeaderFooterInfo();
            // The y of 700 does not enter the expected value. The body's end is worked out from
            // the footer's distance and height alone: 756 - 50 = 706 points.
            footer->setRect(makeRect(72, 700, 468, c.footerHeight));
            page->setFooterInfo(footer);
        }
        page->SetFootnoteHeight(c.footnoteHeight);
        // The setter is called only for the printing row. There the paper reads as 5 inches, and 5
        // - 1 - 1 leaves 3 for the body.
        if (c.fixedPaperHeight > 0) page->SetFixedPaperHeight(c.fixedPaperHeight);
        EXPECT_EQ(page->GetPaperWidth(), c.paperWidth) << c.name;
        EXPECT_EQ(page->GetPaperHeight(), c.paperHeight) << c.name;
        EXPECT_NEAR(page->GetPrintableWidth(), c.printableWidth, 1e-9) << c.name;
        EXPECT_NEAR(page->GetPrintableHeight(), c.printableHeight, 1e-9) << c.name;
        // Only this height gives room to the footnotes: notes of 0.5 inches take 0.6 with the gap,
        // leaving 8.4, while the printable height stays at 9.
        EXPECT_NEAR(page->GetAvailableHeightForMainTextLayout(), c.available, 1e-9) << c.name;
        // The margins are the section's own values even where a header or footer has moved the
        // body, so the top margin still reads 0.5 in the header row.
        EXPECT_EQ(page->GetTopMargin(), c.setup.top) << c.name;
        EXPECT_EQ(page->GetRightMargin(), c.setup.right) << c.name;
        // Wrapped text is offered the whole paper height, without taking off margins, header,
        // footer or footnotes.
        EXPECT_EQ(page->GetAvailableHeightForWrappedTextLayout(), c.paperHeight) << c.name;
    }
}

// Zero answers given before a section exists must not be remembered as the paper's size, or the
// page would stay empty after its section arrives. The setup flags tell a size that was read from
// one that was not.
TEST(PageLayoutGeometry, APageWithoutSectionsMeasuresNothingAndAsksAgain) {
    LayoutDocument d;
    LayoutPage p(d.document.get());
    CoreTextPageInfo* page = p.page;
    EXPECT_EQ(page->GetPaperWidth(), 0);
    EXPECT_EQ(page->GetPaperHeight(), 0);
    EXPECT_FALSE(page->GetPaperHeightSetup());
    EXPECT_EQ(page->GetPrintableWidth(), 0);
    EXPECT_EQ(page->GetLeftMargin(), 0);
    // Without a paper width there is nothing to divide by, and the answer is zero.
    EXPECT_EQ(page->proportionateScreenWidth(3, 4), 0);
    expectRectNear(page->GetHeaderRect(), Rect{}, 0, "header");
    expectRectNear(page->GetFooterRect(), Rect{}, 0, "footer");
    EXPECT_EQ(page->GetNextAvailableY(), 0);

    // The paper is read once a section arrives, and kept.
    p.addSection(d.addSection({5.5, 8.5}));
    EXPECT_EQ(page->GetPaperHeight(), 8.5);
    EXPECT_TRUE(page->GetPaperHeightSetup());
    // The width is scaled by its share of the paper: 2.75 / 5.5 is one half, and half of 10 is 5.
    EXPECT_EQ(page->proportionateScreenWidth(2.75, 10), 5);
    // This call also drops the page's sections, so the 5.5 read below can only come from the
    // stored width. The argument decides whether the stored paper size is forgotten too.
    page->setNeedsLayout(false);
    EXPECT_TRUE(page->GetPaperHeightSetup()) << "a relayout keeps the paper unless asked";
    EXPECT_EQ(page->GetPaperWidth(), 5.5) << "the width kept while the page has no section";
    page->setNeedsLayout(true);
    EXPECT_FALSE(page->GetPaperHeightSetup());
    EXPECT_FALSE(page->GetPaperWidthSetup());
}

TEST(PageLayoutGeometry, RemainingHeightAndNextYFollowTheColumns) {
    LayoutDocument d;
    LayoutPage p(d.document.get());
    p.addSection(d.addSection());
    CoreTextPageInfo* page = p.page;
    // The next y is in points and the remaining height in inches. An empty page starts at its top
    // margin, one inch or 72 points.
    EXPECT_EQ(page->GetNextAvailableY(), 72);
    EXPECT_NEAR(page->GetRemainingHeightOnPage(), 9, 1e-6);

    // This column ends at 10 + 20 = 30 points, above the margin at 72, so the margin wins.
    ColumnInfo* high = page->NewColumn();
    high->setRect(makeRect(72, 10, 200, 20));
    EXPECT_EQ(page->GetNextAvailableY(), 72) << "a column ending above the top margin";
    ColumnInfo* body = page->NewColumn();
    body->setRect(makeRect(72, 100, 200, 300));
    // The body column ends at 100 + 300 = 400.
    EXPECT_EQ(page->GetNextAvailableY(), 400);
    // Only the last column's height counts, not where it stands.
    EXPECT_NEAR(page->GetRemainingHeightOnPage(), (9 * 72 - 300) / 72.0, 1e-6);
    EXPECT_EQ(high->parent(), page);
}

// Column indexes restart for each section: the third column on the page is number 1 of the second
// section. Asking past a section's last column gives null, not a column of another section.
TEST(PageLayoutGeometry, ColumnsAreCountedPerSectionInLayoutOrder) {
    LayoutDocument d;
    LayoutPage p(d.document.get());
    SectionInfo* one = p.addSection(d.addSection());
    SectionInfo* two = p.addSection(d.addSection({8.5, 11, 2, 2}));
    CoreTextPageInfo* page = p.page;
    ColumnInfo* a = page->NewColumn();
    ColumnInfo* b = page->NewColumn();
    ColumnInfo* c = page->NewColumn();
    // A column is tied to its section only by this call, and the lookups below go by that tie.
    a->setSectionInfo(one);
    b->setSectionInfo(two);
    c->setSectionInfo(two);
    b->setRect(makeRect(0, 0, 10, 50));
    c->setRect(makeRect(0, 0, 10, 80));
    EXPECT_EQ(page->GetColumnInfoAtIndex(1, two), c);
    EXPECT_EQ(page->GetColumnInfoAtIndex(2, two), nullptr);
    EXPECT_EQ(page->GetColumnInfoAtIndex(0, one), a);
    EXPECT_EQ(page->GetFirstColumnInfoForSectionInfo(two), b);
    EXPECT_EQ(page->GetCountOfColumnsForSectionInfo(two), 2u);
    EXPECT_EQ(page->GetMaxColumnHeightForSectionInfo(two), 80);
    // A null section owns no columns, so the height is zero.
    EXPECT_EQ(page->GetMaxColumnHeightForSectionInfo(nullptr), 0);
    // The first section gives the page its setup; the last one the footnotes' column width.
    EXPECT_EQ(page->GetMainSectionInfo(), one);
    EXPECT_EQ(page->GetLastSectionInfo(), two);
    EXPECT_EQ(page->GetLeftMargin(), 1);
    // With the first section gone the second becomes the main one, and the left margin follows at
    // once from 1 to 2 inches.
    page->RemoveSection(one);
    EXPECT_EQ(page->GetLeftMargin(), 2);
}

TEST(PageLayoutGeometry, APageIsEmptyUntilAFrameHoldsAGlyph) {
    LayoutDocument d;
    Section1* section = d.addSection();
    d.addParagraph(section, u"some text");
    LayoutPage p(d.document.get());
    EXPECT_TRUE(p.page->IsEmpty());
    ColumnInfo* column = p.page->NewColumn();
    // A frame from 3 to 3 covers no glyph, so neither a column nor an empty frame makes the page
    // count as filled.
    column->AddParagraphFrame(frameOver(d, 3, 3));
    EXPECT_TRUE(p.page->IsEmpty());
    column->AddParagraphFrame(frameOver(d, 3, 5));
    EXPECT_FALSE(p.page->IsEmpty());
    EXPECT_TRUE(CoreTextPageInfo::initWithLayer(nullptr)->IsEmpty()) << "no column list at all";
}

// The footnote height is worked out first, then stored on the page, and then the frames are made
// and placed. With notes of 20 and 40 points the area would be 60 * 1.05 = 63 points high, or
// 0.875 inches, and the first note would start 3 points below its top.
TEST(PageLayoutGeometry, FootnotesArePaddedAndStackedAboveTheFooter) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* paragraph = d.addParagraph(section, u"body");
    FootEndNote* shortNote = d.addNote(paragraph, false, u"A short note.");
    FootEndNote* endnote = d.addNote(paragraph, true, u"An endnote that the footnote area leaves out.");
    FootEndNote* longNote =
        d.addNote(paragraph, false,
                  u"A longer note that runs over more than one line of the column, so that its frame is "
                  u"taller than the first one's, and then some more words to be sure of it.");
    LayoutPage p(d.document.get());
    p.addSection(section);
    CoreTextPageInfo* page = p.page;
    page->NewColumn()->setRect(makeRect(72, 72, 468, 500));
    // The endnote is put in the footnote list on purpose, between the two footnotes, to show that
    // measuring and placing pass over it.
    for (FootEndNote* note : {shortNote, endnote, longNote}) page->findOrCreateFootnoteInfo(note);
    ASSERT_EQ(page->GetFootnotes().size(), 3u);

    const Rect measure = makeRect(0, 0, DocumentLayoutHelper::GetLastSectionColumnWidthForPage(page), 9 * 72);
    EXPECT_EQ(measure.size.width, 468);
    const float first =
        DocumentLayoutHelper::GetFrameHeightForFootnoteInfo(page->GetFootnotes()[0].get(), p.info.get(), measure, page);
    const float second =
        DocumentLayoutHelper::GetFrameHeightForFootnoteInfo(page->GetFootnotes()[2].get(), p.info.get(), measure, page);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    const double total = page->CalculateFootnotesHeight();
    // Each note counts with a twentieth added, and the sum is turned from points into inches. The
    // endnote adds nothing.
    EXPECT_NEAR(total, (first * 1.05 + second * 1.05) / 72, 1e-5);

    page->SetFootnoteHeight(total);
    page->CreateFootnoteFrames();
    const Rect area = DocumentLayoutHelper::GetFootnoteRectForPage(page);
    // Just above the footer's top (10 inches) under the last column.
    expectRectNear(area, makeRect(72, float((10 - total) * 72), 468, float(total * 72)), 1e-3f, "footnote area");
    FootnoteInfo* top = page->GetFootnotes()[0].get();
    FootnoteInfo* bottom = page->GetFootnotes()[2].get();
    EXPECT_NE(top->frame(), nullptr);
    EXPECT_EQ(page->GetFootnotes()[1]->frame(), nullptr) << "endnotes get no frame here";
    // The notes end at the area's foot, as LibreOffice sets them; the padding stays free above
    // the first.
    EXPECT_NEAR(top->GetDrawRect().origin.y, area.origin.y + area.size.height - (first + second), 1e-3);
    // The second footnote starts right where the first ends. The endnote between them leaves no
    // gap.
    EXPECT_NEAR(bottom->GetDrawRect().origin.y, top->GetDrawRect().origin.y + first, 1e-3);
    // The free strip is a twentieth of the notes' height; 0.04 instead of 0.05 leaves room for
    // rounding.
    EXPECT_GT(top->GetDrawRect().origin.y, area.origin.y + 0.04f * (first + second));
}

}  // namespace
}  // namespace tsr
