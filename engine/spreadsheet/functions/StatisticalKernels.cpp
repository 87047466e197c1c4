#include "engine/spreadsheet/functions/StatisticalKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/spreadsheet/ErrorCode.h"

namespace tsr::FunctionKernels {

namespace {

double Sum(std::span<const double> values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum;
}

std::vector<double> Sorted(std::span<const double> values) {
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace

KernelResult Mean(std::span<const double> values) {
    if (values.empty()) return Failure(ErrorDivZero);
    return Checked(Sum(values) / static_cast<double>(values.size()));
}

KernelResult MedianOf(std::span<const double> values) {
    if (values.empty()) return Failure(ErrorNum);
    const std::vector<double> sorted = Sorted(values);
    const size_t n = sorted.size();
    if (n % 2 == 1) return Value(sorted[n / 2]);
    return Checked((sorted[n / 2 - 1] + sorted[n / 2]) * 0.5);
}

KernelResult ModeOf(std::span<const double> values) {
    // Sorting groups equal values; the winner is then the most frequent value with the earliest first
    // appearance, found in one pass over the groups.
    std::vector<size_t> order(values.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    size_t bestCount = 1;
    size_t bestFirst = 0;
    bool found = false;
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && values[order[j]] == values[order[i]]) ++j;
        const size_t count = j - i;
        const size_t first = order[i];  // stable: the earliest of the group comes first
        if (count > 1 && (count > bestCount || (count == bestCount && first < bestFirst))) {
            bestCount = count;
            bestFirst = first;
            found = true;
        }
        i = j;
    }
    return found ? Value(values[bestFirst]) : Failure(ErrorNA);
}

KernelResult AveDev(std::span<const double> values) {
    const KernelResult mean = Mean(values);
    if (!mean.ok()) return mean;
    double sum = 0.0;
    for (double v : values) sum += std::abs(v - mean.value);
    return Checked(sum / static_cast<double>(values.size()));
}

KernelResult Variance(std::span<const double> values, bool sample) {
    const size_t n = values.size();
    if (n == 0 || (sample && n < 2)) return Failure(ErrorDivZero);
    const double mean = Sum(values) / static_cast<double>(n);
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return Checked(squares / static_cast<double>(sample ? n - 1 : n));
}

KernelResult StandardDeviation(std::span<const double> values, bool sample) {
    KernelResult variance = Variance(values, sample);
    if (variance.ok()) variance.value = std::sqrt(variance.value);
    return variance;
}

KernelResult Large(std::span<const double> values, double k) {
    k = std::trunc(k);
    if (!(k >= 1 && k <= static_cast<double>(values.size()))) return Failure(ErrorNum);
    const std::vector<double> sorted = Sorted(values);
    return Value(sorted[sorted.size() - static_cast<size_t>(k)]);
}

KernelResult Small(std::span<const double> values, double k) {
    k = std::trunc(k);
    if (!(k >= 1 && k <= static_cast<double>(values.size()))) return Failure(ErrorNum);
    const std::vector<double> sorted = Sorted(values);
    return Value(sorted[static_cast<size_t>(k) - 1]);
}

KernelResult Rank(double number, std::span<const double> values, bool ascending, bool averageTies) {
    size_t before = 0;  // values ranked ahead of the number
    size_t equal = 0;
    for (double v : values) {
        if (v == number) {
            ++equal;
        } else if (ascending ? v < number : v > number) {
            ++before;
        }
    }
    if (equal == 0) return Failure(ErrorNA);
    const double best = static_cast<double>(before) + 1.0;
    return Value(averageTies ? best + (static_cast<double>(equal) - 1.0) / 2.0 : best);
}

KernelResult NormDist(double x, double mean, double standardDeviation, bool cumulative) {
    if (!(standardDeviation > 0)) return Failure(ErrorNum);
    const double z = (x - mean) / standardDeviation;
    if (cumulative) return Checked(0.5 * std::erfc(-z / std::numbers::sqrt2));
    return Checked(std::exp(-0.5 * z * z) / (standardDeviation * std::sqrt(2.0 * std::numbers::pi)));
}

KernelResult Correl(std::span<const double> x, std::span<const double> y, std::span<const bool> usable) {
    const size_t n = std::min(x.size(), y.size());
    auto used = [&](size_t i) { return usable.empty() || (i < usable.size() && usable[i]); };
    size_t k = 0;
    double sumX = 0.0, sumY = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (!used(i)) continue;
        ++k;
        sumX += x[i];
        sumY += y[i];
    }
    if (k < 2) return Failure(ErrorDivZero);
    const double meanX = sumX / static_cast<double>(k);
    const double meanY = sumY / static_cast<double>(k);
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (!used(i)) continue;
        const double dx = x[i] - meanX;
        const double dy = y[i] - meanY;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    if (sxx == 0.0 || syy == 0.0) return Failure(ErrorDivZero);
    return Checked(sxy / std::sqrt(sxx * syy));
}

}  // namespace tsr::FunctionKernels
