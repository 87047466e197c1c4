#include "engine/formats/pptx/PPTXPresentation.h"

namespace tsr {

PPTXSlideBase* PPTXPresentation::NewSlide(uint32_t) { return nullptr; }

bool PPTXPresentation::MoveSlide(PPTXSlideBase*, uint32_t) { return false; }

bool PPTXPresentation::DeleteSlide(PPTXSlideBase*) { return false; }

}  // namespace tsr
