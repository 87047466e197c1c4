// The fixed-server WebDAV service's own side of bench/fixed_webdav_bench.py (which starts lighttpd
// over TLS and runs the peer):
//   fixed_webdav_bench AUTHORITY PORT USER PASSWORD UPLOADS
// A Soonr account (its real host name, which the network's test host map sends to 127.0.0.1:PORT,
// the certificate checked for that name against the test's authority) lists its top folder, then
// downloads every file listed there and uploads every file of the folder UPLOADS, one operation
// after another as the service runs them. Prints the processor seconds of the downloads and the
// uploads (the first listing, which signs in, left out) and exits 1 on any error.
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/TestHostMap.h"
#include "webdav/FixedWebDAVServices.h"
#include "webdav/WebDAVItems.h"

namespace {

using namespace tsr;

size_t gFixedWebDAVBenchReports = 0;
size_t gFixedWebDAVBenchErrors = 0;

void fixedWebDAVBenchReport(Object*, Object*) { ++gFixedWebDAVBenchReports; }
void fixedWebDAVBenchError(Object*, Object* message) {
    std::fprintf(stderr, "error: %s\n", message ? message->description()->toUTF8().c_str() : "");
    ++gFixedWebDAVBenchErrors;
    ++gFixedWebDAVBenchReports;
}

void fixedWebDAVBenchWait(size_t reports) {
    while (gFixedWebDAVBenchReports < reports) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: fixed_webdav_bench AUTHORITY PORT USER PASSWORD UPLOADS\n");
        return 2;
    }
    CloudSetTrustedCertificateFileForTesting(args[0]);
    const net::ScopedTestHostRoute route({"webdav.soonr.com", 443, "127.0.0.1", uint16_t(std::stoi(args[1]))});
    Ref<Object> target = make<Object>();
    Ref<StorageService> account = StorageService::initForNewAccount(SoonrServiceDefinition::sharedManager());
    Ref<WebDAVService> service(cast<WebDAVService>(account.get()));
    service->setUsername(String::fromUTF8(args[2]));
    service->setPassword(String::fromUTF8(args[3]));
    service->setup();
    service->setGetDocumentsDelegate(target, &fixedWebDAVBenchReport);
    service->setLoadedDelegate(target, &fixedWebDAVBenchReport);
    service->setSavedDelegate(target, &fixedWebDAVBenchReport);
    service->setErrorDelegate(target, &fixedWebDAVBenchError);
    if (!service->loadFilesInBackground(true)) return 1;
    fixedWebDAVBenchWait(1);
    const Ref<MutableArray> entries = service->enumerateFiles(nullptr);
    if (gFixedWebDAVBenchErrors || !entries) return 1;

    std::vector<std::string> uploads;
    for (const auto& entry : std::filesystem::directory_iterator(args[4])) uploads.push_back(entry.path().string());
    size_t done = gFixedWebDAVBenchReports, downloads = 0;
    const double start = bench::cpuSeconds(RUSAGE_SELF);
    for (const Ref<Object>& entry : *entries) {
        auto* item = cast<CloudBaseItem>(entry.get());
        if (!item || item->isFolder()) continue;
        Ref<String> local;
        if (!service->loadFile(item, &local)) return 1;
        fixedWebDAVBenchWait(++done);
        ++downloads;
        if (local) std::filesystem::remove(local->toUTF8());
    }
    for (const std::string& path : uploads) {
        const std::string name = "up-" + std::filesystem::path(path).stem().string();
        if (!service->saveFile(String::fromUTF8(path), String::fromUTF8(name), nullptr, nullptr)) return 1;
        fixedWebDAVBenchWait(++done);
    }
    const double seconds = bench::cpuSeconds(RUSAGE_SELF) - start;
    std::fprintf(stderr, "%zu downloads, %zu uploads\n", downloads, uploads.size());
    std::printf("%.6f\n", seconds);
    return gFixedWebDAVBenchErrors ? 1 : 0;
}
