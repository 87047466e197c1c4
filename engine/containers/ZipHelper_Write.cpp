#include "engine/containers/ZipHelper_Write.h"

#include <libdeflate.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/containers/ZipHelper_CRC.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Utf.h"

namespace tsr::ZipHelper {

namespace {

// Level 7 takes about the time of zlib's default level and writes less. Level 6 takes half that,
// but its shorter match search falls behind zlib's on the long repeats of a document body (a
// text part 19% larger than zlib's), where level 7 is level with it; on sheets both beat zlib.
int deflateLevel(DeflateSearch search) { return search == DeflateSearch::Short ? 6 : 7; }

// Whether entries take their date from the clock; tests that compare archives switch it off.
std::atomic<bool> g_entryDatesFromClock{true};

// 1980-01-01 00:00:00, the earliest moment the MS-DOS form holds.
constexpr uint16_t kEarliestDosDate = (0 << 9) | (1 << 5) | 1;

bool needsUTF8(std::u16string_view path) {
    for (char16_t c : path)
        if (c >= 0x80) return true;
    return false;
}

}  // namespace

DosDateTime DosDateTimeFromLocalTime(const std::tm& local) {
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107 || local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 ||
        local.tm_mday > 31 || local.tm_hour < 0 || local.tm_hour > 23 || local.tm_min < 0 || local.tm_min > 59 ||
        local.tm_sec < 0)
        return {0, kEarliestDosDate};
    // A leap second (60) is the last two-second step of its minute.
    const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    return {uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (seconds / 2)),
            uint16_t(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday)};
}

DosDateTime EntryDateTime() {
    if (!g_entryDatesFromClock.load(std::memory_order_relaxed)) return {0, kEarliestDosDate};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == std::time_t(-1) || !localtime_r(&now, &local)) return {0, kEarliestDosDate};
    return DosDateTimeFromLocalTime(local);
}

void SetEntryDatesFromClock(bool fromClock) { g_entryDatesFromClock.store(fromClock, std::memory_order_relaxed); }

bool CopyUncompressed(const uint8_t* bytes, uint32_t length, ZipFileData* data) {
    if (length && !bytes) return false;
    auto* buffer = static_cast<uint8_t*>(SafeMalloc(length));
    if (length) std::memcpy(buffer, bytes, length);
    if (data->m_bOwnsData) std::free(data->m_pData);
    data->m_pData = buffer;
    data->m_bOwnsData = true;
    data->m_ulDataLength = length;
    return true;
}

namespace {

struct DeflateCompressorRelease {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor a thread and search, made for its first entry: a package of a thousand small
// parts spent a fifth of its deflating on making a compressor for each. A compressor keeps nothing
// of one stream for the next, so each entry comes out as it did from a compressor of its own.
libdeflate_compressor* threadDeflateCompressor(DeflateSearch search) {
    thread_local std::unique_ptr<libdeflate_compressor, DeflateCompressorRelease> compressors[2];
    auto& compressor = compressors[search == DeflateSearch::Short ? 1 : 0];
    if (!compressor) compressor.reset(libdeflate_alloc_compressor(deflateLevel(search)));
    return compressor.get();
}

}  // namespace

bool Deflate(const uint8_t* bytes, uint32_t length, ZipFileData* data, DeflateSearch search) {
    if (length && !bytes) return false;
    libdeflate_compressor* const compressor = threadDeflateCompressor(search);
    if (!compressor) throw Exception("Error", "Out of memory");
    const size_t bound = libdeflate_deflate_compress_bound(compressor, length);
    if (bound > 0xFFFFFFFFu) return false;
    auto* out = static_cast<uint8_t*>(SafeMalloc(bound));
    const size_t written = libdeflate_deflate_compress(compressor, bytes, length, out, bound);
    if (written == 0) {
        // Within the bound the compressor always finishes; a refusal is no stream to store.
        std::free(out);
        return false;
    }
    // The bound is sized for data that does not shrink: give back what the stream left unused.
    if (auto* fitted = static_cast<uint8_t*>(std::realloc(out, written))) out = fitted;
    if (data->m_bOwnsData) std::free(data->m_pData);
    data->m_pData = out;
    data->m_bOwnsData = true;
    data->m_ulDataLength = uint32_t(written);
    return true;
}

bool Compress(ZipLocalFileHeader* header, const uint8_t* bytes, uint32_t length, ZipFileData* data,
              DeflateSearch search) {
    switch (header->m_wCompressionMethod) {
        case 8: return Deflate(bytes, length, data, search);
        case 0: return CopyUncompressed(bytes, length, data);
        default: return false;
    }
}

Ref<ZippedFile> CreateZippedFile(const String* path, const uint8_t* bytes, uint32_t length, bool compress,
                                 DeflateSearch search) {
    if (!path) return nullptr;
    // Names beyond ASCII go out as UTF-8 with the flag that says so; cutting code units to
    // their low bytes would give another name.
    const bool utf8 = needsUTF8(path->view());
    const std::string name =
        utf8 ? utf::encodeUTF8(path->view()) : std::string(path->view().begin(), path->view().end());
    if (name.size() > 0xFFFF) return nullptr;

    auto header = make<ZipLocalFileHeader>();
    header->m_wVersion = 20;
    header->m_wFlags = utf8 ? ZipFlag::UTF8Name : 0;
    header->m_wCompressionMethod = compress ? 8 : 0;
    const DosDateTime stamp = EntryDateTime();
    header->m_wModTime = stamp.time;
    header->m_wModDate = stamp.date;
    header->m_usFileNameLength = uint16_t(name.size());
    if (!name.empty()) {
        header->m_szFileName = static_cast<char*>(SafeMalloc(name.size()));
        std::memcpy(header->m_szFileName, name.data(), name.size());
    }
    header->m_ulUncompressedSize = length;
    header->m_dwCRC32 = CalculteCRC(bytes, length);
    auto data = make<ZipFileData>();
    if (!Compress(header.get(), bytes, length, data.get(), search)) return nullptr;
    // What deflate does not make smaller is stored as it is: readers copy it instead of decoding
    // blocks that hold it anyway.
    if (header->m_wCompressionMethod == 8 && data->m_ulDataLength >= length) {
        header->m_wCompressionMethod = 0;
        if (!CopyUncompressed(bytes, length, data.get())) return nullptr;
    }
    header->m_ulCompressedSize = data->m_ulDataLength;
    auto entry = make<ZippedFile>(std::move(header), std::move(data), nullptr);
    entry->m_psFilePath = String::create(path->view());
    return entry;
}

namespace {

// The ZIP64 end of central directory record (56 bytes) and its locator (20 bytes).
constexpr uint64_t kZip64EndRecordsLength = 56 + 20;

void putZipLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

bool writeZip64EndRecords(BaseBinaryOutputStream* stream, uint64_t count, uint64_t cdSize, uint64_t cdOffset,
                          uint64_t recordOffset) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kZip64EndRecordsLength);
    putZipLittleEndian(bytes, 0x06064B50, 4);  // the record
    putZipLittleEndian(bytes, 44, 8);  // its size after this field
    putZipLittleEndian(bytes, 45, 2);  // made by: 4.5, the version that has ZIP64
    putZipLittleEndian(bytes, 45, 2);  // needed to extract
    putZipLittleEndian(bytes, 0, 4);  // this disk
    putZipLittleEndian(bytes, 0, 4);  // the disk the central directory starts on
    putZipLittleEndian(bytes, count, 8);  // entries on this disk
    putZipLittleEndian(bytes, count, 8);  // entries in all
    putZipLittleEndian(bytes, cdSize, 8);
    putZipLittleEndian(bytes, cdOffset, 8);
    putZipLittleEndian(bytes, 0x07064B50, 4);  // the locator
    putZipLittleEndian(bytes, 0, 4);  // the disk the record is on
    putZipLittleEndian(bytes, recordOffset, 8);
    putZipLittleEndian(bytes, 1, 4);  // disks in all
    return stream->WriteData(bytes.data(), 0, uint32_t(bytes.size())) == int32_t(bytes.size());
}

}  // namespace

bool DoWriteZipFile(BaseBinaryOutputStream* stream, const Array* entries) {
    if (!stream) return false;
    const uint32_t count = entries ? entries->count() : 0;
    std::vector<Ref<ZipFileHeader>> central;
    central.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto* entry = dynamic_cast<ZippedFile*>(entries->objectAtIndex(i));
        if (!entry || !entry->m_pZipLocalFileHeader || !entry->m_pZipFileData) return false;
        const ZipLocalFileHeader* local = entry->m_pZipLocalFileHeader.get();
        const uint32_t offset = stream->GetPosition();
        const uint64_t entryEnd = uint64_t(offset) + 30 + local->m_usFileNameLength + local->m_usExtraFieldLength +
                                  entry->m_pZipFileData->m_ulDataLength + (entry->m_pZipDataDescriptor ? 12 : 0);
        if (entryEnd > 0xFFFFFFFFu) return false;
        if (!entry->Write(stream)) return false;

        auto h = make<ZipFileHeader>();
        h->m_wVersionMadeBy = 45;
        h->m_wVersionExtract = 20;
        h->m_wFlags = local->m_wFlags;
        h->m_wCompressionMethod = local->m_wCompressionMethod;
        h->m_wLastModTime = local->m_wModTime;
        h->m_wLastModDate = local->m_wModDate;
        h->m_dwCRC32 = local->m_dwCRC32;
        h->m_ulCompressedSize = local->m_ulCompressedSize;
        h->m_ulUncompressedSize = local->m_ulUncompressedSize;
        h->m_usFileNameLength = local->m_usFileNameLength;
        h->m_usExtraFieldLength = local->m_usExtraFieldLength;
        h->m_ulLocalHeaderRelativeOffset = offset;
        if (local->m_usFileNameLength) {
            h->m_szFileName = static_cast<char*>(SafeMalloc(local->m_usFileNameLength));
            std::memcpy(h->m_szFileName, local->m_szFileName, local->m_usFileNameLength);
        }
        if (local->m_usExtraFieldLength && local->m_pExtraField) {
            h->m_pExtraField = static_cast<uint8_t*>(SafeMalloc(local->m_usExtraFieldLength));
            std::memcpy(h->m_pExtraField, local->m_pExtraField, local->m_usExtraFieldLength);
        }
        central.push_back(std::move(h));
    }
    const uint32_t cdStart = stream->GetPosition();
    uint64_t cdEnd = cdStart;
    for (const auto& h : central) cdEnd += 46 + h->m_usFileNameLength + h->m_usExtraFieldLength;
    // More entries than the end record's 16-bit counts hold (a deck of 33,000 slides has twice
    // that) are counted by the ZIP64 end record and its locator before it, which readers of
    // packages take; the end record then says 0xFFFF.
    const bool zip64Counts = count > 0xFFFF;
    if (cdEnd + (zip64Counts ? kZip64EndRecordsLength : 0) + 22 > 0xFFFFFFFFu) return false;
    for (const auto& h : central)
        if (!h->Write(stream)) return false;
    const uint32_t cdFinish = stream->GetPosition();
    if (zip64Counts && !writeZip64EndRecords(stream, count, cdFinish - cdStart, cdStart, cdFinish)) return false;
    auto end = make<ZipEndOfCentralDirectoryRecord>();
    end->m_usEntries = uint16_t(zip64Counts ? 0xFFFF : count);
    end->m_usCDEntries = uint16_t(zip64Counts ? 0xFFFF : count);
    end->m_ulCDSize = cdFinish - cdStart;
    end->m_ulCDOffset = cdStart;
    return end->Write(stream);
}

uint64_t GetZipFileSize(const Array* entries) {
    uint64_t size = 22 + (entries && entries->count() > 0xFFFF ? kZip64EndRecordsLength : 0);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* entry = dynamic_cast<ZippedFile*>(entries->objectAtIndex(i));
        if (!entry || !entry->m_pZipLocalFileHeader || !entry->m_pZipFileData) continue;
        const ZipLocalFileHeader* local = entry->m_pZipLocalFileHeader.get();
        const uint64_t names = uint64_t(local->m_usFileNameLength) + local->m_usExtraFieldLength;
        size += 30 + names + entry->m_pZipFileData->m_ulDataLength + (entry->m_pZipDataDescriptor ? 12 : 0);
        size += 46 + names;
    }
    return size;
}

bool WriteZipFileToStream(BaseBinaryOutputStream* stream, const Array* entries) {
    try {
        return DoWriteZipFile(stream, entries);
    } catch (const std::exception& e) {
        Log("zip archive not written: %s", e.what());
    }
    return false;
}

bool WriteZipFile(const String* path, const Array* entries) {
    if (!path) return false;
    try {
        FileReplacement file(path);
        if (!file.IsOpen()) return false;
        FileReplacementStream stream(&file);
        return DoWriteZipFile(&stream, entries) && file.Commit();
    } catch (const std::exception& e) {
        Log("zip archive not written: %s", e.what());
    }
    return false;
}

}  // namespace tsr::ZipHelper
