// The storage library's file streams and Base64 stream encoder on 64 MB, each against a yardstick
// in one run:
//   copying a file through CloudFileInputStream and CloudFileOutputStream in 64 KB ReadData /
//   WriteData calls, against `cp` of the same file (the child's user and system time, taken from
//   wait4; the copy itself is the floor),
//   EncodeBase64 of the file's bytes from a memory stream into a memory stream, against OpenSSL's
//   EVP_EncodeBlock of the same bytes,
//   DecodeBase64 of their Base64 text (without line ends, which the decoder takes as data), against
//   EVP_DecodeBlock of the same text.
// Goals: at most 1.5 times the yardstick's processor time. The yardsticks write into a new block
// each time, as ours answer one. read_write, a bare read and write loop of the same pieces, shows
// the floor of any copy through the process (cp copies inside the kernel).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudBase64Helper.h"
#include "CloudSDK/Services/CloudFileStreams.h"
#include "CloudSDK/Services/CloudMemoryStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Values.h"
#include "bench/CpuTimeRatioReporter.h"
#include "platform/foundation/Foundation.h"

extern char** environ;

namespace {

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

constexpr uint32_t kBenchStreamSize = 64u << 20;
constexpr uint32_t kBenchStreamChunk = 64u << 10;

struct BenchStreamInput {
    std::string folder;
    std::string source;
    std::vector<uint8_t> bytes;
    Ref<String> base64;  // without line ends
    std::string base64Ascii;
};

const BenchStreamInput& benchStreamInput() {
    static BenchStreamInput input;
    if (input.bytes.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsr-stream-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        input.folder = pattern;
        input.source = input.folder + "/source.bin";
        std::mt19937 random(167);
        input.bytes.resize(kBenchStreamSize);
        for (uint8_t& b : input.bytes) b = static_cast<uint8_t>(random() >> 11);
        FILE* file = std::fopen(input.source.c_str(), "wb");
        if (!file || std::fwrite(input.bytes.data(), 1, input.bytes.size(), file) != input.bytes.size()) std::abort();
        std::fclose(file);
        input.base64 = CloudBase64Helper::EncodeBase64_(input.bytes.data(), kBenchStreamSize);
        input.base64Ascii = input.base64->toUTF8();
    }
    return input;
}

void CloudFileCopyBench(benchmark::State& state) {
    const BenchStreamInput& input = benchStreamInput();
    const Ref<String> source = String::fromUTF8(input.source);
    const Ref<String> target = String::fromUTF8(input.folder + "/ours.bin");
    std::vector<uint8_t> buffer(kBenchStreamChunk);
    for (auto _ : state) {
        CloudFileInputStream in(source);
        CloudFileOutputStream out(target, false);
        for (uint32_t left = in.GetLength(); left > 0;) {
            const uint32_t n = std::min(left, kBenchStreamChunk);
            if (!CR::ReadData(&in, buffer.data(), 0, n, false) || !CR::WriteData(&out, buffer.data(), 0, n))
                state.SkipWithError("the copy failed");
            left -= n;
        }
    }
}

// The floor of a copy through the process: read and write of the same 64 KB pieces on bare
// descriptors, nothing else.
void ReadWriteBench(benchmark::State& state) {
    const BenchStreamInput& input = benchStreamInput();
    const std::string target = input.folder + "/raw.bin";
    std::vector<uint8_t> buffer(kBenchStreamChunk);
    for (auto _ : state) {
        const int in = ::open(input.source.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        ssize_t n = 0;
        while ((n = ::read(in, buffer.data(), buffer.size())) > 0)
            if (::write(out, buffer.data(), static_cast<size_t>(n)) != n) state.SkipWithError("write failed");
        ::close(in);
        ::close(out);
    }
}

// cp runs as a child: its processor time is the child's, which the benchmark's own clock does not
// see, so each run's user and system time from wait4 is kept in a counter.
void CpBench(benchmark::State& state) {
    const BenchStreamInput& input = benchStreamInput();
    const std::string target = input.folder + "/cp.bin";
    double childSeconds = 0;
    for (auto _ : state) {
        std::filesystem::remove(target);
        const char* argv[] = {"cp", input.source.c_str(), target.c_str(), nullptr};
        pid_t child = 0;
        if (posix_spawnp(&child, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cp did not start");
            break;
        }
        int status = 0;
        struct rusage usage {};
        if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("cp failed");
        childSeconds +=
            usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    }
    state.counters["child_cpu_s"] = benchmark::Counter(childSeconds, benchmark::Counter::kAvgIterations);
}

void EncodeBase64Bench(benchmark::State& state) {
    const BenchStreamInput& input = benchStreamInput();
    for (auto _ : state) {
        CloudMemoryInputStream in(input.bytes.data(), kBenchStreamSize);
        CloudMemoryOutputStream out(kBenchStreamSize / 57 * 78 + 80);
        CloudBase64Helper::EncodeBase64(&in, &out);
        benchmark::DoNotOptimize(out.GetBytes(nullptr));
    }
}

// The yardsticks write into a new block each time, as ours must answer one.
void EvpEncodeBlockBench(benchmark::State& state) {
    const BenchStreamInput& input = benchStreamInput();
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> out(new unsigned char[kBenchStreamSize / 3 * 4 + 8]);
        benchmark::DoNotOptimize(EVP_EncodeBlock(out.get(), input.bytes.data(), static_cast<int>(kBenchStreamSize)));
    }
}

void DecodeBase64Bench(benchmark::State& state) {
    const BenchStreamInput& input = benchStreamInput();
    for (auto _ : state) {
        uint32_t length = 0;
        uint8_t* decoded = CloudBase64Helper::DecodeBase64(input.base64, &length);
        benchmark::DoNotOptimize(decoded);
        std::free(decoded);
    }
}

void EvpDecodeBlockBench(benchmark::State& state) {
    const BenchStreamInput& input = benchStreamInput();
    // A block made once outside the loop would be touched only in the first round: the later
    // rounds would write into resident pages while ours pays the first touches of a new block.
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> out(new unsigned char[input.base64Ascii.size() / 4 * 3 + 8]);
        benchmark::DoNotOptimize(EVP_DecodeBlock(out.get(),
                                                 reinterpret_cast<const unsigned char*>(input.base64Ascii.data()),
                                                 static_cast<int>(input.base64Ascii.size())));
    }
}

// The ratios of CpuTimeRatioReporter, and the copy against cp's child time.
class BenchStreamReporter : public tsr::bench::CpuTimeRatioReporter {
public:
    using CpuTimeRatioReporter::CpuTimeRatioReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        CpuTimeRatioReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            const std::string name = run.benchmark_name();
            if (name.rfind("cp", 0) == 0) {
                const auto counter = run.counters.find("child_cpu_s");
                if (counter != run.counters.end()) m_cpSeconds = counter->second.value;
            } else if (name.rfind("CloudFileCopy", 0) == 0) {
                m_copySeconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            } else if (name.rfind("read_write", 0) == 0) {
                m_floorSeconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }
    void Finalize() override {
        CpuTimeRatioReporter::Finalize();
        if (m_cpSeconds > 0 && m_copySeconds > 0)
            std::printf("CloudFileCopy / cp (its user and system time), 64 MB: %.2f (goal <= 1.5)\n",
                        m_copySeconds / m_cpSeconds);
        if (m_cpSeconds > 0 && m_floorSeconds > 0)
            std::printf("floor: read_write / cp, 64 MB: %.2f; CloudFileCopy / read_write: %.2f\n",
                        m_floorSeconds / m_cpSeconds, m_copySeconds / m_floorSeconds);
        const BenchStreamInput& input = benchStreamInput();
        std::filesystem::remove_all(input.folder);
    }

private:
    double m_cpSeconds = 0;
    double m_copySeconds = 0;
    double m_floorSeconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
    auto add = [](const char* name, void (*bench)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, bench)->Unit(benchmark::kMillisecond)->Iterations(5);
    };
    add("CloudFileCopy", CloudFileCopyBench);
    add("read_write", ReadWriteBench);
    add("cp", CpBench);
    add("EncodeBase64", EncodeBase64Bench);
    add("EVP_EncodeBlock", EvpEncodeBlockBench);
    add("DecodeBase64", DecodeBase64Bench);
    add("EVP_DecodeBlock", EvpDecodeBlockBench);
    std::vector<tsr::bench::CpuTimeRatio> ratios = {
        {"EncodeBase64 / EVP_EncodeBlock, 64 MB", "EncodeBase64/iterations:5", "EVP_EncodeBlock/iterations:5", 1.5},
        {"DecodeBase64 / EVP_DecodeBlock, 64 MB", "DecodeBase64/iterations:5", "EVP_DecodeBlock/iterations:5", 1.5},
    };
    benchmark::Initialize(&argc, argv);
    BenchStreamReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
