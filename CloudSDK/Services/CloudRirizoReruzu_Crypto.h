#pragma once
// CloudRirizoReruzu: the storage library's digests and ciphers, and the binary RC4 document
// encryption (key per block from a password and a 16-byte salt, the password verifier, block-wise
// encryption of a region). Every block answered comes from CloudSafeMalloc and is freed by the
// caller with free().
//
// The digests, RC4 and AES are the engine's; here RC4 keys are always 16 bytes, the salt is
// passed to the block-wise operations instead of coming from the copier, and the copier only
// chooses which bytes of a region take part.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {
class CloudMemoryInputStream;
class CloudMemoryOutputStream;
class EncryptionDataCopier;
}  // namespace tsr

namespace tsr::CloudRirizoReruzu {

// 32 lower-case hex digits of the MD5 of the string's UTF-8 bytes.
Ref<String> Digest_MD5(const String* string);
uint8_t* Digest_MD5_Data(const uint8_t* bytes, uint32_t length);  // 16 bytes
uint8_t* SHA1(const uint8_t* bytes, uint32_t length);  // 20 bytes
// HMAC-MD5 (16 bytes) with md5 set, else HMAC-SHA1 (20 bytes).
uint8_t* hmac(const uint8_t* message, uint32_t messageLength, const uint8_t* key, uint32_t keyLength, bool md5);

// RC4 with a 16-byte key from a fresh state; the flag has no effect.
bool RC4_Encrypt_Data_(const uint8_t* source, uint32_t length, uint8_t* destination, const uint8_t* key, bool flag);
bool RC4_Decrypt_Data_(const uint8_t* source, uint32_t length, uint8_t* destination, const uint8_t* key, bool flag);
uint8_t* RC4_Encrypt_Data(const uint8_t* source, uint32_t length, const uint8_t* key, bool flag);
uint8_t* RC4_Decrypt_Data(const uint8_t* source, uint32_t length, const uint8_t* key, bool flag);
// AES-128, ECB or CBC with the 16-byte IV, no padding; null for a length that is not a whole
// number of blocks.
uint8_t* AESEncrypt(const uint8_t* source, uint32_t offset, uint32_t length, const uint8_t* key, const uint8_t* iv,
                    bool ecb);
uint8_t* AESDecrypt(const uint8_t* source, uint32_t offset, uint32_t length, const uint8_t* key, const uint8_t* iv,
                    bool ecb);

uint8_t* GenerateEncryptionKey(const String* password, const uint8_t* salt, uint32_t blockNumber);
bool CheckPasswordWithStandardEncryption(const String* password, const uint8_t* salt, const uint8_t* encryptedVerifier,
                                         const uint8_t* encryptedVerifierHash);
// A random salt and verifier (equal passwords must not give equal verifiers); three new 16-byte
// blocks, or three nulls and false.
bool CreateSaltAndVerifer(const String* password, uint8_t** outSalt, uint8_t** outEncryptedVerifier,
                          uint8_t** outEncryptedVerifierHash);
// In place, a fresh key for every blockSize bytes; on failure the region is unchanged. A block
// size of 0 fails instead of never advancing.
bool EncryptBytes(uint8_t* bytes, uint32_t length, const String* password, const uint8_t* salt, uint32_t blockSize,
                  EncryptionDataCopier* copier, int32_t mode);
bool DecryptBytes(uint8_t* bytes, uint32_t length, const String* password, const uint8_t* salt, uint32_t blockSize,
                  EncryptionDataCopier* copier, int32_t mode);
bool EncryptData(MutableData* data, const String* password, const uint8_t* salt, uint32_t blockSize,
                 EncryptionDataCopier* copier, int32_t mode);
bool DecryptData(MutableData* data, const String* password, const uint8_t* salt, uint32_t blockSize,
                 EncryptionDataCopier* copier, int32_t mode);
// Over the bytes written so far, and over the input stream's whole region, in place.
bool EncryptOutputStream(CloudMemoryOutputStream* stream, const String* password, const uint8_t* salt,
                         uint32_t blockSize, EncryptionDataCopier* copier, int32_t mode);
bool DecryptInputStream(CloudMemoryInputStream* stream, const String* password, const uint8_t* salt, uint32_t blockSize,
                        EncryptionDataCopier* copier, int32_t mode);

}  // namespace tsr::CloudRirizoReruzu
