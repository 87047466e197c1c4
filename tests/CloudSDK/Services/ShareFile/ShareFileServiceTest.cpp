// The ShareFile storage service against the fake server: the account lookup (none, one, several
// accounts), sign-in, listing, and every file operation, each request compared on the wire; and
// how listing records become items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/ShareFile/ShareFileService.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Number.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/ShareFile/ShareFileFakeServer.h"

namespace tsr {
namespace {

using testing::PairRecorder;
using testing::ShareFileFakeServer;

Ref<ShareFileService> newShareFileAccount() {
    Ref<StorageService> account = StorageService::initForNewAccount(ShareFileServiceDefinition::sharedManager());
    Ref<ShareFileService> service = cast<ShareFileService>(account.get());
    if (!service) return nullptr;
    service->setUsername(String::fromUTF8(ShareFileFakeServer::kUser));
    service->setPassword(String::fromUTF8(ShareFileFakeServer::kPassword));
    return service;
}

class ShareFileServiceWire : public ::testing::Test {
protected:
    void start(const std::string& accounts) {
        const std::string why = server.start(accounts);
        if (!why.empty()) GTEST_SKIP() << why;
        ShareFileService::setAccountLookupHostForTesting(server.domain());
        service = newShareFileAccount();
        ASSERT_TRUE(service);
        recorder = make<PairRecorder>();
        recorder->attach(service.get());
    }
    void TearDown() override { ShareFileService::setAccountLookupHostForTesting({}); }

    std::vector<std::string> targets() const {
        std::vector<std::string> seen;
        for (const auto& request : server.requests()) seen.push_back(request.method + " " + request.target);
        return seen;
    }
    // Signs in and lists the root.
    void listRoot() {
        service->setDomain(server.domain());
        service->setSubDomain("acme");
        service->setAuthenticateDelegate(nullptr, nullptr);
        service->loadFilesInBackground(true);
        ASSERT_TRUE(recorder->waitForReport());
        ASSERT_EQ(recorder->reports.back(), "listed item top");
    }
    ShareFileDocBase* entryNamed(ShareFileFolder* folder, const std::string& name) {
        for (uint32_t i = 0; i < folder->m_pSubEntries->count(); ++i) {
            auto* item = cast<ShareFileDocBase>(folder->m_pSubEntries->objectAtIndex(i));
            if (item && item->itemName() && item->itemName()->toUTF8() == name) return item;
        }
        return nullptr;
    }

    testing::CloudServicesScope scope;
    ShareFileFakeServer server;
    Ref<ShareFileService> service;
    Ref<PairRecorder> recorder;
};

TEST(ShareFileAccount, ANewAccountUsesTheDefaultDomain) {
    testing::CloudServicesScope scope;
    Ref<ShareFileService> service = newShareFileAccount();
    ASSERT_TRUE(service);
    EXPECT_EQ(service->domain(), ShareFileService::kDefaultDomain);
}

// The domain is the adapter's own key: it must survive the record, and a record without it (an
// older one) must fall back to the default domain rather than keep an empty one.
TEST(ShareFileAccount, TheDomainTravelsInTheRecord) {
    testing::CloudServicesScope scope;
    Ref<ShareFileService> service = newShareFileAccount();
    ASSERT_TRUE(service);
    service->setDomain("acme.example.net");
    service->setSubDomain("acme");
    Ref<MutableDictionary> record = service->encodeWithCoder();
    auto* stored = cast<String>(record->objectForKey(String::fromUTF8("Sharefile_Domain").get()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toUTF8(), "acme.example.net");

    Ref<ShareFileService> back = cast<ShareFileService>(StorageService::initWithCoder(record.get()).get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->domain(), "acme.example.net");
    EXPECT_EQ(back->subdomain(), "acme");

    record->removeObjectForKey(String::fromUTF8("Sharefile_Domain").get());
    Ref<ShareFileService> older = cast<ShareFileService>(StorageService::initWithCoder(record.get()).get());
    ASSERT_TRUE(older);
    EXPECT_EQ(older->domain(), ShareFileService::kDefaultDomain);
}

TEST_F(ShareFileServiceWire, ALookupWithOneAccountTakesItAndSignsIn) {
    start(R"([{"ApiCP":"localhost:{port}","Subdomain":"acme"}])");
    service->checkCredentials();
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"authenticated (none)"});
    EXPECT_EQ(service->domain(), server.domain());
    EXPECT_EQ(service->subdomain(), "acme");
    // The credentials are encoded so that "&" and the space stay in the password, and the
    // authentication goes to the account the lookup named.
    EXPECT_EQ(targets(),
              (std::vector<std::string>{
                  "GET /rest/anon.aspx?op=getsubdomainbyuser&username=ann%40example.com&password=p%26ss%20word"
                  "&fmt=json",
                  "POST /rest/getAuthID.aspx/?fmt=json"}));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& [name, value] : requests[1].headers)
        if (name == "Host") EXPECT_EQ(value, "acme." + server.domain());
    // The callback was cleared: a second answer reaches no one.
    EXPECT_FALSE(service->pair(StorageService::Pair::Authenticate).target);
}

TEST_F(ShareFileServiceWire, ALookupWithNoAccountReportsAnEmptyFailure) {
    start("[]");
    service->checkCredentials();
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"authenticated ''"});
    EXPECT_EQ(targets().size(), 1u);
}

TEST_F(ShareFileServiceWire, ALookupWithSeveralAccountsWaitsForTheChoice) {
    start(R"([{"ApiCP":"a.example","Subdomain":"acme"},{"ApiCP":"localhost:{port}","Subdomain":"beta"},)"
          R"({"ApiCP":"c.example","Subdomain":"gamma"}])");
    service->setSubDomain("gamma");
    service->checkCredentials();
    EXPECT_TRUE(testing::RunMainLoopUntil([&] { return service->offeredSubDomains().size() == 3; }));
    EXPECT_EQ(service->offeredSubDomains(), (std::vector<std::string>{"acme", "beta", "gamma"}));
    ASSERT_EQ(service->offeredDomains().size(), 3u);
    EXPECT_EQ(service->offeredDomains()[1], server.domain());
    EXPECT_TRUE(recorder->reports.empty());

    service->setOptionsSelection(1);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"authenticated (none)"});
    EXPECT_EQ(service->domain(), server.domain());
    EXPECT_EQ(service->subdomain(), "beta");
    // No authentication for a choice: the lookup accepted the credentials.
    EXPECT_EQ(targets().size(), 1u);

    // A pick past the lists changes nothing and still reports success.
    service->setAuthenticateDelegate(recorder.get(), &PairRecorder::record<7>);
    service->setOptionsSelection(7);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "authenticated (none)");
    EXPECT_EQ(service->subdomain(), "beta");
}

TEST_F(ShareFileServiceWire, RefusedCredentialsReachTheErrorCallbackWithTheServersMessage) {
    start("[]");
    service->setPassword(String::fromUTF8("wrong"));
    service->setDomain(server.domain());
    service->setSubDomain("acme");
    service->loadFilesInBackground(true);
    ASSERT_TRUE(recorder->waitForReport());
    ASSERT_EQ(recorder->reports.size(), 1u);
    EXPECT_EQ(recorder->reports[0].rfind("error '", 0), 0u) << recorder->reports[0];
    EXPECT_NE(recorder->reports[0].find("(Invalid username or password)"), std::string::npos);
    EXPECT_EQ(targets().size(), 1u);
}

TEST_F(ShareFileServiceWire, ListingAndEveryFileOperation) {
    start("[]");
    std::filesystem::create_directories(server.root() + "/Reports");
    testing::WriteFileText(server.root() + "/zeta.xlsx", "PK zeta");
    testing::WriteFileText(server.root() + "/Alpha.docx", "PK alpha");
    testing::WriteFileText(server.root() + "/Reports/q1.xlsx", "PK q1 contents");
    listRoot();
    ShareFileFolder* root = service->rootFolder();
    ASSERT_TRUE(root);
    Ref<MutableArray> entries = service->enumerateFiles(nullptr);
    ASSERT_EQ(entries->count(), 3u);
    std::vector<std::string> order;
    for (uint32_t i = 0; i < entries->count(); ++i)
        order.push_back(cast<CloudBaseItem>(entries->objectAtIndex(i))->itemFileName()
                            ? cast<CloudBaseItem>(entries->objectAtIndex(i))->itemFileName()->toUTF8()
                            : cast<CloudBaseItem>(entries->objectAtIndex(i))->itemName()->toUTF8());
    EXPECT_EQ(order, (std::vector<std::string>{"Reports", "Alpha.docx", "zeta.xlsx"}));
    EXPECT_TRUE(service->itemExists(String::fromUTF8("ALPHA.DOCX").get(), false, root));
    EXPECT_FALSE(service->itemExists(String::fromUTF8("Reports").get(), false, root));
    EXPECT_TRUE(service->itemExists(String::fromUTF8("reports").get(), true, root));

    // A sub-folder.
    auto* reports = dynamic_cast<ShareFileFolder*>(entryNamed(root, "Reports"));
    ASSERT_TRUE(reports);
    bool loading = false;
    EXPECT_TRUE(reports->EnsureSubItemsAreLoaded(&loading));
    EXPECT_TRUE(loading);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "listed item Reports");
    ASSERT_EQ(reports->m_pSubEntries->count(), 1u);
    auto* q1 = entryNamed(reports, "q1");
    ASSERT_TRUE(q1);
    EXPECT_EQ(q1->fileSize(), 14u);
    EXPECT_TRUE(q1->modifiedTime());

    // Download: the local copy holds the server's bytes.
    Ref<String> local;
    EXPECT_TRUE(service->loadFile(q1, &local));
    ASSERT_TRUE(local);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "loaded item q1");
    EXPECT_EQ(testing::ReadFileText(local->toUTF8()), "PK q1 contents");

    // Save back over the existing item, then a new document.
    testing::WriteFileText(local->toUTF8(), "PK q1 edited");
    EXPECT_TRUE(service->saveFile(local.get(), String::fromUTF8("q1").get(), q1, reports));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "saved item q1");
    EXPECT_EQ(testing::ReadFileText(server.root() + "/Reports/q1.xlsx"), "PK q1 edited");
    EXPECT_EQ(q1->fileSize(), 12u);

    const std::string newLocal = server.folder().native("new.xlsx");
    testing::WriteFileText(newLocal, "PK new book");
    EXPECT_TRUE(
        service->saveFile(String::fromUTF8(newLocal).get(), String::fromUTF8("Q2 plan").get(), nullptr, reports));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "loaded item Q2 plan");
    EXPECT_EQ(testing::ReadFileText(server.root() + "/Reports/Q2 plan.xlsx"), "PK new book");
    auto* q2 = entryNamed(reports, "Q2 plan");
    ASSERT_TRUE(q2);
    EXPECT_EQ(q2->m_psId->toUTF8(), ShareFileFakeServer::itemIdForTesting("Reports/Q2 plan.xlsx"));
    EXPECT_EQ(q2->fileSize(), 11u);

    // Rename keeps the extension.
    EXPECT_TRUE(service->renameFile(q2, String::fromUTF8("Q2 final").get()));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "renamed (none)");
    EXPECT_TRUE(std::filesystem::exists(server.root() + "/Reports/Q2 final.xlsx"));
    EXPECT_EQ(q2->itemName()->toUTF8(), "Q2 final");

    // A folder made and deleted; a file deleted.
    EXPECT_TRUE(service->createFolder(String::fromUTF8("New folder").get(), root));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "created (none)");
    EXPECT_TRUE(std::filesystem::is_directory(server.root() + "/New folder"));
    auto* made = entryNamed(root, "New folder");
    ASSERT_TRUE(made);
    EXPECT_TRUE(service->deleteFolder(made));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "deleted (none)");
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/New folder"));
    EXPECT_FALSE(entryNamed(root, "New folder"));

    auto* zeta = entryNamed(root, "zeta");
    ASSERT_TRUE(zeta);
    EXPECT_TRUE(service->deleteFile(zeta));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "deleted item zeta");
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/zeta.xlsx"));

    // Every request as it went out.
    const std::string auth = "fmt=json&authid=auth-7a1c";
    const std::string reportsId = ShareFileFakeServer::itemIdForTesting("Reports");
    const std::string q1Id = ShareFileFakeServer::itemIdForTesting("Reports/q1.xlsx");
    const std::string q2Id = ShareFileFakeServer::itemIdForTesting("Reports/Q2 plan.xlsx");
    std::vector<std::string> expected = {
        "POST /rest/getAuthID.aspx/?fmt=json",
        "GET /rest/folder.aspx?" + auth + "&op=list&id=top",
        "GET /rest/folder.aspx?" + auth + "&op=list&id=" + reportsId,
        "GET /rest/file.aspx?" + auth + "&op=download&id=" + q1Id,
        "GET /dl/" + q1Id,
        "GET /rest/file.aspx?" + auth + "&op=upload&filename=q1.xlsx&folderid=" + reportsId +
            "&unzip=false&overwrite=true",
        "(upload) &raw=1&filename=q1.xlsx&fmt=json",
        "GET /rest/file.aspx?" + auth + "&op=get&id=" + q1Id,
        "GET /rest/file.aspx?" + auth + "&op=upload&filename=Q2%20plan.xlsx&folderid=" + reportsId +
            "&unzip=false&overwrite=true",
        "(upload) &raw=1&filename=Q2%20plan.xlsx&fmt=json",
        "GET /rest/file.aspx?" + auth + "&op=get&id=" + q2Id,
        "GET /rest/file.aspx?" + auth + "&op=rename&id=" + q2Id + "&name=Q2%20final.xlsx",
        "GET /rest/folder.aspx?" + auth + "&op=create&id=top&name=New%20folder",
        "GET /rest/folder.aspx?" + auth + "&op=delete&id=" + ShareFileFakeServer::itemIdForTesting("New folder"),
        "GET /rest/file.aspx?" + auth + "&op=delete&id=" + ShareFileFakeServer::itemIdForTesting("zeta.xlsx"),
    };
    std::vector<std::string> seen;
    for (const auto& request : server.requests()) {
        if (request.method == "POST" && request.target.rfind("/up/", 0) == 0) {
            seen.push_back("(upload) " + request.target.substr(request.target.find("&raw=1")));
            EXPECT_EQ(ShareFileFakeServer::ownFields(request).front().second, "application/octet-stream");
            continue;
        }
        seen.push_back(request.method + " " + request.target);
        if (request.method == "GET")
            EXPECT_EQ(
                ShareFileFakeServer::ownFields(request),
                (std::vector<std::pair<std::string, std::string>>{
                    {"Content-Type", "application/x-www-form-urlencoded;charset=UTF-8"}, {"Connection", "Keep-Alive"}}))
                << request.target;
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(ShareFileServiceWire, AFailedListingReportsWhatArrivedAndSaysWhy) {
    start("[]");
    std::filesystem::create_directories(server.root() + "/Gone");
    listRoot();
    auto* gone = dynamic_cast<ShareFileFolder*>(entryNamed(service->rootFolder(), "Gone"));
    ASSERT_TRUE(gone);
    std::filesystem::remove_all(server.root() + "/Gone");
    bool loading = false;
    gone->EnsureSubItemsAreLoaded(&loading);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "listed item Gone failed 'The folder could not be listed: no such folder.'");
    EXPECT_EQ(service->foldersLeftToLoad(), 0);
}

TEST_F(ShareFileServiceWire, AFailedDownloadLeavesNoLocalFileAndReportsTheError) {
    start("[]");
    testing::WriteFileText(server.root() + "/a.xlsx", "PK a");
    listRoot();
    auto* a = entryNamed(service->rootFolder(), "a");
    ASSERT_TRUE(a);
    std::filesystem::remove(server.root() + "/a.xlsx");
    Ref<String> local;
    EXPECT_TRUE(service->loadFile(a, &local));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "error 'no such file'");
    EXPECT_FALSE(std::filesystem::exists(local->toUTF8()));
}

// A download replaces the local copy only when its body is whole: one of several of the client's
// write buffers arrives intact, and one broken off in the middle of its body (after some of it
// was written) reports the failure and leaves the earlier copy, or none, with no partial file.
TEST_F(ShareFileServiceWire, ADownloadReplacesTheLocalCopyOnlyWhenWhole) {
    struct Case {
        const char* name;  // the item's name; the server's file adds ".bin"
        const char* earlier;  // the local copy before the download, or none
        bool whole;
    };
    const Case cases[] = {
        {"big", "earlier copy", true}, {"cut-big", "earlier copy", false}, {"cut-new", nullptr, false}};
    start("[]");
    std::string bytes(3 * 256 * 1024 + 17, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i % 251);
    for (const Case& c : cases) testing::WriteFileText(server.root() + "/" + c.name + ".bin", bytes);
    listRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* item = entryNamed(service->rootFolder(), c.name);
        ASSERT_TRUE(item);
        const Ref<String> expected = StorageService::FilenameForDocument(item);
        ASSERT_TRUE(expected);
        const std::filesystem::path local = expected->toUTF8();
        if (c.earlier) testing::WriteFileText(local.string(), c.earlier);
        else std::filesystem::remove(local);
        Ref<String> got;
        EXPECT_TRUE(service->loadFile(item, &got));
        ASSERT_TRUE(recorder->waitForReport());
        ASSERT_TRUE(got);
        EXPECT_EQ(got->toUTF8(), local.string());
        if (c.whole) {
            EXPECT_EQ(recorder->reports.back(), std::string("loaded item ") + c.name);
            EXPECT_TRUE(testing::ReadFileText(local.string()) == bytes);
        } else {
            EXPECT_EQ(recorder->reports.back().rfind("error '", 0), 0u) << recorder->reports.back();
            if (c.earlier) EXPECT_EQ(testing::ReadFileText(local.string()), c.earlier);
            else EXPECT_FALSE(std::filesystem::exists(local));
        }
        for (const auto& entry : std::filesystem::directory_iterator(local.parent_path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(name != local.filename().string() && name.rfind(local.filename().string(), 0) == 0)
                << "left behind: " << name;
        }
    }
}

TEST(ShareFileItems, ListingRecordsBecomeItems) {
    calendar::SetLocalTimeZone("UTC");
    struct Case {
        const char* filename;
        const char* creationdate;
        const char* name;
        const char* extension;
        double date;  // seconds since 2001, or -1 for none
    };
    // clang-format off
    const Case cases[] = {
        {"Book.xlsx", "12/30/2026 08:15:00 PM", "Book", "xlsx", 820354500},
        {"Book.xlsx", "12/30/2026 12:15:00 AM", "Book", "xlsx", 820282500},
        {"README", "20261230081500", "README", "", 820311300},
        {"a.b.csv", "2026-12-30", "a.b", "csv", -1},
        {"x.txt", "13/30/2026 08:15:00 PM", "x", "txt", -1},
    };
    // clang-format on
    Ref<ShareFileService> service = make<ShareFileService>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filename + std::string(" ") + c.creationdate);
        Ref<MutableDictionary> record = MutableDictionary::create();
        record->setObjectForKey(String::fromUTF8(c.filename), String::fromUTF8("filename"));
        record->setObjectForKey(String::fromUTF8("id-1"), String::fromUTF8("id"));
        record->setObjectForKey(Number::withInt(5000000000LL), String::fromUTF8("size"));
        record->setObjectForKey(String::fromUTF8(c.creationdate), String::fromUTF8("creationdate"));
        Ref<ShareFileDocument> item = ShareFileDocument::initWithService(service.get(), nullptr);
        service->setDocumentProperties(item.get(), record.get());
        EXPECT_EQ(item->itemName()->toUTF8(), c.name);
        ASSERT_TRUE(item->itemExtension());
        EXPECT_EQ(item->itemExtension()->toUTF8(), c.extension);
        EXPECT_EQ(item->m_psId->toUTF8(), "id-1");
        EXPECT_EQ(item->fileSize(), 5000000000ULL);
        if (c.date < 0) {
            EXPECT_FALSE(item->modifiedTime());
        } else {
            ASSERT_TRUE(item->modifiedTime());
            EXPECT_EQ(item->modifiedTime()->timeIntervalSinceReferenceDate(), c.date);
        }
    }
    calendar::SetLocalTimeZone(nullptr);
}

TEST(ShareFileItems, SameItemAndSortOrder) {
    Ref<ShareFileDocument> a = make<ShareFileDocument>(nullptr, nullptr);
    Ref<ShareFileDocument> b = make<ShareFileDocument>(nullptr, nullptr);
    EXPECT_TRUE(a->IsSameAs(b.get()));  // neither has an id
    EXPECT_FALSE(a->IsSameAs(nullptr));
    a->m_psId = String::fromUTF8("AbC");
    EXPECT_FALSE(a->IsSameAs(b.get()));
    b->m_psId = String::fromUTF8("abc");
    EXPECT_TRUE(a->IsSameAs(b.get()));

    Ref<ShareFileFolder> folder = make<ShareFileFolder>(nullptr, nullptr);
    folder->setItemName(String::fromUTF8("Same"));
    a->setItemName(String::fromUTF8("Same"));
    Ref<SortShareFileHelper> sorter = make<SortShareFileHelper>();
    EXPECT_LT(sorter->Compare(folder.get(), a.get()), 0);
    EXPECT_GT(sorter->Compare(a.get(), folder.get()), 0);
    b->setItemName(String::fromUTF8("apple"));
    EXPECT_GT(sorter->Compare(a.get(), b.get()), 0);
}

// The listing's sort by collation keys must leave every entry where the comparator's quick sort
// leaves it, ties included: names equal to the collator, folders and documents of one name,
// missing and empty names, entries that are no items, and a listing already in order with a tie
// (which the sort may swap, so it is no rising run to keep).
TEST(ShareFileItems, KeyedSortPlacesEntriesAsTheComparatorSort) {
    const char* const names[] = {"Report", "report", "Report", "Äpfel", "apfel", "Zebra",  "zebra",  "10",
                                 "9",      "",       "a b",    "ab",    "Ab",    "résumé", "resume", "Résumé"};
    std::vector<Ref<Object>> pool;
    for (size_t i = 0; i < std::size(names); ++i) {
        Ref<CloudBaseItem> item;
        if (i % 3 == 0) item = make<ShareFileFolder>(nullptr, nullptr);
        else item = make<ShareFileDocument>(nullptr, nullptr);
        item->setItemName(String::fromUTF8(names[i]));
        pool.push_back(item);
    }
    pool.push_back(make<ShareFileDocument>(nullptr, nullptr));  // no name at all
    pool.push_back(make<ShareFileFolder>(nullptr, nullptr));
    pool.push_back(String::fromUTF8("not an item"));
    pool.push_back(Ref<Object>(Null::null()));

    auto listing = [](const std::vector<Ref<Object>>& order) {
        Ref<MutableArray> entries = MutableArray::create();
        for (const Ref<Object>& entry : order) entries->addObject(entry);
        return entries;
    };
    auto sortedByComparator = [&](const std::vector<Ref<Object>>& order) {
        Ref<MutableArray> entries = listing(order);
        CloudRirizoReruzu::QuickSortArray(entries.get(), make<SortShareFileHelper>().get());
        return entries->objects();
    };
    std::vector<std::vector<Ref<Object>>> orders;
    std::mt19937 shuffle(7);
    for (int round = 0; round < 40; ++round) {
        std::vector<Ref<Object>> order = pool;
        std::shuffle(order.begin(), order.end(), shuffle);
        order.resize(1 + round % order.size());
        orders.push_back(order);
    }
    orders.push_back(sortedByComparator(pool));  // in order, with ties
    std::vector<Ref<Object>> rising;
    for (const char* name : {"apple", "Banana", "cherry"}) {
        Ref<ShareFileDocument> document = make<ShareFileDocument>(nullptr, nullptr);
        document->setItemName(String::fromUTF8(name));
        rising.push_back(document);
    }
    orders.push_back(rising);
    orders.push_back({});

    for (const std::vector<Ref<Object>>& order : orders) {
        Ref<MutableArray> entries = listing(order);
        CloudSortFoldersFirst<ShareFileFolder>(entries.get());
        const std::vector<Ref<Object>> expected = sortedByComparator(order);
        ASSERT_EQ(entries->count(), expected.size());
        for (uint32_t i = 0; i < entries->count(); ++i)
            EXPECT_EQ(entries->objectAtIndex(i), expected[i].get()) << "entry " << i << " of " << order.size();
    }
}

}  // namespace
}  // namespace tsr
