#pragma once
// The few steps every generated element class repeats, kept here so that each class's parse hooks
// stay a plain chain of name tests. A name is tested as written (prefix included, case-sensitive):
// no namespace is resolved, so a child under another prefix or in a default namespace matches
// nothing and is kept as unrecognised.
#include <string_view>

#include "engine/containers/XMLItem.h"
#include "engine/ooxml/OpenXMLBase.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::ElementParse {

inline bool NameIs(const XMLItem* item, std::u16string_view name) { return item && item->MatchName(name); }

// The attribute's text with its quotes removed and references decoded; empty, never null, for an
// attribute present with an empty value.
inline Ref<String> StringValue(const XMLAttribute* attribute) { return attribute->GetUnquotedValue(true); }
inline bool BooleanValue(const XMLAttribute* attribute) {
    return OpenXMLHelper::BoolFromString(StringValue(attribute).get());
}
inline int32_t NumberValue(const XMLAttribute* attribute) {
    return OpenXMLHelper::NumberFromString(StringValue(attribute).get());
}
inline double RealValue(const XMLAttribute* attribute) {
    return OpenXMLHelper::RealFromString(StringValue(attribute).get());
}

}  // namespace tsr::ElementParse
