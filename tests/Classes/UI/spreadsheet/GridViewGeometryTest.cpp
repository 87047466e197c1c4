#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

class GridViewGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        book = make<Workbook>();
        sheet = book->CreateEmptyWorksheet(String::literal(u"S"));
        sheet->SetAllRowHeights(20);
        sheet->SetAllColWidths(80);
        controller = make<GridController>();
        controller->setWorkbook(book.get());
        grid = make<GridView>(RectMake(0, 0, 1024, 768));
        grid->setController(controller.get());
    }
    Ref<Workbook> book;
    Ref<Worksheet> sheet;
    Ref<GridController> controller;
    Ref<GridView> grid;
};

TEST_F(GridViewGeometryTest, DisplayedCountsAndHeaders) {
    Ref<GridView> bare = make<GridView>(RectMake(0, 0, 100, 100));
    EXPECT_EQ(bare->GetRowCount(), 999);
    EXPECT_EQ(bare->GetColumnCount(), 200);
    EXPECT_EQ(grid->GetRowCount(), 999);
    EXPECT_EQ(grid->GetColumnCount(), 200);
    sheet->SetCellNumericValue(4, 999, 1, 0, 0);
    EXPECT_EQ(grid->GetRowCount(), 1200);
    EXPECT_EQ(grid->GetColumnCount(), 205);
    // The counts are not bounded by a file format's limits.
    sheet->SetCellNumericValue(Worksheet::GetMaxCols() - 1, Worksheet::GetMaxRows() - 1, 1, 0, 0);
    EXPECT_EQ(grid->GetRowCount(), int32_t(Worksheet::GetMaxRows()) + 200);
    EXPECT_EQ(grid->GetColumnCount(), int32_t(Worksheet::GetMaxCols()) + 200);

    EXPECT_EQ(grid->getHeaderRowHeight(), 20.0f);
    EXPECT_EQ(grid->getHeaderColumnWidth(), 30.0f);
    EXPECT_EQ(grid->UnitFromLogicalUnit(1.0), 72.0f);
    grid->setScaleFactor(2);
    EXPECT_EQ(grid->getHeaderRowHeight(), 40.0f);
    EXPECT_EQ(grid->getHeaderColumnWidth(), 60.0f);
    EXPECT_EQ(grid->LogicalUnitFromUnit(36), 0.25);
    // A zoom that is not finite and above 0 is not taken.
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) grid->setScaleFactor(bad);
    EXPECT_EQ(grid->getScaleFactor(), 2.0f);
}

TEST_F(GridViewGeometryTest, SheetSpaceLookupsAndTheBoundaryRule) {
    const int32_t rows = grid->GetRowCount();
    const struct {
        float y;
        int32_t row;
    } cases[] = {{0, 0},
                 {19.99f, 0},
                 {20, 1},
                 {39.9f, 1},
                 {40, 2},
                 {-5, 0},
                 {20.0f * 999 - 0.01f, 998},
                 {20.0f * 999, rows},
                 {1e9f, rows},
                 {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(grid->rowFromYNormalised(c.y), c.row) << c.y;
    EXPECT_EQ(grid->getTotalRowsHeight(), 20.0f * 999);
    EXPECT_EQ(grid->getTotalColumnsWidth(), 80.0f * 200);
    EXPECT_EQ(grid->YFromRowNormalised(-3), 0.0f);

    grid->setScaleFactor(2);
    EXPECT_EQ(grid->YFromRowNormalised(3), 120.0f);
    EXPECT_EQ(grid->YFromRowNormalised(rows + 10), grid->getTotalRowsHeight());
    EXPECT_EQ(grid->XFromColNormalised(2), 320.0f);

    // A hidden row is never answered: a y on its boundary gives the next row.
    grid->setScaleFactor(1);
    sheet->SetRowHeights(3, 1, 0);
    EXPECT_EQ(grid->YFromRowNormalised(3), 60.0f);
    EXPECT_EQ(grid->YFromRowNormalised(4), 60.0f);
    EXPECT_EQ(grid->rowFromYNormalised(60), 4);
    EXPECT_EQ(grid->rowFromYNormalised(59.9f), 2);
}

// Every edge and midpoint maps back to its own row and column, at several zooms, with and
// without frozen panes, for varied sizes.
TEST_F(GridViewGeometryTest, PositionsAndLookupsInvertEachOther) {
    for (uint32_t r = 0; r < 60; ++r) sheet->SetRowHeights(r, 1, 12.5 + (r * 7) % 23);
    for (uint32_t c = 0; c < 40; ++c) sheet->SetColWidths(c, 1, 33.3 + (c * 13) % 71);
    sheet->SetRowHeights(17, 1, 0);
    struct Frozen {
        uint32_t rows, cols, rowStart, colStart;
        Point offset;
    };
    const Frozen panes[] = {
        {0, 0, 0, 0, {0, 0}}, {0, 0, 0, 0, {130, 410}}, {3, 2, 0, 0, {250, 333}}, {5, 4, 2, 1, {61, 97}}};
    for (float zoom : {0.5f, 1.0f, 3.0f})
        for (const Frozen& f : panes) {
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " frozen " << f.rows << "," << f.cols);
            sheet->SetFrozenState(f.rows, f.cols, f.rowStart, f.colStart);
            grid->setScaleFactor(zoom);
            grid->SetContentOffset(f.offset);
            for (int32_t r = 0; r < 60; ++r) {
                const float top = grid->YFromRowNormalised(r), bottom = grid->YFromRowNormalised(r + 1);
                if (bottom == top) continue;
                EXPECT_EQ(grid->rowFromYNormalised(top), r);
                EXPECT_EQ(grid->rowFromYNormalised((top + bottom) / 2), r);
                // In content coordinates: a row of the frozen pane where the pane shows it, a
                // scrolled row where it lies below the pane (rows behind the pane are hidden).
                const bool inPane = r >= int32_t(f.rowStart) && r < int32_t(f.rows);
                const float paneBottom = grid->YFromRow(int32_t(f.rows)) + f.offset.y;
                const float y = inPane ? grid->YFromRowAdjustForFrozen(r, true) : grid->YFromRow(r);
                if (r >= int32_t(f.rowStart) && (inPane || f.rows == 0 || y >= paneBottom)) {
                    EXPECT_EQ(grid->rowFromY(y), r) << "row " << r;
                    EXPECT_EQ(grid->rowFromY(y + (bottom - top) / 2), r) << "row " << r;
                }
            }
            for (int32_t c = 0; c < 40; ++c) {
                const float left = grid->XFromColNormalised(c), right = grid->XFromColNormalised(c + 1);
                EXPECT_EQ(grid->colFromXNormalised(left), c);
                EXPECT_EQ(grid->colFromXNormalised((left + right) / 2), c);
                const bool inPane = c >= int32_t(f.colStart) && c < int32_t(f.cols);
                const float paneRight = grid->XFromCol(int32_t(f.cols)) + f.offset.x;
                const float x = inPane ? grid->XFromColAdjustForFrozen(c, true) : grid->XFromCol(c);
                if (c >= int32_t(f.colStart) && (inPane || f.cols == 0 || x >= paneRight)) {
                    EXPECT_EQ(grid->colFromX(x), c) << "col " << c;
                    EXPECT_EQ(grid->colFromX(x + (right - left) / 2), c) << "col " << c;
                }
            }
        }
}

TEST_F(GridViewGeometryTest, ContentCoordinatesScrolledAndFrozen) {
    grid->SetContentOffset({0, 50});
    EXPECT_EQ(grid->YFromRow(0), 20.0f);
    EXPECT_EQ(grid->rowFromY(20), 0);
    EXPECT_EQ(grid->rowFromY(70), 2);

    sheet->SetFrozenState(2, 0, 0, 0);
    grid->SetContentOffset({0, 100});
    EXPECT_EQ(grid->YFromRowAdjustForFrozen(1, true), 140.0f);
    EXPECT_EQ(grid->YFromRow(1), 40.0f);  // the short form does not read through the pane
    EXPECT_EQ(grid->rowFromY(130), 0);
    EXPECT_EQ(grid->rowFromY(150), 1);
    EXPECT_EQ(grid->rowFromY(160), 7);
    EXPECT_EQ(grid->rowFromYAdjustForFrozen(130, false), 5);

    // Rows above the pane's first row lie above the header.
    sheet->SetFrozenState(4, 0, 2, 0);
    EXPECT_EQ(grid->YFromRow(2), 20.0f);
    EXPECT_EQ(grid->YFromRow(0), -20.0f);
}

TEST_F(GridViewGeometryTest, HeaderHits) {
    grid->SetContentOffset({100, 200});
    EXPECT_TRUE(grid->headerColumnClicked({100, 5000}));
    EXPECT_TRUE(grid->headerColumnClicked({129.9f, 0}));
    EXPECT_FALSE(grid->headerColumnClicked({130, 250}));
    EXPECT_FALSE(grid->headerColumnClicked({99.9f, 250}));
    EXPECT_TRUE(grid->headerRowClicked({5000, 200}));
    EXPECT_FALSE(grid->headerRowClicked({110, 220}));
    // The corner holds both.
    EXPECT_TRUE(grid->headerColumnClicked({110, 210}));
    EXPECT_TRUE(grid->headerRowClicked({110, 210}));
}

TEST_F(GridViewGeometryTest, RegionsAndRectangles) {
    grid->SetContentOffset({15, 35});
    // Whole rows 3 and 4: pinned to the header column's edge, no width.
    Rect rows = grid->rectFromRegion(GridRegionMake(3, 0, 2, 0, true, false));
    EXPECT_EQ(rows, RectMake(30, grid->YFromRow(3) - 35, 0, 40));
    Rect cols = grid->rectFromRegion(GridRegionMake(0, 2, 0, 1, false, true));
    EXPECT_EQ(cols, RectMake(grid->XFromCol(2) - 15, 20, 80, 0));
    const GridRegion block = GridRegionMake(1, 1, 2, 3, false, false);
    const Rect r = grid->rectFromRegion(block);
    EXPECT_EQ(r, RectMake(30 + 80 - 15, 20 + 20 - 35, 240, 40));
    EXPECT_TRUE(grid->pointWithinRegion(r.origin, block));
    EXPECT_FALSE(grid->pointWithinRegion({r.origin.x + r.size.width, r.origin.y}, block));
    EXPECT_FALSE(grid->pointWithinRegion(rows.origin, GridRegionMake(3, 0, 2, 0, true, false)));

    // A point gives its one cell; a far edge on a boundary takes in the next cell; drawn backwards
    // gives the same region.
    const GridRegion one = grid->regionFromRect(RectMake(100, 100, 0, 0));
    EXPECT_TRUE(
        GridRegionEqualToRegion(one, GridRegionMake(grid->rowFromY(100), grid->colFromX(100), 1, 1, false, false)));
    const Rect forwards = RectMake(50, 60, 200, 100);
    const Rect backwards = RectMake(250, 160, -200, -100);
    EXPECT_TRUE(GridRegionEqualToRegion(grid->regionFromRect(forwards), grid->regionFromRect(backwards)));
    // Round trip: the rectangle of a block, moved back into content coordinates and shrunk by a
    // hair, gives the block again.
    const Rect content = RectMake(r.origin.x + 15 + 0.5, r.origin.y + 35 + 0.5, r.size.width - 1, r.size.height - 1);
    EXPECT_TRUE(GridRegionEqualToRegion(grid->regionFromRect(content), block));
    const Rect exact = RectMake(r.origin.x + 15, r.origin.y + 35, r.size.width, r.size.height);
    EXPECT_TRUE(GridRegionEqualToRegion(grid->regionFromRect(exact), GridRegionMake(1, 1, 3, 4, false, false)));
}

TEST_F(GridViewGeometryTest, SelectionTests) {
    grid->setSelectedRegion(GridRegionMake(0, 3, 0, 2, false, true));
    for (int32_t r : {0, 1, 500}) EXPECT_FALSE(grid->rowInCurrentSelection(r));
    EXPECT_TRUE(grid->colInCurrentSelection(4));
    EXPECT_TRUE(grid->colSelected(3));
    EXPECT_FALSE(grid->colSelected(5));
    EXPECT_FALSE(grid->rowSelected(0));
    grid->setSelectedRegion(GridRegionMake(5, 0, 2, 0, true, false));
    EXPECT_TRUE(grid->rowSelected(6));
    EXPECT_FALSE(grid->rowSelected(7));
    grid->setSelectedRegion(GridRegionMake(5, 5, 2, 2, false, false));
    EXPECT_TRUE(grid->rowInCurrentSelection(5));
    EXPECT_FALSE(grid->rowSelected(5));

    EXPECT_FALSE(grid->selectedRegionIsInFrozenArea());
    sheet->SetFrozenState(6, 0, 0, 0);
    EXPECT_TRUE(grid->selectedRegionIsInFrozenArea());
    grid->setSelectedFormulaRegion(GridRegionMake(8, 8, 1, 1, false, false));
    EXPECT_FALSE(grid->selectedFormulaRegionIsInFrozenArea());
    sheet->SetFrozenState(0, 9, 0, 0);
    EXPECT_TRUE(grid->selectedFormulaRegionIsInFrozenArea());
}

// The running totals outlive calls and redraws. After each edit of a script, every answer of the
// kept view equals that of a view made afresh, which sums every size from the first row again.
TEST_F(GridViewGeometryTest, KeptTotalsFollowEverySizeChange) {
    sheet->SetCellNumericValue(0, 99999, 1, 0, 0);
    for (uint32_t r = 0; r < 100000; r += 7) sheet->SetRowHeights(r, 1, 31);
    Ref<Worksheet> other = book->CreateEmptyWorksheet(String::literal(u"T"));
    other->SetAllRowHeights(10);
    grid->setScaleFactor(0.25f);
    const int32_t rows[] = {0, 1, 7, 49999, 50000, 50001, 50002, 89999, 90000, 90013, 100100};
    const int32_t cols[] = {0, 3, 4, 5, 150};
    auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        Ref<GridView> fresh = make<GridView>(RectMake(0, 0, 1024, 768));
        fresh->setController(controller.get());
        fresh->setScaleFactor(grid->getScaleFactor());
        for (int32_t r : rows) {
            const float y = fresh->YFromRowNormalised(r);
            EXPECT_EQ(grid->YFromRowNormalised(r), y) << "row " << r;
            EXPECT_EQ(grid->rowFromYNormalised(y), fresh->rowFromYNormalised(y)) << "row " << r;
            EXPECT_EQ(grid->rowFromYNormalised(y - 0.5f), fresh->rowFromYNormalised(y - 0.5f)) << "row " << r;
        }
        for (int32_t c : cols) {
            const float x = fresh->XFromColNormalised(c);
            EXPECT_EQ(grid->XFromColNormalised(c), x) << "col " << c;
            EXPECT_EQ(grid->colFromXNormalised(x + 1), fresh->colFromXNormalised(x + 1)) << "col " << c;
        }
        EXPECT_EQ(grid->getTotalRowsHeight(), fresh->getTotalRowsHeight());
    };
    const float deep = grid->YFromRowNormalised(90000);
    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    const std::vector<Step> steps = {
        {"a height at row 50,000", [&] { sheet->SetRowHeights(50000, 1, 60); }},
        {"a width at column 4", [&] { sheet->SetColWidths(4, 1, 200); }},
        {"a value typed", [&] { tsr::testing::TypeIntoCell(sheet, 2, 60000, u"7"); }},
        {"a bold row", [&] { sheet->SetRowsBold(40000, 1, true); }},
        {"rows inserted above", [&] { sheet->InsertRows(10, 3); }},
        {"rows deleted above", [&] { sheet->DeleteRows(20000, 5); }},
        {"the default height", [&] { sheet->SetDefaultRowHeight(24); }},
        {"every height", [&] { sheet->SetAllRowHeights(18); }},
        {"a zoom", [&] { grid->setScaleFactor(0.5f); }},
        {"another sheet", [&] { controller->SetWorksheetIndex(1); }},
        {"back again", [&] { controller->SetWorksheetIndex(0); }},
    };
    same("before any edit");
    for (const Step& step : steps) {
        step.edit();
        same(step.name);
        // The height of 60 in place of 20 moved every edge below row 50,000 by 10 points at 0.25.
        if (&step == &steps.front()) EXPECT_NEAR(grid->YFromRowNormalised(90000), deep + 10, 0.05);
    }
}

}  // namespace
}  // namespace tsr
