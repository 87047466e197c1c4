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


// Depreciation of an asset for one period: straight-line ("#DIV/0!" for a life of 0),
// sum-of-years' digits and declining balance at factor / life a period, never below the salvage;
// "#NUM!" for a period outside the life or a value not above 0 where one must be.
KernelResult Sln(double cost, double salvage, double life);
KernelResult Syd(double cost, double salvage, double life, double period);
KernelResult Ddb(double cost, double salvage, double life, double period, double factor);
// Variable declining balance: the depreciation from the start to the end period (parts of periods
// counted by their share), each period's at factor / life of the value left, switching to
// straight-line over the rest of the life once that is more unless noSwitch; never below the
// salvage. "#NUM!" for a cost or salvage below 0, a life or factor not above 0, or periods out of
// order or outside the life.
KernelResult Vdb(double cost, double salvage, double life, double start, double end, double factor, bool noSwitch);
// The French depreciation of an asset bought on one day (a 1900-system serial) whose first period
// ends on another: the share of the first year (the basis's year fraction of the two days, 0 to 4
// but 2), then whole years, of the cost at the rate, straight-line (AMORLINC) or declining at the
// rate times 1.5, 2 or 2.5 for lives (1 / rate) from 3, 5 and over 6 years, rounded to whole
// units, half the rest in the last two years (AMORDEGRC); 0 once the salvage is reached. "#NUM!"
// for a cost, salvage or rate outside their domains, a period below 0 or another basis.
KernelResult AmorLinc(double cost, double purchased, double firstPeriod, double salvage, double period, double rate,
                      double basis);
KernelResult AmorDegrc(double cost, double purchased, double firstPeriod, double salvage, double period, double rate,
                       double basis);
// A principal grown by each of the rates in turn.
KernelResult FvSchedule(double principal, std::span<const double> rates);
// The interest and the principal parts of payment period (1 to periods) of a loan; "#NUM!" for a
// period outside the loan.
KernelResult Ipmt(double rate, double period, double periods, double presentValue, double futureValue, bool type);
KernelResult Ppmt(double rate, double period, double periods, double presentValue, double futureValue, bool type);
// Their sums over the periods first to last of a loan without a future value; "#NUM!" for a rate,
// a count or a value not above 0, or periods out of order.
KernelResult CumIpmt(double rate, double periods, double presentValue, double first, double last, double type);
KernelResult CumPrinc(double rate, double periods, double presentValue, double first, double last, double type);
// The interest of period (from 0) of a loan repaid in equal parts of its principal.
KernelResult Ispmt(double rate, double period, double periods, double presentValue);
// Effective and nominal annual rates for compounding periods (truncated) a year.
KernelResult Effect(double nominal, double periodsPerYear);
KernelResult Nominal(double effective, double periodsPerYear);

// Fixed-declining balance depreciation for period (1 to life, or life + 1 when the first year had
// fewer than 12 months): the rate 1 - (salvage / cost)^(1 / life) taken to three decimals;
// "#NUM!" for a cost or salvage below 0, a life or period not above 0, a period past the last or
// months outside 1 to 12.
KernelResult Db(double cost, double salvage, double life, double period, double months);
// The modified internal rate of return of cash flows, the outflows financed at financeRate and
// the inflows reinvested at reinvestRate; "#DIV/0!" without both an inflow and an outflow.
KernelResult Mirr(std::span<const double> values, double financeRate, double reinvestRate);
// Fractional dollar prices: a price whose fraction counts in units of 1 / fraction (truncated)
// as a decimal, and back; "#NUM!" for a negative fraction, "#DIV/0!" for 0.
KernelResult DollarDe(double price, double fraction);
KernelResult DollarFr(double price, double fraction);
// A Treasury bill settled and maturing on the days given (1900-system serials, at most a year
// apart): its price for a discount, its yield for a price and its bond-equivalent yield.
KernelResult TBillPrice(double settlement, double maturity, double discount);
KernelResult TBillYield(double settlement, double maturity, double price);
KernelResult TBillEq(double settlement, double maturity, double discount);
// A security's discount rate, interest rate and amount received at maturity, over the year
// fraction of the day-count basis (0 to 4) from settlement to maturity.
KernelResult Disc(double settlement, double maturity, double price, double redemption, double basis);
KernelResult IntRate(double settlement, double maturity, double investment, double redemption, double basis);
KernelResult Received(double settlement, double maturity, double investment, double discount, double basis);

}  // namespace tsr::FunctionKernels
