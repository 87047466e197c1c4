// The SkyDrive service end to end against its fake server: an account signed in through the
// loopback sign-in, the top folder, a sub-folder and an album listed, a file downloaded in
// pieces, a document saved back, a new one uploaded, renamed and deleted, a folder made and
// deleted, with the requests each operation made; then failures at each step, a cancelled
// sign-in and a sign-out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveService.h"
#include "platform/ui/UINavigationController.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/SkyDrive/SkyDriveFakeServer.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::PairRecorder;
using testing::SignInTestBrowser;

std::string skyWireStep(PairRecorder* recorder, const std::function<bool()>& start) {
    recorder->reports.clear();
    start();
    // A report may come at once, before the loop turns.
    if (recorder->reports.empty() && !recorder->waitForReport()) return "(no report)";
    return recorder->reports.front();
}

// "METHOD /target" of the requests logged since the count given.
std::vector<std::string> skyWireSince(const testing::SkyDriveFakeServer& server, size_t* seen) {
    std::vector<std::string> all = server.targets();
    std::vector<std::string> fresh(all.begin() + std::min(*seen, all.size()), all.end());
    *seen = all.size();
    return fresh;
}

std::string skyWireId(const std::string& prefix, const std::string& relative) {
    const std::string hashed = testing::FakeServerItemId(relative, "");
    return prefix + hashed.substr(1);
}

void skyWireTree(const std::string& root, const std::string& big) {
    std::filesystem::create_directories(root + "/Work");
    std::filesystem::create_directories(root + "/Trip");
    testing::WriteFileText(root + "/Trip/.album", "");
    testing::WriteFileText(root + "/Trip/beach.jpg", "jpeg");
    testing::WriteFileText(root + "/Trip/Notes.one", "notebook");
    testing::WriteFileText(root + "/Work/a.txt", "a");
    testing::WriteFileText(root + "/Big.pptx", big);
    testing::WriteFileText(root + "/README", "no extension");
}

struct SkyWireAccount {
    testing::CloudServicesScope scope;
    testing::SkyDriveTestIds ids;
    testing::SkyDriveFakeServer server;
    Ref<SkyDriveService> service;
    Ref<PairRecorder> recorder = make<PairRecorder>();
    std::string why;
    std::string big;

    SkyWireAccount() {
        why = server.start();
        if (!why.empty()) return;
        for (int i = 0; i < 600000; ++i) big += char('a' + (uint64_t(i) * 7919u) % 26);
        skyWireTree(server.root(), big);
        service = Ref<SkyDriveService>(
            cast<SkyDriveService>(StorageService::initForNewAccount(SkyDriveServiceDefinition::sharedManager()).get()));
        recorder->attach(service.get());
    }
    // Signs in through the loopback sign-in and lists the top folder.
    std::string signIn() {
        SignInTestBrowser browser(SignInTestBrowser::Mode::Follow);
        return skyWireStep(recorder.get(), [&] { return service->loadFilesInBackground(false); });
    }
};

TEST(SkyDriveWire, AnAccountSignsInListsAndWorksOnItsFiles) {
    SkyWireAccount account;
    if (!account.why.empty()) GTEST_SKIP() << account.why;
    SkyDriveService* service = account.service.get();
    ASSERT_TRUE(service);
    PairRecorder* recorder = account.recorder.get();
    const auto& server = account.server;
    size_t seen = 0;

    // No credentials are stored for the account, and adding it checks nothing.
    EXPECT_FALSE(service->validateAccount());
    EXPECT_EQ(service->scopes(), (std::vector<std::string>{"wl.skydrive", "wl.offline_access", "wl.skydrive_update"}));
    ASSERT_EQ(account.signIn(), "authenticated (none)");
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "listed item SkyDrive");
    auto requests = skyWireSince(server, &seen);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].rfind("GET /oauth20_authorize.srf?", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("scope=wl.skydrive%20wl.offline_access%20wl.skydrive_update"), std::string::npos)
        << requests[0];
    EXPECT_EQ(requests[1], "POST /oauth20_token.srf");
    EXPECT_EQ(requests[2], "GET /v5.0/me/skydrive/files");
    // The service's order stands (the server lists in reverse name order).
    EXPECT_EQ(testing::CloudPublishedNames(service, nullptr),
              (std::vector<std::string>{"folder Work", "folder Trip", "file README", "file Big.pptx"}));

    // A sub-folder and an album open; a photo is a file, a notebook nothing.
    auto* work = cast<SkyDriveFolder>(testing::CloudPublishedEntry(service, nullptr, "Work"));
    auto* trip = cast<SkyDriveFolder>(testing::CloudPublishedEntry(service, nullptr, "Trip"));
    ASSERT_TRUE(work && trip);
    bool pending = false;
    EXPECT_EQ(skyWireStep(recorder, [&] { return trip->EnsureSubItemsAreLoaded(&pending); }), "listed item Trip");
    EXPECT_TRUE(pending);
    EXPECT_EQ(testing::CloudPublishedNames(service, trip), std::vector<std::string>{"file beach.jpg"});
    EXPECT_EQ(skyWireStep(recorder, [&] { return work->EnsureSubItemsAreLoaded(&pending); }), "listed item Work");
    EXPECT_EQ(skyWireSince(server, &seen),
              (std::vector<std::string>{"GET /v5.0/" + skyWireId("folder.", "Trip") + "/files",
                                        "GET /v5.0/" + skyWireId("folder.", "Work") + "/files"}));

    // Downloaded in pieces, in order, into one file; an earlier copy is replaced only at the end.
    auto* big = cast<SkyDriveDocument>(testing::CloudPublishedEntry(service, nullptr, "Big.pptx"));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->fileSize(), account.big.size());
    EXPECT_TRUE(big->modifiedTime());
    Ref<String> local;
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->loadFile(big, &local); }), "loaded item Big");
    ASSERT_TRUE(local);
    EXPECT_EQ(testing::ReadFileText(local->toUTF8()), account.big);
    const std::string bigId = skyWireId("file.", "Big.pptx");
    requests = skyWireSince(server, &seen);
    EXPECT_EQ(requests, (std::vector<std::string>{"GET /v5.0/" + bigId + "/content?suppress_redirects=true",
                                                  "GET /dl/" + bigId, "GET /dl/" + bigId, "GET /dl/" + bigId}));
    const auto logged = server.requests();
    EXPECT_EQ(logged[logged.size() - 1].field("Range"), "bytes=524288-786431");
    EXPECT_EQ(logged[logged.size() - 1].field("Authorization"), "");
    EXPECT_EQ(logged[logged.size() - 4].field("Authorization").rfind("Bearer at-", 0), 0u);

    // Saved back over the same file: one store and one read of its properties.
    testing::WriteFileText(local->toUTF8(), "edited");
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->saveFile(local.get(), u"Big"_s, big, nullptr); }),
              "saved item Big");
    EXPECT_EQ(testing::ReadFileText(server.root() + "/Big.pptx"), "edited");
    EXPECT_EQ(big->fileSize(), 6u);
    EXPECT_EQ(skyWireSince(server, &seen),
              (std::vector<std::string>{"PUT /v5.0/me/skydrive/files/Big.pptx?overwrite=true", "GET /v5.0/" + bigId}));

    // A new document: two requests, the item carrying the stored file's id and size, sorted in.
    const std::string plan = account.scope.folder().native("Plan.docx");
    testing::WriteFileText(plan, "plan!");
    EXPECT_EQ(skyWireStep(recorder,
                          [&] { return service->saveFile(String::fromUTF8(plan).get(), u"My Plan"_s, nullptr, work); }),
              "loaded item My Plan");
    const std::string planId = skyWireId("file.", "Work/My Plan.docx");
    EXPECT_EQ(skyWireSince(server, &seen), (std::vector<std::string>{"PUT /v5.0/" + skyWireId("folder.", "Work") +
                                                                         "/files/My%20Plan.docx?overwrite=true",
                                                                     "GET /v5.0/" + planId}));
    EXPECT_EQ(testing::ReadFileText(server.root() + "/Work/My Plan.docx"), "plan!");
    EXPECT_EQ(testing::CloudPublishedNames(service, work),
              (std::vector<std::string>{"file a.txt", "file My Plan.docx"}));
    auto* planItem = cast<SkyDriveDocument>(testing::CloudPublishedEntry(service, work, "My Plan.docx"));
    ASSERT_TRUE(planItem);
    EXPECT_EQ(planItem->m_psId->toUTF8(), planId);
    EXPECT_EQ(planItem->fileSize(), 5u);

    // Renamed with its extension kept, then deleted.
    EXPECT_FALSE(service->renameFile(planItem, u"a/b"_s));
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->renameFile(planItem, u"0 First"_s); }), "renamed (none)");
    EXPECT_TRUE(std::filesystem::exists(server.root() + "/Work/0 First.docx"));
    EXPECT_EQ(testing::CloudPublishedNames(service, work),
              (std::vector<std::string>{"file 0 First.docx", "file a.txt"}));
    const auto renamed = server.requests().back();
    EXPECT_EQ(renamed.method + " " + renamed.target, "PUT /v5.0/" + planId);
    EXPECT_EQ(renamed.body, R"({"name":"0 First.docx"})");
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->deleteFile(planItem); }), "deleted item 0 First");
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/Work/0 First.docx"));
    EXPECT_EQ(testing::CloudPublishedNames(service, work), std::vector<std::string>{"file a.txt"});

    // A file without extension is renamed to the new name as it stands.
    auto* readme = cast<SkyDriveDocument>(testing::CloudPublishedEntry(service, nullptr, "README"));
    ASSERT_TRUE(readme);
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->renameFile(readme, u"Read me.txt"_s); }), "renamed (none)");
    EXPECT_EQ(server.requests().back().body, R"({"name":"Read me.txt"})");
    EXPECT_EQ(testing::ReadFileText(server.root() + "/Read me.txt"), "no extension");
    EXPECT_EQ(readme->itemName()->toUTF8(), "Read me.txt");

    // A folder made (sorted first) and deleted.
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->createFolder(u"New"_s, work); }), "created (none)");
    EXPECT_TRUE(std::filesystem::is_directory(server.root() + "/Work/New"));
    EXPECT_EQ(testing::CloudPublishedNames(service, work), (std::vector<std::string>{"folder New", "file a.txt"}));
    auto* made = cast<SkyDriveFolder>(testing::CloudPublishedEntry(service, work, "New"));
    ASSERT_TRUE(made);
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->deleteFolder(made); }), "deleted (none)");
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/Work/New"));
    EXPECT_EQ(skyWireSince(server, &seen),
              (std::vector<std::string>{
                  "PUT /v5.0/" + planId, "DELETE /v5.0/" + planId, "PUT /v5.0/" + skyWireId("file.", "README"),
                  "POST /v5.0/" + skyWireId("folder.", "Work"), "DELETE /v5.0/" + skyWireId("folder.", "Work/New")}));
    const auto madeRequest = server.requests()[server.requests().size() - 2];
    EXPECT_EQ(madeRequest.body, R"({"name":"New"})");
    EXPECT_EQ(madeRequest.field("Content-Type"), "application/json");

    // A forced reload lists a new root without a new sign-in; an unforced one reports the root.
    SkyDriveFolder* before = service->rootFolder();
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->loadFilesInBackground(true); }), "listed item SkyDrive");
    EXPECT_NE(service->rootFolder(), before);
    EXPECT_EQ(skyWireSince(server, &seen), std::vector<std::string>{"GET /v5.0/me/skydrive/files"});
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->loadFilesInBackground(false); }), "listed item SkyDrive");
    EXPECT_TRUE(skyWireSince(server, &seen).empty());

    // The settings record names no token.
    const std::string record = JSONSerialization::stringWithJSONObject(service->encodeWithCoder().get());
    EXPECT_EQ(record.find("at-"), std::string::npos) << record;
    EXPECT_EQ(record.find("rt-"), std::string::npos) << record;
}

TEST(SkyDriveWire, FailuresAtEachStepReportAndLeaveWhatWasThere) {
    SkyWireAccount account;
    if (!account.why.empty()) GTEST_SKIP() << account.why;
    SkyDriveService* service = account.service.get();
    ASSERT_TRUE(service);
    PairRecorder* recorder = account.recorder.get();
    ASSERT_EQ(account.signIn(), "authenticated (none)");
    ASSERT_TRUE(recorder->waitForReport());
    auto* big = cast<SkyDriveDocument>(testing::CloudPublishedEntry(service, nullptr, "Big.pptx"));
    auto* work = cast<SkyDriveFolder>(testing::CloudPublishedEntry(service, nullptr, "Work"));
    ASSERT_TRUE(big && work);
    Ref<String> local;
    ASSERT_EQ(skyWireStep(recorder, [&] { return service->loadFile(big, &local); }), "loaded item Big");

    // A listing that fails reports the folder with what it holds, and says why.
    account.server.refuse("/v5.0/" + skyWireId("folder.", "Work") + "/files");
    bool pending = false;
    EXPECT_EQ(skyWireStep(recorder, [&] { return work->EnsureSubItemsAreLoaded(&pending); }),
              "listed item Work failed 'The folder could not be listed: refused for the test.'");
    EXPECT_EQ(recorder->reports.size(), 1u);
    EXPECT_EQ(service->foldersLeftToLoad(), 0);

    // A download failing in its second piece leaves the earlier copy whole and no partial file.
    account.server.refuse("/dl/" + skyWireId("file.", "Big.pptx") + "\n");
    Ref<String> again;
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->loadFile(big, &again); }), "error 'refused for the test'");
    EXPECT_EQ(testing::ReadFileText(local->toUTF8()), account.big);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(local->toUTF8()).parent_path()))
        EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();

    // Each operation's failure reaches the error pair with the service's message.
    account.server.refuse("/v5.0/");
    struct Case {
        const char* what;
        std::function<bool()> start;
    } cases[] = {
        {"create", [&] { return service->createFolder(u"X"_s, work); }},
        {"delete folder", [&] { return service->deleteFolder(work); }},
        {"delete file", [&] { return service->deleteFile(big); }},
        {"rename", [&] { return service->renameFile(big, u"Y"_s); }},
        {"upload", [&] { return service->saveFile(local.get(), u"Big"_s, big, nullptr); }},
    };
    for (const Case& c : cases) EXPECT_EQ(skyWireStep(recorder, c.start), "error 'refused for the test'") << c.what;
    EXPECT_EQ(testing::CloudPublishedNames(service, nullptr),
              (std::vector<std::string>{"folder Work", "folder Trip", "file README", "file Big.pptx"}));

    // An upload answered without an id is a save error, and no properties request follows.
    account.server.refuse("");
    account.server.answerUploadsWithoutId();
    const size_t before = account.server.targets().size();
    EXPECT_EQ(skyWireStep(recorder, [&] { return service->saveFile(local.get(), u"Big"_s, big, nullptr); }),
              "error 'The service did not say which file it stored.'");
    EXPECT_EQ(account.server.targets().size(), before + 1);
}

TEST(SkyDriveWire, ACancelledSignInPopsTheListAndASignOutForgetsTheKeptSignIn) {
    SkyWireAccount account;
    if (!account.why.empty()) GTEST_SKIP() << account.why;
    SkyDriveService* service = account.service.get();
    ASSERT_TRUE(service);
    PairRecorder* recorder = account.recorder.get();
    Ref<UIViewController> home = make<UIViewController>();
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(home.get());
    navigation->pushViewControllerAnimated(list.get(), false);
    service->setViewController(list.get());
    {
        SignInTestBrowser browser(SignInTestBrowser::Mode::Refuse);
        EXPECT_EQ(skyWireStep(recorder, [&] { return service->loadFilesInBackground(false); }), "listed (none)");
    }
    EXPECT_FALSE(service->client());
    EXPECT_EQ(navigation->topViewController(), home.get());
    EXPECT_FALSE(service->rootFolder());

    // Signed in, out through an open client, and the next listing must sign in again.
    ASSERT_EQ(account.signIn(), "authenticated (none)");
    ASSERT_TRUE(recorder->waitForReport());
    service->Logout();
    EXPECT_FALSE(service->rootFolder());
    ASSERT_TRUE(testing::RunMainLoopUntil([&] { return !service->client(); }));
    ASSERT_EQ(account.signIn(), "authenticated (none)");
    ASSERT_TRUE(recorder->waitForReport());
    size_t authorisations = 0;
    for (const std::string& target : account.server.targets())
        authorisations += target.rfind("GET /oauth20_authorize.srf", 0) == 0;
    EXPECT_EQ(authorisations, 2u);

    // A fresh account object finds the kept sign-in: no sign-in pages.
    Ref<SkyDriveService> later = Ref<SkyDriveService>(
        cast<SkyDriveService>(StorageService::initWithCoder(service->encodeWithCoder().get()).get()));
    ASSERT_TRUE(later);
    Ref<PairRecorder> laterRecorder = make<PairRecorder>();
    laterRecorder->attach(later.get());
    EXPECT_EQ(skyWireStep(laterRecorder.get(), [&] { return later->loadFilesInBackground(false); }),
              "authenticated (none)");
    ASSERT_TRUE(laterRecorder->waitForReport());
    authorisations = 0;
    for (const std::string& target : account.server.targets())
        authorisations += target.rfind("GET /oauth20_authorize.srf", 0) == 0;
    EXPECT_EQ(authorisations, 2u);

    // Logging out with no client open still forgets the kept sign-in.
    Ref<SkyDriveService> closed = Ref<SkyDriveService>(
        cast<SkyDriveService>(StorageService::initWithCoder(service->encodeWithCoder().get()).get()));
    closed->Logout();
    ASSERT_TRUE(testing::RunMainLoopUntil([&] { return closed->client() == nullptr; }));
    Ref<CloudOAuthAuthorization> store = make<CloudOAuthAuthorization>();
    store->readAuthentication(service->keyChainItemName().get());
    EXPECT_FALSE(store->canAuthorize());

    // A listing while the kind is disabled by policy does nothing.
    CloudServiceSDK::sharedManager()->setServiceTypeEnabled(SkyDriveServiceDefinition::sharedManager()->serviceId(),
                                                            false);
    recorder->reports.clear();
    const size_t requests = account.server.targets().size();
    EXPECT_FALSE(service->loadFilesInBackground(true));
    EXPECT_FALSE(recorder->waitForReport(0.3));
    EXPECT_EQ(account.server.targets().size(), requests);
}

}  // namespace
}  // namespace tsr
