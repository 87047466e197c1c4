#pragma once
// The per-format part of the block-wise RC4 stream ciphers (RirizoReruzu::DecryptBytes and
// EncryptBytes): which bytes of a stream are ciphertext, and the key of each block.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class String;

class EncryptionDataCopier : public Object {
public:
    EncryptionDataCopier() = default;

    // Copies the ciphertext part of a stream of length bytes from source to target, leaving the
    // clear parts of target untouched. stream is the stream as handed to the block-wise
    // operation; kind tells the format copier which of its streams this is. The base copies
    // nothing.
    virtual void CopyDataToBuffer(const uint8_t* stream, uint32_t length, const uint8_t* source, uint8_t* target,
                                  int32_t kind);
    // The 16-byte RC4 key of one block, from SafeMalloc (the caller frees it), or null. The base
    // has no key.
    virtual uint8_t* GenerateEncryptionKey(const String* password, uint32_t blockNumber);
};

}  // namespace tsr
