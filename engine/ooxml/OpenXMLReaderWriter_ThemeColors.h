#pragma once
// Colours of the theme's colour scheme for the drawing reader and the cell styles of workbooks.
// Colours are 0xRRGGBBAA; 0xFFFFFF00 (white with alpha 0) is the value of a lookup that finds
// nothing.
#include <cstdint>

namespace tsr {
class OpenXMLSetupShapeHelper;
class XMLTag;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

inline constexpr uint32_t kNoThemeColor = 0xFFFFFF00;

// The colour of a scheme entry: its srgbClr's val, else its sysClr's lastClr (in the entry's own
// namespace), with that child's colour transforms applied. False, leaving *color alone, when the
// entry has neither (a sysClr without lastClr counts as neither).
bool GetThemeClrTagColor_(const XMLTag* tag, uint32_t* color, OpenXMLSetupShapeHelper* hook);
// The colour at a position of the theme's colour scheme, the first two pairs swapped (0 is the
// scheme's second entry, the first light colour; 1 the first, the first dark colour), so that
// the indexes of cell styles name light-on-dark the way files mean them. kNoThemeColor without a
// theme, a scheme or an entry there.
uint32_t GetThemeColor_(uint32_t index, OpenXMLSetupShapeHelper* hook);

}  // namespace tsr::OpenXMLReaderWriter
