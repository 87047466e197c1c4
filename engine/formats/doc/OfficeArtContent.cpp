#include "engine/formats/doc/OfficeArtContent.h"

#include "engine/drawing/officeart/OfficeArtBase.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

OfficeArtFBSE* blipStoreEntryAt(const OfficeArtBStoreContainer* store, size_t index) {
    if (!store || index >= store->rgfb.size() || !store->rgfb[index]) return nullptr;
    return dynamic_cast<OfficeArtFBSE*>(store->rgfb[index]->m_pContainedObject_.get());
}

}  // namespace

void ImageData::Setup(OfficeArtFBSE* entry, std::vector<uint8_t> data) {
    m_pOfficeArtFBSE = entry;
    m_data = std::move(data);
}

bool OfficeArtWordDrawing::Read(BaseBinaryInputStream* stream, OfficeBinaryInfo* info) {
    dgglbl = RirizoReruzu::ReadByteX(stream);
    const bool ok = container->Read(stream);
    container->UpdateNextContainerID(info);
    return ok;
}

bool OfficeArtWordDrawing::Write(BaseBinaryOutputStream* stream) {
    return RirizoReruzu::WriteByte(stream, dgglbl) && container->Write(stream);
}

bool OfficeArtContent::Read(BaseBinaryInputStream* stream, uint32_t length, OfficeBinaryInfo* info) {
    // The records are read from a copy of exactly length bytes, so none of them can take the
    // bytes of the tables that follow for its own.
    std::vector<uint8_t> bytes(length > stream->GetBytesRemaining() ? 0 : length);
    if (bytes.size() != length) RirizoReruzu::RaiseReadError();
    RirizoReruzu::ReadData(stream, bytes.data(), 0, length, true);
    MemoryInputStream content(bytes.data(), length);
    // Anything but a drawing group first is not drawing content at all.
    bool ok = DrawingGroupData->Read(&content) && DrawingGroupData->rh.recType == 0xF000;
    while (ok && content.GetOffset() < length) {
        auto drawing = make<OfficeArtWordDrawing>();
        ok = drawing->Read(&content, info);
        const size_t index = drawing->dgglbl ? 1 : 0;
        if (Drawings.size() <= index) Drawings.resize(index + 1);
        Drawings[index] = drawing;
    }
    if (ok && DrawingGroupData->drawingGroup && info && info->m_pReadWriteHelper_)
        info->m_pReadWriteHelper_->UpdateNextContainerID(DrawingGroupData->drawingGroup->head.spidMax);
    return ok;
}

bool OfficeArtContent::Write(BaseBinaryOutputStream* stream) {
    if (!DrawingGroupData->Write(stream)) return false;
    for (const auto& drawing : Drawings)
        if (drawing && !drawing->Write(stream)) return false;
    return true;
}

uint32_t OfficeArtContent::GetLength() const {
    uint32_t total = DrawingGroupData->GetFullLength();
    for (const auto& drawing : Drawings)
        if (drawing) total += drawing->GetLength();
    return total;
}

bool OfficeArtContent::ReadImageData(BaseBinaryInputStream* wordDocument) {
    const OfficeArtBStoreContainer* store = DrawingGroupData->blipStore.get();
    if (!store) return true;
    m_imageData.clear();
    const uint64_t streamLength = wordDocument ? wordDocument->GetLength() : 0;
    // Entries may name one picture many times; together they read no more than the stream holds.
    uint64_t budget = streamLength;
    bool ok = true;
    for (size_t i = 0; i < store->rgfb.size(); ++i) {
        OfficeArtFBSE* entry = blipStoreEntryAt(store, i);
        if (!entry || entry->foDelay == kNoDelayOffset) {
            m_imageData.push_back(nullptr);
            continue;
        }
        const uint64_t end = uint64_t(entry->foDelay) + entry->size;
        // A picture the stream does not hold is missing from the file itself.
        if (!wordDocument || end > streamLength) {
            m_imageData.push_back(nullptr);
            continue;
        }
        if (entry->size > budget || !wordDocument->SetOffset(entry->foDelay)) {
            ok = false;
            m_imageData.push_back(nullptr);
            continue;
        }
        std::vector<uint8_t> data(entry->size);
        if (!RirizoReruzu::ReadData(wordDocument, data.data(), 0, entry->size, false)) {
            ok = false;
            m_imageData.push_back(nullptr);
            continue;
        }
        budget -= entry->size;
        auto image = make<ImageData>();
        image->Setup(entry, std::move(data));
        m_imageData.push_back(image);
    }
    return ok;
}

bool OfficeArtContent::WriteImageData(BaseBinaryOutputStream* wordDocument) {
    if (m_imageData.empty()) return true;
    if (!DrawingGroupData->blipStore) DrawingGroupData->blipStore = make<OfficeArtBStoreContainer>();
    const OfficeArtBStoreContainer* store = DrawingGroupData->blipStore.get();
    bool ok = true;
    for (size_t i = 0; i < m_imageData.size(); ++i) {
        const ImageData* image = m_imageData[i].get();
        OfficeArtFBSE* entry = blipStoreEntryAt(store, i);
        if (!image) {
            // The file did not hold this entry's picture: its offset would name whatever the save
            // puts there, so the entry says it has none, as it read.
            if (entry) entry->foDelay = OfficeArtContent::kNoDelayOffset;
            continue;
        }
        // A picture without its entry could not be found again: the save fails rather than drop it.
        if (!entry) return false;
        entry->foDelay = wordDocument->GetPosition();
        if (ok) ok = RirizoReruzu::WriteData(wordDocument, image->m_data.data(), 0, uint32_t(image->m_data.size()));
    }
    return ok;
}

}  // namespace tsr
