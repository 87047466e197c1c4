#include "engine/spreadsheet/functions/MathKernels.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/foundation/RirizoReruzu_Financial.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"

namespace tsr::FunctionKernels {

namespace {

// Beyond this a double has no fractional part left to round.
constexpr double kWholeOnly = 4503599627370496.0;  // 2^52

// Digits as a whole number, kept within the range where 10^digits is still a double.
int32_t WholeDigits(double digits) {
    if (!(digits > -400.0)) return -400;
    if (digits > 400.0) return 400;
    return static_cast<int32_t>(std::trunc(digits));
}

double HalfAwayFromZero(double x) { return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5); }
// Cutting digits toward zero first moves the scaled value 1e-11 away from zero, so that a value a
// hair below a whole number (2.99999999999999, or a scaled decimal a double cannot hold) is cut at
// that whole number rather than one below it, as every spreadsheet does.
double NudgedTowardZero(double x) { return std::trunc(x < 0 ? x - 1e-11 : x + 1e-11); }
// Cutting away from zero moves the scaled value the same 1e-11 toward zero first, so that a value
// a hair above a whole number (2.00000000000001) is not carried up to the next one.
double NudgedAwayFromZero(double x) { return x < 0 ? -std::ceil(-x - 1e-11) : std::ceil(x - 1e-11); }

// Scales x by 10^digits, applies the rounding to the scaled value brought to 15 significant digits
// and scales back. Values with nothing to drop at that scale come back unchanged.
template <typename Rounding>
KernelResult ScaledRound(double x, double digits, Rounding rounding) {
    if (!std::isfinite(x) || std::isnan(digits)) return Failure(ErrorNum);
    if (x == 0.0) return Value(0.0);
    const int32_t d = WholeDigits(digits);
    const double factor = std::pow(10.0, std::abs(d));
    if (!std::isfinite(factor)) return Value(d > 0 ? x : 0.0);
    const double scaled = d >= 0 ? x * factor : x / factor;
    if (!std::isfinite(scaled) || std::abs(scaled) >= kWholeOnly) return Value(x);
    const double rounded = rounding(ApproxValue(scaled));
    const double result = d >= 0 ? rounded / factor : rounded * factor;
    return Checked(result);
}

}  // namespace

KernelResult Checked(double value) { return std::isfinite(value) ? Value(value) : Failure(ErrorNum); }

double ApproxValue(double x) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    // A formula's evaluations ask it of one value several times in a row (its type, its number,
    // its text each run the rounding again), and the text round trip costs a thousand
    // instructions: the last answer is kept, by the value's bits.
    struct Last {
        uint64_t bits = 0;
        double result = 0.0;
    };
    thread_local Last last;
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    if (bits == last.bits && last.bits != 0) return last.result;
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
    if (written.ec != std::errc()) return x;
    double result = x;
    std::from_chars(buffer, written.ptr, result);
    last = {bits, result};
    return result;
}

double ApproxFloor(double x) { return std::floor(ApproxValue(x)); }
double ApproxCeil(double x) { return std::ceil(ApproxValue(x)); }

KernelResult Round(double x, double digits) { return ScaledRound(x, digits, HalfAwayFromZero); }
KernelResult RoundDown(double x, double digits) { return ScaledRound(x, digits, NudgedTowardZero); }
KernelResult RoundUp(double x, double digits) { return ScaledRound(x, digits, NudgedAwayFromZero); }

KernelResult Int(double x) { return Checked(ApproxFloor(x)); }

KernelResult Floor(double x, double significance) {
    if (significance == 0.0) return x == 0.0 ? Value(0.0) : Failure(ErrorDivZero);
    if (x > 0 && significance < 0) return Failure(ErrorNum);
    return Checked(ApproxFloor(x / significance) * significance);
}

KernelResult Ceiling(double x, double significance) {
    if (significance == 0.0 || x == 0.0) return Value(0.0);
    if (x > 0 && significance < 0) return Failure(ErrorNum);
    return Checked(ApproxCeil(x / significance) * significance);
}

KernelResult MRound(double x, double multiple) {
    if (x == 0.0 || multiple == 0.0) return Value(0.0);
    if ((x > 0) != (multiple > 0)) return Failure(ErrorNum);
    return Checked(HalfAwayFromZero(ApproxValue(x / multiple)) * multiple);
}

KernelResult Even(double x) { return Checked(RirizoReruzu::Even(x)); }
KernelResult Odd(double x) { return Checked(RirizoReruzu::Odd(x)); }

KernelResult Mod(double dividend, double divisor) {
    if (divisor == 0.0) return Failure(ErrorDivZero);
    if (!std::isfinite(dividend) || !std::isfinite(divisor)) return Failure(ErrorNum);
    double r = std::fmod(dividend, divisor);
    // The remainder takes the divisor's sign.
    if (r != 0.0 && ((r < 0) != (divisor < 0))) r += divisor;
    if (r == divisor) r = 0.0;  // a tiny negative remainder lifted by the divisor rounds onto it
    return Checked(r);
}

KernelResult Power(double base, double exponent) {
    if (base == 0.0) {
        if (exponent < 0) return Failure(ErrorDivZero);
        if (exponent == 0.0) return Value(1.0);
    }
    return Checked(std::pow(base, exponent));
}

KernelResult Sqrt(double x) { return x < 0 ? Failure(ErrorNum) : Checked(std::sqrt(x)); }
KernelResult SqrtPi(double x) { return x < 0 ? Failure(ErrorNum) : Checked(std::sqrt(x * std::numbers::pi)); }
KernelResult Exp(double x) { return Checked(std::exp(x)); }
// The workbook's own helpers hold the error rules of these; the kernels hand their errors on.
template <typename Helper>
KernelResult FromHelper(Helper helper) {
    WorksheetError error;
    const double value = helper(&error);
    return error.HasError() ? Failure(error.GetErrorType()) : Checked(value);
}

KernelResult Ln(double x) {
    return FromHelper([&](WorksheetError* e) { return WorkbookHelper::NaturalLog(x, e); });
}
KernelResult Log10(double x) {
    return FromHelper([&](WorksheetError* e) { return WorkbookHelper::Log10(x, e); });
}

KernelResult Log(double x, double base) {
    if (base == 10.0) return Log10(x);
    return FromHelper([&](WorksheetError* e) { return WorkbookHelper::BaseLog(x, base, e); });
}

KernelResult Fact(double x) {
    // Truncated first, and kept within the helper's 32-bit argument.
    if (std::isnan(x) || x < 0 || x > 171) return Failure(ErrorNum);
    const auto n = static_cast<int32_t>(std::trunc(x));
    return FromHelper([&](WorksheetError* e) { return WorkbookHelper::Factorial(n, e); });
}

KernelResult Combin(double n, double k) {
    if (std::isnan(n) || std::isnan(k)) return Failure(ErrorNum);
    n = std::trunc(n);
    k = std::trunc(k);
    if (n < 0 || k < 0 || k > n) return Failure(ErrorNum);
    k = std::min(k, n - k);
    if (k > 1e6) return Failure(ErrorNum);  // far beyond the largest double long before this
    // A product of ratios keeps every partial result near the final size, so only a result that
    // itself exceeds the doubles overflows.
    double result = 1.0;
    for (double i = 1; i <= k; ++i) {
        result = result * (n - k + i) / i;
        if (!std::isfinite(result)) return Failure(ErrorNum);
    }
    return Value(result < kWholeOnly ? std::round(result) : result);
}

KernelResult Permut(double n, double k) {
    if (std::isnan(n) || std::isnan(k)) return Failure(ErrorNum);
    n = std::trunc(n);
    k = std::trunc(k);
    if (n < 0 || k < 0 || k > n) return Failure(ErrorNum);
    double result = 1.0;
    for (double i = 0; i < k; ++i) {
        result *= n - i;
        if (!std::isfinite(result)) return Failure(ErrorNum);
    }
    return Value(result);
}

KernelResult Sign(double x) {
    if (std::isnan(x)) return Failure(ErrorNum);
    return Value(x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0));
}

KernelResult Degrees(double radians) { return Checked(radians * 180.0 / std::numbers::pi); }
KernelResult Radians(double degrees) { return Checked(degrees * std::numbers::pi / 180.0); }

KernelResult Atan2(double x, double y) {
    if (x == 0.0 && y == 0.0) return Failure(ErrorDivZero);
    return Checked(std::atan2(y, x));
}

KernelResult Trigonometry(int32_t functionId, double x) {
    switch (functionId) {
        case 4: return Checked(std::sin(x));
        case 5: return Checked(std::cos(x));
        case 6: return Checked(std::tan(x));
        case 7: return (x < -1 || x > 1) ? Failure(ErrorNum) : Checked(std::asin(x));
        case 8: return (x < -1 || x > 1) ? Failure(ErrorNum) : Checked(std::acos(x));
        case 9: return Checked(std::atan(x));
        case 24: return Checked(std::sinh(x));
        case 25: return Checked(std::cosh(x));
        case 26: return Checked(std::tanh(x));
        case 704: return Checked(std::asinh(x));
        case 705: return x < 1 ? Failure(ErrorNum) : Checked(std::acosh(x));
        case 706: return (x <= -1 || x >= 1) ? Failure(ErrorNum) : Checked(std::atanh(x));
        default: return Value(0.0);
    }
}


KernelResult SumSq(std::span<const double> values) {
    double sum = 0.0;
    for (double v : values) sum += v * v;
    return Checked(sum);
}

namespace {

constexpr double kMathWholeLimit = 9007199254740992.0;  // 2^53

bool wholeValuesOf(std::span<const double> values, std::vector<double>& whole) {
    for (double v : values) {
        const double w = std::trunc(v);
        if (!(w >= 0.0) || w > kMathWholeLimit) return false;
        whole.push_back(w);
    }
    return true;
}

double gcdOfWhole(double a, double b) {
    while (b != 0.0) {
        const double r = std::fmod(a, b);
        a = b;
        b = r;
    }
    return a;
}

}  // namespace

KernelResult Gcd(std::span<const double> values) {
    std::vector<double> whole;
    if (values.empty() || !wholeValuesOf(values, whole)) return Failure(ErrorNum);
    double g = 0.0;
    for (double w : whole) g = gcdOfWhole(g, w);
    return Checked(g);
}

KernelResult Lcm(std::span<const double> values) {
    std::vector<double> whole;
    if (values.empty() || !wholeValuesOf(values, whole)) return Failure(ErrorNum);
    double l = 1.0;
    for (double w : whole) {
        if (w == 0.0) return Value(0.0);
        l = l / gcdOfWhole(l, w) * w;
    }
    return Checked(l);
}

KernelResult Multinomial(std::span<const double> values) {
    std::vector<double> whole;
    if (values.empty() || !wholeValuesOf(values, whole)) return Failure(ErrorNum);
    // (a + b + ...)! / (a! b! ...), built as a product of binomial steps to stay in range longer.
    double result = 1.0, total = 0.0;
    for (double w : whole) {
        for (double j = 1.0; j <= w; j += 1.0) {
            total += 1.0;
            result = result * total / j;
            if (!std::isfinite(result)) return Failure(ErrorNum);
        }
    }
    return Checked(std::round(result));
}

KernelResult Quotient(double numerator, double denominator) {
    if (denominator == 0.0) return Failure(ErrorDivZero);
    return Checked(std::trunc(numerator / denominator));
}

KernelResult FactDouble(double n) {
    const double whole = std::trunc(n);
    if (!(whole >= -1.0)) return Failure(ErrorNum);
    double product = 1.0;
    for (double k = whole; k > 1.0; k -= 2.0) {
        product *= k;
        if (!std::isfinite(product)) return Failure(ErrorNum);
    }
    return Checked(product);
}
KernelResult Determinant(std::span<const double> matrix, size_t size) {
    if (size == 0 || matrix.size() != size * size) return Failure(ErrorValue);
    std::vector<double> a(matrix.begin(), matrix.end());
    double determinant = 1.0;
    for (size_t column = 0; column < size; ++column) {
        size_t pivot = column;
        for (size_t row = column + 1; row < size; ++row)
            if (std::fabs(a[row * size + column]) > std::fabs(a[pivot * size + column])) pivot = row;
        if (a[pivot * size + column] == 0.0) return Value(0.0);
        if (pivot != column) {
            for (size_t k = 0; k < size; ++k) std::swap(a[pivot * size + k], a[column * size + k]);
            determinant = -determinant;
        }
        const double head = a[column * size + column];
        determinant *= head;
        for (size_t row = column + 1; row < size; ++row) {
            const double factor = a[row * size + column] / head;
            if (factor == 0.0) continue;
            for (size_t k = column; k < size; ++k) a[row * size + k] -= factor * a[column * size + k];
        }
    }
    return Checked(determinant);
}

KernelResult SeriesSum(double x, double n, double m, std::span<const double> coefficients) {
    double sum = 0.0;
    for (size_t i = 0; i < coefficients.size(); ++i)
        sum += coefficients[i] * std::pow(x, n + static_cast<double>(i) * m);
    return Checked(sum);
}

KernelResult RandBetween(double bottom, double top, double draw) {
    const double low = std::ceil(bottom), high = std::floor(top);
    if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high)) return Failure(ErrorNum);
    return Checked(std::min(high, low + std::floor(draw * (high - low + 1.0))));
}

}  // namespace tsr::FunctionKernels
