// A WebDAV account's row in the services list, against `tessary serve` on loopback serving a
// folder of its own: tapping the row pushes the account's level, which lists the served folder's
// items in the service's order.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "webdav/WebDAVService.h"

using namespace tsr;
using namespace tsr::testing;

TEST(FileBrowserService, AWebDAVAccountRowListsTheServedFolderInTheServicesOrder) {
    const std::string tessary = std::string(TSR_BINARY_DIR) + "/cli/tessary";
    if (!HaveProgram(tessary)) GTEST_SKIP() << "the tessary program is not built";
    TemporaryFolder served;
    std::filesystem::create_directories(served.path() / "root" / "Zeta");
    std::filesystem::create_directories(served.path() / "root" / "Alpha");
    WriteFileText(served.native("root/minutes.docx"), "m");
    WriteFileText(served.native("root/Budget.xlsx"), "b");
    WebDAVTestProcess server({tessary, "serve", served.native("root"), "--port", "0", "--bind", "127.0.0.1"}, true);
    unsigned port = 0;
    std::sscanf(server.firstLine().c_str(), "http://127.0.0.1:%u/", &port);
    ASSERT_NE(port, 0u) << server.firstLine();

    Ref<WebDAVService> account = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
    account->setServer(String::literal(u"127.0.0.1"));
    account->setup();
    account->setPort(port);
    // A failed listing says why.
    static std::string failure;
    Ref<Object> errorTarget = make<Object>();
    account->setPair(StorageService::Pair::Error, errorTarget.get(), [](Object*, Object* argument) {
        failure = argument ? argument->description()->toUTF8() : "an error";
    });
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    const Ref<Array> before = accounts->accounts();
    // Another account first, so that the served one is not alone in its section.
    Ref<WebDAVService> other = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
    other->setServer(String::literal(u"192.0.2.1"));
    other->setup();
    accounts->addAccount(other.get());
    accounts->addAccount(account.get());

    HeadlessApplicationHost app;
    app.launch<RozadeDirudAzaRazuzedi>();
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    ASSERT_NE(delegate, nullptr);
    delegate->setSortType(1);
    UINavigationController* stack = delegate->splitController()
                                        ? delegate->splitController()->masterNavigationController()
                                        : delegate->navigationController();
    auto* services = dynamic_cast<RootViewController*>(stack->viewControllers().front().get());
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(services->topLevel());
    stack->popToRootViewControllerAnimated(false);
    app.host.runUntilIdle();
    ASSERT_EQ(services->tableViewNumberOfRowsInSection(nullptr, 1), static_cast<int32_t>(accounts->accountsCount()));
    EXPECT_EQ(services->tableViewTitleForHeaderInSection(nullptr, 1)->toUTF8(), "Cloud Folders");
    const int32_t row = static_cast<int32_t>(accounts->accountsCount()) - 1;
    services->tableViewDidSelectRowAtIndexPath(nullptr, {1, row});
    app.host.advance(1);
    auto* level = dynamic_cast<RootViewController*>(stack->topViewController());
    ASSERT_NE(level, services);
    ASSERT_EQ(level->service(), account.get());
    EXPECT_FALSE(level->loadFilesNeeded());
    EXPECT_EQ(delegate->currentService(), account.get());

    // The listing arrives from the server's thread on a later turn of the loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (level->tableViewNumberOfRowsInSection(nullptr, 0) < 4 && std::chrono::steady_clock::now() < until)
        if (RunLoop::mainRunLoop().runOnce() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<std::string> listed;
    for (int32_t i = 0; i < level->tableViewNumberOfRowsInSection(nullptr, 0); ++i)
        listed.push_back(level->sheetFromIndexPath({0, i})->name()->toUTF8());
    std::vector<std::string> serviceOrder;
    if (const Ref<MutableArray> entries = account->enumerateFiles(nullptr))
        for (const Ref<Object>& entry : entries->objects())
            serviceOrder.push_back(cast<CloudBaseItem>(entry.get())->GetName()->toUTF8());
    EXPECT_EQ(failure, "");
    EXPECT_EQ(listed, serviceOrder);
    EXPECT_EQ(listed.size(), 4u);
    // The folders come first, as the service orders them.
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_TRUE(level->sheetFromIndexPath({0, 0})->isFolder());
    EXPECT_TRUE(level->sheetFromIndexPath({0, 1})->isFolder());
    EXPECT_FALSE(level->sheetFromIndexPath({0, 2})->isFolder());

    stack->popToRootViewControllerAnimated(false);
    app.host.runUntilIdle();
    // Reordering: the account dragged onto Local Files stays among the accounts; moved within
    // them it takes its new place.
    EXPECT_EQ(services->tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(nullptr, {1, row}, {0, 0}),
              (UIIndexPath{1, row}));
    ASSERT_GT(row, 0);
    services->tableViewMoveRowAtIndexPath(nullptr, {1, row}, {1, 0});
    EXPECT_EQ(accounts->accountAtIndex(0), account.get());
    accounts->setAccounts(before.get());
    delegate->setSortType(2);
}
