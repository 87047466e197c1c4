#pragma once
// CloudRirizoReruzu: the storage library's date and time text.
//
// Patterns, format types and names are the engine's; the typed texts read this library's first
// date separator, default types and cached formatters instead of the engine's. Month 0 is
// December and weekday 0 Saturday; a date type without a pattern (7, 8, 23, unknown) and a time
// type without one and no seconds give the platform's short style.
#include <cstdint>

#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr::CloudRirizoReruzu {

// Tokens {d} {dd} {ddd} {m} {mm} {mmm} {mmmm} {yy} {yyyy}; null for a null pattern.
Ref<MutableString> GetFormattedDate(const Date* date, const String* pattern, bool gmt);
// Tokens {h} {hh} {H} {HH} {HHHH} (elapsed hours) {mm} {ss} {tt}; null for a null pattern.
Ref<MutableString> GetFormattedTime(const Date* date, const String* pattern, bool gmt, bool date1904);
// A null date gives a new empty text.
Ref<String> GetDateString(const Date* date, int32_t dateFormatType, bool gmt);
Ref<String> GetTimeString(const Date* date, int32_t timeFormatType, bool gmt);
Ref<String> GetDateTimeString(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt);
Ref<String> GetDateTimeStringEx(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt);

// Null for a number outside the tables (months below -11, weekdays below -6).
Ref<String> GetMonthName(int32_t month);
Ref<String> GetShortMonthName(int32_t month);
Ref<String> GetShortMonthNameEnu(int32_t month);
Ref<String> GetDayName(int32_t weekday);
Ref<String> GetShortDayName(int32_t weekday);
Ref<String> GetShortDayNameEnu(int32_t weekday);

}  // namespace tsr::CloudRirizoReruzu
