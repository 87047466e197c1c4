/*
 * Turns the WordDocument, table and Data bytes of a DOC document from encrypted to plain and back,
 * and pads streams to sector boundaries. On reading, control narrows step by step: the FIB's flags
 * decide whether there is anything to decrypt, the header at the start of the table stream checks
 * the password, and only then are the streams decrypted. Writing takes a finished header and
 * encrypts the filled streams with it. Both directions share one block size and the same stream
 * identifiers.
 */
#include "engine/formats/doc/DocHelper_Streams.h"

#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCEncryptionDataCopier.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "engine/richtext/model/DocumentUIInfo.h"

namespace tsr {

namespace {

// Reading and writing must use the same value, or a saved file would not decrypt again.
constexpr uint32_t kDocCipherBlockSize = 512;

void setDocErrorCode(ErrorOb* error, int32_t code) {
    if (error) error->SetErrorCode(code);
}

}  // namespace

bool DocHelper::DecryptIfNecessary(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                                   BaseBinaryInputStream* table1, DOCDocument* document, DocumentUIInfo* info,
                                   ErrorOb* error) {
    const FIB* fib = document->m_pFIB.get();
    if (!fib->fEncrypted) return true;
    // This form of protection is refused before any password is asked for, so the caller gets
    // false with no error code.
    if (fib->fObfuscated) return false;
    return DecryptInputStreams(wordDocument, table0, table1, document, info, error);
}

bool DocHelper::DecryptInputStreams(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                                    BaseBinaryInputStream* table1, DOCDocument* document, DocumentUIInfo* info,
                                    ErrorOb* error) {
    // Only a missing password reports that one is required; an empty one goes on and is checked
    // like any other.
    if (!info || !info->m_psPassword) {
        setDocErrorCode(error, kDocErrorPasswordRequired);
        return false;
    }
    const FIB* fib = document->m_pFIB.get();
    // The FIB's flag picks the table stream in use; only that one is read for the header and
    // decrypted, and the other is left as it is.
    BaseBinaryInputStream* table = fib->fWhichTblStm ? table1 : table0;
    if (!table) return false;
    // The header is the first lKey bytes of the table stream: one that claims more than the
    // stream holds cannot be read.
    if (fib->lKey < 0 || uint32_t(fib->lKey) > table->GetLength()) return false;
    try {
        Version version;
        // The version is read only to choose the header's kind. The stream then goes back to 0
        // because the header is read from its own first byte, version included.
        if (!table->SetOffset(0) || !version.ReadFromStream(table) || !table->SetOffset(0)) return false;
        const String* password = info->m_psPassword.get();
        Ref<Object> header;
        bool opens = false;
        if (version.vMajor == 1) {
            Ref<RC4_Encryption_Header> binary = make<RC4_Encryption_Header>();
            if (!binary->ReadFromStream(table)) return false;
            opens = RirizoReruzu::CheckPasswordWithStandardEncryption(password, binary->Salt, binary->EncryptedVerifier,
                                                                      binary->EncryptedVerifierHash);
            header = binary;
        } else {
            Ref<RC4_CryptoAPI_Encryption_Header> cryptoApi = make<RC4_CryptoAPI_Encryption_Header>();
            if (!cryptoApi->ReadFromStream(table)) return false;
            opens = MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(password, cryptoApi.get());
            header = cryptoApi;
        }
        // The password is checked before any stream is decrypted, so after a wrong one the caller
        // can try again on unchanged streams.
        if (!opens) {
            setDocErrorCode(error, kDocErrorWrongPassword);
            return false;
        }
        return RC4DecryptInputStreams(wordDocument, table, header.get(), document, info, error);
    } catch (...) {
        return false;
    }
}

bool DocHelper::RC4DecryptInputStreams(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream,
                                       Object* encryptionHeader, DOCDocument* document, DocumentUIInfo* info,
                                       ErrorOb* /*error*/) {
    // Only memory streams are accepted, and both are checked before either is decrypted.
    auto* word = dynamic_cast<MemoryInputStream*>(wordDocument);
    auto* table = dynamic_cast<MemoryInputStream*>(tableStream);
    if (!word || !table || !info) return false;
    const String* password = info->m_psPassword.get();
    Ref<DOCEncryptionDataCopier> copier = DOCEncryptionDataCopier::init(document, encryptionHeader);
    if (!RirizoReruzu::DecryptInputStream(word, password, kDocCipherBlockSize, copier.get(),
                                          DOCEncryptionDataCopier::kWordDocumentStream) ||
        !RirizoReruzu::DecryptInputStream(table, password, kDocCipherBlockSize, copier.get(),
                                          DOCEncryptionDataCopier::kTableStream)) {
        return false;
    }
    // The Data bytes are held by the document rather than by a stream, so they are decrypted
    // there; a document without any is already done.
    if (!document->m_dataStream || document->m_dataStream->length() == 0) return true;
    auto* data = dynamic_cast<MutableData*>(document->m_dataStream.get());
    return data && RirizoReruzu::DecryptData(data, password, kDocCipherBlockSize, copier.get(),
                                             DOCEncryptionDataCopier::kDataStream);
}

bool DocHelper::EncryptIfNecessary(Object* encryptionHeader, MemoryOutputStream* wordDocument,
                                   MemoryOutputStream* tableStream, MemoryOutputStream* dataStream,
                                   DOCDocument* document, DocumentUIInfo* info) {
    // No header means a save without a password, and the streams stay plain.
    if (!encryptionHeader) return true;
    if (!info || !info->m_psPassword) return false;
    const String* password = info->m_psPassword.get();
    Ref<DOCEncryptionDataCopier> copier = DOCEncryptionDataCopier::init(document, encryptionHeader);
    // Encryption stops at the first failure, when earlier streams may already be encrypted, so
    // after false none of the three should be used.
    return RirizoReruzu::EncryptOutputStream(wordDocument, password, kDocCipherBlockSize, copier.get(),
                                             DOCEncryptionDataCopier::kWordDocumentStream) &&
           RirizoReruzu::EncryptOutputStream(tableStream, password, kDocCipherBlockSize, copier.get(),
                                             DOCEncryptionDataCopier::kTableStream) &&
           (!dataStream || RirizoReruzu::EncryptOutputStream(dataStream, password, kDocCipherBlockSize, copier.get(),
                                                             DOCEncryptionDataCopier::kDataStream));
}

bool DocHelper::PadStream(BaseBinaryOutputStream* stream, uint32_t n) {
    // Computed in 64 bits so that a large n cannot overflow. With n = 8 the sector is 4096: at
    // position 5000, 904 bytes are used and 3192 are added, ending at 8192. An n of 0 returns
    // early, as the remainder below would divide by zero.
    const uint64_t sector = uint64_t(n) * 512;
    if (sector == 0) return true;
    const uint64_t used = stream->GetPosition() % sector;
    if (used == 0) return true;
    return stream->Pad(uint32_t(sector - used));
}

}  // namespace tsr
