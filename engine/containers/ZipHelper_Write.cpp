#include "engine/containers/ZipHelper_Write.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/containers/ZipHelper_CRC.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Utf.h"

namespace tsr::ZipHelper {

namespace {

constexpr uint32_t kStoredBlock = 0x8000;

bool needsUTF8(std::u16string_view path) {
    for (char16_t c : path)
        if (c >= 0x80) return true;
    return false;
}

}  // namespace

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

bool Deflate(const uint8_t* bytes, uint32_t length, ZipFileData* data) {
    if (length && !bytes) return false;
    const uint64_t blocks = length == 0 ? 1 : (uint64_t(length) + kStoredBlock - 1) / kStoredBlock;
    const uint64_t total = blocks * 5 + length;
    if (total > 0xFFFFFFFFu) return false;
    auto* out = static_cast<uint8_t*>(SafeMalloc(size_t(total)));
    uint8_t* p = out;
    uint32_t done = 0;
    for (uint64_t b = 0; b < blocks; ++b) {
        const uint32_t n = std::min<uint32_t>(kStoredBlock, length - done);
        const uint16_t nlen = uint16_t(n ^ 0xFFFFu);
        *p++ = (b + 1 == blocks) ? 0x01 : 0x00;
        *p++ = uint8_t(n);
        *p++ = uint8_t(n >> 8);
        *p++ = uint8_t(nlen);
        *p++ = uint8_t(nlen >> 8);
        if (n) std::memcpy(p, bytes + done, n);
        p += n;
        done += n;
    }
    if (data->m_bOwnsData) std::free(data->m_pData);
    data->m_pData = out;
    data->m_bOwnsData = true;
    data->m_ulDataLength = uint32_t(total);
    return true;
}

bool Compress(ZipLocalFileHeader* header, const uint8_t* bytes, uint32_t length, ZipFileData* data) {
    switch (header->m_wCompressionMethod) {
        case 8: return Deflate(bytes, length, data);
        case 0: return CopyUncompressed(bytes, length, data);
        default: return false;
    }
}

Ref<ZippedFile> CreateZippedFile(const String* path, const uint8_t* bytes, uint32_t length, bool compress) {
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
    header->m_usFileNameLength = uint16_t(name.size());
    if (!name.empty()) {
        header->m_szFileName = static_cast<char*>(SafeMalloc(name.size()));
        std::memcpy(header->m_szFileName, name.data(), name.size());
    }
    header->m_ulUncompressedSize = length;
    header->m_dwCRC32 = CalculteCRC(bytes, length);
    auto data = make<ZipFileData>();
    if (!Compress(header.get(), bytes, length, data.get())) return nullptr;
    header->m_ulCompressedSize = data->m_ulDataLength;
    auto entry = make<ZippedFile>(std::move(header), std::move(data), nullptr);
    entry->m_psFilePath = String::create(path->view());
    return entry;
}

bool DoWriteZipFile(BaseBinaryOutputStream* stream, const Array* entries) {
    if (!stream) return false;
    const uint32_t count = entries ? entries->count() : 0;
    if (count > 0xFFFF) return false;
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
    if (cdEnd + 22 > 0xFFFFFFFFu) return false;
    for (const auto& h : central)
        if (!h->Write(stream)) return false;
    const uint32_t cdFinish = stream->GetPosition();
    auto end = make<ZipEndOfCentralDirectoryRecord>();
    end->m_usEntries = uint16_t(count);
    end->m_usCDEntries = uint16_t(count);
    end->m_ulCDSize = cdFinish - cdStart;
    end->m_ulCDOffset = cdStart;
    return end->Write(stream);
}

uint64_t GetZipFileSize(const Array* entries) {
    uint64_t size = 22;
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

// What a memory stream reserves for the archive: its size, or nothing more than a small start
// when the archive could not be written anyway.
static uint32_t zipBufferCapacity(const Array* entries) {
    const uint64_t size = GetZipFileSize(entries);
    return size > 0xFFFFFFFFu ? 0x2800 : uint32_t(size);
}

bool WriteZipFile(const String* path, const Array* entries) {
    if (!path) return false;
    try {
        auto stream = make<MemoryOutputStream>(zipBufferCapacity(entries));
        if (!DoWriteZipFile(stream.get(), entries)) return false;
        uint32_t length = 0;
        const uint8_t* bytes = stream->GetBytes(&length);
        return FileOutputStream::WriteBinaryDataToFile(path, bytes, length);
    } catch (const std::exception& e) {
        Log("zip archive not written: %s", e.what());
    }
    return false;
}

}  // namespace tsr::ZipHelper
