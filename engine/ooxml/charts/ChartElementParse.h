#pragma once
// The steps the chart element classes share: the walk of a class that reads only the attributes it
// names but keeps every child it does not, the reading of a value element's "val", the two steps
// of every writer and the release of a cache's points. Names are compared as written, prefix
// included.
#include <string_view>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/ooxml/ElementParse.h"
#include "engine/ooxml/OpenXMLBase.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {
class DML_21_2_Base;
class DML_21_2_pt_Numeric;
class DML_21_2_pt_String;
}  // namespace tsr

namespace tsr::ChartElementParse {

// While one lives on a thread, the caches and literals parsed there make no objects for their
// points: a reader that takes the points from the cache's own tags (the chart model's) is spared
// the point, its value and the value's string, most of what a parsed point costs.
class PointsLeftInTreeScope {
public:
    PointsLeftInTreeScope() : m_bOuter(t_bPointsLeftInTree) { t_bPointsLeftInTree = true; }
    ~PointsLeftInTreeScope() { t_bPointsLeftInTree = m_bOuter; }
    PointsLeftInTreeScope(const PointsLeftInTreeScope&) = delete;
    PointsLeftInTreeScope& operator=(const PointsLeftInTreeScope&) = delete;
    static bool Active() { return t_bPointsLeftInTree; }

private:
    static inline thread_local bool t_bPointsLeftInTree = false;
    bool m_bOuter;
};

// A point's tag as a point's parse reads it, for the readers of points left in the tree: its
// "idx" (0 without one; of two, the later) and its first child, the value (null without one).
// False for a tag that is not a point.
inline bool PointOfTag(const XMLTag* tag, uint32_t* index, XMLTag** value) {
    if (!tag || !ElementParse::NameIs(tag, u"c:pt")) return false;
    *index = 0;
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i)
        if (const XMLAttribute* attribute = tag->m_pAttributes[i]; ElementParse::NameIs(attribute, u"idx"))
            *index = ElementParse::UnsignedValue(attribute);
    *value = tag->GetSubTag(0);
    return true;
}

// Attributes to the class's own chain (those it does not name are dropped, not kept), then every
// child to ParseSubTag, whose chain ends in the base's hook that keeps what no class names.
template <class Element>
void Walk(Element& element, XMLTag* tag, Object* context) {
    if (!tag) return;
    if constexpr (requires { element.ReadOwnAttribute(nullptr, context); }) {
        for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i)
            element.ReadOwnAttribute(tag->m_pAttributes[i], context);
    }
    // A tag of many children is a cache of points, each a few lines of tree laid out one after the
    // other, which the processor's own look-ahead brings in order: asking for children and their
    // lists ahead, as the general walk does for larger subtrees, only adds early reads of tags
    // not there yet, and the largest caches lost time to it.
    constexpr uint32_t kManyChildren = 64;
    if constexpr (
        requires { element.m_pPts_; } || requires { element.m_pPts; }) {
        if (PointsLeftInTreeScope::Active()) {
            for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
                if (XMLTag* child = tag->m_pSubTags[i]; !ElementParse::NameIs(child, u"c:pt"))
                    element.ParseSubTag(child, context);
            return;
        }
    }
    if (tag->GetSubTagCount() >= kManyChildren) {
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) element.ParseSubTag(tag->m_pSubTags[i], context);
        return;
    }
    OpenXMLForEachSubTag(tag, [&](XMLTag* child) { element.ParseSubTag(child, context); });
}

// The text of the attribute named exactly "val", quotes removed and references decoded; null when
// there is none (or no tag). Of two (a part that is not well-formed) the later is read, as the
// element classes read every other attribute they name.
inline Ref<String> ValText(const XMLTag* tag) {
    if (!tag) return nullptr;
    const XMLAttribute* val = nullptr;
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        const XMLAttribute* attribute = tag->m_pAttributes[i];
        if (ElementParse::NameIs(attribute, u"val")) val = attribute;
    }
    return val ? OpenXMLAttributeText(val) : nullptr;
}

// The writing protocol's two steps: a child asked to write itself when present, and a new tag made
// the last child of its parent (none without a parent).
inline void WriteChild(OpenXMLBase* child, XMLTag* parent) {
    if (child) child->CreateXMLTag(parent);
}
inline XMLTag* CreateTag(std::u16string_view name, XMLTag* parent) {
    return parent ? parent->CreateSubTag(String::create(name).get(), false) : nullptr;
}

// The cached points of a reference or a literal given up (DML_Charts_Hand.cpp): an element's
// destructor gives up the list through this instead of releasing each point on its own.
void ReleasePoints(std::vector<Ref<DML_21_2_Base>>& points);
void ReleasePoints(std::vector<Ref<DML_21_2_pt_Numeric>>& points);
void ReleasePoints(std::vector<Ref<DML_21_2_pt_String>>& points);

// An enumeration's literal test: case-sensitive and exact; a missing text matches nothing.
inline bool IsLiteral(const String* value, std::u16string_view literal) { return value && value->view() == literal; }

}  // namespace tsr::ChartElementParse
