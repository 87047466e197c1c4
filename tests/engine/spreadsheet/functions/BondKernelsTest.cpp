// The odd-period bonds and ACCRINT by their published quasi-coupon formulas. LibreOffice computes
// neither ODDFPRICE nor ODDFYIELD, and counts ACCRINT and ODDLPRICE on the actual/actual basis by
// whole years, so these values are the published examples' and gnumeric 1.12's
// (ssconvert --recalc), which follows the same formulas; where gnumeric departs, the case says
// how the value was worked out instead.
#include <gtest/gtest.h>

#include "engine/spreadsheet/functions/BondKernels.h"
#include "engine/spreadsheet/functions/DateOperations.h"
#include "tests/engine/spreadsheet/functions/KernelTestSupport.h"

namespace tsr::testing {
namespace {

namespace FK = FunctionKernels;

double Day(int64_t year, int64_t month, int64_t day) {
    return DateOperations::SerialFromCivil(DateOperations::YMD{year, month, day});
}

TEST(BondKernels, OddFirstPeriods) {
    const double settlement = Day(2008, 11, 11), maturity = Day(2021, 3, 1), first = Day(2009, 3, 1);
    const double shortIssue = Day(2008, 10, 15), longIssue = Day(2007, 10, 15);
    // The published example, a short first period on the actual/actual basis.
    ExpectResult(FK::OddFPrice(settlement, maturity, shortIssue, first, 0.0785, 0.0625, 100, 2, 1),
                 {113.59771747407884}, "short, actual/actual", 1e-11);
    ExpectResult(FK::OddFPrice(settlement, maturity, shortIssue, first, 0.0785, 0.0625, 100, 2, 0),
                 {113.59920582823824}, "short, 30/360", 1e-11);
    ExpectResult(FK::OddFPrice(settlement, maturity, shortIssue, first, 0.0785, 0.0625, 100, 4, 2),
                 {113.65027773911771}, "short, quarterly, actual/360", 1e-11);
    // A long first period: the odd period's coupon over the quasi periods it covers.
    ExpectResult(FK::OddFPrice(settlement, maturity, longIssue, first, 0.0785, 0.0625, 100, 2, 0), {113.45296665957529},
                 "long, 30/360", 1e-11);
    ExpectResult(FK::OddFPrice(settlement, maturity, longIssue, first, 0.0785, 0.0625, 100, 2, 4), {113.45296665957529},
                 "long, European 30/360", 1e-11);
    ExpectResult(FK::OddFPrice(settlement, maturity, longIssue, first, 0.0785, 0.0625, 100, 1, 3), {113.35207552356467},
                 "long, yearly, actual/365", 1e-11);
    // The yield is the price's inverse: the published example, and a price above par.
    ExpectResult(FK::OddFYield(settlement, maturity, shortIssue, first, 0.0575, 84.5, 100, 2, 0), {0.077245541597817},
                 "yield", 1e-9);
    ExpectResult(FK::OddFYield(settlement, maturity, shortIssue, first, 0.0575, 84.5, 100, 2, 3), {0.077250078054117},
                 "yield, actual/365", 1e-9);
    const FK::KernelResult price = FK::OddFPrice(settlement, maturity, longIssue, first, 0.05, 0.03, 100, 2, 1);
    ASSERT_TRUE(price.ok());
    ExpectResult(FK::OddFYield(settlement, maturity, longIssue, first, 0.05, price.value, 100, 2, 1), {0.03},
                 "yield of a long period's price", 1e-9);

    // Dates out of order, a frequency or basis not known, a negative yield or price.
    ExpectResult(FK::OddFPrice(first, maturity, shortIssue, first, 0.0785, 0.0625, 100, 2, 1), Error(ErrorNum),
                 "settlement on the first coupon");
    ExpectResult(FK::OddFPrice(settlement, maturity, settlement, first, 0.0785, 0.0625, 100, 2, 1), Error(ErrorNum),
                 "issued on settlement");
    ExpectResult(FK::OddFPrice(settlement, Day(2009, 1, 1), shortIssue, first, 0.0785, 0.0625, 100, 2, 1),
                 Error(ErrorNum), "maturing before the first coupon");
    ExpectResult(FK::OddFPrice(settlement, maturity, shortIssue, first, 0.0785, 0.0625, 100, 3, 1), Error(ErrorNum),
                 "three coupons a year");
    ExpectResult(FK::OddFPrice(settlement, maturity, shortIssue, first, 0.0785, -0.01, 100, 2, 5), Error(ErrorNum),
                 "basis 5");
    ExpectResult(FK::OddFYield(settlement, maturity, shortIssue, first, 0.0575, 0, 100, 2, 0), Error(ErrorNum),
                 "a price of 0");
}

TEST(BondKernels, OddLastPeriods) {
    // The published examples (30/360), and the actual/actual basis, where LibreOffice gives
    // 99.8759395 (the year's days in place of the quasi periods').
    ExpectResult(FK::OddLPrice(Day(2008, 2, 7), Day(2008, 6, 15), Day(2007, 10, 15), 0.0375, 0.0405, 100, 2, 0),
                 {99.878286014721346}, "price", 1e-11);
    ExpectResult(FK::OddLPrice(Day(2008, 2, 7), Day(2008, 6, 15), Day(2007, 10, 15), 0.0375, 0.0405, 100, 2, 1),
                 {99.87916768152911}, "price, actual/actual", 1e-11);
    ExpectResult(FK::OddLPrice(Day(2008, 2, 7), Day(2009, 6, 15), Day(2007, 10, 15), 0.0375, 0.0405, 100, 1, 1),
                 {99.554429573112393}, "a long last period, yearly, actual/actual", 1e-11);
    ExpectResult(FK::OddLYield(Day(2008, 4, 20), Day(2008, 6, 15), Day(2007, 12, 24), 0.0375, 99.875, 100, 2, 0),
                 {0.045192235629169}, "yield", 1e-11);
    ExpectResult(FK::OddLPrice(Day(2008, 6, 15), Day(2008, 6, 15), Day(2007, 10, 15), 0.0375, 0.0405, 100, 2, 0),
                 Error(ErrorNum), "settlement on maturity");
    ExpectResult(FK::OddLPrice(Day(2007, 2, 7), Day(2008, 6, 15), Day(2007, 10, 15), 0.0375, 0.0405, 100, 2, 0),
                 Error(ErrorNum), "settlement before the last coupon");
    ExpectResult(FK::OddLYield(Day(2008, 4, 20), Day(2008, 6, 15), Day(2007, 12, 24), 0.0375, -1, 100, 2, 0),
                 Error(ErrorNum), "a negative price");
}

TEST(BondKernels, AccruedInterestOverQuasiCouponPeriods) {
    // The published example: 30/360, from issue, settlement in the first period.
    ExpectResult(FK::AccrInt(Day(2008, 3, 1), Day(2008, 8, 31), Day(2008, 5, 1), 0.1, 1000, 2, 0, true),
                 {16.666666666666667}, "published");
    // On 30/360 the span is counted whole: 780 days over 180 a period (LibreOffice 216.667 too),
    // not broken at each end of February.
    ExpectResult(FK::AccrInt(Day(2008, 3, 1), Day(2008, 8, 31), Day(2010, 5, 1), 0.1, 1000, 2, 0, true),
                 {216.66666666666667}, "30/360 over several periods");
    // Actual/actual: each quasi period counted over its own length. Issued 2001-02-28 on a month-end
    // coupon, settled 2012-05-01: 22 whole periods and 62 of the 184 days from 2012-02-29, at 50 a
    // period (gnumeric 1114.75 and LibreOffice 1117.81 count the days over one year's).
    ExpectResult(FK::AccrInt(Day(2001, 2, 28), Day(2001, 8, 31), Day(2012, 5, 1), 0.1, 1000, 2, 1, true),
                 {50.0 * (22.0 + 62.0 / 184.0)}, "actual/actual");
    ExpectResult(FK::AccrInt(Day(2008, 3, 5), Day(2008, 8, 31), Day(2008, 5, 1), 0.1, 1000, 2, 1, true),
                 {50.0 * 57.0 / 184.0}, "actual/actual in the first period");
    // From the first interest date on, only since the last coupon.
    ExpectResult(FK::AccrInt(Day(2001, 2, 28), Day(2001, 8, 31), Day(2012, 5, 1), 0.1, 1000, 2, 1, false),
                 {50.0 * 62.0 / 184.0}, "since the last coupon");
    ExpectResult(FK::AccrInt(Day(2008, 3, 5), Day(2008, 8, 31), Day(2008, 5, 1), 0.1, 1000, 2, 0, false),
                 {1000 * 0.1 * 56.0 / 360.0}, "since issue, before the first coupon");
    ExpectResult(FK::AccrInt(Day(2008, 5, 1), Day(2008, 8, 31), Day(2008, 3, 1), 0.1, 1000, 2, 0, true),
                 Error(ErrorNum), "settled before issue");
    ExpectResult(FK::AccrInt(Day(2008, 3, 1), Day(2008, 8, 31), Day(2008, 5, 1), 0, 1000, 2, 0, true), Error(ErrorNum),
                 "a rate of 0");
    ExpectResult(FK::AccrInt(Day(2008, 3, 1), Day(2008, 8, 31), Day(2008, 5, 1), 0.1, 1000, 12, 0, true),
                 Error(ErrorNum), "monthly");
}

}  // namespace
}  // namespace tsr::testing
