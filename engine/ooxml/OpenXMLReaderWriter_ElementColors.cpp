/*
 * Resolves a parsed colour element to one colour value: the first kind it holds, asked for in the
 * order scheme, sRGB, system, gives the base colour, and that same element's transforms are then
 * applied to it. The theme-only entry takes the document from the hook and runs through the same
 * code.
 */
#include "engine/ooxml/OpenXMLReaderWriter_ElementColors.h"

#include "engine/ooxml/DML_ChoiceBases.h"
#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"

namespace tsr::OpenXMLReaderWriter {

bool GetOpenXMLColor(OpenXMLDocument* document, const DML_20_1_ClrBase* colorChoice, const XMLTag* placeholderColorTag,
                     const XMLTag* clrMapTag, uint32_t* color, OpenXMLSetupShapeHelper* hook) {
    if (!colorChoice) return false;
    uint32_t value = kNoThemeColor;
    if (const DML_20_1_2_3_schemeClr* scheme = colorChoice->m_schemeClr.get()) {
        value = GetSchemeColor(document, scheme->m_psVal_.get(), placeholderColorTag, clrMapTag, hook);
        value = OpenXMLHelper::ApplyOpenXMLColorTransforms(scheme, value);
    } else if (const DML_20_1_2_3_srgbClr* srgb = colorChoice->m_srgbClr.get()) {
        value = OpenXMLHelper::ColorFromColorString(srgb->m_psVal_.get(), kNoThemeColor);
        value = OpenXMLHelper::ApplyOpenXMLColorTransforms(srgb, value);
    } else if (const DML_20_1_2_3_sysClr* system = colorChoice->m_sysClr.get(); system && system->m_psLastClr) {
        value = OpenXMLHelper::ColorFromColorString(system->m_psLastClr.get(), kNoThemeColor);
        value = OpenXMLHelper::ApplyOpenXMLColorTransforms(system, value);
    } else {
        return false;
    }
    // The out pointer may be null when a caller only wants to know whether there is a colour.
    if (color) *color = value;
    return true;
}

bool GetOpenXMLThemeColor(const DML_20_1_ClrBase* colorChoice, uint32_t* color, OpenXMLSetupShapeHelper* hook) {
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    return GetOpenXMLColor(document, colorChoice, nullptr, nullptr, color, hook);
}

}  // namespace tsr::OpenXMLReaderWriter
