// One WebDAV folder listing through the client, from the request to the sorted items: connect,
// PROPFIND with Depth 1, frame the multi-status answer, read it into items and sort them. The
// server is lighttpd on the loopback port TSR_WEBDAV_BENCH_PORT, listing TSR_WEBDAV_BENCH_PATH;
// bench/webdav_client_bench.py starts it and compares the time with curl and lxml.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "tests/webdav/WebDAVClientProbe.h"

namespace {

void ListFolder(benchmark::State& state) {
    const char* port = std::getenv("TSR_WEBDAV_BENCH_PORT");
    const char* path = std::getenv("TSR_WEBDAV_BENCH_PATH");
    if (!port || !path) {
        state.SkipWithError("TSR_WEBDAV_BENCH_PORT and TSR_WEBDAV_BENCH_PATH are not set");
        return;
    }
    size_t items = 0;
    for (auto _ : state) {
        tsr::Ref<tsr::HTTPAuthContext> context = tsr::HTTPAuthContext::init(nullptr, nullptr);
        const tsr::testing::WebDAVListingRun run =
            tsr::testing::RunWebDAVListing("127.0.0.1", static_cast<uint32_t>(std::atoi(port)), false, path, context);
        if (!run.ok) {
            state.SkipWithError("the listing failed");
            return;
        }
        items = run.probe->m_pItems->count();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}

}  // namespace

BENCHMARK(ListFolder)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();
