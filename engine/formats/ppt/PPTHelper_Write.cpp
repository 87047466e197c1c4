// Saving slide shows from their live records: the document stream with its persist directory and
// user-edit chain, the Current User atom, the pictures and the summary property set.
#include "engine/formats/ppt/PPTHelper_Write.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/PropertySetStream.h"
#include "engine/drawing/emf/FILE_TIME_.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/ppt/PPTBlankPresentation.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTPersistEntries.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTSlideChoiceRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/presentation/PresentationDocument.h"

namespace tsr::PPTHelper {

namespace {

// The slide-show kind of the compound-file writer: its root class identifier.
constexpr int32_t kPPTCompoundFileKind = 0x10;
constexpr uint32_t kPPTStreamCapacity = 0x2800;

PPTReadWriteHelper* pptWriteState(PPTInfo* info) {
    return info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
}

PPTInfo* pptInfoOf(PresentationDocument* document) { return document ? document->m_pPPTInfo.get() : nullptr; }

void failPPTSave(ErrorOb* error, const char* reason) {
    if (!error) return;
    error->SetError(String::createFromUTF8(reason));
    error->SetErrorCode(kPPTErrorCannotSave);
}

// A stream holding what was written into buffer, which hands its bytes over rather than copy them.
Ref<CompoundFileStream> pptStreamFrom(MemoryOutputStream* buffer, const char16_t* name) {
    Ref<CompoundFileStream> stream = make<CompoundFileStream>(nullptr, 0, String::literal(name).get());
    Ref<MutableData> bytes = buffer->TakeData();
    if (bytes && bytes->length()) stream->SetData(bytes->mutableBytes(), uint32_t(bytes->length()), false);
    stream->m_pKeptBytes_ = std::move(bytes);
    return stream;
}

// The records' references to the persist ids they are written under, walked in live-record order
// (the document container first, then the notes master, the masters, the slides and the notes,
// each list in the order its records are written).
class PersistReferenceUpdater {
public:
    void Visit(PPTRecordBase* record, uint32_t persistId) {
        if (auto* document = cast<DocumentContainer>(record)) {
            m_document = document;
            m_master = m_slide = m_notes = 0;
            m_notesMasterSeen = false;
            return;
        }
        if (!m_document) return;
        if (cast<MasterOrSlideContainer>(record)) {
            auto* list = m_document->masterList.get();
            if (list && m_master < list->rgMasterPersistAtom.size())
                list->rgMasterPersistAtom[m_master++]->persistIdRef = persistId;
        } else if (cast<NotesContainer>(record)) {
            DocumentAtom* atom = m_document->documentAtom.get();
            // A document without a notes master has notes pages only: the first of them is no
            // notes master, and pointing the document at it would make it one.
            if (!m_notesMasterSeen && atom && atom->notesMasterPersistIdRef != 0) {
                m_notesMasterSeen = true;
                atom->notesMasterPersistIdRef = persistId;
                return;
            }
            m_notesMasterSeen = true;
            auto* list = m_document->notesList.get();
            if (list && m_notes < list->rgNotesPersistAtom.size())
                list->rgNotesPersistAtom[m_notes++]->persistIdRef = persistId;
        } else if (cast<SlideContainer>(record)) {
            auto* list = m_document->slideList.get();
            if (!list) return;
            // The slide list holds each slide's outline text after its persist atom.
            while (m_slide < list->rgChildRec.size()) {
                auto* atom = cast<SlidePersistAtom>(list->rgChildRec[m_slide++]->m_pContainedItem_.get());
                if (atom) {
                    atom->persistIdRef = persistId;
                    break;
                }
            }
        }
    }

private:
    DocumentContainer* m_document = nullptr;
    size_t m_master = 0, m_slide = 0, m_notes = 0;
    bool m_notesMasterSeen = false;
};

bool fitsPPTOffset(BaseBinaryOutputStream* stream, uint64_t length) {
    return uint64_t(stream->GetPosition()) + length <= std::numeric_limits<uint32_t>::max();
}

// Writes one record; reason receives why when it does not fit below 4 GiB.
bool writePPTRecordChecked(PPTRecordBase* record, BaseBinaryOutputStream* stream, PPTReadWriteHelper* state,
                           const char** reason) {
    const uint32_t start = stream->GetPosition();
    if (record->WriteToStream(stream, state) && stream->GetPosition() >= start) return true;
    if (!fitsPPTOffset(stream, record->GetLength()) || stream->GetPosition() < start)
        *reason = "the document stream would pass 4 GiB, beyond what its 32-bit offsets can address";
    return false;
}

CryptSession10Container* liveEncryptionSession(PPTReadWriteHelper* state, uint32_t* persistId) {
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords) {
        if (auto* session = cast<CryptSession10Container>(holder->m_pPPTRecord.get())) {
            *persistId = holder->m_persistIdRef;
            return session;
        }
    }
    return nullptr;
}

bool writePPTDocument(BaseBinaryOutputStream* stream, PPTInfo* info, bool encrypt, const char** reason) {
    PPTReadWriteHelper* state = pptWriteState(info);
    if (!state) return false;
    const size_t count = state->m_pLiveRecords.size();
    std::vector<uint32_t> offsets(count, 0), persistIds(count, 0);
    size_t slot = 0;
    bool written = true;

    CryptSession10Container* session = nullptr;
    if (encrypt) {
        uint32_t sessionId = 0;
        session = liveEncryptionSession(state, &sessionId);
        if (!session || !IsUsableRC4CryptoAPISession(session)) {
            *reason = "its encryption session is missing or unusable";
            return false;
        }
        if (!state->m_pUserEditAtoms.empty()) {
            // The field is written only when the edit says it holds one.
            state->m_pUserEditAtoms.front()->bEncrypted = true;
            state->m_pUserEditAtoms.front()->encryptSessionPersistIdRef = sessionId;
        }
        // The document properties are written in the clear.
        session->data->EncryptionHeader_Flags->fDocProps = true;
        session->data->EncryptionHeader_->Flags->fDocProps = true;
        offsets[slot] = stream->GetPosition();
        persistIds[slot++] = sessionId;
        written = writePPTRecordChecked(session, stream, state, reason);
    }

    PersistReferenceUpdater references;
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords) {
        PPTRecordBase* record = holder->m_pPPTRecord.get();
        if (record == session) continue;
        references.Visit(record, holder->m_persistIdRef);
        const uint32_t start = stream->GetPosition();
        offsets[slot] = start;
        persistIds[slot++] = holder->m_persistIdRef;
        if (!written) continue;
        written = writePPTRecordChecked(record, stream, state, reason);
        if (written && encrypt) {
            auto* memory = dynamic_cast<MemoryOutputStream*>(stream);
            uint32_t length = 0;
            uint8_t* bytes = memory ? memory->GetBytes(&length) : nullptr;
            written = bytes && EncryptByteArrayRC4CryptoAPI(session, info, holder->m_persistIdRef,
                                                            stream->GetPosition() - start, bytes + start);
        }
    }
    if (!written) return false;

    uint32_t seed = 0;
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords) seed = std::max(seed, holder->m_persistIdRef);
    uint32_t previousEdit = 0;
    bool any = false;
    for (size_t i = 0; i < state->m_pUserEditAtoms.size(); ++i) {
        UserEditAtom* edit = state->m_pUserEditAtoms[i].get();
        edit->docPersistIdRef = 1;
        edit->offsetLastEdit = previousEdit;
        Ref<PersistDirectoryAtom> directory = make<PersistDirectoryAtom>();
        if (i + 1 == state->m_pUserEditAtoms.size())
            SetupPersistDirectoryAtom(directory.get(), offsets, persistIds, uint32_t(slot));
        edit->offsetPersistDirectory = stream->GetPosition();
        if (!writePPTRecordChecked(directory.get(), stream, state, reason)) return false;
        edit->persistIdSeed = seed;
        previousEdit = stream->GetPosition();
        if (!writePPTRecordChecked(edit, stream, state, reason)) return false;
        any = true;
    }
    state->m_pCurrentUserAtom->offsetToCurrentEdit = any ? previousEdit : 0;
    return true;
}

// The compound file of the four streams: "PowerPoint Document" at the root, the summary, "Current
// User" and "Pictures" each the left sibling of the one before.
struct PPTSavedStreams {
    Ref<CompoundFileStream> pictures, document, currentUser, summary;

    Ref<MutableArray> Link() {
        document->m_pLeftSibling_ = summary.get();
        summary->m_pLeftSibling_ = currentUser.get();
        currentUser->m_pLeftSibling_ = pictures ? pictures.get() : nullptr;
        Ref<MutableArray> objects = MutableArray::create({document, summary, currentUser});
        if (pictures) objects->addObject(pictures);
        return objects;
    }
};

// The refusals both roads share: a document the writer would write without its document, or
// without the records that did not read.
bool refusePPTSave(PresentationDocument* document, ErrorOb* error) {
    PPTInfo* info = pptInfoOf(document);
    PPTReadWriteHelper* state = pptWriteState(info);
    if (!state || !GetDocumentContainer(info)) {
        failPPTSave(error, "the presentation holds no slide-show document records to save");
        return true;
    }
    if (state->m_bIncompletelyRead) {
        if (error) {
            error->SetError(String::literal(u"the presentation was not read completely and cannot be saved"));
            error->SetErrorCode(kPPTErrorIncomplete);
        }
        return true;
    }
    return false;
}

const String* nonEmptyPassword(const PresentationUIInfo* uiInfo) {
    const String* password = uiInfo ? uiInfo->m_psPassword.get() : nullptr;
    return password && password->length() > 0 ? password : nullptr;
}

// Builds the document stream and the Current User stream, which points into it; reason receives
// why when they fail.
bool buildPPTDocumentStreams(PresentationDocument* document, bool encrypt, PPTSavedStreams* streams,
                             const char** reason) {
    MemoryOutputStream documentBuffer(kPPTStreamCapacity);
    if (!writePPTDocument(&documentBuffer, pptInfoOf(document), encrypt, reason)) return false;
    streams->document = pptStreamFrom(&documentBuffer, u"PowerPoint Document");
    streams->currentUser = CreateCurrentUserCompoundFileStream(document);
    streams->summary = CreateSummaryInfoCompoundFileStream(document);
    return streams->currentUser && streams->summary;
}

}  // namespace

bool WriteDocument(BaseBinaryOutputStream* stream, PPTInfo* info, bool encrypt) {
    const char* reason = nullptr;
    return stream && writePPTDocument(stream, info, encrypt, &reason);
}

bool WriteCurrentUser(BaseBinaryOutputStream* stream, PPTInfo* info) {
    PPTReadWriteHelper* state = pptWriteState(info);
    return stream && state && state->m_pCurrentUserAtom->WriteToStream(stream, state);
}

void SetupPersistDirectoryAtom(PersistDirectoryAtom* directory, const std::vector<uint32_t>& offsets,
                               const std::vector<uint32_t>& persistIds, uint32_t count) {
    PersistDirectoryEntry* entry = nullptr;
    for (uint32_t i = 0; i < count && i < offsets.size() && i < persistIds.size(); ++i) {
        // A run goes on while the ids follow each other and its 12-bit count can hold one more.
        const bool continues = entry && entry->rgPersistOffset.size() < PersistDirectoryEntry::kMaxOffsets &&
                               uint64_t(entry->persistId) + entry->rgPersistOffset.size() == persistIds[i];
        if (!continues) {
            Ref<PersistDirectoryEntry> fresh = make<PersistDirectoryEntry>();
            fresh->persistId = persistIds[i];
            entry = fresh.get();
            directory->rgPersistDirEntry.push_back(std::move(fresh));
        }
        Ref<PersistOffsetEntry> offset = make<PersistOffsetEntry>();
        offset->offset = offsets[i];
        entry->rgPersistOffset.push_back(std::move(offset));
    }
}

Ref<FILE_TIME_> CreateCurrentTimeFileTime() { return make<FILE_TIME_>(0, 0); }

Ref<SummaryInformation> CreateSummaryInformation() {
    Ref<SummaryInformation> summary = make<SummaryInformation>();
    summary->m_nCodePage = 1252;
    summary->m_psTitle = String::literal(u"Slide 1");
    summary->m_psAuthor = String::literal(u"Tessary");
    summary->m_psLastAuthor = String::literal(u"Tessary");
    summary->m_psRevNumber = String::literal(u"1");
    summary->m_ftEditTime = CreateCurrentTimeFileTime();
    summary->m_ftCreateDateTime = CreateCurrentTimeFileTime();
    summary->m_ftLastSaveDateTime = CreateCurrentTimeFileTime();
    summary->m_bWordCountExists = true;
    summary->m_ulWordCount = 0;
    summary->m_psAppName = String::literal(u"Tessary");
    return summary;
}

Ref<CompoundFileStream> CreatePictureDataCompoundFileStream(PresentationDocument* document) {
    PPTInfo* info = pptInfoOf(document);
    if (!info) return nullptr;
    // Only the pictures of the list are written, and each of their entries takes the offset its
    // picture gets. An entry of no picture there (one that did not read) would still name its old
    // offset, where another picture may now lie: it names none (0xFFFFFFFF), which the reader
    // takes as no picture in the stream.
    DocumentContainer* container = info->GetDocumentContainer();
    OfficeArtDggContainer* group =
        container && container->drawingGroup ? container->drawingGroup->OfficeArtDgg.get() : nullptr;
    if (group && group->blipStore)
        for (const Ref<OfficeArtBStoreContainerFileBlock>& block : group->blipStore->rgfb)
            if (auto* entry = block ? dynamic_cast<OfficeArtFBSE*>(block->m_pContainedObject_.get()) : nullptr;
                entry && !entry->embeddedBlip)
                entry->foDelay = 0xFFFFFFFFu;
    if (info->m_pImages.empty()) return nullptr;
    uint32_t length = 0;
    uint8_t* bytes = info->CreatePictureData(&length);
    if (!bytes || length == 0) {
        std::free(bytes);
        return nullptr;
    }
    Ref<CompoundFileStream> stream = make<CompoundFileStream>(nullptr, 0, String::literal(u"Pictures").get());
    stream->SetData(bytes, length, true);
    return stream;
}

Ref<CompoundFileStream> CreatePowerPointDocumentCompoundFileStream(PresentationDocument* document, bool encrypt) {
    MemoryOutputStream buffer(kPPTStreamCapacity);
    if (!WriteDocument(&buffer, pptInfoOf(document), encrypt)) return nullptr;
    return pptStreamFrom(&buffer, u"PowerPoint Document");
}

Ref<CompoundFileStream> CreateCurrentUserCompoundFileStream(PresentationDocument* document) {
    MemoryOutputStream buffer(kPPTStreamCapacity);
    if (!WriteCurrentUser(&buffer, pptInfoOf(document))) return nullptr;
    return pptStreamFrom(&buffer, u"Current User");
}

Ref<CompoundFileStream> CreateSummaryInfoCompoundFileStream(PresentationDocument*) {
    uint32_t length = 0;
    uint8_t* bytes = CreateSummaryInformation()->Write(&length);
    if (!bytes) return nullptr;
    Ref<CompoundFileStream> stream =
        make<CompoundFileStream>(nullptr, 0, String::literal(u"\x05SummaryInformation").get());
    stream->SetData(bytes, length, true);
    return stream;
}

bool WritePresentationToPPTFile(PresentationDocument* document, const String* path, ErrorOb* error,
                                PresentationUIInfo* uiInfo) {
    if (refusePPTSave(document, error)) return false;
    PPTInfo* info = pptInfoOf(document);
    PPTReadWriteHelper* state = pptWriteState(info);
    PPTSavedStreams streams;
    streams.pictures = CreatePictureDataCompoundFileStream(document);

    UserEditAtom* firstEdit = state->m_pUserEditAtoms.empty() ? nullptr : state->m_pUserEditAtoms.front().get();
    const String* password = nonEmptyPassword(uiInfo);
    if (!password) {
        state->m_pCurrentUserAtom->headerToken = kPlainHeaderToken;
        if (firstEdit) firstEdit->bEncrypted = false;
    }
    const uint32_t token = state->m_pCurrentUserAtom->headerToken;
    const bool encrypt =
        token == kEncryptedHeaderToken || (token == kPlainHeaderToken && firstEdit && firstEdit->bEncrypted);
    if (encrypt) {
        if (!info->m_pPresentationUIInfo) info->m_pPresentationUIInfo = make<PresentationUIInfo>();
        const String* opened = nonEmptyPassword(info->m_pPresentationUIInfo.get());
        // The session read from the file was made for the password it was opened with: another
        // password needs a session of its own, or the verifier would disagree with the keys.
        if (!opened || !opened->isEqualToString(password)) {
            uint32_t sessionId = 0;
            CryptSession10Container* old = liveEncryptionSession(state, &sessionId);
            Ref<CryptSession10Container> fresh = CreateCryptSession10ContainerForPassword(old, password);
            if (!fresh) {
                failPPTSave(error, "its encryption session cannot be made for the password");
                return false;
            }
            for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords)
                if (holder->m_pPPTRecord.get() == old) holder->m_pPPTRecord = fresh;
        }
        info->m_pPresentationUIInfo->m_psPassword = String::create(password->u16());
        if (streams.pictures && !EncryptPicturesStreamRC4CryptoAPI(streams.pictures.get(), info)) {
            failPPTSave(error, "its pictures could not be encrypted");
            return false;
        }
    }
    const char* reason = "a record of it could not be written";
    if (!buildPPTDocumentStreams(document, encrypt, &streams, &reason)) {
        failPPTSave(error, reason);
        return false;
    }
    Ref<MutableArray> objects = streams.Link();
    if (!CompoundFileHelper::WriteDataToCompoundFileEx(path, kPPTCompoundFileKind, nullptr, -1, streams.document.get(),
                                                       objects.get(), error))
        return false;
    if (!uiInfo || uiInfo->m_bSetCleanOnSave) document->SetClean(false);
    return true;
}

bool WritePresentationToPPTStream(PresentationDocument* document, BaseBinaryOutputStream* stream, ErrorOb* error,
                                  PresentationUIInfo* uiInfo) {
    if (!stream || refusePPTSave(document, error)) return false;
    PPTReadWriteHelper* state = pptWriteState(pptInfoOf(document));
    // Written plain whatever the document was read as: the Current User atom and the first user
    // edit say so in the file, and go back to what they were for a later save with a password.
    UserEditAtom* firstEdit = state->m_pUserEditAtoms.empty() ? nullptr : state->m_pUserEditAtoms.front().get();
    const uint32_t token = state->m_pCurrentUserAtom->headerToken;
    const bool encrypted = firstEdit && firstEdit->bEncrypted;
    state->m_pCurrentUserAtom->headerToken = kPlainHeaderToken;
    if (firstEdit) firstEdit->bEncrypted = false;
    PPTSavedStreams streams;
    streams.pictures = CreatePictureDataCompoundFileStream(document);
    const char* reason = "a record of it could not be written";
    const bool built = buildPPTDocumentStreams(document, false, &streams, &reason);
    state->m_pCurrentUserAtom->headerToken = token;
    if (firstEdit) firstEdit->bEncrypted = encrypted;
    if (!built) {
        failPPTSave(error, reason);
        return false;
    }
    Ref<MutableArray> objects = streams.Link();
    if (!CompoundFileHelper::WriteDataToCompoundFileStreamEx(stream, kPPTCompoundFileKind, nullptr, -1,
                                                             streams.document.get(), objects.get(), error))
        return false;
    if (!uiInfo || uiInfo->m_bSetCleanOnSave) document->SetClean(false);
    return true;
}

const uint8_t* BlankPPTBytes(uint32_t* length) {
    // Packed once: the records never change, and every new presentation reads the same file.
    static const Ref<MutableData> file = [] {
        uint32_t userLength = 0, documentLength = 0;
        const uint8_t* user = PPTBlankPresentation::CurrentUserBytes(&userLength);
        const uint8_t* records = PPTBlankPresentation::DocumentBytes(&documentLength);
        Ref<CompoundFileStream> document =
            make<CompoundFileStream>(records, documentLength, String::literal(u"PowerPoint Document").get());
        Ref<CompoundFileStream> currentUser =
            make<CompoundFileStream>(user, userLength, String::literal(u"Current User").get());
        document->m_pLeftSibling_ = currentUser.get();
        Ref<MutableArray> objects = MutableArray::create({document, currentUser});
        return CompoundFileHelper::WriteCompoundFileToDataEx(kPPTCompoundFileKind, nullptr, -1, document.get(),
                                                             objects.get(), nullptr);
    }();
    *length = file ? uint32_t(file->length()) : 0;
    return file ? file->bytes() : nullptr;
}

Ref<PresentationDocument> CreateBlankPPT_() {
    uint32_t length = 0;
    const uint8_t* bytes = BlankPPTBytes(&length);
    Ref<MemoryInputStream> stream = make<MemoryInputStream>(bytes, length);
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<PresentationUIInfo> uiInfo = make<PresentationUIInfo>();
    return ReadPresentationFromPPTStream(stream.get(), error.get(), uiInfo.get());
}

}  // namespace tsr::PPTHelper
