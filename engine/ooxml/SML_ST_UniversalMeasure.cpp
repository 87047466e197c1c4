/*
 * Turns measure text into inches with one division, keeping no state.
 */
#include "engine/ooxml/SML_ST_UniversalMeasure.h"

#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

double SML_ST_UniversalMeasure::ToLogicalUnit(const String* text) {
    // "457200" gives 0.5; the divisor is a double.
    return static_cast<double>(OpenXMLHelper::NumberFromString(text)) / kEmuPerInch;
}

Ref<String> SML_ST_UniversalMeasure::FromLogicalUnit(double) { return nullptr; }

}  // namespace tsr
