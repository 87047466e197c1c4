#include "engine/foundation/RirizoReruzu_DateText.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "platform/foundation/Calendar.h"

namespace tsr::RirizoReruzu {

namespace {

constexpr const char16_t* kMonthKeys[] = {u"JANUARY", u"FEBRUARY", u"MARCH",     u"APRIL",   u"MAY_",     u"JUNE",
                                          u"JULY",    u"AUGUST",   u"SEPTEMBER", u"OCTOBER", u"NOVEMBER", u"DECEMBER"};
constexpr const char16_t* kShortMonthKeys[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                               u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
constexpr const char16_t* kShortMonthsEnglish[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                   u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr const char16_t* kDayKeys[] = {u"SUNDAY",   u"MONDAY", u"TUESDAY", u"WEDNESDAY",
                                        u"THURSDAY", u"FRIDAY", u"SATURDAY"};
constexpr const char16_t* kShortDayKeys[] = {u"SUN", u"MON", u"TUE", u"WED", u"THU", u"FRI", u"SAT"};
constexpr const char16_t* kShortDaysEnglish[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};

// Month m maps to (m + 11) mod 12 and weekday d to (d + 6) mod 7, the remainder keeping the sign
// of the dividend, so 0 wraps to the last name and a negative number names nothing.
std::optional<size_t> NameIndex(int32_t number, int64_t shift, int64_t count) {
    const int64_t index = (static_cast<int64_t>(number) + shift) % count;
    if (index < 0) return std::nullopt;
    return static_cast<size_t>(index);
}

Ref<String> Localized(const char16_t* key) {
    const Ref<String> keyString = String::literal(key);
    return newStringWithString(LocalizeString(keyString.get(), -1).get(), true, -1);
}

std::u16string NumberText(int32_t value, int32_t digits) {
    const Ref<MutableString> text = IntToString(value, digits);
    return text ? text->u16() : std::u16string();
}

// Replaces every occurrence of the placeholder, looking the replacement up only when it occurs.
template <class Make>
void ReplaceIfPresent(MutableString* text, const char16_t* placeholder, Make make) {
    if (text->view().find(placeholder) == std::u16string_view::npos) return;
    const Ref<String> sought = String::literal(placeholder);
    const Ref<String> replacement = String::create(make());
    ReplaceInMutableLiteral1(text, sought.get(), replacement.get(), false);
}

std::u16string Text(const Ref<String>& s) { return s ? s->u16() : std::u16string(); }

Ref<String> PlatformText(const Date* date, calendar::Style dateStyle, calendar::Style timeStyle, bool gmt,
                         const DateTextSettings& settings) {
    DateFormatter* formatter = settings.formatter(gmt);
    formatter->setDateStyle(dateStyle);
    formatter->setTimeStyle(timeStyle);
    return formatter->stringFromDate(date);
}

const char16_t* DatePattern(int32_t type) {
    switch (type) {
        case 1: return u"{mm}S{dd}S{yyyy}";
        case 2: return u"{mm}S{dd}S{yy}";
        case 3: return u"{m}S{d}S{yy}";
        case 4: return u"{dd}S{mm}S{yyyy}";
        case 5: return u"{dd}S{mm}S{yy}";
        case 6: return u"{d}S{m}S{yy}";
        case 9: return u"{yyyy}-{mm}-{dd}";
        case 10: return u"{yyyy}-{dd}-{mm}";
        case 11: return u"{dd} {mmmm} {yyyy}";
        case 12: return u"{d} {mmmm} {yyyy}";
        case 13: return u"{d} {mmmm} {yy}";
        case 14: return u"{dd} {mmmm}";
        case 15: return u"{d} {mmmm}";
        case 16: return u"{mmmm} {yyyy}";
        case 17: return u"{mmmm} {yy}";
        case 18: return u"{mmm}-{yy}";
        case 19: return u"{dd}-{mmmm}";
        case 20: return u"{ddd}";
        case 21: return u"{dd}";
        case 22: return u"{m}S{d}";
        case 24: return u"{dd}S{mmm}S{yy}";
        case 25: return u"{yyyy}S{mm}S{dd}";
        default: return nullptr;
    }
}

const char16_t* TimePattern(int32_t type) {
    switch (type) {
        case 1: return u"{hh}:{mm} {tt}";
        case 2: return u"{hh}:{mm}:{ss} {tt}";
        case 3: return u"{HH}:{mm}";
        case 4: return u"{HH}:{mm}:{ss}";
        case 5: return u"{h}:{mm} {tt}";
        case 6: return u"{h}:{mm}:{ss} {tt}";
        case 7: return u"{H}:{mm}";
        case 8: return u"{H}:{mm}:{ss}";
        case 9: return u"{HHHH}:{mm}";
        case 10: return u"{HHHH}:{mm}:{ss}";
        default: return nullptr;
    }
}

bool IsElapsedHoursType(int32_t timeType) { return timeType == 9 || timeType == 10; }

DateTextSettings EngineDateTextSettings() {
    DateTextSettings settings;
    settings.dateSeparator1 = get_cDateSeparator1();
    settings.defaultDateFormatType = GetDefaultDateFormatType();
    settings.defaultTimeFormatType = GetDefaultTimeFormatType();
    settings.formatter = GetDateFormatter;
    return settings;
}

int32_t& CachedDateOrderType() {
    static int32_t type = 0;
    return type;
}

}  // namespace

Ref<MutableString> GetFormattedDate(const Date* date, const String* pattern, bool gmt) {
    if (!pattern) return nullptr;
    int32_t year, month, day;
    GetDateTimeInfo(date, &year, &month, &day, nullptr, nullptr, nullptr, gmt);
    const Ref<MutableString> text = MutableString::create(pattern->view());
    ReplaceIfPresent(text, u"{d}", [&] { return NumberText(day, 0); });
    ReplaceIfPresent(text, u"{dd}", [&] { return NumberText(day, 2); });
    ReplaceIfPresent(text, u"{ddd}", [&] { return Text(GetShortDayName(GetWeekday(date, gmt))); });
    ReplaceIfPresent(text, u"{m}", [&] { return NumberText(month, 0); });
    ReplaceIfPresent(text, u"{mm}", [&] { return NumberText(month, 2); });
    ReplaceIfPresent(text, u"{mmm}", [&] { return Text(GetShortMonthName(month)); });
    ReplaceIfPresent(text, u"{mmmm}", [&] { return Text(GetMonthName(month)); });
    ReplaceIfPresent(text, u"{yy}", [&] { return NumberText(year % 100, 2); });
    ReplaceIfPresent(text, u"{yyyy}", [&] { return NumberText(year, 0); });
    return text;
}

Ref<String> GetDateString(const Date* date, int32_t dateFormatType, bool gmt) {
    return GetDateString(date, dateFormatType, gmt, EngineDateTextSettings());
}

Ref<String> GetDateString(const Date* date, int32_t dateFormatType, bool gmt, const DateTextSettings& settings) {
    if (!date) return String::create(std::u16string());
    if (dateFormatType == 0) dateFormatType = settings.defaultDateFormatType;
    if (const char16_t* pattern = DatePattern(dateFormatType)) {
        std::u16string withSeparator(pattern);
        // 'S' marks the first date separator; no placeholder holds an upper-case S.
        for (char16_t& c : withSeparator) {
            if (c == u'S') c = settings.dateSeparator1;
        }
        const Ref<String> patternString = String::create(withSeparator);
        return GetFormattedDate(date, patternString.get(), gmt);
    }
    return PlatformText(date, calendar::Style::Short, calendar::Style::None, gmt, settings);
}

Ref<MutableString> GetFormattedTime(const Date* date, const String* pattern, bool gmt, bool date1904) {
    if (!pattern) return nullptr;
    int32_t year, month, day, hour, minute, second;
    GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, gmt);
    const int32_t hour12 = hour == 0 ? 12 : (hour - 1) % 12 + 1;
    const Ref<MutableString> text = MutableString::create(pattern->view());
    ReplaceIfPresent(text, u"{h}", [&] { return NumberText(hour12, 0); });
    ReplaceIfPresent(text, u"{hh}", [&] { return NumberText(hour12, 2); });
    ReplaceIfPresent(text, u"{H}", [&] { return NumberText(hour, 0); });
    ReplaceIfPresent(text, u"{HH}", [&] { return NumberText(hour, 2); });
    ReplaceIfPresent(text, u"{HHHH}", [&] {
        double elapsed = hour;
        if (!(year == 1899 && month == 12 && day == 31)) elapsed += 24.0 * std::trunc(DateAsNumber(date, date1904));
        return NumberText(SaturatingCast<int32_t>(elapsed), 2);
    });
    ReplaceIfPresent(text, u"{mm}", [&] { return NumberText(minute, 2); });
    ReplaceIfPresent(text, u"{ss}", [&] { return NumberText(second, 2); });
    ReplaceIfPresent(text, u"{tt}", [&] { return Text(Localized(hour < 12 ? u"AM" : u"PM")); });
    return text;
}

Ref<String> GetTimeString(const Date* date, int32_t timeFormatType, bool gmt) {
    return GetTimeString(date, timeFormatType, gmt, EngineDateTextSettings());
}

Ref<String> GetTimeString(const Date* date, int32_t timeFormatType, bool gmt, const DateTextSettings& settings) {
    if (!date) return String::create(std::u16string());
    if (timeFormatType == 0) timeFormatType = settings.defaultTimeFormatType;
    const char16_t* pattern = TimePattern(timeFormatType);
    if (!pattern && GetSecond(date, gmt) != 0) pattern = u"{HH}:{mm}:{ss}";
    if (pattern) {
        const Ref<String> patternString = String::literal(pattern);
        return GetFormattedTime(date, patternString.get(), gmt, false);
    }
    return PlatformText(date, calendar::Style::None, calendar::Style::Short, gmt, settings);
}

Ref<String> GetDateTimeString(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt) {
    return GetDateTimeString(date, dateFormatType, timeFormatType, gmt, EngineDateTextSettings());
}

Ref<String> GetDateTimeString(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt,
                              const DateTextSettings& settings) {
    if (!date) return String::create(std::u16string());
    if (dateFormatType == 0) dateFormatType = settings.defaultDateFormatType;
    if (timeFormatType == 0) timeFormatType = settings.defaultTimeFormatType;
    if (dateFormatType == 0 && timeFormatType == 0 && GetSecond(date, gmt) == 0)
        return PlatformText(date, calendar::Style::Short, calendar::Style::Short, gmt, settings);
    const Ref<String> time = GetTimeString(date, timeFormatType, gmt, settings);
    if (IsElapsedHoursType(timeFormatType)) return time;
    std::u16string text = Text(GetDateString(date, dateFormatType, gmt, settings));
    text.push_back(u' ');
    text.append(Text(time));
    return String::create(text);
}

Ref<String> GetDateTimeStringEx(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt) {
    return GetDateTimeStringEx(date, dateFormatType, timeFormatType, gmt, EngineDateTextSettings());
}

Ref<String> GetDateTimeStringEx(const Date* date, int32_t dateFormatType, int32_t timeFormatType, bool gmt,
                                const DateTextSettings& settings) {
    int32_t year, month, day, hour, minute, second;
    GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, gmt);
    const bool baseDay = year == 1899 && month == 12 && day == 31;
    if ((baseDay && dateFormatType == 0) || IsElapsedHoursType(timeFormatType))
        return GetTimeString(date, timeFormatType, gmt, settings);
    if (hour == 0 && minute == 0 && second == 0 && timeFormatType == 0)
        return GetDateString(date, dateFormatType, gmt, settings);
    return GetDateTimeString(date, dateFormatType, timeFormatType, gmt, settings);
}

int32_t SetDefaultDateOrderType(int32_t orderType) {
    const int32_t previous = get_eDefaultDateOrderType();
    set_eDefaultDateOrderType(orderType);
    return previous;
}

int32_t DateOrderTypeFromText(std::u16string_view text) {
    if (text.empty()) return 4;
    auto position = [&](char16_t c) {
        const size_t at = text.find(c);
        return at == std::u16string_view::npos ? text.size() : at;
    };
    const size_t d = position(u'1');
    const size_t m = position(u'3');
    const size_t y = position(u'4');
    if (d < m) return m < y ? 1 : 3;
    return m < y ? 2 : 4;
}

int32_t ComputeDateOrderType() {
    calendar::DateFields fields;
    fields.year = 2004;
    fields.month = 3;
    fields.day = 1;
    const double firstOfMarch = calendar::DateFromFields(fields, true);
    return DateOrderTypeFromText(
        calendar::FormatDate(firstOfMarch, calendar::Style::Short, calendar::Style::None, true));
}

int32_t GetDateOrderType() {
    int32_t& cached = CachedDateOrderType();
    if (cached == 0) cached = ComputeDateOrderType();
    return cached;
}

Ref<String> GetMonthName(int32_t month) {
    const auto index = NameIndex(month, 11, 12);
    return index ? Localized(kMonthKeys[*index]) : nullptr;
}

Ref<String> GetShortMonthName(int32_t month) {
    const auto index = NameIndex(month, 11, 12);
    return index ? Localized(kShortMonthKeys[*index]) : nullptr;
}

Ref<String> GetShortMonthNameEnu(int32_t month) {
    const auto index = NameIndex(month, 11, 12);
    return index ? String::literal(kShortMonthsEnglish[*index]) : nullptr;
}

Ref<String> GetDayName(int32_t weekday) {
    const auto index = NameIndex(weekday, 6, 7);
    return index ? Localized(kDayKeys[*index]) : nullptr;
}

Ref<String> GetShortDayName(int32_t weekday) {
    const auto index = NameIndex(weekday, 6, 7);
    return index ? Localized(kShortDayKeys[*index]) : nullptr;
}

Ref<String> GetShortDayNameEnu(int32_t weekday) {
    const auto index = NameIndex(weekday, 6, 7);
    return index ? String::literal(kShortDaysEnglish[*index]) : nullptr;
}

}  // namespace tsr::RirizoReruzu
