// One finger on the grid: taps on cells and headers, merged cells, double and triple taps, the
// hold, the corner handles, auto-fill drags and the formula region, all as touches on the
// headless host's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/EditFormulaViewController.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "platform/ui/UIApplication.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

namespace tsr::testing {
namespace {

TEST(GridTouch, TapsOnCellsHeadersAndMergedAreas) {
    SheetEditorHarness h;
    h.sheet->MergeCells(2, 2, 1, 1);  // C3:D4
    const struct {
        const char* what;
        Point at;
        GridRegion want;
    } cases[] = {
        {"a cell", h.cell(5, 2), GridRegionMake(5, 2, 1, 1, false, false)},
        {"the header column at row 5", {10, 20 + 4 * 20 + 5}, GridRegionMake(4, 0, 1, 0, true, false)},
        {"the header row at column D", {30 + 3 * 80 + 5, 10}, GridRegionMake(0, 3, 0, 1, false, true)},
        {"the corner where the headers meet", {5, 5}, GridRegionMake(0, 0, 1, 0, true, false)},
        {"a cell covered by a merged area", h.cell(3, 3), GridRegionMake(2, 2, 2, 2, false, false)},
        {"the merged area's own first cell", h.cell(2, 2), GridRegionMake(2, 2, 2, 2, false, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.tap(c.at);
        EXPECT_TRUE(RegionIs(h.selection(), c.want));
        // The formula bar follows the selection's first cell.
        EXPECT_EQ(h.editor->formulaBarView()->row(), c.want.row);
    }
    h.tap(h.cell(6, 4));
    EXPECT_EQ(h.editor->formulaBarView()->coord()->toUTF8(), "E7");
}

TEST(GridTouch, SelectingWidensOverMergedCells) {
    SheetEditorHarness h;
    h.sheet->MergeCells(2, 2, 1, 1);  // C3:D4
    h.sheet->MergeCells(6, 6, 1, 1);  // G7:H8
    const struct {
        GridRegion asked, want;
    } cases[] = {
        // A merged area starting inside keeps the block when it lies within it.
        {GridRegionMake(2, 2, 3, 3, false, false), GridRegionMake(2, 2, 3, 3, false, false)},
        // Covered cell D4 pulls the block up and left to C3.
        {GridRegionMake(3, 3, 1, 2, false, false), GridRegionMake(2, 2, 2, 3, false, false)},
        // An anchor inside reaches past the far edges.
        {GridRegionMake(5, 5, 2, 2, false, false), GridRegionMake(5, 5, 3, 3, false, false)},
        // Whole rows and columns pass unwidened.
        {GridRegionMake(3, 0, 1, 0, true, false), GridRegionMake(3, 0, 1, 0, true, false)},
        {GridRegionMake(0, 3, 0, 1, false, true), GridRegionMake(0, 3, 0, 1, false, true)},
    };
    for (const auto& c : cases) {
        h.grid->selectRegion(c.asked);
        EXPECT_TRUE(RegionIs(h.selection(), c.want));
    }
}

TEST(GridTouch, DoubleTapEditsTheCellAndTripleTapOpensTheFormulaScreen) {
    SheetEditorHarness h;
    // A screen behind the grid to present the formula screen from.
    h.host.window()->setRootViewController(make<UIViewController>());
    h.sheet->SetCellNumericValue(1, 1, 42, CellBase::CellTypeNumber, 0);
    const Point b2 = h.cell(1, 1);
    h.host.advance(1);
    h.host.tap(b2);
    EXPECT_FALSE(h.editor->formulaBarView()->focused());
    h.host.advance(0.1);
    h.host.tap(b2);
    EXPECT_TRUE(h.editor->formulaBarView()->focused());
    // A number brings the numbers keyboard.
    EXPECT_EQ(h.editor->formulaBarView()->keyboardType(), 2);
    EXPECT_EQ(h.editor->formulaScreen(), nullptr);
    h.host.advance(0.1);
    h.host.tap(b2);
    ASSERT_NE(h.editor->formulaScreen(), nullptr);
    ASSERT_NE(h.editor->formulaScreen()->formulaText(), nullptr);
    EXPECT_EQ(h.editor->formulaScreen()->formulaText()->toUTF8(), "42");
    EXPECT_FALSE(h.grid->bSelectionActive());
}

// A link's cell is selected by its first tap like any other; a tap on it while it is the selection
// follows the link once no second tap has come, through the application's URL opening. Web and
// mail addresses only: a cell's text comes with the workbook and must not run a local file or a
// program. A double tap on the selected link edits it and follows nothing.
TEST(GridTouch, ATapOnTheSelectedLinkCellFollowsWebAndMailLinks) {
    SheetEditorHarness h;
    std::vector<std::string> opened;
    UIApplication::sharedApplication()->setURLHandler([&](const String* url, bool open) {
        if (open) opened.push_back(url->toUTF8());
        return true;
    });
    WorksheetError error;
    h.sheet->SetCellValue(2, 5, String::literal(u"http://example.org/from-a-cell").get(), &error);
    const struct {
        const char16_t* content;
        const char* opens;  // "" for nothing
    } cases[] = {
        {u"=HYPERLINK(\"https://example.com/a?b=1\",\"Example\")", "https://example.com/a?b=1"},
        {u"=HYPERLINK(\"MAILTO:someone@example.com\")", "MAILTO:someone@example.com"},
        {u"=HYPERLINK(C6,\"From C6\")", "http://example.org/from-a-cell"},
        {u"=HYPERLINK(\"file:///etc/passwd\",\"A file\")", ""},
        {u"=HYPERLINK(\"javascript:alert(1)\",\"Script\")", ""},
        {u"=HYPERLINK(\"/usr/bin/xterm\")", ""},
        {u"=HYPERLINK(\"https://example.com/a b\")", ""},
        {u"https://example.com/typed-as-text", ""},
        {u"=IFERROR(1/0,HYPERLINK(\"https://example.com\"))", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String::literal(c.content)->toUTF8());
        opened.clear();
        h.sheet->SetCellValue(1, 1, String::literal(c.content).get(), &error);
        h.host.runUntilIdle();
        h.tap(h.cell(5, 5));
        h.tap(h.cell(1, 1));
        h.host.advance(1);
        EXPECT_TRUE(opened.empty()) << "the first tap only selects";
        EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(1, 1, 1, 1, false, false)));
        h.tap(h.cell(1, 1));
        EXPECT_TRUE(opened.empty()) << "nothing before the double-tap time has passed";
        h.host.advance(1);
        if (*c.opens) EXPECT_EQ(opened, std::vector<std::string>{c.opens});
        else EXPECT_TRUE(opened.empty());
    }
    // A double tap on the selected link edits the cell instead.
    h.sheet->SetCellValue(1, 1, String::literal(u"=HYPERLINK(\"https://example.com/\",\"E\")").get(), &error);
    opened.clear();
    h.tap(h.cell(5, 5));
    h.tap(h.cell(1, 1));
    h.host.advance(1);
    h.host.tap(h.cell(1, 1));
    h.host.advance(0.1);
    h.host.tap(h.cell(1, 1));
    h.host.advance(1);
    EXPECT_TRUE(h.editor->formulaBarView()->focused());
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(h.grid->linkFollowPending());
    UIApplication::sharedApplication()->setURLHandler(nullptr);
}

TEST(GridTouch, HoldSelectsFromTheLastTapAndActivates) {
    SheetEditorHarness h;
    h.tap(h.cell(0, 0));
    h.host.advance(1);
    h.host.touchDown(1, h.cell(3, 2));
    EXPECT_TRUE(h.grid->rangeTimerPending());
    h.host.advance(0.5);
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(0, 0, 1, 1, false, false)));
    h.host.advance(0.2);
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(0, 0, 4, 3, false, false)));
    EXPECT_TRUE(h.grid->bSelectionActive());
    h.host.touchUp(1, h.cell(3, 2));
    // The held range stays, with its menu.
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(0, 0, 4, 3, false, false)));
    EXPECT_TRUE(h.grid->menuShown());

    // A hold inside the selection keeps it and activates it.
    h.host.advance(1);
    h.host.touchDown(1, h.cell(1, 1));
    h.host.advance(0.7);
    h.host.touchUp(1, h.cell(1, 1));
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(0, 0, 4, 3, false, false)));
    EXPECT_TRUE(h.grid->bSelectionActive());

    // A touch lifted before the delay is a tap: the timer never fires.
    h.host.advance(1);
    h.host.touchDown(1, h.cell(8, 4));
    h.host.advance(0.2);
    h.host.touchUp(1, h.cell(8, 4));
    EXPECT_FALSE(h.grid->rangeTimerPending());
    h.host.advance(1);
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(8, 4, 1, 1, false, false)));
}

TEST(GridTouch, CornerHandlesAnchorTheOppositeCorner) {
    SheetEditorHarness h;
    const GridRegion c3e6 = GridRegionMake(2, 2, 4, 3, false, false);
    const struct {
        const char* what;
        Point grab;
        Point to;
        GridRegion want;
    } cases[] = {
        // 10 points inside E6's bottom-right corner, dragged three rows down and two right.
        {"the bottom-right handle", h.cell(6, 5, -7, -7), h.cell(9, 7, -7, -7),
         GridRegionMake(2, 2, 7, 5, false, false)},
        // Near C3's corner: the anchor is one point inside E6.
        {"the top-left handle", h.cell(2, 2, 3, 3), h.cell(0, 1, 3, 3), GridRegionMake(0, 1, 6, 4, false, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.grid->selectRegion(c3e6);
        h.grid->setBSelectionActive(true);
        h.host.advance(1);
        h.host.touchDown(1, c.grab);
        EXPECT_TRUE(h.grid->bSelectionDragging);
        EXPECT_FALSE(h.editor->worksheetScrollView()->isScrollEnabled());
        EXPECT_TRUE(h.grid->scrollTimerRunning());
        h.host.touchMove(1, c.to);
        h.host.touchUp(1, c.to);
        EXPECT_TRUE(RegionIs(h.selection(), c.want));
        EXPECT_TRUE(h.editor->worksheetScrollView()->isScrollEnabled());
        EXPECT_FALSE(h.grid->scrollTimerRunning());
    }
    // In the middle of a one-cell selection 20 points square, both corners are as far: the
    // bottom-right handle is taken, so the anchor is the cell's top-left corner.
    SheetEditorHarness square(HeadlessHost::kTabletSize, 20, 20);
    square.grid->selectRegion(GridRegionMake(4, 4, 1, 1, false, false));
    square.grid->setBSelectionActive(true);
    square.host.touchDown(1, square.cell(4, 4, 10, 10));
    EXPECT_TRUE(square.grid->bSelectionDragging);
    EXPECT_EQ(square.grid->lastPoint.x, square.grid->XFromCol(4));
    EXPECT_EQ(square.grid->lastPoint.y, square.grid->YFromRow(4));
    square.host.touchUp(1, square.cell(4, 4, 10, 10));
}

TEST(GridTouch, AutofillDragsGrowOnlyOneWay) {
    SheetEditorHarness h;
    const GridRegion start = GridRegionMake(2, 2, 2, 2, false, false);  // C3:D4
    struct Case {
        const char* what;
        Point down;
        Point to;
        int32_t direction;
        GridRegion want;
    };
    const Case cases[] = {
        {"right", h.cell(2, 4, 5, 20), h.cell(2, 6, 50, 20), 3, GridRegionMake(2, 2, 2, 5, false, false)},
        {"down", h.cell(4, 3, 40, 3), h.cell(8, 3, 40, 15), 4, GridRegionMake(2, 2, 7, 2, false, false)},
        // Leftwards it starts at the column boundary nearest the finger and never gets narrower.
        {"left", h.cell(2, 2, -3, 20), h.cell(2, 0, 30, 20), 1, GridRegionMake(2, 0, 2, 4, false, false)},
        {"left, back over the start", h.cell(2, 2, -3, 20), h.cell(2, 3, 10, 20), 1, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.grid->selectRegion(start);
        h.grid->setBSelectionActive(true);
        h.grid->TurnOnAutofill(true);
        const int32_t fills = h.grid->autoFillRequests();
        h.host.advance(1);
        h.host.touchDown(1, c.down);
        EXPECT_EQ(h.grid->m_eAutofillDirection, c.direction);
        h.host.touchMove(1, c.to);
        EXPECT_TRUE(RegionIs(h.selection(), c.want));
        EXPECT_EQ(h.grid->autoFillRequests() > fills, !GridRegionEqualToRegion(c.want, start));
        h.host.touchUp(1, c.to);
        EXPECT_FALSE(h.grid->m_bAutofilling);
    }
    // A touch-down 30 points from every edge line ends the mode and is an ordinary touch.
    h.grid->selectRegion(GridRegionMake(2, 2, 6, 4, false, false));
    h.grid->setBSelectionActive(true);
    h.grid->TurnOnAutofill(true);
    h.host.advance(1);
    h.host.touchDown(1, h.cell(4, 3, 30, 30));
    EXPECT_FALSE(h.grid->m_bAutofilling);
    EXPECT_FALSE(h.grid->bSelectionDragging);
    h.host.touchUp(1, h.cell(4, 3, 30, 30));
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(5, 3, 1, 1, false, false)));
}

TEST(GridTouch, TapWhileTypingAFormulaGoesIntoTheFormula) {
    SheetEditorHarness h;
    h.sheet->MergeCells(2, 2, 1, 1);  // C3:D4
    h.tap(h.cell(9, 0));
    FormulaBar* bar = h.editor->formulaBarView();
    bar->setFocus();
    bar->setFormula(String::literal(u"=SUM("));
    h.tap(h.cell(1, 1));
    // The one open bracket is closed after the reference.
    EXPECT_EQ(bar->formula()->toUTF8(), "=SUM(B2)");
    // The next tap replaces the reference the last one appended; a covered cell widens to the
    // merged area.
    h.tap(h.cell(3, 3));
    EXPECT_EQ(bar->formula()->toUTF8(), "=SUM(C3:D4)");
    EXPECT_TRUE(RegionIs(h.grid->selectedFormulaRegion(), GridRegionMake(2, 2, 2, 2, false, false)));
    EXPECT_TRUE(h.grid->selectedFormulaRegionVisible());
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(9, 0, 1, 1, false, false)));
    EXPECT_FALSE(h.grid->menuShown());
}

TEST(GridTouch, TouchLiftedAfterAPinchSelectsNothing) {
    SheetEditorHarness h;
    h.tap(h.cell(1, 1));
    h.host.advance(1);
    h.host.touchDown(1, h.cell(5, 5));
    h.grid->scrollViewWillBeginZoomingWithView(h.editor->worksheetScrollView(), h.grid);
    EXPECT_FALSE(h.grid->rangeTimerPending());
    h.host.touchUp(1, h.cell(5, 5));
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(1, 1, 1, 1, false, false)));
    // The next touch-down clears the flag.
    h.tap(h.cell(5, 5));
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(5, 5, 1, 1, false, false)));
}

}  // namespace
}  // namespace tsr::testing
