#pragma once
// The base of every node of the rich-text tree. For now it carries only what
// search needs to order its matches: a node's position in its document's
// count of glyphs, computed once and cached.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseChildObject1 : public Object {
public:
    BaseChildObject1() = default;

    // The cached glyph offset, computed by DoGetGlyphOffset on first use.
    uint32_t GetGlyphOffset();
    // The base node has no parent yet, so it starts the glyph space at 0.
    virtual uint32_t DoGetGlyphOffset();

private:
    bool m_bGlyphOffsetLoaded = false;
    uint32_t m_ulGlyphOffset = 0;
};

}  // namespace tsr
