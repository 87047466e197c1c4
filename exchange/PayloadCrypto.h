#pragma once
// The cryptography of the secure exchange, as operations on byte buffers: one-time keys, AES-256-
// CBC with PKCS #7 padding for the document, RSA with PKCS #1 v1.5 padding to wrap the key for the
// receiver's certificate and unwrap it with this application's identity (a PKCS #12 file and its
// passphrase), SHA-1 digests, and RSA SHA-1 signatures. Each takes what it needs, keeps nothing,
// and reports failure only as an absent result or false, never why.
#include <memory>

#include "platform/crypto/PublicKey.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr::NSData {

inline constexpr size_t kSymmetricKeyBytes = 32;
inline constexpr size_t kSymmetricIVBytes = 16;

// The application's resources for the exchange live in this folder: the identity files, made per
// install on first use unless provisioned ($TESSARY_HOME/Library/Exchange); empty without a home.
std::string exchangeResourceFolder();
// The bytes of a resource named with its extension; null when there is none, when it cannot be
// read, or when the name would leave the folder.
Ref<Data> dataWithContentsOfBundleResource(const String* name);

// 32 and 16 bytes from the system's random source; null when it fails.
Ref<MutableData> randomKey();
Ref<MutableData> randomIV();

// The first 32 bytes of the key (null when shorter); the first 16 of the IV, or 16 zero bytes when
// it is absent or shorter.
Ref<MutableData> encryptWithSymmetricKey(const Data* plaintext, const Data* key, const Data* iv);
// Null for a short key, a present IV shorter than 16 bytes, a length that is not whole blocks, or
// bad padding; which of these is not told. An absent IV is the zero IV.
Ref<MutableData> decryptWithSymmetricKey(const Data* ciphertext, const Data* key, const Data* iv);

// The identity's private key; null for absent bytes, a wrong passphrase or a damaged file.
std::unique_ptr<crypto::RSAKey> loadPrivateKey(const Data* identity, const String* passphrase);
// The certificate's public key when the certificate, its own only anchor, is trusted now (valid
// dates, its signature by itself); null otherwise.
std::unique_ptr<crypto::RSAKey> loadPublicKey(const Data* certificate);

// In chunks of at most k - 11 bytes, each into k bytes (k the modulus length); empty for empty.
Ref<Data> encryptWithCertificate(const Data* plaintext, const Data* certificate);
// In chunks of k bytes; null when any chunk fails.
Ref<Data> decryptWithCertificate(const Data* ciphertext, const Data* identity, const String* passphrase);

Ref<Data> getSHA1(const Data* data);
// RSASSA-PKCS1-v1_5 over the SHA-1 of the bytes; k bytes, or null.
Ref<Data> signWithCertificate(const Data* data, const Data* identity, const String* passphrase);
bool verifySignature(const Data* data, const Data* signature, const Data* certificate);

// Overwrites the buffer's bytes with zeros (keys and IVs once used).
void clearSecret(MutableData* secret);

}  // namespace tsr::NSData
