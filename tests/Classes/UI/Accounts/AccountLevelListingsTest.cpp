// Two levels of one account with listings out at once, for the kinds that list folder by folder
// (ShareFile, Google Drive, SkyDrive, Huddle), each against its own fake server, which holds a
// folder's listing back while the test says so: a folder touched while the account's level still
// lists the top folder, a folder left by Back while its own listing is out, and a top listing that
// a later one replaced answering last. Each level shows its own folder's rows; a late
// answer for a level that is gone, or for a top folder no longer the account's, is shown nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Classes/UI/FileBrowser/RootViewController.h"
#include "CloudSDK/Services/GDrive/GoogleService.h"
#include "CloudSDK/Services/Huddle/HuddleService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/ShareFile/ShareFileService.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveService.h"
#include "tests/Classes/UI/Accounts/AccountScreensOnHost.h"
#include "tests/CloudSDK/Services/GDrive/GDriveFakeServer.h"
#include "tests/CloudSDK/Services/Huddle/HuddleFakeServer.h"
#include "tests/CloudSDK/Services/ShareFile/ShareFileFakeServer.h"
#include "tests/CloudSDK/Services/SkyDrive/SkyDriveFakeServer.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// The server's id of a folder below its root, in a kind's own form (a prefix and the same digest).
std::string listingFolderId(const char* prefix, const std::string& relative) {
    return prefix + testing::FakeServerItemId(relative, "").substr(1);
}

struct ListingKind {
    const char* name;
    CloudServiceAccountDefinition* (*definition)();
    std::function<testing::KindServer()> start;
    // The top folder as the account's report names it, and the server's ids of the top folder's
    // and the "Reports" folder's listings.
    const char* topName;
    std::string topId;
    std::string reportsId;
    // Whether files may lie at the top (a Huddle top lists workspaces).
    bool filesAtTop;
    CloudBaseItem* (*topFolder)(StorageService*);
    // What the account needs before it signs in, where it does not sign in through a browser.
    void (*prepare)(StorageService*, const testing::LoopbackFakeServer&) = nullptr;
};

std::vector<ListingKind> listingKinds() {
    return {
        {"ShareFile",
         [] { return static_cast<CloudServiceAccountDefinition*>(ShareFileServiceDefinition::sharedManager()); },
         [] {
             auto server = std::make_shared<testing::ShareFileFakeServer>();
             return testing::KindServerStarted(server, server->start());
         },
         "top", "top", testing::ShareFileFakeServer::itemIdForTesting("Reports"), true,
         [](StorageService* account) -> CloudBaseItem* { return cast<ShareFileService>(account)->rootFolder(); },
         [](StorageService* account, const testing::LoopbackFakeServer& server) {
             auto* shareFile = cast<ShareFileService>(account);
             shareFile->setUsername(String::fromUTF8(testing::ShareFileFakeServer::kUser));
             shareFile->setPassword(String::fromUTF8(testing::ShareFileFakeServer::kPassword));
             shareFile->setDomain("localhost:" + std::to_string(server.port()));
             shareFile->setSubDomain("acme");
         }},
        {"Google Drive",
         [] { return static_cast<CloudServiceAccountDefinition*>(GoogleServiceDefinition::sharedManager()); },
         [] {
             testing::GDriveTestIds::install();
             auto server = std::make_shared<testing::GDriveFakeServer>();
             return testing::KindServerStarted(server, server->start());
         },
         "(unnamed)", "root", testing::GDriveFakeServer::idOf("Reports"), true,
         [](StorageService* account) -> CloudBaseItem* { return cast<GoogleService>(account)->rootFolder(); }},
        {"SkyDrive",
         [] { return static_cast<CloudServiceAccountDefinition*>(SkyDriveServiceDefinition::sharedManager()); },
         [] {
             struct Held {
                 testing::SkyDriveTestIds ids;
                 testing::SkyDriveFakeServer server;
             };
             auto held = std::make_shared<Held>();
             const std::string why = held->server.start();
             return testing::KindServer{held, &held->server, held->server.root(), why};
         },
         SkyDriveService::kRootName, "folder.root", listingFolderId("folder.", "Reports"), true,
         [](StorageService* account) -> CloudBaseItem* { return cast<SkyDriveService>(account)->rootFolder(); }},
        {"Huddle", [] { return static_cast<CloudServiceAccountDefinition*>(HuddleServiceDefinition::sharedManager()); },
         [] {
             testing::HuddleTestIds::install();
             auto server = std::make_shared<testing::HuddleFakeServer>();
             return testing::KindServerStarted(server, server->start());
         },
         // A workspace's listing finds its document library, which is listed next: the one held.
         HuddleService::kRootFolderName, "entry", listingFolderId("f", "Reports"), false,
         [](StorageService* account) -> CloudBaseItem* { return cast<HuddleService>(account)->rootFolder(); }},
    };
}

class AccountLevelListings : public testing::AccountScreensOnHost {
protected:
    void runKind(const ListingKind& kind);
};

void AccountLevelListings::runKind(const ListingKind& kind) {
    testing::KindIdsScope ids;
    const testing::KindServer started = kind.start();
    if (!started.why.empty()) {
        std::printf("[ skipped  ] %s: %s\n", kind.name, started.why.c_str());
        return;
    }
    const testing::LoopbackFakeServer& server = *started.server;
    std::filesystem::create_directories(server.root() + "/Reports");
    testing::WriteFileText(server.root() + "/Reports/Budget.xlsx", "PK budget");
    if (kind.filesAtTop) testing::WriteFileText(server.root() + "/Plan.xlsx", "PK plan");
    else std::filesystem::create_directories(server.root() + "/Plan");
    Ref<StorageService> account = StorageService::initForNewAccount(kind.definition());
    ASSERT_TRUE(account);
    if (kind.prepare) kind.prepare(account.get(), server);
    // Signed in and listed once, as the account is when its row is touched.
    {
        testing::SignInTestBrowser browser(testing::SignInTestBrowser::Mode::Follow);
        ASSERT_TRUE(listTopFolder(account.get(), kind.topName));
    }
    // The levels go before the account does, and the browser lets it go, however the kind ends.
    struct AtEnd {
        std::function<void()> run;
        ~AtEnd() { run(); }
    } atEnd{[this] {
        stack()->popToRootViewControllerAnimated(false);
        app.host.runUntilIdle();
        if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared()) delegate->setCurrentService(nullptr);
    }};
    const auto held = [&](const std::string& id) {
        return testing::RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            return server.listingHeld(id);
        });
    };
    // Whether the folder's listing has come with the entry (its answer fills the folder as it is
    // reported).
    const auto answered = [&](CloudBaseItem* listed, const char* name, bool isFolder) {
        return testing::RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            return account->itemExists(String::fromUTF8(name).get(), isFolder, listed);
        });
    };

    // The account's level lists the entries of the earlier listing at once while its own is out.
    server.holdListing(kind.topId);
    RootViewController* top = pushAccountLevel(account.get(), [](RootViewController*) { return true; });
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(held(kind.topId)) << "the top listing was not held back";
    app.host.advance(1);
    app.host.runUntilIdle();
    ASSERT_NE(top->serviceCookie(), kind.topFolder(account.get()));
    // The folder's answer reaches its level though the top folder's is still out.
    RootViewController* folder = openFolderShowing(top, "Reports", "Budget");
    ASSERT_NE(folder, nullptr) << "the folder's level never heard its answer";
    CloudBaseItem* reports = folder->serviceCookie();
    // The top folder's answer, given now, goes to the account's level behind it.
    server.releaseListing(kind.topId);
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return top->serviceCookie() == kind.topFolder(account.get());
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
    server.holdListing(kind.reportsId);
    app.host.advance(1);
    app.host.runUntilIdle();
    testing::TapDialogRow(app.host, top->tableView(), *testing::BrowserRowNamed(top, "Reports"));
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        folder = dynamic_cast<RootViewController*>(stack()->topViewController());
        return folder && folder != top;
    }));
    ASSERT_TRUE(held(kind.reportsId)) << "the folder's listing was not held back";
    Ref<CloudBaseItem> reportsHeld(folder->serviceCookie());
    ASSERT_TRUE(reportsHeld);
    ASSERT_TRUE(backTo(top));
    server.releaseListing(kind.reportsId);
    ASSERT_TRUE(answered(reportsHeld.get(), "Budget.xlsx", false)) << "the folder's late answer never came";
    app.host.runUntilIdle();
    EXPECT_EQ(top->serviceCookie(), kind.topFolder(account.get()));
    EXPECT_TRUE(testing::BrowserRowNamed(top, "Plan"));
    EXPECT_FALSE(testing::BrowserRowNamed(top, "Budget")) << "the account's level shows the folder it came back from";

    // The account's level again with its listing held, Back to the accounts, and the level once
    // more, whose listing is answered at once: the first listing's late answer is for a top folder
    // the second replaced, and the level keeps the account's.
    stack()->popToRootViewControllerAnimated(false);
    app.host.runUntilIdle();
    server.holdListing(kind.topId);
    RootViewController* first = pushAccountLevel(account.get(), [](RootViewController*) { return true; });
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(held(kind.topId)) << "the top listing was not held back";
    Ref<CloudBaseItem> replaced(kind.topFolder(account.get()));
    ASSERT_TRUE(backTo(services()));
    server.passNextListing(kind.topId);
    RootViewController* again = pushAccountLevel(account.get(), [&](RootViewController* level) {
        return level->serviceCookie() && level->serviceCookie() == kind.topFolder(account.get()) &&
               !level->activityScreenShowing();
    });
    ASSERT_NE(again, nullptr) << "the account's level never took its top folder";
    ASSERT_NE(replaced.get(), kind.topFolder(account.get()));
    server.releaseListing(kind.topId);
    ASSERT_TRUE(answered(replaced.get(), "Reports", true)) << "the replaced top folder's late answer never came";
    app.host.runUntilIdle();
    EXPECT_EQ(again->serviceCookie(), kind.topFolder(account.get())) << "the level took a top folder since replaced";
    EXPECT_TRUE(testing::BrowserRowNamed(again, "Plan"));
    EXPECT_TRUE(testing::BrowserRowNamed(again, "Reports"));
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
}

TEST_F(AccountLevelListings, EachLevelShowsItsOwnListingWhateverElseIsOut) {
    for (const ListingKind& kind : listingKinds()) {
        SCOPED_TRACE(kind.name);
        runKind(kind);
        if (UIAlertView* left = UIAlertView::currentAlert()) left->dismissWithClickedButtonIndex(0);
        UIAlertView::takeShownAlerts();
    }
}

}  // namespace
}  // namespace tsr
