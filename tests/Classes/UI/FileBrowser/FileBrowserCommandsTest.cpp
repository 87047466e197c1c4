// The browser's commands on the headless host over a document folder: which toolbar buttons may
// be pressed in each mode and selection, new documents and folders through the dialogs, and
// copying, moving and deleting through the selection modes and the folder chooser. What they
// leave on disk is read back by the file system and by independent readers where installed.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/ChooseFolderViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/UITextAlert.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

class FileBrowserCommands : public ::testing::Test {
protected:
    void SetUp() override {
        app.launch<RozadeDirudAzaRazuzedi>();
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        folder = CurrentDocumentsFolder()->toUTF8();
        clearFolder();
        delegate->setSortType(1);
        // Other tests leave their format settings behind: the stored 0 gives DOC, XLS and PPT.
        delegate->setNewDocumentFormat(0);
        delegate->setNewSpreadsheetFormat(0);
        delegate->setNewPresentationFormat(0);
        UIAlertView::takeShownAlerts();
    }
    void TearDown() override {
        while (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);
        delegate->setSortType(2);
        delegate->setSubDir123(String::literal(u""));
        clearFolder();
        // The documents a test made stay open (on a tablet the first in the detail pane, the others
        // waiting for it): the application goes with them, or the open worksheet editor is still
        // there under the next test's own editor, whose grid then took no tap.
        app.host.advance(1);
        app.launchWithoutDelegate();
    }
    void clearFolder() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    RootViewController* top() {
        app.host.runUntilIdle();
        UINavigationController* stack = delegate->splitController()
                                            ? delegate->splitController()->masterNavigationController()
                                            : delegate->navigationController();
        return stack ? dynamic_cast<RootViewController*>(stack->topViewController()) : nullptr;
    }
    int32_t rowNamed(RootViewController* level, const char* name) {
        for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(nullptr, 0); ++row)
            if (level->sheetFromIndexPath({0, row})->name()->toUTF8() == name) return row;
        return -1;
    }
    void tapRow(RootViewController* level, const char* name) {
        const int32_t row = rowNamed(level, name);
        ASSERT_GE(row, 0) << name;
        level->tableViewDidSelectRowAtIndexPath(level->tableView(), {0, row});
    }
    // The alert shown last and not yet answered: other tests' windows may leave one standing,
    // so the newest shown is taken before the window's.
    UIAlertView* standing() {
        std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
        if (!shown.empty()) {
            last = shown.back();
            answered = false;
        }
        return last && !answered ? last.get() : nullptr;
    }
    // Answers the alert standing now: the text typed into its field, then the button.
    void answerAlert(const char* typed, int32_t button) {
        UIAlertView* alert = standing();
        ASSERT_NE(alert, nullptr);
        if (typed) {
            ASSERT_NE(alert->textFieldAtIndex(0), nullptr);
            alert->textFieldAtIndex(0)->setText(String::fromUTF8(typed));
        }
        const Ref<UIAlertView> held(alert);
        answered = true;
        alert->dismissWithClickedButtonIndex(button);
        app.host.runUntilIdle();
    }
    // New → kind row → name → OK.
    void newDocument(RootViewController* level, int32_t kindRow, const char* name) {
        level->addSheet();
        app.host.runUntilIdle();
        // The sheet's answer is the browser's: the row chosen gives the name dialog.
        Ref<UIActionSheet> sheet = make<UIActionSheet>(nullptr, level, nullptr, nullptr, nullptr);
        sheet->setTag(RootViewController::kDocumentTypeSheetTag);
        level->actionSheetClickedButtonAtIndex(sheet.get(), kindRow);
        answerAlert(name, 1);
    }
    std::vector<std::string> namesIn(const std::string& relative) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder + "/" + relative))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    HeadlessApplicationHost app;
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    std::string folder;
    Ref<UIAlertView> last;
    bool answered = false;
};

}  // namespace

TEST_F(FileBrowserCommands, ButtonsEnableByModeAndSelection) {
    WriteFileText(folder + "/a.txt", "a");
    WriteFileText(folder + "/b.txt", "b");
    WriteFileText(folder + "/c.txt", "c");
    std::filesystem::create_directory(folder + "/Plans");
    RootViewController* level = top();
    ASSERT_NE(level, nullptr);
    level->reloadLocalOrServiceDelegate();
    level->setupToolbar();
    ASSERT_NE(level->findToolbarButtonByTag(RootViewController::kDeleteButtonTag), nullptr);

    struct Expect {
        const char* mode;
        std::vector<const char*> selected;
        bool first;  // move, or delete
        bool copy;
        const char* firstTitle;
    };
    // clang-format off
    const Expect cases[] = {
        {"move", {}, false, false, "Move"},
        {"move", {"a"}, true, true, "Move (1)"},
        {"move", {"a", "Plans"}, false, false, "Move (2)"},  // a folder among files
        {"delete", {}, false, false, "Delete"},
        {"delete", {"a", "b", "c"}, true, false, "Delete (3)"},
    };
    // clang-format on
    for (const Expect& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.selected.size()));
        if (std::string(c.mode) == "move") level->editToMoveFiles();
        else level->editToDeleteFiles();
        ASSERT_TRUE(level->tableView()->isEditing());
        for (const char* name : c.selected) tapRow(level, name);
        const auto& items = level->toolbarItems();
        ASSERT_GE(items.size(), 3u);
        EXPECT_EQ(items[0]->isEnabled(), c.first);
        EXPECT_EQ(items[0]->title()->toUTF8(), c.firstTitle);
        if (std::string(c.mode) == "move") {
            EXPECT_EQ(items[2]->isEnabled(), c.copy);
            EXPECT_TRUE(items.back()->isEnabled());  // cancel
        }
        // The add button waits while a selection mode runs.
        EXPECT_FALSE(level->navigationItem()->rightBarButtonItem()->isEnabled());
        level->cancelEditing();
        EXPECT_FALSE(level->tableView()->isEditing());
        EXPECT_TRUE(level->selections().empty());
    }
    // Deselecting the folder enables move and copy again.
    level->editToMoveFiles();
    tapRow(level, "a");
    tapRow(level, "Plans");
    EXPECT_FALSE(level->toolbarItems()[0]->isEnabled());
    tapRow(level, "Plans");
    EXPECT_TRUE(level->toolbarItems()[0]->isEnabled());
    EXPECT_TRUE(level->toolbarItems()[2]->isEnabled());
    // While busy the moving toolbar's cancel button and the add button wait.
    level->showActivityScreen(true);
    level->enableButtons();
    EXPECT_FALSE(level->toolbarItems().back()->isEnabled());
    level->showActivityScreen(false);
    level->cancelEditing();
}

TEST_F(FileBrowserCommands, APickersChooseButtonFollowsTheFolderAndThePurpose) {
    std::filesystem::create_directory(folder + "/Plans");
    RootViewController* origin = top();
    ASSERT_NE(origin, nullptr);
    const struct {
        const char* where;
        int32_t subEditMode;
        bool enabled;
    } cases[] = {
        {"services", 0, false}, {"services", 1, false}, {"same", 0, false},
        {"same", 1, true},      {"Plans", 0, true},     {"Plans", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + std::to_string(c.subEditMode));
        Ref<RootViewController> picker = make<RootViewController>();
        if (std::string(c.where) == "services") picker->awakeFromNib();
        else picker->setParentFolder(String::literal(u""));
        if (std::string(c.where) == "Plans") picker->setSubFolder(String::literal(u"Plans"));
        picker->setFolderPickerMode(true);
        picker->setFolderPickerTarget(origin);
        picker->setSubEditMode(c.subEditMode);
        picker->view();
        picker->setupToolbar();
        UIBarButtonItem* choose = picker->findToolbarButtonByTag(RootViewController::kChooseButtonTag);
        ASSERT_NE(choose, nullptr);
        EXPECT_EQ(choose->isEnabled(), c.enabled);
        if (std::string(c.where) == "services") EXPECT_EQ(choose->title()->toUTF8(), "Choose");
        if (std::string(c.where) == "Plans") EXPECT_EQ(choose->title()->toUTF8(), "Choose \"Plans\"");
        // Busy, nothing may be chosen.
        picker->showActivityScreen(true);
        EXPECT_FALSE(choose->isEnabled());
    }
}

// A new document on a full disk (the store's write seam) is refused with the cause and the folder,
// not as a folder that may be read-only, and leaves nothing behind.
TEST_F(FileBrowserCommands, ANewDocumentOnAFullDiskSaysSo) {
    RootViewController* level = top();
    ASSERT_NE(level, nullptr);
    platformstore::setWriteFailureHookForTesting([](const std::string&) { return ENOSPC; });
    newDocument(level, 1, "Budget");
    platformstore::setWriteFailureHookForTesting(nullptr);
    UIAlertView* warning = standing();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->message()->toUTF8(), "There is no space left in the folder \u201C" +
                                                std::filesystem::path(folder).filename().string() +
                                                "\u201D. Free some space and save again.");
    answerAlert(nullptr, 0);
    EXPECT_EQ(namesIn(""), std::vector<std::string>{});
}

TEST_F(FileBrowserCommands, NewDocumentsAndFoldersThroughTheDialogs) {
    RootViewController* level = top();
    ASSERT_NE(level, nullptr);
    newDocument(level, 1, "Budget");
    newDocument(level, 0, "Letter");
    newDocument(level, 2, "Talk");
    level->newFolder();
    answerAlert("Plans", 1);
    EXPECT_EQ(namesIn(""), (std::vector<std::string>{"Budget.xls", "Letter.doc", "Plans", "Talk.ppt"}));
    ASSERT_NE(level->lastOpenedSheet(), nullptr);
    // On a tablet the first new document stays open in the detail pane and the later ones wait
    // for it to close; on a phone each opens in turn.
    EXPECT_EQ(level->lastOpenedSheet()->name()->toUTF8(), IsIPad() ? "Budget" : "Talk");
    EXPECT_EQ(level->tableViewNumberOfRowsInSection(nullptr, 0), 4);

    // An existing name warns and brings the name dialog back; nothing is replaced.
    const std::string before = ReadFileText(folder + "/Budget.xls");
    newDocument(level, 1, "Budget");
    UIAlertView* warning = standing();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->message()->toUTF8(), "A file with this name already exists. Please choose another name.");
    answerAlert(nullptr, 0);
    ASSERT_NE(standing(), nullptr);
    EXPECT_EQ(standing()->title()->toUTF8(), "New Workbook");
    answerAlert(nullptr, 0);
    EXPECT_EQ(ReadFileText(folder + "/Budget.xls"), before);
    // A folder of the document's whole name counts as existing too; an empty name does nothing.
    std::filesystem::create_directory(folder + "/Report.xls");
    newDocument(level, 1, "Report");
    EXPECT_NE(standing(), nullptr);
    answerAlert(nullptr, 0);
    answerAlert(nullptr, 0);
    std::filesystem::remove(folder + "/Report.xls");
    newDocument(level, 1, "");
    EXPECT_EQ(standing(), nullptr);
    // Names that could leave the folder or that no file may carry are refused.
    for (const char* name : {"../out", "a/b", "x:y", "..", "what?"}) {
        SCOPED_TRACE(name);
        newDocument(level, 1, name);
        ASSERT_NE(standing(), nullptr);
        answerAlert(nullptr, 0);
        answerAlert(nullptr, 0);
        level->newFolder();
        answerAlert(name, 1);
        ASSERT_NE(standing(), nullptr);
        answerAlert(nullptr, 0);
    }
    EXPECT_EQ(namesIn(""), (std::vector<std::string>{"Budget.xls", "Letter.doc", "Plans", "Talk.ppt"}));
    EXPECT_FALSE(std::filesystem::exists(folder + "/../out.xls"));

    // The settings choose the formats: any non-zero spreadsheet value gives XLSX.
    delegate->setNewSpreadsheetFormat(3);
    newDocument(level, 1, "Sums");
    delegate->setNewSpreadsheetFormat(0);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Sums.xlsx"));

    // LibreOffice opens the new document and presentation: each makes a PDF of one page.
    if (HaveCommand("soffice") && HaveCommand("pdfinfo")) {
        TemporaryFolder converted;
        const ToolRun run =
            RunShell("cd '" + converted.native("") + "' && timeout -k 10 600 soffice -env:UserInstallation=file://" +
                     converted.native("profile") + " --headless --convert-to pdf '" + folder + "/Letter.doc' '" +
                     folder + "/Talk.ppt' >/dev/null 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        for (const char* pdf : {"Letter.pdf", "Talk.pdf"}) {
            SCOPED_TRACE(pdf);
            EXPECT_EQ(PDFInfoField(PDFInfoOf(converted.native(pdf)), "Pages"), "1");
        }
    }
    if (HavePythonModule("xlrd")) {
        const ToolRun check = RunShell(PythonProgram() +
                                       " -c \"import xlrd,sys; b=xlrd.open_workbook(sys.argv[1]); "
                                       "s=b.sheets(); print(len(s), s[0].name, s[0].nrows)\" '" +
                                       folder + "/Budget.xls'");
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_EQ(check.output, "1 Sheet1 0\n");
    }
    if (HavePythonModule("openpyxl")) {
        const ToolRun check = RunShell(PythonProgram() +
                                       " -c \"import openpyxl,sys; b=openpyxl.load_workbook(sys.argv[1]); "
                                       "print(len(b.worksheets), b.worksheets[0].title, "
                                       "b.worksheets[0].max_row)\" '" +
                                       folder + "/Sums.xlsx'");
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_EQ(check.output, "1 Sheet1 1\n");
    }
}

TEST_F(FileBrowserCommands, CopyMoveAndDeleteThroughTheSelectionModesAndTheChooser) {
    WriteFileText(folder + "/one.txt", "1");
    WriteFileText(folder + "/two.txt", "2");
    WriteFileText(folder + "/three.txt", "3");
    std::filesystem::create_directories(folder + "/Plans/Inner");
    WriteFileText(folder + "/Plans/Inner/three.txt", "older three");
    RootViewController* level = top();
    ASSERT_NE(level, nullptr);
    level->reloadLocalOrServiceDelegate();

    // Copy two files into Plans through the chooser's levels.
    level->editToMoveFiles();
    tapRow(level, "one");
    tapRow(level, "two");
    level->copySelections();
    app.host.runUntilIdle();
    ChooseFolderViewController* chooser = level->presentedPicker();
    ASSERT_NE(chooser, nullptr);
    chooser->view();
    chooser->viewWillAppear(false);
    app.host.runUntilIdle();
    UINavigationController* stack = chooser->chooserNavigationController();
    ASSERT_NE(stack, nullptr);
    auto pickerTop = [&] {
        app.host.runUntilIdle();
        return dynamic_cast<RootViewController*>(stack->topViewController());
    };
    RootViewController* services = pickerTop();
    ASSERT_TRUE(services->topLevel());
    services->tableViewDidSelectRowAtIndexPath(services->tableView(), {0, 0});
    RootViewController* files = pickerTop();
    ASSERT_NE(files, services);
    files->reloadLocalOrServiceDelegate();
    EXPECT_EQ(files->tableViewNumberOfRowsInSection(nullptr, 0), 1);  // folders only
    tapRow(files, "Plans");
    RootViewController* plans = pickerTop();
    EXPECT_EQ(plans->folderPath()->toUTF8(), "Plans");
    plans->chooseFolder();
    app.host.runUntilIdle();
    EXPECT_EQ(level->presentedPicker(), nullptr);
    EXPECT_FALSE(level->tableView()->isEditing());
    EXPECT_EQ(namesIn("Plans"), (std::vector<std::string>{"Inner", "one.txt", "two.txt"}));
    EXPECT_EQ(namesIn("").size(), 4u);

    // Move one into the sub-folder, where the name is taken: it is stored under a copy name.
    level->reloadLocalOrServiceDelegate();
    level->editToMoveFiles();
    tapRow(level, "three");
    Ref<RootViewController> inner = make<RootViewController>();
    inner->setParentFolder(String::literal(u"Plans"));
    inner->setSubFolder(String::literal(u"Inner"));
    inner->setFolderPickerMode(true);
    level->folderChosen(inner.get());
    app.host.runUntilIdle();
    EXPECT_EQ(namesIn("Plans/Inner"), (std::vector<std::string>{"three-Copy1.txt", "three.txt"}));
    EXPECT_EQ(ReadFileText(folder + "/Plans/Inner/three.txt"), "older three");
    EXPECT_FALSE(std::filesystem::exists(folder + "/three.txt"));

    // Cancelling the chooser leaves the mode with nothing selected.
    level->reloadLocalOrServiceDelegate();
    level->editToMoveFiles();
    tapRow(level, "one");
    level->moveSelections();
    app.host.runUntilIdle();
    ASSERT_NE(level->presentedPicker(), nullptr);
    level->presentedPicker()->view();
    dynamic_cast<RootViewController*>(level->presentedPicker()->chooserNavigationController()->topViewController())
        ->cancelPicking();
    app.host.runUntilIdle();
    EXPECT_FALSE(level->tableView()->isEditing());
    EXPECT_TRUE(level->selections().empty());
    EXPECT_TRUE(std::filesystem::exists(folder + "/one.txt"));

    // Delete a file and an emptied folder: local deletes happen at once, without the overlay.
    std::filesystem::remove(folder + "/Plans/Inner/three.txt");
    std::filesystem::remove(folder + "/Plans/Inner/three-Copy1.txt");
    level->reloadLocalOrServiceDelegate();
    level->editToDeleteFiles();
    tapRow(level, "one");
    tapRow(level, "Plans");
    level->deleteSelections();
    app.host.runUntilIdle();
    Ref<UIActionSheet> confirm = make<UIActionSheet>(nullptr, level, nullptr, nullptr, nullptr);
    level->actionSheetClickedButtonAtIndex(confirm.get(), 0);
    app.host.runUntilIdle();
    EXPECT_FALSE(level->activityScreenShowing());
    EXPECT_FALSE(level->tableView()->isEditing());
    EXPECT_EQ(namesIn(""), std::vector<std::string>{"two.txt"});
    if (HavePython()) {
        const ToolRun tree = RunShell(PythonProgram() + " '" + std::string(TSR_SOURCE_DIR) +
                                      "/tests/fixtures/app/commands/check_tree.py' '" + folder + "'");
        EXPECT_EQ(tree.status, 0) << tree.output;
        EXPECT_EQ(tree.output, "two.txt 1\n");
    }
}

TEST_F(FileBrowserCommands, ALocalMoveThatFailsForOneItemReportsOnceAfterTheOthersMoved) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteFileText(folder + "/" + name, name);
    std::filesystem::create_directory(folder + "/Plans");
    RootViewController* level = top();
    level->reloadLocalOrServiceDelegate();
    level->editToMoveFiles();
    for (const char* name : {"a", "b", "c"}) tapRow(level, name);
    // b vanishes before the move: it cannot be moved, the others still are.
    std::filesystem::remove(folder + "/b.txt");
    Ref<RootViewController> plans = make<RootViewController>();
    plans->setParentFolder(String::literal(u""));
    plans->setSubFolder(String::literal(u"Plans"));
    UIAlertView::takeShownAlerts();
    level->folderChosen(plans.get());
    app.host.runUntilIdle();
    const std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title()->toUTF8(), "Error Moving Files");
    EXPECT_EQ(namesIn("Plans"), (std::vector<std::string>{"a.txt", "c.txt"}));
}
