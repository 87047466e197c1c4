#pragma once
// The children of a shape element, and of its shape properties, that the drawing reader asks for,
// found in one look at each. The reader asks a dozen names of every shape (geometry, transform,
// fills, line, style, text); looking each up on its own walked the same children a dozen times,
// most of the read's time on a slide of many shapes. Each field is the first child of that name,
// or null; the names are those each reader asked for before, so what is read is unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/containers/XMLTag.h"

namespace tsr::OpenXMLReaderWriter {

// A child name and the field of Found that receives the first child of that name.
template <class Found>
struct DrawingChildSlot {
    std::u16string_view name;
    XMLTag* Found::*slot;
};

// Fills each slot with the first child of its name, in one look at the children; the other
// fields are left as they are.
template <class Found, size_t N>
void findFirstDrawingChildren(const XMLTag* tag, const DrawingChildSlot<Found> (&slots)[N], Found* found) {
    for (uint32_t i = 0, n = tag ? tag->GetSubTagCount() : 0; i < n; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (!child) continue;
        const std::u16string_view name = child->NameView();
        for (const DrawingChildSlot<Found>& entry : slots) {
            if (name != entry.name) continue;
            if (!(found->*entry.slot)) found->*entry.slot = child;
            break;
        }
    }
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

// Children of a shape's style.
struct DrawingStyleChildren {
    XMLTag* lnRef = nullptr;
    XMLTag* fillRef = nullptr;
    XMLTag* fontRef = nullptr;
};
DrawingStyleChildren drawingStyleChildren(const XMLTag* styleTag);

}  // namespace tsr::OpenXMLReaderWriter
