// Windows-metafile bytes read and played onto a bitmap of at most 256 x 256 pixels: the player
// walks every record the reader kept, with the records' own coordinates mapped onto the bitmap.
#include <algorithm>
#include <cstdint>

#include "app/drawing/UIWMFHelper.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/graphics/DrawingContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::ErrorOb error;
    tsr::Ref<tsr::WMFObject> metafile = tsr::WMFHelper::ReadFromWMFData(data, uint32_t(size), &error);
    if (!metafile) return 0;
    // Without a bounding box the records play in a space of the bitmap's own size.
    const tsr::Size space = tsr::UIWMFHelper::PlaybackSizeOfWMFObject(metafile.get(), {256, 256});
    if (!(space.width >= 1) || !(space.height >= 1)) return 0;
    const uint32_t width = uint32_t(std::min(256.0f, space.width));
    const uint32_t height = uint32_t(std::min(256.0f, space.height));
    tsr::Ref<tsr::graphics::Context> context = tsr::graphics::CreateBitmapContext(width, height);
    if (!context) __builtin_trap();
    context->scaleCTM(width / double(space.width), height / double(space.height));
    if (!tsr::UIWMFHelper::PlayWMFObjectInContext(context.get(), metafile.get(), space)) __builtin_trap();
    if (context->savedStateCount() != 0) __builtin_trap();
    tsr::Ref<tsr::graphics::Image> image = context->makeImage();
    if (!image || image->width() != width) __builtin_trap();
    return 0;
}
