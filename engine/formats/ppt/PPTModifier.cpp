#include "engine/formats/ppt/PPTModifier.h"

namespace tsr::PPTModifier {

NotesContainer* AddSlideNotes(SlideContainerBase*, SlideBase*, PPTInfo*) { return nullptr; }

}  // namespace tsr::PPTModifier
