#include "engine/containers/DataSpaces.h"

#include "engine/containers/EncryptionInfo.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

// Every record of these arrays takes at least 4 bytes: a count beyond that is a damaged stream,
// refused before anything is allocated for it.
void CheckCount(BaseBinaryInputStream* stream, uint32_t count) {
    if (count > stream->GetBytesRemaining() / 4) RR::RaiseReadError();
}

bool Skip(BaseBinaryInputStream* stream, uint32_t count) {
    uint8_t scratch[4];
    return count == 0 || RR::ReadData(stream, scratch, 0, count, true);
}

const uint8_t kZeros[4] = {0, 0, 0, 0};

template <typename Record>
bool ReadRecords(BaseBinaryInputStream* stream, uint32_t count, MutableArray* array) {
    CheckCount(stream, count);
    for (uint32_t i = 0; i < count; ++i) {
        Ref<Record> record = make<Record>();
        if (!record->ReadFromStream(stream)) return false;
        array->addObject(record);
    }
    return true;
}

template <typename Record>
bool WriteRecords(BaseBinaryOutputStream* stream, const Array* array) {
    for (uint32_t i = 0; i < array->count(); ++i) {
        auto* record = dynamic_cast<const Record*>(array->objectAtIndex(i));
        if (!record || !record->WriteToStream(stream)) return false;
    }
    return true;
}

template <typename Record>
uint32_t RecordsLength(const Array* array) {
    uint32_t length = 0;
    for (uint32_t i = 0; i < array->count(); ++i)
        if (auto* record = dynamic_cast<const Record*>(array->objectAtIndex(i))) length += record->GetLength();
    return length;
}

}  // namespace

// --- strings ---------------------------------------------------------------------------------

bool UNICODE_LP_P4::ReadFromStream(BaseBinaryInputStream* stream) {
    if (!RR::ReadUInt(stream, &Length)) return false;
    if (Length > stream->GetBytesRemaining()) RR::RaiseReadError();
    Data.assign(Length / 2, 0);
    const bool result = RR::ReadWordArray(stream, reinterpret_cast<uint16_t*>(Data.data()), Length / 2, true);
    return result && Skip(stream, Length & 2);
}

bool UNICODE_LP_P4::WriteToStream(BaseBinaryOutputStream* stream) const {
    const uint32_t units = Length / 2;
    if (Data.size() < units) return false;
    return RR::WriteUInt(stream, Length) &&
           RR::WriteWordArray(stream, reinterpret_cast<const uint16_t*>(Data.data()), 0, units) &&
           RR::WriteData(stream, kZeros, 0, Length & 2);
}

Ref<String> UNICODE_LP_P4::GetString() const {
    return String::create(std::u16string(Data.begin(), Data.begin() + std::min<size_t>(Data.size(), Length / 2)));
}

void UNICODE_LP_P4::SetString(const String* string) {
    Data.clear();
    if (string) Data.assign(string->view().begin(), string->view().end());
    Length = static_cast<uint32_t>(Data.size() * 2);
}

bool UTF_8_LP_P4::ReadFromStream(BaseBinaryInputStream* stream) {
    if (!RR::ReadUInt(stream, &Length)) return false;
    Data.clear();
    if (Length) {
        if (Length > stream->GetBytesRemaining()) RR::RaiseReadError();
        Data.resize(Length);
        if (!RR::ReadData(stream, Data.data(), 0, Length, true)) return false;
    }
    return Skip(stream, Padding());
}

bool UTF_8_LP_P4::WriteToStream(BaseBinaryOutputStream* stream) const {
    if (Data.size() < Length) return false;
    return RR::WriteUInt(stream, Length) && RR::WriteData(stream, Data.data(), 0, Length) &&
           RR::WriteData(stream, kZeros, 0, Padding());
}

// --- records ---------------------------------------------------------------------------------

DataSpaceVersionInfo::DataSpaceVersionInfo()
    : FeatureIdentifier(make<UNICODE_LP_P4>()),
      ReaderVersion(make<Version>()),
      UpdaterVersion(make<Version>()),
      WriterVersion(make<Version>()) {}

uint32_t DataSpaceVersionInfo::GetLength() const { return FeatureIdentifier->GetLength() + 12; }

bool DataSpaceVersionInfo::ReadFromStream(BaseBinaryInputStream* stream) {
    return FeatureIdentifier->ReadFromStream(stream) && ReaderVersion->ReadFromStream(stream) &&
           UpdaterVersion->ReadFromStream(stream) && WriterVersion->ReadFromStream(stream);
}

bool DataSpaceVersionInfo::WriteToStream(BaseBinaryOutputStream* stream) const {
    return FeatureIdentifier->WriteToStream(stream) && ReaderVersion->WriteToStream(stream) &&
           UpdaterVersion->WriteToStream(stream) && WriterVersion->WriteToStream(stream);
}

DataSpaceReferenceComponent::DataSpaceReferenceComponent() : ReferenceComponent(make<UNICODE_LP_P4>()) {}

bool DataSpaceReferenceComponent::ReadFromStream(BaseBinaryInputStream* stream) {
    return RR::ReadUInt(stream, &ReferenceComponentType) && ReferenceComponent->ReadFromStream(stream);
}

bool DataSpaceReferenceComponent::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RR::WriteUInt(stream, ReferenceComponentType) && ReferenceComponent->WriteToStream(stream);
}

DataSpaceMapEntry::DataSpaceMapEntry()
    : ReferenceComponents(make<MutableArray>()), DataSpaceName(make<UNICODE_LP_P4>()) {}

uint32_t DataSpaceMapEntry::GetLength() const {
    return 8 + RecordsLength<DataSpaceReferenceComponent>(ReferenceComponents) + DataSpaceName->GetLength();
}

bool DataSpaceMapEntry::ReadFromStream(BaseBinaryInputStream* stream) {
    return RR::ReadUInt(stream, &Length) && RR::ReadUInt(stream, &ReferenceComponentCount) &&
           ReadRecords<DataSpaceReferenceComponent>(stream, ReferenceComponentCount, ReferenceComponents) &&
           DataSpaceName->ReadFromStream(stream);
}

bool DataSpaceMapEntry::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RR::WriteUInt(stream, Length) && RR::WriteUInt(stream, ReferenceComponents->count()) &&
           WriteRecords<DataSpaceReferenceComponent>(stream, ReferenceComponents) &&
           DataSpaceName->WriteToStream(stream);
}

DataSpaceMap::DataSpaceMap() : MapEntries(make<MutableArray>()) {}

uint32_t DataSpaceMap::GetLength() const { return 8 + RecordsLength<DataSpaceMapEntry>(MapEntries); }

bool DataSpaceMap::ReadFromStream(BaseBinaryInputStream* stream) {
    return RR::ReadUInt(stream, &HeaderLength) && RR::ReadUInt(stream, &EntryCount) &&
           ReadRecords<DataSpaceMapEntry>(stream, EntryCount, MapEntries);
}

bool DataSpaceMap::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RR::WriteUInt(stream, HeaderLength) && RR::WriteUInt(stream, MapEntries->count()) &&
           WriteRecords<DataSpaceMapEntry>(stream, MapEntries);
}

DataSpaceDefinition::DataSpaceDefinition() : TransformReferences(make<MutableArray>()) {}

uint32_t DataSpaceDefinition::GetLength() const { return 8 + RecordsLength<UNICODE_LP_P4>(TransformReferences); }

bool DataSpaceDefinition::ReadFromStream(BaseBinaryInputStream* stream) {
    return RR::ReadUInt(stream, &HeaderLength) && RR::ReadUInt(stream, &TransformReferenceCount) &&
           ReadRecords<UNICODE_LP_P4>(stream, TransformReferenceCount, TransformReferences);
}

bool DataSpaceDefinition::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RR::WriteUInt(stream, HeaderLength) && RR::WriteUInt(stream, TransformReferences->count()) &&
           WriteRecords<UNICODE_LP_P4>(stream, TransformReferences);
}

TransformInfoHeader::TransformInfoHeader()
    : TransformID(make<UNICODE_LP_P4>()),
      TransformName(make<UNICODE_LP_P4>()),
      ReaderVersion(make<Version>()),
      UpdaterVersion(make<Version>()),
      WriterVersion(make<Version>()) {}

bool TransformInfoHeader::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool numbers = RR::ReadUInt(stream, &TransformLength) & RR::ReadUInt(stream, &TransformType);
    return numbers && TransformID->ReadFromStream(stream) && TransformName->ReadFromStream(stream) &&
           ReaderVersion->ReadFromStream(stream) && UpdaterVersion->ReadFromStream(stream) &&
           WriterVersion->ReadFromStream(stream);
}

bool TransformInfoHeader::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RR::WriteUInt(stream, TransformLength) && RR::WriteUInt(stream, TransformType) &&
           TransformID->WriteToStream(stream) && TransformName->WriteToStream(stream) &&
           ReaderVersion->WriteToStream(stream) && UpdaterVersion->WriteToStream(stream) &&
           WriterVersion->WriteToStream(stream);
}

EncryptionTransformInfo::EncryptionTransformInfo() : EncryptionName(make<UTF_8_LP_P4>()) {}

bool EncryptionTransformInfo::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool result = EncryptionName->ReadFromStream(stream);
    RR::ReadUInt(stream, &EncryptionBlockSize);
    RR::ReadUInt(stream, &CipherMode);
    Skip(stream, 4);
    return result;
}

bool EncryptionTransformInfo::WriteToStream(BaseBinaryOutputStream* stream) const {
    return EncryptionName->WriteToStream(stream) && RR::WriteUInt(stream, EncryptionBlockSize) &&
           RR::WriteUInt(stream, CipherMode) && RR::WriteUInt(stream, 0);
}

bool ExtensibilityHeader::ReadFromStream(BaseBinaryInputStream* stream) { return RR::ReadUInt(stream, &Length); }
bool ExtensibilityHeader::WriteToStream(BaseBinaryOutputStream* stream) const { return RR::WriteUInt(stream, Length); }

IRMDSTransformInfo::IRMDSTransformInfo()
    : TransformInfoHeader_(make<TransformInfoHeader>()),
      ExtensibilityHeader_(make<ExtensibilityHeader>()),
      XrMLLicense(make<UTF_8_LP_P4>()) {}

uint32_t IRMDSTransformInfo::GetLength() const {
    return TransformInfoHeader_->GetLength() + ExtensibilityHeader_->GetLength() + XrMLLicense->GetLength();
}

bool IRMDSTransformInfo::ReadFromStream(BaseBinaryInputStream* stream) {
    return TransformInfoHeader_->ReadFromStream(stream) && ExtensibilityHeader_->ReadFromStream(stream) &&
           XrMLLicense->ReadFromStream(stream);
}

bool IRMDSTransformInfo::WriteToStream(BaseBinaryOutputStream* stream) const {
    return TransformInfoHeader_->WriteToStream(stream) && ExtensibilityHeader_->WriteToStream(stream) &&
           XrMLLicense->WriteToStream(stream);
}

}  // namespace tsr
