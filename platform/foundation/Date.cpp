/*
 * Reads the current time, from the system clock or a replacement, and compares, hashes and prints
 * dates held as seconds in a double.
 */
#include "platform/foundation/Date.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {
// Null means the system clock is used.
std::atomic<ClockFunction> g_replacedClock{nullptr};
}  // namespace

void SetClockForTesting(ClockFunction clock) { g_replacedClock.store(clock, std::memory_order_release); }

double Date::currentTimeIntervalSinceReferenceDate() {
    // The pointer is loaded once into a local, so a clock reset to null on another thread cannot
    // slip in between the test and the call.
    if (const ClockFunction clock = g_replacedClock.load(std::memory_order_acquire)) return clock();
    const auto since1970 = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return since1970 - kIntervalSince1970;
}

Ref<Date> Date::now() { return withTimeIntervalSinceReferenceDate(currentTimeIntervalSinceReferenceDate()); }

int Date::compare(const Date* other) const {
    // A null date counts as the reference date, so a date at 5 seconds compares as 1 against null.
    const double b = other ? other->m_seconds : 0.0;
    return m_seconds < b ? -1 : (m_seconds > b ? 1 : 0);
}

bool Date::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* d = dynamic_cast<const Date*>(other);
    return d && d->m_seconds == m_seconds;
}

size_t Date::hash() const { return std::hash<double>()(m_seconds); }

Ref<String> Date::description() const {
    // Rounding down keeps times before 1970 in their own second: -0.5 becomes -1 and prints
    // 23:59:59, where a plain cast would give 0.
    const double t = std::floor(timeIntervalSince1970());
    // Must precede the cast, as converting NaN or a value outside time_t's range is undefined.
    if (!std::isfinite(t) || std::fabs(t) > 1.0e15) return String::fromUTF8("<invalid date>");
    const std::time_t seconds = static_cast<std::time_t>(t);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &fields);
    return String::fromUTF8(buffer);
}

}  // namespace tsr
