// The fixed-server WebDAV service's own side of bench/fixed_webdav_bench.py (which starts lighttpd
// over TLS and runs the peer):
//   fixed_webdav_bench AUTHORITY PORT USER PASSWORD UPLOADS
// A Soonr account (its real host name, which the network's test host map sends to 127.0.0.1:PORT,
// the certificate checked for that name against the test's authority) lists its top folder, then
// downloads every file listed there and uploads every file of the folder UPLOADS, one operation
// after another as the service runs them. Prints the processor seconds of the downloads and the
// uploads (the first listing, which signs in, left out) and exits 1 on any error.
//   fixed_webdav_bench --floor AUTHORITY PORT FILES UPLOADS
// The same bytes with no HTTP and no service (bench/cloud_transfer_floor.py): one TLS connection
// of the platform's client socket to the same name and authority takes FILES megabytes, each
// written to a file of its own and removed (as the downloads are), then sends every file of the
// folder UPLOADS as it reads them, and waits for the server's one-byte receipt. Prints the
// processor seconds from the connection's start to the receipt.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ClientSocket.h"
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


// The floor's side of one connection: megabytes in, each to a file, then the uploads out.
class FixedWebDAVFloor : public net::ClientSocketDelegate {
public:
    FixedWebDAVFloor(size_t files, std::vector<std::string> uploads, std::string folder)
        : m_files(files), m_uploads(std::move(uploads)), m_folder(std::move(folder)) {}

    std::unique_ptr<net::ClientSocket> socket;
    bool done = false;
    bool failed = false;

    void onClientSocketDidConnect(net::ClientSocket*) override { socket->readData(); }
    void onClientSocketDidRead(net::ClientSocket*, const uint8_t* bytes, size_t length) override {
        if (m_received >= m_files << 20) {
            // The receipt after the uploads.
            done = true;
            return;
        }
        for (size_t used = 0; used < length;) {
            if (!m_out) m_out = std::make_unique<std::ofstream>(currentFile(), std::ios::binary);
            const size_t piece = std::min(length - used, (size_t(1) << 20) - m_inFile);
            m_out->write(reinterpret_cast<const char*>(bytes + used), std::streamsize(piece));
            used += piece;
            m_inFile += piece;
            m_received += piece;
            if (m_inFile == size_t(1) << 20) {
                m_out.reset();
                std::filesystem::remove(currentFile());
                m_inFile = 0;
                ++m_written;
            }
        }
        if (m_received >= m_files << 20) sendNext();
        socket->readData();
    }
    void onClientSocketDidWrite(net::ClientSocket*, size_t) override { sendNext(); }
    void onClientSocketDidDisconnect(net::ClientSocket*) override {
        failed = !done;
        done = true;
    }

private:
    std::string currentFile() const { return m_folder + "/floor-" + std::to_string(m_written) + ".bin"; }

    // The uploads go out in 64 KiB blocks, at most four queued, as the client's uploads do.
    void sendNext() {
        while (socket->pendingWriteBytes() < 262144 && m_next < m_uploads.size()) {
            if (!m_in) m_in = std::make_unique<std::ifstream>(m_uploads[m_next], std::ios::binary);
            std::vector<uint8_t> block = socket->takeWrittenBuffer(65536);
            block.resize(65536);
            m_in->read(reinterpret_cast<char*>(block.data()), std::streamsize(block.size()));
            block.resize(size_t(m_in->gcount()));
            if (block.empty()) {
                m_in.reset();
                ++m_next;
                continue;
            }
            socket->writeData(std::move(block));
        }
    }

    size_t m_files;
    std::vector<std::string> m_uploads;
    std::string m_folder;
    std::unique_ptr<std::ofstream> m_out;
    std::unique_ptr<std::ifstream> m_in;
    size_t m_inFile = 0, m_received = 0, m_written = 0, m_next = 0;
};

int fixedWebDAVFloor(const std::vector<std::string>& args) {
    const net::ScopedTestHostRoute route({"webdav.soonr.com", 443, "127.0.0.1", uint16_t(std::stoi(args[2]))});
    std::vector<std::string> uploads;
    for (const auto& entry : std::filesystem::directory_iterator(args[4])) uploads.push_back(entry.path().string());
    std::sort(uploads.begin(), uploads.end());
    const std::string folder = std::filesystem::temp_directory_path() / "tsr-fixed-webdav-floor";
    std::filesystem::create_directories(folder);
    FixedWebDAVFloor floor(std::stoul(args[3]), uploads, folder);
    floor.socket = std::make_unique<net::ClientSocket>(&floor);
    floor.socket->addTrustedCertificateFile(args[1]);
    const double start = bench::cpuSeconds(RUSAGE_SELF);
    if (!floor.socket->connectToHost("webdav.soonr.com", 443, true)) return 1;
    while (!floor.done && floor.socket->runOneFor(1.0) != net::ClientSocket::RunNothingToDo) {
    }
    const double seconds = bench::cpuSeconds(RUSAGE_SELF) - start;
    std::filesystem::remove_all(folder);
    if (floor.failed || !floor.done) {
        std::fprintf(stderr, "the floor's connection failed: %s\n", floor.socket->lastError().c_str());
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "--floor") return fixedWebDAVFloor(args);
    if (args.size() != 5) {
        std::fprintf(stderr,
                     "usage: fixed_webdav_bench AUTHORITY PORT USER PASSWORD UPLOADS\n"
                     "       fixed_webdav_bench --floor AUTHORITY PORT FILES UPLOADS\n");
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
