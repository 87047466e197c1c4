#include "engine/foundation/RirizoReruzu_Financial.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/foundation/BinaryChopHelper.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr::RirizoReruzu {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Parity read from the double itself: exact at every magnitude, where a conversion to a 32-bit
// integer would lose it beyond 2^31.
bool IsEvenWhole(double c) { return std::fmod(c, 2.0) == 0.0; }

bool MatchesTarget(double value, double target, int32_t decimalPlaces) {
    return CompareDoublesWithDP(value, target, decimalPlaces) == 0;
}

}  // namespace

double Abs(double x) { return x < 0 ? -x : x; }

double Even(double x) {
    double c = std::ceil(x);
    if (x >= 0) return IsEvenWhole(c) ? c : c + 1;
    if (x < c) c -= 1;
    return IsEvenWhole(c) ? c : c - 1;
}

double Odd(double x) {
    double c = std::ceil(x);
    if (x >= 0) return IsEvenWhole(c) ? c + 1 : c;
    if (x < c) c -= 1;
    return IsEvenWhole(c) ? c - 1 : c;
}

double Average(const double* values, uint32_t count) {
    if (count == 0) return 0.0;
    double sum = 0.0;
    for (uint32_t i = 0; i < count; ++i) sum += values[i];
    return sum / count;
}

double Median(double* values, uint32_t count) {
    // An empty list has no middle element; the other list statistics answer 0 for it too.
    if (count == 0) return 0.0;
    QuickSortDoubles(values, count);
    if (count % 2 == 1) return values[(count - 1) / 2];
    return (values[count / 2 - 1] + values[count / 2]) * 0.5;
}

double Mode(const double* values, uint32_t count) {
    if (count == 0) return 0.0;
    auto* distinct = static_cast<double*>(SafeMalloc(sizeof(double) * count));
    auto* counters = static_cast<uint32_t*>(SafeMalloc(sizeof(uint32_t) * count));
    uint32_t used = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t j = 0;
        while (j < used && !(distinct[j] == values[i])) ++j;
        if (j < used) {
            ++counters[j];
        } else {
            distinct[used] = values[i];
            counters[used] = 1;
            ++used;
        }
    }
    uint32_t best = 0;
    for (uint32_t j = 1; j < used; ++j) {
        if (counters[j] > counters[best]) best = j;
    }
    const double result = distinct[best];
    free(distinct);
    free(counters);
    return result;
}

bool IsValidDouble(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7FF0000000000000ULL) != 0x7FF0000000000000ULL;
}

double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double ASin(double x) { return std::asin(x); }
double ACos(double x) { return std::acos(x); }
double ATan(double x) { return std::atan(x); }
double Sinh(double x) { return std::sinh(x); }
double Cosh(double x) { return std::cosh(x); }
double Tanh(double x) { return std::tanh(x); }
double ASinh(double x) { return std::log(x + std::sqrt(x * x + 1)); }
double ACosh(double x) { return std::log(x + std::sqrt(x * x - 1)); }
double ATanh(double x) { return 0.5 * std::log((1 + x) / (1 - x)); }

double NormalDistribution(double x, double mean, double standardDeviation, bool) {
    const double d = x - mean;
    return (1.0 / (standardDeviation * 2.5066282746309994)) *
           std::exp((d * d) / (-2.0 * standardDeviation * standardDeviation));
}

bool UpdateInput(double value, double target, double* input, double* low, double* high, double* step) {
    const double x0 = *input;
    if (value < target) {
        if (x0 == *high) {
            *input = *high = x0 + *step;
            *step = 2 * *step;
        } else {
            *low = x0;
            *input = (x0 + *high) * 0.5;
            *step = *step * 0.5;
        }
    } else {
        if (x0 == *low) {
            *input = *low = x0 - *step;
            *step = 2 * *step;
        } else {
            *high = x0;
            *input = (*low + x0) * 0.5;
            *step = *step * 0.5;
        }
    }
    return *input != x0;
}

double BinaryChop(double target, BinaryChopHelper* helper, double guess, double step, int32_t decimalPlaces) {
    if (!helper || !std::isfinite(target) || !std::isfinite(guess) || !std::isfinite(step)) return kNaN;
    double x = guess;
    double low = guess <= 0 ? guess : 0.0;
    double high = guess >= 0 ? guess : 0.0;
    double currentStep = step;

    const double f0 = helper->Callback(x);
    if (!std::isfinite(f0)) return kNaN;
    if (MatchesTarget(f0, target, decimalPlaces)) return x;
    if (!UpdateInput(f0, target, &x, &low, &high, &currentStep)) return x;
    if (!std::isfinite(x)) return kNaN;
    double f1 = helper->Callback(x);
    if (!std::isfinite(f1)) return kNaN;
    if (MatchesTarget(f1, target, decimalPlaces)) return x;

    // Moving away from the target: search from the guess the other way.
    const bool bothBelowAndWorse = f0 < target && f1 < target && target - f0 < target - f1;
    const bool bothAboveAndWorse = f0 > target && f1 > target && f0 - target < f1 - target;
    if (bothBelowAndWorse || bothAboveAndWorse) {
        x = low = high = guess;
        currentStep = -step;
        f1 = f0;
    }

    for (int32_t i = 0; i < kBinaryChopIterationLimit; ++i) {
        if (!UpdateInput(f1, target, &x, &low, &high, &currentStep)) return x;
        if (!std::isfinite(x)) return kNaN;
        const double f2 = helper->Callback(x);
        if (!std::isfinite(f2)) return kNaN;
        if (f2 == f1 || MatchesTarget(f2, target, decimalPlaces)) return x;
        f1 = f2;
    }
    return kNaN;
}

double Payment(double rate, double periods, double presentValue, double futureValue, bool type) {
    if (DoubleIsZero(rate)) return (-presentValue - futureValue) / periods;
    const double a = std::pow(1 + rate, periods);
    const double b = std::pow(1 + rate, -periods);
    double payment = -(rate * futureValue) / (a - 1) - (rate * presentValue) / (1 - b);
    if (type) payment /= (1 + rate);
    return payment;
}

double PrincipleValue(double rate, double periods, double payment, double futureValue, bool type) {
    // Without interest the payments simply add up (the general formula divides 0 by 0 here).
    if (DoubleIsZero(rate)) return -(payment * periods + futureValue);
    const double a = std::pow(1 + rate, periods);
    const double b = std::pow(1 + rate, -periods);
    const double p = type ? payment * (1 + rate) : payment;
    return -((p + rate * futureValue / (a - 1)) * (1 - b)) / rate;
}

double FutureValue(double rate, double periods, double payment, double presentValue, bool type) {
    if (DoubleIsZero(rate)) return -(payment * periods + presentValue);
    const double a = std::pow(1 + rate, periods);
    const double b = std::pow(1 + rate, -periods);
    const double p = type ? payment * (1 + rate) : payment;
    return -((p + rate * presentValue / (1 - b)) * (a - 1)) / rate;
}

double NPerValue(double rate, double payment, double presentValue, double futureValue, bool type) {
    auto helper = make<NPerHelper>();
    helper->m_dRate = rate;
    helper->m_dPrincipleValue = presentValue;
    helper->m_dFutureValue = futureValue;
    helper->m_bType = type;
    double guess = (futureValue - presentValue) / (-payment);
    if (futureValue < presentValue) guess = -guess;
    return BinaryChop(payment, helper.get(), guess, 1.0, 10);
}

double RateValue(double periods, double payment, double presentValue, double futureValue, bool type, double guess) {
    auto helper = make<RateHelper>();
    helper->m_dPayments = periods;
    helper->m_dPrincipleValue = presentValue;
    helper->m_dFutureValue = futureValue;
    helper->m_bType = type;
    if (guess == 0.0) guess = 0.1;
    return BinaryChop(payment, helper.get(), guess, 0.1, 10);
}

}  // namespace tsr::RirizoReruzu
