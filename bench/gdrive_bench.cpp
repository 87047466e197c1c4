// The Drive client's own side of bench/gdrive_bench.py (which starts the fake server and runs
// the peer):
//   --list CERT HOST TOKEN FOLDERID ROUNDS  ROUNDS listings of the folder (children query with
//                                           its pages, then the batches of file gets), the
//                                           records made into items; prints the processor
//                                           seconds of one round
//   --download CERT HOST TOKEN LIST FOLDER  every download URL of the file LIST (one a line)
//                                           fetched into FOLDER as the session stores downloads;
//                                           prints the processor seconds of them all
//   --map FILE IDS                          a saved batch answer for IDS requests read and made
//                                           into items once (for callgrind, counted inside
//                                           gdriveBenchMap)
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/GDrive/GoogleService.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/RunLoop.h"

namespace {

using namespace tsr;


class GDriveBenchListing : public GDataGetFoldersAndFilesNotifier {
public:
    using GDataGetFoldersAndFilesNotifier::GDataGetFoldersAndFilesNotifier;
    using GDataNotifier::Finished;
    void Finished(CloudBaseItem* folder) override {
        GDataGetFoldersAndFilesNotifier::Finished(folder);
        done = true;
    }
    bool done = false;
};

class GDriveBenchDownload : public GDataGetFileContentsNotifier {
public:
    GDriveBenchDownload(GDriveSession* session, GDataDocBase* document, size_t* ended, size_t* failed)
        : GDataGetFileContentsNotifier(session, document), m_ended(ended), m_failed(failed) {}
    using GDataNotifier::Finished;
    void Finished() override { ++*m_ended; }
    void FinishedWithError(GDataError* error) override {
        std::fprintf(stderr, "failed: %d\n", error ? error->GetErrorCode() : 0);
        ++*m_ended;
        ++*m_failed;
    }

private:
    size_t* m_ended;
    size_t* m_failed;
};

Ref<GDriveSession> gdriveBenchSession(const std::string& cert, const std::string& host, const std::string& token) {
    CloudSetTrustedCertificateFileForTesting(cert);
    GDriveClient::setHostsForTesting(host, {});
    Ref<GDriveSession> session = GDriveSession::init(nullptr);
    Ref<CloudOAuthAuthorization> auth = make<CloudOAuthAuthorization>();
    Ref<CloudOAuthData> data = make<CloudOAuthData>();
    data->m_psAccessToken = String::fromUTF8(token);
    data->m_uiExpiresIn = 3600;
    auth->setAuth(data.get());
    auth->updateExpirationDate();
    GDriveSession::GetService()->setAuthorization(auth.get());
    return session;
}

void gdriveBenchTurnUntil(const std::function<bool()>& done) {
    while (!done()) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
}

[[gnu::noinline]] size_t gdriveBenchMap(GoogleService* service, const std::string& text, size_t count) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < count; ++i) ids.push_back("id" + std::to_string(i));
    std::vector<Ref<MutableDictionary>> successes;
    size_t failures = 0;
    GDriveClient::readBatchAnswer("multipart/mixed; boundary=batch_reply",
                                  reinterpret_cast<const uint8_t*>(text.data()), text.size(), ids, successes, failures);
    Ref<MutableArray> items = MutableArray::create();
    GDriveSession::ReadItemsFromFeed(successes, kGDataAllKinds, items.get(), service, nullptr);
    return items->count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Ref<GoogleService> service = make<GoogleService>();
    if (args.size() == 6 && args[0] == "--list") {
        Ref<GDriveSession> session = gdriveBenchSession(args[1], args[2], args[3]);
        const int rounds = std::stoi(args[5]);
        size_t entries = 0;
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        for (int i = 0; i < rounds; ++i) {
            Ref<GDataFolder> folder = GDataFolder::init(service.get());
            Ref<GDriveBenchListing> listing = make<GDriveBenchListing>(session.get());
            listing->m_pParentFolder = folder.get();
            GDataHelper::getFoldersAndFiles(session.get(), kGDataAllKinds, listing.get(), args[4], service.get());
            gdriveBenchTurnUntil([&] { return listing->done; });
            entries = folder->entries()->count();
        }
        const double seconds = (bench::cpuSeconds(RUSAGE_SELF) - start) / rounds;
        std::fprintf(stderr, "%zu entries a listing\n", entries);
        std::printf("%.6f\n", seconds);
        return entries ? 0 : 1;
    }
    if (args.size() == 6 && args[0] == "--download") {
        Ref<GDriveSession> session = gdriveBenchSession(args[1], args[2], args[3]);
        std::ifstream list(args[4]);
        std::vector<std::string> urls;
        for (std::string line; std::getline(list, line);)
            if (!line.empty()) urls.push_back(line);
        size_t ended = 0, failed = 0;
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        for (size_t i = 0; i < urls.size(); ++i) {
            Ref<GDataDocument> document = GDataDocument::init(service.get());
            document->m_pDriveFile = MutableDictionary::create();
            document->m_pDriveFile->setObjectForKey(String::fromUTF8(urls[i]), String::fromUTF8("downloadUrl"));
            Ref<GDriveBenchDownload> notifier =
                make<GDriveBenchDownload>(session.get(), document.get(), &ended, &failed);
            const Ref<String> path = String::fromUTF8(args[5] + "/" + std::to_string(i) + ".bin");
            GDataHelper::getFileContents(session.get(), document.get(), path.get(), notifier.get());
            gdriveBenchTurnUntil([&] { return ended == i + 1; });
        }
        std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
        return failed ? 1 : 0;
    }
    if (args.size() == 3 && args[0] == "--map") {
        std::ifstream in(args[1], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%zu\n", gdriveBenchMap(service.get(), text, std::stoul(args[2])));
        return 0;
    }
    std::fprintf(stderr, "usage: see the top of bench/gdrive_bench.cpp\n");
    return 2;
}
