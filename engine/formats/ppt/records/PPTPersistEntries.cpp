/*
 * Reads and writes a persist directory entry as one packed word followed by its offsets, each
 * offset handled by its own small object.
 */
#include "engine/formats/ppt/records/PPTPersistEntries.h"

#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool PersistOffsetEntry::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    offset = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool PersistOffsetEntry::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteULong(stream, offset);
}

bool PersistDirectoryEntry::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    // A word of 0x00300005 gives persistId 5 and a count of 3, so the three offsets belong to ids
    // 5, 6 and 7.
    const uint32_t word = RirizoReruzu::ReadULongX(stream);
    persistId = word & 0xFFFFF;
    rgPersistOffset.clear();
    for (uint32_t i = 0, count = word >> 20; i < count; ++i) {
        auto entry = make<PersistOffsetEntry>();
        if (!entry->ReadFromStream(stream, context)) return false;
        rgPersistOffset.push_back(std::move(entry));
    }
    return true;
}

bool PersistDirectoryEntry::WriteToStream(BaseBinaryOutputStream* stream, Object* context) const {
    const uint32_t count = uint32_t(rgPersistOffset.size());
    // Checked before anything is written, so a refused entry leaves the stream untouched.
    if (count > kMaxOffsets) return false;
    // The mask keeps an id wider than 20 bits from spilling into the count.
    if (!RirizoReruzu::WriteULong(stream, (persistId & 0xFFFFF) | count << 20)) return false;
    for (const Ref<PersistOffsetEntry>& entry : rgPersistOffset)
        if (!entry->WriteToStream(stream, context)) return false;
    return true;
}

}  // namespace tsr
