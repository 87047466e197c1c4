#include "Classes/UI/foundation/DrawingFunctions.h"

#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

graphics::Gradient twoColourGradient(const float startColor[4], const float endColor[4]) {
    graphics::Gradient gradient;
    gradient.stops.push_back({0, graphics::Color::rgb(startColor[0], startColor[1], startColor[2], startColor[3])});
    gradient.stops.push_back({1, graphics::Color::rgb(endColor[0], endColor[1], endColor[2], endColor[3])});
    return gradient;
}

uint32_t truncatedChannel(double value) {
    const double scaled = value * 255;
    if (!(scaled > 0)) return 0;
    return scaled >= 255 ? 255 : uint32_t(scaled);
}

}  // namespace

graphics::Color CGColorFromRGBA(uint32_t rgba) {
    return graphics::Color::rgb(((rgba >> 24) & 255) / 255.0, ((rgba >> 16) & 255) / 255.0, ((rgba >> 8) & 255) / 255.0,
                                (rgba & 255) / 255.0);
}

uint32_t RGBAFromCGColor(const graphics::Color& color) {
    if (color.componentCount == 4)
        return truncatedChannel(color.red) << 24 | truncatedChannel(color.green) << 16 |
               truncatedChannel(color.blue) << 8 | truncatedChannel(color.alpha);
    if (color.componentCount == 2) {
        const uint32_t grey = truncatedChannel(color.red);
        return grey << 24 | grey << 16 | grey << 8 | truncatedChannel(color.alpha);
    }
    return 0;
}

void SetFillColorRGBA(graphics::Context* context, uint32_t rgba) {
    if (context) context->setFillColor(CGColorFromRGBA(rgba));
}

void SetStrokeColorRGBA(graphics::Context* context, uint32_t rgba) {
    if (context) context->setStrokeColor(CGColorFromRGBA(rgba));
}

void DrawLinearGradient(Point start, Point end, const float startColor[4], const float endColor[4]) {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context) return;
    context->drawLinearGradient(twoColourGradient(startColor, endColor), start, end);
}

void DrawLinearGradientInRect(const Rect& rect, const float startColor[4], const float endColor[4], bool vertical) {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context) return;
    context->saveGState();
    context->clipToRect(rect);
    const Point start = rect.origin;
    const Point end = vertical ? Point{rect.origin.x, rect.origin.y + rect.size.height}
                               : Point{rect.origin.x + rect.size.width, rect.origin.y};
    context->drawLinearGradient(twoColourGradient(startColor, endColor), start, end);
    context->restoreGState();
}

}  // namespace tsr
