// Hit testing and caret movement on small laid-out documents: which line a position at a line
// boundary belongs to, where a tap lands around a paragraph, columns and nested tables by point,
// a table's header row repeated on the next page, the page view's line numbering, and moving the
// caret by lines.
#include <gtest/gtest.h>

#include <string>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/Table1.h"
#include "tests/app/wordprocessor/LayoutEditingTestSupport.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;

// The line tests need this to fill at least three lines of a full-width column; the column and
// page tests repeat it to overflow a column or a page.
const char16_t* const kWrappingText =
    u"A paragraph long enough to wrap over several lines of the column: the caret has to know which "
    u"line a position at the boundary of two lines belongs to, and a tap has to find its way back to "
    u"the glyph it was shown at, whatever the width of the letters on the line.";

// The order is that of the visit, and callers rely on it: index 0 is taken as the first paragraph,
// front and back as the top and bottom frames of the page. The pointers are borrowed from the
// page.
std::vector<ParagraphFrame*> bodyFrames(CoreTextPageInfo* page) {
    std::vector<ParagraphFrame*> frames;
    testing::layout::forEachParagraphFrame(page, [&](ParagraphFrame* frame) { frames.push_back(frame); });
    return frames;
}

// A line's range counts from its frame's start, so the two are added to get a document offset: a
// frame starting at 120 whose second line begins at 38 gives 158. The line index must be below the
// frame's line count, since it is not checked.
uint32_t lineStart(ParagraphFrame* frame, size_t line) {
    return frame->startPosition()->glyphOffset() +
           uint32_t(CTLineGetStringRange(CTFrameGetLines(frame->GetTextFrame())[line].get()).location);
}

// The members initialise in the order they are declared, and each uses earlier ones: the text must
// be complete before the layout is made, and the page must exist before its frames are collected.
// Moving a member up or down can break this. The frames come out in paragraph order: wrapped,
// empty, last.
struct WrappedPage {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* wrapped = d.addParagraph(section, kWrappingText);
    Paragraph1* empty = d.addParagraph(section, u"");
    Paragraph1* last = d.addParagraph(section, u"Short.");
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
    CoreTextPageInfo* page = info->GetPageInfo(0);
    std::vector<ParagraphFrame*> frames = bodyFrames(page);
};

// The first table frame of a page's columns.
TableFrame* firstTableFrame(CoreTextPageInfo* page) {
    // Only frames standing directly in a column are looked at, so a table nested in a cell is not
    // returned.
    for (const Ref<ColumnInfo>& column : page->columnInfos())
        for (const Ref<ColumnFrame>& frame : column->GetColumnFrames())
            if (auto* table = cast<TableFrame>(frame.get())) return table;
    return nullptr;
}

// A 60-row table whose first row is a header row (w:tblHeader; in the .doc LibreOffice wrote of
// it, the row's table-header flag) runs over two pages, as LibreOffice prints it
// (tests/fixtures/wordpages/NOTE): the second page's table begins with the header row laid out
// again, marked as repeated, and the rows it heads follow. The model keeps one table: a tap on the
// repeated copy finds the header row's own text, where the first page shows it.
TEST(LayoutTableHeaderRows, AHeaderRowRepeatsOnTheNextPageAndATapOnItFindsTheRow) {
    // Both formats go through the same checks, so the header flag has to survive either reader and
    // lead to the same layout.
    for (const char* fixture : {"wordpages/header_rows.docx", "wordpages/header_rows.doc"}) {
        SCOPED_TRACE(fixture);
        const std::string name(fixture);
        const Ref<String> path = String::fromUTF8(tsr::testing::FixturePath(name));
        Ref<Document1> document = name.ends_with(".docx")
                                      ? DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr)
                                      : DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr);
        ASSERT_TRUE(document);
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(document.get(), 1);
        const std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
        // The page count is fixed at two because the checks below index both pages and treat the
        // second as the direct continuation of the first.
        ASSERT_EQ(pages.size(), 2u);
        TableFrame* first = firstTableFrame(pages[0]);
        TableFrame* second = firstTableFrame(pages[1]);
        ASSERT_TRUE(first && second);
        ASSERT_GE(first->rows().size(), 2u);
        ASSERT_GE(second->rows().size(), 2u);
        TableRow1* header = first->rows()[0]->row();
        ASSERT_TRUE(header && header->m_bRepeatsAsHeader);
        EXPECT_FALSE(first->rows()[0]->isRepeatedHeader());
        EXPECT_TRUE(second->rows()[0]->isRepeatedHeader());
        // The repeated copy is a second frame over the same model row, so the pointers are equal;
        // no row is added to the table.
        EXPECT_EQ(second->rows()[0]->row(), header);
        // The rows after it go on where the first page stopped.
        EXPECT_FALSE(second->rows()[1]->isRepeatedHeader());
        // The first page shows no repeated row, so its frame count is also the model index of the
        // next row: if it held rows 0 to 34, its size would be 35 and the second page has to go on
        // with row 35.
        EXPECT_EQ(second->rows()[1]->row(),
                  first->rows().back()->row()->GetTable()->GetRow(uint32_t(first->rows().size())));
        const Rect cell = second->rows()[0]->cells()[0]->GetRect();
        // The middle of the cell keeps the tap clear of the borders, where a neighbouring row
        // could claim it.
        const Point centre{cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height / 2};
        const uint32_t tapped = DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(centre, pages[1], nullptr);
        // The tap is made on the second page, yet the offset must fall within the header row's own
        // text, start included and end excluded.
        EXPECT_GE(tapped, header->GetGlyphOffset());
        EXPECT_LT(tapped, header->GetGlyphOffset() + header->GetGlyphLength());
    }
}

TEST(LayoutLineQueries, BoundaryPositionsBelongToTheLineTheFlagPicks) {
    WrappedPage w;
    ASSERT_GE(w.frames.size(), 3u);
    ParagraphFrame* frame = w.frames[0];
    ASSERT_GE(frame->GetCountOfLines(), 3u);
    const uint32_t boundary = lineStart(frame, 1);
    const Rect line0 = DocumentLayoutHelper::GetRectOfLineInFrame(frame, 0);
    const Rect line1 = DocumentLayoutHelper::GetRectOfLineInFrame(frame, 1);
    // Each case names the line index and the top of the line's rectangle, so the index query and
    // the point query are held to the same answer.
    struct Case {
        const char* name;
        uint32_t glyph;
        bool favourStart;
        int32_t line;
        float y;
    } cases[] = {
        {"boundary, favour start: the later line", boundary, true, 1, line1.origin.y},
        {"boundary, favour end: the earlier line", boundary, false, 0, line0.origin.y},
        {"a frame's first glyph with favour start", frame->startPosition()->glyphOffset(), true, 0, line0.origin.y},
        {"inside a line either way", boundary - 3, false, 0, line0.origin.y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DocumentPosition> at = w.d.at(c.glyph);
        EXPECT_EQ(DocumentLayoutHelper::GetLineIndexAtDocumentPositionOnPageFavourStartOfLine(at.get(), w.page,
                                                                                              c.favourStart),
                  c.line);
        const Point p = DocumentLayoutHelper::GetPointFromDocumentPosition(at.get(), w.page, c.favourStart);
        EXPECT_FLOAT_EQ(p.y, c.y);
    }
    // At the boundary the later line's caret stands at its start, the earlier line's at its end.
    EXPECT_FLOAT_EQ(DocumentLayoutHelper::GetPointFromDocumentPosition(w.d.at(boundary).get(), w.page, true).x,
                    line1.origin.x);
    // The exact right edge depends on the letters' widths, so it is enough that the caret stands
    // in the right half of the line.
    EXPECT_GT(DocumentLayoutHelper::GetPointFromDocumentPosition(w.d.at(boundary).get(), w.page, false).x,
              line0.origin.x + line0.size.width / 2);

    // A page that lays nothing out has no line and no point for any position.
    testing::layout::LayoutPage bare(w.d.document.get());
    const Point unset = DocumentLayoutHelper::GetPointFromDocumentPosition(w.d.at(5).get(), bare.page, true);
    EXPECT_EQ(unset.x, -1.0f);
    EXPECT_EQ(unset.y, -1.0f);
    // The answer for no line is the largest 32-bit signed integer, not -1, so a caller has to
    // compare against it before using the result as an index.
    EXPECT_EQ(
        DocumentLayoutHelper::GetLineIndexAtDocumentPositionOnPageFavourStartOfLine(w.d.at(5).get(), bare.page, true),
        2147483647);
    struct Validity {
        float x, y;
        // A point is invalid as soon as either coordinate is exactly -1, the value of the unset
        // point above. Being negative is not enough: -0.5 is still a valid x.
        bool valid;
    } points[] = {{-1, -1, false}, {-1, 30, false}, {30, -1, false}, {0, 0, true}, {-0.5f, 12, true}};
    for (const Validity& v : points) EXPECT_EQ(IsPointValid(v.x, v.y), v.valid) << v.x << ", " << v.y;
}

TEST(LayoutHitTesting, TapsAroundParagraphsLandWhereTheCaretBelongs) {
    WrappedPage w;
    ASSERT_GE(w.frames.size(), 3u);
    ParagraphFrame* wrapped = w.frames[0];
    ParagraphFrame* empty = w.frames[1];
    // The subtraction relies on the frame having at least one line, as the count is unsigned.
    const size_t lastLine = wrapped->GetCountOfLines() - 1;
    const Rect lastRect = DocumentLayoutHelper::GetRectOfLineInFrame(wrapped, uint32_t(lastLine));
    const Rect line1 = DocumentLayoutHelper::GetRectOfLineInFrame(wrapped, 1);
    const Rect emptyLine = DocumentLayoutHelper::GetRectOfLineInFrame(empty, 0);
    const Rect firstLine = DocumentLayoutHelper::GetRectOfLineInFrame(wrapped, 0);
    // The taps are placed relative to the column's rectangle, so the cases don't depend on the
    // page margins.
    const Rect column = w.page->columnInfos().front()->rect();
    struct Case {
        const char* name;
        Point tap;
        uint32_t offset;
        // The expected flag tells the caller which side of a line boundary the caret belongs on.
        // It is false only for the tap past the end of the last line.
        bool startOfLine;
    } cases[] = {
        {"right of a paragraph's last line: before its mark",
         {column.origin.x + column.size.width - 2, lastRect.origin.y + lastRect.size.height / 2},
         w.wrapped->GetGlyphAfterOffset() - 1,
         false},
        {"anywhere on an empty paragraph: its start",
         {column.origin.x + 300, emptyLine.origin.y + emptyLine.size.height / 2},
         w.empty->GetGlyphOffset(),
         true},
        {"left of the column on a wrapped line: the line's start",
         {column.origin.x - 30, line1.origin.y + line1.size.height / 2},
         lineStart(wrapped, 1),
         true},
        {"above the first line: on the first line, at the x",
         {column.origin.x + 1, firstLine.origin.y - 20},
         w.wrapped->GetGlyphOffset(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts as the opposite of what is expected, so a call that left it untouched
        // would fail the check.
        bool startOfLine = !c.startOfLine;
        EXPECT_EQ(DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(c.tap, w.page, &startOfLine), c.offset);
        EXPECT_EQ(startOfLine, c.startOfLine);
    }
    // Below every line: the last paragraph's last line.
    const uint32_t below =
        DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(Point{column.origin.x + 1, 700}, w.page, nullptr);
    // The tap at y 700 is below the short text on this page. Any offset inside the last paragraph
    // passes, its start included, but not the offset after its mark.
    EXPECT_GE(below, w.last->GetGlyphOffset());
    EXPECT_LT(below, w.last->GetGlyphAfterOffset());
    // Below every line of a document that ends in an empty paragraph, anywhere across: that
    // paragraph, where the caret at the document's end stands.
    {
        // A document of its own is needed, because the shared page ends in a paragraph with text.
        // Here the last paragraph holds nothing but its mark, so a single offset is right wherever
        // the tap falls across the column.
        LayoutDocument d;
        Section1* section = d.addSection();
        d.addParagraph(section, u"Second paragraph here. It rained.");
        Paragraph1* end = d.addParagraph(section, u"");
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
        CoreTextPageInfo* page = info->GetPageInfo(0);
        const Rect col = page->columnInfos().front()->rect();
        // The x values run from the left edge to the middle of the column; the later ones fall
        // where the paragraph above has text, which must not draw the tap to itself.
        for (float x : {col.origin.x + 1, col.origin.x + 120, col.origin.x + col.size.width / 2}) {
            SCOPED_TRACE(x);
            EXPECT_EQ(DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(Point{x, 700}, page, nullptr),
                      end->GetGlyphOffset());
        }
    }
    // A page without a frame under or near the point answers the start of the text.
    testing::layout::LayoutPage bare(w.d.document.get());
    // Offset 0 is also a real position, so this answer can't be told apart from a tap at the very
    // start of the text.
    EXPECT_EQ(DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(Point{100, 100}, bare.page, nullptr), 0u);
}

// A table of rows x columns in the container, each cell holding the text.
Table1* hitTestTable(LayoutDocument& d, DocumentObjectContainer1* container, uint32_t rows, uint32_t columns,
                     const char16_t* text, double inches = 2) {
    Table1* table = container->NewTable(0xFFFFFFFFu);
    // Widths are in twentieths of a point, 1440 to the inch: 2 inches give 2880 and 1.25 inches
    // give 1800. The same width is set on the column here and on each cell below, where it has to
    // fit in 16 bits.
    for (uint32_t c = 0; c < columns; ++c) table->SetColumnWidth_(c, int32_t(inches * 1440));
    for (uint32_t r = 0; r < rows; ++r) {
        TableRow1* row = table->NewRow(0xFFFFFFFFu);
        for (uint32_t c = 0; c < columns; ++c) {
            TableCell1* cell = row->NewCell(0xFFFFFFFFu);
            cell->SetWidth_(true, false, int16_t(inches * 1440), 0);
            cell->SetFirstCol_(c);
            // A new cell already has a paragraph as its first object, so the text goes into that
            // one and no second paragraph is added.
            cast<Paragraph1>(cell->GetObject(0))->NewTextRun(0)->SetText(String::literal(text).get());
        }
    }
    // The cells were filled through the model objects, so the content's cached values are dropped
    // before callers ask for offsets or lay the text out. This runs after the last change, and
    // again for a nested table.
    d.content()->ClearCache();
    return table;
}

TEST(LayoutPageQueries, ColumnsByPointNestedTablesAndThePagesRange) {
    LayoutDocument d;
    Section1* section = d.addSection();
    section->SetColumnCount_(2);
    // The repeated paragraphs have to overflow the first column, as the second one is only checked
    // if the layout has made it.
    for (int i = 0; i < 14; ++i) d.addParagraph(section, kWrappingText);
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
    CoreTextPageInfo* page = info->GetPageInfo(0);
    ASSERT_GE(page->columnInfos().size(), 2u);
    ColumnInfo* left = page->columnInfos()[0].get();
    ColumnInfo* right = page->columnInfos()[1].get();
    // The strip between the columns belongs to neither, which makes it the place to test the
    // choice of the nearest. The assertion makes sure the strip exists before points are taken
    // from it.
    const float gapStart = left->rect().origin.x + left->rect().size.width, gapEnd = right->rect().origin.x;
    ASSERT_LT(gapStart, gapEnd);
    const float y = left->rect().origin.y + 10;
    EXPECT_EQ(page->ColumnInfoFromPoint(Point{gapStart + 1, y}, true), left) << "nearer the left column's right edge";
    EXPECT_EQ(page->ColumnInfoFromPoint(Point{gapEnd - 1, y}, true), right) << "nearer the right column's left edge";
    // The last argument asks for the nearest column. Without it, a point outside both columns
    // finds none, even one point away from an edge.
    EXPECT_EQ(page->ColumnInfoFromPoint(Point{gapStart + 1, y}, false), nullptr);
    EXPECT_EQ(page->ColumnInfoFromPoint(Point{2, y}, true), left) << "left of every column";

    Ref<DocumentPosition> first = page->startingDocumentPositionForInfo(info.get());
    const DocumentPosition* end = page->GetEndingDocumentPosition(info.get());
    ASSERT_TRUE(end);
    // An empty range at the page's first position counts as on the page, and one at its ending
    // position does not. The end is exclusive, so a position between two pages belongs to only one
    // of them.
    EXPECT_TRUE(page->ContainsAllOrPartOfDocumentRange(
        d.document->newRange(first->glyphOffset(), first->glyphOffset()).get(), info.get()));
    EXPECT_FALSE(page->ContainsAllOrPartOfDocumentRange(
        d.document->newRange(end->glyphOffset(), end->glyphOffset()).get(), info.get()));

    // A table nested in a cell: the innermost table frame holds a position in it, and a point
    // inside its cell finds that cell's paragraph frame.
    LayoutDocument n;
    Section1* tables = n.addSection();
    n.addParagraph(tables, u"Before the tables.");
    Table1* outer = hitTestTable(n, tables, 2, 2, u"Outer cell.", 3);
    TableCell1* host = outer->GetCell(1, 0);
    // The inner table goes into the lower left cell of the outer one. Its two columns of 1.25
    // inches take 2.5 inches, which fits the 3-inch cell.
    Table1* inner = hitTestTable(n, host, 1, 2, u"Inner cell text.", 1.25);
    n.addParagraph(tables, u"After the tables.");
    Ref<DocumentInfo> nestedInfo = DocumentInfo::initWithDocument(n.document.get(), 1);
    CoreTextPageInfo* nestedPage = nestedInfo->GetPageInfo(0);
    TableCell1* innerCell = inner->GetCell(0, 1);
    // Two glyphs in is inside the cell's text, away from the boundary with the cell before it.
    Ref<DocumentPosition> inInner = n.at(innerCell->GetGlyphOffset() + 2);
    TableFrame* found = nestedPage->GetTableFrameFromDocumentPosition(inInner.get(), true);
    ASSERT_TRUE(found);
    // The position lies in both tables, as the outer cell contains the inner one. The lookup has
    // to go down to the innermost table and not stop at the first that holds the offset.
    EXPECT_EQ(found->table(), inner);
    EXPECT_EQ(nestedPage->GetTableFrameFromTable(inner), found);
    // The outer table's first cell holds no nested table, so here the same lookup has to answer
    // with the outer one.
    EXPECT_EQ(
        nestedPage->GetTableFrameFromDocumentPosition(n.at(outer->GetCell(0, 0)->GetGlyphOffset() + 1).get(), true)
            ->table(),
        outer);
    ParagraphFrame* cellFrame = nestedPage->GetParagraphFrameFromDocumentPosition(inInner.get(), true);
    ASSERT_TRUE(cellFrame);
    const Rect r = cellFrame->GetRect();
    // The point is built from the frame's own rectangle, so finding the same frame again shows
    // that the lookup by position and the lookup by point agree on nested cells.
    EXPECT_EQ(nestedPage->GetParagraphFrameFromPoint(Point{r.origin.x + 2, r.origin.y + r.size.height / 2}, true),
              cellFrame);
}

TEST(PageViewLines, NumberingRunsThroughColumnsAndTableCells) {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* before = d.addParagraph(section, kWrappingText);
    // At one inch a column the cell text wraps, which gives the first cell the second line that
    // the boundary checks below need.
    Table1* table = hitTestTable(d, section, 1, 2, u"Cell text that wraps in a narrow cell of the table.", 1);
    Paragraph1* after = d.addParagraph(section, u"After.");
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
    CoreTextPageInfo* page = info->GetPageInfo(0);
    CoreTextPageView view(nullptr);
    view.setPageInfo(page);
    ParagraphFrame* first = page->GetParagraphFrameFromDocumentPosition(d.at(before->GetGlyphOffset()).get(), true);
    ParagraphFrame* cell0 =
        page->GetParagraphFrameFromDocumentPosition(d.at(table->GetCell(0, 0)->GetGlyphOffset()).get(), true);
    ParagraphFrame* cell1 =
        page->GetParagraphFrameFromDocumentPosition(d.at(table->GetCell(0, 1)->GetGlyphOffset()).get(), true);
    ParagraphFrame* last = page->GetParagraphFrameFromDocumentPosition(d.at(after->GetGlyphOffset()).get(), true);
    ASSERT_TRUE(first && cell0 && cell1 && last);
    const uint32_t a = first->GetCountOfLines(), b = cell0->GetCountOfLines(), c = cell1->GetCountOfLines();
    ASSERT_GE(b, 2u);
    EXPECT_EQ(view.GetCountOfLinesOnPage(), a + b + c + last->GetCountOfLines());
    // Cells side by side are numbered one after the other: the second cell starts after all the
    // lines of the first, though both begin at the same height on the page.
    EXPECT_EQ(view.GetIndexOfLineOnPageAtDocumentPosition(d.at(table->GetCell(0, 1)->GetGlyphOffset()).get(), true),
              a + b);
    EXPECT_EQ(view.GetIndexOfLineOnPageAtDocumentPosition(d.at(after->GetGlyphOffset()).get(), true), a + b + c);
    const uint32_t boundary = lineStart(cell0, 1);
    // The boundary between the cell's first two lines is line a + 1 or line a depending on the
    // flag, the same rule as for a single frame.
    EXPECT_EQ(view.GetIndexOfLineOnPageAtDocumentPosition(d.at(boundary).get(), true), a + 1);
    EXPECT_EQ(view.GetIndexOfLineOnPageAtDocumentPosition(d.at(boundary).get(), false), a);
    ParagraphFrame* holder = nullptr;
    // Going from an index back to a line returns the frame's own line object, not an equal copy,
    // and reports which frame holds it.
    EXPECT_EQ(view.GetLineFromIndexOnPage(a + 1, &holder), CTFrameGetLines(cell0->GetTextFrame())[1].get());
    EXPECT_EQ(holder, cell0);
    // Line indices run from 0 to the count less one, so the count itself is the first index
    // without a line. The call also takes a null holder when the frame isn't wanted.
    EXPECT_EQ(view.GetLineFromIndexOnPage(view.GetCountOfLinesOnPage(), nullptr), nullptr);
    // A position of another text (the empty section after this one) is on no page line.
    EXPECT_EQ(view.GetIndexOfLineOnPageAtDocumentPosition(d.at(d.document->GetGlyphLength() + 5).get(), true),
              CoreTextPageView::kLineNumberNotFound);

    // Two columns: the second column's first line follows all of the first's.
    LayoutDocument two;
    Section1* columns = two.addSection();
    columns->SetColumnCount_(2);
    for (int i = 0; i < 12; ++i) two.addParagraph(columns, kWrappingText);
    Ref<DocumentInfo> twoInfo = DocumentInfo::initWithDocument(two.document.get(), 1);
    CoreTextPageInfo* twoPage = twoInfo->GetPageInfo(0);
    ASSERT_GE(twoPage->columnInfos().size(), 2u);
    CoreTextPageView twoView(nullptr);
    twoView.setPageInfo(twoPage);
    ColumnInfo* second = twoPage->columnInfos()[1].get();
    const uint32_t firstCount = twoView.GetCountOfLinesOnPageForColumnInfo(twoPage->columnInfos()[0].get());
    // The second column's start is also where the first one ends, so with the flag set it has to
    // count as the later column's first line.
    EXPECT_EQ(twoView.GetIndexOfLineOnPageAtDocumentPosition(second->start(), true), firstCount);
    EXPECT_EQ(twoView.GetCountOfLinesOnPage(), firstCount + twoView.GetCountOfLinesOnPageForColumnInfo(second));
}

TEST(LayoutCaretMovement, UpAndDownByLinesAndLineEnds) {
    LayoutDocument d;
    Section1* section = d.addSection();
    // Thirty wrapped paragraphs need more than one page, which the step from the first page to the
    // second depends on.
    for (int i = 0; i < 30; ++i) d.addParagraph(section, kWrappingText);
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
    CoreTextPageInfo* page0 = info->GetPageInfo(0);
    CoreTextPageInfo* page1 = info->GetPageInfo(1);
    ASSERT_TRUE(page0 && page1);
    std::vector<ParagraphFrame*> frames = bodyFrames(page0);
    ParagraphFrame* top = frames.front();
    // The same x is passed to every move, as the caret keeps its column while going up or down
    // through lines of different lengths.
    const float x = top->GetRect().origin.x + 40;

    Ref<DocumentPosition> at = d.at(5);
    // The position is changed in place, which is why a fresh one is assigned before each separate
    // check.
    DocumentLayoutHelper::MoveDocumentPositionByOneLine(at.get(), x, false, info.get());
    EXPECT_EQ(at->glyphOffset(), 0u) << "up from the first line of the first page: the start of the text";

    // Down from the last line of the first page: the first line of the second page.
    ParagraphFrame* bottom = frames.back();
    const uint32_t lastLineStart = lineStart(bottom, bottom->GetCountOfLines() - 1);
    // Two glyphs past the line's start keeps the position clear of the boundary with the line
    // above.
    at = d.at(lastLineStart + 2);
    DocumentLayoutHelper::MoveDocumentPositionByOneLine(at.get(), x, true, info.get());
    ParagraphFrame* next = bodyFrames(page1).front();
    EXPECT_GE(at->glyphOffset(), lineStart(next, 0));
    // The landing offset must be inside the first line of the next page. If that frame has a
    // single line there is no second start to compare with, so the frame's end is the limit
    // instead.
    EXPECT_LT(at->glyphOffset(), next->GetCountOfLines() > 1 ? lineStart(next, 1) : next->endPosition()->glyphOffset());

    // Three lines up at once is three single steps with the same x.
    Ref<DocumentPosition> once = d.at(lineStart(top, 0) + 900);
    // The copy has to be made before the first move, because that move changes the original.
    Ref<DocumentPosition> stepped = once->copy();
    DocumentLayoutHelper::MoveDocumentPositionByLineOffsetFromXPosition(once.get(), -3, x, info.get());
    for (int i = 0; i < 3; ++i)
        DocumentLayoutHelper::MoveDocumentPositionByOneLine(stepped.get(), x, false, info.get());
    EXPECT_EQ(once->glyphOffset(), stepped->glyphOffset());

    // The end of a wrapped line is after its last glyph; of a paragraph's last line, before its mark.
    at = d.at(lineStart(top, 0) + 3);
    DocumentLayoutHelper::MoveDocumentPositionToEndOfLine(at.get(), info.get());
    EXPECT_EQ(at->glyphOffset(), lineStart(top, 1));
    at = d.at(lineStart(top, top->GetCountOfLines() - 1) + 1);
    DocumentLayoutHelper::MoveDocumentPositionToEndOfLine(at.get(), info.get());
    // The frame's end is after the paragraph mark, and one less puts the caret before it. Stopping
    // at the end itself would already be in the next paragraph.
    EXPECT_EQ(at->glyphOffset(), top->endPosition()->glyphOffset() - 1);
    EXPECT_TRUE(DocumentLayoutHelper::IsPositionAtEndOfLine(at.get(), info.get()));
    DocumentLayoutHelper::MoveDocumentPositionToStartOfLine(at.get(), info.get());
    // Starting from the end of the line, the move goes back to the start of that same line, not to
    // the start of the paragraph.
    EXPECT_EQ(at->glyphOffset(), lineStart(top, top->GetCountOfLines() - 1));
    EXPECT_FALSE(DocumentLayoutHelper::IsPositionAtEndOfLine(at.get(), info.get()));
}

}  // namespace
}  // namespace tsr
