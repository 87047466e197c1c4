/*
 * Answers two questions about a slide-show file without building a presentation: which token its
 * Current User stream carries, and how many bits its encryption key has. The two functions share
 * no state and can be called in either order; both find their streams through SlideShowStreamPath,
 * so a whole dual-storage copy is preferred to the root's streams. The key size is found with the
 * same user-edit chain reader as a full load, run on a temporary PPTInfo.
 */
#include "engine/formats/ppt/PPTHelper_Read.h"

#include <optional>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PersistObjectDirectory.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTSlideChoiceRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "platform/foundation/Exception.h"

namespace tsr::PPTHelper {

// An empty result means the stream is absent or too short, which keeps that case apart from any
// token value.
std::optional<uint32_t> CurrentUserHeaderToken(CompoundFile* file) {
    uint32_t length = 0;
    const uint8_t* bytes =
        file ? file->GetStreamData(PPTHelper::SlideShowStreamPath(file, u"Current User"), &length) : nullptr;
    // The record header, then the atom's size, then the token.
    if (!bytes || length < 16) return std::nullopt;
    // The token starts at 8 + 4 = 12 and is little-endian: bytes 78 56 34 12 give 0x12345678. Each
    // byte is widened to unsigned first, since shifting a promoted int by 24 could reach its sign
    // bit.
    return uint32_t(bytes[12]) | uint32_t(bytes[13]) << 8 | uint32_t(bytes[14]) << 16 | uint32_t(bytes[15]) << 24;
}

// Gives 0 whenever the way to the session record breaks off, so 0 means no key size was found.
uint32_t EncryptionSessionKeyBits(CompoundFile* file) {
    uint32_t currentLength = 0, documentLength = 0;
    const uint8_t* current =
        file ? file->GetStreamData(PPTHelper::SlideShowStreamPath(file, u"Current User"), &currentLength) : nullptr;
    const uint8_t* document =
        file ? file->GetStreamData(PPTHelper::SlideShowStreamPath(file, u"PowerPoint Document"), &documentLength)
             : nullptr;
    if (!current || !document) return 0;
    try {
        // The chain, its directories and the session record are never encrypted.
        Ref<PPTInfo> info = make<PPTInfo>();
        info->init(nullptr);
        auto* state = cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get());
        Ref<CurrentUserAtom> atom = make<CurrentUserAtom>();
        Ref<MemoryInputStream> currentStream = make<MemoryInputStream>(current, currentLength);
        if (!state || !atom->ReadFromStream(currentStream.get(), state)) return 0;
        // Must be set before the chain is read: the chain reader takes its first offset from this
        // atom without a null check.
        state->m_pCurrentUserAtom = atom;
        Ref<MemoryInputStream> stream = make<MemoryInputStream>(document, documentLength);
        // The chain reader's result is not needed: a chain that breaks off still leaves the
        // directory and the oldest edit it reached, and the lookup below decides whether they
        // suffice.
        ObjectRef directoryHolder, userEditHolder;
        PPTHelper::CreateAndReadUserEditAtomAndPersistObjectDirector(stream.get(), &directoryHolder, &userEditHolder,
                                                                     state);
        auto* directory = cast<PersistObjectDirectory>(directoryHolder.Object());
        auto* userEdit = cast<UserEditAtom>(userEditHolder.Object());
        const PersistObjectEntry* entry =
            directory && userEdit ? directory->FindEntry(userEdit->encryptSessionPersistIdRef) : nullptr;
        if (!entry || !stream->SetOffset(entry->m_dwOffset)) return 0;
        Ref<CryptSession10Container> session = make<CryptSession10Container>();
        if (!session->ReadFromStream(stream.get(), state) || session->rh_.recType != 0x2F14 || !session->data ||
            !session->data->EncryptionHeader_)
            return 0;
        // A key size of 0 stands for 40 bits.
        return session->data->EncryptionHeader_->KeySize ? session->data->EncryptionHeader_->KeySize : 40;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

}  // namespace tsr::PPTHelper
