#include "engine/ooxml/OpenXMLShapeChildren.h"

#include <cstdint>

#include "engine/containers/XMLTag.h"

namespace tsr::OpenXMLReaderWriter {

using namespace std::string_view_literals;
using OpenXMLHelper::drawingTextEquals;

DrawingSpPrChildren drawingSpPrChildren(const XMLTag* spPrTag) {
    using C = DrawingSpPrChildren;
    static constexpr DrawingChildSlot<C> kSlots[] = {
        {u"a:xfrm", &C::xfrm},
        {u"a:prstGeom", &C::prstGeom},
        {u"a:custGeom", &C::custGeom},
        {u"a:ln", &C::ln},
        {u"a:solidFill", &C::solidFill},
        {u"a:noFill", &C::noFill},
        {u"a:gradFill", &C::gradFill},
        {u"a:pattFill", &C::pattFill},
        {u"a:blipFill", &C::blipFill},
        {u"a:grpFill", &C::grpFill},
        {u"mc:AlternateContent", &C::alternateContent},
    };
    static constexpr auto kIndex = drawingNameIndex(kSlots);
    DrawingSpPrChildren found;
    findFirstDrawingChildren(spPrTag, kSlots, kIndex, &found);
    return found;
}

namespace {

// Whether a name of that length may be one that drawingShapeChildren picks out: p:blipFill,
// mc:AlternateContent, or spPr, style, nvSpPr, txBody or txXfrm after the prefix and its colon.
bool drawingShapeChildLengthMayMatch(uint32_t length, size_t localStart) {
    if (length == 10 || length == 19) return true;
    if (length < localStart) return false;
    const size_t local = length - localStart;
    return local == 4 || local == 5 || local == 6;
}

}  // namespace

DrawingShapeChildren drawingShapeChildren(const XMLTag* shapeTag, std::u16string_view prefix) {
    DrawingShapeChildren found;
    if (prefix == u"p"sv) {
        // A slide's shapes, nearly all that are read: every name sought is then known in full.
        using C = DrawingShapeChildren;
        static constexpr DrawingChildSlot<C> kSlots[] = {
            {u"p:nvSpPr", &C::nvSpPr},
            {u"p:spPr", &C::spPr},
            {u"p:style", &C::style},
            {u"p:txBody", &C::txBody},
            {u"p:txXfrm", &C::txXfrm},
            {u"p:blipFill", &C::blipFill},
            {u"mc:AlternateContent", &C::alternateContent},
        };
        static constexpr auto kIndex = drawingNameIndex(kSlots);
        findFirstDrawingChildren(shapeTag, kSlots, kIndex, &found);
        found.properties = drawingSpPrChildren(found.spPr);
        return found;
    }
    const size_t local0 = prefix.empty() ? 0 : prefix.size() + 1;
    for (uint32_t i = 0, n = shapeTag ? shapeTag->GetSubTagCount() : 0; i < n; ++i) {
        XMLTag* child = shapeTag->GetSubTag(i);
        if (!child) continue;
        // Most children of a shape are none of these: their lengths tell them apart.
        if (!child->NameOverride() && !drawingShapeChildLengthMayMatch(child->m_uiNameLength, local0)) continue;
        const std::u16string_view name = child->NameView();
        if (drawingTextEquals(name, u"p:blipFill"sv) && !found.blipFill) found.blipFill = child;
        if (drawingTextEquals(name, u"mc:AlternateContent"sv) && !found.alternateContent)
            found.alternateContent = child;
        // The rest are in the shape's own prefix: "spPr" alone when the shape has none.
        std::u16string_view local = name;
        if (!prefix.empty()) {
            if (name.size() <= prefix.size() || name[prefix.size()] != u':' ||
                !drawingTextEquals(name.substr(0, prefix.size()), prefix))
                continue;
            local = name.substr(prefix.size() + 1);
        }
        XMLTag** slot = nullptr;
        if (drawingTextEquals(local, u"spPr"sv)) slot = &found.spPr;
        else if (drawingTextEquals(local, u"nvSpPr"sv)) slot = &found.nvSpPr;
        else if (drawingTextEquals(local, u"style"sv)) slot = &found.style;
        else if (drawingTextEquals(local, u"txBody"sv)) slot = &found.txBody;
        else if (drawingTextEquals(local, u"txXfrm"sv)) slot = &found.txXfrm;
        if (slot && !*slot) *slot = child;
    }
    found.properties = drawingSpPrChildren(found.spPr);
    return found;
}

}  // namespace tsr::OpenXMLReaderWriter
