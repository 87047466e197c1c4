// Bytes as an Alfresco answer through the repository client's bounded reading and the service's
// completions. The first byte picks the operation (sites, a folder listing, a site's library, a
// new folder, a new document, a content update, a rename, a download); the rest is the answer,
// read as a site list, a page, a node or a version list as that operation's requests ask. Every
// request of the operation hears the same answer, so a page that says more items follow comes
// back the same and must end the listing. Every item made is then published.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/Alfresco/AlfrescoSDKService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/RunLoop.h"

namespace {

using namespace tsr;

class AlfrescoFuzzRepository : public AlfrescoRepositoryClient {
public:
    Ref<Dictionary> answer;
    uint32_t requests = 0;

    void connect(BoolDone done) override { done(true); }
    void retrieveSites(SitesDone done) override {
        ++requests;
        done(sitesFromAnswer(answer.get()));
    }
    void retrieveDocumentLibraryFolderForSite(const std::string&, NodeDone done) override {
        ++requests;
        done(nodeFromAnswer(answer.get()));
    }
    void retrieveChildrenInFolder(const AlfrescoNode*, const AlfrescoListingContext*, PageDone done) override {
        ++requests;
        done(pageFromAnswer(answer.get()));
    }
    void createFolderWithName(const std::string&, const AlfrescoNode*, NodeDone done) override {
        ++requests;
        done(nodeFromAnswer(answer.get()));
    }
    void createDocumentWithName(const std::string&, const AlfrescoNode*, const AlfrescoContentFile*,
                                NodeDone done) override {
        ++requests;
        done(nodeFromAnswer(answer.get()));
    }
    void updateContentOfDocument(const AlfrescoNode*, const AlfrescoContentFile*, NodeDone done) override {
        ++requests;
        done(nodeFromAnswer(answer.get()));
    }
    void retrieveAllVersionsOfDocument(const AlfrescoNode*, NodesDone done) override {
        ++requests;
        done(nodesFromAnswer(answer.get()));
    }
    void updatePropertiesOfNode(const AlfrescoNode*, const Dictionary*, NodeDone done) override {
        ++requests;
        done(nodeFromAnswer(answer.get()));
    }
    void retrieveContentOfDocument(const AlfrescoNode*, const std::string&, ContentDone done) override {
        ++requests;
        done(nullptr);
    }
    void deleteNode(const AlfrescoNode*, BoolDone done) override { done(answer != nullptr); }
};

AlfrescoFuzzRepository* alfrescoFuzzRepository() {
    static AlfrescoFuzzRepository* const made = [] {
        Ref<AlfrescoFuzzRepository> repository = make<AlfrescoFuzzRepository>();
        AlfrescoFuzzRepository* kept = repository.detach();
        AlfrescoClient::setRepositoryFactoryForTesting([kept] { return Ref<AlfrescoRepositoryClient>(kept); });
        return kept;
    }();
    return made;
}

void alfrescoFuzzPublish(AlfrescoSDKService* service, AlfrescoFSFolder* folder, int depth) {
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<AlfrescoDocBase>(entries->objectAtIndex(i));
        if (!item) std::abort();
        (void)item->itemFullName();
        if (auto* sub = cast<AlfrescoFSFolder>(item); sub && depth < 3) alfrescoFuzzPublish(service, sub, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    AlfrescoFuzzRepository* repository = alfrescoFuzzRepository();
    repository->answer = size > 1 ? AlfrescoRepositoryClient::parseAnswer(data + 1, size - 1) : nullptr;
    repository->requests = 0;
    Ref<StorageService> made = StorageService::initForNewAccount(AlfrescoSDKServiceDefinition::sharedManager());
    Ref<AlfrescoSDKService> service(cast<AlfrescoSDKService>(made.get()));
    Ref<AlfrescoClient> client = AlfrescoClient::init(service.get());
    service->setM_pAlfrescoClient(client.get());
    client->connectWithOAuthData(nullptr, false, nullptr);  // lists the sites at once
    AlfrescoFSFolder* root = service->rootFolder();
    if (!root) std::abort();
    Ref<AlfrescoFSFolder> site = AlfrescoFSFolder::initWithService(service.get(), root);
    site->setM_psId(String::fromUTF8("site"));
    root->m_pSubEntries->addObject(site);
    Ref<AlfrescoFSFolder> folder = AlfrescoFSFolder::initWithService(service.get(), site.get());
    Ref<AlfrescoNode> folderNode = make<AlfrescoNode>();
    folderNode->identifier = String::fromUTF8("f1");
    folderNode->name = String::fromUTF8("Plans");
    folder->setProperties(folderNode.get());
    Ref<AlfrescoFSDocument> document = AlfrescoFSDocument::initWithService(service.get(), folder.get());
    Ref<AlfrescoNode> documentNode = make<AlfrescoNode>();
    documentNode->identifier = String::fromUTF8("d1");
    documentNode->name = String::fromUTF8("Report.docx");
    documentNode->isDocument = true;
    document->setProperties(documentNode.get());
    folder->m_pSubEntries->addObject(document);
    bool loading = false;
    Ref<String> local;
    switch (data[0] % 7) {
        case 0: break;
        case 1: folder->EnsureSubItemsAreLoaded(&loading); break;
        case 2: site->EnsureSubItemsAreLoaded(&loading); break;
        case 3: service->createFolder(String::fromUTF8("New"), folder.get()); break;
        case 4: service->renameFile(document.get(), String::fromUTF8("Plan")); break;
        case 5: service->deleteFile(document.get()); break;
        default: service->loadFile(document.get(), &local); break;
    }
    // A page that repeats itself ends the listing on the second request.
    if (repository->requests > 3) std::abort();
    while (RunLoop::mainRunLoop().runOnce() > 0) {
    }
    alfrescoFuzzPublish(service.get(), root, 0);
    client->forgetOwner();
    return 0;
}
