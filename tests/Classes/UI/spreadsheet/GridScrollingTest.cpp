// Scrolling a region into view (window, keyboard, zoom, frozen panes), the auto-scroll of a drag
// held near an edge on the run loop's clock, and a finished pinch folded into the grid's zoom.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

namespace tsr::testing {
namespace {

TEST(GridScrolling, ScrollToRangeBringsTheFirstCellIntoView) {
    struct Case {
        const char* what;
        float zoom;
        float keyboard;
        Point from;
        GridRegion region;
        Point want;
    };
    const Case cases[] = {
        // Column 10 starts at x 670: its right edge comes to the window's right edge.
        {"right of the window", 1, 0, {0, 0}, GridRegionMake(0, 10, 1, 1, false, false), {414, 0}},
        {"back to column 0", 1, 0, {414, 0}, GridRegionMake(0, 0, 1, 1, false, false), {0, 0}},
        // At zoom 2 the column comes in with its zoomed width (x 60 + 1280, width 128).
        {"zoomed", 2, 0, {0, 0}, GridRegionMake(0, 10, 1, 1, false, false), {1340 - 320 + 128, 0}},
        // Row 15's top (y 320) lies under a keyboard of 200: its bottom meets the keyboard's top.
        {"under the keyboard", 1, 200, {0, 0}, GridRegionMake(15, 0, 1, 1, false, false), {0, 60}},
        {"in view already", 1, 200, {0, 0}, GridRegionMake(5, 2, 1, 1, false, false), {0, 0}},
        {"whole rows", 1, 0, {0, 0}, GridRegionMake(40, 0, 1, 0, true, false), {0, 0}},
        {"whole columns", 1, 0, {0, 0}, GridRegionMake(0, 40, 0, 1, false, true), {0, 0}},
        // Past the last displayed column the target stops at the last one.
        {"past the sheet", 1, 0, {0, 0}, GridRegionMake(0, 5000, 1, 1, false, false), {30 + 199 * 64 + 64 - 320, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetEditorHarness h({320, 480}, 20, 64);
        h.grid->setScaleFactor(c.zoom);
        h.editor->viewDidEndZooming(h.grid);
        h.grid->setKeyboardHeight(c.keyboard);
        h.grid->SetContentOffset(c.from);
        h.grid->scrollToRange(c.region);
        EXPECT_EQ(h.grid->GetContentOffset().x, c.want.x);
        EXPECT_EQ(h.grid->GetContentOffset().y, c.want.y);
        // The scroll view and the grid's window moved with it.
        EXPECT_EQ(h.editor->worksheetScrollView()->contentOffset().x, c.want.x);
        EXPECT_EQ(h.grid->frame().origin.y, c.want.y);
    }
}

TEST(GridScrolling, FrozenPanesDoNotChangeTheTarget) {
    SheetEditorHarness h({320, 480}, 20, 64);
    h.sheet->SetFrozenState(3, 2, 0, 0);
    h.grid->scrollToRange(GridRegionMake(40, 10, 1, 1, false, false));
    EXPECT_EQ(h.grid->GetContentOffset().x, 414);
    EXPECT_EQ(h.grid->GetContentOffset().y, 20 + 40 * 20 - 480 + 20);
}

// A drag held near an edge: a handle grabbed, then the finger at rest while ticks pass.
TEST(GridScrolling, AutoScrollFollowsARestingFinger) {
    SheetEditorHarness h;
    h.grid->selectRegion(GridRegionMake(2, 2, 2, 2, false, false));
    h.grid->setBSelectionActive(true);
    h.host.touchDown(1, h.cell(4, 4, -5, -5));
    ASSERT_TRUE(h.grid->bSelectionDragging);
    // 50 points above the window's bottom edge, two seconds of ticks of 0.1 seconds.
    const Point rest{200, 768 - 50};
    h.host.touchMove(1, rest);
    h.host.advance(2.0);
    const double moved = h.grid->GetContentOffset().y;
    EXPECT_GE(moved, 190);
    EXPECT_LE(moved, 200);
    EXPECT_EQ(std::fmod(moved, 10.0), 0.0);
    EXPECT_EQ(h.grid->GetContentOffset().x, 0);
    // The drag's end travels with the content: the selection grew by the rows scrolled.
    EXPECT_EQ(h.selection().row + h.selection().rowExtent - 1, h.grid->rowFromY(float(rest.y + moved)));
    EXPECT_GT(h.selection().rowExtent, 40);
    h.host.touchUp(1, rest);
    EXPECT_FALSE(h.grid->scrollTimerRunning());
    h.host.advance(1.0);
    EXPECT_EQ(h.grid->GetContentOffset().y, moved);
}

TEST(GridScrolling, AutoScrollUpStopsAtTheTop) {
    SheetEditorHarness h;
    h.grid->SetContentOffset({0, 4});
    h.host.runUntilIdle();
    h.grid->selectRegion(GridRegionMake(3, 2, 2, 2, false, false));
    h.grid->setBSelectionActive(true);
    h.host.touchDown(1, h.cell(3, 2, 3, 3));
    ASSERT_TRUE(h.grid->bSelectionDragging);
    h.host.touchMove(1, {200, 10});  // over the header row
    h.host.advance(0.1);
    EXPECT_EQ(h.grid->GetContentOffset().y, 0);
    h.host.advance(0.5);
    EXPECT_EQ(h.grid->GetContentOffset().y, 0);
    EXPECT_EQ(h.selection().row, 0);
    h.host.touchUp(1, {200, 10});
    // The lift shows the edit menu after a moment for the focus: let it, so that its wait is not
    // left on the main run loop for the tests after.
    h.host.advance(0.5);
}

TEST(GridScrolling, NoTickRunsOnAGridThatLeftItsWindow) {
    SheetEditorHarness h;
    h.grid->selectRegion(GridRegionMake(2, 2, 2, 2, false, false));
    h.grid->setBSelectionActive(true);
    h.host.touchDown(1, h.cell(4, 4, -5, -5));
    h.host.touchMove(1, {200, 768 - 20});
    ASSERT_TRUE(h.grid->scrollTimerRunning());
    h.editor->worksheetScrollView()->removeFromSuperview();
    EXPECT_FALSE(h.grid->scrollTimerRunning());
    h.host.advance(1.0);
    EXPECT_EQ(h.grid->GetContentOffset().y, 0);
    // A cancelled touch stops it too.
    SheetEditorHarness other;
    other.grid->selectRegion(GridRegionMake(2, 2, 2, 2, false, false));
    other.grid->setBSelectionActive(true);
    other.host.touchDown(1, other.cell(4, 4, -5, -5));
    ASSERT_TRUE(other.grid->scrollTimerRunning());
    other.host.touchCancel(1);
    EXPECT_FALSE(other.grid->scrollTimerRunning());
}

TEST(GridScrolling, PinchEndFoldsTheZoomIntoTheFactorAndTheLimits) {
    SheetEditorHarness h;
    UIScrollView* scroll = h.editor->worksheetScrollView();
    EXPECT_FLOAT_EQ(float(scroll->minimumZoomScale()), 0.4f);
    EXPECT_FLOAT_EQ(float(scroll->maximumZoomScale()), 3.0f);
    h.grid->scrollViewWillBeginZoomingWithView(scroll, h.grid);
    h.editor->scrollViewDidEndZoomingWithViewAtScale(scroll, h.grid, 2.0);
    EXPECT_EQ(h.grid->getScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(float(scroll->minimumZoomScale()), 0.2f);
    EXPECT_FLOAT_EQ(float(scroll->maximumZoomScale()), 1.5f);
    EXPECT_EQ(h.grid->transform(), Transform{});
    // The offset keeps the window's middle: ((b × c − b) / 2 + o) × c.
    EXPECT_EQ(h.grid->GetContentOffset().x, (1024 * 2 - 1024) / 2 * 2);
    EXPECT_EQ(h.grid->GetContentOffset().y, (768 * 2 - 768) / 2 * 2);
    // The content is the sheet at the new zoom, and the geometry still inverts.
    EXPECT_EQ(scroll->contentSize().height, h.grid->contentSize().height + 40);
    for (int32_t row : {0, 7, 300}) EXPECT_EQ(h.grid->rowFromY(h.grid->YFromRow(row) + 1), row);
    for (int32_t col : {0, 3, 150}) EXPECT_EQ(h.grid->colFromX(h.grid->XFromCol(col) + 1), col);
}

}  // namespace
}  // namespace tsr::testing
