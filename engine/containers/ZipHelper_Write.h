#pragma once
// Making zip entries from bytes and writing archives: local entries, central directory and end
// record, no ZIP64 and no encryption. Entries asked to be compressed are deflated (libdeflate),
// and stored as they are where that does not make them smaller.
#include <cstdint>
#include <ctime>

#include "engine/containers/ZipFile.h"

namespace tsr {

class BaseBinaryOutputStream;

namespace ZipHelper {

// An entry's modification time and date in the MS-DOS form of zip headers.
struct DosDateTime {
    uint16_t time;
    uint16_t date;
};
// A local time in that form (two-second steps); one the form cannot hold (before 1980, after
// 2107) is 1980-01-01 00:00:00.
DosDateTime DosDateTimeFromLocalTime(const std::tm& local);
// What an entry made now carries: the clock's local time, or 1980-01-01 00:00:00 while dates
// from the clock are off. Process-wide; on by default. Tests switch it off so that two saves of
// one package are the same bytes.
DosDateTime EntryDateTime();
void SetEntryDatesFromClock(bool fromClock);

// How far deflate looks for a longer match before it takes the one it has. Long (libdeflate's
// level 7) keeps a text body whose phrases repeat far apart as small as zlib's default writes it.
// Short (level 6) takes half the time and on a worksheet's rows, whose repeats are near and
// short, writes about 2% more, still less than zlib's default.
enum class DeflateSearch { Long, Short };

// A new entry for path holding length bytes, deflated (method 8) or unchanged (method 0); bytes
// that deflate does not make smaller are stored unchanged (method 0) even when compression was
// asked for. The name is written as UTF-8, flagged as such when it holds a character beyond
// ASCII. Dated by EntryDateTime. Null when the name or the data do not fit the format's 16- and
// 32-bit fields.
Ref<ZippedFile> CreateZippedFile(const String* path, const uint8_t* bytes, uint32_t length, bool compress,
                                 DeflateSearch search = DeflateSearch::Long);
// Fills data by the header's method (8 or 0); false for any other method.
bool Compress(ZipLocalFileHeader* header, const uint8_t* bytes, uint32_t length, ZipFileData* data,
              DeflateSearch search = DeflateSearch::Long);
// A compressed deflate stream of the bytes; false when it would pass 32 bits.
bool Deflate(const uint8_t* bytes, uint32_t length, ZipFileData* data, DeflateSearch search = DeflateSearch::Long);
bool CopyUncompressed(const uint8_t* bytes, uint32_t length, ZipFileData* data);

// Writes the archive of the entries in list order. False when a write fails or the archive would
// pass the format's limits (65535 entries, 32-bit sizes and offsets).
bool DoWriteZipFile(BaseBinaryOutputStream* stream, const Array* entries);
// The bytes DoWriteZipFile writes for the entries (entries it would refuse count nothing), so that
// a buffer can be sized once instead of growing through the copies of a large part.
uint64_t GetZipFileSize(const Array* entries);
// Writes the archive entry by entry into a temporary file that replaces the file at path once it
// is complete, so that a failed save leaves the old file intact and the archive is not held in
// memory a second time beside its entries.
bool WriteZipFile(const String* path, const Array* entries);
bool WriteZipFileToStream(BaseBinaryOutputStream* stream, const Array* entries);

}  // namespace ZipHelper
}  // namespace tsr
