#include "engine/formats/ppt/PPTReaderWriter.h"

#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MapDoubleToObject.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"

namespace tsr::PPTReaderWriter {
namespace {

void setBinarySlideShowUnavailable(ErrorOb* error) {
    if (!error) return;
    error->SetError(String::literal(u"binary slide-show files cannot be saved yet"));
    error->SetErrorCode(kPPTErrorNotAvailable);
}

// A document whose records did not all read would lose what did not: it is not saved.
bool refuseIncompleteDocument(PresentationDocument* presentation, ErrorOb* error) {
    PPTInfo* info = presentation ? presentation->m_pPPTInfo.get() : nullptr;
    auto* state = info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
    if (!state || !state->m_bIncompletelyRead) return false;
    if (error) {
        error->SetError(String::literal(u"the presentation was not read completely and cannot be saved"));
        error->SetErrorCode(PPTHelper::kPPTErrorIncomplete);
    }
    return true;
}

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

bool PresentationToPPTFile(PresentationDocument* presentation, const String*, ErrorOb* error, PresentationUIInfo*) {
    if (!refuseIncompleteDocument(presentation, error)) setBinarySlideShowUnavailable(error);
    return false;
}

Ref<Data> PresentationToPPTData(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo*) {
    if (!refuseIncompleteDocument(presentation, error)) setBinarySlideShowUnavailable(error);
    return nullptr;
}

}  // namespace tsr::PPTReaderWriter
