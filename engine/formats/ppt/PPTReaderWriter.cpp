#include "engine/formats/ppt/PPTReaderWriter.h"

#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTHelper_Write.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTTraverser.h"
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

// The model page a notes container's slide id names, or none.
SlideBase* notesOwner(MapDoubleToObject* ids, NotesContainer* notes) {
    ObjectRef found;
    const uint32_t slideId = notes->notesAtom ? notes->notesAtom->slideIdRef : 0;
    if (!ids->FindObjectForKey(double(slideId), &found)) return nullptr;
    return cast<SlideBase>(found.Object());
}

}  // namespace

void SetupPPTNotesSlideForSlides(PresentationDocument* document, PPTReadWriteHelper* state, PPTTraverser* traverser,
                                 MapDoubleToObject* ids) {
    if (!document || !state || !traverser || !ids) return;
    const std::vector<Ref<LiveRecordHolder>> records = state->m_pLiveRecords;
    NotesMasterSlide* notesMaster = nullptr;
    for (const Ref<LiveRecordHolder>& holder : records) {
        auto* notes = cast<NotesContainer>(holder->m_pPPTRecord.get());
        if (!notes) continue;
        SlideBase* owner = notesOwner(ids, notes);
        if (!owner) {
            // The first main master's id.
            ObjectRef found;
            if (ids->FindObjectForKey(double(0x80000000u), &found)) owner = cast<SlideBase>(found.Object());
        }
        auto* master = cast<MasterSlide>(owner);
        if (!master) continue;
        traverser->m_pIdShapeMap = make<MapDoubleToObject>();
        Ref<NotesMasterSlide> page = make<NotesMasterSlide>(document);
        page->m_pNotesContainer = notes;
        page->m_persistIdRef = holder->m_persistIdRef;
        traverser->SetCurrentSlide_(page.get());
        notes->Traverse(traverser);
        PPTHelper::SetupSlideNotesBackground(traverser, document);
        master->GetSlideNotes()->SetNotesSlide_(page.get());
        notesMaster = page.get();
        traverser->m_pIdShapeMap = nullptr;
        break;
    }
    for (const Ref<LiveRecordHolder>& holder : records) {
        traverser->m_pIdShapeMap = make<MapDoubleToObject>();
        auto* notes = cast<NotesContainer>(holder->m_pPPTRecord.get());
        auto* slide = notes ? cast<Slide>(notesOwner(ids, notes)) : nullptr;
        if (slide) {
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
    if (!PresentationToPPTStream(presentation, &stream, error, uiInfo)) return nullptr;
    return stream.TakeData();
}

}  // namespace tsr::PPTReaderWriter
