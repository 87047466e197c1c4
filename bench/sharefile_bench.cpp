// The ShareFile service's own side of bench/sharefile_bench.py (which starts the fake server and
// runs the peer). Each mode signs in (subdomain "acme" of DOMAIN) and lists the root first:
//   --list CERT DOMAIN USER PASSWORD FOLDER ROUNDS  ROUNDS listings of the root's folder FOLDER,
//                                                   each answer parsed and mapped into items;
//                                                   prints the processor seconds of one round
//   --download CERT DOMAIN USER PASSWORD FOLDER     every file of the root's folder FOLDER
//                                                   downloaded as the service loads files, one
//                                                   after another; prints the processor seconds
//                                                   of them all
//   --map FILE                                      a saved listing answer parsed and mapped once
//                                                   (for callgrind, counted inside
//                                                   shareFileBenchMap)
//   --floor CERT REQUESTS                           the floor under the service
//                                                   (bench/cloud_transfer_floor.py): the requests
//                                                   of REQUESTS, one a line, "json URL" (the answer
//                                                   read as the client reads answers, then let go)
//                                                   or "link URL FILE" (the link answer read, then
//                                                   the link's bytes into FILE through a partial
//                                                   file renamed into place), one after another
//                                                   through the platform's HTTP client with no
//                                                   service around it; prints their processor
//                                                   seconds
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/ShareFile/ShareFileService.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"

namespace {

using namespace tsr;

size_t gShareFileBenchReports = 0;
size_t gShareFileBenchErrors = 0;

void shareFileBenchReport(Object*, Object*) { ++gShareFileBenchReports; }
void shareFileBenchError(Object*, Object* message) {
    std::fprintf(stderr, "error: %s\n", message ? message->description()->toUTF8().c_str() : "");
    ++gShareFileBenchErrors;
    ++gShareFileBenchReports;
}

void shareFileBenchWait(size_t reports) {
    while (gShareFileBenchReports < reports) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
}

ShareFileFolder* shareFileBenchFolder(ShareFileFolder* parent, const std::string& name) {
    for (uint32_t i = 0; parent && i < parent->m_pSubEntries->count(); ++i) {
        auto* folder = cast<ShareFileFolder>(parent->m_pSubEntries->objectAtIndex(i));
        if (folder && folder->itemName() && folder->itemName()->toUTF8() == name) return folder;
    }
    return nullptr;
}

// Signed in and the root listed; the account and its report target.
Ref<ShareFileService> shareFileBenchSignIn(const std::vector<std::string>& args, Object* target) {
    ShareFileClient::setTrustedCertificateFileForTesting(args[1]);
    Ref<StorageService> account = StorageService::initForNewAccount(ShareFileServiceDefinition::sharedManager());
    Ref<ShareFileService> service(cast<ShareFileService>(account.get()));
    service->setUsername(String::fromUTF8(args[3]));
    service->setPassword(String::fromUTF8(args[4]));
    service->setDomain(args[2]);
    service->setSubDomain("acme");
    service->setGetDocumentsDelegate(target, &shareFileBenchReport);
    service->setLoadedDelegate(target, &shareFileBenchReport);
    service->setErrorDelegate(target, &shareFileBenchError);
    service->loadFilesInBackground(true);
    shareFileBenchWait(1);
    return service;
}

[[gnu::noinline]] size_t shareFileBenchMap(ShareFileService* service, const std::string& text) {
    std::string why;
    Ref<Dictionary> answer = ShareFileParseAnswer(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &why);
    Ref<ShareFileFolder> folder = ShareFileFolder::initWithService(service, nullptr);
    service->operationSucceeded(folder.get(), answer.get());
    return folder->m_pSubEntries->count();
}

// One GET through the client, waited for; the response, or false on a failure.
bool shareFileBenchGet(HTTPClient& client, HTTPRequest request, HTTPResponse* out) {
    bool ended = false, ok = false;
    client.send(
        std::move(request),
        [&](HTTPResponse& response) {
            *out = std::move(response);
            ok = ended = true;
        },
        [&](const HTTPError& error) {
            std::fprintf(stderr, "failed: %s\n", error.message.c_str());
            ended = true;
        });
    while (!ended) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
    return ok;
}

int shareFileBenchFloor(const std::string& cert, const std::string& requests) {
    std::ifstream in(requests);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (!fields.empty()) lines.push_back(fields);
    }
    Ref<HTTPClient> client = make<HTTPClient>("https://localhost");
    client->setPinnedCertificateFile(cert);
    const double start = bench::cpuSeconds(RUSAGE_SELF);
    for (const std::vector<std::string>& fields : lines) {
        HTTPRequest request;
        request.path = fields.at(1);
        HTTPResponse response;
        if (!shareFileBenchGet(*client, std::move(request), &response)) return 1;
        std::string why;
        Ref<Dictionary> answer = ShareFileParseAnswer(response.body.data(), response.body.size(), &why);
        if (!answer) return 1;
        if (fields[0] != "link") continue;
        auto* link = cast<String>(answer->objectForKey(String::fromUTF8("value").get()));
        if (!link) return 1;
        HTTPRequest download;
        download.path = link->toUTF8();
        download.downloadFile = fields.at(2);
        if (!shareFileBenchGet(*client, std::move(download), &response)) return 1;
    }
    std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Ref<Object> target = make<Object>();
    if (args.size() == 7 && args[0] == "--list") {
        Ref<ShareFileService> service = shareFileBenchSignIn(args, target.get());
        ShareFileFolder* big = shareFileBenchFolder(service->rootFolder(), args[5]);
        if (!big || gShareFileBenchErrors) return 1;
        const int rounds = std::stoi(args[6]);
        size_t entries = 0;
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        for (int i = 0; i < rounds; ++i) {
            Ref<ShareFileFolder> folder = ShareFileFolder::initWithService(service.get(), service->rootFolder());
            folder->m_psId = big->m_psId;
            folder->setItemName(big->itemName());
            const size_t before = gShareFileBenchReports;
            service->loadFolderContents(folder.get());
            shareFileBenchWait(before + 1);
            entries = folder->m_pSubEntries->count();
        }
        const double seconds = (bench::cpuSeconds(RUSAGE_SELF) - start) / rounds;
        std::fprintf(stderr, "%zu entries a listing\n", entries);
        std::printf("%.6f\n", seconds);
        return gShareFileBenchErrors ? 1 : 0;
    }
    if (args.size() == 6 && args[0] == "--download") {
        Ref<ShareFileService> service = shareFileBenchSignIn(args, target.get());
        ShareFileFolder* files = shareFileBenchFolder(service->rootFolder(), args[5]);
        if (!files || gShareFileBenchErrors) return 1;
        bool loading = false;
        files->EnsureSubItemsAreLoaded(&loading);
        shareFileBenchWait(2);
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        size_t done = gShareFileBenchReports;
        for (uint32_t i = 0; i < files->m_pSubEntries->count(); ++i) {
            auto* document = cast<ShareFileDocument>(files->m_pSubEntries->objectAtIndex(i));
            if (!document) continue;
            Ref<String> local;
            if (!service->loadFile(document, &local)) return 1;
            shareFileBenchWait(++done);
        }
        std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
        return gShareFileBenchErrors ? 1 : 0;
    }
    if (args.size() == 3 && args[0] == "--floor") return shareFileBenchFloor(args[1], args[2]);
    if (args.size() == 2 && args[0] == "--map") {
        std::ifstream in(args[1], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Ref<ShareFileService> service = make<ShareFileService>();
        std::printf("%zu\n", shareFileBenchMap(service.get(), text));
        return 0;
    }
    std::fprintf(stderr, "usage: see the top of bench/sharefile_bench.cpp\n");
    return 2;
}
