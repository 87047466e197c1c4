#pragma once
// Numeric kernels of the coupon and bond functions. A bond settled on one day (a 1900-system
// serial, truncated) and maturing on a later one pays its coupons `frequency` times a year (1, 2
// or 4), on the days found by stepping back from maturity by 12 / frequency months: the same day
// of the month, or the month's last day where maturity is a month's last day or the month is
// shorter. Days are counted by the basis: 0 US 30/360, 1 actual/actual, 2 actual/360, 3
// actual/365, 4 European 30/360. "#NUM!" for a settlement not before maturity, another frequency
// or basis, or a rate, yield or price outside its domain.
#include "engine/spreadsheet/functions/KernelResult.h"

namespace tsr::FunctionKernels {

// The coupon dates around settlement (COUPPCD, COUPNCD, as serials), the count of coupons left
// (COUPNUM), and the days of the period holding settlement (COUPDAYS), from its start to
// settlement (COUPDAYBS) and from settlement to its end (COUPDAYSNC).
KernelResult CoupPcd(double settlement, double maturity, double frequency, double basis);
KernelResult CoupNcd(double settlement, double maturity, double frequency, double basis);
KernelResult CoupNum(double settlement, double maturity, double frequency, double basis);
KernelResult CoupDays(double settlement, double maturity, double frequency, double basis);
KernelResult CoupDayBs(double settlement, double maturity, double frequency, double basis);
KernelResult CoupDaysNc(double settlement, double maturity, double frequency, double basis);

// The price per 100 of face value of a bond paying `rate` a year, at a yield, redeemed at
// `redemption` per 100; its yield for a price (found by bisection to a double's precision); its
// Macaulay duration in years and the modified duration.
KernelResult Price(double settlement, double maturity, double rate, double yield, double redemption, double frequency,
                   double basis);
KernelResult Yield(double settlement, double maturity, double rate, double price, double redemption, double frequency,
                   double basis);
KernelResult Duration(double settlement, double maturity, double coupon, double yield, double frequency, double basis);
KernelResult MDuration(double settlement, double maturity, double coupon, double yield, double frequency, double basis);

// Securities without coupons between settlement and maturity, over the basis's year fractions:
// the price of a discounted one and its yield; the price and the yield of one paying its interest
// at maturity since issue; the interest accrued on such a security from issue to settlement.
KernelResult PriceDisc(double settlement, double maturity, double discount, double redemption, double basis);
KernelResult YieldDisc(double settlement, double maturity, double price, double redemption, double basis);
KernelResult PriceMat(double settlement, double maturity, double issue, double rate, double yield, double basis);
KernelResult YieldMat(double settlement, double maturity, double issue, double rate, double price, double basis);
KernelResult AccrIntM(double issue, double settlement, double rate, double par, double basis);

// The interest accrued on a security paying `frequency` coupons a year from its issue to settlement,
// per `par`: the sum, over the quasi-coupon periods (the coupon dates stepped back and on from the
// first interest date) that the accrual covers, of the days accrued in each over its normal
// length. With `fromIssue` false and settlement after the first interest date, the accrual starts
// at the last coupon date before settlement.
KernelResult AccrInt(double issue, double firstInterest, double settlement, double rate, double par, double frequency,
                     double basis, bool fromIssue);

// Bonds whose first period (from issue to the first coupon) or last period (from the last coupon
// to maturity) is odd, shorter or longer than the others: the price per 100 of face value at a
// yield, and the yield at a price. The odd period is measured by the quasi-coupon periods it
// covers, each counted over its normal length; the first period's yield is found by bisection.
KernelResult OddFPrice(double settlement, double maturity, double issue, double firstCoupon, double rate, double yield,
                       double redemption, double frequency, double basis);
KernelResult OddFYield(double settlement, double maturity, double issue, double firstCoupon, double rate, double price,
                       double redemption, double frequency, double basis);
KernelResult OddLPrice(double settlement, double maturity, double lastInterest, double rate, double yield,
                       double redemption, double frequency, double basis);
KernelResult OddLYield(double settlement, double maturity, double lastInterest, double rate, double price,
                       double redemption, double frequency, double basis);

}  // namespace tsr::FunctionKernels
