#pragma once
// Border sides between the engine's cell format and the styles part: the engine keeps one border
// style code per side, the part a style name per side element. Engine codes: 0 none, 1 thin,
// 2 dotted, 3 and 4 dashed, 5 dashDotDot, 6 dashDot, 7 mediumDashDotDot, 8 slantDashDot,
// 9 mediumDashDot, 10 mediumDashed, 11 medium, 12 thick, 13 double. Code 4 is written "dashed"
// and so reads back as 3; a name the engine has no code for ("hair", unknown names) reads as thin.
#include <cstdint>

namespace tsr {
class XMLTag;
}  // namespace tsr

namespace tsr::XLSXReaderWriter {

// The engine code of a side element (0 for null, for no style and for "none"). The side's
// color rgb goes to *color, when given, only for a side with a style other than "none".
uint32_t GetBorderStyleFromTag(const XMLTag* side, uint32_t* color);
// Sets the side's style to the engine code's name (codes above 13 as thin) and adds a color
// child whose rgb is the colour as FFRRGGBB (no rgb for a colour with alpha 0).
void AddBorderStyleAndColor(XMLTag* side, uint32_t code, uint32_t color);

}  // namespace tsr::XLSXReaderWriter
