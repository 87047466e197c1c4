#pragma once
// The rich-text model keeps lengths in inches and line heights in points; the kept DOC and DOCX
// structures take 16-bit twips. Every conversion into the files goes through here, so that a
// value beyond the 16-bit range (about 22.75 inches) or not a number never reaches a narrowing
// cast, which the language leaves undefined for them.
#include <cmath>
#include <cstdint>

namespace tsr {

// Twips, rounded half away from zero, held to ±32767; not a number gives 0.
inline int16_t saturatingTwips16(double twips) {
    if (std::isnan(twips)) return 0;
    const double rounded = std::round(twips);
    constexpr double kLimit = 32767.0;
    return static_cast<int16_t>(rounded < -kLimit ? -kLimit : (rounded > kLimit ? kLimit : rounded));
}

inline int16_t twipsFromInches16(double inches) { return saturatingTwips16(inches * 1440.0); }
inline int16_t twipsFromPoints16(double points) { return saturatingTwips16(points * 20.0); }

// The DOC calls take the same 16 bits unsigned: -720 twips is 0xFD30.
inline uint16_t docTwipsFromInches(double inches) { return static_cast<uint16_t>(twipsFromInches16(inches)); }

}  // namespace tsr
