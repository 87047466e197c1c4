// The storage adapters' two floors, our side of bench/cloud_floor_bench.py (which starts the
// fake server and runs the peers):
//   --parse FILE ROUNDS        the JSON text of FILE read into objects (and let go) ROUNDS times;
//                              prints the processor seconds of one reading
//   --get CERT URL COUNT AUTH  COUNT GETs of URL one after another through the platform's HTTP
//                              client, AUTH the Authorization field's value; prints the processor
//                              seconds of them all
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/JSONSerialization.h"

namespace {

using namespace tsr;

int cloudFloorParse(const std::string& path, int rounds) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t read = 0;
    const double start = bench::cpuSeconds(RUSAGE_SELF);
    for (int i = 0; i < rounds; ++i) read += bool(JSONSerialization::JSONObjectWithBytes(text.data(), text.size()));
    std::printf("%.6f\n", (bench::cpuSeconds(RUSAGE_SELF) - start) / rounds);
    return read == size_t(rounds) ? 0 : 1;
}

int cloudFloorGet(const std::string& cert, const std::string& url, int count, const std::string& authorization) {
    Ref<HTTPClient> client = make<HTTPClient>(url);
    client->setPinnedCertificateFile(cert);
    size_t ended = 0, failed = 0, bytes = 0;
    const double start = bench::cpuSeconds(RUSAGE_SELF);
    for (int i = 0; i < count; ++i) {
        HTTPRequest request;
        request.headers.emplace_back("Authorization", authorization);
        client->send(
            std::move(request),
            [&](HTTPResponse& response) {
                bytes += response.body.size();
                ++ended;
            },
            [&](const HTTPError& error) {
                std::fprintf(stderr, "failed: %s\n", error.message.c_str());
                ++ended;
                ++failed;
            });
        while (ended < size_t(i + 1)) {
            RunLoop::mainRunLoop().waitForWork(0.05);
            RunLoop::mainRunLoop().runOnce();
        }
    }
    std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
    std::fprintf(stderr, "%zu bytes in all\n", bytes);
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--parse") return cloudFloorParse(args[1], std::stoi(args[2]));
    if (args.size() == 5 && args[0] == "--get") return cloudFloorGet(args[1], args[2], std::stoi(args[3]), args[4]);
    std::fprintf(stderr, "usage: see the top of bench/cloud_floor_bench.cpp\n");
    return 2;
}
