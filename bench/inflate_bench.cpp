// Our inflate against zlib's and libdeflate's on the same generated corpus: text-like, XML-like
// and already-compressed-like data, each as stored, fixed-Huffman and dynamic-Huffman streams; and
// on the deflated parts of the test suite's packages, as the programs that wrote them chose their
// blocks, each part decoded on its own as a package's are.
// Reports MB/s of output (over processor time) for each and, at the end, our speed as a ratio of
// zlib's and of libdeflate's (goal: at least libdeflate's on the text and XML corpora). On a
// shared machine, run the three in turn several times and take the medians:
//   build/release/bench/bench_inflate_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/containers/ZipHelper_Inflate.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/containers/ZipRecords.h"
#include "engine/foundation/RirizoReruzu_Files.h"

#ifdef TSR_HAVE_ZLIB
#include <zlib.h>
#endif
#ifdef TSR_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kCorpusSize = 4 << 20;

Bytes textLike() {
    static const char* words[] = {"the ",       "cell ",  "sheet ", "value ",    "a ",       "of ",
                                  "paragraph ", "slide ", "row ",   "column ",   "formula ", "and ",
                                  "to ",        "in ",    "is ",    "document ", ", ",       ".\n"};
    std::mt19937 rng(1);
    Bytes out;
    while (out.size() < kCorpusSize) {
        const char* w = words[rng() % 18];
        out.insert(out.end(), w, w + std::strlen(w));
    }
    out.resize(kCorpusSize);
    return out;
}

Bytes xmlLike() {
    std::mt19937 rng(2);
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>";
    for (int r = 1; s.size() < kCorpusSize; ++r) {
        s += "<row r=\"" + std::to_string(r) + "\" spans=\"1:8\">";
        for (int c = 0; c < 8; ++c) {
            s += "<c r=\"";
            s += char('A' + c);
            s += std::to_string(r) + "\" s=\"" + std::to_string(rng() % 4) + "\"><v>" + std::to_string(rng() % 100000) +
                 "</v></c>";
        }
        s += "</row>";
    }
    Bytes out(s.begin(), s.end());
    out.resize(kCorpusSize);
    return out;
}

Bytes compressedLike() {
    std::mt19937 rng(3);
    Bytes out(kCorpusSize);
    for (auto& b : out) b = uint8_t(rng());
    return out;
}

// Streams decoded one after another in a run: one for the generated data, thousands of parts for
// the packages.
struct Corpus {
    std::vector<Bytes> originals;
    std::vector<Bytes> streams;
    size_t bytes = 0;  // of all the originals
};

// Most parts are a few kilobytes: building each block's tables weighs there as much as decoding.
constexpr int kPackageParts = 3;

void addPackageParts(Corpus* c) {
    std::vector<std::filesystem::path> paths;
    for (const auto& file : std::filesystem::recursive_directory_iterator(TSR_FIXTURES_DIR)) {
        const auto ext = file.path().extension();
        if (ext == ".xlsx" || ext == ".docx" || ext == ".pptx") paths.push_back(file.path());
    }
    std::sort(paths.begin(), paths.end());  // the same order, and so the same cache state, every run
    for (const auto& path : paths) {
        tsr::Ref<tsr::Data> file = tsr::RirizoReruzu::ReadDataFromFile(tsr::String::fromUTF8(path.c_str()).get());
        tsr::Ref<tsr::ZipFile> zip =
            file ? tsr::ZipHelper::ReadZipFileFromData(file->bytes(), uint32_t(file->length())) : nullptr;
        if (!zip) continue;  // the damaged packages the tests keep
        for (const auto& object : *zip->m_pZippedFiles) {
            auto* entry = static_cast<tsr::ZippedFile*>(object.get());
            if (entry->m_pZipLocalFileHeader->m_wCompressionMethod != 8) continue;
            tsr::Ref<tsr::Data> original = tsr::ZipHelper::Decompress(entry);
            if (!original) continue;
            const uint8_t* raw = entry->m_pZipFileData->m_pData;
            c->streams.emplace_back(raw, raw + entry->m_pZipFileData->m_ulDataLength);
            c->originals.emplace_back(original->bytes(), original->bytes() + original->length());
            c->bytes += original->length();
        }
    }
}

#ifdef TSR_HAVE_ZLIB
Bytes deflateRaw(const Bytes& in, int level, int strategy) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 9, strategy);
    Bytes out(deflateBound(&z, uLong(in.size())));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

const Corpus& corpus(int data, int blocks) {
    static std::map<int, Corpus> cache;
    const int key = data * 3 + blocks;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Corpus c;
    if (data == kPackageParts) {
        addPackageParts(&c);
        return cache.emplace(key, std::move(c)).first->second;
    }
    c.originals.push_back(data == 0 ? textLike() : data == 1 ? xmlLike() : compressedLike());
    const Bytes& original = c.originals.back();
    c.streams.push_back(blocks == 0   ? deflateRaw(original, 0, Z_DEFAULT_STRATEGY)
                        : blocks == 1 ? deflateRaw(original, 6, Z_FIXED)
                                      : deflateRaw(original, 6, Z_DEFAULT_STRATEGY));
    c.bytes = original.size();
    return cache.emplace(key, std::move(c)).first->second;
}

// One output buffer a stream, written before the timing starts so that no run pays for its pages.
std::vector<Bytes> outputsFor(const Corpus& c) {
    std::vector<Bytes> outs;
    for (const Bytes& original : c.originals) outs.emplace_back(original.size(), 0);
    return outs;
}

void BM_Ours(benchmark::State& state) {
    const Corpus& c = corpus(int(state.range(0)), int(state.range(1)));
    if (c.streams.empty()) return state.SkipWithError("no packages found");
    std::vector<Bytes> outs = outputsFor(c);
    for (auto _ : state) {
        for (size_t i = 0; i < c.streams.size(); ++i) {
            const Bytes& stream = c.streams[i];
            Bytes& out = outs[i];
            auto st =
                tsr::ZipHelper::InflateInto(stream.data(), uint32_t(stream.size()), out.data(), uint32_t(out.size()));
            if (st != tsr::ZipHelper::InflateStatus::Ok) state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(outs.data());
    }
    if (outs != c.originals) state.SkipWithError("output differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes));
}

void BM_Zlib(benchmark::State& state) {
    const Corpus& c = corpus(int(state.range(0)), int(state.range(1)));
    if (c.streams.empty()) return state.SkipWithError("no packages found");
    std::vector<Bytes> outs = outputsFor(c);
    z_stream z{};
    inflateInit2(&z, -15);
    for (auto _ : state) {
        for (size_t i = 0; i < c.streams.size(); ++i) {
            inflateReset(&z);
            z.next_in = const_cast<Bytef*>(c.streams[i].data());
            z.avail_in = uInt(c.streams[i].size());
            z.next_out = outs[i].data();
            z.avail_out = uInt(outs[i].size());
            if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("zlib failed");
        }
        benchmark::DoNotOptimize(outs.data());
    }
    inflateEnd(&z);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes));
}

#ifdef TSR_HAVE_LIBDEFLATE
void BM_Libdeflate(benchmark::State& state) {
    const Corpus& c = corpus(int(state.range(0)), int(state.range(1)));
    if (c.streams.empty()) return state.SkipWithError("no packages found");
    std::vector<Bytes> outs = outputsFor(c);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        for (size_t i = 0; i < c.streams.size(); ++i) {
            if (libdeflate_deflate_decompress(d, c.streams[i].data(), c.streams[i].size(), outs[i].data(),
                                              outs[i].size(), nullptr) != LIBDEFLATE_SUCCESS)
                state.SkipWithError("libdeflate failed");
        }
        benchmark::DoNotOptimize(outs.data());
    }
    libdeflate_free_decompressor(d);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes));
}
#endif

#ifdef TSR_HAVE_LIBDEFLATE
// A stored block is a copy, in each of the three: run after run of a corpus of them, their speeds
// swing with what the memory is doing at that moment (by a half and more on a shared machine,
// whatever their order), which hid the ratio. Here each stream is decoded by ours and then by
// libdeflate back to back, each timed on the thread's processor clock, so that both meet the same
// moments; the ratio of the sums is the counter "ours/libdeflate".
void BM_StoredPaired(benchmark::State& state) {
    const Corpus& c = corpus(int(state.range(0)), 0);
    std::vector<Bytes> outs = outputsFor(c);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < c.streams.size(); ++i) {
            const Bytes& stream = c.streams[i];
            Bytes& out = outs[i];
            const double start = now();
            if (tsr::ZipHelper::InflateInto(stream.data(), uint32_t(stream.size()), out.data(), uint32_t(out.size())) !=
                tsr::ZipHelper::InflateStatus::Ok)
                state.SkipWithError("decode failed");
            const double middle = now();
            if (libdeflate_deflate_decompress(d, stream.data(), stream.size(), out.data(), out.size(), nullptr) !=
                LIBDEFLATE_SUCCESS)
                state.SkipWithError("libdeflate failed");
            theirs += now() - middle;
            ours += middle - start;
        }
        benchmark::DoNotOptimize(outs.data());
    }
    libdeflate_free_decompressor(d);
    if (outs != c.originals) state.SkipWithError("output differs");
    state.counters["ours/libdeflate"] = ours > 0 ? theirs / ours : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes) * 2);
}
#endif

void corpusArgs(benchmark::internal::Benchmark* b) {
    // data: 0 text, 1 xml, 2 compressed, 3 package parts; blocks: 0 stored, 1 fixed, 2 dynamic (the
    // parts: as their writers chose)
    b->ArgNames({"data", "blocks"});
    for (int d = 0; d < 3; ++d)
        for (int k = 0; k < 3; ++k) b->Args({d, k});
    b->Args({kPackageParts, 2});
}

BENCHMARK(BM_Ours)->Apply(corpusArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib)->Apply(corpusArgs)->Unit(benchmark::kMillisecond);
#ifdef TSR_HAVE_LIBDEFLATE
BENCHMARK(BM_Libdeflate)->Apply(corpusArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredPaired)->ArgName("data")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#endif

// Prints our throughput over zlib's for each corpus once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median of the repetitions stands for the run.
        for (const auto& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            std::string name = r.run_name.str();
            auto slash = name.find('/');
            auto it = r.counters.find("bytes_per_second");
            if (auto paired = r.counters.find("ours/libdeflate"); paired != r.counters.end()) {
                if (median || !m_pairedMedian.count(name)) m_paired[name] = paired->second.value;
                if (median) m_pairedMedian.insert(name);
                continue;
            }
            if (slash == std::string::npos || it == r.counters.end()) continue;
            if (!median && m_median.count(name)) continue;
            if (median) m_median.insert(name);
            m_speed[name.substr(0, slash)][name.substr(slash + 1)] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "\nour MB/s / zlib's and libdeflate's (data: 0 text, 1 xml, 2 compressed, 3 package parts; blocks: 0 "
            "stored, 1 fixed, 2 dynamic)\n");
        for (const auto& [args, ours] : m_speed["BM_Ours"]) {
            const double zlib = m_speed["BM_Zlib"][args];
            const double fast = m_speed["BM_Libdeflate"][args];
            std::printf("  %-22s ours %8.1f  zlib %8.1f  libdeflate %8.1f  ours/zlib %.2f  ours/libdeflate %s\n",
                        args.c_str(), ours / 1e6, zlib / 1e6, fast / 1e6, zlib > 0 ? ours / zlib : 0.0,
                        fast > 0 ? std::to_string(ours / fast).substr(0, 4).c_str() : "n/a");
        }
        if (!m_paired.empty())
            std::printf(
                "stored blocks, each stream decoded by ours and by libdeflate back to back (ours/libdeflate):\n");
        for (const auto& [name, ratio] : m_paired) std::printf("  %-30s %.2f\n", name.c_str(), ratio);
    }

private:
    std::map<std::string, std::map<std::string, double>> m_speed;
    std::set<std::string> m_median;
    std::map<std::string, double> m_paired;
    std::set<std::string> m_pairedMedian;
};
#else
void BM_NoZlib(benchmark::State& state) {
    for (auto _ : state) state.SkipWithError("zlib headers missing: install zlib1g-dev");
}
BENCHMARK(BM_NoZlib);
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
#ifdef TSR_HAVE_ZLIB
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
#else
    benchmark::RunSpecifiedBenchmarks();
#endif
    benchmark::Shutdown();
    return 0;
}
