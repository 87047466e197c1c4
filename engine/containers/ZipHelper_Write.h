#pragma once
// Making zip entries from bytes and writing archives: local entries, central directory and end
// record, no ZIP64 and no encryption. Deflated entries are written as stored deflate blocks.
#include <cstdint>

#include "engine/containers/ZipFile.h"

namespace tsr {

class BaseBinaryOutputStream;

namespace ZipHelper {

// A new entry for path holding length bytes, deflated (method 8) or unchanged (method 0). The
// name is written as UTF-8, flagged as such when it holds a character beyond ASCII. Null when
// the name or the data do not fit the format's 16- and 32-bit fields.
Ref<ZippedFile> CreateZippedFile(const String* path, const uint8_t* bytes, uint32_t length, bool compress);
// Fills data by the header's method (8 or 0); false for any other method.
bool Compress(ZipLocalFileHeader* header, const uint8_t* bytes, uint32_t length, ZipFileData* data);
// A deflate stream of stored blocks of at most 32768 bytes; false when it would pass 32 bits.
bool Deflate(const uint8_t* bytes, uint32_t length, ZipFileData* data);
bool CopyUncompressed(const uint8_t* bytes, uint32_t length, ZipFileData* data);

// Writes the archive of the entries in list order. False when a write fails or the archive would
// pass the format's limits (65535 entries, 32-bit sizes and offsets).
bool DoWriteZipFile(BaseBinaryOutputStream* stream, const Array* entries);
// The bytes DoWriteZipFile writes for the entries (entries it would refuse count nothing), so that
// a buffer can be sized once instead of growing through the copies of a large part.
uint64_t GetZipFileSize(const Array* entries);
// Builds the archive in memory, then replaces the file at path with it through a temporary file,
// so that a failed save leaves the old file intact.
bool WriteZipFile(const String* path, const Array* entries);
bool WriteZipFileToStream(BaseBinaryOutputStream* stream, const Array* entries);

}  // namespace ZipHelper
}  // namespace tsr
