#pragma once
// A kept XML slide-show package, as far as the presentation model needs one: its presentation
// part. The package layer fills in the rest.
#include "engine/formats/pptx/PPTXPresentation.h"

namespace tsr {

class PPTXDocument : public Object {
public:
    Ref<PPTXPresentation> m_pPPTXPresentation;
};

}  // namespace tsr
