#pragma once
// How the slide show moves onto a slide, as far as a slide needs one: something it keeps and
// releases. The transition model fills in the rest.
#include "platform/foundation/Object.h"

namespace tsr {

class Transition : public Object {};

}  // namespace tsr
