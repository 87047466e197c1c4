#pragma once
// An attribute of a drawing element read where it lies, for the colour, fill and line readers:
// each reads a few attributes of names known when the program is built (val, idx, w, pos) of
// elements read for every shape, where a look by a name's string, and a second look at the value
// for a reference after the value was found, cost as much as the reading itself.
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::OpenXMLReaderWriter {

// The first attribute of the name (as drawingAttributeNamed finds it) and its text as written:
// without quotes, a reference not decoded.
struct DrawingAttributeValue {
    const XMLAttribute* attribute = nullptr;
    std::u16string_view written;
};

inline DrawingAttributeValue drawingAttributeValueOf(const XMLTag* tag, std::u16string_view name) {
    for (const XMLAttribute* attribute : tag->m_pAttributes) {
        if (OpenXMLHelper::drawingNameLengthRulesOut(attribute, name.size())) continue;
        if (OpenXMLHelper::drawingTextEquals(attribute->NameView(), name))
            return {attribute, attribute->UnquotedValueView()};
    }
    return {};
}

// The attribute's text with its references decoded (attributeTextInPlace), without a second look
// for the value when it holds none; empty without the attribute.
inline std::u16string_view drawingAttributeText(const DrawingAttributeValue& value, Ref<String>* decoded) {
    if (!OpenXMLHelper::drawingTextHasAmpersand(value.written)) return value.written;
    return OpenXMLHelper::attributeTextInPlace(value.attribute, decoded);
}

}  // namespace tsr::OpenXMLReaderWriter
