#pragma once
// A boxed integer, double or boolean. Numbers compare by value across kinds.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class Number : public Object {
public:
    enum class Kind { Integer, Double, Boolean };
    explicit Number(int64_t value) : m_kind(Kind::Integer), m_integer(value) {}
    explicit Number(int32_t value) : Number(static_cast<int64_t>(value)) {}
    explicit Number(uint32_t value) : Number(static_cast<int64_t>(value)) {}
    explicit Number(double value) : m_kind(Kind::Double), m_double(value) {}
    explicit Number(bool value) : m_kind(Kind::Boolean), m_integer(value ? 1 : 0) {}

    static Ref<Number> withInt(int64_t value) { return make<Number>(value); }
    static Ref<Number> withDouble(double value) { return make<Number>(value); }
    static Ref<Number> withBool(bool value) { return make<Number>(value); }

    Kind kind() const { return m_kind; }
    int64_t longLongValue() const;  // doubles truncate toward zero, saturating at the limits; NaN gives 0
    int32_t intValue() const;  // the long value, wrapped to 32 bits as the platform does
    uint32_t unsignedIntValue() const { return static_cast<uint32_t>(longLongValue()); }
    double doubleValue() const { return m_kind == Kind::Double ? m_double : static_cast<double>(m_integer); }
    bool boolValue() const { return m_kind == Kind::Double ? m_double != 0.0 : m_integer != 0; }
    // Negative, 0 or positive by numeric value.
    int compare(const Number* other) const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    Ref<String> description() const override;

private:
    Kind m_kind;
    int64_t m_integer = 0;
    double m_double = 0.0;
};

}  // namespace tsr
