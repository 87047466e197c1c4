#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

namespace tsr {

Ref<Tsr_TrackChangeInfo> Tsr_TrackChangeInfo::copy() const {
    auto stamp = make<Tsr_TrackChangeInfo>();
    stamp->m_uiTrackChangeNumber = m_uiTrackChangeNumber;
    stamp->m_uiAuthorIndex = m_uiAuthorIndex;
    stamp->m_pdtTimestamp_ = m_pdtTimestamp_;  // dates are immutable: sharing is a copy
    return stamp;
}

}  // namespace tsr
