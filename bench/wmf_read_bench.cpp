// Our metafile reader against libwmf's scan (wmf_lite_create, wmf_mem_open, wmf_scan) on the same
// generated metafile of several megabytes, in the same process. Prints the time ratio (goal: at
// most 1) and our peak memory against the file's size. Built only where libwmf is installed.
#include <benchmark/benchmark.h>
#include <libwmf/api.h>
#include <libwmf/ipa.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/MetafileBenchReport.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, whatever the machine's own order: 0x0324 goes out as 24 03. Bits above the
// sixteenth are dropped.
void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// The size field counts 16-bit words and includes its own two words and the function word, so a
// payload of five words (10 bytes) gives 3 + 5 = 8. The payload must have an even number of bytes:
// the division would drop an odd one, and a reader stepping by the size would land one byte early
// on the next record.
void record(Bytes& b, uint16_t function, const Bytes& payload) {
    put32(b, uint32_t(3 + payload.size() / 2));
    put16(b, function);
    b.insert(b.end(), payload.begin(), payload.end());
}

// A drawing of pens, brushes, fonts, polygons, polylines, rectangles, ellipses and text, as a
// drawing program writes one, repeated to about 8 MB.
Bytes generatedMetafile() {
    Bytes b;
    // The placeable header takes 22 bytes: 4 + 2 + 8 + 2 + 4, then the checksum word at offset 20,
    // which stays zero until the rest is known.
    put32(b, 0x9AC6CDD7);
    put16(b, 0);
    for (uint32_t v : {0u, 0u, 10000u, 10000u}) put16(b, v);
    put16(b, 1440);
    put32(b, 0);
    put16(b, 0);
    // The metafile header follows at offset 22 and is 18 bytes long, the 9 words it states itself,
    // so the records begin at 40. The file size and the largest record are written as zeros here
    // and patched at the end.
    for (uint32_t v : {1u, 9u, 0x300u, 0u, 0u, 8u}) put16(b, v);
    put32(b, 0);
    put16(b, 0);
    Bytes p;
    // Fills the shared p and returns a copy. A payload built by hand in p must therefore be
    // recorded before the next call, which clears it.
    auto words = [&](std::initializer_list<uint32_t> values) {
        p.clear();
        for (uint32_t v : values) put16(p, v);
        return p;
    };
    record(b, 0x020B, words({0, 0}));
    record(b, 0x020C, words({10000, 10000}));
    // The size is tested before each round, so the last round runs past 8,388,608 bytes and always
    // ends complete.
    for (uint32_t i = 0; b.size() < (8u << 20); ++i) {
        record(b, 0x02FA, words({0, 1 + i % 5, 0, uint32_t(i & 0xFF), 0x10}));
        record(b, 0x012D, words({0}));
        record(b, 0x02FC, words({0, 0x2030, 0x40, 0}));
        record(b, 0x012D, words({1}));
        p.clear();
        put16(p, 40);
        // Forty points of two words after the count make 81 words, so this record's size is 84,
        // the largest in the file. The remainders keep the points inside the 10000 by 10000
        // extent.
        for (uint32_t k = 0; k < 40; ++k) {
            put16(p, (i * 7 + k * 97) % 10000);
            put16(p, (i * 13 + k * 89) % 10000);
        }
        record(b, (i % 2) ? 0x0324 : 0x0325, p);
        record(b, 0x041B, words({(i * 3) % 9000 + 500, (i * 5) % 9000 + 500, (i * 3) % 9000, (i * 5) % 9000}));
        record(b, 0x0418, words({(i * 11) % 9000 + 300, (i * 7) % 9000 + 300, (i * 11) % 9000, (i * 7) % 9000}));
        p.clear();
        put16(p, 0xFFF4);
        for (int k = 0; k < 4; ++k) put16(p, 0);
        put16(p, 400);
        for (int k = 0; k < 8; ++k) p.push_back(0);
        for (const char* c = "Liberation Sans"; *c; ++c) p.push_back(uint8_t(*c));
        // The 15 letters of the name and 17 zeros fill 32 bytes, which ends the name and keeps the
        // payload even, at 52 bytes.
        p.resize(p.size() + 17, 0);
        record(b, 0x02FB, p);
        record(b, 0x012D, words({2}));
        p.clear();
        // The count must match the text below. Twelve characters need no padding; an odd number
        // would need one more byte before the coordinates.
        put16(p, 12);
        for (const char* c = "Tessary text"; *c; ++c) p.push_back(uint8_t(*c));
        put16(p, (i * 17) % 10000);
        put16(p, (i * 19) % 10000);
        record(b, 0x0521, p);
        for (uint32_t k : {0u, 1u, 2u}) record(b, 0x01F0, words({k}));
    }
    // The closing record has no payload and a size of 3. BM_TessaryWMFRead looks for its function
    // number, 0, to tell that the whole file was read.
    record(b, 0x0000, {});
    // The metafile header's size and largest record (libwmf sizes its record buffer from it), and
    // the placeable header's checksum: the XOR of its first ten words.
    uint32_t largest = 0;
    // Steps from record to record by the sizes just written. Each is at least 3 words, so the walk
    // always advances, and it ends exactly at the end of the buffer.
    for (size_t at = 40; at + 6 <= b.size();) {
        const uint32_t words = uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
        largest = std::max(largest, words);
        at += 2 * size_t(words);
    }
    // Counted without the 22 bytes of the placeable header. At over four million words the value
    // needs both halves of the field.
    const uint32_t fileWords = uint32_t((b.size() - 22) / 2);
    auto patch16 = [&](size_t at, uint32_t v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    patch16(22 + 6, fileWords & 0xFFFF);
    patch16(22 + 8, fileWords >> 16);
    patch16(22 + 12, largest & 0xFFFF);
    patch16(22 + 14, largest >> 16);
    uint32_t checksum = 0;
    for (size_t at = 0; at < 20; at += 2) checksum ^= uint32_t(b[at] | b[at + 1] << 8);
    patch16(20, checksum);
    if (const char* dump = std::getenv("TSR_WMF_BENCH_DUMP")) {
        if (FILE* out = std::fopen(dump, "wb")) {
            std::fwrite(b.data(), 1, b.size(), out);
            std::fclose(out);
        }
    }
    return b;
}

// Built once, on first use, and shared, so both readers get the same bytes. The benchmarks fetch
// it before their loops, which keeps the generation out of the measured time.
const Bytes& corpus() {
    static const Bytes bytes = generatedMetafile();
    return bytes;
}

void BM_TessaryWMFRead(benchmark::State& state) {
    const Bytes& bytes = corpus();
    for (auto _ : state) {
        tsr::ErrorOb error;
        tsr::Ref<tsr::WMFObject> metafile =
            tsr::WMFHelper::ReadFromWMFData(bytes.data(), uint32_t(bytes.size()), &error);
        if (!metafile || metafile->m_pRecords.back()->RecordFunction != 0) state.SkipWithError("not read whole");
        benchmark::DoNotOptimize(metafile);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

void libwmfMapFont(wmfAPI*, wmfFont*) {}
// Half a unit for each byte, so "Tessary text" is 6.0 wide, with no font consulted.
float libwmfStringWidth(wmfAPI*, wmfFont*, char* text) { return float(std::strlen(text)) * 0.5f; }

void libwmfDeviceNothing(wmfAPI*) {}

// The light interface needs a device layer even to scan: one that opens and closes nothing and
// reads bitmaps with the library's own reader.
void libwmfScanDevice(wmfAPI* api) {
    // Allocated through the api, so it is released with it in wmf_lite_destroy. The zeroed table
    // leaves the remaining entries null.
    auto* device = static_cast<wmfFunctionReference*>(wmf_calloc(api, 1, sizeof(wmfFunctionReference)));
    device->device_open = libwmfDeviceNothing;
    device->device_close = libwmfDeviceNothing;
    device->bmp_read = wmf_ipa_bmp_read;
    device->bmp_free = wmf_ipa_bmp_free;
    api->function_reference = device;
}

// One scan of bytes with libwmf's light interface, which asks for the device layer and the two
// font callbacks.
bool libwmfScanOnce(Bytes& bytes) {
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = libwmfScanDevice;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_lite_create(&api, flags, &options) != wmf_E_None) return false;
    wmfFontData fonts{};
    // The api keeps only a pointer to this local, which is why it is set to null again before the
    // api is destroyed.
    fonts.map = libwmfMapFont;
    fonts.stringwidth = libwmfStringWidth;
    api->font_data = &fonts;
    wmfD_Rect box{};
    const bool opened = wmf_mem_open(api, bytes.data(), long(bytes.size())) == wmf_E_None;
    // The scan runs only on an opened buffer, and only an opened one is closed; the api is
    // destroyed in either case.
    const bool scanned = opened && wmf_scan(api, 0, &box) == wmf_E_None;
    if (opened) wmf_mem_close(api);
    api->font_data = nullptr;
    wmf_lite_destroy(api);
    benchmark::DoNotOptimize(box);
    return scanned;
}

void BM_LibwmfScan(benchmark::State& state) {
    // A copy of its own, because wmf_mem_open takes a pointer to writable bytes.
    Bytes bytes = corpus();
    for (auto _ : state)
        if (!libwmfScanOnce(bytes)) state.SkipWithError("wmf_scan failed");
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

BENCHMARK(BM_TessaryWMFRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibwmfScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Bytes& bytes = corpus();
    const double ours = tsr::bench::BestSeconds(7, [] {
        tsr::ErrorOb error;
        auto metafile = tsr::WMFHelper::ReadFromWMFData(corpus().data(), uint32_t(corpus().size()), &error);
        benchmark::DoNotOptimize(metafile);
    });
    tsr::ErrorOb error;
    // A separate read outside the timing, only to count the records, the closing one included.
    const size_t records =
        tsr::WMFHelper::ReadFromWMFData(bytes.data(), uint32_t(bytes.size()), &error)->m_pRecords.size();
    // Taken before the copy and the libwmf runs below, since a process's peak never falls again
    // and would include them.
    const long peakKB = tsr::bench::PeakResidentKB();
    // Static, so that the lambda can use it without a capture.
    static Bytes copy;
    copy = bytes;
    const double theirs = tsr::bench::BestSeconds(7, [] { libwmfScanOnce(copy); });
    tsr::bench::PrintMetafileComparison(bytes.size(), records, ours, "libwmf scan", theirs, "<= 1", peakKB,
                                        "the corpus, our reads and the runs above");
    return 0;
}
