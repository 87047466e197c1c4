/*
 * Does the arithmetic behind number base conversion, the Bessel functions and the error function,
 * with no knowledge of cells. Functions that yield a number return a KernelResult holding a value
 * or an error; those that write text return 0 or an error code. ParseBaseText and FormatBaseText
 * are a pair using ten-digit two's complement with the widths of BaseBits, while the radix pair is
 * unsigned, takes bases 2 to 36 and stays below 2^53.
 */
#include "engine/spreadsheet/functions/EngineeringKernels.h"

#include <math.h>

#include <cmath>
#include <exception>

#include "engine/spreadsheet/ErrorCode.h"

namespace tsr::FunctionKernels {

namespace {

// Bounds both the length of a parsed text and the places that may be asked for.
constexpr int32_t kMaxDigits = 10;

// 99 is above every base accepted here, so the callers' single test digit >= base refuses strange
// characters as well as digits too large.
int32_t DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

// The order as a whole number, or -1 when it is refused.
double BesselOrder(double n) {
    // The sign is tested before truncation, so -0.5 is refused and does not become order 0, while
    // 2.9 becomes 2.
    if (std::isnan(n) || n < 0) return -1;
    n = std::trunc(n);
    return n > kMaxBesselOrder ? -1 : n;
}

// The library's Bessel functions throw when a series does not settle; that is "#NUM!" here too.
template <typename F>
KernelResult Guarded(F compute) {
    try {
        return Checked(compute());
    } catch (const std::exception&) {
        return Failure(ErrorNum);
    }
}

}  // namespace

// Ten digits of 1, 3 or 4 bits each. 0 marks a base that the fixed-width functions refuse.
int32_t BaseBits(int32_t base) {
    switch (base) {
        case 2: return 10;
        case 8: return 30;
        case 16: return 40;
        default: return 0;
    }
}

KernelResult ParseBaseText(std::u16string_view text, int32_t base) {
    const int32_t bits = BaseBits(base);
    // The length limit also keeps the sum within 40 bits, so int64_t cannot overflow.
    if (bits == 0 || text.size() > kMaxDigits) return Failure(ErrorNum);
    int64_t value = 0;
    for (char16_t c : text) {
        const int32_t digit = DigitValue(c);
        if (digit >= base) return Failure(ErrorNum);
        value = value * base + digit;
    }
    // Ten digits hold the full width: the top bit is the sign.
    if (text.size() == kMaxDigits && value >= (int64_t{1} << (bits - 1))) value -= int64_t{1} << bits;
    // Ten binary ones add up to 1023, which is at least 512, and so end as 1023 - 1024 = -1; nine
    // ones stay 511. An empty text gives 0.
    return Value(static_cast<double>(value));
}

// Integers of a double are exact below 2^53: BASE and DECIMAL refuse what lies past it.
constexpr double kLargestExactWholeNumber = 9007199254740992.0;

int32_t FormatRadixText(double number, double radix, bool hasMinimumLength, double minimumLength,
                        std::u16string* text) {
    const double whole = std::trunc(number);
    const double base = std::trunc(radix);
    const double length = hasMinimumLength ? std::trunc(minimumLength) : 0.0;
    // Written as a negated whole because comparisons with NaN are false, so a NaN in any of the
    // three inputs ends here.
    if (!(whole >= 0.0 && whole < kLargestExactWholeNumber && base >= 2.0 && base <= 36.0 && length >= 0.0 &&
          length <= 255.0))
        return ErrorNum;
    const auto divisor = static_cast<uint64_t>(base);
    auto rest = static_cast<uint64_t>(whole);
    std::u16string digits;
    // Runs at least once, so zero is written as "0".
    do {
        const auto digit = static_cast<int32_t>(rest % divisor);
        digits.push_back(static_cast<char16_t>(digit < 10 ? u'0' + digit : u'A' + digit - 10));
        rest /= divisor;
    } while (rest > 0);
    while (digits.size() < static_cast<size_t>(length)) digits.push_back(u'0');
    // Digits were collected lowest first and padding added behind them, so reversing puts both in
    // place: 10 in base 2 with length 6 is held as "010100" and becomes "001010".
    text->assign(digits.rbegin(), digits.rend());
    return 0;
}

KernelResult ParseRadixText(std::u16string_view digits, double radix) {
    const double truncated = std::trunc(radix);
    if (!(truncated >= 2.0 && truncated <= 36.0)) return Failure(ErrorNum);
    const auto base = static_cast<int32_t>(truncated);
    while (!digits.empty() && digits.front() == u' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == u' ') digits.remove_suffix(1);
    // A bare "0x" is not stripped and then fails on the x.
    if (base == 16 && digits.size() > 2 && digits[0] == u'0' && (digits[1] == u'x' || digits[1] == u'X'))
        digits.remove_prefix(2);
    // The b suffix is dropped only in base 2, because in base 16 it is a digit.
    if (!digits.empty() && ((base == 2 && (digits.back() == u'b' || digits.back() == u'B')) ||
                            (base == 16 && (digits.back() == u'h' || digits.back() == u'H'))))
        digits.remove_suffix(1);
    double value = 0.0;
    for (char16_t c : digits) {
        const int32_t digit = DigitValue(c);
        if (digit >= base) return Failure(ErrorNum);
        value = value * base + digit;
        // Checked after each digit, so every step stays exact and a long text stops early.
        if (value >= kLargestExactWholeNumber) return Failure(ErrorNum);
    }
    return Value(value);
}

int32_t FormatBaseText(double value, int32_t base, bool hasPlaces, double places, std::u16string* text) {
    const int32_t bits = BaseBits(base);
    if (bits == 0 || std::isnan(value) || (hasPlaces && std::isnan(places))) return ErrorNum;
    value = std::trunc(value);
    // Base 2 has limit 512 and so accepts -512 to 511.
    const double limit = static_cast<double>(int64_t{1} << (bits - 1));
    if (value < -limit || value >= limit) return ErrorNum;
    int64_t whole = static_cast<int64_t>(value);
    const bool negative = whole < 0;
    // Two's complement: -1 in base 16 becomes 2^40 - 1, written as "FFFFFFFFFF".
    if (negative) whole += int64_t{1} << bits;
    std::u16string digits;
    do {
        const int32_t digit = static_cast<int32_t>(whole % base);
        digits.insert(digits.begin(), static_cast<char16_t>(digit < 10 ? u'0' + digit : u'A' + digit - 10));
        whole /= base;
    } while (whole != 0);
    if (hasPlaces) {
        const double wanted = std::trunc(places);
        // An invalid places count is an error for negative numbers too, though they already fill
        // ten digits and are not padded.
        if (!(wanted >= 0 && wanted <= kMaxDigits)) return ErrorNum;
        if (!negative) {
            // Too few places is an error, not a reason to cut digits: 255 in base 16 with 1 place
            // fails.
            if (wanted < static_cast<double>(digits.size())) return ErrorNum;
            digits.insert(0, static_cast<size_t>(wanted) - digits.size(), u'0');
        }
    }
    if (text) *text = std::move(digits);
    return 0;
}

// J and Y of whole order come from the C library's jn and yn, which stay accurate where the order
// is large against x; the general-order forms of the C++ library lose all precision there.
KernelResult BesselJ(double x, double n) {
    const double order = BesselOrder(n);
    if (order < 0 || !std::isfinite(x)) return Failure(ErrorNum);
    return Checked(::jn(static_cast<int>(order), x));
}

KernelResult BesselY(double x, double n) {
    const double order = BesselOrder(n);
    // The form !(x > 0) refuses zero, negative numbers and NaN together.
    if (order < 0 || !(x > 0) || !std::isfinite(x)) return Failure(ErrorNum);
    return Checked(::yn(static_cast<int>(order), x));
}

KernelResult BesselI(double x, double n) {
    const double order = BesselOrder(n);
    if (order < 0 || !std::isfinite(x)) return Failure(ErrorNum);
    // The values at zero are known exactly: 1 for order 0 and 0 for higher orders.
    if (x == 0.0) return Value(order == 0 ? 1.0 : 0.0);
    // I(n, -x) = (-1)^n I(n, x).
    const bool negate = x < 0 && std::fmod(order, 2.0) == 1.0;
    // The library function is defined for x of 0 or more, so it gets the absolute value and the
    // sign is put back for odd orders.
    KernelResult result = Guarded([&] { return std::cyl_bessel_i(order, std::abs(x)); });
    if (result.ok() && negate) result.value = -result.value;
    return result;
}

KernelResult BesselK(double x, double n) {
    const double order = BesselOrder(n);
    if (order < 0 || !(x > 0) || !std::isfinite(x)) return Failure(ErrorNum);
    return Guarded([&] { return std::cyl_bessel_k(order, x); });
}


KernelResult Erf(double lower, double upper, bool hasUpper) {
    // With two limits this is the integral between them, negative when upper is below lower; with
    // one it runs from 0.
    return Checked(hasUpper ? std::erf(upper) - std::erf(lower) : std::erf(lower));
}

// Not computed as 1 - erf(x), which would lose its digits for large x, where erf is close to 1.
KernelResult Erfc(double x) { return Checked(std::erfc(x)); }
}  // namespace tsr::FunctionKernels
