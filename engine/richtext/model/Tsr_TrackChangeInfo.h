#pragma once
// The stamp of a tracked insertion or deletion: its change number, the index of its author in
// the document's author list and the time of the change. Leaves share one stamp between a run,
// its copies and the hidden run that replaces it.
#include <atomic>
#include <cstdint>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace tsr {

class Document1;

class Tsr_TrackChangeInfo : public Object {
public:
    Tsr_TrackChangeInfo() { liveStamps().fetch_add(1, std::memory_order_relaxed); }  // init: an empty stamp
    Tsr_TrackChangeInfo(const Tsr_TrackChangeInfo& other)
        : Object(other),
          m_uiTrackChangeNumber(other.m_uiTrackChangeNumber),
          m_uiAuthorIndex(other.m_uiAuthorIndex),
          m_pdtTimestamp_(other.m_pdtTimestamp_) {
        liveStamps().fetch_add(1, std::memory_order_relaxed);
    }
    Tsr_TrackChangeInfo& operator=(const Tsr_TrackChangeInfo&) = default;
    ~Tsr_TrackChangeInfo() override { liveStamps().fetch_sub(1, std::memory_order_relaxed); }

    // False only while no stamp exists in the process. A tracked insertion or deletion is a leaf
    // holding a stamp, so with none alive no document holds a change, and the layout's question
    // for each paragraph it lays out is answered without walking the tree to the paragraph.
    static bool AnyStampAlive() { return liveStamps().load(std::memory_order_relaxed) > 0; }

    // Stamps a change made now by the document's current author, with the document's next
    // change number (which the document then counts on).
    void Setup(Document1* document);

    // Gives the stamp a number a file holds; the document numbers later stamps past it.
    void SetTrackChangeNumber(Document1* document, uint32_t number);

    // An independent stamp with the same number, author and time.
    Ref<Tsr_TrackChangeInfo> copy() const;

    uint32_t m_uiTrackChangeNumber = 0;
    uint32_t m_uiAuthorIndex = 0xFFFFFFFFu;
    Ref<Date> m_pdtTimestamp_;

private:
    static std::atomic<int64_t>& liveStamps() {
        static std::atomic<int64_t> count{0};
        return count;
    }
};

}  // namespace tsr
