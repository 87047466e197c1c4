#pragma once
// The knob drawn at each edit handle of a selected object.
#include "platform/graphics/DrawingTypes.h"

namespace tsr {

namespace graphics {
class Context;
}

// Knobs are 12 points across.
inline constexpr double kFrameHandleKnobDiameter = 12;

// A disc 12 points across centred on (x, y): blue for a frame handle, green for an adjust handle.
// There is no art for the knob, so it is one flat disc.
void DrawFrameHandleKnob(graphics::Context* context, double x, double y, bool frameHandle);

// The knob's colours.
graphics::Color FrameHandleKnobColor(bool frameHandle);

}  // namespace tsr
