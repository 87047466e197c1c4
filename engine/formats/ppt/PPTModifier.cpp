/*
 * Turns the adding or removing of a notes page into a call on PPTHelper, chosen by the runtime
 * class of the notes page when adding and of the parent's container when deleting; a class that
 * fits no branch changes nothing.
 */
#include "engine/formats/ppt/PPTModifier.h"

#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/presentation/SlideBase.h"

namespace tsr::PPTModifier {

NotesContainer* AddSlideNotes(SlideContainerBase* parentContainer, SlideBase* notesPage, PPTInfo* info) {
    if (cast<NotesMasterSlide>(notesPage)) return PPTHelper::AddNotesMasterSlide(info, notesPage);
    if (cast<NotesSlide>(notesPage)) return PPTHelper::AddEmptyNotesSlide(info, parentContainer, notesPage);
    return nullptr;
}

void DeleteSlideNotes(SlideContainerBase* container, PPTInfo* info) {
    if (cast<MainMasterContainer>(container)) PPTHelper::DeleteNotesMasterSlide(container, info);
    else if (cast<SlideContainer>(container)) PPTHelper::DeleteNotesSlide(container, info);
}

void SetSlideNotesDocument(Object*, Object*, Object*) {}

}  // namespace tsr::PPTModifier
