/*
 * Fills in the stamps of tracked changes and moves the document's change counter along with the
 * numbers given out or read.
 */
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

#include "engine/richtext/edit/Document1.h"

namespace tsr {

void Tsr_TrackChangeInfo::Setup(Document1* document) {
    if (document) {
        m_uiTrackChangeNumber = document->m_uiNextTrackChangeNumber++;
        m_uiAuthorIndex = document->m_uiAuthor;
    }
    m_pdtTimestamp_ = Date::now();
}

void Tsr_TrackChangeInfo::SetTrackChangeNumber(Document1* document, uint32_t number) {
    m_uiTrackChangeNumber = number;
    // The counter only moves up: at 5, a stored 9 makes it 10, while a stored 3 leaves it at 5.
    if (document && number + 1 > document->m_uiNextTrackChangeNumber) document->m_uiNextTrackChangeNumber = number + 1;
}

Ref<Tsr_TrackChangeInfo> Tsr_TrackChangeInfo::copy() const {
    auto stamp = make<Tsr_TrackChangeInfo>();
    stamp->m_uiTrackChangeNumber = m_uiTrackChangeNumber;
    stamp->m_uiAuthorIndex = m_uiAuthorIndex;
    stamp->m_pdtTimestamp_ = m_pdtTimestamp_;  // dates are immutable: sharing is a copy
    return stamp;
}

}  // namespace tsr
