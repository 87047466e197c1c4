#pragma once
// Keys, certificates and identities for the secure exchange (OpenSSL underneath): RSA with
// PKCS #1 v1.5 padding for wrapping keys, RSA signatures over SHA-1, X.509 certificates, PKCS #12
// identities (older ones sealed with RC2 or 3DES open through OpenSSL's legacy provider), and a
// trust check against anchors the caller names rather than the system's.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tsr::crypto {

struct Identity;

// The system's random device (getrandom), for keys and nonces; false when it fails.
bool SystemRandomBytes(void* output, size_t length);

class RSAKey {
public:
    // A PEM or DER key: private (PKCS #1 or PKCS #8) or public (SubjectPublicKeyInfo or PKCS #1).
    // Null for anything else, or for a key that is not RSA.
    static std::unique_ptr<RSAKey> fromPEM(const void* bytes, size_t length);
    static std::unique_ptr<RSAKey> fromDER(const void* bytes, size_t length);
    ~RSAKey();
    RSAKey(const RSAKey&) = delete;
    RSAKey& operator=(const RSAKey&) = delete;

    bool isPrivate() const;
    size_t modulusBytes() const;
    // The public half as DER SubjectPublicKeyInfo.
    std::vector<uint8_t> publicKeyDER() const;

    // PKCS #1 v1.5 encryption with the public half: at most modulusBytes() - 11 bytes in.
    std::optional<std::vector<uint8_t>> encryptPKCS1(const void* data, size_t length) const;
    // Needs the private half; nothing when the block does not decrypt or is badly padded.
    std::optional<std::vector<uint8_t>> decryptPKCS1(const void* data, size_t length) const;
    // PKCS #1 v1.5 signature of the data's SHA-1 digest; needs the private half.
    std::optional<std::vector<uint8_t>> signSHA1(const void* data, size_t length) const;
    bool verifySHA1(const void* data, size_t length, const void* signature, size_t signatureLength) const;

private:
    friend class Certificate;
    friend bool importPKCS12(const void*, size_t, const std::string&, Identity*, std::string*);
    explicit RSAKey(void* key) : m_key(key) {}
    void* m_key;  // EVP_PKEY
};

class Certificate {
public:
    static std::unique_ptr<Certificate> fromDER(const void* bytes, size_t length);
    static std::unique_ptr<Certificate> fromPEM(const void* bytes, size_t length);
    ~Certificate();
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;

    std::vector<uint8_t> DER() const;
    // The subject's and issuer's common names ("" when there is none), and the whole names in
    // the one-line RFC 2253 form.
    std::string subjectCommonName() const;
    std::string subjectName() const;
    std::string issuerName() const;
    std::string serialNumberHex() const;
    std::time_t notBefore() const;
    std::time_t notAfter() const;
    std::unique_ptr<RSAKey> publicKey() const;  // null when the key is not RSA

    // Whether the certificate chains, through the intermediates, to one of the anchors, every
    // signature checked and every certificate valid at the time; the system's store is not used.
    // On failure the reason is in error.
    bool isTrustedBy(const std::vector<const Certificate*>& anchors,
                     const std::vector<const Certificate*>& intermediates, std::time_t at,
                     std::string* error = nullptr) const;

private:
    friend bool importPKCS12(const void*, size_t, const std::string&, Identity*, std::string*);
    explicit Certificate(void* certificate) : m_certificate(certificate) {}
    void* m_certificate;  // X509
};

struct Identity {
    std::unique_ptr<RSAKey> privateKey;
    std::unique_ptr<Certificate> certificate;
    std::vector<std::unique_ptr<Certificate>> chain;  // the other certificates of the file
};

// A PKCS #12 file opened with its password; false with the reason (a wrong password included) in
// error. The key must be RSA and the file must hold its certificate.
bool importPKCS12(const void* bytes, size_t length, const std::string& password, Identity* identity,
                  std::string* error = nullptr);

}  // namespace tsr::crypto
