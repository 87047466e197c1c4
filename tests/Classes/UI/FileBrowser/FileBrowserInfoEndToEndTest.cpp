// The file browser's scripted run over its information page on the headless host, in a
// temporary document folder: new files and a folder, rename (onto a taken name, then a free
// one), copy, move and delete, a workbook edited in its editor and saved on Close, passwords
// set on LibreOffice-made files and a document sent as an .eml. What it leaves on disk is read
// back by tests/fixtures/app/info/check_info.py (see the NOTE there).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/EditSheetViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/FileBrowser/BrowserFolderTest.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/Classes/UI/spreadsheet/FormulaBarTyping.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

// One long scenario plays through the browser, its information page and an editor, and each step
// works on the files the steps before it left, so their order matters. The helpers find an item by
// its shown name, open its page on the fixture's own navigation stack, tap the page's buttons
// through the window and answer the alert that stands. Between steps the host is run until idle,
// so queued work is finished before the next check. The application host, delegate and folder are
// inherited from BrowserFolderTest, and a Python checker judges what is left on disk.
class FileBrowserInfoEndToEnd : public BrowserFolderTest {
protected:
    void SetUp() override {
        BrowserFolderTest::SetUp();
        // With these formats a new document becomes a .doc and a new workbook an .xlsx. The
        // scenario relies on it when it looks for Letter.doc and Budget.xlsx.
        delegate->setNewDocumentFormat(0);
        delegate->setNewSpreadsheetFormat(1);
        // The new document opens in an editor, as it will in the word processor; the read-only
        // viewer would refuse a .doc.
        DetailViewController::setEditorMaker(DetailViewController::EditorKind::Document, [] {
            return Ref<AbstractOfficeDocumentViewController>(make<tsr::testing::TestEditor>());
        });
        UIAlertView::takeShownAlerts();
        // The phone's road: the browser pushes what it opens on its own stack.
        browser = make<RootViewController>();
        // An empty string stands for the document folder itself, whereas a level with no parent
        // folder at all lists the services.
        browser->setParentFolder(String::literal(u""));
        navigation = make<UINavigationController>(browser);
        // Hit tests and taps start at the window, so this stack has to be its root for tapButton
        // to reach a page's buttons.
        app.host.window()->setRootViewController(navigation);
        app.host.runUntilIdle();
    }
    void TearDown() override {
        if (delegate) delegate->setNewSpreadsheetFormat(0);
        // The maker is set on the class and not on an object, so it would outlive this test and
        // hand TestEditor to later ones.
        DetailViewController::setEditorMaker(DetailViewController::EditorKind::Document, nullptr);
        BrowserFolderTest::TearDown();
    }
    // The list is reloaded first, so changes just made on disk are seen. Names are compared as
    // shown, without extension: "Budget" finds Budget.xlsx. The result is null when nothing
    // matches. Use the pointer at once, because the next lookup reloads the list.
    ZozuraVerazEzazed* itemNamed(const char* name) {
        browser->reloadLocalOrServiceDelegate();
        for (int32_t row = 0; row < browser->tableViewNumberOfRowsInSection(nullptr, 0); ++row)
            if (browser->sheetFromIndexPath({0, row})->name()->toUTF8() == name)
                return browser->sheetFromIndexPath({0, row});
        return nullptr;
    }
    // Gives the first matching row of section 0, or -1. The index holds only until the list
    // changes, as a new or renamed file can move the others, so each step asks again.
    int32_t rowNamed(const char* name) {
        browser->reloadLocalOrServiceDelegate();
        for (int32_t row = 0; row < browser->tableViewNumberOfRowsInSection(nullptr, 0); ++row)
            if (browser->sheetFromIndexPath({0, row})->name()->toUTF8() == name) return row;
        return -1;
    }
    // Whatever New opened leaves without saving; the browser is on top again.
    void backToBrowser() {
        app.host.advance(1);
        // An open editor is told to cancel before it is popped, so that it leaves without saving.
        if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(navigation->topViewController()))
            editor->doCancelDocument();
        navigation->popToViewController(browser.get(), false);
        // Clears the delegate's open item, so the next step starts with no document open.
        delegate->setOpenSheet(nullptr);
        app.host.runUntilIdle();
    }
    // kindRow is the row of the type sheet: 0 makes a document, 1 a workbook. The name goes into
    // the alert that follows, and button 1 accepts it.
    void newDocument(int32_t kindRow, const char* name) {
        browser->addSheet();
        app.host.runUntilIdle();
        // Holding a reference keeps the sheet alive through the click and the dismissal below.
        Ref<UIActionSheet> sheet(VisibleActionSheet(app.host.window()));
        ASSERT_NE(sheet, nullptr);
        // Makes sure the sheet that stands is the one asking for the document type, before a row
        // number is given a meaning on it.
        ASSERT_EQ(sheet->tag(), RootViewController::kDocumentTypeSheetTag);
        // A tap on the row: the click, then the sheet goes.
        browser->actionSheetClickedButtonAtIndex(sheet.get(), kindRow);
        sheet->dismissWithClickedButtonIndex(kindRow, false);
        app.host.runUntilIdle();
        app.host.advance(1);
        answerAlert(name, 1);
        backToBrowser();
    }
    // Gives null both when no row has the name and when something other than the information page
    // ended up on top, so callers assert on the result.
    EditSheetViewController* openPage(const char* name) {
        const int32_t row = rowNamed(name);
        if (row < 0) return nullptr;
        browser->tableViewAccessoryButtonTappedForRowWithIndexPath(browser->tableView(), {0, row});
        app.host.runUntilIdle();
        app.host.advance(1);
        return dynamic_cast<EditSheetViewController*>(navigation->topViewController());
    }
    // A failed ASSERT leaves only this helper and the test goes on. The caller's check of the next
    // alert or result therefore matters too.
    void tapButton(EditSheetViewController* page, int32_t tag) {
        // An alert left over from an earlier step would stand in the way of the tap, so its title
        // and message are put in the failure.
        if (UIAlertView* alert = UIAlertView::currentAlert())
            ADD_FAILURE() << "an alert stands: " << (alert->title() ? alert->title()->toUTF8() : "") << " / "
                          << (alert->message() ? alert->message()->toUTF8() : "");
        auto* button = dynamic_cast<UIButton*>(page->myTableView()->tableFooterView()->viewWithTag(tag));
        ASSERT_NE(button, nullptr) << tag;
        const Rect r = button->convertRectToView(button->bounds(), nullptr);
        // The window must find the button itself at its centre. For a button at 20,400 measuring
        // 100 by 40 that is the point 70,420. A button that is covered or scrolled out of sight
        // fails here with its position, where a bare tap would just land elsewhere.
        ASSERT_EQ(app.host.window()->hitTest({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}, nullptr),
                  button)
            << "something covers the button at " << r.origin.x << "," << r.origin.y;
        app.host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        app.host.runUntilIdle();
    }

    // The fixture's own references keep the browser and its stack alive while other screens are
    // pushed and popped.
    Ref<RootViewController> browser;
    Ref<UINavigationController> navigation;
};

TEST_F(FileBrowserInfoEndToEnd, CreateRenameCopyMoveDeleteEditProtectAndMail) {
    // The overrides last until the end of the test, and the page's password, e-mail and copy
    // buttons are used under them.
    ScopedConfigurationOverride encrypted(ConfigurationValue::EncryptedFilesSupported, true);
    ScopedConfigurationOverride email(ConfigurationValue::EmailFileEnabled, true);
    ScopedConfigurationOverride copy(ConfigurationValue::CopyCommandHidden, false);
    newDocument(1, "Budget");
    newDocument(0, "Letter");
    browser->newFolder();
    answerAlert("Plans", 1);
    ASSERT_TRUE(std::filesystem::exists(folder + "/Budget.xlsx"));
    ASSERT_TRUE(std::filesystem::exists(folder + "/Letter.doc"));
    ASSERT_TRUE(std::filesystem::is_directory(folder + "/Plans"));

    // Rename through the page: onto a taken name (the notice, the prompt again), then a free one.
    WriteFileText(folder + "/Taken.xlsx", "t");
    EditSheetViewController* page = openPage("Budget");
    ASSERT_NE(page, nullptr);
    tapButton(page, EditSheetViewController::kRenameButtonTag);
    ASSERT_EQ(standingTag(), EditSheetViewController::kRenameTag);
    // Only the name is typed and the extension stays, so "Taken" meets Taken.xlsx.
    answerAlert("Taken", 1);
    ASSERT_EQ(standingTag(), EditSheetViewController::kNameExistsTag);
    // Button 0 closes the notice with no text typed, after which the rename prompt must come back.
    answerAlert(nullptr, 0);
    ASSERT_EQ(standingTag(), EditSheetViewController::kRenameTag);
    answerAlert("Plan 2027", 1);
    // A successful rename leaves the page by itself, so nothing is popped here.
    EXPECT_EQ(navigation->topViewController(), browser.get());
    // Taken.xlsx has served its purpose and must go, as the tree the checker expects doesn't name
    // it.
    std::filesystem::remove(folder + "/Taken.xlsx");

    // Copy through the page.
    page = openPage("Plan 2027");
    ASSERT_NE(page, nullptr);
    tapButton(page, EditSheetViewController::kCopyButtonTag);
    ASSERT_EQ(standingTag(), EditSheetViewController::kCopyNameTag);
    answerAlert("Plan copy", 1);
    EXPECT_EQ(navigation->topViewController(), browser.get());

    // Move and delete through the browser.
    ASSERT_TRUE(browser->moveZozuraVerazEzazed(itemNamed("Letter"), String::literal(u"Plans").get()));
    ASSERT_TRUE(browser->deleteZozuraVerazEzazed(itemNamed("Plan copy")));

    // The renamed workbook in its editor: B2 tapped, 42 typed, Close, Save.
    const int32_t row = rowNamed("Plan 2027");
    ASSERT_GE(row, 0);
    browser->tableViewDidSelectRowAtIndexPath(browser->tableView(), {0, row});
    app.host.runUntilIdle();
    app.host.advance(1);
    auto* editor = dynamic_cast<WorkSheetDocumentViewController*>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->sheet()->isLoaded());
    // Row and column count from zero, so 1, 1 is B2, the cell the checker reads back as 42.
    ASSERT_TRUE(TypeIntoCellThroughTheFormulaBar(app.host, editor, 1, 1, u"42"));
    // The Save question below is expected for a changed workbook, so the change is confirmed
    // before closing.
    ASSERT_TRUE(editor->IsDirty());
    editor->closeDocument();
    app.host.runUntilIdle();
    Ref<UIActionSheet> question(VisibleActionSheet(app.host.window()));
    ASSERT_NE(question, nullptr);
    editor->actionSheetClickedButtonAtIndex(question.get(), 1);  // Save
    question->dismissWithClickedButtonIndex(1, false);
    app.host.runUntilIdle();
    app.host.advance(1);
    EXPECT_EQ(navigation->topViewController(), browser.get());

    // Passwords on LibreOffice-made files, through the page's button.
    std::filesystem::copy_file(FixturePath("store/lo.xls"), folder + "/Accounts.xls");
    std::filesystem::copy_file(FixturePath("store/lo_conversion.doc"), folder + "/Memo.doc");
    for (const char* name : {"Accounts", "Memo"}) {
        SCOPED_TRACE(name);
        page = openPage(name);
        ASSERT_NE(page, nullptr);
        tapButton(page, EditSheetViewController::kPasswordButtonTag);
        ASSERT_EQ(standingTag(), EditSheetViewController::kNewPasswordTag);
        // The password has a letter outside ASCII on purpose of coverage: the same text must open
        // the file when the checker is given it on its command line.
        answerAlert("n3w-Päss", 1);
        ASSERT_EQ(standingTag(), EditSheetViewController::kConfirmPasswordTag);
        answerAlert("n3w-Päss", 1);
        // No alert may remain after the second entry, neither another prompt nor an error notice.
        EXPECT_EQ(standing(), nullptr);
        // Unlike rename and copy, setting a password isn't expected to close the page, so the test
        // goes back itself.
        navigation->popToViewController(browser.get(), false);
        app.host.runUntilIdle();
    }

    // A document sent by e-mail.
    std::filesystem::copy_file(FixturePath("store/lo_conversion.docx"), folder + "/Report.docx");
    page = openPage("Report");
    ASSERT_NE(page, nullptr);
    // Popping the page drops the stack's hold on it, and this reference keeps it alive until its
    // message path is read for the checker.
    Ref<EditSheetViewController> mailPage(page);
    tapButton(page, EditSheetViewController::kEmailButtonTag);
    ASSERT_FALSE(page->lastMessagePath().empty());
    navigation->popToViewController(browser.get(), false);
    app.host.runUntilIdle();

    // The expected tree follows from the steps: Budget became Plan 2027, Letter moved into Plans,
    // Plan copy was deleted and Taken removed, while Accounts, Memo and Report were copied in.
    const ToolRun run = RunPythonChecker(
        "'" + FixturePath("app/info/check_info.py") + "' '" + folder + "'" +
        " --tree 'Accounts.xls,Memo.doc,Plan 2027.xlsx,Plans/,Plans/Letter.doc,Report.docx'" +
        " --cell 'Plan 2027.xlsx' B2 42 --protected Accounts.xls n3w-Päss --protected Memo.doc n3w-Päss" +
        " --message '" + mailPage->lastMessagePath() + "' Report.docx" +
        " application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    // A missing Python package skips only this last check. Failures recorded earlier in the
    // scenario still fail the test.
    if (run.status == kToolMissing) GTEST_SKIP() << "no openpyxl or msoffcrypto-tool: " << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}
