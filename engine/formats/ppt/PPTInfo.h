#pragma once
// The slide show's write-back object. Until the slide-show format keeps its records, it inherits
// the operations that change nothing.
#include "engine/drawing/officeart/OfficeProtocolInfo.h"

namespace tsr {

class PPTInfo : public OfficeProtocolInfo {};

}  // namespace tsr
