// The tablet shell's document list as a person meets it, with the real editors over documents
// LibreOffice made (tests/fixtures/app/shell, see NOTE there): the inbox other programs hand
// files through is no folder of the list; a folder opened and left by Back leaves no row lit; a
// saved document shows its new date and, newest first, its new place at once; the Create new
// menu comes up at the Add button that asked for it; a row's info button leads to Rename; and the
// column presents through the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/FileBrowser/EditSheetViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "tests/Classes/UI/ApplicationOverDocuments.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/support/Files.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Passed to setSortType; under this order the document changed last is listed first.
constexpr int32_t kListByDate = 2;

// Runs the shell over a document folder that `fill` prepares, and finds rows and views the way a
// finger would. The list on screen is looked up again at each call, because taps push and pop
// levels and a level kept from before may no longer be the one shown.
struct ShellList {
    explicit ShellList(const std::function<void(const std::filesystem::path&)>& fill) : shell(fill) {}
    // Null when the top of the master stack is not a document list. names(), rowNamed() and
    // tapRow() use the result unchecked, so call them only while a list is on top.
    RootViewController* level() const {
        return dynamic_cast<RootViewController*>(
            shell.delegate->splitController()->masterNavigationController()->topViewController());
    }
    // The names listed, section by section, as the rows show them.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        RootViewController* shown = level();
        for (int32_t section = 0; section < shown->numberOfSectionsInTableView(nullptr); ++section)
            for (int32_t row = 0; row < shown->tableViewNumberOfRowsInSection(nullptr, section); ++row)
                if (ZozuraVerazEzazed* item = shown->sheetFromIndexPath({section, row}); item && item->name())
                    out.push_back(item->name()->toUTF8());
        return out;
    }
    // The first match in section order wins when two rows share a name. The path is good only
    // until the list is reloaded or sorted anew, so ask for it just before using it.
    std::optional<UIIndexPath> rowNamed(const std::string& name) const {
        RootViewController* shown = level();
        for (int32_t section = 0; section < shown->numberOfSectionsInTableView(nullptr); ++section)
            for (int32_t row = 0; row < shown->tableViewNumberOfRowsInSection(nullptr, section); ++row)
                if (ZozuraVerazEzazed* item = shown->sheetFromIndexPath({section, row});
                    item && item->name() && item->name()->toUTF8() == name)
                    return UIIndexPath{section, row};
        return std::nullopt;
    }
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves this method but not the
    // test that called it, so callers check afterwards that the tap had its effect. Nothing is
    // scrolled here: the row has to be on screen already.
    void tapRow(const std::string& name) {
        const std::optional<UIIndexPath> path = rowNamed(name);
        ASSERT_TRUE(path) << name << " is not listed";
        UITableView* table = level()->tableView();
        // A null view means window coordinates, which is what the host's tap takes. A row at (0,
        // 100) of 320 by 44 points is tapped at (160, 122).
        const Rect r = table->convertRectToView(table->rectForRowAtIndexPath(*path), nullptr);
        shell.app.host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        shell.app.host.advance(1);
    }
    void tapView(UIView* view) {
        // The bounds, not the frame: the conversion starts from the view's own coordinates, while
        // a frame is given in those of its superview.
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        shell.app.host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        shell.app.host.advance(1);
    }
    ApplicationOverDocuments shell;
};

// The copy keeps the fixture's name. copy_file throws when the fixture is missing or the folder
// already holds that name, so a document can be put there once.
void shellListFixture(const std::filesystem::path& folder, const char* name) {
    std::filesystem::copy_file(FixturePath(std::string("app/shell/documents/") + name), folder / name);
}

}  // namespace

TEST(ShellList, TheInboxIsNoFolderOfTheListAndBackLeavesNoRowLit) {
    ShellList list([](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "Inbox");
        std::filesystem::create_directories(folder / "Projects");
        shellListFixture(folder, "Budget.xlsx");
    });
    ASSERT_NE(list.shell.delegate, nullptr);
    ASSERT_NE(list.level()->parentFolder(), nullptr);
    // The whole list is compared, so this covers the missing Inbox as well as the order, the
    // folder before the document. Names stand without their extension.
    EXPECT_EQ(list.names(), (std::vector<std::string>{"Projects", "Budget"}));

    // Stays valid while Projects is open, since the navigation stack keeps the level beneath the
    // pushed one.
    RootViewController* top = list.level();
    list.tapRow("Projects");
    ASSERT_NE(list.level(), top);
    EXPECT_EQ(list.level()->title()->toUTF8(), "Projects");
    // Back, as the bar's back button.
    UINavigationController* stack = list.shell.delegate->splitController()->masterNavigationController();
    UIView* back = stack->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    list.tapView(back);
    ASSERT_EQ(list.level(), top);
    // What the turns drew is what the whole window drawn afresh shows: no row left lit on screen.
    list.shell.app.host.advance(1);
    const graphics::Image* turns = list.shell.app.host.image();
    ASSERT_NE(turns, nullptr);
    // Copied before composeAll, which may draw into the very image `turns` points to; the
    // comparison would then be of the image with itself. The row size is widened to size_t first,
    // so the product is not computed in 32 bits.
    const std::vector<uint8_t> drawn(turns->bytes(), turns->bytes() + size_t(turns->bytesPerRow()) * turns->height());
    list.shell.app.host.composeAll();
    const graphics::Image* afresh = list.shell.app.host.image();
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), afresh->bytes()));
    UITableView* table = top->tableView();
    // Selection is asked of the table and then of the cells, because a cell can stay lit after the
    // table has forgotten its selected row.
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    for (int32_t row = 0; row < top->tableViewNumberOfRowsInSection(nullptr, 0); ++row) {
        UITableViewCell* cell = table->cellForRowAtIndexPath({0, row});
        // UITableView has no cell for a row out of sight, so this also requires that the few rows
        // here all fit on screen.
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->isSelected()) << row;
        EXPECT_FALSE(cell->isHighlighted()) << row;
    }
}

TEST(ShellList, ASavedDocumentShowsItsNewDateAndPlaceAtOnce) {
    ShellList list([](const std::filesystem::path& folder) {
        shellListFixture(folder, "Budget.xlsx");
        shellListFixture(folder, "Letter.docx");
        // The workbook the older of the two.
        const auto now = std::filesystem::file_time_type::clock::now();
        // Both dates are set from one `now`, exactly an hour apart, so the order does not rest on
        // how fast the two copies were made.
        std::filesystem::last_write_time(folder / "Budget.xlsx", now - std::chrono::hours(2));
        std::filesystem::last_write_time(folder / "Letter.docx", now - std::chrono::hours(1));
    });
    ASSERT_NE(list.shell.delegate, nullptr);
    list.shell.delegate->setSortType(kListByDate);
    // The list is loaded again after the change of order, before its names are read.
    list.level()->reloadLocalOrServiceDelegate();
    // Budget has to start second, or its first place after the save would prove nothing.
    ASSERT_EQ(list.names(), (std::vector<std::string>{"Letter", "Budget"}));
    const double listedBefore =
        list.level()->sheetFromIndexPath(*list.rowNamed("Budget"))->modifiedTime()->timeIntervalSinceReferenceDate();

    list.tapRow("Budget");
    auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(
        list.shell.delegate->detailViewController()->openDocument());
    ASSERT_NE(editor, nullptr);
    list.shell.app.host.advance(1);
    auto* workbook = cast<Workbook>(editor->sheet()->workbook());
    ASSERT_NE(workbook, nullptr);
    WorksheetError error;
    // Indexes count from 0, so this is the second row and second column, where the fixture holds
    // 12. Writing 42 is therefore a real change for the save to write.
    workbook->FindWorksheetByIndex(0)->SetCellValue(1, 1, String::literal(u"42").get(), &error);
    ASSERT_TRUE(editor->save());
    list.shell.app.host.advance(1);
    // No reload is asked for between the save and this line: the list has to follow the save by
    // itself.
    EXPECT_EQ(list.names(), (std::vector<std::string>{"Budget", "Letter"}));
    const double listedAfter =
        list.level()->sheetFromIndexPath(*list.rowNamed("Budget"))->modifiedTime()->timeIntervalSinceReferenceDate();
    // In seconds. Budget was listed as two hours old and is now saved, so the difference is about
    // 7200; asking for more than 3600 leaves ample room and still rules out the old date.
    EXPECT_GT(listedAfter, listedBefore + 3600);
    // Back to 0, so that the order by date is not left behind for other tests.
    list.shell.delegate->setSortType(0);
}

TEST(ShellList, CreateNewOpensAtTheAddButton) {
    ShellList list([](const std::filesystem::path& folder) { shellListFixture(folder, "Budget.xlsx"); });
    ASSERT_NE(list.shell.delegate, nullptr);
    UIBarButtonItem* add = list.level()->navigationItem()->rightBarButtonItem();
    ASSERT_NE(add, nullptr);
    // A bar button item is not a view itself; the tap and the measuring below need the view that
    // stands for it in the window.
    UIView* button = UIViewForBarButtonItem(list.shell.app.host.window(), add);
    ASSERT_NE(button, nullptr);
    list.tapView(button);
    UIActionSheet* sheet = VisibleActionSheet(list.shell.app.host.window());
    ASSERT_NE(sheet, nullptr);
    // The tag tells this menu from any other action sheet that might be up.
    ASSERT_EQ(sheet->tag(), RootViewController::kDocumentTypeSheetTag);
    const Rect at = button->convertRectToView(button->bounds(), nullptr);
    const Rect menu = sheet->convertRectToView(sheet->bounds(), nullptr);
    // Beside the button: the menu's nearest edge within a few points of it, both ways.
    const double dx = std::max({0.0, double(menu.origin.x - (at.origin.x + at.size.width)),
                                double(at.origin.x - (menu.origin.x + menu.size.width))});
    // The gap between the two spans, 0 when they overlap, since both differences are then
    // negative. A button from y 20 to 64 with a menu from 70 to 270 gives max(0, 70 - 64, 20 -
    // 270) = 6, which is within the 24 allowed.
    const double dy = std::max({0.0, double(menu.origin.y - (at.origin.y + at.size.height)),
                                double(at.origin.y - (menu.origin.y + menu.size.height))});
    EXPECT_LT(dx, 24) << menu.origin.x << "," << menu.origin.y << " for " << at.origin.x << "," << at.origin.y;
    EXPECT_LT(dy, 24) << menu.origin.x << "," << menu.origin.y << " for " << at.origin.x << "," << at.origin.y;
    // Answered with Cancel, so no document is created and no menu stays up.
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    list.shell.app.host.advance(1);
}

// The row's info button opens the document's page, whose Rename takes a new name typed into its
// prompt and answered with Return: the file is renamed on disk and listed by its new name.
TEST(ShellList, RenameIsReachedFromTheRowsInfoButton) {
    ShellList list([](const std::filesystem::path& folder) { shellListFixture(folder, "Budget.xlsx"); });
    ASSERT_NE(list.shell.delegate, nullptr);
    const std::optional<UIIndexPath> row = list.rowNamed("Budget");
    ASSERT_TRUE(row);
    UITableViewCell* cell = list.level()->tableView()->cellForRowAtIndexPath(*row);
    ASSERT_NE(cell, nullptr);
    // The button's position is read for the tap, so the cell must have laid out its subviews
    // first.
    cell->layoutIfNeeded();
    UIButton* info = nullptr;
    for (const Ref<UIView>& child : cell->subviews())
        if (auto* button = dynamic_cast<UIButton*>(child.get())) info = button;
    ASSERT_NE(info, nullptr);
    list.tapView(info);
    UINavigationController* stack = list.shell.delegate->splitController()->masterNavigationController();
    auto* page = dynamic_cast<EditSheetViewController*>(stack->topViewController());
    ASSERT_NE(page, nullptr);
    auto* rename = dynamic_cast<UIButton*>(
        page->myTableView()->tableFooterView()->viewWithTag(EditSheetViewController::kRenameButtonTag));
    ASSERT_NE(rename, nullptr);
    list.tapView(rename);
    UIAlertView* prompt = UIAlertView::currentAlert();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->textFieldAtIndex(0), nullptr);
    // Emptied first, so that the typed text becomes the whole name whatever the prompt had filled
    // in.
    prompt->textFieldAtIndex(0)->setText(String::literal(u""));
    ASSERT_TRUE(list.shell.app.host.insertText(u"Plan 2027"));
    list.shell.app.host.key("Enter");
    list.shell.app.host.advance(1);
    // The name was typed without an extension: the file has to keep its .xlsx.
    EXPECT_TRUE(std::filesystem::exists(list.shell.documents.path() / "Plan 2027.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(list.shell.documents.path() / "Budget.xlsx"));
    RootViewController* shown = list.level();
    // The list must be on top of the stack again, with the document's page gone, before names()
    // can read it.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(list.names(), std::vector<std::string>{"Plan 2027"});
    // Clears the record of shown alerts, so that a later test counts just its own.
    UIAlertView::takeShownAlerts();
}

// The browser column presents through the shell whoever asks it, through the base class too: what
// it presents covers the whole window, and goes again when the column is asked to dismiss it.
TEST(ShellList, TheColumnPresentsThroughTheShellWhoeverAsks) {
    ShellList list([](const std::filesystem::path& folder) { shellListFixture(folder, "Budget.xlsx"); });
    ASSERT_NE(list.shell.delegate, nullptr);
    // Held as the base class on purpose: the calls below must reach the shell through virtual
    // dispatch.
    UIViewController* column = list.shell.delegate->masterViewController();
    ASSERT_NE(column, nullptr);
    CustomSplitViewController* split = list.shell.delegate->splitController();
    // This reference keeps the page alive after the dismissal, when its view is still asked for
    // its superview.
    Ref<UIViewController> page = make<UIViewController>();
    ASSERT_TRUE(column->presentModalViewController(page, false));
    list.shell.app.host.advance(1);
    // The column was asked, yet the split controller holds the page; that is why it can cover the
    // window and not just the column.
    EXPECT_EQ(split->modalViewController(), page.get());
    EXPECT_EQ(page->view()->frame(), list.shell.app.host.window()->bounds());
    column->dismissModalViewControllerAnimated(false);
    list.shell.app.host.advance(1);
    EXPECT_EQ(split->modalViewController(), nullptr);
    EXPECT_EQ(page->view()->superview(), nullptr);
}
