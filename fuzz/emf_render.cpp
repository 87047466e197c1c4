// Enhanced-metafile bytes read and played onto a bitmap of at most 256 x 256 pixels: the player
// walks every record the reader kept, the records' space scaled onto the bitmap.
#include <algorithm>
#include <cstdint>

#include "app/drawing/UIEMFHelper.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/graphics/DrawingContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::ErrorOb error;
    tsr::Ref<tsr::EMFObject> metafile = tsr::EMFHelper::ReadFromEMFData(data, uint32_t(size), &error);
    if (!metafile) return 0;
    int64_t width = 0, height = 0;
    if (!tsr::UIEMFHelper::PlaybackSizeOfEMFObject(metafile.get(), width, height)) return 0;
    const uint32_t pixelWidth = uint32_t(std::min<int64_t>(256, width));
    const uint32_t pixelHeight = uint32_t(std::min<int64_t>(256, height));
    tsr::Ref<tsr::graphics::Context> context = tsr::graphics::CreateBitmapContext(pixelWidth, pixelHeight);
    if (!context) __builtin_trap();
    context->scaleCTM(pixelWidth / double(width), pixelHeight / double(height));
    if (!tsr::UIEMFHelper::PlayEMFObjectInContext(context.get(), metafile.get())) __builtin_trap();
    if (context->savedStateCount() != 0) __builtin_trap();
    tsr::Ref<tsr::graphics::Image> image = context->makeImage();
    if (!image || image->width() != pixelWidth) __builtin_trap();
    return 0;
}
