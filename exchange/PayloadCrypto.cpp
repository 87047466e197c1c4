/*
 * Encrypts, decrypts, signs and digests byte buffers for the exchange, with no state kept between
 * calls. A document goes through the symmetric pair under a one-time key, and that key goes
 * through the certificate pair. The RSA functions first obtain their key, from loadPublicKey on
 * the certificate's side or loadPrivateKey on the identity's, and give up when there is none.
 * Callers must test each result for null or false before using it, and wipe the keys they were
 * handed with clearSecret.
 */
#include "exchange/PayloadCrypto.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

#include "platform/crypto/Crypto.h"
#include "platform/store/PlatformFileManager.h"

namespace tsr::NSData {

namespace {

constexpr uint8_t kZeroIV[kSymmetricIVBytes] = {};

// A failing random source gives null, so a buffer that was never filled cannot pass for a key or
// an IV.
Ref<MutableData> randomBytesOfLength(size_t length) {
    Ref<MutableData> out = MutableData::create(std::vector<uint8_t>(length));
    if (!crypto::SystemRandomBytes(out->mutableBytes(), length)) return nullptr;
    return out;
}

}  // namespace

// Without a home folder the result is empty, and dataWithContentsOfBundleResource then gives up
// instead of reading from the file system's root.
std::string exchangeResourceFolder() {
    std::optional<std::string> home = platformstore::applicationHomeFolder();
    return home ? *home + "/Library/Exchange" : std::string();
}

Ref<Data> dataWithContentsOfBundleResource(const String* name) {
    if (!name || name->empty()) return nullptr;
    const std::string file = name->toUTF8();
    // The name must be a single path component. A NUL is refused because c_str() ends there: "a",
    // NUL, "b" would be checked as three characters but opened as "a".
    if (file.find('/') != std::string::npos || file == "." || file == ".." || file.find('\0') != std::string::npos)
        return nullptr;
    const std::string folder = exchangeResourceFolder();
    if (folder.empty()) return nullptr;
    return Data::createWithContentsOfFile((folder + "/" + file).c_str());
}

Ref<MutableData> randomKey() { return randomBytesOfLength(kSymmetricKeyBytes); }
Ref<MutableData> randomIV() { return randomBytesOfLength(kSymmetricIVBytes); }

// The padding is added by hand, so the output has whole + 16 bytes: 20 bytes give whole = 16 and
// rest = 4, then twelve bytes of value 12, 32 in all. An input of exactly 16 bytes gets a full
// block of value 16, and an empty one becomes a single block.
Ref<MutableData> encryptWithSymmetricKey(const Data* plaintext, const Data* key, const Data* iv) {
    if (!plaintext || !key || key->length() < kSymmetricKeyBytes) return nullptr;
    const uint8_t* ivBytes = iv && iv->length() >= kSymmetricIVBytes ? iv->bytes() : kZeroIV;
    std::unique_ptr<crypto::Cryptor> cryptor = crypto::Cryptor::Create(
        crypto::Operation::Encrypt, crypto::CipherAlgorithm::AES_CBC, key->bytes(), kSymmetricKeyBytes, ivBytes);
    if (!cryptor) return nullptr;
    const size_t length = plaintext->length();
    const size_t whole = length - length % 16;
    Ref<MutableData> out = MutableData::create();
    out->setLength(whole + 16);
    // The whole blocks go straight from the input; only the last, padded block is copied.
    uint8_t last[16];
    const size_t rest = length - whole;
    if (rest) std::memcpy(last, plaintext->bytes() + whole, rest);
    std::memset(last + rest, int(16 - rest), 16 - rest);
    // Both updates use the same cryptor, so the padded block is chained to the last whole one; a
    // second cryptor would restart from the IV.
    const bool ok = (whole == 0 || cryptor->update(plaintext->bytes(), whole, out->mutableBytes())) &&
                    cryptor->update(last, 16, out->mutableBytes() + whole);
    // The block holds the end of the plaintext, so it is wiped before either way out.
    OPENSSL_cleanse(last, sizeof(last));
    if (!ok) return nullptr;
    return out;
}

Ref<MutableData> decryptWithSymmetricKey(const Data* ciphertext, const Data* key, const Data* iv) {
    if (!ciphertext || !key || key->length() < kSymmetricKeyBytes) return nullptr;
    if (iv && iv->length() < kSymmetricIVBytes) return nullptr;
    const size_t length = ciphertext->length();
    // Padded data has at least one block. This also keeps the reads of the last 16 bytes below
    // within the buffer.
    if (length == 0 || length % 16 != 0) return nullptr;
    Ref<MutableData> out = MutableData::create();
    out->setLength(length);
    if (!crypto::AESCrypt(crypto::Operation::Decrypt, true, key->bytes(), kSymmetricKeyBytes,
                          iv ? iv->bytes() : kZeroIV, ciphertext->bytes(), length, out->mutableBytes()))
        return nullptr;
    // The padding is judged without branching on its bytes, so that how long the check takes does
    // not tell a sender how wrong its padding was.
    const uint8_t* bytes = out->bytes();
    const uint32_t pad = bytes[length - 1];
    // Unsigned wrap-around sets the top bit: pad 0 makes pad - 1 wrap, pad 17 makes 16 - pad wrap,
    // and 1 to 16 leave both terms 0.
    uint32_t bad = ((pad - 1u) >> 31) | ((16u - pad) >> 31);  // pad is 0, or more than a block
    // The loop runs over the whole last block whatever pad is. With pad 4, i = 3 wraps and counts
    // as padding while i = 4 does not; a 5 found at i = 3 gives differs = 1, whose negation has
    // the top bit set, so bad becomes 1.
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t inPadding = (i - pad) >> 31;  // i < pad
        const uint32_t differs = bytes[length - 1 - i] ^ pad;
        bad |= inPadding & ((differs | (0u - differs)) >> 31);
    }
    if (bad) {
        OPENSSL_cleanse(out->mutableBytes(), length);
        return nullptr;
    }
    // Drops the padding: 32 bytes ending in pad 12 leave 20.
    out->setLength(length - pad);
    return out;
}

std::unique_ptr<crypto::RSAKey> loadPrivateKey(const Data* identity, const String* passphrase) {
    if (!identity || !passphrase) return nullptr;
    crypto::Identity opened;
    std::string secret = passphrase->toUTF8();
    const bool ok = crypto::importPKCS12(identity->bytes(), identity->length(), secret, &opened);
    // The UTF-8 copy of the passphrase is wiped before the outcome is looked at, so a failed
    // import clears it too.
    OPENSSL_cleanse(secret.data(), secret.size());
    if (!ok || !opened.privateKey) return nullptr;
    return std::move(opened.privateKey);
}

std::unique_ptr<crypto::RSAKey> loadPublicKey(const Data* certificate) {
    if (!certificate || certificate->length() == 0) return nullptr;
    std::unique_ptr<crypto::Certificate> parsed =
        crypto::Certificate::fromDER(certificate->bytes(), certificate->length());
    // The certificate is passed as its own sole anchor and judged at the current time, so an
    // expired one yields no key.
    if (!parsed || !parsed->isTrustedBy({parsed.get()}, {}, std::time(nullptr))) return nullptr;
    return parsed->publicKey();
}

// PKCS #1 v1.5 padding takes 11 bytes of each block. For a 2048-bit key k is 256 and a chunk 245,
// so a 32-byte key fits in one block and 300 bytes need two, 512 bytes in all.
Ref<Data> encryptWithCertificate(const Data* plaintext, const Data* certificate) {
    if (!plaintext) return nullptr;
    std::unique_ptr<crypto::RSAKey> key = loadPublicKey(certificate);
    if (!key) return nullptr;
    const size_t k = key->modulusBytes();
    // Keeps k - 11 from wrapping below zero and chunk from being 0, which the division and the
    // loop step could not stand.
    if (k <= 11) return nullptr;
    const size_t chunk = k - 11;
    std::vector<uint8_t> out;
    out.reserve((plaintext->length() + chunk - 1) / chunk * k);
    for (size_t at = 0; at < plaintext->length(); at += chunk) {
        std::optional<std::vector<uint8_t>> sealed =
            key->encryptPKCS1(plaintext->bytes() + at, std::min(chunk, plaintext->length() - at));
        if (!sealed) return nullptr;
        out.insert(out.end(), sealed->begin(), sealed->end());
    }
    return Data::create(std::move(out));
}

Ref<Data> decryptWithCertificate(const Data* ciphertext, const Data* identity, const String* passphrase) {
    if (!ciphertext) return nullptr;
    std::unique_ptr<crypto::RSAKey> key = loadPrivateKey(identity, passphrase);
    if (!key) return nullptr;
    const size_t k = key->modulusBytes();
    Ref<MutableData> out = MutableData::create();
    bool ok = true;
    // A shorter remainder is passed on as it is and left to decryptPKCS1 to judge. Empty input
    // skips the loop and gives an empty result, not null.
    for (size_t at = 0; ok && at < ciphertext->length(); at += k) {
        std::optional<std::vector<uint8_t>> opened =
            key->decryptPKCS1(ciphertext->bytes() + at, std::min(k, ciphertext->length() - at));
        ok = opened.has_value();
        if (ok) {
            out->appendBytes(opened->data(), opened->size());
            OPENSSL_cleanse(opened->data(), opened->size());
        }
    }
    if (!ok) {
        // Chunks opened before the failing one are already in the buffer, so they are wiped and no
        // partial result gets out.
        clearSecret(out.get());
        return nullptr;
    }
    return out;
}

// Null is digested as empty input, so the result is a 20-byte digest in either case.
Ref<Data> getSHA1(const Data* data) {
    const std::array<uint8_t, 20> digest = data ? crypto::SHA1(data->bytes(), data->length()) : crypto::SHA1("", 0);
    return Data::create(digest.data(), digest.size());
}

Ref<Data> signWithCertificate(const Data* data, const Data* identity, const String* passphrase) {
    if (!data) return nullptr;
    std::unique_ptr<crypto::RSAKey> key = loadPrivateKey(identity, passphrase);
    if (!key) return nullptr;
    std::optional<std::vector<uint8_t>> signature = key->signSHA1(data->bytes(), data->length());
    if (!signature) return nullptr;
    return Data::create(std::move(*signature));
}

// A missing signature or a certificate without a usable key counts as a failed check, so callers
// need not test for them first.
bool verifySignature(const Data* data, const Data* signature, const Data* certificate) {
    if (!data || !signature) return false;
    std::unique_ptr<crypto::RSAKey> key = loadPublicKey(certificate);
    if (!key) return false;
    return key->verifySHA1(data->bytes(), data->length(), signature->bytes(), signature->length());
}

// OPENSSL_cleanse is used because a plain memset on a buffer about to be released may be optimised
// away. Null and empty buffers are skipped, so callers can pass a result unchecked.
void clearSecret(MutableData* secret) {
    if (secret && secret->length()) OPENSSL_cleanse(secret->mutableBytes(), secret->length());
}

}  // namespace tsr::NSData
