// The worksheet controller's keys: plain and extending moves from the trap's notifications, merged
// blocks, the edges of the grid, paging by the grid's height and the on-screen keyboard.
#include <gtest/gtest.h>

#include "Classes/UI/spreadsheet/CursorKeyTrapper.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/ui/UIResponder.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

namespace tsr::testing {
namespace {

void post(const char16_t* name) {
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
}

Ref<Dictionary> keyboardInfo(double height) {
    Ref<MutableDictionary> rect = MutableDictionary::create();
    rect->setObjectForKey(Number::withDouble(0), String::literal(u"x"));
    rect->setObjectForKey(Number::withDouble(768 - height), String::literal(u"y"));
    rect->setObjectForKey(Number::withDouble(1024), String::literal(u"width"));
    rect->setObjectForKey(Number::withDouble(height), String::literal(u"height"));
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(rect, String::literal(UIKeyboardFrameEndUserInfoKey));
    return info;
}

TEST(WorkSheetKeyboard, MovesAndExtensions) {
    struct Case {
        const char* what;
        GridRegion start;
        std::vector<const char16_t*> keys;
        GridRegion want;
    };
    const Case cases[] = {
        {"up on row 0",
         GridRegionMake(0, 3, 1, 1, false, false),
         {kCursorKeyUp, kCursorKeyShiftUp},
         GridRegionMake(0, 3, 1, 1, false, false)},
        {"left on column 0",
         GridRegionMake(4, 0, 1, 1, false, false),
         {kCursorKeyLeft, kCursorKeyShiftLeft},
         GridRegionMake(4, 0, 1, 1, false, false)},
        {"down over rows 3 to 7",
         GridRegionMake(2, 2, 5, 1, false, false),
         {kCursorKeyDown},
         GridRegionMake(7, 2, 1, 1, false, false)},
        {"right",
         GridRegionMake(2, 2, 1, 1, false, false),
         {kCursorKeyRight},
         GridRegionMake(2, 3, 1, 1, false, false)},
        {"shift down three times from C4",
         GridRegionMake(3, 2, 1, 1, false, false),
         {kCursorKeyShiftDown, kCursorKeyShiftDown, kCursorKeyShiftDown},
         GridRegionMake(3, 2, 4, 1, false, false)},
        {"then shift up",
         GridRegionMake(3, 2, 1, 1, false, false),
         {kCursorKeyShiftDown, kCursorKeyShiftDown, kCursorKeyShiftDown, kCursorKeyShiftUp},
         GridRegionMake(3, 2, 3, 1, false, false)},
        {"shift right and left",
         GridRegionMake(3, 2, 1, 1, false, false),
         {kCursorKeyShiftRight, kCursorKeyShiftRight, kCursorKeyShiftLeft},
         GridRegionMake(3, 2, 1, 2, false, false)},
        {"shift left past the start",
         GridRegionMake(3, 2, 1, 1, false, false),
         {kCursorKeyShiftLeft, kCursorKeyShiftLeft},
         GridRegionMake(3, 0, 1, 3, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetEditorHarness h;
        h.editor->setSelectedRegion(c.start);
        h.editor->tapped();
        for (const char16_t* key : c.keys) post(key);
        EXPECT_TRUE(RegionIs(h.selection(), c.want));
        EXPECT_FALSE(h.grid->bSelectionActive());
    }
}

TEST(WorkSheetKeyboard, TapThenShiftDownMovesTheTopEdge) {
    SheetEditorHarness h;
    h.grid->selectRegion(GridRegionMake(3, 2, 5, 1, false, false));  // C4:C8
    h.editor->tapped();
    post(kCursorKeyShiftDown);
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(4, 2, 4, 1, false, false)));
}

TEST(WorkSheetKeyboard, MergedBlocksAndTheEdgesOfTheGrid) {
    SheetEditorHarness h;
    h.sheet->MergeCells(1, 2, 0, 2);  // B3:B5
    h.grid->selectCellAtRowCol(2, 1);
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(2, 1, 3, 1, false, false)));
    post(kCursorKeyDown);
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(5, 1, 1, 1, false, false)));
    // Up lands inside the former block, and the grid grows it to the whole block.
    post(kCursorKeyUp);
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(2, 1, 3, 1, false, false)));
    // Past the last displayed row or column a move stops there.
    const int32_t lastRow = h.grid->GetRowCount() - 1, lastCol = h.grid->GetColumnCount() - 1;
    h.editor->setSelectedRegion(GridRegionMake(lastRow, lastCol, 1, 1, false, false));
    h.editor->tapped();
    for (const char16_t* key : {kCursorKeyDown, kCursorKeyRight, kCursorKeyShiftDown, kCursorKeyShiftRight}) post(key);
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(lastRow, lastCol, 1, 1, false, false)));
    // A move keeps the cursor cell in view.
    h.editor->setSelectedRegion(GridRegionMake(lastRow - 1, lastCol, 1, 1, false, false));
    post(kCursorKeyDown);
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(lastRow, lastCol, 1, 1, false, false)));
    EXPECT_EQ(h.grid->GetContentOffset().y, h.grid->YFromRow(lastRow + 1) - 768);
}

TEST(WorkSheetKeyboard, PagingByTheGridsHeight) {
    const struct {
        const char* what;
        int32_t from;
        bool down;
        int32_t want;
    } cases[] = {
        {"down from row 10", 10, true, 15},
        {"up from row 10", 10, false, 5},
        {"up from row 2", 2, false, 0},
        {"down near the end", 996, true, 998},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SheetEditorHarness h({320, 100}, 20, 64);
        h.editor->setSelectedRegion(GridRegionMake(c.from, 1, 1, 1, false, false));
        const GridRegion pivot = h.editor->pivotCell;
        c.down ? h.editor->pageDown() : h.editor->pageUp();
        EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(c.want, 1, 1, 1, false, false)));
        // Paging leaves the cursor cell alone.
        EXPECT_TRUE(RegionIs(h.editor->pivotCell, pivot));
    }
}

TEST(WorkSheetKeyboard, OnScreenKeyboardAndTheHardwareOne) {
    SheetEditorHarness h;
    // A tap makes the trap first responder: its one-point keyboard is no keyboard.
    h.tap(h.cell(3, 3));
    EXPECT_TRUE(h.grid->IsSelfOrCursorTrapperFirstResponder());
    EXPECT_FALSE(h.editor->keyboardVisible());
    EXPECT_TRUE(h.editor->hardwareKeyboardInUse());
    EXPECT_EQ(h.grid->keyboardHeight(), 0);
    // Keys typed on the hardware keyboard reach the selection through the trap.
    h.host.key("Down");
    h.host.key("Shift+Right");
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(4, 3, 1, 2, false, false)));

    NotificationCenter::defaultCenter().postNotification(String::literal(UIKeyboardDidShowNotification).get(),
                                                         keyboardInfo(5).get());
    EXPECT_FALSE(h.editor->keyboardVisible());
    EXPECT_TRUE(h.editor->hardwareKeyboardInUse());
    NotificationCenter::defaultCenter().postNotification(String::literal(UIKeyboardDidShowNotification).get(),
                                                         keyboardInfo(352).get());
    EXPECT_TRUE(h.editor->keyboardVisible());
    EXPECT_FALSE(h.editor->hardwareKeyboardInUse());
    EXPECT_TRUE(h.grid->bHardwareKeyboardDefinitelyNotUsed);
    EXPECT_EQ(h.grid->keyboardHeight(), 352 - 44);
    EXPECT_STREQ(h.editor->keyboardButtonImageName(), "keyboard_pressed.png");
    NotificationCenter::defaultCenter().postNotification(String::literal(UIKeyboardWillHideNotification).get(),
                                                         keyboardInfo(352).get());
    EXPECT_FALSE(h.editor->keyboardVisible());
    EXPECT_EQ(h.grid->keyboardHeight(), 0);
    // Once the on-screen keyboard was seen, a tap leaves the focus where it is.
    h.grid->resignFirstResponder();
    h.tap(h.cell(6, 6));
    EXPECT_FALSE(h.grid->IsSelfOrCursorTrapperFirstResponder());
    // Return on the hardware keyboard edits the cell: the formula bar takes the focus, and with
    // it the platform's on-screen keyboard comes up.
    ASSERT_TRUE(h.grid->becomeFirstResponder());
    h.host.key("Enter");
    EXPECT_TRUE(h.editor->formulaBarView()->focused());
    EXPECT_TRUE(h.editor->keyboardVisible());
    h.editor->hideKeyboard();
}

// The forward Delete key on a hardware keyboard, through the trap: the selected cells are emptied
// as the menu's "Clear" empties them, the cells beside them keep theirs, and the trap keeps the
// keys.
TEST(WorkSheetKeyboard, ForwardDeleteClearsTheSelectedCells) {
    SheetEditorHarness h;
    WorksheetError error;
    for (uint32_t k = 1; k <= 3; ++k) h.sheet->SetCellValue(k, k, String::literal(u"7").get(), &error);
    h.tap(h.cell(1, 1));
    ASSERT_TRUE(h.grid->IsSelfOrCursorTrapperFirstResponder());
    h.host.key("Shift+Down");
    h.host.key("Shift+Right");
    ASSERT_TRUE(RegionIs(h.selection(), GridRegionMake(1, 1, 2, 2, false, false)));
    EXPECT_TRUE(h.host.key("Delete"));
    EXPECT_EQ(h.sheet->cellValueForColumn(1, 1)->view(), u"");
    EXPECT_EQ(h.sheet->cellValueForColumn(2, 2)->view(), u"");
    EXPECT_EQ(h.sheet->cellValueForColumn(3, 3)->view(), u"7");
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(1, 1, 2, 2, false, false)));
    EXPECT_TRUE(h.grid->IsSelfOrCursorTrapperFirstResponder());
    h.host.key("Down");
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(3, 1, 1, 1, false, false)));
}

}  // namespace
}  // namespace tsr::testing
