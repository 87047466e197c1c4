#include "engine/foundation/TextSelection.h"

#include "engine/richtext/model/BaseChildObject1.h"

namespace tsr {

namespace {

// Unsigned 32-bit like the glyph counts it is made of; a selection without a
// paragraph is placed by its start alone.
uint32_t selectionGlyphPosition(Object* object) {
    auto* selection = cast<TextSelection>(object);
    if (!selection) return 0;
    BaseChildObject1* paragraph = selection->GetParagraph();
    uint32_t offset = paragraph ? paragraph->GetGlyphOffset() : 0;
    return offset + selection->GetStart();
}

}  // namespace

int32_t TextSelectionsSortHelper::Compare(Object* a, Object* b) {
    uint32_t pa = selectionGlyphPosition(a);
    uint32_t pb = selectionGlyphPosition(b);
    if (pa < pb) return -1;
    return pa == pb ? 0 : 1;
}

}  // namespace tsr
