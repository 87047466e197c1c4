/*
 * Converts between calendar dates, spreadsheet serial numbers and ISO text, and computes date
 * differences, week numbers and year fractions on top of that. Arithmetic runs on a plain day
 * count where 1970-01-01 is 0; the serials are that count less a base, with serial 60 treated
 * apart as the 29 February 1900 that the count lacks. Fields out of range carry over in the day
 * count, so later code can pass month 0 or day 31 of a short month. The functions returning
 * int32_t give 0 or ErrorNum, and write their output just on success.
 */
#include "engine/spreadsheet/functions/DateOperations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/foundation/NumericConversion.h"
#include "engine/spreadsheet/ErrorCode.h"

namespace tsr::DateOperations {

namespace {

// Division rounding toward minus infinity, where C++ rounds toward zero: FloorDiv(-1, 12) is -1,
// not 0. Remainders formed from it stay non-negative for a positive b, which the month and era
// steps below rely on.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Day numbers of the two bases of the 1900 serials: 1899-12-31 for January and February 1900 (and
// earlier), 1899-12-30 from March 1900 on, where the serials count the 29 February 1900 that the
// calendar does not have.
int64_t Base1900() { return DaysFromCivil(1899, 12, 31); }
int64_t BaseFromMarch1900() { return DaysFromCivil(1899, 12, 30); }

// A plain cast of a double outside the range of int64_t is undefined in C++, so user numbers pass
// through here before they are clamped or range-checked.
int64_t Whole(double value) { return SaturatingCast<int64_t>(value); }

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Only unit is upper-cased, so name has to be given in capitals. Both must be null-terminated.
bool UnitIs(const char16_t* unit, const char16_t* name) {
    size_t i = 0;
    for (; unit[i] && name[i]; ++i) {
        if (Upper(unit[i]) != name[i]) return false;
    }
    // Both texts must end together, or "Y" would match the start of "YM" and "YD".
    return unit[i] == 0 && name[i] == 0;
}

bool IsLastDayOfFebruary(const YMD& d) { return d.month == 2 && d.day == DaysInMonth(d.year, 2); }

// The weekday (1 Sunday .. 7 Saturday) that a return type of WEEKDAY or WEEKNUM numbers first; 0
// for a type that names none.
int64_t FirstWeekday(int64_t returnType) {
    switch (returnType) {
        case 1:
        case 17: return 1;
        case 2:
        case 11: return 2;
        case 12: return 3;
        case 13: return 4;
        case 14: return 5;
        case 15: return 6;
        case 16: return 7;
        // 3 and 21 land here too: Weekday handles 3 and WeekNum handles 21 before asking, so each
        // remains an error in the other function.
        default: return 0;
    }
}

}  // namespace

// Counts in years that begin in March, which puts the leap day at the very end of a year, and in
// eras of 400 years, which are 146097 days each. Month and day may be out of range: month 0 is
// December of the year before, and day 0 is the last day of the previous month.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Months carry into years first, then the day is an offset from the first of the month.
    const int64_t months = year * 12 + (month - 1);
    int64_t y = FloorDiv(months, 12);
    const int64_t m = months - y * 12 + 1;
    // January and February belong to the March-based year that began the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    // Days before month mp, with March as 0. Five months from March hold 153 days, and the integer
    // division yields the 31/30 pattern: 0, 31, 61, 92 and so on.
    const int64_t doy = (153 * mp + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 0000-03-01 to 1970-01-01. For 1970-01-01, era 4 gives 584388 and
    // doe is 135080, which sum to 719468, so the result is 0.
    return era * 146097 + doe - 719468 + (day - 1);
}

// The inverse of DaysFromCivil, by way of the same eras and March-based years.
YMD CivilFromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term keeps day 146096, the 29
    // February that closes an era, in year 399 instead of letting it spill into year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    YMD result;
    result.day = doy - (153 * mp + 2) / 5 + 1;
    result.month = mp < 10 ? mp + 3 : mp - 9;
    result.year = yoe + era * 400 + (result.month <= 2 ? 1 : 0);
    return result;
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be at least 1, as 0 would index before the table.
int64_t DaysInMonth(int64_t year, int64_t month) {
    static const int64_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kLengths[(month - 1) % 12];
}

double SerialFromCivil(const YMD& date) {
    // Must come before the day count, which would carry this date to 1 March and give 61.
    if (date.year == 1900 && date.month == 2 && date.day == 29) return 60.0;
    const int64_t days = DaysFromCivil(date.year, date.month, date.day);
    // The base shifts by one day here: 1900-02-28 is 59 and 1900-03-01 is 61, leaving 60 free for
    // the date above.
    if (days >= DaysFromCivil(1900, 3, 1)) return static_cast<double>(days - BaseFromMarch1900());
    return static_cast<double>(days - Base1900());
}

namespace {

// A fraction of a day from "hh:mm[:ss[.fff]]" at text[at...], the hour of one or two digits,
// reading to the end of the text.
bool ISOTimeOfDay(std::u16string_view text, size_t at, double* fraction) {
    int64_t fields[3] = {0, 0, 0};
    for (int field = 0; field < 3; ++field) {
        if (field > 0) {
            // Seconds may be left out, but just when the text ends after the minutes, so a
            // fraction can follow seconds alone.
            if (at == text.size() && field == 2) break;
            if (at >= text.size() || text[at] != u':') return false;
            ++at;
        }
        const size_t start = at;
        while (at < text.size() && at - start < 2 && text[at] >= u'0' && text[at] <= u'9')
            fields[field] = fields[field] * 10 + (text[at++] - u'0');
        // The hour may have one digit; minutes and seconds need two. "6:30" passes and gives 23400
        // / 86400, about 0.2708, while "6:3" fails.
        if (at == start || (field > 0 && at - start != 2)) return false;
    }
    double seconds = 0.0;
    if (at < text.size() && text[at] == u'.') {
        double scale = 0.1;
        const size_t start = ++at;
        for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at, scale /= 10.0)
            seconds += scale * (text[at] - u'0');
        if (at == start) return false;
    }
    if (at != text.size() || fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return false;
    *fraction = ((fields[0] * 60 + fields[1]) * 60 + fields[2] + seconds) / 86400.0;
    return true;
}

}  // namespace

// Text without the dashes of a date is tried as a time alone, so "12:30" gives about 0.5208. The
// length test comes first because it guards the reads of text[4] and text[7].
bool SerialFromISOText(std::u16string_view text, double* serial) {
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-') return ISOTimeOfDay(text, 0, serial);
    int64_t field[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k) {
        for (size_t i = starts[k]; i < starts[k] + lengths[k]; ++i) {
            if (text[i] < u'0' || text[i] > u'9') return false;
            field[k] = field[k] * 10 + (text[i] - u'0');
        }
    }
    // The month is checked before DaysInMonth uses it as an index.
    if (field[1] < 1 || field[1] > 12 || field[2] < 1 || field[2] > DaysInMonth(field[0], field[1])) return false;
    double time = 0.0;
    // A separator must be followed by a time: "2020-01-31" is 43861, "2020-01-31 12:00" is
    // 43861.5, and "2020-01-31T" is refused.
    if (text.size() > 10 && ((text[10] != u'T' && text[10] != u' ') || text.size() == 11 ||
                             !ISOTimeOfDay(text, 11, &time)))
        return false;
    *serial = SerialFromCivil({field[0], field[1], field[2]}) + time;
    return true;
}

// Mirrors SerialFromCivil. Rounding down drops the time of day, also for negative serials, and
// serial 0 is 1899-12-31. The serial has to fit an int64_t.
YMD CivilFromSerial(double serial) {
    const int64_t whole = static_cast<int64_t>(std::floor(serial));
    if (whole == 60) return {1900, 2, 29};
    if (whole > 60) return CivilFromDays(whole + BaseFromMarch1900());
    return CivilFromDays(whole + Base1900());
}

int32_t DateFromFields(double year, double month, double day, YMD* result) {
    int64_t y = Whole(year);
    // Years 0 to 29 become 2000 to 2029 and 30 to 99 become 1930 to 1999; from 100 on they are
    // taken as written.
    if (y >= 0 && y < 30) {
        y += 2000;
    } else if (y >= 30 && y < 100) {
        y += 1900;
    }
    if (y < 0 || y > 9999) return ErrorNum;
    // Wide enough for any month and day a double holds without the sums overflowing.
    const int64_t m = std::clamp<int64_t>(Whole(month), -1000000000, 1000000000);
    const int64_t d = std::clamp<int64_t>(Whole(day), -1000000000000, 1000000000000);
    // Month and day carry: 2023, 14, 1 is 2024-02-01, and 2024, 3, 0 is 2024-02-29.
    const YMD date = CivilFromDays(DaysFromCivil(y, m, d));
    // Checked again because the carry can leave the range, as month 13 of 9999 does.
    if (date.year < 0 || date.year > 9999) return ErrorNum;
    *result = date;
    return 0;
}

int32_t TimeSerial(double hour, double minute, double second, double* serial) {
    const int64_t h = Whole(hour), m = Whole(minute), s = Whole(second);
    constexpr int64_t kLimit = 32767;  // the largest field the common spreadsheets take
    if (h > kLimit || m > kLimit || s > kLimit || h < -kLimit || m < -kLimit || s < -kLimit) return ErrorNum;
    const double total = static_cast<double>(h * 3600 + m * 60 + s);
    // A single field may be negative as long as the sum is not: 1 hour and -30 minutes is 1800
    // seconds, or 00:30.
    if (total < 0.0) return ErrorNum;
    // A time of day: whole days are dropped, as TIME(27, 0, 0) is 03:00.
    *serial = std::fmod(total, 86400.0) / 86400.0;
    return 0;
}

int32_t Weekday(int32_t weekday, int64_t returnType, double* result) {
    // Type 3 counts from 0 on Monday to 6 on Sunday, so it cannot share the 1 to 7 formula below.
    if (returnType == 3) {
        *result = static_cast<double>((weekday - 2 + 7) % 7);
        return 0;
    }
    // With type 2, Monday is first, so Sunday gives (1 - 2 + 7) % 7 + 1 = 7. The 7 added keeps the
    // remainder from going negative.
    const int64_t first = FirstWeekday(returnType);
    if (first == 0) return ErrorNum;
    *result = static_cast<double>((weekday - first + 7) % 7 + 1);
    return 0;
}

// The weekday is the date's own, 1 Sunday to 7 Saturday, and must agree with date: the weekday of
// 1 January is worked out from it.
int32_t WeekNum(const YMD& date, int32_t weekday, int64_t returnType, double* result) {
    const int64_t dayOfYear = DaysFromCivil(date.year, date.month, date.day) - DaysFromCivil(date.year, 1, 1) + 1;
    if (returnType == 21) {
        // ISO 8601: weeks start on Monday; week 1 holds the year's first Thursday.
        const int64_t isoWeekday = (weekday + 5) % 7 + 1;  // 1 Monday .. 7 Sunday
        // Numbers the week by its Thursday. A result of 0 means the date belongs to the last week
        // of the previous year.
        int64_t week = (dayOfYear - isoWeekday + 10) / 7;
        if (week < 1) {
            const int64_t previous = date.year - 1;
            const int64_t lastDay = DaysFromCivil(previous, 12, 31);
            const int64_t lastWeekday = ((lastDay % 7) + 7 + 3) % 7 + 1;  // 1970-01-01 was a Thursday
            const int64_t lastDayOfYear = lastDay - DaysFromCivil(previous, 1, 1) + 1;
            // For Friday 2021-01-01 the first formula gives (1 - 5 + 10) / 7 = 0; 2020 ended on a
            // Thursday, day 366, so the week is (366 - 4 + 10) / 7 = 53.
            week = (lastDayOfYear - lastWeekday + 10) / 7;
        } else if (week == 53) {
            const int64_t yearLength = IsLeapYear(date.year) ? 366 : 365;
            // If fewer days remain in the year than it takes to reach Thursday, the week belongs
            // to the next year. Tuesday 2024-12-31 has 0 days left and needs 2, so it is week 1.
            if (yearLength - dayOfYear < 4 - isoWeekday) week = 1;
        }
        *result = static_cast<double>(week);
        return 0;
    }
    const int64_t first = FirstWeekday(returnType);
    if (first == 0) return ErrorNum;
    if (date.year < 1900) {
        *result = 0.0;
        return 0;
    }
    // Steps back from the date to the weekday of 1 January. The remainder can be negative, hence
    // the added 7.
    const int64_t januaryFirst = ((weekday - (dayOfYear - 1)) % 7 + 7 + 6) % 7 + 1;
    // The days of the first week that fall before 1 January. 2024 began on a Monday, so with
    // Sunday first the offset is 1, and Sunday 7 January is (6 + 1) / 7 + 1 = week 2.
    const int64_t offset = (januaryFirst - first + 7) % 7;
    *result = static_cast<double>((dayOfYear - 1 + offset) / 7 + 1);
    return 0;
}

namespace {

// The year and month months (truncated) after the date's; false past the years a serial names.
bool shiftedMonth(const YMD& date, double months, int64_t* year, int64_t* month) {
    // The clamp keeps the sum from overflowing; a shift that large still ends outside the accepted
    // years.
    const int64_t shift = std::clamp<int64_t>(Whole(months), -1000000, 1000000);
    const int64_t total = date.year * 12 + (date.month - 1) + shift;
    *year = FloorDiv(total, 12);
    *month = total - *year * 12 + 1;
    return *year >= 1900 && *year <= 9999;
}

}  // namespace

int32_t EndOfMonth(const YMD& date, double months, double* serial) {
    int64_t year = 0, month = 0;
    if (!shiftedMonth(date, months, &year, &month)) return ErrorNum;
    *serial = SerialFromCivil({year, month, DaysInMonth(year, month)});
    return 0;
}

// The day is cut to the length of the target month instead of rolling over: 2023-01-31 plus 1
// month is 2023-02-28.
int32_t MonthsLater(const YMD& date, double months, double* serial) {
    int64_t year = 0, month = 0;
    if (!shiftedMonth(date, months, &year, &month)) return ErrorNum;
    *serial = SerialFromCivil({year, month, std::min(date.day, DaysInMonth(year, month))});
    return 0;
}

int32_t DateDif(double startSerial, double endSerial, const char16_t* unit, double* result) {
    const double s1 = std::floor(startSerial);
    const double s2 = std::floor(endSerial);
    if (s2 < s1) return ErrorNum;
    const YMD d1 = CivilFromSerial(s1);
    const YMD d2 = CivilFromSerial(s2);
    const bool endBeforeStartInYear = d2.month < d1.month || (d2.month == d1.month && d2.day < d1.day);
    // Complete months: the last one does not count until the start's day is reached. 2023-01-31 to
    // 2023-03-01 gives 2 - 1 = 1.
    const int64_t months = 12 * (d2.year - d1.year) + d2.month - d1.month - (d2.day < d1.day ? 1 : 0);
    if (UnitIs(unit, u"Y")) {
        *result = static_cast<double>(d2.year - d1.year - (endBeforeStartInYear ? 1 : 0));
    } else if (UnitIs(unit, u"M")) {
        *result = static_cast<double>(months);
    } else if (UnitIs(unit, u"D")) {
        *result = s2 - s1;
    } else if (UnitIs(unit, u"YM")) {
        *result = static_cast<double>(months % 12);
    } else if (UnitIs(unit, u"YD")) {
        // The start moved into the end's year (or the year before), carried when 29 February has
        // no place there.
        const int64_t year = endBeforeStartInYear ? d2.year - 1 : d2.year;
        *result = static_cast<double>(DaysFromCivil(d2.year, d2.month, d2.day) - DaysFromCivil(year, d1.month, d1.day));
    } else if (UnitIs(unit, u"MD")) {
        // For an end in January, the month before is passed as 0 and DaysFromCivil turns it into
        // December: 2023-12-20 to 2024-01-05 gives 16.
        if (d1.day <= d2.day) {
            *result = static_cast<double>(d2.day - d1.day);
        } else {
            // The start's day in the month before the end's month; a day that month lacks rolls over.
            *result = static_cast<double>(DaysFromCivil(d2.year, d2.month, d2.day) -
                                          DaysFromCivil(d2.year, d2.month - 1, d1.day));
        }
    } else {
        return ErrorNum;
    }
    return 0;
}

// Treats months as 30 days. The dates are not put in order, so an end before the start gives a
// negative count.
double Days360(const YMD& start, const YMD& end, bool european) {
    int64_t d1 = start.day;
    int64_t d2 = end.day;
    if (d1 == 31) {
        d1 = 30;
    } else if (!european && IsLastDayOfFebruary(start)) {
        d1 = 30;
    }
    if (d2 == 31) {
        if (european) {
            // Tests the start day after its adjustment above, so the start must be settled first.
            // From 15 January to 31 March the US rule keeps 31 and gives 76 days; the European
            // rule gives 75.
            d2 = 30;
        } else if (d1 == 30) {
            d2 = 30;
        }
    }
    return static_cast<double>((end.year - start.year) * 360 + (end.month - start.month) * 30 + (d2 - d1));
}

int32_t YearFrac(double startSerial, double endSerial, int64_t basis, double* result) {
    if (basis < 0 || basis > 4) return ErrorNum;
    double s1 = std::floor(startSerial);
    double s2 = std::floor(endSerial);
    // Makes the fraction independent of the order of the two dates.
    if (s1 > s2) std::swap(s1, s2);
    if (s1 == s2) {
        *result = 0.0;
        return 0;
    }
    const YMD a = CivilFromSerial(s1);
    const YMD b = CivilFromSerial(s2);
    const double days = s2 - s1;
    switch (basis) {
        case 0: {
            // US (NASD) 30/360 as the common spreadsheets compute it.
            int64_t d1 = a.day, d2 = b.day;
            // Unlike Days360, this also moves the end to 30 when both dates close a February, so
            // 2023-02-28 to 2024-02-29 is exactly 1.
            if (d1 == 31 && d2 == 31) {
                d1 = d2 = 30;
            } else if (d1 == 31) {
                d1 = 30;
            } else if (d1 == 30 && d2 == 31) {
                d2 = 30;
            } else if (IsLastDayOfFebruary(a) && IsLastDayOfFebruary(b)) {
                d1 = d2 = 30;
            } else if (IsLastDayOfFebruary(a)) {
                d1 = 30;
            }
            *result = static_cast<double>((b.year - a.year) * 360 + (b.month - a.month) * 30 + (d2 - d1)) / 360.0;
            break;
        }
        // Actual days over an actual year length. An exact year takes the middle branch too:
        // 2023-03-01 to 2024-03-01 is 366 / 366 = 1.
        case 1: {
            double yearLength = 365.0;
            if (a.year == b.year) {
                yearLength = IsLeapYear(a.year) ? 366.0 : 365.0;
            } else if (b.year == a.year + 1 && (a.month > b.month || (a.month == b.month && a.day >= b.day))) {
                // Less than a year apart: 366 when a 29 February lies between the two dates.
                const bool startSide = IsLeapYear(a.year) && a.month <= 2;
                const bool endSide = IsLeapYear(b.year) && b.month >= 3;
                yearLength = (startSide || endSide) ? 366.0 : 365.0;
            } else {
                // Longer spans use the mean length of the calendar years touched: for 2020-01-01
                // to 2022-01-01 that is 1096 / 3, about 365.33.
                const double covered =
                    static_cast<double>(DaysFromCivil(b.year + 1, 1, 1) - DaysFromCivil(a.year, 1, 1));
                yearLength = covered / static_cast<double>(b.year - a.year + 1);
            }
            *result = days / yearLength;
            break;
        }
        case 2: *result = days / 360.0; break;
        case 3: *result = days / 365.0; break;
        // Only basis 4 gets here, since the range was checked on entry.
        default: *result = Days360(a, b, true) / 360.0; break;
    }
    *result = std::fabs(*result);
    return 0;
}

}  // namespace tsr::DateOperations
