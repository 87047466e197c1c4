#pragma once
// A sequence of a page's animations, as far as a page needs one: something it keeps and releases.
// The animation model fills in the rest.
#include "platform/foundation/Object.h"

namespace tsr {

class AnimationTimeline : public Object {};

}  // namespace tsr
