#pragma once
// The small conversions the word-processing readers, edits and writers share: VML shapes and
// their preset names, arrowhead and text-anchor words, the table-style region bits, runs turned
// into deleted text and back, EMUs and twips, the VML colour text and the text of a new run.
// None of them keeps state or fails: what they cannot read gives none or 0.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {
class DOCXRun;
class XMLTag;
}  // namespace tsr

namespace tsr::DOCXHelper {

// --- VML shapes --------------------------------------------------------------------------------
// The shape element of a "w:pict": the first "v:shape", else the first "v:rect", "v:roundrect",
// "v:oval", "v:line", "v:group" in that order of kinds; none when it holds none of them.
XMLTag* GetXMLShapeFromXMLPict(const XMLTag* pict);
// The preset name of the shape element; a "v:shape" is named by the "o:spt" of the shapetype its
// "type" refers to among the drawing's children.
Ref<String> GetShapeTypeFromXMLShapeTag(const XMLTag* drawing, const XMLTag* shape);
// The "v:shapetype" child whose "id" equals the reference without its leading "#" (when it has
// one), case ignored.
XMLTag* GetShapeTypeXMLTag(const XMLTag* parent, const String* reference);
// The preset name of a binary shape type number: "notPrimitive" for one without a preset and for
// every number outside 1 to 202; none for 100, which has no name at all.
Ref<String> PrstFromShapeType(int32_t shapeType);

// --- arrowheads and text anchors ---------------------------------------------------------------
// Codes 1 block, 2 classic, 3 diamond, 4 oval, 5 open; none for any other.
Ref<String> GetArrowFromArrowheadStyle(int32_t style);
int32_t GetArrowheadStyleFromArrow(const String* arrow);
// Below 0.3 "short" ("narrow"), above 0.6 "long" ("wide"), none for the medium default between.
Ref<String> GetStringFromArrowLength(double ratio);
Ref<String> GetStringFromArrowWidth(double ratio);
// "short" 0.15, "long" 0.75, anything else 0.5 (and the same with "narrow" and "wide").
double GetArrowLengthFromString(const String* word);
double GetArrowWidthFromString(const String* word);
// Anchor words and the embedded text alignment codes 0 top to 5 bottom centred.
int32_t ETATFromVTextAnchor(const String* anchor);
Ref<String> VTextAnchorFromETAT(int32_t code);

// --- table-style regions -----------------------------------------------------------------------
// Bit 0 first row ... bit 11 south-west cell, in the order of the override type names.
bool TableStyleTypeMatchesConditionalFormatValue(const String* type, uint32_t mask);
// The "w:val" of a "w:cnfStyle": the character at position i is bit i.
uint32_t GetCnfValue(const XMLTag* cnfStyle);
uint32_t DoGetCnfValue(const String* bits);

// --- runs, units, colours, text ----------------------------------------------------------------
// The run's first "w:t" becomes "w:delText" (and back); its text and attributes stay.
void ConvertDOCXRunToDeleted(DOCXRun* run);
void ConvertDOCXRunToUndeleted(DOCXRun* run);
// Through inches in double precision, truncated: 635 EMUs give 0 twips, 1270 give 1. A result
// outside 16 bits keeps its low 16 bits.
int16_t EMUToTwips(int32_t emu);
int32_t TwipsToEMU(int16_t twips);
// A "w:spacing" line rule: 1 "auto", 2 "exact", 3 "atLeast" (any case), 0 for any other text.
int32_t SpacingLineRuleOf(const String* rule);
// "#RRGGBB" of an RGBA colour.
Ref<String> ShapeColorStringFromColor(uint32_t color);
// A copy without the control characters below U+0020 a run cannot hold (tab, line feed and
// carriage return stay), U+FFFE, U+FFFF and unpaired surrogates; markup characters are left for
// the writer to escape.
Ref<MutableString> ProcessTextForOutput(const String* text);

}  // namespace tsr::DOCXHelper
