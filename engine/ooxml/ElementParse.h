#pragma once
// The few steps every generated element class repeats, kept here so that each class's parse hooks
// stay a plain chain of name tests. A name is tested as written (prefix included, case-sensitive):
// no namespace is resolved, so a child under another prefix or in a default namespace matches
// nothing and is kept as unrecognised.
#include <cstddef>
#include <cstdint>
#include <cstring>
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
// test). A test is the bulk of a hook's work on a large part (a chain of twenty names is common), so
// it is inline down to a compare of the units: a test of another length costs a compare and a jump.
class ItemName {
public:
    explicit ItemName(const XMLItem* item) : m_pItem(item) {
        if (!item) m_uiLength = kNoItem;
        else if (item->NameOverride()) m_uiLength = kOverride;
        else m_uiLength = item->m_uiNameLength;
    }
    // A name written in the hook: its length is known where it is compiled.
    template <size_t N>
    [[gnu::always_inline]] bool Is(const char16_t (&name)[N]) const {
        constexpr uint32_t length = N - 1;
        if (m_uiLength != length)
            return m_uiLength == kOverride && m_pItem->MatchName(std::u16string_view(name, length));
        if constexpr (length == 0) {
            return true;
        } else {
            if (!m_pText) m_pText = NameText();
            return m_pText && std::memcmp(m_pText, name, length * sizeof(char16_t)) == 0;
        }
    }
    bool Is(std::u16string_view name) const {
        if (m_uiLength != name.size()) return m_uiLength == kOverride && m_pItem->MatchName(name);
        if (name.empty()) return true;
        if (!m_pText) m_pText = NameText();
        return m_pText && std::memcmp(m_pText, name.data(), name.size() * sizeof(char16_t)) == 0;
    }

private:
    // No name held as a slice is this long: a part cannot exceed 32 bits of units.
    static constexpr uint32_t kNoItem = 0xFFFFFFFEu;
    static constexpr uint32_t kOverride = 0xFFFFFFFFu;
    // Where the slice's units start; null when the item has no buffer (its name reads as empty).
    [[gnu::noinline]] const char16_t* NameText() const {
        const char16_t* buffer = m_pItem->NameBuffer();
        return buffer ? buffer + m_pItem->m_uiNameOffset : nullptr;
    }

    const XMLItem* m_pItem;
    uint32_t m_uiLength;
    mutable const char16_t* m_pText = nullptr;
};

// A single test, as a hook's chain of ItemName tests would answer it.
template <size_t N>
inline bool NameIs(const XMLItem* item, const char16_t (&name)[N]) {
    return ItemName(item).Is(name);
}
inline bool NameIs(const XMLItem* item, std::u16string_view name) { return ItemName(item).Is(name); }

// The attribute's text with its quotes removed and references decoded; empty, never null, for an
// attribute present with an empty value.
inline Ref<String> StringValue(const XMLAttribute* attribute) { return OpenXMLAttributeText(attribute); }
inline bool BooleanValue(const XMLAttribute* attribute) {
    return OpenXMLHelper::BoolFromString(StringValue(attribute).get());
}
inline int32_t NumberValue(const XMLAttribute* attribute) {
    // Read where the text lies: a chart's every point has an index, and the number needs no
    // string of its own. Nearly every such value is a few plain digits, which hold no character
    // reference: they are read without looking for one. Anything else (blanks, a sign, a
    // reference, more digits than an int32_t surely holds) goes to the general reader, decoded
    // first when it holds a reference.
    const std::u16string_view plain = attribute ? attribute->UnquotedValueView() : std::u16string_view();
    if (!plain.empty() && plain.size() <= 9) {
        int32_t value = 0;
        bool digits = true;
        for (const char16_t unit : plain) {
            if (unit < u'0' || unit > u'9') {
                digits = false;
                break;
            }
            value = value * 10 + (unit - u'0');
        }
        if (digits) return value;
    }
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
        OpenXMLForEachSubTag(tag, [&](XMLTag* child) { element.ReadOwnSubTag(child, context); });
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
