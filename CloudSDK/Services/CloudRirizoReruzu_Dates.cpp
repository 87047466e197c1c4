/*
 * Keeps one process-wide set of locale values and two cached formatters, and passes calendar
 * arithmetic on to the engine. The accessors and the grouped setters work on the same values, one
 * atomic at a time, so another thread can see a group half changed. The formatters sit behind a
 * mutex, are made on demand and are dropped by SetLocaleSettings. The calendar functions at the
 * end use none of this state directly, and DateAdd alone checks its input before forwarding.
 */
#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include "engine/foundation/RirizoReruzu_DateText.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {
namespace {

// The storage workers read these while the main thread may set them at start-up; relaxed atomics
// keep a read whole without ordering anything else.
struct CloudLocaleValues {
    std::atomic<bool> fastOrLean{false};
    std::atomic<char16_t> dateSeparator1{u'/'};
    std::atomic<char16_t> dateSeparator2{u'-'};
    std::atomic<char16_t> decimalSeparator{u'.'};
    std::atomic<char16_t> thousandSeparator{u','};
    std::atomic<char16_t> listSeparator{u','};
    // Separate from the order GetDateOrderType answers, which is computed and never reads this
    // value.
    std::atomic<int32_t> defaultDateOrderType{1};
    std::atomic<int32_t> defaultDateFormatType{0};
    std::atomic<int32_t> defaultTimeFormatType{0};
};

// A function-local static is built on the first call, and the language makes that safe across
// threads. It can therefore be used even while other static objects are still being initialised.
CloudLocaleValues& cloudLocale() {
    static CloudLocaleValues values;
    return values;
}

template <class T>
T cloudRead(const std::atomic<T>& value) {
    return value.load(std::memory_order_relaxed);
}

template <class T>
void cloudWrite(std::atomic<T>& value, T v) {
    value.store(v, std::memory_order_relaxed);
}

// Both formatters are made on first use from any worker; the lock makes that creation happen
// once, and lets a reset make them again later (a once-flag could not be rearmed).
struct CloudFormatterSlots {
    std::mutex lock;
    // Both slots are null until first asked for and again after a reset; read or change them only
    // while holding the lock.
    Ref<RirizoReruzu::DateFormatter> utc;
    Ref<RirizoReruzu::DateFormatter> local;
};

CloudFormatterSlots& cloudFormatters() {
    static CloudFormatterSlots slots;
    return slots;
}

}  // namespace

// --- locale values ------------------------------------------------------------------------------

void initialize() {}
bool get_bFastOrLean() { return cloudRead(cloudLocale().fastOrLean); }
// Each accessor is a single load or store. Reading a value and then setting it is two steps, and
// another thread may write in between; SetDefaultDateOrderType is the one setter that swaps in a
// single step.
void set_bFastOrLean(bool flag) { cloudWrite(cloudLocale().fastOrLean, flag); }
char16_t get_cDateSeparator1() { return cloudRead(cloudLocale().dateSeparator1); }
void set_cDateSeparator1(char16_t c) { cloudWrite(cloudLocale().dateSeparator1, c); }
char16_t get_cDateSeparator2() { return cloudRead(cloudLocale().dateSeparator2); }
void set_cDateSeparator2(char16_t c) { cloudWrite(cloudLocale().dateSeparator2, c); }
char16_t get_cDecimalSeparator() { return cloudRead(cloudLocale().decimalSeparator); }
void set_cDecimalSeparator(char16_t c) { cloudWrite(cloudLocale().decimalSeparator, c); }
char16_t get_cThousandSeparator() { return cloudRead(cloudLocale().thousandSeparator); }
void set_cThousandSeparator(char16_t c) { cloudWrite(cloudLocale().thousandSeparator, c); }
char16_t get_cListSeparator() { return cloudRead(cloudLocale().listSeparator); }
void set_cListSeparator(char16_t c) { cloudWrite(cloudLocale().listSeparator, c); }
int32_t get_eDefaultDateOrderType() { return cloudRead(cloudLocale().defaultDateOrderType); }
void set_eDefaultDateOrderType(int32_t type) { cloudWrite(cloudLocale().defaultDateOrderType, type); }
int32_t get_eDefaultDateFormatType() { return cloudRead(cloudLocale().defaultDateFormatType); }
void set_eDefaultDateFormatType(int32_t type) { cloudWrite(cloudLocale().defaultDateFormatType, type); }
int32_t get_eDefaultTimeFormatType() { return cloudRead(cloudLocale().defaultTimeFormatType); }
void set_eDefaultTimeFormatType(int32_t type) { cloudWrite(cloudLocale().defaultTimeFormatType, type); }

void SetLocaleSettings(char16_t dateSeparator1, char16_t dateSeparator2, char16_t decimalSeparator,
                       char16_t thousandSeparator, char16_t listSeparator) {
    set_cDateSeparator1(dateSeparator1);
    set_cDateSeparator2(dateSeparator2);
    set_cDecimalSeparator(decimalSeparator);
    set_cThousandSeparator(thousandSeparator);
    set_cListSeparator(listSeparator);
    // The separators are stored before the caches are dropped, so the resets come after the new
    // values are in place.
    ResetCalendars();
    ResetDateFormatters();
}

char16_t GetListSeparator() { return get_cListSeparator(); }
void SetFastOrLean(bool flag) { set_bFastOrLean(flag); }
bool GetFastOrLean() { return get_bFastOrLean(); }

// Neither type is checked here. The typed date texts pick both up when they next build their
// settings.
void SetDefaultDateTimeFormats(int32_t dateFormatType, int32_t timeFormatType) {
    set_eDefaultDateFormatType(dateFormatType);
    set_eDefaultTimeFormatType(timeFormatType);
}

int32_t GetDefaultDateFormatType() { return get_eDefaultDateFormatType(); }
int32_t GetDefaultTimeFormatType() { return get_eDefaultTimeFormatType(); }

int32_t SetDefaultDateOrderType(int32_t orderType) {
    // The exchange returns the old value and stores the new one as one atomic step, so a caller
    // can later restore exactly what it replaced. With nothing set before, passing 2 answers 1,
    // the initial value.
    return cloudLocale().defaultDateOrderType.exchange(orderType, std::memory_order_relaxed);
}

int32_t GetDateOrderType() {
    static std::once_flag computed;
    static int32_t order = 0;
    // Callers arriving during the computation wait for it, and call_once makes the finished write
    // visible to them, so order can be a plain int. If the computation throws, the flag stays
    // unset and the next call tries again.
    std::call_once(computed, [] { order = RirizoReruzu::ComputeDateOrderType(); });
    return order;
}

RirizoReruzu::DateCalendar GetCalendar(bool gmt) { return RirizoReruzu::DateCalendar(gmt); }

// Has nothing to drop, because GetCalendar builds a new calendar at every call and none is cached
// here.
void ResetCalendars() {}

// Answers a borrowed pointer; the slot keeps the reference. The lock covers only finding or making
// the formatter and is released on return, so it does not protect the caller's use of it. Do not
// keep the pointer across ResetDateFormatters or SetLocaleSettings, since either may release the
// object.
RirizoReruzu::DateFormatter* GetDateFormatter(bool gmt) {
    CloudFormatterSlots& slots = cloudFormatters();
    std::lock_guard<std::mutex> guard(slots.lock);
    Ref<RirizoReruzu::DateFormatter>& slot = gmt ? slots.utc : slots.local;
    if (!slot) slot = make<RirizoReruzu::DateFormatter>(gmt);
    return slot.get();
}

// Clears both slots under one lock, so no caller can get an old formatter for one flag after the
// other has been dropped. The next GetDateFormatter call makes only the formatter it needs.
void ResetDateFormatters() {
    CloudFormatterSlots& slots = cloudFormatters();
    std::lock_guard<std::mutex> guard(slots.lock);
    slots.utc.reset();
    slots.local.reset();
}

// --- calendar -------------------------------------------------------------------------------------

Ref<Date> CurrentDateTime() { return RirizoReruzu::CurrentDateTime(); }
int32_t GetCurrentYear() { return RirizoReruzu::GetCurrentYear(); }
int32_t GetCurrentMonth() { return RirizoReruzu::GetCurrentMonth(); }
bool LeapYear(uint32_t year) { return RirizoReruzu::LeapYear(year); }
uint32_t GetLastDayOfMonth(uint32_t month, uint32_t year) { return RirizoReruzu::GetLastDayOfMonth(month, year); }

Ref<Date> CreateDate(int32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second,
                     bool twoDigitYear) {
    return RirizoReruzu::CreateDate(year, month, day, hour, minute, second, twoDigitYear);
}

void GetDateTimeInfo(const Date* date, int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute,
                     int32_t* second, bool gmt) {
    RirizoReruzu::GetDateTimeInfo(date, year, month, day, hour, minute, second, gmt);
}

int32_t GetYear(const Date* date, bool gmt) { return RirizoReruzu::GetYear(date, gmt); }
int32_t GetMonth(const Date* date, bool gmt) { return RirizoReruzu::GetMonth(date, gmt); }
int32_t GetDay(const Date* date, bool gmt) { return RirizoReruzu::GetDay(date, gmt); }
int32_t GetHour(const Date* date, bool gmt) { return RirizoReruzu::GetHour(date, gmt); }
int32_t GetMinute(const Date* date, bool gmt) { return RirizoReruzu::GetMinute(date, gmt); }
int32_t GetSecond(const Date* date, bool gmt) { return RirizoReruzu::GetSecond(date, gmt); }
int32_t GetWeekday(const Date* date, bool gmt) { return RirizoReruzu::GetWeekday(date, gmt); }
int32_t GetWeekNum(const Date* date, bool gmt) { return RirizoReruzu::GetWeekNum(date, gmt); }
Ref<Date> CloneDate(const Date* date, bool gmt) { return RirizoReruzu::CloneDate(date, gmt); }

Ref<Date> MergeDateAndTime(const Date* dateSource, const Date* timeSource, bool gmt) {
    return RirizoReruzu::MergeDateAndTime(dateSource, timeSource, gmt);
}

Ref<Date> DateFromDateTime(const Date* date, bool gmt) { return RirizoReruzu::DateFromDateTime(date, gmt); }
Ref<Date> TimeFromDateTime(const Date* date, bool gmt) { return RirizoReruzu::TimeFromDateTime(date, gmt); }
bool DateIsNull(const Object* date) { return RirizoReruzu::DateIsNull(date); }

Ref<Date> DateAdd(const Date* date, double amount, int32_t unit) {
    // The engine saturates an amount past 32 bits; the library's callers pass amounts from
    // servers and want no date rather than one at the calendar's limit (NaN lands here too).
    const double whole = std::trunc(amount);
    // NaN fails every comparison, so the test is written as "not inside the range"; asking whether
    // the value lies outside it would let NaN through. The whole part decides: 2147483647.9
    // truncates to 2147483647 and passes, while 2147483648.0 answers null. This runs before the
    // date or unit is looked at.
    if (!(whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max())) return nullptr;
    // Passes the original amount, not the truncated one, so 1.5 reaches the engine with its
    // fraction.
    return RirizoReruzu::DateAdd(date, amount, unit);
}

Ref<Date> AddDates(const Date* a, const Date* b) { return RirizoReruzu::AddDates(a, b); }
double DateDiffDays(const Date* a, const Date* b) { return RirizoReruzu::DateDiffDays(a, b); }

int32_t CompareDates(const Date* a, const Date* b, bool includeTime) {
    return RirizoReruzu::CompareDates(a, b, includeTime);
}

// Use the same date1904 flag here and in NumberAsDate when converting there and back, because the
// 1900 and 1904 systems count days from different starting points.
double DateAsNumber(const Date* date, bool date1904) { return RirizoReruzu::DateAsNumber(date, date1904); }
Ref<Date> NumberAsDate(double serial, bool date1904) { return RirizoReruzu::NumberAsDate(serial, date1904); }

}  // namespace tsr::CloudRirizoReruzu
