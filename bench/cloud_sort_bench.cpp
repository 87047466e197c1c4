// Sorting a listing of file names: the storage library's QuickSortArray with a sorter over
// CompareStrings against std::sort of the same names with the same comparison. The collation
// dominates both, so the ratio shows what the quicksort adds in comparisons and moves. Goals: at
// most 1.5 times std::sort on random input and 2 times on sorted and reverse-sorted input.
// Growth (ten times the names, at most 13 times the instructions) is measured with callgrind,
// counting only inside the sort; the trailing slash keeps 100000 from also matching 1000000:
//   valgrind --tool=callgrind --toggle-collect='tsr::CloudRirizoReruzu::QuickSortArray*'
//       bench_cloud_sort_bench --benchmark_filter='QuickSortArray/random/100000/'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "bench/CpuTimeRatioReporter.h"
#include "platform/foundation/Foundation.h"

namespace {

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

class NameOrderSorter : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override { return CR::CompareStrings(cast<String>(a), cast<String>(b)); }
};

enum class Arrival { Random, Sorted, Reversed };

// Mixed-case names with digits, as a storage service lists them.
std::vector<Ref<Object>> benchNames(uint32_t count, Arrival arrival) {
    std::mt19937 random(165);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    std::vector<Ref<Object>> names;
    names.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        const uint32_t length = 6 + random() % 18;
        for (uint32_t k = 0; k < length; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
        name += i % 3 == 0 ? ".txt" : ".docx";
        names.push_back(String::fromUTF8(name));
    }
    if (arrival != Arrival::Random) {
        NameOrderSorter sorter;
        std::sort(names.begin(), names.end(),
                  [&](const Ref<Object>& a, const Ref<Object>& b) { return sorter.Compare(a.get(), b.get()) < 0; });
        if (arrival == Arrival::Reversed) std::reverse(names.begin(), names.end());
    }
    return names;
}

void QuickSortArrayBench(benchmark::State& state, Arrival arrival) {
    const std::vector<Ref<Object>> names = benchNames(static_cast<uint32_t>(state.range(0)), arrival);
    NameOrderSorter sorter;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<MutableArray> array = MutableArray::create(names);
        state.ResumeTiming();
        CR::QuickSortArray(array, &sorter);
        benchmark::DoNotOptimize(array);
    }
}

void StdSortBench(benchmark::State& state, Arrival arrival) {
    const std::vector<Ref<Object>> names = benchNames(static_cast<uint32_t>(state.range(0)), arrival);
    NameOrderSorter sorter;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ref<Object>> copy = names;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(),
                  [&](const Ref<Object>& a, const Ref<Object>& b) { return sorter.Compare(a.get(), b.get()) < 0; });
        benchmark::DoNotOptimize(copy);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, Arrival> arrivals[] = {
        {"random", Arrival::Random}, {"sorted", Arrival::Sorted}, {"reversed", Arrival::Reversed}};
    std::vector<tsr::bench::CpuTimeRatio> ratios;
    for (const auto& [label, arrival] : arrivals) {
        const std::string quick = std::string("QuickSortArray/") + label;
        const std::string standard = std::string("std::sort/") + label;
        benchmark::RegisterBenchmark(quick.c_str(), QuickSortArrayBench, arrival)
            ->Arg(100000)
            ->Arg(1000000)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(standard.c_str(), StdSortBench, arrival)
            ->Arg(100000)
            ->Arg(1000000)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        const double goal = arrival == Arrival::Random ? 1.5 : 2.0;
        for (const char* n : {"100000", "1000000"})
            ratios.push_back({std::string("QuickSortArray / std::sort, ") + label + ", " + n + " names",
                              quick + "/" + n + "/iterations:3", standard + "/" + n + "/iterations:3", goal});
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
