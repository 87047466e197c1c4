#include "engine/containers/MSOffCryptoHelper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/DataSpaces.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/XMLTag.h"
#include "engine/foundation/Base64Helper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

using crypto::HashAlgorithm;
using Bytes = std::vector<uint8_t>;

const uint8_t kBlockKeyVerifierHashInput[8] = {0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79};
const uint8_t kBlockKeyVerifierHashValue[8] = {0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E};
const uint8_t kBlockKeyEncryptedKeyValue[8] = {0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6};
const uint8_t kBlockKeyIntegrityKey[8] = {0x5F, 0xB2, 0xAD, 0x01, 0x0C, 0xB9, 0xE1, 0xF6};
const uint8_t kBlockKeyIntegrityValue[8] = {0xA0, 0x67, 0x7F, 0x02, 0xB2, 0x2C, 0x84, 0x33};

std::u16string_view PasswordUnits(const String* password) {
    return password ? password->view() : std::u16string_view();
}

// The password as UTF-16LE bytes.
Bytes PasswordBytes(const String* password) {
    Bytes bytes;
    for (char16_t unit : PasswordUnits(password)) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

void PutLE32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint8_t* ToBuffer(const Bytes& bytes) {
    auto* buffer = static_cast<uint8_t*>(SafeMalloc(bytes.empty() ? 1 : bytes.size()));
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

// Takes over a SafeMalloc buffer.
Bytes FromBuffer(uint8_t* buffer, uint32_t size) {
    Bytes bytes;
    if (buffer) bytes.assign(buffer, buffer + size);
    free(buffer);
    return bytes;
}

Bytes Hash2(HashAlgorithm hash, const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength) {
    crypto::Hasher hasher(hash);
    if (aLength) hasher.update(a, aLength);
    if (bLength) hasher.update(b, bLength);
    return hasher.finish();
}

// H = SHA-1(i as 4 little-endian bytes, then H) for i = 0 .. count - 1, without allocating: the
// derivations run this loop 50000 to 100000 times per key.
void SpinSHA1(Bytes* h, uint32_t count) {
    uint8_t round[24];
    std::memcpy(round + 4, h->data(), 20);
    for (uint32_t i = 0; i < count; ++i) {
        PutLE32(round, i);
        const auto next = crypto::SHA1(round, sizeof round);
        std::memcpy(round + 4, next.data(), 20);
    }
    h->assign(round + 4, round + 24);
}

// Cut to size, or filled up with 0x36.
Bytes FitTo(Bytes bytes, uint32_t size) {
    bytes.resize(size, 0x36);
    return bytes;
}

bool AES(crypto::Operation operation, bool cbc, const Bytes& key, const Bytes& iv, const uint8_t* input, size_t length,
         uint8_t* output) {
    if (length == 0) return true;
    if (cbc && iv.size() != 16) return false;
    return crypto::AESCrypt(operation, cbc, key.data(), key.size(), cbc ? iv.data() : nullptr, input, length, output);
}

Bytes PadToBlock(const Bytes& bytes, uint32_t blockSize) {
    Bytes padded(bytes);
    const size_t rest = padded.size() % blockSize;
    if (rest) padded.resize(padded.size() + blockSize - rest, 0);
    return padded;
}

bool RandomFill(Bytes* bytes, size_t size) {
    bytes->assign(size, 0);
    return size == 0 || crypto::RandomBytes(bytes->data(), size);
}

Ref<String> Base64(const Bytes& bytes) {
    return Base64Helper::newBase64EncodeData(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
}

void Fail(ErrorOb* error, int32_t code, const char16_t* message) {
    if (!error) return;
    if (message) error->SetError(String::literal(message));
    error->SetErrorCode(code);
}

bool NoPassword(const String* password) { return PasswordUnits(password).empty(); }

// The password-check outcome as an error: no password and a wrong one are told apart.
bool PasswordFailed(ErrorOb* error, const String* password) {
    Fail(error, NoPassword(password) ? MSOffCryptoHelper::kErrorNoPassword : MSOffCryptoHelper::kErrorWrongPassword,
         nullptr);
    return false;
}

// --- Standard encryption -------------------------------------------------------------------

struct StandardParameters {
    uint32_t keyBytes = 16;
};

int32_t CheckStandard(EncryptionInfoStandard* info, StandardParameters* out) {
    EncryptionHeader* header = info->EncryptionHeader_.get();
    uint32_t keyBits = 0;
    switch (header->AlgID) {
        case 0x660E: keyBits = 128; break;
        case 0x660F: keyBits = 192; break;
        case 0x6610: keyBits = 256; break;
        default: return MSOffCryptoHelper::kErrorUnknownEncryption;
    }
    if (header->KeySize != 0 && header->KeySize != keyBits) return MSOffCryptoHelper::kErrorUnknownEncryption;
    if (header->AlgIDHash != 0 && header->AlgIDHash != 0x8004) return MSOffCryptoHelper::kErrorUnknownEncryption;
    if (info->EncryptionHeader_Flags->fExternal) return MSOffCryptoHelper::kErrorUnknownEncryption;
    const EncryptionVerifier* verifier = info->EncryptionVerifier_.get();
    if (verifier->SaltSize != 16 || !verifier->Salt || !verifier->EncryptedVerifier || !verifier->EncryptedVerifierHash)
        return MSOffCryptoHelper::kErrorDamaged;
    out->keyBytes = keyBits / 8;
    return 0;
}

Bytes StandardKey(const String* password, const uint8_t* salt, uint32_t saltSize, uint32_t keyBytes) {
    Bytes key = FromBuffer(MSOffCryptoHelper::GenerateEncryptionKeyStandard(password, salt, saltSize), 40);
    key.resize(keyBytes);
    return key;
}

// --- Agile encryption ----------------------------------------------------------------------

int32_t ReadAgile(EncryptionInfoAgile* info, AgileKeyParameters* keyData, AgileKeyParameters* encryptor) {
    if (!info->m_pXMLEncryptionDescriptor) return MSOffCryptoHelper::kErrorDamaged;
    XMLTag* encryptedKey = info->GetXMLEncryptedKeyTag();
    // Only the password key encryptor is handled; a certificate-only file cannot be opened here.
    if (!encryptedKey) return MSOffCryptoHelper::kErrorUnknownEncryption;
    if (int32_t code = MSOffCryptoHelper::ReadAgileKeyParameters(info->GetKeyDataTag(), false, keyData)) return code;
    if (int32_t code = MSOffCryptoHelper::ReadAgileKeyParameters(encryptedKey, true, encryptor)) return code;
    // The password key encryptor wraps the package's key: descriptors that disagree on its size
    // cannot both be right, and a password checked against one would decrypt nothing with the
    // other.
    if (keyData->keyBytes != encryptor->keyBytes) return MSOffCryptoHelper::kErrorDamaged;
    return 0;
}

Bytes AgileDecrypt(const AgileKeyParameters& p, const Bytes& key, const Bytes& iv, const Bytes& data) {
    if (data.empty() || data.size() % p.blockSize) return {};
    Bytes out(data.size());
    if (!AES(crypto::Operation::Decrypt, true, key, iv, data.data(), data.size(), out.data())) return {};
    return out;
}

Bytes AgileEncrypt(const AgileKeyParameters& p, const Bytes& key, const Bytes& iv, const Bytes& data) {
    Bytes padded = PadToBlock(data, p.blockSize);
    Bytes out(padded.size());
    if (!AES(crypto::Operation::Encrypt, true, key, iv, padded.data(), padded.size(), out.data())) return {};
    return out;
}

Bytes EncryptorKey(const AgileKeyParameters& p, const String* password, const uint8_t* blockKey) {
    return MSOffCryptoHelper::GenerateEncryptionKeyAgileEx(
        p.hash, password, p.salt.data(), static_cast<uint32_t>(p.salt.size()), p.spinCount, blockKey, 8, p.keyBytes);
}

Bytes EncryptorIV(const AgileKeyParameters& p) {
    return MSOffCryptoHelper::GetAgileIVEx(p.hash, p.salt.data(), static_cast<uint32_t>(p.salt.size()), nullptr, 0,
                                           p.blockSize);
}

Bytes SegmentIV(const AgileKeyParameters& keyData, uint32_t segment) {
    uint8_t blockKey[4];
    PutLE32(blockKey, segment);
    return MSOffCryptoHelper::GetAgileIVEx(keyData.hash, keyData.salt.data(),
                                           static_cast<uint32_t>(keyData.salt.size()), blockKey, 4, keyData.blockSize);
}

Bytes DecodedAttribute(const XMLTag* tag, const char16_t* name) {
    uint32_t size = 0;
    uint8_t* buffer = DecodeBase64Attribute(tag, name, &size);
    return FromBuffer(buffer, size);
}

Bytes WrittenInfo(EncryptionInfoBase* info) {
    MemoryOutputStream stream(4096);
    if (!info->WriteToStream(&stream)) return {};
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    return Bytes(bytes, bytes + length);
}

}  // namespace

// --- reading --------------------------------------------------------------------------------

Ref<EncryptionInfoBase> MSOffCryptoHelper::ReadEncryptionInfoFromData(const uint8_t* bytes, uint32_t length) {
    if (!bytes || length < 4) return nullptr;
    try {
        MemoryInputStream stream(bytes, length);
        Version version;
        if (!version.ReadFromStream(&stream) || !stream.SetOffset(0)) return nullptr;
        Ref<EncryptionInfoBase> info;
        if ((version.vMajor == 3 || version.vMajor == 4) && version.vMinor == 2) {
            info = make<EncryptionInfoStandard>();
        } else if (version.vMajor == 4 && version.vMinor == 4) {
            info = make<EncryptionInfoAgile>();
        } else {
            return nullptr;
        }
        if (!info->ReadFromStream(&stream)) return nullptr;
        return info;
    } catch (const Exception&) {
        return nullptr;
    }
}

// --- data spaces ----------------------------------------------------------------------------

Ref<String> MSOffCryptoHelper::GetPackageStreamNameFromDataSpaceMap(const uint8_t* map, uint32_t length,
                                                                    Ref<String>* outDataSpaceName) {
    if (outDataSpaceName) *outDataSpaceName = nullptr;
    if (!map) return nullptr;
    try {
        MemoryInputStream stream(map, length);
        DataSpaceMap record;
        if (!record.ReadFromStream(&stream) || record.MapEntries->count() != 1) return nullptr;
        auto* entry = dynamic_cast<DataSpaceMapEntry*>(record.MapEntries->objectAtIndex(0));
        if (!entry || entry->ReferenceComponents->count() != 1) return nullptr;
        auto* component = dynamic_cast<DataSpaceReferenceComponent*>(entry->ReferenceComponents->objectAtIndex(0));
        if (!component) return nullptr;
        Ref<String> name = component->ReferenceComponent->GetString();
        Ref<String> space = entry->DataSpaceName->GetString();
        // Both become stream paths: an empty name or one that climbs out of its storage is not a
        // package stream of this file.
        for (const String* s : {name.get(), space.get()})
            if (s->empty() || s->view().find(u'\\') != std::u16string_view::npos) return nullptr;
        if (outDataSpaceName) *outDataSpaceName = space;
        return name;
    } catch (const Exception&) {
        return nullptr;
    }
}

bool MSOffCryptoHelper::CheckDataSpaceDefinition(const uint8_t* definition, uint32_t length) {
    if (!definition) return false;
    try {
        MemoryInputStream stream(definition, length);
        DataSpaceDefinition record;
        return record.ReadFromStream(&stream) && record.TransformReferences->count() == 1;
    } catch (const Exception&) {
        return false;
    }
}

// --- keys ------------------------------------------------------------------------------------

uint8_t* MSOffCryptoHelper::GenerateEncryptionKeyStandard(const String* password, const uint8_t* salt,
                                                          uint32_t saltSize) {
    const Bytes pw = PasswordBytes(password);
    Bytes h = Hash2(HashAlgorithm::SHA1, salt, salt ? saltSize : 0, pw.data(), pw.size());
    SpinSHA1(&h, 50000);
    uint8_t counter[4];
    PutLE32(counter, 0);
    const Bytes hFinal = Hash2(HashAlgorithm::SHA1, h.data(), h.size(), counter, 4);
    uint8_t pad[64];
    auto* result = static_cast<uint8_t*>(SafeMalloc(40));
    const uint8_t fills[2] = {0x36, 0x5C};
    for (int half = 0; half < 2; ++half) {
        std::memset(pad, fills[half], sizeof pad);
        for (size_t i = 0; i < hFinal.size(); ++i) pad[i] ^= hFinal[i];
        const auto x = crypto::SHA1(pad, sizeof pad);
        std::memcpy(result + 20 * half, x.data(), 20);
    }
    return result;
}

std::vector<uint8_t> MSOffCryptoHelper::GenerateEncryptionKeyAgileEx(HashAlgorithm hash, const String* password,
                                                                     const uint8_t* salt, uint32_t saltSize,
                                                                     uint32_t spinCount, const uint8_t* blockKey,
                                                                     uint32_t blockKeySize, uint32_t keyBytes) {
    const Bytes pw = PasswordBytes(password);
    Bytes h = Hash2(hash, salt, salt ? saltSize : 0, pw.data(), pw.size());
    if (hash == HashAlgorithm::SHA1) {
        SpinSHA1(&h, spinCount);
        spinCount = 0;
    }
    Bytes round(4 + h.size());
    for (uint32_t i = 0; i < spinCount; ++i) {
        PutLE32(round.data(), i);
        std::memcpy(round.data() + 4, h.data(), h.size());
        h = crypto::Hash(hash, round.data(), round.size());
    }
    return FitTo(Hash2(hash, h.data(), h.size(), blockKey, blockKey ? blockKeySize : 0), keyBytes);
}

uint8_t* MSOffCryptoHelper::GenerateEncryptionKeyAgile(const String* password, const uint8_t* salt, uint32_t saltSize,
                                                       uint32_t spinCount, const uint8_t* blockKey,
                                                       uint32_t blockKeySize) {
    return ToBuffer(GenerateEncryptionKeyAgileEx(HashAlgorithm::SHA1, password, salt, saltSize, spinCount, blockKey,
                                                 blockKeySize, 20));
}

std::vector<uint8_t> MSOffCryptoHelper::GetAgileIVEx(HashAlgorithm hash, const uint8_t* salt, uint32_t saltSize,
                                                     const uint8_t* blockKey, uint32_t blockKeySize,
                                                     uint32_t blockSize) {
    if (!blockKey) return FitTo(Bytes(salt, salt + (salt ? saltSize : 0)), blockSize);
    return FitTo(Hash2(hash, salt, salt ? saltSize : 0, blockKey, blockKeySize), blockSize);
}

uint8_t* MSOffCryptoHelper::GetAgileIV(const uint8_t* salt, uint32_t saltSize, const uint8_t* blockKey,
                                       uint32_t blockKeySize) {
    if (blockKey) return ToBuffer(GetAgileIVEx(HashAlgorithm::SHA1, salt, saltSize, blockKey, blockKeySize, 20));
    const uint32_t size = std::max<uint32_t>(salt ? saltSize : 0, 16);
    return ToBuffer(GetAgileIVEx(HashAlgorithm::SHA1, salt, saltSize, nullptr, 0, size));
}

int32_t MSOffCryptoHelper::ReadAgileKeyParameters(const XMLTag* tag, bool withSpinCount, AgileKeyParameters* out) {
    if (!tag) return kErrorDamaged;
    Ref<String> cipher = tag->GetUnquotedAttributeValue(String::literal(u"cipherAlgorithm"));
    Ref<String> chaining = tag->GetUnquotedAttributeValue(String::literal(u"cipherChaining"));
    Ref<String> hashName = tag->GetUnquotedAttributeValue(String::literal(u"hashAlgorithm"));
    if (!cipher || cipher->view() != u"AES") return kErrorUnknownEncryption;
    if (!chaining || chaining->view() != u"ChainingModeCBC") return kErrorUnknownEncryption;
    if (!hashName) return kErrorUnknownEncryption;
    const std::u16string_view h = hashName->view();
    if (h == u"SHA1" || h == u"SHA-1") out->hash = HashAlgorithm::SHA1;
    else if (h == u"SHA256") out->hash = HashAlgorithm::SHA256;
    else if (h == u"SHA384") out->hash = HashAlgorithm::SHA384;
    else if (h == u"SHA512") out->hash = HashAlgorithm::SHA512;
    else return kErrorUnknownEncryption;
    const int64_t keyBits = IntegerAttribute(tag, u"keyBits");
    const int64_t blockSize = IntegerAttribute(tag, u"blockSize");
    const int64_t hashSize = IntegerAttribute(tag, u"hashSize");
    const int64_t saltSize = IntegerAttribute(tag, u"saltSize");
    if (keyBits != 128 && keyBits != 192 && keyBits != 256) return kErrorUnknownEncryption;
    // AES has 16-byte blocks whatever the descriptor says; any other value cannot be ours.
    if (blockSize != 16) return blockSize <= 0 ? kErrorDamaged : kErrorUnknownEncryption;
    if (hashSize != static_cast<int64_t>(crypto::HashLength(out->hash))) return kErrorDamaged;
    out->keyBytes = static_cast<uint32_t>(keyBits / 8);
    out->blockSize = 16;
    out->hashSize = static_cast<uint32_t>(hashSize);
    out->salt = DecodedAttribute(tag, u"saltValue");
    if (saltSize < 1 || saltSize > 65536 || out->salt.size() != static_cast<size_t>(saltSize)) return kErrorDamaged;
    out->spinCount = 0;
    if (withSpinCount) {
        const int64_t spinCount = IntegerAttribute(tag, u"spinCount");
        if (spinCount < 0) return kErrorDamaged;
        if (spinCount > kMaxSpinCount) return kErrorUnknownEncryption;
        out->spinCount = static_cast<uint32_t>(spinCount);
    }
    return 0;
}

// --- password checks ---------------------------------------------------------------------------

bool MSOffCryptoHelper::CheckPasswordStandard(const String* password, int32_t, const uint8_t* salt, uint32_t saltSize,
                                              const uint8_t* encryptedVerifier, const uint8_t* encryptedVerifierHash,
                                              uint32_t keyBytes) {
    if (!salt || !encryptedVerifier || !encryptedVerifierHash) return false;
    const Bytes key = StandardKey(password, salt, saltSize, keyBytes);
    uint8_t verifier[16];
    uint8_t hash[32];
    if (!AES(crypto::Operation::Decrypt, false, key, {}, encryptedVerifier, 16, verifier)) return false;
    if (!AES(crypto::Operation::Decrypt, false, key, {}, encryptedVerifierHash, 32, hash)) return false;
    const auto expected = crypto::SHA1(verifier, 16);
    return std::memcmp(expected.data(), hash, 20) == 0;
}

bool MSOffCryptoHelper::CheckPasswordAgileEx(const AgileKeyParameters& p, const String* password,
                                             const Bytes& encryptedVerifierHashInput,
                                             const Bytes& encryptedVerifierHashValue) {
    const Bytes iv = EncryptorIV(p);
    const Bytes input =
        AgileDecrypt(p, EncryptorKey(p, password, kBlockKeyVerifierHashInput), iv, encryptedVerifierHashInput);
    const Bytes value =
        AgileDecrypt(p, EncryptorKey(p, password, kBlockKeyVerifierHashValue), iv, encryptedVerifierHashValue);
    // The verifier has the salt's size; its hash leads the decrypted value.
    if (input.size() < p.salt.size() || value.size() < p.hashSize) return false;
    const Bytes expected = crypto::Hash(p.hash, input.data(), p.salt.size());
    return std::equal(expected.begin(), expected.end(), value.begin());
}

bool MSOffCryptoHelper::CheckPasswordAgile(const String* password, int32_t, const uint8_t* salt, uint32_t saltSize,
                                           const uint8_t* encryptedVerifierHashInput,
                                           const uint8_t* encryptedVerifierHashValue) {
    if (!salt || !encryptedVerifierHashInput || !encryptedVerifierHashValue) return false;
    AgileKeyParameters p;
    p.hash = HashAlgorithm::SHA1;
    p.hashSize = 20;
    p.keyBytes = 16;
    p.blockSize = 16;
    p.spinCount = 100000;
    p.salt.assign(salt, salt + saltSize);
    return CheckPasswordAgileEx(p, password, Bytes(encryptedVerifierHashInput, encryptedVerifierHashInput + 16),
                                Bytes(encryptedVerifierHashValue, encryptedVerifierHashValue + 32));
}

bool MSOffCryptoHelper::CheckPassword(EncryptionInfoBase* info, const String* password, ErrorOb* error) {
    if (auto* standard = dynamic_cast<EncryptionInfoStandard*>(info)) {
        StandardParameters p;
        if (int32_t code = CheckStandard(standard, &p)) {
            Fail(error, code, code == kErrorDamaged ? u"The encryption information is damaged" : nullptr);
            return false;
        }
        const EncryptionVerifier* v = standard->EncryptionVerifier_.get();
        if (!CheckPasswordStandard(password, 0, v->Salt, v->SaltSize, v->EncryptedVerifier, v->EncryptedVerifierHash,
                                   p.keyBytes))
            return PasswordFailed(error, password);
        return true;
    }
    if (auto* agile = dynamic_cast<EncryptionInfoAgile*>(info)) {
        AgileKeyParameters keyData, encryptor;
        if (int32_t code = ReadAgile(agile, &keyData, &encryptor)) {
            Fail(error, code, code == kErrorDamaged ? u"The encryption information is damaged" : nullptr);
            return false;
        }
        XMLTag* tag = agile->GetXMLEncryptedKeyTag();
        const Bytes input = DecodedAttribute(tag, u"encryptedVerifierHashInput");
        const Bytes value = DecodedAttribute(tag, u"encryptedVerifierHashValue");
        if (input.size() < encryptor.salt.size() || input.size() % encryptor.blockSize ||
            value.size() < encryptor.hashSize || value.size() % encryptor.blockSize) {
            Fail(error, kErrorDamaged, u"The encryption information is damaged");
            return false;
        }
        if (!CheckPasswordAgileEx(encryptor, password, input, value)) return PasswordFailed(error, password);
        return true;
    }
    Fail(error, kErrorUnknownEncryption, nullptr);
    return false;
}

std::vector<uint8_t> MSOffCryptoHelper::GetDecryptedPasswordKeyEncryptor(EncryptionInfoAgile* info,
                                                                         const String* password, ErrorOb* error) {
    AgileKeyParameters keyData, encryptor;
    if (int32_t code = ReadAgile(info, &keyData, &encryptor)) {
        Fail(error, code, nullptr);
        return {};
    }
    const Bytes encryptedKey = DecodedAttribute(info->GetXMLEncryptedKeyTag(), u"encryptedKeyValue");
    if (encryptedKey.size() < keyData.keyBytes || encryptedKey.size() % encryptor.blockSize) {
        Fail(error, kErrorDamaged, u"The encryption information is damaged");
        return {};
    }
    Bytes key = AgileDecrypt(encryptor, EncryptorKey(encryptor, password, kBlockKeyEncryptedKeyValue),
                             EncryptorIV(encryptor), encryptedKey);
    if (key.empty()) {
        Fail(error, kErrorDamaged, u"The encryption information is damaged");
        return {};
    }
    key.resize(keyData.keyBytes);
    return key;
}

// --- the package -------------------------------------------------------------------------------

Ref<MutableData> MSOffCryptoHelper::GetDecryptedPackage(EncryptionInfoBase* info, const String* password,
                                                        const uint8_t* encryptedPackage, uint32_t length,
                                                        ErrorOb* error) {
    if (!info) {
        Fail(error, kErrorUnknownEncryption, nullptr);
        return nullptr;
    }
    if (!CheckPassword(info, password, error)) return nullptr;
    if (!encryptedPackage || length < 8) {
        Fail(error, kErrorDamaged, u"The encrypted package is damaged");
        return nullptr;
    }
    uint64_t storedSize = 0;
    for (int i = 7; i >= 0; --i) storedSize = (storedSize << 8) | encryptedPackage[i];
    const uint8_t* cipher = encryptedPackage + 8;
    const uint32_t cipherLength = length - 8;
    if (cipherLength % 16 || storedSize > cipherLength) {
        Fail(error, kErrorDamaged, u"The encrypted package is damaged");
        return nullptr;
    }
    Bytes plain(cipherLength);
    if (auto* standard = dynamic_cast<EncryptionInfoStandard*>(info)) {
        StandardParameters p;
        CheckStandard(standard, &p);
        const EncryptionVerifier* v = standard->EncryptionVerifier_.get();
        const Bytes key = StandardKey(password, v->Salt, v->SaltSize, p.keyBytes);
        if (!AES(crypto::Operation::Decrypt, false, key, {}, cipher, cipherLength, plain.data())) {
            Fail(error, kErrorDamaged, u"The encrypted package is damaged");
            return nullptr;
        }
    } else {
        auto* agile = static_cast<EncryptionInfoAgile*>(info);
        AgileKeyParameters keyData, encryptor;
        ReadAgile(agile, &keyData, &encryptor);
        const Bytes key = GetDecryptedPasswordKeyEncryptor(agile, password, error);
        if (key.empty()) return nullptr;
        for (uint32_t offset = 0, segment = 0; offset < cipherLength; offset += kSegmentSize, ++segment) {
            const uint32_t size = std::min(kSegmentSize, cipherLength - offset);
            if (!AES(crypto::Operation::Decrypt, true, key, SegmentIV(keyData, segment), cipher + offset, size,
                     plain.data() + offset)) {
                Fail(error, kErrorDamaged, u"The encrypted package is damaged");
                return nullptr;
            }
        }
    }
    plain.resize(static_cast<size_t>(storedSize));
    return MutableData::create(std::move(plain));
}

bool MSOffCryptoHelper::SetHmacForPackage(EncryptionInfoAgile* info, const std::vector<uint8_t>& packageKey,
                                          const uint8_t* encryptedPackage, uint32_t length) {
    if (!info || !info->GetDataIntegrityTag()) return false;
    AgileKeyParameters keyData;
    if (ReadAgileKeyParameters(info->GetKeyDataTag(), false, &keyData)) return false;
    Bytes hmacKey;
    if (!RandomFill(&hmacKey, keyData.hashSize)) return false;
    const Bytes hmac = crypto::HMAC(keyData.hash, hmacKey.data(), hmacKey.size(), encryptedPackage, length);
    const Bytes keyIV = GetAgileIVEx(keyData.hash, keyData.salt.data(), static_cast<uint32_t>(keyData.salt.size()),
                                     kBlockKeyIntegrityKey, 8, keyData.blockSize);
    const Bytes valueIV = GetAgileIVEx(keyData.hash, keyData.salt.data(), static_cast<uint32_t>(keyData.salt.size()),
                                       kBlockKeyIntegrityValue, 8, keyData.blockSize);
    const Bytes encryptedKey = AgileEncrypt(keyData, packageKey, keyIV, hmacKey);
    const Bytes encryptedValue = AgileEncrypt(keyData, packageKey, valueIV, hmac);
    if (encryptedKey.empty() || encryptedValue.empty()) return false;
    return info->SetEncryptedHmac(Base64(encryptedKey), Base64(encryptedValue));
}

bool MSOffCryptoHelper::EncryptPackage(EncryptionInfoBase* info, const String* password, const uint8_t* package,
                                       uint32_t length, Ref<MutableData>* outEncryptionInfo,
                                       Ref<MutableData>* outEncryptedPackage, ErrorOb* error) {
    if (!info) {
        Fail(error, kErrorUnknownEncryption, nullptr);
        return false;
    }
    if (!package && length) return false;
    // A save keeps the password the document was opened with.
    if (!CheckPassword(info, password, error)) return false;
    const uint32_t padded = (length + 15u) / 16u * 16u;
    if (padded < length) return false;
    Bytes stream(8 + static_cast<size_t>(padded), 0);
    PutLE32(stream.data(), length);
    if (length) std::memcpy(stream.data() + 8, package, length);
    uint8_t* cipher = stream.data() + 8;
    const auto failed = [&] {
        Fail(error, kErrorDamaged, u"The document could not be encrypted");
        return false;
    };

    if (auto* standard = dynamic_cast<EncryptionInfoStandard*>(info)) {
        StandardParameters p;
        CheckStandard(standard, &p);
        Bytes salt, verifier;
        if (!RandomFill(&salt, 16) || !RandomFill(&verifier, 16)) return failed();
        const Bytes key = StandardKey(password, salt.data(), 16, p.keyBytes);
        const auto verifierHash = crypto::SHA1(verifier.data(), verifier.size());
        uint8_t hashBlock[32] = {};
        std::memcpy(hashBlock, verifierHash.data(), 20);
        auto* encryptedVerifier = static_cast<uint8_t*>(SafeMalloc(16));
        auto* encryptedHash = static_cast<uint8_t*>(SafeMalloc(32));
        if (!AES(crypto::Operation::Encrypt, false, key, {}, verifier.data(), 16, encryptedVerifier) ||
            !AES(crypto::Operation::Encrypt, false, key, {}, hashBlock, 32, encryptedHash) ||
            !AES(crypto::Operation::Encrypt, false, key, {}, cipher, padded, cipher)) {
            free(encryptedVerifier);
            free(encryptedHash);
            return failed();
        }
        EncryptionVerifier* v = standard->EncryptionVerifier_.get();
        v->SetSalt(ToBuffer(salt), 16);
        free(v->EncryptedVerifier);
        free(v->EncryptedVerifierHash);
        v->EncryptedVerifier = encryptedVerifier;
        v->EncryptedVerifierHash = encryptedHash;
        v->VerifierHashSize = 20;
    } else {
        auto* agile = static_cast<EncryptionInfoAgile*>(info);
        AgileKeyParameters keyData, encryptor;
        ReadAgile(agile, &keyData, &encryptor);
        // Fresh salts, package key and verifier, wrapped under the password.
        Bytes packageKey, verifierInput;
        if (!RandomFill(&keyData.salt, keyData.salt.size()) || !RandomFill(&encryptor.salt, encryptor.salt.size()) ||
            !RandomFill(&packageKey, keyData.keyBytes) || !RandomFill(&verifierInput, encryptor.salt.size()))
            return failed();
        const Bytes iv = EncryptorIV(encryptor);
        const Bytes encryptedInput =
            AgileEncrypt(encryptor, EncryptorKey(encryptor, password, kBlockKeyVerifierHashInput), iv, verifierInput);
        const Bytes encryptedValue =
            AgileEncrypt(encryptor, EncryptorKey(encryptor, password, kBlockKeyVerifierHashValue), iv,
                         crypto::Hash(encryptor.hash, verifierInput.data(), verifierInput.size()));
        const Bytes encryptedKey =
            AgileEncrypt(encryptor, EncryptorKey(encryptor, password, kBlockKeyEncryptedKeyValue), iv, packageKey);
        if (encryptedInput.empty() || encryptedValue.empty() || encryptedKey.empty()) return failed();
        for (uint32_t offset = 0, segment = 0; offset < padded; offset += kSegmentSize, ++segment) {
            const uint32_t size = std::min(kSegmentSize, padded - offset);
            if (!AES(crypto::Operation::Encrypt, true, packageKey, SegmentIV(keyData, segment), cipher + offset, size,
                     cipher + offset))
                return failed();
        }
        XMLTag* keyDataTag = agile->GetKeyDataTag();
        XMLTag* encryptedKeyTag = agile->GetXMLEncryptedKeyTag();
        keyDataTag->SetAttribute(String::literal(u"saltValue"), Base64(keyData.salt));
        encryptedKeyTag->SetAttribute(String::literal(u"saltValue"), Base64(encryptor.salt));
        encryptedKeyTag->SetAttribute(String::literal(u"encryptedVerifierHashInput"), Base64(encryptedInput));
        encryptedKeyTag->SetAttribute(String::literal(u"encryptedVerifierHashValue"), Base64(encryptedValue));
        encryptedKeyTag->SetAttribute(String::literal(u"encryptedKeyValue"), Base64(encryptedKey));
        // A descriptor without an integrity record is written without one.
        if (agile->GetDataIntegrityTag() &&
            !SetHmacForPackage(agile, packageKey, stream.data(), static_cast<uint32_t>(stream.size())))
            return failed();
    }
    Bytes infoBytes = WrittenInfo(info);
    if (infoBytes.empty()) return failed();
    if (outEncryptionInfo) *outEncryptionInfo = MutableData::create(std::move(infoBytes));
    if (outEncryptedPackage) *outEncryptedPackage = MutableData::create(std::move(stream));
    return true;
}

// --- the compound file ----------------------------------------------------------------------

namespace {

const char16_t kEncryptionInfoPath[] = u"\\EncryptionInfo";
const char16_t kEncryptedPackagePath[] = u"\\EncryptedPackage";
const char16_t kDataSpaceMapPath[] =
    u"\\\x06"
    u"DataSpaces\\DataSpaceMap";
const char16_t kDataSpaceInfoPath[] =
    u"\\\x06"
    u"DataSpaces\\DataSpaceInfo\\";

const uint8_t* StreamBytes(const CompoundFile* file, const std::u16string& path, uint32_t* length) {
    *length = 0;
    return file ? file->GetStreamData(String::create(path), length) : nullptr;
}

// The path of the package stream: for Agile files the one the data spaces name. Some writers
// leave the data spaces out; "\EncryptionInfo" alone decides the scheme, so such a file's package
// is the stream of the usual name. A map that is there must still read and name it.
std::u16string PackageStreamPath(EncryptionInfoBase* info, const CompoundFile* file) {
    if (!dynamic_cast<EncryptionInfoAgile*>(info)) return kEncryptedPackagePath;
    uint32_t length = 0;
    const uint8_t* map = StreamBytes(file, kDataSpaceMapPath, &length);
    if (!map && (!file || !file->FindCompoundFileObject(String::create(std::u16string(kDataSpaceMapPath)))))
        return kEncryptedPackagePath;
    Ref<String> space;
    Ref<String> name = MSOffCryptoHelper::GetPackageStreamNameFromDataSpaceMap(map, length, &space);
    if (!name) return {};
    const uint8_t* definition = StreamBytes(file, std::u16string(kDataSpaceInfoPath) + space->u16(), &length);
    if (!MSOffCryptoHelper::CheckDataSpaceDefinition(definition, length)) return {};
    return u"\\" + name->u16();
}

Ref<MutableData> DecryptFromFile(EncryptionInfoBase* info, const CompoundFile* file, const String* password,
                                 ErrorOb* error) {
    if (!info) {
        Fail(error, MSOffCryptoHelper::kErrorUnknownEncryption, nullptr);
        return nullptr;
    }
    const std::u16string path = PackageStreamPath(info, file);
    uint32_t length = 0;
    const uint8_t* package = path.empty() ? nullptr : StreamBytes(file, path, &length);
    if (!package) {
        Fail(error, MSOffCryptoHelper::kErrorDamaged, u"The encrypted package is missing");
        return nullptr;
    }
    return MSOffCryptoHelper::GetDecryptedPackage(info, password, package, length, error);
}

CompoundFileStream* FindStream(const CompoundFile* file, const std::u16string& path) {
    return file ? dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(String::create(path))) : nullptr;
}

// Hands the bytes to the stream, which frees them with free().
void ReplaceStreamData(CompoundFileStream* stream, const Data* data) {
    const uint32_t length = static_cast<uint32_t>(data->length());
    auto* copy = static_cast<uint8_t*>(SafeMalloc(length ? length : 1));
    if (length) std::memcpy(copy, data->bytes(), length);
    stream->SetData(copy, length, true);
}

}  // namespace

Ref<EncryptionInfoBase> MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(const CompoundFile* file) {
    uint32_t length = 0;
    const uint8_t* bytes = StreamBytes(file, kEncryptionInfoPath, &length);
    return ReadEncryptionInfoFromData(bytes, length);
}

Ref<MutableData> MSOffCryptoHelper::GetDecryptedData(const CompoundFile* file, const String* password, ErrorOb* error) {
    Ref<EncryptionInfoBase> info = ReadEncryptionInfoFromCompoundFile(file);
    if (auto* agile = dynamic_cast<EncryptionInfoAgile*>(info.get()))
        return GetDecryptedDataAgile(agile, file, password, error);
    if (auto* standard = dynamic_cast<EncryptionInfoStandard*>(info.get()))
        return GetDecryptedDataStandard(standard, file, password, error);
    Fail(error, kErrorUnknownEncryption, nullptr);
    return nullptr;
}

Ref<MutableData> MSOffCryptoHelper::GetDecryptedDataStandard(EncryptionInfoStandard* info, const CompoundFile* file,
                                                             const String* password, ErrorOb* error) {
    return DecryptFromFile(info, file, password, error);
}

Ref<MutableData> MSOffCryptoHelper::GetDecryptedDataAgile(EncryptionInfoAgile* info, const CompoundFile* file,
                                                          const String* password, ErrorOb* error) {
    return DecryptFromFile(info, file, password, error);
}

bool MSOffCryptoHelper::SetDecryptedData(CompoundFile* file, const Data* package, const String* password,
                                         ErrorOb* error) {
    Ref<EncryptionInfoBase> info = ReadEncryptionInfoFromCompoundFile(file);
    if (!info) {
        Fail(error, kErrorUnknownEncryption, nullptr);
        return false;
    }
    const std::u16string path = PackageStreamPath(info, file);
    CompoundFileStream* infoStream = FindStream(file, kEncryptionInfoPath);
    CompoundFileStream* packageStream = path.empty() ? nullptr : FindStream(file, path);
    if (!infoStream || !packageStream || !package) {
        Fail(error, kErrorDamaged, u"The encrypted package is missing");
        return false;
    }
    Ref<MutableData> newInfo, newPackage;
    if (!EncryptPackage(info, password, package->bytes(), static_cast<uint32_t>(package->length()), &newInfo,
                        &newPackage, error))
        return false;
    ReplaceStreamData(packageStream, newPackage);
    ReplaceStreamData(infoStream, newInfo);
    return true;
}

bool MSOffCryptoHelper::SetHmac(CompoundFile* file, const String* password) {
    Ref<EncryptionInfoBase> info = ReadEncryptionInfoFromCompoundFile(file);
    auto* agile = dynamic_cast<EncryptionInfoAgile*>(info.get());
    if (!agile || !CheckPassword(agile, password, nullptr)) return false;
    const std::u16string path = PackageStreamPath(agile, file);
    CompoundFileStream* infoStream = FindStream(file, kEncryptionInfoPath);
    CompoundFileStream* packageStream = path.empty() ? nullptr : FindStream(file, path);
    if (!infoStream || !packageStream) return false;
    const Bytes key = GetDecryptedPasswordKeyEncryptor(agile, password);
    if (key.empty() || !SetHmacForPackage(agile, key, packageStream->m_pData, packageStream->m_ulDataLength))
        return false;
    Bytes bytes = WrittenInfo(agile);
    if (bytes.empty()) return false;
    Ref<MutableData> data = MutableData::create(std::move(bytes));
    ReplaceStreamData(infoStream, data);
    return true;
}

// --- RC4 CryptoAPI -------------------------------------------------------------------------------

uint8_t* MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(const String* password, const uint8_t* salt, uint32_t saltSize,
                                                       uint32_t blockNumber, uint32_t* keySize) {
    return RirizoReruzu::GenerateKeyForRC4CryptoAPI(password, salt, saltSize, blockNumber, keySize);
}

bool MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(const String* password,
                                                   const RC4_CryptoAPI_Encryption_Header* header) {
    if (!header) return false;
    const EncryptionVerifier* v = header->EncryptionVerifier_.get();
    if (!v->Salt || !v->EncryptedVerifier || !v->EncryptedVerifierHash) return false;
    uint32_t keySize = header->EncryptionHeader_->KeySize / 8;
    uint8_t* key = GenerateKeyForRC4CryptoAPI(password, v->Salt, v->SaltSize, 0, &keySize);
    if (!key) return false;
    uint8_t data[36];
    std::memcpy(data, v->EncryptedVerifier, 16);
    std::memcpy(data + 16, v->EncryptedVerifierHash, 20);
    const bool ok = crypto::RC4Crypt(key, 16, data, sizeof data, data);
    free(key);
    if (!ok) return false;
    const auto hash = crypto::SHA1(data, 16);
    return std::memcmp(hash.data(), data + 16, 20) == 0;
}

void MSOffCryptoHelper::GenerateRC4Key(const uint8_t* key, uint32_t keyLength, uint32_t count, uint8_t* out) {
    if (!out || count == 0) return;
    std::memset(out, 0, count);
    RirizoReruzu::RC4InPlace(key, keyLength, count, 0, out);
}

}  // namespace tsr
