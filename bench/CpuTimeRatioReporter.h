#pragma once
// Google Benchmark's console output, then ratios of the processor time per iteration of named
// runs, each against its goal: on a shared machine the wall time of a run moves with the other
// processes' load far more than the processor time does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tsr::bench {

struct CpuTimeRatio {
    std::string label;  // printed as is, padded to the longest label
    std::string numerator;  // run names as the console shows them ("ParseTbl/400")
    std::string denominator;
    double goal;  // the ratio's upper bound; 0 for a ratio printed for information, without a goal
};

class CpuTimeRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit CpuTimeRatioReporter(std::vector<CpuTimeRatio> ratios) : m_ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            m_seconds[run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        }
    }
    // A ratio whose runs did not both run (filtered out, or failed) is left out.
    void Finalize() override {
        ConsoleReporter::Finalize();
        size_t width = 0;
        for (const CpuTimeRatio& ratio : m_ratios) width = std::max(width, ratio.label.size());
        std::printf("\n");
        for (const CpuTimeRatio& ratio : m_ratios) {
            const double numerator = m_seconds[ratio.numerator], denominator = m_seconds[ratio.denominator];
            if (numerator <= 0 || denominator <= 0) continue;
            if (ratio.goal > 0)
                std::printf("%-*s %.2f (goal <= %g)\n", int(width + 1), (ratio.label + ":").c_str(),
                            numerator / denominator, ratio.goal);
            else std::printf("%-*s %.2f\n", int(width + 1), (ratio.label + ":").c_str(), numerator / denominator);
        }
    }

private:
    std::vector<CpuTimeRatio> m_ratios;
    std::map<std::string, double> m_seconds;
};

}  // namespace tsr::bench
