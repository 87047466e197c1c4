// Our enhanced-metafile reader against emf2svg's conversion of the same generated metafile of
// several megabytes (polygons, polylines, shapes, fonts, text and bitmaps), in the same process.
// Prints the time ratio (goal: at most 0.5) and our peak memory against the file's size. Built
// only where libemf2svg is installed.
#include <benchmark/benchmark.h>
#include <emf2svg.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/MetafileBenchReport.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "engine/foundation/ErrorOb.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void record(Bytes& b, uint32_t type, Bytes payload) {
    while (payload.size() % 4) payload.push_back(0);
    put32(b, type);
    put32(b, uint32_t(8 + payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
}

Bytes dwords(std::initializer_list<uint32_t> values) {
    Bytes p;
    for (uint32_t v : values) put32(p, v);
    return p;
}

// An 8 × 8 24-bit bitmap stretched to the page: the info header, then its rows.
Bytes stretchDIBits(uint32_t i) {
    Bytes p = dwords({0, 0, 800, 800, (i * 37) % 9000, (i * 41) % 9000, 0, 0, 8, 8});
    const uint32_t bitsOffset = 80 + 40;
    for (uint32_t v : {80u, 40u, bitsOffset, 8u * 8u * 3u, 0u, 0x00CC0020u, 400u, 400u}) put32(p, v);
    for (uint32_t v : {40u, 8u, 8u}) put32(p, v);
    put16(p, 1);
    put16(p, 24);
    for (uint32_t v : {0u, 192u, 2835u, 2835u, 0u, 0u}) put32(p, v);
    for (uint32_t k = 0; k < 8 * 8 * 3; ++k) p.push_back(uint8_t(i * 3 + k));
    return p;
}

// A drawing as a drawing program writes one, repeated to about 8 MB.
Bytes generatedMetafile() {
    Bytes b;
    Bytes header =
        dwords({0, 0, 10000, 10000, 0, 0, 264583, 264583, 0x464D4520, 0x10000, 0, 0, 8, 0, 0, 0, 1920, 1080, 508, 286});
    record(b, 0x01, header);
    record(b, 0x11, dwords({1}));
    record(b, 0x09, dwords({10000, 10000}));
    record(b, 0x0B, dwords({1000, 1000}));
    for (uint32_t i = 0; b.size() < (8u << 20); ++i) {
        record(b, 0x26, dwords({1, 0, 1 + i % 5, 0, i & 0xFF}));
        record(b, 0x25, dwords({1}));
        record(b, 0x27, dwords({2, 0, 0x2030 + i % 7, 0}));
        record(b, 0x25, dwords({2}));
        Bytes p = dwords({0, 0, 10000, 10000, 40});
        for (uint32_t k = 0; k < 40; ++k) {
            put16(p, (i * 7 + k * 97) % 10000);
            put16(p, (i * 13 + k * 89) % 10000);
        }
        record(b, (i % 2) ? 0x56 : 0x57, p);
        record(b, 0x2B, dwords({(i * 3) % 9000, (i * 5) % 9000, (i * 3) % 9000 + 500, (i * 5) % 9000 + 500}));
        record(b, 0x2A, dwords({(i * 11) % 9000, (i * 7) % 9000, (i * 11) % 9000 + 300, (i * 7) % 9000 + 300}));
        p = dwords({3, uint32_t(-120), 0, 0, 0, 400, 0, 0});
        for (const char16_t* c = u"Liberation Sans"; *c; ++c) put16(p, *c);
        p.resize(4 + 92, 0);
        record(b, 0x52, p);
        record(b, 0x25, dwords({3}));
        const char16_t text[] = u"Tessary text";
        p = dwords({0, 0, 10000, 10000, 1, 0, 0, (i * 17) % 10000, (i * 19) % 10000, 12, 76, 0, 0, 0, 0, 0, 76 + 24});
        for (const char16_t* c = text; *c; ++c) put16(p, *c);
        for (int k = 0; k < 12; ++k) put32(p, 60);
        record(b, 0x54, p);
        if (i % 8 == 0) record(b, 0x51, stretchDIBits(i));
        for (uint32_t k : {1u, 2u, 3u}) record(b, 0x28, dwords({k}));
    }
    record(b, 0x0E, dwords({0, 16, 20}));
    // The header's byte and record counts.
    uint32_t records = 0;
    for (size_t at = 0; at + 8 <= b.size(); ++records)
        at += size_t(b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | uint32_t(b[at + 7]) << 24);
    auto patch32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
    };
    patch32(48, uint32_t(b.size()));
    patch32(52, records);
    if (const char* dump = std::getenv("TSR_EMF_BENCH_DUMP")) {
        if (FILE* out = std::fopen(dump, "wb")) {
            std::fwrite(b.data(), 1, b.size(), out);
            std::fclose(out);
        }
    }
    return b;
}

const Bytes& corpus() {
    static const Bytes bytes = generatedMetafile();
    return bytes;
}

void BM_TessaryEMFRead(benchmark::State& state) {
    const Bytes& bytes = corpus();
    for (auto _ : state) {
        tsr::ErrorOb error;
        tsr::Ref<tsr::EMFObject> metafile =
            tsr::EMFHelper::ReadFromEMFData(bytes.data(), uint32_t(bytes.size()), &error);
        if (!metafile || metafile->m_pRecords.back()->Type_ != 0x0E) state.SkipWithError("not read whole");
        benchmark::DoNotOptimize(metafile);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

// One conversion of bytes to SVG by emf2svg, EMF+ records left alone as our reader leaves them.
bool emf2svgOnce(Bytes& bytes) {
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("svg");
    options.svgDelimiter = true;
    options.imgWidth = 1000;
    options.imgHeight = 1000;
    char* svg = nullptr;
    size_t length = 0;
    const int status = emf2svg(reinterpret_cast<char*>(bytes.data()), bytes.size(), &svg, &length, &options);
    benchmark::DoNotOptimize(length);
    std::free(svg);
    return status != 0 && length > 0;
}

void BM_Emf2svg(benchmark::State& state) {
    Bytes bytes = corpus();
    for (auto _ : state)
        if (!emf2svgOnce(bytes)) state.SkipWithError("emf2svg failed");
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

BENCHMARK(BM_TessaryEMFRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Emf2svg)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Bytes& bytes = corpus();
    const double ours = tsr::bench::BestSeconds(5, [] {
        tsr::ErrorOb error;
        auto metafile = tsr::EMFHelper::ReadFromEMFData(corpus().data(), uint32_t(corpus().size()), &error);
        benchmark::DoNotOptimize(metafile);
    });
    tsr::ErrorOb error;
    const size_t records =
        tsr::EMFHelper::ReadFromEMFData(bytes.data(), uint32_t(bytes.size()), &error)->m_pRecords.size();
    const long peakKB = tsr::bench::PeakResidentKB();
    static Bytes copy;
    copy = bytes;
    const double theirs = tsr::bench::BestSeconds(5, [] { emf2svgOnce(copy); });
    tsr::bench::PrintMetafileComparison(bytes.size(), records, ours, "emf2svg", theirs, "<= 0.5", peakKB,
                                        "the corpus and our reads, before emf2svg runs");
    return 0;
}
