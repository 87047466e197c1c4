// The Dropbox and Box clients' own side of bench/dropbox_box_bench.py (which starts the fake
// servers and runs the peer):
//   --list KIND CERT HOST TOKEN FOLDER ROUNDS   ROUNDS listings of the folder (a Dropbox path or a
//                                               Box id), the answers made into items; prints the
//                                               processor seconds of one round
//   --download KIND CERT HOST TOKEN LIST OUT    every file of LIST (a path or id a line) downloaded
//                                               into OUT; prints the processor seconds of them all
//   --map KIND FILE                             a saved listing answer read and made into items
//                                               once (for callgrind, counted inside dropboxBoxBenchMap)
// KIND is "dropbox" or "box".
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CloudSDK/Services/Box/BoxV2Service.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/Dropbox/DropboxNotifiers.h"
#include "CloudSDK/Services/Dropbox/DropboxService.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/RunLoop.h"

namespace {

using namespace tsr;

class DropboxBenchListing : public DropboxGetFilesNotifier {
public:
    using DropboxGetFilesNotifier::DropboxGetFilesNotifier;
    using DropboxNotifier::Finished;
    void Finished(CloudBaseItem*) override { done = true; }
    void FinishedWithError(CloudErrorOb* error) override {
        std::fprintf(stderr, "failed: %d\n", error ? error->GetErrorCode() : 0);
        done = failed = true;
    }
    bool done = false;
    bool failed = false;
};

class DropboxBenchDownload : public DropboxGetContentNotifier {
public:
    using DropboxGetContentNotifier::DropboxGetContentNotifier;
    using DropboxNotifier::Finished;
    void Finished() override { done = true; }
    void FinishedWithError(CloudErrorOb* error) override {
        std::fprintf(stderr, "failed: %d\n", error ? error->GetErrorCode() : 0);
        done = failed = true;
    }
    bool done = false;
    bool failed = false;
};

Ref<CloudOAuthAuthorization> dropboxBoxBenchAuth(const std::string& token) {
    Ref<CloudOAuthAuthorization> auth = make<CloudOAuthAuthorization>();
    Ref<CloudOAuthData> data = make<CloudOAuthData>();
    data->m_psAccessToken = String::fromUTF8(token);
    data->m_uiExpiresIn = 3600;
    auth->setAuth(data.get());
    auth->updateExpirationDate();
    return auth;
}

void dropboxBoxBenchTurnUntil(const std::function<bool()>& done) {
    while (!done()) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
}

// Starts one Dropbox request on a fresh client, as the service does.
void dropboxBenchStart(CloudOAuthAuthorization* auth, DropboxNotifier* request) {
    static Ref<HTTPClient> transport = DropboxClient::newTransport();
    Ref<DropboxClient> client = make<DropboxClient>(auth, transport.get());
    Ref<DropboxDelegate> callbacks = DropboxDelegate::init(nullptr, request);
    client->setDelegate(callbacks.get());
    callbacks->restClientStarted(client.get());
    request->m_pClient = client;
}

[[gnu::noinline]] size_t dropboxBoxBenchMap(const std::string& kind, const std::string& text, BoxV2Service* box) {
    Ref<Dictionary> answer = DropboxClient::parseAnswer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (kind == "dropbox") {
        Ref<DropboxMetadata> listing = make<DropboxMetadata>();
        listing->isDirectory = true;
        DropboxClient::readListingPage(answer.get(), listing.get(), nullptr, nullptr);
        Ref<String> path = String::fromUTF8("/Big");
        Ref<DropboxFolder> folder = DropboxFolder::initWithService(nullptr, nullptr, nullptr, path.get(), path.get());
        Ref<DropboxGetFilesNotifier> request = make<DropboxGetFilesNotifier>(nullptr, nullptr, folder.get());
        DropboxDelegate::folderFromMetadata(listing.get(), request.get());
        return folder->m_pSubEntries->count();
    }
    Ref<BoxV2Folder> folder = BoxV2Folder::initWithService(box, nullptr);
    Ref<Array> entries = BoxClient::entriesOf(answer.get());
    box->folderListed(folder.get(), entries.get());
    box->enumerateFiles(folder.get());
    return folder->m_pSubEntries->count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Ref<BoxV2Service> box = make<BoxV2Service>();
    if (args.size() == 7 && (args[0] == "--list" || args[0] == "--download")) {
        const std::string& kind = args[1];
        CloudSetTrustedCertificateFileForTesting(args[2]);
        DropboxClient::setHostsForTesting(args[3], args[3]);
        BoxClient::setHostsForTesting(args[3], args[3]);
        Ref<CloudOAuthAuthorization> auth = dropboxBoxBenchAuth(args[4]);
        BoxSession::shared()->authorization()->setAuth(auth->data());
        BoxSession::shared()->authorization()->updateExpirationDate();
        Ref<BoxClient> boxClient = make<BoxClient>(BoxSession::shared());
        size_t failed = 0;
        if (args[0] == "--list") {
            const int rounds = std::stoi(args[6]);
            size_t entries = 0;
            const double start = bench::cpuSeconds(RUSAGE_SELF);
            for (int i = 0; i < rounds; ++i) {
                if (kind == "dropbox") {
                    Ref<String> path = String::fromUTF8(args[5]);
                    Ref<DropboxFolder> folder =
                        DropboxFolder::initWithService(nullptr, nullptr, nullptr, path.get(), path.get());
                    Ref<DropboxBenchListing> listing = make<DropboxBenchListing>(nullptr, nullptr, folder.get());
                    dropboxBenchStart(auth.get(), listing.get());
                    dropboxBoxBenchTurnUntil([&] { return listing->done; });
                    failed += listing->failed;
                    entries = folder->m_pSubEntries->count();
                } else {
                    Ref<BoxV2Folder> folder = BoxV2Folder::initWithService(box.get(), nullptr);
                    bool done = false;
                    boxClient->folderItems(
                        args[5],
                        [&](Ref<Array> listed) {
                            box->folderListed(folder.get(), listed.get());
                            done = true;
                        },
                        [&](BoxError*) {
                            ++failed;
                            done = true;
                        });
                    dropboxBoxBenchTurnUntil([&] { return done; });
                    entries = folder->m_pSubEntries->count();
                }
            }
            std::fprintf(stderr, "%zu entries a listing\n", entries);
            std::printf("%.6f\n", (bench::cpuSeconds(RUSAGE_SELF) - start) / rounds);
            return entries && !failed ? 0 : 1;
        }
        std::ifstream list(args[5]);
        std::vector<std::string> names;
        for (std::string line; std::getline(list, line);)
            if (!line.empty()) names.push_back(line);
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string local = args[6] + "/" + std::to_string(i) + ".bin";
            if (kind == "dropbox") {
                Ref<DropboxDocument> file =
                    DropboxDocument::initWithService(nullptr, nullptr, nullptr, String::fromUTF8(names[i]).get(),
                                                     String::fromUTF8("f").get(), String::fromUTF8("bin").get());
                file->setItemFullFileName(String::fromUTF8(local).get());
                Ref<DropboxBenchDownload> download = make<DropboxBenchDownload>(nullptr, nullptr, file.get());
                dropboxBenchStart(auth.get(), download.get());
                dropboxBoxBenchTurnUntil([&] { return download->done; });
                failed += download->failed;
            } else {
                bool done = false;
                boxClient->downloadFile(
                    names[i], local, [&] { done = true; },
                    [&](BoxError*) {
                        ++failed;
                        done = true;
                    });
                dropboxBoxBenchTurnUntil([&] { return done; });
            }
        }
        std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
        return failed ? 1 : 0;
    }
    if (args.size() == 3 && args[0] == "--map") {
        std::ifstream in(args[2], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%zu\n", dropboxBoxBenchMap(args[1], text, box.get()));
        return 0;
    }
    std::fprintf(stderr, "usage: see the top of bench/dropbox_box_bench.cpp\n");
    return 2;
}
