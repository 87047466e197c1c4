/*
 * Works out the numbers for statistical functions: descriptive measures, order statistics, ranks,
 * paired statistics, distributions with their inverses, and hypothesis tests. The functions keep
 * no state; they read the caller's spans, sort copies rather than the input, and hand back a
 * KernelResult holding a number or an error code that callers test with ok(). The chi-square,
 * gamma, beta, t and F functions share two routines, the regularised incomplete gamma and beta
 * functions, and their inverses search those same routines by bisection. The normal inverses go
 * through NormSInv instead. Range checks are mostly written as negated comparisons, so that NaN
 * fails them and ends as an error.
 */
#include "engine/spreadsheet/functions/StatisticalKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/spreadsheet/ErrorCode.h"

namespace tsr::FunctionKernels {

namespace {

// Adds in list order from 0, so an empty list gives 0; callers that divide by the count must rule
// that out themselves.
double Sum(std::span<const double> values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum;
}

// Works on a copy because the span is read-only and belongs to the caller. The values must hold no
// NaN, which would break the ordering std::sort relies on.
std::vector<double> Sorted(std::span<const double> values) {
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace

KernelResult Mean(std::span<const double> values) {
    // An empty list is a division by zero here, while MedianOf, GeoMean and Percentile answer it
    // with ErrorNum. AveDev, TrimMean and Aggregate pass this result on.
    if (values.empty()) return Failure(ErrorDivZero);
    return Checked(Sum(values) / static_cast<double>(values.size()));
}

KernelResult MedianOf(std::span<const double> values) {
    if (values.empty()) return Failure(ErrorNum);
    const std::vector<double> sorted = Sorted(values);
    const size_t n = sorted.size();
    // Integer division lands on the middle: five values give index 2.
    if (n % 2 == 1) return Value(sorted[n / 2]);
    // An even count has two middle values and takes their average: 1, 2, 3, 10 reads indexes 1 and
    // 2 and gives 2.5.
    return Checked((sorted[n / 2 - 1] + sorted[n / 2]) * 0.5);
}

KernelResult ModeOf(std::span<const double> values) {
    // Sorting groups equal values; the winner is then the most frequent value with the earliest first
    // appearance, found in one pass over the groups.
    std::vector<size_t> order(values.size());
    // Positions are sorted instead of the values, so each group still knows where its value first
    // stood in the input.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    // Starting at 1 along with the count > 1 test below means that a value must repeat to be a
    // mode at all.
    size_t bestCount = 1;
    size_t bestFirst = 0;
    bool found = false;
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && values[order[j]] == values[order[i]]) ++j;
        const size_t count = j - i;
        const size_t first = order[i];  // stable: the earliest of the group comes first
        // On equal counts the earlier first appearance wins. For 5, 3, 3, 5 the group of 3 comes
        // first with count 2 and position 1; the group of 5 also has count 2 but position 0, so 5
        // is the result.
        if (count > 1 && (count > bestCount || (count == bestCount && first < bestFirst))) {
            bestCount = count;
            bestFirst = first;
            found = true;
        }
        i = j;
    }
    // A list without repeats, the empty one included, has no mode and gives ErrorNA.
    return found ? Value(values[bestFirst]) : Failure(ErrorNA);
}

KernelResult AveDev(std::span<const double> values) {
    const KernelResult mean = Mean(values);
    // Passing on the failure of Mean for an empty list also keeps the division by the size below
    // from being by zero.
    if (!mean.ok()) return mean;
    double sum = 0.0;
    for (double v : values) sum += std::abs(v - mean.value);
    return Checked(sum / static_cast<double>(values.size()));
}

// Takes two passes, first the mean and then the squared distances from it, which loses fewer
// digits than subtracting two large sums. For 2, 4, 9 the mean is 5 and the squares add up to 26:
// 13 as a sample, about 8.67 as a whole population.
KernelResult Variance(std::span<const double> values, bool sample) {
    const size_t n = values.size();
    // The sample form divides by n - 1 and so needs two values; the population form accepts one
    // and gives 0.
    if (n == 0 || (sample && n < 2)) return Failure(ErrorDivZero);
    const double mean = Sum(values) / static_cast<double>(n);
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return Checked(squares / static_cast<double>(sample ? n - 1 : n));
}

KernelResult StandardDeviation(std::span<const double> values, bool sample) {
    KernelResult variance = Variance(values, sample);
    // The root is taken in place only on success, so a failed result keeps its error code.
    if (variance.ok()) variance.value = std::sqrt(variance.value);
    return variance;
}

KernelResult Large(std::span<const double> values, double k) {
    // A fractional k is cut, not rounded: 2.9 asks for the second largest.
    k = std::trunc(k);
    // This also covers the empty list, since no k lies between 1 and 0. It has to come before the
    // cast to size_t, which is undefined for negative or NaN input.
    if (!(k >= 1 && k <= static_cast<double>(values.size()))) return Failure(ErrorNum);
    const std::vector<double> sorted = Sorted(values);
    // Counts back from the end of the ascending copy: for 4, 7, 9 and k = 1 the index is 2 and the
    // value 9.
    return Value(sorted[sorted.size() - static_cast<size_t>(k)]);
}

KernelResult Small(std::span<const double> values, double k) {
    k = std::trunc(k);
    if (!(k >= 1 && k <= static_cast<double>(values.size()))) return Failure(ErrorNum);
    const std::vector<double> sorted = Sorted(values);
    // k counts from 1 and the index from 0; the check above keeps k - 1 from wrapping below zero.
    return Value(sorted[static_cast<size_t>(k) - 1]);
}

// Needs no sorting: the rank follows from how many values lie ahead of the number and how many
// equal it. Ranking 20 in 30, 20, 20, 10 in descending order finds one ahead and two equal, so the
// plain rank is 2 and the averaged one 2.5.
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
    // The number must itself occur in the list, compared exactly. This also ensures equal is at
    // least 1 in the tie formula.
    if (equal == 0) return Failure(ErrorNA);
    const double best = static_cast<double>(before) + 1.0;
    // Tied values share the places best to best + equal - 1, and the average is the middle of that
    // run.
    return Value(averageTies ? best + (static_cast<double>(equal) - 1.0) / 2.0 : best);
}

KernelResult NormDist(double x, double mean, double standardDeviation, bool cumulative) {
    if (!(standardDeviation > 0)) return Failure(ErrorNum);
    const double z = (x - mean) / standardDeviation;
    // Using erfc of -z rather than 1 plus erf keeps significant digits far down the lower tail,
    // where the result is close to 0.
    if (cumulative) return Checked(0.5 * std::erfc(-z / std::numbers::sqrt2));
    return Checked(std::exp(-0.5 * z * z) / (standardDeviation * std::sqrt(2.0 * std::numbers::pi)));
}

// The usable mask is optional: an empty one admits each pair, while one shorter than the data
// leaves out the pairs beyond its end. Values of the longer list without a partner are ignored.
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
    // One pair has no spread, and zero pairs would make the means below divide by zero.
    if (k < 2) return Failure(ErrorDivZero);
    const double meanX = sumX / static_cast<double>(k);
    const double meanY = sumY / static_cast<double>(k);
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        // The second pass must skip exactly the pairs the first one skipped, or the deviations
        // would be taken from means of other data.
        if (!used(i)) continue;
        const double dx = x[i] - meanX;
        const double dy = y[i] - meanY;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    // A constant list has no spread, and the quotient below would be 0 / 0.
    if (sxx == 0.0 || syy == 0.0) return Failure(ErrorDivZero);
    return Checked(sxy / std::sqrt(sxx * syy));
}

// Averages logarithms instead of multiplying, so a long list does not overflow or underflow on the
// way. For 2 and 8 the mean log is ln 4 and the result 4.
KernelResult GeoMean(std::span<const double> values) {
    if (values.empty()) return Failure(ErrorNum);
    double logs = 0.0;
    for (double v : values) {
        // Zero or a negative value has no usable logarithm, so one such value fails the entire
        // list.
        if (!(v > 0.0)) return Failure(ErrorNum);
        logs += std::log(v);
    }
    return Checked(std::exp(logs / static_cast<double>(values.size())));
}

// The count over the sum of reciprocals: 2 and 6 give 2 / (1/2 + 1/6) = 3. Values must be above
// zero, which also keeps the divisor positive.
KernelResult HarMean(std::span<const double> values) {
    if (values.empty()) return Failure(ErrorNum);
    double inverses = 0.0;
    for (double v : values) {
        if (!(v > 0.0)) return Failure(ErrorNum);
        inverses += 1.0 / v;
    }
    return Checked(static_cast<double>(values.size()) / inverses);
}

// The same squared deviations as in Variance but not divided, so a single value gives 0 instead of
// an error.
KernelResult DevSq(std::span<const double> values) {
    if (values.empty()) return Failure(ErrorNum);
    const double mean = Sum(values) / static_cast<double>(values.size());
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return Checked(squares);
}

namespace {

// The sum of the standardised values raised to the power, with the sample deviation; false
// without spread.
bool StandardisedPowerSum(std::span<const double> values, int power, double* sum) {
    // Callers must have checked that there are at least two values, because the deviation divides
    // by n - 1.
    const double n = static_cast<double>(values.size());
    const double mean = Sum(values) / n;
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    const double deviation = std::sqrt(squares / (n - 1));
    // Equal values give a deviation of 0, which the powers below would divide by. The negated form
    // catches NaN as well.
    if (!(deviation > 0.0)) return false;
    *sum = 0.0;
    for (double v : values) *sum += std::pow((v - mean) / deviation, power);
    return true;
}

}  // namespace

KernelResult Kurt(std::span<const double> values) {
    const double n = static_cast<double>(values.size());
    double sum = 0.0;
    // The size test must stand first: it short-circuits the power sum for lists too short for it,
    // and four values are the fewest for which n - 3 is not zero.
    if (values.size() < 4 || !StandardisedPowerSum(values, 4, &sum)) return Failure(ErrorDivZero);
    // The subtracted term makes this excess kurtosis, near 0 for normal data. For 1, 2, 3, 4 the
    // power sum is 3.69, the first part 12.3 and the second 13.5, which gives -1.2.
    return Checked(n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * sum - 3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3)));
}

KernelResult Skew(std::span<const double> values) {
    const double n = static_cast<double>(values.size());
    double sum = 0.0;
    // The factor below divides by n - 2, hence the minimum of three values.
    if (values.size() < 3 || !StandardisedPowerSum(values, 3, &sum)) return Failure(ErrorDivZero);
    return Checked(n / ((n - 1) * (n - 2)) * sum);
}

// Interpolates between neighbours on positions 0 to size - 1. For 10, 20, 30, 40 and k = 0.4 the
// position is 1.2, so the result is 20 plus 0.2 of the way to 30, which is 22.
KernelResult Percentile(std::span<const double> values, double k) {
    if (values.empty() || !(k >= 0.0 && k <= 1.0)) return Failure(ErrorNum);
    const std::vector<double> sorted = Sorted(values);
    const double at = k * static_cast<double>(sorted.size() - 1);
    const size_t low = static_cast<size_t>(std::floor(at));
    // At k = 1, or with a single value, there is no next element to interpolate towards.
    if (low + 1 >= sorted.size()) return Value(sorted.back());
    return Checked(sorted[low] + (at - static_cast<double>(low)) * (sorted[low + 1] - sorted[low]));
}

KernelResult Quartile(std::span<const double> values, double quart) {
    // The fraction is cut, so 2.7 means quart 2 and yields the median. Empty lists are left to
    // Percentile, which fails them with the same ErrorNum.
    const double q = std::trunc(quart);
    if (!(q >= 0.0 && q <= 4.0)) return Failure(ErrorNum);
    return Percentile(values, q / 4.0);
}

KernelResult TrimMean(std::span<const double> values, double share) {
    // A share of 1 would cut away the whole list, hence the open upper bound.
    if (values.empty() || !(share >= 0.0 && share < 1.0)) return Failure(ErrorNum);
    const std::vector<double> sorted = Sorted(values);
    // The share covers both ends together and is rounded down per end. Ten values with a share of
    // 0.3 give 1.5, so one value goes from each end and eight are averaged.
    const size_t each = static_cast<size_t>(std::floor(static_cast<double>(sorted.size()) * share / 2.0));
    return Mean(std::span<const double>(sorted).subspan(each, sorted.size() - 2 * each));
}

// Handles the statistics in stages: those resting on the correlation go to Correl, the plain sums
// are finished in a first pass, and the rest use the means of that pass for a second one. The mask
// and unequal lengths are treated as in Correl.
KernelResult PairStatisticOf(PairStatistic statistic, std::span<const double> first, std::span<const double> second,
                             std::span<const bool> usable) {
    if (statistic == PairStatistic::Pearson) return Correl(first, second, usable);
    if (statistic == PairStatistic::RSquared) {
        const KernelResult r = Correl(first, second, usable);
        return r.ok() ? Checked(r.value * r.value) : r;
    }
    const size_t n = std::min(first.size(), second.size());
    auto used = [&](size_t i) { return usable.empty() || (i < usable.size() && usable[i]); };
    double count = 0.0, sumFirst = 0.0, sumSecond = 0.0, sums = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (!used(i)) continue;
        const double a = first[i], b = second[i];
        count += 1.0;
        sumFirst += a;
        sumSecond += b;
        // These three sums need no means, so they can be gathered in the same pass.
        if (statistic == PairStatistic::SumXSquaredMinusYSquared) sums += a * a - b * b;
        if (statistic == PairStatistic::SumXSquaredPlusYSquared) sums += a * a + b * b;
        if (statistic == PairStatistic::SumXMinusYSquared) sums += (a - b) * (a - b);
    }
    // Returning before the count check makes the plain sums 0, not an error, when no pair is
    // usable.
    switch (statistic) {
        case PairStatistic::SumXSquaredMinusYSquared:
        case PairStatistic::SumXSquaredPlusYSquared:
        case PairStatistic::SumXMinusYSquared: return Checked(sums);
        default: break;
    }
    if (count < 1.0) return Failure(ErrorDivZero);
    // The regressions read the first as y and the second as x.
    const double meanY = sumFirst / count, meanX = sumSecond / count;
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (!used(i)) continue;
        const double dy = first[i] - meanY, dx = second[i] - meanX;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    switch (statistic) {
        // Divides by the count, not by one less: this is the population covariance, and a single
        // pair gives 0.
        case PairStatistic::Covariance: return Checked(sxy / count);
        case PairStatistic::Slope:
            // With all x equal the line would be vertical and has no slope; the intercept and the
            // standard error are refused for the same reason.
            if (sxx == 0.0) return Failure(ErrorDivZero);
            return Checked(sxy / sxx);
        case PairStatistic::Intercept:
            if (sxx == 0.0) return Failure(ErrorDivZero);
            // The fitted line passes through the point of the means. With 3, 5, 7 as first and 1,
            // 2, 3 as second the slope is 4 / 2 = 2 and the intercept 5 - 2 * 2 = 1.
            return Checked(meanY - sxy / sxx * meanX);
        case PairStatistic::StandardErrorOfY:
            // Slope and intercept use up two degrees of freedom, so three pairs are the fewest
            // that leave a divisor above zero.
            if (count < 3.0 || sxx == 0.0) return Failure(ErrorDivZero);
            // For points exactly on a line, rounding can push the residual slightly below zero;
            // the clamp keeps the root from turning it into NaN.
            return Checked(std::sqrt(std::max(0.0, syy - sxy * sxy / sxx) / (count - 2.0)));
        default: return Failure(ErrorNum);
    }
}

KernelResult Fisher(double x) {
    // Both ends are excluded, since the logarithm runs to infinity at -1 and 1.
    if (!(x > -1.0 && x < 1.0)) return Failure(ErrorNum);
    return Checked(0.5 * std::log((1.0 + x) / (1.0 - x)));
}

// Undoes Fisher, whose formula is the inverse hyperbolic tangent. No range check is needed because
// tanh is defined for each real y.
KernelResult FisherInv(double y) { return Checked(std::tanh(y)); }

KernelResult Standardize(double x, double mean, double standardDeviation) {
    if (!(standardDeviation > 0.0)) return Failure(ErrorNum);
    return Checked((x - mean) / standardDeviation);
}

// Inverts the standard normal distribution by picking one of three starting formulas according to
// p and then refining the guess. NormInv, LogInv and Confidence build on it.
KernelResult NormSInv(double probability) {
    const double p = probability;
    // Probabilities 0 and 1 belong to infinite z values and are refused here for the callers too.
    if (!(p > 0.0 && p < 1.0)) return Failure(ErrorNum);
    // A rational first guess (relative error below 1.2e-9), then Halley steps on the exact
    // distribution through erfc.
    static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                                   1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                   6.680131188771972e+01, -1.328068155288572e+01};
    static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                   -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                   3.754408661907416e+00};
    // Splits the range: below it and above 1 - low the tail formulas apply, between them the
    // central one.
    constexpr double low = 0.02425;
    double x = 0.0;
    if (p < low) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p <= 1 - low) {
        // The formula is odd in q, so p = 0.5 gives exactly x = 0.
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    } else {
        // The upper tail mirrors the lower one: the same coefficients with 1 - p in place of p and
        // the sign turned round.
        const double q = std::sqrt(-2 * std::log(1 - p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    for (int step = 0; step < 2; ++step) {
        // e is how far the probability at x misses p. Dividing it by the density, done here by
        // multiplying with its reciprocal, gives the Newton step u.
        const double e = 0.5 * std::erfc(-x / std::numbers::sqrt2) - p;
        const double u = e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
        // The divisor adds the curvature correction that makes this a Halley step; without it the
        // line would be plain Newton.
        x = x - u / (1 + x * u / 2);
    }
    return Checked(x);
}

KernelResult NormInv(double probability, double mean, double standardDeviation) {
    if (!(standardDeviation > 0.0)) return Failure(ErrorNum);
    const KernelResult z = NormSInv(probability);
    // Scales the standard quantile; a probability outside the open range 0 to 1 comes back as the
    // error of NormSInv.
    return z.ok() ? Checked(mean + standardDeviation * z.value) : z;
}

KernelResult ExponDist(double x, double lambda, bool cumulative) {
    if (!(x >= 0.0) || !(lambda > 0.0)) return Failure(ErrorNum);
    // expm1 keeps the digits for a small lambda * x, where 1 - exp(...) would subtract two nearly
    // equal numbers.
    return Checked(cumulative ? -std::expm1(-lambda * x) : lambda * std::exp(-lambda * x));
}

KernelResult Poisson(double x, double mean, bool cumulative) {
    const double k = std::trunc(x);
    if (!(k >= 0.0) || !(mean >= 0.0)) return Failure(ErrorNum);
    const auto term = [mean](double i) {
        // With a mean of 0 the logarithm is minus infinity, and multiplying it by i = 0 would give
        // NaN, so the certain outcome is answered directly.
        if (mean == 0.0) return i == 0.0 ? 1.0 : 0.0;
        // Works in logarithms because the power and the factorial overflow long before their
        // quotient does; lgamma(i + 1) is the log of i factorial.
        return std::exp(-mean + i * std::log(mean) - std::lgamma(i + 1.0));
    };
    if (!cumulative) return Checked(term(k));
    double sum = 0.0;
    for (double i = 0.0; i <= k; i += 1.0) {
        const double t = term(i);
        sum += t;
        // Past the mean the terms only shrink: once they no longer count, the rest adds nothing.
        if (i > mean && t < sum * 1e-17) break;
    }
    // Rounding can lift the sum slightly above 1, which no probability may exceed.
    return Checked(std::min(sum, 1.0));
}

KernelResult BinomDist(double successes, double trials, double probability, bool cumulative) {
    const double k = std::trunc(successes), n = std::trunc(trials), p = probability;
    // Requires 0 <= k <= n after truncation, which keeps the lgamma arguments in the term at 1 or
    // more.
    if (!(k >= 0.0 && n >= k) || !(p >= 0.0 && p <= 1.0)) return Failure(ErrorNum);
    const auto term = [n, p](double i) {
        // The two certain cases are split off since log(p) or log1p(-p) would be minus infinity
        // and could meet a factor of 0.
        if (p == 0.0) return i == 0.0 ? 1.0 : 0.0;
        if (p == 1.0) return i == n ? 1.0 : 0.0;
        // The three lgamma calls form the log of the binomial coefficient. For one success in two
        // trials at p = 0.5 this is exp(ln 2 + 2 ln 0.5) = 0.5.
        return std::exp(std::lgamma(n + 1) - std::lgamma(i + 1) - std::lgamma(n - i + 1) + i * std::log(p) +
                        (n - i) * std::log1p(-p));
    };
    if (!cumulative) return Checked(term(k));
    double sum = 0.0;
    for (double i = 0.0; i <= k; i += 1.0) sum += term(i);
    return Checked(std::min(sum, 1.0));
}

KernelResult Weibull(double x, double alpha, double beta, bool cumulative) {
    if (!(x >= 0.0) || !(alpha > 0.0) || !(beta > 0.0)) return Failure(ErrorNum);
    const double power = std::pow(x / beta, alpha);
    // Computes 1 - exp(-power) without losing digits when power is small.
    if (cumulative) return Checked(-std::expm1(-power));
    return Checked(alpha / std::pow(beta, alpha) * std::pow(x, alpha - 1.0) * std::exp(-power));
}

KernelResult GammaLn(double x) {
    if (!(x > 0.0)) return Failure(ErrorNum);
    return Checked(std::lgamma(x));
}

KernelResult Confidence(double alpha, double standardDeviation, double size) {
    const double n = std::trunc(size);
    if (!(alpha > 0.0 && alpha < 1.0) || !(standardDeviation > 0.0) || !(n >= 1.0)) return Failure(ErrorNum);
    // Half of alpha goes to each tail, so 0.05 asks for the quantile at 0.975, about 1.96. With
    // deviation 2.5 and size 50 the half-width of the interval is about 0.693.
    const KernelResult z = NormSInv(1.0 - alpha / 2.0);
    return z.ok() ? Checked(z.value * standardDeviation / std::sqrt(n)) : z;
}

KernelResult LogNormDist(double x, double mean, double standardDeviation) {
    if (!(x > 0.0) || !(standardDeviation > 0.0)) return Failure(ErrorNum);
    // The logarithm of a lognormal variable is normal, so the cumulative normal distribution at ln
    // x is the answer; there is no density form here.
    return NormDist(std::log(x), mean, standardDeviation, true);
}

KernelResult LogInv(double probability, double mean, double standardDeviation) {
    if (!(standardDeviation > 0.0)) return Failure(ErrorNum);
    const KernelResult z = NormSInv(probability);
    // The reverse of LogNormDist: the normal quantile is scaled first and the exponential taken
    // last.
    return z.ok() ? Checked(std::exp(mean + standardDeviation * z.value)) : z;
}

// Selects a summary by number. The filled count comes ready from the caller and is used by kind 3
// alone; a kind without its own case, such as 9, gives the sum.
KernelResult Aggregate(int32_t kind, std::span<const double> numbers, double filled) {
    switch (kind) {
        case 1: return Mean(numbers);
        case 2: return Value(static_cast<double>(numbers.size()));
        case 3: return Value(filled);
        // max_element of an empty range is the end iterator, which must not be read, so an empty
        // list answers 0.
        case 4: return Value(numbers.empty() ? 0.0 : *std::max_element(numbers.begin(), numbers.end()));
        case 5: return Value(numbers.empty() ? 0.0 : *std::min_element(numbers.begin(), numbers.end()));
        case 6: {
            // The product starts at 1, but an empty list has to give 0 as the extremes do.
            double product = numbers.empty() ? 0.0 : 1.0;
            for (double v : numbers) product *= v;
            return Checked(product);
        }
        case 7: return StandardDeviation(numbers, true);
        case 8: return StandardDeviation(numbers, false);
        case 10: return Variance(numbers, true);
        case 11: return Variance(numbers, false);
        default: return Checked(Sum(numbers));
    }
}

namespace {

// This is smaller than the gap between 1 and its neighbouring doubles. In the continued fractions
// a step therefore has to round to exactly 1 to end the loop early.
constexpr double kIncompleteEpsilon = 1e-16;
// Bounds each loop; when it runs out, the value reached so far is used.
constexpr int kIncompleteSteps = 1000;

// P(a, x), the regularised lower incomplete gamma function: its series below a + 1, else one less
// the continued fraction of Q.
double regularizedLowerGamma(double a, double x) {
    if (x <= 0.0) return 0.0;
    // The factor common to both expansions, built in logarithms so that a large a does not
    // overflow the power or the gamma function.
    const double front = std::exp(-x + a * std::log(x) - std::lgamma(a));
    if (x < a + 1.0) {
        // Each term is the previous one times x / (a + n). For a = 1 and x = 1 the terms 1, 1/2,
        // 1/6 and so on add up to e - 1, and times front, 1 / e, this gives about 0.632.
        double term = 1.0 / a, sum = term;
        for (int n = 1; n < kIncompleteSteps; ++n) {
            term *= x / (a + n);
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * kIncompleteEpsilon) break;
        }
        return std::min(1.0, sum * front);
    }
    // Lentz's evaluation of the continued fraction.
    constexpr double tiny = 1e-300;
    // c starts huge so that an / c is practically nothing in the first step and c becomes b.
    double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
    for (int n = 1; n < kIncompleteSteps; ++n) {
        const double an = -n * (n - a);
        b += 2.0;
        d = an * d + b;
        // A zero here would break the reciprocal taken below; a tiny value lets the recurrence
        // carry on.
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < kIncompleteEpsilon) break;
    }
    // The fraction gives the upper part Q, so the lower one is its complement, kept from dropping
    // below 0 by rounding.
    return std::max(0.0, 1.0 - front * h);
}

// Evaluates the continued fraction behind regularizedBeta with the same zero-avoiding recurrence
// as above. Each round applies two coefficients, one of either kind, and convergence is tested
// after the second.
double betaContinuedFraction(double a, double b, double x) {
    constexpr double tiny = 1e-300;
    double c = 1.0, d = 1.0 - (a + b) * x / (a + 1.0);
    if (std::fabs(d) < tiny) d = tiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m < kIncompleteSteps; ++m) {
        const double m2 = 2.0 * m;
        double an = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
        d = 1.0 + an * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1.0 + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        h *= d * c;
        an = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
        d = 1.0 + an * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1.0 + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < kIncompleteEpsilon) break;
    }
    return h;
}

// I_x(a, b), the regularised incomplete beta function.
double regularizedBeta(double x, double a, double b) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    // Symmetric under swapping a with b and x with 1 - x, so both branches below can share it.
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    // The fraction converges quickly only on this side of the turning point. Beyond it the
    // identity I_x(a, b) = 1 - I_(1-x)(b, a) is used: for a = 2, b = 3 the point is 3/7, so x =
    // 0.6 is worked out from 0.4 with a and b swapped.
    if (x < (a + 1.0) / (a + b + 2.0)) return front * betaContinuedFraction(a, b, x) / a;
    return 1.0 - front * betaContinuedFraction(b, a, 1.0 - x) / b;
}

// The x in [0, upper bound found by doubling) where the rising function reaches the target.
template <typename Rising>
KernelResult bisectRising(Rising rising, double target, double low, double high) {
    // Widens the bracket until it holds the target. high must start above zero or doubling would
    // not move it, and rising(low) must not exceed the target.
    for (int i = 0; i < 2000 && rising(high) < target; ++i) high *= 2.0;
    // Fails when the target stayed out of reach, and also when the function gives NaN.
    if (!(rising(high) >= target)) return Failure(ErrorNum);
    for (int i = 0; i < 2000; ++i) {
        const double middle = 0.5 * (low + high);
        // Once the middle coincides with an end there is no double left between them, so the
        // bracket cannot shrink further.
        if (middle <= low || middle >= high) break;
        // Keeps the target between the values at low and high, which is what makes the final
        // midpoint the answer.
        if (rising(middle) < target) low = middle;
        else high = middle;
    }
    return Checked(0.5 * (low + high));
}

}  // namespace

KernelResult ChiDist(double x, double degrees) {
    const double k = std::trunc(degrees);
    if (!(x >= 0.0) || !(k >= 1.0)) return Failure(ErrorNum);
    // This is the upper tail: the chance of a value above x, falling from 1 at x = 0.
    return Checked(1.0 - regularizedLowerGamma(k / 2.0, x / 2.0));
}

KernelResult ChiInv(double probability, double degrees) {
    const double k = std::trunc(degrees);
    if (!(probability > 0.0 && probability <= 1.0) || !(k >= 1.0)) return Failure(ErrorNum);
    // The probability is an upper tail too, so the rising lower function is searched for its
    // complement. A probability of 0 would lie infinitely far out and is refused above; 1 leads
    // down to 0. The search starts from k, the mean of the distribution.
    return bisectRising([k](double x) { return regularizedLowerGamma(k / 2.0, x / 2.0); }, 1.0 - probability, 0.0,
                        std::max(1.0, k));
}

KernelResult GammaDist(double x, double alpha, double beta, bool cumulative) {
    if (!(x >= 0.0) || !(alpha > 0.0) || !(beta > 0.0)) return Failure(ErrorNum);
    // beta is a scale: x is divided by it before the incomplete gamma function is applied.
    if (cumulative) return Checked(regularizedLowerGamma(alpha, x / beta));
    if (x == 0.0) return Value(alpha < 1.0 ? 0.0 : alpha == 1.0 ? 1.0 / beta : 0.0);
    return Checked(std::exp((alpha - 1.0) * std::log(x) - x / beta - alpha * std::log(beta) - std::lgamma(alpha)));
}

KernelResult GammaInv(double probability, double alpha, double beta) {
    // The probability is a lower tail here, unlike in ChiInv, so 1 is the excluded end and 0 has
    // the direct answer 0.
    if (!(probability >= 0.0 && probability < 1.0) || !(alpha > 0.0) || !(beta > 0.0)) return Failure(ErrorNum);
    if (probability == 0.0) return Value(0.0);
    return bisectRising([alpha, beta](double x) { return regularizedLowerGamma(alpha, x / beta); }, probability, 0.0,
                        std::max(1.0, alpha * beta));
}

KernelResult BetaDist(double x, double alpha, double beta, double lower, double upper) {
    if (!(alpha > 0.0) || !(beta > 0.0) || !(lower < upper) || !(x >= lower && x <= upper)) return Failure(ErrorNum);
    // Maps the interval from lower to upper onto 0 to 1: x = 2 between 1 and 3 becomes 0.5. The
    // check that lower < upper keeps the divisor positive.
    return Checked(regularizedBeta((x - lower) / (upper - lower), alpha, beta));
}

KernelResult BetaInv(double probability, double alpha, double beta, double lower, double upper) {
    if (!(probability > 0.0 && probability <= 1.0) || !(alpha > 0.0) || !(beta > 0.0) || !(lower < upper))
        return Failure(ErrorNum);
    // The search runs on the unit interval, where the function reaches 1 at the upper end, so the
    // bracket needs no widening. The found share is mapped back to lower and upper afterwards.
    const KernelResult x = bisectRising(
        [alpha, beta](double v) { return regularizedBeta(std::min(v, 1.0), alpha, beta); }, probability, 0.0, 1.0);
    return x.ok() ? Checked(lower + x.value * (upper - lower)) : x;
}

KernelResult TDist(double x, double degrees, double tails) {
    const double k = std::trunc(degrees), t = std::trunc(tails);
    if (!(x >= 0.0) || !(k >= 1.0) || (t != 1.0 && t != 2.0)) return Failure(ErrorNum);
    // The beta function gives both tails together, hence the half. For one degree of freedom and x
    // = 1 it is 0.5, so one tail is 0.25 and two are 0.5.
    const double one = 0.5 * regularizedBeta(k / (k + x * x), k / 2.0, 0.5);
    return Checked(t * one);
}

KernelResult TInv(double probability, double degrees) {
    const double k = std::trunc(degrees);
    // The probability counts both tails, so this undoes TDist with tails = 2: one degree of
    // freedom and 0.5 lead back to t = 1.
    if (!(probability > 0.0 && probability <= 1.0) || !(k >= 1.0)) return Failure(ErrorNum);
    // The two-tailed probability falls as t rises: its complement rises.
    return bisectRising([k](double t) { return 1.0 - regularizedBeta(k / (k + t * t), k / 2.0, 0.5); },
                        1.0 - probability, 0.0, 1.0);
}

KernelResult FDist(double x, double degrees1, double degrees2) {
    const double d1 = std::trunc(degrees1), d2 = std::trunc(degrees2);
    if (!(x >= 0.0) || !(d1 >= 1.0) || !(d2 >= 1.0)) return Failure(ErrorNum);
    // The argument falls from 1 as x grows, so this is the upper tail and equals 1 at x = 0.
    return Checked(regularizedBeta(d2 / (d2 + d1 * x), d2 / 2.0, d1 / 2.0));
}

KernelResult FInv(double probability, double degrees1, double degrees2) {
    const double d1 = std::trunc(degrees1), d2 = std::trunc(degrees2);
    if (!(probability > 0.0 && probability <= 1.0) || !(d1 >= 1.0) || !(d2 >= 1.0)) return Failure(ErrorNum);
    // The upper tail of FDist falls with x, and bisectRising needs a rising function, so both the
    // function and the target are complemented.
    return bisectRising([d1, d2](double x) { return 1.0 - regularizedBeta(d2 / (d2 + d1 * x), d2 / 2.0, d1 / 2.0); },
                        1.0 - probability, 0.0, 1.0);
}

namespace {

// The log of n over k, for 0 <= k <= n. For 5 over 2 it is ln 120 - ln 2 - ln 6 = ln 10; staying
// in logs keeps large factorials from overflowing.
double logChoose(double n, double k) { return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0); }

}  // namespace

KernelResult HypGeomDist(double successes, double draws, double populationSuccesses, double population) {
    const double s = std::trunc(successes), n = std::trunc(draws), m = std::trunc(populationSuccesses),
                 total = std::trunc(population);
    // The failures drawn, n - s, must also exist in the population. With 10 items of which 7 are
    // successes, 5 draws need at least 2 successes, as only 3 failures are available.
    if (!(s >= 0.0) || !(n >= s) || !(m >= s) || !(total >= n) || !(total >= m) || !(n - s <= total - m) ||
        !(total > 0.0))
        return Failure(ErrorNum);
    return Checked(std::exp(logChoose(m, s) + logChoose(total - m, n - s) - logChoose(total, n)));
}

KernelResult NegBinomDist(double failures, double successes, double probability) {
    const double f = std::trunc(failures), s = std::trunc(successes), p = probability;
    if (!(f >= 0.0) || !(s >= 1.0) || !(p > 0.0 && p < 1.0)) return Failure(ErrorNum);
    // The last trial is a success by definition, so only the other s - 1 successes are placed
    // among the first f + s - 1 trials. Ten failures, five successes and p = 0.25 give about
    // 0.055.
    return Checked(std::exp(logChoose(f + s - 1.0, s - 1.0) + s * std::log(p) + f * std::log1p(-p)));
}

KernelResult CritBinom(double trials, double probability, double alpha) {
    const double n = std::trunc(trials);
    // The upper limit on n bounds the loop below, which may evaluate a term for each count up to
    // n.
    if (!(n >= 0.0) || !(probability >= 0.0 && probability <= 1.0) || !(alpha > 0.0 && alpha < 1.0) || n > 1e7)
        return Failure(ErrorNum);
    double cumulative = 0.0;
    for (double k = 0.0; k <= n; k += 1.0) {
        const KernelResult term = BinomDist(k, n, probability, false);
        if (!term.ok()) return term;
        cumulative += term.value;
        // Returns the first count whose cumulative probability reaches alpha. Two trials at 0.5
        // add up 0.25, then 0.75, so alpha 0.6 gives 1.
        if (cumulative >= alpha) return Value(k);
    }
    // Reached when rounding leaves the full sum just short of an alpha close to 1.
    return Value(n);
}

namespace {

// What the tests need from a sample. squares is left undivided so that each test can apply its own
// degrees of freedom.
struct SampleMoments {
    double count = 0.0;
    double mean = 0.0;
    // The sum of squared deviations from the mean.
    double squares = 0.0;
};

SampleMoments momentsOf(std::span<const double> values) {
    SampleMoments m;
    m.count = static_cast<double>(values.size());
    // An empty sample keeps its zeros and avoids the division; callers have to look at count
    // before dividing by it.
    if (values.empty()) return m;
    for (double v : values) m.mean += v;
    m.mean /= m.count;
    for (double v : values) m.squares += (v - m.mean) * (v - m.mean);
    return m;
}

// Student's t distribution's upper tail beyond |t| for any positive degrees of freedom, times the
// tails.
double studentTails(double t, double degrees, double tails) {
    // Unlike TDist this does not truncate the degrees, since the third kind of TTest yields
    // fractional ones.
    return tails * 0.5 * regularizedBeta(degrees / (degrees + t * t), degrees / 2.0, 0.5);
}

}  // namespace

// The type selects the test: 1 compares pairs, 2 pools the variances, 3 lets them differ. The sign
// of the statistic is dropped, so swapping the samples does not change the result.
KernelResult TTest(std::span<const double> first, std::span<const double> second, double tails, double type) {
    const double t = std::trunc(tails), kind = std::trunc(type);
    if ((t != 1.0 && t != 2.0) || !(kind >= 1.0 && kind <= 3.0)) return Failure(ErrorNum);
    if (kind == 1.0) {
        // Pairs are matched by position, so both samples must have the same length; the other two
        // kinds accept different sizes.
        if (first.size() != second.size()) return Failure(ErrorNA);
        std::vector<double> differences(first.size());
        for (size_t i = 0; i < first.size(); ++i) differences[i] = first[i] - second[i];
        const SampleMoments d = momentsOf(differences);
        if (d.count < 2.0 || d.squares == 0.0) return Failure(ErrorDivZero);
        // The mean difference over its standard error, which is the root of the sample variance
        // divided by the count.
        const double statistic = d.mean / std::sqrt(d.squares / (d.count - 1.0) / d.count);
        return Checked(studentTails(std::fabs(statistic), d.count - 1.0, t));
    }
    const SampleMoments a = momentsOf(first), b = momentsOf(second);
    if (a.count < 2.0 || b.count < 2.0) return Failure(ErrorDivZero);
    const double va = a.squares / (a.count - 1.0), vb = b.squares / (b.count - 1.0);
    double statistic = 0.0, degrees = 0.0;
    if (kind == 2.0) {
        degrees = a.count + b.count - 2.0;
        // Both sets of squared deviations are joined into one variance, weighted by their degrees
        // of freedom.
        const double pooled = (a.squares + b.squares) / degrees;
        statistic = (a.mean - b.mean) / std::sqrt(pooled * (1.0 / a.count + 1.0 / b.count));
    } else {
        const double sa = va / a.count, sb = vb / b.count;
        if (sa + sb == 0.0) return Failure(ErrorDivZero);
        statistic = (a.mean - b.mean) / std::sqrt(sa + sb);
        // The Welch-Satterthwaite estimate of the degrees of freedom, in general not a whole
        // number. The check above ensures that its divisor is not zero.
        degrees = (sa + sb) * (sa + sb) / (sa * sa / (a.count - 1.0) + sb * sb / (b.count - 1.0));
    }
    // In the pooled kind two samples without spread divide by zero, giving infinity or NaN, which
    // ends here as ErrorDivZero.
    if (!std::isfinite(statistic)) return Failure(ErrorDivZero);
    return Checked(studentTails(std::fabs(statistic), degrees, t));
}

KernelResult FTest(std::span<const double> first, std::span<const double> second) {
    const SampleMoments a = momentsOf(first), b = momentsOf(second);
    if (a.count < 2.0 || b.count < 2.0 || a.squares == 0.0 || b.squares == 0.0) return Failure(ErrorDivZero);
    const double d1 = a.count - 1.0, d2 = b.count - 1.0;
    const double f = (a.squares / d1) / (b.squares / d2);
    const double upper = regularizedBeta(d2 / (d2 + d1 * f), d2 / 2.0, d1 / 2.0);
    // Doubles the smaller tail to make the test two-sided, so it does not matter which sample has
    // the larger variance. The cap holds the result at 1 against rounding.
    return Checked(std::min(1.0, 2.0 * std::min(upper, 1.0 - upper)));
}

KernelResult ChiTest(std::span<const double> observed, std::span<const double> expected, size_t rows, size_t columns) {
    // The two lists are flattened tables of the same shape, so each size must equal rows times
    // columns.
    if (observed.size() != expected.size() || observed.size() != rows * columns) return Failure(ErrorNA);
    if (observed.size() < 2) return Failure(ErrorNA);
    double statistic = 0.0;
    for (size_t i = 0; i < observed.size(); ++i) {
        if (expected[i] == 0.0) return Failure(ErrorDivZero);
        statistic += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
    }
    // A true table loses one degree per row and column sum, a single row or column just one in
    // total: 2 by 3 gives 2, 1 by 4 gives 3.
    const double degrees =
        rows > 1 && columns > 1 ? double(rows - 1) * double(columns - 1) : double(rows * columns - 1);
    // Negative expected values can make the sum negative; that case and NaN give ErrorNum.
    if (!(statistic >= 0.0)) return Failure(ErrorNum);
    return Checked(1.0 - regularizedLowerGamma(degrees / 2.0, statistic / 2.0));
}

KernelResult ZTest(std::span<const double> sample, double x, double sigma, bool sigmaGiven) {
    const SampleMoments m = momentsOf(sample);
    // With a given sigma one value is enough; otherwise the deviation is estimated from the
    // sample, which takes two.
    if (m.count < (sigmaGiven ? 1.0 : 2.0)) return Failure(ErrorDivZero);
    const double deviation = sigmaGiven ? sigma : std::sqrt(m.squares / (m.count - 1.0));
    // The error tells the cause: a given sigma that is not positive is a bad argument, while a
    // sample without spread is a division by zero.
    if (!(deviation > 0.0)) return Failure(sigmaGiven ? ErrorNum : ErrorDivZero);
    // Standardises the distance of the sample mean from x by its standard error; the result is the
    // upper tail beyond it.
    const KernelResult below = NormDist((m.mean - x) / (deviation / std::sqrt(m.count)), 0.0, 1.0, true);
    if (!below.ok()) return below;
    return Checked(1.0 - below.value);
}

KernelResult PercentRank(std::span<const double> values, double x, double significance) {
    const double digits = std::trunc(significance);
    if (values.empty() || !(digits >= 1.0)) return Failure(ErrorNum);
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    // Besides refusing values outside the list, this ensures that the search below finds an
    // element and that it has a predecessor whenever it differs from x.
    if (x < sorted.front() || x > sorted.back()) return Failure(ErrorNA);
    const double n = static_cast<double>(sorted.size());
    // The share of the values below a value of the list.
    const auto rankOf = [&](double value) {
        const double below =
            static_cast<double>(std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
        // Dividing by n - 1 puts the smallest value at 0 and a largest value that occurs once at
        // 1. A single value would divide by zero and counts as 1.
        return n == 1.0 ? 1.0 : below / (n - 1.0);
    };
    double rank = 0.0;
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), x);
    if (*at == x) {
        rank = rankOf(x);
    } else {
        const double high = *at, low = *(at - 1);
        // Interpolates between the ranks of the neighbours. In 10, 20, 30, 40, 50 the value 25
        // lies halfway between ranks 0.25 and 0.5, which gives 0.375.
        rank = rankOf(low) + (x - low) / (high - low) * (rankOf(high) - rankOf(low));
    }
    // The result is cut to this many decimals, not rounded: 0.375 with two digits becomes 0.37.
    // The cap at 15 stays within what a double can hold.
    const double scale = std::pow(10.0, std::min(digits, 15.0));
    // A share that is a hair below a cut point in binary counts as the cut point it stands for.
    return Checked(std::floor(rank * scale * (1.0 + 1e-14)) / scale);
}

KernelResult Prob(std::span<const double> values, std::span<const double> probabilities, double lower, double upper) {
    if (values.size() != probabilities.size()) return Failure(ErrorNA);
    double total = 0.0, sum = 0.0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!(probabilities[i] >= 0.0 && probabilities[i] <= 1.0)) return Failure(ErrorNum);
        total += probabilities[i];
        // Both limits are included, so equal limits pick out a single value, and a lower limit
        // above the upper one gives 0.
        if (values[i] >= lower && values[i] <= upper) sum += probabilities[i];
    }
    // The probabilities must add up to 1 within a small tolerance for rounding. Empty lists have a
    // total of 0 and fail here.
    if (std::fabs(total - 1.0) > 1e-7) return Failure(ErrorNum);
    return Checked(sum);
}

}  // namespace tsr::FunctionKernels
