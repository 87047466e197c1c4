// A ShareFile account added through the account form against the fake ShareFile server: the user
// name belongs to two accounts, so the options list offers their subdomains and the pick is
// stored with its domain (and no password) in the settings. The stored account then lists a
// folder, downloads a LibreOffice-made workbook that openpyxl reads as the source, and uploads
// it again edited, which the server's copy shows. Then in the file browser: Done ends the
// account list's editing, a tap on the account's row opens its level, which lists its top folder
// (a folder and a workbook), and a touch on the folder opens its level, listed by the account.
#include <gtest/gtest.h>

#include <filesystem>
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

using ShareFileAccountOnHost = testing::AccountScreensOnHost;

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
    Ref<testing::PairRecorder> recorder = listTopFolder(account.get(), "top");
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
    // Listed by its own answer, not the entries the folder held before: a Back taken while the
    // listing is out brings its answer to the top level instead.
    RootViewController* folder = openFolderShowing(top, "Reports", "Budget");
    ASSERT_NE(folder, nullptr) << "the folder's level lists no Budget.xlsx";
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

}  // namespace
}  // namespace tsr
