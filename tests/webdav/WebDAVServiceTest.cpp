// The WebDAV account without a server: its settings, the folder tree built from listings, what the
// file browser is shown of it, and the completions that keep it up to date.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "webdav/WebDAVItems.h"
#include "webdav/WebDAVService.h"

using namespace tsr;

namespace {

Ref<WebDAVService> accountFor(const char* server) {
    Ref<WebDAVService> service = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
    service->setServer(String::fromUTF8(server));
    service->setup();
    return service;
}

// What the account reported through its pairs.
class ReportTarget : public Object {
public:
    int lists = 0, created = 0, deleted = 0, loaded = 0;
    std::vector<std::string> errors;
    std::vector<std::string> listingFailures;  // what each failed listing said with its end
    Ref<Object> last;
    StorageService* service = nullptr;

    void attach(StorageService* listened) {
        service = listened;
        service->setGetDocumentsDelegate(this, [](Object* t, Object* a) {
            auto* self = static_cast<ReportTarget*>(t);
            self->lists++;
            self->last = a;
            if (const String* failure = self->service->listingFailure())
                self->listingFailures.push_back(failure->toUTF8());
        });
        service->setCreatedFolderDelegate(this, [](Object* t, Object*) { static_cast<ReportTarget*>(t)->created++; });
        service->setDeletedDelegate(this, [](Object* t, Object*) { static_cast<ReportTarget*>(t)->deleted++; });
        service->setLoadedDelegate(this, [](Object* t, Object*) { static_cast<ReportTarget*>(t)->loaded++; });
        service->setErrorDelegate(this, [](Object* t, Object* a) {
            static_cast<ReportTarget*>(t)->errors.push_back(cast<String>(a) ? cast<String>(a)->toUTF8() : "(none)");
        });
    }
    // Turns the main run loop until something was reported, at most 30 seconds.
    void waitForReport() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const int before = lists + created + deleted + loaded + static_cast<int>(errors.size());
        while (lists + created + deleted + loaded + static_cast<int>(errors.size()) == before &&
               std::chrono::steady_clock::now() < until) {
            if (RunLoop::mainRunLoop().runOnce() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

Ref<WebDAVItem> listed(const char* href, const char* name, bool folder, uint64_t size = 0) {
    Ref<WebDAVItem> item = WebDAVItem::init(String::fromUTF8(href), String::fromUTF8(name), nullptr, folder);
    item->setFileSize(size);
    return item;
}

std::vector<std::string> entryTexts(const Array* entries) {
    std::vector<std::string> texts;
    for (const Ref<Object>& entry : *entries) {
        const CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        std::string text = cast<WebDAVFolder>(entry.get()) ? "D " : "F ";
        text += item->itemName() ? item->itemName()->toUTF8() : "(none)";
        if (item->itemExtension()) text += " [" + item->itemExtension()->toUTF8() + "]";
        texts.push_back(text);
    }
    return texts;
}

}  // namespace

TEST(WebDAVService, ServerSettingGivesHostRootPortAndSSL) {
    struct Case {
        const char* setting;
        const char* host;
        const char* root;
        const char* top;
        uint32_t port;
        bool ssl;
    };
    // clang-format off
    const Case cases[] = {
        {"http://dav.example.org/files", "dav.example.org", "files", "/files/", 80, false},
        {"HTTPS://dav.example.org", "dav.example.org", "", "/", 443, true},
        {"  dav.example.org/team/shared docs/  ", "dav.example.org", "team/shared docs", "/team/shared%20docs/", 80, false},
        {"https://h/Ünï/a/", "h", "Ünï/a", "/%c3%9cn%c3%af/a/", 443, true},
        {"plainhost", "plainhost", "", "/", 80, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Ref<WebDAVService> service = accountFor(c.setting);
        EXPECT_EQ(service->server()->toUTF8(), c.host);
        EXPECT_EQ(service->root()->toUTF8(), c.root);
        EXPECT_EQ(service->HRefFromUserName(nullptr, false)->toUTF8(), c.top);
        EXPECT_EQ(service->port(), c.port);
        EXPECT_EQ(service->useSSL(), c.ssl);
    }
    // An empty setting changes nothing: no host, so no request can go anywhere.
    Ref<WebDAVService> none = accountFor("");
    EXPECT_EQ(none->server(), nullptr);
    EXPECT_EQ(none->HRefFromUserName(nullptr, false)->toUTF8(), "/");
}

TEST(WebDAVService, ListingsBecomeSortedEntriesAndHiddenOnesAreNotShown) {
    Ref<WebDAVService> service = accountFor("h/dav");
    Ref<WebDAVFolder> top = WebDAVFolder::init(service, u"/dav/"_s, nullptr, nullptr);
    Ref<MutableArray> items = MutableArray::create();
    // As the listing reader gives them: names are display names or decoded paths.
    items->addObject(listed("/dav/report.final.docx", "report.final.docx", false, 7));
    items->addObject(listed("/dav/Zeta", "/dav/Zeta/", true));
    items->addObject(listed("/dav/README", "/dav/README", false));
    items->addObject(listed("/dav/alpha%20dir", "/dav/alpha dir", true));
    items->addObject(listed("/dav/.hidden.txt", ".hidden.txt", false));
    items->addObject(listed("/dav/desktop.ini", "desktop.ini", false));
    items->addObject(listed("/dav/Budget.xls", "Budget.xls", false));
    items->addObject(listed("/dav/budget.XLS", "budget.XLS", false));
    items->addObject(listed("/dav/other/deep", "/elsewhere/deep/", true));
    service->DistributeItemsIntoFolder(top, items);
    // Folders first, each group in the locale's order (lower case before upper case).
    EXPECT_EQ(entryTexts(top->m_pSubEntries),
              (std::vector<std::string>{"D alpha dir", "D deep", "D Zeta", "F .hidden [txt]", "F budget [XLS]",
                                        "F Budget [xls]", "F desktop [ini]", "F README []", "F report.final [docx]"}));
    for (const Ref<Object>& entry : *top->m_pSubEntries)
        EXPECT_EQ(cast<CloudBaseItem>(entry.get())->parentFolder(), top.get());

    // The hidden entries stay in the tree but are not shown; a document's file name has no "."
    // when it has no extension.
    const Ref<MutableArray> shown = service->enumerateFiles(top);
    std::vector<std::string> names;
    for (const Ref<Object>& entry : *shown) {
        const CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        EXPECT_EQ(item->service(), service.get());
        names.push_back(item->isFolder() ? item->itemName()->toUTF8() + "/" : item->itemFileName()->toUTF8());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"alpha dir/", "deep/", "Zeta/", "budget.XLS", "Budget.xls", "README",
                                               "report.final.docx"}));
    // Names that differ only in case are both kept, and either is found.
    EXPECT_TRUE(service->itemExists(u"BUDGET.xls"_s, false, top));
    EXPECT_TRUE(service->itemExists(u"README"_s, false, top));
    EXPECT_FALSE(service->itemExists(u"zeta"_s, false, top));
    EXPECT_TRUE(service->itemExists(u"zeta"_s, true, top));
    EXPECT_FALSE(service->itemExists(nullptr, false, top));

    // Before any top listing there is nothing to enumerate.
    EXPECT_EQ(service->enumerateFiles(nullptr)->count(), 0u);
}

TEST(WebDAVService, ParentSearchPassesOverATrailingSlash) {
    Ref<WebDAVService> service = accountFor("h");
    Ref<MutableArray> folders = MutableArray::create();
    Ref<WebDAVFolder> a = WebDAVFolder::init(service, u"/dav/A/"_s, u"A"_s, nullptr);
    folders->addObject(a);
    EXPECT_EQ(WebDAVService::FindParentFolder(u"/dav/a/file.txt"_s, folders), a.get());
    EXPECT_EQ(WebDAVService::FindParentFolder(u"/dav/a/sub/"_s, folders), a.get());
    EXPECT_EQ(WebDAVService::FindParentFolder(u"/dav/b/file.txt"_s, folders), nullptr);
    EXPECT_EQ(WebDAVService::FindParentFolder(u"x"_s, folders), nullptr);
}

TEST(WebDAVService, CompletionsKeepTheTreeInStep) {
    Ref<WebDAVService> service = accountFor("h/dav");
    Ref<ReportTarget> report = make<ReportTarget>();
    report->attach(service);
    Ref<WebDAVFolder> top = WebDAVFolder::init(service, u"/dav/"_s, nullptr, nullptr);
    Ref<MutableArray> items = MutableArray::create();
    items->addObject(listed("/dav/sub", "sub", true));
    items->addObject(listed("/dav/a.txt", "a.txt", false));
    service->DistributeItemsIntoFolder(top, items);
    service->getFilesFinished(top);
    EXPECT_EQ(service->rootFolder(), top.get());
    EXPECT_EQ(report->lists, 1);

    // With a tree and the flag off the tree is reported at once, and nothing is started.
    EXPECT_FALSE(service->loadFilesInBackground(false));
    EXPECT_EQ(report->lists, 2);
    EXPECT_EQ(report->last.get(), top.get());

    // A folder made without a parent goes to the end of the top folder's entries.
    Ref<WebDAVFolder> made = WebDAVFolder::init(service, u"/dav/new/"_s, u"new"_s, nullptr);
    service->createFolderFinished(made);
    EXPECT_EQ(made->parentFolder(), top.get());
    EXPECT_EQ(entryTexts(top->m_pSubEntries), (std::vector<std::string>{"D sub", "F a [txt]", "D new"}));
    EXPECT_EQ(report->created, 1);

    // A document made anew for a listed address removes the listed one.
    Ref<WebDAVDocument> again = WebDAVDocument::init(u"/DAV/A.TXT"_s, u"a"_s, u"txt"_s, nullptr);
    service->deleteFileFinished(again);
    service->deleteFolderFinished(made);
    EXPECT_EQ(entryTexts(top->m_pSubEntries), (std::vector<std::string>{"D sub"}));
    EXPECT_EQ(report->deleted, 2);

    // A load without a document starts nothing and reports nothing.
    Ref<String> local;
    EXPECT_TRUE(service->loadFile(nullptr, &local));
    EXPECT_EQ(local, nullptr);

    // A disabled kind lists nothing.
    WebDAVServiceDefinition::sharedManager()->setEnabled(false);
    EXPECT_FALSE(service->loadFilesInBackground(true));
    WebDAVServiceDefinition::sharedManager()->setEnabled(true);
}

// The listing ends (no folder yet) and says why, where it once gave the operation-failed text with
// its bare code to the error pair.
TEST(WebDAVService, ATopListingWithoutAHostEndsSayingWhy) {
    Ref<WebDAVService> service = accountFor("");
    Ref<ReportTarget> report = make<ReportTarget>();
    report->attach(service);
    EXPECT_TRUE(service->loadFilesInBackground(true));
    report->waitForReport();
    EXPECT_EQ(report->lists, 1);
    EXPECT_EQ(report->last, nullptr);
    EXPECT_TRUE(report->errors.empty());
    EXPECT_EQ(report->listingFailures,
              std::vector<std::string>{"The folder could not be listed: the account names no server."});
    EXPECT_EQ(service->rootFolder(), nullptr);
}

// Whoever ends an account can wait for what it has in flight: a listing still out on its thread
// (here at a server that took the connection and says nothing) counts until it ends, and the wait
// then delivers its answer, so that none reaches the screens shown after the account went (one
// reached a later test's, once).
TEST(WebDAVService, AnAccountWaitsForWhatItHasInFlightAndDeliversIt) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    Ref<WebDAVService> service = accountFor("127.0.0.1");
    service->setPort(ntohs(address.sin_port));
    service->setUseSSL(false);
    Ref<ReportTarget> report = make<ReportTarget>();
    report->attach(service);
    ASSERT_TRUE(service->loadFilesInBackground(true));
    EXPECT_FALSE(service->waitForOperations(0.5));
    EXPECT_EQ(report->lists, 0);
    // The server goes: the connection it never took is reset, and the listing fails.
    ::close(listener);
    EXPECT_TRUE(service->waitForOperations(60));
    EXPECT_EQ(report->lists, 1);
    EXPECT_EQ(report->listingFailures.size(), 1u);
    EXPECT_TRUE(service->waitForOperations(0));
}
