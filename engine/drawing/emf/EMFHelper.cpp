#include "engine/drawing/emf/EMFHelper.h"

#include <algorithm>
#include <new>

#include "engine/drawing/MetafileBytes.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Exception.h"

namespace tsr::EMFHelper {

namespace {

constexpr uint32_t kEMFCommentType = 0x46;

// The records from position p to the EMR_EOF record, the end of the data or the first record that
// cannot be read. False when a record answered NO.
bool readEMFRecords(const uint8_t* bytes, uint32_t length, uint64_t p, EMFObject* metafile) {
    while (p <= length && length - p >= 8) {
        const uint32_t type = LittleEndian::LoadDWord(bytes + p);
        const uint32_t size = LittleEndian::LoadDWord(bytes + p + 4);
        // A size below the type and size fields would not move the reader on; one past the data
        // cannot be read.
        if (size < 8 || size > length - p) return true;
        metafile->m_RecordFrames_.push_back({type, size, nullptr});
        Ref<EMFRecordBase> record;
        try {
            record = type == kEMFCommentType ? CreateEMFCommentRecord(bytes + p, size) : CreateEMFRecord(type);
            if (record) {
                MemoryInputStream window(bytes, uint32_t(p), size);
                if (!record->ReadFromStream(&window)) return false;
            }
        } catch (const Exception& failure) {
            // The content runs past the record's own size; its size still says where the next
            // record starts. Any other failure ends the read.
            if (failure.name() != "Read Error") throw;
            record = nullptr;
        }
        if (record) {
            metafile->m_RecordFrames_.back().record = record.get();
            metafile->m_pRecords.push_back(std::move(record));
        }
        if (type == EMR_EOFRecord::kType) return true;
        p += size;
    }
    return true;
}

Ref<EMFObject> readEMFFromBytes(const uint8_t* bytes, uint32_t length, uint32_t start) {
    Ref<EMFObject> metafile = make<EMFObject>();
    try {
        if (start > length || length - start < 8) return metafile;
        // The header reads inside its own size, but never less than its 88 fixed bytes.
        const uint32_t size = LittleEndian::LoadDWord(bytes + start + 4);
        const uint32_t window = std::min<uint32_t>(length - start, std::max<uint32_t>(size, 88));
        MemoryInputStream header(bytes, start, window);
        metafile->m_pHeaderRecord = EMR_HEADERRecordBase::ReadHeader(&header);
        if (!metafile->m_pHeaderRecord) return metafile;
        const uint64_t end = uint64_t(start) + std::min<uint32_t>(header.GetOffset(), window);
        if (!readEMFRecords(bytes, length, end, metafile.get())) return nullptr;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return metafile;
}

}  // namespace

Ref<EMFObject> ReadFromEMFStream(BaseBinaryInputStream* stream, ErrorOb*) {
    if (auto* memory = dynamic_cast<MemoryInputStream*>(stream)) {
        uint32_t length = 0;
        const uint8_t* bytes = memory->GetWindowBytes(&length);
        return readEMFFromBytes(bytes, length, memory->GetOffset());
    }
    // Records are read in windows over memory: any other stream is read into memory first.
    Ref<EMFObject> metafile;
    if (!MetafileBytes::ReadRemaining(
            stream, [&](const uint8_t* bytes, uint32_t length) { metafile = readEMFFromBytes(bytes, length, 0); }))
        return make<EMFObject>();
    return metafile;
}

Ref<EMFObject> ReadFromEMFData(const uint8_t* bytes, uint32_t length, ErrorOb* error) {
    MemoryInputStream stream(bytes, length);
    return ReadFromEMFStream(&stream, error);
}

Ref<EMFObject> ReadFromEMFFile(const String* path, ErrorOb* error) {
    Ref<Data> data = MetafileBytes::ReadFile(path);
    return data ? ReadFromEMFData(data->bytes(), uint32_t(data->length()), error) : nullptr;
}

Ref<EMFObject> GetEMFObject(const ImageAttributes1* picture) {
    if (!picture || picture->m_type != ImageAttributes1::EMF) return nullptr;
    const Data* data = picture->m_pData_.get();
    ErrorOb error;
    if (!data) return ReadFromEMFData(nullptr, 0, &error);
    return ReadFromEMFData(data->bytes(), uint32_t(std::min<size_t>(data->length(), UINT32_MAX)), &error);
}

}  // namespace tsr::EMFHelper
