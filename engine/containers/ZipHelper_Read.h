#pragma once
// Reading zip archives into a ZipFile, and decompressing their entries on request. Archives come
// from files, so every size is checked against the bytes present and against the limits below
// before anything is allocated by it.
#include <cstdint>

#include "engine/containers/ZipFile.h"
#include "engine/foundation/ReadProblem.h"
#include "platform/foundation/Data.h"

namespace tsr {

class BaseBinaryInputStream;

namespace ZipHelper {

// Bounds on what decompression may produce (decompression bombs). An entry larger than the entry
// cap, or expanding its stored bytes more than the ratio allows, is not decompressed; an archive
// whose entries together declare more than the package cap is not read.
struct ZipReadLimits {
    uint32_t maxEntrySize = 512u << 20;
    uint64_t maxPackageSize = uint64_t(2) << 30;
    uint32_t maxRatio = 1032;  // deflate itself cannot expand further
};
const ZipReadLimits& GetZipReadLimits();
void SetZipReadLimits(const ZipReadLimits& limits);

// The entry points: a new archive, or null when it cannot be read (the reason is logged, and
// given to problem where one is passed). The entries are those the central directory names, when
// there is one; a local header that stands where the directory places an entry but carries
// another name, and two entries of one name (letter case aside), make the archive unreadable.
Ref<ZipFile> ReadZipFile(const String* path);
Ref<ZipFile> ReadZipFileFromStream(BaseBinaryInputStream* stream);
Ref<ZipFile> ReadZipFileFromStream(BaseBinaryInputStream* stream, ReadProblem* problem);
Ref<ZipFile> ReadZipFileFromData(const uint8_t* bytes, uint32_t length);
// The walk they share; raises on damaged data.
Ref<ZipFile> DoReadZipFile(BaseBinaryInputStream* stream);

// The entry's uncompressed bytes, checked against its CRC-32; null when the entry is encrypted,
// uses an unsupported method, breaks a limit, does not decode to its declared size or fails its
// CRC.
Ref<Data> Decompress(ZippedFile* entry);
// The same, noting why in problem (the entry named by its path): "damaged" for data that does not
// decode to its declared size or CRC, "unsupported" for encryption, other methods and sizes past
// the entry cap.
Ref<Data> Decompress(ZippedFile* entry, ReadProblem* problem);
// The same as a new buffer of the header's uncompressed size (release with free), or null.
uint8_t* Decompress(const ZipLocalFileHeader* header, const ZipFileData* data);
// A stored entry's bytes in a new buffer; null unless the stored and declared sizes agree.
uint8_t* CopyWithoutDecompression(const ZipLocalFileHeader* header, const ZipFileData* data);

}  // namespace ZipHelper
}  // namespace tsr
