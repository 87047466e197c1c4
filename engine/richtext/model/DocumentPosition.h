#pragma once
// A place in the tree: a start node, a signed glyph offset relative to it and a table level.
// Later work adds the moves and lookups of a position.
#include <cstdint>

#include "engine/richtext/model/BaseChildObject1.h"

namespace tsr {

class ParagraphObject;

class DocumentPosition : public Object {
public:
    DocumentPosition(BaseChildObject1* start, int32_t offset) : m_start(start), m_lOffset(offset) {}

    // The absolute glyph offset within the start node's top-level parent.
    uint32_t GetGlyphOffset() const;
    Ref<DocumentPosition> copy() const;

    Ref<BaseChildObject1> m_start;
    int32_t m_lOffset = 0;
    uint32_t m_uiTableLevel = 0;
    Ref<ParagraphObject> m_pAfterParagraphObject;
    bool m_bSkipZeroLengthObjects = true;
    bool m_bAllowOutsideDocument = false;
};

}  // namespace tsr
