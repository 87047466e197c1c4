// The reading road of slide-show files: the streams of the compound file, the user-edit chain and
// its persist directories, and the persist objects read as live records.
#include "engine/formats/ppt/PPTHelper_Read.h"

#include <new>
#include <string_view>
#include <unordered_set>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PersistObjectDirectory.h"
#include "engine/formats/ppt/records/PPTDocInfoRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTExObjRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTPersistEntries.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTSlideChoiceRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTStorageRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/presentation/PresentationDocument.h"
#include "platform/foundation/Exception.h"

namespace tsr::PPTHelper {

namespace {

constexpr std::u16string_view kPPTCurrentUserPath = u"\\Current User";
constexpr std::u16string_view kPPTDocumentPath = u"\\PowerPoint Document";
constexpr std::u16string_view kPPTPicturesPath = u"\\Pictures";

struct PPTStreamBytes {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    bool present = false;
};

PPTStreamBytes findPPTStream(CompoundFile* file, std::u16string_view path) {
    PPTStreamBytes found;
    Ref<String> name = SlideShowStreamPath(file, path.substr(1));
    if (auto* stream = dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(name.get()))) {
        found.bytes = stream->m_pData;
        found.length = stream->m_ulDataLength;
        found.present = true;
    }
    return found;
}

// Reads the record whole at offset: false when the offset lies outside the stream, the read
// fails or raises, or the header names another type than the record expects (a fresh choice
// record expects none: its own reading chooses).
bool readPPTRecordAt(PPTRecordBase* record, BaseBinaryInputStream* stream, uint32_t offset, Object* context) {
    if (uint64_t(offset) >= stream->GetLength()) return false;
    const uint16_t expected = record->rh_.recType;
    try {
        if (!stream->SetOffset(offset) || !record->ReadFromStream(stream, context)) return false;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return expected == 0 || record->rh_.recType == expected;
}

// One persist object at its own offset, registered as a live record when it read. An id the
// directory lacks reads nothing: offset 0 holds another record.
template <class T>
Ref<T> readPersistObject(BaseBinaryInputStream* stream, PersistObjectDirectory* directory, uint32_t persistId,
                         PPTReadWriteHelper* state, bool* complete) {
    const PersistObjectEntry* entry = directory ? directory->FindEntry(persistId) : nullptr;
    Ref<T> record = make<T>();
    if (!entry || !readPPTRecordAt(record.get(), stream, entry->m_dwOffset, state)) {
        *complete = false;
        return nullptr;
    }
    state->AddLiveRecord(record, persistId);
    return record;
}

template <class Container>
uint32_t exObjPersistId(ExObjListSubContainer* child) {
    auto* container = child ? cast<Container>(child->m_pContainedItem_.get()) : nullptr;
    return container && container->exOleObjAtom ? container->exOleObjAtom->persistIdRef : 0;
}

// The storages of one kind of external object, in list order.
template <class Container, class Storage>
bool readExObjStorages(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state) {
    bool complete = true;
    if (!document->exObjList) return true;
    for (const Ref<ExObjListSubContainer>& child : document->exObjList->rgChildRec) {
        auto* container = cast<Container>(child->m_pContainedItem_.get());
        if (!container) continue;
        readPersistObject<Storage>(stream, directory, exObjPersistId<Container>(child.get()), state, &complete);
    }
    return complete;
}

}  // namespace

Ref<PersistObjectDirectory> CreatePersistObjectDirectory(const std::vector<Ref<PersistDirectoryAtom>>& directories) {
    Ref<PersistObjectDirectory> merged = make<PersistObjectDirectory>();
    for (const Ref<PersistDirectoryAtom>& atom : directories) {
        for (const Ref<PersistDirectoryEntry>& entry : atom->rgPersistDirEntry) {
            uint32_t persistId = entry->persistId;
            for (const Ref<PersistOffsetEntry>& offset : entry->rgPersistOffset)
                merged->AddPersistObjectDirectoryPairIfAbsent(persistId++, offset->offset);
        }
    }
    return merged;
}

bool CreateAndReadUserEditAtomAndPersistObjectDirector(BaseBinaryInputStream* documentStream,
                                                       ObjectRef* directoryHolder, ObjectRef* userEditHolder,
                                                       PPTReadWriteHelper* state) {
    std::vector<Ref<PersistDirectoryAtom>> directories;  // the newest first
    std::unordered_set<uint32_t> visited;
    Ref<UserEditAtom> oldest;
    bool complete = true;
    uint32_t offset = state->m_pCurrentUserAtom->offsetToCurrentEdit;
    for (;;) {
        // A chain that comes back to an edit already read would never end. It ends there, and
        // nothing is missing: every edit on it has been read, with its directory (the newest
        // offset of a persist object wins, as in any chain). Other readers take such a file
        // whole, and a save writes the chain again from the edits read, ending as a chain must.
        if (!visited.insert(offset).second) break;
        Ref<UserEditAtom> edit = make<UserEditAtom>();
        if (!readPPTRecordAt(edit.get(), documentStream, offset, state)) {
            complete = false;
            break;
        }
        state->m_pUserEditAtoms.insert(state->m_pUserEditAtoms.begin(), edit);
        oldest = edit;
        Ref<PersistDirectoryAtom> directory = make<PersistDirectoryAtom>();
        if (!readPPTRecordAt(directory.get(), documentStream, edit->offsetPersistDirectory, state)) {
            complete = false;
            break;
        }
        directories.push_back(directory);
        if (edit->offsetLastEdit == 0) break;
        offset = edit->offsetLastEdit;
    }
    if (directoryHolder) directoryHolder->SetRef(CreatePersistObjectDirectory(directories));
    if (userEditHolder) userEditHolder->SetRef(oldest);
    return complete;
}

// ---- the persist objects, in the order the writer relies on ---------------------------------

bool ReadDocumentPart3(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state) {
    bool complete = true;
    DocumentAtom* atom = document->documentAtom.get();
    // A notes master that is a notes page of the notes list would read that page's container a
    // second time, as the master of its notes, which a slide master naming a slide shows too (the
    // master list below): the reference names no notes master and is cleared.
    if (atom && atom->notesMasterPersistIdRef && document->notesList)
        for (const Ref<NotesPersistAtom>& notes : document->notesList->rgNotesPersistAtom)
            if (notes && notes->persistIdRef == atom->notesMasterPersistIdRef) atom->notesMasterPersistIdRef = 0;
    if (uint32_t id = atom ? atom->notesMasterPersistIdRef : 0)
        readPersistObject<NotesContainer>(stream, directory, id, state, &complete);
    return complete;
}

bool ReadDocumentPart4(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state) {
    bool complete = true;
    if (uint32_t id = document->documentAtom ? document->documentAtom->handoutMasterPersistIdRef : 0)
        readPersistObject<HandoutContainer>(stream, directory, id, state, &complete);
    return complete;
}

bool ReadDocumentPart5(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state) {
    bool complete = true;
    if (!document->masterList) return true;
    // A master-list entry naming a slide of the slide list reads that slide's container a second
    // time, as a title master, and the slide's edits then did not survive a save: two records of
    // one persist id. Such an entry names no master; it is taken out of the list, whose entries
    // the writer numbers one by one after the masters read.
    std::unordered_set<uint32_t> slidePersistIds;
    if (document->slideList)
        for (const Ref<SlideListWithTextSubContainerOrAtom>& child : document->slideList->rgChildRec)
            if (auto* atom = child ? cast<SlidePersistAtom>(child->m_pContainedItem_.get()) : nullptr)
                slidePersistIds.insert(atom->persistIdRef);
    std::erase_if(document->masterList->rgMasterPersistAtom, [&](const Ref<MasterPersistAtom>& atom) {
        return !atom || slidePersistIds.count(atom->persistIdRef) != 0;
    });
    for (const Ref<MasterPersistAtom>& atom : document->masterList->rgMasterPersistAtom)
        readPersistObject<MasterOrSlideContainer>(stream, directory, atom->persistIdRef, state, &complete);
    return complete;
}

bool ReadDocumentPart6(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state) {
    bool complete = true;
    if (!document->slideList) return true;
    // The slide list holds each slide's text records after its persist atom.
    for (const Ref<SlideListWithTextSubContainerOrAtom>& child : document->slideList->rgChildRec) {
        if (auto* atom = cast<SlidePersistAtom>(child->m_pContainedItem_.get()))
            readPersistObject<SlideContainer>(stream, directory, atom->persistIdRef, state, &complete);
    }
    return complete;
}

bool ReadDocumentPart7(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state) {
    bool complete = true;
    if (!document->notesList) return true;
    for (const Ref<NotesPersistAtom>& atom : document->notesList->rgNotesPersistAtom)
        readPersistObject<NotesContainer>(stream, directory, atom->persistIdRef, state, &complete);
    return complete;
}

bool ReadDocumentPart8(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state) {
    return readExObjStorages<ExControlContainer, ExControlStg>(stream, document, directory, state);
}

bool ReadDocumentPart9(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state) {
    return readExObjStorages<ExOleEmbedContainer, ExOleObjStg>(stream, document, directory, state);
}

bool ReadDocumentPart10(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                        PPTReadWriteHelper* state) {
    return readExObjStorages<ExOleLinkContainer, ExOleObjStg>(stream, document, directory, state);
}

bool ReadDocumentPart11(BaseBinaryInputStream* stream, DocumentContainer* document, PersistObjectDirectory* directory,
                        PPTReadWriteHelper* state) {
    bool complete = true;
    if (!document->docInfoList) return true;
    for (const Ref<DocInfoListSubContainerOrAtom>& child : document->docInfoList->rgChildRec) {
        auto* vba = cast<VBAInfoContainer>(child->m_pContainedItem_.get());
        if (uint32_t id = vba && vba->vbaInfoAtom ? vba->vbaInfoAtom->persistIdRef : 0)
            readPersistObject<VbaProjectStg>(stream, directory, id, state, &complete);
    }
    return complete;
}

// Every step runs whatever the one before it gave: each object is read at its own offset, so one
// that fails costs only itself.
bool ReadDocumentPart2(BaseBinaryInputStream* stream, UserEditAtom* userEdit, PersistObjectDirectory* directory,
                       PPTReadWriteHelper* state) {
    bool complete = true;
    if (!userEdit) return false;
    Ref<DocumentContainer> document =
        readPersistObject<DocumentContainer>(stream, directory, userEdit->docPersistIdRef, state, &complete);
    if (!document) return false;
    using Step = bool (*)(BaseBinaryInputStream*, DocumentContainer*, PersistObjectDirectory*, PPTReadWriteHelper*);
    static constexpr Step kSteps[] = {ReadDocumentPart3, ReadDocumentPart4,  ReadDocumentPart5,
                                      ReadDocumentPart6, ReadDocumentPart7,  ReadDocumentPart8,
                                      ReadDocumentPart9, ReadDocumentPart10, ReadDocumentPart11};
    for (Step step : kSteps)
        if (!step(stream, document.get(), directory, state)) complete = false;
    return complete;
}

bool ReadDocument(BaseBinaryInputStream* documentStream, UserEditAtom* userEdit, PersistObjectDirectory* directory,
                  PPTReadWriteHelper* state) {
    return ReadDocumentPart2(documentStream, userEdit, directory, state);
}

// ---- where the streams are -------------------------------------------------------------------

Ref<String> SlideShowStreamPath(const CompoundFile* file, std::u16string_view stream) {
    static constexpr std::u16string_view kDualStorage = u"\\PP97_DUALSTORAGE\\";
    const auto inStorage = [&](std::u16string_view name) {
        std::u16string inner(kDualStorage);
        inner += name;
        return file->FindCompoundFileObject(String::create(inner).get()) != nullptr;
    };
    // The copy decides only when it is whole: a storage of that name without both streams leaves
    // the root's streams to be read.
    const bool inDualStorage = file && inStorage(u"PowerPoint Document") && inStorage(u"Current User");
    std::u16string path(inDualStorage ? kDualStorage : std::u16string_view(u"\\"));
    path += stream;
    return String::create(path);
}

bool IsOlderSlideShowOnly(const CompoundFile* file) {
    return file && file->FindCompoundFileObject(String::literal(u"\\PP40").get()) &&
           !file->FindCompoundFileObject(SlideShowStreamPath(file, u"PowerPoint Document").get());
}

// ---- the entry points ------------------------------------------------------------------------

namespace {

void setPPTErrorCode(ErrorOb* error, int32_t code) {
    if (error) error->SetErrorCode(code);
}

void markIncomplete(PPTReadWriteHelper* state, ErrorOb* error) {
    state->m_bIncompletelyRead = true;
    setPPTErrorCode(error, kPPTErrorIncomplete);
}

// Both roads: the file road decrypts, the stream road reads every document as plain records.
Ref<PresentationDocument> readPresentationFromCompoundFile(CompoundFile* file, bool fileRoad, ErrorOb* error,
                                                           PresentationUIInfo* uiInfo) {
    if (!file) return nullptr;
    const PPTStreamBytes currentUser = findPPTStream(file, kPPTCurrentUserPath);
    if (!currentUser.present) return nullptr;
    Ref<PPTInfo> info = make<PPTInfo>();
    info->init(uiInfo);
    auto* state = cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get());
    {
        Ref<MemoryInputStream> stream = make<MemoryInputStream>(currentUser.bytes, currentUser.length);
        Ref<CurrentUserAtom> atom = make<CurrentUserAtom>();
        if (!readPPTRecordAt(atom.get(), stream.get(), 0, state)) return nullptr;
        state->m_pCurrentUserAtom = atom;
    }
    const PPTStreamBytes document = findPPTStream(file, kPPTDocumentPath);
    if (!document.present) return nullptr;
    const PPTStreamBytes pictures = findPPTStream(file, kPPTPicturesPath);
    Ref<MemoryInputStream> documentStream = make<MemoryInputStream>(document.bytes, document.length);

    ObjectRef directoryHolder;
    ObjectRef userEditHolder;
    if (!CreateAndReadUserEditAtomAndPersistObjectDirector(documentStream.get(), &directoryHolder, &userEditHolder,
                                                           state))
        markIncomplete(state, error);
    auto* directory = cast<PersistObjectDirectory>(directoryHolder.Object());
    auto* userEdit = cast<UserEditAtom>(userEditHolder.Object());

    const uint32_t token = state->m_pCurrentUserAtom->headerToken;
    const bool encrypted =
        token == kEncryptedHeaderToken || (token == kPlainHeaderToken && userEdit && userEdit->bEncrypted);
    bool picturesSet = false;
    if (fileRoad && encrypted) {
        // The decrypted copies: the compound file's own bytes stay as read.
        std::vector<uint8_t> plain(document.bytes, document.bytes + document.length);
        std::vector<uint8_t> plainPictures(pictures.bytes, pictures.bytes + pictures.length);
        bool complete = true;
        if (!ReadDocumentEncrypted(plain.data(), uint32_t(plain.size()), userEdit, directory, info.get(),
                                   plainPictures.data(), uint32_t(plainPictures.size()), &complete)) {
            setPPTErrorCode(error, kPPTErrorPassword);
            return nullptr;
        }
        if (!complete) markIncomplete(state, error);
        SetupImagesFromPicturesData(plainPictures.data(), uint32_t(plainPictures.size()), info.get());
        picturesSet = true;
    } else if (fileRoad && token != kPlainHeaderToken && token != kEncryptedHeaderToken) {
        setPPTErrorCode(error, kPPTErrorUnknownToken);
    } else {
        if (!ReadDocument(documentStream.get(), userEdit, directory, state)) markIncomplete(state, error);
        // Without its document container the stream is no slide show that reads (an encrypted
        // one read on the data road among them): nothing is built from it.
        if (!GetDocumentContainer(info.get())) return nullptr;
    }
    if (!picturesSet && pictures.present) SetupImagesFromPicturesData(pictures.bytes, pictures.length, info.get());

    Ref<PresentationDocument> presentation = make<PresentationDocument>();
    presentation->m_pPPTInfo = info;
    try {
        SetupPresentationDocument(presentation.get());
    } catch (const Exception&) {
        markIncomplete(state, error);
    } catch (const std::bad_alloc&) {
        markIncomplete(state, error);
    }
    return presentation;
}

}  // namespace

Ref<PresentationDocument> ReadPresentationFromPPTFile(const String* path, ErrorOb* error, PresentationUIInfo* uiInfo) {
    try {
        Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(path, nullptr);
        return readPresentationFromCompoundFile(file.get(), true, error, uiInfo);
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

Ref<PresentationDocument> ReadPresentationFromPPTStream(BaseBinaryInputStream* stream, ErrorOb* error,
                                                        PresentationUIInfo* uiInfo) {
    if (!stream) return nullptr;
    try {
        Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromStream(stream, nullptr);
        return readPresentationFromCompoundFile(file.get(), false, error, uiInfo);
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

Ref<PresentationDocument> ReadPresentationFromPPTData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo) {
    if (!data) return nullptr;
    Ref<MemoryInputStream> stream = make<MemoryInputStream>(data->bytes(), uint32_t(data->length()));
    return ReadPresentationFromPPTStream(stream.get(), error, uiInfo);
}

bool IsIncompletelyRead(PresentationDocument* presentation) {
    PPTInfo* info = presentation ? presentation->m_pPPTInfo.get() : nullptr;
    auto* state = info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
    return state && state->m_bIncompletelyRead;
}

}  // namespace tsr::PPTHelper
