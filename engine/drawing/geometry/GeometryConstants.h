#pragma once
// The turn constants of the drawing geometry, written to 15 significant digits rather than full
// precision: outlines, flipped angles and handle steps are expected to agree with them to the bit.

namespace tsr {

inline constexpr double kGeometryHalfTurn = 3.14159265358979;
inline constexpr double kGeometryFullTurn = 6.28318530717958;
inline constexpr double kGeometryQuarterTurn = 1.570796326794895;
inline constexpr double kGeometryThreeQuarterTurn = 4.712388980384685;

}  // namespace tsr
