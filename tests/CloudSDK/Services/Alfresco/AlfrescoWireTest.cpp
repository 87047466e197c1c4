// The Alfresco adapter against the fake Alfresco server (tests/fixtures/cloud/alfresco) over
// HTTPS on loopback: sign-in in the browser, sites, a paged library, a workbook downloaded, edited
// and saved as a new version, a new document, rename, deletions, folders, a refresh once the
// access token has run out, and sign-out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "CloudSDK/Services/Alfresco/AlfrescoSDKService.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "tests/CloudSDK/Services/Alfresco/AlfrescoFakeRepository.h"
#include "tests/CloudSDK/Services/Alfresco/AlfrescoFakeServer.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/CloudFakeServerLog.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

double gAlfrescoWireOffset = 0;
double alfrescoWireClock() {
    const double since1970 = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return since1970 - Date::kIntervalSince1970 + gAlfrescoWireOffset;
}

std::string alfrescoWireCells(const std::string& path) {
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("cloud/gdrive/xlsx_cells.py") + "' '" + path + "'");
    return run.status == 0 ? run.output : "(failed) " + run.output;
}

CloudBaseItem* alfrescoWireEntry(AlfrescoSDKService* service, CloudBaseItem* folder, const std::string& fullName) {
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<CloudBaseItem>(entries->objectAtIndex(i));
        if (item->GetFullName()->toUTF8() == fullName) return item;
    }
    return nullptr;
}

TEST(AlfrescoWire, AnAccountSignsInListsWorksRefreshesAndSignsOut) {
    if (!testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    testing::CloudServicesScope scope;
    testing::AlfrescoIdsScope ids;
    testing::AlfrescoFakeServer server;
    const std::string why = server.start();
    if (!why.empty()) GTEST_SKIP() << why;
    const std::string root = server.root();
    std::filesystem::create_directories(root + "/zeta/Reports/Q3.reports");
    std::filesystem::create_directories(root + "/alpha");
    std::filesystem::copy_file(testing::FixturePath("ooxml/lo.xlsx"), root + "/zeta/Budget.xlsx");
    for (int i = 0; i < 70; ++i) testing::WriteFileText(root + "/alpha/Doc" + std::to_string(100 + i) + ".txt", "d");
    testing::WriteFileText(std::filesystem::path(root).parent_path().string() + "/sites.json",
                           R"({"zeta": "Accounts", "alpha": "Marketing"})");

    gAlfrescoWireOffset = 0;
    SetClockForTesting(&alfrescoWireClock);
    Ref<StorageService> made = StorageService::initForNewAccount(AlfrescoSDKServiceDefinition::sharedManager());
    Ref<AlfrescoSDKService> service(cast<AlfrescoSDKService>(made.get()));
    Ref<testing::PairRecorder> recorder = make<testing::PairRecorder>();
    recorder->attach(service.get());
    auto until = [&](size_t count) {
        return testing::RunMainLoopUntil([&] { return recorder->reports.size() >= count; });
    };

    {
        testing::SignInTestBrowser browser(testing::SignInTestBrowser::Mode::Follow);
        service->loadFilesInBackground(false);
        ASSERT_TRUE(until(1));
    }
    ASSERT_EQ(recorder->reports, std::vector<std::string>{"listed item root"});
    Ref<MutableArray> sites = service->enumerateFiles(nullptr);
    ASSERT_EQ(sites->count(), 2u);
    EXPECT_EQ(cast<CloudBaseItem>(sites->objectAtIndex(0))->itemName()->toUTF8(), "Accounts");
    EXPECT_EQ(cast<CloudBaseItem>(sites->objectAtIndex(1))->itemName()->toUTF8(), "Marketing");

    // 70 documents in pages of 50: two page requests, one report.
    auto* marketing = cast<AlfrescoFSFolder>(sites->objectAtIndex(1));
    bool loading = false;
    recorder->reports.clear();
    const size_t before = server.targets().size();
    marketing->EnsureSubItemsAreLoaded(&loading);
    ASSERT_TRUE(until(1));
    // A second report would come within a turn or two of the first.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    testing::RunMainLoopUntil([&] { return std::chrono::steady_clock::now() > settle; });
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item Marketing"});
    const std::vector<std::string> listed = server.targets();
    const std::vector<std::string> asked(listed.begin() + long(before), listed.end());
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[1].find("/children?maxItems=-1&skipCount=0"), std::string::npos) << asked[1];
    EXPECT_NE(asked[2].find("skipCount=50"), std::string::npos) << asked[2];
    EXPECT_EQ(service->enumerateFiles(marketing)->count(), 70u);

    // The workbook, downloaded, edited, saved back as a new version.
    auto* accounts = cast<AlfrescoFSFolder>(sites->objectAtIndex(0));
    recorder->reports.clear();
    accounts->EnsureSubItemsAreLoaded(&loading);
    ASSERT_TRUE(until(1));
    EXPECT_TRUE(alfrescoWireEntry(service.get(), accounts, "Reports"));
    auto* budget = cast<AlfrescoFSDocument>(alfrescoWireEntry(service.get(), accounts, "Budget.xlsx"));
    ASSERT_TRUE(budget);
    recorder->reports.clear();
    Ref<String> local;
    EXPECT_TRUE(service->loadFile(budget, &local));
    ASSERT_TRUE(until(1));
    EXPECT_EQ(recorder->reports[0], "loaded item Budget");
    const std::string source = alfrescoWireCells(testing::FixturePath("ooxml/lo.xlsx"));
    EXPECT_EQ(alfrescoWireCells(local->toUTF8()), source);
    ASSERT_EQ(testing::RunPythonChecker("'" + testing::FixturePath("cloud/dropbox-box/xlsx_edit.py") + "' '" +
                                        local->toUTF8() + "' 'Edited on the account'")
                  .status,
              0);
    recorder->reports.clear();
    EXPECT_TRUE(service->saveFile(local.get(), u"Budget"_s.get(), budget, accounts));
    ASSERT_TRUE(until(1));
    EXPECT_EQ(recorder->reports[0], "saved item Budget");
    EXPECT_NE(alfrescoWireCells(root + "/zeta/Budget.xlsx").find("'Edited on the account'"), std::string::npos);
    // The version before is the source workbook, byte for byte.
    EXPECT_EQ(testing::ReadFileText(std::filesystem::path(root).parent_path().string() + "/versions/" +
                                    budget->m_pAlfrescoNode->identifier->toUTF8() + "/1"),
              testing::ReadFileText(testing::FixturePath("ooxml/lo.xlsx")));

    // A new document, then a rename, which sets "cmis:name".
    testing::TemporaryFolder work;
    std::filesystem::copy_file(testing::FixturePath("ooxml/lo.docx"), work.native("Notes.docx"));
    recorder->reports.clear();
    EXPECT_TRUE(
        service->saveFile(String::fromUTF8(work.native("Notes.docx")).get(), u"Notes"_s.get(), nullptr, accounts));
    ASSERT_TRUE(until(1));
    EXPECT_EQ(recorder->reports[0], "loaded item Notes");
    EXPECT_EQ(testing::ReadFileText(root + "/zeta/Notes.docx"), testing::ReadFileText(work.native("Notes.docx")));
    recorder->reports.clear();
    EXPECT_TRUE(service->renameFile(budget, u"Plan"_s.get()));
    ASSERT_TRUE(until(1));
    EXPECT_EQ(recorder->reports[0], "renamed (none)");
    EXPECT_TRUE(std::filesystem::exists(root + "/zeta/Plan.xlsx"));
    const std::vector<testing::CloudLoggedRequest> seen = server.requests();
    EXPECT_NE(seen.back().body.find("\"cmis:name\":\"Plan.xlsx\""), std::string::npos) << seen.back().body;

    // A folder made and deleted; a document deleted.
    recorder->reports.clear();
    service->createFolder(u"Drafts"_s.get(), accounts);
    ASSERT_TRUE(until(1));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/zeta/Drafts"));
    auto* drafts = cast<AlfrescoFSFolder>(alfrescoWireEntry(service.get(), accounts, "Drafts"));
    ASSERT_TRUE(drafts);
    recorder->reports.clear();
    service->deleteFolder(drafts);
    ASSERT_TRUE(until(1));
    EXPECT_FALSE(std::filesystem::exists(root + "/zeta/Drafts"));
    auto* notes = alfrescoWireEntry(service.get(), accounts, "Notes.docx");
    ASSERT_TRUE(notes);
    recorder->reports.clear();
    service->deleteFile(notes);
    ASSERT_TRUE(until(1));
    EXPECT_EQ(recorder->reports[0], "deleted item Notes");
    EXPECT_FALSE(std::filesystem::exists(root + "/zeta/Notes.docx"));

    // Past the token's lifetime the next operation refreshes first.
    gAlfrescoWireOffset = 600;
    const size_t asked_before = server.targets().size();
    recorder->reports.clear();
    accounts->EnsureSubItemsAreLoaded(&loading);
    ASSERT_TRUE(until(1));
    EXPECT_EQ(recorder->reports[0], "listed item Accounts");
    const std::vector<std::string> later = server.targets();
    const std::vector<std::string> refreshed(later.begin() + long(asked_before), later.end());
    ASSERT_GE(refreshed.size(), 2u);
    EXPECT_EQ(refreshed[0], "POST /token");
    const std::vector<testing::CloudLoggedRequest> all = server.requests();
    EXPECT_NE(all[asked_before].body.find("grant_type=refresh_token"), std::string::npos);

    // A second account reads the stored tokens (one item for every account): their age is not
    // known, so its first listing refreshes, saves, connects and lists without the sign-in page.
    Ref<StorageService> other = StorageService::initForNewAccount(AlfrescoSDKServiceDefinition::sharedManager());
    Ref<AlfrescoSDKService> second(cast<AlfrescoSDKService>(other.get()));
    Ref<testing::PairRecorder> secondRecorder = make<testing::PairRecorder>();
    secondRecorder->attach(second.get());
    const size_t beforeSecond = server.targets().size();
    OAuthLoopbackSignIn::setPageOpener([](const std::string&) { return false; });
    second->loadFilesInBackground(false);
    ASSERT_TRUE(testing::RunMainLoopUntil([&] { return !secondRecorder->reports.empty(); }));
    OAuthLoopbackSignIn::setPageOpener(nullptr);
    EXPECT_EQ(secondRecorder->reports, std::vector<std::string>{"listed item root"});
    const std::vector<std::string> secondAsked = server.targets();
    ASSERT_GE(secondAsked.size(), beforeSecond + 3);
    EXPECT_EQ(secondAsked[beforeSecond], "POST /token");
    EXPECT_NE(secondAsked[beforeSecond + 1].find("/people/-me-"), std::string::npos);
    EXPECT_NE(secondAsked[beforeSecond + 2].find("/people/-me-/sites"), std::string::npos);

    // Signed out: the key item is gone and an operation says so.
    service->Logout();
    recorder->reports.clear();
    service->renameFile(budget, u"Again"_s.get());
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"error 'not signed in'"});
    SetClockForTesting(nullptr);
}

}  // namespace
}  // namespace tsr
