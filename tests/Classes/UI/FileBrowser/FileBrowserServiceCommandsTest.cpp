// The browser's commands against a WebDAV account on `tessary serve`, started on a loopback port
// of its own and stopped by the test: a local file moved to the service, a service file copied
// into the document folder, a service folder made and deleted, and a protected workbook moved
// after its password prompt. Each result is looked for in the served folder on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/OperationObject.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "webdav/WebDAVItems.h"
#include "webdav/WebDAVService.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Turns the main loop until the condition holds, at most 30 seconds.
bool serviceCommandsWaitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        if (RunLoop::mainRunLoop().runOnce() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int32_t serviceCommandsRow(RootViewController* level, const char* name) {
    for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(nullptr, 0); ++row)
        if (ZozuraVerazEzazed* item = level->sheetFromIndexPath({0, row}); item && item->name()->toUTF8() == name)
            return row;
    return -1;
}

}  // namespace

TEST(FileBrowserServiceCommands, MoveCopyFoldersAndAProtectedFileAgainstTessaryServe) {
    const std::string tessary = std::string(TSR_BINARY_DIR) + "/cli/tessary";
    if (!HaveProgram(tessary)) GTEST_SKIP() << "the tessary program is not built";
    TemporaryFolder served;
    std::filesystem::create_directories(served.path() / "root");
    WriteFileText(served.native("root/Budget.xlsx"), "served budget");
    WebDAVTestProcess server({tessary, "serve", served.native("root"), "--port", "0", "--bind", "127.0.0.1"}, true);
    unsigned port = 0;
    std::sscanf(server.firstLine().c_str(), "http://127.0.0.1:%u/", &port);
    ASSERT_NE(port, 0u) << server.firstLine();

    HeadlessApplicationHost app;
    app.launch<RozadeDirudAzaRazuzedi>();
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    ASSERT_NE(delegate, nullptr);
    delegate->setSortType(1);
    const std::string documents = CurrentDocumentsFolder()->toUTF8();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(documents, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    WriteFileText(documents + "/notes.txt", "my notes" + std::string(9000, 'n'));
    std::filesystem::copy_file(std::string(TSR_SOURCE_DIR) + "/tests/fixtures/store/lo-protected.xls",
                               documents + "/protected.xls");

    Ref<WebDAVService> account = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
    account->setServer(String::literal(u"127.0.0.1"));
    account->setup();
    account->setPort(port);
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    const Ref<Array> before = accounts->accounts();
    accounts->addAccount(account.get());

    UINavigationController* stack = delegate->splitController()
                                        ? delegate->splitController()->masterNavigationController()
                                        : delegate->navigationController();
    app.host.runUntilIdle();
    auto* local = dynamic_cast<RootViewController*>(stack->topViewController());
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->parentFolder(), nullptr);
    // The account's level, listed.
    Ref<RootViewController> remote = make<RootViewController>();
    remote->setService(account.get());
    remote->setParentFolder(String::literal(u""));
    account->setViewController(remote.get());
    account->setPair(StorageService::Pair::GetDocuments, remote.get(), [](Object* target, Object* folder) {
        static_cast<RootViewController*>(target)->getServiceDocumentsLoaded(folder);
    });
    remote->view();
    remote->reloadLocalOrServiceDelegate();
    account->loadFilesInBackground(false);
    ASSERT_TRUE(serviceCommandsWaitFor([&] { return serviceCommandsRow(remote.get(), "Budget") >= 0; }));

    // A local file moved to the service: on disk in the served folder, gone locally.
    local->reloadLocalOrServiceDelegate();
    local->editToMoveFiles();
    ASSERT_GE(serviceCommandsRow(local, "notes"), 0);
    local->tableViewDidSelectRowAtIndexPath(local->tableView(), {0, serviceCommandsRow(local, "notes")});
    local->folderChosen(remote.get());
    ASSERT_TRUE(serviceCommandsWaitFor([&] { return !local->activityScreenShowing(); }));
    EXPECT_EQ(ReadFileText(served.native("root/notes.txt")).size(), 9008u);
    EXPECT_FALSE(std::filesystem::exists(documents + "/notes.txt"));

    // A service file copied into the document folder; the service keeps it.
    remote->reloadLocalOrServiceDelegate();
    remote->editToMoveFiles();
    ASSERT_GE(serviceCommandsRow(remote.get(), "Budget"), 0);
    remote->tableViewDidSelectRowAtIndexPath(remote->tableView(), {0, serviceCommandsRow(remote.get(), "Budget")});
    local->reloadLocalOrServiceDelegate();
    remote->folderChosenForCopying(local);
    ASSERT_TRUE(serviceCommandsWaitFor([&] { return !remote->activityScreenShowing(); }));
    EXPECT_EQ(ReadFileText(documents + "/Budget.xlsx"), "served budget");
    EXPECT_TRUE(std::filesystem::exists(served.native("root/Budget.xlsx")));

    // A service folder made, then deleted.
    remote->reloadLocalOrServiceDelegate();
    remote->createNewFolder(String::literal(u"Made").get());
    ASSERT_TRUE(serviceCommandsWaitFor([&] { return !remote->activityScreenShowing(); }));
    EXPECT_TRUE(std::filesystem::is_directory(served.native("root/Made")));
    account->loadFilesInBackground(false);
    ASSERT_TRUE(serviceCommandsWaitFor([&] { return serviceCommandsRow(remote.get(), "Made") >= 0; }));
    remote->editToDeleteFiles();
    remote->tableViewDidSelectRowAtIndexPath(remote->tableView(), {0, serviceCommandsRow(remote.get(), "Made")});
    remote->doDeleteSelections();
    ASSERT_TRUE(serviceCommandsWaitFor([&] { return !std::filesystem::exists(served.native("root/Made")); }));
    ASSERT_TRUE(serviceCommandsWaitFor([&] { return !remote->activityScreenShowing(); }));

    // The protected workbook: moved after its password prompt, still protected on the service.
    local->reloadLocalOrServiceDelegate();
    local->editToMoveFiles();
    ASSERT_GE(serviceCommandsRow(local, "protected"), 0);
    local->tableViewDidSelectRowAtIndexPath(local->tableView(), {0, serviceCommandsRow(local, "protected")});
    local->folderChosen(remote.get());
    ASSERT_TRUE(serviceCommandsWaitFor([&] { return local->operationObject()->passwordPrompt() != nullptr; }));
    UIAlertView* prompt = local->operationObject()->passwordPrompt();
    prompt->textFieldAtIndex(0)->setText(String::fromUTF8("päss-W0rd"));
    prompt->dismissWithClickedButtonIndex(1);
    ASSERT_TRUE(serviceCommandsWaitFor([&] { return !local->activityScreenShowing(); }));
    // The prompt was the one alert shown; taken here, so that no later test finds it among its own.
    const std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].get(), prompt);
    EXPECT_FALSE(std::filesystem::exists(documents + "/protected.xls"));
    ASSERT_TRUE(std::filesystem::exists(served.native("root/protected.xls")));
    // The file's own bytes went up.
    const std::string uploaded = ReadFileText(served.native("root/protected.xls"));
    EXPECT_EQ(uploaded.size(),
              ReadFileText(std::string(TSR_SOURCE_DIR) + "/tests/fixtures/store/lo-protected.xls").size());
    if (HavePythonModule("msoffcrypto")) {
        const ToolRun check =
            RunShell(PythonProgram() +
                     " -c \"import msoffcrypto,io,sys; f=msoffcrypto.OfficeFile(open(sys.argv[1],'rb')); "
                     "f.load_key(password='p\\u00e4ss-W0rd'); o=io.BytesIO(); f.decrypt(o); "
                     "print(f.is_encrypted(), len(o.getvalue()) > 0)\" '" +
                     served.native("root/protected.xls") + "'");
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_EQ(check.output, "True True\n");
    }
    accounts->setAccounts(before.get());
    delegate->setSortType(2);
}

// A level kept past its account (a stack not yet unwound when the account is removed) reaches
// nothing of it, neither while it stays nor as it goes.
TEST(FileBrowserServiceCommands, ALevelThatOutlivesItsAccountNoLongerReachesIt) {
    Ref<RootViewController> level = make<RootViewController>();
    {
        Ref<WebDAVService> account = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
        level->setService(account.get());
        ASSERT_EQ(level->service(), account.get());
    }
    EXPECT_EQ(level->service(), nullptr);
    // Its going asks the account whether the level is still its screen.
    level = nullptr;
}

// The account reports each listing to the level on top, which hands it on to the levels that list
// its folder: the top folder's listing, still out when one of its folders was opened, reaches the
// account's level behind, and the folder's level keeps its folder and its busy overlay until its
// own answer comes (it once took the top folder as its own and listed the top's items in its
// place); an answer about no folder, a failed sign-in's, ends the wait of the level it reaches.
TEST(FileBrowserServiceCommands, AFolderLevelTakesOnlyItsOwnFoldersAnswer) {
    HeadlessApplicationHost app;
    app.launch<RozadeDirudAzaRazuzedi>();
    Ref<WebDAVService> account = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
    account->setServer(String::literal(u"127.0.0.1"));
    account->setup();
    Ref<WebDAVFolder> top = WebDAVFolder::init(account.get(), String::literal(u"/").get(), nullptr, nullptr);
    Ref<WebDAVFolder> reports =
        WebDAVFolder::init(account.get(), String::literal(u"/Reports/").get(), u"Reports"_s.get(), top.get());
    // The account's level, its top folder not yet listed.
    Ref<RootViewController> accountLevel = make<RootViewController>();
    accountLevel->setService(account.get());
    accountLevel->setParentFolder(String::literal(u""));
    accountLevel->view();
    accountLevel->showActivityScreen(true);
    Ref<RootViewController> level = make<RootViewController>();
    level->setService(account.get());
    level->setParentFolder(String::literal(u""));
    level->setSubFolder(String::literal(u"Reports"));
    level->setServiceCookie(Ref<CloudBaseItem>(reports.get()));
    level->view();
    level->showActivityScreen(true);

    level->getServiceDocumentsLoaded(top.get());
    EXPECT_EQ(level->serviceCookie(), reports.get());
    EXPECT_TRUE(level->activityScreenShowing());
    EXPECT_EQ(accountLevel->serviceCookie(), top.get());
    EXPECT_FALSE(accountLevel->activityScreenShowing());
    level->getServiceDocumentsLoaded(reports.get());
    EXPECT_EQ(level->serviceCookie(), reports.get());
    EXPECT_FALSE(level->activityScreenShowing());
    EXPECT_EQ(accountLevel->serviceCookie(), top.get());
    level->showActivityScreen(true);
    level->getServiceDocumentsLoaded(nullptr);
    EXPECT_EQ(level->serviceCookie(), reports.get());
    EXPECT_FALSE(level->activityScreenShowing());
    if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared()) delegate->setCurrentService(nullptr);
}
