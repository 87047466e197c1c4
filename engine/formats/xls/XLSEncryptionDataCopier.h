#pragma once
// The workbook-stream part of the block-wise RC4 cipher: which bytes of a BIFF8 stream are
// ciphertext, and the key of each 1024-byte block from the password and the file's salt.
#include <cstdint>

#include "engine/foundation/EncryptionDataCopier.h"

namespace tsr {

class XLSEncryptionDataCopier : public EncryptionDataCopier {
public:
    // salt: 16 bytes, borrowed (the reading or writing context owns it and outlives the copier).
    explicit XLSEncryptionDataCopier(const uint8_t* salt) : m_pEncryptionSalt(salt) {}
    static Ref<XLSEncryptionDataCopier> init(const uint8_t* salt);

    // XLSReaderWriter::CopyXLSDataToBuffer; kind is not used.
    void CopyDataToBuffer(const uint8_t* stream, uint32_t length, const uint8_t* source, uint8_t* target,
                          int32_t kind) override;
    // RirizoReruzu::GenerateEncryptionKey with the password, the salt and the block number; null
    // without a salt.
    uint8_t* GenerateEncryptionKey(const String* password, uint32_t blockNumber) override;

    const uint8_t* m_pEncryptionSalt = nullptr;
};

}  // namespace tsr
