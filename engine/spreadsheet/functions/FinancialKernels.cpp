/*
 * Turns plain numbers into a KernelResult, by closed formulas for loans, discounting,
 * depreciation, bills and securities, and by iteration where a rate has no closed form. Arguments
 * that a formula refuses come back as a Failure code. Rate, Irr and Xirr describe their equation
 * as a RateFunction and hand it to SolveRate, which tries Newton's method, then a bracketed
 * search, and tests the residual before accepting a rate. The interest and principal kernels rest
 * on Pmt, so a change to its sign or payment timing also moves Ipmt, Ppmt and both cumulative
 * sums. No mutable state is kept between calls.
 */
#include "engine/spreadsheet/functions/FinancialKernels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/foundation/RirizoReruzu_Financial.h"
#include "engine/spreadsheet/ErrorCode.h"
#include "engine/spreadsheet/functions/DateOperations.h"

namespace tsr::FunctionKernels {

namespace {

constexpr int32_t kNewtonSteps = 100;
// An upper bound only: the bisection normally ends sooner, once no double lies between its two
// ends.
constexpr int32_t kBisectionSteps = 300;

// A function of the rate and its derivative.
using RateFunction = std::function<void(double rate, double* value, double* slope)>;

// For the callers that need only the sign or size of f; the slope is computed and dropped.
double Evaluate(const RateFunction& f, double rate) {
    double value = 0.0, slope = 0.0;
    f(rate, &value, &slope);
    return value;
}

// Newton's method from the guess, for at most kNewtonSteps steps; NaN when it does not settle on a
// rate above -1.
double NewtonRoot(const RateFunction& f, double guess) {
    double rate = guess;
    for (int32_t i = 0; i < kNewtonSteps; ++i) {
        double value = 0.0, slope = 0.0;
        f(rate, &value, &slope);
        // A slope of 0 gives no next step, and a value that is not finite would spoil all later
        // ones. The NaN tells SolveRate to try the bracketed search.
        if (!std::isfinite(value) || !std::isfinite(slope) || slope == 0.0) return NAN;
        const double next = rate - value / slope;
        // At -1 or below, 1 + rate is no longer positive and the discount powers and log1p break
        // down, so a step that lands there ends the attempt.
        if (!std::isfinite(next) || next <= -1.0) return NAN;
        // The tolerance is relative for rates above 1 in size and an absolute 1e-12 below that, so
        // a root at 0 can still settle.
        if (std::abs(next - rate) <= 1e-12 * std::max(1.0, std::abs(next))) return next;
        rate = next;
    }
    return NAN;
}

// A sign change of f on a ladder of rates above -1, nearest to the guess first, then bisection.
double BracketedRoot(const RateFunction& f, double guess) {
    // The rungs lie closer together around ordinary rates and spread out towards the extremes. The
    // guess does not move them; it only chooses between the intervals found.
    static const double kLadder[] = {-0.999999, -0.99, -0.9, -0.75, -0.5, -0.25, -0.1, 0.0,   0.05,   0.1, 0.2,
                                     0.35,      0.5,   0.75, 1.0,   2.0,  5.0,   10.0, 100.0, 1000.0, 1e6};
    double bestLow = NAN, bestHigh = NAN, bestDistance = INFINITY;
    constexpr size_t count = sizeof kLadder / sizeof kLadder[0];
    double previous = Evaluate(f, kLadder[0]);
    for (size_t i = 1; i < count; ++i) {
        const double current = Evaluate(f, kLadder[i]);
        // A value of exactly 0 counts as not negative, so a root on a rung is still seen next to a
        // negative neighbour. Rungs where f overflows or is undefined are passed over.
        if (std::isfinite(previous) && std::isfinite(current) && (previous < 0) != (current < 0)) {
            const double middle = (kLadder[i - 1] + kLadder[i]) / 2;
            // With a guess of 0.1 and sign changes in 0.05 to 0.1 and in 1 to 2, the middles 0.075
            // and 1.5 are 0.025 and 1.4 away, so the first interval wins. On a tie the lower
            // interval stays.
            if (std::abs(middle - guess) < bestDistance) {
                bestDistance = std::abs(middle - guess);
                bestLow = kLadder[i - 1];
                bestHigh = kLadder[i];
            }
        }
        previous = current;
    }
    // Still NaN when no pair of neighbouring rungs differed in sign.
    if (std::isnan(bestLow)) return NAN;
    double low = bestLow, high = bestHigh;
    double lowValue = Evaluate(f, low);
    for (int32_t i = 0; i < kBisectionSteps; ++i) {
        const double middle = (low + high) / 2;
        // The ends are then adjacent doubles, or equal, and halving cannot narrow them further.
        if (middle == low || middle == high) break;
        const double middleValue = Evaluate(f, middle);
        if (middleValue == 0.0) return middle;
        // Low always keeps the sign it started with and high the other one, so the root stays
        // between them.
        if ((middleValue < 0) == (lowValue < 0)) {
            low = middle;
            lowValue = middleValue;
        } else {
            high = middle;
        }
    }
    // Polish the bracketed root with Newton; keep the bisection's answer when that fails.
    const double polished = NewtonRoot(f, (low + high) / 2);
    // Newton can jump out of the bracket to a different root; only a result inside the chosen
    // interval replaces the bisection's.
    return std::isfinite(polished) && polished >= bestLow && polished <= bestHigh ? polished : (low + high) / 2;
}

// The guess matters twice: it starts Newton's method, and it picks the nearest interval if that
// fails. Scale is the size of the amounts in the equation, against which the leftover is judged.
KernelResult SolveRate(const RateFunction& f, double guess, double scale) {
    double rate = NewtonRoot(f, guess);
    if (std::isnan(rate)) rate = BracketedRoot(f, guess);
    if (std::isnan(rate)) return Failure(ErrorNum);
    // A rate only counts when it solves the equation to the precision of the figures involved.
    const double residual = Evaluate(f, rate);
    // With amounts around 10000 a residual up to 0.001 passes. The floor of 1 keeps the limit from
    // shrinking to nothing for tiny amounts.
    if (!std::isfinite(residual) || std::abs(residual) > 1e-7 * std::max(1.0, scale)) return Failure(ErrorNum);
    return Checked(rate);
}

// Flows of one sign only have a present value that never crosses 0 above a rate of -1, so the
// callers refuse them before any search. Zeros count for neither sign.
bool HasBothSigns(std::span<const double> values) {
    bool positive = false, negative = false;
    for (double v : values) {
        positive = positive || v > 0;
        negative = negative || v < 0;
    }
    return positive && negative;
}

// The largest absolute value, 0 for an empty span: -1000, 300 and 800 give 1000.
double MagnitudeOf(std::span<const double> values) {
    double scale = 0.0;
    for (double v : values) scale = std::max(scale, std::abs(v));
    return scale;
}

// Present value of flows at times t (in periods) and its derivative by the rate.
void PresentValue(std::span<const double> values, const std::vector<double>& times, double rate, double* value,
                  double* slope) {
    double sum = 0.0, derivative = 0.0;
    const double q = 1.0 + rate;
    for (size_t i = 0; i < values.size(); ++i) {
        // A flow at time 0 has a discount of 1 at any rate. Times must hold at least as many
        // entries as values, since both are read by the same index.
        const double discount = std::pow(q, -times[i]);
        sum += values[i] * discount;
        // The derivative of v * q^-t is -t * v * q^(-t - 1); dividing the discount already
        // computed by q saves a second pow.
        derivative -= times[i] * values[i] * discount / q;
    }
    *value = sum;
    *slope = derivative;
}

// Turns serial days into years of 365 days since the first one, so a flow 730 days later gets 2.0.
// Days after the first may come in any order. On false the times are only partly filled and must
// not be used.
bool DayTimes(std::span<const double> days, std::vector<double>* times) {
    times->clear();
    // Returns before days[0] is read, which an empty span does not have.
    if (days.empty()) return true;
    const double first = std::floor(days[0]);
    for (double day : days) {
        // The loop starts with day 0 itself, so a first day that is not finite is caught here as
        // well.
        if (!std::isfinite(day) || std::floor(day) < first) return false;
        times->push_back((std::floor(day) - first) / 365.0);
    }
    return true;
}

}  // namespace

KernelResult Pmt(double rate, double periods, double presentValue, double futureValue, bool type) {
    if (periods == 0.0) return Failure(ErrorDivZero);
    return Checked(RirizoReruzu::Payment(rate, periods, presentValue, futureValue, type));
}

KernelResult Pv(double rate, double periods, double payment, double futureValue, bool type) {
    if (periods == 0.0) return Failure(ErrorDivZero);
    return Checked(RirizoReruzu::PrincipleValue(rate, periods, payment, futureValue, type));
}

KernelResult Fv(double rate, double periods, double payment, double presentValue, bool type) {
    if (periods == 0.0) return Failure(ErrorDivZero);
    return Checked(RirizoReruzu::FutureValue(rate, periods, payment, presentValue, type));
}

// Solves the loan balance for the count of periods: (1 + rate)^periods equals n / d. At rate 0.01,
// payment -100 and present value 1000, d is -90 and n is -100, so the result is ln(1.1111) /
// ln(1.01), about 10.59.
KernelResult Nper(double rate, double payment, double presentValue, double futureValue, bool type) {
    if (rate <= -1) return Failure(ErrorNum);
    // Without interest log1p(rate) is 0 and could not divide. The balance then moves by one
    // payment a period: 1000 owed at -100 takes 10.
    if (rate == 0.0) {
        if (payment == 0.0) return Failure(ErrorDivZero);
        return Checked((-presentValue - futureValue) / payment);
    }
    const double t = type ? 1.0 : 0.0;
    const double d = rate * presentValue + payment * (1 + rate * t);
    const double n = payment * (1 + rate * t) - rate * futureValue;
    if (d == 0.0) return Failure(ErrorDivZero);
    // The logarithm needs a ratio above 0, so n must be nonzero and share its sign with d;
    // otherwise no count of periods reaches the future value.
    if (n == 0.0 || (d < 0 && n > 0) || (d > 0 && n < 0)) return Failure(ErrorNum);
    return Checked(std::log(n / d) / std::log1p(rate));
}

// A guess at or below -1 is not refused: the balance is not finite there, so Newton gives up at
// once and the ladder search takes over.
KernelResult Rate(double periods, double payment, double presentValue, double futureValue, bool type, double guess) {
    if (periods == 0.0) return Failure(ErrorDivZero);
    if (!std::isfinite(periods) || !std::isfinite(guess)) return Failure(ErrorNum);
    if (guess == 0.0) guess = 0.1;
    const double t = type ? 1.0 : 0.0;
    // The balance after the last period: pv (1+r)^n + pmt (1+rt) ((1+r)^n - 1) / r + fv.
    const RateFunction balance = [=](double r, double* value, double* slope) {
        // The annuity factor divides by r, so at 0 its limits are used: periods for the factor and
        // periods * (periods - 1) / 2 for its slope. Ten periods give 10 and 45, plus 10 in the
        // slope for payments at the start.
        if (std::abs(r) < 1e-12) {
            *value = presentValue + payment * periods + futureValue;
            *slope = presentValue * periods + payment * (periods * (periods - 1) / 2 + t * periods);
            return;
        }
        // (1+r)^n - 1 through expm1 and log1p, which keep their precision for rates near 0.
        const double growth = std::expm1(periods * std::log1p(r));
        const double a = growth + 1;
        // The slope of (1+r)^n is n (1+r)^(n-1), here taken from a; dAnnuity is then the quotient
        // rule on growth / r.
        const double da = periods * a / (1 + r);
        const double annuity = growth / r;
        const double dAnnuity = (da * r - growth) / (r * r);
        *value = presentValue * a + payment * (1 + r * t) * annuity + futureValue;
        *slope = presentValue * da + payment * (t * annuity + (1 + r * t) * dAnnuity);
    };
    // The payments count by their total: 12 payments of -100 against a present value of 1000 give
    // 1200, which allows a residual of 0.00012.
    const double scale = std::max({std::abs(presentValue), std::abs(futureValue), std::abs(payment * periods)});
    return SolveRate(balance, guess, scale);
}

// The discount is divided once more before each flow is added, so even the first flow is one
// period away: 110 and 121 at 0.1 give 100 + 100. No values give 0.
KernelResult Npv(double rate, std::span<const double> values) {
    if (rate == -1.0) return Failure(ErrorNum);
    double sum = 0.0;
    double discount = 1.0;
    for (double v : values) {
        discount /= 1 + rate;
        sum += v * discount;
    }
    return Checked(sum);
}

KernelResult Xnpv(double rate, std::span<const double> values, std::span<const double> days) {
    // PresentValue reads a time for each value, so the two spans must match in length before it
    // runs.
    if (rate == -1.0 || values.size() != days.size()) return Failure(ErrorNum);
    std::vector<double> times;
    if (!DayTimes(days, &times)) return Failure(ErrorNum);
    double value = 0.0, slope = 0.0;
    PresentValue(values, times, rate, &value, &slope);
    return Checked(value);
}

// Flow i lies at time i, so the first is not discounted, unlike in Npv: -100 followed by 110 gives
// 0.1.
KernelResult Irr(std::span<const double> values, double guess) {
    if (!HasBothSigns(values) || !std::isfinite(guess) || guess <= -1) return Failure(ErrorNum);
    std::vector<double> times(values.size());
    for (size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i);
    // Captures times by reference, which holds because SolveRate finishes with f before this
    // function returns.
    const RateFunction f = [&](double r, double* value, double* slope) {
        PresentValue(values, times, r, value, slope);
    };
    return SolveRate(f, guess, MagnitudeOf(values));
}

KernelResult Xirr(std::span<const double> values, std::span<const double> days, double guess) {
    // The lengths are compared first because PresentValue walks values and reads times at the same
    // positions.
    if (values.size() != days.size() || !HasBothSigns(values) || !std::isfinite(guess) || guess <= -1) {
        return Failure(ErrorNum);
    }
    std::vector<double> times;
    if (!DayTimes(days, &times)) return Failure(ErrorNum);
    const RateFunction f = [&](double r, double* value, double* slope) {
        PresentValue(values, times, r, value, slope);
    };
    return SolveRate(f, guess, MagnitudeOf(values));
}


KernelResult Sln(double cost, double salvage, double life) {
    if (life == 0.0) return Failure(ErrorDivZero);
    return Checked((cost - salvage) / life);
}

// The weight falls by one each period over the sum life * (life + 1) / 2. Cost 1000, salvage 100
// and life 5 give 900 * 5 / 15 = 300 in period 1 and 60 in period 5.
KernelResult Syd(double cost, double salvage, double life, double period) {
    // Written as negated comparisons so that a NaN fails too, since no comparison with NaN holds.
    if (!(life > 0.0) || !(period > 0.0) || period > life) return Failure(ErrorNum);
    return Checked((cost - salvage) * (life - period + 1.0) * 2.0 / (life * (life + 1.0)));
}

KernelResult Ddb(double cost, double salvage, double life, double period, double factor) {
    if (!(cost >= 0.0) || !(salvage >= 0.0) || !(life > 0.0) || !(period > 0.0) || period > life || !(factor > 0.0))
        return Failure(ErrorNum);
    // The value at the start and at the end of the period, falling by the rate each period; the
    // period's depreciation stops at the salvage.
    const double rate = std::min(1.0, factor / life);
    // At a rate of 1 the first period takes the whole value and later ones start from 0. The
    // branch also keeps pow from raising 0 to a negative power for a period below 1.
    const double before = rate >= 1.0 ? (period == 1.0 ? cost : 0.0) : cost * std::pow(1.0 - rate, period - 1.0);
    const double after = cost * std::pow(1.0 - rate, period);
    // Cost 1000, salvage 100, life 5 and factor 2 leave 129.6 before period 5 and 77.76 after it,
    // so only 29.6 is taken. The outer max gives 0 when the value was already below the salvage.
    return Checked(std::max(0.0, after < salvage ? before - salvage : before - after));
}

namespace {

// The future value of a loan after periods (0 allowed), its sign the payments'.
double loanFutureValue(double rate, double periods, double payment, double presentValue, bool type) {
    // The annuity term divides by the rate; without interest the payments simply add up.
    if (rate == 0.0) return -(presentValue + payment * periods);
    const double growth = std::pow(1.0 + rate, periods);
    return -(presentValue * growth + payment * (1.0 + rate * (type ? 1.0 : 0.0)) * (growth - 1.0) / rate);
}

}  // namespace

KernelResult Ipmt(double rate, double period, double periods, double presentValue, double futureValue, bool type) {
    if (!(period >= 1.0) || period > periods) return Failure(ErrorNum);
    const KernelResult payment = Pmt(rate, periods, presentValue, futureValue, type);
    if (!payment.ok()) return payment;
    // The interest of a period is the rate on what is owed at its start; a payment at the start of
    // the first period pays no interest.
    if (period == 1.0) return Checked(type ? 0.0 : -presentValue * rate);
    // With payments at the start, the interest in payment p built up over the period before it,
    // after payment p - 1 was made. For period 2 at rate 0.01, value 1000 and payment -100, owed
    // is -1000 + 100 = -900 and the interest -9.
    const double owed = type ? loanFutureValue(rate, period - 2.0, payment.value, presentValue, true) - payment.value
                             : loanFutureValue(rate, period - 1.0, payment.value, presentValue, false);
    return Checked(owed * rate);
}

// The principal is what the interest leaves of the payment, so the two parts add up to Pmt. Ipmt
// checks the period, but Pmt runs first, so 0 periods give "#DIV/0!" here.
KernelResult Ppmt(double rate, double period, double periods, double presentValue, double futureValue, bool type) {
    const KernelResult payment = Pmt(rate, periods, presentValue, futureValue, type);
    if (!payment.ok()) return payment;
    const KernelResult interest = Ipmt(rate, period, periods, presentValue, futureValue, type);
    return interest.ok() ? Checked(payment.value - interest.value) : interest;
}

namespace {

KernelResult cumulativeLoanPart(bool interest, double rate, double periods, double presentValue, double first,
                                double last, double type) {
    // Fractions are cut before the range check, so first 1.9 and last 3.9 sum periods 1 to 3.
    const double from = std::trunc(first), to = std::trunc(last);
    if (!(rate > 0.0) || !(periods > 0.0) || !(presentValue > 0.0) || !(from >= 1.0) || !(to >= from) || to > periods ||
        (type != 0.0 && type != 1.0))
        return Failure(ErrorNum);
    double sum = 0.0;
    for (double period = from; period <= to; period += 1.0) {
        const KernelResult part = interest ? Ipmt(rate, period, periods, presentValue, 0.0, type != 0.0)
                                           : Ppmt(rate, period, periods, presentValue, 0.0, type != 0.0);
        // The first period that fails ends the sum, and its error becomes the result.
        if (!part.ok()) return part;
        sum += part.value;
    }
    return Checked(sum);
}

}  // namespace

KernelResult CumIpmt(double rate, double periods, double presentValue, double first, double last, double type) {
    return cumulativeLoanPart(true, rate, periods, presentValue, first, last, type);
}

KernelResult CumPrinc(double rate, double periods, double presentValue, double first, double last, double type) {
    return cumulativeLoanPart(false, rate, periods, presentValue, first, last, type);
}

// The principal falls evenly, so the interest does too, reaching 0 when period equals periods. For
// 1000 at 0.1 over 4 periods, period 1 gives 100 * (0.25 - 1) = -75.
KernelResult Ispmt(double rate, double period, double periods, double presentValue) {
    if (periods == 0.0) return Failure(ErrorDivZero);
    return Checked(presentValue * rate * (period / periods - 1.0));
}

KernelResult Effect(double nominal, double periodsPerYear) {
    const double n = std::trunc(periodsPerYear);
    if (!(nominal > 0.0) || !(n >= 1.0)) return Failure(ErrorNum);
    return Checked(std::pow(1.0 + nominal / n, n) - 1.0);
}

// Inverts Effect for the same truncated count: 0.12 over 12 periods becomes about 0.126825 there
// and returns to 0.12 here.
KernelResult Nominal(double effective, double periodsPerYear) {
    const double n = std::trunc(periodsPerYear);
    if (!(effective > 0.0) || !(n >= 1.0)) return Failure(ErrorNum);
    return Checked(n * (std::pow(1.0 + effective, 1.0 / n) - 1.0));
}

KernelResult Db(double cost, double salvage, double life, double period, double months) {
    const double m = std::trunc(months), p = std::trunc(period), n = std::trunc(life);
    // The extra period life + 1 exists only when the first year had fewer than 12 months, to hold
    // the months left over.
    if (!(cost >= 0.0) || !(salvage >= 0.0) || !(n > 0.0) || !(p >= 1.0) || !(m >= 1.0 && m <= 12.0) ||
        p > n + (m < 12.0 ? 1.0 : 0.0))
        return Failure(ErrorNum);
    // Returns before salvage / cost would divide by 0.
    if (cost == 0.0) return Value(0.0);
    // The rounding to three decimals shapes all later figures: cost 1000000, salvage 100000 and
    // life 6 give 0.3187, taken as 0.319.
    const double rate = std::round((1.0 - std::pow(salvage / cost, 1.0 / n)) * 1000.0) / 1000.0;
    // The first year counts only its months: with 7 of them the example takes 1000000 * 0.319 * 7
    // / 12, about 186083.33. Total then carries all depreciation so far.
    double total = cost * rate * m / 12.0;
    if (p == 1.0) return Checked(total);
    double depreciation = 0.0;
    for (double i = 2.0; i <= p; i += 1.0) {
        // Each year takes the rate of what is left after the earlier ones, so they must be run in
        // order. Year life + 1 gets the remaining 12 - m months, 5 of 12 in the example.
        depreciation = i == n + 1.0 ? (cost - total) * rate * (12.0 - m) / 12.0 : (cost - total) * rate;
        total += depreciation;
    }
    return Checked(depreciation);
}

KernelResult Mirr(std::span<const double> values, double financeRate, double reinvestRate) {
    const double n = static_cast<double>(values.size());
    double inflows = 0.0, outflows = 0.0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // Inflows are compounded forward to the last flow and outflows discounted back to the
        // first; zeros still take up a period. The flows -100, 60, 60 reinvested at 0.1 give 66 +
        // 60 = 126 against -100.
        if (v > 0.0) inflows += v * std::pow(1.0 + reinvestRate, n - 1.0 - static_cast<double>(i));
        if (v < 0.0) outflows += v / std::pow(1.0 + financeRate, static_cast<double>(i));
    }
    if (inflows == 0.0 || outflows == 0.0 || n < 2.0) return Failure(ErrorDivZero);
    // Outflows are negative, so the minus makes the ratio positive. The root runs over the n - 1
    // gaps between flows: 1.26^(1/2) - 1 is about 0.1225.
    return Checked(std::pow(-inflows / outflows, 1.0 / (n - 1.0)) - 1.0);
}
namespace {

// The units a fractional price counts in: the power of ten at or above the fraction.
double fractionScale(double fraction) { return std::pow(10.0, std::ceil(std::log10(fraction))); }

}  // namespace

KernelResult DollarDe(double price, double fraction) {
    // Truncated before the tests, so a fraction of -0.5 becomes 0 and gives "#DIV/0!", not
    // "#NUM!".
    const double f = std::trunc(fraction);
    if (f < 0.0) return Failure(ErrorNum);
    if (f == 0.0) return Failure(ErrorDivZero);
    const double whole = std::trunc(price);
    return Checked(whole + (price - whole) * fractionScale(f) / f);
}

// Undoes DollarDe with the inverse factor: 1.125 in sixteenths gives 1 + 0.125 * 16 / 100 = 1.02.
KernelResult DollarFr(double price, double fraction) {
    const double f = std::trunc(fraction);
    if (f < 0.0) return Failure(ErrorNum);
    if (f == 0.0) return Failure(ErrorDivZero);
    const double whole = std::trunc(price);
    return Checked(whole + (price - whole) * f / fractionScale(f));
}

namespace {

// The days a bill runs; 0 for a bill that does not run forward within a year.
double billDays(double settlement, double maturity) {
    // Whole days only, so a bill that runs has at least 1 day and the 0 stays free to mean
    // refusal.
    const double s = std::floor(settlement), m = std::floor(maturity);
    if (!(m > s)) return 0.0;
    const DateOperations::YMD start = DateOperations::CivilFromSerial(s);
    // The day is held to the length of the month a year on: a bill settled on 29 February may run
    // to 28 February of the next year.
    const double yearLater = DateOperations::SerialFromCivil(
        {start.year + 1, start.month, std::min(start.day, DateOperations::DaysInMonth(start.year + 1, start.month))});
    return m > yearLater ? 0.0 : m - s;
}

}  // namespace

KernelResult TBillPrice(double settlement, double maturity, double discount) {
    const double days = billDays(settlement, maturity);
    if (days == 0.0 || !(discount > 0.0)) return Failure(ErrorNum);
    const double price = 100.0 * (1.0 - discount * days / 360.0);
    // A steep discount over a long term can bring the price to 0 or below, which is refused. At
    // 0.05 over 90 days it is 98.75.
    if (!(price > 0.0)) return Failure(ErrorNum);
    return Checked(price);
}

KernelResult TBillYield(double settlement, double maturity, double price) {
    const double days = billDays(settlement, maturity);
    if (days == 0.0 || !(price > 0.0)) return Failure(ErrorNum);
    return Checked((100.0 - price) / price * 360.0 / days);
}

KernelResult TBillEq(double settlement, double maturity, double discount) {
    const double days = billDays(settlement, maturity);
    if (days == 0.0 || !(discount > 0.0)) return Failure(ErrorNum);
    if (days <= 182.0) return Checked(365.0 * discount / (360.0 - discount * days));
    // Past half a year the bond pays a coupon in between: the yield solves its price's quadratic.
    const double price = 100.0 * (1.0 - discount * days / 360.0);
    const double term = days / 365.0;
    // With T for term, the price satisfies (1 + y/2)(1 + (T - 1/2) y) = 100 / price, and this is
    // the discriminant of that quadratic in y. From 183 days on T is above 1/2, so the final
    // divisor is positive.
    const double root = term * term - (2.0 * term - 1.0) * (1.0 - 100.0 / price);
    if (!(price > 0.0) || root < 0.0) return Failure(ErrorNum);
    return Checked((-term + std::sqrt(root)) / (term - 0.5));
}

namespace {

// The year fraction of a security from settlement to maturity; false for a basis outside 0 to 4
// or a maturity not after the settlement.
bool securityYears(double settlement, double maturity, double basis, double* years) {
    const double b = std::trunc(basis);
    // The basis is tested before the cast below, since converting a NaN or a huge double to
    // int64_t is undefined.
    if (!(b >= 0.0 && b <= 4.0) || !(std::floor(maturity) > std::floor(settlement))) return false;
    // Two different days can still have a year fraction of 0; that is refused because Disc and
    // IntRate divide by it.
    return DateOperations::YearFrac(settlement, maturity, static_cast<int64_t>(b), years) == 0 && *years > 0.0;
}

}  // namespace

KernelResult Vdb(double cost, double salvage, double life, double start, double end, double factor, bool noSwitch) {
    if (!(cost >= 0.0) || !(salvage >= 0.0) || !(life > 0.0) || !(factor > 0.0) || !(start >= 0.0) || !(end >= start) ||
        !(end <= life))
        return Failure(ErrorNum);
    double value = cost, total = 0.0;
    bool straight = false;
    // Rounded up so that a period cut short by end is still visited; its share below counts just
    // the part used.
    const double last = std::ceil(end);
    for (double period = 1.0; period <= last; period += 1.0) {
        // Never more than what still lies above the salvage.
        const double declining = std::min(value * factor / life, std::max(0.0, value - salvage));
        double part = declining;
        if (!noSwitch) {
            // Spreads the rest over the periods left, at least one, so a fractional last period
            // cannot take more than remains. With cost 1000, salvage 0, life 5 and factor 2,
            // period 4 starts at 216: straight-line gives 108 against 86.4 and takes over.
            const double straightLine = std::max(0.0, value - salvage) / std::max(1.0, life - (period - 1.0));
            if (straight || straightLine > declining) {
                straight = true;
                part = straightLine;
            }
        }
        // The share of this period between start and end.
        const double share = std::min(end, period) - std::max(start, period - 1.0);
        if (share > 0.0) total += part * share;
        // The value falls by the whole part even when the period is not counted, since later
        // periods depend on it.
        value -= part;
    }
    return Checked(total);
}

namespace {

// The terms both French depreciations check, and the share of the first year.
bool amortisationTerms(double cost, double purchased, double firstPeriod, double salvage, double period, double rate,
                       double basis, double* firstShare) {
    const double b = std::trunc(basis);
    // A cost and rate above 0 also keep the divisors of both callers, cost * rate and rate, from
    // being 0.
    if (!(cost > 0.0) || !(salvage >= 0.0) || !(salvage <= cost) || !(rate > 0.0) || !(period >= 0.0) ||
        !(b >= 0.0 && b <= 4.0) || b == 2.0 || std::floor(purchased) > std::floor(firstPeriod))
        return false;
    return DateOperations::YearFrac(purchased, firstPeriod, static_cast<int64_t>(b), firstShare) == 0;
}

}  // namespace

KernelResult AmorLinc(double cost, double purchased, double firstPeriod, double salvage, double period, double rate,
                      double basis) {
    double share = 0.0;
    if (!amortisationTerms(cost, purchased, firstPeriod, salvage, period, rate, basis, &share))
        return Failure(ErrorNum);
    const double yearly = cost * rate, first = share * rate * cost, depreciable = cost - salvage;
    const double n = std::trunc(period);
    if (n == 0.0) return Checked(std::min(first, depreciable));
    // The count of full years after the first. Cost 1000, salvage 100, rate 0.3 and share 0.5 give
    // 150 first, then floor(750 / 300) = 2 years of 300, a last 150 in period 3, and 0 afterwards.
    const double whole = std::floor((depreciable - first) / yearly);
    if (n <= whole) return Checked(yearly);
    if (n == whole + 1.0) return Checked(std::max(0.0, depreciable - yearly * whole - first));
    return Value(0.0);
}

KernelResult AmorDegrc(double cost, double purchased, double firstPeriod, double salvage, double period, double rate,
                       double basis) {
    double share = 0.0;
    if (!amortisationTerms(cost, purchased, firstPeriod, salvage, period, rate, basis, &share))
        return Failure(ErrorNum);
    const double life = 1.0 / rate;
    const double coefficient = life < 3.0 ? 1.0 : life < 5.0 ? 1.5 : life <= 6.0 ? 2.0 : 2.5;
    const double declining = rate * coefficient;
    double part = std::round(share * declining * cost);
    double value = cost - part;
    // Rest is the room above the salvage, kept apart from value, on which the yearly rate is
    // taken.
    double rest = value - salvage;
    const double n = std::trunc(period);
    // Each year needs the rounded value of the one before, so the periods are replayed from the
    // first. Cost 2400, salvage 300, rate 0.15 and share 0.5 have a life of 6.67 and coefficient
    // 2.5, giving 450, 731, 457 and 286 for periods 0 to 3.
    for (double year = 0.0; year < n; year += 1.0) {
        part = std::round(declining * value);
        rest -= part;
        // Past the salvage: half of what is left in the two years that end the life, then nothing.
        if (rest < 0.0) return Value(n - year <= 1.0 ? std::round(value * 0.5) : 0.0);
        value -= part;
    }
    return Checked(part);
}

// Without rates the principal comes back unchanged; 1000 at 0.1 and then 0.2 gives 1320.
KernelResult FvSchedule(double principal, std::span<const double> rates) {
    double value = principal;
    for (double rate : rates) value *= 1.0 + rate;
    return Checked(value);
}

KernelResult Disc(double settlement, double maturity, double price, double redemption, double basis) {
    double years = 0.0;
    if (!(price > 0.0) || !(redemption > 0.0) || !securityYears(settlement, maturity, basis, &years))
        return Failure(ErrorNum);
    // The gain is measured against the redemption here but against the investment in IntRate: 95
    // growing to 100 in half a year is 0.1 here and about 0.105 there.
    return Checked((redemption - price) / redemption / years);
}

KernelResult IntRate(double settlement, double maturity, double investment, double redemption, double basis) {
    double years = 0.0;
    if (!(investment > 0.0) || !(redemption > 0.0) || !securityYears(settlement, maturity, basis, &years))
        return Failure(ErrorNum);
    return Checked((redemption - investment) / investment / years);
}

KernelResult Received(double settlement, double maturity, double investment, double discount, double basis) {
    double years = 0.0;
    if (!(investment > 0.0) || !(discount > 0.0) || !securityYears(settlement, maturity, basis, &years))
        return Failure(ErrorNum);
    const double left = 1.0 - discount * years;
    // Once discount times years reaches 1, no positive amount can satisfy the discount.
    if (!(left > 0.0)) return Failure(ErrorNum);
    return Checked(investment / left);
}

}  // namespace tsr::FunctionKernels
