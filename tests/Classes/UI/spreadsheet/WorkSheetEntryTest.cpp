// Cell entry in the worksheet editor on the headless host: the formula bar's typing, clear and
// tap rules, references put into a formula by tapping cells, what a commit stores and where the
// selection goes, the go-to-cell prompt, the editor's alert table and its dirty state.
#include <gtest/gtest.h>

#include <string>

#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/ui/UIAlertView.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

namespace tsr::testing {
namespace {

std::string utf8(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

std::string cellEdit(Worksheet* sheet, uint32_t col, uint32_t row) {
    return utf8(sheet->GetEditString(col, row).get());
}

// A person gives the bar the focus and types into it.
void typeIntoBar(SheetEditorHarness& h, const std::u16string& text) {
    FormulaBar* bar = h.editor->formulaBarView();
    if (!bar->hasFocus()) ASSERT_TRUE(bar->setFocus());
    ASSERT_TRUE(h.host.insertText(text));
}

TEST(FormulaBar, WhetherATapGoesIntoTheFormula) {
    SheetEditorHarness h;
    FormulaBar* bar = h.editor->formulaBarView();
    struct Case {
        const char16_t* text;
        bool takes;
    };
    // clang-format off
    const Case cases[] = {
        {u"=", true}, {u"=SUM(", true}, {u"=A1*", true}, {u"=A1+", true}, {u"=IF(A1,", true},
        {u"=A1-", true}, {u"=A1/", true}, {u"=A1<", true}, {u"=A1>", true}, {u"=A1^", true},
        {u"=SUM(A1:", true}, {u"=A1:", false}, {u"=SUM(A1", false}, {u"=SUM(A1)", false},
        {u"=1.", false}, {u"=A1 ", false}, {u"=\"a\"", false}, {u"=A1&", false}, {u"", false},
    };
    // clang-format on
    ASSERT_TRUE(bar->setFocus());
    for (const Case& c : cases) {
        bar->setFormula(String::literal(c.text));
        EXPECT_EQ(bar->cellClickWillUpdateFormula(), c.takes) << utf8(bar->Formula());
    }
    // Not being edited, no text takes a tap.
    bar->setFormula(String::literal(u"=SUM("));
    bar->hideKeyboard();
    EXPECT_FALSE(bar->cellClickWillUpdateFormula());
}

TEST(FormulaBar, AppendedReferenceIsReplacedUntilTypedOver) {
    SheetEditorHarness h;
    FormulaBar* bar = h.editor->formulaBarView();
    typeIntoBar(h, u"=");
    EXPECT_EQ(utf8(bar->currentFormula()), "=");
    bar->appendFormula(String::literal(u"B3").get());
    EXPECT_EQ(utf8(bar->Formula()), "=B3");
    bar->appendFormula(String::literal(u"C7").get());
    EXPECT_EQ(utf8(bar->Formula()), "=C7");
    // The text still ends in the reference, so the bar takes a tap although C7 ends in a digit.
    EXPECT_TRUE(bar->cellClickWillUpdateFormula());
    // A keystroke makes the reference typed text.
    ASSERT_TRUE(h.host.insertText(u"+"));
    EXPECT_EQ(utf8(bar->Formula()), "=C7+");
    EXPECT_EQ(utf8(bar->currentFormula()), "=C7+");
    EXPECT_EQ(bar->appendedFormula(), nullptr);
    // A new cell's text leaves an appended reference as it was.
    bar->appendFormula(String::literal(u"D1").get());
    bar->setFormula(String::literal(u"x"));
    EXPECT_EQ(utf8(bar->appendedFormula()), "D1");
    // A change past the end of the text is refused and changes nothing.
    EXPECT_FALSE(bar->textFieldShouldChangeCharactersInRange(bar->formulaField(), 1, 5, u"y"));
    EXPECT_EQ(utf8(bar->currentFormula()), "x");
}

TEST(FormulaBar, ClearButtonRestoresTheStoredTextFirst) {
    SheetEditorHarness h;
    h.sheet->SetCellValue(0, 0, String::literal(u"stored").get(), nullptr);
    h.editor->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    FormulaBar* bar = h.editor->formulaBarView();
    typeIntoBar(h, u" more");
    EXPECT_EQ(utf8(bar->Formula()), "stored more");
    EXPECT_FALSE(bar->textFieldShouldClear(bar->formulaField()));
    EXPECT_EQ(utf8(bar->Formula()), "stored");
    EXPECT_TRUE(bar->textFieldShouldClear(bar->formulaField()));
}

TEST(FormulaBar, TapOnTheAddressOpensGoToCellOnlyForASingleTap) {
    SheetEditorHarness h;
    FormulaBar* bar = h.editor->formulaBarView();
    bar->setFrame(RectMake(0, 600, 1024, FormulaBar::kHeight));
    h.host.window()->addSubview(Ref<UIView>(bar));
    h.host.runUntilIdle();
    UIAlertView::takeShownAlerts();
    h.host.advance(1);
    h.host.tap({20, 610});
    std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->tag(), WorkSheetViewController::kGotoCellAlertTag);
    shown[0]->dismissWithClickedButtonIndex(0);
    h.host.runUntilIdle();
    // The second touch of a double tap opens nothing.
    h.host.advance(1);
    h.host.tap({20, 610});
    UIAlertView::currentAlert()->dismissWithClickedButtonIndex(0);
    UIAlertView::takeShownAlerts();
    h.host.advance(0.1);
    h.host.tap({20, 610});
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    // A tap on the field edits, it asks nothing.
    h.host.advance(1);
    h.host.tap({600, 610});
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    EXPECT_TRUE(bar->hasFocus());
    bar->hideKeyboard();
    bar->removeFromSuperview();
}

TEST(WorkSheetEntry, TappedCellsBecomeReferences) {
    SheetEditorHarness h;
    FormulaBar* bar = h.editor->formulaBarView();
    h.tap(h.cell(9, 0));
    typeIntoBar(h, u"=SUM(");
    h.tap(h.cell(3, 2));
    EXPECT_EQ(utf8(bar->Formula()), "=SUM(C4)");
    h.tap(h.cell(6, 3));
    EXPECT_EQ(utf8(bar->Formula()), "=SUM(D7)");
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(9, 0, 1, 1, false, false)));

    // A block dragged while the text ends in an operator; no bracket is open, none is closed.
    bar->setFormula(String::literal(u"=A1+"));
    h.tap(h.cell(3, 2));
    EXPECT_EQ(utf8(bar->Formula()), "=A1+C4");
    h.host.advance(0.1);
    h.host.touchDown(1, h.cell(3, 2));
    h.host.touchMove(1, h.cell(6, 3));
    h.host.touchMove(1, h.cell(8, 4));
    h.host.touchUp(1, h.cell(8, 4));
    EXPECT_EQ(utf8(bar->Formula()), "=A1+C4:E9");
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(9, 0, 1, 1, false, false)));

    // Two brackets open: the reference closes none of them.
    bar->setFormula(String::literal(u"=IF(SUM("));
    h.tap(h.cell(0, 0));
    EXPECT_EQ(utf8(bar->Formula()), "=IF(SUM(A1");

    // A digit at the end: the tap commits the typed text into the edited cell and moves on.
    bar->setFormula(String::literal(u""));
    ASSERT_TRUE(h.host.insertText(u"=5"));
    h.tap(h.cell(2, 5));
    EXPECT_EQ(cellEdit(h.sheet, 0, 9), "=5");
    EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(2, 5, 1, 1, false, false)));
    EXPECT_EQ(utf8(bar->Coord()), "F3");
    bar->hideKeyboard();
}

TEST(WorkSheetEntry, CommitStoresTheTextAndMovesDown) {
    struct Case {
        const char* name;
        const char16_t* text;
        GridRegion selected;
        std::string stored;  // the edit string afterwards
        GridRegion after;
    };
    const GridRegion one = GridRegionMake(4, 1, 1, 1, false, false);
    const GridRegion block = GridRegionMake(4, 1, 2, 2, false, false);
    // clang-format off
    const Case cases[] = {
        {"a number", u"42", one, "42", GridRegionMake(5, 1, 1, 1, false, false)},
        {"a formula", u"=2*21", one, "=2*21", GridRegionMake(5, 1, 1, 1, false, false)},
        {"a text", u"  padded", one, "  padded", GridRegionMake(5, 1, 1, 1, false, false)},
        {"nothing: the cell emptied", u"", one, "", GridRegionMake(5, 1, 1, 1, false, false)},
        {"several cells selected stay", u"7", block, "7", block},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetEditorHarness h;
        h.sheet->SetCellValue(1, 4, String::literal(u"old").get(), nullptr);
        h.book->SetClean(true);
        h.editor->setSelectedRegion(c.selected);
        FormulaBar* bar = h.editor->formulaBarView();
        ASSERT_TRUE(bar->setFocus());
        bar->setFormula(String::literal(c.text));
        ASSERT_TRUE(h.host.key("Enter"));
        EXPECT_EQ(cellEdit(h.sheet, 1, 4), c.stored);
        EXPECT_TRUE(RegionIs(h.selection(), c.after));
        EXPECT_TRUE(h.editor->IsDirty());
        EXPECT_EQ(utf8(h.editor->prevEditString().get()),
                  cellEdit(h.sheet, uint32_t(c.after.col), uint32_t(c.after.row)));
    }
}

TEST(WorkSheetEntry, CommitKeepsInsideTheSheet) {
    SheetEditorHarness h;
    FormulaBar* bar = h.editor->formulaBarView();
    // The sheet's last row: the value is stored and the selection stays on it.
    const int32_t last = int32_t(Worksheet::kMaxRows) - 1;
    h.editor->setSelectedRegion(GridRegionMake(last, 0, 1, 1, false, false));
    bar->setFormula(String::literal(u"end"));
    h.editor->cellFormulaChanged(true);
    EXPECT_EQ(cellEdit(h.sheet, 0, uint32_t(last)), "end");
    EXPECT_EQ(h.selection().row, last);
    // A cell past the sheet's limits takes nothing, and the workbook stays clean.
    h.book->SetClean(true);
    bar->setRow(int32_t(Worksheet::kMaxRows));
    bar->setFormula(String::literal(u"lost?"));
    h.editor->cellFormulaChanged(true);
    EXPECT_FALSE(h.editor->IsDirty());
    bar->setRow(-1);
    h.editor->cellFormulaChanged(true);
    EXPECT_FALSE(h.editor->IsDirty());
}

TEST(WorkSheetEntry, UnchangedTextOrAnotherSheetStoresNothing) {
    SheetEditorHarness h;
    h.sheet->SetCellValue(1, 1, String::literal(u"5").get(), nullptr);
    h.book->SetClean(true);
    h.tap(h.cell(1, 1));
    h.tap(h.cell(2, 2));
    EXPECT_FALSE(h.editor->IsDirty());
    // Typed on one sheet, another chosen: the text is dropped, not written anywhere.
    typeIntoBar(h, u"typed");
    h.editor->worksheetDidChange();
    h.editor->formulaBarView()->hideKeyboard();
    h.tap(h.cell(0, 0));
    EXPECT_EQ(cellEdit(h.sheet, 2, 2), "");
    EXPECT_EQ(cellEdit(h.sheet, 0, 0), "");
    EXPECT_FALSE(h.editor->IsDirty());
}

TEST(WorkSheetEntry, CellNamesAndTheirReadings) {
    SheetEditorHarness h;
    h.editor->setSelectedRegion(GridRegionMake(9, 26, 1, 1, false, false));
    EXPECT_EQ(utf8(h.editor->formulaBarView()->Coord()), "AA10");
    h.editor->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    EXPECT_EQ(utf8(h.editor->formulaBarView()->Coord()), "A1");
    struct Reading {
        const char16_t* text;
        int32_t value;
    };
    // clang-format off
    const Reading columns[] = {{u"c", 2}, {u"A", 0}, {u"ab", 27}, {u"AA", 26}, {u"BA", 52}, {u"abc", 0}, {u"", 0}};
    const Reading rows[] = {{u"1", 0}, {u"45", 44}, {u"x9", -1}, {u"", -1}, {u"99999999999", 2147483646}};
    // clang-format on
    for (const Reading& r : columns)
        EXPECT_EQ(WorkSheetViewController::colFromString(String::literal(r.text).get()), r.value) << r.value;
    for (const Reading& r : rows)
        EXPECT_EQ(WorkSheetViewController::rowFromString(String::literal(r.text).get()), r.value) << r.value;
}

// The go-to-cell prompt answered with a text and a button.
void goToCell(SheetEditorHarness& h, const char16_t* text, int32_t button) {
    UIAlertView::takeShownAlerts();
    h.editor->coordTouched();
    std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    UIAlertView* alert = shown[0].get();
    EXPECT_EQ(alert->tag(), WorkSheetViewController::kGotoCellAlertTag);
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    alert->textFieldAtIndex(0)->setText(String::literal(text));
    alert->dismissWithClickedButtonIndex(button);
    h.host.runUntilIdle();
}

TEST(WorkSheetAlerts, GoToCell) {
    struct Case {
        const char16_t* text;
        int32_t button;
        int32_t row, col;  // where the selection is afterwards (it starts at B2)
    };
    // clang-format off
    const Case cases[] = {
        {u"C45", 1, 44, 2}, {u"c45", 1, 44, 2}, {u"45", 1, 44, 0}, {u"A0", 1, 0, 0}, {u"Z100", 1, 99, 25},
        {u"AB", 1, 1, 1}, {u"", 1, 1, 1}, {u"A5000", 1, 1, 1}, {u"ZZZZZZ1", 1, 1, 1},
        {u"A99999999999", 1, 1, 1}, {u"C45", 0, 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(String::literal(c.text)->toUTF8() + (c.button ? " OK" : " Cancel"));
        SheetEditorHarness h;
        h.editor->setSelectedRegion(GridRegionMake(1, 1, 1, 1, false, false));
        goToCell(h, c.text, c.button);
        EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(c.row, c.col, 1, 1, false, false)));
    }
}

TEST(WorkSheetAlerts, TagTableAndDirtyState) {
    SheetEditorHarness h;
    h.book->SetClean(true);
    EXPECT_FALSE(h.editor->IsDirty());
    h.editor->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    h.editor->formulaBarView()->setFormula(String::literal(u"1"));
    h.editor->cellFormulaChanged(false);
    EXPECT_TRUE(h.editor->IsDirty());
    h.editor->markClean();
    EXPECT_FALSE(h.editor->IsDirty());
    // Tags outside the table are not the editor's; the table's are, whatever the button.
    for (int32_t tag : {0, 1, 2, 3, 4, 5, 99, 100, 3001}) {
        Ref<UIAlertView> alert = make<UIAlertView>();
        alert->setTag(tag);
        alert->addButtonWithTitle(String::literal(u"No"));
        const bool mine = tag == 0 || tag == 1 || tag == 2 || tag == 3 || tag == 100;
        // Without an editor base there is nothing to leave or load: no tag 4 either.
        if (tag == 1 || tag == 3) continue;
        EXPECT_EQ(h.editor->handleAlertView(alert.get(), 0), mine) << tag;
    }
    // Cancel with unsaved changes asks first (tag 2, "No" then "Yes"); without, it asks nothing.
    h.editor->formulaBarView()->setFormula(String::literal(u"2"));
    h.editor->cellFormulaChanged(false);
    UIAlertView::takeShownAlerts();
    h.editor->cancelWorksheet();
    std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->tag(), WorkSheetViewController::kCancelChangesAlertTag);
    EXPECT_EQ(utf8(shown[0]->buttonTitleAtIndex(0)), "No");
    EXPECT_EQ(utf8(shown[0]->buttonTitleAtIndex(1)), "Yes");
    shown[0]->dismissWithClickedButtonIndex(0);
    EXPECT_TRUE(h.editor->IsDirty());
    EXPECT_EQ(cellEdit(h.sheet, 0, 0), "2");
    // The confirmation is made once and kept.
    h.editor->cancelWorksheet();
    EXPECT_EQ(UIAlertView::takeShownAlerts().at(0).get(), shown[0].get());
    UIAlertView::currentAlert()->dismissWithClickedButtonIndex(0);
    // Nothing to save: the editor leaves at once, its workbook let go.
    h.editor->markClean();
    h.editor->cancelWorksheet();
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    EXPECT_EQ(h.controller->workbook(), nullptr);
}

}  // namespace
}  // namespace tsr::testing
