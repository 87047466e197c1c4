/*
 * Turns zip records (local header, entry data, data descriptor, central directory header, end
 * record) into bytes on a stream and back, field by field in file order. Reads take the fixed
 * fields first, because the lengths among them size the name, extra field and comment that follow.
 * Those variable parts live in malloc buffers that the record owns and its destructor frees.
 * Signatures are read and stored but not compared here, so a caller positions the stream at the
 * record's start and judges the signature itself. DoWriteZipFile calls the writers: each entry's
 * local part first, then the central headers, then the end record.
 */
#include "engine/containers/ZipRecords.h"

#include <cstdlib>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// Reads a name or comment of length bytes into a new buffer with a 0 after it. After an earlier
// part failed, the buffer is still made (and terminated) but nothing is read into it.
bool readText(BaseBinaryInputStream* stream, uint16_t length, char** buffer, bool previousOk) {
    // A length of 0 leaves *buffer as it was, so callers set it to null first. The length stays
    // the authority on the size: the bytes may hold a 0 of their own.
    if (length == 0) return previousOk;
    *buffer = static_cast<char*>(SafeMalloc(size_t(length) + 1));
    bool ok = previousOk && RirizoReruzu::ReadCharArray(stream, *buffer, length, true);
    (*buffer)[length] = 0;
    // Even on failure the buffer stays with the record, whose destructor frees it.
    return ok;
}

// Like readText but with no 0 added, so the result must be used with its length. After an earlier
// failure the buffer exists but its contents are unset.
bool readBytes(BaseBinaryInputStream* stream, uint16_t length, uint8_t** buffer, bool previousOk) {
    if (length == 0) return previousOk;
    *buffer = static_cast<uint8_t*>(SafeMalloc(length));
    return previousOk && RirizoReruzu::ReadData(stream, *buffer, 0, length, true);
}

// Writes by length and never looks for a terminator, since names made by CreateZippedFile have
// none.
bool writeBytes(BaseBinaryOutputStream* stream, const void* buffer, uint16_t length) {
    if (length == 0) return true;
    // A length without a buffer fails, as the header has already promised that many bytes.
    if (!buffer) return false;
    return RirizoReruzu::WriteData(stream, buffer, 0, length);
}

}  // namespace

// --- local file header -------------------------------------------------------------------

ZipLocalFileHeader::~ZipLocalFileHeader() {
    // Buffers stored here must come from the malloc family; free accepts the null of an absent
    // part.
    std::free(m_szFileName);
    std::free(m_pExtraField);
}

bool ZipLocalFileHeader::Read(BaseBinaryInputStream* stream) {
    m_dwSignature = RirizoReruzu::ReadDWordX(stream);
    m_wVersion = RirizoReruzu::ReadWordX(stream);
    m_wFlags = RirizoReruzu::ReadWordX(stream);
    m_wCompressionMethod = RirizoReruzu::ReadWordX(stream);
    m_wModTime = RirizoReruzu::ReadWordX(stream);
    m_wModDate = RirizoReruzu::ReadWordX(stream);
    m_dwCRC32 = RirizoReruzu::ReadDWordX(stream);
    m_ulCompressedSize = RirizoReruzu::ReadULongX(stream);
    m_ulUncompressedSize = RirizoReruzu::ReadULongX(stream);
    m_usFileNameLength = RirizoReruzu::ReadUShortX(stream);
    m_usExtraFieldLength = RirizoReruzu::ReadUShortX(stream);
    // Reading into a used header drops its old buffers. The null matters as well: with a new
    // length of 0 the helpers assign nothing, and the old pointer would be freed again by the
    // destructor.
    std::free(m_szFileName);
    m_szFileName = nullptr;
    std::free(m_pExtraField);
    m_pExtraField = nullptr;
    bool ok = readText(stream, m_usFileNameLength, &m_szFileName, true);
    return readBytes(stream, m_usExtraFieldLength, &m_pExtraField, ok);
}

bool ZipLocalFileHeader::Write(BaseBinaryOutputStream* stream) const {
    // The && chain runs left to right, so its order is the file layout, and it stops at the first
    // failure with the earlier fields already written. The fixed part is 30 bytes, the figure
    // DoWriteZipFile and GetZipFileSize count with: a 5-byte name and no extra field make 35.
    return RirizoReruzu::WriteDWord(stream, m_dwSignature) && RirizoReruzu::WriteWord(stream, m_wVersion) &&
           RirizoReruzu::WriteWord(stream, m_wFlags) && RirizoReruzu::WriteWord(stream, m_wCompressionMethod) &&
           RirizoReruzu::WriteWord(stream, m_wModTime) && RirizoReruzu::WriteWord(stream, m_wModDate) &&
           RirizoReruzu::WriteDWord(stream, m_dwCRC32) && RirizoReruzu::WriteULong(stream, m_ulCompressedSize) &&
           RirizoReruzu::WriteULong(stream, m_ulUncompressedSize) &&
           RirizoReruzu::WriteUShort(stream, m_usFileNameLength) &&
           RirizoReruzu::WriteUShort(stream, m_usExtraFieldLength) &&
           writeBytes(stream, m_szFileName, m_usFileNameLength) &&
           writeBytes(stream, m_pExtraField, m_usExtraFieldLength);
}

// --- entry data ----------------------------------------------------------------------------

ZipFileData::~ZipFileData() {
    // Borrowed bytes are left to their owner.
    if (m_bOwnsData) std::free(m_pData);
}

bool ZipFileData::Read(BaseBinaryInputStream* stream, uint32_t length) {
    // The length comes from the file: never allocate more than the stream can deliver.
    if (length > stream->GetBytesRemaining()) throw Exception("Read Error", "Read Error");
    // Done after the length check, so a refused length leaves the old data in place. A borrowed
    // buffer is merely let go.
    if (m_bOwnsData) std::free(m_pData);
    // Cleared before allocating, so that an exception from there cannot leave a freed pointer for
    // the destructor.
    m_pData = nullptr;
    m_bOwnsData = true;
    m_ulDataLength = length;
    // An empty entry still gets a one-byte buffer, so its pointer does not depend on what a
    // zero-byte allocation returns.
    m_pData = static_cast<uint8_t*>(SafeMalloc(length ? length : 1));
    return RirizoReruzu::ReadData(stream, m_pData, 0, length, true);
}

bool ZipFileData::Write(BaseBinaryOutputStream* stream) const {
    // An empty entry succeeds whatever its pointer is, null included.
    if (m_ulDataLength == 0) return true;
    if (!m_pData) return false;
    return RirizoReruzu::WriteData(stream, m_pData, 0, m_ulDataLength);
}

// --- data descriptor -------------------------------------------------------------------------

bool ZipDataDescriptor::Read(BaseBinaryInputStream* stream) {
    // Starts straight at the CRC. The format lets a signature stand before it; a caller that meets
    // one must have passed it already.
    m_dwCRC32 = RirizoReruzu::ReadDWordX(stream);
    m_ulCompressedSize = RirizoReruzu::ReadDWordX(stream);
    m_ulUncompressedSize = RirizoReruzu::ReadDWordX(stream);
    return true;
}

bool ZipDataDescriptor::Write(BaseBinaryOutputStream* stream) const {
    // Writes 12 bytes with no signature, matching the 12 that DoWriteZipFile adds for an entry
    // with a descriptor.
    return RirizoReruzu::WriteDWord(stream, m_dwCRC32) && RirizoReruzu::WriteDWord(stream, m_ulCompressedSize) &&
           RirizoReruzu::WriteDWord(stream, m_ulUncompressedSize);
}

// --- central directory header -------------------------------------------------------------

ZipFileHeader::~ZipFileHeader() {
    std::free(m_szFileName);
    std::free(m_pExtraField);
    std::free(m_szFileComment);
}

bool ZipFileHeader::Read(BaseBinaryInputStream* stream) {
    m_dwSignature = RirizoReruzu::ReadDWordX(stream);
    m_wVersionMadeBy = RirizoReruzu::ReadWordX(stream);
    m_wVersionExtract = RirizoReruzu::ReadWordX(stream);
    m_wFlags = RirizoReruzu::ReadWordX(stream);
    m_wCompressionMethod = RirizoReruzu::ReadWordX(stream);
    m_wLastModTime = RirizoReruzu::ReadWordX(stream);
    m_wLastModDate = RirizoReruzu::ReadWordX(stream);
    m_dwCRC32 = RirizoReruzu::ReadDWordX(stream);
    m_ulCompressedSize = RirizoReruzu::ReadULongX(stream);
    m_ulUncompressedSize = RirizoReruzu::ReadULongX(stream);
    m_usFileNameLength = RirizoReruzu::ReadUShortX(stream);
    m_usExtraFieldLength = RirizoReruzu::ReadUShortX(stream);
    m_usFileCommentLength = RirizoReruzu::ReadUShortX(stream);
    m_usDiskNumberStart = RirizoReruzu::ReadUShortX(stream);
    m_wInternalAttributes = RirizoReruzu::ReadWordX(stream);
    m_dwExternalAttributes = RirizoReruzu::ReadDWordX(stream);
    m_ulLocalHeaderRelativeOffset = RirizoReruzu::ReadULongX(stream);
    // All three are reset before any is read, for the same reason as in the local header.
    std::free(m_szFileName);
    m_szFileName = nullptr;
    std::free(m_pExtraField);
    m_pExtraField = nullptr;
    std::free(m_szFileComment);
    m_szFileComment = nullptr;
    bool ok = readText(stream, m_usFileNameLength, &m_szFileName, true);
    // The status passes from part to part: once one fails, the later ones read nothing from the
    // stream, and the result is true only if all succeed.
    ok = readBytes(stream, m_usExtraFieldLength, &m_pExtraField, ok);
    return readText(stream, m_usFileCommentLength, &m_szFileComment, ok);
}

bool ZipFileHeader::Write(BaseBinaryOutputStream* stream) const {
    // The fixed part is 46 bytes, followed by name, extra field and comment in that order.
    // DoWriteZipFile reckons the directory's size from 46 plus name and extra field, so a comment
    // set there would also have to enter that sum.
    return RirizoReruzu::WriteDWord(stream, m_dwSignature) && RirizoReruzu::WriteWord(stream, m_wVersionMadeBy) &&
           RirizoReruzu::WriteWord(stream, m_wVersionExtract) && RirizoReruzu::WriteWord(stream, m_wFlags) &&
           RirizoReruzu::WriteWord(stream, m_wCompressionMethod) && RirizoReruzu::WriteWord(stream, m_wLastModTime) &&
           RirizoReruzu::WriteWord(stream, m_wLastModDate) && RirizoReruzu::WriteDWord(stream, m_dwCRC32) &&
           RirizoReruzu::WriteULong(stream, m_ulCompressedSize) &&
           RirizoReruzu::WriteULong(stream, m_ulUncompressedSize) &&
           RirizoReruzu::WriteUShort(stream, m_usFileNameLength) &&
           RirizoReruzu::WriteUShort(stream, m_usExtraFieldLength) &&
           RirizoReruzu::WriteUShort(stream, m_usFileCommentLength) &&
           RirizoReruzu::WriteUShort(stream, m_usDiskNumberStart) &&
           RirizoReruzu::WriteWord(stream, m_wInternalAttributes) &&
           RirizoReruzu::WriteDWord(stream, m_dwExternalAttributes) &&
           RirizoReruzu::WriteULong(stream, m_ulLocalHeaderRelativeOffset) &&
           writeBytes(stream, m_szFileName, m_usFileNameLength) &&
           writeBytes(stream, m_pExtraField, m_usExtraFieldLength) &&
           writeBytes(stream, m_szFileComment, m_usFileCommentLength);
}

// --- end of central directory ------------------------------------------------------------

ZipEndOfCentralDirectoryRecord::~ZipEndOfCentralDirectoryRecord() { std::free(m_szComment); }

bool ZipEndOfCentralDirectoryRecord::Read(BaseBinaryInputStream* stream) {
    m_dwSignature = RirizoReruzu::ReadDWordX(stream);
    m_usDiskNumber = RirizoReruzu::ReadUShortX(stream);
    m_usCDDiskNumber = RirizoReruzu::ReadUShortX(stream);
    m_usEntries = RirizoReruzu::ReadUShortX(stream);
    m_usCDEntries = RirizoReruzu::ReadUShortX(stream);
    m_ulCDSize = RirizoReruzu::ReadULongX(stream);
    m_ulCDOffset = RirizoReruzu::ReadULongX(stream);
    m_usCommentLength = RirizoReruzu::ReadUShortX(stream);
    std::free(m_szComment);
    m_szComment = nullptr;
    // The comment is the record's last part, so its status is the whole result.
    return readText(stream, m_usCommentLength, &m_szComment, true);
}

bool ZipEndOfCentralDirectoryRecord::Write(BaseBinaryOutputStream* stream) const {
    // Writes 22 fixed bytes and the comment. The counts go out as given: for 70000 entries
    // DoWriteZipFile has already put 0xFFFF in both and written the ZIP64 records ahead of this
    // one.
    return RirizoReruzu::WriteDWord(stream, m_dwSignature) && RirizoReruzu::WriteUShort(stream, m_usDiskNumber) &&
           RirizoReruzu::WriteUShort(stream, m_usCDDiskNumber) && RirizoReruzu::WriteUShort(stream, m_usEntries) &&
           RirizoReruzu::WriteUShort(stream, m_usCDEntries) && RirizoReruzu::WriteULong(stream, m_ulCDSize) &&
           RirizoReruzu::WriteULong(stream, m_ulCDOffset) && RirizoReruzu::WriteUShort(stream, m_usCommentLength) &&
           writeBytes(stream, m_szComment, m_usCommentLength);
}

}  // namespace tsr
