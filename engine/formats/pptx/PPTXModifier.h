#pragma once
// The notes parts of the XML slide-show format that the model's notes ask for when a notes page
// is added to a slide.
namespace tsr {

class PPTXSlideBase;

namespace PPTXModifier {

// A notes slide part for the slide, with the package's first notes master part (made when there is
// none); the answer is the new notes slide part, none while the format keeps no slide parts.
PPTXSlideBase* AddSlideNotes(PPTXSlideBase* slide);

}  // namespace PPTXModifier
}  // namespace tsr
