#pragma once
// The notes records of the binary slide-show format that the model's notes ask for when a notes
// page is added to a slide or a master.
namespace tsr {

class NotesContainer;
class PPTInfo;
class SlideBase;
class SlideContainerBase;

namespace PPTModifier {

// The records of a new notes page: a notes master's container, or an empty notes container
// following the parent slide's record; the page receives the container and its persist id. None
// for any other page, and none while the slide-show format keeps no records.
NotesContainer* AddSlideNotes(SlideContainerBase* parentContainer, SlideBase* notesPage, PPTInfo* info);

}  // namespace PPTModifier
}  // namespace tsr
