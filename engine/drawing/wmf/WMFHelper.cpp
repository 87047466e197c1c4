#include "engine/drawing/wmf/WMFHelper.h"

#include <algorithm>
#include <new>

#include "engine/drawing/MetafileBytes.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/Exception.h"

namespace tsr::WMFHelper {

namespace {

uint32_t readWMFRecordSizeAt(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The records a walk by their sizes finds from p: the record list is sized once before the read,
// rather than grown by copies that touch several times its memory. Records that stop early may
// make the read find a few more or fewer; the list then grows or keeps a little spare room.
size_t countWMFRecordsBySize(const uint8_t* bytes, uint32_t length, uint64_t p) {
    size_t count = 0;
    while (length - p >= 6) {
        const uint64_t size = 2 * uint64_t(readWMFRecordSizeAt(bytes + p));
        if (size < 6 || size > length - p) break;
        ++count;
        if ((bytes[p + 4] | bytes[p + 5]) == 0) break;
        p += size;
    }
    return count;
}

// The records from the stream's position to the META_EOF record, the end of the data or the first
// record that cannot be read. False when a record answered NO.
bool readWMFRecords(MemoryInputStream* whole, WMFObject* metafile) {
    uint32_t length = 0;
    const uint8_t* bytes = whole->GetWindowBytes(&length);
    uint64_t p = whole->GetOffset();
    metafile->m_pRecords.reserve(metafile->m_pRecords.size() + countWMFRecordsBySize(bytes, length, p));
    while (length - p >= 6) {
        const uint64_t size = 2 * uint64_t(readWMFRecordSizeAt(bytes + p));
        const uint16_t function = uint16_t(bytes[p + 4] | bytes[p + 5] << 8);
        // A size below the header's 3 words would not move the reader on; one past the data
        // cannot be read.
        if (size < 6 || size > length - p) return true;
        Ref<WMFRecordBase> record = CreateWMFRecord(function);
        if (!record) {
            p += size;
            continue;
        }
        MemoryInputStream window(bytes, uint32_t(p), uint32_t(size));
        if (!record->ReadFromStream(&window)) return false;
        metafile->m_pRecords.push_back(std::move(record));
        if (function == 0) return true;
        p += std::min<uint64_t>(window.GetOffset(), size);
    }
    return true;
}

Ref<WMFObject> readWMFFromBytes(MemoryInputStream* whole) {
    Ref<WMFObject> metafile = make<WMFObject>();
    try {
        metafile->m_pHeaderRecord = WMFControlRecordBase::ReadHeader(whole);
        if (!metafile->m_pHeaderRecord) return metafile;
        if (dynamic_cast<META_PLACEABLERecord*>(metafile->m_pHeaderRecord.get())) {
            Ref<META_HEADERRecord> header = make<META_HEADERRecord>();
            header->ReadFromStream(whole);
            metafile->m_pRecords.push_back(std::move(header));
        }
        if (!readWMFRecords(whole, metafile.get())) return nullptr;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return metafile;
}

}  // namespace

Ref<WMFObject> ReadFromWMFStream(BaseBinaryInputStream* stream, ErrorOb*) {
    if (auto* memory = dynamic_cast<MemoryInputStream*>(stream)) return readWMFFromBytes(memory);
    // Records are read in windows over memory: any other stream is read into memory first.
    Ref<WMFObject> metafile;
    if (!MetafileBytes::ReadRemaining(stream, [&](const uint8_t* bytes, uint32_t length) {
            MemoryInputStream whole(bytes, length);
            metafile = readWMFFromBytes(&whole);
        }))
        return make<WMFObject>();
    return metafile;
}

Ref<WMFObject> ReadFromWMFData(const uint8_t* bytes, uint32_t length, ErrorOb* error) {
    MemoryInputStream stream(bytes, length);
    return ReadFromWMFStream(&stream, error);
}

Ref<WMFObject> ReadFromWMFFile(const String* path, ErrorOb* error) {
    Ref<Data> data = MetafileBytes::ReadFile(path);
    return data ? ReadFromWMFData(data->bytes(), uint32_t(data->length()), error) : nullptr;
}

Ref<WMFObject> GetWMFObject(const ImageAttributes1* picture) {
    if (!picture || picture->m_type != ImageAttributes1::WMF) return nullptr;
    const Data* data = picture->m_pData_.get();
    ErrorOb error;
    if (!data) return ReadFromWMFData(nullptr, 0, &error);
    return ReadFromWMFData(data->bytes(), uint32_t(std::min<size_t>(data->length(), UINT32_MAX)), &error);
}

}  // namespace tsr::WMFHelper
