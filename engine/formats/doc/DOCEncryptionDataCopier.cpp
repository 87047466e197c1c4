/*
 * Supplies the two DOC-specific steps of block-wise RC4: copying a stream's bytes without its
 * clear start, and making a block's key. Both depend on what init stores, the document for the
 * table stream's clear length and the header, whose type picks the key scheme.
 */
#include "engine/formats/doc/DOCEncryptionDataCopier.h"

#include <algorithm>
#include <cstring>

#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"

namespace tsr {

Ref<DOCEncryptionDataCopier> DOCEncryptionDataCopier::init(DOCDocument* document, Object* header) {
    Ref<DOCEncryptionDataCopier> copier = make<DOCEncryptionDataCopier>();
    copier->m_pDocument = document;
    copier->m_pEncryptionHeader = header;
    return copier;
}

// The clear bytes of target are not written, so the caller must fill them.
void DOCEncryptionDataCopier::CopyDataToBuffer(const uint8_t* /*stream*/, uint32_t length, const uint8_t* source,
                                               uint8_t* target, int32_t kind) {
    uint32_t clear = 0;
    if (kind == kWordDocumentStream) clear = kClearWordDocumentBytes;
    else if (kind == kTableStream && m_pDocument) clear = uint32_t(std::max<int32_t>(m_pDocument->m_pFIB->lKey, 0));
    // Without this a short stream would wrap the unsigned length: 50 bytes less 68.
    if (clear >= length) return;
    std::memcpy(target + clear, source + clear, length - clear);
}

uint8_t* DOCEncryptionDataCopier::GenerateEncryptionKey(const String* password, uint32_t blockNumber) {
    if (auto* cryptoApi = dynamic_cast<RC4_CryptoAPI_Encryption_Header*>(m_pEncryptionHeader)) {
        const EncryptionVerifier* verifier = cryptoApi->EncryptionVerifier_.get();
        // The header gives bits, the key function takes bytes: 128 becomes 16.
        uint32_t keySize = cryptoApi->EncryptionHeader_->KeySize / 8;
        return MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(password, verifier->Salt, verifier->SaltSize, blockNumber,
                                                             &keySize);
    }
    auto* binary = dynamic_cast<RC4_Encryption_Header*>(m_pEncryptionHeader);
    // A header of neither type gives no key.
    return binary ? RirizoReruzu::GenerateEncryptionKey(password, binary->Salt, blockNumber) : nullptr;
}

}  // namespace tsr
