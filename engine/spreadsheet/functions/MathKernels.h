#pragma once
// Numeric kernels of the mathematical and trigonometric worksheet functions. Each takes and gives
// doubles; domain errors come back as error codes, never as NaN or infinity. Rounding works on the
// value first brought to 15 significant digits, so that decimals that doubles cannot hold exactly
// (1.005, 2.675) round as they are written.
#include <cstdint>
#include <span>

#include "engine/spreadsheet/functions/KernelResult.h"

namespace tsr::FunctionKernels {

// x brought to 15 significant digits (the precision a spreadsheet shows and compares).
double ApproxValue(double x);
double ApproxFloor(double x);
double ApproxCeil(double x);

// Digits are truncated toward zero; negative digits work on tens, hundreds ...
KernelResult Round(double x, double digits);
// ROUNDDOWN (and TRUNC) nudges the scaled value 1e-11 away from zero before cutting, so that
// ROUNDDOWN(2.99999999999999,0) is 3; ROUNDUP needs no nudge, a value a hair below a whole number
// already goes up to it.
KernelResult RoundDown(double x, double digits);  // toward zero; also TRUNC
KernelResult RoundUp(double x, double digits);  // away from zero
KernelResult Int(double x);
KernelResult Floor(double x, double significance);
KernelResult Ceiling(double x, double significance);
KernelResult MRound(double x, double multiple);
KernelResult Even(double x);
KernelResult Odd(double x);
// The determinant of a square matrix of `size` rows held row by row (Gaussian elimination with
// the largest pivot of each column).
KernelResult Determinant(std::span<const double> matrix, size_t size);
// RANDBETWEEN: the whole number the draw (0 up to, not including, 1) falls on among those from
// bottom (rounded up) to top (rounded down); "#NUM!" when there is none.
KernelResult RandBetween(double bottom, double top, double draw);
// The power series sum of coefficient i times x^(n + i m).
KernelResult SeriesSum(double x, double n, double m, std::span<const double> coefficients);

KernelResult Mod(double dividend, double divisor);
KernelResult Power(double base, double exponent);
KernelResult Sqrt(double x);
KernelResult SqrtPi(double x);
KernelResult Exp(double x);
KernelResult Ln(double x);
KernelResult Log10(double x);
KernelResult Log(double x, double base);
KernelResult Fact(double x);
KernelResult Combin(double n, double k);
KernelResult Permut(double n, double k);
KernelResult Sign(double x);

KernelResult Degrees(double radians);
KernelResult Radians(double degrees);
// Spreadsheet argument order: x first, then y.
KernelResult Atan2(double x, double y);
// One of SIN ... ATANH by function id (4-9, 24-26, 704-706).
KernelResult Trigonometry(int32_t functionId, double x);


// Over lists: the sum of the squares; the greatest common divisor and least common multiple of the
// values truncated, and the multinomial coefficient of them; "#NUM!" for a negative value or one
// past 2^53.
KernelResult SumSq(std::span<const double> values);
KernelResult Gcd(std::span<const double> values);
KernelResult Lcm(std::span<const double> values);
KernelResult Multinomial(std::span<const double> values);
// The integer part of a division ("#DIV/0!" by 0), and n!! of n truncated (1 for -1 and 0).
KernelResult Quotient(double numerator, double denominator);
KernelResult FactDouble(double n);
}  // namespace tsr::FunctionKernels
