// One download through the HTTP client to a file, from the request to the file's rename: the
// worker's transfer, its writes and the progress reports posted to the main run loop, which this
// program turns as an application would. The server and the file are TSR_HTTP_BENCH_URL and
// TSR_HTTP_BENCH_FILE; bench/http_client_bench.py starts a loopback server and compares the
// processor time of the whole program with curl downloading the same file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"

namespace {

void DownloadToFile(benchmark::State& state) {
    const char* url = std::getenv("TSR_HTTP_BENCH_URL");
    const char* file = std::getenv("TSR_HTTP_BENCH_FILE");
    if (!url || !file) {
        state.SkipWithError("TSR_HTTP_BENCH_URL and TSR_HTTP_BENCH_FILE are not set");
        return;
    }
    uint64_t bytes = 0;
    for (auto _ : state) {
        tsr::Ref<tsr::HTTPClient> client = tsr::make<tsr::HTTPClient>(url);
        tsr::HTTPRequest request;
        request.downloadFile = file;
        bool finished = false, ok = false;
        uint64_t reports = 0;
        client->send(
            std::move(request),
            [&](const tsr::HTTPResponse& response) {
                finished = ok = true;
                bytes = response.bodyLength;
            },
            [&](const tsr::HTTPError& error) {
                finished = true;
                std::fprintf(stderr, "download failed: %s\n", error.message.c_str());
            },
            [&](uint64_t, uint64_t, uint64_t, uint64_t) { ++reports; });
        while (!finished) {
            if (tsr::RunLoop::mainRunLoop().runOnce() == 0) tsr::RunLoop::mainRunLoop().waitForWork(1.0);
        }
        tsr::RunLoop::mainRunLoop().runUntilIdle();
        if (!ok) {
            state.SkipWithError("the download failed");
            return;
        }
        state.counters["progress reports"] = static_cast<double>(reports);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(DownloadToFile)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();
