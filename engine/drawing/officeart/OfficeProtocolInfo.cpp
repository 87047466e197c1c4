/*
 * Carries edits of complex shapes into the record container a shape keeps, and moves pictures
 * between their separate stream and memory. An edit does nothing when the shape keeps no
 * container. Loading appends one slot per blip-store entry, empty or not, so slot and entry
 * indexes agree only if the list was empty before. Each loaded picture points back to its entry,
 * and writing the pictures stores their new offsets there, so entries must be serialized after
 * that to carry them.
 */
#include "engine/drawing/officeart/OfficeProtocolInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

namespace {

OfficeArtSpContainer* keptShapeContainer(TessaryObjectBase* shape) {
    auto* graphic = dynamic_cast<TessaryGraphicObjectBase*>(shape);
    return graphic ? graphic->m_pShapeContainer : nullptr;
}

// An unlisted type gives null, which leaves the picture's slot empty without making the load fail.
Ref<OfficeArtBlip> pictureRecordOfType(uint16_t recordType) {
    switch (recordType) {
        case 0xF01A: return make<OfficeArtBlipEMF>();
        case 0xF01B: return make<OfficeArtBlipWMF>();
        case 0xF01C: return make<OfficeArtBlipPICT>();
        case 0xF01D: return make<OfficeArtBlipJPEG>();
        case 0xF01E: return make<OfficeArtBlipPNG>();
        case 0xF01F: return make<OfficeArtBlipDIB>();
        case 0xF029: return make<OfficeArtBlipTIFF>();
        default: return nullptr;
    }
}

}  // namespace

OfficeProtocolInfo::~OfficeProtocolInfo() = default;

void OfficeProtocolInfo::SetComplexShapeType(TessaryObjectBase* shape, const String* presetName) {
    OfficeArtSpContainer* container = keptShapeContainer(shape);
    if (!container || !container->shapeProp) return;
    int32_t shapeType = 0;
    // The reset gives 0 for an unknown name, whatever the lookup left in shapeType.
    if (!OfficeDocumentHelper::MSOSPTFromPrst(presetName, &shapeType)) shapeType = 0;
    container->shapeProp->SetInstance(uint16_t(shapeType));
}

void OfficeProtocolInfo::SetShapeAdjustValue(TessaryObjectBase* shape, double value) {
    OfficeArtSpContainer* container = keptShapeContainer(shape);
    if (!container) return;
    OfficeBinaryHelper::SetShapePropertyValue(container, 0x147, OfficeBinaryHelper::AdjustValueFromFraction(value));
}

void OfficeProtocolInfo::SetShapeAdjustValues(TessaryObjectBase* shape) {
    WriteShapeAdjustValues(keptShapeContainer(shape), shape);
}

void OfficeProtocolInfo::WriteShapeAdjustValues(OfficeArtSpContainer* container, TessaryObjectBase* shape) {
    auto* complex = dynamic_cast<TessaryComplexShape*>(shape);
    if (!container || !complex) return;
    constexpr uint16_t kFirstAdjustValue = 0x147;
    const uint32_t count = std::min<uint32_t>(complex->GetAdjustorCount(), 8);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t id = uint16_t(kFirstAdjustValue + i);
        // NaN marks a value the shape does not hold, since any ordinary number, 0 included, could
        // be a real one. With three adjustors and the second missing, 0x147 and 0x149 are written
        // and 0x148 is deleted.
        const double value = complex->GetAdjustValueEx(i, std::nan(""));
        if (!std::isnan(value))
            OfficeBinaryHelper::SetShapePropertyValue(container, id,
                                                      OfficeBinaryHelper::AdjustValueFromFraction(value));
        else if (container->shapePrimaryOptions) container->shapePrimaryOptions->DeleteProperty(id);
    }
}

bool OfficeProtocolInfo::DoSetupImagesFromPicturesData(const uint8_t* bytes, uint32_t length,
                                                       OfficeArtDggContainer* drawingGroup) {
    if (!drawingGroup || !drawingGroup->blipStore) return true;
    MemoryInputStream stream(bytes, bytes ? length : 0);
    const uint64_t streamLength = bytes ? length : 0;
    // Several entries may name one picture, each reading its own copy: together they may take no
    // more than the stream holds.
    uint64_t budget = streamLength;
    bool result = true;
    for (const auto& block : drawingGroup->blipStore->rgfb) {
        Ref<OfficeArtBlip> picture;
        auto* entry = block ? dynamic_cast<OfficeArtFBSE*>(block->m_pContainedObject_.get()) : nullptr;
        // An entry that fails one of these tests names no picture: its slot stays empty and result
        // keeps its value.
        if (entry && entry->foDelay != 0xFFFFFFFFu && entry->cRef != 0 && entry->btWin32 >= 2) {
            OfficeArtRecordHeader header;
            // Added in 64 bits, because an offset of 0xFFFFFFF8 plus 8 would wrap to 0 in 32 bits
            // and seem to fit.
            const bool headerFits = uint64_t(entry->foDelay) + OfficeArtRecordHeader::GetLength_() <= streamLength;
            if (headerFits) {
                stream.SetOffset(entry->foDelay);
                result = header.Read(&stream);
            } else {
                result = false;
            }
            // A body that would run past the stream is no picture: nothing is sized by it.
            if (result && header.recLen > stream.GetBytesRemaining()) result = false;
            const uint64_t full = uint64_t(header.recLen) + OfficeArtRecordHeader::GetLength_();
            // A picture over the budget is skipped without an error. In a 100-byte stream, two
            // entries naming the same 60-byte picture give one picture and one empty slot, as only
            // 40 bytes remain for the second.
            if (result && full <= budget) picture = pictureRecordOfType(header.recType);
            if (picture) {
                budget -= full;
                // The stream already stands past the header and ReadBody receives nothing else, so
                // the header fields must be in place first.
                picture->SetupHeader(header);
                picture->ReadBody(&stream);
                picture->m_pOfficeArtFBSE = entry;
            }
        }
        m_pImages.push_back(picture);
    }
    return result;
}

uint8_t* OfficeProtocolInfo::CreatePictureData(uint32_t* length) {
    uint64_t total = 0;
    for (const auto& picture : m_pImages)
        if (picture) total += picture->GetFullLength();
    *length = uint32_t(std::min<uint64_t>(total, UINT32_MAX));
    // Summed in 64 bits so that a total too large for the 32-bit length is noticed; *length then
    // holds UINT32_MAX and no buffer is made.
    if (total == 0 || total > UINT32_MAX) return nullptr;
    MemoryOutputStream stream(*length);
    bool written = true;
    for (const auto& picture : m_pImages) {
        if (!picture) continue;
        // Taken before the write, so the offset is that of the picture's header: pictures of 100
        // and 60 bytes get 0 and 100.
        if (picture->m_pOfficeArtFBSE) picture->m_pOfficeArtFBSE->foDelay = stream.GetPosition();
        if (!picture->Write(&stream)) written = false;
    }
    uint32_t streamLength = 0;
    const uint8_t* streamBytes = stream.GetBytes(&streamLength);
    // A picture that wrote more or fewer bytes than its GetFullLength promised can make the
    // lengths differ, and then no buffer is returned.
    if (!written || streamLength != *length) return nullptr;
    // The caller needs bytes that outlive the local stream, hence the copy.
    auto* data = static_cast<uint8_t*>(SafeMalloc(streamLength));
    std::memcpy(data, streamBytes, streamLength);
    return data;
}

}  // namespace tsr
