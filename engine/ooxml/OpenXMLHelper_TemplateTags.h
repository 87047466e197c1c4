#pragma once
// The elements of a new package's fixed parts, appended with their fixed attributes in order.
#include <initializer_list>
#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/ooxml/Relationships.h"

namespace tsr::OpenXMLHelper {

using TemplateAttributes = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

inline XMLTag* AppendTemplateTag(XMLTag* parent, const char16_t* name, TemplateAttributes attributes = {}) {
    XMLTag* tag = parent->CreateSubTag(String::literal(name).get(), false);
    for (const auto& [attribute, value] : attributes)
        tag->AddAttribute(String::literal(attribute).get(), String::literal(value).get());
    return tag;
}

// A new package's relationships: one officeDocument relationship "rId1" to the main part, in the
// tree only. A package built from nothing finds its main part through its content types, so the
// in-memory list stays empty.
inline Ref<Relationships> NewPackageRelationshipsTree(const char16_t* mainPartTarget) {
    auto relationships = make<Relationships>();
    AppendTemplateTag(relationships->GetOrCreateXMLDocument()->GetRootTag(), u"Relationship",
                      {{u"Id", u"rId1"},
                       {u"Type", u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"},
                       {u"Target", mainPartTarget}});
    return relationships;
}

}  // namespace tsr::OpenXMLHelper
