// The Huddle storage service end to end against the fake server: an account signed in through
// the loopback sign-in, its workspaces listed, a LibreOffice-made document downloaded, edited and
// saved as a new version, a file saved as a new document, renamed and deleted, a folder made, a
// token run out and refreshed before the next request; every request compared with the wire
// format. Then the failures at each listing step, and the operations a missing link turns into a
// late completion with nothing sent.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/Huddle/HuddleService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/JSONSerialization.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/Huddle/HuddleFakeServer.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::CloudLoggedRequest;
using testing::HuddleFakeServer;
using testing::HuddleTestBrowser;
using testing::PairRecorder;

// The headless host's clock: the real one moved on by what the test adds.
double gHuddleServiceClockOffset = 0;
double huddleServiceClock() {
    constexpr double kSince1970 = 978307200;
    const double since1970 = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return since1970 - kSince1970 + gHuddleServiceClockOffset;
}

std::string huddleDocxText(const std::string& path, const std::string& append = "") {
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("cloud/huddle/docx_text.py") + "' '" + path + "'" +
                                  (append.empty() ? std::string() : " --append '" + append + "'"));
    return run.status == 0 ? run.output : "(failed) " + run.output;
}

// The generic failure text naming the code, as the error callback receives it.
Ref<HuddleService> newHuddleAccount() {
    Ref<StorageService> account = StorageService::initForNewAccount(HuddleServiceDefinition::sharedManager());
    return Ref<HuddleService>(cast<HuddleService>(account.get()));
}

HuddleDocBase* huddleEntryNamed(HuddleFolder* folder, const std::string& name) {
    for (uint32_t i = 0; i < folder->m_pSubEntries->count(); ++i) {
        auto* item = cast<HuddleDocBase>(folder->m_pSubEntries->objectAtIndex(i));
        if (item && item->itemName() && item->itemName()->toUTF8() == name) return item;
    }
    return nullptr;
}

std::vector<std::string> huddleNames(HuddleService* service, CloudBaseItem* folder) {
    std::vector<std::string> names;
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<CloudBaseItem>(entries->objectAtIndex(i));
        names.push_back((item->isFolder() ? "folder " : "file ") + item->itemFullName()->toUTF8());
    }
    return names;
}

class HuddleServiceWire : public ::testing::Test {
protected:
    void SetUp() override {
        testing::HuddleTestIds::install();
        const std::string why = server.start("--token-lifetime 600");
        if (!why.empty()) GTEST_SKIP() << why;
        if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python-docx is not installed";
        const std::string alpha = server.root() + "/Alpha Team";
        std::filesystem::create_directories(alpha + "/Plans");
        std::filesystem::create_directories(server.root() + "/Beta Team/Empty");
        std::filesystem::copy_file(testing::FixturePath("ooxml/lo.docx"), alpha + "/Report.docx");
        testing::WriteFileText(alpha + "/notes.txt", "notes");
        gHuddleServiceClockOffset = 0;
        SetClockForTesting(&huddleServiceClock);
        service = newHuddleAccount();
        ASSERT_TRUE(service);
        recorder = make<PairRecorder>();
        recorder->attach(service.get());
    }
    void TearDown() override {
        SetClockForTesting(nullptr);
        if (service) service->Logout();
    }
    // Signs in (the browser following the page) and lists the workspaces.
    void signInAndListWorkspaces() {
        HuddleTestBrowser browser(HuddleTestBrowser::Mode::Follow);
        service->setAuthenticateDelegate(nullptr, nullptr);
        EXPECT_FALSE(service->loadFilesInBackground(true));
        ASSERT_TRUE(recorder->waitForReport());
        ASSERT_EQ(recorder->reports.back(), "listed item Workspaces");
    }
    HuddleFolder* openedWorkspace(const char* name) {
        auto* workspace = cast<HuddleFolder>(huddleEntryNamed(service->rootFolder(), name));
        if (!workspace) return nullptr;
        bool pending = false;
        workspace->EnsureSubItemsAreLoaded(&pending);
        EXPECT_TRUE(pending);
        if (!recorder->waitForReport()) return nullptr;
        return workspace;
    }

    testing::CloudServicesScope scope;
    HuddleFakeServer server;
    Ref<HuddleService> service;
    Ref<PairRecorder> recorder;
};

TEST_F(HuddleServiceWire, AnAccountSignsInListsAndWorksOnItsFiles) {
    // The credential check asks nothing of the server.
    service->checkCredentials();
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"authenticated (none)"});
    EXPECT_TRUE(server.requests().empty());

    signInAndListWorkspaces();
    EXPECT_EQ(huddleNames(service.get(), nullptr), (std::vector<std::string>{"folder Alpha Team", "folder Beta Team"}));
    EXPECT_TRUE(cast<HuddleFolder>(huddleEntryNamed(service->rootFolder(), "Beta Team"))->m_bIsWorkspace);

    // Opening a workspace: its resource, then its document library, reported once.
    const size_t beforeOpen = server.requests().size();
    recorder->reports.clear();
    HuddleFolder* alpha = openedWorkspace("Alpha Team");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item Alpha Team"});
    const auto opened = server.targets();
    ASSERT_EQ(opened.size(), beforeOpen + 2);
    EXPECT_EQ(opened[beforeOpen].rfind("GET /workspaces/w", 0), 0u);
    EXPECT_EQ(opened[beforeOpen + 1].rfind("GET /folders/f", 0), 0u);
    EXPECT_EQ(huddleNames(service.get(), alpha),
              (std::vector<std::string>{"folder Plans", "file notes.txt", "file Report.docx"}));

    // Download: the local copy is the server's bytes, and python-docx reads the source's text.
    auto* report = cast<HuddleDocument>(huddleEntryNamed(alpha, "Report"));
    ASSERT_TRUE(report);
    Ref<String> local;
    recorder->reports.clear();
    EXPECT_TRUE(service->loadFile(report, &local));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "loaded item Report");
    ASSERT_TRUE(local);
    EXPECT_EQ(testing::ReadFileBytes(local->toUTF8()), testing::ReadFileBytes(testing::FixturePath("ooxml/lo.docx")));
    const std::string source = huddleDocxText(testing::FixturePath("ooxml/lo.docx"));
    EXPECT_EQ(huddleDocxText(local->toUTF8()), source);

    // Edited (by python-docx, standing in for the editor) and saved as a new version.
    const std::string edited = huddleDocxText(local->toUTF8(), "Edited on the headless host.");
    EXPECT_EQ(edited, source + "Edited on the headless host.\n");
    recorder->reports.clear();
    EXPECT_TRUE(service->saveFile(local.get(), String::fromUTF8("Report").get(), report, alpha));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "saved item Report");
    EXPECT_EQ(huddleDocxText(server.root() + "/Alpha Team/Report.docx"), edited);
    EXPECT_EQ(testing::FolderEntries(server.versions()).size(), 1u);

    // A new document: created, its content uploaded, then read back; reported as loaded.
    const std::string minutes = scope.folder().native("Minutes.txt");
    testing::WriteFileText(minutes, "Minutes of the meeting\r\n\x01\x02");
    recorder->reports.clear();
    EXPECT_TRUE(service->saveFile(String::fromUTF8(minutes).get(), String::fromUTF8("Minutes").get(), nullptr, alpha));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "loaded item Minutes");
    EXPECT_EQ(testing::ReadFileText(server.root() + "/Alpha Team/Minutes.txt"), "Minutes of the meeting\r\n\x01\x02");
    auto* made = cast<HuddleDocument>(huddleEntryNamed(alpha, "Minutes"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->m_psDelete);

    recorder->reports.clear();
    EXPECT_TRUE(service->renameFile(made, String::fromUTF8("Minutes 2").get()));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "renamed (none)");
    EXPECT_EQ(made->itemName()->toUTF8(), "Minutes 2");
    EXPECT_TRUE(std::filesystem::exists(server.root() + "/Alpha Team/Minutes 2.txt"));

    recorder->reports.clear();
    EXPECT_TRUE(service->deleteFile(made));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "deleted item Minutes 2");
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/Alpha Team/Minutes 2.txt"));
    EXPECT_FALSE(huddleEntryNamed(alpha, "Minutes 2"));

    recorder->reports.clear();
    EXPECT_TRUE(service->createFolder(String::fromUTF8("New Folder").get(), alpha));
    ASSERT_TRUE(recorder->waitForReport());
    // The base completion reports no item; the folder is in the tree.
    EXPECT_EQ(recorder->reports.back(), "created (none)");
    EXPECT_TRUE(huddleEntryNamed(alpha, "New Folder"));
    EXPECT_TRUE(std::filesystem::is_directory(server.root() + "/Alpha Team/New Folder"));
    EXPECT_TRUE(service->itemExists(String::fromUTF8("new folder").get(), true, alpha));

    // The clock past the token's lifetime: the next request refreshes first.
    gHuddleServiceClockOffset += 700;
    const size_t beforeRefresh = server.requests().size();
    recorder->reports.clear();
    bool pending = false;
    cast<HuddleFolder>(huddleEntryNamed(alpha, "Plans"))->EnsureSubItemsAreLoaded(&pending);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "listed item Plans");
    const auto refreshed = server.targets();
    ASSERT_EQ(refreshed.size(), beforeRefresh + 2);
    EXPECT_EQ(refreshed[beforeRefresh], "POST /refresh");
    EXPECT_EQ(refreshed[beforeRefresh + 1].rfind("GET /folders/f", 0), 0u);

    // Every API request in the wire format: the media type, the token, the bodies.
    const std::string media = HuddleClient::kMediaType;
    std::vector<std::string> kinds;
    for (const CloudLoggedRequest& request : server.requests()) {
        if (request.target.rfind("/request", 0) == 0 || request.target == "/token" || request.target == "/refresh")
            continue;
        SCOPED_TRACE(request.method + " " + request.target);
        EXPECT_EQ(request.field("Authorization").rfind("OAuth2 at-", 0), 0u);
        EXPECT_FALSE(request.hasField("User-Agent"));
        EXPECT_FALSE(request.hasField("Accept-Language"));
        const bool upload = request.target.size() > 7 && request.target.substr(request.target.size() - 7) == "/upload";
        if (upload) {
            EXPECT_EQ(request.field("Content-Type"), "multipart/form-data;boundary=0xKhTmLbOuNdArY");
            EXPECT_EQ(request.body.rfind("--0xKhTmLbOuNdArY\r\nContent-Disposition:form-data;name=\"content\";"
                                         "filename=\"",
                                         0),
                      0u);
            EXPECT_EQ(request.body.substr(request.body.size() - 23), "\r\n--0xKhTmLbOuNdArY--\r\n");
            kinds.push_back("upload");
            continue;
        }
        EXPECT_EQ(request.field("Accept"), media);
        if (request.method == "POST" || request.method == "PUT") {
            EXPECT_EQ(request.field("Content-Type"), media);
            EXPECT_EQ(request.field("Content-Length"), std::to_string(request.body.size()));
            // Pretty-printed: one member a line.
            EXPECT_EQ(request.body.rfind("{\n  \"", 0), 0u);
            Ref<Object> body = JSONSerialization::JSONObjectWithBytes(request.body.data(), request.body.size());
            auto* fields = cast<Dictionary>(body.get());
            ASSERT_TRUE(fields);
            std::string keys;
            const Ref<Array> names = fields->allKeys();
            for (const Ref<Object>& key : *names) keys += cast<String>(key.get())->toUTF8() + " ";
            kinds.push_back(request.method + " " + keys);
        } else {
            EXPECT_TRUE(request.body.empty());
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"POST title versionNote ", "upload", "POST title description ", "upload",
                                               "PUT title description links ", "POST title description "}));
    // The new version's note and the rename's title as the server received them.
    for (const CloudLoggedRequest& request : server.requests()) {
        if (request.target.find("/create-version") != std::string::npos)
            EXPECT_EQ(request.body,
                      "{\n  \"title\": \"Report.docx\",\n  \"versionNote\": \"Version created by Tessary\"\n}");
        if (request.method == "PUT" && request.target.find("/edit") != std::string::npos)
            EXPECT_NE(request.body.find("\"title\": \"Minutes 2.txt\""), std::string::npos);
    }
}

TEST_F(HuddleServiceWire, AFailedListingStepStillReportsTheListingOnce) {
    signInAndListWorkspaces();
    struct Case {
        const char* name;
        const char* refused;  // targets the server refuses
        const char* folder;  // the workspace opened; none: the root listed again
        std::string listed;
    };
    const std::vector<Case> cases = {
        {"the workspace", "/workspaces/", "Beta Team", "listed item Beta Team"},
        {"its document library", "/folders/", "Beta Team", "listed item Beta Team"},
        {"the entry point", "/entry", nullptr, "listed item Workspaces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteFileText(server.folder().native("refuse"), c.refused);
        recorder->reports.clear();
        if (c.folder) {
            auto* workspace = cast<HuddleFolder>(huddleEntryNamed(service->rootFolder(), c.folder));
            ASSERT_TRUE(workspace);
            bool pending = false;
            workspace->EnsureSubItemsAreLoaded(&pending);
        } else {
            service->loadFilesInBackground(true);
        }
        // The listing ends once, saying why, and nothing goes to the error pair.
        ASSERT_TRUE(recorder->waitForReport());
        recorder->waitForReport(0.2);
        EXPECT_EQ(recorder->reports,
                  (std::vector<std::string>{c.listed +
                                            " failed 'The folder could not be listed: the server answered 500.'"}));
        EXPECT_EQ(service->foldersLeftToLoad(), 0);
        std::filesystem::remove(server.folder().native("refuse"));
    }
    // The root listed empty after its failure; the account still works.
    EXPECT_TRUE(huddleNames(service.get(), nullptr).empty());
    recorder->reports.clear();
    service->loadFilesInBackground(true);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(huddleNames(service.get(), nullptr).size(), 2u);
}

TEST(HuddleServiceOffline, MissingLinksCompleteLaterAndSendNothing) {
    testing::CloudServicesScope scope;
    HuddleService::setAPIHostForTesting("api.example.invalid");
    Ref<HuddleService> service = newHuddleAccount();
    ASSERT_TRUE(service);
    Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(service.get());
    Ref<HuddleFolder> bare = HuddleFolder::initWithService(service.get(), nullptr);
    Ref<HuddleDocument> document = HuddleDocument::initWithService(service.get(), bare.get());
    document->setItemName(String::fromUTF8("Plan"));
    const std::string local = scope.folder().native("Plan.txt");
    testing::WriteFileText(local, "plan");
    struct Case {
        const char* name;
        std::function<bool()> run;
        std::string report;
    };
    const std::vector<Case> cases = {
        {"new document",
         [&] {
             return service->saveFile(String::fromUTF8(local).get(), String::fromUTF8("Plan").get(), nullptr,
                                      bare.get());
         },
         "loaded (none)"},
        {"new version",
         [&] {
             return service->saveFile(String::fromUTF8(local).get(), String::fromUTF8("Plan").get(), document.get(),
                                      bare.get());
         },
         "saved item Plan"},
        {"create folder", [&] { return service->createFolder(String::fromUTF8("X").get(), bare.get()); },
         "created (none)"},
        {"delete folder", [&] { return service->deleteFolder(bare.get()); }, "deleted (none)"},
        {"delete document", [&] { return service->deleteFile(document.get()); }, "deleted item Plan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->reports.clear();
        const double started = Date::currentTimeIntervalSinceReferenceDate();
        EXPECT_FALSE(c.run());
        EXPECT_TRUE(recorder->reports.empty());
        ASSERT_TRUE(recorder->waitForReport(5));
        EXPECT_GE(Date::currentTimeIntervalSinceReferenceDate() - started, HuddleService::kReportDelay - 0.05);
        EXPECT_EQ(recorder->reports, std::vector<std::string>{c.report});
    }
    HuddleService::setAPIHostForTesting({});
}

}  // namespace
}  // namespace tsr
