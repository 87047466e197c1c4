/*
 * Turns dates into text by joining the engine's formatting routines to this library's own locale
 * values. The four typed texts take a settings object built afresh at each call, so a changed
 * separator or default type applies from the next call. The pattern texts and the month and day
 * names take no settings and go straight to the engine.
 */
#include "CloudSDK/Services/CloudRirizoReruzu_DateText.h"

#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_DateText.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {
namespace {

RirizoReruzu::DateTextSettings cloudDateTextSettings() {
    RirizoReruzu::DateTextSettings settings;
    settings.dateSeparator1 = get_cDateSeparator1();
    settings.defaultDateFormatType = GetDefaultDateFormatType();
    settings.defaultTimeFormatType = GetDefaultTimeFormatType();
    // Stores the function itself, not a formatter, so building the settings neither takes the
    // formatter lock nor creates anything.
    settings.formatter = GetDateFormatter;
    return settings;
}

}  // namespace

Ref<MutableString> GetFormattedDate(const Date* date, const String* pattern, bool gmt) {
    // Whatever IsNull counts as null reaches the engine as a plain null pointer.
    return RirizoReruzu::GetFormattedDate(date, IsNull(pattern) ? nullptr : pattern, gmt);
}

Ref<MutableString> GetFormattedTime(const Date* date, const String* pattern, bool gmt, bool date1904) {
    return RirizoReruzu::GetFormattedTime(date, pattern, gmt, date1904);
}

Ref<String> GetDateString(const Date* date, int32_t dateFormatType, bool gmt) {
    return RirizoReruzu::GetDateString(date, dateFormatType, gmt, cloudDateTextSettings());
}

Ref<String> GetTimeString(const Date* date, int32_t timeFormatType, bool gmt) {
    return RirizoReruzu::GetTimeString(date, timeFormatType, gmt, cloudDateTextSettings());
}

Ref<String> GetDateTimeString(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt) {
    // Must come before the empty check below: a null date answers a newly created empty string,
    // while an empty result for a real date is replaced by the shared one.
    if (!date) return String::create(std::u16string());
    const Ref<String> text =
        RirizoReruzu::GetDateTimeString(date, dateFormatType, timeFormatType, gmt, cloudDateTextSettings());
    // Only the platform's text can be empty, and the library hands that out as its shared one.
    return IsEmptySafe(text) ? GetEmptyString() : text;
}

Ref<String> GetDateTimeStringEx(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt) {
    return RirizoReruzu::GetDateTimeStringEx(date, dateFormatType, timeFormatType, gmt, cloudDateTextSettings());
}

Ref<String> GetMonthName(int32_t month) { return RirizoReruzu::GetMonthName(month); }
Ref<String> GetShortMonthName(int32_t month) { return RirizoReruzu::GetShortMonthName(month); }
Ref<String> GetShortMonthNameEnu(int32_t month) { return RirizoReruzu::GetShortMonthNameEnu(month); }
Ref<String> GetDayName(int32_t weekday) { return RirizoReruzu::GetDayName(weekday); }
Ref<String> GetShortDayName(int32_t weekday) { return RirizoReruzu::GetShortDayName(weekday); }
Ref<String> GetShortDayNameEnu(int32_t weekday) { return RirizoReruzu::GetShortDayNameEnu(weekday); }

}  // namespace tsr::CloudRirizoReruzu
