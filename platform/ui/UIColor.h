#pragma once
// Colours as views take them: straight red, green, blue and alpha in [0, 1].
#include "platform/foundation/Object.h"
#include "platform/graphics/DrawingTypes.h"

namespace tsr {

class UIColor : public Object {
public:
    UIColor(double red, double green, double blue, double alpha)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}
    static Ref<UIColor> colorWithRedGreenBlueAlpha(double red, double green, double blue, double alpha);
    static Ref<UIColor> colorWithWhite(double white, double alpha);
    static Ref<UIColor> blackColor() { return colorWithWhite(0, 1); }
    static Ref<UIColor> whiteColor() { return colorWithWhite(1, 1); }
    static Ref<UIColor> clearColor() { return colorWithWhite(0, 0); }
    // The application's dark tint: the screens' controls and selection.
    static Ref<UIColor> darkTintColor();
    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }
    graphics::Color color() const { return graphics::Color::rgb(m_red, m_green, m_blue, m_alpha); }

private:
    double m_red, m_green, m_blue, m_alpha;
};

}  // namespace tsr
