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

#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {
class BaseBinaryInputStream;
class ErrorOb;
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
Ref<String> StringFromNumber(int32_t value);
// The longest decimal prefix in the C locale; 0.0 for null or no number.
double RealFromString(const String* text);
// "50%" and "50000" are both 0.5; 0.0 for null or empty.
double PercentageFromString(const String* text);
// 60000ths of a degree to degrees; 0.0 for null or empty.
double AngleFromString(const String* text);
// The stored value is unsigned: the fraction is cut off and a negative value is written as 0.
Ref<String> StringFromPercentage(double value);
Ref<String> StringFromAngle(double value);

// A colour name (exact case), "auto" for the default, or hexadecimal RRGGBB with one optional
// leading "#". Eight digits are AARRGGBB, read for their colour (the result is opaque). Null,
// empty, non-hexadecimal text and more than eight digits give the default.
uint32_t ColorFromColorString(const String* text, uint32_t defaultColor);
// Null for a colour whose alpha is 0, and for a colour that is no name when hex is not allowed.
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

}  // namespace tsr::OpenXMLHelper
