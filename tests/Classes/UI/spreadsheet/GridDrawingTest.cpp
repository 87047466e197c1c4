// The grid's drawing pass, overlays and printing, compared on the recording context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/ShapedPieces.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

using graphics::Color;
using graphics::RecordedOperation;
using Kind = RecordedOperation::Kind;

constexpr double kGridTestHeight = 300;

// What a pass drew, in the view's coordinates (y down).
struct GridDrawn {
    std::vector<RecordedOperation> ops;
    Rect boxOf(const RecordedOperation& op) const {
        const Rect base = op.path.boundingBox();
        return RectMake(base.origin.x, kGridTestHeight - base.origin.y - base.size.height, base.size.width,
                        base.size.height);
    }
    // The glyph runs' texts with their first glyph's place.
    struct Text {
        std::string text;
        Point at;
        size_t index;
    };
    std::vector<Text> texts() const {
        std::vector<Text> out;
        for (size_t i = 0; i < ops.size(); ++i)
            if (ops[i].kind == Kind::Glyphs && !ops[i].glyphs.positions.empty())
                out.push_back({String::create(ops[i].glyphs.text)->toUTF8(), ops[i].glyphs.positions.front(), i});
        return out;
    }
    std::optional<Text> text(const std::string& t) const {
        for (const Text& x : texts())
            if (x.text == t) return x;
        return std::nullopt;
    }
    size_t count(Kind kind, const Color& color) const {
        return size_t(std::count_if(ops.begin(), ops.end(),
                                    [&](const RecordedOperation& op) { return op.kind == kind && op.color == color; }));
    }
    // The first operation of the kind and colour, or ops.size().
    size_t first(Kind kind, const Color& color) const {
        for (size_t i = 0; i < ops.size(); ++i)
            if (ops[i].kind == kind && ops[i].color == color) return i;
        return ops.size();
    }
};

class GridDrawingTest : public testing::SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        book = make<Workbook>();
        sheet = book->CreateEmptyWorksheet(String::literal(u"S"));
        sheet->SetAllRowHeights(20);
        sheet->SetAllColWidths(80);
        controller->setWorkbook(book.get());
        grid->setViewController(viewController.get());
        viewController->setGridView(grid.get());
        grid->setController(controller.get());
    }
    GridDrawn draw() {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(kGridTestHeight);
        grid->drawRect(RectMake(0, 0, 400, float(kGridTestHeight)), context.get());
        return GridDrawn{graphics::RecordingOf(context.get())->operations};
    }
    void type(uint32_t col, uint32_t row, const char16_t* text) { testing::TypeIntoCell(sheet.get(), col, row, text); }
    Ref<Workbook> book;
    Ref<Worksheet> sheet;
    Ref<GridController> controller = make<GridController>();
    Ref<WorkSheetViewController> viewController = make<WorkSheetViewController>();
    Ref<GridView> grid = make<GridView>(RectMake(0, 0, 400, float(kGridTestHeight)));
};

const Color kHeaderGrey = Color::rgb(0.8, 0.8, 0.8);
const Color kGridLineGrey = Color::rgb(0.9, 0.9, 0.9);
const Color kSelectionStroke = Color::rgb(0.2, 0.2, 0.2, 0.7);
const Color kSelectionTint = Color::rgb(0.09, 0.54, 0.97, 0.3);

TEST_F(GridDrawingTest, ScreenPassOrderHeadersLinesCellsOverlays) {
    type(0, 0, u"first");
    sheet->SetFrozenState(1, 0, 0, 0);
    grid->setSelectedRegion(GridRegionMake(1, 1, 2, 2, false, false));
    const GridDrawn d = draw();
    const size_t header = d.first(Kind::Fill, kHeaderGrey);
    const size_t lines = d.first(Kind::Stroke, kGridLineGrey);
    const std::optional<GridDrawn::Text> a = d.text("A"), one = d.text("1"), cell = d.text("first");
    ASSERT_TRUE(a && one && cell);
    const size_t selection = d.first(Kind::Stroke, kSelectionStroke);
    EXPECT_LT(header, a->index);
    EXPECT_LT(a->index, one->index);
    EXPECT_LT(one->index, lines);
    EXPECT_LT(lines, cell->index);
    EXPECT_LT(cell->index, selection);
    EXPECT_LT(selection, d.ops.size());
    // The frozen-pane line is the last black stroke, after the selection.
    size_t lastBlack = 0;
    for (size_t i = 0; i < d.ops.size(); ++i)
        if (d.ops[i].kind == Kind::Stroke && d.ops[i].color == Color::blackColor()) lastBlack = i;
    EXPECT_GT(lastBlack, selection);
    EXPECT_EQ(d.boxOf(d.ops[header]), RectMake(0, 0, 400, 20));
    // The cell's text at its left edge plus the inset, inside its row.
    EXPECT_FLOAT_EQ(cell->at.x, 30 + 5);
    EXPECT_GT(cell->at.y, 20);
    EXPECT_LT(cell->at.y, 40);
    // Header cells of the selected rows and columns are tinted.
    EXPECT_GT(d.count(Kind::Fill, Color::rgb(1.0, 0.75, 0.43)), 0u);
}

TEST_F(GridDrawingTest, SetUpStateFollowsTheSheet) {
    // An empty sheet: 200 columns and 999 rows at its sizes, one reach entry each.
    EXPECT_EQ(grid->contentSize(), (Size{200 * 80, 999 * 20}));
    EXPECT_EQ(grid->extraClipRightWidths().size(), 200u);
    EXPECT_EQ(grid->extraClipTopHeights().size(), 999u);
    // A sheet that grows between set-up and drawing gets its arrays made again before they are
    // read, so the pass never reads past them.
    type(250, 1500, u"far");
    draw();
    EXPECT_EQ(grid->extraClipRightWidths().size(), 451u);
    EXPECT_EQ(grid->extraClipTopHeights().size(), 1701u);
    grid->setSelectedRegion(GridRegionMake(4, 4, 2, 2, false, false));
    grid->setM_b3AnyBorders(1);
    grid->worksheetDidChange();
    EXPECT_TRUE(GridRegionEqualToRegion(grid->selectedRegion(), GridRegionMake(0, 0, 1, 1, false, false)));
    EXPECT_EQ(grid->m_b3AnyBorders(), -1);
}

TEST_F(GridDrawingTest, TextOverflowsIntoEmptyNeighboursOnly) {
    const std::u16string longText = u"a text far wider than its own cell of eighty points";
    type(0, 0, longText.c_str());
    type(3, 0, u"stop");
    type(1, 2, u"12345678901234567890123");  // a number wider than its cell
    sheet->SetCellHAlign(1, 4, 2);
    type(1, 4, longText.c_str());  // right-aligned text in column 1
    const GridDrawn d = draw();
    const float cellLeft = grid->XFromCol(0), textWidth = 1;
    (void)textWidth;
    // Left text reaches over the empty columns 1 and 2 and stops at the non-empty column 3.
    EXPECT_EQ(grid->extraClipRightWidths()[0], uint32_t(3 * 80));
    const Rect wide = grid->getTextRectIncludingOverflow({500, 20}, 0, 0, RectMake(cellLeft, 20, 80, 20), 20, 1, 0);
    EXPECT_FLOAT_EQ(wide.size.width, 240);
    // A number is never widened; it stays right-aligned within its cell.
    const Rect number = grid->getTextRectIncludingOverflow({500, 20}, 1, 2, RectMake(110, 60, 80, 20), 60, 2, 2);
    EXPECT_FLOAT_EQ(number.size.width, 80);
    EXPECT_FLOAT_EQ(number.origin.x, 110);
    // Right-aligned text in column 1 reaches into column 0 and no further.
    const Rect right = grid->getTextRectIncludingOverflow({500, 20}, 1, 4, RectMake(110, 100, 80, 20), 100, 1, 2);
    EXPECT_FLOAT_EQ(right.origin.x, 30);
    EXPECT_FLOAT_EQ(right.size.width, 160);
    EXPECT_EQ(grid->extraClipLeftWidths()[1], 160u);
    // With frozen columns a scrolling column's text does not overflow to the right.
    sheet->SetFrozenState(0, 1, 0, 0);
    const Rect frozen = grid->getTextRectIncludingOverflow({500, 20}, 0, 0, RectMake(30, 20, 80, 20), 20, 1, 0);
    EXPECT_FLOAT_EQ(frozen.size.width, 80);
    type(5, 6, longText.c_str());
    const Rect scrolling = grid->getTextRectIncludingOverflow({500, 20}, 5, 6, RectMake(430, 140, 80, 20), 140, 1, 0);
    EXPECT_FLOAT_EQ(scrolling.size.width, 80);
    // Centred text grows rightwards to its width, then leftwards by as much again.
    sheet->SetFrozenState(0, 0, 0, 0);
    const Rect centred = grid->getTextRectIncludingOverflow({200, 20}, 5, 6, RectMake(430, 140, 80, 20), 140, 1, 1);
    EXPECT_FLOAT_EQ(centred.size.width, 400);
    EXPECT_FLOAT_EQ(centred.origin.x, 270);
    ASSERT_TRUE(d.text("stop"));
}

TEST_F(GridDrawingTest, BordersShareEdgesAndTheFlagRemembersNone) {
    type(0, 0, u"x");
    draw();
    EXPECT_EQ(grid->m_b3AnyBorders(), 0);
    // While the flag says none, borders set since are not looked up.
    sheet->SetCellBottomBorderStyle(2, 4, 11);
    const GridDrawn none = draw();
    EXPECT_EQ(std::count_if(none.ops.begin(), none.ops.end(),
                            [](auto& op) {
                                return op.kind == Kind::Stroke && op.line.width == 2 && op.color.red == 0 &&
                                       op.color.alpha == 1;
                            }),
              0);
    EXPECT_EQ(grid->m_b3AnyBorders(), 0);
    grid->setM_b3AnyBorders(-1);
    const GridDrawn d = draw();
    EXPECT_EQ(grid->m_b3AnyBorders(), 1);
    // The medium edge is drawn twice: as row 4's bottom and as row 5's top, from row 4's format.
    const auto medium = std::count_if(d.ops.begin(), d.ops.end(), [](auto& op) {
        return op.kind == Kind::Stroke && op.line.width == 2 && op.color.red == 0 && op.color.alpha == 1;
    });
    EXPECT_EQ(medium, 2);
}

TEST_F(GridDrawingTest, BorderStylesKeepWhatThePreviousEdgeLeft) {
    // Top dotted (from the cell above), bottom style 5: the bottom edge keeps the dots.
    sheet->SetCellBottomBorderStyle(1, 0, 2);
    sheet->SetCellBottomBorderStyle(1, 1, 5);
    type(1, 1, u"b");
    const GridDrawn d = draw();
    std::vector<const RecordedOperation*> dotted;
    for (const RecordedOperation& op : d.ops)
        if (op.kind == Kind::Stroke && op.line.dashes == std::vector<double>{1, 1}) dotted.push_back(&op);
    // Row 0's bottom as its own bottom, row 1's top from it, and row 1's bottom (style 5).
    EXPECT_GE(dotted.size(), 3u);
}

TEST_F(GridDrawingTest, MergedBlocksHideTheirInsideAndTheirCoveredValues) {
    type(1, 1, u"merged");
    type(2, 2, u"hidden");
    sheet->MergeCells(1, 1, 1, 1);
    type(2, 2, u"hidden");
    const GridDrawn d = draw();
    ASSERT_TRUE(d.text("merged"));
    EXPECT_FALSE(d.text("hidden"));
    // The white inset fill over the 2 x 2 block.
    bool inset = false;
    for (const RecordedOperation& op : d.ops)
        if (op.kind == Kind::Fill && op.color == Color::whiteColor() && d.boxOf(op) == RectMake(111, 41, 158, 38))
            inset = true;
    EXPECT_TRUE(inset);
    // Bottom-aligned in the whole block: below the first row's bottom edge.
    EXPECT_GT(d.text("merged")->at.y, 60);
}

TEST_F(GridDrawingTest, OverlaysOfSelectionsFormulaRegionAndAutofill) {
    struct Case {
        const char* name;
        GridRegion selection;
        bool autofill;
        size_t tints;
    };
    const Case cases[] = {
        {"one cell: outline only", GridRegionMake(1, 1, 1, 1, false, false), false, 2},
        {"whole rows: one tint", GridRegionMake(1, 0, 2, 0, true, false), false, 1},
        {"block", GridRegionMake(1, 1, 3, 2, false, false), false, 2},
        {"auto-fill: frame, no tint", GridRegionMake(1, 1, 3, 2, false, false), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setSelectedRegion(c.selection);
        grid->m_bAutofilling = c.autofill;
        grid->setBSelectionActive(true);
        const GridDrawn d = draw();
        EXPECT_EQ(d.count(Kind::Stroke, kSelectionStroke), 1u);
        EXPECT_EQ(d.count(Kind::Fill, kSelectionTint), c.tints);
        const bool frame = d.count(Kind::Fill, Color::rgb(1.0, 0.5, 0.0)) > 0;
        EXPECT_EQ(frame, c.autofill);
        // Handles are drawn unless auto-filling (their blue radial centre).
        const size_t handles =
            size_t(std::count_if(d.ops.begin(), d.ops.end(), [](auto& op) { return op.kind == Kind::RadialGradient; }));
        EXPECT_EQ(handles, c.autofill ? 0u : 2u);
    }
    // A whole-row selection's tint covers the window's width, to the edge of the column past it
    // (not to the sheet's last column, which would walk every column each frame).
    grid->m_bAutofilling = false;
    grid->setSelectedRegion(GridRegionMake(1, 0, 1, 0, true, false));
    const GridDrawn rows = draw();
    const size_t tint = rows.first(Kind::Fill, kSelectionTint);
    ASSERT_LT(tint, rows.ops.size());
    const Rect tinted = rows.boxOf(rows.ops[tint]);
    EXPECT_GE(tinted.origin.x + tinted.size.width, grid->frame().size.width);
    EXPECT_FLOAT_EQ(
        tinted.size.width,
        grid->XFromCol(grid->colFromXAdjustForFrozen(float(grid->frame().size.width), false) + 1) - grid->XFromCol(0));
    EXPECT_LT(tinted.size.width, grid->XFromCol(grid->GetColumnCount()) - grid->XFromCol(0));

    // The formula region: dashed, only when visible and with an extent.
    auto dashedStrokes = [](const GridDrawn& d) {
        return std::count_if(d.ops.begin(), d.ops.end(), [](auto& op) {
            return op.kind == Kind::Stroke && op.line.dashes == std::vector<double>{3, 3} && op.line.width == 2;
        });
    };
    grid->setSelectedFormulaRegion(GridRegionMake(4, 2, 1, 1, false, false));
    EXPECT_EQ(dashedStrokes(draw()), 0);
    grid->setSelectedFormulaRegionVisible(true);
    EXPECT_EQ(dashedStrokes(draw()), 1);
    grid->setSelectedFormulaRegion(GridRegionMake(4, 2, 0, 0, false, false));
    EXPECT_EQ(dashedStrokes(draw()), 0);
}

// With frozen panes a selection inside them keeps its place as the sheet scrolls; one in the
// scrolling part moves with the scroll and is clipped at the panes' edge. At every zoom the
// outline is 2 points times the zoom.
TEST_F(GridDrawingTest, SelectionOverlaysWithFrozenPanesAndZoom) {
    sheet->SetFrozenState(2, 1, 0, 0);
    auto outline = [&](const GridRegion& region, Point offset, float zoom) {
        grid->setScaleFactor(zoom);
        grid->SetContentOffset(offset);
        grid->setSelectedRegion(region);
        const GridDrawn d = draw();
        const size_t at = d.first(Kind::Stroke, kSelectionStroke);
        EXPECT_LT(at, d.ops.size());
        EXPECT_FLOAT_EQ(d.ops[at].line.width, 2 * zoom);
        return at < d.ops.size() ? d.boxOf(d.ops[at]) : Rect{};
    };
    for (float zoom : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        const GridRegion frozen = GridRegionMake(0, 0, 2, 1, false, false);
        EXPECT_EQ(outline(frozen, {0, 0}, zoom), outline(frozen, {35, 90}, zoom));
        const GridRegion scrolling = GridRegionMake(5, 3, 2, 2, false, false);
        const Rect still = outline(scrolling, {0, 0}, zoom), moved = outline(scrolling, {35, 90}, zoom);
        EXPECT_FLOAT_EQ(moved.origin.x, still.origin.x - 35);
        EXPECT_FLOAT_EQ(moved.origin.y, still.origin.y - 90);
        // The frozen clip: from the first scrolling column and row on.
        grid->setSelectedRegion(scrolling);
        const GridDrawn d = draw();
        const size_t at = d.first(Kind::Stroke, kSelectionStroke);
        bool clipped = false;
        for (size_t i = 0; i < at; ++i)
            if (d.ops[i].kind == Kind::Clip && d.boxOf(d.ops[i]).origin.x == grid->XFromCol(1) &&
                d.boxOf(d.ops[i]).origin.y == grid->YFromRow(2))
                clipped = true;
        EXPECT_TRUE(clipped);
    }
}

// Printing: the calling order of the printing callers on a recording page.
struct GridPrinted {
    int32_t pages = 0;
    std::vector<GridDrawn> drawn;
    std::vector<float> scales;
};

GridPrinted printGrid(GridView* grid, const Rect& page) {
    GridPrinted out;
    grid->SetPageHeight(int32_t(page.size.height));
    grid->prepareForPrintRendering(page);
    out.pages = grid->numberOfPrintPages();
    for (int32_t i = 0; i < out.pages; ++i) {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(kGridTestHeight);
        graphics::PushContext(context.get());
        grid->prepareForPrintPageIntoRect(i, page);
        out.scales.push_back(grid->getScaleFactor());
        grid->drawPageIntoRect(i, page);
        graphics::PopContext();
        out.drawn.push_back(GridDrawn{graphics::RecordingOf(context.get())->operations});
    }
    grid->finishPrintRendering();
    return out;
}

TEST_F(GridDrawingTest, PrintedPagesLeaveOutScreenMarksAndRestoreTheState) {
    Ref<Worksheet> second = book->CreateEmptyWorksheet(String::literal(u"T"));
    type(0, 0, u"on the first");
    testing::TypeIntoCell(second.get(), 0, 0, u"on the second");
    sheet->SetFrozenState(1, 1, 0, 0);
    controller->SetWorksheetIndex(1);
    grid->setScaleFactor(1.5f);
    grid->SetContentOffset({40, 60});
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    const GridPrinted printed = printGrid(grid.get(), RectMake(0, 0, 300, 280));
    ASSERT_EQ(printed.pages, 2);
    EXPECT_TRUE(printed.drawn[0].text("on the first"));
    EXPECT_TRUE(printed.drawn[1].text("on the second"));
    for (const GridDrawn& d : printed.drawn) {
        EXPECT_EQ(d.count(Kind::Fill, kHeaderGrey), 0u);
        EXPECT_EQ(d.count(Kind::Stroke, kGridLineGrey), 0u);
        EXPECT_EQ(d.count(Kind::Stroke, kSelectionStroke), 0u);
        EXPECT_FALSE(d.text("A"));
    }
    // The frozen-pane lines of the first sheet are printed.
    EXPECT_EQ(printed.drawn[0].count(Kind::Stroke, Color::blackColor()), 2u);
    EXPECT_EQ(controller->currentWorksheetIndex(), 1u);
    EXPECT_EQ(grid->getScaleFactor(), 1.5f);
    EXPECT_EQ(grid->GetContentOffset(), (Point{40, 60}));
}

// Where the file asks for them, a printed page shows the column letters and row numbers of the
// printed columns and rows, and the file's header and footer in the page's margins, the sheet
// fitted between the top and bottom ones; a sheet that asks for none shows none. A printed
// selection of such a sheet keeps its last row, below the header.
TEST_F(GridDrawingTest, APrintedPageShowsTheFilesHeadingsHeaderAndFooter) {
    Ref<Worksheet> second = book->CreateEmptyWorksheet(String::literal(u"T"));
    type(0, 0, u"first");
    type(1, 2, u"last");
    testing::TypeIntoCell(second.get(), 0, 0, u"other");
    Worksheet::PagePrint print;
    print.headings = true;
    print.header = u"&LLeft &A&RRight";
    // Lines apart as a file may keep them, a carriage return before the line feed.
    print.footer = u"Page &P\r\nof &N";
    print.topMargin = print.bottomMargin = 0.75;
    print.leftMargin = print.rightMargin = 0.5;
    print.headerMargin = print.footerMargin = 0.25;
    sheet->SetPagePrint_(print);
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    const Rect page = RectMake(0, 0, 300, 280);
    // A picture of one sheet's page (the command line's .png) asks for no page count first: the
    // footer counts the workbook's pages all the same.
    {
        Ref<graphics::Context> one = graphics::CreateRecordingContext(kGridTestHeight);
        graphics::PushContext(one.get());
        grid->prepareForPrintRendering(page);
        grid->prepareForPrintPageIntoRect(0, page);
        grid->drawPageIntoRect(0, page);
        graphics::PopContext();
        grid->finishPrintRendering();
        EXPECT_TRUE(GridDrawn{graphics::RecordingOf(one.get())->operations}.text("of 2"));
    }
    const GridPrinted printed = printGrid(grid.get(), page);
    ASSERT_EQ(printed.pages, 2);
    const GridDrawn& headed = printed.drawn[0];
    for (const char* shown : {"A", "B", "1", "2", "3", "Left S", "Right", "Page 1", "of 2", "first", "last"})
        EXPECT_TRUE(headed.text(shown)) << shown;
    for (const char* past : {"C", "4"}) EXPECT_FALSE(headed.text(past)) << past;
    // Baselines, from the page's top.
    const auto y = [&](const char* text) { return headed.text(text)->at.y; };
    EXPECT_FLOAT_EQ(headed.text("Left S")->at.x, 36);
    // The header's line starts at its margin, the sheet at the top margin, the footer's line
    // ends at its own.
    EXPECT_LT(y("Left S"), 54);
    EXPECT_GT(y("Left S"), 18);
    EXPECT_GT(y("A"), 54);
    EXPECT_GT(y("first"), y("A"));
    EXPECT_GT(y("Page 1"), y("last"));
    EXPECT_GT(y("of 2"), y("Page 1"));
    EXPECT_LT(y("of 2"), page.size.height - 18);
    const GridDrawn& plain = printed.drawn[1];
    EXPECT_TRUE(plain.text("other"));
    for (const char* absent : {"A", "1", "Right", "Page 2", "of 2"}) EXPECT_FALSE(plain.text(absent)) << absent;

    // The selection printed into a context clipped to the page, as a print's page is.
    controller->SetWorksheetIndex(0);
    grid->setSelectedRegion(GridRegionMake(0, 0, 3, 2, false, false));
    Ref<graphics::Context> context = graphics::CreateRecordingContext(kGridTestHeight);
    graphics::PushContext(context.get());
    context->clipToRect(page);
    grid->prepareForPrintRendering(page);
    ASSERT_EQ(grid->numberOfPrintPages(), 1);
    grid->prepareForPrintPageIntoRect(0, page);
    grid->drawPageIntoRect(0, page);
    graphics::PopContext();
    grid->finishPrintRendering();
    const GridDrawn selected{graphics::RecordingOf(context.get())->operations};
    for (const char* shown : {"first", "last", "Right"}) ASSERT_TRUE(selected.text(shown)) << shown;
    // No clip made before the last row's text cuts it off.
    const GridDrawn::Text last = *selected.text("last");
    for (size_t i = 0; i < last.index; ++i)
        if (selected.ops[i].kind == Kind::Clip) EXPECT_GE(RectGetMaxY(selected.boxOf(selected.ops[i])), last.at.y) << i;
}

TEST_F(GridDrawingTest, PrintScaleFitsThePage) {
    struct Case {
        const char* name;
        uint32_t usedCols, usedRows;
        GridRegion selection;
        Rect page;
        float scale;
    };
    // Columns of 80 and rows of 20 points, headers of 30 and 20 at scale 1.
    const Case cases[] = {
        {"a small sheet at scale 1", 2, 3, GridRegionMake(0, 0, 1, 1, false, false), RectMake(0, 0, 612, 792), 1.0f},
        {"a wide sheet scaled down", 20, 3, GridRegionMake(0, 0, 1, 1, false, false), RectMake(0, 0, 612, 792),
         612.0f / (30 + 20 * 80)},
        {"a tall sheet scaled down", 2, 100, GridRegionMake(0, 0, 1, 1, false, false), RectMake(0, 0, 612, 792),
         792.0f / (20 + 100 * 20)},
        {"a selection scaled up", 2, 3, GridRegionMake(0, 0, 2, 2, false, false), RectMake(0, 0, 612, 792),
         612.0f / (160 + 30)},
        {"a page of no width", 20, 3, GridRegionMake(0, 0, 1, 1, false, false), RectMake(0, 0, 0, 792), 1.0f},
        {"a selection on a page of no height", 2, 3, GridRegionMake(0, 0, 2, 2, false, false), RectMake(0, 0, 612, 0),
         612.0f / (160 + 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Workbook> fresh = make<Workbook>();
        Ref<Worksheet> s = fresh->CreateEmptyWorksheet(String::literal(u"S"));
        s->SetAllRowHeights(20);
        s->SetAllColWidths(80);
        testing::TypeIntoCell(s.get(), c.usedCols - 1, c.usedRows - 1, u"corner");
        controller->setWorkbook(fresh.get());
        grid->setController(controller.get());
        grid->setSelectedRegion(c.selection);
        const GridPrinted printed = printGrid(grid.get(), c.page);
        ASSERT_EQ(printed.scales.size(), 1u);
        EXPECT_NEAR(printed.scales[0], c.scale, 1e-5);
    }
    // Rows all of height 0: the scale stays finite.
    Ref<Workbook> flat = make<Workbook>();
    Ref<Worksheet> s = flat->CreateEmptyWorksheet(String::literal(u"S"));
    s->SetAllRowHeights(0);
    testing::TypeIntoCell(s.get(), 0, 3, u"x");
    controller->setWorkbook(flat.get());
    grid->setSelectedRegion(GridRegionMake(0, 0, 4, 1, false, false));
    const GridPrinted printed = printGrid(grid.get(), RectMake(0, 0, 612, 792));
    ASSERT_EQ(printed.scales.size(), 1u);
    EXPECT_TRUE(std::isfinite(printed.scales[0]));
}

// Cells that store nothing are passed over unless their row's or column's format draws: those
// still fill and outline every blank cell they cover, and a stored cell's bottom edge is still
// drawn again as the top of the blank cell below it.
TEST_F(GridDrawingTest, BlankCellsDrawWhatTheirRowAndColumnFormatsAsk) {
    type(6, 40, u"far");
    const uint32_t red = 0xFF0000FFu;
    sheet->SetColsBackgroundColor(1, 1, red);
    sheet->SetRowsBottomBorderStyle(3, 1, 11);
    type(3, 8, u"edged");
    sheet->SetCellBottomBorderStyle(3, 8, 12);
    grid->setM_b3AnyBorders(-1);
    const GridDrawn d = draw();
    const auto strokes = [&](double width) {
        return std::count_if(d.ops.begin(), d.ops.end(), [&](const RecordedOperation& op) {
            return op.kind == Kind::Stroke && op.line.width == width && op.color.red == 0 && op.color.alpha == 1;
        });
    };
    // The window shows columns A to E (80 points after a 30-point header in 400) and rows 1 to 14.
    const size_t redFills = d.count(Kind::Fill, CGColorFromRGBA(red));
    EXPECT_EQ(redFills, 14u);
    // Row 4's bottom on five columns, again as row 5's top.
    EXPECT_EQ(strokes(2), 10);
    // D9's thick bottom, as its own and as the blank D10's top.
    EXPECT_EQ(strokes(3), 2);
}

// A page of every cell of a large sheet that stores almost nothing: the blank cells leave nothing
// on the page, where each used to record a saved and restored state.
TEST_F(GridDrawingTest, PrintingALargeNearlyEmptySheetRecordsOnlyWhatShows) {
    // In the last column, where a text this small still shows: the text inset does not shrink
    // with the scale, and in narrower cells to the left it falls outside its cell.
    type(255, 200, u"first");
    type(255, 3999, u"last");
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    const GridPrinted printed = printGrid(grid.get(), RectMake(0, 0, 612, 792));
    ASSERT_EQ(printed.pages, 1);
    EXPECT_TRUE(printed.drawn[0].text("first"));
    EXPECT_TRUE(printed.drawn[0].text("last"));
    EXPECT_LT(printed.drawn[0].ops.size(), 100u);
}

// A page fitted to a long sheet sets no clip of its own for a text that fits its cell, however
// small the scale: the texts set at their cells' bottoms end there only as near as floats are
// rounded, and a clip for each such text grew faster than the rows in the PDF surface.
TEST_F(GridDrawingTest, APrintedLongSheetClipsNoTextThatFitsItsCell) {
    constexpr uint32_t kRows = 4000;
    sheet->SetAllColWidths(64);
    for (uint32_t row = 0; row < kRows; ++row) {
        sheet->SetCellValue(0, row, String::fromUTF8(std::to_string(row % 10) + ".5").get(), nullptr);
        sheet->SetCellValue(1, row, String::fromUTF8("t" + std::to_string(row % 10)).get(), nullptr);
    }
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    const GridPrinted printed = printGrid(grid.get(), RectMake(0, 0, 612, 792));
    ASSERT_EQ(printed.pages, 1);
    const GridDrawn& page = printed.drawn[0];
    EXPECT_EQ(page.texts().size(), size_t(2 * kRows));
    EXPECT_TRUE(page.text("t9"));
    const auto clips = std::count_if(page.ops.begin(), page.ops.end(),
                                     [](const RecordedOperation& op) { return op.kind == Kind::Clip; });
    EXPECT_LE(clips, 4);
}

// A printed page fills a column's cells of one colour together, a run of them down the column as
// one rectangle, before the column's texts: a fill a cell made a long sheet's page record a path,
// a pattern and a clip for every cell, half of what printing one held at its peak.
TEST_F(GridDrawingTest, APrintedLongSheetFillsEachColumnsColoursTogether) {
    constexpr uint32_t kRows = 1000;
    const uint32_t striped[] = {0xDDEEFFFFu, 0xFFEEDDFFu};
    sheet->SetAllColWidths(64);
    for (uint32_t row = 0; row < kRows; ++row) {
        for (uint32_t col = 0; col < 3; ++col)
            sheet->SetCellValue(col, row, String::fromUTF8(std::to_string(row % 10)).get(), nullptr);
        // Columns A and B striped by row, C in one colour all the way down.
        sheet->SetCellBackgroundColor(0, row, striped[row % 2]);
        sheet->SetCellBackgroundColor(1, row, striped[row % 2]);
        sheet->SetCellBackgroundColor(2, row, striped[0]);
    }
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    const GridPrinted printed = printGrid(grid.get(), RectMake(0, 0, 612, 792));
    ASSERT_EQ(printed.pages, 1);
    const GridDrawn& page = printed.drawn[0];
    EXPECT_EQ(page.texts().size(), size_t(3 * kRows));
    EXPECT_EQ(page.count(Kind::Fill, CGColorFromRGBA(striped[0])), 3u);
    EXPECT_EQ(page.count(Kind::Fill, CGColorFromRGBA(striped[1])), 2u);
    // Column by column: its fills, then its texts, then the next column's fills.
    std::vector<size_t> fills;
    Rect columnC;
    for (size_t i = 0; i < page.ops.size(); ++i) {
        const RecordedOperation& op = page.ops[i];
        if (op.kind != Kind::Fill ||
            (op.color != CGColorFromRGBA(striped[0]) && op.color != CGColorFromRGBA(striped[1])))
            continue;
        fills.push_back(i);
        columnC = page.boxOf(op);
    }
    ASSERT_EQ(fills.size(), 5u);
    const std::vector<GridDrawn::Text> texts = page.texts();
    for (size_t column = 0; column < 3; ++column) {
        const size_t lastFill = fills[column == 2 ? 4 : 2 * column + 1];
        EXPECT_LT(lastFill, texts[column * kRows].index) << "column " << column;
        if (column > 0) EXPECT_GT(fills[2 * column], texts[column * kRows - 1].index) << "column " << column;
    }
    // Column C's one rectangle spans its cells from the first row's top to the last row's bottom,
    // as nearly as the walk's single-precision sums of heights come to it.
    const float scale = printed.scales[0];
    EXPECT_NEAR(columnC.size.height, kRows * 20 * scale, 0.05);
    EXPECT_NEAR(columnC.size.width, 64 * scale, 0.01);
}

// A package can repeat one megabyte string in thousands of cells; each cell drew every glyph of
// it, hidden by the clip, and a printed page grew to gigabytes. A long line draws from its start
// what can show past its cell and its empty neighbours, on screen and in print.
TEST_F(GridDrawingTest, ALongLineDrawsOnlyWhatCanShow) {
    std::u16string line;
    for (int i = 0; line.size() < 200000; ++i) line += std::u16string(32, char16_t(u'a' + i % 26));
    const Ref<String> shared = String::create(line);
    for (uint32_t row = 0; row < 40; ++row)
        for (uint32_t col = 0; col < 3; ++col) sheet->SetCellValue(col, row, shared.get(), nullptr);
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    const GridDrawn onScreen = draw();
    const GridPrinted printed = printGrid(grid.get(), RectMake(0, 0, 612, 792));
    ASSERT_EQ(printed.pages, 1);
    for (const GridDrawn* drawn : {&onScreen, &printed.drawn[0]}) {
        size_t cells = 0;
        for (const GridDrawn::Text& text : drawn->texts()) {
            if (text.text.rfind("aaaa", 0) != 0) continue;  // the screen's headers
            ++cells;
            // A printed page holds only the glyphs that show of a text its neighbour cuts.
            EXPECT_GE(text.text.size(), drawn == &onScreen ? 64u : 1u);
            EXPECT_LT(text.text.size(), 4096u);
            EXPECT_EQ(text.text, String::create(line.substr(0, text.text.size()))->toUTF8());
        }
        EXPECT_GE(cells, 3u);
    }
}

// A sheet fitted to its page is shown smaller the more rows it has, so the page's right edge lies
// further across it. A long line beside a full cell was first cut at that edge and measured that
// far: twice the rows, four times the characters shaped. Cut where its neighbour stops it, the
// work follows the rows. Counted as characters given to the shaper, not as time.
TEST_F(GridDrawingTest, ALongLineBesideAFullCellIsShapedAsFarAsItsCellWhateverTheRows) {
    std::u16string line;
    for (int i = 0; line.size() < 200000; ++i) line += std::u16string(32, char16_t(u"fIdrLGOpe"[i % 9]));
    const Ref<String> shared = String::create(line);
    const Ref<String> beside = String::literal(u"x");
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    std::vector<uint64_t> shaped;
    uint32_t filled = 0;
    for (uint32_t rows : {200u, 400u}) {
        for (; filled < rows; ++filled) {
            sheet->SetCellValue(0, filled, shared.get(), nullptr);
            sheet->SetCellValue(1, filled, beside.get(), nullptr);
        }
        const uint64_t before = text::UnitsShapedSoFar();
        const GridPrinted printed = printGrid(grid.get(), RectMake(0, 0, 612, 792));
        ASSERT_EQ(printed.pages, 1);
        shaped.push_back(text::UnitsShapedSoFar() - before);
        size_t cells = 0;
        for (const GridDrawn::Text& text : printed.drawn[0].texts()) cells += text.text.rfind("ffff", 0) == 0;
        EXPECT_EQ(cells, size_t(rows));
    }
    SCOPED_TRACE(::testing::Message() << shaped[0] << " then " << shaped[1] << " characters shaped");
    ASSERT_GT(shaped[0], 0u);
    EXPECT_LE(double(shaped[1]), 2.2 * double(shaped[0]));
    // A cell 64 points wide, however small the page shows it, needs no more than a few of the
    // shaper's first cuts.
    EXPECT_LT(shaped[1], 400u * 1024u);
}

// A long line's cut is remembered for the next cell of the same text: a cell of another text,
// even one that starts the same, is cut by its own widths. Narrow and wide lines in turn down a
// column, the wide ones the narrow text's first units and then wide letters.
TEST_F(GridDrawingTest, ALongLineIsCutByItsOwnTextNotTheLastOnesCut) {
    const Ref<String> narrow = String::create(std::u16string(200000, u'i'));
    const Ref<String> wide = String::create(std::u16string(8, u'i') + std::u16string(200000, u'W'));
    for (uint32_t row = 0; row < 12; ++row) sheet->SetCellValue(0, row, (row % 2 ? wide : narrow).get(), nullptr);
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    const GridDrawn onScreen = draw();
    std::vector<size_t> narrowLengths, wideLengths;
    for (const GridDrawn::Text& text : onScreen.texts()) {
        if (text.text.rfind("iiii", 0) != 0) continue;
        (text.text.find('W') == std::string::npos ? narrowLengths : wideLengths).push_back(text.text.size());
    }
    ASSERT_EQ(narrowLengths.size(), 6u);
    ASSERT_EQ(wideLengths.size(), 6u);
    EXPECT_EQ(*std::min_element(narrowLengths.begin(), narrowLengths.end()),
              *std::max_element(narrowLengths.begin(), narrowLengths.end()));
    EXPECT_EQ(*std::min_element(wideLengths.begin(), wideLengths.end()),
              *std::max_element(wideLengths.begin(), wideLengths.end()));
    EXPECT_GT(narrowLengths[0], wideLengths[0]);
}

// A page lays out no more cell text than the page may hold, and says so; a page within it says
// nothing. A sheet fitted to its page shows a spilling text further across the sheet the more
// rows it has, so a small package can ask a page for billions of glyphs.
TEST_F(GridDrawingTest, APrintedPageLaysOutNoMoreTextThanItMayHold) {
    std::u16string line;
    for (int i = 0; line.size() < 200000; ++i) line += std::u16string(32, char16_t(u"fIdrLGOpe"[i % 9]));
    const Ref<String> shared = String::create(line);
    for (uint32_t row = 0; row < 60; ++row) sheet->SetCellValue(0, row, shared.get(), nullptr);
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    const auto printedCharacters = [&](const GridPrinted& printed) {
        size_t characters = 0, cells = 0;
        for (const GridDrawn::Text& text : printed.drawn[0].texts()) {
            if (text.text.rfind("ffff", 0) != 0) continue;
            characters += text.text.size();
            ++cells;
        }
        return std::pair{characters, cells};
    };
    const GridPrinted whole = printGrid(grid.get(), RectMake(0, 0, 612, 792));
    EXPECT_FALSE(grid->printPageTextLeftOut());
    const auto [wholeCharacters, wholeCells] = printedCharacters(whole);
    EXPECT_EQ(wholeCells, 60u);
    grid->setPrintPageTextMost(wholeCharacters / 2);
    const GridPrinted cut = printGrid(grid.get(), RectMake(0, 0, 612, 792));
    EXPECT_TRUE(grid->printPageTextLeftOut());
    const auto [cutCharacters, cutCells] = printedCharacters(cut);
    EXPECT_LE(cutCharacters, wholeCharacters / 2);
    EXPECT_GT(cutCells, 0u);
    EXPECT_LT(cutCells, 60u);
    grid->setPrintPageTextMost(GridView::kPrintPageTextMost);
}

// The same for a right-aligned line, drawn back from its right edge (its end shows). A wrapped
// text drew only the lines its cell shows already; it is now laid out only as far as those, and
// its first line is still the whole text's.
TEST_F(GridDrawingTest, RightAlignedAndWrappedLongTextsDrawOnlyWhatCanShow) {
    std::u16string words;
    for (int i = 0; words.size() < 200000; ++i) words += std::u16string(7, char16_t(u'a' + i % 26)) + u' ';
    const Ref<String> shared = String::create(words);
    constexpr uint32_t kRows = 10;
    for (uint32_t row = 0; row < kRows; ++row) {
        sheet->SetCellValue(0, row, shared.get(), nullptr);
        sheet->SetCellHAlign(0, row, 2);
        sheet->SetCellValue(1, row, shared.get(), nullptr);
        sheet->SetCellWrap(1, row, true);
    }
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    const GridDrawn onScreen = draw();
    const GridPrinted printed = printGrid(grid.get(), RectMake(0, 0, 612, 792));
    ASSERT_EQ(printed.pages, 1);
    const std::string whole = shared->toUTF8();
    for (const GridDrawn* drawn : {&onScreen, &printed.drawn[0]}) {
        size_t ends = 0, firstLines = 0, wrappedCharacters = 0;
        for (const GridDrawn::Text& text : drawn->texts()) {
            if (text.text.size() < 7) continue;  // the screen's headers
            EXPECT_LT(text.text.size(), 4096u);
            if (whole.size() >= text.text.size() &&
                whole.compare(whole.size() - text.text.size(), std::string::npos, text.text) == 0) {
                ++ends;
                EXPECT_GE(text.text.size(), drawn == &onScreen ? 64u : 1u);
            } else {
                EXPECT_NE(whole.find(text.text), std::string::npos) << text.text;
                wrappedCharacters += text.text.size();
                firstLines += whole.rfind(text.text, 0) == 0;
            }
        }
        EXPECT_EQ(ends, size_t(kRows));
        // A row of 20 points shows a line or two of each wrapped cell.
        EXPECT_EQ(firstLines, size_t(kRows));
        EXPECT_LT(wrappedCharacters, kRows * 4096);
    }
}

// The formula region's dashed outline laid out only inside what is seen draws there exactly what
// the whole outline draws: corners, joins and the dashes' phase, whichever of its edges cross.
TEST(GridFormulaRegionOutline, ThePartInsideTheViewDrawsWhatTheWholeOutlineDraws) {
    constexpr uint32_t kWidth = 120, kHeight = 80;
    const Rect seen = RectMake(-8, -8, kWidth + 16, kHeight + 16);
    const struct {
        const char* name;
        Rect outline;
    } cases[] = {
        {"a whole column's sum: the bottom and both sides", RectMake(20, -2000000, 60, 2000050)},
        {"passing through: the two sides", RectMake(20, -1000000, 60, 3000000)},
        {"a whole row's: the right end", RectMake(-1000000, 10, 1000100, 40)},
        {"the bottom edge alone", RectMake(-100000, -100000, 200000, 100040)},
        {"the left edge and the bottom-left corner", RectMake(30, -500000, 2000000, 500040)},
        {"the right edge and both right corners", RectMake(-700001.5, 12.5, 700091, 50)},
        {"all of it", RectMake(10, 10, 50, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<graphics::Context> whole = graphics::CreateBitmapContext(kWidth, kHeight);
        Ref<graphics::Context> part = graphics::CreateBitmapContext(kWidth, kHeight);
        for (graphics::Context* context : {whole.get(), part.get()}) {
            context->setStrokeColor(graphics::Color::blackColor());
            context->setLineWidth(2);
        }
        whole->setLineDash(0, {3, 3});
        whole->strokeRect(c.outline);
        GridView::strokeDashedOutlineWithin(part.get(), c.outline, seen, {3, 3});
        Ref<graphics::Image> expected = whole->makeImage(), drawn = part->makeImage();
        uint32_t inked = 0, differing = 0;
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint8_t a[4], b[4];
                expected->pixelAt(x, y, a);
                drawn->pixelAt(x, y, b);
                if (a[3] != 0) ++inked;
                if (std::memcmp(a, b, 4) != 0) ++differing;
            }
        }
        EXPECT_GT(inked, 50u) << "the case shows some of the outline";
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
}  // namespace tsr
