#pragma once
// The five records of a zip archive, each read from and written to a binary stream. Multi-byte
// fields are little-endian; names, extra fields and comments are raw bytes, delimited by their
// length fields. A record owns its buffers (from SafeMalloc) and frees them when destroyed.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

namespace ZipSignature {
constexpr uint32_t LocalFileHeader = 0x04034B50;
constexpr uint32_t CentralFileHeader = 0x02014B50;
constexpr uint32_t EndOfCentralDirectory = 0x06054B50;
constexpr uint32_t DataDescriptor = 0x08074B50;
}  // namespace ZipSignature

namespace ZipFlag {
constexpr uint16_t Encrypted = 0x0001;
constexpr uint16_t DataDescriptor = 0x0008;
constexpr uint16_t StrongEncryption = 0x0040;
constexpr uint16_t UTF8Name = 0x0800;
}  // namespace ZipFlag

// Local file header: 30 bytes, then the name and the extra field.
class ZipLocalFileHeader : public Object {
public:
    ZipLocalFileHeader() = default;
    ~ZipLocalFileHeader() override;
    ZipLocalFileHeader(const ZipLocalFileHeader&) = delete;
    ZipLocalFileHeader& operator=(const ZipLocalFileHeader&) = delete;

    // Raises "Read Error" when the stream ends inside the record.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    uint32_t m_dwSignature = 0x04034B50;
    uint16_t m_wVersion = 0;
    uint16_t m_wFlags = 0;
    uint16_t m_wCompressionMethod = 0;
    uint16_t m_wModTime = 0;
    uint16_t m_wModDate = 0;
    uint32_t m_dwCRC32 = 0;
    uint32_t m_ulCompressedSize = 0;
    uint32_t m_ulUncompressedSize = 0;
    uint16_t m_usFileNameLength = 0;
    uint16_t m_usExtraFieldLength = 0;
    char* m_szFileName = nullptr;  // a read name has a 0 byte after its length
    uint8_t* m_pExtraField = nullptr;
};

// The bytes that follow a local header, as stored in the archive.
class ZipFileData : public Object {
public:
    ZipFileData() = default;
    ~ZipFileData() override;
    ZipFileData(const ZipFileData&) = delete;
    ZipFileData& operator=(const ZipFileData&) = delete;

    // Reads exactly length bytes. A length beyond the bytes the stream still holds raises
    // "Read Error" before anything is allocated.
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    bool Write(BaseBinaryOutputStream* stream) const;

    uint8_t* m_pData = nullptr;
    uint32_t m_ulDataLength = 0;
    bool m_bOwnsData = true;
};

// Data descriptor: 12 bytes after an entry's data (its optional signature is not part of it).
class ZipDataDescriptor : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    uint32_t m_dwCRC32 = 0;
    uint32_t m_ulCompressedSize = 0;
    uint32_t m_ulUncompressedSize = 0;
};

// Central directory header: 46 bytes, then the name, the extra field and the comment.
class ZipFileHeader : public Object {
public:
    ZipFileHeader() = default;
    ~ZipFileHeader() override;
    ZipFileHeader(const ZipFileHeader&) = delete;
    ZipFileHeader& operator=(const ZipFileHeader&) = delete;

    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    uint32_t m_dwSignature = 0x02014B50;
    uint16_t m_wVersionMadeBy = 0;
    uint16_t m_wVersionExtract = 0;
    uint16_t m_wFlags = 0;
    uint16_t m_wCompressionMethod = 0;
    uint16_t m_wLastModTime = 0;
    uint16_t m_wLastModDate = 0;
    uint32_t m_dwCRC32 = 0;
    uint32_t m_ulCompressedSize = 0;
    uint32_t m_ulUncompressedSize = 0;
    uint16_t m_usFileNameLength = 0;
    uint16_t m_usExtraFieldLength = 0;
    uint16_t m_usFileCommentLength = 0;
    uint16_t m_usDiskNumberStart = 0;
    uint16_t m_wInternalAttributes = 0;
    uint32_t m_dwExternalAttributes = 0;
    uint32_t m_ulLocalHeaderRelativeOffset = 0;
    char* m_szFileName = nullptr;
    uint8_t* m_pExtraField = nullptr;
    char* m_szFileComment = nullptr;
};

// End of central directory record: 22 bytes, then the comment.
class ZipEndOfCentralDirectoryRecord : public Object {
public:
    ZipEndOfCentralDirectoryRecord() = default;
    ~ZipEndOfCentralDirectoryRecord() override;
    ZipEndOfCentralDirectoryRecord(const ZipEndOfCentralDirectoryRecord&) = delete;
    ZipEndOfCentralDirectoryRecord& operator=(const ZipEndOfCentralDirectoryRecord&) = delete;

    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    uint32_t m_dwSignature = 0x06054B50;
    uint16_t m_usDiskNumber = 0;
    uint16_t m_usCDDiskNumber = 0;
    uint16_t m_usEntries = 0;
    uint16_t m_usCDEntries = 0;
    uint32_t m_ulCDSize = 0;
    uint32_t m_ulCDOffset = 0;
    uint16_t m_usCommentLength = 0;
    char* m_szComment = nullptr;
};

}  // namespace tsr
