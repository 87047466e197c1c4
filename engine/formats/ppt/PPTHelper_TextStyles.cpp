// The conversions of text values between slide-show records and the model, and the values a text
// type has when nothing in the file gives one.
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"

namespace tsr::PPTHelper {

int32_t TextAlignmentFromTextAlignmentEnum(int32_t alignment) {
    if (alignment >= 0 && alignment <= 3) return alignment;
    // The model has no distributed alignments: they read as justified.
    if (alignment >= 4 && alignment <= 6) return 3;
    return 0;
}

int32_t TextAlignmentEnumFromTextAlignment(int32_t alignment) {
    return alignment >= 1 && alignment <= 3 ? alignment : 0;
}

double ParaSpacingToLogicalUnit(int16_t spacing, double fontSize) {
    if (spacing >= 1) return spacing * fontSize / 100;
    return -double(spacing) / 576;
}

uint32_t ColorFromColorIndexStruct(const ColorIndexStruct* color, const SlideSchemeColorSchemeAtom* scheme) {
    constexpr uint32_t kBlack = 0x000000FF;
    if (!color) return kBlack;
    auto rgba = [](uint8_t red, uint8_t green, uint8_t blue) {
        return uint32_t(red) << 24 | uint32_t(green) << 16 | uint32_t(blue) << 8 | 0xFF;
    };
    if (color->index == 0xFE) return rgba(color->red, color->green, color->blue);
    if (color->index > 7 || !scheme || color->index >= scheme->rgSchemeColor.size()) return kBlack;
    const ColorStruct* entry = scheme->rgSchemeColor[color->index].get();
    return entry ? rgba(entry->red, entry->green, entry->blue) : kBlack;
}

namespace {

template <class T>
bool giveTextStyleDefault(T value, T* place) {
    if (place) *place = value;
    return true;
}

}  // namespace

bool GetDefaultAlignmentForType(int32_t textType, int32_t* alignment) {
    switch (textType) {
        case 0:
        case 1: return giveTextStyleDefault<int32_t>(0, alignment);
        case 5:
        case 6: return giveTextStyleDefault<int32_t>(1, alignment);
        default: return false;
    }
}

bool GetDefaultHasBulletForType(int32_t textType) { return textType == 1; }

bool GetDefaultLineSpacingForType(int32_t, int16_t*) { return false; }

bool GetDefaultSpaceBeforeForType(int32_t, int16_t*) { return false; }

bool GetDefaultSpaceAfterForType(int32_t, int16_t*) { return false; }

bool GetDefaultLeftMarginForType(int32_t, int16_t*) { return false; }

bool GetDefaultFontSizeForType(int32_t textType, int16_t* points) {
    switch (textType) {
        case 0:
        case 6: return giveTextStyleDefault<int16_t>(44, points);
        case 1:
        case 5:
        case 7:
        case 8: return giveTextStyleDefault<int16_t>(32, points);
        default: return false;
    }
}

}  // namespace tsr::PPTHelper
