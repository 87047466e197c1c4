/*
 * Each persist id has one entry in a vector kept in first-met order, and a hash index maps the id
 * to its place there. Both adding methods grow the two together, and lookups go through the index.
 */
#include "engine/formats/ppt/PersistObjectDirectory.h"

namespace tsr {

void PersistObjectDirectory::AddOrReplacePersistObjectDirectoryPair(uint32_t persistId, uint32_t offset) {
    // The size before the push is the place a new entry will take; a listed id keeps its old
    // place.
    auto [found, added] = m_index.try_emplace(persistId, m_pEntries.size());
    if (added) m_pEntries.push_back(make<PersistObjectEntry>(persistId, offset));
    else m_pEntries[found->second]->m_dwOffset = offset;
}

void PersistObjectDirectory::AddPersistObjectDirectoryPairIfAbsent(uint32_t persistId, uint32_t offset) {
    if (m_index.try_emplace(persistId, m_pEntries.size()).second)
        m_pEntries.push_back(make<PersistObjectEntry>(persistId, offset));
}

uint32_t PersistObjectDirectory::LookupEntryOffset(uint32_t persistId) const {
    const PersistObjectEntry* entry = FindEntry(persistId);
    return entry ? entry->m_dwOffset : 0;
}

const PersistObjectEntry* PersistObjectDirectory::FindEntry(uint32_t persistId) const {
    auto found = m_index.find(persistId);
    return found == m_index.end() ? nullptr : m_pEntries[found->second].get();
}

}  // namespace tsr
