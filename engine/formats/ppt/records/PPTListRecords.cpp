// The members of the list records a table row cannot say: the persist atoms keeping the context's
// id counters past every id read, and the slide list's choice of each entry with the text atoms it
// makes current.
#include "engine/formats/ppt/records/PPTListRecords.h"

#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTTextRecordChoice.h"

namespace tsr {

bool SlidePersistAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    persistIdRef = body.ReadULong();
    const uint32_t flags = body.ReadULong();
    fShouldCollapse = (flags & 0x2) != 0;
    fNonOutlineData = (flags & 0x4) != 0;
    cTexts = body.ReadLong();
    slideId = body.ReadULong();
    body.Skip(4);
    // New slides must never take an id a slide of the file already has.
    if (auto* helper = dynamic_cast<PPTReadWriteHelper*>(context)) helper->UpdateNextSlideId(slideId);
    return body.Finish();
}

bool NotesPersistAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    persistIdRef = body.ReadULong();
    const uint32_t flags = body.ReadULong();
    fNonOutlineData = (flags & 0x4) != 0;
    body.Skip(4);
    notesId = body.ReadULong();
    body.Skip(4);
    if (auto* helper = dynamic_cast<PPTReadWriteHelper*>(context)) helper->UpdateNextNotesId(notesId);
    return body.Finish();
}

namespace {

// A list of persist atoms is nothing else: bytes too few for another atom make it no such list.
template <class Atom>
bool readPersistAtomList(PPTRecordBase* list, std::vector<Ref<Atom>>& atoms, BaseBinaryInputStream* stream,
                         Object* context) {
    PPTBodyReader body(list, stream, context);
    atoms.clear();
    while (body.HasChild()) body.Take(atoms.emplace_back(make<Atom>()).get());
    if (body.GetRemaining()) body.Fail();
    return body.Finish();
}

}  // namespace

bool MasterListWithTextContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readPersistAtomList(this, rgMasterPersistAtom, stream, context);
}

bool NotesListWithTextContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readPersistAtomList(this, rgNotesPersistAtom, stream, context);
}

// The current text atoms tell a following style atom how many characters its runs cover: a new
// slide or text header starts afresh, and a text's characters or bytes replace the other form.
bool SlideListWithTextSubContainerOrAtom::SetupContainedItem(BaseBinaryInputStream*, Object* context) {
    auto* helper = dynamic_cast<PPTReadWriteHelper*>(context);
    switch (rh_.recType) {
        case 0x03F3:
            if (helper) {
                helper->m_pCurrentTextHeaderAtom = nullptr;
                helper->m_pCurrentTextCharsAtom = nullptr;
                helper->m_pCurrentTextBytesAtom = nullptr;
            }
            return Contain(make<SlidePersistAtom>());
        default: {
            Ref<MSOfficeRecordBase> record = PPTMakeSharedTextRecord(rh_.recType, context);
            return record && Contain(std::move(record));
        }
    }
}

}  // namespace tsr
