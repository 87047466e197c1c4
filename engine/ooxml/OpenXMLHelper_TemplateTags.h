#pragma once
// The elements of a new package's fixed parts, appended with their fixed attributes in order.
#include <initializer_list>
#include <utility>

#include "engine/containers/XMLDocument.h"

namespace tsr::OpenXMLHelper {

using TemplateAttributes = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

inline XMLTag* AppendTemplateTag(XMLTag* parent, const char16_t* name, TemplateAttributes attributes = {}) {
    XMLTag* tag = parent->CreateSubTag(String::literal(name).get(), false);
    for (const auto& [attribute, value] : attributes)
        tag->AddAttribute(String::literal(attribute).get(), String::literal(value).get());
    return tag;
}

}  // namespace tsr::OpenXMLHelper
