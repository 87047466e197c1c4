/*
 * Wraps OpenSSL's EVP_PKEY and X509 objects in RSAKey and Certificate; each wrapper owns one
 * reference and frees it in its destructor. Keys and certificates enter through the PEM and DER
 * factories or together through importPKCS12, and a certificate can hand out its key. Whichever
 * way a key comes in, isRSAKey is checked before an RSAKey is built, so the methods can count on
 * RSA. OpenSSL's error queue is shared by all calls on a thread, so a reason must be read from it
 * before the closing ERR_clear_error.
 */
#include "platform/crypto/PublicKey.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <sys/random.h>

#include <cerrno>
#include <climits>
#include <mutex>

namespace tsr::crypto {

namespace {

EVP_PKEY* asKey(void* key) { return static_cast<EVP_PKEY*>(key); }
X509* asCertificate(void* certificate) { return static_cast<X509*>(certificate); }

// Reports the oldest queued error, usually nearest the cause, and drops the rest. Because the
// queue is emptied, a second call in a row answers "unknown error".
std::string lastOpenSSLError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (!code) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return text;
}

void setPublicKeyError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Accepts null so that the factories can pass on the result of a failed parse without a test of
// their own. RSA-PSS keys carry a different type id and are refused.
bool isRSAKey(EVP_PKEY* key) { return key && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA; }

std::string nameOneLine(const X509_NAME* name) {
    BIO* out = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(out, name, 0, XN_FLAG_RFC2253);
    char* data = nullptr;
    // The data pointer leads into the BIO's own buffer, which has no terminating zero: the text is
    // copied by length, and before BIO_free.
    const long length = BIO_get_mem_data(out, &data);
    std::string text(data, size_t(length > 0 ? length : 0));
    BIO_free(out);
    return text;
}

// Gives 0 for a missing or malformed time, which a caller cannot tell from the start of 1970. The
// fields are in UTC, hence timegm; mktime would shift them by the local time zone.
std::time_t asnTimeToTime(const ASN1_TIME* time) {
    struct tm parts {};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return 0;
    return timegm(&parts);
}

// The legacy provider opens files sealed with RC2 or 3DES (older PKCS #12); loaded once, beside
// the default provider, and only when a file needs it.
void loadLegacyProviderOnce() {
    // Held for the life of the process (the library unloads them at its exit).
    static OSSL_PROVIDER* legacy = nullptr;
    static OSSL_PROVIDER* standard = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading any provider explicitly turns off OpenSSL's automatic loading of the default
        // one. Without this line, ordinary algorithms such as AES and SHA-256 could stop being
        // found once the legacy provider is in.
        standard = OSSL_PROVIDER_load(nullptr, "default");
        ERR_clear_error();
    });
}

}  // namespace

bool SystemRandomBytes(void* output, size_t length) {
    auto* out = static_cast<unsigned char*>(output);
    // getrandom may deliver less than was asked for: if 1000 bytes are wanted and 600 arrive, the
    // next round asks for 400 at offset 600. A signal before any byte arrives just repeats the
    // call. A length of 0 succeeds at once, and after a failure the buffer may be partly filled.
    while (length > 0) {
        const ssize_t got = ::getrandom(out, length, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        length -= size_t(got);
    }
    return true;
}

std::unique_ptr<RSAKey> RSAKey::fromPEM(const void* bytes, size_t length) {
    // BIO_new_mem_buf takes an int and treats a negative length as "measure the string", so a
    // larger size must not reach the cast.
    if (length > INT_MAX) return nullptr;
    BIO* in = BIO_new_mem_buf(bytes, int(length));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
    // The first attempt has consumed the BIO, so the public key is looked for through a new one
    // that starts at the first byte again.
    if (!key) {
        BIO_free(in);
        in = BIO_new_mem_buf(bytes, int(length));
        key = PEM_read_bio_PUBKEY(in, nullptr, nullptr, nullptr);
    }
    BIO_free(in);
    // A public key that loads well still leaves the errors of the failed private attempt behind;
    // they would otherwise be blamed on a later call.
    ERR_clear_error();
    if (!isRSAKey(key)) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return std::unique_ptr<RSAKey>(new RSAKey(key));
}

// Tries the private forms first, then SubjectPublicKeyInfo, then the bare PKCS #1 public key. That
// last form does not name its algorithm, so d2i_PublicKey has to be told it is RSA.
std::unique_ptr<RSAKey> RSAKey::fromDER(const void* bytes, size_t length) {
    if (length > LONG_MAX) return nullptr;
    const auto* at = static_cast<const unsigned char*>(bytes);
    EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &at, long(length));
    if (!key) {
        // The d2i functions move the pointer they are given, so each attempt sets it back to the
        // start.
        at = static_cast<const unsigned char*>(bytes);
        key = d2i_PUBKEY(nullptr, &at, long(length));
    }
    if (!key) {
        at = static_cast<const unsigned char*>(bytes);
        key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &at, long(length));
    }
    ERR_clear_error();
    if (!isRSAKey(key)) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return std::unique_ptr<RSAKey>(new RSAKey(key));
}

RSAKey::~RSAKey() { EVP_PKEY_free(asKey(m_key)); }

// Asks for the private exponent by name; a public key has none, and the error this queues is
// cleared. The number returned is a copy of secret material, so it is wiped as it is freed.
bool RSAKey::isPrivate() const {
    BIGNUM* d = nullptr;
    const bool has = EVP_PKEY_get_bn_param(asKey(m_key), "d", &d) == 1 && d;
    BN_clear_free(d);
    ERR_clear_error();
    return has;
}

// Also the length of each ciphertext block and signature made with the key: 256 for a 2048-bit
// modulus.
size_t RSAKey::modulusBytes() const { return size_t(EVP_PKEY_get_size(asKey(m_key))); }

std::vector<uint8_t> RSAKey::publicKeyDER() const {
    unsigned char* der = nullptr;
    // With a null pointer to start from, i2d_PUBKEY allocates the buffer itself, so it goes back
    // through OPENSSL_free. On failure the pointer stays null and the result is empty.
    const int length = i2d_PUBKEY(asKey(m_key), &der);
    std::vector<uint8_t> out;
    if (length > 0) out.assign(der, der + length);
    OPENSSL_free(der);
    return out;
}

std::optional<std::vector<uint8_t>> RSAKey::encryptPKCS1(const void* data, size_t length) const {
    // The padding takes at least 11 bytes: two leading bytes, eight or more random ones and a zero
    // separator. A 256-byte modulus thus holds at most 245 bytes of data; 246 + 11 = 257 is
    // refused.
    if (length + 11 > modulusBytes()) return std::nullopt;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(asKey(m_key), nullptr);
    std::optional<std::vector<uint8_t>> result;
    size_t outLength = 0;
    // The first EVP_PKEY_encrypt has no output buffer and only reports the size needed; the second
    // encrypts and sets the length really written.
    if (context && EVP_PKEY_encrypt_init(context) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_encrypt(context, nullptr, &outLength, static_cast<const unsigned char*>(data), length) == 1) {
        std::vector<uint8_t> out(outLength);
        if (EVP_PKEY_encrypt(context, out.data(), &outLength, static_cast<const unsigned char*>(data), length) == 1) {
            out.resize(outLength);
            result = std::move(out);
        }
    }
    EVP_PKEY_CTX_free(context);
    ERR_clear_error();
    return result;
}

std::optional<std::vector<uint8_t>> RSAKey::decryptPKCS1(const void* data, size_t length) const {
    // A PKCS #1 block is exactly as long as the modulus, so other lengths are turned away before
    // OpenSSL is asked.
    if (!isPrivate() || length != modulusBytes()) return std::nullopt;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(asKey(m_key), nullptr);
    std::optional<std::vector<uint8_t>> result;
    // The plaintext is shorter than the modulus, so a buffer of that size is enough without a size
    // query. It is cut afterwards: a wrapped 16-byte key leaves 16 of 256 bytes.
    size_t outLength = modulusBytes();
    std::vector<uint8_t> out(outLength);
    if (context && EVP_PKEY_decrypt_init(context) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_decrypt(context, out.data(), &outLength, static_cast<const unsigned char*>(data), length) == 1) {
        out.resize(outLength);
        result = std::move(out);
    }
    EVP_PKEY_CTX_free(context);
    ERR_clear_error();
    return result;
}

std::optional<std::vector<uint8_t>> RSAKey::signSHA1(const void* data, size_t length) const {
    if (!isPrivate()) return std::nullopt;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::optional<std::vector<uint8_t>> result;
    size_t signatureLength = 0;
    // No padding is set here or in verifySHA1, since PKCS #1 v1.5 is OpenSSL's default for RSA
    // digest signatures. Changing it in one place would make the two disagree.
    if (context && EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, asKey(m_key)) == 1 &&
        EVP_DigestSign(context, nullptr, &signatureLength, static_cast<const unsigned char*>(data), length) == 1) {
        std::vector<uint8_t> signature(signatureLength);
        if (EVP_DigestSign(context, signature.data(), &signatureLength, static_cast<const unsigned char*>(data),
                           length) == 1) {
            signature.resize(signatureLength);
            result = std::move(signature);
        }
    }
    EVP_MD_CTX_free(context);
    ERR_clear_error();
    return result;
}

bool RSAKey::verifySHA1(const void* data, size_t length, const void* signature, size_t signatureLength) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // EVP_DigestVerify answers 0 for a signature that does not match and may answer a negative
    // number for other errors, so only exactly 1 counts as success.
    const bool ok = context && EVP_DigestVerifyInit(context, nullptr, EVP_sha1(), nullptr, asKey(m_key)) == 1 &&
                    EVP_DigestVerify(context, static_cast<const unsigned char*>(signature), signatureLength,
                                     static_cast<const unsigned char*>(data), length) == 1;
    EVP_MD_CTX_free(context);
    ERR_clear_error();
    return ok;
}

std::unique_ptr<Certificate> Certificate::fromDER(const void* bytes, size_t length) {
    if (length > LONG_MAX) return nullptr;
    const auto* at = static_cast<const unsigned char*>(bytes);
    X509* certificate = d2i_X509(nullptr, &at, long(length));
    ERR_clear_error();
    if (!certificate) return nullptr;
    return std::unique_ptr<Certificate>(new Certificate(certificate));
}

// Takes the first certificate block in the text; any that follow are not read.
std::unique_ptr<Certificate> Certificate::fromPEM(const void* bytes, size_t length) {
    if (length > INT_MAX) return nullptr;
    BIO* in = BIO_new_mem_buf(bytes, int(length));
    X509* certificate = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    ERR_clear_error();
    if (!certificate) return nullptr;
    return std::unique_ptr<Certificate>(new Certificate(certificate));
}

Certificate::~Certificate() { X509_free(asCertificate(m_certificate)); }

std::vector<uint8_t> Certificate::DER() const {
    unsigned char* der = nullptr;
    const int length = i2d_X509(asCertificate(m_certificate), &der);
    std::vector<uint8_t> out;
    if (length > 0) out.assign(der, der + length);
    OPENSSL_free(der);
    return out;
}

std::string Certificate::subjectCommonName() const {
    const X509_NAME* name = X509_get_subject_name(asCertificate(m_certificate));
    // The search starts after index -1, that is at the first entry, so a subject with several
    // common names yields the first one encoded.
    const int index = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (index < 0) return {};
    const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    // The stored string may be in another encoding, such as BMPString; this converts it into a
    // newly allocated UTF-8 buffer. A negative length means failure and leaves the text empty.
    const int length = ASN1_STRING_to_UTF8(&utf8, value);
    std::string text;
    if (length > 0) text.assign(reinterpret_cast<const char*>(utf8), size_t(length));
    OPENSSL_free(utf8);
    return text;
}

std::string Certificate::subjectName() const {
    return nameOneLine(X509_get_subject_name(asCertificate(m_certificate)));
}
std::string Certificate::issuerName() const { return nameOneLine(X509_get_issuer_name(asCertificate(m_certificate))); }

std::string Certificate::serialNumberHex() const {
    // Goes through a BIGNUM because serial numbers may run to 20 bytes, more than any built-in
    // integer holds. The digits are upper case in whole bytes, so 10 becomes "0A".
    BIGNUM* serial = ASN1_INTEGER_to_BN(X509_get0_serialNumber(asCertificate(m_certificate)), nullptr);
    char* hex = serial ? BN_bn2hex(serial) : nullptr;
    std::string text = hex ? hex : "";
    OPENSSL_free(hex);
    BN_free(serial);
    return text;
}

std::time_t Certificate::notBefore() const { return asnTimeToTime(X509_get0_notBefore(asCertificate(m_certificate))); }
std::time_t Certificate::notAfter() const { return asnTimeToTime(X509_get0_notAfter(asCertificate(m_certificate))); }

std::unique_ptr<RSAKey> Certificate::publicKey() const {
    // X509_get_pubkey returns a reference of its own, so the RSAKey may outlive the certificate,
    // and a key of another type must be released here.
    EVP_PKEY* key = X509_get_pubkey(asCertificate(m_certificate));
    if (!isRSAKey(key)) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return std::unique_ptr<RSAKey>(new RSAKey(key));
}

bool Certificate::isTrustedBy(const std::vector<const Certificate*>& anchors,
                              const std::vector<const Certificate*>& intermediates, std::time_t at,
                              std::string* error) const {
    X509_STORE* store = X509_STORE_new();
    STACK_OF(X509)* untrusted = sk_X509_new_null();
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    for (const Certificate* anchor : anchors)
        if (anchor) X509_STORE_add_cert(store, asCertificate(anchor->m_certificate));
    for (const Certificate* intermediate : intermediates)
        if (intermediate) sk_X509_push(untrusted, asCertificate(intermediate->m_certificate));
    bool trusted = false;
    if (store && untrusted && context &&
        X509_STORE_CTX_init(context, store, asCertificate(m_certificate), untrusted) == 1) {
        // Validity periods are judged at the caller's time instead of the current clock.
        X509_STORE_CTX_set_time(context, 0, at);
        trusted = X509_verify_cert(context) == 1;
        if (!trusted) setPublicKeyError(error, X509_verify_cert_error_string(X509_STORE_CTX_get_error(context)));
    } else {
        setPublicKeyError(error, lastOpenSSLError());
    }
    // The context points to the store and the stack, so it goes first. sk_X509_free frees the
    // stack alone; sk_X509_pop_free would also release certificates that the callers' Certificate
    // objects still own.
    X509_STORE_CTX_free(context);
    sk_X509_free(untrusted);
    X509_STORE_free(store);
    ERR_clear_error();
    return trusted;
}

bool importPKCS12(const void* bytes, size_t length, const std::string& password, Identity* identity,
                  std::string* error) {
    if (length > LONG_MAX) return false;
    loadLegacyProviderOnce();
    const auto* at = static_cast<const unsigned char*>(bytes);
    PKCS12* file = d2i_PKCS12(nullptr, &at, long(length));
    if (!file) {
        setPublicKeyError(error, "not a PKCS #12 file");
        ERR_clear_error();
        return false;
    }
    // Checked apart from the parse so that a wrong password gets a message of its own.
    if (PKCS12_verify_mac(file, password.c_str(), int(password.size())) != 1) {
        PKCS12_free(file);
        setPublicKeyError(error, "the password is wrong or the file is damaged");
        ERR_clear_error();
        return false;
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* others = nullptr;
    const int parsed = PKCS12_parse(file, password.c_str(), &key, &certificate, &others);
    PKCS12_free(file);
    // PKCS12_parse can succeed on a file that lacks a key or a certificate, leaving that pointer
    // null. On this path the caller's identity is left untouched.
    if (parsed != 1 || !isRSAKey(key) || !certificate) {
        setPublicKeyError(error, parsed != 1 ? "the file does not open: " + lastOpenSSLError()
                                             : "the file holds no RSA key with its certificate");
        EVP_PKEY_free(key);
        X509_free(certificate);
        sk_X509_pop_free(others, X509_free);
        ERR_clear_error();
        return false;
    }
    // The wrappers take over the key and certificate, and whatever the identity held before is
    // released. With a null identity the file is only checked, and both are freed.
    if (identity) {
        identity->privateKey.reset(new RSAKey(key));
        identity->certificate.reset(new Certificate(certificate));
        identity->chain.clear();
        while (others && sk_X509_num(others) > 0) identity->chain.emplace_back(new Certificate(sk_X509_shift(others)));
    } else {
        EVP_PKEY_free(key);
        X509_free(certificate);
    }
    // sk_X509_shift took each certificate off the stack as the chain became its owner, so after a
    // filled identity only the empty stack is freed here. Without an identity this releases the
    // certificates too.
    sk_X509_pop_free(others, X509_free);
    ERR_clear_error();
    return true;
}

}  // namespace tsr::crypto
