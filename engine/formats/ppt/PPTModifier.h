#pragma once
// The notes records of the binary slide-show format that the model's notes ask for when a notes
// page is added to a slide or a master, or taken away.
namespace tsr {

class NotesContainer;
class Object;
class PPTInfo;
class SlideBase;
class SlideContainerBase;

namespace PPTModifier {

// The records of a new notes page: a notes master's container, or an empty notes container
// following the parent slide's record; the page receives the container and its persist id. None
// for any other page, and none without a document container.
NotesContainer* AddSlideNotes(SlideContainerBase* parentContainer, SlideBase* notesPage, PPTInfo* info);
// The notes master of a main master's container, the notes page of a slide's; nothing for others.
void DeleteSlideNotes(SlideContainerBase* container, PPTInfo* info);
// Changes nothing: the notes text reaches the records through the body placeholder's text.
void SetSlideNotesDocument(Object* slide, Object* notes, Object* document);

}  // namespace PPTModifier
}  // namespace tsr
