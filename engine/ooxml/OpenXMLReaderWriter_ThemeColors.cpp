#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"

namespace tsr::OpenXMLReaderWriter {

bool GetThemeClrTagColor_(const XMLTag* tag, uint32_t* color, OpenXMLSetupShapeHelper* /*hook*/) {
    if (!tag) return false;
    static const Ref<String> srgbClr = String::literal(u"srgbClr");
    static const Ref<String> sysClr = String::literal(u"sysClr");
    static const Ref<String> val = String::literal(u"val");
    static const Ref<String> lastClr = String::literal(u"lastClr");
    const Ref<String> prefix = tag->GetNamespace();
    const XMLTag* found = tag->FindSubTagEx(prefix.get(), srgbClr.get(), 0);
    uint32_t value = kNoThemeColor;
    if (found) {
        const Ref<String> text = found->GetUnquotedAttributeValue(val.get());
        value = OpenXMLHelper::ColorFromColorString(text.get(), kNoThemeColor);
    } else {
        found = tag->FindSubTagEx(prefix.get(), sysClr.get(), 0);
        const Ref<String> text = found ? found->GetUnquotedAttributeValue(lastClr.get()) : nullptr;
        if (!text) return false;
        value = OpenXMLHelper::ColorFromColorString(text.get(), kNoThemeColor);
    }
    value = OpenXMLHelper::ApplyColorTransforms(found, value);
    if (color) *color = value;
    return true;
}

uint32_t GetThemeColor_(uint32_t index, OpenXMLSetupShapeHelper* hook) {
    XMLDocument* theme = hook ? hook->GetThemeXMLDocument() : nullptr;
    const XMLTag* root = theme ? theme->GetRootTag() : nullptr;
    if (!root) return kNoThemeColor;
    static const Ref<String> themeElements = String::literal(u"themeElements");
    static const Ref<String> clrScheme = String::literal(u"clrScheme");
    const Ref<String> prefix = root->GetNamespace();
    const XMLTag* elements = root->FindSubTagEx(prefix.get(), themeElements.get(), 0);
    const XMLTag* scheme = elements ? elements->FindSubTagEx(prefix.get(), clrScheme.get(), 0) : nullptr;
    if (!scheme) return kNoThemeColor;
    // Files number the pairs light first; the scheme lists dark first.
    const uint32_t position = index < 4 ? (index ^ 1u) : index;
    const XMLTag* entry = position < scheme->GetSubTagCount() ? scheme->GetSubTag(position) : nullptr;
    uint32_t color = kNoThemeColor;
    if (!entry || !GetThemeClrTagColor_(entry, &color, hook)) return kNoThemeColor;
    return color;
}

}  // namespace tsr::OpenXMLReaderWriter
