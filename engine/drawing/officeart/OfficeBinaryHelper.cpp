#include "engine/drawing/officeart/OfficeBinaryHelper.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/drawing/officeart/OfficeArtShapes.h"

namespace tsr {

namespace {

OfficeArtFOPTE* primaryShapeProperty(OfficeArtSpContainer* container, uint16_t id) {
    return container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(id, 0);
}

}  // namespace

// ---- numbers

uint32_t OfficeBinaryHelper::UInt32FromDouble(double value) {
    if (!(value > 0)) return 0;  // NaN too
    if (value >= 4294967295.0) return 0xFFFFFFFFu;
    return uint32_t(value);
}

uint32_t OfficeBinaryHelper::AdjustValueFromFraction(double fraction) { return UInt32FromDouble(fraction * 21600.0); }

uint32_t OfficeBinaryHelper::FixedPointFromDouble(double value) {
    if (std::isnan(value)) return 0;
    value = std::clamp(value, -32768.0, 32767.0 + 65535.0 / 65536.0);
    auto whole = int32_t(std::trunc(value));
    auto fraction = int32_t(std::trunc((value - whole) * 65536.0));
    // The low half is an unsigned fraction: a negative one borrows from the whole part, so the
    // field reads back as whole + fraction / 65536 (-0.5 is -1 + 32768/65536, not 0 + 0x8000).
    if (fraction < 0) {
        whole -= 1;
        fraction += 65536;
    }
    return uint32_t(uint16_t(whole)) << 16 | uint16_t(fraction);
}

// ---- the shape record and plain properties

OfficeArtFSP* OfficeBinaryHelper::GetOrCreateShapeProp(OfficeArtSpContainer* container, OfficeBinaryInfo* info,
                                                       bool* created) {
    if (!container) return nullptr;
    bool made = false;
    OfficeArtFSP* shape = container->GetOrCreateShapeProp(1, &made);
    if (made) {
        shape->spid = info ? info->GetNextContainerID() : 0;
        shape->fBackground = true;
        shape->fHaveSpt = true;
    }
    if (created) *created = made;
    return shape;
}

void OfficeBinaryHelper::SetShapePropertyValue(OfficeArtSpContainer* container, uint16_t id, uint32_t value) {
    if (!container) return;
    primaryShapeProperty(container, id)->op = value;
}

void OfficeBinaryHelper::SetShapePropertyFlags(OfficeArtSpContainer* container, uint16_t id, uint32_t set,
                                               uint32_t clear) {
    if (!container) return;
    OfficeArtFOPTE* entry = primaryShapeProperty(container, id);
    entry->op = (entry->op | set) & ~clear;
}

// ---- fill and line

void OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(OfficeArtCOLORREF* colorValue, uint32_t color) {
    if (!colorValue) return;
    colorValue->red = uint8_t(color >> 24);
    colorValue->green = uint8_t(color >> 16);
    colorValue->blue = uint8_t(color >> 8);
    colorValue->fPaletteIndex = false;
    colorValue->fPaletteRGB = false;
    colorValue->fSystemRGB = true;
    colorValue->fSchemeIndex = false;
    colorValue->fSysIndex = false;
}

namespace {

uint32_t officeArtColorValue(uint32_t color) {
    OfficeArtCOLORREF value;
    OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(&value, color);
    return value.GetOp();
}

}  // namespace

void OfficeBinaryHelper::SetShapeFillColor(OfficeArtSpContainer* container, uint32_t color) {
    if (!container) return;
    const bool noFill = color == 0xFFFFFF00u;
    SetShapePropertyValue(container, 0x180, noFill ? 9 : 0);
    if (noFill) container->GetOrCreateShapePrimaryOptions()->DeleteProperty(0x181);
    else SetShapePropertyValue(container, 0x181, officeArtColorValue(color));
    SetShapePropertyValue(container, 0x1BF, noFill ? 0x100000 : 0x100010);
    SetShapePropertyFlags(container, 0x33F, 0x10000, 0x1);
}

void OfficeBinaryHelper::SetShapeFillOpacity(OfficeArtSpContainer* container, double opacity) {
    SetShapePropertyValue(container, 0x182, FixedPointFromDouble(opacity));
}

void OfficeBinaryHelper::SetShapeHasLine(OfficeArtSpContainer* container, bool on) {
    if (on) SetShapePropertyFlags(container, 0x1FF, 0x80008, 0);
    else SetShapePropertyFlags(container, 0x1FF, 0x80000, 0x8);
}

void OfficeBinaryHelper::SetShapeLineColor(OfficeArtSpContainer* container, uint32_t color) {
    SetShapePropertyValue(container, 0x1C0, officeArtColorValue(color));
}

void OfficeBinaryHelper::SetShapeLineThickness(OfficeArtSpContainer* container, double points) {
    const double units = std::round(points * 12700.0);
    int32_t value = 0;
    if (units >= 2147483647.0) value = INT32_MAX;
    else if (units <= -2147483648.0) value = INT32_MIN;
    else if (!std::isnan(units)) value = int32_t(units);
    SetShapePropertyValue(container, 0x1CB, uint32_t(value));
}

void OfficeBinaryHelper::SetShapeLineStyle(OfficeArtSpContainer* container, int32_t style) {
    int32_t cap = 2;
    const int32_t dashing = LineStyleToMSOLineStyles(style, &cap);
    SetShapePropertyValue(container, 0x1CE, uint32_t(dashing));
    SetShapePropertyValue(container, 0x1D7, uint32_t(cap));
}

void OfficeBinaryHelper::SetShapeLineOpacity(OfficeArtSpContainer* container, double opacity) {
    SetShapePropertyValue(container, 0x1C1, UInt32FromDouble(opacity * 65536.0));
}

// ---- shape geometry

void OfficeBinaryHelper::SetTriangleApexRatio(OfficeArtSpContainer* container, double ratio) {
    SetShapePropertyValue(container, 0x147, AdjustValueFromFraction(ratio));
}

void OfficeBinaryHelper::SetRectangleCornerRadiusRatio(OfficeArtSpContainer* container, double ratio) {
    SetShapePropertyValue(container, 0x147, AdjustValueFromFraction(ratio));
}

void OfficeBinaryHelper::SetRectangleTextBox(OfficeArtSpContainer* container, bool textBox) {
    if (container && container->shapeProp) container->shapeProp->SetInstance(textBox ? 202 : 1);
}

void OfficeBinaryHelper::SetRectangleRoundedCorners(OfficeArtSpContainer* container, bool rounded) {
    if (container && container->shapeProp) container->shapeProp->SetInstance(rounded ? 2 : 1);
}

void OfficeBinaryHelper::SetShapeAlignment(OfficeArtSpContainer* container, int32_t alignment) {
    SetShapePropertyValue(container, 0x87, alignment >= 0 && alignment <= 5 ? uint32_t(alignment) : 0);
}

void OfficeBinaryHelper::SetShapeRotation(OfficeArtSpContainer* container, double radians) {
    SetShapePropertyValue(container, 0x4, FixedPointFromDouble(radians / 6.28318530717958 * 360.0));
}

void OfficeBinaryHelper::SetShapeFlipX(OfficeArtSpContainer* container, bool flipped, OfficeBinaryInfo* info) {
    if (OfficeArtFSP* shape = GetOrCreateShapeProp(container, info)) shape->fFlipH = flipped;
}

void OfficeBinaryHelper::SetShapeFlipY(OfficeArtSpContainer* container, bool flipped, OfficeBinaryInfo* info) {
    if (OfficeArtFSP* shape = GetOrCreateShapeProp(container, info)) shape->fFlipV = flipped;
}

// ---- arrowheads

namespace {

void setLineEndKind(OfficeArtSpContainer* container, uint16_t id, int32_t style) {
    OfficeBinaryHelper::SetShapePropertyValue(container, id,
                                              uint32_t(OfficeBinaryHelper::MSOLINEENDFromArrowheadStyle(style)));
}

// Widths and lengths share their classes' thresholds.
void setLineEndSize(OfficeArtSpContainer* container, uint16_t id, double size) {
    OfficeBinaryHelper::SetShapePropertyValue(container, id, uint32_t(OfficeBinaryHelper::WidthToLineEndWidth(size)));
}

}  // namespace

void OfficeBinaryHelper::SetLineStartArrow(OfficeArtSpContainer* c, int32_t style) { setLineEndKind(c, 0x1D0, style); }
void OfficeBinaryHelper::SetLineEndArrow(OfficeArtSpContainer* c, int32_t style) { setLineEndKind(c, 0x1D1, style); }
void OfficeBinaryHelper::SetLineStartArrowWidth(OfficeArtSpContainer* c, double width) {
    setLineEndSize(c, 0x1D2, width);
}
void OfficeBinaryHelper::SetLineEndArrowWidth(OfficeArtSpContainer* c, double width) {
    setLineEndSize(c, 0x1D4, width);
}
void OfficeBinaryHelper::SetLineStartArrowLength(OfficeArtSpContainer* c, double length) {
    setLineEndSize(c, 0x1D3, length);
}
void OfficeBinaryHelper::SetLineEndArrowLength(OfficeArtSpContainer* c, double length) {
    setLineEndSize(c, 0x1D5, length);
}

// ---- conversions

int32_t OfficeBinaryHelper::LineStyleToMSOLineStyles(int32_t style, int32_t* cap) {
    if (cap) *cap = 2;
    switch (style) {
        case 1: return 2;
        case 2: return 1;
        case 3: return 7;
        case 4:
            if (cap) *cap = 0;
            return 5;
        default: return 0;
    }
}

int32_t OfficeBinaryHelper::MSOLineStylesToLineStyle(int32_t dashing, int32_t cap) {
    switch (dashing) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 8: return 2;
        case 5: return cap == 0 ? 4 : cap == 1 || cap == 2 ? 1 : 0;
        case 7:
        case 9:
        case 10: return 3;
        default: return 0;
    }
}

int32_t OfficeBinaryHelper::MSOLINEENDFromArrowheadStyle(int32_t style) { return style >= 1 && style <= 5 ? style : 0; }

int32_t OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(int32_t lineEnd) {
    return lineEnd >= 1 && lineEnd <= 5 ? lineEnd : 0;
}

int32_t OfficeBinaryHelper::WidthToLineEndWidth(double width) {
    if (width >= 0.25) return 2;
    return width >= 0.15 ? 1 : 0;
}

int32_t OfficeBinaryHelper::LengthToLineEndLength(double length) { return WidthToLineEndWidth(length); }

double OfficeBinaryHelper::LineEndWidthToWidth(int32_t lineEndWidth) {
    if (lineEndWidth == 0) return 0.1;
    return lineEndWidth == 2 ? 0.3 : 0.2;
}

double OfficeBinaryHelper::LineEndLengthToLength(int32_t lineEndLength) { return LineEndWidthToWidth(lineEndLength); }

}  // namespace tsr
