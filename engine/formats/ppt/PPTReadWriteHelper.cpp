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

void PPTReadWriteHelper::UpdateNextSlideId(uint32_t id) { m_nextSlideId = std::max(m_nextSlideId - 1, id) + 1; }

void PPTReadWriteHelper::UpdateNextNotesId(uint32_t id) { m_nextNotesId = std::max(m_nextNotesId - 1, id) + 1; }

}  // namespace tsr
