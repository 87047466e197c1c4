#pragma once
// Class-level operations of the XML office formats: the text of attribute values to engine values
// and back (booleans, integers, reals, percentages, angles, colours, dates, image types), typed
// attributes of an element, the XML declaration and qualified names, the name of a part's
// relationships part, and whether a stream holds an encrypted package rather than a zip.
//
// Colours are 0xRRGGBBAA (alpha in the low byte). Percentages are fractions (1.0 = 100 %) stored
// in thousandths of a percent; angles are degrees stored in 60000ths of a degree. None of these
// operations fails: missing values give the documented defaults and text that is not a number
// reads as 0.
#include <cstdint>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {
class BaseBinaryInputStream;
class ErrorOb;
class ObjectRef;
class OpenXMLBase;
class OpenXMLGrpXfrm;
class XMLAttribute;
class XMLTag;
}  // namespace tsr

namespace tsr::OpenXMLHelper {

// Image types of ImageTypeFromFilename and GetImageTypeMediaFormat.
enum : int32_t {
    kImageTypeUnknown = 0,
    kImageTypeJPEG = 1,
    kImageTypePNG = 2,
    kImageTypeEMF = 3,
    kImageTypeWMF = 4,
    kImageTypePICT = 5,
    kImageTypeDIB = 6,
    kImageTypeTIFF = 7,
    kImageTypeGIF = 8,
};

// --- values ------------------------------------------------------------------------------
// False for null, "0", and "no", "false", "f", "off" in any case; true for anything else, the
// empty text and "00" included.
bool BoolFromString(const String* text);
Ref<String> StringFromBool(bool value);
// Leading blanks and a sign, then digits up to the first non-digit; 0 for null or no digit.
// Values beyond 32 bits stop at the nearest limit.
int32_t NumberFromString(const String* text);
// The same reading of text that is not (yet) a string.
int32_t NumberFromText(std::u16string_view text);
// The same reading, but false (value untouched) for null and for a number beyond 32 bits: a
// length or index that overflows counts as not given rather than as the nearest limit.
// An attribute's text without its quotes, read where it lies; only text holding a character
// reference is decoded, into *decoded, which then owns what the view shows.
std::u16string_view attributeTextInPlace(const XMLAttribute* attribute, Ref<String>* decoded);
// Whether the text holds an '&' (a character reference to decode).
bool drawingTextHasAmpersand(std::u16string_view text);
bool numberFromStringChecked(const String* text, int32_t* value);
Ref<String> StringFromNumber(int32_t value);
// The longest decimal prefix in the C locale; 0.0 for null or no number.
double RealFromString(const String* text);
// "50%" and "50000" are both 0.5; 0.0 for null or empty.
double PercentageFromString(const String* text);
// 60000ths of a degree to degrees; 0.0 for null or empty.
double AngleFromString(const String* text);
// The stored value is unsigned: the fraction is cut off and a negative value is written as 0.
// The same readings over text in place (an attribute's value as attributeText gives it); the
// String forms above are these, with null read as the empty text.
bool boolFromText(std::u16string_view text);
double realFromText(std::u16string_view text);
double percentageFromText(std::u16string_view text);
double angleFromText(std::u16string_view text);
// angleFromText of an attribute's value (as attributeTextOf gives it); 0.0 for null.
double angleAttributeOf(const XMLAttribute* attribute);
Ref<String> StringFromPercentage(double value);
Ref<String> StringFromAngle(double value);

// A colour name (exact case), "auto" for the default, or hexadecimal RRGGBB with one optional
// leading "#". Eight digits are AARRGGBB, read for their colour (the result is opaque). Null,
// empty, non-hexadecimal text and more than eight digits give the default.
uint32_t ColorFromColorString(const String* text, uint32_t defaultColor);
// Null for a colour whose alpha is 0, and for a colour that is no name when hex is not allowed.
uint32_t colorFromColorText(std::u16string_view text, uint32_t defaultColor);
Ref<String> ColorStringFromColor(uint32_t color, bool useNames, bool allowHex, bool withHash, bool withAlpha);
// The colour after the transform children of a colour element (lumMod, tint, alpha and the rest,
// in the element's own namespace), each applied in document order to the running colour; children
// of other names are passed over. A null element leaves the colour as it is.
uint32_t ApplyColorTransforms(const XMLTag* colorTag, uint32_t color);

// "YYYY-MM-DDThh:mm:ss" with an optional zone ("Z" or "+hh:mm"/"-hh:mm"); text without a zone is
// read in the machine's time zone. Missing pieces count 0; null gives null.
Ref<Date> DateFromString(const String* text);
// The date's UTC fields as "YYYY-MM-DDThh:mm:ssZ"; null gives null.
Ref<String> StringFromDate(const Date* date);

// --- typed attributes --------------------------------------------------------------------
// An attribute's value as GetUnquotedAttributeValue gives it (quotes off, references decoded),
// but read where it lies: the drawing reader reads several values of every shape, and copies of
// them were much of its time. The text is valid while the element and `decoded` are.
struct AttributeText {
    bool present = false;
    std::u16string_view text;
    Ref<String> decoded;  // owns the text when the value held a character reference
    explicit operator bool() const { return present; }
};
AttributeText attributeText(const XMLTag* tag, const String* name);
// The same of an attribute already found (null gives an absent text).
AttributeText attributeTextOf(const XMLAttribute* attribute);
// The first attribute of that full name, or null (FindAttribute's answer).
const XMLAttribute* drawingAttributeNamed(const XMLTag* tag, const String* name);
// The same with the name as text: a name known when the program is built needs no string made and
// kept for it, nor a look through one.
const XMLAttribute* drawingAttributeNamedText(const XMLTag* tag, std::u16string_view name);
// -1 when the attribute is missing, else 1 or 0 by BoolFromString.
int32_t GetAttributeBooleanEx(const XMLTag* tag, const String* name);
bool GetAttributeBoolean(const XMLTag* tag, const String* name);
int32_t GetAttributeNumberEx(const XMLTag* tag, const String* name, int32_t defaultValue);
int32_t GetAttributeNumber(const XMLTag* tag, const String* name);
double GetAttributeRealEx(const XMLTag* tag, const String* name, double defaultValue);
double GetAttributeReal(const XMLTag* tag, const String* name);
void SetAttributeBoolean(XMLTag* tag, const String* name, bool value);
void SetAttributeNumber(XMLTag* tag, const String* name, int32_t value);
// Two decimals with a "." whatever the locale.
void SetAttributeReal(XMLTag* tag, const String* name, double value);
// numberFromStringChecked of the attribute: false for a missing attribute and for one whose
// number overflows 32 bits, which the readers of drawings then treat alike.
bool readIntegerAttribute(const XMLTag* tag, const String* name, int32_t* value);
// The same of an attribute already found (null counts as missing).
bool readIntegerAttributeOf(const XMLAttribute* attribute, int32_t* value);

// --- image types -------------------------------------------------------------------------
int32_t ImageTypeFromFilename(const String* filename);
// "media/img%d.png" and the like for a new picture part; null for an unknown type.
Ref<String> GetImageTypeMediaFormat(int32_t imageType);

// --- names and declarations --------------------------------------------------------------
// "/word/document.xml" gives "/word/_rels/document.xml.rels"; a name without "/" gets "_rels/".
Ref<String> RelTargetFromTarget(const String* path);
// Names the declaration "xml" with version 1.0, encoding UTF-8 and standalone yes, in that order.
void SetupXMLHeaderTag(XMLTag* headerTag);
// "prefix:name", or a copy of the name when the prefix is null or empty.
Ref<String> CreateXMLTagName(const String* prefix, const String* name);

// Whether the stream goes on with D0 CF (a compound file: an encrypted package). The read
// position is left where it was.
bool IsStreamPasswordProtected(BaseBinaryInputStream* stream, ErrorOb* unused);

// --- element lookups of the drawing readers ------------------------------------------------
// The prefix of the element's name ("a" for "a:xfrm"), empty without one; a view into the
// element's name, valid while the element is.
std::u16string_view tagPrefixView(const XMLTag* tag);
// The element's name without its prefix ("xfrm" for "a:xfrm"); a view, as above.
std::u16string_view tagLocalNameView(const XMLTag* tag);
// The first child whose name without its prefix is localName, whatever the prefix; null for none
// or no tag.
XMLTag* findChildByLocalName(const XMLTag* tag, std::u16string_view localName);
// The first child named prefix:localName (localName alone for an empty prefix), or null.
XMLTag* findDrawingChild(const XMLTag* tag, std::u16string_view prefix, std::u16string_view localName);
// The first child whose full name is qualifiedName, or null.
XMLTag* findDrawingChildNamed(const XMLTag* tag, std::u16string_view qualifiedName);

// --- DrawingML properties ------------------------------------------------------------------
// Out arguments are written only when the property is present; the caller's value is the
// default. Lengths are inches, line widths points.

// The first child of that name; else the first of that name inside the mc:Fallback of an
// mc:AlternateContent child, in order. mc:Choice is never read.
XMLTag* FindSubTagOrFallback(const XMLTag* tag, const String* name);
// The fill of a shading element (val, color and fill in its own namespace).
uint32_t ColorFromShdTag(const XMLTag* shdTag);
// The fill colour, or transparent white without one; pattern and pattern colour do not count.
uint32_t ColorFromShd(const String* pattern, const String* patternColor, const String* fill);
// dk1 0, lt1 1, dk2 2, lt2 3, accent1..6 4..9, hlink 10, folHlink 11; 0xFFFFFFFF otherwise.
uint32_t GetClrSchemeIndex(const String* name);
// The 54 preset pattern names in character-code order, 0..53; -1 for any other (case matters).
int32_t PatternTypeFromPatternValue(const String* name);
int32_t patternTypeFromPatternText(std::u16string_view name);
// Preset dash name to dash style: solid 0, dotted 1, dashed 2, long dashes 3, system dots 4.
int32_t LineStyleFromPrstDash(const String* name);
int32_t lineStyleFromPrstDashText(std::u16string_view name);
// The model's dash style nearest a custom pattern's first dash and space (fractions of the line
// width); 0, solid, for no usable pattern.
int32_t lineStyleFromCustomDash(double dash, double space);
// spPr (in the element's own namespace), then its a:xfrm.
XMLTag* GetXMLXFrmTagFromXMLPicTag(const XMLTag* tag);
// The line of spPr/a:ln: width (points), solid sRGB colour, its alpha, and a dash style from a
// shorter table than LineStyleFromPrstDash. True when width, colour or dash was read.
bool GetLineDetailsFromXMLPicTag(const XMLTag* tag, uint32_t* color, double* width, int32_t* dash, double* alpha);
// The prst of spPr/a:prstGeom; the spPr (null without one) goes into the holder.
Ref<String> GetShapePrst(const XMLTag* shapeTag, ObjectRef* spPrHolder);
// The readers of the element's a:bodyPr; false without it or without the attribute.
// Anchoring: 0 top, 1 middle, 2 bottom, 3..5 the same centred horizontally.
bool GetETAT(const XMLTag* tag, int32_t* anchoring);
bool GetLeftInset(const XMLTag* tag, double* inches);
bool GetRightInset(const XMLTag* tag, double* inches);
bool GetTopInset(const XMLTag* tag, double* inches);
bool GetBottomInset(const XMLTag* tag, double* inches);
bool GetWrapText(const XMLTag* tag, bool* wrap);
// Whether the body states its autofit (a:normAutofit, a:noAutofit, a:spAutoFit); grows is whether
// it is a:spAutoFit, the shape resized to its text.
bool GetShapeGrowsToText(const XMLTag* tag, bool* grows);
// True when a:bodyPr has a:normAutofit; its fontScale and lnSpcReduction as fractions.
bool GetNormAutoFitInfo(const XMLTag* tag, double* fontScale, double* lineSpacingReduction);
// 0 none, 1 triangle, 2 stealth, 3 diamond, 4 oval, 5 arrow; unknown names are none.
int32_t ArrowheadStyleFromString(const String* name);
int32_t arrowheadStyleFromText(std::u16string_view name);
Ref<String> StringFromArrowheadStyle(int32_t style);
// sm 0.25, med 0.5, lg 0.75; anything else 0.5.
double ArrowheadDimensionFromString(const String* name);
double arrowheadDimensionFromText(std::u16string_view name);
Ref<String> StringFromArrowheadDimension(double dimension);
// ApplyColorTransforms on the element the object stands over.
uint32_t ApplyOpenXMLColorTransforms(const OpenXMLBase* colorObject, uint32_t color);
bool GetNoFill(const XMLTag* tag);
// Flips, rotation, offset, extent, child offset and child extent of a group's a:xfrm.
void GetGroupTransformValues(const XMLTag* xfrmTag, OpenXMLGrpXfrm* transform);
// Offset and extent only.
void GetGraphicFrameTransformValues(const XMLTag* xfrmTag, OpenXMLGrpXfrm* transform);
// Adjust guides of a:prstGeom/a:avLst, found by name ignoring case; values are fractions.
bool GetAdjustPercentage(const XMLTag* prstGeomTag, double* value);
bool GetAdjust1Percentage(const XMLTag* prstGeomTag, double* value);
bool DoGetAdjustPercentage(const XMLTag* prstGeomTag, const String* guideName, double* value);
// Through the shape's p:spPr (made when missing) and its a:prstGeom (a shape without one is left
// alone); a missing guide, and a missing a:avLst, are made.
void SetAdjustPercentage(XMLTag* shapeTag, double value);
void SetAdjust1Percentage(XMLTag* shapeTag, double value);
void DoSetAdjustPercentage(XMLTag* shapeTag, const String* guideName, double value);
void RemoveAdjustGuide(XMLTag* shapeTag);
void RemoveAdjust1Guide(XMLTag* shapeTag);
void DoRemoveGuide(XMLTag* shapeTag, const String* guideName);
XMLTag* FindGuide(const XMLTag* prstGeomTag, const String* guideName);
// "val 50000" is 0.5; any other formula 0.0.
double GetFormulaValueFromString(const String* formula);
Ref<String> GetStringFromFormulaValue(double value);
// a:lvl1pPr for level 0, and so on; null for a null list style.
XMLTag* GetListLevelXMLTag(const XMLTag* listStyleTag, int32_t level);
// nvPicPr (for a pic) or nvSpPr, then nvPr, then ph, all in the shape's own namespace.
XMLTag* GetShapePlaceholderTag(const XMLTag* shapeTag);

}  // namespace tsr::OpenXMLHelper
