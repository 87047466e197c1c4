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

Ref<Tsr_TrackChangeInfo> Tsr_TrackChangeInfo::copy() const {
    auto stamp = make<Tsr_TrackChangeInfo>();
    stamp->m_uiTrackChangeNumber = m_uiTrackChangeNumber;
    stamp->m_uiAuthorIndex = m_uiAuthorIndex;
    stamp->m_pdtTimestamp_ = m_pdtTimestamp_;  // dates are immutable: sharing is a copy
    return stamp;
}

}  // namespace tsr
