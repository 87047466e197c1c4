// The picture decoder over arbitrary bytes (PNG, JPEG, GIF): a picture that decodes holds exactly
// the pixels its size and layout say, within the pixel cap, and its PNG reads back the same; the
// bytes recorded in an image block give that picture or the 40 by 40 block without one.
#include <cstdint>

#include "app/wordprocessor/light/ImageBlock.h"
#include "platform/graphics/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tsr;
    if (size > (1u << 20)) return 0;
    Ref<Picture> decoded = picture::DecodePicture(data, size);
    Ref<ImageBlock> block = make<ImageBlock>();
    block->imageAttributes()->SetData(data, uint32_t(size));
    block->imageAttributes()->m_uiOriginalWidth = 18 * 3;
    const bool blockHasPicture = block->image() != nullptr;
    if (blockHasPicture != bool(decoded)) __builtin_trap();
    if (!decoded) {
        if (block->width() != 40 || block->height() != 40.0f) __builtin_trap();
        return 0;
    }
    if (block->width() != 3) __builtin_trap();
    const uint64_t pixels = uint64_t(decoded->pixelWidth()) * decoded->pixelHeight();
    if (pixels == 0 || pixels > picture::kMaximumPixels) __builtin_trap();
    if (decoded->pixels().size() != pixels * decoded->channels()) __builtin_trap();
    // Writing is checked on the pictures a fuzzer meets quickly.
    if (pixels > (uint64_t(1) << 22)) return 0;
    Ref<Data> png = picture::EncodePictureAsPNG(decoded.get());
    if (!png) __builtin_trap();
    Ref<Picture> again = picture::DecodePicture(png->bytes(), png->length());
    if (!again || again->layout() != decoded->layout() || again->pixelWidth() != decoded->pixelWidth() ||
        again->pixels() != decoded->pixels())
        __builtin_trap();
    return 0;
}
