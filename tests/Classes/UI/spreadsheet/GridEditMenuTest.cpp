// The grid's edit menu on the headless host: which commands it offers for each selection shape,
// and its items tapped as a person taps them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIMenuController.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

namespace tsr::testing {
namespace {

class GridEditMenu : public ::testing::Test {
protected:
    void SetUp() override { Pasteboard::setGeneralPasteboard(nullptr); }
    void TearDown() override {
        UIMenuController::sharedMenuController()->setMenuVisible(false);
        UIMenuController::sharedMenuController()->setMenuItems({});
        Pasteboard::setGeneralPasteboard(nullptr);
    }
    void setValue(SheetEditorHarness& h, int32_t col, int32_t row, const char16_t* text) {
        WorksheetError error;
        h.sheet->SetCellValue(uint32_t(col), uint32_t(row), String::literal(text).get(), &error);
    }
    // The menu as shown for the selection, after the delay it may wait for the focus.
    std::vector<std::string> shownFor(SheetEditorHarness& h, GridRegion selection) {
        h.grid->setSelectedRegion(selection);
        h.grid->showMenu();
        h.host.advance(0.3);
        return UIMenuController::sharedMenuController()->shownActions();
    }
    void tapItem(SheetEditorHarness& h, const std::string& action) {
        UIMenuController* menu = UIMenuController::sharedMenuController();
        const std::vector<std::string> shown = menu->shownActions();
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != action) continue;
            h.tapView(menu->itemViews()[i]);
            return;
        }
        ADD_FAILURE() << action << " is not shown";
    }
};

using Actions = std::vector<std::string>;

TEST_F(GridEditMenu, OfferedCommandsFollowTheSelectionsShape) {
    SheetEditorHarness h;
    setValue(h, 2, 2, u"5");
    struct Case {
        const char* what;
        GridRegion selection;
        bool sheetCellsOnPasteboard;
        bool marquee;
        Actions want;
    };
    const Case cases[] = {
        {"empty block", GridRegionMake(5, 5, 2, 2, false, false), false, false, {"cut:", "copy:", "clearCells"}},
        {"block with data",
         GridRegionMake(1, 1, 3, 3, false, false),
         false,
         false,
         {"cut:", "copy:", "clearCells", "autofill"}},
        {"whole rows",
         GridRegionMake(2, 0, 2, 0, true, false),
         false,
         false,
         {"cut:", "copy:", "insertRows", "clearCells", "deleteRowsOrColumns"}},
        {"whole columns",
         GridRegionMake(0, 2, 0, 1, false, true),
         false,
         false,
         {"cut:", "copy:", "insertColumns", "clearCells", "deleteRowsOrColumns"}},
        {"both flags",
         GridRegionMake(0, 0, 1, 1, true, true),
         false,
         false,
         {"cut:", "copy:", "insertColumns", "insertRows", "clearCells", "deleteRowsOrColumns"}},
        {"sheet cells to paste",
         GridRegionMake(5, 5, 1, 1, false, false),
         true,
         false,
         {"cut:", "copy:", "paste:", "clearCells"}},
        {"copy marquee shown",
         GridRegionMake(1, 1, 3, 3, false, false),
         false,
         true,
         {"copy:", "clearCells", "autofill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sheetCellsOnPasteboard)
            UIPasteboard::generalPasteboard()->setDataForPasteboardType(Data::create({1, 2, 3}).get(),
                                                                        u"com.veltrane.tabulon.1");
        else UIPasteboard::generalPasteboard()->setString(String::literal(u"plain text").get());
        h.grid->setSelectedFormulaRegionVisible(c.marquee);
        EXPECT_EQ(shownFor(h, c.selection), c.want);
        UIMenuController::sharedMenuController()->setMenuVisible(false);
    }
    // Select All is never offered, whatever the selection.
    EXPECT_FALSE(h.grid->canPerformAction("selectAll:", nullptr));
}

TEST_F(GridEditMenu, DeleteFromTheMenuLeavesOneCellSelected) {
    SheetEditorHarness h;
    setValue(h, 0, 2, u"row 3");
    setValue(h, 0, 5, u"row 6");
    shownFor(h, GridRegionMake(2, 0, 3, 0, true, false));
    tapItem(h, "deleteRowsOrColumns");
    EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());
    EXPECT_EQ(h.sheet->cellValueForColumn(0, 2)->view(), u"row 6");
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(2, 0, 1, 1, false, false)));
}

TEST_F(GridEditMenu, CopyAndPasteFromTheMenu) {
    SheetEditorHarness h;
    setValue(h, 0, 0, u"7");
    shownFor(h, GridRegionMake(0, 0, 1, 1, false, false));
    tapItem(h, "copy:");
    EXPECT_TRUE(h.grid->selectedFormulaRegionVisible());
    h.grid->setBSelectionActive(true);
    shownFor(h, GridRegionMake(3, 3, 1, 1, false, false));
    tapItem(h, "paste:");
    EXPECT_EQ(h.sheet->cellValueForColumn(3, 3)->view(), u"7");
    EXPECT_FALSE(h.grid->bSelectionActive());
}

TEST_F(GridEditMenu, InsertAndClearFromTheMenu) {
    SheetEditorHarness h;
    setValue(h, 1, 1, u"b2");
    shownFor(h, GridRegionMake(0, 0, 0, 1, false, true));
    tapItem(h, "insertColumns");
    EXPECT_EQ(h.sheet->cellValueForColumn(2, 1)->view(), u"b2");
    shownFor(h, GridRegionMake(1, 2, 1, 1, false, false));
    tapItem(h, "clearCells");
    EXPECT_EQ(h.sheet->cellValueForColumn(2, 1)->view(), u"");
}

TEST_F(GridEditMenu, ATouchElsewhereHidesTheMenuAndReachesTheGrid) {
    SheetEditorHarness h;
    shownFor(h, GridRegionMake(1, 1, 2, 2, false, false));
    ASSERT_TRUE(UIMenuController::sharedMenuController()->isMenuVisible());
    h.tap(h.cell(8, 6));
    h.host.runUntilIdle();
    EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(8, 6, 1, 1, false, false)));
}

// The menu controller is shared, and a word-processor page turns its arrow up, the slide list
// left: the grid's menu stands above the selection all the same, off the cells below and beside.
TEST_F(GridEditMenu, TheMenuStandsAboveTheSelectionWhateverArrowTheLastMenuHad) {
    SheetEditorHarness h;
    UIMenuController* menu = UIMenuController::sharedMenuController();
    using Direction = UIMenuController::ArrowDirection;
    for (const Direction before : {Direction::Default, Direction::Up, Direction::Left}) {
        menu->setArrowDirection(before);
        const GridRegion selection = GridRegionMake(4, 3, 2, 2, false, false);
        ASSERT_FALSE(shownFor(h, selection).empty());
        const Rect target = h.grid->convertRectToView(h.grid->rectFromRegion(selection), nullptr);
        EXPECT_LE(RectGetMaxY(menu->menuFrame()), RectGetMinY(target));
        menu->setMenuVisible(false);
    }
    menu->setArrowDirection(Direction::Default);
}

TEST_F(GridEditMenu, WithAKeyboardTheMenusHidingIsObservedOnce) {
    SheetEditorHarness h;
    ASSERT_TRUE(h.editor->hardwareKeyboardInUse());
    int32_t hidden = 0;
    const uint64_t token =
        NotificationCenter::defaultCenter().addObserver(String::literal(UIMenuControllerDidHideMenuNotification).get(),
                                                        [&hidden](const String*, const Dictionary*) { ++hidden; });
    shownFor(h, GridRegionMake(1, 1, 1, 1, false, false));
    h.grid->hideMenu();
    EXPECT_EQ(hidden, 1);
    // Hiding a menu that is not shown posts nothing.
    h.grid->hideMenu();
    EXPECT_EQ(hidden, 1);
    NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace tsr::testing
