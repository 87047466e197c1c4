#include "engine/formats/xlsx/XLSXReaderWriter_Borders.h"

#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::XLSXReaderWriter {

namespace {

// The name written for each engine code; reading takes the first code of a name, so code 4
// ("dashed" as well) never comes back.
// clang-format off
constexpr std::u16string_view kXLSXEngineBorderNames[] = {
    u"none", u"thin", u"dotted", u"dashed", u"dashed", u"dashDotDot", u"dashDot", u"mediumDashDotDot",
    u"slantDashDot", u"mediumDashDot", u"mediumDashed", u"medium", u"thick", u"double",
};
// clang-format on
constexpr uint32_t kXLSXEngineBorderThin = 1;

}  // namespace

uint32_t GetBorderStyleFromTag(const XMLTag* side, uint32_t* color) {
    if (!side) return 0;
    const Ref<String> style = side->GetUnquotedAttributeValue(String::literal(u"style").get());
    // An empty style says no more than a missing one, as it does for the part's own side codes.
    if (!style || style->empty() || style->view() == u"none") return 0;
    uint32_t code = kXLSXEngineBorderThin;
    for (uint32_t i = 0; i < std::size(kXLSXEngineBorderNames); ++i) {
        if (kXLSXEngineBorderNames[i] == style->view()) {
            code = i;
            break;
        }
    }
    if (color) {
        if (const XMLTag* colorTag =
                side->FindSubTagEx(side->GetNamespace().get(), String::literal(u"color").get(), 0)) {
            if (const Ref<String> rgb = colorTag->GetUnquotedAttributeValue(String::literal(u"rgb").get()))
                *color = OpenXMLHelper::ColorFromColorString(rgb.get(), 0xFF);
        }
    }
    return code;
}

void AddBorderStyleAndColor(XMLTag* side, uint32_t code, uint32_t color) {
    if (!side) return;
    const std::u16string_view name =
        code < std::size(kXLSXEngineBorderNames) ? kXLSXEngineBorderNames[code] : kXLSXEngineBorderNames[1];
    side->SetAttribute(String::literal(u"style").get(), String::create(name).get());
    XMLTag* colorTag = side->CreateSubTag(String::literal(u"color").get(), false);
    const Ref<String> rgb = OpenXMLHelper::ColorStringFromColor(color, false, true, false, true);
    if (rgb) colorTag->AddAttribute(String::literal(u"rgb").get(), rgb.get());
}

}  // namespace tsr::XLSXReaderWriter
