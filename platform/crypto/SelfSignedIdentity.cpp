/*
 * Generates an RSA key, builds an X.509 certificate around it, signs the certificate with that
 * same key and packs both into a PKCS #12 file. After the key is made, one flag carries success
 * from step to step: a failure skips the remaining steps and falls through to the shared cleanup
 * at the end. The order matters, because the signature covers all the fields and extensions set
 * before it.
 */
#include "platform/crypto/SelfSignedIdentity.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "platform/crypto/PublicKey.h"

namespace tsr::crypto {

namespace {

// Joins the failed step to the oldest OpenSSL error, as in "making the key: ...". When the queue
// is empty the text stays "unknown error".
void setIdentityError(std::string* error, const char* step) {
    if (!error) return;
    char text[256] = "unknown error";
    if (const unsigned long code = ERR_get_error()) ERR_error_string_n(code, text, sizeof(text));
    ERR_clear_error();
    *error = std::string(step) + ": " + text;
}

template <class T>
std::vector<uint8_t> derOfIdentityPart(const T* object, int (*encode)(const T*, unsigned char**)) {
    std::vector<uint8_t> out;
    // Encodes twice: a null output asks for the length only, then the real pass writes. That pass
    // advances its pointer, hence the separate variable. An empty result means failure.
    const int length = encode(object, nullptr);
    if (length <= 0) return out;
    out.resize(size_t(length));
    unsigned char* at = out.data();
    encode(object, &at);
    return out;
}

}  // namespace

bool makeSelfSignedIdentity(const std::string& commonName, int modulusBits, int validDays, const std::string& password,
                            SelfSignedIdentityFiles* files, std::string* error) {
    EVP_PKEY* key = EVP_RSA_gen(unsigned(modulusBits));
    if (!key) {
        setIdentityError(error, "making the key");
        return false;
    }
    X509* certificate = X509_new();
    bool ok = certificate != nullptr;
    if (ok) {
        uint8_t serial[16];
        ok = SystemRandomBytes(serial, sizeof(serial));
        // Clearing the top bit turns 0xC3 into 0x43, for example, and leaves 127 random bits.
        serial[0] &= 0x7F;  // a positive serial number
        BIGNUM* number = ok ? BN_bin2bn(serial, sizeof(serial), nullptr) : nullptr;
        ok = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate)) != nullptr;
        BN_free(number);
    }
    if (ok) {
        // Versions count from zero, so 2 means X.509 v3, the version that allows the extension
        // added below.
        X509_set_version(certificate, 2);
        // Starts an hour in the past, so a machine whose clock runs slightly behind does not find
        // the certificate not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60 * 60);
        // Widened to long before multiplying: 30000 days are 2,592,000,000 seconds, too many for a
        // 32-bit int.
        X509_gmtime_adj(X509_getm_notAfter(certificate), long(validDays) * 24 * 60 * 60);
        X509_NAME* name = X509_get_subject_name(certificate);
        // The name belongs to the certificate and is edited in place. It must be complete before
        // it is copied as the issuer, since subject and issuer have to match in a self-signed
        // certificate. OpenSSL refuses a common name of more than 64 characters.
        ok = X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                        reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1 &&
             X509_set_issuer_name(certificate, name) == 1 && X509_set_pubkey(certificate, key) == 1;
    }
    if (ok) {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // The certificate is passed as both issuer and subject because it signs itself.
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* constraints = X509V3_EXT_conf_nid(nullptr, &context, NID_basic_constraints, "critical,CA:TRUE");
        ok = constraints && X509_add_ext(certificate, constraints, -1) == 1;
        X509_EXTENSION_free(constraints);
    }
    // X509_sign returns the signature's size, not 1, so success is anything above zero.
    ok = ok && X509_sign(certificate, key, EVP_sha256()) > 0;
    if (!ok) setIdentityError(error, "making the certificate");
    PKCS12* sealed = nullptr;
    if (ok) {
        // The common name doubles as the entry's friendly name, and the zeros leave the iteration
        // counts and key type to OpenSSL's defaults.
        sealed = PKCS12_create(password.c_str(), commonName.c_str(), key, certificate, nullptr, NID_aes_256_cbc,
                               NID_aes_256_cbc, 0, 0, 0);
        ok = sealed != nullptr;
        if (!ok) setIdentityError(error, "sealing the identity");
    }
    if (ok) {
        files->pkcs12 = derOfIdentityPart<PKCS12>(sealed, i2d_PKCS12);
        files->certificateDER = derOfIdentityPart<X509>(certificate, i2d_X509);
        ok = !files->pkcs12.empty() && !files->certificateDER.empty();
    }
    PKCS12_free(sealed);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace tsr::crypto
