// Find and sort in the worksheet editor as the shell shows it, on the headless host at phone and
// tablet size, over a book openpyxl wrote and LibreOffice recalculated
// (tests/fixtures/sheet-editor/find-sort, see its NOTE): the find screen opened from the menu or
// the format strip, typed into and its options picked in the choosers, the find bar's count and
// Next; the matches visited against a scan of the same book by openpyxl (check_find.py); the sort
// dialog opened over a block, whole columns and whole rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/MenuItem.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/SortRegionViewController.h"
#include "Classes/UI/spreadsheet/TsrSearchViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/DialogTaps.h"
#include "tests/Classes/UI/spreadsheet/SheetDocumentOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

const std::string kFindSortFixtures = FixturePath("sheet-editor/find-sort/");

std::string findText(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

bool showsPicture(const MenuItem* item, const char* name) {
    const Ref<UIImage> named = ApplicationBundleImageNamed(String::fromUTF8(name).get());
    if (!item->menuImage() || !named) return false;
    const Ref<Data> shown = item->menuImage()->pngData(), wanted = named->pngData();
    return shown && wanted && shown->isEqual(wanted.get());
}

bool RegionIsCellBlock(const GridRegion& r, int32_t row, int32_t col, int32_t rows, int32_t cols) {
    return r.row == row && r.col == col && r.rowExtent == rows && r.colExtent == cols && !r.rowSelected &&
           !r.colSelected;
}

struct FindSortWindow {
    const char* name;
    Size size;
};
const FindSortWindow kFindSortWindows[] = {{"tablet", HeadlessHost::kTabletSize}, {"phone", HeadlessHost::kPhoneSize}};

// One editor over a copy of the book, pushed on a navigation controller.
struct FindSortEditor : SheetDocumentOnHost {
    bool tablet;

    explicit FindSortEditor(Size window)
        : SheetDocumentOnHost(window), tablet(window.width > HeadlessHost::kPhoneSize.width) {
        const std::string fixture = "find-sort.xlsx";
        std::filesystem::copy_file(kFindSortFixtures + fixture, folder.native(fixture));
        editor->setShowSaveButton(true);
        open(fixture);
    }
    ~FindSortEditor() {
        editor->dismissExistingPopovers();
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    GridView* grid() const { return sheet->worksheetView(); }
    Worksheet* cells() const { return sheet->gridController()->currentWorksheet(); }
    void showSheet(const char16_t* name) {
        Worksheet* found = sheet->gridController()->workbook()->FindWorksheetByName(String::literal(name).get());
        ASSERT_NE(found, nullptr);
        sheet->gridController()->setCurrentWorksheet(found);
        grid()->redraw();
        host.runUntilIdle();
    }
    static Point middleOf(UIView* view) { return DialogMiddleOf(view); }
    // The navigation controller a dialog shows in: the popover's on a tablet, the editor's on a phone.
    UINavigationController* dialogNavigation() {
        if (!tablet) return navigation.get();
        UIPopoverController* popover = editor->popOverController();
        return popover ? cast<UINavigationController>(popover->contentViewController()) : nullptr;
    }
    UIViewController* dialogOnTop() {
        UINavigationController* shown = dialogNavigation();
        return shown ? shown->topViewController() : nullptr;
    }
    // From the tools menu on a phone, from the format strip's sort and find control on a tablet.
    void openCommand(int32_t segment, const char* menuLabel) {
        if (tablet) {
            std::vector<Ref<UIBarButtonItem>> strip = editor->formatBarItems(sheet->formatBarView());
            ASSERT_GT(strip.size(), size_t(WorkSheetViewController::kSortSearchBarItem));
            auto* control = cast<UISegmentedControl>(strip[WorkSheetViewController::kSortSearchBarItem]->customView());
            ASSERT_NE(control, nullptr);
            control->setSelectedSegmentIndex(segment);
            control->sendActionsForControlEvents(UIControlEventValueChanged);
        } else {
            bool ran = false;
            for (const Ref<UIBarButtonItem>& entry : editor->commandMenuItems(sheet->toolBarView())) {
                auto* parent = cast<MenuItem>(entry.get());
                if (!parent) continue;
                if (parent->subItems().empty()) {
                    // The sort entry has no caption: it is the one showing the sort picture.
                    if (menuLabel == std::string("sort.png") && showsPicture(parent, "sort.png"))
                        ran = parent->sendAction();
                    continue;
                }
                for (const Ref<MenuItem>& sub : parent->subItems())
                    if (findText(sub->label()) == menuLabel) ran = sub->sendAction();
            }
            ASSERT_TRUE(ran) << "no menu entry " << menuLabel;
        }
        host.advance(0.5);
    }
    TsrSearchViewController* openSearch() {
        openCommand(1, "Search");
        return cast<TsrSearchViewController>(dialogOnTop());
    }
    SortRegionViewController* openSort() {
        openCommand(0, "sort.png");
        return cast<SortRegionViewController>(dialogOnTop());
    }
    void tapRow(UITableView* table, UIIndexPath path) { TapDialogRow(host, table, path); }
    // The option row, then the chooser's row at that position.
    void choose(TsrSearchViewController* screen, int32_t row, int32_t pick) {
        tapRow(screen->tableView(), {1, row});
        auto* chooser = cast<GenericChooserViewController>(dialogOnTop());
        ASSERT_NE(chooser, nullptr);
        tapRow(chooser->myTableView(), {0, pick});
        ASSERT_EQ(dialogOnTop(), screen);
    }
    void type(TsrSearchViewController* screen, const std::u16string& text) {
        UITextField* field = screen->searchText();
        ASSERT_NE(field, nullptr);
        field->setText(String::literal(u""));
        if (!field->isFirstResponder()) host.tap(middleOf(field));
        host.runUntilIdle();
        ASSERT_TRUE(field->isFirstResponder());
        if (!text.empty()) {
            ASSERT_TRUE(host.insertText(text));
        }
    }
    void pressBarButton(const char* title) { PressDialogBarButton(host, dialogNavigation(), title); }
    void next() {
        ASSERT_GT(sheet->searchToolbarItems().size(), size_t(WorkSheetViewController::kSearchNextItem));
        sheet->searchToolbarItems()[WorkSheetViewController::kSearchNextItem]->sendAction();
        host.runUntilIdle();
    }
    std::string selected() const {
        const GridRegion& r = grid()->selectedRegion();
        return std::to_string(r.col) + "," + std::to_string(r.row) + (r.rowExtent == 1 && r.colExtent == 1 ? "" : "+");
    }
    // The find bar's Cancel: the commands come back.
    void closeFindBar() {
        ASSERT_FALSE(sheet->searchToolbarItems().empty());
        sheet->searchToolbarItems()[0]->sendAction();
        host.runUntilIdle();
    }
    std::string message() const { return sheet->searchDesc() ? findText(sheet->searchDesc()->text()) : "(none)"; }
};

}  // namespace

class WorkSheetFind : public ::testing::TestWithParam<FindSortWindow> {};
class WorkSheetSort : public ::testing::TestWithParam<FindSortWindow> {};

TEST_P(WorkSheetFind, CountSelectAndStepWithNext) {
    FindSortEditor on(GetParam().size);
    on.sheet->doSelectRegion(GridRegionMake(6, 2, 1, 1, false, false));
    TsrSearchViewController* screen = on.openSearch();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->searchType(), 3);
    EXPECT_EQ(screen->searchLocation(), 2);
    EXPECT_FALSE(screen->searchCaseSensitivity());
    // "Apple" as the whole shown text, case ignored: A1, B3, C4 (a formula's result) and A6.
    on.type(screen, u"apple");
    on.choose(screen, 0, 3);  // Whole Word
    on.choose(screen, 1, 1);  // Value only
    on.pressBarButton("Search");
    EXPECT_FALSE(on.sheet->mainToolbarShown);
    EXPECT_EQ(on.message(), "4 found for \u201capple\u201d");
    EXPECT_EQ(on.selected(), "0,0") << "the search starts at the top left, not at the selection";
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        on.next();
        visited.push_back(on.selected());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"1,2", "2,3", "0,5", "0,0"}));
    EXPECT_EQ(on.message(), "4 found for \u201capple\u201d") << "the message stays while stepping";

    on.closeFindBar();
    EXPECT_TRUE(on.sheet->mainToolbarShown);
    EXPECT_FALSE(on.editor->commandMenuItems(on.sheet->toolBarView()).empty());
}

TEST_P(WorkSheetFind, OneMatchNoMatchAndFormulaOnly) {
    FindSortEditor on(GetParam().size);
    // One match (D2 shows "APPLE PIE"): Next finds it again from where the search left off: none.
    TsrSearchViewController* screen = on.openSearch();
    ASSERT_NE(screen, nullptr);
    on.type(screen, u"PIE");
    on.choose(screen, 2, 1);  // Case sensitive
    on.pressBarButton("Search");
    EXPECT_EQ(on.message(), "1 found for \u201cPIE\u201d");
    EXPECT_EQ(on.selected(), "3,1");
    on.next();
    EXPECT_EQ(on.selected(), "3,1");
    EXPECT_EQ(on.sheet->searchColStart, 4u);
    EXPECT_EQ(on.sheet->searchRowStart, 1u);

    // No match: the message names the text, Next is disabled and the selection stays.
    on.closeFindBar();
    screen = on.openSearch();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->searchCaseSensitivity(), !on.tablet) << "a phone keeps its find screen's options";
    on.type(screen, u"zebra");
    on.pressBarButton("Search");
    EXPECT_EQ(on.message(), "Nothing found for \u201czebra\u201d");
    EXPECT_FALSE(on.sheet->searchToolbarItems()[WorkSheetViewController::kSearchNextItem]->isEnabled());
    EXPECT_EQ(on.selected(), "3,1");

    // "Apples" is D1's shown value, not its formula.
    for (int32_t location : {1, 2}) {
        on.closeFindBar();
        screen = on.openSearch();
        ASSERT_NE(screen, nullptr);
        on.type(screen, u"Apples");
        on.choose(screen, 1, location);  // Value only, Formula only
        on.pressBarButton("Search");
        EXPECT_EQ(on.message(),
                  location == 1 ? "1 found for \u201cApples\u201d" : "Nothing found for \u201cApples\u201d");
    }
}

TEST_P(WorkSheetFind, TabletMakesANewScreenPhoneKeepsItsOwn) {
    FindSortEditor on(GetParam().size);
    TsrSearchViewController* first = on.openSearch();
    ASSERT_NE(first, nullptr);
    on.type(first, u"tart");
    on.choose(first, 0, 1);  // Begins With
    on.pressBarButton("Cancel");
    EXPECT_TRUE(on.sheet->mainToolbarShown) << "cancelling the screen leaves the commands";
    EXPECT_EQ(on.dialogOnTop(), on.tablet ? nullptr : on.editor.get());
    TsrSearchViewController* second = on.openSearch();
    ASSERT_NE(second, nullptr);
    if (on.tablet) {
        EXPECT_NE(second, first);
        EXPECT_EQ(second->searchType(), 3);
        EXPECT_EQ(findText(second->searchText()->text()), "");
    } else {
        EXPECT_EQ(second, first);
        EXPECT_EQ(second->searchType(), 1);
        EXPECT_EQ(findText(second->searchText()->text()), "tart");
    }
    // An empty text counts every cell of the used area and selects the top left cell.
    on.type(second, u"");
    on.pressBarButton("Search");
    const uint32_t cellsInUse = on.cells()->GetRowCount() * on.cells()->GetColCount();
    EXPECT_EQ(on.message(), std::to_string(cellsInUse) + " found for \u201c\u201d");
    EXPECT_EQ(on.selected(), "0,0");
}

// Every type, location and case over a table of texts: the matches Next visits, in order, are
// those a scan of the same book by openpyxl finds under the same rule.
// The codes go straight into the find screen here (the choosers are driven above), so that the
// table stays quick; the text is typed and Search tapped.
TEST(WorkSheetFindTable, MatchesVisitedEqualAScanOfTheBookByOpenpyxl) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "no openpyxl";
    // Case is asked only of texts with letters; "=" reaches only the formulas' texts.
    const std::u16string texts[] = {u"apple", u"Apple tart", u"12", u"="};
    struct Query {
        int32_t type, location;
        bool sensitive;
        std::u16string text;
    };
    std::vector<Query> queries;
    for (const std::u16string& text : texts)
        for (int32_t type = 0; type < 4; ++type)
            for (int32_t location = 0; location < 3; ++location)
                for (bool sensitive : {false, true})
                    if (!sensitive || text.find_first_of(u"aeilpt") != std::u16string::npos)
                        queries.push_back({type, location, sensitive, text});
    TemporaryFolder scratch;
    const std::string list = scratch.native("queries.txt");
    {
        std::ofstream out(list);
        for (const Query& q : queries)
            out << q.type << ' ' << q.location << ' ' << (q.sensitive ? 1 : 0) << ' '
                << std::string(q.text.begin(), q.text.end()) << '\n';
    }
    ToolRun run =
        RunPythonChecker(kFindSortFixtures + "check_find.py " + kFindSortFixtures + "find-sort.xlsx Find " + list);
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    FindSortEditor on(HeadlessHost::kPhoneSize);
    for (const Query& q : queries) {
        std::string expected;
        std::getline(lines, expected);
        SCOPED_TRACE("type " + std::to_string(q.type) + " location " + std::to_string(q.location) + " case " +
                     std::to_string(q.sensitive) + " text " + std::string(q.text.begin(), q.text.end()));
        TsrSearchViewController* screen = on.openSearch();
        ASSERT_NE(screen, nullptr);
        on.type(screen, q.text);
        screen->setSearchType(q.type);
        screen->setSearchLocation(q.location);
        screen->setSearchCaseSensitivity(q.sensitive);
        on.sheet->doSelectRegion(GridRegionMake(9, 9, 1, 1, false, false));
        on.pressBarButton("Search");
        std::vector<std::string> want;
        std::istringstream cells(expected);
        for (std::string cell; cells >> cell;) want.push_back(cell);
        std::vector<std::string> got;
        if (!want.empty()) {
            EXPECT_EQ(on.message().substr(0, on.message().find(' ')), std::to_string(want.size()));
            got.push_back(on.selected());
            for (size_t i = 1; i < want.size(); ++i) {
                on.next();
                got.push_back(on.selected());
            }
            on.next();
            EXPECT_EQ(on.selected(), want.front()) << "after the last match Next starts again at the first";
        } else {
            EXPECT_EQ(on.selected(), "9,9");
            EXPECT_FALSE(on.sheet->searchToolbarItems()[WorkSheetViewController::kSearchNextItem]->isEnabled());
        }
        EXPECT_EQ(got, want);
        on.closeFindBar();
    }
}

TEST_P(WorkSheetSort, DialogOverTheSelectionSortsAndRedraws) {
    FindSortEditor on(GetParam().size);
    on.showSheet(u"Sort");
    // Whole column C selected: the dialog sorts only rows 2 to 8, where it holds data.
    on.sheet->doSelectRegion(GridRegionMake(0, 2, 0, 1, false, true));
    SortRegionViewController* dialog = on.openSort();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(RegionIsCellBlock(dialog->getSortRegion(), 1, 2, 7, 1));
    EXPECT_EQ(dialog->sortType(), 0);
    on.pressBarButton("Sort");
    EXPECT_EQ(on.dialogOnTop(), on.tablet ? nullptr : on.editor.get());
    std::string column;
    for (int32_t row = 1; row <= 7; ++row)
        column += findText(on.cells()->cellValueForColumn(2, uint32_t(row)).get()) + ";";
    EXPECT_EQ(column, ";-1;2;3;7;10;10;") << "the empty cell first, then the numbers";
    EXPECT_EQ(findText(on.cells()->cellValueForColumn(1, 1).get()), "pear") << "only column C was sorted";

    // Whole row 7 (index 6) selected: left to right over its columns with data, B to D.
    on.sheet->doSelectRegion(GridRegionMake(6, 0, 1, 0, true, false));
    dialog = on.openSort();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->sortType(), 1);
    EXPECT_TRUE(RegionIsCellBlock(dialog->getSortRegion(), 6, 1, 1, 3));
    on.pressBarButton("Cancel");
    EXPECT_EQ(on.dialogOnTop(), on.tablet ? nullptr : on.editor.get());
}

// Sorts made through the dialog on the phone, saved, and compared cell by cell with LibreOffice's
// sort of the same range by the same key (check_sort.py): the cells, formulas moved with their
// rows included, are the same but for where an empty key goes (the NOTE states it).
TEST(WorkSheetSortSaved, EqualsLibreOfficesSortOfTheSameRange) {
    if (!HavePythonModule("openpyxl") || !HavePythonModule("uno") || !HaveCommand("soffice"))
        GTEST_SKIP() << "no openpyxl, python3-uno or soffice";
    struct SortCase {
        const char* name;
        GridRegion selection;
        bool leftToRight;  // picked in the dialog when the selection does not decide it
        int32_t keyPick;
        bool descending;
        const char* range;  // the range the dialog sorts, for LibreOffice
        const char* expected;
    };
    const SortCase cases[] = {
        // An empty key: ours first when ascending, LibreOffice's always last.
        {"block by its second column", GridRegionMake(1, 1, 7, 3, false, false), false, 1, false, "B2:D8",
         "differs: keys ours (empty) -1 2 3 7 10 10, LibreOffice -1 2 3 7 10 10 (empty)"},
        {"block by its first column, descending", GridRegionMake(1, 1, 7, 3, false, false), false, 0, true, "B2:D8",
         "same"},
        {"whole column C", GridRegionMake(0, 2, 0, 1, false, true), false, 0, false, "C2:C8",
         "differs: keys ours (empty) -1 2 3 7 10 10, LibreOffice -1 2 3 7 10 10 (empty)"},
        {"block left to right by its first row", GridRegionMake(5, 1, 3, 3, false, false), true, 0, false, "B6:D8",
         "same"},
        {"whole row 7, descending", GridRegionMake(6, 0, 1, 0, true, false), true, 0, true, "B7:D7", "same"},
    };
    TemporaryFolder saved;
    std::string arguments = "'" + kFindSortFixtures + "find-sort.xlsx'";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SortCase& c = cases[i];
        SCOPED_TRACE(c.name);
        FindSortEditor on(HeadlessHost::kPhoneSize);
        on.showSheet(u"Sort");
        on.sheet->doSelectRegion(c.selection);
        SortRegionViewController* dialog = on.openSort();
        ASSERT_NE(dialog, nullptr);
        if (c.leftToRight != (dialog->sortType() == 1)) {
            on.tapRow(dialog->tableView(), {0, 0});
            auto* chooser = cast<GenericChooserViewController>(on.dialogOnTop());
            ASSERT_NE(chooser, nullptr);
            on.tapRow(chooser->myTableView(), {0, c.leftToRight ? 1 : 0});
        }
        on.tapRow(dialog->tableView(), {1, 0});
        auto* keys = cast<GenericChooserViewController>(on.dialogOnTop());
        ASSERT_NE(keys, nullptr);
        on.tapRow(keys->myTableView(), {0, c.keyPick});
        ASSERT_EQ(on.dialogOnTop(), dialog);
        if (c.descending) {
            UISegmentedControl* control = dialog->ascendingControl();
            const Rect r = control->convertRectToView(control->rectForSegmentAtIndex(1), nullptr);
            on.host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
            on.host.runUntilIdle();
            ASSERT_FALSE(dialog->bAscending());
        }
        on.pressBarButton("Sort");
        ASSERT_TRUE(on.editor->save());
        const std::string copy = saved.native("case-" + std::to_string(i + 1) + ".xlsx");
        std::filesystem::copy_file(on.folder.native("find-sort.xlsx"), copy);
        arguments += std::string(" '") + copy + ",Sort," + c.range + "," + (c.leftToRight ? "columns" : "rows") + "," +
                     std::to_string(c.keyPick) + "," + (c.descending ? "descending" : "ascending") + "'";
    }
    const ToolRun run = RunPythonChecker("'" + kFindSortFixtures + "check_sort.py' " + arguments);
    ASSERT_EQ(run.status, 0) << run.output;
    // The office may say things of its own on the same output; the checker's lines start "CASE ".
    std::istringstream lines(run.output);
    std::vector<std::string> answers;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("CASE ")) answers.push_back(line);
    ASSERT_EQ(answers.size(), std::size(cases)) << run.output;
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(answers[i], "CASE " + std::to_string(i + 1) + ": " + cases[i].expected) << cases[i].name;
}

INSTANTIATE_TEST_SUITE_P(Windows, WorkSheetFind, ::testing::ValuesIn(kFindSortWindows),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Windows, WorkSheetSort, ::testing::ValuesIn(kFindSortWindows),
                         [](const auto& info) { return std::string(info.param.name); });
