#pragma once
// The glyph offsets of the page or column breaks of a document, in document order, so that the
// layout's "first break from here" questions need no walk of the tree.
#include <cstdint>
#include <memory>

#include "engine/foundation/SafeMalloc.h"

namespace tsr {

class OffsetCache {
public:
    static constexpr uint32_t kInitialCapacity = 100;

    OffsetCache();

    // Grows to twice the capacity when full.
    void AppendOffset(uint32_t offset);
    // The first entry at or above lower, unless an entry above upper comes first; 0xFFFFFFFF
    // when there is none.
    uint32_t GetOffsetOfFirstEntryFromOffset(uint32_t lower, uint32_t upper) const;

    uint32_t GetCount() const { return m_uiOffsets; }
    uint32_t GetCapacity() const { return m_uiOffsetCapactiy; }
    uint32_t GetOffset(uint32_t index) const { return index < m_uiOffsets ? m_pOffsets.get()[index] : 0xFFFFFFFFu; }

private:
    std::unique_ptr<uint32_t, FreeDeleter> m_pOffsets;
    uint32_t m_uiOffsets = 0;
    uint32_t m_uiOffsetCapactiy = kInitialCapacity;
};

}  // namespace tsr
