// Auto-fill: the series a fill continues and the patterns it repeats, in the four directions, the
// cells it covers given back when the drag shrinks, and a drag of the fill handle on the virtual
// clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/ui/UIMenuController.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

namespace tsr::testing {
namespace {

constexpr int32_t kLeft = 1, kUp = 2, kRight = 3, kDown = 4;

void putText(Worksheet* sheet, int64_t col, int64_t row, std::u16string_view text) {
    WorksheetError error;
    sheet->SetCellValue(uint32_t(col), uint32_t(row), String::create(text).get(), &error);
}

std::u16string textAt(Worksheet* sheet, int64_t col, int64_t row) {
    return std::u16string(sheet->cellValueForColumn(uint32_t(col), uint32_t(row))->view());
}

// "Fill" on the source, then one step of the drag to the region, the auto-fill left on.
void fillStep(SheetEditorHarness& h, GridRegion source, GridRegion to, int32_t direction) {
    h.grid->setSelectedRegion(source);
    h.grid->autofill();
    h.grid->m_eAutofillDirection = direction;
    h.grid->setSelectedRegion(to);
    h.grid->doAutoFill();
}

// One fill step over a line laid out from the anchor cell (column or row 20) in the direction:
// the source texts in fill order, then count targets; answers the targets' texts in fill order.
std::vector<std::u16string> fillLine(SheetEditorHarness& h, const std::vector<std::u16string>& source, int32_t count,
                                     int32_t direction) {
    const int32_t anchor = 20;
    const int32_t length = int32_t(source.size());
    const bool alongRow = direction == kLeft || direction == kRight;
    const int32_t sign = direction == kRight || direction == kDown ? 1 : -1;
    const auto place = [&](int32_t i) { return anchor + sign * i; };  // i-th cell in fill order
    for (int32_t i = 0; i < length; ++i) {
        if (source[size_t(i)].empty()) continue;
        putText(h.sheet, alongRow ? place(i) : 2, alongRow ? 2 : place(i), source[size_t(i)]);
    }
    const int32_t low = sign > 0 ? anchor : anchor - (length - 1);
    const GridRegion from =
        alongRow ? GridRegionMake(2, low, 1, length, false, false) : GridRegionMake(low, 2, length, 1, false, false);
    GridRegion to = from;
    if (alongRow) {
        to.colExtent += count;
        if (sign < 0) to.col -= count;
    } else {
        to.rowExtent += count;
        if (sign < 0) to.row -= count;
    }
    fillStep(h, from, to, direction);
    h.grid->TurnOnAutofill(false);
    std::vector<std::u16string> got;
    for (int32_t i = length; i < length + count; ++i)
        got.push_back(alongRow ? textAt(h.sheet, place(i), 2) : textAt(h.sheet, 2, place(i)));
    return got;
}

using Texts = std::vector<std::u16string>;

TEST(AutoFill, SeriesAndRepeatsInEveryDirection) {
    struct Case {
        const char* what;
        Texts source;
        int32_t count;
        Texts want;
        // Leftward and upward, where they differ: one name (or the last of three short ones)
        // steps against the fill order's direction.
        Texts wantBackward = {};
    };
    // clang-format off
    const Case cases[] = {
        {"two numbers", {u"1", u"2"}, 3, {u"3", u"4", u"5"}},
        {"two numbers falling", {u"10", u"7"}, 3, {u"4", u"1", u"-2"}},
        {"one number repeats", {u"5"}, 3, {u"5", u"5", u"5"}},
        {"three numbers repeat", {u"1", u"2", u"3"}, 4, {u"1", u"2", u"3", u"1"}},
        {"number then text repeats", {u"1", u"x"}, 3, {u"1", u"x", u"1"}},
        {"plain text repeats", {u"north"}, 2, {u"north", u"north"}},
        {"a month", {u"January"}, 3, {u"February", u"March", u"April"}, {u"December", u"November", u"October"}},
        {"a month in capitals", {u"JANUARY"}, 2, {u"FEBRUARY", u"MARCH"}, {u"DECEMBER", u"NOVEMBER"}},
        {"a month in small letters", {u"january"}, 1, {u"february"}, {u"december"}},
        {"a month in mixed case", {u"jAnuary"}, 1, {u"february"}, {u"december"}},
        {"December wraps", {u"December"}, 2, {u"January", u"February"}, {u"November", u"October"}},
        {"short months by two", {u"Jan", u"Mar"}, 3, {u"May", u"Jul", u"Sep"}},
        {"three short months", {u"Jan", u"Feb", u"Mar"}, 3, {u"Apr", u"May", u"Jun"}, {u"Feb", u"Jan", u"Dec"}},
        {"three full months repeat", {u"January", u"February", u"March"}, 2, {u"January", u"February"}},
        {"a weekday", {u"Monday"}, 2, {u"Tuesday", u"Wednesday"}, {u"Sunday", u"Saturday"}},
        {"a short weekday wraps", {u"Sat"}, 2, {u"Sun", u"Mon"}, {u"Fri", u"Thu"}},
        {"weekday then a month repeats", {u"Monday", u"Feb"}, 2, {u"Monday", u"Feb"}},
        {"May is a full name", {u"May"}, 1, {u"June"}, {u"April"}},
        {"an empty place repeats as empty", {u"a", u""}, 2, {u"a", u""}},
    };
    // clang-format on
    // Thirteen months back from January wrap round to December again.
    {
        SheetEditorHarness h;
        const Texts back = fillLine(h, {u"January"}, 13, kLeft);
        EXPECT_EQ(back.front(), u"December");
        EXPECT_EQ(back[11], u"January");
        EXPECT_EQ(back.back(), u"December");
    }
    for (int32_t direction : {kRight, kDown, kLeft, kUp}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", direction " + std::to_string(direction));
            SheetEditorHarness h;
            const bool backward = direction == kLeft || direction == kUp;
            EXPECT_EQ(fillLine(h, c.source, c.count, direction),
                      backward && !c.wantBackward.empty() ? c.wantBackward : c.want);
        }
    }
}

// In fill order the series runs away from the source: upward, 7 then 5 continue 3, 1.
TEST(AutoFill, FillOrderRunsFromTheFarEndOfTheSource) {
    SheetEditorHarness h;
    putText(h.sheet, 0, 2, u"5");
    putText(h.sheet, 0, 3, u"7");
    fillStep(h, GridRegionMake(2, 0, 2, 1, false, false), GridRegionMake(0, 0, 4, 1, false, false), kUp);
    EXPECT_EQ(textAt(h.sheet, 0, 1), u"3");
    EXPECT_EQ(textAt(h.sheet, 0, 0), u"1");

    // Mon in C1 and Wed in D1 filled left into A1:B1: B1 gets Sat, A1 Thu.
    SheetEditorHarness w;
    putText(w.sheet, 2, 0, u"Mon");
    putText(w.sheet, 3, 0, u"Wed");
    fillStep(w, GridRegionMake(0, 2, 1, 2, false, false), GridRegionMake(0, 0, 1, 4, false, false), kLeft);
    EXPECT_EQ(textAt(w.sheet, 1, 0), u"Sat");
    EXPECT_EQ(textAt(w.sheet, 0, 0), u"Thu");
}

// A block fills line by line; formulas move with their copies.
TEST(AutoFill, ABlockFillsEachLineAndMovesFormulas) {
    SheetEditorHarness h;
    putText(h.sheet, 0, 0, u"1");
    putText(h.sheet, 0, 1, u"3");
    putText(h.sheet, 1, 0, u"Jan");
    putText(h.sheet, 1, 1, u"label");
    putText(h.sheet, 2, 0, u"=A1*2");
    fillStep(h, GridRegionMake(0, 0, 2, 3, false, false), GridRegionMake(0, 0, 5, 3, false, false), kDown);
    EXPECT_EQ(textAt(h.sheet, 0, 4), u"9");
    EXPECT_EQ(textAt(h.sheet, 1, 2), u"Jan");
    EXPECT_EQ(textAt(h.sheet, 1, 3), u"label");
    EXPECT_EQ(h.sheet->GetEditString(2, 2)->view(), u"=A3*2");
    EXPECT_EQ(textAt(h.sheet, 2, 2), u"10");
    EXPECT_EQ(textAt(h.sheet, 2, 3), u"");
}

TEST(AutoFill, DraggingBackRestoresWhatTheFillCovered) {
    SheetEditorHarness h;
    putText(h.sheet, 0, 0, u"1");
    putText(h.sheet, 0, 1, u"2");
    putText(h.sheet, 0, 3, u"was here");
    h.grid->setSelectedRegion(GridRegionMake(0, 0, 2, 1, false, false));
    h.grid->autofill();
    h.grid->m_eAutofillDirection = kDown;
    // Three cells in one step, then one back, then back to the source.
    h.grid->setSelectedRegion(GridRegionMake(0, 0, 5, 1, false, false));
    h.grid->doAutoFill();
    EXPECT_EQ(textAt(h.sheet, 0, 3), u"4");
    ASSERT_TRUE(h.grid->autoFillCoveredCells());
    EXPECT_EQ(h.grid->autoFillCoveredCells()->size(), 3u);
    h.grid->setSelectedRegion(GridRegionMake(0, 0, 4, 1, false, false));
    h.grid->doAutoFill();
    EXPECT_EQ(textAt(h.sheet, 0, 4), u"");
    EXPECT_EQ(textAt(h.sheet, 0, 3), u"4");
    h.grid->setSelectedRegion(GridRegionMake(0, 0, 2, 1, false, false));
    h.grid->doAutoFill();
    EXPECT_EQ(textAt(h.sheet, 0, 2), u"");
    EXPECT_EQ(textAt(h.sheet, 0, 3), u"was here");
    EXPECT_FALSE(h.sheet->cellForColumnRow(0, 2));
    EXPECT_FALSE(h.sheet->cellForColumnRow(0, 4));
    h.grid->TurnOnAutofill(false);
    EXPECT_FALSE(h.grid->autoFillCoveredCells());
}

// "Fill" from the menu, then the fill handle dragged down three rows by a finger.
TEST(AutoFill, DragOfTheFillHandle) {
    SheetEditorHarness h;
    putText(h.sheet, 2, 2, u"1");
    putText(h.sheet, 2, 3, u"2");
    h.grid->selectRegion(GridRegionMake(2, 2, 2, 1, false, false));
    h.grid->setBSelectionActive(true);
    h.grid->showMenu();
    h.host.advance(0.3);
    UIMenuController* menu = UIMenuController::sharedMenuController();
    const std::vector<std::string> shown = menu->shownActions();
    size_t fill = 0;
    while (fill < shown.size() && shown[fill] != "autofill") ++fill;
    ASSERT_LT(fill, shown.size());
    h.tapView(menu->itemViews()[fill]);
    ASSERT_TRUE(h.grid->m_bAutofilling);
    // Nothing is filled before a drag.
    EXPECT_EQ(textAt(h.sheet, 2, 4), u"");
    h.host.advance(1);
    h.host.touchDown(1, h.cell(4, 2, 40, 0));
    EXPECT_EQ(h.grid->m_eAutofillDirection, kDown);
    h.host.advance(0.05);
    h.host.touchMove(1, h.cell(6, 2, 40, 15));
    h.host.advance(0.05);
    h.host.touchUp(1, h.cell(6, 2, 40, 15));
    EXPECT_FALSE(h.grid->m_bAutofilling);
    EXPECT_EQ(textAt(h.sheet, 2, 4), u"3");
    EXPECT_EQ(textAt(h.sheet, 2, 5), u"4");
    EXPECT_EQ(textAt(h.sheet, 2, 6), u"5");
    EXPECT_EQ(textAt(h.sheet, 2, 7), u"");
    menu->setMenuItems({});
}

}  // namespace
}  // namespace tsr::testing
