// Tables laid out on pages: row heights, rows split over pages with each cell resuming where it
// stopped, rows moved whole, rows taller than any page, nested tables; and the table frame's
// style read from its rows' colours and its row and column commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Table1.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;
using testing::layout::PageSetup;

const char16_t* const kCellLine = u"A line of text in a table cell, long enough to wrap across the cell's width.";

Paragraph1* cellParagraph(TableCell1* cell, uint32_t index) { return cast<Paragraph1>(cell->GetObject(index)); }

// A table of rows by columns of cells one inch wide, at the end of the section; each text
// becomes the cell's paragraphs (one paragraph per repeat).
struct TableBuilder {
    LayoutDocument& d;
    Table1* table;

    TableBuilder(LayoutDocument& document, DocumentObjectContainer1* container, uint32_t rows, uint32_t columns,
                 double columnInches = 1.5, uint32_t index = 0xFFFFFFFFu)
        : d(document), table(container->NewTable(index)) {
        for (uint32_t c = 0; c < columns; ++c) table->SetColumnWidth_(c, int32_t(columnInches * 1440));
        for (uint32_t r = 0; r < rows; ++r) {
            TableRow1* row = table->NewRow(0xFFFFFFFFu);
            for (uint32_t c = 0; c < columns; ++c) {
                TableCell1* cell = row->NewCell(0xFFFFFFFFu);
                cell->SetWidth_(true, false, int16_t(columnInches * 1440), 0);
                cell->SetFirstCol_(c);
            }
        }
        d.content()->ClearCache();
    }
    TableCell1* cell(uint32_t row, uint32_t column) const {
        return cast<TableCell1>(table->GetRow(row)->GetObject(column));
    }
    // The cell's text: the line repeated, one paragraph each.
    void fill(uint32_t row, uint32_t column, const char16_t* text, int paragraphs = 1) {
        TableCell1* c = cell(row, column);
        for (int i = 0; i < paragraphs; ++i) {
            Paragraph1* paragraph = i == 0 ? cellParagraph(c, 0) : c->NewParagraph(0xFFFFFFFFu);
            paragraph->NewTextRun(0)->SetText(String::literal(text).get());
        }
        d.content()->ClearCache();
    }
};

std::vector<TableFrame*> tableFramesOf(CoreTextPageInfo* page) {
    std::vector<TableFrame*> tables;
    for (const Ref<ColumnInfo>& column : page->columnInfos())
        for (const Ref<ColumnFrame>& frame : column->GetColumnFrames())
            if (auto* table = cast<TableFrame>(frame.get())) tables.push_back(table);
    return tables;
}

uint32_t firstOffsetOfCell(const TableCellFrame* cell) {
    const ColumnInfo* column = cell->columnInfo();
    return column && column->start() ? column->start()->GetGlyphOffset() : 0xFFFFFFFFu;
}

TEST(LayoutTableRows, HeightFromContentAndSpecifiedHeight) {
    struct Case {
        const char* name;
        bool specified, exact;
        double inches;
        float content, expected;
    } cases[] = {
        {"exact overrides taller content", true, true, 0.5, 50, 36},
        {"at least is raised by taller content", true, false, 0.5, 50, 50},
        {"at least raises shorter content", true, false, 0.5, 20, 36},
        {"exact may go below the least row height", true, true, 0.1, 12, 7.2f},
        {"no specified height keeps the content's", false, false, 0, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<TableRow1> row = make<TableRow1>();
        row->SetHeight_(c.specified, c.inches, c.exact);
        Ref<TableRowFrame> frame = TableRowFrame::init();
        frame->setRow(row.get());
        EXPECT_FLOAT_EQ(frame->SetHeightUsingAtLeastHeight(c.content), c.expected);
        EXPECT_FLOAT_EQ(frame->height(), c.expected);
    }
}

TEST(LayoutTables, ATableOnAPageStacksItsRowsAndEqualisesItsCells) {
    LayoutDocument d;
    Section1* section = d.addSection();
    d.addParagraph(section, u"Before the table.");
    TableBuilder t(d, section, 3, 2);
    t.fill(0, 0, kCellLine, 3);
    t.fill(0, 1, u"short");
    t.fill(1, 0, u"x");
    t.fill(2, 1, kCellLine);
    t.table->GetRow(1)->SetHeight_(true, 0.5, true);
    d.addParagraph(section, u"After the table.");
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
    ASSERT_EQ(pages.size(), 1u);
    std::vector<TableFrame*> tables = tableFramesOf(pages[0]);
    ASSERT_EQ(tables.size(), 1u);
    TableFrame* frame = tables[0];
    ASSERT_EQ(frame->GetObjects().size(), 3u);
    EXPECT_EQ(frame->startPosition()->GetGlyphOffset(), t.table->GetGlyphOffset());
    EXPECT_EQ(frame->endPosition()->GetGlyphOffset(), t.table->GetGlyphOffset() + t.table->GetGlyphLength());
    float y = frame->GetObjects()[0]->GetRect().origin.y;
    for (size_t r = 0; r < 3; ++r) {
        TableRowFrame* row = frame->GetObjects()[r].get();
        ASSERT_EQ(row->GetObjects().size(), 2u) << r;
        const Rect left = row->GetObjects()[0]->GetRect(), right = row->GetObjects()[1]->GetRect();
        EXPECT_FLOAT_EQ(left.size.height, row->height()) << "row " << r;
        EXPECT_FLOAT_EQ(right.size.height, row->height()) << "row " << r;
        EXPECT_FLOAT_EQ(left.origin.y, y) << "rows stack: row " << r;
        EXPECT_FLOAT_EQ(right.origin.x, left.origin.x + 108) << "cells side by side: row " << r;
        EXPECT_FLOAT_EQ(left.size.width, 108);
        y += row->height();
    }
    EXPECT_GT(frame->GetObjects()[0]->height(), 3 * 12.0f) << "three paragraphs in a cell";
    EXPECT_FLOAT_EQ(frame->GetObjects()[1]->height(), 36) << "an exact half inch";
    // The text after the table is laid out below it.
    const std::vector<Ref<ColumnFrame>>& frames = pages[0]->columnInfos()[0]->GetColumnFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames[2]->GetRect().origin.y, y, 0.5);
    EXPECT_EQ(frames[2]->startPosition()->GetGlyphOffset(), frame->endPosition()->GetGlyphOffset());
    ASSERT_TRUE(frame->lastParagraphFrame());
    EXPECT_EQ(frame->lastParagraphFrame()->startPosition()->GetGlyphOffset(), t.cell(2, 1)->GetGlyphOffset());
}

TEST(LayoutTables, RowsWithLittleContentAreTwelvePointsTall) {
    LayoutDocument d;
    PageSetup setup;
    Section1* section = d.addSection(setup);
    TableBuilder t(d, section, 2, 1);
    // A tiny font: the line is shorter than the least row height.
    for (uint32_t r = 0; r < 2; ++r) {
        t.fill(r, 0, u"x");
        t.cell(r, 0)->SetTextFontSize(4);
    }
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
    ASSERT_FALSE(pages.empty());
    std::vector<TableFrame*> tables = tableFramesOf(pages[0]);
    ASSERT_EQ(tables.size(), 1u);
    for (const Ref<TableRowFrame>& row : tables[0]->GetObjects()) EXPECT_FLOAT_EQ(row->height(), 12);
}

// A cell's text lies inside its margins: the cell's own where it gives them, else 108 twips left
// and right and none above and below; and below the border line above it (the table's last row
// also above the line below it). The row stands out left by its first cell's left margin, so
// that the text of the first cell lines up with the text around the table. LibreOffice's PDF of
// tables_basic.docx (2-inch grid columns, 1-inch page margins, no margins given) puts the first
// word of each cell at 90.1, 234.1 and 378.1 pt and breaks its lines 133.2 pt wide: the defaults'
// case below is that table's first two columns (0.01 pt here; the PDF rounds to 0.1 pt). Its rows of
// two lines step 25.8 pt, 0.5 pt (the grid's line) more than their lines: the borders' case.
TEST(LayoutTables, CellTextLiesInsideTheCellMargins) {
    struct Case {
        const char* name;
        bool given;
        double left, right, top, bottom;  // inches; every side given when `given`
        float border;  // points of line above and below every cell
        float textLeft, textRight, textTop, textBottom;  // points; the last row's bottom
    } cases[] = {
        {"no margins given", false, 0, 0, 0, 0, 0, 5.4f, 5.4f, 0, 0},
        {"the cell's own margins", true, 0.1, 0.05, 0.125, 0.25, 0, 7.2f, 3.6f, 9, 18},
        {"zero margins", true, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"half-point borders", false, 0, 0, 0, 0, 0.5f, 5.4f, 5.4f, 0.5f, 0.5f},
        {"borders and margins", true, 0.1, 0.05, 0.125, 0.25, 1, 7.2f, 3.6f, 10, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        PageSetup setup;
        Section1* section = d.addSection(setup);
        d.addParagraph(section, u"Before the table.");
        TableBuilder t(d, section, 2, 2, 2.0);
        t.fill(0, 0, u"River never morning carefully.");
        t.fill(0, 1, u"x");
        t.fill(1, 0, kCellLine);
        if (c.given)
            for (uint32_t r = 0; r < 2; ++r)
                for (uint32_t k = 0; k < 2; ++k) {
                    MarginInfo* margins = t.cell(r, k)->GetOrCreateMarginInfo();
                    margins->SetLeftMargin_(c.left);
                    margins->SetRightMargin_(c.right);
                    margins->SetTopMargin_(c.top);
                    margins->SetBottomMargin_(c.bottom);
                }
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t k = 0; k < 2; ++k) t.cell(r, k)->SetBorderWidths_(c.border, c.border);
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
        ASSERT_FALSE(pages.empty());
        std::vector<TableFrame*> tables = tableFramesOf(pages[0]);
        ASSERT_EQ(tables.size(), 1u);
        const float page = 72, cellWidth = 144;
        for (size_t r = 0; r < 2; ++r) {
            // Only the last row makes room for the line below it.
            const float textBottom = r == 1 ? c.textBottom : c.textBottom - c.border;
            TableRowFrame* row = tables[0]->GetObjects()[r].get();
            ASSERT_EQ(row->GetObjects().size(), 2u);
            for (size_t k = 0; k < 2; ++k) {
                TableCellFrame* cell = row->GetObjects()[k].get();
                const Rect outer = cell->GetRect(), text = cell->columnInfo()->rect();
                EXPECT_NEAR(outer.origin.x, page - c.textLeft + k * cellWidth, 0.01) << r << "," << k;
                EXPECT_NEAR(outer.size.width, cellWidth, 0.01);
                EXPECT_NEAR(text.origin.x, page + k * cellWidth, 0.01) << "text at the grid line";
                EXPECT_NEAR(text.size.width, cellWidth - c.textLeft - c.textRight, 0.01);
                EXPECT_NEAR(text.origin.y, outer.origin.y + c.textTop, 0.01);
                EXPECT_NEAR(outer.size.height, row->height(), 0.01);
                // The tallest cell's text and both of its margins make the row.
                if (k == 0)
                    EXPECT_NEAR(row->height(), std::max(12.0f, text.size.height + c.textTop + textBottom), 0.01);
            }
        }
    }
}

// One row with a cell of far more than a page beside a short one: the row is split, and each
// cell resumes on the next page where it stopped. With the long cell second, the first cell
// finishes on the first page and resumes at its end on every later page.
TEST(LayoutTables, ASplitRowResumesEachCellWhereItStopped) {
    struct Case {
        const char* name;
        uint32_t longCell;
        int paragraphs;
    } cases[] = {
        {"the first cell is long", 0, 90},
        {"the second cell is long", 1, 90},
        {"the second cell runs over four pages", 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        TableBuilder t(d, section, 1, 2);
        t.fill(0, c.longCell, kCellLine, c.paragraphs);
        t.fill(0, 1 - c.longCell, u"short");
        d.addParagraph(section, u"After the table.");
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
        ASSERT_GE(pages.size(), 2u);
        ASSERT_LT(pages.size(), 40u) << "pagination ends";
        TableCell1* longCell = t.cell(0, c.longCell);
        TableCell1* shortCell = t.cell(0, 1 - c.longCell);

        ColumnContinuationObject* end = pages[0]->pageContinuationInfo();
        ASSERT_TRUE(end->tablePosition()) << "the page ends inside the table";
        EXPECT_EQ(end->position(), nullptr);
        EXPECT_EQ(end->tablePosition()->table(), t.table);
        EXPECT_EQ(end->tablePosition()->uiRow(), 0u);
        ASSERT_EQ(end->tablePosition()->cellContinutationObjects().size(), 2u);
        const auto resumeOf = [&](uint32_t cell) {
            return end->tablePosition()->cellContinutationObjects()[cell]->GetFirstDocumentPosition()->GetGlyphOffset();
        };
        EXPECT_GT(resumeOf(c.longCell), longCell->GetGlyphOffset());
        EXPECT_LT(resumeOf(c.longCell), longCell->GetGlyphOffset() + longCell->GetGlyphLength());
        EXPECT_EQ(resumeOf(1 - c.longCell), shortCell->GetGlyphOffset() + shortCell->GetGlyphLength())
            << "the short cell is complete";
        std::vector<TableFrame*> firstTables = tableFramesOf(pages[0]);
        ASSERT_EQ(firstTables.size(), 1u);
        EXPECT_EQ(firstTables[0]->GetObjects().size(), 1u) << "the part that fit stays on the first page";

        std::vector<TableFrame*> secondTables = tableFramesOf(pages[1]);
        ASSERT_EQ(secondTables.size(), 1u);
        ASSERT_EQ(secondTables[0]->GetObjects().size(), 1u);
        const TableRowFrame* resumed = secondTables[0]->GetObjects()[0].get();
        ASSERT_EQ(resumed->GetObjects().size(), 2u);
        EXPECT_EQ(firstOffsetOfCell(resumed->GetObjects()[c.longCell].get()), resumeOf(c.longCell));
        EXPECT_TRUE(resumed->GetObjects()[1 - c.longCell]->columnInfo()->GetColumnFrames().empty())
            << "the finished cell places nothing again";
        // The long cell's text is laid out once: its frames over all pages join up.
        uint32_t expected = longCell->GetGlyphOffset();
        for (CoreTextPageInfo* page : pages)
            for (TableFrame* table : tableFramesOf(page))
                for (const Ref<TableRowFrame>& row : table->GetObjects())
                    for (const Ref<ColumnFrame>& frame :
                         row->GetObjects()[c.longCell]->columnInfo()->GetColumnFrames()) {
                        EXPECT_EQ(frame->startPosition()->GetGlyphOffset(), expected) << "page " << page->pageNumber();
                        expected = frame->endPosition()->GetGlyphOffset();
                    }
        EXPECT_EQ(expected, longCell->GetGlyphOffset() + longCell->GetGlyphLength());
        EXPECT_TRUE(pages.back()->lastPage());
    }
}

// A row split over pages breaks its cell's paragraphs at the page's last line: inside a table
// no lines are held back for widows and orphans, so the cell's text reaches the body's foot
// wherever in a paragraph the page ends (the fillers move that place line by line).
TEST(LayoutTables, ASplitRowsCellHoldsNoLinesBackForWidowsAndOrphans) {
    for (int fillers = 0; fillers < 4; ++fillers) {
        SCOPED_TRACE(fillers);
        LayoutDocument d;
        Section1* section = d.addSection();
        for (int i = 0; i < fillers; ++i) d.addParagraph(section, u"filler");
        TableBuilder t(d, section, 1, 1, 2.0);
        t.fill(0, 0, kCellLine, 60);
        d.addParagraph(section, u"After the table.");
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
        ASSERT_GE(pages.size(), 2u);
        std::vector<TableFrame*> tables = tableFramesOf(pages[0]);
        ASSERT_EQ(tables.size(), 1u);
        const ColumnInfo* cell = tables[0]->GetObjects().at(0)->GetObjects().at(0)->columnInfo();
        ASSERT_FALSE(cell->GetColumnFrames().empty());
        auto* last = cast<ParagraphFrame>(cell->GetColumnFrames().back().get());
        ASSERT_TRUE(last);
        const float line = DocumentLayoutHelper::GetHeightOfLineInFrame(last, 0);
        const float bottom = last->GetRect().origin.y + last->GetRect().size.height;
        const float foot = 11 * 72 - 72;
        EXPECT_LE(bottom, foot + 0.01f);
        EXPECT_GT(bottom + line, foot) << "less than a line is left under the cell's text";
        // The next page resumes the cell at the glyph after the first page's last line.
        std::vector<TableFrame*> next = tableFramesOf(pages[1]);
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(firstOffsetOfCell(next[0]->GetObjects().at(0)->GetObjects().at(0).get()),
                  last->endPosition()->GetGlyphOffset());
    }
}

// A page filled by paragraphs but for less than a line, then a table: its first row cannot place
// a line in its cells, so it moves whole to the next page and leaves no table frame behind.
TEST(LayoutTables, ARowThatCannotPlaceALineMovesWholeToTheNextPage) {
    struct Case {
        const char* name;
        bool emptyFirstCell, tableInFirstCell;
    } cases[] = {
        {"both cells hold text", false, false},
        {"the first cell is empty", true, false},
        // A row of one cell that begins with a table: the inner table is alone at the top of its
        // cell, and its row that places nothing moves the outer row.
        {"the only cell begins with a table", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        // As many paragraphs as fill page 0, then the table after them.
        for (int i = 0; i < 200; ++i) d.addParagraph(section, u"filler");
        Ref<DocumentInfo> probe = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        CoreTextPageInfo* page0 = DocumentLayoutHelper::EnsurePageSetup(0, probe.get());
        ASSERT_TRUE(page0);
        const size_t fillersOnFirstPage = page0->columnInfos().front()->GetColumnFrames().size();
        LayoutDocument e;
        Section1* body = e.addSection();
        for (size_t i = 0; i < fillersOnFirstPage; ++i) e.addParagraph(body, u"filler");
        const uint32_t columns = c.tableInFirstCell ? 1 : 2;
        TableBuilder t(e, body, 2, columns);
        if (!c.emptyFirstCell) t.fill(0, 0, u"left");
        if (c.tableInFirstCell) {
            TableBuilder inner(e, t.cell(0, 0), 1, 1, 1.0, 0);
            inner.fill(0, 0, u"inner");
        }
        if (columns == 2) t.fill(0, 1, u"right");
        t.fill(1, 0, u"second row");
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(e.document.get(), 1);
        std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_TRUE(tableFramesOf(pages[0]).empty()) << "no frame for a table that placed no row";
        ColumnContinuationObject* end = pages[0]->pageContinuationInfo();
        ASSERT_TRUE(end->GetFirstDocumentPosition());
        EXPECT_EQ(end->GetFirstDocumentPosition()->GetGlyphOffset(), t.table->GetGlyphOffset());
        std::vector<TableFrame*> tables = tableFramesOf(pages[1]);
        ASSERT_EQ(tables.size(), 1u);
        ASSERT_EQ(tables[0]->GetObjects().size(), 2u) << "both rows on the next page";
        for (uint32_t k = 0; k < columns; ++k)
            EXPECT_EQ(firstOffsetOfCell(tables[0]->GetObjects()[0]->GetObjects()[k].get()),
                      t.cell(0, k)->GetGlyphOffset())
                << "every cell from its start";
    }
}

// Pages too low for a single line: without a way out, each page would move the row on again.
// The row is placed clipped instead and the table comes to an end.
TEST(LayoutTables, ARowTallerThanAnyPageIsPlacedClipped) {
    LayoutDocument d;
    PageSetup setup;
    setup.height = 2.1;
    setup.top = 1;
    setup.bottom = 1;
    setup.headerDistance = 0.5;
    setup.footerDistance = 0.5;
    Section1* section = d.addSection(setup);
    TableBuilder t(d, section, 3, 2);
    for (uint32_t r = 0; r < 3; ++r) t.fill(r, 0, kCellLine);
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get(), 50);
    ASSERT_LT(pages.size(), 50u) << "pagination ends";
    uint32_t rows = 0;
    for (CoreTextPageInfo* page : pages)
        for (TableFrame* table : tableFramesOf(page)) {
            for (const Ref<TableRowFrame>& row : table->GetObjects()) {
                EXPECT_LE(row->height(), 0.1f * 72 + 0.01f) << "clipped to the page";
                EXPECT_FALSE(row->GetObjects()[0]->columnInfo()->GetColumnFrames().empty()) << "the text is placed";
                ++rows;
            }
        }
    EXPECT_EQ(rows, 3u) << "each row once";
}

TEST(LayoutTables, ATableInACellIsLaidOutInsideTheCell) {
    LayoutDocument d;
    Section1* section = d.addSection();
    TableBuilder outer(d, section, 1, 2, 3);
    outer.fill(0, 0, u"outer left");
    TableCell1* host = outer.cell(0, 1);
    TableBuilder inner(d, host, 2, 2, 1.2);
    inner.fill(0, 0, u"inner 1");
    inner.fill(1, 1, u"inner 4");
    d.content()->ClearCache();
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
    ASSERT_EQ(pages.size(), 1u);
    std::vector<TableFrame*> tables = tableFramesOf(pages[0]);
    ASSERT_EQ(tables.size(), 1u);
    const TableCellFrame* hostFrame = tables[0]->GetObjects()[0]->GetObjects()[1].get();
    TableFrame* nested = nullptr;
    for (const Ref<ColumnFrame>& frame : hostFrame->columnInfo()->GetColumnFrames())
        if (auto* table = cast<TableFrame>(frame.get())) nested = table;
    ASSERT_TRUE(nested) << "the inner table has a frame in the cell's column";
    EXPECT_EQ(nested->table(), inner.table);
    ASSERT_EQ(nested->GetObjects().size(), 2u);
    const Rect hostRect = hostFrame->GetRect(), innerRect = nested->GetRect();
    EXPECT_GE(innerRect.origin.x, hostRect.origin.x);
    EXPECT_LE(innerRect.origin.y + innerRect.size.height, hostRect.origin.y + hostRect.size.height + 0.01f)
        << "the host row is as tall as the inner table";
    EXPECT_EQ(tables[0]->endPosition()->GetGlyphOffset(),
              outer.table->GetGlyphOffset() + outer.table->GetGlyphLength());
}

// Tables nested deeper than the readers keep are laid out as their cells' text: the layout
// comes to an end and places the innermost text.
TEST(LayoutTables, NestingDeeperThanTheReadersKeepEnds) {
    LayoutDocument d;
    // Every level's cell has its paragraph besides the table in it: a page tall enough for all.
    PageSetup tall;
    tall.height = 20;
    Section1* section = d.addSection(tall);
    DocumentObjectContainer1* host = section;
    Table1* innermost = nullptr;
    for (uint32_t level = 0; level < DocumentLayoutHelper::kMostLaidOutTableLevels + 3; ++level) {
        TableBuilder t(d, host, 1, 1, 6.0 - level * 0.05);
        innermost = t.table;
        host = t.cell(0, 0);
    }
    cellParagraph(cast<TableCell1>(host), 0)->NewTextRun(0)->SetText(String::literal(u"the innermost text").get());
    d.content()->ClearCache();
    ASSERT_EQ(innermost->GetTableLevel(), DocumentLayoutHelper::kMostLaidOutTableLevels + 3);
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
    std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get(), 20);
    ASSERT_LT(pages.size(), 20u) << "pagination ends";
    // Down the cells' columns to the deepest table frame and the text under it.
    uint32_t depth = 0;
    ColumnInfo* column = pages[0]->columnInfos()[0].get();
    bool placed = false;
    while (column && !placed) {
        TableFrame* table = nullptr;
        for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
            if (auto* nested = cast<TableFrame>(frame.get())) table = nested;
            else if (frame->startPosition() && frame->endPosition() &&
                     frame->endPosition()->GetGlyphOffset() > host->GetGlyphOffset() &&
                     frame->startPosition()->GetGlyphOffset() <= host->GetGlyphOffset())
                placed = true;
        }
        if (!table || table->GetObjects().empty() || table->GetObjects()[0]->GetObjects().empty()) break;
        ++depth;
        column = table->GetObjects()[0]->GetObjects()[0]->columnInfo();
    }
    EXPECT_EQ(depth, DocumentLayoutHelper::kMostLaidOutTableLevels) << "table frames down to the cap";
    EXPECT_TRUE(placed) << "the innermost text is laid out below the cap";
}

// --- the table's style and its commands -------------------------------------------------------------

constexpr uint32_t kNone = TableCell1::kNoBackground;
constexpr uint32_t kRedRow = 0xFF0000FFu, kWhiteRow = 0xFFFFFFFFu, kGreyRow = 0x808080FFu, kBlueRow = 0x0000FFFFu;

// A model table whose rows have the given colours, with frames for each row and cell as the
// layout makes them.
struct StyledTable {
    LayoutDocument d;
    Table1* table = nullptr;
    Ref<TableFrame> frame;

    explicit StyledTable(const std::vector<uint32_t>& colours, uint32_t columns = 2) {
        Section1* section = d.addSection();
        TableBuilder t(d, section, uint32_t(colours.size()), columns);
        table = t.table;
        for (uint32_t r = 0; r < colours.size(); ++r)
            for (uint32_t c = 0; c < columns; ++c) t.cell(r, c)->SetBackgroundColor_(colours[r]);
        rebuildFrames();
    }
    void rebuildFrames() {
        frame = TableFrame::initWithTable(table, nullptr);
        for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
            TableRow1* row = table->GetRow(r);
            TableRowFrame* rowFrame = frame->NewTableRowFrame(row);
            for (uint32_t c = 0; c < row->GetObjectCount(); ++c)
                rowFrame->NewTableCellFrame(cast<TableCell1>(row->GetObject(c)));
        }
    }
    uint32_t colourOfModelRow(uint32_t r) const {
        return cast<TableCell1>(table->GetRow(r)->GetObject(0))->GetBackgroundColor();
    }
};

TEST(LayoutTableStyle, CalculatedPropertiesFromRowColourPatterns) {
    struct Case {
        const char* name;
        std::vector<uint32_t> rows;
        int32_t headerRows, footerRows, normalRows;
        bool banded;
        uint32_t header, row, alternate, footer;
    } cases[] = {
        {"three rows say nothing", {kRedRow, kWhiteRow, kGreyRow}, 0, 0, 0, false, kNone, kNone, kNone, kNone},
        {"red header, white and grey bands", {kRedRow, kWhiteRow, kGreyRow, kWhiteRow}, 1, 0, 3, true, kRedRow, kWhiteRow, kGreyRow, kNone},
        {"no colours at all", {kNone, kNone, kNone, kNone, kNone}, 0, 0, 5, false, kNone, kNone, kNone, kNone},
        {"bands without header", {kWhiteRow, kGreyRow, kWhiteRow, kGreyRow}, 0, 0, 4, true, kNone, kWhiteRow, kGreyRow, kNone},
        {"header, bands and a blue footer",
         {kRedRow, kWhiteRow, kGreyRow, kWhiteRow, kGreyRow, kBlueRow},
         1,
         1,
         4,
         true,
         kRedRow,
         kWhiteRow,
         kGreyRow,
         kBlueRow},
        {"a last row like the band before it is no footer",
         {kRedRow, kWhiteRow, kGreyRow, kWhiteRow, kGreyRow, kWhiteRow},
         1,
         0,
         5,
         true,
         kRedRow,
         kWhiteRow,
         kGreyRow,
         kNone},
        {"a header row like row 2 is no header",
         {kGreyRow, kWhiteRow, kGreyRow, kWhiteRow},
         0,
         0,
         4,
         true,
         kNone,
         kGreyRow,
         kWhiteRow,
         kNone},
        {"no bands, and a last row unlike the two above is a footer",
         {kRedRow, kWhiteRow, kWhiteRow, kGreyRow},
         1,
         1,
         2,
         false,
         kRedRow,
         kWhiteRow,
         kWhiteRow,
         kGreyRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledTable s(c.rows);
        Ref<TableProperties> style = s.frame->GetCalculatedTableProperties();
        EXPECT_EQ(style->numberOfHeaderRows, c.headerRows);
        EXPECT_EQ(style->numberOfFooterRows, c.footerRows);
        EXPECT_EQ(style->numberOfNormalRows, c.normalRows);
        EXPECT_EQ(style->alternatingRowColors, c.banded);
        EXPECT_EQ(style->headerRowColor, c.header);
        EXPECT_EQ(style->rowColor, c.row);
        EXPECT_EQ(style->rowColorAlternate, c.alternate);
        EXPECT_EQ(style->footerColor, c.footer);
        EXPECT_EQ(style->numberOfHeaderColumns, 0);
    }
}

TEST(LayoutTableStyle, TheCookieKeepsWhatNoRuleSetsAndAHeaderColumnIsRead) {
    StyledTable s({kWhiteRow, kGreyRow, kWhiteRow, kGreyRow}, 3);
    Ref<TableProperties> cookie = make<TableProperties>();
    cookie->numberOfHeaderRows = 1;
    cookie->headerRowColor = kBlueRow;
    s.table->SetUICookie(cookie.get());
    // The second row's first cell differs from its second: a header column.
    s.frame->GetObjects()[1]->GetObjects()[0]->cell()->SetBackgroundColor_(kRedRow);
    Ref<TableProperties> style = s.frame->GetCalculatedTableProperties();
    EXPECT_EQ(style.get(), cookie.get()) << "the style stored on the table";
    EXPECT_EQ(style->numberOfHeaderRows, 1) << "no header found: the cookie's stays";
    EXPECT_EQ(style->headerRowColor, kBlueRow);
    EXPECT_EQ(style->numberOfNormalRows, 3);
    EXPECT_EQ(style->numberOfHeaderColumns, 1);
    EXPECT_EQ(style->headerColumnColor, kRedRow);
    // Three rows: the cookie comes back as it is.
    StyledTable small({kRedRow, kWhiteRow, kGreyRow});
    small.table->SetUICookie(cookie.get());
    EXPECT_EQ(small.frame->GetCalculatedTableProperties().get(), cookie.get());
    EXPECT_EQ(cookie->numberOfNormalRows, 3);
}

TEST(LayoutTableStyle, NewRowsGoAboveTheFooterAndKeepTheBands) {
    struct Case {
        const char* name;
        std::vector<uint32_t> rows;
        uint32_t index, colour;
        bool footer;
    } cases[] = {
        {"three body rows: the new one is body row 3", {kRedRow, kWhiteRow, kGreyRow, kWhiteRow, kBlueRow}, 4, kGreyRow, true},
        {"four body rows: the new one is body row 4", {kRedRow, kWhiteRow, kGreyRow, kWhiteRow, kGreyRow, kBlueRow}, 5, kWhiteRow, true},
        {"no footer: at the end", {kRedRow, kWhiteRow, kGreyRow, kWhiteRow}, 4, kGreyRow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledTable s(c.rows);
        const uint32_t before = s.table->GetRowCount();
        TableRowFrame* added = s.frame->NewRowBasedOnTableProperties();
        ASSERT_TRUE(added);
        ASSERT_EQ(s.table->GetRowCount(), before + 1);
        EXPECT_EQ(s.frame->GetObjects()[c.index].get(), added);
        EXPECT_EQ(added->row(), s.table->GetRow(c.index));
        EXPECT_EQ(added->GetObjects().size(), 2u);
        EXPECT_EQ(s.colourOfModelRow(c.index), c.colour);
        if (c.footer) EXPECT_EQ(s.colourOfModelRow(s.table->GetRowCount() - 1), kBlueRow) << "the footer stays last";
    }
}

TEST(LayoutTableStyle, DeletingRowsAndColumns) {
    {
        SCOPED_TRACE("the row above the footer goes");
        StyledTable s({kRedRow, kWhiteRow, kGreyRow, kWhiteRow, kBlueRow});
        TableRow1* aboveFooter = s.table->GetRow(3);
        s.frame->DeleteRowBasedOnTableProperties();
        EXPECT_EQ(s.table->GetRowCount(), 4u);
        EXPECT_EQ(s.frame->GetObjects().size(), 4u);
        for (uint32_t r = 0; r < s.table->GetRowCount(); ++r) EXPECT_NE(s.table->GetRow(r), aboveFooter);
        EXPECT_EQ(s.colourOfModelRow(3), kBlueRow);
    }
    {
        SCOPED_TRACE("rows go until only the header and footer rows are left");
        StyledTable s({kRedRow, kWhiteRow, kGreyRow, kWhiteRow, kBlueRow});
        // Stored on the table, the style carries the header and footer below four rows.
        Ref<TableProperties> cookie = make<TableProperties>();
        s.table->SetUICookie(cookie.get());
        const uint32_t expected[] = {4, 3, 2, 2};
        for (uint32_t count : expected) {
            s.frame->DeleteRowBasedOnTableProperties();
            EXPECT_EQ(s.table->GetRowCount(), count);
            EXPECT_EQ(s.frame->GetObjects().size(), count);
        }
        EXPECT_EQ(s.colourOfModelRow(0), kRedRow);
        EXPECT_EQ(s.colourOfModelRow(1), kBlueRow);
    }
    {
        SCOPED_TRACE("a column added at the right end of every row, and taken away");
        StyledTable s({kRedRow, kWhiteRow, kGreyRow, kWhiteRow}, 2);
        s.frame->NewColumnBasedOnTableProperties();
        for (uint32_t r = 0; r < 4; ++r) {
            EXPECT_EQ(s.table->GetRow(r)->GetObjectCount(), 3u);
            ASSERT_EQ(s.frame->GetObjects()[r]->GetObjects().size(), 3u);
            EXPECT_EQ(s.frame->GetObjects()[r]->GetObjects()[2]->cell(), s.table->GetRow(r)->GetObject(2));
        }
        s.frame->DeleteColumnBasedOnTableProperties();
        for (uint32_t r = 0; r < 4; ++r) {
            EXPECT_EQ(s.table->GetRow(r)->GetObjectCount(), 2u);
            EXPECT_EQ(s.frame->GetObjects()[r]->GetObjects().size(), 2u);
        }
    }
    {
        SCOPED_TRACE("a table of one column keeps it");
        StyledTable s({kRedRow, kWhiteRow, kGreyRow, kWhiteRow}, 1);
        s.frame->DeleteColumnBasedOnTableProperties();
        EXPECT_EQ(s.table->GetRow(0)->GetObjectCount(), 1u);
        EXPECT_EQ(s.frame->GetObjects()[0]->GetObjects().size(), 1u);
    }
}

TEST(LayoutTableStyle, RowColoursOfRowFrames) {
    StyledTable s({kRedRow, kWhiteRow, kGreyRow, kWhiteRow});
    TableRowFrame* row = s.frame->GetObjects()[0].get();
    EXPECT_TRUE(row->HasBackgroundColor());
    row->GetObjects()[0]->cell()->SetBackgroundColor_(kBlueRow);
    EXPECT_FALSE(row->HasBackgroundColor()) << "cells of different colours";
    EXPECT_EQ(row->GetBackgroundColor(), kRedRow) << "the last cell's";
    row->SetBackgroundColor(kGreyRow);
    EXPECT_TRUE(row->HasBackgroundColor());
    EXPECT_EQ(row->GetObjects()[0]->cell()->GetBackgroundColor(), kGreyRow);
    StyledTable plain({kNone});
    EXPECT_FALSE(plain.frame->GetObjects()[0]->HasBackgroundColor()) << "no background is no colour";
    Ref<TableRowFrame> empty = TableRowFrame::init();
    EXPECT_FALSE(empty->HasBackgroundColor());
    EXPECT_EQ(empty->GetBackgroundColor(), kNone);
}

}  // namespace
}  // namespace tsr
