#pragma once
// Numeric kernels of the statistical worksheet functions over lists of doubles. Lists come in the
// order of the arguments; none is modified.
#include <cstdint>
#include <span>

#include "engine/spreadsheet/functions/KernelResult.h"

namespace tsr::FunctionKernels {

// "#DIV/0!" for an empty list.
KernelResult Mean(std::span<const double> values);
// "#NUM!" for an empty list.
KernelResult MedianOf(std::span<const double> values);
// The most frequent value; on a tie the one that appeared first. "#N/A" when no value repeats.
KernelResult ModeOf(std::span<const double> values);
// Mean absolute deviation; "#DIV/0!" for an empty list.
KernelResult AveDev(std::span<const double> values);
// Sample (n - 1) or population (n) variance; "#DIV/0!" below 2 samples, or with none.
KernelResult Variance(std::span<const double> values, bool sample);
KernelResult StandardDeviation(std::span<const double> values, bool sample);
// The k-th largest / smallest (k truncated); "#NUM!" for k outside 1 to the count.
KernelResult Large(std::span<const double> values, double k);
KernelResult Small(std::span<const double> values, double k);
// Rank of number in the list: descending unless ascending; ties give the best position, or their
// average with averageTies. "#N/A" when the number is not in the list.
KernelResult Rank(double number, std::span<const double> values, bool ascending, bool averageTies);
// Normal density or cumulative distribution; "#NUM!" for a deviation not above 0.
KernelResult NormDist(double x, double mean, double standardDeviation, bool cumulative);
// Pearson's coefficient of pairs (x[i], y[i]) whose usable[i] is true (all when usable is empty).
// "#DIV/0!" with fewer than two pairs or when either side does not vary.
KernelResult Correl(std::span<const double> x, std::span<const double> y, std::span<const bool> usable);

}  // namespace tsr::FunctionKernels
