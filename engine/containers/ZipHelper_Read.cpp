#include "engine/containers/ZipHelper_Read.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/containers/ZipHelper_CRC.h"
#include "engine/containers/ZipHelper_Inflate.h"
#include "engine/foundation/FileInputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextServices.h"

namespace tsr::ZipHelper {

namespace {

ZipReadLimits s_limits;

[[noreturn]] void fail(std::string reason) {
    throw ReadProblemException(ReadProblem::Kind::Damaged, std::move(reason));
}
[[noreturn]] void failUnsupported(std::string reason) {
    throw ReadProblemException(ReadProblem::Kind::Unsupported, std::move(reason));
}

// An entry's name as the messages give it.
std::string zipEntryName(const char* bytes, uint32_t length, bool flaggedUTF8) {
    return ZipHelper::DecodeEntryName(bytes, length, flaggedUTF8)->toUTF8();
}
std::string zipEntryName(const ZipLocalFileHeader* header) {
    return zipEntryName(header->m_szFileName, header->m_usFileNameLength, (header->m_wFlags & ZipFlag::UTF8Name) != 0);
}
std::string zipEntryName(const ZipFileHeader* header) {
    return zipEntryName(header->m_szFileName, header->m_usFileNameLength, (header->m_wFlags & ZipFlag::UTF8Name) != 0);
}

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Finds the signed data descriptor of an entry whose data starts at dataStart: the first
// signature whose compressed size equals its own distance from the data start, so that bytes
// inside the compressed data that happen to look like a signature are passed over. Returns
// the signature's position, or fails.
uint32_t findDataDescriptor(BaseBinaryInputStream* stream, uint32_t dataStart, const ZipLocalFileHeader* header) {
    const uint32_t length = stream->GetLength();
    // Most entries of an office package are a few kilobytes: the window starts small and doubles,
    // so that a thousand parts do not each read (and clear) the largest window.
    constexpr uint32_t kFirstChunk = 1u << 12;
    constexpr uint32_t kChunk = 1u << 16;
    std::vector<uint8_t> buffer;
    uint32_t pos = dataStart;
    for (uint32_t chunk = kFirstChunk; pos <= length && length - pos >= 16; chunk = std::min(chunk * 2, kChunk)) {
        const uint32_t n = std::min<uint32_t>(chunk + 15, length - pos);
        buffer.resize(n);
        if (!stream->SetOffset(pos) || !RirizoReruzu::ReadData(stream, buffer.data(), 0, n, true))
            fail("the zip archive ends inside a record");
        const uint8_t* b = buffer.data();
        for (uint32_t i = 0; i + 16 <= n; ++i) {
            const uint8_t* hit = static_cast<const uint8_t*>(std::memchr(b + i, 'P', n - 15 - i));
            if (!hit) break;
            i = uint32_t(hit - b);
            if (hit[1] == 'K' && hit[2] == 7 && hit[3] == 8 && le32(hit + 8) == pos + i - dataStart) return pos + i;
        }
        pos += n - 15;
    }
    fail(zipEntryName(header) + " has no data descriptor whose compressed size matches its data");
}

// The sizes a ZIP64 extended-information extra field (id 1) of a local header holds: the entry's
// uncompressed size, then its compressed size, each in 64 bits where present.
struct Zip64LocalSizes {
    bool present = false;
    bool hasUncompressed = false;
    bool hasCompressed = false;
    uint64_t uncompressed = 0;
    uint64_t compressed = 0;
};

uint64_t le64(const uint8_t* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }

// The data of the ZIP64 extended-information extra field (id 1) among a record's extra fields,
// and its size; null when the record has none.
const uint8_t* findZip64ExtraField(const uint8_t* extra, uint32_t length, uint32_t* size) {
    const uint8_t* p = extra;
    uint32_t left = p ? length : 0;
    while (left >= 4) {
        const uint32_t id = p[0] | p[1] << 8, fieldSize = p[2] | p[3] << 8;
        if (fieldSize > left - 4) break;
        if (id == 1) {
            *size = fieldSize;
            return p + 4;
        }
        p += 4 + fieldSize;
        left -= 4 + fieldSize;
    }
    return nullptr;
}

Zip64LocalSizes readZip64Extra(const ZipLocalFileHeader* header) {
    Zip64LocalSizes sizes;
    uint32_t size = 0;
    const uint8_t* field = findZip64ExtraField(header->m_pExtraField, header->m_usExtraFieldLength, &size);
    if (!field) return sizes;
    sizes.present = true;
    sizes.hasUncompressed = size >= 8;
    sizes.hasCompressed = size >= 16;
    if (sizes.hasUncompressed) sizes.uncompressed = le64(field);
    if (sizes.hasCompressed) sizes.compressed = le64(field + 8);
    return sizes;
}

// A size of a ZIP64 field as the 32-bit one the archive's records hold; entries of 4 GB or more
// are beyond what a package read whole into memory can be.
uint32_t zip64SizeWithin32Bits(uint64_t size, const ZipLocalFileHeader* header) {
    if (size >= 0xFFFFFFFFu) failUnsupported(zipEntryName(header) + " is 4 GB or larger (a ZIP64 entry)");
    return uint32_t(size);
}

// Streaming writers put a ZIP64 extra field in every local header, large entry or not: where the
// header's sizes are 0xFFFFFFFF the field's stand for them; with a data descriptor both are zero
// and the descriptor holds the sizes, in 64 bits.
void takeZip64LocalSizes(ZipLocalFileHeader* header, const Zip64LocalSizes& zip64) {
    if (header->m_ulUncompressedSize == 0xFFFFFFFFu) {
        if (!zip64.hasUncompressed) fail(zipEntryName(header) + " has no ZIP64 size in its local header");
        header->m_ulUncompressedSize = zip64SizeWithin32Bits(zip64.uncompressed, header);
    }
    if (header->m_ulCompressedSize == 0xFFFFFFFFu) {
        if (!zip64.hasCompressed) fail(zipEntryName(header) + " has no ZIP64 compressed size in its local header");
        header->m_ulCompressedSize = zip64SizeWithin32Bits(zip64.compressed, header);
    }
}

// A data descriptor after its signature at the stream's offset: 32-bit sizes, or 64-bit ones
// where the local header announced ZIP64.
void readDataDescriptor(BaseBinaryInputStream* stream, ZipDataDescriptor* descriptor, bool zip64,
                        const ZipLocalFileHeader* header) {
    if (!zip64) {
        descriptor->Read(stream);
        if (descriptor->m_ulUncompressedSize == 0xFFFFFFFFu)
            failUnsupported(zipEntryName(header) + " is 4 GB or larger (a ZIP64 entry)");
        return;
    }
    uint8_t bytes[20];
    if (!RirizoReruzu::ReadData(stream, bytes, 0, sizeof bytes, true)) fail("the zip archive ends inside a record");
    descriptor->m_dwCRC32 = le32(bytes);
    descriptor->m_ulCompressedSize = zip64SizeWithin32Bits(le64(bytes + 4), header);
    descriptor->m_ulUncompressedSize = zip64SizeWithin32Bits(le64(bytes + 12), header);
}

// A cap as the messages give it: "512 MiB", "2 GiB".
std::string zipCapText(uint64_t bytes) {
    if (bytes >= (uint64_t(1) << 30) && bytes % (uint64_t(1) << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (uint64_t(1) << 20) && bytes % (uint64_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// The compressed size the central directory gives the entry whose local header starts at that
// offset from the archive's first byte; none without a directory that names it. The directory is
// found from the end-of-directory record among the stream's last 65,557 bytes, as readers that
// go by the directory find it; the stream's offset is kept.
std::optional<uint32_t> centralCompressedSizeAt(BaseBinaryInputStream* stream, uint32_t archiveStart,
                                                uint32_t localOffset) {
    const uint32_t length = stream->GetLength(), kept = stream->GetOffset();
    if (length < archiveStart + 22) return std::nullopt;
    const uint32_t window = std::min<uint32_t>(length - archiveStart, 22 + 65535);
    std::vector<uint8_t> tail(window);
    std::optional<uint32_t> found;
    if (stream->SetOffset(length - window) && RirizoReruzu::ReadData(stream, tail.data(), 0, window, true)) {
        for (uint32_t at = window - 22 + 1; at-- > 0 && !found;) {
            if (le32(&tail[at]) != ZipSignature::EndOfCentralDirectory) continue;
            const uint32_t count = tail[at + 10] | tail[at + 11] << 8;
            uint64_t header = uint64_t(archiveStart) + le32(&tail[at + 16]);
            uint8_t fixed[46];
            for (uint32_t i = 0; i < count && header + 46 <= length; ++i) {
                if (!stream->SetOffset(uint32_t(header)) || !RirizoReruzu::ReadData(stream, fixed, 0, 46, true) ||
                    le32(fixed) != ZipSignature::CentralFileHeader)
                    break;
                if (le32(fixed + 42) == localOffset) {
                    found = le32(fixed + 20);
                    break;
                }
                header += 46u + (fixed[28] | fixed[29] << 8) + (fixed[30] | fixed[31] << 8) + (fixed[32] | fixed[33] << 8);
            }
            break;
        }
    }
    stream->SetOffset(kept);
    return found;
}

// Reads the entries from their local headers, noting where each header starts (from the
// archive's first byte) so that the central directory can be held against them.
void readEntries(BaseBinaryInputStream* stream, ZipFile* archive, uint32_t& signature, uint32_t archiveStart,
                 std::vector<uint32_t>& localOffsets) {
    uint64_t declaredTotal = 0;
    while (signature == ZipSignature::LocalFileHeader) {
        stream->Rewind(4);
        localOffsets.push_back(stream->GetOffset() - archiveStart);
        auto header = make<ZipLocalFileHeader>();
        header->Read(stream);
        const Zip64LocalSizes zip64 = readZip64Extra(header.get());
        takeZip64LocalSizes(header.get(), zip64);
        const uint32_t dataStart = stream->GetOffset();
        auto data = make<ZipFileData>();
        Ref<ZipDataDescriptor> descriptor;
        if (header->m_wFlags & ZipFlag::DataDescriptor) {
            const uint32_t at = findDataDescriptor(stream, dataStart, header.get());
            stream->SetOffset(at + 4);
            descriptor = make<ZipDataDescriptor>();
            readDataDescriptor(stream, descriptor.get(), zip64.present, header.get());
            header->m_dwCRC32 = descriptor->m_dwCRC32;
            header->m_ulCompressedSize = descriptor->m_ulCompressedSize;
            header->m_ulUncompressedSize = descriptor->m_ulUncompressedSize;
            const uint32_t after = stream->GetOffset();
            stream->SetOffset(dataStart);
            if (header->m_ulCompressedSize) data->Read(stream, header->m_ulCompressedSize);
            stream->SetOffset(after);
        } else if (header->m_ulCompressedSize) {
            // A local header whose size runs past the archive is damaged; the directory's size,
            // which the other readers go by, is taken where it fits.
            if (header->m_ulCompressedSize > stream->GetBytesRemaining()) {
                const std::optional<uint32_t> central =
                    centralCompressedSizeAt(stream, archiveStart, localOffsets.back());
                if (central && *central <= stream->GetBytesRemaining()) {
                    Log("zip entry %s: its local header's compressed size runs past the archive; the central "
                        "directory's is read",
                        zipEntryName(header.get()).c_str());
                    header->m_ulCompressedSize = *central;
                }
            }
            data->Read(stream, header->m_ulCompressedSize);
        }
        declaredTotal += header->m_ulUncompressedSize;
        if (declaredTotal > s_limits.maxPackageSize)
            failUnsupported("the package is larger than " + zipCapText(s_limits.maxPackageSize) + " uncompressed");
        archive->m_pZippedFiles->addObject(make<ZippedFile>(std::move(header), std::move(data), std::move(descriptor)));
        signature = RirizoReruzu::ReadDWordX(stream);
    }
}

// Where a central directory header says its entry's local header starts: the 32-bit field, or
// the ZIP64 extended information after the sizes it stands in for.
uint64_t centralLocalHeaderOffset(const ZipFileHeader* header) {
    if (header->m_ulLocalHeaderRelativeOffset != 0xFFFFFFFFu) return header->m_ulLocalHeaderRelativeOffset;
    uint32_t size = 0;
    const uint8_t* field = findZip64ExtraField(header->m_pExtraField, header->m_usExtraFieldLength, &size);
    // Only the fields whose 32-bit values are 0xFFFFFFFF stand there, in this order.
    uint32_t at = 0;
    if (header->m_ulUncompressedSize == 0xFFFFFFFFu) at += 8;
    if (header->m_ulCompressedSize == 0xFFFFFFFFu) at += 8;
    if (!field || at + 8 > size) fail(zipEntryName(header) + " has no ZIP64 offset in the central directory");
    return le64(field + at);
}

// The name a package looks its parts up by: letter case and one leading '/' do not count.
std::u16string zipLookUpKey(const String* name) {
    std::u16string_view view = name->view();
    if (!view.empty() && view.front() == u'/') view.remove_prefix(1);
    std::u16string key(view);
    for (char16_t& unit : key) unit = text::FoldCase(unit);
    return key;
}

// The central directory is the archive's table of contents: the entries are the ones it names,
// in its order. A local header it does not name is an earlier copy that a later update left
// behind; a header it names must stand where it says and carry the same name, or readers that go
// by the local headers and readers that go by the directory would read different packages.
void takeCentralDirectory(ZipFile* archive, const std::vector<uint32_t>& localOffsets,
                          const std::vector<Ref<ZipFileHeader>>& central) {
    std::unordered_map<uint64_t, uint32_t> entryAt;
    for (uint32_t i = 0; i < localOffsets.size(); ++i) entryAt.emplace(localOffsets[i], i);
    Ref<MutableArray> named = MutableArray::create();
    std::vector<bool> taken(localOffsets.size(), false);
    for (const Ref<ZipFileHeader>& header : central) {
        const auto found = entryAt.find(centralLocalHeaderOffset(header.get()));
        if (found == entryAt.end())
            fail("the central directory names " + zipEntryName(header.get()) + " where no local header stands");
        auto* entry = static_cast<ZippedFile*>(archive->m_pZippedFiles->objectAtIndex(found->second));
        const ZipLocalFileHeader* local = entry->m_pZipLocalFileHeader.get();
        const std::string_view centralName(header->m_szFileName ? header->m_szFileName : "",
                                           header->m_usFileNameLength);
        const std::string_view localName(local->m_szFileName ? local->m_szFileName : "", local->m_usFileNameLength);
        if (centralName != localName)
            fail("the central directory names " + zipEntryName(header.get()) + " where the local header names " +
                 zipEntryName(local));
        if (taken[found->second]) fail("the central directory names " + zipEntryName(header.get()) + " twice");
        taken[found->second] = true;
        named->addObject(Ref<Object>(entry));
    }
    archive->m_pZippedFiles = std::move(named);
}

// Two entries that one look-up finds both make the package mean different things to different
// readers: it is refused rather than read by whichever copy comes first.
void refuseDuplicateNames(const ZipFile* archive) {
    std::unordered_set<std::u16string> seen;
    for (const auto& object : *archive->m_pZippedFiles) {
        auto* entry = static_cast<ZippedFile*>(object.get());
        if (!seen.insert(zipLookUpKey(entry->GetFilePath())).second)
            fail("the package holds two entries named " + entry->GetFilePath()->toUTF8());
    }
}

// What a compression method is called, for the methods packages are found with.
std::string zipMethodText(uint16_t method) {
    const char* name = nullptr;
    switch (method) {
        case 1: name = "shrunk"; break;
        case 6: name = "imploded"; break;
        case 9: name = "Deflate64"; break;
        case 12: name = "bzip2"; break;
        case 14: name = "LZMA"; break;
        case 93: name = "Zstandard"; break;
        case 95: name = "XZ"; break;
        case 98: name = "PPMd"; break;
        default: break;
    }
    return "method " + std::to_string(method) + (name ? std::string(" (") + name + ")" : std::string());
}

// The entry's bytes, checked against its size, the limits and its CRC-32; null with the problem
// noted (the entry named as name) when they cannot be had.
uint8_t* decompressCheckedEntry(const ZipLocalFileHeader* header, const ZipFileData* data, const std::string& name,
                                ReadProblem* problem) {
    using Kind = ReadProblem::Kind;
    if (header->m_wFlags & (ZipFlag::Encrypted | ZipFlag::StrongEncryption)) {
        problem->Note(Kind::Unsupported, name + " is encrypted with the zip format's own encryption");
        return nullptr;
    }
    const uint32_t size = header->m_ulUncompressedSize;
    uint8_t* out = nullptr;
    switch (header->m_wCompressionMethod) {
        case 0:
            out = CopyWithoutDecompression(header, data);
            if (!out)
                problem->Note(Kind::Damaged, name + " does not decompress (its stored and declared sizes differ)");
            break;
        case 8: {
            if (size > s_limits.maxEntrySize) {
                problem->Note(Kind::Unsupported,
                              name + " is larger than " + zipCapText(s_limits.maxEntrySize) + " uncompressed");
                return nullptr;
            }
            if (uint64_t(size) > uint64_t(data->m_ulDataLength) * s_limits.maxRatio + 258) {
                problem->Note(Kind::Damaged,
                              name + " does not decompress (" + InflateStatusText(InflateStatus::ImpossibleSize) + ")");
                return nullptr;
            }
            out = static_cast<uint8_t*>(SafeMalloc(size));
            const InflateStatus status = InflateInto(data->m_pData, data->m_ulDataLength, out, size);
            if (status != InflateStatus::Ok) {
                std::free(out);
                out = nullptr;
                problem->Note(Kind::Damaged, name + " does not decompress (" + InflateStatusText(status) + ")");
            }
            break;
        }
        default:
            problem->Note(Kind::Unsupported, name + " is compressed with " +
                                                 zipMethodText(header->m_wCompressionMethod) + ", which is not read");
            break;
    }
    if (out && !CheckCRC(header->m_dwCRC32, out, size)) {
        std::free(out);
        out = nullptr;
        problem->Note(Kind::Damaged, name + " does not decompress (CRC mismatch)");
    }
    return out;
}

}  // namespace

const ZipReadLimits& GetZipReadLimits() { return s_limits; }

void SetZipReadLimits(const ZipReadLimits& limits) { s_limits = limits; }

Ref<ZipFile> DoReadZipFile(BaseBinaryInputStream* stream) {
    if (!stream || stream->GetLength() < 4) return nullptr;
    const uint32_t archiveStart = stream->GetOffset();
    uint32_t signature = RirizoReruzu::ReadDWordX(stream);
    if (signature != ZipSignature::LocalFileHeader && signature != ZipSignature::CentralFileHeader &&
        signature != ZipSignature::EndOfCentralDirectory)
        return nullptr;
    auto archive = make<ZipFile>();
    std::vector<uint32_t> localOffsets;
    readEntries(stream, archive.get(), signature, archiveStart, localOffsets);
    // Trailing records: each central header consumes at least 46 bytes, so the loop ends.
    std::vector<Ref<ZipFileHeader>> central;
    for (;;) {
        if (signature == ZipSignature::EndOfCentralDirectory) {
            stream->Rewind(4);
            make<ZipEndOfCentralDirectoryRecord>()->Read(stream);
            break;
        }
        if (signature != ZipSignature::CentralFileHeader) break;
        stream->Rewind(4);
        central.push_back(make<ZipFileHeader>());
        central.back()->Read(stream);
        signature = RirizoReruzu::ReadDWordX(stream);
    }
    // An archive that starts at its central directory has no entries to hold it against.
    if (!central.empty() && !localOffsets.empty()) takeCentralDirectory(archive.get(), localOffsets, central);
    refuseDuplicateNames(archive.get());
    return archive;
}

Ref<ZipFile> ReadZipFileFromStream(BaseBinaryInputStream* stream, ReadProblem* problem) {
    try {
        return DoReadZipFile(stream);
    } catch (const ReadProblemException& e) {
        if (problem) problem->Note(e.problem());
        Log("zip archive not read: %s", e.reason().c_str());
    } catch (const std::exception& e) {
        if (problem) {
            if (IsOutOfMemoryException(e)) problem->Note(ReadProblem::Kind::OutOfMemory, "not enough memory");
            else problem->Note(ReadProblem::Kind::Damaged, "the zip archive ends inside a record");
        }
        Log("zip archive not read: %s", e.what());
    }
    return nullptr;
}

Ref<ZipFile> ReadZipFileFromStream(BaseBinaryInputStream* stream) { return ReadZipFileFromStream(stream, nullptr); }

Ref<ZipFile> ReadZipFileFromData(const uint8_t* bytes, uint32_t length) {
    if (!bytes || length == 0) return nullptr;
    try {
        auto stream = make<MemoryInputStream>(bytes, length);
        return ReadZipFileFromStream(stream.get());
    } catch (const std::exception& e) {
        Log("zip archive not read: %s", e.what());
    }
    return nullptr;
}

Ref<ZipFile> ReadZipFile(const String* path) {
    if (!path) return nullptr;
    uint8_t* buffer = nullptr;
    Ref<ZipFile> archive;
    try {
        auto file = make<FileInputStream>(path);
        const uint32_t length = file->GetLength();
        if (length == 0) return nullptr;
        buffer = static_cast<uint8_t*>(SafeMalloc(length));
        if (RirizoReruzu::ReadData(file.get(), buffer, 0, length, true)) archive = ReadZipFileFromData(buffer, length);
    } catch (const Exception& e) {
        Log("zip archive not read: %s", e.reason().c_str());
    } catch (const std::exception& e) {
        Log("zip archive not read: %s", e.what());
    }
    std::free(buffer);
    return archive;
}

uint8_t* CopyWithoutDecompression(const ZipLocalFileHeader* header, const ZipFileData* data) {
    if (!header || !data || header->m_ulUncompressedSize != data->m_ulDataLength) return nullptr;
    auto* out = static_cast<uint8_t*>(SafeMalloc(header->m_ulUncompressedSize));
    if (data->m_ulDataLength) std::memcpy(out, data->m_pData, data->m_ulDataLength);
    return out;
}

uint8_t* Decompress(const ZipLocalFileHeader* header, const ZipFileData* data) {
    if (!header || !data) return nullptr;
    ReadProblem problem;
    uint8_t* out = decompressCheckedEntry(header, data, zipEntryName(header), &problem);
    if (!out) Log("zip entry not decompressed: %s", problem.text.c_str());
    return out;
}

Ref<Data> Decompress(ZippedFile* entry, ReadProblem* problem) {
    if (!entry || !entry->m_pZipLocalFileHeader || !entry->m_pZipFileData) return nullptr;
    ReadProblem own;
    ReadProblem* noted = problem ? problem : &own;
    const ZipLocalFileHeader* header = entry->m_pZipLocalFileHeader.get();
    uint8_t* bytes = decompressCheckedEntry(header, entry->m_pZipFileData.get(), entry->GetFilePath()->toUTF8(), noted);
    if (!bytes) {
        if (!problem) Log("zip entry not decompressed: %s", own.text.c_str());
        return nullptr;
    }
    std::unique_ptr<uint8_t, FreeDeleter> owned(bytes);
    return Data::create(bytes, header->m_ulUncompressedSize);
}

Ref<Data> Decompress(ZippedFile* entry) { return Decompress(entry, nullptr); }

}  // namespace tsr::ZipHelper
