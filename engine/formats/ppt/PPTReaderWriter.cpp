/*
 * Passes requests to open, save and create presentations on to PPTHelper, and hangs the notes
 * pages on the slides and masters already built. The notes are set up in two walks over the live
 * records: the first finds the notes master, the second makes the slides' notes pages, which point
 * to that master and so must come later. For each page the traverser is lent the page as its
 * current slide and an empty shape map, and it is left with neither at the end.
 */
#include "engine/formats/ppt/PPTReaderWriter.h"

#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTHelper_Write.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MapDoubleToObject.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"

namespace tsr::PPTReaderWriter {
namespace {

// The page of that kind a notes container's slide id names in the map, or none.
template <class Page>
Page* notesOwner(MapDoubleToObject* ids, NotesContainer* notes) {
    // Ids are looked up as doubles, which hold every 32-bit unsigned value exactly, so a master id
    // such as 0x80000000 stays distinct and positive. A container without a notes atom is looked
    // up under 0.
    ObjectRef found;
    const uint32_t slideId = notes->notesAtom ? notes->notesAtom->slideIdRef : 0;
    if (!ids || !ids->FindObjectForKey(double(slideId), &found)) return nullptr;
    return cast<Page>(found.Object());
}

// The persist id the document names its notes master by; 0 for none.
uint32_t notesMasterPersistId(PPTTraverser* traverser) {
    DocumentContainer* document = traverser->GetDocumentContainer();
    return document && document->documentAtom ? document->documentAtom->notesMasterPersistIdRef : 0;
}

}  // namespace

void SetupPPTNotesSlideForSlides(PresentationDocument* document, PPTReadWriteHelper* state, PPTTraverser* traverser,
                                 MapDoubleToObject* slideIds, MapDoubleToObject* masterIds) {
    if (!document || !state || !traverser || !slideIds || !masterIds) return;
    // The walks run over a copy of the list, so records added to the helper during a traversal
    // cannot upset the iteration.
    const std::vector<Ref<LiveRecordHolder>> records = state->m_pLiveRecords;
    const uint32_t namedNotesMaster = notesMasterPersistId(traverser);
    NotesMasterSlide* notesMaster = nullptr;
    uint32_t notesMasterPersist = 0;
    for (const Ref<LiveRecordHolder>& holder : records) {
        auto* notes = cast<NotesContainer>(holder->m_pPPTRecord.get());
        if (!notes) continue;
        // The document names its notes master; without that, the first container naming a master.
        if (namedNotesMaster != 0 && holder->m_persistIdRef != namedNotesMaster) continue;
        MasterSlide* master = notesOwner<MasterSlide>(masterIds, notes);
        if (!master) {
            // The first main master's id.
            ObjectRef found;
            if (masterIds->FindObjectForKey(double(0x80000000u), &found)) master = cast<MasterSlide>(found.Object());
        }
        // Without a master to hang it on, the container is passed over. If the document named it,
        // no container with another persist id can take its place, and the slides' notes pages
        // then get a null master.
        if (!master) continue;
        // Shape ids are looked up per page, so each page starts with an empty map and cannot find
        // the shapes of the page before it.
        traverser->m_pIdShapeMap = make<MapDoubleToObject>();
        Ref<NotesMasterSlide> page = make<NotesMasterSlide>(document);
        page->m_pNotesContainer = notes;
        page->m_persistIdRef = holder->m_persistIdRef;
        // The page must be current before the records are walked, because the traversal builds
        // into the current slide; the background is set up from the traverser afterwards, while
        // that page is still current.
        traverser->SetCurrentSlide_(page.get());
        notes->Traverse(traverser);
        PPTHelper::SetupSlideNotesBackground(traverser, document);
        master->GetSlideNotes()->SetNotesSlide_(page.get());
        // The owning reference ends with this loop, so the bare pointer used in the second walk
        // relies on the master's notes keeping the page alive.
        notesMaster = page.get();
        notesMasterPersist = holder->m_persistIdRef;
        traverser->m_pIdShapeMap = nullptr;
        break;
    }
    for (const Ref<LiveRecordHolder>& holder : records) {
        auto* notes = cast<NotesContainer>(holder->m_pPPTRecord.get());
        // The notes master is no slide's notes, whatever slide id it gives.
        const uint32_t persist = holder->m_persistIdRef;
        // The first test skips the named container even when the walk above found no master for
        // it. The second covers a notes master chosen without a name, and asks for notesMaster
        // first so that the initial persist id 0 excludes nothing.
        if (!notes || (namedNotesMaster != 0 && persist == namedNotesMaster) ||
            (notesMaster && persist == notesMasterPersist))
            continue;
        traverser->m_pIdShapeMap = make<MapDoubleToObject>();
        if (Slide* slide = notesOwner<Slide>(slideIds, notes)) {
            Ref<NotesSlide> page = make<NotesSlide>(document);
            page->m_pNotesContainer = notes;
            page->m_persistIdRef = holder->m_persistIdRef;
            traverser->SetCurrentSlide_(page.get());
            page->m_pMasterSlide = notesMaster;
            notes->Traverse(traverser);
            PPTHelper::SetupSlideNotesBackground(traverser, document);
            slide->GetSlideNotes()->SetNotesSlide_(page.get());
        }
        traverser->m_pIdShapeMap = nullptr;
    }
    traverser->SetCurrentSlide_(nullptr);
}

Ref<PresentationDocument> PresentationFromPPTFile(const String* path, ErrorOb* error, PresentationUIInfo* uiInfo) {
    return PPTHelper::ReadPresentationFromPPTFile(path, error, uiInfo);
}

Ref<PresentationDocument> PresentationFromPPTData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo) {
    return PPTHelper::ReadPresentationFromPPTData(data, error, uiInfo);
}

// ---- saving and new presentations ----------------------------------------------------------

Ref<PresentationDocument> NewPresentationForPPT() { return PPTHelper::CreateBlankPPT_(); }

bool PresentationToPPTFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                           PresentationUIInfo* uiInfo) {
    return PPTHelper::WritePresentationToPPTFile(presentation, path, error, uiInfo);
}

bool PresentationToPPTStream(PresentationDocument* presentation, BaseBinaryOutputStream* stream, ErrorOb* error,
                             PresentationUIInfo* uiInfo) {
    return PPTHelper::WritePresentationToPPTStream(presentation, stream, error, uiInfo);
}

Ref<Data> PresentationToPPTData(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* uiInfo) {
    MemoryOutputStream stream(0x2800);
    // On failure the bytes written so far go away with the local stream, and the caller gets null,
    // not a partial document.
    if (!PresentationToPPTStream(presentation, &stream, error, uiInfo)) return nullptr;
    return stream.TakeData();
}

}  // namespace tsr::PPTReaderWriter
