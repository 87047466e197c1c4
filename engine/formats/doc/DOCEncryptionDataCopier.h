#pragma once
// The DOC part of the block-wise RC4 ciphers: which bytes of each of the three streams stay in
// the clear, and the key of each 512-byte block from the password and the file's header.
#include <cstdint>

#include "engine/foundation/EncryptionDataCopier.h"

namespace tsr {

class DOCDocument;

class DOCEncryptionDataCopier : public EncryptionDataCopier {
public:
    // Stream numbers as the cipher loops are given them.
    static constexpr int32_t kWordDocumentStream = 0;
    static constexpr int32_t kTableStream = 1;
    static constexpr int32_t kDataStream = 2;
    // The WordDocument bytes the FIB keeps readable in a protected file.
    static constexpr uint32_t kClearWordDocumentBytes = 68;

    // Both borrowed. header: an RC4_Encryption_Header or an RC4_CryptoAPI_Encryption_Header.
    static Ref<DOCEncryptionDataCopier> init(DOCDocument* document, Object* header);

    // Copies bytes n.. of source to target: n is 68 for the WordDocument stream, the FIB's lKey
    // for the table stream (whose first lKey bytes are the encryption header) and 0 otherwise.
    void CopyDataToBuffer(const uint8_t* stream, uint32_t length, const uint8_t* source, uint8_t* target,
                          int32_t kind) override;
    // The CryptoAPI block key with the header's key size, or the binary RC4 block key.
    uint8_t* GenerateEncryptionKey(const String* password, uint32_t blockNumber) override;

    DOCDocument* m_pDocument = nullptr;
    Object* m_pEncryptionHeader = nullptr;
};

// Where the model's writer began a picture's record in the Data stream.
class ImageDataHolder : public Object {
public:
    static Ref<ImageDataHolder> init() { return make<ImageDataHolder>(); }

    uint32_t m_ulDataPosition = 0;
};

}  // namespace tsr
