#pragma once
// The data-space records of a password-protected XML-format file: the storage "\x06DataSpaces"
// with its version record, the map naming which transform applies to which stream, the
// definitions listing the transforms, and the transform records.
//
// Stored counts and lengths are read and written as they are, never recomputed from the arrays.
// A stream that ends inside a record raises "Read Error"; a count or length is never trusted for
// more than the bytes the stream still holds.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class String;
class Version;

// A UTF-16 string with its size in bytes, padded to a multiple of 4.
class UNICODE_LP_P4 : public Object {
public:
    uint32_t GetLength() const { return 4 + Length + (Length & 2); }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    Ref<String> GetString() const;
    void SetString(const String* string);

    uint32_t Length = 0;
    std::vector<char16_t> Data;
};

// UTF-8 bytes with their size, padded to a multiple of 4.
class UTF_8_LP_P4 : public Object {
public:
    uint32_t GetLength() const { return 4 + Length + Padding(); }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    uint32_t Padding() const { return (4 - Length % 4) % 4; }

    uint32_t Length = 0;
    std::vector<uint8_t> Data;
};

class DataSpaceVersionInfo : public Object {
public:
    DataSpaceVersionInfo();
    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    Ref<UNICODE_LP_P4> FeatureIdentifier;
    Ref<Version> ReaderVersion;
    Ref<Version> UpdaterVersion;
    Ref<Version> WriterVersion;
};

class DataSpaceReferenceComponent : public Object {
public:
    DataSpaceReferenceComponent();
    uint32_t GetLength() const { return 4 + ReferenceComponent->GetLength(); }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint32_t ReferenceComponentType = 0;
    Ref<UNICODE_LP_P4> ReferenceComponent;
};

class DataSpaceMapEntry : public Object {
public:
    DataSpaceMapEntry();
    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint32_t Length = 0;
    uint32_t ReferenceComponentCount = 0;
    Ref<MutableArray> ReferenceComponents;  // of DataSpaceReferenceComponent
    Ref<UNICODE_LP_P4> DataSpaceName;
};

class DataSpaceMap : public Object {
public:
    DataSpaceMap();
    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    // Writes the count of the entries it writes.
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint32_t HeaderLength = 8;
    uint32_t EntryCount = 0;
    Ref<MutableArray> MapEntries;  // of DataSpaceMapEntry
};

class DataSpaceDefinition : public Object {
public:
    DataSpaceDefinition();
    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint32_t HeaderLength = 8;
    uint32_t TransformReferenceCount = 0;
    Ref<MutableArray> TransformReferences;  // of UNICODE_LP_P4
};

class TransformInfoHeader : public Object {
public:
    TransformInfoHeader();
    uint32_t GetLength() const { return 8 + TransformID->GetLength() + TransformName->GetLength() + 12; }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint32_t TransformLength = 0;
    uint32_t TransformType = 0;
    Ref<UNICODE_LP_P4> TransformID;
    Ref<UNICODE_LP_P4> TransformName;
    Ref<Version> ReaderVersion;
    Ref<Version> UpdaterVersion;
    Ref<Version> WriterVersion;
};

class EncryptionTransformInfo : public Object {
public:
    EncryptionTransformInfo();
    uint32_t GetLength() const { return 12 + EncryptionName->GetLength(); }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    Ref<UTF_8_LP_P4> EncryptionName;
    uint32_t EncryptionBlockSize = 0;
    uint32_t CipherMode = 0;
};

class ExtensibilityHeader : public Object {
public:
    uint32_t GetLength() const { return 4; }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint32_t Length = 0;
};

class IRMDSTransformInfo : public Object {
public:
    IRMDSTransformInfo();
    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    Ref<TransformInfoHeader> TransformInfoHeader_;
    Ref<ExtensibilityHeader> ExtensibilityHeader_;
    Ref<UTF_8_LP_P4> XrMLLicense;
};

}  // namespace tsr
