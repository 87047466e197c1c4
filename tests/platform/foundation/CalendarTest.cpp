/*
 * Checks the conversion between seconds counted from 2001-01-01 00:00:00 GMT and calendar fields,
 * in both directions, and the texts written from such dates. A flag in each call chooses GMT or
 * the local zone. The zone and the locale are settings that outlast a call, so the fixture sets
 * them before each test and passes null for both afterwards; tests that switch them midway rely on
 * this. Expected and actual fields are mostly compared as one line of text, so a failure shows the
 * whole date.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/TextServices.h"

using namespace tsr;
using calendar::DateFields;

namespace {

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Berlin is never at offset zero in these tests, so mixing up GMT and local time shows as
        // a wrong hour, and it has summer time for the changeover test.
        calendar::SetLocalTimeZone("Europe/Berlin");
        text::SetCurrentLocale("en_US");
    }
    void TearDown() override {
        calendar::SetLocalTimeZone(nullptr);
        text::SetCurrentLocale(nullptr);
    }
};

// Weekday and day of the year keep their defaults. Tests that compare against such fields first
// set both to 0 in the computed result.
DateFields fields(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0,
                  double fraction = 0.0) {
    DateFields f;
    f.year = y;
    f.month = mo;
    f.day = d;
    f.hour = h;
    f.minute = mi;
    f.second = s;
    f.fraction = fraction;
    return f;
}

// The fraction is rounded to four places and the year isn't padded, so year 1 reads "1-01-01".
std::string describe(const DateFields& f) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%d-%02d-%02d %02d:%02d:%02d +%.4f weekday %d day %d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second, f.fraction, f.weekday, f.dayOfYear);
    return buffer;
}

// Units beyond ASCII are written out as decimal numbers, so U+202F becomes <U+8239>. Differences
// between kinds of space, invisible otherwise, can then be read in a failure message.
std::string utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else out += "<U+" + std::to_string(c) + ">";
    }
    return out;
}

TEST_F(CalendarTest, GMTFieldsOfKnownInstants) {
    struct Case {
        double seconds;
        const char* expected;
    };
    // Weekdays count from Sunday as 1 and days of the year from 1. Seconds round down and the
    // fraction stays at or above 0: -0.25 is second -1 plus 0.75, hence 23:59:59 +0.7500. For
    // -1e-20 the same sum would round to a fraction of 1.0, so it has to come out as the reference
    // date itself.
    const std::vector<Case> cases = {
        {0, "2001-01-01 00:00:00 +0.0000 weekday 2 day 1"},
        {-1, "2000-12-31 23:59:59 +0.0000 weekday 1 day 366"},
        {-0.25, "2000-12-31 23:59:59 +0.7500 weekday 1 day 366"},
        {1.5, "2001-01-01 00:00:01 +0.5000 weekday 2 day 1"},
        {-1e-20, "2001-01-01 00:00:00 +0.0000 weekday 2 day 1"},
        {86399.999, "2001-01-01 23:59:59 +0.9990 weekday 2 day 1"},
        {-978307200, "1970-01-01 00:00:00 +0.0000 weekday 5 day 1"},
        {-26481600, "2000-02-29 12:00:00 +0.0000 weekday 3 day 60"},
        {-3182284800, "1900-02-28 00:00:00 +0.0000 weekday 4 day 59"},
        {-3182198400, "1900-03-01 00:00:00 +0.0000 weekday 5 day 60"},  // 1900 has no 29 February
        {-12649305600, "1600-02-29 00:00:00 +0.0000 weekday 3 day 60"},
        {-12649219200, "1600-03-01 00:00:00 +0.0000 weekday 4 day 61"},
        {-13198032000, "1582-10-10 00:00:00 +0.0000 weekday 1 day 283"},  // proleptic: no Julian gap
        {-63113904000, "1-01-01 00:00:00 +0.0000 weekday 2 day 1"},
        {-63113904000 - 86400, "0-12-31 00:00:00 +0.0000 weekday 1 day 366"},  // year 0 is a leap year
        {252423993599, "9999-12-31 23:59:59 +0.0000 weekday 6 day 365"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const DateFields f = calendar::FieldsFromDate(c.seconds, true);
        EXPECT_EQ(describe(f), c.expected);
        // The way back must give the same number, except for -1e-20, whose tiny distance from zero
        // the fields can't hold.
        EXPECT_DOUBLE_EQ(calendar::DateFromFields(f, true), c.seconds == -1e-20 ? 0.0 : c.seconds);
    }
}

TEST_F(CalendarTest, DatesOutsideTheCalendarStayHarmless) {
    EXPECT_EQ(describe(calendar::FieldsFromDate(std::nan(""), true)), "2001-01-01 00:00:00 +0.0000 weekday 2 day 1");
    // Not-a-number is read as date 0, which is 01:00 in Berlin.
    EXPECT_EQ(describe(calendar::FieldsFromDate(std::nan(""), false)), "2001-01-01 01:00:00 +0.0000 weekday 2 day 1");
    const DateFields farFuture = calendar::FieldsFromDate(1e300, true);
    // Huge dates are held to 1e15 seconds, so the way back gives that limit and not 1e300.
    EXPECT_EQ(calendar::DateFromFields(farFuture, true), 1e15);
    const DateFields farPast = calendar::FieldsFromDate(-1e300, false);
    // 1e15 seconds are about 31.7 million years, so a date held that far before 2001 still has a
    // year that fits 32 bits.
    EXPECT_LT(farPast.year, -31000000);
    // The offset is 0 here, not the 3600 that Berlin has at date 0.
    EXPECT_EQ(calendar::LocalOffsetFromGMT(std::nan("")), 0);
    EXPECT_EQ(calendar::FormatDatePattern(std::nan(""), u"yyyy", true), u"");
}

TEST_F(CalendarTest, OutOfRangeFieldsAreNormalised) {
    struct Case {
        DateFields given;
        DateFields meant;
    };
    // Months are settled first, then days, hours, minutes and seconds are added. Month 25 of 2001
    // is 24 months after January, so January 2003; day 0 is the last day of the month before. In
    // the last case 31 February becomes 3 March, 48 hours make it 5 March, and 120 minutes and 60
    // seconds give 02:01.
    const std::vector<Case> cases = {
        {fields(2001, 13, 1), fields(2002, 1, 1)},
        {fields(2001, 25, 1), fields(2003, 1, 1)},
        {fields(2001, 0, 1), fields(2000, 12, 1)},
        {fields(2001, -1, 1), fields(2000, 11, 1)},
        {fields(2001, -12, 1), fields(1999, 12, 1)},
        {fields(2001, 1, 0), fields(2000, 12, 31)},
        {fields(2001, 3, 0), fields(2001, 2, 28)},
        {fields(2000, 3, 0), fields(2000, 2, 29)},
        {fields(1900, 2, 29), fields(1900, 3, 1)},
        {fields(2001, 1, 366), fields(2002, 1, 1)},
        {fields(2001, 1, -1), fields(2000, 12, 30)},
        {fields(2001, 1, 1, 25), fields(2001, 1, 2, 1)},
        {fields(2001, 1, 1, -1), fields(2000, 12, 31, 23)},
        {fields(2001, 1, 1, 0, -1), fields(2000, 12, 31, 23, 59)},
        {fields(2001, 1, 1, 0, 0, 3600), fields(2001, 1, 1, 1)},
        {fields(2001, 1, 1, 0, 0, -1, 0.5), fields(2000, 12, 31, 23, 59, 59, 0.5)},
        {fields(2001, 2, 31, 48, 120, 60), fields(2001, 3, 5, 2, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.given));
        const double date = calendar::DateFromFields(c.given, true);
        EXPECT_DOUBLE_EQ(date, calendar::DateFromFields(c.meant, true));
        DateFields back = calendar::FieldsFromDate(date, true);
        // The expected fields came from fields(), which sets neither value.
        back.weekday = back.dayOfYear = 0;
        EXPECT_EQ(describe(back), describe(c.meant));
    }
}

TEST_F(CalendarTest, LocalTimeUsesTheZoneOffsetAtThatInstant) {
    struct Case {
        const char* zone;
        double seconds;
        int32_t offset;
        DateFields local;
    };
    // Offsets are seconds to add to GMT: 15638400 is 181 days, so 1 July at 00:00 GMT, and 7200
    // makes it 02:00. The 1900 date lies before the range of signed 32-bit Unix time, yet still
    // needs its offset.
    const std::vector<Case> cases = {
        {"Europe/Berlin", 0, 3600, fields(2001, 1, 1, 1)},
        {"Europe/Berlin", 15638400, 7200, fields(2001, 7, 1, 2)},  // summer time
        {"Europe/Berlin", -3182284800, 3600, fields(1900, 2, 28, 1)},
        {"America/New_York", 0, -18000, fields(2000, 12, 31, 19)},
        {"Asia/Kolkata", 0.5, 19800, fields(2001, 1, 1, 5, 30, 0, 0.5)},
        {"UTC", -1, 0, fields(2000, 12, 31, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
        // The zone changes on each turn, so an offset remembered from the previous zone would fail
        // the next case.
        calendar::SetLocalTimeZone(c.zone);
        EXPECT_EQ(calendar::LocalOffsetFromGMT(c.seconds), c.offset);
        DateFields f = calendar::FieldsFromDate(c.seconds, false);
        f.weekday = f.dayOfYear = 0;
        EXPECT_EQ(describe(f), describe(c.local));
        EXPECT_DOUBLE_EQ(calendar::DateFromFields(c.local, false), c.seconds);
    }
}

TEST_F(CalendarTest, WallClockTimesAroundSummerTimeChanges) {
    // Both results follow from the offset in force before the change: in March 02:30 less one hour
    // is 01:30 GMT, in October 02:30 less two hours is 00:30 GMT.
    calendar::SetLocalTimeZone("Europe/Berlin");
    // 2001-03-25: 02:00 local jumps to 03:00. 02:30 does not exist and is read as 03:30 summer time.
    EXPECT_DOUBLE_EQ(calendar::DateFromFields(fields(2001, 3, 25, 2, 30), false),
                     calendar::DateFromFields(fields(2001, 3, 25, 1, 30), true));
    // 2001-10-28: 02:30 local happens twice; the first (summer time, 00:30 GMT) is meant.
    EXPECT_DOUBLE_EQ(calendar::DateFromFields(fields(2001, 10, 28, 2, 30), false),
                     calendar::DateFromFields(fields(2001, 10, 28, 0, 30), true));
}

TEST_F(CalendarTest, NowIsSecondsSinceTheReferenceDate) {
    const double now = calendar::Now();
    // The bounds are wide, and they assume that the machine's clock is set between 2020 and 2200.
    EXPECT_GT(now, calendar::DateFromFields(fields(2020, 1, 1), true));
    EXPECT_LT(now, calendar::DateFromFields(fields(2200, 1, 1), true));
}

TEST_F(CalendarTest, FormatsWithTheCurrentLocalesFormatter) {
    struct Case {
        const char* locale;
        double seconds;
        std::u16string pattern;
        bool gmt;
        std::u16string expected;
    };
    // A formatter that switches to the Julian calendar before 15 October 1582 would write
    // 1582-09-30 for the third case, and a Buddhist year in the Thai case would be 2001 + 543 =
    // 2544.
    const std::vector<Case> cases = {
        {"en_US", 0, u"yyyy-MM-dd HH:mm:ss EEE", true, u"2001-01-01 00:00:00 Mon"},
        {"en_US", 0, u"HH:mm", false, u"01:00"},  // Berlin
        {"en_US", -13198032000, u"yyyy-MM-dd", true, u"1582-10-10"},
        {"en_US", -0.5, u"yyyy-MM-dd HH:mm:ss.SSS", true, u"2000-12-31 23:59:59.500"},
        {"fr_FR", 0, u"EEEE d MMMM", true, u"lundi 1 janvier"},
        {"de_DE", 15638400, u"MMMM", true, u"Juli"},
        {"th_TH", 0, u"yyyy", true, u"2001"},  // Gregorian years even where the locale prefers another calendar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.pattern));
        text::SetCurrentLocale(c.locale);
        EXPECT_EQ(utf8(calendar::FormatDatePattern(c.seconds, c.pattern, c.gmt)), utf8(c.expected));
    }
    text::SetCurrentLocale("de_DE");
    EXPECT_EQ(utf8(calendar::FormatDate(0, calendar::Style::Medium, calendar::Style::None, true)), "01.01.2001");
    EXPECT_EQ(utf8(calendar::FormatDate(0, calendar::Style::None, calendar::Style::Short, true)), "00:00");
    EXPECT_EQ(utf8(calendar::FormatDate(0, calendar::Style::None, calendar::Style::Short, false)), "01:00");
    // With neither a date nor a time part asked for, the text is empty.
    EXPECT_EQ(calendar::FormatDate(0, calendar::Style::None, calendar::Style::None, true), u"");
    text::SetCurrentLocale("en_US");
    EXPECT_EQ(utf8(calendar::FormatDate(0, calendar::Style::Short, calendar::Style::None, true)), "1/1/01");
}

// Newer locale data writes a narrow no-break space before AM/PM (and no-break spaces inside some
// locales' dates); the texts reach comma-separated files and other programs, so they hold plain
// spaces.
TEST_F(CalendarTest, DateAndTimeTextsUsePlainSpaces) {
    // 47100 seconds, 13:05 on the first day: an afternoon time, so that the PM marker and the
    // space before it appear.
    const double afternoon = 13 * 3600 + 5 * 60;
    text::SetCurrentLocale("en_US");
    EXPECT_EQ(utf8(calendar::FormatDate(afternoon, calendar::Style::None, calendar::Style::Short, true)), "1:05 PM");
    EXPECT_EQ(utf8(calendar::FormatDate(afternoon, calendar::Style::Short, calendar::Style::Short, true)),
              "1/1/01, 1:05 PM");
    // Special spaces that come in with the caller's pattern are replaced too, not only those from
    // the locale data.
    EXPECT_EQ(utf8(calendar::FormatDatePattern(afternoon, u"h:mm\u202Fa d\u00A0MMM", true)), "1:05 PM 1 Jan");
    for (const char* locale : {"fr_FR", "ru_RU", "cs_CZ", "en_IN"}) {
        text::SetCurrentLocale(locale);
        for (const auto style : {calendar::Style::Short, calendar::Style::Medium, calendar::Style::Long}) {
            const std::u16string text = calendar::FormatDate(afternoon, style, style, true);
            // An empty text would pass the search below without showing anything.
            EXPECT_FALSE(text.empty()) << locale;
            // Only the absence of the two characters is checked, since the exact wording can
            // change with the locale data.
            EXPECT_EQ(text.find_first_of(u"\u202F\u00A0"), std::u16string::npos) << locale << ": " << utf8(text);
        }
    }
}

}  // namespace
