// The slide list and the notes list of a slide show's records: new slide and notes containers with
// their persist atoms, slides deleted and moved, and the small text records new shape text is
// written into.
#include <algorithm>
#include <cstring>

#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTHelper_Shapes.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/foundation/SafeMalloc.h"
#include "engine/presentation/SlideBase.h"

namespace tsr::PPTHelper {

namespace {

// Keeps the live records, the document's slide and notes lists and the ids held in atoms in step
// as slides and notes pages are added, deleted and moved. AddNextLiveRecord hands out the persist
// id that ties a container to its persist atom, so a container is registered first and its list
// entry written after. Lookups run from record pointer to live record, then by persist id into the
// list. Adding, deleting and moving stop early when the helper state held by PPTInfo is missing.
// The text builders at the end touch none of this and append records to a shape's text box.
PPTReadWriteHelper* slideListState(PPTInfo* info) {
    return info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
}

// The index of the live record holding record, or -1.
int64_t liveRecordIndex(PPTReadWriteHelper* state, const PPTRecordBase* record) {
    // Compares addresses, not contents, so the caller must pass the very object that is held. The
    // index goes stale as soon as a live record is erased or inserted.
    for (size_t i = 0; i < state->m_pLiveRecords.size(); ++i)
        if (state->m_pLiveRecords[i]->m_pPPTRecord.get() == record) return int64_t(i);
    return -1;
}

SlidePersistAtom* slidePersistAtomOf(SlideListWithTextSubContainerOrAtom* child) {
    return cast<SlidePersistAtom>(child->m_pContainedItem_.get());
}

// The index in the slide list of the persist atom naming persistId, or -1.
int64_t slidePersistAtomIndex(SlideListWithTextContainer* list, uint32_t persistId) {
    // The index counts every child, outline text records included, so it can be used on rgChildRec
    // directly but is not a slide number. With children persist 5, header, chars, persist 9,
    // looking for 9 gives 3.
    for (size_t i = 0; i < list->rgChildRec.size(); ++i) {
        SlidePersistAtom* atom = slidePersistAtomOf(list->rgChildRec[i].get());
        if (atom && atom->persistIdRef == persistId) return int64_t(i);
    }
    return -1;
}

// A drawing of the patriarch alone, its shape id the next one free.
void setupEmptyDrawing(DrawingContainer* drawing, PPTInfo* info) {
    auto dg = make<PPTOfficeArtDgContainer>();
    dg->drawingData->SetupRecordHeader(0, 13, 0xF008);
    dg->drawingData->csp = 1;
    const uint32_t shapeId = info->GetNextContainerID();
    // The drawing's current id and the patriarch's spid below are the same number, and csp is 1
    // because the patriarch is the only shape added. A change to one of them has to be carried to
    // the others.
    dg->drawingData->spidCur = shapeId;
    OfficeArtSpgrContainer* group = dg->CreateGroupShape();
    Ref<OfficeArtSpgrContainerFileBlock> holder = group->CreateOfficeArtSpgrContainerFileBlock();
    Ref<OfficeArtSpContainer> patriarch = holder->CreateOfficeArtSpContainer();
    patriarch->shapeGroup = make<OfficeArtFSPGR>();
    patriarch->shapeProp = OfficeArtFSP::initWithShapeType(0);
    patriarch->shapeProp->spid = shapeId;
    patriarch->shapeProp->fGroup = true;
    patriarch->shapeProp->fPatriarch = true;
    holder->SetContainedObject(patriarch);
    group->rgfb.push_back(holder);
    drawing->OfficeArtDg = dg;
}

void setupNewColorScheme(SlideSchemeColorSchemeAtom* scheme) {
    // clang-format off
    static constexpr uint8_t kColors[8][3] = {
        {255, 255, 255}, {0, 0, 0}, {238, 236, 225}, {31, 73, 125},
        {79, 129, 189}, {192, 80, 77}, {0, 0, 255}, {128, 0, 128},
    };
    // clang-format on
    scheme->rgSchemeColor.clear();
    // The order matters, since colours are looked up by their index in this list. The list is
    // cleared first so that these eight take indexes 0 to 7.
    for (const auto& color : kColors) scheme->AddColor(color[0], color[1], color[2]);
}

void setMasterFlags(SlideFlags& flags, bool value) {
    flags.fMasterObjects = flags.fMasterScheme = flags.fMasterBackground = value;
}

// Shared by notes pages and the notes master: a page passes its slide's id and follows the master,
// the master passes 0 and false. The container is only built here; the caller still has to
// register it as a live record.
Ref<NotesContainer> newNotesContainer(PPTInfo* info, uint32_t slideId, bool followsMaster) {
    Ref<NotesContainer> notes = make<NotesContainer>();
    notes->notesAtom->slideIdRef = slideId;
    setMasterFlags(notes->notesAtom->slideFlags, followsMaster);
    setupEmptyDrawing(notes->drawing.get(), info);
    setupNewColorScheme(notes->slideSchemeColorSchemeAtom.get());
    return notes;
}

void removeLiveRecordWithPersistId(PPTReadWriteHelper* state, uint32_t persistId) {
    auto& records = state->m_pLiveRecords;
    for (auto it = records.begin(); it != records.end(); ++it) {
        // The type is tested as well as the id, so an id that belongs to a slide, or to nothing,
        // removes no record. The loop must end right after the erase, which invalidates the
        // iterator.
        if ((*it)->m_persistIdRef == persistId && cast<NotesContainer>((*it)->m_pPPTRecord.get())) {
            records.erase(it);
            return;
        }
    }
}

}  // namespace

void appendTextClientRecord(PPTOfficeArtClientTextbox* box, Ref<PPTRecordBase> record) {
    Ref<TextClientDataSubContainerOrAtom> wrapper = make<TextClientDataSubContainerOrAtom>();
    // The wrapper repeats the record's own header. This has to come before the move below, which
    // leaves record empty; record must not be null.
    wrapper->SetupRecordHeader(record->rh_.recVer, record->rh_.recInstance, record->rh_.recType);
    wrapper->m_pContainedItem_ = std::move(record);
    box->rgChildRec_.push_back(std::move(wrapper));
}

// Builds the container and takes a shape id for its drawing, but puts it in no list. AddEmptySlide
// does the registering. The notes reference starts at 0, which DeleteSlide reads as having no
// notes page.
Ref<SlideContainer> CreateEmptySlide(PPTInfo* info, uint32_t masterId) {
    Ref<SlideContainer> slide = make<SlideContainer>();
    SlideAtom* atom = slide->slideAtom.get();
    atom->geom = 0x10;  // blank
    std::fill(atom->rgPlaceholderTypes.begin(), atom->rgPlaceholderTypes.end(), 0);
    atom->masterIdRef = masterId;
    atom->notesIdRef = 0;
    setMasterFlags(atom->slideFlags, true);
    setupEmptyDrawing(slide->drawing.get(), info);
    setupNewColorScheme(slide->slideSchemeColorSchemeAtom.get());
    return slide;
}

// Despite its name this makes only the slide list entry, not the slide's container. The list is
// created on first use, and the entry goes at its end, so a new slide comes last until MoveSlide
// places it.
void CreateSlideContainer(DocumentContainer* document, uint32_t persistId, uint32_t slideId) {
    if (!document) return;
    if (!document->slideList) document->slideList = make<SlideListWithTextContainer>();
    Ref<SlidePersistAtom> atom = make<SlidePersistAtom>();
    atom->persistIdRef = persistId;
    atom->slideId = slideId;
    Ref<SlideListWithTextSubContainerOrAtom> wrapper = make<SlideListWithTextSubContainerOrAtom>();
    wrapper->SetupRecordHeader(0, 0, 0x03F3);
    wrapper->m_pContainedItem_ = atom;
    document->slideList->rgChildRec.push_back(std::move(wrapper));
}

SlideContainerBase* AddEmptySlide(PPTInfo* info, SlideContainerBase* masterContainer, SlideBase* slide) {
    PPTReadWriteHelper* state = slideListState(info);
    DocumentContainer* document = GetDocumentContainer(info);
    if (!state || !document) return nullptr;
    const uint32_t masterId = GetMasterIdRef(masterContainer, document, info);
    Ref<SlideContainer> container = CreateEmptySlide(info, masterId);
    // Registering yields the persist id that both the list entry and the model slide need, so it
    // comes before either. The local reference ends at return, and the pointer handed back then
    // relies on the live record to keep the container alive.
    const uint32_t persistId = state->AddNextLiveRecord(container);
    const uint32_t slideId = state->GetNextSlideId();
    CreateSlideContainer(document, persistId, slideId);
    if (slide) slide->m_persistIdRef = persistId;
    return container.get();
}

void DeleteSlide(SlideContainerBase* slide, PPTInfo* info) {
    PPTReadWriteHelper* state = slideListState(info);
    if (!state || liveRecordIndex(state, slide) < 0) return;
    // Its notes page goes with it: left in the records it names the slide's id, which a slide
    // added after the file is read again takes, and the deleted slide's notes came back on it.
    if (cast<SlideContainer>(slide) && slide->slideAtom && slide->slideAtom->notesIdRef != 0)
        DeleteNotesSlide(slide, info);
    // Looked up again because deleting the notes page may have erased a live record in front of
    // this one. With the notes at 2 and the slide at 5, the slide is now at 4, and the old index
    // would erase its neighbour.
    const int64_t index = liveRecordIndex(state, slide);
    const uint32_t persistId = state->m_pLiveRecords[size_t(index)]->m_persistIdRef;
    DocumentContainer* document = GetDocumentContainer(info);
    if (SlideListWithTextContainer* list = document ? document->slideList.get() : nullptr) {
        // The outline text records after the persist atom stay in the list.
        const int64_t at = slidePersistAtomIndex(list, persistId);
        if (at >= 0) list->rgChildRec.erase(list->rgChildRec.begin() + at);
    }
    // Done last, because dropping the live record may release the slide; the caller should not use
    // the pointer afterwards.
    state->m_pLiveRecords.erase(state->m_pLiveRecords.begin() + index);
}

// Moves the slide in two places, the live records and the slide list. In both, position names the
// slide to insert in front of, counted from 0 while the moved slide is still in its old place. A
// position past the last slide means the end.
void MoveSlide(SlideContainerBase* slide, uint32_t position, PPTInfo* info) {
    PPTReadWriteHelper* state = slideListState(info);
    const int64_t source = state ? liveRecordIndex(state, slide) : -1;
    if (source < 0) return;
    auto& records = state->m_pLiveRecords;
    size_t target = records.size();
    uint32_t seen = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        // Records of other kinds, such as notes, are interleaved with the slides and do not count
        // towards position.
        if (!cast<SlideContainer>(records[i]->m_pPPTRecord.get())) continue;
        if (seen++ == position) {
            target = i;
            break;
        }
    }
    // Read before the records are rearranged, since source no longer points at this slide
    // afterwards. The slide list below is searched with this id.
    const uint32_t persistId = records[size_t(source)]->m_persistIdRef;
    if (size_t(source) != target) {
        // This reference keeps the holder alive between the erase and the insert.
        Ref<LiveRecordHolder> holder = records[size_t(source)];
        records.erase(records.begin() + source);
        // Erasing a record in front of the target shifts the target down by one. Moving index 0 in
        // front of index 2 turns A, B, C into B, C and inserts at 1, giving B, A, C.
        records.insert(records.begin() + int64_t(size_t(source) < target ? target - 1 : target), std::move(holder));
    }

    DocumentContainer* document = GetDocumentContainer(info);
    SlideListWithTextContainer* list = document ? document->slideList.get() : nullptr;
    if (!list) return;
    auto& children = list->rgChildRec;
    const int64_t first = slidePersistAtomIndex(list, persistId);
    if (first < 0) return;
    // A slide's block is its persist atom and everything up to the next persist atom or the end of
    // the list. It moves as a whole, because outline text belongs to a slide only by standing
    // after its atom.
    size_t end = size_t(first) + 1;
    while (end < children.size() && !slidePersistAtomOf(children[end].get())) ++end;
    size_t listTarget = children.size();
    seen = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        if (!slidePersistAtomOf(children[i].get())) continue;
        if (seen++ == position) {
            listTarget = i;
            break;
        }
    }
    // Within its own block, or right after it, the slide stays where it is.
    if (listTarget >= size_t(first) && listTarget <= end) return;
    const size_t length = end - size_t(first);
    std::vector<Ref<SlideListWithTextSubContainerOrAtom>> block(children.begin() + first, children.begin() + end);
    children.erase(children.begin() + first, children.begin() + end);
    // The target was measured before the block was taken out, so a later target drops by the
    // block's length. For A, a1, B, b1, b2, C and position 2, the target is 5 and the length 2;
    // inserting at 3 gives B, b1, b2, A, a1, C.
    if (listTarget > size_t(first)) listTarget -= length;
    children.insert(children.begin() + int64_t(listTarget), block.begin(), block.end());
}

Ref<NotesContainer> CreateEmptyNotesMasterSlide(PPTInfo* info) { return newNotesContainer(info, 0, false); }

Ref<NotesContainer> CreateEmptyNotesSlide(PPTInfo* info, uint32_t slideId) {
    return newNotesContainer(info, slideId, true);
}

// The notes master gets no entry in the notes list: the document atom holds its persist id
// directly. Without that atom there is nowhere to record it, so nothing is created.
NotesContainer* AddNotesMasterSlide(PPTInfo* info, SlideBase* notesMaster) {
    PPTReadWriteHelper* state = slideListState(info);
    DocumentContainer* document = GetDocumentContainer(info);
    if (!state || !document || !document->documentAtom) return nullptr;
    Ref<NotesContainer> notes = CreateEmptyNotesMasterSlide(info);
    const uint32_t persistId = state->AddNextLiveRecord(notes);
    document->documentAtom->notesMasterPersistIdRef = persistId;
    if (notesMaster) {
        notesMaster->m_persistIdRef = persistId;
        notesMaster->m_pNotesContainer = notes.get();
    }
    return notes.get();
}

// Links slide and notes page in both directions: the notes atom holds the slide's id, and the
// slide atom holds the notes id, which is also in the new notes list entry. The slide must already
// be a live record, otherwise null is returned and nothing changes.
NotesContainer* AddEmptyNotesSlide(PPTInfo* info, SlideContainerBase* slide, SlideBase* notesPage) {
    PPTReadWriteHelper* state = slideListState(info);
    DocumentContainer* document = GetDocumentContainer(info);
    const int64_t index = state && slide ? liveRecordIndex(state, slide) : -1;
    if (!document || index < 0) return nullptr;
    // The slide's id is kept in its persist atom, not in its container, so it is fetched through
    // the slide list. It stays 0 when the list has no entry for the slide.
    uint32_t slideId = 0;
    if (SlideListWithTextContainer* list = document->slideList.get()) {
        const int64_t at = slidePersistAtomIndex(list, state->m_pLiveRecords[size_t(index)]->m_persistIdRef);
        if (at >= 0) slideId = slidePersistAtomOf(list->rgChildRec[size_t(at)].get())->slideId;
    }
    if (!document->notesList) document->notesList = make<NotesListWithTextContainer>();
    Ref<NotesContainer> notes = CreateEmptyNotesSlide(info, slideId);
    const uint32_t persistId = state->AddNextLiveRecord(notes);
    if (notesPage) {
        notesPage->m_persistIdRef = persistId;
        notesPage->m_pNotesContainer = notes.get();
    }
    Ref<NotesPersistAtom> atom = make<NotesPersistAtom>();
    atom->persistIdRef = persistId;
    atom->notesId = state->GetNextNotesId();
    document->notesList->rgNotesPersistAtom.push_back(atom);
    // This is the id DeleteNotesSlide matches on; the persist id only leads from the list entry to
    // the container.
    slide->slideAtom->notesIdRef = atom->notesId;
    return notes.get();
}

// Finds the list entry by the slide's notes id, then the container by the entry's persist id. If
// no entry matches, the records and the slide's reference are left as they are.
void DeleteNotesSlide(SlideContainerBase* slide, PPTInfo* info) {
    PPTReadWriteHelper* state = slideListState(info);
    DocumentContainer* document = GetDocumentContainer(info);
    if (!state || !slide || !document || !document->notesList) return;
    auto& atoms = document->notesList->rgNotesPersistAtom;
    for (auto it = atoms.begin(); it != atoms.end(); ++it) {
        if ((*it)->notesId != slide->slideAtom->notesIdRef) continue;
        // Copied out before the erase, after which neither the iterator nor the atom it led to can
        // be relied on.
        const uint32_t persistId = (*it)->persistIdRef;
        atoms.erase(it);
        removeLiveRecordWithPersistId(state, persistId);
        slide->slideAtom->notesIdRef = 0;
        return;
    }
}

void DeleteNotesMasterSlide(SlideContainerBase* masterContainer, PPTInfo* info) {
    PPTReadWriteHelper* state = slideListState(info);
    DocumentContainer* document = GetDocumentContainer(info);
    if (!state || !document || !document->documentAtom) return;
    // The id must be used before the next line sets it to 0, or the container could no longer be
    // found.
    removeLiveRecordWithPersistId(state, document->documentAtom->notesMasterPersistIdRef);
    document->documentAtom->notesMasterPersistIdRef = 0;
    if (masterContainer) masterContainer->slideAtom->notesIdRef = 0;
}

void CreateTextHeaderClientData(PPTOfficeArtClientTextbox* box, int32_t textType) {
    if (!box) return;
    Ref<TextHeaderAtom> atom = make<TextHeaderAtom>();
    atom->textType = textType;
    appendTextClientRecord(box, std::move(atom));
}

// Null or empty text still appends a record, one with no data assigned.
void CreateTextCharsClientData(PPTOfficeArtClientTextbox* box, const String* text) {
    if (!box) return;
    Ref<TextCharsAtom> atom = make<TextCharsAtom>();
    const uint32_t length = text ? text->length() : 0;
    if (length) {
        atom->data = static_cast<uint8_t*>(SafeMalloc(size_t(length) * 2));
        // The length is in bytes, two for each UTF-16 unit. The loop writes the low byte first
        // whatever the machine's byte order: 0x20AC becomes AC, 20.
        atom->m_ulDataLength = length * 2;
        for (uint32_t i = 0; i < length; ++i) {
            const char16_t unit = text->data()[i];
            atom->data[2 * i] = uint8_t(unit & 0xFF);
            atom->data[2 * i + 1] = uint8_t(unit >> 8);
        }
    }
    appendTextClientRecord(box, std::move(atom));
}

void CreateTextSpecialInfoClientData(PPTOfficeArtClientTextbox* box, const String* text) {
    if (!box) return;
    Ref<TextSpecialInfoAtom> atom = make<TextSpecialInfoAtom>();
    Ref<TextSIRun> run = make<TextSIRun>();
    // The run covers one position more than the text has units: five units give 6, and null or
    // empty text gives 1, so the count is never 0 for these.
    run->count = (text ? text->length() : 0) + 1;
    run->si->SetSpell(false, false, false);
    run->si->SetLang(0x0809);
    run->si->SetAltLang(0);
    atom->rgSIRun.push_back(std::move(run));
    appendTextClientRecord(box, std::move(atom));
}

}  // namespace tsr::PPTHelper
