// The worksheet editor as the shell shows it, on the headless host at tablet and phone size, on
// workbooks openpyxl and LibreOffice wrote (tests/fixtures/sheet-editor/session, see the NOTE one
// folder up): the ways a workbook is loaded (a local file, a storage service's fetch, a password),
// a damaged file, and a scripted session of taps, typing and keys whose saved file openpyxl reads
// back and LibreOffice recalculates.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Data.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Ends in a slash because fixture names are appended to it directly; the checker script
// check_session.py is run from the same folder.
const std::string kSessionFixtures = FixturePath("sheet-editor/session/");
const char16_t* const kSessionPassword = u"s3cret-Entry";

// A missing string becomes "(none)", so a null title or formula shows up as a failed comparison
// with readable text and does not crash the test.
std::string utf8(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

std::string fileBytes(const std::string& path) { return ReadFileText(path); }

// Rows and columns count from zero, so Z100 is row 99, column 25. The extents are compared too: a
// selection grown to B2:B3 starts at B2 but has a row extent of 2 and does not pass as the cell
// B2.
bool RegionIsCell(const GridRegion& r, int32_t row, int32_t col) {
    return r.row == row && r.col == col && r.rowExtent == 1 && r.colExtent == 1;
}

// On the bar's address, left of its field.
Point FormulaBarAddressPoint(FormulaBar* bar) {
    // Converting to a null view gives window coordinates, which is what the host's taps expect.
    const Rect r = bar->coordLabel()->convertRectToView(bar->coordLabel()->bounds(), nullptr);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// What the editor tells the file browser.
struct SessionOpener : OfficeDocumentOpener {
    // loaded already stands at 1 when open() returns, even while a fetch or a password is still
    // awaited, so it does not show that the contents are in; isLoaded() on the item does. closed
    // and reloads let the tests check that leaving and saving are reported exactly once.
    int loaded = 0, closed = 0, reloads = 0;
    void documentWasLoaded(ZozuraVerazEzazed*) override { ++loaded; }
    void documentWasClosed(ZozuraVerazEzazed*) override { ++closed; }
    void reloadData() override { ++reloads; }
};

// A service whose fetch completes when the test says so.
struct SessionFetchingService : StorageService {
    Ref<String> local;
    // Hands out the path at once and reports success, but signals nothing further. The editor then
    // waits until the test calls loadDownloadedSheet() itself, which makes the state during a
    // fetch observable.
    bool loadFile(CloudBaseItem*, Ref<String>* filename) override {
        *filename = local;
        return true;
    }
};

// One editor on a copy of a fixture, pushed over a list screen in a navigation controller.
struct SheetEditorOnHost {
    // The order of these members matters. They are built from the top down, so the host and folder
    // exist before any screen, and destroyed from the bottom up, so the editor reference is let go
    // while the opener it was given by plain pointer, the folder and the host are still there.
    HeadlessHost host;
    TemporaryFolder folder;
    SessionOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WorkSheetDocumentViewController> editor = make<WorkSheetDocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    // A plain pointer taken from the editor, so it must be declared after it and is usable only
    // while the editor lives.
    WorkSheetViewController* sheetEditor = editor->worksheetController();

    SheetEditorOnHost(const std::string& fixture, Size window) : host(window) {
        // The tests save into the workbook, so each works on its own copy and the fixture stays as
        // it was. The copy must come first, since the size set below is read from it; the editor
        // weighs that size when deciding on the busy overlay.
        std::filesystem::copy_file(kSessionFixtures + fixture, folder.native(fixture));
        item->setFilename(folder.engine(fixture));
        item->setName(String::fromUTF8(std::filesystem::path(fixture).stem().string()));
        item->setFileSize(std::filesystem::file_size(folder.native(fixture)));
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        // Alerts recorded before this point are dropped, so that a later check for exactly one
        // alert counts this editor's alone.
        UIAlertView::takeShownAlerts();
    }
    ~SheetEditorOnHost() {
        // Stopped first, so that no automatic save can start while the screens are being torn
        // down.
        editor->StopAutoSaveTimer();
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            // With the delegate cleared, dismissing a leftover alert cannot call back into a
            // controller. The loop relies on each dismissal changing the current alert, until none
            // stands.
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    // The list shows, the editor is pushed and its first load's timer and fade-in run.
    void open() {
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        // Pushed only once the list is on screen, so the editor has something to return to.
        // Whatever alert the load raises is still standing when open() returns, and the caller has
        // to take and answer it.
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }
    GridView* grid() const { return sheetEditor->worksheetView(); }
    FormulaBar* bar() const { return sheetEditor->formulaBarView(); }
    Worksheet* sheet() const { return sheetEditor->gridController()->currentWorksheet(); }
    std::string path() const { return item->filename()->toUTF8(); }

    // The window point inside a cell, the grid scrolled to it first.
    Point cell(int32_t row, int32_t col, double dx = 6, double dy = 6) {
        // Scrolling has to settle before the offset is read, or the point would belong to the old
        // position. With a column starting at 500, an offset of 300 and dx 6, the point lies at
        // 206 within the grid. As every call may scroll, a point from an earlier call can be
        // stale.
        grid()->scrollToRange(GridRegionMake(row, col, 1, 1, false, false));
        host.runUntilIdle();
        const Point o = grid()->GetContentOffset();
        return grid()->convertPointToView({grid()->XFromCol(col) - o.x + dx, grid()->YFromRow(row) - o.y + dy},
                                          nullptr);
    }
    static Point centre(UIView* view) {
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    void tap(Point at) {
        // Time passes before each tap so that two taps in a row stay apart and are not close
        // enough to count as a double tap.
        host.advance(1);
        host.tap(at);
    }
    // A person taps the bar's field and types a line, then Return.
    void typeLine(const std::u16string& text, bool returnKey = true) {
        tap(centre(bar()->formulaField()));
        // A failed ASSERT here leaves only this helper; the calling test carries on, and its next
        // expectBar() is likely to fail as well. Without the focus check, text could go nowhere
        // and the failure would surface far from its cause.
        ASSERT_TRUE(bar()->hasFocus());
        ASSERT_TRUE(host.insertText(text));
        // Without Return the edit stays open, which lets the next tap on a cell put a reference
        // into the formula.
        if (returnKey) host.key("Enter");
    }
    void expectBar(const char* step, const char* coord, const char* text) {
        SCOPED_TRACE(step);
        EXPECT_EQ(utf8(bar()->Coord()), coord);
        EXPECT_EQ(utf8(bar()->Formula()), text);
    }
    // The alert standing now, answered with the text and the button.
    void answer(UIAlertView* alert, const char16_t* text, int32_t button) {
        // Null text leaves the fields alone, as needed for alerts that have none. In these tests
        // button 1 confirms and button 0 cancels or closes. Callers hold a reference to the alert,
        // since it has already been taken off the shown list.
        if (text) alert->textFieldAtIndex(0)->setText(String::literal(text));
        alert->dismissWithClickedButtonIndex(button);
        host.runUntilIdle();
    }
    bool editorShown() const { return navigation->topViewController() == editor.get(); }
};

struct SheetWindow {
    const char* name;
    Size size;
};
const SheetWindow kSheetWindows[] = {{"tablet", HeadlessHost::kTabletSize}, {"phone", HeadlessHost::kPhoneSize}};

// Every road runs at both sizes, eight editors in all, each with its own host and folder. The
// roads differ only between open() and the isLoaded() check; from there on they must all reach the
// same state.
TEST(WorkSheetDocumentLoading, TheWaysIn) {
    enum class Road { Local, Service, Password };
    struct Case {
        const char* name;
        const char* fixture;
        Road road;
    };
    const Case cases[] = {
        {"openpyxl's file", "openpyxl.xlsx", Road::Local},
        {"LibreOffice's file", "libreoffice.xlsx", Road::Local},
        {"fetched by a service", "libreoffice.xlsx", Road::Service},
        {"protected", "protected.xls", Road::Password},
    };
    for (const SheetWindow& window : kSheetWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on the " + window.name);
            SheetEditorOnHost on(c.fixture, window.size);
            Ref<SessionFetchingService> service;
            if (c.road == Road::Service) {
                service = make<SessionFetchingService>();
                // The service hands back the path of the copy already on disk, so no transfer is
                // needed. It must be attached before open(), because the load starts in there.
                service->local = on.item->filename();
                on.item->setService(service);
            }
            on.open();
            ASSERT_TRUE(on.editorShown());
            EXPECT_EQ(on.opener.loaded, 1);
            if (c.road == Road::Service) {
                // The fetch is under way: nothing loaded, the overlay up, the grid not yet shown.
                EXPECT_FALSE(on.item->isLoaded());
                EXPECT_FALSE(on.editor->activityScreen()->isHidden());
                EXPECT_EQ(on.grid()->alpha(), 0);
                // Called by hand in the service's place: this ends the wait, and the advance then
                // gives the load and the fade-in time to run.
                on.editor->loadDownloadedSheet(nullptr);
                on.host.advance(1);
            }
            if (c.road == Road::Password) {
                // Taking the alerts also empties the list, so the next take holds only the prompt
                // that follows the wrong password. Both prompts carry the same tag and are told
                // apart by title.
                std::vector<Ref<UIAlertView>> prompts = UIAlertView::takeShownAlerts();
                ASSERT_EQ(prompts.size(), 1u);
                EXPECT_EQ(prompts[0]->tag(), WorkSheetViewController::kPasswordAlertTag);
                EXPECT_EQ(utf8(prompts[0]->title()), "Password required");
                on.answer(prompts[0].get(), u"wrong", 1);
                prompts = UIAlertView::takeShownAlerts();
                ASSERT_EQ(prompts.size(), 1u);
                EXPECT_EQ(prompts[0]->tag(), WorkSheetViewController::kPasswordAlertTag);
                EXPECT_EQ(utf8(prompts[0]->title()), "Wrong password");
                EXPECT_FALSE(on.item->isLoaded());
                on.answer(prompts[0].get(), kSessionPassword, 1);
                on.host.advance(1);
            }
            ASSERT_TRUE(on.item->isLoaded());
            EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
            EXPECT_TRUE(on.editor->activityScreen()->isHidden());
            // The first sheet, A1 selected and in the bar, and the views faded in.
            EXPECT_EQ(utf8(on.sheetEditor->worksheetTitleName()), "Entries");
            EXPECT_EQ(on.grid()->selectedRegion().row, 0);
            EXPECT_EQ(on.grid()->selectedRegion().col, 0);
            on.expectBar("loaded", "A1", "Item");
            EXPECT_EQ(on.grid()->alpha(), 1);
            EXPECT_EQ(on.bar()->alpha(), 1);
            EXPECT_FALSE(on.sheetEditor->IsDirty());
            // A copy names the file it was made in, by its name alone, whichever way it came.
            on.sheetEditor->copyCells();
            Ref<Data> name = UIPasteboard::generalPasteboard()->dataForPasteboardType(u"com.veltrane.file");
            ASSERT_TRUE(name);
            // Built with an explicit length because the pasteboard bytes need not end in a zero.
            // The expected value is the name with its extension, such as "openpyxl.xlsx", without
            // the folder.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(name->bytes()), name->length()), c.fixture);
            // The service was declared after the editor's fixture and is let go first, so the item
            // is detached from it before the fixture's own teardown.
            on.item->setService(nullptr);
        }
    }
}

TEST(WorkSheetDocumentLoading, PasswordCancelledOrFileDamagedLeaves) {
    {
        SheetEditorOnHost on("protected.xls", HeadlessHost::kTabletSize);
        on.open();
        std::vector<Ref<UIAlertView>> prompts = UIAlertView::takeShownAlerts();
        ASSERT_EQ(prompts.size(), 1u);
        // Button 0 cancels the prompt. Without a password there is nothing to show, so the editor
        // must leave the navigation stack and report the close once.
        on.answer(prompts[0].get(), nullptr, 0);
        EXPECT_FALSE(on.editorShown());
        EXPECT_EQ(on.opener.closed, 1);
    }
    for (const SheetWindow& window : kSheetWindows) {
        SCOPED_TRACE(window.name);
        SheetEditorOnHost on("damaged.xlsx", window.size);
        // Kept to prove that a failed load, and the closing after it, write nothing: the damaged
        // file must be the same byte for byte at the end.
        const std::string before = fileBytes(on.path());
        on.open();
        std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->tag(), WorkSheetViewController::kLoadFailedAlertTag);
        EXPECT_EQ(utf8(shown[0]->title()), "Load Failed");
        EXPECT_EQ(shown[0]->numberOfButtons(), 1);
        EXPECT_TRUE(on.editor->activityScreen()->isHidden());
        on.answer(shown[0].get(), nullptr, 0);
        EXPECT_FALSE(on.editorShown());
        EXPECT_EQ(on.opener.closed, 1);
        EXPECT_EQ(fileBytes(on.path()), before);
    }
}

TEST(WorkSheetDocumentLoading, BusyOverlayBySizeAndKind) {
    SheetEditorOnHost on("openpyxl.xlsx", HeadlessHost::kTabletSize);
    // The paths do not exist, so the answer can rest only on the name and the size set here, not
    // on the contents.
    const Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::literal(u"/nowhere/book.xlsx"));
    // The limit itself still counts as small: 30720 bytes shows no overlay, one byte more does.
    item->setFileSize(30720);
    EXPECT_FALSE(on.editor->shouldShowActivityScreen(item.get()));
    item->setFileSize(30721);
    EXPECT_TRUE(on.editor->shouldShowActivityScreen(item.get()));
    // Comma-separated text is parsed slowly: the overlay whatever the size.
    item->setFilename(String::literal(u"/nowhere/list.csv"));
    item->setFileSize(100);
    EXPECT_TRUE(on.editor->shouldShowActivityScreen(item.get()));
}

TEST(WorkSheetDocumentLoading, NavigationBarButtons) {
    for (const SheetWindow& window : kSheetWindows) {
        SCOPED_TRACE(window.name);
        SheetEditorOnHost on("openpyxl.xlsx", window.size);
        on.open();
        ASSERT_TRUE(on.item->isLoaded());
        UINavigationItem* item = on.editor->navigationItem();
        EXPECT_TRUE(item->hidesBackButton());
        ASSERT_EQ(item->rightBarButtonItem(), on.editor->showKeyboardButton());
        // The keyboard button edits the selected cell, and a second press ends the edit.
        EXPECT_TRUE(on.editor->showKeyboardButton()->sendAction());
        on.host.runUntilIdle();
        EXPECT_TRUE(on.bar()->hasFocus());
        EXPECT_TRUE(on.sheetEditor->keyboardVisible());
        EXPECT_TRUE(on.editor->showKeyboardButton()->sendAction());
        on.host.runUntilIdle();
        EXPECT_FALSE(on.bar()->hasFocus());
        // On a phone Close leaves at once when nothing changed; a tablet's left item is the split
        // view's, none here.
        if (window.size.width < 768) {
            ASSERT_EQ(item->leftBarButtonItem(), on.editor->closeButton());
            EXPECT_TRUE(on.editor->closeButton()->sendAction());
            on.host.runUntilIdle();
            EXPECT_FALSE(on.editorShown());
            EXPECT_EQ(on.opener.closed, 1);
            EXPECT_FALSE(on.item->isLoaded());
        } else {
            EXPECT_EQ(item->leftBarButtonItem(), nullptr);
        }
    }
}

TEST(WorkSheetDocumentSaving, SaveAndCloseOrStayOpenOnFailure) {
    SheetEditorOnHost on("openpyxl.xlsx", HeadlessHost::kTabletSize);
    on.open();
    ASSERT_TRUE(on.item->isLoaded());
    // Row 5, column 0 is A6, the cell the checker reads at the end. The text is put into the bar
    // and committed directly, without taps or keys, as this test is about saving.
    on.sheetEditor->setSelectedRegion(GridRegionMake(5, 0, 1, 1, false, false));
    on.bar()->setFormula(String::literal(u"kept"));
    on.sheetEditor->cellFormulaChanged(false);
    ASSERT_TRUE(on.sheetEditor->IsDirty());
    // The folder is gone: nothing can be written. The editor stays, dirty, and says so.
    const Ref<String> saved = on.item->filename();
    on.item->setFilename(String::fromUTF8(on.folder.native("gone/openpyxl.xlsx")));
    UIAlertView::takeShownAlerts();
    on.sheetEditor->saveWorksheet();
    std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(utf8(shown[0]->title()), "Save Failed");
    EXPECT_EQ(shown[0]->tag(), WorkSheetViewController::kNewSheetAlertTag);
    on.answer(shown[0].get(), nullptr, 0);
    EXPECT_TRUE(on.editorShown());
    EXPECT_TRUE(on.item->isLoaded());
    // Still dirty after the failure, so the edit is not mistaken for saved and the next attempt
    // has something to write.
    EXPECT_TRUE(on.sheetEditor->IsDirty());
    // Where it can be written, the editor saves and closes.
    on.item->setFilename(saved);
    on.sheetEditor->saveWorksheet();
    on.host.runUntilIdle();
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    EXPECT_FALSE(on.editorShown());
    EXPECT_FALSE(on.item->isLoaded());
    EXPECT_EQ(on.opener.closed, 1);
    // One reload in total: only the save that succeeded may make the file browser refresh, not the
    // failed one before it.
    EXPECT_EQ(on.opener.reloads, 1);
    const ToolRun run =
        RunPythonChecker("'" + kSessionFixtures + "check_session.py' '" + on.path() + "' A6=\"'kept'\" A1=\"'Item'\"");
    if (run.status == kToolMissing) GTEST_SKIP() << "no openpyxl";
    EXPECT_EQ(run.status, 0) << run.output;
}

// Each parameter pairs a workbook with a window, giving four runs of the same session.
class WorkSheetSession : public ::testing::TestWithParam<std::tuple<const char*, SheetWindow>> {};

TEST_P(WorkSheetSession, TypedSavedAndReadBack) {
    const auto& [fixture, window] = GetParam();
    SheetEditorOnHost on(fixture, window.size);
    on.open();
    ASSERT_TRUE(on.item->isLoaded());
    Worksheet* sheet = on.sheet();

    on.tap(on.cell(1, 1));
    on.expectBar("B2 tapped", "B2", "");
    on.typeLine(u"42");
    // Return commits B2 and moves the selection down one row, so the bar now shows B3 and the 8
    // the fixture holds there. The stored text of B2 is therefore read from the sheet itself.
    on.expectBar("42 entered", "B3", "8");
    EXPECT_EQ(utf8(sheet->GetEditString(1, 1).get()), "42");

    on.tap(on.cell(3, 1));
    // The formula is left open at its bracket. While it is being edited, a tap on a cell inserts
    // that cell's reference, and the bar keeps the address B4 instead of moving to the tapped
    // cell.
    on.typeLine(u"=SUM(", false);
    on.tap(on.cell(1, 1));
    on.expectBar("B2 tapped into the formula", "B4", "=SUM(B2)");
    on.host.advance(0.1);
    on.host.touchDown(1, on.cell(1, 1));
    // The first move lands just 2 below the top edge of B3, the second further inside, so the drag
    // crosses the border in steps. It must widen the reference already there, B2 to B2:B3, without
    // adding a second one or moving the selection off B4.
    on.host.touchMove(1, on.cell(2, 1, 6, 2));
    on.host.touchMove(1, on.cell(2, 1));
    on.host.touchUp(1, on.cell(2, 1));
    on.expectBar("dragged to B3", "B4", "=SUM(B2:B3)");
    EXPECT_TRUE(RegionIsCell(on.grid()->selectedRegion(), 3, 1));
    on.host.key("Enter");
    on.expectBar("the formula entered", "B5", "");
    // These sheet calls take the column first and then the row, the reverse of cell() and
    // GridRegionMake(): (1, 3) is B4.
    EXPECT_EQ(utf8(sheet->GetEditString(1, 3).get()), "=SUM(B2:B3)");
    // 42 typed plus the fixture's 8 gives 50. The string is kept because the recalculated workbook
    // must later show the same result.
    const std::string sum = utf8(sheet->GetCellValue(1, 3).get());
    EXPECT_EQ(sum, "50");

    // Each Return moves one cell down, so these lines fill B5, B6 and B7 while the bar already
    // shows the empty cell below. What was stored is checked in the saved file: a real date, 0.15,
    // and the text with its three spaces intact.
    on.typeLine(u"3/14/2026");
    on.expectBar("a date", "B6", "");
    on.typeLine(u"15%");
    on.expectBar("a percentage", "B7", "");
    on.typeLine(u"   padded");
    on.expectBar("a text with leading spaces", "B8", "");

    // Go to Z100 through the prompt behind the address.
    UIAlertView::takeShownAlerts();
    on.tap(FormulaBarAddressPoint(on.bar()));
    std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0]->tag(), WorkSheetViewController::kGotoCellAlertTag);
    on.answer(shown[0].get(), u"Z100", 1);
    on.expectBar("went to Z100", "Z100", "");
    EXPECT_TRUE(RegionIsCell(on.grid()->selectedRegion(), 99, 25));

    // Turned to the other orientation and back: the bar and the grid span the view.
    for (UIInterfaceOrientation o : {window.size.width > window.size.height ? UIInterfaceOrientation::Portrait
                                                                            : UIInterfaceOrientation::LandscapeLeft,
                                     window.size.width > window.size.height ? UIInterfaceOrientation::LandscapeLeft
                                                                            : UIInterfaceOrientation::Portrait}) {
        ASSERT_TRUE(on.host.window()->rotateToInterfaceOrientation(o, 0));
        on.host.advance(1);
        const double width = on.editor->view()->bounds().size.width;
        EXPECT_EQ(on.bar()->frame().size.width, width);
        EXPECT_EQ(on.bar()->frame().size.height, FormulaBar::kHeight);
        UIScrollView* scroll = on.sheetEditor->worksheetScrollView();
        EXPECT_EQ(scroll->frame().size.width, width);
        EXPECT_EQ(on.grid()->frame().size.width, scroll->frame().size.width);
        EXPECT_EQ(on.grid()->frame().size.height, scroll->frame().size.height);
        // The grid may begin lower than the bar's bottom edge but must not slide beneath it.
        EXPECT_GE(scroll->frame().origin.y, on.bar()->frame().origin.y + FormulaBar::kHeight);
        on.expectBar("after the turn", "Z100", "");
    }

    ASSERT_TRUE(on.sheetEditor->IsDirty());
    // Asserted, because after a failed write the checker would read the unedited copy and report
    // misleading differences.
    ASSERT_TRUE(on.editor->save());
    on.sheetEditor->markClean();
    EXPECT_FALSE(on.sheetEditor->IsDirty());
    // The values before --recalculated are what the file stores, with formulas as text; those
    // after it are results once LibreOffice has recalculated. C2 and Notes!A1 were not edited in
    // the session, so they show that saving keeps other cells and the second sheet.
    const ToolRun run =
        RunPythonChecker("'" + kSessionFixtures + "check_session.py' '" + on.path() +
                         "' A1=\"'Item'\" B2=42 B3=8 B4=\"'=SUM(B2:B3)'\" 'B5=datetime.datetime(2026, 3, 14)' B6=0.15 "
                         "\"B7='   padded'\" C2=\"'=C1*2'\" Notes!A1=\"'kept'\" --recalculated B4=" +
                         sum + " C2=5.0 B2=42");
    // The skip comes last, so the checks on the editor have already run on a machine without the
    // tools.
    if (run.status == kToolMissing) GTEST_SKIP() << "no openpyxl or LibreOffice";
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Books, WorkSheetSession,
                         ::testing::Combine(::testing::Values("openpyxl.xlsx", "libreoffice.xlsx"),
                                            ::testing::ValuesIn(kSheetWindows)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dot of the extension is replaced: "openpyxl.xlsx" on the tablet
                             // becomes "openpyxl_xlsx_tablet". The window name is needed to keep
                             // the names distinct.
                             std::string name =
                                 std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

}  // namespace
