/*
 * Holds the document's live records in the order they were added and moves the id counters past
 * ids already in use, so that a later request gets a higher number.
 */
#include "engine/formats/ppt/PPTReadWriteHelper.h"

#include <algorithm>

#include "engine/formats/ppt/PPTRecordBase.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"

namespace tsr {

LiveRecordHolder::LiveRecordHolder(Ref<PPTRecordBase> record, uint32_t persistIdRef)
    : m_pPPTRecord(std::move(record)), m_persistIdRef(persistIdRef) {}

LiveRecordHolder::~LiveRecordHolder() = default;

PPTReadWriteHelper::PPTReadWriteHelper() : m_pCurrentUserAtom(make<CurrentUserAtom>()) {}

PPTReadWriteHelper::~PPTReadWriteHelper() = default;

void PPTReadWriteHelper::AddLiveRecord(Ref<PPTRecordBase> record, uint32_t persistId) {
    m_pLiveRecords.push_back(make<LiveRecordHolder>(std::move(record), persistId));
    // Persist id 5 against a counter of 3 moves it to 6; id 2 leaves it at 3.
    if (persistId >= m_nextPersistId) m_nextPersistId = persistId + 1;
}

uint32_t PPTReadWriteHelper::AddNextLiveRecord(Ref<PPTRecordBase> record) {
    const uint32_t persistId = m_nextPersistId;
    AddLiveRecord(std::move(record), persistId);
    return persistId;
}

void PPTReadWriteHelper::UpdateNextPlaceholderPosition(int32_t position) {
    // A negative position leaves the counter alone, since it starts at 0.
    if (position >= m_nextPlaceholderPosition) m_nextPlaceholderPosition = position + 1;
}

// With the counter at 0x100, id 0x105 gives 0x106, while 0x20 keeps 0x100.
void PPTReadWriteHelper::UpdateNextSlideId(uint32_t id) { m_nextSlideId = std::max(m_nextSlideId - 1, id) + 1; }

void PPTReadWriteHelper::UpdateNextNotesId(uint32_t id) { m_nextNotesId = std::max(m_nextNotesId - 1, id) + 1; }

}  // namespace tsr
