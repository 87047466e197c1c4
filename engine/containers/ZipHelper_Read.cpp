#include "engine/containers/ZipHelper_Read.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/containers/ZipHelper_CRC.h"
#include "engine/containers/ZipHelper_Inflate.h"
#include "engine/foundation/FileInputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

namespace tsr::ZipHelper {

namespace {

ZipReadLimits s_limits;

[[noreturn]] void fail(const char* reason) { throw Exception("Read Error", reason); }

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Finds the signed data descriptor of an entry whose data starts at dataStart: the first
// signature whose compressed size equals its own distance from the data start, so that bytes
// inside the compressed data that happen to look like a signature are passed over. Returns
// the signature's position, or fails.
uint32_t findDataDescriptor(BaseBinaryInputStream* stream, uint32_t dataStart) {
    const uint32_t length = stream->GetLength();
    constexpr uint32_t kChunk = 1u << 16;
    std::vector<uint8_t> buffer;
    uint32_t pos = dataStart;
    while (pos <= length && length - pos >= 16) {
        const uint32_t n = std::min<uint32_t>(kChunk + 15, length - pos);
        buffer.resize(n);
        if (!stream->SetOffset(pos) || !RirizoReruzu::ReadData(stream, buffer.data(), 0, n, true)) fail("Read Error");
        const uint8_t* b = buffer.data();
        for (uint32_t i = 0; i + 16 <= n; ++i) {
            const uint8_t* hit = static_cast<const uint8_t*>(std::memchr(b + i, 'P', n - 15 - i));
            if (!hit) break;
            i = uint32_t(hit - b);
            if (hit[1] == 'K' && hit[2] == 7 && hit[3] == 8 && le32(hit + 8) == pos + i - dataStart) return pos + i;
        }
        pos += n - 15;
    }
    fail("an entry's data descriptor is missing");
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

Zip64LocalSizes readZip64Extra(const ZipLocalFileHeader* header) {
    Zip64LocalSizes sizes;
    const uint8_t* p = header->m_pExtraField;
    uint32_t left = p ? header->m_usExtraFieldLength : 0;
    while (left >= 4) {
        const uint32_t id = p[0] | p[1] << 8, size = p[2] | p[3] << 8;
        if (size > left - 4) break;
        if (id == 1) {
            sizes.present = true;
            sizes.hasUncompressed = size >= 8;
            sizes.hasCompressed = size >= 16;
            if (sizes.hasUncompressed) sizes.uncompressed = le64(p + 4);
            if (sizes.hasCompressed) sizes.compressed = le64(p + 12);
            return sizes;
        }
        p += 4 + size;
        left -= 4 + size;
    }
    return sizes;
}

// A size of a ZIP64 field as the 32-bit one the archive's records hold; entries of 4 GB or more
// are beyond what a package read whole into memory can be.
uint32_t zip64SizeWithin32Bits(uint64_t size) {
    if (size >= 0xFFFFFFFFu) fail("ZIP64 entries of 4 GB or more are not supported");
    return uint32_t(size);
}

// Streaming writers put a ZIP64 extra field in every local header, large entry or not: where the
// header's sizes are 0xFFFFFFFF the field's stand for them; with a data descriptor both are zero
// and the descriptor holds the sizes, in 64 bits.
void takeZip64LocalSizes(ZipLocalFileHeader* header, const Zip64LocalSizes& zip64) {
    if (header->m_ulUncompressedSize == 0xFFFFFFFFu) {
        if (!zip64.hasUncompressed) fail("a ZIP64 entry's size is missing");
        header->m_ulUncompressedSize = zip64SizeWithin32Bits(zip64.uncompressed);
    }
    if (header->m_ulCompressedSize == 0xFFFFFFFFu) {
        if (!zip64.hasCompressed) fail("a ZIP64 entry's compressed size is missing");
        header->m_ulCompressedSize = zip64SizeWithin32Bits(zip64.compressed);
    }
}

// A data descriptor after its signature at the stream's offset: 32-bit sizes, or 64-bit ones
// where the local header announced ZIP64.
void readDataDescriptor(BaseBinaryInputStream* stream, ZipDataDescriptor* descriptor, bool zip64) {
    if (!zip64) {
        descriptor->Read(stream);
        if (descriptor->m_ulUncompressedSize == 0xFFFFFFFFu) fail("ZIP64 entries are not supported");
        return;
    }
    uint8_t bytes[20];
    if (!RirizoReruzu::ReadData(stream, bytes, 0, sizeof bytes, true)) fail("Read Error");
    descriptor->m_dwCRC32 = le32(bytes);
    descriptor->m_ulCompressedSize = zip64SizeWithin32Bits(le64(bytes + 4));
    descriptor->m_ulUncompressedSize = zip64SizeWithin32Bits(le64(bytes + 12));
}

void readEntries(BaseBinaryInputStream* stream, ZipFile* archive, uint32_t& signature) {
    uint64_t declaredTotal = 0;
    while (signature == ZipSignature::LocalFileHeader) {
        stream->Rewind(4);
        auto header = make<ZipLocalFileHeader>();
        header->Read(stream);
        const Zip64LocalSizes zip64 = readZip64Extra(header.get());
        takeZip64LocalSizes(header.get(), zip64);
        const uint32_t dataStart = stream->GetOffset();
        auto data = make<ZipFileData>();
        Ref<ZipDataDescriptor> descriptor;
        if (header->m_wFlags & ZipFlag::DataDescriptor) {
            const uint32_t at = findDataDescriptor(stream, dataStart);
            stream->SetOffset(at + 4);
            descriptor = make<ZipDataDescriptor>();
            readDataDescriptor(stream, descriptor.get(), zip64.present);
            header->m_dwCRC32 = descriptor->m_dwCRC32;
            header->m_ulCompressedSize = descriptor->m_ulCompressedSize;
            header->m_ulUncompressedSize = descriptor->m_ulUncompressedSize;
            const uint32_t after = stream->GetOffset();
            stream->SetOffset(dataStart);
            if (header->m_ulCompressedSize) data->Read(stream, header->m_ulCompressedSize);
            stream->SetOffset(after);
        } else if (header->m_ulCompressedSize) {
            data->Read(stream, header->m_ulCompressedSize);
        }
        declaredTotal += header->m_ulUncompressedSize;
        if (declaredTotal > s_limits.maxPackageSize) fail("the archive declares more data than allowed");
        archive->m_pZippedFiles->addObject(make<ZippedFile>(std::move(header), std::move(data), std::move(descriptor)));
        signature = RirizoReruzu::ReadDWordX(stream);
    }
}

bool withinLimits(const ZipLocalFileHeader* header, const ZipFileData* data) {
    const uint32_t size = header->m_ulUncompressedSize;
    if (size > s_limits.maxEntrySize) return false;
    return uint64_t(size) <= uint64_t(data->m_ulDataLength) * s_limits.maxRatio + 258;
}

}  // namespace

const ZipReadLimits& GetZipReadLimits() { return s_limits; }

void SetZipReadLimits(const ZipReadLimits& limits) { s_limits = limits; }

Ref<ZipFile> DoReadZipFile(BaseBinaryInputStream* stream) {
    if (!stream || stream->GetLength() < 4) return nullptr;
    uint32_t signature = RirizoReruzu::ReadDWordX(stream);
    if (signature != ZipSignature::LocalFileHeader && signature != ZipSignature::CentralFileHeader &&
        signature != ZipSignature::EndOfCentralDirectory)
        return nullptr;
    auto archive = make<ZipFile>();
    readEntries(stream, archive.get(), signature);
    // Trailing records: each central header consumes at least 46 bytes, so the loop ends.
    for (;;) {
        if (signature == ZipSignature::EndOfCentralDirectory) {
            stream->Rewind(4);
            make<ZipEndOfCentralDirectoryRecord>()->Read(stream);
            break;
        }
        if (signature != ZipSignature::CentralFileHeader) break;
        stream->Rewind(4);
        make<ZipFileHeader>()->Read(stream);
        signature = RirizoReruzu::ReadDWordX(stream);
    }
    return archive;
}

Ref<ZipFile> ReadZipFileFromStream(BaseBinaryInputStream* stream) {
    try {
        return DoReadZipFile(stream);
    } catch (const Exception& e) {
        Log("zip archive not read: %s", e.reason().c_str());
    } catch (const std::exception& e) {
        Log("zip archive not read: %s", e.what());
    }
    return nullptr;
}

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
    if (header->m_wFlags & (ZipFlag::Encrypted | ZipFlag::StrongEncryption)) {
        Log("zip entry not decompressed: it is encrypted");
        return nullptr;
    }
    uint8_t* out = nullptr;
    switch (header->m_wCompressionMethod) {
        case 0:
            out = CopyWithoutDecompression(header, data);
            if (!out) Log("zip entry not decompressed: stored and declared sizes differ");
            break;
        case 6: out = Explode(header, data); break;
        case 8:
            if (!withinLimits(header, data)) {
                Log("zip entry not decompressed: its declared size is beyond the limits");
                return nullptr;
            }
            out = Inflate(header, data);
            if (!out) Log("zip entry not decompressed: its compressed data is damaged");
            break;
        default:
            Log("zip entry not decompressed: compression method %u is not supported", header->m_wCompressionMethod);
            break;
    }
    if (out && !CheckCRC(header->m_dwCRC32, out, header->m_ulUncompressedSize)) {
        Log("zip entry not decompressed: its CRC-32 does not match");
        std::free(out);
        return nullptr;
    }
    return out;
}

Ref<Data> Decompress(ZippedFile* entry) {
    if (!entry) return nullptr;
    uint8_t* bytes = Decompress(entry->m_pZipLocalFileHeader.get(), entry->m_pZipFileData.get());
    if (!bytes) return nullptr;
    auto data = Data::create(bytes, entry->m_pZipLocalFileHeader->m_ulUncompressedSize);
    std::free(bytes);
    return data;
}

}  // namespace tsr::ZipHelper
