#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::OpenXMLHelper {

namespace {

enum class ColorTransformArgument { kPercentage, kAngle, kNone };

struct ColorTransformEntry {
    std::u16string_view name;
    ColorTransformArgument argument;
    uint32_t (*withValue)(uint32_t, double);
    uint32_t (*plain)(uint32_t);
};

namespace CTH = ColorTransformHelper;
using enum ColorTransformArgument;

// The transforms that themes and shapes use most come first: a child's name is compared with the
// entries in order.
// clang-format off
constexpr ColorTransformEntry kColorTransformTable[] = {
    {u"lumMod", kPercentage, CTH::ApplyLuminanceModulation, nullptr},
    {u"lumOff", kPercentage, CTH::ApplyLuminanceOffset, nullptr},
    {u"alpha", kPercentage, CTH::ApplyAlpha, nullptr},
    {u"tint", kPercentage, CTH::ApplyTint, nullptr},
    {u"shade", kPercentage, CTH::ApplyShade, nullptr},
    {u"satMod", kPercentage, CTH::ApplySaturationModulation, nullptr},
    {u"alphaMod", kPercentage, CTH::ApplyAlphaModulation, nullptr},
    {u"alphaOff", kPercentage, CTH::ApplyAlphaOffset, nullptr},
    {u"red", kPercentage, CTH::ApplyRed, nullptr},
    {u"redMod", kPercentage, CTH::ApplyRedModulation, nullptr},
    {u"redOff", kPercentage, CTH::ApplyRedOffset, nullptr},
    {u"green", kPercentage, CTH::ApplyGreen, nullptr},
    {u"greenMod", kPercentage, CTH::ApplyGreenModulation, nullptr},
    {u"greenOff", kPercentage, CTH::ApplyGreenOffset, nullptr},
    {u"blue", kPercentage, CTH::ApplyBlue, nullptr},
    {u"blueMod", kPercentage, CTH::ApplyBlueModulation, nullptr},
    {u"blueOff", kPercentage, CTH::ApplyBlueOffset, nullptr},
    {u"hue", kAngle, CTH::ApplyHue, nullptr},
    {u"hueMod", kPercentage, CTH::ApplyHueModulation, nullptr},
    {u"hueOff", kAngle, CTH::ApplyHueOffset, nullptr},
    {u"sat", kPercentage, CTH::ApplySaturation, nullptr},
    {u"satOff", kPercentage, CTH::ApplySaturationOffset, nullptr},
    {u"lum", kPercentage, CTH::ApplyLuminance, nullptr},
    {u"comp", kNone, nullptr, CTH::ApplyComplement},
    {u"gamma", kNone, nullptr, CTH::ApplyGamma},
    {u"gray", kNone, nullptr, CTH::ApplyGray},
    {u"inv", kNone, nullptr, CTH::ApplyInverse},
    {u"invGamma", kNone, nullptr, CTH::ApplyInverseGamma},
};
// clang-format on

// The local name when the child is in the colour element's namespace (or both have none).
std::u16string_view colorTransformLocalName(const XMLTag* child, std::u16string_view prefix) {
    const std::u16string_view name = child->NameView();
    const size_t colon = name.find(u':');
    const std::u16string_view childPrefix =
        colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
    if (!drawingTextEquals(childPrefix, prefix)) return {};
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

uint32_t ApplyColorTransforms(const XMLTag* colorTag, uint32_t color) {
    // Most colours have no transform: their names are not looked at.
    if (!colorTag || colorTag->GetSubTagCount() == 0) return color;
    static const Ref<String> val = String::literal(u"val");
    // Read for every colour of every shape: the prefix and values are read in place.
    const std::u16string_view prefixView = colorTag->NamespaceView();
    for (uint32_t i = 0; i < colorTag->GetSubTagCount(); ++i) {
        const XMLTag* child = colorTag->GetSubTag(i);
        if (!child) continue;
        const std::u16string_view local = colorTransformLocalName(child, prefixView);
        if (local.empty()) continue;
        for (const ColorTransformEntry& entry : kColorTransformTable) {
            if (!drawingTextEquals(entry.name, local)) continue;
            if (entry.argument == kNone) {
                color = entry.plain(color);
            } else {
                const AttributeText text = attributeText(child, val.get());
                // The helper takes hue angles as fractions of the full circle.
                const double value =
                    entry.argument == kAngle ? angleFromText(text.text) / 360.0 : percentageFromText(text.text);
                color = entry.withValue(color, value);
            }
            break;
        }
    }
    return color;
}

}  // namespace tsr::OpenXMLHelper
