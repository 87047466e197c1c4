/*
 * Prepares the read/write state that saving later draws on.
 */
#include "engine/formats/ppt/PPTInfo.h"

#include "engine/formats/ppt/PPTReadWriteHelper.h"

namespace tsr {

void PPTInfo::init(PresentationUIInfo* uiInfo) {
    // Calling again replaces the live records held before.
    m_pReadWriteHelper_ = make<PPTReadWriteHelper>();
    m_pPresentationUIInfo = Ref<PresentationUIInfo>(uiInfo);
}

}  // namespace tsr
