#pragma once
// Where each persist object of a slide-show document stream lies: the persist directories of the
// user-edit chain merged, each id with the offset the newest edit listing it gives. It lives only
// while the document is read; the writer assigns new offsets.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class PersistObjectEntry : public Object {
public:
    PersistObjectEntry(uint32_t persistId, uint32_t offset) : m_persistId(persistId), m_dwOffset(offset) {}

    uint32_t m_persistId;
    uint32_t m_dwOffset;
};

class PersistObjectDirectory : public Object {
public:
    // Sets the offset of the id's entry, or appends one.
    void AddOrReplacePersistObjectDirectoryPair(uint32_t persistId, uint32_t offset);
    // Appends an entry for an id not yet listed; an id already listed keeps its offset. The merge
    // goes from the newest edit to the oldest, so the first offset met for an id is the one that
    // counts.
    void AddPersistObjectDirectoryPairIfAbsent(uint32_t persistId, uint32_t offset);
    // The entry's offset, or 0 when the id is absent.
    uint32_t LookupEntryOffset(uint32_t persistId) const;
    // The entry, or none: an absent id is told apart from one stored at offset 0.
    const PersistObjectEntry* FindEntry(uint32_t persistId) const;

    std::vector<Ref<PersistObjectEntry>> m_pEntries;  // in the order the ids were first met

private:
    std::unordered_map<uint32_t, size_t> m_index;  // persist id to its place in m_pEntries
};

}  // namespace tsr
