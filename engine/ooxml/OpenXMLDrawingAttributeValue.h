#pragma once
// An attribute of a drawing element read where it lies, for the colour, fill and line readers:
// each reads a few attributes of names known when the program is built (val, idx, w, pos) of
// elements read for every shape, where a look by a name's string, and a second look at the value
// for a reference after the value was found, cost as much as the reading itself.
#include <cstdint>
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

// The same walk as OpenXMLHelper::drawingAttributeNamedText, inline here: through that function,
// or with its walk forced inline, the colour readers took 2 to 5% more instructions a shape.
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

// Children of an element by name, for the readers whose few wanted names are told apart by their
// lengths and a unit: slotOf(name, found) gives the field of found that a child of that name goes
// to, or null, and each field takes the first such child. Names outside shortest..longest units
// are none of them (a name the program set is read as it is held).
template <class Found, class SlotOf>
void findDrawingChildrenBySlot(const XMLTag* tag, uint32_t shortest, uint32_t longest, Found* found, SlotOf slotOf) {
    for (XMLTag* child : tag->m_pSubTags) {
        if (!child) continue;
        if (!child->NameOverride() && (child->m_uiNameLength < shortest || child->m_uiNameLength > longest)) continue;
        XMLTag** slot = slotOf(child->NameView(), found);
        if (slot && !*slot) *slot = child;
    }
}

}  // namespace tsr::OpenXMLReaderWriter
