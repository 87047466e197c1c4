#pragma once
// What the two metafile benchmarks print after Google Benchmark's own table: our read against a
// yardstick library's pass over the same bytes, best of a few runs each, and the peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>

namespace tsr::bench {

// The shortest of runs timed calls of run, in seconds.
template <class Run>
double BestSeconds(int runs, Run run) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The peak resident memory so far, in KB; taken before the yardstick runs where the caller wants
// only our reads counted.
inline long PeakResidentKB() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline void PrintMetafileComparison(size_t fileBytes, size_t records, double ours, const char* yardstick, double theirs,
                                    const char* goal, long peakKB, const char* peakCovers) {
    std::printf("metafile: %.1f MB, %zu records\n", fileBytes / 1048576.0, records);
    std::printf("ours %.1f ms, %s %.1f ms: ratio %.2f (goal %s)\n", ours * 1e3, yardstick, theirs * 1e3, ours / theirs,
                goal);
    std::printf("peak resident memory of the process (%s): %ld KB (%.1f × the file)\n", peakCovers, peakKB,
                peakKB * 1024.0 / double(fileBytes));
}

}  // namespace tsr::bench
