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

namespace tsr::FunctionKernels {

namespace {

// The dates of a coupon grid: the anchor stepped by whole periods back (negative) or on
// (positive), each on the anchor's day of the month, or the month's last day where the anchor is a
// month's last day or the month is shorter.
struct CouponGrid {
    YMD anchor;
    int32_t frequency = 0;
    int32_t basis = 0;

    double At(int64_t periods) const { return couponBefore(anchor, frequency, -periods); }

    // Days from one date to a later one, as the basis counts them.
    double Days(double from, double to) const {
        if (basis == 0) return days360(from, to, false);
        if (basis == 4) return days360(from, to, true);
        return to - from;
    }

    // The normal length of the period from the grid's date `periods` on.
    double NormalLength(int64_t periods) const {
        switch (basis) {
            case 1: return At(periods + 1) - At(periods);
            case 3: return 365.0 / frequency;
            default: return 360.0 / frequency;
        }
    }

    // The last grid date on or before a day (the index of the period holding it).
    int64_t PeriodHolding(double day) const {
        const YMD date = DateOperations::CivilFromSerial(day);
        const int64_t months = (date.year - anchor.year) * 12 + (date.month - anchor.month);
        int64_t k = months / (12 / frequency) + 1;
        while (At(k) > day) --k;
        while (At(k + 1) <= day) ++k;
        return k;
    }
};

// The terms every odd-period function checks: whole days, frequency 1, 2 or 4, basis 0 to 4, dates
// within the calendar's years.
bool couponGrid(double anchor, double frequency, double basis, CouponGrid* grid) {
    const double f = std::trunc(frequency), b = std::trunc(basis);
    if (!(f == 1.0 || f == 2.0 || f == 4.0) || !(b >= 0.0 && b <= 4.0)) return false;
    if (!(anchor >= 0.0 && anchor <= 2958465.0)) return false;
    grid->anchor = DateOperations::CivilFromSerial(std::floor(anchor));
    grid->frequency = static_cast<int32_t>(f);
    grid->basis = static_cast<int32_t>(b);
    return true;
}

bool inCalendar(double day) { return day >= 0.0 && day <= 2958465.0; }

// The sum, over the grid's periods that [from, to) crosses, of the days of each within [from, to)
// over its normal length. Only on the actual/actual basis do the lengths differ; on the others the
// days of the whole span are taken at once, so that the 30/360 count of a span is not broken at
// each month's end it crosses.
double periodShares(const CouponGrid& grid, double from, double to) {
    if (!(to > from)) return 0.0;
    if (grid.basis != 1) return grid.Days(from, to) / grid.NormalLength(0);
    double shares = 0.0;
    for (int64_t k = grid.PeriodHolding(from); grid.At(k) < to; ++k) {
        const double start = std::max(from, grid.At(k)), end = std::min(to, grid.At(k + 1));
        if (end > start) shares += grid.Days(start, end) / grid.NormalLength(k);
    }
    return shares;
}

// An odd first period's bond read once: the quasi-coupon grid on the first coupon, the shares of
// the odd period's coupon and of the interest accrued by settlement, and where settlement lies.
struct OddFirstTerms {
    double couponShares = 0.0;  // the odd period over the quasi periods
    double accruedShares = 0.0;  // issue to settlement over the quasi periods
    double wholeQuasiPeriods = 0.0;  // quasi periods wholly between settlement and the first coupon
    double settlementShare = 0.0;  // settlement to the next quasi date over its period
    double regularCoupons = 0.0;  // coupons after the first, to maturity
};

bool oddFirstTerms(double settlement, double maturity, double issue, double firstCoupon, double frequency, double basis,
                   OddFirstTerms* terms) {
    settlement = std::floor(settlement);
    maturity = std::floor(maturity);
    issue = std::floor(issue);
    firstCoupon = std::floor(firstCoupon);
    CouponGrid grid;
    if (!couponGrid(firstCoupon, frequency, basis, &grid) || !inCalendar(issue) || !inCalendar(maturity) ||
        !(issue < settlement && settlement < firstCoupon && firstCoupon <= maturity))
        return false;
    terms->couponShares = periodShares(grid, issue, firstCoupon);
    terms->accruedShares = periodShares(grid, issue, settlement);
    const int64_t holding = grid.PeriodHolding(settlement);
    terms->wholeQuasiPeriods = static_cast<double>(-1 - holding);
    terms->settlementShare = grid.Days(settlement, grid.At(holding + 1)) / grid.NormalLength(holding);
    // The regular coupons lie on the grid of maturity; the first coupon is counted apart.
    CouponPeriod regular;
    if (firstCoupon < maturity) {
        if (!couponPeriod(firstCoupon, maturity, frequency, basis, &regular)) return false;
        terms->regularCoupons = regular.remaining;
    }
    return true;
}

double oddFirstPriceAt(const OddFirstTerms& t, double rate, double yield, double redemption, double frequency) {
    const double f = std::trunc(frequency);
    const double coupon = 100.0 * rate / f;
    const double base = 1.0 + yield / f;
    const double lead = t.wholeQuasiPeriods + t.settlementShare;
    double price = redemption / std::pow(base, t.regularCoupons + lead);
    price += coupon * t.couponShares / std::pow(base, lead);
    for (double k = 1.0; k <= t.regularCoupons; k += 1.0) price += coupon / std::pow(base, k + lead);
    return price - coupon * t.accruedShares;
}

// An odd last period's shares over the quasi periods stepped on from the last coupon: of the
// period's coupon, of the interest accrued by settlement, and of the time left to maturity.
struct OddLastTerms {
    double couponShares = 0.0;
    double accruedShares = 0.0;
    double remainingShares = 0.0;
};

bool oddLastTerms(double settlement, double maturity, double lastInterest, double frequency, double basis,
                  OddLastTerms* terms) {
    settlement = std::floor(settlement);
    maturity = std::floor(maturity);
    lastInterest = std::floor(lastInterest);
    CouponGrid grid;
    if (!couponGrid(lastInterest, frequency, basis, &grid) || !inCalendar(maturity) ||
        !(lastInterest < settlement && settlement < maturity))
        return false;
    terms->couponShares = periodShares(grid, lastInterest, maturity);
    terms->accruedShares = periodShares(grid, lastInterest, settlement);
    terms->remainingShares = periodShares(grid, settlement, maturity);
    return true;
}

// The price falls as the yield rises: the yield at which `priceAt` gives the price, by bracketing
// and halving; false where no yield from just above -frequency up gives it.
template <class PriceAt>
bool yieldForPrice(PriceAt priceAt, double price, double frequency, double* yield) {
    double low = 0.0, high = 1.0;
    for (int32_t i = 0; i < 64 && priceAt(high) > price; ++i) high *= 2.0;
    if (priceAt(low) < price) {
        high = low;
        low = -frequency / 2.0;
        for (int32_t i = 0; i < 64 && priceAt(low) < price; ++i) low = (low - frequency) / 2.0;
    }
    if (!(priceAt(low) >= price) || !(priceAt(high) <= price)) return false;
    for (int32_t i = 0; i < 200; ++i) {
        const double middle = 0.5 * (low + high);
        if (middle <= low || middle >= high) break;
        if (priceAt(middle) > price) low = middle;
        else high = middle;
    }
    *yield = 0.5 * (low + high);
    return true;
}

}  // namespace

KernelResult AccrInt(double issue, double firstInterest, double settlement, double rate, double par, double frequency,
                     double basis, bool fromIssue) {
    issue = std::floor(issue);
    settlement = std::floor(settlement);
    CouponGrid grid;
    if (!couponGrid(firstInterest, frequency, basis, &grid) || !inCalendar(issue) || !inCalendar(settlement) ||
        !(issue < settlement) || !(rate > 0.0) || !(par > 0.0))
        return Failure(ErrorNum);
    const double first = std::floor(firstInterest);
    double from = issue;
    if (!fromIssue && settlement > first) from = std::max(issue, grid.At(grid.PeriodHolding(settlement)));
    return Checked(par * rate / grid.frequency * periodShares(grid, from, settlement));
}

KernelResult OddFPrice(double settlement, double maturity, double issue, double firstCoupon, double rate, double yield,
                       double redemption, double frequency, double basis) {
    OddFirstTerms terms;
    if (!(rate >= 0.0) || !(yield >= 0.0) || !(redemption > 0.0) ||
        !oddFirstTerms(settlement, maturity, issue, firstCoupon, frequency, basis, &terms))
        return Failure(ErrorNum);
    return Checked(oddFirstPriceAt(terms, rate, yield, redemption, frequency));
}

KernelResult OddFYield(double settlement, double maturity, double issue, double firstCoupon, double rate, double price,
                       double redemption, double frequency, double basis) {
    OddFirstTerms terms;
    if (!(rate >= 0.0) || !(price > 0.0) || !(redemption > 0.0) ||
        !oddFirstTerms(settlement, maturity, issue, firstCoupon, frequency, basis, &terms))
        return Failure(ErrorNum);
    double yield = 0.0;
    const auto priceAt = [&](double y) { return oddFirstPriceAt(terms, rate, y, redemption, frequency); };
    if (!yieldForPrice(priceAt, price, std::trunc(frequency), &yield)) return Failure(ErrorNum);
    return Checked(yield);
}

KernelResult OddLPrice(double settlement, double maturity, double lastInterest, double rate, double yield,
                       double redemption, double frequency, double basis) {
    OddLastTerms t;
    if (!(rate >= 0.0) || !(yield >= 0.0) || !(redemption > 0.0) ||
        !oddLastTerms(settlement, maturity, lastInterest, frequency, basis, &t))
        return Failure(ErrorNum);
    const double coupon = 100.0 * rate / std::trunc(frequency);
    return Checked((redemption + coupon * t.couponShares) / (1.0 + t.remainingShares * yield / std::trunc(frequency)) -
                   coupon * t.accruedShares);
}

KernelResult OddLYield(double settlement, double maturity, double lastInterest, double rate, double price,
                       double redemption, double frequency, double basis) {
    OddLastTerms t;
    if (!(rate >= 0.0) || !(price > 0.0) || !(redemption > 0.0) ||
        !oddLastTerms(settlement, maturity, lastInterest, frequency, basis, &t) || !(t.remainingShares > 0.0))
        return Failure(ErrorNum);
    const double f = std::trunc(frequency);
    const double coupon = 100.0 * rate / f;
    const double paid = price + coupon * t.accruedShares;
    return Checked((redemption + coupon * t.couponShares - paid) / paid * f / t.remainingShares);
}

}  // namespace tsr::FunctionKernels
