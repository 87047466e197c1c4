#pragma once
// The presentation part of a kept XML slide-show package, as far as the presentation model needs
// one: the slide-list edits it mirrors. Until the package layer keeps its parts, they change
// nothing and answer no part.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class PPTXSlideBase;

class PPTXPresentation : public Object {
public:
    // A new empty slide part at the position of the slide list, which holds it.
    PPTXSlideBase* NewSlide(uint32_t position);
    // The position is one in the slide list as it stands before the move, the number of slides
    // meaning the end; false when the part is not in the list.
    bool MoveSlide(PPTXSlideBase* slide, uint32_t position);
    // False when the part is not in the list.
    bool DeleteSlide(PPTXSlideBase* slide);
};

}  // namespace tsr
