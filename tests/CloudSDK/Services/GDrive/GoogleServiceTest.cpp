// The Google Drive storage service end to end against the fake Drive server: an account signed in
// through the loopback sign-in, the root and a folder listed (children query, then a batch), a
// native spreadsheet exported and read by openpyxl, a document downloaded, edited and saved as a
// new version, a new file uploaded with conversion, renamed and deleted, a folder made; the
// requests compared with the queries the adapter sends. Then listings that find failures, pages
// and nothing; a failed rename; the sign-in's outcomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CloudSDK/Services/GDrive/GDataNotifiers.h"
#include "CloudSDK/Services/GDrive/GoogleService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/RunLoop.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/GDrive/GDriveFakeServer.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::CloudLoggedRequest;
using testing::GDriveFakeServer;
using testing::PairRecorder;
using testing::SignInTestBrowser;

std::string driveChecker(const std::string& script, const std::string& arguments) {
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("cloud/" + script) + "' " + arguments);
    return run.status == 0 ? run.output : "(failed) " + run.output;
}

std::string driveCells(const std::string& path) { return driveChecker("gdrive/xlsx_cells.py", "'" + path + "'"); }

GDataDocBase* driveEntry(GDataFolder* folder, const std::string& name) {
    for (uint32_t i = 0; folder && i < folder->entries()->count(); ++i) {
        auto* item = cast<GDataDocBase>(folder->entries()->objectAtIndex(i));
        if (item && item->itemName() && item->itemName()->toUTF8() == name) return item;
    }
    return nullptr;
}

std::vector<std::string> driveNames(GoogleService* service, CloudBaseItem* folder) {
    std::vector<std::string> names;
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<CloudBaseItem>(entries->objectAtIndex(i));
        names.push_back(item->isFolder() ? "folder " + item->itemName()->toUTF8()
                                         : "file " + item->itemFileName()->toUTF8());
    }
    return names;
}

class GoogleServiceWire : public ::testing::Test {
protected:
    void SetUp() override {
        testing::GDriveTestIds::install();
        const std::string why = server.start(arguments());
        if (!why.empty()) GTEST_SKIP() << why;
        if (!testing::HavePythonModule("docx") || !testing::HavePythonModule("openpyxl"))
            GTEST_SKIP() << "python-docx or openpyxl is not installed";
        std::filesystem::create_directories(server.root() + "/Projects");
        std::filesystem::create_directories(server.root() + "/Empty");
        std::filesystem::copy_file(testing::FixturePath("ooxml/lo.xlsx"), server.root() + "/Budget.gsheet");
        std::filesystem::copy_file(testing::FixturePath("ooxml/lo.docx"), server.root() + "/Report.docx");
        std::filesystem::copy_file(testing::FixturePath("ooxml/lo.pptx"), server.root() + "/Projects/Slides.gslides");
        Ref<StorageService> account = StorageService::initForNewAccount(GoogleServiceDefinition::sharedManager());
        service = Ref<GoogleService>(cast<GoogleService>(account.get()));
        ASSERT_TRUE(service);
        recorder = make<PairRecorder>();
        recorder->attach(service.get());
    }
    void TearDown() override {
        if (service) service->Logout();
    }
    virtual std::string arguments() const { return "--token-lifetime 600"; }
    void signInAndListRoot() {
        SignInTestBrowser browser(SignInTestBrowser::Mode::Follow);
        service->setAuthenticateDelegate(nullptr, nullptr);
        EXPECT_FALSE(service->loadFilesInBackground(true));
        ASSERT_TRUE(recorder->waitForReport());
        ASSERT_EQ(recorder->reports.back(), "listed item (unnamed)");
    }
    bool open(GDataFolder* folder) {
        recorder->reports.clear();
        bool pending = false;
        folder->EnsureSubItemsAreLoaded(&pending);
        return pending && recorder->waitForReport();
    }
    bool waitFor(size_t count) {
        return testing::RunMainLoopUntil([&] { return recorder->reports.size() >= count; });
    }

    testing::CloudServicesScope scope;
    GDriveFakeServer server;
    Ref<GoogleService> service;
    Ref<PairRecorder> recorder;
};

TEST_F(GoogleServiceWire, AnAccountSignsInListsAndWorksOnItsFiles) {
    service->setConvertFlag(true);
    signInAndListRoot();
    EXPECT_EQ(driveNames(service.get(), nullptr),
              (std::vector<std::string>{"folder Empty", "folder Projects", "file Budget.xlsx", "file Report.docx"}));
    GDataFolder* root = service->rootFolder();

    // The native spreadsheet is fetched through its SpreadsheetML export.
    Ref<String> local;
    recorder->reports.clear();
    EXPECT_TRUE(service->loadFile(driveEntry(root, "Budget"), &local));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "loaded item Budget");
    ASSERT_TRUE(local);
    const std::string sourceCells = driveCells(testing::FixturePath("ooxml/lo.xlsx"));
    EXPECT_NE(sourceCells.find("Values!A1='Item'"), std::string::npos);
    EXPECT_EQ(driveCells(local->toUTF8()), sourceCells);

    // A document downloaded, edited (by python-docx for the editor) and saved as a new version.
    auto* report = driveEntry(root, "Report");
    recorder->reports.clear();
    EXPECT_TRUE(service->loadFile(report, &local));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(testing::ReadFileBytes(local->toUTF8()), testing::ReadFileBytes(testing::FixturePath("ooxml/lo.docx")));
    const std::string edited =
        driveChecker("huddle/docx_text.py", "'" + local->toUTF8() + "' --append 'Edited on the headless host.'");
    EXPECT_NE(edited.find("Edited on the headless host."), std::string::npos);
    recorder->reports.clear();
    EXPECT_TRUE(service->saveFile(local.get(), String::fromUTF8("Report").get(), report, root));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "saved item Report");
    EXPECT_EQ(driveChecker("huddle/docx_text.py", "'" + server.root() + "/Report.docx'"), edited);
    EXPECT_EQ(testing::FolderEntries(server.versions()).size(), 1u);

    // New files: an office file converted (the server keeps it native), a text file not.
    const std::string minutes = scope.folder().native("Minutes.xlsx");
    std::filesystem::copy_file(testing::FixturePath("ooxml/lo.xlsx"), minutes);
    recorder->reports.clear();
    EXPECT_TRUE(service->saveFile(String::fromUTF8(minutes).get(), String::fromUTF8("Minutes").get(), nullptr, root));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "loaded item Minutes");
    EXPECT_TRUE(std::filesystem::exists(server.root() + "/Minutes.gsheet"));
    auto* made = driveEntry(root, "Minutes");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->itemMimeType()->toUTF8(), kGDataNativeSpreadsheet);
    EXPECT_EQ(made->itemExtension()->toUTF8(), "xlsx");
    const std::string notes = scope.folder().native("notes.txt");
    testing::WriteFileText(notes, "plain");
    recorder->reports.clear();
    EXPECT_TRUE(service->saveFile(String::fromUTF8(notes).get(), nullptr, nullptr, root));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "loaded item notes");
    EXPECT_EQ(testing::ReadFileText(server.root() + "/notes.txt"), "plain");

    recorder->reports.clear();
    service->renameFile(made, String::fromUTF8("Minutes 2").get());
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "renamed (none)");
    EXPECT_EQ(made->itemName()->toUTF8(), "Minutes 2");
    EXPECT_TRUE(std::filesystem::exists(server.root() + "/Minutes 2.gsheet"));

    made->setParentFolder(root);
    recorder->reports.clear();
    service->deleteFile(made);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "deleted item Minutes 2");
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/Minutes 2.gsheet"));
    EXPECT_FALSE(driveEntry(root, "Minutes 2"));

    auto* projects = cast<GDataFolder>(driveEntry(root, "Projects"));
    ASSERT_TRUE(projects);
    recorder->reports.clear();
    service->createFolder(String::fromUTF8("New Folder").get(), projects);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "created (none)");
    EXPECT_TRUE(std::filesystem::is_directory(server.root() + "/Projects/New Folder"));
    ASSERT_TRUE(open(projects));
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item Projects"});
    EXPECT_EQ(driveNames(service.get(), projects), (std::vector<std::string>{"folder New Folder", "file Slides.pptx"}));

    // The requests, in order, as the adapter sends them.
    const std::string budget = GDriveFakeServer::idOf("Budget.gsheet");
    const std::string reportId = GDriveFakeServer::idOf("Report.docx");
    const std::string projectsId = GDriveFakeServer::idOf("Projects");
    std::vector<std::string> seen;
    std::vector<CloudLoggedRequest> api;
    for (const CloudLoggedRequest& request : server.requests()) {
        if (request.target.rfind("/o/oauth2/auth", 0) == 0 || request.target == "/token") continue;
        api.push_back(request);
        std::string target = request.target;
        // Ids the server made for new files vary; the rest is compared whole.
        for (const std::string& created :
             {GDriveFakeServer::idOf("Minutes.gsheet"), GDriveFakeServer::idOf("notes.txt")})
            for (size_t at; (at = target.find(created)) != std::string::npos;)
                target.replace(at, created.size(), "{new}");
        seen.push_back(request.method + " " + target);
    }
    EXPECT_EQ(
        seen,
        (std::vector<std::string>{
            "GET /drive/v2/files/root/children?q=trashed%20%3D%20false",
            "POST /batch/drive/v2",
            "GET /export/" + budget + "?mimeType=application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
            "GET /download/" + reportId,
            "PUT /upload/drive/v2/files/" + reportId + "?uploadType=multipart&convert=false&setModifiedDate=true",
            "POST /upload/drive/v2/files?uploadType=multipart&convert=true",
            "POST /upload/drive/v2/files?uploadType=multipart&convert=false",
            "PATCH /drive/v2/files/{new}",
            "DELETE /drive/v2/files/{new}",
            "POST /drive/v2/files",
            "GET /drive/v2/files/" + projectsId + "/children?q=trashed%20%3D%20false",
            "POST /batch/drive/v2",
        }));
    for (const CloudLoggedRequest& request : api) {
        SCOPED_TRACE(request.method + " " + request.target);
        EXPECT_EQ(request.field("Authorization").rfind("Bearer at-", 0), 0u);
    }
    ASSERT_EQ(api.size(), seen.size());
    EXPECT_EQ(api[1].field("Content-Type"), "multipart/mixed; boundary=tsr_gdrive_batch");
    EXPECT_NE(api[1].body.find("Content-ID: <item-0>\r\n\r\nGET /drive/v2/files/i"), std::string::npos);
    // The new version: the held record with the time set, then the media of the local file.
    EXPECT_NE(api[4].body.find("\"modifiedDate\":\""), std::string::npos);
    EXPECT_NE(api[4].body.find("Content-Type: " + std::string(kGDataWordprocessingML) + "\r\n\r\nPK"),
              std::string::npos);
    // Into the root: no parents; into a folder: the folder as the one parent.
    EXPECT_EQ(api[5].body.find("\"parents\""), std::string::npos);
    EXPECT_NE(api[5].body.find("\"title\":\"Minutes\",\"mimeType\":\"" + std::string(kGDataSpreadsheetML) + "\""),
              std::string::npos);
    EXPECT_EQ(api[7].body.find("\"title\":\"Minutes 2\""), api[7].body.find("\"title\""));
    EXPECT_NE(api[9].body.find("\"parents\":[{\"id\":\"" + projectsId + "\",\"kind\":\"drive#fileLink\"}]"),
              std::string::npos);
}

class GoogleServicePaged : public GoogleServiceWire {
protected:
    std::string arguments() const override { return "--token-lifetime 600 --page-size 2"; }
};

TEST_F(GoogleServicePaged, ListingsFollowPagesSkipFailuresAndSendNoBatchForNothing) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        testing::WriteFileText(server.root() + "/Projects/" + name, name);
    std::filesystem::create_directories(server.root() + "/Away");
    testing::WriteFileText(server.root() + "/Away/kept.txt", "kept");
    signInAndListRoot();
    GDataFolder* root = service->rootFolder();
    auto* projects = cast<GDataFolder>(driveEntry(root, "Projects"));
    ASSERT_TRUE(projects);

    // Three pages of children in one listing; the record the server refuses is left out.
    testing::WriteFileText(server.folder().native("refuse"), GDriveFakeServer::idOf("Projects/b.txt"));
    size_t before = server.requests().size();
    ASSERT_TRUE(open(projects));
    EXPECT_EQ(driveNames(service.get(), projects),
              (std::vector<std::string>{"file a.txt", "file c.txt", "file d.txt", "file Slides.pptx"}));
    auto targets = server.targets();
    EXPECT_EQ(targets.size() - before, 4u);
    EXPECT_EQ(targets[before + 1].substr(targets[before + 1].size() - 11), "pageToken=2");
    std::filesystem::remove(server.folder().native("refuse"));

    // A folder without children: no batch, one report.
    before = server.requests().size();
    ASSERT_TRUE(open(cast<GDataFolder>(driveEntry(root, "Empty"))));
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item Empty"});
    EXPECT_EQ(server.requests().size() - before, 1u);

    // A rename the server refuses leaves the name shown.
    auto* budget = driveEntry(root, "Budget");
    ASSERT_TRUE(budget);
    std::filesystem::remove(server.root() + "/Budget.gsheet");
    recorder->reports.clear();
    service->renameFile(budget, String::fromUTF8("Plan").get());
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back().rfind("error '", 0), 0u);
    EXPECT_EQ(budget->itemName()->toUTF8(), "Budget");

    // A deleted document whose parent was never set stays in the tree; the service hears of it.
    auto* report = driveEntry(root, "Report");
    ASSERT_TRUE(report);
    recorder->reports.clear();
    service->deleteFile(report);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "deleted item Report");
    EXPECT_TRUE(driveEntry(root, "Report"));

    // Deleting a folder removes that folder object from wherever it sits.
    recorder->reports.clear();
    service->deleteFolder(projects);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "deleted (none)");
    EXPECT_FALSE(driveEntry(root, "Projects"));

    // Offline: a folder listed before lists empty when opened again, and says why.
    auto* away = cast<GDataFolder>(driveEntry(root, "Away"));
    ASSERT_TRUE(open(away));
    EXPECT_EQ(driveNames(service.get(), away), std::vector<std::string>{"file kept.txt"});
    server.stop();
    ASSERT_TRUE(open(away));
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(recorder->reports,
              std::vector<std::string>{
                  "listed item Away failed 'The folder could not be listed: the server could not be reached.'"});
    EXPECT_TRUE(driveNames(service.get(), away).empty());
}

// A top listing that a later one replaced while it was out: the account lets that top folder go
// at once, and the late answer still finds it (reported as its own folder's, which no level lists
// as its top), leaving the latest top folder's entries as they were.
TEST_F(GoogleServiceWire, ATopListingALaterOneReplacedEndsOnItsOwnFolder) {
    signInAndListRoot();
    server.holdListing("root");
    recorder->reports.clear();
    service->loadFilesInBackground(true);
    ASSERT_TRUE(testing::RunMainLoopUntil([&] { return server.listingHeld("root"); }));
    server.passNextListing("root");
    service->loadFilesInBackground(true);
    ASSERT_TRUE(waitFor(1));
    GDataFolder* latest = service->rootFolder();
    const std::vector<std::string> listed = driveNames(service.get(), nullptr);
    EXPECT_EQ(listed.size(), 4u);
    server.releaseListing("root");
    ASSERT_TRUE(waitFor(2)) << "the replaced top folder's listing never ended";
    EXPECT_EQ(recorder->reports, (std::vector<std::string>{"listed item (unnamed)", "listed item (unnamed)"}));
    EXPECT_EQ(service->rootFolder(), latest);
    EXPECT_EQ(driveNames(service.get(), nullptr), listed);
}

TEST_F(GoogleServiceWire, SignInOutcomes) {
    // Given up: the listing reports what it has (nothing) and the session goes.
    {
        SignInTestBrowser browser(SignInTestBrowser::Mode::Close);
        EXPECT_FALSE(service->loadFilesInBackground(true));
        ASSERT_TRUE(testing::RunMainLoopUntil(
            [&] { return service->heldSession() && service->heldSession()->signInForTesting(); }));
        service->heldSession()->signInForTesting()->cancel();
        ASSERT_TRUE(recorder->waitForReport());
        EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed (none)"});
        EXPECT_FALSE(service->heldSession());
    }
    signInAndListRoot();
    // Saved now: a new session is told at once, and a cached root is answered without a request.
    Ref<GDriveSession> again = GDataHelper::createGDriveSession(service.get());
    service->setSession(again.get());
    recorder->reports.clear();
    again->GoogleOAuth2Authenticate(true);
    EXPECT_FALSE(again->signInForTesting());
    ASSERT_TRUE(recorder->waitForReport());
    const size_t before = server.requests().size();
    recorder->reports.clear();
    EXPECT_FALSE(service->loadFilesInBackground(false));
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item (unnamed)"});
    EXPECT_EQ(server.requests().size(), before);
}

}  // namespace
}  // namespace tsr
