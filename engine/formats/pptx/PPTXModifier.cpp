#include "engine/formats/pptx/PPTXModifier.h"

namespace tsr::PPTXModifier {

PPTXSlideBase* AddSlideNotes(PPTXSlideBase*) { return nullptr; }

}  // namespace tsr::PPTXModifier
