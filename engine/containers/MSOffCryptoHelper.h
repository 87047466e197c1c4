#pragma once
// Opening and re-sealing password-protected office documents: Standard and Agile encryption of
// the XML formats (the "\EncryptionInfo" and "\EncryptedPackage" streams of their compound file)
// and the RC4 CryptoAPI keys and password check of the binary formats.
//
// Buffers handed out come from SafeMalloc and belong to the caller. Passwords are hashed as their
// UTF-16 code units, little-endian, without a terminator; a null password is the empty one.
#include <cstdint>
#include <vector>

#include "engine/containers/EncryptionInfo.h"
#include "platform/crypto/Crypto.h"
#include "platform/foundation/Object.h"

namespace tsr {

class CompoundFile;
class ErrorOb;
class MutableData;
class String;
class XMLTag;

// The parameters of one Agile key (the descriptor's "keyData" or its password key encryptor),
// checked against the buffers they describe.
struct AgileKeyParameters {
    crypto::HashAlgorithm hash = crypto::HashAlgorithm::SHA1;
    uint32_t hashSize = 0;
    uint32_t keyBytes = 0;
    uint32_t blockSize = 0;
    uint32_t spinCount = 0;
    std::vector<uint8_t> salt;
};

class MSOffCryptoHelper {
public:
    MSOffCryptoHelper() = delete;

    // Codes put into ErrorOb.
    static constexpr int32_t kErrorNoPassword = 0x8000;
    static constexpr int32_t kErrorUnknownEncryption = 0x8001;
    static constexpr int32_t kErrorWrongPassword = 0x8002;
    // Damaged encryption records or package (not a password matter).
    static constexpr int32_t kErrorDamaged = -1;
    // Higher spin counts are refused: deriving a key must not hang the reader.
    static constexpr uint32_t kMaxSpinCount = 10000000;
    static constexpr uint32_t kSegmentSize = 4096;

    // --- reading "\EncryptionInfo" ---------------------------------------------------------
    // Standard (3.2, 4.2) or Agile (4.4) info read from the stream's bytes; null for another
    // version or a record that does not read whole.
    static Ref<EncryptionInfoBase> ReadEncryptionInfoFromData(const uint8_t* bytes, uint32_t length);

    // --- the compound file of a protected XML-format document -------------------------------
    // Standard or Agile info read from "\EncryptionInfo"; null when the stream is missing, has
    // another version or does not read whole.
    static Ref<EncryptionInfoBase> ReadEncryptionInfoFromCompoundFile(const CompoundFile* file);
    // The decrypted zip package, or null with the error set (0x8000 no password, 0x8002 wrong
    // password, 0x8001 a scheme we cannot handle, -1 damaged).
    static Ref<MutableData> GetDecryptedData(const CompoundFile* file, const String* password, ErrorOb* error);
    static Ref<MutableData> GetDecryptedDataStandard(EncryptionInfoStandard* info, const CompoundFile* file,
                                                     const String* password, ErrorOb* error);
    // Finds the package through the data spaces: exactly one map entry with one reference
    // component, and a definition with one transform.
    static Ref<MutableData> GetDecryptedDataAgile(EncryptionInfoAgile* info, const CompoundFile* file,
                                                  const String* password, ErrorOb* error);
    // Encrypts a new package into the file under fresh keys (and, for Agile, a fresh integrity
    // record). "\EncryptionInfo" and the package stream are replaced together, only when every
    // step succeeded; otherwise the file is unchanged and the result false.
    static bool SetDecryptedData(CompoundFile* file, const Data* package, const String* password,
                                 ErrorOb* error = nullptr);
    // Agile: renews the integrity record for the package stream as it stands and rewrites
    // "\EncryptionInfo". False for Standard files (which have none) and on failure.
    static bool SetHmac(CompoundFile* file, const String* password);

    // --- data spaces (Agile) -----------------------------------------------------------------
    // From the bytes of the data space map: the name of the package stream (the only reference
    // component of the only entry) and the data space name whose definition must be checked;
    // null unless the map has exactly that layout or when it does not read.
    static Ref<String> GetPackageStreamNameFromDataSpaceMap(const uint8_t* map, uint32_t length,
                                                            Ref<String>* outDataSpaceName);
    // True when the definition's bytes read and list exactly one transform.
    static bool CheckDataSpaceDefinition(const uint8_t* definition, uint32_t length);

    // --- key derivation --------------------------------------------------------------------
    // 40 bytes: the two SHA-1 halves of the Standard derivation (50000 rounds, block 0).
    static uint8_t* GenerateEncryptionKeyStandard(const String* password, const uint8_t* salt, uint32_t saltSize);
    // 20 bytes: SHA-1 of the spun password hash and the block key.
    static uint8_t* GenerateEncryptionKeyAgile(const String* password, const uint8_t* salt, uint32_t saltSize,
                                               uint32_t spinCount, const uint8_t* blockKey, uint32_t blockKeySize);
    // The general form: the key of keyBytes bytes under the given hash (cut, or filled up with
    // 0x36 when the hash is shorter).
    static std::vector<uint8_t> GenerateEncryptionKeyAgileEx(crypto::HashAlgorithm hash, const String* password,
                                                             const uint8_t* salt, uint32_t saltSize, uint32_t spinCount,
                                                             const uint8_t* blockKey, uint32_t blockKeySize,
                                                             uint32_t keyBytes);
    // Without a block key a copy of the salt (at least 16 bytes, filled up with 0x36); with one,
    // the 20-byte SHA-1 of salt and block key.
    static uint8_t* GetAgileIV(const uint8_t* salt, uint32_t saltSize, const uint8_t* blockKey, uint32_t blockKeySize);
    // The general form: blockSize bytes of the hash (or the salt), filled up with 0x36.
    static std::vector<uint8_t> GetAgileIVEx(crypto::HashAlgorithm hash, const uint8_t* salt, uint32_t saltSize,
                                             const uint8_t* blockKey, uint32_t blockKeySize, uint32_t blockSize);

    // Reads and checks the parameters of a descriptor key element; 0 or an error code.
    static int32_t ReadAgileKeyParameters(const XMLTag* tag, bool withSpinCount, AgileKeyParameters* out);

    // --- password checks -------------------------------------------------------------------
    // keyBytes: 16, 24 or 32 (AES-128/192/256).
    static bool CheckPasswordStandard(const String* password, int32_t reserved, const uint8_t* salt, uint32_t saltSize,
                                      const uint8_t* encryptedVerifier, const uint8_t* encryptedVerifierHash,
                                      uint32_t keyBytes = 16);
    // SHA-1 with 16-byte salts and 128-bit keys, spin count 100000.
    static bool CheckPasswordAgile(const String* password, int32_t reserved, const uint8_t* salt, uint32_t saltSize,
                                   const uint8_t* encryptedVerifierHashInput,
                                   const uint8_t* encryptedVerifierHashValue);
    static bool CheckPasswordAgileEx(const AgileKeyParameters& key, const String* password,
                                     const std::vector<uint8_t>& encryptedVerifierHashInput,
                                     const std::vector<uint8_t>& encryptedVerifierHashValue);
    // Whatever the scheme: true when the password opens the info; otherwise the error holds
    // 0x8000 (no password), 0x8002 (wrong password), 0x8001 (a scheme we cannot handle) or -1
    // (damaged records).
    static bool CheckPassword(EncryptionInfoBase* info, const String* password, ErrorOb* error);

    // The package key of an Agile file (keyData's key size), or empty with the error set.
    static std::vector<uint8_t> GetDecryptedPasswordKeyEncryptor(EncryptionInfoAgile* info, const String* password,
                                                                 ErrorOb* error = nullptr);

    // --- the package -----------------------------------------------------------------------
    // The zip package from the bytes of "\EncryptedPackage", cut to its stored size; null with
    // the error set when the password does not open it or the stream is damaged.
    static Ref<MutableData> GetDecryptedPackage(EncryptionInfoBase* info, const String* password,
                                                const uint8_t* encryptedPackage, uint32_t length, ErrorOb* error);
    // Encrypts a new package for saving. The info gets fresh salts, keys and verifier wrapped
    // under the password (and, for Agile, a fresh data-integrity record); the outputs are the new
    // contents of "\EncryptionInfo" and "\EncryptedPackage". Nothing is handed out unless every
    // step succeeded.
    static bool EncryptPackage(EncryptionInfoBase* info, const String* password, const uint8_t* package,
                               uint32_t length, Ref<MutableData>* outEncryptionInfo,
                               Ref<MutableData>* outEncryptedPackage, ErrorOb* error);
    // Agile: a new data-integrity record for the stream bytes of "\EncryptedPackage", under a
    // random HMAC key. False when the info is not Agile or a step fails.
    static bool SetHmacForPackage(EncryptionInfoAgile* info, const std::vector<uint8_t>& packageKey,
                                  const uint8_t* encryptedPackage, uint32_t length);

    // --- binary formats (RC4 CryptoAPI) ----------------------------------------------------
    static uint8_t* GenerateKeyForRC4CryptoAPI(const String* password, const uint8_t* salt, uint32_t saltSize,
                                               uint32_t blockNumber, uint32_t* keySize);
    static bool RC4CryptoAPIPasswordVerify(const String* password, const RC4_CryptoAPI_Encryption_Header* header);
    // The first count bytes of the RC4 key stream of the key.
    static void GenerateRC4Key(const uint8_t* key, uint32_t keyLength, uint32_t count, uint8_t* out);
};

}  // namespace tsr
