#pragma once
// A new RSA key pair with a self-signed X.509 certificate for it, sealed in a PKCS #12 file with a
// password (AES-256 and SHA-256, the current default ciphers), and the certificate in DER: the
// identity an install makes for itself where none was provisioned.
#include <cstdint>
#include <string>
#include <vector>

namespace tsr::crypto {

struct SelfSignedIdentityFiles {
    std::vector<uint8_t> pkcs12;
    std::vector<uint8_t> certificateDER;
};

// False with the reason in error when the key or the certificate cannot be made.
bool makeSelfSignedIdentity(const std::string& commonName, int modulusBits, int validDays, const std::string& password,
                            SelfSignedIdentityFiles* files, std::string* error = nullptr);

}  // namespace tsr::crypto
