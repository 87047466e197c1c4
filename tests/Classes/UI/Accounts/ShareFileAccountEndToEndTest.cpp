// A ShareFile account added through the account form against the fake ShareFile server: the user
// name belongs to two accounts, so the options list offers their subdomains and the pick is
// stored with its domain (and no password) in the settings. The stored account then lists a
// folder, downloads a LibreOffice-made workbook that openpyxl reads as the source, and uploads
// it again edited, which the server's copy shows. Then in the file browser: Done ends the
// account list's editing, a tap on the account's row opens its level, which lists its top folder
// (a folder and a workbook), and a touch on the folder opens its level, listed by the account.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Classes/UI/Accounts/CloudServiceCredentialsViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/CloudServiceOptionsViewController.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/ShareFile/ShareFileService.h"
#include "tests/Classes/UI/Accounts/AccountScreensOnHost.h"
#include "tests/CloudSDK/Services/ShareFile/ShareFileFakeServer.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TestApplicationHome.h"

namespace tsr {
namespace {

std::string shareFileWorkbookCheck(const std::string& arguments) {
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("cloud/sharefile/xlsx_cells.py") + "' " + arguments);
    return run.status == testing::kToolMissing ? "skip" : (run.status == 0 ? "ok " : "failed ") + run.output;
}

ShareFileDocBase* shareFileEntryNamed(ShareFileFolder* folder, const std::string& name) {
    for (uint32_t i = 0; folder && folder->m_pSubEntries && i < folder->m_pSubEntries->count(); ++i) {
        auto* item = cast<ShareFileDocBase>(folder->m_pSubEntries->objectAtIndex(i));
        if (item && item->itemName() && item->itemName()->toUTF8() == name) return item;
    }
    return nullptr;
}

class ShareFileAccountOnHost : public testing::AccountScreensOnHost {
protected:
    // Signs the account in and lists its top folder; the recorder then hears its later answers.
    static Ref<testing::PairRecorder> listTopFolder(StorageService* account) {
        Ref<testing::PairRecorder> recorder = make<testing::PairRecorder>();
        recorder->attach(account);
        account->setAuthenticateDelegate(nullptr, nullptr);
        EXPECT_FALSE(account->loadFilesInBackground(true));
        if (recorder->waitForReport() && recorder->reports.back() == "listed item top") return recorder;
        ADD_FAILURE() << "the top folder was not listed";
        return nullptr;
    }
    // The account's level on top once it lists "Reports" and the condition holds; none when it
    // never does.
    RootViewController* accountLevelOnceShown(StorageService* account,
                                              const std::function<bool(RootViewController*)>& ready) {
        RootViewController* top = nullptr;
        const bool shown = testing::RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            top = dynamic_cast<RootViewController*>(stack()->topViewController());
            return top && top->service() == account && testing::BrowserRowNamed(top, "Reports") && ready(top);
        });
        return shown ? top : nullptr;
    }
    // The level of an account the list does not show, pushed as an account's row pushes it.
    RootViewController* pushAccountLevel(StorageService* account,
                                         const std::function<bool(RootViewController*)>& ready) {
        app.host.advance(1);
        services()->pushService(account, true);
        return accountLevelOnceShown(account, ready);
    }
    // Back from the level on top to this one.
    bool backTo(RootViewController* level) {
        stack()->popViewControllerAnimated(false);
        return testing::RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            return stack()->topViewController() == level;
        });
    }
};

TEST_F(ShareFileAccountOnHost, AnAccountAddedThroughTheFormChoosesItsSubdomainAndCarriesAWorkbook) {
    testing::ShareFileFakeServer server;
    const std::string why =
        server.start(R"([{"ApiCP":"a.example","Subdomain":"acme"},{"ApiCP":"localhost:{port}","Subdomain":"beta"}])");
    if (!why.empty()) GTEST_SKIP() << why;
    if (shareFileWorkbookCheck("get '" + testing::FixturePath("app/shell/documents/Budget.xlsx") + "' B2") == "skip")
        GTEST_SKIP() << "openpyxl is not installed";
    ShareFileService::setAccountLookupHostForTesting(server.domain());
    struct LookupReset {
        ~LookupReset() { ShareFileService::setAccountLookupHostForTesting({}); }
    } lookupReset;
    std::filesystem::create_directories(server.root() + "/Reports");
    const std::string source = testing::FixturePath("app/shell/documents/Budget.xlsx");
    std::filesystem::copy_file(source, server.root() + "/Reports/Budget.xlsx");
    std::filesystem::copy_file(source, server.root() + "/Plan.xlsx");

    // The form: e-mail and password typed, Save.
    CloudServiceCredentialsViewController* form = openFormFor(ShareFileServiceDefinition::sharedManager());
    ASSERT_NE(form, nullptr);
    Ref<StorageService> account(form->serviceAccount());
    UITableView* table = form->tableView();
    typeInto(textFieldOf(table->cellForRowAtIndexPath({0, 0})), std::u16string(u"ann@example.com"));
    typeInto(textFieldOf(table->cellForRowAtIndexPath({0, 1})), std::u16string(u"p&ss word"));
    CloudServiceOptionsViewController* options = nullptr;
    auto saveUntilTheChoice = [&] {
        testing::PressDialogBarButton(app.host, stack(), "Save");
        return testing::RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            options = dynamic_cast<CloudServiceOptionsViewController*>(stack()->topViewController());
            return options != nullptr;
        });
    };
    ASSERT_TRUE(saveUntilTheChoice());
    app.host.advance(1);
    // Back without choosing: the form may be saved again, and the lookup runs anew.
    ASSERT_NE(stack()->navigationBar()->backButton(), nullptr);
    app.host.tap(testing::DialogMiddleOf(stack()->navigationBar()->backButton()));
    app.host.advance(1);
    app.host.runUntilIdle();
    ASSERT_EQ(stack()->topViewController(), form);
    EXPECT_TRUE(form->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_EQ(form->activityWheel(), nullptr);
    ASSERT_TRUE(saveUntilTheChoice());
    app.host.advance(1);
    EXPECT_EQ(options->title()->toUTF8(), "Subdomain");
    EXPECT_EQ(options->tableViewNumberOfRowsInSection(options->tableView(), 0), 2);
    EXPECT_EQ(options->tableView()->cellForRowAtIndexPath({0, 0})->text()->toUTF8(), "acme");
    EXPECT_EQ(options->tableView()->cellForRowAtIndexPath({0, 1})->text()->toUTF8(), "beta");
    // The form waits under the list with Save off.
    EXPECT_FALSE(form->navigationItem()->rightBarButtonItem()->isEnabled());

    testing::TapDialogRow(app.host, options->tableView(), {0, 1});
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return stack()->topViewController() == services();
    }));
    auto* shareFile = dynamic_cast<ShareFileService*>(account.get());
    ASSERT_NE(shareFile, nullptr);
    EXPECT_EQ(shareFile->subdomain(), "beta");
    EXPECT_EQ(shareFile->domain(), server.domain());
    const std::string record = storedRecord("ShareFile");
    EXPECT_NE(record.find("\"Sharefile_Domain\": \"" + server.domain() + "\""), std::string::npos) << record;
    EXPECT_NE(record.find("\"subdomain\": \"beta\""), std::string::npos) << record;
    EXPECT_EQ(record.find("p&ss"), std::string::npos) << "the password reached the settings: " << record;
    EXPECT_EQ(scope->secret(account->secretsId() + "/pw"), "p&ss word");

    // The stored account signs in and lists the root, then the folder.
    Ref<testing::PairRecorder> recorder = listTopFolder(account.get());
    ASSERT_TRUE(recorder);
    auto* reports = dynamic_cast<ShareFileFolder*>(shareFileEntryNamed(shareFile->rootFolder(), "Reports"));
    ASSERT_NE(reports, nullptr);
    bool loading = false;
    ASSERT_TRUE(reports->EnsureSubItemsAreLoaded(&loading));
    ASSERT_TRUE(recorder->waitForReport());
    ASSERT_EQ(recorder->reports.back(), "listed item Reports");
    ShareFileDocBase* budget = shareFileEntryNamed(reports, "Budget");
    ASSERT_NE(budget, nullptr);

    // Downloaded, it is the source workbook; edited and uploaded, the server's copy has the edit.
    Ref<String> local;
    ASSERT_TRUE(account->loadFile(budget, &local));
    ASSERT_TRUE(recorder->waitForReport());
    ASSERT_EQ(recorder->reports.back(), "loaded item Budget");
    EXPECT_EQ(shareFileWorkbookCheck("same '" + source + "' '" + local->toUTF8() + "'"), "ok same\n");
    ASSERT_EQ(shareFileWorkbookCheck("set '" + local->toUTF8() + "' B2 42"), "ok ");
    ASSERT_TRUE(account->saveFile(local.get(), String::fromUTF8("Budget").get(), budget, reports));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "saved item Budget");
    EXPECT_EQ(shareFileWorkbookCheck("get '" + server.root() + "/Reports/Budget.xlsx' B2"), "ok 42\n");

    // Through the file browser: Done ends the list's editing (it could not be pressed once an
    // account had been added), then the account's level lists its top folder.
    app.host.advance(1);
    if (services()->isEditing()) testing::PressDialogBarButton(app.host, stack(), "Done");
    app.host.runUntilIdle();
    ASSERT_FALSE(services()->isEditing());
    // The account's row, which asks first whether the kind's site (www.sharefile.com) resolves:
    // routed to loopback for the test.
    const net::ScopedTestHostRoute site(testing::KindSiteRouted(ShareFileServiceDefinition::sharedManager()));
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    ASSERT_EQ(accounts->accountAtIndex(int32_t(accounts->accountsCount()) - 1), account.get());
    testing::TapDialogRow(app.host, services()->tableView(), {1, int32_t(accounts->accountsCount()) - 1});
    // The level shows the entries the account listed before at once; it is ready when its own
    // listing has answered (it then takes the top folder as its own).
    RootViewController* top = accountLevelOnceShown(
        account.get(), [&](RootViewController* level) { return level->serviceCookie() == shareFile->rootFolder(); });
    ASSERT_NE(top, nullptr);
    // The folder and the workbook beside it.
    EXPECT_TRUE(testing::BrowserRowNamed(top, "Plan")) << "the top level lists no Plan.xlsx";
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    // A touch on the folder opens its level, which the account lists (once the push that
    // brought the top level in has ended).
    app.host.advance(1);
    app.host.runUntilIdle();
    testing::TapDialogRow(app.host, top->tableView(), *testing::BrowserRowNamed(top, "Reports"));
    RootViewController* folder = nullptr;
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        folder = dynamic_cast<RootViewController*>(stack()->topViewController());
        // Listed by its own answer, not the entries the folder held before: a Back taken while
        // the listing is out brings its answer to the top level instead.
        return folder && folder != top && !folder->activityScreenShowing() &&
               testing::BrowserRowNamed(folder, "Budget");
    })) << "the folder's level lists no Budget.xlsx";
    EXPECT_EQ(folder->service(), account.get());
    EXPECT_FALSE(testing::BrowserRowNamed(folder, "Plan"));
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    // Back (the bar may hide its button by a setting an earlier test left): the top level lists
    // the top folder again, not the one it came back from, and hears the account's answers.
    ASSERT_TRUE(backTo(top));
    EXPECT_TRUE(testing::BrowserRowNamed(top, "Plan"));
    EXPECT_FALSE(testing::BrowserRowNamed(top, "Budget"));
    EXPECT_EQ(account->viewController(), top);
    // The level does not hold its account: it goes before the account does.
    stack()->popToRootViewControllerAnimated(false);
    app.host.runUntilIdle();
    if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared()) delegate->setCurrentService(nullptr);
}

// Two levels of one account with listings out at once, each answer held back in turn by the
// server: a folder touched while the account's level still lists the top folder, and a folder left
// by Back while its own listing is out. Each level shows its own folder's rows; a late answer
// for a level that is gone is shown nowhere.
TEST_F(ShareFileAccountOnHost, EachLevelShowsItsOwnListingWhateverElseIsOut) {
    testing::ShareFileFakeServer server;
    const std::string why = server.start();
    if (!why.empty()) GTEST_SKIP() << why;
    std::filesystem::create_directories(server.root() + "/Reports");
    testing::WriteFileText(server.root() + "/Reports/Budget.xlsx", "PK budget");
    testing::WriteFileText(server.root() + "/Plan.xlsx", "PK plan");
    Ref<ShareFileService> account =
        cast<ShareFileService>(StorageService::initForNewAccount(ShareFileServiceDefinition::sharedManager()).get());
    ASSERT_TRUE(account);
    account->setUsername(String::fromUTF8(testing::ShareFileFakeServer::kUser));
    account->setPassword(String::fromUTF8(testing::ShareFileFakeServer::kPassword));
    account->setDomain(server.domain());
    account->setSubDomain("acme");
    // Signed in and listed once, as the account is when its row is touched.
    ASSERT_TRUE(listTopFolder(account.get()));
    // The levels go before the account does, and the browser lets it go, however the test ends.
    struct AtEnd {
        std::function<void()> run;
        ~AtEnd() { run(); }
    } atEnd{[this] {
        stack()->popToRootViewControllerAnimated(false);
        app.host.runUntilIdle();
        if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared()) delegate->setCurrentService(nullptr);
    }};

    // The account's level lists the entries of the earlier listing at once while its own is out.
    server.holdListing("top");
    RootViewController* top = pushAccountLevel(account.get(), [](RootViewController*) { return true; });
    ASSERT_NE(top, nullptr);
    app.host.advance(1);
    app.host.runUntilIdle();
    ASSERT_NE(top->serviceCookie(), account->rootFolder()) << "the top listing was not held back";
    testing::TapDialogRow(app.host, top->tableView(), *testing::BrowserRowNamed(top, "Reports"));
    RootViewController* folder = nullptr;
    const auto folderListed = [&] {
        app.host.runUntilIdle();
        folder = dynamic_cast<RootViewController*>(stack()->topViewController());
        return folder && folder != top && !folder->activityScreenShowing() &&
               testing::BrowserRowNamed(folder, "Budget");
    };
    // The folder's answer reaches its level though the top folder's is still out.
    ASSERT_TRUE(testing::RunMainLoopUntil(folderListed)) << "the folder's level never heard its answer";
    CloudBaseItem* reports = folder->serviceCookie();
    // The top folder's answer, given now, goes to the account's level behind it.
    server.releaseListing("top");
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return top->serviceCookie() == account->rootFolder();
    })) << "the account's level never took its top folder";
    app.host.runUntilIdle();
    EXPECT_EQ(folder->serviceCookie(), reports) << "the folder's level took another folder";
    EXPECT_TRUE(testing::BrowserRowNamed(folder, "Budget"));
    EXPECT_FALSE(testing::BrowserRowNamed(folder, "Plan"));
    ASSERT_TRUE(backTo(top));
    EXPECT_TRUE(testing::BrowserRowNamed(top, "Plan"));
    EXPECT_TRUE(testing::BrowserRowNamed(top, "Reports"));
    EXPECT_FALSE(testing::BrowserRowNamed(top, "Budget"));

    // The folder again, its listing held, and Back before it answers: the late answer is dropped.
    server.holdListing(testing::ShareFileFakeServer::itemIdForTesting("Reports"));
    app.host.advance(1);
    app.host.runUntilIdle();
    testing::TapDialogRow(app.host, top->tableView(), *testing::BrowserRowNamed(top, "Reports"));
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        folder = dynamic_cast<RootViewController*>(stack()->topViewController());
        return folder && folder != top;
    }));
    ASSERT_TRUE(backTo(top));
    server.releaseListing(testing::ShareFileFakeServer::itemIdForTesting("Reports"));
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return account->foldersLeftToLoad() == 0;
    }));
    app.host.runUntilIdle();
    EXPECT_EQ(top->serviceCookie(), account->rootFolder());
    EXPECT_TRUE(testing::BrowserRowNamed(top, "Plan"));
    EXPECT_FALSE(testing::BrowserRowNamed(top, "Budget")) << "the account's level shows the folder it came back from";
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
}

}  // namespace
}  // namespace tsr
