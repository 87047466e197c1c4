#pragma once
// The entries of a persist directory: a run of consecutive persist ids from persistId on, each with
// the stream offset of its top-level record. On disk a 32-bit word holds persistId in its low 20
// bits and the number of offsets in its high 12, then come the offsets.
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class PersistOffsetEntry : public Object {
public:
    static constexpr uint32_t kLength = 4;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    static uint32_t GetLength() { return kLength; }

    uint32_t offset = 0;
};

class PersistDirectoryEntry : public Object {
public:
    // Made by the thousand as a deck is read (runs, tab stops, colours, anchors), and freed
    // together: from the small-object pool.
    TSR_SMALL_OBJECT_POOLED
    // The most offsets one entry's 12-bit count can give.
    static constexpr uint32_t kMaxOffsets = 0xFFF;

    // The word and as many offsets as it counts; the caller has checked that the data holds them.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    // Refuses an entry of more than kMaxOffsets offsets rather than write a count that wrapped.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 4 + 4 * uint32_t(rgPersistOffset.size()); }

    uint32_t persistId = 0;  // 20 bits on disk
    std::vector<Ref<PersistOffsetEntry>> rgPersistOffset;
};

}  // namespace tsr
