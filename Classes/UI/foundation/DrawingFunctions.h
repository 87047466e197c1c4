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
// Each component of c1 + (c2 - c1) * t, from the bytes over 255; t is not clamped, so a fraction
// past 1 goes on beyond c2.
graphics::Color BlendedCGColor(uint32_t c1, uint32_t c2, float t);
// A two-colour gradient (red, green, blue, alpha each) from start to end in the current context,
// within its clip.
void DrawLinearGradient(Point start, Point end, const float startColor[4], const float endColor[4]);
// The gradient across the rectangle (top to bottom when vertical is set, else left to right),
// clipped to it, the context's state as it was afterwards.
void DrawLinearGradientInRect(const Rect& rect, const float startColor[4], const float endColor[4], bool vertical);

// The rectangle with a negative height raised to 0: the page layout's frames and the screens'
// geometry both take it.
Rect MakeRectNonNegativeHeight(float x, float y, float w, float h);

// Small geometry in floats, for the screens' touches and the page layout's hit tests alike.
float PointToPointDistance(float x1, float y1, float x2, float y2);
// The perpendicular distance when the foot lies within the segment, else the nearer end's.
float DistanceFromPointToSegment(float px, float py, float ax, float ay, float bx, float by);

// Closed paths over the rectangle (y growing downwards) with the corners named rounded by tangent
// arcs of the radius, which is first limited to half the width and then to half the height. Each
// starts at the middle of the left edge.
void AddRoundedRectPath(graphics::Context* context, const Rect& rect, double radius);
void AddTopRoundedRectPath(graphics::Context* context, const Rect& rect, double radius);
void AddBottomRoundedRectPath(graphics::Context* context, const Rect& rect, double radius);
// AddRoundedRectPath, stroked with the context's line.
void StrokeRoundedRect(graphics::Context* context, const Rect& rect, double radius);

// One selection handle 12 points across centred on (cx, cy): a soft shadow 2 points below, a white
// ring and a glossy body, blue for a frame (sizing) handle and green for any other.
void DrawHandleKnob(graphics::Context* context, float cx, float cy, bool frameHandle);

}  // namespace tsr
