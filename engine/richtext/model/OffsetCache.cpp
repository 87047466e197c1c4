/*
 * Keeps a growing array of offsets that AppendOffset fills and GetOffsetOfFirstEntryFromOffset
 * scans from the front. The scan stops at the first entry above upper, so offsets have to be
 * appended in ascending order.
 */
#include "engine/richtext/model/OffsetCache.h"

#include <cstring>

namespace tsr {

OffsetCache::OffsetCache() : m_pOffsets(static_cast<uint32_t*>(SafeMalloc(sizeof(uint32_t) * kInitialCapacity))) {}

void OffsetCache::AppendOffset(uint32_t offset) {
    if (m_uiOffsets == m_uiOffsetCapactiy) {
        const uint32_t capacity = m_uiOffsetCapactiy * 2;
        auto* grown = static_cast<uint32_t*>(SafeMalloc(sizeof(uint32_t) * static_cast<size_t>(capacity)));
        // Copied before reset, which frees the old block.
        std::memcpy(grown, m_pOffsets.get(), sizeof(uint32_t) * m_uiOffsets);
        m_pOffsets.reset(grown);
        m_uiOffsetCapactiy = capacity;
    }
    m_pOffsets.get()[m_uiOffsets++] = offset;
}

uint32_t OffsetCache::GetOffsetOfFirstEntryFromOffset(uint32_t lower, uint32_t upper) const {
    const uint32_t* entries = m_pOffsets.get();
    for (uint32_t i = 0; i < m_uiOffsets; ++i) {
        // With entries 5 and 20, asking for 8 to 15 stops at 20 and finds none.
        if (entries[i] > upper) return 0xFFFFFFFFu;
        if (entries[i] >= lower) return entries[i];
    }
    return 0xFFFFFFFFu;
}

}  // namespace tsr
