// The Dropbox and Box services end to end against their fake servers: an account signed in
// through the loopback sign-in, the root and a sub-folder listed in the adapters' order, a
// LibreOffice-made workbook downloaded and saved back (Dropbox with its parent revision, Box as a
// new version), a new file uploaded, renamed and deleted, a folder made and deleted, the tokens in
// the key file and none in the settings file (read with plistlib), the accounts made through the
// account form; for Box also a token run out and renewed, a renewal refused that signs in again, and
// a renewal that cannot reach the server, which does not.
// A Dropbox token the server stops accepting raises the authorisation alert; a renewal that cannot
// reach the server does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CloudSDK/Services/Box/BoxV2Service.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/Dropbox/DropboxService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/Date.h"
#include "platform/ui/UIAlertView.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/Dropbox/DropboxBoxFakeServer.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::PairRecorder;
using testing::SignInTestBrowser;

std::string wireBytes(const std::string& path) { return testing::ReadFileText(path); }

// Every cell of the workbook as openpyxl reads it.
std::string wireCells(const std::string& path) {
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("cloud/gdrive/xlsx_cells.py") + "' '" + path + "'");
    return run.status == 0 ? run.output : "(failed) " + run.output;
}

// The downloaded workbook edited as a user would, with openpyxl.
bool wireEdit(const std::string& path) {
    return testing::RunPythonChecker("'" + testing::FixturePath("cloud/dropbox-box/xlsx_edit.py") + "' '" + path +
                                     "' 'Edited on the account'")
               .status == 0;
}

void wireTree(const std::string& root) {
    std::filesystem::create_directories(root + "/Work");
    std::filesystem::copy_file(testing::FixturePath("ooxml/lo.xlsx"), root + "/Book.xlsx");
    testing::WriteFileText(root + "/report", "no extension");
    testing::WriteFileText(root + "/archive.tar.gz", "packed");
    testing::WriteFileText(root + "/Work/a.txt", "a");
}

bool wireHoldsTokens(const std::string& itemName) {
    Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
    store->readAuthentication(String::fromUTF8(itemName).get());
    Ref<String> refresh = store->refreshToken();
    return refresh && refresh->length() > 0;
}

// An account made as the account screens make one: a new account of the kind from the account
// list, its description typed into the form, saved.
template <typename Service>
Ref<Service> wireAccountFromForm(CloudServiceAccountDefinition* definition, const char* description) {
    StorageService* made =
        CloudServiceAccountManager::sharedManager()->createAccountWithServiceId(definition->serviceId());
    if (!made) return nullptr;
    testing::CloudAccountForm form(made);
    form.at(made, definition->titleFieldIndex())->type(description);
    made->saveAccountData();
    return Ref<Service>(cast<Service>(made));
}

// The settings file saved now, read with plistlib: the account's record is there, of its class,
// and holds none of the fake server's tokens (they start "at-" and "rt-").
std::string wireStoredRecordProblems(const testing::CloudServicesScope& scope, const char* name,
                                     const char* className) {
    if (!CloudServiceAccountManager::sharedManager()->saveAccounts()) return "(not saved)";
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("cloud/dropbox-box/check_settings.py") + "' '" +
                                  scope.settingsPath() + "' '" + name + "' " + className + " at- rt-");
    return run.status == 0 ? "" : run.output;
}

// The Box token held is taken to have half a minute left. Set, not waited for: a token that ran
// out on the clock would do so at whichever step a loaded machine had reached, and its renewal
// (or the sign-in after a refused one) would answer that step in place of the step's own report.
void wireTokenRunsOut() {
    const Ref<Date> soon = Date::withTimeIntervalSinceReferenceDate(Date::currentTimeIntervalSinceReferenceDate() + 30);
    BoxSession::shared()->authorization()->setExpirationDate(soon.get());
}

// What a service says for one operation: the first report after it.
std::string wireStep(PairRecorder* recorder, const std::function<bool()>& start) {
    recorder->reports.clear();
    if (!start()) return "(not started)";
    if (!recorder->waitForReport()) return "(no report)";
    return recorder->reports.front();
}

TEST(DropboxWire, AnAccountSignsInListsWorksOnItsFilesAndAlertsWhenItsTokenIsRefused) {
    if (!testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    testing::CloudServicesScope scope;
    testing::DropboxBoxTestIds::install();
    testing::DropboxBoxFakeServer server;
    const std::string why = server.start("dropbox", "--page-size 2");
    if (!why.empty()) GTEST_SKIP() << why;
    wireTree(server.root());
    Ref<DropboxService> service =
        wireAccountFromForm<DropboxService>(DropboxServiceDefinition::sharedManager(), "Team Dropbox");
    ASSERT_TRUE(service);
    Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service.get());
    {
        SignInTestBrowser browser(SignInTestBrowser::Mode::Follow);
        ASSERT_EQ(wireStep(recorder.get(), [&] { return service->loadFilesInBackground(true); }), "listed item /");
    }
    EXPECT_TRUE(wireHoldsTokens(service->keyChainItemName()->toUTF8()));
    EXPECT_EQ(testing::CloudPublishedNames(service.get(), nullptr),
              (std::vector<std::string>{"folder Work", "file archive.tar.gz", "file Book.xlsx", "file report"}));
    auto* work = cast<DropboxFolder>(testing::CloudPublishedEntry(service.get(), nullptr, "Work"));
    ASSERT_TRUE(work);
    bool pending = false;
    recorder->reports.clear();
    work->EnsureSubItemsAreLoaded(&pending);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.front(), "listed item Work");
    EXPECT_EQ(testing::CloudPublishedNames(service.get(), work), std::vector<std::string>{"file a.txt"});

    auto* book = cast<DropboxDocument>(testing::CloudPublishedEntry(service.get(), nullptr, "Book.xlsx"));
    ASSERT_TRUE(book);
    Ref<String> local;
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->loadFile(book, &local); }), "loaded item Book");
    ASSERT_TRUE(local);
    EXPECT_EQ(wireBytes(local->toUTF8()), wireBytes(testing::FixturePath("ooxml/lo.xlsx")));
    const std::string firstRevision = book->m_psRevision->toUTF8();

    // Saved back over the revision it was read at; the server refuses any other.
    EXPECT_EQ(wireCells(local->toUTF8()), wireCells(testing::FixturePath("ooxml/lo.xlsx")));
    ASSERT_TRUE(wireEdit(local->toUTF8()));
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->saveFile(local.get(), u"Book"_s, book, nullptr); }),
              "saved item Book");
    EXPECT_EQ(wireCells(server.root() + "/Book.xlsx"), wireCells(local->toUTF8()));
    EXPECT_NE(wireCells(server.root() + "/Book.xlsx").find("Edited on the account"), std::string::npos);
    EXPECT_NE(book->m_psRevision->toUTF8(), firstRevision);
    EXPECT_TRUE(std::filesystem::exists(server.versions() + "/Book.xlsx." + firstRevision));

    const std::string plan = scope.folder().native("Plan.txt");
    testing::WriteFileText(plan, "plan");
    EXPECT_EQ(wireStep(recorder.get(),
                       [&] { return service->saveFile(String::fromUTF8(plan).get(), u"Plan"_s, nullptr, work); }),
              "loaded item Plan");
    EXPECT_EQ(wireBytes(server.root() + "/Work/Plan.txt"), "plan");
    auto* planItem = cast<DropboxDocument>(testing::CloudPublishedEntry(service.get(), work, "Plan.txt"));
    ASSERT_TRUE(planItem);
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->renameFile(planItem, u"Plan 2"_s); }), "renamed (none)");
    EXPECT_TRUE(std::filesystem::exists(server.root() + "/Work/Plan 2.txt"));
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->deleteFile(planItem); }), "deleted item Plan 2");
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/Work/Plan 2.txt"));

    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->createFolder(u"New"_s, work); }), "created (none)");
    EXPECT_TRUE(std::filesystem::is_directory(server.root() + "/Work/New"));
    auto* made = cast<DropboxFolder>(testing::CloudPublishedEntry(service.get(), work, "New"));
    ASSERT_TRUE(made);
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->deleteFolder(made); }), "deleted (none)");
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/Work/New"));

    EXPECT_EQ(wireStoredRecordProblems(scope, "Team Dropbox", "DropboxService"), "");

    // The account's owner takes the application's access away: each request the refused token
    // made asks the person to try again, in the alert's own words, and fails; once the server
    // takes the token again the listing comes back with no alert.
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());

    auto authorisationAlerts = [] {
        int count = 0;
        for (const Ref<UIAlertView>& alert : UIAlertView::takeShownAlerts()) {
            if (!alert->title() || alert->title()->toUTF8() != "Dropbox Session Authorisation Failed") continue;
            ++count;
            EXPECT_EQ(alert->message() ? alert->message()->toUTF8() : "", "Please retry");
            EXPECT_EQ(alert->numberOfButtons(), 1);
            EXPECT_EQ(alert->numberOfButtons() > 0 ? alert->buttonTitleAtIndex(0)->toUTF8() : "", "Ok");
        }
        return count;
    };
    testing::WriteFileText(server.folder().native("revoked"), "");
    const std::string listed = wireStep(recorder.get(), [&] { return service->loadFilesInBackground(true); });
    EXPECT_NE(listed, "listed item /");
    EXPECT_EQ(authorisationAlerts(), 1) << listed;
    const std::string loaded = wireStep(recorder.get(), [&] { return service->loadFile(book, &local); });
    EXPECT_NE(loaded, "loaded item Book");
    EXPECT_EQ(authorisationAlerts(), 1) << loaded;

    std::filesystem::remove(server.folder().native("revoked"));
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->loadFilesInBackground(true); }), "listed item /");
    EXPECT_EQ(authorisationAlerts(), 0);

    // The server gone when the token is to be renewed: the renewal cannot reach it, which says
    // nothing of the token. The listing fails saying the server could not be reached and no alert
    // asks to try again (the renewal once failed as a refused token: the alert came beside the
    // listing's own message, which blamed a sign-in).
    const Ref<Date> soon = Date::withTimeIntervalSinceReferenceDate(Date::currentTimeIntervalSinceReferenceDate() + 30);
    DropboxSession::sharedSession()->authorization()->setExpirationDate(soon.get());
    server.stop();
    const std::string unreachable = wireStep(recorder.get(), [&] { return service->loadFilesInBackground(true); });
    EXPECT_NE(unreachable.find("could not be listed: the server could not be reached"), std::string::npos)
        << unreachable;
    EXPECT_EQ(authorisationAlerts(), 0) << unreachable;
}

TEST(BoxWire, AnAccountSignsInListsWorksOnItsFilesAndSignsInAgainWhenARenewalIsRefused) {
    if (!testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    testing::CloudServicesScope scope;
    testing::DropboxBoxTestIds::install();
    testing::DropboxBoxFakeServer server;
    const std::string why = server.start("box", "--token-lifetime 3600 --refuse-refresh 2");
    if (!why.empty()) GTEST_SKIP() << why;
    wireTree(server.root());
    testing::CountingAccountList list;
    StorageService::setAccountList(&list);
    Ref<BoxV2Service> service = wireAccountFromForm<BoxV2Service>(BoxV2ServiceDefinition::sharedManager(), "Team Box");
    ASSERT_TRUE(service);
    Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service.get());
    SignInTestBrowser browser(SignInTestBrowser::Mode::Follow);
    ASSERT_EQ(wireStep(recorder.get(), [&] { return service->loadFilesInBackground(false); }), "listed item Root");
    EXPECT_TRUE(wireHoldsTokens(service->keyChainItemName()->toUTF8()));
    ASSERT_TRUE(service->refreshToken());
    EXPECT_GE(list.saves, 1);
    EXPECT_EQ(testing::CloudPublishedNames(service.get(), nullptr),
              (std::vector<std::string>{"folder Work", "file archive.tar.gz", "file Book.xlsx", "file report"}));
    auto* work = cast<BoxV2Folder>(testing::CloudPublishedEntry(service.get(), nullptr, "Work"));
    ASSERT_TRUE(work);
    bool pending = false;
    recorder->reports.clear();
    work->EnsureSubItemsAreLoaded(&pending);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(testing::CloudPublishedNames(service.get(), work), std::vector<std::string>{"file a.txt"});

    auto* book = cast<BoxV2Document>(testing::CloudPublishedEntry(service.get(), nullptr, "Book.xlsx"));
    ASSERT_TRUE(book);
    Ref<String> local;
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->loadFile(book, &local); }), "loaded item Book");
    ASSERT_TRUE(local);
    EXPECT_EQ(wireBytes(local->toUTF8()), wireBytes(testing::FixturePath("ooxml/lo.xlsx")));
    EXPECT_EQ(wireCells(local->toUTF8()), wireCells(testing::FixturePath("ooxml/lo.xlsx")));
    ASSERT_TRUE(wireEdit(local->toUTF8()));
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->saveFile(local.get(), u"Book"_s, book, nullptr); }),
              "saved item Book");
    EXPECT_EQ(wireCells(server.root() + "/Book.xlsx"), wireCells(local->toUTF8()));
    EXPECT_NE(wireCells(server.root() + "/Book.xlsx").find("Edited on the account"), std::string::npos);
    EXPECT_EQ(wireBytes(server.versions() + "/" + book->m_psId->toUTF8() + "/1"),
              wireBytes(testing::FixturePath("ooxml/lo.xlsx")));

    const std::string plan = scope.folder().native("Plan.txt");
    testing::WriteFileText(plan, "plan");
    EXPECT_EQ(wireStep(recorder.get(),
                       [&] { return service->saveFile(String::fromUTF8(plan).get(), u"Plan"_s, nullptr, work); }),
              "loaded item Plan");
    EXPECT_EQ(wireBytes(server.root() + "/Work/Plan.txt"), "plan");
    auto* planItem = cast<BoxV2Document>(testing::CloudPublishedEntry(service.get(), work, "Plan.txt"));
    ASSERT_TRUE(planItem);
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->renameFile(planItem, u"Plan 2"_s); }), "renamed (none)");
    EXPECT_TRUE(std::filesystem::exists(server.root() + "/Work/Plan 2.txt"));
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->deleteFile(planItem); }), "deleted item Plan 2");
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->createFolder(u"New"_s, work); }), "created (none)");
    auto* made = cast<BoxV2Folder>(testing::CloudPublishedEntry(service.get(), work, "New"));
    ASSERT_TRUE(made);
    EXPECT_EQ(wireStep(recorder.get(), [&] { return service->deleteFolder(made); }), "deleted (none)");
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/Work/New"));

    // The token runs out (under a minute left is renewed): the next listing renews it; the server
    // gives the same refresh token back, so nothing new is saved.
    wireTokenRunsOut();
    const int savesBefore = list.saves;
    ASSERT_EQ(wireStep(recorder.get(), [&] { return service->loadFilesInBackground(false); }), "listed item Root");
    EXPECT_EQ(list.saves, savesBefore);
    // The next renewal is refused: the account signs in again and lists its root once more.
    wireTokenRunsOut();
    ASSERT_EQ(wireStep(recorder.get(), [&] { return service->loadFilesInBackground(false); }), "listed item Root");
    EXPECT_EQ(wireStoredRecordProblems(scope, "Team Box", "BoxV2Service"), "");
    // The server gone when the token is to be renewed: no sign-in (whose page could not load
    // either), the listing says the server could not be reached. The renewal once failed as a
    // refused one, and the account went to sign in again.
    wireTokenRunsOut();
    server.stop();
    const std::string unreachable = wireStep(recorder.get(), [&] { return service->loadFilesInBackground(false); });
    EXPECT_NE(unreachable.find("could not be listed: the server could not be reached"), std::string::npos)
        << unreachable;
    StorageService::setAccountList(nullptr);
}

}  // namespace
}  // namespace tsr
