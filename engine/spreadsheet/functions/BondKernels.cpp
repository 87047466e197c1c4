#include "engine/spreadsheet/functions/BondKernels.h"

#include <algorithm>
#include <cmath>

#include "engine/spreadsheet/ErrorCode.h"
#include "engine/spreadsheet/functions/DateOperations.h"

namespace tsr::FunctionKernels {

namespace {

using DateOperations::YMD;

// A bond's terms read once: the whole days, the frequency and the basis, and the coupon period
// that holds settlement.
struct CouponPeriod {
    double settlement = 0.0;
    double maturity = 0.0;
    int32_t frequency = 0;
    int32_t basis = 0;
    double previous = 0.0;
    double next = 0.0;
    // Coupons from `next` to maturity, both counted.
    double remaining = 0.0;
};

// The coupon date `periods` periods before maturity.
double couponBefore(const YMD& maturity, int32_t frequency, int64_t periods) {
    const int64_t months = maturity.month - 1 - periods * (12 / frequency);
    const int64_t year = maturity.year + (months >= 0 ? months / 12 : -((11 - months) / 12));
    const int64_t month = months - (year - maturity.year) * 12 + 1;
    const int64_t last = DateOperations::DaysInMonth(year, month);
    const bool endOfMonth = maturity.day == DateOperations::DaysInMonth(maturity.year, maturity.month);
    const int64_t day = endOfMonth || maturity.day > last ? last : maturity.day;
    return DateOperations::SerialFromCivil(YMD{year, month, day});
}

bool couponPeriod(double settlement, double maturity, double frequency, double basis, CouponPeriod* period) {
    period->settlement = std::floor(settlement);
    period->maturity = std::floor(maturity);
    const double f = std::trunc(frequency), b = std::trunc(basis);
    if (!(f == 1.0 || f == 2.0 || f == 4.0) || !(b >= 0.0 && b <= 4.0)) return false;
    if (!(period->settlement >= 0.0) || !(period->maturity > period->settlement)) return false;
    // At most 10,000 years of dates: a bounded walk, estimated first from the months between.
    if (period->maturity > 2958465.0) return false;
    period->frequency = static_cast<int32_t>(f);
    period->basis = static_cast<int32_t>(b);
    const YMD end = DateOperations::CivilFromSerial(period->maturity);
    const YMD start = DateOperations::CivilFromSerial(period->settlement);
    const int64_t months = (end.year - start.year) * 12 + (end.month - start.month);
    int64_t n = std::max<int64_t>(0, months / (12 / period->frequency) - 1);
    while (couponBefore(end, period->frequency, n + 1) > period->settlement) ++n;
    while (n > 0 && couponBefore(end, period->frequency, n) <= period->settlement) --n;
    period->previous = couponBefore(end, period->frequency, n + 1);
    period->next = couponBefore(end, period->frequency, n);
    period->remaining = static_cast<double>(n + 1);
    return true;
}

double days360(double from, double to, bool european) {
    return DateOperations::Days360(DateOperations::CivilFromSerial(from), DateOperations::CivilFromSerial(to),
                                   european);
}

double periodDays(const CouponPeriod& p) {
    switch (p.basis) {
        case 1: return p.next - p.previous;
        case 3: return 365.0 / p.frequency;
        default: return 360.0 / p.frequency;
    }
}

double daysFromStart(const CouponPeriod& p) {
    switch (p.basis) {
        case 0: return days360(p.previous, p.settlement, false);
        case 4: return days360(p.previous, p.settlement, true);
        default: return p.settlement - p.previous;
    }
}

double daysToNext(const CouponPeriod& p) {
    // On a 30/360 basis the days left are the period's less those gone, so the two always add up.
    if (p.basis == 0 || p.basis == 4) return periodDays(p) - daysFromStart(p);
    return p.next - p.settlement;
}

using PeriodMeasure = double (*)(const CouponPeriod&);

KernelResult measured(double settlement, double maturity, double frequency, double basis, PeriodMeasure measure) {
    CouponPeriod period;
    if (!couponPeriod(settlement, maturity, frequency, basis, &period)) return Failure(ErrorNum);
    return Checked(measure(period));
}

// The price of the bond at a yield, for terms already read.
double priceAt(const CouponPeriod& p, double rate, double yield, double redemption) {
    const double f = p.frequency;
    const double e = periodDays(p), a = daysFromStart(p), dsc = daysToNext(p);
    const double coupon = 100.0 * rate / f;
    if (p.remaining == 1.0) return (redemption + coupon) / (1.0 + dsc / e * yield / f) - coupon * a / e;
    const double base = 1.0 + yield / f;
    double price = redemption / std::pow(base, p.remaining - 1.0 + dsc / e);
    for (double k = 1.0; k <= p.remaining; k += 1.0) price += coupon / std::pow(base, k - 1.0 + dsc / e);
    return price - coupon * a / e;
}

// The year fraction between two days on the basis; false for a basis outside 0 to 4.
bool yearsBetween(double from, double to, double basis, double* years) {
    const double b = std::trunc(basis);
    if (!(b >= 0.0 && b <= 4.0)) return false;
    return DateOperations::YearFrac(from, to, static_cast<int64_t>(b), years) == 0;
}

}  // namespace

KernelResult CoupPcd(double settlement, double maturity, double frequency, double basis) {
    return measured(settlement, maturity, frequency, basis, [](const CouponPeriod& p) { return p.previous; });
}

KernelResult CoupNcd(double settlement, double maturity, double frequency, double basis) {
    return measured(settlement, maturity, frequency, basis, [](const CouponPeriod& p) { return p.next; });
}

KernelResult CoupNum(double settlement, double maturity, double frequency, double basis) {
    return measured(settlement, maturity, frequency, basis, [](const CouponPeriod& p) { return p.remaining; });
}

KernelResult CoupDays(double settlement, double maturity, double frequency, double basis) {
    return measured(settlement, maturity, frequency, basis, periodDays);
}

KernelResult CoupDayBs(double settlement, double maturity, double frequency, double basis) {
    return measured(settlement, maturity, frequency, basis, daysFromStart);
}

KernelResult CoupDaysNc(double settlement, double maturity, double frequency, double basis) {
    return measured(settlement, maturity, frequency, basis, daysToNext);
}

KernelResult Price(double settlement, double maturity, double rate, double yield, double redemption, double frequency,
                   double basis) {
    CouponPeriod period;
    if (!couponPeriod(settlement, maturity, frequency, basis, &period) || !(rate >= 0.0) || !(yield >= 0.0) ||
        !(redemption > 0.0))
        return Failure(ErrorNum);
    return Checked(priceAt(period, rate, yield, redemption));
}

KernelResult Yield(double settlement, double maturity, double rate, double price, double redemption, double frequency,
                   double basis) {
    CouponPeriod period;
    if (!couponPeriod(settlement, maturity, frequency, basis, &period) || !(rate >= 0.0) || !(price > 0.0) ||
        !(redemption > 0.0))
        return Failure(ErrorNum);
    // The price falls as the yield rises: bracket the price asked for, then halve the bracket until
    // it cannot shrink.
    const double f = period.frequency;
    double low = 0.0, high = 1.0;
    for (int32_t i = 0; i < 64 && priceAt(period, rate, high, redemption) > price; ++i) high *= 2.0;
    if (priceAt(period, rate, low, redemption) < price) {
        // Above the undiscounted sum of payments the yield is negative, down towards -frequency.
        high = low;
        low = -f / 2.0;
        for (int32_t i = 0; i < 64 && priceAt(period, rate, low, redemption) < price; ++i) low = (low - f) / 2.0;
    }
    if (!(priceAt(period, rate, low, redemption) >= price) || !(priceAt(period, rate, high, redemption) <= price))
        return Failure(ErrorNum);
    for (int32_t i = 0; i < 200; ++i) {
        const double middle = 0.5 * (low + high);
        if (middle <= low || middle >= high) break;
        if (priceAt(period, rate, middle, redemption) > price) low = middle;
        else high = middle;
    }
    return Checked(0.5 * (low + high));
}

KernelResult Duration(double settlement, double maturity, double coupon, double yield, double frequency, double basis) {
    CouponPeriod p;
    if (!couponPeriod(settlement, maturity, frequency, basis, &p) || !(coupon >= 0.0) || !(yield >= 0.0))
        return Failure(ErrorNum);
    const double f = p.frequency;
    const double first = daysToNext(p) / periodDays(p);
    const double base = 1.0 + yield / f;
    const double payment = 100.0 * coupon / f;
    double weighted = 0.0, present = 0.0;
    for (double k = 1.0; k <= p.remaining; k += 1.0) {
        const double t = k - 1.0 + first;
        const double value = (payment + (k == p.remaining ? 100.0 : 0.0)) / std::pow(base, t);
        weighted += t * value;
        present += value;
    }
    if (!(present > 0.0)) return Failure(ErrorNum);
    return Checked(weighted / present / f);
}

KernelResult MDuration(double settlement, double maturity, double coupon, double yield, double frequency,
                       double basis) {
    const KernelResult duration = Duration(settlement, maturity, coupon, yield, frequency, basis);
    if (!duration.ok()) return duration;
    return Checked(duration.value / (1.0 + yield / std::trunc(frequency)));
}

KernelResult PriceDisc(double settlement, double maturity, double discount, double redemption, double basis) {
    double years = 0.0;
    if (!(std::floor(maturity) > std::floor(settlement)) || !(discount > 0.0) || !(redemption > 0.0) ||
        !yearsBetween(settlement, maturity, basis, &years))
        return Failure(ErrorNum);
    return Checked(redemption * (1.0 - discount * years));
}

KernelResult YieldDisc(double settlement, double maturity, double price, double redemption, double basis) {
    double years = 0.0;
    if (!(std::floor(maturity) > std::floor(settlement)) || !(price > 0.0) || !(redemption > 0.0) ||
        !yearsBetween(settlement, maturity, basis, &years) || years == 0.0)
        return Failure(ErrorNum);
    return Checked((redemption / price - 1.0) / years);
}

namespace {

// The year fractions of a security paying at maturity: issue to maturity, issue to settlement and
// settlement to maturity; false for dates out of order or another basis.
bool maturityYears(double settlement, double maturity, double issue, double basis, double* issueToMaturity,
                   double* issueToSettlement, double* settlementToMaturity) {
    if (!(std::floor(maturity) > std::floor(settlement)) || std::floor(issue) > std::floor(settlement)) return false;
    return yearsBetween(issue, maturity, basis, issueToMaturity) &&
           yearsBetween(issue, settlement, basis, issueToSettlement) &&
           yearsBetween(settlement, maturity, basis, settlementToMaturity);
}

}  // namespace

KernelResult PriceMat(double settlement, double maturity, double issue, double rate, double yield, double basis) {
    double im = 0.0, is = 0.0, sm = 0.0;
    if (!(rate >= 0.0) || !(yield >= 0.0) || !maturityYears(settlement, maturity, issue, basis, &im, &is, &sm))
        return Failure(ErrorNum);
    return Checked(100.0 * ((1.0 + im * rate) / (1.0 + sm * yield) - is * rate));
}

KernelResult YieldMat(double settlement, double maturity, double issue, double rate, double price, double basis) {
    double im = 0.0, is = 0.0, sm = 0.0;
    if (!(rate >= 0.0) || !(price > 0.0) || !maturityYears(settlement, maturity, issue, basis, &im, &is, &sm) ||
        sm == 0.0)
        return Failure(ErrorNum);
    return Checked(((1.0 + im * rate) / (price / 100.0 + is * rate) - 1.0) / sm);
}

KernelResult AccrIntM(double issue, double settlement, double rate, double par, double basis) {
    double years = 0.0;
    if (!(std::floor(settlement) > std::floor(issue)) || !(rate > 0.0) || !(par > 0.0) ||
        !yearsBetween(issue, settlement, basis, &years))
        return Failure(ErrorNum);
    return Checked(par * rate * years);
}

}  // namespace tsr::FunctionKernels
