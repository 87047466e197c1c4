#pragma once
// The rich-text model keeps lengths in inches; the kept DOC and DOCX structures take 16-bit twips.
#include <cmath>
#include <cstdint>
#include <limits>

namespace tsr {

// Inches to twips, rounded half away from zero and held to the 16-bit range.
inline int16_t twipsFromInches16(double inches) {
    const double twips = std::round(inches * 1440.0);
    constexpr double low = std::numeric_limits<int16_t>::min();
    constexpr double high = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(twips < low ? low : (twips > high ? high : twips));
}

}  // namespace tsr
