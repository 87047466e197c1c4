#include "platform/foundation/Calendar.h"

#include <unicode/basictz.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/TextServices.h"

namespace tsr::calendar {
namespace {

constexpr double kSecondsPerDay = 86400.0;
// Days from 1970-01-01 to 2001-01-01, and that span in seconds.
constexpr int64_t kReferenceDayFrom1970 = 11323;
constexpr double kReferenceSecondsFrom1970 = 978307200.0;
// Far enough for any calendar use (about 31 million years) while days and years stay exact.
constexpr double kLimitSeconds = 1.0e15;

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (year 0 is 1 BC); month 1..12.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = floorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(int64_t days, int64_t& year, int32_t& month, int32_t& day) {
    days += 719468;
    const int64_t era = floorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

// Fields of the wall-clock time `seconds` after the reference date, with no zone involved.
DateFields fieldsFromWallSeconds(double seconds) {
    if (!std::isfinite(seconds)) seconds = 0.0;
    seconds = std::clamp(seconds, -kLimitSeconds, kLimitSeconds);
    double whole = std::floor(seconds);
    double fraction = seconds - whole;
    if (fraction >= 1.0) {  // a tiny negative value rounds up to a whole second
        fraction = 0.0;
        whole += 1.0;
    }
    const auto total = static_cast<int64_t>(whole);
    const int64_t dayIndex = floorDiv(total, 86400);  // days since the reference date
    const int64_t secondOfDay = total - dayIndex * 86400;
    const int64_t days = dayIndex + kReferenceDayFrom1970;

    DateFields fields;
    int64_t year = 0;
    civilFromDays(days, year, fields.month, fields.day);
    fields.year = static_cast<int32_t>(year);
    fields.hour = static_cast<int32_t>(secondOfDay / 3600);
    fields.minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    fields.second = static_cast<int32_t>(secondOfDay % 60);
    fields.fraction = fraction;
    // 1970-01-01 was a Thursday (weekday 5).
    fields.weekday = static_cast<int32_t>((days % 7 + 7 + 4) % 7) + 1;
    fields.dayOfYear = static_cast<int32_t>(days - daysFromCivil(year, 1, 1) + 1);
    return fields;
}

// The wall-clock seconds after the reference date that the fields name, normalising every field.
double wallSecondsFromFields(const DateFields& f) {
    const int64_t monthIndex = static_cast<int64_t>(f.month) - 1;
    const int64_t year = static_cast<int64_t>(f.year) + floorDiv(monthIndex, 12);
    const int64_t month = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    const int64_t days = daysFromCivil(year, month, 1) + (static_cast<int64_t>(f.day) - 1) - kReferenceDayFrom1970;
    const int64_t seconds = static_cast<int64_t>(f.hour) * 3600 + static_cast<int64_t>(f.minute) * 60 + f.second;
    return static_cast<double>(days) * kSecondsPerDay + static_cast<double>(seconds) + f.fraction;
}

UDate icuDate(double secondsSinceReferenceDate) {
    return (secondsSinceReferenceDate + kReferenceSecondsFrom1970) * 1000.0;
}

// The local zone. Reading offsets goes through one lock: time zone objects cache transitions.
struct ZoneState {
    std::mutex mutex;
    std::unique_ptr<icu::TimeZone> zone{icu::TimeZone::createDefault()};
};

ZoneState& zoneState() {
    static ZoneState* instance = new ZoneState;
    return *instance;
}

std::unique_ptr<icu::TimeZone> copyOfLocalZone() {
    ZoneState& s = zoneState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return std::unique_ptr<icu::TimeZone>(s.zone->clone());
}

// Offset at an instant (utc) or for a wall-clock time (local). A wall-clock time that a change
// skips is read with the offset before the change (02:30 becomes 03:30 summer time); one that
// occurs twice is its first occurrence.
int32_t offsetMilliseconds(double secondsSinceReferenceDate, bool wallClock) {
    if (!std::isfinite(secondsSinceReferenceDate)) return 0;
    const double seconds = std::clamp(secondsSinceReferenceDate, -kLimitSeconds, kLimitSeconds);
    ZoneState& s = zoneState();
    std::lock_guard<std::mutex> lock(s.mutex);
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    if (wallClock) {
        if (auto* basic = dynamic_cast<icu::BasicTimeZone*>(s.zone.get())) {
            basic->getOffsetFromLocal(icuDate(seconds), UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, dst, status);
        } else {
            s.zone->getOffset(icuDate(seconds), true, raw, dst, status);
        }
    } else {
        s.zone->getOffset(icuDate(seconds), false, raw, dst, status);
    }
    if (U_FAILURE(status)) return 0;
    return raw + dst;
}

// ---------------------------------------------------------------------------------------------
// Formatting. Formatters are costly to build and not safe to share, so each thread keeps its own.

icu::Locale formattingLocale() {
    icu::Locale locale(text::CurrentLocale());
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}

// Proleptic Gregorian, like the fields: no switch to the Julian calendar in 1582.
icu::DateFormat* withProlepticCalendar(icu::DateFormat* format) {
    if (!format) return nullptr;
    std::unique_ptr<icu::Calendar> calendar(format->getCalendar()->clone());
    if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(calendar.get())) {
        UErrorCode status = U_ZERO_ERROR;
        gregorian->setGregorianChange(-std::numeric_limits<double>::max(), status);
    }
    format->adoptCalendar(calendar.release());
    return format;
}

icu::DateFormat* cachedFormat(const std::string& key, const std::function<icu::DateFormat*()>& create) {
    thread_local std::map<std::string, std::unique_ptr<icu::DateFormat>> formats;
    auto it = formats.find(key);
    if (it != formats.end()) return it->second.get();
    if (formats.size() >= 64) formats.clear();
    std::unique_ptr<icu::DateFormat> made(create());
    if (!withProlepticCalendar(made.get())) return nullptr;
    return formats.emplace(key, std::move(made)).first->second.get();
}

icu::DateFormat::EStyle icuStyle(Style style) {
    switch (style) {
        case Style::Short: return icu::DateFormat::kShort;
        case Style::Medium: return icu::DateFormat::kMedium;
        case Style::Long: return icu::DateFormat::kLong;
        case Style::Full: return icu::DateFormat::kFull;
        case Style::None: break;
    }
    return icu::DateFormat::kNone;
}

std::u16string formatWith(icu::DateFormat* format, double secondsSinceReferenceDate, bool gmt) {
    if (!format || !std::isfinite(secondsSinceReferenceDate)) return {};
    format->adoptTimeZone(gmt ? icu::TimeZone::getGMT()->clone() : copyOfLocalZone().release());
    icu::UnicodeString out;
    format->format(icuDate(std::clamp(secondsSinceReferenceDate, -kLimitSeconds, kLimitSeconds)), out);
    std::u16string text(out.getBuffer(), static_cast<size_t>(out.length()));
    // Newer locale data puts a narrow no-break space before AM/PM and no-break spaces between a
    // date's parts. In a date or time they only keep the parts on one line, and they reach
    // comma-separated files and other programs' readers as foreign characters: a plain space says
    // the same. No digit grouping occurs in date and time text, so no locale's separator is lost.
    std::replace_if(
        text.begin(), text.end(), [](char16_t c) { return c == u'\u202F' || c == u'\u00A0'; }, u' ');
    return text;
}

}  // namespace

double DateFromFields(const DateFields& fields, bool gmt) {
    const double wall = wallSecondsFromFields(fields);
    if (gmt) return wall;
    return wall - offsetMilliseconds(wall, true) / 1000.0;
}

DateFields FieldsFromDate(double secondsSinceReferenceDate, bool gmt) {
    if (!std::isfinite(secondsSinceReferenceDate)) {
        secondsSinceReferenceDate =
            std::isnan(secondsSinceReferenceDate) ? 0.0 : std::copysign(kLimitSeconds, secondsSinceReferenceDate);
    }
    if (gmt) return fieldsFromWallSeconds(secondsSinceReferenceDate);
    return fieldsFromWallSeconds(secondsSinceReferenceDate +
                                 offsetMilliseconds(secondsSinceReferenceDate, false) / 1000.0);
}

double Now() {
    const auto since1970 = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return since1970 - kReferenceSecondsFrom1970;
}

int32_t LocalOffsetFromGMT(double secondsSinceReferenceDate) {
    return offsetMilliseconds(secondsSinceReferenceDate, false) / 1000;
}

void SetLocalTimeZone(const char* zoneId) {
    std::unique_ptr<icu::TimeZone> zone;
    if (zoneId && *zoneId) {
        zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId)));
    } else {
        zone.reset(icu::TimeZone::detectHostTimeZone());
    }
    ZoneState& s = zoneState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.zone = std::move(zone);
}

std::u16string FormatDate(double secondsSinceReferenceDate, Style dateStyle, Style timeStyle, bool gmt) {
    if (dateStyle == Style::None && timeStyle == Style::None) return {};
    const icu::Locale locale = formattingLocale();
    const std::string key = std::string("style:") + locale.getName() + ":" +
                            std::to_string(static_cast<int>(dateStyle)) + ":" +
                            std::to_string(static_cast<int>(timeStyle));
    icu::DateFormat* format = cachedFormat(
        key, [&] { return icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale); });
    return formatWith(format, secondsSinceReferenceDate, gmt);
}

namespace {

std::u16string formatPatternIn(double secondsSinceReferenceDate, std::u16string_view pattern, const icu::Locale& locale,
                               bool gmt) {
    std::string key = std::string("pattern:") + locale.getName() + ":";
    for (const char16_t unit : pattern) {
        key.push_back(static_cast<char>(unit & 0xFF));
        key.push_back(static_cast<char>(unit >> 8));
    }
    icu::DateFormat* format = cachedFormat(key, [&]() -> icu::DateFormat* {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::SimpleDateFormat>(
            icu::UnicodeString(pattern.data(), static_cast<int32_t>(pattern.size())), locale, status);
        if (U_FAILURE(status)) return nullptr;
        return made.release();
    });
    return formatWith(format, secondsSinceReferenceDate, gmt);
}

}  // namespace

std::u16string FormatDatePattern(double secondsSinceReferenceDate, std::u16string_view pattern, bool gmt) {
    return formatPatternIn(secondsSinceReferenceDate, pattern, formattingLocale(), gmt);
}

namespace {

// A language tag ("en-IE") or an ICU name ("en_US"); one it cannot read is the root locale.
icu::Locale gregorianLocale(const char* localeId) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(localeId ? localeId : "", status);
    if (U_FAILURE(status)) locale = icu::Locale(localeId ? localeId : "");
    status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}

}  // namespace

std::u16string FormatDatePatternInLocale(double secondsSinceReferenceDate, std::u16string_view pattern,
                                         const char* localeId, bool gmt) {
    return formatPatternIn(secondsSinceReferenceDate, pattern, gregorianLocale(localeId), gmt);
}

std::u16string FormatDateSkeletonInLocale(double secondsSinceReferenceDate, std::u16string_view skeleton,
                                          const char* localeId, bool gmt) {
    const icu::Locale locale = gregorianLocale(localeId);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString(skeleton.data(), static_cast<int32_t>(skeleton.size())), status);
    if (U_FAILURE(status)) return {};
    return formatPatternIn(secondsSinceReferenceDate,
                           std::u16string_view(pattern.getBuffer(), static_cast<size_t>(pattern.length())), locale,
                           gmt);
}

}  // namespace tsr::calendar
