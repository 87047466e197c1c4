#include <iterator>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/ooxml/OpenXMLDrawingAttributeValue.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLHelper.h"

using namespace std::string_view_literals;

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
    {u"a:lumMod", kPercentage, CTH::ApplyLuminanceModulation, nullptr},
    {u"a:lumOff", kPercentage, CTH::ApplyLuminanceOffset, nullptr},
    {u"a:alpha", kPercentage, CTH::ApplyAlpha, nullptr},
    {u"a:tint", kPercentage, CTH::ApplyLinearTint, nullptr},
    {u"a:shade", kPercentage, CTH::ApplyLinearShade, nullptr},
    {u"a:satMod", kPercentage, CTH::ApplySaturationModulation, nullptr},
    {u"a:alphaMod", kPercentage, CTH::ApplyAlphaModulation, nullptr},
    {u"a:alphaOff", kPercentage, CTH::ApplyAlphaOffset, nullptr},
    {u"a:red", kPercentage, CTH::ApplyRed, nullptr},
    {u"a:redMod", kPercentage, CTH::ApplyRedModulation, nullptr},
    {u"a:redOff", kPercentage, CTH::ApplyRedOffset, nullptr},
    {u"a:green", kPercentage, CTH::ApplyGreen, nullptr},
    {u"a:greenMod", kPercentage, CTH::ApplyGreenModulation, nullptr},
    {u"a:greenOff", kPercentage, CTH::ApplyGreenOffset, nullptr},
    {u"a:blue", kPercentage, CTH::ApplyBlue, nullptr},
    {u"a:blueMod", kPercentage, CTH::ApplyBlueModulation, nullptr},
    {u"a:blueOff", kPercentage, CTH::ApplyBlueOffset, nullptr},
    {u"a:hue", kAngle, CTH::ApplyHue, nullptr},
    {u"a:hueMod", kPercentage, CTH::ApplyHueModulation, nullptr},
    {u"a:hueOff", kAngle, CTH::ApplyHueOffset, nullptr},
    {u"a:sat", kPercentage, CTH::ApplySaturation, nullptr},
    {u"a:satOff", kPercentage, CTH::ApplySaturationOffset, nullptr},
    {u"a:lum", kPercentage, CTH::ApplyLuminance, nullptr},
    {u"a:comp", kNone, nullptr, CTH::ApplyComplement},
    {u"a:gamma", kNone, nullptr, CTH::ApplyGamma},
    {u"a:gray", kNone, nullptr, CTH::ApplyGray},
    {u"a:inv", kNone, nullptr, CTH::ApplyInverse},
    {u"a:invGamma", kNone, nullptr, CTH::ApplyInverseGamma},
};
// clang-format on

// The entry of the transform a child names, in the colour element's namespace (or both in none),
// or null.
const ColorTransformEntry* colorTransformNamed(const XMLTag* child, std::u16string_view prefix) {
    const std::u16string_view name = child->NameView();
    const size_t colon = name.find(u':');
    const std::u16string_view childPrefix =
        colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
    if (!drawingTextEquals(childPrefix, prefix)) return nullptr;
    const std::u16string_view local = colon == std::u16string_view::npos ? name : name.substr(colon + 1);
    if (local.empty()) return nullptr;
    for (const ColorTransformEntry& entry : kColorTransformTable)
        if (drawingTextEquals(entry.name.substr(2), local)) return &entry;
    return nullptr;
}

// Colour elements are nearly always in the a namespace, and so are their transforms: a child is
// one when its whole name is one of the table's, found by its length and a unit.
constexpr auto colorTransformNameAt = [](size_t i) { return kColorTransformTable[i].name; };
constexpr auto kColorTransformNameIndex = drawingNameIndexOf<std::size(kColorTransformTable)>(colorTransformNameAt);

// The argument of a transform with one: a percentage, or an angle as a fraction of the full
// circle, which the helper takes.
double colorTransformArgument(const XMLTag* child, ColorTransformArgument argument) {
    const OpenXMLReaderWriter::DrawingAttributeValue value =
        OpenXMLReaderWriter::drawingAttributeValueOf(child, u"val"sv);
    Ref<String> decoded;
    const std::u16string_view text = OpenXMLReaderWriter::drawingAttributeText(value, &decoded);
    return argument == kAngle ? angleFromText(text) / 360.0 : percentageFromText(text);
}

uint32_t applyColorTransform(const ColorTransformEntry& entry, const XMLTag* child, uint32_t color) {
    if (entry.argument == kNone) return entry.plain(color);
    return entry.withValue(color, colorTransformArgument(child, entry.argument));
}

}  // namespace

uint32_t ApplyColorTransforms(const XMLTag* colorTag, uint32_t color) {
    // Most colours have no transform: their names are not looked at.
    if (!colorTag || colorTag->GetSubTagCount() == 0) return color;
    // Read for every colour of every shape: the prefix and values are read in place, and a parsed
    // name, whose prefix is what comes before its colon, is asked whether it begins "a:" alone.
    bool inA = false;
    std::u16string_view prefixView;
    if (!colorTag->NameOverride()) {
        const std::u16string_view name = colorTag->NameView();
        inA = name.size() >= 2 && name[0] == u'a' && name[1] == u':';
    }
    if (!inA) {
        prefixView = colorTag->NamespaceView();
        inA = prefixView.size() == 1 && prefixView[0] == u'a';
    }
    for (const XMLTag* child : colorTag->m_pSubTags) {
        if (!child) continue;
        const ColorTransformEntry* entry = nullptr;
        if (inA) {
            const int32_t position = drawingIndexedName(kColorTransformNameIndex, child->NameView());
            entry = position >= 0 ? &kColorTransformTable[position] : nullptr;
        } else {
            entry = colorTransformNamed(child, prefixView);
        }
        if (entry) color = applyColorTransform(*entry, child, color);
    }
    return color;
}

}  // namespace tsr::OpenXMLHelper
