#pragma once
// The slide show's write-back object. Until the slide-show format keeps its records, it inherits
// the operations that change nothing.
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/presentation/PresentationUIInfo.h"

namespace tsr {

class PPTInfo : public OfficeProtocolInfo {
public:
    // What the presentation was opened with (its password among it), for saving it again.
    Ref<PresentationUIInfo> m_pPresentationUIInfo;
};

}  // namespace tsr
