#pragma once
// Hashes, ciphers and random bytes for the document encryption schemes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tsr::crypto {

std::array<uint8_t, 16> MD5(const void* data, size_t length);
std::array<uint8_t, 20> SHA1(const void* data, size_t length);
std::array<uint8_t, 32> SHA256(const void* data, size_t length);
std::array<uint8_t, 48> SHA384(const void* data, size_t length);
std::array<uint8_t, 64> SHA512(const void* data, size_t length);

enum class HashAlgorithm { MD5, SHA1, SHA256, SHA384, SHA512 };
size_t HashLength(HashAlgorithm algorithm);
std::vector<uint8_t> Hash(HashAlgorithm algorithm, const void* data, size_t length);
std::vector<uint8_t> HMAC(HashAlgorithm algorithm, const void* key, size_t keyLength, const void* data, size_t length);

// PBKDF2 (RFC 8018) with HMAC over the algorithm: length bytes of key; empty on failure.
std::vector<uint8_t> PBKDF2(HashAlgorithm algorithm, const void* password, size_t passwordLength, const void* salt,
                            size_t saltLength, uint32_t iterations, size_t length);

// Incremental hashing.
class Hasher {
public:
    explicit Hasher(HashAlgorithm algorithm);
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;
    void update(const void* data, size_t length);
    std::vector<uint8_t> finish();  // the hasher may not be updated afterwards

private:
    struct State;
    std::unique_ptr<State> m_state;
};

enum class Operation { Encrypt, Decrypt };
enum class CipherAlgorithm { AES_ECB, AES_CBC, RC4 };

// A stream of cipher work with one key, like the platform's cryptor: update() may be called
// many times and carries the state (RC4 key stream, CBC chaining) across calls. AES takes
// 16-, 24- or 32-byte keys and whole 16-byte blocks (no padding); RC4 keys are 1 to 256 bytes.
class Cryptor {
public:
    // Null when the key or IV length does not suit the algorithm.
    static std::unique_ptr<Cryptor> Create(Operation operation, CipherAlgorithm algorithm, const void* key,
                                           size_t keyLength, const void* iv = nullptr);
    ~Cryptor();
    // Writes length bytes to output (which may equal input); false on failure (e.g. AES with a
    // length that is not a multiple of 16).
    bool update(const void* input, size_t length, void* output);

private:
    Cryptor();
    struct State;
    std::unique_ptr<State> m_state;
};

// One-shot forms; false on failure.
bool AESCrypt(Operation operation, bool cbc, const void* key, size_t keyLength, const void* iv, const void* input,
              size_t length, void* output);
bool RC4Crypt(const void* key, size_t keyLength, const void* input, size_t length, void* output);

// Cryptographically strong random bytes; false when the source fails.
bool RandomBytes(void* output, size_t length);

}  // namespace tsr::crypto
