// The notes pages of the model and their placeholders. The pages are written into their parent's
// file structure as they are made (SlideNotes::LowLevelAddSlideNotes) and, in a slide show that
// keeps its records, get their notes containers and persist atoms; the placeholder shapes other
// than the body come with the notes records.
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationHelper.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"

namespace tsr::PPTHelper {

namespace {

// The group that stands for the notes drawing's own group, first among the page's objects.
void addNotesControlGroup(SlideBase* page) { page->NewGroup()->m_bControlGroup = true; }

// The protocol info of a document that keeps slide-show records, or none.
PPTInfo* notesRecordsInfo(PresentationDocument* document) {
    PPTInfo* info = document ? document->m_pPPTInfo.get() : nullptr;
    return GetDocumentContainer(info) ? info : nullptr;
}

}  // namespace

NotesMasterSlide* AddNewNotesMasterSlide(SlideNotes* ownerNotes, PresentationDocument* document) {
    auto notesMaster = make<NotesMasterSlide>(document);
    ownerNotes->LowLevelAddSlideNotes(notesMaster.get());
    if (PPTInfo* info = notesRecordsInfo(document)) AddNotesMasterSlide(info, notesMaster.get());
    AddPlaceholdersToNotesMasterSlide(notesMaster.get());
    ownerNotes->SetNotesSlide_(notesMaster.get());
    return notesMaster.get();
}

NotesSlide* AddNewNotesSlide(SlideNotes* slideNotes, SlideBase* notesMaster, PresentationDocument* document) {
    auto notesPage = make<NotesSlide>(document);
    notesPage->m_pMasterSlide = notesMaster;
    slideNotes->LowLevelAddSlideNotes(notesPage.get());
    SlideBase* slide = slideNotes->m_pParentSlide;
    if (PPTInfo* info = notesRecordsInfo(document); info && slide && slide->m_pContainer)
        AddEmptyNotesSlide(info, slide->m_pContainer, notesPage.get());
    AddPlaceholdersToNotesSlide(notesPage.get(), notesMaster);
    slideNotes->SetNotesSlide_(notesPage.get());
    return notesPage.get();
}

void AddPlaceholdersToNotesMasterSlide(NotesMasterSlide* notesMaster) { addNotesControlGroup(notesMaster); }

void AddPlaceholdersToNotesSlide(NotesSlide* notesPage, SlideBase*) { addNotesControlGroup(notesPage); }

void AddBodyPlaceholderToNotesIfNeeded(SlideBase* notesPage) {
    auto* page = cast<NotesSlide>(notesPage);
    TessaryObjectGroup* group = page ? page->GetFirstTopLevelGroup() : nullptr;
    if (!group) return;
    const bool master = cast<NotesMasterSlide>(page) != nullptr;
    const int32_t bodyType = master ? 11 : 17;
    if (PresentationHelper::findNotesBodyPlaceholder(page, bodyType)) return;
    page->NewRectanglePlaceholder(0.75, 4.75, 6.75, 9.25, bodyType, master ? 4 : 2);
}

}  // namespace tsr::PPTHelper
