// Every kind of storage account through the file browser as a person uses it, on the phone and
// on the tablet, against the kind's own fake server on loopback (each started, bounded and stopped
// here): the account added through its form (taps and typed keys), Done, a local workbook moved to
// it through the folder chooser, a tap on its row in the services list (the kind's site, which the
// row asks about, routed to loopback; an OAuth kind signs in through the loopback sign-in, whose
// page the test's browser follows), its top level listed, a folder opened, a workbook in it opened
// in the editor, a cell typed, Close and Save: the server then holds the edited workbook, as
// openpyxl reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/Accounts/CloudServiceCredentialsViewController.h"
#include "Classes/UI/FileBrowser/ChooseFolderViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/CloudServiceOptionsViewController.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/ShareFile/ShareFileService.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/net/TestHostMap.h"
#include "tests/Classes/UI/Accounts/AccountScreensOnHost.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/Classes/UI/spreadsheet/FormulaBarTyping.h"
#include "tests/CloudSDK/Services/Alfresco/AlfrescoFakeRepository.h"
#include "tests/CloudSDK/Services/Alfresco/AlfrescoFakeServer.h"
#include "tests/CloudSDK/Services/Dropbox/DropboxBoxFakeServer.h"
#include "tests/CloudSDK/Services/GDrive/GDriveFakeServer.h"
#include "tests/CloudSDK/Services/Huddle/HuddleFakeServer.h"
#include "tests/CloudSDK/Services/ShareFile/ShareFileFakeServer.h"
#include "tests/CloudSDK/Services/SkyDrive/SkyDriveFakeServer.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestCertificates.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "tests/webdav/WebDAVTestServers.h"
#include "webdav/WebDAVService.h"

namespace tsr {
namespace {

using testing::KindServer;
using testing::KindServerStarted;

struct KindField {
    UIIndexPath at;
    std::u16string text;
};

struct StorageKind {
    const char* name;
    CloudServiceAccountDefinition* (*definition)();
    std::function<KindServer()> start;
    std::vector<KindField> fields;
    // Whether files may lie at the top (a Huddle or Alfresco top lists workspaces or sites).
    bool filesAtTop = true;
};

KindField kindDescription(CloudServiceAccountDefinition* kind, const char16_t* text) {
    return {{kind->titleFieldIndex().group, kind->titleFieldIndex().row}, text};
}

std::string kindWorkbookCell(const std::string& path, const char* cell) {
    const testing::ToolRun run = testing::RunPythonChecker("'" + testing::FixturePath("cloud/sharefile/xlsx_cells.py") +
                                                           "' get '" + path + "' " + cell);
    return run.status == 0 ? run.output : "(failed) " + run.output;
}

class StorageKindsInTheBrowser : public testing::AccountScreensOnHost {
protected:
    explicit StorageKindsInTheBrowser(Size size = HeadlessHost::kPhoneSize) : AccountScreensOnHost(size) {}
    // The editor a document opened in: on the phone pushed over the browser, on the tablet in the
    // detail pane beside it.
    UIViewController* openedEditor() {
        RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
        if (delegate && delegate->splitController() && delegate->detailViewController())
            return delegate->detailViewController()->openDocument();
        return stack()->topViewController();
    }
    // The level on top of the stack when it is the account's, its own listing has answered (a
    // top level shows what the account listed before at once, and takes its folder with the
    // answer, which reloads its rows under a touch) and it lists the name.
    RootViewController* levelListing(StorageService* account, const std::string& name) {
        auto* level = dynamic_cast<RootViewController*>(stack()->topViewController());
        if (!level || level == services() || level->service() != account || level->activityScreenShowing() ||
            !level->serviceCookie())
            return nullptr;
        return testing::BrowserRowNamed(level, name) ? level : nullptr;
    }
    // What the level on top of the stack shows, for a failure's message: busy or idle, its folder,
    // its rows.
    std::string levelState(UINavigationController* navigation = nullptr) {
        auto* level = dynamic_cast<RootViewController*>((navigation ? navigation : stack())->topViewController());
        std::string out = level ? " level" : " no level";
        if (!level) return out;
        out += level->activityScreenShowing() ? " busy" : " idle";
        out += level->serviceCookie()
                   ? (level->serviceCookie()->GetName() ? " folder " + level->serviceCookie()->GetName()->toUTF8()
                                                        : " folder (top)")
                   : " no folder";
        for (int32_t section = 0; section < level->numberOfSectionsInTableView(level->tableView()); ++section)
            for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(level->tableView(), section); ++row)
                if (ZozuraVerazEzazed* item = level->sheetFromIndexPath({section, row}))
                    out += " [" + item->name()->toUTF8() + "]";
        return out;
    }
    // A person's tap on the level's row of that name, once the push that brought it has ended.
    void tapRowNamed(RootViewController* level, const std::string& name) {
        app.host.advance(1);
        app.host.runUntilIdle();
        const std::optional<UIIndexPath> row = testing::BrowserRowNamed(level, name);
        ASSERT_TRUE(row) << "no row " << name;
        level->tableView()->scrollToRowAtIndexPath(*row, UITableView::ScrollPositionMiddle, false);
        app.host.runUntilIdle();
        testing::TapDialogRow(app.host, level->tableView(), *row);
    }

    // The workbook of the level's row opened in its editor, B2 typed into, Close, Save: the
    // server's copy is then the edited workbook.
    void saveBackEdited(RootViewController* level, const std::string& name, const std::string& served);
    void runKind(const StorageKind& kind);
    void runEveryKind();
    bool savedBack = false;  // whether the last saveBackEdited went to its end
};

void StorageKindsInTheBrowser::saveBackEdited(RootViewController* level, const std::string& name,
                                              const std::string& served) {
    const std::string source = testing::FixturePath("app/shell/documents/Budget.xlsx");
    savedBack = false;
    // The workbook in its editor, once downloaded: B2 tapped, 42 typed.
    tapRowNamed(level, name);
    WorkSheetDocumentViewController* editor = nullptr;
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        editor = dynamic_cast<WorkSheetDocumentViewController*>(openedEditor());
        const bool busy = editor && editor->activityScreen() && !editor->activityScreen()->isHidden();
        return (editor && editor->sheet() && editor->sheet()->isLoaded() && !busy) || UIAlertView::currentAlert();
    })) << "the workbook did not open";
    ASSERT_EQ(UIAlertView::currentAlert(), nullptr) << UIAlertView::currentAlert()->message()->toUTF8();
    // The served workbook, as the editor holds it.
    auto* workbook = cast<Workbook>(editor->sheet()->workbook());
    ASSERT_NE(workbook, nullptr);
    EXPECT_EQ(workbook->FindWorksheetByIndex(0)->GetCellValue(1, 1)->toUTF8(), "12");
    ASSERT_TRUE(testing::TypeIntoCellThroughTheFormulaBar(app.host, editor, 1, 1, u"42"));
    ASSERT_TRUE(editor->IsDirty());

    // Close, Save: the upload ends the editor.
    Ref<WorkSheetDocumentViewController> held(editor);
    editor->closeDocument();
    app.host.runUntilIdle();
    Ref<UIActionSheet> question(testing::VisibleActionSheet(app.host.window()));
    ASSERT_NE(question, nullptr);
    editor->actionSheetClickedButtonAtIndex(question.get(), 1);  // Save
    question->dismissWithClickedButtonIndex(1, false);
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return openedEditor() != editor || UIAlertView::currentAlert();
    })) << "the editor stayed after its save";
    ASSERT_EQ(UIAlertView::currentAlert(), nullptr) << UIAlertView::currentAlert()->message()->toUTF8();
    // The caret stood after the cell's 12.
    EXPECT_EQ(kindWorkbookCell(served, "B2"), "1242\n");
    EXPECT_EQ(kindWorkbookCell(served, "A1"), kindWorkbookCell(source, "A1"));
    savedBack = true;
}

void StorageKindsInTheBrowser::runKind(const StorageKind& kind) {
    testing::KindIdsScope ids;
    const KindServer server = kind.start();
    if (!server.why.empty()) {
        std::printf("[ skipped  ] %s: %s\n", kind.name, server.why.c_str());
        return;
    }
    const std::string source = testing::FixturePath("app/shell/documents/Budget.xlsx");
    std::filesystem::create_directories(server.top + "/Reports");
    std::filesystem::copy_file(source, server.top + "/Reports/Budget.xlsx");
    if (kind.filesAtTop) std::filesystem::copy_file(source, server.top + "/Plan.xlsx");
    // The account's row asks first whether the kind's own site resolves, which from a test it
    // need not: the test's host map names it for the test's lifetime (nothing connects there).
    const net::ScopedTestHostRoute site(testing::KindSiteRouted(kind.definition()));
    // Every sign-in page opened is followed to the loopback listener.
    testing::SignInTestBrowser browser(testing::SignInTestBrowser::Mode::Follow);

    // The form: its fields typed, Save; a kind that offers a choice (a ShareFile user's
    // subdomains) has its first taken.
    CloudServiceCredentialsViewController* form = openFormFor(kind.definition());
    ASSERT_NE(form, nullptr);
    Ref<StorageService> account(form->serviceAccount());
    for (const KindField& field : kind.fields) {
        form->tableView()->scrollToRowAtIndexPath(field.at, UITableView::ScrollPositionMiddle, false);
        app.host.runUntilIdle();
        typeInto(textFieldOf(form->tableView()->cellForRowAtIndexPath(field.at)), field.text);
    }
    testing::PressDialogBarButton(app.host, stack(), "Save");
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        if (auto* options = dynamic_cast<CloudServiceOptionsViewController*>(stack()->topViewController())) {
            app.host.advance(1);
            testing::TapDialogRow(app.host, options->tableView(), {0, 0});
        }
        return stack()->topViewController() == services() || UIAlertView::currentAlert();
    }));
    ASSERT_EQ(UIAlertView::currentAlert(), nullptr) << UIAlertView::currentAlert()->title()->toUTF8();
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    int32_t index = -1;
    for (uint32_t i = 0; i < accounts->accountsCount(); ++i)
        if (accounts->accountAtIndex(int32_t(i)) == account.get()) index = int32_t(i);
    ASSERT_GE(index, 0) << "the form stored no account";
    // The account goes with the kind, whether its steps end or not, and with it what it still has
    // in flight: a WebDAV listing the stopped server failed could still be running on its thread,
    // and its answer reached the main run loop in a later test.
    struct AccountGone {
        Ref<StorageService> account;
        ~AccountGone() {
            if (auto* webDAV = cast<WebDAVService>(account.get()))
                EXPECT_TRUE(webDAV->waitForOperations(60)) << "a WebDAV operation still runs";
            CloudServiceAccountManager::sharedManager()->deleteAccount(account.get());
        }
    } accountGone{account};

    // Done.
    app.host.advance(1);
    if (services()->isEditing()) testing::PressDialogBarButton(app.host, stack(), "Done");
    app.host.runUntilIdle();
    ASSERT_FALSE(services()->isEditing());
    // A workbook of the document folder moved to the account's top through the folder chooser:
    // on the server, gone here (a ShareFile top refused it with an alert once).
    const std::string documents = CurrentDocumentsFolder()->toUTF8();
    std::filesystem::copy_file(source, documents + "/Moved.xlsx", std::filesystem::copy_options::overwrite_existing);
    testing::TapDialogRow(app.host, services()->tableView(), {0, 0});
    app.host.runUntilIdle();
    auto* local = dynamic_cast<RootViewController*>(stack()->topViewController());
    ASSERT_TRUE(local && local != services() && !local->service());
    local->reloadLocalOrServiceDelegate();
    local->editToMoveFiles();
    tapRowNamed(local, "Moved");
    local->moveSelections();
    app.host.runUntilIdle();
    ChooseFolderViewController* chooser = local->presentedPicker();
    ASSERT_NE(chooser, nullptr);
    // A step that fails leaves no chooser standing over the next kind's screens.
    struct ChooserGone {
        Ref<RootViewController> local;
        ~ChooserGone() {
            if (local->presentedPicker()) local->folderPickerCancelled();
        }
    } chooserGone{Ref<RootViewController>(local)};
    chooser->view();
    chooser->viewWillAppear(false);
    app.host.runUntilIdle();
    UINavigationController* picking = chooser->chooserNavigationController();
    auto* chooserServices = dynamic_cast<RootViewController*>(picking->topViewController());
    ASSERT_TRUE(chooserServices && chooserServices->topLevel());
    chooserServices->tableView()->scrollToRowAtIndexPath({1, index}, UITableView::ScrollPositionMiddle, false);
    app.host.runUntilIdle();
    testing::TapDialogRow(app.host, chooserServices->tableView(), {1, index});
    RootViewController* destination = nullptr;
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        destination = dynamic_cast<RootViewController*>(picking->topViewController());
        return (destination && destination != chooserServices && destination->service() == account.get() &&
                !destination->activityScreenShowing() && destination->serviceCookie() &&
                testing::BrowserRowNamed(destination, "Reports")) ||
               UIAlertView::currentAlert();
    })) << "the chooser's level of the account lists no Reports"
        << levelState(picking)
        << (destination && destination->service() == account.get() ? " of the account" : " of another");
    ASSERT_EQ(UIAlertView::currentAlert(), nullptr) << UIAlertView::currentAlert()->message()->toUTF8();
    // Where the kind takes no new files at the top (a ShareFile top holds folders only), into the
    // folder.
    std::string moved = server.top + "/Moved.xlsx";
    if (!kind.definition()->canCreateFilesInFolder(String::literal(u"").get())) {
        RootViewController* above = destination;
        tapRowNamed(above, "Reports");
        ASSERT_TRUE(testing::RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            destination = dynamic_cast<RootViewController*>(picking->topViewController());
            return (destination && destination != above && !destination->activityScreenShowing() &&
                    destination->serviceCookie()) ||
                   UIAlertView::currentAlert();
        })) << "the chooser's level of the folder did not list it";
        moved = server.top + "/Reports/Moved.xlsx";
    }
    app.host.advance(1);
    destination->chooseFolder();
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return (!local->activityScreenShowing() && !local->presentedPicker()) || UIAlertView::currentAlert();
    })) << "the move did not end";
    ASSERT_EQ(UIAlertView::currentAlert(), nullptr) << UIAlertView::currentAlert()->message()->toUTF8();
    EXPECT_EQ(testing::ReadFileText(moved), testing::ReadFileText(source));
    EXPECT_FALSE(std::filesystem::exists(documents + "/Moved.xlsx"));
    std::filesystem::remove(documents + "/Moved.xlsx");
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());

    // The account's row: its level lists the top folder.
    stack()->popToRootViewControllerAnimated(false);
    app.host.runUntilIdle();
    services()->tableView()->scrollToRowAtIndexPath({1, index}, UITableView::ScrollPositionMiddle, false);
    app.host.runUntilIdle();
    testing::TapDialogRow(app.host, services()->tableView(), {1, index});
    RootViewController* top = nullptr;
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return (top = levelListing(account.get(), "Reports")) != nullptr || UIAlertView::currentAlert();
    })) << "the account's level lists no Reports"
        << levelState();
    ASSERT_EQ(UIAlertView::currentAlert(), nullptr) << UIAlertView::currentAlert()->message()->toUTF8();
    if (kind.filesAtTop) EXPECT_TRUE(testing::BrowserRowNamed(top, "Plan")) << "the top level lists no Plan.xlsx";

    // The folder's level lists the workbook in it.
    tapRowNamed(top, "Reports");
    RootViewController* folder = nullptr;
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        folder = levelListing(account.get(), "Budget");
        return (folder && folder != top) || UIAlertView::currentAlert();
    })) << "the folder's level lists no Budget.xlsx"
        << levelState();
    ASSERT_EQ(UIAlertView::currentAlert(), nullptr) << UIAlertView::currentAlert()->message()->toUTF8();

    // The workbook in the folder, edited and saved back; then, where the top holds files, the one
    // there (a top folder's upload ended in an alert once).
    saveBackEdited(folder, "Budget", server.top + "/Reports/Budget.xlsx");
    if (!savedBack) return;
    if (kind.filesAtTop) {
        stack()->popToViewController(top, false);
        app.host.runUntilIdle();
        ASSERT_TRUE(testing::RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            return levelListing(account.get(), "Plan") == top;
        })) << "the top level lists no Plan.xlsx after Back";
        saveBackEdited(top, "Plan", server.top + "/Plan.xlsx");
        if (!savedBack) return;
    }
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());

    // The server gone, as when the network goes down: the folder opened again and the account's
    // level opened again each end their wait and say why, in words (the failure's cause, not a
    // bare code). A listing that failed once left its level busy for ever, or showed an empty
    // folder without a word.
    if (!server.stop) return;
    stack()->popToViewController(top, false);
    app.host.runUntilIdle();
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return levelListing(account.get(), "Reports") == top;
    })) << "the top level lists no Reports after Back";
    server.stop();
    // Every alert shown, the kind's own beside (a refused token's), dismissed in turn: one says
    // the folder could not be listed and why.
    const auto listingFailureSaid = [&](const char* level) {
        std::vector<std::string> said;
        const bool ended = testing::RunMainLoopUntil([&] {
            app.host.advance(0.25);
            app.host.runUntilIdle();
            while (UIAlertView* alert = UIAlertView::currentAlert()) {
                said.push_back(alert->message() ? alert->message()->toUTF8() : std::string());
                alert->dismissWithClickedButtonIndex(0);
                app.host.runUntilIdle();
            }
            auto* shown = dynamic_cast<RootViewController*>(stack()->topViewController());
            return !said.empty() && shown && !shown->activityScreenShowing();
        });
        EXPECT_TRUE(ended) << level << (said.empty() ? " said nothing:" : " still waits:") << levelState();
        const auto listed = std::find_if(said.begin(), said.end(), [](const std::string& message) {
            return message.find("could not be listed") != std::string::npos;
        });
        ASSERT_NE(listed, said.end()) << level << ": " << (said.empty() ? std::string("nothing") : said.front());
        EXPECT_EQ(listed->find("(error "), std::string::npos) << level << ": " << *listed;
        EXPECT_EQ(listed->find("gave no reason"), std::string::npos) << level << ": " << *listed;
        EXPECT_EQ(std::count(said.begin(), said.end(), *listed), 1) << level << " said it twice";
        UIAlertView::takeShownAlerts();
    };
    tapRowNamed(top, "Reports");
    listingFailureSaid("the folder's level");
    stack()->popToRootViewControllerAnimated(false);
    app.host.runUntilIdle();
    app.host.advance(1);
    services()->tableView()->scrollToRowAtIndexPath({1, index}, UITableView::ScrollPositionMiddle, false);
    app.host.runUntilIdle();
    testing::TapDialogRow(app.host, services()->tableView(), {1, index});
    listingFailureSaid("the account's level");

    stack()->popToRootViewControllerAnimated(false);
    app.host.runUntilIdle();
    if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared()) delegate->setCurrentService(nullptr);
}

// A fixed-server WebDAV kind under its own host name, routed to a server the test starts.
struct FixedWebDAVServer {
    TemporaryFolder folder;
    std::unique_ptr<testing::TestCertificateFiles> authority;
    std::unique_ptr<testing::LighttpdServer> lighttpd;
    std::unique_ptr<testing::WebDAVTestProcess> serve;
    std::unique_ptr<net::ScopedTestHostRoute> route;
    std::unique_ptr<testing::ScopedTestTrust> trusted;
};

// A kind over TLS: lighttpd with a certificate of the test's own authority for the kind's host,
// serving the folder that the account's top address names.
KindServer tlsWebDAVServer(const std::string& host, const std::string& top) {
    auto server = std::make_shared<FixedWebDAVServer>();
    KindServer started;
    started.holds = server;
    if (!testing::HaveProgram(testing::kLighttpd) || !testing::haveLighttpdModule("mod_openssl") ||
        !testing::HaveCommand("openssl")) {
        started.why = "lighttpd with mod_openssl or openssl is not installed";
        return started;
    }
    server->authority =
        std::make_unique<testing::TestCertificateFiles>(testing::MakeTestAuthority(server->folder, "authority"));
    const testing::TestCertificateFiles certificate =
        testing::MakeTestServerCertificate(server->folder, "server", *server->authority, {host});
    std::filesystem::create_directories(server->folder.path() / "root" / top);
    server->lighttpd =
        std::make_unique<testing::LighttpdServer>(server->folder, testing::TestServerAuth::Digest, certificate);
    if (!server->lighttpd->ready()) {
        started.why = "lighttpd did not start: " + testing::ReadFileText(server->folder.native("error.log"));
        return started;
    }
    server->route = std::make_unique<net::ScopedTestHostRoute>(
        net::TestHostRoute{host, 443, "127.0.0.1", uint16_t(server->lighttpd->port())});
    server->trusted = std::make_unique<testing::ScopedTestTrust>(server->authority->certificate);
    started.top = server->folder.native("root/" + top);
    started.stop = [raw = server.get()] { raw->lighttpd.reset(); };
    return started;
}

KindServer myDiskServer() {
    auto server = std::make_shared<FixedWebDAVServer>();
    KindServer started;
    started.holds = server;
    const std::string tessary = std::string(TSR_BINARY_DIR) + "/cli/tessary";
    if (!testing::HaveProgram(tessary)) {
        started.why = "the tessary program is not built";
        return started;
    }
    std::filesystem::create_directories(server->folder.path() / "root" / "anna");
    server->folder.write("password", "s3cret\n");
    server->serve = std::make_unique<testing::WebDAVTestProcess>(
        std::vector<std::string>{tessary, "serve", server->folder.native("root"), "--port", "0", "--user", "anna",
                                 "--password-file", server->folder.native("password")},
        true);
    unsigned port = 0;
    std::sscanf(server->serve->firstLine().c_str(), "http://127.0.0.1:%u/", &port);
    if (port == 0) {
        started.why = "tessary serve did not start: " + server->serve->firstLine();
        return started;
    }
    server->route = std::make_unique<net::ScopedTestHostRoute>(
        net::TestHostRoute{"webdav.mydisk.se", 80, "127.0.0.1", uint16_t(port)});
    started.top = server->folder.native("root/anna");
    started.stop = [raw = server.get()] { raw->serve.reset(); };
    return started;
}

std::vector<StorageKind> storageKinds() {
    return {
        {"ShareFile",
         [] { return static_cast<CloudServiceAccountDefinition*>(ShareFileServiceDefinition::sharedManager()); },
         [] {
             auto server = std::make_shared<testing::ShareFileFakeServer>();
             const std::string why = server->start(R"([{"ApiCP":"localhost:{port}","Subdomain":"beta"}])");
             ShareFileService::setAccountLookupHostForTesting(why.empty() ? server->domain() : "");
             // The lookup's host goes back with the server.
             struct Reset {
                 std::shared_ptr<testing::ShareFileFakeServer> server;
                 ~Reset() { ShareFileService::setAccountLookupHostForTesting({}); }
             };
             KindServer started = KindServerStarted(server, why);
             auto reset = std::make_shared<Reset>();
             reset->server = server;
             started.holds = reset;
             return started;
         },
         {{{0, 0}, u"ann@example.com"}, {{0, 1}, u"p&ss word"}}},
        {"Dropbox",
         [] { return static_cast<CloudServiceAccountDefinition*>(DropboxServiceDefinition::sharedManager()); },
         [] {
             testing::DropboxBoxTestIds::install();
             auto server = std::make_shared<testing::DropboxBoxFakeServer>();
             return KindServerStarted(server, server->start("dropbox"));
         },
         {kindDescription(DropboxServiceDefinition::sharedManager(), u"Team Dropbox")}},
        {"Box",
         [] { return static_cast<CloudServiceAccountDefinition*>(BoxV2ServiceDefinition::sharedManager()); },
         [] {
             testing::DropboxBoxTestIds::install();
             auto server = std::make_shared<testing::DropboxBoxFakeServer>();
             return KindServerStarted(server, server->start("box"));
         },
         {kindDescription(BoxV2ServiceDefinition::sharedManager(), u"Team Box")}},
        {"Google Drive",
         [] { return static_cast<CloudServiceAccountDefinition*>(GoogleServiceDefinition::sharedManager()); },
         [] {
             testing::GDriveTestIds::install();
             auto server = std::make_shared<testing::GDriveFakeServer>();
             return KindServerStarted(server, server->start());
         },
         {kindDescription(GoogleServiceDefinition::sharedManager(), u"Team Drive")}},
        {"SkyDrive",
         [] { return static_cast<CloudServiceAccountDefinition*>(SkyDriveServiceDefinition::sharedManager()); },
         [] {
             struct Held {
                 testing::SkyDriveTestIds ids;
                 testing::SkyDriveFakeServer server;
             };
             auto held = std::make_shared<Held>();
             const std::string why = held->server.start();
             return KindServer{held, &held->server, held->server.root(), why,
                               [raw = held.get()] { raw->server.stop(); }};
         },
         {kindDescription(SkyDriveServiceDefinition::sharedManager(), u"Team SkyDrive")}},
        {"Huddle",
         [] { return static_cast<CloudServiceAccountDefinition*>(HuddleServiceDefinition::sharedManager()); },
         [] {
             testing::HuddleTestIds::install();
             auto server = std::make_shared<testing::HuddleFakeServer>();
             return KindServerStarted(server, server->start());
         },
         {kindDescription(HuddleServiceDefinition::sharedManager(), u"Team Huddle")},
         false},
        {"Alfresco",
         [] { return static_cast<CloudServiceAccountDefinition*>(AlfrescoSDKServiceDefinition::sharedManager()); },
         [] {
             testing::AlfrescoTestIds::install();
             auto server = std::make_shared<testing::AlfrescoFakeServer>();
             KindServer started = KindServerStarted(server, server->start());
             if (started.why.empty())
                 testing::WriteFileText(std::filesystem::path(server->root()).parent_path().string() + "/sites.json",
                                        R"({"Reports": "Reports"})");
             return started;
         },
         {kindDescription(AlfrescoSDKServiceDefinition::sharedManager(), u"Team Alfresco")},
         false},
        {"Egnyte",
         [] { return static_cast<CloudServiceAccountDefinition*>(EgnyteServiceDefinition::sharedManager()); },
         [] { return tlsWebDAVServer("webdav-acme.egnyte.com", "acme-egnyte"); },
         {{{0, 0}, u"anna"}, {{0, 1}, u"s3cret"}, {{1, 0}, u"acme"}}},
        {"Soonr",
         [] { return static_cast<CloudServiceAccountDefinition*>(SoonrServiceDefinition::sharedManager()); },
         [] { return tlsWebDAVServer("webdav.soonr.com", "cloud-drive"); },
         {{{0, 0}, u"anna"}, {{0, 1}, u"s3cret"}}},
        {"Storegate",
         [] { return static_cast<CloudServiceAccountDefinition*>(StoregateServiceDefinition::sharedManager()); },
         [] { return tlsWebDAVServer("webdav.storegate.com", "anna"); },
         {{{0, 0}, u"anna"}, {{0, 1}, u"s3cret"}}},
        {"MyDisk",
         [] { return static_cast<CloudServiceAccountDefinition*>(MyDiskServiceDefinition::sharedManager()); },
         myDiskServer,
         {{{0, 0}, u"anna"}, {{0, 1}, u"s3cret"}}},
    };
}

void StorageKindsInTheBrowser::runEveryKind() {
    if (kindWorkbookCell(testing::FixturePath("app/shell/documents/Budget.xlsx"), "B2").rfind("(failed)", 0) == 0)
        GTEST_SKIP() << "openpyxl is not installed";
    for (const StorageKind& kind : storageKinds()) {
        SCOPED_TRACE(kind.name);
        runKind(kind);
        if (UIAlertView* left = UIAlertView::currentAlert()) left->dismissWithClickedButtonIndex(0);
        UIAlertView::takeShownAlerts();
        // A kind that failed half-way leaves its screens: the next starts from the services list.
        stack()->popToRootViewControllerAnimated(false);
        app.host.runUntilIdle();
        if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared()) delegate->setCurrentService(nullptr);
    }
}


TEST_F(StorageKindsInTheBrowser, EachKindIsAddedListedOpenedAndSavedBackThroughTheBrowser) { runEveryKind(); }

// The same on the tablet, where a document opens in the detail pane beside the browser.
class StorageKindsOnTheTablet : public StorageKindsInTheBrowser {
protected:
    StorageKindsOnTheTablet() : StorageKindsInTheBrowser(HeadlessHost::kTabletSize) {}
};

TEST_F(StorageKindsOnTheTablet, EachKindIsAddedListedOpenedAndSavedBackThroughTheBrowser) { runEveryKind(); }

}  // namespace
}  // namespace tsr
