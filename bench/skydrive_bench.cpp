// The SkyDrive service's own side of bench/skydrive_bench.py (which starts the fake server and
// runs the peer):
//   --list CERT HOST TOKEN KEYS ROUNDS      ROUNDS forced listings of the top folder through the
//                                           service (its entries' request, the records made into
//                                           items); prints the processor seconds of one round
//   --download CERT HOST TOKEN KEYS FOLDER  every file of the top folder's sub-folder FOLDER
//                                           downloaded in pieces into the local copies; prints
//                                           the processor seconds of them all
//   --map FILE                              a saved listing answer read and made into items once
//                                           (for callgrind, counted inside skyDriveBenchMap)
// KEYS is a scratch folder for the key file, where the known access token is put as the kept
// sign-in.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudKeychainManager.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveService.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/RunLoop.h"

namespace {

using namespace tsr;

// Handed to the SDK by address when skyDriveBenchAccount sets it up.
class SkyDriveBenchIds : public CloudServiceIdProtocol {
public:
    Ref<String> skyDriveKey() override { return String::fromUTF8("bench"); }
    Ref<String> appProductCode() override { return String::fromUTF8("TSR"); }
};

// Counts the service's callbacks. The waits below compare these counts with a value noted before
// the request, so the counts only grow and are not reset between requests.
class SkyDriveBenchReports : public Object {
public:
    // The casts are unchecked: these functions may only be registered with a SkyDriveBenchReports
    // as the target, as skyDriveBenchAccount does.
    static void listed(Object* target, Object*) { ++static_cast<SkyDriveBenchReports*>(target)->listings; }
    static void loaded(Object* target, Object*) { ++static_cast<SkyDriveBenchReports*>(target)->loads; }
    static void failed(Object* target, Object*) { ++static_cast<SkyDriveBenchReports*>(target)->failures; }
    size_t listings = 0, loads = 0, failures = 0;
};

// Turns the main run loop until done() holds. The condition is tested first, so one that already
// holds costs no turn. There is no time limit, which is why the callers' conditions also accept a
// failure.
void skyDriveBenchTurnUntil(const std::function<bool()>& done) {
    while (!done()) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
}

// An account signed in with the known token, its top folder listed.
Ref<SkyDriveService> skyDriveBenchAccount(const std::vector<std::string>& args, SkyDriveBenchReports* reports) {
    // Static, so the address given to the SDK stays valid after this function returns.
    static SkyDriveBenchIds ids;
    CloudServiceSDK::sharedManager()->initialiseCloudServices(&ids);
    // The certificate, the addresses and the key folder are set before the service is created and
    // sends its first request.
    CloudSetTrustedCertificateFileForTesting(args[1]);
    SkyDriveClient::setAddressesForTesting(args[2], "https://" + args[2] + "/oauth20_authorize.srf",
                                           "https://" + args[2] + "/oauth20_token.srf");
    StorageService::setKeyStoreFolder(args[4]);
    Ref<SkyDriveService> service = Ref<SkyDriveService>(
        cast<SkyDriveService>(StorageService::initForNewAccount(SkyDriveServiceDefinition::sharedManager()).get()));
    Ref<CloudOAuthData> data = make<CloudOAuthData>();
    data->m_psAccessToken = String::fromUTF8(args[3]);
    data->m_uiExpiresIn = 3600;
    Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
    // Stored under the service's own key name and before the first listing, so that the listing
    // can run on this token without a sign-in.
    store->saveAuthentication(service->keyChainItemName().get(), data.get());
    service->setGetDocumentsDelegate(reports, &SkyDriveBenchReports::listed);
    service->setLoadedDelegate(reports, &SkyDriveBenchReports::loaded);
    service->setErrorDelegate(reports, &SkyDriveBenchReports::failed);
    service->loadFilesInBackground(false);
    // Relies on fresh counts: with reports used before, the sum would already be above zero and
    // the wait would end at once. A failure ends it too, and the service is still returned, so
    // callers have to look at failures themselves.
    skyDriveBenchTurnUntil([&] { return reports->listings + reports->failures > 0; });
    return service;
}

// Kept out of line so that callgrind sees it as a function of its own. Returns the number of
// entries made into items.
[[gnu::noinline]] size_t skyDriveBenchMap(SkyDriveService* service, const std::string& text) {
    Ref<Dictionary> answer = SkyDriveClient::parseAnswer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    Ref<SkyDriveFolder> folder = SkyDriveFolder::initWithService(service, nullptr);
    service->addListedEntries(folder.get(), answer.get());
    return folder->m_pSubEntries->count();
}

}  // namespace

int main(int argc, char** argv) {
    // The program's name is dropped, so args[0] is the mode and args[1] the first value after it.
    const std::vector<std::string> args(argv + 1, argv + argc);
    Ref<SkyDriveBenchReports> reports = make<SkyDriveBenchReports>();
    if (args.size() == 6 && args[0] == "--list") {
        Ref<SkyDriveService> service = skyDriveBenchAccount(args, reports.get());
        const int rounds = std::stoi(args[5]);
        // Taken after the sign-in and the first listing, which therefore stay out of the figure.
        // RUSAGE_SELF counts this process alone, not the server's work.
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        for (int i = 0; i < rounds; ++i) {
            // Noted before the request: if the listing were reported during the call itself, a
            // later reading would already include it and the wait would not end.
            const size_t before = reports->listings;
            service->loadFilesInBackground(true);
            skyDriveBenchTurnUntil([&] { return reports->listings > before || reports->failures; });
        }
        const double seconds = (bench::cpuSeconds(RUSAGE_SELF) - start) / rounds;
        const size_t entries = service->rootFolder() ? service->rootFolder()->m_pSubEntries->count() : 0;
        std::fprintf(stderr, "%zu entries a listing\n", entries);
        // Standard output carries the figure alone; the entry count goes to standard error.
        std::printf("%.6f\n", seconds);
        // An empty top folder counts as a failed run, as does any reported failure.
        return entries && !reports->failures ? 0 : 1;
    }
    if (args.size() == 6 && args[0] == "--download") {
        Ref<SkyDriveService> service = skyDriveBenchAccount(args, reports.get());
        SkyDriveFolder* folder = nullptr;
        Ref<MutableArray> top = service->enumerateFiles(nullptr);
        // The search goes on after a match, so of several folders with the same name the last is
        // taken.
        for (uint32_t i = 0; top && i < top->count(); ++i)
            if (auto* entry = cast<SkyDriveFolder>(top->objectAtIndex(i));
                entry && entry->itemName()->toUTF8() == args[5])
                folder = entry;
        if (!folder) return 1;
        size_t before = reports->listings;
        bool pending = false;
        folder->EnsureSubItemsAreLoaded(&pending);
        skyDriveBenchTurnUntil([&] { return reports->listings > before || reports->failures; });
        Ref<MutableArray> files = service->enumerateFiles(folder);
        // The sub-folder's listing is finished by now, so only the downloads are timed.
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        // One file at a time: the next is requested once loads has risen, 0 to 1 for the first
        // file, 1 to 2 for the second. After a failure the remaining waits return at once.
        for (uint32_t i = 0; i < files->count(); ++i) {
            const size_t loaded = reports->loads;
            Ref<String> local;
            service->loadFile(cast<CloudBaseItem>(files->objectAtIndex(i)), &local);
            skyDriveBenchTurnUntil([&] { return reports->loads > loaded || reports->failures; });
            if (i == 0 && local) std::fprintf(stderr, "first copy %s\n", local->toUTF8().c_str());
        }
        std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
        std::fprintf(stderr, "%zu files loaded\n", reports->loads);
        // Each file must have reported its load: three files need loads at 3 and no failure. An
        // empty folder passes with 0 and 0.
        return reports->failures || reports->loads != files->count() ? 1 : 0;
    }
    if (args.size() == 2 && args[0] == "--map") {
        std::ifstream in(args[1], std::ios::binary);
        // The parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Made directly, with no account or token, since mapping a saved answer sends no listing
        // request.
        Ref<SkyDriveService> service = make<SkyDriveService>();
        std::printf("%zu\n", skyDriveBenchMap(service.get(), text));
        return 0;
    }
    // An unknown mode or a wrong number of arguments ends here with 2, apart from the 1 of a
    // failed run.
    std::fprintf(stderr, "usage: see the top of bench/skydrive_bench.cpp\n");
    return 2;
}
