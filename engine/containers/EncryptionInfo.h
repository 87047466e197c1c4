#pragma once
// The records of password-protected office documents: the version, flags, header and verifier
// shared by the RC4 CryptoAPI and Standard schemes, the "\EncryptionInfo" stream of the Standard
// and Agile schemes (the Agile one holding an XML descriptor) and the binary RC4 header.
//
// Every record reads itself from a binary input stream and writes itself to a binary output
// stream; reads and writes stop at the first part that fails. A stream that ends inside a record
// raises "Read Error". Buffers handed out by the getters come from SafeMalloc and belong to the
// caller.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class String;
class XMLDocument;
class XMLTag;

class Version : public Object {
public:
    uint32_t GetLength() const { return 4; }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint16_t vMajor = 0;
    uint16_t vMinor = 0;
};

class EncryptionHeaderFlags : public Object {
public:
    uint32_t GetLength() const { return 4; }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    uint32_t GetValue() const;

    bool fCryptoAPI = false;
    bool fDocProps = false;
    bool fExternal = false;
    bool fAES = false;
};

class EncryptionHeader : public Object {
public:
    EncryptionHeader();
    // The header of a stream takes exactly the stored header size (in bytes, the whole header
    // included): the CSP name is the units before the first zero inside it, or all of them when
    // the writer left the terminator out. Without a size the name runs to its terminator.
    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream* stream) { return ReadFromStream(stream, UINT32_MAX); }
    bool ReadFromStream(BaseBinaryInputStream* stream, uint32_t headerSize);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    Ref<EncryptionHeaderFlags> Flags;
    int32_t AlgID = 0;
    int32_t AlgIDHash = 0;
    uint32_t KeySize = 0;
    uint32_t ProviderType = 0;
    Ref<String> m_psCSPName;
};

// The verifier hash has 20 bytes under RC4 (AlgID 0x6801) and 32 bytes otherwise.
class EncryptionVerifier : public Object {
public:
    ~EncryptionVerifier() override;
    EncryptionVerifier() = default;
    EncryptionVerifier(const EncryptionVerifier&) = delete;
    EncryptionVerifier& operator=(const EncryptionVerifier&) = delete;

    static uint32_t HashLengthFor(int32_t algID) { return algID == 0x6801 ? 20 : 32; }
    uint32_t GetLength(int32_t algID) const { return SaltSize + 24 + HashLengthFor(algID); }
    bool ReadFromStream(BaseBinaryInputStream* stream, int32_t algID);
    bool WriteToStream(BaseBinaryOutputStream* stream, int32_t algID) const;
    // Replace a buffer (taken over, from SafeMalloc) and keep its size.
    void SetSalt(uint8_t* salt, uint32_t size);

    uint32_t SaltSize = 0;
    uint8_t* Salt = nullptr;
    uint8_t* EncryptedVerifier = nullptr;  // 16 bytes
    uint32_t VerifierHashSize = 0;
    uint8_t* EncryptedVerifierHash = nullptr;  // 20 or 32 bytes
};

class EncryptionInfoBase : public Object {
public:
    EncryptionInfoBase();
    virtual uint32_t GetLength();
    virtual bool ReadFromStream(BaseBinaryInputStream* stream);
    virtual bool WriteToStream(BaseBinaryOutputStream* stream);
    // Copies owned by the caller, or null.
    virtual uint8_t* GetEncryptedKeySaltValue(uint32_t* outSize);
    virtual uint8_t* GetEncryptedKeyEncryptedVerifierHashInput();
    virtual uint8_t* GetEncryptedKeyEncryptedVerifierHashValue();

    Ref<Version> EncryptionVersionInfo;
};

class EncryptionInfoStandard : public EncryptionInfoBase {
public:
    EncryptionInfoStandard();
    uint32_t GetLength() override;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // The first 16 bytes of the salt (null when it is shorter); outSize receives SaltSize.
    uint8_t* GetEncryptedKeySaltValue(uint32_t* outSize) override;
    uint8_t* GetEncryptedKeyEncryptedVerifierHashInput() override;
    uint8_t* GetEncryptedKeyEncryptedVerifierHashValue() override;

    Ref<EncryptionHeaderFlags> EncryptionHeader_Flags;
    uint32_t EncryptionHeaderSize = 0;
    Ref<EncryptionHeader> EncryptionHeader_;
    Ref<EncryptionVerifier> EncryptionVerifier_;
};

class EncryptionInfoAgile : public EncryptionInfoBase {
public:
    EncryptionInfoAgile();
    ~EncryptionInfoAgile() override;
    // The bytes WriteToStream writes.
    uint32_t GetLength() override;
    // Takes the rest of the stream as the descriptor, decoded as UTF-8 (a byte-order mark is
    // allowed). False when the version or the descriptor cannot be read or does not parse.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    // The version, the reserved value 0x40, then the descriptor as UTF-8; false when any write
    // fails or there is no descriptor.
    bool WriteToStream(BaseBinaryOutputStream* stream) override;

    // Integer attributes of "keyData"; 0 when missing or not a number.
    int64_t GetKeyValue(const String* name);
    int64_t GetKeyBlockSize();
    int64_t GetKeyHashSize();
    int64_t GetKeySaltSize();
    uint8_t* GetKeyDataSaltValue(uint32_t* outSize = nullptr);
    XMLTag* GetXMLEncryptedKeyTag();
    XMLTag* GetKeyDataTag();
    XMLTag* GetDataIntegrityTag();
    uint8_t* GetEncryptedKeySaltValue(uint32_t* outSize) override;
    uint8_t* GetEncryptedKeyEncryptedVerifierHashInput() override;
    uint8_t* GetEncryptedKeyEncryptedVerifierHashValue() override;
    uint8_t* GetEncryptedKeyEncryptedKeyValue(uint32_t* outSize = nullptr);
    // Stores both values on "dataIntegrity"; false, with nothing changed, when it is missing.
    bool SetEncryptedHmac(const String* key, const String* value);

    uint32_t XMLLength = 0;
    std::vector<uint8_t> XmlEncryptionDescriptor;
    Ref<XMLDocument> m_pXMLEncryptionDescriptor;
};

// Decodes an attribute of a descriptor element as Base64; null when missing or empty.
uint8_t* DecodeBase64Attribute(const XMLTag* tag, const char16_t* name, uint32_t* outSize);
// An attribute as a non-negative integer; -1 when missing or not a decimal number.
int64_t IntegerAttribute(const XMLTag* tag, const char16_t* name);

class RC4_CryptoAPI_Encryption_Header : public Object {
public:
    RC4_CryptoAPI_Encryption_Header();  // the defaults of a new protected binary document
    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    Ref<Version> EncryptionVersionInfo;
    Ref<EncryptionHeaderFlags> EncryptionHeader_Flags;
    uint32_t EncryptionHeaderSize = 0;
    Ref<EncryptionHeader> EncryptionHeader_;
    Ref<EncryptionVerifier> EncryptionVerifier_;
};

// One entry of a slide show's encrypted summary.
class RC4_CryptoAPI_EncryptedStreamDescriptor : public Object {
public:
    RC4_CryptoAPI_EncryptedStreamDescriptor() = default;
    ~RC4_CryptoAPI_EncryptedStreamDescriptor() override;
    RC4_CryptoAPI_EncryptedStreamDescriptor(const RC4_CryptoAPI_EncryptedStreamDescriptor&) = delete;
    RC4_CryptoAPI_EncryptedStreamDescriptor& operator=(const RC4_CryptoAPI_EncryptedStreamDescriptor&) = delete;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint32_t StreamOffset = 0;
    uint32_t StreamSize = 0;
    uint16_t Block = 0;
    uint8_t NameSize = 0;  // in UTF-16 units, without the terminator
    bool fStream = false;
    char16_t* StreamName = nullptr;  // NameSize + 1 units, the last one zero
};

// The encrypted summary of a slide show. It keeps its descriptors in memory only: Read parses
// nothing and Write produces no content.
class RC4_CryptoAPI_EncryptedSummary : public Object {
public:
    RC4_CryptoAPI_EncryptedSummary();
    ~RC4_CryptoAPI_EncryptedSummary() override;
    RC4_CryptoAPI_EncryptedSummary(const RC4_CryptoAPI_EncryptedSummary&) = delete;
    RC4_CryptoAPI_EncryptedSummary& operator=(const RC4_CryptoAPI_EncryptedSummary&) = delete;
    bool Read(const uint8_t* buffer, uint32_t length);
    // A new one-byte placeholder (SafeMalloc); *length is left as the caller set it.
    uint8_t* Write(uint32_t* length);

    uint32_t StreamDescriptorArrayOffset = 0;
    uint32_t StreamDescriptorArraySize = 0;
    uint8_t* EncryptedStreamData = nullptr;
    uint32_t EncryptedStreamDescriptorCount = 0;
    Ref<MutableArray> EncryptedStreamDescriptorArray;
};

class RC4_Encryption_Header : public Object {
public:
    RC4_Encryption_Header();
    ~RC4_Encryption_Header() override;
    RC4_Encryption_Header(const RC4_Encryption_Header&) = delete;
    RC4_Encryption_Header& operator=(const RC4_Encryption_Header&) = delete;
    uint32_t GetLength() const { return 52; }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    Ref<Version> EncryptionVersionInfo;
    uint8_t* Salt = nullptr;
    uint8_t* EncryptedVerifier = nullptr;
    uint8_t* EncryptedVerifierHash = nullptr;
};

}  // namespace tsr
