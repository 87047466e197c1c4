// Row heights and column widths: a held header separator dragged on the headless host, the size
// rule at zooms, and the columns and rows the grid fits to values.
#include <gtest/gtest.h>

#include "Classes/UI/spreadsheet/GridController.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIImage.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

namespace tsr::testing {
namespace {

TEST(GridSizing, SeparatorSearch) {
    SheetEditorHarness h;
    const struct {
        const char* what;
        Point content;
        bool found;
        bool isRow;
        int32_t index;
    } cases[] = {
        // Two points above the edge between rows 1 and 2 (y 60).
        {"above a row edge", {15, 58}, true, true, 2},
        {"below a row edge", {15, 63}, true, true, 2},
        {"near a column edge", {30 + 3 * 80 - 4, 10}, true, false, 3},
        // The top edge of row 0 is never a separator.
        {"the top of row 0", {15, 21}, false, false, -1},
        {"over a cell", {200, 200}, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool isRow = false;
        int32_t index = -1;
        EXPECT_EQ(h.grid->overColumnSeparatorOrRowSeparatorOverRowSeparatorIndex(c.content, &isRow, &index), c.found);
        if (c.found) {
            EXPECT_EQ(isRow, c.isRow);
            EXPECT_EQ(index, c.index);
        }
    }
    // With whole rows selected the header column offers no separators.
    h.grid->selectRowExtent(3, 1);
    EXPECT_FALSE(h.grid->overColumnSeparatorOrRowSeparatorOverRowSeparatorIndex({15, 58}, nullptr, nullptr));
}

// The arrows of a held separator are drawn in the pixels of the screen the window shows on:
// a two-pixel window gets an arrow of twice the pixels at the same size in points, dark at its
// middle where the window shows it.
TEST(GridSizing, SeparatorArrowsTakeTheWindowsPixels) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        SheetEditorHarness h(HeadlessHost::kTabletSize, 20, 80, nullptr, scale);
        h.host.touchDown(1, {15, 58});
        h.host.advance(0.7);
        h.host.advance(0.5);  // the arrows' run out ends
        ASSERT_TRUE(h.grid->pDownImageView());
        UIImage* arrow = h.grid->pDownImageView()->image();
        ASSERT_TRUE(arrow && arrow->CGImage());
        EXPECT_EQ(arrow->scale(), scale);
        EXPECT_EQ(arrow->CGImage()->width(), uint32_t(16 * scale));
        EXPECT_EQ(h.grid->pDownImageView()->frame().size, (Size{16, 16}));
        const Rect shown = h.grid->pDownImageView()->convertRectToView(h.grid->pDownImageView()->bounds(), nullptr);
        uint8_t rgba[4];
        h.host.image()->pixelAt(uint32_t((shown.origin.x + 8) * scale), uint32_t((shown.origin.y + 5) * scale), rgba);
        EXPECT_LT(rgba[0], 100);
        h.host.touchUp(1, {15, 58});
    }
}

TEST(GridSizing, HeldSeparatorDragsTheRow) {
    SheetEditorHarness h;
    h.host.touchDown(1, {15, 58});
    h.host.advance(0.7);
    ASSERT_EQ(h.grid->heightChangeRow, 2);
    EXPECT_FALSE(h.editor->worksheetScrollView()->isScrollEnabled());
    ASSERT_TRUE(h.grid->pUpImageView() && h.grid->pDownImageView());
    // The arrows ran out from 5 to 80 points of the separator in 0.25 seconds.
    EXPECT_EQ(h.grid->pUpImageView()->center().y, 60 - 80);
    EXPECT_EQ(h.grid->pDownImageView()->center().y, 60 + 80);
    h.host.touchMove(1, {15, 90});
    EXPECT_EQ(h.sheet->GetRowHeight(1), 50);
    // The arrows follow the moved separator at once.
    EXPECT_EQ(h.grid->pDownImageView()->center().y, 90 + 80);
    h.host.touchMove(1, {15, 45});
    EXPECT_EQ(h.sheet->GetRowHeight(1), 10);
    h.host.touchUp(1, {15, 45});
    EXPECT_EQ(h.grid->heightChangeRow, -1);
    EXPECT_FALSE(h.grid->pUpImageView());
    EXPECT_TRUE(h.editor->worksheetScrollView()->isScrollEnabled());
    EXPECT_EQ(h.grid->subviews().size(), 2u);  // the floating-item layer and the cursor-key trap only
}

TEST(GridSizing, DragSizeRule) {
    const struct {
        float zoom;
        float below;  // the finger's distance below the resized row's top edge
        double want;
    } cases[] = {
        {1, 30, 30}, {1, 33.7f, 33}, {2, 100, 50}, {1, 9, 10}, {1, -40, 10}, {0.5f, 2000, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.below);
        SheetEditorHarness h;
        h.grid->setScaleFactor(c.zoom);
        h.grid->heightChangeRow = 2;
        h.grid->touchDownPoint = {10, h.grid->YFromRow(1) + c.below};
        h.grid->sizingStep();
        EXPECT_EQ(h.sheet->GetRowHeight(1), c.want);
        h.grid->heightChangeRow = -1;
        h.grid->widthChangeCol = 4;
        h.grid->touchDownPoint = {h.grid->XFromCol(3) + c.below, 10};
        h.grid->sizingStep();
        EXPECT_EQ(h.sheet->GetColWidth(3), c.want);
        h.grid->endSizing();
    }
}

TEST(GridSizing, ColumnsGrowToNumbersNotToText) {
    SheetEditorHarness h(HeadlessHost::kTabletSize, 20, 30);
    h.sheet->SetCellNumericValue(2, 1, 123456789, CellBase::CellTypeNumber, 0);
    Ref<WorksheetError> error = make<WorksheetError>();
    h.sheet->SetCellValue(3, 1, String::literal(u"a long text here").get(), error.get());
    h.sheet->SetCellNumericValue(4, 1, 7, CellBase::CellTypeNumber, 0);
    h.grid->ensureColumnWidthAfterCellChange(GridRegionMake(0, 2, 4, 3, false, false));
    Ref<text::TextFont> font = h.grid->FontWithNameSizeBoldItalic(
        GridController::GetDefaultFontName().get(), float(h.sheet->GetCellFontSize(2, 1) * 1.4), false, false);
    const float wanted = float(text::SizeWithFont(u"123456789", font.get()).width) + 5;
    EXPECT_FLOAT_EQ(float(h.sheet->GetColWidth(2)), wanted);
    EXPECT_EQ(h.sheet->GetColWidth(3), 30);  // text runs over its neighbours
    EXPECT_EQ(h.sheet->GetColWidth(4), 30);  // "7" fits
    // Columns only grow.
    h.sheet->SetColWidths(2, 1, 400);
    h.grid->ensureColumnWidthAfterCellChange(GridRegionMake(1, 2, 1, 1, false, false));
    EXPECT_EQ(h.sheet->GetColWidth(2), 400);
}

TEST(GridSizing, RowsGrowToTheirText) {
    SheetEditorHarness h;
    Ref<WorksheetError> error = make<WorksheetError>();
    h.sheet->SetCellValue(1, 4, String::literal(u"Big").get(), error.get());
    h.sheet->SetCellFontSize(1, 4, 24);
    h.grid->ensureColumnHeightAfterCellChange(GridRegionMake(4, 1, 1, 1, false, false));
    Ref<text::TextFont> font =
        h.grid->FontWithNameSizeBoldItalic(GridController::GetDefaultFontName().get(), float(24 * 1.4), false, false);
    const double wanted = text::SizeWithFont(u"Big", font.get()).height;
    EXPECT_GT(wanted, 20);
    EXPECT_FLOAT_EQ(float(h.sheet->GetRowHeight(4)), float(wanted));
    EXPECT_EQ(h.sheet->GetRowHeight(3), 20);
    // Whole columns: every displayed row gets the height of "X" at the column's first cell size.
    h.grid->ensureColumnHeightAfterCellChange(GridRegionMake(0, 1, 0, 1, false, true));
    EXPECT_EQ(h.sheet->GetRowHeight(3), h.sheet->GetRowHeight(900));
}

}  // namespace
}  // namespace tsr::testing
