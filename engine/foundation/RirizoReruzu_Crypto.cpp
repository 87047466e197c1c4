#include "engine/foundation/RirizoReruzu_Crypto.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/EncryptionDataCopier.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/crypto/Crypto.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr::RirizoReruzu {

namespace {

constexpr uint32_t kRC4KeyLength = 16;
constexpr uint32_t kAESKeyLength = 16;
constexpr uint32_t kAESBlock = 16;
constexpr uint32_t kSaltLength = 16;
constexpr uint32_t kVerifierLength = 16;

using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

// A caller-owned copy; at least one byte is taken so that an empty result is still a buffer.
uint8_t* NewBuffer(const void* bytes, size_t length) {
    auto* out = static_cast<uint8_t*>(SafeMalloc(length ? length : 1));
    if (length) std::memcpy(out, bytes, length);
    return out;
}

// The password as hashed by every scheme: UTF-16 code units, little-endian, no terminator.
std::vector<uint8_t> PasswordBytes(const String* password) {
    std::vector<uint8_t> bytes;
    if (!password) return bytes;
    bytes.reserve(2 * static_cast<size_t>(password->length()));
    for (char16_t unit : password->u16()) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

void PutLE32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool RC4Through(const uint8_t* input, uint32_t length, uint8_t* output, const uint8_t* key, uint32_t keyLength) {
    if (length && (!input || !output)) return false;
    auto cryptor = crypto::Cryptor::Create(crypto::Operation::Encrypt, crypto::CipherAlgorithm::RC4, key, keyLength);
    return cryptor && cryptor->update(input, length, output);
}

uint8_t* RC4ToNewBuffer(const uint8_t* input, uint32_t length, const uint8_t* key, uint32_t keyLength) {
    Buffer out(static_cast<uint8_t*>(SafeMalloc(length ? length : 1)));
    if (!RC4Through(input, length, out.get(), key, keyLength)) return nullptr;
    return out.release();
}

// Transform through a copy so that a cipher that cannot be made leaves the caller's bytes alone.
void RC4RangeInPlace(const uint8_t* key, uint32_t keyLength, uint32_t length, uint32_t offset, uint8_t* buffer) {
    if (!buffer || length == 0) return;
    std::vector<uint8_t> work(buffer + offset, buffer + offset + length);
    if (RC4Through(work.data(), length, work.data(), key, keyLength)) {
        std::memcpy(buffer + offset, work.data(), length);
    }
}

uint8_t* AESCrypt(crypto::Operation operation, const uint8_t* data, uint32_t offset, uint32_t length,
                  const uint8_t* key, const uint8_t* iv, bool ecb) {
    if (!key || (length && !data)) return nullptr;
    // Without padding a partial block would be left out of the result: refuse it.
    if (length % kAESBlock != 0) return nullptr;
    Buffer out(static_cast<uint8_t*>(SafeMalloc(length ? length : 1)));
    if (length && !crypto::AESCrypt(operation, !ecb, key, kAESKeyLength, iv, data + offset, length, out.get())) {
        return nullptr;
    }
    return out.release();
}

// Fills the three out-values only when all are given; on failure they are null.
struct OutBuffers {
    uint8_t** salt;
    uint8_t** verifier;
    uint8_t** hash;
    bool valid() const { return salt && verifier && hash; }
    void clear() const {
        if (salt) {
            std::free(*salt);
            *salt = nullptr;
        }
        if (verifier) {
            std::free(*verifier);
            *verifier = nullptr;
        }
        if (hash) {
            std::free(*hash);
            *hash = nullptr;
        }
    }
};

}  // namespace

// --- hashes ----------------------------------------------------------------

Ref<String> Digest_MD5(const String* string) {
    if (!string) return nullptr;
    std::string utf8 = string->toUTF8();
    const size_t zero = utf8.find('\0');
    if (zero != std::string::npos) utf8.resize(zero);
    const auto digest = crypto::MD5(utf8.data(), utf8.size());
    char text[33];
    for (size_t i = 0; i < digest.size(); ++i) std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return String::create(std::u16string(text, text + 32));
}

uint8_t* Digest_MD5_Data(const uint8_t* buffer, uint32_t length) {
    const auto digest = crypto::MD5(buffer, length);
    return NewBuffer(digest.data(), digest.size());
}

uint8_t* SHA1(const uint8_t* buffer, uint32_t length) {
    const auto digest = crypto::SHA1(buffer, length);
    return NewBuffer(digest.data(), digest.size());
}

uint8_t* hmac(const uint8_t* data, uint32_t dataLength, const uint8_t* key, uint32_t keyLength, bool md5) {
    const auto mac =
        crypto::HMAC(md5 ? crypto::HashAlgorithm::MD5 : crypto::HashAlgorithm::SHA1, key, keyLength, data, dataLength);
    return NewBuffer(mac.data(), mac.size());
}

uint32_t CircleShift(int32_t count, uint32_t value) {
    const uint32_t n = static_cast<uint32_t>(count) & 31;
    return n ? (value << n) | (value >> (32 - n)) : value;
}

// --- ciphers ---------------------------------------------------------------

bool RC4_Decrypt_Data_(const uint8_t* input, uint32_t length, uint8_t* output, const uint8_t* key, uint32_t keyLength,
                       bool) {
    return RC4Through(input, length, output, key, keyLength);
}

bool RC4_Encrypt_Data_(const uint8_t* input, uint32_t length, uint8_t* output, const uint8_t* key, uint32_t keyLength,
                       bool) {
    return RC4Through(input, length, output, key, keyLength);
}

uint8_t* RC4_Decrypt_Data(const uint8_t* input, uint32_t length, const uint8_t* key, uint32_t keyLength, bool) {
    return RC4ToNewBuffer(input, length, key, keyLength);
}

uint8_t* RC4_Encrypt_Data(const uint8_t* input, uint32_t length, const uint8_t* key, uint32_t keyLength, bool) {
    return RC4ToNewBuffer(input, length, key, keyLength);
}

void RC4DecryptInPlace(const uint8_t* key, uint32_t keyLength, uint32_t length, uint32_t offset, uint8_t* buffer) {
    RC4RangeInPlace(key, keyLength, length, offset, buffer);
}

void RC4EncryptInPlace(const uint8_t* key, uint32_t keyLength, uint32_t length, uint32_t offset, uint8_t* buffer) {
    RC4RangeInPlace(key, keyLength, length, offset, buffer);
}

// The platform's RC4 is already the system's own (see platform/crypto), so both forms share it.
void RC4InPlace(const uint8_t* key, uint32_t keyLength, uint32_t length, uint32_t offset, uint8_t* buffer) {
    RC4RangeInPlace(key, keyLength, length, offset, buffer);
}

uint8_t* AESDecrypt(int32_t, const uint8_t* data, uint32_t offset, uint32_t length, const uint8_t* key,
                    const uint8_t* iv, bool ecb) {
    return AESCrypt(crypto::Operation::Decrypt, data, offset, length, key, iv, ecb);
}

uint8_t* AESEncrypt(int32_t, const uint8_t* data, uint32_t offset, uint32_t length, const uint8_t* key,
                    const uint8_t* iv, bool ecb) {
    return AESCrypt(crypto::Operation::Encrypt, data, offset, length, key, iv, ecb);
}

// --- binary RC4 scheme -----------------------------------------------------

uint8_t* GenerateEncryptionKey(const String* password, const uint8_t* salt, uint32_t blockNumber) {
    if (!salt) return nullptr;
    const std::vector<uint8_t> passwordBytes = PasswordBytes(password);
    const auto h0 = crypto::MD5(passwordBytes.data(), passwordBytes.size());
    uint8_t t[16 * (5 + kSaltLength)];
    for (size_t i = 0; i < 16; ++i) {
        std::memcpy(t + i * (5 + kSaltLength), h0.data(), 5);
        std::memcpy(t + i * (5 + kSaltLength) + 5, salt, kSaltLength);
    }
    const auto h1 = crypto::MD5(t, sizeof t);
    uint8_t last[9];
    std::memcpy(last, h1.data(), 5);
    PutLE32(last + 5, blockNumber);
    const auto key = crypto::MD5(last, sizeof last);
    return NewBuffer(key.data(), key.size());
}

bool CheckPasswordWithStandardEncryption(const String* password, const uint8_t* salt, const uint8_t* encryptedVerifier,
                                         const uint8_t* encryptedVerifierHash) {
    if (!encryptedVerifier || !encryptedVerifierHash) return false;
    Buffer key(GenerateEncryptionKey(password, salt, 0));
    if (!key) return false;
    auto cryptor =
        crypto::Cryptor::Create(crypto::Operation::Decrypt, crypto::CipherAlgorithm::RC4, key.get(), kRC4KeyLength);
    uint8_t verifier[kVerifierLength];
    uint8_t hash[16];
    if (!cryptor || !cryptor->update(encryptedVerifier, kVerifierLength, verifier) ||
        !cryptor->update(encryptedVerifierHash, sizeof hash, hash)) {
        return false;
    }
    const auto expected = crypto::MD5(verifier, sizeof verifier);
    return std::memcmp(expected.data(), hash, sizeof hash) == 0;
}

bool CreateRC4SaltAndVerifier(const String* password, uint8_t** outSalt, uint8_t** outEncryptedVerifier,
                              uint8_t** outEncryptedVerifierHash) {
    const OutBuffers out{outSalt, outEncryptedVerifier, outEncryptedVerifierHash};
    if (!out.valid()) return false;
    *outSalt = *outEncryptedVerifier = *outEncryptedVerifierHash = nullptr;
    // Fresh on every save: a fixed salt would let one precomputed table serve every document.
    uint8_t salt[kSaltLength];
    uint8_t verifier[kVerifierLength];
    if (!crypto::RandomBytes(salt, sizeof salt) || !crypto::RandomBytes(verifier, sizeof verifier)) return false;
    const auto hash = crypto::MD5(verifier, sizeof verifier);
    Buffer key(GenerateEncryptionKey(password, salt, 0));
    auto cryptor =
        crypto::Cryptor::Create(crypto::Operation::Encrypt, crypto::CipherAlgorithm::RC4, key.get(), kRC4KeyLength);
    if (!cryptor) return false;
    *outSalt = NewBuffer(salt, sizeof salt);
    *outEncryptedVerifier = static_cast<uint8_t*>(SafeMalloc(kVerifierLength));
    *outEncryptedVerifierHash = static_cast<uint8_t*>(SafeMalloc(hash.size()));
    if (!cryptor->update(verifier, kVerifierLength, *outEncryptedVerifier) ||
        !cryptor->update(hash.data(), hash.size(), *outEncryptedVerifierHash)) {
        out.clear();
        return false;
    }
    return true;
}

bool CreateRC4CryptoAPISaltAndVerifier(const String* password, uint32_t keySize, uint8_t** outSalt,
                                       uint8_t** outEncryptedVerifier, uint8_t** outEncryptedVerifierHash) {
    const OutBuffers out{outSalt, outEncryptedVerifier, outEncryptedVerifierHash};
    if (!out.valid()) return false;
    *outSalt = *outEncryptedVerifier = *outEncryptedVerifierHash = nullptr;
    uint8_t salt[kSaltLength];
    uint8_t plain[kVerifierLength + 20];
    if (!crypto::RandomBytes(salt, sizeof salt) || !crypto::RandomBytes(plain, kVerifierLength)) return false;
    const auto hash = crypto::SHA1(plain, kVerifierLength);
    std::memcpy(plain + kVerifierLength, hash.data(), hash.size());
    Buffer key(GenerateKeyForRC4CryptoAPI(password, salt, sizeof salt, 0, &keySize));
    if (!key) return false;
    uint8_t encrypted[sizeof plain];
    if (!RC4Through(plain, sizeof plain, encrypted, key.get(), kRC4KeyLength)) return false;
    *outSalt = NewBuffer(salt, sizeof salt);
    *outEncryptedVerifier = NewBuffer(encrypted, sizeof encrypted);
    *outEncryptedVerifierHash = NewBuffer(encrypted + kVerifierLength, hash.size());
    return true;
}

uint8_t* GenerateKeyForRC4CryptoAPI(const String* password, const uint8_t* salt, uint32_t saltSize,
                                    uint32_t blockNumber, uint32_t* keySize) {
    // A key of no bytes would be all zeros: a document sealed with it is as good as clear.
    if (!keySize || *keySize == 0 || (saltSize && !salt)) return nullptr;
    const std::vector<uint8_t> passwordBytes = PasswordBytes(password);
    crypto::Hasher inner(crypto::HashAlgorithm::SHA1);
    inner.update(salt, saltSize);
    inner.update(passwordBytes.data(), passwordBytes.size());
    const std::vector<uint8_t> h0 = inner.finish();
    uint8_t block[4];
    PutLE32(block, blockNumber);
    crypto::Hasher outer(crypto::HashAlgorithm::SHA1);
    outer.update(h0.data(), h0.size());
    outer.update(block, sizeof block);
    const std::vector<uint8_t> hfinal = outer.finish();
    if (*keySize > kRC4KeyLength) *keySize = kRC4KeyLength;
    uint8_t key[kRC4KeyLength] = {};
    std::memcpy(key, hfinal.data(), *keySize);
    // A 40-bit key is used as a 16-byte key whose last 11 bytes are zero.
    if (*keySize == 5) *keySize = kRC4KeyLength;
    return NewBuffer(key, sizeof key);
}

// --- block-wise stream encryption ------------------------------------------

bool TransformBlocksWithRC4(uint8_t* bytes, uint32_t length, uint32_t blockSize, EncryptionDataCopier* copier,
                            int32_t streamKind, const std::function<uint8_t*(uint32_t)>& keyForBlock) {
    // A block size of 0 would never advance through the stream.
    if (!copier || blockSize == 0 || (length && !bytes)) return false;
    // Zeros where the stream is clear: clear bytes still use up key stream, so each byte's key
    // stream position is its offset within its block.
    std::vector<uint8_t> work(length, 0);
    copier->CopyDataToBuffer(bytes, length, bytes, work.data(), streamKind);
    std::vector<uint8_t> output(length);
    uint32_t block = 0;
    for (uint32_t start = 0; start < length; ++block) {
        const uint32_t n = std::min(blockSize, length - start);
        Buffer key(keyForBlock(block));
        if (!key || !RC4Through(work.data() + start, n, output.data() + start, key.get(), kRC4KeyLength)) {
            return false;
        }
        start += n;
    }
    copier->CopyDataToBuffer(bytes, length, output.data(), bytes, streamKind);
    return true;
}

bool DecryptBytes(uint8_t* bytes, uint32_t length, const String* password, uint32_t blockSize,
                  EncryptionDataCopier* copier, int32_t streamKind) {
    return TransformBlocksWithRC4(bytes, length, blockSize, copier, streamKind, [&](uint32_t block) {
        return copier ? copier->GenerateEncryptionKey(password, block) : nullptr;
    });
}

bool EncryptBytes(uint8_t* bytes, uint32_t length, const String* password, uint32_t blockSize,
                  EncryptionDataCopier* copier, int32_t streamKind) {
    return TransformBlocksWithRC4(bytes, length, blockSize, copier, streamKind, [&](uint32_t block) {
        return copier ? copier->GenerateEncryptionKey(password, block) : nullptr;
    });
}

bool DecryptInputStream(MemoryInputStream* stream, const String* password, uint32_t blockSize,
                        EncryptionDataCopier* copier, int32_t streamKind) {
    if (!stream) return false;
    uint32_t length = 0;
    uint8_t* bytes = stream->GetWindowBytes(&length);
    return DecryptBytes(bytes, bytes ? length : 0, password, blockSize, copier, streamKind);
}

bool EncryptOutputStream(MemoryOutputStream* stream, const String* password, uint32_t blockSize,
                         EncryptionDataCopier* copier, int32_t streamKind) {
    if (!stream) return false;
    uint32_t length = 0;
    uint8_t* bytes = stream->GetBytes(&length);
    return EncryptBytes(bytes, bytes ? length : 0, password, blockSize, copier, streamKind);
}

bool DecryptData(MutableData* data, const String* password, uint32_t blockSize, EncryptionDataCopier* copier,
                 int32_t streamKind) {
    if (!data || data->length() > UINT32_MAX) return false;
    return DecryptBytes(data->mutableBytes(), static_cast<uint32_t>(data->length()), password, blockSize, copier,
                        streamKind);
}

bool EncryptData(MutableData* data, const String* password, uint32_t blockSize, EncryptionDataCopier* copier,
                 int32_t streamKind) {
    if (!data || data->length() > UINT32_MAX) return false;
    if (data->length() == 0) return true;
    return EncryptBytes(data->mutableBytes(), static_cast<uint32_t>(data->length()), password, blockSize, copier,
                        streamKind);
}

}  // namespace tsr::RirizoReruzu
