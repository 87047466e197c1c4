// The RC4 CryptoAPI encryption of slide-show files: the password check against the document's
// encryption session, each persist object decrypted with the key of its persist id, and the
// records of the "Pictures" stream decrypted piece by piece.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PersistObjectDirectory.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "platform/crypto/Crypto.h"
#include "platform/foundation/Exception.h"

namespace tsr::PPTHelper {

namespace {

// The deleter calls free, so a key held here must come from the malloc family; memory from new
// must not be put into an RC4BlockKey.
struct FreeRC4Key {
    void operator()(uint8_t* key) const { std::free(key); }
};
using RC4BlockKey = std::unique_ptr<uint8_t, FreeRC4Key>;

// Gives null for a null session as well as for one without data, which lets
// IsUsableRC4CryptoAPISession take an unchecked pointer.
const EncryptionVerifier* sessionVerifier(const CryptSession10Container* session) {
    return session && session->data ? session->data->EncryptionVerifier_.get() : nullptr;
}

// The key of one block; *keyLength receives the length to use it with.
RC4BlockKey rc4BlockKey(const CryptSession10Container* session, const String* password, uint32_t block,
                        uint32_t* keyLength) {
    // Neither the verifier nor the header is tested here, so the session must already have passed
    // IsUsableRC4CryptoAPISession.
    const EncryptionVerifier* verifier = sessionVerifier(session);
    *keyLength = session->data->EncryptionHeader_->KeySize / 8;
    // A KeySize of 0 bits means a 5-byte key, the same as 40 bits; 128 bits gives 16 bytes. The
    // length is passed on by pointer, so callers use it only after this function has returned.
    if (*keyLength == 0) *keyLength = 5;
    return RC4BlockKey(
        MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(password, verifier->Salt, verifier->SaltSize, block, keyLength));
}

// An empty password counts as none, so callers need just the one null test. The string still
// belongs to info and must not outlive it.
const String* pptPassword(PPTInfo* info) {
    const PresentationUIInfo* uiInfo = info ? info->m_pPresentationUIInfo.get() : nullptr;
    const String* password = uiInfo ? uiInfo->m_psPassword.get() : nullptr;
    return password && password->length() > 0 ? password : nullptr;
}

// The fixed part after the header of a picture record: the identifiers and the metafile header
// or tag byte of a blip, the fixed fields of a blip-store entry; 0 for a record this table lacks.
uint32_t picturesFixedPartLength(uint16_t recType, uint16_t firstWord) {
    // The first word tells apart two layouts of the same record type; the longer one has 16 more
    // bytes, the size of one more identifier (50 and 66, or 17 and 33). A type listed here with an
    // unlisted first word also gives 0, and its body is then handled as a single piece.
    switch (recType) {
        case 0xF007: return 36;
        case 0xF01A: return firstWord == 0x3D40 ? 50 : firstWord == 0x3D50 ? 66 : 0;
        case 0xF01B: return firstWord == 0x2160 ? 50 : firstWord == 0x2170 ? 66 : 0;
        case 0xF01C: return firstWord == 0x5420 ? 50 : firstWord == 0x5430 ? 66 : 0;
        case 0xF01D:
        case 0xF02A:
            if (firstWord == 0x46A0 || firstWord == 0x6E20) return 17;
            return firstWord == 0x46B0 || firstWord == 0x6E30 ? 33 : 0;
        case 0xF01E: return firstWord == 0x6E00 ? 17 : firstWord == 0x6E10 ? 33 : 0;
        case 0xF01F: return firstWord == 0x7A80 ? 17 : firstWord == 0x7A90 ? 33 : 0;
        case 0xF029: return firstWord == 0x6E40 ? 17 : firstWord == 0x6E50 ? 33 : 0;
        default: return 0;
    }
}

// The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 does not
// fit a signed int. Bytes 2C 01 00 00 give 300.
uint32_t readLE32(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24; }

}  // namespace

bool IsUsableRC4CryptoAPISession(const CryptSession10Container* session) {
    const EncryptionVerifier* verifier = sessionVerifier(session);
    if (!verifier || !session->data->EncryptionHeader_) return false;
    const uint32_t keyBits = session->data->EncryptionHeader_->KeySize;
    // These limits protect the code that follows. At most 20 hash bytes keeps 16 + 20 within the
    // 36-byte buffer of the password check and within the SHA-1 digest it compares with. At least
    // 1 is needed because comparing zero bytes would succeed for any password. Zero key bits pass
    // because rc4BlockKey turns them into 5 bytes.
    return verifier->SaltSize == 16 && verifier->Salt && verifier->EncryptedVerifier &&
           verifier->EncryptedVerifierHash && verifier->VerifierHashSize >= 1 && verifier->VerifierHashSize <= 20 &&
           (keyBits == 0 || (keyBits >= 40 && keyBits <= 128));
}

bool CheckPasswordRC4CryptoAPI(const CryptSession10Container* session, const String* password) {
    if (!password || !IsUsableRC4CryptoAPISession(session)) return false;
    const EncryptionVerifier* verifier = sessionVerifier(session);
    uint32_t keyLength = 0;
    RC4BlockKey key = rc4BlockKey(session, password, 0, &keyLength);
    if (!key) return false;
    // Verifier and hash are one run of the block-0 key stream.
    uint8_t plain[36];
    const uint32_t hashSize = verifier->VerifierHashSize;
    // The work is done on a copy, so the session keeps its encrypted fields and can be checked
    // again or written back.
    std::memcpy(plain, verifier->EncryptedVerifier, 16);
    std::memcpy(plain + 16, verifier->EncryptedVerifierHash, hashSize);
    RirizoReruzu::RC4DecryptInPlace(key.get(), keyLength, 16 + hashSize, 0, plain);
    const auto hash = crypto::SHA1(plain, 16);
    // Just the stored number of hash bytes is compared, so a VerifierHashSize below 20 matches
    // against the start of the digest.
    return std::memcmp(hash.data(), plain + 16, hashSize) == 0;
}

// Works in place and stops at the first record that does not fit, leaving the records before it
// already converted. With a non-zero length, the session must have passed
// IsUsableRC4CryptoAPISession, which is not tested here. An empty stream succeeds whatever the
// other arguments are.
bool CryptPicturesRC4CryptoAPI(const CryptSession10Container* session, const String* password, uint8_t* bytes,
                               uint32_t length, bool encrypting) {
    if (length == 0) return true;
    uint32_t keyLength = 0;
    // One key, that of block 0, serves the whole stream, unlike the document's persist objects,
    // which have a key each.
    RC4BlockKey key = bytes && password ? rc4BlockKey(session, password, 0, &keyLength) : nullptr;
    if (!key) return false;
    // Each piece starts the key stream afresh.
    auto crypt = [&](uint64_t offset, uint64_t count) {
        if (count) RirizoReruzu::RC4InPlace(key.get(), keyLength, uint32_t(count), uint32_t(offset), bytes);
    };
    // Positions are 64-bit so that adding a record length read from the data cannot wrap around.
    uint64_t position = 0;
    while (position < length) {
        // One to seven bytes left over cannot hold a header and make the whole call fail.
        if (length - position < 8) return false;
        // The header in the clear: the stream's own bytes when encrypting, a decrypted copy when
        // decrypting.
        uint8_t header[8];
        std::memcpy(header, bytes + position, 8);
        // Only the copy is decrypted, so a record rejected by the checks below is left untouched
        // in the stream.
        if (!encrypting) RirizoReruzu::RC4InPlace(key.get(), keyLength, 8, 0, header);
        const uint16_t firstWord = uint16_t(header[0] | header[1] << 8);
        const uint16_t recType = uint16_t(header[2] | header[3] << 8);
        const uint32_t recLen = readLE32(header + 4);
        const uint64_t body = position + 8;
        if (recLen > length - body) return false;
        const uint32_t fixed = picturesFixedPartLength(recType, firstWord);
        // Without this test, recLen - fixed below would wrap to a huge count.
        if (fixed > recLen) return false;
        // The header in the stream is converted only now, after its type and length have been
        // taken; when encrypting, they could not be read from it afterwards.
        crypt(position, 8);
        if (fixed == 0) {
            // A record of a kind without a fixed part: its body is one piece.
            crypt(body, recLen);
        } else {
            // Example: type 0xF01D with first word 0x46A0 and recLen 1017 has a fixed part of 17,
            // so after the 8 header bytes come pieces of 16, 1 and 1000 bytes. If recLen equals
            // the fixed part, the last piece is empty and is skipped.
            crypt(body, fixed - 1);
            crypt(body + fixed - 1, 1);
            crypt(body + fixed, recLen - fixed);
        }
        position = body + recLen;
    }
    return true;
}

// A false return means that no document was read, though some objects may already be decrypted in
// place. True with *complete false means that decryption went through but ReadDocument reported
// failure. *complete is still true on a false return, so test the return value first.
bool ReadDocumentEncrypted(uint8_t* documentBytes, uint32_t documentLength, UserEditAtom* userEdit,
                           PersistObjectDirectory* directory, PPTInfo* info, uint8_t* picturesBytes,
                           uint32_t picturesLength, bool* complete) {
    *complete = true;
    const String* password = pptPassword(info);
    auto* state = info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
    if (!password || !state || !userEdit || !directory) return false;
    const uint32_t sessionId = userEdit->encryptSessionPersistIdRef;
    const PersistObjectEntry* sessionEntry = directory->FindEntry(sessionId);
    if (!sessionEntry || sessionEntry->m_dwOffset >= documentLength) return false;
    Ref<MemoryInputStream> stream = make<MemoryInputStream>(documentBytes, documentLength);
    Ref<CryptSession10Container> session = make<CryptSession10Container>();
    try {
        // The session record is read straight from the file bytes, with no decryption, because it
        // supplies the salt and key size that every key depends on.
        if (!stream->SetOffset(sessionEntry->m_dwOffset) || !session->ReadFromStream(stream.get(), state) ||
            session->rh_.recType != 0x2F14)
            return false;
    } catch (const Exception&) {
        return false;
    }
    // This also runs the usability check that the rc4BlockKey and CryptPicturesRC4CryptoAPI calls
    // below rely on.
    if (!CheckPasswordRC4CryptoAPI(session.get(), password)) return false;
    state->AddLiveRecord(session, sessionId);

    for (const Ref<PersistObjectEntry>& entry : directory->m_pEntries) {
        // The session record is stored in the clear, so applying the key stream would scramble it.
        if (entry->m_persistId == sessionId) continue;
        const uint64_t offset = entry->m_dwOffset;
        if (offset + 8 > documentLength) continue;
        uint32_t keyLength = 0;
        // The persist id is the block number: object 3 is decrypted with the key of block 3.
        RC4BlockKey key = rc4BlockKey(session.get(), password, entry->m_persistId, &keyLength);
        if (!key) return false;
        uint8_t header[8];
        std::memcpy(header, documentBytes + offset, 8);
        RirizoReruzu::RC4InPlace(key.get(), keyLength, 8, 0, header);
        // A record that runs past the stream stays as it is and fails when it is read.
        const uint64_t recordLength = 8 + uint64_t(readLE32(header + 4));
        if (offset + recordLength > documentLength) continue;
        // The run starts again at the header, which so far was decrypted only in the copy. A
        // header length of 100 makes one run of 108 bytes.
        RirizoReruzu::RC4InPlace(key.get(), keyLength, uint32_t(recordLength), uint32_t(offset), documentBytes);
    }
    // Must follow the loop, since the objects can be parsed only once they are decrypted.
    if (!ReadDocument(stream.get(), userEdit, directory, state)) *complete = false;
    // Pictures that do not all decrypt keep what did; the rest reads as no picture.
    CryptPicturesRC4CryptoAPI(session.get(), password, picturesBytes, picturesLength, false);
    return true;
}

// Builds a new session with the algorithm settings of the old one but a fresh salt and verifier,
// so the keys differ even for the same password. The old session is not changed. Gives null if the
// password is empty, the session is unusable, or memory, random bytes or the key cannot be had.
Ref<CryptSession10Container> CreateCryptSession10ContainerForPassword(const CryptSession10Container* session,
                                                                      const String* password) {
    if (!password || password->length() == 0 || !IsUsableRC4CryptoAPISession(session)) return nullptr;
    Ref<CryptSession10Container> fresh = make<CryptSession10Container>();
    fresh->rh_ = session->rh_;
    const RC4_CryptoAPI_Encryption_Header* old = session->data.get();
    RC4_CryptoAPI_Encryption_Header* data = fresh->data.get();
    data->EncryptionVersionInfo->vMajor = old->EncryptionVersionInfo->vMajor;
    data->EncryptionVersionInfo->vMinor = old->EncryptionVersionInfo->vMinor;
    for (auto [to, from] : {std::pair{data->EncryptionHeader_Flags.get(), old->EncryptionHeader_Flags.get()},
                            std::pair{data->EncryptionHeader_->Flags.get(), old->EncryptionHeader_->Flags.get()}}) {
        to->fCryptoAPI = from->fCryptoAPI;
        to->fDocProps = from->fDocProps;
        to->fExternal = from->fExternal;
        to->fAES = from->fAES;
    }
    data->EncryptionHeader_->AlgID = old->EncryptionHeader_->AlgID;
    data->EncryptionHeader_->AlgIDHash = old->EncryptionHeader_->AlgIDHash;
    data->EncryptionHeader_->KeySize = old->EncryptionHeader_->KeySize;
    data->EncryptionHeader_->ProviderType = old->EncryptionHeader_->ProviderType;
    data->EncryptionHeader_->m_psCSPName = old->EncryptionHeader_->m_psCSPName;
    // Taken after the header fields are set, the provider name included, so that a length
    // depending on them is the final one.
    data->EncryptionHeaderSize = data->EncryptionHeader_->GetLength();

    EncryptionVerifier* verifier = data->EncryptionVerifier_.get();
    auto* salt = static_cast<uint8_t*>(std::malloc(16));
    auto* encryptedVerifier = static_cast<uint8_t*>(std::malloc(16));
    auto* encryptedHash = static_cast<uint8_t*>(std::malloc(20));
    uint8_t plain[36];
    // The && chain stops at the first failed allocation, so no random bytes are written through a
    // null pointer.
    const bool random =
        salt && encryptedVerifier && encryptedHash && crypto::RandomBytes(salt, 16) && crypto::RandomBytes(plain, 16);
    verifier->SetSalt(salt, 16);
    // The previous buffers are freed before their pointers are replaced. From here the verifier
    // holds the new ones, so the failure returns below must not free them.
    std::free(verifier->EncryptedVerifier);
    std::free(verifier->EncryptedVerifierHash);
    verifier->EncryptedVerifier = encryptedVerifier;
    verifier->EncryptedVerifierHash = encryptedHash;
    verifier->VerifierHashSize = 20;
    if (!random) return nullptr;
    const auto hash = crypto::SHA1(plain, 16);
    std::memcpy(plain + 16, hash.data(), 20);
    uint32_t keyLength = 0;
    // Has to come after SetSalt, because the key is derived from the salt in the new verifier.
    RC4BlockKey key = rc4BlockKey(fresh.get(), password, 0, &keyLength);
    if (!key) return nullptr;
    // Verifier and hash are encrypted in a single 36-byte run, matching how
    // CheckPasswordRC4CryptoAPI decrypts them.
    RirizoReruzu::RC4InPlace(key.get(), keyLength, sizeof plain, 0, plain);
    std::memcpy(encryptedVerifier, plain, 16);
    std::memcpy(encryptedHash, plain + 16, 20);
    return fresh;
}

namespace {

// Returns the first session among the live records, or null if there is none. The pointer is
// borrowed from the record holder.
CryptSession10Container* pptEncryptionSession(PPTInfo* info) {
    auto* state = info ? cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get()) : nullptr;
    if (!state) return nullptr;
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords)
        if (auto* session = cast<CryptSession10Container>(holder->m_pPPTRecord.get())) return session;
    return nullptr;
}

}  // namespace

bool EncryptPicturesStreamRC4CryptoAPI(Object* picturesStream, PPTInfo* info) {
    auto* stream = cast<CompoundFileStream>(picturesStream);
    const String* password = pptPassword(info);
    CryptSession10Container* session = pptEncryptionSession(info);
    if (!stream || !password || !IsUsableRC4CryptoAPISession(session)) return false;
    // Encrypting reads record headers from the stream itself, so the stream must still be in the
    // clear. On false, the records before the failing one are already encrypted.
    return CryptPicturesRC4CryptoAPI(session, password, stream->m_pData, stream->m_ulDataLength, true);
}

// For an object to be readable by ReadDocumentEncrypted, blockNumber must be its persist id and
// bytes must start at its record header, as the key stream begins there. RC4 is symmetric, so a
// second call with the same arguments restores the data.
bool EncryptByteArrayRC4CryptoAPI(const CryptSession10Container* session, PPTInfo* info, uint32_t blockNumber,
                                  uint32_t length, uint8_t* bytes) {
    const String* password = pptPassword(info);
    if (!password || !bytes || !IsUsableRC4CryptoAPISession(session)) return false;
    uint32_t keyLength = 0;
    RC4BlockKey key = rc4BlockKey(session, password, blockNumber, &keyLength);
    if (!key) return false;
    RirizoReruzu::RC4InPlace(key.get(), keyLength, length, 0, bytes);
    return true;
}

}  // namespace tsr::PPTHelper
