#pragma once
// A slide, layout, master or notes part of a kept XML slide-show package, as far as the
// presentation model needs one: the presentation part it belongs to. The package layer fills in
// the rest.
#include "platform/foundation/Object.h"

namespace tsr {

class PPTXPresentation;

class PPTXSlideBase : public Object {
public:
    PPTXPresentation* m_pPPTXPresentation = nullptr;  // the presentation part, not held
};

}  // namespace tsr
