#pragma once
// The children of a shape element, and of its shape properties, that the drawing reader asks for,
// found in one look at each. The reader asks a dozen names of every shape (geometry, transform,
// fills, line, style, text); looking each up on its own walked the same children a dozen times,
// most of the read's time on a slide of many shapes. Each field is the first child of that name,
// or null; the names are those each reader asked for before, so what is read is unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"

namespace tsr::OpenXMLReaderWriter {

// A name and the field of Found that receives the first item (child or attribute) of that name.
template <class Item, class Found>
struct DrawingNameSlot {
    std::u16string_view name;
    Item* Found::*slot;
};
template <class Found>
using DrawingChildSlot = DrawingNameSlot<XMLTag, Found>;
template <class Found>
using DrawingAttributeSlot = DrawingNameSlot<const XMLAttribute, Found>;

// Fills each slot with the first of the items of its name, in one look at the items; the other
// fields are left as they are. An item's name text is looked at only when a slot's name has its
// length.
template <class Item, class Found, size_t N, class ItemAt>
void findFirstDrawingNamed(uint32_t count, ItemAt itemAt, const DrawingNameSlot<Item, Found> (&slots)[N],
                           Found* found) {
    for (uint32_t i = 0; i < count; ++i) {
        Item* item = itemAt(i);
        if (!item) continue;
        std::u16string_view name;
        bool named = false;
        for (const DrawingNameSlot<Item, Found>& entry : slots) {
            if (OpenXMLHelper::drawingNameLengthRulesOut(item, entry.name.size())) continue;
            if (!named) {
                name = item->NameView();
                named = true;
            }
            if (!OpenXMLHelper::drawingTextEquals(name, entry.name)) continue;
            if (!(found->*entry.slot)) found->*entry.slot = item;
            break;
        }
    }
}

// The children of an element by name.
template <class Found, size_t N>
void findFirstDrawingChildren(const XMLTag* tag, const DrawingChildSlot<Found> (&slots)[N], Found* found) {
    findFirstDrawingNamed(
        tag ? tag->GetSubTagCount() : 0, [tag](uint32_t i) { return tag->GetSubTag(i); }, slots, found);
}

// The attributes of an element by name (a reader asking for several attributes of one element one
// by one walked them once for each).
template <class Found, size_t N>
void findFirstDrawingAttributes(const XMLTag* tag, const DrawingAttributeSlot<Found> (&slots)[N], Found* found) {
    findFirstDrawingNamed(
        tag ? tag->GetAttributeCount() : 0, [tag](uint32_t i) -> const XMLAttribute* { return tag->m_pAttributes[i]; },
        slots, found);
}

// The index of slot names (see OpenXMLHelper::DrawingNameIndex): the finders below used to try each
// slot in turn for every item, and an spPr's children all have names of some slot, many of them
// ten units long.
using OpenXMLHelper::DrawingNameIndex;
template <class Item, class Found, size_t N>
consteval DrawingNameIndex<N> drawingNameIndex(const DrawingNameSlot<Item, Found> (&slots)[N]) {
    return OpenXMLHelper::drawingNameIndexOf<N>([&slots](size_t i) { return slots[i].name; });
}

// findFirstDrawingNamed's answer through the index of its slots. A parsed name with nothing set on
// its item, nearly every one, is compared where it lies in the parse's text.
template <class Item, class Found, size_t N, class ItemAt>
void findFirstDrawingNamedIndexed(uint32_t count, ItemAt itemAt, const DrawingNameSlot<Item, Found> (&slots)[N],
                                  const DrawingNameIndex<N>& index, Found* found) {
    for (uint32_t i = 0; i < count; ++i) {
        Item* item = itemAt(i);
        if (!item) continue;
        const uint32_t length = item->m_uiNameLength;
        if (item->NameIsParsedSlice()) {
            if (!OpenXMLHelper::drawingIndexHasLength(index, length)) continue;
            const int32_t slot =
                OpenXMLHelper::drawingIndexedNameOfLength(index, item->ParsedText() + item->m_uiNameOffset, length);
            if (slot >= 0 && !(found->*slots[slot].slot)) found->*slots[slot].slot = item;
            continue;
        }
        if (item->NameOverride()) {
            // A name the program set may be of any length: every slot is asked.
            findFirstDrawingNamed(
                1, [item](uint32_t) { return item; }, slots, found);
            continue;
        }
        if (!OpenXMLHelper::drawingIndexHasLength(index, length)) continue;
        const std::u16string_view name = item->NameView();
        // A slice without its buffer reads as empty, which no slot's name is.
        if (name.size() != length) continue;
        const int32_t slot = OpenXMLHelper::drawingIndexedNameOf(index, name.data(), length);
        if (slot >= 0 && !(found->*slots[slot].slot)) found->*slots[slot].slot = item;
    }
}

template <class Found, size_t N>
void findFirstDrawingChildren(const XMLTag* tag, const DrawingChildSlot<Found> (&slots)[N],
                              const DrawingNameIndex<N>& index, Found* found) {
    if (!tag) return;
    XMLTag* const* children = tag->m_pSubTags.begin();
    findFirstDrawingNamedIndexed(
        tag->GetSubTagCount(), [children](uint32_t i) { return children[i]; }, slots, index, found);
}

template <class Found, size_t N>
void findFirstDrawingAttributes(const XMLTag* tag, const DrawingAttributeSlot<Found> (&slots)[N],
                                const DrawingNameIndex<N>& index, Found* found) {
    if (!tag) return;
    XMLAttribute* const* attributes = tag->m_pAttributes.begin();
    findFirstDrawingNamedIndexed(
        tag->GetAttributeCount(), [attributes](uint32_t i) -> const XMLAttribute* { return attributes[i]; }, slots,
        index, found);
}

// The children (or the attributes, by the slots' kind) of an element by name, where the first two
// slots, named `first` and `second`, are taken at once when the items are those two alone, in that
// order, named in place: the form files write a transform's a:off and a:ext, an offset's x and y
// and an extent's cx and cy in. Anything else is looked for through the index.
template <class Item, class Found, size_t N, size_t A, size_t B>
[[gnu::always_inline]] inline void findFirstDrawingPairAsWritten(const XMLTag* tag, const char16_t (&first)[A],
                                                                 const char16_t (&second)[B],
                                                                 const DrawingNameSlot<Item, Found> (&slots)[N],
                                                                 const DrawingNameIndex<N>& index, Found* found) {
    static_assert(N >= 2);
    constexpr bool kChildren = std::is_same_v<Item, XMLTag>;
    const auto& items = [tag]() -> const auto& {
        if constexpr (kChildren) return tag->m_pSubTags;
        else return tag->m_pAttributes;
    }
    ();
    if (OpenXMLHelper::drawingPairAsWritten(items, first, second)) {
        found->*slots[0].slot = items[0];
        found->*slots[1].slot = items[1];
        return;
    }
    if constexpr (kChildren) findFirstDrawingChildren(tag, slots, index, found);
    else findFirstDrawingAttributes(tag, slots, index, found);
}

// Children of a shape's spPr (all in the DrawingML namespace under its usual prefix "a").
struct DrawingSpPrChildren {
    XMLTag* xfrm = nullptr;
    XMLTag* custGeom = nullptr;
    XMLTag* prstGeom = nullptr;
    XMLTag* ln = nullptr;
    XMLTag* grpFill = nullptr;
    XMLTag* blipFill = nullptr;
    XMLTag* gradFill = nullptr;
    XMLTag* pattFill = nullptr;
    XMLTag* solidFill = nullptr;
    XMLTag* noFill = nullptr;
    XMLTag* alternateContent = nullptr;  // mc:AlternateContent, whose fallback may hold a fill
};
DrawingSpPrChildren drawingSpPrChildren(const XMLTag* spPrTag);

// Children of an sp, cxnSp or pic: those in the shape's own prefix by local name, and the
// presentation picture fill by its full name.
struct DrawingShapeChildren {
    XMLTag* nvSpPr = nullptr;
    XMLTag* spPr = nullptr;
    XMLTag* style = nullptr;
    XMLTag* txBody = nullptr;
    XMLTag* txXfrm = nullptr;
    XMLTag* blipFill = nullptr;  // p:blipFill
    XMLTag* alternateContent = nullptr;  // the first mc:AlternateContent
    DrawingSpPrChildren properties;  // of spPr; all null without one
};
DrawingShapeChildren drawingShapeChildren(const XMLTag* shapeTag, std::u16string_view prefix);

// Children of a shape's style (the style reader finds them by their lengths and one unit).
struct DrawingStyleChildren {
    XMLTag* lnRef = nullptr;
    XMLTag* fillRef = nullptr;
    XMLTag* fontRef = nullptr;
};

}  // namespace tsr::OpenXMLReaderWriter
