#pragma once
// Numeric kernels of the engineering worksheet functions: conversions between binary, octal,
// decimal and hexadecimal texts of at most 10 digits (10-digit texts are two's complement), texts
// in any radix from 2 to 36 (BASE, DECIMAL), and the Bessel functions J, Y, I and K of whole order.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/spreadsheet/functions/KernelResult.h"

namespace tsr::FunctionKernels {

// Bits of a 10-digit text in the base: 10 for binary (2), 30 for octal (8), 40 for hexadecimal (16).
int32_t BaseBits(int32_t base);
// Value of a text of at most 10 digits of the base; the empty text is 0. "#NUM!" for a longer text
// or a foreign character.
KernelResult ParseBaseText(std::u16string_view text, int32_t base);
// Text of a value (truncated to a whole number) in the base, with the fewest digits. With places,
// the text is padded with zeros to that many digits; "#NUM!" when it needs more, or places lies
// outside 0 to 10. A negative value is written as 10 two's complement digits and ignores places.
// Values outside the range of 10 digits give "#NUM!". Returns the error code (0 on success).
int32_t FormatBaseText(double value, int32_t base, bool hasPlaces, double places, std::u16string* text);

// BASE: the whole number (truncated) in the radix 2 to 36, digits past 9 as upper-case letters,
// padded with zeros to `minimumLength` when given (0 to 255). "#NUM!" for a number below 0 or
// from 2^53 on, a radix or length outside its range. Returns the error code (0 on success).
int32_t FormatRadixText(double number, double radix, bool hasMinimumLength, double minimumLength, std::u16string* text);
// DECIMAL: the number the digits spell in the radix 2 to 36, letters in either case, spaces
// around them ignored; a radix-16 text may start "0x", a radix-2 text end in "b" and a radix-16 one
// in "h". "#NUM!" for a radix outside its range, a digit the radix lacks or a number from 2^53 on.
KernelResult ParseRadixText(std::u16string_view digits, double radix);

// The largest order the Bessel functions accept; their recurrences take time proportional to it.
inline constexpr double kMaxBesselOrder = 100000.0;
// BESSELJ, BESSELY, BESSELI, BESSELK of x and the order n (truncated; below 0 is "#NUM!").
KernelResult BesselJ(double x, double n);
KernelResult BesselY(double x, double n);
KernelResult BesselI(double x, double n);
KernelResult BesselK(double x, double n);


// The error function from lower to upper (from 0 to lower without an upper), and its complement
// from x to infinity.
KernelResult Erf(double lower, double upper, bool hasUpper);
KernelResult Erfc(double x);
}  // namespace tsr::FunctionKernels
