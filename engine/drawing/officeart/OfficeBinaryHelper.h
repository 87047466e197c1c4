#pragma once
// Class-level operations of the binary formats' drawings: the builders of new shape containers
// inside a kept drawing, the setters that carry drawing-object edits into a kept shape container's
// properties and flags, the conversions between the drawing model's line and arrowhead values and
// the OfficeArt enumerations, and the string encodings of the workbook format's records.
//
// Every double that becomes a fixed-width field is held to the field's range first (a value that is
// not a number becomes 0): converting an out-of-range double is undefined.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeArtCOLORREF;
class OfficeArtDgContainer;
class OfficeArtFSP;
class OfficeArtSpContainer;
class OfficeBinaryInfo;
class String;

namespace OfficeBinaryHelper {

// ---- new shapes in a kept drawing (the drawing needs its top group and drawing record)
// Each answers the new container, owned by the drawing, or none when the info hands out no group
// file block or the drawing lacks its top group or drawing record.
OfficeArtSpContainer* CreateLineContainer(OfficeArtDgContainer* drawing, uint16_t shapeType, uint32_t connectorStyle,
                                          OfficeBinaryInfo* info);
OfficeArtSpContainer* CreateEllipseContainer(OfficeArtDgContainer* drawing, OfficeBinaryInfo* info);
OfficeArtSpContainer* CreateTriangleContainer(OfficeArtDgContainer* drawing, OfficeBinaryInfo* info);
OfficeArtSpContainer* CreateRectangleContainer(OfficeArtDgContainer* drawing, OfficeBinaryInfo* info);
OfficeArtSpContainer* CreateShapeContainer(OfficeArtDgContainer* drawing, uint16_t shapeType, OfficeBinaryInfo* info);
// The shape type of a regular polygon of that many sides (diamond, pentagon, hexagon, octagon);
// 0 for a count no shape type names.
int32_t ShapeTypeOfRegularPolygon(uint32_t sides);

// ---- edits of a kept shape container (all in its primary property table, made when missing)
// The container's shape record; a missing one is made as a rectangle with the next shape id of
// info (0 without one), a background shape with a shape type.
OfficeArtFSP* GetOrCreateShapeProp(OfficeArtSpContainer* container, OfficeBinaryInfo* info, bool* created = nullptr);
// color is 0xRRGGBBAA; the alpha is dropped.
void SetOfficeArtCOLORREFFromColor(OfficeArtCOLORREF* colorValue, uint32_t color);
// 0xFFFFFF00 (white with no alpha) stands for no fill colour.
void SetShapeFillColor(OfficeArtSpContainer* container, uint32_t color);
void SetShapeFillOpacity(OfficeArtSpContainer* container, double opacity);
void SetShapeHasLine(OfficeArtSpContainer* container, bool on);
void SetShapeLineColor(OfficeArtSpContainer* container, uint32_t color);
void SetShapeLineThickness(OfficeArtSpContainer* container, double points);
void SetShapeLineStyle(OfficeArtSpContainer* container, int32_t style);
void SetShapeLineOpacity(OfficeArtSpContainer* container, double opacity);
void SetTriangleApexRatio(OfficeArtSpContainer* container, double ratio);
void SetRectangleCornerRadiusRatio(OfficeArtSpContainer* container, double ratio);
// These two change only an existing shape record.
void SetRectangleTextBox(OfficeArtSpContainer* container, bool textBox);
void SetRectangleRoundedCorners(OfficeArtSpContainer* container, bool rounded);
void SetLineStartArrow(OfficeArtSpContainer* container, int32_t style);
void SetLineEndArrow(OfficeArtSpContainer* container, int32_t style);
void SetLineStartArrowWidth(OfficeArtSpContainer* container, double width);
void SetLineEndArrowWidth(OfficeArtSpContainer* container, double width);
void SetLineStartArrowLength(OfficeArtSpContainer* container, double length);
void SetLineEndArrowLength(OfficeArtSpContainer* container, double length);
void SetShapeAlignment(OfficeArtSpContainer* container, int32_t alignment);
void SetShapeRotation(OfficeArtSpContainer* container, double radians);
void SetShapeFlipX(OfficeArtSpContainer* container, bool flipped, OfficeBinaryInfo* info);
void SetShapeFlipY(OfficeArtSpContainer* container, bool flipped, OfficeBinaryInfo* info);
void SetShapePropertyValue(OfficeArtSpContainer* container, uint16_t id, uint32_t value);
// The value becomes (value OR set) AND NOT clear.
void SetShapePropertyFlags(OfficeArtSpContainer* container, uint16_t id, uint32_t set, uint32_t clear);

// ---- numbers of the model as OfficeArt fields
// Truncated towards zero and held to 0 ... 0xFFFFFFFF.
uint32_t UInt32FromDouble(double value);
// value × 21600 (a fraction of the shape's size as an adjust value), truncated and held likewise.
uint32_t AdjustValueFromFraction(double fraction);
// 16.16 fixed point: the integral part truncated towards zero, the fraction × 65536 after it.
uint32_t FixedPointFromDouble(double value);

// ---- line and arrowhead values
int32_t LineStyleToMSOLineStyles(int32_t style, int32_t* cap);
// Not the inverse of the above: style 1 is written as dashing 2 and read back as style 2.
int32_t MSOLineStylesToLineStyle(int32_t dashing, int32_t cap);
int32_t MSOLINEENDFromArrowheadStyle(int32_t style);
int32_t ArrowheadStyleMSOLINEEND(int32_t lineEnd);
int32_t WidthToLineEndWidth(double width);
int32_t LengthToLineEndLength(double length);
double LineEndWidthToWidth(int32_t lineEndWidth);
double LineEndLengthToLength(int32_t lineEndLength);

// ---- strings
// Writes the text's UTF-16 units low byte first at buffer + offset, with a 16-bit zero after them
// when terminate is set; answers the offset after them. The caller sizes the buffer.
uint32_t UnicodeStringToData(const String* text, uint8_t* buffer, uint32_t offset, bool terminate);

// The workbook format's counted strings. A count holds at most 255 (short) or 65,535 (long)
// characters, so the writers write at most that many, the count matching them, and the byte
// lengths count what the writers write. An 8-bit block holds the characters below U+0100, one
// byte each, read back as the character of the same number.
uint32_t GetUnicodeStringByteLength(const String* text, bool force16Bit);
uint32_t GetShortUnicodeStringByteLength(bool withFlags, const String* text, bool force16Bit);
uint32_t GetLongUnicodeStringByteLength(bool withFlags, const String* text, bool force16Bit);
// A short stream raises "Read Error".
Ref<String> ReadShortUnicodeString(bool withFlags, BaseBinaryInputStream* stream);
Ref<String> ReadLongUnicodeString(bool withFlags, BaseBinaryInputStream* stream);
Ref<String> ReadBiff8UnicodeStringOfLength(BaseBinaryInputStream* stream, uint32_t count);
// The characters after count and flags, then the rich-text runs and extended data they announce,
// which are skipped.
Ref<String> ReadUnicodeStringWithLengthAndOptions(BaseBinaryInputStream* stream, uint32_t count, uint8_t flags);
bool WriteShortUnicodeString(bool withFlags, const String* text, bool force16Bit, BaseBinaryOutputStream* stream);
bool WriteLongUnicodeString(bool withFlags, const String* text, bool force16Bit, BaseBinaryOutputStream* stream);
bool WriteUnicodeStringWithFlags(const String* text, bool force16Bit, BaseBinaryOutputStream* stream);
bool WriteASCIIString(const String* text, BaseBinaryOutputStream* stream);

}  // namespace OfficeBinaryHelper

}  // namespace tsr
