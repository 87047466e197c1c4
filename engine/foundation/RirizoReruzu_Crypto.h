#pragma once
// Hashes, HMAC, AES and RC4 for the document encryption schemes, and the binary RC4 scheme of
// the old workbook and word-processing formats (MD5 key derivation, password verifier, block-wise
// stream encryption).
//
// Every buffer returned here comes from SafeMalloc and belongs to the caller, who frees it with
// free(). Passwords are hashed as their UTF-16 code units, little-endian, without a terminator; a
// null password counts as the empty one.
#include <cstdint>
#include <functional>

#include "platform/foundation/Object.h"

namespace tsr {

class EncryptionDataCopier;
class MemoryInputStream;
class MemoryOutputStream;
class MutableData;
class String;

namespace RirizoReruzu {

// --- hashes ----------------------------------------------------------------

// 32 lower-case hex digits: the MD5 of the string's UTF-8 form up to its first U+0000. Null for
// a null string.
Ref<String> Digest_MD5(const String* string);
uint8_t* Digest_MD5_Data(const uint8_t* buffer, uint32_t length);  // 16 bytes
uint8_t* SHA1(const uint8_t* buffer, uint32_t length);  // 20 bytes
// HMAC with MD5 (16 bytes) when md5 is true, else SHA-1 (20 bytes).
uint8_t* hmac(const uint8_t* data, uint32_t dataLength, const uint8_t* key, uint32_t keyLength, bool md5);
// value rotated left by count bits, count taken modulo 32.
uint32_t CircleShift(int32_t count, uint32_t value);

// --- ciphers ---------------------------------------------------------------

// RC4 over length bytes into output (which may equal input); true when all bytes were produced.
// The flag has no effect.
bool RC4_Decrypt_Data_(const uint8_t* input, uint32_t length, uint8_t* output, const uint8_t* key, uint32_t keyLength,
                       bool flag);
bool RC4_Encrypt_Data_(const uint8_t* input, uint32_t length, uint8_t* output, const uint8_t* key, uint32_t keyLength,
                       bool flag);
// The same into a new buffer of length bytes; null on failure.
uint8_t* RC4_Decrypt_Data(const uint8_t* input, uint32_t length, const uint8_t* key, uint32_t keyLength, bool flag);
uint8_t* RC4_Encrypt_Data(const uint8_t* input, uint32_t length, const uint8_t* key, uint32_t keyLength, bool flag);
// Replace buffer[offset, offset + length) by its RC4 transformation; unchanged when the cipher
// cannot be made (key length 0 or above 256).
void RC4DecryptInPlace(const uint8_t* key, uint32_t keyLength, uint32_t length, uint32_t offset, uint8_t* buffer);
void RC4EncryptInPlace(const uint8_t* key, uint32_t keyLength, uint32_t length, uint32_t offset, uint8_t* buffer);
void RC4InPlace(const uint8_t* key, uint32_t keyLength, uint32_t length, uint32_t offset, uint8_t* buffer);

// AES-128 over data[offset, offset + length) with a 16-byte key: ECB when ecb is true, else CBC
// with the 16-byte iv (zeros when null). No padding: a length that is not a whole number of
// 16-byte blocks is refused. A new buffer of length bytes, or null. reserved has no effect.
uint8_t* AESDecrypt(int32_t reserved, const uint8_t* data, uint32_t offset, uint32_t length, const uint8_t* key,
                    const uint8_t* iv, bool ecb);
uint8_t* AESEncrypt(int32_t reserved, const uint8_t* data, uint32_t offset, uint32_t length, const uint8_t* key,
                    const uint8_t* iv, bool ecb);

// --- binary RC4 scheme -----------------------------------------------------

// The 16-byte key of one block from the password and the 16-byte salt; null without a salt.
uint8_t* GenerateEncryptionKey(const String* password, const uint8_t* salt, uint32_t blockNumber);
// True when the password opens the 16-byte encrypted verifier and verifier hash.
bool CheckPasswordWithStandardEncryption(const String* password, const uint8_t* salt, const uint8_t* encryptedVerifier,
                                         const uint8_t* encryptedVerifierHash);
// A new random salt and verifier for saving with the password: three new 16-byte buffers (salt,
// encrypted verifier, encrypted verifier hash). On failure all three are null and the result false.
bool CreateRC4SaltAndVerifier(const String* password, uint8_t** outSalt, uint8_t** outEncryptedVerifier,
                              uint8_t** outEncryptedVerifierHash);
// The same for the CryptoAPI form: a random 16-byte salt; as encrypted verifier the whole 36-byte
// encryption of verifier then SHA-1 hash, as encrypted hash a copy of its last 20 bytes.
bool CreateRC4CryptoAPISaltAndVerifier(const String* password, uint32_t keySize, uint8_t** outSalt,
                                       uint8_t** outEncryptedVerifier, uint8_t** outEncryptedVerifierHash);
// The 16-byte CryptoAPI RC4 key of one block: the first *keySize bytes of
// SHA-1(SHA-1(salt, password), block), then zeros. *keySize above 16 is lowered to 16, and 5
// (a 40-bit key) is reported back as 16. Null when keySize is null or 0, or the salt is missing.
uint8_t* GenerateKeyForRC4CryptoAPI(const String* password, const uint8_t* salt, uint32_t saltSize,
                                    uint32_t blockNumber, uint32_t* keySize);

// --- block-wise stream encryption ------------------------------------------

// The block-wise RC4 pass itself: keyForBlock answers each block's 16-byte key from SafeMalloc (or
// null, which fails the pass); the copier chooses the ciphertext bytes. RC4 is its own inverse, so
// one pass serves both directions.
bool TransformBlocksWithRC4(uint8_t* bytes, uint32_t length, uint32_t blockSize, EncryptionDataCopier* copier,
                            int32_t streamKind, const std::function<uint8_t*(uint32_t)>& keyForBlock);
// Transform a stream in place block by block, each block with a fresh RC4 key from the copier;
// the copier decides which bytes are ciphertext. On failure (no copier, block size 0, a block
// without a key) the bytes are unchanged and the result false.
bool DecryptBytes(uint8_t* bytes, uint32_t length, const String* password, uint32_t blockSize,
                  EncryptionDataCopier* copier, int32_t streamKind);
bool EncryptBytes(uint8_t* bytes, uint32_t length, const String* password, uint32_t blockSize,
                  EncryptionDataCopier* copier, int32_t streamKind);
// DecryptBytes over the stream's whole data window, whatever its read position.
bool DecryptInputStream(MemoryInputStream* stream, const String* password, uint32_t blockSize,
                        EncryptionDataCopier* copier, int32_t streamKind);
// EncryptBytes over every byte written to the stream so far.
bool EncryptOutputStream(MemoryOutputStream* stream, const String* password, uint32_t blockSize,
                         EncryptionDataCopier* copier, int32_t streamKind);
bool DecryptData(MutableData* data, const String* password, uint32_t blockSize, EncryptionDataCopier* copier,
                 int32_t streamKind);
// True without doing anything when the data is empty.
bool EncryptData(MutableData* data, const String* password, uint32_t blockSize, EncryptionDataCopier* copier,
                 int32_t streamKind);

}  // namespace RirizoReruzu
}  // namespace tsr
