#pragma once
// The stamp of a tracked insertion or deletion: its change number, the index of its author in
// the document's author list and the time of the change. Leaves share one stamp between a run,
// its copies and the hidden run that replaces it.
#include <cstdint>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace tsr {

class Document1;

class Tsr_TrackChangeInfo : public Object {
public:
    Tsr_TrackChangeInfo() = default;  // init: an empty stamp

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
};

}  // namespace tsr
