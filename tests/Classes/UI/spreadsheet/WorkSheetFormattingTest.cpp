// The worksheet editor's formatting commands on the grid's selection: the border sets' cycle,
// the bold and italic toggles on mixed selections, alignment, and the commands that find no sheet
// to format (a delayed form that fires after the editor let go of its workbook).
#include <gtest/gtest.h>

#include <string>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "platform/ui/UIApplication.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

using BorderGetter = void (GridController::*)(GridRegion, int32_t*);
using BorderSetter = void (GridController::*)(GridRegion, uint32_t);
using Command = void (WorkSheetViewController::*)();

int32_t borderOf(GridController* controller, BorderGetter get, int32_t row, int32_t col) {
    int32_t style = -100;
    (controller->*get)(GridRegionMake(row, col, 1, 1, false, false), &style);
    return style;
}

void selectCells(SheetEditorHarness& on, int32_t row, int32_t col, int32_t rows, int32_t cols) {
    on.grid->setSelectedRegion(GridRegionMake(row, col, rows, cols, false, false));
}

}  // namespace

// The phone hosts switch the process's device kind; later tests expect the one found here.
class WorkSheetFormatting : public ::testing::Test {
protected:
    void TearDown() override { UIDevice::currentDevice()->setUserInterfaceIdiom(m_idiom); }

private:
    UIUserInterfaceIdiom m_idiom = UIDevice::currentDevice()->userInterfaceIdiom();
};

// Every set steps none -> thin -> medium -> none -> thin on B2:D4, each call one step, and the
// grid's note of borders follows (1 while there are some, -1 after they went).
TEST_F(WorkSheetFormatting, BorderSetsCycle) {
    struct Case {
        const char* name;
        Command command;
        BorderGetter edge;  // an edge the set draws (a side set draws the selection's side)
        int32_t row, col;  // on this cell
    };
    const Case cases[] = {
        {"left", &WorkSheetViewController::borderLeft, &GridController::GetLeftBorderStyleAtRegion, 2, 1},
        {"right", &WorkSheetViewController::borderRight, &GridController::GetRightBorderStyleAtRegion, 3, 3},
        {"top", &WorkSheetViewController::borderTop, &GridController::GetTopBorderStyleAtRegion, 1, 3},
        {"bottom", &WorkSheetViewController::borderBottom, &GridController::GetBottomBorderStyleAtRegion, 3, 3},
        {"all, an inner edge", &WorkSheetViewController::borderAll, &GridController::GetLeftBorderStyleAtRegion, 2, 2},
        {"frame, the outer edge", &WorkSheetViewController::borderFrame, &GridController::GetRightBorderStyleAtRegion,
         2, 3},
    };
    const int32_t steps[] = {1, 11, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetEditorHarness on(HeadlessHost::kPhoneSize);
        selectCells(on, 1, 1, 3, 3);
        for (int32_t want : steps) {
            (on.editor.get()->*c.command)();
            EXPECT_EQ(borderOf(on.controller.get(), c.edge, c.row, c.col), want);
            EXPECT_EQ(on.grid->m_b3AnyBorders(), want == 0 ? -1 : 1);
        }
        // Outside the selection nothing was drawn.
        EXPECT_EQ(borderOf(on.controller.get(), &GridController::GetLeftBorderStyleAtRegion, 0, 0), 0);
        EXPECT_EQ(borderOf(on.controller.get(), &GridController::GetLeftBorderStyleAtRegion, 4, 4), 0);
    }
}

// The set's step is decided by the first cell alone; a style outside the cycle stays until
// "No Borders" clears it; all and frame differ on the inner edges.
TEST_F(WorkSheetFormatting, BorderStartsAndShapes) {
    SheetEditorHarness on(HeadlessHost::kPhoneSize);
    GridController* gc = on.controller.get();
    // Mixed start: B2 medium, C2 none -> the whole row goes to none (B2 decides).
    gc->SetLeftBorderStyleAtRegion(GridRegionMake(1, 1, 1, 1, false, false), 11);
    selectCells(on, 1, 1, 1, 3);
    on.editor->borderLeft();
    for (int32_t col = 1; col <= 3; ++col)
        EXPECT_EQ(borderOf(gc, &GridController::GetLeftBorderStyleAtRegion, 1, col), 0) << col;

    // A dashed border read from a file (style 3) is left alone by the cycle.
    gc->SetLeftBorderStyleAtRegion(GridRegionMake(5, 1, 1, 1, false, false), 3);
    selectCells(on, 5, 1, 1, 1);
    on.editor->borderLeft();
    EXPECT_EQ(borderOf(gc, &GridController::GetLeftBorderStyleAtRegion, 5, 1), 3);
    on.editor->borderNone();
    EXPECT_EQ(borderOf(gc, &GridController::GetLeftBorderStyleAtRegion, 5, 1), 0);
    EXPECT_EQ(on.grid->m_b3AnyBorders(), -1);

    // A3:C5: all draws the inner edges, frame only the outer ones.
    selectCells(on, 2, 0, 3, 3);
    on.editor->borderAll();
    EXPECT_EQ(borderOf(gc, &GridController::GetRightBorderStyleAtRegion, 3, 1), 1);
    on.editor->borderNone();
    on.editor->borderFrame();
    EXPECT_EQ(borderOf(gc, &GridController::GetRightBorderStyleAtRegion, 3, 1), 0);
    EXPECT_EQ(borderOf(gc, &GridController::GetLeftBorderStyleAtRegion, 3, 0), 1);
    EXPECT_EQ(borderOf(gc, &GridController::GetBottomBorderStyleAtRegion, 4, 2), 1);
    EXPECT_EQ(borderOf(gc, &GridController::GetTopBorderStyleAtRegion, 3, 2), 0);

    // A merged block selected as one: the cycle reaches every cell of it.
    gc->SetCellsMergedAtRegionValue(GridRegionMake(8, 1, 2, 2, false, false), true);
    selectCells(on, 8, 1, 2, 2);
    on.editor->borderTop();
    EXPECT_EQ(borderOf(gc, &GridController::GetTopBorderStyleAtRegion, 8, 2), 1);
}

// The first cell decides: where only A1 is bold all become plain; where only A2 is, all bold.
TEST_F(WorkSheetFormatting, BoldAndItalicToggleFromTheFirstCell) {
    struct Case {
        const char* name;
        Command command;
        void (GridController::*set)(GridRegion, bool);
        bool (GridController::*get)(GridRegion, bool*);
    };
    const Case cases[] = {
        {"bold", &WorkSheetViewController::setBoldStyle, &GridController::SetCellBoldAtRegionBold,
         &GridController::GetCellBoldAtRegionBold},
        {"italic", &WorkSheetViewController::setItalicStyle, &GridController::SetCellItalicAtRegionItalic,
         &GridController::GetCellItalicAtRegionItalic},
    };
    for (const Case& c : cases) {
        for (int32_t marked : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (marked == 0 ? ", first cell set" : ", second cell set"));
            SheetEditorHarness on(HeadlessHost::kPhoneSize);
            GridController* gc = on.controller.get();
            (gc->*c.set)(GridRegionMake(marked, 0, 1, 1, false, false), true);
            selectCells(on, 0, 0, 3, 1);
            (on.editor.get()->*c.command)();
            bool value = !marked;
            EXPECT_TRUE((gc->*c.get)(GridRegionMake(0, 0, 3, 1, false, false), &value));
            EXPECT_EQ(value, marked == 1);
        }
    }
}

TEST_F(WorkSheetFormatting, AlignmentSetsWhateverWasThere) {
    SheetEditorHarness on(HeadlessHost::kPhoneSize);
    GridController* gc = on.controller.get();
    selectCells(on, 0, 0, 2, 2);
    const struct {
        Command command;
        int32_t want;
    } steps[] = {{&WorkSheetViewController::rightAlign, 2},
                 {&WorkSheetViewController::rightAlign, 2},
                 {&WorkSheetViewController::centerAlign, 1},
                 {&WorkSheetViewController::leftAlign, 3}};
    for (const auto& step : steps) {
        (on.editor.get()->*step.command)();
        int32_t value = -1;
        EXPECT_TRUE(gc->GetCellHAlignAtRegionValue(GridRegionMake(0, 0, 2, 2, false, false), &value));
        EXPECT_EQ(value, step.want);
    }
}

// A delayed form that fires once the editor has no workbook does nothing; the tablet's colour
// command does nothing on a phone.
TEST_F(WorkSheetFormatting, NothingToFormat) {
    SheetEditorHarness on(HeadlessHost::kPhoneSize);
    selectCells(on, 0, 0, 1, 1);
    on.editor->borderLeftWithDelay();
    on.editor->setBoldStyleWithDelay();
    on.editor->iPadTextColor(4, 2);
    on.controller->setWorkbook(nullptr);
    on.host.advance(0.1);
    on.controller->setWorkbook(on.book.get());
    EXPECT_EQ(borderOf(on.controller.get(), &GridController::GetLeftBorderStyleAtRegion, 0, 0), 0);
    bool bold = true;
    on.controller->GetCellBoldAtRegionBold(GridRegionMake(0, 0, 1, 1, false, false), &bold);
    EXPECT_FALSE(bold);

    // And with the workbook in place the delayed form runs 0.05 s later, not at once.
    on.editor->borderLeftWithDelay();
    EXPECT_EQ(borderOf(on.controller.get(), &GridController::GetLeftBorderStyleAtRegion, 0, 0), 0);
    on.host.advance(0.06);
    EXPECT_EQ(borderOf(on.controller.get(), &GridController::GetLeftBorderStyleAtRegion, 0, 0), 1);
}
