// The find screen and the sort dialog on the headless host, pushed on a navigation controller:
// their rows, the choosers their option rows open, their bar buttons and what they hand over; and
// the worksheet controller's region rule for a sort of whole rows or whole columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/spreadsheet/SortRegionViewController.h"
#include "Classes/UI/spreadsheet/TsrSearchViewController.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/DialogTaps.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// A null text reads as "(none)", which keeps it apart from a text that is there but empty.
// Comparisons with "" therefore fail on a missing string instead of passing.
std::string dialogText(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

// Column comes before row here, while GridRegionMake takes row first: D2 is (3, 1) in this call
// and (1, 3) in a region. The error is not looked at, so a refused write shows up in a later
// expectation on the cell.
void putDialogCell(Worksheet* sheet, int32_t col, int32_t row, const std::u16string& text) {
    WorksheetError error;
    sheet->SetCellValue(uint32_t(col), uint32_t(row), String::create(text).get(), &error);
}

// An empty cell is expected to read as "", not "(none)". The temporary string lives until
// dialogText has copied it into the result.
std::string shownDialogCell(Worksheet* sheet, int32_t col, int32_t row) {
    return dialogText(sheet->cellValueForColumn(uint32_t(col), uint32_t(row)).get());
}

// A screen pushed over an empty one, with a person's taps.
struct DialogShown {
    HeadlessHost host;
    Ref<UIViewController> under = make<UIViewController>();
    // Members are built in the order they are declared, so the empty screen has to stand above the
    // navigation controller that takes it as its root.
    Ref<UINavigationController> navigation = make<UINavigationController>(under);
    DialogShown() {
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
    }
    // The push is animated, so the host's time is moved on before the caller reads rows or taps;
    // otherwise the transition could still be running.
    void push(Ref<UIViewController> dialog) {
        navigation->pushViewControllerAnimated(std::move(dialog), true);
        host.advance(0.5);
    }
    void tapRow(UITableView* table, UIIndexPath path) { TapDialogRow(host, table, path); }
    // Callers check the result for null first, because the top screen is a chooser only between
    // the tap on an option row and the pick.
    GenericChooserViewController* chooserOnTop() const {
        return cast<GenericChooserViewController>(navigation->topViewController());
    }
    // The chooser's rows as shown, a tick marked with "*".
    std::vector<std::string> chooserRows() {
        // Without a chooser on top the list comes back empty, so a comparison with the expected
        // rows fails plainly instead of reading through a null pointer.
        std::vector<std::string> rows;
        GenericChooserViewController* chooser = chooserOnTop();
        if (!chooser) return rows;
        UITableView* table = chooser->myTableView();
        for (int32_t i = 0; i < table->numberOfRowsInSection(0); ++i) {
            UITableViewCell* cell = table->cellForRowAtIndexPath({0, i});
            // A row without a cell ends the list early, and the shorter list then fails the
            // comparison.
            if (!cell) break;
            rows.push_back((cell->accessoryType() == UITableViewCell::AccessoryCheckmark ? "*" : "") +
                           dialogText(cell->text()));
        }
        return rows;
    }
    void pressBarButton(const char* title) { PressDialogBarButton(host, navigation.get(), title); }
};

// "(no cell)" means the table gave no cell for the path, while "(none)" means the cell is there
// but has no detail text.
std::string detailOf(UITableView* table, UIIndexPath path) {
    UITableViewCell* cell = table->cellForRowAtIndexPath(path);
    return cell ? dialogText(cell->detailText()) : std::string("(no cell)");
}

std::string labelOf(UITableView* table, UIIndexPath path) {
    UITableViewCell* cell = table->cellForRowAtIndexPath(path);
    return cell ? dialogText(cell->text()) : std::string("(no cell)");
}

}  // namespace

TEST(FindScreen, OptionRowsOpenChoosersWithTheCurrentChoiceTicked) {
    struct Case {
        // The first number is the option row in section 1 of the find screen, the second the row
        // tapped in the chooser that it opens.
        int32_t row, pick;
        std::vector<std::string> listed;  // before the pick, from a screen the editor did not set up
        int32_t type, location;
        bool sensitive;
        std::string shown;
    };
    // The codes are not the chooser's row numbers. For the type, "Contains" is row 0 but code 3,
    // and the default "Whole Word" is row 3 but code 0. For the location, rows 0, 1 and 2 stand
    // for codes 2, 0 and 1. A change to the order of the rows must keep this mapping.
    const Case cases[] = {
        {0, 1, {"Contains", "Begins With", "Ends With", "*Whole Word"}, 1, 0, false, "Begins With"},
        {0, 2, {"Contains", "Begins With", "Ends With", "*Whole Word"}, 2, 0, false, "Ends With"},
        {0, 0, {"Contains", "Begins With", "Ends With", "*Whole Word"}, 3, 0, false, "Contains"},
        {1, 0, {"Value and Formula", "*Value only", "Formula only"}, 0, 2, false, "Value and Formula"},
        {1, 2, {"Value and Formula", "*Value only", "Formula only"}, 0, 1, false, "Formula only"},
        {2, 1, {"*Case insensitive", "Case sensitive"}, 0, 0, true, "Sensitive"},
        {2, 0, {"*Case insensitive", "Case sensitive"}, 0, 0, false, "Insensitive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " pick " + std::to_string(c.pick));
        // Each case gets a new host and screen, so a choice made in one case cannot pass for the
        // default of the next.
        DialogShown shown;
        Ref<TsrSearchViewController> screen = make<TsrSearchViewController>(UITableView::StyleGrouped);
        shown.push(screen);
        UITableView* table = screen->tableView();
        EXPECT_EQ(detailOf(table, {1, 0}), "Whole Word");
        EXPECT_EQ(detailOf(table, {1, 1}), "Value only");
        EXPECT_EQ(detailOf(table, {1, 2}), "Insensitive");
        shown.tapRow(table, {1, c.row});
        ASSERT_NE(shown.chooserOnTop(), nullptr);
        EXPECT_EQ(shown.chooserRows(), c.listed);
        shown.tapRow(shown.chooserOnTop()->myTableView(), {0, c.pick});
        EXPECT_EQ(shown.navigation->topViewController(), screen.get()) << "the chooser closed";
        EXPECT_EQ(screen->searchType(), c.type);
        EXPECT_EQ(screen->searchLocation(), c.location);
        EXPECT_EQ(screen->searchCaseSensitivity(), c.sensitive);
        // The option row may use a shorter wording than the chooser: "Case sensitive" is picked,
        // "Sensitive" is shown.
        EXPECT_EQ(detailOf(table, {1, c.row}), c.shown);
        EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
        // Opened again, the chooser ticks the new choice only.
        shown.tapRow(table, {1, c.row});
        std::vector<std::string> again = shown.chooserRows();
        int ticks = 0;
        // Counting the marks catches an old tick left beside the new one, which a look at the
        // picked row alone would miss.
        for (const std::string& row : again) ticks += row[0] == '*';
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(again.at(size_t(c.pick))[0], '*');
    }
}

TEST(FindScreen, TextRowKeyboardAndButtons) {
    DialogShown shown;
    Ref<TsrSearchViewController> screen = make<TsrSearchViewController>(UITableView::StyleGrouped);
    int searches = 0, cancels = 0;
    std::string handedText;
    screen->setExitPageAction([&] {
        ++searches;
        // The text is read while the action runs, which shows that the field still holds it at the
        // moment of the handover.
        handedText = dialogText(screen->searchText()->text());
    });
    shown.push(screen);
    UITableView* table = screen->tableView();
    EXPECT_EQ(dialogText(screen->tableViewTitleForHeaderInSection(table, 0).get()), "Search For");
    EXPECT_EQ(dialogText(screen->tableViewTitleForHeaderInSection(table, 1).get()), "Search Options");
    EXPECT_EQ(labelOf(table, {1, 0}), "Type");
    EXPECT_EQ(labelOf(table, {1, 1}), "Location");
    EXPECT_EQ(labelOf(table, {1, 2}), "Case Sensitivity");
    UITextField* field = screen->searchText();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isFirstResponder());
    // Typed text goes to the first responder, so the focus asserted above is a precondition of
    // this step.
    ASSERT_TRUE(shown.host.insertText(u"Apple pie"));
    // Return hides the keyboard and searches nothing.
    shown.host.key("Enter");
    shown.host.runUntilIdle();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(searches, 0);
    // The text row takes no selection and keeps its field across a reload.
    EXPECT_EQ(screen->tableViewWillSelectRowAtIndexPath(table, {0, 0}), std::nullopt);
    shown.tapRow(table, {0, 0});
    EXPECT_EQ(shown.navigation->topViewController(), screen.get());
    // A reload asks for the cells again. The same field must then sit in the content view of
    // whichever cell now stands for the row, or the typed text would be lost with the old cell.
    screen->reload();
    shown.host.runUntilIdle();
    EXPECT_EQ(screen->searchText(), field);
    EXPECT_EQ(field->superview(), table->cellForRowAtIndexPath({0, 0})->contentView());
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::LandscapeRight));
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::Portrait));
    shown.pressBarButton("Search");
    EXPECT_EQ(shown.navigation->topViewController(), shown.under.get()) << "Search closes the screen";
    EXPECT_EQ(searches, 1);
    // The text has outlived the loss of focus and the reload.
    EXPECT_EQ(handedText, "Apple pie");

    // Cancel without a cancel action closes the screen and calls nothing; with one, it is called.
    for (bool withAction : {false, true}) {
        DialogShown again;
        Ref<TsrSearchViewController> other = make<TsrSearchViewController>(UITableView::StyleGrouped);
        // This action shares its counter with the Search press above, so a Cancel that ran it
        // would raise the count past 1.
        other->setExitPageAction([&] { ++searches; });
        if (withAction) other->setCancelAction([&] { ++cancels; });
        again.push(other);
        again.pressBarButton("Cancel");
        EXPECT_EQ(again.navigation->topViewController(), again.under.get());
    }
    EXPECT_EQ(searches, 1);
    // Two Cancel presses give one call, the one from the pass that set an action.
    EXPECT_EQ(cancels, 1);
}

namespace {

// A sort dialog over a sheet of an in-memory workbook, pushed on its own navigation controller.
struct SortDialogShown : DialogShown {
    SheetEditorHarness sheetHarness;
    Ref<SortRegionViewController> dialog = make<SortRegionViewController>(UITableView::StyleGrouped);
    int sorted = 0, cancelled = 0;
    // The region and the grid controller are set before the push, so the dialog has both when its
    // rows are first shown.
    explicit SortDialogShown(const GridRegion& region) {
        dialog->setSortRegion(region);
        dialog->setGridController(sheetHarness.controller.get());
        // The action keeps a pointer to this object, so the object must stay where it was built;
        // the tests hold it as a local and do not copy it.
        dialog->setExitPageAction([this] { ++sorted; });
        push(dialog);
    }
    Worksheet* sheet() { return sheetHarness.sheet; }
    UITableView* table() { return dialog->tableView(); }
    // Pick 0 is top to bottom and pick 1 left to right. A failed ASSERT leaves just this helper,
    // and the calling test goes on with its next line.
    void chooseDirection(int32_t pick) {
        tapRow(table(), {0, 0});
        ASSERT_NE(chooserOnTop(), nullptr);
        tapRow(chooserOnTop()->myTableView(), {0, pick});
    }
    // The pick counts from the region's first column or row, so pick 2 in a region over C to E
    // means column E.
    void chooseKey(int32_t pick) {
        tapRow(table(), {1, 0});
        ASSERT_NE(chooserOnTop(), nullptr);
        tapRow(chooserOnTop()->myTableView(), {0, pick});
    }
    // Segment 1 is descending. Its rectangle is converted to window coordinates, which is what a
    // null view stands for, and its centre is tapped, so the choice goes through the control's own
    // touch handling. A segment at x 100 that is 60 wide is tapped at x 130.
    void tapDescending() {
        UISegmentedControl* control = dialog->ascendingControl();
        const Rect r = control->convertRectToView(control->rectForSegmentAtIndex(1), nullptr);
        host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        host.runUntilIdle();
    }
};

}  // namespace

TEST(SortDialog, BlockSortedByTheKeyColumnNamedByItsTitle) {
    // C3:E12: rows 2 to 11, columns 2 to 4; column D holds the key.
    SortDialogShown shown(GridRegionMake(2, 2, 10, 3, false, false));
    // Each digit occurs once, so the sorted order has no ties and can be compared as one string of
    // ten characters.
    const std::u16string keys[] = {u"5", u"9", u"1", u"7", u"3", u"8", u"2", u"6", u"4", u"0"};
    for (int32_t i = 0; i < 10; ++i) {
        putDialogCell(shown.sheet(), 2, 2 + i, u"r" + std::u16string(1, char16_t(u'a' + i)));
        putDialogCell(shown.sheet(), 3, 2 + i, keys[i]);
    }
    putDialogCell(shown.sheet(), 3, 1, u"above");  // outside the region
    putDialogCell(shown.sheet(), 3, 12, u"-5");  // below it
    EXPECT_EQ(detailOf(shown.table(), {0, 0}), "Top to bottom");
    EXPECT_EQ(labelOf(shown.table(), {1, 0}), "Sort Column");
    EXPECT_EQ(detailOf(shown.table(), {1, 0}), "Column C");
    EXPECT_EQ(dialogText(shown.dialog->tableViewTitleForHeaderInSection(shown.table(), 0).get()), "Sort details");
    shown.tapRow(shown.table(), {1, 0});
    EXPECT_EQ(shown.chooserRows(), (std::vector<std::string>{"*Column C", "Column D", "Column E"}));
    // Pick 1 is added to the region's first column: 2 + 1 = 3, column D.
    shown.tapRow(shown.chooserOnTop()->myTableView(), {0, 1});
    EXPECT_EQ(detailOf(shown.table(), {1, 0}), "Column D");
    EXPECT_TRUE(shown.dialog->bAscending());
    shown.tapDescending();
    EXPECT_FALSE(shown.dialog->bAscending());
    shown.pressBarButton("Sort");
    EXPECT_EQ(shown.sorted, 1);
    EXPECT_EQ(shown.navigation->topViewController(), shown.under.get());
    std::string order;
    for (int32_t i = 0; i < 10; ++i) order += shownDialogCell(shown.sheet(), 3, 2 + i);
    EXPECT_EQ(order, "9876543210");
    // The key 9 stood at i = 1 beside "rb", so after a descending sort that label heads column C.
    // Had the key column alone moved, "ra" would still be there.
    EXPECT_EQ(shownDialogCell(shown.sheet(), 2, 2), "rb") << "the rows moved whole";
    EXPECT_EQ(shownDialogCell(shown.sheet(), 3, 1), "above");
    EXPECT_EQ(shownDialogCell(shown.sheet(), 3, 12), "-5");
}

// A block with cells merged across two of its rows is not sorted: the dialog closes as after a
// sort, every cell stays, and an alert says why.
TEST(SortDialog, MergedCellsAcrossRowsStopTheSortWithAnAlert) {
    SortDialogShown shown(GridRegionMake(0, 0, 4, 2, false, false));
    const std::u16string keys[] = {u"3", u"1", u"4", u"2"};
    for (int32_t i = 0; i < 4; ++i) putDialogCell(shown.sheet(), 0, i, keys[i]);
    putDialogCell(shown.sheet(), 1, 1, u"tall");
    shown.sheet()->MergeCells(1, 1, 0, 1);
    // Shown alerts are kept outside the test's own objects, so the list is emptied first and the
    // alert found below comes from this sort.
    UIAlertView::takeShownAlerts();
    shown.pressBarButton("Sort");
    // The exit action runs although nothing was sorted, so it reports that the dialog is done, not
    // that cells have moved.
    EXPECT_EQ(shown.sorted, 1);
    std::string order;
    for (int32_t i = 0; i < 4; ++i) order += shownDialogCell(shown.sheet(), 0, i);
    // An ascending sort on the default key column A would have given "1234".
    EXPECT_EQ(order, "3142");
    EXPECT_EQ(shownDialogCell(shown.sheet(), 1, 1), "tall");
    ASSERT_NE(UIAlertView::currentAlert(), nullptr);
    EXPECT_EQ(dialogText(UIAlertView::currentAlert()->title()), "Sort Failed");
    EXPECT_EQ(dialogText(UIAlertView::currentAlert()->message()),
              "Cells merged across rows or columns cannot be sorted.");
    UIAlertView::currentAlert()->dismissWithClickedButtonIndex(0);
    UIAlertView::takeShownAlerts();
}

TEST(SortDialog, WholeRowsAndWholeColumnsReachTheirLimits) {
    // Whole rows 4 and 5 (index 3): left to right by row 4, columns through index 78.
    {
        // For whole rows the column count is 0 and the flag stands in for it; the dialog supplies
        // the limit itself.
        SortDialogShown shown(GridRegionMake(3, 0, 2, 0, true, false));
        EXPECT_EQ(detailOf(shown.table(), {0, 0}), "Left to right");
        EXPECT_EQ(labelOf(shown.table(), {1, 0}), "Sort Row");
        EXPECT_EQ(detailOf(shown.table(), {1, 0}), "Row 4");
        putDialogCell(shown.sheet(), 0, 3, u"3");
        putDialogCell(shown.sheet(), 78, 3, u"1");  // the last column reached
        putDialogCell(shown.sheet(), 79, 3, u"0");  // beyond it
        // Descending puts 3 first, then 1, then the blanks. The 1 moves from column index 78 to
        // index 1 and leaves 78 empty, while the 0 at index 79 stays outside.
        shown.tapDescending();
        shown.pressBarButton("Sort");
        EXPECT_EQ(shownDialogCell(shown.sheet(), 0, 3), "3");
        EXPECT_EQ(shownDialogCell(shown.sheet(), 1, 3), "1") << "column index 78 was in the sort";
        EXPECT_EQ(shownDialogCell(shown.sheet(), 78, 3), "");
        EXPECT_EQ(shownDialogCell(shown.sheet(), 79, 3), "0");
    }
    // Whole columns: top to bottom through row index 999; the left-to-right key lists 999 rows.
    {
        SortDialogShown shown(GridRegionMake(0, 1, 0, 1, false, true));
        EXPECT_EQ(detailOf(shown.table(), {0, 0}), "Top to bottom");
        putDialogCell(shown.sheet(), 1, 0, u"5");
        putDialogCell(shown.sheet(), 1, 999, u"2");
        putDialogCell(shown.sheet(), 1, 1000, u"1");
        shown.chooseDirection(1);
        EXPECT_EQ(detailOf(shown.table(), {1, 0}), "Row 1");
        shown.tapRow(shown.table(), {1, 0});
        GenericChooserViewController* chooser = shown.chooserOnTop();
        ASSERT_NE(chooser, nullptr);
        // The titles count from 1, so the last of the 999 entries, "Row 999", is row index 998.
        EXPECT_EQ(chooser->selections().size(), 999u);
        EXPECT_EQ(dialogText(chooser->selections().back()->description().get()), "Row 999");
        shown.tapRow(chooser->myTableView(), {0, 0});
        // The direction goes back to top to bottom before the sort, since the listing above needed
        // the other one.
        shown.chooseDirection(0);
        shown.tapDescending();
        shown.pressBarButton("Sort");
        EXPECT_EQ(shownDialogCell(shown.sheet(), 1, 0), "5");
        // The 2 climbs from row index 999 to index 1, past the blanks, while the 1 at index 1000
        // is out of reach.
        EXPECT_EQ(shownDialogCell(shown.sheet(), 1, 1), "2") << "row index 999 was in the sort";
        EXPECT_EQ(shownDialogCell(shown.sheet(), 1, 999), "");
        EXPECT_EQ(shownDialogCell(shown.sheet(), 1, 1000), "1");
    }
}

TEST(SortDialog, DirectionResetsTheKeyAndCancelSortsNothing) {
    SortDialogShown shown(GridRegionMake(2, 2, 3, 3, false, false));
    putDialogCell(shown.sheet(), 2, 2, u"b");
    putDialogCell(shown.sheet(), 2, 3, u"a");
    shown.chooseKey(2);
    EXPECT_EQ(detailOf(shown.table(), {1, 0}), "Column E");
    shown.chooseDirection(1);
    // The offset must go back to 0 with the direction, because it would count along the other
    // axis: the 2 that meant column E would now mean row 5.
    EXPECT_EQ(shown.dialog->sortRowOrColumnOffset(), 0);
    EXPECT_EQ(labelOf(shown.table(), {1, 0}), "Sort Row");
    EXPECT_EQ(detailOf(shown.table(), {1, 0}), "Row 3");
    EXPECT_EQ(shown.table()->indexPathForSelectedRow(), std::nullopt);
    EXPECT_FALSE(shown.dialog->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::Portrait));
    // The action is set after the dialog is already on screen and must still be the one that the
    // button calls.
    shown.dialog->setCancelAction([&shown] { ++shown.cancelled; });
    shown.pressBarButton("Cancel");
    EXPECT_EQ(shown.cancelled, 1);
    EXPECT_EQ(shown.sorted, 0);
    EXPECT_EQ(shown.navigation->topViewController(), shown.under.get());
    EXPECT_EQ(shownDialogCell(shown.sheet(), 2, 2), "b");
}

TEST(SortRegionRule, WholeColumnsAndRowsCutToTheirData) {
    struct Case {
        const char* name;
        GridRegion selection;
        std::vector<std::pair<int32_t, int32_t>> data;  // (col, row)
        GridRegion want;
    };
    // The cut runs from the first to the last index with data, gaps included: rows 3, 10 and 19
    // give a start of 3 and a count of 19 - 3 + 1 = 17. Data in columns outside the selection does
    // not count, as with A1 and D41 in the second case. Row index 999 and column index 78 lie past
    // the search, and a column with no data before that becomes one cell at its first row.
    const Case cases[] = {
        {"column B, data B4:B20",
         GridRegionMake(0, 1, 0, 1, false, true),
         {{1, 3}, {1, 10}, {1, 19}},
         GridRegionMake(3, 1, 17, 1, false, false)},
        {"columns B:C, data B3:B5 and C10",
         GridRegionMake(0, 1, 0, 2, false, true),
         {{1, 2}, {1, 3}, {1, 4}, {2, 9}, {0, 0}, {3, 40}},
         GridRegionMake(2, 1, 8, 2, false, false)},
        {"column, data only from row 1000",
         GridRegionMake(0, 4, 0, 1, false, true),
         {{4, 999}, {4, 2000}},
         GridRegionMake(0, 4, 1, 1, false, false)},
        {"row 3, data D3:F3",
         GridRegionMake(2, 0, 1, 0, true, false),
         {{3, 2}, {5, 2}, {9, 3}},
         GridRegionMake(2, 3, 1, 3, false, false)},
        {"row, data in column index 78 left out",
         GridRegionMake(2, 0, 1, 0, true, false),
         {{3, 2}, {78, 2}},
         GridRegionMake(2, 3, 1, 1, false, false)},
        {"a block is kept, blank rows and all",
         GridRegionMake(4, 1, 6, 2, false, false),
         {{1, 5}},
         GridRegionMake(4, 1, 6, 2, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetEditorHarness on;
        for (auto [col, row] : c.data) putDialogCell(on.sheet, col, row, u"x");
        // The rule reads the editor's selection, so setting the region variable alone would not be
        // enough.
        on.editor->setSelectedRegion(c.selection);
        GridRegion region = c.selection;
        on.editor->adjustSortRegion(&region);
        EXPECT_TRUE(RegionIs(region, c.want));
    }
}

TEST(SortRegionRule, EmptyShownTextsAtTheEdgeAndOnlyTheGivenRegionWritten) {
    SheetEditorHarness on;
    putDialogCell(on.sheet, 1, 3, u"x");
    putDialogCell(on.sheet, 1, 5, u"y");
    putDialogCell(on.sheet, 1, 8, u"=\"\"");  // shows nothing
    // The formula cell must show nothing for the case to mean anything: it has content at row 8
    // but no text to see.
    ASSERT_EQ(shownDialogCell(on.sheet, 1, 8), "");
    on.editor->setSelectedRegion(GridRegionMake(0, 1, 0, 1, false, true));
    // The rule reads the selection, not the region it is given, and keeps the region's columns.
    GridRegion region = GridRegionMake(7, 6, 2, 3, false, false);
    on.editor->adjustSortRegion(&region);
    // The rows come from the selection's data: 3 to 5, a count of 3, with the formula at row 8
    // left out. Column 6 and width 3 come from the region passed in.
    EXPECT_TRUE(RegionIs(region, GridRegionMake(3, 6, 3, 3, false, false)));
    // The selection is still the whole column, so the result went to the caller's region and not
    // to the grid.
    EXPECT_TRUE(RegionIs(on.grid->selectedRegion(), GridRegionMake(0, 1, 0, 1, false, true)));
}
