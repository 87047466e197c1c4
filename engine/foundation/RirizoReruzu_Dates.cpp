#include "engine/foundation/RirizoReruzu_Dates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "platform/foundation/Null.h"

namespace tsr::RirizoReruzu {

namespace {

constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kSecondsPerDay = 86400;

// The instant of fields read in GMT, once the day carry has brought them into the calendar's
// range (month 0..12, day 0..31, time fields below their carry limits). Month 0 and day 0 are read
// as the calendar reads them: the month before January, the day before the first. A year beyond
// 32 bits lies far past the calendar's range, which clamps it anyway.
double GmtSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
    calendar::DateFields fields;
    fields.year = static_cast<int32_t>(std::clamp<int64_t>(year, INT32_MIN, INT32_MAX));
    fields.month = static_cast<int32_t>(month);
    fields.day = static_cast<int32_t>(day);
    fields.hour = static_cast<int32_t>(hour);
    fields.minute = static_cast<int32_t>(minute);
    fields.second = static_cast<int32_t>(second);
    return calendar::DateFromFields(fields, true);
}

// Month lengths and year lengths with this family's leap-year rule (1900 is a leap year), over
// years taken as unsigned 32-bit values as LeapYear takes them.
int64_t MonthLength(int64_t month, int64_t year) {
    return GetLastDayOfMonth(static_cast<uint32_t>(month), static_cast<uint32_t>(year));
}

int64_t YearLength(int64_t year) { return LeapYear(static_cast<uint32_t>(year)) ? 366 : 365; }

// How many whole 400-year cycles may be skipped from the year upward (or downward) while every
// cycle holds the Gregorian 146097 days: the span must not hold 1900 (a leap year here) nor run
// across the wrap of the unsigned year.
int64_t PlainCyclesUp(int64_t year) {
    const uint64_t u = static_cast<uint32_t>(year);
    if (u > 1900) return static_cast<int64_t>((0xFFFFFFFFULL - u) / 400);
    return static_cast<int64_t>((1900 - u) / 400);
}

int64_t PlainCyclesDown(int64_t year) {
    const uint64_t u = static_cast<uint32_t>(year);
    if (u > 1900) return static_cast<int64_t>((u - 1901) / 400);
    return static_cast<int64_t>(u / 400);
}

// While the day runs past the end of its month, subtract the month's length and step to the next
// month (after 12 comes 1 of the next year; month 0 counts 31 days and is followed by 1). Whole
// years and 400-year cycles are taken at once, with the same result as stepping month by month.
void CarryDaysForward(int64_t& year, int64_t& month, int64_t& day) {
    auto stepMonth = [&] {
        day -= MonthLength(month, year);
        if (month == 12) {
            month = 1;
            ++year;
        } else {
            ++month;
        }
    };
    while (day > MonthLength(month, year) && month != 1) stepMonth();
    if (day <= MonthLength(month, year)) return;
    // From January on, a whole year is passed when the day exceeds the year's length.
    while (day > YearLength(year)) {
        const int64_t cycles = std::min((day - 1) / kDaysPer400Years, PlainCyclesUp(year));
        if (cycles > 0) {
            day -= cycles * kDaysPer400Years;
            year += cycles * 400;
        } else {
            day -= YearLength(year);
            ++year;
        }
    }
    while (day > MonthLength(month, year)) stepMonth();
}

// While the day is below 1, step to the previous month (before 1 comes 12 of the previous year)
// and add its length; month is 1..12. Whole years and cycles are taken at once.
void BorrowDaysBackward(int64_t& year, int64_t& month, int64_t& day) {
    auto stepMonth = [&] {
        if (month == 1) {
            month = 12;
            --year;
        } else {
            --month;
        }
        day += MonthLength(month, year);
    };
    while (day < 1 && month != 1) stepMonth();
    // At January: the whole previous year is passed when even its full length leaves the day below 1.
    while (day < 1 && day + YearLength(year - 1) < 1) {
        const int64_t cycles = std::min((-day) / kDaysPer400Years, PlainCyclesDown(year));
        if (cycles > 0) {
            day += cycles * kDaysPer400Years;
            year -= cycles * 400;
        } else {
            day += YearLength(year - 1);
            --year;
        }
    }
    while (day < 1) stepMonth();
}

// CreateDate on wide fields: the carries of seconds, minutes, hours and months, the day carried
// through the months, and the instant of the result in GMT.
Ref<Date> BuildDate(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
    if (second >= 60) {
        minute += second / 60;
        second %= 60;
    }
    if (minute >= 60) {
        hour += minute / 60;
        minute %= 60;
    }
    if (hour >= 24) {
        day += hour / 24;
        hour %= 24;
    }
    if (month > 12) {
        year += (month - 1) / 12;
        month = (month - 1) % 12 + 1;
    }
    CarryDaysForward(year, month, day);
    return make<Date>(GmtSeconds(year, month, day, hour, minute, second));
}

struct Fields {
    int32_t year = 1899, month = 12, day = 31, hour = 0, minute = 0, second = 0;
};

Fields ReadFields(const Date* date, bool gmt) {
    Fields f;
    GetDateTimeInfo(date, &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second, gmt);
    return f;
}

Ref<Date> BuildFromFields(const Fields& f) {
    return CreateDate(f.year, static_cast<uint32_t>(f.month), static_cast<uint32_t>(f.day),
                      static_cast<uint32_t>(f.hour), static_cast<uint32_t>(f.minute), static_cast<uint32_t>(f.second),
                      false);
}

Ref<DateFormatter>& SharedFormatter(bool gmt) {
    static Ref<DateFormatter> formatters[2];
    return formatters[gmt ? 1 : 0];
}

}  // namespace

calendar::DateFields DateCalendar::components(const Date* date) const {
    return calendar::FieldsFromDate(date ? date->timeIntervalSinceReferenceDate() : 0.0, m_gmt);
}

Ref<String> DateFormatter::stringFromDate(const Date* date) const {
    if (!date) return nullptr;
    return String::create(
        calendar::FormatDate(date->timeIntervalSinceReferenceDate(), m_dateStyle, m_timeStyle, m_gmt));
}

Ref<Date> CurrentDateTime() { return make<Date>(calendar::Now()); }

bool LeapYear(uint32_t year) {
    if (year % 4 != 0) return false;
    if (year == 1900) return true;
    if (year % 100 != 0) return true;
    return year % 400 == 0;
}

uint32_t GetLastDayOfMonth(uint32_t month, uint32_t year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        case 2: return LeapYear(year) ? 29 : 28;
        default: return 31;
    }
}

DateCalendar GetCalendar(bool gmt) { return DateCalendar(gmt); }

void ResetCalendars() {}

DateFormatter* GetDateFormatter(bool gmt) {
    Ref<DateFormatter>& formatter = SharedFormatter(gmt);
    if (!formatter) formatter = make<DateFormatter>(gmt);
    return formatter.get();
}

void ResetDateFormatters() {
    SharedFormatter(true).reset();
    SharedFormatter(false).reset();
}

Ref<Date> CreateDate(int32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second,
                     bool twoDigitYear) {
    int64_t y = year;
    if (twoDigitYear) {
        if (y < 50) {
            y += 2000;
        } else if (y <= 99) {
            y += 1900;
        }
    }
    return BuildDate(y, month, day, hour, minute, second);
}

void GetDateTimeInfo(const Date* date, int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute,
                     int32_t* second, bool gmt) {
    calendar::DateFields f;
    if (!date) {
        f.year = 1899;
        f.month = 12;
        f.day = 31;
    } else {
        f = GetCalendar(gmt).components(date);
    }
    if (year) *year = f.year;
    if (month) *month = f.month;
    if (day) *day = f.day;
    if (hour) *hour = f.hour;
    if (minute) *minute = f.minute;
    if (second) *second = f.second;
}

int32_t GetYear(const Date* date, bool gmt) { return ReadFields(date, gmt).year; }
int32_t GetMonth(const Date* date, bool gmt) { return ReadFields(date, gmt).month; }
int32_t GetDay(const Date* date, bool gmt) { return ReadFields(date, gmt).day; }
int32_t GetHour(const Date* date, bool gmt) { return ReadFields(date, gmt).hour; }
int32_t GetMinute(const Date* date, bool gmt) { return ReadFields(date, gmt).minute; }
int32_t GetSecond(const Date* date, bool gmt) { return ReadFields(date, gmt).second; }

int32_t GetWeekday(const Date* date, bool gmt) {
    int32_t weekday;
    int32_t year;
    int32_t month;
    if (!date) {
        // 31 December 1899: a Sunday in the calendar, a Saturday in the 1900 serial system.
        weekday = 1;
        year = 1899;
        month = 12;
    } else {
        const calendar::DateFields f = GetCalendar(gmt).components(date);
        weekday = f.weekday;
        year = f.year;
        month = f.month;
    }
    // The 1900 serial system counts a 29 February 1900, so its weekdays before March 1900 are one
    // day behind the calendar's.
    if (year == 1899 || (year == 1900 && month <= 2)) weekday = weekday == 1 ? 7 : weekday - 1;
    return weekday;
}

int32_t GetWeekNum(const Date* date, bool gmt) {
    const Fields f = ReadFields(date, gmt);
    if (f.year < 1900) return 0;
    int64_t dayOfYear = f.day;
    for (int32_t m = 1; m < f.month; ++m)
        dayOfYear += GetLastDayOfMonth(static_cast<uint32_t>(m), static_cast<uint32_t>(f.year));
    const Ref<Date> firstOfYear = CreateDate(f.year, 1, 1, 0, 0, 0, false);
    const int64_t weekday = GetWeekday(firstOfYear.get(), gmt);
    return static_cast<int32_t>((dayOfYear + weekday - 2) / 7 + 1);
}

Ref<Date> CloneDate(const Date* date, bool gmt) {
    if (!date) return nullptr;
    return BuildFromFields(ReadFields(date, gmt));
}

Ref<Date> MergeDateAndTime(const Date* dateSource, const Date* timeSource, bool gmt) {
    const Fields d = ReadFields(dateSource, gmt);
    const Fields t = ReadFields(timeSource, gmt);
    Fields merged = d;
    merged.hour = t.hour;
    merged.minute = t.minute;
    merged.second = t.second;
    return BuildFromFields(merged);
}

Ref<Date> DateFromDateTime(const Date* date, bool gmt) { return MergeDateAndTime(date, nullptr, gmt); }

Ref<Date> TimeFromDateTime(const Date* date, bool gmt) { return MergeDateAndTime(nullptr, date, gmt); }

bool DateIsNull(const Object* date) {
    if (!date || date == Null::null()) return true;
    const auto* d = dynamic_cast<const Date*>(date);
    return d && d->timeIntervalSinceReferenceDate() == kDistantPastSeconds;
}

Ref<Date> DateAdd(const Date* date, double amount, int32_t unit) {
    if (amount == 0.0) return CloneDate(date, true);
    const Fields f = ReadFields(date, true);
    int64_t year = f.year, month = f.month, day = f.day, hour = f.hour, minute = f.minute, second = f.second;
    const int64_t whole = SaturatingCast<int32_t>(amount);
    // The fraction of the amount itself (0 for amounts too large to hold one; NaN for NaN and
    // infinities, which the conversions below read as 0).
    const double fraction = amount - std::trunc(amount);
    switch (unit) {
        case 0: year += whole; break;
        case 1: month += whole; break;
        case 3: {
            hour += whole;
            const int64_t k = SaturatingCast<int32_t>(fraction * 3600);
            minute += k / 60;
            second += k % 60;
            break;
        }
        case 4:
            minute += whole;
            second += SaturatingCast<int32_t>(fraction * 60);
            break;
        case 5: second += whole; break;
        default: {
            day += whole;
            const int64_t k = SaturatingCast<int32_t>(Round(fraction * 1440, 0));
            hour += k / 60;
            minute += k % 60;
            break;
        }
    }
    if (month >= 1 && month <= 12) CarryDaysForward(year, month, day);
    if (second < 0) {
        const int64_t borrow = (-second + 59) / 60;
        minute -= borrow;
        second += borrow * 60;
    }
    if (minute < 0) {
        const int64_t borrow = (-minute + 59) / 60;
        hour -= borrow;
        minute += borrow * 60;
    }
    if (hour < 0) {
        const int64_t borrow = (-hour + 23) / 24;
        day -= borrow;
        hour += borrow * 24;
    }
    // Only a month amount moves the month out of 1..12, and it leaves the day at 1 or more, so the
    // borrow has nothing to do then.
    if (month >= 1 && month <= 12) BorrowDaysBackward(year, month, day);
    if (month > 12) {
        const int64_t years = (month - 13) / 12 + 1;
        year += years;
        month -= 12 * years;
    } else if (month < 1) {
        const int64_t years = (-month) / 12 + 1;
        year -= years;
        month += 12 * years;
    }
    return BuildDate(year, month, day, hour, minute, second);
}

Ref<Date> AddDates(const Date* a, const Date* b) {
    if (!a && !b) return nullptr;
    if (!a) return CloneDate(b, true);
    if (!b) return CloneDate(a, true);
    return NumberAsDate(DateAsNumber(a, false) + DateAsNumber(b, false), false);
}

double DateDiffDays(const Date* a, const Date* b) {
    // A null date stands for the base date, as its fields read.
    const Ref<Date> base = (!a || !b) ? CreateDate(1899, 12, 31, 0, 0, 0, false) : nullptr;
    const Date* from = b ? b : base.get();
    const Date* to = a ? a : base.get();
    return (to->timeIntervalSinceReferenceDate() - from->timeIntervalSinceReferenceDate()) / kSecondsPerDay;
}

int32_t CompareDates(const Date* a, const Date* b, bool includeTime) {
    Fields fa{0, 0, 0, 0, 0, 0};
    Fields fb{0, 0, 0, 0, 0, 0};
    if (a) fa = ReadFields(a, true);
    if (b) fb = ReadFields(b, true);
    const int32_t left[] = {fa.year, fa.month, fa.day, fa.hour, fa.minute, fa.second};
    const int32_t right[] = {fb.year, fb.month, fb.day, fb.hour, fb.minute, fb.second};
    const int count = includeTime ? 6 : 3;
    for (int i = 0; i < count; ++i) {
        if (left[i] < right[i]) return -1;
        if (left[i] > right[i]) return 1;
    }
    return 0;
}

double DateAsNumber(const Date* date, bool date1904) {
    if (!date) return 0.0;
    const Fields f = ReadFields(date, true);
    if (f.year == 1899 && f.month == 12 && f.day == 31) return (f.second + 3600.0 * f.hour + 60.0 * f.minute) / 86400.0;
    const Ref<Date> base = date1904 ? CreateDate(1904, 1, 1, 0, 0, 0, false) : CreateDate(1899, 12, 31, 0, 0, 0, false);
    double count = date->timeIntervalSinceDate(base.get()) / kSecondsPerDay;
    if (!date1904 && count >= 60) count += 1;
    return count;
}

Ref<Date> NumberAsDate(double serial, bool date1904) {
    // A serial that is not a number names no day.
    if (!(serial >= 0) || !std::isfinite(serial)) return nullptr;
    if (serial < 1) {
        const int64_t s = SaturatingCast<int64_t>(Round(serial * 86400, 0));
        return BuildDate(1899, 12, 31, s / 3600, (s / 60) % 60, s % 60);
    }
    const Ref<Date> base = date1904 ? CreateDate(1904, 1, 1, 0, 0, 0, false) : CreateDate(1899, 12, 31, 0, 0, 0, false);
    if (!date1904 && serial >= 60) serial -= 1;
    return base->dateByAddingTimeInterval(Round(serial * 86400, 0));
}

int32_t GetCurrentYear() { return GetCalendar(true).components(CurrentDateTime().get()).year; }

int32_t GetCurrentMonth() { return GetCalendar(true).components(CurrentDateTime().get()).month; }

}  // namespace tsr::RirizoReruzu
