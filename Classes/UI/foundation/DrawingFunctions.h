#pragma once
// Colour and gradient helpers the views draw with. Colours of the models are packed 0xRRGGBBAA
// values (red in the top byte).
#include <cstdint>

#include "platform/graphics/DrawingTypes.h"

namespace tsr {

namespace graphics {
class Context;
}

// Each channel over 255, in device RGB.
graphics::Color CGColorFromRGBA(uint32_t rgba);
// Four components: each times 255, truncated; two (grey and alpha): the grey in red, green and
// blue; any other count: 0.
uint32_t RGBAFromCGColor(const graphics::Color& color);
void SetFillColorRGBA(graphics::Context* context, uint32_t rgba);
void SetStrokeColorRGBA(graphics::Context* context, uint32_t rgba);
// A two-colour gradient (red, green, blue, alpha each) from start to end in the current context,
// within its clip.
void DrawLinearGradient(Point start, Point end, const float startColor[4], const float endColor[4]);
// The gradient across the rectangle (top to bottom when vertical is set, else left to right),
// clipped to it, the context's state as it was afterwards.
void DrawLinearGradientInRect(const Rect& rect, const float startColor[4], const float endColor[4], bool vertical);

}  // namespace tsr
