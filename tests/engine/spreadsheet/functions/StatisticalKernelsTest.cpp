// Reference values recomputed with gnumeric 1.12.55 (ssconvert --recalc).
#include <gtest/gtest.h>

#include <vector>

#include "engine/spreadsheet/functions/StatisticalKernels.h"
#include "tests/engine/spreadsheet/functions/KernelTestSupport.h"

namespace tsr::testing {
namespace {

namespace FK = FunctionKernels;
using List = std::vector<double>;

TEST(StatisticalKernels, CentralValues) {
    ExpectResult(FK::Mean(List{1, 2, 3, 4}), {2.5}, "mean");
    ExpectResult(FK::Mean(List{}), Error(ErrorDivZero), "mean of nothing");
    ExpectResult(FK::MedianOf(List{1, 3, 2, 4}), {2.5}, "MEDIAN(1,3,2,4)");
    ExpectResult(FK::MedianOf(List{5, 1, 3}), {3}, "MEDIAN(5,1,3)");
    ExpectResult(FK::MedianOf(List{}), Error(ErrorNum), "MEDIAN of nothing");
    ExpectResult(FK::ModeOf(List{1, 2, 2, 3, 3}), {2}, "MODE(1,2,2,3,3)");
    ExpectResult(FK::ModeOf(List{3, 3, 2, 2}), {3}, "MODE(3,3,2,2)");
    ExpectResult(FK::ModeOf(List{1, 5, 2, 5, 2, 2}), {2}, "MODE(1,5,2,5,2,2)");
    ExpectResult(FK::ModeOf(List{4, 5, 6}), Error(ErrorNA), "MODE(4,5,6)");
    ExpectResult(FK::ModeOf(List{}), Error(ErrorNA), "MODE of nothing");
}

TEST(StatisticalKernels, Spread) {
    const List eight = {2, 4, 4, 4, 5, 5, 7, 9};
    ExpectResult(FK::StandardDeviation(eight, true), {2.1380899352993951}, "STDEV");
    ExpectResult(FK::StandardDeviation(eight, false), {2}, "STDEVP");
    ExpectResult(FK::Variance(List{1, 2, 3, 4, 10}, true), {12.5}, "VAR");
    ExpectResult(FK::Variance(List{1, 2, 3, 4, 10}, false), {10}, "VARP");
    ExpectResult(FK::StandardDeviation(List{5}, true), Error(ErrorDivZero), "STDEV of one value");
    ExpectResult(FK::StandardDeviation(List{5}, false), {0}, "STDEVP of one value");
    ExpectResult(FK::Variance(List{}, false), Error(ErrorDivZero), "VARP of nothing");
    // Large offsets must not swallow the spread (a one-pass sum of squares would).
    ExpectResult(FK::Variance(List{1e9 + 1, 1e9 + 2, 1e9 + 3}, true), {1}, "VAR with offset");
    ExpectResult(FK::AveDev(List{4, 5, 6, 7, 5, 4, 3}), {1.0204081632653061}, "AVEDEV");
    ExpectResult(FK::AveDev(List{}), Error(ErrorDivZero), "AVEDEV of nothing");
}

TEST(StatisticalKernels, OrderStatisticsAndRanks) {
    const List data = {3, 1, 2};
    ExpectResult(FK::Large(data, 1), {3}, "LARGE k=1");
    ExpectResult(FK::Large(data, 3), {1}, "LARGE k=3");
    ExpectResult(FK::Large(data, 4), Error(ErrorNum), "LARGE k=4");
    ExpectResult(FK::Large(data, 0.9), Error(ErrorNum), "LARGE k=0.9");
    ExpectResult(FK::Small(data, 1), {1}, "SMALL k=1");
    ExpectResult(FK::Small(data, 2.7), {2}, "SMALL k=2.7");
    ExpectResult(FK::Small(List{}, 1), Error(ErrorNum), "SMALL of nothing");

    const List ties = {1, 2, 2, 3};
    ExpectResult(FK::Rank(2, ties, false, false), {2}, "RANK(2) descending");
    ExpectResult(FK::Rank(2, ties, true, false), {2}, "RANK(2) ascending takes the best tie");
    ExpectResult(FK::Rank(2, ties, false, true), {2.5}, "RANK.AVG(2) descending");
    ExpectResult(FK::Rank(2, ties, true, true), {2.5}, "RANK.AVG(2) ascending");
    ExpectResult(FK::Rank(3, ties, false, false), {1}, "RANK(3)");
    ExpectResult(FK::Rank(3, ties, true, false), {4}, "RANK(3) ascending");
    ExpectResult(FK::Rank(5, ties, false, false), Error(ErrorNA), "RANK of a missing number");
    ExpectResult(FK::Rank(5, ties, false, true), Error(ErrorNA), "RANK.AVG of a missing number");
}

TEST(StatisticalKernels, NormalDistribution) {
    ExpectResult(FK::NormDist(0, 0, 1, false), {0.3989422804014327}, "density at 0");
    ExpectResult(FK::NormDist(0.5, 1, 2, false), {0.19333405840142461}, "density");
    ExpectResult(FK::NormDist(1, 0, 1, true), {0.84134474606854293}, "cumulative", 1e-14);
    ExpectResult(FK::NormDist(-1.2, 0.3, 0.7, true), {0.016062285603828314}, "cumulative tail", 1e-10);
    ExpectResult(FK::NormDist(0, 0, 0, false), Error(ErrorNum), "deviation 0");
    ExpectResult(FK::NormDist(0, 0, -1, true), Error(ErrorNum), "negative deviation");
}

TEST(StatisticalKernels, Correlation) {
    ExpectResult(FK::Correl(List{1, 2, 3, 4}, List{2, 4, 5, 9}, {}), {0.96476382123773214}, "CORREL");
    ExpectResult(FK::Correl(List{1, 2, 3}, List{2, 4, 6}, {}), {1}, "CORREL of a line");
    ExpectResult(FK::Correl(List{1, 2, 3}, List{6, 4, 2}, {}), {-1}, "CORREL of a falling line");
    ExpectResult(FK::Correl(List{5, 5, 5}, List{1, 2, 3}, {}), Error(ErrorDivZero), "CORREL of a constant list");
    ExpectResult(FK::Correl(List{1}, List{2}, {}), Error(ErrorDivZero), "CORREL of one pair");
    // The unusable pair drops out of both lists: what remains is a perfect line.
    const bool usable[] = {true, false, true, true};
    ExpectResult(FK::Correl(List{1, 100, 3, 4}, List{2, 0, 6, 8}, usable), {1}, "CORREL without pair 2");
}

}  // namespace
}  // namespace tsr::testing
