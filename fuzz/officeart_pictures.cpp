// A drawing group and the pictures stream its blip store names: four bytes give the drawing
// group's length (little-endian), the drawing group follows and the rest is the pictures stream.
// Every picture read goes through the picture attributes; the whole input is also read as the
// text of a motion path.
#include <cstdint>
#include <string>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeBinaryReaderWriter.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"

namespace {

void readPicturesForFuzz(const uint8_t* data, uint32_t size) {
    if (size < 4) return;
    const uint32_t groupLength =
        uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    if (groupLength > size - 4) return;
    tsr::ErrorOb error;
    tsr::Ref<tsr::OfficeArtDggContainer> group = tsr::OfficeArtReader::ReadDrawingGroup(data + 4, groupLength, &error);
    if (!group) return;
    const uint8_t* pictures = data + 4 + groupLength;
    const uint32_t picturesLength = size - 4 - groupLength;
    auto info = tsr::make<tsr::OfficeProtocolInfo>();
    try {
        info->DoSetupImagesFromPicturesData(pictures, picturesLength, group.get());
    } catch (const tsr::Exception& e) {
        if (e.name() != "Read Error") __builtin_trap();  // a malformed picture is a read error
        return;
    }
    uint64_t taken = 0;
    for (const auto& image : info->m_pImages) {
        if (!image) continue;
        taken += image->GetFullLength();
        tsr::Ref<tsr::ImageAttributes1> attributes = tsr::OfficeDocumentHelper::ImageAttributesFromOABlip(image.get());
        if (!attributes) __builtin_trap();
    }
    if (taken > picturesLength) __builtin_trap();  // the pictures together fit in the stream
    uint32_t length = 0;
    uint8_t* written = info->CreatePictureData(&length);
    if (length != taken) __builtin_trap();
    std::free(written);
}

void readPathForFuzz(const uint8_t* data, uint32_t size) {
    std::u16string text(data, data + size);
    tsr::Ref<tsr::TessaryPath> path = tsr::OfficeBinaryReaderWriter::ReadAndCreatePath(tsr::String::create(text).get());
    if (!path || path->GetPathPointCount() > size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    readPicturesForFuzz(data, uint32_t(size));
    readPathForFuzz(data, uint32_t(size));
    return 0;
}
