#include <gtest/gtest.h>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/functions/DateOperations.h"
#include "platform/foundation/String.h"

namespace tsr {
namespace {

namespace DO = DateOperations;

double Serial(int64_t y, int64_t m, int64_t d) { return DO::SerialFromCivil({y, m, d}); }

TEST(DateOperationsTest, SerialsFollowThe1900System) {
    EXPECT_EQ(Serial(1900, 1, 1), 1);
    EXPECT_EQ(Serial(1900, 2, 28), 59);
    EXPECT_EQ(Serial(1900, 2, 29), 60);
    EXPECT_EQ(Serial(1900, 3, 1), 61);
    EXPECT_EQ(Serial(2020, 1, 31), 43861);
    EXPECT_EQ(Serial(9999, 12, 31), 2958465);
    for (double serial : {1.0, 59.0, 60.0, 61.0, 43861.0, 2958465.0}) {
        EXPECT_EQ(DO::SerialFromCivil(DO::CivilFromSerial(serial)), serial);
    }
    const DO::YMD d = DO::CivilFromSerial(43861.75);
    EXPECT_EQ(d.year, 2020);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 31);
}

// The ISO 8601 texts of date arguments and of a package's t="d" cells.
TEST(DateOperationsTest, ISOTextsReadWholeOrNotAtAll) {
    struct Case {
        const char16_t* text;
        double serial;  // -1: not read
    };
    const Case cases[] = {
        {u"2020-01-31", 43861},
        {u"2020-01-31T18:00", 43861.75},
        {u"2020-01-31 06:00:00", 43861.25},
        {u"2021-01-01T10:10:10.5", 44197 + (36610.5 / 86400)},
        {u"1900-02-29", -1},  // serial 60 counts it, the calendar has it not
        {u"18:00", 0.75},
        {u"9:00:00.25", (32400.25 / 86400)},
        {u"2020-02-30", -1},
        {u"2020-13-01", -1},
        {u"2020-01-31T", -1},
        {u"2020-01-31T24:00", -1},
        {u"2020-01-31T10:60", -1},
        {u"2020-01-31T10:10:10.", -1},
        {u"2020-01-31T10:10:10Z", -1},
        {u"10:5", -1},
        {u"2020-1-31", -1},
    };
    for (const Case& c : cases) {
        double serial = -1;
        const bool read = DO::SerialFromISOText(c.text, &serial);
        EXPECT_EQ(read, c.serial >= 0) << String::literal(c.text)->toUTF8();
        if (read) EXPECT_DOUBLE_EQ(serial, c.serial) << String::literal(c.text)->toUTF8();
    }
}

TEST(DateOperationsTest, DateCarriesSignedFields) {
    struct Case {
        double y, m, d;
        double serial;  // -1: #NUM!
    } cases[] = {
        {2020, 1, 31, 43861},
        {2020, 2, 30, Serial(2020, 3, 1)},
        {2020, 13, 1, Serial(2021, 1, 1)},
        {2020, 0, 1, Serial(2019, 12, 1)},
        {2020, 1, 0, Serial(2019, 12, 31)},
        {2020, -1, 1, Serial(2019, 11, 1)},
        {2020, 1, -1, Serial(2019, 12, 30)},
        {1900, 2, 29, 61},
        {2100, 2, 29, Serial(2100, 3, 1)},
        {2000, 2, 29, Serial(2000, 2, 29)},
        {20, 1, 1, Serial(2020, 1, 1)},
        {29, 6, 1, Serial(2029, 6, 1)},
        {30, 6, 1, Serial(1930, 6, 1)},
        {99, 1, 1, Serial(1999, 1, 1)},
        {9999, 12, 31, 2958465},
        {2020, 1, 1e9, -1},
        {10000, 1, 1, -1},
        {-1, 1, 1, -1},
        {9999, 13, 1, -1},
        {2020, -1e300, 1, -1},
        {2020, 1, 36500, Serial(2020, 1, 1) + 36499},
    };
    for (const Case& c : cases) {
        DO::YMD result;
        const int32_t error = DO::DateFromFields(c.y, c.m, c.d, &result);
        if (c.serial < 0) {
            EXPECT_EQ(error, ErrorNum) << c.y << "-" << c.m << "-" << c.d;
        } else {
            ASSERT_EQ(error, 0) << c.y << "-" << c.m << "-" << c.d;
            EXPECT_EQ(DO::SerialFromCivil(result), c.serial) << c.y << "-" << c.m << "-" << c.d;
        }
    }
}

TEST(DateOperationsTest, TimeWrapsAtADayAndRejectsNegativeTotals) {
    double serial = -1;
    ASSERT_EQ(DO::TimeSerial(12, 30, 0, &serial), 0);
    EXPECT_DOUBLE_EQ(serial, 0.5208333333333334);
    ASSERT_EQ(DO::TimeSerial(24, 0, 0, &serial), 0);
    EXPECT_DOUBLE_EQ(serial, 0.0);
    ASSERT_EQ(DO::TimeSerial(27, 0, 0, &serial), 0);
    EXPECT_DOUBLE_EQ(serial, 0.125);
    ASSERT_EQ(DO::TimeSerial(0, 0, 90, &serial), 0);
    EXPECT_DOUBLE_EQ(serial, 90 / 86400.0);
    ASSERT_EQ(DO::TimeSerial(1, -30, 0, &serial), 0);
    EXPECT_DOUBLE_EQ(serial, 0.5 / 24.0);
    EXPECT_EQ(DO::TimeSerial(0, -1, 0, &serial), ErrorNum);
    EXPECT_EQ(DO::TimeSerial(1e300, 0, 0, &serial), ErrorNum);
}

TEST(DateOperationsTest, WeekdayAndWeekNumber) {
    // 2020-01-31 is a Friday (6 with Sunday as 1).
    struct WeekdayCase {
        int64_t type;
        double expected;  // -1: #NUM!
    } weekdays[] = {{1, 6}, {2, 5}, {3, 4}, {11, 5}, {12, 4}, {16, 7}, {17, 6}, {4, -1}, {0, -1}};
    for (const WeekdayCase& c : weekdays) {
        double result = 0;
        const int32_t error = DO::Weekday(6, c.type, &result);
        if (c.expected < 0) {
            EXPECT_EQ(error, ErrorNum) << c.type;
        } else {
            EXPECT_EQ(result, c.expected) << c.type;
        }
    }
    struct WeekCase {
        DO::YMD date;
        int32_t weekday;
        int64_t type;
        double expected;
    } weeks[] = {
        {{2020, 1, 4}, 7, 1, 1},     {{2020, 1, 5}, 1, 1, 2},   {{2020, 12, 31}, 5, 1, 53},  {{2020, 1, 5}, 1, 2, 1},
        {{2020, 1, 6}, 2, 2, 2},     {{2021, 1, 1}, 6, 21, 53}, {{2020, 12, 31}, 5, 21, 53}, {{2019, 12, 30}, 2, 21, 1},
        {{2026, 12, 31}, 5, 21, 53}, {{2027, 1, 4}, 2, 21, 1},  {{1899, 12, 31}, 1, 1, 0},
    };
    for (const WeekCase& c : weeks) {
        double result = -1;
        ASSERT_EQ(DO::WeekNum(c.date, c.weekday, c.type, &result), 0);
        EXPECT_EQ(result, c.expected) << c.date.year << "-" << c.date.month << "-" << c.date.day << " type " << c.type;
    }
    double result = 0;
    EXPECT_EQ(DO::WeekNum({2020, 1, 1}, 4, 3, &result), ErrorNum);
}

TEST(DateOperationsTest, EndOfMonth) {
    double serial = 0;
    ASSERT_EQ(DO::EndOfMonth({2020, 1, 15}, 1, &serial), 0);
    EXPECT_EQ(serial, 43890);
    ASSERT_EQ(DO::EndOfMonth({2020, 1, 31}, -1, &serial), 0);
    EXPECT_EQ(serial, Serial(2019, 12, 31));
    ASSERT_EQ(DO::EndOfMonth({2020, 5, 10}, -17.9, &serial), 0);
    EXPECT_EQ(serial, Serial(2018, 12, 31));
    EXPECT_EQ(DO::EndOfMonth({1900, 1, 10}, -1, &serial), ErrorNum);
    EXPECT_EQ(DO::EndOfMonth({2020, 1, 10}, 1e12, &serial), ErrorNum);
}

TEST(DateOperationsTest, DateDif) {
    const double start = Serial(2020, 1, 15);
    const double end = Serial(2021, 3, 10);
    struct Case {
        double s1, s2;
        const char16_t* unit;
        double expected;  // -1: #NUM!
    } cases[] = {
        {start, end, u"Y", 1},
        {start, end, u"M", 13},
        {start, end, u"D", 420},
        {start, end, u"YM", 1},
        {start, end, u"yd", 54},
        {start, end, u"MD", 23},
        {start, start, u"D", 0},
        {end, start, u"D", -1},
        {start, end, u"W", -1},
        {start + 0.9, end, u"D", 420},
        {Serial(2021, 1, 31), Serial(2021, 3, 1), u"MD", -2},
        {Serial(2011, 1, 29), Serial(2011, 3, 1), u"MD", 0},
        {Serial(2012, 1, 28), Serial(2012, 3, 1), u"MD", 2},
        {Serial(2019, 3, 1), Serial(2020, 2, 29), u"Y", 0},
        {Serial(2019, 3, 1), Serial(2020, 3, 1), u"Y", 1},
    };
    for (const Case& c : cases) {
        double result = -99;
        const int32_t error = DO::DateDif(c.s1, c.s2, c.unit, &result);
        if (c.expected == -1 && (c.s2 < c.s1 || c.unit[0] == u'W')) {
            EXPECT_EQ(error, ErrorNum);
        } else {
            ASSERT_EQ(error, 0);
            EXPECT_EQ(result, c.expected) << c.s1 << " " << c.s2;
        }
    }
}

TEST(DateOperationsTest, Days360AndYearFrac) {
    EXPECT_EQ(DO::Days360({2020, 1, 31}, {2020, 3, 31}, false), 60);
    EXPECT_EQ(DO::Days360({2020, 1, 31}, {2020, 3, 31}, true), 60);
    EXPECT_EQ(DO::Days360({2020, 2, 29}, {2020, 3, 31}, false), 30);
    EXPECT_EQ(DO::Days360({2020, 2, 29}, {2020, 3, 31}, true), 31);
    EXPECT_EQ(DO::Days360({2020, 3, 31}, {2020, 1, 31}, false), -60);
    EXPECT_EQ(DO::Days360({2020, 1, 29}, {2020, 3, 31}, false), 62);
    EXPECT_EQ(DO::Days360({2021, 2, 28}, {2021, 3, 31}, false), 30);

    struct Case {
        double s1, s2;
        int64_t basis;
        double expected;
    } cases[] = {
        {Serial(2020, 1, 1), Serial(2020, 7, 1), 0, 0.5},
        {Serial(2020, 1, 1), Serial(2020, 7, 1), 1, 182.0 / 366},
        {Serial(2020, 7, 1), Serial(2020, 1, 1), 3, 182.0 / 365},
        {Serial(2020, 1, 1), Serial(2020, 7, 1), 2, 182.0 / 360},
        {Serial(2019, 7, 1), Serial(2020, 3, 1), 1, 244.0 / 366},
        {Serial(2019, 7, 1), Serial(2020, 2, 1), 1, 215.0 / 365},
        {Serial(2018, 7, 1), Serial(2020, 3, 1), 1, 609.0 / (1096.0 / 3)},
        {Serial(2020, 2, 29), Serial(2020, 12, 31), 0, 301.0 / 360},
        {Serial(2020, 1, 31), Serial(2020, 3, 31), 4, 60.0 / 360},
        {Serial(2020, 5, 5), Serial(2020, 5, 5), 1, 0},
    };
    for (const Case& c : cases) {
        double result = -1;
        ASSERT_EQ(DO::YearFrac(c.s1, c.s2, c.basis, &result), 0);
        EXPECT_NEAR(result, c.expected, 1e-12) << c.s1 << " " << c.s2 << " basis " << c.basis;
    }
    double result = 0;
    EXPECT_EQ(DO::YearFrac(1, 2, 5, &result), ErrorNum);
    EXPECT_EQ(DO::YearFrac(1, 2, -1, &result), ErrorNum);
}

}  // namespace
}  // namespace tsr
