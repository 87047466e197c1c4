#pragma once
// Colours of parsed colour elements (the element objects' one-colour-per-model fields), for the
// readers that work on element objects rather than on tags: table styles and chart parts.
// Colours are 0xRRGGBBAA; the out colour is written only when the answer is true.
#include <cstdint>

namespace tsr {
class DML_20_1_ClrBase;
class OpenXMLDocument;
class OpenXMLSetupShapeHelper;
class XMLTag;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

// The element's scheme colour through the colour map and the theme (a placeholder colour standing
// for "phClr"), else its sRGB colour, else its system colour's last colour, each with that colour
// element's own transforms. False when the element holds none of them.
bool GetOpenXMLColor(OpenXMLDocument* document, const DML_20_1_ClrBase* colorChoice, const XMLTag* placeholderColorTag,
                     const XMLTag* clrMapTag, uint32_t* color, OpenXMLSetupShapeHelper* hook);
// The same against the theme alone: no colour map, no placeholder colour.
bool GetOpenXMLThemeColor(const DML_20_1_ClrBase* colorChoice, uint32_t* color, OpenXMLSetupShapeHelper* hook);

}  // namespace tsr::OpenXMLReaderWriter
