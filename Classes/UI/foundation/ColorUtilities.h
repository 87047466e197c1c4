#pragma once
// Colours with float components: red-green-blue and hue-saturation-brightness records and their
// conversions, and the small rounded colour swatch the format panels show in their table rows.
#include <cstdint>

#include "platform/graphics/DrawingTypes.h"
#include "platform/ui/UIView.h"

namespace tsr {

// Each 0.0-1.0.
struct FRGBColor {
    float red = 0, green = 0, blue = 0, alpha = 1;
};

// Hue as a fraction of the full circle (0.0 is 0°, 1.0 is 360°); the rest 0.0-1.0.
struct FHSBColor {
    float hue = 0, saturation = 0, brightness = 0, alpha = 1;
};

class ColorUtilities {
public:
    ColorUtilities() = delete;

    // Device-RGB colours of the components.
    static graphics::Color colorWithRed(float red, float green, float blue, float alpha);
    static graphics::Color colorWithFRGBColor(FRGBColor color);
    static graphics::Color colorWithFHSBColor(FHSBColor color);
    // A saturation of exactly 0 is grey at the brightness; hue 1.0 is the same colour as 0.0.
    static FRGBColor RGBFromHSB(FHSBColor color);
    // Equal red, green and blue give hue 0 and saturation 0.
    static FHSBColor HSBFromRGB(FRGBColor color);
};

// A rounded swatch of a packed colour (0xRRGGBBAA) outlined in black; the no-colour value
// 0xFFFFFF00 shows white with the word "None". Setting the colour asks for no redraw: the rows that
// hold a swatch set it before they are shown.
class ColorPreviewRect : public UIView {
public:
    explicit ColorPreviewRect(const Rect& frame);

    uint32_t selectedColor() const { return m_selectedColor; }
    void setSelectedColor(uint32_t color) { m_selectedColor = color; }

    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    uint32_t m_selectedColor = 0;
};

}  // namespace tsr
