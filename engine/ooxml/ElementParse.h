#pragma once
// The few steps every generated element class repeats, kept here so that each class's parse hooks
// stay a plain chain of name tests. A name is tested as written (prefix included, case-sensitive):
// no namespace is resolved, so a child under another prefix or in a default namespace matches
// nothing and is kept as unrecognised.
#include <string_view>

#include "engine/containers/XMLItem.h"
#include "engine/containers/XMLTag.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLBase.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::ElementParse {

// An item's name fetched once for a hook's whole chain of tests: the names tested are mostly of
// other lengths, so a parsed name is told apart by its length alone, and its text is looked up only
// when the length first matches (finding it goes through the parse's region, not worth doing per
// test).
class ItemName {
public:
    explicit ItemName(const XMLItem* item) : m_pItem(item) {
        if (item && item->NameOverride()) m_bOverride = true;
    }
    bool Is(std::u16string_view name) const {
        if (!m_pItem) return false;
        if (m_bOverride) return m_pItem->MatchName(name);
        if (m_pItem->m_uiNameLength != name.size()) return false;
        if (!m_bFetched) {
            m_view = m_pItem->NameView();
            m_bFetched = true;
        }
        return m_view == name;
    }

private:
    const XMLItem* m_pItem;
    mutable std::u16string_view m_view;
    bool m_bOverride = false;
    mutable bool m_bFetched = false;
};

// A single test, as a hook's chain of ItemName tests would answer it.
inline bool NameIs(const XMLItem* item, std::u16string_view name) { return ItemName(item).Is(name); }

// The attribute's text with its quotes removed and references decoded; empty, never null, for an
// attribute present with an empty value.
inline Ref<String> StringValue(const XMLAttribute* attribute) { return OpenXMLAttributeText(attribute); }
inline bool BooleanValue(const XMLAttribute* attribute) {
    return OpenXMLHelper::BoolFromString(StringValue(attribute).get());
}
inline int32_t NumberValue(const XMLAttribute* attribute) {
    // Read where the text lies: a chart's every point has an index, and the number needs no
    // string of its own (only text with a character reference is decoded first).
    Ref<String> decoded;
    return OpenXMLHelper::NumberFromText(OpenXMLHelper::attributeTextInPlace(attribute, &decoded));
}
inline uint32_t UnsignedValue(const XMLAttribute* attribute) {
    // The signed reading kept bit for bit: "-1" is 4294967295 and writes back as "-1".
    return static_cast<uint32_t>(NumberValue(attribute));
}
inline double RealValue(const XMLAttribute* attribute) {
    return OpenXMLHelper::RealFromString(StringValue(attribute).get());
}

// The own walk of a class that reads only what it names: each attribute, then each child, in
// document order, to the class's own chains (which store a match and ignore the rest). No hook of
// the base runs, so nothing is kept and m_psVal_ stays null.
template <class Element>
void WalkOwn(Element& element, XMLTag* tag, Object* context) {
    if (!tag) return;
    if constexpr (requires { element.ReadOwnAttribute(nullptr, context); }) {
        for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i)
            element.ReadOwnAttribute(tag->m_pAttributes[i], context);
    }
    if constexpr (requires { element.ReadOwnSubTag(nullptr, context); }) {
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) element.ReadOwnSubTag(tag->GetSubTag(i), context);
    }
}

// The tag-reading style: the attribute looked up on the tag by its written name. The one holder a
// factory shares is emptied by each take, so an absent attribute gives null, never the value of
// the attribute looked up before it.
inline Ref<String> TakeAttribute(const XMLTag* tag, std::u16string_view name, ObjectRef& holder) {
    tag->GetUnquotedAttributeValue(String::create(name).get(), &holder);
    return holder.TakeStr();
}

}  // namespace tsr::ElementParse
