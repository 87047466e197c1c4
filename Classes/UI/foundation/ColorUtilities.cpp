#include "Classes/UI/foundation/ColorUtilities.h"

#include <algorithm>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIColor.h"

namespace tsr {

namespace {
constexpr uint32_t kPreviewNoColour = 0xFFFFFF00;
}

graphics::Color ColorUtilities::colorWithRed(float red, float green, float blue, float alpha) {
    return graphics::Color::rgb(red, green, blue, alpha);
}

graphics::Color ColorUtilities::colorWithFRGBColor(FRGBColor color) {
    return colorWithRed(color.red, color.green, color.blue, color.alpha);
}

graphics::Color ColorUtilities::colorWithFHSBColor(FHSBColor color) { return colorWithFRGBColor(RGBFromHSB(color)); }

FRGBColor ColorUtilities::RGBFromHSB(FHSBColor color) {
    const float h = color.hue, s = color.saturation, v = color.brightness, a = color.alpha;
    if (s == 0) return {v, v, v, a};
    const float sextant = h * 6;
    // Truncated toward zero; a hue far outside 0-1 lands in the default sextant rather than in an
    // integer conversion that cannot hold it.
    const int i = sextant > -7 && sextant < 7 ? int(sextant) : 0;
    const float f = sextant - float(i);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v + (p - q);
    switch (i) {
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        case 5: return {v, p, q, a};
        default: return {v, t, p, a};
    }
}

FHSBColor ColorUtilities::HSBFromRGB(FRGBColor color) {
    const float r = color.red, g = color.green, b = color.blue;
    if (r == g && g == b) return {0, 0, r, color.alpha};
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
    float hue = max == r ? (g - b) / delta : max == g ? (b - r) / delta + 2 : (r - g) / delta + 4;
    if (hue < 0) hue += 6;
    return {hue / 6, delta / max, max, color.alpha};
}

ColorPreviewRect::ColorPreviewRect(const Rect& frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }

void ColorPreviewRect::drawRect(const Rect& rect, graphics::Context* context) {
    (void)rect;
    if (!context) return;
    const Rect area = bounds();
    const bool none = m_selectedColor == kPreviewNoColour;
    context->setFillColor(none ? graphics::Color::rgb(1, 1, 1, 1) : CGColorFromRGBA(m_selectedColor));
    AddRoundedRectPath(context, area, 7);
    context->fillPath();
    context->setShouldAntialias(true);
    context->setStrokeColor(graphics::Color::blackColor());
    AddRoundedRectPath(context, area, 7);
    context->strokePath();
    context->setShouldAntialias(false);
    if (!none) return;
    Ref<String> text = RirizoReruzu::LocalizeString(String::literal(u"None").get(), 0);
    Ref<text::TextFont> font = text::TextFont::fontWithFamily("Arial", false, false, 11);
    const Size size = text::SizeWithFontConstrainedToWidth(text->view(), font.get(), area.size.width,
                                                           text::LineBreakMode::CharacterWrap);
    const float inset = (area.size.height - size.height) / 2;
    context->setFillColor(graphics::Color::blackColor());
    text::DrawStringInRect(context, text->view(), font.get(),
                           {{area.origin.x, area.origin.y + inset}, {area.size.width, area.size.height - 2 * inset}},
                           text::LineBreakMode::CharacterWrap, text::TextAlignment::Center);
}

}  // namespace tsr
