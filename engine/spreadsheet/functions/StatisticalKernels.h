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

// Means of positive values: geometric and harmonic; "#NUM!" for an empty list or a value not above
// 0.
KernelResult GeoMean(std::span<const double> values);
KernelResult HarMean(std::span<const double> values);
// The sum of squared deviations from the mean; "#NUM!" for an empty list.
KernelResult DevSq(std::span<const double> values);
// Sample kurtosis (excess) and skewness; "#DIV/0!" below 4 (3) values or without spread.
KernelResult Kurt(std::span<const double> values);
KernelResult Skew(std::span<const double> values);
// The k-th percentile (0 to 1) between the sorted values, and the quartile (0 to 4, truncated) by
// the same rule; "#NUM!" for an empty list or k outside its range.
KernelResult Percentile(std::span<const double> values, double k);
KernelResult Quartile(std::span<const double> values, double quart);
// The mean with floor(n * share / 2) values left out at each end; "#NUM!" for a share outside 0 to
// below 1 or an empty list.
KernelResult TrimMean(std::span<const double> values, double share);

// A statistic of the usable pairs (first[i], second[i]); the functions name their arguments
// known y's then known x's, so first is y for the regression ones.
enum class PairStatistic : uint8_t {
    Pearson,
    RSquared,
    Slope,
    Intercept,
    Covariance,
    StandardErrorOfY,
    SumXSquaredMinusYSquared,
    SumXSquaredPlusYSquared,
    SumXMinusYSquared,
};
KernelResult PairStatisticOf(PairStatistic statistic, std::span<const double> first, std::span<const double> second,
                             std::span<const bool> usable);

// Distributions. "#NUM!" for arguments outside their domains.
KernelResult Fisher(double x);
KernelResult FisherInv(double y);
KernelResult Standardize(double x, double mean, double standardDeviation);
KernelResult NormSInv(double probability);
KernelResult NormInv(double probability, double mean, double standardDeviation);
KernelResult ExponDist(double x, double lambda, bool cumulative);
KernelResult Poisson(double x, double mean, bool cumulative);
KernelResult BinomDist(double successes, double trials, double probability, bool cumulative);
KernelResult Weibull(double x, double alpha, double beta, bool cumulative);
KernelResult GammaLn(double x);
KernelResult Confidence(double alpha, double standardDeviation, double size);
KernelResult LogNormDist(double x, double mean, double standardDeviation);
KernelResult LogInv(double probability, double mean, double standardDeviation);

// The aggregate of numbers that SUBTOTAL's function numbers name: 1 AVERAGE, 2 COUNT, 3 COUNTA
// (the filled cells, numbers or not), 4 MAX, 5 MIN (0 of none), 6 PRODUCT, 7 STDEV, 8 STDEVP,
// 9 SUM, 10 VAR, 11 VARP.
KernelResult Aggregate(int32_t kind, std::span<const double> numbers, double filled);

// The distributions of the incomplete gamma and beta functions, and their inverses (found by
// bisection of the distribution to the precision of a double). "#NUM!" outside their domains.
KernelResult ChiDist(double x, double degrees);
KernelResult ChiInv(double probability, double degrees);
KernelResult GammaDist(double x, double alpha, double beta, bool cumulative);
KernelResult GammaInv(double probability, double alpha, double beta);
KernelResult BetaDist(double x, double alpha, double beta, double lower, double upper);
KernelResult BetaInv(double probability, double alpha, double beta, double lower, double upper);
KernelResult TDist(double x, double degrees, double tails);
KernelResult TInv(double probability, double degrees);
KernelResult FDist(double x, double degrees1, double degrees2);
KernelResult FInv(double probability, double degrees1, double degrees2);
KernelResult HypGeomDist(double successes, double draws, double populationSuccesses, double population);
KernelResult NegBinomDist(double failures, double successes, double probability);
KernelResult CritBinom(double trials, double probability, double alpha);

// The tests of samples. TTEST: the probability of Student's t of the two samples, paired (type
// 1, over the pairs), of equal variances (2) or of unequal ones (3, with Welch's fractional
// degrees of freedom), one- or two-tailed; "#N/A" for paired samples of different sizes.
// FTEST: the two-tailed probability that the variances do not differ. CHITEST: the chi-squared
// probability of the observed against the expected counts of a table of the given rows and
// columns. ZTEST: the one-tailed probability of the sample's mean above x, for the given
// standard deviation of the population or else the sample's own. "#DIV/0!" for samples too
// small or without spread, "#NUM!" for a tail or type outside its values.
KernelResult TTest(std::span<const double> first, std::span<const double> second, double tails, double type);
KernelResult FTest(std::span<const double> first, std::span<const double> second);
KernelResult ChiTest(std::span<const double> observed, std::span<const double> expected, size_t rows, size_t columns);
KernelResult ZTest(std::span<const double> sample, double x, double sigma, bool sigmaGiven);
// PERCENTRANK: the share of the values below x, between the ranks of the values around x where
// none equals it, cut down (not rounded) to `significance` (truncated) decimals; "#N/A" for an x
// outside the values, "#NUM!" for a significance below 1 or no values.
KernelResult PercentRank(std::span<const double> values, double x, double significance);
// PROB: the sum of the probabilities of the values from lower to upper; "#NUM!" for a probability
// outside 0 to 1 or probabilities that do not add up to 1.
KernelResult Prob(std::span<const double> values, std::span<const double> probabilities, double lower, double upper);

}  // namespace tsr::FunctionKernels
