/*
 * Checks the cloud library's date calls against known calendar fields and spreadsheet serial
 * numbers. The table tests share one path: a date is built from UTC fields, a CR call works on it,
 * and cloudFieldsOf turns the result back into fields that compare and print as one value. A time
 * of day without a date sits on 31 December 1899, the day with serial number 0. Separators,
 * default formats, cached formatters and the local zone are shared by the whole process, so a
 * fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/TextServices.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

// Holds a whole date so that one EXPECT_EQ covers it. The zero defaults let a table row stop
// early: {2011, 1, 31} means midnight on that day.
struct CloudYmdhms {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const CloudYmdhms&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CloudYmdhms& f) {
    return out << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':' << f.second;
}

// The last argument asks for UTC fields, matching cloudUtc, so the result does not move with the
// local zone a test sets.
CloudYmdhms cloudFieldsOf(const Date* date) {
    CloudYmdhms f{};
    CR::GetDateTimeInfo(date, &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second, true);
    return f;
}

Ref<Date> cloudUtc(int32_t year, uint32_t month, uint32_t day, uint32_t hour = 0, uint32_t minute = 0,
                   uint32_t second = 0) {
    return CR::CreateDate(year, month, day, hour, minute, second, false);
}
}  // namespace

// The library's settings are class-level: each test that changes them puts them back.
class CloudDatesTest : public ::testing::Test {
protected:
    // Runs after a failed test too, so its settings do not leak into the next one. The values must
    // stay equal to those SettingsAreTheLibrarysOwn expects at its start. The text locale and the
    // default date order are not reset here; the test that changes them restores them itself.
    void TearDown() override {
        CR::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        CR::SetDefaultDateTimeFormats(0, 0);
        CR::SetFastOrLean(false);
        calendar::SetLocalTimeZone(nullptr);
    }
};

TEST_F(CloudDatesTest, SettingsAreTheLibrarysOwn) {
    EXPECT_EQ(CR::get_cDateSeparator1(), u'/');
    EXPECT_EQ(CR::get_cDateSeparator2(), u'-');
    EXPECT_EQ(CR::get_cDecimalSeparator(), u'.');
    EXPECT_EQ(CR::get_cThousandSeparator(), u',');
    EXPECT_EQ(CR::GetListSeparator(), u',');
    EXPECT_EQ(CR::GetDefaultDateFormatType(), 0);
    EXPECT_FALSE(CR::GetFastOrLean());

    const char16_t engineSeparator = RirizoReruzu::get_cDateSeparator1();
    // Five different characters, so that two arguments swapped inside the setter would show. The
    // defaults could not show it for thousands and lists, which both use the comma.
    CR::SetLocaleSettings(u'.', u'/', u',', u' ', u';');
    EXPECT_EQ(CR::get_cDateSeparator1(), u'.');
    EXPECT_EQ(CR::get_cDateSeparator2(), u'/');
    EXPECT_EQ(CR::get_cDecimalSeparator(), u',');
    EXPECT_EQ(CR::get_cThousandSeparator(), u' ');
    EXPECT_EQ(CR::get_cListSeparator(), u';');
    EXPECT_EQ(RirizoReruzu::get_cDateSeparator1(), engineSeparator);

    CR::SetDefaultDateTimeFormats(9, 4);
    EXPECT_EQ(CR::get_eDefaultDateFormatType(), 9);
    EXPECT_EQ(CR::get_eDefaultTimeFormatType(), 4);
    CR::SetFastOrLean(true);
    EXPECT_TRUE(CR::get_bFastOrLean());
}

TEST_F(CloudDatesTest, FormattersAreMadeOnceAcrossThreadsAndAgainAfterAReset) {
    // Each thread writes its own slot and the vector does not grow, so no lock is needed; the
    // joins must come before the slots are read.
    std::vector<RirizoReruzu::DateFormatter*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Even indexes ask with true and odd ones with false, so eight answers must reduce to two
    // formatters. A race that handed out a second copy would raise the count.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = CR::GetDateFormatter(i % 2 == 0); });
    for (std::thread& t : threads) t.join();
    const std::set<RirizoReruzu::DateFormatter*> distinct(seen.begin(), seen.end());
    EXPECT_EQ(distinct.size(), 2u);
    EXPECT_EQ(CR::GetDateFormatter(true), seen[0]);
    EXPECT_NE(CR::GetDateFormatter(true), RirizoReruzu::GetDateFormatter(true));

    // SetLocaleSettings gives the formatters up; the next request makes them again.
    const Ref<RirizoReruzu::DateFormatter> kept(CR::GetDateFormatter(false));
    // These values are already set, so the call itself drops the formatters, not a change of
    // value. The reference in kept holds the old one alive; once freed, its address could be
    // reused for the new one and the comparison would fail by chance.
    CR::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
    EXPECT_NE(CR::GetDateFormatter(false), kept.get());
}

TEST_F(CloudDatesTest, DateOrderIsComputedOnceAndSurvivesLocaleChanges) {
    // The locale must be set before the first GetDateOrderType call, because that answer is kept:
    // en_US gives 2, and de_DE with new separators leaves it at 2.
    text::SetCurrentLocale("en_US");
    EXPECT_EQ(CR::GetDateOrderType(), 2);
    text::SetCurrentLocale("de_DE");
    CR::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    EXPECT_EQ(CR::GetDateOrderType(), 2);
    text::SetCurrentLocale(nullptr);

    // The setter answers the value it replaces: 1, then 3. This default is separate from the
    // computed order of 2, and the second call puts the starting 1 back.
    EXPECT_EQ(CR::SetDefaultDateOrderType(3), 1);
    EXPECT_EQ(CR::SetDefaultDateOrderType(1), 3);
    EXPECT_EQ(CR::get_eDefaultDateOrderType(), 1);
}

TEST_F(CloudDatesTest, LeapYearsAndMonthLengths) {
    // 1900 counts as a leap year here, as in spreadsheet serial numbers, which reserve a number
    // for 29 February 1900. The other century years follow the Gregorian rule.
    for (uint32_t year : {1900u, 2000u, 2400u, 2012u}) EXPECT_TRUE(CR::LeapYear(year)) << year;
    for (uint32_t year : {1800u, 2100u, 2011u}) EXPECT_FALSE(CR::LeapYear(year)) << year;
    EXPECT_EQ(CR::GetLastDayOfMonth(2, 1900), 29u);
    EXPECT_EQ(CR::GetLastDayOfMonth(2, 2100), 28u);
    EXPECT_EQ(CR::GetLastDayOfMonth(4, 2011), 30u);
    EXPECT_EQ(CR::GetLastDayOfMonth(13, 2011), 31u);
    EXPECT_EQ(CR::GetLastDayOfMonth(0, 2011), 31u);
}

// Fields past their range roll into the next larger one: month 14 of 2011 is month 2 of 2012, and
// 3661 seconds are 1 hour, 1 minute and 1 second. Unlike LeapYear, CreateDate follows the real
// calendar for February 1900. With the two-digit flag 49 becomes 2049 but 50 becomes 1950, and -1
// counts back from 2000.
TEST_F(CloudDatesTest, CreateDateCarries) {
    struct Case {
        const char* name;
        int32_t year;
        // Unsigned, so the row with 4000000000 days is legal; narrowed to a signed 32-bit value it
        // would turn negative.
        uint32_t month, day, hour, minute, second;
        bool twoDigitYear;
        CloudYmdhms expected;
    } cases[] = {
        {"day past the month", 2011, 1, 32, 0, 0, 0, false, {2011, 2, 1, 0, 0, 0}},
        {"month past the year", 2011, 14, 1, 0, 0, 0, false, {2012, 2, 1, 0, 0, 0}},
        {"hours into days", 2011, 1, 1, 25, 0, 0, false, {2011, 1, 2, 1, 0, 0}},
        {"seconds into hours", 2011, 1, 1, 0, 0, 3661, false, {2011, 1, 1, 1, 1, 1}},
        {"29 February 1900 is the calendar's 1 March", 1900, 2, 29, 0, 0, 0, false, {1900, 3, 1, 0, 0, 0}},
        {"month 0 is December before", 2011, 0, 15, 0, 0, 0, false, {2010, 12, 15, 0, 0, 0}},
        {"day 0 is the last day before", 2011, 3, 0, 0, 0, 0, false, {2011, 2, 28, 0, 0, 0}},
        {"two digits: 5", 5, 1, 1, 0, 0, 0, true, {2005, 1, 1, 0, 0, 0}},
        {"two digits: 49", 49, 1, 1, 0, 0, 0, true, {2049, 1, 1, 0, 0, 0}},
        {"two digits: 50", 50, 1, 1, 0, 0, 0, true, {1950, 1, 1, 0, 0, 0}},
        {"two digits: 99", 99, 1, 1, 0, 0, 0, true, {1999, 1, 1, 0, 0, 0}},
        {"two digits: negative", -1, 1, 1, 0, 0, 0, true, {1999, 1, 1, 0, 0, 0}},
        {"two digits: 100 kept", 100, 1, 1, 0, 0, 0, true, {100, 1, 1, 0, 0, 0}},
        {"four billion days", 2000, 1, 4000000000u, 0, 0, 0, false, {10953628, 1, 10, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cloudFieldsOf(CR::CreateDate(c.year, c.month, c.day, c.hour, c.minute, c.second, c.twoDigitYear)),
                  c.expected)
            << c.name;
}

// The whole part counts days and the fraction is the time, so noon on day 1 is 1.5. Number 60
// belongs to the 29 February 1900 that the calendar lacks, which is why 28 February is 59 and 1
// March is 61.
TEST_F(CloudDatesTest, SerialNumbersInBothSystems) {
    struct Case {
        const char* name;
        CloudYmdhms date;
        bool date1904;
        double serial;
    } cases[] = {
        {"1 January 1900", {1900, 1, 1, 0, 0, 0}, false, 1},
        {"28 February 1900", {1900, 2, 28, 0, 0, 0}, false, 59},
        {"1 March 1900", {1900, 3, 1, 0, 0, 0}, false, 61},
        {"noon", {1900, 1, 1, 12, 0, 0}, false, 1.5},
        {"a time of day alone", {1899, 12, 31, 6, 0, 0}, false, 0.25},
        {"a time of day alone, 1904", {1899, 12, 31, 6, 0, 0}, true, 0.25},
        {"1904 base", {1904, 1, 1, 0, 0, 0}, true, 0},
        {"2 January 1904", {1904, 1, 2, 0, 0, 0}, true, 1},
    };
    for (const Case& c : cases) {
        const Ref<Date> d = cloudUtc(c.date.year, c.date.month, c.date.day, c.date.hour, c.date.minute, c.date.second);
        EXPECT_DOUBLE_EQ(CR::DateAsNumber(d, c.date1904), c.serial) << c.name;
        // Numbers below 1 come back as a time on 31 December 1899 even in the 1904 system, as 0.25
        // shows, so the 1904 base date with its 0 is left out of the way back.
        if (c.serial != 0) {
            EXPECT_EQ(cloudFieldsOf(CR::NumberAsDate(c.serial, c.date1904)), c.date) << c.name;
        }
    }
    EXPECT_EQ(CR::DateAsNumber(nullptr, false), 0);
    // Number 60 has no real day and falls back to 28 February, the same answer as 59.
    EXPECT_EQ(cloudFieldsOf(CR::NumberAsDate(60, false)), (CloudYmdhms{1900, 2, 28, 0, 0, 0}));
    EXPECT_EQ(cloudFieldsOf(CR::NumberAsDate(0.5, false)), (CloudYmdhms{1899, 12, 31, 12, 0, 0}));
    EXPECT_EQ(CR::NumberAsDate(-0.1, false), nullptr);
}

TEST_F(CloudDatesTest, WeekdaysAndWeekNumbers) {
    struct Case {
        CloudYmdhms date;
        int32_t weekday;
        int32_t week;
    } cases[] = {
        {{1900, 1, 1}, 1, 1}, {{1900, 2, 28}, 3, 9}, {{1900, 3, 1}, 5, 9},    {{1899, 12, 31}, 7, 0},
        {{2012, 1, 7}, 7, 1}, {{2012, 1, 8}, 1, 2},  {{2011, 12, 31}, 7, 53}, {{1899, 6, 1}, 4, 0},
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday and match the serial number modulo 7, with
    // 0 read as 7: 28 February 1900 is 59 = 8 * 7 + 3, so 3. Days before 1 March 1900 are thus one
    // behind the real calendar. Week 1 holds 1 January and a new week starts on Sunday, so 8
    // January 2012 is in week 2; the dates before 1900 answer 0.
    for (const Case& c : cases) {
        const Ref<Date> d = cloudUtc(c.date.year, c.date.month, c.date.day);
        EXPECT_EQ(CR::GetWeekday(d, true), c.weekday) << c.date;
        EXPECT_EQ(CR::GetWeekNum(d, true), c.week) << c.date;
    }
    EXPECT_EQ(CR::GetWeekday(nullptr, true), 7);

    // The flag reads the fields in the local zone: 23:30 UTC is already Sunday in Berlin.
    calendar::SetLocalTimeZone("Europe/Berlin");
    const Ref<Date> lateSaturday = cloudUtc(2012, 1, 7, 23, 30);
    EXPECT_EQ(CR::GetWeekday(lateSaturday, true), 7);
    EXPECT_EQ(CR::GetWeekday(lateSaturday, false), 1);
    // Berlin is one hour ahead of UTC in January, so 23:30 reads as 00:30.
    EXPECT_EQ(CR::GetHour(lateSaturday, false), 0);
}

TEST_F(CloudDatesTest, CopiesAndMerges) {
    const Ref<Date> d = cloudUtc(2011, 3, 5, 13, 7, 9);
    const Ref<Date> t = cloudUtc(2000, 1, 1, 6, 30, 15);
    EXPECT_EQ(cloudFieldsOf(CR::CloneDate(d, true)), (CloudYmdhms{2011, 3, 5, 13, 7, 9}));
    EXPECT_EQ(CR::CloneDate(nullptr, true), nullptr);
    EXPECT_EQ(cloudFieldsOf(CR::MergeDateAndTime(d, t, true)), (CloudYmdhms{2011, 3, 5, 6, 30, 15}));
    EXPECT_EQ(cloudFieldsOf(CR::MergeDateAndTime(nullptr, t, true)), (CloudYmdhms{1899, 12, 31, 6, 30, 15}));
    EXPECT_EQ(cloudFieldsOf(CR::DateFromDateTime(d, true)), (CloudYmdhms{2011, 3, 5, 0, 0, 0}));
    EXPECT_EQ(cloudFieldsOf(CR::TimeFromDateTime(d, true)), (CloudYmdhms{1899, 12, 31, 13, 7, 9}));
    // The serial numbers are added: 2 + 0.5 = 2.5, noon on 2 January 1900.
    EXPECT_EQ(cloudFieldsOf(CR::AddDates(CR::NumberAsDate(2, false), CR::NumberAsDate(0.5, false))),
              (CloudYmdhms{1900, 1, 2, 12, 0, 0}));
    EXPECT_EQ(CR::AddDates(nullptr, nullptr), nullptr);
    EXPECT_EQ(cloudFieldsOf(CR::AddDates(nullptr, d)), (CloudYmdhms{2011, 3, 5, 13, 7, 9}));
    EXPECT_DOUBLE_EQ(CR::DateDiffDays(cloudUtc(2011, 3, 2, 12), cloudUtc(2011, 3, 1)), 1.5);

    // Three forms count as null: no object, the Null object, and a date at the distant-past mark.
    EXPECT_TRUE(CR::DateIsNull(nullptr));
    EXPECT_TRUE(CR::DateIsNull(Null::null()));
    EXPECT_TRUE(CR::DateIsNull(Date::withTimeIntervalSinceReferenceDate(RirizoReruzu::kDistantPastSeconds)));
    EXPECT_FALSE(CR::DateIsNull(d));
}

// Units run from 0 for years through months, days, hours and minutes to 5 for seconds. A month
// step keeps the day number and lets it carry: 31 January 2011 becomes 31 February, three days
// past the 28th, hence 3 March. Years drop a fraction, while 2.5 minutes adds 2 minutes and 30
// seconds.
TEST_F(CloudDatesTest, DateAdd) {
    struct Case {
        const char* name;
        CloudYmdhms from;
        double amount;
        int32_t unit;
        CloudYmdhms expected;
    } cases[] = {
        {"31 January plus a month", {2011, 1, 31}, 1, 1, {2011, 3, 3}},
        {"31 January plus a month, leap year", {2012, 1, 31}, 1, 1, {2012, 3, 2}},
        {"back a day over a month", {2011, 3, 1}, -1, 2, {2011, 2, 28}},
        {"a day and a half", {2011, 3, 1}, 1.5, 2, {2011, 3, 2, 12, 0, 0}},
        {"back 13 months", {2011, 1, 15}, -13, 1, {2009, 12, 15}},
        {"back 12 months from January", {2011, 1, 15}, -12, 1, {2010, 1, 15}},
        {"years drop the fraction", {2011, 1, 15}, 2.9, 0, {2013, 1, 15}},
        {"hours with a fraction", {2011, 1, 15}, 1.25, 3, {2011, 1, 15, 1, 15, 0}},
        {"back an hour and a half", {2011, 1, 15}, -1.5, 3, {2011, 1, 14, 22, 30, 0}},
        {"minutes with a fraction", {2011, 1, 15}, 2.5, 4, {2011, 1, 15, 0, 2, 30}},
        {"seconds", {2011, 1, 15}, 3661, 5, {2011, 1, 15, 1, 1, 1}},
        {"back a second over a year", {2011, 1, 1}, -1, 5, {2010, 12, 31, 23, 59, 59}},
        {"unknown unit counts days", {2011, 1, 15}, 1, 9, {2011, 1, 16}},
        {"a large day count", {2000, 1, 1}, 2000000000, 2, {5477814, 1, 6}},
        {"a large negative day count", {2000, 1, 1}, -700000, 2, {83, 6, 20}},
    };
    for (const Case& c : cases) {
        const Ref<Date> from =
            cloudUtc(c.from.year, c.from.month, c.from.day, c.from.hour, c.from.minute, c.from.second);
        EXPECT_EQ(cloudFieldsOf(CR::DateAdd(from, c.amount, c.unit)), c.expected) << c.name;
    }
    const Ref<Date> d = cloudUtc(2011, 1, 15, 10);
    const Ref<Date> copy = CR::DateAdd(d, 0, 2);
    EXPECT_NE(copy.get(), d.get());
    EXPECT_EQ(cloudFieldsOf(copy), cloudFieldsOf(d));
    // A null date starts from 31 December 1899, so one day more is 1 January 1900.
    EXPECT_EQ(cloudFieldsOf(CR::DateAdd(nullptr, 1, 2)), (CloudYmdhms{1900, 1, 1, 0, 0, 0}));

    // A whole part past 32 bits names no date (the engine would stop at the limit).
    for (double amount : {2147483648.0, -2147483649.0, 1e300, std::nan(""), HUGE_VAL})
        EXPECT_EQ(CR::DateAdd(d, amount, 2), nullptr) << amount;
    // The limit applies to the whole part: 2147483647.5 truncates to the largest signed 32-bit
    // value and -2147483648.5 to the smallest, so both still give a date.
    EXPECT_NE(CR::DateAdd(d, 2147483647.5, 5), nullptr);
    EXPECT_NE(CR::DateAdd(d, -2147483648.5, 5), nullptr);
}

TEST_F(CloudDatesTest, CompareDates) {
    const Ref<Date> morning = cloudUtc(2011, 3, 5, 8);
    const Ref<Date> evening = cloudUtc(2011, 3, 5, 20);
    const Ref<Date> nextDay = cloudUtc(2011, 3, 6);
    // Null sorts before a date and two nulls are equal. The last argument decides whether the time
    // of day counts.
    EXPECT_EQ(CR::CompareDates(nullptr, morning, false), -1);
    EXPECT_EQ(CR::CompareDates(morning, nullptr, true), 1);
    EXPECT_EQ(CR::CompareDates(nullptr, nullptr, true), 0);
    EXPECT_EQ(CR::CompareDates(morning, evening, false), 0);
    EXPECT_EQ(CR::CompareDates(morning, evening, true), -1);
    EXPECT_EQ(CR::CompareDates(nextDay, evening, true), 1);
    // The year must decide first: by month or day alone, 1 January would sort before 31 December.
    EXPECT_EQ(CR::CompareDates(cloudUtc(2012, 1, 1), cloudUtc(2011, 12, 31), false), 1);
}
