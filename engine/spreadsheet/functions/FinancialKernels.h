#pragma once
// Numeric kernels of the financial worksheet functions: the loan functions, present values of cash
// flows and the internal rates of return. Every solver runs a bounded number of steps and gives
// "#NUM!" when it does not settle.
#include <cstdint>
#include <span>

#include "engine/spreadsheet/functions/KernelResult.h"

namespace tsr::FunctionKernels {

// type: payments at the start of each period. "#DIV/0!" for 0 periods.
KernelResult Pmt(double rate, double periods, double presentValue, double futureValue, bool type);
KernelResult Pv(double rate, double periods, double payment, double futureValue, bool type);
KernelResult Fv(double rate, double periods, double payment, double presentValue, bool type);
KernelResult Nper(double rate, double payment, double presentValue, double futureValue, bool type);
// A guess of 0 starts from 0.1.
KernelResult Rate(double periods, double payment, double presentValue, double futureValue, bool type, double guess);

// Cash flow i discounted by i + 1 whole periods. "#NUM!" at rate -1.
KernelResult Npv(double rate, std::span<const double> values);
// Cash flow i discounted by (floor(day i) - floor(day 0)) / 365 years. "#NUM!" at rate -1 and for a
// day before the first.
KernelResult Xnpv(double rate, std::span<const double> values, std::span<const double> days);
// "#NUM!" without both a positive and a negative cash flow, or when no rate is found.
KernelResult Irr(std::span<const double> values, double guess);
KernelResult Xirr(std::span<const double> values, std::span<const double> days, double guess);

}  // namespace tsr::FunctionKernels
