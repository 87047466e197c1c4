/*
 * Requests made through the fake run in two steps: the call itself writes the log line, reads the
 * switches and builds the answer, and a block queued on the main run loop then hands that answer
 * to the callback. A test therefore fills in the sites, children and switches before the request
 * and has to let the main loop turn before it looks at a result. Two scope objects swap
 * process-wide state, the registration delegate and the client's repository factory, and put it
 * back or clear it when they end.
 */
#pragma once
// An Alfresco repository in memory for the adapter's tests: sites with document libraries, folders
// whose children are served in pages of a chosen size, and switches that make one kind of request
// fail. Every request is logged ("children lib-a skip 50"); answers arrive on the main run loop's
// next turn, as the HTTP client's do. The application's registration the tests sign in with and a
// virtual clock come with it.
#include <map>
#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/Alfresco/AlfrescoClient.h"
#include "CloudSDK/Services/Alfresco/AlfrescoRepositoryClient.h"
#include "platform/foundation/RunLoop.h"

namespace tsr::testing {

class AlfrescoTestIds : public CloudServiceIdProtocol {
public:
    Ref<String> alfrescoClientId() override { return String::fromUTF8("tessary-test-client"); }
    Ref<String> alfrescoClientSecret() override { return String::fromUTF8("s3cret&more"); }
    Ref<String> appProductCode() override { return String::fromUTF8("TSR"); }
    static void install() {
        // The SDK is given a bare pointer, so the object is static: it outlives any one test, and
        // repeated installs pass the same address.
        static AlfrescoTestIds ids;
        CloudServiceSDK::sharedManager()->initialiseCloudServices(&ids);
    }
};

// The registration above for as long as this lives; the one before afterwards.
class AlfrescoIdsScope {
public:
    // The earlier delegate is read in the initialiser list, before the body replaces it; read
    // afterwards, it would be the test's own registration. Nested scopes must end in reverse order
    // for the outermost delegate to come back.
    AlfrescoIdsScope() : m_pBefore(CloudServiceSDK::sharedManager()->serviceIdDelegate()) {
        AlfrescoTestIds::install();
    }
    ~AlfrescoIdsScope() { CloudServiceSDK::sharedManager()->initialiseCloudServices(m_pBefore); }
    // A copy would put the old delegate back a second time, possibly while another scope is still
    // active.
    AlfrescoIdsScope(const AlfrescoIdsScope&) = delete;
    AlfrescoIdsScope& operator=(const AlfrescoIdsScope&) = delete;

private:
    CloudServiceIdProtocol* m_pBefore;
};

// One variable shared by all files that include this header. Time moves only when a test assigns
// to it, and the value carries over to later tests in the same process.
inline double gAlfrescoTestNow = 800000000;
inline double alfrescoTestClock() { return gAlfrescoTestNow; }

inline Ref<AlfrescoNode> alfrescoTestNode(const std::string& id, const std::string& name, bool document) {
    Ref<AlfrescoNode> node = make<AlfrescoNode>();
    node->identifier = String::fromUTF8(id);
    node->name = String::fromUTF8(name);
    node->isDocument = document;
    node->contentLength = document ? 100 : 0;
    return node;
}

// Requests do not change the stored tree: a created folder, a rename or a delete is logged and
// answered, but later listings still show what the test put in children.
class AlfrescoFakeRepository : public AlfrescoRepositoryClient {
public:
    struct Site {
        std::string shortName, title, libraryId;
    };
    std::vector<Site> sites;
    std::map<std::string, std::vector<Ref<AlfrescoNode>>> children;  // by folder node id
    size_t pageSize = 50;
    bool connects = true;
    bool alwaysMore = false;  // a faulty server: "more items" on every page
    bool repeatPages = false;  // a faulty server: the first page whatever the skip count
    bool notLatest = false;  // content updates answer an older version
    std::vector<Ref<AlfrescoNode>> versions;
    // The keys are not always the words in the log: creating a document fails under "upload",
    // creating a folder under "create", new content under "update" and a rename under "rename".
    // Connecting has its own switch, connects.
    std::map<std::string, bool> failing;  // by request kind
    std::vector<std::string> log;

    void connect(BoolDone done) override {
        log.push_back("connect " + accessToken());
        later([done, ok = connects] { done(ok); });
    }
    void retrieveSites(SitesDone done) override {
        log.push_back("sites");
        Ref<MutableArray> list = MutableArray::create();
        for (const Site& site : sites) {
            Ref<AlfrescoSite> made = make<AlfrescoSite>();
            made->shortName = String::fromUTF8(site.shortName);
            made->title = String::fromUTF8(site.title);
            list->addObject(made);
        }
        Ref<Array> answer = fails("sites") ? nullptr : Ref<Array>(list.get());
        later([done, answer] { done(answer); });
    }
    void retrieveDocumentLibraryFolderForSite(const std::string& shortName, NodeDone done) override {
        log.push_back("library " + shortName);
        Ref<AlfrescoNode> node;
        // A short name that matches no site leaves the node null, the same answer as a failure.
        // The loop does not stop at a match, so with duplicate short names the last site wins.
        for (const Site& site : sites)
            if (site.shortName == shortName && !fails("library"))
                node = alfrescoTestNode(site.libraryId, "documentLibrary", false);
        later([done, node] { done(node); });
    }
    void retrieveChildrenInFolder(const AlfrescoNode* folder, const AlfrescoListingContext* context,
                                  PageDone done) override {
        const std::string id = folder && folder->identifier ? folder->identifier->toUTF8() : "";
        // With repeatPages the requested skip count is dropped before logging, so the log shows
        // "skip 0" for later pages too.
        const size_t skip = repeatPages ? 0 : size_t(context ? context->skipCount : 0);
        log.push_back("children " + id + " skip " + std::to_string(skip));
        Ref<AlfrescoPagingResult> page;
        if (!fails("children")) {
            page = make<AlfrescoPagingResult>();
            // An unknown folder id gets an empty page, not a null one; null is kept for the
            // "children" failure.
            const std::vector<Ref<AlfrescoNode>>& all = children[id];
            for (size_t i = skip; i < all.size() && i < skip + pageSize; ++i) page->objects->addObject(all[i]);
            // With 120 children and pages of 50, skips 0 and 50 report more, while skip 100
            // returns the last 20 and 150 < 120 ends the listing. Exactly 100 children end at skip
            // 50, without an extra empty page.
            page->hasMoreItems = alwaysMore || skip + pageSize < all.size();
        }
        later([done, page] { done(page); });
    }
    void createFolderWithName(const std::string& name, const AlfrescoNode* parent, NodeDone done) override {
        log.push_back("create folder " + name);
        Ref<AlfrescoNode> node = fails("create") ? nullptr : alfrescoTestNode("new-" + name, name, false);
        (void)parent;
        later([done, node] { done(node); });
    }
    void createDocumentWithName(const std::string& name, const AlfrescoNode*, const AlfrescoContentFile* content,
                                NodeDone done) override {
        log.push_back("create document " + name + " " + (content ? content->mimeType : ""));
        Ref<AlfrescoNode> node = fails("upload") ? nullptr : alfrescoTestNode("new-" + name, name, true);
        later([done, node] { done(node); });
    }
    void updateContentOfDocument(const AlfrescoNode* document, const AlfrescoContentFile*, NodeDone done) override {
        log.push_back("update content " + document->identifier->toUTF8());
        Ref<AlfrescoNode> node;
        if (!fails("update")) {
            // The answer is a new node with the same id and name; its length of 7 tells it apart
            // from the 100 that alfrescoTestNode gives documents.
            node = alfrescoTestNode(document->identifier->toUTF8(), document->name->toUTF8(), true);
            node->isLatestVersion = !notLatest;
            node->contentLength = 7;
        }
        later([done, node] { done(node); });
    }
    void retrieveAllVersionsOfDocument(const AlfrescoNode* document, NodesDone done) override {
        log.push_back("versions " + document->identifier->toUTF8());
        Ref<MutableArray> list = MutableArray::create();
        for (const Ref<AlfrescoNode>& node : versions) list->addObject(node);
        Ref<Array> answer = fails("versions") ? nullptr : Ref<Array>(list.get());
        later([done, answer] { done(answer); });
    }
    void updatePropertiesOfNode(const AlfrescoNode* node, const Dictionary* properties, NodeDone done) override {
        auto* name = properties ? cast<String>(properties->objectForKey(String::fromUTF8("cmis:name").get())) : nullptr;
        log.push_back("update " + node->identifier->toUTF8() + " cmis:name=" + (name ? name->toUTF8() : "(none)"));
        // Without a cmis:name string in the properties the answer is null, as for a failed rename,
        // and the log says "(none)".
        Ref<AlfrescoNode> made =
            fails("rename") || !name ? nullptr : alfrescoTestNode(node->identifier->toUTF8(), name->toUTF8(), true);
        later([done, made] { done(made); });
    }
    void retrieveContentOfDocument(const AlfrescoNode* document, const std::string& localPath,
                                   ContentDone done) override {
        log.push_back("content " + document->identifier->toUTF8());
        Ref<AlfrescoContentFile> file;
        if (!fails("content")) {
            file = make<AlfrescoContentFile>();
            // Only the path is filled in; nothing is written to disk there.
            file->path = localPath;
        }
        later([done, file] { done(file); });
    }
    void deleteNode(const AlfrescoNode* node, BoolDone done) override {
        log.push_back("delete " + node->identifier->toUTF8());
        later([done, ok = !fails("delete")] { done(ok); });
    }

private:
    // Looking up an unset kind inserts false, so requests succeed by default; the insertion is
    // also why this cannot be const.
    bool fails(const char* kind) { return failing[kind]; }
    // The blocks hold copies of the callback and the answer, not the fake itself, so flipping a
    // switch after the call does not alter an answer already queued.
    static void later(std::function<void()> block) { RunLoop::mainRunLoop().performBlock(std::move(block)); }
};

// Installs one fake as every client's repository for as long as it lives.
class AlfrescoRepositoryScope {
public:
    AlfrescoRepositoryScope() : repository(make<AlfrescoFakeRepository>()) {
        // The factory captures its own reference instead of this scope, and hands out the same
        // fake on each call, so all clients share one log and one set of switches.
        Ref<AlfrescoFakeRepository> shared = repository;
        AlfrescoClient::setRepositoryFactoryForTesting(
            [shared] { return Ref<AlfrescoRepositoryClient>(shared.get()); });
    }
    ~AlfrescoRepositoryScope() { AlfrescoClient::setRepositoryFactoryForTesting(nullptr); }
    Ref<AlfrescoFakeRepository> repository;
};

}  // namespace tsr::testing
