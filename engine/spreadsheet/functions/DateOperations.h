#pragma once
// The calendar arithmetic of the date and time functions, on serial day numbers and calendar
// fields, apart from argument handling. Serial numbers are those of the 1900 date system unless a
// function says otherwise. Operations that can fail answer 0 or a formula error code
// (WorksheetError::ErrorNum, ErrorValue).
#include <cstdint>
#include <string_view>

#include "platform/foundation/Date.h"

namespace tsr::DateOperations {

struct YMD {
    int64_t year = 0;
    int64_t month = 1;  // 1..12
    int64_t day = 1;  // 1..31
};

// Days from 1970-01-01 in the proleptic Gregorian calendar, and back; any month and day are
// carried arithmetically (month 0 is December of the year before, day 0 the last of the month before).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);
YMD CivilFromDays(int64_t days);
bool IsLeapYear(int64_t year);
int64_t DaysInMonth(int64_t year, int64_t month);

// The serial (1900 system) of a calendar day, and the calendar day of a whole serial.
double SerialFromCivil(const YMD& date);
YMD CivilFromSerial(double serial);

// The serial of an ISO 8601 text: a date ("2020-01-31"), a date and a time joined by "T" or a
// blank ("2020-01-31T14:05", "2020-01-31 14:05:09.25"), or a time alone ("14:05", "9:05:09").
// Every field must be in range and the whole text read; false otherwise.
bool SerialFromISOText(std::u16string_view text, double* serial);

// DATE: a two-digit year (0..99) counts from 1930, years 100..9999 as given; months and days
// carry over years and months in both directions. #NUM! for a year outside 0..9999, before or
// after the carry.
int32_t DateFromFields(double year, double month, double day, YMD* result);
// TIME: the time of day of hours, minutes and seconds (whole numbers, carried, and wrapped at 24
// hours). #NUM! for a negative total or a field beyond +/-32767.
int32_t TimeSerial(double hour, double minute, double second, double* serial);

// WEEKDAY of a calendar weekday (1 Sunday .. 7 Saturday) in the numbering of return_type 1, 2, 3
// or 11..17; #NUM! for any other type.
int32_t Weekday(int32_t weekday, int64_t returnType, double* result);
// WEEKNUM of a date: week 1 holds 1 January, weeks start on the day return_type names (1 or 17
// Sunday, 2 or 11 Monday, 12..16 Tuesday..Saturday); 21 is the ISO week. #NUM! for other types.
int32_t WeekNum(const YMD& date, int32_t weekday, int64_t returnType, double* result);
// EOMONTH: the serial of the last day of the month `months` away from the date's month.
int32_t EndOfMonth(const YMD& date, double months, double* serial);
// The serial of the date months (truncated) later, its day kept within the month it lands in.
int32_t MonthsLater(const YMD& date, double months, double* serial);
// DATEDIF of two whole serials: "Y", "M", "D", "YM", "YD" or "MD" (any case). #NUM! when the end
// comes before the start or for another unit.
int32_t DateDif(double startSerial, double endSerial, const char16_t* unit, double* result);
// DAYS360 (US method, or European when `european`), signed.
double Days360(const YMD& start, const YMD& end, bool european);
// YEARFRAC of two whole serials with basis 0..4; #NUM! for another basis.
int32_t YearFrac(double startSerial, double endSerial, int64_t basis, double* result);

}  // namespace tsr::DateOperations
