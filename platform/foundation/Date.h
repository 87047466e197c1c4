#pragma once
// A point in time: seconds since 2001-01-01 00:00:00 GMT.
#include "platform/foundation/Object.h"

namespace tsr {

class Date : public Object {
public:
    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double kIntervalSince1970 = 978307200.0;

    explicit Date(double secondsSinceReferenceDate = 0.0) : m_seconds(secondsSinceReferenceDate) {}
    static Ref<Date> now();
    // The time now, as now() would hold it, without making a date.
    static double currentTimeIntervalSinceReferenceDate();
    static Ref<Date> withTimeIntervalSinceReferenceDate(double seconds) { return make<Date>(seconds); }
    static Ref<Date> withTimeIntervalSince1970(double seconds) { return make<Date>(seconds - kIntervalSince1970); }

    double timeIntervalSinceReferenceDate() const { return m_seconds; }
    double timeIntervalSince1970() const { return m_seconds + kIntervalSince1970; }
    double timeIntervalSinceDate(const Date* other) const { return m_seconds - (other ? other->m_seconds : 0.0); }
    Ref<Date> dateByAddingTimeInterval(double seconds) const { return make<Date>(m_seconds + seconds); }
    int compare(const Date* other) const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    Ref<String> description() const override;

private:
    double m_seconds;
};

}  // namespace tsr
