#pragma once
// The format panels' numeric stepper: a rounded box showing a number and an optional unit, an up
// and a down arrow at its right edge; a tap on the upper half raises the number by a step, on the
// lower half lowers it, within a minimum and a maximum.
#include <cstdint>
#include <string>

#include "platform/ui/UIKit.h"

namespace tsr {

class NumberUpDownView;

class NumberUpDownViewDelegate {
public:
    virtual ~NumberUpDownViewDelegate() = default;
    virtual void increasedTappedOnNumberUpDownView(NumberUpDownView* view) = 0;
    virtual void decreasedTappedOnNumberUpDownView(NumberUpDownView* view) = 0;
};

class NumberUpDownView : public UIView {
public:
    explicit NumberUpDownView(const Rect& frame);  // initWithFrame
    static Ref<NumberUpDownView> initAtPoint(Point point);

    // A step that would leave the range is refused silently; a step is not clipped to the limits.
    void increase();
    void decrease();
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

    // The number as shown: rounded half to even at the decimal places (held to 0-6), in its
    // shortest form; a number that is not finite shows as 0.
    static std::u16string FormattedNumber(float number, int32_t decimalPlaces);

    float number() const { return m_number; }
    void setNumber(float number) { m_number = number; }
    float min() const { return m_min; }
    void setMin(float value) { m_min = value; }
    float max() const { return m_max; }
    void setMax(float value) { m_max = value; }
    float increment() const { return m_increment; }
    void setIncrement(float value) { m_increment = value; }
    int32_t decimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(int32_t places) { m_decimalPlaces = places; }
    String* suffix() const { return m_suffix.get(); }
    void setSuffix(const String* suffix) { m_suffix = suffix ? String::create(suffix->view()) : nullptr; }
    NumberUpDownViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(NumberUpDownViewDelegate* delegate) { m_delegate = delegate; }

private:
    float m_number = 0;
    float m_min = 0;
    float m_max = 5;
    float m_increment = 1;
    int32_t m_decimalPlaces = 0;
    Ref<String> m_suffix;
    NumberUpDownViewDelegate* m_delegate = nullptr;  // not held
};

}  // namespace tsr
