// The Alfresco adapter over a repository in memory: items and their names, the token store's
// stored text, the gate's decisions on a virtual clock, paging, and each operation's failure.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CloudSDK/Services/Alfresco/AlfrescoSDKService.h"
#include "CloudSDK/Services/CloudKeyStore.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/ui/UINavigationController.h"
#include "tests/CloudSDK/Services/Alfresco/AlfrescoFakeRepository.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using testing::alfrescoTestNode;
using testing::gAlfrescoTestNow;

std::string alfrescoTestText(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

// The text the key file keeps for the Alfresco accounts, or "(none)".
std::string alfrescoStoredText(const std::string& folder) {
    platformstore::KeyStore store(folder);
    std::string secret;
    return store.find("TSRAlfresco", "OAuth", &secret) == platformstore::KeyStore::Status::Success ? secret : "(none)";
}

TEST(AlfrescoItems, NodeNamesBecomeNamesAndExtensions) {
    struct Case {
        const char* node;
        bool document;
        const char* name;
        const char* extension;
    };
    for (const Case& c : std::vector<Case>{{"Budget.2013.xlsx", true, "Budget.2013", "xlsx"},
                                           {"README", true, "README", ""},
                                           {"Plan.docx", true, "Plan", "docx"},
                                           {"Q3.reports", false, "Q3.reports", "(none)"}}) {
        Ref<AlfrescoNode> node = alfrescoTestNode("n1", c.node, c.document);
        node->summary = String::fromUTF8("about it");
        if (c.document) {
            Ref<AlfrescoFSDocument> document = AlfrescoFSDocument::initWithService(nullptr, nullptr);
            document->setProperties(node.get());
            EXPECT_EQ(alfrescoTestText(document->itemName()), c.name) << c.node;
            EXPECT_EQ(alfrescoTestText(document->itemExtension()), c.extension) << c.node;
            EXPECT_EQ(document->fileSize(), 100u);
            EXPECT_FALSE(document->m_psId) << "documents keep no identifier";
            EXPECT_EQ(document->m_pAlfrescoNode.get(), node.get());
        } else {
            Ref<AlfrescoFSFolder> folder = AlfrescoFSFolder::initWithService(nullptr, nullptr);
            folder->setProperties(node.get());
            EXPECT_EQ(alfrescoTestText(folder->itemName()), c.name);
            EXPECT_EQ(alfrescoTestText(folder->m_psId.get()), "n1");
            EXPECT_EQ(alfrescoTestText(folder->m_psDescription.get()), "about it");
        }
    }
}

Ref<AlfrescoFSDocument> alfrescoChild(AlfrescoFSFolder* parent, const char* id, const char* name) {
    Ref<AlfrescoFSDocument> document = AlfrescoFSDocument::initWithService(nullptr, parent);
    document->setProperties(alfrescoTestNode(id, name, true).get());
    parent->m_pSubEntries->addObject(document);
    return document;
}

TEST(AlfrescoItems, IdentityRemovalAndOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    for (const Case& c : std::vector<Case>{{"abc", "ABC", true},
                                           {"abc", nullptr, false},
                                           {nullptr, "abc", false},
                                           {nullptr, nullptr, true},
                                           {"abc", "abd", false}}) {
        Ref<AlfrescoFSFolder> a = AlfrescoFSFolder::initWithService(nullptr, nullptr);
        Ref<AlfrescoFSFolder> b = AlfrescoFSFolder::initWithService(nullptr, nullptr);
        if (c.a) a->setM_psId(String::fromUTF8(c.a).get());
        if (c.b) b->setM_psId(String::fromUTF8(c.b).get());
        EXPECT_EQ(a->IsSameAs(b.get()), c.same) << (c.a ? c.a : "-") << " " << (c.b ? c.b : "-");
    }

    Ref<AlfrescoFSFolder> root = AlfrescoFSFolder::initWithService(nullptr, nullptr);
    alfrescoChild(root.get(), "twin", "First.xlsx");
    alfrescoChild(root.get(), "twin", "Second.xlsx");
    Ref<AlfrescoFSDocument> stranger = AlfrescoFSDocument::initWithService(nullptr, nullptr);
    stranger->setProperties(alfrescoTestNode("other", "First.xlsx", true).get());
    root->RemoveItem(stranger.get());
    EXPECT_EQ(root->m_pSubEntries->count(), 2u) << "no node of that identifier";
    root->RemoveItem(cast<CloudBaseItem>(root->m_pSubEntries->objectAtIndex(1)));
    ASSERT_EQ(root->m_pSubEntries->count(), 1u) << "only the first match goes";
    EXPECT_EQ(alfrescoTestText(cast<CloudBaseItem>(root->m_pSubEntries->objectAtIndex(0))->itemName()), "Second");
    EXPECT_EQ(root->GetItemWithFilename(String::fromUTF8("/Sites/Second.xlsx").get(), true),
              root->m_pSubEntries->objectAtIndex(0));
    EXPECT_EQ(root->GetItemWithFilename(String::fromUTF8("second.xlsx").get(), false), nullptr) << "case counts";

    Ref<AlfrescoFSFolder> listed = AlfrescoFSFolder::initWithService(nullptr, nullptr);
    for (auto [name, document] : std::vector<std::pair<const char*, bool>>{
             {"Minutes", false}, {"Budget.xlsx", true}, {"Archive", false}, {"Agenda.docx", true}}) {
        if (document) {
            alfrescoChild(listed.get(), name, name);
        } else {
            Ref<AlfrescoFSFolder> folder = AlfrescoFSFolder::initWithService(nullptr, listed.get());
            folder->setProperties(alfrescoTestNode(name, name, false).get());
            listed->m_pSubEntries->addObject(folder);
        }
    }
    Ref<SortAlfrescoHelper> sorter = make<SortAlfrescoHelper>();
    CloudRirizoReruzu::QuickSortArray(listed->m_pSubEntries.get(), sorter.get());
    std::vector<std::string> order;
    for (uint32_t i = 0; i < listed->m_pSubEntries->count(); ++i)
        order.push_back(cast<CloudBaseItem>(listed->m_pSubEntries->objectAtIndex(i))->GetFullName()->toUTF8());
    EXPECT_EQ(order, (std::vector<std::string>{"Archive", "Minutes", "Agenda.docx", "Budget.xlsx"}));
}

Ref<CloudOAuthData> alfrescoTokens(const char* access, const char* refresh, uint64_t lifetime) {
    Ref<CloudOAuthData> data = make<CloudOAuthData>();
    if (access) data->m_psAccessToken = String::fromUTF8(access);
    if (refresh) data->m_psRefreshToken = String::fromUTF8(refresh);
    data->m_psTokenType = String::fromUTF8("Bearer");
    data->m_uiExpiresIn = lifetime;
    return data;
}

TEST(AlfrescoSDKKeychain, KeepsTheFiveValuesInOneItemForEveryAccount) {
    testing::CloudServicesScope scope;
    testing::AlfrescoIdsScope ids;
    Ref<AlfrescoClient> first = AlfrescoClient::init(nullptr);
    first->m_pKeychain_()->m_psScope = String::fromUTF8("public_api");
    first->m_pKeychain_()->saveAuthentication(alfrescoTokens("acc&1", "ref=1", 3600).get());
    EXPECT_EQ(alfrescoTestText(first->m_pKeychain_()->m_psKeychainName_()), "TSRAlfresco");
    const std::string stored = alfrescoStoredText(scope.keysFolder());
    for (const char* part :
         {"refresh_token=ref%3D1", "access_token=acc%261", "expires_in=3600", "scope=public_api", "token_type=Bearer"})
        EXPECT_NE(stored.find(part), std::string::npos) << part << " in " << stored;

    // Another account's client reads the same item back.
    Ref<AlfrescoClient> second = AlfrescoClient::init(nullptr);
    second->m_pKeychain_()->readAuthentication();
    EXPECT_EQ(alfrescoTestText(second->m_pKeychain_()->accessToken().get()), "acc&1");
    EXPECT_EQ(alfrescoTestText(second->m_pKeychain_()->refreshToken().get()), "ref=1");
    EXPECT_EQ(alfrescoTestText(second->m_pKeychain_()->m_psScope.get()), "public_api");
    second->removeAuthFromKeychainForName();
    Ref<AlfrescoClient> third = AlfrescoClient::init(nullptr);
    third->m_pKeychain_()->readAuthentication();
    EXPECT_FALSE(third->m_pKeychain_()->refreshToken());
}

class AlfrescoServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        gAlfrescoTestNow = 800000000;
        SetClockForTesting(&testing::alfrescoTestClock);
        // Nothing listens here: a refresh can only fail.
        AlfrescoClient::setSignInURLsForTesting("https://127.0.0.1:1/authorize", "https://127.0.0.1:1/token");
        Ref<StorageService> made = StorageService::initForNewAccount(AlfrescoSDKServiceDefinition::sharedManager());
        service = Ref<AlfrescoSDKService>(cast<AlfrescoSDKService>(made.get()));
        ASSERT_TRUE(service);
        recorder = make<testing::PairRecorder>();
        recorder->attach(service.get());
        repository->sites = {{"beta", "Beta Team", "lib-b"}, {"alpha", "alpha projects", "lib-a"}};
    }
    void TearDown() override {
        OAuthLoopbackSignIn::setPageOpener(nullptr);
        AlfrescoClient::setSignInURLsForTesting({}, {});
        SetClockForTesting(nullptr);
    }
    // Turns the run loop, the clock moving on by step after each idle turn, until want reports
    // have arrived or seconds of virtual time have passed.
    void turn(size_t want, double seconds = 5, double step = 0.1) {
        const double until = gAlfrescoTestNow + seconds;
        while (recorder->reports.size() < want && gAlfrescoTestNow < until)
            if (RunLoop::mainRunLoop().runOnce() == 0) gAlfrescoTestNow += step;
    }
    void idle(double seconds) {
        const double until = gAlfrescoTestNow + seconds;
        while (gAlfrescoTestNow < until)
            if (RunLoop::mainRunLoop().runOnce() == 0) gAlfrescoTestNow += 0.05;
    }
    // Turns the run loop until done holds (at most 20 s of real time: a request on loopback
    // answers on a thread of its own), the clock moving on while nothing is due.
    template <class Done>
    bool turnUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (RunLoop::mainRunLoop().runOnce() == 0) {
                gAlfrescoTestNow += 0.05;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return done();
    }
    // Signed in with tokens that live an hour from now, the sites listed.
    void signIn() {
        Ref<AlfrescoClient> client = AlfrescoClient::init(service.get());
        client->m_pKeychain_()->saveAuthentication(alfrescoTokens("access-1", "refresh-1", 3600).get());
        service->setM_pAlfrescoClient(client.get());
        client->connectWithOAuthData(client->m_pKeychain_()->auth(), false, nullptr);
        turn(1);
        ASSERT_EQ(recorder->reports, std::vector<std::string>{"listed item root"});
        recorder->reports.clear();
        repository->log.clear();
    }
    AlfrescoFSFolder* site(const char* title) {
        Ref<MutableArray> sites = service->enumerateFiles(nullptr);
        for (uint32_t i = 0; sites && i < sites->count(); ++i) {
            auto* folder = cast<AlfrescoFSFolder>(sites->objectAtIndex(i));
            if (folder && alfrescoTestText(folder->itemName()) == title) return folder;
        }
        return nullptr;
    }
    AlfrescoFSFolder* openedLibrary(size_t documents) {
        for (size_t i = 0; i < documents; ++i) {
            const std::string name = "Doc" + std::to_string(1000 + i) + ".xlsx";
            repository->children["lib-a"].push_back(alfrescoTestNode("d" + std::to_string(i), name, true));
        }
        AlfrescoFSFolder* library = site("alpha projects");
        if (!library) return nullptr;
        bool loading = false;
        library->EnsureSubItemsAreLoaded(&loading);
        turn(recorder->reports.size() + 1);
        recorder->reports.clear();
        repository->log.clear();
        return library;
    }

    testing::CloudServicesScope scope;
    testing::AlfrescoIdsScope ids;
    testing::AlfrescoRepositoryScope fake;
    testing::AlfrescoFakeRepository* repository = fake.repository.get();
    Ref<AlfrescoSDKService> service;
    Ref<testing::PairRecorder> recorder;
};

TEST_F(AlfrescoServiceTest, SitesInNameOrderAndALibraryFoundOnce) {
    signIn();
    Ref<MutableArray> sites = service->enumerateFiles(nullptr);
    ASSERT_TRUE(sites);
    ASSERT_EQ(sites->count(), 2u);
    EXPECT_EQ(alfrescoTestText(cast<CloudBaseItem>(sites->objectAtIndex(0))->itemName()), "alpha projects");
    EXPECT_EQ(alfrescoTestText(cast<AlfrescoFSFolder>(sites->objectAtIndex(0))->m_psId.get()), "alpha");
    EXPECT_EQ(alfrescoTestText(cast<CloudBaseItem>(sites->objectAtIndex(1))->itemName()), "Beta Team");

    repository->children["lib-a"] = {alfrescoTestNode("f1", "Plans", false)};
    AlfrescoFSFolder* alpha = site("alpha projects");
    bool loading = false;
    EXPECT_TRUE(alpha->EnsureSubItemsAreLoaded(&loading));
    EXPECT_TRUE(loading);
    turn(1);
    EXPECT_EQ(repository->log, (std::vector<std::string>{"library alpha", "children lib-a skip 0"}));
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item alpha projects"});
    repository->log.clear();
    alpha->m_pSubEntries->addObject(make<AlfrescoFSFolder>(nullptr, nullptr));
    alpha->EnsureSubItemsAreLoaded(&loading);
    EXPECT_EQ(alpha->m_pSubEntries->count(), 0u) << "emptied before the listing arrives";
    turn(2);
    EXPECT_EQ(repository->log, std::vector<std::string>{"children lib-a skip 0"});
    EXPECT_EQ(alpha->m_pSubEntries->count(), 1u);

    // A listing with the flag off shows the folder held, at once, asking nothing.
    repository->log.clear();
    recorder->reports.clear();
    EXPECT_FALSE(service->loadFilesInBackground(false));
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item root"});
    EXPECT_TRUE(repository->log.empty());

    service->checkCredentials();
    EXPECT_EQ(recorder->reports.back(), "authenticated (none)");
    EXPECT_TRUE(repository->log.empty());

    // A failed site list gives an empty top level that says why (an empty one without a word
    // once passed for an account with no sites).
    repository->failing["sites"] = true;
    recorder->reports.clear();
    service->loadFilesInBackground(true);
    turn(1);
    EXPECT_EQ(recorder->reports,
              std::vector<std::string>{
                  "listed item root failed 'The folder could not be listed: the server gave no reason.'"});
    EXPECT_EQ(service->enumerateFiles(nullptr)->count(), 0u);
}

TEST_F(AlfrescoServiceTest, PagedListingsEndOnceAndFaultyServersCannotLoopThem) {
    struct Case {
        const char* what;
        size_t documents, pageSize;
        bool alwaysMore, repeatPages;
        size_t requests, children;
    };
    for (const Case& c : std::vector<Case>{
             {"pages of 50 and 20", 70, 50, false, false, 2, 70},
             {"one page", 12, 50, false, false, 1, 12},
             {"an empty library", 0, 50, false, false, 1, 0},
             {"more items after the last", 3, 2, true, false, 3, 3},
             {"the first page again", 5, 2, true, true, 2, 4},
             {"more items for ever", 10005, 1, true, false, AlfrescoSDKService::kMaximumListingPages, 10000},
         }) {
        SCOPED_TRACE(c.what);
        recorder->reports.clear();
        repository->log.clear();
        repository->children.clear();
        repository->pageSize = c.pageSize;
        repository->alwaysMore = c.alwaysMore;
        repository->repeatPages = c.repeatPages;
        signIn();
        AlfrescoFSFolder* library = openedLibrary(0);
        ASSERT_TRUE(library);
        for (size_t i = 0; i < c.documents; ++i)
            repository->children["lib-a"].push_back(alfrescoTestNode("d" + std::to_string(i), "D.xlsx", true));
        bool loading = false;
        library->EnsureSubItemsAreLoaded(&loading);
        turn(1, 60);
        EXPECT_EQ(recorder->reports, std::vector<std::string>{"listed item alpha projects"});
        ASSERT_EQ(repository->log.size(), c.requests);
        EXPECT_EQ(repository->log.front(), "children lib-a skip 0");
        if (c.requests == 2 && !c.repeatPages) EXPECT_EQ(repository->log[1], "children lib-a skip 50");
        EXPECT_EQ(library->m_pSubEntries->count(), c.children);
        idle(1);
        EXPECT_EQ(recorder->reports.size(), 1u) << "reported once";
    }
}

TEST_F(AlfrescoServiceTest, RenameSaveAndDownload) {
    signIn();
    AlfrescoFSFolder* library = openedLibrary(0);
    ASSERT_TRUE(library);
    Ref<AlfrescoFSDocument> budget = alfrescoChild(library, "b1", "Budget.xlsx");

    EXPECT_TRUE(service->renameFile(budget.get(), String::fromUTF8("Plan").get()));
    turn(1);
    EXPECT_EQ(repository->log.back(), "update b1 cmis:name=Plan.xlsx");
    EXPECT_EQ(recorder->reports.back(), "renamed (none)");
    EXPECT_EQ(budget->GetFullName()->toUTF8(), "Plan.xlsx");
    EXPECT_FALSE(service->renameFile(budget.get(), String::fromUTF8("../x/y").get())) << "a name with a slash";

    testing::TemporaryFolder local;
    const std::string notes = local.native("Notes.docx");
    testing::WriteFileText(notes, "new notes");
    recorder->reports.clear();
    EXPECT_TRUE(service->saveFile(String::fromUTF8(notes).get(), String::fromUTF8("Notes").get(), nullptr, library));
    turn(1);
    EXPECT_EQ(repository->log.back(),
              "create document Notes.docx application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"loaded item Notes"});
    EXPECT_EQ(library->m_pSubEntries->count(), 2u);

    // Over an existing document whose answer is not the newest version: the newest version's
    // properties.
    repository->notLatest = true;
    Ref<AlfrescoNode> newest = alfrescoTestNode("b1", "Plan.xlsx", true);
    newest->contentLength = 4242;
    repository->versions = {newest, alfrescoTestNode("b1", "Plan.xlsx", true)};
    recorder->reports.clear();
    service->saveFile(String::fromUTF8(notes).get(), String::fromUTF8("Plan").get(), budget.get(), library);
    turn(1);
    EXPECT_EQ(repository->log.back(), "versions b1");
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"saved item Plan"});
    EXPECT_EQ(budget->fileSize(), 4242u);

    recorder->reports.clear();
    Ref<String> path;
    EXPECT_TRUE(service->loadFile(budget.get(), &path));
    turn(1);
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"loaded item Plan"});
    EXPECT_EQ(alfrescoTestText(budget->itemFullFileName()), alfrescoTestText(path.get()));
}

TEST_F(AlfrescoServiceTest, EachOperationsFailure) {
    signIn();
    AlfrescoFSFolder* library = openedLibrary(0);
    ASSERT_TRUE(library);
    Ref<AlfrescoFSDocument> budget = alfrescoChild(library, "b1", "Budget.xlsx");
    Ref<AlfrescoFSFolder> old = AlfrescoFSFolder::initWithService(service.get(), library);
    old->setProperties(alfrescoTestNode("f1", "Old", false).get());
    library->m_pSubEntries->addObject(old);
    testing::TemporaryFolder local;
    const std::string notes = local.native("Notes.docx");
    testing::WriteFileText(notes, "new notes");
    const Ref<String> notesPath = String::fromUTF8(notes);
    Ref<String> path;
    struct Case {
        const char* failing;
        std::function<void()> start;
        std::vector<std::string> reports;
    };
    for (const Case& c : std::vector<Case>{
             {"rename", [&] { service->renameFile(budget.get(), String::fromUTF8("Plan").get()); }, {"error (none)"}},
             {"create",
              [&] { service->createFolder(String::fromUTF8("New").get(), library); },
              {"error (none)", "created (none)"}},
             {"delete", [&] { service->deleteFile(budget.get()); }, {"deleted item Budget"}},
             {"delete", [&] { service->deleteFolder(old.get()); }, {"deleted (none)"}},
             {"upload",
              [&] { service->saveFile(notesPath.get(), String::fromUTF8("Notes").get(), nullptr, library); },
              {"error (none)"}},
             {"update",
              [&] { service->saveFile(notesPath.get(), String::fromUTF8("Budget").get(), budget.get(), library); },
              {"error (none)"}},
             {"versions",
              [&] {
                  repository->notLatest = true;
                  service->saveFile(notesPath.get(), String::fromUTF8("Budget").get(), budget.get(), library);
              },
              {"error (none)"}},
             {"content", [&] { service->loadFile(budget.get(), &path); }, {"error (none)"}},
             {"children",
              [&] {
                  bool loading = false;
                  old->EnsureSubItemsAreLoaded(&loading);
              },
              {"listed item Old failed 'The folder could not be listed: the server gave no reason.'"}},
         }) {
        SCOPED_TRACE(c.failing);
        repository->failing.clear();
        repository->failing[c.failing] = true;
        recorder->reports.clear();
        c.start();
        turn(c.reports.size());
        idle(0.5);
        EXPECT_EQ(recorder->reports, c.reports);
        repository->notLatest = false;
    }
    // The failed deletions left both where they were; the failed upload added nothing.
    EXPECT_EQ(library->m_pSubEntries->count(), 2u);
    EXPECT_EQ(alfrescoTestText(budget->itemName()), "Budget");
    EXPECT_EQ(budget->fileSize(), 100u);

    // A node name that is no file name is refused before anything is asked.
    repository->failing.clear();
    repository->log.clear();
    recorder->reports.clear();
    Ref<AlfrescoFSDocument> sly = alfrescoChild(library, "s1", "../../etc/passwd");
    service->loadFile(sly.get(), &path);
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"error (none)"});
    EXPECT_TRUE(repository->log.empty());
}

TEST_F(AlfrescoServiceTest, TheGateUsesRefreshesOrSignsIn) {
    signIn();
    AlfrescoFSFolder* library = openedLibrary(0);
    ASSERT_TRUE(library);
    Ref<AlfrescoFSDocument> budget = alfrescoChild(library, "b1", "Budget.xlsx");
    AlfrescoClient* client = service->m_pAlfrescoClient_();
    int ran = 0;
    Ref<AlfrescoInvocation> operation = make<AlfrescoInvocation>();
    operation->setBody([&ran] { ++ran; });

    // An hour to go: at once.
    EXPECT_FALSE(client->performAlfrescoOperation(operation.get()));
    EXPECT_EQ(ran, 1);
    // 61 seconds to go: still at once; 30 seconds: a refresh first.
    gAlfrescoTestNow += 3600 - 61;
    EXPECT_FALSE(client->performAlfrescoOperation(operation.get()));
    EXPECT_EQ(ran, 2);
    gAlfrescoTestNow += 31;
    std::string opened;
    OAuthLoopbackSignIn::setPageOpener([&opened](const std::string& url) {
        opened = url;
        return true;
    });
    UINavigationController* navigation = nullptr;
    Ref<UIViewController> browser = make<UIViewController>();
    Ref<UINavigationController> stack = make<UINavigationController>(browser);
    navigation = stack.get();
    service->setViewController(browser.get());
    EXPECT_TRUE(client->performAlfrescoOperation(operation.get()));
    // The token address refuses: the waiting operation is dropped and the sign-in page follows.
    ASSERT_TRUE(turnUntil([client] { return client->signInScreen() != nullptr; }));
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(navigation->topViewController(), client->signInScreen()) << "pushed on the file browser";
    EXPECT_EQ(opened.rfind("https://127.0.0.1:1/authorize?", 0), 0u) << opened;

    // Cancelled: the account list again, the failure reported, the client gone.
    client->signInScreen()->m_pSignIn->cancel();
    turnUntil([this] { return recorder->reports.size() >= 2; });
    ASSERT_EQ(recorder->reports.size(), 2u);
    EXPECT_EQ(recorder->reports[0].rfind("error '", 0), 0u) << recorder->reports[0];
    EXPECT_EQ(recorder->reports[1], "listed (none)");
    EXPECT_FALSE(service->m_pAlfrescoClient_());
    EXPECT_NE(navigation->topViewController(), nullptr);
}

TEST_F(AlfrescoServiceTest, ANewListingWithoutTokensAsksHalfASecondLater) {
    std::string opened;
    OAuthLoopbackSignIn::setPageOpener([&opened](const std::string& url) {
        opened = url;
        return true;
    });
    Ref<UIViewController> picker = make<UIViewController>();
    service->setViewController(picker.get());
    EXPECT_FALSE(service->loadFilesInBackground(true));
    AlfrescoClient* client = service->m_pAlfrescoClient_();
    ASSERT_TRUE(client);
    gAlfrescoTestNow += 0.45;
    RunLoop::mainRunLoop().runOnce();
    EXPECT_FALSE(client->signInScreen()) << "not before half a second";
    gAlfrescoTestNow += 0.1;
    RunLoop::mainRunLoop().runOnce();
    ASSERT_TRUE(client->signInScreen());
    EXPECT_EQ(client->signInScreen()->modalPresentationStyle(), UIViewController::ModalPresentationStyle::FormSheet);
    EXPECT_FALSE(opened.empty());
    EXPECT_TRUE(repository->log.empty());
}

TEST_F(AlfrescoServiceTest, AfterSignOutOperationsReportNotSignedIn) {
    signIn();
    AlfrescoFSFolder* library = openedLibrary(0);
    ASSERT_TRUE(library);
    Ref<AlfrescoFSDocument> budget = alfrescoChild(library, "b1", "Budget.xlsx");
    EXPECT_NE(alfrescoStoredText(scope.keysFolder()), "(none)");
    service->Logout();
    EXPECT_EQ(alfrescoStoredText(scope.keysFolder()), "(none)") << "the key item is gone";
    EXPECT_FALSE(service->m_pAlfrescoClient_());
    EXPECT_TRUE(service->renameFile(budget.get(), String::fromUTF8("Plan").get()));
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"error 'not signed in'"});
    recorder->reports.clear();
    bool loading = false;
    library->EnsureSubItemsAreLoaded(&loading);
    EXPECT_EQ(recorder->reports,
              (std::vector<std::string>{
                  "listed item alpha projects failed 'The folder could not be listed: not signed in.'"}));
    EXPECT_TRUE(repository->log.empty());
}

}  // namespace
}  // namespace tsr
