#include "engine/ooxml/OpenXMLShapeChildren.h"

#include <cstdint>

#include "engine/containers/XMLTag.h"

namespace tsr::OpenXMLReaderWriter {

using namespace std::string_view_literals;
using OpenXMLHelper::drawingTextEquals;

namespace {

using OpenXMLHelper::drawingUnitsAre;

// Fills the slots from the children of an element in one look: a parsed name, nearly every one, is
// told by slotOf from its length and units where it lies (a switch on the length, then a unit that
// tells names of one length apart, then the one name's words); any other is looked up in the index
// of the slots, which slotOf must agree with.
template <class Found, size_t N, class SlotOf>
void findDrawingChildrenInPlace(const XMLTag* tag, const DrawingChildSlot<Found> (&slots)[N],
                                const DrawingNameIndex<N>& index, SlotOf slotOf, Found* found) {
    if (!tag) return;
    for (XMLTag* child : tag->m_pSubTags) {
        if (!child) continue;
        if (!child->NameIsParsedSlice()) {
            findFirstDrawingNamedIndexed(
                1, [child](uint32_t) { return child; }, slots, index, found);
            continue;
        }
        XMLTag* Found::*const slot = slotOf(child->ParsedText() + child->m_uiNameOffset, child->m_uiNameLength);
        if (slot && !(found->*slot)) found->*slot = child;
    }
}

constexpr DrawingChildSlot<DrawingSpPrChildren> kDrawingSpPrChildSlots[] = {
    {u"a:xfrm", &DrawingSpPrChildren::xfrm},
    {u"a:prstGeom", &DrawingSpPrChildren::prstGeom},
    {u"a:custGeom", &DrawingSpPrChildren::custGeom},
    {u"a:ln", &DrawingSpPrChildren::ln},
    {u"a:solidFill", &DrawingSpPrChildren::solidFill},
    {u"a:noFill", &DrawingSpPrChildren::noFill},
    {u"a:gradFill", &DrawingSpPrChildren::gradFill},
    {u"a:pattFill", &DrawingSpPrChildren::pattFill},
    {u"a:blipFill", &DrawingSpPrChildren::blipFill},
    {u"a:grpFill", &DrawingSpPrChildren::grpFill},
    {u"mc:AlternateContent", &DrawingSpPrChildren::alternateContent},
};
constexpr auto kDrawingSpPrChildIndex = drawingNameIndex(kDrawingSpPrChildSlots);

// kDrawingSpPrChildSlots's slot of a name, or null.
constexpr XMLTag* DrawingSpPrChildren::*drawingSpPrChildSlotOf(const char16_t* name, uint32_t length) {
    switch (length) {
        case 4: return drawingUnitsAre(name, u"a:ln") ? &DrawingSpPrChildren::ln : nullptr;
        case 6: return drawingUnitsAre(name, u"a:xfrm") ? &DrawingSpPrChildren::xfrm : nullptr;
        case 8: return drawingUnitsAre(name, u"a:noFill") ? &DrawingSpPrChildren::noFill : nullptr;
        case 9: return drawingUnitsAre(name, u"a:grpFill") ? &DrawingSpPrChildren::grpFill : nullptr;
        case 10:
            switch (name[2]) {
                case u'p':
                    if (drawingUnitsAre(name, u"a:prstGeom")) return &DrawingSpPrChildren::prstGeom;
                    return drawingUnitsAre(name, u"a:pattFill") ? &DrawingSpPrChildren::pattFill : nullptr;
                case u'c': return drawingUnitsAre(name, u"a:custGeom") ? &DrawingSpPrChildren::custGeom : nullptr;
                case u'g': return drawingUnitsAre(name, u"a:gradFill") ? &DrawingSpPrChildren::gradFill : nullptr;
                case u'b': return drawingUnitsAre(name, u"a:blipFill") ? &DrawingSpPrChildren::blipFill : nullptr;
                default: return nullptr;
            }
        case 11: return drawingUnitsAre(name, u"a:solidFill") ? &DrawingSpPrChildren::solidFill : nullptr;
        case 19:
            return drawingUnitsAre(name, u"mc:AlternateContent") ? &DrawingSpPrChildren::alternateContent : nullptr;
        default: return nullptr;
    }
}

// A slide's shapes, nearly all that are read: every name sought is then known in full.
constexpr DrawingChildSlot<DrawingShapeChildren> kDrawingSlideShapeChildSlots[] = {
    {u"p:nvSpPr", &DrawingShapeChildren::nvSpPr},
    {u"p:spPr", &DrawingShapeChildren::spPr},
    {u"p:style", &DrawingShapeChildren::style},
    {u"p:txBody", &DrawingShapeChildren::txBody},
    {u"p:txXfrm", &DrawingShapeChildren::txXfrm},
    {u"p:blipFill", &DrawingShapeChildren::blipFill},
    {u"mc:AlternateContent", &DrawingShapeChildren::alternateContent},
};
constexpr auto kDrawingSlideShapeChildIndex = drawingNameIndex(kDrawingSlideShapeChildSlots);

// kDrawingSlideShapeChildSlots's slot of a name, or null.
constexpr XMLTag* DrawingShapeChildren::*drawingSlideShapeChildSlotOf(const char16_t* name, uint32_t length) {
    switch (length) {
        case 6: return drawingUnitsAre(name, u"p:spPr") ? &DrawingShapeChildren::spPr : nullptr;
        case 7: return drawingUnitsAre(name, u"p:style") ? &DrawingShapeChildren::style : nullptr;
        case 8:
            if (drawingUnitsAre(name, u"p:nvSpPr")) return &DrawingShapeChildren::nvSpPr;
            if (drawingUnitsAre(name, u"p:txBody")) return &DrawingShapeChildren::txBody;
            return drawingUnitsAre(name, u"p:txXfrm") ? &DrawingShapeChildren::txXfrm : nullptr;
        case 10: return drawingUnitsAre(name, u"p:blipFill") ? &DrawingShapeChildren::blipFill : nullptr;
        case 19:
            return drawingUnitsAre(name, u"mc:AlternateContent") ? &DrawingShapeChildren::alternateContent : nullptr;
        default: return nullptr;
    }
}

// Each slot function must give every name of its list, and only those.
template <class Found, size_t N, class SlotOf>
consteval bool drawingSlotsAgree(const DrawingChildSlot<Found> (&slots)[N], SlotOf slotOf) {
    for (const auto& entry : slots) {
        if (slotOf(entry.name.data(), static_cast<uint32_t>(entry.name.size())) != entry.slot) return false;
    }
    return true;
}
static_assert(drawingSlotsAgree(kDrawingSpPrChildSlots, drawingSpPrChildSlotOf));
static_assert(drawingSlotsAgree(kDrawingSlideShapeChildSlots, drawingSlideShapeChildSlotOf));

}  // namespace

DrawingSpPrChildren drawingSpPrChildren(const XMLTag* spPrTag) {
    DrawingSpPrChildren found;
    findDrawingChildrenInPlace(spPrTag, kDrawingSpPrChildSlots, kDrawingSpPrChildIndex, drawingSpPrChildSlotOf, &found);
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
        findDrawingChildrenInPlace(shapeTag, kDrawingSlideShapeChildSlots, kDrawingSlideShapeChildIndex,
                                   drawingSlideShapeChildSlotOf, &found);
        // Filled where it lies: a copy of the properties cost as much as finding two of them.
        findDrawingChildrenInPlace(found.spPr, kDrawingSpPrChildSlots, kDrawingSpPrChildIndex, drawingSpPrChildSlotOf,
                                   &found.properties);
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
    findDrawingChildrenInPlace(found.spPr, kDrawingSpPrChildSlots, kDrawingSpPrChildIndex, drawingSpPrChildSlotOf,
                               &found.properties);
    return found;
}

}  // namespace tsr::OpenXMLReaderWriter
