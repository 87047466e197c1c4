#include "platform/crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace tsr::crypto {

// Not file-local: the state of the public classes below holds these, and a unity build compiles
// this file inside another, where a member of a file-local type is a warning.
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// RC4 is our own: OpenSSL 3 only offers it through the legacy provider, whose module may be absent
// on a machine that has libcrypto, and the cipher is a dozen lines. Keeping it here means old
// password-protected documents open wherever the program runs.
struct RC4State {
    uint8_t s[256];
    uint8_t i = 0;
    uint8_t j = 0;

    RC4State(const uint8_t* key, size_t keyLength) {
        for (int n = 0; n < 256; ++n) s[n] = static_cast<uint8_t>(n);
        uint8_t k = 0;
        for (int n = 0; n < 256; ++n) {
            k = static_cast<uint8_t>(k + s[n] + key[n % keyLength]);
            std::swap(s[n], s[k]);
        }
    }
    ~RC4State() { OPENSSL_cleanse(s, sizeof s); }

    void apply(const uint8_t* input, size_t length, uint8_t* output) {
        for (size_t n = 0; n < length; ++n) {
            i = static_cast<uint8_t>(i + 1);
            j = static_cast<uint8_t>(j + s[i]);
            std::swap(s[i], s[j]);
            output[n] = input[n] ^ s[static_cast<uint8_t>(s[i] + s[j])];
        }
    }
};

namespace {

const EVP_MD* DigestFor(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::MD5: return EVP_md5();
        case HashAlgorithm::SHA1: return EVP_sha1();
        case HashAlgorithm::SHA256: return EVP_sha256();
        case HashAlgorithm::SHA384: return EVP_sha384();
        case HashAlgorithm::SHA512: return EVP_sha512();
    }
    throw std::invalid_argument("unknown hash algorithm");
}

// The digest calls only fail when OpenSSL cannot allocate its context; treat that like any other
// allocation failure rather than handing back a digest of zeros.
[[noreturn]] void DigestFailed() { throw std::bad_alloc(); }

MdCtx NewDigestContext(HashAlgorithm algorithm) {
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), DigestFor(algorithm), nullptr) != 1) DigestFailed();
    return ctx;
}

void DigestUpdate(EVP_MD_CTX* ctx, const void* data, size_t length) {
    if (length == 0) return;
    if (EVP_DigestUpdate(ctx, data, length) != 1) DigestFailed();
}

template <size_t N>
std::array<uint8_t, N> FixedDigest(HashAlgorithm algorithm, const void* data, size_t length) {
    std::array<uint8_t, N> out{};
    unsigned int written = 0;
    if (EVP_Digest(length ? data : "", length, out.data(), &written, DigestFor(algorithm), nullptr) != 1 ||
        written != N) {
        DigestFailed();
    }
    return out;
}


const EVP_CIPHER* AESCipher(bool cbc, size_t keyLength) {
    switch (keyLength) {
        case 16: return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
        case 24: return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
        case 32: return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
        default: return nullptr;
    }
}

constexpr size_t kAESBlock = 16;

}  // namespace

std::array<uint8_t, 16> MD5(const void* data, size_t length) {
    return FixedDigest<16>(HashAlgorithm::MD5, data, length);
}
std::array<uint8_t, 20> SHA1(const void* data, size_t length) {
    return FixedDigest<20>(HashAlgorithm::SHA1, data, length);
}
std::array<uint8_t, 32> SHA256(const void* data, size_t length) {
    return FixedDigest<32>(HashAlgorithm::SHA256, data, length);
}
std::array<uint8_t, 48> SHA384(const void* data, size_t length) {
    return FixedDigest<48>(HashAlgorithm::SHA384, data, length);
}
std::array<uint8_t, 64> SHA512(const void* data, size_t length) {
    return FixedDigest<64>(HashAlgorithm::SHA512, data, length);
}

size_t HashLength(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::MD5: return 16;
        case HashAlgorithm::SHA1: return 20;
        case HashAlgorithm::SHA256: return 32;
        case HashAlgorithm::SHA384: return 48;
        case HashAlgorithm::SHA512: return 64;
    }
    throw std::invalid_argument("unknown hash algorithm");
}

std::vector<uint8_t> Hash(HashAlgorithm algorithm, const void* data, size_t length) {
    Hasher hasher(algorithm);
    hasher.update(data, length);
    return hasher.finish();
}

std::vector<uint8_t> HMAC(HashAlgorithm algorithm, const void* key, size_t keyLength, const void* data, size_t length) {
    if (keyLength > INT_MAX) throw std::length_error("HMAC key too long");
    std::vector<uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int written = 0;
    // OpenSSL reads a null key as "reuse the previous key"; an empty key must stay an empty key.
    static const uint8_t kEmpty = 0;
    const void* keyBytes = keyLength ? key : &kEmpty;
    const unsigned char* dataBytes = length ? static_cast<const unsigned char*>(data) : &kEmpty;
    if (!::HMAC(DigestFor(algorithm), keyBytes, static_cast<int>(keyLength), dataBytes, length, out.data(), &written)) {
        DigestFailed();
    }
    out.resize(written);
    return out;
}

std::vector<uint8_t> PBKDF2(HashAlgorithm algorithm, const void* password, size_t passwordLength, const void* salt,
                            size_t saltLength, uint32_t iterations, size_t length) {
    if (passwordLength > INT_MAX || saltLength > INT_MAX || length > INT_MAX || iterations == 0 || iterations > INT_MAX)
        return {};
    static const uint8_t kNothing = 0;
    std::vector<uint8_t> out(length);
    if (!PKCS5_PBKDF2_HMAC(
            static_cast<const char*>(passwordLength ? password : &kNothing), static_cast<int>(passwordLength),
            static_cast<const unsigned char*>(saltLength ? salt : &kNothing), static_cast<int>(saltLength),
            static_cast<int>(iterations), DigestFor(algorithm), static_cast<int>(length), out.data()))
        return {};
    return out;
}

// --- Hasher ----------------------------------------------------------------

struct Hasher::State {
    MdCtx ctx;
    HashAlgorithm algorithm;
    bool finished = false;
};

Hasher::Hasher(HashAlgorithm algorithm) : m_state(new State{NewDigestContext(algorithm), algorithm}) {}

Hasher::~Hasher() = default;

void Hasher::update(const void* data, size_t length) {
    if (m_state->finished) throw std::logic_error("Hasher updated after finish");
    DigestUpdate(m_state->ctx.get(), data, length);
}

std::vector<uint8_t> Hasher::finish() {
    if (m_state->finished) throw std::logic_error("Hasher finished twice");
    m_state->finished = true;
    std::vector<uint8_t> out(HashLength(m_state->algorithm));
    unsigned int written = 0;
    if (EVP_DigestFinal_ex(m_state->ctx.get(), out.data(), &written) != 1 || written != out.size()) {
        DigestFailed();
    }
    return out;
}

// --- Cryptor ---------------------------------------------------------------

struct Cryptor::State {
    CipherAlgorithm algorithm = CipherAlgorithm::RC4;
    CipherCtx aes;  // AES_ECB, AES_CBC
    std::unique_ptr<RC4State> rc4;  // RC4
};

Cryptor::Cryptor() : m_state(std::make_unique<State>()) {}
Cryptor::~Cryptor() = default;

std::unique_ptr<Cryptor> Cryptor::Create(Operation operation, CipherAlgorithm algorithm, const void* key,
                                         size_t keyLength, const void* iv) {
    if (!key) return nullptr;
    std::unique_ptr<Cryptor> cryptor(new Cryptor());
    cryptor->m_state->algorithm = algorithm;
    if (algorithm == CipherAlgorithm::RC4) {
        if (keyLength < 1 || keyLength > 256) return nullptr;
        cryptor->m_state->rc4 = std::make_unique<RC4State>(static_cast<const uint8_t*>(key), keyLength);
        return cryptor;
    }
    const bool cbc = algorithm == CipherAlgorithm::AES_CBC;
    const EVP_CIPHER* cipher = AESCipher(cbc, keyLength);
    if (!cipher) return nullptr;
    // Like the platform's cryptor, a CBC stream without an IV starts from a zero block.
    static const uint8_t kZeroIV[kAESBlock] = {};
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return nullptr;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, static_cast<const unsigned char*>(key),
                          cbc ? static_cast<const unsigned char*>(iv ? iv : kZeroIV) : nullptr,
                          operation == Operation::Encrypt ? 1 : 0) != 1) {
        return nullptr;
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    cryptor->m_state->aes = std::move(ctx);
    return cryptor;
}

bool Cryptor::update(const void* input, size_t length, void* output) {
    if (length == 0) return true;
    if (!input || !output) return false;
    auto* in = static_cast<const uint8_t*>(input);
    auto* out = static_cast<uint8_t*>(output);
    if (m_state->rc4) {
        m_state->rc4->apply(in, length, out);
        return true;
    }
    // Without padding OpenSSL would hold back a partial block for later; the stream's contract is
    // whole blocks in, the same number of bytes out.
    if (length % kAESBlock != 0) return false;
    constexpr size_t kChunk = size_t{1} << 30;  // EVP takes int lengths
    while (length > 0) {
        const size_t piece = length < kChunk ? length : kChunk;
        int written = 0;
        if (EVP_CipherUpdate(m_state->aes.get(), out, &written, in, static_cast<int>(piece)) != 1 ||
            static_cast<size_t>(written) != piece) {
            return false;
        }
        in += piece;
        out += piece;
        length -= piece;
    }
    return true;
}

// --- one-shot forms --------------------------------------------------------

bool AESCrypt(Operation operation, bool cbc, const void* key, size_t keyLength, const void* iv, const void* input,
              size_t length, void* output) {
    auto cryptor =
        Cryptor::Create(operation, cbc ? CipherAlgorithm::AES_CBC : CipherAlgorithm::AES_ECB, key, keyLength, iv);
    return cryptor && cryptor->update(input, length, output);
}

bool RC4Crypt(const void* key, size_t keyLength, const void* input, size_t length, void* output) {
    auto cryptor = Cryptor::Create(Operation::Encrypt, CipherAlgorithm::RC4, key, keyLength);
    return cryptor && cryptor->update(input, length, output);
}

bool RandomBytes(void* output, size_t length) {
    constexpr size_t kChunk = size_t{1} << 30;
    auto* out = static_cast<unsigned char*>(output);
    while (length > 0) {
        const size_t piece = length < kChunk ? length : kChunk;
        if (RAND_bytes(out, static_cast<int>(piece)) != 1) return false;
        out += piece;
        length -= piece;
    }
    return true;
}

}  // namespace tsr::crypto
