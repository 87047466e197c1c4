#pragma once
// The slide show's write-back object, which owns the document's read/write state. Until the
// slide-show format keeps its records, it inherits the operations that change nothing.
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/presentation/PresentationUIInfo.h"

namespace tsr {

class PPTInfo : public OfficeProtocolInfo {
public:
    // A new slide-show read/write state, and the options the presentation is opened or made with
    // (none allowed).
    void init(PresentationUIInfo* uiInfo);

    // What the presentation was opened with (its password among it), for saving it again.
    Ref<PresentationUIInfo> m_pPresentationUIInfo;
};

}  // namespace tsr
