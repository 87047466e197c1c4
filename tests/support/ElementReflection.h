#pragma once
// What the reflection table (ElementReflection_Table.h, written by scripts/generate/ooxml_elements.py)
// says of each element class, so that tests can walk element objects without knowing their classes.
#include <string_view>
#include <vector>

#include "engine/ooxml/OpenXMLBase.h"

namespace tsr::testing {

enum class ReflectedKind {
    Text,  // an attribute kept as its decoded string
    Converted,  // an attribute converted to a boolean, integer or real
    Child,  // one child object, a later occurrence replacing an earlier one
    List,  // every occurrence of a child, in document order
    Dropped,  // an attribute accepted and neither stored nor kept; it has no field
    DroppedChild,  // a child accepted by name and neither made into an object nor kept; no field
};

struct ReflectedField {
    const char16_t* name;  // as tested: an attribute's or a child's written name
    ReflectedKind kind;
    const char* field;
    const char* elementClass;  // Child and List: the class of the objects
    double (*converted)(const OpenXMLBase*);  // Converted
    const String* (*text)(const OpenXMLBase*);  // Text
    std::vector<const OpenXMLBase*> (*objects)(const OpenXMLBase*);  // Child (none or one) and List
    bool IsAttribute() const {
        return kind == ReflectedKind::Text || kind == ReflectedKind::Converted || kind == ReflectedKind::Dropped;
    }
};

struct ReflectedClass {
    const char* name;
    const char* base;  // a class outside the table ends the chain
    const char16_t* element;  // null for a base that is never made by itself
    Ref<OpenXMLBase> (*parse)(XMLTag* tag, Object* context);  // the class-level factory
    // Made through the base's Parse: whatever no class of the chain reads is kept. What such a
    // class may drop is only the earlier of two items of a name it reads (and of "val").
    bool keepsUnrecognised;
    std::vector<ReflectedField> fields;  // its own, in the order they are tested
    // Made by reading its own tag (or walking it), it drops the attributes it does not read but
    // hands the children it does not read to the base, which keeps them.
    bool keepsUnrecognisedChildren = false;
    // Made by reading its own tag, it looks each attribute up by name: of two of one name, the
    // first is read.
    bool readsFirstAttribute = false;
    bool KeepsUnrecognised(bool attributes) const {
        return keepsUnrecognised || (!attributes && keepsUnrecognisedChildren);
    }
};

template <class Element>
std::vector<const OpenXMLBase*> ReflectedObjects(const Ref<Element>& child) {
    if (!child) return {};
    return {child.get()};
}
template <class Element>
std::vector<const OpenXMLBase*> ReflectedObjects(const std::vector<Ref<Element>>& list) {
    std::vector<const OpenXMLBase*> objects;
    for (const Ref<Element>& child : list) objects.push_back(child.get());
    return objects;
}
// A list of several kinds: the objects of one kind, told by the name of the tag each was made over.
template <class Element>
std::vector<const OpenXMLBase*> ReflectedObjectsNamed(const std::vector<Ref<Element>>& list, std::u16string_view name) {
    std::vector<const OpenXMLBase*> objects;
    for (const Ref<Element>& child : list) {
        if (child && child->m_pXMLTag && child->m_pXMLTag->MatchName(name)) objects.push_back(child.get());
    }
    return objects;
}

// A schema group class (on EG_Base or AG_Base): no element class, nothing read or kept.
struct ReflectedGroup {
    const char* name;
    const char* root;
    Ref<Object> (*make)();
};

// A single child held under one of several names, when it stands over a child of the given name.
inline std::vector<const OpenXMLBase*> ReflectedObjectsNamed(const Ref<OpenXMLBase>& child, std::u16string_view name) {
    if (child && child->m_pXMLTag && child->m_pXMLTag->MatchName(name)) return {child.get()};
    return {};
}

}  // namespace tsr::testing
