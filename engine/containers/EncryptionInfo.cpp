#include "engine/containers/EncryptionInfo.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/foundation/Base64Helper.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LengthOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

// A buffer for count bytes that the stream must still hold: a size field cannot make us allocate
// more than the record could contain.
uint8_t* ReadBuffer(BaseBinaryInputStream* stream, uint32_t count) {
    if (count > stream->GetBytesRemaining()) RR::RaiseReadError();
    auto* buffer = static_cast<uint8_t*>(SafeMalloc(count ? count : 1));
    if (!RR::ReadData(stream, buffer, 0, count, true)) {
        free(buffer);
        return nullptr;
    }
    return buffer;
}

uint8_t* CopyBytes(const uint8_t* bytes, uint32_t count) {
    if (!bytes) return nullptr;
    auto* copy = static_cast<uint8_t*>(SafeMalloc(count ? count : 1));
    std::memcpy(copy, bytes, count);
    return copy;
}

Ref<String> Name(const char16_t* name) { return String::literal(name); }

}  // namespace

// --- Version, flags, header ---------------------------------------------------------------

bool Version::ReadFromStream(BaseBinaryInputStream* stream) {
    return RR::ReadUShort(stream, &vMajor) && RR::ReadUShort(stream, &vMinor);
}

bool Version::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RR::WriteUShort(stream, vMajor) && RR::WriteUShort(stream, vMinor);
}

uint32_t EncryptionHeaderFlags::GetValue() const {
    return (fCryptoAPI ? 0x04u : 0) | (fDocProps ? 0x08u : 0) | (fExternal ? 0x10u : 0) | (fAES ? 0x20u : 0);
}

bool EncryptionHeaderFlags::ReadFromStream(BaseBinaryInputStream* stream) {
    uint32_t value = 0;
    if (!RR::ReadUInt(stream, &value)) return false;
    fCryptoAPI = value & 0x04;
    fDocProps = value & 0x08;
    fExternal = value & 0x10;
    fAES = value & 0x20;
    return true;
}

bool EncryptionHeaderFlags::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RR::WriteUInt(stream, GetValue());
}

EncryptionHeader::EncryptionHeader() : Flags(make<EncryptionHeaderFlags>()) {}

uint32_t EncryptionHeader::GetLength() const { return 34 + 2 * (m_psCSPName ? m_psCSPName->length() : 0); }

bool EncryptionHeader::ReadFromStream(BaseBinaryInputStream* stream, uint32_t headerSize) {
    const bool result = Flags->ReadFromStream(stream);
    RR::ReadUIntX(stream);  // size extra
    AlgID = RR::ReadIntX(stream);
    AlgIDHash = RR::ReadIntX(stream);
    KeySize = RR::ReadUIntX(stream);
    ProviderType = RR::ReadUIntX(stream);
    RR::ReadUIntX(stream);
    RR::ReadUIntX(stream);
    std::u16string name;
    if (headerSize == UINT32_MAX) {
        for (char16_t unit; (unit = RR::ReadTCharX(stream)) != 0;) name.push_back(unit);
        m_psCSPName = String::create(std::move(name));
        return result;
    }
    // The stored size delimits the header, as other readers take it: the name is what lies
    // before the verifier, up to its terminator when it has one. Some writers leave the
    // terminator out, others pad after it; either way the verifier starts where the size says.
    if (headerSize < 32) return false;
    const uint32_t nameBytes = headerSize - 32;
    if (nameBytes > stream->GetBytesRemaining()) RR::RaiseReadError();
    bool ended = false;
    for (uint32_t i = 0; i + 2 <= nameBytes; i += 2) {
        const char16_t unit = RR::ReadTCharX(stream);
        ended = ended || unit == 0;
        if (!ended) name.push_back(unit);
    }
    if (nameBytes % 2) RR::ReadByteX(stream);
    m_psCSPName = String::create(std::move(name));
    return result;
}

bool EncryptionHeader::WriteToStream(BaseBinaryOutputStream* stream) const {
    bool ok = Flags->WriteToStream(stream);
    ok = RR::WriteUInt(stream, 0) && ok;
    ok = ok && RR::WriteInt(stream, AlgID) && RR::WriteInt(stream, AlgIDHash) && RR::WriteUInt(stream, KeySize) &&
         RR::WriteUInt(stream, ProviderType);
    ok = RR::WriteUInt(stream, 0) && ok;
    ok = RR::WriteUInt(stream, 0) && ok;
    if (m_psCSPName) {
        for (char16_t unit : m_psCSPName->u16()) {
            if (!ok) break;
            ok = RR::WriteChar(stream, unit);
        }
    }
    return ok && RR::WriteChar(stream, 0);
}

// --- verifier ------------------------------------------------------------------------------

EncryptionVerifier::~EncryptionVerifier() {
    free(Salt);
    free(EncryptedVerifier);
    free(EncryptedVerifierHash);
}

void EncryptionVerifier::SetSalt(uint8_t* salt, uint32_t size) {
    free(Salt);
    Salt = salt;
    SaltSize = size;
}

bool EncryptionVerifier::ReadFromStream(BaseBinaryInputStream* stream, int32_t algID) {
    if (!RR::ReadUInt(stream, &SaltSize)) return false;
    free(Salt);
    free(EncryptedVerifier);
    free(EncryptedVerifierHash);
    Salt = EncryptedVerifier = EncryptedVerifierHash = nullptr;
    Salt = ReadBuffer(stream, SaltSize);
    if (Salt) EncryptedVerifier = ReadBuffer(stream, 16);
    const bool sized = RR::ReadUInt(stream, &VerifierHashSize);
    if (Salt && EncryptedVerifier && sized) EncryptedVerifierHash = ReadBuffer(stream, HashLengthFor(algID));
    return Salt && EncryptedVerifier && sized && EncryptedVerifierHash;
}

bool EncryptionVerifier::WriteToStream(BaseBinaryOutputStream* stream, int32_t algID) const {
    if (!Salt && SaltSize) return false;
    if (!EncryptedVerifier || !EncryptedVerifierHash) return false;
    return RR::WriteUInt(stream, SaltSize) && RR::WriteData(stream, Salt, 0, SaltSize) &&
           RR::WriteData(stream, EncryptedVerifier, 0, 16) && RR::WriteUInt(stream, VerifierHashSize) &&
           RR::WriteData(stream, EncryptedVerifierHash, 0, HashLengthFor(algID));
}

// --- EncryptionInfoBase --------------------------------------------------------------------

EncryptionInfoBase::EncryptionInfoBase() : EncryptionVersionInfo(make<Version>()) {}

uint32_t EncryptionInfoBase::GetLength() { return EncryptionVersionInfo->GetLength(); }
bool EncryptionInfoBase::ReadFromStream(BaseBinaryInputStream* stream) {
    return EncryptionVersionInfo->ReadFromStream(stream);
}
bool EncryptionInfoBase::WriteToStream(BaseBinaryOutputStream* stream) {
    return EncryptionVersionInfo->WriteToStream(stream);
}
uint8_t* EncryptionInfoBase::GetEncryptedKeySaltValue(uint32_t*) { return nullptr; }
uint8_t* EncryptionInfoBase::GetEncryptedKeyEncryptedVerifierHashInput() { return nullptr; }
uint8_t* EncryptionInfoBase::GetEncryptedKeyEncryptedVerifierHashValue() { return nullptr; }

// --- Standard ------------------------------------------------------------------------------

EncryptionInfoStandard::EncryptionInfoStandard()
    : EncryptionHeader_Flags(make<EncryptionHeaderFlags>()),
      EncryptionHeader_(make<EncryptionHeader>()),
      EncryptionVerifier_(make<EncryptionVerifier>()) {}

uint32_t EncryptionInfoStandard::GetLength() {
    return 12 + EncryptionHeader_->GetLength() + EncryptionVerifier_->GetLength(EncryptionHeader_->AlgID);
}

bool EncryptionInfoStandard::ReadFromStream(BaseBinaryInputStream* stream) {
    return EncryptionVersionInfo->ReadFromStream(stream) && EncryptionHeader_Flags->ReadFromStream(stream) &&
           RR::ReadUInt(stream, &EncryptionHeaderSize) &&
           EncryptionHeader_->ReadFromStream(stream, EncryptionHeaderSize) &&
           EncryptionVerifier_->ReadFromStream(stream, EncryptionHeader_->AlgID);
}

// The header is written with its name and terminator, so the size written is the header's own
// length (a file read without the terminator, or with padding after it, is written consistent).
bool EncryptionInfoStandard::WriteToStream(BaseBinaryOutputStream* stream) {
    return EncryptionVersionInfo->WriteToStream(stream) && EncryptionHeader_Flags->WriteToStream(stream) &&
           RR::WriteUInt(stream, EncryptionHeader_->GetLength()) && EncryptionHeader_->WriteToStream(stream) &&
           EncryptionVerifier_->WriteToStream(stream, EncryptionHeader_->AlgID);
}

uint8_t* EncryptionInfoStandard::GetEncryptedKeySaltValue(uint32_t* outSize) {
    if (outSize) *outSize = EncryptionVerifier_->SaltSize;
    if (EncryptionVerifier_->SaltSize < 16) return nullptr;
    return CopyBytes(EncryptionVerifier_->Salt, 16);
}

uint8_t* EncryptionInfoStandard::GetEncryptedKeyEncryptedVerifierHashInput() {
    return CopyBytes(EncryptionVerifier_->EncryptedVerifier, 16);
}

uint8_t* EncryptionInfoStandard::GetEncryptedKeyEncryptedVerifierHashValue() {
    return CopyBytes(EncryptionVerifier_->EncryptedVerifierHash,
                     EncryptionVerifier::HashLengthFor(EncryptionHeader_->AlgID));
}

// --- Agile ---------------------------------------------------------------------------------

EncryptionInfoAgile::EncryptionInfoAgile() = default;
EncryptionInfoAgile::~EncryptionInfoAgile() = default;

uint32_t EncryptionInfoAgile::GetLength() {
    LengthOutputStream counter;
    if (!WriteToStream(&counter)) return 8 + XMLLength;
    return counter.GetLength();
}

bool EncryptionInfoAgile::ReadFromStream(BaseBinaryInputStream* stream) {
    m_pXMLEncryptionDescriptor = nullptr;
    XmlEncryptionDescriptor.clear();
    if (!EncryptionVersionInfo->ReadFromStream(stream)) return false;
    uint32_t reserved = 0;
    if (!RR::ReadUInt(stream, &reserved)) return false;
    XMLLength = stream->GetBytesRemaining();
    XmlEncryptionDescriptor.resize(XMLLength);
    if (!RR::ReadData(stream, XmlEncryptionDescriptor.data(), 0, XMLLength, true)) return false;
    std::string_view text(reinterpret_cast<const char*>(XmlEncryptionDescriptor.data()), XMLLength);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Ref<String> decoded = String::createFromUTF8(text);
    if (!decoded) return false;
    m_pXMLEncryptionDescriptor = XMLHelper::ParseXML(decoded.get(), false, false);
    if (m_pXMLEncryptionDescriptor && !m_pXMLEncryptionDescriptor->GetRootTag()) m_pXMLEncryptionDescriptor = nullptr;
    return m_pXMLEncryptionDescriptor != nullptr;
}

bool EncryptionInfoAgile::WriteToStream(BaseBinaryOutputStream* stream) {
    if (!m_pXMLEncryptionDescriptor || !m_pXMLEncryptionDescriptor->GetHeaderTag()) return false;
    return EncryptionVersionInfo->WriteToStream(stream) && RR::WriteUInt(stream, 0x40) &&
           m_pXMLEncryptionDescriptor->WriteToStream(stream, 0);
}

int64_t IntegerAttribute(const XMLTag* tag, const char16_t* name) {
    if (!tag) return -1;
    Ref<String> value = tag->GetUnquotedAttributeValue(Name(name));
    if (!value || value->length() == 0 || value->length() > 18) return -1;
    int64_t result = 0;
    for (char16_t unit : value->u16()) {
        if (unit < u'0' || unit > u'9') return -1;
        result = result * 10 + (unit - u'0');
    }
    return result;
}

uint8_t* DecodeBase64Attribute(const XMLTag* tag, const char16_t* name, uint32_t* outSize) {
    if (outSize) *outSize = 0;
    if (!tag) return nullptr;
    Ref<String> value = tag->GetUnquotedAttributeValue(Name(name));
    if (!value || value->length() == 0) return nullptr;
    return Base64Helper::DecodeBase64(value.get(), outSize);
}

XMLTag* EncryptionInfoAgile::GetKeyDataTag() {
    if (!m_pXMLEncryptionDescriptor || !m_pXMLEncryptionDescriptor->GetRootTag()) return nullptr;
    return m_pXMLEncryptionDescriptor->GetRootTag()->FindSubTag(Name(u"keyData"), 0);
}

XMLTag* EncryptionInfoAgile::GetDataIntegrityTag() {
    if (!m_pXMLEncryptionDescriptor || !m_pXMLEncryptionDescriptor->GetRootTag()) return nullptr;
    return m_pXMLEncryptionDescriptor->GetRootTag()->FindSubTag(Name(u"dataIntegrity"), 0);
}

int64_t EncryptionInfoAgile::GetKeyValue(const String* name) {
    XMLTag* tag = GetKeyDataTag();
    if (!tag || !name) return 0;
    const int64_t value = IntegerAttribute(tag, name->u16().c_str());
    return value < 0 ? 0 : value;
}
int64_t EncryptionInfoAgile::GetKeyBlockSize() { return GetKeyValue(Name(u"blockSize")); }
int64_t EncryptionInfoAgile::GetKeyHashSize() { return GetKeyValue(Name(u"hashSize")); }
int64_t EncryptionInfoAgile::GetKeySaltSize() { return GetKeyValue(Name(u"saltSize")); }

uint8_t* EncryptionInfoAgile::GetKeyDataSaltValue(uint32_t* outSize) {
    return DecodeBase64Attribute(GetKeyDataTag(), u"saltValue", outSize);
}

XMLTag* EncryptionInfoAgile::GetXMLEncryptedKeyTag() {
    if (!m_pXMLEncryptionDescriptor || !m_pXMLEncryptionDescriptor->GetRootTag()) return nullptr;
    XMLTag* tag = m_pXMLEncryptionDescriptor->GetRootTag()->FindSubTag(Name(u"keyEncryptors"), 0);
    if (tag) tag = tag->FindSubTag(Name(u"keyEncryptor"), 0);
    if (tag) tag = tag->FindSubTag(Name(u"p:encryptedKey"), 0);
    return tag;
}

uint8_t* EncryptionInfoAgile::GetEncryptedKeySaltValue(uint32_t* outSize) {
    // The size handed out is that of the decoded salt: the stated "saltSize" is checked against it
    // by the caller, never used to read past the buffer.
    return DecodeBase64Attribute(GetXMLEncryptedKeyTag(), u"saltValue", outSize);
}
uint8_t* EncryptionInfoAgile::GetEncryptedKeyEncryptedVerifierHashInput() {
    return DecodeBase64Attribute(GetXMLEncryptedKeyTag(), u"encryptedVerifierHashInput", nullptr);
}
uint8_t* EncryptionInfoAgile::GetEncryptedKeyEncryptedVerifierHashValue() {
    return DecodeBase64Attribute(GetXMLEncryptedKeyTag(), u"encryptedVerifierHashValue", nullptr);
}
uint8_t* EncryptionInfoAgile::GetEncryptedKeyEncryptedKeyValue(uint32_t* outSize) {
    return DecodeBase64Attribute(GetXMLEncryptedKeyTag(), u"encryptedKeyValue", outSize);
}

bool EncryptionInfoAgile::SetEncryptedHmac(const String* key, const String* value) {
    XMLTag* tag = GetDataIntegrityTag();
    if (!tag) return false;
    tag->SetAttribute(Name(u"encryptedHmacKey"), key);
    tag->SetAttribute(Name(u"encryptedHmacValue"), value);
    return true;
}

// --- binary headers ------------------------------------------------------------------------

RC4_CryptoAPI_Encryption_Header::RC4_CryptoAPI_Encryption_Header()
    : EncryptionVersionInfo(make<Version>()),
      EncryptionHeader_Flags(make<EncryptionHeaderFlags>()),
      EncryptionHeader_(make<EncryptionHeader>()),
      EncryptionVerifier_(make<EncryptionVerifier>()) {
    EncryptionVersionInfo->vMajor = 4;
    EncryptionVersionInfo->vMinor = 2;
    EncryptionHeader_->Flags->fCryptoAPI = true;
    EncryptionHeader_->Flags->fDocProps = true;
    EncryptionHeader_->AlgID = 0x6801;
    EncryptionHeader_->AlgIDHash = 0x8004;
    EncryptionHeader_->KeySize = 128;
    EncryptionHeader_->ProviderType = 1;
    EncryptionHeader_->m_psCSPName = String::literal(u"Microsoft Enhanced Cryptographic Provider v1.0");
    EncryptionHeaderSize = EncryptionHeader_->GetLength();
    EncryptionHeader_Flags->fCryptoAPI = true;
    EncryptionHeader_Flags->fDocProps = true;
    EncryptionVerifier_->SaltSize = 16;
    EncryptionVerifier_->VerifierHashSize = 20;
}

uint32_t RC4_CryptoAPI_Encryption_Header::GetLength() const {
    return 12 + EncryptionHeader_->GetLength() + EncryptionVerifier_->GetLength(EncryptionHeader_->AlgID);
}

bool RC4_CryptoAPI_Encryption_Header::ReadFromStream(BaseBinaryInputStream* stream) {
    return EncryptionVersionInfo->ReadFromStream(stream) && EncryptionHeader_Flags->ReadFromStream(stream) &&
           RR::ReadUInt(stream, &EncryptionHeaderSize) &&
           EncryptionHeader_->ReadFromStream(stream, EncryptionHeaderSize) &&
           EncryptionVerifier_->ReadFromStream(stream, EncryptionHeader_->AlgID);
}

bool RC4_CryptoAPI_Encryption_Header::WriteToStream(BaseBinaryOutputStream* stream) const {
    return EncryptionVersionInfo->WriteToStream(stream) && EncryptionHeader_Flags->WriteToStream(stream) &&
           RR::WriteUInt(stream, EncryptionHeader_->GetLength()) && EncryptionHeader_->WriteToStream(stream) &&
           EncryptionVerifier_->WriteToStream(stream, EncryptionHeader_->AlgID);
}

RC4_CryptoAPI_EncryptedStreamDescriptor::~RC4_CryptoAPI_EncryptedStreamDescriptor() { free(StreamName); }

bool RC4_CryptoAPI_EncryptedStreamDescriptor::ReadFromStream(BaseBinaryInputStream* stream) {
    uint8_t flags = 0;
    uint32_t reserved = 0;
    if (!RR::ReadUInt(stream, &StreamOffset) || !RR::ReadUInt(stream, &StreamSize) || !RR::ReadUShort(stream, &Block) ||
        !RR::ReadByte(stream, &NameSize) || !RR::ReadByte(stream, &flags) || !RR::ReadUInt(stream, &reserved))
        return false;
    fStream = flags & 1;
    free(StreamName);
    StreamName = static_cast<char16_t*>(SafeMalloc(2u * (NameSize + 1u)));
    if (!RR::ReadWordArray(stream, reinterpret_cast<uint16_t*>(StreamName), NameSize + 1u, true)) return false;
    StreamName[NameSize] = 0;
    return true;
}

bool RC4_CryptoAPI_EncryptedStreamDescriptor::WriteToStream(BaseBinaryOutputStream* stream) const {
    if (!StreamName) return false;
    return RR::WriteUInt(stream, StreamOffset) && RR::WriteUInt(stream, StreamSize) && RR::WriteUShort(stream, Block) &&
           RR::WriteByte(stream, NameSize) && RR::WriteByte(stream, fStream ? 1 : 0) && RR::WriteUInt(stream, 0) &&
           RR::WriteWordArray(stream, reinterpret_cast<const uint16_t*>(StreamName), 0, NameSize + 1u);
}

RC4_CryptoAPI_EncryptedSummary::RC4_CryptoAPI_EncryptedSummary()
    : EncryptedStreamDescriptorArray(make<MutableArray>()) {}

RC4_CryptoAPI_EncryptedSummary::~RC4_CryptoAPI_EncryptedSummary() { free(EncryptedStreamData); }

bool RC4_CryptoAPI_EncryptedSummary::Read(const uint8_t*, uint32_t) {
    StreamDescriptorArrayOffset = 0;
    StreamDescriptorArraySize = 0;
    EncryptedStreamDescriptorCount = 0;
    return true;
}

uint8_t* RC4_CryptoAPI_EncryptedSummary::Write(uint32_t*) {
    auto* placeholder = static_cast<uint8_t*>(SafeMalloc(1));
    placeholder[0] = 0;
    return placeholder;
}

RC4_Encryption_Header::RC4_Encryption_Header() : EncryptionVersionInfo(make<Version>()) {
    EncryptionVersionInfo->vMajor = 1;
    EncryptionVersionInfo->vMinor = 1;
}

RC4_Encryption_Header::~RC4_Encryption_Header() {
    free(Salt);
    free(EncryptedVerifier);
    free(EncryptedVerifierHash);
}

bool RC4_Encryption_Header::ReadFromStream(BaseBinaryInputStream* stream) {
    free(Salt);
    free(EncryptedVerifier);
    free(EncryptedVerifierHash);
    Salt = static_cast<uint8_t*>(SafeMalloc(16));
    EncryptedVerifier = static_cast<uint8_t*>(SafeMalloc(16));
    EncryptedVerifierHash = static_cast<uint8_t*>(SafeMalloc(16));
    return EncryptionVersionInfo->ReadFromStream(stream) && RR::ReadData(stream, Salt, 0, 16, true) &&
           RR::ReadData(stream, EncryptedVerifier, 0, 16, true) &&
           RR::ReadData(stream, EncryptedVerifierHash, 0, 16, true);
}

bool RC4_Encryption_Header::WriteToStream(BaseBinaryOutputStream* stream) const {
    if (!Salt || !EncryptedVerifier || !EncryptedVerifierHash) return false;
    return EncryptionVersionInfo->WriteToStream(stream) && RR::WriteData(stream, Salt, 0, 16) &&
           RR::WriteData(stream, EncryptedVerifier, 0, 16) && RR::WriteData(stream, EncryptedVerifierHash, 0, 16);
}

}  // namespace tsr
