#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "platform/foundation/Null.h"
#include "tests/engine/foundation/RirizoReruzuTestSupport.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;

namespace {

using Fields = std::array<int32_t, 6>;  // year, month, day, hour, minute, second

Fields FieldsOf(const Date* date, bool gmt = true) {
    Fields f{};
    RR::GetDateTimeInfo(date, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], gmt);
    return f;
}

using tsr::testing::Make;

// The day carry as the month-by-month loop does it, for checking the arithmetic that replaces it.
void StepForward(int64_t& y, int64_t& m, int64_t& d) {
    while (d > RR::GetLastDayOfMonth(static_cast<uint32_t>(m), static_cast<uint32_t>(y))) {
        d -= RR::GetLastDayOfMonth(static_cast<uint32_t>(m), static_cast<uint32_t>(y));
        if (m == 12) {
            m = 1;
            ++y;
        } else {
            ++m;
        }
    }
}

void StepBackward(int64_t& y, int64_t& m, int64_t& d) {
    while (d < 1) {
        if (m == 1) {
            m = 12;
            --y;
        } else {
            --m;
        }
        d += RR::GetLastDayOfMonth(static_cast<uint32_t>(m), static_cast<uint32_t>(y));
    }
}

struct Lcg {
    uint64_t state;
    uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
};

}  // namespace

TEST(DateRules, LeapYearsAndMonthLengths) {
    struct Case {
        uint32_t year;
        bool leap;
    };
    const Case cases[] = {{1900, true}, {2000, true}, {1800, false}, {2100, false},
                          {2400, true}, {2012, true}, {2011, false}, {1904, true}};
    for (const Case& c : cases) EXPECT_EQ(RR::LeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(RR::GetLastDayOfMonth(2, 1900), 29u);
    EXPECT_EQ(RR::GetLastDayOfMonth(2, 2011), 28u);
    EXPECT_EQ(RR::GetLastDayOfMonth(4, 2011), 30u);
    EXPECT_EQ(RR::GetLastDayOfMonth(0, 2011), 31u);
    EXPECT_EQ(RR::GetLastDayOfMonth(13, 2011), 31u);
}

TEST(CreateDate, CarriesOutOfRangeFields) {
    struct Case {
        int32_t y;
        uint32_t m, d, h, mi, s;
        bool twoDigit;
        Fields expected;
    };
    const Case cases[] = {
        {2011, 2, 30, 0, 0, 0, false, {2011, 3, 2, 0, 0, 0}},
        {2011, 14, 1, 25, 0, 0, false, {2012, 2, 2, 1, 0, 0}},
        {2011, 12, 31, 23, 59, 60, false, {2012, 1, 1, 0, 0, 0}},
        {2011, 1, 1, 0, 0, 3661, false, {2011, 1, 1, 1, 1, 1}},
        {2012, 3, 0, 0, 0, 0, false, {2012, 2, 29, 0, 0, 0}},  // day 0: the day before the first
        {2012, 0, 15, 0, 0, 0, false, {2011, 12, 15, 0, 0, 0}},  // month 0: December before
        {1900, 2, 29, 0, 0, 0, false, {1900, 3, 1, 0, 0, 0}},  // the calendar has no 29 February 1900
        {1900, 2, 30, 0, 0, 0, false, {1900, 3, 1, 0, 0, 0}},  // ... and the carry counts 29 days
        {2011, 25, 1, 0, 0, 0, false, {2013, 1, 1, 0, 0, 0}},
        {49, 1, 1, 0, 0, 0, true, {2049, 1, 1, 0, 0, 0}},
        {50, 1, 1, 0, 0, 0, true, {1950, 1, 1, 0, 0, 0}},
        {99, 1, 1, 0, 0, 0, true, {1999, 1, 1, 0, 0, 0}},
        {-5, 1, 1, 0, 0, 0, true, {1995, 1, 1, 0, 0, 0}},
        {100, 1, 1, 0, 0, 0, true, {100, 1, 1, 0, 0, 0}},
        {49, 1, 1, 0, 0, 0, false, {49, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Ref<Date> d = RR::CreateDate(c.y, c.m, c.d, c.h, c.mi, c.s, c.twoDigit);
        ASSERT_TRUE(d);
        EXPECT_EQ(FieldsOf(d.get()), c.expected) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(CreateDate, FarDaysAreCarriedArithmetically) {
    // 27000 cycles of 400 years hold exactly 146097 days each.
    const Ref<Date> start = Make(2000, 1, 1);
    const uint32_t days = 146097u * 27000u;
    const Ref<Date> far = Make(2000, 1, days + 1);
    EXPECT_EQ(RR::DateDiffDays(far.get(), start.get()), static_cast<double>(days));
    EXPECT_EQ(FieldsOf(far.get()), (Fields{2000 + 400 * 27000, 1, 1, 0, 0, 0}));

    // The largest arguments still finish, far in the future.
    const Ref<Date> largest = RR::CreateDate(std::numeric_limits<int32_t>::max(), UINT32_MAX, UINT32_MAX, UINT32_MAX,
                                             UINT32_MAX, UINT32_MAX, false);
    ASSERT_TRUE(largest);
    EXPECT_TRUE(std::isfinite(largest->timeIntervalSinceReferenceDate()));
    EXPECT_GT(largest->timeIntervalSinceReferenceDate(), far->timeIntervalSinceReferenceDate());
    const Ref<Date> earliest = RR::CreateDate(std::numeric_limits<int32_t>::min(), 0, 0, 0, 0, 0, false);
    EXPECT_LT(earliest->timeIntervalSinceReferenceDate(), start->timeIntervalSinceReferenceDate());
}

TEST(CreateDate, ArithmeticCarryMatchesTheMonthByMonthLoop) {
    // Spans around 1900 (counted as a leap year), year 0 and negative years, with day counts
    // of up to some thousands of years.
    Lcg rng{12345};
    for (int i = 0; i < 300; ++i) {
        const int32_t year = static_cast<int32_t>(rng.next() % 3000) - 600;
        const uint32_t month = rng.next() % 13;  // 0 included
        const uint32_t day = rng.next() % (i % 3 == 0 ? 40u : 1500000u);
        int64_t y = year, m = month == 0 ? 0 : month, d = day;
        if (m == 0 && d > 31) {  // month 0 counts 31 days and is followed by January
            d -= 31;
            m = 1;
        }
        StepForward(y, m, d);
        const Ref<Date> fast = Make(year, month, day);
        const Ref<Date> slow = Make(static_cast<int32_t>(y), static_cast<uint32_t>(m), static_cast<uint32_t>(d));
        EXPECT_EQ(fast->timeIntervalSinceReferenceDate(), slow->timeIntervalSinceReferenceDate())
            << year << "-" << month << "-" << day;
    }
}

TEST(DateFields, NullDateReadsAsTheBaseDate) {
    EXPECT_EQ(FieldsOf(nullptr), (Fields{1899, 12, 31, 0, 0, 0}));
    int32_t year = 0;
    RR::GetDateTimeInfo(nullptr, &year, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(year, 1899);
    const Ref<Date> d = Make(2012, 3, 5, 13, 5, 9);
    EXPECT_EQ(RR::GetYear(d.get(), true), 2012);
    EXPECT_EQ(RR::GetMonth(d.get(), true), 3);
    EXPECT_EQ(RR::GetDay(d.get(), true), 5);
    EXPECT_EQ(RR::GetHour(d.get(), true), 13);
    EXPECT_EQ(RR::GetMinute(d.get(), true), 5);
    EXPECT_EQ(RR::GetSecond(d.get(), true), 9);
}

TEST(DateFields, WeekdaysFollowTheSerialSystemBeforeMarch1900) {
    struct Case {
        int32_t y;
        uint32_t m, d;
        int32_t weekday;
    };
    const Case cases[] = {
        {1900, 1, 1, 1},  {1900, 2, 28, 3}, {1900, 3, 1, 5}, {1899, 12, 31, 7},
        {1899, 6, 15, 4}, {2012, 3, 5, 2},  {2011, 1, 1, 7}, {2012, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const Ref<Date> d = Make(c.y, c.m, c.d);
        EXPECT_EQ(RR::GetWeekday(d.get(), true), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(DateFields, WeekNumbers) {
    struct Case {
        int32_t y;
        uint32_t m, d;
        int32_t week;
    };
    const Case cases[] = {
        {1899, 12, 31, 0},  {2011, 1, 1, 1}, {2011, 1, 2, 2},  // 1 January 2011 is a Saturday
        {2011, 12, 31, 53}, {2012, 1, 1, 1}, {2012, 1, 7, 1}, {2012, 1, 8, 2},
    };
    for (const Case& c : cases) {
        const Ref<Date> d = Make(c.y, c.m, c.d);
        EXPECT_EQ(RR::GetWeekNum(d.get(), true), c.week) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(SerialNumbers, The1900SystemCountsA29February) {
    struct Case {
        int32_t y;
        uint32_t m, d, h;
        double serial;
    };
    const Case cases[] = {
        {1900, 1, 1, 0, 1},     {1900, 2, 28, 0, 59},      {1900, 3, 1, 0, 61},
        {1899, 12, 31, 0, 0},   {1899, 12, 31, 18, 0.75},  {1899, 12, 30, 0, -1},
        {2012, 3, 5, 0, 40973}, {2012, 3, 5, 12, 40973.5}, {2000, 1, 1, 0, 36526},
    };
    for (const Case& c : cases) {
        const Ref<Date> d = Make(c.y, c.m, c.d, c.h);
        EXPECT_DOUBLE_EQ(RR::DateAsNumber(d.get(), false), c.serial) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(RR::DateAsNumber(nullptr, false), 0.0);

    EXPECT_EQ(FieldsOf(RR::NumberAsDate(59, false).get()), (Fields{1900, 2, 28, 0, 0, 0}));
    EXPECT_EQ(FieldsOf(RR::NumberAsDate(60, false).get()), (Fields{1900, 2, 28, 0, 0, 0}));
    EXPECT_EQ(FieldsOf(RR::NumberAsDate(61, false).get()), (Fields{1900, 3, 1, 0, 0, 0}));
    EXPECT_EQ(FieldsOf(RR::NumberAsDate(40973.5, false).get()), (Fields{2012, 3, 5, 12, 0, 0}));
    EXPECT_EQ(FieldsOf(RR::NumberAsDate(0.999999999, false).get()), (Fields{1900, 1, 1, 0, 0, 0}));
    EXPECT_EQ(FieldsOf(RR::NumberAsDate(0.75, false).get()), (Fields{1899, 12, 31, 18, 0, 0}));
    EXPECT_FALSE(RR::NumberAsDate(-0.5, false));
    EXPECT_FALSE(RR::NumberAsDate(std::numeric_limits<double>::quiet_NaN(), false));
    EXPECT_FALSE(RR::NumberAsDate(std::numeric_limits<double>::infinity(), false));

    for (double serial = 61; serial < 80000; serial += 997.25) {
        const Ref<Date> d = RR::NumberAsDate(serial, false);
        EXPECT_DOUBLE_EQ(RR::DateAsNumber(d.get(), false), serial);
    }
}

TEST(SerialNumbers, The1904System) {
    EXPECT_EQ(RR::DateAsNumber(Make(1904, 1, 1).get(), true), 0.0);
    EXPECT_EQ(RR::DateAsNumber(Make(1904, 1, 2).get(), true), 1.0);
    EXPECT_EQ(RR::DateAsNumber(Make(2012, 3, 5).get(), true), 39511.0);
    EXPECT_EQ(RR::DateAsNumber(Make(1899, 12, 31, 18).get(), true), 0.75);  // a time value
    EXPECT_EQ(FieldsOf(RR::NumberAsDate(1, true).get()), (Fields{1904, 1, 2, 0, 0, 0}));
    EXPECT_EQ(FieldsOf(RR::NumberAsDate(39511, true).get()), (Fields{2012, 3, 5, 0, 0, 0}));
    // Below 1 a serial is a time of day on 31 December 1899, in this system too.
    EXPECT_EQ(FieldsOf(RR::NumberAsDate(0.25, true).get()), (Fields{1899, 12, 31, 6, 0, 0}));
    EXPECT_EQ(FieldsOf(RR::NumberAsDate(60, true).get()), (Fields{1904, 3, 1, 0, 0, 0}));  // no shift here
}

TEST(DateAdd, UnitsAndMonthEnds) {
    struct Case {
        Fields start;
        double amount;
        int32_t unit;
        Fields expected;
    };
    const Case cases[] = {
        {{2011, 1, 31, 0, 0, 0}, 1, 1, {2011, 3, 3, 0, 0, 0}},  // runs on past the end of February
        {{2012, 1, 31, 0, 0, 0}, 1, 1, {2012, 3, 2, 0, 0, 0}},
        {{2011, 1, 31, 0, 0, 0}, 1.5, 2, {2011, 2, 1, 12, 0, 0}},
        {{2012, 3, 1, 0, 0, 0}, -1, 2, {2012, 2, 29, 0, 0, 0}},
        {{2012, 1, 1, 1, 0, 0}, -2, 3, {2011, 12, 31, 23, 0, 0}},
        {{2012, 2, 29, 0, 0, 0}, 1, 0, {2013, 3, 1, 0, 0, 0}},
        {{2012, 1, 15, 0, 0, 0}, -13, 1, {2010, 12, 15, 0, 0, 0}},
        {{2012, 1, 15, 0, 0, 0}, 23, 1, {2013, 12, 15, 0, 0, 0}},
        {{2012, 1, 15, 0, 0, 0}, -12, 1, {2011, 1, 15, 0, 0, 0}},
        {{2012, 1, 1, 0, 0, 0}, 1.5, 4, {2012, 1, 1, 0, 1, 30}},
        {{2012, 1, 1, 0, 0, 0}, 1.25, 3, {2012, 1, 1, 1, 15, 0}},
        {{2012, 1, 1, 0, 0, 0}, -90, 5, {2011, 12, 31, 23, 58, 30}},
        {{2012, 1, 1, 0, 0, 0}, -0.5, 2, {2011, 12, 31, 12, 0, 0}},
        {{2012, 1, 1, 0, 0, 0}, 2, 99, {2012, 1, 3, 0, 0, 0}},  // an unknown unit counts days
        {{2012, 1, 1, 0, 0, 0}, std::numeric_limits<double>::quiet_NaN(), 2, {2012, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Ref<Date> start = Make(c.start[0], c.start[1], c.start[2], c.start[3], c.start[4], c.start[5]);
        const Ref<Date> result = RR::DateAdd(start.get(), c.amount, c.unit);
        ASSERT_TRUE(result);
        EXPECT_EQ(FieldsOf(result.get()), c.expected) << c.amount << " unit " << c.unit;
    }
    const Ref<Date> d = Make(2012, 3, 5, 13, 5, 9);
    const Ref<Date> copy = RR::DateAdd(d.get(), 0, 2);
    EXPECT_NE(copy.get(), d.get());
    EXPECT_TRUE(copy->isEqual(d.get()));
}

TEST(DateAdd, FarAmountsFinishAndClampToThe32BitRange) {
    const Ref<Date> start = Make(2000, 1, 1);
    EXPECT_EQ(RR::DateDiffDays(RR::DateAdd(start.get(), 1e9, 2).get(), start.get()), 1e9);
    // Backward from far enough that neither 1900 (counted as a leap year) nor year 0 is crossed.
    const Ref<Date> future = Make(3000000, 1, 1);
    EXPECT_EQ(RR::DateDiffDays(RR::DateAdd(future.get(), -1e9, 2).get(), future.get()), -1e9);
    EXPECT_EQ(RR::DateDiffDays(RR::DateAdd(start.get(), 1e15, 2).get(), start.get()), 2147483647.0);
    EXPECT_EQ(RR::DateDiffDays(RR::DateAdd(start.get(), -1e15, 5).get(), start.get()), -2147483648.0 / 86400.0);
    EXPECT_EQ(FieldsOf(RR::DateAdd(start.get(), 4800000, 1).get()), (Fields{402000, 1, 1, 0, 0, 0}));
    const Ref<Date> infinite = RR::DateAdd(start.get(), std::numeric_limits<double>::infinity(), 0);
    ASSERT_TRUE(infinite);
    EXPECT_TRUE(std::isfinite(infinite->timeIntervalSinceReferenceDate()));
}

TEST(DateAdd, ArithmeticBorrowMatchesTheMonthByMonthLoop) {
    Lcg rng{777};
    for (int i = 0; i < 300; ++i) {
        const int32_t year = static_cast<int32_t>(rng.next() % 3000) - 600;
        const uint32_t month = rng.next() % 12 + 1;
        const uint32_t day = rng.next() % 28 + 1;
        const int32_t amount = static_cast<int32_t>(rng.next() % 3000000) - 1500000;
        int64_t y = year, m = month, d = static_cast<int64_t>(day) + amount;
        StepForward(y, m, d);
        StepBackward(y, m, d);
        const Ref<Date> start = Make(year, month, day);
        const Ref<Date> fast = RR::DateAdd(start.get(), amount, 2);
        const Ref<Date> slow = Make(static_cast<int32_t>(y), static_cast<uint32_t>(m), static_cast<uint32_t>(d));
        EXPECT_EQ(fast->timeIntervalSinceReferenceDate(), slow->timeIntervalSinceReferenceDate())
            << year << "-" << month << "-" << day << " + " << amount;
    }
}

TEST(DateValues, CopiesPartsAndNullTests) {
    const Ref<Date> d = Make(2012, 3, 5, 13, 5, 9);
    EXPECT_FALSE(RR::CloneDate(nullptr, true));
    EXPECT_TRUE(RR::CloneDate(d.get(), true)->isEqual(d.get()));
    EXPECT_EQ(FieldsOf(RR::DateFromDateTime(d.get(), true).get()), (Fields{2012, 3, 5, 0, 0, 0}));
    EXPECT_EQ(FieldsOf(RR::TimeFromDateTime(d.get(), true).get()), (Fields{1899, 12, 31, 13, 5, 9}));
    const Ref<Date> t = Make(1899, 12, 31, 8, 30, 0);
    EXPECT_EQ(FieldsOf(RR::MergeDateAndTime(d.get(), t.get(), true).get()), (Fields{2012, 3, 5, 8, 30, 0}));

    EXPECT_TRUE(RR::DateIsNull(nullptr));
    EXPECT_TRUE(RR::DateIsNull(Null::null()));
    const Ref<Date> distantPast = make<Date>(RR::kDistantPastSeconds);
    EXPECT_TRUE(RR::DateIsNull(distantPast.get()));
    EXPECT_FALSE(RR::DateIsNull(d.get()));
}

TEST(DateValues, LocalTimeZoneReadsTheLocalFields) {
    calendar::SetLocalTimeZone("Asia/Tokyo");  // 9 hours ahead, no summer time
    const Ref<Date> instant = Make(2012, 3, 5, 20, 0, 0);
    EXPECT_EQ(FieldsOf(instant.get(), false), (Fields{2012, 3, 6, 5, 0, 0}));
    EXPECT_EQ(FieldsOf(RR::CloneDate(instant.get(), false).get()), (Fields{2012, 3, 6, 5, 0, 0}));
    EXPECT_EQ(RR::GetWeekday(instant.get(), false), 3);
    calendar::SetLocalTimeZone(nullptr);
}

TEST(DateValues, SumsDifferencesAndComparison) {
    const Ref<Date> day = Make(2012, 3, 5);
    const Ref<Date> time = Make(1899, 12, 31, 6, 30, 0);
    EXPECT_EQ(FieldsOf(RR::AddDates(day.get(), time.get()).get()), (Fields{2012, 3, 5, 6, 30, 0}));
    EXPECT_FALSE(RR::AddDates(nullptr, nullptr));
    EXPECT_TRUE(RR::AddDates(nullptr, day.get())->isEqual(day.get()));

    const Ref<Date> later = Make(2012, 3, 7, 12);
    EXPECT_DOUBLE_EQ(RR::DateDiffDays(later.get(), day.get()), 2.5);
    EXPECT_DOUBLE_EQ(RR::DateDiffDays(day.get(), later.get()), -2.5);

    const Ref<Date> morning = Make(2012, 3, 5, 8);
    const Ref<Date> evening = Make(2012, 3, 5, 20);
    EXPECT_EQ(RR::CompareDates(morning.get(), evening.get(), false), 0);
    EXPECT_EQ(RR::CompareDates(morning.get(), evening.get(), true), -1);
    EXPECT_EQ(RR::CompareDates(later.get(), morning.get(), false), 1);
    EXPECT_EQ(RR::CompareDates(nullptr, morning.get(), false), -1);
    EXPECT_EQ(RR::CompareDates(nullptr, nullptr, true), 0);

    EXPECT_EQ(RR::GetCurrentYear(), RR::GetYear(RR::CurrentDateTime().get(), true));
    const int32_t month = RR::GetCurrentMonth();
    EXPECT_TRUE(month >= 1 && month <= 12);
}

TEST(DateArithmetic, AnyArgumentsGiveAFiniteDate) {
    // Under the sanitizers this also shows that no conversion or sum overflows.
    const double amounts[] = {1e300,
                              -1e300,
                              4294967296.5,
                              -4294967296.5,
                              2147483647.75,
                              -2147483648.25,
                              1e-300,
                              -0.999999,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    const Ref<Date> starts[] = {Make(1900, 2, 28), Make(2012, 12, 31, 23, 59, 59), Make(-4000, 1, 1), nullptr};
    for (const Ref<Date>& start : starts) {
        for (double amount : amounts) {
            for (int32_t unit = -1; unit <= 6; ++unit) {
                const Ref<Date> result = RR::DateAdd(start.get(), amount, unit);
                ASSERT_TRUE(result);
                EXPECT_TRUE(std::isfinite(result->timeIntervalSinceReferenceDate())) << amount << " unit " << unit;
            }
        }
    }
    Lcg rng{99};
    for (int i = 0; i < 200; ++i) {
        const Ref<Date> d = RR::CreateDate(static_cast<int32_t>(rng.next() * 2u), rng.next() * 2u, rng.next() * 2u,
                                           rng.next() * 2u, rng.next() * 2u, rng.next() * 2u, i % 2 == 0);
        ASSERT_TRUE(d);
        EXPECT_TRUE(std::isfinite(d->timeIntervalSinceReferenceDate()));
        EXPECT_TRUE(std::isfinite(RR::DateAsNumber(d.get(), i % 3 == 0)));
    }
}
