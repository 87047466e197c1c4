// The sheet tab bar on the headless host (virtual clock): its geometry, taps, the long press and
// slide, the delete and rename dialogs; and the worksheet editor over a four-sheet workbook that
// openpyxl wrote (tests/fixtures/sheet-editor/sheets): sheets added, renamed, refused, deleted and
// reordered through the tabs, panes frozen and unfrozen, the worksheet list, and the saved file
// read back by openpyxl (check_sheets.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/MultipleWorksheetController.h"
#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/spreadsheet/SheetDocumentOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

std::string tabText(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

// Every notification of the tab bar, by name, in the order posted.
struct TabNotices {
    std::vector<std::string> posted;
    std::vector<uint64_t> tokens;
    TabNotices() {
        for (const char16_t* name :
             {kScrollingTabViewTabSelectionChanged, kScrollingTabViewNewTab, kScrollingTabViewTabsOrderChanged,
              kScrollingTabViewTabRenamed, kScrollingTabViewTabDeleted})
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                String::literal(name).get(),
                [this](const String* n, const Dictionary*) { posted.push_back(n->toUTF8()); }));
    }
    ~TabNotices() {
        for (uint64_t t : tokens) NotificationCenter::defaultCenter().removeObserver(t);
    }
};

void dismissAllAlerts() {
    while (UIAlertView* alert = UIAlertView::currentAlert()) {
        alert->setDelegate(nullptr);
        alert->dismissWithClickedButtonIndex(0);
    }
    UIAlertView::takeShownAlerts();
}

// Answers the standing alert with the text in its field and the button.
void answerAlert(HeadlessHost& host, const std::u16string& text, int32_t button) {
    UIAlertView* alert = UIAlertView::currentAlert();
    ASSERT_NE(alert, nullptr);
    if (UITextField* field = alert->textFieldAtIndex(0)) field->setText(String::create(text));
    alert->dismissWithClickedButtonIndex(button);
    host.runUntilIdle();
}

UIActionSheet* shownActionSheet(UIWindow* window) {
    for (const Ref<UIView>& view : window->subviews())
        if (auto* sheet = dynamic_cast<UIActionSheet*>(view.get()); sheet && sheet->isVisible()) return sheet;
    return nullptr;
}

struct TabBarOnHost {
    HeadlessHost host{HeadlessHost::kTabletSize};
    Ref<ScrollingTabView> bar = make<ScrollingTabView>(RectMake(0, 700, 1024, 40));
    TabNotices notices;
    explicit TabBarOnHost(std::vector<std::u16string> titles) {
        host.window()->makeKeyAndVisible();
        host.window()->addSubview(bar);
        for (const std::u16string& t : titles) bar->addTab(String::create(t).get());
        host.runUntilIdle();
    }
    ~TabBarOnHost() { dismissAllAlerts(); }
    // The window point in the middle of tab i's bottom edge area.
    Point tab(int32_t i) const {
        return {float(bar->XFromTabIndex(i) + bar->widthOfTab(i) / 2 - bar->contentOffset().x), 720};
    }
};

float titleWidth(const char16_t* title, ScrollingTabView* bar) {
    return float(int32_t(text::SizeWithFont(title, bar->font()).width));
}

TEST(ScrollingTabView, SlotsAreTheSumsOfEarlierStepsAndTheContentIsFiftyWider) {
    TabBarOnHost on({u"A", u"Longer title", u""});
    ScrollingTabView* bar = on.bar.get();
    const int32_t a = int32_t(titleWidth(u"A", bar)) + 60, b = int32_t(titleWidth(u"Longer title", bar)) + 60;
    EXPECT_EQ(bar->widthOfTab(0), a);
    EXPECT_EQ(bar->widthOfTab(2), 60);  // an empty title is measured unchanged
    EXPECT_EQ(bar->widthOfTab(3), 0);
    EXPECT_EQ(bar->XFromTabIndex(1), a);
    EXPECT_EQ(bar->XFromTabIndex(2), a + b);
    const int32_t plus = int32_t(titleWidth(u"+", bar)) + 60;
    EXPECT_EQ(bar->totalTabsWidth(), a + b + 60 + plus);
    EXPECT_DOUBLE_EQ(bar->contentSize().width, a + b + 60 + plus + 50);
    EXPECT_EQ(bar->tabIndexFromPoint({-5, 10}), 0);
    EXPECT_EQ(bar->tabIndexFromPoint({float(a - 1), 10}), 0);
    EXPECT_EQ(bar->tabIndexFromPoint({float(a), 10}), 1);
    EXPECT_EQ(bar->tabIndexFromPoint({float(a + b + 500), 10}), 3);
}

TEST(ScrollingTabView, ATapSelectsAndTellsOnlyAfterTheDelay) {
    TabBarOnHost on({u"One", u"Two", u"Three"});
    on.host.advance(1);
    on.host.tap(on.tab(2));
    EXPECT_EQ(on.bar->selectedTabIndex(), 2);
    EXPECT_TRUE(on.notices.posted.empty());
    on.host.advance(0.04);
    EXPECT_TRUE(on.notices.posted.empty());
    on.host.advance(0.02);
    EXPECT_EQ(on.notices.posted, std::vector<std::string>{"scrollingTabView_tabSelectionChanged"});
    // A tap on the selected tab changes nothing; one on "+" asks for a sheet; one right of it nothing.
    on.notices.posted.clear();
    on.host.advance(1);
    on.host.tap(on.tab(2));
    on.host.advance(1);
    on.host.tap(on.tab(3));
    on.host.advance(1);
    on.host.tap({float(on.bar->totalTabsWidth() + 10), 720});
    on.host.advance(1);
    EXPECT_EQ(on.notices.posted, std::vector<std::string>{"scrollingTabView_newTab"});
}

TEST(ScrollingTabView, BarWithoutTabsStillOffersTheNewSheetTab) {
    TabBarOnHost on({});
    on.host.advance(1);
    on.host.tap({10, 720});
    EXPECT_EQ(on.notices.posted, std::vector<std::string>{"scrollingTabView_newTab"});
}

// Press, pick, slide, release: the picked tab passes two neighbours, the order is told once at the
// release and the selection 0.05 s after it.
TEST(ScrollingTabView, LongPressAndSlideMovesTheTabTwoPlaces) {
    TabBarOnHost on({u"A", u"B", u"C", u"D"});
    on.bar->setSelectedTabIndex(3);
    const Point start = on.tab(0);
    on.host.touchDown(1, start);
    on.host.advance(0.9);
    EXPECT_EQ(on.bar->iTabBeingMoved, -1);
    EXPECT_TRUE(on.bar->longPressPending());
    on.host.advance(0.2);
    EXPECT_EQ(on.bar->iTabBeingMoved, 0);
    EXPECT_FALSE(on.bar->isScrollEnabled());
    // A's own step (all titles are one letter) past the slot: each step slides one neighbour.
    const float step = float(on.bar->widthOfTab(0));
    for (int32_t k = 1; k <= 2; ++k) {
        on.host.touchMove(1, {start.x + step * k, start.y});
        on.host.advance(1);
    }
    EXPECT_EQ(tabText(on.bar->tabs()[2].get()), "A");
    EXPECT_EQ(on.bar->iTabBeingMoved, 2);
    EXPECT_EQ(on.bar->selectedTabIndex(), 2);
    EXPECT_TRUE(on.notices.posted.empty());
    on.host.touchUp(1, {start.x + step * 2, start.y});
    EXPECT_EQ(on.notices.posted, std::vector<std::string>{"kScrollingTabView_tabsOrderChanged"});
    on.host.advance(0.1);
    EXPECT_EQ(on.notices.posted,
              (std::vector<std::string>{"kScrollingTabView_tabsOrderChanged", "scrollingTabView_tabSelectionChanged"}));
    std::string order;
    for (const Ref<String>& t : on.bar->tabs()) order += tabText(t.get());
    EXPECT_EQ(order, "BCAD");
    EXPECT_TRUE(on.bar->isScrollEnabled());
    EXPECT_EQ(on.bar->iTabBeingMoved, -1);
}

TEST(ScrollingTabView, PressOnTheNewSheetTabPicksNothingAndCancelKeepsThePick) {
    TabBarOnHost on({u"A", u"B"});
    on.host.touchDown(1, on.tab(2));
    on.host.advance(1.1);
    EXPECT_EQ(on.bar->iTabBeingMoved, -1);
    EXPECT_FALSE(on.bar->isScrollEnabled());
    on.host.touchUp(1, on.tab(2));
    EXPECT_TRUE(on.bar->isScrollEnabled());
    // A cancelled touch leaves the picked tab picked until the next touch ends.
    on.host.advance(1);
    on.host.touchDown(2, on.tab(1));
    on.host.advance(1.1);
    on.host.touchCancel(2);
    EXPECT_EQ(on.bar->iTabBeingMoved, 1);
    EXPECT_FALSE(on.bar->longPressPending());
    // Dragging the last tab right starts no slide, and the release tells no order.
    on.notices.posted.clear();
    on.host.advance(1);
    on.host.touchDown(3, on.tab(1));
    on.host.advance(1.1);
    on.host.touchMove(3, {on.tab(1).x + 200, 720});
    on.host.advance(0.5);
    EXPECT_FALSE(on.bar->animationRunning());
    on.host.touchUp(3, {on.tab(1).x + 200, 720});
    on.host.advance(0.1);
    EXPECT_EQ(std::count(on.notices.posted.begin(), on.notices.posted.end(), "kScrollingTabView_tabsOrderChanged"), 0);
}

TEST(ScrollingTabView, DoubleTapOffersDeleteOrRenameForTheSelectedTab) {
    TabBarOnHost on({u"A", u"B"});
    on.host.advance(1);
    on.host.tap(on.tab(1));
    on.host.advance(0.2);
    on.host.tap(on.tab(1));
    EXPECT_EQ(shownActionSheet(on.host.window()), nullptr);
    on.host.advance(0.11);
    UIActionSheet* sheet = shownActionSheet(on.host.window());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(tabText(sheet->buttonTitleAtIndex(0)), "Delete");
    EXPECT_EQ(tabText(sheet->buttonTitleAtIndex(1)), "Rename");
    on.notices.posted.clear();
    sheet->dismissWithClickedButtonIndex(0, false);
    on.host.runUntilIdle();
    EXPECT_EQ(on.notices.posted, std::vector<std::string>{"kScrollingTabViewTabDeleted"});
    ASSERT_EQ(on.bar->tabs().size(), 1u);
    EXPECT_EQ(on.bar->selectedTabIndex(), 1);  // left for the observer to set
    // The last tab is not deleted.
    on.bar->setSelectedTabIndex(0);
    on.bar->deleteTabAtIndex(0);
    ASSERT_NE(UIAlertView::currentAlert(), nullptr);
    EXPECT_EQ(tabText(UIAlertView::currentAlert()->title()), "Delete Failed");
    EXPECT_EQ(on.bar->tabs().size(), 1u);
}

TEST(ScrollingTabView, RenameRefusesNamesThatWouldClashOrCannotBeSaved) {
    const struct {
        const char16_t* name;
        const char* alertTitle;  // nullptr: no alert
        const char* title;  // the selected tab's title afterwards
        bool told;
    } cases[] = {
        {u"Budget", nullptr, "Budget", true},
        {u"Sheet2", nullptr, "Sheet2", false},  // its own title
        {u"SHEET2", nullptr, "SHEET2", true},  // its own title in another case
        {u"Sheet1", "Rename Failed", "Sheet2", false},
        {u"sheet1", "Rename Failed", "Sheet2", false},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "Rename Failed", "Sheet2", false},
        {u"a/b", "Rename Failed", "Sheet2", false},
        {u"", nullptr, "Sheet2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(tabText(String::create(std::u16string(c.name)).get()));
        TabBarOnHost on({u"Sheet1", u"Sheet2"});
        on.bar->setSelectedTabIndex(1);
        on.bar->renameTabAtIndex(1);
        ASSERT_NE(UIAlertView::currentAlert(), nullptr);
        EXPECT_EQ(tabText(UIAlertView::currentAlert()->textFieldAtIndex(0)->text()), "Sheet2");
        answerAlert(on.host, c.name, 1);
        UIAlertView* refusal = UIAlertView::currentAlert();
        EXPECT_EQ(refusal ? tabText(refusal->title()) : std::string("-"), c.alertTitle ? c.alertTitle : "-");
        EXPECT_EQ(tabText(on.bar->tabs()[1].get()), c.title);
        EXPECT_EQ(on.notices.posted.size(), c.told ? 1u : 0u);
    }
}

// What the bar draws, probed in the composed window: the tint right of the tabs, the selected tab
// filled white, an unselected one with its grey gradient, darker towards the foot, and the dragged
// tab in the moving style's light grey.
TEST(ScrollingTabView, DrawsTheSelectedTabWhiteOverGradientTabsOnALightStrip) {
    TabBarOnHost on({u"One", u"Two", u"Three"});
    on.bar->setLegacyTintColor(UIColor::colorWithRedGreenBlueAlpha(0, 0, 0.5, 1));
    on.bar->setSelectedTabIndex(1);
    on.bar->setNeedsDisplay();
    on.host.runUntilIdle();
    const auto pixel = [&](float x, float y) {
        uint8_t rgba[4];
        on.host.image()->pixelAt(uint32_t(x), uint32_t(y), rgba);
        return std::vector<int>{rgba[0], rgba[1], rgba[2]};
    };
    const auto middleOf = [&](int32_t i) { return float(on.bar->XFromTabIndex(i) + on.bar->widthOfTab(i) / 2 + 10); };
    // The strip is light grey whatever the tint (the unselected tabs' titles), not a dark band.
    EXPECT_EQ(pixel(1010, 720), (std::vector<int>{209, 209, 209}));
    EXPECT_EQ(pixel(middleOf(1), 704), (std::vector<int>{255, 255, 255}));
    const std::vector<int> top = pixel(middleOf(2), 704), foot = pixel(middleOf(2), 733);
    // The gradient runs from (0.9, 0.9, 0.93) at the top to (0.6, 0.6, 0.63) at the bar's foot;
    // within 3 levels of the line between them.
    EXPECT_NEAR(top[0], 229 - (229 - 153) * 4 / 40, 3);
    EXPECT_NEAR(foot[0], 229 - (229 - 153) * 33 / 40, 3);
    EXPECT_GT(top[2], top[0]);
    // Picked up, the selected tab is drawn light grey where it was white.
    on.host.touchDown(1, on.tab(1));
    on.host.advance(1.1);
    on.host.runUntilIdle();
    const std::vector<int> moving = pixel(middleOf(1), 704);
    // 0.9 grey at alpha 0.8 over the strip, the tab having left its place in the row.
    EXPECT_NEAR(moving[0], 225, 3);
    EXPECT_NEAR(moving[2], 225, 3);
    on.host.touchUp(1, on.tab(1));
}

// --- the editor over the four-sheet workbook --------------------------------------------------------

struct SheetsEditor : SheetDocumentOnHost {
    explicit SheetsEditor(Size window) : SheetDocumentOnHost(window) {
        const std::string fixture = "four-sheets.xlsx";
        std::filesystem::copy_file(FixturePath("sheet-editor/sheets/") + fixture, folder.native(fixture));
        editor->setShowSaveButton(true);
        open(fixture);
    }
    ~SheetsEditor() { dismissAllAlerts(); }
    Workbook* book() const { return sheet->gridController()->workbook(); }
    ScrollingTabView* tabs() const { return sheet->scrollingTabView(); }
    std::string names() const {
        std::string out;
        for (uint32_t i = 0; i < book()->GetWorksheetCount(); ++i)
            out += (i ? "," : "") + tabText(book()->sheetNameAtIndex(i).get());
        return out;
    }
    std::string tabNames() const {
        std::string out;
        for (const Ref<String>& t : tabs()->tabs()) out += (out.empty() ? "" : ",") + tabText(t.get());
        return out;
    }
    Point tab(int32_t i) const {
        const Rect r = tabs()->convertRectToView(tabs()->bounds(), nullptr);
        return {float(r.origin.x + tabs()->XFromTabIndex(i) + tabs()->widthOfTab(i) / 2 - tabs()->contentOffset().x),
                float(r.origin.y + 20)};
    }
    // The saved file's sheets as openpyxl reads them against the source (check_sheets.py).
    ToolRun savedSheets() const {
        return RunPythonChecker("'" + FixturePath("sheet-editor/sheets/check_sheets.py") + "' '" +
                                item->filename()->toUTF8() + "' '" +
                                FixturePath("sheet-editor/sheets/four-sheets.xlsx") + "'");
    }
    void tapTab(int32_t i) {
        host.advance(1);
        host.tap(tab(i));
        host.advance(0.2);
    }
};

TEST(WorkSheetSheets, DefaultNamesTakeTheFirstNumberFreeInAnyCase) {
    const struct {
        std::vector<std::u16string> sheets;
        const char* expected;
    } cases[] = {
        {{u"Other"}, "Sheet1"},
        {{u"Sheet1", u"Sheet2"}, "Sheet3"},
        {{u"Sheet1", u"Sheet3"}, "Sheet2"},
        {{u"sheet1"}, "Sheet2"},
    };
    for (const auto& c : cases) {
        Ref<Workbook> book = make<Workbook>();
        for (const std::u16string& name : c.sheets) book->CreateEmptyWorksheet(String::create(name).get());
        EXPECT_EQ(tabText(FirstFreeDefaultSheetName(book.get()).get()), c.expected);
    }
}

TEST(WorkSheetSheets, TabsDriveTheWorkbookAndTheSavedFileKeepsEverySheet) {
    SheetsEditor on(HeadlessHost::kTabletSize);
    ASSERT_NE(on.tabs(), nullptr);
    EXPECT_EQ(on.tabNames(), "Sales,Costs,Pictures,Notes");
    // Two new sheets from the "+" tab, with the proposed names.
    for (int32_t k = 0; k < 2; ++k) {
        on.tapTab(int32_t(on.tabs()->tabs().size()));
        ASSERT_NE(UIAlertView::currentAlert(), nullptr);
        UIAlertView* prompt = UIAlertView::currentAlert();
        EXPECT_EQ(tabText(prompt->textFieldAtIndex(0)->text()), k == 0 ? "Sheet1" : "Sheet2");
        prompt->dismissWithClickedButtonIndex(1);
        on.host.runUntilIdle();
    }
    EXPECT_EQ(on.names(), "Sales,Costs,Pictures,Notes,Sheet1,Sheet2");
    EXPECT_EQ(on.tabNames(), on.names());
    EXPECT_EQ(on.sheet->gridController()->currentWorksheetIndex(), 5u);
    // A new sheet named as another in another case, or by a name the files cannot hold, is
    // refused with the alert.
    for (const char16_t* refused : {u"SALES", u"Q1/Q2", u"Costs[2]", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}) {
        on.sheet->newSheetWithName(String::create(std::u16string_view(refused)).get());
        ASSERT_NE(UIAlertView::currentAlert(), nullptr) << tabText(String::create(std::u16string_view(refused)).get());
        EXPECT_EQ(tabText(UIAlertView::currentAlert()->title()), "Error");
        dismissAllAlerts();
        EXPECT_EQ(on.book()->GetWorksheetCount(), 6u);
    }

    // Rename the selected Sheet2; the case-only and too-long names are refused.
    on.tabs()->renameTabAtIndex(5);
    answerAlert(on.host, u"Summary", 1);
    on.tabs()->renameTabAtIndex(5);
    answerAlert(on.host, u"notes", 1);
    dismissAllAlerts();
    on.tabs()->renameTabAtIndex(5);
    answerAlert(on.host, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 1);
    dismissAllAlerts();
    EXPECT_EQ(on.names(), "Sales,Costs,Pictures,Notes,Sheet1,Summary");

    // Delete Sheet1 through its tab's double tap.
    on.tapTab(4);
    on.host.advance(1);
    on.host.advance(0.15);
    EXPECT_EQ(on.tabs()->selectedTabIndex(), 4);
    on.tabs()->deleteTabAtIndex(4);
    on.host.runUntilIdle();
    EXPECT_EQ(on.names(), "Sales,Costs,Pictures,Notes,Summary");
    EXPECT_EQ(on.tabNames(), on.names());
    EXPECT_EQ(tabText(on.sheet->gridController()->currentWorksheet()->GetName().get()), "Summary");

    // Long-press Sales and slide it two places right.
    on.host.advance(1);
    const Point start = on.tab(0);
    on.host.touchDown(1, start);
    on.host.advance(1.1);
    const float costs = float(on.tabs()->widthOfTab(1)), pictures = float(on.tabs()->widthOfTab(2));
    on.host.touchMove(1, {start.x + costs, start.y});
    on.host.advance(1);
    on.host.touchMove(1, {start.x + costs + pictures, start.y});
    on.host.advance(1);
    on.host.touchUp(1, {start.x + costs + pictures, start.y});
    on.host.advance(0.2);
    EXPECT_EQ(on.names(), "Costs,Pictures,Sales,Notes,Summary");
    EXPECT_EQ(tabText(on.sheet->gridController()->currentWorksheet()->GetName().get()), "Sales");

    // Freeze Sales at C4 and unfreeze Notes, frozen in the file's model beforehand.
    on.sheet->doSelectRegion(GridRegionMake(3, 2, 1, 1, false, false));
    on.sheet->freezePanes();
    Worksheet* sales = on.book()->FindWorksheetByName(String::literal(u"Sales").get());
    EXPECT_EQ(sales->GetFrozenRows(), 3u);
    EXPECT_EQ(sales->GetFrozenCols(), 2u);
    // Sales' chart, moved with its sheet and now under frozen panes, is its real frame view: a
    // touch on it reaches that view, one just left of it, in F2, selects the cell (at three zooms).
    for (const float zoom : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(::testing::Message() << "zoom " << zoom);
        GridView* grid = on.sheet->worksheetView();
        grid->setScaleFactor(zoom);
        grid->recalculateContentSize();
        // At zoom 2 the chart lies past the window's edge: the sheet is scrolled to it.
        grid->SetContentOffset({zoom > 1 ? 600.0f : 0.0f, 0});
        on.host.runUntilIdle();
        ChartFrameView* chart = nullptr;
        for (const Ref<UIView>& view : grid->floatingItemView()->subviews())
            if (auto* found = dynamic_cast<ChartFrameView*>(view.get())) chart = found;
        ASSERT_NE(chart, nullptr);
        const float margin = BaseOfficeDocumentFrameView::GetFrameMargin(1);
        const Rect frame = chart->convertRectToView(chart->bounds(), nullptr);
        const Point onChart{float(frame.origin.x + margin + 10), float(frame.origin.y + margin + 5)};
        const Point beside{float(frame.origin.x + margin - 6), float(frame.origin.y + margin + 5)};
        on.host.advance(1);
        on.host.touchDown(1, onChart);
        EXPECT_EQ(grid->floatingTouchTarget(), chart);
        on.host.touchUp(1, onChart);
        on.host.advance(1);
        on.host.tap(beside);
        on.host.runUntilIdle();
        EXPECT_EQ(grid->floatingTouchTarget(), nullptr);
        EXPECT_EQ(grid->selectedRegion().col, 5);
        EXPECT_EQ(grid->selectedRegion().row, 1);
    }
    on.sheet->worksheetView()->setScaleFactor(1);
    on.tapTab(3);
    Worksheet* notes = on.book()->FindWorksheetByName(String::literal(u"Notes").get());
    ASSERT_EQ(on.sheet->gridController()->currentWorksheet(), notes);
    notes->SetFrozenState(2, 0, 0, 0);
    on.sheet->freezePanes();
    EXPECT_EQ(notes->GetFrozenRows() + notes->GetFrozenCols() + notes->GetFrozenRowStart(), 0u);

    // The worksheet list: one picture per sheet; a tap on the page of Pictures chooses it.
    on.sheet->viewWorksheets();
    on.host.advance(1);
    MultipleWorksheetController* overview = on.sheet->worksheetsController();
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->pictures().size(), 5u);
    overview->pageControl()->setCurrentPage(1);
    overview->touched();
    on.host.advance(1);
    EXPECT_EQ(tabText(on.sheet->gridController()->currentWorksheet()->GetName().get()), "Pictures");
    EXPECT_EQ(on.tabs()->selectedTabIndex(), 1);

    ASSERT_TRUE(on.sheet->save());
    on.host.advance(1);
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    ToolRun run = on.savedSheets();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              "Costs\t-\t-\tsame\n"
              "Pictures\t-\tpicture@E5\tsame\n"
              "Sales\tC4\tchart@G2\tsame\n"
              "Notes\t-\t-\tsame\n"
              "Summary\t-\t-\tempty\n");

    // LibreOffice opens the saved file, and each sheet it exports as text is the source's.
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    std::filesystem::create_directories(on.folder.native("lo"));
    std::filesystem::copy_file(on.item->filename()->toUTF8(), on.folder.native("lo/saved.xlsx"));
    std::filesystem::copy_file(FixturePath("sheet-editor/sheets/four-sheets.xlsx"), on.folder.native("lo/source.xlsx"));
    const ToolRun export_ =
        RunShell("cd '" + on.folder.native("lo") +
                 "' && timeout -k 10 300 soffice --headless --norestore -env:UserInstallation=file://" +
                 on.folder.native("profile") +
                 " --convert-to 'csv:Text - txt - csv "
                 "(StarCalc):44,34,76,1,,0,false,true,false,false,false,-1' saved.xlsx source.xlsx 2>&1");
    ASSERT_EQ(export_.status, 0) << export_.output;
    for (const char* name : {"Costs", "Pictures", "Sales", "Notes"}) {
        const std::string saved = on.folder.read(std::string("lo/saved-") + name + ".csv");
        EXPECT_FALSE(saved.empty()) << name;
        EXPECT_EQ(saved, on.folder.read(std::string("lo/source-") + name + ".csv")) << name;
    }
}

// Two editors alive at once (one closed but not yet let go of, say): the tabs of one choose, add
// and delete in its own book only, and "+" puts up one prompt.
TEST(WorkSheetSheets, AnotherEditorsTabsLeaveThisOneAlone) {
    SheetsEditor other(HeadlessHost::kTabletSize);
    SheetsEditor on(HeadlessHost::kTabletSize);
    UIAlertView::takeShownAlerts();
    on.tapTab(2);
    on.host.advance(1);
    EXPECT_EQ(on.sheet->gridController()->currentWorksheetIndex(), 2u);
    on.tapTab(int32_t(on.tabs()->tabs().size()));
    std::vector<Ref<UIAlertView>> prompts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(prompts.size(), 1u);
    prompts[0]->dismissWithClickedButtonIndex(1);
    on.host.runUntilIdle();
    EXPECT_EQ(on.names(), "Sales,Costs,Pictures,Notes,Sheet1");
    on.tabs()->deleteTabAtIndex(0);
    on.host.runUntilIdle();
    EXPECT_EQ(on.names(), "Costs,Pictures,Notes,Sheet1");
    EXPECT_EQ(other.names(), "Sales,Costs,Pictures,Notes");
    EXPECT_EQ(other.tabNames(), other.names());
    EXPECT_EQ(other.sheet->gridController()->currentWorksheetIndex(), 0u);
}

// Deleting a tab other than the selected one deletes that tab's sheet, and the selected sheet stays
// selected: the tabs and the saved file (read back by openpyxl) name the same sheets.
TEST(WorkSheetSheets, DeletingAnotherTabDeletesItsOwnSheet) {
    const struct {
        int32_t selected, deleted;
        const char* names;
        const char* current;
    } cases[] = {
        {0, 2, "Sales,Costs,Notes", "Sales"},
        {3, 1, "Sales,Pictures,Notes", "Notes"},
        {1, 1, "Sales,Pictures,Notes", "Pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "selected " << c.selected << ", deleted " << c.deleted);
        SheetsEditor on(HeadlessHost::kTabletSize);
        ASSERT_NE(on.tabs(), nullptr);
        on.tapTab(c.selected);
        on.host.advance(1);
        ASSERT_EQ(on.tabs()->selectedTabIndex(), c.selected);
        on.tabs()->deleteTabAtIndex(c.deleted);
        on.host.runUntilIdle();
        EXPECT_EQ(on.names(), c.names);
        EXPECT_EQ(on.tabNames(), on.names());
        EXPECT_EQ(tabText(on.sheet->gridController()->currentWorksheet()->GetName().get()), c.current);
        EXPECT_EQ(tabText(on.tabs()->tabs()[size_t(on.tabs()->selectedTabIndex())].get()), c.current);

        ASSERT_TRUE(on.sheet->save());
        on.host.advance(1);
        if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
        ToolRun run = on.savedSheets();
        ASSERT_EQ(run.status, 0) << run.output;
        std::string saved;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            saved += (saved.empty() ? "" : ",") + line.substr(0, line.find('\t'));
            EXPECT_NE(line.find("\tsame"), std::string::npos) << line;
        }
        EXPECT_EQ(saved, c.names);
    }
}

// Freeze at the selection with the sheet scrolled: the top-left row and column more than half
// visible start the frozen part; exactly half visible counts as hidden.
TEST(WorkSheetSheets, FreezeTakesTheRowsAboveAndColumnsLeftOfTheSelection) {
    const struct {
        float scrollX, scrollY;
        int32_t row, col;
        uint32_t rows, cols, rowStart, colStart;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},  // A1 unscrolled: nothing frozen
        {0, 0, 6, 2, 6, 2, 0, 0},  // C7 unscrolled
        {85, 45, 6, 2, 6, 2, 2, 1},  // row 2 and column 1 more than half visible
        {120, 50, 6, 2, 6, 2, 3, 2},  // row 2 exactly half visible: hidden
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scrollX << "," << c.scrollY);
        SheetsEditor on(HeadlessHost::kTabletSize);
        Worksheet* sheet = on.sheet->gridController()->currentWorksheet();
        sheet->SetAllRowHeights(20);
        sheet->SetAllColWidths(80);
        on.sheet->worksheetView()->recalculateContentSize();
        on.sheet->worksheetView()->SetContentOffset({c.scrollX, c.scrollY});
        on.host.runUntilIdle();
        const uint32_t undo = on.book()->GetUndoCount();
        on.sheet->doSelectRegion(GridRegionMake(c.row, c.col, 1, 1, false, false));
        on.sheet->freezePanes();
        EXPECT_EQ(sheet->GetFrozenRows(), c.rows);
        EXPECT_EQ(sheet->GetFrozenCols(), c.cols);
        EXPECT_EQ(sheet->GetFrozenRowStart(), c.rowStart);
        EXPECT_EQ(sheet->GetFrozenColStart(), c.colStart);
        EXPECT_EQ(on.sheet->worksheetView()->GetContentOffset().x, 0);
        EXPECT_EQ(on.sheet->worksheetView()->GetContentOffset().y, 0);
        if (c.rows + c.cols + c.rowStart + c.colStart == 0) EXPECT_EQ(on.book()->GetUndoCount(), undo);
        // The same command unfreezes, with the cells that stood at the top left there again.
        on.sheet->freezePanes();
        EXPECT_EQ(sheet->GetFrozenRows() + sheet->GetFrozenCols(), 0u);
        const Point o = on.sheet->worksheetView()->GetContentOffset();
        EXPECT_FLOAT_EQ(o.x, float(c.colStart) * 80);
        EXPECT_FLOAT_EQ(o.y, float(c.rowStart) * 20);
    }
}

// The worksheet list on a phone: a picture per sheet drawn from the grid, the editor's sheet and
// scroll position kept while they are made, a tap on a page choosing its sheet, and edit mode's
// rename (refused for a name in use in any case) and delete.
TEST(WorkSheetSheets, WorksheetListOnAPhonePicksRenamesAndDeletes) {
    SheetsEditor on(HeadlessHost::kPhoneSize);
    GridView* grid = on.sheet->worksheetView();
    grid->SetContentOffset({40, 60});
    on.host.runUntilIdle();
    on.sheet->viewWorksheets();
    on.host.advance(1);
    MultipleWorksheetController* list = on.sheet->worksheetsController();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->pictures().size(), 4u);
    EXPECT_EQ(on.sheet->gridController()->currentWorksheetIndex(), 0u);
    EXPECT_FLOAT_EQ(grid->GetContentOffset().x, 40);
    // Each picture is its own sheet's: Sales and Costs hold different numbers.
    UIImage* first = list->pictures()[0]->image();
    UIImage* second = list->pictures()[1]->image();
    ASSERT_TRUE(first && second && first->CGImage() && second->CGImage());
    const graphics::Image* a = first->CGImage();
    const graphics::Image* b = second->CGImage();
    ASSERT_EQ(a->width(), b->width());
    const size_t bytes = size_t(a->bytesPerRow()) * a->height();
    EXPECT_FALSE(std::equal(a->bytes(), a->bytes() + bytes, b->bytes()));
    // Not blank: the grid's lines and numbers are drawn.
    EXPECT_TRUE(std::count(a->bytes(), a->bytes() + bytes, uint8_t(255)) < std::ptrdiff_t(bytes));
    EXPECT_EQ(tabText(list->worksheetName()->text()), "Sales");

    list->edit();
    list->pageControl()->setCurrentPage(2);
    list->changePage(nullptr);
    on.host.advance(1);
    EXPECT_EQ(tabText(list->worksheetName()->text()), "Pictures");
    // In edit mode each picture shows its delete button: the red disc of delete_button.png.
    int32_t shownButtons = 0;
    for (const Ref<UIView>& view : list->scrollView()->subviews()) {
        if (view->tag() != MultipleWorksheetController::kDeleteButtonTag || view->isHidden()) continue;
        ++shownButtons;
        const Rect button = view->convertRectToView(view->bounds(), nullptr);
        const Point disc{float(button.origin.x + 5), float(button.origin.y + button.size.height / 2)};
        if (disc.x < 0 || disc.x >= on.host.image()->width()) continue;
        uint8_t rgba[4];
        on.host.image()->pixelAt(uint32_t(disc.x), uint32_t(disc.y), rgba);
        EXPECT_GT(rgba[0], 150);
        EXPECT_LT(rgba[1], 80);
    }
    EXPECT_EQ(shownButtons, 4);
    list->renameSheet();
    answerAlert(on.host, u"costs", 1);
    ASSERT_NE(UIAlertView::currentAlert(), nullptr);
    EXPECT_EQ(tabText(UIAlertView::currentAlert()->title()), "Error");
    dismissAllAlerts();
    list->renameSheet();
    answerAlert(on.host, u"Photos", 1);
    EXPECT_EQ(on.names(), "Sales,Costs,Photos,Notes");
    EXPECT_TRUE(list->editing());
    list->deleteSheet(nullptr);
    answerAlert(on.host, u"", 1);
    EXPECT_EQ(on.names(), "Sales,Costs,Notes");
    ASSERT_EQ(list->pictures().size(), 3u);

    // A tap in the middle of the page of Notes chooses it and closes the list.
    list->pageControl()->setCurrentPage(2);
    list->changePage(nullptr);
    on.host.advance(1);
    const Rect strip = list->scrollView()->convertRectToView(list->scrollView()->bounds(), nullptr);
    on.host.tap({float(strip.origin.x + strip.size.width / 2), float(strip.origin.y + strip.size.height / 2)});
    on.host.advance(1);
    EXPECT_EQ(tabText(on.sheet->gridController()->currentWorksheet()->GetName().get()), "Notes");
}

}  // namespace
