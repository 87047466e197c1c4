#pragma once
// CloudRirizoReruzu: the storage library's locale values and date arithmetic.
//
// The library keeps its own separators, default format types and cached formatters, apart from
// the engine's, so a storage service's settings never change how the engine reads a cell. The
// calendar operations are the engine's (1900 counts as a leap year so that serial numbers match
// the 1900 system; weekdays before March 1900 are moved one day back), except that DateAdd
// answers null for an amount whose whole part does not fit 32 bits.
//
// The formatters and the computed date order are made once, safely, on whichever thread asks
// first; callers still must not change the settings or reset the formatters while another
// thread formats.
#include <cstdint>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "platform/foundation/Date.h"

namespace tsr::CloudRirizoReruzu {

// --- locale values ------------------------------------------------------------------------------
void initialize();
bool get_bFastOrLean();
void set_bFastOrLean(bool flag);
char16_t get_cDateSeparator1();
void set_cDateSeparator1(char16_t c);
char16_t get_cDateSeparator2();
void set_cDateSeparator2(char16_t c);
char16_t get_cDecimalSeparator();
void set_cDecimalSeparator(char16_t c);
char16_t get_cThousandSeparator();
void set_cThousandSeparator(char16_t c);
char16_t get_cListSeparator();
void set_cListSeparator(char16_t c);
int32_t get_eDefaultDateOrderType();
void set_eDefaultDateOrderType(int32_t type);
int32_t get_eDefaultDateFormatType();
void set_eDefaultDateFormatType(int32_t type);
int32_t get_eDefaultTimeFormatType();
void set_eDefaultTimeFormatType(int32_t type);

// Stores the five and gives up the cached formatters.
void SetLocaleSettings(char16_t dateSeparator1, char16_t dateSeparator2, char16_t decimalSeparator,
                       char16_t thousandSeparator, char16_t listSeparator);
char16_t GetListSeparator();
void SetFastOrLean(bool flag);
bool GetFastOrLean();
void SetDefaultDateTimeFormats(int32_t dateFormatType, int32_t timeFormatType);
int32_t GetDefaultDateFormatType();
int32_t GetDefaultTimeFormatType();
// Answers the order it replaced.
int32_t SetDefaultDateOrderType(int32_t orderType);
// Found once from the platform's short date style and kept, whatever the settings do later.
int32_t GetDateOrderType();

RirizoReruzu::DateCalendar GetCalendar(bool gmt);
void ResetCalendars();
// The library's shared formatter; the caller sets both styles before each use.
RirizoReruzu::DateFormatter* GetDateFormatter(bool gmt);
void ResetDateFormatters();

// --- calendar -------------------------------------------------------------------------------------
Ref<Date> CurrentDateTime();
int32_t GetCurrentYear();
int32_t GetCurrentMonth();
bool LeapYear(uint32_t year);
uint32_t GetLastDayOfMonth(uint32_t month, uint32_t year);
Ref<Date> CreateDate(int32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second,
                     bool twoDigitYear);
// A null date reads as 31 December 1899, 00:00:00.
void GetDateTimeInfo(const Date* date, int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute,
                     int32_t* second, bool gmt);
int32_t GetYear(const Date* date, bool gmt);
int32_t GetMonth(const Date* date, bool gmt);
int32_t GetDay(const Date* date, bool gmt);
int32_t GetHour(const Date* date, bool gmt);
int32_t GetMinute(const Date* date, bool gmt);
int32_t GetSecond(const Date* date, bool gmt);
int32_t GetWeekday(const Date* date, bool gmt);
int32_t GetWeekNum(const Date* date, bool gmt);
Ref<Date> CloneDate(const Date* date, bool gmt);
Ref<Date> MergeDateAndTime(const Date* dateSource, const Date* timeSource, bool gmt);
Ref<Date> DateFromDateTime(const Date* date, bool gmt);
Ref<Date> TimeFromDateTime(const Date* date, bool gmt);
bool DateIsNull(const Object* date);
// Units: 0 years, 1 months, 2 days (and any unknown unit), 3 hours, 4 minutes, 5 seconds.
Ref<Date> DateAdd(const Date* date, double amount, int32_t unit);
Ref<Date> AddDates(const Date* a, const Date* b);
double DateDiffDays(const Date* a, const Date* b);
int32_t CompareDates(const Date* a, const Date* b, bool includeTime);
double DateAsNumber(const Date* date, bool date1904);
Ref<Date> NumberAsDate(double serial, bool date1904);

}  // namespace tsr::CloudRirizoReruzu
