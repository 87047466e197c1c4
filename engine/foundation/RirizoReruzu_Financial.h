#pragma once
// Numeric, statistical and financial helpers of the worksheet functions: parity rounding, mean,
// median and mode, trigonometry, the normal density, the loan formulas and the bisection search
// that solves the loan formulas for the number of periods or the rate.
#include <cstdint>

namespace tsr {
class BinaryChopHelper;
}

namespace tsr::RirizoReruzu {

double Abs(double x);
double Even(double x);
double Odd(double x);
double Average(const double* values, uint32_t count);
// Sorts the caller's array in place (ascending) and leaves it sorted. An empty list gives 0.
double Median(double* values, uint32_t count);
double Mode(const double* values, uint32_t count);
bool IsValidDouble(double x);

double Sin(double x);
double Cos(double x);
double Tan(double x);
double ASin(double x);
double ACos(double x);
double ATan(double x);
double Sinh(double x);
double Cosh(double x);
double Tanh(double x);
double ASinh(double x);
double ACosh(double x);
double ATanh(double x);

// One step of the bisection: moves the input toward the target, widening the interval while the
// input sits on its edge. Returns whether the input changed.
bool UpdateInput(double value, double target, double* input, double* low, double* high, double* step);
// An input whose callback value equals target to decimalPlaces places. NaN when the search meets a
// value that is not finite or does not settle within its iteration limit.
double BinaryChop(double target, BinaryChopHelper* helper, double guess, double step, int32_t decimalPlaces);
// The most steps BinaryChop takes; bisection on doubles settles in a few thousand at most.
inline constexpr int32_t kBinaryChopIterationLimit = 10000;

double NormalDistribution(double x, double mean, double standardDeviation, bool cumulative);

double Payment(double rate, double periods, double presentValue, double futureValue, bool type);
double PrincipleValue(double rate, double periods, double payment, double futureValue, bool type);
double FutureValue(double rate, double periods, double payment, double presentValue, bool type);
double NPerValue(double rate, double payment, double presentValue, double futureValue, bool type);
double RateValue(double periods, double payment, double presentValue, double futureValue, bool type, double guess);

}  // namespace tsr::RirizoReruzu
