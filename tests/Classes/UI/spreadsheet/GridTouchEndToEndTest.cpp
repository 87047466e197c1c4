// A person's session with the worksheet editor on the headless host, tablet and phone, over the
// fixture workbooks: taps, headers, a double tap, a handle dragged, a formula built over a merged
// block, a column and a row sized by their separators, a long number typed into a narrow column,
// an auto-scrolling drag, hardware keys and a pinch. The selection is checked against the
// script after each step; the grid's pictures at two steps against those kept (touch-screens/,
// SSIM 0.99; TSR_WRITE_GRID_SCREENS writes them instead); the saved workbook is read by
// openpyxl.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/ui/UIScrollView.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

std::string touchBookChecker(const std::string& arguments) {
    const std::string script = FixturePath("sheet-editor/check_grid_book.py");
    ToolRun run = RunPythonChecker("'" + script + "' " + arguments);
    if (run.status == kToolMissing) return {};
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

void expectTouchScreen(HeadlessHost& host, const std::string& name) {
    SCOPED_TRACE(name);
    const std::string kept = FixturePath("sheet-editor/touch-screens/" + name + ".png");
    host.composeAll();
    if (std::getenv("TSR_WRITE_GRID_SCREENS")) {
        ASSERT_TRUE(host.writePNG(kept));
        return;
    }
    const graphics::Image* drawn = host.image();
    ASSERT_TRUE(drawn);
    const std::vector<double> ours = GreyOfImage(*drawn), theirs = GreyOfPNGFile(kept);
    ASSERT_EQ(ours.size(), theirs.size()) << "no picture kept at " << kept;
    EXPECT_GE(StructuralSimilarity(ours, theirs, drawn->width(), drawn->height()), 0.99);
}

struct TouchRun {
    const char* book;
    const char* device;
    Size window;
};

class GridTouchEndToEnd : public ::testing::TestWithParam<TouchRun> {};

TEST_P(GridTouchEndToEnd, ScriptedSession) {
    const TouchRun& run = GetParam();
    const std::string name = std::string(run.book) + "-" + run.device;
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXFile(
        String::fromUTF8(FixturePath(std::string("sheet-editor/books/") + run.book + ".xlsx")).get(), error.get(),
        nullptr);
    ASSERT_TRUE(book);
    SheetEditorHarness h(run.window, 20, 80, book.get());
    GridView* grid = h.grid;
    // Each touch is aimed at a cell brought into view first, clear of the frozen panes, as a
    // person scrolls to it.
    const auto at = [&](int32_t row, int32_t col, double dx = 5, double dy = 5) {
        const int32_t frozenRows = int32_t(h.sheet->GetFrozenRows()), frozenCols = int32_t(h.sheet->GetFrozenCols());
        Point o = grid->GetContentOffset();
        const double paneX = grid->XFromCol(frozenCols), paneY = grid->YFromRow(frozenRows);
        if (col >= frozenCols) {
            const double x = grid->XFromCol(col) - o.x;
            if (x < paneX || x + dx + 20 > run.window.width) o.x = std::max(0.0, grid->XFromCol(col) - paneX);
        }
        if (row >= frozenRows) {
            const double y = grid->YFromRow(row) - o.y;
            if (y < paneY || y + dy + 20 > run.window.height) o.y = std::max(0.0, grid->YFromRow(row) - paneY);
        }
        grid->SetContentOffset(o);
        h.host.runUntilIdle();
        return h.cell(row, col, dx, dy);
    };
    const auto expectSelection = [&](const char* step, GridRegion want) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(RegionIs(h.selection(), want));
    };

    // Taps on a cell and on the headers; a double tap edits the cell.
    h.tap(at(4, 2));
    expectSelection("tap C5", GridRegionMake(4, 2, 1, 1, false, false));
    EXPECT_EQ(h.editor->formulaBarView()->coord()->toUTF8(), "C5");
    grid->SetContentOffset({0, 0});
    h.tap({10, grid->YFromRow(5) + 5});
    expectSelection("row 6's header", GridRegionMake(5, 0, 1, 0, true, false));
    h.tap({grid->XFromCol(1) + 5, 10});
    expectSelection("column B's header", GridRegionMake(0, 1, 0, 1, false, true));
    const Point b4 = at(3, 1);
    h.tap(b4);
    h.host.advance(0.1);
    h.host.tap(b4);
    EXPECT_TRUE(h.editor->formulaBarView()->focused());
    h.editor->hideKeyboard();

    // The lower handle of B3, held to activate it, dragged three rows down and two right.
    h.tap(at(2, 1));
    h.host.advance(1);
    h.host.touchDown(1, at(2, 1));
    h.host.advance(0.7);
    h.host.touchUp(1, h.cell(2, 1));
    ASSERT_TRUE(grid->bSelectionActive());
    const Point corner = at(2, 1, grid->XFromCol(2) - grid->XFromCol(1) - 4, grid->YFromRow(3) - grid->YFromRow(2) - 4);
    h.host.advance(1);
    h.host.touchDown(1, corner);
    const Point to = h.cell(5, 3, 3, 3);
    h.host.touchMove(1, {(corner.x + to.x) / 2, (corner.y + to.y) / 2});
    h.host.touchMove(1, to);
    h.host.touchUp(1, to);
    expectSelection("the handle dragged", GridRegionMake(2, 1, 4, 3, false, false));
    EXPECT_EQ(h.editor->formulaBarView()->coord()->toUTF8(), "B3");
    EXPECT_TRUE(grid->menuShown());

    // A formula in G2 over a range that crosses the merged block D8:E9.
    h.controller->SetCellsMergedAtRegionValue(GridRegionMake(7, 3, 2, 2, false, false), true);
    // On the phone the edit menu the drag left stands over G2: it is put away first.
    grid->hideMenu();
    h.tap(at(1, 6));
    FormulaBar* bar = h.editor->formulaBarView();
    bar->setFocus();
    bar->setFormula(String::literal(u"=SUM("));
    h.tap(at(6, 2));
    h.host.advance(0.1);
    h.host.touchDown(1, h.cell(6, 2));
    h.host.touchMove(1, h.cell(7, 3, 10, 5));
    h.host.touchMove(1, h.cell(7, 3, 12, 8));
    h.host.touchUp(1, h.cell(7, 3, 12, 8));
    // The one open bracket is closed after the range.
    EXPECT_EQ(bar->formula()->toUTF8(), "=SUM(C7:E9)");
    expectSelection("the selection stays while the formula is built", GridRegionMake(1, 6, 1, 1, false, false));
    expectTouchScreen(h.host, name + "-formula");
    h.editor->cellFormulaChanged(false);
    bar->hideKeyboard();
    grid->setSelectedFormulaRegionVisible(false);

    // The separators of columns C and D, and of rows 5 and 6, held and dragged 40 points.
    grid->SetContentOffset({0, 0});
    h.host.runUntilIdle();
    h.tap(at(0, 0));
    const double widthC = h.sheet->GetColWidth(2), height5 = h.sheet->GetRowHeight(4);
    // The edge brought to 60 points from the window's right edge when it lies further.
    grid->SetContentOffset({std::max(0.0, double(grid->XFromCol(3)) - 2 - (run.window.width - 60)), 0});
    h.host.runUntilIdle();
    const Point colEdge{grid->XFromCol(3) - 2 - grid->GetContentOffset().x, 10};
    h.host.advance(1);
    h.host.touchDown(1, colEdge);
    h.host.advance(0.7);
    ASSERT_EQ(grid->widthChangeCol, 3);
    h.host.touchMove(1, {colEdge.x + 20, 10});
    h.host.touchMove(1, {colEdge.x + 40, 10});
    h.host.touchUp(1, {colEdge.x + 40, 10});
    EXPECT_EQ(h.sheet->GetColWidth(2), std::trunc(widthC + 38));
    grid->SetContentOffset({0, 0});
    h.host.runUntilIdle();
    const Point rowEdge{10, grid->YFromRow(5) - 2};
    h.host.advance(1);
    h.host.touchDown(1, rowEdge);
    h.host.advance(0.7);
    ASSERT_EQ(grid->heightChangeRow, 5);
    h.host.touchMove(1, {10, rowEdge.y + 40});
    h.host.touchUp(1, {10, rowEdge.y + 40});
    EXPECT_EQ(h.sheet->GetRowHeight(4), std::trunc(height5 + 38));
    expectSelection("sizing leaves the selection", GridRegionMake(0, 0, 1, 1, false, false));

    // A long number typed into column D, narrow: the column grows. (Row 12 of the openpyxl book
    // is hidden, so the cell is D14.)
    h.controller->SetColWidthsAtRegion(GridRegionMake(0, 3, 1, 1, false, false), 30);
    const Point d14 = at(13, 3);
    h.tap(d14);
    h.host.advance(0.1);
    h.host.tap(d14);
    ASSERT_TRUE(bar->focused());
    bar->setFormula(String::literal(u"1234567890123"));
    h.editor->cellFormulaChanged(true);
    bar->hideKeyboard();
    EXPECT_GT(h.sheet->GetColWidth(3), 80);
    expectSelection("the commit moves down", GridRegionMake(14, 3, 1, 1, false, false));

    // A selection dragged to the bottom edge and held there for 2 seconds.
    grid->SetContentOffset({0, 0});
    h.host.runUntilIdle();
    h.tap(h.cell(3, 0));
    h.host.advance(1);
    h.host.touchDown(1, h.cell(3, 0));
    h.host.advance(0.7);
    h.host.touchUp(1, h.cell(3, 0));
    const Point handle =
        h.cell(3, 0, grid->XFromCol(1) - grid->XFromCol(0) - 4, grid->YFromRow(4) - grid->YFromRow(3) - 4);
    h.host.advance(1);
    h.host.touchDown(1, handle);
    const Point rest{handle.x, run.window.height - 30};
    h.host.touchMove(1, rest);
    const double before = grid->GetContentOffset().y;
    h.host.advance(2.0);
    const double moved = grid->GetContentOffset().y - before;
    EXPECT_GE(moved, 190);
    EXPECT_LE(moved, 200);
    EXPECT_EQ(std::fmod(moved, 10.0), 0.0);
    // The drag's end travelled with the content.
    EXPECT_EQ(grid->lastPointTouched.y, rest.y + grid->GetContentOffset().y);
    // Its row is the selection's last, or inside a merged block the selection grew over.
    const int32_t fingerRow = grid->rowFromY(float(grid->lastPointTouched.y));
    EXPECT_GE(h.selection().row + h.selection().rowExtent - 1, fingerRow);
    EXPECT_LE(h.selection().row + h.selection().rowExtent - 2, fingerRow);
    h.host.touchUp(1, rest);
    EXPECT_FALSE(grid->scrollTimerRunning());

    // Hardware keys from C5: arrows, Shift-arrows, Return, and a page down.
    grid->SetContentOffset({0, 0});
    h.host.runUntilIdle();
    h.tap(at(4, 2));
    // The double tap's edit above brought the on-screen keyboard up, so a tap no longer takes
    // the focus for the hardware keys: the grid is given it.
    EXPECT_FALSE(h.editor->hardwareKeyboardInUse());
    grid->becomeFirstResponder();
    ASSERT_TRUE(grid->IsSelfOrCursorTrapperFirstResponder());
    const struct {
        const char* key;
        GridRegion want;
    } keys[] = {
        {"Down", GridRegionMake(5, 2, 1, 1, false, false)},
        {"Down", GridRegionMake(6, 2, 1, 1, false, false)},
        {"Down", GridRegionMake(7, 2, 1, 1, false, false)},
        // Into the merged block D8:E9, then past it.
        {"Right", GridRegionMake(7, 3, 2, 2, false, false)},
        {"Right", GridRegionMake(7, 5, 1, 1, false, false)},
        {"Shift+Down", GridRegionMake(7, 5, 2, 1, false, false)},
        {"Shift+Down", GridRegionMake(7, 5, 3, 1, false, false)},
        {"Shift+Right", GridRegionMake(7, 5, 3, 2, false, false)},
        {"Shift+Up", GridRegionMake(7, 5, 2, 2, false, false)},
        // Left lands on E8, inside the block, which the grid grows to the whole block.
        {"Left", GridRegionMake(7, 3, 2, 2, false, false)},
        {"Up", GridRegionMake(6, 3, 1, 1, false, false)},
    };
    for (const auto& k : keys) {
        h.host.key(k.key);
        expectSelection(k.key, k.want);
    }
    expectTouchScreen(h.host, name + "-keys");
    h.host.key("Enter");
    EXPECT_TRUE(bar->focused());
    h.editor->hideKeyboard();
    h.editor->pageDown();
    int32_t pageRows = 0;
    for (double t = 0; t < grid->frame().size.height; ++pageRows)
        t = std::trunc(t + h.sheet->GetRowHeight(6 + pageRows));
    expectSelection("page down", GridRegionMake(6 + pageRows, 3, 1, 1, false, false));

    // A pinch from zoom 1 to 2: the factor takes it, and the geometry still inverts.
    grid->SetContentOffset({0, 0});
    h.host.runUntilIdle();
    const Point mid{run.window.width / 2, run.window.height / 2};
    h.host.touchDown(1, {mid.x - 40, mid.y - 40});
    h.host.touchDown(2, {mid.x + 40, mid.y + 40});
    for (int step = 1; step <= 4; ++step) {
        const double d = 40 + 10 * step;
        h.host.touchMove(1, {mid.x - d, mid.y - d});
        h.host.touchMove(2, {mid.x + d, mid.y + d});
    }
    h.host.touchUp(1, {mid.x - 80, mid.y - 80});
    h.host.touchUp(2, {mid.x + 80, mid.y + 80});
    h.host.advance(1);
    EXPECT_NEAR(grid->getScaleFactor(), 2.0f, 0.02f);
    EXPECT_EQ(h.editor->worksheetScrollView()->zoomScale(), 1);
    EXPECT_EQ(grid->transform(), Transform{});
    for (int32_t row : {0, 4, 60}) EXPECT_EQ(grid->rowFromYAdjustForFrozen(grid->YFromRow(row) + 1, false), row);
    for (int32_t col : {0, 2, 30}) EXPECT_EQ(grid->colFromXAdjustForFrozen(grid->XFromCol(col) + 1, false), col);
    expectSelection("the pinch selects nothing", GridRegionMake(6 + pageRows, 3, 1, 1, false, false));

    // Saved, and read by openpyxl: the widths and heights set, the values entered.
    TemporaryFolder folder;
    ASSERT_TRUE(
        XLSXReaderWriter::WorkbookToXLSXFile(book.get(), folder.engine("touched.xlsx").get(), error.get(), nullptr));
    const std::string saved = folder.native("touched.xlsx");
    std::istringstream sizes(touchBookChecker("sizes '" + saved + "' 6 6 80"));
    std::string line;
    std::vector<double> widths, heights;
    while (std::getline(sizes, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        std::vector<double>* into = kind == "col" ? &widths : kind == "row" ? &heights : nullptr;
        // The first sheet's lines only: the one edited.
        if (!into || !into->empty()) continue;
        for (double v; fields >> v;) into->push_back(v);
        if (!widths.empty() && !heights.empty()) break;
    }
    if (!widths.empty()) {
        ASSERT_EQ(widths.size(), 6u);
        ASSERT_EQ(heights.size(), 6u);
        // A width is kept in characters to two places, a height in points to two places.
        EXPECT_NEAR(widths[2], h.sheet->GetColWidth(2), 0.1);
        EXPECT_NEAR(widths[3], h.sheet->GetColWidth(3), 0.1);
        EXPECT_NEAR(heights[4], h.sheet->GetRowHeight(4), 0.1);
        std::map<std::string, std::string> values;
        std::istringstream cells(
            touchBookChecker("cells '" + saved + "' '" + h.sheet->GetName()->toUTF8() + "' G2:G2 D14:D14"));
        while (std::getline(cells, line)) {
            std::vector<std::string> f;
            std::istringstream in(line);
            for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
            if (f.size() >= 13) values[f[1]] = f[12];
        }
        EXPECT_EQ(values["G2"], "=SUM(C7:E9)");
        EXPECT_EQ(values["D14"], "1234567890123");
    }
}

INSTANTIATE_TEST_SUITE_P(Books, GridTouchEndToEnd,
                         ::testing::Values(TouchRun{"openpyxl-book", "tablet", HeadlessHost::kTabletSize},
                                           TouchRun{"openpyxl-book", "phone", HeadlessHost::kPhoneSize},
                                           TouchRun{"calc-book", "tablet", HeadlessHost::kTabletSize},
                                           TouchRun{"calc-book", "phone", HeadlessHost::kPhoneSize}),
                         [](const ::testing::TestParamInfo<TouchRun>& info) {
                             std::string n = std::string(info.param.book) + "_" + info.param.device;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace tsr::testing
