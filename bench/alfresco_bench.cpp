// The Alfresco adapter's own side of bench/alfresco_bench.py (which starts the fake server and
// runs the peer):
//   --list CERT HOST TOKEN SITE ROUNDS   ROUNDS listings of the site's document library, each read
//                                        in pages and made into items by the service; prints the
//                                        processor seconds of one round
//   --download CERT HOST TOKEN SITE      every document of the site's library downloaded as the
//                                        service downloads; prints the processor seconds of them
//   --map FOLDER                         the saved page answers of FOLDER (0.json, 1.json, …)
//                                        made into items once through the listing's completions
//                                        (for callgrind, counted inside alfrescoBenchMap)
// HOST is the API host with its port; TOKEN an access token the server takes.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CloudSDK/Services/Alfresco/AlfrescoSDKService.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/RunLoop.h"

namespace {

using namespace tsr;

class AlfrescoBenchTarget : public Object {
public:
    size_t listed = 0, loaded = 0, failed = 0;
    static void onListed(Object* target, Object*) { ++static_cast<AlfrescoBenchTarget*>(target)->listed; }
    static void onLoaded(Object* target, Object*) { ++static_cast<AlfrescoBenchTarget*>(target)->loaded; }
    static void onError(Object* target, Object*) { ++static_cast<AlfrescoBenchTarget*>(target)->failed; }
    void attach(StorageService* service) {
        service->setGetDocumentsDelegate(this, &onListed);
        service->setLoadedDelegate(this, &onLoaded);
        service->setErrorDelegate(this, &onError);
    }
};

void alfrescoBenchWait(const AlfrescoBenchTarget* target, const size_t* counter, size_t count) {
    while (*counter < count && target->failed == 0) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
}

// Signed in with the token, the sites listed; answers the site's folder.
AlfrescoFSFolder* alfrescoBenchSite(AlfrescoSDKService* service, AlfrescoBenchTarget* target, const std::string& cert,
                                    const std::string& host, const std::string& token, const std::string& site) {
    CloudSetTrustedCertificateFileForTesting(cert);
    AlfrescoRepositoryClient::setHostForTesting(host);
    Ref<AlfrescoClient> client = AlfrescoClient::init(service);
    Ref<CloudOAuthData> data = make<CloudOAuthData>();
    data->m_psAccessToken = String::fromUTF8(token);
    data->m_psRefreshToken = String::fromUTF8("unused");
    data->m_uiExpiresIn = 3600;
    client->m_pKeychain_()->setAuth(data.get());
    client->m_pKeychain_()->updateExpirationDate();
    service->setM_pAlfrescoClient(client.get());
    client->connectWithOAuthData(data.get(), false, nullptr);
    alfrescoBenchWait(target, &target->listed, 1);
    Ref<MutableArray> sites = service->enumerateFiles(nullptr);
    for (uint32_t i = 0; sites && i < sites->count(); ++i) {
        auto* folder = cast<AlfrescoFSFolder>(sites->objectAtIndex(i));
        if (folder && folder->m_psId && folder->m_psId->toUTF8() == site) return folder;
    }
    return nullptr;
}

// Answers each children request with the next saved page, at once.
class AlfrescoBenchPages : public AlfrescoRepositoryClient {
public:
    std::vector<Ref<AlfrescoPagingResult>> pages;
    size_t next = 0;
    void retrieveChildrenInFolder(const AlfrescoNode*, const AlfrescoListingContext*, PageDone done) override {
        done(next < pages.size() ? pages[next++] : nullptr);
    }
    void connect(BoolDone done) override { done(true); }
    void retrieveSites(SitesDone done) override { done(nullptr); }
};

std::string alfrescoBenchRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

[[gnu::noinline]] size_t alfrescoBenchMap(AlfrescoSDKService* service, AlfrescoBenchPages* pages,
                                          const std::vector<std::string>& answers) {
    pages->pages.clear();
    pages->next = 0;
    for (const std::string& text : answers) {
        Ref<Dictionary> answer =
            AlfrescoRepositoryClient::parseAnswer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        pages->pages.push_back(AlfrescoRepositoryClient::pageFromAnswer(answer.get()));
    }
    Ref<AlfrescoFSFolder> folder = AlfrescoFSFolder::initWithService(service, nullptr);
    Ref<AlfrescoNode> node = make<AlfrescoNode>();
    node->identifier = String::fromUTF8("library");
    node->name = String::fromUTF8("documentLibrary");
    folder->setProperties(node.get());
    service->loadFolderContents(folder.get());
    return service->enumerateFiles(folder.get())->count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Ref<StorageService> made = StorageService::initForNewAccount(AlfrescoSDKServiceDefinition::sharedManager());
    Ref<AlfrescoSDKService> service(cast<AlfrescoSDKService>(made.get()));
    Ref<AlfrescoBenchTarget> target = make<AlfrescoBenchTarget>();
    target->attach(service.get());
    if (args.size() == 6 && args[0] == "--list") {
        AlfrescoFSFolder* site = alfrescoBenchSite(service.get(), target.get(), args[1], args[2], args[3], args[4]);
        if (!site) return 1;
        const int rounds = std::stoi(args[5]);
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        size_t entries = 0;
        for (int i = 0; i < rounds; ++i) {
            bool loading = false;
            const size_t before = target->listed;
            site->EnsureSubItemsAreLoaded(&loading);
            alfrescoBenchWait(target.get(), &target->listed, before + 1);
            entries = service->enumerateFiles(site)->count();
        }
        const double seconds = (bench::cpuSeconds(RUSAGE_SELF) - start) / rounds;
        std::fprintf(stderr, "%zu entries a listing\n", entries);
        std::printf("%.6f\n", seconds);
        return target->failed ? 1 : 0;
    }
    if (args.size() == 5 && args[0] == "--download") {
        AlfrescoFSFolder* site = alfrescoBenchSite(service.get(), target.get(), args[1], args[2], args[3], args[4]);
        if (!site) return 1;
        bool loading = false;
        const size_t before = target->listed;
        site->EnsureSubItemsAreLoaded(&loading);
        alfrescoBenchWait(target.get(), &target->listed, before + 1);
        Ref<MutableArray> documents = service->enumerateFiles(site);
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        // One at a time, as the peer fetches them.
        for (uint32_t i = 0; i < documents->count(); ++i) {
            Ref<String> local;
            service->loadFile(cast<CloudBaseItem>(documents->objectAtIndex(i)), &local);
            alfrescoBenchWait(target.get(), &target->loaded, i + 1);
            std::remove(local->toUTF8().c_str());
        }
        std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
        std::fprintf(stderr, "%zu downloads\n", target->loaded);
        return target->failed ? 1 : 0;
    }
    if (args.size() == 2 && args[0] == "--map") {
        Ref<AlfrescoBenchPages> pages = make<AlfrescoBenchPages>();
        AlfrescoClient::setRepositoryFactoryForTesting([pages] { return Ref<AlfrescoRepositoryClient>(pages.get()); });
        Ref<AlfrescoClient> client = AlfrescoClient::init(service.get());
        service->setM_pAlfrescoClient(client.get());
        client->connectWithOAuthData(nullptr, false, nullptr);
        std::vector<std::string> answers;
        for (int i = 0;; ++i) {
            const std::string path = args[1] + "/" + std::to_string(i) + ".json";
            std::ifstream probe(path);
            if (!probe) break;
            answers.push_back(alfrescoBenchRead(path));
        }
        std::printf("%zu\n", alfrescoBenchMap(service.get(), pages.get(), answers));
        client->forgetOwner();
        AlfrescoClient::setRepositoryFactoryForTesting(nullptr);
        return 0;
    }
    std::fprintf(stderr, "usage: see the top of bench/alfresco_bench.cpp\n");
    return 2;
}
