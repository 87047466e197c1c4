#pragma once
// Date values and their arithmetic. A date the engine builds itself carries its calendar date and
// time in GMT; a gmt flag of false reads a date in the machine's time zone instead (real instants,
// such as the current time). Serial numbers count days in the 1900 system (whose serial 60 is a
// 29 February 1900 the calendar does not have) or in the 1904 system.
//
// A null date is a null pointer; DateIsNull also accepts the null marker and the distant past.
#include <cstdint>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr::RirizoReruzu {

// The platform's "distant past" (the start of year 1), which the engine treats as no date.
inline constexpr double kDistantPastSeconds = -63114076800.0;

// The calendar the family works with: Gregorian, read in GMT or in the machine's time zone.
class DateCalendar {
public:
    explicit DateCalendar(bool gmt) : m_gmt(gmt) {}
    bool isGMT() const { return m_gmt; }
    calendar::DateFields components(const Date* date) const;

private:
    bool m_gmt;
};

// A shared date formatter; callers set both styles before each use.
class DateFormatter : public Object {
public:
    explicit DateFormatter(bool gmt) : m_gmt(gmt) {}
    void setDateStyle(calendar::Style style) { m_dateStyle = style; }
    void setTimeStyle(calendar::Style style) { m_timeStyle = style; }
    Ref<String> stringFromDate(const Date* date) const;

private:
    bool m_gmt;
    calendar::Style m_dateStyle = calendar::Style::None;
    calendar::Style m_timeStyle = calendar::Style::None;
};

Ref<Date> CurrentDateTime();
bool LeapYear(uint32_t year);
uint32_t GetLastDayOfMonth(uint32_t month, uint32_t year);
DateCalendar GetCalendar(bool gmt);
void ResetCalendars();
DateFormatter* GetDateFormatter(bool gmt);
void ResetDateFormatters();

Ref<Date> CreateDate(int32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second,
                     bool twoDigitYear);
void GetDateTimeInfo(const Date* date, int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute,
                     int32_t* second, bool gmt);
int32_t GetYear(const Date* date, bool gmt);
int32_t GetMonth(const Date* date, bool gmt);
int32_t GetDay(const Date* date, bool gmt);
int32_t GetHour(const Date* date, bool gmt);
int32_t GetMinute(const Date* date, bool gmt);
int32_t GetSecond(const Date* date, bool gmt);
int32_t GetWeekNum(const Date* date, bool gmt);
int32_t GetWeekday(const Date* date, bool gmt);

Ref<Date> CloneDate(const Date* date, bool gmt);
Ref<Date> MergeDateAndTime(const Date* dateSource, const Date* timeSource, bool gmt);
Ref<Date> DateFromDateTime(const Date* date, bool gmt);
Ref<Date> TimeFromDateTime(const Date* date, bool gmt);
bool DateIsNull(const Object* date);

// Units: 0 years, 1 months, 2 days (also any unknown unit), 3 hours, 4 minutes, 5 seconds. Whole
// amounts beyond the 32-bit range count as its limit.
Ref<Date> DateAdd(const Date* date, double amount, int32_t unit);
Ref<Date> AddDates(const Date* a, const Date* b);
double DateDiffDays(const Date* a, const Date* b);
int32_t CompareDates(const Date* a, const Date* b, bool includeTime);
double DateAsNumber(const Date* date, bool date1904);
// Null for a negative serial or one that is not a finite number.
Ref<Date> NumberAsDate(double serial, bool date1904);
int32_t GetCurrentYear();
int32_t GetCurrentMonth();

}  // namespace tsr::RirizoReruzu
