// Reference values recomputed with gnumeric 1.12.55 (ssconvert --recalc).
#include <gtest/gtest.h>

#include <vector>

#include "engine/spreadsheet/functions/FinancialKernels.h"
#include "tests/engine/spreadsheet/functions/KernelTestSupport.h"

namespace tsr::testing {
namespace {

namespace FK = FunctionKernels;
using List = std::vector<double>;

TEST(FinancialKernels, LoanFunctions) {
    ExpectResult(FK::Pmt(0.1, 12, 1000, 0, false), {-146.76331510028730}, "PMT");
    ExpectResult(FK::Pmt(0.1, 12, 1000, 0, true), {-133.42119554571573}, "PMT in advance");
    ExpectResult(FK::Pmt(0, 12, 1200, 0, false), {-100}, "PMT at rate 0");
    ExpectResult(FK::Pmt(0.1, 0, 1000, 0, false), Error(ErrorDivZero), "PMT over 0 periods");
    ExpectResult(FK::Pmt(-2, 0.5, 1000, 0, false), Error(ErrorNum), "PMT with no real result");
    ExpectResult(FK::Pv(0.1, 12, -146.76331510028723, 0, false), {1000}, "PV", 1e-10);
    ExpectResult(FK::Pv(0, 12, -100, 0, false), {1200}, "PV at rate 0");
    ExpectResult(FK::Fv(0.1, 12, -100, 0, false), {2138.4283767210000}, "FV", 1e-10);
    ExpectResult(FK::Fv(0.1, 12, -100, 0, true), {2352.2712143931000}, "FV in advance", 1e-10);
    ExpectResult(FK::Fv(0, 12, -100, -50, false), {1250}, "FV at rate 0");
    ExpectResult(FK::Fv(0.1, 0, -100, 0, false), Error(ErrorDivZero), "FV over 0 periods");
}

TEST(FinancialKernels, NumberOfPeriods) {
    ExpectResult(FK::Nper(0.1, -146.76331510028723, 1000, 0, false), {12}, "NPER", 1e-10);
    ExpectResult(FK::Nper(0.05, -100, 1000, 0, false), {14.206699082890474}, "NPER 5%");
    ExpectResult(FK::Nper(0.1, -100, 1000, 0, true), {25.158857928096806}, "NPER in advance");
    ExpectResult(FK::Nper(0, -100, 1200, 0, false), {12}, "NPER at rate 0");
    ExpectResult(FK::Nper(0.1, 100, 1000, 0, false), {-7.2725408973417191}, "NPER negative");
    ExpectResult(FK::Nper(-1, -100, 1000, 0, false), Error(ErrorNum), "NPER at rate -1");
    ExpectResult(FK::Nper(0, 0, 1000, 0, false), Error(ErrorDivZero), "NPER without rate and payment");
    ExpectResult(FK::Nper(0.1, 100, -2000, 0, false), Error(ErrorNum), "NPER of opposite signs");
    ExpectResult(FK::Nper(0.1, 10, 0, 100, false), Error(ErrorNum), "NPER with N = 0");
}

TEST(FinancialKernels, RateSolver) {
    ExpectResult(FK::Rate(12, -146.76331510028723, 1000, 0, false, 0.1), {0.1}, "RATE on the guess", 1e-9);
    ExpectResult(FK::Rate(12, -100, 1000, 0, false, 0), {0.029228540769133695}, "RATE", 1e-9);
    ExpectResult(FK::Rate(12, -50, 1000, 0, false, 0.1), {-0.071001946845048787}, "RATE negative", 1e-9);
    ExpectResult(FK::Rate(48, -200, 8000, 0, false, 0.1), {0.0077014724882020438}, "RATE monthly", 1e-9);
    ExpectResult(FK::Rate(12, -100, 1000, 0, true, 0.1), {0.035031530362276943}, "RATE in advance", 1e-9);
    ExpectResult(FK::Rate(12, -100, 1200, 0, false, 0.1), {0}, "RATE of exactly 0", 1e-9);
    ExpectResult(FK::Rate(10, 100, 1000, 0, false, 0.1), Error(ErrorNum), "RATE without a solution");
    ExpectResult(FK::Rate(0, -100, 1000, 0, false, 0.1), Error(ErrorDivZero), "RATE over 0 periods");
}

TEST(FinancialKernels, PresentValuesOfCashFlows) {
    ExpectResult(FK::Npv(0.1, List{-10000, 3000, 4200, 6800}), {1188.4434123352230}, "NPV", 1e-10);
    ExpectResult(FK::Npv(0.1, List{}), {0}, "NPV of nothing");
    ExpectResult(FK::Npv(-1, List{1, 2}), Error(ErrorNum), "NPV at rate -1");
    const List flows = {-10000, 2750, 4250, 3250, 2750};
    const List days = {39448, 39508, 39751, 39859, 39904};
    ExpectResult(FK::Xnpv(0.09, flows, days), {2086.6476020315366}, "XNPV", 1e-10);
    ExpectResult(FK::Xnpv(-1, flows, days), Error(ErrorNum), "XNPV at rate -1");
    ExpectResult(FK::Xnpv(0.09, flows, List{39448, 39508, 39000, 39859, 39904}), Error(ErrorNum),
                 "XNPV with an early date");
}

TEST(FinancialKernels, InternalRatesOfReturn) {
    ExpectResult(FK::Irr(List{-100, 110}, 0.1), {0.1}, "IRR", 1e-10);
    ExpectResult(FK::Irr(List{-70000, 12000, 15000, 18000, 21000, 26000}, 0.1), {0.086630948036531614}, "IRR", 1e-9);
    ExpectResult(FK::Irr(List{-70000, 12000, 15000, 18000, 21000}, 0.1), {-0.021244848273410991}, "IRR negative", 1e-9);
    ExpectResult(FK::Irr(List{-70000, 12000, 15000, 18000}, -0.1), {-0.18213746414552724}, "IRR", 1e-9);
    // Two rates solve this one: the guess picks the nearer.
    ExpectResult(FK::Irr(List{-1000, 3000, -2200}, 0.05), {0.27639320225002103}, "IRR near 0.05", 1e-9);
    ExpectResult(FK::Irr(List{-1000, 3000, -2200}, 0.5), {0.72360679774997897}, "IRR near 0.5", 1e-9);
    ExpectResult(FK::Irr(List{100, 200}, 0.1), Error(ErrorNum), "IRR without a negative flow");
    ExpectResult(FK::Irr(List{-100, -200}, 0.1), Error(ErrorNum), "IRR without a positive flow");
    ExpectResult(FK::Irr(List{-100, 50, -100}, 0.1), Error(ErrorNum), "IRR that has no root");
    const List flows = {-10000, 2750, 4250, 3250, 2750};
    const List days = {39448, 39508, 39751, 39859, 39904};
    ExpectResult(FK::Xirr(flows, days, 0.1), {0.37336253351883151}, "XIRR", 1e-9);
    ExpectResult(FK::Xirr(flows, List{39448, 39508, 39000, 39859, 39904}, 0.1), Error(ErrorNum),
                 "XIRR with an early date");
    ExpectResult(FK::Xirr(List{100, 200}, List{1, 2}, 0.1), Error(ErrorNum), "XIRR without a negative flow");
}

}  // namespace
}  // namespace tsr::testing
