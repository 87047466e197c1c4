#pragma once
// Date and time text: the date text of every date format type (1..25), the time text of every time
// format type (1..10), both together, month and day names (localized and fixed English), and the
// date order of the machine's locale. Type 0 stands for the engine's default type.
#include <cstdint>
#include <string_view>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr::RirizoReruzu {

// Placeholders: {d} {dd} {ddd} {m} {mm} {mmm} {mmmm} {yy} {yyyy}. Null for a null pattern.
Ref<MutableString> GetFormattedDate(const Date* date, const String* pattern, bool gmt);
Ref<String> GetDateString(const Date* date, int32_t dateFormatType, bool gmt);
// Placeholders: {h} {hh} {H} {HH} {HHHH} (elapsed hours) {mm} {ss} {tt}. Null for a null pattern.
Ref<MutableString> GetFormattedTime(const Date* date, const String* pattern, bool gmt, bool date1904);
Ref<String> GetTimeString(const Date* date, int32_t timeFormatType, bool gmt);
// The application's names for GetDateString and GetTimeString (Classes/TsrAdaptors.cpp).
Ref<String> dateStringWithDate(const Date* date, int32_t dateFormatType, bool gmt);
Ref<String> timeStringWithDate(const Date* date, int32_t timeFormatType, bool gmt);
Ref<String> GetDateTimeString(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt);
Ref<String> GetDateTimeStringEx(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt);

// What the typed texts above read besides the date: the first date separator, the default types
// that type 0 stands for, and the shared formatter of the platform styles. The forms without it
// read the engine's own; a library that keeps its own locale values passes them.
struct DateTextSettings {
    char16_t dateSeparator1 = u'/';
    int32_t defaultDateFormatType = 0;
    int32_t defaultTimeFormatType = 0;
    DateFormatter* (*formatter)(bool gmt) = nullptr;
};
Ref<String> GetDateString(const Date* date, int32_t dateFormatType, bool gmt, const DateTextSettings& settings);
Ref<String> GetTimeString(const Date* date, int32_t timeFormatType, bool gmt, const DateTextSettings& settings);
Ref<String> GetDateTimeString(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt,
                              const DateTextSettings& settings);
Ref<String> GetDateTimeStringEx(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt,
                                const DateTextSettings& settings);

// Stores the engine's default date order type and returns the previous one.
int32_t SetDefaultDateOrderType(int32_t orderType);
// 1 day-month-year, 2 month first, 3 day before month after the year, 4 year-month-day (also when
// the locale gives no text). Found once from the locale's short date text and kept.
int32_t GetDateOrderType();
// The order type of a short date text of 1 March 2004.
int32_t DateOrderTypeFromText(std::u16string_view shortDateOfFirstMarch2004);
// The order type of the locale's short date text, found afresh on every call.
int32_t ComputeDateOrderType();

Ref<String> GetMonthName(int32_t month);
Ref<String> GetShortMonthName(int32_t month);
Ref<String> GetShortMonthNameEnu(int32_t month);
Ref<String> GetDayName(int32_t weekday);
Ref<String> GetShortDayName(int32_t weekday);
Ref<String> GetShortDayNameEnu(int32_t weekday);

}  // namespace tsr::RirizoReruzu
