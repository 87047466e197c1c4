#pragma once
// Double to integer conversion that is defined for every input. A plain static_cast of a NaN or
// of a value outside the target type is undefined behaviour in C++, and values read from files or
// computed by worksheet formulas reach such conversions all the time.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace tsr {

// Truncates toward zero. NaN gives 0; a value beyond the type's range (infinities included) gives
// the type's minimum or maximum.
template <class Int>
constexpr Int SaturatingCast(double value) noexcept {
    static_assert(std::is_integral_v<Int>, "SaturatingCast converts to integer types only");
    if (value != value) return 0;
    // The limits as doubles: the minimum of a signed type is a power of two and exact; the
    // maximum plus one is a power of two and exact too, so compare against that bound.
    constexpr double kMin = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double kMaxPlusOne = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    if (value <= kMin) return std::numeric_limits<Int>::min();
    if (value >= kMaxPlusOne) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

}  // namespace tsr
