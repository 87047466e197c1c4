#include "platform/foundation/Number.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "platform/foundation/String.h"

namespace tsr {

int64_t Number::longLongValue() const {
    if (m_kind != Kind::Double) return m_integer;
    if (std::isnan(m_double)) return 0;
    if (m_double >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (m_double <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(m_double);
}

int32_t Number::intValue() const { return static_cast<int32_t>(static_cast<uint32_t>(longLongValue())); }

int Number::compare(const Number* other) const {
    if (!other) return 1;
    if (m_kind != Kind::Double && other->m_kind != Kind::Double)
        return m_integer < other->m_integer ? -1 : (m_integer > other->m_integer ? 1 : 0);
    const double a = doubleValue(), b = other->doubleValue();
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool Number::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* n = dynamic_cast<const Number*>(other);
    if (!n) return false;
    if (m_kind != Kind::Double && n->m_kind != Kind::Double) return m_integer == n->m_integer;
    return doubleValue() == n->doubleValue();
}

size_t Number::hash() const {
    const double d = doubleValue();
    if (d == std::floor(d) && std::fabs(d) < 9.0e18) return std::hash<int64_t>()(static_cast<int64_t>(d));
    return std::hash<double>()(d);
}

Ref<String> Number::description() const {
    char buffer[64];
    if (m_kind == Kind::Double) std::snprintf(buffer, sizeof buffer, "%.17g", m_double);
    else std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(m_integer));
    return String::fromUTF8(buffer);
}

}  // namespace tsr
