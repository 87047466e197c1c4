#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"

#include <cstdint>

#include "CloudSDK/Services/CloudMemoryStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/EncryptionDataCopier.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {
namespace {

constexpr uint32_t kCloudRC4KeyLength = 16;

bool cloudBlockWise(uint8_t* bytes, uint32_t length, const String* password, const uint8_t* salt, uint32_t blockSize,
                    EncryptionDataCopier* copier, int32_t mode) {
    if (!salt) return false;
    return RirizoReruzu::TransformBlocksWithRC4(bytes, length, blockSize, copier, mode, [&](uint32_t block) {
        return GenerateEncryptionKey(password, salt, block);
    });
}

bool cloudBlockWiseData(MutableData* data, const String* password, const uint8_t* salt, uint32_t blockSize,
                        EncryptionDataCopier* copier, int32_t mode) {
    if (!data || data->length() > UINT32_MAX) return false;
    return cloudBlockWise(data->mutableBytes(), static_cast<uint32_t>(data->length()), password, salt, blockSize,
                          copier, mode);
}

}  // namespace

Ref<String> Digest_MD5(const String* string) {
    // Every string has a digest, the empty one included: a null string hashes as empty.
    return RirizoReruzu::Digest_MD5(IsNull(string) ? GetEmptyString().get() : string);
}

uint8_t* Digest_MD5_Data(const uint8_t* bytes, uint32_t length) { return RirizoReruzu::Digest_MD5_Data(bytes, length); }

uint8_t* SHA1(const uint8_t* bytes, uint32_t length) { return RirizoReruzu::SHA1(bytes, length); }

uint8_t* hmac(const uint8_t* message, uint32_t messageLength, const uint8_t* key, uint32_t keyLength, bool md5) {
    return RirizoReruzu::hmac(message, messageLength, key, keyLength, md5);
}

bool RC4_Encrypt_Data_(const uint8_t* source, uint32_t length, uint8_t* destination, const uint8_t* key, bool flag) {
    return RirizoReruzu::RC4_Encrypt_Data_(source, length, destination, key, kCloudRC4KeyLength, flag);
}

bool RC4_Decrypt_Data_(const uint8_t* source, uint32_t length, uint8_t* destination, const uint8_t* key, bool flag) {
    return RirizoReruzu::RC4_Decrypt_Data_(source, length, destination, key, kCloudRC4KeyLength, flag);
}

uint8_t* RC4_Encrypt_Data(const uint8_t* source, uint32_t length, const uint8_t* key, bool flag) {
    return RirizoReruzu::RC4_Encrypt_Data(source, length, key, kCloudRC4KeyLength, flag);
}

uint8_t* RC4_Decrypt_Data(const uint8_t* source, uint32_t length, const uint8_t* key, bool flag) {
    return RirizoReruzu::RC4_Decrypt_Data(source, length, key, kCloudRC4KeyLength, flag);
}

uint8_t* AESEncrypt(const uint8_t* source, uint32_t offset, uint32_t length, const uint8_t* key, const uint8_t* iv,
                    bool ecb) {
    return RirizoReruzu::AESEncrypt(0, source, offset, length, key, iv, ecb);
}

uint8_t* AESDecrypt(const uint8_t* source, uint32_t offset, uint32_t length, const uint8_t* key, const uint8_t* iv,
                    bool ecb) {
    return RirizoReruzu::AESDecrypt(0, source, offset, length, key, iv, ecb);
}

uint8_t* GenerateEncryptionKey(const String* password, const uint8_t* salt, uint32_t blockNumber) {
    return RirizoReruzu::GenerateEncryptionKey(IsNull(password) ? nullptr : password, salt, blockNumber);
}

bool CheckPasswordWithStandardEncryption(const String* password, const uint8_t* salt, const uint8_t* encryptedVerifier,
                                         const uint8_t* encryptedVerifierHash) {
    return RirizoReruzu::CheckPasswordWithStandardEncryption(IsNull(password) ? nullptr : password, salt,
                                                             encryptedVerifier, encryptedVerifierHash);
}

bool CreateSaltAndVerifer(const String* password, uint8_t** outSalt, uint8_t** outEncryptedVerifier,
                          uint8_t** outEncryptedVerifierHash) {
    return RirizoReruzu::CreateRC4SaltAndVerifier(IsNull(password) ? nullptr : password, outSalt, outEncryptedVerifier,
                                                  outEncryptedVerifierHash);
}

bool EncryptBytes(uint8_t* bytes, uint32_t length, const String* password, const uint8_t* salt, uint32_t blockSize,
                  EncryptionDataCopier* copier, int32_t mode) {
    return cloudBlockWise(bytes, length, password, salt, blockSize, copier, mode);
}

bool DecryptBytes(uint8_t* bytes, uint32_t length, const String* password, const uint8_t* salt, uint32_t blockSize,
                  EncryptionDataCopier* copier, int32_t mode) {
    return cloudBlockWise(bytes, length, password, salt, blockSize, copier, mode);
}

bool EncryptData(MutableData* data, const String* password, const uint8_t* salt, uint32_t blockSize,
                 EncryptionDataCopier* copier, int32_t mode) {
    if (data && data->length() == 0) return true;
    return cloudBlockWiseData(data, password, salt, blockSize, copier, mode);
}

bool DecryptData(MutableData* data, const String* password, const uint8_t* salt, uint32_t blockSize,
                 EncryptionDataCopier* copier, int32_t mode) {
    return cloudBlockWiseData(data, password, salt, blockSize, copier, mode);
}

bool EncryptOutputStream(CloudMemoryOutputStream* stream, const String* password, const uint8_t* salt,
                         uint32_t blockSize, EncryptionDataCopier* copier, int32_t mode) {
    if (!stream) return false;
    uint32_t length = 0;
    uint8_t* bytes = stream->GetBytes(&length);
    return cloudBlockWise(bytes, length, password, salt, blockSize, copier, mode);
}

bool DecryptInputStream(CloudMemoryInputStream* stream, const String* password, const uint8_t* salt, uint32_t blockSize,
                        EncryptionDataCopier* copier, int32_t mode) {
    if (!stream) return false;
    uint32_t length = 0;
    uint8_t* bytes = stream->GetRegionBytes(&length);
    return cloudBlockWise(bytes, length, password, salt, blockSize, copier, mode);
}

}  // namespace tsr::CloudRirizoReruzu
