#pragma once
// The Gregorian calendar in GMT or in the machine's time zone. Dates are seconds since
// 2001-01-01 00:00:00 GMT, as tsr::Date holds them.
#include <cstdint>
#include <string>

namespace tsr::calendar {

struct DateFields {
    int32_t year = 2001;
    int32_t month = 1;  // 1..12
    int32_t day = 1;  // 1..31
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    double fraction = 0.0;  // seconds below one, 0 <= fraction < 1
    int32_t weekday = 0;  // 1 = Sunday .. 7 = Saturday (read only; ignored by DateFromFields)
    int32_t dayOfYear = 0;  // 1..366 (read only)
};

// Fields are normalised as the platform's calendar does (month 13 is January of the next year,
// day 0 the last day of the previous month, and so on). The proleptic Gregorian calendar is used
// throughout, with astronomical years (year 0 is 1 BC, -1 is 2 BC). In GMT the fields come from
// day arithmetic alone; otherwise the local zone's offset applies. A local wall-clock time that a
// summer-time change skips is read with the offset before the change (02:30 becomes 03:30); one
// that occurs twice is its first occurrence. Dates beyond +/-1e15 seconds are clamped to that
// range, and a date that is not a number reads as the reference date.
double DateFromFields(const DateFields& fields, bool gmt);
DateFields FieldsFromDate(double secondsSinceReferenceDate, bool gmt);
double Now();
// Offset of the machine's time zone from GMT at that instant, in seconds.
int32_t LocalOffsetFromGMT(double secondsSinceReferenceDate);
// Sets the time zone used for gmt == false ("UTC", "Europe/Berlin", ...); for tests and start-up.
// Null or "" returns to the machine's zone; an unknown name gives GMT.
void SetLocalTimeZone(const char* zoneId);

// Date and time texts of the current locale (text::CurrentLocale), as the platform's formatter
// writes them but with plain spaces where it writes narrow or no-break ones; empty when both
// styles are None or no formatter can be made for the pattern.
enum class Style { None = 0, Short = 1, Medium = 2, Long = 3, Full = 4 };
std::u16string FormatDate(double secondsSinceReferenceDate, Style dateStyle, Style timeStyle, bool gmt);
// An ICU/Unicode date pattern ("dd/MM/yyyy", "EEE", "HH:mm:ss").
std::u16string FormatDatePattern(double secondsSinceReferenceDate, std::u16string_view pattern, bool gmt);
// The same in a locale of its own ("en_US"), whatever the machine's: a file's own fixed formats.
std::u16string FormatDatePatternInLocale(double secondsSinceReferenceDate, std::u16string_view pattern,
                                         const char* localeId, bool gmt);
// The fields of an ICU skeleton ("MMddyyyy", "EEEEMMMMdyyyy") in the order, separators and names
// the locale ("de_DE", "en-IE") writes them with.
std::u16string FormatDateSkeletonInLocale(double secondsSinceReferenceDate, std::u16string_view skeleton,
                                          const char* localeId, bool gmt);

}  // namespace tsr::calendar
